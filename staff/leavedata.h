// The leave register's SQL and rules: its table, the staff choice, the day count, saving, listing and deleting leaves.
#pragma once

#include "core/masterlists.h"

#include <QDate>

namespace LeaveData {

// What the screen runs when it is built: its own table, the staff table in
// case it is missing, and one "Sample Staff" on a database without staff.
QStringList schemaStatements();

// Names of the Active staff in name order, each trimmed; empty when the read
// failed.
QStringList loadActiveStaffNames(const QSqlDatabase &db);

// Calendar days from the first to the last day, both counted: 1 for a
// one-day leave, 0 or less when the last day lies before the first.
int leaveDays(const QDate &first, const QDate &last);

struct LeaveEntry
{
    QString staffName;
    QString leaveType;
    QDate first;
    QDate last;
    QString reason;
};

enum class LeaveSaveStage { Saved, Refused, PrepareFailed, ExecFailed };

struct LeaveSaveResult
{
    LeaveSaveStage stage = LeaveSaveStage::Saved;
    // The driver's text, or busyDeskMessage() when another desk held the
    // file; when Refused, the words refusing the reason.
    QString error;
};

// Inserts one leave (the reason trimmed, the day count computed). A reason
// no stored text may hold (a control character, half a character, past
// its bound) is Refused, nothing written.
LeaveSaveResult saveLeave(const QSqlDatabase &db, const LeaveEntry &entry);

// Every leave, newest first: id, staff_name, leave_type, "first to last",
// duration, reason, each as text.
RowsResult loadLeaveHistory(const QSqlDatabase &db);

// Deletes the leave whose id the text holds (0 when it is not a number).
WriteResult deleteLeave(const QSqlDatabase &db, const QString &idText);

} // namespace LeaveData
