// The main window's requests for the canteen and transport screens: built on request, one window each, titled.
#include "app/mainwindow.h"
#include "services/canteen.h"
#include "services/transport.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>

using namespace ScreenTest;

// Each slot builds its own TestDatabase, ScriptedPrompts and MainWindow, so no window or screen
// carries over from one test to the next.
class TestServicesTriggers : public QObject
{
    Q_OBJECT

private slots:
    void requestBuildsBothScreensHidden();
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void destroyedScreenIsBuiltAgain();
};

void TestServicesTriggers::requestBuildsBothScreensHidden()
{
    // The fixture and prompts are declared before the window so they outlive it, because locals
    // are destroyed in reverse order.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // One sale is stored so the canteen's first load has exactly the one row that the check below
    // expects.
    fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total) VALUES ('2026-03-01', 'Cash', 5)");
    MainWindow window;
    // Building the main window alone creates neither screen; each one appears only when it is
    // asked for.
    QVERIFY(windowsNamed(QStringLiteral("transport")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("canteen")).isEmpty());

    QWidget *canteenScreen = window.canteenScreen();
    // The cast gives both elements the same QWidget pointer type, so the braced list can deduce a
    // single element type.
    for (QWidget *screen : {static_cast<QWidget *>(window.transportScreen()), canteenScreen}) {
        // Each screen must be the only window with its object name, and it must be built hidden
        // and top-level, with no parent.
        QCOMPARE(windowsNamed(screen->objectName()), QList<QWidget *>{screen});
        QVERIFY(!screen->isVisible());
        QVERIFY(!screen->parentWidget());
    }
    // The canteen's first load has run with its construction.
    QCOMPARE(child<QTableWidget>(canteenScreen, "tableReport")->rowCount(), 1);
    QVERIFY(prompts.messages().isEmpty());
}

void TestServicesTriggers::menuRequestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    // Each row gives the menu action's object name, the screen's object name and the title that
    // screen's window must carry.
    QTest::newRow("transport") << "actionTransport" << "transport" << "Transport Management";
    QTest::newRow("canteen") << "actionCanteen" << "canteen" << "Canteen Management";
}

void TestServicesTriggers::menuRequestShowsOneTitledWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    auto *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);

    // The action is triggered twice, so a second request must reuse and show the same window
    // instead of building another.
    menuAction->trigger();
    menuAction->trigger();

    const QList<QWidget *> screens = windowsNamed(screen);
    QCOMPARE(screens.size(), 1);
    QVERIFY(screens.first()->isVisible());
    QCOMPARE(screens.first()->windowTitle(), title);
}

void TestServicesTriggers::destroyedScreenIsBuiltAgain()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // After the screens are deleted, the triggers must build fresh ones; a count of 1 for each
    // name shows that nothing stale or duplicated is left.
    delete window.canteenScreen();
    delete window.transportScreen();

    window.triggerCanteen();
    window.triggerTransport();

    QCOMPARE(windowsNamed(QStringLiteral("canteen")).size(), 1);
    QVERIFY(windowsNamed(QStringLiteral("canteen")).first()->isVisible());
    QCOMPARE(windowsNamed(QStringLiteral("transport")).size(), 1);
    QCOMPARE(windowsNamed(QStringLiteral("transport")).first()->windowTitle(), QStringLiteral("Transport Management"));
}

// QTEST_MAIN provides a main that creates the application and runs every private slot in turn.
QTEST_MAIN(TestServicesTriggers)
#include "tst_servicestriggers.moc"
