// The report card documents: suggested names, the ".xls" HTML table and the PDF grade report, the session they carry, escaping and failures.
#include "examstestutil.h"
#include "support/fontforarial.h"
#include "support/pdfprobe.h"
#include "core/clock.h"
#include "exams/reportcarddata.h"
#include "exams/reportcards.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace ExamsTest;

// Qt Test runs each private slot as a test case. A slot ending in _data fills a table of rows, and
// the slot of the same name without it runs once per row, reading that row's columns with QFETCH.
// Most cases follow one order: build a fresh TestDatabase and ScriptedPrompts, fill the database,
// build a Screen, queue the answers, click export, then read the written file back.
class TestReportCardDocuments : public QObject
{
    Q_OBJECT

private slots:
    void suggestedFileNames_data();
    void suggestedFileNames();
    void excelFileHoldsTheCard();
    void excelMarksADetainedCardFailed();
    void excelKeepsFormulaLikeSubjectsText_data();
    void excelKeepsFormulaLikeSubjectsText();
    void absentSubjectShowsABInBothDocuments();
    void pdfShowsTheCardWithTheProfilesHeading();
    void pdfFallsBackToTheDefaultHeadingAndTodaysSession();
    void pdfSignatureRulesStandApartOverTheirCaptions();
    void longNamesKeepTheReportOnOnePage_data();
    void longNamesKeepTheReportOnOnePage();
    void valuesAreEscaped();
    void unwritableFileReportedNotSuccess_data();
    void unwritableFileReportedNotSuccess();
    void cancelledChoicesWriteNothing();
    void exportNeedsACompiledTranscript();

private:
    struct Screen
    {
        reportcards window;
        // Building a Screen calls resetReportForm, so each test fills the database first.
        // exportNeedsACompiledTranscript adds a student after building its Screen, and it calls
        // resetReportForm again before it can choose that student.
        Screen() { window.resetReportForm(); }
        void compile(const QString &student, const QString &exam = QStringLiteral("Annual Exam"))
        {
            // Each combo is chosen by its visible text. A QVERIFY inside this void helper returns
            // only from compile: the failure is recorded, but the calling test carries on.
            QVERIFY(choose(child<QComboBox>(&window, "cmbClass"), QStringLiteral("Class 10")));
            QVERIFY(choose(child<QComboBox>(&window, "cmbStudent"), student));
            QVERIFY(choose(child<QComboBox>(&window, "cmbExamType"), exam));
            child<QPushButton>(&window, "btnGenerateReportCard")->click();
            // Compiling must fill at least one row of the marks grid. A student without marks
            // would fail here, which is why exportNeedsACompiledTranscript repeats these steps by
            // hand.
            QVERIFY(child<QTableWidget>(&window, "tableMarks")->rowCount() > 0);
        }
        // What the click leads to depends on the answers queued in ScriptedPrompts beforehand. The
        // format question comes first, then the save dialog.
        void exportReport() { child<QPushButton>(&window, "btnPrintReport")->click(); }
    };

    // Answers the format question with the button of this text.
    static void answerFormat(ScriptedPrompts &prompts, const QString &buttonText)
    {
        prompts.answerDialog([buttonText](QDialog *dialog) {
            // Any dialog that is not a QMessageBox is rejected outright, so this answer only ever
            // picks a button on a message box.
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            // The choice travels through the clicked button, not through the returned code. If no
            // button text matches, nothing is clicked, and the box is still reported as accepted.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == buttonText)
                    button->click();
            return int(QDialog::Accepted);
        });
    }

