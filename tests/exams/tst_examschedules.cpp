// The exam routine desk driven through its widgets: the refresh, fetching the routine, saving it and what a save refuses.
#include "examstestutil.h"
#include "exams/examschedules.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>

using namespace ExamsTest;

// Drives the routine desk only through its widgets and checks the results in the database. Each
// slot builds its own TestDatabase, ScriptedPrompts and Screen, so no state passes between slots.
// The fixture and the prompts are made before the Screen because the Screen's constructor already
// reads the classes, and any box it raises must be captured.
class TestExamSchedules : public QObject
{
    Q_OBJECT

private slots:
    void refreshOffersClassesAndExamTypes();
    void fetchWithoutClassWarns();
    void fetchListsEverySubjectWithStoredRoutine();
    void fetchWithoutSubjectsSaysSo();
    void saveStoresDatedRowsTrimmed();
    void savingTwiceKeepsOneRowPerSubject();
    void subjectsSharingANameShareOneRow();
    void saveWithoutDatesSkipped();
    void saveWithoutRoutineRefused();
    void saveAfterSelectionChangedRefused_data();
    void saveAfterSelectionChangedRefused();
    void failedStatementKeepsNothing();
    void failedCommitKeepsNothing();

private:
    // Holds the window and the three widgets the tests touch, each found by object name. The
    // constructor runs loadFilterCombos, so the class and exam boxes are filled before any choice
    // is made.
    struct Screen
    {
        examschedules window;
        QComboBox *classes = child<QComboBox>(&window, "cmbClass");
        QComboBox *exams = child<QComboBox>(&window, "cmbExamType");
        QTableWidget *grid = child<QTableWidget>(&window, "tableRoutine");

        Screen() { window.loadFilterCombos(); }
        // Picks the class and exam by their text, then presses the load button. A QVERIFY that
        // fails here returns only from this helper, but the failure is still recorded against the
        // test. The exam defaults to the first type the box offers, so a call with only a class
        // fetches that routine.
        void fetch(const QString &className, const QString &exam = QStringLiteral("Quarterly Exam"))
        {
            QVERIFY(choose(classes, className));
            QVERIFY(choose(exams, exam));
            child<QPushButton>(&window, "btnLoadRoutine")->click();
        }
        // Sets the date, time and room cells (columns 2 to 4) of a grid row straight through the
        // items, with no editor involved. Time and room default to empty, so a call with only a
        // date also blanks the other two cells.
        void type(int row, const QString &date, const QString &time = {}, const QString &room = {})
        {
            grid->item(row, 2)->setText(date);
            grid->item(row, 3)->setText(time);
            grid->item(row, 4)->setText(room);
        }
        void save() { child<QPushButton>(&window, "btnSaveRoutine")->click(); }
    };

    // Class 6's SCI6 is inserted first, so the fetch test's order ENG5, MAT5, SCI6 comes from the
    // codes and not from the insertion. Class 6's subject is also what shows that a fetch lists
    // the subjects of every class.
    static void addSchool(const TestDatabase &fixture)
    {
        addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
        addClass(fixture, QStringLiteral("Class 6"), QStringLiteral("C6"));
        addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("SCI6"), QStringLiteral("Science"));
        addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("ENG5"), QStringLiteral("English"));
        addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("MAT5"), QStringLiteral("Mathematics"));
    }

    // Flattens the stored routine to one "class|exam|code|name|date|time|room" string per row,
    // ordered by subject name, class and exam, so a test can compare the whole table with one
    // list. An empty time or room shows as nothing between two bars.
    QStringList storedRoutine(const TestDatabase &fixture)
    {
        QStringList rows;
        for (const QStringList &row : fixture.rows(QStringLiteral(
                 "SELECT class_name, exam_type, subject_code, subject_name, exam_date, exam_time, room_no "
                 "FROM exam_schedules ORDER BY subject_name, class_name, exam_type")))
            rows << row.join(QLatin1Char('|'));
        return rows;
    }
};

