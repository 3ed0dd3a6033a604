// The account-wise ledger report: the combined cash and bank book, one head's ledger, continuity across periods, the fee receipt reprint.
#include "accounts/ledgerstore.h"
#include "accounts/paymentreports.h"
#include "accounts/paymentreportsdata.h"
#include "accounts/paymentreportsreprint.h"
#include "accounts/voucherbook.h"
#include "support/pdfprobe.h"
#include "accountstestutil.h"
#include "core/clock.h"
#include "payroll/payrollschema.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

using namespace AccountsTest;
using namespace PaymentReportsData;

namespace {

// Every test sets the clock to this value before opening a screen, so the reprint's "Generated on"
// line is predictable and the March report has a fixed month to look at.
const QDateTime kNow(QDate(2025, 3, 3), QTime(11, 0));
const QDate kFebFirst(2025, 2, 1);
const QDate kFebLast(2025, 2, 28);

// Answers the print dialog by printing to a PDF file, as a person choosing
// "Print to PDF" would.
class PdfPrinting : public ScriptedPrompts
{
public:
    // Only stores the output path. Nothing is written until the screen asks for a print.
    explicit PdfPrinting(const QString &path) : m_path(path) {}
    // Calls the scripted base first, so the print prompt is recorded like any other, then sends
    // the job to the PDF path. Returning true answers the dialog as accepted, so the screen goes
    // on to render the receipt.
    bool print(QPrinter *printer, QWidget *parent) override
    {
        ScriptedPrompts::print(printer, parent);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_path);
        return true;
    }

private:
    QString m_path;
};

// Must run before any seeding. It creates the ledger and voucher tables and the monthly salary
// table that the helpers below insert into.
void prepareBooks(const TestDatabase &fixture)
{
    LedgerStore::ensureLedgerSchema(fixture.db());
    VoucherBook::ensureVoucherSchema(fixture.db());
    fixture.exec(QString::fromLatin1(PayrollSchema::MonthlySalaryGeneration));
}

// The new row's id is read back as the highest id. This assumes ids only grow and nothing else
// inserts between the two statements. The mobile is derived from the name so each staff row gets
// its own value.
int addStaff(const TestDatabase &fixture, const QString &name)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, mobile) VALUES (?, ?)"), {name, name + "-mobile"});
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
}

// Items attach to the receipt just inserted, found as the highest receipt id. With no items the
// receipt row stands alone.
void addReceipt(const TestDatabase &fixture, const QString &date, const QString &admissionNo, double paid,
                const QList<QPair<QString, double>> &items = {})
{
    // The discount is fixed at 100 and the grand total is paid plus 100. For a paid amount of 3000
    // the gross is 3100 and the balance is 0, which are the totals the reprint test expects.
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                                "payment_mode, ref_no, date, academic_session) VALUES (?, ?, 100, ?, 0, 'UPI', 'UPI-7781', ?, '2024-2025')"),
                 {admissionNo, paid + 100, paid, date});
    const QVariant id = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM fee_receipts"));
    for (const auto &item : items)
        fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES (?, ?, ?)"),
                     {id, item.first, item.second});
}

// A salary as payroll pays it: the salary row and its PRL voucher.
void paySalary(const TestDatabase &fixture, const QString &staff, const QString &month, const QString &year,
               double net, const QString &date, const QString &voucherNo)
{
    fixture.exec(QStringLiteral("INSERT INTO monthly_salary_generation (pay_month, pay_year, staff_name, total_days, "
                                "present_days, loan_deduction, net_paid, process_date) VALUES (?, ?, ?, 28, 28, 0, ?, ?)"),
                 {month, year, staff, net, date});
    // The header carries no voucher type. Only the two voucher lines below tie the salary to the
    // books.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES (?, ?)"), {voucherNo, date});
    // Both lines carry the net amount on opposite sides, so the voucher balances and the cash head
    // falls by the salary.
    addLine(fixture, voucherNo, QStringLiteral("Cash Account"), 0, net);
    addLine(fixture, voucherNo, QStringLiteral("Staff Salary"), net, 0);
}

// An advance as the advance screen gives it: the advance row and its ADV voucher.
void giveAdvance(const TestDatabase &fixture, int staffId, const QString &date, double amount, const QVariant &reason,
                 const QString &voucherNo)
{
    // A null reason and an empty reason are stored as given. The deleted-staff test relies on them
    // showing differently.
    fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES (?, ?, ?, ?)"),
                 {staffId, date, amount, reason});
    // The lines mirror the salary voucher with the sides swapped between the two heads. The
    // advance head takes the amount that the cash head gives up.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) VALUES (?, ?, 'Payment')"),
                 {voucherNo, date});
    addLine(fixture, voucherNo, QStringLiteral("Staff Advances"), amount, 0);
    addLine(fixture, voucherNo, QStringLiteral("Cash Account"), 0, amount);
}