    // Sets up one class with section A and student ADM-1 on roll 1, plus two Annual Exam marks,
    // each out of 100 with a pass mark of 33. The student scores 92 in firstSubject (S1) and 78.5
    // in Mathematics (S2). That gives a maximum of 200, a score of 170.5 and a percentage of
    // 85.25, the figures the Excel test expects. The mark arguments run max, pass, obtained, which
    // is the order of the cells in the written row.
    static void addSchool(const TestDatabase &fixture, const QString &name = QStringLiteral("Meera Iyer"),
                          const QString &firstSubject = QStringLiteral("English"))
    {
        addClass(fixture, QStringLiteral("Class 10"), QStringLiteral("C10"));
        addSection(fixture, QStringLiteral("Class 10"), QStringLiteral("A"));
        addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"),
                   QStringLiteral("1"), name);
        const QString exam = QStringLiteral("Annual Exam");
        addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"), exam,
                QStringLiteral("S1"), firstSubject, 100, 33, 92);
        addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"), exam,
                QStringLiteral("S2"), QStringLiteral("Mathematics"), 100, 33, 78.5);
    }

    // The profile is a single row with id 1. INSERT OR REPLACE makes a later call overwrite the
    // earlier values instead of adding a second school.
    static void setProfile(const TestDatabase &fixture, const QString &name, const QString &tagline,
                           const QString &session)
    {
        QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, tagline, "
                                            "current_session) VALUES (1, ?, ?, ?)"),
                             {name, tagline, session}));
    }

    // The fixture lets the clock run; the documents' dates and session follow it.
    static void freezeClock() { Clock::setNow(QDateTime(QDate(2027, 5, 10), QTime(11, 0))); }

    // An unreadable file comes back as "<missing>". The contains checks then fail with a readable
    // value instead of passing on an empty string.
    static QString readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(file.readAll());
    }
};

// The student text is "number - name", with "[section]" added when all sections are listed. In the
// expected names, blanks and brackets become underscores: "First Last [A]" becomes
// "First_Last__A_". That is followed by "_ReportCard_" or "_GradeReport_", the exam with its
// blanks replaced, and the session.
void TestReportCardDocuments::suggestedFileNames_data()
{
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("excel");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("one section") << "ADM-1 - First Last" << "Annual Exam"
                                 << "First_Last_ReportCard_Annual_Exam_2026-2027.xls"
                                 << "First_Last_GradeReport_Annual_Exam_2026-2027.pdf";
    QTest::newRow("all sections") << "ADM-1 - First Last [A]" << "Annual Exam"
                                  << "First_Last__A__ReportCard_Annual_Exam_2026-2027.xls"
                                  << "First_Last__A__GradeReport_Annual_Exam_2026-2027.pdf";
    // Only the text after the last hyphen survives as the name, so "Mary-Jane Roe" is expected as
    // "Jane_Roe".
    QTest::newRow("hyphen in the name") << "ADM-1 - Mary-Jane Roe" << "Quarterly Exam"
                                        << "Jane_Roe_ReportCard_Quarterly_Exam_2026-2027.xls"
                                        << "Jane_Roe_GradeReport_Quarterly_Exam_2026-2027.pdf";
    // Hyphens inside the admission number do not reach the name. The exam "Unit Test - I" keeps
    // its hyphen between underscores.
    QTest::newRow("hyphens in the number") << "ADM-2024-7 - Asha" << "Unit Test - I"
                                           << "Asha_ReportCard_Unit_Test_-_I_2026-2027.xls"
                                           << "Asha_GradeReport_Unit_Test_-_I_2026-2027.pdf";
    // Letters of every script stay: two Devanagari names of one length
    // once both became "___ _____" and overwrote each other's file.
    QTest::newRow("letters outside ASCII") << QStringLiteral("ADM-3 - Zoë Dāsgupta") << "Annual Exam"
                                           << QStringLiteral("Zoë_Dāsgupta_ReportCard_Annual_Exam_2026-2027.xls")
                                           << QStringLiteral("Zoë_Dāsgupta_GradeReport_Annual_Exam_2026-2027.pdf");
    QTest::newRow("Devanagari") << QStringLiteral("ADM-4 - आशा वर्मा") << "Annual Exam"
                                << QStringLiteral("आशा_वर्मा_ReportCard_Annual_Exam_2026-2027.xls")
                                << QStringLiteral("आशा_वर्मा_GradeReport_Annual_Exam_2026-2027.pdf");
    QTest::newRow("Devanagari of the same length") << QStringLiteral("ADM-5 - राम शर्मा") << "Annual Exam"
                                                   << QStringLiteral("राम_शर्मा_ReportCard_Annual_Exam_2026-2027.xls")
                                                   << QStringLiteral("राम_शर्मा_GradeReport_Annual_Exam_2026-2027.pdf");
}

