// The income and expenditure statement: the worked school's deficit, keyword classes and sides, empty data and the CSV file.
#include "core/clock.h"
#include "statements/profitloss.h"
#include "statements/profitlossdata.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace StatementsTest;
using namespace ScreenTest;

// Registers LedgerClass with Qt's meta-type system so it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(ProfitLossData::LedgerClass)

namespace {

QList<QStringList> rowsOf(const QTableWidget *table)
{
    // Collects each row's cell texts from top to bottom using rowTexts.
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowTexts(table, row);
    return rows;
}

} // namespace

class TestProfitLoss : public QObject
{
    Q_OBJECT

private slots:
    void workedSchoolShowsTheDeficit();
    void ledgersAreClassedByKeywordsAndSides();
    void headsAreClassedByTheirGroup_data();
    void headsAreClassedByTheirGroup();
    void onePaisaStandsOnItsOwnSide();
    void nothingOnRecordIsASurplusOfZeroAndNoExport();
    void exportWritesTitleBlocksAndResult();
    void exportKeepsFormulaLikeNamesText_data();
    void exportKeepsFormulaLikeNamesText();
    void exportToAnUnwritablePlaceIsAnError();
};

void TestProfitLoss::workedSchoolShowsTheDeficit()
{
    TestDatabase fixture;
    buildWorkedSchool(fixture);
    ScriptedPrompts prompts;
    profitloss screen;

    // The advance and salary vouchers add nothing; salaries count gross.
    auto *incomes = child<QTableWidget>(&screen, "tableIncomes");
    auto *expenses = child<QTableWidget>(&screen, "tableExpenses");
    QCOMPARE(headerTexts(incomes), (QStringList{"Incomes / Revenues", "Amount (₹)"}));
    QCOMPARE(headerTexts(expenses), (QStringList{"Expenses / Outflows", "Amount (₹)"}));
    QCOMPARE(rowsOf(incomes), (QList<QStringList>{{"School Fee Collection", "12000.00"}}));
    // Salaries count gross at 50,000, while the cash flow shows 45,000 paid and 5,000 advanced.
    // 50,500 of expenses against 12,000 of income leaves the 38,500 deficit.
    QCOMPARE(rowsOf(expenses), (QList<QStringList>{{"Staff Salary", "50000.00"}, {"Stationery", "500.00"}}));
    QCOMPARE(child<QLabel>(&screen, "lblTotalExpReadout")->text(), QStringLiteral("Total Expenses: ₹ 50500.00"));
    QCOMPARE(child<QLabel>(&screen, "lblTotalIncReadout")->text(), QStringLiteral("Total Incomes: ₹ 12000.00"));
    auto *net = child<QLabel>(&screen, "lblNetResult");
    QCOMPARE(net->text(), QStringLiteral("Net Result: 📉 DEFICIT / LOSS (-): ₹ 38500.00"));
    // A deficit is styled orange, the same colour as expense amounts.
    QVERIFY(net->styleSheet().contains(QLatin1String("color: #d35400")));
    QCOMPARE(expenses->item(0, 1)->foreground().color(), QColor(QStringLiteral("#d35400")));
    QCOMPARE(incomes->item(0, 1)->foreground().color(), QColor(QStringLiteral("#1b5e20")));
    QVERIFY(prompts.messages().isEmpty());

    // Bringing the data up to date needs the button; a fee turns the result.
    addFee(fixture, 3, QStringLiteral("2026-05-01"), 40000);
    QCOMPARE(net->text(), QStringLiteral("Net Result: 📉 DEFICIT / LOSS (-): ₹ 38500.00"));
    QTest::mouseClick(child<QPushButton>(&screen, "btnCalculatePL"), Qt::LeftButton);
    QCOMPARE(net->text(), QStringLiteral("Net Result: ✨ SURPLUS / PROFIT (+): ₹ 1500.00"));
    QVERIFY(net->styleSheet().contains(QLatin1String("color: #1b5e20")));
}

