// The marks entry sheet driven through its widgets: the choice lists, loading a sheet, saving it, the save keys and what a save refuses.
#include "examstestutil.h"
#include "exams/examselection.h"
#include "exams/marksentry.h"
#include "exams/marksentrydata.h"
#include "exams/mastermarksheet.h"
#include "exams/reportcarddata.h"
#include "exams/toppersdata.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>

using namespace ExamsTest;

// Drives the marks entry screen through its widgets, and also calls the helpers of the selection,
// marks data, master marksheet, report card and toppers code directly. Each slot builds its own
// TestDatabase, ScriptedPrompts and Screen. An answer for ScriptedPrompts must be queued before
// the action that raises the question.
class TestMarksEntry : public QObject
{
    Q_OBJECT

private slots:
    void refreshAndClassChangeFillTheChoices();
    void subjectCodeComesFromTheBoxText_data();
    void subjectCodeComesFromTheBoxText();
    void loadNeedsEveryChoice_data();
    void loadNeedsEveryChoice();
    void loadListsSectionByRollWithStoredMarks();
    void allSectionsListsEverySectionUnderItsOwn();
    void sheetLoadedOverAnotherIsAsFresh();
    void saveStoresTheTypedRowsUnderTheSheet();
    void savingTwiceKeepsOneRowPerStudent();
    void studentWithoutSectionKeepsMarkUnderAllSections();
    void invalidMarksRefuseTheWholeSave_data();
    void invalidMarksRefuseTheWholeSave();
    void saveAfterSelectionChangedRefused_data();
    void saveAfterSelectionChangedRefused();
    void saveKeys_data();
    void saveKeys();
    void returnInCellEditorOnlyEndsTheEdit();
    void otherDesksMarksSurviveAndAreNamed();
    void twoDesksTypingHalvesOfOneSheetBothKept();
    void rowChangeFollowsWhatWasTyped_data();
    void rowChangeFollowsWhatWasTyped();
    void erasedMarkLeavesNoRow();
    void untypedMarkIsNoPaperEverywhere();
    void absenceTypedSavedLoadedAndErased();
    void failedRowKeepsNothing();
    void failedCommitKeepsNothing();
    void typedMarksNeverDroppedUnasked_data();
    void typedMarksNeverDroppedUnasked();
    void markInAnOpenEditorCountsAsTyped();
    void sheetWithoutUnsavedMarksGoesUnasked_data();
    void sheetWithoutUnsavedMarksGoesUnasked();

private:
    // Wraps the window and the widgets the tests touch, each found by object name. The constructor
    // runs loadFilterCombos, so the class, session and exam boxes are filled before any choice is
    // made.
    struct Screen
    {
        marksentry window;
        QComboBox *classes = child<QComboBox>(&window, "cmbClass");
        QComboBox *sections = child<QComboBox>(&window, "cmbSection");
        QComboBox *subjects = child<QComboBox>(&window, "cmbSubject");
        QComboBox *exams = child<QComboBox>(&window, "cmbExamType");
        QTableWidget *grid = child<QTableWidget>(&window, "tableMarks");

        Screen() { window.loadFilterCombos(); }
        // Sets the boxes in the order session, class, section, subject, exam. Class must come
        // before section and subject because choosing a class refills those two boxes. An empty
        // session leaves the session box as it is. ScreenTest::choose is named in full because
        // this member hides it.
        void choose(const QString &className, const QString &section, const QString &subject,
                    const QString &exam = QStringLiteral("Quarterly Exam"), const QString &session = QString())
        {
            if (!session.isEmpty())
                QVERIFY(ScreenTest::choose(child<QComboBox>(&window, "cmbSession"), session));
            QVERIFY(ScreenTest::choose(classes, className));
            QVERIFY(ScreenTest::choose(sections, section));
            QVERIFY(ScreenTest::choose(subjects, subject));
            QVERIFY(ScreenTest::choose(exams, exam));
        }
        // Chooses the sheet and presses the load button. Tests that reload without touching the
        // boxes press that same button directly.
        void load(const QString &className, const QString &section, const QString &subject,
                  const QString &exam = QStringLiteral("Quarterly Exam"))
        {
            choose(className, section, subject, exam);
            child<QPushButton>(&window, "btnLoadStudents")->click();
        }
        // Writes column 6, the obtained marks, through the item with no editor, so the text
        // reaches the grid exactly as given, spaces included.
        void type(int row, const QString &marks) { grid->item(row, 6)->setText(marks); }
        void save() { child<QPushButton>(&window, "btnSaveMarks")->click(); }
    };

    // Class 5 with sections A and B, English and Mathematics; five students.
    static void addSchool(const TestDatabase &fixture)
    {
        // Section A is inserted twice and after B, yet the section box lists A and B once each, so
        // the list is sorted and free of duplicates. ADM-2's name carries spaces that the grid
        // shows trimmed. ADM-1's roll "10" against ADM-2's "2" shows that rolls are ordered as
        // numbers. ADM-4 is admitted to Class 6 under section A, a section Class 6 has no row for.
        addClass(fixture, QStringLiteral("Class 5"), QStringLiteral("C5"));
        addClass(fixture, QStringLiteral("Class 6"), QStringLiteral("C6"));
        addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("B"));
        addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("A"));
        addSection(fixture, QStringLiteral("Class 5"), QStringLiteral("A"));
        addSection(fixture, QStringLiteral("Class 6"), QStringLiteral("C"));
        addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("MAT5"), QStringLiteral("Mathematics"));
        addSubject(fixture, QStringLiteral("Class 5"), QStringLiteral("ENG5"), QStringLiteral("English"));
        addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("SCI6"), QStringLiteral("Science"));
        addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("10"),
                   QStringLiteral("Asha Rao"));
        addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2"),
                   QStringLiteral(" Binu Das "));
        addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("1"),
                   QStringLiteral("Chitra Nair"));
        addStudent(fixture, QStringLiteral("ADM-4"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("1"),
                   QStringLiteral("Dev Iyer"));
    }

    // Flattens each marks_entry row to "student|class|section|exam|code|name|max|pass|obtained",
    // ordered by student, section and subject name. An absence ends in an empty field after the
    // last bar.
    static QStringList storedMarks(const TestDatabase &fixture)
    {
        QStringList rows;
        for (const QStringList &row : fixture.rows(QStringLiteral(
                 "SELECT student_id, class_name, section_name, exam_type, subject_code, subject_name, max_marks, "
                 "pass_marks, obtained_marks FROM marks_entry ORDER BY student_id, section_name, subject_name")))
            rows << row.join(QLatin1Char('|'));
        return rows;
    }
};