// Checks the refresh: the class box lists the padded name trimmed and leaves out the empty one,
// the exam box holds the five fixed types, and the grid has the five routine headers. A second
// refresh after a fetch must reset both boxes and empty the grid without raising any box.
void TestExamSchedules::refreshOffersClassesAndExamTypes()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral(" Class 5 "), QStringLiteral("C5"));
    addClass(fixture, QStringLiteral(""), QStringLiteral("C0")); // an empty name is not offered
    addClass(fixture, QStringLiteral("Class 1"), QStringLiteral("C1"));
    addSubject(fixture, QStringLiteral("Class 1"), QStringLiteral("ENG1"), QStringLiteral("English"));

    Screen screen;
    QCOMPARE(screen.window.windowTitle(), QStringLiteral("Master Examination Routine Scheduling Desk"));
    QCOMPARE(comboItems(screen.classes), (QStringList{"--- Select Class ---", "Class 5", "Class 1"}));
    QCOMPARE(comboItems(screen.exams), (QStringList{"Quarterly Exam", "Half Yearly Exam", "Annual Exam",
                                                    "Unit Test - I", "Unit Test - II"}));
    QCOMPARE(headerTexts(screen.grid), (QStringList{"Subject Code", "Subject Name", "Exam Date (YYYY-MM-DD)",
                                                    "Exam Time Slot", "Room Number"}));

    screen.fetch(QStringLiteral("Class 1"), QStringLiteral("Annual Exam"));
    // ENG1 is the only subject in the table, so the Annual Exam fetch for Class 1 gives exactly
    // one row.
    QCOMPARE(screen.grid->rowCount(), 1);
    // A second refresh puts both boxes back and empties the grid.
    screen.window.loadFilterCombos();
    QCOMPARE(screen.classes->currentIndex(), 0);
    QCOMPARE(screen.exams->currentText(), QStringLiteral("Quarterly Exam"));
    QCOMPARE(screen.grid->rowCount(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

// With the class box still on its placeholder, the load button only warns. The exam box already
// shows its first type, so the missing class alone triggers the warning, and the grid stays empty.
void TestExamSchedules::fetchWithoutClassWarns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;

    child<QPushButton>(&screen.window, "btnLoadRoutine")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Filters Empty"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select a valid Class and Exam Type to load the schedule routing grid."));
    QCOMPARE(screen.grid->rowCount(), 0);
}

// Three stored rows share the code MAT5, but only one matches both Class 5 and Annual Exam. Its
// padded date, time and room must show trimmed on the Mathematics line, and nothing from the Class
// 6 or Quarterly Exam rows may appear.
void TestExamSchedules::fetchListsEverySubjectWithStoredRoutine()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO exam_schedules (class_name, exam_type, subject_code, subject_name, exam_date, exam_time, room_no) "
        "VALUES ('Class 5', 'Annual Exam', 'MAT5', 'Mathematics', ' 2026-03-04 ', '09:00 AM ', ' R-12'), "
        "('Class 6', 'Annual Exam', 'MAT5', 'Mathematics', '2026-03-09', '', ''), "
        "('Class 5', 'Quarterly Exam', 'MAT5', 'Mathematics', '2025-09-20', '', '')")));

    screen.fetch(QStringLiteral("Class 5"), QStringLiteral("Annual Exam"));
    // Every subject of every class, by code; the class's stored routine beside it.
    QCOMPARE(screen.grid->rowCount(), 3);
    QCOMPARE(rowTexts(screen.grid, 0), (QStringList{"ENG5", "English", "", "", ""}));
    QCOMPARE(rowTexts(screen.grid, 1), (QStringList{"MAT5", "Mathematics", "2026-03-04", "09:00 AM", "R-12"}));
    QCOMPARE(rowTexts(screen.grid, 2), (QStringList{"SCI6", "Science", "", "", ""}));
    // The code and name cells are read-only and the date cell is editable, so only the routine
    // columns can be typed into; selection works on single cells.
    QVERIFY(!(screen.grid->item(1, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(screen.grid->item(1, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(screen.grid->item(1, 2)->flags() & Qt::ItemIsEditable);
    QCOMPARE(screen.grid->selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(prompts.messages().isEmpty());
}

// No subjects exist in the table at all. Because a fetch lists subjects of every class, only an
// empty table yields this Information box, and the grid stays empty.
void TestExamSchedules::fetchWithoutSubjectsSaysSo()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
    Screen screen;

    screen.fetch(QStringLiteral("Class 5"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Empty Master Subjects"));
    QCOMPARE(screen.grid->rowCount(), 0);
}

// Three rows are typed: ENG5 with a padded date, time and room; MAT5 with a time and room but no
// date; SCI6 with text that is not a date. The expected table holds ENG5 trimmed and SCI6 exactly
// as typed with an empty time and room. So the save skips undated rows and does not check the form
// of a date.
void TestExamSchedules::saveStoresDatedRowsTrimmed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.fetch(QStringLiteral("Class 5"), QStringLiteral("Half Yearly Exam"));
    screen.type(0, QStringLiteral("  2026-10-01 "), QStringLiteral(" 09:00 AM"), QStringLiteral("Hall 1 "));
    screen.type(1, QString(), QStringLiteral("10:00 AM"), QStringLiteral("Hall 2")); // no date: not stored
    screen.type(2, QStringLiteral("not a date"));
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success Locked"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Master Examination routine dates sheets compiled and saved "
                                                        "perfectly for Class: Class 5 (Half Yearly Exam)."));
    QCOMPARE(storedRoutine(fixture),
             (QStringList{"Class 5|Half Yearly Exam|ENG5|English|2026-10-01|09:00 AM|Hall 1",
                          "Class 5|Half Yearly Exam|SCI6|Science|not a date||"}));
    QCOMPARE(screen.grid->item(0, 2)->text(), QStringLiteral("  2026-10-01 ")); // the grid is not reloaded
}

// The second save overwrites the first save's date, time and room for the same class, exam and
// subject, leaving one row rather than two.
void TestExamSchedules::savingTwiceKeepsOneRowPerSubject()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("2026-09-01"), QStringLiteral("09:00 AM"), QStringLiteral("R1"));
    screen.save();
    screen.type(0, QStringLiteral("2026-09-02"), QStringLiteral("11:00 AM"), QStringLiteral("R2"));
    screen.save();

    QCOMPARE(storedRoutine(fixture), (QStringList{"Class 5|Quarterly Exam|ENG5|English|2026-09-02|11:00 AM|R2"}));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success Locked", "Success Locked"}));
}

// A-ENG of Class 5 and B-ENG of Class 6 are both named English, and the grid lists them in code
// order as rows 0 and 1. The one expected row shows that a stored routine line is matched by
// class, exam and subject name, so both grid lines write the same row and the later one wins.
void TestExamSchedules::subjectsSharingANameShareOneRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
    addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("A-ENG"), QStringLiteral("English"));
    addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("B-ENG"), QStringLiteral("English"));
    Screen screen;
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("2026-09-01"));
    screen.type(1, QStringLiteral("2026-09-05"));
    screen.save();

    // The lower row's values and code remain; reloading shows them on both rows.
    QCOMPARE(storedRoutine(fixture), (QStringList{"Class 5|Quarterly Exam|B-ENG|English|2026-09-05||"}));
    screen.fetch(QStringLiteral("Class 5"));
    QCOMPARE(columnTexts(screen.grid, 2), (QStringList{"2026-09-05", "2026-09-05"}));
}

