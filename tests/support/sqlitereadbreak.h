// A read that breaks part way, for tests: a statement stops with an error after handing out some of its rows.
#pragma once

#include <QSqlDatabase>
#include <QString>

// While it lives, the first statement on the connection whose SQL holds the
// text hands out `rows` rows and then fails ("interrupted"), as a read that
// meets a damaged page part way does. Once only; other statements run as
// before. One at a time.
class SqliteReadBreak
{
public:
    SqliteReadBreak(const QSqlDatabase &db, const QString &sqlText, int rows);
    ~SqliteReadBreak();

    SqliteReadBreak(const SqliteReadBreak &) = delete;
    SqliteReadBreak &operator=(const SqliteReadBreak &) = delete;

    // Whether the statement met the break.
    bool broke() const;

private:
    void *m_connection = nullptr;
};
