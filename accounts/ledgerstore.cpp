// The ledger heads (account_heads) and their copy in the ledger accounts table: schema, seeds, import, mirror, writes.
#include "accounts/ledgerstore.h"

#include "accounts/bookledgers.h"
#include "accounts/cashbankledgers.h"
#include "accounts/ledgerbalance.h"
#include "accounts/voucherentrydata.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/schema.h"
#include "core/textformat.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace LedgerStore {

namespace {

QString nowText()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The heads' preparation stops at the first statement that fails; its error
// goes to the caller, which undoes the whole preparation.
bool failed(const QSqlQuery &query, QSqlError *error)
{
    if (error)
        *error = query.lastError();
    return false;
}

// Runs work in a transaction of its own, kept only when every statement of
// it succeeded and the commit did too; otherwise rolled back whole, with the
// failing statement's error.
Outcome inOwnTransaction(const QSqlDatabase &db, const std::function<bool(QSqlError *)> &work)
{
    Outcome outcome;
    if (!db.isOpen()) {
        outcome.error = db.lastError().text();
        return outcome;
    }
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    QSqlError error;
    if (!work(&error)) {
        outcome.error = error.text();
        return outcome;
    }
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// What the books keep a ledger name for, when they keep it: payroll's two
// ledgers, the remarks categories of voucher entry (the statements class a
// voucher's second line by them) and the statements' own ledgers. Names are
// compared without outer blanks or letter case, in the form the statements
// merge them in ("Staff Salary (₹ 10)" is "Staff Salary" to them).
struct BooksName
{
    enum class Owner { Payroll, Category, Statements };
    Owner owner = Owner::Payroll;
    QString ledger;   // the books' own spelling
    QString use;      // what they keep it for, as the operator reads it
};

std::optional<BooksName> booksNameOf(const QString &name)
{
    const auto keyOf = [](const QString &text) { return headKey(BookLedgers::statementName(text)); };
    const QString key = keyOf(name);
    if (key.isEmpty())
        return std::nullopt;
    const struct
    {
        const char *ledger;
        const char *use;
    } payroll[] = {{BookLedgers::kSalaryLedger, "the salaries payroll pays"},
                   {BookLedgers::kAdvanceLedger, "the staff advances payroll gives and recovers"}};
    for (const auto &ledger : payroll) {
        if (keyOf(QString::fromLatin1(ledger.ledger)) == key)
            return BooksName{BooksName::Owner::Payroll, QString::fromLatin1(ledger.ledger),
                             QString::fromLatin1(ledger.use)};
    }
    const QStringList categories = VoucherEntryData::remarksItems().mid(1);
    for (const QString &category : categories) {
        if (keyOf(category) == key)
            return BooksName{BooksName::Owner::Category, category,
                             QStringLiteral("a remarks category of voucher entry")};
    }
    for (const BookLedgers::KeptName &kept : BookLedgers::statementNames()) {
        if (keyOf(QString::fromUtf8(kept.name)) == key)
            return BooksName{BooksName::Owner::Statements, QString::fromUtf8(kept.name), QString::fromUtf8(kept.meaning)};
    }
    return std::nullopt;
}

// The voucher lines under a name the books keep that are the books' own,
// not a head's, as an SQL condition on a voucher_details row: a head that
// bears the name shares them (an earlier version let one through), and a
// rename carries only the head's own. Payroll writes exactly its two names:
// the salary's expense (the debit on "Staff Salary" of a "PRL-" voucher),
// the advance given (the debit on "Staff Advances" of an "ADV-" voucher)
// and its recovery (a credit on "Staff Advances" of a "PRL-" voucher that is
// not the voucher's first line: a salary paid from a head of that name
// writes its paying line first). Voucher entry writes a voucher's category
// on its second line (the head on its first). Empty for every other name:
// all its lines are the head's.
QString booksOwnLines(const QString &name)
{
    const std::optional<BooksName> books = booksNameOf(name);
    if (!books || books->ledger != name || books->owner == BooksName::Owner::Statements)
        return QString();
    const QString notFirstLine = QStringLiteral(
        "id <> (SELECT f.id FROM voucher_details f WHERE f.voucher_no = voucher_details.voucher_no "
        "ORDER BY f.line_no, f.id LIMIT 1)");
    const auto numbered = [](const char *prefix) {
        return QStringLiteral("COALESCE(voucher_no,'') LIKE '%1%'").arg(QLatin1String(prefix));
    };
    switch (books->owner) {
    case BooksName::Owner::Payroll:
        if (name == QLatin1String(BookLedgers::kSalaryLedger))
            return QStringLiteral("(%1 AND debit_amt > 0)").arg(numbered(BookLedgers::kSalaryVoucherPrefix));
        return QStringLiteral("((%1 AND debit_amt > 0) OR (%2 AND credit_amt > 0 AND %3))")
            .arg(numbered(BookLedgers::kAdvanceVoucherPrefix), numbered(BookLedgers::kSalaryVoucherPrefix), notFirstLine);
    case BooksName::Owner::Category:
        return QStringLiteral("(NOT %1 AND %2)")
            .arg(BookLedgers::payrollVoucherTest(QStringLiteral("COALESCE(voucher_no,'')")), notFirstLine);
    case BooksName::Owner::Statements:
        break;
    }
    return QString();
}

const char *const kInsertHead =
    "INSERT OR IGNORE INTO account_heads (head_name, account_group, opening_balance, balance_type, notes, active, "
    "created_at, updated_at) VALUES (:name, :group, :opening, :baltype, :notes, 1, :created, :updated)";

bool insertHeadIfNew(QSqlQuery &insert, const QString &name, const QString &group, double opening,
                     const QString &balanceType, const QString &notes, const QString &now)
{
    insert.bindValue(QStringLiteral(":name"), name);
    insert.bindValue(QStringLiteral(":group"), group);
    insert.bindValue(QStringLiteral(":opening"), opening);
    insert.bindValue(QStringLiteral(":baltype"), balanceType);
    insert.bindValue(QStringLiteral(":notes"), notes);
    insert.bindValue(QStringLiteral(":created"), now);
    insert.bindValue(QStringLiteral(":updated"), now);
    return insert.exec();   // a head of that exact name stays as it is
}

// A ledger is named by text wherever it is used: a renamed head takes with
// it every voucher line on the old name (the bank reconciliation's clearing
// dates and payroll's paying lines are such lines) and its row of the ledger
// accounts table (its opening balance). Without this the history stayed on a
// name no head carries any more and left every book. A head bearing a name
// the books keep leaves the books' own lines on it (booksOwnLines). Runs
// inside the caller's transaction, before the head itself is renamed.
bool renameLedger(const QSqlDatabase &db, const QString &oldName, const QString &newName, QString *error)
{
    QSqlQuery query(db);
    const QString booksLines = booksOwnLines(oldName);
    const QString moveLines = QStringLiteral("UPDATE voucher_details SET account_name=:new WHERE account_name=:old")
        + (booksLines.isEmpty() ? QString() : QStringLiteral(" AND NOT ") + booksLines);
    if (hasTable(db, QStringLiteral("voucher_details"))
        && !runBound(query, moveLines, {{QStringLiteral(":new"), newName}, {QStringLiteral(":old"), oldName}})) {
        *error = query.lastError().text();
        return false;
    }
    // A row already standing under the new name keeps it; the mirror rebuild
    // after the save makes the table a copy of the heads in any case.
    if (hasTable(db, QStringLiteral("accounts"))
        && !runBound(query, QStringLiteral("UPDATE accounts SET account_name=:new WHERE account_name=:old AND NOT "
                                           "EXISTS (SELECT 1 FROM accounts WHERE account_name=:taken)"),
                     {{QStringLiteral(":new"), newName}, {QStringLiteral(":old"), oldName},
                      {QStringLiteral(":taken"), newName}})) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

// Fee receipts post no voucher and count on the fixed cash ledger by its
// name: when that head is renamed, the seeded head comes back at once (as the
// next opening of the head master would bring it), so the fees always stand
// on a listed head. Runs inside the caller's transaction, after the rename.
bool reseedFeeCashLedger(const QSqlDatabase &db, QString *error)
{
    QSqlQuery insert(db);
    if (!insert.prepare(QString::fromLatin1(kInsertHead))) {
        *error = insert.lastError().text();
        return false;
    }
    if (!insertHeadIfNew(insert, QString::fromLatin1(LedgerBalance::kFeeCashLedger), QStringLiteral("Cash in Hand"),
                         0.0, QString::fromLatin1(LedgerBalance::kAssetType), QString(), nowText())) {
        *error = insert.lastError().text();
        return false;
    }
    return true;
}

// The stored name of another head (not `ownId`) that has the key of `name`,
// or a null text when there is none. Every row counts, active or not: the
// table's unique name spans them all. ok false with the driver's text when
// the read failed.
QString twinOf(const QSqlDatabase &db, const QString &name, int ownId, bool *ok, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.exec(QStringLiteral("SELECT id, head_name FROM account_heads ORDER BY head_name ASC"));
    if (!*ok) {
        *error = query.lastError().text();
        return QString();
    }
    const QString key = headKey(name);
    while (query.next()) {
        if (query.value(0).toInt() != ownId && headKey(query.value(1).toString()) == key)
            return query.value(1).toString().trimmed();
    }
    return QString();
}

// The number of voucher lines under the exact name; -1 (with the error,
// when asked for) when the read failed.
qint64 lineCount(const QSqlDatabase &db, const QString &name, QSqlError *error = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE account_name=:h"),
                  {{QStringLiteral(":h"), name}})
        || !query.next()) {
        failed(query, error);
        return -1;
    }
    return query.value(0).toLongLong();
}

struct Seed
{
    const char *name;
    const char *group;
};
const Seed kSeeds[] = {{"Cash Account", "Cash in Hand"},
                       {"HDFC Bank Account", "Bank Accounts"},
                       {"SBI Bank Account", "Bank Accounts"}};

// The rows the ledger accounts table holds as the copy of the active heads.
const char *const kMirrorRows =
    "SELECT head_name, account_group, opening_balance, CASE WHEN balance_type LIKE '%Liability%' THEN 'Cr' "
    "ELSE 'Dr' END, COALESCE(notes,'') FROM account_heads WHERE active=1";

bool isSeededName(const QString &name)
{
    for (const Seed &seed : kSeeds) {
        if (name == QLatin1String(seed.name))
            return true;
    }
    return false;
}

// The key of every head, each with the head's stored name: the first of a
// key in name order, the one the head master lists.
struct KnownHead
{
    int id = -1;
    QString name;
};
bool headsByKey(const QSqlDatabase &db, QHash<QString, KnownHead> *heads, QSqlError *error)
{
    heads->clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, head_name FROM account_heads ORDER BY head_name ASC")))
        return failed(query, error);
    while (query.next()) {
        const QString key = headKey(query.value(1).toString());
        if (!heads->contains(key))
            heads->insert(key, KnownHead{query.value(0).toInt(), query.value(1).toString()});
    }
    return true;
}

bool seedHeads(const QSqlDatabase &db, QSqlError *error)
{
    QHash<QString, KnownHead> heads;
    if (!headsByKey(db, &heads, error))
        return false;
    QSqlQuery insert(db);
    if (!insert.prepare(QString::fromLatin1(kInsertHead)))
        return failed(insert, error);
    const QString now = nowText();
    for (const Seed &seed : kSeeds) {
        const QString name = QString::fromLatin1(seed.name);
        // A bank head renamed to another spelling of its seed is that bank:
        // seeded again beside it, it would twin it. The fees' cash ledger is
        // always seeded under its exact name, on which the fees count.
        const auto known = heads.constFind(headKey(name));
        if (name != QLatin1String(LedgerBalance::kFeeCashLedger) && known != heads.constEnd() && known->name != name)
            continue;
        if (!insertHeadIfNew(insert, name, QString::fromLatin1(seed.group), 0.0,
                             QString::fromLatin1(LedgerBalance::kAssetType), QString(), now))
            return failed(insert, error);
    }
    return true;
}

// A ledger account that holds money (an opening, or voucher lines under its
// name) spelled like a head in other letters or blanks, which the import kept
// as a head of its own beside that head rather than drop it with its money.
struct KeptAccount
{
    QString name;         // the account's name, now a head of its own
    QString besideHead;   // the head spelled like it
};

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
    if (!query.next() || toPaise(query.value(1).toDouble()) != 0)
        return Adoption::Touched;
    // An account without a group keeps the seeded head's.
    const QString group = row.hasGroup ? row.group : query.value(0).toString();
    query.finish();
    const qint64 lines = lineCount(db, head.name, error);
    if (lines < 0)
        return Adoption::Failed;
    if (lines != 0)
        return Adoption::Touched;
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
    if (row.name != head.name && hasTable(db, QStringLiteral("voucher_details"))
        && !runBound(query, QStringLiteral("UPDATE voucher_details SET account_name=:head WHERE account_name=:old"),
                     {{QStringLiteral(":head"), head.name}, {QStringLiteral(":old"), row.name}})) {
        failed(query, error);
        return Adoption::Failed;
    }
    return Adoption::Adopted;
}

