// The fee defaulters list: what each student still owes, the class filter, and the WhatsApp reminder with its setting.
#include "core/academicsession.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/gateway.h"
#include "core/textformat.h"
#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feedefaultersdata.h"
#include "fees/feeledger.h"
#include "feetestutil.h"
#include "support/rowsnotread.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/tinyhttpserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>

using namespace FeeTest;

namespace {

// Every Fixture pins the clock to this day, and most tests pass it to loadDefaulters and
// loadDashboardFigures directly, so "the current session" is the same one everywhere unless a test
// moves the clock itself.
const QDate kToday(2026, 3, 18);   // in the session 2025-2026

// A fresh database with the clock stopped on kToday (the plain fixture lets the clock run).
class Fixture : public TestDatabase
{
public:
    // The clock is pinned at 11:00 on kToday, so receipts saved through payAtTheCounter get that
    // day and AcademicSession::current resolves the same session in each test;
    // arrearsOfAnEarlierSessionStayOwed moves it on its own.
    Fixture() { Clock::setNow(QDateTime(kToday, QTime(11, 0))); }
};
// Used both for the server's request wait and for QTRY_COMPARE_WITH_TIMEOUT, so the reply wait
// follows ScreenTest's no-limit setting rather than a fixed count of milliseconds.
constexpr int kReplyTimeoutMs = ScreenTest::kNoTimeLimit;

// Inserts one admission row with section 'A' and a roll number of "R-" plus the admission number,
// which the Roll No column is checked against (ADM-10 gives R-ADM-10). The default mobile means a
// student has a number unless the test passes another.
void student(const TestDatabase &fixture, const QString &admissionNo, const QString &name, const QString &className,
             const QString &session, const QString &mobile = QStringLiteral("9876543210"))
{
    // QVERIFY in a void helper records the failure and returns from this helper only; the calling
    // test runs on.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, roll_no, student_name, class, "
                                        "section, session, mobile) VALUES (?, ?, ?, ?, 'A', ?, ?)"),
                         {admissionNo, QStringLiteral("R-") + admissionNo, name, className, session, mobile}));
}

// Writes a Cash receipt with an empty ref number and a fixed January date, taking the amounts
// exactly as given, so a test sets grand_total, discount, paid and balance itself instead of going
// through the counter.
void receipt(const TestDatabase &fixture, const QString &admissionNo, double grandTotal, double discount, double paid,
             double balance, const QString &session = QStringLiteral("2025-2026"))
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, ?, ?, ?, ?, 'Cash', '', '2026-01-10', ?)"),
                         {admissionNo, grandTotal, discount, paid, balance, session}));
}

// The seven data cells of a row (the rest hold buttons).
QStringList dataCells(const QTableWidget *table, int row)
{
    QStringList texts;
    // A cell with no item reads as an empty string, so a row that has not been made compares equal
    // to seven empty strings.
    for (int column = 0; column < 7; ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QPushButton *remindButton(feedefaulters &screen, int row)
{
    // Column 7 is the Action column; its cell holds a widget, and the button is found inside it by
    // object name.
    QWidget *cell = child<QTableWidget>(&screen, "tableDefaulters")->cellWidget(row, 7);
    QPushButton *button = cell ? cell->findChild<QPushButton *>(QStringLiteral("btnRemind")) : nullptr;
    // Aborts the whole run rather than hand a null button to callers that click it at once.
    if (!button)
        qFatal("row %d has no reminder button", row);
    return button;
}

// A payment at the fee counter, as on the clock's day.
void payAtTheCounter(const QString &admissionNo, const QString &paid, const QString &discount = QString())
{
    // A fresh counter screen each call, so nothing typed for an earlier payment is left on it; any
    // message it raises goes to the ScriptedPrompts the calling test holds.
    feecollection counter;
    child<QLineEdit>(&counter, "txtAdmissionNo")->setText(admissionNo);
    // With no discount given an empty string is typed, the same as a cleared field.
    child<QLineEdit>(&counter, "txtDiscount")->setText(discount);
    child<QLineEdit>(&counter, "txtPaidAmount")->setText(paid);
    child<QPushButton>(&counter, "btnSaveReceipt")->click();
}

QString storedDefaultMessage()
{
    // The same organisation and application pair that initTestCase checks lands in the temporary
    // folder; an absent key gives a null QString, which the "not stored" rows compare against.
    QSettings settings(QStringLiteral("Quillmere"), QStringLiteral("FeeReminder"));
    return settings.value(QStringLiteral("defaultMessage")).toString();
}

// Answers the reminder dialog: optionally replaces the message, ticks the
// box, then presses the named button.
void answerReminder(ScriptedPrompts &prompts, const QString &button, bool tick = false,
                    const QString &newText = QString(), QString *shownText = nullptr)
{
    // The handler is registered before the button is clicked and runs when the dialog opens. It
    // captures by value so it outlives this helper; shownText must still exist when the dialog
    // opens.
    prompts.answerDialog([=](QDialog *dialog) {
        auto *message = dialog->findChild<QTextEdit *>(QStringLiteral("txtMessage"));
        // Read before any replacement, so it holds the text the dialog opened with.
        if (shownText)
            *shownText = message->toPlainText();
        // A null newText leaves the message alone; an empty but non-null one would clear it.
        if (!newText.isNull())
            message->setPlainText(newText);
        // The box is always set, even to false, so its state never depends on how the dialog
        // opened.
        dialog->findChild<QCheckBox *>(QStringLiteral("chkSaveDefault"))->setChecked(tick);
        dialog->findChild<QPushButton *>(button)->click();
        // After the click the dialog's result is whatever the pressed button set; Send Now gives
        // Accepted, as reminderWithoutMobileIsNotSent checks.
        return dialog->result();
    });
}


// Sixty students of Class 5 who owe the session's 5,000, ADM-100 to ADM-159.
void sixtyWhoOwe(const TestDatabase &fixture)
{
    // One structure and no receipts, so each of the sixty owes the whole 5,000.
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 5000}});
    // Serials 100 to 159 keep every admission number the same length, so text order matches
    // numeric order and row n holds ADM-(100+n); each student gets a different mobile.
    for (int serial = 100; serial < 160; ++serial)
        student(fixture, QStringLiteral("ADM-%1").arg(serial), QStringLiteral("Student %1").arg(serial),
                QStringLiteral("Class 5"), QStringLiteral("2025-2026"), QStringLiteral("90000%1").arg(serial));
}

