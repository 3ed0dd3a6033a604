// An earlier version's ledger accounts taken in as heads, a seeded head adopting the account spelled like it, and the stored notes for the operator.
#include "accounts/ledgerimport.h"

#include "accounts/booksnames.h"
#include "accounts/cashbankledgers.h"
#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accounts/ledgerstorerows.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/schema.h"
#include "core/textformat.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace LedgerStore {

namespace {

// One ledger account read for the import.
struct ImportRow
{
    QString name, group, balanceType, notes;
    double opening = 0.0;
    bool hasGroup = false;   // the account names a group of its own
};

// A seeded head still untouched (no opening, no voucher lines) becomes the
// ledger account spelled like it: the account's group (when it has one),
// opening, side and notes, and the account's voucher lines under its own
// spelling. Touched when the head holds money already (looked at under the
// write lock: another desk may have posted to it meanwhile).
enum class Adoption { Adopted, Touched, Failed };
// Reads the head's group and opening first, then counts its voucher lines, and only when both show
// it empty rewrites the head from the account and moves the account's lines onto the head's name;
// any read or write that fails gives Failed, leaving the caller to abandon the import.
Adoption adoptAccount(const QSqlDatabase &db, const KnownHead &head, const ImportRow &row, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, QStringLiteral("SELECT account_group, COALESCE(opening_balance,0) FROM account_heads "
                                        "WHERE id=:id"),
                  {{QStringLiteral(":id"), head.id}})) {
        failed(query, error);
        return Adoption::Failed;
    }
    // A head id with no row, or one whose opening is not zero paise, is treated as Touched, so the
    // account is kept as a head of its own rather than overwriting anything.
    if (!query.next() || toPaise(query.value(1).toDouble()) != 0)
        return Adoption::Touched;
    // An account without a group keeps the seeded head's.
    const QString group = row.hasGroup ? row.group : query.value(0).toString();
    query.finish();
    // lineCount gives a negative count when its read failed, with error already filled.
    const qint64 lines = lineCount(db, head.name, error);
    if (lines < 0)
        return Adoption::Failed;
    if (lines != 0)
        return Adoption::Touched;
    // The seeded head takes the account's opening, side and notes exactly as imported, replacing
    // its own.
    if (!runBound(query, QStringLiteral("UPDATE account_heads SET account_group=:group, opening_balance=:opening, "
                                        "balance_type=:baltype, notes=:notes, updated_at=:updated WHERE id=:id"),
                  {{QStringLiteral(":group"), group},
                   {QStringLiteral(":opening"), row.opening},
                   {QStringLiteral(":baltype"), row.balanceType},
                   {QStringLiteral(":notes"), row.notes},
                   {QStringLiteral(":updated"), nowText()},
                   {QStringLiteral(":id"), head.id}})) {
        failed(query, error);
        return Adoption::Failed;
    }
    // Lines are renamed only when the spellings differ: lines under the head's own name are
    // already its lines. A file without voucher_details has no lines to move.
    if (row.name != head.name && hasTable(db, QStringLiteral("voucher_details"))
        && !runBound(query, QStringLiteral("UPDATE voucher_details SET account_name=:head WHERE account_name=:old"),
                     {{QStringLiteral(":head"), head.name}, {QStringLiteral(":old"), row.name}})) {
        failed(query, error);
        return Adoption::Failed;
    }
    return Adoption::Adopted;
}

} // namespace

