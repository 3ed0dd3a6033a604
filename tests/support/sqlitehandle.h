// The SQLite connection under a Qt one, for the test helpers that work on SQLite itself.
#pragma once

#include "core/sqlitereader.h"

#include <QSqlDatabase>

#include <sqlite3.h>

// The open connection's SQLite handle; null when it is closed or not SQLite's.
inline sqlite3 *sqliteHandleOf(const QSqlDatabase &db)
{
    return sqliteHandle(db);
}
