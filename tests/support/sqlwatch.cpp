// Sees each statement the program runs, and whether the busy cursor showed while it ran.
#include "support/sqlwatch.h"

#include "support/sqlitehandle.h"

#include <QGuiApplication>

#include <sqlite3.h>

namespace {

// The statements of the watch that lives, or none. Connections opened while
// a watch lived keep their trace after it; they then note nothing.
QList<WatchedStatement> *g_seen = nullptr;

int noteStatement(unsigned type, void *, void *statement, void *)
{
    if (type != SQLITE_TRACE_STMT || !g_seen)
        return 0;
    const char *text = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    g_seen->append({QString::fromUtf8(text ? text : ""), QGuiApplication::overrideCursor() != nullptr});
    return 0;
}

void watch(sqlite3 *connection)
{
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, noteStatement, nullptr);
}

int watchNewConnection(sqlite3 *connection, const char **, const sqlite3_api_routines *)
{
    watch(connection);
    return SQLITE_OK;
}

using AutoExtension = void (*)();

AutoExtension autoExtension()
{
    return reinterpret_cast<AutoExtension>(&watchNewConnection);
}

} // namespace

SqlWatch::SqlWatch(const QSqlDatabase &db)
{
    Q_ASSERT(!g_seen);
    g_seen = new QList<WatchedStatement>;
    if (sqlite3 *connection = sqliteHandleOf(db))
        watch(connection);
    sqlite3_auto_extension(autoExtension());
}

SqlWatch::~SqlWatch()
{
    sqlite3_cancel_auto_extension(autoExtension());
    delete g_seen;
    g_seen = nullptr;
}

QList<WatchedStatement> SqlWatch::containing(const QString &part) const
{
    QList<WatchedStatement> found;
    for (const WatchedStatement &statement : *g_seen) {
        if (statement.sql.contains(part))
            found << statement;
    }
    return found;
}