void TestReportCardDocuments::suggestedFileNames()
{
    QFETCH(QString, student);
    QFETCH(QString, exam);
    QFETCH(QString, excel);
    QFETCH(QString, pdf);
    // Both names come from static calls with the session fixed at 2026-2027, so no window,
    // database or clock takes part.
    QCOMPARE(ReportCardData::excelFileName(student, exam, QStringLiteral("2026-2027")), excel);
    QCOMPARE(ReportCardData::pdfFileName(student, exam, QStringLiteral("2026-2027")), pdf);
}

void TestReportCardDocuments::excelFileHoldsTheCard()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // With the clock frozen, the generation date reads 10-May-2027.
    freezeClock();
    // The school works in 2027-2028: its students and marks are of that session.
    setProfile(fixture, QStringLiteral("Harbourview School"), QString(), QStringLiteral("2027-2028"));
    addSchool(fixture);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("card.xls"));
    answerFormat(prompts, QStringLiteral("Export to Excel"));
    prompts.answerFile(path);
    screen.exportReport();

    // Prompts are recorded in order: first the format question, then the save dialog.
    const RecordedPrompt question = prompts.prompts().at(0);
    QCOMPARE(question.kind, QStringLiteral("dialog"));
    QCOMPARE(question.title, QStringLiteral("Export Report"));
    const RecordedPrompt save = prompts.prompts().at(1);
    QCOMPARE(save.title, QStringLiteral("Export Selected Student Report Card to Excel"));
    // The save dialog's directory field carries only the suggested name. The session 2027-2028
    // comes from the profile, and "[A]" turns into "__A__".
    QCOMPARE(save.directory, QStringLiteral("Meera_Iyer__A__ReportCard_Annual_Exam_2027-2028.xls"));
    QCOMPARE(save.filter, QStringLiteral("Excel Files (*.xls *.xlsx)"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    // The success text names only the file name "card.xls", not its folder.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Individual student report card exported successfully!\n\nFile: card.xls"));

    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // A spreadsheet opens the HTML table as it opens a CSV file: the
    // byte-order mark tells it the text is UTF-8.
    QVERIFY(raw.peek(3).startsWith("\xEF\xBB\xBF"));
    const QString html = readFile(path);
    // The Office namespace and the UTF-8 charset in the HTML are checked alongside the byte-order
    // mark.
    QVERIFY(html.contains(QStringLiteral("xmlns:x=\"urn:schemas-microsoft-com:office:excel\"")));
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"header\">STUDENT PROGRESS REPORT CARD</div>")));
    // The session the card was read for, never a fixed year.
    QVERIFY(html.contains(
        QStringLiteral("Academic Session 2027-2028 &nbsp;&nbsp;|&nbsp;&nbsp; Generated on: 10-May-2027")));
    // A session other than the profile's must not appear anywhere in the file.
    QVERIFY(!html.contains(QStringLiteral("2025-2026")));
    QVERIFY(html.contains(QStringLiteral("<td class=\"left\">ADM-1 - Meera Iyer [A]</td>")));
    QVERIFY(html.contains(QStringLiteral("<td class=\"left\">Annual Exam</td>")));
    // 92 out of 100 is graded A1 and drawn in the green passing colour. Obtained marks are written
    // with one decimal place.
    QVERIFY(html.contains(QStringLiteral("<tr><td>S1</td><td class='left'>English</td><td>100</td><td>33</td>"
                                         "<td>92.0</td><td style=\"color:#166534; font-weight:bold;\">A1</td></tr>")));
    // 92 + 78.5 = 170.5 out of 100 + 100 = 200, and 170.5 / 200 = 85.25%.
    QVERIFY(html.contains(QStringLiteral("<td colspan=\"6\" class=\"summary-row\">Total → Max: 200 | Scored: 170.5 | "
                                         "Percentage: 85.25%</td>")));
    // The overall grade A2 follows from the 85.25% total, since no subject is below its pass mark.
    QVERIFY(html.contains(QStringLiteral("<td colspan=\"6\" class=\"status-pass\">Status: PASSED (A2)</td>")));
}

