// The ledger heads (account_heads) and their copy in the ledger accounts table: schema, seeds, import, mirror, writes.
#include "accounts/ledgerstore.h"

#include "accounts/ledgerbalance.h"
#include "accounts/voucherentrydata.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/textformat.h"
#include "payroll/payrollvouchers.h"
#include "payroll/salaryvoucher.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <utility>

namespace LedgerStore {

namespace {

QString nowText()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
// name no head carries any more and left every book. Runs inside the
// caller's transaction, before the head itself is renamed.
bool renameLedger(const QSqlDatabase &db, const QString &oldName, const QString &newName, QString *error)
{
    QSqlQuery query(db);
    if (hasTable(db, QStringLiteral("voucher_details"))
        && !runBound(query, QStringLiteral("UPDATE voucher_details SET account_name=:new WHERE account_name=:old"),
                     {{QStringLiteral(":new"), newName}, {QStringLiteral(":old"), oldName}})) {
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

// The number of voucher lines under the exact name; -1 when the read failed.
qint64 lineCount(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE account_name=:h"),
                  {{QStringLiteral(":h"), name}})
        || !query.next())
        return -1;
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
QHash<QString, KnownHead> headsByKey(const QSqlDatabase &db)
{
    QHash<QString, KnownHead> heads;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, head_name FROM account_heads ORDER BY head_name ASC")))
        return heads;
    while (query.next()) {
        const QString key = headKey(query.value(1).toString());
        if (!heads.contains(key))
            heads.insert(key, KnownHead{query.value(0).toInt(), query.value(1).toString()});
    }
    return heads;
}

void seedHeads(const QSqlDatabase &db)
{
    QSqlQuery insert(db);
    if (!insert.prepare(QString::fromLatin1(kInsertHead)))
        return;
    const QHash<QString, KnownHead> heads = headsByKey(db);
    const QString now = nowText();
    for (const Seed &seed : kSeeds) {
        const QString name = QString::fromLatin1(seed.name);
        // A bank head renamed to another spelling of its seed is that bank:
        // seeded again beside it, it would twin it. The fees' cash ledger is
        // always seeded under its exact name, on which the fees count.
        const auto known = heads.constFind(headKey(name));
        if (name != QLatin1String(LedgerBalance::kFeeCashLedger) && known != heads.constEnd() && known->name != name)
            continue;
        insertHeadIfNew(insert, name, QString::fromLatin1(seed.group), 0.0,
                        QString::fromLatin1(LedgerBalance::kAssetType), QString(), now);
    }
}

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
// spelling, in one transaction. False, with nothing changed, when the head
// is touched (looked at under the write lock: another desk may have posted
// to it meanwhile) or a statement fails.
bool adoptAccount(const QSqlDatabase &db, const KnownHead &head, const ImportRow &row)
{
    ScopedTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, QStringLiteral("SELECT account_group, COALESCE(opening_balance,0) FROM account_heads "
                                        "WHERE id=:id"),
                  {{QStringLiteral(":id"), head.id}})
        || !query.next() || toPaise(query.value(1).toDouble()) != 0)
        return false;
    // An account without a group keeps the seeded head's.
    const QString group = row.hasGroup ? row.group : query.value(0).toString();
    query.finish();
    if (lineCount(db, head.name) != 0)
        return false;
    if (!runBound(query, QStringLiteral("UPDATE account_heads SET account_group=:group, opening_balance=:opening, "
                                        "balance_type=:baltype, notes=:notes, updated_at=:updated WHERE id=:id"),
                  {{QStringLiteral(":group"), group},
                   {QStringLiteral(":opening"), row.opening},
                   {QStringLiteral(":baltype"), row.balanceType},
                   {QStringLiteral(":notes"), row.notes},
                   {QStringLiteral(":updated"), nowText()},
                   {QStringLiteral(":id"), head.id}}))
        return false;
    if (row.name != head.name && hasTable(db, QStringLiteral("voucher_details"))
        && !runBound(query, QStringLiteral("UPDATE voucher_details SET account_name=:head WHERE account_name=:old"),
                     {{QStringLiteral(":head"), head.name}, {QStringLiteral(":old"), row.name}}))
        return false;
    return transaction.commit();
}

// Ledger accounts that are no head yet (from an older file, the reset
// console or another writer) become heads; one spelled like a head is that
// head (see ensureLedgerSchema).
QList<KeptAccount> importLedgerAccounts(const QSqlDatabase &db)
{
    QList<KeptAccount> kept;
    if (!hasTable(db, QStringLiteral("accounts")))
        return kept;
    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("SELECT account_name, account_type, opening_balance, opening_type, notes FROM accounts")))
        return kept;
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

    QHash<QString, KnownHead> heads = headsByKey(db);
    QSet<int> adopted;
    QSqlQuery insert(db);
    if (!insert.prepare(QString::fromLatin1(kInsertHead)))
        return kept;
    const QString now = nowText();
    for (const ImportRow &row : std::as_const(rows)) {
        const QString key = headKey(row.name);
        const auto known = heads.constFind(key);
        if (known == heads.constEnd()) {
            if (insertHeadIfNew(insert, row.name, row.group, row.opening, row.balanceType, row.notes, now))
                heads.insert(key, KnownHead{-1, row.name});
            continue;
        }
        const KnownHead head = known.value();
        const bool sameName = row.name == head.name;
        // A read that failed counts as lines: the account is kept rather
        // than dropped on a guess.
        const qint64 accountLines = sameName ? 0 : lineCount(db, row.name);
        if (toPaise(row.opening) == 0 && accountLines == 0)
            continue;   // nothing of its money is lost
        if (head.id >= 0 && isSeededName(head.name) && !adopted.contains(head.id) && adoptAccount(db, head, row)) {
            adopted.insert(head.id);
            continue;
        }
        if (sameName)
            continue;   // the head's own values stand, as the mirror puts them back
        if (insertHeadIfNew(insert, row.name, row.group, row.opening, row.balanceType, row.notes, now)
            && insert.numRowsAffected() > 0)
            kept << KeptAccount{row.name, head.name};
    }
    return kept;
}

