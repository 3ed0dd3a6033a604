// What a student owes, read alike by the fee counter, the defaulters list and the dashboard: after a correction, across the year's turn, for an older file, a deleted student, and a receipt of nothing.
#include "app/mainwindow.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/textformat.h"
#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feereceipts.h"
#include "fees/feestructuredata.h"
#include "fees/feestructuremaster.h"
#include "feetestutil.h"
#include "students/studentadmissiondata.h"
#include "students/studentsessions.h"
#include "support/keptfigures.h"
#include "support/schoolfiles.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadbreak.h"
#include "fees/feedues.h"
#include "core/receiptfigures.h"
#include "core/restorecheck.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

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
        paise += toPaise(row.section(QLatin1Char(' '), -1).toDouble());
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

// ADM-1 pays at the counter with a fee charged by hand, on 10 June 2026.
void payWithAFeeChargedByHand(const ScriptedPrompts &prompts, const QString &fee, const QString &amount,
                              const QString &paid)
{
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    Counter desk;
    desk.admission->setText(QStringLiteral("ADM-1"));
    desk.addFee(fee, amount);
    desk.paid->setText(paid);
    desk.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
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
    void handChargeReceiptedKeepsItsAmount_data();
    void handChargeReceiptedKeepsItsAmount();
    void moneyPaidAboveWhatIsOwedStaysInView_data();
    void moneyPaidAboveWhatIsOwedStaysInView();
    void oneFeeUnderTwoSpellingsCountsOnce_data();
    void oneFeeUnderTwoSpellingsCountsOnce();
    void feeTheStructureChargesIsNotChargedAgainByHand();
    void earlierVersionsDuesComeRightAtTheStart();
    void freshBuildKeepsWhatTheTriggersKeep_data();
    void freshBuildKeepsWhatTheTriggersKeep();
    void failedReadOfTheSessionsNotBegunIsSaid_data();
    void failedReadOfTheSessionsNotBegunIsSaid();
    void earlierVersionsTriggersWithTheParticularsAreReplacedAtTheStart();
    void particularsAnotherToolChangedArePutRightAtTheStart_data();
    void particularsAnotherToolChangedArePutRightAtTheStart();
    void everySpellingOfTheNumberIsOneStudentsReceipt_data();
    void everySpellingOfTheNumberIsOneStudentsReceipt();
    void releasedFilesReceiptWithBlanksAroundTheNumberCountsFromTheFirstStart();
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

void TestFeeDues::handChargeReceiptedKeepsItsAmount_data()
{
    QTest::addColumn<QString>("typed");       // the name typed with "+ Add Fee"
    QTest::addColumn<QString>("charged");     // the amount charged by hand
    QTest::addColumn<QString>("paid");        // what ADM-1 paid with it
    QTest::addColumn<QString>("structure");   // what the structure then holds for the fee
    QTest::addColumn<QString>("owed");        // ADM-1 afterwards
    QTest::addColumn<QString>("others");      // ADM-2 to ADM-4, who paid nothing
    QTest::newRow("charged above the structure's amount, paid in full")
        << "Examination Fees" << "2000" << "14000" << "1500" << "0.00" << "13500.00";
    QTest::newRow("charged above the structure's amount, paid in part")
        << "Examination Fees" << "2000" << "5000" << "1500" << "9000.00" << "13500.00";
    QTest::newRow("charged below the structure's amount")
        << "Examination Fees" << "1000" << "5000" << "1500" << "8000.00" << "13500.00";
    QTest::newRow("charged at the structure's amount")
        << "Examination Fees" << "1500" << "5000" << "1500" << "8500.00" << "13500.00";
    QTest::newRow("typed in other letters")
        << "EXAMINATION fees" << "2000" << "5000" << "1500" << "9000.00" << "13500.00";
}

// "Examination Fees" charged by hand on a receipt of ADM-1 (tuition 12,000),
// then put into the class's structure: ADM-1 owes the fee at the amount it
// was charged, the others at the structure's, on the counter, the
// defaulters list, the dashboard and the kept figures as a fresh build
// makes them; nothing paid is left out of view, and a receipt paying what
// the counter asks settles the student on every reader.
void TestFeeDues::handChargeReceiptedKeepsItsAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, charged);
    QFETCH(QString, paid);
    QFETCH(QString, structure);
    QFETCH(QString, owed);
    QFETCH(QString, others);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    payWithAFeeChargedByHand(prompts, typed, charged, paid);
    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), owed);

    // The session has a receipt: the save asks first, and the office means it.
    prompts.answerButton(QMessageBox::Yes);
    saveStructureOnScreen(QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Examination Fees"), structure}});
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Session Has Receipts"), QStringLiteral("Saved Successfully")}));

    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), owed);
    QStringList rows{"ADM-2 " + others, "ADM-3 " + others, "ADM-4 " + others};
    if (owed != QLatin1String("0.00"))
        rows.prepend("ADM-1 " + owed);
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    {
        // The cart holds the tuition and the fee as it was charged, carried:
        // no structure line of the same fee beside it, nothing paid above.
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        QCOMPARE(desk.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                       {typed, formatMoney(charged.toDouble())}}));
        QVERIFY(child<QLabel>(&desk.window, "lblPaidAbove")->isHidden());
        QCOMPARE(child<QLabel>(&desk.window, "lblArrears")->text(), QStringLiteral("Nothing"));
        if (owed == QLatin1String("0.00"))
            return;
        desk.paid->setText(owed);
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance FROM fee_receipts ORDER BY id DESC LIMIT 1")).toDouble(), 0.0);
    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), QStringLiteral("0.00"));
    rows.removeFirst();
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

