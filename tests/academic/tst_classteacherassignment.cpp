// The class-teacher screen driven through its widgets: choices, saving one teacher per class section and session, removal.
#include "academic/classteacherassignment.h"
#include "academic/classteacherdata.h"
#include "academictestutil.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "support/scriptedprompts.h"

#include <QDir>

using namespace AcademicTest;

namespace {

// ' Class 2 ' and ' C ' are stored with blanks, and the sections are stored out of order, so
// trimming and sorting show up in the combos.
void addClassesAndSections(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1'), (' Class 2 ', 'C2')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES "
                                "('Class 2', 'B'), ('Class 1', 'A'), ('Class 2', 'A'), ('Class 1', ' C ')"));
}

// One text for each combo, in the order chooseAll sets them.
struct Choice
{
    QString session, className, section, teacher;
};

// The && chain stops at the first combo that has no item with the given text. The later combos
// keep their current choice, and the result is false.
bool chooseAll(QWidget *screen, const Choice &choice)
{
    return choose(child<QComboBox>(screen, "cmbSession"), choice.session)
        && choose(child<QComboBox>(screen, "cmbClass"), choice.className)
        && choose(child<QComboBox>(screen, "cmbSection"), choice.section)
        && choose(child<QComboBox>(screen, "cmbTeacher"), choice.teacher);
}

void save(QWidget *screen)
{
    child<QPushButton>(screen, "btnSaveAssignment")->click();
}

// Rows written before the screen is built (the screen owns the table).
void addAssignments(const TestDatabase &fixture, const QString &values)
{
    // The screen creates this table itself. Rows written before the screen exists therefore need
    // the screen's own create statement run first.
    fixture.exec(ClassTeacherData::createTableStatement());
    // values is appended unchanged, so callers pass one or more SQL value tuples in the order of
    // the column list.
    fixture.exec(QStringLiteral("INSERT INTO class_teacher_assignments (class_name, section_name, teacher_name, "
                                "academic_year) VALUES ") + values);
}

// With id first and rows ordered by id, a replaced assignment shows up as a row with a new, higher
// id.
QList<QStringList> storedAssignments(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral(
        "SELECT id, class_name, section_name, teacher_name, academic_year FROM class_teacher_assignments ORDER BY id"));
}

} // namespace

class TestClassTeacherAssignment : public QObject
{
    Q_OBJECT

private slots:
    void choicesOfferClassesSectionsAndFaculty();
    void savingStoresTrimmedRowAndResets();
    void placeholderChoiceRefused_data();
    void placeholderChoiceRefused();
    void oneTeacherPerClassSectionAndSession();
    void rowClickCopiesRowIntoChoices();
    void rowClickWithUnlistedValuesLeavesPlaceholders_data();
    void rowClickWithUnlistedValuesLeavesPlaceholders();
    void removeAsksThenDeletes();
    void removeAnsweredNoOrWithoutSelection();
    void clearSelectionResetsChoices();
    void unopenableDatabaseReported();
};

// Sessions, classes, sections and teachers each start with a placeholder at index 0.
void TestClassTeacherAssignment::choicesOfferClassesSectionsAndFaculty()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Senior Teacher"));
    // Designation "teacher" is in lower case and the status is "Left", yet the expected list below
    // still includes Amit Roy. The Clerk and the row with an empty designation are left out.
    addStaff(fixture, QStringLiteral("Amit Roy"), QStringLiteral("teacher"), QStringLiteral("Left"));
    addStaff(fixture, QStringLiteral(" Meera Iyer "), QStringLiteral("Vice Principal"));
    addStaff(fixture, QStringLiteral("Farid Ali"), QStringLiteral("Visiting FACULTY"));
    addStaff(fixture, QStringLiteral("Dev Patel"), QStringLiteral("Clerk"));
    addStaff(fixture, QStringLiteral("Nina Das"), QString());

    classteacherassignment screen;
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbSession")),
             (QStringList{QStringLiteral("--- Select Session ---"), QStringLiteral("2025-2026"), QStringLiteral("2026-2027")}));
    // Class 1 comes before Class 2, and ' Class 2 ' is shown trimmed.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbClass")),
             (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 1"), QStringLiteral("Class 2")}));
    // Every section name of every class, once each, sorted.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbSection")),
             (QStringList{QStringLiteral("--- Select Section ---"), QStringLiteral("C"), QStringLiteral("A"),
                          QStringLiteral("B")}));
    // The same ordering on the stored names puts ' Meera Iyer ' first, followed by Amit, Farid and
    // Zara.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbTeacher")),
             (QStringList{QStringLiteral("--- Select Class Teacher ---"), QStringLiteral("Meera Iyer"),
                          QStringLiteral("Amit Roy"), QStringLiteral("Farid Ali"), QStringLiteral("Zara Khan")}));
}