// Posts one voucher through the same path the voucher screen uses. A number already taken is
// resolved by NextByHighestId rather than rejected.
void postEntry(const TestDatabase &fixture, const QString &number, const QString &date, const QString &type,
               const QString &head, const QString &category, double amount)
{
    // The timestamp is the entry date at a fixed hour, so posting order inside a day does not
    // depend on the test clock.
    QVERIFY(VoucherBook::postVoucher(fixture.db(),
                                     VoucherBook::entryVoucher(number, date, type, head, QStringLiteral("Parent"),
                                                               category, amount, date + QStringLiteral(" 10:00:00")),
                                     VoucherBook::SameNumber::NextByHighestId)
                .ok);
}

// February 2025: the cash head opens at 4000 and a January fee adds 1000,
// so the month opens at 5000; a fee of 3000, a voucher receipt of 500, an
// advance of 2000 and a salary of 18000 close it at 11500 on the credit side.
void seedFebruary(const TestDatabase &fixture)
{
    prepareBooks(fixture);
    // The balance type marks the cash head's 4000 opening as positive. Later assertions read it
    // back as 400000 paise.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 4000, balance_type = 'Asset/Receivable (+)' "
                                "WHERE head_name = 'Cash Account'"));
    // The name carries <, > and &, so the reprint must show it as text and not as markup, as the
    // PDF check expects.
    fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, roll_no) "
                                "VALUES ('ADM-2024-017', 'Meera <Iyer> & Co', 'Class 5', 'B', '12')"));
    // This January receipt becomes receipt id 1 and lifts February's opening from 4000 to 5000.
    addReceipt(fixture, "2025-01-20", "ADM-2024-017", 1000);
    // This receipt becomes id 2, the id the grid stores for the reprint. Its items sum to 3100,
    // the gross, and "%1" checks that fee names are not run through argument substitution.
    addReceipt(fixture, "2025-02-05", "ADM-2024-017", 3000,
               {{"Tuition Fee", 2500}, {"Lab & <Science>", 400}, {"Library %1 Fee", 200}});
    postEntry(fixture, "VCH-202502-0001", "2025-02-15", "Receipt", "Cash Account", "Donations", 500);
    // Only the advance looks staff up by id. The salary names its staff as text and needs no staff
    // row.
    const int ravi = addStaff(fixture, "Ravi");
    giveAdvance(fixture, ravi, "2025-02-10", 2000, "Medical", "ADV-20250210-100");
    paySalary(fixture, "Asha", "February", "2025", 18000, "2025-02-28", "PRL-FEB25-2000");
}

// The screen is built with no parent, and its widgets are driven by object name exactly as a user
// would set them.
paymentreports *openReport(const QDate &from, const QDate &to, const QString &account = QString())
{
    auto *screen = new paymentreports(nullptr);
    child<QDateEdit>(screen, "dateFrom")->setDate(from);
    child<QDateEdit>(screen, "dateTo")->setDate(to);
    // With no account given the combo keeps its first entry, the all-accounts choice.
    if (!account.isEmpty())
        choose(child<QComboBox>(screen, "cmbAccount"), account);
    // Nothing is loaded until the fetch button is clicked, so every grid and label read afterwards
    // reflects this one fetch.
    QTest::mouseClick(child<QPushButton>(screen, "btnFetchReport"), Qt::LeftButton);
    return screen;
}

} // namespace

// Each test builds its own database fixture and sets the clock, so the tests do not share state.
class TestPaymentReports : public QObject
{
    Q_OBJECT

private slots:

    void combinedBookListsFeesSalariesAdvancesAndVouchers();
    void combinedBookIsTheSameForEveryCashOrBankChoice();
    void modeFollowsTheAccountName_data();
    void modeFollowsTheAccountName();
    void advanceOfDeletedStaffKeepsItsRow();
    void combinedClosingIsNextPeriodsOpening();
    void singleHeadLedgerCarriesItsEarlierLines();
    void negativeOpeningShowsOnThePaidSide();
    void failedReadShowsReportError();
    void reprintRefusesRowsThatAreNoFeeReceipt();
    void reprintPrintsTheFeeReceiptOnA5();
    void reprintOfAFullReceiptIsOneWhitePage();
    void reprintOfAReceiptNotReadIsADataError_data();
    void reprintOfAReceiptNotReadIsADataError();
    void reprintNamesTheReceiptsSessionAndThatYearsClass();
    void cancelledPrintDialogPrintsNothing();
};

