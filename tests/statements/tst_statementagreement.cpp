// One school run through the four statements and the books: the seven readers of cash and bank agree as on every day, and both statements class a head by its group.
#include "accounts/cashbankledgers.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerimport.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstore.h"
#include "accounts/ledgertotals.h"
#include "accounts/paymentreportsdata.h"
#include "accounts/voucher_payments.h"
#include "accounts/voucherentry.h"
#include "core/clearallrecords.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/textformat.h"
#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feetestutil.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payrolltestutil.h"
#include "payroll/staffadvance.h"
#include "statements/balancesheet.h"
#include "statements/balancesheetdata.h"
#include "statements/cashflow.h"
#include "statements/cashflowdata.h"
#include "statements/profitloss.h"
#include "statements/profitlossdata.h"
#include "statements/trialbalance.h"
#include "statements/trialbalancedata.h"
#include "sevenreaders.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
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
    void advanceIsRecoveredFromTheMonthsAfterIt();
    void headsAreClassedByTheirGroup();
    void postDatedEntriesCountFromTheirDay_data();
    void postDatedEntriesCountFromTheirDay();
    void olderFilesAccountKeepsItsMoneyWhenHeadsAreBuilt();
    void fractionsOfAPaisaAreAddedThenRoundedOnce();
    void sevenReadersAgreeFromTheRunningTotalsAcrossYears_data();
    void sevenReadersAgreeFromTheRunningTotalsAcrossYears();
    void aTermOfTheCountersAndTheResetAgreesToThePaisa();
    void theSessionsTurnAgreesToThePaisa();

    void cleanup() { Clock::reset(); }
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

const QString kAsset = QStringLiteral("Asset/Receivable (+)");

// A school whose heads' names say one thing and their groups another: a
// bank head and a cash head with "Fee" and "Collection" in their names, and
// a legacy expense head with "Bank" in its. Cash and bank open with 61,000;
// 4,300 of fees come in cash, 2,000 of tuition fees into the bank and 118 of
// bank charges leave the cash: a surplus of 6,182.
void buildMisleadingNames(const TestDatabase &fixture)
{
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 10000, kAsset);
    addHead(fixture, QStringLiteral("SBI Fee Collection A/c"), QStringLiteral("Bank Accounts"), 50000, kAsset);
    addHead(fixture, QStringLiteral("Fee Counter Cash"), QStringLiteral("Cash in Hand"), 1000, kAsset);
    addHead(fixture, QStringLiteral("Bank Charges"), QStringLiteral("Expenses"), 0, kAsset);
    LedgerStore::rebuildAccountsMirror(fixture.db());
    for (const QString &statement : PaymentReportsData::ownStatements())
        fixture.exec(statement);
    addFee(fixture, 1, QStringLiteral("2026-04-06"), 3000);
    addFee(fixture, 2, QStringLiteral("2026-04-20"), 1300, QStringLiteral("UPI"));
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-08"), QStringLiteral("Receipt"),
                    QStringLiteral("SBI Fee Collection A/c"), QStringLiteral("Tuition Fees"), 2000);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-15"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Bank Charges"), 118);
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
    const qint64 advancesOut = (sources.advances - sources.loanDeduction).paise();
    QCOMPARE(advancesOut, 0);
    QCOMPARE(toPaise(8500) + figures.netPaise() - advancesOut, cashAndBank);
    QCOMPARE(figures.netPaise(), toPaise(-36500));

    // All seven readers, as on the day of the last entry.
    verifyEveryReaderStates(cashAndBankAsOn(db, to), cashAndBank);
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
    QCOMPARE(sources.fees.paise(), toPaise(12000));
    QCOMPARE(sources.netPaid.paise(), toPaise(45000));
    QCOMPARE(sources.loanDeduction.paise(), toPaise(5000));
    QCOMPARE(sources.advances.paise(), toPaise(5000));
    QStringList accounts;
    for (const StatementSources::VoucherAccount &account : sources.voucherAccounts)
        accounts << QStringLiteral("%1 %2/%3%4")
                        .arg(account.name)
                        .arg(account.debit.paise() / 100)
                        .arg(account.credit.paise() / 100)
                        .arg(account.cashOrBankLine ? QStringLiteral(" cash/bank") : QString());
    QCOMPARE(accounts, (QStringList{"Cash Account 0/1500 cash/bank", "Donation 0/2000",
                                    "HDFC Bank Account 3000/0 cash/bank", "Stationery 500/0"}));

    QCOMPARE(StatementSources::cleanLedgerName(QStringLiteral("  Cash Account (₹ 1200.00) ")), QStringLiteral("Cash Account"));
    QCOMPARE(StatementSources::cleanLedgerName(QStringLiteral("Fund (Rs 5)")), QStringLiteral("Fund (Rs 5)"));
    QCOMPARE(StatementSources::cleanLedgerName(QStringLiteral("A (₹ 1) (₹ 2)")), QStringLiteral("A"));
}

