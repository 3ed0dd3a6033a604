// Dates the screens propose from today: shown again on a later day, or saved after midnight, they give that day; a date the operator set stays.
#include "accounts/accountstestutil.h"
#include "accounts/daybook.h"
#include "accounts/ledgerstatements.h"
#include "accounts/ledgerstore.h"
#include "accounts/paymentreports.h"
#include "accounts/voucher_payments.h"
#include "accounts/voucherentry.h"
#include "app/mainwindow.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/proposeddate.h"
#include "fees/dailyfeereport.h"
#include "fees/feecollection.h"
#include "fees/feetestutil.h"
#include "payroll/payrolltestutil.h"
#include "payroll/salarysetup.h"
#include "payroll/staffadvance.h"
#include "services/canteen.h"
#include "services/transport.h"
#include "staff/leavemanagement.h"
#include "staff/staffattendance.h"
#include "staff/staffexitmanager.h"
#include "staff/staffmaster.h"
#include "students/studentadmission.h"
#include "students/transfercertificate.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>

using namespace ScreenTest;

namespace {

const QDateTime kSixthMorning(QDate(2026, 4, 6), QTime(10, 0));
const QDateTime kSixthLate(QDate(2026, 4, 6), QTime(23, 40));
const QDateTime kSeventhAfterMidnight(QDate(2026, 4, 7), QTime(0, 20));
const QDateTime kSeventhMorning(QDate(2026, 4, 7), QTime(9, 15));
const QDate kOperatorsDate(2026, 4, 2);

// One date field that starts at today: its screen, and what it proposes for a day.
struct ProposingField
{
    const char *row;
    std::function<QWidget *()> build;
    const char *edit;
    DateFromToday expected;
};

template<typename Screen>
std::function<QWidget *()> builder()
{
    return [] { return static_cast<QWidget *>(new Screen(nullptr)); };
}

const QList<ProposingField> &proposingFields()
{
    static const DateFromToday sameDay = [](const QDate &today) { return today; };
    static const QList<ProposingField> fields = {
        {"fee counter", builder<feecollection>(), "dateTransaction", sameDay},
        {"daily fee report from", builder<dailyfeereport>(), "dateFrom", daysBeforeToday(6)},
        {"daily fee report to", builder<dailyfeereport>(), "dateTo", sameDay},
        {"voucher entry", builder<voucherentry>(), "dateEditVoucher", sameDay},
        {"voucher register from", builder<voucher_payments>(), "dateFrom", daysBeforeToday(30)},
        {"voucher register to", builder<voucher_payments>(), "dateTo", sameDay},
        {"day book", builder<daybook>(), "dateFilter", sameDay},
        {"ledger statement from", builder<ledgerstatements>(), "dateFrom", startOfThisMonth()},
        {"ledger statement to", builder<ledgerstatements>(), "dateTo", sameDay},
        {"cash and bank ledger from", builder<paymentreports>(), "dateFrom", monthsBeforeToday(1)},
        {"cash and bank ledger to", builder<paymentreports>(), "dateTo", sameDay},
        {"staff advance", builder<staffadvance>(), "dtAdvanceDate", sameDay},
        {"salary set-up joining", builder<salarysetup>(), "dateDOJ", sameDay},
        {"staff register joining", builder<staffmaster>(), "dtJoining", sameDay},
        {"staff register birth", builder<staffmaster>(), "dtBirth", yearsBeforeToday(25)},
        {"staff exit", builder<staffexitmanager>(), "dateExit", sameDay},
        {"leave from", builder<leavemanagement>(), "dateFrom", sameDay},
        {"leave to", builder<leavemanagement>(), "dateTo", sameDay},
        {"attendance day", builder<staffattendance>(), "dateAttendance", sameDay},
        {"attendance report from", builder<staffattendance>(), "dateFrom", daysBeforeToday(7)},
        {"attendance report to", builder<staffattendance>(), "dateTo", sameDay},
        {"admission date", builder<StudentAdmission>(), "dateAdmission", sameDay},
        {"admission birth", builder<StudentAdmission>(), "dateDOB", yearsBeforeToday(16)},
        {"transfer certificate", builder<transfercertificate>(), "dateIssue", sameDay},
        {"canteen sale", builder<canteen>(), "dateEntry", sameDay},
        {"canteen report from", builder<canteen>(), "dateFrom", daysBeforeToday(30)},
        {"canteen report to", builder<canteen>(), "dateTo", sameDay},
        {"transport entry", builder<transport>(), "dateEntry", sameDay},
        {"transport report from", builder<transport>(), "dateFrom", daysBeforeToday(30)},
        {"transport report to", builder<transport>(), "dateTo", sameDay},
    };
    return fields;
}

// The three screens where money is taken or paid on a day, each filled for
// a save and saved; the date stored is read back.
enum class Desk { Counter, Voucher, Advance };

void seedDesk(const TestDatabase &fixture, Desk desk)
{
    switch (desk) {
    case Desk::Counter:
        FeeTest::addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Rao"),
                            QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2026-2027"));
        FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                              {{QStringLiteral("Tuition Fee"), 12000}});
        break;
    case Desk::Voucher:
        QVERIFY(fixture.exec(LedgerStore::accountHeadsTableStatement()));
        AccountsTest::addHead(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 0,
                              QStringLiteral("Asset/Receivable (+)"));
        break;
    case Desk::Advance:
        QVERIFY(fixture.exec(LedgerStore::accountHeadsTableStatement()));
        PayrollTest::insertAccount(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"));
        AccountsTest::addHead(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 50000,
                              QStringLiteral("Asset/Receivable (+)"));
        PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
        break;
    }
}

QWidget *buildDesk(Desk desk)
{
    switch (desk) {
    case Desk::Counter:
        return new feecollection(nullptr);
    case Desk::Voucher:
        return new voucherentry(nullptr);
    case Desk::Advance:
        return new staffadvance(nullptr);
    }
    return nullptr;
}

QDateEdit *deskDate(QWidget *screen, Desk desk)
{
    switch (desk) {
    case Desk::Counter:
        return child<QDateEdit>(screen, "dateTransaction");
    case Desk::Voucher:
        return child<QDateEdit>(screen, "dateEditVoucher");
    case Desk::Advance:
        return child<QDateEdit>(screen, "dtAdvanceDate");
    }
    return nullptr;
}

void fillDesk(QWidget *screen, Desk desk)
{
    switch (desk) {
    case Desk::Counter:
        child<QLineEdit>(screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
        child<QLineEdit>(screen, "txtPaidAmount")->setText(QStringLiteral("5000"));
        break;
    case Desk::Voucher:
        child<QComboBox>(screen, "cmbVoucherType")->setCurrentText(QStringLiteral("Receipt"));
        QVERIFY(choose(child<QComboBox>(screen, "cmbAccountHead"), QStringLiteral("SBI Bank Account")));
        child<QLineEdit>(screen, "txtAmount")->setText(QStringLiteral("500"));
        QVERIFY(choose(child<QComboBox>(screen, "cmbRemarks"), QStringLiteral("Tuition Fees")));
        break;
    case Desk::Advance:
        QVERIFY(choose(child<QComboBox>(screen, "cmbStaff"), QStringLiteral("Ravi Kumar")));
        QVERIFY(child<QComboBox>(screen, "cmbPaymentSource")->count() > 1);
        child<QComboBox>(screen, "cmbPaymentSource")->setCurrentIndex(1);
        child<QLineEdit>(screen, "txtAmount")->setText(QStringLiteral("1000"));
        break;
    }
}

void saveDesk(QWidget *screen, Desk desk)
{
    const char *button = desk == Desk::Counter ? "btnSaveReceipt"
        : desk == Desk::Voucher                ? "btnSaveVoucher"
                                               : "btnSaveAdvance";
    child<QPushButton>(screen, button)->click();
}

QVariant storedDate(const TestDatabase &fixture, Desk desk)
{
    switch (desk) {
    case Desk::Counter:
        return fixture.scalar(QStringLiteral("SELECT date FROM fee_receipts"));
    case Desk::Voucher:
        return fixture.scalar(QStringLiteral("SELECT voucher_date FROM voucher_headers"));
    case Desk::Advance:
        return fixture.scalar(QStringLiteral("SELECT advance_date FROM staff_advance"));
    }
    return {};
}

// Types over the first part of the edit (the day, or the month, as its
// format has it) what it shows, as an operator who keys in the date a
// voucher should have and finds it already there: the date does not change.
void typeTheDayShown(QDateEdit *edit)
{
    const QDate shown = edit->date();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, edit->sectionText(edit->sectionAt(0)));
    QCOMPARE(edit->date(), shown);
    QVERIFY(!holdsProposal(edit));
}

} // namespace

