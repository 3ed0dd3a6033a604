// A class taken off the class list (renamed by deleting it and adding it again) stays reachable on every screen that chooses a class for its years.
#include "academic/classmaster.h"
#include "exams/examstestutil.h"
#include "exams/marksentry.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
#include "fees/feedefaulters.h"
#include "fees/feetestutil.h"
#include "students/studentpromotion.h"
#include "support/csvfile.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

using namespace ExamsTest;

namespace {

// The session Esha and Gopal sat Class 7 in. Every record made by addSchool is filed under it, so
// old-name lookups below must choose it explicitly.
const QString kLastYear = QStringLiteral("2027-2028");
// The running session, which the fixed clock makes the default. The marks sheet's first check
// depends on that.
const QString kThisYear = QStringLiteral("2028-2029");
// One exam name serves both for storing marks and for picking them back on the marks sheet, report
// card and merit list, so these screens meet only if it matches.
const QString kExam = QStringLiteral("Annual Exam");

// Shorthand for looking up, by object name, the combo boxes that every screen below is driven
// through.
QComboBox *box(QWidget *screen, const char *name)
{
    return child<QComboBox>(screen, name);
}

// The school on 20 April 2028: Esha and Gopal sat Class 7 A in 2027-2028,
// with their Annual Exam marks and 4,000.00 each of the year's fees still
// owed; not yet promoted. Class 6 and Class 8 stand beside it.
void addSchool(const TestDatabase &fixture)
{
    // The clock is pinned so that screens proposing a session pick kThisYear as the running one
    // and kLastYear as the one before it.
    Clock::setNow(QDateTime(QDate(2028, 4, 20), QTime(10, 0)));
    const QString cls = QStringLiteral("Class 7");
    // Class 6 and Class 8 give the list neighbours. Class 8 is also the empty class for the plain
    // delete question and the promotion's target.
    addClass(fixture, QStringLiteral("Class 6"), QStringLiteral("C6"));
    addClass(fixture, cls, QStringLiteral("C7"));
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    addSection(fixture, cls, QStringLiteral("A"));
    addSubject(fixture, cls, QStringLiteral("E7"), QStringLiteral("English"));
    addSubject(fixture, cls, QStringLiteral("M7"), QStringLiteral("Mathematics"));
    addStudent(fixture, QStringLiteral("ADM-21"), cls, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Esha"),
               kLastYear);
    addStudent(fixture, QStringLiteral("ADM-22"), cls, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Gopal"),
               kLastYear);
    // Two subjects per student give 4 marks entries for the year. Esha's 88 and 91 add to the 179
    // checked on her report card.
    for (const auto &[id, english, maths] : {std::tuple{"ADM-21", 88.0, 91.0}, std::tuple{"ADM-22", 52.0, 47.0}}) {
        addMark(fixture, QLatin1String(id), cls, QStringLiteral("A"), kExam, QStringLiteral("E7"),
                QStringLiteral("English"), 100, 33, english, kLastYear);
        addMark(fixture, QLatin1String(id), cls, QStringLiteral("A"), kExam, QStringLiteral("M7"),
                QStringLiteral("Mathematics"), 100, 33, maths, kLastYear);
    }
    // A single fee head of 4000.0 gives each unpromoted student 4000.00 owed, 8000.00 between
    // them, and counts as 1 fee structure entry in the delete question.
    FeeTest::addStructure(fixture, cls, kLastYear, {{QStringLiteral("Tuition Fee"), 4000.0}});
}

// The office renames Class 7 the only way the class master allows: deletes
// it, answering Yes to the question, and adds "Class VII".
void renameClassSeven(ScriptedPrompts &prompts)
{
    // A classmaster of its own, destroyed on return. Each later screen therefore builds its lists
    // after the rename.
    classmaster master;
    auto *table = child<QTableWidget>(&master, "tableClasses");
    // The row is found by the class name in column 1, not by position, so neighbouring classes may
    // sort anywhere.
    table->selectRow(columnTexts(table, 1).indexOf(QStringLiteral("Class 7")));
    // Queued before the click, because the confirmation is asked during it.
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&master, "btnDeleteClass")->click();
    child<QLineEdit>(&master, "txtClassName")->setText(QStringLiteral("Class VII"));
    child<QLineEdit>(&master, "txtClassCode")->setText(QStringLiteral("C7N"));
    child<QPushButton>(&master, "btnSaveClass")->click();
    // Class 7 must be gone from the list while its records stay, which is the state every later
    // screen is tested against.
    QCOMPARE(columnTexts(table, 1), (QStringList{QStringLiteral("Class 6"), QStringLiteral("Class 8"),
                                                 QStringLiteral("Class VII")}));
}

} // namespace

class TestSessionClasses : public QObject
{
    Q_OBJECT

private slots:
    void deletingAClassNamesWhatEachYearHolds();
    void aRenamedClassStaysReachableForItsYears();
};