namespace {

// Gives Ravi Kumar an advance on the staff advance screen out of the source
// offered as `source`, dated the clock's day unless another is given.
void giveAdvance(const QString &source, const QString &amount, const QDate &date = QDate())
{
    staffadvance advance;
    QVERIFY(choose(child<QComboBox>(&advance, "cmbStaff"), QStringLiteral("Ravi Kumar")));
    QVERIFY(choose(child<QComboBox>(&advance, "cmbPaymentSource"), source));
    if (date.isValid())
        child<QDateEdit>(&advance, "dtAdvanceDate")->setDate(date);
    child<QLineEdit>(&advance, "txtAmount")->setText(amount);
    child<QPushButton>(&advance, "btnSaveAdvance")->click();
}

// The "Staff Advances" row of the balance sheet as on today: positive among
// the assets, negative among the liabilities, 0 when it shows on neither.
qint64 staffAdvancesRow()
{
    balancesheet sheet;
    for (const char *side : {"tableAssets", "tableLiabilities"}) {
        const QTableWidget *table = child<QTableWidget>(&sheet, side);
        const int row = rowWith(table, 0, QStringLiteral("Staff Advances"));
        if (row >= 0)
            return (qstrcmp(side, "tableAssets") == 0 ? 1 : -1) * rupeesToPaise(itemText(table, row, 1));
    }
    return 0;
}

// Pays the month's one row on the salary sheet from "Cash Account", offered
// with what it holds as `source`, and returns the recovery the sheet
// proposed (nothing when the month is not offered).
QString payMonth(generatemonthlysalary &screen, ScriptedPrompts &prompts, const QString &month, const QString &source)
{
    if (!choose(child<QComboBox>(&screen, "cmbMonth"), month))
        return QString();
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    table->setCurrentCell(0, 0);
    const QString proposed = itemText(table, 0, 4);
    prompts.answerItem(source);
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnProcessSalary")->click();
    return proposed;
}

} // namespace

// Ravi Kumar, paid 20,000 a month from "Cash Account" (opening 1,00,000), is
// advanced 2,000 on 20 April, and March is paid on 30 April. March recovers
// nothing of it: every reader states 78,000 and the balance sheet holds the
// 2,000 among the assets until April's salary recovers it.
void TestStatementAgreement::advanceIsRecoveredFromTheMonthsAfterIt()
{
    TestDatabase fixture;
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 100000, kAsset);
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) VALUES "
                                "('Ravi Kumar', 'PGT Teacher', '9000000001', 'Active')"));
    PayrollTest::insertProfile(fixture, QStringLiteral("Ravi Kumar"), 20000);
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(11, 0)));

    giveAdvance(QStringLiteral("Cash Account (₹ 100000.00)"), QStringLiteral("2,000"), QDate(2026, 4, 20));
    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});

    generatemonthlysalary salaries;
    QCOMPARE(payMonth(salaries, prompts, QStringLiteral("March"), QStringLiteral("Cash Account (₹ 98000.00)")),
             QStringLiteral("0.00"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Salary processed for Ravi Kumar.\nNet Paid: ₹ 20000.00"));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), QDate(2026, 4, 30)), toPaise(78000));
    QCOMPARE(staffAdvancesRow(), toPaise(2000));

    QCOMPARE(payMonth(salaries, prompts, QStringLiteral("April"), QStringLiteral("Cash Account (₹ 78000.00)")),
             QStringLiteral("2000.00"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Salary processed for Ravi Kumar.\nNet Paid: ₹ 18000.00"));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), QDate(2026, 4, 30)), toPaise(60000));
    QCOMPARE(staffAdvancesRow(), 0);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT pay_month, loan_deduction, net_paid FROM monthly_salary_generation "
                                         "ORDER BY id")),
             (QList<QStringList>{{"March", "0", "20000"}, {"April", "2000", "18000"}}));
}