void TestFeeDues::moneyPaidAboveWhatIsOwedStaysInView_data()
{
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QString>("above");   // what ADM-1's 12,000 came to above the session's fees
    QTest::newRow("the tuition lowered") << "structure" << "500.00";
    QTest::newRow("the class corrected to one that costs less") << "class" << "2000.00";
}

// ADM-1 paid all of 2026-2027's 12,000; a correction made afterwards leaves
// that session owing less than was paid. The net payable stops at 0 and
// no reader of dues counts the difference, so the counter says it: on the
// session's own cart, and beside the student's other sessions once the
// cart shows the next one.
void TestFeeDues::moneyPaidAboveWhatIsOwedStaysInView()
{
    QFETCH(QString, correction);
    QFETCH(QString, above);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture);
    addStructure(fixture, QStringLiteral("Class 4"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 10000}});
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    if (correction == QLatin1String("class")) {
        QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 4' WHERE admission_no = 'ADM-1'")));
    } else {
        prompts.answerButton(QMessageBox::Yes);
        saveStructureOnScreen(QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                              {{QStringLiteral("Tuition Fee"), QStringLiteral("11500")}});
    }
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-1"));
        QCOMPARE(desk.previouslyPaid->text(), QStringLiteral("12000.00"));
        QCOMPARE(desk.netPayable->text(), QStringLiteral("0.00"));
        auto *label = child<QLabel>(&desk.window, "lblPaidAbove");
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("Paid above what is owed: ₹ ") + above);
        // Picked another student, the words go.
        desk.admission->setText(QStringLiteral("ADM-3"));
        QVERIFY(label->isHidden());
    }
    QVERIFY(!defaultersListed().join(QLatin1Char(' ')).contains(QLatin1String("ADM-1")));

    // A year on, the cart shows 2027-2028; the earlier session is listed
    // with what was paid above it.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028' "
                                        "WHERE admission_no = 'ADM-1'")));
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    Counter desk;
    desk.admission->setText(QStringLiteral("ADM-1"));
    QCOMPARE(desk.sessions->currentText(), QStringLiteral("2027-2028"));
    QCOMPARE(desk.netPayable->text(), QStringLiteral("13000.00"));
    QVERIFY(child<QLabel>(&desk.window, "lblPaidAbove")->isHidden());
    QCOMPARE(child<QLabel>(&desk.window, "lblArrears")->text(),
             QStringLiteral("Nothing\n2026-2027: ₹ %1 paid above what is owed").arg(above));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

void TestFeeDues::oneFeeUnderTwoSpellingsCountsOnce_data()
{
    QTest::addColumn<QStringList>("stored");   // "name=amount", in the order written
    QTest::addColumn<QString>("owed");         // the structure's total: ADM-3's due
    QTest::newRow("another letter case, written later")
        << QStringList{"Examination Fees=1500", "EXAMINATION FEES=1000"} << "13500.00";
    QTest::newRow("another letter case, written first")
        << QStringList{"examination fees=1000", "Examination Fees=1500"} << "13500.00";
    QTest::newRow("blanks around it, written later")
        << QStringList{"Examination Fees=1500", " Examination Fees =1000"} << "13000.00";
    QTest::newRow("the spelling shown holds 0")
        << QStringList{"Examination Fees=0", "Examination fees=1000"} << "12000.00";
}

