// One school run through the four statements, the day book and the ledger statement: their cash and bank closing figures agree.
#include "accounts/daybookdata.h"
#include "accounts/ledgerstatementdata.h"
#include "core/textformat.h"
#include "statements/balancesheet.h"
#include "statements/balancesheetdata.h"
#include "statements/cashflow.h"
#include "statements/cashflowdata.h"
#include "statements/profitloss.h"
#include "statements/profitlossdata.h"
#include "statements/trialbalance.h"
#include "statements/trialbalancedata.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace StatementsTest;
using namespace ScreenTest;

class TestStatementAgreement : public QObject
{
    Q_OBJECT

private slots:
    void everyBookAgreesOnTheCashClosing();
    void sourcesAreReadOnceEach();
};

namespace {

// The worked school, plus a donation received into the bank and cash
// carried to the bank: money on both cash and bank ledgers.
void buildScenario(const TestDatabase &fixture)
{
    buildWorkedSchool(fixture);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-10"), QStringLiteral("Receipt"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Donation"), 2000);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0003"), QStringLiteral("2026-04-11"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("HDFC Bank Account"), 1000);
}

qint64 rupeesToPaise(const QString &text)
{
    QString figure = text;
    figure.remove(QStringLiteral("₹")).remove(QLatin1Char(' '));
    return toPaise(figure.toDouble());
}

QString cellText(const QTableWidget *table, const QString &label, bool *found)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == label) {
            *found = true;
            return table->item(row, 1)->text();
        }
    }
    *found = false;
    return QString();
}

} // namespace

void TestStatementAgreement::everyBookAgreesOnTheCashClosing()
{
    TestDatabase fixture;
    buildScenario(fixture);
    const QSqlDatabase db = fixture.db();
    const QDate from(2026, 4, 1), to(2026, 4, 30);
    // 8500 + 12000 fees - 5000 advance - 500 stationery - 45000 net pay + 2000 donation.
    const qint64 cashAndBank = toPaise(-28000);

    // The books: the day book's closing is the money in every cash and bank
    // ledger; the ledger statements split it between the two ledgers used.
    const qint64 dayBook = toPaise(DayBookData::closingBalance(db, to));
    const LedgerStatementData::Statement cashLedger =
        LedgerStatementData::build(db, QStringLiteral("Cash Account"), from, to);
    const LedgerStatementData::Statement bankLedger =
        LedgerStatementData::build(db, QStringLiteral("HDFC Bank Account"), from, to);
    QCOMPARE(dayBook, cashAndBank);
    QCOMPARE(cashLedger.closingPaise, toPaise(-31000));
    QCOMPARE(cashLedger.closingPaise + bankLedger.closingPaise, dayBook);

    ScriptedPrompts prompts;

    // Receipts and payments and cash flow: their closing is all cash and bank money.
    trialbalance summary;
    QCOMPARE(rupeesToPaise(child<QGroupBox>(&summary, "tallyBox")->title().section(QStringLiteral("₹"), 1)),
             cashAndBank);
    cashflow flow;
    auto *flowTable = child<QTableWidget>(&flow, "tableCashFlowGrid");
    const int closingRow = flowTable->rowCount() - 1;
    QCOMPARE(flowTable->item(closingRow, 0)->text(), QStringLiteral("Closing Cash & Bank Balance"));
    QCOMPARE(rupeesToPaise(flowTable->item(closingRow, 3)->text()), cashAndBank);
    QCOMPARE(rupeesToPaise(flowTable->item(0, 3)->text()), cashLedger.opening.balancePaise() + bankLedger.opening.balancePaise());

    // The balance sheet shows one row per ledger, on the side its sign
    // gives: "Cash Account" overdrawn among the liabilities, the bank among
    // the assets. Each equals that ledger's statement; together the day book.
    balancesheet sheet;
    bool found = false;
    const QString cashRow = cellText(child<QTableWidget>(&sheet, "tableLiabilities"), QStringLiteral("Cash Account"), &found);
    QVERIFY(found);
    QCOMPARE(-rupeesToPaise(cashRow), cashLedger.closingPaise);
    const QString bankRow = cellText(child<QTableWidget>(&sheet, "tableAssets"), QStringLiteral("HDFC Bank Account"), &found);
    QVERIFY(found);
    QCOMPARE(rupeesToPaise(bankRow), bankLedger.closingPaise);
    QCOMPARE(child<QGroupBox>(&sheet, "auditTallyBox")->title(), QStringLiteral("✅ Balance Sheet Tallied Perfectly (Matched)"));

    // Profit and loss shows no cash figure. What holds: the cash closing is
    // the cash opening plus the net result, less the advances still out
    // (given minus recovered from salaries), since advances move cash
    // without being income or expense. Here the advance was recovered in full.
    profitloss statement;
    const ProfitLossData::Statement figures = ProfitLossData::compute(StatementSources::gather(db));
    QCOMPARE(child<QLabel>(&statement, "lblNetResult")->text(), ProfitLossData::netResultText(figures.netPaise()));
    const StatementSources::Sources sources = StatementSources::gather(db);
    const qint64 advancesOut = sources.advancesPaise - sources.loanDeductionPaise;
    QCOMPARE(advancesOut, 0);
    QCOMPARE(toPaise(8500) + figures.netPaise() - advancesOut, cashAndBank);
    QCOMPARE(figures.netPaise(), toPaise(-36500));

    QVERIFY(prompts.messages().isEmpty());
}

void TestStatementAgreement::sourcesAreReadOnceEach()
{
    // Every source reaches the gathered figures once, the payroll and
    // advance vouchers left out of the voucher sums.
    TestDatabase fixture;
    buildScenario(fixture);
    const StatementSources::Sources sources = StatementSources::gather(fixture.db());
    QCOMPARE(sources.ledgerTable, StatementSources::LedgerTable::AccountHeads);
    QCOMPARE(sources.heads.size(), 3);
    QCOMPARE(sources.feesPaise, toPaise(12000));
    QCOMPARE(sources.netPaidPaise, toPaise(45000));
    QCOMPARE(sources.loanDeductionPaise, toPaise(5000));
    QCOMPARE(sources.advancesPaise, toPaise(5000));
    QStringList accounts;
    for (const StatementSources::VoucherAccount &account : sources.voucherAccounts)
        accounts << QStringLiteral("%1 %2/%3%4")
                        .arg(account.name)
                        .arg(account.debitPaise / 100)
                        .arg(account.creditPaise / 100)
                        .arg(account.cashOrBankLine ? QStringLiteral(" cash/bank") : QString());
    QCOMPARE(accounts, (QStringList{"Cash Account 0/1500 cash/bank", "Donation 0/2000",
                                    "HDFC Bank Account 3000/0 cash/bank", "Stationery 500/0"}));

    QCOMPARE(StatementSources::cleanLedgerName(QStringLiteral("  Cash Account (₹ 1200.00) ")), QStringLiteral("Cash Account"));
    QCOMPARE(StatementSources::cleanLedgerName(QStringLiteral("Fund (Rs 5)")), QStringLiteral("Fund (Rs 5)"));
    QCOMPARE(StatementSources::cleanLedgerName(QStringLiteral("A (₹ 1) (₹ 2)")), QStringLiteral("A"));
}

QTEST_MAIN(TestStatementAgreement)
#include "tst_statementagreement.moc"
