// The receipts-and-payments summary: the worked school's closing, opening sides, voucher activity and the CSV file.
#include "core/clock.h"
#include "statements/trialbalance.h"
#include "statements/trialbalancedata.h"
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

namespace {

// Gathers every table row's cell texts in row order, so a whole grid can be compared in one
// QCOMPARE.
QList<QStringList> rowsOf(const QTableWidget *table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowTexts(table, row);
    return rows;
}

// Computes the summary straight from the data layer with no screen. Each row is flattened to
// "particulars|category|received|paid", with the amounts formatted by amountText.
QStringList summaryRows(const TestDatabase &fixture)
{
    QStringList rows;
    const TrialBalanceData::Summary summary = TrialBalanceData::compute(StatementSources::gather(fixture.db()));
    for (const TrialBalanceData::Row &row : summary.rows)
        rows << QStringList{row.particulars, row.category, TrialBalanceData::amountText(row.receivedPaise),
                            TrialBalanceData::amountText(row.paidPaise)}
                    .join(QLatin1Char('|'));
    return rows;
}

} // namespace

class TestTrialBalance : public QObject
{
    Q_OBJECT

private slots:
    void workedSchoolClosesAtMinusThirtyThousand();
    void openingsCountOnTheirSide();
    void voucherActivityShowsCounterpartLines();
    void exportWritesHeaderRowsTotalsAndStatus();
    void exportKeepsFormulaLikeNamesText_data();
    void exportKeepsFormulaLikeNamesText();
    void emptySummaryIsNotExported();
};

