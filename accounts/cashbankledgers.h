// Which ledgers hold cash or bank money: one rule for every book, statement and balance.
#pragma once

#include "core/masterlists.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A ledger is a cash or bank ledger when it is a ledger head whose group is
// a cash or bank group ("Cash in Hand", "Bank Accounts", or any group whose
// text holds "Cash" or "Bank"). The ledger's name decides only when the name
// is no head (voucher lines of older files), or when the head's group says
// nothing: blank, or the group given to imported ledger accounts that had
// none ("Legacy / Imported"). So "Staff Welfare Fund" in "Bank Accounts" is
// a bank ledger, and "Bank Charges" in "Expenses" is not, whatever the names.
//
// "Holds Cash or Bank" folds the case of ASCII letters only, as the
// database's LIKE does, so that the rule in code and the rule in SQL agree.
//
// The heads are those of account_heads (every row, whatever its active
// flag); in a file that has no account_heads table, the ledger accounts
// table (accounts, its account_type as the group) stands in.
namespace CashBankLedgers {

enum class HeadTable { AccountHeads, Accounts };

// account_heads when that table exists, else accounts.
HeadTable headTable(const QSqlDatabase &db);

// The text holds "Cash" or "Bank", ASCII letter case ignored.
bool hasCashOrBankWord(const QString &text);

// Whether a head's group decides (not blank, not "Legacy / Imported").
bool groupDecides(const QString &group);

// The rule for a head of this name and group.
bool isCashOrBankHead(const QString &name, const QString &group);

// Cash in hand, as against money at a bank: a cash or bank head whose
// deciding text (the group when it decides, otherwise the name) holds no
// "Bank" ("Cash in Hand", "Petty Cash"; not "Bank Accounts" nor "Cash at
// Bank"). A bank account may be overdrawn; cash in hand cannot be paid out
// below nothing.
bool isCashInHandHead(const QString &name, const QString &group);

// The rule over a set of heads read once.
class Rule
{
public:
    // Reads the heads' names and groups; when the read fails, no head is
    // known and every name is judged by the name rule.
    static Rule load(const QSqlDatabase &db);

    // Adds a head (the first of a name wins, as a name is unique).
    void addHead(const QString &name, const QString &group);

    // The rule for a ledger name as stored on a voucher line (exact text).
    bool isCashOrBank(const QString &ledgerName) const;

    // isCashInHandHead for a ledger name as stored on a voucher line.
    bool isCashInHand(const QString &ledgerName) const;

private:
    QHash<QString, QString> m_groups;
};

// The same rule as an SQL condition on a column holding a ledger name, true
// for a cash or bank ledger and false (or NULL) otherwise; a NULL name is no
// cash or bank ledger. The heads are looked up once per statement (two
// uncorrelated subqueries), not once per line.
QString sqlCondition(const QString &column, HeadTable table = HeadTable::AccountHeads);
QString sqlCondition(const QSqlDatabase &db, const QString &column);

// The voucher lines a file holds under another spelling of a head
// (HeadLines::Spellings), which the books read as that head's: cash or bank
// by the head's group, where the name alone may say otherwise ("cash van
// hire", another program's spelling of the expense head "Cash Van Hire",
// holds the word "cash"). Read once per book; empty, and the conditions as
// without it, while every line carries its head's own name.
struct SpeltNames
{
    QStringList cashOrBank;   // stored names standing on a cash or bank head
    QStringList other;        // stored names standing on any other head

    static SpeltNames load(const QSqlDatabase &db);
    // The values of the placeholders the conditions below write with it.
    Bindings bindings() const;
};

// sqlCondition on a column of voucher lines' ledger names, with the names
// of `spelt` judged by their heads.
QString sqlCondition(const QString &column, HeadTable table, const SpeltNames &spelt);

// The ledger a voucher is named by wherever a book lists it by its cash or
// bank money (the day book, the account-wise report), as an SQL expression
// on the column or expression holding its number: the voucher's first line
// on neither cash nor bank in the order its lines were written (line_no,
// then id), so that a salary that also recovered an advance is "Staff
// Salary" in every book; "General Transaction" when every line is cash or
// bank.
QString counterpartLedgerSql(const QString &voucherNumber, HeadTable table, const SpeltNames &spelt = {});

} // namespace CashBankLedgers