// Exercises the combined cash and bank book over the seeded month, with its opening and closing
// rows, the hidden source values and the totals.
void TestPaymentReports::combinedBookListsFeesSalariesAdvancesAndVouchers()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    ScriptedPrompts prompts;
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");

    QCOMPARE(headerTexts(grid), (QStringList{"Date", "Account / Particulars", "Paid (₹) [-]", "Received (₹) [+]",
                                             "Remarks / Details"}));
    // Four movement rows sit between the opening and closing rows, sorted by date whatever table
    // they come from.
    QCOMPARE(grid->rowCount(), 6);
    // 4000 head opening plus the 1000 January fee gives 5000 on the received side.
    QCOMPARE(rowTexts(grid, 0), (QStringList{"", "Opening Balance", "", "5000.00", "Balance carried forward"}));
    QCOMPARE(rowTexts(grid, 1), (QStringList{"05-Feb-2025", "School Fee Collection", "", "3000.00",
                                             "Fee received from Student #ADM-2024-017"}));
    QCOMPARE(rowTexts(grid, 2), (QStringList{"10-Feb-2025", "Staff Advance", "2000.00", "", "Advance given to Ravi - Medical"}));
    QCOMPARE(rowTexts(grid, 3), (QStringList{"15-Feb-2025", "Donations", "", "500.00", "[Receipt] Parent - Donations"}));
    QCOMPARE(rowTexts(grid, 4), (QStringList{"28-Feb-2025", "Salary Payment", "18000.00", "",
                                             "Salary paid to Asha (February 2025)"}));
    // 5000 + 3000 + 500 − 2000 − 18000 = −11500. A negative closing is shown on the paid side.
    QCOMPARE(rowTexts(grid, 5), (QStringList{"", "Closing Balance", "11500.00", "", "Final balance for selected period"}));

    // The hidden source values the reprint reads; none on the balance rows.
    QCOMPARE(grid->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("fee_receipt"));
    // 2 is the fee receipt's own id, because the January receipt took id 1.
    QCOMPARE(grid->item(1, 0)->data(Qt::UserRole + 1).toString(), QStringLiteral("2"));
    QCOMPARE(grid->item(3, 0)->data(Qt::UserRole + 1).toString(), QStringLiteral("VCH-202502-0001"));
    QCOMPARE(grid->item(4, 0)->data(Qt::UserRole).toString(), QStringLiteral("salary"));
    QVERIFY(grid->item(0, 0)->data(Qt::UserRole).isNull());
    // The closing value on the paid side and the opening on the received side each carry their
    // side's colour.
    QCOMPARE(grid->item(5, 2)->foreground().color(), QColor("#DC2626"));
    QCOMPARE(grid->item(0, 3)->foreground().color(), QColor("#16A34A"));

    // Paid sums the advance and the salary, 2000 + 18000. Received sums the fee and the voucher
    // receipt, 3000 + 500. The opening is in neither total.
    QCOMPARE(child<QLabel>(screen, "lblTotalDebit")->text(), QStringLiteral("Total Paid: ₹ 20000.00"));
    QCOMPARE(child<QLabel>(screen, "lblTotalCredit")->text(), QStringLiteral("Total Received: ₹ 3500.00"));
    auto *closing = child<QLabel>(screen, "lblClosingBalance");
    // The Cr (-) suffix follows from the negative closing, and the label takes the same colour as
    // the paid side.
    QCOMPARE(closing->text(), QStringLiteral("Closing Balance: ₹ 11500.00 Cr (-)"));
    QCOMPARE(closing->styleSheet(), QStringLiteral("color: #DC2626; font-weight: bold;"));
    QVERIFY(prompts.messages().isEmpty());
}

