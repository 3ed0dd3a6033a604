// A long list read as the keys of its rows first, and the values of only the rows that are wanted.
#pragma once

#include "core/masterlists.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The keys (an INTEGER column, `id` in the program's tables) of a list's rows
// in the list's order. ok is false (and keys empty) when the read failed;
// error then holds the driver's text.
struct KeyList
{
    bool ok = false;
    QString error;
    QList<qint64> keys;
};

// Runs a read whose first column is the key, with its bound values, and
// reads only that column.
KeyList readKeys(const QSqlDatabase &db, const QString &sql, const Bindings &values = {});

// How the values of a row read by key come out as text.
enum class RowText { AsStored, Trimmed };

// The rows of the given keys, in the order of the keys: `columns` read from
// `table` where `keyColumn` holds the key. A key whose row is gone (another
// desk deleted it since the keys were read) gives a row of empty texts, so a
// row of the list never takes another row's values. NULL reads as empty.
// The table and column names are the program's own, never input.
RowsResult readRowsOfKeys(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                          const QStringList &columns, const QList<qint64> &keys, RowText text);
