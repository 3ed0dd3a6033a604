// A forward-only read of one statement through the connection's own SQLite handle, for lists of hundreds of thousands of rows.
#pragma once

#include "core/masterlists.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// The open connection's SQLite handle; null when it is closed or not SQLite's.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// Qt's driver makes every value of every row a QVariant, and every text
// a QString by way of UTF-16, before the caller takes the one it wants:
// over ten years of receipts that per-value work cost more than SQLite's
// own read. A long read that needs no more goes through the connection's
// own SQLite handle (the same library and the same connection Qt's driver
// uses: its transaction, its busy timeout and its pragmas hold here too)
// with this reader, and through nothing else.
//
// The statement is prepared with its named values bound (never spliced
// into the text) when the reader is made, stepped row by row with next(),
// reset as soon as the read ends, fails or finish() is called (a statement
// left on a row would keep a read of the file open), and finalised when the
// reader goes. A reader lives inside one function: it must be gone before
// the connection is closed.
//
// The getters read a value as Qt's driver would have handed it over
// (QSqlQuery::value(column).toDouble() and the like), so an oddly stored
// value (an amount kept as text, a NULL, a fraction in an integer column)
// reads as it always did; a value of the type the column is meant to hold
// is taken straight from SQLite.
//
// Errors are reported as QSqlQuery reports them: lastError() is the
// driver's error of the same failure (the same texts, type and SQLite
// result code), and lastError().text() is what a screen shows.
class SqliteReader
{
public:
    SqliteReader(const QSqlDatabase &db, const QString &sql, const Bindings &values = {});
    ~SqliteReader();

    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    // The next row: true when the reader stands on one; false at the end of
    // the rows or when the read failed (failed() tells which), and from
    // then on. Either way the statement is reset then.
    bool next();
    // Lets go of the read now, before its last row; next() gives no more.
    void finish();

    // Whether preparing, binding or a step failed; lastError() says why.
    bool failed() const { return m_error.isValid(); }
    QSqlError lastError() const { return m_error; }

    int columnCount() const;

    // The values of the row the reader stands on (columns from 0).
    bool isNull(int column) const;
    qint64 toLongLong(int column) const;
    double toDouble(int column) const;
    // A NULL gives a null text.
    QString toString(int column) const;
    // The stored bytes of a text or blob (UTF-8 for a text), valid until
    // the next step; empty for a NULL; a number as the driver writes it.
    QByteArrayView bytes(int column) const;
    // The bytes of a column the statement casts AS BLOB (or of a text
    // column), straight from SQLite, for reads of hundreds of thousands of
    // rows: valid until the next step; empty for a NULL as for an empty value
    // (isNull() tells them apart); a number as SQLite writes it.
    QByteArrayView blob(int column) const;
    // The value as Qt's driver gives it.
    QVariant value(int column) const;

private:
    bool bindValue(int index, const QVariant &value);
    void fail(const QString &driverText, QSqlError::ErrorType type, int code);
    void reset();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QSqlError m_error;
    bool m_ended = false;
    // The texts of numbers asked for as bytes, one per column.
    mutable QList<QByteArray> m_numberTexts;
};
