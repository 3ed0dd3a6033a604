// The staff salary report's reads: the period filters, the month records of a period and their three totals.
#include "payroll/staffsalaryreportdata.h"

#include "core/textformat.h"
#include "payroll/salarysheet.h"

#include <QSqlQuery>
#include <QVariant>

namespace StaffSalaryReportData {

namespace {

bool filtersMonth(const QString &month)
{
    // Empty text or exactly kAllMonths means no month condition. reportStatement and loadReport
    // both ask this, so the SQL text and the bound values always agree.
    return !month.isEmpty() && month != QLatin1String(kAllMonths);
}

bool filtersYear(const QString &year)
{
    return !year.isEmpty() && year != QLatin1String(kAllYears);
}

} // namespace

QStringList monthFilterItems()
{
    // The month names follow "All Months" in SalarySheet's order, so item index 1 is the first
    // month.
    return QStringList{QString::fromLatin1(kAllMonths)} + SalarySheet::monthNames();
}

QStringList yearFilterItems(int currentYear)
{
    QStringList items{QString::fromLatin1(kAllYears)};
    // This gives six years: three before currentYear, currentYear itself and two after, following
    // "All Years".
    for (int year = currentYear - 3; year <= currentYear + 2; ++year)
        items << QString::number(year);
    return items;
}

// The year's connector depends on whether a month condition came first. Month only gives WHERE
// pay_month, year only gives WHERE pay_year, and both give WHERE pay_month AND pay_year.
QString reportStatement(const QString &month, const QString &year)
{
    QString sql = QStringLiteral("SELECT staff_name, total_days, present_days, loan_deduction, net_paid "
                                 "FROM monthly_salary_generation");
    if (filtersMonth(month))
        sql += QStringLiteral(" WHERE pay_month = :month");
    if (filtersYear(year))
        sql += filtersMonth(month) ? QStringLiteral(" AND pay_year = :year") : QStringLiteral(" WHERE pay_year = :year");
    sql += QStringLiteral(" ORDER BY staff_name ASC");
    return sql;
}

Report loadReport(const QSqlDatabase &db, const QString &month, const QString &year)
{
    Report report;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // If the statement fails to prepare or run, the Report is returned with ok false, no rows and
    // zero totals.
    if (!query.prepare(reportStatement(month, year)))
        return report;
    if (filtersMonth(month))
        query.bindValue(QStringLiteral(":month"), month);
    if (filtersYear(year))
        query.bindValue(QStringLiteral(":year"), year);
    if (!query.exec())
        return report;
    while (query.next()) {
        ReportRow row;
        row.name = query.value(0).toString().trimmed();
        row.totalDays = query.value(1).toInt();
        row.presentDays = query.value(2).toInt();
        // Stored rupees are converted to paise, so the totals add whole integers instead of
        // doubles.
        row.loanPaise = toPaise(query.value(3).toDouble());
        row.netPaise = toPaise(query.value(4).toDouble());
        report.advancePaise += row.loanPaise;
        report.netPaise += row.netPaise;
        // For example, a row with loan 500.00 and net 9500.00 adds 50000 to advancePaise, 950000
        // to netPaise and 1000000 to grossPaise.
        report.grossPaise += row.loanPaise + row.netPaise;
        report.rows.append(row);
    }
    report.ok = true;
    return report;
}

} // namespace StaffSalaryReportData