// The reminder text shown for the button of a row, the dialog cancelled.
QString reminderShown(ScriptedPrompts &prompts, feedefaulters &screen, int row)
{
    QString shown;
    // Cancel, so nothing is sent and no default is stored; shown is filled by the time the click
    // below returns.
    answerReminder(prompts, QStringLiteral("btnCancel"), false, QString(), &shown);
    remindButton(screen, row)->click();
    return shown;
}

QString owesText(int serial)
{
    // arg replaces both %1 markers with the same value, so 159 gives "Student 159 (Adm No:
    // ADM-159) has an outstanding fee of ₹5000.00."
    return QStringLiteral("Student %1 (Adm No: ADM-%1) has an outstanding fee of ₹5000.00.").arg(serial);
}

} // namespace

class TestFeeDefaulters : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; if a check in it fails, no test function runs.
    void initTestCase();
    // Runs before each test function and before each data row.
    void init();

    void dueOfTheSessionDecides_data();
    void dueOfTheSessionDecides();
    void sessionsOfAnyLetterCaseAddUp_data();
    void sessionsOfAnyLetterCaseAddUp();
    void arrearsOfAnEarlierSessionStayOwed();
    void withoutReceiptsOwesWhatTheCounterCharges_data();
    void withoutReceiptsOwesWhatTheCounterCharges();
    void rowsShowStudentAndAmounts();
    void classFilterNarrowsAndReopenKeepsRows();
    void longListMakesTheRowsInView();
    void rowsThatCannotBeReadInViewAreSaid();
    void failedReadsFollowTheirRules();
    void signatureFallbacks_data();
    void signatureFallbacks();
    void reminderSendsOneExactRequest();
    void reminderWithoutMobileIsNotSent_data();
    void reminderWithoutMobileIsNotSent();
    void unconfiguredGatewayWarnsAndDialogCloses();
    void defaultMessageStoredOnlyWhenTickedAndSent_data();
    void defaultMessageStoredOnlyWhenTickedAndSent();

private:
    // Holds the folder the user-scope QSettings paths point into for the whole run; QTemporaryDir
    // removes it when the test object is destroyed.
    QTemporaryDir m_settingsDir;
};

void TestFeeDefaulters::initTestCase()
{
    // The per-user setting goes to a folder of the test's own, never to the
    // user's real settings.
    QVERIFY(m_settingsDir.isValid());
    // Both formats are redirected so the reminder setting lands under the folder whichever of the
    // two it is written in; the probe then checks that the path really resolves there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings probe(QStringLiteral("Quillmere"), QStringLiteral("FeeReminder"));
    QVERIFY2(probe.fileName().startsWith(m_settingsDir.path()), qPrintable(probe.fileName()));
}

void TestFeeDefaulters::init()
{
    // Runs before each row too, so a message stored by the "ticked and sent" row cannot carry into
    // the next row.
    QSettings(QStringLiteral("Quillmere"), QStringLiteral("FeeReminder")).clear();
}

void TestFeeDefaulters::dueOfTheSessionDecides_data()
{
    // The session's due is its structure (5,000) less what its receipts
    // settled; written as the counter writes them, each receipt's balance
    // is that due after it.
    QTest::addColumn<QList<double>>("balances");   // the student's receipts of one session, oldest first
    QTest::addColumn<QString>("outstanding");      // empty: not listed
    // With balances of 50 paise or less the student counts as settled: a first receipt paying
    // 4,899.50 of the 4,900 is not listed, while one paying 4,899.49 is.
    QTest::newRow("0.50 is not listed") << QList<double>{0.50} << "";
    QTest::newRow("0.51 is listed") << QList<double>{0.51} << "0.51";
    // The first receipt pays 4,400 and leaves 500; the second pays that 500 and leaves 0, so
    // nothing is owed.
    QTest::newRow("paid up after an earlier balance") << QList<double>{500, 0} << "";
    // The receipts pay 4,000 then 779.25; the latest balance of 120.75 is owed, not the earlier
    // 900.
    QTest::newRow("the latest balance, not the largest") << QList<double>{900, 120.75} << "120.75";
    // A receipt paying 4,940 leaves -40, which does not list the student.
    QTest::newRow("overpaid") << QList<double>{-40} << "";
}

