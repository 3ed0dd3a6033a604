// Start-up: font, icon, the database file and its shared tables, the main window.
#include "app/startup.h"

#include "accounts/accounts.h"
#include "app/endingsignals.h"
#include "app/mainwindow.h"
#include "app/programschema.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "core/schoolfile.h"
#include "core/schoollog.h"
#include "core/startuppreparation.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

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
int g_pageLimitForTests = 0;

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

using StartupPreparation::Trouble;

// Why a start cannot go on with the file: the driver's text for the box's
// "Error:" line, and what it means, for the words under it.
struct StartFailure
{
    QString errorText;
    Trouble trouble = Trouble::None;
};

StartFailure failureOf(const QSqlError &error, const QString &databasePath)
{
    return {error.text(), StartupPreparation::troubleOf(error, databasePath)};
}

enum class Attempt { Done, Busy, Failed };

// What a statement's error (none when it ran) means for start-up.
Attempt attemptOf(const QSqlError &failure, QSqlError *error)
{
    if (!failure.isValid())
        return Attempt::Done;
    if (isBusyError(failure))
        return Attempt::Busy;
    *error = failure;
    return Attempt::Failed;
}

Attempt attempt(QSqlQuery &query, const QString &statement, QSqlError *error)
{
    const bool ok = query.exec(statement);
    query.finish();
    return ok ? Attempt::Done : attemptOf(query.lastError(), error);
}

enum class Outcome { Opened, Failed, Abandoned };

