// The ledger heads (account_heads) and their copy in the ledger accounts table: schema, seeds, import, mirror, writes.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace LedgerStore {

// The ledger head master's own connection on the same database file.
inline constexpr char kConnection[] = "school_accounts_db";

// The statements of the ledger heads' tables, word for word.
QString accountHeadsTableStatement();
QString accountsTableStatement();
// Three tables created for later use that nothing reads or writes.
QStringList reservedTableStatements();

// The outcome of a write: ok, or why not: the driver's error text, or,
// when a rule of the books refused the write, a message for the operator.
struct Outcome
{
    bool ok = false;
    QString error;
    bool refused = false;   // error is the rule's message, nothing was written
};

// Makes the heads' tables (account_heads, the three tables kept for later
// use, the ledger accounts table when missing) and their missing columns,
// inside the caller's transaction; no rows. Statements that fail are passed
// over: the caller looks at what its schema work left out.
void makeHeadTables(const QSqlDatabase &db);

// The heads' rows, inside the caller's transaction (it begins none of its
// own): seeds "Cash Account", "HDFC Bank Account" and "SBI Bank
// Account" (a bank seed only while no head has its name in another
// spelling: that head is the bank ledger), imports every ledger account
// that is no head yet, brings voucher lines standing on a head under another
// spelling of its name to the head's exact name (HeadLines), rebuilds the
// mirror, and notes what the operator is to be told (HeadNotice). The first
// statement that fails stops it: false, with that statement's error, and the
// caller undoes the whole of it, so that no account is ever left out of the
// heads while the mirror is rebuilt without it.
//
// A ledger account spelled like a head (HeadLines::key) is that head, and the import never drops the money it holds:
//  - a seeded head still untouched (no opening, no voucher lines) takes the
//    account's group, opening and side, and the account's voucher lines move
//    onto the head's name (an older file's "HDFC BANK ACCOUNT" with its
//    opening becomes the seeded "HDFC Bank Account");
//  - otherwise an account holding money under another spelling is kept as a
//    head of its own, and noted;
//  - an account holding nothing, or one of exactly the head's name, changes
//    nothing: the head's own values stand.
bool prepareHeads(const QSqlDatabase &db, QSqlError *error);

// What the ledger head master does to the file when it is built: the
// tables and the rows as above, in one transaction of its own. Nothing
// happens when the connection is not open.
Outcome ensureLedgerSchema(const QSqlDatabase &db);

// Whether prepareHeads has work to do on the file: the heads' tables
// missing, a seeded head missing (deleted or renamed), the ledger accounts
// table no exact copy of the active heads (an account to take in as a head,
// an opening another screen wrote), a cash or bank head bearing a name the
// books keep that no note names yet, or voucher lines standing on a head
// under another spelling of its name. Start-up asks, so that a file already
// prepared is not written at every start.
bool headsNeedPreparing(const QSqlDatabase &db);

// Makes the ledger accounts table an exact copy of the active heads, in name
// order. The delete and the insert run in one transaction: when either
// fails, the table keeps its previous rows.
Outcome rebuildAccountsMirror(const QSqlDatabase &db);

// Whether any voucher line names the ledger (exact text).
bool headHasTransactions(const QSqlDatabase &db, const QString &headName);

// ---- One ledger, one head ------------------------------------------------------

// Two head names are one ledger when their HeadLines::key is one: no two
// heads may share it, and a writer naming a ledger by any spelling of it
// means that head (HeadLines::findHead).

// The reason a head may not be deleted: it holds money every book counts on
// it (voucher lines standing on it by the rule of HeadLines, the fee
// collections of "Cash Account" from every receipt whatever its date, an
// opening other than 0), or it is "Cash Account", on which every fee is
// booked. Empty when it may go.
struct DeleteCheck
{
    bool ok = false;          // the head and its usage were read
    QString error;            // the driver's text, or that the head is gone
    QString lockedBecause;    // the operator's message when the head is in use
};
DeleteCheck deleteCheck(const QSqlDatabase &db, int id);

// One head of the list.
struct Head
{
    int id = 0;
    QString name;
    QString group;
    double opening = 0.0;
    QString balanceType;
    QString notes;
};

// The active heads in name order, texts trimmed, every one listed (names
// that are empty once trimmed are left out). ok false with the driver's text
// when the read fails.
struct HeadList
{
    bool ok = false;
    QString error;
    QList<Head> heads;
};
HeadList loadActiveHeads(const QSqlDatabase &db);

// Writes a head: a new one when id is below 0, otherwise the head with that
// id (its created time and active flag stay). One transaction. A new head
// or a new name is refused, with the reason, when it is a name another head
// has in any spelling (HeadLines::key), a spelling of "Cash Account" other
// than that exact name (fees are booked on it by that name), or any spelling
// of a ledger the books already name that is no head: the names they keep
// (BookLedgers::booksNameRefusal: payroll's "Staff Salary" and "Staff
// Advances", the remarks categories of voucher entry, the statements' own
// ledgers), and every name voucher lines carry that no head has (a head of
// such a name would take their money as its own: a cash head "Electricity"
// turned an expense into cash held). A head saved under a new name takes
// every voucher line standing on it (HeadLines::moveHeadLines) and its
// ledger accounts row with it (a head bearing a name the books keep leaves
// the books' own lines of that name). "Cash Account" itself, on which every
// fee is booked by that name, keeps it: its rename is refused, as its delete
// is. A head saved under the name it has is never refused for it, also where
// an earlier version let that name through (a twin the import kept, a name
// the books keep). A
// new name, the group and the remarks are refused, too, when they hold what
// no stored text may (FieldText).
Outcome saveHead(const QSqlDatabase &db, int id, const Head &values);

// Removes one head, in one transaction that checks again that it holds no
// money (deleteCheck): refused with the reason when it does. ok is false
// with the driver's text when a statement fails.
Outcome deleteHead(const QSqlDatabase &db, int id);

// Deletes every voucher header and line, in one transaction, except the
// vouchers payroll wrote for its salary and advance records (numbers
// beginning "PRL-" or "ADV-", letter case ignored as the statements ignore
// it when they leave these vouchers out): the records stay, the statements
// count them from their tables while the day book and the balances count
// their vouchers, so both must stay for the books to agree. Heads, ledger
// accounts and fee, salary and advance records stay.
Outcome wipeAllTransactions(const QSqlDatabase &db);

} // namespace LedgerStore
