// Statements a hot path runs again and again, prepared once per open connection and kept.
#pragma once

#include "core/masterlists.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Preparing a statement compiles every trigger it may fire, the triggers
// those fire included. The fee receipt's rows fire the triggers that keep
// each student's dues; compiling them again at every receipt saved cost
// more than the save's own work. A statement kept here is prepared once on
// an open connection and run again while the connection stays the same: a
// connection closed (its statements finalised) or removed and added again
// prepares afresh.
namespace PreparedStatements {

// The query of `sql` on the connection (forward only), prepared now or kept
// from an earlier call; its bound values are the caller's to set. nullptr,
// with the driver's text in *error, when it could not be prepared.
QSqlQuery *query(const QSqlDatabase &db, const QString &sql, QString *error = nullptr);

// The same, its named values bound and run: the query to read the rows of
// (the caller finishes it when done: a statement left on a row holds a read
// on the file); nullptr, with the driver's text in *error, when it could not
// be prepared or run.
QSqlQuery *run(const QSqlDatabase &db, const QString &sql, const QList<QPair<QString, QVariant>> &values,
               QString *error = nullptr);

// Lets go of every statement kept for the connection.
void forget(const QSqlDatabase &db);

} // namespace PreparedStatements

// One run of a kept statement by a screen that runs it on every click with
// other values (the marks sheet of a subject, a student's report card, the
// class's marks): on a read of a few dozen rows, preparing the statement
// costs as much as running it. It takes the connection's kept statement
// (PreparedStatements::query) and finishes it when it goes, so that no read
// is held open between runs. While one KeptStatement holds it, another of
// the same text runs a statement of its own; so does one whose statement
// cannot be prepared (query().lastError() then says why).
class KeptStatement
{
public:
    KeptStatement(const QSqlDatabase &db, const QString &sql);
    ~KeptStatement();

    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    // Whether the statement is prepared, preparing it if need be; false when
    // it cannot be (query().lastError() says why). A statement prepared here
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
    std::shared_ptr<QSqlQuery> m_kept; // the connection's, held for this run
    std::unique_ptr<QSqlQuery> m_own;  // when the connection's is held or cannot be prepared
    bool m_ownPrepared = false;
};

// A text column a statement reads as "CAST(column AS BLOB)": its stored
// bytes (UTF-8), made into text here; a NULL gives an empty text. The
// driver's own way with a text column (SQLite turns it into UTF-16 first,
// then the driver copies that) costs more than all the rest of a row of a
// sheet, and the text comes out the same.
QString storedText(const QVariant &bytes);