// Ledger accounts that are no head yet (from an older file, the reset
// console or another writer) become heads; one spelled like a head is that
// head (see prepareHeads). Every row is written or the whole import fails:
// a row passed over would be gone for good once the mirror is rebuilt from
// the heads.
bool importLedgerAccounts(const QSqlDatabase &db, QList<KeptAccount> *kept, QSqlError *error)
{
    if (!hasTable(db, QStringLiteral("accounts")))
        return true;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT account_name, account_type, opening_balance, opening_type, notes FROM accounts")))
        return failed(read, error);
    QList<ImportRow> rows;
    while (read.next()) {
        ImportRow row;
        row.name = read.value(0).toString().trimmed();
        if (row.name.isEmpty())
            continue;
        row.group = read.value(1).toString().trimmed();
        row.hasGroup = !row.group.isEmpty();
        if (!row.hasGroup)
            row.group = QString::fromLatin1(kImportedGroup);
        bool isNumber = false;
        row.opening = read.value(2).toDouble(&isNumber);
        if (!isNumber || !std::isfinite(row.opening))
            row.opening = 0.0;
        row.balanceType = importedBalanceType(read.value(3).toString());
        row.notes = read.value(4).toString().trimmed();
        rows << row;
    }
    read.finish();

    QHash<QString, KnownHead> heads;
    if (!headsByKey(db, &heads, error))
        return false;
    QSet<int> adopted;
    QSqlQuery insert(db);
    if (!insert.prepare(QString::fromLatin1(kInsertHead)))
        return failed(insert, error);
    const QString now = nowText();
    for (const ImportRow &row : std::as_const(rows)) {
        const QString key = headKey(row.name);
        const auto known = heads.constFind(key);
        if (known == heads.constEnd()) {
            if (!insertHeadIfNew(insert, row.name, row.group, row.opening, row.balanceType, row.notes, now))
                return failed(insert, error);
            heads.insert(key, KnownHead{-1, row.name});
            continue;
        }
        const KnownHead head = known.value();
        const bool sameName = row.name == head.name;
        const qint64 accountLines = sameName ? 0 : lineCount(db, row.name, error);
        if (accountLines < 0)
            return false;
        if (toPaise(row.opening) == 0 && accountLines == 0)
            continue;   // nothing of its money is lost
        if (head.id >= 0 && isSeededName(head.name) && !adopted.contains(head.id)) {
            const Adoption adoption = adoptAccount(db, head, row, error);
            if (adoption == Adoption::Failed)
                return false;
            if (adoption == Adoption::Adopted) {
                adopted.insert(head.id);
                continue;
            }
        }
        if (sameName)
            continue;   // the head's own values stand, as the mirror puts them back
        if (!insertHeadIfNew(insert, row.name, row.group, row.opening, row.balanceType, row.notes, now))
            return failed(insert, error);
        if (insert.numRowsAffected() > 0)
            *kept << KeptAccount{row.name, head.name};
    }
    return true;
}

