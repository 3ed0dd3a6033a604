// The main window's requests for the student list, promotion and class strength: built once, refreshed, titled, shown.
#include "studenttestutil.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace StudentTest;

// Checks how MainWindow opens the student list, promotion and strength screens. Constructing the
// window builds none of them. Each request, whether from a menu action, a dashboard button or a
// trigger method, shows one parentless window with the expected title. A request made after that
// window is closed shows the same widget again instead of building a second one. Promotion and
// strength requests re-read the database each time. Every test creates its StudentDatabase and
// ScriptedPrompts before the MainWindow, and the messages recorded in prompts are checked to be
// empty.
class TestStudentScreenTriggers : public QObject
{
    Q_OBJECT

private slots:
    void noneBuiltWithTheMainWindow();
    void requestShowsOneTitledWindow_data();
    void requestShowsOneTitledWindow();
    void promotionRequestRefillsClassLists();
    void strengthRequestReloadsAllClasses();
};

void TestStudentScreenTriggers::noneBuiltWithTheMainWindow()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // windowsNamed looks windows up by object name, so finding none under any of the three names
    // shows that construction alone opens nothing.
    for (const char *name : {"StudentList", "studentpromotion", "studentstrength"})
        QVERIFY(windowsNamed(QString::fromLatin1(name)).isEmpty());
}

void TestStudentScreenTriggers::requestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("action");  // an action's object name, or a dashboard button's
    // Chooses how the action column is used: true makes request() find a QPushButton by that name
    // and click it, false makes it find a QAction and trigger it.
    QTest::addColumn<bool>("isButton");
    QTest::addColumn<QString>("title");
    const QString listTitle = QStringLiteral("Student Directories Master Register Directory");
    const QString promotionTitle = QStringLiteral("Student Mass Promotion & Academic Roll-Over Engine");
    QTest::newRow("list from menu") << QStringLiteral("StudentList") << QStringLiteral("actionstudent_list") << false
                                    << listTitle;
    QTest::newRow("list from dashboard") << QStringLiteral("StudentList") << QStringLiteral("pushButton_7") << true
                                         << listTitle;
    QTest::newRow("promotion") << QStringLiteral("studentpromotion") << QStringLiteral("actionPromotion") << false
                               << promotionTitle;
    QTest::newRow("bulk promotion") << QStringLiteral("studentpromotion")
                                    << QStringLiteral("actionBulk_Student_Promotion") << false << promotionTitle;
    // The other rows share a title per screen; this one expects the title the strength form sets
    // on itself.
    QTest::newRow("strength keeps its form's title")
        << QStringLiteral("studentstrength") << QStringLiteral("actionStudent_Strength_Report") << false
        << QStringLiteral("Student Strength Analytics Matrix");
}

void TestStudentScreenTriggers::requestShowsOneTitledWindow()
{
    QFETCH(QString, objectName);
    QFETCH(QString, action);
    QFETCH(bool, isButton);
    QFETCH(QString, title);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // One student in Class 5, section A, so the list table and the strength table each have
    // exactly one row to count.
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha")},
                         {QStringLiteral("class"), QStringLiteral("Class 5")},
                         {QStringLiteral("section"), QStringLiteral("A")},
                         {QStringLiteral("gender"), QStringLiteral("Female")}});
    MainWindow window;
    // Repeats the same user input by name, so the second call after close() exercises reopening
    // and not first construction.
    auto request = [&] {
        if (isButton)
            window.findChild<QPushButton *>(action)->click();
        else
            window.findChild<QAction *>(action)->trigger();
    };

    request();
    QCOMPARE(windowsNamed(objectName).size(), 1);
    QWidget *screen = windowsNamed(objectName).first();
    QVERIFY(screen->isVisible());
    // No parent widget means the screen opens as its own top-level window, not embedded in the
    // main window.
    QVERIFY(!screen->parentWidget());
    QCOMPARE(screen->windowTitle(), title);
    // Only the list and strength screens show a per-student table; each must hold the single
    // student added above.
    if (objectName == QLatin1String("StudentList"))
        QCOMPARE(child<QTableWidget>(screen, "tableStudentList")->rowCount(), 1);
    if (objectName == QLatin1String("studentstrength"))
        QCOMPARE(child<QTableWidget>(screen, "tableStrength")->rowCount(), 1);

    // Closing only hides the screen; the comparison after the second request requires the very
    // same pointer to be the only window with that name.
    screen->close();
    QVERIFY(!screen->isVisible());
    request();
    QCOMPARE(windowsNamed(objectName), QList<QWidget *>{screen});
    QVERIFY(screen->isVisible());
    // No message box may appear at any point in the open, close and reopen cycle.
    QVERIFY(prompts.messages().isEmpty());
}

void TestStudentScreenTriggers::promotionRequestRefillsClassLists()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerStudentPromotion();
    QWidget *screen = windowsNamed(QStringLiteral("studentpromotion")).first();
    // With no classes in the fixture, the target combo holds only its placeholder item.
    QCOMPARE(combo(screen, "cmbToClass")->count(), 1);

    // The class is added after the screen exists, so it can only appear if the second trigger
    // re-reads the classes table; the placeholder must stay first.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')"));
    window.triggerStudentPromotion();
    QCOMPARE(comboItems(combo(screen, "cmbToClass")),
             (QStringList{QStringLiteral("--- Target Class/Sem ---"), QStringLiteral("Class 9")}));
}

void TestStudentScreenTriggers::strengthRequestReloadsAllClasses()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerStudentStrength();
    QWidget *screen = windowsNamed(QStringLiteral("studentstrength")).first();
    // No students yet, so the first request yields an empty table.
    QCOMPARE(child<QTableWidget>(screen, "tableStrength")->rowCount(), 0);

    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("class"), QStringLiteral("Class 5")},
                         {QStringLiteral("section"), QStringLiteral("A")},
                         {QStringLiteral("gender"), QStringLiteral("Male")}});
    // The student was added after the screen was built; the second request must reload so the row
    // appears and the summary ends with a strength of 1.
    window.triggerStudentStrength();
    QCOMPARE(child<QTableWidget>(screen, "tableStrength")->rowCount(), 1);
    QVERIFY(child<QLabel>(screen, "lblTotalSummary")->text().endsWith(QStringLiteral("Strength: 1")));
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestStudentScreenTriggers)
#include "tst_studentscreentriggers.moc"