// The window start-up shows while it waits or prepares; made on first need,
// so that a start with nothing to wait for shows none.
class ProgressWindowOnDemand
{
public:
    ~ProgressWindowOnDemand() { dismiss(); }
    StartupProgressWindow *operator->()
    {
        if (!m_window) {
            m_window = std::make_unique<StartupProgressWindow>();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        return m_window.get();
    }
    bool closedByOperator() const { return m_window && m_window->closedByOperator(); }
    // Gone, with the busy cursor, before a box asks for the operator's eye.
    void dismiss()
    {
        if (m_window) {
            m_window->hide();
            m_window.reset();
            QApplication::restoreOverrideCursor();
        }
    }

private:
    std::unique_ptr<StartupProgressWindow> m_window;
};

// Runs the work until no other desk's lock refuses it. A lock another desk
// holds is no failure: start-up says that it waits and tries again until the
// lock is free (a desk saving for long must not end the start of every other
// desk).
Outcome untilNotBusy(const QSqlDatabase &db, const QString &databasePath, ProgressWindowOnDemand &window,
                     const std::function<Attempt()> &work)
{
    setBusyTimeout(db, std::min(busyTimeout(), kWaitSliceMs));
    Outcome outcome = Outcome::Opened;
    for (;;) {
        const Attempt step = work();
        if (step == Attempt::Done)
            break;
        if (step == Attempt::Failed) {
            outcome = Outcome::Failed;
            break;
        }
        window->showReason(StartupPreparation::otherStartIsPreparing(databasePath)
                               ? StartupPreparation::Reason::WaitingForPreparation
                               : StartupPreparation::Reason::WaitingForOtherDesk);
        if (window.closedByOperator() || endingSignal() != 0) {
            outcome = Outcome::Abandoned;
            break;
        }
    }
    setBusyTimeout(db, busyTimeout());
    return outcome;
}

// Whether the file holds a school (or nothing yet), looked at before
// anything is written to it: the connection settings would turn another
// program's database to write-ahead logging and the preparation would add
// the school's tables to it. A file that is no database or whose list of
// tables is damaged fails the read itself. A database with tables is a
// school's only when it holds every table the restore check asks of a
// backup, each with the columns the program reads from it (another
// program's file may hold a table named like one of the school's); one with
// no table at all is a new school (or one the logout wipe emptied) and is
// prepared as such.
Outcome checkHoldsSchool(const QSqlDatabase &db, const QString &databasePath, ProgressWindowOnDemand &window,
                         std::optional<StartFailure> *failure)
{
    bool noTables = false;
    SchoolFile::Missing missing;
    QSqlError error;
    const Outcome outcome = untilNotBusy(db, databasePath, window, [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const bool read = query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"))
            && query.next();
        noTables = read && query.value(0).toInt() == 0;
        const QSqlError countError = query.lastError();
        query.finish();
        if (countError.isValid())
            return attemptOf(countError, &error);
        QSqlError lookError;
        if (!noTables && !SchoolFile::findMissing(db, &missing, &lookError))
            return attemptOf(lookError, &error);
        return Attempt::Done;
    });
    if (outcome == Outcome::Failed) {
        *failure = failureOf(error, databasePath);
        return outcome;
    }
    if (outcome != Outcome::Opened || noTables || missing.isEmpty())
        return outcome;
    *failure = StartFailure{missing.holdsNone()
                                ? QStringLiteral("The file holds none of a school's tables.")
                                : QStringLiteral("The file lacks what every school's file holds: %1.").arg(missing.description()),
                            StartupPreparation::Trouble::NotASchool};
    return Outcome::Failed;
}

// SQLite opens any file lazily (and falls back to reading a file it may not
// write), so a successful open proves nothing. Taking the write lock finds a
// file that cannot be written; a page written in a savepoint that is rolled
// back finds a read-only folder (in rollback-journal mode only that creates
// the journal beside the file). Another desk's lock is waited for
// (untilNotBusy). On success the write lock is held, in an open transaction
// the caller commits.
Outcome takeWriteLock(const QSqlDatabase &db, const QString &databasePath, ProgressWindowOnDemand &window,
                      QSqlError *reason)
{
    QSqlQuery query(db);
    const Outcome outcome = untilNotBusy(db, databasePath, window, [&] {
        Attempt step = attempt(query, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), reason);
        if (step == Attempt::Done)
            step = attempt(query, QStringLiteral("BEGIN IMMEDIATE"), reason);
        return step;
    });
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

// Whether the preparation must stop after a statement failed with this
// error: the file cannot take writes (a full disk, a read-only file or
// folder, a disk error), or SQLite has undone the whole transaction itself,
// after which every further statement would be committed on its own and the
// file left half prepared. Other failures (an object of another kind under
// a shared table's name) are passed over, as before, and reported in the
// debug warning.
std::optional<StartFailure> stoppingFailure(const QSqlDatabase &db, const QSqlError &error)
{
    const StartFailure failure = failureOf(error, db.databaseName());
    if (failure.trouble != Trouble::None)
        return failure;
    if (!inTransaction(db))
        return StartFailure{failure.errorText, Trouble::Unfinished};
    return std::nullopt;
}

// After work whose statements report no errors (each subsystem's schema
// steps): whether SQLite undid the transaction somewhere inside it.
std::optional<StartFailure> cutShort(const QSqlDatabase &db)
{
    if (inTransaction(db))
        return std::nullopt;
    return StartFailure{QStringLiteral("The preparation of the school file was undone part way."),
                        Trouble::Unfinished};
}

// Makes the tables and indexes of the plan (of the types given; all when
// none) that the file lacks, each by its statement, which also tells why it
// was left out. Columns, triggers and views are made by their subsystem
// alone (a trigger of the running figures without the figures it keeps
// would count from nothing): a column added to their table and taken back
// at once tells whether the file had room for them.
std::optional<StartFailure> makeMissingPieces(const QSqlDatabase &db, const QList<StartupPreparation::Piece> &plan,
                                              const QStringList &types)
{
    QSqlQuery query(db);
    for (const StartupPreparation::Piece &piece : StartupPreparation::missingPieces(db, plan)) {
        if (!types.isEmpty() && !types.contains(piece.type))
            continue;
        bool made = false;
        if (piece.type != QLatin1String("table") && piece.type != QLatin1String("index")) {
            // The names come from sqlite_master, never from input.
            made = query.exec(QStringLiteral("SAVEPOINT room_check"))
                && query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN quillmere_room_check")
                                  .arg(quotedIdentifier(piece.table)));
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK TO room_check"));
            query.exec(QStringLiteral("RELEASE room_check"));
            if (!made) {
                if (const std::optional<StartFailure> failure = stoppingFailure(db, error))
                    return failure;
            }
            continue;
        }
        if (query.exec(piece.statement))
            continue;
        if (const std::optional<StartFailure> failure = stoppingFailure(db, query.lastError()))
            return failure;
    }
    return std::nullopt;
}

