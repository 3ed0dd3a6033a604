// Statements a hot path runs again and again, prepared once per open connection and kept.
#include "core/preparedstatements.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <memory>

namespace PreparedStatements {

namespace {

// The statements kept for one connection, with the driver they were
// prepared on.
struct Kept
{
    QPointer<QSqlDriver> driver;
    QHash<QString, std::shared_ptr<QSqlQuery>> queries;
};

QHash<QString, Kept> &kept()
{
    static QHash<QString, Kept> all;
    return all;
}

// The kept statements go before the application does: the driver's plugin
// that runs their destructors is gone by the time static objects are.
void forgetAll()
{
    kept().clear();
}

// Whether SQLite still holds the statement: closing a connection finalises
// every statement prepared on it, and the result then holds none.
bool stillPrepared(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return false;
    const QVariant handle = result->handle();
    return handle.isValid() && handle.constData() && *static_cast<void *const *>(handle.constData()) != nullptr;
}

} // namespace

QSqlQuery *query(const QSqlDatabase &db, const QString &sql, QString *error)
{
    static const bool cleanedAtExit = [] {
        qAddPostRoutine(forgetAll);
        return true;
    }();
    Q_UNUSED(cleanedAtExit);

    Kept &connection = kept()[db.connectionName()];
    if (connection.driver != db.driver()) {
        connection.queries.clear();
        connection.driver = db.driver();
    }
    const auto found = connection.queries.constFind(sql);
    if (found != connection.queries.constEnd() && stillPrepared(**found))
        return found->get();

    auto prepared = std::make_shared<QSqlQuery>(db);
    // Read row by row: no copy of the rows is kept for going back.
    prepared->setForwardOnly(true);
    if (!db.isOpen() || !prepared->prepare(sql)) {
        if (error)
            *error = db.isOpen() ? prepared->lastError().text() : db.lastError().text();
        connection.queries.remove(sql);
        return nullptr;
    }
    connection.queries.insert(sql, prepared);
    return prepared.get();
}

QSqlQuery *run(const QSqlDatabase &db, const QString &sql, const QList<QPair<QString, QVariant>> &values,
               QString *error)
{
    QSqlQuery *prepared = query(db, sql, error);
    if (!prepared)
        return nullptr;
    for (const auto &value : values)
        prepared->bindValue(value.first, value.second);
    if (prepared->exec())
        return prepared;
    if (error)
        *error = prepared->lastError().text();
    prepared->finish();
    return nullptr;
}

void forget(const QSqlDatabase &db)
{
    kept().remove(db.connectionName());
}

} // namespace PreparedStatements
