// The report card console: the grade scale, detained subjects and status, the student lists, and a compiled transcript that never outlives a change of student or exam.
#include "examstestutil.h"
#include "exams/reportcarddata.h"
#include "exams/reportcards.h"
#include "support/scriptedprompts.h"

#include <QLabel>

using namespace ExamsTest;

// Qt Test class run by QTEST_MAIN. Each test that opens the console fills its own TestDatabase
// fixture before it builds a Screen. The class list checked right after construction already holds
// the added classes, so the data has to be there before the Screen exists. ScriptedPrompts records
// every message box the test raises instead of showing it.
class TestReportCards : public QObject
{
    Q_OBJECT

private slots:
    void gradeScale_data();
    void gradeScale();
    void transcriptListsGradesTotalsAndStatus();
    void detainedSubjectDecidesTheStatus_data();
    void detainedSubjectDecidesTheStatus();
    void zeroMaximumAndSubjectOrder();
    void markOfAnotherSectionCountsOnce();
    void studentWithoutMarksSaysSo();
    void failedReadSaysSoAndShowsNoFigures();
    void absentSubjectsShowABCountTheirMaximumAndDetain_data();
    void absentSubjectsShowABCountTheirMaximumAndDetain();
    void choosingAClassListsAllItsStudents();
    void oneSectionListsItsStudentsByName();
    void placeholderClassEmptiesTheLists();
    void compilingNeedsAStudentAndAnExam();
    void changingStudentOrExamClearsTheTranscript_data();
    void changingStudentOrExamClearsTheTranscript();
    void cardAfterOtherCardsIsAsFresh();
    void showingTheWindowStartsAfresh();

private:
    // Bundles one report card console with its named child widgets. The lookups run in member
    // initialisers, which follow declaration order, so `window` must stay declared first or
    // `child` would search a console that is not built yet.
    struct Screen
    {
        reportcards window;
        QComboBox *classes = child<QComboBox>(&window, "cmbClass");
        QComboBox *sections = child<QComboBox>(&window, "cmbSection");
        QComboBox *exams = child<QComboBox>(&window, "cmbExamType");
        QComboBox *students = child<QComboBox>(&window, "cmbStudent");
        QTableWidget *table = child<QTableWidget>(&window, "tableMarks");
        QLabel *status = child<QLabel>(&window, "lblResultStatus");
        QLabel *totals = child<QLabel>(&window, "lblTotalSummary");

        // The console is never shown here, so the form is reset explicitly to load the class and
        // exam lists from the fixture.
        Screen() { window.resetReportForm(); }
        // Leaves the section box on the "All Sections" default that choosing a class selects, so
        // the student label must carry the section suffix, e.g. "ADM-1 - Meera Iyer [A]". A failed
        // QVERIFY returns from this helper before the click and marks the test failed.
        void compile(const QString &className, const QString &student, const QString &exam)
        {
            QVERIFY(choose(classes, className));
            QVERIFY(choose(students, student));
            QVERIFY(choose(exams, exam));
            child<QPushButton>(&window, "btnGenerateReportCard")->click();
        }
    };

    // The status line's colour, as long as it is shown bold, 14 pixels high.
    static QString statusColour(const Screen &screen)
    {
        const QFont font = screen.status->font();
        // Any other font yields a text that matches no colour name, so a lost bold or size fails
        // the colour comparison.
        if (!font.bold() || font.pixelSize() != 14)
            return QStringLiteral("not bold at 14 px");
        // WindowText is the palette role a QLabel draws its text with.
        return screen.status->palette().color(QPalette::WindowText).name();
    }