Q_DECLARE_METATYPE(Desk)

class TestProposedDate : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }

    void laterDayProposesTodayUnlessTheOperatorTyped_data();
    void laterDayProposesTodayUnlessTheOperatorTyped();
    void openedFromTheMenuNextMorning_data();
    void openedFromTheMenuNextMorning();
    void savedAfterMidnightOnAScreenLeftOpen_data();
    void savedAfterMidnightOnAScreenLeftOpen();
    void clearProposesAgainAfterAnOperatorsDate();
    void theProposedDayTypedOrPickedStays_data();
    void theProposedDayTypedOrPickedStays();
    void numbersFollowTheDateAfterMidnight();
    void yesterdaysEntrySavedAfterMidnightKeepsYesterdaysNumber_data();
    void yesterdaysEntrySavedAfterMidnightKeepsYesterdaysNumber();
    void midnightOnAScreenOnShowProposesTheNewDay_data();
    void midnightOnAScreenOnShowProposesTheNewDay();
};

// Closed in the evening and opened again the next morning, a screen
// proposes that morning's date where the operator left its proposal, and
// keeps a date the operator typed.
void TestProposedDate::laterDayProposesTodayUnlessTheOperatorTyped()
{
    QFETCH(int, field);
    QFETCH(bool, typed);
    const ProposingField &proposing = proposingFields().at(field);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kSixthMorning);
    QWidget *screen = proposing.build();
    auto *edit = child<QDateEdit>(screen, proposing.edit);
    screen->show();
    QCOMPARE(edit->date(), proposing.expected(kSixthMorning.date()));
    QVERIFY(holdsProposal(edit));

    QDate expected = proposing.expected(kSeventhMorning.date());
    if (typed) {
        // An arrow key steps the part of the date under the cursor (up where
        // the part is at its lowest, a month's first day say).
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down);
        if (edit->date() == proposing.expected(kSixthMorning.date()))
            QTest::keyClick(edit, Qt::Key_Up);
        expected = edit->date();
        QVERIFY(expected != proposing.expected(kSixthMorning.date()));
        QVERIFY(!holdsProposal(edit));
    }

    screen->close();
    Clock::setNow(kSeventhMorning);
    screen->show();
    QCOMPARE(edit->date(), expected);
    QCOMPARE(dateToSave(edit), expected);
}

