// Session boxes follow the day they are shown: a screen opened again, activated or left on show past midnight proposes the new year; a session the clerk chose, and the year of work not saved, stay.
#include "core/clock.h"
#include "core/proposedsession.h"
#include "core/screenwindow.h"
#include "exams/examselection.h"
#include "exams/examstestutil.h"
#include "exams/marksentry.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "fees/feetestutil.h"
#include "students/studentadmission.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace ScreenTest;

namespace {

const QDateTime kLastEvening(QDate(2027, 3, 31), QTime(17, 0));
const QDateTime kJustAfterMidnight(QDate(2027, 4, 1), QTime(0, 0, 1));
const QDateTime kFirstMorning(QDate(2027, 4, 1), QTime(9, 0));
const QString kEndingYear = QStringLiteral("2026-2027");
const QString kNewYear = QStringLiteral("2027-2028");
const QString kEarlierYear = QStringLiteral("2025-2026");

// A screen with a session box: how it is built, what the main window runs
// before every showing (none where the screen refreshes in its show event),
// and the box's name.
struct SessionScreen
{
    const char *row;
    std::function<QWidget *()> build;
    std::function<void(QWidget *)> refresh;
    const char *box;
};

template<typename Screen>
std::function<QWidget *()> builder()
{
    return [] { return static_cast<QWidget *>(new Screen(nullptr)); };
}

template<typename Screen>
std::function<void(QWidget *)> refreshBy(void (Screen::*refresh)())
{
    return [refresh](QWidget *screen) { (static_cast<Screen *>(screen)->*refresh)(); };
}

const QList<SessionScreen> &sessionScreens()
{
    static const QList<SessionScreen> screens = {
        {"fee structure", builder<feestructuremaster>(), refreshBy(&feestructuremaster::loadClassCombo), "cmbSession"},
        {"fee counter", builder<feecollection>(), {}, "sessionCombo"},
        {"marks sheet", builder<marksentry>(), refreshBy(&marksentry::loadFilterCombos), "cmbSession"},
        {"report cards", builder<reportcards>(), refreshBy(&reportcards::resetReportForm), "cmbSession"},
        {"merit list", builder<topperslist>(), refreshBy(&topperslist::loadFilterCombos), "cmbSession"},
        {"admission form", builder<StudentAdmission>(), {}, "cmbSession"},
        {"promotion", builder<studentpromotion>(), refreshBy(&studentpromotion::loadClassCombos), "cmbFromSession"},
    };
    return screens;
}

// Opened as the main window opens a screen: its refresh, then brought forward.
void open(const SessionScreen &screen, QWidget *widget)
{
    if (screen.refresh)
        screen.refresh(widget);
    bringForward(widget);
}

// The window activated, as a click on a screen left open behind others.
void activate(QWidget *widget)
{
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(widget, &activation);
}

// Midnight passes while the screen is on show: the box's timer fires.
void passMidnight(QComboBox *box)
{
    Clock::setNow(kJustAfterMidnight);
    QTimer *midnight = proposalMidnightTimer(box);
    QVERIFY(midnight);
    QVERIFY(QMetaObject::invokeMethod(midnight, "timeout"));
}

// Class 5 stands in the class list; Class 9 was closed after 2026-2027
// (deleted from the list) but its students' year stays on file, so the exam
// screens offer it for that year only. Asha was in Class 5 in 2026-2027,
// Bala is in it in 2027-2028.
void addTwoYearsOfStudents(const TestDatabase &fixture)
{
    ExamsTest::addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
    ExamsTest::addStudent(fixture, QStringLiteral("ADM-9"), QStringLiteral("Class 9"), QStringLiteral("A"),
                          QStringLiteral("1"), QStringLiteral("Ira"), kEndingYear);
    ExamsTest::addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
                          QStringLiteral("1"), QStringLiteral("Asha"), kEndingYear);
    ExamsTest::addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"),
                          QStringLiteral("1"), QStringLiteral("Bala"), kNewYear);
}

// The clerk steps the box to a session with the keys.
void pickWithTheKeys(QComboBox *box, const QString &session)
{
    const int target = box->findText(session);
    QVERIFY(target >= 0);
    while (box->currentIndex() > target)
        QTest::keyClick(box, Qt::Key_Up);
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
}

} // namespace

class TestSessionBoxes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }

    void newYearProposedUnlessTheClerkChose_data();
    void newYearProposedUnlessTheClerkChose();
    void proposalAtMidnightReloadsTheYearsClasses_data();
    void proposalAtMidnightReloadsTheYearsClasses();
    void reportCardsListTheNewYearsStudents();
    void yearOfWorkNotSavedStays_data();
    void yearOfWorkNotSavedStays();
};

