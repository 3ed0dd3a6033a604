// The ledger heads (account_heads) and their copy in the ledger accounts table: schema, seeds, import, mirror, writes.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace LedgerStore {

// The ledger head master's own connection on the same database file.
inline constexpr char kConnection[] = "school_accounts_db";

// The group given to an imported ledger account that had none.
inline constexpr char kImportedGroup[] = "Legacy / Imported";

// The statements of the ledger heads' tables, word for word.
QString accountHeadsTableStatement();
QString accountsTableStatement();
// Three tables created for later use that nothing reads or writes.
QStringList reservedTableStatements();

// The outcome of a write: ok, or the driver's error text.
struct Outcome
{
    bool ok = false;
    QString error;
    // A save another head's name stood in the way of, in words ("Another
    // ledger head already has the head name ..."); empty otherwise.
    QString refusal;
};

// Whether the table exists (sqlite_master).
bool tableExists(const QSqlDatabase &db, const QString &table);

// Everything the ledger head master does to the file when it is built:
// creates the tables, adds missing columns, seeds "Cash Account", "HDFC Bank
// Account" and "SBI Bank Account", imports every ledger account that is no
// head yet, and rebuilds the mirror. Nothing happens when the connection is
// not open; single statements that fail are passed over.
void ensureLedgerSchema(const QSqlDatabase &db);

// The balance type an imported ledger account's opening_type gives: "cr",
// anything with "credit" or "liab" (any case, blanks ignored) is the
// liability side, all else the asset side.
QString importedBalanceType(const QString &openingType);

// Makes the ledger accounts table an exact copy of the active heads, in name
// order. The delete and the insert run in one transaction: when either
// fails, the table keeps its previous rows.
Outcome rebuildAccountsMirror(const QSqlDatabase &db);

// Whether any voucher line names the ledger (exact text).
bool headHasTransactions(const QSqlDatabase &db, const QString &headName);

// A typed amount: blanks trimmed, a point as decimal separator, no group
// separators, a sign and an exponent accepted. *ok (when given) is false and
// the result 0 when the text is no finite number.
double parseAmount(const QString &text, bool *ok = nullptr);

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

// The active heads in name order, texts trimmed, each name listed once
// whatever its letter case (the first in the database's order wins; names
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
// id (its created time and active flag stay). One transaction; the name's
// uniqueness (exact text) is the duplicate check. A head saved under a new
// name takes its voucher lines and its ledger accounts row with it; when the
// renamed head was "Cash Account", on which fees count, that seeded head is
// put back at once.
Outcome saveHead(const QSqlDatabase &db, int id, const Head &values);

// Removes one head (the caller has checked that no voucher line uses it).
// ok is false with the driver's text when the statement fails.
Outcome deleteHead(const QSqlDatabase &db, int id);

// Deletes every voucher header and every voucher line, in one transaction.
// Heads, ledger accounts and fee, salary and advance records stay.
Outcome wipeAllTransactions(const QSqlDatabase &db);

} // namespace LedgerStore