void TestStatementAgreement::headsAreClassedByTheirGroup()
{
    TestDatabase fixture;
    buildMisleadingNames(fixture);
    const QSqlDatabase db = fixture.db();
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(17, 0)));

    // Neither cash nor bank head is income or expense, whatever its name;
    // "Bank Charges" is spent, not held.
    profitloss statement;
    QCOMPARE(rowTexts(child<QTableWidget>(&statement, "tableIncomes"), 0),
             (QStringList{"School Fee Collection", "4300.00"}));
    QCOMPARE(rowTexts(child<QTableWidget>(&statement, "tableIncomes"), 1), (QStringList{"Tuition Fees", "2000.00"}));
    QCOMPARE(child<QTableWidget>(&statement, "tableIncomes")->rowCount(), 2);
    auto *expenses = child<QTableWidget>(&statement, "tableExpenses");
    QCOMPARE(expenses->rowCount(), 1);
    QCOMPARE(rowTexts(expenses, 0), (QStringList{"Bank Charges", "118.00"}));
    QCOMPARE(child<QLabel>(&statement, "lblNetResult")->text(), QStringLiteral("Net Result: ✨ SURPLUS / PROFIT (+): ₹ 6182.00"));

    // The balance sheet carries the same profit, holds the two heads among
    // the assets and "Bank Charges" in its block, and tallies without suspense.
    balancesheet sheet;
    auto *assets = child<QTableWidget>(&sheet, "tableAssets");
    auto *liabilities = child<QTableWidget>(&sheet, "tableLiabilities");
    QCOMPARE(columnTexts(assets, 0), (QStringList{"Cash Account", "Fee Counter Cash", "SBI Fee Collection A/c"}));
    QCOMPARE(columnTexts(assets, 1), (QStringList{"14182.00", "1000.00", "52000.00"}));
    QCOMPARE(columnTexts(liabilities, 0),
             (QStringList{"Opening Capital (Equity)", "Profit & Loss A/c", "  Add Income: School Fee Collection",
                          "  Add Income: Tuition Fees", "  Less Expense: Bank Charges", "✨ Net Profit (Transferred)"}));
    QCOMPARE(itemText(liabilities, 5, 1), QStringLiteral("6182.00"));
    QCOMPARE(child<QGroupBox>(&sheet, "auditTallyBox")->title(), QStringLiteral("✅ Balance Sheet Tallied Perfectly (Matched)"));

    verifyEveryReaderStates(cashAndBankAsOn(db, QDate(2026, 4, 30)), toPaise(67182));
    QVERIFY(prompts.messages().isEmpty());
}

void TestStatementAgreement::postDatedEntriesCountFromTheirDay_data()
{
    QTest::addColumn<QDate>("asOn");
    QTest::addColumn<qint64>("cashAndBank");
    QTest::addColumn<qint64>("surplus");
    QTest::newRow("the day they were typed in") << QDate(2026, 4, 30) << toPaise(67182) << toPaise(6182);
    QTest::newRow("the fee's day") << QDate(2026, 5, 10) << toPaise(67682) << toPaise(6682);
    QTest::newRow("the cheque's day") << QDate(2026, 5, 15) << toPaise(75682) << toPaise(14682);
    QTest::newRow("later") << QDate(2026, 6, 1) << toPaise(75682) << toPaise(14682);
}

void TestStatementAgreement::postDatedEntriesCountFromTheirDay()
{
    QFETCH(QDate, asOn);
    QFETCH(qint64, cashAndBank);
    QFETCH(qint64, surplus);
    // Typed in on 30 April: a cheque of 8,000 dated 15 May and a fee of
    // 500 dated 10 May. Each is money from its own day on, for every reader.
    TestDatabase fixture;
    buildMisleadingNames(fixture);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0003"), QStringLiteral("2026-05-15"), QStringLiteral("Receipt"),
                    QStringLiteral("SBI Fee Collection A/c"), QStringLiteral("Tuition Fees"), 8000);
    addFee(fixture, 3, QStringLiteral("2026-05-10"), 500);
    ScriptedPrompts prompts;

    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), asOn), cashAndBank);
    // Income and expenditure as on the same day: the balance sheet's profit.
    profitloss statement;
    QCOMPARE(child<QLabel>(&statement, "lblNetResult")->text(), ProfitLossData::netResultText(surplus));
    const StatementSources::Sources sources =
        StatementSources::gather(fixture.db(), StatementSources::Payroll::WithPayingLedgers);
    QCOMPARE(sources.asOn, asOn);
    const BalanceSheetData::Sheet sheet = BalanceSheetData::compute(sources);
    QVERIFY(sheet.tallied());
    QCOMPARE(sheet.liabilities.last().label, QStringLiteral("✨ Net Profit (Transferred)"));
    QCOMPARE(sheet.liabilities.last().amountPaise, surplus);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStatementAgreement::fractionsOfAPaisaAreAddedThenRoundedOnce()
{
    // "Cash Account" opens with 50,000 and pays 100.50; an older version
    // stored three payments of 0.333 out of it. Every reader states the
    // exact 49,898.501 rounded once, 49,898.50, never 49,898.51 (each line
    // rounded first).
    TestDatabase fixture;
    createLedgerHeads(fixture);
    const QString cash = QStringLiteral("Cash Account");
    setOpening(fixture, cash, 50000, kAsset);
    for (int line = 1; line <= 3; ++line)
        addEntryVoucher(fixture, QStringLiteral("VCH-OLD-%1").arg(line), QStringLiteral("2026-05-0%1").arg(line + 1),
                        QStringLiteral("Payment"), cash, QStringLiteral("Stationery"), 0.333);
    addEntryVoucher(fixture, QStringLiteral("VCH-202605-0004"), QStringLiteral("2026-05-05"), QStringLiteral("Payment"),
                    cash, QStringLiteral("Electricity"), 100.5);
    const QSqlDatabase db = fixture.db();
    verifyEveryReaderStates(everyReaderOfTheHead(db, cash, QDate(2026, 6, 10)), toPaise(49898.50));

    // A running balance shows the sum so far rounded; its last row is the
    // closing figure.
    const LedgerStatementData::Statement statement =
        LedgerStatementData::build(db, cash, QDate(2026, 5, 1), QDate(2026, 6, 10));
    QCOMPARE(statement.runningPaise, (QList<qint64>{4999967, 4999933, 4999900, 4989850}));
    QCOMPARE(statement.closingPaise, statement.runningPaise.last());
    const DayBookData::DayBook day = DayBookData::load(db, QDate(2026, 5, 3));
    QCOMPARE(day.broughtForward.balancePaise(), 4999967);
    QCOMPARE(day.runningPaise, QList<qint64>{4999933});
    QCOMPARE(day.closingPaise, 4999933);
    QCOMPARE(DayBookData::broughtForward(db, QDate(2026, 5, 4)).balancePaise(), day.closingPaise);

    // The statements' rows and totals: the three lines are one paisa of stationery.
    const TrialBalanceData::Summary summary = TrialBalanceData::compute(StatementSources::gather(db));
    QCOMPARE(summary.paidPaise(), toPaise(101.50));
    QCOMPARE(summary.closingPaise(), toPaise(49898.50));
    const ProfitLossData::Statement result = ProfitLossData::compute(StatementSources::gather(db));
    QCOMPARE(result.expensePaise(), toPaise(101.50));
}