void TestFeeDefaulters::dueOfTheSessionDecides()
{
    QFETCH(QList<double>, balances);
    QFETCH(QString, outstanding);
    Fixture fixture;
    ScriptedPrompts prompts;
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 5000}});
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // As the counter writes them: the first takes the discount of 100, each
    // pays what brings the session's balance down to the next.
    double left = 4900;
    for (double balance : balances) {
        // The first receipt is recognised by left still being 4,900, which works because no
        // balance in the data equals 4,900. Example for {900, 120.75}: paid 4,000 with 100 off,
        // then 779.25 with none.
        receipt(fixture, QStringLiteral("ADM-1"), 5000, left == 4900 ? 100 : 0, left - balance, balance);
        left = balance;
    }

    // An empty class filter takes every class. The screen built after this fills its table on
    // construction, so both the data call and the table are checked against the same rows.
    const FeeDefaultersData::DefaultersResult result =
        FeeDefaultersData::loadDefaulters(fixture.db(), QString(), kToday);
    QVERIFY(result.ok);
    feedefaulters screen;
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    // An empty outstanding means the student must be missing from both the result and the table.
    if (outstanding.isEmpty()) {
        QVERIFY(result.rows.isEmpty());
        QCOMPARE(table->rowCount(), 0);
        return;
    }
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(table->item(0, 6)->text(), outstanding);
    // The total is the structure's 5,000 and the discount is the 100 taken on the first receipt,
    // whatever the later receipts hold.
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("5000.00"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("100.00"));
    // Paid is everything the receipts settled: for {900, 120.75}, 4,000 + 779.25 = 4,779.25 =
    // 4,900 - 120.75.
    QCOMPARE(table->item(0, 5)->text(), formatMoney(4900 - balances.last()));
}

void TestFeeDefaulters::sessionsOfAnyLetterCaseAddUp_data()
{
    QTest::addColumn<bool>("keptByTriggers");
    QTest::newRow("dues kept by the triggers") << true;
    // A file whose triggers another tool dropped: the kept rows fall
    // behind, and the rule is worked out from the rows themselves instead.
    QTest::newRow("triggers missing, kept rows behind") << false;
}

void TestFeeDefaulters::sessionsOfAnyLetterCaseAddUp()
{
    QFETCH(bool, keptByTriggers);
    Fixture fixture;
    // Dropped before any receipt goes in, so none of this test's receipts reach the kept dues; the
    // list for both rows must still be the same.
    if (!keptByTriggers)
        QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER fee_session_dues_receipt_after_insert")));
    // Asha owes the 8,000 of her session, which has no receipt, and the 300
    // the latest receipt of the session before left (its class is not
    // recorded: an older file's session).
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 8000}});
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // There is no structure for that earlier session, so what ADM-1 owes there is this receipt's
    // balance of 300, and its 7,000 total counts toward her total fee.
    receipt(fixture, QStringLiteral("ADM-1"), 7000, 0, 6700, 300, QStringLiteral("2024-2025"));
    // Receipts typed in other letter case count for the student: paid up.
    student(fixture, QStringLiteral("Adm-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // The student is stored as Adm-2 and the receipts as ADM-2 and adm-2; the latest one leaves 0,
    // so Vikram is not listed.
    receipt(fixture, QStringLiteral("ADM-2"), 8000, 0, 1000, 7000);
    receipt(fixture, QStringLiteral("adm-2"), 8000, 0, 8000, 0);
    // Two students whose numbers differ only in letter case: each is judged
    // by the receipts of either spelling, as the counter matches them.
    student(fixture, QStringLiteral("ADM-3"), QStringLiteral("Meera Pillai"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    student(fixture, QStringLiteral("adm-3"), QStringLiteral("Meera Pillay"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // Two receipts for the two spellings; the latest one leaves 2,900, and both students are
    // listed with that figure, with a total of 8,000 each.
    receipt(fixture, QStringLiteral("adm-3"), 8000, 0, 0, 8000);
    receipt(fixture, QStringLiteral("ADM-3"), 8000, 100, 5000, 2900);
    // A receipt with no admission row is not listed.
    receipt(fixture, QStringLiteral("Adm-4"), 8000, 0, 0, 8000);   // a student since deleted

    // The expected order ADM-1, ADM-3, adm-3 puts uppercase before lowercase, as a byte-wise text
    // comparison does.
    const auto rows = FeeDefaultersData::loadDefaulters(fixture.db(), QString(), kToday).rows;
    QStringList listed;
    for (const FeeDefaultersData::Defaulter &row : rows)
        listed << QStringLiteral("%1 %2 %3").arg(row.admissionNo).arg(row.totalFee).arg(row.outstanding);
    QCOMPARE(listed, (QStringList{QStringLiteral("ADM-1 1500000 830000"), QStringLiteral("ADM-3 800000 290000"),
                                  QStringLiteral("adm-3 800000 290000")}));
    // The class filter matches the same way.
    QCOMPARE(FeeDefaultersData::loadDefaulters(fixture.db(), QStringLiteral("Class 5"), kToday).rows.size(), 3);
}

void TestFeeDefaulters::arrearsOfAnEarlierSessionStayOwed()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // The structures belong to the two sessions the students pass through, not to kToday's
    // session; the clock is moved into them below.
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Tuition Fee"), 12000}});
    FeeTest::addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"),
                          {{QStringLiteral("Tuition Fee"), 13000}});
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2026-2027"));
    student(fixture, QStringLiteral("ADM-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 5"),
            QStringLiteral("2026-2027"));

    // In 2026-2027 Asha pays 7,000 of 12,000; Vikram 6,500 with 500 off.
    Clock::setNow(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
    // Asha: 12,000 - 7,000 = 5,000 left in 2026-2027.
    payAtTheCounter(QStringLiteral("ADM-1"), QStringLiteral("7000"));
    // Vikram: 12,000 - 500 - 6,500 = 5,000 left.
    payAtTheCounter(QStringLiteral("ADM-2"), QStringLiteral("6500"), QStringLiteral("500"));
    // Promoted to Class 6 for 2027-2028, Asha pays 3,000 of its 13,000.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028' "
                                        "WHERE admission_no = 'ADM-1'")));
    // Moves the clock into the session ADM-1 was just moved to, so the counter charges Class 6's
    // 13,000 and the receipt is counted in that session.
    Clock::setNow(QDateTime(QDate(2027, 4, 10), QTime(10, 0)));
    payAtTheCounter(QStringLiteral("ADM-1"), QStringLiteral("3000"));
    // Three Success messages: none of the three payments was refused.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success", "Success"}));

    // The 5,000 of 2026-2027 stays owed beside the 10,000 of 2027-2028, and
    // every row adds up: Total - Discount - Paid = Outstanding.
    feedefaulters screen;
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    QCOMPARE(table->rowCount(), 2);
    // ADM-1: total 12,000 + 13,000 = 25,000, paid 7,000 + 3,000 = 10,000, outstanding 5,000 of
    // arrears plus 10,000 = 15,000.
    QCOMPARE(dataCells(table, 0).mid(3), (QStringList{"25000.00", "0.00", "10000.00", "15000.00"}));
    QCOMPARE(dataCells(table, 1).mid(3), (QStringList{"12000.00", "500.00", "6500.00", "5000.00"}));
    qint64 outstanding = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QStringList cells = dataCells(table, row);
        // Compared in paise, so the subtraction is exact integer arithmetic rather than on
        // doubles.
        QCOMPARE(toPaise(cells.at(3).toDouble()) - toPaise(cells.at(4).toDouble()) - toPaise(cells.at(5).toDouble()),
                 toPaise(cells.at(6).toDouble()));
        outstanding += toPaise(cells.at(6).toDouble());
    }
    // The dashboard's pending dues read the same rule.
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), outstanding);
    QCOMPARE(outstanding, toPaise(20000));

    // Paying the 2027-2028 fee in full leaves last session's arrears owed.
    payAtTheCounter(QStringLiteral("ADM-1"), QStringLiteral("10000"));
    // The open screen does not pick up the new receipt by itself; the fetch button reloads it.
    child<QPushButton>(&screen, "btnFetchDefaulters")->click();
    // Paid rises to 20,000, and the 5,000 left from 2026-2027 still stands.
    QCOMPARE(dataCells(table, 0).mid(3), (QStringList{"25000.00", "0.00", "20000.00", "5000.00"}));
    // 10,000 is ADM-1's 5,000 of arrears plus ADM-2's 5,000.
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), toPaise(10000));
}

