// The class master screen driven through its widgets: saving, the unique code, deleting.
#include "academic/classmaster.h"
#include "academictestutil.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>
#include <QLineEdit>

using namespace AcademicTest;

// Each test drives a fresh classmaster over its own database, with message boxes captured by
// ScriptedPrompts.
class TestClassMaster : public QObject
{
    Q_OBJECT

private slots:
    void listShowsClassesOldestFirst();
    void savingStoresTrimmedClassAndClearsForm();
    void blankFieldsRefused_data();
    void blankFieldsRefused();
    void codeDecidesDuplicates_data();
    void codeDecidesDuplicates();
    void returnInEitherFieldSaves();
    void deleteAsksAndRemovesOnlyTheClassRow();
    void deleteAnsweredNoKeepsClass();
    void deleteWithoutSelectionWarns();
    void missingTableReportedByEachOperation();
};

// ' Class 2 ' is inserted first and with blanks, so the list is expected in id order with each
// name trimmed, not sorted by name.
void TestClassMaster::listShowsClassesOldestFirst()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (' Class 2 ', 'C2'), ('Class 1', 'C1')"));

    classmaster screen;
    auto *table = child<QTableWidget>(&screen, "tableClasses");
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Class Standard Name"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Unique Class Code"));
    // The id column is visible on this screen.
    QVERIFY(!table->isColumnHidden(0));
    QCOMPARE(columnTexts(table, 1), (QStringList{QStringLiteral("Class 2"), QStringLiteral("Class 1")}));
    // Ids 1 and 2 follow the insertion order, so the first row shown is the oldest.
    QCOMPARE(columnTexts(table, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // List cells cannot be edited in place; changes go through the form.
    QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(prompts.messages().isEmpty());
}

// Saving trims only the ends of both fields, keeps inner blanks, empties the form, focuses the
// name field and reloads the list.
void TestClassMaster::savingStoresTrimmedClassAndClearsForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // An existing row makes the new class the second row, both in the table and by id.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')"));

    classmaster screen;
    auto *name = child<QLineEdit>(&screen, "txtClassName");
    auto *code = child<QLineEdit>(&screen, "txtClassCode");
    // Only the outer blanks are dropped: "  Class  1 " is stored as "Class  1", with its double
    // inner space.
    name->setText(QStringLiteral("  Class  1 "));
    code->setText(QStringLiteral(" cl01 "));
    child<QPushButton>(&screen, "btnSaveClass")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Class master records inserted successfully."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name, class_code FROM classes ORDER BY id")).last(),
             (QStringList{QStringLiteral("Class  1"), QStringLiteral("cl01")}));
    QVERIFY(name->text().isEmpty());
    QVERIFY(code->text().isEmpty());
    QCOMPARE(screen.focusWidget(), name);
    auto *table = child<QTableWidget>(&screen, "tableClasses");
    QCOMPARE(table->rowCount(), 2);
    // Row 1 holds the new class because the list is oldest first.
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("cl01"));
}

// Empty text and text made only of blanks are both treated as missing.
void TestClassMaster::blankFieldsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("no name") << QString() << QStringLiteral("C1");
    QTest::newRow("no code") << QStringLiteral("Class 1") << QString();
    QTest::newRow("name of blanks") << QStringLiteral("   ") << QStringLiteral("C1");
    QTest::newRow("code of blanks") << QStringLiteral("Class 1") << QStringLiteral("  ");
}

void TestClassMaster::blankFieldsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    TestDatabase fixture;
    ScriptedPrompts prompts;

    classmaster screen;
    child<QLineEdit>(&screen, "txtClassName")->setText(name);
    child<QLineEdit>(&screen, "txtClassCode")->setText(code);
    child<QPushButton>(&screen, "btnSaveClass")->click();

    // Exactly one warning is shown and nothing is stored. The field keeps the refused text so it
    // can be corrected.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("All mandatory fields (*) must be filled properly."));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 0);
    QCOMPARE(child<QLineEdit>(&screen, "txtClassName")->text(), name);
}

// Only the class code decides a duplicate. It is compared after trimming and with case kept. " C1
// " clashes with "C1", while "c1", or a repeated name with a new code, is accepted.
void TestClassMaster::codeDecidesDuplicates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same code, same name") << QStringLiteral("Class 1") << QStringLiteral("C1") << false;
    QTest::newRow("same code, other name") << QStringLiteral("Class 9") << QStringLiteral(" C1 ") << false;
    QTest::newRow("same name, new code") << QStringLiteral("Class 1") << QStringLiteral("C1B") << true;
    QTest::newRow("code differing in case") << QStringLiteral("Class 1") << QStringLiteral("c1") << true;
}