void TestProposedDate::laterDayProposesTodayUnlessTheOperatorTyped_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("typed");
    for (int i = 0; i < proposingFields().size(); ++i) {
        const QString row = QString::fromLatin1(proposingFields().at(i).row);
        QTest::newRow(qPrintable(row + QStringLiteral(", proposed"))) << i << false;
        QTest::newRow(qPrintable(row + QStringLiteral(", typed"))) << i << true;
    }
}

void TestProposedDate::openedFromTheMenuNextMorning_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("edit");
    QTest::newRow("fee counter") << "actionFee_Collection" << "feecollection" << "dateTransaction";
    QTest::newRow("voucher entry") << "actionVoucher_Entry" << "voucherentry" << "dateEditVoucher";
    QTest::newRow("staff advance") << "actionAdvance_Payment" << "staffadvance" << "dtAdvanceDate";
}

void TestProposedDate::openedFromTheMenuNextMorning()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, edit);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kSixthMorning);
    // Started on the 6th and left running overnight.
    MainWindow window;
    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *opened = onlyWindow(screen);
    QVERIFY(opened);
    auto *date = child<QDateEdit>(opened, qPrintable(edit));
    QCOMPARE(date->date(), kSixthMorning.date());
    opened->close();

    Clock::setNow(kSeventhMorning);
    menuAction->trigger();
    QCOMPARE(onlyWindow(screen), opened);
    QCOMPARE(date->date(), kSeventhMorning.date());
}

