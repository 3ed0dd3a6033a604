// The main window and the voucher screens: built with it, one window each, titles, fresh numbers and reloads.
#include "accounts/ledgerstore.h"
#include "accounts/voucher_payments.h"
#include "accounts/voucherentry.h"
#include "accountstestutil.h"
#include "core/clock.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace AccountsTest;

namespace {

// Sends a window-activation event straight to the widget, so a screen's activation handling runs
// without a window manager or a shown window.
void activate(QWidget *window)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

// Each slot builds its own TestDatabase, ScriptedPrompts and MainWindow, so no screen or row
// carries over from one test to the next.
class TestVoucherTriggers : public QObject
{
    Q_OBJECT

private slots:
    void bothScreensAreBuiltOnRequest();
    void voucherEntryRequestRenumbersAndReloadsHeads();
    void activatingVoucherEntryReloadsItsHeads();
    void registerRequestKeepsItsFiltersAndRows();
};

void TestVoucherTriggers::bothScreensAreBuiltOnRequest()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // Neither screen exists right after the main window is constructed; each is built only when
    // first asked for.
    QVERIFY(windowsNamed(QStringLiteral("voucherentry")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("voucher_payments")).isEmpty());
    // The book's indexes, which the register and the books need, are made at start-up all the same.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_voucher_headers_date'"))
                 .toInt(),
             1);

    // The first request builds each screen as one top-level window; later checks compare against
    // these exact pointers to prove no second window is made.
    QWidget *entry = window.voucherEntryScreen();
    QWidget *register_ = window.voucherPaymentsScreen();
    QCOMPARE(windowsNamed(QStringLiteral("voucherentry")), QList<QWidget *>{entry});
    QCOMPARE(windowsNamed(QStringLiteral("voucher_payments")), QList<QWidget *>{register_});
    // Building a screen does not show it; only a trigger such as the button or the menu action
    // does.
    QVERIFY(!entry->isVisible());
    QVERIFY(!register_->isVisible());
    // Their constructors' work is done: the number is there.
    QCOMPARE(child<QLineEdit>(entry, "txtVoucherNo")->text().left(4), QStringLiteral("VCH-"));
    // Any prompt raised while building would land in the scripted prompts and fail here.
    QVERIFY(prompts.messages().isEmpty());
}

void TestVoucherTriggers::voucherEntryRequestRenumbersAndReloadsHeads()
{
    TestDatabase fixture;
    // The fixed clock sets the year and month that a fresh voucher number carries, so the first
    // number here is VCH-202604-0001.
    Clock::setNow(QDateTime(QDate(2026, 4, 14), QTime(9, 0)));
    ScriptedPrompts prompts;
    MainWindow window;
    auto *screen = window.voucherEntryScreen();
    QVERIFY(screen);
    auto *number = child<QLineEdit>(screen, "txtVoucherNo");
    QCOMPARE(number->text(), QStringLiteral("VCH-202604-0001"));

    // Payroll posts meanwhile, and a head is added: the request shows both.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES ('PRL-APR26-1', '2026-04-13')"));
    // Running the heads table's statement gives addHead a table to write into.
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    addHead(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 10, QStringLiteral("Asset/Receivable (+)"));
    auto *amount = child<QLineEdit>(screen, "txtAmount");
    amount->setText(QStringLiteral("75"));

    // By the dashboard button and by the menu: the same window.
    child<QPushButton>(&window, "voucherBtn")->click();
    QCOMPARE(windowsNamed(QStringLiteral("voucherentry")), QList<QWidget *>{screen});
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Day Book Financial Voucher Entry System"));
    QCOMPARE(number->text(), QStringLiteral("VCH-202604-0002"));
    QVERIFY(comboItems(child<QComboBox>(screen, "cmbAccountHead")).contains(QStringLiteral("Cash Account")));
    QCOMPARE(amount->text(), QStringLiteral("75"));   // typed values stay

    // Closing only hides the screen, so the menu action below must show the same instance again
    // rather than build a new one.
    screen->close();
    window.findChild<QAction *>(QStringLiteral("actionVoucher_Entry"))->trigger();
    QCOMPARE(windowsNamed(QStringLiteral("voucherentry")), QList<QWidget *>{screen});
    QVERIFY(screen->isVisible());
    QVERIFY(prompts.messages().isEmpty());
}

void TestVoucherTriggers::activatingVoucherEntryReloadsItsHeads()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    addHead(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 0, QStringLiteral("Asset/Receivable (+)"));
    MainWindow window;
    auto *screen = window.voucherEntryScreen();
    QVERIFY(screen);
    auto *heads = child<QComboBox>(screen, "cmbAccountHead");
    // A head is chosen before the reload so the check can show that the selection survives it.
    heads->setCurrentText(QStringLiteral("Cash Account"));
    const QString number = child<QLineEdit>(screen, "txtVoucherNo")->text();

    // These rows are written after the screen loaded, so only the activation below can bring them
    // in.
    addHead(fixture, QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Asset/Receivable (+)"));
    addLine(fixture, QStringLiteral("VCH-202604-0003"), QStringLiteral("Cash Account"), 40, 0);
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES ('PRL-APR26-1', '2026-04-13')"));
    activate(screen);
    // The placeholder stays first, and the head added after loading now appears.
    QCOMPARE(comboItems(heads), (QStringList{"Select Account Head (Cash/Bank)", "Axis Bank", "Cash Account"}));
    QCOMPARE(heads->currentText(), QStringLiteral("Cash Account"));
    // The label's balance comes from the 40 posted to Cash Account by the added line, whose
    // opening figure is 0.
    QCOMPARE(child<QLabel>(screen, "lblAccountHead")->text(),
             QStringLiteral("Account Head (Live Balance: ₹ 40.00 Available):*"));
    // Activation does not renumber.
    QCOMPARE(child<QLineEdit>(screen, "txtVoucherNo")->text(), number);
}

void TestVoucherTriggers::registerRequestKeepsItsFiltersAndRows()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(9, 0)));
    ScriptedPrompts prompts;
    MainWindow window;
    auto *screen = window.voucherPaymentsScreen();
    QVERIFY(screen);
    auto *table = child<QTableWidget>(screen, "tableReport");
    // A filter typed before the request must still be there afterwards.
    child<QLineEdit>(screen, "txtSearch")->setText(QStringLiteral("Parent"));

    // Written after the last load: the request does not reload.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, total_amount) "
                                "VALUES ('VCH-202604-0001', '2026-04-20', 'Receipt', 'Parent', 10)"));
    QAction *report = window.findChild<QAction *>(QStringLiteral("actionVoucher_Report"));
    report->trigger();
    QCOMPARE(windowsNamed(QStringLiteral("voucher_payments")), QList<QWidget *>{screen});
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Voucher Payments Report"));
    QCOMPARE(child<QLineEdit>(screen, "txtSearch")->text(), QStringLiteral("Parent"));
    // The header written after the screen's last load is absent, which shows the request reshowed
    // the screen without reloading it.
    QCOMPARE(table->rowCount(), 0);

    // A destroyed register is built again on the next request.
    delete screen;
    report->trigger();
    QCOMPARE(windowsNamed(QStringLiteral("voucher_payments")).size(), 1);
    auto *rebuilt = windowsNamed(QStringLiteral("voucher_payments")).first();
    QVERIFY(rebuilt->isVisible());
    // The rebuilt register loads afresh and finds the one header written earlier.
    QCOMPARE(child<QTableWidget>(rebuilt, "tableReport")->rowCount(), 1);
}

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestVoucherTriggers)
#include "tst_vouchertriggers.moc"