void TestReportCardDocuments::excelKeepsFormulaLikeSubjectsText_data()
{
    // FormulaTexts supplies one row per formula-like text, all under a column named "subject".
    FormulaTexts::addRows("subject");
}

// A subject a spreadsheet would run as a formula, a blank before the sign
// or not, goes out as text; the marks stay numbers.
void TestReportCardDocuments::excelKeepsFormulaLikeSubjectsText()
{
    // The clock is frozen here as well, so the card's date stays fixed.
    QFETCH(QString, subject);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    addSchool(fixture, QStringLiteral("Meera Iyer"), subject);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("card.xls"));
    answerFormat(prompts, QStringLiteral("Export to Excel"));
    prompts.answerFile(path);
    screen.exportReport();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));

    // The subject cell is located by position: it follows the code cell "S1", and the next three
    // cells are max, pass and obtained. If "S1" is not found, indexOf gives -1 and the QVERIFY
    // stops the test before any offsets are read.
    const QStringList cells = FormulaTexts::htmlCellTexts(readFile(path));
    const qsizetype code = cells.indexOf(QStringLiteral("S1"));
    QVERIFY(code >= 0);
    QVERIFY2(FormulaTexts::keptAsText(cells.value(code + 1), subject), qPrintable(cells.value(code + 1)));
    // The marks must stay plain numbers, so they are compared as they are written, with no guard
    // added.
    QCOMPARE(cells.mid(code + 2, 3), (QStringList{"100", "33", "92.0"}));
}

void TestReportCardDocuments::excelMarksADetainedCardFailed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Science is set at 39 out of 100 with a pass mark of 40, one mark short. That alone detains
    // the card, even though the total is 209.5 out of 300.
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"),
            QStringLiteral("Annual Exam"), QStringLiteral("S3"), QStringLiteral("Science"), 100, 40, 39);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("card.xls"));
    answerFormat(prompts, QStringLiteral("Export to Excel"));
    prompts.answerFile(path);
    screen.exportReport();
    const QString html = readFile(path);
    // The failed subject is graded "D (Detained)" in the red colour, and the status row switches
    // to its failing class.
    QVERIFY(html.contains(QStringLiteral("<td style=\"color:#dc2626; font-weight:bold;\">D (Detained)</td>")));
    QVERIFY(html.contains(QStringLiteral("class=\"status-fail\">Status: DETAINED / FAILED</td>")));
}

