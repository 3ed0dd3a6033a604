// What a file of this program holds: its tables with their columns, and the indexes, triggers, views and table definitions it makes.
#include "core/restorecheck.h"

#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/privateconnection.h"
#include "core/schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace DatabaseMaintenance {

QStringList programTables()
{
    return {QStringLiteral("institution_profile"), QStringLiteral("student_admissions"), QStringLiteral("classes"),
            QStringLiteral("fee_receipts")};
}

namespace {

// The indexes, triggers and views of a database, with the table each
// belongs to. Indexes SQLite makes for UNIQUE and PRIMARY KEY constraints
// have no SQL of their own: they come with their table.
const QString kSchemaObjectsQuery = QStringLiteral("SELECT type, name, sql, tbl_name FROM sqlite_master "
                                                   "WHERE type IN ('index', 'trigger', 'view') AND sql IS NOT NULL");

// The tables of a database, SQLite's own left out.
const QString kTablesQuery = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND sql IS NOT NULL");

// A row of that query as programSchemaObjects() holds it: type, name and
// stored SQL joined by newlines.
QString schemaObjectKey(const QSqlQuery &query)
{
    return query.value(0).toString() + QLatin1Char('\n') + query.value(1).toString() + QLatin1Char('\n')
        + query.value(2).toString();
}

// A table's definition as the items between its parentheses (columns and
// table constraints, blanks between words made single), in sorted order,
// and what follows the closing parenthesis (WITHOUT ROWID, STRICT) as one
// more item. The order of the columns differs between files whose columns
// were added in another order by earlier versions, and SQLite keeps an added
// column's text as it was typed; neither changes what the table does.
QStringList tableItems(const QString &sql)
{
    const int open = sql.indexOf(QLatin1Char('('));
    if (open < 0)
        return {sql.simplified()};
    QStringList items;
    QString item;
    int depth = 0;
    QChar quote;
    int index = open + 1;
    for (; index < sql.size(); ++index) {
        const QChar c = sql.at(index);
        if (!quote.isNull()) {
            if (c == quote || (quote == QLatin1Char('[') && c == QLatin1Char(']')))
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0)
                break;
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items << item.simplified();
            item.clear();
            continue;
        }
        item += c;
    }
    items << item.simplified();
    items.sort();
    items << QStringLiteral(")") + sql.mid(index + 1).simplified();
    return items;
}

// The column an item of tableItems() defines, in small letters, its quotes
// taken off.
QString columnNameOf(const QString &item)
{
    QString name = item.section(QLatin1Char(' '), 0, 0);
    if (name.size() >= 2 && QStringView(u"\"`[").contains(name.front()))
        name = name.mid(1, name.size() - 2);
    return name.toLower();
}

struct ProgramSchema
{
    QSet<QString> objects;                     // schemaObjectKey() of each index, trigger and view
    // Each table's accepted definitions, as tableItems(), by its name in
    // small letters: SQLite finds a table by its name in any letters, so
    // "Staff_Advance" is the table the program reads as staff_advance.
    QHash<QString, QList<QStringList>> tables;
    // The columns the program adds to a table of an older file that lacks
    // them (ALTER TABLE ... ADD COLUMN), by table, both in small letters.
    QHash<QString, QSet<QString>> addedColumns;
};

// Whether an item is a column that the program adds to an older file's table
// when it misses it: a plain column, no constraint that changes what other
// rows may hold, and one the program's schema work adds. A column the
// program's own definition has had from the start (the receipts' paid
// amount) is never added, so a table without it is not the program's: every
// receipt saved or read after such a restore would fail.
bool isAddableColumn(const ProgramSchema &schema, const QString &table, const QString &item)
{
    const QString upper = QLatin1Char(' ') + item.toUpper() + QLatin1Char(' ');
    for (const char *word : {" CONSTRAINT ", " PRIMARY ", " UNIQUE ", " CHECK ", " FOREIGN ", " REFERENCES ",
                             " GENERATED ", " AS ", " COLLATE "}) {
        if (upper.contains(QLatin1String(word)))
            return false;
    }
    return !item.startsWith(QLatin1Char(')')) && schema.addedColumns.value(table).contains(columnNameOf(item));
}

void readInto(const QSqlDatabase &db, ProgramSchema *schema)
{
    QSqlQuery query(db);
    if (query.exec(kSchemaObjectsQuery)) {
        while (query.next())
            schema->objects.insert(schemaObjectKey(query));
    }
    if (query.exec(kTablesQuery)) {
        while (query.next()) {
            QList<QStringList> &accepted = schema->tables[query.value(0).toString().toLower()];
            const QStringList items = tableItems(query.value(1).toString());
            if (!accepted.contains(items))
                accepted << items;
        }
    }
}

