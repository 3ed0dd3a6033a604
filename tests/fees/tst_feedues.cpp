// What a student owes, read alike by the fee counter, the defaulters list and the dashboard: after a correction, across the year's turn, for an older file, a deleted student, and a receipt of nothing.
#include "app/mainwindow.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/textformat.h"
#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feereceipts.h"
#include "fees/feestructuremaster.h"
#include "feetestutil.h"
#include "students/studentadmissiondata.h"
#include "students/studentsessions.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadbreak.h"
#include "fees/feedues.h"
#include "core/receiptfigures.h"

#include <QLineEdit>
#include <QPushButton>

using namespace FeeTest;

namespace {

// The counter's figures for a student, in the session given or the one the
// counter takes for the student: the net payable.
QString counterAsks(const QString &admissionNo, const QString &session = QString())
{
    feecollection counter;
    child<QLineEdit>(&counter, "txtAdmissionNo")->setText(admissionNo);
    if (!session.isEmpty())
        child<QComboBox>(&counter, "sessionCombo")->setCurrentText(session);
    return child<QLineEdit>(&counter, "txtNetPayable")->text();
}

// The dashboard's pending dues as its tile shows them.
QString dashboardDues()
{
    MainWindow window;
    const QString tile = child<QPushButton>(&window, "pushButton_14")->text();
    return tile.section(QStringLiteral("Pending Dues: ₹ "), 1);
}

// The dashboard's payment tile as it shows.
QString paymentTile()
{
    MainWindow window;
    return child<QPushButton>(&window, "pushButton_14")->text();
}

// The sum of the list's outstanding column, written as the tile writes it.
QString listTotal(const QStringList &rows)
{
    qint64 paise = 0;
    for (const QString &row : rows)
        paise += toPaise(row.section(QLatin1Char(' '), 1).toDouble());
    return formatMoney(fromPaise(paise));
}

// Class 5 of 2026-2027 owes 12,000 (tuition); in June ADM-1 pays it all,
// ADM-2 5,000, ADM-3 and ADM-4 nothing (unless `paying` is false).
void classOfFour(const TestDatabase &fixture, bool paying = true)
{
    for (const char *name : {"Class 5", "Class 6"})
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, ?)"),
                             {QString::fromLatin1(name), QString::fromLatin1(name).right(1)}));
    for (int i = 1; i <= 4; ++i)
        addStudent(fixture, QStringLiteral("ADM-%1").arg(i), QStringLiteral("Student %1").arg(i),
                   QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 12000}});
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 13000}});
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"), {{QStringLiteral("Tuition Fee"), 13000}});
    if (!paying)
        return;
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    for (const auto &[student, paid] : {std::pair{"ADM-1", "12000"}, std::pair{"ADM-2", "5000"}}) {
        Counter counter;
        counter.admission->setText(QString::fromLatin1(student));
        counter.paid->setText(QString::fromLatin1(paid));
        counter.save();
    }
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 2);
}

} // namespace

class TestFeeDues : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }

    void correctionShowsOnEveryReader_data();
    void correctionShowsOnEveryReader();
    void theSessionsTurnBeforeAnyNewReceipt();
    void aSessionNotBegunWaitsUntilItBegins_data();
    void aSessionNotBegunWaitsUntilItBegins();
    void olderFilesSessionsWithoutARecordedClass();
    void deletedStudentLeavesEveryReader();
    void receiptOfNothingIsNotSaved_data();
    void receiptOfNothingIsNotSaved();
    void handChargeLaterPutIntoTheStructureCountsOnce_data();
    void handChargeLaterPutIntoTheStructureCountsOnce();
    void feeTheStructureChargesIsNotChargedAgainByHand();
    void failedReadOfTheSessionsNotBegunIsSaid_data();
    void failedReadOfTheSessionsNotBegunIsSaid();
};

void TestFeeDues::correctionShowsOnEveryReader_data()
{
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QStringList>("counter");   // ADM-1 to ADM-4
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("structure raised")
        << "Examination Fees 1500" << QStringList{"1500.00", "8500.00", "13500.00", "13500.00"}
        << QStringList{"ADM-1 1500.00", "ADM-2 8500.00", "ADM-3 13500.00", "ADM-4 13500.00"};
    QTest::newRow("structure lowered")
        << "Tuition Fee 11500" << QStringList{"0.00", "6500.00", "11500.00", "11500.00"}
        << QStringList{"ADM-2 6500.00", "ADM-3 11500.00", "ADM-4 11500.00"};
    // ADM-2 corrected to Class 6, whose tuition is 13,000.
    QTest::newRow("class corrected")
        << "class" << QStringList{"0.00", "8000.00", "12000.00", "12000.00"}
        << QStringList{"ADM-2 8000.00", "ADM-3 12000.00", "ADM-4 12000.00"};
}