void TestReportCardDocuments::absentSubjectShowsABInBothDocuments()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // A classmate who sat English and was typed "AB" in Mathematics.
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("2"),
               QStringLiteral("Ravi Menon"));
    // English is scored 90, while Mathematics is recorded as an absence with its max and pass
    // marks but no score.
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 10"), QStringLiteral("A"),
            QStringLiteral("Annual Exam"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 90);
    addAbsence(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 10"), QStringLiteral("A"),
               QStringLiteral("Annual Exam"), QStringLiteral("S2"), QStringLiteral("Mathematics"), 100, 33);
    Screen screen;
    screen.compile(QStringLiteral("ADM-2 - Ravi Menon [A]"));

    const QString excel = QDir(fixture.directory()).filePath(QStringLiteral("card.xls"));
    answerFormat(prompts, QStringLiteral("Export to Excel"));
    prompts.answerFile(excel);
    screen.exportReport();
    const QString html = readFile(excel);
    // The absent subject shows AB in place of marks and is graded "E (Detained)". On failure, the
    // whole HTML is printed.
    QVERIFY2(html.contains(QStringLiteral("<td>S2</td><td class='left'>Mathematics</td><td>100</td><td>33</td>"
                                          "<td>AB</td><td style=\"color:#dc2626; font-weight:bold;\">E (Detained)</td>")),
             qPrintable(html));
    // The absence adds nothing to the score but keeps its 100 in the maximum: 90 / 200 = 45.00%.
    QVERIFY(html.contains(QStringLiteral("Total → Max: 200 | Scored: 90.0 | Percentage: 45.00%")));
    QVERIFY(html.contains(QStringLiteral("class=\"status-fail\">Status: DETAINED / FAILED</td>")));

    // The same compiled card is exported a second time, to PDF, without compiling again; only new
    // answers are queued.
    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("grade.pdf"));
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    prompts.answerFile(pdf);
    screen.exportReport();
    // PdfProbe::text is compared as words separated by single blanks, so each table row reads as
    // one run of text.
    const QString text = PdfProbe::text(pdf);
    QVERIFY2(text.contains(QStringLiteral("S2 Mathematics 100 33 AB E (Detained)")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Total → Max: 200 | Scored: 90.0 | Percentage: 45.00%")));
    QVERIFY(text.contains(QStringLiteral("Status: DETAINED / FAILED")));
}

void TestReportCardDocuments::pdfShowsTheCardWithTheProfilesHeading()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    // Both the profile name and the tagline are set, so the PDF heading is taken from them.
    setProfile(fixture, QStringLiteral("Harbourview Public School"), QStringLiteral("Learning for Life"),
               QStringLiteral("2027-2028"));
    addSchool(fixture);
    // The Science mark below its pass mark gives three subjects: 92 + 78.5 + 39 = 209.5 out of
    // 300, which is 69.83%.
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"),
            QStringLiteral("Annual Exam"), QStringLiteral("S3"), QStringLiteral("Science"), 100, 40, 39);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"));

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("grade.pdf"));
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    prompts.answerFile(path);
    screen.exportReport();
    // A copy to look at.
    const QString keep = qEnvironmentVariable("QUILLMERE_KEEP_PDF");
    // When the variable names a path, the PDF is copied there. Any earlier copy is removed first
    // because QFile::copy does not overwrite an existing file.
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(path, keep);
    }
    // The second prompt is the PDF save dialog, with its own title, suggested name and filter.
    const RecordedPrompt save = prompts.prompts().at(1);
    QCOMPARE(save.title, QStringLiteral("Save College Grade Report (PDF)"));
    QCOMPARE(save.directory, QStringLiteral("Meera_Iyer__A__GradeReport_Annual_Exam_2027-2028.pdf"));
    QCOMPARE(save.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Grade Report PDF generated successfully!"));

    // The whole report must fit on a single page.
    QCOMPARE(PdfProbe::pageCount(path), 1);
    const QString text = PdfProbe::text(path);
    // The name is drawn in capitals by its style.
    QVERIFY2(text.contains(QStringLiteral("HARBOURVIEW PUBLIC SCHOOL Learning for Life STUDENT GRADE REPORT CARD "
                                          "Academic Session 2027-2028 | Annual Exam")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("2025-2026")));
    // Label and value are checked as neighbours in the extracted text.
    QVERIFY(text.contains(QStringLiteral("Student Name ADM-1 - Meera Iyer [A] Class / Section Class 10")));
    QVERIFY(text.contains(QStringLiteral("Examination Annual Exam Report Date 10-May-2027")));
    QVERIFY(text.contains(QStringLiteral("S1 English 100 33 92.0 A1")));
    QVERIFY(text.contains(QStringLiteral("S3 Science 100 40 39.0 D (Detained)")));
    // No heading word is cut in two, whatever font answers for Arial.
    const QStringList words = text.split(QLatin1Char(' '));
    for (const QString &word : {QStringLiteral("Subject"), QStringLiteral("Code"), QStringLiteral("Name"),
                                QStringLiteral("Max"), QStringLiteral("Marks"), QStringLiteral("Pass"),
                                QStringLiteral("Obtained"), QStringLiteral("Grade")})
        QVERIFY2(words.contains(word), qPrintable(word + QStringLiteral(" cut in: ") + text));
    // Even at 69.83% overall, the one detained subject makes the status DETAINED / FAILED.
    QVERIFY(text.contains(QStringLiteral("Total → Max: 300 | Scored: 209.5 | Percentage: 69.83%")));
    QVERIFY(text.contains(QStringLiteral("Status: DETAINED / FAILED")));
    QVERIFY(text.contains(QStringLiteral("Prepared By")));
    QVERIFY(text.contains(QStringLiteral("Principal / Director")));
    QVERIFY(text.contains(QStringLiteral("contact the Examination Cell within 7 days.")));

}

