// The balance sheet: the worked school tallied with openings and payroll, opening differences, placement, the suspense row of a one-sided line and the CSV file.
#include "core/clock.h"
#include "core/textformat.h"
#include "statements/balancesheet.h"
#include "statements/balancesheetdata.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace StatementsTest;
using namespace ScreenTest;

namespace {

// Gathers every row's cell texts in table order, so a comparison against a list of rows checks
// both the order and the number of rows; an empty table gives an empty list.
QList<QStringList> rowsOf(const QTableWidget *table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowTexts(table, row);
    return rows;
}

// A row counts as bold only when both its name cell and its amount cell are bold; both cells must
// hold items, since each is read without a check.
bool isBold(const QTableWidget *table, int row)
{
    return table->item(row, 0)->font().bold() && table->item(row, 1)->font().bold();
}

} // namespace

// Each slot ending in _data fills the rows that QtTest then runs through the slot of the same name
// without the suffix, one run per row.
class TestBalanceSheet : public QObject
{
    Q_OBJECT

private slots:
    void workedSchoolTalliesWithOpeningsAndPayroll();
    void openingDifferenceIsCarried_data();
    void openingDifferenceIsCarried();
    void advancesAndSalariesMoveCashAndAdvances();
    void placementFollowsClassAndSide();
    void oneSidedLineGetsASuspenseRow_data();
    void oneSidedLineGetsASuspenseRow();
    void onePaisaIsMoney_data();
    void onePaisaIsMoney();
    void exportWritesBothSidesTotalsAndStatus();
    void exportKeepsFormulaLikeNamesText_data();
    void exportKeepsFormulaLikeNamesText();
    void emptySheetIsNotExported();
    void sheetIsAsOnTheDayItWasDrawnUp();
    void unreadPayingLedgersAreReportedAndChangeNothing();
};

// Traced: cash 8500 + 12000 fees - 5000 advance - 500 stationery - 45000 net pay = -30000, so cash
// is owed and sits with the liabilities; the liabilities total 30000 + 8500 = 38500.
void TestBalanceSheet::workedSchoolTalliesWithOpeningsAndPayroll()
{
    TestDatabase fixture;
    buildWorkedSchool(fixture);
    ScriptedPrompts prompts;
    balancesheet screen;
    auto *liabilities = child<QTableWidget>(&screen, "tableLiabilities");
    auto *assets = child<QTableWidget>(&screen, "tableAssets");

    // Cash ran 30000 below nothing: it stands among the liabilities; the
    // advance was recovered in full, so "Staff Advances" is settled.
    QCOMPARE(rowsOf(liabilities),
             (QList<QStringList>{{"Cash Account", "30000.00"}, {"Opening Capital (Equity)", "8500.00"}}));
    // Only the capital row is set bold; the row of an ordinary ledger head is not.
    QVERIFY(!isBold(liabilities, 0));
    QVERIFY(isBold(liabilities, 1));
    // Staff Salary shows 50000, the net 45000 plus the 5000 recovered from the advance; the loss
    // is 12000 - 50000 - 500 = -38500, which alone balances the 38500 of liabilities.
    QCOMPARE(rowsOf(assets), (QList<QStringList>{{"Profit & Loss A/c", ""},
                                                 {"  Add Income: School Fee Collection", "12000.00"},
                                                 {"  Less Expense: Staff Salary", "50000.00"},
                                                 {"  Less Expense: Stationery", "500.00"},
                                                 {"📉 Net Loss (Transferred)", "38500.00"}}));
    // The Profit & Loss heading row is picked out by its background, and the loss figure by its
    // colour.
    QCOMPARE(assets->item(0, 0)->background().color(), QColor(QStringLiteral("#fbe9e7")));
    QCOMPARE(assets->item(4, 1)->foreground().color(), QColor(QStringLiteral("#d35400")));
    QCOMPARE(child<QLabel>(&screen, "lblTotalLiabilities")->text(), QStringLiteral("Total Liabilities & Capital: ₹ 38500.00"));
    QCOMPARE(child<QLabel>(&screen, "lblTotalAssets")->text(), QStringLiteral("Total Assets & Properties: ₹ 38500.00"));
    auto *status = child<QGroupBox>(&screen, "auditTallyBox");
    QCOMPARE(status->title(), QStringLiteral("✅ Balance Sheet Tallied Perfectly (Matched)"));
    QVERIFY(status->styleSheet().contains(QLatin1String("#1b5e20")));
    // A sheet that tallies raises no message at all.
    QVERIFY(prompts.messages().isEmpty());
}