// Why no head may be named `name` (an empty text when one may), or, with
// ok false, the driver's text: the books already name a ledger by it that is
// no head. Read inside the caller's transaction.
QString booksLedgerRefusal(const QSqlDatabase &db, const QString &name, bool *ok, QString *error)
{
    *ok = true;
    const QString kept = booksNameRefusal(name);
    if (!kept.isEmpty())
        return kept;
    const QString key = headKey(name);
    if (!hasTable(db, QStringLiteral("voucher_details")))
        return QString();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DISTINCT account_name FROM voucher_details WHERE account_name IS NOT NULL "
                                   "AND account_name NOT IN (SELECT head_name FROM account_heads "
                                   "WHERE head_name IS NOT NULL)"))) {
        *ok = false;
        *error = query.lastError().text();
        return QString();
    }
    while (query.next()) {
        const QString ledger = query.value(0).toString();
        if (headKey(ledger) == key)
            return QStringLiteral("Voucher lines are already posted to \"%1\", which is no ledger head: a head of "
                                  "that name would take their money as its own, so no head can be named \"%2\".")
                .arg(ledger.trimmed(), name);
    }
    return QString();
}

} // namespace

QString booksNameRefusal(const QString &name)
{
    const std::optional<BooksName> books = booksNameOf(name);
    if (!books)
        return QString();
    switch (books->owner) {
    case BooksName::Owner::Payroll:
        return QStringLiteral("Payroll books salaries and staff advances on \"%1\" by that name, so no head can be "
                              "named \"%2\".")
            .arg(books->ledger, name);
    case BooksName::Owner::Category:
        // The statements class a voucher's second line as income or
        // expenditure by its category; a head of that name would be money
        // held instead.
        return QStringLiteral("\"%1\" is a remarks category of voucher entry, which the statements count as "
                              "income or expenditure, so no head can be named \"%2\".")
            .arg(books->ledger, name);
    case BooksName::Owner::Statements:
        // The statements merge a head with their own ledger of that name: a
        // bank named "School Fee Collection" stood among the liabilities
        // while the year's fees left income and expenditure.
        return QStringLiteral("The statements keep \"%1\" for %2, so no head can be named \"%3\": they would "
                              "count the head's money as %2.")
            .arg(books->ledger, books->use, name);
    }
    return QString();
}

