// The marks file import: good files fill the grid for the chosen sheet, bad files and bad lines are refused and named.
#include "examstestutil.h"
#include "core/csv.h"
#include "exams/marksentry.h"
#include "exams/marksimport.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace ExamsTest;

// Each private slot runs as one test; a slot ending in _data is called first and its same-named
// test runs once per newRow, taking the columns through QFETCH. Every test builds its own
// TestDatabase, ScriptedPrompts and Screen, so no database, answered dialog or window is shared
// between tests.
class TestMarksImport : public QObject
{
    Q_OBJECT

private slots:
    void goodFileFillsGridAndSavesUnderTheSheet();
    void spreadsheetFormsAreRead_data();
    void spreadsheetFormsAreRead();
    void badLinesRejectedAndNamed_data();
    void badLinesRejectedAndNamed();
    void openQuoteRejectsOnlyItsOwnLine_data();
    void openQuoteRejectsOnlyItsOwnLine();
    void rejectedLinesPastAScreenfulCounted();
    void millionBadLinesGiveAShortBox();
    void exportedCsvReadBack();
    void exportedMarksheetCellsImportAsTyped_data();
    void exportedMarksheetCellsImportAsTyped();
    void importedRowsLeaveOtherDesksMarksAlone();
    void importFillsOnlyMarksThatDiffer();
    void absenceImportedSavedAndExported();
    void busyCursorWhileImporting_data();
    void busyCursorWhileImporting();
    void fileWithoutMarksHeaderRefused_data();
    void fileWithoutMarksHeaderRefused();
    void headerOnlyEmptiesGrid();
    void importNeedsTheSheetChosen();
    void unreadableFileReported();
    void importedSheetRefusesSaveUnderOtherChoice();
    void numberAndSectionMatchedInAnyCaseAndSpacing_data();
    void numberAndSectionMatchedInAnyCaseAndSpacing();
    void numberOfTwoStoredStudentsRefusedUnlessExact();

private:
    // Members initialise in declaration order, so window is built before grid looks up its
    // "tableMarks" child. Declaring grid above window would search the children of a widget not
    // yet constructed.
    struct Screen
    {
        marksentry window;
        QTableWidget *grid = child<QTableWidget>(&window, "tableMarks");

        // The filter combos are filled as the screen is built, so every choose() call works on
        // combos this constructor has loaded.
        Screen() { window.loadFilterCombos(); }
        // Picks class, section, subject and exam type in that order; the defaults give the sheet
        // most tests use. A failing QVERIFY here returns only from this helper and marks the test
        // failed, so the caller goes on running. numberAndSectionMatchedInAnyCaseAndSpacing passes
        // "All Sections" as the section.
        void choose(const QString &section = QStringLiteral("A"),
                    const QString &subject = QStringLiteral("ENG5 - English"))
        {
            QVERIFY(ScreenTest::choose(child<QComboBox>(&window, "cmbClass"), QStringLiteral("Class 5")));
            QVERIFY(ScreenTest::choose(child<QComboBox>(&window, "cmbSection"), section));
            QVERIFY(ScreenTest::choose(child<QComboBox>(&window, "cmbSubject"), subject));
            QVERIFY(ScreenTest::choose(child<QComboBox>(&window, "cmbExamType"), QStringLiteral("Annual Exam")));
        }
        // import and save click the window's own buttons, so the same slots a user triggers run
        // here; their file dialogs and message boxes are answered and recorded by the
        // ScriptedPrompts object the test holds.
        void import() { child<QPushButton>(&window, "btnImportExcel")->click(); }
        void save() { child<QPushButton>(&window, "btnSaveMarks")->click(); }
    };

    // The exact seven-column first line the importer demands, each name quoted and ended by LF. It
    // is a function-local static returned by reference, and callers add it to data lines with +,
    // which builds a new QByteArray each time.
    static const QByteArray &header()
    {
        static const QByteArray text("\"Admission No\",\"Section\",\"Roll No\",\"Student Name\",\"Max Marks\","
                                     "\"Pass Marks\",\"Obtained Marks\"\n");
        return text;
    }

    // Writes content to marks.csv in the fixture's directory and returns the path even when open
    // fails, so a failed write surfaces later in the import rather than here. WriteOnly truncates,
    // so a second call in one test replaces the first file.
    static QString writeFile(const TestDatabase &fixture, const QByteArray &content)
    {
        const QString path = QDir(fixture.directory()).filePath(QStringLiteral("marks.csv"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    // Section A of Class 5 holds ADM-1 (roll 1) and ADM-2 (roll 2), section B holds ADM-3, and
    // ADM-8 sits in Class 6, which is never added here. With section A chosen, only ADM-1 and
    // ADM-2 can be imported; the bad-line rows use ADM-3 and ADM-8 to show a student outside the
    // choice.
    static void addSchool(const TestDatabase &fixture)
    {
        addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
        addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("A"));
        addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("B"));
        addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("ENG5"), QStringLiteral("English"));
        addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1"),
                   QStringLiteral("Asha Rao"));
        addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2"),
                   QStringLiteral("Binu Das"));
        addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("1"),
                   QStringLiteral("Chitra Nair"));
        addStudent(fixture, QStringLiteral("ADM-8"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("1"),
                   QStringLiteral("Dev Iyer"));
    }
};