// Each row sets both seeded heads' openings to 10000 and 5000, with the side written differently;
// the sheet must put the 15000 difference on the side that balances it.
void TestBalanceSheet::openingDifferenceIsCarried_data()
{
    QTest::addColumn<QString>("cashSide");
    QTest::addColumn<QString>("bankSide");
    QTest::addColumn<QList<QStringList>>("liabilities");
    QTest::addColumn<QList<QStringList>>("assets");
    // Openings of 15000 on the debit side and none on the credit side leave 15000 that the sheet
    // must carry as capital.
    QTest::newRow("more debit: capital")
        << "Asset/Receivable (+)" << "Dr" << QList<QStringList>{{"Opening Capital (Equity)", "15000.00"}}
        << QList<QStringList>{{"Cash Account", "10000.00"}, {"HDFC Bank Account", "5000.00"}};
    // The deficit's group "Asset" places it before its name could.
    QTest::newRow("more credit: deficit")
        << "Liability/Payable (-)" << " cr " << QList<QStringList>{{"Cash Account", "10000.00"}, {"HDFC Bank Account", "5000.00"}}
        << QList<QStringList>{{"Opening Deficit (Suspense)", "15000.00"}};
}

// Only the two seeded heads carry openings and no voucher is written, so the difference comes from
// the openings alone, and the sheet tallies either way.
void TestBalanceSheet::openingDifferenceIsCarried()
{
    QFETCH(QString, cashSide);
    QFETCH(QString, bankSide);
    QFETCH(QList<QStringList>, liabilities);
    QFETCH(QList<QStringList>, assets);
    TestDatabase fixture;
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 10000, cashSide);
    setOpening(fixture, QStringLiteral("HDFC Bank Account"), 5000, bankSide);
    ScriptedPrompts prompts;
    balancesheet screen;
    QCOMPARE(rowsOf(child<QTableWidget>(&screen, "tableLiabilities")), liabilities);
    QCOMPARE(rowsOf(child<QTableWidget>(&screen, "tableAssets")), assets);
    QCOMPARE(child<QGroupBox>(&screen, "auditTallyBox")->title(), QStringLiteral("✅ Balance Sheet Tallied Perfectly (Matched)"));
}

// Traced in paise: cash pays 8000 of advance and 40000 of net pay, so it stands 48000 below
// nothing (4800000); the advance keeps 8000 - 3000 = 5000, and the salary expense is 40000 + 3000
// = 43000.
void TestBalanceSheet::advancesAndSalariesMoveCashAndAdvances()
{
    TestDatabase fixture;
    addStaffAdvance(fixture, QStringLiteral("ADV-1"), QStringLiteral("2026-04-01"), QStringLiteral("Cash Account"), 8000);
    addSalary(fixture, QStringLiteral("PRL-1"), QStringLiteral("2026-04-30"), QStringLiteral("Cash Account"), 40000, 3000);
    // The sheet is computed from the gathered sources without a screen, so amounts are compared as
    // whole paise.
    const BalanceSheetData::Sheet sheet = BalanceSheetData::compute(StatementSources::gather(fixture.db()));
    const auto texts = [](const QList<BalanceSheetData::Row> &rows) {
        QStringList list;
        for (const BalanceSheetData::Row &row : rows)
            list << row.label + QLatin1Char('=') + QString::number(row.amountPaise);
        return list;
    };
    QCOMPARE(texts(sheet.liabilities), QStringList{"Cash Account=4800000"});
    // Here the Profit & Loss heading carries 0 in the data, while the worked-school screen above
    // leaves that cell blank.
    QCOMPARE(texts(sheet.assets), (QStringList{"Staff Advances=500000", "Profit & Loss A/c=0",
                                               "  Less Expense: Staff Salary=4300000",
                                               "📉 Net Loss (Transferred)=4300000"}));
    // Both sides come to 48000: 5000 of advance plus the 43000 loss on the assets, against the
    // cash overdrawn among the liabilities.
    QVERIFY(sheet.tallied());
    QCOMPARE(sheet.assetsPaise, 4800000);
}