// A save stores trimmed values, reports success, returns all four combos to their placeholders and
// reloads the list.
void TestClassTeacherAssignment::savingStoresTrimmedRowAndResets()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    // Stored as " Zara Khan ", the name is offered and saved as "Zara Khan".
    addStaff(fixture, QStringLiteral(" Zara Khan "), QStringLiteral("Teacher"));

    classteacherassignment screen;
    // Class 2 is stored with blanks but saved trimmed, as the expected row shows.
    QVERIFY(chooseAll(&screen, {QStringLiteral("2025-2026"), QStringLiteral("Class 2"), QStringLiteral("C"),
                                QStringLiteral("Zara Khan")}));
    save(&screen);

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success Status"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Class Teacher allocation assignment records updated successfully!"));
    QCOMPARE(storedAssignments(fixture),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Class 2"), QStringLiteral("C"),
                                  QStringLiteral("Zara Khan"), QStringLiteral("2025-2026")}}));
    for (const char *combo : {"cmbSession", "cmbClass", "cmbSection", "cmbTeacher"})
        QCOMPARE(child<QComboBox>(&screen, combo)->currentIndex(), 0);
    auto *table = child<QTableWidget>(&screen, "tableAssignments");
    // The id column is hidden here, unlike on the class master.
    QVERIFY(table->isColumnHidden(0));
    QCOMPARE(table->rowCount(), 1);
    // Column 3 holds the teacher and column 4 the session.
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Zara Khan"));
    QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("Academic Session"));
}

void TestClassTeacherAssignment::placeholderChoiceRefused_data()
{
    QTest::addColumn<QString>("leftOut");
    QTest::newRow("session") << QStringLiteral("cmbSession");
    QTest::newRow("class") << QStringLiteral("cmbClass");
    QTest::newRow("section") << QStringLiteral("cmbSection");
    QTest::newRow("teacher") << QStringLiteral("cmbTeacher");
}

// All four combos are first set to valid choices, and then one is put back to its placeholder, so
// each data row tests a single missing choice.
void TestClassTeacherAssignment::placeholderChoiceRefused()
{
    QFETCH(QString, leftOut);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));

    classteacherassignment screen;
    QVERIFY(chooseAll(&screen, {QStringLiteral("2026-2027"), QStringLiteral("Class 1"), QStringLiteral("A"),
                                QStringLiteral("Zara Khan")}));
    screen.findChild<QComboBox *>(leftOut)->setCurrentIndex(0);
    save(&screen);

    // One warning, and no row stored.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select correct Academic Session, Target Class, Section and a Teacher variable!"));
    QCOMPARE(fixture.count(QStringLiteral("class_teacher_assignments")), 0);
}

