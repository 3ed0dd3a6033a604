// The machinery of the running figures the areas keep by triggers: their builders, their check and rebuild, and the dashboard's reading.
#include "core/dashboardtotals.h"

#include "core/database.h"
#include "core/preparedstatements.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

// Some figures would read every row of a large table each time they are
// shown: the dashboard's all-time collection (every fee receipt ever
// written) and its counts of students, what each student owes. The areas
// whose rule they are keep them up to date by triggers instead (the fees
// area: the receipts' paid total and the dues; the students area: the
// counts; the accounts area: the ledgers' running totals), and hand their
// definition over in their Schema::Area; they are built, checked and
// rebuilt here, all alike.
//
// Whole paise add up exactly in any order, so a running total is the exact
// sum; the rows' own double sums differ from it only by float rounding far
// below half a paisa, so both show the same two decimals. An amount that is
// no whole number of paise (more decimals than money has, or beyond 1e11)
// cannot be kept exactly this way; it is counted instead, and while any such
// amount exists the reader sums as before.
//
// The triggers follow every insert, update and delete, whoever writes them
// (an earlier version of the program or any other SQLite tool runs the
// triggers stored in the file too). One write bypasses row triggers: the
// delete that INSERT OR REPLACE (or UPDATE OR REPLACE) does to make room for
// a row whose key is taken, which fires no delete trigger unless recursive
// triggers are on. The BEFORE triggers therefore note the rows such a write
// may delete, and the AFTER triggers take off those that are gone; a note
// left by a write that was ignored or failed is refreshed before it can be
// used, or dropped with its row.
//
// Dropping the watched table drops its triggers: the figures are then not
// live, the readers count and sum the rows as before, and the next start
// builds them afresh (ensure()).

namespace DashboardTotals {

// ---- Builders for the triggers of any running figures ----------------------------

QString paiseOf(const QString &value)
{
    const QString v = QStringLiteral("CAST(%1 AS REAL)").arg(value);
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN 0 WHEN abs(%1) < 1e11 AND round(%1, 2) = %1 "
                          "THEN CAST(round(%1 * 100) AS INTEGER) END)")
        .arg(v);
}

QString addToRunningTotal(const QString &table, const QString &total, const QString &value, const QString &sign)
{
    const QString paise = paiseOf(value);
    return QStringLiteral(
               "INSERT INTO %4 (id, %3_paise, %3_inexact) "
               "VALUES (1, %2 * IFNULL(%1, 0), %2 * (%1 IS NULL)) "
               "ON CONFLICT (id) DO UPDATE SET %3_paise = %3_paise + excluded.%3_paise, "
               "%3_inexact = %3_inexact + excluded.%3_inexact;")
        .arg(paise, sign, total, table);
}

QString noteReplacedRow(const QString &noteTable, const QString &watchedTable, const QString &columns,
                        const QString &values)
{
    return QStringLiteral(
               "DELETE FROM %1 WHERE id = NEW.id; "
               "INSERT INTO %1 (id, %3) "
               "SELECT id, %4 FROM %2 WHERE id = NEW.id;")
        .arg(noteTable, watchedTable, columns, values);
}