// A correction of the structure or of a class after receipts shows at once
// on the counter, the defaulters list and the dashboard, for students with
// receipts and without.
void TestFeeDues::correctionShowsOnEveryReader()
{
    QFETCH(QString, correction);
    QFETCH(QStringList, counter);
    QFETCH(QStringList, rows);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture);
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    QCOMPARE(defaultersListed(), (QStringList{"ADM-2 7000.00", "ADM-3 12000.00", "ADM-4 12000.00"}));
    QCOMPARE(dashboardDues(), QStringLiteral("31000.00"));

    if (correction == QLatin1String("class"))
        QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6' WHERE admission_no = 'ADM-2'")));
    else {
        // The session has receipts: the save asks first, and the office means it.
        prompts.answerButton(QMessageBox::Yes);
        saveStructureOnScreen(QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                              {{correction.section(QLatin1Char(' '), 0, -2), correction.section(QLatin1Char(' '), -1)}});
        QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
                 (QStringList{QStringLiteral("Session Has Receipts"), QStringLiteral("Saved Successfully")}));
    }

    QStringList asked;
    for (int i = 1; i <= 4; ++i)
        asked << counterAsks(QStringLiteral("ADM-%1").arg(i));
    QCOMPARE(asked, counter);
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
}

// In 2026-2027 ADM-1 paid 7,000 of 12,000, ADM-2 all of it, ADM-3 and
// ADM-4 nothing; all are promoted to Class 6 for 2027-2028 (13,000). On
// 1 May 2027, before any new receipt, 81,000 is owed on every reader, and
// the counter takes ADM-1's arrears in the earlier session.
void TestFeeDues::theSessionsTurnBeforeAnyNewReceipt()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));
    for (const auto &[student, paid] : {std::pair{"ADM-1", "7000"}, std::pair{"ADM-2", "12000"}}) {
        Counter desk;
        desk.admission->setText(QString::fromLatin1(student));
        desk.paid->setText(QString::fromLatin1(paid));
        desk.save();
    }
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028'")));
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));

    const QStringList owed{"ADM-1 18000.00", "ADM-2 13000.00", "ADM-3 25000.00", "ADM-4 25000.00"};
    QCOMPARE(defaultersListed(), owed);
    QCOMPARE(dashboardDues(), QStringLiteral("81000.00"));
    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), QStringLiteral("13000.00"));
    QCOMPARE(counterAsks(QStringLiteral("ADM-1"), QStringLiteral("2026-2027")), QStringLiteral("5000.00"));

    // The arrears taken in their own session, with that session's class.
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        desk.sessions->setCurrentText(QStringLiteral("2026-2027"));
        QCOMPARE(desk.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")}}));
        desk.paid->setText(QStringLiteral("5000"));
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT academic_session FROM fee_receipts ORDER BY id DESC LIMIT 1"))
                 .toString(),
             QStringLiteral("2026-2027"));
    QCOMPARE(defaultersListed(), (QStringList{"ADM-1 13000.00", "ADM-2 13000.00", "ADM-3 25000.00", "ADM-4 25000.00"}));
    QCOMPARE(dashboardDues(), QStringLiteral("76000.00"));
}

void TestFeeDues::aSessionNotBegunWaitsUntilItBegins_data()
{
    QTest::addColumn<QString>("firstReader");
    QTest::newRow("the dashboard") << "dashboard";
    QTest::newRow("the defaulters list") << "defaulters";
    QTest::newRow("the counter") << "counter";
    QTest::newRow("the next start") << "start";
}