// The key is the session, class and section together. The same teacher may hold two sections, and
// saving an existing key replaces its row.
void TestClassTeacherAssignment::oneTeacherPerClassSectionAndSession()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));
    addStaff(fixture, QStringLiteral("Amit Roy"), QStringLiteral("Teacher"));

    classteacherassignment screen;
    const QString year = QStringLiteral("2025-2026");
    QVERIFY(chooseAll(&screen, {year, QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Zara Khan")}));
    // First save: id 1, Class 1 A.
    save(&screen);
    QVERIFY(chooseAll(&screen, {year, QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Zara Khan")}));
    // Second save: id 2, Class 1 B, with the same teacher as id 1.
    save(&screen);
    // Saving Class 1 A again replaces its row: a new id, one row for the key.
    QVERIFY(chooseAll(&screen, {year, QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Amit Roy")}));
    // Id 1 goes away and id 3 takes its key.
    save(&screen);
    // The other session is another key.
    QVERIFY(chooseAll(&screen, {QStringLiteral("2026-2027"), QStringLiteral("Class 1"), QStringLiteral("A"),
                                QStringLiteral("Zara Khan")}));
    // Id 4 has the same class and section as id 3 but a different session.
    save(&screen);

    QCOMPARE(storedAssignments(fixture),
             (QList<QStringList>{
                 {QStringLiteral("2"), QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Zara Khan"), year},
                 {QStringLiteral("3"), QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Amit Roy"), year},
                 {QStringLiteral("4"), QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Zara Khan"),
                  QStringLiteral("2026-2027")}}));
    // Newest first.
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableAssignments"), 0),
             (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
    // A replacing save also reports success, so all four saves show the same message.
    QCOMPARE(prompts.messageTitles().count(QStringLiteral("Success Status")), 4);
}

// Clicking any cell of a row copies all four of its values into the combos. Saving with a changed
// teacher then replaces that row.
void TestClassTeacherAssignment::rowClickCopiesRowIntoChoices()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));
    addStaff(fixture, QStringLiteral("Amit Roy"), QStringLiteral("Teacher"));
    addAssignments(fixture, QStringLiteral("('Class 2', 'B', 'Amit Roy', '2026-2027')"));

    classteacherassignment screen;
    screen.show();
    // The click is on the teacher column, but the whole row is copied.
    clickCell(child<QTableWidget>(&screen, "tableAssignments"), 0, 3);
    QCOMPARE(child<QComboBox>(&screen, "cmbSession")->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(child<QComboBox>(&screen, "cmbClass")->currentText(), QStringLiteral("Class 2"));
    QCOMPARE(child<QComboBox>(&screen, "cmbSection")->currentText(), QStringLiteral("B"));
    QCOMPARE(child<QComboBox>(&screen, "cmbTeacher")->currentText(), QStringLiteral("Amit Roy"));

    // Saving another teacher for the clicked key replaces the row.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbTeacher"), QStringLiteral("Zara Khan")));
    save(&screen);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT teacher_name FROM class_teacher_assignments")),
             (QList<QStringList>{{QStringLiteral("Zara Khan")}}));
}

// Each row removes one value the stored assignment refers to before the screen is built, so that
// value is no longer offered in its combo.
void TestClassTeacherAssignment::rowClickWithUnlistedValuesLeavesPlaceholders_data()
{
    QTest::addColumn<QString>("gone");   // what no longer exists
    QTest::addColumn<QString>("combo");  // the choice that must fall back to its placeholder
    QTest::newRow("teacher's designation changed") << QStringLiteral("UPDATE staff_master SET designation = 'Clerk' WHERE staff_name = 'Amit Roy'")
                                                 << QStringLiteral("cmbTeacher");
    QTest::newRow("class deleted") << QStringLiteral("DELETE FROM classes WHERE class_code = 'C2'")
                                   << QStringLiteral("cmbClass");
    QTest::newRow("section deleted") << QStringLiteral("DELETE FROM sections_table WHERE section_name = 'B'")
                                     << QStringLiteral("cmbSection");
}

void TestClassTeacherAssignment::rowClickWithUnlistedValuesLeavesPlaceholders()
{
    QFETCH(QString, gone);
    QFETCH(QString, combo);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));
    addStaff(fixture, QStringLiteral("Amit Roy"), QStringLiteral("Teacher"));
    addAssignments(fixture, QStringLiteral("('Class 2', 'B', 'Amit Roy', '2025-2026')"));
    fixture.exec(gone);

    classteacherassignment screen;
    screen.show();
    // A previous choice that the row must not inherit.
    QVERIFY(chooseAll(&screen, {QStringLiteral("2026-2027"), QStringLiteral("Class 1"), QStringLiteral("A"),
                                QStringLiteral("Zara Khan")}));
    // The clicked row holds 2025-2026, Class 2, B and Amit Roy. The value that is no longer
    // offered sets its combo to the placeholder instead of keeping the earlier choice.
    clickCell(child<QTableWidget>(&screen, "tableAssignments"), 0, 1);

    QCOMPARE(screen.findChild<QComboBox *>(combo)->currentIndex(), 0);
    // The values that are still offered are copied as usual.
    QCOMPARE(child<QComboBox>(&screen, "cmbSession")->currentText(), QStringLiteral("2025-2026"));
    // The placeholder makes the save fail validation, so the single stored row is untouched.
    save(&screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(fixture.count(QStringLiteral("class_teacher_assignments")), 1);
}

// Deleting asks for confirmation, removes the selected row, reloads the list and resets the
// choices.
void TestClassTeacherAssignment::removeAsksThenDeletes()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The rows get ids 1 and 2. With the list newest first, table row 1 is id 1.
    addAssignments(fixture, QStringLiteral("('Class 1', 'A', 'Zara Khan', '2025-2026'), ('Class 1', 'B', 'Amit Roy', '2025-2026')"));

    classteacherassignment screen;
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableAssignments");
    clickCell(table, 1, 1); // the older row: Class 1 A
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteAssignment")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Are you completely sure you want to drop this Class Teacher allocation assignment log node?"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT section_name FROM class_teacher_assignments")),
             (QList<QStringList>{{QStringLiteral("B")}}));
    QCOMPARE(table->rowCount(), 1);
    // After the delete, the session combo is back at its placeholder.
    QCOMPARE(child<QComboBox>(&screen, "cmbSession")->currentIndex(), 0);
}

// With no row selected, delete warns and asks nothing. With a row selected and the answer No, only
// the confirmation is shown and the row stays.
void TestClassTeacherAssignment::removeAnsweredNoOrWithoutSelection()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAssignments(fixture, QStringLiteral("('Class 1', 'A', 'Zara Khan', '2025-2026')"));

    classteacherassignment screen;
    child<QPushButton>(&screen, "btnDeleteAssignment")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please highlight a valid assignment entry row from the table grid to remove."));

    child<QTableWidget>(&screen, "tableAssignments")->selectRow(0);
    prompts.answerButton(QMessageBox::No);
    child<QPushButton>(&screen, "btnDeleteAssignment")->click();
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Selection Error"), QStringLiteral("Confirm Deletion")}));
    QCOMPARE(fixture.count(QStringLiteral("class_teacher_assignments")), 1);
}

void TestClassTeacherAssignment::clearSelectionResetsChoices()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));
    addAssignments(fixture, QStringLiteral("('Class 1', 'A', 'Zara Khan', '2025-2026')"));

    classteacherassignment screen;
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableAssignments");
    clickCell(table, 0, 1);
    QCOMPARE(child<QComboBox>(&screen, "cmbTeacher")->currentText(), QStringLiteral("Zara Khan"));

    // Clearing puts every combo back on its placeholder and drops the table selection, all without
    // a message.
    QTest::mouseClick(child<QPushButton>(&screen, "btnClearSelection"), Qt::LeftButton);
    for (const char *combo : {"cmbSession", "cmbClass", "cmbSection", "cmbTeacher"})
        QCOMPARE(child<QComboBox>(&screen, combo)->currentIndex(), 0);
    QVERIFY(table->selectedItems().isEmpty());
    QCOMPARE(child<QComboBox>(&screen, "cmbTeacher")->count(), 2); // contents are not reloaded
    QVERIFY(prompts.messages().isEmpty());
}

// The data directory points at a folder under the fixture that was never created, so the screen's
// attempt to open the database fails. The failure is reported as Critical, with the path from
// AppPaths and then the driver's error.
void TestClassTeacherAssignment::unopenableDatabaseReported()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    removeConnection();
    const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("missing/folder"));
    AppPaths::setDataDirectoryForTests(folder);

    classteacherassignment screen;
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("Unable to open database file.\n\nPath: %1\nError: ").arg(AppPaths::databaseFilePath())));
    // With no database, the class combo holds only its placeholder.
    QCOMPARE(child<QComboBox>(&screen, "cmbClass")->count(), 1);
}

QTEST_MAIN(TestClassTeacherAssignment)
#include "tst_classteacherassignment.moc"
