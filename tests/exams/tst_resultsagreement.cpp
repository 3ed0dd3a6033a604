// Results of a section whose students take papers of their own: typed on the sheet, the same on every reader, also after promotion.
#include "examstestutil.h"
#include "core/clock.h"
#include "exams/marksentry.h"
#include "exams/reportcarddata.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using namespace ExamsTest;

// Qt Test class that types an exam through the marks sheet. It then checks that the merit list,
// the report card console and the master marksheet export agree for every student. It also checks
// that promoting the class changes none of those figures.
class TestResultsAgreement : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test: both tests move the clock, and the next test must not inherit it.
    void cleanup() { Clock::reset(); }
    void everyReaderCoversTheStudentsOwnPapers_data();
    void everyReaderCoversTheStudentsOwnPapers();
    void promotionChangesNoFigure();

private:
    // Class 6 A of 2025-2026: English for all; Hindi or Tamil as the second
    // language; Sanskrit or French as the elective. Uma joined after the
    // other papers and sat Hindi only; Ravi was typed absent twice.
    static void addClassSix(const TestDatabase &fixture)
    {
        // Fixes the clock in March 2026, inside the 2025-2026 session that each admission below is
        // written with.
        Clock::setNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        addClass(fixture, QStringLiteral("Class 6"), QStringLiteral("C6"));
        addClass(fixture, QStringLiteral("Class 7"), QStringLiteral("C7"));
        addSection(fixture, QStringLiteral("Class 6"), QStringLiteral("A"));
        addSection(fixture, QStringLiteral("Class 7"), QStringLiteral("A"));
        // Each pair gives a subject code and name for Class 6.
        for (const auto &[code, name] : {std::pair{"E6", "English"}, {"H6", "Hindi"}, {"T6", "Tamil"},
                                         {"K6", "Sanskrit"}, {"F6", "French"}})
            addSubject(fixture, QStringLiteral("Class 6"), QLatin1String(code), QLatin1String(name));
        // Position i gives admission number ADM-6(i+1) and roll number i+1, e.g. Uma is ADM-64,
        // roll 4.
        const QStringList names{"Asha", "Bala", "Mira", "Uma", "Ravi"};
        for (int i = 0; i < names.size(); ++i) {
            // Inserted by SQL so that every row carries the session column explicitly.
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, class, section, "
                                                "roll_no, student_name, session) VALUES (?, 'Class 6', 'A', ?, ?, "
                                                "'2025-2026')"),
                                 {QStringLiteral("ADM-6%1").arg(i + 1), QString::number(i + 1), names.at(i)}));
        }
    }

    // The Annual Exam as the clerk types it, sheet by sheet; a student
    // without a mark in a sheet is left empty (the paper is not theirs).
    static void typeTheExam(ScriptedPrompts &prompts)
    {
        // Each sheet maps admission number to the cell text to type. "ab " is lowercase with a
        // trailing space, and the test later finds it stored as an absence just like "AB".
        const QList<QPair<QString, QHash<QString, QString>>> sheets{
            {QStringLiteral("E6 - English"),
             {{"ADM-61", "60"}, {"ADM-62", "45"}, {"ADM-63", "90"}, {"ADM-65", "ab "}}},
            {QStringLiteral("H6 - Hindi"), {{"ADM-61", "60"}, {"ADM-63", "92"}, {"ADM-64", "88"}, {"ADM-65", "AB"}}},
            {QStringLiteral("T6 - Tamil"), {{"ADM-62", "40"}}},
            {QStringLiteral("K6 - Sanskrit"), {{"ADM-61", "75"}, {"ADM-65", "70"}}},
            {QStringLiteral("F6 - French"), {{"ADM-62", "50"}, {"ADM-63", "95"}}},
        };
        // One marks sheet is reused for every subject; its filters are reloaded for each sheet.
        marksentry sheet;
        sheet.loadFilterCombos();
        QTableWidget *grid = child<QTableWidget>(&sheet, "tableMarks");
        for (const auto &[subject, marks] : sheets) {
            QVERIFY(choose(child<QComboBox>(&sheet, "cmbClass"), QStringLiteral("Class 6")));
            QVERIFY(choose(child<QComboBox>(&sheet, "cmbSection"), QStringLiteral("A")));
            QVERIFY(choose(child<QComboBox>(&sheet, "cmbSubject"), subject));
            QVERIFY(choose(child<QComboBox>(&sheet, "cmbExamType"), QStringLiteral("Annual Exam")));
            // Loading lists all five students of the section whatever the subject, so papers not
            // taken show up as blank rows.
            child<QPushButton>(&sheet, "btnLoadStudents")->click();
            QCOMPARE(grid->rowCount(), 5);
            // QHash order does not matter: each admission number finds its own row through column
            // 0, and column 6 takes the mark.
            for (auto it = marks.cbegin(); it != marks.cend(); ++it)
                grid->item(rowWith(grid, 0, it.key()), 6)->setText(it.value());
            child<QPushButton>(&sheet, "btnSaveMarks")->click();
            // The saved count equals the number of typed cells, so blank rows are not saved. 4 + 4
            // + 1 + 2 + 2 gives the 13 rows checked later.
            QCOMPARE(prompts.lastMessage().text,
                     QStringLiteral("Marks saved successfully for %1 students.").arg(marks.size()));
        }
    }

    // The merit list of the session chosen (the one proposed when none is).
    static QList<QStringList> meritList(QString *summary, const QString &session = QString())
    {
        topperslist screen;
        screen.loadFilterCombos();
        // The session box is touched only when a session is given. Any failed choice returns an
        // empty list and leaves the summary unchanged.
        if ((!session.isEmpty() && !choose(child<QComboBox>(&screen, "cmbSession"), session))
            || !choose(child<QComboBox>(&screen, "cmbClass"), QStringLiteral("Class 6"))
            || !choose(child<QComboBox>(&screen, "cmbExamType"), QStringLiteral("Annual Exam")))
            return {};
        child<QPushButton>(&screen, "btnGenerateToppers")->click();
        QTableWidget *table = child<QTableWidget>(&screen, "tableToppers");
        QList<QStringList> rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows << rowTexts(table, row);
        *summary = child<QLabel>(&screen, "lblAnalytics")->text();
        return rows;
    }
};

