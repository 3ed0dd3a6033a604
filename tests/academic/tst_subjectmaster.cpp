// The subject master screen driven through its widgets: loading on show, saving, editing, deleting.
#include "academic/subjectmaster.h"
#include "academictestutil.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLineEdit>

using namespace AcademicTest;

namespace {

// Inserts the two classes most tests pick from the class combo, "Class 1" and "Class 2", without
// touching subjects.
void addClasses(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1'), ('Class 2', 'C2')"));
}

// Row of the list holding this code.
int rowOfCode(QTableWidget *table, const QString &code)
{
    // Column 3 of the subject list holds the code, so the code's position among that column's
    // texts is its row. A code that is not listed gives -1, as QList::indexOf returns. This lets
    // tests find a row without depending on list order.
    return columnTexts(table, 3).indexOf(code);
}

} // namespace

// Each test slot builds its own fixture database, prompt recorder and screen as locals.
// ScriptedPrompts records every message box the screen raises and supplies the answer queued with
// answerButton.
class TestSubjectMaster : public QObject
{
    Q_OBJECT

private slots:
    void loadsOnlyWhenShown();
    void savingRegistersCodeInCapitalsAndResets();
    void incompleteInputRefused_data();
    void incompleteInputRefused();
    void duplicateCodeRefusedAcrossClassesAndCase();
    void editButtonUpdatesSameRow();
    void editToTakenCodeRefusedAndStaysEditing();
    void updateOfVanishedSubjectReportsFailure();
    void editOfUnlistedClassLeavesPlaceholder();
    void deleteAsksThenReturnsToAdding();
    void deleteAnsweredNoOrWithoutSelection();
    void returnAndEnterSave_data();
    void returnAndEnterSave();
    void unopenableDatabaseShowsOwnBox();
};

// The order asserted, E10, M2, SCI1, is both descending insertion id (3, 2, 1) and ascending code.
// Either sort rule passes this test, so changing between them goes unnoticed here.
void TestSubjectMaster::loadsOnlyWhenShown()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES "
                                "('Class 2', 'Science', 'SCI1'), ('Class 1', 'Maths', 'M2'), ('Class 1', 'English', 'E10')"));

    subjectmaster screen;
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    auto *table = child<QTableWidget>(&screen, "tableSubjects");
    // Nothing is loaded by the constructor: the combo and list are still empty until show().
    QCOMPARE(combo->count(), 0);
    QCOMPARE(table->rowCount(), 0);

    screen.show();
    // The placeholder sits at index 0 ahead of the classes, and later tests treat index 0 as "no
    // class".
    QCOMPARE(comboItems(combo), (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 1"),
                                             QStringLiteral("Class 2")}));
    // Five columns, with column 0 hidden and column 4 holding the per-row Edit button that
    // editButtonUpdatesSameRow clicks.
    QCOMPARE(table->columnCount(), 5);
    QVERIFY(table->isColumnHidden(0));
    QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("Action"));
    QCOMPARE(columnTexts(table, 3), (QStringList{QStringLiteral("E10"), QStringLiteral("M2"), QStringLiteral("SCI1")}));
    QVERIFY(table->item(0, 3)->font().bold());
    QCOMPARE(cellButton(table, 0, 4)->text(), QStringLiteral("Edit"));

    // A later showing picks up classes added meanwhile.
    screen.hide();
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 3', 'C3')"));
    screen.show();
    // Four items means the placeholder plus three classes. The combo was refilled on the second
    // show, not only on the first.
    QCOMPARE(combo->count(), 4);
}

