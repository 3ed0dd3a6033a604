// The stored exam marks as every results screen reads them, and their totals.
#include "exams/exammarks.h"

#include "core/masterlists.h"
#include "core/schema.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace ExamMarks {

namespace {

const char kColumns[] = "id, student_id, class_name, section_name, academic_session, exam_type, subject_code, "
                        "subject_name, max_marks, pass_marks, obtained_marks";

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
        mark.academicSession = query.value(4).toString().trimmed();
        mark.examType = query.value(5).toString().trimmed();
        mark.subjectCode = query.value(6).toString().trimmed();
        mark.subjectName = query.value(7).toString().trimmed();
        mark.maxMarks = query.value(8).toDouble();
        mark.passMarks = query.value(9).toDouble();
        // A row without obtained marks is the student's absence from the
        // paper, as the marks sheet stores an "AB" (and as earlier versions
        // left a mark that was never typed).
        mark.absent = query.value(10).isNull();
        mark.obtainedMarks = mark.absent ? 0.0 : query.value(10).toDouble();
        result.marks.append(std::move(mark));
    }
    // A read that fails part way ends as the last row would: the marks read
    // so far would stand as a result that is short of papers.
    if (query.lastError().isValid()) {
        result.error = query.lastError().text();
        result.marks.clear();
        return result;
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
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_marks_entry_session_class "
                          "ON marks_entry (academic_session, class_name, exam_type, subject_name)");
}

MarksRead loadClassMarks(const QSqlDatabase &db, const QString &className, const QString &session,
                         const QString &examType)
{
    return readMarks(db,
                     QStringLiteral("SELECT %1 FROM marks_entry WHERE academic_session = :ses AND class_name = :cls "
                                    "AND exam_type = :exam")
                         .arg(QLatin1String(kColumns)),
                     {{QStringLiteral(":ses"), session},
                      {QStringLiteral(":cls"), className},
                      {QStringLiteral(":exam"), examType}});
}

MarksRead loadStudentMarks(const QSqlDatabase &db, const QString &studentId, const QString &className,
                           const QString &session, const QString &examType)
{
    // The key (session, class, student, exam, subject) reads the student's
    // own rows and no one else's.
    return readMarks(db,
                     QStringLiteral("SELECT %1 FROM marks_entry WHERE academic_session = :ses AND class_name = :cls "
                                    "AND student_id = :sid AND exam_type = :exam ORDER BY subject_code ASC")
                         .arg(QLatin1String(kColumns)),
                     {{QStringLiteral(":ses"), session},
                      {QStringLiteral(":cls"), className},
                      {QStringLiteral(":sid"), studentId},
                      {QStringLiteral(":exam"), examType}});
}

bool detains(const StoredMark &mark)
{
    return mark.absent || mark.obtainedMarks < mark.passMarks;
}

bool resultPasses(const QList<StoredMark> &marks)
{
    return !marks.isEmpty() && std::none_of(marks.cbegin(), marks.cend(), &detains);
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
