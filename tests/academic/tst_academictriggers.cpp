// The main window's requests for the academic master screens: one window each, its title, its refresh.
#include "academictestutil.h"
#include "academic/classmaster.h"
#include "academic/classteacherassignment.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>

using namespace AcademicTest;

// Every test builds its own TestDatabase, ScriptedPrompts and MainWindow, so windows and prompts
// do not carry over from one test to the next.
class TestAcademicTriggers : public QObject
{
    Q_OBJECT

private slots:
    void startupBuildsNoMasterButMakesTheirTable();
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void sectionRequestReloadsClassChoice();
    void subjectRequestReloadsOnShowing();
    void classTeacherRequestReloadsChoices();
    void subjectTeacherRequestReloadsChoicesAndList();
};

// None of the five master windows exists until it is first asked for. Asking builds exactly one
// hidden, parentless window, and asking again returns that same object.
void TestAcademicTriggers::startupBuildsNoMasterButMakesTheirTable()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    // The masters are built on their first request, not with the main window.
    for (const char *name : {"classmaster", "sectionmaster", "subjectmaster", "classteacherassignment",
                             "subjectteacherallocation"})
        QVERIFY2(windowsNamed(QLatin1String(name)).isEmpty(), name);
    // classMasterScreen builds the screen on this first call without showing it.
    QWidget *screen = window.classMasterScreen();
    QCOMPARE(onlyWindow(QStringLiteral("classmaster")), screen);
    QVERIFY(!screen->isVisible());
    QVERIFY(!screen->parentWidget());
    // A second request must not build another window.
    QCOMPARE(window.classMasterScreen(), screen);
    // The class-teacher screen owns its table, which other screens read: start-up
    // makes it although the screen is not built.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'class_teacher_assignments'"))
                 .toInt(),
             1);
    // Start-up, the lazy build included, shows no message box.
    QVERIFY(prompts.messages().isEmpty());
}

// Each row pairs a menu action's object name with the object name of the window it opens and the
// title that window must carry.
void TestAcademicTriggers::menuRequestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("class master") << QStringLiteral("actionAdd_Profile") << QStringLiteral("classmaster")
                                  << QStringLiteral("Academic Class Matrix Configuration Master");
    QTest::newRow("section master") << QStringLiteral("actionSections") << QStringLiteral("sectionmaster")
                                    << QStringLiteral("Section Allocation Configuration Master");
    QTest::newRow("subject master") << QStringLiteral("actionSubjects") << QStringLiteral("subjectmaster")
                                    << QStringLiteral("Course & Subject Central Inventory Master");
    QTest::newRow("class teacher") << QStringLiteral("actionClass_Teacher_Assignment")
                                   << QStringLiteral("classteacherassignment") << QStringLiteral("Class Teacher Assignment");
    QTest::newRow("subject teacher") << QStringLiteral("actionSubject_Teacher_Allocation")
                                     << QStringLiteral("subjectteacherallocation")
                                     << QStringLiteral("Subject Teacher Allocation Engine");
}

void TestAcademicTriggers::menuRequestShowsOneTitledWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    // Triggering the action both builds and shows the window.
    menuAction->trigger();
    QWidget *first = onlyWindow(screen);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), title);

    // After a close, triggering again must show the same window object rather than build a second
    // one.
    first->close();
    menuAction->trigger();
    QCOMPARE(onlyWindow(screen), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), title);
}

// Asking for the section master while it is open reloads its class combo and puts the choice back
// on the placeholder.
void TestAcademicTriggers::sectionRequestReloadsClassChoice()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerSectionMaster();
    QWidget *screen = onlyWindow(QStringLiteral("sectionmaster"));
    auto *combo = child<QComboBox>(screen, "cmbClass");
    // With no classes stored, item 1 is a notice text, not a class.
    QCOMPARE(combo->itemText(1), QStringLiteral("Class Master Is Empty"));

    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    // Selecting the notice leaves a choice that is not the placeholder, so the reset to index 0
    // below can be observed.
    QVERIFY(choose(combo, QStringLiteral("Class Master Is Empty")));
    window.triggerSectionMaster();
    // The reload replaces the notice with the class inserted above.
    QCOMPARE(comboItems(combo), (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 1")}));
    QCOMPARE(combo->currentIndex(), 0);
}

// A subject master that is closed and then asked for again reloads both its class combo and its
// subject table.
void TestAcademicTriggers::subjectRequestReloadsOnShowing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerSubjectMaster();
    QWidget *screen = onlyWindow(QStringLiteral("subjectmaster"));
    auto *combo = child<QComboBox>(screen, "cmbClass");
    QCOMPARE(combo->count(), 1);

    // The screen is closed before the rows are inserted, so the rows only appear through the
    // reload that happens on showing it again.
    screen->close();
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Class 1', 'Maths', 'M1')"));
    window.triggerSubjectMaster();
    // Two items: the placeholder plus Class 1.
    QCOMPARE(combo->count(), 2);
    // The subject table reloads along with the combo.
    QCOMPARE(child<QTableWidget>(screen, "tableSubjects")->rowCount(), 1);
}

// The screen is built but not shown. The trigger reloads its teacher list and puts the session
// choice back to index 0.
void TestAcademicTriggers::classTeacherRequestReloadsChoices()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QWidget *screen = window.classTeacherAssignmentScreen();
    auto *session = child<QComboBox>(screen, "cmbSession");
    auto *teacher = child<QComboBox>(screen, "cmbTeacher");
    // Index 2 is a real session, so the reset below is visible.
    session->setCurrentIndex(2);

    // This staff row is added after the screen is built, so it reaches the teacher combo only
    // through the trigger's reload.
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));
    window.triggerClassTeacherAssignment();
    QCOMPARE(comboItems(teacher), (QStringList{QStringLiteral("--- Select Class Teacher ---"), QStringLiteral("Zara Khan")}));
    QCOMPARE(session->currentIndex(), 0);
}

void TestAcademicTriggers::subjectTeacherRequestReloadsChoicesAndList()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The class is inserted before the main window exists, so the first request's list already
    // holds it.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    MainWindow window;

    window.triggerSubjectTeacherAllocation();
    QWidget *screen = onlyWindow(QStringLiteral("subjectteacherallocation"));
    QVERIFY(screen);
    auto *classes = child<QComboBox>(screen, "cmbClass");
    QCOMPARE(comboItems(classes), (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 1")}));
    QVERIFY(choose(classes, QStringLiteral("Class 1")));

    fixture.exec(QStringLiteral("INSERT INTO subject_teacher_mapping (class_name, section_name, subject_name, teacher_id, "
                                "teacher_name) VALUES ('Class 1', 'A', 'Maths', '1', 'Zara Khan')"));
    // The second request keeps the same window, resets the class choice and lists the mapping row
    // inserted after the first request.
    window.triggerSubjectTeacherAllocation();
    QCOMPARE(onlyWindow(QStringLiteral("subjectteacherallocation")), screen);
    QCOMPARE(classes->currentIndex(), 0);
    QCOMPARE(child<QTableWidget>(screen, "tableAllocation")->rowCount(), 1);
}

QTEST_MAIN(TestAcademicTriggers)
#include "tst_academictriggers.moc"