// A line with doubled quotes, a blank line, an empty section, a padded maximum and an empty mark
// all go through one import.
void TestMarksImport::goodFileFillsGridAndSavesUnderTheSheet()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // File lines: 1 header, 2 ADM-2, 3 blank, 4 ADM-1. The blank line is neither imported nor
    // rejected, because the box reports 2 rows under "Import Success" and not "Lines Rejected".
    prompts.answerFile(writeFile(fixture, header()
                                     + "\"ADM-2\",\"A\",\"2\",\"Binu \"\"Bin\"\" Das\",\"50\",\"17\",\"41.5\"\n"
                                       "\n"
                                       "\"ADM-1\",\"\",\"1\",\"Asha Rao\",\" 80 \",\"26.5\",\"\"\n"));
    Screen screen;
    screen.choose();
    screen.import();

    // The first recorded prompt is the open-file dialog, asked with no starting directory and
    // filtered to .csv files.
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.kind, QStringLiteral("open"));
    QCOMPARE(dialog.title, QStringLiteral("Import from Excel"));
    QCOMPARE(dialog.directory, QString());
    QCOMPARE(dialog.filter, QStringLiteral("CSV Files (*.csv)"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Successfully imported 2 rows from Excel.\nClick Save to store in database."));

    // The empty section is the student's own; the grid's cells are those of
    // a loaded row. A line without a mark leaves its cell empty.
    QCOMPARE(screen.grid->rowCount(), 2);
    // The doubled quotes inside the quoted name come out as one quote each, and the rows keep the
    // file's order, with ADM-2 first.
    QCOMPARE(rowTexts(screen.grid, 0), (QStringList{"ADM-2", "A", "2", "Binu \"Bin\" Das", "50", "17", "41.5"}));
    // " 80 " is trimmed to "80", and the empty section is filled with the student's stored section
    // "A".
    QCOMPARE(rowTexts(screen.grid, 1), (QStringList{"ADM-1", "A", "1", "Asha Rao", "80", "26.5", ""}));
    // Maximum (column 4) cannot be edited in the grid, while Obtained (column 6) can and carries
    // its tint, as a row loaded from the database does.
    QVERIFY(!(screen.grid->item(0, 4)->flags() & Qt::ItemIsEditable));
    QVERIFY(screen.grid->item(0, 6)->flags() & Qt::ItemIsEditable);
    QCOMPARE(screen.grid->item(0, 6)->background().color(), QColor(QStringLiteral("#FDFDF0")));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0); // nothing stored until Save

    // The line without a mark stores nothing: no 0 that nobody typed.
    screen.save();
    // Only ADM-2 is counted: the ADM-1 line brought no mark, so saving writes one row.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    // The stored row takes class, exam type and subject code and name from the screen's choices;
    // the file supplies only number, section and the three marks.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, class_name, section_name, exam_type, subject_code, "
                                         "subject_name, max_marks, pass_marks, obtained_marks FROM marks_entry "
                                         "ORDER BY student_id")),
             (QList<QStringList>{{"ADM-2", "Class 5", "A", "Annual Exam", "ENG5", "English", "50", "17", "41.5"}}));
}

