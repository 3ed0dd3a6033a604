// The work a start does once on a file an earlier version wrote, the small window that says what start-up waits for, and the words for a file a start cannot use.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QSqlError;

namespace StartupPreparation {

// One piece of work that a file written by an earlier version lacks: an
// index over years of rows or the dashboard's running figures. Each takes
// from a moment to some seconds on a large school, so start-up counts them
// off in its window. isNeeded looks without changing anything; run does the
// work (idempotent, so a second start finds nothing needed) and gives the
// failed statement's error.
struct Step
{
    std::function<bool(const QSqlDatabase &)> isNeeded;
    std::function<bool(const QSqlDatabase &, QSqlError *error)> run;
};

// Every step, in the order start-up takes them: each CREATE INDEX among the
// start-up statements (Schema::startupExtras, so an index added there is a
// step of its own without more ado), then the dashboard's running figures,
// then the triggers each area keeps a record by (Schema::Area::makeTriggers).
QList<Step> steps();

// The steps whose work is missing from the file.
QList<Step> pendingSteps(const QSqlDatabase &db, const QList<Step> &all = steps());

// True for a CREATE INDEX or CREATE UNIQUE INDEX statement.
bool createsIndex(const QString &statement);

// The name of the object a CREATE INDEX / TABLE / TRIGGER statement makes
// ("IF NOT EXISTS" allowed); empty for any other statement.
QString createdObjectName(const QString &statement);

// One piece of the school file's schema: a table, a column of a table, an
// index, a trigger or a view, with the statement SQLite keeps for it.
struct Piece
{
    QString type;       // "table", "column", "index", "trigger" or "view"
    QString table;      // the table it belongs to
    QString name;
    QString statement;  // empty for a column (SQLite keeps none of its own)
};

// What the start's schema work (Schema::makeProgramSchema) makes of a file
// with this file's schema, worked out beforehand in memory on a copy of the
// schema alone, where no statement fails for want of room. On the file
// SQLite undoes no more than the statement that found the disk full, and the
// work goes on past it (every subsystem's schema steps pass over a failed
// statement): what the work left out is found by comparing the file with
// this plan.
QList<Piece> plannedSchema(const QSqlDatabase &db);

// The pieces of the plan the file lacks, tables first, then columns,
// indexes, triggers and views.
QList<Piece> missingPieces(const QSqlDatabase &db, const QList<Piece> &plan);

// A marker beside the database file that a start holds while it prepares the
// file, so that another start waiting for the file can say why it waits.
// The marker goes with the process that held it, however that process ends.
QString preparingMarkerPath(const QString &databasePath);
bool otherStartIsPreparing(const QString &databasePath);

// What the window says.
enum class Reason {
    Preparing,              // this start prepares the file
    WaitingForOtherDesk,    // another desk holds the file's write lock
    WaitingForPreparation,  // another start is preparing the file
};
QString titleText(Reason reason);
QString detailText(Reason reason);

// Why the school file could not take a start's writes, or holds no school,
// told by SQLite's result code (never by the driver's English text) or by
// what the file holds, so that the start's failure box can say what happened
// and what to do.
enum class Trouble {
    None,              // nothing to add to the driver's text
    DiskFull,          // SQLITE_FULL
    FolderNotWritable, // SQLITE_CANTOPEN, SQLITE_READONLY_DIRECTORY: its log cannot be made in its folder
    FileReadOnly,      // SQLITE_READONLY
    DiskError,         // SQLITE_IOERR
    Unfinished,        // SQLite undid the preparation part way without a word on why
    NotADatabase,      // SQLITE_NOTADB: the file is no SQLite database
    Damaged,           // SQLITE_CORRUPT: a page of the file, its schema among them, is damaged
    EmptyFile,         // the file is empty (0 bytes): no school, not even a new one
    NotASchool,        // an SQLite database that lacks tables or columns every school's file holds
    ResetShapedRows,   // the school's file, with rows in a table the reset console of earlier versions made (SchoolFile::ResetShapedTable)
    // A full disk or a disk error while a log holding records stands beside
    // the file (this start's work, committed but not folded back, or an
    // earlier run's): the file alone is not the whole school.
    DiskFullLogKept,
    DiskErrorLogKept,
};
// The cause of a failed statement, open or commit. The database's path lets
// a file SQLite calls read-only be told from one it cannot write beside.
Trouble troubleOf(const QSqlError &error, const QString &databasePath = QString());

// What happened and what to do, for the start's failure box; empty for None.
// The log words also tell the end of a program that could not fold its log
// back. leftLogFolded: the start had folded back into the file a log an
// earlier run left beside it, so the words say so where they would say that
// the file was left as it was.
QString troubleText(Trouble trouble, const QString &databasePath, bool leftLogFolded = false);

// The trouble as told while a log holding records stands beside the file:
// a full disk or a disk error becomes its log-kept form; others stay.
Trouble withLogKept(Trouble trouble);

} // namespace StartupPreparation

// The small window shown before the main window while start-up prepares the
// file or waits for it. It never asks anything; closing it gives up the start.
class StartupProgressWindow : public QWidget
{
public:
    StartupProgressWindow();

    // Says why start-up is busy; for Preparing, with stepCount steps to count
    // off (the bar then shows the steps done, otherwise it only moves).
    void showReason(StartupPreparation::Reason reason, int stepCount = 0);
    void setStepsDone(int done);

    bool closedByOperator() const { return m_closed; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_detail;
    QProgressBar *m_progress;
    StartupPreparation::Reason m_reason = StartupPreparation::Reason::Preparing;
    bool m_closed = false;
};
