// The class each student holds in each session, recorded by the admission form, the promotion, the import and every start.
#include "studenttestutil.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/database.h"
#include "students/studentadmission.h"
#include "students/studentpromotion.h"
#include "students/studentworkbook.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>

using namespace StudentTest;

namespace {

// Checks student_sessions, which holds one row per admission number and academic session with the
// class, section and roll number held then. Database triggers keep it in step as the admission
// form, the promotion screen, the workbook import and plain SQL change student_admissions, and
// startup seeds it for a file that lacks it. kRecorded reads the table in a fixed order and prints
// NULL for a missing section or roll, so a null value differs from an empty one. Tests drive the
// real screens through ScriptedPrompts, which answers dialogs and records messages, and then
// compare the rows.
const QString kRecorded = QStringLiteral(
    "SELECT admission_no, academic_session, class_name, IFNULL(section_name, 'NULL'), IFNULL(roll_no, 'NULL') "
    "FROM student_sessions ORDER BY admission_no, academic_session");

using Rows = QList<QStringList>;

// Names the pupil after the admission number and places them in the given class, section, roll and
// session through addPlacedStudent.
void addPupil(const TestDatabase &fixture, const QString &admissionNo, const QString &className,
              const QString &section, const QString &roll, const QString &session)
{
    addPlacedStudent(fixture, admissionNo, QStringLiteral("Pupil ") + admissionNo, className, section, roll, session);
}

// Class 9 gets section A and Class 10 gets section Rose, so the class and section combos on the
// form and the promotion screen have real choices.
void addClasses(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9'), "
                                "('Class 10', 'C10')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 9', 'A'), "
                                "('Class 10', 'Rose')"));
}

