// Start-up: font, icon, the database file and its shared tables, the main window.
#include "core/startup.h"

#include "core/apppaths.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/mainwindow.h"
#include "core/prompts.h"
#include "core/schema.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QIcon>
#include <QSqlError>
#include <QSqlQuery>

void initQuillmereResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(fonts);
}

bool installApplicationFont(QApplication &app)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/my-font.ttf"));
    if (id == -1) {
        qDebug() << "Custom font failed to load. Using system default.";
        return false;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    QFont font(family);
    font.setWeight(QFont::Medium);
    font.setPointSize(10);
    QApplication::setFont(font);
    // The size and weight come from the application font alone: in the style
    // sheet they would override every font a form gives its titles (a 15 pt
    // bold header would show at 10 pt regular).
    app.setStyleSheet(QStringLiteral("* { font-family: '%1'; }").arg(family));
    return true;
}

namespace {

int g_busyTimeoutForTests = -1;

// SQLite opens any file lazily (and falls back to reading a file it may not
// write), so a successful open proves nothing. Reading the schema and
// writing inside a transaction that is rolled back find a file that is no
// database, a read-only file or folder, and a lock held past the busy
// timeout. Returns the driver's text of the failure, empty when usable.
QString unusableReason(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        return query.lastError().text();
    query.finish();
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError().text();
    // A real page write: in rollback-journal mode only this creates the
    // journal beside the file, which a read-only folder refuses.
    QString reason;
    if (!query.exec(QStringLiteral("CREATE TABLE quillmere_write_check (x)")))
        reason = query.lastError().text();
    query.exec(QStringLiteral("ROLLBACK"));
    return reason;
}

void reportOpenFailure(const QString &path, const QString &errorText)
{
    Prompts::critical(nullptr, QStringLiteral("Database Error"),
                      QStringLiteral("Failed to open database!\n\nPath: %1\nError: %2").arg(path, errorText));
}

} // namespace

void setStartupBusyTimeoutForTests(int milliseconds)
{
    g_busyTimeoutForTests = milliseconds;
}

bool openStartupDatabase()
{
    // Side files SQLite makes for this attempt; a failed start removes them
    // again (below), so they can never stand beside the file at the next start.
    const QString databasePath = AppPaths::databaseFilePath();
    const QStringList sideFilesBefore = DatabaseMaintenance::existingSideFiles(databasePath);

    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(kMainConnection))
        ? QSqlDatabase::database(QLatin1String(kMainConnection), true)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kMainConnection));
    db.setDatabaseName(databasePath);
    if (!db.open()) {
        const QString path = db.databaseName();
        const QString errorText = db.lastError().text();
        db = QSqlDatabase();
        removeConnection();
        reportOpenFailure(path, errorText);
        return false;
    }

    {
        QSqlQuery pragmas(db);
        for (const QString &pragma : Schema::startupPragmas()) {
            if (g_busyTimeoutForTests >= 0 && pragma.startsWith(QLatin1String("PRAGMA busy_timeout")))
                pragmas.exec(QStringLiteral("PRAGMA busy_timeout = %1;").arg(g_busyTimeoutForTests));
            else
                pragmas.exec(pragma);
        }
    }

    const QString reason = unusableReason(db);
    if (!reason.isEmpty()) {
        const QString path = db.databaseName();
        // Closed and unregistered at once, so that nothing of this attempt
        // (a connection, a lock, a side file) outlasts the box.
        db = QSqlDatabase();
        removeConnection();
        // A read-only connection leaves an empty log and its index behind.
        DatabaseMaintenance::removeSideFilesMadeSince(path, sideFilesBefore);
        reportOpenFailure(path, reason);
        return false;
    }

    QString lastError;
    if (!Schema::createSharedTables(db, &lastError))
        qDebug().noquote() << "Warning: Some tables failed to create. Last Error:" << lastError;
    return true;
}

MainWindow *startQuillmere(QApplication &app, int *exitCode)
{
    installApplicationFont(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app_logo.png")));

    if (!openStartupDatabase()) {
        *exitCode = -1;
        return nullptr;
    }

    auto *window = new MainWindow;
    if (window->lockDismissed()) {
        delete window;
        *exitCode = 0;
        return nullptr;
    }
    *exitCode = 0;
    return window;
}

int runQuillmere(QApplication &app)
{
    initQuillmereResources();
    int exitCode = 0;
    MainWindow *window = startQuillmere(app, &exitCode);
    if (!window)
        return exitCode;
    window->show();
    // The main window lives until the process ends.
    return app.exec();
}