// The shared tables, and what an earlier version's file lacks, built inside
// the caller's transaction: a second start waits for all of it and then finds
// the file complete. The window counts off the steps of the work that is
// missing; a file that lacks nothing shows none.
//
// The work is kept whole or not at all: at the first failure that stops it
// (stoppingFailure) nothing more runs, and the caller rolls the transaction
// back and says why. The next start then does all of it again.
std::optional<StartFailure> prepareFile(const QSqlDatabase &db, const QString &databasePath,
                                        ProgressWindowOnDemand &window)
{
    const QList<StartupPreparation::Piece> plan = StartupPreparation::plannedSchema(db);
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
            if (StartupPreparation::createsIndex(statement) || tables.exec(statement))
                continue;
            if (const std::optional<StartFailure> failure = stoppingFailure(db, tables.lastError()))
                return failure;
        }
    }
    const QList<StartupPreparation::Step> pending = StartupPreparation::pendingSteps(db);
    if (!pending.isEmpty()) {
        // Only an older file's preparation is counted off in the window.
        std::unique_ptr<QLockFile> marker;
        if (!newFile) {
            marker = std::make_unique<QLockFile>(StartupPreparation::preparingMarkerPath(databasePath));
            marker->tryLock(0);
            window->showReason(StartupPreparation::Reason::Preparing, int(pending.size()));
        }
        for (int index = 0; index < pending.size(); ++index) {
            QSqlError error;
            // A step that fails for another reason is reported with the
            // others below.
            if (!pending.at(index).run(db, &error)) {
                if (const std::optional<StartFailure> failure = stoppingFailure(db, error))
                    return failure;
            }
            if (!newFile)
                window->setStepsDone(index + 1);
        }
    }
    QString lastError;
    if (!Schema::createSharedTables(db, &lastError))
        qDebug().noquote() << "Warning: Some tables failed to create. Last Error:" << lastError;
    if (const std::optional<StartFailure> failure = cutShort(db))
        return failure;
    // The tables and indexes the subsystems' own steps would make, made here
    // first, each looked at: an index over years of rows is where the disk
    // runs out, and those steps pass over a statement that fails.
    if (const std::optional<StartFailure> failure =
            makeMissingPieces(db, plan, {QStringLiteral("table"), QStringLiteral("index")}))
        return failure;
    // Every subsystem's own tables, columns and indexes, which other screens,
    // the books and the statements read before their own screen is opened.
    for (const Schema::Area &area : Schema::programAreas()) {
        if (!area.make)
            continue;
        area.make(db);
        if (const std::optional<StartFailure> failure = cutShort(db))
            return failure;
    }
    // Whatever of the plan the file still lacks: the steps passed over a
    // statement that failed, and SQLite undid no more than that one.
    return makeMissingPieces(db, plan, {});
}

// The box of a start that cannot use the file: the driver's text, and under
// it, where the cause is known, what happened and what to do. A full disk or
// a disk error while a log holding records stands beside the file (this
// start's committed work, or an earlier run's) is told with the log: the
// file alone is not the whole school then.
void reportOpenFailure(const QString &path, const StartFailure &failure)
{
    QString text = QStringLiteral("Failed to open database!\n\nPath: %1\nError: %2").arg(path, failure.errorText);
    const Trouble trouble =
        SchoolLog::holdsPages(path) ? StartupPreparation::withLogKept(failure.trouble) : failure.trouble;
    const QString words = StartupPreparation::troubleText(trouble, path);
    if (!words.isEmpty())
        text += QStringLiteral("\n\n") + words;
    Prompts::critical(nullptr, QStringLiteral("Database Error"), text);
}

// The rows every file needs (the seeded ledger heads, an earlier version's
// ledger accounts taken in as heads), inside the start's transaction: all of
// them with the rest of the preparation, or, when one cannot be written (a
// full disk), none of it. An import that passed over the rows it could not
// write lost them for good. A file that has its rows is only looked at.
std::optional<StartFailure> makeStartRecords(const QSqlDatabase &db)
{
    if (!Schema::programRecordsNeeded(db))
        return std::nullopt;
    QSqlError error;
    if (!Schema::makeProgramRecords(db, &error))
        return failureOf(error, db.databaseName());
    return cutShort(db);
}

// A fold of the log back into the file that failed: the log with its
// records stays beside the file, and the words say so.
StartFailure foldFailure(const QSqlError &error, const QString &databasePath)
{
    const bool full = StartupPreparation::troubleOf(error, databasePath) == Trouble::DiskFull;
    return {error.text(), full ? Trouble::DiskFullLogKept : Trouble::DiskErrorLogKept};
}