QString accountHeadsTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS account_heads (id INTEGER PRIMARY KEY AUTOINCREMENT, head_name TEXT UNIQUE NOT NULL, "
        "account_group TEXT NOT NULL, opening_balance REAL DEFAULT 0, balance_type TEXT NOT NULL, notes TEXT, "
        "active INTEGER DEFAULT 1, created_at TEXT, updated_at TEXT)");
}

QString accountsTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, "
        "account_type TEXT DEFAULT '', opening_balance REAL DEFAULT 0, opening_type TEXT DEFAULT 'Dr', "
        "notes TEXT DEFAULT '')");
}

QStringList reservedTableStatements()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_transactions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "trans_date TEXT NOT NULL, head_name TEXT NOT NULL, party_name TEXT, narration TEXT, "
                       "debit_amt REAL DEFAULT 0, credit_amt REAL DEFAULT 0, reference_no TEXT, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS account_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "voucher_no TEXT UNIQUE NOT NULL, voucher_date TEXT NOT NULL, month_no INTEGER NOT NULL, "
                       "year_no INTEGER NOT NULL, narration TEXT, created_at TEXT NOT NULL, locked INTEGER DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS account_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "voucher_no TEXT NOT NULL, entry_date TEXT NOT NULL, month_no INTEGER NOT NULL, "
                       "year_no INTEGER NOT NULL, head_name TEXT NOT NULL, party_name TEXT, txn_side TEXT NOT NULL, "
                       "mode TEXT NOT NULL, reference_no TEXT, debit_amt REAL DEFAULT 0, credit_amt REAL DEFAULT 0, "
                       "narration TEXT, locked INTEGER DEFAULT 0)"),
    };
}

