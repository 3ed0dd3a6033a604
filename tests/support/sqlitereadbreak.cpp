// A read that breaks part way, for tests: a statement stops with an error after handing out some of its rows.
#include "support/sqlitereadbreak.h"

#include "support/sqlitehandle.h"

#include <QByteArray>

#include <sqlite3.h>

namespace {

struct BreakState
{
    QByteArray text;
    int rowsLeft = 0;
    bool armed = false;
    bool done = false;
};

BreakState g_state;

// Each row a statement hands out: the one that uses up the rows arms the
// break for the statement's next step.
int countRow(unsigned type, void *, void *statement, void *)
{
    if (type != SQLITE_TRACE_ROW || g_state.done || g_state.armed)
        return 0;
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (!sql || !QByteArray(sql).contains(g_state.text))
        return 0;
    if (--g_state.rowsLeft <= 0)
        g_state.armed = true;
    return 0;
}

int interruptOnce(void *)
{
    if (!g_state.armed)
        return 0;
    g_state.armed = false;
    g_state.done = true;
    return 1;
}

} // namespace

SqliteReadBreak::SqliteReadBreak(const QSqlDatabase &db, const QString &sqlText, int rows)
{
    g_state = BreakState{sqlText.toUtf8(), rows, false, false};
    sqlite3 *connection = sqliteHandleOf(db);
    m_connection = connection;
    if (!connection)
        return;
    sqlite3_trace_v2(connection, SQLITE_TRACE_ROW, countRow, nullptr);
    sqlite3_progress_handler(connection, 1, interruptOnce, nullptr);
}

SqliteReadBreak::~SqliteReadBreak()
{
    if (!m_connection)
        return;
    auto *connection = static_cast<sqlite3 *>(m_connection);
    sqlite3_progress_handler(connection, 0, nullptr, nullptr);
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
}

bool SqliteReadBreak::broke() const
{
    return g_state.done;
}
