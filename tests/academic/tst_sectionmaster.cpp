// The section master screen driven through its widgets: class choice, saving in capitals, deleting.
#include "academic/sectionmaster.h"
#include "academictestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QLineEdit>

using namespace AcademicTest;

// Each test fills a fresh TestDatabase before building the sectionmaster screen. Widgets are found
// by object name, and message boxes are captured by ScriptedPrompts, which can also supply the
// answer to a question.
class TestSectionMaster : public QObject
{
    Q_OBJECT

private slots:
    void classChoiceListsEachNameOnce();
    void invalidChoiceOrSectionRefused_data();
    void invalidChoiceOrSectionRefused();
    void savingStoresCapitalsAndResetsForm();
    void sameSectionTwiceKeepsTwoRows();
    void listSortedByClassThenSectionAsText();
    void deleteAnsweredNoKeepsSection();
    void deleteWithoutSelectionWarns();
    void returnAndEnterSaveFromAnyWidget_data();
    void returnAndEnterSaveFromAnyWidget();
};

// The class choice is built from the classes table. The empty name is left out, and the expected
// order is not alphabetical.
void TestSectionMaster::classChoiceListsEachNameOnce()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES "
                                "(' Class 2 ', 'C2'), ('Class 1', 'C1'), ('Class 2 ', 'C2B'), ('', 'X')"));

    sectionmaster screen;
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbClass")),
             (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 2"), QStringLiteral("Class 1"),
                          QStringLiteral("Class 2")}));
    // " Class 2 " and "Class 2 " are two stored names; each is offered trimmed.
    auto *table = child<QTableWidget>(&screen, "tableSections");
    // Column 0 holds the row id and is hidden. Later tests still read it to tell apart rows with
    // the same labels.
    QVERIFY(table->isColumnHidden(0));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Assigned Section Label"));

    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1B')"));
    // Calling loadClassCombo again rebuilds the list from the table. It does not add to the items
    // already there.
    screen.loadClassCombo();
    // A count of 4 is the placeholder plus three names. The second "Class 1" row, stored under
    // another code, adds nothing.
    QCOMPARE(child<QComboBox>(&screen, "cmbClass")->count(), 4); // a name under two codes comes once
}

// Four inputs must all be refused with the same warning. These are the class placeholder, a
// section of blanks only, and both items offered when the classes table is empty.
void TestSectionMaster::invalidChoiceOrSectionRefused_data()
{
    QTest::addColumn<bool>("withClasses");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("section");
    QTest::newRow("placeholder") << true << QStringLiteral("--- Select Class ---") << QStringLiteral("A");
    // Blanks alone count as no section, so the name must be trimmed before the check.
    QTest::newRow("section of blanks") << true << QStringLiteral("Class 1") << QStringLiteral("   ");
    QTest::newRow("empty class master, placeholder") << false << QStringLiteral("--- Select Class ---") << QStringLiteral("A");
    QTest::newRow("empty class master item") << false << QStringLiteral("Class Master Is Empty") << QStringLiteral("A");
}

void TestSectionMaster::invalidChoiceOrSectionRefused()
{
    QFETCH(bool, withClasses);
    QFETCH(QString, choice);
    QFETCH(QString, section);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    if (withClasses)
        fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    sectionmaster screen;
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    if (!withClasses)
        QCOMPARE(comboItems(combo), (QStringList{QStringLiteral("--- Select Class ---"),
                                                 QStringLiteral("Class Master Is Empty")}));
    QVERIFY(choose(combo, choice));
    child<QLineEdit>(&screen, "txtSectionName")->setText(section);
    child<QPushButton>(&screen, "btnSaveSection")->click();

    // Exactly one warning appears and nothing is stored. The class choice is left as picked,
    // unlike after a successful save.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Fields Missing Validation"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select a valid Class standard and enter an explicit Section Name label."));
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 0);
    QCOMPARE(combo->currentText(), choice);
}

// "  section a " is trimmed and upper-cased to "SECTION A" both in the row and in the confirmation
// text. The form is then cleared and the table reloaded.
void TestSectionMaster::savingStoresCapitalsAndResetsForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    sectionmaster screen;
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    auto *section = child<QLineEdit>(&screen, "txtSectionName");
    QVERIFY(choose(combo, QStringLiteral("Class 1")));
    section->setText(QStringLiteral("  section a "));
    child<QPushButton>(&screen, "btnSaveSection")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Configuration Saved"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Section allocation parameter successfully saved for Class: Class 1 under label node: SECTION A."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name, section_name FROM sections_table")),
             (QList<QStringList>{{QStringLiteral("Class 1"), QStringLiteral("SECTION A")}}));
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(section->text().isEmpty());
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableSections"), 2), QStringList{QStringLiteral("SECTION A")});
}

