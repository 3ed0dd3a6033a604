// The payroll tables' CREATE statements, shared by the payroll screens and the reset console, and the area's one list.
#include "payroll/payrollschema.h"

#include "payroll/salarysetupdata.h"
#include "payroll/salarysheet.h"
#include "payroll/staffadvancedata.h"

namespace PayrollSchema {

// The UNIQUE rule over month, year and name is what makes INSERT OR REPLACE overwrite a month's
// record instead of adding a second one. Amounts are REAL rupees; the pay slip reads them and
// turns them into paise.
const char *const MonthlySalaryGeneration =
    "CREATE TABLE IF NOT EXISTS monthly_salary_generation (id INTEGER PRIMARY KEY AUTOINCREMENT, pay_month TEXT, "
    "pay_year TEXT, staff_name TEXT, total_days INTEGER, present_days INTEGER, loan_deduction REAL, net_paid REAL, "
    "process_date TEXT, base_gross REAL, earned_gross REAL, pending_advance REAL, "
    "UNIQUE(pay_month, pay_year, staff_name))";

QStringList monthRecordUpgrades()
{
    // The three ADD COLUMN statements are the last three columns of the CREATE above, so an
    // upgraded file ends with the same columns as a new one. The index leads with staff_name, so a
    // lookup of one name can use it.
    return {QStringLiteral("ALTER TABLE monthly_salary_generation ADD COLUMN base_gross REAL"),
            QStringLiteral("ALTER TABLE monthly_salary_generation ADD COLUMN earned_gross REAL"),
            QStringLiteral("ALTER TABLE monthly_salary_generation ADD COLUMN pending_advance REAL"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_monthly_salary_staff ON monthly_salary_generation "
                           "(staff_name, loan_deduction)")};
}

Schema::Area area()
{
    return Schema::statementArea(QStringLiteral("payroll"), [] {
        // The list is the three screens' statements joined in this order: staff advances, then
        // salary set-up, then the salary sheet's.
        return QStringList{StaffAdvanceData::createTableStatement()} + SalarySetupData::schemaStatements()
            + SalarySheet::schemaStatements();
    });
}

} // namespace PayrollSchema
