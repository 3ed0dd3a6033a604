// The ledger statement's figures: one ledger's opening on a first date, its movements to a last date, the running balance and the closing.
#pragma once

#include "accounts/headlines.h"

#include "core/textformat.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A statement of ledger N from F to T. Its sources, each counted once, and
// the same for the opening (everything dated before F) as for the rows
// (everything dated F to T), so that one period's closing is the next
// period's opening:
//  1. The stored opening of N's row in accounts: minus the amount when the
//     side is exactly "Cr" or exactly "-", plus otherwise; 0 without a row.
//  2. Voucher lines on N (by the rule of HeadLines: its exact name, and any
//     other spelling of it no start has yet brought to it) of vouchers that
//     have a header row, whatever their number: voucher entry's "VCH-",
//     salary "PRL-" and staff-advance "ADV-" vouchers alike.
//     Amount = debit - credit.
//     Staff advances and the advance recoveries deducted from salaries are
//     carried by the "ADV-" and "PRL-" lines on "Staff Advances"; the
//     advance and salary tables are not read, so each counts once.
//  3. Fee receipts (fee receipts post no voucher), on two fixed names only:
//     on "Cash Account" each paid amount is a debit (money received), on
//     "Tuition Fee Revenue" a credit (income earned). Every receipt counts,
//     whatever its payment mode.
// Dates are compared as "yyyy-MM-dd" text. Every figure (the opening, a
// running balance, the closing) adds the stored amounts as they are and is
// rounded to the paisa once (MoneySum), as every book rounds its totals.
namespace LedgerStatementData {

enum class FeeSide { None, Debit, Credit };
// Debit for "Cash Account", Credit for "Tuition Fee Revenue" (exact text),
// None for every other name.
FeeSide feeSide(const QString &ledgerName);

// The table's columns.
enum Column { ColDate, ColReference, ColNarration, ColAmount, ColBalance, ColumnCount };
QStringList columnHeaders();

// Every account name in list order (by id), trimmed; ok false when the read failed.
QStringList loadLedgerNames(const QSqlDatabase &db, bool *ok = nullptr);

// Source 1: the account's row.
struct Account
{
    bool found = false;
    QString type;              // account_type; empty without a row
    MoneySum opening;          // signed stored opening
};
Account readAccount(const QSqlDatabase &db, const QString &ledgerName);

// True when a stored side puts the opening on the credit side: exactly "Cr"
// or exactly "-" (letter case and blanks count).
bool isCreditOpening(const QString &side);

// The balance on the first date, by source.
struct Opening
{
    Account account;
    MoneySum vouchers;         // source 2 before the first date: debits - credits
    MoneySum fees;             // source 3 before the first date, signed by the fee side
    MoneySum balance() const { return account.opening + vouchers + fees; }
    qint64 balancePaise() const { return balance().paise(); }
};
// A read over the rows that failed leaves its source at nothing and gives
// the driver's text in *error. The ledger's lines are those under its name
// and under each other spelling of it (HeadLines::Spellings, read by the
// call unless given).
Opening openingBalance(const QSqlDatabase &db, const QString &ledgerName, const QDate &from,
                       QString *error = nullptr, const HeadLines::Spellings *spellings = nullptr);

// One movement.
struct Row
{
    QString date;        // as stored, "yyyy-MM-dd"
    QString reference;   // voucher number, or "FEE-" + receipt id
    QString narration;   // line narration, or "Admission No: " + admission number
    MoneySum amount;     // + debit, - credit, as stored
};

// Source 2 and 3 rows dated from..to (both included): voucher lines whose
// amount is exactly 0 are left out, fee rows never. In the order of the date
// text, then the reference text (respecting case; "FEE-10" before "FEE-9");
// rows equal in both keep the order read, voucher lines before receipts.
//
// Ten years of the cash ledger are hundreds of thousands of rows. They are
// kept compactly: each voucher line whole, each receipt by its number, its
// day and its amount; a receipt's narration is read by its number when it is
// shown or written (narrations, and the export's writeCsv).
class Rows
{
public:
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }

    const QString &date(qsizetype row) const;
    QString reference(qsizetype row) const;
    bool isReceipt(qsizetype row) const { return m_order.at(row) < 0; }
    // A receipt's number (0 for a voucher line).
    qint64 receiptId(qsizetype row) const;
    // A voucher line's narration (empty for a receipt).
    QString lineNarration(qsizetype row) const;
    // Where the day of a receipt's row ends among the receipts in order, by
    // date and reference (one past its last receipt; 0 for a voucher line).
    qint32 receiptDayEnd(qsizetype row) const;
    MoneySum amount(qsizetype row) const;
    // The row's amount rounded to the paisa, as its cell shows it.
    qint64 amountPaise(qsizetype row) const { return amount(row).paise(); }

