// The floor the benchmarks compare with: the program's statements through the bare SQLite C API.
#include "bench/baresql.h"

#include <QFile>

#include "core/dashboard.h"
#include "core/academicsession.h"
#include "core/dashboardtotals.h"
#include "fees/feedues.h"
#include "fees/receipttotals.h"
#include "students/studentcounts.h"
#include "core/schema.h"

#include <QHash>

#include <algorithm>

#include <sqlite3.h>

namespace BareSql {

// Keeps the result code of the preparation in prepared; on failure the handle may stay null, and
// the -1 length makes SQLite read the text up to its terminating zero.
Statement::Statement(sqlite3 *db, const char *sql)
{
    prepared = sqlite3_prepare_v2(db, sql, -1, &handle, nullptr);
}

// Finalizing a null handle does nothing, so a statement whose preparation failed is torn down the
// same way as one that succeeded.
Statement::~Statement()
{
    sqlite3_finalize(handle);
}

// SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, which is what lets callers pass a
// temporary such as value.toUtf8() that dies before the statement is stepped.
void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
{
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A name the statement does not contain gives index 0, and then nothing is bound rather than a
// wrong slot being filled.
void bindNamed(sqlite3_stmt *statement, const char *name, const QByteArray &text)
{
    const int index = sqlite3_bind_parameter_index(statement, name);
    if (index > 0)
        bindText(statement, index, text);
}

void Statement::text(int index, const QString &value)
{
    bindText(handle, index, value.toUtf8());
}

// The cache owns every statement it prepared, so each one is finalized here and none before.
StatementCache::~StatementCache()
{
    for (const auto &kept : std::as_const(m_statements))
        sqlite3_finalize(kept.second);
}

// Looks for an exact byte match of the SQL text; a hit is reset and its bindings cleared, so no
// earlier row position or bound value carries over into the new use.
sqlite3_stmt *StatementCache::statement(const QByteArray &sql)
{
    for (const auto &kept : std::as_const(m_statements)) {
        if (kept.first == sql) {
            sqlite3_reset(kept.second);
            sqlite3_clear_bindings(kept.second);
            return kept.second;
        }
    }
    sqlite3_stmt *prepared = nullptr;
    // A failed preparation is not cached and nullptr is returned, so the next call with the same
    // text tries to prepare it again.
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return nullptr;
    }
    m_statements.append({sql, prepared});
    return prepared;
}

// Resetting ends any step still in progress, so the statement the cache keeps does not go on
// holding an open read after this wrapper is gone.
Kept::~Kept()
{
    if (handle)
        sqlite3_reset(handle);
}

// False for a null handle, for the end of the rows and for any error alike, so a loop on step()
// simply stops in each of these cases.
bool Kept::step() const
{
    return handle && sqlite3_step(handle) == SQLITE_ROW;
}

void Kept::text(int index, const QString &value) const
{
    bindText(handle, index, value.toUtf8());
}

// An unknown name resolves to index 0, which SQLite refuses as out of range, so the value is
// silently not bound.
void Kept::text(const char *name, const QString &value) const
{
    text(sqlite3_bind_parameter_index(handle, name), value);
}

// A NULL column yields a null pointer, which becomes an empty QString.
QString Kept::textAt(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(handle, column)));
}

namespace {

// The dashboard's statements, word for word as the program runs them.
const char *const kCountAll = StudentCounts::AllStudents;
const char *const kCountFemale = StudentCounts::FemaleStudents;
const char *const kCountMale = StudentCounts::MaleStudents;
const char *const kToday = ReceiptTotals::TodaysCollection;
const char *const kTotal = ReceiptTotals::TotalCollection;
// Read in full by readAll, as the program reads the banner; only whether a row came back is
// reported.
const char *const kBanner =
    "SELECT inst_name, tagline, banner_text, banner_path FROM institution_profile WHERE id = 1";
const char *const kAccessCode = "SELECT access_code FROM institution_profile WHERE id = 1";

// Turns today into a LIKE prefix in the given format followed by '%', so a receipt date that
// starts with that day matches whatever follows it.
QByteArray todayPattern(const QDate &today, const char *format)
{
    return today.toString(QLatin1String(format)).toUtf8() + '%';
}

// Binds today in the three date spellings to :t1, :t2 and :t3 in turn; a name the statement lacks
// gives index 0 and that binding is skipped.
void bindTodayPatterns(sqlite3_stmt *statement, const QDate &today)
{
    static const char *const names[] = {":t1", ":t2", ":t3"};
    static const char *const formats[] = {"yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray pattern = todayPattern(today, formats[i]);
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, names[i]), pattern.constData(),
                          int(pattern.size()), SQLITE_TRANSIENT);
    }
}

