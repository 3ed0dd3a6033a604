// The stored exam marks as every results screen reads them, and their totals.
#include "exams/exammarks.h"

#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "core/schema.h"
#include "exams/examroll.h"

#include <QSqlQuery>
#include <QVariant>

namespace ExamMarks {

namespace {

// The values a read can take of a row, in the order its statement names
// them; each read names the ones it needs.
enum class Field { SubjectCode, SubjectName, MaxMarks, PassMarks, ObtainedMarks, Detains };

MarksRead readMarks(const QSqlDatabase &db, const QString &sql, const QList<Field> &fields, const Bindings &values)
{
    MarksRead result;
    // Run on every card of a section: kept prepared.
    result.error = KeptStatement(db, sql).eachRow(values, [&](const QSqlQuery &query) {
        StoredMark mark;
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = query.value(i);
            switch (fields.at(i)) {
            // Texts are read as their stored bytes (storedText).
            case Field::SubjectCode:
                mark.subjectCode = storedText(value).trimmed();
                break;
            case Field::SubjectName:
                mark.subjectName = storedText(value).trimmed();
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
    });
    // A read that fails part way ends as the last row would: the marks read
    // so far would stand as a result that is short of papers.
    result.ok = result.error.isEmpty();
    if (!result.ok)
        result.marks.clear();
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

MarksRead loadStudentMarks(const QSqlDatabase &db, const QString &studentId, const QString &className,
                           const QString &session, const QString &examType)
{
    // The key (session, class, student, exam, subject) reads the student's
    // own rows and no one else's. Marks of a class the student's record of
    // the session no longer holds are no result of it (ExamRoll). (Made
    // once: a section's cards run it for every student.)
    static const QString sql =
        QStringLiteral("SELECT CAST(m.subject_code AS BLOB), CAST(m.subject_name AS BLOB), m.max_marks, "
                       "m.pass_marks, m.obtained_marks, %1 FROM marks_entry m WHERE m.academic_session = :ses "
                       "AND m.class_name = :cls AND m.student_id = :sid AND m.exam_type = :exam AND %2 "
                       "ORDER BY m.subject_code ASC")
            .arg(detainsSql(QStringLiteral("m")),
                 ExamRoll::countsInClassSql(QStringLiteral("m.student_id"), QStringLiteral("m.academic_session"),
                                            QStringLiteral("m.class_name")));
    return readMarks(db, sql,
                     {Field::SubjectCode, Field::SubjectName, Field::MaxMarks, Field::PassMarks, Field::ObtainedMarks,
                      Field::Detains},
                     {{QStringLiteral(":ses"), session},
                      {QStringLiteral(":cls"), className},
                      {QStringLiteral(":sid"), studentId},
                      {QStringLiteral(":exam"), examType}});
}

QString filedElsewhereSql(const QString &studentExpr, const QString &sessionExpr, const QString &classExpr)
{
    return QStringLiteral("(SELECT GROUP_CONCAT(f.class_name, char(31)) FROM (SELECT DISTINCT o.class_name "
                          "FROM marks_entry o WHERE o.student_id = %1 AND o.academic_session = %2 "
                          "AND o.class_name IS NOT %3 ORDER BY o.class_name) f)")
        .arg(studentExpr, sessionExpr, classExpr);
}

ClassesRead classesFiledElsewhere(const QSqlDatabase &db, const QString &studentId, const QString &session,
                                  const QString &className)
{
    static const QString sql = QStringLiteral("SELECT %1")
                                   .arg(filedElsewhereSql(QStringLiteral(":sid"), QStringLiteral(":ses"),
                                                          QStringLiteral(":cls")));
    ClassesRead result;
    result.error = KeptStatement(db, sql).eachRow({{QStringLiteral(":sid"), studentId},
                                                   {QStringLiteral(":ses"), session},
                                                   {QStringLiteral(":cls"), className}},
                                                  [&](const QSqlQuery &query) {
                                                      const QString joined = query.value(0).toString();
                                                      if (!joined.isEmpty())
                                                          result.classes = joined.split(kFiledSeparator);
                                                  });
    result.ok = result.error.isEmpty();
    if (!result.ok)
        result.classes.clear();
    return result;
}

QString filedElsewhereNote(const QString &session, const QStringList &classes)
{
    return QStringLiteral("marks of %1 on file under %2").arg(session, classes.join(QStringLiteral(", ")));
}

QString filedElsewhereText(const QString &session, const QStringList &classes)
{
    return QStringLiteral("This student's %1.")
        .arg(QStringLiteral("marks of %1 are on file under %2").arg(session, classes.join(QStringLiteral(", "))));
}

double MarkTotals::percentage() const
{
    return maximum > 0.0 ? obtained / maximum * 100.0 : 0.0;
}

} // namespace ExamMarks
