// Running figures of the fee receipts and the students kept by triggers, so the dashboard need not read every row.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

class QSqlError;

namespace DashboardTotals {

// One set of running figures: its tables (made among start-up's extras), the
// indexes and triggers made with it, and the statements that fill its tables
// from scratch. The dashboard's own parts live here; an area keeps figures of
// its own the same way and hands its parts over with its schema
// (Schema::Area::runningFigures), so that start-up, ensure() and the restore
// check treat them alike.
struct Part
{
    // Every trigger of the part, and no other, has a name that starts so.
    QString triggerPrefix;
    // A column of a watched table the part reads, which a file an earlier
    // version wrote may lack (table, column, type); added before the part is
    // built, as the screen that owns it would add it later in the start.
    QStringList neededColumn;
    QStringList tables;
    // Made in the same step as the triggers: the indexes the triggers (and
    // the readers of the figures) read by, so that no file holds the
    // triggers without them.
    QStringList indexes;
    QStringList triggers;
    QStringList fills;
};

// The amount `value` (an SQL expression) in whole paise: 0 for NULL, and NULL
// when it is no whole number of paise (more decimals than money has, or
// beyond 1e11), as read by CAST(... AS REAL). A running total of such paise
// is the exact sum; an amount that has none is counted apart, and while any
// is counted the readers sum the rows as before.
QString paiseOf(const QString &value);

// An SQL test that is true while every trigger of the part is present, so
// that the figures it keeps follow the rows.
QString liveTest(const Part &part);

// The bookkeeping tables (CREATE TABLE IF NOT EXISTS), the dashboard's and
// those of every area's parts. Start-up runs them among its extras; ensure()
// adds their indexes and the triggers.
QStringList tableStatements();

// The receipts' index on UPPER(admission_no) and academic_session, by which
// the triggers of the sessions' dues read a session's receipts; ensure()
// makes it with those triggers.
QString receiptSessionIndexStatement();

// The names of the triggers that keep the tables in step.
QStringList triggerNames();

// True when the tables and every trigger are present with today's
// definitions, so the figures they hold are complete.
bool isComplete(const QSqlDatabase &db);

// Makes the bookkeeping complete: when anything of the receipts' or the
// students' figures is missing or differs (a new file, a file an earlier
// version wrote, a table dropped and made again by a wipe, a reset or another
// tool), its triggers are made again and its tables are filled afresh from
// the rows, all in one savepoint (so it also works inside a caller's
// transaction). Nothing is done when everything is complete. False with
// *error (the failed statement's) when it could not be made complete;
// nothing changes then.
bool ensure(const QSqlDatabase &db, QSqlError *error = nullptr);

// What the dashboard can take from the bookkeeping.
struct Reading
{
    // Every trigger on the fee receipts is present, so their kept figures
    // follow the receipts (the latest receipt of each admission number is in
    // fee_receipt_latest).
    bool receiptsLive = false;
    // The all-time sum of the paid amounts, when it is live and every paid
    // amount is a whole number of paise; otherwise the receipts are summed.
    std::optional<double> totalCollection;
    // Every trigger of the sessions' dues is present, so fee_session_dues
    // holds what sessionDuesOfReceipts() would read.
    bool sessionsLive = false;
    // The sum of the sessions' balances (see sessionDuesOfReceipts()), when
    // it is live and every such balance is a whole number of paise;
    // otherwise they are summed.
    std::optional<double> pendingDues;

    // Every trigger on the students is present: the counts below are theirs.
    bool studentsLive = false;
    int totalStudents = 0;
    int femaleStudents = 0;
    int maleStudents = 0;
};

// One look at the triggers and the running figures. A failed read is not live.
Reading read(const QSqlDatabase &db);

// ---- What a student still owes ----------------------------------------------------
// One rule, read by the dashboard's pending dues and the fee defaulters list:
// each session a student has receipts in (the admission number matched in
// any letter case, the academic session as stored) owes the balance of its
// latest receipt, the one with the highest id. A receipt of a later session
// leaves an earlier session's balance owed.

// The session of a receipt as the rule groups receipts (GROUP BY).
QString sessionGroup();

// One row per such session, read from the receipts: latest_id,
// admission_key (the admission number in upper case), academic_session,
// balance (the latest receipt's), and paid and discount (the sums over the
// session's receipts).
QString sessionDuesOfReceipts();

// A FROM source of the same rows: fee_session_dues, where the triggers keep
// them, while they are live; the receipts read by sessionDuesOfReceipts()
// otherwise.
QString sessionDuesSource(const Reading &reading);

// The statements behind read() and isComplete(), and those ensure() runs on
// a file without any bookkeeping once the tables exist (index, triggers,
// filling), for the benchmark's floor.
QString readStatement();
QString presenceStatement();
QStringList rebuildStatements();

} // namespace DashboardTotals
