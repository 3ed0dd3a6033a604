// The cash flow statement: the worked school's closing, equal names added, sections, openings from either ledger table, flow cells and the CSV file.
#include "core/clock.h"
#include "core/textformat.h"
#include "statements/cashflow.h"
#include "statements/cashflowdata.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace StatementsTest;
using namespace ScreenTest;

namespace {

QList<QStringList> rowsOf(const QTableWidget *table)
{
    // Collects each row's cell texts from top to bottom using rowTexts.
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowTexts(table, row);
    return rows;
}

CashFlowData::Statement computed(const TestDatabase &fixture)
{
    // Gathers the sources with gather's default arguments, unlike the payroll option the ledger
    // tests pass.
    return CashFlowData::compute(StatementSources::gather(fixture.db()));
}

QStringList entries(const CashFlowData::Section &section)
{
    // Formats each flow as "name in/out" in rupees, for example "Repairs 50.00/500.00", in the
    // section's own order.
    QStringList list;
    for (const CashFlowData::Flow &flow : section.entries)
        list << QStringLiteral("%1 %2/%3").arg(flow.name, formatMoney(fromPaise(flow.inPaise())),
                                               formatMoney(fromPaise(flow.outPaise())));
    return list;
}

} // namespace

class TestCashFlow : public QObject
{
    Q_OBJECT

private slots:
    void workedSchoolClosesAtMinusThirtyThousand();
    void equalNamesAreAddedNeverReplaced();
    void accountsGoToTheirSections();
    void openingsComeFromEitherLedgerTable();
    void flowCellsKeepTheirThresholds();
    void exportWritesTheTableAndFinalStatus();
    void exportKeepsFormulaLikeNamesText_data();
    void exportKeepsFormulaLikeNamesText();
};