void TestBalanceSheet::placementFollowsClassAndSide()
{
    TestDatabase fixture;
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-01"));
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("HDFC Bank"), QVariant(), 0, 700);        // overdraft
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Vehicle Loan"), QVariant(), 300, 0);    // repaid beyond
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Fee Receivable"), QVariant(), 400, 0);  // asset first
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Capital Reserve"), QVariant(), 0, 1000);
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Printing"), QVariant(), 0, 50);         // expense, credit
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Interest Earned"), QVariant(), 1050, 0); // income, debit
    const BalanceSheetData::Sheet sheet = BalanceSheetData::compute(StatementSources::gather(fixture.db()));
    QStringList liabilities, assets;
    for (const BalanceSheetData::Row &row : sheet.liabilities)
        liabilities << row.label + QLatin1Char('=') + formatMoney(fromPaise(row.amountPaise)) + (row.bold ? "*" : "");
    for (const BalanceSheetData::Row &row : sheet.assets)
        assets << row.label + QLatin1Char('=') + formatMoney(fromPaise(row.amountPaise));
    // Net of the block: 50 income - 1050 expense = a loss of 1000 among the assets.
    QCOMPARE(liabilities, (QStringList{"Capital Reserve=1000.00*", "HDFC Bank=700.00"}));
    QCOMPARE(assets, (QStringList{"Fee Receivable=400.00", "Vehicle Loan=300.00", "Profit & Loss A/c=0.00",
                                  "  Add Income: Printing=50.00", "  Less Expense: Interest Earned=1050.00",
                                  "📉 Net Loss (Transferred)=1000.00"}));
    // Traced: debits 300 + 400 + 1050 = 1750 match credits 700 + 1000 + 50 = 1750, and each side
    // of the sheet comes to 1700.
    QVERIFY(sheet.tallied());
}

void TestBalanceSheet::oneSidedLineGetsASuspenseRow_data()
{
    QTest::addColumn<double>("debit");
    QTest::addColumn<double>("credit");
    QTest::addColumn<QString>("suspenseTable");
    QTest::addColumn<QString>("cashTable");
    // A lone debit of 200 on cash needs a suspense row of 200 among the liabilities; a lone credit
    // puts cash among the liabilities and the suspense among the assets.
    QTest::newRow("debit only") << 200.0 << 0.0 << "tableLiabilities" << "tableAssets";
    QTest::newRow("credit only") << 0.0 << 200.0 << "tableAssets" << "tableLiabilities";
}

