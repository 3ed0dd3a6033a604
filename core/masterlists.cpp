// Pieces shared by the academic screens' data code: bound statements, write results, trimmed read-outs, the faculty list.
#include "core/masterlists.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

bool runBound(QSqlQuery &query, const QString &sql, const Bindings &values)
{
    // Stop at a failed prepare: running regardless would replace its error
    // with a misleading one ("Parameter count mismatch").
    if (!query.prepare(sql))
        return false;
    for (const auto &value : values)
        query.bindValue(value.first, value.second);
    return query.exec();
}

WriteResult refusedWrite(const QString &sentence)
{
    WriteResult result;
    result.error = sentence;
    result.refused = true;
    return result;
}

WriteResult execWrite(const QSqlDatabase &db, const QString &sql, const Bindings &values, int *rowsAffected)
{
    WriteResult result;
    QSqlQuery query(db);
    result.ok = runBound(query, sql, values);
    // Most of these writes are single statements outside a transaction: one
    // that waited out the busy timeout behind another desk says so, in place
    // of the driver's "database is locked".
    if (!result.ok)
        result.error = saveFailureText(query.lastError());
    else if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return result;
}

RowsResult readTrimmedRows(const QSqlDatabase &db, const QString &sql, const Bindings &values)
{
    QSqlQuery query(db);
    // Read once, front to back: the driver need not keep every row for going back.
    query.setForwardOnly(true);
    if (!runBound(query, sql, values)) {
        RowsResult result;
        result.error = query.lastError().text();
        return result;
    }
    return readTrimmedRowsOf(query);
}

RowsResult readTrimmedRowsOf(QSqlQuery &query)
{
    RowsResult result;
    const int columns = query.record().count();
    while (query.next()) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i).toString().trimmed();
        result.rows << row;
    }
    // A read that fails part way (a damaged page, an interrupted statement)
    // ends the rows as the last row would: the rows read so far are no list.
    if (query.lastError().isValid()) {
        result.error = query.lastError().text();
        result.rows.clear();
        return result;
    }
    result.ok = true;
    return result;
}

QStringList readTrimmedColumn(const QSqlDatabase &db, const QString &sql, const Bindings &values, bool *ok)
{
    const RowsResult read = readTrimmedRows(db, sql, values);
    if (ok)
        *ok = read.ok;
    QStringList column;
    column.reserve(read.rows.size());
    for (const QStringList &row : read.rows)
        column << row.value(0);
    return column;
}

QList<FacultyMember> loadFacultyMembers(const QSqlDatabase &db)
{
    const RowsResult read = readTrimmedRows(db, QStringLiteral(
        "SELECT id, staff_name FROM staff_master WHERE designation LIKE '%Teacher%' "
        "OR designation LIKE '%Faculty%' OR designation LIKE '%Principal%' ORDER BY staff_name ASC"));
    QList<FacultyMember> members;
    members.reserve(read.rows.size());
    for (const QStringList &row : read.rows)
        members.append({row.value(0), row.value(1)});
    return members;
}
