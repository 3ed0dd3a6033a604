// The sources the four financial statements read, gathered once: ledger heads, ordinary voucher sums, fees, salaries, advances.
#pragma once

#include "accounts/cashbankledgers.h"
#include "core/textformat.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The statements are as on a day (today on the screens): every source counts
// only what is dated on or before it, so that they state the same money as
// the day book and the ledger statements of that day, post-dated cheques and
// fees not yet due left out. Dates are compared as stored "yyyy-MM-dd" text,
// as the books compare them. Each of them reads the same
// sources and keeps its own rules for what it does with them, so the
// sources are read here, once per computation, and every statement takes
// what it needs from the result:
//  1. Ledger heads with their openings: account_heads; when that table does
//     not exist, the ledger accounts table (only the cash flow reads those).
//     Every row is kept, inactive ones included, with its active flag, so
//     that each statement filters by its own rule.
//  2. Ordinary vouchers: the debit and credit sums of the lines of every
//     voucher that has a header row and is dated on or before the day, per
//     ledger (the head a stored name stands on by the rule of HeadLines,
//     else the name as stored: lines another program wrote under another
//     spelling of a head while this one runs count on the head at once),
//     leaving out the vouchers numbered "ADV-", "PRL-" and "FEE-" (LIKE,
//     letter case ignored). Staff advances and salaries come from their own tables
//     (sources 4 and 5), so the vouchers payroll posts for them would count
//     that money twice.
//  3. Fees: the total paid amount of the fee receipts (by their date).
//  4. Salaries: the total net pay and loan deduction of monthly payroll (by
//     the day each was paid, process_date).
//  5. Staff advances: the total of the advances given (by advance_date).
//  6. Who paid them (read on request): per ledger, the money the "ADV-" and "PRL-" vouchers
//     took out of it (its credits less its debits), the lines on "Staff
//     Advances" and "Staff Salary" left out, so that what remains is the
//     paying cash or bank ledger each voucher names (read on its head as
//     in source 2).
// A table that does not exist, or a statement that fails, leaves its source
// unread (its ok flag false, its figures zero). Source 6 is read when there
// are vouchers at all; its flag is false only when its statement failed, and
// then the paying ledgers are unknown, which the balance sheet must not pass
// off as "all paid from Cash Account". Sums are kept as the database adds
// the stored amounts (MoneySum): each statement rounds a figure once, when
// it shows it.
namespace StatementSources {

// A ledger name without surrounding blanks; when it then contains " (₹"
// only the part before it remains, trimmed again ("Cash Account (₹ 1200.00)"
// -> "Cash Account"). Every statement merges and classes names in this form.
QString cleanLedgerName(const QString &name);

enum class LedgerTable { None, AccountHeads, Accounts };

// Whether the gathering reads which ledgers payroll paid from (source 6).
enum class Payroll { TotalsOnly, WithPayingLedgers };

// One row of the ledger table.
struct Head
{
    QString storedName;   // head_name (account_name), as stored
    QString name;         // cleaned
    QString group;        // account_group (account_type); empty when NULL
    MoneySum opening;
    QString side;         // balance_type (opening_type), as stored
    bool sideIsNull = false;
    QVariant active;      // account_heads.active (NULL possible); invalid on accounts
};

// The ordinary voucher lines of one ledger.
struct VoucherAccount
{
    QString storedName;    // the head's stored name, or the lines' own (source 2)
    QString name;          // cleaned
    MoneySum debit;
    MoneySum credit;
    bool cashOrBankLine = false;   // a cash or bank ledger by the shared rule (or a NULL name)
};

// The money payroll vouchers paid out of one ledger.
struct LedgerPayment
{
    QString storedName;   // the head's stored name, or the lines' own (source 2)
    MoneySum amount;    // credits less debits on the ledger
};

struct Sources
{
    QDate asOn;   // the day the figures are as on
    LedgerTable ledgerTable = LedgerTable::None;
    bool headsOk = false;
    QList<Head> heads;                    // in table order (id)

    bool vouchersOk = false;
    QList<VoucherAccount> voucherAccounts;   // ascending storedName (UTF-8 bytes, as the database orders)

    bool feesOk = false;
    MoneySum fees;

    bool salariesOk = false;
    MoneySum netPaid;
    MoneySum loanDeduction;

    bool advancesOk = false;
    MoneySum advances;

    bool paymentsOk = false;                // source 6 read (or nothing to read); false unless asked for
    QString paymentsError;                  // the driver's text when its statement failed
    QList<LedgerPayment> advancePayments;   // "ADV-" vouchers, by the lines' stored names
    QList<LedgerPayment> salaryPayments;    // "PRL-" vouchers, by the lines' stored names

    // The shared cash-or-bank rule over the heads read above.
    CashBankLedgers::Rule cashBank;

    // The group of the ledger row whose stored name is exactly `name`
    // (active or not); found false when there is none.
    QString groupOf(const QString &name, bool *found) const;

private:
    friend Sources gather(const QSqlDatabase &db, const QDate &asOn, Payroll payroll);
    QHash<QString, int> m_headByStoredName;
};

// Reads every source once as on the day; source 6 only when asked for (the
// balance sheet alone needs it).
Sources gather(const QSqlDatabase &db, const QDate &asOn, Payroll payroll = Payroll::TotalsOnly);
// The same as on today (the clock's).
Sources gather(const QSqlDatabase &db, Payroll payroll = Payroll::TotalsOnly);

} // namespace StatementSources