// Checks the first refresh: the class and exam boxes, only placeholders in the section and subject
// boxes, and the seven headers. The session box must sit on the current session and also offer the
// session before it.
void TestMarksEntry::refreshAndClassChangeFillTheChoices()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;

    QCOMPARE(screen.window.windowTitle(), QStringLiteral("Student Examination Marks Entry"));
    QCOMPARE(comboItems(screen.classes), (QStringList{"--- Select Class ---", "Class 5", "Class 6"}));
    QCOMPARE(comboItems(screen.sections), QStringList{"--- Select Section ---"});
    QCOMPARE(comboItems(screen.subjects), QStringList{"--- Select Subject ---"});
    QCOMPARE(comboItems(screen.exams), (QStringList{"Quarterly Exam", "Half Yearly Exam", "Annual Exam",
                                                    "Unit Test - I", "Unit Test - II"}));
    QCOMPARE(headerTexts(screen.grid), (QStringList{"Admission No", "Section", "Roll No", "Student Name", "Max Marks",
                                                    "Pass Marks", "Obtained Marks (*)"}));
    // The session the institution works in is proposed, the ones around it offered.
    const QString session = currentSession(fixture);
    QComboBox *sessions = child<QComboBox>(&screen.window, "cmbSession");
    QCOMPARE(sessions->currentText(), session);
    QVERIFY(comboItems(sessions).contains(AcademicSession::previous(session)));

    // Choosing Class 5 fills sections A and B plus "All Sections", and lists subjects as "code -
    // name" in code order even though MAT5 was inserted first. Each subject item keeps its name as
    // item data, and the section box stays on its placeholder.
    QVERIFY(choose(screen.classes, QStringLiteral("Class 5")));
    QCOMPARE(comboItems(screen.sections), (QStringList{"--- Select Section ---", "A", "B", "All Sections"}));
    QCOMPARE(comboItems(screen.subjects),
             (QStringList{"--- Select Subject ---", "ENG5 - English", "MAT5 - Mathematics"}));
    QCOMPARE(screen.subjects->itemData(2).toString(), QStringLiteral("Mathematics"));
    QCOMPARE(screen.sections->currentIndex(), 0);

    // Back on the placeholder: only the placeholders stay.
    screen.classes->setCurrentIndex(0);
    QCOMPARE(comboItems(screen.sections), QStringList{"--- Select Section ---"});
    QCOMPARE(comboItems(screen.subjects), QStringList{"--- Select Subject ---"});

    // The refresh empties the grid and resets the choices.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"),
                QStringLiteral("Annual Exam"));
    // Section A of Class 5 holds ADM-1 and ADM-2, hence two rows. The refresh that follows empties
    // them and resets the boxes without asking, because nothing was typed.
    QCOMPARE(screen.grid->rowCount(), 2);
    screen.window.loadFilterCombos();
    QCOMPARE(screen.grid->rowCount(), 0);
    QCOMPARE(screen.classes->currentIndex(), 0);
    QCOMPARE(comboItems(screen.sections), QStringList{"--- Select Section ---"});
    QCOMPARE(screen.exams->currentText(), QStringLiteral("Quarterly Exam"));
    QVERIFY(prompts.messages().isEmpty());
}

// The code is the text before the first " - ", trimmed. A name that itself contains " - " keeps
// only the part before the first one, a hyphen without blanks stays in the code, and text without
// the separator becomes the code once trimmed.
void TestMarksEntry::subjectCodeComesFromTheBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("code and name") << "ENG5 - English" << "ENG5";
    QTest::newRow("name holding the separator") << "SS5 - Social - Studies" << "SS5";
    QTest::newRow("no separator") << "  ENG5  " << "ENG5";
    QTest::newRow("hyphen without blanks") << "ENG-5 - English" << "ENG-5";
}

void TestMarksEntry::subjectCodeComesFromTheBoxText()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(ExamSelection::subjectCodeFromText(text), code);
}

// A placeholder section or subject blocks the load; "All Sections" or a real section, each with a
// real subject, loads rows without a box.
void TestMarksEntry::loadNeedsEveryChoice_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("loads");
    QTest::newRow("no section") << "--- Select Section ---" << "ENG5 - English" << false;
    QTest::newRow("no subject") << "A" << "--- Select Subject ---" << false;
    QTest::newRow("all sections") << "All Sections" << "ENG5 - English" << true;
    QTest::newRow("one section") << "B" << "MAT5 - Mathematics" << true;
}

// A load with a missing choice must raise exactly the "Input Required" warning and leave the grid
// empty. The rows that do load only check that rows arrived and no box appeared.
void TestMarksEntry::loadNeedsEveryChoice()
{
    QFETCH(QString, section);
    QFETCH(QString, subject);
    QFETCH(bool, loads);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;

    screen.load(QStringLiteral("Class 5"), section, subject);
    if (loads) {
        QVERIFY(prompts.messages().isEmpty());
        QVERIFY(screen.grid->rowCount() > 0);
        return;
    }
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Input Required"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select Class, Section (or All Sections), Subject and Exam Type."));
    QCOMPARE(screen.grid->rowCount(), 0);
}