// Reads every account first, then walks them against the heads keyed by spelling. An unknown key
// becomes a new head; a known one is adopted by an untouched seeded head, left to the head when
// spelled the same, or kept beside it. kept must not be null.
bool importLedgerAccounts(const QSqlDatabase &db, QList<KeptAccount> *kept, QSqlError *error)
{
    // A file without the accounts table has nothing to import, which is success.
    if (!hasTable(db, QStringLiteral("accounts")))
        return true;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT account_name, account_type, opening_balance, opening_type, notes FROM accounts")))
        return failed(read, error);
    // All rows are gathered and the read finished before any write begins.
    QList<ImportRow> rows;
    while (read.next()) {
        ImportRow row;
        row.name = read.value(0).toString().trimmed();
        // An account with a blank name is passed over.
        if (row.name.isEmpty())
            continue;
        row.group = read.value(1).toString().trimmed();
        row.hasGroup = !row.group.isEmpty();
        if (!row.hasGroup)
            row.group = QString::fromLatin1(kImportedGroup);
        bool isNumber = false;
        row.opening = read.value(2).toDouble(&isNumber);
        // A non-numeric or infinite opening is taken as 0.
        if (!isNumber || !std::isfinite(row.opening))
            row.opening = 0.0;
        row.balanceType = importedBalanceType(read.value(3).toString());
        row.notes = read.value(4).toString().trimmed();
        rows << row;
    }
    read.finish();

    // Heads are keyed by HeadLines::key, so two spellings with the same key meet here as one head.
    QHash<QString, KnownHead> heads;
    if (!headsByKey(db, &heads, error))
        return false;
    QSet<int> adopted;
    QSqlQuery insert(db);
    // One prepared insert serves every row; the whole run shares one timestamp.
    if (!insert.prepare(QString::fromLatin1(kInsertHead)))
        return failed(insert, error);
    const QString now = nowText();
    for (const ImportRow &row : std::as_const(rows)) {
        const QString key = HeadLines::key(row.name);
        const auto known = heads.constFind(key);
        if (known == heads.constEnd()) {
            if (!insertHeadIfNew(insert, row.name, row.group, row.opening, row.balanceType, row.notes, now))
                return failed(insert, error);
            // Id -1 marks a head made in this run. It is never adopted (the check below needs an
            // id of 0 or more), but a later account with the same key is still compared against
            // it: of "Cash Book" and "cash book", the first becomes a head and the second goes on
            // to be kept beside it if it holds money.
            heads.insert(key, KnownHead{-1, row.name});
            continue;
        }
        const KnownHead head = known.value();
        const bool sameName = row.name == head.name;
        // When the names match, the account's lines are already the head's, so they are not
        // counted as the account's own.
        const qint64 accountLines = sameName ? 0 : lineCount(db, row.name, error);
        if (accountLines < 0)
            return false;
        if (toPaise(row.opening) == 0 && accountLines == 0)
            continue;   // nothing of its money is lost
        // A seeded head adopts at most one account: a second account with the same key finds its
        // id in adopted and goes on to be kept as a head of its own.
        if (head.id >= 0 && isSeededName(head.name) && !adopted.contains(head.id)) {
            const Adoption adoption = adoptAccount(db, head, row, error);
            if (adoption == Adoption::Failed)
                return false;
            if (adoption == Adoption::Adopted) {
                adopted.insert(head.id);
                continue;
            }
        }
        // Reached also when adoption found the head Touched.
        if (sameName)
            continue;   // the head's own values stand, as the mirror puts them back
        if (!insertHeadIfNew(insert, row.name, row.group, row.opening, row.balanceType, row.notes, now))
            return failed(insert, error);
        // Only an insert that actually added a row is reported to the operator.
        if (insert.numRowsAffected() > 0)
            *kept << KeptAccount{row.name, head.name};
    }
    return true;
}

// ---- Notes for the operator ------------------------------------------------------