void TestSessionClasses::deletingAClassNamesWhatEachYearHolds()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // A year of its own: a student of 2026-2027 and that year's fees.
    addStudent(fixture, QStringLiteral("ADM-20"), QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("3"),
               QStringLiteral("Farah"), QStringLiteral("2026-2027"));
    // Two fee heads give that year's "2 fee structure entries", and Farah its "1 student".
    FeeTest::addStructure(fixture, QStringLiteral("Class 7"), QStringLiteral("2026-2027"),
                          {{QStringLiteral("Tuition Fee"), 3500.0}, {QStringLiteral("Exam Fee"), 300.0}});

    classmaster master;
    auto *table = child<QTableWidget>(&master, "tableClasses");
    // Row 1 is Class 7, between Class 6 and Class 8 in the list's order.
    table->selectRow(1);
    // No keeps the class, so one table serves both questions. The class count still reads 3
    // afterwards.
    prompts.answerButton(QMessageBox::No);
    child<QPushButton>(&master, "btnDeleteClass")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Delete"));
    // No is the default, so pressing Enter deletes nothing.
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
    // Each year lists only the kinds of record it has. The earlier year shows Farah and her two
    // fee heads. The later one shows 2 students, 2 × 2 marks and the one fee head.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Are you sure you want to delete 'Class 7'?\n\n"
                            "Class 7 holds, year by year:\n"
                            "2026-2027: 1 student, 2 fee structure entries\n"
                            "2027-2028: 2 students, 4 marks entries, 1 fee structure entry\n\n"
                            "All of this stays on file under the name Class 7, with its sections and subjects: only "
                            "the class list's entry is deleted. The marks sheet, report cards, merit list and master "
                            "marksheet keep offering Class 7 in those years, and the promotion and the defaulters "
                            "list while students stand in it. A class added in its place does not take these "
                            "records over."));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 3);

    // Class 8 holds nothing: the question is the plain one.
    table->selectRow(2);
    // Class 8 has no students, marks or fees, so no year list follows the question.
    child<QPushButton>(&master, "btnDeleteClass")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Are you sure you want to delete 'Class 8'?"));
}

