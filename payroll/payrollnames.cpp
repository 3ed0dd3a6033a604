// Payroll's records of a staff member follow a correction of that staff member's name.
#include "payroll/payrollnames.h"

#include "core/database.h"

namespace PayrollNames {

WriteResult carryStaffName(const QSqlDatabase &db, int staffId, const QString &oldName, const QString &newName)
{
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    if (from.isEmpty() || from == to)
        return WriteResult{true, QString()};
    const Bindings names{{QStringLiteral(":from"), from}, {QStringLiteral(":to"), to}};

    const bool profiles = hasTable(db, QStringLiteral("salary_setup"));
    const bool records = hasTable(db, QStringLiteral("monthly_salary_generation"));

    const RowsResult sibling =
        readTrimmedRows(db, QStringLiteral("SELECT id FROM staff_master WHERE staff_name = :from AND id <> :id LIMIT 1"),
                        {{QStringLiteral(":from"), from}, {QStringLiteral(":id"), staffId}});
    if (!sibling.ok)
        return WriteResult{false, sibling.error};
    if (!sibling.rows.isEmpty()) {
        // The profile and month records of a shared name belong to both
        // records at once: moved, the other one loses them; left, this one's
        // advances part from their recoveries. Only a name with nothing on
        // the payroll can be corrected.
        QStringList held;
        if (profiles)
            held << QStringLiteral("SELECT 1 FROM salary_setup WHERE staff_name = :from");
        if (records)
            held << QStringLiteral("SELECT 1 FROM monthly_salary_generation WHERE staff_name = :from");
        if (held.isEmpty())
            return WriteResult{true, QString()};
        const RowsResult payroll = readTrimmedRows(
            db, held.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1"), {{QStringLiteral(":from"), from}});
        if (!payroll.ok)
            return WriteResult{false, payroll.error};
        if (payroll.rows.isEmpty())
            return WriteResult{true, QString()};
        return WriteResult{false,
                           QStringLiteral("Another staff member (Staff ID %2) is also named \"%1\", and the salary "
                                          "set-up and salary records of \"%1\" cannot be told apart between the "
                                          "two, so they cannot go with the new name \"%3\". The name was left as "
                                          "it was.")
                               .arg(from, sibling.rows.first().value(0), to)};
    }
    if (profiles) {
        const RowsResult both = readTrimmedRows(db, QStringLiteral("SELECT 1 FROM salary_setup o JOIN salary_setup n "
                                                                   "ON n.staff_name = :to WHERE o.staff_name = :from "
                                                                   "LIMIT 1"),
                                                names);
        if (!both.ok)
            return WriteResult{false, both.error};
        if (!both.rows.isEmpty())
            return WriteResult{false,
                               QStringLiteral("The salary set-up already has a profile for \"%1\" beside the one of "
                                              "\"%2\". Remove one of the two in Salary Setup before correcting the name.")
                                   .arg(to, from)};
    }
    if (records) {
        const RowsResult month = readTrimmedRows(
            db, QStringLiteral("SELECT o.pay_month, o.pay_year FROM monthly_salary_generation o JOIN "
                               "monthly_salary_generation n ON n.pay_month = o.pay_month AND n.pay_year = o.pay_year "
                               "AND n.staff_name = :to WHERE o.staff_name = :from LIMIT 1"),
            names);
        if (!month.ok)
            return WriteResult{false, month.error};
        if (!month.rows.isEmpty())
            return WriteResult{false,
                               QStringLiteral("\"%1\" already has a salary record for %2 %3, and so has \"%4\"; the two "
                                              "cannot be joined under one name.")
                                   .arg(to, month.rows.first().value(0), month.rows.first().value(1), from)};
    }

    if (profiles) {
        const WriteResult moved = execWrite(
            db, QStringLiteral("UPDATE salary_setup SET staff_name = :to WHERE staff_name = :from"), names);
        if (!moved.ok)
            return moved;
    }
    if (records) {
        const WriteResult moved = execWrite(
            db, QStringLiteral("UPDATE monthly_salary_generation SET staff_name = :to WHERE staff_name = :from"), names);
        if (!moved.ok)
            return moved;
    }
    return WriteResult{true, QString()};
}

} // namespace PayrollNames
