// The year's turn: every session box proposes the session the school is in, start-up offers to move My Profile on, and the dashboard names the session.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/academicsession.h"
#include "core/clock.h"
#include "exams/marksentry.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace ScreenTest;

namespace {

QApplication &application()
{
    return *static_cast<QApplication *>(QCoreApplication::instance());
}

void setProfileSession(const TestDatabase &fixture, const QString &session)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Hill View School', ?)"),
                         {session}));
}

QString profileSession(const TestDatabase &fixture)
{
    return fixture.scalar(QStringLiteral("SELECT current_session FROM institution_profile WHERE id = 1")).toString();
}

QString sessionLine(MainWindow *window)
{
    return child<QLabel>(window, "lblSessionInUse")->text();
}

// The session each box of the school's screens proposes, by its name.
QStringList proposals()
{
    StudentAdmission admission;
    feestructuremaster structure;
    feecollection counter;
    marksentry marks;
    marks.loadFilterCombos();
    reportcards cards;
    cards.resetReportForm(); // as the main window asks before every showing
    topperslist merit;
    merit.loadFilterCombos();
    studentpromotion promotion;
    return {child<QComboBox>(&admission, "cmbSession")->currentText(),
            child<QComboBox>(&structure, "cmbSession")->currentText(),
            child<QComboBox>(&counter, "sessionCombo")->currentText(),
            child<QComboBox>(&marks, "cmbSession")->currentText(),
            child<QComboBox>(&cards, "cmbSession")->currentText(),
            child<QComboBox>(&merit, "cmbSession")->currentText(),
            child<QComboBox>(&promotion, "cmbFromSession")->currentText()};
}

} // namespace

class TestYearTurn : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }
    void everyBoxProposesTheSessionTheSchoolIsIn_data();
    void everyBoxProposesTheSessionTheSchoolIsIn();
    void startUpOffersToMoveTheProfileOnOnce_data();
    void startUpOffersToMoveTheProfileOnOnce();
    void profileScreenKeepsTheStoredSessionUntilMoved();
    void startUpAsksOncePerProfileSession();
    void feeStructureBoxFollowsTheDayOnAScreenLeftOpen();
};

void TestYearTurn::everyBoxProposesTheSessionTheSchoolIsIn_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("nextSession"); // what the promotion's target proposes
    QTest::newRow("31 March, the profile's last day") << QDate(2027, 3, 31) << "2026-2027" << "2026-2027" << "2027-2028";
    QTest::newRow("30 April, the profile a month behind") << QDate(2027, 4, 30) << "2026-2027" << "2027-2028"
                                                          << "2028-2029";
    QTest::newRow("1 May, the profile behind") << QDate(2027, 5, 1) << "2026-2027" << "2027-2028" << "2028-2029";
    QTest::newRow("1 May, the profile moved on") << QDate(2027, 5, 1) << "2027-2028" << "2027-2028" << "2028-2029";
    QTest::newRow("two years later") << QDate(2029, 5, 1) << "2026-2027" << "2029-2030" << "2030-2031";
    // A session not begun is never proposed: its dues are not owed yet.
    QTest::newRow("profile on a session not begun") << QDate(2027, 3, 15) << "2027-2028" << "2026-2027"
                                                    << "2027-2028";
    QTest::newRow("a session named otherwise") << QDate(2027, 5, 1) << "Batch A" << "Batch A" << QString();
}

void TestYearTurn::everyBoxProposesTheSessionTheSchoolIsIn()
{
    QFETCH(QDate, today);
    QFETCH(QString, profile);
    QFETCH(QString, proposed);
    QFETCH(QString, nextSession);
    TestDatabase fixture;
    Clock::setNow(QDateTime(today, QTime(9, 0)));
    ScriptedPrompts prompts;
    setProfileSession(fixture, profile);

    QStringList expected{proposed, proposed, proposed, proposed, proposed, proposed, proposed};
    // A new child joins the session My Profile names before it begins (its
    // fees are owed from its first day); the other boxes keep the running one.
    if (!AcademicSession::hasBegun(profile, today))
        expected[0] = profile;
    QCOMPARE(proposals(), expected);

    // The profile's own session stays on offer once its year is over.
    StudentAdmission admission;
    QVERIFY(comboItems(child<QComboBox>(&admission, "cmbSession")).contains(profile));
    studentpromotion promotion;
    if (!nextSession.isEmpty())
        QCOMPARE(child<QComboBox>(&promotion, "cmbToSession")->currentText(), nextSession);

    // The student list counts the session in use as its current one.
    StudentList list;
    list.show();
    const QString counted = child<QLabel>(&list, "lblCurrentYearCount")->text();
    QVERIFY2(counted.startsWith(QStringLiteral("Current Session (%1)").arg(AcademicSession::shortText(proposed))),
             qPrintable(counted));
    QVERIFY(prompts.messages().isEmpty());
}