void TestMarksEntry::loadListsSectionByRollWithStoredMarks()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // ADM-1's stored maximum and pass marks are its own, not 100 and 33.
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Unit Test - I"), QStringLiteral("ENG5"), QStringLiteral("English"), 25, 8, 19.5);
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Annual Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 77);
    Screen screen;

    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"),
                QStringLiteral("Unit Test - I"));
    // Roll 2 before roll 10; only section A. A student without a mark on
    // file shows none, not a 0.0 nobody typed.
    QCOMPARE(screen.grid->rowCount(), 2);
    QCOMPARE(rowTexts(screen.grid, 0), (QStringList{"ADM-2", "A", "2", "Binu Das", "100", "33", ""}));
    QCOMPARE(rowTexts(screen.grid, 1), (QStringList{"ADM-1", "A", "10", "Asha Rao", "25", "8", "19.5"}));

    // Columns 0 to 5 are read-only; only the marks column is editable, tinted and right-aligned.
    // The grid selects one cell at a time, and any key press starts an edit.
    for (int column = 0; column < 6; ++column)
        QVERIFY(!(screen.grid->item(0, column)->flags() & Qt::ItemIsEditable));
    QTableWidgetItem *marks = screen.grid->item(0, 6);
    QVERIFY(marks->flags() & Qt::ItemIsEditable);
    QCOMPARE(marks->background().color(), QColor(QStringLiteral("#FDFDF0")));
    QCOMPARE(marks->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(screen.grid->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(screen.grid->selectionBehavior(), QAbstractItemView::SelectItems);
    QCOMPARE(screen.grid->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(screen.grid->editTriggers() & QAbstractItemView::AnyKeyPressed);
    QVERIFY(prompts.messages().isEmpty());
}

// ADM-3 is admitted in section B, but her mark was stored under A. The all-sections sheet lists
// section A by roll, then B. It shows ADM-3's section as B with her stored 50, 17 and 41.0, so a
// stored mark is found by student, not by its section column.
void TestMarksEntry::allSectionsListsEverySectionUnderItsOwn()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Typed under section A before Chitra's section was corrected to B: still
    // her one mark of the paper, which her own section's sheet shows.
    addMark(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("MAT5"), QStringLiteral("Mathematics"), 50, 17, 41);
    Screen screen;

    screen.load(QStringLiteral("Class 5"), QStringLiteral("All Sections"), QStringLiteral("MAT5 - Mathematics"));
    QCOMPARE(columnTexts(screen.grid, 0), (QStringList{"ADM-2", "ADM-1", "ADM-3"}));
    QCOMPARE(rowTexts(screen.grid, 2), (QStringList{"ADM-3", "B", "1", "Chitra Nair", "50", "17", "41.0"}));

    // Row 0 is ADM-2. Her saved row must go under her own section A and never under "All
    // Sections".
    screen.type(0, QStringLiteral("12"));
    screen.save();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE section_name = 'All Sections'"))
                 .toInt(),
             0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT section_name FROM marks_entry WHERE student_id = 'ADM-2'"))
                 .toString(),
             QStringLiteral("A"));

    // Saved from her own section's sheet, the one row is updated and takes
    // the section it was saved under.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("MAT5 - Mathematics"));
    QCOMPARE(rowTexts(screen.grid, 0).mid(4), (QStringList{"50", "17", "41.0"}));
    screen.type(0, QStringLiteral("44"));
    screen.save();
    QCOMPARE(fixture.rows(QStringLiteral("SELECT section_name, obtained_marks FROM marks_entry "
                                         "WHERE student_id = 'ADM-3'")),
             (QList<QStringList>{{QStringLiteral("B"), QStringLiteral("44")}}));
}

// Loads four sheets in turn on one shown screen and compares each with a fresh screen loading the
// same sheet. Item states, row heights, current cell, selection and scroll position must all
// match. Between loads the test types a mark, moves the current cell to the last row and stretches
// row 0, so the next load must undo each of these.
void TestMarksEntry::sheetLoadedOverAnotherIsAsFresh()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 25, 8, 19.5);
    addAbsence(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 5"), QStringLiteral("B"),
               QStringLiteral("Quarterly Exam"), QStringLiteral("MAT5"), QStringLiteral("Mathematics"), 50, 17);
    // Every item's data and flags, and how the grid stands.
    const auto shown = [](QTableWidget *grid) {
        QStringList states = itemStates(grid, Qt::UserRole + 4);
        for (int row = 0; row < grid->rowCount(); ++row)
            states << QString::number(grid->rowHeight(row));
        return states << QString::number(grid->currentIndex().isValid())
                      << QString::number(grid->selectedItems().size());
    };
    const auto loadAll = [](Screen &screen, const QString &section, const QString &subject) {
        screen.load(QStringLiteral("Class 5"), section, subject);
    };

    // One screen goes from sheet to sheet, typed on, chosen in and resized
    // between them; each sheet is then what a screen of its own shows.
    Screen screen;
    screen.window.show();
    struct Sheet
    {
        QString section;
        QString subject;
    };
    const QList<Sheet> sheets{{QStringLiteral("All Sections"), QStringLiteral("MAT5 - Mathematics")},
                              {QStringLiteral("A"), QStringLiteral("ENG5 - English")},
                              {QStringLiteral("All Sections"), QStringLiteral("ENG5 - English")},
                              {QStringLiteral("All Sections"), QStringLiteral("MAT5 - Mathematics")}};
    // The last sheet repeats the first, so reloading a sheet seen before must not keep traces of
    // it either. Nothing is typed before the first load, so no answer is queued for it.
    for (const Sheet &sheet : sheets) {
        // The mark typed on the sheet before is discarded.
        if (screen.grid->rowCount() > 0)
            prompts.answerButton(QMessageBox::Yes);
        loadAll(screen, sheet.section, sheet.subject);
        Screen fresh;
        fresh.window.show();
        loadAll(fresh, sheet.section, sheet.subject);
        QCOMPARE(screen.grid->rowCount(), fresh.grid->rowCount());
        QCOMPARE(shown(screen.grid), shown(fresh.grid));
        QCOMPARE(screen.grid->verticalScrollBar()->value(), 0);

        screen.type(0, QStringLiteral("12"));
        screen.grid->setCurrentCell(screen.grid->rowCount() - 1, 6);
        screen.grid->verticalHeader()->resizeSection(0, 77);
    }
    // What the last sheet shows is saved as it would be from a screen of its own.
    screen.type(0, QStringLiteral("AB"));
    // Row 0 of the all-sections Mathematics sheet is ADM-2. The "AB" must be stored as her section
    // A row, with 100 and 33 and no obtained marks.
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(storedMarks(fixture).filter(QStringLiteral("ADM-2")),
             QStringList{"ADM-2|Class 5|A|Quarterly Exam|MAT5|Mathematics|100|33|"});
}