void TestBalanceSheet::oneSidedLineGetsASuspenseRow()
{
    QFETCH(double, debit);
    QFETCH(double, credit);
    QFETCH(QString, suspenseTable);
    QFETCH(QString, cashTable);
    TestDatabase fixture;
    // The seeded heads exist but carry zero openings, so the single one-sided line is the only
    // money on the sheet.
    createLedgerHeads(fixture);
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-01"));
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Cash Account"), QVariant(), debit, credit);
    ScriptedPrompts prompts;
    balancesheet screen;
    // The table's object name comes from the data row as text and is turned into Latin-1 bytes for
    // the lookup.
    auto *suspense = child<QTableWidget>(&screen, suspenseTable.toLatin1());
    QCOMPARE(rowsOf(suspense), (QList<QStringList>{{"⚠️ Ledger Discrepancy / Suspense A/c", "200.00"}}));
    QCOMPARE(suspense->item(0, 1)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
    QCOMPARE(rowsOf(child<QTableWidget>(&screen, cashTable.toLatin1())),
             (QList<QStringList>{{"Cash Account", "200.00"}}));
    // Both totals come to 200 because the suspense row makes up the missing side.
    QCOMPARE(child<QLabel>(&screen, "lblTotalLiabilities")->text(), QStringLiteral("Total Liabilities & Capital: ₹ 200.00"));
    QCOMPARE(child<QLabel>(&screen, "lblTotalAssets")->text(), QStringLiteral("Total Assets & Properties: ₹ 200.00"));
    auto *status = child<QGroupBox>(&screen, "auditTallyBox");
    // Even with equal totals, the status reports a mismatch, and its colour matches the suspense
    // figure's.
    QCOMPARE(status->title(), QStringLiteral("⚠️ Balance Sheet Mismatch Detected"));
    QVERIFY(status->styleSheet().contains(QLatin1String("#b71c1c")));
}

void TestBalanceSheet::onePaisaIsMoney_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("side");
    QTest::addColumn<double>("oneSidedDebit");
    QTest::addColumn<QStringList>("liabilities");
    QTest::addColumn<QStringList>("assets");
    QTest::addColumn<bool>("tallied");
    // An opening of 0.01 on the debit side of cash must still produce a capital row of 0.01.
    QTest::newRow("cash of 0.01") << "Cash Account" << "Asset/Receivable (+)" << 0.0
                                  << QStringList{"Opening Capital (Equity)=0.01"} << QStringList{"Cash Account=0.01"}
                                  << true;
    // A credit opening of 0.01 on a loan produces an opening deficit of 0.01 among the assets.
    QTest::newRow("liability of 0.01") << "Vehicle Loan" << "Liability/Payable (-)" << 0.0
                                       << QStringList{"Vehicle Loan=0.01"}
                                       << QStringList{"Opening Deficit (Suspense)=0.01"} << true;
    // A line of 0.01 with no other side is a difference of 0.01, not nothing.
    QTest::newRow("one-sided 0.01") << QString() << QString() << 0.01
                                    << QStringList{"⚠️ Ledger Discrepancy / Suspense A/c=0.01"}
                                    << QStringList{"Cash Account=0.01"} << false;
}

void TestBalanceSheet::onePaisaIsMoney()
{
    QFETCH(QString, head);
    QFETCH(QString, side);
    QFETCH(double, oneSidedDebit);
    QFETCH(QStringList, liabilities);
    QFETCH(QStringList, assets);
    QFETCH(bool, tallied);
    TestDatabase fixture;
    createLedgerHeads(fixture);
    // "Cash Account" is one of the seeded heads, so only its opening is changed; any other named
    // head is written as a new head in "Loans", and an empty name adds no opening.
    if (head == QLatin1String("Cash Account"))
        setOpening(fixture, head, 0.01, side);
    else if (!head.isEmpty())
        addHead(fixture, head, QStringLiteral("Loans"), 0.01, side);
    // Only the one-sided row passes a debit, written as a line with no matching credit.
    if (oneSidedDebit > 0) {
        addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-01"));
        addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Cash Account"), QVariant(), oneSidedDebit, 0);
    }
    const BalanceSheetData::Sheet sheet = BalanceSheetData::compute(StatementSources::gather(fixture.db()));
    const auto texts = [](const QList<BalanceSheetData::Row> &rows) {
        QStringList list;
        for (const BalanceSheetData::Row &row : rows)
            list << row.label + QLatin1Char('=') + formatMoney(fromPaise(row.amountPaise));
        return list;
    };
    QCOMPARE(texts(sheet.liabilities), liabilities);
    QCOMPARE(texts(sheet.assets), assets);
    QCOMPARE(sheet.tallied(), tallied);
    // The two totals agree in every row, even in the one that does not tally, because the suspense
    // row fills the gap.
    QCOMPARE(sheet.liabilitiesPaise, sheet.assetsPaise);
    ScriptedPrompts prompts;
    balancesheet screen;
    // The screen's status title must be the one the data gives for the same tally.
    QCOMPARE(child<QGroupBox>(&screen, "auditTallyBox")->title(), BalanceSheetData::statusTitle(tallied));
}

