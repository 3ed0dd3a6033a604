// Payroll's records of a staff member follow a correction of that staff member's name.
#pragma once

#include "core/masterlists.h"

namespace PayrollNames {

// Payroll knows a staff member by the name text: the salary profile and the
// month records carry it, while the advances reach it through the staff
// record. When the staff record staffId has been renamed from oldName to
// newName, the profile and the month records of oldName move to newName
// with it, so that the advances (which follow the record) still meet their
// recoveries and the next salary sheet still proposes what is owed. Names
// are compared trimmed. Runs inside the caller's transaction, after the
// staff record itself was renamed.
//
// While another staff record still carries oldName, nothing tells whose the
// profile and month records of that name are: the correction is refused
// when oldName has any, and goes through with nothing moved when it has
// none. Refused too, with nothing moved, when newName already has a profile
// beside oldName's, or a month record for a month oldName has one for too:
// the two could not be told apart afterwards. ok is false then, and error
// says which in words.
WriteResult carryStaffName(const QSqlDatabase &db, int staffId, const QString &oldName, const QString &newName);

} // namespace PayrollNames