// ADM-2 is row 0 in section A. The padded 88.5 is stored as 88.5 and the empty row 1 stores
// nothing, so the box counts one student.
void TestMarksEntry::saveStoresTheTypedRowsUnderTheSheet()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("MAT5 - Mathematics"),
                QStringLiteral("Half Yearly Exam"));
    screen.type(0, QStringLiteral(" 88.5 "));
    screen.type(1, QString()); // left empty: no mark, not a 0
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    QCOMPARE(storedMarks(fixture), (QStringList{"ADM-2|Class 5|A|Half Yearly Exam|MAT5|Mathematics|100|33|88.5"}));
    // The row belongs to the session of the sheet.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT academic_session FROM marks_entry")).toString(),
             currentSession(fixture));
    QCOMPARE(screen.grid->item(0, 6)->text(), QStringLiteral(" 88.5 ")); // the grid is not reloaded
}

// The stored row has the code OLD but the name English, with 40 and 14, and the ENG5 English sheet
// still shows it, so the sheet finds a mark by subject name. Two saves update that single row:
// maximum and pass stay 40 and 14, the code becomes ENG5 and the mark becomes the last typed 36.
void TestMarksEntry::savingTwiceKeepsOneRowPerStudent()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("OLD"), QStringLiteral("English"), 40, 14, 30);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    QCOMPARE(rowTexts(screen.grid, 0).mid(4), (QStringList{"40", "14", "30.0"}));
    screen.type(0, QStringLiteral("35"));
    screen.save();
    screen.type(0, QStringLiteral("36"));
    screen.save();

    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 1);
    // The stored maximum and pass marks were kept; the code follows the box.
    QCOMPARE(storedMarks(fixture), (QStringList{"ADM-2|Class 5|A|Quarterly Exam|ENG5|English|40|14|36"}));
}

// ADM-9 has an empty section and is listed first on the all-sections sheet. With no section of her
// own, her mark is stored under "All Sections". A reload shows 64.0, and saving it unchanged keeps
// the stored 64.
void TestMarksEntry::studentWithoutSectionKeepsMarkUnderAllSections()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addStudent(fixture, QStringLiteral("ADM-9"), QStringLiteral("Class 5"), QString(), QStringLiteral("7"),
               QStringLiteral("Esha Pillai"));
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("All Sections"), QStringLiteral("ENG5 - English"));
    const int row = rowWith(screen.grid, 0, QStringLiteral("ADM-9"));
    QCOMPARE(row, 0); // an empty section sorts first
    screen.type(row, QStringLiteral("64"));
    screen.save();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT section_name FROM marks_entry WHERE student_id = 'ADM-9'")).toString(),
             QStringLiteral("All Sections"));

    // Loading again shows the stored mark, so the next save keeps it.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("All Sections"), QStringLiteral("ENG5 - English"));
    QCOMPARE(screen.grid->item(row, 6)->text(), QStringLiteral("64.0"));
    screen.save();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry WHERE student_id = 'ADM-9'"))
                 .toDouble(),
             64.0);
}

// The maximum here is 100. Values that parse but fall outside 0 to 100 get the "between" text.
// Words, a comma decimal, nan, inf and 1e30 get the "a number between" text, so 1e30 is treated
// like text that is no number. "Row 2" is the second grid row, counted from 1.
void TestMarksEntry::invalidMarksRefuseTheWholeSave_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("text");
    QTest::newRow("above the maximum") << "100.5" << "Row 2: Obtained marks must be between 0 and 100.";
    QTest::newRow("below zero") << "-1" << "Row 2: Obtained marks must be between 0 and 100.";
    QTest::newRow("words") << "absent" << "Row 2: Obtained marks must be a number between 0 and 100.";
    QTest::newRow("comma decimal") << "45,5" << "Row 2: Obtained marks must be a number between 0 and 100.";
    QTest::newRow("not a number") << "nan" << "Row 2: Obtained marks must be a number between 0 and 100.";
    QTest::newRow("infinite") << "inf" << "Row 2: Obtained marks must be a number between 0 and 100.";
    QTest::newRow("1e30") << "1e30" << "Row 2: Obtained marks must be a number between 0 and 100.";
}

// Row 0 holds exactly the maximum, which is valid. One bad row must give a single critical box and
// leave the table empty, so the valid row is not stored either.
void TestMarksEntry::invalidMarksRefuseTheWholeSave()
{
    QFETCH(QString, marks);
    QFETCH(QString, text);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("100")); // the maximum itself is a mark
    screen.type(1, marks);
    screen.save();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid Marks"));
    QCOMPARE(prompts.lastMessage().text, text);
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
}

// Each row changes one choice after loading Class 5, section A, English, Quarterly Exam. "All
// Sections" counts as a change even though it includes A, and the last row moves only the session
// box, to the session before the current one.
void TestMarksEntry::saveAfterSelectionChangedRefused_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<bool>("otherSession");
    QTest::newRow("other class") << "Class 6" << "C" << "SCI6 - Science" << "Quarterly Exam" << false;
    QTest::newRow("other section") << "Class 5" << "B" << "ENG5 - English" << "Quarterly Exam" << false;
    QTest::newRow("all sections") << "Class 5" << "All Sections" << "ENG5 - English" << "Quarterly Exam" << false;
    QTest::newRow("other subject") << "Class 5" << "A" << "MAT5 - Mathematics" << "Quarterly Exam" << false;
    QTest::newRow("other exam") << "Class 5" << "A" << "ENG5 - English" << "Annual Exam" << false;
    QTest::newRow("other session") << "Class 5" << "A" << "ENG5 - English" << "Quarterly Exam" << true;
}

// After loading and typing 50, the boxes are moved and Save is pressed. The warning names all five
// choices and nothing is stored. An empty session argument leaves the session box alone.
void TestMarksEntry::saveAfterSelectionChangedRefused()
{
    QFETCH(QString, className);
    QFETCH(QString, section);
    QFETCH(QString, subject);
    QFETCH(QString, exam);
    QFETCH(bool, otherSession);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("50"));
    screen.choose(className, section, subject, exam,
                  otherSession ? AcademicSession::previous(currentSession(fixture)) : QString());
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Changed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("The session, class, section, subject or exam type has changed since the sheet was "
                            "loaded. Please click Submit to load the sheet again before saving."));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
}