void TestStatementAgreement::sevenReadersAgreeFromTheRunningTotalsAcrossYears_data()
{
    QTest::addColumn<QDate>("asOn");
    QTest::addColumn<bool>("wiped");
    // (The readers' statements run from 1 April 2026; what comes before is
    // their opening, ten years of it.)
    for (const QDate &day : {QDate(2026, 4, 1), QDate(2026, 4, 30), QDate(2026, 5, 10), QDate(2026, 12, 15),
                             QDate(2027, 1, 31)}) {
        for (bool wiped : {false, true})
            QTest::addRow("%s%s", qPrintable(day.toString(Qt::ISODate)), wiped ? ", vouchers wiped" : "")
                << day << wiped;
    }
}

void TestStatementAgreement::sevenReadersAgreeFromTheRunningTotalsAcrossYears()
{
    QFETCH(QDate, asOn);
    QFETCH(bool, wiped);
    // Years of the school with misleading names: fees and bank receipts in
    // every year, a back-dated fee and voucher, post-dated ones.
    TestDatabase fixture;
    buildMisleadingNames(fixture);
    int fee = 10;
    for (int year = 2017; year <= 2025; ++year) {
        const QString day = QDate(year, 6, 15).toString(Qt::ISODate);
        addFee(fixture, ++fee, day, 1000 + year, QStringLiteral("Cash"));
        addEntryVoucher(fixture, QStringLiteral("VCH-%1-0001").arg(year), day, QStringLiteral("Receipt"),
                        QStringLiteral("SBI Fee Collection A/c"), QStringLiteral("Tuition Fees"), 500.25);
        addEntryVoucher(fixture, QStringLiteral("VCH-%1-0002").arg(year), day, QStringLiteral("Payment"),
                        QStringLiteral("Fee Counter Cash"), QStringLiteral("Bank Charges"), 75.5);
    }
    addFee(fixture, 100, QStringLiteral("2016-02-02"), 333);
    addEntryVoucher(fixture, QStringLiteral("VCH-2016-0001"), QStringLiteral("2016-03-01"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Bank Charges"), 30);
    addFee(fixture, 101, QStringLiteral("2026-05-10"), 500);
    addEntryVoucher(fixture, QStringLiteral("VCH-2026-0009"), QStringLiteral("2026-12-01"), QStringLiteral("Receipt"),
                    QStringLiteral("SBI Fee Collection A/c"), QStringLiteral("Tuition Fees"), 8000);
    const QSqlDatabase db = fixture.db();
    if (wiped)
        QVERIFY(LedgerStore::wipeAllTransactions(db).ok);
    ScriptedPrompts prompts;

    // The books read their balances from the running totals here.
    LedgerTotals::Reading reading;
    reading.name = QStringLiteral("Cash Account");
    reading.day = asOn;
    reading.withFees = true;
    QVERIFY(LedgerTotals::sums(db, reading).has_value());
    // What the day book states summed from the rows themselves, the totals
    // set aside for the moment.
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SAVEPOINT rows_only")));
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER ledger_totals_fees_after_delete")));
    QVERIFY(!LedgerTotals::sums(db, reading).has_value());
    const qint64 fromRows = DayBookData::load(db, asOn).closingPaise;
    QVERIFY(query.exec(QStringLiteral("ROLLBACK TO rows_only")));
    QVERIFY(query.exec(QStringLiteral("RELEASE rows_only")));

    verifyEveryReaderStates(cashAndBankAsOn(db, asOn), fromRows);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStatementAgreement::olderFilesAccountKeepsItsMoneyWhenHeadsAreBuilt()
{
    // An older file knows its ledgers from the ledger accounts table alone:
    // its bank is spelled "HDFC BANK ACCOUNT", opens with 1,25,000 and took
    // a donation of 2,000; 3,000 of fees came in cash. Building the heads
    // made the seeded "HDFC Bank Account" and dropped the account with its
    // opening: every book lost 1,25,000 without a word.
    TestDatabase fixture;
    const QSqlDatabase db = fixture.db();
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 0, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("HDFC BANK ACCOUNT"), QStringLiteral("Bank Accounts"), 125000,
               QStringLiteral("Dr"));
    for (const QString &statement : PaymentReportsData::ownStatements())
        fixture.exec(statement);
    addFee(fixture, 1, QStringLiteral("2026-04-06"), 3000);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-10"), QStringLiteral("Receipt"),
                    QStringLiteral("HDFC BANK ACCOUNT"), QStringLiteral("Donation"), 2000);
    const QDate day(2026, 4, 30);
    const qint64 held = toPaise(130000);
    QCOMPARE(DayBookData::load(db, day).closingPaise, held);

    QVERIFY(LedgerStore::ensureLedgerSchema(db).ok);
    QVERIFY(LedgerStore::untoldNotices(db).isEmpty());
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name, opening_balance FROM account_heads WHERE head_name LIKE 'hdfc%'")),
             (QList<QStringList>{{QStringLiteral("HDFC Bank Account"), QStringLiteral("125000")}}));
    ScriptedPrompts prompts;
    verifyEveryReaderStates(cashAndBankAsOn(db, day), held);
    QVERIFY(prompts.messages().isEmpty());
}

