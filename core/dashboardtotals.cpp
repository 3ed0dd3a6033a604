// Running figures of the fee receipts and the students kept by triggers, so the dashboard need not read every row.
#include "core/dashboardtotals.h"

#include "core/database.h"
#include "core/preparedstatements.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

// The dashboard once read every fee receipt ever written (the all-time total)
// and every student (the three counts) at each return to the main window.
// These figures are now kept up to date by triggers:
//
// - The all-time total: the sum of every receipt's paid amount, kept as a
//   running total in whole paise.
// - The students, the female and the male students: running counts, with the
//   same test of the gender as the counting statements.
//
// The machinery is shared: an area that keeps running figures of its own
// rule (the fees area: what each student owes, which the dashboard's pending
// dues and the defaulters list read) hands their definition over in its
// Schema::Area, and they are built, checked and rebuilt here with the core's.
//
// Whole paise add up exactly in any order, so a running total is the exact
// sum; the receipts' own double sums differ from it only by float rounding
// far below half a paisa, so both show the same two decimals. An amount that
// is no whole number of paise (more decimals than money has, or beyond 1e11)
// cannot be kept exactly this way; it is counted instead, and while any such
// amount exists the dashboard sums as before.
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
// live, the dashboard counts and sums the rows as before, and the next start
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

// ---- Fee receipts -----------------------------------------------------------

QString addToTotal(const char *total, const QString &value, const char *sign)
{
    return addToRunningTotal(QStringLiteral("fee_receipt_totals"), QLatin1String(total), value, QLatin1String(sign));
}

QString noteReplacedReceipt()
{
    return noteReplacedRow(QStringLiteral("fee_receipt_replaced"), QStringLiteral("fee_receipts"),
                           QStringLiteral("admission_no, paid_amount"), QStringLiteral("admission_no, paid_amount"));
}

// The paid amount of the receipt a REPLACE deleted to make room for NEW.id
// taken off the total, when one was noted (`condition` limits it to the
// writes that can replace).
QString takeOffReplacedPaid(const QString &condition)
{
    return QStringLiteral(
               "INSERT INTO fee_receipt_totals (id, paid_paise, paid_inexact) "
               "SELECT 1, -IFNULL(%2, 0), -(%2 IS NULL) FROM fee_receipt_replaced r "
               "WHERE r.id = NEW.id AND %1 "
               "ON CONFLICT (id) DO UPDATE SET paid_paise = paid_paise + excluded.paid_paise, "
               "paid_inexact = paid_inexact + excluded.paid_inexact;")
        .arg(condition, paiseOf(QStringLiteral("r.paid_amount")));
}

const char kForgetReplacedReceipt[] = "DELETE FROM fee_receipt_replaced WHERE id = NEW.id;";

// Takes off the receipt a REPLACE deleted, and forgets the note.
QString takeOffReplacedReceipt(const QString &condition)
{
    return takeOffReplacedPaid(condition) + QLatin1Char(' ') + QLatin1String(kForgetReplacedReceipt);
}

// The paid total's table as it is kept, and as an earlier version kept it
// with a second total beside it (see earlierReceiptsObjects()).
const char kReceiptTotalsTable[] =
    "CREATE TABLE IF NOT EXISTS fee_receipt_totals (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "paid_paise INTEGER NOT NULL DEFAULT 0, paid_inexact INTEGER NOT NULL DEFAULT 0)";

Part receiptsPart()
{
    Part part;
    part.triggerPrefix = QStringLiteral("fee_receipts_totals_");
    part.tables = {
        QLatin1String(kReceiptTotalsTable),
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_receipt_replaced (id INTEGER PRIMARY KEY, admission_no, "
                       "paid_amount)"),
    };
    // Named apart from the earlier version's triggers of the same prefix,
    // which a backup it took still holds (earlierReceiptsObjects()).
    part.triggers = {
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_before_insert BEFORE INSERT ON fee_receipts BEGIN ")
            + noteReplacedReceipt() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_after_insert AFTER INSERT ON fee_receipts BEGIN ")
            + takeOffReplacedReceipt(QStringLiteral("1")) + QLatin1Char(' ')
            + addToTotal("paid", QStringLiteral("NEW.paid_amount"), "1") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_before_update BEFORE UPDATE OF id ON fee_receipts "
                       "WHEN NEW.id IS NOT OLD.id BEGIN ")
            + noteReplacedReceipt() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_after_update AFTER UPDATE OF id, paid_amount "
                       "ON fee_receipts BEGIN ")
            + takeOffReplacedReceipt(QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
            + QStringLiteral("DELETE FROM fee_receipt_replaced WHERE id = OLD.id AND NEW.id IS NOT OLD.id; ")
            + addToTotal("paid", QStringLiteral("OLD.paid_amount"), "-1") + QLatin1Char(' ')
            + addToTotal("paid", QStringLiteral("NEW.paid_amount"), "1") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_after_delete AFTER DELETE ON fee_receipts BEGIN ")
            + addToTotal("paid", QStringLiteral("OLD.paid_amount"), "-1")
            + QStringLiteral(" DELETE FROM fee_receipt_replaced WHERE id = OLD.id; END"),
    };
    part.fills = {
        QStringLiteral("INSERT INTO fee_receipt_totals (id, paid_paise, paid_inexact) "
                       "SELECT 1, SUM(IFNULL(%1, 0)), SUM(%1 IS NULL) FROM fee_receipts HAVING COUNT(*) > 0")
            .arg(paiseOf(QStringLiteral("paid_amount"))),
    };
    // An earlier version also kept each admission number's latest receipt
    // and the sum of their balances; nothing reads that rule any more.
    part.earlierTables = {QStringLiteral("fee_receipt_latest")};
    return part;
}