void TestTrialBalance::workedSchoolClosesAtMinusThirtyThousand()
{
    TestDatabase fixture;
    buildWorkedSchool(fixture);
    ScriptedPrompts prompts;
    trialbalance screen;
    auto *table = child<QTableWidget>(&screen, "tableTrialGrid");
    QCOMPARE(child<QLabel>(&screen, "lblTitle")->text(), QStringLiteral("School Financial Summary (Receipts & Payments)"));
    QCOMPARE(headerTexts(table), (QStringList{"Account / Particulars", "Category / Group", "Income / Received (₹) (+)",
                                              "Expense / Paid (₹) (-)"}));
    // The loan deduction is no money paid; the PRL and ADV vouchers give no rows.
    QCOMPARE(rowsOf(table), (QList<QStringList>{{"Cash Account (Opening Bal)", "Opening Base", "8500.00", "-"},
                                                {"School Fee Collection", "Student Fees", "12000.00", "-"},
                                                {"Staff Salary Payments", "Payroll", "-", "45000.00"},
                                                {"Staff Advances Given", "Staff Record", "-", "5000.00"},
                                                {"Stationery", "Voucher Activity", "-", "500.00"}}));
    // Opening rows are bold, received amounts are green and paid amounts are red.
    QVERIFY(table->item(0, 0)->font().bold());
    QCOMPARE(table->item(0, 2)->foreground().color(), QColor(QStringLiteral("#1b5e20")));
    QCOMPARE(table->item(2, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
    // Received is 8500 + 12000 = 20500 and paid is 45000 + 5000 + 500 = 50500, so the closing
    // balance is 20500 − 50500 = −30000.
    QCOMPARE(child<QLabel>(&screen, "lblTotalDebit")->text(), QStringLiteral("Total Received: ₹ 20500.00"));
    QCOMPARE(child<QLabel>(&screen, "lblTotalCredit")->text(), QStringLiteral("Total Paid: ₹ 50500.00"));
    QCOMPARE(child<QGroupBox>(&screen, "tallyBox")->title(),
             QStringLiteral("✅ Final Cash/Bank Available (Closing Balance): ₹ -30000.00"));
}

void TestTrialBalance::openingsCountOnTheirSide()
{
    TestDatabase fixture;
    addHead(fixture, QStringLiteral("Cash in Hand"), QStringLiteral("Cash in Hand"), 5000, QStringLiteral("Asset/Receivable (+)"));
    addHead(fixture, QStringLiteral("State BANK A/c"), QStringLiteral("Bank Accounts"), 2000, QStringLiteral("Liability/Payable (-)"));
    // A blank group says nothing: the name decides.
    addHead(fixture, QStringLiteral("Petty Cash Box"), QStringLiteral(""), 300, QStringLiteral("Accrued"));
    // A group that is neither cash nor bank decides against the name.
    addHead(fixture, QStringLiteral("Bank Charges"), QStringLiteral("Expenses"), 25, QStringLiteral("Dr"));
    // The bracketed amount is cut from the particulars, leaving "Till", and a " - " type puts the
    // opening on the paid side.
    addHead(fixture, QStringLiteral("Till (₹ 40.00)"), QStringLiteral("Cash"), 40, QStringLiteral(" - "));
    // A bank-group head whose type is "Dr" counts as received, unlike the "Liability/Payable (-)"
    // bank head above.
    addHead(fixture, QStringLiteral("Bank Suspense"), QStringLiteral("Bank Accounts"), 70, QStringLiteral("Dr"));
    // A negative opening gives no row.
    addHead(fixture, QStringLiteral("Cash Drawer"), QStringLiteral("Cash"), -100, QStringLiteral("Dr"));
    // The same cash head with a trailing 0 argument gives no row.
    addHead(fixture, QStringLiteral("Old Cash Box"), QStringLiteral("Cash"), 900, QStringLiteral("Dr"), 0);
    // A furniture head is neither cash nor bank, so its 50000 never reaches the summary.
    addHead(fixture, QStringLiteral("Chairs"), QStringLiteral("Furniture"), 50000, QStringLiteral("Dr"));
    QCOMPARE(summaryRows(fixture), (QStringList{"Cash in Hand (Opening Bal)|Opening Base|5000.00|-",
                                                "State BANK A/c (Opening Bal)|Opening Base|-|2000.00",
                                                "Petty Cash Box (Opening Bal)|Opening Base|-|300.00",
                                                "Till (Opening Bal)|Opening Base|-|40.00",
                                                "Bank Suspense (Opening Bal)|Opening Base|70.00|-"}));
    const TrialBalanceData::Summary summary = TrialBalanceData::compute(StatementSources::gather(fixture.db()));
    // Received is 5000 + 70 = 5070 rupees (507000 paise). Paid is 2000 + 300 + 40 = 2340 rupees
    // (234000 paise).
    QCOMPARE(summary.closingPaise(), 507000 - 234000);
}

void TestTrialBalance::voucherActivityShowsCounterpartLines()
{
    TestDatabase fixture;
    createLedgerHeads(fixture);
    // Each voucher pairs a cash or bank head with a counterpart. Only the counterpart becomes a
    // row, with the receipt or payment on its side.
    addEntryVoucher(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-01"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Donation"), 1000);
    addEntryVoucher(fixture, QStringLiteral("VCH-2"), QStringLiteral("2026-04-02"), QStringLiteral("Payment"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Donation"), 300);
    // Money moved between two cash/bank heads is neither income nor expense, so this voucher gives
    // no row.
    addEntryVoucher(fixture, QStringLiteral("VCH-3"), QStringLiteral("2026-04-03"), QStringLiteral("Payment"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Cash Account"), 2000);   // a transfer
    addEntryVoucher(fixture, QStringLiteral("VCH-4"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Printing (₹ 10.00)"), 10);
    addEntryVoucher(fixture, QStringLiteral("VCH-5"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Printing"), 20);
    // A line with no voucher header is left out: Donation stays at 1000 received and 300 paid
    // instead of gaining 999.
    addLine(fixture, QStringLiteral("VCH-NOHEADER"), QStringLiteral("Donation"), QVariant(), 0, 999);
    // Stored names are grouped as stored: two rows of the same cleaned text.
    QCOMPARE(summaryRows(fixture), (QStringList{"Donation|Voucher Activity|1000.00|300.00",
                                                "Printing|Voucher Activity|-|20.00",
                                                "Printing|Voucher Activity|-|10.00"}));
}

void TestTrialBalance::exportWritesHeaderRowsTotalsAndStatus()
{
    TestDatabase fixture;
    // Pinning the clock fixes both the "03-May-2026" date line and the suggested file name.
    Clock::setNow(QDateTime(QDate(2026, 5, 3), QTime(10, 0)));
    buildWorkedSchool(fixture);
    addEntryVoucher(fixture, QStringLiteral("VCH-9"), QStringLiteral("2026-04-09"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("The \"Old\" Boys"), 250);
    ScriptedPrompts prompts;
    trialbalance screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("rp.csv"));
    prompts.answerFile(path);
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintTrial"), Qt::LeftButton);
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Export Summary to Excel"));
    QVERIFY(prompts.prompts().first().directory.endsWith(QLatin1String("/Financial_Summary_2026-05-03.csv")));
    // The extra 250 receipt lifts received to 20500 + 250 = 20750, and the closing to −30000 + 250
    // = −29750. Paid stays 50500.
    QCOMPARE(fileLines(path),
             (QStringList{
                 "\"SCHOOL RECEIPTS AND PAYMENTS SUMMARY\"",
                 "\"Date:\",\"03-May-2026\"",
                 "",
                 "\"Account / Particulars\",\"Category / Group\",\"Income / Received (₹) (+)\",\"Expense / Paid (₹) (-)\"",
                 "\"Cash Account (Opening Bal)\",\"Opening Base\",\"8500.00\",\"-\"",
                 "\"School Fee Collection\",\"Student Fees\",\"12000.00\",\"-\"",
                 "\"Staff Salary Payments\",\"Payroll\",\"-\",\"45000.00\"",
                 "\"Staff Advances Given\",\"Staff Record\",\"-\",\"5000.00\"",
                 "\"Stationery\",\"Voucher Activity\",\"-\",\"500.00\"",
                 "\"The \"\"Old\"\" Boys\",\"Voucher Activity\",\"250.00\",\"-\"",
                 "",
                 "\"\",\"GRAND TOTALS:\",\"20750.00\",\"50500.00\"",
                 "",
                 "\"STATUS:\",\"✅ Final Cash/Bank Available (Closing Balance): ₹ -29750.00\"",
             }));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Financial Summary successfully exported to Excel!\n\nSaved at:\n") + path);

    prompts.clear();
    // The chosen path lies in a directory that does not exist, so the write fails and only an
    // error message is shown.
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("missing/rp.csv")));
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintTrial"), Qt::LeftButton);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Export Error")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to save the file. Please ensure it is not already open in Excel."));
}

void TestTrialBalance::exportKeepsFormulaLikeNamesText_data()
{
    // The rows come from the shared list of formula-like names, each under the column "typed".
    FormulaTexts::addRows("typed");
}

// A head a spreadsheet would run as a formula, a blank before the sign or
// not, reaches the file as text.
void TestTrialBalance::exportKeepsFormulaLikeNamesText()
{
    QFETCH(QString, typed);
    // The typed text is stored as a voucher head name, and the screen's export button writes the
    // file that is checked.
    checkExportKeepsNameText<trialbalance>(typed, TypedName::VoucherHead, "btnPrintTrial");
}

// Without vouchers or openings, the screen shows no rows and zero totals, and the export button
// stops with a message.
void TestTrialBalance::emptySummaryIsNotExported()
{
    TestDatabase fixture;
    createLedgerHeads(fixture);
    ScriptedPrompts prompts;
    trialbalance screen;
    QCOMPARE(child<QTableWidget>(&screen, "tableTrialGrid")->rowCount(), 0);
    QCOMPARE(child<QLabel>(&screen, "lblTotalDebit")->text(), QStringLiteral("Total Received: ₹ 0.00"));
    QCOMPARE(child<QGroupBox>(&screen, "tallyBox")->title(),
             QStringLiteral("✅ Final Cash/Bank Available (Closing Balance): ₹ 0.00"));
    QTest::mouseClick(child<QPushButton>(&screen, "btnPrintTrial"), Qt::LeftButton);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Empty Record")});
    // Exactly one prompt is recorded for the click, and the message titles hold only "Empty
    // Record".
    QCOMPARE(prompts.prompts().size(), 1);
}

QTEST_MAIN(TestTrialBalance)
#include "tst_trialbalance.moc"