void TestFeeDefaulters::withoutReceiptsOwesWhatTheCounterCharges_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("owed");   // empty: not listed
    QTest::addColumn<QString>("counter"); // what the counter asks for the session
    // Class 5's structure sums to 6,350; leaving out the 5,000 admission fee and the 100
    // readmission charge gives 1,000 + 0 + 250 = 1,250.
    QTest::newRow("own class and session, admission particulars left out")
        << "Class 5" << "2025-2026" << "1250.00" << "1250.00";
    QTest::newRow("stored earlier session") << "Class 5" << "2024-2025" << "900.00" << "900.00";
    // The stored class has blanks around it and still finds Class 5's 1,250.
    QTest::newRow("class stored with blanks") << " Class 5 " << "2025-2026" << "1250.00" << "1250.00";
    // A student recorded in no session holds no session's fees: the
    // counter offers today's cart to charge, and nothing is owed until then.
    QTest::newRow("no stored session") << "Class 5" << "" << "" << "1250.00";
    // Class 6 has only an admission fee; once that is left out nothing remains, so the global
    // structure's 700 + 50 = 750 applies.
    QTest::newRow("only admission particulars: global default") << "Class 6" << "2025-2026" << "750.00" << "750.00";
    QTest::newRow("class without structure: global default") << "Class 9" << "2025-2026" << "750.00" << "750.00";
    // No structure for Class 9 or the global class in that session, so the counter asks 0 and
    // nothing is listed.
    QTest::newRow("nothing for the session") << "Class 9" << "2023-2024" << "" << "0.00";
    // A session not begun yet is owed from its first day.
    QTest::newRow("next session") << "Class 9" << "2026-2027" << "" << "9999.00";
}

