// An earlier version's ledger accounts taken in as heads at start-up, and the stored notes telling the operator, once, what became of them.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace LedgerStore {

// The group given to an imported ledger account that had none.
inline constexpr char kImportedGroup[] = "Legacy / Imported";

// The balance type an imported ledger account's opening_type gives: "cr",
// anything with "credit" or "liab" (any case, blanks ignored) is the
// liability side, all else the asset side.
QString importedBalanceType(const QString &openingType);

// A ledger account that holds money (an opening, or voucher lines under its
// name) spelled like a head in other letters or blanks, which the import kept
// as a head of its own beside that head rather than drop it with its money.
struct KeptAccount
{
    QString name;         // the account's name, now a head of its own
    QString besideHead;   // the head spelled like it
};

// Ledger accounts that are no head yet (from an older file, the reset
// console or another writer) become heads; one spelled like a head is that
// head (see prepareHeads). Every row is written or the whole import fails:
// a row passed over would be gone for good once the mirror is rebuilt from
// the heads.
bool importLedgerAccounts(const QSqlDatabase &db, QList<KeptAccount> *kept, QSqlError *error);

// A ledger head the operator is told about once, in words, with what to do:
// an account the import kept beside a head spelled like it, or a cash or
// bank head (an earlier version's) bearing a name the books keep for a
// ledger of their own, so that the books count its money and theirs as one.
// Notes are kept in the school file until they have been shown, so that a
// program closed before it could show them shows them at its next start.
struct HeadNotice
{
    enum class Kind { Kept, BooksName };
    Kind kind = Kind::Kept;
    QString name;         // the head
    QString besideHead;   // Kept: the head spelled like it
    QString booksUse;     // BooksName: what the books keep the name for
};

// Notes the kept accounts and the heads bearing a name the books keep, to
// be shown once.
bool recordNotices(const QSqlDatabase &db, const QList<KeptAccount> &kept, QSqlError *error);

// Whether a cash or bank head bears a name the books keep that no note names
// yet (true too when the look failed).
bool hasUnnotedBooksNameHeads(const QSqlDatabase &db);

// The notes not shown yet, in the order they were made; empty when the read
// fails.
QList<HeadNotice> untoldNotices(const QSqlDatabase &db);
// Marks these notes as shown. False when that could not be stored (they
// are then shown again).
bool markNoticesTold(const QSqlDatabase &db, const QList<HeadNotice> &notices);

// The operator's messages naming the kept accounts, and the heads bearing a
// name the books keep, with what to do.
QString keptAccountsMessage(const QList<HeadNotice> &kept);
QString booksNameHeadsMessage(const QList<HeadNotice> &heads);

} // namespace LedgerStore
