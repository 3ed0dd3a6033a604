// A read SQLite refuses, for tests: statements that read one column of one table fail to prepare, as on a damaged page.
#include "support/sqlitereadrefusal.h"

#include "support/sqlitehandle.h"

#include <QByteArray>

#include <sqlite3.h>

namespace {

QByteArray g_table;
QByteArray g_column;

int refuseTheColumn(void *, int action, const char *table, const char *column, const char *, const char *)
{
    if (action == SQLITE_READ && table && column && sqlite3_stricmp(table, g_table.constData()) == 0
        && sqlite3_stricmp(column, g_column.constData()) == 0)
        return SQLITE_DENY;
    return SQLITE_OK;
}

} // namespace

SqliteReadRefusal::SqliteReadRefusal(const QSqlDatabase &db, const QString &table, const QString &column)
{
    g_table = table.toUtf8();
    g_column = column.toUtf8();
    sqlite3 *connection = sqliteHandleOf(db);
    m_connection = connection;
    if (connection)
        sqlite3_set_authorizer(connection, refuseTheColumn, nullptr);
}

SqliteReadRefusal::~SqliteReadRefusal()
{
    if (m_connection)
        sqlite3_set_authorizer(static_cast<sqlite3 *>(m_connection), nullptr, nullptr);
}
