// The promotion screen's SQL: its class and section choices, the fetch of a class and section, and the promotion itself.
#include "students/studentpromotiondata.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StudentPromotionData {

bool isPlaceholder(const QString &text)
{
    return text.contains(QLatin1String("---"));
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT "
                                                "NULL AND class_name != '' ORDER BY id ASC"));
}

QStringList loadSourceSections(const QSqlDatabase &db, const QString &className)
{
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT section FROM student_admissions WHERE class = :cls AND "
                                            "section IS NOT NULL ORDER BY section ASC"),
                             {{QStringLiteral(":cls"), className}});
}

QStringList loadTargetSections(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT section_name FROM sections_table WHERE "
                                                "section_name IS NOT NULL ORDER BY section_name ASC"));
}

RowsResult fetchStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                         const QString &section)
{
    return readTrimmedRows(db,
                           QStringLiteral("SELECT admission_no, student_name, roll_no, father_name FROM "
                                          "student_admissions WHERE session = :session AND class = :cls AND "
                                          "section = :sec ORDER BY CAST(roll_no AS INTEGER) ASC, student_name ASC"),
                           {{QStringLiteral(":session"), session},
                            {QStringLiteral(":cls"), className},
                            {QStringLiteral(":sec"), section}});
}

PromotionResult promoteStudents(const QSqlDatabase &db, const QStringList &admissionNos, const Target &target)
{
    PromotionResult result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE student_admissions SET session = :ns, class = :nc, section = :nsec, "
                                       "roll_no = '' WHERE admission_no = :admNo"))) {
        result.error = update.lastError().text();
        return result;
    }
    int moved = 0;
    for (const QString &admissionNo : admissionNos) {
        update.bindValue(QStringLiteral(":ns"), target.session);
        update.bindValue(QStringLiteral(":nc"), target.className);
        update.bindValue(QStringLiteral(":nsec"), target.section);
        update.bindValue(QStringLiteral(":admNo"), admissionNo);
        if (!update.exec()) {
            result.error = update.lastError().text();
            return result; // the transaction rolls back every update of this promotion
        }
        // A student removed since the fetch is not counted as promoted.
        moved += qMax(0, update.numRowsAffected());
    }
    if (moved == 0)
        return result; // nothing ticked (or nothing found): rolled back, no error text
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    result.promoted = moved;
    return result;
}

} // namespace StudentPromotionData