// A class promoted into the next session in March: no reader counts that
// session yet, so its dues are not worked out at the promotion; the pairs
// wait, once each, and the first reader (or start) after the session's
// first day settles them. Every reader agrees before and after.
void TestFeeDues::aSessionNotBegunWaitsUntilItBegins()
{
    QFETCH(QString, firstReader);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture);
    Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));
    QVERIFY(FeeDues::settleKeptRows(fixture.db(), nullptr));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028'")));
    // A second change to the same pairs waits once.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET section = 'B'")));

    const auto waiting = [&] { return fixture.count(QStringLiteral("fee_dues_pending")); };
    QCOMPARE(waiting(), 4);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_student_dues WHERE academic_session = "
                                           "'2027-2028'")).toInt(), 0);
    QCOMPARE(ReceiptFigures::bookkeepingDifference(fixture.db()), QString());
    // The counter lists the waiting session with what it will owe, as the
    // rule over the rows does.
    const std::optional<QList<FeeDues::StudentSession>> held =
        FeeDues::readStudentSessions(fixture.db(), QStringLiteral("ADM-2"));
    QVERIFY(held);
    QMap<QString, qint64> owed;
    for (const FeeDues::StudentSession &session : *held)
        owed.insert(session.session, session.duePaise);
    QCOMPARE(owed, (QMap<QString, qint64>{{QStringLiteral("2026-2027"), 700000}, {QStringLiteral("2027-2028"), 1300000}}));
    QCOMPARE(dashboardDues(), QStringLiteral("31000.00"));

    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    const QStringList listed{"ADM-1 13000.00", "ADM-2 20000.00", "ADM-3 25000.00", "ADM-4 25000.00"};
    if (firstReader == QLatin1String("dashboard"))
        QCOMPARE(dashboardDues(), QStringLiteral("83000.00"));
    else if (firstReader == QLatin1String("defaulters"))
        QCOMPARE(defaultersListed(), listed);
    else if (firstReader == QLatin1String("counter"))
        QCOMPARE(counterAsks(QStringLiteral("ADM-3")), QStringLiteral("13000.00"));
    else
        ReceiptFigures::startAgainAndCheck(fixture, firstReader);
    QCOMPARE(waiting(), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT start_year FROM fee_dues_begun")).toInt(), 2027);
    QCOMPARE(ReceiptFigures::bookkeepingDifference(fixture.db()), QString());
    QCOMPARE(defaultersListed(), listed);
    QCOMPARE(dashboardDues(), QStringLiteral("83000.00"));
}

// An older file records only each student's current session at its first
// start: an earlier session with receipts but no recorded class owes its
// latest receipt's balance, on every reader, and the counter takes it with
// that receipt's lines.
void TestFeeDues::olderFilesSessionsWithoutARecordedClass()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 6"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 13000}});
    // Today's structure of 2025-2026 says nothing of what was charged then.
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 99999}});
    // The earlier version's receipts of 2025-2026 (lines without a kind).
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, date, academic_session) VALUES "
                                        "(1, 'ADM-1', 11000, 0, 8000, 3000, 'Cash', '2025-06-01', '2025-2026'), "
                                        "(2, 'ADM-1', 11000, 0, 2700, 300, 'Cash', '2025-12-01', '2025-2026')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES "
                                        "(1, 'Tuition Fee', 11000), (2, 'Tuition Fee', 11000)")));
    // As the first start of this version finds the file: the record of the
    // current session alone.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM student_sessions")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER student_sessions_after_update")));
    QVERIFY(StudentSessions::ensure(fixture.db()));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session FROM student_sessions")),
             QList<QStringList>{{QStringLiteral("2026-2027")}});

    QCOMPARE(defaultersListed(), QStringList{"ADM-1 13300.00"});
    QCOMPARE(dashboardDues(), QStringLiteral("13300.00"));
    QCOMPARE(counterAsks(QStringLiteral("ADM-1"), QStringLiteral("2025-2026")), QStringLiteral("300.00"));
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        desk.sessions->setCurrentText(QStringLiteral("2025-2026"));
        QCOMPARE(desk.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("11000.00")}}));
        desk.paid->setText(QStringLiteral("300"));
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts WHERE id = 3")),
             (QList<QStringList>{{"11000", "300", "0"}}));
    QCOMPARE(defaultersListed(), QStringList{"ADM-1 13000.00"});
    QCOMPARE(dashboardDues(), QStringLiteral("13000.00"));
}

// A student deleted at the register while holding receipts leaves the
// defaulters list and the dashboard alike, and the counter finds no one.
void TestFeeDues::deletedStudentLeavesEveryReader()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture);
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    QVERIFY(StudentAdmissionData::deleteStudent(fixture.db(), QStringLiteral("ADM-2")).ok);
    QCOMPARE(defaultersListed(), (QStringList{"ADM-3 12000.00", "ADM-4 12000.00"}));
    QCOMPARE(dashboardDues(), QStringLiteral("24000.00"));
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-2"));
        QVERIFY(desk.className->text().isEmpty());
        QCOMPARE(desk.cart->rowCount(), 0);
        QCOMPARE(desk.netPayable->text(), QStringLiteral("0.00"));
    }
    // Admitted again under the number, the student's receipts count again.
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Student 2"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    QCOMPARE(defaultersListed(), (QStringList{"ADM-2 7000.00", "ADM-3 12000.00", "ADM-4 12000.00"}));
    QCOMPARE(dashboardDues(), QStringLiteral("31000.00"));
}