// Commits the start's transaction and folds its log back into the file, so
// that the file alone holds the school (a first start on an earlier
// version's file writes tens of megabytes through the log, which every read
// of the session would otherwise go through). A disk without room for both
// is found before the commit, which then leaves the file as it was: a fold
// that finds the disk full has written part of the log into the file
// already. Should the fold fail all the same, the work stays committed in
// the log beside the file, and the failure says so.
std::optional<StartFailure> commitAndFold(const QSqlDatabase &db, const QString &databasePath, bool *committed)
{
    *committed = false;
    qint64 needed = 0;
    qint64 available = 0;
    if (!SchoolLog::hasRoomToCommit(db, &needed, &available)) {
        const QLocale english = QLocale::c();
        return StartFailure{QStringLiteral("The disk has %1 free; preparing the school file needs %2.")
                                .arg(english.formattedDataSize(available, 1, QLocale::DataSizeTraditionalFormat),
                                     english.formattedDataSize(needed, 1, QLocale::DataSizeTraditionalFormat)),
                            Trouble::DiskFull};
    }
    QSqlQuery query(db);
    // SQLite would fold the log back by itself after a large commit and pass
    // over a fold that found no room; the start folds it itself, below.
    qint64 autoFold = 1000;
    if (query.exec(QStringLiteral("PRAGMA wal_autocheckpoint")) && query.next())
        autoFold = query.value(0).toLongLong();
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    // Committed by a statement of its own, not the driver's commit, whose
    // error carries no SQLite code: a disk that fills up at the commit is
    // then told as a full disk, not in the driver's words.
    std::optional<StartFailure> failure;
    if (!query.exec(QStringLiteral("COMMIT"))) {
        failure = failureOf(query.lastError(), databasePath);
    } else {
        *committed = true;
        const QSqlError foldError = SchoolLog::foldBack(db);
        if (foldError.isValid())
            failure = foldFailure(foldError, databasePath);
    }
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(autoFold));
    return failure;
}

} // namespace

void setStartupBusyTimeoutForTests(int milliseconds)
{
    g_busyTimeoutForTests = milliseconds;
}

void setStartupPageLimitForTests(int pages)
{
    g_pageLimitForTests = pages;
}

namespace {

// Opens the school file and prepares it in one transaction, with the rows
// every file needs when withStartRecords (openStartupDatabase, which tests
// call, leaves them to startQuillmere's own start).
bool openSchoolFile(bool withStartRecords)
{
    registerProgramSchema();
    // Side files SQLite makes for this attempt; a failed start removes them
    // again (below), so they can never stand beside the file at the next start.
    const QString databasePath = AppPaths::databaseFilePath();
    const QStringList sideFilesBefore = DatabaseMaintenance::existingSideFiles(databasePath);
    const bool fileExisted = QFileInfo::exists(databasePath);

    // SQLite takes an empty file for a new database and would begin a school
    // in it: a copy of the school that came out empty would be shown as a
    // fresh school, and its first save would make the empty copy the school.
    // (A new school has no file at all.) Only a log beside it with pages in
    // it would make it a database.
    if (fileExisted && QFileInfo(databasePath).size() == 0 && !SchoolLog::holdsPages(databasePath)) {
        removeConnection();
        reportOpenFailure(databasePath, StartFailure{QStringLiteral("The file is empty (0 bytes)."),
                                                     Trouble::EmptyFile});
        return false;
    }

    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(kMainConnection))
        ? QSqlDatabase::database(QLatin1String(kMainConnection), true)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kMainConnection));
    db.setDatabaseName(databasePath);
    if (!db.open()) {
        const QString path = db.databaseName();
        const StartFailure failure = failureOf(db.lastError(), path);
        db = QSqlDatabase();
        removeConnection();
        reportOpenFailure(path, failure);
        return false;
    }

    ProgressWindowOnDemand window;
    std::optional<StartFailure> failure;
    setBusyTimeout(db, busyTimeout());
    Outcome outcome = checkHoldsSchool(db, databasePath, window, &failure);

    if (outcome == Outcome::Opened) {
        QSqlQuery pragmas(db);
        for (const QString &pragma : Schema::startupPragmas()) {
            // The busy timeout as tests may have shortened it.
            if (pragma.startsWith(QLatin1String("PRAGMA busy_timeout")))
                setBusyTimeout(db, busyTimeout());
            else
                pragmas.exec(pragma);
        }
        // A disk that fills up after so many pages, as tests make one.
        if (g_pageLimitForTests > 0)
            pragmas.exec(QStringLiteral("PRAGMA max_page_count = %1;").arg(g_pageLimitForTests));
    }

    if (outcome == Outcome::Opened) {
        QSqlError lockError;
        outcome = takeWriteLock(db, databasePath, window, &lockError);
        if (outcome == Outcome::Failed)
            failure = failureOf(lockError, databasePath);
    }
    if (outcome == Outcome::Opened) {
        // The whole preparation, the start's rows with it, is one
        // transaction: a full disk at any step of it leaves the file as it
        // was.
        failure = prepareFile(db, databasePath, window);
        if (!failure && withStartRecords)
            failure = makeStartRecords(db);
        bool committed = false;
        if (!failure)
            failure = commitAndFold(db, databasePath, &committed);
        if (!failure)
            return true;
        // Nothing of the preparation stays: the next start does it whole.
        if (!committed)
            db.rollback();
    }

    const QString path = db.databaseName();
    // Closed and unregistered at once, so that nothing of this attempt
    // (a connection, a lock, a side file) outlasts the box.
    db = QSqlDatabase();
    removeConnection();
    // A read-only connection leaves an empty log and its index behind.
    DatabaseMaintenance::removeSideFilesMadeSince(path, sideFilesBefore);
    // Nor does an empty file this start made stay, which the next start
    // would take for a school's copy that came out empty.
    if (!fileExisted && QFileInfo::exists(path) && QFileInfo(path).size() == 0)
        QFile::remove(path);
    window.dismiss();
    // Given up by the operator while waiting: no failure to report.
    if (failure)
        reportOpenFailure(path, *failure);
    return false;
}

} // namespace

