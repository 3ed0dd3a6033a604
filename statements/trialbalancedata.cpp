// The receipts-and-payments summary's figures: cash and bank openings, fees, salaries, advances and voucher activity as money received and paid.
#include "statements/trialbalancedata.h"

#include "accounts/bookledgers.h"
#include "core/textformat.h"

namespace TrialBalanceData {

QStringList columnHeaders()
{
    // The screen fills columns 0 to 3 in this order and the export treats columns 2 and 3 as
    // figures, so reordering these headers means changing both.
    return {QStringLiteral("Account / Particulars"), QStringLiteral("Category / Group"),
            QStringLiteral("Income / Received (₹) (+)"), QStringLiteral("Expense / Paid (₹) (-)")};
}

bool isCreditSide(const QString &balanceType, bool isNull)
{
    // For example "Cr", "Credit" and " Liability " count as credit side, while "Dr", "Asset" and
    // an empty text count as debit side.
    const QString side = isNull ? QStringLiteral("Asset") : balanceType.trimmed();
    return side.contains(QLatin1String("Cr"), Qt::CaseInsensitive)
        || side.contains(QLatin1String("Liability"), Qt::CaseInsensitive) || side == QLatin1String("-");
}

Summary compute(const StatementSources::Sources &sources)
{
    Summary summary;
    // A row shows each side rounded; the totals take it as it is.
    const auto add = [&summary](const QString &particulars, const QString &category, const MoneySum &received,
                                const MoneySum &paid) {
        summary.rows << Row{particulars, category, received.paise(), paid.paise()};
        summary.received += received;
        summary.paid += paid;
    };

    // Only the money in hand at the start: openings above 0 of the active
    // cash and bank heads.
    if (sources.ledgerTable == StatementSources::LedgerTable::AccountHeads) {
        for (const StatementSources::Head &head : sources.heads) {
            // Sources keeps inactive heads, so they are filtered out here: a NULL active flag, or
            // any value other than 1, skips the head.
            if (head.active.isNull() || head.active.toInt() != 1)
                continue;
            if (!CashBankLedgers::isCashOrBankHead(head.storedName, head.group))
                continue;
            // A zero or negative opening gives no row at all: an opening of -500.00 is dropped,
            // not moved to the other side.
            if (head.opening.paise() <= 0)
                continue;
            // A credit-side opening is shown as paid, so it lowers the closing figure instead of
            // raising it.
            const bool credit = isCreditSide(head.side, head.sideIsNull);
            add(head.name + QStringLiteral(" (Opening Bal)"), QStringLiteral("Opening Base"),
                credit ? MoneySum() : head.opening, credit ? head.opening : MoneySum());
        }
    }
    // A source whose ok flag is false adds no row, the same as a zero total.
    if (sources.feesOk && sources.fees.paise() > 0)
        add(QString::fromUtf8(BookLedgers::kFeeIncome), QStringLiteral("Student Fees"), sources.fees, MoneySum());
    // Only net pay is counted as paid; the loan deduction gathered with it is not shown here.
    if (sources.salariesOk && sources.netPaid.paise() > 0)
        add(QString::fromUtf8(BookLedgers::kSalaryPayments), QStringLiteral("Payroll"), MoneySum(), sources.netPaid);
    if (sources.advancesOk && sources.advances.paise() > 0)
        add(QString::fromUtf8(BookLedgers::kAdvancesGiven), QStringLiteral("Staff Record"), MoneySum(),
            sources.advances);
    for (const StatementSources::VoucherAccount &account : sources.voucherAccounts) {
        // Lines on cash or bank ledgers (or with a NULL name) are skipped, leaving only the other
        // side of each voucher.
        if (account.cashOrBankLine)
            continue;
        if (account.credit.paise() > 0 || account.debit.paise() > 0)
            add(account.name, QStringLiteral("Voucher Activity"), account.credit, account.debit);
    }
    return summary;
}

QString amountText(qint64 paise)
{
    // For example 500000 paise gives "5000.00", while 0 or any negative amount gives "-", so a row
    // can never show a negative figure.
    return paise > 0 ? formatMoney(fromPaise(paise)) : QStringLiteral("-");
}

QString receivedLabel(qint64 paise)
{
    return QString::fromUtf8(kReceivedPrefix) + formatMoney(fromPaise(paise));
}

QString paidLabel(qint64 paise)
{
    return QString::fromUtf8(kPaidPrefix) + formatMoney(fromPaise(paise));
}

QString closingTitle(qint64 paise)
{
    return QStringLiteral("✅ Final Cash/Bank Available (Closing Balance): ₹ ") + formatMoney(fromPaise(paise));
}

QString exportFileName(const QDate &today)
{
    // The date is written as yyyy-MM-dd, so saved files sort by day.
    return QStringLiteral("Financial_Summary_%1.csv").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QList<SpreadsheetRow> csvRecords(const QDate &today, const QStringList &headers, const QList<QStringList> &rows,
                                 const QString &receivedText, const QString &paidText, const QString &status)
{
    QList<SpreadsheetRow> records;
    records << SpreadsheetRow{QStringLiteral("SCHOOL RECEIPTS AND PAYMENTS SUMMARY")}
            << SpreadsheetRow{QStringLiteral("Date:"), displayDate(today)} << SpreadsheetRow{};
    QStringList header;
    for (QString text : headers)
        header << text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    records << spreadsheetRow(header);
    // Particulars, category, received, paid.
    records << spreadsheetRows(rows, {2, 3});
    QString received = receivedText, paid = paidText;
    records << SpreadsheetRow{}
            << SpreadsheetRow{QString(), QStringLiteral("GRAND TOTALS:"),
                              SpreadsheetCell::figure(received.remove(QString::fromUtf8(kReceivedPrefix))),
                              SpreadsheetCell::figure(paid.remove(QString::fromUtf8(kPaidPrefix)))}
            << SpreadsheetRow{} << SpreadsheetRow{QStringLiteral("STATUS:"), status};
    return records;
}

} // namespace TrialBalanceData
