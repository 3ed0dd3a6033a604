// Questions that destroy data default to the safe answer: Enter on them changes nothing.
#include "academic/classmaster.h"
#include "academic/classteacherassignment.h"
#include "academic/classteacherdata.h"
#include "academic/sectionmaster.h"
#include "academic/subjectmaster.h"
#include "academic/subjectteacherallocation.h"
#include "core/clearallrecords.h"
#include "core/databasebackup.h"
#include "core/databaserestore.h"
#include "core/logoutwipe.h"
#include "core/prompts.h"
#include "payroll/salarysetup.h"
#include "staff/leavedata.h"
#include "staff/leavemanagement.h"
#include "staff/staffexitmanager.h"
#include "staff/staffmaster.h"
#include "students/studentadmission.h"
#include "support/scriptedprompts.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

namespace {

// Qt's own message boxes, each answered by pressing Enter as soon as it is
// up; the one file dialog of the restore gets a prepared answer.
class EnterPressingPrompts : public WidgetPromptHandler
{
public:
    // Installing itself in the constructor routes every question the screens ask through this
    // object; the destructor uninstalls it, so each test's handler lives exactly as long as its
    // local variable.
    EnterPressingPrompts() { Prompts::setHandler(this); }
    ~EnterPressingPrompts() override { Prompts::setHandler(nullptr); }

    // Path returned for every open-file question, set before the action runs so the restore
    // screens are offered a real database that differs from the fixture.
    QString fileToOpen;
    // Title of each message box shown, in order; the tests compare it with a one-element list, so
    // exactly one question must have been asked.
    QStringList titles;
    // Button each shown box returned, kept in step with titles.
    QList<QMessageBox::StandardButton> answers;

    // All arguments are ignored: whatever caption, folder or filter the screen asks with, the same
    // prepared path comes back.
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fileToOpen;
    }

    // The student's profile card, opened to edit the student: its Edit button.
    int dialog(QDialog *card) override
    {
        // The card is never run modally here; its Edit button, when it has one, is clicked
        // directly, and the card's current result is returned as its answer.
        if (auto *edit = card->findChild<QPushButton *>(QStringLiteral("btnProfileEdit")))
            edit->click();
        return card->result();
    }

    // Records the title, queues an Enter press, then shows the real Qt box through the base
    // handler, so the answer is whatever the box's own default yields.
    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        titles << title;
        // A zero-delay timer fires only once the base handler's modal box is running its event
        // loop, so the key reaches the box just shown; Return activates its default button.
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        // The base call blocks until the box closes, so the answer is stored before the screen's
        // code sees it.
        answers << WidgetPromptHandler::message(icon, parent, title, text, buttons, defaultButton);
        return answers.last();
    }
};

// Actions reached without picking a record first; each ends in one Yes/No question.
enum class Question { LogoutWipe, RestoreDesk, BackupDeskRestore, ResetConsole };

// Screens with a record to remove; staff exit marks a member rather than deleting a row.
enum class DeleteScreen {
    Class,
    Section,
    Subject,
    Staff,
    SalarySetup,
    Leave,
    ClassTeacher,
    SubjectTeacher,
    Student,
    StaffExit,
};

// Snapshot of every schema object's name, then every classes row in id order, so a dropped, added
// or changed table or class row shows in a comparison.
QList<QStringList> contents(const TestDatabase &fixture)
{
    QList<QStringList> all = fixture.rows(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name"));
    all << fixture.rows(QStringLiteral("SELECT * FROM classes ORDER BY id"));
    return all;
}

// An unreadable file yields an empty array, so the before and after reads still compare.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drives the destructive action up to its question. True when the action
// went ahead; only the logout wipe tells.
bool askQuestion(Question question)
{
    // Every screen is built without a parent and left alive; the click returns only after the
    // question is answered, because message blocks.
    switch (question) {
    case Question::LogoutWipe:
        // The only action that reports whether it went ahead; the test expects false.
        return confirmAndWipeAllData(nullptr);
    case Question::RestoreDesk:
        (new databaserestore(nullptr))->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        break;
    case Question::BackupDeskRestore:
        (new databasebackup(nullptr))->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        break;
    case Question::ResetConsole: {
        auto *console = new clearallrecords(nullptr);
        // The verification field is filled before the click; the test expects the reset question
        // to be the one then asked.
        console->findChild<QLineEdit *>(QStringLiteral("txtVerifyCode"))->setText(QStringLiteral("JSLRA IAG"));
        console->findChild<QPushButton *>(QStringLiteral("btnExecuteTruncate"))->click();
        break;
    }
    }
    // Every action but the logout wipe reports false here, so the caller's check only tells
    // anything for that one.
    return false;
}

// A backup file beside the database that differs from it.
QString writeOtherDatabase(const TestDatabase &fixture)
{
    // The file sits in the fixture's own directory, beside its database.
    const QString path = fixture.directory() + QStringLiteral("/backup_Quillmere_20260305_140709.db");
    {
        // A separately named connection leaves the fixture's default connection untouched.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        other.open();
        // Only an empty classes table, so it differs from a fixture holding a class row; restoring
        // it would show in the rows and in the file bytes.
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE classes (id INTEGER PRIMARY KEY, class_name TEXT, class_code TEXT)"));
        other.close();
    }
    // The inner scope has already destroyed the handle, so the named connection has no live users
    // when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return path;
}

} // namespace

