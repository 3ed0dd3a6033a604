// The class timetable editor: choices, the teacher look-up, saving slots and loading the week.
#include "academic/timetabledata.h"
#include "core/apppaths.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"
#include "timetablefixture.h"

#include <QtTest>

class TestClassTimetable : public QObject
{
    Q_OBJECT

private slots:
    void showListsClassesAndClassListsSectionsAndSubjects();
    void savedSlotIsEncodedAndShownInItsCell_data();
    void savedSlotIsEncodedAndShownInItsCell();
    void savingTwiceKeepsOneRow();
    void slotWithoutTeacherIsRefused_data();
    void slotWithoutTeacherIsRefused();
    void teacherFollowsSectionAndSubject();
    void loadingPlacesStoredRowsAndSkipsTheRest();
    void submitWithoutSectionWarnsAndKeepsTheGrid();
    void classChangeKeepsTheWeekUntilReset();
    void failedWriteReportsTheDriverText();
    void unopenableDatabaseIsReportedAndLeavesTheScreenUsable();
};

// Class and section lists start with only their placeholder until a class is picked. Choosing
// Class 10 fills both sections and subjects, each headed by its placeholder at index 0. The
// expected class order puts "Class 10" before "Class 9", as a text comparison would.
void TestClassTimetable::showListsClassesAndClassListsSectionsAndSubjects()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;

    QCOMPARE(comboItems(ui.classes()), (QStringList{"--- Select Class ---", "Class 10", "Class 9"}));
    QCOMPARE(comboItems(ui.sections()), QStringList{"--- Select Section ---"});
    QCOMPARE(ui.teachers()->currentText(), QStringLiteral("--- Select Teacher ---"));

    ui.classes()->setCurrentText(QStringLiteral("Class 10"));
    QCOMPARE(comboItems(ui.sections()), (QStringList{"--- Select Section ---", "A", "B"}));
    QCOMPARE(comboItems(ui.subjects()), (QStringList{"--- Select Subject ---", "English", "Maths", "Science"}));
    QVERIFY(prompts.messages().isEmpty());
}

// Rows map a period choice to the stored period and the grid column. Row 4 is lunch, so choices 0
// to 3 store as 0 to 3, and choices 4 to 6 store one higher. For example, Friday with choice 4
// stores period 5 and fills cell "5,4". Days are stored in lower case, and the column is the day's
// place from Monday 0 to Sunday 6.
void TestClassTimetable::savedSlotIsEncodedAndShownInItsCell_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("periodChoice");
    QTest::addColumn<QString>("storedDay");
    QTest::addColumn<int>("storedPeriod");
    QTest::addColumn<int>("column");

    QTest::newRow("first period") << "Monday" << 0 << "monday" << 0 << 0;
    QTest::newRow("last period before lunch") << "Thursday" << 3 << "thursday" << 3 << 3;
    QTest::newRow("first period after lunch skips row 4") << "Friday" << 4 << "friday" << 5 << 4;
    QTest::newRow("last period on Sunday") << "Sunday" << 6 << "sunday" << 7 << 6;
}

