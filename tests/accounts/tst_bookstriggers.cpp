// The main window's requests for the ledger heads and opening balances: one window each, its title, the activation reload.
#include "accounts/accounts.h"
#include "accounts/openingbalance.h"
#include "accountstestutil.h"
#include "app/mainwindow.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace AccountsTest;

namespace {

// Sends a WindowActivate event straight to the widget and returns once it is handled, so the
// screen's activation handling runs without the window system focusing anything.
void activate(QWidget *window)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

class TestBooksTriggers : public QObject
{
    Q_OBJECT

private slots:
    void screensAreBuiltOnFirstRequestOnly();
    void menuRequestShowsOneTitledWindow_data();
    void menuRequestShowsOneTitledWindow();
    void activatingLedgerHeadsReloadsListWithoutCopying();
    void broughtForwardListsFollowTheHeads_data();
    void broughtForwardListsFollowTheHeads();
    void destroyedLedgerHeadsScreenIsBuiltAgain();
};

// Constructing the main window alone must build neither screen and must write no heads, so the
// account_heads table still has no rows.
void TestBooksTriggers::screensAreBuiltOnFirstRequestOnly()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(windowsNamed(QStringLiteral("accounts")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("openingbalance")).isEmpty());
    // Nothing has written the heads yet (start-up makes their table empty).
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 0);
}

void TestBooksTriggers::menuRequestShowsOneTitledWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    // Each row gives the menu action's object name, the object name the shown screen is looked up
    // by, and the expected title.
    QTest::newRow("ledger heads") << QStringLiteral("actionAccount_Head_Ledger_Master") << QStringLiteral("accounts")
                                  << QStringLiteral("Account Head / Ledger Master Configuration");
    QTest::newRow("opening balances") << QStringLiteral("actionOpening_Balance_Setup")
                                      << QStringLiteral("openingbalance") << QStringLiteral("Opening Balance");
}

void TestBooksTriggers::menuRequestShowsOneTitledWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);

    menuAction->trigger();
    QList<QWidget *> shown = windowsNamed(screen);
    QCOMPARE(shown.size(), 1);
    QWidget *first = shown.first();
    QVERIFY(first->isVisible());
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->windowTitle(), title);
    // Both the minimise and the maximise button flags must be set on the screen's window.
    QVERIFY(first->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(first->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Closed and retitled, the screen must come back as the same widget with its title set again
    // and no message shown.
    first->close();
    first->setWindowTitle(QStringLiteral("changed"));
    menuAction->trigger();
    QCOMPARE(windowsNamed(screen), QList<QWidget *>{first});
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), title);
    QVERIFY(prompts.messages().isEmpty());
}

void TestBooksTriggers::activatingLedgerHeadsReloadsListWithoutCopying()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerAccountLedgerMaster();
    auto *screen = qobject_cast<accounts *>(windowsNamed(QStringLiteral("accounts")).value(0));
    QVERIFY(screen);
    auto *list = child<QTableWidget>(screen, "tableLedgerList");
    // Three rows are the heads the fixture starts with.
    QCOMPARE(list->rowCount(), 3);

    // A new head and a 25.00 debit on Cash Account are written behind the open screen; only the
    // activation event can bring them into the list.
    addHead(fixture, QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"), 0,
            QStringLiteral("Asset/Receivable (+)"));
    addLine(fixture, QStringLiteral("V1"), QStringLiteral("Cash Account"), 25, 0);
    activate(screen);
    QCOMPARE(list->rowCount(), 4);
    // The row is found by the head's name in column 1; column 5 shows the balance with its side,
    // here 25.00 Dr.
    QCOMPARE(list->item(rowWith(list, 1, QStringLiteral("Cash Account")), 5)->text(), QStringLiteral("25.00 Dr"));
    // The reload lists heads; only a save, a delete or a new screen copies them.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE account_name = 'Axis Bank'")).toInt(), 0);

    // Activating the opening-balance screen reloads nothing of the heads.
    window.triggerOpeningBalance();
    // A further head is written while the opening-balance screen is activated; the heads list
    // staying at four rows shows that this activation does not reach the heads screen.
    addHead(fixture, QStringLiteral("Kotak Bank"), QStringLiteral("Bank Accounts"), 0,
            QStringLiteral("Asset/Receivable (+)"));
    activate(windowsNamed(QStringLiteral("openingbalance")).value(0));
    QCOMPARE(list->rowCount(), 4);
}

