// The pay slip: the month record beside the profile's gross, the pending advance, the no-record page, printing.
#include "support/pdfprobe.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payslip.h"
#include "payroll/payslipdata.h"
#include "payrolltestutil.h"
#include "support/scriptedprompts.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>

using namespace PayrollTest;

namespace {

// INSERT OR REPLACE on id 1 overwrites whatever institution row with that id the fixture already
// holds, so each test sets its own heading. Bound values are passed as parameters.
void seedInstitution(const TestDatabase &fixture, const QString &name, const QString &address, const QString &contact)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, address, contact_no) "
                                        "VALUES (1, ?, ?, ?)"),
                         {name, address, contact}));
}

// Asha's profile (gross 600.00) and her March 2026 record: 30 days, 12
// present, 50.00 recovered, 190.00 paid. She had an advance of 500.00 and
// 100.00 was recovered in February.
void seedAsha(const TestDatabase &fixture)
{
    insertProfile(fixture, QStringLiteral("Asha Rao"), 600);
    const int staffId = insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    // The month records take days, days present, advance recovered and net paid, in that order.
    // The advance of 500 less 100 recovered in February and 50 in March leaves 350 pending on the
    // March slip.
    insertAdvance(fixture, staffId, 500);
    insertMonthRecord(fixture, QStringLiteral("February"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 28, 28,
                      100, 500);
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 30, 12, 50,
                      190);
}

QString slipText(payslip &screen)
{
    // simplified() joins the slip's lines and collapses runs of whitespace into single spaces.
    // This lets expected fragments that span several lines be matched as one string.
    return child<QTextEdit>(&screen, "txtSlipDocument")->toPlainText().simplified();
}

// This fills in staff, month and year and then asks for the slip. The defaults match the seeded
// March 2026 record. A QVERIFY failing in this helper returns only from the helper, so the calling
// test carries on to its own checks.
void view(payslip &screen, const QString &name, const QString &month = QStringLiteral("March"),
          const QString &year = QStringLiteral("2026"))
{
    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), name));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), month));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbYear"), year));
    child<QPushButton>(&screen, "btnGenerateSlip")->click();
}

// The complete text of the page shown when no month record matches the chosen staff and period.
// Tests compare the whole simplified slip against it.
const QString kNoRecord = QStringLiteral("⚠️ No salary disbursement record generated or locked for this period!");

