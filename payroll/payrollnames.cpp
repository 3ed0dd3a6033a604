// Payroll's records of a staff member follow a correction of that staff member's name.
#include "payroll/payrollnames.h"

#include "accounts/ledgerstore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace PayrollNames {

namespace {

// The first row of a read as text, or nothing; a failed read sets *error.
QStringList firstRow(const QSqlDatabase &db, const QString &sql, const Bindings &values, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values)) {
        *error = query.lastError().text();
        return {};
    }
    QStringList row;
    if (query.next()) {
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column).toString();
    }
    return row;
}

} // namespace

WriteResult carryStaffName(const QSqlDatabase &db, int staffId, const QString &oldName, const QString &newName)
{
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    WriteResult result;
    if (from.isEmpty() || from == to) {
        result.ok = true;
        return result;
    }
    const Bindings names{{QStringLiteral(":from"), from}, {QStringLiteral(":to"), to}};

    const QStringList sibling =
        firstRow(db, QStringLiteral("SELECT 1 FROM staff_master WHERE staff_name = :from AND id <> :id LIMIT 1"),
                 {{QStringLiteral(":from"), from}, {QStringLiteral(":id"), staffId}}, &result.error);
    if (!result.error.isEmpty())
        return result;
    if (!sibling.isEmpty()) {
        result.ok = true;
        return result;
    }

    const bool profiles = LedgerStore::tableExists(db, QStringLiteral("salary_setup"));
    const bool records = LedgerStore::tableExists(db, QStringLiteral("monthly_salary_generation"));
    if (profiles) {
        const QStringList both = firstRow(db, QStringLiteral("SELECT 1 FROM salary_setup o JOIN salary_setup n "
                                                             "ON n.staff_name = :to WHERE o.staff_name = :from LIMIT 1"),
                                          names, &result.error);
        if (!result.error.isEmpty())
            return result;
        if (!both.isEmpty()) {
            result.error = QStringLiteral("The salary set-up already has a profile for \"%1\" beside the one of "
                                          "\"%2\". Remove one of the two in Salary Setup before correcting the name.")
                               .arg(to, from);
            return result;
        }
    }
    if (records) {
        const QStringList month = firstRow(
            db, QStringLiteral("SELECT o.pay_month, o.pay_year FROM monthly_salary_generation o JOIN "
                               "monthly_salary_generation n ON n.pay_month = o.pay_month AND n.pay_year = o.pay_year "
                               "AND n.staff_name = :to WHERE o.staff_name = :from LIMIT 1"),
            names, &result.error);
        if (!result.error.isEmpty())
            return result;
        if (!month.isEmpty()) {
            result.error = QStringLiteral("\"%1\" already has a salary record for %2 %3, and so has \"%4\"; the two "
                                          "cannot be joined under one name.")
                               .arg(to, month.value(0), month.value(1), from);
            return result;
        }
    }

    if (profiles) {
        result = execWrite(db, QStringLiteral("UPDATE salary_setup SET staff_name = :to WHERE staff_name = :from"),
                           names);
        if (!result.ok)
            return result;
    }
    if (records) {
        result = execWrite(db, QStringLiteral("UPDATE monthly_salary_generation SET staff_name = :to "
                                              "WHERE staff_name = :from"),
                           names);
        if (!result.ok)
            return result;
    }
    result.ok = true;
    return result;
}

} // namespace PayrollNames