namespace {

// Takes a fee of the student at the counter as on the clock's day, in cash,
// after adding the fees given (name and amount) by hand.
void takeFee(const QString &admissionNo, const QList<QPair<QString, QString>> &addedByHand, const QString &paid)
{
    feecollection counter;
    child<QLineEdit>(&counter, "txtAdmissionNo")->setText(admissionNo);
    for (const auto &[name, amount] : addedByHand) {
        child<QComboBox>(&counter, "cmbFeeTerm")->setEditText(name);
        child<QLineEdit>(&counter, "txtFeeAmount")->setText(amount);
        child<QPushButton>(&counter, "btnAddFee")->click();
    }
    child<QLineEdit>(&counter, "txtPaidAmount")->setText(paid);
    child<QPushButton>(&counter, "btnSaveReceipt")->click();
}

// Pays a voucher out of a ledger on voucher entry (or takes one into it),
// dated the clock's day unless another is given.
void payVoucher(const QString &ledger, const QString &category, const QString &amount, const QDate &date = QDate(),
                const QString &type = QStringLiteral("Payment"))
{
    voucherentry entry;
    if (date.isValid())
        child<QDateEdit>(&entry, "dateEditVoucher")->setDate(date);
    QVERIFY(choose(child<QComboBox>(&entry, "cmbVoucherType"), type));
    QVERIFY(choose(child<QComboBox>(&entry, "cmbAccountHead"), ledger));
    child<QLineEdit>(&entry, "txtPaidTo")->setText(QStringLiteral("Vendor"));
    child<QLineEdit>(&entry, "txtAmount")->setText(amount);
    QVERIFY(choose(child<QComboBox>(&entry, "cmbRemarks"), category));
    child<QPushButton>(&entry, "btnSaveVoucher")->click();
}

// The vouchers whose debits and credits differ, with the difference.
QList<QStringList> unbalancedVouchers(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral("SELECT voucher_no, printf('%.2f', SUM(debit_amt) - SUM(credit_amt)) "
                                       "FROM voucher_details GROUP BY voucher_no "
                                       "HAVING ROUND(SUM(debit_amt) - SUM(credit_amt), 2) <> 0"));
}

// The defaulters list's rows: admission number, total fee, discount, paid
// and outstanding.
QList<QStringList> defaulterRows()
{
    feedefaulters screen;
    const auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << QStringList{itemText(table, row, 0), itemText(table, row, 3), itemText(table, row, 4),
                            itemText(table, row, 5), itemText(table, row, 6)};
    return rows;
}

} // namespace