    // Class 10 with sections A and B, two students in A and one in B.
    static void addSchool(const TestDatabase &fixture)
    {
        // Sections and students go in out of order (B before A, ADM-3 first), so the sorted lists
        // the tests expect come from the console, not from insertion order.
        addClass(fixture, QStringLiteral("Class 10"), QStringLiteral("C10"));
        addSection(fixture, QStringLiteral("Class 10"), QStringLiteral("B"));
        addSection(fixture, QStringLiteral("Class 10"), QStringLiteral("A"));
        addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 10"), QStringLiteral("B"),
                   QStringLiteral("1"), QStringLiteral("Zoya Ali"));
        addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 10"), QStringLiteral("A"),
                   QStringLiteral("2"), QStringLiteral("Ravi Menon"));
        addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"),
                   QStringLiteral("1"), QStringLiteral("Meera Iyer"));
    }

    // Argument order is maximum, pass mark, obtained; the section defaults to A.
    static void addAnnual(const TestDatabase &fixture, const QString &student, const QString &code,
                          const QString &subject, double maxMarks, double pass, double obtained,
                          const QString &section = QStringLiteral("A"))
    {
        addMark(fixture, student, QStringLiteral("Class 10"), section, QStringLiteral("Annual Exam"), code, subject,
                maxMarks, pass, obtained);
    }
};

void TestReportCards::gradeScale_data()
{
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("grade");
    QTest::newRow("100") << 100.0 << "A1";
    QTest::newRow("91.00") << 91.0 << "A1";
    QTest::newRow("90.99") << 90.99 << "A2";
    // 90.996 would show as 91.00 at two places yet stays A2, so the grade is taken from the
    // unrounded percentage.
    QTest::newRow("90.996 unrounded") << 90.996 << "A2";
    QTest::newRow("81") << 81.0 << "A2";
    QTest::newRow("80.99") << 80.99 << "B1";
    QTest::newRow("71") << 71.0 << "B1";
    QTest::newRow("61") << 61.0 << "B2";
    QTest::newRow("60.99") << 60.99 << "C1";
    QTest::newRow("51") << 51.0 << "C1";
    QTest::newRow("41") << 41.0 << "C2";
    QTest::newRow("40.99") << 40.99 << "D";
    // 33 is the lowest D; anything under it is E.
    QTest::newRow("33.00") << 33.0 << "D";
    QTest::newRow("32.99") << 32.99 << "E";
    QTest::newRow("0") << 0.0 << "E";
}

void TestReportCards::gradeScale()
{
    QFETCH(double, percentage);
    QFETCH(QString, grade);
    // Called statically, with no console or database behind it.
    QCOMPARE(reportcards::calculateGrade(percentage), grade);
}

void TestReportCards::transcriptListsGradesTotalsAndStatus()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // S2 is stored before S1, yet the table lists S1 first.
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S2"), QStringLiteral("Mathematics"), 100, 33, 95);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 50, 17, 40.5);
    // Another student's and another exam's marks stay out.
    addAnnual(fixture, QStringLiteral("ADM-2"), QStringLiteral("S1"), QStringLiteral("English"), 50, 17, 1);
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"),
            QStringLiteral("Unit Test - I"), QStringLiteral("S1"), QStringLiteral("English"), 25, 9, 3);

    Screen screen;
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    QCOMPARE(headerTexts(screen.table),
             (QStringList{"Subject Code", "Subject Name", "Max Marks", "Pass Marks", "Obtained Marks", "Grade"}));
    QCOMPARE(screen.table->rowCount(), 2);
    // Obtained marks keep a decimal place ("95.0"), while maximum and pass marks are shown as
    // stored ("50", "17"). 40.5 of 50 is 81 %, the lowest A2.
    QCOMPARE(rowTexts(screen.table, 0), (QStringList{"S1", "English", "50", "17", "40.5", "A2"}));
    QCOMPARE(rowTexts(screen.table, 1), (QStringList{"S2", "Mathematics", "100", "33", "95.0", "A1"}));
    // A passed subject's grade is drawn bold in the pass green.
    QCOMPARE(screen.table->item(1, 5)->foreground().color().name(), QStringLiteral("#16a34a"));
    QVERIFY(screen.table->item(1, 5)->font().bold());
    // 135.5 of 150 = 90.33 %
    QCOMPARE(screen.totals->text(), QStringLiteral("Total → Max: 150 | Scored: 135.5 | Percentage: 90.33%"));
    // The bracketed grade is the overall one: 90.33 % lies between 81 and 91, so A2, although one
    // subject is A1.
    QCOMPARE(screen.status->text(), QStringLiteral("Status: PASSED (A2)"));
    QCOMPARE(statusColour(screen), QStringLiteral("#16a34a"));
    // A successful compile raises no message box.
    QVERIFY(prompts.messages().isEmpty());
}

