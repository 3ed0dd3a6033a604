// The stored exam marks as every results screen reads them, and their totals.
#include "exams/exammarks.h"

#include "core/masterlists.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ExamMarks {

namespace {

// The values a read can take of a row, in the order its statement names
// them; each read names the ones it needs.
enum class Field { Id, StudentId, SubjectCode, SubjectName, MaxMarks, PassMarks, ObtainedMarks, Detains };

MarksRead readMarks(const QSqlDatabase &db, const QString &sql, const QList<Field> &fields, const Bindings &values)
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
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = query.value(i);
            switch (fields.at(i)) {
            case Field::Id:
                mark.id = value.toLongLong();
                break;
            case Field::StudentId:
                mark.studentId = value.toString().trimmed();
                break;
            case Field::SubjectCode:
                mark.subjectCode = value.toString().trimmed();
                break;
            case Field::SubjectName:
                mark.subjectName = value.toString().trimmed();
                break;
            case Field::MaxMarks:
                mark.maxMarks = value.toDouble();
                break;
            case Field::PassMarks:
                mark.passMarks = value.toDouble();
                break;
            case Field::ObtainedMarks:
                // A row without obtained marks is the student's absence from
                // the paper, as the marks sheet stores an "AB" (and as
                // earlier versions left a mark that was never typed).
                mark.absent = value.isNull();
                mark.obtainedMarks = mark.absent ? 0.0 : value.toDouble();
                break;
            case Field::Detains:
                mark.detains = value.toInt() != 0;
                break;
            }
        }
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

QString detainsSql(const QString &row)
{
    return QStringLiteral("(CASE WHEN %1.obtained_marks IS NULL OR %1.obtained_marks < IFNULL(%1.pass_marks, 0) "
                          "THEN 1 ELSE 0 END)")
        .arg(row);
}

MarksRead loadClassMarks(const QSqlDatabase &db, const QString &className, const QString &session,
                         const QString &examType)
{
    return readMarks(db,
                     QStringLiteral("SELECT id, student_id, subject_name, max_marks, obtained_marks FROM marks_entry "
                                    "WHERE academic_session = :ses AND class_name = :cls AND exam_type = :exam"),
                     {Field::Id, Field::StudentId, Field::SubjectName, Field::MaxMarks, Field::ObtainedMarks},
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
                     QStringLiteral("SELECT m.subject_code, m.subject_name, m.max_marks, m.pass_marks, "
                                    "m.obtained_marks, %1 FROM marks_entry m WHERE m.academic_session = :ses "
                                    "AND m.class_name = :cls AND m.student_id = :sid AND m.exam_type = :exam "
                                    "ORDER BY m.subject_code ASC")
                         .arg(detainsSql(QStringLiteral("m"))),
                     {Field::SubjectCode, Field::SubjectName, Field::MaxMarks, Field::PassMarks, Field::ObtainedMarks,
                      Field::Detains},
                     {{QStringLiteral(":ses"), session},
                      {QStringLiteral(":cls"), className},
                      {QStringLiteral(":sid"), studentId},
                      {QStringLiteral(":exam"), examType}});
}

double MarkTotals::percentage() const
{
    return maximum > 0.0 ? obtained / maximum * 100.0 : 0.0;
}

} // namespace ExamMarks