void TestFeeDefaulters::withoutReceiptsOwesWhatTheCounterCharges()
{
    QFETCH(QString, className);
    QFETCH(QString, session);
    QFETCH(QString, owed);
    QFETCH(QString, counter);
    Fixture fixture;
    ScriptedPrompts prompts;
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 1000}, {QStringLiteral("Admission / Readmission Fee"), 5000},
                           {QStringLiteral("readmission charge"), 100}, {QStringLiteral("Lab Fee"), 0},
                           {QStringLiteral("Sports Fee"), 250}});
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2024-2025"),
                          {{QStringLiteral("Tuition Fee"), 900}});
    FeeTest::addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Admission / Readmission Fee"), 3000}});
    // kGlobalClass is the class name under which the fallback structure is stored.
    FeeTest::addStructure(fixture, QString::fromLatin1(FeeLedger::kGlobalClass), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 700}, {QStringLiteral("Exam Fee"), 50}});
    FeeTest::addStructure(fixture, QString::fromLatin1(FeeLedger::kGlobalClass), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Tuition Fee"), 9999}});
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), className, session);

    // The very figure the counter would show as net payable.
    const auto found = FeeLedger::findStudent(fixture.db(), QStringLiteral("ADM-1"));
    QVERIFY(found);
    // sessionForStudent gives the stored session, or the current one when none is stored, as the
    // "no stored session" row shows by charging 1,250; netPayable is in paise.
    const FeeLedger::Charge charge = FeeLedger::chargeFor(
        fixture.db(), *found, FeeLedger::sessionForStudent(*found, AcademicSession::current(kToday)));
    QCOMPARE(formatMoney(fromPaise(charge.netPayable)), counter);

    feedefaulters screen;
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    // pendingDues is rupees as a double, so it is compared after formatting.
    const double dashboard = loadDashboardFigures(fixture.db(), kToday).pendingDues;
    if (owed.isEmpty()) {
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(dashboard, 0.0);
        return;
    }
    QCOMPARE(table->rowCount(), 1);
    // A student with no receipts shows owed as both total and outstanding, with 0 discount and 0
    // paid.
    QCOMPARE(dataCells(table, 0).mid(3), (QStringList{owed, "0.00", "0.00", owed}));
    QCOMPARE(formatMoney(dashboard), owed);
}

void TestFeeDefaulters::rowsShowStudentAndAmounts()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    student(fixture, QStringLiteral("ADM-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 7"),
            QStringLiteral("2025-2026"));
    student(fixture, QStringLiteral("ADM-10"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    FeeTest::addStructure(fixture, QStringLiteral("Class 7"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 12000}});
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 900}});
    // Outstanding: 12,000 - 500.50 - 3,000 = 8,499.50.
    receipt(fixture, QStringLiteral("ADM-2"), 12000, 500.5, 3000, 8499.5);
    receipt(fixture, QStringLiteral("ADM-10"), 900, 0, 100, 800);
    feedefaulters screen;

    QCOMPARE(screen.windowTitle(), QStringLiteral("Fee Defaulters - Quillmere"));
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"Admission No", "Roll No", "Student Name", "Total Fee (₹)", "Discount (₹)",
                                   "Paid (₹)", "Outstanding (₹)", "Action"}));
    // Text order of admission numbers: "ADM-10" before "ADM-2".
    QCOMPARE(dataCells(table, 0), (QStringList{"ADM-10", "R-ADM-10", "Asha Rao (Class 5)", "900.00", "0.00", "100.00",
                                              "800.00"}));
    // The name column shows the name with the class in parentheses.
    QCOMPARE(dataCells(table, 1), (QStringList{"ADM-2", "R-ADM-2", "Vikram Sethi (Class 7)", "12000.00", "500.50",
                                              "3000.00", "8499.50"}));
    QTableWidgetItem *outstanding = table->item(1, 6);
    // The outstanding cell is red, bold and right-aligned; its flags still include ItemIsEditable.
    QCOMPARE(outstanding->foreground().color(), QColor(220, 38, 38));
    QVERIFY(outstanding->font().bold());
    QCOMPARE(outstanding->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(outstanding->flags() & Qt::ItemIsEditable);
    // Row height 80 and Action column width 160 leave room for the button widget in each row.
    QCOMPARE(table->rowHeight(0), 80);
    QCOMPARE(table->columnWidth(7), 160);
    QCOMPARE(remindButton(screen, 1)->text(), QStringLiteral("Remind / Notify"));
    // Building the screen raises no message when every read succeeds.
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeDefaulters::classFilterNarrowsAndReopenKeepsRows()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // Class 5 twice and Class 6 with blanks; class_code is built from the current row count, so
    // each code differs. The combo shows each class once, trimmed.
    for (const char *name : {"Class 5", " Class 6 ", "Class 7", "Class 5"})
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, ?)"),
                             {QString::fromLatin1(name), QStringLiteral("C%1").arg(fixture.count("classes"))}));
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    student(fixture, QStringLiteral("ADM-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 6"),
            QStringLiteral("2025-2026"));
    student(fixture, QStringLiteral("ADM-3"), QStringLiteral("Meera Iyer"), QStringLiteral("Class 7"),
            QStringLiteral("2025-2026"));
    for (const char *className : {"Class 5", "Class 6", "Class 7"})
        FeeTest::addStructure(fixture, QString::fromLatin1(className), QStringLiteral("2025-2026"),
                              {{QStringLiteral("Tuition Fee"), 1000}});
    // ADM-1 owes 1,000 with no receipt, ADM-2 owes 600, and ADM-3 has paid up.
    receipt(fixture, QStringLiteral("ADM-2"), 1000, 0, 400, 600);
    receipt(fixture, QStringLiteral("ADM-3"), 1000, 0, 1000, 0);
    feedefaulters screen;
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    auto *classes = child<QComboBox>(&screen, "cmbClass");

    QCOMPARE(comboItems(classes), (QStringList{"All Classes", "Class 5", "Class 6", "Class 7"}));
    // The first entry carries empty data, which is the empty filter that takes every class.
    QCOMPARE(classes->itemData(0).toString(), QString());
    QCOMPARE(columnTexts(table, 0), (QStringList{"ADM-1", "ADM-2"}));

    // Index 2 is Class 6; changing the selection reloads the table without the fetch button.
    classes->setCurrentIndex(2);
    QCOMPARE(columnTexts(table, 0), QStringList{"ADM-2"});
    classes->setCurrentIndex(3);   // everyone in it has paid
    QCOMPARE(table->rowCount(), 0);
    classes->setCurrentIndex(2);

    // Reopening puts the filter back on "All Classes" and keeps the rows.
    screen.loadClassFilter();
    QCOMPARE(classes->currentText(), QStringLiteral("All Classes"));
    QCOMPARE(columnTexts(table, 0), QStringList{"ADM-2"});
    // The fetch button reads again with the filter now shown, All Classes.
    child<QPushButton>(&screen, "btnFetchDefaulters")->click();
    QCOMPARE(columnTexts(table, 0), (QStringList{"ADM-1", "ADM-2"}));
}