void TestReportCards::detainedSubjectDecidesTheStatus_data()
{
    QTest::addColumn<double>("pass");
    QTest::addColumn<double>("obtained");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("colour");
    // Equal marks pass; half a mark below is detained.
    QTest::newRow("equal to the pass mark") << 33.0 << 33.0 << "D" << "Status: PASSED (E)" << "#16a34a";
    // 32.5 % is below both 33 and the pass mark, so the grade is E with "(Detained)" appended and
    // everything turns red.
    QTest::newRow("half a mark below") << 33.0 << 32.5 << "E (Detained)" << "Status: DETAINED / FAILED" << "#dc2626";
    // A pass mark above a third lets a detained subject carry a grade of D.
    QTest::newRow("pass mark 40") << 40.0 << 39.0 << "D (Detained)" << "Status: DETAINED / FAILED" << "#dc2626";
}

void TestReportCards::detainedSubjectDecidesTheStatus()
{
    QFETCH(double, pass);
    QFETCH(double, obtained);
    QFETCH(QString, grade);
    QFETCH(QString, status);
    QFETCH(QString, colour);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, pass, obtained);
    // A second subject far down keeps the overall grade at E (the status does
    // not follow the overall grade, only the detained subjects).
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S2"), QStringLiteral("Drawing"), 100, 0, 0);

    Screen screen;
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    // Column 5 is the Grade column.
    QCOMPARE(itemText(screen.table, 0, 5), grade);
    QCOMPARE(screen.table->item(0, 5)->foreground().color().name(), colour);
    QCOMPARE(screen.status->text(), status);
    QCOMPARE(statusColour(screen), colour);
}

void TestReportCards::zeroMaximumAndSubjectOrder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Music has a maximum of 0 and a pass mark of 0 but 10 obtained; Art scores 5 of 5, i.e. 100
    // %.
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("9"), QStringLiteral("Music"), 0, 0, 10);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("10"), QStringLiteral("Art"), 5, 2, 5);

    Screen screen;
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    // Codes in text order: "10" before "9".
    QCOMPARE(columnTexts(screen.table, 0), (QStringList{"10", "9"}));
    // Row 1 is Music (code "9"): a subject without a maximum grades E.
    QCOMPARE(itemText(screen.table, 1, 5), QStringLiteral("E"));
    // The subject without a maximum still adds its marks: 15 of 5.
    QCOMPARE(screen.totals->text(), QStringLiteral("Total → Max: 5 | Scored: 15.0 | Percentage: 300.00%"));
    // 300 % is graded A1 like any percentage of 91 or more; no cap applies.
    QCOMPARE(screen.status->text(), QStringLiteral("Status: PASSED (A1)"));
}