// Ctrl+S, Return, keypad Enter and Shift+Return save; Ctrl+Shift+S and a plain S do not. So an
// extra Shift stops the S shortcut, while Shift on Return does not.
void TestMarksEntry::saveKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << false;
}

// The key is first sent before any sheet is loaded, where it must raise nothing. After loading and
// typing 40 for ADM-2, a saving key stores one row with a single "Success" box; any other key
// leaves both the table and the prompts empty.
void TestMarksEntry::saveKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, saves);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;

    // An empty grid: the keys do nothing.
    QTest::keyClick(&screen.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(prompts.messages().isEmpty());

    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("40"));
    QTest::keyClick(&screen.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), saves ? 1 : 0);
    QCOMPARE(prompts.messageTitles(), saves ? QStringList{QStringLiteral("Success")} : QStringList());
}

// An editor opened on ADM-2's marks cell takes 58, and Return inside it only ends the edit,
// storing and raising nothing. Return sent afterwards to the grid reaches the window's save, which
// stores the committed 58.
void TestMarksEntry::returnInCellEditorOnlyEndsTheEdit()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.window.show();
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.grid->setCurrentCell(0, 6);
    screen.grid->editItem(screen.grid->item(0, 6));
    auto *editor = screen.grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("58"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits once events run.
    QTRY_COMPARE_WITH_TIMEOUT(screen.grid->item(0, 6)->text(), QStringLiteral("58"), ScreenTest::kNoTimeLimit);
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
    QVERIFY(prompts.messages().isEmpty());

    // Return on the grid itself reaches the window and saves.
    QTest::keyClick(screen.grid, Qt::Key_Return);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry WHERE student_id = 'ADM-2'")).toDouble(),
             58.0);
}

// ADM-5, with roll 11, makes the order ADM-2, ADM-1, ADM-5. The sheet loads with ADM-2 empty and
// ADM-1 at 61; the other desk then stores 70 for ADM-2 and moves ADM-1 to 65.
void TestMarksEntry::otherDesksMarksSurviveAndAreNamed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("11"),
               QStringLiteral("Farah Khan"));
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 61);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    QCOMPARE(columnTexts(screen.grid, 0), (QStringList{"ADM-2", "ADM-1", "ADM-5"}));

    // Meanwhile the other desk, on its own connection, stores a mark for a
    // row this sheet shows empty and changes the one it shows as 61.
    {
        // OtherDesk opens its own connection to the fixture's database file, and the inner scope
        // ends it before this desk saves.
        OtherDesk other(fixture.filePath());
        QVERIFY(other.isOpen());
        QSqlQuery write(other.db());
        QVERIFY(write.exec(QStringLiteral(
            "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, "
            "max_marks, pass_marks, obtained_marks, academic_session) VALUES ('ADM-2', 'Class 5', 'A', "
            "'Quarterly Exam', 'ENG5', 'English', 100, 33, 70, '%1')").arg(currentSession(fixture))));
        QVERIFY(write.exec(QStringLiteral("UPDATE marks_entry SET obtained_marks = 65 WHERE student_id = 'ADM-1'")));
    }

    // This desk types two marks and leaves the 61 it shows untouched: that
    // row is neither written nor named, and the other desk's 65 stays.
    screen.type(0, QStringLiteral("80"));
    screen.type(2, QStringLiteral("80"));
    // Of the two typed rows, ADM-5 is stored. ADM-2 is refused because its stored mark no longer
    // matches what was loaded, and the box names it with its current 70.0 of 100.
    screen.save();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Marks Changed Elsewhere"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Marks saved successfully for 1 students.\n\n1 rows were left as they are: another desk "
                            "changed their marks after this sheet was loaded. Click Submit to load the sheet again and "
                            "see them.\nRow 1 (ADM-2): now 70.0 of 100"));
    QCOMPARE(storedMarks(fixture),
             (QStringList{"ADM-1|Class 5|A|Quarterly Exam|ENG5|English|100|33|65",
                          "ADM-2|Class 5|A|Quarterly Exam|ENG5|English|100|33|70",
                          "ADM-5|Class 5|A|Quarterly Exam|ENG5|English|100|33|80"}));

    // This desk's own save is no other desk's: saving again writes its row.
    screen.type(2, QStringLiteral("82"));
    // The 80 this desk stored for ADM-5 becomes the baseline for that row, so the 82 is written
    // without being named as a change from elsewhere.
    screen.save();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry WHERE student_id = 'ADM-5'")).toDouble(),
             82.0);
    QVERIFY(!prompts.lastMessage().text.contains(QStringLiteral("ADM-5")));

    // Loaded again, the sheet shows the other desk's marks and saves. The
    // mark this desk typed over the other desk's is still unsaved: asked first.
    prompts.answerButton(QMessageBox::Yes);
    // The queued Yes answers the question raised by ADM-2's unsaved 80. After the reload, the grid
    // holds the stored 70.0, 65.0 and 82.0, and the 71 typed over the 70 is saved as an ordinary
    // change.
    child<QPushButton>(&screen.window, "btnLoadStudents")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Unsaved Marks"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("The mark typed for 1 student ")));
    QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"70.0", "65.0", "82.0"}));
    screen.type(0, QStringLiteral("71"));
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry WHERE student_id = 'ADM-2'")).toDouble(),
             71.0);
}