// Why no head may be named `name` (an empty text when one may), or, with
// ok false, the driver's text: the books already name a ledger by it that is
// no head. Read inside the caller's transaction.
QString booksLedgerRefusal(const QSqlDatabase &db, const QString &name, bool *ok, QString *error)
{
    *ok = true;
    const QString key = headKey(name);
    for (const char *ledger : {SalaryVoucher::kSalaryLedger, SalaryVoucher::kAdvanceLedger}) {
        if (headKey(QString::fromLatin1(ledger)) == key)
            return QStringLiteral("Payroll books salaries and staff advances on \"%1\" by that name, so no head can "
                                  "be named \"%2\".")
                .arg(QString::fromLatin1(ledger), name);
    }
    // The statements class a voucher's second line as income or expenditure
    // by its category; a head of that name would be money held instead.
    const QStringList categories = VoucherEntryData::remarksItems().mid(1);
    for (const QString &category : categories) {
        if (headKey(category) == key)
            return QStringLiteral("\"%1\" is a remarks category of voucher entry, which the statements count as "
                                  "income or expenditure, so no head can be named \"%2\".")
                .arg(category, name);
    }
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

QList<KeptAccount> ensureLedgerSchema(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return {};
    {
        QSqlQuery create(db);
        create.exec(accountHeadsTableStatement());
        for (const QString &statement : reservedTableStatements())
            create.exec(statement);
        create.exec(accountsTableStatement());
    }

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
        // The reset console recreates accounts without its opening columns;
        // without them neither the import nor the mirror could ever run again.
        {"accounts", "opening_balance", "REAL DEFAULT 0"},
        {"accounts", "opening_type", "TEXT DEFAULT 'Dr'"},
    };
    for (const auto &column : columns) {
        const QString table = QString::fromLatin1(column.table);
        if (hasTable(db, table))
            ensureColumn(db, table, QString::fromLatin1(column.column), QString::fromLatin1(column.declaration));
    }
    LedgerBalance::ensureBalanceIndex(db);

    seedHeads(db);
    const QList<KeptAccount> kept = importLedgerAccounts(db);
    rebuildAccountsMirror(db);
    return kept;
}

