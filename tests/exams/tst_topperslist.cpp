// The toppers list: ranking by overall percentage over every section, rank colours, unknown students, the pass count the cards give and the summary line.
#include "examstestutil.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
#include "exams/toppersdata.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadbreak.h"

#include <QApplication>
#include <QLabel>

using namespace ExamsTest;

// Test suite for the toppers list. Each slot is one test and builds its own TestDatabase and
// ScriptedPrompts before the Screen. So marks added in one test never reach another, and any
// message box is captured instead of shown.
class TestToppersList : public QObject
{
    Q_OBJECT

private slots:
    void studentsRankedByOverallPercentage();
    void ranksColourTheirPercentage();
    // Data function for the next slot: QtTest runs passCountFollowsTheCards once per row added
    // here, and QFETCH reads that row's columns.
    void passCountFollowsTheCards_data();
    void passCountFollowsTheCards();
    void zeroMaximumStandsLastAndFails();
    void absencesCountTheirMaximum();
    void longListMakesTheRanksInView();
    void classWithoutMarksSaysSo();
    void placeholderClassRefused();
    void failedQueryReported_data();
    void failedQueryReported();
    void refreshEmptiesTheList();

private:
    // Bundles one toppers window with the widgets the tests drive, found by object name. Members
    // are built in declaration order, so window must stay first: the child lookups run on an
    // already constructed window.
    struct Screen
    {
        topperslist window;
        QComboBox *classes = child<QComboBox>(&window, "cmbClass");
        QComboBox *exams = child<QComboBox>(&window, "cmbExamType");
        QTableWidget *table = child<QTableWidget>(&window, "tableToppers");
        QLabel *summary = child<QLabel>(&window, "lblAnalytics");

        // The combos are filled from the fixture as it stands now, so tests add their classes
        // before building the Screen. A class added later appears only after another
        // loadFilterCombos call.
        Screen() { window.loadFilterCombos(); }
        // Picks a class and exam and presses generate. The checks after each call rely on the
        // click building the list before it returns.
        void generate(const QString &className, const QString &exam)
        {
            // QVERIFY returns from this helper only. A failed choice skips the click, and the
            // calling test carries on to its own checks, which then fail as well.
            QVERIFY(choose(classes, className));
            QVERIFY(choose(exams, exam));
            child<QPushButton>(&window, "btnGenerateToppers")->click();
        }
    };

    // One Mathematics paper (code M8) in Class 8 with pass mark 33. Only the section, maximum,
    // obtained marks and exam vary, and the exam defaults to Annual Exam.
    static void addOneSubjectMark(const TestDatabase &fixture, const QString &id, const QString &section,
                                  double maxMarks, double obtained, const QString &exam = QStringLiteral("Annual Exam"))
    {
        addMark(fixture, id, QStringLiteral("Class 8"), section, exam, QStringLiteral("M8"),
                QStringLiteral("Mathematics"), maxMarks, 33, obtained);
    }
};