// Three signing rules, each with a clear gap to the next and centred over its
// caption (once they ran together into one line across the page).
void TestReportCardDocuments::pdfSignatureRulesStandApartOverTheirCaptions()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    addSchool(fixture);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("signatures.pdf"));
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    prompts.answerFile(path);
    screen.exportReport();
    QCOMPARE(PdfProbe::pageCount(path), 1);

    QList<QRectF> rules;
    QHash<QString, QRectF> captions; // first word of each caption
    // Rules are the words made of underscores. Each caption is stored under its first word, and
    // "Director" is merged into the box of "Principal" with |=, so "Principal / Director" is
    // measured as one caption.
    for (const PdfProbe::Word &word : PdfProbe::words(path)) {
        if (word.text.startsWith(QLatin1String("___")))
            rules << word.box;
        else if (word.text == QLatin1String("Prepared") || word.text == QLatin1String("Checked")
                 || word.text == QLatin1String("Principal"))
            captions.insert(word.text, word.box);
        else if (word.text == QLatin1String("Director"))
            captions[QStringLiteral("Principal")] |= word.box;
    }
    // If there are not exactly three rules and three captions, the test stops here, so the indexed
    // reads below stay in range.
    QCOMPARE(rules.size(), 3);
    QCOMPARE(captions.size(), 3);
    // The rules are sorted left to right. Each must start at least 20 units after the previous one
    // ends.
    std::sort(rules.begin(), rules.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    for (int i = 1; i < rules.size(); ++i)
        QVERIFY2(rules.at(i).left() - rules.at(i - 1).right() >= 20, qPrintable(QString::number(i)));
    // The i-th rule from the left belongs to the i-th caption in this order.
    const QStringList order{QStringLiteral("Prepared"), QStringLiteral("Checked"), QStringLiteral("Principal")};
    for (int i = 0; i < order.size(); ++i) {
        const QRectF rule = rules.at(i);
        const QRectF caption = captions.value(order.at(i));
        // Each rule's bottom may be at most 2 units below its caption's top, so the rule sits
        // above the caption. Its centre must also lie within 15 units of the caption's centre
        // horizontally.
        QVERIFY2(rule.bottom() <= caption.top() + 2, qPrintable(order.at(i)));
        QVERIFY2(qAbs(rule.center().x() - caption.center().x()) < 15, qPrintable(order.at(i)));
    }
}

void TestReportCardDocuments::longNamesKeepTheReportOnOnePage_data()
{
    QTest::addColumn<QString>("font");
    // An empty font means the row runs in this process with whatever font the system gives for
    // Arial. The named rows hand the work to a child run.
    QTest::newRow("the font that answers for Arial") << QString();
    QTest::newRow("Nimbus Sans for Arial") << QStringLiteral("Nimbus Sans");
    QTest::newRow("Liberation Sans for Arial") << QStringLiteral("Liberation Sans");
}

