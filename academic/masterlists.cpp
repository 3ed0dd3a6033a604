// Pieces shared by the academic master screens' data code: write results, trimmed read-outs, the faculty list.
#include "academic/masterlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// Prepares sql, binds each named value in list order and runs it. When the prepare fails, only
// error is set and the statement never runs.
WriteResult execWrite(const QSqlDatabase &db, const QString &sql, const Bindings &values, int *rowsAffected)
{
    WriteResult result;
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        result.error = query.lastError().text();
        return result;
    }
    for (const auto &value : values)
        query.bindValue(value.first, value.second);
    result.ok = query.exec();
    if (!result.ok)
        result.error = query.lastError().text();
    else if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return result;
}

// Each column of each row becomes trimmed text. A failed prepare or exec returns at once with the
// error and no rows.
RowsResult readTrimmedRows(const QSqlDatabase &db, const QString &sql)
{
    RowsResult result;
    QSqlQuery query(db);
    if (!query.prepare(sql) || !query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    // The column count is read once from the result record, so every row list has the same length.
    const int columns = query.record().count();
    while (query.next()) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i).toString().trimmed();
        result.rows << row;
    }
    result.ok = true;
    return result;
}

// On failure the list is empty, the same as for a successful read of no rows. Only *ok tells the
// two cases apart.
QStringList readTrimmedColumn(const QSqlDatabase &db, const QString &sql, bool *ok)
{
    const RowsResult read = readTrimmedRows(db, sql);
    if (ok)
        *ok = read.ok;
    QStringList values;
    values.reserve(read.rows.size());
    for (const QStringList &row : read.rows)
        values << row.value(0);
    return values;
}

// Staff whose designation contains Teacher, Faculty or Principal, ordered by name. A failed read
// gives an empty list and reports no error.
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