namespace {

// The notes live in the settings table under one key, as a JSON list, each
// with whether it has been shown.
const char kNoticesKey[] = "ledger_head_notices";

// A note as stored, with whether it has been shown; new notes start unshown.
struct StoredNotice
{
    HeadNotice notice;
    bool told = false;
};

// Notes are matched by kind, name and besideHead; booksUse is not compared, so a changed wording
// of the books' use does not make a second note.
bool sameNotice(const HeadNotice &a, const HeadNotice &b)
{
    return a.kind == b.kind && a.name == b.name && a.besideHead == b.besideHead;
}

// A file without the settings table or without the key has no notes; that is success. A note whose
// kind text is not "kept" reads as BooksName, and one without a name is dropped.
bool readNotices(const QSqlDatabase &db, QList<StoredNotice> *notices, QSqlError *error)
{
    notices->clear();
    if (!hasTable(db, QStringLiteral("app_settings")))
        return true;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = :key"),
                  {{QStringLiteral(":key"), QString::fromLatin1(kNoticesKey)}}))
        return failed(query, error);
    if (!query.next())
        return true;
    // Text that does not parse as a JSON array yields no notes, not a failure.
    const QJsonArray list = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array();
    for (const QJsonValue &value : list) {
        const QJsonObject object = value.toObject();
        StoredNotice stored;
        stored.notice.kind = object.value(QStringLiteral("kind")).toString() == QLatin1String("kept")
            ? HeadNotice::Kind::Kept
            : HeadNotice::Kind::BooksName;
        stored.notice.name = object.value(QStringLiteral("name")).toString();
        stored.notice.besideHead = object.value(QStringLiteral("beside")).toString();
        stored.notice.booksUse = object.value(QStringLiteral("use")).toString();
        stored.told = object.value(QStringLiteral("told")).toBool();
        if (!stored.notice.name.isEmpty())
            *notices << stored;
    }
    return true;
}

// Writes the whole list back under the one key each time, creating the settings table first when
// absent. besideHead and booksUse are stored only when not empty; readNotices gives them back
// empty when missing.
bool writeNotices(const QSqlDatabase &db, const QList<StoredNotice> &notices, QSqlError *error)
{
    QSqlQuery query(db);
    if (!hasTable(db, QStringLiteral("app_settings")) && !query.exec(QString::fromLatin1(Schema::AppSettings)))
        return failed(query, error);
    QJsonArray list;
    for (const StoredNotice &stored : notices) {
        QJsonObject object;
        object.insert(QStringLiteral("kind"), stored.notice.kind == HeadNotice::Kind::Kept ? QStringLiteral("kept")
                                                                                          : QStringLiteral("books"));
        object.insert(QStringLiteral("name"), stored.notice.name);
        if (!stored.notice.besideHead.isEmpty())
            object.insert(QStringLiteral("beside"), stored.notice.besideHead);
        if (!stored.notice.booksUse.isEmpty())
            object.insert(QStringLiteral("use"), stored.notice.booksUse);
        object.insert(QStringLiteral("told"), stored.told);
        list << object;
    }
    if (!runBound(query, QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, setting_value) "
                                        "VALUES (:key, :value)"),
                  {{QStringLiteral(":key"), QString::fromLatin1(kNoticesKey)},
                   {QStringLiteral(":value"),
                    QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}}))
        return failed(query, error);
    return true;
}

// The cash and bank heads bearing a name the books keep that no note names
// yet. Such a head (an earlier version let one through) takes the books'
// own lines of that name as its money: a bank "Staff Salary" counted every
// salary as money in the bank in the day book, while the statements paid
// it out. Heads of another group share the name harmlessly.
bool unnotedBooksNameHeads(const QSqlDatabase &db, const QList<StoredNotice> &notices, QList<HeadNotice> *found,
                           QSqlError *error)
{
    // Without a heads table there are no heads to note.
    if (!hasTable(db, QStringLiteral("account_heads")))
        return true;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT head_name, account_group FROM account_heads "
                                   "WHERE COALESCE(active,1)=1 AND head_name IS NOT NULL ORDER BY head_name ASC")))
        return failed(query, error);
    while (query.next()) {
        const QString name = query.value(0).toString();
        // Only cash and bank heads matter: another group shares a books' name harmlessly.
        if (!CashBankLedgers::isCashOrBankHead(name, query.value(1).toString()))
            continue;
        const std::optional<BookLedgers::BooksName> books = BookLedgers::booksNameOf(name);
        if (!books)
            continue;
        // Built as stored notes of this kind are, with no besideHead, so sameNotice finds one
        // already recorded.
        const HeadNotice notice{HeadNotice::Kind::BooksName, name, QString(), books->use};
        const bool noted = std::any_of(notices.cbegin(), notices.cend(), [&notice](const StoredNotice &stored) {
            return sameNotice(stored.notice, notice);
        });
        if (!noted)
            *found << notice;
    }
    return true;
}

} // namespace