void TestSessionBoxes::newYearProposedUnlessTheClerkChose_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("choice");    // "none", "another year", or "the proposal picked again"
    QTest::addColumn<QString>("next");      // "opened again", "activated" or "midnight"
    const QList<QPair<const char *, const char *>> cases{
        {"none", "opened again"},        {"none", "activated"},         {"none", "midnight"},
        {"another year", "opened again"}, {"another year", "activated"}, {"another year", "midnight"},
        {"the proposal picked again", "midnight"},
    };
    for (int i = 0; i < sessionScreens().size(); ++i) {
        for (const auto &[choice, next] : cases) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                         .arg(QLatin1String(sessionScreens().at(i).row), QLatin1String(choice),
                                              QLatin1String(next))))
                << i << QString::fromLatin1(choice) << QString::fromLatin1(next);
        }
    }
}

// The screen opened on 31 March 2027 at 17:00 and, in the same run, closed
// and opened again the next morning, left open behind others and clicked
// the next morning, or left on show as midnight passes: an untouched box
// proposes 2027-2028, a session the clerk chose stays.
void TestSessionBoxes::newYearProposedUnlessTheClerkChose()
{
    QFETCH(int, screen);
    QFETCH(QString, choice);
    QFETCH(QString, next);
    const SessionScreen &row = sessionScreens().at(screen);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kLastEvening);
    QWidget *widget = row.build();
    auto *box = child<QComboBox>(widget, row.box);
    open(row, widget);
    QCOMPARE(box->currentText(), kEndingYear);
    QVERIFY(holdsProposal(box));

    QString expected = kNewYear;
    if (choice == QLatin1String("another year")) {
        pickWithTheKeys(box, kEarlierYear);
        expected = kEarlierYear;
    } else if (choice == QLatin1String("the proposal picked again")) {
        pickWithTheKeys(box, kEarlierYear);
        pickWithTheKeys(box, kEndingYear);
        expected = kEndingYear;
    }
    QCOMPARE(holdsProposal(box), choice == QLatin1String("none"));

    if (next == QLatin1String("opened again")) {
        widget->close();
        Clock::setNow(kFirstMorning);
        open(row, widget);
    } else if (next == QLatin1String("activated")) {
        Clock::setNow(kFirstMorning);
        activate(widget);
    } else {
        passMidnight(box);
    }
    QCOMPARE(box->currentText(), expected);
    QCOMPARE(holdsProposal(box), choice == QLatin1String("none"));
    // Shown or activated, the box offers the new day's sessions, the one
    // chosen among them.
    if (next != QLatin1String("midnight")) {
        const QStringList offered = comboItems(box);
        for (const QString &session : {kEndingYear, kNewYear, QStringLiteral("2028-2029"), expected})
            QVERIFY2(offered.contains(session), qPrintable(offered.join(QLatin1Char(','))));
    }
    // An untouched proposal looks again at the next midnight.
    QCOMPARE(proposalMidnightTimer(box)->isActive(), choice == QLatin1String("none"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestSessionBoxes::proposalAtMidnightReloadsTheYearsClasses_data()
{
    QTest::addColumn<int>("screen");
    // The exam screens, whose classes are those of the session.
    const QByteArrayList examScreens{"marks sheet", "report cards", "merit list"};
    for (int i = 0; i < sessionScreens().size(); ++i) {
        if (examScreens.contains(sessionScreens().at(i).row))
            QTest::newRow(sessionScreens().at(i).row) << i;
    }
}

// The exam screens offer Class 9 for 2026-2027 only: midnight moves the box
// to 2027-2028, and the class list follows as when the clerk picks the
// session.
void TestSessionBoxes::proposalAtMidnightReloadsTheYearsClasses()
{
    QFETCH(int, screen);
    const SessionScreen &row = sessionScreens().at(screen);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kLastEvening);
    addTwoYearsOfStudents(fixture);
    QWidget *widget = row.build();
    auto *box = child<QComboBox>(widget, row.box);
    auto *classes = child<QComboBox>(widget, "cmbClass");
    open(row, widget);
    QCOMPARE(comboItems(classes), (QStringList{ExamSelection::kClassPlaceholder, QStringLiteral("Class 5"),
                                               QStringLiteral("Class 9")}));

    passMidnight(box);
    QCOMPARE(box->currentText(), kNewYear);
    QCOMPARE(comboItems(classes), (QStringList{ExamSelection::kClassPlaceholder, QStringLiteral("Class 5")}));
}

// The report card console lists the students of the class in the session
// shown: the proposal made at midnight lists those of the new year.
void TestSessionBoxes::reportCardsListTheNewYearsStudents()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(kLastEvening);
    addTwoYearsOfStudents(fixture);
    reportcards cards;
    cards.resetReportForm();
    bringForward(&cards);
    QVERIFY(choose(child<QComboBox>(&cards, "cmbClass"), QStringLiteral("Class 5")));
    auto *students = child<QComboBox>(&cards, "cmbStudent");
    QCOMPARE(comboItems(students).size(), 2);
    QVERIFY(students->itemText(1).startsWith(QStringLiteral("ADM-1 - Asha")));

    passMidnight(child<QComboBox>(&cards, "cmbSession"));
    QCOMPARE(child<QComboBox>(&cards, "cmbClass")->currentText(), QStringLiteral("Class 5"));
    QCOMPARE(comboItems(students).size(), 2);
    QVERIFY(students->itemText(1).startsWith(QStringLiteral("ADM-2 - Bala")));
}