void TestYearTurn::startUpOffersToMoveTheProfileOnOnce_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");   // empty: nothing asked
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("dashboard");
    const QString behind2027 = QStringLiteral(
        "My Profile names 2026-2027 as the current academic session; it ended on 31-Mar-2027.");
    QTest::newRow("30 April, moved on")
        << QDate(2027, 4, 30) << "2026-2027" << QMessageBox::Yes
        << behind2027 + QStringLiteral(" Today, 30-Apr-2027, falls in the session 2027-2028, and every session box "
                                       "proposes 2027-2028.\n\nMove My Profile's current session to 2027-2028?")
        << "2027-2028" << "Academic Session in use: 2027-2028";
    QTest::newRow("1 May, left as it is")
        << QDate(2027, 5, 1) << "2026-2027" << QMessageBox::No
        << behind2027 + QStringLiteral(" Today, 01-May-2027, falls in the session 2027-2028, and every session box "
                                       "proposes 2027-2028.\n\nMove My Profile's current session to 2027-2028?")
        << "2026-2027"
        << QStringLiteral("Academic Session in use: 2027-2028  \u2014  ") + behind2027
               + QStringLiteral(" Move it on in My Profile.");
    QTest::newRow("two years later, moved on")
        << QDate(2029, 5, 1) << "2026-2027" << QMessageBox::Yes
        << behind2027 + QStringLiteral(" Today, 01-May-2029, falls in the session 2029-2030, and every session box "
                                       "proposes 2029-2030.\n\nMove My Profile's current session to 2029-2030?")
        << "2029-2030" << "Academic Session in use: 2029-2030";
    QTest::newRow("31 March: nothing to say")
        << QDate(2027, 3, 31) << "2026-2027" << QMessageBox::Yes << QString() << "2026-2027"
        << "Academic Session in use: 2026-2027";
    QTest::newRow("a new school: nothing to say")
        << QDate(2027, 5, 1) << QString() << QMessageBox::Yes << QString() << QString()
        << "Academic Session in use: 2027-2028";
}

void TestYearTurn::startUpOffersToMoveTheProfileOnOnce()
{
    QFETCH(QDate, today);
    QFETCH(QString, profile);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(QString, storedAfter);
    QFETCH(QString, dashboard);
    TestDatabase fixture;
    Clock::setNow(QDateTime(today, QTime(9, 0)));
    setProfileSession(fixture, profile);
    ScriptedPrompts prompts;
    prompts.answerButton(answer);

    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    if (question.isEmpty()) {
        QVERIFY(prompts.messages().isEmpty());
    } else {
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Academic Session Ended"));
        QCOMPARE(prompts.lastMessage().text, question);
        QCOMPARE(prompts.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No); // Enter leaves the profile as it is
    }
    QCOMPARE(profileSession(fixture), storedAfter);
    QCOMPARE(sessionLine(window), dashboard);
    QCOMPARE(child<QLabel>(window, "lblSessionInUse")->property("profileBehind").toBool(),
             dashboard.contains(QStringLiteral("My Profile")));
    delete window;
}