void TestProposedDate::savedAfterMidnightOnAScreenLeftOpen_data()
{
    QTest::addColumn<Desk>("desk");
    QTest::addColumn<QString>("operatorsDate");   // none, another day, or the day proposed typed over it
    QTest::addColumn<QString>("stored");
    QTest::newRow("fee counter, proposed") << Desk::Counter << "none" << "2026-04-07";
    QTest::newRow("fee counter, picked") << Desk::Counter << "another day" << "2026-04-02";
    QTest::newRow("fee counter, the day proposed typed") << Desk::Counter << "typed" << "2026-04-06";
    QTest::newRow("voucher entry, proposed") << Desk::Voucher << "none" << "2026-04-07";
    QTest::newRow("voucher entry, picked") << Desk::Voucher << "another day" << "2026-04-02";
    QTest::newRow("voucher entry, the day proposed typed") << Desk::Voucher << "typed" << "2026-04-06";
    QTest::newRow("staff advance, proposed") << Desk::Advance << "none" << "2026-04-07";
    QTest::newRow("staff advance, picked") << Desk::Advance << "another day" << "2026-04-02";
    QTest::newRow("staff advance, the day proposed typed") << Desk::Advance << "typed" << "2026-04-06";
}

void TestProposedDate::savedAfterMidnightOnAScreenLeftOpen()
{
    QFETCH(Desk, desk);
    QFETCH(QString, operatorsDate);
    QFETCH(QString, stored);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kSixthLate);
    seedDesk(fixture, desk);
    QWidget *screen = buildDesk(desk);
    screen->show();
    fillDesk(screen, desk);
    QDateEdit *date = deskDate(screen, desk);
    if (operatorsDate == QLatin1String("another day"))
        date->setDate(kOperatorsDate);
    else if (operatorsDate == QLatin1String("typed"))
        typeTheDayShown(date);

    // Midnight passes while the screen stays open and in front.
    Clock::setNow(kSeventhAfterMidnight);
    prompts.answerButton(QMessageBox::Yes); // the voucher's confirmation
    saveDesk(screen, desk);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(storedDate(fixture, desk).toString(), stored);

    if (desk == Desk::Counter) {
        // The dashboard counts the fee taken after midnight as today's.
        const DashboardFigures figures = loadDashboardFigures(fixture.db(), Clock::today());
        QCOMPARE(figures.todaysCollection, operatorsDate == QLatin1String("none") ? 5000.0 : 0.0);
    }
}

void TestProposedDate::clearProposesAgainAfterAnOperatorsDate()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kSixthMorning);
    staffadvance screen;
    screen.show();
    auto *date = child<QDateEdit>(&screen, "dtAdvanceDate");
    date->setDate(kOperatorsDate);

    // The next day the operator clears the form: the date is proposed again
    // and follows the calendar from then on.
    Clock::setNow(kSeventhMorning);
    child<QPushButton>(&screen, "btnClear")->click();
    QCOMPARE(date->date(), kSeventhMorning.date());
    QVERIFY(holdsProposal(date));
    Clock::setNow(kSeventhMorning.addDays(1));
    QCOMPARE(dateToSave(date), kSeventhMorning.date().addDays(1));
}

void TestProposedDate::theProposedDayTypedOrPickedStays_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("picked");
    for (int i = 0; i < proposingFields().size(); ++i) {
        const QString row = QString::fromLatin1(proposingFields().at(i).row);
        QTest::newRow(qPrintable(row + QStringLiteral(", typed"))) << i << false;
        QTest::newRow(qPrintable(row + QStringLiteral(", picked in the calendar"))) << i << true;
    }
}