// An older structure holds one fee under two spellings (Class 5 of
// 2026-2027, with its tuition of 12,000): the fee counts once, as the
// structure screen shows it, on the screen, the counter, the defaulters
// list, the dashboard and the kept figures alike.
void TestFeeDues::oneFeeUnderTwoSpellingsCountsOnce()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, owed);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    for (const QString &line : stored)
        addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                     {{line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toDouble()}});
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));

    {
        feestructuremaster screen;
        auto *classes = child<QComboBox>(&screen, "cmbClass");
        classes->setCurrentIndex(classes->findText(QStringLiteral("Class 5")));
        child<QComboBox>(&screen, "cmbSession")->setCurrentText(QStringLiteral("2026-2027"));
        child<QPushButton>(&screen, "btnLoad")->click();
        QCOMPARE(child<QLabel>(&screen, "lblTotal")->text(),
                 QStringLiteral("Total Course/Class Fee Structure: ₹ ") + owed);
    }
    QCOMPARE(counterAsks(QStringLiteral("ADM-3")), owed);
    const QStringList rows{"ADM-1 " + owed, "ADM-2 " + owed, "ADM-3 " + owed, "ADM-4 " + owed};
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

void TestFeeDues::freshBuildKeepsWhatTheTriggersKeep_data()
{
    QTest::addColumn<bool>("settled");   // the kept rows settled for 2026-2027 before the promotion
    QTest::addColumn<QString>("after");  // what follows the promotion
    QTest::addColumn<int>("waiting");    // the pairs of 2027-2028 waiting once the year is settled
    QTest::newRow("promoted") << true << "" << 4;
    QTest::newRow("promoted, one of them deleted") << true << "deleted" << 3;
    QTest::newRow("promoted, next year's fee paid in advance") << true << "paid" << 4;
    QTest::newRow("promoted before any year was settled") << false << "" << 4;
    QTest::newRow("deleted before any year was settled") << false << "deleted" << 3;
}

// In March 2027 the class of four is promoted into 2027-2028, which has not
// begun: the triggers keep no row for its pairs, which wait. A fresh build
// of the kept figures (a start that cannot vouch for them, a restore) keeps
// the same rows and the same waiting pairs, before and after the start
// that settles the year; and a file whose year was never settled keeps,
// from its next start on, what a file settled all along keeps.
void TestFeeDues::freshBuildKeepsWhatTheTriggersKeep()
{
    QFETCH(bool, settled);
    QFETCH(QString, after);
    QFETCH(int, waiting);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture);
    Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));
    if (settled)
        QVERIFY(FeeDues::settleKeptRows(fixture.db(), nullptr));
    else
        QVERIFY(fixture.exec(QStringLiteral("DELETE FROM fee_dues_begun")));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2027-2028'")));
    if (after == QLatin1String("deleted"))
        QVERIFY(StudentAdmissionData::deleteStudent(fixture.db(), QStringLiteral("ADM-4")).ok);
    else if (after == QLatin1String("paid"))
        addReceipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2027-2028"), 1000, 0, 12000);

    const auto nextYearRows = [&] {
        return fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_student_dues WHERE academic_session = "
                                             "'2027-2028'")).toInt();
    };
    QCOMPARE(fixture.count(QStringLiteral("fee_dues_pending")), settled ? waiting : 0);
    QCOMPARE(nextYearRows(), settled ? 0 : waiting);
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());

    // The program's start, with the records it makes (the year settled).
    const auto start = [&](const QString &step) {
        removeConnection();
        QVERIFY(openStartupDatabase());
        QVERIFY(Schema::makeProgramRecords(fixture.db()));
        ReceiptFigures::checkExact(fixture.db(), step);
    };
    start(QStringLiteral("the next start"));
    QCOMPARE(fixture.count(QStringLiteral("fee_dues_pending")), waiting);
    QCOMPARE(nextYearRows(), 0);
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    QCOMPARE(dashboardDues(), listTotal(defaultersListed()));

    // On the session's first day every reader counts it, kept or built afresh.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    start(QStringLiteral("the start in 2027-2028"));
    QCOMPARE(fixture.count(QStringLiteral("fee_dues_pending")), 0);
    QCOMPARE(nextYearRows(), waiting);
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