// A term as an office keeps it, every step on its screen. "Cash Account"
// opens with 4,650 and "HDFC Bank Account" with 50,000. In April a family
// pays 7,000 (the 5,000 admission fee added by hand and 2,000 of tuition),
// later 6,000 of the 10,000 still owed; a 5,000 advance and the month's
// salary of 30,400 (25,400 handed out, the advance recovered) and a
// stationery bill of 1,250 leave the cash, the last two after the question
// about cash that is not there was answered Yes. Every reader of cash and
// bank agrees to the paisa, every voucher balances, and the defaulters list
// and the dashboard read the 4,000 still owed. In May the cash question
// looks past the payment's day: a bill found dated 10 April is asked about
// (30 April is short) and No stores nothing; a bill dated 2 May that leaves
// an advance booked for 31 May short is asked about too, and the readers
// agree from each entry's day on. Then the office corrects the structure,
// two desks fine the family at once and the rest is paid: every reader
// holds both fines and the payment, nothing is owed. Then "Clear All Records":
// every reader is back at the openings, and its bank takes a payment as a
// bank, overdrawn without a question.
void TestStatementAgreement::aTermOfTheCountersAndTheResetAgreesToThePaisa()
{
    TestDatabase fixture;
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 4650, kAsset);
    setOpening(fixture, QStringLiteral("HDFC Bank Account"), 50000, kAsset);
    FeeTest::addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
                        QStringLiteral("A"), QStringLiteral("2026-2027"));
    const QString admissionFee = QStringLiteral("Admission / Readmission Fee");
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Tuition Fee"), 12000}, {admissionFee, 5000}});
    PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
    PayrollTest::insertProfile(fixture, QStringLiteral("Ravi Kumar"), 30400);
    ScriptedPrompts prompts;

    Clock::setNow(QDateTime(QDate(2026, 4, 6), QTime(10, 0)));
    takeFee(QStringLiteral("ADM-2026-001"), {{admissionFee, QStringLiteral("5000")}}, QStringLiteral("7000"));
    Clock::setNow(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    takeFee(QStringLiteral("ADM-2026-001"), {}, QStringLiteral("6000"));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts ORDER BY id")),
             (QList<QStringList>{{"17000", "7000", "10000"}, {"17000", "6000", "4000"}}));

    // The cash holds 17,650: the advance needs no question.
    giveAdvance(QStringLiteral("Cash Account (₹ 17650.00)"), QStringLiteral("5000"));
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));

    // The salary's 25,400 and the bill's 1,250 are more than the cash holds.
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(10, 0)));
    prompts.clear();
    generatemonthlysalary salaries;
    prompts.answerButton(QMessageBox::Yes);   // "Not Enough Cash"; payMonth answers the confirmation
    QCOMPARE(payMonth(salaries, prompts, QStringLiteral("April"), QStringLiteral("Cash Account (₹ 12650.00)")),
             QStringLiteral("5000.00"));
    QCOMPARE(prompts.messages().first().title, QStringLiteral("Not Enough Cash"));
    QVERIFY2(prompts.messages().first().text.contains(QStringLiteral("The payment leaves a balance of ₹ -12750.00")),
             qPrintable(prompts.messages().first().text));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Salary processed for Ravi Kumar.\nNet Paid: ₹ 25400.00"));
    prompts.clear();
    prompts.answerButton(QMessageBox::Yes);   // "Not Enough Cash"
    prompts.answerButton(QMessageBox::Yes);   // "Confirm Save"
    payVoucher(QStringLiteral("Cash Account"), QStringLiteral("Stationery"), QStringLiteral("1,250"));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Not Enough Cash", "Confirm Save", "Success"}));

    // 4,650 + 50,000 + 13,000 of fees - 5,000 - 25,400 - 1,250.
    const QDate day(2026, 4, 30);
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), day), toPaise(36000));
    QCOMPARE(unbalancedVouchers(fixture), QList<QStringList>());
    QCOMPARE(defaulterRows(), (QList<QStringList>{{"ADM-2026-001", "17000.00", "0.00", "13000.00", "4000.00"}}));
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), day).pendingDues), toPaise(4000));
    {
        // The register counts the advance, the salary and the bill once each.
        voucher_payments registerScreen;
        QCOMPARE(child<QTableWidget>(&registerScreen, "tableReport")->rowCount(), 3);
        QCOMPARE(child<QLineEdit>(&registerScreen, "txtTotalPayment")->text(), QStringLiteral("₹ 31650.00"));
    }

    // May. On 2 May a bill of 2,000 is found dated 10 April: that day bears
    // it, 30 April does not (the cash there went below nothing when the
    // salary was paid). No stores nothing.
    Clock::setNow(QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
    prompts.clear();
    prompts.answerButton(QMessageBox::No);   // "Not Enough Cash"
    payVoucher(QStringLiteral("Cash Account"), QStringLiteral("Maintenance"), QStringLiteral("2,000"), QDate(2026, 4, 10));
    QCOMPARE(prompts.messageTitles(), QStringList{"Not Enough Cash"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Cash Account holds ₹ 11650.00 as on 10-Apr-2026, and the ₹ 2000.00 to be paid out of it "
                            "leaves ₹ 9650.00 that day.\nWith what is booked for the days after, the balance in cash "
                            "falls to ₹ -16000.00 on 30-Apr-2026.\n\nSave it all the same?"));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), day), toPaise(36000));

    // 20,000 of tuition fees received into the cash on 2 May; an advance of
    // 5,000 booked ahead for 31 May, which the 6,000 then in the cash bears;
    // then a bill of 3,000 dated 2 May, which leaves 31 May short by 2,000.
    Clock::setNow(QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
    prompts.clear();
    prompts.answerButton(QMessageBox::Yes);   // "Confirm Save"
    payVoucher(QStringLiteral("Cash Account"), QStringLiteral("Tuition Fees"), QStringLiteral("20000"), QDate(),
               QStringLiteral("Receipt"));
    giveAdvance(QStringLiteral("Cash Account (₹ 6000.00)"), QStringLiteral("5000"), QDate(2026, 5, 31));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success", "Success"}));
    prompts.clear();
    prompts.answerButton(QMessageBox::Yes);   // "Not Enough Cash"
    prompts.answerButton(QMessageBox::Yes);   // "Confirm Save"
    payVoucher(QStringLiteral("Cash Account"), QStringLiteral("Stationery"), QStringLiteral("3000"));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Not Enough Cash", "Confirm Save", "Success"}));
    QCOMPARE(prompts.messages().first().text,
             QStringLiteral("Cash Account holds ₹ 6000.00 as on 02-May-2026, and the ₹ 3000.00 to be paid out of it "
                            "leaves ₹ 3000.00 that day.\nWith what is booked for the days after, the balance in cash "
                            "falls to ₹ -2000.00 on 31-May-2026.\n\nSave it all the same?"));
    // 36,000 + 20,000 - 5,000 - 3,000: every reader, each from its day.
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), QDate(2026, 5, 1)), toPaise(36000));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), QDate(2026, 5, 30)), toPaise(53000));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), QDate(2026, 5, 31)), toPaise(48000));
    QCOMPARE(unbalancedVouchers(fixture), QList<QStringList>());

    // In May the office moves Class 5's tuition to "School / College Dues",
    // two desks holding the family at once each fine it 100 and take it,
    // and the family pays the 4,000 still owed: the correction asks nothing
    // more, and both fines are in the cash.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_structure_master SET particular_name = 'School / College Dues' "
                                        "WHERE particular_name = 'Tuition Fee'")));
    Clock::setNow(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
    prompts.clear();
    {
        feecollection first;
        feecollection second;
        for (feecollection *desk : {&first, &second}) {
            child<QLineEdit>(desk, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
            child<QComboBox>(desk, "cmbFeeTerm")->setEditText(QStringLiteral("Late Fine"));
            child<QLineEdit>(desk, "txtFeeAmount")->setText(QStringLiteral("100"));
            child<QPushButton>(desk, "btnAddFee")->click();
            child<QLineEdit>(desk, "txtPaidAmount")->setText(QStringLiteral("100"));
        }
        child<QPushButton>(&first, "btnSaveReceipt")->click();
        child<QPushButton>(&second, "btnSaveReceipt")->click();
    }
    Clock::setNow(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
    {
        feecollection counter;
        child<QLineEdit>(&counter, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
        QCOMPARE(child<QLineEdit>(&counter, "txtNetPayable")->text(), QStringLiteral("4000.00"));
    }
    takeFee(QStringLiteral("ADM-2026-001"), {}, QStringLiteral("4000"));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success", "Success"}));
    const QDate may(2026, 5, 31);
    // 48,000 by the end of May before the fines and the fees.
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), may), toPaise(48000 + 100 + 100 + 4000));
    QCOMPARE(unbalancedVouchers(fixture), QList<QStringList>());
    QCOMPARE(defaulterRows(), QList<QStringList>());
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), may).pendingDues), 0);

    prompts.clear();
    prompts.answerButton(QMessageBox::Yes);
    {
        clearallrecords console;
        child<QLineEdit>(&console, "txtVerifyCode")->setText(QStringLiteral("JSLRA IAG"));
        child<QPushButton>(&console, "btnExecuteTruncate")->click();
    }
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Format Complete"));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), day), toPaise(54650));
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);
    QCOMPARE(defaulterRows(), QList<QStringList>());
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), day).pendingDues), 0);

    // The reset's bank is a bank: paid out beyond what it holds, it asks
    // nothing and stands in every cash and bank book.
    prompts.clear();
    prompts.answerButton(QMessageBox::Yes);   // "Confirm Save"
    payVoucher(QStringLiteral("School Main Bank A/c"), QStringLiteral("Maintenance"), QStringLiteral("800"));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success"}));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), day), toPaise(53850));
    QCOMPARE(unbalancedVouchers(fixture), QList<QStringList>());
}