void TestReportCards::markOfAnotherSectionCountsOnce()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Typed under section B before the student's section was corrected to A:
    // the student's one row of the paper.
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 70,
              QStringLiteral("B"));
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S2"), QStringLiteral("Mathematics"), 100, 33, 60);

    Screen screen;
    // Looked up by the student alone, whatever section the box shows.
    QVERIFY(choose(screen.classes, QStringLiteral("Class 10")));
    QVERIFY(choose(screen.sections, QStringLiteral("A")));
    // With one section chosen the student label carries no "[A]" suffix.
    QVERIFY(choose(screen.students, QStringLiteral("ADM-1 - Meera Iyer")));
    QVERIFY(choose(screen.exams, QStringLiteral("Annual Exam")));
    child<QPushButton>(&screen.window, "btnGenerateReportCard")->click();
    QCOMPARE(screen.table->rowCount(), 2);
    // 70 + 60 = 130 of 200 = 65 %: the English mark stored under B appears once, not dropped and
    // not doubled.
    QCOMPARE(screen.totals->text(), QStringLiteral("Total → Max: 200 | Scored: 130.0 | Percentage: 65.00%"));
}

void TestReportCards::studentWithoutMarksSaysSo()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    // Zoya has no marks at all, and Half Yearly Exam has none for anyone.
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-3 - Zoya Ali [B]"), QStringLiteral("Half Yearly Exam"));
    QCOMPARE(screen.table->rowCount(), 0);
    // Zero totals here, unlike the dashes shown when the read itself fails.
    QCOMPARE(screen.totals->text(), QStringLiteral("Total → Max: 0 | Scored: 0.0 | Percentage: 0.00%"));
    QCOMPARE(screen.status->text(), QStringLiteral("No marks found for this student/exam."));
    // No marks is neither pass nor fail: amber, and no message box.
    QCOMPARE(statusColour(screen), QStringLiteral("#b45309"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestReportCards::failedReadSaysSoAndShowsNoFigures()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 60);
    Screen screen;
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 1);

    // Dropping the marks table makes the next compile's read fail while the console still holds a
    // valid class, student and exam choice.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE marks_entry")));
    child<QPushButton>(&screen.window, "btnGenerateReportCard")->click();
    // Not "No marks found": the failure is said with the driver's words, and
    // no figure stands for the student.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Query Error"));
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral(
                 "The marks of ADM-1 - Meera Iyer [A] could not be read, so no report card is shown.\n\n")),
             qPrintable(prompts.lastMessage().text));
    // The driver's error text names the missing table.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("marks_entry")));
    // The earlier one-row transcript is cleared rather than left standing beside the error.
    QCOMPARE(screen.table->rowCount(), 0);
    // Dashes, not zeros, so no figure can be mistaken for a real score.
    QCOMPARE(screen.totals->text(), QStringLiteral("Total → Max: - | Scored: - | Percentage: -"));
    QCOMPARE(screen.status->text(), QStringLiteral("Status: Marks could not be read"));
    QCOMPARE(statusColour(screen), QStringLiteral("#dc2626"));
    // With no transcript held, export is refused instead of printing the previous card.
    child<QPushButton>(&screen.window, "btnPrintReport")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Action Required"));
}