// ---- The receipts' earlier definition ---------------------------------------
// An earlier version kept, beside the paid total, the balance of each
// admission number's latest receipt (fee_receipt_latest) and their sum (the
// dues columns of fee_receipt_totals), by triggers of the same prefix under
// the names below. A backup it took holds them: they are the program's own,
// and the next start drops them (the prefix's triggers, earlierTables, and
// the table made again by its present definition) and fills the paid total
// afresh.

QString earlierDropFromLatest(const QString &id, const QString &admissionNo)
{
    return QStringLiteral(
               "DELETE FROM fee_receipt_latest WHERE receipt_id = %1; "
               "INSERT INTO fee_receipt_latest (receipt_id, admission_no, balance) "
               "SELECT id, admission_no, balance FROM fee_receipts WHERE admission_no IS %2 "
               "AND NOT EXISTS (SELECT 1 FROM fee_receipt_latest WHERE admission_no IS %2) "
               "ORDER BY id DESC LIMIT 1;")
        .arg(id, admissionNo);
}

QString earlierAddToLatest()
{
    return QStringLiteral(
        "DELETE FROM fee_receipt_latest WHERE admission_no IS NEW.admission_no AND receipt_id < NEW.id; "
        "INSERT INTO fee_receipt_latest (receipt_id, admission_no, balance) "
        "SELECT NEW.id, NEW.admission_no, NEW.balance "
        "WHERE NOT EXISTS (SELECT 1 FROM fee_receipt_latest WHERE admission_no IS NEW.admission_no);");
}

QString earlierTakeOffReplacedReceipt(const QString &condition)
{
    return takeOffReplacedPaid(condition)
        + QStringLiteral(" DELETE FROM fee_receipt_latest WHERE receipt_id = NEW.id AND %1; "
                         "INSERT INTO fee_receipt_latest (receipt_id, admission_no, balance) "
                         "SELECT f.id, f.admission_no, f.balance FROM fee_receipt_replaced r, fee_receipts f "
                         "WHERE r.id = NEW.id AND %1 AND f.admission_no IS r.admission_no "
                         "AND NOT EXISTS (SELECT 1 FROM fee_receipt_latest l WHERE l.admission_no IS "
                         "r.admission_no) ORDER BY f.id DESC LIMIT 1; ")
              .arg(condition)
        + QLatin1String(kForgetReplacedReceipt);
}

// ---- Students ---------------------------------------------------------------

// The three counts a student `row` (NEW or OLD) adds, with `sign`; the gender
// is tested as the counting statements test it.
QString addToCounts(const QString &row, const char *sign)
{
    return QStringLiteral(
               "INSERT INTO student_counts (id, total, female, male) "
               "VALUES (1, %2, %2 * ((LOWER(TRIM(%1.gender)) = 'female') IS 1), "
               "%2 * ((LOWER(TRIM(%1.gender)) = 'male') IS 1)) "
               "ON CONFLICT (id) DO UPDATE SET total = total + excluded.total, "
               "female = female + excluded.female, male = male + excluded.male;")
        .arg(row, QLatin1String(sign));
}

// Notes the students a REPLACE is about to delete without a delete trigger:
// those holding the new row's id or admission number (`others` leaves out
// the row being updated).
QString noteReplacedStudents(const QString &condition, const QString &others)
{
    // (Notes are dropped before they are written: a conflict clause of the
    // outer statement would override one of ours.)
    const QString match = QStringLiteral("%2 ((id = NEW.id AND %1) OR admission_no = NEW.admission_no)")
                              .arg(condition, others);
    return QStringLiteral(
               "DELETE FROM student_replaced WHERE id = NEW.id AND %1; "
               "DELETE FROM student_replaced WHERE id IN (SELECT id FROM student_admissions WHERE %2); "
               "INSERT INTO student_replaced (id, gender) SELECT id, gender FROM student_admissions WHERE %2;")
        .arg(condition, match);
}

