// The main window's requests for the payroll screens: built on request, titled, refreshed.
#include "accounts/ledgerstore.h"
#include "app/mainwindow.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payslip.h"
#include "payroll/salarysetup.h"
#include "staff/staffmaster.h"
#include "payrolltestutil.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

using namespace PayrollTest;

class TestPayrollTriggers : public QObject
{
    Q_OBJECT

private slots:
    void requestBuildsBothScreensHidden();
    void startupBuildsNoPayrollScreen();
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void setupRequestRefreshesStaffAndResetsForm();
    void sheetRequestResetsPeriodButKeepsRows();
    void paySlipRequestRelistsProfilesAndClearsSlip();
    void destroyedAdvanceScreenIsBuiltAgain();
    void activatingAdvanceScreenReloadsItsSources();
    void activatingAdvanceScreenListsStaffOnFileNow();
};

void TestPayrollTriggers::requestBuildsBothScreensHidden()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 25000);
    MainWindow window;
    // The sheet's table exists before its screen is built: the reports read it.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'monthly_salary_generation'"))
                 .toInt(),
             1);

    // Asking for the set-up screen and the monthly sheet returns each one built but not shown.
    // Each must be a top-level widget with no parent. Comparing against a one-item list requires
    // exactly one window with that objectName, and it must be this screen.
    QWidget *setup = window.salarySetupScreen();
    for (QWidget *screen : {setup, static_cast<QWidget *>(window.generateMonthlySalaryScreen())}) {
        QCOMPARE(windowsNamed(screen->objectName()), QList<QWidget *>{screen});
        QVERIFY(!screen->isVisible());
        QVERIFY(!screen->parentWidget());
    }
    // Their first loads ran: the profile list is filled.
    QCOMPARE(child<QTableWidget>(setup, "tableSalary")->rowCount(), 1);
    // Loading both screens raised no message box, so an empty profile query or a missing table
    // would show up here as a recorded message.
    QVERIFY(prompts.messages().isEmpty());
}

void TestPayrollTriggers::menuRequestShowsOneTitledWindow_data()
{
    // The three columns are the menu action's objectName, the objectName of the screen it opens,
    // and the window title that screen must show. QtTest runs the test slot once for each row.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("salary set-up") << "actionSalary_Setup" << "salarysetup" << "Staff Base Salary Structure Setup Panel";
    QTest::newRow("monthly salary") << "actionGenerate_Monthly_Salary" << "generatemonthlysalary"
                                    << "Monthly Automated Payroll Generation Pipeline Engine";
    QTest::newRow("pay slip") << "actionpayslip" << "payslip" << "Staff PaySlip Distribution Receipt";
    QTest::newRow("staff advance") << "actionAdvance_Payment" << "staffadvance" << "Staff Advance Payment Management";
    // The report keeps its form's own title.
    QTest::newRow("salary report") << "actionStaff_Salary_Report" << "staffsalaryreport"
                                   << "Staff Monthly Payroll Audit Ledger";
}

void TestPayrollTriggers::menuRequestShowsOneTitledWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    // Actions are found by objectName. A renamed action fails the QVERIFY here instead of crashing
    // on a null pointer at trigger().
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *first = onlyWindow(screen);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), title);

    // Closing only hides the screen. A second trigger must show the same widget again, and
    // onlyWindow returning the same pointer shows that no second copy was built.
    first->close();
    QVERIFY(!first->isVisible());
    menuAction->trigger();
    QCOMPARE(onlyWindow(screen), first);
    QVERIFY(first->isVisible());
}

void TestPayrollTriggers::setupRequestRefreshesStaffAndResetsForm()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    MainWindow window;
    // The first trigger builds and shows the screen with Asha in the list. A staff member is then
    // chosen and the HRA field filled, so the later reset can be seen.
    window.triggerSalarySetup();
    QWidget *screen = onlyWindow(QStringLiteral("salarysetup"));
    auto *staff = child<QComboBox>(screen, "cmbStaff");
    QVERIFY(choose(staff, QStringLiteral("Asha Rao")));
    child<QLineEdit>(screen, "txtHRA")->setText(QStringLiteral("1000"));

    // Binu is added after the screen has loaded, so he appears only if the second trigger reads
    // the staff list again. Index 0 is the placeholder, and the empty HRA field shows that the
    // form was cleared.
    insertStaff(fixture, QStringLiteral("Binu Das"), QStringLiteral("9000000002"));
    window.triggerSalarySetup();
    QCOMPARE(comboItems(staff), (QStringList{"--- Select Staff Member ---", "Asha Rao", "Binu Das"}));
    QCOMPARE(staff->currentIndex(), 0);
    QVERIFY(child<QLineEdit>(screen, "txtHRA")->text().isEmpty());
}

