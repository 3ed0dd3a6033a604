// The day book's figures: the cash and bank balance brought forward, the day's movements, the running balance and the closing.
#pragma once

#include "accounts/cashbankledgers.h"
#include "core/csv.h"
#include "core/textformat.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The day book follows the money held in the cash and bank ledgers. Its
// sources, each counted exactly once:
//  1. Openings: the signed opening (accounts.opening_balance, minus on the
//     side "Cr" in any letter case, blanks ignored) of every ledger account
//     that is a cash or bank ledger (below). Openings of other ledgers
//     (capital, advances, expenses) are no money in hand and do not count.
//  2. Voucher lines: every line of a voucher that has a header row, whose
//     ledger is a cash or bank ledger; a debit is money in, a credit money
//     out. Every voucher counts whatever its number: voucher entry's "VCH-",
//     payroll's salary vouchers "PRL-" (the net pay leaving the paying
//     ledger) and staff-advance vouchers "ADV-" (the advance leaving it).
//     The salary and advance tables are not read: those vouchers already
//     carry that money, so it is counted once.
//  3. Fee receipts: the paid amount of every fee receipt, money in on its
//     date, whatever its payment mode (fee receipts post no voucher).
// Dates are compared as "yyyy-MM-dd" text. Every figure (the balance
// brought forward, a running balance, a total, the closing) adds the stored
// amounts as they are and is rounded to the paisa once (MoneySum).
//
// Cash or bank ledgers are those of the one rule every book and statement
// shares (CashBankLedgers): a head by its group, a name that is no head by
// its words.
namespace DayBookData {

// The table's columns.
enum Column { ColDate, ColReference, ColSource, ColHead, ColNarration, ColOutgoing, ColIncoming, ColBalance, ColumnCount };
QStringList columnHeaders();

// The balance at the end of the day before a business date, by source.
struct BroughtForward
{
    bool openingsOk = false;     // the openings statement ran
    bool historyOk = false;      // the voucher and fee sums ran
    MoneySum openings;           // source 1
    MoneySum voucherIn;          // source 2, debits dated before the day
    MoneySum voucherOut;         // source 2, credits dated before the day
    MoneySum fees;               // source 3, receipts dated before the day
    MoneySum balance() const { return openings + voucherIn - voucherOut + fees; }
    qint64 balancePaise() const { return balance().paise(); }
};
BroughtForward broughtForward(const QSqlDatabase &db, const QDate &day);

// One movement of the day: a cash or bank voucher line, or a fee receipt.
struct Movement
{
    QString date;        // as stored
    QString reference;   // voucher number, or "FEE-" + receipt id
    QString source;      // voucher type ("Voucher" when it has none), or "Fee Receipt"
    QString head;        // the voucher's first line on neither cash nor bank, in written order
                         // ("General Transaction" when there is none), or "Student Fee Collection"
    QString narration;   // line narration ("-" when NULL), or payment mode + " - Adm: " + admission number
    MoneySum out;        // the line's credit; 0 for a receipt
    MoneySum in;         // the line's debit, or the paid amount
};

// The statement of the sums before the day (":dayBefore", the day before as
// "yyyy-MM-dd"): cash and bank debits, credits and fee receipts. The lines
// of `spelt` are judged by their heads (its bindings bound too).
QString historyStatement(CashBankLedgers::HeadTable heads, const CashBankLedgers::SpeltNames &spelt = {});

// The statement of the day's movements (the day bound as ":day"), the lines
// of `spelt` judged as above.
QString dayMovementsStatement(CashBankLedgers::HeadTable heads, const CashBankLedgers::SpeltNames &spelt = {});

// The day's movements sorted by date, then by reference as text ("FEE-10"
// before "FEE-9"). ok is false when the statement failed (no movements).
struct Movements
{
    bool ok = false;
    QList<Movement> rows;
};
Movements dayMovements(const QSqlDatabase &db, const QDate &day);

// A whole day: brought forward, the movements with the balance after each,
// the totals and the closing. Every movement counts in the running balance
// and the totals as read, a zero or negative amount included.
struct DayBook
{
    QDate day;
    BroughtForward broughtForward;
    Movements movements;
    QList<qint64> runningPaise;  // one per movement: brought forward and every movement up to it
    qint64 outgoingPaise = 0;
    qint64 incomingPaise = 0;
    qint64 closingPaise = 0;     // brought forward + incoming - outgoing, rounded once
};
DayBook load(const QSqlDatabase &db, const QDate &day);

// The cash and bank balance at the end of a day: the day book's closing,
// which is also the next day's brought-forward balance.
double closingBalance(const QSqlDatabase &db, const QDate &day);

// ---- Texts --------------------------------------------------------------------

// "Total Debit / Outgoing (-): ₹ 120.00" and "Total Credit / Incoming (+): ₹ 80.00".
inline constexpr char kOutgoingPrefix[] = "Total Debit / Outgoing (-): ₹ ";
inline constexpr char kIncomingPrefix[] = "Total Credit / Incoming (+): ₹ ";
QString outgoingLabel(qint64 paise);
QString incomingLabel(qint64 paise);
// A label's figure without its prefix ("120.00"); the text itself when the
// prefix is missing.
QString labelFigure(const QString &label, const char *prefix);

// "DayBook_Report_2026-04-14.csv".
QString exportFileName(const QDate &day);

// The CSV file's records: the header, one record per table row (cells as
// shown), an empty line and the totals record (four empty fields,
// "TOTALS:", outgoing figure, incoming figure, an empty field). The
// outgoing, incoming and balance cells are figures; the rest is text.
QList<SpreadsheetRow> csvRecords(const QList<QStringList> &tableRows, const QString &outgoingFigure,
                              const QString &incomingFigure);

} // namespace DayBookData