namespace {

using Part = Schema::RunningFigures;

// The figures each area of the program keeps.
QList<Part> parts()
{
    QList<Part> all;
    for (const Schema::Area &area : Schema::programAreas())
        all << area.runningFigures;
    return all;
}

// ---- Keeping the parts complete --------------------------------------------

// How SQLite keeps a CREATE ... IF NOT EXISTS statement in sqlite_master.
// (Every start compares the parts' statements, triggers of thousands of
// characters among them: only their heads are looked at.)
QString storedForm(const QString &statement)
{
    for (const QLatin1StringView kind : {QLatin1StringView("CREATE TABLE "), QLatin1StringView("CREATE INDEX ")}) {
        const QLatin1StringView ifNew("IF NOT EXISTS ");
        if (statement.startsWith(kind) && QStringView(statement).mid(kind.size()).startsWith(ifNew))
            return statement.left(kind.size()).append(QStringView(statement).mid(kind.size() + ifNew.size()));
    }
    return statement;
}

QString nameOf(const QString &createStatement)
{
    // "CREATE TABLE name (" / "CREATE INDEX name ON" / "CREATE TRIGGER name BEFORE"
    QStringView rest(createStatement);
    for (int word = 0; word < 2; ++word)
        rest = rest.mid(rest.indexOf(QLatin1Char(' ')) + 1);
    if (rest.startsWith(QLatin1StringView("IF NOT EXISTS ")))
        rest = rest.mid(14);
    return rest.left(rest.indexOf(QLatin1Char(' '))).toString();
}

// name -> sql of the bookkeeping objects present.
QHash<QString, QString> presentObjects(const QSqlDatabase &db, bool *ok, QSqlError *error = nullptr)
{
    QHash<QString, QString> objects;
    QSqlQuery query(db);
    *ok = query.exec(presenceStatement());
    if (!*ok && error)
        *error = query.lastError();
    while (*ok && query.next())
        objects.insert(query.value(0).toString(), query.value(1).toString());
    return objects;
}

// A trigger of the part, of this version or an earlier one: by its name
// alone, as SQLite compares the prefix in presenceStatement().
bool isPartTrigger(const Part &part, const QString &name)
{
    return name.startsWith(part.triggerPrefix);
}

bool partIsComplete(const Part &part, const QHash<QString, QString> &present)
{
    const QStringList expected = part.tables + part.indexes + part.triggers;
    int triggersPresent = 0;
    for (auto it = present.cbegin(); it != present.cend(); ++it)
        triggersPresent += isPartTrigger(part, it.key()) ? 1 : 0;
    if (triggersPresent != part.triggers.size())
        return false;   // also a trigger of an earlier definition under another name
    for (const QString &statement : expected) {
        if (present.value(nameOf(statement)) != storedForm(statement))
            return false;
    }
    return true;
}

bool run(QSqlQuery &query, const QString &statement, QSqlError *error)
{
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

// What the part's triggers watch that an area's own step makes, made first
// where an older file lacks it; failures show when the part is built.
void makeNeeded(const QSqlDatabase &db, const Part &part)
{
    QSqlQuery query(db);
    // Another area's records the part may watch come first.
    for (const Schema::Area &area : Schema::programAreas()) {
        for (const QString &statement : area.sharedRecords)
            query.exec(statement);
    }
    for (const QString &statement : part.neededTables)
        query.exec(statement);
    for (const QStringList &column : part.neededColumns) {
        if (column.size() == 3)
            ensureColumn(db, column.at(0), column.at(1), column.at(2));
    }
}

// Makes the part's triggers again and fills its tables afresh.
bool rebuild(QSqlQuery &query, const Part &part, const QHash<QString, QString> &present, QSqlError *error)
{
    // Triggers first, so that nothing counts while the tables are emptied
    // and filled.
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        if (isPartTrigger(part, it.key())
            && !run(query, QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(it.key()), error))
            return false;
    }
    // What an earlier definition kept goes with its triggers.
    for (const QString &table : part.earlierTables) {
        if (!run(query, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table), error))
            return false;
    }
    // Tables and indexes of another definition are made again; the tables
    // that match are emptied.
    for (const QString &statement : part.tables + part.indexes) {
        const QString name = nameOf(statement);
        const bool isTable = statement.startsWith(QLatin1String("CREATE TABLE"));
        if (present.contains(name) && present.value(name) == storedForm(statement)) {
            if (isTable && !run(query, QStringLiteral("DELETE FROM %1").arg(name), error))
                return false;
        } else if (!run(query, QStringLiteral("DROP %1 IF EXISTS %2").arg(isTable ? "TABLE" : "INDEX", name),
                        error)) {
            return false;
        }
    }
    for (const QString &statement : part.tables + part.indexes + part.triggers + part.fills) {
        if (!run(query, statement, error))
            return false;
    }
    return true;
}

// A running total in rupees, when it is exact: no inexact amount in it, and
// an integer (an overflow would have made it REAL) that a double holds
// exactly.
std::optional<double> fromRunningTotal(const QVariant &paise, const QVariant &type, const QVariant &inexact)
{
    constexpr qint64 kExactInDouble = qint64(1) << 53;
    const qint64 value = paise.toLongLong();
    if (type.toString() != QLatin1String("integer") || inexact.toLongLong() != 0 || value > kExactInDouble
        || value < -kExactInDouble)
        return std::nullopt;
    return double(value) / 100.0;
}

QString quotedNames(const Part &part)
{
    QStringList names;
    for (const QString &statement : part.triggers)
        names << QLatin1Char('\'') + nameOf(statement) + QLatin1Char('\'');
    return names.join(QLatin1String(", "));
}

} // namespace

QStringList tableStatements()
{
    QStringList statements;
    for (const Part &part : parts())
        statements << part.tables;
    return statements;
}

QStringList triggerNames()
{
    QStringList names;
    for (const Part &part : parts()) {
        for (const QString &statement : part.triggers)
            names << nameOf(statement);
    }
    return names;
}

bool isComplete(const QSqlDatabase &db)
{
    bool ok = false;
    const QHash<QString, QString> present = presentObjects(db, &ok);
    if (!ok)
        return false;
    for (const Part &part : parts()) {
        if (!partIsComplete(part, present))
            return false;
    }
    return true;
}

