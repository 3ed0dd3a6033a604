// The ledger names and voucher prefixes the books keep for themselves: where fee receipts count, payroll's vouchers, and the rows the statements give fees, capital and payroll's money.
#pragma once

#include <QList>
#include <QString>

// Fee receipts post no voucher, and the statements add the fees, salaries
// and advances from their own tables: each reader books that money on a
// ledger name of its own, listed here. The readers merge a ledger head with
// such a name by text, so a head of one of these names would have its money
// counted as fees or capital (a bank named "School Fee Collection" stood
// among the liabilities while the fee income left the statement). No head
// may take one of them.
namespace BookLedgers {

// The one ledger head fee receipts count on as money received (the live
// balance, the ledger statement, the balance sheet). A seeded head.
inline constexpr char kFeeCashLedger[] = "Cash Account";

// The ledger statement's ledger of the fees as income earned.
inline constexpr char kFeeRevenueLedger[] = "Tuition Fee Revenue";
// The fee income of income and expenditure, the balance sheet, the
// receipts-and-payments summary and the account-wise report.
inline constexpr char kFeeIncome[] = "School Fee Collection";
// The fees of the cash flow statement.
inline constexpr char kFeeCollections[] = "School Fee Collections";
// The balance sheet's carriers of openings that do not balance.
inline constexpr char kOpeningCapital[] = "Opening Capital (Equity)";
inline constexpr char kOpeningDeficit[] = "Opening Deficit (Suspense)";
// Payroll's money in the receipts-and-payments summary and the cash flow.
inline constexpr char kSalaryPayments[] = "Staff Salary Payments";
inline constexpr char kAdvancesGiven[] = "Staff Advances Given";

// The vouchers payroll posts in the voucher book: salaries and staff
// advances, told by their number prefixes. The statements and the payment
// reports, which take salaries and advances from their own tables, leave
// these vouchers out by them; the voucher wipe keeps them with the records
// they pay.
inline constexpr char kSalaryVoucherPrefix[] = "PRL-";
inline constexpr char kAdvanceVoucherPrefix[] = "ADV-";
// The ledgers those vouchers book the pay and the advances on.
inline constexpr char kSalaryLedger[] = "Staff Salary";
inline constexpr char kAdvanceLedger[] = "Staff Advances";

// An SQL test that the voucher number in the given expression carries one
// of payroll's two prefixes (LIKE, so letter case is ignored wherever the
// books match them).
inline QString payrollVoucherTest(const QString &numberExpression)
{
    return QStringLiteral("(%1 LIKE '%2%' OR %1 LIKE '%3%')")
        .arg(numberExpression, QLatin1String(kSalaryVoucherPrefix), QLatin1String(kAdvanceVoucherPrefix));
}

// A name the statements keep, with what they book on it (for the operator).
struct KeptName
{
    const char *name;
    const char *meaning;
};

// Every name above but the fees' cash ledger, which is a head of its own.
inline QList<KeptName> statementNames()
{
    return {
        {kFeeIncome, "the fee income"},
        {kFeeCollections, "the fees collected"},
        {kFeeRevenueLedger, "the fee income"},
        {kOpeningCapital, "the capital that carries the opening balances"},
        {kOpeningDeficit, "the deficit that carries the opening balances"},
        {kSalaryPayments, "the salaries paid"},
        {kAdvancesGiven, "the staff advances given"},
    };
}

// The form in which the statements merge and class ledger names: without
// outer blanks, and when it then contains " (₹" only the part before it,
// trimmed again ("Cash Account (₹ 1200.00)" is "Cash Account").
inline QString statementName(const QString &name)
{
    QString cleaned = name.trimmed();
    const int marker = cleaned.indexOf(QStringLiteral(" (₹"));
    if (marker >= 0)
        cleaned = cleaned.left(marker).trimmed();
    return cleaned;
}

} // namespace BookLedgers
