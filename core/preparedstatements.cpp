// Statements a hot path runs again and again, prepared once per open connection and kept.
#include "core/preparedstatements.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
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

QHash<QString, Kept> &connections()
{
    static QHash<QString, Kept> all;
    return all;
}

// The kept statements go before the application does: the driver's plugin
// that runs their destructors is gone by the time static objects are.
void forgetAll()
{
    connections().clear();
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

// The connection's kept statement of `sql`, prepared now if need be.
std::shared_ptr<QSqlQuery> kept(const QSqlDatabase &db, const QString &sql, QString *error)
{
    static const bool cleanedAtExit = [] {
        qAddPostRoutine(forgetAll);
        return true;
    }();
    Q_UNUSED(cleanedAtExit);

    Kept &connection = connections()[db.connectionName()];
    if (connection.driver != db.driver()) {
        connection.queries.clear();
        connection.driver = db.driver();
    }
    const auto found = connection.queries.constFind(sql);
    if (found != connection.queries.constEnd() && stillPrepared(**found))
        return *found;

    auto prepared = std::make_shared<QSqlQuery>(db);
    // Read row by row: no copy of the rows is kept for going back.
    prepared->setForwardOnly(true);
    if (!db.isOpen() || !prepared->prepare(sql)) {
        if (error)
            *error = db.isOpen() ? prepared->lastError().text() : db.lastError().text();
        connection.queries.remove(sql);
        return {};
    }
    connection.queries.insert(sql, prepared);
    return prepared;
}

} // namespace

QSqlQuery *query(const QSqlDatabase &db, const QString &sql, QString *error)
{
    return kept(db, sql, error).get();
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
    connections().remove(db.connectionName());
}

} // namespace PreparedStatements

namespace {

// The kept statements a KeptStatement holds now.
QSet<const QSqlQuery *> &held()
{
    static QSet<const QSqlQuery *> queries;
    return queries;
}

} // namespace

KeptStatement::KeptStatement(const QSqlDatabase &db, const QString &sql)
    : m_sql(sql)
{
    if (db.isOpen()) {
        std::shared_ptr<QSqlQuery> kept = PreparedStatements::kept(db, sql, nullptr);
        if (kept && !held().contains(kept.get())) {
            held().insert(kept.get());
            m_kept = std::move(kept);
            m_query = m_kept.get();
            return;
        }
    }
    m_own = std::make_unique<QSqlQuery>(db);
    m_own->setForwardOnly(true);
    m_query = m_own.get();
}

KeptStatement::~KeptStatement()
{
    if (!m_kept)
        return;
    // A read left before its last row would keep the file's snapshot open.
    m_kept->finish();
    held().remove(m_kept.get());
}

bool KeptStatement::prepare()
{
    if (!m_kept && !m_ownPrepared)
        m_ownPrepared = m_own->prepare(m_sql);
    return m_kept || m_ownPrepared;
}

bool KeptStatement::run(const Bindings &values)
{
    if (!m_kept && !m_ownPrepared)
        return runBound(*m_own, m_sql, values);
    for (const auto &value : values)
        m_query->bindValue(value.first, value.second);
    return m_query->exec();
}

QString KeptStatement::eachRow(const Bindings &values, const std::function<void(const QSqlQuery &)> &row)
{
    if (!run(values))
        return m_query->lastError().text();
    while (m_query->next())
        row(*m_query);
    return m_query->lastError().isValid() ? m_query->lastError().text() : QString();
}

RowsResult KeptStatement::trimmedRows(const Bindings &values)
{
    if (!run(values)) {
        RowsResult result;
        result.error = m_query->lastError().text();
        return result;
    }
    return readTrimmedRowsOf(*m_query);
}

QString storedText(const QVariant &bytes)
{
    if (bytes.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(*static_cast<const QByteArray *>(bytes.constData()));
    return bytes.toString();
}