// Returns 0 both for a real count of zero and for a statement that failed to prepare or gave no
// row.
qint64 countOf(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    qint64 value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Only statements that filter on the day get a date, through the optional today; a SUM over no
// rows is NULL, which sqlite3_column_double reads as 0.0.
double sumOf(sqlite3 *db, const char *sql, const QDate *today = nullptr)
{
    sqlite3_stmt *statement = nullptr;
    double value = 0.0;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        if (today)
            bindTodayPatterns(statement, *today);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_double(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

// Steps through every row, reading every column as the program's query
// object does.
bool readAll(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    // A failed preparation reports no row, the same as a query that matched nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    bool gotRow = false;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        gotRow = true;
        // Asking for each column as text makes SQLite convert every value, which is the work the
        // program's query object does when it reads a row.
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            sqlite3_column_text(statement, column);
    }
    sqlite3_finalize(statement);
    return gotRow;
}

// The sessions that have not begun on the day, among those `sql` lists.
QStringList unbegunAmong(sqlite3 *db, const char *sql, const QDate &today)
{
    QStringList unbegun;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const QString session = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            // Every session the statement lists is checked against today, and only those that have
            // not yet begun are kept.
            if (!AcademicSession::hasBegun(session, today))
                unbegun << session;
        }
    }
    sqlite3_finalize(statement);
    return unbegun;
}