// One save must leave exactly one stored row and one filled cell, keyed as "row,column".
// Afterwards only subject and teacher fall back to their placeholders.
void TestClassTimetable::savedSlotIsEncodedAndShownInItsCell()
{
    QFETCH(QString, day);
    QFETCH(int, periodChoice);
    QFETCH(QString, storedDay);
    QFETCH(int, storedPeriod);
    QFETCH(int, column);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    ui.choose(QStringLiteral("Class 10"), QStringLiteral("A"));
    ui.days()->setCurrentText(day);
    ui.periods()->setCurrentIndex(periodChoice);
    ui.subjects()->setCurrentText(QStringLiteral("Maths"));
    // The teacher is not chosen by hand. It appears once section and subject are both set, taken
    // from the Class 10 A Maths mapping.
    QCOMPARE(ui.teachers()->currentText(), QStringLiteral("Anita Rao"));

    // The save uses whatever class, section, day, period, subject and teacher are current at the
    // click.
    ui.click("btnSaveSlot");

    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name, section_name, day_name, period_index, subject_name, "
                                         "teacher_name FROM class_timetables")),
             (QList<QStringList>{{"Class 10", "A", storedDay, QString::number(storedPeriod), "Maths", "Anita Rao"}}));
    // The grid was reloaded: the slot sits in its day column and period row.
    QCOMPARE(ui.filledCells(),
             QStringList{QStringLiteral("%1,%2=Maths\n(Anita Rao)").arg(storedPeriod).arg(column)});
    // Subject and teacher return to their placeholders; the rest stays chosen.
    QCOMPARE(ui.subjects()->currentIndex(), 0);
    QCOMPARE(ui.teachers()->currentText(), QStringLiteral("--- Select Teacher ---"));
    QCOMPARE(ui.days()->currentText(), day);
    QCOMPARE(ui.periods()->currentIndex(), periodChoice);
    QCOMPARE(ui.sections()->currentText(), QStringLiteral("A"));
}

// A slot for section B already holds Tuesday period 2. Saving section A there twice must leave one
// A row, now English. So a slot is one per class, section, day and period, not one per day and
// period.
void TestClassTimetable::savingTwiceKeepsOneRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("B"), QStringLiteral("tuesday"), 2,
               QStringLiteral("Maths"), QStringLiteral("Vikram Sen"));
    ClassTimetableScreen ui;
    ui.choose(QStringLiteral("Class 10"), QStringLiteral("A"));
    ui.days()->setCurrentText(QStringLiteral("Tuesday"));
    ui.periods()->setCurrentIndex(2);

    ui.subjects()->setCurrentText(QStringLiteral("Maths"));
    ui.click("btnSaveSlot");
    ui.subjects()->setCurrentText(QStringLiteral("English"));
    ui.click("btnSaveSlot");

    // Each save reports Success separately, including the second one that overwrites the first.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT section_name, subject_name, teacher_name FROM class_timetables "
                                         "WHERE day_name = 'tuesday' AND period_index = 2 ORDER BY id")),
             (QList<QStringList>{{"B", "Maths", "Vikram Sen"}, {"A", "English", "Ravi Kumar"}}));
    // Only section A is shown: Tuesday is column 1 and period 2 is row 2. The B row stays stored
    // but is not drawn.
    QCOMPARE(ui.filledCells(), QStringList{"2,1=English\n(Ravi Kumar)"});
}

// Three refusals are covered. Science for A has no mapping, so the teacher list shows the
// unassigned marker. A placeholder subject gets the same Mapping Missing title. A placeholder
// section yields Action Denied, while the teacher stays at its placeholder.
void TestClassTimetable::slotWithoutTeacherIsRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("teacherShown");
    QTest::addColumn<QString>("title");

    QTest::newRow("subject without allocated teacher")
        << "A" << "Science" << "--- Unassigned Subject ---" << "Mapping Missing";
    QTest::newRow("no subject chosen") << "A" << "--- Select Subject ---" << "--- Select Teacher ---"
                                       << "Mapping Missing";
    QTest::newRow("no section chosen") << "--- Select Section ---" << "Maths" << "--- Select Teacher ---"
                                       << "Action Denied";
}

void TestClassTimetable::slotWithoutTeacherIsRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, subject);
    QFETCH(QString, teacherShown);
    QFETCH(QString, title);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    ui.choose(QStringLiteral("Class 10"), section);
    ui.subjects()->setCurrentText(subject);
    QCOMPARE(ui.teachers()->currentText(), teacherShown);

    ui.click("btnSaveSlot");

    QCOMPARE(prompts.messageTitles(), QStringList{title});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    // Only the mapping refusals are checked for their full text; Action Denied is checked by title
    // and icon alone.
    if (title == QLatin1String("Mapping Missing"))
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("You must configure the Faculty Mapping for this Subject in the Allocation "
                                "Module first."));
    // No refusal writes anything, whichever check failed.
    QCOMPARE(fixture.count(QStringLiteral("class_timetables")), 0);
}

