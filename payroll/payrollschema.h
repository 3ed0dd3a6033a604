// The payroll tables' CREATE statements, shared by the payroll screens and the reset console, and the area's one list.
#pragma once

#include "core/schema.h"

#include <QStringList>

namespace PayrollSchema {

// One salary record per month, year and staff member; the salary screen
// writes it with INSERT OR REPLACE, which relies on the uniqueness rule. Its
// last three columns keep what the pay slip prints of the month as it was
// paid (the gross and earned pay and the advance left afterwards); they are
// empty on records written before they were kept.
extern const char *const MonthlySalaryGeneration;

// What a file made before those three columns needs: the columns added
// (each statement fails harmlessly once its column is there) and the index
// that serves one name's recoveries (the outstanding advance, a name
// correction) without reading every month record.
QStringList monthRecordUpgrades();

// The area's one list of schema statements (salary set-up, the month
// records, staff advances), taken from the screens that make them.
Schema::Area area();

} // namespace PayrollSchema