// A 40-character student name under a 105-character school name once put the
// signatures and footer on a page of their own under Nimbus Sans (one page
// under Liberation Sans). The fonts that stand in for Arial differ from
// machine to machine; a named font is tried in a child run of this test whose
// fontconfig answers Arial with it.
void TestReportCardDocuments::longNamesKeepTheReportOnOnePage()
{
    QFETCH(QString, font);
    if (!font.isEmpty()) {
        // The child run is pointed at the empty-font row by its data tag, so only this process
        // returns here, without building a document.
        FontForArial::runWith(font, QStringLiteral("longNamesKeepTheReportOnOnePage:the font that answers for Arial"));
        return;
    }
    FontForArial::checkAnswering();

    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    const QString student = QStringLiteral("Venkatalakshmi Priyadarshini Ramakrishna");
    // These length checks pin the 40 and 105 characters the case is about, so editing either
    // string cannot silently weaken it.
    QCOMPARE(student.size(), 40);
    const QString school = QStringLiteral("Sri Saraswathi Vidya Mandir Higher Secondary School and Junior College of "
                                          "Science, Commerce and Arts, Goa");
    QCOMPARE(school.size(), 105);
    setProfile(fixture, school, QStringLiteral("Excellence in Education Since 1995"), QStringLiteral("2026-2027"));
    addSchool(fixture, student);
    // Eight subjects, as a senior class has them.
    const QStringList more{QStringLiteral("Science"), QStringLiteral("Social Studies"), QStringLiteral("Hindi"),
                           QStringLiteral("Computer Science"), QStringLiteral("Sanskrit"),
                           QStringLiteral("Environmental Studies")};
    // Six more subjects, S3 to S8, are scored 60 to 65, giving eight subjects together with
    // addSchool's two.
    for (int i = 0; i < more.size(); ++i)
        addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"),
                QStringLiteral("Annual Exam"), QStringLiteral("S%1").arg(i + 3), more.at(i), 100, 33, 60 + i);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - %1 [A]").arg(student));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("long.pdf"));
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    prompts.answerFile(path);
    screen.exportReport();
    // The success message has to appear before the page count and text are checked.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));

    QCOMPARE(PdfProbe::pageCount(path), 1);
    const QString text = PdfProbe::text(path);
    // The student name is checked word by word because it may wrap at a blank.
    for (const QString &word : student.split(QLatin1Char(' ')))
        QVERIFY2(text.contains(word), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Principal / Director")));
    QVERIFY(text.contains(QStringLiteral("contact the Examination Cell within 7 days.")));
}

void TestReportCardDocuments::pdfFallsBackToTheDefaultHeadingAndTodaysSession()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    addSchool(fixture);
    // The profile is written after addSchool with a name made only of blanks and with empty
    // tagline and session. The heading therefore falls back to its defaults, and the session to
    // the clock.
    setProfile(fixture, QStringLiteral("   "), QString(), QString());
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"), QStringLiteral("Annual Exam"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("grade.pdf"));
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    prompts.answerFile(path);
    screen.exportReport();
    const QString text = PdfProbe::text(path);
    // 10 May 2027 falls in the session that began in April 2027.
    QVERIFY2(text.contains(QStringLiteral("TESSIVAR TECHNOLOGY Excellence in Education Since 1995 STUDENT GRADE "
                                          "REPORT CARD Academic Session 2027-2028 | Annual Exam")),
             qPrintable(text));
    // Only addSchool's two passing marks exist here, so the status is PASSED at A2.
    QVERIFY(text.contains(QStringLiteral("Status: PASSED (A2)")));
}

void TestReportCardDocuments::valuesAreEscaped()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The profile and the student name both carry ampersands, angle brackets and quotes.
    setProfile(fixture, QStringLiteral("A&B <School>"), QStringLiteral("<i>Always</i>"), QStringLiteral("2027-2028"));
    addSchool(fixture, QStringLiteral("Tom <b>& \"Jerry\""));
    Screen screen;
    const QString student = QStringLiteral("ADM-1 - Tom <b>& \"Jerry\" [A]");
    screen.compile(student);

    const QString excel = QDir(fixture.directory()).filePath(QStringLiteral("card.xls"));
    answerFormat(prompts, QStringLiteral("Export to Excel"));
    prompts.answerFile(excel);
    screen.exportReport();
    const QString html = readFile(excel);
    // In the HTML, each of &, <, > and " is written as an entity. The raw "<b>&" must appear
    // nowhere in the file.
    QVERIFY(html.contains(QStringLiteral("Tom &lt;b&gt;&amp; &quot;Jerry&quot; [A]")));
    QVERIFY(!html.contains(QStringLiteral("<b>&")));

    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("grade.pdf"));
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    prompts.answerFile(pdf);
    screen.exportReport();
    const QString keep = qEnvironmentVariable("QUILLMERE_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }
    const QString text = PdfProbe::text(pdf);
    // The PDF draws the same values literally: the school name in capitals, and the tagline's tags
    // as visible text rather than italics.
    QVERIFY2(text.contains(QStringLiteral("A&B <SCHOOL> <i>Always</i>")), qPrintable(text));
    // The name stands beside its label and may wrap at a blank in a wide
    // face; each of its words shows as typed, the markup not taken as such.
    QVERIFY2(PdfProbe::onOneLine(PdfProbe::lines(pdf), QStringLiteral("Student Name"), QStringLiteral("ADM-1 - Tom")),
             qPrintable(PdfProbe::lines(pdf).join(QLatin1Char('\n'))));
    QStringList words;
    for (const PdfProbe::Word &word : PdfProbe::words(pdf))
        words << word.text;
    QVERIFY2(words.join(QLatin1Char(' ')).contains(QStringLiteral("ADM-1 - Tom <b>& \"Jerry\"")), qPrintable(text));
    QVERIFY2(words.contains(QStringLiteral("[A]")), qPrintable(text));
}