void TestSessionClasses::aRenamedClassStaysReachableForItsYears()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    renameClassSeven(prompts);

    // Defaulters: Class 7's students still owe their 8,000.00 between them.
    {
        feedefaulters defaulters;
        // Called by the test before choosing, so the filter is filled from the data as it stands
        // after the rename.
        defaulters.loadClassFilter();
        // choose succeeds only if Class 7 is offered. It is, because students still stand in it
        // under that name.
        QVERIFY(choose(box(&defaulters, "cmbClass"), QStringLiteral("Class 7")));
        auto *table = child<QTableWidget>(&defaulters, "tableDefaulters");
        QCOMPARE(columnTexts(table, 0), (QStringList{QStringLiteral("ADM-21"), QStringLiteral("ADM-22")}));
        // Column 6 holds each student's amount owed, 4000.00 with two decimals.
        QCOMPARE(columnTexts(table, 6), (QStringList{QStringLiteral("4000.00"), QStringLiteral("4000.00")}));
    }

    // The marks sheet: the year that is running has no Class 7; last year
    // offers it after today's list, with its marks.
    {
        marksentry marks;
        marks.loadFilterCombos();
        QCOMPARE(box(&marks, "cmbSession")->currentText(), kThisYear);
        // The running year holds no Class 7 records, so the retired name is not offered there.
        QVERIFY(!comboItems(box(&marks, "cmbClass")).contains(QStringLiteral("Class 7")));
        QVERIFY(choose(box(&marks, "cmbSession"), kLastYear));
        // The placeholder stays at index 0 and the class list's entries follow. The retired name
        // is appended last, only for a year that holds it.
        QCOMPARE(comboItems(box(&marks, "cmbClass")),
                 (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 6"),
                              QStringLiteral("Class 8"), QStringLiteral("Class VII"), QStringLiteral("Class 7")}));
        QVERIFY(choose(box(&marks, "cmbClass"), QStringLiteral("Class 7")));
        QVERIFY(choose(box(&marks, "cmbSection"), QStringLiteral("All Sections")));
        // Subjects are labelled "code - name".
        QVERIFY(choose(box(&marks, "cmbSubject"), QStringLiteral("M7 - Mathematics")));
        QVERIFY(choose(box(&marks, "cmbExamType"), kExam));
        child<QPushButton>(&marks, "btnLoadStudents")->click();
        auto *grid = child<QTableWidget>(&marks, "tableMarks");
        QCOMPARE(columnTexts(grid, 0), (QStringList{QStringLiteral("ADM-21"), QStringLiteral("ADM-22")}));
        // Column 6 shows the stored Mathematics marks with one decimal.
        QCOMPARE(columnTexts(grid, 6), (QStringList{QStringLiteral("91.0"), QStringLiteral("47.0")}));

        // The master marksheet of the same choice.
        const QString path = QDir(fixture.directory()).filePath(QStringLiteral("master.csv"));
        // The save path is queued before the click that asks for it.
        prompts.answerFile(path);
        child<QPushButton>(&marks, "btnExportExcel")->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
        const QList<QStringList> records = CsvFile::records(path);
        // Two records precede the first student. Columns run admission no, roll, name, section,
        // then English and Mathematics. value() yields empty lists for a short file, so the check
        // fails instead of reading past the end.
        QCOMPARE(records.value(2).mid(0, 6),
                 (QStringList{QStringLiteral("ADM-21"), QStringLiteral("1"), QStringLiteral("Esha"), QStringLiteral("A"),
                              QStringLiteral("88.0"), QStringLiteral("91.0")}));
        QCOMPARE(records.value(3).value(0), QStringLiteral("ADM-22"));
        // Back on the running year, the class chosen is one that year does
        // not hold: the box goes back to its placeholder.
        QVERIFY(choose(box(&marks, "cmbSession"), kThisYear));
        // A class the chosen year does not hold cannot stay selected. Index 0 is the placeholder.
        QCOMPARE(box(&marks, "cmbClass")->currentIndex(), 0);
    }

    // Esha's report card.
    {
        reportcards cards;
        // Fills the form's boxes before any choice is made.
        cards.resetReportForm();
        QVERIFY(choose(box(&cards, "cmbSession"), kLastYear));
        QVERIFY(choose(box(&cards, "cmbClass"), QStringLiteral("Class 7")));
        // Students are labelled "admission no - name [section]".
        QVERIFY(choose(box(&cards, "cmbStudent"), QStringLiteral("ADM-21 - Esha [A]")));
        QVERIFY(choose(box(&cards, "cmbExamType"), kExam));
        child<QPushButton>(&cards, "btnGenerateReportCard")->click();
        auto *grid = child<QTableWidget>(&cards, "tableMarks");
        QCOMPARE(columnTexts(grid, 4), (QStringList{QStringLiteral("88.0"), QStringLiteral("91.0")}));
        // 88 + 91 = 179. The label's full text is printed if the check fails.
        QVERIFY2(child<QLabel>(&cards, "lblTotalSummary")->text().contains(QStringLiteral("Scored: 179")),
                 qPrintable(child<QLabel>(&cards, "lblTotalSummary")->text()));
    }

    // The merit list.
    {
        topperslist merit;
        merit.loadFilterCombos();
        QVERIFY(choose(box(&merit, "cmbSession"), kLastYear));
        QVERIFY(choose(box(&merit, "cmbClass"), QStringLiteral("Class 7")));
        QVERIFY(choose(box(&merit, "cmbExamType"), kExam));
        child<QPushButton>(&merit, "btnGenerateToppers")->click();
        // Column 1 holds admission numbers. Esha's 179 comes before Gopal's 99 (52 + 47).
        QCOMPARE(columnTexts(child<QTableWidget>(&merit, "tableToppers"), 1),
                 (QStringList{QStringLiteral("ADM-21"), QStringLiteral("ADM-22")}));
    }

    // The promotion: the class they stand in is offered, its year proposed,
    // and they move on into one of today's classes.
    {
        studentpromotion promotion;
        // The source list offers Class 7 because students stand in it.
        QVERIFY(comboItems(box(&promotion, "cmbFromClass")).contains(QStringLiteral("Class 7")));
        // The target list offers only classes on today's list.
        QVERIFY(!comboItems(box(&promotion, "cmbToClass")).contains(QStringLiteral("Class 7")));
        QVERIFY(choose(box(&promotion, "cmbFromClass"), QStringLiteral("Class 7")));
        // The session proposed is the year Class 7's students are in.
        QCOMPARE(box(&promotion, "cmbFromSession")->currentText(), kLastYear);
        QCOMPARE(box(&promotion, "cmbToSession")->currentText(), kThisYear);
        QVERIFY(choose(box(&promotion, "cmbFromSection"), QStringLiteral("A")));
        child<QPushButton>(&promotion, "btnFetch")->click();
        QCOMPARE(columnTexts(child<QTableWidget>(&promotion, "tableStudents"), 1),
                 (QStringList{QStringLiteral("ADM-21"), QStringLiteral("ADM-22")}));
        QVERIFY(choose(box(&promotion, "cmbToClass"), QStringLiteral("Class 8")));
        QVERIFY(choose(box(&promotion, "cmbToSection"), QStringLiteral("A")));
        // Answers the promotion's confirmation.
        prompts.answerButton(QMessageBox::Yes);
        child<QPushButton>(&promotion, "btnPromote")->click();
        // Other messages may come too. Only a Success among them is required.
        QVERIFY(prompts.messageTitles().contains(QStringLiteral("Success")));
        // Exactly two admission rows remain, both moved into the running year and Class 8.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, session, class FROM student_admissions ORDER BY id")),
                 (QList<QStringList>{{QStringLiteral("ADM-21"), kThisYear, QStringLiteral("Class 8")},
                                     {QStringLiteral("ADM-22"), kThisYear, QStringLiteral("Class 8")}}));
    }
}

// Creates the application and runs each private slot in turn. The moc file included after it is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSessionClasses)
#include "tst_sessionclasses.moc"