// In combined mode the chosen cash or bank head does not narrow the rows. Each choice must
// reproduce the all-accounts details column and closing.
void TestPaymentReports::combinedBookIsTheSameForEveryCashOrBankChoice()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    ScriptedPrompts prompts;
    paymentreports *all = openReport(kFebFirst, kFebLast);
    // Column 4 is Remarks / Details, which tells every row's source apart.
    const QStringList expected = columnTexts(child<QTableWidget>(all, "tablePaymentGrid"), 4);
    for (const QString &head : {QStringLiteral("Cash Account"), QStringLiteral("SBI Bank Account")}) {
        paymentreports *one = openReport(kFebFirst, kFebLast, head);
        QCOMPARE(child<QComboBox>(one, "cmbAccount")->currentText(), head);
        QCOMPARE(columnTexts(child<QTableWidget>(one, "tablePaymentGrid"), 4), expected);
        QCOMPARE(child<QLabel>(one, "lblClosingBalance")->text(), QStringLiteral("Closing Balance: ₹ 11500.00 Cr (-)"));
    }
    // The all-accounts entry is first, which is why openReport without an account lands on it.
    QCOMPARE(comboItems(child<QComboBox>(all, "cmbAccount")).first(), QStringLiteral("--- All Accounts ---"));
}

// Cases for isCombinedMode. Unregistered names are judged by their words, and registered heads by
// the group they are added under.
void TestPaymentReports::modeFollowsTheAccountName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("combined");
    QTest::newRow("all accounts") << QString() << true;
    // The check on "cash" is not case-sensitive here: a lower-case name still gives combined mode.
    QTest::newRow("cash in small letters") << "petty cash box" << true;
    QTest::newRow("bank") << "HDFC BANK Account" << true;
    QTest::newRow("other head") << "Electricity" << false;
    QTest::newRow("staff advances") << "Staff Advances" << false;
    // The name holds neither word, yet the Bank Accounts group alone makes it combined.
    QTest::newRow("head in a bank group") << "Staff Welfare Fund" << true;
    // The Expenses group outweighs the word "bank" in the name.
    QTest::newRow("bank word on an expense head") << "Bank Charges" << false;
    // An imported group does not stop the word "cash" from choosing combined mode.
    QTest::newRow("cash word on an imported head") << "Old Cash Box" << true;
}

void TestPaymentReports::modeFollowsTheAccountName()
{
    QFETCH(QString, name);
    QFETCH(bool, combined);
    // The rule is built by hand, so no database is needed for this decision.
    CashBankLedgers::Rule rule;
    rule.addHead(QStringLiteral("HDFC BANK Account"), QStringLiteral("Bank Accounts"));
    rule.addHead(QStringLiteral("Staff Welfare Fund"), QStringLiteral("Bank Accounts"));
    rule.addHead(QStringLiteral("Bank Charges"), QStringLiteral("Expenses"));
    rule.addHead(QStringLiteral("Old Cash Box"), QStringLiteral("Legacy / Imported"));
    QCOMPARE(isCombinedMode(name, rule), combined);
}

// An advance whose staff row has been deleted still shows, named by the staff id, and still counts
// in the totals and the next opening.
void TestPaymentReports::advanceOfDeletedStaffKeepsItsRow()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    prepareBooks(fixture);
    const int gone = addStaff(fixture, "Kiran");
    // The null reason must produce no " - " suffix at all.
    giveAdvance(fixture, gone, "2025-02-12", 750, QVariant(), "ADV-20250212-1");
    // The empty reason still gets the " - " separator with nothing after it, as the second row's
    // text shows.
    giveAdvance(fixture, gone, "2025-02-13", 250, "", "ADV-20250213-1");
    // Foreign keys are switched off only for the delete, so the advance rows outlive their staff
    // row, as rows saved earlier could.
    fixture.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    fixture.exec(QStringLiteral("DELETE FROM staff_master WHERE id = ?"), {gone});
    fixture.exec(QStringLiteral("PRAGMA foreign_keys = ON"));

    const Report report = buildReport(fixture.db(), QString(), kFebFirst, kFebLast);
    QVERIFY(report.ok);
    QCOMPARE(report.rows.size(), 2);
    QCOMPARE(report.rows.at(0).details, QStringLiteral("Advance given to Staff #%1").arg(gone));
    QCOMPARE(report.rows.at(1).details, QStringLiteral("Advance given to Staff #%1 - ").arg(gone));
    // 750 + 250 = 1000.00, or 100000 paise.
    QCOMPARE(report.paidTotal, 100000);
    // The rows add up to the movement: March opens where February closed.
    QCOMPARE(openingPaise(fixture.db(), QString(), "2025-03-01"), report.closing);
}