void TestProfitLoss::ledgersAreClassedByKeywordsAndSides()
{
    TestDatabase fixture;
    // An Income head opening with 5,000 on the liability side becomes 500000 paise of income.
    addHead(fixture, QStringLiteral("Tuition Fee"), QStringLiteral("Income"), 5000, QStringLiteral("Liability/Payable (-)"));
    // Electricity Charges opens with 100 on the debit side. The 250 credited below nets to 150 on
    // the income side, named with "(Reversal)".
    addHead(fixture, QStringLiteral("Electricity Charges"), QStringLiteral("Utilities"), 100, QStringLiteral("Dr"));
    // Added with 0 as the last argument, so its 999 opening appears on neither side.
    addHead(fixture, QStringLiteral("Old Repairs"), QStringLiteral("Expense"), 999, QStringLiteral("Dr"), 0);
    // A cash head, which belongs on neither side however its name is padded.
    addHead(fixture, QStringLiteral(" Cash Account (₹ 500.00) "), QStringLiteral("Cash"), 0, QStringLiteral("Dr"));
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-01"));
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Electricity Charges"), QVariant(), 0, 250);
    // A debit to Fee Refund lands among expenses, tagged "(Refund/Adj)".
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Fee Refund"), QVariant(), 200, 0);
    // Office Computer, Vehicle Loan and Cash Account appear on neither side; only the three
    // expenses and two incomes below remain.
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Office Computer"), QVariant(), 900, 0);
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Vehicle Loan"), QVariant(), 0, 900);
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("annual day"), QVariant(), 100, 0);
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Zone Repairs"), QVariant(), 300, 0);
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Cash Account"), QVariant(), 0, 550);
    // Lines without a header and lines of "FEE-" numbered vouchers do not count.
    addLine(fixture, QStringLiteral("VCH-ORPHAN"), QStringLiteral("Zone Repairs"), QVariant(), 700, 0);
    // This header is numbered "fee-7" in lower case and still does not count, so the prefix is
    // matched without regard to case.
    addHeader(fixture, QStringLiteral("fee-7"), QStringLiteral("2026-04-01"));
    addLine(fixture, QStringLiteral("fee-7"), QStringLiteral("Zone Repairs"), QVariant(), 800, 0);

    const ProfitLossData::Statement statement =
        ProfitLossData::compute(StatementSources::gather(fixture.db()));
    // Formats each row as name=paise so both sides compare as plain lists.
    const auto texts = [](const QList<ProfitLossData::Row> &rows) {
        QStringList list;
        for (const ProfitLossData::Row &row : rows)
            list << row.name + QLatin1Char('=') + QString::number(row.amountPaise);
        return list;
    };
    // Names in code-unit order: upper case before lower case.
    QCOMPARE(texts(statement.incomes),
             (QStringList{"Electricity Charges (Reversal)=15000", "Tuition Fee=500000"}));
    QCOMPARE(texts(statement.expenses),
             (QStringList{"Fee Refund (Refund/Adj)=20000", "Zone Repairs=30000", "annual day=10000"}));
    // 500000 + 15000 of income; 20000 + 30000 + 10000 of expenses.
    QCOMPARE(statement.incomePaise(), 515000);
    QCOMPARE(statement.expensePaise(), 60000);
}

