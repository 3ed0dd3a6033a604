// A long list read as the keys of its rows first, and the values of only the rows that are wanted.
#include "core/keyedrows.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

// Column 0 of each row is read as a 64-bit key, in the order the statement returns them; on a
// failed run error gets the driver's text and ok is not set.
KeyList readKeys(const QSqlDatabase &db, const QString &sql, const Bindings &values)
{
    KeyList result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values)) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next())
        result.keys << query.value(0).toLongLong();
    result.ok = true;
    return result;
}

RowsResult readRowsOfKeys(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                          const QStringList &columns, const QList<qint64> &keys, RowText text)
{
    RowsResult result;
    // No keys means no statement at all and an ok, empty result.
    if (keys.isEmpty()) {
        result.ok = true;
        return result;
    }
    // All the keys travel in one bound value: however many rows are wanted,
    // it is one statement with one value bound.
    QString keyArray = QStringLiteral("[");
    // For keys 7, 42 and 3 the loop builds the text [7,42,3], which json_each turns into one row
    // per key.
    keyArray.reserve(int(keys.size()) * 8 + 2);
    for (int i = 0; i < keys.size(); ++i) {
        if (i > 0)
            keyArray += QLatin1Char(',');
        keyArray += QString::number(keys.at(i));
    }
    keyArray += QLatin1Char(']');

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The key column is selected first, so the wanted columns are read from index 1 upward.
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (SELECT value FROM json_each(:keys))")
                            .arg(keyColumn, columns.join(QStringLiteral(", ")), table);
    if (!runBound(query, sql, {{QStringLiteral(":keys"), keyArray}})) {
        result.error = query.lastError().text();
        return result;
    }
    // Rows come back in whatever order SQLite returns them; they are collected by key, then laid
    // out in the order of keys.
    QHash<qint64, QStringList> byKey;
    byKey.reserve(keys.size());
    const int columnCount = int(columns.size());
    while (query.next()) {
        QStringList row;
        row.reserve(columnCount);
        for (int column = 1; column <= columnCount; ++column) {
            const QString value = query.value(column).toString();
            row << (text == RowText::Trimmed ? value.trimmed() : value);
        }
        byKey.insert(query.value(0).toLongLong(), row);
    }
    // A key with no row gets columnCount empty texts, so the result has one row per key: keys [5,
    // 9] with row 9 missing give empty texts as the second row.
    const QStringList gone = QList<QString>(columnCount);
    result.rows.reserve(keys.size());
    for (qint64 key : keys)
        result.rows << byKey.value(key, gone);
    result.ok = true;
    return result;
}