// Three forms one spreadsheet might write. Each must import as one row, ADM-1 with 72.
void TestMarksImport::spreadsheetFormsAreRead_data()
{
    QTest::addColumn<QByteArray>("content");
    // Unquoted fields with CRLF endings: the CR must not stay at the end of the last field, or
    // "72" would not match.
    QTest::newRow("unquoted, CRLF") << QByteArray("Admission No,Section,Roll No,Student Name,Max Marks,Pass Marks,"
                                                  "Obtained Marks\r\nADM-1,A,1,Asha Rao,100,33,72\r\n");
    // A byte-order mark before the header, header names in another letter case, the grid's heading
    // "Obtained Marks (*)" and no newline after the last line are all accepted.
    QTest::newRow("byte-order mark, grid header")
        << QByteArray("\xEF\xBB\xBF\"admission no\",\"SECTION\",\"Roll No\",\"Student Name\",\"Max Marks\","
                      "\"Pass Marks\",\"Obtained Marks (*)\"\n\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"");
    // A comma inside quotes stays part of the name, so the line still has seven fields.
    QTest::newRow("comma inside quotes")
        << header() + QByteArray("\"ADM-1\",\"A\",\"1\",\"Rao, Asha\",\"100\",\"33\",\"72\"\n");
}

void TestMarksImport::spreadsheetFormsAreRead()
{
    QFETCH(QByteArray, content);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    prompts.answerFile(writeFile(fixture, content));
    Screen screen;
    screen.choose();
    screen.import();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    QCOMPARE(screen.grid->rowCount(), 1);
    QCOMPARE(itemText(screen.grid, 0, 0), QStringLiteral("ADM-1"));
    QCOMPARE(itemText(screen.grid, 0, 6), QStringLiteral("72"));
}

void TestMarksImport::badLinesRejectedAndNamed_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("six fields") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\"")
                                << "Line 3: 6 fields instead of 7.";
    QTest::newRow("nine fields") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\"40\",\"x\",\"y\"")
                                 << "Line 3: 9 fields instead of 7.";
    // An empty admission number is named as such, before any student lookup.
    QTest::newRow("no admission number") << QByteArray("\"\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\"40\"")
                                         << "Line 3: no admission number.";
    QTest::newRow("unknown student") << QByteArray("\"ADM-99\",\"A\",\"2\",\"Nobody\",\"100\",\"33\",\"40\"")
                                     << "Line 3: admission number ADM-99 is not a student of the chosen class and section.";
    QTest::newRow("student of another class") << QByteArray("\"ADM-8\",\"A\",\"1\",\"Dev Iyer\",\"100\",\"33\",\"40\"")
                                              << "Line 3: admission number ADM-8 is not a student of the chosen class and section.";
    // ADM-3 exists, but in section B; with section A chosen it is not found at all. Compare the
    // next row, where the student is found but the file names the wrong section.
    QTest::newRow("student of another section") << QByteArray("\"ADM-3\",\"B\",\"1\",\"Chitra\",\"100\",\"33\",\"40\"")
                                                << "Line 3: admission number ADM-3 is not a student of the chosen class and section.";
    // ADM-2 is a student of A; the file says B, so the message gives the file's section and the
    // stored one in parentheses.
    QTest::newRow("wrong section named") << QByteArray("\"ADM-2\",\"B\",\"2\",\"Binu Das\",\"100\",\"33\",\"40\"")
                                         << "Line 3: section B is not the section of ADM-2 (A).";
    QTest::newRow("repeated student") << QByteArray("\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"40\"")
                                      << "Line 3: admission number ADM-1 comes more than once.";
    // "adm-1 " is trimmed and matched ignoring case, so it still counts as a repeat of ADM-1; the
    // message quotes the number trimmed but in the file's letter case.
    QTest::newRow("repeated student in another case")
        << QByteArray("\"adm-1 \",\"a\",\"1\",\"Asha Rao\",\"100\",\"33\",\"40\"")
        << "Line 3: admission number adm-1 comes more than once.";
    // Section letters are compared ignoring case: "b" is still not A. The message keeps the file's
    // "adm-2" and "b" and shows the stored "A".
    QTest::newRow("wrong section in another case") << QByteArray("\"adm-2\",\"b\",\"2\",\"Binu Das\",\"100\",\"33\",\"40\"")
                                                   << "Line 3: section b is not the section of adm-2 (A).";
    // The maximum must be above 0, so 0 fails even though pass and obtained of 0 would fit inside
    // it.
    QTest::newRow("maximum zero") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"0\",\"0\",\"0\"")
                                  << "Line 3: the maximum marks must be a number above 0.";
    QTest::newRow("maximum in words") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"hundred\",\"33\",\"40\"")
                                      << "Line 3: the maximum marks must be a number above 0.";
    // The pass mark must lie in 0..maximum: with maximum 50, both 51 and -1 fall outside, and the
    // message names the range 0 to 50.
    QTest::newRow("pass above maximum") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"50\",\"51\",\"40\"")
                                        << "Line 3: the pass marks must be a number from 0 to 50.";
    QTest::newRow("pass below zero") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"50\",\"-1\",\"40\"")
                                     << "Line 3: the pass marks must be a number from 0 to 50.";
    // The obtained mark has the same bound: 50.5 exceeds 50 by half a mark and is refused.
    QTest::newRow("obtained above maximum") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"50\",\"17\",\"50.5\"")
                                            << "Line 3: the obtained marks must be a number from 0 to 50.";
    // 51 'A' characters against the limit of 50; the message gives both the length found and the
    // limit.
    QTest::newRow("admission number past its bound")
        << QByteArray("\"" + QByteArray(51, 'A') + "\",\"A\",\"2\",\"Binu Das\",\"50\",\"17\",\"40\"")
        << "Line 3: the admission number is 51 characters long; it may hold at most 50.";
    // The name field alone is 8000 characters, so the line passes the 4096-character limit; the
    // message names the limit, not the line's length.
    QTest::newRow("line past its bound") << "\"ADM-2\",\"A\",\"2\",\"" + QByteArray(8000, 'x') + "\",\"50\",\"17\",\"40\""
                                         << "Line 3: the line is longer than 4096 characters.";
    // Words are refused as a mark, whereas absenceImportedSavedAndExported accepts " ab " as an
    // absence.
    QTest::newRow("obtained in words") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"50\",\"17\",\"absent\"")
                                       << "Line 3: the obtained marks must be a number from 0 to 50.";
    // An exponent is no way of writing a mark: "1e1" was once stored as 10.
    QTest::newRow("obtained with an exponent") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"50\",\"17\",\"1e1\"")
                                               << "Line 3: the obtained marks must be a number from 0 to 50.";
    // An exponent is refused in the maximum column too, with the maximum's own message.
    QTest::newRow("maximum with an exponent") << QByteArray("\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"1e2\",\"33\",\"40\"")
                                              << "Line 3: the maximum marks must be a number above 0.";
}