// No duplicate check exists, so saving "a" twice for Class 1 gives two identical rows.
void TestSectionMaster::sameSectionTwiceKeepsTwoRows()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    sectionmaster screen;
    screen.show();
    auto *combo = child<QComboBox>(&screen, "cmbClass");
    auto *section = child<QLineEdit>(&screen, "txtSectionName");
    for (int i = 0; i < 2; ++i) {
        QVERIFY(choose(combo, QStringLiteral("Class 1")));
        section->setText(QStringLiteral("a"));
        child<QPushButton>(&screen, "btnSaveSection")->click();
    }
    auto *table = child<QTableWidget>(&screen, "tableSections");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 2);

    // The delete works on the selected row's hidden id. Both rows carry the same class and
    // section, yet only one is removed, and the survivor's id differs from the clicked one.
    clickCell(table, 1, 1);
    const QString deletedId = table->item(1, 0)->text();
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteSection")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirmation Check Notice"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Are you absolutely sure you want to delete section entry: Class Class 1 - Sec A "
                            "permanently from master databases?"));
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 1);
    QVERIFY(fixture.scalar(QStringLiteral("SELECT id FROM sections_table")).toString() != deletedId);
    QCOMPARE(table->rowCount(), 1);
}

// The list is sorted as text, first by class and then by section. "Class 10" comes before "Class
// 2" because '1' sorts before '2'.
void TestSectionMaster::listSortedByClassThenSectionAsText()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // "Old Class" has no row in classes, yet it is still listed, so the list reads sections_table
    // on its own.
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES "
                                "('Class 2', 'B'), ('Class 10', 'A'), ('Class 2', 'A'), ('Old Class', 'C')"));

    sectionmaster screen;
    auto *table = child<QTableWidget>(&screen, "tableSections");
    QCOMPARE(columnTexts(table, 1), (QStringList{QStringLiteral("Class 10"), QStringLiteral("Class 2"),
                                                 QStringLiteral("Class 2"), QStringLiteral("Old Class")}));
    QCOMPARE(columnTexts(table, 2), (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"),
                                                 QStringLiteral("C")}));
}

// Answering No leaves the row in place and shows no further message after the question.
void TestSectionMaster::deleteAnsweredNoKeepsSection()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 1', 'A')"));

    sectionmaster screen;
    child<QTableWidget>(&screen, "tableSections")->selectRow(0);
    prompts.answerButton(QMessageBox::No);
    child<QPushButton>(&screen, "btnDeleteSection")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirmation Check Notice")});
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 1);
}

// Delete with no row highlighted warns and removes nothing, even though a row exists.
void TestSectionMaster::deleteWithoutSelectionWarns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 1', 'A')"));

    sectionmaster screen;
    child<QPushButton>(&screen, "btnDeleteSection")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Missing"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please highlight any valid allocation row inside grid layout pane first to delete."));
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 1);
}

// Return and keypad Enter both trigger a save, whether the focus is on the section field, the
// class combo or the list.
void TestSectionMaster::returnAndEnterSaveFromAnyWidget_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("Return in the section field") << QStringLiteral("txtSectionName") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the section field") << QStringLiteral("txtSectionName") << int(Qt::Key_Enter);
    QTest::newRow("Return on the combo") << QStringLiteral("cmbClass") << int(Qt::Key_Return);
    QTest::newRow("Enter on the list") << QStringLiteral("tableSections") << int(Qt::Key_Enter);
}

void TestSectionMaster::returnAndEnterSaveFromAnyWidget()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));

    sectionmaster screen;
    screen.show();
    // The key click goes to the focused widget, so the test waits until the window is active
    // before setting focus.
    QVERIFY(QTest::qWaitForWindowActive(&screen, ScreenTest::kNoTimeLimit));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbClass"), QStringLiteral("Class 1")));
    child<QLineEdit>(&screen, "txtSectionName")->setText(QStringLiteral("b"));
    QWidget *target = screen.findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Configuration Saved")});
    // The typed "b" is stored upper-cased, just as a click on the save button would store it.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT section_name FROM sections_table")).toString(), QStringLiteral("B"));
}

QTEST_MAIN(TestSectionMaster)
#include "tst_sectionmaster.moc"
