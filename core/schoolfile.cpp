// What a database must hold to be taken for a school's file: its tables with the columns read from them, and row counters within their range.
#include "core/schoolfile.h"

#include "core/database.h"
#include "core/restorecheck.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <limits>
#include <utility>

namespace SchoolFile {

namespace {

// A school saves some thousands of rows a year: a counter with fewer than a
// billion numbers left above it was set there by another hand.
constexpr qint64 kCounterCeiling = std::numeric_limits<qint64>::max() - 1000000000LL;

// The columns of the tables the reset console of earlier versions made, as
// its statements gave them.
const QList<std::pair<QString, QStringList>> &resetConsoleShapes()
{
    // Built once on first call; the order of each column list does not matter, since
    // findResetShapedTables compares the lists after sorting both sides.
    static const QList<std::pair<QString, QStringList>> shapes{
        {QStringLiteral("marks_entry"),
         {QStringLiteral("id"), QStringLiteral("student_id"), QStringLiteral("subject_name"),
          QStringLiteral("exam_type"), QStringLiteral("obtained_marks"), QStringLiteral("max_marks")}},
        {QStringLiteral("student_admissions"),
         {QStringLiteral("id"), QStringLiteral("admission_date"), QStringLiteral("admission_no"),
          QStringLiteral("class_name"), QStringLiteral("section_name"), QStringLiteral("roll_number"),
          QStringLiteral("academic_year"), QStringLiteral("student_name"), QStringLiteral("dob"),
          QStringLiteral("gender"), QStringLiteral("blood_group"), QStringLiteral("caste"),
          QStringLiteral("aadhar_card"), QStringLiteral("father_name"), QStringLiteral("occupation"),
          QStringLiteral("mother_name"), QStringLiteral("emergency_no"), QStringLiteral("email_address"),
          QStringLiteral("address"), QStringLiteral("permanent_address"), QStringLiteral("passing_year"),
          QStringLiteral("previous_school"), QStringLiteral("previous_class"), QStringLiteral("passing_percentage"),
          QStringLiteral("grade"), QStringLiteral("tc_number")}},
        {QStringLiteral("subjects"), {QStringLiteral("id"), QStringLiteral("subject_name"), QStringLiteral("subject_code")}},
    };
    return shapes;
}

} // namespace

// Looked up by the lower-cased table name, and every listed column is lower case, matching the
// lower-cased names findMissing reads from the file. A table not listed here gives an empty list,
// so only whether it exists is checked.
QStringList columnsRead(const QString &table)
{
    static const QHash<QString, QStringList> columns{
        {QStringLiteral("institution_profile"),
         {QStringLiteral("address"), QStringLiteral("affiliation"), QStringLiteral("contact_no"),
          QStringLiteral("current_session"), QStringLiteral("email"), QStringLiteral("id"), QStringLiteral("inst_name"),
          QStringLiteral("logo_path"), QStringLiteral("principal_name"), QStringLiteral("tagline"),
          QStringLiteral("website")}},
        {QStringLiteral("student_admissions"),
         {QStringLiteral("aadhar_no"), QStringLiteral("admission_date"), QStringLiteral("admission_no"),
          QStringLiteral("blood_group"), QStringLiteral("caste"), QStringLiteral("class"),
          QStringLiteral("current_address"), QStringLiteral("dob"), QStringLiteral("email"),
          QStringLiteral("father_name"), QStringLiteral("gender"), QStringLiteral("grade"), QStringLiteral("id"),
          QStringLiteral("mobile"), QStringLiteral("mother_name"), QStringLiteral("occupation"),
          QStringLiteral("passing_percentage"), QStringLiteral("passing_years"), QStringLiteral("permanent_address"),
          QStringLiteral("photo_path"), QStringLiteral("previous_class"), QStringLiteral("previous_school"),
          QStringLiteral("roll_no"), QStringLiteral("section"), QStringLiteral("student_name"),
          QStringLiteral("tc_number")}},
        {QStringLiteral("classes"), {QStringLiteral("class_code"), QStringLiteral("class_name"), QStringLiteral("id")}},
        {QStringLiteral("fee_receipts"),
         {QStringLiteral("admission_no"), QStringLiteral("balance"), QStringLiteral("date"), QStringLiteral("discount"),
          QStringLiteral("grand_total"), QStringLiteral("id"), QStringLiteral("paid_amount"),
          QStringLiteral("payment_mode"), QStringLiteral("ref_no")}},
    };
    return columns.value(table.toLower());
}

// Compares counts rather than names, so it holds when findMissing has put every one of the
// program's tables in the missing list, as it does for a database that has none of them.
bool Missing::holdsNone() const
{
    return tables.size() == DatabaseMaintenance::programTables().size();
}

// For tables {classes} and columns {fee_receipts: [balance, date]} this gives "the table classes;
// the columns balance, date of the table fee_receipts". It gives an empty text when nothing is
// missing.
QString Missing::description() const
{
    QStringList parts;
    if (!tables.isEmpty())
        parts << (tables.size() == 1 ? QStringLiteral("the table %1") : QStringLiteral("the tables %1"))
                     .arg(tables.join(QStringLiteral(", ")));
    for (auto table = columns.cbegin(); table != columns.cend(); ++table)
        parts << (table.value().size() == 1 ? QStringLiteral("the column %1 of the table %2")
                                            : QStringLiteral("the columns %1 of the table %2"))
                     .arg(table.value().join(QStringLiteral(", ")), table.key());
    return parts.join(QStringLiteral("; "));
}

// The error pointer is written through without a null check, so callers must pass one. On failure,
// *missing keeps whatever was found before the failing read.
bool findMissing(const QSqlDatabase &db, Missing *missing, QSqlError *error)
{
    *missing = Missing();
    QSet<QString> tables;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Table names are lower-cased so that a table differing only in case is not reported missing.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = query.lastError();
        return false;
    }
    while (query.next())
        tables.insert(query.value(0).toString().toLower());
    // A read that stops part way (a damaged page of the list) fails too.
    if (query.lastError().isValid()) {
        *error = query.lastError();
        return false;
    }
    for (const QString &table : DatabaseMaintenance::programTables()) {
        // A missing table is listed once, and its columns are not asked for.
        if (!tables.contains(table)) {
            missing->tables << table;
            continue;
        }
        // The name is the program's own, never input.
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table)))) {
            *error = query.lastError();
            return false;
        }
        QSet<QString> held;
        while (query.next())
            held.insert(query.value(1).toString().toLower());
        QStringList lacking;
        for (const QString &column : columnsRead(table)) {
            if (!held.contains(column))
                lacking << column;
        }
        if (!lacking.isEmpty())
            missing->columns.insert(table, lacking);
    }
    return true;
}