bool ensure(const QSqlDatabase &db, QSqlError *error)
{
    bool ok = false;
    const QHash<QString, QString> present = presentObjects(db, &ok, error);
    if (!ok)
        return false;
    const QList<Part> all = parts();
    QList<const Part *> incomplete;
    for (const Part &part : all) {
        if (!partIsComplete(part, present))
            incomplete << &part;
    }
    if (incomplete.isEmpty())
        return true;

    // Each part in a savepoint of its own, which starts a transaction or
    // nests in the caller's: one that cannot be built (its table missing)
    // leaves the other built.
    QSqlQuery query(db);
    bool allBuilt = true;
    for (const Part *part : std::as_const(incomplete)) {
        QSqlError partError;
        bool built = run(query, QStringLiteral("SAVEPOINT dashboard_totals"), &partError);
        if (built)
            makeNeeded(db, *part);
        built = built && rebuild(query, *part, present, &partError);
        query.finish();
        built = built && run(query, QStringLiteral("RELEASE dashboard_totals"), &partError);
        if (!built) {
            allBuilt = false;
            if (error)
                *error = partError;
            // No savepoint to go back to: SQLite undid the whole transaction
            // itself (a full disk, a disk error). The next part's savepoint
            // would begin a transaction of its own and commit that part
            // alone, outside the caller's.
            if (!query.exec(QStringLiteral("ROLLBACK TO dashboard_totals")))
                break;
            query.exec(QStringLiteral("RELEASE dashboard_totals"));
        }
    }
    return allBuilt;
}

bool dropTriggers(const QSqlDatabase &db, QSqlError *error)
{
    bool ok = false;
    const QHash<QString, QString> present = presentObjects(db, &ok, error);
    if (!ok)
        return false;
    QSqlQuery query(db);
    for (const Part &part : parts()) {
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            if (isPartTrigger(part, it.key()) && it.value().startsWith(QLatin1String("CREATE TRIGGER"))
                && !run(query, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quotedIdentifier(it.key())), error))
                return false;
        }
    }
    return true;
}

bool isRebuiltFromRows(const QString &type, const QString &name, const QString &table)
{
    for (const Part &part : parts()) {
        if (type == QLatin1String("table")) {
            for (const QString &statement : part.tables) {
                if (nameOf(statement).compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        if (type == QLatin1String("table") || type == QLatin1String("index")) {
            for (const QString &earlier : part.earlierTables) {
                if (earlier.compare(table, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

QStringList rebuildStatements()
{
    QStringList statements;
    for (const Part &part : parts())
        statements << part.indexes << part.triggers << part.fills;
    return statements;
}

QString presenceStatement()
{
    QStringList names;
    QStringList prefixes;
    for (const Part &part : parts()) {
        for (const QString &statement : part.tables + part.indexes)
            names << QLatin1Char('\'') + nameOf(statement) + QLatin1Char('\'');
        prefixes << QStringLiteral("substr(name, 1, %1) = '%2'").arg(part.triggerPrefix.size()).arg(part.triggerPrefix);
    }
    return QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name IN (%1) OR (type = 'trigger' AND (%2))")
        .arg(names.join(QLatin1String(", ")), prefixes.join(QLatin1String(" OR ")));
}

QString triggersPresentCount(const Schema::RunningFigures &figures)
{
    return QStringLiteral("(SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (%1))")
        .arg(quotedNames(figures));
}

QString liveTest(const Schema::RunningFigures &figures)
{
    return QStringLiteral("(%1 = %2)").arg(triggersPresentCount(figures)).arg(figures.triggers.size());
}

std::optional<double> exactTotal(const QVariant &paise, const QVariant &type, const QVariant &inexact)
{
    return fromRunningTotal(paise, type, inexact);
}

namespace {

// The first `columns` values of the one row `statement` gives (values bound
// by name), kept prepared: an empty row when it gives none, nothing (with
// the driver's text) when the read failed.
std::optional<QVariantList> keptRow(const QSqlDatabase &db, const QString &statement,
                                    const QList<QPair<QString, QVariant>> &values, int columns, QString *error)
{
    QSqlQuery *query = PreparedStatements::run(db, statement, values, error);
    if (!query)
        return std::nullopt;
    QVariantList row;
    if (query->next()) {
        for (int column = 0; column < columns; ++column)
            row << query->value(column);
    } else if (query->lastError().isValid()) {
        *error = query->lastError().text();
        query->finish();
        return std::nullopt;
    }
    query->finish();
    return row;
}

} // namespace

QVariantList readKeptRow(const QSqlDatabase &db, const QString &statement, int columns)
{
    QString error;
    return keptRow(db, statement, {}, columns, &error).value_or(QVariantList());
}

Reading read(const QSqlDatabase &db, const QDate &today)
{
    Reading reading;
    for (const Schema::Area &area : Schema::programAreas()) {
        if (area.readKept)
            area.readKept(db, today, &reading);
    }
    return reading;
}

Schema::AreaFigure readFigure(const QSqlDatabase &db, const QString &statement,
                              const QList<QPair<QString, QVariant>> &values)
{
    Schema::AreaFigure figure;
    const std::optional<QVariantList> row = keptRow(db, statement, values, 1, &figure.error);
    figure.ok = bool(row);
    if (row)
        figure.value = row->value(0).toDouble();
    return figure;
}

} // namespace DashboardTotals