// A large school's list runs to thousands: it has a row for every student
// who owes, but reads and makes the particulars, items and reminder button
// of a row as it comes into view. A row scrolled into view reminds its own
// student; after another search each button reminds the student then in
// its row, and a student deleted at another desk meanwhile is not reminded.
void TestFeeDefaulters::longListMakesTheRowsInView()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    sixtyWhoOwe(fixture);

    feedefaulters screen;
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    // The table has all sixty rows at once, though only the first rows have items.
    QCOMPARE(table->rowCount(), 60);
    QCOMPARE(dataCells(table, 0), (QStringList{"ADM-100", "R-ADM-100", "Student 100 (Class 5)", "5000.00", "0.00",
                                              "0.00", "5000.00"}));
    // Built and not shown yet: nothing beyond the first rows is made.
    QVERIFY(!table->item(59, 0));
    // Row 59 has no reminder button either: buttons are made with the rows.
    QVERIFY(!table->cellWidget(59, 7));

    // With 80-pixel rows a 720-pixel-high window shows at most nine rows, so row 59 stays out of
    // view.
    screen.resize(1100, 720);
    screen.show();
    // Waiting for exposure gives the viewport its real height before rowAt is asked.
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    // The row under the viewport's last pixel is the last row in view.
    const int lastInView = table->rowAt(table->viewport()->height() - 1);
    QVERIFY2(lastInView > 0 && lastInView < 20, qPrintable(QString::number(lastInView)));
    // Showing the screen alone does not make row 59.
    QVERIFY(!table->item(59, 0));

    table->scrollToBottom();
    // Rows are made after the scroll is handled, so events are processed before reading them.
    QApplication::processEvents();
    QCOMPARE(dataCells(table, 59), (QStringList{"ADM-159", "R-ADM-159", "Student 159 (Class 5)", "5000.00", "0.00",
                                               "0.00", "5000.00"}));
    QVERIFY(reminderShown(prompts, screen, 59).contains(owesText(159)));
    // Row 0's button still reminds ADM-100 after the scroll to the bottom.
    QVERIFY(reminderShown(prompts, screen, 0).contains(owesText(100)));

    // ADM-100 pays in full: every row moves up one, and the buttons that
    // stay remind the students now in their rows.
    payAtTheCounter(QStringLiteral("ADM-100"), QStringLiteral("5000"));
    // The reload after the payment removes ADM-100; rows made before now hold different students.
    child<QPushButton>(&screen, "btnFetchDefaulters")->click();
    QApplication::processEvents();
    QCOMPARE(table->rowCount(), 59);
    QCOMPARE(dataCells(table, 0).first(), QStringLiteral("ADM-101"));
    QCOMPARE(dataCells(table, 58).first(), QStringLiteral("ADM-159"));
    // Each button reminds the student now in its row, not the one it was made for.
    QVERIFY(reminderShown(prompts, screen, 0).contains(owesText(101)));
    QVERIFY(reminderShown(prompts, screen, 58).contains(owesText(159)));

    // ADM-130 (row 29, not in view yet) is deleted at another desk.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM student_admissions WHERE admission_no = 'ADM-130'")));
    table->scrollTo(table->model()->index(29, 0));
    QApplication::processEvents();
    // The deleted student's particulars cannot be read, so row 29 stays blank while row 30 is made
    // as usual.
    QCOMPARE(dataCells(table, 29), QStringList(7));
    QCOMPARE(dataCells(table, 30).first(), QStringLiteral("ADM-131"));
    // One more prompt and it is a message titled "Student Not Found": no reminder dialog opens for
    // the deleted student.
    const int asked = prompts.prompts().size();
    remindButton(screen, 29)->click();
    QCOMPARE(prompts.prompts().size(), asked + 1);   // a box, and no reminder
    QCOMPARE(prompts.prompts().last().kind, QStringLiteral("message"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Student Not Found"));
}

// The particulars of the rows scrolled into view are read then, long after
// the list was filled: a read that fails then is said once, the rows stay
// blank, and they are read when next in view.
void TestFeeDefaulters::rowsThatCannotBeReadInViewAreSaid()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    sixtyWhoOwe(fixture);
    feedefaulters screen;
    screen.resize(1100, 720);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    QCOMPARE(table->rowCount(), 60);

    // Renamed after the list is filled, so only the reads of rows coming into view fail.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_elsewhere")));
    table->scrollToBottom();
    // Two scrolls, two places where reads fail, and they must still be said once.
    table->scrollTo(table->model()->index(40, 0));
    QApplication::processEvents();
    // An empty text from rowsNotReadToldOnce is the pass; anything else is printed as the failure.
    const QString told = rowsNotReadToldOnce(prompts);
    QVERIFY2(told.isEmpty(), qPrintable(told));
    QVERIFY(!table->item(59, 0));
    QVERIFY(!table->item(40, 0));

    // With the table back, the same rows are read again when they come into view.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE students_elsewhere RENAME TO student_admissions")));
    table->scrollToBottom();
    QApplication::processEvents();
    QCOMPARE(dataCells(table, 59).first(), QStringLiteral("ADM-159"));
    QVERIFY(reminderShown(prompts, screen, 59).contains(owesText(159)));
    // Over the whole test the one message is the failure notice; the cancelled reminder dialog
    // adds none.
    QCOMPARE(prompts.messages().size(), 1);
}

