// The faculty timetable: the teaching staff list, a teacher's week and its CSV and PDF exports.
#include "academic/teachertimetable.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "support/pdfprobe.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"
#include "timetablefixture.h"

#include <QFile>
#include <QLabel>
#include <QtTest>

// The faculty timetable screen, shown (which fills the faculty list), with its widgets.
struct TeacherTimetableScreen
{
    // Created by the member initializer, so the screen already exists when the constructor body
    // calls show(); it has no parent widget.
    teachertimetable *screen = new teachertimetable(nullptr);

    // Tests insert their rows before building this object, because what the faculty list and
    // header show is taken from the database by the end of this constructor.
    TeacherTimetableScreen() { screen->show(); }

    // Each accessor looks its widget up by object name on every call instead of keeping a pointer;
    // header() reads the label directly and returns only its text.
    QComboBox *teachers() const { return screen->findChild<QComboBox *>(QStringLiteral("cmbTeacher")); }
    QTableWidget *grid() const { return screen->findChild<QTableWidget *>(QStringLiteral("tableTimetable")); }
    QString header() const { return screen->findChild<QLabel *>(QStringLiteral("lblHeaderTitle"))->text(); }

    // The object name is also the failure message, so a missing button is reported by name before
    // any click.
    void click(const char *button) const
    {
        QPushButton *target = screen->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY2(target, button);
        target->click();
    }

    // Every cell that is not "-" or the lunch row, as "row,column=text".
    QStringList filledCells() const
    {
        // Collects only cells that differ from their default text, so an empty week gives an empty
        // list and a test can compare the whole grid at once; cells are visited row by row, so
        // entries come out in row order.
        QStringList filled;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            for (int c = 0; c < grid()->columnCount(); ++c) {
                // item() is read without a null check, so every cell the grid reports must hold an
                // item, even an empty slot.
                const QString text = grid()->item(r, c)->text();
                // Row 4 is the lunch row, whose default text is "LUNCH BREAK" rather than "-"; a
                // Monday first-period slot, for example, comes out as "0,0=Class 5 - A\n(Maths)",
                // with the row being the period and the column the day counted from Monday.
                if (r == 4 ? text != QLatin1String("LUNCH BREAK") : text != QLatin1String("-"))
                    filled << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(text);
            }
        }
        return filled;
    }
};

// Each private slot is one test; a slot ending in _data supplies rows, and QtTest runs its partner
// once per row.
class TestTeacherTimetable : public QObject
{
    Q_OBJECT

private slots:
    void facultyListHoldsActiveTeachingStaff();
    void choosingTeacherShowsTheirWeek();
    void placeholderEmptiesTheGridAndSubmitWarns();
    void csvIsWrittenByteForByte();
    void exportsNeedATeacher_data();
    void exportsNeedATeacher();
    void pdfShowsTheTeacherWeek();
    void unwritableFilesAreReported_data();
    void unwritableFilesAreReported();
    void headerNamesTheInstitution_data();
    void headerNamesTheInstitution();
    void unopenableDatabaseLeavesTheScreenEmptyAndSilent();
};

// Inserts one staff row; callers choose designation and status so the tests can check which rows
// the faculty list admits.
static void addStaff(const TestDatabase &fixture, const QString &name, const QString &designation,
                     const QString &status)
{
    // Static, so the counter keeps rising across every call in the run: the first insert gets
    // mobile "9001", the next "9002", and no two rows from this helper share a number.
    static int mobile = 9000;
    // The four values bind in order to the four placeholders; QVERIFY fails the running test if
    // the insert is rejected.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) "
                                        "VALUES (?, ?, ?, ?)"),
                         {name, designation, QString::number(++mobile), status}));
}

