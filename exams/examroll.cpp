// The students of a class in an academic session, as every exam screen lists them.
#include "exams/examroll.h"

#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "exams/exammarks.h"
#include "exams/examselection.h"

#include <QSqlQuery>
#include <QVariant>

namespace ExamRoll {

namespace {

// Admission number, section, roll number and name of the students recorded
// in the class and session (%1: the section's condition).
const char kRecorded[] =
    "SELECT r.admission_no AS admission_no, r.section_name AS section, r.roll_no AS roll_no, "
    "s.student_name AS student_name, 0 AS kind FROM student_sessions r "
    "LEFT JOIN student_admissions s ON s.admission_no = r.admission_no "
    "WHERE r.academic_session = :ses AND r.class_name = :cls%1";

// The same of the students with a marks row of the class and session (%1:
// the exam's condition) whose marks count in it (%2: countsInClassSql) and
// who are not recorded in the class that session: those recorded in no
// class of it. The key's index gives each student once without reading a
// row.
const char kMarked[] =
    "SELECT x.student_id AS admission_no, (SELECT y.section_name FROM marks_entry y WHERE y.academic_session = :ses "
    "AND y.class_name = :cls AND y.student_id = x.student_id ORDER BY y.id DESC LIMIT 1) AS section, "
    "NULL AS roll_no, s.student_name AS student_name, 1 AS kind "
    "FROM (SELECT DISTINCT m.student_id FROM marks_entry m WHERE m.academic_session = :ses AND m.class_name = :cls%1) x "
    "LEFT JOIN student_admissions s ON s.admission_no = x.student_id "
    "WHERE %2 AND NOT EXISTS (SELECT 1 FROM student_sessions r WHERE r.admission_no = x.student_id "
    "AND r.academic_session = :ses AND r.class_name = :cls)";

Read readStudents(const QSqlDatabase &db, const QString &sql, const Bindings &values)
{
    Read result;
    // Run on every marksheet and every change of a console's class: kept
    // prepared, and read straight into the list.
    result.error = KeptStatement(db, sql).eachRow(values, [&](const QSqlQuery &query) {
        // The class's list reads its texts as their stored bytes (storedText).
        const QString name = storedText(query.value(3)).trimmed();
        result.students.append({storedText(query.value(0)).trimmed(), storedText(query.value(1)).trimmed(),
                                storedText(query.value(2)).trimmed(),
                                name.isEmpty() ? ExamMarks::kUnknownStudent : name});
    });
    // A list that stopped part way is no class.
    result.ok = result.error.isEmpty();
    if (!result.ok)
        result.students.clear();
    return result;
}

} // namespace

QString countsInClassSql(const QString &studentExpr, const QString &sessionExpr, const QString &classExpr)
{
    // A record whose class is empty holds none; blanks around a class name
    // make no other class. The record's key (student, session) finds the one
    // row.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM student_sessions h WHERE h.admission_no = %1 "
                          "AND h.academic_session = %2 AND TRIM(IFNULL(h.class_name, '')) <> '' "
                          "AND TRIM(h.class_name) <> TRIM(%3))")
        .arg(studentExpr, sessionExpr, classExpr);
}

Read recordedStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                      const QString &sectionText)
{
    const bool allSections = ExamSelection::coversAllSections(sectionText);
    Bindings values{{QStringLiteral(":ses"), session}, {QStringLiteral(":cls"), className}};
    if (!allSections)
        values.append({QStringLiteral(":sec"), sectionText});
    return readStudents(
        db,
        QString::fromLatin1(kRecorded).arg(allSections ? QString() : QStringLiteral(" AND r.section_name = :sec"))
            + (allSections ? QStringLiteral(" ORDER BY r.section_name ASC, CAST(r.roll_no AS INTEGER) ASC")
                           : QStringLiteral(" ORDER BY CAST(r.roll_no AS INTEGER) ASC")),
        values);
}

Read classStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                   const QString &sectionText, Order order, const QString &examType)
{
    const bool allSections = ExamSelection::coversAllSections(sectionText);
    Bindings values{{QStringLiteral(":ses"), session}, {QStringLiteral(":cls"), className}};
    if (!allSections)
        values.append({QStringLiteral(":sec"), sectionText});
    if (!examType.isEmpty())
        values.append({QStringLiteral(":exam"), examType});
    // By roll, the students recorded in the class come first, those only
    // their marks place in it after them.
    const QString byRoll = order == Order::ByRoll ? QStringLiteral("kind ASC, CAST(roll_no AS INTEGER) ASC, ")
                                                  : QString();
    const QString sql =
        QStringLiteral("SELECT CAST(admission_no AS BLOB), CAST(section AS BLOB), CAST(roll_no AS BLOB), "
                       "CAST(student_name AS BLOB) FROM (%1 UNION ALL %2)%3 ORDER BY %4%5student_name ASC")
            .arg(QString::fromLatin1(kRecorded).arg(QString()),
                 QString::fromLatin1(kMarked).arg(
                     examType.isEmpty() ? QString() : QStringLiteral(" AND m.exam_type = :exam"),
                     countsInClassSql(QStringLiteral("x.student_id"), QStringLiteral(":ses"), QStringLiteral(":cls"))),
                 allSections ? QString() : QStringLiteral(" WHERE section = :sec"),
                 allSections ? QStringLiteral("section ASC, ") : QString(), byRoll);
    return readStudents(db, sql, values);
}

} // namespace ExamRoll
