// The class strength report's SQL: boys, girls and others per class and section.
#include "students/studentstrengthdata.h"

#include "core/masterlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StudentStrengthData {

bool selectsOneClass(const QString &filterText)
{
    // Any text holding "---" counts as a heading rather than a class; the all-classes item is one
    // of them.
    return !filterText.isEmpty() && filterText != kAllClasses && !filterText.contains(QLatin1String("---"));
}

StrengthReport loadStrength(const QSqlDatabase &db, const QString &className)
{
    StrengthReport report;
    const bool oneClass = !className.isEmpty();
    // Gender is trimmed and lower-cased first, so " Male " counts as a boy. A NULL or empty gender
    // counts in none of the three sums, so a row's total() can be below its number of students.
    QString sql = QStringLiteral(
        "SELECT class, section, "
        "SUM(CASE WHEN LOWER(TRIM(gender)) = 'male' THEN 1 ELSE 0 END) as boys, "
        "SUM(CASE WHEN LOWER(TRIM(gender)) = 'female' THEN 1 ELSE 0 END) as girls, "
        "SUM(CASE WHEN LOWER(TRIM(gender)) != 'male' AND LOWER(TRIM(gender)) != 'female' AND gender IS NOT NULL "
        "AND gender != '' THEN 1 ELSE 0 END) as others "
        "FROM student_admissions WHERE class IS NOT NULL AND section IS NOT NULL");
    // The class is compared as stored, untrimmed, while the names read back are trimmed.
    if (oneClass)
        sql += QStringLiteral(" AND class = :cls");
    sql += QStringLiteral(" GROUP BY class, section ORDER BY class ASC, section ASC");

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        report.error = query.lastError().text();
        return report;
    }
    if (oneClass)
        query.bindValue(QStringLiteral(":cls"), className);
    if (!query.exec()) {
        report.error = query.lastError().text();
        return report;
    }
    while (query.next()) {
        StrengthRow row;
        row.className = query.value(0).toString().trimmed();
        row.section = query.value(1).toString().trimmed();
        row.boys = query.value(2).toInt();
        row.girls = query.value(3).toInt();
        row.others = query.value(4).toInt();
        report.rows << row;
    }
    report.ok = true;

    // Only a one-class report is padded. A class with no grouped student but sections A and B in
    // sections_table gives two rows of zero counts, so the screen still lists its sections.
    if (report.rows.isEmpty() && oneClass) {
        const QStringList sections = readTrimmedColumn(
            db,
            QStringLiteral("SELECT DISTINCT section_name FROM sections_table WHERE class_name = :cls ORDER BY "
                           "section_name ASC"),
            {{QStringLiteral(":cls"), className}});
        for (const QString &section : sections) {
            StrengthRow row;
            row.className = className;
            row.section = section;
            report.rows << row;
        }
    }
    return report;
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    // Ordered by id rather than by name.
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT "
                                                "NULL AND class_name != '' ORDER BY id ASC"));
}

} // namespace StudentStrengthData