// ADM-1's "Examination Fees" of 2,000, charged by hand and paid in full,
// with the structure holding the fee at 1,500 since: the version before
// kept ADM-1's dues by its rule (the structure's amount, owing nothing and
// 500 paid above it) and numbered its queue of waiting pairs. Its backup
// passes the restore's check, and its first start here keeps the dues by
// this rule, as a fresh build makes them.
void TestFeeDues::earlierVersionsDuesComeRightAtTheStart()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    classOfFour(fixture, false);
    payWithAFeeChargedByHand(prompts, QStringLiteral("Examination Fees"), QStringLiteral("2000"),
                             QStringLiteral("14000"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                 {{QStringLiteral("Examination Fees"), 1500}});
    // As the version before left the file.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_dues_pending")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE fee_dues_pending (id INTEGER PRIMARY KEY, admission_key, "
                                        "academic_session)")));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_student_dues SET cart_paise = 1350000, charged_paise = 0 "
                                        "WHERE admission_key = 'ADM-1'")));
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM schema_mark")));
    QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(fixture.db()), QStringList());

    removeConnection();
    QVERIFY(openStartupDatabase());
    ReceiptFigures::checkExact(fixture.db(), QStringLiteral("the first start"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT name FROM pragma_table_info('fee_dues_pending') ORDER BY cid")),
             (QList<QStringList>{{QStringLiteral("admission_key")}, {QStringLiteral("academic_session")}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT cart_paise, charged_paise, due_paise FROM fee_student_dues "
                                         "WHERE admission_key = 'ADM-1'")),
             (QList<QStringList>{{"1200000", "200000", "0"}}));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    QCOMPARE(counterAsks(QStringLiteral("ADM-1")), QStringLiteral("0.00"));
    QCOMPARE(defaultersListed(), (QStringList{"ADM-2 13500.00", "ADM-3 13500.00", "ADM-4 13500.00"}));
    QCOMPARE(dashboardDues(), QStringLiteral("40500.00"));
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

namespace {

// Class 5 of 2026-2027 holds the examination fee twice: as the structure
// screen spells it (1,500, written first) and in capitals (1,000): the
// spelling the screen shows counts, 13,500 with the tuition.
void examinationFeeTwice(const TestDatabase &fixture)
{
    classOfFour(fixture, false);
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                 {{QStringLiteral("Examination Fees"), 1500}, {QStringLiteral("EXAMINATION FEES"), 1000}});
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
}

// The names of the structure screen's particulars that the stored triggers
// hold, and the particulars stored as rows.
QStringList particularsInTriggers(const TestDatabase &fixture)
{
    QStringList held;
    for (const QString &particular : FeeStructureData::particulars()) {
        if (fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                          "AND instr(sql, ?) > 0"),
                           {particular})
                .toInt())
            held << particular;
    }
    return held;
}

QStringList storedParticulars(const TestDatabase &fixture)
{
    QStringList stored;
    for (const QStringList &row : fixture.rows(QStringLiteral("SELECT particular_name FROM fee_structure_particulars")))
        stored << row.first();
    stored.sort();
    return stored;
}

QStringList sortedParticulars()
{
    QStringList list = FeeStructureData::particulars();
    list.sort();
    return list;
}

// Every reader owes `due` for each of the class of four.
void everyReaderOwes(const TestDatabase &fixture, const QString &due)
{
    QCOMPARE(counterAsks(QStringLiteral("ADM-3")), due);
    const QStringList rows{"ADM-1 " + due, "ADM-2 " + due, "ADM-3 " + due, "ADM-4 " + due};
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

} // namespace