void TestResultsAgreement::everyReaderCoversTheStudentsOwnPapers_data()
{
    QTest::addColumn<QString>("student");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QStringList>("merit");
    QTest::addColumn<QList<QStringList>>("card");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("marksheet");

    // 60 + 60 + 75 = 195 of 300 = 65 %, hence B2. The card lists papers by code (E6, H6, K6). The
    // marksheet columns run by subject name with "-" for papers not taken.
    QTest::newRow("Hindi and Sanskrit")
        << "ADM-61 - Asha" << 3 << QStringList{"#3", "ADM-61", "Asha", "300", "195.0", "65.00%"}
        << QList<QStringList>{{"E6", "English", "100", "33", "60.0", "C1"},
                              {"H6", "Hindi", "100", "33", "60.0", "C1"},
                              {"K6", "Sanskrit", "100", "33", "75.0", "B1"}}
        << "Total → Max: 300 | Scored: 195.0 | Percentage: 65.00%" << "Status: PASSED (B2)"
        << "\"ADM-61\",\"1\",\"Asha\",\"A\",\"60.0\",\"-\",\"60.0\",\"75.0\",\"-\",\"195.0\",\"300.0\",\"65.00%\"";
    // 45 + 50 + 40 = 135 of 300 = 45 %, hence C2. Tamil's 40 % alone grades D.
    QTest::newRow("Tamil and French")
        << "ADM-62 - Bala" << 4 << QStringList{"#4", "ADM-62", "Bala", "300", "135.0", "45.00%"}
        << QList<QStringList>{{"E6", "English", "100", "33", "45.0", "C2"},
                              {"F6", "French", "100", "33", "50.0", "C2"},
                              {"T6", "Tamil", "100", "33", "40.0", "D"}}
        << "Total → Max: 300 | Scored: 135.0 | Percentage: 45.00%" << "Status: PASSED (C2)"
        << "\"ADM-62\",\"2\",\"Bala\",\"A\",\"45.0\",\"50.0\",\"-\",\"-\",\"40.0\",\"135.0\",\"300.0\",\"45.00%\"";
    // 90 + 95 + 92 = 277 of 300 = 92.33 %, the top rank.
    QTest::newRow("Hindi and French")
        << "ADM-63 - Mira" << 1 << QStringList{"#1", "ADM-63", "Mira", "300", "277.0", "92.33%"}
        << QList<QStringList>{{"E6", "English", "100", "33", "90.0", "A2"},
                              {"F6", "French", "100", "33", "95.0", "A1"},
                              {"H6", "Hindi", "100", "33", "92.0", "A1"}}
        << "Total → Max: 300 | Scored: 277.0 | Percentage: 92.33%" << "Status: PASSED (A1)"
        << "\"ADM-63\",\"3\",\"Mira\",\"A\",\"90.0\",\"95.0\",\"92.0\",\"-\",\"-\",\"277.0\",\"300.0\",\"92.33%\"";
    // Joined after the other papers: only the paper she sat counts.
    QTest::newRow("late joiner")
        << "ADM-64 - Uma" << 2 << QStringList{"#2", "ADM-64", "Uma", "100", "88.0", "88.00%"}
        << QList<QStringList>{{"H6", "Hindi", "100", "33", "88.0", "A2"}}
        << "Total → Max: 100 | Scored: 88.0 | Percentage: 88.00%" << "Status: PASSED (A2)"
        << "\"ADM-64\",\"4\",\"Uma\",\"A\",\"-\",\"-\",\"88.0\",\"-\",\"-\",\"88.0\",\"100.0\",\"88.00%\"";
    // Typed "AB" twice: both papers count their maximum, detain, and show "AB".
    QTest::newRow("absent twice")
        << "ADM-65 - Ravi" << 5 << QStringList{"#5", "ADM-65", "Ravi", "300", "70.0", "23.33%"}
        << QList<QStringList>{{"E6", "English", "100", "33", "AB", "E (Detained)"},
                              {"H6", "Hindi", "100", "33", "AB", "E (Detained)"},
                              {"K6", "Sanskrit", "100", "33", "70.0", "B2"}}
        << "Total → Max: 300 | Scored: 70.0 | Percentage: 23.33%" << "Status: DETAINED / FAILED"
        << "\"ADM-65\",\"5\",\"Ravi\",\"A\",\"AB\",\"-\",\"AB\",\"70.0\",\"-\",\"70.0\",\"300.0\",\"23.33%\"";
}