QString keptAccountsMessage(const QList<KeptAccount> &kept)
{
    QStringList lines;
    for (const KeptAccount &account : kept)
        lines << QStringLiteral("\"%1\" beside \"%2\"").arg(account.name, account.besideHead);
    return QStringLiteral("These ledger accounts hold money and are spelled like a ledger head in other letters, so "
                          "each was kept as a head of its own:\n\n%1\n\nGive each of them a name of its own, so that "
                          "every ledger has one name.")
        .arg(lines.join(QLatin1Char('\n')));
}

namespace {

QList<KeptAccount> &heldKeptAccounts()
{
    static QList<KeptAccount> held;
    return held;
}

} // namespace

void holdKeptAccounts(const QList<KeptAccount> &kept)
{
    heldKeptAccounts() << kept;
}

QList<KeptAccount> takeHeldKeptAccounts()
{
    return std::exchange(heldKeptAccounts(), {});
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
    return !query.exec(QStringLiteral("SELECT 1 FROM (%1 EXCEPT %2) UNION ALL SELECT 1 FROM (%2 EXCEPT %1) LIMIT 1")
                           .arg(copied, heads))
        || query.next();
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
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM accounts"))
        || !query.exec(QStringLiteral(
                           "INSERT OR REPLACE INTO accounts (account_name, account_type, opening_balance, opening_type, "
                           "notes) ")
                       + QLatin1String(kMirrorRows) + QStringLiteral(" ORDER BY head_name ASC"))) {
        outcome.error = query.lastError().text();
        return outcome;   // rolled back: the previous copy stays
    }
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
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
    QSet<QString> listed;
    while (query.next()) {
        Head head;
        head.notes = query.value(5).toString().trimmed();
        head.balanceType = query.value(4).toString().trimmed();
        head.group = query.value(2).toString().trimmed();
        head.name = query.value(1).toString().trimmed();
        head.opening = query.value(3).toDouble();
        head.id = query.value(0).toInt();
        const QString key = headKey(head.name);
        if (key.isEmpty() || listed.contains(key))
            continue;
        listed.insert(key);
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
    // Looked at inside the transaction, so that no other desk can take the
    // name between the look and the write. Every row is compared, so the
    // table's unique name can no longer refuse the write below.
    bool read = false;
    const QString twin = twinOf(db, values.name, id, &read, &outcome.error);
    if (!read)
        return outcome;
    if (!twin.isNull()) {
        outcome.refused = true;
        outcome.error = QStringLiteral("A ledger head named \"%1\" already exists.").arg(twin);
        return outcome;
    }
    // Fees are booked on the cash ledger by this exact name: under another
    // spelling the head would lose them, and the seeded head coming back
    // beside it would be its twin.
    const QString feeLedger = QString::fromLatin1(LedgerBalance::kFeeCashLedger);
    if (headKey(values.name) == headKey(feeLedger) && values.name != feeLedger) {
        outcome.refused = true;
        outcome.error = QStringLiteral("Fee receipts are booked on \"%1\" by that exact name, so no head can be "
                                       "named \"%2\".")
                            .arg(feeLedger, values.name);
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
    // A head kept under a name it already has (an older file's) stays
    // editable; only a new name is checked against the books.
    if (id < 0 || (!oldName.isNull() && oldName != values.name)) {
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
    QSqlQuery query(db);
    for (const QString &table : {QStringLiteral("voucher_headers"), QStringLiteral("voucher_details")}) {
        // The table names are the program's own; DELETE cannot bind a name.
        // Payroll's vouchers stay with the salary and advance records.
        if (hasTable(db, table)
            && !query.exec(QStringLiteral("DELETE FROM %1 WHERE NOT %2")
                               .arg(table, PayrollVouchers::numberTest(QStringLiteral("COALESCE(voucher_no,'')"))))) {
            outcome.error = query.lastError().text();
            return outcome;   // rolled back: both tables keep their rows
        }
    }
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace LedgerStore