// Bad lines do not stop the import: the good line is still counted and placed in the grid, while
// the icon turns to Warning and the title to "Lines Rejected".
void TestMarksImport::badLinesRejectedAndNamed()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    prompts.answerFile(writeFile(fixture, header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n"
                                     + line + "\n"));
    Screen screen;
    screen.choose();
    screen.import();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Lines Rejected"));
    // The text is the success text followed by a blank line, the count and one reason per line;
    // with one bad line the count reads "1 lines".
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Successfully imported 1 rows from Excel.\nClick Save to store in database.\n\n"
                            "1 lines were rejected:\n")
                 + reason);
    QCOMPARE(columnTexts(screen.grid, 0), QStringList{"ADM-1"});
}

void TestMarksImport::openQuoteRejectsOnlyItsOwnLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("rejected");
    // Two good lines; each row below places an open quote somewhere around them, and both must
    // still import.
    const QByteArray asha = "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"";
    const QByteArray binu = "\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\"41\"";
    // The open quote once took every following line into its field: the
    // students after it vanished behind one rejected line.
    QTest::newRow("before the good lines")
        << header() + "\"ADM-9\",\"A\",\"9\",\"Nobody,100,33,40\n" + asha + "\r\n" + binu + "\n"
        << "Line 2: a quote is left open at the end of the line.";
    QTest::newRow("a line break inside quotes")
        << header() + asha + "\n\"ADM-9\",\"A\",\"9\",\"Rao,\nAsha\",\"100\",\"33\",\"72\"\n" + binu
        << "Line 3: a quote is left open at the end of the line.\nLine 4: a quote is left open at the end of the line.";
    QTest::newRow("at the end of the file")
        << header() + asha + "\n" + binu + "\n\"ADM-9\",\"A\",\"9\",\"Nobody\",\"100\",\"33\",\"40"
        << "Line 4: a quote is left open at the end of the line.";
}

void TestMarksImport::openQuoteRejectsOnlyItsOwnLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, rejected);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    prompts.answerFile(writeFile(fixture, content));
    Screen screen;
    screen.choose();
    screen.import();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Lines Rejected"));
    // The count is the number of reasons: newlines in the expected text plus one, e.g. two reasons
    // joined by one "\n" give "2 lines were rejected".
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Successfully imported 2 rows from Excel.\nClick Save to store in database.\n\n"
                            "%1 lines were rejected:\n%2")
                 .arg(rejected.count(QLatin1Char('\n')) + 1)
                 .arg(rejected));
    QCOMPARE(columnTexts(screen.grid, 0), (QStringList{"ADM-1", "ADM-2"}));
    // ADM-2's mark "41" reads intact after the bad line, so no field of it was swallowed by the
    // open quote.
    QCOMPARE(itemText(screen.grid, 1, 6), QStringLiteral("41"));
}

void TestMarksImport::rejectedLinesPastAScreenfulCounted()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Line 2 is good; lines 3 to 27 (25 of them) name no student of the class.
    QByteArray content = header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n";
    // Each bad number differs, ADM-X0 to ADM-X24, so every line fails as "not a student" and never
    // as a repeat.
    for (int i = 0; i < 25; ++i)
        content += "\"ADM-X" + QByteArray::number(i) + "\",\"A\",\"1\",\"Nobody\",\"100\",\"33\",\"40\"\n";
    prompts.answerFile(writeFile(fixture, content));
    Screen screen;
    screen.choose();
    screen.import();

    const QString text = prompts.lastMessage().text;
    QVERIFY2(text.contains(QStringLiteral("25 lines were rejected:\nLine 3: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nLine 22: ")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("\nLine 23: ")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\n… and 5 more")), qPrintable(text));
    QCOMPARE(columnTexts(screen.grid, 0), QStringList{"ADM-1"});
}

void TestMarksImport::millionBadLinesGiveAShortBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // A million lines naming no student of the class, written as a stream;
    // the one good line comes last.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("million.csv"));
    {
        // The QFile lives in this block, so it is closed and its data written out before the
        // importer opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header());
        const QByteArray bad = "\"ADM-X\",\"A\",\"1\",\"Nobody\",\"100\",\"33\",\"40\"\n";
        QByteArray chunk;
        for (int i = 0; i < 10000; ++i)
            chunk += bad;
        for (int i = 0; i < 100; ++i)
            QVERIFY(file.write(chunk) == chunk.size());
        file.write("\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n");
    }
    prompts.answerFile(path);
    Screen screen;
    screen.choose();
    screen.import();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Lines Rejected"));
    const QString text = prompts.lastMessage().text;
    QVERIFY2(text.startsWith(QStringLiteral("Successfully imported 1 rows from Excel.\nClick Save to store in "
                                            "database.\n\n1,000,000 lines were rejected:\nLine 2: admission number "
                                            "ADM-X is not a student of the chosen class and section.\n")),
             qPrintable(text.left(400)));
    // 20 listed lines (2 to 21) leave 1,000,000 - 20 = 999,980 counted; large counts are written
    // with thousands separators.
    QVERIFY2(text.endsWith(QStringLiteral("\nLine 21: admission number ADM-X is not a student of the chosen class "
                                          "and section.\n… and 999,980 more")),
             qPrintable(text.right(400)));
    // Twenty lines and the count: the box's length does not follow the file.
    QVERIFY2(text.size() < 3000, qPrintable(QString::number(text.size())));
    // ADM-1, the last line of the file, still reaches the grid, so reading goes on after a million
    // rejections.
    QCOMPARE(columnTexts(screen.grid, 0), QStringList{"ADM-1"});
}

