// Statements a hot path runs again and again, prepared once per open connection and kept.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;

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