// Section B ends up with seven students: ADM-3 with roll 1, and ADM-32 to ADM-37 with rolls 2 to
// 7. Both screens load the sheet before either one saves.
void TestMarksEntry::twoDesksTypingHalvesOfOneSheetBothKept()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Section B: ADM-3 and six more, seven rows.
    for (int roll = 2; roll <= 7; ++roll)
        addStudent(fixture, QStringLiteral("ADM-3%1").arg(roll), QStringLiteral("Class 5"), QStringLiteral("B"),
                   QString::number(roll), QStringLiteral("Student %1").arg(roll));
    // Two teachers share the sheet: both load it before either saves.
    Screen first;
    Screen second;
    first.load(QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("ENG5 - English"));
    second.load(QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("ENG5 - English"));
    // Rolls order the grid, so ADM-3 comes first and ADM-32 to ADM-37 follow.
    QCOMPARE(columnTexts(first.grid, 0), (QStringList{"ADM-3", "ADM-32", "ADM-33", "ADM-34", "ADM-35", "ADM-36", "ADM-37"}));

    // The first types rows 1-3, the second rows 5-7; nobody types row 4.
    for (int row = 0; row < 3; ++row)
        first.type(row, QString::number(70 + row));
    // The second desk types 80 plus the row number for rows 4 to 6, giving 84, 85 and 86. Row 3,
    // ADM-34, is typed and stored by neither desk. Each save reports three students, and neither
    // flags the other's rows.
    for (int row = 4; row < 7; ++row)
        second.type(row, QString::number(80 + row));
    first.save();
    second.save();
    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success"}));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 3 students."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, obtained_marks FROM marks_entry ORDER BY student_id")),
             (QList<QStringList>{{"ADM-3", "70"}, {"ADM-32", "71"}, {"ADM-33", "72"}, {"ADM-35", "84"},
                                 {"ADM-36", "85"}, {"ADM-37", "86"}}));

    // The second desk, not loaded again, types over a row the first desk
    // saved after it loaded: only that row is named; the first desk's other
    // rows, left as the second desk loaded them, are neither written nor
    // named, and neither is the second desk's own earlier save.
    prompts.clear();
    // Row 1 is ADM-32, which the first desk stored as 71 after the second desk loaded it empty;
    // row 3 is ADM-34, still empty on file. Only ADM-34's 66 is stored, and only ADM-32 is named,
    // with its current 71.0.
    second.type(1, QStringLiteral("60"));
    second.type(3, QStringLiteral("66"));
    second.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Marks Changed Elsewhere"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Marks saved successfully for 1 students.\n\n1 rows were left as they are: another desk "
                            "changed their marks after this sheet was loaded. Click Submit to load the sheet again and "
                            "see them.\nRow 2 (ADM-32): now 71.0 of 100"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, obtained_marks FROM marks_entry ORDER BY student_id")),
             (QList<QStringList>{{"ADM-3", "70"}, {"ADM-32", "71"}, {"ADM-33", "72"}, {"ADM-34", "66"},
                                 {"ADM-35", "84"}, {"ADM-36", "85"}, {"ADM-37", "86"}}));
}

// Each row gives what is on file, the cell text and the current maximum, plus the expected
// RowChange. An invalid QVariant means no stored row; a null double means an absence. A stored
// 33.33 shown as "33.3" and left alone is no change, so the rounded text never overwrites the
// finer mark. A new maximum turns an unchanged 40 into a Store. Words count as a Store here. "AB"
// is matched whatever its case and surrounding blanks.
void TestMarksEntry::rowChangeFollowsWhatWasTyped_data()
{
    using MarksEntryData::RowChange;
    QTest::addColumn<QVariant>("stored");  // the obtained marks on file; invalid: no row; null: an absence
    QTest::addColumn<QString>("text");     // the cell now
    QTest::addColumn<double>("maximum");   // the row's maximum now (100 on file)
    QTest::addColumn<int>("change");
    const QVariant none;
    const QVariant absence(QMetaType::fromType<double>());
    QTest::newRow("no mark, left empty") << none << "" << 100.0 << int(RowChange::None);
    QTest::newRow("no mark, typed") << none << "45" << 100.0 << int(RowChange::Store);
    QTest::newRow("no mark, 0 typed") << none << "0" << 100.0 << int(RowChange::Store);
    QTest::newRow("no mark, words typed") << none << "absent" << 100.0 << int(RowChange::Store);
    QTest::newRow("mark left as shown") << QVariant(70.0) << " 70.0 " << 100.0 << int(RowChange::None);
    QTest::newRow("mark shown rounded") << QVariant(33.33) << "33.3" << 100.0 << int(RowChange::None);
    QTest::newRow("same mark in other words") << QVariant(70.0) << "70" << 100.0 << int(RowChange::None);
    QTest::newRow("mark changed") << QVariant(70.0) << "71" << 100.0 << int(RowChange::Store);
    QTest::newRow("mark erased") << QVariant(70.0) << "" << 100.0 << int(RowChange::Clear);
    QTest::newRow("imported mark, other maximum") << QVariant(40.0) << "40" << 50.0 << int(RowChange::Store);
    QTest::newRow("imported line without a mark") << none << "" << 50.0 << int(RowChange::None);
    QTest::newRow("no mark, AB typed") << none << "AB" << 100.0 << int(RowChange::Store);
    QTest::newRow("absence left as shown") << absence << "AB" << 100.0 << int(RowChange::None);
    QTest::newRow("absence in other letters") << absence << " ab " << 100.0 << int(RowChange::None);
    QTest::newRow("absence erased") << absence << "" << 100.0 << int(RowChange::Clear);
    QTest::newRow("absence given a mark") << absence << "0" << 100.0 << int(RowChange::Store);
    QTest::newRow("mark made an absence") << QVariant(70.0) << "Ab" << 100.0 << int(RowChange::Store);
}

// Builds an EntryRow the way a load would: a stored row gets a maximum of 100 and a pass mark of
// 33. loadedText comes from shownMark, so the comparison starts from what the grid would have
// shown. The typed text and the current maximum are set on top before changeOf is called.
void TestMarksEntry::rowChangeFollowsWhatWasTyped()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, text);
    QFETCH(double, maximum);
    QFETCH(int, change);
    MarksEntryData::EntryRow row;
    if (stored.isValid()) {
        row.loaded.stored = true;
        row.loaded.obtained = stored;
        row.loaded.maximum = 100.0;
        row.loaded.pass = 33.0;
    }
    row.loadedText = MarksEntryData::shownMark(row.loaded);
    row.obtainedText = text;
    row.maxMarks = maximum;
    row.passMarks = 33.0;
    QCOMPARE(int(MarksEntryData::changeOf(row)), change);
}