    // The row whole, the narration as given for a receipt.
    Row row(qsizetype row, const QString &receiptNarration = QString()) const;

private:
    friend struct RowsReader;

    // The date and reference of an entry of m_order.
    const QString &dateAt(qint32 at) const;
    QString referenceAt(qint32 at) const;

    struct Receipt
    {
        qint64 id = 0;
        double amount = 0.0;   // the paid amount as stored, signed by the fee side
        qint32 day = 0;   // in m_days
    };
    QList<Row> m_lines;        // in their order
    QStringList m_days;        // the receipts' dates, in order
    QList<Receipt> m_receipts; // in order: by date, then reference
    QList<qint32> m_dayEnds;   // per day: one past its last receipt
    // The rows in order: a line's index, or -1 - a receipt's index.
    QList<qint32> m_order;
};

// No rows, with the driver's text in *error, when a read failed, part way
// or whole: never a list short of some rows.
Rows periodRows(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, const QDate &to,
                QString *error = nullptr, const HeadLines::Spellings *spellings = nullptr);

// The reads of periodRows, each in the order shown (":name", ":fDate",
// ":tDate"): the ledger's voucher lines by date and number (under `names`
// stored names, the others bound as ":name1", …: HeadLines::oneOfNames);
// the receipts' days with their counts, and the receipts (number and
// amount) by date and number.
QString voucherLinesStatement(qsizetype names = 1);
QString feeDaysStatement();
QString feeRowsStatement();

// A whole statement.
struct Statement
{
    QString ledgerName;
    QDate from;
    QDate to;
    Opening opening;
    Rows rows;
    QList<qint64> runningPaise;   // the balance after each row: the opening and every row up to it, rounded once
    qint64 closingPaise = 0;      // opening + every row (the opening when there are none), rounded once
    // Why the statement could not be read whole (the driver's text of the
    // read that failed, part way or whole); empty when it was. A statement
    // with a read error holds no rows and is not shown.
    QString readError;
};
Statement build(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, const QDate &to);

// What the screen says of a statement that could not be read whole.
QString readErrorText(const QString &ledgerName, const QString &error);

// The narrations of the statement's rows at these positions: a voucher
// line's own, a receipt's "Admission No: " and its admission number, read by
// the receipts' numbers. ok is false (with the driver's text) when the read
// failed.
struct Narrations
{
    bool ok = false;
    QString error;
    QStringList texts;
};
Narrations narrations(const QSqlDatabase &db, const Statement &statement, const QList<qint64> &positions);

// The ledger's balance at the end of a day: a statement's closing.
double closingBalance(const QSqlDatabase &db, const QString &ledgerName, const QDate &day);

// ---- Texts --------------------------------------------------------------------

// The side word after a balance, by the account's type and name (text
// "contains" respecting case; the first rule that matches decides):
// type or name with "Bank" or "Cash": " (Overdrawn)" below 0, else " (Available)";
// type with "Income" or "Revenue": " (Refunded)" above 0, else " (Collected)";
// type with "Expense" or "Bills Paid": " (Advance)" below 0, else " (Spent)";
// otherwise " (Cr)" below 0, else " (Dr)".
QString balanceSuffix(double balance, const QString &accountName, const QString &accountType);

// "1500.00 (Dr)": the magnitude with two decimals and the side word.
QString balanceText(qint64 paise, const QString &accountName, const QString &accountType);

// The side words of one account's balances below, at and above 0, worked out
// once for a statement's thousands of balances.
struct SideWords
{
    QString below;
    QString zero;
    QString above;
};
SideWords sideWords(const QString &accountName, const QString &accountType);
QString balanceText(qint64 paise, const SideWords &words);
void appendBalanceText(QString *text, qint64 paise, const SideWords &words);

// The five texts of a statement's row as the table shows it: the date
// (displayDate), the reference, the narration (as read by narrations()), the
// amount (amountText) and the running balance (balanceText).
QStringList rowTexts(const Statement &statement, qsizetype row, const QString &narration, const SideWords &words);

// "+ 500.00", "- 30.00", "0.00".
QString amountText(qint64 paise);
void appendAmountText(QString *text, qint64 paise);

// "2026-04-03" -> "03-04-2026"; a text that does not read so stays as stored.
QString displayDate(const QString &stored);

// A receipt's reference is "FEE-" and its number; its narration
// "Admission No: " and its admission number.
inline constexpr char kReceiptPrefix[] = "FEE-";
inline constexpr char kAdmissionPrefix[] = "Admission No: ";

inline constexpr char kOpeningPrefix[] = "Opening Bal: ₹ ";
inline constexpr char kClosingPrefix[] = "Closing Bal: ₹ ";
// A readout's balance text without its prefix; the text itself when it lacks it.
QString readoutFigure(const QString &readout, const char *prefix);

} // namespace LedgerStatementData