void TestMarksImport::exportedCsvReadBack()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Written by the one CSV writer every export uses: the byte-order mark
    // first, so that a spreadsheet reads its Devanagari as such.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("written.csv"));
    // The header row comes from MarksImport::expectedHeader through spreadsheetRow, so what the
    // writer puts out is what the importer checks for; the name is not ASCII.
    QVERIFY(writeCsvFile(path, {spreadsheetRow(MarksImport::expectedHeader()),
                                {"ADM-2", "A", "2", QStringLiteral("बिनु दास"), "100", "33", "64.5"}}));
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The raw bytes begin with the byte-order mark and then the quoted first header name.
    QVERIFY(raw.readAll().startsWith("\xEF\xBB\xBF\"Admission No\""));
    // Closed before the import opens the same path.
    raw.close();

    prompts.answerFile(path);
    Screen screen;
    screen.choose();
    screen.import();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    // The non-ASCII name comes through the write and the read unchanged.
    QCOMPARE(rowTexts(screen.grid, 0),
             (QStringList{"ADM-2", "A", "2", QStringLiteral("बिनु दास"), "100", "33", "64.5"}));
}

void TestMarksImport::exportedMarksheetCellsImportAsTyped_data()
{
    // The "name" column and its rows are supplied by FormulaTexts::addRows.
    FormulaTexts::addRows("name");
}

// A student whose name (and admission number) a spreadsheet would run as a
// formula: the master marksheet writes them as text and the mark as a number,
// and a marks file made of the exported cells, apostrophes and all, is read
// back as typed: the admission number finds its student, the grid shows the
// name as it was entered.
void TestMarksImport::exportedMarksheetCellsImportAsTyped()
{
    QFETCH(QString, name);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    const QString admissionNo = QStringLiteral("@ADM-9");
    // The student's mark is stored before export, so the master marksheet has a row to write.
    addStudent(fixture, admissionNo, QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("-3"), name);
    addMark(fixture, admissionNo, QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("Annual Exam"),
            QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 45);
    Screen screen;
    screen.choose();
    const QString exported = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(exported);
    // The answered path makes the export write sheet.csv, which is read back below.
    child<QPushButton>(&screen.window, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));

    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The export is read record by record with the same CsvReader the importer uses.
    CsvReader reader(&file);
    CsvRecord record;
    QVERIFY(reader.readNext(&record)); // what the sheet is of
    QVERIFY(reader.readNext(&record)); // the header
    QVERIFY(reader.readNext(&record));
    // The sheet shows names trimmed.
    QCOMPARE(record.fields, (QStringList{FormulaTexts::asText(admissionNo), "'-3", FormulaTexts::asText(name.trimmed()), "A",
                                         "45.0", "45.0", "100.0", "45.00%"}));
    file.close();

    // The teacher's seven columns, made of the exported cells as they are.
    const auto quoted = [](QStringList fields) {
        for (QString &field : fields)
            field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        return fields.join(QLatin1Char(',')).toUtf8() + '\n';
    };
    const QStringList cells = record.fields;
    // Reorders the exported cells into the import's columns: number (0), section (3), roll (1),
    // name (2), then new marks 100, 33 and 52.
    prompts.answerFile(writeFile(fixture, header() + quoted({cells.at(0), cells.at(3), cells.at(1), cells.at(2),
                                                              "100", "33", "52"})));
    screen.import();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    // The grid shows number, roll and name as they were entered, with the exported markers gone;
    // the number still found the stored student.
    QCOMPARE(rowTexts(screen.grid, 0), (QStringList{admissionNo, "A", "-3", name.trimmed(), "100", "33", "52"}));
}

void TestMarksImport::importedRowsLeaveOtherDesksMarksAlone()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Both students are imported under section A before another connection touches the database.
    prompts.answerFile(writeFile(fixture, header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n"
                                                     "\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\"41\"\n"));
    Screen screen;
    screen.choose();
    screen.import();
    {
        // A second connection to the same database file, scoped to this block so it is gone before
        // save.
        OtherDesk other(fixture.filePath());
        QSqlQuery write(other.db());
        // Another desk stores 55 for ADM-2 after the import; the row carries
        // currentSession(fixture) as its session, like the screen's own rows.
        QVERIFY(write.exec(QStringLiteral(
            "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, "
            "max_marks, pass_marks, obtained_marks, academic_session) VALUES ('ADM-2', 'Class 5', 'A', 'Annual Exam', "
            "'ENG5', 'English', 100, 33, 55, '%1')").arg(currentSession(fixture))));
    }
    screen.save();

    // Save notices that ADM-2's stored mark changed since the import and names the row, its number
    // and the mark now on file.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Marks Changed Elsewhere"));
    QVERIFY2(prompts.lastMessage().text.endsWith(QStringLiteral("\nRow 2 (ADM-2): now 55.0 of 100")),
             qPrintable(prompts.lastMessage().text));
    // ADM-1 is stored at 72, while ADM-2 keeps the other desk's 55 instead of the imported 41.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, obtained_marks FROM marks_entry ORDER BY student_id")),
             (QList<QStringList>{{"ADM-1", "72"}, {"ADM-2", "55"}}));
}

