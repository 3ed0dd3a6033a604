// The subject-teacher screen driven through its widgets: choices, look-up-then-update allocation, removal.
#include "academic/subjectteacherallocation.h"
#include "academictestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

using namespace AcademicTest;

namespace {

// Staff ids as returned by addStaff, kept as strings. They are compared with the teacher combo's
// item data and with the stored teacher_id.
struct Staff
{
    QString zara, amit;
};

// Builds data with deliberate traps for the choice lists. There is a class with an empty name,
// which must not be offered. Class 1 has both " A " and "A" as sections, and both are offered as
// "A". Maths belongs to two classes but is offered once. A subject with an empty name is left out.
// Two teachers are added for the tests to allocate.
Staff addSchool(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1'), ('Class 2', 'C2'), ('', 'X')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES "
                                "('Class 1', 'B'), ('Class 1', ' A '), ('Class 1', 'A'), ('Class 2', 'C')"));
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES "
                                "('Class 1', 'Science', 'S1'), ('Class 2', 'Maths', 'M2'), ('Class 1', 'Maths', 'M1'), "
                                "('Class 2', '', 'Z9')"));
    Staff staff;
    staff.zara = addStaff(fixture, QStringLiteral("Zara Khan"), QStringLiteral("Teacher"));
    staff.amit = addStaff(fixture, QStringLiteral("Amit Roy"), QStringLiteral("Faculty"));
    return staff;
}

// A built screen as the main window leaves it: combos and list filled.
struct Screen
{
    subjectteacherallocation widget;
    // loadAllocationCombos is called before show(), so every test starts with the combos and list
    // already filled.
    Screen()
    {
        widget.loadAllocationCombos();
        widget.show();
    }
    QComboBox *combo(const char *name) { return child<QComboBox>(&widget, name); }
    QTableWidget *table() { return child<QTableWidget>(&widget, "tableAllocation"); }
    // The teacher is picked by item data (the staff id), not by display text. An unknown id makes
    // findData return -1, which leaves no current item.
    void chooseTeacher(const QString &staffId)
    {
        QComboBox *teacher = combo("cmbTeacher");
        teacher->setCurrentIndex(teacher->findData(staffId));
    }
    // Class is chosen first because the section list is filled from it. Any text not found returns
    // false through the short-circuit, before the teacher is set.
    bool chooseAll(const QString &cls, const QString &sec, const QString &sub, const QString &staffId)
    {
        if (!choose(combo("cmbClass"), cls) || !choose(combo("cmbSection"), sec) || !choose(combo("cmbSubject"), sub))
            return false;
        chooseTeacher(staffId);
        // Index 0 is the placeholder, so only a real teacher counts as chosen.
        return combo("cmbTeacher")->currentIndex() > 0;
    }
    void allocate() { child<QPushButton>(&widget, "btnAllocate")->click(); }
};

// Ordered by id, so comparisons with a literal list of rows are stable.
QList<QStringList> storedAllocations(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral("SELECT id, class_name, section_name, subject_name, teacher_id, teacher_name "
                                       "FROM subject_teacher_mapping ORDER BY id"));
}

// Writes a mapping directly with bound values, bypassing the screen, to set up existing
// allocations.
void addAllocation(const TestDatabase &fixture, const QString &cls, const QString &sec, const QString &sub,
                   const QString &teacherId, const QString &teacherName)
{
    fixture.exec(QStringLiteral("INSERT INTO subject_teacher_mapping (class_name, section_name, subject_name, teacher_id, "
                                "teacher_name) VALUES (?, ?, ?, ?, ?)"),
                 {cls, sec, sub, teacherId, teacherName});
}

} // namespace

class TestSubjectTeacherAllocation : public QObject
{
    Q_OBJECT

private slots:
    void choicesOfferDistinctListsAndFaculty();
    void sectionsFollowTheClass();
    void newTripleInsertsAndResets();
    void existingTripleUpdatesSameRow();
    void nameContainingDashStoredWhole();
    void incompleteChoiceRefused_data();
    void incompleteChoiceRefused();
    void rowClickCopiesRowAndReallocates();
    void rowClickWithUnlistedValuesLeavesPlaceholders_data();
    void rowClickWithUnlistedValuesLeavesPlaceholders();
    void trashButtonDeletesItsOwnRow();
    void deleteKeyAsksForTheCurrentRow();
};