// A date made only of blanks counts as no date. With no dated row, the save warns "Save Skipped"
// and writes nothing, even though a time and room were typed.
void TestExamSchedules::saveWithoutDatesSkipped()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("   "), QStringLiteral("09:00 AM"), QStringLiteral("R1"));
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Save Skipped"));
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);
}

// Saving before any fetch is refused as a compilation error. The second half expects that same
// refusal, not "Selection Changed", when the class box is put back on its placeholder after a
// fetch, and nothing is stored.
void TestExamSchedules::saveWithoutRoutineRefused()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Compilation Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No scheduling routine records grids active or loaded to "
                                                        "execute database save operations."));

    // A fetched grid with the class put back on the placeholder.
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("2026-09-01"));
    screen.classes->setCurrentIndex(0);
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Compilation Error"));
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);
}

// Each row moves exactly one of the two boxes away from the fetched Class 5 and Quarterly Exam.
void TestExamSchedules::saveAfterSelectionChangedRefused_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("exam");
    QTest::newRow("other class") << "Class 6" << "Quarterly Exam";
    QTest::newRow("other exam") << "Class 5" << "Annual Exam";
}

// Fetches Class 5's Quarterly Exam, dates ENG5, then moves the boxes before saving; the save is
// refused and stores nothing. Choosing in the boxes does not clear the grid, so after going back,
// the same typed date is saved with an empty time and room.
void TestExamSchedules::saveAfterSelectionChangedRefused()
{
    QFETCH(QString, className);
    QFETCH(QString, exam);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("2026-09-01"));
    QVERIFY(choose(screen.classes, className));
    QVERIFY(choose(screen.exams, exam));
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Changed"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("The class or exam type has changed since the routine was "
                                                        "fetched. Please fetch the routine again before saving."));
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);

    // Going back to what was fetched saves as usual.
    QVERIFY(choose(screen.classes, QStringLiteral("Class 5")));
    QVERIFY(choose(screen.exams, QStringLiteral("Quarterly Exam")));
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success Locked"));
    QCOMPARE(storedRoutine(fixture), (QStringList{"Class 5|Quarterly Exam|ENG5|English|2026-09-01||"}));
}

// The triggers abort any write of a Science row while both ENG5 and SCI6 are dated. The critical
// box carries the fixed prefix followed by SQLite's abort text, and the table stays empty with the
// English row included, so a save stores all of its rows or none.
void TestExamSchedules::failedStatementKeepsNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    refuseWrites(fixture, QStringLiteral("exam_schedules"), QStringLiteral("subject_name"), QStringLiteral("Science"));
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("2026-09-01"));
    screen.type(2, QStringLiteral("2026-09-03"));
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Transaction Aborted"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("Failed examination routine scheduling database compilation: ")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("refused by test")));
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);
}

// The dated ENG5 insert fires the trigger that leaves a deferred foreign-key breach, so every
// statement succeeds and only COMMIT fails. Both exam_schedules and test_child stay empty, which
// shows that the rollback also undoes the trigger's insert.
void TestExamSchedules::failedCommitKeepsNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    failCommitsAfterWritesTo(fixture, QStringLiteral("exam_schedules"));
    screen.fetch(QStringLiteral("Class 5"));
    screen.type(0, QStringLiteral("2026-09-01"));
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Transaction Aborted"));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("FOREIGN KEY")));
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);
    QCOMPARE(fixture.count(QStringLiteral("test_child")), 0);
}

// QTEST_MAIN supplies main(), builds the application object the widgets need and runs every
// private slot, running each data-driven slot once per row.
QTEST_MAIN(TestExamSchedules)
#include "tst_examschedules.moc"
