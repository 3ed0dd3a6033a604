// The stored exam marks as every results screen reads them, and their totals.
#include "exams/exammarks.h"

#include "core/masterlists.h"
#include "core/schema.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace ExamMarks {

namespace {

const char kColumns[] = "id, student_id, class_name, section_name, exam_type, subject_code, subject_name, "
                        "max_marks, pass_marks, obtained_marks";

MarksRead readMarks(const QSqlDatabase &db, const QString &sql, const Bindings &values)
{
    MarksRead result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values)) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        if (query.value(9).isNull())
            continue; // no mark typed: the student was absent from the subject
        StoredMark mark;
        mark.id = query.value(0).toLongLong();
        mark.studentId = query.value(1).toString().trimmed();
        mark.className = query.value(2).toString().trimmed();
        mark.sectionName = query.value(3).toString().trimmed();
        mark.examType = query.value(4).toString().trimmed();
        mark.subjectCode = query.value(5).toString().trimmed();
        mark.subjectName = query.value(6).toString().trimmed();
        mark.maxMarks = query.value(7).toDouble();
        mark.passMarks = query.value(8).toDouble();
        mark.obtainedMarks = query.value(9).toDouble();
        result.marks.append(std::move(mark));
    }
    result.ok = true;
    return result;
}

} // namespace

QString createTableStatement()
{
    return QString::fromLatin1(Schema::MarksEntry);
}

QString classIndexStatement()
{
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_marks_entry_class_exam ON marks_entry (class_name, exam_type, subject_name)");
}

MarksRead loadClassMarks(const QSqlDatabase &db, const QString &className, const QString &examType,
                         const QString &sectionName)
{
    QString sql = QStringLiteral("SELECT %1 FROM marks_entry WHERE class_name = :cls AND exam_type = :exam")
                      .arg(QLatin1String(kColumns));
    Bindings values{{QStringLiteral(":cls"), className}, {QStringLiteral(":exam"), examType}};
    if (!sectionName.isEmpty()) {
        sql += QStringLiteral(" AND section_name = :sec");
        values.append({QStringLiteral(":sec"), sectionName});
    }
    return readMarks(db, sql, values);
}

MarksRead loadEnrolledClassMarks(const QSqlDatabase &db, const QString &className, const QString &examType,
                                 const QString &sectionName)
{
    const QString section = sectionName.isEmpty() ? QString() : QStringLiteral(" AND section = :sec");
    QString sql = QStringLiteral("SELECT %1 FROM marks_entry WHERE class_name = :cls AND exam_type = :exam%2 "
                                 "AND TRIM(student_id) IN (SELECT TRIM(admission_no) FROM student_admissions "
                                 "WHERE class = :cls%3)")
                      .arg(QLatin1String(kColumns),
                           sectionName.isEmpty() ? QString() : QStringLiteral(" AND section_name = :sec"), section);
    Bindings values{{QStringLiteral(":cls"), className}, {QStringLiteral(":exam"), examType}};
    if (!sectionName.isEmpty())
        values.append({QStringLiteral(":sec"), sectionName});
    return readMarks(db, sql, values);
}

MarksRead loadStudentMarks(const QSqlDatabase &db, const QString &studentId, const QString &className,
                           const QString &examType)
{
    return readMarks(db,
                     QStringLiteral("SELECT %1 FROM marks_entry WHERE student_id = :sid AND class_name = :cls "
                                    "AND exam_type = :exam ORDER BY subject_code ASC")
                         .arg(QLatin1String(kColumns)),
                     {{QStringLiteral(":sid"), studentId},
                      {QStringLiteral(":cls"), className},
                      {QStringLiteral(":exam"), examType}});
}

double MarkTotals::percentage() const
{
    return maximum > 0.0 ? obtained / maximum * 100.0 : 0.0;
}

MarkTotals totalsOf(const QList<StoredMark> &marks)
{
    MarkTotals totals;
    for (const StoredMark &mark : marks) {
        totals.obtained += mark.obtainedMarks;
        totals.maximum += mark.maxMarks;
        ++totals.marks;
    }
    return totals;
}

QList<StoredMark> marksOfSubjects(const QHash<QString, StoredMark> &marksBySubject, const QStringList &subjectNames)
{
    QList<StoredMark> marks;
    QSet<QString> taken;
    for (const QString &name : subjectNames) {
        if (taken.contains(name))
            continue;
        taken.insert(name);
        const auto found = marksBySubject.constFind(name);
        if (found != marksBySubject.constEnd())
            marks << *found;
    }
    return marks;
}

SubjectScope loadSubjectScope(const QSqlDatabase &db, const QString &className, const QString &examType)
{
    const MarksRead read = loadEnrolledClassMarks(db, className, examType);
    if (!read.ok) {
        SubjectScope scope;
        scope.error = read.error;
        return scope;
    }
    return scopeOf(read.marks);
}

SubjectScope scopeOf(const QList<StoredMark> &enrolledClassMarks)
{
    // How often each subject's code, maximum and pass marks occur together.
    struct Form
    {
        StoredMark mark;
        int count = 0;
    };
    QHash<QString, QList<Form>> forms;
    for (const StoredMark &mark : enrolledClassMarks) {
        QList<Form> &subject = forms[mark.subjectName];
        auto same = std::find_if(subject.begin(), subject.end(), [&](const Form &form) {
            return form.mark.subjectCode == mark.subjectCode && form.mark.maxMarks == mark.maxMarks
                && form.mark.passMarks == mark.passMarks;
        });
        if (same == subject.end())
            subject.append({mark, 1});
        else
            ++same->count;
    }

    SubjectScope scope;
    scope.ok = true;
    for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
        const auto weight = [](const Form &form) {
            return std::make_tuple(form.count, form.mark.maxMarks, form.mark.passMarks);
        };
        const Form *best = nullptr;
        for (const Form &form : it.value()) {
            if (!best || weight(form) > weight(*best)
                || (weight(form) == weight(*best) && form.mark.subjectCode < best->mark.subjectCode))
                best = &form;
        }
        StoredMark absence;
        absence.className = best->mark.className;
        absence.examType = best->mark.examType;
        absence.subjectCode = best->mark.subjectCode;
        absence.subjectName = it.key();
        absence.maxMarks = best->mark.maxMarks;
        absence.passMarks = best->mark.passMarks;
        absence.absent = true;
        scope.subjects.insert(it.key(), absence);
    }
    return scope;
}

QList<StoredMark> absencesOf(const QList<StoredMark> &own, const SubjectScope &scope)
{
    QList<StoredMark> absences;
    if (own.isEmpty())
        return absences;
    QSet<QString> marked;
    for (const StoredMark &mark : own)
        marked.insert(mark.subjectName);
    const QString studentId = own.first().studentId;
    for (auto it = scope.subjects.cbegin(); it != scope.subjects.cend(); ++it) {
        if (marked.contains(it.key()))
            continue;
        StoredMark absence = it.value();
        absence.studentId = studentId;
        absences << absence;
    }
    std::sort(absences.begin(), absences.end(), [](const StoredMark &a, const StoredMark &b) {
        return std::tie(a.subjectCode, a.subjectName) < std::tie(b.subjectCode, b.subjectName);
    });
    return absences;
}

QList<StoredMark> resultMarks(const QList<StoredMark> &own, const SubjectScope &scope)
{
    QList<StoredMark> marks = own + absencesOf(own, scope);
    std::stable_sort(marks.begin(), marks.end(),
                     [](const StoredMark &a, const StoredMark &b) { return a.subjectCode < b.subjectCode; });
    return marks;
}

} // namespace ExamMarks