// The class combo leaves out the empty class name. The teacher combo shows "id - name" sorted by
// name. It offers the Teacher, Faculty and Principal roles, the "senior teacher" added with the
// extra "Left" argument too, and leaves out the Accountant.
void TestSubjectTeacherAllocation::choicesOfferDistinctListsAndFaculty()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    const QString left = addStaff(fixture, QStringLiteral("Old Teacher"), QStringLiteral("senior teacher"), QStringLiteral("Left"));
    const QString head = addStaff(fixture, QStringLiteral("Meera Iyer"), QStringLiteral("Principal"));
    addStaff(fixture, QStringLiteral("Dev Patel"), QStringLiteral("Accountant"));

    Screen screen;
    QCOMPARE(comboItems(screen.combo("cmbClass")),
             (QStringList{QStringLiteral("--- Select Class ---"), QStringLiteral("Class 1"), QStringLiteral("Class 2")}));
    // Every subject name once, by code, whatever its class.
    QCOMPARE(comboItems(screen.combo("cmbSubject")),
             (QStringList{QStringLiteral("--- Select Subject ---"), QStringLiteral("Maths"), QStringLiteral("Science")}));
    QCOMPARE(comboItems(screen.combo("cmbSection")), QStringList{QStringLiteral("--- Select Section ---")});
    QComboBox *teacher = screen.combo("cmbTeacher");
    QCOMPARE(comboItems(teacher),
             (QStringList{QStringLiteral("--- Select Faculty ---"), QStringLiteral("%1 - Amit Roy").arg(staff.amit),
                          QStringLiteral("%1 - Meera Iyer").arg(head), QStringLiteral("%1 - Old Teacher").arg(left),
                          QStringLiteral("%1 - Zara Khan").arg(staff.zara)}));
    // Item data is the staff id alone; the "id - name" text is for display only.
    QCOMPARE(teacher->itemData(1).toString(), staff.amit);
    // The placeholder carries no data, so an invalid QVariant marks "no faculty".
    QVERIFY(!teacher->itemData(0).isValid());

    QTableWidget *table = screen.table();
    // Seven columns, with 0 and 5 hidden. Column 3 is the subject, column 4 the teacher name and
    // column 6 the per-row delete button.
    QCOMPARE(table->columnCount(), 7);
    QVERIFY(table->isColumnHidden(0));
    QVERIFY(table->isColumnHidden(5));
    QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("Faculty Assigned Name"));
}

// The section list is refilled on each class change. For Class 1 it shows A, A, B: the padded " A
// " is trimmed but kept beside "A". Returning to the placeholder leaves only the section
// placeholder.
void TestSubjectTeacherAllocation::sectionsFollowTheClass()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);

    Screen screen;
    QVERIFY(choose(screen.combo("cmbClass"), QStringLiteral("Class 1")));
    QCOMPARE(comboItems(screen.combo("cmbSection")),
             (QStringList{QStringLiteral("--- Select Section ---"), QStringLiteral("A"), QStringLiteral("A"),
                          QStringLiteral("B")}));
    QVERIFY(choose(screen.combo("cmbClass"), QStringLiteral("Class 2")));
    QCOMPARE(comboItems(screen.combo("cmbSection")),
             (QStringList{QStringLiteral("--- Select Section ---"), QStringLiteral("C")}));
    screen.combo("cmbClass")->setCurrentIndex(0);
    QCOMPARE(screen.combo("cmbSection")->count(), 1);
}