// Lets QTest data columns hold these enums.
Q_DECLARE_METATYPE(Question)
Q_DECLARE_METATYPE(DeleteScreen)

class TestDestructiveDefaults : public QObject
{
    Q_OBJECT

private slots:
    void enterKeepsTheData_data();
    void enterKeepsTheData();
    void questionsNameNoAsTheDefault_data();
    void questionsNameNoAsTheDefault();
    void enterOnADeleteQuestionKeepsTheRecord_data();
    void enterOnADeleteQuestionKeepsTheRecord();
};

// Each row pairs an action with the exact title its question must carry.
void TestDestructiveDefaults::enterKeepsTheData_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<QString>("title");
    QTest::newRow("logout wipe") << Question::LogoutWipe << "Logout & Clear Data";
    QTest::newRow("restore desk") << Question::RestoreDesk << "Destructive Overwrite Notice";
    QTest::newRow("backup desk's restore") << Question::BackupDeskRestore << "Destructive Overwrite Notice";
    QTest::newRow("reset console") << Question::ResetConsole << "CRITICAL TOTAL RESET NOTICE \u26A0\uFE0F";
}

// Drives each destructive action up to its question, answered by Enter with
// Qt's own message box.
void TestDestructiveDefaults::enterKeepsTheData()
{
    QFETCH(Question, question);
    QFETCH(QString, title);
    // A fresh fixture per row with one class row, so a wipe or restore would visibly change it.
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 10', 'C10')")));
    const QList<QStringList> before = contents(fixture);
    // Bytes are kept as well as rows: a file copied over the database could change it even where
    // the queried rows match.
    const QByteArray fileBefore = fileBytes(fixture.filePath());

    EnterPressingPrompts prompts;
    prompts.fileToOpen = writeOtherDatabase(fixture);
    // The handler is already installed, so the question is answered by Enter on Qt's own box.
    QVERIFY(!askQuestion(question));

    QCOMPARE(prompts.titles, QStringList{title});
    // Enter gave No, so No was the box's default button.
    QCOMPARE(prompts.answers, QList<QMessageBox::StandardButton>{QMessageBox::No});
    // The action must not have closed the fixture's connection, for example to swap files.
    QVERIFY(fixture.db().isOpen());
    QCOMPARE(contents(fixture), before);
    QCOMPARE(fileBytes(fixture.filePath()), fileBefore);
}

void TestDestructiveDefaults::questionsNameNoAsTheDefault_data()
{
    // Same actions and titles as the test above.
    enterKeepsTheData_data();
}

// The same questions as the prompts layer receives them, for any handler.
void TestDestructiveDefaults::questionsNameNoAsTheDefault()
{
    QFETCH(Question, question);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    prompts.answerFile(writeOtherDatabase(fixture));
    // The outcome is not checked here, only how the last question was put to the prompts layer.
    askQuestion(question);
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
}

void TestDestructiveDefaults::enterOnADeleteQuestionKeepsTheRecord_data()
{
    QTest::addColumn<DeleteScreen>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("title");
    // Each row names a screen, the table holding the single record it would remove, and its
    // question's exact title.
    QTest::newRow("class") << DeleteScreen::Class << "classes" << "Confirm Delete";
    QTest::newRow("section") << DeleteScreen::Section << "sections_table" << "Confirmation Check Notice";
    QTest::newRow("subject") << DeleteScreen::Subject << "subjects" << "Confirm Deletion";
    QTest::newRow("staff member") << DeleteScreen::Staff << "staff_master" << "Confirm";
    QTest::newRow("salary set-up") << DeleteScreen::SalarySetup << "salary_setup" << "Confirm Deletion";
    QTest::newRow("leave") << DeleteScreen::Leave << "staff_leaves" << "Confirm Deletion";
    QTest::newRow("class teacher") << DeleteScreen::ClassTeacher << "class_teacher_assignments" << "Confirm Deletion";
    QTest::newRow("subject teacher") << DeleteScreen::SubjectTeacher << "subject_teacher_mapping" << "Confirm Deletion";
    QTest::newRow("student") << DeleteScreen::Student << "student_admissions" << "Confirm Delete";
    // Marks the member as left, for good.
    QTest::newRow("staff exit") << DeleteScreen::StaffExit << "staff_master" << "Verify Separation Status";
}

