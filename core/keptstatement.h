// Statements run again and again with other values, prepared once on their connection and kept with it.
#pragma once

#include "core/masterlists.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

class QSqlDriver;
class QVariant;

// A statement a screen runs on every click with other values (the marks
// sheet of a subject, a student's report card, the class's marks): on a read
// of a few dozen rows, preparing the statement costs as much as running it,
// so it is prepared once on its connection and kept there for the next run.
// The kept statement lives as long as the connection (it goes with the
// connection's driver), is prepared again once the connection has been
// closed and opened since (a restore that could not go ahead), and is
// finished whenever a KeptStatement lets go of it, so that it never holds a
// read open between runs. While one KeptStatement holds it, another of the
// same text runs a statement of its own.
class KeptStatement
{
public:
    KeptStatement(const QSqlDatabase &db, const QString &sql);
    ~KeptStatement();

    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    // Prepares the statement unless it is prepared already; false when it
    // cannot be (query().lastError() says why). A statement prepared here
    // is run by binding its values on query() and running query().exec().
    bool prepare();

    // Binds the named values and runs the statement, forward only; false
    // when it could not be prepared or run (query().lastError() says which).
    bool run(const Bindings &values);

    // The statement's rows after run(); finished when this object goes.
    QSqlQuery &query() { return *m_query; }

    // Runs the statement and hands each row to `row` (the query stands on
    // it). Returns the driver's text when the statement could not be run or
    // stopped part way (the rows handed on then stand for nothing: a read
    // cut short is no list), else an empty text.
    QString eachRow(const Bindings &values, const std::function<void(const QSqlQuery &)> &row);

    // Runs the statement and reads every row as trimmed text (as
    // readTrimmedRows does with a statement of its own).
    RowsResult trimmedRows(const Bindings &values);

private:
    QString m_sql;
    QSqlQuery *m_query = nullptr;
    std::unique_ptr<QSqlQuery> m_own; // when the connection's is in use or cannot be kept
    QSqlDriver *m_driver = nullptr;   // whose kept statement this holds (nullptr: m_own)
};

// A text column a statement reads as "CAST(column AS BLOB)": its stored
// bytes (UTF-8), made into text here; a NULL gives an empty text. The
// driver's own way with a text column (SQLite turns it into UTF-16 first,
// then the driver copies that) costs more than all the rest of a row of a
// sheet, and the text comes out the same.
QString storedText(const QVariant &bytes);