// Ranking pools both sections of the class and sums every subject of the chosen exam, then sorts
// by obtained over maximum, highest first.
void TestToppersList::studentsRankedByOverallPercentage()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    // The padded name comes back as "Asha Rao" in row 1, so the list trims names.
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 8"), QStringLiteral("A"), QStringLiteral("1"),
               QStringLiteral("  Asha Rao "));
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 8"), QStringLiteral("B"), QStringLiteral("1"),
               QStringLiteral("Bilal Khan"));
    // Asha: 150 of 200 over two subjects = 75.00 %; Bilal (other section): 180 of 200 = 90.00 %;
    // ADM-9 has marks but no admission row, and takes no English: 20 of 100 = 20.00 %.
    addOneSubjectMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("A"), 100, 80);
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 8"), QStringLiteral("A"),
            QStringLiteral("Annual Exam"), QStringLiteral("E8"), QStringLiteral("English"), 100, 33, 70);
    addOneSubjectMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("B"), 100, 90);
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 8"), QStringLiteral("B"),
            QStringLiteral("Annual Exam"), QStringLiteral("E8"), QStringLiteral("English"), 100, 33, 90);
    // ADM-9 gets no addStudent call, which is why its row reads "Unknown Student".
    addOneSubjectMark(fixture, QStringLiteral("ADM-9"), QStringLiteral("A"), 100, 20);
    // Another exam and another class stay out.
    addOneSubjectMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("A"), 100, 10, QStringLiteral("Quarterly Exam"));
    // Had this Class 9 paper counted, Bilal would show 300 maximum and 185 obtained instead of 200
    // and 180.
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 9"), QStringLiteral("B"),
            QStringLiteral("Annual Exam"), QStringLiteral("M9"), QStringLiteral("Mathematics"), 100, 33, 5);

    Screen screen;
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));

    // Column 5 holds the percentage and is the one the colour checks read.
    QCOMPARE(headerTexts(screen.table), (QStringList{"Merit Rank", "Admission No", "Student Full Name", "Max Marks",
                                                     "Obtained Marks", "Grand Percentage (%)"}));
    QCOMPARE(screen.table->rowCount(), 3);
    // Maximum prints without decimals, obtained with one, and the percentage with two plus a
    // percent sign.
    QCOMPARE(rowTexts(screen.table, 0), (QStringList{"#1", "ADM-2", "Bilal Khan", "200", "180.0", "90.00%"}));
    QCOMPARE(rowTexts(screen.table, 1), (QStringList{"#2", "ADM-1", "Asha Rao", "200", "150.0", "75.00%"}));
    QCOMPARE(rowTexts(screen.table, 2), (QStringList{"#3", "ADM-9", "Unknown Student", "100", "20.0", "20.00%"}));
    // The pass ratio comes from the counts: 2 of 3.
    QCOMPARE(screen.summary->text(),
             QStringLiteral("Class Performance Summary → Total Students: 3 | Passed: 2 | Pass Ratio: 66.67%"));
    // A successful list raises no message box.
    QVERIFY(prompts.messages().isEmpty());
    // Cells stay enabled for selection but cannot be edited in place.
    QVERIFY(screen.table->item(0, 0)->flags() & Qt::ItemIsEnabled);
    QVERIFY(!(screen.table->item(0, 0)->flags() & Qt::ItemIsEditable));
}

void TestToppersList::ranksColourTheirPercentage()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    // The two 95s tie, so rank order alone cannot separate them.
    const QList<double> scores{95, 95, 80, 70, 60};
    for (int i = 0; i < scores.size(); ++i)
        addOneSubjectMark(fixture, QStringLiteral("ADM-%1").arg(i), QStringLiteral("A"), 100, scores.at(i));

    Screen screen;
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));
    QCOMPARE(columnTexts(screen.table, 0), (QStringList{"#1", "#2", "#3", "#4", "#5"}));
    // Tied students get consecutive ranks and the colours of their positions.
    const QStringList colours{"#d97706", "#475569", "#b45309", "#2563eb", "#2563eb"};
    // The first three positions each get their own colour, and positions four and five share one.
    // Colour follows the row position, not the score, so the tied pair differ.
    for (int row = 0; row < colours.size(); ++row) {
        QTableWidgetItem *cell = screen.table->item(row, 5);
        QCOMPARE(cell->foreground().color().name(), colours.at(row));
        QVERIFY(cell->font().bold());
        QCOMPARE(cell->font().family(), QStringLiteral("Segoe UI"));
        // The name column carries no foreground brush; only the percentage is coloured.
        QCOMPARE(screen.table->item(row, 2)->foreground().style(), Qt::NoBrush);
    }
}