// Name and code are trimmed and the code is upper-cased (" math101 " becomes "MATH101"), while the
// name keeps its case. After a successful insert the combo returns to the placeholder, both fields
// are cleared, focus goes to the name field and the list is refilled.
void TestSubjectMaster::savingRegistersCodeInCapitalsAndResets()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);

    subjectmaster screen;
    screen.show();
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    auto *name = child<QLineEdit>(&screen, "txtSubjectName");
    auto *code = child<QLineEdit>(&screen, "txtSubjectCode");
    QVERIFY(choose(combo, QStringLiteral("Class 2")));
    name->setText(QStringLiteral(" Mathematics "));
    code->setText(QStringLiteral(" math101 "));
    child<QPushButton>(&screen, "btnSaveSubject")->click();

    // The text quotes the stored code and name as "[CODE - Name]", followed by the class chosen.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Configuration Saved"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Subject entry [MATH101 - Mathematics] successfully registered for Class 2."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name, subject_name, subject_code FROM subjects")),
             (QList<QStringList>{{QStringLiteral("Class 2"), QStringLiteral("Mathematics"), QStringLiteral("MATH101")}}));
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(name->text().isEmpty());
    QVERIFY(code->text().isEmpty());
    // Focus returns to the name field, so the next subject can be typed without a click.
    QCOMPARE(screen.focusWidget(), name);
    QCOMPARE(child<QTableWidget>(&screen, "tableSubjects")->rowCount(), 1);
}

// Each row leaves out one of the three required inputs. Choosing the placeholder text counts as no
// class, and a name of spaces counts as empty because input is trimmed before the check.
void TestSubjectMaster::incompleteInputRefused_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("no class") << QStringLiteral("--- Select Class ---") << QStringLiteral("Maths") << QStringLiteral("M1");
    QTest::newRow("no name") << QStringLiteral("Class 1") << QStringLiteral("  ") << QStringLiteral("M1");
    QTest::newRow("no code") << QStringLiteral("Class 1") << QStringLiteral("Maths") << QString();
}

void TestSubjectMaster::incompleteInputRefused()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, code);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);

    subjectmaster screen;
    screen.show();
    QVERIFY(choose(child<QComboBox>(&screen, "cmbClass"), className));
    child<QLineEdit>(&screen, "txtSubjectName")->setText(name);
    child<QLineEdit>(&screen, "txtSubjectCode")->setText(code);
    child<QPushButton>(&screen, "btnSaveSubject")->click();

    // Exactly one message is raised: the validation warning stops the save before any other box.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Class, Subject Name, and Subject Code are all mandatory fields."));
    // The refused input never reaches the table.
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 0);
}

// Code uniqueness is checked across all classes and after upper-casing. "math101" for Class 2
// therefore clashes with "MATH101" already stored for Class 1.
void TestSubjectMaster::duplicateCodeRefusedAcrossClassesAndCase()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Class 1', 'Maths', 'MATH101')"));

    subjectmaster screen;
    screen.show();
    auto *code = child<QLineEdit>(&screen, "txtSubjectCode");
    QVERIFY(choose(child<QComboBox>(&screen, "cmbClass"), QStringLiteral("Class 2")));
    child<QLineEdit>(&screen, "txtSubjectName")->setText(QStringLiteral("Maths"));
    code->setText(QStringLiteral("math101"));
    child<QPushButton>(&screen, "btnSaveSubject")->click();

    // The code typed is refused, in words, as typed input.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    // Only the upper-cased code is required in the text. QVERIFY2 prints the actual text when it
    // is missing.
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("MATH101")), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 1);
    // On refusal the form keeps the input as typed (lower-case code, Class 2 still chosen), so the
    // user can correct it.
    QCOMPARE(code->text(), QStringLiteral("math101"));
    QCOMPARE(child<QComboBox>(&screen, "cmbClass")->currentText(), QStringLiteral("Class 2"));
}

// The Edit button copies its row into the form and switches to editing. Saving then updates that
// row in place. The subject's own unchanged code must not count as a duplicate of itself.
void TestSubjectMaster::editButtonUpdatesSameRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES "
                                "('Class 1', 'Maths', 'M1'), ('Class 2', 'Science', 'S1')"));

    subjectmaster screen;
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableSubjects");
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    auto *name = child<QLineEdit>(&screen, "txtSubjectName");
    // The row is found by code, not by position, so the test does not rely on list order.
    cellButton(table, rowOfCode(table, QStringLiteral("S1")), 4)->click();

    QCOMPARE(combo->currentText(), QStringLiteral("Class 2"));
    QCOMPARE(name->text(), QStringLiteral("Science"));
    QCOMPARE(child<QLineEdit>(&screen, "txtSubjectCode")->text(), QStringLiteral("S1"));
    QCOMPARE(screen.focusWidget(), name);

    // Saved with its own unchanged code and a new name and class.
    name->setText(QStringLiteral("General Science"));
    QVERIFY(choose(combo, QStringLiteral("Class 1")));
    child<QPushButton>(&screen, "btnSaveSubject")->click();

    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Subject entry [S1 - General Science] successfully updated for Class 1."));
    // The id is still "2", the second row inserted. The row was updated in place, not deleted and
    // re-inserted.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, class_name, subject_name FROM subjects WHERE subject_code = 'S1'")),
             (QList<QStringList>{{QStringLiteral("2"), QStringLiteral("Class 1"), QStringLiteral("General Science")}}));
    // Still two rows: the update added none.
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 2);

    // Back in adding mode: the next save inserts.
    QVERIFY(choose(combo, QStringLiteral("Class 2")));
    name->setText(QStringLiteral("Art"));
    child<QLineEdit>(&screen, "txtSubjectCode")->setText(QStringLiteral("A1"));
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    // The word "registered" rather than "updated" shows that the successful update left editing
    // mode.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("registered")));
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 3);
}