// ADM-1's 61 and ADM-2's 50 are on file, and both cells are erased after the other desk moved
// ADM-2 to 52. ADM-1's row is deleted and counts as the one saved student. ADM-2's erasure is
// refused, and the row is named with its current 52.0.
void TestMarksEntry::erasedMarkLeavesNoRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 61);
    addMark(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 50);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"50.0", "61.0"}));
    {
        OtherDesk other(fixture.filePath());
        QVERIFY(QSqlQuery(other.db()).exec(
            QStringLiteral("UPDATE marks_entry SET obtained_marks = 52 WHERE student_id = 'ADM-2'")));
    }

    // Both marks erased: ADM-1's row goes (the paper is no longer hers);
    // ADM-2's, changed meanwhile, stays and is named.
    screen.type(0, QString());
    screen.type(1, QString());
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Marks Changed Elsewhere"));
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Marks saved successfully for 1 students.")),
             qPrintable(prompts.lastMessage().text));
    QVERIFY2(prompts.lastMessage().text.endsWith(QStringLiteral("\nRow 1 (ADM-2): now 52.0 of 100")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(storedMarks(fixture), (QStringList{"ADM-2|Class 5|A|Quarterly Exam|ENG5|English|100|33|52"}));

    // ADM-2's erasure was not saved: reloading asks first.
    prompts.answerButton(QMessageBox::Yes);
    // The queued Yes answers the question about the unsaved erasure. The reloaded grid holds the
    // stored 52.0 for ADM-2 and an empty cell for ADM-1, whose row is gone.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Unsaved Marks"));
    QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"52.0", ""}));
}

// Only ADM-2's English 45 is saved, and ADM-1 is left empty. The master marksheet, the report card
// and the toppers list are then built straight from the database, to check that the empty cell
// left nothing any of them counts.
void TestMarksEntry::untypedMarkIsNoPaperEverywhere()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("45")); // ADM-2; ADM-1 left empty
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    const QSqlDatabase db = fixture.db();
    const QString exam = QStringLiteral("Quarterly Exam");

    // The master marksheet: a dash, and totals over nothing.
    const QString session = currentSession(fixture);
    // On the sheet, ADM-2 shows 45.0 with a dash for Mathematics, 45.0 of 100.0 and 45.00%. ADM-1
    // shows two dashes and totals of 0, so a missing paper adds nothing to the maximum either.
    const MasterMarksheet::Sheet sheet =
        MasterMarksheet::build(db, QStringLiteral("Class 5"), session, exam, QStringLiteral("A"));
    QCOMPARE(sheet.records.value(1),
             (QStringList{"ADM-2", "2", "Binu Das", "A", "45.0", "-", "45.0", "100.0", "45.00%"}));
    QCOMPARE(sheet.records.value(2), (QStringList{"ADM-1", "10", "Asha Rao", "A", "-", "-", "0", "0", "0.00%"}));

    // An empty cell is no paper of the student's, not an absence: the
    // report card finds no marks rather than an English of 0, detained.
    const ReportCardData::Transcript transcript =
        ReportCardData::compileTranscript(db, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), session, exam);
    QCOMPARE(ReportCardData::statusOf(transcript).text, QStringLiteral("No marks found for this student/exam."));

    // The toppers list ranks only the student with a mark.
    const ToppersData::Ranking ranking = ToppersData::loadRanking(db, QStringLiteral("Class 5"), session, exam);
    QVERIFY(ranking.ok);
    QCOMPARE(ranking.students.size(), 1);
    QCOMPARE(ranking.students.first().studentId, QStringLiteral("ADM-2"));
    QCOMPARE(ToppersData::summaryText(ranking.students),
             QStringLiteral("Class Performance Summary → Total Students: 1 | Passed: 1 | Pass Ratio: 100.00%"));
}

// "ab " with a trailing blank is read as an absence and stored as a row without obtained marks, so
// two students are counted.
void TestMarksEntry::absenceTypedSavedLoadedAndErased()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.window.show();
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("ab ")); // ADM-2
    screen.type(1, QStringLiteral("61"));  // ADM-1
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 2 students."));
    // The absence is the student's row for the paper, without obtained marks.
    QCOMPARE(storedMarks(fixture), (QStringList{"ADM-1|Class 5|A|Quarterly Exam|ENG5|English|100|33|61",
                                                "ADM-2|Class 5|A|Quarterly Exam|ENG5|English|100|33|"}));
    QVERIFY(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry WHERE student_id = 'ADM-2'"))
                .isNull());

    // Loaded again it shows "AB"; saved again as it stands, it is no change.
    prompts.clear();
    // Everything was saved, so the reload raises no prompt, and the absence comes back as "AB".
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    QVERIFY(prompts.prompts().isEmpty());
    QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"AB", "61.0"}));
    // "Ab" typed over the shown "AB" is no change, so the save counts zero students.
    screen.type(0, QStringLiteral("Ab"));
    screen.save();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 0 students."));

    // Erased, the absence is asked about like any typed mark, then deleted.
    screen.type(0, QString());
    // Closing with the erased absence unsaved asks first and the window stays open. The following
    // save deletes the row, which counts as one student.
    screen.window.close();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Unsaved Marks"));
    QVERIFY(screen.window.isVisible());
    screen.save();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    QCOMPARE(storedMarks(fixture), (QStringList{"ADM-1|Class 5|A|Quarterly Exam|ENG5|English|100|33|61"}));
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"", "61.0"}));
}

// Writes of ADM-2 rows are refused. ADM-2 (row 0) gets 70, and ADM-1 (row 1), already on file with
// 61, gets 99. The debug line counts the failing row from 0, while the box counts it from 1; ADM-1
// still holds 61, so nothing of the save is kept.
void TestMarksEntry::failedRowKeepsNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 61);
    refuseWrites(fixture, QStringLiteral("marks_entry"), QStringLiteral("student_id"), QStringLiteral("ADM-2"));
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("70"));
    screen.type(1, QStringLiteral("99"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Save Error at row 0 : .*refused by test")));
    screen.save();

    // A clerk has no console: the box names the row that failed and why.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to save some marks; nothing was stored.\nRow 1 (ADM-2): refused by test"));
    QCOMPARE(storedMarks(fixture), (QStringList{"ADM-1|Class 5|A|Quarterly Exam|ENG5|English|100|33|61"}));
}

// The marks row is written and the trigger leaves a deferred foreign-key breach, so the commit
// fails. The Database Error box carries SQLite's text, and neither marks_entry nor test_child
// keeps a row.
void TestMarksEntry::failedCommitKeepsNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    failCommitsAfterWritesTo(fixture, QStringLiteral("marks_entry"));
    Screen screen;
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("70"));
    screen.save();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("FOREIGN KEY")));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
    QCOMPARE(fixture.count(QStringLiteral("test_child")), 0);
}

