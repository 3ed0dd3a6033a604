// Paying one row of the salary sheet: its figures, the paying accounts, the month record with its voucher, the notice.
#pragma once

#include "core/masterlists.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace SalaryProcessing {

// What one payment stores and books.
struct SalaryPayment
{
    QString staffName;
    QString month;        // "January" ... "December"
    QString year;         // four digits
    int totalDays = 30;   // 1 or more
    int presentDays = 0;  // 0 ... totalDays
    qint64 loanPaise = 0; // the advance recovered, 0 or more
    qint64 netPaise = 0;  // the pay handed out, 0 or more
    QString paymentAccount; // the cash or bank ledger; empty when the net is 0
    // What the row was worked out from, kept with the month record so that
    // its pay slip shows the month as it was paid, whatever the profile
    // says later.
    qint64 grossPaise = 0;  // the profile's gross pay as the sheet showed it
    qint64 earnedPaise = 0; // the pay those days earned
};

// The texts of a sheet row's cells; nothing for a missing cell.
struct RowCells
{
    std::optional<QString> days;
    std::optional<QString> present;
    std::optional<QString> loan;
    std::optional<QString> net;
    std::optional<QString> gross;
};

// The payment a row's cells describe. Days below 1 store 30; present days
// are held to 0 ... days; the net is the figure the cell shows, a negative
// one counting 0. The loan is taken as entered (see hasNegativeFigures).
SalaryPayment paymentFromCells(const QString &staffName, const QString &month, const QString &year,
                               const RowCells &cells);

// The days the month is paid on: the month-days cell when it holds 1 or
// more, otherwise 30 (a missing cell too).
int paidOnDays(const RowCells &cells);

// What keeps a row's day cells from being paid as they stand.
enum class DaysProblem {
    None,
    MonthDays,   // the month-days cell holds no whole number
    PresentDays, // the present-days cell holds no whole number, or one outside 0 ... paidOnDays
};

// A month-days or present-days cell that is not a whole number ("abc", "2O",
// "12.5", empty), or present days outside 0 ... the days the month is paid
// on. Refused rather than counted 0 or held to the month: the live net of
// such a row is 0.00 (or the whole month's pay), and a month once paid is
// locked for good. Month days of 0 or below stay the sheet's 30-day month; a
// missing cell is read as paymentFromCells reads it.
DaysProblem unreadableDays(const RowCells &cells);

// A present-days cell below 0, or a loan or net cell typed with a minus
// ("-500", and "-0" or "-0.004" too, which round to 0). Such a row is
// refused: a negative recovery would credit the staff member's advance
// account with money never recovered, a negative attendance has no meaning,
// and a negative net would be paid as 0 and the month locked at 0 for good.
bool hasNegativeFigures(const RowCells &cells);

// A loan or net cell whose text is no amount as readFieldAmount reads it:
// empty, not a number ("abc", "1,0"), a third decimal ("45250.759"), an
// exponent ("1e3") or a number above any pay ("1,00,00,00,000", "inf"). Refused
// rather than counted 0 or read as another figure: a month once paid is
// locked for good.
bool hasUnreadableAmounts(const RowCells &cells);

// The pay the row's gross, days and present days earn (the sheet's own
// arithmetic).
qint64 earnedPaise(const RowCells &cells);

// A loan cell above the pay earned. Such a row is refused: the excess would
// leave the advance account as if recovered while the staff member still owes
// it, and be booked as salary.
bool loanAboveEarnedPay(const RowCells &cells);

// The loan cell in paise (0 when the cell is missing).
qint64 loanPaise(const RowCells &cells);

// A loan cell above the advance the staff name owes for the pay period of
// month and year (read now, advances given after the period left out; a
// failed read counts nothing owed). Such a row is refused: the excess would
// be withheld from pay that nobody owes back, and the advance account would
// show less than the others still owe. *owedPaise receives what is owed.
bool loanAboveAdvance(const QSqlDatabase &db, const QString &staffName, const QString &month, const QString &year,
                      const RowCells &cells, qint64 *owedPaise);

// A month about to be closed with nothing paid although the pay earned is
// above what is recovered from it: a net typed down to 0, or a PF deduction
// that takes the whole of basic and HRA (the profile's gross pay is then
// 0.00, and so is what the sheet computes as earned). Either locks the month
// as paid, with no voucher, for good; it is asked about first. The pay
// earned is what the sheet computes from the gross pay for the days present;
// where a PF takes the whole of the pay, it is basic and HRA for those days
// (read from the salary profile), which the PF withheld. A month whose
// recovery takes the whole pay, or with no day present, closes with nothing
// paid as it should and is not asked about.
struct UnpaidMonth
{
    bool asks = false;
    qint64 earnedPaise = 0;         // the pay earned, as said above
    bool deductionTakesAll = false; // the PF took the whole of basic and HRA
};
UnpaidMonth unpaidMonth(const QSqlDatabase &db, const SalaryPayment &payment);

// The question's title and text.
QString unpaidMonthTitle();
QString unpaidMonthQuestion(const SalaryPayment &payment, const UnpaidMonth &unpaid);

enum class Outcome {
    Paid,
    AlreadyPaid,   // the month already has its record for this name: nothing written
    LoanAboveAdvance, // the recovery is more than the advance still owed: nothing written
    RecordFailed,  // the month record (or the transaction) could not be started or written
    VoucherFailed, // a voucher statement or the commit failed; everything rolled back
};

struct ProcessResult
{
    Outcome outcome = Outcome::RecordFailed;
    QString error;     // the driver's text
    QString refusal;   // the voucher book's message when it refused the voucher
    QString voucherNo; // set when a voucher was written
    qint64 owedPaise = 0; // the advance owed before this payment, read in the transaction
};

// In one transaction: refuses a month that already has its record for the
// name, and a recovery above the advance the name still owes for the month
// (read under the write lock, so that a recovery booked meanwhile by another
// desk, for another month, counts; an advance given after the month does
// not); stores the month record with the figures its pay slip prints (the
// gross and earned pay, the advance left after this recovery), and posts the
// payroll voucher when the net or the recovery is above 0 (numbered from
// `moment`, dated its day). The commit's result decides; any failure rolls
// everything back.
ProcessResult processSalaryPayment(const QSqlDatabase &db, const SalaryPayment &payment, const QDateTime &moment);

// The mobile number of the Active staff record with this name (names
// compared trimmed), trimmed; empty when there is none or the read fails.
QString staffMobile(const QSqlDatabase &db, const QString &staffName);

// The institution's name for the notice heading: "Institution" when there is
// no profile row or the name is blank.
QString institutionName(const QSqlDatabase &db);

// The WhatsApp salary notice.
QString salaryNotice(const QString &institution, const SalaryPayment &payment);

} // namespace SalaryProcessing