void makeHeadTables(const QSqlDatabase &db)
{
    QSqlQuery create(db);
    create.exec(accountHeadsTableStatement());
    for (const QString &statement : reservedTableStatements())
        create.exec(statement);
    create.exec(accountsTableStatement());
    create.finish();

    const struct
    {
        const char *table, *column, *declaration;
    } columns[] = {
        {"account_heads", "notes", "TEXT DEFAULT ''"},
        {"account_heads", "active", "INTEGER DEFAULT 1"},
        {"account_heads", "created_at", "TEXT DEFAULT ''"},
        {"account_heads", "updated_at", "TEXT DEFAULT ''"},
        {"accounts", "account_type", "TEXT DEFAULT ''"},
        {"accounts", "notes", "TEXT DEFAULT ''"},
        // An earlier reset console made accounts without its opening
        // columns; without them neither the import nor the mirror could run.
        {"accounts", "opening_balance", "REAL DEFAULT 0"},
        {"accounts", "opening_type", "TEXT DEFAULT 'Dr'"},
    };
    for (const auto &column : columns) {
        const QString table = QString::fromLatin1(column.table);
        if (hasTable(db, table))
            ensureColumn(db, table, QString::fromLatin1(column.column), QString::fromLatin1(column.declaration));
    }
}

namespace {

// The ledger accounts table made an exact copy of the active heads, in name
// order, inside the caller's transaction.
bool rebuildMirrorRows(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM accounts"))
        || !query.exec(QStringLiteral(
                           "INSERT OR REPLACE INTO accounts (account_name, account_type, opening_balance, opening_type, "
                           "notes) ")
                       + QLatin1String(kMirrorRows) + QStringLiteral(" ORDER BY head_name ASC")))
        return failed(query, error);
    return true;
}

// ---- Notes for the operator ------------------------------------------------------

// The notes live in the settings table under one key, as a JSON list, each
// with whether it has been shown.
const char kNoticesKey[] = "ledger_head_notices";

struct StoredNotice
{
    HeadNotice notice;
    bool told = false;
};

bool sameNotice(const HeadNotice &a, const HeadNotice &b)
{
    return a.kind == b.kind && a.name == b.name && a.besideHead == b.besideHead;
}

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
    if (!hasTable(db, QStringLiteral("account_heads")))
        return true;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT head_name, account_group FROM account_heads "
                                   "WHERE COALESCE(active,1)=1 AND head_name IS NOT NULL ORDER BY head_name ASC")))
        return failed(query, error);
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (!CashBankLedgers::isCashOrBankHead(name, query.value(1).toString()))
            continue;
        const std::optional<BooksName> books = booksNameOf(name);
        if (!books)
            continue;
        const HeadNotice notice{HeadNotice::Kind::BooksName, name, QString(), books->use};
        const bool noted = std::any_of(notices.cbegin(), notices.cend(), [&notice](const StoredNotice &stored) {
            return sameNotice(stored.notice, notice);
        });
        if (!noted)
            *found << notice;
    }
    return true;
}

