// The one database connection every screen shares, and the routine that opens it.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlError;
class QWidget;

// Name of the connection shared by the whole process.
inline constexpr char kMainConnection[] = "class_master_db";

// How a screen's opening routine behaves: which PRAGMAs it runs, which box a
// failed open shows and whether the screen's own statements still run.
enum class DbForm {
    Standard,  // busy timeout + WAL; full "Unable to open database file." box; schema only when open
    Quiet,     // busy timeout + WAL; no box; schema only when open
    Terse,     // busy timeout + WAL; "Unable to open database." box; schema only when open
    Strict,    // busy timeout + WAL + foreign keys; box with an extra blank line; schema only when open
    Bare,      // no PRAGMA; standard box unless the screen gives its own; schema only when open
    Plain,     // no PRAGMA; open result not looked at; schema always runs
    Reporting, // no PRAGMA; box with the driver's text alone; schema always runs
};

// Takes the named connection: the registered one (opened if closed) or a new
// "QSQLITE" connection on the database file. The open result can be read
// from isOpen().
QSqlDatabase takeConnection(const QString &connectionName = QLatin1String(kMainConnection));

// The screen opening routine every screen runs from its constructor. Runs the
// form's PRAGMAs and then each of the screen's own statements (CREATE TABLE
// IF NOT EXISTS, ALTER TABLE ... ADD COLUMN, seed rows), ignoring their
// results. A bare-form screen with a box of its own passes it as
// ownFailureBox; it then replaces the standard box.
QSqlDatabase initDatabase(DbForm form, QWidget *screen,
                          const QStringList &ownStatements = {},
                          const std::function<void(const QSqlDatabase &)> &ownFailureBox = {},
                          const QString &connectionName = QLatin1String(kMainConnection));

// Closes and unregisters the shared connection (restore and wipe do this);
// the next takeConnection() registers it afresh.
void removeConnection(const QString &connectionName = QLatin1String(kMainConnection));

// Adds a column unless the table already has it (looked up in PRAGMA
// table_info). Returns true when the column exists afterwards.
bool ensureColumn(const QSqlDatabase &db, const QString &table, const QString &column,
                  const QString &declaration);

// Whether the file holds a schema object ("table", "index", "trigger" or
// "view") of that name. A look that fails counts as missing.
bool schemaObjectExists(const QSqlDatabase &db, const QString &type, const QString &name);
inline bool hasTable(const QSqlDatabase &db, const QString &table)
{
    return schemaObjectExists(db, QStringLiteral("table"), table);
}

// The id an AUTOINCREMENT table gives its next row: one above the highest id
// it ever held (SQLite keeps that in sqlite_sequence, so rows deleted since,
// by a reset or a wipe, still count) or above the highest stored id,
// whichever is larger; 1 for a table that never held a row or cannot be
// read. Numbers made from it are never given twice.
qint64 nextRowId(const QSqlDatabase &db, const QString &table);

// A table, column or other name read from sqlite_master, in double quotes
// with inner quotes doubled: such names cannot be bound, so they are quoted.
QString quotedIdentifier(QString name);

// SQLite's primary result code of a failed statement, open or commit
// (SQLITE_FULL 13, SQLITE_CANTOPEN 14, ...), which tells failures apart
// whatever language the driver's text is in; 0 when the error carries none.
int sqliteResultCode(const QSqlError &error);

// Whether the connection is inside a transaction. On some failures (a full
// disk, a disk error, memory running out) SQLite undoes the whole
// transaction by itself, and every statement after that would be committed
// on its own: a caller that must keep its work whole looks here after a
// failure before it runs anything more.
bool inTransaction(const QSqlDatabase &db);

// True when a statement failed because another connection to the file held
// its lock past the busy timeout ("database is locked", "database table is
// locked" and their variants).
bool isBusyError(const QSqlError &error);

// What a save that failed that way tells the operator: another desk was busy
// saving, and this save stored nothing. Every save's failure box shows it in
// place of the driver's text.
QString busyDeskMessage();

// A save's failure text: busyDeskMessage() when another desk held the lock,
// otherwise the driver's text of the error.
QString saveFailureText(const QSqlError &error);

// A failure box whose own words name no reason keeps those words; when the
// failure was another desk holding the file (errorText is busyDeskMessage())
// that message follows them after a blank line, or the operator could not
// tell that trying again would work.
QString withBusyDeskReason(const QString &ownWords, const QString &errorText);

// A transaction that rolls back when it goes out of scope uncommitted.
// Every multi-statement write runs inside one.
//
// It begins with BEGIN IMMEDIATE, not the driver's plain (deferred) BEGIN:
// the write lock is taken at the start, waiting up to the busy timeout while
// another desk writes to the same file. A deferred transaction that reads
// first and writes afterwards cannot wait: once another connection has
// committed since its read, its first write fails at once with "database is
// locked". Taking the lock first also lets a writer read a number (the next
// free receipt or voucher number) that no other desk can take before the
// commit.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(QSqlDatabase db);
    ~ScopedTransaction();

    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    // False when the transaction could not be begun.
    bool isActive() const { return m_active; }

    // Commits; a failed commit is rolled back and reported as false.
    bool commit();

    // Rolls back now (no-op when already finished).
    void rollback();

    // The text of the last failure (begin or commit): busyDeskMessage() when
    // another desk held the write lock past the busy timeout, otherwise the
    // driver's text.
    QString errorText() const { return m_errorText; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QString m_errorText;
};