// Opens the first student's card from the admission table and presses "Edit Record".
void editFirstStudent(ScriptedPrompts &prompts, QWidget *screen)
{
    // Registers the handler for the next dialog, the profile card opened below: it presses Edit
    // and hands back the card's result code.
    prompts.answerDialog([](QDialog *card) {
        card->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
        return card->result();
    });
    // QVERIFY inside this void helper returns only from the helper on failure; the calling test
    // continues unless the later check on the button text fails.
    QPushButton *view = profileButton(screen, 0);
    QVERIFY(view);
    view->click();
    // The save button reading "Update Record" is what shows the form entered edit mode for that
    // student.
    QCOMPARE(button(screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
}

} // namespace

class TestStudentSessions : public QObject
{
    Q_OBJECT

private slots:
    void admissionFormRecordsAndCorrects();
    void promotionKeepsEveryEarlierYear_data();
    void promotionKeepsEveryEarlierYear();
    void deletedStudentLeavesNoYear();
    void replacedStudentLeavesNoYear_data();
    void replacedStudentLeavesNoYear();
    void importRecordsTheSession();
    void olderFileStartsWithEachStudentsCurrentSession();
};

void TestStudentSessions::admissionFormRecordsAndCorrects()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    StudentAdmission screen;
    screen.show();
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-1"));
    // choose fails the check if the combo has no such item, so these also confirm addClasses
    // filled the class and section lists.
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027")));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 10")));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("Rose")));
    edit(&screen, "txtRollNumber")->setText(QStringLiteral("4"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Om Das"));
    QVERIFY(choose(combo(&screen, "cmbGender"), QStringLiteral("Male")));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The first save records exactly one year, holding the session, class, section and roll typed
    // on the form.
    QCOMPARE(fixture.rows(kRecorded),
             (Rows{{QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 10"),
                    QStringLiteral("Rose"), QStringLiteral("4")}}));

    // The class, section and roll number corrected: the session's one row follows.
    editFirstStudent(prompts, &screen);
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 9")));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("A")));
    edit(&screen, "txtRollNumber")->setText(QStringLiteral("12"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    QCOMPARE(fixture.rows(kRecorded),
             (Rows{{QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("A"),
                    QStringLiteral("12")}}));

    // A session typed by mistake and corrected on the form, removed as such,
    // leaves no year behind (nothing was recorded in it).
    editFirstStudent(prompts, &screen);
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2027-2028")));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString()); // given in the year moved to
    edit(&screen, "txtRollNumber")->setText(QStringLiteral("12"));
    // Queues Discard as the answer to the "Session Changed" question; the expected text shows the
    // 2026-2027 record was then removed because nothing had been recorded in it.
    prompts.answerButton(QMessageBox::Discard);
    button(&screen, "btnSaveAdmission")->click();
    // mid keeps only the last two titles: the session question, then the success message.
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Session Changed"), QStringLiteral("Success")}));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Record updated successfully!\n\nOm Das is now in 2027-2028 (Class 9 - A, roll 12). The "
                            "2026-2027 record of Om Das (ADM-1), Class 9 - A, was removed: nothing was recorded in it."));
    // Only the year moved to remains, carrying the class, section and the roll re-entered after
    // the move cleared it.
    QCOMPARE(fixture.rows(kRecorded),
             (Rows{{QStringLiteral("ADM-1"), QStringLiteral("2027-2028"), QStringLiteral("Class 9"), QStringLiteral("A"),
                    QStringLiteral("12")}}));
}

void TestStudentSessions::promotionKeepsEveryEarlierYear_data()
{
    QTest::addColumn<QString>("fromSession");
    QTest::addColumn<QString>("toSession");
    QTest::addColumn<QString>("toClass");
    QTest::addColumn<Rows>("recorded");
    // The source year, which must survive the promotion unchanged in both rows.
    const QStringList lastYear{QStringLiteral("ADM-1"), QStringLiteral("2025-2026"), QStringLiteral("Class 9"),
                               QStringLiteral("A"), QStringLiteral("1")};
    // The promoted year's roll is expected as an empty string; kRecorded's IFNULL would have
    // printed NULL had it been null.
    QTest::newRow("into the next class")
        << "2025-2026" << "2026-2027" << "Class 10"
        << Rows{lastYear, {QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 10"),
                           QStringLiteral("Rose"), QString()}};
    // A student who repeats the class sits it again in another year.
    QTest::newRow("into the same class again")
        << "2025-2026" << "2026-2027" << "Class 9"
        << Rows{lastYear, {QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"),
                           QStringLiteral("Rose"), QString()}};
}

// Mirrors the screen's steps: pick the source session, class and section, fetch, pick the target,
// answer Yes to the confirmation, then promote.
void TestStudentSessions::promotionKeepsEveryEarlierYear()
{
    QFETCH(QString, fromSession);
    QFETCH(QString, toSession);
    QFETCH(QString, toClass);
    QFETCH(Rows, recorded);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    addPupil(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("1"),
             fromSession);

    studentpromotion screen;
    QVERIFY(choose(combo(&screen, "cmbFromSession"), fromSession));
    QVERIFY(choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 9")));
    QVERIFY(choose(combo(&screen, "cmbFromSection"), QStringLiteral("A")));
    button(&screen, "btnFetch")->click();
    QVERIFY(choose(combo(&screen, "cmbToSession"), toSession));
    QVERIFY(choose(combo(&screen, "cmbToClass"), toClass));
    QVERIFY(choose(combo(&screen, "cmbToSection"), QStringLiteral("Rose")));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();
    // value(1) is the second recorded title, which must be Success. It gives an empty string if
    // fewer messages exist, so the comparison fails instead of reading out of range.
    QCOMPARE(prompts.messageTitles().value(1), QStringLiteral("Success"));
    QCOMPARE(fixture.rows(kRecorded), recorded);
}

void TestStudentSessions::deletedStudentLeavesNoYear()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("1"),
             QStringLiteral("2025-2026"));
    // Moving the student to a new session and class makes the triggers record a second year, which
    // the count of 2 confirms.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2026-2027', class = 'Class 10'")));
    QCOMPARE(fixture.count(QStringLiteral("student_sessions")), 2);

    StudentAdmission screen;
    screen.show();
    editFirstStudent(prompts, &screen);
    // Yes answers the delete confirmation; afterwards both recorded years of the student must be
    // gone.
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnDeleteStudent")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Deleted"));
    QCOMPARE(fixture.count(QStringLiteral("student_sessions")), 0);
}

void TestStudentSessions::replacedStudentLeavesNoYear_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<Rows>("recorded");
    // om2025 and om2026 are the two years the setup below records for ADM-1.
    const QStringList om2025{QStringLiteral("ADM-1"), QStringLiteral("2025-2026"), QStringLiteral("Class 9"),
                             QStringLiteral("A"), QStringLiteral("1")};
    const QStringList om2026{QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 10"),
                             QStringLiteral("A"), QStringLiteral("1")};
    // Another tool's REPLACE deletes Om without the delete trigger: none of
    // his years may be read as the new child's.
    QTest::newRow("a new child under his number")
        << "INSERT OR REPLACE INTO student_admissions (admission_no, student_name, session, class, section) "
           "VALUES ('ADM-1', 'Uma', '2027-2028', 'Class 1', 'A')"
        << Rows{{QStringLiteral("ADM-1"), QStringLiteral("2027-2028"), QStringLiteral("Class 1"), QStringLiteral("A"),
                 QStringLiteral("NULL")}};
    // Keeps Om's row id but writes a different admission number, so the years under ADM-1 must not
    // pass to ADM-9.
    QTest::newRow("a new child in his row")
        << "INSERT OR REPLACE INTO student_admissions (id, admission_no, student_name, session, class, section) "
           "SELECT id, 'ADM-9', 'Uma', '2027-2028', 'Class 1', 'A' FROM student_admissions"
        << Rows{{QStringLiteral("ADM-9"), QStringLiteral("2027-2028"), QStringLiteral("Class 1"), QStringLiteral("A"),
                 QStringLiteral("NULL")}};
    // Om's own row written again in place is still Om.
    QTest::newRow("his own row written again")
        << "INSERT OR REPLACE INTO student_admissions (id, admission_no, student_name, session, class, section, "
           "roll_no) SELECT id, 'ADM-1', 'Om Das', '2026-2027', 'Class 10', 'A', '1' FROM student_admissions"
        << Rows{om2025, om2026};
    // An insert that is ignored replaces no one.
    QTest::newRow("ignored")
        << "INSERT OR IGNORE INTO student_admissions (admission_no, student_name, session) "
           "VALUES ('ADM-1', 'Uma', '2027-2028')"
        << Rows{om2025, om2026};
}

