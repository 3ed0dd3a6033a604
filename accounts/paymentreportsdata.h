// The account-wise ledger report's rules: the mode, the opening, the movements of a range and the closing.
#pragma once

#include "accounts/cashbankledgers.h"
#include "core/textformat.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace PaymentReportsData {

// The "Date" cell's hidden values of a movement row.
inline constexpr char kSourceVoucher[] = "voucher";
inline constexpr char kSourceFeeReceipt[] = "fee_receipt";
inline constexpr char kSourceSalary[] = "salary";
inline constexpr char kSourceAdvance[] = "advance";

// The combined cash and bank book is asked for by the empty name (all
// accounts) and by every cash or bank ledger (the shared rule: a head by its
// group, a name that is no head by its words); every other name gives the
// ledger of that one head.
bool isCombinedMode(const QString &accountName, const CashBankLedgers::Rule &rule);

// A head's stored opening with the sign of its side: taken away when the
// side (blanks trimmed) is "Cr" in any case, contains "-" or contains
// "Liability" in any case, added otherwise. The stored amount keeps its own
// sign, so an asset head stored at -500 lowers the balance.
double signedOpening(double amount, const QString &balanceType);

// The active heads' names, trimmed, empty ones left out, in name order.
// ok is false when the read failed (the list is then empty).
QStringList loadAccountNames(const QSqlDatabase &db, bool *ok = nullptr);

// Run when the report is built: the index of the vouchers' days. The
// salaries it reads are payroll's table, which start-up makes with the rest
// of payroll's area on every file.
QStringList ownStatements();

// The balance before the from-date ("yyyy-MM-dd"), in paise: its stored
// amounts added as they are, rounded once (MoneySum). Combined: the
// cash and bank heads' openings plus every earlier cash and bank voucher
// line (salary and advance vouchers left out), fee receipt, salary and
// advance. Single head: the head's opening plus its earlier voucher lines,
// so one period's closing is the next period's opening. A failed statement
// adds nothing.
qint64 openingPaise(const QSqlDatabase &db, const QString &accountName, const QString &fromDate);

// One movement row of the report.
struct Movement
{
    QString reportDate;   // as the statement gives it ("yyyy-MM-dd" when it reads)
    QString particulars;
    MoneySum paid;        // as stored; the cell shows it rounded to the paisa
    MoneySum received;
    QString details;
    QString sourceType;   // kSourceVoucher, kSourceFeeReceipt, kSourceSalary or kSourceAdvance
    QString sourceId;     // the voucher number, or the row id as text
};

struct Movements
{
    bool ok = false;
    QString error;        // the driver's text when the read failed
    QList<Movement> rows;
};

// The combined book's statements: the cash and bank heads' openings; the
// money in and out before ":fromDate"; the movements from ":fromDate" to
// ":toDate" (report_date, particulars, paid_amt, received_amt, details,
// source_type, source_id). Cash and bank lines are those of the shared rule,
// the lines of `spelt` judged by their heads (its bindings bound too).
QString combinedHeadsStatement();
QString combinedHistoryStatement(CashBankLedgers::HeadTable heads = CashBankLedgers::HeadTable::AccountHeads,
                                 const CashBankLedgers::SpeltNames &spelt = {});
QString combinedMovementStatement(CashBankLedgers::HeadTable heads = CashBankLedgers::HeadTable::AccountHeads,
                                  const CashBankLedgers::SpeltNames &spelt = {});

// The movements of the range, both dates included, in the report's order.
Movements loadMovements(const QSqlDatabase &db, const QString &accountName, const QString &fromDate,
                        const QString &toDate);

// The whole report: opening, rows, both totals (every row counts, also an
// amount the table leaves out because it is not above zero) and the closing,
// each in paise, its stored amounts added as they are and rounded once.
struct Report
{
    bool ok = false;
    QString error;
    qint64 opening = 0;
    QList<Movement> rows;
    qint64 paidTotal = 0;
    qint64 receivedTotal = 0;
    qint64 closing = 0;
};
Report buildReport(const QSqlDatabase &db, const QString &accountName, const QDate &from, const QDate &to);

// "Closing Balance: ₹ 250.00 Cr (-)": the magnitude and "Dr (+)" for zero
// or more, "Cr (-)" below zero.
QString closingText(qint64 closingPaise);
QString paidText(qint64 paidPaise);        // "Total Paid: ₹ 20000.00"
QString receivedText(qint64 receivedPaise); // "Total Received: ₹ 3500.00"

// A stored date in any of the forms rows have held: ISO date or date-time,
// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd-MM-yyyy",
// "dd/MM/yyyy" (blanks trimmed); invalid when none fits.
QDate parseFlexibleDate(const QString &text);

} // namespace PaymentReportsData