// Anita Rao teaches Class 5 A Maths on Monday morning and Class 6 B Science
// on Wednesday afternoon; the other rows are not hers or lie outside the grid.
static void seedTeacherWeek(const TestDatabase &fixture)
{
    addStaff(fixture, QStringLiteral("Anita Rao"), QStringLiteral("Teacher"), QStringLiteral("Active"));
    addStaff(fixture, QStringLiteral("Vikram Sen"), QStringLiteral("Teacher"), QStringLiteral("Active"));
    // This Monday first-period slot is the one expected at row 0, column 0.
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Maths"), QStringLiteral("Anita Rao"));
    // Padded class and day text are expected to be trimmed: this row appears as "Class 6 - B" at
    // row 6, column 2, which is Wednesday.
    insertSlot(fixture, QStringLiteral(" 6 "), QStringLiteral("B"), QStringLiteral("Wednesday "), 6,
               QStringLiteral("Science"), QStringLiteral("Anita Rao"));
    // Period 4 is the lunch row, so this slot must not replace "LUNCH BREAK".
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("monday"), 4,
               QStringLiteral("Lunch row"), QStringLiteral("Anita Rao"));
    // The grid holds periods 0 to 7, so period 8 here and period -1 below fall outside it and must
    // be dropped.
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("monday"), 8,
               QStringLiteral("Too late"), QStringLiteral("Anita Rao"));
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("monday"), -1,
               QStringLiteral("Too early"), QStringLiteral("Anita Rao"));
    // An abbreviated day name matches no column and is dropped.
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("Tue"), 1,
               QStringLiteral("Short day"), QStringLiteral("Anita Rao"));
    // The padded teacher name does not match the selected name, so this slot stays hidden as well.
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("friday"), 1,
               QStringLiteral("Padded name"), QStringLiteral(" Anita Rao "));
    // The second teacher's only slot, used to check that switching teachers replaces the grid:
    // Friday period 2 shows at row 2, column 4.
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("B"), QStringLiteral("friday"), 2,
               QStringLiteral("English"), QStringLiteral("Vikram Sen"));
}