// Takes off the noted students a REPLACE deleted: the one whose id the new
// row took, and any that is gone.
QString takeOffReplacedStudents(const QString &condition)
{
    // (`note` names the note's row: a trigger's DELETE takes no alias.)
    auto gone = [&](const char *note) {
        return QStringLiteral("((%1.id = NEW.id AND %2) OR NOT EXISTS "
                              "(SELECT 1 FROM student_admissions s WHERE s.id = %1.id))")
            .arg(QLatin1String(note), condition);
    };
    return QStringLiteral(
               "INSERT INTO student_counts (id, total, female, male) "
               "SELECT 1, -COUNT(*), -COUNT(CASE WHEN LOWER(TRIM(r.gender)) = 'female' THEN 1 END), "
               "-COUNT(CASE WHEN LOWER(TRIM(r.gender)) = 'male' THEN 1 END) FROM student_replaced r WHERE %1 "
               "HAVING COUNT(*) > 0 "
               "ON CONFLICT (id) DO UPDATE SET total = total + excluded.total, "
               "female = female + excluded.female, male = male + excluded.male; "
               "DELETE FROM student_replaced WHERE %2;")
        .arg(gone("r"), gone("student_replaced"));
}

Part studentsPart()
{
    Part part;
    part.triggerPrefix = QStringLiteral("student_counts_");
    part.tables = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS student_counts (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "total INTEGER NOT NULL DEFAULT 0, female INTEGER NOT NULL DEFAULT 0, "
                       "male INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS student_replaced (id INTEGER PRIMARY KEY, gender)"),
    };
    part.triggers = {
        QStringLiteral("CREATE TRIGGER student_counts_before_insert BEFORE INSERT ON student_admissions BEGIN ")
            + noteReplacedStudents(QStringLiteral("1"), QString()) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_after_insert AFTER INSERT ON student_admissions BEGIN ")
            + takeOffReplacedStudents(QStringLiteral("1")) + QLatin1Char(' ') + addToCounts(QStringLiteral("NEW"), "1")
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_before_update BEFORE UPDATE OF id, admission_no "
                       "ON student_admissions BEGIN ")
            + noteReplacedStudents(QStringLiteral("NEW.id IS NOT OLD.id"), QStringLiteral("id <> OLD.id AND"))
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_after_update AFTER UPDATE OF id, admission_no, gender "
                       "ON student_admissions BEGIN "
                       "DELETE FROM student_replaced WHERE id = OLD.id AND NEW.id IS NOT OLD.id; ")
            + takeOffReplacedStudents(QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
            + addToCounts(QStringLiteral("OLD"), "-1") + QLatin1Char(' ') + addToCounts(QStringLiteral("NEW"), "1")
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_counts_after_delete AFTER DELETE ON student_admissions BEGIN ")
            + addToCounts(QStringLiteral("OLD"), "-1")
            + QStringLiteral(" DELETE FROM student_replaced WHERE id = OLD.id; END"),
    };
    part.fills = {QStringLiteral(
        "INSERT INTO student_counts (id, total, female, male) "
        "SELECT 1, COUNT(*), COUNT(CASE WHEN LOWER(TRIM(gender)) = 'female' THEN 1 END), "
        "COUNT(CASE WHEN LOWER(TRIM(gender)) = 'male' THEN 1 END) FROM student_admissions HAVING COUNT(*) > 0")};
    return part;
}

// The core's own figures: the receipts' first, the students' second.
const QList<Part> &coreParts()
{
    static const QList<Part> core{receiptsPart(), studentsPart()};
    return core;
}