// The teacher list holds exactly one entry. It is rebuilt when either the subject or the section
// changes.
void TestClassTimetable::teacherFollowsSectionAndSubject()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    ui.choose(QStringLiteral("Class 10"), QStringLiteral("A"));

    ui.subjects()->setCurrentText(QStringLiteral("English"));
    QCOMPARE(comboItems(ui.teachers()), QStringList{"Ravi Kumar"});
    ui.subjects()->setCurrentText(QStringLiteral("Maths"));
    QCOMPARE(comboItems(ui.teachers()), QStringList{"Anita Rao"});
    ui.sections()->setCurrentText(QStringLiteral("B"));
    QCOMPARE(comboItems(ui.teachers()), QStringList{"Vikram Sen"});
    ui.subjects()->setCurrentText(QStringLiteral("English"));
    // Section B has no English mapping, so the unassigned marker becomes the sole item instead of
    // a teacher.
    QCOMPARE(comboItems(ui.teachers()), QStringList{"--- Unassigned Subject ---"});
}

// Only rows for the loaded class and section are drawn, and only when they name a full day and a
// period row from 0 to 7 other than lunch.
void TestClassTimetable::loadingPlacesStoredRowsAndSkipsTheRest()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    const QString cls = QStringLiteral("Class 10");
    const QString a = QStringLiteral("A");
    // The day "Tuesday " with a capital and a trailing blank still lands in column 1. The subject
    // " Maths " is shown trimmed.
    insertSlot(fixture, cls, a, QStringLiteral("Tuesday "), 2, QStringLiteral(" Maths "), QStringLiteral("Anita Rao"));
    insertSlot(fixture, cls, a, QStringLiteral("sunday"), 7, QStringLiteral("English"), QStringLiteral("Ravi Kumar"));
    // Period 4 is the lunch row, so this row is not drawn even though it is stored.
    insertSlot(fixture, cls, a, QStringLiteral("monday"), 4, QStringLiteral("Lunch row"), QStringLiteral("X"));
    // Periods 8 and -1 fall outside the eight grid rows and are dropped without any message.
    insertSlot(fixture, cls, a, QStringLiteral("monday"), 8, QStringLiteral("Too late"), QStringLiteral("X"));
    insertSlot(fixture, cls, a, QStringLiteral("monday"), -1, QStringLiteral("Too early"), QStringLiteral("X"));
    // "Mon" is not a full day name, so it matches no column.
    insertSlot(fixture, cls, a, QStringLiteral("Mon"), 0, QStringLiteral("Short day"), QStringLiteral("X"));
    insertSlot(fixture, cls, QStringLiteral("B"), QStringLiteral("monday"), 0, QStringLiteral("Maths"),
               QStringLiteral("Vikram Sen"));
    ClassTimetableScreen ui;

    ui.load(cls, a);

    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(ui.filledCells(), (QStringList{"2,1=Maths\n(Anita Rao)", "7,6=English\n(Ravi Kumar)"}));
    // Every one of the seven day columns has its lunch cell. Each is selectable and enabled but
    // not editable, and shaded.
    for (int c = 0; c < 7; ++c) {
        const QTableWidgetItem *lunch = ui.grid()->item(4, c);
        QCOMPARE(lunch->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(lunch->background().color(), QColor(QStringLiteral("#f1f5f9")));
    }

    // A class section without slots shows the empty week, silently.
    ui.load(QStringLiteral("Class 9"), a);
    QVERIFY(prompts.messages().isEmpty());
    QVERIFY(ui.filledCells().isEmpty());
}