void TestFeeDefaulters::failedReadsFollowTheirRules()
{
    Fixture fixture;
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 1000}});
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // ADM-1 has paid up; ADM-2 has no receipt and owes the 1,000.
    receipt(fixture, QStringLiteral("ADM-1"), 1000, 0, 1000, 0);
    student(fixture, QStringLiteral("ADM-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    const auto listed = [&] {
        QStringList admissions;
        for (const FeeDefaultersData::Defaulter &row :
             FeeDefaultersData::loadDefaulters(fixture.db(), QString(), kToday).rows)
            admissions << row.admissionNo;
        return admissions;
    };
    QCOMPARE(listed(), QStringList{QStringLiteral("ADM-2")});

    // Without the triggers that keep the dues, the same rule over the rows.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER fee_session_dues_row_after_insert")));
    // Dropping the row trigger leaves the same list, worked out from the rows.
    QCOMPARE(listed(), QStringList{QStringLiteral("ADM-2")});
    // What cannot be read is no list: not a list of nobody owing.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_receipts RENAME TO receipts_elsewhere")));
    // ok is false when the receipts cannot be read, so callers can tell a failed read from an
    // empty list.
    QVERIFY(!FeeDefaultersData::loadDefaulters(fixture.db(), QString(), kToday).ok);
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE receipts_elsewhere RENAME TO fee_receipts")));
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_elsewhere")));
    // The same holds when the admission rows cannot be read.
    QVERIFY(!FeeDefaultersData::loadDefaulters(fixture.db(), QString(), kToday).ok);
}

void TestFeeDefaulters::signatureFallbacks_data()
{
    QTest::addColumn<bool>("profileRow");
    QTest::addColumn<QVariant>("institution");
    QTest::addColumn<QVariant>("principal");
    QTest::addColumn<QString>("firstLines");
    // With no profile row, both the institution and the principal fall back to the names in the
    // expected text.
    QTest::newRow("no profile row") << false << QVariant() << QVariant() << "Quillmere\nPrincipal: Principal\n";
    // An empty institution name is treated as missing, and a null principal falls back too.
    QTest::newRow("empty names") << true << QVariant(QString("")) << QVariant() << "Quillmere\nPrincipal: Principal\n";
    // Stored names are kept as they are, blanks included.
    QTest::newRow("names kept as stored") << true << QVariant(" Green Valley ") << QVariant("Dr. Mehta")
                                          << " Green Valley \nPrincipal: Dr. Mehta\n";
}

void TestFeeDefaulters::signatureFallbacks()
{
    QFETCH(bool, profileRow);
    QFETCH(QVariant, institution);
    QFETCH(QVariant, principal);
    QFETCH(QString, firstLines);
    Fixture fixture;
    if (profileRow)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, principal_name) "
                                            "VALUES (1, ?, ?)"),
                             {institution, principal}));

    const FeeDefaultersData::Signature signature = FeeDefaultersData::readSignature(fixture.db());
    // The amount is in paise: 123450 shows as ₹1234.50. A name holding %1 comes through unchanged,
    // so the name is not put through a further substitution.
    const QString text = FeeDefaultersData::reminderText(signature, QStringLiteral("Asha %1 Rao"),
                                                         QStringLiteral("ADM-1"), 123450);
    // The closing line is the signature's institution plus " Team", so the fallback rows end with
    // the fallback name.
    QCOMPARE(text, firstLines
                       + QStringLiteral("\nDear Parent,\n\nThis is a gentle reminder that Asha %1 Rao (Adm No: ADM-1) "
                                        "has an outstanding fee of ₹1234.50.\n\nKindly clear the dues at the earliest "
                                        "to avoid any inconvenience.\n\nThank you,\n")
                       + signature.institution + QStringLiteral(" Team"));
}