// Records two years for ADM-1, runs the statement from the data row, and then admits ADM-5 so its
// insert runs the triggers again.
void TestStudentSessions::replacedStudentLeavesNoYear()
{
    QFETCH(QString, statement);
    QFETCH(Rows, recorded);
    StudentDatabase fixture;
    addPupil(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("1"),
             QStringLiteral("2025-2026"));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2026-2027', class = 'Class 10'")));
    QVERIFY(fixture.exec(statement));
    // The next admission clears what the statement noted, and keeps the rest.
    addPupil(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("2"),
             QStringLiteral("2026-2027"));
    // ADM-5's year is added to the expected rows and sorted, because kRecorded orders by admission
    // number as text. In the "new child in his row" case, ADM-5 therefore comes before ADM-9.
    recorded << QStringList{QStringLiteral("ADM-5"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"),
                            QStringLiteral("A"), QStringLiteral("2")};
    std::sort(recorded.begin(), recorded.end());
    QCOMPARE(fixture.rows(kRecorded), recorded);
    // Whatever the replace noted in student_sessions_replaced must be cleared by the next
    // admission.
    QCOMPARE(fixture.count(QStringLiteral("student_sessions_replaced")), 0);
}

// The row carries no admission number or roll; importStudents reports the number it assigned in
// outcome.lastNumber, and the roll is recorded as NULL.
void TestStudentSessions::importRecordsTheSession()
{
    StudentDatabase fixture;
    StudentWorkbook::ImportRow row;
    row.studentName = QStringLiteral("Uma Rao");
    row.className = QStringLiteral("Class 9");
    row.section = QStringLiteral("A");
    const StudentWorkbook::ImportOutcome outcome =
        StudentWorkbook::importStudents(fixture.db(), {row}, QStringLiteral("2026-2027"), QDate(2026, 6, 15));
    QVERIFY(outcome.ok);
    QCOMPARE(fixture.rows(kRecorded),
             (Rows{{outcome.lastNumber, QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("A"),
                    QStringLiteral("NULL")}}));
}

void TestStudentSessions::olderFileStartsWithEachStudentsCurrentSession()
{
    StudentDatabase fixture;
    // A file of a version that kept no record of the years: its students as
    // they stand now, one without a session, and the rows of a student that
    // left while nothing recorded it.
    addPupil(fixture, QStringLiteral("ADM-9"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("1"),
             QStringLiteral("2024-2025"));
    // Dropping the five triggers and then deleting every student leaves ADM-9's recorded year
    // behind. The three students added afterwards get no years. This is the state of a file
    // written before years were kept.
    for (const char *trigger : {"student_sessions_before_insert", "student_sessions_after_insert",
                                "student_sessions_gone_after_insert", "student_sessions_after_update",
                                "student_sessions_after_delete"})
        QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger))));
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM student_admissions")));
    addPupil(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("Rose"), QString(),
             QStringLiteral("2026-2027"));
    addPupil(fixture, QStringLiteral("ADM-2"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("3"),
             QStringLiteral("2026-2027"));
    addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("No Session"));
    removeConnection();

    // Starts at 99 so the comparison with 0 proves startQuillmere set the exit code.
    int exitCode = 99;
    MainWindow *window = startQuillmere(*qobject_cast<QApplication *>(QCoreApplication::instance()), &exitCode);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    // Startup removes ADM-9's leftover year, skips ADM-3 because it has no session, and records
    // each remaining student's current session. ADM-1's roll is NULL because it was added with a
    // null roll.
    QCOMPARE(fixture.rows(kRecorded),
             (Rows{{QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 10"),
                    QStringLiteral("Rose"), QStringLiteral("NULL")},
                   {QStringLiteral("ADM-2"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("A"),
                    QStringLiteral("3")}}));
    // The triggers are back: the next promotion is recorded beside it.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2027-2028', class = 'Class 10' "
                                        "WHERE admission_no = 'ADM-2'")));
    // ADM-2 now has its seeded 2026-2027 year and the 2027-2028 year recorded by the restored
    // update trigger.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_sessions WHERE admission_no = 'ADM-2'")).toInt(),
             2);
}

QTEST_MAIN(TestStudentSessions)
#include "tst_studentsessions.moc"