void TestReportCards::absentSubjectsShowABCountTheirMaximumAndDetain_data()
{
    QTest::addColumn<QString>("student");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("status");
    // Absent in two subjects: no longer 80 % and passed.
    QTest::newRow("absent twice") << "ADM-11 - Anu [A]"
                                  << QList<QStringList>{{"E7", "English", "100", "33", "80.0", "B1"},
                                                        {"M7", "Mathematics", "100", "33", "AB", "E (Detained)"},
                                                        {"S7", "Science", "50", "17", "AB", "E (Detained)"}}
                                  << "Total → Max: 250 | Scored: 80.0 | Percentage: 32.00%"
                                  << "Status: DETAINED / FAILED";
    // Absent in the subject she would fail: detained like the classmate who sat it.
    QTest::newRow("absent where she would fail") << "ADM-12 - Bela [A]"
                                                 << QList<QStringList>{{"E7", "English", "100", "33", "70.0", "B2"},
                                                                       {"M7", "Mathematics", "100", "33", "AB",
                                                                        "E (Detained)"},
                                                                       {"S7", "Science", "50", "17", "40.0", "B1"}}
                                                 << "Total → Max: 250 | Scored: 110.0 | Percentage: 44.00%"
                                                 << "Status: DETAINED / FAILED";
    // A typed 0 shows "0.0", not "AB", yet it detains just the same. Science 41 of 50 = 82 % gives
    // A2; 111 / 250 = 44.40 %.
    QTest::newRow("scored 0") << "ADM-13 - Chen [B]"
                              << QList<QStringList>{{"E7", "English", "100", "33", "70.0", "B2"},
                                                    {"M7", "Mathematics", "100", "33", "0.0", "E (Detained)"},
                                                    {"S7", "Science", "50", "17", "41.0", "A2"}}
                              << "Total → Max: 250 | Scored: 111.0 | Percentage: 44.40%"
                              << "Status: DETAINED / FAILED";
    // 95 + 90 + 45 = 230 of 260 = 88.46 %, hence A2. Science 45 of 60 = 75 % gives B1.
    QTest::newRow("sat everything") << "ADM-14 - Dia [B]"
                                    << QList<QStringList>{{"E7", "English", "100", "33", "95.0", "A1"},
                                                          {"M7", "Mathematics", "100", "33", "90.0", "A2"},
                                                          {"S7", "Science", "60", "20", "45.0", "B1"}}
                                    << "Total → Max: 260 | Scored: 230.0 | Percentage: 88.46%"
                                    << "Status: PASSED (A2)";
    // No row at all is no result, not three absences.
    QTest::newRow("no mark at all") << "ADM-15 - Esha [B]" << QList<QStringList>{}
                                    << "Total → Max: 0 | Scored: 0.0 | Percentage: 0.00%"
                                    << "No marks found for this student/exam.";
}

void TestReportCards::absentSubjectsShowABCountTheirMaximumAndDetain()
{
    QFETCH(QString, student);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, totals);
    QFETCH(QString, status);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassWithAbsences(fixture);
    // Another student's paper makes nobody absent: a student of an earlier
    // year, whose marks stay under the class.
    addMark(fixture, QStringLiteral("ADM-90"), QStringLiteral("Class 7"), QStringLiteral("A"),
            QStringLiteral("Annual Exam"), QStringLiteral("K7"), QStringLiteral("Sanskrit"), 100, 33, 60);

    Screen screen;
    // All expected labels carry a section suffix because the section box stays on "All Sections".
    screen.compile(QStringLiteral("Class 7"), student, QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(rowTexts(screen.table, row), rows.at(row));
        // The expected colour follows the expected grade text: red whenever it says "Detained",
        // green otherwise.
        const bool detained = rows.at(row).at(5).contains(QStringLiteral("Detained"));
        QCOMPARE(screen.table->item(row, 5)->foreground().color().name(),
                 detained ? QStringLiteral("#dc2626") : QStringLiteral("#16a34a"));
    }
    QCOMPARE(screen.totals->text(), totals);
    QCOMPARE(screen.status->text(), status);
    QVERIFY(prompts.messages().isEmpty());
}

