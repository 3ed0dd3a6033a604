// The floor the benchmarks compare with: the program's statements through the bare SQLite C API.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace BareSql {

// Binds text bytes (copied) to the 1-based parameter; by name, only when
// the statement has that parameter.
void bindText(sqlite3_stmt *statement, int index, const QByteArray &text);
void bindNamed(sqlite3_stmt *statement, const char *name, const QByteArray &text);

// One prepared statement, finalised when it goes. prepared holds the result
// of preparing it (SQLite's own code; 0 is success).
struct Statement
{
    sqlite3_stmt *handle = nullptr;
    int prepared = 1;
    Statement() = default;
    Statement(sqlite3 *db, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // Binds text (copied) to the 1-based parameter.
    void text(int index, const QString &value);
};

// Statements prepared once on a handle and run again, as the program keeps
// its hot statements prepared (PreparedStatements): the floor of such work
// pays no compiling either. Each is reset, its bindings cleared, when handed
// out; all are finalised when the cache goes.
class StatementCache
{
public:
    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    sqlite3 *db() const { return m_db; }
    // The statement of `sql`, ready for binding; nullptr when it does not prepare.
    sqlite3_stmt *statement(const QByteArray &sql);

private:
    sqlite3 *m_db;
    QList<QPair<QByteArray, sqlite3_stmt *>> m_statements;
};

// A statement of a cache, reset when its use is over (a statement left on a
// row would hold a read on the file).
struct Kept
{
    sqlite3_stmt *handle = nullptr;
    Kept(StatementCache &cache, const QByteArray &sql) : handle(cache.statement(sql)) {}
    Kept(StatementCache &cache, const QString &sql) : Kept(cache, sql.toUtf8()) {}
    Kept(StatementCache &cache, const char *sql) : Kept(cache, QByteArray(sql)) {}
    ~Kept();
    Kept(const Kept &) = delete;
    Kept &operator=(const Kept &) = delete;

    bool step() const;
    // Binds a text by position, or to the named parameter.
    void text(int index, const QString &value) const;
    void text(const char *name, const QString &value) const;
    QString textAt(int column) const;
};

// The dashboard's figures as the bare statements give them.
struct Figures
{
    qint64 totalStudents = 0;
    qint64 femaleStudents = 0;
    qint64 maleStudents = 0;
    double todaysCollection = 0.0;
    double totalCollection = 0.0;
    double pendingDues = 0.0;
    bool bannerRowRead = false;
};

// A fresh handle on the file (read-write, as the program opens it), or
// nullptr with *error set.
sqlite3 *open(const QString &path, QString *error);
void close(sqlite3 *db);

// The dashboard's reload as it is read without running figures: the counts
// over every student, the all-time total over every receipt, and the
// pending dues by one grouped statement that works the dues rule out from
// the rows (FeeDues::duesByStudent over the rows). Each statement prepared,
// bound, stepped and finalised as the program does.
Figures dashboardOverEveryReceipt(sqlite3 *db, const QDate &today);

// What every student owes on the day, in paise: by the one grouped statement
// over the rows, and from the kept running totals of each session.
qint64 duesOverTheRows(sqlite3 *db, const QDate &today);
qint64 keptDues(sqlite3 *db, const QDate &today);

// The program's reload of the dashboard: the same statements in the same
// order as the program runs them while the running figures are live.
Figures dashboard(sqlite3 *db, const QDate &today);

// What start-up asks of the database on a fresh handle: the connection
// settings, the shared tables and start-up extras, the running figures'
// completeness check, the access-code read and one dashboard load.
void startup(sqlite3 *db, const QDate &today);

// A copy of the file under `from` as it stands (writes still in its
// write-ahead log included) at `to`, through SQLite's own backup; false with
// *error when it could not be made.
bool copyTo(sqlite3 *from, const QString &to, QString *error);

// Runs one statement; false (with *error) when it fails.
bool exec(sqlite3 *db, const QString &sql, QString *error = nullptr);

// A single whole number (for counts); -1 when the statement fails.
qint64 scalar(sqlite3 *db, const QString &sql);

// The first column of every row, as text.
QStringList column(sqlite3 *db, const QString &sql);

// EXPLAIN QUERY PLAN for each of the dashboard's statements (both ways),
// with the values it binds: one block of indented lines per statement.
QStringList dashboardPlans(sqlite3 *db, const QDate &today);

} // namespace BareSql