void TestBalanceSheet::exportWritesBothSidesTotalsAndStatus()
{
    TestDatabase fixture;
    // The clock is fixed so that the suggested file name and the "As on Date" line both carry 3
    // May 2026.
    Clock::setNow(QDateTime(QDate(2026, 5, 3), QTime(10, 0)));
    buildWorkedSchool(fixture);
    ScriptedPrompts prompts;
    balancesheet screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("bs.csv"));
    prompts.answerFile(path);
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintBS"), Qt::LeftButton);
    // The first prompt is the save dialog, and the file name it suggests carries the day.
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Export Balance Sheet"));
    QVERIFY(prompts.prompts().first().directory.endsWith(QLatin1String("/Balance_Sheet_2026-05-03.csv")));
    // fileLines also requires the byte-order mark; the section headings begin with a dash, and
    // like the names they are written with a leading apostrophe so a spreadsheet takes them as
    // text.
    QCOMPARE(fileLines(path), (QStringList{
                                  "\"SCHOOL MASTER BALANCE SHEET STATEMENT\"",
                                  "\"As on Date:\",\"03-May-2026\"",
                                  "",
                                  "\"'--- LIABILITIES & CAPITAL ---\"",
                                  "\"Account Head Name\",\"Amount (Rs)\"",
                                  "\"Cash Account\",\"30000.00\"",
                                  "\"Opening Capital (Equity)\",\"8500.00\"",
                                  "\"TOTAL LIABILITIES & CAPITAL:\",\"38500.00\"",
                                  "",
                                  "\"'--- ASSETS & PROPERTIES ---\"",
                                  "\"Account Head Name\",\"Amount (Rs)\"",
                                  "\"Profit & Loss A/c\",\"\"",
                                  "\"  Add Income: School Fee Collection\",\"12000.00\"",
                                  "\"  Less Expense: Staff Salary\",\"50000.00\"",
                                  "\"  Less Expense: Stationery\",\"500.00\"",
                                  "\"📉 Net Loss (Transferred)\",\"38500.00\"",
                                  "\"TOTAL ASSETS:\",\"38500.00\"",
                                  "",
                                  "\"STATUS:\",\"✅ Balance Sheet Tallied Perfectly (Matched)\"",
                              }));
    // A written file is reported in a message titled "Export Successful".
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Balance Sheet exported successfully!"));
}

void TestBalanceSheet::exportKeepsFormulaLikeNamesText_data()
{
    // The rows come from FormulaTexts under the column "typed".
    FormulaTexts::addRows("typed");
}

// A ledger a spreadsheet would run as a formula, a blank before the sign or
// not, reaches the file as text.
void TestBalanceSheet::exportKeepsFormulaLikeNamesText()
{
    QFETCH(QString, typed);
    // As a bank ledger, the typed name becomes a "Bank Accounts" head with a debit opening of 250,
    // so it reaches the assets side of the sheet and its export.
    checkExportKeepsNameText<balancesheet>(typed, TypedName::BankLedger, "btnPrintBS");
}

void TestBalanceSheet::emptySheetIsNotExported()
{
    // No heads or vouchers are written, so the sheet has nothing on either side.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    balancesheet screen;
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintBS"), Qt::LeftButton);
    // An empty sheet raises only the "Empty Report" message, and exactly one prompt is recorded in
    // all.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Empty Report")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("There is no financial data to export."));
    QCOMPARE(prompts.prompts().size(), 1);
}