void TestTeacherTimetable::facultyListHoldsActiveTeachingStaff()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Designations differ in case and wording while status varies; the expected list below shows
    // the active senior teacher, Principal and Visiting Faculty rows kept, and both the row with
    // status Left and the Accountant left out.
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("senior teacher"), QStringLiteral("Active"));
    addStaff(fixture, QStringLiteral(" Bina Das "), QStringLiteral("Principal"), QStringLiteral("Active"));
    addStaff(fixture, QStringLiteral("Farid Ali"), QStringLiteral("Visiting Faculty"), QStringLiteral("Active"));
    addStaff(fixture, QStringLiteral("Carl Dsouza"), QStringLiteral("Teacher"), QStringLiteral("Left"));
    addStaff(fixture, QStringLiteral("Dev Patel"), QStringLiteral("Accountant"), QStringLiteral("Active"));

    TeacherTimetableScreen ui;

    // The placeholder comes first, then names in alphabetical order with their padding trimmed, so
    // the row inserted first is listed last.
    QCOMPARE(comboItems(ui.teachers()),
             (QStringList{"--- Select Faculty ---", "Bina Das", "Farid Ali", "Zara Khan"}));
    // The placeholder stays selected, so no week is loaded when the screen opens.
    QCOMPARE(ui.teachers()->currentIndex(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

void TestTeacherTimetable::choosingTeacherShowsTheirWeek()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedTeacherWeek(fixture);
    TeacherTimetableScreen ui;

    // On a non-editable combo box, setCurrentText selects the matching item; the week loads from
    // that selection change alone, without the fetch button.
    ui.teachers()->setCurrentText(QStringLiteral("Anita Rao"));

    QVERIFY(prompts.messages().isEmpty());
    // Only the two valid slots appear, each as "Class N - S" above the subject in parentheses.
    QCOMPARE(ui.filledCells(), (QStringList{"0,0=Class 5 - A\n(Maths)", "6,2=Class 6 - B\n(Science)"}));
    // Filled cells get a light background with darker text.
    QCOMPARE(ui.grid()->item(0, 0)->background().color(), QColor(QStringLiteral("#e0f2fe")));
    QCOMPARE(ui.grid()->item(0, 0)->foreground().color(), QColor(QStringLiteral("#0369a1")));
    // Row 4, column 3 is Thursday's lunch cell: it can be selected but not edited.
    QCOMPARE(ui.grid()->item(4, 3)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    // Another teacher's week replaces it.
    ui.teachers()->setCurrentText(QStringLiteral("Vikram Sen"));
    // None of the first teacher's cells remain after the switch.
    QCOMPARE(ui.filledCells(), QStringList{"2,4=Class 5 - B\n(English)"});
}

void TestTeacherTimetable::placeholderEmptiesTheGridAndSubmitWarns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedTeacherWeek(fixture);
    TeacherTimetableScreen ui;
    ui.teachers()->setCurrentText(QStringLiteral("Anita Rao"));

    // Going back to the placeholder clears the grid without a message.
    ui.teachers()->setCurrentIndex(0);
    QVERIFY(ui.filledCells().isEmpty());
    QVERIFY(prompts.messages().isEmpty());

    // Unlike the selection change, the fetch button warns when no teacher is chosen.
    ui.click("btnFetchRoutine");
    QCOMPARE(prompts.messageTitles(), QStringList{"Selection Missing"});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a Faculty member to view their routine."));
}

void TestTeacherTimetable::csvIsWrittenByteForByte()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addStaff(fixture, QStringLiteral("Anita Rao"), QStringLiteral("Teacher"), QStringLiteral("Active"));
    insertSlot(fixture, QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Maths \"Honours\""), QStringLiteral("Anita Rao"));
    insertSlot(fixture, QStringLiteral("6"), QStringLiteral("B"), QStringLiteral("sunday"), 7,
               QStringLiteral("Art"), QStringLiteral("Anita Rao"));
    TeacherTimetableScreen ui;
    ui.teachers()->setCurrentText(QStringLiteral("Anita Rao"));
    // The name is used as given: no extension is added.
    const QString path = fixture.directory() + QStringLiteral("/faculty");
    // The answer is queued before the click, so the save dialog opened by the export returns this
    // path.
    prompts.answerFile(path);

    ui.click("btnExportExcel");

    // The first recorded prompt is the save dialog; its suggested name replaces the space in the
    // teacher's name with an underscore.
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export to Excel (CSV)"));
    QCOMPARE(dialog.directory, QStringLiteral("Faculty_Schedule_Anita_Rao"));
    QCOMPARE(dialog.filter, QStringLiteral("CSV Files (*.csv)"));
    // Only one message follows the dialog, and it reports success.
    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Data exported successfully. You can now open this file in Microsoft Excel."));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every field is quoted and inner quotes are doubled, a cell's line break becomes " | ", empty
    // slots are written as empty fields rather than "-", and the time column labels the lunch row
    // "Lunch Break"; the Sunday period 7 slot ends the last row.
    const QByteArray expected =
        "\"Time / Day\",\"Monday\",\"Tuesday\",\"Wednesday\",\"Thursday\",\"Friday\",\"Saturday\",\"Sunday\"\n"
        "\"09:00 AM\",\"Class 5 - A | (Maths \"\"Honours\"\")\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "\"09:45 AM\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "\"10:30 AM\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "\"11:15 AM\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "\"Lunch Break\",\"LUNCH BREAK\",\"LUNCH BREAK\",\"LUNCH BREAK\",\"LUNCH BREAK\",\"LUNCH BREAK\","
        "\"LUNCH BREAK\",\"LUNCH BREAK\"\n"
        "\"12:45 PM\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "\"01:30 PM\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "\"02:15 PM\",\"\",\"\",\"\",\"\",\"\",\"\",\"Class 6 - B | (Art)\"\n";
    // The file starts with the UTF-8 byte order mark, followed by the rows exactly.
    QCOMPARE(file.readAll(), "\xEF\xBB\xBF" + expected);
}

void TestTeacherTimetable::exportsNeedATeacher_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("csv") << QByteArray("btnExportExcel");
    QTest::newRow("pdf") << QByteArray("btnExportPDF");
}

void TestTeacherTimetable::exportsNeedATeacher()
{
    QFETCH(QByteArray, button);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedTeacherWeek(fixture);
    // No teacher is set, so the placeholder is still current when either export is clicked.
    TeacherTimetableScreen ui;

    ui.click(button.constData());

    // A single prompt means the message came before any save dialog was opened.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Failed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select a Faculty member and load their schedule first."));
}

