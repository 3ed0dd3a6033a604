// The cash flow statement's figures: the cash and bank opening, operating, investing and financing flows, their nets and the closing.
#include "statements/cashflowdata.h"

#include "accounts/bookledgers.h"
#include "core/textformat.h"

#include <QMap>

namespace CashFlowData {

namespace {

// A section's entries by name. A name put twice (two stored names that
// clean alike, or a voucher account named like a fixed entry) keeps both
// amounts: replacing the first pair would drop money from the statement.
using SectionList = QMap<QString, Flow>;

// operator[] creates an empty Flow for a new name and returns the existing one otherwise, so
// amounts for the same name add up: "Rent" credited 500 and then 200 becomes one entry with 700
// in.
void put(SectionList *list, const QString &name, const MoneySum &in, const MoneySum &out)
{
    Flow &flow = (*list)[name];
    flow.name = name;
    flow.in += in;
    flow.out += out;
}

// A QMap iterates in ascending key order, so entries come out sorted by name. The net stays an
// exact MoneySum and is rounded only when shown.
Section toSection(const SectionList &list)
{
    Section section;
    for (const Flow &flow : list) {
        section.entries << flow;
        section.net += flow.in - flow.out;
    }
    return section;
}

} // namespace

QStringList columnHeaders()
{
    return {QStringLiteral("Activity / Particulars"), QStringLiteral("Cash Inflow (+)"),
            QStringLiteral("Cash Outflow (-)"), QStringLiteral("Net Cash")};
}

bool isCreditSide(const QString &side, bool isNull)
{
    // A NULL side reads as "Dr" and so counts as debit. "Cr", "Credit" and "-" count as credit;
    // "Dr" and a blank side count as debit.
    const QString text = isNull ? QStringLiteral("Dr") : side;
    return text.contains(QLatin1String("Cr"), Qt::CaseInsensitive) || text == QLatin1String("-")
        || text.contains(QLatin1String("Liabilit"), Qt::CaseInsensitive);
}

SectionKind sectionOf(const QString &group, const QString &name)
{
    // The order of the tests decides mixed cases: a group "Asset Loan" is Investing because
    // "Asset" is tested before "Loan", and a name holding "Computer" is Investing whatever its
    // group.
    if (group.contains(QLatin1String("Asset"), Qt::CaseInsensitive)
        || group.contains(QLatin1String("Property"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("Computer"), Qt::CaseInsensitive))
        return SectionKind::Investing;
    if (group.contains(QLatin1String("Capital"), Qt::CaseInsensitive)
        || group.contains(QLatin1String("Liabilit"), Qt::CaseInsensitive)
        || group.contains(QLatin1String("Loan"), Qt::CaseInsensitive))
        return SectionKind::Financing;
    return SectionKind::Operating;
}

Statement compute(const StatementSources::Sources &sources)
{
    Statement statement;
    for (const StatementSources::Head &head : sources.heads) {
        // In the account heads table, a head whose active flag is set and is not 1 is skipped; a
        // NULL flag counts as active.
        if (sources.ledgerTable == StatementSources::LedgerTable::AccountHeads && !head.active.isNull()
            && head.active.toInt() != 1)
            continue;
        if (!CashBankLedgers::isCashOrBankHead(head.storedName, head.group))
            continue;
        // A credit-side opening is subtracted: cash of 5000 Dr plus a bank overdraft of 2000 Cr
        // opens at 3000.
        statement.opening += isCreditSide(head.side, head.sideIsNull) ? -head.opening : head.opening;
    }

    SectionList operating, investing, financing;
    // Fees, advances and net salaries enter only when their source was read and holds more than
    // zero. Salaries count only the net paid.
    if (sources.feesOk && sources.fees.paise() > 0)
        put(&operating, QString::fromUtf8(BookLedgers::kFeeCollections), sources.fees, MoneySum());
    if (sources.advancesOk && sources.advances.paise() > 0)
        put(&operating, QString::fromUtf8(BookLedgers::kAdvancesGiven), MoneySum(), sources.advances);
    if (sources.salariesOk && sources.netPaid.paise() > 0)
        put(&operating, QString::fromUtf8(BookLedgers::kSalaryPayments), MoneySum(), sources.netPaid);

    for (const StatementSources::VoucherAccount &account : sources.voucherAccounts) {
        // Cash and bank lines are skipped because the counterpart line already carries the same
        // movement; counting both would double it.
        if (account.cashOrBankLine)
            continue;
        // On a counterpart line a credit is money in, a debit money out.
        if (account.credit.paise() < 1 && account.debit.paise() < 1)
            continue;
        // Lines with neither side above zero were skipped above. An account with no known group
        // gets "Operating Activity", which matches no keyword and so lands in Operating unless its
        // name holds "Computer".
        bool found = false;
        QString group = sources.groupOf(account.name, &found);
        if (!found)
            group = QStringLiteral("Operating Activity");
        SectionList *list = &operating;
        switch (sectionOf(group, account.name)) {
        case SectionKind::Investing: list = &investing; break;
        case SectionKind::Financing: list = &financing; break;
        case SectionKind::Operating: break;
        }
        // On a counterpart line, the credit is recorded as money in and the debit as money out.
        put(list, account.name, account.credit, account.debit);
    }
    statement.operating = toSection(operating);
    statement.investing = toSection(investing);
    statement.financing = toSection(financing);
    return statement;
}

QList<TableRow> tableRows(const Statement &statement)
{
    QList<TableRow> rows;
    rows << TableRow{TableRow::Opening, QStringLiteral("Opening Cash & Bank Balance"), 0, 0, statement.openingPaise()};
    const auto addSection = [&rows](const Section &section, const QString &heading, const QString &netName,
                                    bool always) {
        // Operating is always shown, even when empty, so its net row then shows "-". Investing and
        // financing appear only when they have entries.
        if (!always && section.entries.isEmpty())
            return;
        rows << TableRow{TableRow::Heading, heading};
        for (const Flow &flow : section.entries)
            rows << TableRow{TableRow::FlowRow, flow.name, flow.inPaise(), flow.outPaise()};
        const qint64 net = section.netPaise();
        // The net goes in one column only: a positive net as inflow, a negative one as outflow
        // with its sign dropped. A net of -3000.00 gives 0 in and 300000 paise out.
        rows << TableRow{TableRow::FlowRow, netName, net > 0 ? net : 0, net < 0 ? -net : 0};
    };
    addSection(statement.operating, QStringLiteral("A. Operating Activities (Fees, Incomes & Expenses)"),
               QStringLiteral("Net Operating Cash Flow"), true);
    addSection(statement.investing, QStringLiteral("B. Investing Activities (Assets & Properties)"),
               QStringLiteral("Net Investing Cash Flow"), false);
    addSection(statement.financing, QStringLiteral("C. Financing Activities (Capital & Liabilities)"),
               QStringLiteral("Net Financing Cash Flow"), false);
    // The closing is the opening plus the three exact nets, rounded once, so it can differ by a
    // paisa from adding up the rounded figures shown.
    rows << TableRow{TableRow::Closing, QStringLiteral("Closing Cash & Bank Balance"), 0, 0, statement.closingPaise()};
    return rows;
}

QString inflowText(qint64 paise)
{
    // Whole paise: a flow of 0.01 is shown like any other (a tolerance of one
    // paisa showed "-" beside a net of 0.01).
    return paise > 0 ? formatMoney(fromPaise(paise)) : QStringLiteral("-");
}

QString outflowText(qint64 paise)
{
    // Outflows use the inflow format, so an amount not above zero also shows "-".
    return inflowText(paise);
}

QString netText(qint64 netPaise)
{
    // With whole paise this test is true only for zero.
    if (qAbs(netPaise) < 1)
        return QStringLiteral("-");
    return netPaise >= 0 ? formatMoney(fromPaise(netPaise)) + QStringLiteral(" In (+)")
                         : formatMoney(fromPaise(-netPaise)) + QStringLiteral(" Out (-)");
}

QString readoutText(const Statement &statement)
{
    const qint64 change = statement.netChangePaise();
    // A change of zero counts as an increase. The amount is shown without its sign, and the label
    // carries the direction.
    return (change < 0 ? QStringLiteral("NET CASH DECREASE (DEFICIT): ") : QStringLiteral("NET CASH INCREASE (SURPLUS): "))
         + QStringLiteral("₹ ") + formatMoney(fromPaise(qAbs(change)))
         + QStringLiteral("  |  Final Closing Balance: ₹ ") + formatMoney(fromPaise(statement.closingPaise()));
}

QString readoutStyle(const Statement &statement)
{
    return QStringLiteral("color: %1; font-weight: bold; font-size: 11pt;")
        .arg(statement.closingPaise() >= 0 ? QStringLiteral("#1b5e20") : QStringLiteral("#b71c1c"));
}

QList<SpreadsheetRow> csvRecords(const QDate &today, const QStringList &headers, const QList<QStringList> &rows,
                                 const QString &readout)
{
    QList<SpreadsheetRow> records;
    records << SpreadsheetRow{QStringLiteral("CASH FLOW STATEMENT")}
            << SpreadsheetRow{QStringLiteral("Generated:"), displayDate(today)} << SpreadsheetRow{}
            << spreadsheetRow(headers);
    // Particulars, inflow, outflow, net (the opening and closing balances in the last).
    records << spreadsheetRows(rows, {1, 2, 3});
    // The readout sits in the fourth column, with its label in the third, under the net column.
    records << SpreadsheetRow{} << SpreadsheetRow{QString(), QString(), QStringLiteral("FINAL STATUS:"), readout};
    return records;
}

} // namespace CashFlowData