void TestPayrollTriggers::sheetRequestResetsPeriodButKeepsRows()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 25000);
    MainWindow window;
    window.triggerGenerateMonthlySalary();
    QWidget *screen = onlyWindow(QStringLiteral("generatemonthlysalary"));
    // Choosing June and loading staff fills one row for Asha, with June's 30 days in column 2.
    QVERIFY(choose(child<QComboBox>(screen, "cmbMonth"), QStringLiteral("June")));
    child<QPushButton>(screen, "btnLoadStaff")->click();

    // The repeated trigger puts the month back to March but leaves the loaded grid alone. The row
    // count and day column therefore still show the June load.
    window.triggerGenerateMonthlySalary();
    QCOMPARE(child<QComboBox>(screen, "cmbMonth")->currentText(), QStringLiteral("March"));
    auto *sheet = child<QTableWidget>(screen, "tablePayroll");
    QCOMPARE(sheet->rowCount(), 1);
    QCOMPARE(sheet->item(0, 2)->text(), QStringLiteral("30")); // June's days, until the next fetch
}

void TestPayrollTriggers::startupBuildsNoPayrollScreen()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 25000);
    MainWindow window;

    // Building MainWindow alone must not create any of the five payroll windows. QVERIFY2 reports
    // the name that was found.
    for (const char *name : {"salarysetup", "generatemonthlysalary", "payslip", "staffadvance", "staffsalaryreport"})
        QVERIFY2(windowsNamed(QLatin1String(name)).isEmpty(), name);
    // paySlipScreen builds the slip hidden and unparented, and its staff combo is already filled
    // from the salary profiles: the placeholder, then Asha.
    QWidget *slip = window.paySlipScreen();
    QCOMPARE(onlyWindow(QStringLiteral("payslip")), slip);
    QVERIFY(!slip->isVisible());
    QVERIFY(!slip->parentWidget());
    QCOMPARE(comboItems(child<QComboBox>(slip, "cmbStaff")), (QStringList{"--- Select Employee Staff ---", "Asha Rao"}));

    // The salary report loads on its request: every record, filters reset.
    insertMonthRecord(fixture, QStringLiteral("February"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 28, 28, 0,
                      25000);
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2025"), QStringLiteral("Asha Rao"), 31, 31, 0,
                      25000);
    // The two records differ in both month and year. Both rows appear only if the report loads
    // every record with both filters at their "All" entries.
    window.triggerStaffSalaryReport();
    QWidget *report = onlyWindow(QStringLiteral("staffsalaryreport"));
    QCOMPARE(child<QTableWidget>(report, "tableSalaryReport")->rowCount(), 2);
    QCOMPARE(child<QComboBox>(report, "cmbMonth")->currentText(), QStringLiteral("All Months"));
    QCOMPARE(child<QComboBox>(report, "cmbYear")->currentText(), QStringLiteral("All Years"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestPayrollTriggers::paySlipRequestRelistsProfilesAndClearsSlip()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Meena Iyer"), 25000);
    MainWindow window;
    window.triggerPaySlip();
    QWidget *screen = onlyWindow(QStringLiteral("payslip"));
    auto *staff = child<QComboBox>(screen, "cmbStaff");
    QVERIFY(choose(staff, QStringLiteral("Meena Iyer")));
    QVERIFY(choose(child<QComboBox>(screen, "cmbMonth"), QStringLiteral("June")));
    QVERIFY(choose(child<QComboBox>(screen, "cmbYear"), QStringLiteral("2024")));
    child<QPushButton>(screen, "btnGenerateSlip")->click(); // the no-record page
    QVERIFY(!child<QTextEdit>(screen, "txtSlipDocument")->toPlainText().isEmpty());

    // A profile saved meanwhile (of someone who has left, too) shows on the next request.
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    // A second trigger lists the profiles again. Asha, saved after Meena, comes first, so the list
    // follows name order, not insertion order. The staff choice goes back to the placeholder.
    window.triggerPaySlip();
    QCOMPARE(comboItems(staff), (QStringList{"--- Select Employee Staff ---", "Asha Rao", "Meena Iyer"}));
    QCOMPARE(staff->currentIndex(), 0);
    // The year combo is rebuilt as 2024 to 2028, month and year fall back to March 2026, and the
    // slip text is cleared, so the June 2024 notice does not remain.
    QCOMPARE(comboItems(child<QComboBox>(screen, "cmbYear")), (QStringList{"2024", "2025", "2026", "2027", "2028"}));
    QCOMPARE(child<QComboBox>(screen, "cmbMonth")->currentText(), QStringLiteral("March"));
    QCOMPARE(child<QComboBox>(screen, "cmbYear")->currentText(), QStringLiteral("2026"));
    QVERIFY(child<QTextEdit>(screen, "txtSlipDocument")->toPlainText().isEmpty());
}

void TestPayrollTriggers::destroyedAdvanceScreenIsBuiltAgain()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // The advance screen is deleted outright, not closed. The next trigger must not reuse the
    // destroyed widget: it builds a new one that is shown with the same title.
    window.triggerStaffAdvance();
    QWidget *first = onlyWindow(QStringLiteral("staffadvance"));
    QVERIFY(first);
    delete first;
    window.triggerStaffAdvance();
    QWidget *second = onlyWindow(QStringLiteral("staffadvance"));
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->windowTitle(), QStringLiteral("Staff Advance Payment Management"));
}