// Double-clicking a cell also starts editing. A change to a code held by another subject ("e1"
// against E1) is refused, and the form stays in editing mode. The later save with "m2" therefore
// updates id 1 instead of inserting.
void TestSubjectMaster::editToTakenCodeRefusedAndStaysEditing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES "
                                "('Class 1', 'Maths', 'M1'), ('Class 1', 'English', 'E1')"));

    subjectmaster screen;
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableSubjects");
    auto *code = child<QLineEdit>(&screen, "txtSubjectCode");
    // Column 1 is used here, so a double-click on any data cell loads the row.
    doubleClickCell(table, rowOfCode(table, QStringLiteral("M1")), 1);
    QCOMPARE(child<QLineEdit>(&screen, "txtSubjectName")->text(), QStringLiteral("Maths"));

    code->setText(QStringLiteral("e1"));
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    // The refused code stays in the field as typed, in lower case.
    QCOMPARE(code->text(), QStringLiteral("e1"));

    code->setText(QStringLiteral("m2"));
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    QVERIFY(prompts.lastMessage().text.endsWith(QStringLiteral("successfully updated for Class 1.")));
    // Id 1 is the Maths row, now holding the new code upper-cased.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT subject_code FROM subjects WHERE id = 1")).toString(),
             QStringLiteral("M2"));
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 2);
}

// The row being edited is deleted behind the screen's back. The update then matches no row and is
// reported as a Critical write error, not as a success, and no row is created.
void TestSubjectMaster::updateOfVanishedSubjectReportsFailure()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Class 1', 'Maths', 'M1')"));

    subjectmaster screen;
    screen.show();
    // Row 0 is the only listed subject, M1.
    cellButton(child<QTableWidget>(&screen, "tableSubjects"), 0, 4)->click();
    fixture.exec(QStringLiteral("DELETE FROM subjects"));

    child<QPushButton>(&screen, "btnSaveSubject")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("SQL Write Processing Error"));
    QVERIFY(!prompts.lastMessage().text.contains(QStringLiteral("updated for")));
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 0);
    // The failed save leaves the typed values in the form.
    QCOMPARE(child<QLineEdit>(&screen, "txtSubjectCode")->text(), QStringLiteral("M1"));

    // Nothing is left to edit: saving again registers the typed subject.
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    // The failed update also dropped editing mode, so the same values now go through the insert
    // path.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Subject entry [M1 - Maths] successfully registered for Class 1."));
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 1);
}

// The edited subject's class is not in the classes table. Loading the row sets the combo to the
// placeholder, overriding the earlier choice of Class 2. The save is then refused by validation,
// and the stored class stays untouched.
void TestSubjectMaster::editOfUnlistedClassLeavesPlaceholder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Old Class', 'Maths', 'M1')"));

    subjectmaster screen;
    screen.show();
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    QVERIFY(choose(combo, QStringLiteral("Class 2")));
    // Column 2 is double-clicked: again, any data cell starts editing.
    doubleClickCell(child<QTableWidget>(&screen, "tableSubjects"), 0, 2);

    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(&screen, "txtSubjectName")->text(), QStringLiteral("Maths"));
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT class_name FROM subjects")).toString(), QStringLiteral("Old Class"));
}