// Notes the kept accounts and the heads bearing a name the books keep, to
// be shown once.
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

} // namespace

bool prepareHeads(const QSqlDatabase &db, QSqlError *error)
{
    if (!db.isOpen()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    QList<KeptAccount> kept;
    return seedHeads(db, error) && importLedgerAccounts(db, &kept, error) && rebuildMirrorRows(db, error)
        && recordNotices(db, kept, error);
}

Outcome ensureLedgerSchema(const QSqlDatabase &db)
{
    // Nothing of it stays unless all of it was written.
    return inOwnTransaction(db, [&db](QSqlError *error) {
        makeHeadTables(db);
        return prepareHeads(db, error);
    });
}

QList<HeadNotice> untoldNotices(const QSqlDatabase &db)
{
    QList<StoredNotice> notices;
    QList<HeadNotice> untold;
    if (!db.isOpen() || !readNotices(db, &notices, nullptr))
        return untold;
    for (const StoredNotice &stored : std::as_const(notices)) {
        if (!stored.told)
            untold << stored.notice;
    }
    return untold;
}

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

bool headsNeedPreparing(const QSqlDatabase &db)
{
    if (!hasTable(db, QStringLiteral("account_heads")) || !hasTable(db, QStringLiteral("accounts")))
        return true;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT 1 FROM account_heads WHERE head_name = ?"));
    for (const Seed &seed : kSeeds) {
        query.addBindValue(QString::fromLatin1(seed.name));
        if (!query.exec() || !query.next())
            return true;
    }
    query.finish();
    // The copy differs from the heads in either direction: a ledger account
    // that is no head (to take in), or a head not copied as it stands.
    const QString copied =
        QStringLiteral("SELECT account_name, account_type, opening_balance, opening_type, notes FROM accounts");
    const QString heads = QString::fromLatin1(kMirrorRows);
    if (!query.exec(QStringLiteral("SELECT 1 FROM (%1 EXCEPT %2) UNION ALL SELECT 1 FROM (%2 EXCEPT %1) LIMIT 1")
                        .arg(copied, heads))
        || query.next())
        return true;
    query.finish();
    // A failed look counts as work to do: the preparation then reports it.
    QList<StoredNotice> notices;
    QList<HeadNotice> unnoted;
    return !readNotices(db, &notices, nullptr) || !unnotedBooksNameHeads(db, notices, &unnoted, nullptr)
        || !unnoted.isEmpty();
}

QString importedBalanceType(const QString &openingType)
{
    const QString side = openingType.trimmed().toLower();
    if (side == QLatin1String("cr") || side.contains(QLatin1String("credit")) || side.contains(QLatin1String("liab")))
        return QString::fromLatin1(LedgerBalance::kLiabilityType);
    return QString::fromLatin1(LedgerBalance::kAssetType);
}

Outcome rebuildAccountsMirror(const QSqlDatabase &db)
{
    // Rolled back on failure: the previous copy stays.
    return inOwnTransaction(db, [&db](QSqlError *error) { return rebuildMirrorRows(db, error); });
}

bool headHasTransactions(const QSqlDatabase &db, const QString &headName)
{
    return db.isOpen() && lineCount(db, headName) > 0;
}

QString headKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

HeadMatch findHead(const QSqlDatabase &db, const QString &name)
{
    HeadMatch match;
    const bool heads = hasTable(db, QStringLiteral("account_heads"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The heads the head master lists and voucher entry offers; a file
    // without them knows its ledgers from the ledger accounts table alone.
    if (!query.exec(heads ? QStringLiteral("SELECT head_name FROM account_heads WHERE COALESCE(active,1)=1 "
                                           "ORDER BY head_name ASC")
                          : QStringLiteral("SELECT account_name FROM accounts WHERE account_name IS NOT NULL "
                                           "ORDER BY account_name ASC"))) {
        match.error = query.lastError().text();
        return match;
    }
    match.ok = true;
    const QString key = headKey(name);
    if (key.isEmpty())
        return match;
    while (query.next()) {
        const QString stored = query.value(0).toString();
        if (stored == name) {
            match.found = true;
            match.name = stored;
            return match;
        }
        // The first of a key in name order is the one the head master lists.
        if (!match.found && headKey(stored) == key) {
            match.found = true;
            match.name = stored;
        }
    }
    return match;
}

DeleteCheck deleteCheck(const QSqlDatabase &db, int id)
{
    DeleteCheck check;
    QSqlQuery head(db);
    head.setForwardOnly(true);
    if (!runBound(head, QStringLiteral("SELECT head_name, COALESCE(opening_balance,0) FROM account_heads WHERE id=:id"),
                  {{QStringLiteral(":id"), id}})) {
        check.error = head.lastError().text();
        return check;
    }
    if (!head.next()) {
        check.error = QStringLiteral("The ledger head no longer exists.");
        return check;
    }
    const QString name = head.value(0).toString();
    const qint64 openingPaise = toPaise(head.value(1).toDouble());
    head.finish();

    // Each of these is money the books count on the head by its name:
    // without the head the readers that list heads drop it while the others
    // keep it.
    const qint64 lines = lineCount(db, name);
    if (lines < 0) {
        check.error = QStringLiteral("The ledger head's transactions could not be read.");
        return check;
    }
    // Every fee receipt, whatever its date: a post-dated or undated one is
    // money on the cash ledger from its own day as much as any other.
    bool feesRead = true;
    const qint64 feesPaise =
        LedgerBalance::receivesFees(name) ? toPaise(LedgerBalance::allFeeCollections(db, &feesRead)) : 0;
    if (!feesRead) {
        check.error = QStringLiteral("The fee receipts could not be read.");
        return check;
    }
    check.ok = true;
    if (lines > 0) {
        check.lockedBecause = QStringLiteral("This ledger head has transactions. Delete its transactions first.");
        return check;
    }
    if (feesPaise != 0) {
        check.lockedBecause = QStringLiteral("Fee receipts of ₹ %1 are booked on this ledger head, so it "
                                             "cannot be deleted.")
                                  .arg(formatMoney(fromPaise(feesPaise)));
        return check;
    }
    // The fees are always booked on this head by its name: deleted before the
    // first fee was taken, the next fee stood on a ledger no head showed, and
    // the readers that list heads dropped it until the program started again.
    if (LedgerBalance::receivesFees(name)) {
        check.lockedBecause = QStringLiteral("Every fee receipt is booked on \"%1\", so this ledger head cannot be "
                                             "deleted, even before the first fee is taken.")
                                  .arg(name);
        return check;
    }
    if (openingPaise != 0) {
        check.lockedBecause = QStringLiteral("This ledger head has an opening balance of ₹ %1. Set its opening "
                                             "balance to 0.00 first.")
                                  .arg(formatMoney(fromPaise(openingPaise)));
    }
    return check;
}

HeadList loadActiveHeads(const QSqlDatabase &db)
{
    HeadList list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, head_name, account_group, opening_balance, balance_type, "
                                   "COALESCE(notes,'') FROM account_heads WHERE COALESCE(active,1)=1 "
                                   "ORDER BY head_name ASC"))) {
        list.error = query.lastError().text();
        return list;
    }
    list.ok = true;
    while (query.next()) {
        Head head;
        head.notes = query.value(5).toString().trimmed();
        head.balanceType = query.value(4).toString().trimmed();
        head.group = query.value(2).toString().trimmed();
        head.name = query.value(1).toString().trimmed();
        head.opening = query.value(3).toDouble();
        head.id = query.value(0).toInt();
        // Every head is a ledger of its own, with its own balance, also one
        // an earlier file keeps beside a head spelled like it (listing only
        // the first hid the school's own bank with its money).
        if (head.name.isEmpty())
            continue;
        list.heads << head;
    }
    return list;
}

