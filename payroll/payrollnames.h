// Payroll's records of a staff member follow a correction of that staff member's name.
#pragma once

#include "core/masterlists.h"

namespace PayrollNames {

// Another staff record carrying the name a record is corrected from (a file
// of an earlier version may hold two staff of one name). What is tied to the
// person by number (the advances) follows the corrected record; what payroll
// keeps by name (the salary profile and the month records) stays with the
// name, which the other record keeps. That is sound only where the
// recoveries the month records hold are known to be the other record's: the
// corrected record has no advance, or the name has recovered nothing. A
// recovery under the name says nothing of whose advance it paid back: left
// with the name it would be counted against the other's advance, while the
// corrected record's advance showed as owed in full.
struct Namesakes
{
    bool ok = false;
    QString error;               // the driver's text when a read failed
    QStringList keeperIds;       // the other records of the name; empty when there is none
    bool holdsPayroll = false;   // the name has a salary profile or month records
    qint64 recoveredPaise = 0;   // the recoveries of the name's month records
    qint64 keptAdvancesPaise = 0; // the advances of the records keeping the name
    qint64 ownAdvancesPaise = 0; // the advances of the corrected record

    // The records can be told apart.
    bool canSplit() const { return ownAdvancesPaise == 0 || recoveredPaise == 0; }
    // A correction the operator is asked about first: the name's payroll
    // records stay behind with the other record.
    bool needsConfirming() const { return !keeperIds.isEmpty() && holdsPayroll && canSplit(); }
};
Namesakes readNamesakes(const QSqlDatabase &db, int staffId, const QString &oldName);

// The question before such a correction is saved: who keeps the name and
// its payroll records, and that the advances go with the new name.
QString splitQuestion(const Namesakes &namesakes, const QString &oldName, const QString &newName);

// Payroll knows a staff member by the name text: the salary profile and the
// month records carry it, while the advances reach it through the staff
// record. When the staff record staffId has been renamed from oldName to
// newName, the profile and the month records of oldName move to newName
// with it, so that the advances (which follow the record) still meet their
// recoveries and the next salary sheet still proposes what is owed. Names
// are compared trimmed. Runs inside the caller's transaction, after the
// staff record itself was renamed.
//
// While another staff record still carries oldName, nothing moves: the
// profile and month records stay with the name the other record keeps. With
// payroll records under the name, that is done only when splitConfirmed
// (the operator answered splitQuestion) and the records can be told apart
// (Namesakes::canSplit, read again here); otherwise it is refused. Refused
// too, with nothing moved, when newName already has a profile beside
// oldName's, or a month record for a month oldName has one for too: the two
// could not be told apart afterwards. ok is false then, and error says which
// in words.
WriteResult carryStaffName(const QSqlDatabase &db, int staffId, const QString &oldName, const QString &newName,
                           bool splitConfirmed = false);

} // namespace PayrollNames