void TestBalanceSheet::sheetIsAsOnTheDayItWasDrawnUp()
{
    // A cheque typed in on 30 April and dated 15 May is money from 15 May.
    TestDatabase fixture;
    // The sheet is drawn up on 30 April, so the receipt dated 15 May falls after the day the
    // figures are as on.
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(18, 0)));
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("HDFC Bank Account"), 1000, QStringLiteral("Asset/Receivable (+)"));
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-05-15"), QStringLiteral("Receipt"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Tuition Fees"), 8000);
    ScriptedPrompts prompts;
    balancesheet screen;
    auto *assets = child<QTableWidget>(&screen, "tableAssets");
    // Only the bank's opening of 1000 stands; the 8000 receipt is not yet money.
    QCOMPARE(rowsOf(assets), (QList<QStringList>{{"HDFC Bank Account", "1000.00"}}));

    // Exported on a later day, the file states the day its figures are as on.
    Clock::setNow(QDateTime(QDate(2026, 5, 15), QTime(9, 0)));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("bs.csv"));
    prompts.answerFile(path);
    // Exporting without recalculating writes the figures already on screen, as on the day they
    // were drawn up.
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintBS"), Qt::LeftButton);
    const QStringList lines = fileLines(path);
    QCOMPARE(lines.value(1), QStringLiteral("\"As on Date:\",\"30-Apr-2026\""));
    QVERIFY(lines.contains(QStringLiteral("\"HDFC Bank Account\",\"1000.00\"")));

    // Recalculating draws the sheet up again as on the new day, which counts the receipt: 1000 +
    // 8000 = 9000.
    QTest::mouseClick(child<QPushButton>(&screen, "btnCalculateBS"), Qt::LeftButton);
    QCOMPARE(rowTexts(assets, 0), (QStringList{"HDFC Bank Account", "9000.00"}));
}

void TestBalanceSheet::unreadPayingLedgersAreReportedAndChangeNothing()
{
    // Salaries paid from the bank: when the vouchers that say so cannot be
    // read, the sheet must not quietly take the pay from "Cash Account".
    TestDatabase fixture;
    createLedgerHeads(fixture);
    // Traced: the bank opens with 100000 and pays 30000 of net salary with nothing recovered,
    // leaving 70000.
    setOpening(fixture, QStringLiteral("HDFC Bank Account"), 100000, QStringLiteral("Asset/Receivable (+)"));
    addSalary(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("2026-04-30"), QStringLiteral("HDFC Bank Account"),
              30000, 0);
    ScriptedPrompts prompts;
    balancesheet screen;
    auto *liabilities = child<QTableWidget>(&screen, "tableLiabilities");
    auto *assets = child<QTableWidget>(&screen, "tableAssets");
    QCOMPARE(rowTexts(assets, 0), (QStringList{"HDFC Bank Account", "70000.00"}));
    // The rows, the total and the status are saved before the failure so they can be compared with
    // what remains afterwards.
    const QList<QStringList> liabilityRows = rowsOf(liabilities), assetRows = rowsOf(assets);
    const QString liabilityTotal = child<QLabel>(&screen, "lblTotalLiabilities")->text();
    const QString status = child<QGroupBox>(&screen, "auditTallyBox")->title();
    QVERIFY(prompts.messages().isEmpty());

    // Renaming the ledger column of voucher_details makes the vouchers that name the paying
    // ledgers unreadable on the next calculation.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE voucher_details RENAME COLUMN account_name TO ledger")));
    QTest::mouseClick(child<QPushButton>(&screen, "btnCalculateBS"), Qt::LeftButton);
    // The failure raises a single "Database Error" message naming what could not be read.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY(prompts.lastMessage().text.startsWith(
        QLatin1String("Could not read which cash and bank ledgers paid the salaries and advances")));
    // Told with the arrow, and the busy cursor gone after it.
    QVERIFY(!prompts.lastMessage().busyCursor);
    // No override cursor may be left on the application once the message has been shown.
    QVERIFY(!QApplication::overrideCursor());
    // The failed calculation leaves every row, the total and the status exactly as they were.
    QCOMPARE(rowsOf(liabilities), liabilityRows);
    QCOMPARE(rowsOf(assets), assetRows);
    QCOMPARE(child<QLabel>(&screen, "lblTotalLiabilities")->text(), liabilityTotal);
    QCOMPARE(child<QGroupBox>(&screen, "auditTallyBox")->title(), status);
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestBalanceSheet)
#include "tst_balancesheet.moc"
