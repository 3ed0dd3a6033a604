// The monthly salary sheet's rules: the pay periods, the month records, outstanding advances and the net pay.
#include "payroll/salarysheet.h"

#include "core/masterlists.h"
#include "core/textformat.h"
#include "payroll/payrollschema.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace SalarySheet {

QString createTableStatement()
{
    return QString::fromLatin1(PayrollSchema::MonthlySalaryGeneration);
}

QStringList monthNames()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
            QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

QStringList yearChoices(int currentYear)
{
    QStringList years;
    for (int year = currentYear - 2; year <= currentYear + 2; ++year)
        years << QString::number(year);
    return years;
}

int monthDays(int monthIndex, const QString &yearText)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    const QDate first(ok ? year : 0, monthIndex + 1, 1);
    return ok && first.isValid() ? first.daysInMonth() : 30;
}

qint64 outstandingAdvancePaise(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery query(db);
    if (!runBound(query,
                  QStringLiteral("SELECT (SELECT COALESCE(SUM(a.amount), 0) FROM staff_advance a JOIN staff_master s "
                                 "ON a.staff_id = s.id WHERE s.staff_name = :n1) - (SELECT COALESCE(SUM(loan_deduction), "
                                 "0) FROM monthly_salary_generation WHERE staff_name = :n2)"),
                  {{QStringLiteral(":n1"), name}, {QStringLiteral(":n2"), name}})
        || !query.next())
        return 0;
    return std::max<qint64>(0, toPaise(query.value(0).toDouble()));
}

QList<SheetRow> loadSheet(const QSqlDatabase &db, const QString &month, const QString &year, int monthIndex)
{
    QList<SheetRow> rows;
    const int days = monthDays(monthIndex, year);

    QSqlQuery profiles(db);
    if (!profiles.exec(QStringLiteral("SELECT staff_name, gross_pay FROM salary_setup ORDER BY id ASC")))
        return rows;

    QSqlQuery record(db);
    const bool recordReady = record.prepare(QStringLiteral(
        "SELECT total_days, present_days, loan_deduction, net_paid FROM monthly_salary_generation "
        "WHERE pay_month=:m AND pay_year=:y AND staff_name=:n"));
    while (profiles.next()) {
        SheetRow row;
        row.name = profiles.value(0).toString().trimmed();
        row.grossPaise = toPaise(profiles.value(1).toDouble());
        row.totalDays = days;
        row.presentDays = days;
        row.outstandingPaise = outstandingAdvancePaise(db, row.name);
        row.loanPaise = proposedLoanPaise(row.outstandingPaise, row.grossPaise);

        record.bindValue(QStringLiteral(":m"), month);
        record.bindValue(QStringLiteral(":y"), year);
        record.bindValue(QStringLiteral(":n"), row.name);
        if (recordReady && record.exec() && record.next()) {
            row.locked = true;
            row.totalDays = record.value(0).toInt();
            row.presentDays = record.value(1).toInt();
            row.loanPaise = toPaise(record.value(2).toDouble());
            row.netPaise = toPaise(record.value(3).toDouble());
        } else {
            row.netPaise = std::max<qint64>(0, row.grossPaise - row.loanPaise);
        }
        record.finish();
        rows << row;
    }
    return rows;
}

int dayCount(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

qint64 amountPaise(const QString &text)
{
    return parseMoneyText(text).value_or(0);
}

qint64 earnedPaise(qint64 grossPaise, int days, int present)
{
    const int effectiveDays = days >= 1 ? days : 30;
    const int paidDays = std::clamp(present, 0, effectiveDays);
    // The daily rate first, then the days: the order the figures have always
    // been worked out in, rounded to the paisa once at the end.
    return std::llround(double(grossPaise) / effectiveDays * paidDays);
}

qint64 proposedLoanPaise(qint64 outstandingPaise, qint64 earnedPaise)
{
    return std::clamp<qint64>(outstandingPaise, 0, std::max<qint64>(0, earnedPaise));
}

qint64 liveNetPaise(qint64 grossPaise, int days, int present, qint64 loanPaise)
{
    return std::max<qint64>(0, earnedPaise(grossPaise, days, present) - loanPaise);
}

} // namespace SalarySheet