// The version before wrote the screen's 29 particulars into the text of the
// dues' triggers (and kept no rows of them). Its file's first start here
// makes them rows, writes the triggers without them, and the fee written
// twice still counts once, as the screen shows it.
void TestFeeDues::earlierVersionsTriggersWithTheParticularsAreReplacedAtTheStart()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    examinationFeeTwice(fixture);
    QCOMPARE(particularsInTriggers(fixture), QStringList());
    QCOMPARE(storedParticulars(fixture), sortedParticulars());

    // As the version before left the file.
    QStringList quoted;
    for (QString name : FeeStructureData::particulars())
        quoted << QLatin1Char('\'') + name.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    const QRegularExpression rows(QStringLiteral("\\(TRIM\\(([^()]*)\\) IN fee_structure_particulars\\)"));
    const QList<QStringList> triggers =
        fixture.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                    "sql LIKE '%fee_structure_particulars%'"));
    QVERIFY(!triggers.isEmpty());
    for (const QStringList &trigger : triggers) {
        QString sql = trigger.at(1);
        sql.replace(rows, QStringLiteral("(TRIM(\\1) IN (%1))").arg(quoted.join(QLatin1String(", "))));
        QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger.at(0))));
        QVERIFY(fixture.exec(sql));
    }
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_structure_particulars")));
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM schema_mark")));
    QCOMPARE(particularsInTriggers(fixture), FeeStructureData::particulars());
    // Only its triggers differ from this version's, and a restore drops
    // every trigger of a backup before it writes to it.
    for (const QString &object : DatabaseMaintenance::foreignSchemaObjects(fixture.db()))
        QVERIFY2(object.startsWith(QStringLiteral("trigger ")), qPrintable(object));

    removeConnection();
    QVERIFY(openStartupDatabase());
    ReceiptFigures::checkExact(fixture.db(), QStringLiteral("the first start"));
    QCOMPARE(particularsInTriggers(fixture), QStringList());
    QCOMPARE(storedParticulars(fixture), sortedParticulars());
    everyReaderOwes(fixture, QStringLiteral("13500.00"));
}

void TestFeeDues::particularsAnotherToolChangedArePutRightAtTheStart_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("dueMeanwhile");   // as the structure's rows read then
    // The screen's spelling no longer ranks above the capitals: the later counts.
    QTest::newRow("a particular taken away")
        << "DELETE FROM fee_structure_particulars WHERE particular_name = 'Examination Fees'" << "13000.00";
    // Both spellings rank alike: the later counts.
    QTest::newRow("a name added")
        << "INSERT INTO fee_structure_particulars (particular_name) VALUES ('EXAMINATION FEES')" << "13000.00";
}

// Another tool changed the particulars the dues rank a fee's spellings by,
// and a structure was saved since: the next start writes the list again,
// and every reader, kept or worked out from the rows, counts the fee as the
// screen shows it.
void TestFeeDues::particularsAnotherToolChangedArePutRightAtTheStart()
{
    QFETCH(QString, change);
    QFETCH(QString, dueMeanwhile);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    examinationFeeTwice(fixture);
    everyReaderOwes(fixture, QStringLiteral("13500.00"));

    QVERIFY(fixture.exec(change));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Calendar"), 0}});
    QCOMPARE(counterAsks(QStringLiteral("ADM-3")), dueMeanwhile);

    removeConnection();
    QVERIFY(openStartupDatabase());
    QVERIFY(Schema::programRecordsNeeded(fixture.db()));
    QVERIFY(Schema::makeProgramRecords(fixture.db()));
    ReceiptFigures::checkExact(fixture.db(), QStringLiteral("the next start"));
    QCOMPARE(storedParticulars(fixture), sortedParticulars());
    QVERIFY(!Schema::programRecordsNeeded(fixture.db()));
    everyReaderOwes(fixture, QStringLiteral("13500.00"));
}

void TestFeeDues::everySpellingOfTheNumberIsOneStudentsReceipt_data()
{
    QTest::addColumn<QString>("student");   // ADM-5's number as her record holds it
    QTest::addColumn<QString>("receipt");   // the number a receipt paying 5,000 is stored under
    QTest::addColumn<QString>("owed");      // what ADM-5 still owes of her 12,000
    QTest::addColumn<QString>("other");     // what ADM-55 still owes of his 12,000
    QTest::newRow("as the counter stores it") << "ADM-5" << "ADM-5" << "5000.00" << "12000.00";
    QTest::newRow("in small letters") << "ADM-5" << "adm-5" << "5000.00" << "12000.00";
    QTest::newRow("blanks around it") << "ADM-5" << " ADM-5 " << "5000.00" << "12000.00";
    QTest::newRow("small letters, blanks after it") << "ADM-5" << "adm-5  " << "5000.00" << "12000.00";
    QTest::newRow("her record with a blank in front") << " ADM-5" << "ADM-5" << "5000.00" << "12000.00";
    // Not ADM-5's: a number of nobody's, and ADM-55's own.
    QTest::newRow("a blank inside it") << "ADM-5" << "ADM -5" << "10000.00" << "12000.00";
    QTest::newRow("another student's number") << "ADM-5" << "ADM-55" << "10000.00" << "7000.00";
}

