// The main window's requests for the exam screens: built on first request, refreshed on each.
#include "app/mainwindow.h"
#include "examstestutil.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QLabel>

using namespace ExamsTest;

// Checks how the main window opens the four exam screens. Each slot makes its TestDatabase before
// the MainWindow because start-up already works on that database.
class TestExamTriggers : public QObject
{
    Q_OBJECT

private slots:
    void screensWaitForTheirFirstRequest();
    void requestShowsOneWindowWithItsFormTitle_data();
    void requestShowsOneWindowWithItsFormTitle();
    void dashboardButtonOpensMarksEntry();
    void dashboardButtonOpensToppersList();
    void everyRequestRefreshesTheSheet();
};

// Right after start-up, no window carries any of the four screen names, yet the exam_schedules
// table already exists. Triggering the routine screen must still leave exactly one such table, so
// the request does not create a second one.
void TestExamTriggers::screensWaitForTheirFirstRequest()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(windowsNamed(QStringLiteral("examschedules")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("marksentry")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("reportcards")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("topperslist")).isEmpty());
    // Start-up made the routine's own table; the screen still waits.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'exam_schedules'")).toInt(), 1);
    window.triggerExamSchedules();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'exam_schedules'")).toInt(), 1);
}

// Each row gives the menu action's object name, the object name of the screen window it should
// open, and that window's title.
void TestExamTriggers::requestShowsOneWindowWithItsFormTitle_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("exam schedules") << "actionExam_Schedules" << "examschedules"
                                    << "Master Examination Routine Scheduling Desk";
    QTest::newRow("marks entry") << "actionMarks_Entry" << "marksentry" << "Student Examination Marks Entry";
    QTest::newRow("report cards") << "actionReport_Cards" << "reportcards" << "Student Academic Report Card Engine";
    QTest::newRow("toppers list") << "actionToppers_List_Exam_Reports" << "topperslist"
                                  << "Academic Excellence Toppers List Matrix";
}

// Class 5 exists before the MainWindow, so the opened screen's class box lists it after the
// placeholder. The first trigger must give one visible top-level window with no parent. After a
// close, a second trigger must return that same object and show it again, so closing does not
// destroy it.
void TestExamTriggers::requestShowsOneWindowWithItsFormTitle()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
    MainWindow window;

    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *first = onlyWindow(screen);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->windowTitle(), title);
    QCOMPARE(comboItems(child<QComboBox>(first, "cmbClass")), (QStringList{"--- Select Class ---", "Class 5"}));

    first->close();
    menuAction->trigger();
    QCOMPARE(onlyWindow(screen), first);
    QVERIFY(first->isVisible());
    QVERIFY(prompts.messages().isEmpty());
}

// The dashboard button with object name "pushButton_6" must open the marks entry screen as a
// visible window.
void TestExamTriggers::dashboardButtonOpensMarksEntry()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    child<QPushButton>(&window, "pushButton_6")->click();
    QWidget *screen = onlyWindow(QStringLiteral("marksentry"));
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
}

// The button "voucherBtn_2" must open the toppers list. With nothing in the database, its summary
// label reports zero evaluated and a 0.00% pass ratio.
void TestExamTriggers::dashboardButtonOpensToppersList()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    child<QPushButton>(&window, "voucherBtn_2")->click();
    QWidget *screen = onlyWindow(QStringLiteral("topperslist"));
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(child<QLabel>(screen, "lblAnalytics")->text(),
             QStringLiteral("Class Performance Summary → Total Evaluated: 0 | Pass Ratio: 0.00%"));
}

// A one-student sheet is loaded, then Class 6 is added straight to the table. A second request
// must empty the grid, list Class 6 in the class box and leave only the placeholder in the subject
// box. With nothing loaded, Return stores nothing, and since no mark was typed, no box is raised.
void TestExamTriggers::everyRequestRefreshesTheSheet()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
    addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("A"));
    addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("ENG5"), QStringLiteral("English"));
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1"),
               QStringLiteral("Asha Rao"));
    MainWindow window;
    window.triggerMarksEntry();
    QWidget *screen = onlyWindow(QStringLiteral("marksentry"));
    QVERIFY(choose(child<QComboBox>(screen, "cmbClass"), QStringLiteral("Class 5")));
    QVERIFY(choose(child<QComboBox>(screen, "cmbSection"), QStringLiteral("A")));
    QVERIFY(choose(child<QComboBox>(screen, "cmbSubject"), QStringLiteral("ENG5 - English")));
    child<QPushButton>(screen, "btnLoadStudents")->click();
    QCOMPARE(child<QTableWidget>(screen, "tableMarks")->rowCount(), 1);

    addClass(fixture, QStringLiteral("Class 6"), QStringLiteral("C6"));
    window.triggerMarksEntry();
    QCOMPARE(child<QTableWidget>(screen, "tableMarks")->rowCount(), 0);
    QCOMPARE(comboItems(child<QComboBox>(screen, "cmbClass")), (QStringList{"--- Select Class ---", "Class 5", "Class 6"}));
    QCOMPARE(comboItems(child<QComboBox>(screen, "cmbSubject")), QStringList{"--- Select Subject ---"});
    // Nothing stands loaded: Return saves nothing.
    QTest::keyClick(screen, Qt::Key_Return);
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestExamTriggers)
#include "tst_examtriggers.moc"