// A fetch with the section back at its placeholder is refused with a warning. The earlier loaded
// week stays on screen rather than being cleared.
void TestClassTimetable::submitWithoutSectionWarnsAndKeepsTheGrid()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Maths"), QStringLiteral("Anita Rao"));
    ClassTimetableScreen ui;
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));

    ui.sections()->setCurrentIndex(0);
    ui.click("btnFetchTimetable");

    QCOMPARE(prompts.messageTitles(), QStringList{"Filters Missing"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select a valid Class and Section to fetch schedule matrix."));
    QCOMPARE(ui.filledCells(), QStringList{"0,0=Maths\n(Anita Rao)"});
}

// Changing the class alone does not clear the grid; only Reset does.
void TestClassTimetable::classChangeKeepsTheWeekUntilReset()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Maths"), QStringLiteral("Anita Rao"));
    ClassTimetableScreen ui;
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));

    ui.classes()->setCurrentText(QStringLiteral("Class 9"));
    QCOMPARE(ui.filledCells(), QStringList{"0,0=Maths\n(Anita Rao)"});

    ui.days()->setCurrentText(QStringLiteral("Friday"));
    // Reset returns the class to its placeholder, empties the dependent section and subject lists
    // and clears the grid. The day choice is left as it was.
    ui.click("btnReset");
    QCOMPARE(ui.classes()->currentIndex(), 0);
    QCOMPARE(comboItems(ui.sections()), QStringList{"--- Select Section ---"});
    QCOMPARE(comboItems(ui.subjects()), QStringList{"--- Select Subject ---"});
    QVERIFY(ui.filledCells().isEmpty());
    QCOMPARE(ui.days()->currentText(), QStringLiteral("Friday"));
}

// A trigger aborts every insert into class_timetables. The save's error box must start with its
// own prefix and carry the database's message text.
void TestClassTimetable::failedWriteReportsTheDriverText()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));
    // The trigger is created after the screen has loaded, so only the save meets it.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON class_timetables "
                                        "BEGIN SELECT RAISE(ABORT, 'slot refused'); END")));
    ui.subjects()->setCurrentText(QStringLiteral("Maths"));

    ui.click("btnSaveSlot");

    QCOMPARE(prompts.messageTitles(), QStringList{"Database Error"});
    QVERIFY2(prompts.lastMessage().text.startsWith(QLatin1String("Failed to insert/update slot: ")),
             qPrintable(prompts.lastMessage().text));
    QVERIFY(prompts.lastMessage().text.contains(QLatin1String("slot refused")));
    QCOMPARE(fixture.count(QStringLiteral("class_timetables")), 0);
    // Nothing was reloaded: the subject stays chosen.
    QCOMPARE(ui.subjects()->currentText(), QStringLiteral("Maths"));
}

// The database file cannot be opened, so the error appears while the screen is being built. The
// class list then stays completely empty, without even its placeholder.
void TestClassTimetable::unopenableDatabaseIsReportedAndLeavesTheScreenUsable()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    // A folder that does not exist: the database file cannot be created there.
    AppPaths::setDataDirectoryForTests(fixture.directory() + QStringLiteral("/missing"));
    ClassTimetableScreen ui;

    QCOMPARE(prompts.messageTitles(), QStringList{"Database Error"});
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("Unable to open database file.\n\nPath: %1").arg(AppPaths::databaseFilePath())));
    QCOMPARE(ui.classes()->count(), 0);

    prompts.clear();
    // With no open database, fetch and save both produce no message at all.
    ui.click("btnFetchTimetable");
    ui.click("btnSaveSlot");
    QVERIFY(prompts.messages().isEmpty());

    // Export-all, unlike fetch and save, reports its own connection error.
    ui.click("btnExportAllPDF");
    QCOMPARE(prompts.messageTitles(), QStringList{"Database Error"});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cannot connect to the database to fetch class data."));

    ui.click("btnReset");
    // Reset still rebuilds the eight-row grid, periods 0 to 7 with lunch at row 4, and leaves it
    // empty.
    QCOMPARE(ui.grid()->rowCount(), 8);
    QVERIFY(ui.filledCells().isEmpty());
}

QTEST_MAIN(TestClassTimetable)
#include "tst_classtimetable.moc"