// A ledger opened or removed at another screen (or desk) while the advance
// screen stood open is offered, or no longer offered, once the operator comes
// back to it, with its balance as it is then.
void TestPayrollTriggers::activatingAdvanceScreenReloadsItsSources()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // The account_heads table is created from LedgerStore's own statement, so it has the columns
    // the store reads. addLedger writes each ledger both through insertAccount and into
    // account_heads with a zero opening balance.
    QVERIFY(fixture.exec(LedgerStore::accountHeadsTableStatement()));
    const auto addLedger = [&](const QString &name, const QString &group) {
        insertAccount(fixture, name, group);
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, "
                                            "balance_type) VALUES (?, ?, 0, 'Asset/Receivable (+)')"),
                             {name, group}));
    };
    addLedger(QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"));
    MainWindow window;
    window.triggerStaffAdvance();
    QWidget *screen = onlyWindow(QStringLiteral("staffadvance"));
    auto *sources = child<QComboBox>(screen, "cmbPaymentSource");
    // Each payment source is listed as its name followed by its balance in rupees to two decimals.
    // Cash Account starts at 0.00.
    QVERIFY(choose(sources, QStringLiteral("Cash Account (₹ 0.00)")));

    // A bank ledger and a 250 debit voucher on Cash Account are added behind the open screen.
    // Sending WindowActivate stands in for the operator returning to it. The reload must list Axis
    // before Cash and show Cash's balance as 0 + 250 = 250.00.
    addLedger(QStringLiteral("Axis Current A/c"), QStringLiteral("Bank Accounts"));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                        "credit_amt) VALUES ('VCH-202603-0001', 'Cash Account', 'Fees banked', 250, 0)")));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(screen, &activate);
    QCOMPARE(comboItems(sources), (QStringList{"--- Select Payment Source ---", "Axis Current A/c (₹ 0.00)",
                                               "Cash Account (₹ 250.00)"}));
    QCOMPARE(sources->currentText(), QStringLiteral("Cash Account (₹ 250.00)")); // the choice is kept

    // Cash Account is removed from both tables. After the next activation the chosen entry is
    // gone, so the selection drops to the placeholder at index 0 and no message is shown.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM accounts WHERE account_name = 'Cash Account'")));
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM account_heads WHERE head_name = 'Cash Account'")));
    QCoreApplication::sendEvent(screen, &activate);
    QCOMPARE(comboItems(sources), (QStringList{"--- Select Payment Source ---", "Axis Current A/c (₹ 0.00)"}));
    QCOMPARE(sources->currentIndex(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

// A staff member registered while the advance screen stood open is offered
// once the operator comes back to it, the staff member chosen staying
// chosen; one who has left since is no longer offered.
void TestPayrollTriggers::activatingAdvanceScreenListsStaffOnFileNow()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int asha = insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    MainWindow window;
    window.triggerStaffAdvance();
    QWidget *screen = onlyWindow(QStringLiteral("staffadvance"));
    auto *staff = child<QComboBox>(screen, "cmbStaff");
    QVERIFY(choose(staff, QStringLiteral("Asha Rao")));

    // Binu is registered through the staff master form itself, not by direct SQL. The single
    // "Success" message confirms the save before the advance screen is activated.
    staffmaster registry;
    child<QLineEdit>(&registry, "txtStaffName")->setText(QStringLiteral("Binu Das"));
    child<QLineEdit>(&registry, "txtMobile")->setText(QStringLiteral("9000000002"));
    QVERIFY(choose(child<QComboBox>(&registry, "cmbDesignation"), QStringLiteral("Clerk")));
    child<QPushButton>(&registry, "btnSaveStaff")->click();
    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});

    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(screen, &activate);
    QCOMPARE(comboItems(staff), (QStringList{"--- Select Staff ---", "Asha Rao", "Binu Das"}));
    QCOMPARE(staff->currentText(), QStringLiteral("Asha Rao"));

    // Asha is marked as having left while she is still the selected staff member. The reload drops
    // her from the list and the selection falls back to the placeholder.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE staff_master SET status = 'Left' WHERE id = ?"), {asha}));
    QCoreApplication::sendEvent(screen, &activate);
    QCOMPARE(comboItems(staff), (QStringList{"--- Select Staff ---", "Binu Das"}));
    QCOMPARE(staff->currentIndex(), 0);
}

// QTEST_MAIN creates the application object and runs each private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPayrollTriggers)
#include "tst_payrolltriggers.moc"