// A record chosen on its screen, Delete clicked and the question answered by
// Enter on Qt's own message box: the record stays.
void TestDestructiveDefaults::enterOnADeleteQuestionKeepsTheRecord()
{
    using namespace ScreenTest;
    QFETCH(DeleteScreen, screen);
    QFETCH(QString, table);
    QFETCH(QString, title);
    // One row in each table the screens read, linked by class, section and staff name, so each
    // screen has exactly one record to offer.
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Nursery', 'A')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) "
                                        "VALUES ('Nursery', 'Rhymes', 'RHY')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) "
                                        "VALUES ('Asha Rao', 'Teacher', '9000000001', 'Active')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class) "
                                        "VALUES ('ADM-2025-001', 'Kavya Nair', 'Nursery')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO subject_teacher_mapping (class_name, section_name, subject_name, "
                                        "teacher_id, teacher_name) VALUES ('Nursery', 'A', 'Rhymes', '1', 'Asha Rao')")));
    // The salary table is created here if absent before its one row goes in.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS salary_setup (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "staff_name TEXT UNIQUE, basic_salary REAL, hra_allowance REAL, pf_deduction REAL, "
                                        "gross_pay REAL, joining_date TEXT, bank_account TEXT, ifsc_code TEXT)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO salary_setup (staff_name, basic_salary, gross_pay) "
                                        "VALUES ('Asha Rao', 25000, 25000)")));
    // These statements' results are not checked; the insert into staff_leaves below is.
    for (const QString &statement : LeaveData::schemaStatements())
        fixture.exec(statement);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_leaves (staff_name, start_date, end_date, duration, leave_type, "
                                        "reason) VALUES ('Asha Rao', '2025-06-02', '2025-06-04', 3, 'Casual Leave (CL)', '')")));
    QVERIFY(fixture.exec(ClassTeacherData::createTableStatement()));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO class_teacher_assignments (class_name, section_name, teacher_name, "
                                        "academic_year) VALUES ('Nursery', 'A', 'Asha Rao', '2025-2026')")));
    const QList<QStringList> before = fixture.rows(QStringLiteral("SELECT * FROM ") + table);
    // Exactly one row, so any delete shows as an empty table.
    QCOMPARE(before.size(), 1);

    EnterPressingPrompts prompts;
    // Shows the screen, selects row 0 by clicking its column 1 cell, then clicks Delete; a failed
    // QVERIFY here leaves only the lambda, not the test.
    const auto chooseAndDelete = [](QWidget *window, const char *list, const char *button) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, ScreenTest::kNoTimeLimit));
        clickCell(child<QTableWidget>(window, list), 0, 1);
        child<QPushButton>(window, button)->click();
    };
    switch (screen) {
    case DeleteScreen::Class:
        chooseAndDelete(new classmaster, "tableClasses", "btnDeleteClass");
        break;
    case DeleteScreen::Section:
        chooseAndDelete(new sectionmaster, "tableSections", "btnDeleteSection");
        break;
    case DeleteScreen::Subject:
        chooseAndDelete(new subjectmaster, "tableSubjects", "btnDeleteSubject");
        break;
    case DeleteScreen::Staff:
        chooseAndDelete(new staffmaster, "tableStaff", "btnDeleteStaff");
        break;
    case DeleteScreen::SalarySetup:
        chooseAndDelete(new salarysetup, "tableSalary", "btnDeleteSalary");
        break;
    case DeleteScreen::Leave:
        chooseAndDelete(new leavemanagement, "tableLeaveHistory", "btnDeleteLeave");
        break;
    case DeleteScreen::ClassTeacher:
        chooseAndDelete(new classteacherassignment, "tableAssignments", "btnDeleteAssignment");
        break;
    // No selection step: the allocation row carries its own delete button in column 6, clicked
    // after the combos are loaded.
    case DeleteScreen::SubjectTeacher: {
        auto *allocation = new subjectteacherallocation;
        allocation->loadAllocationCombos();
        allocation->show();
        cellButton(child<QTableWidget>(allocation, "tableAllocation"), 0, 6)->click();
        break;
    }
    case DeleteScreen::Student: {
        auto *admission = new StudentAdmission;
        admission->show();
        // Column 25 holds the row's button that opens the profile card; the handler's dialog()
        // presses Edit on it before Delete is clicked.
        QWidget *cell = child<QTableWidget>(admission, "Studenttable")->cellWidget(0, 25);
        QVERIFY(cell);
        cell->findChild<QPushButton *>()->click(); // the profile card, then its Edit
        child<QPushButton>(admission, "btnDeleteStudent")->click();
        break;
    }
    case DeleteScreen::StaffExit: {
        auto *exits = new staffexitmanager;
        exits->loadEmployeeCombo();
        exits->show();
        // Index 1 is the second combo entry; a reason is given too before the exit is processed.
        child<QComboBox>(exits, "cmbStaff")->setCurrentIndex(1);
        child<QLineEdit>(exits, "txtReason")->setText(QStringLiteral("Resigned by letter"));
        child<QPushButton>(exits, "btnProcessExit")->click();
        break;
    }
    }

    QCOMPARE(prompts.titles, QStringList{title});
    QCOMPARE(prompts.answers, QList<QMessageBox::StandardButton>{QMessageBox::No});
    // The whole row is compared, so a changed status counts as well as a removed row.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT * FROM ") + table), before);
}

QTEST_MAIN(TestDestructiveDefaults)
#include "tst_destructivedefaults.moc"