// The session's turn, every step on its screen. "Cash Account" opens with
// 10,000. Class 5 owes 12,000 in 2026-2027: in March Asha pays 7,000 and
// Vikram all of it; the office then adds Examination Fees of 1,500 to the
// structure and Vikram pays those too. Both are promoted to Class 6 for
// 2027-2028 (13,000). On 1 May, before any receipt of the new session, the
// defaulters list and the dashboard owe 6,500 of 2026-2027 and 26,000 of the
// new session; at the counter Asha's earlier session is chosen and its
// 6,500 taken. A receipt of nothing is refused and moves no money; a
// voucher entered on a screen opened on 30 April and saved after midnight
// is dated and numbered in May. Every reader of cash and bank agrees to the
// paisa on each day, and every voucher balances.
void TestStatementAgreement::theSessionsTurnAgreesToThePaisa()
{
    TestDatabase fixture;
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 10000, kAsset);
    for (const char *name : {"Class 5", "Class 6"})
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, ?)"),
                             {QString::fromLatin1(name), QString::fromLatin1(name).right(1)}));
    FeeTest::addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
                        QStringLiteral("A"), QStringLiteral("2026-2027"));
    FeeTest::addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 5"),
                        QStringLiteral("A"), QStringLiteral("2026-2027"));
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Tuition Fee"), 12000}});
    FeeTest::addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"),
                          {{QStringLiteral("Tuition Fee"), 13000}});
    ScriptedPrompts prompts;

    Clock::setNow(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
    takeFee(QStringLiteral("ADM-1"), {}, QStringLiteral("7000"));
    takeFee(QStringLiteral("ADM-2"), {}, QStringLiteral("12000"));
    // The session has receipts: the save asks first, and the office means it.
    prompts.answerButton(QMessageBox::Yes);
    FeeTest::saveStructureOnScreen(QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                                   {{QStringLiteral("Examination Fees"), QStringLiteral("1500")}});
    takeFee(QStringLiteral("ADM-2"), {}, QStringLiteral("1500"));
    QCOMPARE(prompts.messageTitles(),
             (QStringList{"Success", "Success", "Session Has Receipts", "Saved Successfully", "Success"}));
    const QDate march(2027, 3, 31);
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), march), toPaise(10000 + 7000 + 12000 + 1500));
    QCOMPARE(defaulterRows(), (QList<QStringList>{{"ADM-1", "13500.00", "0.00", "7000.00", "6500.00"}}));

    // Promoted for 2027-2028, before any receipt of it.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028'")));
    const QDate may(2027, 5, 1);
    Clock::setNow(QDateTime(may, QTime(9, 0)));
    QCOMPARE(defaulterRows(), (QList<QStringList>{{"ADM-1", "26500.00", "0.00", "7000.00", "19500.00"},
                                                  {"ADM-2", "26500.00", "0.00", "13500.00", "13000.00"}}));
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), may).pendingDues), toPaise(32500));

    // The counter opens on the new session; Asha's earlier one is chosen and
    // its arrears taken. Paying nothing stores nothing.
    prompts.clear();
    {
        feecollection counter;
        child<QLineEdit>(&counter, "txtAdmissionNo")->setText(QStringLiteral("ADM-1"));
        auto *sessions = child<QComboBox>(&counter, "sessionCombo");
        QCOMPARE(sessions->currentText(), QStringLiteral("2027-2028"));
        QCOMPARE(child<QLineEdit>(&counter, "txtNetPayable")->text(), QStringLiteral("13000.00"));
        child<QPushButton>(&counter, "btnSaveReceipt")->click();
        QCOMPARE(prompts.messageTitles(), QStringList{"Nothing Paid"});
        sessions->setCurrentText(QStringLiteral("2026-2027"));
        QCOMPARE(child<QLineEdit>(&counter, "txtGrandTotal")->text(), QStringLiteral("13500.00"));
        QCOMPARE(child<QLineEdit>(&counter, "txtNetPayable")->text(), QStringLiteral("6500.00"));
        child<QLineEdit>(&counter, "txtPaidAmount")->setText(QStringLiteral("6500"));
        child<QPushButton>(&counter, "btnSaveReceipt")->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session, paid_amount, balance FROM fee_receipts "
                                         "ORDER BY id DESC LIMIT 1")),
             (QList<QStringList>{{"2026-2027", "6500", "0"}}));
    QCOMPARE(defaulterRows(), (QList<QStringList>{{"ADM-1", "26500.00", "0.00", "13500.00", "13000.00"},
                                                  {"ADM-2", "26500.00", "0.00", "13500.00", "13000.00"}}));
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), may).pendingDues), toPaise(26000));

    // A bill entered on a screen opened on the last evening of April and
    // saved after midnight.
    Clock::setNow(QDateTime(QDate(2027, 4, 30), QTime(23, 55)));
    prompts.clear();
    {
        voucherentry entry;
        entry.show();
        QVERIFY(choose(child<QComboBox>(&entry, "cmbVoucherType"), QStringLiteral("Payment")));
        QVERIFY(choose(child<QComboBox>(&entry, "cmbAccountHead"), QStringLiteral("Cash Account")));
        child<QLineEdit>(&entry, "txtPaidTo")->setText(QStringLiteral("Vendor"));
        child<QLineEdit>(&entry, "txtAmount")->setText(QStringLiteral("750.50"));
        QVERIFY(choose(child<QComboBox>(&entry, "cmbRemarks"), QStringLiteral("Stationery")));
        Clock::setNow(QDateTime(may, QTime(0, 10)));
        prompts.answerButton(QMessageBox::Yes);   // "Confirm Save"
        child<QPushButton>(&entry, "btnSaveVoucher")->click();
    }
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date FROM voucher_headers WHERE voucher_no LIKE "
                                         "'VCH-%'")),
             (QList<QStringList>{{"VCH-202705-0001", "2027-05-01"}}));
    Clock::setNow(QDateTime(may, QTime(9, 0)));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), QDate(2027, 4, 30)), toPaise(30500));
    verifyEveryReaderStates(cashAndBankAsOn(fixture.db(), may), toPaise(30500 + 6500) - toPaise(750.50));
    QCOMPARE(unbalancedVouchers(fixture), QList<QStringList>());
}

QTEST_MAIN(TestStatementAgreement)
#include "tst_statementagreement.moc"
