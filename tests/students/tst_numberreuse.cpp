// A number is one child: a student removed with receipts or marks keeps the number, the delete says so, and no new student is given it.
#include "studenttestutil.h"
#include "students/studentadmission.h"
#include "students/studentnumbering.h"
#include "students/studentworkbook.h"
#include "support/scriptedprompts.h"

using namespace StudentTest;

namespace {

void addPupil(const TestDatabase &fixture, const QString &admissionNo, const QString &name)
{
    addStudent(fixture, {{QStringLiteral("admission_no"), admissionNo},
                         {QStringLiteral("student_name"), name},
                         {QStringLiteral("class"), QStringLiteral("Class 5")},
                         {QStringLiteral("section"), QStringLiteral("B")},
                         {QStringLiteral("session"), QStringLiteral("2026-2027")}});
}

void addReceipt(const TestDatabase &fixture, const QString &admissionNo, double paid)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, ?, 0, ?, 0, 'Cash', '', '2026-06-01', '2026-2027')"),
                         {admissionNo, paid, paid}));
}

void addMark(const TestDatabase &fixture, const QString &admissionNo, const QString &subject)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                        "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                        "academic_session) VALUES (?, 'Class 5', 'B', 'Annual Exam', ?, ?, 100, 33, 31, "
                                        "'2025-2026')"),
                         {admissionNo, subject, subject}));
}

void deleteThroughTheForm(ScriptedPrompts &prompts, QWidget *screen, const QString &admissionNo)
{
    editFromTable(prompts, screen, admissionNo);
    prompts.answerButton(QMessageBox::Yes);
    button(screen, "btnDeleteStudent")->click();
}

} // namespace

class TestNumberReuse : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }
    void deleteSaysWhatStaysOnFile_data();
    void deleteSaysWhatStaysOnFile();
    void removedChildsNumberIsNeverGivenAgain();
    void importNumbersPastARemovedChildsNumber();
};

void TestNumberReuse::deleteSaysWhatStaysOnFile_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("proposedAfter");
    const QString kept = QStringLiteral(" What it holds stays on file under this number, which will not be given to "
                                        "another student.");
    QTest::newRow("nothing on file")
        << false << false << QStringLiteral("Permanently delete this student record?")
        << QStringLiteral("Student record deleted successfully.") << QStringLiteral("ADM-2026-002");
    QTest::newRow("receipts and marks")
        << true << true
        << QStringLiteral("Permanently delete this student record?\n\nADM-2026-002 holds 1 receipt (₹ 1900.00) and 3 "
                          "marks.")
               + kept
        << QStringLiteral("Student record deleted successfully.\n\nADM-2026-002 keeps 1 receipt (₹ 1900.00) and 3 marks "
                          "on file; the number will not be given to another student.")
        << QStringLiteral("ADM-2026-003");
    QTest::newRow("marks alone")
        << false << true << QStringLiteral("Permanently delete this student record?\n\nADM-2026-002 holds 3 marks.") + kept
        << QStringLiteral("Student record deleted successfully.\n\nADM-2026-002 keeps 3 marks on file; the number "
                          "will not be given to another student.")
        << QStringLiteral("ADM-2026-003");
}

// The newest student, ADM-2026-002, is removed: the next proposal would be
// the very same number.
void TestNumberReuse::deleteSaysWhatStaysOnFile()
{
    QFETCH(bool, receipt);
    QFETCH(bool, marks);
    QFETCH(QString, question);
    QFETCH(QString, deleted);
    QFETCH(QString, proposedAfter);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    addPupil(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Bala"));
    if (receipt)
        addReceipt(fixture, QStringLiteral("adm-2026-002"), 1900); // the counter's number, in any letter case
    if (marks) {
        for (const char *subject : {"Hindi", "English", "Maths"})
            addMark(fixture, QStringLiteral("ADM-2026-002"), QLatin1String(subject));
    }
    StudentAdmission screen;
    screen.show();
    deleteThroughTheForm(prompts, &screen, QStringLiteral("ADM-2026-002"));

    const QList<RecordedPrompt> boxes = prompts.messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Delete"));
    QCOMPARE(boxes.at(0).text, question);
    QCOMPARE(boxes.at(1).title, QStringLiteral("Deleted"));
    QCOMPARE(boxes.at(1).text, deleted);
    // The marks and receipts stay under the old child's number.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), receipt ? 1 : 0);
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), marks ? 3 : 0);
    // The cleared form proposes past a number the files still hold.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), proposedAfter);
}

void TestNumberReuse::removedChildsNumberIsNeverGivenAgain()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("A1"), QStringLiteral("Asha"));
    addPupil(fixture, QStringLiteral("A2"), QStringLiteral("Bala"));
    addMark(fixture, QStringLiteral("A2"), QStringLiteral("Maths"));
    addReceipt(fixture, QStringLiteral("A2"), 1900);
    StudentAdmission screen;
    screen.show();
    deleteThroughTheForm(prompts, &screen, QStringLiteral("A2"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Deleted"));

    // A new child typed in as A2 is refused in words; nothing is written.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("A2"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Chitra"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Admission No Taken"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Admission No A2 belonged to a student who has been removed, and it still holds 1 receipt "
                            "(₹ 1900.00) and 1 mark on file, which would be read as the new student's. An admission "
                            "number is given to one student only.\n\nUse another number (ADM-2026-001 is free). "
                            "Nothing was saved."));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE admission_no = 'A2'")).toInt(), 0);
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Chitra")); // the form keeps it for correction
    QVERIFY(StudentNumbering::admissionNumberTaken(fixture.db(), QStringLiteral("a2")).value_or(false));

    // Under the number proposed it is admitted.
    edit(&screen, "txtAdmissionNo")->setText(StudentNumbering::nextAdmissionNumber(fixture.db(), Clock::today()));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
}

void TestNumberReuse::importNumbersPastARemovedChildsNumber()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    // ADM-2026-002 and -003 were removed; their marks and a receipt stay.
    addMark(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Maths"));
    addReceipt(fixture, QStringLiteral("ADM-2026-003"), 500);
    StudentWorkbook::ImportRow row;
    row.studentName = QStringLiteral("Dev");
    row.className = QStringLiteral("Class 5");
    const StudentWorkbook::ImportOutcome outcome =
        StudentWorkbook::importStudents(fixture.db(), {row}, QStringLiteral("2026-2027"), Clock::today());
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.lastNumber, QStringLiteral("ADM-2026-004"));
}

QTEST_MAIN(TestNumberReuse)
#include "tst_numberreuse.moc"