void TestCashFlow::workedSchoolClosesAtMinusThirtyThousand()
{
    TestDatabase fixture;
    buildWorkedSchool(fixture);
    ScriptedPrompts prompts;
    cashflow screen;
    auto *table = child<QTableWidget>(&screen, "tableCashFlowGrid");
    QCOMPARE(headerTexts(table), (QStringList{"Activity / Particulars", "Cash Inflow (+)", "Cash Outflow (-)", "Net Cash"}));
    // The 8,500 opening less the 38,500 net operating outflow gives the −30,000 closing. The net
    // row is 12,000 in less 5,000 + 45,000 + 500 out.
    QCOMPARE(rowsOf(table),
             (QList<QStringList>{{"Opening Cash & Bank Balance", "", "", "₹ 8500.00"},
                                 {"A. Operating Activities (Fees, Incomes & Expenses)", "", "", ""},
                                 {"   School Fee Collections", "12000.00", "-", "12000.00 In (+)"},
                                 {"   Staff Advances Given", "-", "5000.00", "5000.00 Out (-)"},
                                 {"   Staff Salary Payments", "-", "45000.00", "45000.00 Out (-)"},
                                 {"   Stationery", "-", "500.00", "500.00 Out (-)"},
                                 {"   Net Operating Cash Flow", "-", "38500.00", "38500.00 Out (-)"},
                                 {"Closing Cash & Bank Balance", "", "", "₹ -30000.00"}}));
    QVERIFY(!table->item(0, 1));   // the opening and closing rows have no flow cells
    // A negative closing's net cell is red. Inflow cells are green and outflow cells orange.
    QCOMPARE(table->item(7, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
    QCOMPARE(table->item(2, 1)->foreground().color(), QColor(QStringLiteral("#1b5e20")));
    QCOMPARE(table->item(3, 2)->foreground().color(), QColor(QStringLiteral("#d35400")));
    // The readout gives the size of the change with the word DECREASE, and is styled in the same
    // red as the negative closing.
    auto *readout = child<QLabel>(&screen, "lblNetChangeReadout");
    QCOMPARE(readout->text(),
             QStringLiteral("NET CASH DECREASE (DEFICIT): ₹ 38500.00  |  Final Closing Balance: ₹ -30000.00"));
    QVERIFY(readout->styleSheet().contains(QLatin1String("#b71c1c")));
    // Building the screen raises no message.
    QVERIFY(prompts.messages().isEmpty());
}

void TestCashFlow::equalNamesAreAddedNeverReplaced()
{
    // Two stored names that clean alike, and a voucher account named like a
    // fixed entry: every amount stays in the statement.
    TestDatabase fixture;
    createLedgerHeads(fixture);
    // The 12,000 fee and the 1,000 voucher under "School Fee Collections" add into one entry of
    // 13,000; neither replaces the other.
    addFee(fixture, 1, QStringLiteral("2026-04-01"), 12000);
    addEntryVoucher(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-02"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("School Fee Collections"), 1000);
    addEntryVoucher(fixture, QStringLiteral("VCH-2"), QStringLiteral("2026-04-03"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Repairs"), 300);
    // " Repairs (₹ 200.00)" cleans to "Repairs", so its 200 joins the 300 paid, and the 50
    // received stands as inflow beside them: 50.00/500.00.
    addEntryVoucher(fixture, QStringLiteral("VCH-3"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral(" Repairs (₹ 200.00)"), 200);
    addEntryVoucher(fixture, QStringLiteral("VCH-4"), QStringLiteral("2026-04-05"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Repairs"), 50);
    const CashFlowData::Statement statement = computed(fixture);
    // Entries sort by name, so Repairs comes before School Fee Collections.
    QCOMPARE(entries(statement.operating),
             (QStringList{"Repairs 50.00/500.00", "School Fee Collections 13000.00/0.00"}));
    // 1255000 paise is 12,550, the net of all five amounts. Nothing opens in cash.
    QCOMPARE(statement.closingPaise(), 1255000);
    // The statement agrees with the cash actually held.
    QCOMPARE(statement.closingPaise(), toPaise(12000 + 1000 - 300 - 200 + 50));
}

void TestCashFlow::accountsGoToTheirSections()
{
    TestDatabase fixture;
    addHead(fixture, QStringLiteral("Building Fund"), QStringLiteral("Capital Account"), 0, QStringLiteral("Cr"));
    addHead(fixture, QStringLiteral("Term Loan"), QStringLiteral("Secured Loans"), 0, QStringLiteral("Cr"));
    addHead(fixture, QStringLiteral("Bus"), QStringLiteral("Fixed Asset / Loan Security"), 0, QStringLiteral("Dr"));
    addHead(fixture, QStringLiteral("Land"), QStringLiteral("Property"), 0, QStringLiteral("Dr"));
    addHead(fixture, QStringLiteral("Lab COMPUTER"), QStringLiteral("Capital Account"), 0, QStringLiteral("Dr"));
    // Each category gets a voucher of 100 times its place in this list, from Building Fund at 100
    // up to Canteen at 700.
    const QStringList categories{"Building Fund", "Term Loan", "Bus", "Land", "Lab COMPUTER", "Laptop computer", "Canteen"};
    int number = 0;
    for (const QString &category : categories) {
        ++number;
        // Only the fund and the loan are receipts. Every other category is paid from the bank.
        addEntryVoucher(fixture, QStringLiteral("VCH-%1").arg(number), QStringLiteral("2026-04-01"),
                        category == QLatin1String("Building Fund") || category == QLatin1String("Term Loan")
                            ? QStringLiteral("Receipt")
                            : QStringLiteral("Payment"),
                        QStringLiteral("HDFC Bank Account"), category, 100 * number);
    }
    const CashFlowData::Statement statement = computed(fixture);
    // Lab COMPUTER is filed under Capital Account like Building Fund yet lands in investing, and
    // Laptop computer has no head at all, so the group alone does not decide. Names sort in
    // code-unit order: "Lab", then "Land", then "Laptop".
    QCOMPARE(entries(statement.investing),
             (QStringList{"Bus 0.00/300.00", "Lab COMPUTER 0.00/500.00", "Land 0.00/400.00",
                          "Laptop computer 0.00/600.00"}));
    QCOMPARE(entries(statement.financing), (QStringList{"Building Fund 100.00/0.00", "Term Loan 200.00/0.00"}));
    QCOMPARE(entries(statement.operating), QStringList{"Canteen 0.00/700.00"});

    // tableRows lays out the opening, then each section that has entries with its heading, entries
    // and net row, then the closing.
    const QList<CashFlowData::TableRow> rows = CashFlowData::tableRows(statement);
    QStringList names;
    for (const CashFlowData::TableRow &row : rows)
        names << row.particulars;
    QCOMPARE(names, (QStringList{"Opening Cash & Bank Balance", "A. Operating Activities (Fees, Incomes & Expenses)",
                                 "Canteen", "Net Operating Cash Flow", "B. Investing Activities (Assets & Properties)",
                                 "Bus", "Lab COMPUTER", "Land", "Laptop computer", "Net Investing Cash Flow",
                                 "C. Financing Activities (Capital & Liabilities)", "Building Fund", "Term Loan",
                                 "Net Financing Cash Flow", "Closing Cash & Bank Balance"}));
}

void TestCashFlow::openingsComeFromEitherLedgerTable()
{
    {
        // The ledger accounts table when there are no heads: every row counts.
        TestDatabase fixture;
        // Only accounts exist here, with no heads. Cash Account's 5,000 with side " - " adds. Main
        // A/c's 2,000 on "cr" subtracts. Petty CASH, with a blank group and a null side, adds its
        // −300 as stored. Capital adds nothing.
        addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 5000, QStringLiteral(" - "));
        addAccount(fixture, QStringLiteral("Main A/c"), QStringLiteral("Bank"), 2000, QStringLiteral("cr"));
        addAccount(fixture, QStringLiteral("Petty CASH"), QStringLiteral(""), -300, QVariant());
        addAccount(fixture, QStringLiteral("Capital"), QStringLiteral("Capital"), 9000, QStringLiteral("Cr"));
        QCOMPARE(computed(fixture).openingPaise(), toPaise(5000 - 2000 - 300));
    }
    {
        TestDatabase fixture;
        // Cash in Hand adds 5,000, the liability-side Overdraft takes away 2,000, and New Bank,
        // with a null last argument, adds 40. Old Bank, added with 0 there, and Furniture add
        // nothing.
        addHead(fixture, QStringLiteral("Cash in Hand"), QStringLiteral("Cash"), 5000, QStringLiteral("Asset/Receivable (+)"));
        addHead(fixture, QStringLiteral("Overdraft"), QStringLiteral("Bank Accounts"), 2000, QStringLiteral("Liability/Payable (-)"));
        addHead(fixture, QStringLiteral("Old Bank"), QStringLiteral("Bank Accounts"), 700, QStringLiteral("Dr"), 0);
        addHead(fixture, QStringLiteral("New Bank"), QStringLiteral("Bank Accounts"), 40, QStringLiteral("Dr"), QVariant());
        addHead(fixture, QStringLiteral("Furniture"), QStringLiteral("Fixed Assets"), 8000, QStringLiteral("Dr"));
        QCOMPARE(computed(fixture).openingPaise(), toPaise(5000 - 2000 + 40));
    }
}

void TestCashFlow::flowCellsKeepTheirThresholds()
{
    // One paisa is money: shown beside its net of 0.01, not as "-".
    QCOMPARE(CashFlowData::inflowText(1), QStringLiteral("0.01"));
    QCOMPARE(CashFlowData::inflowText(0), QStringLiteral("-"));
    QCOMPARE(CashFlowData::inflowText(2), QStringLiteral("0.02"));
    QCOMPARE(CashFlowData::netText(1), QStringLiteral("0.01 In (+)"));
    QCOMPARE(CashFlowData::netText(0), QStringLiteral("-"));
    // A negative net is shown as its size followed by "Out (-)".
    QCOMPARE(CashFlowData::netText(-300000), QStringLiteral("3000.00 Out (-)"));

    TestDatabase fixture;
    createLedgerHeads(fixture);
    ScriptedPrompts prompts;
    cashflow screen;
    // Nothing on record: the operating section with its net row, no B or C.
    QCOMPARE(rowsOf(child<QTableWidget>(&screen, "tableCashFlowGrid")),
             (QList<QStringList>{{"Opening Cash & Bank Balance", "", "", "₹ 0.00"},
                                 {"A. Operating Activities (Fees, Incomes & Expenses)", "", "", ""},
                                 {"   Net Operating Cash Flow", "-", "-", "-"},
                                 {"Closing Cash & Bank Balance", "", "", "₹ 0.00"}}));
    // A change of zero reads as an increase.
    QCOMPARE(child<QLabel>(&screen, "lblNetChangeReadout")->text(),
             QStringLiteral("NET CASH INCREASE (SURPLUS): ₹ 0.00  |  Final Closing Balance: ₹ 0.00"));
}

void TestCashFlow::exportWritesTheTableAndFinalStatus()
{
    TestDatabase fixture;
    // The fixed clock puts 03-May-2026 in the Generated line.
    Clock::setNow(QDateTime(QDate(2026, 5, 3), QTime(10, 0)));
    buildWorkedSchool(fixture);
    // Like Laptop computer above, this name without a head lands in investing, so section B
    // appears. Its quotes exercise CSV escaping.
    addEntryVoucher(fixture, QStringLiteral("VCH-9"), QStringLiteral("2026-04-09"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Office \"PC\" computer"), 1000);
    ScriptedPrompts prompts;
    cashflow screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("cf.csv"));
    // The next save prompt will return this path.
    prompts.answerFile(path);
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintCF"), Qt::LeftButton);
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Export Cash Flow"));
    QVERIFY(prompts.prompts().first().directory.endsWith(QLatin1String("/CashFlow_Statement.csv")));
    QCOMPARE(prompts.prompts().first().filter, QStringLiteral("CSV Files (*.csv)"));
    // Every field is quoted, and an inner quote is doubled. The closing of −31,000 is −30,000 less
    // the 1,000 payment, and the decrease of 39,500 is 38,500 + 1,000.
    QCOMPARE(fileLines(path),
             (QStringList{
                 "\"CASH FLOW STATEMENT\"",
                 "\"Generated:\",\"03-May-2026\"",
                 "",
                 "\"Activity / Particulars\",\"Cash Inflow (+)\",\"Cash Outflow (-)\",\"Net Cash\"",
                 "\"Opening Cash & Bank Balance\",\"\",\"\",\"₹ 8500.00\"",
                 "\"A. Operating Activities (Fees, Incomes & Expenses)\",\"\",\"\",\"\"",
                 "\"   School Fee Collections\",\"12000.00\",\"-\",\"12000.00 In (+)\"",
                 "\"   Staff Advances Given\",\"-\",\"5000.00\",\"5000.00 Out (-)\"",
                 "\"   Staff Salary Payments\",\"-\",\"45000.00\",\"45000.00 Out (-)\"",
                 "\"   Stationery\",\"-\",\"500.00\",\"500.00 Out (-)\"",
                 "\"   Net Operating Cash Flow\",\"-\",\"38500.00\",\"38500.00 Out (-)\"",
                 "\"B. Investing Activities (Assets & Properties)\",\"\",\"\",\"\"",
                 "\"   Office \"\"PC\"\" computer\",\"-\",\"1000.00\",\"1000.00 Out (-)\"",
                 "\"   Net Investing Cash Flow\",\"-\",\"1000.00\",\"1000.00 Out (-)\"",
                 "\"Closing Cash & Bank Balance\",\"\",\"\",\"₹ -31000.00\"",
                 "",
                 "\"\",\"\",\"FINAL STATUS:\",\"NET CASH DECREASE (DEFICIT): ₹ 39500.00  |  Final Closing Balance: ₹ -31000.00\"",
             }));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Exported"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cash Flow exported successfully to Excel!"));

    prompts.clear();
    // The "missing" folder is never created, so the file cannot be opened. The screen reports a
    // critical error and writes nothing.
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("missing/cf.csv")));
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintCF"), Qt::LeftButton);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to create file. Ensure it is not open in Excel."));
}

void TestCashFlow::exportKeepsFormulaLikeNamesText_data()
{
    // Adds the shared formula-like names as rows of the column "typed".
    FormulaTexts::addRows("typed");
}

// A head a spreadsheet would run as a formula, a blank before the sign or
// not, reaches the file as text.
void TestCashFlow::exportKeepsFormulaLikeNamesText()
{
    QFETCH(QString, typed);
    checkExportKeepsNameText<cashflow>(typed, TypedName::VoucherHead, "btnPrintCF");
}

QTEST_MAIN(TestCashFlow)
#include "tst_cashflow.moc"