// The profile screen shows the session it holds, also once that year is
// over: saving the profile for another reason never moves it on silently.
void TestYearTurn::profileScreenKeepsTheStoredSessionUntilMoved()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(9, 0)));
    setProfileSession(fixture, QStringLiteral("2026-2027"));
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(sessionLine(&window).startsWith(QStringLiteral("Academic Session in use: 2027-2028  \u2014  My Profile "
                                                           "names 2026-2027")));
    window.triggerInstitutionProfile();
    QWidget *profile = onlyWindow(QStringLiteral("InstitutionProfile"));
    QCOMPARE(child<QComboBox>(profile, "cmbCurrentSession")->currentText(), QStringLiteral("2026-2027"));

    // Moved on in My Profile: the dashboard names it, and says no more.
    QVERIFY(choose(child<QComboBox>(profile, "cmbCurrentSession"), QStringLiteral("2027-2028")));
    child<QPushButton>(profile, "btnSaveProfile")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(profileSession(fixture), QStringLiteral("2027-2028"));
    QCOMPARE(sessionLine(&window), QStringLiteral("Academic Session in use: 2027-2028"));
}

// A school keeping last year open for a while answers No: the start asks no
// more while the dashboard keeps saying it, until My Profile names another
// session or the session running at the No has ended.
void TestYearTurn::startUpAsksOncePerProfileSession()
{
    struct Start
    {
        const char *what;
        QDateTime now;
        QString profile; // stored before the start; empty: left as it is
        bool asked;
    };
    const QList<Start> starts{
        {"30 April, the first start after the turn", QDateTime(QDate(2029, 4, 30), QTime(16, 0)), "2026-2027", true},
        {"1 May, the next morning", QDateTime(QDate(2029, 5, 1), QTime(9, 0)), QString(), false},
        {"1 May, half an hour later", QDateTime(QDate(2029, 5, 1), QTime(9, 30)), QString(), false},
        {"the profile changed to another year that is over", QDateTime(QDate(2029, 5, 2), QTime(9, 0)), "2027-2028",
         true},
        {"the day after", QDateTime(QDate(2029, 5, 3), QTime(9, 0)), QString(), false},
        {"the session running at the No has ended", QDateTime(QDate(2030, 4, 1), QTime(9, 0)), QString(), true},
        {"and the start after that", QDateTime(QDate(2030, 4, 2), QTime(9, 0)), QString(), false},
    };
    TestDatabase fixture;
    for (const Start &start : starts) {
        Clock::setNow(start.now);
        if (!start.profile.isEmpty())
            setProfileSession(fixture, start.profile);
        const QString profile = profileSession(fixture);
        ScriptedPrompts prompts;
        prompts.answerButton(QMessageBox::No);
        int exitCode = 99;
        MainWindow *window = startQuillmere(application(), &exitCode);
        QVERIFY2(window, start.what);
        QVERIFY2(prompts.messageTitles()
                     == (start.asked ? QStringList{QStringLiteral("Academic Session Ended")} : QStringList()),
                 start.what);
        // Left as it is, and said on the dashboard at every start.
        QCOMPARE(profileSession(fixture), profile);
        QVERIFY2(sessionLine(window).contains(QStringLiteral("My Profile names %1 as the current academic session")
                                                  .arg(profile)),
                 qPrintable(sessionLine(window)));
        delete window;
    }
}

// The fee structure master built on 31 March and shown again the next
// morning proposes the session that began, as every other box does.
void TestYearTurn::feeStructureBoxFollowsTheDayOnAScreenLeftOpen()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2027, 3, 31), QTime(17, 0)));
    setProfileSession(fixture, QStringLiteral("2026-2027"));
    ScriptedPrompts prompts;
    MainWindow window;
    window.triggerFeeStructureMaster();
    QWidget *structure = onlyWindow(QStringLiteral("feestructuremaster"));
    QComboBox *session = child<QComboBox>(structure, "cmbSession");
    QCOMPARE(session->currentText(), QStringLiteral("2026-2027"));

    Clock::setNow(QDateTime(QDate(2027, 4, 1), QTime(9, 0)));
    window.triggerFeeStructureMaster();
    QCOMPARE(onlyWindow(QStringLiteral("feestructuremaster")), structure);
    QCOMPARE(session->currentText(), QStringLiteral("2027-2028"));
    QCOMPARE(session->currentText(), proposals().at(0)); // the admission form's
    QVERIFY(comboItems(session).contains(QStringLiteral("2028-2029")));
    // Last year's structure stays one choice away.
    QVERIFY(comboItems(session).contains(QStringLiteral("2026-2027")));
}

QTEST_MAIN(TestYearTurn)
#include "tst_yearturn.moc"
