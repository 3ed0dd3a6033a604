// The staff exit's SQL and rules: the active employees, the exit archive and recording an exit.
#pragma once

#include "core/masterlists.h"

namespace StaffExitData {

// The exit archive's table, which only this screen creates.
QString createTableStatement();

// id, staff_name of the Active staff, oldest first, each trimmed.
RowsResult loadActiveEmployees(const QSqlDatabase &db);

// The employee choice's item text for one staff member: "7 - Asha Rao".
QString choiceText(const QString &id, const QString &name);

// The name part of a choice: the text after the first " - " (the one that
// follows the id), trimmed, so a name holding " - " itself stays whole; the
// whole text when there is no separator.
QString nameFromChoice(const QString &itemText);

// Every exit, newest first: id, staff_id, staff_name, exit_type, exit_date,
// clearance_status, reason, each trimmed; the date is shown "dd-MM-yyyy" when
// it reads as "yyyy-MM-dd" and as stored otherwise.
RowsResult loadExitHistory(const QSqlDatabase &db);
QString archiveDateText(const QString &stored);

struct ExitEntry
{
    QString staffId;
    QString name;
    QString exitType;
    QString exitDate; // "yyyy-MM-dd"
    QString clearance;
    QString reason;
};

// Why the reason typed may not be stored, in the operator's words
// (FieldText::refusal: a control character, half a character, past its
// bound); empty when it may.
QString textRefusal(const ExitEntry &entry);

// Which step of recording an exit failed.
enum class ExitStage { Done, Refused, ArchiveFailed, StatusFailed, CommitFailed };

struct ExitResult
{
    ExitStage stage = ExitStage::Done;
    QString error; // the driver's text, or what went wrong; when Refused, the words refusing the reason
};

// Writes the archive row and marks the staff member "Left" in one
// transaction: both are stored or neither. A status change that reaches no
// staff row (the record was deleted after the list was filled) fails the
// whole exit, so no archive row names someone who is not on file. A reason
// textRefusal refuses is Refused, nothing written.
ExitResult recordExit(const QSqlDatabase &db, const ExitEntry &entry);

} // namespace StaffExitData