void TestFeeDefaulters::reminderSendsOneExactRequest()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    // The local server answers every request with status 200 and a success body.
    server.setResponse(HttpResponse{200, "{\"success\": true}"});
    // The gateway token and base URL are stored in the database and point at the local server.
    QVERIFY(saveGatewaySettings(fixture.db(), QStringLiteral("tok-42"), server.baseUrl()));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, principal_name) "
                                        "VALUES (1, 'Green Valley', 'Dr. Mehta')")));
    // The mobile has a plus sign and spaces, to check how it is encoded in the request.
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"), QStringLiteral("+91 98765 43210"));
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 5000}});
    // Leaves 1,234.50 owing, the amount the message must show.
    receipt(fixture, QStringLiteral("ADM-1"), 5000, 0, 3765.5, 1234.5);
    feedefaulters screen;

    QString shown;
    QSize dialogSize;
    // Captures by reference; the locals outlive the click that runs the handler.
    prompts.answerDialog([&](QDialog *dialog) {
        dialogSize = dialog->size();
        shown = dialog->findChild<QTextEdit *>(QStringLiteral("txtMessage"))->toPlainText();
        dialog->findChild<QPushButton *>(QStringLiteral("btnSendNow"))->click();
        return dialog->result();
    });
    remindButton(screen, 0)->click();
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Send Fee Reminder"));
    // The dialog opens at a fixed 540 by 530.
    QCOMPARE(dialogSize, QSize(540, 530));
    const QString expected = QStringLiteral(
        "Green Valley\nPrincipal: Dr. Mehta\n\nDear Parent,\n\nThis is a gentle reminder that Asha Rao (Adm No: ADM-1) "
        "has an outstanding fee of ₹1234.50.\n\nKindly clear the dues at the earliest to avoid any inconvenience.\n\n"
        "Thank you,\nGreen Valley Team");
    QCOMPARE(shown, expected);

    // The reply is handled after the click returns, so the request is waited for and then the
    // Success message is polled for.
    QVERIFY(server.waitForRequests(1, kReplyTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messageTitles(), QStringList{QStringLiteral("Success")}, kReplyTimeoutMs);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("WhatsApp reminder sent successfully to Asha Rao!"));
    // Exactly one request: the send is not repeated.
    QCOMPARE(server.requests().size(), 1);
    const HttpRequest request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/dashboard"));
    // A GET to /dashboard that still carries a form content type header.
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The exact raw query fixes the parameter order; the mobile goes as stored, with + as %2B and
    // each space as %20, and the message is encoded as QUrl::toPercentEncoding encodes it.
    QCOMPARE(request.rawQuery, QByteArray("api_v1=send-whatsapp&token=tok-42&to=%2B91%2098765%2043210&message=")
                                   + QUrl::toPercentEncoding(expected));
    // Decoding the query back gives the stored mobile and the exact message text.
    const QUrlQuery decoded(QString::fromLatin1(request.rawQuery));
    QCOMPARE(decoded.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), QStringLiteral("+91 98765 43210"));
    QCOMPARE(decoded.queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded), expected);
}

void TestFeeDefaulters::reminderWithoutMobileIsNotSent_data()
{
    QTest::addColumn<QString>("mobile");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void TestFeeDefaulters::reminderWithoutMobileIsNotSent()
{
    QFETCH(QString, mobile);
    Fixture fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    // The gateway is configured, so the missing mobile is the only reason not to send.
    QVERIFY(saveGatewaySettings(fixture.db(), QStringLiteral("tok-42"), server.baseUrl()));
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"), mobile);
    // Owes the session's 5,000: no receipt is needed for that.
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 5000}});
    feedefaulters screen;
    // Starts as Rejected, so Accepted afterwards shows the handler ran and Send Now closed the
    // dialog.
    QDialog::DialogCode result = QDialog::Rejected;
    prompts.answerDialog([&](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("btnSendNow"))->click();
        result = QDialog::DialogCode(dialog->result());
        return dialog->result();
    });

    remindButton(screen, 0)->click();
    QCOMPARE(result, QDialog::Accepted);
    QCOMPARE(prompts.messages().size(), 1);
    // One warning that names the student.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Mobile Number"));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("Asha Rao")));
    // A 300 ms wait with no request shows nothing reached the gateway.
    QVERIFY(!server.waitForRequests(1, 300));
}

// No gateway settings are saved here.
void TestFeeDefaulters::unconfiguredGatewayWarnsAndDialogCloses()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // Owes the session's 5,000: no receipt is needed for that.
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 5000}});
    feedefaulters screen;
    QDialog::DialogCode result = QDialog::Rejected;
    prompts.answerDialog([&](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("btnSendNow"))->click();
        result = QDialog::DialogCode(dialog->result());
        return dialog->result();
    });

    remindButton(screen, 0)->click();
    QCOMPARE(result, QDialog::Accepted);
    // The warning is the only message raised.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("WhatsApp Not Configured")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("No active WhatsApp instance found.\n\n")));
}

void TestFeeDefaulters::defaultMessageStoredOnlyWhenTickedAndSent_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("stored");
    // Only this row stores the edited text: ticked and sent.
    QTest::newRow("ticked and sent") << true << "btnSendNow" << true;
    QTest::newRow("ticked and cancelled") << true << "btnCancel" << false;
    QTest::newRow("sent without the tick") << false << "btnSendNow" << false;
}

void TestFeeDefaulters::defaultMessageStoredOnlyWhenTickedAndSent()
{
    QFETCH(bool, tick);
    QFETCH(QString, button);
    QFETCH(bool, stored);
    Fixture fixture;
    ScriptedPrompts prompts;
    student(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
            QStringLiteral("2025-2026"));
    // Owes the session's 5,000: no receipt is needed for that.
    FeeTest::addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                          {{QStringLiteral("Tuition Fee"), 5000}});
    feedefaulters screen;
    const QString edited = QStringLiteral("Dear Parent,\nPlease pay.\n");
    // The edited text replaces what the dialog opened with before the tick is set and the button
    // is pressed.
    answerReminder(prompts, button, tick, edited);

    remindButton(screen, 0)->click();
    // A null QString means nothing stored; storedDefaultMessage returns that when the key is
    // absent.
    QCOMPARE(storedDefaultMessage(), stored ? edited : QString());
    // Nothing reads it back: the next dialog starts from the default text.
    QString shown;
    answerReminder(prompts, QStringLiteral("btnCancel"), false, QString(), &shown);
    remindButton(screen, 0)->click();
    // With no profile row the next dialog opens with the fallback header, not the stored text.
    QVERIFY(shown.startsWith(QStringLiteral("Quillmere\nPrincipal: Principal\n")));
}

// QTEST_MAIN builds a QApplication because the widgets module is in use, which the screens and the
// show() calls need.
QTEST_MAIN(TestFeeDefaulters)
#include "tst_feedefaulters.moc"