// Each paper is maximum, pass mark, obtained. A negative obtained is turned into a missing mark,
// which is how an absence is recorded.
void TestToppersList::passCountFollowsTheCards_data()
{
    // One student's papers (maximum, pass marks, obtained or -1 for "AB"),
    // the percentage the list shows, and the card's status.
    QTest::addColumn<QList<QList<double>>>("papers");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("status");
    // 33 of 100 is exactly 33 %, and the card gives grade D.
    QTest::newRow("exactly 33") << QList<QList<double>>{{100, 33, 33}} << "33.00%" << "Status: PASSED (D)";
    // 32999 of 100000 is 32.999 %, which shows as 33.00 %. The card grades it E rather than D, so
    // the grade is taken from the unrounded value.
    QTest::newRow("rounds up to 33") << QList<QList<double>>{{100000, 33, 32999}} << "33.00%" << "Status: PASSED (E)";
    // Every paper at or above its pass mark: the card passes below 33 %.
    QTest::newRow("passing below 33 %") << QList<QList<double>>{{100, 20, 25}, {100, 20, 30}} << "27.50%"
                                         << "Status: PASSED (E)";
    // 134 of 200 is 67.00 %, yet the 39 falls below that paper's pass mark of 40 and the card
    // fails.
    QTest::newRow("a paper below its pass mark") << QList<QList<double>>{{100, 33, 95}, {100, 40, 39}} << "67.00%"
                                                  << "Status: DETAINED / FAILED";
    // The absent paper's 50 still counts in the maximum: 98 of 150 gives 65.33 %. The absence
    // alone fails the card.
    QTest::newRow("an absence") << QList<QList<double>>{{100, 33, 98}, {50, 17, -1}} << "65.33%"
                                << "Status: DETAINED / FAILED";
}

void TestToppersList::passCountFollowsTheCards()
{
    QFETCH(QList<QList<double>>, papers);
    QFETCH(QString, shown);
    QFETCH(QString, status);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 8"), QStringLiteral("A"), QStringLiteral("1"),
               QStringLiteral("Asha Rao"));
    for (int i = 0; i < papers.size(); ++i) {
        const QList<double> &paper = papers.at(i);
        // A negative obtained becomes std::nullopt, so that paper is stored with no mark.
        addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 8"), QStringLiteral("A"),
                QStringLiteral("Annual Exam"), QStringLiteral("P%1").arg(i), QStringLiteral("Paper %1").arg(i),
                paper.at(0), paper.at(1), paper.at(2) < 0 ? std::nullopt : std::optional<double>(paper.at(2)));
    }

    Screen screen;
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));
    QCOMPARE(itemText(screen.table, 0, 5), shown);

    // The report card screen is driven for the same student and exam, so its status can be set
    // against the list's pass count.
    reportcards console;
    console.resetReportForm();
    QVERIFY(choose(child<QComboBox>(&console, "cmbClass"), QStringLiteral("Class 8")));
    // Students are listed on the card screen as admission number, name and section in brackets.
    QVERIFY(choose(child<QComboBox>(&console, "cmbStudent"), QStringLiteral("ADM-1 - Asha Rao [A]")));
    QVERIFY(choose(child<QComboBox>(&console, "cmbExamType"), QStringLiteral("Annual Exam")));
    child<QPushButton>(&console, "btnGenerateReportCard")->click();
    QCOMPARE(child<QLabel>(&console, "lblResultStatus")->text(), status);

    // The list passes the student whose card passes, whatever the percentage.
    const bool passed = status.contains(QStringLiteral("PASSED"));
    // With one student the ratio can only be 100.00 or 0.00, so the summary shows directly whether
    // the list counted the card's result.
    QCOMPARE(screen.summary->text(),
             QStringLiteral("Class Performance Summary → Total Students: 1 | Passed: %1 | Pass Ratio: %2%")
                 .arg(passed ? 1 : 0)
                 .arg(passed ? QStringLiteral("100.00") : QStringLiteral("0.00")));
}

// A paper with maximum 0 yields 0.00 % rather than a division error and sorts below the 1 %
// student. Neither student reaches pass mark 33 (0 and 1), so nobody passes.
void TestToppersList::zeroMaximumStandsLastAndFails()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    addOneSubjectMark(fixture, QStringLiteral("ADM-0"), QStringLiteral("A"), 0, 0);
    addOneSubjectMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("A"), 100, 1);

    Screen screen;
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));
    QCOMPARE(columnTexts(screen.table, 1), (QStringList{"ADM-1", "ADM-0"}));
    QCOMPARE(rowTexts(screen.table, 1), (QStringList{"#2", "ADM-0", "Unknown Student", "0", "0.0", "0.00%"}));
    QCOMPARE(screen.summary->text(),
             QStringLiteral("Class Performance Summary → Total Students: 2 | Passed: 0 | Pass Ratio: 0.00%"));
}

