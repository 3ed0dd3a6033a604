// The shared tables every start creates, as named statements.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Schema {

// The 22 shared tables, word for word; start-up runs them in this order.
extern const char *const AppSettings;
extern const char *const InstitutionProfile;
extern const char *const Classes;
extern const char *const SectionsTable;
extern const char *const Subjects;
extern const char *const StaffMaster;
extern const char *const StaffAttendance;
extern const char *const StaffAdvance;
extern const char *const SubjectTeacherMapping;
extern const char *const ClassTimetables;
extern const char *const Accounts;
extern const char *const VoucherHeaders;
extern const char *const VoucherDetails;
extern const char *const FeeMaster;
extern const char *const FeeStructureMaster;
extern const char *const FeeReceipts;
extern const char *const FeeReceiptItems;
extern const char *const StudentAdmissions;
extern const char *const MarksEntry;
extern const char *const TransportLog;
extern const char *const CanteenTransactions;
extern const char *const CanteenItems;

// The 22 statements in creation order.
QStringList sharedTables();

// Statements that start-up runs after the 22 tables: further shared records
// and the indexes the figures need. Each is idempotent (IF NOT EXISTS).
QStringList startupExtras();

// The index by which a voucher's lines are found by number, with their ledgers
// and amounts read from the index alone (among startupExtras()).
QString voucherLinesIndexStatement();

// The connection settings start-up makes, in order.
QStringList startupPragmas();

// Runs every statement of sharedTables() and then startupExtras(), each
// whatever the others gave, then makes the dashboard's running figures
// complete (DashboardTotals::ensure). Returns true when all succeeded;
// otherwise *lastError gets the error text of the last statement run (empty
// when that one succeeded), or the running figures' error, as start-up
// reports it.
bool createSharedTables(const QSqlDatabase &db, QString *lastError = nullptr);

// ---- The whole file's schema, one area per subsystem -------------------------

// A set of running figures kept by triggers, which the core's machinery
// (DashboardTotals) builds, checks and rebuilds: made complete in one step
// with its tables, the indexes its triggers read by and the triggers, then
// filled from the rows. An area that keeps figures of its own rule gives
// them as these.
struct RunningFigures
{
    // Every trigger's name starts with it; a trigger of the prefix the
    // definition lacks (an earlier version's) is dropped at the rebuild.
    QString triggerPrefix;
    // What the triggers watch that an area's own step makes and an older
    // file may lack: tables (CREATE TABLE IF NOT EXISTS, run first) and
    // columns (table, column, type), made before the figures are built, as
    // their screens would make them later in the start.
    QStringList neededTables;
    QList<QStringList> neededColumns;
    QStringList tables;
    QStringList indexes;
    QStringList triggers;
    // Run after the triggers, over the rows as they are.
    QStringList fills;
    // Tables an earlier definition of the figures kept, dropped when the
    // figures are built again (after the prefix's triggers that wrote them).
    QStringList earlierTables;
};

// A figure an area works out by its own rule, for a reader in the core (the
// dashboard): the value, or the driver's text of a read that failed.
struct AreaFigure
{
    bool ok = false;
    double value = 0.0;
    QString error;
};

// What the dashboard takes from the areas: each figure read by the area
// whose rule it is, from its running figures while their triggers are live
// and by its own statements over the rows otherwise, so that the core names
// no area's table. A figure whose read failed carries the driver's text
// (AreaFigure::ok false); one no area filled is not read either.
struct DashboardReading
{
    // Every trigger on the fee receipts is present, so their kept figures
    // follow the receipts.
    bool receiptsLive = false;
    // The kept all-time sum of the paid amounts, when it is live and every
    // paid amount is a whole number of paise.
    std::optional<double> totalCollection;
    // The money received on the day asked for, and in all.
    AreaFigure collectedToday;
    AreaFigure collectedInAll;

    // Every trigger on the students is present: their kept counts serve.
    bool studentsLive = false;
    AreaFigure students;
    AreaFigure femaleStudents;
    AreaFigure maleStudents;
};

