// Start-up: font, icon, the database file and its shared tables, the main window.
#include "app/startup.h"

#include "app/mainwindow.h"
#include "app/programschema.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "core/startuppreparation.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QIcon>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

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

int busyTimeout()
{
    return g_busyTimeoutForTests >= 0 ? g_busyTimeoutForTests : 8000;
}

// While start-up waits for another desk, each try waits this long inside
// SQLite before the window gets a turn again.
constexpr int kWaitSliceMs = 200;

void setBusyTimeout(const QSqlDatabase &db, int milliseconds)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1;").arg(milliseconds));
}

enum class Attempt { Done, Busy, Failed };

Attempt attempt(QSqlQuery &query, const QString &statement, QString *error)
{
    const bool ok = query.exec(statement);
    query.finish();
    if (ok)
        return Attempt::Done;
    if (isBusyError(query.lastError()))
        return Attempt::Busy;
    *error = query.lastError().text();
    return Attempt::Failed;
}

enum class Outcome { Opened, Failed, Abandoned };

// The window start-up shows while it waits or prepares; made on first need,
// so that a start with nothing to wait for shows none.
class ProgressWindowOnDemand
{
public:
    ~ProgressWindowOnDemand()
    {
        if (m_window) {
            m_window->hide();
            QApplication::restoreOverrideCursor();
        }
    }
    StartupProgressWindow *operator->()
    {
        if (!m_window) {
            m_window = std::make_unique<StartupProgressWindow>();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        return m_window.get();
    }
    bool closedByOperator() const { return m_window && m_window->closedByOperator(); }

private:
    std::unique_ptr<StartupProgressWindow> m_window;
};

// SQLite opens any file lazily (and falls back to reading a file it may not
// write), so a successful open proves nothing. Reading the schema and taking
// the write lock find a file that is no database or cannot be written; a page
// written in a savepoint that is rolled back finds a read-only folder (in
// rollback-journal mode only that creates the journal beside the file).
//
// A lock another desk holds is no failure: start-up says that it waits and
// tries again until the lock is free (a desk saving for long must not end the
// start of every other desk). On success the write lock is held, in an open
// transaction the caller commits.
Outcome takeWriteLock(const QSqlDatabase &db, const QString &databasePath, ProgressWindowOnDemand &window,
                      QString *reason)
{
    QSqlQuery query(db);
    setBusyTimeout(db, std::min(busyTimeout(), kWaitSliceMs));
    Outcome outcome = Outcome::Opened;
    for (;;) {
        Attempt step = attempt(query, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), reason);
        if (step == Attempt::Done)
            step = attempt(query, QStringLiteral("BEGIN IMMEDIATE"), reason);
        if (step == Attempt::Done)
            break;
        if (step == Attempt::Failed) {
            outcome = Outcome::Failed;
            break;
        }
        window->showReason(StartupPreparation::otherStartIsPreparing(databasePath)
                               ? StartupPreparation::Reason::WaitingForPreparation
                               : StartupPreparation::Reason::WaitingForOtherDesk);
        if (window.closedByOperator()) {
            outcome = Outcome::Abandoned;
            break;
        }
    }
    setBusyTimeout(db, busyTimeout());
    if (outcome != Outcome::Opened)
        return outcome;

    if (attempt(query, QStringLiteral("SAVEPOINT write_check"), reason) != Attempt::Done
        || attempt(query, QStringLiteral("CREATE TABLE quillmere_write_check (x)"), reason) != Attempt::Done) {
        query.exec(QStringLiteral("ROLLBACK"));
        return Outcome::Failed;
    }
    query.exec(QStringLiteral("ROLLBACK TO write_check"));
    query.exec(QStringLiteral("RELEASE write_check"));
    return Outcome::Opened;
}

// The shared tables, and what an earlier version's file lacks, built inside
// the caller's transaction: a second start waits for all of it and then finds
// the file complete. The window counts off the steps of the work that is
// missing; a file that lacks nothing shows none.
void prepareFile(const QSqlDatabase &db, const QString &databasePath, ProgressWindowOnDemand &window)
{
    bool newFile = false;
    {
        QSqlQuery tables(db);
        // A new file has nothing to prepare that takes time: its indexes and
        // figures are made over empty tables without a window.
        newFile = tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && tables.next()
            && tables.value(0).toInt() == 0;
        tables.finish();
        // The tables first, in start-up's order; what takes time comes after.
        for (const QString &statement : Schema::sharedTables() + Schema::startupExtras()) {
            if (!StartupPreparation::createsIndex(statement))
                tables.exec(statement);
        }
    }
    const QList<StartupPreparation::Step> pending = StartupPreparation::pendingSteps(db);
    if (newFile) {
        for (const StartupPreparation::Step &step : pending)
            step.run(db, nullptr);
    } else if (!pending.isEmpty()) {
        QLockFile marker(StartupPreparation::preparingMarkerPath(databasePath));
        marker.tryLock(0);
        window->showReason(StartupPreparation::Reason::Preparing, int(pending.size()));
        for (int index = 0; index < pending.size(); ++index) {
            QString error;
            // A step that fails is reported with the others below.
            pending.at(index).run(db, &error);
            window->setStepsDone(index + 1);
        }
    }
    QString lastError;
    if (!Schema::createSharedTables(db, &lastError))
        qDebug().noquote() << "Warning: Some tables failed to create. Last Error:" << lastError;
    // Every subsystem's own tables, columns and indexes, which other screens,
    // the books and the statements read before their own screen is opened.
    Schema::makeAreaSchemas(db);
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
    registerProgramSchema();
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
            // The busy timeout as tests may have shortened it.
            if (pragma.startsWith(QLatin1String("PRAGMA busy_timeout")))
                setBusyTimeout(db, busyTimeout());
            else
                pragmas.exec(pragma);
        }
    }

    ProgressWindowOnDemand window;
    QString reason;
    const Outcome outcome = takeWriteLock(db, databasePath, window, &reason);
    if (outcome != Outcome::Opened) {
        const QString path = db.databaseName();
        // Closed and unregistered at once, so that nothing of this attempt
        // (a connection, a lock, a side file) outlasts the box.
        db = QSqlDatabase();
        removeConnection();
        // A read-only connection leaves an empty log and its index behind.
        DatabaseMaintenance::removeSideFilesMadeSince(path, sideFilesBefore);
        // Given up by the operator while waiting: no failure to report.
        if (outcome == Outcome::Failed)
            reportOpenFailure(path, reason);
        return false;
    }

    prepareFile(db, databasePath, window);
    if (!db.commit()) {
        qDebug().noquote() << "Warning: Some tables failed to create. Last Error:" << db.lastError().text();
        db.rollback();
    }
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
    // The rows every screen that pays or receives money needs (the seeded
    // ledger heads), in transactions of their own once the schema is
    // committed; a file that has them is only looked at.
    Schema::makeProgramRecords(takeConnection());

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