// Class 7 comes from the shared absence fixture. Absent papers keep their maximum in the total, so
// absence lowers the percentage rather than being left out of it.
void TestToppersList::absencesCountTheirMaximum()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassWithAbsences(fixture);

    Screen screen;
    screen.generate(QStringLiteral("Class 7"), QStringLiteral("Annual Exam"));
    // Anu, absent in two subjects, no longer tops the class at 80 %; Bela,
    // absent in Mathematics, stands with Chen, who scored 0 in it; Esha, with
    // no mark at all, is not listed. Only Dia's card passes: the others were
    // absent from a paper or scored below its pass mark.
    QCOMPARE(screen.table->rowCount(), 4);
    // 230 of 260 gives 88.46 %. Anu's 80 of 250 gives 32.00 % because the absent papers' maxima
    // stay in the 250.
    QCOMPARE(rowTexts(screen.table, 0), (QStringList{"#1", "ADM-14", "Dia", "260", "230.0", "88.46%"}));
    QCOMPARE(rowTexts(screen.table, 1), (QStringList{"#2", "ADM-13", "Chen", "250", "111.0", "44.40%"}));
    QCOMPARE(rowTexts(screen.table, 2), (QStringList{"#3", "ADM-12", "Bela", "250", "110.0", "44.00%"}));
    QCOMPARE(rowTexts(screen.table, 3), (QStringList{"#4", "ADM-11", "Anu", "250", "80.0", "32.00%"}));
    QCOMPARE(screen.summary->text(),
             QStringLiteral("Class Performance Summary → Total Students: 4 | Passed: 1 | Pass Ratio: 25.00%"));
    QVERIFY(prompts.messages().isEmpty());
}

// Eighty rows let the test see cells created only as rows scroll into view.
void TestToppersList::longListMakesTheRanksInView()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    // Ten years of a class: 80 students ranked, ADM-100 best, ADM-179 last.
    for (int i = 0; i < 80; ++i)
        addOneSubjectMark(fixture, QStringLiteral("ADM-%1").arg(100 + i), QStringLiteral("A"), 100, 90 - i);

    Screen screen;
    // The window is sized and shown so the table has a real viewport deciding which rows are
    // visible.
    screen.window.resize(1000, 700);
    screen.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window, ScreenTest::kNoTimeLimit));
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 80);
    // Row 0 has an item at once, but row 79, off screen, has none yet.
    QVERIFY(screen.table->item(0, 0));
    QVERIFY(!screen.table->item(79, 0));
    // Obtained is 90 minus the index, so indices 0 to 57 reach pass mark 33: 58 pass, and 58 of 80
    // is 72.50 %.
    QCOMPARE(screen.summary->text(),
             QStringLiteral("Class Performance Summary → Total Students: 80 | Passed: 58 | Pass Ratio: 72.50%"));

    // The last rank, made as it comes into view, has its own position and colour.
    screen.table->scrollToBottom();
    // Processing events after the scroll lets the table build the rows now in view.
    QApplication::processEvents();
    // ADM-179 is index 79, so it scores 90 - 79 = 11 and ranks #80.
    QCOMPARE(rowTexts(screen.table, 79), (QStringList{"#80", "ADM-179", "Unknown Student", "100", "11.0", "11.00%"}));
    // Position 80 takes the shared colour of the fourth and later ranks.
    QCOMPARE(screen.table->item(79, 5)->foreground().color().name(), QStringLiteral("#2563eb"));

    // A second list starts afresh.
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Unit Test - I"));
    QCOMPARE(screen.table->rowCount(), 0);
}

