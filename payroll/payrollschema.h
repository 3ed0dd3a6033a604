// The payroll tables' CREATE statements, shared by the payroll screens and the reset console.
#pragma once

namespace PayrollSchema {

// One salary record per month, year and staff member; the salary screen
// writes it with INSERT OR REPLACE, which relies on the uniqueness rule.
extern const char *const MonthlySalaryGeneration;

} // namespace PayrollSchema