void TestClassMaster::codeDecidesDuplicates()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(bool, accepted);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    classmaster screen;
    auto *codeEdit = child<QLineEdit>(&screen, "txtClassCode");
    child<QLineEdit>(&screen, "txtClassName")->setText(name);
    codeEdit->setText(code);
    child<QPushButton>(&screen, "btnSaveClass")->click();

    // An accepted save adds a second row to the database and to the list. A refused save leaves
    // one row in each.
    QCOMPARE(fixture.count(QStringLiteral("classes")), accepted ? 2 : 1);
    QCOMPARE(child<QTableWidget>(&screen, "tableClasses")->rowCount(), accepted ? 2 : 1);
    if (accepted) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    } else {
        // The code typed is refused as typed input, the code in the way
        // named in words, not by the driver's text.
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
        // The message quotes the trimmed code, so " C1 " appears as "C1".
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("Another class already has the class code \"%1\".").arg(code.trimmed()));
        QCOMPARE(codeEdit->text(), code); // kept for correction
    }
}

// Return in either line edit runs the same save. With the code still empty, the first Return fails
// validation; the second, with both fields filled, stores one row. Two messages are shown in all.
void TestClassMaster::returnInEitherFieldSaves()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    classmaster screen;
    auto *name = child<QLineEdit>(&screen, "txtClassName");
    auto *code = child<QLineEdit>(&screen, "txtClassCode");

    name->setText(QStringLiteral("Class 1"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));

    code->setText(QStringLiteral("C1"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.messages().size(), 2);
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
}

// Deleting asks first, names the class by its name, and removes only its classes row. The
// sections_table row for Class 2 survives.
void TestClassMaster::deleteAsksAndRemovesOnlyTheClassRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1'), ('Class 2', 'C2')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 2', 'A')"));

    classmaster screen;
    // The screen is shown before a cell is clicked; tests that only call selectRow skip this.
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableClasses");
    // Row 1 is Class 2, since the list is oldest first.
    clickCell(table, 1, 1);
    // The answer is scripted before the click that raises the question.
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteClass")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Delete"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Are you sure you want to delete 'Class 2'?"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_code FROM classes")),
             (QList<QStringList>{{QStringLiteral("C1")}}));
    QCOMPARE(columnTexts(table, 2), QStringList{QStringLiteral("C1")});
    // Sections of the deleted class are not removed with it.
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 1);
}

void TestClassMaster::deleteAnsweredNoKeepsClass()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    classmaster screen;
    // Selecting the row in code is enough for the delete button to find it.
    child<QTableWidget>(&screen, "tableClasses")->selectRow(0);
    prompts.answerButton(QMessageBox::No);
    child<QPushButton>(&screen, "btnDeleteClass")->click();

    // The confirmation is the only message shown, so answering No ends the operation quietly.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm Delete")});
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
}

void TestClassMaster::deleteWithoutSelectionWarns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    classmaster screen;
    child<QPushButton>(&screen, "btnDeleteClass")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a row from the table first."));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
}

// The table is dropped after the screen has loaded its rows. Each operation then meets the missing
// table and reports it under its own title: delete, save and reload.
void TestClassMaster::missingTableReportedByEachOperation()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    classmaster screen;
    auto *table = child<QTableWidget>(&screen, "tableClasses");
    // The row is selected while it still exists, so the delete reaches the database instead of
    // stopping at the selection check.
    table->selectRow(0);
    fixture.exec(QStringLiteral("DROP TABLE classes"));

    // A Yes answer lets the delete go past its confirmation to the failing statement.
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteClass")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Delete Error"));
    // The driver's own error text is passed into the message.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("no such table")));

    child<QLineEdit>(&screen, "txtClassName")->setText(QStringLiteral("Class 2"));
    child<QLineEdit>(&screen, "txtClassCode")->setText(QStringLiteral("C2"));
    child<QPushButton>(&screen, "btnSaveClass")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("SQL Error"));

    // The reload is public and can be called directly. On failure it empties the table as well as
    // reporting the error.
    screen.loadClassData();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Query Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to reload class master: ")));
    QCOMPARE(table->rowCount(), 0);
}

QTEST_MAIN(TestClassMaster)
#include "tst_classmaster.moc"