void TestSessionBoxes::yearOfWorkNotSavedStays_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("afterMidnight");   // the box once midnight has passed
    QTest::newRow("fee structure loaded, an amount typed") << "fee structure" << true << kEndingYear;
    QTest::newRow("fee structure loaded, nothing typed") << "fee structure" << false << kNewYear;
    QTest::newRow("marks sheet loaded, a mark typed") << "marks sheet" << true << kEndingYear;
    QTest::newRow("marks sheet loaded, nothing typed") << "marks sheet" << false << kEndingYear;
    QTest::newRow("fee counter, a student on it") << "fee counter" << false << kEndingYear;
}

// Work loaded for 2026-2027 on 31 March keeps the box on its year past
// midnight: typed amounts or marks are saved under the year they were typed
// for. Saved, or left, the box follows the day again.
void TestSessionBoxes::yearOfWorkNotSavedStays()
{
    QFETCH(QString, screen);
    QFETCH(bool, typed);
    QFETCH(QString, afterMidnight);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2027, 3, 31), QTime(23, 30)));

    if (screen == QLatin1String("fee structure")) {
        feestructuremaster structure;
        structure.loadClassCombo();
        bringForward(&structure);
        auto *box = child<QComboBox>(&structure, "cmbSession");
        QVERIFY(choose(child<QComboBox>(&structure, "cmbClass"), QStringLiteral("College Default (Global)")));
        child<QPushButton>(&structure, "btnLoad")->click();
        auto *grid = child<QTableWidget>(&structure, "tableFeeStructure");
        QVERIFY(grid->rowCount() > 0);
        if (typed)
            grid->item(0, 1)->setText(QStringLiteral("1500"));
        passMidnight(box);
        QCOMPARE(box->currentText(), afterMidnight);
        if (!typed)
            return;

        Clock::setNow(kFirstMorning);
        activate(&structure);
        QCOMPARE(box->currentText(), kEndingYear);
        child<QPushButton>(&structure, "btnSave")->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Saved Successfully"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT academic_session FROM fee_structure_master WHERE amount > 0"))
                     .toString(),
                 kEndingYear);
        // Saved: the next activation brings the box to the day.
        activate(&structure);
        QCOMPARE(box->currentText(), kNewYear);
    } else if (screen == QLatin1String("marks sheet")) {
        ExamsTest::addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
        ExamsTest::addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("A"));
        ExamsTest::addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("E5"), QStringLiteral("English"));
        ExamsTest::addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
                              QStringLiteral("1"), QStringLiteral("Asha"), kEndingYear);
        marksentry marks;
        marks.loadFilterCombos();
        bringForward(&marks);
        auto *box = child<QComboBox>(&marks, "cmbSession");
        QVERIFY(choose(child<QComboBox>(&marks, "cmbClass"), QStringLiteral("Class 5")));
        QVERIFY(choose(child<QComboBox>(&marks, "cmbSection"), QStringLiteral("A")));
        child<QComboBox>(&marks, "cmbSubject")->setCurrentIndex(1);
        child<QPushButton>(&marks, "btnLoadStudents")->click();
        auto *grid = child<QTableWidget>(&marks, "tableMarks");
        QCOMPARE(grid->rowCount(), 1);
        if (typed)
            grid->item(0, 6)->setText(QStringLiteral("45"));
        passMidnight(box);
        QCOMPARE(box->currentText(), afterMidnight);
        Clock::setNow(kFirstMorning);
        activate(&marks);
        QCOMPARE(box->currentText(), kEndingYear);
        if (typed) {
            child<QPushButton>(&marks, "btnSaveMarks")->click();
            QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
            QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session, obtained_marks FROM marks_entry")),
                     (QList<QStringList>{{kEndingYear, QStringLiteral("45")}}));
        }
        // Opened again, the sheet is emptied and the box follows the day.
        marks.close();
        marks.loadFilterCombos();
        bringForward(&marks);
        QCOMPARE(box->currentText(), kNewYear);
    } else {
        FeeTest::addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha"), QStringLiteral("Class 5"),
                            QStringLiteral("A"), kEndingYear);
        FeeTest::addStructure(fixture, QStringLiteral("Class 5"), kEndingYear, {{QStringLiteral("Tuition Fee"), 4100}});
        FeeTest::Counter counter;
        bringForward(&counter.window);
        counter.admission->setText(QStringLiteral("ADM-1"));
        QCOMPARE(counter.grandTotal->text(), QStringLiteral("4100.00"));
        passMidnight(counter.sessions);
        QCOMPARE(counter.sessions->currentText(), afterMidnight);
        QCOMPARE(counter.grandTotal->text(), QStringLiteral("4100.00"));
        // The student taken off the counter, the box is the school's again.
        Clock::setNow(kFirstMorning);
        child<QPushButton>(&counter.window, "btnClear")->click();
        QCOMPARE(counter.sessions->currentText(), kNewYear);
    }
}

QTEST_MAIN(TestSessionBoxes)
#include "tst_sessionboxes.moc"
