// The staff salary report's reads: the period filters, the month records of a period and their three totals.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StaffSalaryReportData {

// The filters' "everything" items.
inline constexpr char kAllMonths[] = "All Months";
inline constexpr char kAllYears[] = "All Years";

// "All Months", then "January" ... "December".
QStringList monthFilterItems();

// "All Years", then the current year - 3 ... the current year + 2.
QStringList yearFilterItems(int currentYear);

// The statement of a period: every month record, or those of the month, the
// year or both, ordered by the stored staff name. An empty text or the
// "All ..." item (exact text) sets no condition; the conditions take :month
// and :year.
QString reportStatement(const QString &month, const QString &year);

struct ReportRow
{
    QString name;       // trimmed
    int totalDays = 0;
    int presentDays = 0;
    qint64 loanPaise = 0;
    qint64 netPaise = 0;
};

// The rows of a period and their totals; a record's gross is its loan
// deduction plus its net paid (the month records keep no gross figure).
// A failed read gives no rows and zero totals.
struct Report
{
    bool ok = false;
    QList<ReportRow> rows;
    qint64 advancePaise = 0;
    qint64 grossPaise = 0;
    qint64 netPaise = 0;
};
Report loadReport(const QSqlDatabase &db, const QString &month, const QString &year);

} // namespace StaffSalaryReportData
