// The balance sheet's figures: ledgers with the cash side of fees, advances and salaries, the opening difference, placement, the profit and loss block and the tally.
#include "statements/balancesheetdata.h"

#include "accounts/bookledgers.h"
#include "core/textformat.h"
#include "statements/profitlossdata.h"

namespace BalanceSheetData {

using ProfitLossData::Ledgers;

namespace {

// Advances and net salaries leave the ledger their "ADV-" and "PRL-"
// vouchers name, so that each cash and bank row equals that ledger's own
// balance. Whatever the vouchers do not account for (records older than
// their vouchers) still leaves "Cash Account", so the totals are unchanged.
void takeFromPayingLedgers(const QList<StatementSources::LedgerPayment> &payments, const MoneySum &total,
                           Ledgers *ledgers)
{
    MoneySum rest = total;
    for (const StatementSources::LedgerPayment &payment : payments) {
        const QString name = StatementSources::cleanLedgerName(payment.storedName);
        ledgers->balances[name] -= payment.amount;
        ProfitLossData::setGroupIfNone(ledgers, name, QStringLiteral("Asset"));
        rest -= payment.amount;
    }
    if (!rest.isZero())
        ledgers->balances[QString::fromUtf8(BookLedgers::kFeeCashLedger)] -= rest;
}

} // namespace

Sheet compute(const StatementSources::Sources &sources)
{
    const QString cash = QString::fromUtf8(BookLedgers::kFeeCashLedger);
    const QString advances = QString::fromUtf8(BookLedgers::kAdvanceLedger);
    const QString fees = QString::fromUtf8(BookLedgers::kFeeIncome);
    const QString salary = QString::fromUtf8(BookLedgers::kSalaryLedger);

    Ledgers ledgers;
    MoneySum debitOpenings, creditOpenings;
    ProfitLossData::addHeads(sources, &ledgers, &debitOpenings, &creditOpenings);

    // Openings that do not balance are carried by capital (more debit) or a
    // suspense deficit (more credit), so the sheet can tally. Figures are in
    // whole paise: 0.01 is money like any other amount, and only zero is
    // nothing (a tolerance of one paisa put an asset of 0.01 among the
    // liabilities and left a difference of 0.01 unposted).
    const MoneySum openings = debitOpenings - creditOpenings;
    if (openings.paise() > 0) {
        ledgers.balances[QString::fromUtf8(BookLedgers::kOpeningCapital)] -= openings;
        ledgers.groups.insert(QString::fromUtf8(BookLedgers::kOpeningCapital), QStringLiteral("Capital"));
    } else if (openings.paise() < 0) {
        ledgers.balances[QString::fromUtf8(BookLedgers::kOpeningDeficit)] -= openings;
        ledgers.groups.insert(QString::fromUtf8(BookLedgers::kOpeningDeficit), QStringLiteral("Asset"));
    }

    ProfitLossData::addVoucherLines(sources, &ledgers);
    if (sources.feesOk && sources.fees.paise() > 0) {
        ledgers.balances[cash] += sources.fees;
        ledgers.balances[fees] -= sources.fees;
        ProfitLossData::setGroupIfNone(&ledgers, cash, QStringLiteral("Asset"));
        ProfitLossData::setGroupIfNone(&ledgers, fees, QStringLiteral("Income"));
    }
    if (sources.advancesOk && sources.advances.paise() > 0) {
        ledgers.balances[advances] += sources.advances;
        takeFromPayingLedgers(sources.advancePayments, sources.advances, &ledgers);
        ProfitLossData::setGroupIfNone(&ledgers, advances, QStringLiteral("Asset"));
    }
    const MoneySum gross = sources.netPaid + sources.loanDeduction;
    if (sources.salariesOk && gross.paise() > 0) {
        ledgers.balances[salary] += gross;
        takeFromPayingLedgers(sources.salaryPayments, sources.netPaid, &ledgers);
        ledgers.balances[advances] -= sources.loanDeduction;
        ProfitLossData::setGroupIfNone(&ledgers, salary, QStringLiteral("Expense"));
    }

    Sheet sheet;
    QList<Row> incomeList, expenseList;
    MoneySum income, expense, assetsTotal, liabilitiesTotal;
    // A row shows its amount rounded; the totals take it as it is.
    const auto toAssets = [&sheet, &assetsTotal](Row row, const MoneySum &amount) {
        row.amountPaise = amount.paise();
        sheet.assets << row;
        assetsTotal += amount;
    };
    const auto toLiabilities = [&sheet, &liabilitiesTotal](Row row, const MoneySum &amount) {
        row.amountPaise = amount.paise();
        sheet.liabilities << row;
        liabilitiesTotal += amount;
    };
    const auto toIncome = [&incomeList, &income](const QString &name, const MoneySum &amount) {
        incomeList << Row{Row::BlockIncome, name, amount.paise()};
        income += amount;
    };
    const auto toExpense = [&expenseList, &expense](const QString &name, const MoneySum &amount) {
        expenseList << Row{Row::BlockExpense, name, amount.paise()};
        expense += amount;
    };
    for (auto it = ledgers.balances.cbegin(); it != ledgers.balances.cend(); ++it) {
        const QString &name = it.key();
        const MoneySum &balance = it.value();
        const qint64 paise = balance.paise();
        if (paise == 0)
            continue;
        const bool bold = name.contains(QLatin1String("Capital"), Qt::CaseInsensitive)
                       || name.contains(QLatin1String("Equity"), Qt::CaseInsensitive);
        // Heads by their group, as income and expenditure classes them, so
        // that the block's net is that statement's result.
        switch (ledgers.classOf(name, ProfitLossData::KeywordOrder::AssetFirst)) {
        case ProfitLossData::LedgerClass::Asset:
        case ProfitLossData::LedgerClass::Liability:
            // Each on the side its balance gives: an overdrawn bank among
            // the liabilities, a loan repaid beyond its opening among the assets.
            if (paise > 0)
                toAssets({Row::Ledger, name, 0, bold}, balance);
            else
                toLiabilities({Row::Ledger, name, 0, bold}, -balance);
            break;
        case ProfitLossData::LedgerClass::Income:
            if (paise < 0)
                toIncome(name, -balance);
            else
                toExpense(name, balance);
            break;
        case ProfitLossData::LedgerClass::Expense:
            if (paise > 0)
                toExpense(name, balance);
            else
                toIncome(name, -balance);
            break;
        }
    }

    if (!incomeList.isEmpty() || !expenseList.isEmpty()) {
        const MoneySum netSum = income - expense;
        const qint64 net = netSum.paise();
        sheet.hasBlock = true;
        sheet.loss = net < 0;
        QList<Row> &table = sheet.loss ? sheet.assets : sheet.liabilities;
        table << Row{Row::BlockHeader, QStringLiteral("Profit & Loss A/c"), 0};
        for (const Row &entry : incomeList)
            table << Row{Row::BlockIncome, QStringLiteral("  Add Income: ") + entry.label, entry.amountPaise};
        for (const Row &entry : expenseList)
            table << Row{Row::BlockExpense, QStringLiteral("  Less Expense: ") + entry.label, entry.amountPaise};
        // Only the transferred net counts in the totals; the lines above are shown for information.
        if (sheet.loss) {
            table << Row{Row::BlockResult, QStringLiteral("📉 Net Loss (Transferred)"), -net};
            assetsTotal -= netSum;
        } else {
            table << Row{Row::BlockResult, QStringLiteral("✨ Net Profit (Transferred)"), net};
            liabilitiesTotal += netSum;
        }
    }

    const MoneySum difference = liabilitiesTotal - assetsTotal;
    sheet.differencePaise = difference.paise();
    if (sheet.differencePaise != 0) {
        const Row suspense{Row::Suspense, QString::fromUtf8(kSuspenseRow)};
        if (sheet.differencePaise > 0)
            toAssets(suspense, difference);
        else
            toLiabilities(suspense, -difference);
    }
    sheet.liabilitiesPaise = liabilitiesTotal.paise();
    sheet.assetsPaise = assetsTotal.paise();
    return sheet;
}

QString liabilitiesLabel(qint64 paise)
{
    return QString::fromUtf8(kLiabilitiesPrefix) + formatMoney(fromPaise(paise));
}

QString assetsLabel(qint64 paise)
{
    return QString::fromUtf8(kAssetsPrefix) + formatMoney(fromPaise(paise));
}

QString statusTitle(bool tallied)
{
    return tallied ? QStringLiteral("✅ Balance Sheet Tallied Perfectly (Matched)")
                   : QStringLiteral("⚠️ Balance Sheet Mismatch Detected");
}

QString statusStyle(bool tallied)
{
    const QString colour = tallied ? QStringLiteral("#1b5e20") : QStringLiteral("#b71c1c");
    // The title sits in the box's top margin, above the frame: drawn on the
    // frame itself, the totals' labels covered its lower half.
    return QStringLiteral("QGroupBox { color: %1; font-weight: bold; border: 1px solid %1; padding: 5px; "
                          "border-radius: 4px; margin-top: 1.6em; }"
                          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; "
                          "left: 8px; padding: 0px 4px; }")
        .arg(colour);
}

QString labelFigure(const QString &label)
{
    const int sign = label.indexOf(QStringLiteral("₹"));
    return sign < 0 ? label : label.mid(sign + 1).trimmed();
}

QString exportFileName(const QDate &today)
{
    return QStringLiteral("Balance_Sheet_%1.csv").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QList<SpreadsheetRow> csvRecords(const QDate &today, const QList<QStringList> &liabilityRows,
                                 const QList<QStringList> &assetRows, const QString &liabilitiesText,
                                 const QString &assetsText, const QString &status)
{
    QList<SpreadsheetRow> records;
    records << SpreadsheetRow{QStringLiteral("SCHOOL MASTER BALANCE SHEET STATEMENT")}
            << SpreadsheetRow{QStringLiteral("As on Date:"), displayDate(today)} << SpreadsheetRow{}
            << SpreadsheetRow{QStringLiteral("--- LIABILITIES & CAPITAL ---")}
            << SpreadsheetRow{QStringLiteral("Account Head Name"), QStringLiteral("Amount (Rs)")};
    for (const QStringList &row : liabilityRows)
        records << ProfitLossData::headAmountRecord(row);
    records << SpreadsheetRow{QStringLiteral("TOTAL LIABILITIES & CAPITAL:"),
                              SpreadsheetCell::figure(labelFigure(liabilitiesText))}
            << SpreadsheetRow{} << SpreadsheetRow{QStringLiteral("--- ASSETS & PROPERTIES ---")}
            << SpreadsheetRow{QStringLiteral("Account Head Name"), QStringLiteral("Amount (Rs)")};
    for (const QStringList &row : assetRows)
        records << ProfitLossData::headAmountRecord(row);
    records << SpreadsheetRow{QStringLiteral("TOTAL ASSETS:"), SpreadsheetCell::figure(labelFigure(assetsText))}
            << SpreadsheetRow{}
            << SpreadsheetRow{QStringLiteral("STATUS:"), status};
    return records;
}

} // namespace BalanceSheetData
