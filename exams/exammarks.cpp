// The stored exam marks as every results screen reads them, and their totals.
#include "exams/exammarks.h"

#include "core/masterlists.h"
#include "core/schema.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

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
        // A row without obtained marks is the student's absence from the
        // paper, as the marks sheet stores an "AB" (and as earlier versions
        // left a mark that was never typed).
        mark.absent = query.value(9).isNull();
        mark.obtainedMarks = mark.absent ? 0.0 : query.value(9).toDouble();
        result.marks.append(std::move(mark));
    }
    result.ok = true;
    return result;
}

} // namespace

bool isAbsentText(const QString &text)
{
    return text.trimmed().compare(kAbsentMark, Qt::CaseInsensitive) == 0;
}

QString createTableStatement()
{
    return QString::fromLatin1(Schema::MarksEntry);
}

QString classIndexStatement()
{
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_marks_entry_class_exam ON marks_entry (class_name, exam_type, subject_name)");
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
    // The "+" keeps the exam out of the choice of index: SQLite would
    // otherwise take the class index, which matches the class and exam as
    // well as the key matches the student and class, and read every student's
    // marks of the class of ten years for one student's card. The key reads
    // only the student's own rows of the class.
    return readMarks(db,
                     QStringLiteral("SELECT %1 FROM marks_entry WHERE student_id = :sid AND class_name = :cls "
                                    "AND +exam_type = :exam ORDER BY subject_code ASC")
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

} // namespace ExamMarks
