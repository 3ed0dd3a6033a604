// Paying one row of the salary sheet: its figures, the paying accounts, the month record with its voucher, the notice.
#include "payroll/salaryprocessing.h"

#include "core/database.h"
#include "core/institutionprofiledata.h"
#include "core/textformat.h"
#include "payroll/salarysheet.h"
#include "payroll/salaryvoucher.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace SalaryProcessing {

// Builds the payment from the cells alone; paymentAccount stays empty for the caller to fill.
// Name, month and year are trimmed here, so the checks and the stored record that follow use the
// trimmed text. Example: days "30", present "35", net "-200" give totalDays 30, presentDays 30 and
// netPaise 0. A missing present, net or gross cell gives 0.
SalaryPayment paymentFromCells(const QString &staffName, const QString &month, const QString &year,
                               const RowCells &cells)
{
    SalaryPayment payment;
    payment.staffName = staffName.trimmed();
    payment.month = month.trimmed();
    payment.year = year.trimmed();
    // totalDays is worked out before presentDays because it is the upper bound that presentDays is
    // clamped to.
    payment.totalDays = paidOnDays(cells);
    const int present = cells.present ? SalarySheet::dayCount(*cells.present) : 0;
    payment.presentDays = std::clamp(present, 0, payment.totalDays);
    payment.loanPaise = loanPaise(cells);
    payment.netPaise = std::max<qint64>(0, cells.net ? SalarySheet::amountPaise(*cells.net) : 0);
    payment.grossPaise = cells.gross ? SalarySheet::amountPaise(*cells.gross) : 0;
    payment.earnedPaise = earnedPaise(cells);
    return payment;
}

// A missing cell, or one that counts 0 or -3, gives 30, while "28" gives 28, so the result is
// never below 1.
int paidOnDays(const RowCells &cells)
{
    const int days = cells.days ? SalarySheet::dayCount(*cells.days) : 30;
    return days < 1 ? 30 : days;
}

// Month days are checked first, so a row with both day cells unreadable reports MonthDays. Present
// days are bounded by paidOnDays: with days "28", present "29" gives PresentDays while "28"
// passes, and with days "0" the bound is 30. Missing cells raise nothing.
DaysProblem unreadableDays(const RowCells &cells)
{
    if (cells.days && !SalarySheet::readDayCount(*cells.days))
        return DaysProblem::MonthDays;
    if (cells.present) {
        const std::optional<int> present = SalarySheet::readDayCount(*cells.present);
        if (!present || *present < 0 || *present > paidOnDays(cells))
            return DaysProblem::PresentDays;
    }
    return DaysProblem::None;
}

// Present days go through dayCount, while loan and net go through isMinusAmount, which looks at
// the typed sign. Gross and month days are not looked at, and a missing cell never counts as
// negative.
bool hasNegativeFigures(const RowCells &cells)
{
    return (cells.present && SalarySheet::dayCount(*cells.present) < 0) || (cells.loan && isMinusAmount(*cells.loan))
        || (cells.net && isMinusAmount(*cells.net));
}

// Only the loan and net cells are read, each against the SalarySheet::kLargestCellPaise ceiling. A
// missing cell passes, and the first unreadable cell ends the loop.
bool hasUnreadableAmounts(const RowCells &cells)
{
    for (const std::optional<QString> &cell : {cells.loan, cells.net}) {
        if (cell && !readFieldAmount(*cell, SalarySheet::kLargestCellPaise).isAmount())
            return true;
    }
    return false;
}

// A missing gross or present cell counts 0 before SalarySheet::earnedPaise works out the pay over
// paidOnDays.
qint64 earnedPaise(const RowCells &cells)
{
    return SalarySheet::earnedPaise(cells.gross ? SalarySheet::amountPaise(*cells.gross) : 0, paidOnDays(cells),
                                    cells.present ? SalarySheet::dayCount(*cells.present) : 0);
}

// The test is strictly above, so a loan equal to the earned pay passes and a missing loan cell
// never refuses.
bool loanAboveEarnedPay(const RowCells &cells)
{
    return cells.loan && SalarySheet::amountPaise(*cells.loan) > earnedPaise(cells);
}

qint64 loanPaise(const RowCells &cells)
{
    return cells.loan ? SalarySheet::amountPaise(*cells.loan) : 0;
}

// owedPaise must point at a variable because it is written before the comparison, so the caller
// sees the amount owed either way. A loan equal to what is owed passes.
bool loanAboveAdvance(const QSqlDatabase &db, const QString &staffName, const QString &month, const QString &year,
                      const RowCells &cells, qint64 *owedPaise)
{
    *owedPaise = SalarySheet::outstandingAdvancePaise(db, staffName.trimmed(), SalarySheet::periodEnd(month, year));
    return loanPaise(cells) > *owedPaise;
}

