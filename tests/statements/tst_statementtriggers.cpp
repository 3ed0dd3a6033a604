// The main window's requests for the four statements: built on request, one window each, titles, the summary refreshed on every request.
#include "app/mainwindow.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

using namespace StatementsTest;
using namespace ScreenTest;

class TestStatementTriggers : public QObject
{
    Q_OBJECT

private slots:
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void summaryIsRecomputedOnEveryRequestOthersOnTheirButton();
};

void TestStatementTriggers::menuRequestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("receipts and payments") << "actionTrial_Balance" << "trialbalance"
                                           << "School Accounts Auditing - Trial Balance Matrix";
    QTest::newRow("profit and loss") << "actionProfit_Loss" << "profitloss" << "Profit / Loss Statement";
    QTest::newRow("balance sheet") << "actionBalance_Sheet" << "balancesheet" << "School Master Balance Sheet Statement";
    QTest::newRow("cash flow") << "actionCash_Flow_Statement" << "cashflow" << "Cash Flow Statement";
}

// Checks that each menu action builds its window only on request, as one top-level visible window
// with its title, and that a second request after closing brings back that same widget instead of
// making another.
void TestStatementTriggers::menuRequestShowsOneTitledWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // No window with this object name exists before the trigger, so the one found afterwards was
    // made by this request and not by building the main window.
    QVERIFY(windowsNamed(screen).isEmpty());
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    const QList<QWidget *> shown = windowsNamed(screen);
    QCOMPARE(shown.size(), 1);
    QWidget *first = shown.first();
    QVERIFY(first->isVisible());
    // Having no parent widget means the statement opens as its own top-level window, not one
    // embedded in the main window.
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->windowTitle(), title);

    first->close();
    menuAction->trigger();
    // Closing leaves the widget alive: the list still holds exactly the same pointer, and the
    // second trigger shows it again instead of adding a second window.
    QCOMPARE(windowsNamed(screen), QList<QWidget *>{first});
    QVERIFY(first->isVisible());
    // Neither request may raise any message through the scripted prompts.
    QVERIFY(prompts.messages().isEmpty());
}

void TestStatementTriggers::summaryIsRecomputedOnEveryRequestOthersOnTheirButton()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerTrialBalance();
    window.triggerCashFlow();
    // value(0) gives a null pointer when no such window exists, which the QVERIFY below catches
    // before either pointer is used.
    QWidget *summary = windowsNamed(QStringLiteral("trialbalance")).value(0);
    QWidget *flow = windowsNamed(QStringLiteral("cashflow")).value(0);
    QVERIFY(summary && flow);
    // The fee is added only after both windows exist, so the summary's 750.00 shows that the
    // re-request recomputed it. The cash flow readout still reads 0.00 after its own re-request,
    // so that request alone does not refresh it.
    addFee(fixture, 1, QStringLiteral("2026-04-01"), 750);
    window.triggerTrialBalance();
    window.triggerCashFlow();
    QCOMPARE(child<QGroupBox>(summary, "tallyBox")->title(),
             QStringLiteral("✅ Final Cash/Bank Available (Closing Balance): ₹ 750.00"));
    QCOMPARE(child<QLabel>(flow, "lblNetChangeReadout")->text().section(QStringLiteral("Final Closing Balance: "), 1), QStringLiteral("₹ 0.00"));
}

QTEST_MAIN(TestStatementTriggers)
#include "tst_statementtriggers.moc"
