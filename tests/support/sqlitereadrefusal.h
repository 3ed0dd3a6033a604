// A read SQLite refuses, for tests: statements that read one column of one table fail to prepare, as on a damaged page.
#pragma once

#include <QSqlDatabase>
#include <QString>

// While it lives, every statement prepared on the connection that reads the
// column of the table fails ("access to table.column is prohibited"); other
// statements, writes of that column among them, run as before. One at a time.
class SqliteReadRefusal
{
public:
    SqliteReadRefusal(const QSqlDatabase &db, const QString &table, const QString &column);
    ~SqliteReadRefusal();

    SqliteReadRefusal(const SqliteReadRefusal &) = delete;
    SqliteReadRefusal &operator=(const SqliteReadRefusal &) = delete;

private:
    void *m_connection = nullptr;
};