// A net above 0 never asks. If the sheet's earned pay is above the recovery, it asks with that
// figure: earned 5000000 paise, loan 1000000 and net 0 asks about 5000000. Earned pay above 0 but
// not above the recovery asks nothing. Only an earned pay of 0 leads to the profile read below.
UnpaidMonth unpaidMonth(const QSqlDatabase &db, const SalaryPayment &payment)
{
    UnpaidMonth unpaid;
    if (payment.netPaise > 0)
        return unpaid;
    if (payment.earnedPaise > payment.loanPaise) {
        unpaid.asks = true;
        unpaid.earnedPaise = payment.earnedPaise;
        return unpaid;
    }
    if (payment.earnedPaise > 0)
        return unpaid;   // the recovery took the whole pay
    // The payment carries the name as the sheet lists it.
    const std::optional<SalarySetupData::SalaryProfile> profile =
        SalarySetupData::loadSheetProfile(db, payment.staffName);
    if (!profile)
        return unpaid;
    // The pay before the PF is rebuilt from basic plus HRA over the same days: basic 2000000 and
    // HRA 500000 paise pass 2500000 to SalarySheet::earnedPaise. The question is asked only when
    // that beats the recovery and the profile's PF is above 0.
    const qint64 beforeDeduction = SalarySheet::earnedPaise(
        toPaise(profile->basicSalary) + toPaise(profile->hraAllowance), payment.totalDays, payment.presentDays);
    if (beforeDeduction > payment.loanPaise && toPaise(profile->pfDeduction) > 0) {
        unpaid.asks = true;
        unpaid.earnedPaise = beforeDeduction;
        unpaid.deductionTakesAll = true;
    }
    return unpaid;
}

QString unpaidMonthTitle()
{
    return QStringLiteral("Nothing Paid");
}

// The reason clause is chosen in order: the PF case first, then a recovery above 0, then a plain
// zero net. The multi-argument arg fills every %3 and %4 in one pass, so a name holding a percent
// sign is not filled in again.
QString unpaidMonthQuestion(const SalaryPayment &payment, const UnpaidMonth &unpaid)
{
    QString why;
    if (unpaid.deductionTakesAll)
        why = QStringLiteral(" (basic and HRA), and the PF deduction of the salary set-up takes all of it: the net pay "
                             "is ₹ 0.00.");
    else if (payment.loanPaise > 0)
        why = QStringLiteral(", of which ₹ %1 is recovered against the advance, yet the net pay is ₹ 0.00.")
                  .arg(formatMoney(fromPaise(payment.loanPaise)));
    else
        why = QStringLiteral(", yet the net pay is ₹ 0.00.");
    return QStringLiteral("%1 earned ₹ %2 for %3 %4%5\nProcessing locks the month as paid with nothing paid.\n\n"
                          "Close %3 %4 for %1 with nothing paid?")
        .arg(payment.staffName, formatMoney(fromPaise(unpaid.earnedPaise)), payment.month, payment.year, why);
}

