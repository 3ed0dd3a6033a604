// What the monthly salary screen pays for one row of its sheet, for the benchmark cases that pay salaries.
#pragma once

#include "payroll/salaryprocessing.h"
#include "payroll/salarysheet.h"

namespace BenchPayroll {

// The payment of the sheet's row for the month, paid from `account` (none
// when nothing is paid out).
SalaryProcessing::SalaryPayment paymentOf(const SalarySheet::SheetRow &row, const QString &month, const QString &year,
                                          const QString &account);

} // namespace BenchPayroll