// A class, section and subject triple with no mapping inserts a new row (id 2) holding the
// teacher's id and name. The message reads "Class Class 1" because the text puts "Class" before
// the stored class name.
void TestSubjectTeacherAllocation::newTripleInsertsAndResets()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    addAllocation(fixture, QStringLiteral("Class 2"), QStringLiteral("C"), QStringLiteral("Maths"), staff.amit,
                  QStringLiteral("Amit Roy"));

    Screen screen;
    QVERIFY(screen.chooseAll(QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Science"), staff.zara));
    screen.allocate();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success Mapped"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Academic Node Established: Zara Khan successfully mapped to Science (Class Class 1 - B)."));
    // last() is the highest id, because storedAllocations orders by id.
    QCOMPARE(storedAllocations(fixture).last(),
             (QStringList{QStringLiteral("2"), QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Science"),
                          staff.zara, QStringLiteral("Zara Khan")}));
    // The new row is first; the form is back on its placeholders.
    QCOMPARE(columnTexts(screen.table(), 3), (QStringList{QStringLiteral("Science"), QStringLiteral("Maths")}));
    // The teacher name cell of the new row is bold.
    QVERIFY(screen.table()->item(0, 4)->font().bold());
    // A successful allocation resets every combo to its placeholder.
    for (const char *combo : {"cmbClass", "cmbSection", "cmbSubject", "cmbTeacher"})
        QCOMPARE(screen.combo(combo)->currentIndex(), 0);
    // Resetting the class also empties the section list down to its placeholder.
    QCOMPARE(screen.combo("cmbSection")->count(), 1);
}

// The Class 1, A, Maths triple is already mapped, so only the teacher on that row changes and id 1
// is kept. The Class 2, C, Maths row, with the same subject and teacher, is untouched, which shows
// the lookup matches all three fields.
void TestSubjectTeacherAllocation::existingTripleUpdatesSameRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    addAllocation(fixture, QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Maths"), staff.zara,
                  QStringLiteral("Zara Khan"));
    addAllocation(fixture, QStringLiteral("Class 2"), QStringLiteral("C"), QStringLiteral("Maths"), staff.zara,
                  QStringLiteral("Zara Khan"));

    Screen screen;
    QVERIFY(screen.chooseAll(QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Maths"), staff.amit));
    screen.allocate();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success Updated"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Subject mapping updated! Amit Roy is now teaching Maths (Class Class 1 - A)."));
    QCOMPARE(storedAllocations(fixture),
             (QList<QStringList>{
                 {QStringLiteral("1"), QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Maths"), staff.amit,
                  QStringLiteral("Amit Roy")},
                 {QStringLiteral("2"), QStringLiteral("Class 2"), QStringLiteral("C"), QStringLiteral("Maths"), staff.zara,
                  QStringLiteral("Zara Khan")}}));
    // Same place in the list: still after the newer row.
    QCOMPARE(columnTexts(screen.table(), 4), (QStringList{QStringLiteral("Zara Khan"), QStringLiteral("Amit Roy")}));
}

// The name contains " - ", the separator used in the combo text. Splitting that text at either its
// first or its last " - " would store a wrong name, yet the whole name is stored.
void TestSubjectTeacherAllocation::nameContainingDashStoredWhole()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    const QString id = addStaff(fixture, QStringLiteral("Mary - Ann Joseph"), QStringLiteral("Teacher"));

    Screen screen;
    QVERIFY(screen.chooseAll(QStringLiteral("Class 2"), QStringLiteral("C"), QStringLiteral("Maths"), id));
    QCOMPARE(screen.combo("cmbTeacher")->currentText(), QStringLiteral("%1 - Mary - Ann Joseph").arg(id));
    screen.allocate();

    QCOMPARE(fixture.rows(QStringLiteral("SELECT teacher_id, teacher_name FROM subject_teacher_mapping")),
             (QList<QStringList>{{id, QStringLiteral("Mary - Ann Joseph")}}));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("Mary - Ann Joseph successfully mapped")));
}

// Each row fills every choice and then resets one combo to its placeholder. The Class 3 row has no
// sections at all, so the section stays on its placeholder without a reset.
void TestSubjectTeacherAllocation::incompleteChoiceRefused_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("leftOut");
    QTest::newRow("no class") << QStringLiteral("Class 1") << QStringLiteral("cmbClass");
    QTest::newRow("no section") << QStringLiteral("Class 1") << QStringLiteral("cmbSection");
    QTest::newRow("no subject") << QStringLiteral("Class 1") << QStringLiteral("cmbSubject");
    QTest::newRow("no faculty") << QStringLiteral("Class 1") << QStringLiteral("cmbTeacher");
    QTest::newRow("class without sections") << QStringLiteral("Class 3") << QString();
}