bool openStartupDatabase()
{
    return openSchoolFile(false);
}

MainWindow *startQuillmere(QApplication &app, int *exitCode)
{
    installApplicationFont(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app_logo.png")));

    if (!openSchoolFile(true)) {
        *exitCode = -1;
        return nullptr;
    }

    auto *window = new MainWindow;
    if (window->lockDismissed()) {
        delete window;
        *exitCode = 0;
        return nullptr;
    }
    // What the preparation of the ledger heads noted for the operator, said
    // once the access code has let the operator in.
    tellLedgerHeadNotices(window, takeConnection());
    *exitCode = 0;
    return window;
}

QString closeSchoolFile()
{
    const QString databasePath = AppPaths::databaseFilePath();
    // Folded back by a statement whose failure is seen: SQLite's own fold at
    // the close passes over a full disk without a word.
    QSqlError foldError;
    if (QSqlDatabase::contains(QLatin1String(kMainConnection)))
        foldError = SchoolLog::foldBack(QSqlDatabase::database(QLatin1String(kMainConnection), false));
    // The screens' handles stay (the main window and its screens live until
    // the process ends), but nothing runs on them any more.
    DatabaseMaintenance::closeConnectionsOn(databasePath);
    if (!foldError.isValid() || !SchoolLog::holdsPages(databasePath))
        return QString();
    return StartupPreparation::troubleText(foldFailure(foldError, databasePath).trouble, databasePath);
}

int runQuillmere(QApplication &app)
{
    initQuillmereResources();
    // However the program ends (quit, the logout wipe, a restore, the lock
    // dismissed, a start that stops with "Database Error", Ctrl+C or kill),
    // the school file is closed first, and a log it could not fold back into
    // the file is told, not left beside it in silence.
    struct ClosedAtTheEnd
    {
        ~ClosedAtTheEnd()
        {
            const QString words = closeSchoolFile();
            if (words.isEmpty())
                return;
            // Ended by a signal, nobody may be there to close a box (the
            // terminal was closed), and the process must end: the words go
            // where the signal came from.
            if (endingSignal() != 0)
                qWarning().noquote() << words;
            else
                Prompts::critical(nullptr, QStringLiteral("Database Error"), words);
        }
    } closedAtTheEnd;
    const EndingSignals endingSignals;
    int exitCode = 0;
    MainWindow *window = startQuillmere(app, &exitCode);
    if (!window)
        return endingSignals.exitCode() != 0 ? endingSignals.exitCode() : exitCode;
    // A signal that came while start-up ran (its exit reached no running
    // event loop) ends the program now.
    if (endingSignals.exitCode() != 0)
        return endingSignals.exitCode();
    window->show();
    // The main window lives until the process ends.
    return app.exec();
}