// Every step runs inside one transaction, and each early return leaves without committing. The
// outcome stays at its RecordFailed default when the start, the lookup, the owed read or the
// record write fails.
ProcessResult processSalaryPayment(const QSqlDatabase &db, const SalaryPayment &payment, const QDateTime &moment)
{
    ProcessResult result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }

    // Looked up inside the transaction, so that a second press (or a second
    // window) can never pay the same month twice.
    QSqlQuery existing(db);
    if (!runBound(existing, QStringLiteral("SELECT 1 FROM monthly_salary_generation WHERE pay_month=:m AND "
                                           "pay_year=:y AND staff_name=:n"),
                  {{QStringLiteral(":m"), payment.month},
                   {QStringLiteral(":y"), payment.year},
                   {QStringLiteral(":n"), payment.staffName}})) {
        result.error = existing.lastError().text();
        return result;
    }
    const bool alreadyPaid = existing.next();
    // Releases the lookup's result before the reads and writes that follow on the same connection.
    existing.finish();
    if (alreadyPaid) {
        result.outcome = Outcome::AlreadyPaid;
        return result;
    }

    // The sheet proposed its recovery from what was owed when it was
    // fetched; another desk may have recovered the same advance since (for
    // another month). Read again here under the write lock, so that no two
    // desks recover the same advance.
    const std::optional<qint64> owed = SalarySheet::readOutstandingAdvance(
        db, payment.staffName, SalarySheet::periodEnd(payment.month, payment.year));
    if (!owed) {
        result.error = QStringLiteral("The advance still owed by %1 could not be read.").arg(payment.staffName);
        return result;
    }
    result.owedPaise = *owed;
    // The test is strictly above, so recovering exactly what is owed passes. owedPaise is already
    // set, so a refusal can show the amount.
    if (payment.loanPaise > *owed) {
        result.outcome = Outcome::LoanAboveAdvance;
        return result;
    }

    const QString today = toStoredDate(moment.date());
    // pending_advance is what is owed less this recovery: owed 500000 paise and loan 200000 store
    // 300000 paise. Amounts are written through fromPaise, not as paise.
    const WriteResult stored = execWrite(db, QStringLiteral(
        "INSERT OR REPLACE INTO monthly_salary_generation (pay_month, pay_year, staff_name, total_days, present_days, "
        "loan_deduction, net_paid, process_date, base_gross, earned_gross, pending_advance) VALUES (:m, :y, :name, "
        ":tdays, :pdays, :loan, :paid, :pdate, :gross, :earned, :left)"),
                                         {{QStringLiteral(":m"), payment.month},
                                          {QStringLiteral(":y"), payment.year},
                                          {QStringLiteral(":name"), payment.staffName},
                                          {QStringLiteral(":tdays"), payment.totalDays},
                                          {QStringLiteral(":pdays"), payment.presentDays},
                                          {QStringLiteral(":loan"), fromPaise(payment.loanPaise)},
                                          {QStringLiteral(":paid"), fromPaise(payment.netPaise)},
                                          {QStringLiteral(":pdate"), today},
                                          {QStringLiteral(":gross"), fromPaise(payment.grossPaise)},
                                          {QStringLiteral(":earned"), fromPaise(payment.earnedPaise)},
                                          {QStringLiteral(":left"),
                                           fromPaise(std::max<qint64>(0, *owed - payment.loanPaise))}});
    if (!stored.ok) {
        result.error = stored.error;
        return result;
    }

    // With no voucher needed, voucherNo stays empty. The number is built from month, year and the
    // milliseconds since midnight of moment, and the voucher is dated the same day as the record.
    if (SalaryVoucher::needsVoucher(payment.netPaise, payment.loanPaise)) {
        const VoucherBook::Outcome posted = SalaryVoucher::postSalaryVoucher(
            db, SalaryVoucher::voucherNumber(payment.month, payment.year, moment.time().msecsSinceStartOfDay()), today,
            SalaryVoucher::voucherLines(payment.staffName, payment.month, payment.year, payment.paymentAccount,
                                        payment.netPaise, payment.loanPaise));
        if (!posted.ok) {
            result.outcome = Outcome::VoucherFailed;
            result.error = posted.error;
            // refusal is filled only when the voucher book refused; error carries the text in both
            // cases.
            if (posted.refused)
                result.refusal = posted.error;
            return result;
        }
        result.voucherNo = posted.number;
    }

    if (!transaction.commit()) {
        result.outcome = Outcome::VoucherFailed;
        result.error = transaction.errorText();
        // A failed commit leaves no voucher number for the caller to show with an uncommitted
        // payment.
        result.voucherNo.clear();
        return result;
    }
    result.outcome = Outcome::Paid;
    return result;
}

// Takes the first matching row's mobile. QStringList::value(0) gives an empty string when no row
// matched.
QString staffMobile(const QSqlDatabase &db, const QString &staffName)
{
    const QStringList mobiles = readTrimmedColumn(db, QStringLiteral(
        "SELECT mobile FROM staff_master WHERE TRIM(staff_name) = TRIM(:name) AND status = 'Active'"),
                                                  {{QStringLiteral(":name"), staffName}});
    return mobiles.value(0);
}

QString institutionName(const QSqlDatabase &db)
{
    const auto profile = loadInstitutionProfile(db);
    const QString name = profile ? profile->instName.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Institution") : name;
}

// The asterisks mark WhatsApp bold. All eight values go in one arg call, so a name or institution
// containing text like %5 stays as typed.
QString salaryNotice(const QString &institution, const SalaryPayment &payment)
{
    return QStringLiteral("[%1] *SALARY DISBURSED*\n\nDear *%2*,\nYour salary for the period of *%3 %4* has been "
                          "processed.\n\n▪ *Month Total Days:* %5 Days\n▪ *Total Attended Days:* %6 Days\n"
                          "▪ *Loan/Advance Recovery:* ₹ %7\n▪ *Net Deposited Payout:* ₹ %8\n\nAccounts Department")
        .arg(institution, payment.staffName, payment.month, payment.year, QString::number(payment.totalDays),
             QString::number(payment.presentDays), formatMoney(fromPaise(payment.loanPaise)),
             formatMoney(fromPaise(payment.netPaise)));
}

} // namespace SalaryProcessing