void TestSubjectTeacherAllocation::incompleteChoiceRefused()
{
    QFETCH(QString, className);
    QFETCH(QString, leftOut);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 3', 'C3')"));

    Screen screen;
    QVERIFY(choose(screen.combo("cmbClass"), className));
    // The result is not checked because Class 3 offers no "B"; for that row the choice fails on
    // purpose.
    choose(screen.combo("cmbSection"), QStringLiteral("B"));
    QVERIFY(choose(screen.combo("cmbSubject"), QStringLiteral("Maths")));
    screen.chooseTeacher(staff.zara);
    if (!leftOut.isEmpty())
        screen.combo(leftOut.toLatin1().constData())->setCurrentIndex(0);
    screen.allocate();

    // One warning only: the refusal comes before any database work or success box.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Incomplete Matrices"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please completely configure active Class, Section, Subject, and Faculty fields."));
    QCOMPARE(fixture.count(QStringLiteral("subject_teacher_mapping")), 0);
}

// Clicking a row copies its class, section, subject and teacher into the combos, with the teacher
// matched by id. Allocating another teacher then finds the same triple and updates row 1 in place.
void TestSubjectTeacherAllocation::rowClickCopiesRowAndReallocates()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    addAllocation(fixture, QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Science"), staff.zara,
                  QStringLiteral("Zara Khan"));

    Screen screen;
    clickCell(screen.table(), 0, 3);
    QCOMPARE(screen.combo("cmbClass")->currentText(), QStringLiteral("Class 1"));
    QCOMPARE(screen.combo("cmbSection")->currentText(), QStringLiteral("B"));
    QCOMPARE(screen.combo("cmbSubject")->currentText(), QStringLiteral("Science"));
    QCOMPARE(screen.combo("cmbTeacher")->currentData().toString(), staff.zara);

    screen.chooseTeacher(staff.amit);
    screen.allocate();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success Updated"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, teacher_id, teacher_name FROM subject_teacher_mapping")),
             (QList<QStringList>{{QStringLiteral("1"), staff.amit, QStringLiteral("Amit Roy")}}));
}

// Each row removes one stored value from what the combos offer, after the allocation exists.
// Deleting Class 2 also resets the section, since sections are listed only for a chosen class.
void TestSubjectTeacherAllocation::rowClickWithUnlistedValuesLeavesPlaceholders_data()
{
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QStringList>("resetCombos");
    QTest::newRow("faculty no longer offered")
        << QStringLiteral("UPDATE staff_master SET designation = 'Clerk' WHERE staff_name = 'Amit Roy'")
        << QStringList{QStringLiteral("cmbTeacher")};
    QTest::newRow("class deleted") << QStringLiteral("DELETE FROM classes WHERE class_name = 'Class 2'")
                                   << QStringList{QStringLiteral("cmbClass"), QStringLiteral("cmbSection")};
    QTest::newRow("section deleted") << QStringLiteral("DELETE FROM sections_table WHERE section_name = 'C'")
                                     << QStringList{QStringLiteral("cmbSection")};
    QTest::newRow("subject deleted") << QStringLiteral("DELETE FROM subjects WHERE subject_name = 'Maths'")
                                     << QStringList{QStringLiteral("cmbSubject")};
}

