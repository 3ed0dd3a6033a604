// The main window's requests for the staff register, leave and exit screens: one window each, title and refresh.
#include "app/mainwindow.h"
#include "staff/staffmaster.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>

using namespace StaffTest;

// Covers how MainWindow creates the staff register, leave and exit screens. Each is made once as a
// parentless window and then reused and reloaded on later requests.
class TestStaffTriggers : public QObject
{
    Q_OBJECT

private slots:
    void staffRegisterIsBuiltOnRequest();
    void menuRequestShowsOneWindow_data();
    void menuRequestShowsOneWindow();
    void registerKeepsItsContentsBetweenRequests();
    void exitRequestRefreshesEmployeesAndArchive();
    void leaveRequestReturnsStaffChoiceToPlaceholder();
};

// Asking for the register builds it hidden and already loaded, without building the leave or exit
// screens and without any message.
void TestStaffTriggers::staffRegisterIsBuiltOnRequest()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    MainWindow window;
    // The main window's constructor alone creates no register.
    QVERIFY(windowsNamed(QStringLiteral("staffmaster")).isEmpty());

    QWidget *screen = window.staffMasterScreen();
    // onlyWindow finds the very widget that was returned, so exactly one register exists.
    QCOMPARE(onlyWindow(QStringLiteral("staffmaster")), screen);
    QVERIFY(!screen->isVisible());
    QVERIFY(!screen->parentWidget());
    // The row inserted before the build is listed, so the register reads the database when it is
    // created.
    QCOMPARE(child<QTableWidget>(screen, "tableStaff")->rowCount(), 1);
    QVERIFY(windowsNamed(QStringLiteral("leavemanagement")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("staffexitmanager")).isEmpty());
    QVERIFY(prompts.messages().isEmpty());
}

// Each row gives an action's object name, the object name of the screen it opens, and the title
// that screen must show.
void TestStaffTriggers::menuRequestShowsOneWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("staff register") << QStringLiteral("actionNew_Registration") << QStringLiteral("staffmaster")
                                    << QStringLiteral("Staff / Faculty Central Directory Master");
    QTest::newRow("leave") << QStringLiteral("actionLeave_Management") << QStringLiteral("leavemanagement")
                           << QStringLiteral("Staff Leave Management Console");
    QTest::newRow("exit") << QStringLiteral("actionStaff_Resignation_Termination")
                          << QStringLiteral("staffexitmanager")
                          << QStringLiteral("Staff Separation / Termination Console");
}

// A second trigger after closing shows the same widget again instead of building another, so
// closing only hides these screens.
void TestStaffTriggers::menuRequestShowsOneWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    // Actions are looked up by object name. Renaming one in the main window breaks this lookup.
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *first = onlyWindow(screen);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->windowTitle(), title);

    first->close();
    QVERIFY(!first->isVisible());
    menuAction->trigger();
    QCOMPARE(onlyWindow(screen), first);
    QVERIFY(first->isVisible());
}

// Text typed before closing is still there, so a repeat request neither rebuilds the register nor
// clears its form.
void TestStaffTriggers::registerKeepsItsContentsBetweenRequests()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerStaffMaster();
    QWidget *screen = onlyWindow(QStringLiteral("staffmaster"));
    child<QLineEdit>(screen, "txtStaffName")->setText(QStringLiteral("Half typed"));
    screen->close();

    window.triggerStaffMaster();
    QCOMPARE(child<QLineEdit>(screen, "txtStaffName")->text(), QStringLiteral("Half typed"));
}

// The combo pointer is taken once. It stays valid across the second trigger, which refreshes the
// same widget's employee list and exit archive from the database.
void TestStaffTriggers::exitRequestRefreshesEmployeesAndArchive()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerStaffExitManager();
    QWidget *screen = onlyWindow(QStringLiteral("staffexitmanager"));
    auto *combo = child<QComboBox>(screen, "cmbStaff");
    // With no staff rows, only the placeholder is offered.
    QCOMPARE(comboItems(combo), QStringList{QStringLiteral("--- Select Active Employee ---")});

    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    // staff_id 5 matches no staff row, yet the archive lists the entry anyway.
    fixture.exec(QStringLiteral("INSERT INTO staff_exit (staff_id, staff_name, exit_type, exit_date, clearance_status, "
                                "reason) VALUES ('5', 'Old Hand', 'Retired', '2024-03-31', 'Full & Final Settled', "
                                "'Age')"));
    window.triggerStaffExitManager();
    // Employees are listed as "id - name". Asha gets id 1 in the fresh table.
    QCOMPARE(comboItems(combo), (QStringList{QStringLiteral("--- Select Active Employee ---"),
                                             QStringLiteral("1 - Asha Rao")}));
    QCOMPARE(child<QTableWidget>(screen, "tableExitHistory")->rowCount(), 1);
}

void TestStaffTriggers::leaveRequestReturnsStaffChoiceToPlaceholder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    MainWindow window;
    window.triggerLeaveManagement();
    QWidget *screen = onlyWindow(QStringLiteral("leavemanagement"));
    auto *combo = child<QComboBox>(screen, "cmbStaff");
    // Index 1 is Asha, the only employee after the placeholder.
    combo->setCurrentIndex(1);
    child<QLineEdit>(screen, "txtReason")->setText(QStringLiteral("Kept"));

    insertStaffRow(fixture, QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    window.triggerLeaveManagement();
    QCOMPARE(onlyWindow(QStringLiteral("leavemanagement")), screen);
    // A repeat request reloads the list, picking up Binu, and moves the choice back to the
    // placeholder, while the typed reason is left alone.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(comboItems(combo), (QStringList{QStringLiteral("--- Select Faculty ---"), QStringLiteral("Asha Rao"),
                                             QStringLiteral("Binu Das")}));
    QCOMPARE(child<QLineEdit>(screen, "txtReason")->text(), QStringLiteral("Kept"));
    // The register was built before the leave screen, so no sample staff was added.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
}

QTEST_MAIN(TestStaffTriggers)
#include "tst_stafftriggers.moc"
