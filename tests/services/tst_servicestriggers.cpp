// The main window's requests for the canteen and transport screens: built at start-up, one window each, titled.
#include "core/mainwindow.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>

using namespace ScreenTest;

class TestServicesTriggers : public QObject
{
    Q_OBJECT

private slots:
    void startupBuildsBothScreensHidden();
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void destroyedScreenIsBuiltAgain();
};

void TestServicesTriggers::startupBuildsBothScreensHidden()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total) VALUES ('2026-03-01', 'Cash', 5)");
    MainWindow window;

    for (const char *name : {"transport", "canteen"}) {
        const QList<QWidget *> screens = windowsNamed(QLatin1String(name));
        QCOMPARE(screens.size(), 1);
        QVERIFY(!screens.first()->isVisible());
        QVERIFY(!screens.first()->parentWidget());
    }
    // The canteen's first load has already run.
    QWidget *canteenScreen = windowsNamed(QStringLiteral("canteen")).first();
    QCOMPARE(child<QTableWidget>(canteenScreen, "tableReport")->rowCount(), 1);
    QVERIFY(prompts.messages().isEmpty());
}

void TestServicesTriggers::menuRequestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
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
    delete windowsNamed(QStringLiteral("canteen")).first();
    delete windowsNamed(QStringLiteral("transport")).first();

    window.triggerCanteen();
    window.triggerTransport();

    QCOMPARE(windowsNamed(QStringLiteral("canteen")).size(), 1);
    QVERIFY(windowsNamed(QStringLiteral("canteen")).first()->isVisible());
    QCOMPARE(windowsNamed(QStringLiteral("transport")).size(), 1);
    QCOMPARE(windowsNamed(QStringLiteral("transport")).first()->windowTitle(), QStringLiteral("Transport Management"));
}

QTEST_MAIN(TestServicesTriggers)
#include "tst_servicestriggers.moc"