// The core's figures, then those each area of the program keeps.
QList<Part> parts()
{
    QList<Part> all = coreParts();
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

bool partIsComplete(const Part &part, const QHash<QString, QString> &present)
{
    const QStringList expected = part.tables + part.indexes + part.triggers;
    int triggersPresent = 0;
    for (auto it = present.cbegin(); it != present.cend(); ++it)
        triggersPresent += it.key().startsWith(part.triggerPrefix) ? 1 : 0;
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
        if (it.key().startsWith(part.triggerPrefix)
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

QStringList earlierObjects()
{
    const auto total = [](const char *name, const char *value, const char *sign) {
        return addToTotal(name, QLatin1String(value), sign);
    };
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_receipt_latest (receipt_id INTEGER PRIMARY KEY, "
                       "admission_no, balance)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_fee_receipt_latest_admission_no ON fee_receipt_latest (admission_no)"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_before_insert BEFORE INSERT ON fee_receipts BEGIN ")
            + noteReplacedReceipt() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_after_insert AFTER INSERT ON fee_receipts BEGIN ")
            + earlierTakeOffReplacedReceipt(QStringLiteral("1")) + QLatin1Char(' ')
            + total("paid", "NEW.paid_amount", "1") + QLatin1Char(' ') + earlierAddToLatest()
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_before_update BEFORE UPDATE OF id ON fee_receipts "
                       "WHEN NEW.id IS NOT OLD.id BEGIN ")
            + noteReplacedReceipt() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_after_update AFTER UPDATE OF id, admission_no, "
                       "paid_amount, balance ON fee_receipts BEGIN ")
            + earlierTakeOffReplacedReceipt(QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
            + QStringLiteral("DELETE FROM fee_receipt_replaced WHERE id = OLD.id AND NEW.id IS NOT OLD.id; ")
            + total("paid", "OLD.paid_amount", "-1") + QLatin1Char(' ') + total("paid", "NEW.paid_amount", "1")
            + QLatin1Char(' ') + earlierDropFromLatest(QStringLiteral("OLD.id"), QStringLiteral("OLD.admission_no"))
            + QLatin1Char(' ') + earlierAddToLatest() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_after_delete AFTER DELETE ON fee_receipts BEGIN ")
            + total("paid", "OLD.paid_amount", "-1") + QLatin1Char(' ')
            + earlierDropFromLatest(QStringLiteral("OLD.id"), QStringLiteral("OLD.admission_no")) + QLatin1Char(' ')
            + QStringLiteral("DELETE FROM fee_receipt_replaced WHERE id = OLD.id; END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_latest_insert AFTER INSERT ON fee_receipt_latest BEGIN ")
            + total("dues", "NEW.balance", "1") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_latest_delete AFTER DELETE ON fee_receipt_latest BEGIN ")
            + total("dues", "OLD.balance", "-1") + QStringLiteral(" END"),
    };
}

QStringList earlierTableDefinitions()
{
    return {QStringLiteral("CREATE TABLE fee_receipt_totals (id INTEGER PRIMARY KEY CHECK (id = 1), "
                           "paid_paise INTEGER NOT NULL DEFAULT 0, paid_inexact INTEGER NOT NULL DEFAULT 0, "
                           "dues_paise INTEGER NOT NULL DEFAULT 0, dues_inexact INTEGER NOT NULL DEFAULT 0)")};
}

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
            if (it.key().startsWith(part.triggerPrefix) && it.value().startsWith(QLatin1String("CREATE TRIGGER"))
                && !run(query, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quotedIdentifier(it.key())), error))
                return false;
        }
    }
    return true;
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

QString readStatement()
{
    static const QString statement =
        QStringLiteral("SELECT %1, %2, t.id, t.paid_paise, typeof(t.paid_paise), t.paid_inexact, "
                       "c.id, c.total, c.female, c.male "
                       "FROM (SELECT 1) LEFT JOIN fee_receipt_totals t ON t.id = 1 "
                       "LEFT JOIN student_counts c ON c.id = 1")
            .arg(triggersPresentCount(coreParts().at(0)), triggersPresentCount(coreParts().at(1)));
    return statement;
}

Reading read(const QSqlDatabase &db)
{
    Reading reading;
    // Kept prepared: the dashboard reads it each time the main window comes
    // forward.
    QSqlQuery *query = PreparedStatements::run(db, readStatement(), {});
    if (!query)
        return reading;
    QVariantList row;
    if (query->next()) {
        for (int column = 0; column < 10; ++column)
            row << query->value(column);
    }
    query->finish();
    if (row.isEmpty())
        return reading;

    reading.receiptsLive = row.value(0).toInt() == coreParts().at(0).triggers.size();
    if (reading.receiptsLive) {
        // No row: no receipt was ever written since the bookkeeping was made.
        reading.totalCollection =
            row.value(2).isNull() ? 0.0 : fromRunningTotal(row.value(3), row.value(4), row.value(5));
    }
    reading.studentsLive = row.value(1).toInt() == coreParts().at(1).triggers.size();
    if (reading.studentsLive && !row.value(6).isNull()) {
        reading.totalStudents = row.value(7).toInt();
        reading.femaleStudents = row.value(8).toInt();
        reading.maleStudents = row.value(9).toInt();
    }
    return reading;
}

} // namespace DashboardTotals
