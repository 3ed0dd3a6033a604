// Pieces shared by the screens' data code: bound statements, write results, trimmed read-outs, the faculty list.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QPair>

class QSqlQuery;

// The outcome of one write: ok, or why not (the driver's error text, or
// busyDeskMessage() when another desk held the file past the busy timeout).
struct WriteResult
{
    bool ok = false;
    QString error;
    // The values typed were refused by a rule of what may be stored (a
    // name another record bears, a character no field holds): error is the
    // operator's sentence, and nothing was written. A screen shows it as a
    // refusal of input ("Validation Error"), not as a fault of the file.
    bool refused = false;
};

// A refusal of the values typed: the sentence, nothing written.
WriteResult refusedWrite(const QString &sentence);

// Named values bound to a statement, in order.
using Bindings = QList<QPair<QString, QVariant>>;

// Prepares the statement on the query, binds the named values and runs it;
// false when preparing or running fails (lastError() then tells which).
bool runBound(QSqlQuery &query, const QString &sql, const Bindings &values = {});

// Prepares one statement, binds the values and runs it. A failed prepare
// reports its own error (not the misleading one of running it regardless);
// a write that found the file busy past the timeout reports busyDeskMessage().
// *rowsAffected, when given, receives the number of rows the write touched.
WriteResult execWrite(const QSqlDatabase &db, const QString &sql, const Bindings &values,
                      int *rowsAffected = nullptr);

// Every row of a read, each value as trimmed text. ok is false (and rows
// empty) when the query failed; error then holds the driver's text.
struct RowsResult
{
    bool ok = false;
    QString error;
    QList<QStringList> rows;
};

// Runs a read with its bound values and returns its rows as trimmed text;
// not ok, and no rows, when it fails (part way too).
RowsResult readTrimmedRows(const QSqlDatabase &db, const QString &sql, const Bindings &values = {});
// The same of a query already run: every row it gives, as trimmed text.
RowsResult readTrimmedRowsOf(QSqlQuery &query);

// The first column of a read, each value trimmed; empty when the query
// failed (*ok, when given, tells which).
QStringList readTrimmedColumn(const QSqlDatabase &db, const QString &sql, const Bindings &values = {},
                              bool *ok = nullptr);

// A staff member offered by the faculty pickers.
struct FacultyMember
{
    QString id;   // staff_master.id as text
    QString name; // staff_name, trimmed
};

// Staff whose designation contains "Teacher", "Faculty" or "Principal" (in any
// letter case, as SQLite's LIKE compares ASCII letters), ordered by name.
// Staff who have left stay in the list: these pickers apply no status filter.
QList<FacultyMember> loadFacultyMembers(const QSqlDatabase &db);
