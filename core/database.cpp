// The one database connection every screen shares, and the routine that opens it.
#include "core/database.h"

#include "core/apppaths.h"
#include "core/prompts.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include <algorithm>

// Reuses the connection already registered under the name (asking Qt to open it), or registers a
// new SQLite connection on the program's database file. One open attempt is made, and a failure is
// not reported here: callers check isOpen() and lastError().
QSqlDatabase takeConnection(const QString &connectionName)
{
    QSqlDatabase db;
    if (QSqlDatabase::contains(connectionName)) {
        db = QSqlDatabase::database(connectionName, true);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(AppPaths::databaseFilePath());
    }
    if (!db.isOpen())
        db.open();
    return db;
}

namespace {

// One query object runs every statement in turn. A failing statement neither stops the later ones
// nor is reported.
void runIgnoringResults(const QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &statement : statements)
        query.exec(statement);
}

bool runsPragmas(DbForm form)
{
    return form == DbForm::Standard || form == DbForm::Quiet || form == DbForm::Terse
        || form == DbForm::Strict;
}

// Picks the failure box for the form. Quiet and Plain stay silent, and Bare shows the caller's own
// box when one is given, else the standard text.
void showOpenFailure(DbForm form, QWidget *screen, const QSqlDatabase &db,
                     const std::function<void(const QSqlDatabase &)> &ownFailureBox)
{
    const QString title = QStringLiteral("Database Error");
    const QString path = db.databaseName();
    const QString error = db.lastError().text();
    switch (form) {
    case DbForm::Standard:
        Prompts::critical(screen, title,
                          QStringLiteral("Unable to open database file.\n\nPath: %1\nError: %2").arg(path, error));
        break;
    case DbForm::Bare:
        if (ownFailureBox)
            ownFailureBox(db);
        else
            Prompts::critical(screen, title,
                              QStringLiteral("Unable to open database file.\n\nPath: %1\nError: %2").arg(path, error));
        break;
    case DbForm::Terse:
        Prompts::critical(screen, title, QStringLiteral("Unable to open database."));
        break;
    case DbForm::Strict:
        Prompts::critical(screen, title,
                          QStringLiteral("Unable to open database.\n\nPath: %1\n\nError: %2").arg(path, error));
        break;
    case DbForm::Reporting:
        Prompts::critical(screen, title, error);
        break;
    case DbForm::Quiet:
    case DbForm::Plain:
        break;
    }
}

} // namespace

QSqlDatabase initDatabase(DbForm form, QWidget *screen, const QStringList &ownStatements,
                          const std::function<void(const QSqlDatabase &)> &ownFailureBox,
                          const QString &connectionName)
{
    QSqlDatabase db = takeConnection(connectionName);

    if (form == DbForm::Plain) {
        runIgnoringResults(db, ownStatements);
        return db;
    }

    if (!db.isOpen()) {
        showOpenFailure(form, screen, db, ownFailureBox);
        if (form == DbForm::Reporting)
            runIgnoringResults(db, ownStatements);
        return db;
    }

    if (runsPragmas(form)) {
        // A write waits up to 8000 ms for another connection's lock before failing as busy. WAL
        // lets readers go on while one connection writes.
        QStringList pragmas{QStringLiteral("PRAGMA busy_timeout = 8000;"),
                            QStringLiteral("PRAGMA journal_mode = WAL;")};
        if (form == DbForm::Strict)
            pragmas << QStringLiteral("PRAGMA foreign_keys = ON;");
        runIgnoringResults(db, pragmas);
    }
    runIgnoringResults(db, ownStatements);
    return db;
}

// The inner scope destroys the local handle before removeDatabase(), which Qt warns about while a
// handle to the connection is still alive.
void removeConnection(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool ensureColumn(const QSqlDatabase &db, const QString &table, const QString &column,
                  const QString &declaration)
{
    // Table and column names come from the program's own constants, never
    // from input; PRAGMA and ALTER cannot take bound names.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (query.next()) {
        if (query.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, declaration));
}

