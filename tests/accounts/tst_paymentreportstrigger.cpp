// The main window's request for the account-wise ledger report: built on the first request, reloaded on each.
#include "accounts/ledgerstore.h"
#include "accountstestutil.h"
#include "core/clock.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>

using namespace AccountsTest;

// Each run builds its own test database and then drives the main window through its menu action,
// as an operator would.
class TestPaymentReportsTrigger : public QObject
{
    Q_OBJECT

private slots:
    void requestBuildsOnceAndReloadsEachTime();
};

void TestPaymentReportsTrigger::requestBuildsOnceAndReloadsEachTime()
{
    TestDatabase fixture;
    // Fixes the clock at 30 April 2026, 09:00. The screen's default range can then be checked
    // against known dates: from 30 March to 30 April, one month back.
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(9, 0)));
    LedgerStore::ensureLedgerSchema(fixture.db());
    ScriptedPrompts prompts;
    MainWindow window;
    // No window of that name exists before the menu is used, so the first trigger is what builds
    // the screen.
    QVERIFY(windowsNamed(QStringLiteral("paymentreports")).isEmpty());

    QAction *menuAction = window.findChild<QAction *>(QStringLiteral("actionPayment_Report"));
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *screen = onlyWindow(QStringLiteral("paymentreports"));
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    // The report opens as its own top-level window and not inside the main window.
    QVERIFY(!screen->parentWidget());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Account Wise Ledger Report"));
    QCOMPARE(child<QDateEdit>(screen, "dateFrom")->date(), QDate(2026, 3, 30));
    QCOMPARE(child<QDateEdit>(screen, "dateTo")->date(), QDate(2026, 4, 30));
    QCOMPARE(comboItems(child<QComboBox>(screen, "cmbAccount")),
             (QStringList{"--- All Accounts ---", "Cash Account", "HDFC Bank Account", "SBI Bank Account"}));
    auto *grid = child<QTableWidget>(screen, "tablePaymentGrid");
    QCOMPARE(grid->rowCount(), 2);

    // A fee saved meanwhile shows on the next request, in the same window.
    addFeeReceipt(fixture, 1200);
    // The window is closed, not destroyed. The second trigger must find this same object and
    // reload it, so the grid pointer taken earlier stays valid and now reads three rows.
    screen->close();
    menuAction->trigger();
    QCOMPARE(onlyWindow(QStringLiteral("paymentreports")), screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(child<QLabel>(screen, "lblClosingBalance")->text(), QStringLiteral("Closing Balance: ₹ 1200.00 Dr (+)"));
    // No prompt was raised at any point in the two requests.
    QVERIFY(prompts.messages().isEmpty());
    Clock::reset();
}

QTEST_MAIN(TestPaymentReportsTrigger)
#include "tst_paymentreportstrigger.moc"
