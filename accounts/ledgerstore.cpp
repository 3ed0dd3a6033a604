// The ledger heads (account_heads) and their copy in the ledger accounts table: schema, seeds, mirror, the head master's writes, the voucher wipe.
#include "accounts/ledgerstore.h"

#include "accounts/bookledgers.h"
#include "accounts/booksnames.h"
#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerimport.h"
#include "accounts/ledgerstorerows.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/masterlists.h"
#include "core/textformat.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace LedgerStore {

namespace {

struct Seed
{
    const char *name;
    const char *group;
};
const Seed kSeeds[] = {{"Cash Account", "Cash in Hand"},
                       {"HDFC Bank Account", "Bank Accounts"},
                       {"SBI Bank Account", "Bank Accounts"}};

} // namespace

// ---- Shared with the import (ledgerstorerows.h) ------------------------------------

QString nowText()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool failed(const QSqlQuery &query, QSqlError *error)
{
    if (error)
        *error = query.lastError();
    return false;
}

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

qint64 lineCount(const QSqlDatabase &db, const QString &name, QSqlError *error)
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

bool isSeededName(const QString &name)
{
    for (const Seed &seed : kSeeds) {
        if (name == QLatin1String(seed.name))
            return true;
    }
    return false;
}

bool headsByKey(const QSqlDatabase &db, QHash<QString, KnownHead> *heads, QSqlError *error)
{
    heads->clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, head_name FROM account_heads ORDER BY head_name ASC")))
        return failed(query, error);
    while (query.next()) {
        const QString key = HeadLines::key(query.value(1).toString());
        if (!heads->contains(key))
            heads->insert(key, KnownHead{query.value(0).toInt(), query.value(1).toString()});
    }
    return true;
}

// ---- The store's own ---------------------------------------------------------------

namespace {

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

// A ledger is named by text wherever it is used: a renamed head takes with
// it every voucher line that stands on it (HeadLines: its own name and any
// other spelling of it; the bank reconciliation's clearing dates and
// payroll's paying lines are such lines) and its row of the ledger accounts
// table (its opening balance). Without this the history stayed on a name no
// head carries any more and left every book. Runs inside the caller's
// transaction, before the head itself is renamed.
bool renameLedger(const QSqlDatabase &db, const QString &oldName, const QString &newName, QString *error)
{
    if (!HeadLines::moveHeadLines(db, oldName, newName, error))
        return false;
    QSqlQuery query(db);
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
    const QString key = HeadLines::key(name);
    while (query.next()) {
        if (query.value(0).toInt() != ownId && HeadLines::key(query.value(1).toString()) == key)
            return query.value(1).toString().trimmed();
    }
    return QString();
}

// The rows the ledger accounts table holds as the copy of the active heads.
const char *const kMirrorRows =
    "SELECT head_name, account_group, opening_balance, CASE WHEN balance_type LIKE '%Liability%' THEN 'Cr' "
    "ELSE 'Dr' END, COALESCE(notes,'') FROM account_heads WHERE active=1";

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
        const auto known = heads.constFind(HeadLines::key(name));
        if (name != QLatin1String(BookLedgers::kFeeCashLedger) && known != heads.constEnd() && known->name != name)
            continue;
        if (!insertHeadIfNew(insert, name, QString::fromLatin1(seed.group), 0.0,
                             QString::fromLatin1(LedgerBalance::kAssetType), QString(), now))
            return failed(insert, error);
    }
    return true;
}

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

bool prepareHeads(const QSqlDatabase &db, QSqlError *error)
{
    if (!db.isOpen()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    QList<KeptAccount> kept;
    // The lines are brought to their heads once the accounts taken in are
    // heads: an account kept beside a head spelled like it keeps its own.
    return seedHeads(db, error) && importLedgerAccounts(db, &kept, error)
        && HeadLines::bringLinesToHeads(db, nullptr, error) && rebuildMirrorRows(db, error)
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
    return hasUnnotedBooksNameHeads(db) || HeadLines::linesNeedBringing(db);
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
    // keep it. Its lines are those standing on it by the rule of HeadLines:
    // under its name and any other spelling another program wrote meanwhile.
    bool spellingsRead = false;
    const HeadLines::Spellings spellings = HeadLines::Spellings::load(db, &spellingsRead);
    qint64 lines = spellingsRead ? 0 : -1;
    for (const QString &stored : spellings.namesOf(name)) {
        const qint64 some = lines < 0 ? -1 : lineCount(db, stored);
        lines = some < 0 ? -1 : lines + some;
    }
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
    const QString feeLedger = QString::fromLatin1(BookLedgers::kFeeCashLedger);
    // Every fee receipt is booked on the cash ledger by its name: renamed,
    // the head took the drawer's cash away while the fees taken after it
    // stood on a "Cash Account" made anew, and the school's cash was two
    // heads that could not be brought together again.
    if (LedgerBalance::receivesFees(oldName) && values.name != oldName) {
        outcome.refused = true;
        outcome.error = QStringLiteral("Every fee receipt is booked on \"%1\" by that name, so this ledger head "
                                       "cannot be renamed: under another name its cash would stand apart from the "
                                       "fees taken after it. Its group, opening balance and remarks can be changed "
                                       "under its own name.")
                            .arg(oldName);
        return outcome;
    }
    // Typed texts are held to the rule of every stored text; a name an
    // older file already holds is not judged again (the head stays
    // editable, as below).
    QList<FieldText::Field> texts{{QStringLiteral("account group"), values.group, FieldText::Kind::Line},
                                  {QStringLiteral("remark"), values.notes, FieldText::Kind::Line}};
    if (id < 0 || (!oldName.isNull() && oldName != values.name))
        texts.prepend({QStringLiteral("ledger name"), values.name, FieldText::Kind::Name});
    if (FieldText::refuse(texts, &outcome))
        return outcome;
    // A head kept under a name it already has (an older file's twin spelled
    // like another head, or a name the books keep) stays editable: refused,
    // the school's own bank could not take a corrected opening while the
    // import's twin stood beside it. Only a new name is checked.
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
        if (HeadLines::key(values.name) == HeadLines::key(feeLedger) && values.name != feeLedger) {
            outcome.refused = true;
            outcome.error = QStringLiteral("Fee receipts are booked on \"%1\" by that exact name, so no head can "
                                           "be named \"%2\".")
                                .arg(feeLedger, values.name);
            return outcome;
        }
        const QString refusal = BookLedgers::booksLedgerRefusal(db, values.name, &read, &outcome.error);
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