void TestBooksTriggers::broughtForwardListsFollowTheHeads_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("combo");
    // The expected lists start with the placeholder and then follow name order. The bank
    // reconciliation lists only the heads in the "Bank Accounts" group, so "Cash Account" and
    // "Petty Cash" never appear in it.
    QTest::addColumn<QStringList>("afterRename");   // after "HDFC Bank Account" became "HDFC Bank A/c" and "Petty Cash" came
    QTest::addColumn<QStringList>("afterClose");    // after it was closed and "Axis Bank" came
    // Built once and kept, each listed the heads of its first opening: the
    // ledger statements then added up to 5,000 against 16,800 in every
    // other reader.
    QTest::newRow("ledger statement")
        << QStringLiteral("actionAccount_Ledger_Statements") << QStringLiteral("ledgerstatements")
        << QStringLiteral("cmbLedgerFilter")
        << QStringList{"--- Choose Ledger Account Head ---", "Cash Account", "HDFC Bank A/c", "Petty Cash",
                       "SBI Bank Account"}
        << QStringList{"--- Choose Ledger Account Head ---", "Axis Bank", "Cash Account", "HDFC Bank A/c", "Petty Cash",
                       "SBI Bank Account"};
    QTest::newRow("bank reconciliation")
        << QStringLiteral("actionBank_Reconciliation") << QStringLiteral("bankreconciliation")
        << QStringLiteral("cmbBankLedger")
        << QStringList{"--- Choose Active Bank Ledger ---", "HDFC Bank A/c", "SBI Bank Account"}
        << QStringList{"--- Choose Active Bank Ledger ---", "Axis Bank", "HDFC Bank A/c", "SBI Bank Account"};
    QTest::newRow("opening balances")
        << QStringLiteral("actionOpening_Balance_Setup") << QStringLiteral("openingbalance")
        << QStringLiteral("cmbLedgerSelect")
        << QStringList{"--- Select Account Head ---", "Cash Account", "HDFC Bank A/c", "Petty Cash", "SBI Bank Account"}
        << QStringList{"--- Select Account Head ---", "Axis Bank", "Cash Account", "HDFC Bank A/c", "Petty Cash",
                       "SBI Bank Account"};
}

void TestBooksTriggers::broughtForwardListsFollowTheHeads()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, combo);
    QFETCH(QStringList, afterRename);
    QFETCH(QStringList, afterClose);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerAccountLedgerMaster();
    auto *heads = qobject_cast<accounts *>(windowsNamed(QStringLiteral("accounts")).value(0));
    QVERIFY(heads);
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *shown = windowsNamed(screen).value(0);
    QVERIFY(shown);
    // The screen must be the active window before a head is chosen in its list.
    QVERIFY(QTest::qWaitForWindowActive(shown, ScreenTest::kNoTimeLimit));
    auto *list = child<QComboBox>(shown, qPrintable(combo));
    // SBI Bank Account is picked so the test can check that the choice survives each reload of the
    // list.
    QVERIFY(choose(list, QStringLiteral("SBI Bank Account")));

    // On the head master, with the screen still open behind it.
    window.triggerAccountLedgerMaster();
    // Requesting the heads master again brings it in front while the other screen stays open.
    QVERIFY(QTest::qWaitForWindowActive(heads, ScreenTest::kNoTimeLimit));
    auto *headList = child<QTableWidget>(heads, "tableLedgerList");
    // With an empty from, the form is cleared to enter a new head; otherwise the row of the head
    // named from is selected so the save edits it. The group is chosen by its text, and the save
    // button is clicked.
    const auto saveHead = [&](const QString &from, const QString &name, const QString &group) {
        if (from.isEmpty())
            child<QPushButton>(heads, "btnClearForm")->click();
        else
            headList->selectRow(rowWith(headList, 1, from));
        child<QLineEdit>(heads, "txtLedgerName")->setText(name);
        auto *groups = child<QComboBox>(heads, "cmbAccountGroup");
        groups->setCurrentIndex(groups->findText(group));
        child<QPushButton>(heads, "btnSaveLedger")->click();
    };
    saveHead(QStringLiteral("HDFC Bank Account"), QStringLiteral("HDFC Bank A/c"), QStringLiteral("Bank Accounts"));
    saveHead(QString(), QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"));
    // Each of the two saves must report Success, and there must be no other message.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success"}));

    // Brought forward again from the menu while open: the heads as they
    // are now, the choice kept.
    menuAction->trigger();
    QVERIFY(QTest::qWaitForWindowActive(shown, ScreenTest::kNoTimeLimit));
    QCOMPARE(comboItems(list), afterRename);
    QCOMPARE(list->currentText(), QStringLiteral("SBI Bank Account"));

    // Closed, then opened again.
    shown->close();
    // Axis Bank is saved while the screen is closed, so the reopened screen must read the heads
    // again when it is requested.
    saveHead(QString(), QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"));
    menuAction->trigger();
    QVERIFY(QTest::qWaitForWindowActive(shown, ScreenTest::kNoTimeLimit));
    // The reopened screen is the same widget, not a second one.
    QCOMPARE(windowsNamed(screen), QList<QWidget *>{shown});
    QCOMPARE(comboItems(list), afterClose);
    QCOMPARE(list->currentText(), QStringLiteral("SBI Bank Account"));
}

void TestBooksTriggers::destroyedLedgerHeadsScreenIsBuiltAgain()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerAccountLedgerMaster();
    // Deleting the only heads screen must leave no window of that name.
    delete windowsNamed(QStringLiteral("accounts")).value(0);
    QVERIFY(windowsNamed(QStringLiteral("accounts")).isEmpty());
    // Activating the main window after the deletion must not reach the destroyed screen.
    activate(&window);   // no stale screen is reached

    // The next request must build one new, visible heads screen.
    window.triggerAccountLedgerMaster();
    QCOMPARE(windowsNamed(QStringLiteral("accounts")).size(), 1);
    QVERIFY(windowsNamed(QStringLiteral("accounts")).first()->isVisible());
}

QTEST_MAIN(TestBooksTriggers)
#include "tst_bookstriggers.moc"
