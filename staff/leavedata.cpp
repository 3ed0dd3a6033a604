// The leave register's SQL and rules: its table, the staff choice, the day count, saving, listing and deleting leaves.
#include "staff/leavedata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/schema.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>

namespace LeaveData {

QStringList schemaStatements()
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS staff_leaves (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "staff_name TEXT, start_date TEXT, end_date TEXT, duration INTEGER, leave_type TEXT, "
                           "reason TEXT)"),
            // Should the staff table ever be missing here, it is created with
            // its full shared definition: a table of only a name and a status
            // would leave every other staff screen without its columns.
            QString::fromLatin1(Schema::StaffMaster),
            QStringLiteral("INSERT INTO staff_master (staff_name, status) SELECT 'Sample Staff', 'Active' "
                           "WHERE NOT EXISTS (SELECT 1 FROM staff_master)")};
}

QStringList loadActiveStaffNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT staff_name FROM staff_master WHERE status = 'Active' ORDER BY staff_name ASC"));
}

int leaveDays(const QDate &first, const QDate &last)
{
    return static_cast<int>(first.daysTo(last)) + 1;
}

LeaveSaveResult saveLeave(const QSqlDatabase &db, const LeaveEntry &entry)
{
    LeaveSaveResult result;
    if (FieldText::refuse({{QStringLiteral("reason"), entry.reason.trimmed(), FieldText::Kind::Line}}, &result.error)) {
        result.stage = LeaveSaveStage::Refused;
        return result;
    }
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO staff_leaves (staff_name, start_date, end_date, duration, "
                                      "leave_type, reason) VALUES (:name, :sd, :ed, :days, :type, :reason)"))) {
        result.stage = LeaveSaveStage::PrepareFailed;
        result.error = query.lastError().text();
        return result;
    }
    query.bindValue(QStringLiteral(":name"), entry.staffName);
    query.bindValue(QStringLiteral(":sd"), toStoredDate(entry.first));
    query.bindValue(QStringLiteral(":ed"), toStoredDate(entry.last));
    query.bindValue(QStringLiteral(":days"), leaveDays(entry.first, entry.last));
    query.bindValue(QStringLiteral(":type"), entry.leaveType);
    query.bindValue(QStringLiteral(":reason"), entry.reason.trimmed());
    if (!query.exec()) {
        result.stage = LeaveSaveStage::ExecFailed;
        result.error = saveFailureText(query.lastError());
    }
    return result;
}

RowsResult loadLeaveHistory(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, staff_name, leave_type, start_date || ' to ' || end_date, duration, reason FROM staff_leaves "
        "ORDER BY id DESC"));
}

WriteResult deleteLeave(const QSqlDatabase &db, const QString &idText)
{
    int removed = 0;
    WriteResult result = execWrite(db, QStringLiteral("DELETE FROM staff_leaves WHERE id = :id"),
                                   {{QStringLiteral(":id"), idText.trimmed().toInt()}}, &removed);
    // A leave already removed (from another window) deletes nothing: a
    // failure, never reported as removed.
    if (result.ok && removed < 1) {
        result.ok = false;
        result.error = QStringLiteral("The leave record no longer exists.");
    }
    return result;
}

} // namespace LeaveData