void TestMarksImport::importFillsOnlyMarksThatDiffer()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // ADM-5 is a third student of section A, given a stored mark out of 50.
    addStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("5"),
               QStringLiteral("Esha Pillai"));
    const QString exam = QStringLiteral("Annual Exam");
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"), exam,
            QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 72);
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"), exam,
            QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 41);
    addMark(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 5"), QStringLiteral("A"), exam,
            QStringLiteral("ENG5"), QStringLiteral("English"), 50, 17, 30);
    // ADM-1 repeats what is on file, ADM-2 brings another mark, ADM-5 none.
    prompts.answerFile(writeFile(fixture, header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n"
                                                     "\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\"45\"\n"
                                                     "\"ADM-5\",\"A\",\"5\",\"Esha Pillai\",\"100\",\"33\",\"\"\n"));
    Screen screen;
    screen.choose();
    screen.import();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    // A line without a mark fills nothing: the row shows what is on file.
    QCOMPARE(rowTexts(screen.grid, 2), (QStringList{"ADM-5", "A", "5", "Esha Pillai", "50", "17", "30.0"}));

    // Another desk corrects ADM-1 meanwhile: a row the file did not change
    // is no conflict, and the correction stays.
    {
        OtherDesk other(fixture.filePath());
        // ADM-1's stored mark moves from 72 to 74 while the imported 72 waits in the grid.
        QVERIFY(QSqlQuery(other.db()).exec(
            QStringLiteral("UPDATE marks_entry SET obtained_marks = 74 WHERE student_id = 'ADM-1'")));
    }
    screen.save();
    // Plain "Success": ADM-1's row kept the stored value, so it is neither saved nor a conflict;
    // only ADM-2 changed, giving "1 students".
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    // ADM-1 keeps the other desk's 74, ADM-2 takes the imported 45 and ADM-5 keeps its 50/17/30.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, max_marks, pass_marks, obtained_marks FROM marks_entry "
                                         "ORDER BY student_id")),
             (QList<QStringList>{{"ADM-1", "100", "33", "74"}, {"ADM-2", "100", "33", "45"}, {"ADM-5", "50", "17", "30"}}));
}

void TestMarksImport::absenceImportedSavedAndExported()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    const QString exam = QStringLiteral("Annual Exam");
    // ADM-1 is on file as absent: maximum and pass are stored but no mark.
    addAbsence(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"), exam,
               QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33);
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"), exam,
            QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 41);
    // ADM-1's line brings no mark (the absence on file stays); ADM-2's says
    // "ab" with blanks around it.
    prompts.answerFile(writeFile(fixture, header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"\"\n"
                                                     "\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\" ab \"\n"));
    Screen screen;
    screen.choose();
    screen.import();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    // Both rows show "AB": ADM-1 from the absence on file, ADM-2 from " ab ", trimmed and matched
    // ignoring case.
    QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"AB", "AB"}));

    screen.save();
    // Only ADM-2 changed (41 to absent), so one student is saved.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    // An absence is stored as NULL obtained marks; IFNULL turns it into the text "NULL" so the
    // comparison can see it.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, max_marks, pass_marks, IFNULL(obtained_marks, 'NULL') "
                                         "FROM marks_entry ORDER BY student_id")),
             (QList<QStringList>{{"ADM-1", "100", "33", "NULL"}, {"ADM-2", "100", "33", "NULL"}}));

    // The master marksheet writes the absences as "AB", each counting its maximum.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("master.csv"));
    prompts.answerFile(path);
    child<QPushButton>(&screen.window, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // An absence exports as "AB" with a total of 0.0 against the full maximum 100.0, giving 0.00%.
    QCOMPARE(lines.value(2), QByteArray("\"ADM-1\",\"1\",\"Asha Rao\",\"A\",\"AB\",\"0.0\",\"100.0\",\"0.00%\""));
    QCOMPARE(lines.value(3), QByteArray("\"ADM-2\",\"2\",\"Binu Das\",\"A\",\"AB\",\"0.0\",\"100.0\",\"0.00%\""));
}

void TestMarksImport::busyCursorWhileImporting_data()
{
    // Rows cover success, rejection, refused header and a file that cannot be opened; an empty
    // content writes no file.
    QTest::addColumn<QByteArray>("content");  // empty: no such file
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    QTest::newRow("good file") << header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n"
                                             "\"ADM-2\",\"A\",\"2\",\"Binu Das\",\"100\",\"33\",\"41\"\n"
                               << "Import Success" << 2;
    QTest::newRow("lines rejected") << header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n"
                                                  "\"ADM-9\",\"A\",\"9\",\"Nobody\",\"100\",\"33\",\"50\"\n"
                                    << "Lines Rejected" << 1;
    // Not a marks sheet: no rows may enter the grid.
    QTest::newRow("not a marks sheet") << QByteArray("\"Name\",\"Marks\"\n") << "Invalid File" << 0;
    QTest::newRow("missing file") << QByteArray() << "File Error" << 0;
}