// Each period's closing must equal the next period's opening, computed independently from the
// earlier entries.
void TestPaymentReports::combinedClosingIsNextPeriodsOpening()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    const Report january = buildReport(fixture.db(), QString(), QDate(2025, 1, 1), QDate(2025, 1, 31));
    const Report february = buildReport(fixture.db(), QString(), kFebFirst, kFebLast);
    const Report march = buildReport(fixture.db(), QString(), QDate(2025, 3, 1), QDate(2025, 3, 31));
    // 400000 paise is the 4000 head opening. The January fee is inside January, not before it.
    QCOMPARE(january.opening, 400000);
    QCOMPARE(january.closing, february.opening);
    // 11500.00 on the credit side, or −1150000 paise, as in the grid's closing row.
    QCOMPARE(february.closing, -1150000);
    QCOMPARE(march.opening, february.closing);
    // No March entries exist, so the closing must equal the opening unchanged.
    QVERIFY(march.rows.isEmpty());
    QCOMPARE(march.closing, march.opening);
}

// A single non-cash head gets its own ledger: its opening carries its earlier lines forward, and
// the voucher side is seen from that head.
void TestPaymentReports::singleHeadLedgerCarriesItsEarlierLines()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    // Electricity opens at 100 with a positive balance type, so January's 640.5 payment makes
    // 740.50 Dr.
    addHead(fixture, "Electricity", "Expenses", 100, "Asset/Receivable (+)");
    postEntry(fixture, "VCH-202501-0002", "2025-01-15", "Payment", "SBI Bank Account", "Electricity", 640.5);
    postEntry(fixture, "VCH-202502-0003", "2025-02-11", "Payment", "SBI Bank Account", "Electricity", 700);
    postEntry(fixture, "VCH-202502-0004", "2025-02-20", "Receipt", "SBI Bank Account", "Electricity", 40);

    ScriptedPrompts prompts;
    paymentreports *january = openReport(QDate(2025, 1, 1), QDate(2025, 1, 31), "Electricity");
    QCOMPARE(child<QLabel>(january, "lblClosingBalance")->text(), QStringLiteral("Closing Balance: ₹ 740.50 Dr (+)"));

    paymentreports *february = openReport(kFebFirst, kFebLast, "Electricity");
    auto *grid = child<QTableWidget>(february, "tablePaymentGrid");
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(rowTexts(grid, 0), (QStringList{"", "Opening Balance", "", "740.50", "Balance carried forward"}));
    // A payment out of the bank shows on Electricity's received side, because the head takes what
    // the bank pays.
    QCOMPARE(rowTexts(grid, 1), (QStringList{"11-Feb-2025", "Electricity", "", "700.00",
                                             "[Payment] SBI Bank Account Trans. To Parent"}));
    QCOMPARE(rowTexts(grid, 2), (QStringList{"20-Feb-2025", "Electricity", "40.00", "",
                                             "[Receipt] SBI Bank Account Trans. To Parent"}));
    // 740.50 + 700 − 40 = 1400.50, and it stays on the received side.
    QCOMPARE(rowTexts(grid, 3).mid(1, 3), (QStringList{"Closing Balance", "", "1400.50"}));
    QCOMPARE(child<QLabel>(february, "lblTotalDebit")->text(), QStringLiteral("Total Paid: ₹ 40.00"));
    QCOMPARE(child<QLabel>(february, "lblTotalCredit")->text(), QStringLiteral("Total Received: ₹ 700.00"));

    // The head of salary and advance vouchers lists them as they were posted.
    addHead(fixture, "Staff Advances", "Loans", 0, "Asset/Receivable (+)");
    // The head is added only now, after the seeded advance voucher, and the report still finds
    // that earlier voucher line.
    const Report advances = buildReport(fixture.db(), "Staff Advances", kFebFirst, kFebLast);
    QCOMPARE(advances.rows.size(), 1);
    // The 2000 advance voucher line is read as received for this head, 200000 paise.
    QCOMPARE(advances.rows.at(0).received.paise(), 200000);
    QCOMPARE(advances.rows.at(0).details, QStringLiteral("[Payment] test"));
}

// A bank opening marked Cr counts as negative and is shown on the paid side even though the stored
// amount is positive.
void TestPaymentReports::negativeOpeningShowsOnThePaidSide()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    prepareBooks(fixture);
    // The other seeded heads keep their stored openings, which the grid's single opening of 250.00
    // shows to be zero here.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 250 WHERE head_name = 'HDFC Bank Account'"));
    fixture.exec(QStringLiteral("UPDATE account_heads SET balance_type = 'Cr' WHERE head_name = 'HDFC Bank Account'"));
    ScriptedPrompts prompts;
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    QCOMPARE(grid->rowCount(), 2);
    // Only two rows exist, since nothing moved in the month. The opening sits in the paid column.
    QCOMPARE(rowTexts(grid, 0).mid(1, 3), (QStringList{"Opening Balance", "250.00", ""}));
    QCOMPARE(grid->item(0, 2)->foreground().color(), QColor("#DC2626"));
    QCOMPARE(child<QLabel>(screen, "lblClosingBalance")->text(), QStringLiteral("Closing Balance: ₹ 250.00 Cr (-)"));
    // A negative asset opening stays negative, and a positive liability opening turns negative.
    // Both give −500.
    QCOMPARE(signedOpening(-500, "Asset/Receivable (+)"), -500.0);
    QCOMPARE(signedOpening(500, "Liability/Payable (-)"), -500.0);
}