void TestTeacherTimetable::pdfShowsTheTeacherWeek()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Fixing the clock makes the timestamp line predictable, in yyyy-MM-dd HH:mm form.
    Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(14, 5)));
    // The stored institution name is expected upper-cased in the PDF heading.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name) VALUES (1, 'Greenfield School')")));
    seedTeacherWeek(fixture);
    TeacherTimetableScreen ui;
    ui.teachers()->setCurrentText(QStringLiteral("Anita Rao"));
    const QString path = fixture.directory() + QStringLiteral("/faculty.pdf");
    prompts.answerFile(path);

    ui.click("btnExportPDF");

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export Faculty PDF Blueprint"));
    QCOMPARE(dialog.directory, QStringLiteral("Faculty_Schedule_Anita_Rao"));
    QCOMPARE(dialog.filter, QStringLiteral("PDF Documents (*.pdf)"));
    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Faculty schedule successfully exported to PDF."));

    QCOMPARE(PdfProbe::pageCount(path), 1);
    // 842 by 595 points is A4 in landscape.
    QCOMPARE(PdfProbe::pageSize(path), QStringLiteral("842 x 595 pts (A4)"));
    const QString text = PdfProbe::text(path);
    for (const char *expected :
         {"GREENFIELD SCHOOL", "FACULTY TIMETABLE", "Assigned Faculty Name : Anita Rao",
          "System Timestamp : 2026-03-05 14:05", "Lunch Break", "Class 5 - A (Maths)", "Class 6 - B (Science)"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // One LUNCH BREAK per day column, seven in all; the "Lunch Break" row label is not counted
    // because count() is case-sensitive by default.
    QCOMPARE(text.count(QLatin1String("LUNCH BREAK")), 7);
}

void TestTeacherTimetable::unwritableFilesAreReported_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("csv") << QByteArray("btnExportExcel") << "File Error"
                         << "Could not create or open file for writing.";
    QTest::newRow("pdf") << QByteArray("btnExportPDF") << "Engine Error"
                         << "Failed to open canvas tracking pipeline for writing.";
}

void TestTeacherTimetable::unwritableFilesAreReported()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, title);
    QFETCH(QString, text);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedTeacherWeek(fixture);
    TeacherTimetableScreen ui;
    ui.teachers()->setCurrentText(QStringLiteral("Anita Rao"));
    // The parent folder does not exist, so opening the file for writing fails for either export.
    prompts.answerFile(fixture.directory() + QStringLiteral("/missing folder/faculty"));

    // The PDF export's failed QPainter::begin() logs this warning; declaring it for that row alone
    // marks it as expected.
    if (button == "btnExportPDF")
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    ui.click(button.constData());

    QCOMPARE(prompts.messageTitles(), QStringList{title});
    // Both failures are shown with a critical icon.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, text);
}

void TestTeacherTimetable::headerNamesTheInstitution_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("header");

    // With no profile row or a whitespace-only name the header uses the built-in name; a stored
    // name is trimmed and upper-cased before the " - FACULTY TIMETABLE" suffix.
    QTest::newRow("no profile row") << "" << "MERIDALE INTERNATIONAL SCHOOL - FACULTY TIMETABLE";
    QTest::newRow("blank name") << "INSERT INTO institution_profile (id, inst_name) VALUES (1, '  ')"
                                << "MERIDALE INTERNATIONAL SCHOOL - FACULTY TIMETABLE";
    QTest::newRow("stored name") << "INSERT INTO institution_profile (id, inst_name) VALUES (1, ' Greenfield School ')"
                                 << "GREENFIELD SCHOOL - FACULTY TIMETABLE";
}

void TestTeacherTimetable::headerNamesTheInstitution()
{
    QFETCH(QString, statement);
    QFETCH(QString, header);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The first row runs no statement, leaving the profile table empty.
    if (!statement.isEmpty())
        QVERIFY(fixture.exec(statement));
    TeacherTimetableScreen ui;
    QCOMPARE(ui.header(), header);
}

void TestTeacherTimetable::unopenableDatabaseLeavesTheScreenEmptyAndSilent()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    // The data directory points at a folder that does not exist, the situation this test covers.
    AppPaths::setDataDirectoryForTests(fixture.directory() + QStringLiteral("/missing"));
    TeacherTimetableScreen ui;

    QVERIFY(prompts.messages().isEmpty());
    // The header is a plain title with no institution name, and the combo box holds not even its
    // placeholder.
    QCOMPARE(ui.header(), QStringLiteral("FACULTY MASTER TIMETABLE"));
    QCOMPARE(ui.teachers()->count(), 0);
    QVERIFY(ui.filledCells().isEmpty());

    // Fetch stays silent here, yet the CSV export still reports that no teacher is selected.
    ui.click("btnFetchRoutine");
    QVERIFY(prompts.messages().isEmpty());
    ui.click("btnExportExcel");
    QCOMPARE(prompts.messageTitles(), QStringList{"Export Failed"});
}

QTEST_MAIN(TestTeacherTimetable)
#include "tst_teachertimetable.moc"