void TestProfitLoss::headsAreClassedByTheirGroup_data()
{
    using ProfitLossData::LedgerClass;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<LedgerClass>("expected");
    // Cash and bank groups win over income words in the name.
    QTest::newRow("bank head named like income") << "SBI Fee Collection A/c" << "Bank Accounts" << LedgerClass::Asset;
    QTest::newRow("cash head named like income") << "Fee Counter Cash" << "Cash in Hand" << LedgerClass::Asset;
    QTest::newRow("expense head named like a bank") << "Bank Charges" << "Expenses" << LedgerClass::Expense;
    QTest::newRow("expenditure group") << "Fee Waiver Cost" << "Indirect Expenditure" << LedgerClass::Expense;
    QTest::newRow("income head named like an asset") << "Building Rent" << "Other Income" << LedgerClass::Income;
    QTest::newRow("liability group") << "Interest Received" << "Loans (Liability)" << LedgerClass::Liability;
    QTest::newRow("asset group") << "Fee Software" << "Fixed Assets" << LedgerClass::Asset;
    // A group that names no class leaves the name to decide, except that
    // the rule has already said the head holds no cash or bank money.
    QTest::newRow("silent group, bank word") << "Bank Charges" << "Utilities" << LedgerClass::Expense;
    QTest::newRow("silent group, receivable") << "Fee Receivable" << "Sundry Debtors" << LedgerClass::Asset;
    QTest::newRow("silent group, income word") << "Hall Rent Revenue" << "Utilities" << LedgerClass::Income;
    QTest::newRow("silent group, nothing") << "Electricity Charges" << "Utilities" << LedgerClass::Expense;
    // An imported head without a group of its own is judged by its name, as
    // the books judge it.
    QTest::newRow("imported cash box") << "Old Cash Box" << "Legacy / Imported" << LedgerClass::Asset;
    // An empty group is treated like an imported one: the word "Loan" makes it a liability.
    QTest::newRow("blank group, loan") << "Vehicle Loan" << "" << LedgerClass::Liability;
}

void TestProfitLoss::headsAreClassedByTheirGroup()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(ProfitLossData::LedgerClass, expected);
    // headClass is the per-head rule, and classOf must agree with it below.
    QCOMPARE(ProfitLossData::headClass(name, group), expected);
    // Both statements class a head alike; a name that is no head keeps the
    // keyword order of its statement.
    ProfitLossData::Ledgers ledgers;
    // Registered as a head with this group, the name is classed by the group whichever keyword
    // order is asked for.
    ledgers.headGroups.insert(name, group);
    QCOMPARE(ledgers.classOf(name, ProfitLossData::KeywordOrder::IncomeFirst), expected);
    QCOMPARE(ledgers.classOf(name, ProfitLossData::KeywordOrder::AssetFirst), expected);
    ProfitLossData::Ledgers categories;
    // Entered in groups rather than headGroups, Fee Receivable is no head, so the order decides:
    // Income under IncomeFirst, Asset under AssetFirst.
    categories.groups.insert(QStringLiteral("Fee Receivable"), QStringLiteral("Voucher Account"));
    QCOMPARE(categories.classOf(QStringLiteral("Fee Receivable"), ProfitLossData::KeywordOrder::IncomeFirst),
             ProfitLossData::LedgerClass::Income);
    QCOMPARE(categories.classOf(QStringLiteral("Fee Receivable"), ProfitLossData::KeywordOrder::AssetFirst),
             ProfitLossData::LedgerClass::Asset);
}

void TestProfitLoss::onePaisaStandsOnItsOwnSide()
{
    // A payment of 0.01 is an expense of 0.01 and a receipt of 0.01 an
    // income, not reversals on the other side.
    TestDatabase fixture;
    createLedgerHeads(fixture);
    // The smallest amount, 0.01, is paid and then received.
    addEntryVoucher(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-03"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Internet Expense"), 0.01);
    addEntryVoucher(fixture, QStringLiteral("VCH-2"), QStringLiteral("2026-04-04"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Hall Rent Revenue"), 0.01);
    ScriptedPrompts prompts;
    profitloss screen;
    QCOMPARE(rowsOf(child<QTableWidget>(&screen, "tableExpenses")), (QList<QStringList>{{"Internet Expense", "0.01"}}));
    QCOMPARE(rowsOf(child<QTableWidget>(&screen, "tableIncomes")), (QList<QStringList>{{"Hall Rent Revenue", "0.01"}}));
    // Equal incomes and expenses of 0.01 net to zero, which reads as a surplus.
    QCOMPARE(child<QLabel>(&screen, "lblNetResult")->text(), QStringLiteral("Net Result: ✨ SURPLUS / PROFIT (+): ₹ 0.00"));
}

void TestProfitLoss::nothingOnRecordIsASurplusOfZeroAndNoExport()
{
    TestDatabase fixture;
    createLedgerHeads(fixture);
    ScriptedPrompts prompts;
    profitloss screen;
    QCOMPARE(child<QTableWidget>(&screen, "tableIncomes")->rowCount(), 0);
    QCOMPARE(child<QTableWidget>(&screen, "tableExpenses")->rowCount(), 0);
    QCOMPARE(child<QLabel>(&screen, "lblTotalExpReadout")->text(), QStringLiteral("Total Expenses: ₹ 0.00"));
    QCOMPARE(child<QLabel>(&screen, "lblNetResult")->text(), QStringLiteral("Net Result: ✨ SURPLUS / PROFIT (+): ₹ 0.00"));

    // With no rows, the export button shows a message instead of asking for a file.
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintPL"), Qt::LeftButton);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Empty Report")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("There is no financial data to export."));
    // The one prompt recorded is the message itself.
    QCOMPARE(prompts.prompts().size(), 1);   // no save dialog
}