// Answers the print dialog as an operator choosing the PDF printer and a file would.
void answerPdf(ScriptedPrompts &prompts, const QString &path, QString *title = nullptr)
{
    // The callback receives every dialog the screen opens, and any dialog other than a print
    // dialog is rejected. For the print dialog it points the printer at a PDF file at the given
    // path and accepts, so printing writes that file. When requested, it also captures the dialog
    // title.
    prompts.answerDialog([path, title](QDialog *dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        if (!printDialog)
            return int(QDialog::Rejected);
        if (title)
            *title = dialog->windowTitle();
        QPrinter *printer = printDialog->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestPaySlip : public QObject
{
    Q_OBJECT

private slots:
    void slipShowsRecordProfileAndPendingAdvance();
    void slipShowsTheMonthAsItWasPaid();
    void earnedGross_data();
    void earnedGross();
    void missingRecordShowsNotice_data();
    void missingRecordShowsNotice();
    void noStaffChosenWarns();
    void headingDefaultsAndStoredDateKept();
    void valuesAreTextNeverMarkup();
    void printWritesA4Pdf();
    void unwritablePdfReportsError();
    void printNeedsASlipAndCancelDoesNothing();
};

void TestPaySlip::slipShowsRecordProfileAndPendingAdvance()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedInstitution(fixture, QStringLiteral(" Greenfield Academy "), QStringLiteral("12 Lake Road, Pune"),
                    QStringLiteral("020-5550101"));
    seedAsha(fixture);
    payslip screen;
    view(screen, QStringLiteral("Asha Rao"));

    const QString text = slipText(screen);
    QVERIFY(prompts.messages().isEmpty());
    // Earned pay is 600 / 30 × 12 = 240.00. Taking away the 50.00 recovered gives 190.00, which
    // matches the stored net shown as disbursed. Each fragment is checked separately, and a
    // failure prints the full slip text.
    for (const QString &expected : {
             QStringLiteral("Greenfield Academy 12 Lake Road, Pune | Contact: 020-5550101 SALARY DISBURSEMENT SLIP"),
             QStringLiteral("Employee Staff Name: Asha Rao"),
             QStringLiteral("Payroll Account Period: March 2026"),
             QStringLiteral("Total Month Days: 30"),
             QStringLiteral("Days Attended Logs: 12"),
             QStringLiteral("Disbursement Date: 28-02-2026"),
             QStringLiteral("Transaction Status: PAID / LOCKED"),
             QStringLiteral("Base Gross (Full Month) 600.00 Loan / Advance Salary EMI 50.00"),
             // 600 / 30 x 12
             QStringLiteral("Pro-rated Earned Pay 240.00"),
             // 500 advanced, 100 + 50 recovered
             QStringLiteral("Remaining Pending Advance: 350.00"),
             QStringLiteral("Total Earned Gross: 240.00 Batch Pro-rated Deduction Rates Applied"),
             QStringLiteral("TOTAL NET PAYABLE DISBURSED: ₹ 190.00"),
             QStringLiteral("Employee Signature Receipt Authorized Signatory Officer (Admin)")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n in: ") + text));
}

// April paid at 18,000 with 3,000 of a 6,000 advance recovered; then a raise
// to 21,000 and May paid with the other 3,000. The April slip still adds up to
// what April paid (as the salary report counts it: 3,000 + 15,000), with the
// advance left after April, not today's.
void TestPaySlip::slipShowsTheMonthAsItWasPaid()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Ravi Kumar"), 18000);
    insertAdvance(fixture, insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001")), 6000);
    BooksTest::withoutHeads(fixture);   // ledgers of the ledger accounts table alone
    insertAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash"));
    // With 100000 in Cash, April pays 18000 gross less 3000 recovered, so 15000 leaves the
    // account. May's source is therefore offered at 85000.00.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE accounts SET opening_balance = 100000 WHERE account_name = 'Cash Account'")));
    generatemonthlysalary sheet;
    // The cash ledger is offered with what it holds before each payment.
    const auto pay = [&](const QString &month, const QString &source) {
        QVERIFY(choose(child<QComboBox>(&sheet, "cmbMonth"), month));
        child<QPushButton>(&sheet, "btnLoadStaff")->click();
        auto *grid = child<QTableWidget>(&sheet, "tablePayroll");
        // The current cell is set to row 0 and column 4 receives the 3000 recovery. The scripted
        // answers pick the cash source and confirm with Yes when Process asks.
        grid->setCurrentCell(0, 0);
        grid->item(0, 4)->setText(QStringLiteral("3000"));
        prompts.answerItem(source);
        prompts.answerButton(QMessageBox::Yes);
        child<QPushButton>(&sheet, "btnProcessSalary")->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    };
    pay(QStringLiteral("April"), QStringLiteral("Cash Account (₹ 100000.00)"));
    // The raise changes only the profile after April is paid. The April slip must still show
    // 18000, so its gross comes from what April recorded, not from today's profile.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE salary_setup SET basic_salary = 21000, gross_pay = 21000")));
    pay(QStringLiteral("May"), QStringLiteral("Cash Account (₹ 85000.00)"));

    payslip screen;
    view(screen, QStringLiteral("Ravi Kumar"), QStringLiteral("April"));
    QString text = slipText(screen);
    for (const QString &expected : {QStringLiteral("Base Gross (Full Month) 18000.00 Loan / Advance Salary EMI 3000.00"),
                                    QStringLiteral("Pro-rated Earned Pay 18000.00"),
                                    QStringLiteral("Remaining Pending Advance: 3000.00"),
                                    QStringLiteral("Total Earned Gross: 18000.00"),
                                    QStringLiteral("TOTAL NET PAYABLE DISBURSED: ₹ 15000.00")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n in: ") + text));

    // May shows the new 21000 gross and the second 3000 recovery. The pending advance is 6000 −
    // 3000 − 3000 = 0.00, and the net is 21000 − 3000 = 18000.00.
    view(screen, QStringLiteral("Ravi Kumar"), QStringLiteral("May"));
    text = slipText(screen);
    for (const QString &expected : {QStringLiteral("Base Gross (Full Month) 21000.00 Loan / Advance Salary EMI 3000.00"),
                                    QStringLiteral("Pro-rated Earned Pay 21000.00"),
                                    QStringLiteral("Remaining Pending Advance: 0.00"),
                                    QStringLiteral("TOTAL NET PAYABLE DISBURSED: ₹ 18000.00")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n in: ") + text));
}

void TestPaySlip::earnedGross_data()
{
    // Amounts are in paise, so 60000 is 600.00. The rows follow gross × present / days: 60000 × 12
    // / 30 = 24000, and 100000 × 1 / 3 gives 33333, whole paise.
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("present");
    QTest::addColumn<qint64>("earned");
    QTest::newRow("600 over 30 days, 12 present") << qint64(60000) << 30 << 12 << qint64(24000);
    QTest::newRow("whole month") << qint64(3100000) << 31 << 31 << qint64(3100000);
    QTest::newRow("a third, to the paisa") << qint64(100000) << 3 << 1 << qint64(33333);
    // Zero or negative month days yield 0 rather than dividing, even when days present is above
    // zero.
    QTest::newRow("no days") << qint64(60000) << 0 << 12 << qint64(0);
    QTest::newRow("days below 0") << qint64(60000) << -5 << 12 << qint64(0);
}

void TestPaySlip::earnedGross()
{
    QFETCH(qint64, gross);
    QFETCH(int, days);
    QFETCH(int, present);
    QFETCH(qint64, earned);
    QCOMPARE(PaySlipData::earnedGrossPaise(gross, days, present), earned);
}

void TestPaySlip::missingRecordShowsNotice_data()
{
    // The change is SQL run after the screen is built and its staff list read. An empty string
    // means no change. Each row ends with no record for the chosen period, and each must show the
    // notice without a message box.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("month");
    QTest::newRow("month not processed") << QString() << "April";
    QTest::newRow("profile removed since") << "DELETE FROM salary_setup" << "March";
    QTest::newRow("no month records at all") << "DROP TABLE monthly_salary_generation" << "March";
}

void TestPaySlip::missingRecordShowsNotice()
{
    QFETCH(QString, change);
    QFETCH(QString, month);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture);
    payslip screen; // the staff list is read before the change
    // The first row has nothing to run. It differs only in asking for April, a month with no
    // record.
    if (!change.isEmpty())
        QVERIFY(fixture.exec(change));
    view(screen, QStringLiteral("Asha Rao"), month);

    QCOMPARE(slipText(screen), kNoRecord);
    QVERIFY(prompts.messages().isEmpty());
}

void TestPaySlip::noStaffChosenWarns()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture);
    payslip screen;
    // Index 0 is the placeholder. Asking for a slip while it is selected must warn and leave the
    // slip empty.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbStaff")), (QStringList{"--- Select Employee Staff ---", "Asha Rao"}));
    child<QPushButton>(&screen, "btnGenerateSlip")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{"Validation Failure"});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a valid employee profile from dropdown list."));
    QVERIFY(slipText(screen).isEmpty());
}

void TestPaySlip::headingDefaultsAndStoredDateKept()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // With no institution row, the heading falls back to its "Not Set" texts and leaves out the
    // Contact part.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM institution_profile")));
    insertProfile(fixture, QStringLiteral("Asha Rao"), 600);
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 0, 0, 0, 75);
    // The process date is stored in a different layout here and must be shown exactly as stored.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE monthly_salary_generation SET process_date = '02/03/2026'")));
    payslip screen;
    view(screen, QStringLiteral("Asha Rao"));

    const QString text = slipText(screen);
    QVERIFY2(text.startsWith(QStringLiteral("Institution Name Not Set Address Not Set SALARY DISBURSEMENT SLIP")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Contact:")));
    QVERIFY(text.contains(QStringLiteral("Disbursement Date: 02/03/2026")));
    // No days: nothing earned, while the stored net is still shown.
    QVERIFY(text.contains(QStringLiteral("Pro-rated Earned Pay 0.00")));
    QVERIFY(text.contains(QStringLiteral("Total Earned Gross: 0.00")));
    QVERIFY(text.contains(QStringLiteral("₹ 75.00")));
    // No staff record, no advance: nothing pending.
    QVERIFY(text.contains(QStringLiteral("Remaining Pending Advance: 0.00")));
}

void TestPaySlip::valuesAreTextNeverMarkup()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // Markup in stored names used to be read as HTML: a name could hide
    // figures or restyle the slip. A name holding a placeholder's text must
    // not be filled in either.
    const QString name = QStringLiteral("Rao & Sons <b>[MONTH]</b>");
    seedInstitution(fixture, QStringLiteral("<i>St. Mary's</i> & Co"), QStringLiteral("<table>Road"), QString());
    insertProfile(fixture, name, 600);
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2026"), name, 30, 30, 0, 600);
    payslip screen;
    view(screen, name);

    const QString text = slipText(screen);
    QVERIFY2(text.startsWith(QStringLiteral("<i>St. Mary's</i> & Co <table>Road SALARY DISBURSEMENT SLIP")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Employee Staff Name: Rao & Sons <b>[MONTH]</b>")));

    // SlipValues with only staffName set shows that slipHtml escapes & and angle brackets in a
    // value. It also shows that the literal "[MONTH]" inside the name is not replaced.
    PaySlipData::SlipValues values;
    values.staffName = name;
    const QString html = PaySlipData::slipHtml(values);
    QVERIFY(html.contains(QStringLiteral("Rao &amp; Sons &lt;b&gt;[MONTH]&lt;/b&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<b>[MONTH]")));
}

void TestPaySlip::printWritesA4Pdf()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedInstitution(fixture, QStringLiteral("Greenfield Academy"), QStringLiteral("12 Lake Road, Pune"), QString());
    seedAsha(fixture);
    payslip screen;
    view(screen, QStringLiteral("Asha Rao"));

    // The PDF is written under the fixture's directory, which is known to be writable.
    const QString path = fixture.directory() + QStringLiteral("/Asha_March_2026.pdf");
    QString title;
    answerPdf(prompts, path, &title);
    child<QPushButton>(&screen, "btnPrintSlip")->click();

    QCOMPARE(title, QStringLiteral("Print Salary Slip Documents / Save to PDF"));
    QVERIFY(prompts.messages().isEmpty());
    // 595 x 842 points is the A4 page size.
    QVERIFY(PdfProbe::pageSize(path).startsWith(QStringLiteral("595 x 842")));
    // One page: the signature lines stay with the figures.
    QCOMPARE(PdfProbe::pageCount(path), 1);
    // The heading is letter-spaced, which the text extraction splits up.
    const QString text = PdfProbe::text(path).remove(QLatin1Char(' '));
    for (const QString &expected : {QStringLiteral("GreenfieldAcademy"), QStringLiteral("SALARYDISBURSEMENTSLIP"),
                                    QStringLiteral("EmployeeStaffName:AshaRao"), QStringLiteral("Pro-ratedEarnedPay240.00"),
                                    QStringLiteral("RemainingPendingAdvance:350.00"), QStringLiteral("₹190.00"),
                                    QStringLiteral("AuthorizedSignatoryOfficer(Admin)")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n in: ") + text));
}

void TestPaySlip::unwritablePdfReportsError()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture);
    payslip screen;
    view(screen, QStringLiteral("Asha Rao"));

    // A folder that does not exist: the PDF cannot be written.
    const QString path = fixture.directory() + QStringLiteral("/missing/folder/slip.pdf");
    answerPdf(prompts, path);
    child<QPushButton>(&screen, "btnPrintSlip")->click();

    // The failed write is reported once, as a critical "File Error" naming the path, and no file
    // is left at that path.
    QCOMPARE(prompts.messageTitles(), QStringList{"File Error"});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QVERIFY(prompts.lastMessage().text.contains(path));
    QVERIFY(!QFileInfo::exists(path));
}

void TestPaySlip::printNeedsASlipAndCancelDoesNothing()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture);
    payslip screen;
    // With no slip generated yet, Print warns with "Empty Document" and opens no print dialog.
    child<QPushButton>(&screen, "btnPrintSlip")->click();
    QCOMPARE(prompts.messageTitles(), QStringList{"Empty Document"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please generate and view a valid active salary pay slip statement first."));

    // The no-record page can be printed; a cancelled dialog prints nothing and says nothing.
    prompts.clear();
    view(screen, QStringLiteral("Asha Rao"), QStringLiteral("April"));
    child<QPushButton>(&screen, "btnPrintSlip")->click();
    // No dialog answer is scripted this time. The only prompt recorded is the print dialog itself,
    // and no message follows it.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("dialog"));
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestPaySlip)
#include "tst_payslip.moc"
