// The students' running counts: their triggers, with the same test of the gender as the counting statements, and the dashboard's reading of them.
#include "students/studentcounts.h"

#include "core/dashboardtotals.h"

#include <QVariant>

#include <utility>

namespace StudentCounts {

namespace {

// The three counts a student `row` (NEW or OLD) adds, with `sign`; the gender
// is tested as the counting statements test it.
QString addToCounts(const QString &row, const char *sign)
{
    return QStringLiteral(
               "INSERT INTO student_counts (id, total, female, male) "
               "VALUES (1, %2, %2 * ((LOWER(TRIM(%1.gender)) = 'female') IS 1), "
               "%2 * ((LOWER(TRIM(%1.gender)) = 'male') IS 1)) "
               "ON CONFLICT (id) DO UPDATE SET total = total + excluded.total, "
               "female = female + excluded.female, male = male + excluded.male;")
        .arg(row, QLatin1String(sign));
}

// Notes the students a REPLACE is about to delete without a delete trigger:
// those holding the new row's id or admission number (`others` leaves out
// the row being updated).
QString noteReplacedStudents(const QString &condition, const QString &others)
{
    // (Notes are dropped before they are written: a conflict clause of the
    // outer statement would override one of ours.)
    const QString match = QStringLiteral("%2 ((id = NEW.id AND %1) OR admission_no = NEW.admission_no)")
                              .arg(condition, others);
    return QStringLiteral(
               "DELETE FROM student_replaced WHERE id = NEW.id AND %1; "
               "DELETE FROM student_replaced WHERE id IN (SELECT id FROM student_admissions WHERE %2); "
               "INSERT INTO student_replaced (id, gender) SELECT id, gender FROM student_admissions WHERE %2;")
        .arg(condition, match);
}

// Takes off the noted students a REPLACE deleted: the one whose id the new
// row took, and any that is gone.
QString takeOffReplacedStudents(const QString &condition)
{
    // (`note` names the note's row: a trigger's DELETE takes no alias.)
    auto gone = [&](const char *note) {
        return QStringLiteral("((%1.id = NEW.id AND %2) OR NOT EXISTS "
                              "(SELECT 1 FROM student_admissions s WHERE s.id = %1.id))")
            .arg(QLatin1String(note), condition);
    };
    return QStringLiteral(
               "INSERT INTO student_counts (id, total, female, male) "
               "SELECT 1, -COUNT(*), -COUNT(CASE WHEN LOWER(TRIM(r.gender)) = 'female' THEN 1 END), "
               "-COUNT(CASE WHEN LOWER(TRIM(r.gender)) = 'male' THEN 1 END) FROM student_replaced r WHERE %1 "
               "HAVING COUNT(*) > 0 "
               "ON CONFLICT (id) DO UPDATE SET total = total + excluded.total, "
               "female = female + excluded.female, male = male + excluded.male; "
               "DELETE FROM student_replaced WHERE %2;")
        .arg(gone("r"), gone("student_replaced"));
}

Schema::RunningFigures figures()
{
    Schema::RunningFigures part;
    part.triggerPrefix = QStringLiteral("student_counts_");
    part.tables = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS student_counts (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "total INTEGER NOT NULL DEFAULT 0, female INTEGER NOT NULL DEFAULT 0, "
                       "male INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS student_replaced (id INTEGER PRIMARY KEY, gender)"),
    };
    part.triggers = {
        QStringLiteral("CREATE TRIGGER student_counts_before_insert BEFORE INSERT ON student_admissions BEGIN ")
            + noteReplacedStudents(QStringLiteral("1"), QString()) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_after_insert AFTER INSERT ON student_admissions BEGIN ")
            + takeOffReplacedStudents(QStringLiteral("1")) + QLatin1Char(' ') + addToCounts(QStringLiteral("NEW"), "1")
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_before_update BEFORE UPDATE OF id, admission_no "
                       "ON student_admissions BEGIN ")
            + noteReplacedStudents(QStringLiteral("NEW.id IS NOT OLD.id"), QStringLiteral("id <> OLD.id AND"))
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_after_update AFTER UPDATE OF id, admission_no, gender "
                       "ON student_admissions BEGIN "
                       "DELETE FROM student_replaced WHERE id = OLD.id AND NEW.id IS NOT OLD.id; ")
            + takeOffReplacedStudents(QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
            + addToCounts(QStringLiteral("OLD"), "-1") + QLatin1Char(' ') + addToCounts(QStringLiteral("NEW"), "1")
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_after_delete AFTER DELETE ON student_admissions BEGIN ")
            + addToCounts(QStringLiteral("OLD"), "-1")
            + QStringLiteral(" DELETE FROM student_replaced WHERE id = OLD.id; END"),
    };
    part.fills = {QStringLiteral(
        "INSERT INTO student_counts (id, total, female, male) "
        "SELECT 1, COUNT(*), COUNT(CASE WHEN LOWER(TRIM(gender)) = 'female' THEN 1 END), "
        "COUNT(CASE WHEN LOWER(TRIM(gender)) = 'male' THEN 1 END) FROM student_admissions HAVING COUNT(*) > 0")};
    return part;
}

} // namespace

Schema::RunningFigures runningFigures()
{
    return figures();
}

QString readStatement()
{
    static const QString statement =
        QStringLiteral("SELECT %1, c.id, c.total, c.female, c.male "
                       "FROM (SELECT 1) LEFT JOIN student_counts c ON c.id = 1")
            .arg(DashboardTotals::triggersPresentCount(figures()));
    return statement;
}

const char *const AllStudents = "SELECT COUNT(*) FROM student_admissions";
const char *const FemaleStudents = "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(gender)) = 'female'";
const char *const MaleStudents = "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(gender)) = 'male'";

void readKept(const QSqlDatabase &db, const QDate &, Schema::DashboardReading *reading)
{
    const QVariantList row = DashboardTotals::readKeptRow(db, readStatement(), 5);
    static const int triggers = figures().triggers.size();
    reading->studentsLive = !row.isEmpty() && row.value(0).toInt() == triggers;
    if (reading->studentsLive) {
        // No row: no student was ever written since the bookkeeping was made.
        for (const auto &[figure, column] : {std::pair{&reading->students, 2}, std::pair{&reading->femaleStudents, 3},
                                             std::pair{&reading->maleStudents, 4}}) {
            figure->ok = true;
            figure->value = row.value(1).isNull() ? 0 : row.value(column).toInt();
        }
        return;
    }
    reading->students = DashboardTotals::readFigure(db, QString::fromLatin1(AllStudents));
    reading->femaleStudents = DashboardTotals::readFigure(db, QString::fromLatin1(FemaleStudents));
    reading->maleStudents = DashboardTotals::readFigure(db, QString::fromLatin1(MaleStudents));
}

} // namespace StudentCounts
