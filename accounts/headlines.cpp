// Which stored voucher lines are a ledger head's: the one rule every book, balance and statement reads a head by, and the file kept to it.
#include "accounts/headlines.h"

#include "accounts/bookledgers.h"
#include "accounts/booksnames.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/preparedstatements.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace HeadLines {

QString key(const QString &name)
{
    return BookLedgers::statementName(name).toCaseFolded();
}

namespace {

// The heads in name order (the first head of a key is the one the head
// master lists); the ledger accounts table's names in a file without heads.
const QString kHeadsRead = QStringLiteral("SELECT head_name, COALESCE(active,1)=1 FROM account_heads "
                                          "WHERE head_name IS NOT NULL ORDER BY head_name ASC");
const QString kAccountsRead = QStringLiteral("SELECT account_name, 1 FROM accounts "
                                             "WHERE account_name IS NOT NULL ORDER BY account_name ASC");

// Each next name is one step into the ledger index (the smallest name above
// the last), so the walk costs the names, not the lines.
const QString kLineNamesWalk = QStringLiteral(
    "WITH RECURSIVE names(n) AS (SELECT MIN(account_name) FROM voucher_details "
    "UNION ALL SELECT (SELECT MIN(account_name) FROM voucher_details WHERE account_name > n) FROM names "
    "WHERE n IS NOT NULL) SELECT n FROM names WHERE n IS NOT NULL");

} // namespace

Heads Heads::load(const QSqlDatabase &db, bool *ok, QString *error)
{
    Heads heads;
    // Both reads are kept prepared on the connection: every reader of a
    // head's lines looks for other spellings of the heads first, a balance
    // at a time. Whether the heads table exists is asked only when its read
    // fails.
    KeptStatement headsRead(db, kHeadsRead);
    std::optional<KeptStatement> accountsRead;
    QSqlQuery *query = &headsRead.query();
    bool read = headsRead.run({});
    if (!read && !hasTable(db, QStringLiteral("account_heads"))) {
        accountsRead.emplace(db, kAccountsRead);
        query = &accountsRead->query();
        read = accountsRead->run({});
    }
    if (ok)
        *ok = read;
    if (!read) {
        if (error)
            *error = query->lastError().text();
        return heads;
    }
    while (query->next()) {
        const QString name = query->value(0).toString();
        heads.m_all.insert(name);
        if (query->value(1).toInt() != 1)
            continue;
        heads.m_active.insert(name);
        const QString headKey = key(name);
        if (!headKey.isEmpty() && !heads.m_activeByKey.contains(headKey))
            heads.m_activeByKey.insert(headKey, name);
    }
    return heads;
}

QString Heads::headOf(const QString &ledgerName) const
{
    if (ledgerName.isNull())
        return QString();
    if (m_all.contains(ledgerName))
        return ledgerName;
    const QString head = m_activeByKey.value(key(ledgerName));
    // The books' own ledgers are written under their own names by payroll
    // and voucher entry: a head spelled like one of them (an earlier
    // version's) does not take their lines. Asked only of a name spelled
    // like a head: most names no head has.
    if (head.isNull() || BookLedgers::booksNameOf(ledgerName))
        return QString();
    return head;
}

QString Heads::activeHeadNamed(const QString &name) const
{
    if (m_active.contains(name))
        return name;
    const QString nameKey = key(name);
    return nameKey.isEmpty() ? QString() : m_activeByKey.value(nameKey);
}

HeadMatch findHead(const QSqlDatabase &db, const QString &name)
{
    HeadMatch match;
    const Heads heads = Heads::load(db, &match.ok, &match.error);
    if (!match.ok)
        return match;
    match.name = heads.activeHeadNamed(name);
    match.found = !match.name.isNull();
    return match;
}

QList<QString> lineNames(const QSqlDatabase &db, bool *ok, QString *error)
{
    QList<QString> names;
    *ok = true;
    // Kept prepared on the connection: it runs at every start and before
    // every read of a head's lines. A file without voucher lines has no
    // names, which is asked only when the walk fails.
    KeptStatement walk(db, kLineNamesWalk);
    if (!walk.run({})) {
        if (!hasTable(db, QStringLiteral("voucher_details")))
            return names;
        *ok = false;
        if (error)
            *error = walk.query().lastError().text();
        return names;
    }
    QSqlQuery &query = walk.query();
    while (query.next())
        names << query.value(0).toString();
    if (query.lastError().isValid()) {
        *ok = false;
        if (error)
            *error = query.lastError().text();
        names.clear();
    }
    return names;
}