// A failed query after a good load must warn, name the failing table and leave the grid empty
// rather than showing stale rows.
void TestPaymentReports::failedReadShowsReportError()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    prepareBooks(fixture);
    ScriptedPrompts prompts;
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    QVERIFY(prompts.messages().isEmpty());
    // Dropping the advances table between fetches makes only the second fetch fail.
    fixture.exec(QStringLiteral("DROP TABLE staff_advance"));
    QTest::mouseClick(child<QPushButton>(screen, "btnFetchReport"), Qt::LeftButton);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Report Error"));
    QVERIFY(box.text.startsWith(QStringLiteral("Could not load payment report.\n\n")));
    QVERIFY(box.text.contains(QStringLiteral("staff_advance")));
    // Zero rows proves the earlier rows were cleared, not kept.
    QCOMPARE(child<QTableWidget>(screen, "tablePaymentGrid")->rowCount(), 0);
}

// Only fee receipt rows may be reprinted. Every other row kind, including the balance rows, is
// refused without opening a print dialog.
void TestPaymentReports::reprintRefusesRowsThatAreNoFeeReceipt()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    ScriptedPrompts prompts;
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    auto *print = child<QPushButton>(screen, "btnPrintReport");

    // (-1, -1) clears the current cell, which gives the separate selection warning.
    grid->setCurrentCell(-1, -1);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a row from the table."));

    const QString refusal = QStringLiteral("Printing is enabled only for fee receipt rows.\n"
                                           "Salary, staff advance, and voucher rows are report-only here.");
    // Row 0 and the last row are the opening and closing rows, which carry no source value.
    for (int row : {rowWith(grid, 1, "Salary Payment"), rowWith(grid, 1, "Staff Advance"), rowWith(grid, 1, "Donations"),
                    0, grid->rowCount() - 1}) {
        clickCell(grid, row, 1);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Print"));
        QCOMPARE(prompts.lastMessage().text, refusal);
    }
    // No prompt of kind "print" may have been raised by any refused click.
    for (const RecordedPrompt &prompt : prompts.prompts())
        QVERIFY(prompt.kind != QLatin1String("print"));
}

