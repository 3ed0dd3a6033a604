// The number prefixes of payroll's vouchers, which the books, the statements and the voucher wipe recognise them by.
#pragma once

#include <QString>

namespace PayrollVouchers {

// Salaries and staff advances. The statements and the payment reports,
// which take salaries and advances from their own tables, leave these
// vouchers out by them; the voucher wipe keeps them with the records they
// pay.
inline constexpr char kSalaryPrefix[] = "PRL-";
inline constexpr char kAdvancePrefix[] = "ADV-";

// An SQL test that the voucher number in the given expression carries one
// of the two prefixes (LIKE, so letter case is ignored wherever the books
// match them).
inline QString numberTest(const QString &numberExpression)
{
    return QStringLiteral("(%1 LIKE '%2%' OR %1 LIKE '%3%')")
        .arg(numberExpression, QLatin1String(kSalaryPrefix), QLatin1String(kAdvancePrefix));
}

} // namespace PayrollVouchers