void TestResultsAgreement::everyReaderCoversTheStudentsOwnPapers()
{
    QFETCH(QString, student);
    QFETCH(int, rank);
    QFETCH(QStringList, merit);
    QFETCH(QList<QStringList>, card);
    QFETCH(QString, totals);
    QFETCH(QString, status);
    QFETCH(QString, marksheet);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassSix(fixture);
    typeTheExam(prompts);
    // The absences are rows without a mark; the papers not taken, no rows.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE obtained_marks IS NULL")).toInt(),
             2);
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 13);

    // The merit list: four pass over their own papers, the absent student last.
    QString summary;
    // Ranked by percentage: Mira 92.33, Uma 88, Asha 65, Bala 45, Ravi 23.33. Four of five pass,
    // giving the 80 % ratio.
    const QList<QStringList> ranked = meritList(&summary);
    QCOMPARE(ranked.size(), 5);
    QCOMPARE(ranked.value(rank - 1), merit);
    QCOMPARE(summary,
             QStringLiteral("Class Performance Summary → Total Students: 5 | Passed: 4 | Pass Ratio: 80.00%"));

    // The report card.
    reportcards console;
    // The console is not shown, so its lists are loaded by resetting the form.
    console.resetReportForm();
    QVERIFY(choose(child<QComboBox>(&console, "cmbClass"), QStringLiteral("Class 6")));
    // Choosing section A makes the student labels come without a section suffix, matching the data
    // rows.
    QVERIFY(choose(child<QComboBox>(&console, "cmbSection"), QStringLiteral("A")));
    QVERIFY(choose(child<QComboBox>(&console, "cmbStudent"), student));
    QVERIFY(choose(child<QComboBox>(&console, "cmbExamType"), QStringLiteral("Annual Exam")));
    child<QPushButton>(&console, "btnGenerateReportCard")->click();
    QTableWidget *grid = child<QTableWidget>(&console, "tableMarks");
    QList<QStringList> shown;
    for (int row = 0; row < grid->rowCount(); ++row)
        shown << rowTexts(grid, row);
    QCOMPARE(shown, card);
    QCOMPARE(child<QLabel>(&console, "lblTotalSummary")->text(), totals);
    QCOMPARE(child<QLabel>(&console, "lblResultStatus")->text(), status);

    // The master marksheet's export.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("master.csv"));
    // Scripts the path the export's file dialog returns.
    prompts.answerFile(path);
    marksentry sheet;
    sheet.loadFilterCombos();
    QVERIFY(choose(child<QComboBox>(&sheet, "cmbClass"), QStringLiteral("Class 6")));
    QVERIFY(choose(child<QComboBox>(&sheet, "cmbSection"), QStringLiteral("A")));
    QVERIFY(choose(child<QComboBox>(&sheet, "cmbExamType"), QStringLiteral("Annual Exam")));
    child<QPushButton>(&sheet, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QLatin1Char('\n'));
    // The column header is the file's second line.
    QCOMPARE(lines.value(1), QStringLiteral("\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\","
                                            "\"French\",\"Hindi\",\"Sanskrit\",\"Tamil\",\"Total Obtained\","
                                            "\"Total Max Marks\",\"Percentage (%)\""));
    // Searched anywhere in the file, since the row order of the export is not under test.
    QVERIFY2(lines.contains(marksheet), qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestResultsAgreement::promotionChangesNoFigure()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassSix(fixture);
    typeTheExam(prompts);
    QString before;
    const QList<QStringList> ranked = meritList(&before);
    QCOMPARE(ranked.size(), 5);
    // Compiled straight from the data layer, with the session named explicitly.
    const ReportCardData::Transcript card = ReportCardData::compileTranscript(
        fixture.db(), QStringLiteral("ADM-65"), QStringLiteral("Class 6"), QStringLiteral("2025-2026"),
        QStringLiteral("Annual Exam"));

    // Prize day comes after the whole class has moved up.
    Clock::setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    {
        // The block destroys the promotion window before anything reads the results again.
        studentpromotion promotion;
        QVERIFY(choose(child<QComboBox>(&promotion, "cmbFromSession"), QStringLiteral("2025-2026")));
        QVERIFY(choose(child<QComboBox>(&promotion, "cmbFromClass"), QStringLiteral("Class 6")));
        QVERIFY(choose(child<QComboBox>(&promotion, "cmbFromSection"), QStringLiteral("A")));
        child<QPushButton>(&promotion, "btnFetch")->click();
        QVERIFY(choose(child<QComboBox>(&promotion, "cmbToSession"), QStringLiteral("2026-2027")));
        QVERIFY(choose(child<QComboBox>(&promotion, "cmbToClass"), QStringLiteral("Class 7")));
        QVERIFY(choose(child<QComboBox>(&promotion, "cmbToSection"), QStringLiteral("A")));
        // Scripts the answer to the confirmation asked before promoting.
        prompts.answerButton(QMessageBox::Yes);
        child<QPushButton>(&promotion, "btnPromote")->click();
        QVERIFY(prompts.messageTitles().contains(QStringLiteral("Success")));
    }
    // All five admissions now read Class 7, so nothing on them still points at Class 6.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE class = 'Class 7'")).toInt(),
             5);

    // The year the marks were typed for is chosen: the new one has none.
    QString after;
    QVERIFY(meritList(&after).isEmpty());
    // The old session reproduces the same ranking row for row.
    QCOMPARE(meritList(&after, QStringLiteral("2025-2026")), ranked);
    QCOMPARE(after, before);
    const ReportCardData::Transcript again = ReportCardData::compileTranscript(
        fixture.db(), QStringLiteral("ADM-65"), QStringLiteral("Class 6"), QStringLiteral("2025-2026"),
        QStringLiteral("Annual Exam"));
    // Ravi's card compares on its totals text and status, which the promotion leaves as they were.
    QCOMPARE(ReportCardData::totalsText(again), ReportCardData::totalsText(card));
    QCOMPARE(ReportCardData::statusOf(again).text, QStringLiteral("Status: DETAINED / FAILED"));
}

QTEST_MAIN(TestResultsAgreement)
#include "tst_resultsagreement.moc"
