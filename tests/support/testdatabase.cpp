// A fresh database file of its own for each test case, with nothing left behind.
#include "support/testdatabase.h"

#include "core/apppaths.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/pindialog.h"
#include "core/schema.h"
#include "app/startup.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

void deleteTopLevelWidgets()
{
    // Guarded pointers are needed because deleting one window may delete another that was listed
    // after it.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Windows that have a parent widget, such as dialogs opened over a screen, are skipped and
        // left for that parent to delete.
        if (window->parentWidget() == nullptr)
            windows << window;
    }
    // A window may own another; QPointer skips those already gone.
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    // This runs the deleteLater requests still queued, so those objects go now rather than in a
    // later test's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TestDatabase::TestDatabase(bool createSchema)
{
    initQuillmereResources();
    Clock::reset();
    PinDialog::setPassedThisRun(false);
    deleteTopLevelWidgets();
    removeConnection();
    // m_dir already exists here because it is a member. Its path becomes the data folder that
    // filePath() reads back through AppPaths.
    AppPaths::setDataDirectoryForTests(m_dir.path());
    if (createSchema)
        openStartupDatabase();
}

TestDatabase::~TestDatabase()
{
    deleteTopLevelWidgets();
    removeConnection();
    // The second, named connection is removed as well, in case a test opened it.
    removeConnection(QStringLiteral("school_accounts_db"));
    // The temporary folder is removed only after this body, when m_dir is destroyed, so the data
    // folder is unset before its files vanish.
    AppPaths::setDataDirectoryForTests(QString());
    Clock::reset();
}

OtherDesk::OtherDesk(const QString &filePath, const QString &connectionName)
    : m_name(connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(filePath);
    // If opening fails, the connection stays registered but closed. isOpen() reports this, and the
    // destructor still removes it.
    if (!db.open())
        return;
    QSqlQuery query(db);
    for (const QString &pragma : Schema::startupPragmas())
        query.exec(pragma);
}

OtherDesk::~OtherDesk()
{
    removeConnection(m_name);
}

QSqlDatabase OtherDesk::db() const
{
    // Passing false means that asking for the handle never tries to reopen a closed connection.
    return QSqlDatabase::database(m_name, false);
}

QSqlDatabase TestDatabase::db() const
{
    return takeConnection();
}

QString TestDatabase::filePath() const
{
    return AppPaths::databaseFilePath();
}

static bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql)) {
        qWarning().noquote() << "prepare failed:" << sql << query.lastError().text();
        return false;
    }
    // Values bind to the ? placeholders in order, so the list must match them one for one.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning().noquote() << "exec failed:" << sql << query.lastError().text();
        return false;
    }
    return true;
}

bool TestDatabase::exec(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(db());
    return prepareAndRun(query, sql, values);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(db());
    // A failed statement and a statement with no rows both give an invalid QVariant, so count()
    // reads 0 in either case.
    if (prepareAndRun(query, sql, values) && query.next())
        return query.value(0);
    return QVariant();
}

QList<QStringList> TestDatabase::rows(const QString &sql, const QVariantList &values) const
{
    QList<QStringList> result;
    QSqlQuery query(db());
    if (!prepareAndRun(query, sql, values))
        return result;
    while (query.next()) {
        QStringList row;
        // Every column is converted to text, so a NULL comes back as an empty string.
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i).toString();
        result << row;
    }
    return result;
}

int TestDatabase::count(const QString &table) const
{
    // The table name is pasted into the SQL text rather than bound, because SQLite binds only
    // values.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}