// The day proposed, typed over or picked in the calendar, is the operator's
// date: it stays past midnight, where the untouched proposal moves on.
void TestProposedDate::theProposedDayTypedOrPickedStays()
{
    QFETCH(int, field);
    QFETCH(bool, picked);
    const ProposingField &proposing = proposingFields().at(field);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kSixthLate);
    QWidget *screen = proposing.build();
    auto *edit = child<QDateEdit>(screen, proposing.edit);
    screen->show();
    const QDate proposed = proposing.expected(kSixthLate.date());
    QCOMPARE(edit->date(), proposed);
    if (picked) {
        if (!edit->calendarPopup())
            QSKIP("this date field has no calendar");
        QTest::mousePress(edit, Qt::LeftButton);
        QTest::mouseRelease(edit, Qt::LeftButton);
        emit edit->calendarWidget()->clicked(proposed);
        QVERIFY(!holdsProposal(edit));
    } else {
        typeTheDayShown(edit);
    }

    Clock::setNow(kSeventhAfterMidnight);
    QCOMPARE(dateToSave(edit), proposed);
    screen->close();
    screen->show();
    QCOMPARE(edit->date(), proposed);
}

// A voucher's number takes the month of its date, and a receipt's
// transaction number the day of its date, when the screen was left open
// over midnight into a new month: the numbers offered before midnight are
// not stored for a date after it. Two desks still never store one number
// twice, and the words say so only when another desk took it.
void TestProposedDate::numbersFollowTheDateAfterMidnight()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QDateTime lastEvening(QDate(2026, 4, 30), QTime(23, 50));
    const QDateTime firstMorning(QDate(2026, 5, 1), QTime(0, 10));
    Clock::setNow(lastEvening);
    seedDesk(fixture, Desk::Counter);
    seedDesk(fixture, Desk::Voucher);
    voucherentry voucher;
    feecollection counter;
    voucher.show();
    counter.show();
    fillDesk(&voucher, Desk::Voucher);
    fillDesk(&counter, Desk::Counter);
    QCOMPARE(child<QLineEdit>(&voucher, "txtVoucherNo")->text(), QStringLiteral("VCH-202604-0001"));
    QCOMPARE(child<QLineEdit>(&counter, "txtTransactionNo")->text(), QStringLiteral("TXN-260430-0001"));

    // Another desk, started after midnight, saves its receipt under the
    // number the day gives it first.
    Clock::setNow(firstMorning);
    {
        feecollection other;
        other.show();
        QCOMPARE(child<QLineEdit>(&other, "txtTransactionNo")->text(), QStringLiteral("TXN-260501-0001"));
        fillDesk(&other, Desk::Counter);
        child<QLineEdit>(&other, "txtPaidAmount")->setText(QStringLiteral("1000"));
        saveDesk(&other, Desk::Counter);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }

    prompts.answerButton(QMessageBox::Yes);
    saveDesk(&voucher, Desk::Voucher);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The confirmation named the voucher's date and number.
    QVERIFY2(prompts.messages().at(prompts.messages().size() - 2).text.contains(
                 QStringLiteral("Voucher: VCH-202605-0001\nDate: 01-May-2026\n")),
             qPrintable(prompts.messages().at(prompts.messages().size() - 2).text));
    saveDesk(&counter, Desk::Counter);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QVERIFY2(prompts.lastMessage().text.contains(
                 QStringLiteral("Transaction No: TXN-260501-0002 (TXN-260501-0001 was taken by another receipt "
                                "meanwhile).")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date FROM voucher_headers")),
             (QList<QStringList>{{QStringLiteral("VCH-202605-0001"), QStringLiteral("2026-05-01")}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT ref_no, date FROM fee_receipts ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("TXN-260501-0001"), QStringLiteral("2026-05-01")},
                                 {QStringLiteral("TXN-260501-0002"), QStringLiteral("2026-05-01")}}));

    // A voucher back-dated to April is numbered in April.
    fillDesk(&voucher, Desk::Voucher);
    child<QDateEdit>(&voucher, "dateEditVoucher")->setDate(QDate(2026, 4, 28));
    prompts.answerButton(QMessageBox::Yes);
    saveDesk(&voucher, Desk::Voucher);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT voucher_no FROM voucher_headers WHERE voucher_date = "
                                           "'2026-04-28'")).toString(),
             QStringLiteral("VCH-202604-0002"));
}