void TestProfitLoss::exportWritesTitleBlocksAndResult()
{
    TestDatabase fixture;
    // The fixed clock puts 2026-05-03 in the suggested file name and 03-May-2026 in the Generated
    // On line.
    Clock::setNow(QDateTime(QDate(2026, 5, 3), QTime(10, 0)));
    buildWorkedSchool(fixture);
    // A quoted name to check CSV escaping. Its 100 raises expenses to 50,600 and the deficit to
    // 38,600.
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-05"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Hall \"A\" Repairs"), 100);
    ScriptedPrompts prompts;
    profitloss screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("pl.csv"));
    prompts.answerFile(path);
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintPL"), Qt::LeftButton);

    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Export P&L to Excel"));
    QVERIFY(prompts.prompts().first().directory.endsWith(QLatin1String("/Profit_Loss_Statement_2026-05-03.csv")));
    // Section titles start with an apostrophe inside their quotes. Expense rows appear in name
    // order, so the quoted name comes first.
    QCOMPARE(fileLines(path),
             (QStringList{
                 "\"PROFIT & LOSS (INCOME & EXPENDITURE) STATEMENT\"",
                 "\"Generated On:\",\"03-May-2026\"",
                 "",
                 "\"'--- INCOMES & REVENUES ---\"",
                 "\"Income Head Name\",\"Amount (Rs)\"",
                 "\"School Fee Collection\",\"12000.00\"",
                 "\"TOTAL INCOMES:\",\"12000.00\"",
                 "",
                 "\"'--- EXPENSES & EXPENDITURES ---\"",
                 "\"Expense Head Name\",\"Amount (Rs)\"",
                 "\"Hall \"\"A\"\" Repairs\",\"100.00\"",
                 "\"Staff Salary\",\"50000.00\"",
                 "\"Stationery\",\"500.00\"",
                 "\"TOTAL EXPENSES:\",\"50600.00\"",
                 "",
                 "\"FINAL RESULT:\",\"📉 DEFICIT / LOSS (-): ₹ 38600.00\"",
             }));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Profit & Loss statement successfully exported to Excel!\n\nSaved at:\n") + path);
}

void TestProfitLoss::exportKeepsFormulaLikeNamesText_data()
{
    FormulaTexts::addRows("typed");
}

// A head a spreadsheet would run as a formula, a blank before the sign or
// not, reaches the file as text.
void TestProfitLoss::exportKeepsFormulaLikeNamesText()
{
    QFETCH(QString, typed);
    checkExportKeepsNameText<profitloss>(typed, TypedName::VoucherHead, "btnPrintPL");
}

void TestProfitLoss::exportToAnUnwritablePlaceIsAnError()
{
    TestDatabase fixture;
    buildWorkedSchool(fixture);
    ScriptedPrompts prompts;
    profitloss screen;
    // The "missing/folder" path is never created, so the file cannot be opened.
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("missing/folder/pl.csv")));
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintPL"), Qt::LeftButton);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Export Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to create the file. Ensure it is not open in Excel."));
}

QTEST_MAIN(TestProfitLoss)
#include "tst_profitloss.moc"