void TestMarksImport::busyCursorWhileImporting()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(int, rows);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Empty content means no file is written and the answer points at missing.csv in the fixture's
    // directory.
    prompts.answerFile(content.isEmpty() ? QDir(fixture.directory()).filePath(QStringLiteral("missing.csv"))
                                         : writeFile(fixture, content));
    Screen screen;
    screen.choose();
    // Whether the busy cursor shows as the rows of the file enter the grid.
    int rowsEntered = 0;
    // Starts true and is ANDed at each insertion, so one batch of rows entering without the wait
    // cursor fails the test. When no rows enter, it stays true and rowsEntered stays 0.
    bool busyWhileFilling = true;
    // Counts every row inserted into the grid's model and checks the override cursor each time;
    // the receiver is the grid, so the connection ends with the screen.
    QObject::connect(screen.grid->model(), &QAbstractItemModel::rowsInserted, screen.grid,
                     [&](const QModelIndex &, int first, int last) {
                         const QCursor *cursor = QApplication::overrideCursor();
                         busyWhileFilling = busyWhileFilling && cursor && cursor->shape() == Qt::WaitCursor;
                         rowsEntered += last - first + 1;
                     });
    screen.import();

    // Each import shows exactly one message box, and its title tells which case ran.
    QCOMPARE(prompts.messageTitles(), QStringList{title});
    QCOMPARE(rowsEntered, rows);
    QVERIFY(busyWhileFilling);
    // No box is answered under the busy cursor.
    QList<bool> busyAtBox;
    for (const RecordedPrompt &box : prompts.messages())
        busyAtBox << box.busyCursor;
    // The one box was shown with no busy cursor, and the override cursor is removed once the
    // import is over.
    QCOMPARE(busyAtBox, QList<bool>{false});
    QVERIFY(!QApplication::overrideCursor());
}

void TestMarksImport::fileWithoutMarksHeaderRefused_data()
{
    // Every row lacks the seven-column header and must be refused as a whole.
    QTest::addColumn<QByteArray>("content");
    // The master marksheet would put roll numbers into Section and marks into
    // Max and Pass Marks.
    QTest::newRow("master marksheet")
        << QByteArray("\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\",\"Hindi\",\"Maths\","
                      "\"Total Obtained\",\"Total Max Marks\",\"Percentage (%)\"\n"
                      "\"ADM-1\",\"1\",\"Asha Rao\",\"A\",\"45.0\",\"30.0\",\"20.0\",\"95.0\",\"300.0\",\"31.67%\"\n");
    // A data line as the first line is not taken as the header, even though it has seven fields.
    QTest::newRow("no header") << QByteArray("\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n");
    QTest::newRow("empty file") << QByteArray();
}

void TestMarksImport::fileWithoutMarksHeaderRefused()
{
    QFETCH(QByteArray, content);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.choose();
    // Load Students fills the grid with ADM-1 and ADM-2 first, so the test can show that a refused
    // file leaves the grid untouched.
    child<QPushButton>(&screen.window, "btnLoadStudents")->click();
    prompts.answerFile(writeFile(fixture, content));
    screen.import();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid File"));
    // The refusal quotes the exact header the file must begin with.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("The file is not a marks sheet. Its first line must name the seven columns:\n"
                            "\"Admission No\",\"Section\",\"Roll No\",\"Student Name\",\"Max Marks\",\"Pass Marks\","
                            "\"Obtained Marks\""));
    QCOMPARE(columnTexts(screen.grid, 0), (QStringList{"ADM-1", "ADM-2"})); // the grid as it was
}

// A file with the header and no lines is a good, empty import.
void TestMarksImport::headerOnlyEmptiesGrid()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.choose();
    // The grid holds the two students of A before the import.
    child<QPushButton>(&screen.window, "btnLoadStudents")->click();
    QCOMPARE(screen.grid->rowCount(), 2);
    prompts.answerFile(writeFile(fixture, header()));
    screen.import();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Successfully imported 0 rows from Excel.\nClick Save to store in database."));
    // The empty import clears the grid, unlike a refused file, which keeps it.
    QCOMPARE(screen.grid->rowCount(), 0);
}

void TestMarksImport::importNeedsTheSheetChosen()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    // Only class and section are chosen; subject and exam type stay unset.
    QVERIFY(choose(child<QComboBox>(&screen.window, "cmbClass"), QStringLiteral("Class 5")));
    QVERIFY(choose(child<QComboBox>(&screen.window, "cmbSection"), QStringLiteral("A")));
    screen.import();

    // The single prompt is the message box; the file dialog never opened.
    QCOMPARE(prompts.prompts().size(), 1); // no file dialog
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Input Required"));
}

// A path to a file that does not exist stands for a file that cannot be read.
void TestMarksImport::unreadableFileReported()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("missing.csv")));
    Screen screen;
    screen.choose();
    screen.import();

    // A file that cannot be opened is Critical, while bad content gives a Warning.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cannot open file."));
}