QString lineNamesStatement()
{
    return kLineNamesWalk;
}

QString headsStatement()
{
    return kHeadsRead;
}

QList<Spelling> misspeltLines(const QSqlDatabase &db, bool *ok, QString *error)
{
    QList<Spelling> spellings;
    const QList<QString> names = lineNames(db, ok, error);
    if (!*ok || names.isEmpty())
        return spellings;
    const Heads heads = Heads::load(db, ok, error);
    if (!*ok)
        return spellings;
    for (const QString &name : names) {
        const QString head = heads.headOf(name);
        if (!head.isNull() && head != name)
            spellings << Spelling{name, head};
    }
    return spellings;
}

Spellings Spellings::load(const QSqlDatabase &db, bool *ok, QString *error)
{
    Spellings spellings;
    bool read = false;
    spellings.m_spellings = misspeltLines(db, &read, error);
    if (ok)
        *ok = read;
    if (!read)
        spellings.m_spellings.clear();
    return spellings;
}

QStringList Spellings::namesOf(const QString &ledgerName) const
{
    QStringList names{ledgerName};
    for (const Spelling &spelling : m_spellings) {
        if (spelling.head == ledgerName)
            names << spelling.stored;
    }
    return names;
}

QStringList Spellings::namesOf(const QSqlDatabase &db, const QString &ledgerName, const Spellings *spellings)
{
    return spellings ? spellings->namesOf(ledgerName) : load(db).namesOf(ledgerName);
}

QString oneOfNames(const QString &column, const QString &placeholder, qsizetype count)
{
    if (count <= 1)
        return column + QStringLiteral(" = ") + placeholder;
    QStringList places{placeholder};
    for (qsizetype index = 1; index < count; ++index)
        places << placeholder + QString::number(index);
    return column + QStringLiteral(" IN (") + places.join(QStringLiteral(", ")) + QLatin1Char(')');
}

Bindings nameBindings(const QString &placeholder, const QStringList &names)
{
    Bindings values;
    for (qsizetype index = 0; index < names.size(); ++index)
        values.append({index == 0 ? placeholder : placeholder + QString::number(index), names.at(index)});
    return values;
}

bool linesNeedBringing(const QSqlDatabase &db)
{
    bool ok = false;
    const QList<Spelling> spellings = misspeltLines(db, &ok, nullptr);
    return !ok || !spellings.isEmpty();
}

bool bringLinesToHeads(const QSqlDatabase &db, qint64 *moved, QSqlError *error)
{
    if (moved)
        *moved = 0;
    bool ok = false;
    QString readError;
    const QList<Spelling> spellings = misspeltLines(db, &ok, &readError);
    if (!ok) {
        if (error)
            *error = QSqlError(QString(), readError, QSqlError::StatementError);
        return false;
    }
    QSqlQuery update(db);
    for (const Spelling &spelling : spellings) {
        if (!runBound(update, QStringLiteral("UPDATE voucher_details SET account_name=:head WHERE account_name=:old"),
                      {{QStringLiteral(":head"), spelling.head}, {QStringLiteral(":old"), spelling.stored}})) {
            if (error)
                *error = update.lastError();
            return false;
        }
        if (moved)
            *moved += update.numRowsAffected();
    }
    return true;
}

bool moveHeadLines(const QSqlDatabase &db, const QString &oldName, const QString &newName, QString *error)
{
    bool ok = false;
    const QList<QString> names = lineNames(db, &ok, error);
    if (!ok)
        return false;
    if (names.isEmpty())
        return true;
    const Heads heads = Heads::load(db, &ok, error);
    if (!ok)
        return false;
    QSqlQuery update(db);
    for (const QString &name : names) {
        if (heads.headOf(name) != oldName)
            continue;
        const QString booksLines = name == oldName ? BookLedgers::booksOwnLines(oldName) : QString();
        const QString sql = QStringLiteral("UPDATE voucher_details SET account_name=:new WHERE account_name=:old")
            + (booksLines.isEmpty() ? QString() : QStringLiteral(" AND NOT ") + booksLines);
        if (!runBound(update, sql, {{QStringLiteral(":new"), newName}, {QStringLiteral(":old"), name}})) {
            *error = update.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace HeadLines