// Builds eight rows: each of four actions, once answered No and once Yes. The ending of the
// question names the action.
void TestMarksEntry::typedMarksNeverDroppedUnasked_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("discard");
    QTest::addColumn<QString>("question");
    const QString asked = QStringLiteral("The mark typed for 1 student on this sheet has not been saved.\n\n"
                                         "Discard it and %1?");
    for (const bool discard : {false, true}) {
        const char *answer = discard ? "Yes" : "No";
        QTest::addRow("load another sheet, %s", answer) << "load" << discard << asked.arg("load the sheet");
        QTest::addRow("close the window, %s", answer) << "close" << discard << asked.arg("close the window");
        QTest::addRow("opened again from the menu, %s", answer) << "refresh" << discard
                                                                << asked.arg("start a new sheet");
        QTest::addRow("import a file, %s", answer) << "import" << discard << asked.arg("import a file");
    }
}

// After 45 is typed for ADM-2, the boxes are moved to another sheet and the action is taken with
// the answer already queued. The first prompt must be the Yes/No question with No as the default,
// and nothing is stored either way.
void TestMarksEntry::typedMarksNeverDroppedUnasked()
{
    QFETCH(QString, action);
    QFETCH(bool, discard);
    QFETCH(QString, question);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.window.show();
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("45"));

    // The boxes are set on another sheet first.
    screen.choose(QStringLiteral("Class 6"), QStringLiteral("C"), QStringLiteral("SCI6 - Science"),
                  QStringLiteral("Annual Exam"));
    // The answer must be queued before the action, because the action raises the question at once.
    prompts.answerButton(discard ? QMessageBox::Yes : QMessageBox::No);
    if (action == QLatin1String("load")) {
        child<QPushButton>(&screen.window, "btnLoadStudents")->click();
    } else if (action == QLatin1String("close")) {
        screen.window.close();
    } else if (action == QLatin1String("refresh")) {
        screen.window.loadFilterCombos();
    } else {
        child<QPushButton>(&screen.window, "btnImportExcel")->click();
    }

    const RecordedPrompt asked = prompts.prompts().value(0);
    QCOMPARE(asked.title, QStringLiteral("Unsaved Marks"));
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 0);
    if (!discard) {
        // No keeps the typed mark on its sheet, and the boxes go back to
        // that sheet: Save stores it at once.
        QCOMPARE(prompts.prompts().size(), 1);
        QVERIFY(screen.window.isVisible());
        QCOMPARE(columnTexts(screen.grid, 6), (QStringList{"45", ""}));
        QCOMPARE(screen.classes->currentText(), QStringLiteral("Class 5"));
        QCOMPARE(screen.sections->currentText(), QStringLiteral("A"));
        QCOMPARE(screen.subjects->currentText(), QStringLiteral("ENG5 - English"));
        QCOMPARE(screen.exams->currentText(), QStringLiteral("Quarterly Exam"));
        screen.save();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QCOMPARE(storedMarks(fixture), (QStringList{"ADM-2|Class 5|A|Quarterly Exam|ENG5|English|100|33|45"}));
        return;
    }
    if (action == QLatin1String("import")) {
        // The file dialog follows (and, left without a file, changes nothing).
        QCOMPARE(prompts.prompts().value(1).kind, QStringLiteral("open"));
        return;
    }
    // With Yes, the 45 is gone from the grid, and the window stays shown for every action except
    // close.
    QVERIFY(!columnTexts(screen.grid, 6).contains(QStringLiteral("45")));
    QCOMPARE(screen.window.isVisible(), action != QLatin1String("close"));
    // Nothing is left to ask about when the window comes back.
    screen.window.loadFilterCombos();
    // A further refresh must not ask again: the prompt count stays at one because the discarded
    // mark left nothing unsaved.
    QCOMPARE(prompts.prompts().size(), 1);
}

// ADM-2's 45 is in its item, while ADM-1's 61 sits in an open editor, not yet committed. Closing
// asks about both, counting two students. Afterwards the item holds 61, so the editor's text
// reached the item.
void TestMarksEntry::markInAnOpenEditorCountsAsTyped()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    screen.window.show();
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    screen.type(0, QStringLiteral("45"));
    screen.grid->setCurrentCell(1, 6);
    screen.grid->editItem(screen.grid->item(1, 6));
    auto *editor = screen.grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("61"));

    // The close button leaves the editor open: its mark is asked about with
    // the other one and kept.
    screen.window.close();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Unsaved Marks")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks typed for 2 students on this sheet have not been "
                                                        "saved.\n\nDiscard them and close the window?"));
    QVERIFY(screen.window.isVisible());
    QCOMPARE(screen.grid->item(1, 6)->text(), QStringLiteral("61"));
}

// In the last row, "61" is typed for ADM-1, whose stored 61 is shown as 61.0. Being no change, it
// counts as nothing unsaved.
void TestMarksEntry::sheetWithoutUnsavedMarksGoesUnasked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing typed") << QString() << false;
    QTest::newRow("typed and saved") << "45" << true;
    QTest::newRow("the mark typed as loaded") << "61" << false;
}

// Row 1 is ADM-1. Whatever was typed, loading another subject and closing the window must raise no
// prompt, and the close must hide the window.
void TestMarksEntry::sheetWithoutUnsavedMarksGoesUnasked()
{
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 5"), QStringLiteral("A"),
            QStringLiteral("Quarterly Exam"), QStringLiteral("ENG5"), QStringLiteral("English"), 100, 33, 61);
    Screen screen;
    screen.window.show();
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("ENG5 - English"));
    if (!typed.isEmpty())
        screen.type(1, typed);
    if (saved)
        screen.save();
    prompts.clear();

    // The Mathematics sheet of the same section lists the same two students.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("MAT5 - Mathematics"));
    QVERIFY(prompts.prompts().isEmpty());
    QCOMPARE(screen.grid->rowCount(), 2);
    screen.window.close();
    QVERIFY(prompts.prompts().isEmpty());
    QVERIFY(!screen.window.isVisible());
}

// QTEST_MAIN supplies main() and runs every private slot, running each data-driven slot once per
// row.
QTEST_MAIN(TestMarksEntry)
#include "tst_marksentry.moc"