void TestReportCards::choosingAClassListsAllItsStudents()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addClass(fixture, QStringLiteral("Class 11"), QStringLiteral("C11"));
    // A student with an empty section, to check the suffix it gets.
    addStudent(fixture, QStringLiteral("ADM-11"), QStringLiteral("Class 11"), QString(), QStringLiteral("1"),
               QStringLiteral("Dev Patel"));
    Screen screen;
    // Each list starts with its placeholder at index 0, which the other tests choose to mean
    // "nothing chosen".
    QCOMPARE(comboItems(screen.classes), (QStringList{"--- Select Class ---", "Class 10", "Class 11"}));
    // The exams come in this fixed sequence, not alphabetically.
    QCOMPARE(comboItems(screen.exams), (QStringList{"--- Select Exam ---", "Quarterly Exam", "Half Yearly Exam",
                                                    "Annual Exam", "Unit Test - I", "Unit Test - II"}));

    QVERIFY(choose(screen.classes, QStringLiteral("Class 10")));
    // Sections are sorted A before B although B was added first. "All Sections" comes last and is
    // the selection a class choice leaves.
    QCOMPARE(comboItems(screen.sections), (QStringList{"--- Select Section ---", "A", "B", "All Sections"}));
    QCOMPARE(screen.sections->currentText(), QStringLiteral("All Sections"));
    QCOMPARE(comboItems(screen.students), (QStringList{"--- Select Student ---", "ADM-1 - Meera Iyer [A]",
                                                       "ADM-2 - Ravi Menon [A]", "ADM-3 - Zoya Ali [B]"}));
    // The item data holds the bare admission number, without name or section.
    QCOMPARE(screen.students->itemData(3).toString(), QStringLiteral("ADM-3"));

    // A class without sections still offers all sections.
    QVERIFY(choose(screen.classes, QStringLiteral("Class 11")));
    QCOMPARE(comboItems(screen.sections), (QStringList{"--- Select Section ---", "All Sections"}));
    // An empty section still yields brackets: "[]".
    QCOMPARE(comboItems(screen.students), (QStringList{"--- Select Student ---", "ADM-11 - Dev Patel []"}));
}

void TestReportCards::oneSectionListsItsStudentsByName()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    QVERIFY(choose(screen.classes, QStringLiteral("Class 10")));
    QVERIFY(choose(screen.sections, QStringLiteral("A")));
    // Only section A's students, labelled without a section suffix; Zoya of B is left out.
    QCOMPARE(comboItems(screen.students),
             (QStringList{"--- Select Student ---", "ADM-1 - Meera Iyer", "ADM-2 - Ravi Menon"}));
}

void TestReportCards::placeholderClassEmptiesTheLists()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 60);
    Screen screen;
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 1);
    // Going back to the placeholder class empties both dependent lists and the transcript table.
    QVERIFY(choose(screen.classes, QStringLiteral("--- Select Class ---")));
    QCOMPARE(comboItems(screen.sections), QStringList{"--- Select Section ---"});
    QCOMPARE(comboItems(screen.students), QStringList{"--- Select Student ---"});
    QCOMPARE(screen.table->rowCount(), 0);
    // The result labels keep the last compilation's texts.
    QCOMPARE(screen.status->text(), QStringLiteral("Status: PASSED (C1)"));
}

void TestReportCards::compilingNeedsAStudentAndAnExam()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 60);
    Screen screen;
    // 60 of 100 = 60 % gives C1, the status the refused compiles below must leave untouched.
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 1);

    // The exam box is reset while a student is still chosen, so only the exam check can refuse.
    QVERIFY(choose(screen.exams, QStringLiteral("--- Select Exam ---")));
    child<QPushButton>(&screen.window, "btnGenerateReportCard")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Input Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select an Exam Type."));
    // A refused compile keeps the previous status and does not recompute it.
    QCOMPARE(screen.status->text(), QStringLiteral("Status: PASSED (C1)"));

    QVERIFY(choose(screen.exams, QStringLiteral("Annual Exam")));
    // Changing the student clears the table by itself, before the refused click.
    QVERIFY(choose(screen.students, QStringLiteral("--- Select Student ---")));
    child<QPushButton>(&screen.window, "btnGenerateReportCard")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a student."));
    QCOMPARE(screen.table->rowCount(), 0);
    // One warning per refused click and nothing more.
    QCOMPARE(prompts.messages().size(), 2);
}

void TestReportCards::changingStudentOrExamClearsTheTranscript_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("choice");
    // The column names the combo by object name so one test body covers both boxes.
    QTest::newRow("student") << "cmbStudent" << "ADM-2 - Ravi Menon [A]";
    QTest::newRow("exam") << "cmbExamType" << "Quarterly Exam";
}

