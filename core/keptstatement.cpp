// Statements run again and again with other values, prepared once on their connection and kept with it.
#include "core/keptstatement.h"

#include <QHash>
#include <QObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QVariant>

namespace {

// The statements kept on one connection, by their text. A child of the
// connection's driver: it goes when the connection is removed, after the
// driver has finished every statement.
class KeptStatements : public QObject
{
public:
    struct Entry
    {
        explicit Entry(const QSqlDatabase &db)
            : query(db)
        {
            query.setForwardOnly(true);
        }
        QSqlQuery query;
        bool inUse = false;
    };

    explicit KeptStatements(QSqlDriver *driver)
        : QObject(driver)
        , m_driver(driver)
    {
        registry().insert(driver, this);
    }

    ~KeptStatements() override
    {
        registry().remove(m_driver);
        qDeleteAll(m_entries);
    }

    static KeptStatements *of(QSqlDriver *driver, bool make)
    {
        KeptStatements *kept = registry().value(driver);
        if (!kept && make)
            kept = new KeptStatements(driver);
        return kept;
    }

    Entry *entry(const QSqlDatabase &db, const QString &sql)
    {
        Entry *&entry = m_entries[sql];
        if (!entry)
            entry = new Entry(db);
        return entry;
    }

    void release(const QString &sql)
    {
        if (Entry *entry = m_entries.value(sql))
            entry->inUse = false;
    }

private:
    static QHash<QSqlDriver *, KeptStatements *> &registry()
    {
        static QHash<QSqlDriver *, KeptStatements *> kept;
        return kept;
    }

    QSqlDriver *m_driver;
    QHash<QString, Entry *> m_entries;
};

// Whether the query holds a prepared statement: not yet prepared, a failed
// prepare and a connection closed since (its driver finishes every
// statement) all leave it without one.
bool holdsStatement(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return false;
    const QVariant handle = result->handle();
    if (!handle.isValid() || !handle.metaType().flags().testFlag(QMetaType::IsPointer))
        return false;
    return *static_cast<void *const *>(handle.constData()) != nullptr;
}

} // namespace

KeptStatement::KeptStatement(const QSqlDatabase &db, const QString &sql)
    : m_sql(sql)
{
    QSqlDriver *driver = db.driver();
    if (driver && db.isOpen()) {
        KeptStatements::Entry *entry = KeptStatements::of(driver, true)->entry(db, sql);
        if (!entry->inUse) {
            entry->inUse = true;
            m_query = &entry->query;
            m_driver = driver;
            return;
        }
    }
    m_own = std::make_unique<QSqlQuery>(db);
    m_own->setForwardOnly(true);
    m_query = m_own.get();
}

KeptStatement::~KeptStatement()
{
    if (!m_driver)
        return;
    // The connection may have gone meanwhile, with its statements.
    KeptStatements *kept = KeptStatements::of(m_driver, false);
    if (!kept)
        return;
    // A read left before its last row would keep the file's snapshot open.
    m_query->finish();
    kept->release(m_sql);
}

bool KeptStatement::prepare()
{
    return holdsStatement(*m_query) || m_query->prepare(m_sql);
}

bool KeptStatement::run(const Bindings &values)
{
    if (!holdsStatement(*m_query))
        return runBound(*m_query, m_sql, values);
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