// Binds the i-th session to :unbegun followed by i, so a list of two fills :unbegun0 and
// :unbegun1.
void bindUnbegun(sqlite3_stmt *statement, const QStringList &unbegun)
{
    for (int i = 0; i < unbegun.size(); ++i) {
        const QByteArray name = QStringLiteral(":unbegun%1").arg(i).toUtf8();
        const QByteArray value = unbegun.at(i).toUtf8();
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, name.constData()), value.constData(),
                          int(value.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

// Works out pending dues from every row: the UNION gathers each session named in either table
// once, the sessions not yet begun are handed to the dues statement and bound, and the per-student
// dues are summed; -1 when the statement fails or yields no row.
qint64 duesOverTheRows(sqlite3 *db, const QDate &today)
{
    const QStringList unbegun = unbegunAmong(
        db, "SELECT academic_session FROM student_sessions UNION SELECT academic_session FROM fee_receipts", today);
    const QByteArray sql =
        QStringLiteral("SELECT SUM(due_paise) FROM (%1)").arg(FeeDues::duesByStudent(false, unbegun)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    qint64 paise = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        bindUnbegun(statement, unbegun);
        if (sqlite3_step(statement) == SQLITE_ROW)
            paise = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return paise;
}

qint64 keptDues(sqlite3 *db, const QDate &today)
{
    // The running totals of each session beside the triggers' presence, as
    // the program reads them: a handful of rows; the sessions not begun left
    // out.
    const QByteArray sql = FeeDues::runningTotalsStatement().toUtf8();
    sqlite3_stmt *statement = nullptr;
    qint64 paise = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Column 1 holds the session and column 2 its running dues in paise; a session that
            // has not begun adds nothing.
            const QString session = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
            if (AcademicSession::hasBegun(session, today))
                paise += sqlite3_column_int64(statement, 2);
        }
    }
    sqlite3_finalize(statement);
    return paise;
}

// READWRITE with CREATE makes a missing file into a new, empty database; on failure the handle may
// still exist to carry the message, so it is closed either way and nullptr is returned.
sqlite3 *open(const QString &path, QString *error)
{
    sqlite3 *db = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       nullptr);
    if (result != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void close(sqlite3 *db)
{
    sqlite3_close(db);
}

// sqlite3_exec runs every statement in the text in turn; the message SQLite allocates is copied
// out and then freed, and it stays null when the call succeeds.
bool exec(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message);
    sqlite3_free(message);
    return false;
}

// -1 marks a statement that failed or gave no row, which keeps it apart from a real count of 0.
qint64 scalar(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Collects the first column of every row as text, in the order the rows arrive.
QStringList column(sqlite3 *db, const QString &sql)
{
    QStringList values;
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return values;
}

// Recomputes each figure from the rows themselves; dues arrive in paise, so 12345 paise shows as
// 123.45.
Figures dashboardOverEveryReceipt(sqlite3 *db, const QDate &today)
{
    Figures figures;
    figures.totalStudents = countOf(db, kCountAll);
    figures.femaleStudents = countOf(db, kCountFemale);
    figures.maleStudents = countOf(db, kCountMale);
    figures.todaysCollection = sumOf(db, kToday, &today);
    figures.totalCollection = sumOf(db, kTotal);
    figures.pendingDues = double(duesOverTheRows(db, today)) / 100.0;
    figures.bannerRowRead = readAll(db, kBanner);
    return figures;
}

// Reads the running figures kept beside the rows instead; only today's collection is still summed
// from the receipts.
Figures dashboard(sqlite3 *db, const QDate &today)
{
    Figures figures;
    // The running figures beside their trigger checks: one row each.
    {
        const QByteArray sql = ReceiptTotals::readStatement().toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            figures.totalCollection = double(sqlite3_column_int64(statement, 2)) / 100.0;
        sqlite3_finalize(statement);
    }
    {
        const QByteArray sql = StudentCounts::readStatement().toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            figures.totalStudents = sqlite3_column_int64(statement, 2);
            figures.femaleStudents = sqlite3_column_int64(statement, 3);
            figures.maleStudents = sqlite3_column_int64(statement, 4);
        }
        sqlite3_finalize(statement);
    }
    figures.pendingDues = double(keptDues(db, today)) / 100.0;
    figures.todaysCollection = sumOf(db, kToday, &today);
    figures.bannerRowRead = readAll(db, kBanner);
    return figures;
}

// The target is removed first so the copy lands in a fresh file; a step of -1 copies every page at
// once; error is written without a null check, so it must point somewhere.
bool copyTo(sqlite3 *from, const QString &to, QString *error)
{
    QFile::remove(to);
    sqlite3 *target = nullptr;
    if (sqlite3_open(QFile::encodeName(to).constData(), &target) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", from, "main");
    const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    if (!copied)
        *error = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    return copied;
}

void startup(sqlite3 *db, const QDate &today)
{
    for (const QString &pragma : Schema::startupPragmas())
        exec(db, pragma);
    for (const QString &statement : Schema::sharedTables() + Schema::startupExtras())
        exec(db, statement);
    // The running figures' check, and their one-time build on a file an
    // earlier version wrote.
    const QStringList rebuild = DashboardTotals::rebuildStatements();
    // expected is the number of objects the running figures need: tables, the indexes among the
    // rebuild statements, and triggers, so 2, 3 and 4 give 9, and a presence list of 8 rows sets
    // off the rebuild.
    const qsizetype indexes = std::count_if(rebuild.cbegin(), rebuild.cend(), [](const QString &statement) {
        return statement.startsWith(QLatin1String("CREATE INDEX"));
    });
    const qsizetype expected =
        DashboardTotals::tableStatements().size() + indexes + DashboardTotals::triggerNames().size();
    if (column(db, DashboardTotals::presenceStatement()).size() != expected) {
        // The rebuild runs inside a savepoint so it is released as a single unit; errors from the
        // individual statements are not looked at.
        exec(db, QStringLiteral("SAVEPOINT dashboard_totals"));
        for (const QString &statement : rebuild)
            exec(db, statement);
        exec(db, QStringLiteral("RELEASE dashboard_totals"));
    }
    // Reads the access code and then the dashboard, the two reads start-up does after preparing
    // the file.
    readAll(db, kAccessCode);
    dashboard(db, today);
}

// Gathers an EXPLAIN QUERY PLAN block for each dashboard statement; a statement that cannot be
// explained still gets a block, carrying the error text.
QStringList dashboardPlans(sqlite3 *db, const QDate &today)
{
    QStringList blocks;
    const QByteArray receipts = ReceiptTotals::readStatement().toUtf8();
    const QByteArray students = StudentCounts::readStatement().toUtf8();
    const QByteArray kept = FeeDues::duesByStudent(true, {}).toUtf8();
    for (const char *sql : {kCountAll, kCountFemale, kCountMale, kToday, kTotal, receipts.constData(),
                            students.constData(), kept.constData()}) {
        QString block = QString::fromLatin1(sql);
        sqlite3_stmt *statement = nullptr;
        const QByteArray explain = QByteArray("EXPLAIN QUERY PLAN ") + sql;
        if (sqlite3_prepare_v2(db, explain.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            block += QStringLiteral("\n    (cannot explain: %1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        } else {
            // Only the statements that take parameters are given today's patterns; the dues
            // statement is built with an empty list of unbegun sessions.
            if (sqlite3_bind_parameter_count(statement) > 0)
                bindTodayPatterns(statement, today);
            // Rows are (id, parent, unused, detail); indent each under its parent.
            QHash<int, int> depth;
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const int id = sqlite3_column_int(statement, 0);
                const int parent = sqlite3_column_int(statement, 1);
                // A top-level row, whose parent is 0, gets depth 1 and four spaces; a child of
                // that row gets depth 2 and eight spaces.
                depth[id] = depth.value(parent, 0) + 1;
                block += QLatin1Char('\n') + QString(4 * depth[id], QLatin1Char(' '))
                    + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
            }
        }
        sqlite3_finalize(statement);
        blocks << block;
    }
    return blocks;
}

} // namespace BareSql
