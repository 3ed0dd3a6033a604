// The work a start does once on a file an earlier version wrote, and the small window that says what start-up waits for.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace StartupPreparation {

// One piece of work that a file written by an earlier version lacks: an
// index over years of rows or the dashboard's running figures. Each takes
// from a moment to some seconds on a large school, so start-up counts them
// off in its window. isNeeded looks without changing anything; run does the
// work (idempotent, so a second start finds nothing needed).
struct Step
{
    std::function<bool(const QSqlDatabase &)> isNeeded;
    std::function<bool(const QSqlDatabase &, QString *error)> run;
};

// Every step, in the order start-up takes them: each CREATE INDEX among the
// start-up statements (Schema::startupExtras, so an index added there is a
// step of its own without more ado), then the dashboard's running figures.
QList<Step> steps();

// The steps whose work is missing from the file.
QList<Step> pendingSteps(const QSqlDatabase &db, const QList<Step> &all = steps());

// True for a CREATE INDEX or CREATE UNIQUE INDEX statement.
bool createsIndex(const QString &statement);

// The name of the object a CREATE INDEX / TABLE / TRIGGER statement makes
// ("IF NOT EXISTS" allowed); empty for any other statement.
QString createdObjectName(const QString &statement);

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
