// The main window's requests for the fee structure master and the fee counter: building, titles, refreshes.
#include "app/mainwindow.h"
#include "fees/feecollection.h"
#include "feetestutil.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace FeeTest;

namespace {

// Finds the main window's QAction by object name and fires it as a menu click would. A failed
// QVERIFY2 returns from this helper only, so the calling test records the failure but runs on.
void trigger(MainWindow &window, const char *actionName)
{
    auto *action = window.findChild<QAction *>(QLatin1String(actionName));
    QVERIFY2(action, actionName);
    action->trigger();
}

} // namespace

// Each slot builds its own TestDatabase, ScriptedPrompts and MainWindow, so no screen, row or
// prompt carries over from one test to the next.
class TestFeeTriggers : public QObject
{
    Q_OBJECT

private slots:
    void startupBuildsNoFeeScreen();
    void counterRequestShowsOneTitledWindow();
    void counterActivationReloadsStudentBox();
    void structureRequestBuildsOnceAndResetsClass();
    void dailyReportRequestBuildsOnceAndResetsFilters();
    void defaultersRequestBuildsOnceAndRefillsClassFilter();
};

void TestFeeTriggers::startupBuildsNoFeeScreen()
{
    // The fixture and prompts are declared before the window, so they exist while it is built and
    // outlive it when locals are destroyed in reverse order.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    // The counter is built on its first request, hidden and parentless.
    QVERIFY(windowsNamed(QStringLiteral("feecollection")).isEmpty());
    // Constructing MainWindow alone must create neither fee screen.
    QVERIFY(windowsNamed(QStringLiteral("feestructuremaster")).isEmpty());
    // The counter is built on demand here. Comparing against a one-element list proves exactly one
    // such window exists and that it is the pointer returned.
    QWidget *counter = window.feeCollectionScreen();
    QCOMPARE(windowsNamed(QStringLiteral("feecollection")), QList<QWidget *>{counter});
    QVERIFY(!counter->isVisible());
    QVERIFY(!counter->parentWidget());
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeTriggers::counterRequestShowsOneTitledWindow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    // The menu action and the dashboard button both ask for the counter. After both there is still
    // one window, so the second request reuses the first.
    trigger(window, "actionFee_Collection");
    child<QPushButton>(&window, "pushButton_5")->click();   // the dashboard's quick button
    const QList<QWidget *> counters = windowsNamed(QStringLiteral("feecollection"));
    QCOMPARE(counters.size(), 1);
    QVERIFY(counters.first()->isVisible());
    QCOMPARE(counters.first()->windowTitle(), QStringLiteral("Scholastic Tuition Fee Counter Desk"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeTriggers::counterActivationReloadsStudentBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QWidget *counter = window.feeCollectionScreen();
    QVERIFY(counter);
    auto *students = child<QComboBox>(counter, "cmbStudentName");
    // Before any student is added, the combo holds only its placeholder entry.
    QCOMPARE(students->count(), 1);

    // A student added after the counter was built appears only once the counter reloads.
    addStudent(fixture, QStringLiteral("ADM-2025-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    child<QLineEdit>(counter, "txtAdmissionNo")->setText(QStringLiteral("ADM-2025-001"));
    // Sending WindowActivate directly triggers the reload without showing the window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(counter, &activate);
    QCOMPARE(comboItems(students), (QStringList{QStringLiteral("--- Select Student ---"),
                                                QStringLiteral("Asha Rao (ADM-2025-001)")}));
    // After the reload the placeholder stays selected, while the class field is filled from the
    // admission number typed above.
    QCOMPARE(students->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(counter, "txtClass")->text(), QStringLiteral("Class 5"));
}

void TestFeeTriggers::structureRequestBuildsOnceAndResetsClass()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    trigger(window, "actionFee_Structure_Master");
    QList<QWidget *> screens = windowsNamed(QStringLiteral("feestructuremaster"));
    QCOMPARE(screens.size(), 1);
    QVERIFY(screens.first()->isVisible());
    QCOMPARE(screens.first()->windowTitle(), QStringLiteral("Class-wise Fee Structure Configuration Master"));
    auto *classes = child<QComboBox>(screens.first(), "cmbClass");
    // Moving off the placeholder lets the reset on the next request be seen.
    classes->setCurrentIndex(1);

    // A class inserted after the screen was built must appear once it is requested again.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    trigger(window, "actionFee_Structure_Master");
    // The second request reuses the same widget, puts the class combo back on index 0 and reloads
    // the list, with the new class last.
    QCOMPARE(windowsNamed(QStringLiteral("feestructuremaster")), screens);
    QCOMPARE(classes->currentIndex(), 0);
    QCOMPARE(comboItems(classes).last(), QStringLiteral("Class 1"));
}

void TestFeeTriggers::dailyReportRequestBuildsOnceAndResetsFilters()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(windowsNamed(QStringLiteral("dailyfeereport")).isEmpty());

    trigger(window, "actionpayment_Report");
    QList<QWidget *> screens = windowsNamed(QStringLiteral("dailyfeereport"));
    QCOMPARE(screens.size(), 1);
    QVERIFY(screens.first()->isVisible());
    QVERIFY(!screens.first()->parentWidget());
    QCOMPARE(screens.first()->windowTitle(), QStringLiteral("Daily Fee Collection Report"));
    auto *search = child<QLineEdit>(screens.first(), "txtStudentSearch");
    // Typed text that the next request must clear.
    search->setText(QStringLiteral("Asha"));

    // Closing hides the report without destroying it. The next request shows that same widget
    // again with the search box emptied.
    screens.first()->close();
    trigger(window, "actionpayment_Report");
    QCOMPARE(windowsNamed(QStringLiteral("dailyfeereport")), screens);
    QVERIFY(screens.first()->isVisible());
    QCOMPARE(search->text(), QString());
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeTriggers::defaultersRequestBuildsOnceAndRefillsClassFilter()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(windowsNamed(QStringLiteral("feedefaulters")).isEmpty());

    trigger(window, "actionFee_Defaulters_List");
    QList<QWidget *> screens = windowsNamed(QStringLiteral("feedefaulters"));
    QCOMPARE(screens.size(), 1);
    QVERIFY(screens.first()->isVisible());
    QCOMPARE(screens.first()->windowTitle(), QStringLiteral("Fee Defaulters - Quillmere"));
    auto *classes = child<QComboBox>(screens.first(), "cmbClass");
    // With no classes in the fixture, the class filter holds only "All Classes".
    QCOMPARE(comboItems(classes), QStringList{QStringLiteral("All Classes")});

    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    // The dashboard button requests the defaulters list a second time. The same window is reused
    // and its class filter is refilled from the table.
    child<QPushButton>(&window, "pushButton_9")->click();   // the dashboard's quick button
    QCOMPARE(windowsNamed(QStringLiteral("feedefaulters")), screens);
    QCOMPARE(comboItems(classes), (QStringList{QStringLiteral("All Classes"), QStringLiteral("Class 1")}));
    QVERIFY(prompts.messages().isEmpty());
}

// QTEST_MAIN supplies main() with a QApplication and runs every private slot. The .moc include is
// needed because this Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestFeeTriggers)
#include "tst_feetriggers.moc"
