// The shared tables every start creates, as named statements.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// The connection settings start-up makes, in order.
QStringList startupPragmas();

// Runs every statement of sharedTables() and then startupExtras(), each
// whatever the others gave, then makes the dashboard's running figures
// complete (DashboardTotals::ensure). Returns true when all succeeded;
// otherwise *lastError gets the error text of the last statement run (empty
// when that one succeeded), or the running figures' error, as start-up
// reports it.
bool createSharedTables(const QSqlDatabase &db, QString *lastError = nullptr);

} // namespace Schema