void TestFeeDues::receiptOfNothingIsNotSaved_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("charged");   // a fee added by hand, "name amount"
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("owed");      // ADM-3's due after it
    QTest::newRow("paid left empty, Return") << "" << "" << "" << true << false << "12000.00";
    QTest::newRow("paid 0") << "0" << "" << "" << false << false << "12000.00";
    QTest::newRow("paid 0.00, discount 0") << "0.00" << "0" << "" << false << false << "12000.00";
    QTest::newRow("a fine charged, nothing paid") << "" << "" << "Late Fine 200" << false << true << "12200.00";
    QTest::newRow("a concession, nothing paid") << "" << "500" << "" << false << true << "11500.00";
}

// A receipt that records nothing (no payment, no concession, no fee charged
// by hand) takes no receipt or transaction number and is told as such; a
// charge or a concession with nothing paid is a receipt.
void TestFeeDues::receiptOfNothingIsNotSaved()
{
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QString, charged);
    QFETCH(bool, byReturn);
    QFETCH(bool, saved);
    QFETCH(QString, owed);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture);
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    Counter desk;
    desk.admission->setText(QStringLiteral("ADM-3"));
    const QString offered = desk.reference->text();
    if (!charged.isEmpty())
        desk.addFee(charged.section(QLatin1Char(' '), 0, -2), charged.section(QLatin1Char(' '), -1));
    desk.discount->setText(discount);
    desk.paid->setText(paid);
    prompts.clear();
    if (byReturn)
        QTest::keyClick(desk.paid, Qt::Key_Return);
    else
        desk.save();

    QCOMPARE(prompts.messages().size(), 1);
    if (!saved) {
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Nothing Paid"));
        QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Nothing was paid")),
                 qPrintable(prompts.lastMessage().text));
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 2);
        // The form keeps the student and the number it offered.
        QCOMPARE(desk.admission->text(), QStringLiteral("ADM-3"));
        QCOMPARE(desk.reference->text(), offered);
    } else {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 3);
    }
    QCOMPARE(counterAsks(QStringLiteral("ADM-3")), owed);
    QVERIFY(defaultersListed().contains(QStringLiteral("ADM-3 ") + owed));
}

void TestFeeDues::handChargeLaterPutIntoTheStructureCountsOnce_data()
{
    QTest::addColumn<QString>("typed");       // the name typed with "+ Add Fee"
    QTest::addColumn<QString>("structure");   // the amount the structure then holds
    QTest::addColumn<QString>("owed");        // ADM-1 after paying 5,000
    QTest::addColumn<QString>("others");      // ADM-2 to ADM-4, who paid nothing
    QTest::newRow("same amount") << "Examination Fees" << "1500" << "8500.00" << "13500.00";
    QTest::newRow("the structure's amount counts") << "Examination Fees" << "2000" << "9000.00" << "14000.00";
    QTest::newRow("typed in other letters") << "EXAMINATION fees" << "1500" << "8500.00" << "13500.00";
}