// An exam with no marks for the class gives an empty table, a zero summary and exactly one
// information message.
void TestToppersList::classWithoutMarksSaysSo()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    addOneSubjectMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("A"), 100, 50);

    Screen screen;
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Unit Test - I"));
    QCOMPARE(screen.table->rowCount(), 0);
    QCOMPARE(screen.summary->text(),
             QStringLiteral("Class Performance Summary → Total Students: 0 | Passed: 0 | Pass Ratio: 0.00%"));
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Records Found"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No marks records found for the selected Class and Exam Type."));
}

void TestToppersList::placeholderClassRefused()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    addOneSubjectMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("A"), 100, 50);

    Screen screen;
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 1);
    const QString summary = screen.summary->text();
    // The placeholder entry is refused: the table is emptied but the earlier summary text stays.
    screen.generate(QStringLiteral("--- Select Class ---"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 0);
    QCOMPARE(screen.summary->text(), summary);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select Class and Exam Type to generate Toppers List."));
}

void TestToppersList::failedQueryReported_data()
{
    QTest::addColumn<bool>("partWay");
    // With the marks table dropped, the query itself fails.
    QTest::newRow("the marks table gone") << false;
    // A read that stops after its first row is no shorter list of the class.
    QTest::newRow("the read breaks part way") << true;
}

// Both rows must end with an empty table and the reset summary, never a partial list.
void TestToppersList::failedQueryReported()
{
    QFETCH(bool, partWay);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    for (int i = 1; i <= 3; ++i)
        addOneSubjectMark(fixture, QStringLiteral("ADM-%1").arg(i), QStringLiteral("A"), 100, 40 + i);
    // The Screen, and with it the combo load, is built before the break or the drop, so only the
    // generate query meets the failure.
    Screen screen;
    std::optional<SqliteReadBreak> readBreak;
    if (partWay)
        readBreak.emplace(fixture.db(), QStringLiteral("FROM marks_entry m LEFT JOIN student_admissions"), 1);
    else
        QVERIFY(fixture.exec(QStringLiteral("DROP TABLE marks_entry")));
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));
    // broke() confirms the read was really cut short, so the checks below test the interrupted
    // path.
    if (readBreak)
        QVERIFY(readBreak->broke());
    QCOMPARE(screen.table->rowCount(), 0);
    QCOMPARE(screen.summary->text(), ToppersData::kResetSummary);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Query Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to fetch toppers data:\n")));
    // The message ends with the underlying error text: an interruption note when the read breaks,
    // or the missing table's name when it was dropped.
    QVERIFY(prompts.lastMessage().text.contains(partWay ? QStringLiteral("interrupted") : QStringLiteral("marks_entry")));
}

// Reloading the filters empties the list and returns both combos to their first entries.
void TestToppersList::refreshEmptiesTheList()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 8"), QStringLiteral("C8"));
    addOneSubjectMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("A"), 100, 50);
    Screen screen;
    // The placeholder sits at index 0, ahead of the classes read from the database.
    QCOMPARE(comboItems(screen.classes), (QStringList{"--- Select Class ---", "Class 8"}));
    QCOMPARE(comboItems(screen.exams), (QStringList{"Quarterly Exam", "Half Yearly Exam", "Annual Exam",
                                                    "Unit Test - I", "Unit Test - II"}));
    screen.generate(QStringLiteral("Class 8"), QStringLiteral("Annual Exam"));

    // Class 9 is added after the Screen was built, so it shows only once loadFilterCombos runs
    // again.
    addClass(fixture, QStringLiteral("Class 9"), QStringLiteral("C9"));
    screen.window.loadFilterCombos();
    QCOMPARE(screen.table->rowCount(), 0);
    QCOMPARE(screen.summary->text(), ToppersData::kResetSummary);
    QCOMPARE(screen.classes->currentIndex(), 0);
    QCOMPARE(comboItems(screen.classes), (QStringList{"--- Select Class ---", "Class 8", "Class 9"}));
    QCOMPARE(screen.exams->currentText(), QStringLiteral("Quarterly Exam"));
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestToppersList)
#include "tst_topperslist.moc"
