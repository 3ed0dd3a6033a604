// The cash question before a payment looks at the payment's day and every later day: voucher entry, staff advance and salary.
#include "accounts/paymentsources.h"
#include "accounts/voucherentry.h"
#include "core/clock.h"
#include "core/textformat.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payrolltestutil.h"
#include "payroll/staffadvance.h"
#include "statements/statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace ScreenTest;

namespace {

// Every payment here is made on 25 April 2026 (the day it is typed in).
const QDateTime kTypedIn(QDate(2026, 4, 25), QTime(11, 0));

// Selects the item whose data is the ledger's name (the text carries its balance).
bool chooseLedger(QComboBox *combo, const QString &ledger)
{
    const int index = combo->findData(ledger);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

// Pays 4,000 out of "Cash Account" on the screen, dated `date` where the
// screen takes a date (the salary is paid on the day it is processed).
void pay(const QString &screenName, const QDate &date)
{
    if (screenName == QLatin1String("voucher entry")) {
        voucherentry entry;
        QVERIFY(choose(child<QComboBox>(&entry, "cmbVoucherType"), QStringLiteral("Payment")));
        QVERIFY(choose(child<QComboBox>(&entry, "cmbAccountHead"), QStringLiteral("Cash Account")));
        child<QDateEdit>(&entry, "dateEditVoucher")->setDate(date);
        child<QLineEdit>(&entry, "txtPaidTo")->setText(QStringLiteral("Sharma Stationers"));
        child<QLineEdit>(&entry, "txtAmount")->setText(QStringLiteral("4,000"));
        QVERIFY(choose(child<QComboBox>(&entry, "cmbRemarks"), QStringLiteral("Stationery")));
        child<QPushButton>(&entry, "btnSaveVoucher")->click();
    } else if (screenName == QLatin1String("staff advance")) {
        staffadvance advance;
        QVERIFY(choose(child<QComboBox>(&advance, "cmbStaff"), QStringLiteral("Asha Rao")));
        QVERIFY(chooseLedger(child<QComboBox>(&advance, "cmbPaymentSource"), QStringLiteral("Cash Account")));
        child<QDateEdit>(&advance, "dtAdvanceDate")->setDate(date);
        child<QLineEdit>(&advance, "txtAmount")->setText(QStringLiteral("4000"));
        child<QPushButton>(&advance, "btnSaveAdvance")->click();
    } else {
        generatemonthlysalary salaries;
        child<QPushButton>(&salaries, "btnLoadStaff")->click();
        child<QTableWidget>(&salaries, "tablePayroll")->setCurrentCell(0, 0);
        child<QPushButton>(&salaries, "btnProcessSalary")->click();
    }
}

// What a payment would have stored: vouchers, advances, month records.
QList<int> written(const TestDatabase &fixture)
{
    return {fixture.count(QStringLiteral("voucher_headers")), fixture.count(QStringLiteral("voucher_details")),
            fixture.count(QStringLiteral("staff_advance")),
            fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM monthly_salary_generation")).toInt()};
}

} // namespace

class TestPaymentSources : public QObject
{
    Q_OBJECT

private slots:
    void cashShortOnALaterDayAsksFirst_data();
    void cashShortOnALaterDayAsksFirst();

    void cleanup() { Clock::reset(); }
};

// "Cash Account" opens with 10,000. Before the payment of 4,000, a payment of
// 8,000 was booked for a later day than the payment's: the day itself bears
// the 4,000, the later day does not. A receipt booked for a day in between
// covers it. The question names the later day and what the cash comes to
// then; No stores nothing.
void TestPaymentSources::cashShortOnALaterDayAsksFirst_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QDate>("paidOn");       // the date the payment is typed with
    QTest::addColumn<QString>("booked");     // how the 8,000 was paid: "voucher" or "advance"
    QTest::addColumn<QDate>("bookedOn");
    QTest::addColumn<QString>("receivedOn"); // a receipt of 3,000 booked before the later day, or none
    QTest::addColumn<QString>("question");   // empty: no question

    const auto question = [](const QString &paidOn, const QString &later) {
        return QStringLiteral("Cash Account holds ₹ 10000.00 as on %1, and the ₹ 4000.00 to be paid out of it leaves "
                              "₹ 6000.00 that day.\nWith what is booked for the days after, the balance in cash falls "
                              "to ₹ -2000.00 on %2.\n\nSave it all the same?")
            .arg(paidOn, later);
    };
    const QDate today = kTypedIn.date();
    // Typed in on 25 April, dated 10 April, after 8,000 was paid on 20 April.
    for (const QString &screen : {QStringLiteral("voucher entry"), QStringLiteral("staff advance")}) {
        QTest::addRow("%s, back-dated", qPrintable(screen))
            << screen << QDate(2026, 4, 10) << "voucher" << QDate(2026, 4, 20) << ""
            << question(QStringLiteral("10-Apr-2026"), QStringLiteral("20-Apr-2026"));
    }
    // Dated today, after 8,000 was booked ahead for 30 April.
    for (const QString &screen :
         {QStringLiteral("voucher entry"), QStringLiteral("staff advance"), QStringLiteral("salary")}) {
        QTest::addRow("%s, a bill booked ahead", qPrintable(screen))
            << screen << today << "voucher" << QDate(2026, 4, 30) << ""
            << question(QStringLiteral("25-Apr-2026"), QStringLiteral("30-Apr-2026"));
    }
    QTest::newRow("salary, an advance booked ahead")
        << "salary" << today << "advance" << QDate(2026, 4, 28) << ""
        << question(QStringLiteral("25-Apr-2026"), QStringLiteral("28-Apr-2026"));
    // 10,000 - 4,000 + 3,000 - 8,000 leaves 1,000 on 30 April.
    QTest::newRow("voucher entry, a receipt booked between")
        << "voucher entry" << QDate(2026, 4, 10) << "voucher" << QDate(2026, 4, 30) << "2026-04-29" << "";
    QTest::newRow("salary, a receipt booked between")
        << "salary" << today << "voucher" << QDate(2026, 4, 30) << "2026-04-26" << "";
}

void TestPaymentSources::cashShortOnALaterDayAsksFirst()
{
    QFETCH(QString, screen);
    QFETCH(QDate, paidOn);
    QFETCH(QString, booked);
    QFETCH(QDate, bookedOn);
    QFETCH(QString, receivedOn);
    QFETCH(QString, question);
    TestDatabase fixture;
    StatementsTest::createLedgerHeads(fixture);
    StatementsTest::setOpening(fixture, QStringLiteral("Cash Account"), 10000, QStringLiteral("Asset/Receivable (+)"));
    // Ravi Kumar (staff ID 1) takes the advance booked ahead; Asha Rao is
    // paid 4,000 for April and advanced the 4,000.
    PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000002"));
    PayrollTest::insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    PayrollTest::insertProfile(fixture, QStringLiteral("Asha Rao"), 4000);
    if (booked == QLatin1String("advance"))
        BooksTest::addStaffAdvance(fixture, QStringLiteral("ADV-20260420-1"), toStoredDate(bookedOn),
                                   QStringLiteral("Cash Account"), 8000);
    else
        BooksTest::addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), toStoredDate(bookedOn),
                                   QStringLiteral("Payment"), QStringLiteral("Cash Account"),
                                   QStringLiteral("Maintenance"), 8000);
    if (!receivedOn.isEmpty())
        BooksTest::addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), receivedOn, QStringLiteral("Receipt"),
                                   QStringLiteral("Cash Account"), QStringLiteral("Tuition Fees"), 3000);
    Clock::setNow(kTypedIn);
    ScriptedPrompts prompts;
    const QList<int> before = written(fixture);
    // The salary's source, as its list offers it; the cash holds 10,000 today.
    if (screen == QLatin1String("salary"))
        prompts.answerItem(QStringLiteral("Cash Account (₹ %1)")
                               .arg(formatMoney(PaymentSources::balanceAsOn(fixture.db(), QStringLiteral("Cash Account")))));
    if (question.isEmpty())
        prompts.answerButton(QMessageBox::Yes);   // the confirmation of voucher entry and salary
    pay(screen, paidOn);

    if (question.isEmpty()) {
        QVERIFY2(!prompts.messageTitles().contains(QStringLiteral("Not Enough Cash")),
                 qPrintable(prompts.messageTitles().join(QLatin1Char(','))));
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QVERIFY(written(fixture) != before);
        return;
    }
    QCOMPARE(prompts.messageTitles(), QStringList{"Not Enough Cash"});
    QCOMPARE(prompts.lastMessage().text, question);
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
    QCOMPARE(written(fixture), before);
}

QTEST_MAIN(TestPaymentSources)
#include "tst_paymentsources.moc"