// Uma (ADM-5) and Vir (ADM-55) owe 12,000 each of 2026-2027; Uma paid 2,000
// at the counter. A receipt of 5,000 that an older version or another tool
// stored under another letter case or spacing of her number is hers: the
// counter, the defaulters list, the dashboard and the kept figures count
// it alike, and a payment of what the counter then asks settles her on
// every reader. A number that differs otherwise is another number.
void TestFeeDues::everySpellingOfTheNumberIsOneStudentsReceipt()
{
    QFETCH(QString, student);
    QFETCH(QString, receipt);
    QFETCH(QString, owed);
    QFETCH(QString, other);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, student, QStringLiteral("Uma Nair"), QStringLiteral("Class 5"), QStringLiteral("A"),
               QStringLiteral("2026-2027"));
    addStudent(fixture, QStringLiteral("ADM-55"), QStringLiteral("Vir Sen"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 12000}});
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-5"));
        desk.paid->setText(QStringLiteral("2000"));
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    addReceipt(fixture, receipt, QStringLiteral("2026-2027"), 5000, 0, 5000);
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));

    QCOMPARE(counterAsks(QStringLiteral("ADM-5")), owed);
    const QStringList rows{student + QLatin1Char(' ') + owed, QStringLiteral("ADM-55 ") + other};
    QCOMPARE(defaultersListed(), rows);
    QCOMPARE(dashboardDues(), listTotal(rows));
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());

    {
        Counter desk;
        desk.admission->setText(QStringLiteral("ADM-5"));
        desk.paid->setText(owed);
        desk.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance FROM fee_receipts ORDER BY id DESC LIMIT 1")).toDouble(), 0.0);
    QCOMPARE(counterAsks(QStringLiteral("ADM-5")), QStringLiteral("0.00"));
    QCOMPARE(defaultersListed(), QStringList{QStringLiteral("ADM-55 ") + other});
    QCOMPARE(dashboardDues(), other);
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

// The latest released version's school file (tests/schoolfiles), where a
// receipt of 4,500 for Om Prakash's 2026-2027 is stored as " adm-2025-002 ":
// that version's kept dues leave it out, as a gone student's. Its first
// start here counts it on every reader, as a fresh build of the figures
// does, and leaves no index the dues no longer read by.
void TestFeeDues::releasedFilesReceiptWithBlanksAroundTheNumberCountsFromTheFirstStart()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    const QString copy = SchoolFiles::copyOf(SchoolFiles::releasedVersions().constLast(), fixture.directory());
    QVERIFY(!copy.isEmpty());
    {
        // Written through that version's own triggers. Om owes 2,000.00 of
        // 2025-2026 and 14,500.00 of 2026-2027; 31,700.00 is owed in all.
        OtherDesk released(copy);
        QSqlQuery query(released.db());
        QVERIFY(query.exec(QStringLiteral(
            "INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, payment_mode, "
            "ref_no, date, academic_session) VALUES (' adm-2025-002 ', 14500, 0, 4500, 10000, 'Cash', '', "
            "'2026-12-10', '2026-2027')")));
        QVERIFY(query.exec(QStringLiteral("SELECT SUM(due_paise) FROM fee_student_dues")) && query.next());
        QCOMPARE(query.value(0).toLongLong(), qint64(3170000));
    }
    removeConnection();
    QVERIFY(QFile::remove(fixture.filePath()));
    QVERIFY(QFile::rename(copy, fixture.filePath()));

    QVERIFY(openStartupDatabase());
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Current);
    QCOMPARE(counterAsks(QStringLiteral("ADM-2025-002")), QStringLiteral("10000.00"));
    QVERIFY(defaultersListed().contains(QStringLiteral("ADM-2025-002 12000.00")));
    QCOMPARE(dashboardDues(), QStringLiteral("27200.00"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE "
                                         "'%UPPER(admission_no)%'")),
             QList<QStringList>());
}

QTEST_MAIN(TestFeeDues)
#include "tst_feedues.moc"
