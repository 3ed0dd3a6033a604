// The payroll tables' CREATE statements, shared by the payroll screens and the reset console.
#include "payroll/payrollschema.h"

namespace PayrollSchema {

const char *const MonthlySalaryGeneration =
    "CREATE TABLE IF NOT EXISTS monthly_salary_generation (id INTEGER PRIMARY KEY AUTOINCREMENT, pay_month TEXT, pay_year TEXT, staff_name TEXT, total_days INTEGER, present_days INTEGER, loan_deduction REAL, net_paid REAL, process_date TEXT, UNIQUE(pay_month, pay_year, staff_name))";

} // namespace PayrollSchema