bool findResetShapedTables(const QSqlDatabase &db, QList<ResetShapedTable> *found, QSqlError *error)
{
    found->clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    for (const auto &[table, consoleColumns] : resetConsoleShapes()) {
        // The names are the program's own, never input.
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table)))) {
            *error = query.lastError();
            return false;
        }
        QStringList held;
        while (query.next())
            held << query.value(1).toString().toLower();
        if (query.lastError().isValid()) {
            *error = query.lastError();
            return false;
        }
        held.sort();
        QStringList shape = consoleColumns;
        shape.sort();
        // A subjects table with subject_code, id and subject_name in any order matches; one with a
        // fourth column does not.
        if (held != shape)
            continue;
        if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(quotedIdentifier(table)))
            || !query.next()) {
            *error = query.lastError();
            return false;
        }
        *found << ResetShapedTable{table, query.value(0).toBool()};
        query.finish();
    }
    return true;
}

// Keeps the names in the order findResetShapedTables found them.
QStringList resetShapedTablesWithRows(const QList<ResetShapedTable> &found)
{
    QStringList names;
    for (const ResetShapedTable &table : found) {
        if (table.holdsRows)
            names << table.name;
    }
    return names;
}

// For {marks_entry} this gives "the table marks_entry has the columns the reset console made and
// holds rows". With two names it uses the plural, joined by ", ".
QString resetShapedRowsText(const QStringList &tables)
{
    return (tables.size() == 1
                ? QStringLiteral("the table %1 has the columns the reset console made and holds rows")
                : QStringLiteral("the tables %1 have the columns the reset console made and hold rows"))
        .arg(tables.join(QStringLiteral(", ")));
}

// A counter is stray when its value is not stored as an integer, when it lies above
// kCounterCeiling, or when its table exists and holds a rowid above it. The results are sorted by
// counter name.
QStringList strayRowCounters(const QSqlDatabase &db, bool *ok)
{
    if (ok)
        *ok = true;
    // SQLite makes sqlite_sequence only once an AUTOINCREMENT table exists. Without it there are
    // no counters, and none is stray.
    if (!hasTable(db, QStringLiteral("sqlite_sequence")))
        return {};
    QSet<QString> tables;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Once a read fails, read stays false and every later query in the chain is skipped. A failed
    // first read leaves counters empty, and *ok false.
    bool read = query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (read && query.next())
        tables.insert(query.value(0).toString().toLower());
    struct Counter
    {
        QString table;
        qint64 value = 0;
        bool whole = false;
    };
    QList<Counter> counters;
    // typeof catches a seq stored as text or real. toLongLong would turn such a value into a
    // number that could pass the ceiling check.
    read = read && query.exec(QStringLiteral("SELECT name, seq, typeof(seq) = 'integer' FROM sqlite_sequence "
                                             "ORDER BY name"));
    while (read && query.next())
        counters << Counter{query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toBool()};
    QStringList stray;
    for (const Counter &counter : std::as_const(counters)) {
        // kCounterCeiling is 9223372036854775807 - 1000000000 = 9223372035854775807. A counter one
        // above that is stray on its value alone.
        bool atOdds = !counter.whole || counter.value > kCounterCeiling;
        // A counter of a table the file lacks would count the table's rows
        // once the program makes it.
        if (!atOdds && tables.contains(counter.table.toLower())) {
            // The name comes from the file: quoted, never run as SQL.
            read = read && query.exec(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(quotedIdentifier(counter.table)))
                && query.next();
            // An empty table gives NULL, which is never at odds. For seq 40 with a largest rowid
            // of 42, the counter is stray. After a failed read this gives false, so the counter is
            // not flagged.
            atOdds = read && !query.value(0).isNull() && query.value(0).toLongLong() > counter.value;
        }
        if (atOdds)
            stray << QStringLiteral("row counter \"%1\"").arg(counter.table);
    }
    // *ok reports whether every read succeeded. On a failure the returned list holds only the
    // counters flagged before it or by type and ceiling alone.
    if (ok)
        *ok = read;
    return stray;
}

} // namespace SchoolFile