// Worked out by letting the program's own schema work build databases in
// memory: once as start-up makes a new file, once for each table definition
// an earlier version made (Schema::Area::earlierTables), and once after
// each area alone, as a file gets the definitions of the screen that was
// opened first when an earlier version left a table to be made by its
// screen (the accounts table of the ledger heads, say).
ProgramSchema buildProgramSchema()
{
    ProgramSchema built;
    const QList<Schema::Area> areas = Schema::programAreas();
    {
        PrivateConnection scratch(QStringLiteral(":memory:"));
        Schema::makeProgramSchema(scratch.db());
        Schema::makeProgramRecords(scratch.db());
        QSqlQuery earlier(scratch.db());
        for (const Schema::Area &area : areas) {
            for (const QString &statement : area.earlierObjects)
                earlier.exec(statement);
        }
        earlier.finish();
        readInto(scratch.db(), &built);
    }
    // A table as an earlier version defined it, where the program now
    // defines it otherwise: made alone, so the definition is read as it was.
    for (const Schema::Area &area : areas) {
        for (const QString &statement : area.earlierTables) {
            PrivateConnection scratch(QStringLiteral(":memory:"));
            QSqlQuery earlier(scratch.db());
            earlier.exec(statement);
            earlier.finish();
            readInto(scratch.db(), &built);
        }
    }
    for (const Schema::Area &first : areas) {
        if (!first.make)
            continue;
        PrivateConnection scratch(QStringLiteral(":memory:"));
        first.make(scratch.db());
        Schema::makeProgramSchema(scratch.db());
        Schema::makeProgramRecords(scratch.db());
        readInto(scratch.db(), &built);
    }
    // The columns the schema work adds: every table made first with one
    // column of no name the program knows, so that whatever else it holds
    // afterwards the program added.
    {
        PrivateConnection scratch(QStringLiteral(":memory:"));
        const QString placeholder = QStringLiteral("quillmere_placeholder");
        QSqlQuery query(scratch.db());
        for (auto table = built.tables.cbegin(); table != built.tables.cend(); ++table)
            query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedIdentifier(table.key()), placeholder));
        query.finish();
        Schema::makeProgramSchema(scratch.db());
        Schema::makeProgramRecords(scratch.db());
        for (auto table = built.tables.cbegin(); table != built.tables.cend(); ++table) {
            // The name comes from the program's own schema, never from input.
            if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table.key()))))
                continue;
            while (query.next()) {
                const QString column = query.value(1).toString().toLower();
                if (column != placeholder)
                    built.addedColumns[table.key()].insert(column);
            }
        }
    }
    return built;
}

const ProgramSchema &programSchema()
{
    // Built again only when the areas handed over have changed (the program
    // hands them over once, at its start).
    static ProgramSchema schema;
    static QStringList builtFor;
    QStringList areaNames;
    for (const Schema::Area &area : Schema::programAreas())
        areaNames << area.name;
    if (builtFor != areaNames) {
        schema = buildProgramSchema();
        builtFor = areaNames;
    }
    return schema;
}

// Whether a table's definition is one the program makes: its items are those
// of a definition the program makes, less columns it adds when they miss
// (a backup taken before a version that added them).
bool isProgramTable(const QString &name, const QString &sql)
{
    const auto accepted = programSchema().tables.constFind(name.toLower());
    // A table the program never made is never read by it either.
    if (accepted == programSchema().tables.constEnd())
        return true;
    const QStringList items = tableItems(sql);
    for (const QStringList &known : *accepted) {
        bool fits = true;
        for (const QString &item : items) {
            if (!known.contains(item)) {
                fits = false;
                break;
            }
        }
        for (int index = 0; fits && index < known.size(); ++index) {
            if (!items.contains(known.at(index)) && !isAddableColumn(programSchema(), name.toLower(), known.at(index)))
                fits = false;
        }
        if (fits)
            return true;
    }
    return false;
}

} // namespace

const QSet<QString> &programSchemaObjects()
{
    return programSchema().objects;
}

QStringList programTableColumns(const QString &table)
{
    static const QRegularExpression constraint(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString name = table.toLower();
    QStringList common;
    bool first = true;
    for (const QStringList &definition : programSchema().tables.value(name)) {
        QStringList columns;
        for (const QString &item : definition) {
            if (!item.startsWith(QLatin1Char(')')) && !constraint.match(item).hasMatch()
                && !programSchema().addedColumns.value(name).contains(columnNameOf(item)))
                columns << columnNameOf(item);
        }
        if (first)
            common = columns;
        else
            common.removeIf([&](const QString &column) { return !columns.contains(column); });
        first = false;
    }
    return common;
}

QStringList foreignSchemaObjects(const QSqlDatabase &db, bool *ok)
{
    QStringList foreign;
    QSqlQuery query(db);
    bool read = query.exec(kSchemaObjectsQuery + QStringLiteral(" ORDER BY type DESC, name"));
    while (read && query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        // The running figures' tables and indexes of any version: the
        // restore builds every figure from the rows before the copy is put
        // in place, so their text changes nothing.
        if (!programSchemaObjects().contains(schemaObjectKey(query))
            && !DashboardTotals::isRebuiltFromRows(type, name, query.value(3).toString()))
            foreign << QStringLiteral("%1 \"%2\"").arg(type, name);
    }
    // A table of the program defined otherwise (a foreign key that deletes
    // along with the row it refers to, a check, another default) changes
    // what the program's saves and deletes do as surely as a trigger.
    read = read && query.exec(kTablesQuery + QStringLiteral(" ORDER BY name"));
    while (read && query.next()) {
        const QString name = query.value(0).toString();
        if (!DashboardTotals::isRebuiltFromRows(QStringLiteral("table"), name, name)
            && !isProgramTable(name, query.value(1).toString()))
            foreign << QStringLiteral("table \"%1\"").arg(name);
    }
    if (ok)
        *ok = read;
    return foreign;
}

} // namespace DatabaseMaintenance