Outcome saveHead(const QSqlDatabase &db, int id, const Head &values)
{
    Outcome outcome;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    // An update names its head by id; its stored name tells a rename.
    QString oldName;
    if (id >= 0) {
        QSqlQuery current(db);
        current.setForwardOnly(true);
        if (!runBound(current, QStringLiteral("SELECT head_name FROM account_heads WHERE id=:id"),
                      {{QStringLiteral(":id"), id}})) {
            outcome.error = current.lastError().text();
            return outcome;
        }
        oldName = current.next() ? current.value(0).toString() : QString();
    }
    // A head kept under a name it already has (an older file's twin spelled
    // like another head, or a name the books keep) stays editable: refused,
    // the school's own bank could not take a corrected opening while the
    // import's twin stood beside it. Only a new name is checked.
    const QString feeLedger = QString::fromLatin1(LedgerBalance::kFeeCashLedger);
    if (id < 0 || (!oldName.isNull() && oldName != values.name)) {
        // Looked at inside the transaction, so that no other desk can take
        // the name between the look and the write. Every row is compared, so
        // the table's unique name can no longer refuse the write below.
        bool read = false;
        const QString twin = twinOf(db, values.name, id, &read, &outcome.error);
        if (!read)
            return outcome;
        if (!twin.isNull()) {
            outcome.refused = true;
            outcome.error = QStringLiteral("A ledger head named \"%1\" already exists.").arg(twin);
            return outcome;
        }
        // Fees are booked on the cash ledger by this exact name: under
        // another spelling the head would lose them, and the seeded head
        // coming back beside it would be its twin.
        if (headKey(values.name) == headKey(feeLedger) && values.name != feeLedger) {
            outcome.refused = true;
            outcome.error = QStringLiteral("Fee receipts are booked on \"%1\" by that exact name, so no head can "
                                           "be named \"%2\".")
                                .arg(feeLedger, values.name);
            return outcome;
        }
        const QString refusal = booksLedgerRefusal(db, values.name, &read, &outcome.error);
        if (!read)
            return outcome;
        if (!refusal.isEmpty()) {
            outcome.refused = true;
            outcome.error = refusal;
            return outcome;
        }
    }

    const QString now = nowText();
    QSqlQuery query(db);
    bool written;
    QString renamedFrom;
    if (id < 0) {
        written = runBound(query, QString::fromLatin1(
                                      "INSERT INTO account_heads (head_name, account_group, opening_balance, "
                                      "balance_type, notes, active, created_at, updated_at) VALUES (:name, :group, "
                                      ":opening, :baltype, :notes, 1, :created, :updated)"),
                           {{QStringLiteral(":name"), values.name},
                            {QStringLiteral(":group"), values.group},
                            {QStringLiteral(":opening"), values.opening},
                            {QStringLiteral(":baltype"), values.balanceType},
                            {QStringLiteral(":notes"), values.notes},
                            {QStringLiteral(":created"), now},
                            {QStringLiteral(":updated"), now}});
    } else {
        if (!oldName.isNull() && oldName != values.name) {
            if (!renameLedger(db, oldName, values.name, &outcome.error))
                return outcome;   // rolled back: the head and its lines keep the old name
            renamedFrom = oldName;
        }
        written = runBound(query, QString::fromLatin1(
                                      "UPDATE account_heads SET head_name=:name, account_group=:group, "
                                      "opening_balance=:opening, balance_type=:baltype, notes=:notes, "
                                      "updated_at=:updated WHERE id=:id"),
                           {{QStringLiteral(":name"), values.name},
                            {QStringLiteral(":group"), values.group},
                            {QStringLiteral(":opening"), values.opening},
                            {QStringLiteral(":baltype"), values.balanceType},
                            {QStringLiteral(":notes"), values.notes},
                            {QStringLiteral(":updated"), now},
                            {QStringLiteral(":id"), id}});
    }
    if (!written) {
        outcome.error = query.lastError().text();
        return outcome;   // rolled back
    }
    // An update of a head deleted meanwhile (another window) touches no row:
    // that is a failed save, never "saved successfully".
    if (id >= 0 && query.numRowsAffected() < 1) {
        outcome.error = QStringLiteral("The ledger head no longer exists.");
        return outcome;
    }
    if (renamedFrom == feeLedger && !reseedFeeCashLedger(db, &outcome.error))
        return outcome;   // rolled back: the fees keep a head, the rename is not kept
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

Outcome deleteHead(const QSqlDatabase &db, int id)
{
    Outcome outcome;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    // Checked again under the write lock: a voucher may have been posted to
    // the head since the screen asked.
    const DeleteCheck check = deleteCheck(db, id);
    if (!check.ok) {
        outcome.error = check.error;
        return outcome;
    }
    if (!check.lockedBecause.isEmpty()) {
        outcome.refused = true;
        outcome.error = check.lockedBecause;
        return outcome;
    }
    QSqlQuery query(db);
    if (!runBound(query, QStringLiteral("DELETE FROM account_heads WHERE id=:id"), {{QStringLiteral(":id"), id}})) {
        outcome.error = query.lastError().text();
        return outcome;
    }
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

Outcome wipeAllTransactions(const QSqlDatabase &db)
{
    // Rolled back on failure: both tables keep their rows.
    return inOwnTransaction(db, [&db](QSqlError *error) {
        QSqlQuery query(db);
        const QString payroll = BookLedgers::payrollVoucherTest(QStringLiteral("COALESCE(voucher_no,'')"));
        for (const QString &table : {QStringLiteral("voucher_headers"), QStringLiteral("voucher_details")}) {
            // The table names are the program's own; DELETE cannot bind a
            // name. Payroll's vouchers stay with the salary and advance
            // records.
            if (hasTable(db, table) && !query.exec(QStringLiteral("DELETE FROM %1 WHERE NOT %2").arg(table, payroll)))
                return failed(query, error);
        }
        return true;
    });
}

} // namespace LedgerStore