void TestSubjectTeacherAllocation::rowClickWithUnlistedValuesLeavesPlaceholders()
{
    QFETCH(QString, gone);
    QFETCH(QStringList, resetCombos);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    addAllocation(fixture, QStringLiteral("Class 2"), QStringLiteral("C"), QStringLiteral("Maths"), staff.amit,
                  QStringLiteral("Amit Roy"));
    // The change is made before the screen is built, so the combos never list the removed value.
    fixture.exec(gone);

    Screen screen;
    // A previous choice the clicked row must not inherit.
    QVERIFY(screen.chooseAll(QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Science"), staff.zara));
    // Clicking the row must overwrite every combo. Where the row's value is not offered, the combo
    // goes to the placeholder instead of keeping the earlier choice.
    clickCell(screen.table(), 0, 1);

    for (const QString &name : {QStringLiteral("cmbClass"), QStringLiteral("cmbSection"), QStringLiteral("cmbSubject"),
                                QStringLiteral("cmbTeacher")}) {
        // findChild is used here because the names are QStrings, while combo() takes a const
        // char*.
        QComboBox *combo = screen.widget.findChild<QComboBox *>(name);
        if (resetCombos.contains(name))
            QCOMPARE(combo->currentIndex(), 0);
        else
            QVERIFY2(combo->currentIndex() > 0, qPrintable(name));
    }
    // The placeholder left by the click makes the allocation incomplete, so nothing new is stored.
    screen.allocate();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Incomplete Matrices"));
    QCOMPARE(storedAllocations(fixture).size(), 1);
}

// Rows are listed newest first, so row 1 is the older Maths allocation. The trash button deletes
// its own row, whatever row is selected, and asks first.
void TestSubjectTeacherAllocation::trashButtonDeletesItsOwnRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    addAllocation(fixture, QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Maths"), staff.zara,
                  QStringLiteral("Zara Khan"));
    addAllocation(fixture, QStringLiteral("Class 1"), QStringLiteral("B"), QStringLiteral("Science"), staff.amit,
                  QStringLiteral("Amit Roy"));

    Screen screen;
    QTableWidget *table = screen.table();
    QPushButton *trash = cellButton(table, 1, 6); // the older row, Maths
    QCOMPARE(trash->toolTip(), QStringLiteral("Delete this record"));
    QVERIFY(!trash->icon().isNull());

    // Selecting the Science row shows that the button ignores the selection.
    clickCell(table, 0, 1); // another row is the selected one
    prompts.answerButton(QMessageBox::No);
    trash->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Are you sure you want to delete this allocation record?"));
    // Answering No keeps both rows.
    QCOMPARE(fixture.count(QStringLiteral("subject_teacher_mapping")), 2);

    prompts.answerButton(QMessageBox::Yes);
    cellButton(table, 1, 6)->click();
    QCOMPARE(fixture.rows(QStringLiteral("SELECT subject_name FROM subject_teacher_mapping")),
             (QList<QStringList>{{QStringLiteral("Science")}}));
    // The list is refilled, and the form is reset to its placeholders.
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(screen.combo("cmbClass")->currentIndex(), 0);
    // Only the two confirmations were shown: a delete raises no success box.
    QCOMPARE(prompts.messages().size(), 2);
}

// Delete pressed while the subject combo has focus still reaches the delete action. With no
// current row it warns instead of asking. After a row is clicked, Delete on the table asks, and
// only Yes removes the row.
void TestSubjectTeacherAllocation::deleteKeyAsksForTheCurrentRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const Staff staff = addSchool(fixture);
    addAllocation(fixture, QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("Maths"), staff.zara,
                  QStringLiteral("Zara Khan"));

    Screen screen;
    // The test waits for the window to become active before sending keys, so the focus and key
    // events are handled.
    QVERIFY(QTest::qWaitForWindowActive(&screen.widget, ScreenTest::kNoTimeLimit));
    QComboBox *subject = screen.combo("cmbSubject");
    subject->setFocus();
    QTest::keyClick(subject, Qt::Key_Delete);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a record from the table to delete."));

    clickCell(screen.table(), 0, 1);
    prompts.answerButton(QMessageBox::No);
    QTest::keyClick(screen.table(), Qt::Key_Delete);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(fixture.count(QStringLiteral("subject_teacher_mapping")), 1);

    prompts.answerButton(QMessageBox::Yes);
    QTest::keyClick(screen.table(), Qt::Key_Delete);
    QCOMPARE(fixture.count(QStringLiteral("subject_teacher_mapping")), 0);
    // Three boxes in all: a confirmed deletion adds no further message.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Selection Required"), QStringLiteral("Confirm Deletion"),
                                                   QStringLiteral("Confirm Deletion")}));
}

// QTEST_MAIN runs every private slot, and the .moc include supplies the meta-object code for the
// class declared here.
QTEST_MAIN(TestSubjectTeacherAllocation)
#include "tst_subjectteacherallocation.moc"
