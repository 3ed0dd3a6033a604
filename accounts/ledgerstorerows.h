// What the ledger store shares with its import of an earlier version's ledger accounts: the time stamp, a failed statement's error, a head written once, the voucher lines on a name, the seeded names, the heads by key.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace LedgerStore {

// The time a head's row is stamped with when it is written.
QString nowText();

// The heads' preparation stops at the first statement that fails; its error
// goes to the caller, which undoes the whole preparation.
bool failed(const QSqlQuery &query, QSqlError *error);

// A head written once: prepared from kInsertHead, insertHeadIfNew leaves a
// head of that exact name as it is.
inline constexpr char kInsertHead[] =
    "INSERT OR IGNORE INTO account_heads (head_name, account_group, opening_balance, balance_type, notes, active, "
    "created_at, updated_at) VALUES (:name, :group, :opening, :baltype, :notes, 1, :created, :updated)";
bool insertHeadIfNew(QSqlQuery &insert, const QString &name, const QString &group, double opening,
                     const QString &balanceType, const QString &notes, const QString &now);

// The number of voucher lines under the exact name; -1 (with the error,
// when asked for) when the read failed.
qint64 lineCount(const QSqlDatabase &db, const QString &name, QSqlError *error = nullptr);

// Whether the name is exactly that of one of the seeded heads.
bool isSeededName(const QString &name);

// The key of every head, each with the head's stored name: the first of a
// key in name order, the one the head master lists.
struct KnownHead
{
    int id = -1;
    QString name;
};
bool headsByKey(const QSqlDatabase &db, QHash<QString, KnownHead> *heads, QSqlError *error);

} // namespace LedgerStore