void TestProposedDate::midnightOnAScreenOnShowProposesTheNewDay_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("proposal on show") << false << true;
    QTest::newRow("operator's date on show") << true << true;
    QTest::newRow("proposal out of sight") << false << false;
}

// The timer a proposal sets for just after midnight, fired at the moment it
// was set for: a proposal on show becomes the new day's and the timer is set
// for the next midnight; a screen out of sight is brought up to date when it
// is shown; a date the operator set stops the timer.
void TestProposedDate::midnightOnAScreenOnShowProposesTheNewDay()
{
    QFETCH(bool, typed);
    QFETCH(bool, shown);
    Clock::setNow(kSixthLate);
    QWidget screen;
    auto *edit = new QDateEdit(&screen);
    proposeFromToday(edit, daysBeforeToday(1));
    if (shown)
        screen.show();
    QTimer *midnight = proposalMidnightTimer(edit);
    QVERIFY(midnight);
    QVERIFY(midnight->isActive());
    QVERIFY(midnight->isSingleShot());
    // Set for a second past midnight, by the program's clock: 20 minutes and 1 second on.
    QCOMPARE(midnight->interval(), (20 * 60 + 1) * 1000);
    QCOMPARE(edit->date(), QDate(2026, 4, 5));
    if (typed) {
        // Stopped: midnight leaves the operator's date alone.
        edit->setDate(kOperatorsDate);
        QVERIFY(!midnight->isActive());
        QVERIFY(!holdsProposal(edit));
        return;
    }

    Clock::setNow(QDateTime(QDate(2026, 4, 7), QTime(0, 0, 1)));
    QVERIFY(QMetaObject::invokeMethod(midnight, "timeout"));
    QCOMPARE(edit->date(), shown ? QDate(2026, 4, 6) : QDate(2026, 4, 5));
    QVERIFY(holdsProposal(edit));
    // Set again, for the next midnight.
    QVERIFY(midnight->isActive());
    QCOMPARE(midnight->interval(), 24 * 60 * 60 * 1000);
    if (!shown) {
        screen.show();
        QCOMPARE(edit->date(), QDate(2026, 4, 6));
    }
}

void TestProposedDate::yesterdaysEntrySavedAfterMidnightKeepsYesterdaysNumber_data()
{
    QTest::addColumn<Desk>("desk");
    QTest::addColumn<QString>("number");
    QTest::newRow("fee receipt") << Desk::Counter << "TXN-260430-0001";
    QTest::newRow("staff advance") << Desk::Advance << "ADV-20260430-13000";
}

// The screen opened at 23:59:40 on 30 April, 30-04-2026 typed, saved at
// 00:00:13: the entry is dated 30 April and numbered in April's series, and
// the success words name that number alone (no other desk took it).
void TestProposedDate::yesterdaysEntrySavedAfterMidnightKeepsYesterdaysNumber()
{
    QFETCH(Desk, desk);
    QFETCH(QString, number);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(23, 59, 40)));
    seedDesk(fixture, desk);
    QWidget *screen = buildDesk(desk);
    screen->show();
    fillDesk(screen, desk);
    typeTheDayShown(deskDate(screen, desk));

    Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(0, 0, 13)));
    saveDesk(screen, desk);
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));
    QCOMPARE(storedDate(fixture, desk).toString(), QStringLiteral("2026-04-30"));
    if (desk == Desk::Counter) {
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT ref_no FROM fee_receipts")).toString(), number);
        QVERIFY2(prompts.lastMessage().text.startsWith(
                     QStringLiteral("Payment Receipt #1 saved successfully for Session: 2026-2027\n\nTransaction No: ")
                     + number + QStringLiteral("\n\nTo print")),
                 qPrintable(prompts.lastMessage().text));
    } else {
        QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date FROM voucher_headers")),
                 (QList<QStringList>{{number, QStringLiteral("2026-04-30")}}));
    }
    QVERIFY(!prompts.lastMessage().text.contains(QStringLiteral("taken")));
}

QTEST_MAIN(TestProposedDate)
#include "tst_proposeddate.moc"

