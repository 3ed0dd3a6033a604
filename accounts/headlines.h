// Which stored voucher lines are a ledger head's: the one rule every book, balance and statement reads a head by, and the file kept to it.
#pragma once

#include "core/masterlists.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A ledger is named by text on every voucher line. Readers that each matched
// a head's lines by a rule of their own (exact text, text without outer
// blanks, any letter case) gave one head three balances when an older version
// or an import had left lines under "Petty Cash Box " or "petty cash box".
// So one rule says whose a stored name is:
//
//  1. A line stands on the head whose name it carries exactly, if there is
//     one (every head, active or not: a name that is some head's own is
//     never taken from it).
//  2. Otherwise, a name the books keep for a ledger of their own (payroll's
//     "Staff Salary" and "Staff Advances", a remarks category of voucher
//     entry, a statement's ledger: BookLedgers::booksNameOf) is that ledger,
//     no head's, however it is spelled.
//  3. Otherwise the line stands on the active head spelled like it (key()):
//     the first such head in name order, the one the head master lists.
//  4. Otherwise it stands on no head.
//
// The file keeps every line of a head under the head's exact name: every
// writer of voucher lines stores the head's own name (VoucherBook::writeVoucher
// through findHead), the start brings an older file's lines to it
// (bringLinesToHeads, within the preparation of the heads) and the head
// master's rename moves them all (moveHeadLines). Another program may still
// write lines under another spelling while this one runs, so every reader
// matches a head's lines by the rule at the moment it reads: the head's exact
// name (from the ledger index) and the other spellings standing on it now
// (Spellings), or each stored name's head (Heads::headOf). Fee receipts,
// which post no voucher, count on the one head "Cash Account" by that exact
// name (LedgerBalance::receivesFees).
namespace HeadLines {

// What two ledger names are compared by: the name as the statements read it
// (BookLedgers::statementName: no outer blanks, no " (₹ …)" balance an older
// version wrote after it), letter case folded. Names with one key are one
// ledger: no two heads may share a key.
QString key(const QString &name);

// The heads of a file, read once, and the rule over them.
class Heads
{
public:
    // The heads of account_heads, or of the ledger accounts table in a file
    // without it. ok false (with the driver's text) when the read failed.
    static Heads load(const QSqlDatabase &db, bool *ok = nullptr, QString *error = nullptr);

    // The stored name of the head a stored ledger name stands on by the
    // rule; a null text when it stands on none.
    QString headOf(const QString &ledgerName) const;

    // The active head a name typed or chosen by the operator means: the head
    // of exactly that name, else the one spelled like it (rule 3). A null
    // text when there is none.
    QString activeHeadNamed(const QString &name) const;

private:
    QSet<QString> m_all;                    // every head's stored name
    QSet<QString> m_active;                 // the active heads' stored names
    QHash<QString, QString> m_activeByKey;  // key -> the first active head of it in name order
};

// The head a ledger name stands for on the given connection (inside the
// caller's transaction, when it has one), as writers resolve the head a
// line is posted to: Heads::activeHeadNamed. found is false when no active
// head has the name or its key; ok is false (with the driver's text) when
// the read failed.
struct HeadMatch
{
    bool ok = false;
    bool found = false;
    QString name;     // the head's name as stored
    QString error;
};
HeadMatch findHead(const QSqlDatabase &db, const QString &name);

// Every distinct ledger name the voucher lines carry (NULL left out), read
// one name at a time from the ledger index. ok false when the read failed.
QList<QString> lineNames(const QSqlDatabase &db, bool *ok, QString *error);

// The statements of lineNames and of Heads::load on a file with heads, for
// the benchmark's floor.
QString lineNamesStatement();
QString headsStatement();

// Lines stored under another spelling of the head they stand on.
struct Spelling
{
    QString stored;   // the name the lines carry
    QString head;     // the head's own name
};
QList<Spelling> misspeltLines(const QSqlDatabase &db, bool *ok, QString *error);

// The lines standing on a head under another spelling of its name, read
// once as the file holds them now (the distinct line names, from the ledger
// index, against the heads: a few hundred names however long the history).
// The start brings such lines to the head's name, but another program may
// write them while this one runs; every reader of a head's lines matches
// these names beside the head's own, so that each reads them on the head at
// once, as it will after the next start.
class Spellings
{
public:
    // Empty, with ok false (and the driver's text), when the read failed.
    static Spellings load(const QSqlDatabase &db, bool *ok = nullptr, QString *error = nullptr);

    bool isEmpty() const { return m_spellings.isEmpty(); }
    const QList<Spelling> &all() const { return m_spellings; }

    // The stored names a ledger's lines carry: its own name first, then
    // every other spelling standing on it (none for a name that is no head).
    QStringList namesOf(const QString &ledgerName) const;
    // The same from the caller's spellings when given, else read now.
    static QStringList namesOf(const QSqlDatabase &db, const QString &ledgerName, const Spellings *spellings);

private:
    QList<Spelling> m_spellings;
};

// An SQL test that `column` holds one of `count` names bound as
// `placeholder` (the first), then `placeholder`1, `placeholder`2 …
// (nameBindings): a plain equality for one name, as nearly every read is.
QString oneOfNames(const QString &column, const QString &placeholder, qsizetype count);
Bindings nameBindings(const QString &placeholder, const QStringList &names);

// Whether any voucher line stands on a head under another spelling of its
// name (true too when the look failed: the preparation then reports it).
bool linesNeedBringing(const QSqlDatabase &db);

// Brings every line standing on a head under another spelling to the head's
// exact name, inside the caller's transaction; *moved (when given) is the
// number of lines moved. False with the failing statement's error.
bool bringLinesToHeads(const QSqlDatabase &db, qint64 *moved, QSqlError *error);

// Moves every line that stands on the head named `oldName` (by the rule:
// its exact name and every other spelling of it) to `newName`, inside the
// caller's transaction, before the head itself is renamed. A head bearing a
// name the books keep leaves the books' own lines of that name
// (BookLedgers::booksOwnLines). False with the driver's text.
bool moveHeadLines(const QSqlDatabase &db, const QString &oldName, const QString &newName, QString *error);

} // namespace HeadLines