// Prints the selected fee receipt to a PDF and checks its size, its page count and that each label
// sits beside its value.
void TestPaymentReports::reprintPrintsTheFeeReceiptOnA5()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    // An empty tagline must fall back to the default tagline that the text check looks for.
    fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, tagline) "
                                "VALUES (1, 'Riverside Public School', '')"));
    const QString pdf = fixture.directory() + QStringLiteral("/reprint.pdf");
    PdfPrinting prompts(pdf);
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    clickCell(grid, rowWith(grid, 1, "School Fee Collection"), 3);
    QTest::mouseClick(child<QPushButton>(screen, "btnPrintReport"), Qt::LeftButton);

    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(prompts.prompts().last().kind, QStringLiteral("print"));
    // Setting the keep-PDF environment variable copies the output for inspection. The test does
    // not depend on it.
    if (!qEnvironmentVariableIsEmpty("QUILLMERE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("QUILLMERE_KEEP_PDF"));
    // The receipt must fit on exactly one page.
    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    QVERIFY2(PdfProbe::pageSize(pdf).contains(QLatin1String("(A5)")), qPrintable(PdfProbe::pageSize(pdf)));
    // Every text is looked for alone; pdftotext's reading order of the table
    // cells changes with the font's widths, so each label and its value (or a
    // fee line's cells) are looked for on one line of the page instead.
    const QString text = PdfProbe::text(pdf);
    for (const QString &expected :
         {QStringLiteral("Riverside Public School"), QStringLiteral("Excellence in Education"),
          QStringLiteral("FEE PAYMENT RECEIPT"), QStringLiteral("Receipt No"), QStringLiteral("Admission No"),
          QStringLiteral("Student Name"), QStringLiteral("Meera <Iyer> & Co"), QStringLiteral("Class 5 - B"),
          QStringLiteral("Payment Mode"), QStringLiteral("Lab & <Science>"), QStringLiteral("Library %1 Fee"),
          QStringLiteral("Generated on: 03-Mar-2025"), QStringLiteral("Authorized Signatory")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }
    // Each pair below must appear on a single extracted line, with the left text before the right.
    const QStringList lines = PdfProbe::lines(pdf);
    const QList<QPair<QString, QString>> rows = {
        {"Receipt", "#2"}, {"#2", "Date 05-Feb-2025"}, {"Admission", "ADM-2024-017"},
        {"ADM-2024-017", "Student"}, {"Student", "Meera <Iyer> & Co"}, {"Class", "Class 5 - B"},
        {"Class 5 - B", "Roll No 12"}, {"Payment", "UPI"}, {"UPI", "Reference UPI-7781"},
        {"1", "Tuition Fee 2500.00"}, {"2", "Lab & <Science> 400.00"}, {"3", "Library %1 Fee 200.00"},
        {"Gross Total", "3100.00"}, {"Discount", "100.00"}, {"Amount Paid", "3000.00"}, {"Balance Due", "0.00"}};
    // The fee lines are numbered 1 to 3 in item order, and the totals come from the receipt row,
    // 3100 − 100 = 3000 paid.
    for (const auto &[left, right] : rows) {
        QVERIFY2(PdfProbe::onOneLine(lines, left, right),
                 qPrintable(left + QStringLiteral(" ... ") + right + QStringLiteral(" not on one line of:\n")
                            + lines.join(QLatin1Char('\n'))));
    }
}

// Ten fee heads and long names still fit one A5 page, printed on white: the
// first layout put the footer alone on a second page and greyed the sheet.
void TestPaymentReports::reprintOfAFullReceiptIsOneWhitePage()
{
    // The name, tagline and the seven added items below are chosen long enough to push the layout
    // toward a second page.
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, tagline) VALUES (1, "
                                "'Shree Venkateshwara Memorial Higher Secondary School and Junior College', "
                                "'Affiliated to the Central Board of Secondary Education, New Delhi')"));
    fixture.exec(QStringLiteral("UPDATE student_admissions SET student_name = "
                                "'Venkata Lakshmi Narasimha Sharma'"));
    // The seven added items join the receipt's three for ten lines, so the tenth is the last item
    // added.
    for (const char *head : {"Admission Fee", "Examination Fee", "Computer Lab Fee", "Sports & Games Fee",
                             "Transport Fee (Route 7, Stop 12)", "Annual Day Contribution", "Smart Class Fee"})
        fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES (2, ?, 150)"),
                     {QString::fromLatin1(head)});
    const QString pdf = fixture.directory() + QStringLiteral("/full-reprint.pdf");
    PdfPrinting prompts(pdf);
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    clickCell(grid, rowWith(grid, 1, "School Fee Collection"), 3);
    QTest::mouseClick(child<QPushButton>(screen, "btnPrintReport"), Qt::LeftButton);
    if (!qEnvironmentVariableIsEmpty("QUILLMERE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("QUILLMERE_KEEP_PDF"));

    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    QVERIFY(PdfProbe::pageSize(pdf).contains(QLatin1String("(A5)")));
    const QString text = PdfProbe::text(pdf);
    // The footer texts must also be on that single page.
    for (const QString &expected : {QStringLiteral("10 Smart Class Fee 150.00"), QStringLiteral("Balance Due"),
                                    QStringLiteral("Generated on: 03-Mar-2025"), QStringLiteral("Authorized Signatory")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    // White paper: ink (text, rules, the light label cells) covers a small part of the sheet.
    const QImage page = PdfProbe::pageImage(pdf);
    QVERIFY(!page.isNull());
    // Counts the inked pixels over the whole rendered page.
    const int ink = PdfProbe::inkIn(page, page.rect());
    // Ink must cover less than a quarter of the page area, which a tinted sheet would exceed.
    QVERIFY2(ink < page.width() * page.height() / 4, qPrintable(QString::number(ink)));
}

// Each row breaks one read after the row is chosen but before the print click, so the grid still
// offers the receipt.
void TestPaymentReports::reprintOfAReceiptNotReadIsADataError_data()
{
    QTest::addColumn<QStringList>("meanwhile");   // run after the row is chosen
    // Removing the items as well as the receipt leaves no receipt row or item rows behind.
    QTest::newRow("receipt gone") << QStringList{QStringLiteral("DELETE FROM fee_receipt_items"),
                                                 QStringLiteral("DELETE FROM fee_receipts")};
    // The class a receipt was issued with cannot be read: no copy is
    // printed with it left out.
    QTest::newRow("its class not read") << QStringList{QStringLiteral("ALTER TABLE student_sessions RENAME TO away")};
    // Nor is a student who cannot be looked up named "Unknown / Deleted".
    QTest::newRow("its student not read")
        << QStringList{QStringLiteral("ALTER TABLE student_admissions RENAME TO away")};
}

// Any failed read of the receipt, its class or its student must end in one critical Data Error and
// no print.
void TestPaymentReports::reprintOfAReceiptNotReadIsADataError()
{
    QFETCH(QStringList, meanwhile);
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    ScriptedPrompts prompts;
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    clickCell(grid, rowWith(grid, 1, "School Fee Collection"), 1);
    // Each statement must succeed, or the case would not test what it names.
    for (const QString &statement : meanwhile)
        QVERIFY(fixture.exec(statement));
    QTest::mouseClick(child<QPushButton>(screen, "btnPrintReport"), Qt::LeftButton);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Data Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Could not fetch receipt details."));
}

// Cancelling the dialog must record only the print prompt, with no message box, even though the
// receipt's student row is gone.
void TestPaymentReports::cancelledPrintDialogPrintsNothing()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    seedFebruary(fixture);
    // Deleting the admissions leaves the receipt with no student to look up. Reading must still
    // succeed, unlike a failing query.
    fixture.exec(QStringLiteral("DELETE FROM student_admissions"));
    ScriptedPrompts prompts;
    // The scripted dialog answers as cancelled.
    prompts.answerPrint(false);
    paymentreports *screen = openReport(kFebFirst, kFebLast);
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    clickCell(grid, rowWith(grid, 1, "School Fee Collection"), 1);
    QTest::mouseClick(child<QPushButton>(screen, "btnPrintReport"), Qt::LeftButton);
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("print"));

    // A receipt an earlier version saved, whose student is gone, still
    // reads, saying in words what it cannot know.
    const auto copy = PaymentReportsReprint::readReceiptCopy(fixture.db(), "2");
    QVERIFY(copy.has_value());
    QCOMPARE(copy->studentName, QStringLiteral("Unknown / Deleted"));
    QCOMPARE(copy->classSection, QStringLiteral("Not recorded"));
    QCOMPARE(copy->rollNo, QStringLiteral("Not recorded"));
    QCOMPARE(copy->receipt.lines.size(), 3);
    // The reprint key is the stored id as text. A prefixed number finds no receipt.
    QVERIFY(!PaymentReportsReprint::readReceiptCopy(fixture.db(), "FEE-2").has_value());
}

// Last year's arrears reprinted after the promotion: last year's class and
// roll number, and the session, not the class the student is in now.
void TestPaymentReports::reprintNamesTheReceiptsSessionAndThatYearsClass()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    // Session, class and roll start at last year's values and are then overwritten as a promotion
    // would.
    fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, roll_no, "
                                "session) VALUES ('ADM-9', 'Bala Iyer', 'Class 5', 'A', '7', '2026-2027')"));
    fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2027-2028', class = 'Class 6', "
                                "section = 'B', roll_no = '3'"));
    // The receipt is recorded under the earlier session. The readback must take the class and roll
    // for that session, not the current admission row.
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, grand_total, discount, paid_amount, "
                                "balance, payment_mode, ref_no, date, academic_session) VALUES "
                                "(5, 'ADM-9', 4100, 0, 1900, 0, 'Cash', 'TXN-270501-0005', '2027-05-01', "
                                "'2026-2027')"));
    const auto copy = PaymentReportsReprint::readReceiptCopy(fixture.db(), "5");
    QVERIFY(copy.has_value());
    QCOMPARE(copy->classSection, QStringLiteral("Class 5 - A"));
    QCOMPARE(copy->rollNo, QStringLiteral("7"));
    QTextDocument page;
    // A default Heading is enough here, since only the session in the title and the class line are
    // checked.
    page.setHtml(PaymentReportsReprint::receiptHtml(*copy, PaymentReportsReprint::Heading(), kNow.date()));
    const QString text = page.toPlainText();
    for (const QString &expected : {QStringLiteral("FEE PAYMENT RECEIPT — Session 2026-2027"), QStringLiteral("Class 5 - A")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    // The current class must not appear anywhere in the rendered text.
    QVERIFY(!text.contains(QStringLiteral("Class 6")));
}

// Generates a main that runs every private slot as a test.
QTEST_MAIN(TestPaymentReports)
#include "tst_paymentreports.moc"