// New notes are appended after the stored ones, unshown, so untoldNotices gives them in the order
// made. Nothing is written when nothing was added.
bool recordNotices(const QSqlDatabase &db, const QList<KeptAccount> &kept, QSqlError *error)
{
    QList<StoredNotice> notices;
    if (!readNotices(db, &notices, error))
        return false;
    QList<HeadNotice> added;
    for (const KeptAccount &account : kept)
        added << HeadNotice{HeadNotice::Kind::Kept, account.name, account.besideHead, QString()};
    if (!unnotedBooksNameHeads(db, notices, &added, error))
        return false;
    if (added.isEmpty())
        return true;
    for (const HeadNotice &notice : std::as_const(added))
        notices << StoredNotice{notice, false};
    return writeNotices(db, notices, error);
}

bool hasUnnotedBooksNameHeads(const QSqlDatabase &db)
{
    QList<StoredNotice> notices;
    QList<HeadNotice> unnoted;
    // A failed read of the notes or of the heads also gives true.
    return !readNotices(db, &notices, nullptr) || !unnotedBooksNameHeads(db, notices, &unnoted, nullptr)
        || !unnoted.isEmpty();
}

QList<HeadNotice> untoldNotices(const QSqlDatabase &db)
{
    QList<StoredNotice> notices;
    QList<HeadNotice> untold;
    // A closed connection or a failed read gives an empty list, so nothing is shown.
    if (!db.isOpen() || !readNotices(db, &notices, nullptr))
        return untold;
    for (const StoredNotice &stored : std::as_const(notices)) {
        if (!stored.told)
            untold << stored.notice;
    }
    return untold;
}

// The read, the marking and the write run in one transaction, committed only after the write
// succeeds. Every stored note equal to any given one is marked.
bool markNoticesTold(const QSqlDatabase &db, const QList<HeadNotice> &told)
{
    ScopedTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QList<StoredNotice> notices;
    if (!readNotices(db, &notices, nullptr))
        return false;
    for (StoredNotice &stored : notices) {
        for (const HeadNotice &notice : told) {
            if (sameNotice(stored.notice, notice))
                stored.told = true;
        }
    }
    return writeNotices(db, notices, nullptr) && transaction.commit();
}

// Each account appears as its name beside the head spelled like it, one per line.
QString keptAccountsMessage(const QList<HeadNotice> &kept)
{
    QStringList lines;
    for (const HeadNotice &account : kept)
        lines << QStringLiteral("\"%1\" beside \"%2\"").arg(account.name, account.besideHead);
    return QStringLiteral("These ledger accounts hold money and are spelled like a ledger head in other letters, so "
                          "each was kept as a head of its own:\n\n%1\n\nGive each of them a name of its own, so that "
                          "every ledger has one name.")
        .arg(lines.join(QLatin1Char('\n')));
}

// Each head appears with what the books keep its name for, followed by the steps to rename it.
QString booksNameHeadsMessage(const QList<HeadNotice> &heads)
{
    QStringList lines;
    for (const HeadNotice &head : heads)
        lines << QStringLiteral("\"%1\": the books keep this name for %2").arg(head.name, head.booksUse);
    return QStringLiteral("These cash and bank ledger heads bear a name the books keep for a ledger of their own, so "
                          "the books count the head's money and theirs as one and the day book, the ledgers and the "
                          "statements do not agree:\n\n%1\n\nOn Account Head / Ledger Master, select each of them, "
                          "type a name of its own and click Update Ledger Head. Its vouchers go with it; the books' "
                          "own entries keep their name.")
        .arg(lines.join(QLatin1Char('\n')));
}

// For example, "Cr", " Credit " and "LIABILITY" give the liability side; "Dr", "" and "Acr" give
// the asset side, since "cr" must match the whole trimmed text.
QString importedBalanceType(const QString &openingType)
{
    const QString side = openingType.trimmed().toLower();
    if (side == QLatin1String("cr") || side.contains(QLatin1String("credit")) || side.contains(QLatin1String("liab")))
        return QString::fromLatin1(LedgerBalance::kLiabilityType);
    return QString::fromLatin1(LedgerBalance::kAssetType);
}

} // namespace LedgerStore