void TestMarksImport::importedSheetRefusesSaveUnderOtherChoice()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // A second subject for the class gives the subject combo another choice.
    addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("HIN5"), QStringLiteral("Hindi"));
    prompts.answerFile(writeFile(fixture, header() + "\"ADM-1\",\"A\",\"1\",\"Asha Rao\",\"100\",\"33\",\"72\"\n"));
    Screen screen;
    screen.choose();
    screen.import();
    // After importing under ENG5, the subject is switched to HIN5 before saving.
    QVERIFY(choose(child<QComboBox>(&screen.window, "cmbSubject"), QStringLiteral("HIN5 - Hindi")));
    screen.save();

    // Save refuses, and nothing is stored, because the imported rows belong to the sheet chosen at
    // import time.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Changed"));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
}

void TestMarksImport::numberAndSectionMatchedInAnyCaseAndSpacing_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("chosen");
    // The student's stored number is "ADM-2022-003" in section C; each row spells the number or
    // the section differently in the file.
    QTest::newRow("number in small letters") << QByteArray("adm-2022-003") << QByteArray("C") << "C";
    // The empty section takes the student's own, C, and the blanks around the number are trimmed.
    QTest::newRow("number with blanks around it") << QByteArray(" ADM-2022-003 ") << QByteArray("") << "C";
    QTest::newRow("section in a small letter") << QByteArray("ADM-2022-003") << QByteArray("c") << "C";
    // With "All Sections" chosen, the student is found by number across the class's sections.
    QTest::newRow("both, over all sections") << QByteArray("Adm-2022-003") << QByteArray(" c ") << "All Sections";
}

// One number, one child: the number typed in another letter case or with
// blanks around it, and the section in another letter case, are the
// student's of the chosen class, and the mark is saved under the number and
// section as the student's record holds them (it was refused as "not a
// student of the chosen class and section").
void TestMarksImport::numberAndSectionMatchedInAnyCaseAndSpacing()
{
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, section);
    QFETCH(QString, chosen);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // A third section C is added, and the student sits only there.
    addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("C"));
    addStudent(fixture, QStringLiteral("ADM-2022-003"), QStringLiteral("Class 5"), QStringLiteral("C"),
               QStringLiteral("1"), QStringLiteral("Farah Ali"));
    prompts.answerFile(
        writeFile(fixture, header() + "\"" + number + "\",\"" + section + "\",\"1\",\"Farah Ali\",\"100\",\"33\",\"64\"\n"));
    Screen screen;
    screen.choose(chosen);
    screen.import();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Success"));
    // The row is found by the stored number rather than assumed to be row 0.
    const int row = columnTexts(screen.grid, 0).indexOf(QStringLiteral("ADM-2022-003"));
    QVERIFY(row >= 0);
    // The grid shows the number and section as stored, not as the file wrote them.
    QCOMPARE(rowTexts(screen.grid, row), (QStringList{"ADM-2022-003", "C", "1", "Farah Ali", "100", "33", "64"}));
    screen.save();
    // Saved under the stored spelling, so exactly one row exists for this student.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, section_name, obtained_marks FROM marks_entry")),
             (QList<QStringList>{{"ADM-2022-003", "C", "64"}}));
}

// Two stored numbers that differ only in letter case (an earlier version
// stored both): a line naming one exactly is that student's, a line that
// names neither exactly is refused rather than given to either.
void TestMarksImport::numberOfTwoStoredStudentsRefusedUnlessExact()
{
    // File lines: 1 header, 2 "adm-5" with roll 1, 3 "Adm-5" with roll 2; both leave the section
    // empty.
    QByteArray file = header() + "\"adm-5\",\"\",\"1\",\"Gita\",\"100\",\"33\",\"50\"\n"
                                 "\"Adm-5\",\"\",\"2\",\"Hari\",\"100\",\"33\",\"60\"\n";
    // The bytes are read from memory through QBuffer, with no window and no database.
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The same CSV reader, given the importer's kLineLimit, fed straight to checkRecords.
    CsvReader reader(&buffer, MarksImport::kLineLimit);
    // The second argument lists the students of the choice as number and section pairs: ADM-5 in A
    // and adm-5 in B.
    const MarksImport::ImportResult read = MarksImport::checkRecords(
        reader, {{QStringLiteral("ADM-5"), QStringLiteral("A")}, {QStringLiteral("adm-5"), QStringLiteral("B")}});
    QCOMPARE(read.rows.size(), 1);
    QCOMPARE(read.rows.first().admissionNo, QStringLiteral("adm-5"));
    QCOMPARE(read.rows.first().section, QStringLiteral("B"));
    // "Adm-5" matches neither stored number exactly and both when case is ignored, so it is
    // rejected with both numbers listed rather than given to either.
    QCOMPARE(read.rejected.lines(), QStringLiteral("Line 3: admission number Adm-5 stands for more than one student "
                                                   "of the chosen class and section (ADM-5, adm-5); write it as one "
                                                   "of them."));
}

// QTEST_MAIN supplies main(), which builds the application object and runs each private slot in
// turn. The moc include after it holds the meta-object code that a Q_OBJECT class defined in a
// .cpp file needs.
QTEST_MAIN(TestMarksImport)
#include "tst_marksimport.moc"
