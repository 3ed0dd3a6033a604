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
// Nothing moves while another staff record still carries oldName: records
// of one name share one profile, and nothing tells whose the month records
// are. Refused, with nothing moved, when newName already has a profile
// beside oldName's, or a month record for a month oldName has one for too:
// the two could not be told apart afterwards. ok is false then, and error
// says which in words.
WriteResult carryStaffName(const QSqlDatabase &db, int staffId, const QString &oldName, const QString &newName);

} // namespace PayrollNames
