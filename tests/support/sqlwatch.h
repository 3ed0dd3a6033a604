// Sees each statement the program runs, and whether the busy cursor showed while it ran.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

struct WatchedStatement
{
    QString sql;
    bool busyCursor = false; // the wait cursor showed when the statement started
};

// While it lives, every statement started on the given connection, and on
// every connection opened meanwhile (a backup's own connection), is noted
// with the state of the override cursor at that moment: from inside the
// read itself, where no event of the window could look. One at a time.
class SqlWatch
{
public:
    explicit SqlWatch(const QSqlDatabase &db);
    ~SqlWatch();
    SqlWatch(const SqlWatch &) = delete;
    SqlWatch &operator=(const SqlWatch &) = delete;

    // The statements seen so far whose text holds the part, in order.
    QList<WatchedStatement> containing(const QString &part) const;
};
