// The main window's requests for the day book, the ledger statement and the bank reconciliation: built on request, one window each, titles, reloads, rebuilt after destruction.
#include "accounts/bankreconciliation.h"
#include "accounts/daybook.h"
#include "accounts/ledgerstatements.h"
#include "bookstestutil.h"
#include "core/clock.h"
#include "app/mainwindow.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QDateEdit>

using namespace BooksTest;
using namespace ScreenTest;

namespace {

// A fresh database with the clock stopped at the test's moment (the fixture
// starts the clock afresh, so the moment is set after it).
struct ClockedDatabase : TestDatabase
{
    ClockedDatabase() { Clock::setNow(QDateTime(QDate(2026, 4, 14), QTime(9, 0))); }
};

} // namespace

class TestBookReportTriggers : public QObject
{
    Q_OBJECT

private slots:
    void builtOnFirstRequestOnly();
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void dayBookRequestReloadsItsChosenDay();
    void destroyedScreensAreBuiltAgain();
};

// Only constructing the main window must leave none of the three report screens in existence;
// QVERIFY2 names the screen that was found.
void TestBookReportTriggers::builtOnFirstRequestOnly()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    for (const char *name : {"daybook", "ledgerstatements", "bankreconciliation"})
        QVERIFY2(windowsNamed(QString::fromLatin1(name)).isEmpty(), name);
}

// Each row gives the menu action's object name, the object name the shown screen is looked up by,
// and the title it must carry.
void TestBookReportTriggers::menuRequestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("day book") << "actionDay_Book" << "daybook" << "Day Book & Daily Transaction Register";
    QTest::newRow("ledger statement") << "actionAccount_Ledger_Statements" << "ledgerstatements" << "Ledger Statement";
    // The title's spelling is the program's.
    QTest::newRow("bank reconciliation") << "actionBank_Reconciliation" << "bankreconciliation" << "Bank Reconcilation";
}

void TestBookReportTriggers::menuRequestShowsOneTitledWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);

    // One request must leave exactly one visible top-level window with no parent, so the screen
    // opens as its own window rather than inside the main window.
    menuAction->trigger();
    const QList<QWidget *> shown = windowsNamed(screen);
    QCOMPARE(shown.size(), 1);
    QWidget *first = shown.first();
    QVERIFY(first->isVisible());
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->windowTitle(), title);
    QVERIFY(first->isWindow());

    // The window is closed and its title overwritten. The second request must bring back the very
    // same widget and set the title again, so the title is applied on every request and not only
    // when the screen is built.
    first->close();
    first->setWindowTitle(QStringLiteral("changed"));
    menuAction->trigger();
    QCOMPARE(windowsNamed(screen), QList<QWidget *>{first});
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), title);
    QVERIFY(prompts.messages().isEmpty());
}

void TestBookReportTriggers::dayBookRequestReloadsItsChosenDay()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerDayBook();
    auto *screen = qobject_cast<daybook *>(windowsNamed(QStringLiteral("daybook")).value(0));
    QVERIFY(screen);
    auto *table = child<QTableWidget>(screen, "tableDaybookEntries");
    // Nothing is dated on 2026-04-14, so the book has only its brought-forward and closing rows.
    QCOMPARE(table->rowCount(), 2);

    // The operator's day stays; the request reloads it.
    child<QDateEdit>(screen, "dateFilter")->setDate(QDate(2026, 4, 10));
    // The fee is dated on the day chosen on the screen and is written after the screen loaded, so
    // only a reload can show it.
    addFee(fixture, 1, QStringLiteral("2026-04-10"), 500);
    screen->close();
    window.triggerDayBook();
    // The same table pointer is read after the second request, so the screen is reused and
    // reloaded for 2026-04-10: brought forward up to 2026-04-09, FEE-1, then the closing row.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(itemText(table, 1, 1), QStringLiteral("FEE-1"));
    QCOMPARE(itemText(table, 0, 0), QStringLiteral("Up to 2026-04-09"));
}

void TestBookReportTriggers::destroyedScreensAreBuiltAgain()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerDayBook();
    window.triggerLedgerStatements();
    window.triggerBankReconciliation();
    // value(0) gives a null pointer when no such window exists, and deleting null does nothing.
    for (const char *name : {"daybook", "ledgerstatements", "bankreconciliation"})
        delete windowsNamed(QString::fromLatin1(name)).value(0);

    // No request reaches a deleted screen: each is built afresh.
    window.triggerDayBook();
    window.triggerLedgerStatements();
    window.triggerBankReconciliation();
    for (const char *name : {"daybook", "ledgerstatements", "bankreconciliation"}) {
        // Exactly one window of each name shows that a fresh screen was built and no deleted one
        // is counted beside it.
        QCOMPARE(windowsNamed(QString::fromLatin1(name)).size(), 1);
        QVERIFY(windowsNamed(QString::fromLatin1(name)).first()->isVisible());
    }
}

QTEST_MAIN(TestBookReportTriggers)
#include "tst_bookreporttriggers.moc"