void TestReportCards::changingStudentOrExamClearsTheTranscript()
{
    QFETCH(QString, box);
    QFETCH(QString, choice);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 60);
    Screen screen;
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 1);

    // `child` takes the name as a C string, hence the Latin-1 conversion.
    QVERIFY(choose(child<QComboBox>(&screen.window, box.toLatin1().constData()), choice));
    QCOMPARE(screen.table->rowCount(), 0);
    // So the export cannot pair the newly chosen student or exam with the old marks.
    child<QPushButton>(&screen.window, "btnPrintReport")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Action Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a student and click 'Generate Transcript' first."));
    QVERIFY(prompts.prompts().size() == 1);
}

void TestReportCards::cardAfterOtherCardsIsAsFresh()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Three papers for Meera (the last below its pass mark), one for Ravi,
    // none for Zoya.
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("ENG"), QStringLiteral("English"), 100, 33, 72.5);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("MAT"), QStringLiteral("Mathematics"), 100, 33, 60);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("SCI"), QStringLiteral("Science"), 50, 17, 10);
    addAnnual(fixture, QStringLiteral("ADM-2"), QStringLiteral("ENG"), QStringLiteral("English"), 100, 33, 91);
    // Every item's data and flags, and the two labels.
    const auto shown = [](const Screen &screen) {
        return itemStates(screen.table, Qt::UserRole + 2) << screen.status->text() << statusColour(screen)
                                                          << screen.totals->text();
    };

    // One console compiles card after card; each card is what a console of
    // its own shows.
    Screen screen;
    // Visits Meera and Ravi again after Zoya's empty card. Rows, colours or label texts left over
    // from an earlier card would make the long-lived console differ from a fresh one.
    const QStringList students{QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("ADM-2 - Ravi Menon [A]"),
                               QStringLiteral("ADM-3 - Zoya Ali [B]"), QStringLiteral("ADM-1 - Meera Iyer [A]"),
                               QStringLiteral("ADM-2 - Ravi Menon [A]")};
    for (const QString &student : students) {
        screen.compile(QStringLiteral("Class 10"), student, QStringLiteral("Annual Exam"));
        Screen fresh;
        // A new console on the same fixture serves as the reference for this student alone.
        fresh.compile(QStringLiteral("Class 10"), student, QStringLiteral("Annual Exam"));
        QCOMPARE(shown(screen), shown(fresh));
    }
    // The last card is Ravi's, with his single English paper.
    QCOMPARE(screen.table->rowCount(), 1);
}

void TestReportCards::showingTheWindowStartsAfresh()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addAnnual(fixture, QStringLiteral("ADM-1"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 20);
    Screen screen;
    // The print button is labelled for export.
    QCOMPARE(child<QPushButton>(&screen.window, "btnPrintReport")->text(), QStringLiteral("EXPORT REPORT"));
    screen.compile(QStringLiteral("Class 10"), QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    QCOMPARE(screen.table->rowCount(), 1);
    // Showing the window resets the form, including the choices made through compile.
    screen.window.show();
    QCOMPARE(screen.table->rowCount(), 0);
    QCOMPARE(screen.classes->currentIndex(), 0);
    QCOMPARE(screen.exams->currentIndex(), 0);
    QCOMPARE(comboItems(screen.students), QStringList{"--- Select Student ---"});
    QCOMPARE(screen.status->text(), QStringLiteral("Final Status: Pending Compilation"));
    // The pending texts differ in wording from the compiled ones ("Total Aggregates ->", "Scored:
    // 0" without a decimal).
    QCOMPARE(screen.totals->text(), QStringLiteral("Total Aggregates -> Max: 0 | Scored: 0 | Percentage: 0.00%"));
    // The pending text keeps the last result's colour.
    QCOMPARE(statusColour(screen), QStringLiteral("#dc2626"));
}

QTEST_MAIN(TestReportCards)
#include "tst_reportcards.moc"