void TestSubjectMaster::deleteAsksThenReturnsToAdding()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES "
                                "('Class 1', 'Maths', 'M1'), ('Class 2', 'Science', 'S1')"));

    subjectmaster screen;
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableSubjects");
    // Editing Science while Maths is the current row: Delete acts on the current row.
    clickCell(table, rowOfCode(table, QStringLiteral("M1")), 1);
    cellButton(table, rowOfCode(table, QStringLiteral("S1")), 4)->click();
    // The answer is queued before the click, so the confirmation box returns Yes.
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteSubject")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
    // The question names the current row's code and name (M1, Maths), not the subject loaded by
    // Edit.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Permanently drop subject entry: M1 (Maths)?"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT subject_code FROM subjects")), (QList<QStringList>{{QStringLiteral("S1")}}));
    // The list is refilled after the delete, and the form is cleared back to its placeholder.
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(child<QLineEdit>(&screen, "txtSubjectName")->text().isEmpty());
    QCOMPARE(child<QComboBox>(&screen, "cmbClass")->currentIndex(), 0);

    // The edit was dropped with the form: the next save inserts.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbClass"), QStringLiteral("Class 2")));
    child<QLineEdit>(&screen, "txtSubjectName")->setText(QStringLiteral("Physics"));
    child<QLineEdit>(&screen, "txtSubjectCode")->setText(QStringLiteral("P1"));
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 2);
    // Science keeps its name: the later save did not update the row that had been loaded for
    // editing.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT subject_name FROM subjects WHERE subject_code = 'S1'")).toString(),
             QStringLiteral("Science"));
}

// No classes are inserted here, since only the delete path is exercised. Delete with no current
// row warns without asking. After selectRow, a "No" answer asks once and deletes nothing.
void TestSubjectMaster::deleteAnsweredNoOrWithoutSelection()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Class 1', 'Maths', 'M1')"));

    subjectmaster screen;
    screen.show();
    child<QPushButton>(&screen, "btnDeleteSubject")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Missing Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select an active subject row inside the grid first."));

    child<QTableWidget>(&screen, "tableSubjects")->selectRow(0);
    prompts.answerButton(QMessageBox::No);
    child<QPushButton>(&screen, "btnDeleteSubject")->click();
    // Exactly two boxes: the warning and the one confirmation. No success or error box follows a
    // "No".
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Selection Missing Error"),
                                                   QStringLiteral("Confirm Deletion")}));
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 1);
}

// Both the main Return key and the keypad Enter key are expected to trigger a save.
void TestSubjectMaster::returnAndEnterSave_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// A key press in the code field saves just as the Save button does. Exactly one message follows,
// so the key triggers one save, not two.
void TestSubjectMaster::returnAndEnterSave()
{
    QFETCH(int, key);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);

    subjectmaster screen;
    screen.show();
    // The test waits for the window to become active, so the focus given to the code field holds
    // before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&screen, ScreenTest::kNoTimeLimit));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbClass"), QStringLiteral("Class 1")));
    child<QLineEdit>(&screen, "txtSubjectName")->setText(QStringLiteral("Maths"));
    auto *code = child<QLineEdit>(&screen, "txtSubjectCode");
    code->setText(QStringLiteral("m1"));
    code->setFocus();
    QTest::keyClick(code, Qt::Key(key));

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Configuration Saved")});
    QCOMPARE(fixture.count(QStringLiteral("subjects")), 1);
}

// The shared connection is removed, and the data directory is pointed at a folder below the
// fixture that the test never creates. The screen's own attempt to open the database must then
// fail.
void TestSubjectMaster::unopenableDatabaseShowsOwnBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    removeConnection();
    AppPaths::setDataDirectoryForTests(QDir(fixture.directory()).filePath(QStringLiteral("missing/folder")));

    subjectmaster screen;
    // The error box appears while the screen is being constructed, before show() is called.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Storage Error"));
    // Only the fixed prefix is checked; the text after it is not pinned by the test.
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to access persistent engine pipelines: ")));

    // The screen still opens; with no classes offered every save is refused.
    screen.show();
    // No class can be chosen, so the save stops at validation and never reaches the database.
    child<QPushButton>(&screen, "btnSaveSubject")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSubjectMaster)
#include "tst_subjectmaster.moc"
