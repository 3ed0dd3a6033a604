// The monthly salary sheet's rules: the pay periods, the month records, outstanding advances and the net pay.
#pragma once

#include "payroll/salarysetupdata.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace SalarySheet {

// The monthly_salary_generation table (shared with the reset console).
QString createTableStatement();

// The table and what files of earlier versions need added to it, in order
// (the screen runs them all, ignoring the errors of columns already there).
QStringList schemaStatements();

// "January" ... "December", as the month box lists them and the records store them.
QStringList monthNames();

// The year box: current year - 2 ... current year + 2.
QStringList yearChoices(int currentYear);

// Days of the month at monthIndex (0 = January) in the year the text names,
// by the Gregorian calendar; 30 when the text is no year.
int monthDays(int monthIndex, const QString &yearText);

// The last day of the pay period a month name and year text name; invalid
// when either is unreadable.
QDate periodEnd(const QString &month, const QString &yearText);

// The outstanding advance of a staff name, the one figure the sheet proposes
// to recover, processing checks a recovery against, and the pay slip shows:
// every advance paid to staff records of exactly that name, less every loan
// deduction stored for that name in any month and year, never below 0.
// Given a day (upTo), only the advances dated up to it count: a month's
// salary recovers no advance given after that month, while every recovery
// already booked still counts, so that nothing is recovered twice.
struct AdvanceAccount
{
    qint64 advancedPaise = 0;
    qint64 recoveredPaise = 0;
    qint64 outstandingPaise() const { return std::max<qint64>(0, advancedPaise - recoveredPaise); }
};

// The read behind it: one row per name and side (0 advanced, 1 recovered)
// with the name and the sum. With oneName, only the name bound to :n1 and
// :n2; otherwise every name, grouped, in one pass over each table. With
// dated, only the advances dated up to :upto ("yyyy-MM-dd", compared as the
// statements compare advance dates).
QString advanceAccountsStatement(bool oneName, bool dated = false);

// Every name's account in one grouped read; nothing when the read fails.
std::optional<QHash<QString, AdvanceAccount>> advanceAccounts(const QSqlDatabase &db, const QDate &upTo = QDate());

// One name's outstanding advance; nothing when the read fails.
std::optional<qint64> readOutstandingAdvance(const QSqlDatabase &db, const QString &name, const QDate &upTo = QDate());

// The same, 0 when the read fails (the sheet and the slip stay silent).
qint64 outstandingAdvancePaise(const QSqlDatabase &db, const QString &name, const QDate &upTo = QDate());

// The month records of one period, every name at once: staff_name,
// total_days, present_days, loan_deduction, net_paid; :m the month, :y the year.
QString monthRecordsStatement();

// One row of the sheet.
struct SheetRow
{
    QString name;            // salary_setup.staff_name, trimmed
    qint64 grossPaise = 0;   // the profile's gross pay now
    int totalDays = 0;
    int presentDays = 0;
    qint64 loanPaise = 0;
    qint64 netPaise = 0;
    qint64 outstandingPaise = 0; // the advance still owed before this month
    bool locked = false;     // a month record exists: the figures are the stored ones
};

// Every salary profile in creation order: locked with the stored figures
// when the month has its record, otherwise pending at full attendance with
// the advance outstanding at the month's end to recover, never more than the
// month's pay (the rest stays owed for later months). A failed profile read
// gives no rows. Three reads whatever the number of profiles: the profiles,
// every name's advance account and the period's month records.
QList<SheetRow> loadSheet(const QSqlDatabase &db, const QString &month, const QString &year, int monthIndex);

// A day-count cell's whole number ("30", " 28 ", "+5"), in the 32-bit range;
// nothing for any other text ("abc", "2O", "12.5", "1,0", empty).
std::optional<int> readDayCount(const QString &text);

// The same as the live net reads it: text that is no whole number counts 0.
int dayCount(const QString &text);

// The largest loan or net a sheet cell takes: the largest gross pay a salary
// profile holds.
inline constexpr qint64 kLargestCellPaise = SalarySetupData::kLargestSalaryPaise;

// An amount cell in paise, read as every amount field reads it
// (readFieldAmount: a point for decimals, grouping commas allowed); text that
// is no amount (a minus, an exponent, a third decimal, a figure above
// kLargestCellPaise included) counts 0.
qint64 amountPaise(const QString &text);

// The pay earned in the month: gross / days (30 when days is below 1) times
// the present days held to 0 ... days, rounded to the paisa once.
qint64 earnedPaise(qint64 grossPaise, int days, int present);

// The recovery the sheet proposes: the outstanding advance, but never more
// than the pay earned, so that an advance is recovered over the months and
// none of it is booked as salary.
qint64 proposedLoanPaise(qint64 outstandingPaise, qint64 earnedPaise);

// The live net of a pending row: the earned pay less the loan, never below 0.
qint64 liveNetPaise(qint64 grossPaise, int days, int present, qint64 loanPaise);

} // namespace SalarySheet