// One subsystem's share of the school file: the one place that lists what
// its screens create, so that start-up, the screens and the restore check
// all read the same list.
struct Area
{
    QString name;
    // Makes what is missing of the area's tables, columns, indexes and
    // triggers. Every step is idempotent and a failed one is passed over; it
    // runs inside the caller's transaction (start-up holds one), so it begins
    // none of its own, and it writes no rows.
    std::function<void(const QSqlDatabase &)> make;
    // The rows every file needs from the first start (seeds): whether they
    // are missing or stale, and the work that puts them right. That work
    // runs after every area's make, inside the caller's transaction (it
    // begins none of its own): it stops at the first statement that fails
    // and gives that statement's error, and the caller undoes all of it.
    // Empty when the area keeps none.
    std::function<bool(const QSqlDatabase &)> recordsNeeded;
    std::function<bool(const QSqlDatabase &, QSqlError *)> makeRecords;
    // Triggers by which the area keeps a record of its own (with the rows
    // they catch up on a file that lacks them): whether they are missing or
    // stale, and the work that makes them. Start-up runs them as one of its
    // steps, before the makes, so that a failure there (a full disk) stops
    // the start in words; make may run the same work, which then finds
    // nothing to do. Empty when the area keeps none.
    std::function<bool(const QSqlDatabase &)> triggersNeeded;
    std::function<bool(const QSqlDatabase &, QSqlError *)> makeTriggers;
    // CREATE statements of indexes and triggers that earlier versions made
    // and make no longer makes: a backup those versions took holds them and
    // is still one of this program's.
    QStringList earlierObjects;
    // CREATE TABLE statements of definitions earlier versions gave a table
    // that the program now makes otherwise (another key, a column it cannot
    // add by itself): a backup those versions took holds one, is still one
    // of this program's, and the start that follows brings it up to date
    // (the area's records).
    QStringList earlierTables;
    // Rows the reset console writes again after it has made the dropped
    // tables anew, before every area's records are put right: INSERT
    // statements run in order inside the reset's transaction, the first that
    // fails undoing the reset. Empty when the area seeds none.
    QStringList resetSeeds;
    // The running figures the area keeps by its own rule (the fees area:
    // what each student owes).
    QList<RunningFigures> runningFigures;
    // CREATE statements (IF NOT EXISTS) of records the area keeps that
    // other areas' running figures watch or look up (the students area:
    // each student's class of each year, and its index by class): made
    // before any area's running figures are built where a file lacks them,
    // so that an area reads another's record without naming its code.
    QStringList sharedRecords;
    // The dashboard's pending dues, worked out by the area whose rule they
    // are (the fees area), for the day given. Empty for the other areas.
    std::function<AreaFigure(const QSqlDatabase &, const QDate &)> pendingDues;
    // Fills the dashboard's share of the area's figures for the day given
    // (the fees area: the money received that day and in all; the students
    // area: the counts), from its running figures where they serve. Empty
    // for the other areas.
    std::function<void(const QSqlDatabase &, const QDate &, DashboardReading *)> readKept;
    // The classes the area's records name, for the class choosers
    // (SessionClasses): those of a session (the students area: the classes
    // its students were recorded in that year; the exams area: those marks
    // were typed under), and those its records hold now, whatever the
    // session (the students area: the classes students stand in). Each name
    // trimmed; empty, or a failed read, adds none. Empty for the other areas.
    std::function<QStringList(const QSqlDatabase &, const QString &session)> classesOfSession;
    std::function<QStringList(const QSqlDatabase &)> classesStandingNow;
};

// An area whose make is a list of statements, run by runSchemaStatements.
Area statementArea(const QString &name, const std::function<QStringList()> &statements);

// Runs the schema statements of a screen's list (CREATE, ALTER, DROP), each
// whatever the others gave; seed INSERTs in the list are left to the screen.
void runSchemaStatements(const QSqlDatabase &db, const QStringList &statements);

// The application core's area beyond the shared tables (which
// createSharedTables makes before every area): the profile's columns.
Area coreArea();

// The program's areas, the core's first. The subsystems sit above the core,
// so the program's start hands the list over; until it has, the core's area
// stands alone.
void setProgramAreas(const QList<Area> &areas);
QList<Area> programAreas();

// The whole file's schema: the shared tables, then every area's make.
void makeProgramSchema(const QSqlDatabase &db);

// Whether any area's records are missing or stale.
bool programRecordsNeeded(const QSqlDatabase &db);

// Every area's records where they are missing or stale, inside the
// caller's transaction. False, with the failed statement's error, at the
// first area whose records could not all be written; the caller rolls back.
bool makeProgramRecords(const QSqlDatabase &db, QSqlError *error = nullptr);

} // namespace Schema