void TestReportCardDocuments::unwritableFileReportedNotSuccess_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fileName");
    // Each row gives the format button's text and the file name to save under.
    QTest::newRow("excel") << "Export to Excel" << "card.xls";
    QTest::newRow("pdf") << "Export to PDF" << "grade.pdf";
}

void TestReportCardDocuments::unwritableFileReportedNotSuccess()
{
    QFETCH(QString, format);
    QFETCH(QString, fileName);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"));
    // The file goes into a folder that does not exist, so the export cannot create it.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("no-such-folder/") + fileName);
    answerFormat(prompts, format);
    prompts.answerFile(path);
    screen.exportReport();
    QVERIFY(!QFile::exists(path));
    // The failure must be the only message: one critical "File Error", with no success message
    // shown after it.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Error"));
    QVERIFY(!prompts.messageTitles().contains(QStringLiteral("Success")));
}

void TestReportCardDocuments::cancelledChoicesWriteNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.compile(QStringLiteral("ADM-1 - Meera Iyer [A]"));
    // Cancel on the format question records only that one dialog.
    answerFormat(prompts, QStringLiteral("Cancel"));
    screen.exportReport();
    // Format chosen, then the save dialog left without a name.
    answerFormat(prompts, QStringLiteral("Export to PDF"));
    screen.exportReport();
    answerFormat(prompts, QStringLiteral("Export to Excel"));
    screen.exportReport();
    // The count is 1 + 2 + 2 = 5: the cancelled question, then a format question and a save dialog
    // for each of the other two exports. No message is shown and no .pdf or .xls file is written.
    QCOMPARE(prompts.prompts().size(), 5);
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(QDir(fixture.directory()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.xls")}, QDir::Files),
             QStringList());
}

void TestReportCardDocuments::exportNeedsACompiledTranscript()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    // Exporting before any card is compiled records a single prompt, the warning message, and
    // never reaches the format question.
    screen.exportReport();
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Action Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a student and click 'Generate Transcript' first."));

    // A student without marks compiles to an empty grid: nothing to export.
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("2"),
               QStringLiteral("Ravi Menon"));
    // resetReportForm runs again so that the newly added ADM-2 can be chosen. Compile cannot be
    // used here because it requires grid rows.
    screen.window.resetReportForm();
    QVERIFY(choose(child<QComboBox>(&screen.window, "cmbClass"), QStringLiteral("Class 10")));
    QVERIFY(choose(child<QComboBox>(&screen.window, "cmbStudent"), QStringLiteral("ADM-2 - Ravi Menon [A]")));
    QVERIFY(choose(child<QComboBox>(&screen.window, "cmbExamType"), QStringLiteral("Annual Exam")));
    child<QPushButton>(&screen.window, "btnGenerateReportCard")->click();
    screen.exportReport();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Action Required"));
    // The second prompt is again the warning, so a compiled but empty grid is treated like no
    // compilation at all.
    QCOMPARE(prompts.prompts().size(), 2);
}

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReportCardDocuments)
#include "tst_reportcarddocuments.moc"
