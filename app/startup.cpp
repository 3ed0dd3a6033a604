// Start-up: font, icon, the database file and its shared tables, the main window.
#include "app/startup.h"

#include "accounts/accounts.h"
#include "app/endingsignals.h"
#include "app/mainwindow.h"
#include "app/programschema.h"
#include "app/schoolfilepreparation.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"
#include "core/restorestaging.h"
#include "core/schema.h"
#include "core/schemamark.h"
#include "core/schoolfile.h"
#include "core/schoollog.h"
#include "core/sessionturn.h"
#include "core/startuppreparation.h"
#include "exams/markssessions.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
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
using SchoolFilePreparation::ProgressWindowOnDemand;
using SchoolFilePreparation::StartFailure;
using SchoolFilePreparation::failureOf;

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
//
// A file this version prepared, its schema as the preparation left it
// (*mark Current), is taken as it is: nothing else is looked at.
Outcome checkHoldsSchool(const QSqlDatabase &db, const QString &databasePath, ProgressWindowOnDemand &window,
                         std::optional<StartFailure> *failure, SchemaMark::State *mark)
{
    bool noTables = false;
    SchoolFile::Missing missing;
    QList<SchoolFile::ResetShapedTable> resetShaped;
    QSqlError error;
    const Outcome outcome = untilNotBusy(db, databasePath, window, [&] {
        QSqlError markError;
        if (!SchemaMark::read(db, mark, &markError))
            return attemptOf(markError, &error);
        if (*mark == SchemaMark::State::Current)
            return Attempt::Done;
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
        if (!noTables
            && (!SchoolFile::findMissing(db, &missing, &lookError)
                || !SchoolFile::findResetShapedTables(db, &resetShaped, &lookError)))
            return attemptOf(lookError, &error);
        return Attempt::Done;
    });
    if (outcome == Outcome::Failed) {
        *failure = failureOf(error, databasePath);
        return outcome;
    }
    if (outcome != Outcome::Opened || noTables || *mark == SchemaMark::State::Current)
        return outcome;
    // A table in the shape the reset console of earlier versions left is
    // still the school's: made anew by the preparation when it holds no
    // row, refused in words of its own when it holds some.
    for (const SchoolFile::ResetShapedTable &table : std::as_const(resetShaped))
        missing.columns.remove(table.name);
    const QStringList withRows = SchoolFile::resetShapedTablesWithRows(resetShaped);
    if (missing.isEmpty() && withRows.isEmpty())
        return outcome;
    if (missing.isEmpty()) {
        *failure = SchoolFilePreparation::resetShapedRowsFailure(withRows);
        return Outcome::Failed;
    }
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

// Whether a start that writes nothing may go on with the file: one that
// cannot be written, or whose folder cannot take the log SQLite keeps beside
// it, is as much an open failure as at a start that writes, told in the
// same words. A look at the permissions, not a write: another desk's save
// is not waited for.
std::optional<StartFailure> unwritableFailure(const QString &databasePath)
{
    const QFileInfo file(databasePath);
    if (!file.isWritable())
        return StartFailure{QStringLiteral("attempt to write a readonly database"), Trouble::FileReadOnly};
    if (!QFileInfo(file.absolutePath()).isWritable())
        return StartFailure{QStringLiteral("unable to open database file"), Trouble::FolderNotWritable};
    return std::nullopt;
}

// The box of a start that cannot use the file: the driver's text, and under
// it, where the cause is known, what happened and what to do. A full disk or
// a disk error while a log holding records stands beside the file (this
// start's committed work, or an earlier run's) is told with the log: the
// file alone is not the whole school then.
void reportOpenFailure(const QString &path, const StartFailure &failure, bool leftLogFolded = false)
{
    QString text = QStringLiteral("Failed to open database!\n\nPath: %1\nError: %2").arg(path, failure.errorText);
    const Trouble trouble =
        SchoolLog::holdsPages(path) ? StartupPreparation::withLogKept(failure.trouble) : failure.trouble;
    const QString words = StartupPreparation::troubleText(trouble, path, leftLogFolded);
    if (!words.isEmpty())
        text += QStringLiteral("\n\n") + words;
    Prompts::critical(nullptr, QStringLiteral("Database Error"), text);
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
    // What a restore cut short left beside the file (a staged copy of the
    // backup of up to the school's size, a safety copy under its temporary
    // name) is gone before the school is opened.
    DatabaseMaintenance::removeRestoreLeftovers(databasePath);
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
    SchemaMark::State mark = SchemaMark::State::Unvouched;
    Outcome outcome = checkHoldsSchool(db, databasePath, window, &failure, &mark);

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

    // A log an earlier run left beside the file (the program killed half
    // way through a save, a power cut) holds records the file alone lacks.
    // It is folded back before the start writes anything of its own: the
    // room the start needs is then judged by its own work, not by pages that
    // are on the disk already, and whatever stops the start afterwards is
    // told knowing that the file was changed.
    bool leftLogFolded = false;
    if (outcome == Outcome::Opened && SchoolLog::holdsPages(databasePath)) {
        const QSqlError foldError = SchoolLog::foldBack(db, &leftLogFolded);
        if (foldError.isValid()) {
            failure = failureOf(foldError, databasePath);
            outcome = Outcome::Failed;
        }
    }

    // A file this version prepared, its schema untouched since, is opened
    // as it is: no plan of the schema, no transaction, nothing written.
    // Only the start's rows are looked at (another tool may have taken a
    // seeded ledger head away), and whether the file and its folder can be
    // written, which a write would have found.
    if (outcome == Outcome::Opened && mark == SchemaMark::State::Current
        && !(withStartRecords && Schema::programRecordsNeeded(db))) {
        failure = unwritableFailure(databasePath);
        if (!failure)
            return true;
        outcome = Outcome::Failed;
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
        // Read again under the write lock: another start may have prepared
        // the file while this one waited for it.
        QSqlError markError;
        if (!SchemaMark::read(db, &mark, &markError))
            failure = failureOf(markError, databasePath);
        if (!failure)
            failure = SchoolFilePreparation::prepareFile(db, databasePath, &window, mark);
        if (!failure && withStartRecords)
            failure = SchoolFilePreparation::makeStartRecords(db);
        if (!failure)
            failure = SchoolFilePreparation::markPrepared(db);
        bool committed = false;
        if (!failure)
            failure = SchoolFilePreparation::commitAndFold(db, databasePath, &committed);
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
        reportOpenFailure(path, *failure, leftLogFolded);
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
    // Through QPixmap, whose loads share one cache: the dashboard shows the
    // same picture (a style sheet's border image), which then costs no
    // second decoding of a 512-pixel PNG before the first paint.
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/app_logo.png"))));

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
    // What the preparation of the ledger heads and of an older file's marks
    // noted for the operator, said once the access code has let the operator in.
    tellLedgerHeadNotices(window, takeConnection());
    MarksSessions::tellPlacement(window, takeConnection());
    // A profile left on a year that is over is said once, with the offer to
    // move it on; the dashboard then names the session it moved to.
    if (SessionTurn::offerToMoveProfileSession(window, takeConnection(), Clock::today()))
        window->loadDashboard();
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
    return StartupPreparation::troubleText(SchoolFilePreparation::foldFailure(foldError, databasePath).trouble, databasePath);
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
    const int status = app.exec();
    // A signal's end is the signal's status, whatever asked the loop to end
    // after it: a restore taken by the signal in its last box still finishes,
    // and asks for 0 once it has.
    return endingSignals.exitCode() != 0 ? endingSignals.exitCode() : status;
}