// "Examination Fees" 1,500 charged by hand on a receipt of ADM-1 (tuition
// 12,000, 5,000 paid), then put into the class's structure: the fee is
// charged once, at the structure's amount, on the counter, the defaulters
// list and the dashboard alike; a receipt then paying what the counter asks
// settles the student on every reader.
void TestFeeDues::handChargeLaterPutIntoTheStructureCountsOnce()
{
    QFETCH(QString, typed);
    QFETCH(QString, structure);
    QFETCH(QString, owed);
    QFETCH(QString, others);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        desk.addFee(typed, QStringLiteral("1500"));
        desk.paid->setText(QStringLiteral("5000"));
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), QStringLiteral("8500.00"));

    // The session has a receipt: the save asks first, and the office means it.
    prompts.answerButton(QMessageBox::Yes);
    saveStructureOnScreen(QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Examination Fees"), structure}});
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Session Has Receipts"), QStringLiteral("Saved Successfully")}));

    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), owed);
    const QStringList rows{"ADM-1 " + owed, "ADM-2 " + others, "ADM-3 " + others, "ADM-4 " + others};
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
    {
        // The cart holds the structure's line alone: nothing carried.
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        const QString amount = formatMoney(structure.toDouble());
        QList<QStringList> lines = desk.cartLines();
        std::sort(lines.begin(), lines.end());
        QCOMPARE(lines, (QList<QStringList>{{QStringLiteral("Examination Fees"), amount},
                                            {QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")}}));
        desk.paid->setText(owed);
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance FROM fee_receipts ORDER BY id DESC LIMIT 1")).toDouble(), 0.0);
    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), QStringLiteral("0.00"));
    const QStringList after{"ADM-2 " + others, "ADM-3 " + others, "ADM-4 " + others};
    QCOMPARE(defaultersListed(), after);
    QCOMPARE(dashboardDues(), listTotal(after));
}

// A fee the structure charges is not charged again by hand: "+ Add Fee"
// refuses it in words, and a receipt whose hand charge was put into the
// structure at another desk after it was added is refused, nothing stored.
void TestFeeDues::feeTheStructureChargesIsNotChargedAgainByHand()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        desk.addFee(QStringLiteral(" tuition FEE "), QStringLiteral("500"));
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Input Error"));
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("\"tuition FEE\" is in the cart already from the fee structure (Tuition Fee at "
                                "12000.00), and a fee is charged once.\n\nTo charge another fee, give it a name of "
                                "its own."));
        QCOMPARE(desk.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")}}));
    }
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-2"));
        desk.addFee(QStringLiteral("Examination Fees"), QStringLiteral("1500"));
        QCOMPARE(desk.netPayable->text(), QStringLiteral("13500.00"));
        // Another desk puts the fee into the structure meanwhile.
        addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                     {{QStringLiteral("Examination Fees"), 1500}});
        desk.paid->setText(QStringLiteral("13500"));
        prompts.clear();
        desk.save();
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failure"));
        QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("\"Examination Fees\", added with \"+ Add "
                                                                      "Fee\", is a fee the fee structure")),
                 qPrintable(prompts.lastMessage().text));
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 0);
        // The cart stays for the operator to put right.
        QCOMPARE(desk.cart->rowCount(), 2);
    }
    QCOMPARE(counterAsks(QStringLiteral("ADM-2")), QStringLiteral("13500.00"));
}

void TestFeeDues::failedReadOfTheSessionsNotBegunIsSaid_data()
{
    QTest::addColumn<bool>("kept");   // the dues read from their kept rows, or worked out from the rows
    QTest::newRow("kept rows") << true;
    QTest::newRow("worked out from the rows") << false;
}

// On 20 March 2027 the four owe 12,000 each of 2026-2027; their 2027-2028
// (13,000 each) has not begun. A read of the sessions not begun that fails,
// even part way, is said on the defaulters list and the dashboard: taken
// for "none", they would ask 100,000 already.
void TestFeeDues::failedReadOfTheSessionsNotBegunIsSaid()
{
    QFETCH(bool, kept);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028'")));
    Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));
    const QStringList owed{"ADM-1 12000.00", "ADM-2 12000.00", "ADM-3 12000.00", "ADM-4 12000.00"};
    QCOMPARE(defaultersListed(), owed);
    QCOMPARE(dashboardDues(), QStringLiteral("48000.00"));

    if (!kept) {
        // Without one of their triggers the kept rows are not read: every
        // reader works the dues out from the rows.
        QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER fee_session_dues_pending_begun")));
        QVERIFY(!FeeDues::isLive(fixture.db()));
    }
    const QString sessionsRead = kept ? QStringLiteral("SELECT session_key FROM fee_dues_totals")
                                      : QStringLiteral("SELECT academic_session FROM student_sessions UNION");
    {
        const SqliteReadBreak broken(fixture.db(), sessionsRead, 1);
        prompts.clear();
        QCOMPARE(defaultersListed(), QStringList());
        QVERIFY(broken.broke());
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Load Error"));
        QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("The defaulters could not be read, so the list "
                                                                      "is empty; this does not mean that nobody owes "
                                                                      "fees.\n\n")),
                 qPrintable(prompts.lastMessage().text));
    }
    if (!kept) {
        // The dashboard's running totals carry each session's name; without
        // them it reads the sessions as the list does.
        {
            const SqliteReadBreak broken(fixture.db(), sessionsRead, 1);
            const Schema::AreaFigure dues = FeeDues::pendingDues(fixture.db(), Clock::today());
            QVERIFY(broken.broke());
            QVERIFY(!dues.ok);
            QVERIFY2(dues.error.contains(QStringLiteral("interrupted")), qPrintable(dues.error));
        }
        const SqliteReadBreak broken(fixture.db(), sessionsRead, 1);
        QCOMPARE(paymentTile(), QStringLiteral("Today: ₹ 0.00 | Total: ₹ 0.00\nPending Dues: could not be read"));
    }
    // Read again whole, every reader agrees once more.
    QCOMPARE(defaultersListed(), owed);
    QCOMPARE(FeeDues::pendingDues(fixture.db(), Clock::today()).value, 48000.0);
}

QTEST_MAIN(TestFeeDues)
#include "tst_feedues.moc"