bool schemaObjectExists(const QSqlDatabase &db, const QString &type, const QString &name)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"));
    query.addBindValue(type);
    query.addBindValue(name);
    return query.exec() && query.next();
}

// Takes the larger of the highest id present and the AUTOINCREMENT counter, so ids freed by
// deletes are not handed out again. For example, ids up to 7 with seq 10 give 11. An empty table
// with no counter gives 1, because MAX(id) is NULL and reads as 0.
qint64 nextRowId(const QSqlDatabase &db, const QString &table)
{
    qint64 highest = 0;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The table name is the program's own constant, never input.
    if (query.exec(QStringLiteral("SELECT MAX(id) FROM %1").arg(quotedIdentifier(table))) && query.next())
        highest = std::max<qint64>(highest, query.value(0).toLongLong());
    query.finish();
    // sqlite_sequence exists once any AUTOINCREMENT table was made.
    if (hasTable(db, QStringLiteral("sqlite_sequence"))) {
        query.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        query.addBindValue(table);
        if (query.exec() && query.next())
            highest = std::max<qint64>(highest, query.value(0).toLongLong());
    }
    return highest + 1;
}

// Doubles any embedded double quote, so a"b becomes "a""b".
QString quotedIdentifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Worked example: a native code of 517 gives 517 & 0xff = 5. A code that is not a number gives 0.
int sqliteResultCode(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return 0;
    // The driver reports SQLite's result code; an extended code keeps the
    // primary one in its low byte.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

// A successful BEGIN means no transaction was open, so it is undone at once with ROLLBACK.
bool inTransaction(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return false;
    // A plain BEGIN touches no file: it fails only inside a transaction.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("BEGIN")))
        return true;
    probe.exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool isBusyError(const QSqlError &error)
{
    // SQLITE_BUSY 5, SQLITE_LOCKED 6.
    const int code = sqliteResultCode(error);
    return code == 5 || code == 6;
}

QString busyDeskMessage()
{
    return QStringLiteral("Another desk is busy saving to the school file, so nothing was stored.\n"
                          "Please try again in a moment.");
}

QString saveFailureText(const QSqlError &error)
{
    return isBusyError(error) ? busyDeskMessage() : error.text();
}

// Appends the busy reason only when errorText is exactly the busy message, that is, text
// saveFailureText() produced for a busy or locked error.
QString withBusyDeskReason(const QString &ownWords, const QString &errorText)
{
    if (errorText != busyDeskMessage())
        return ownWords;
    return ownWords + QStringLiteral("\n\n") + busyDeskMessage();
}

// BEGIN IMMEDIATE takes the write lock at the start, so a busy database shows here rather than at
// the first write. When the connection is closed or the lock is refused, m_active stays false and
// m_errorText holds the reason.
ScopedTransaction::ScopedTransaction(QSqlDatabase db)
    : m_db(std::move(db))
{
    if (!m_db.isOpen()) {
        m_errorText = m_db.lastError().text();
        return;
    }
    // The driver's own transaction() begins deferred; the statement is run
    // here instead, and commit() and rollback() go through the driver as
    // before (they only run COMMIT and ROLLBACK).
    QSqlQuery begin(m_db);
    m_active = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_active)
        m_errorText = saveFailureText(begin.lastError());
}

// Anything not committed is rolled back. After commit() this does nothing.
ScopedTransaction::~ScopedTransaction()
{
    rollback();
}

bool ScopedTransaction::commit()
{
    if (!m_active)
        return false;
    // Cleared before committing, so a second commit() or the destructor's rollback does nothing.
    m_active = false;
    if (m_db.commit())
        return true;
    m_errorText = saveFailureText(m_db.lastError());
    // A failed COMMIT is rolled back here, which leaves the connection outside any transaction.
    m_db.rollback();
    return false;
}

void ScopedTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.rollback();
}
