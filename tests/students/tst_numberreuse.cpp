// A number is one child: a student removed with receipts or marks keeps the number, the delete says so, and no new student is given it.
#include "studenttestutil.h"
#include "students/studentadmission.h"
#include "students/studentnumbering.h"
#include "students/studentworkbook.h"
#include "support/scriptedprompts.h"

using namespace StudentTest;

namespace {

// Adds a student on the roll in Class 5, section B, for session 2026-2027. Every test in this file
// uses that same placement, so only the admission number and the name change from one call to the
// next.
void addPupil(const TestDatabase &fixture, const QString &admissionNo, const QString &name)
{
    addStudent(fixture, {{QStringLiteral("admission_no"), admissionNo},
                         {QStringLiteral("student_name"), name},
                         {QStringLiteral("class"), QStringLiteral("Class 5")},
                         {QStringLiteral("section"), QStringLiteral("B")},
                         {QStringLiteral("session"), QStringLiteral("2026-2027")}});
}

// Records one cash receipt against the given admission number, exactly as that number is written.
// The grand total and the paid amount are both `paid`, so the balance is 0. For example, 1900 is
// shown back in the prompts as "1 receipt (₹ 1900.00)".
void addReceipt(const TestDatabase &fixture, const QString &admissionNo, double paid)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, ?, 0, ?, 0, 'Cash', '', '2026-06-01', '2026-2027')"),
                         {admissionNo, paid, paid}));
}

// Records one mark under `student_id`, which holds the admission number. The mark is for session
// 2025-2026, not the roll's 2026-2027. The tests still count it against the number, so a mark
// holds a number whatever its session.
void addMark(const TestDatabase &fixture, const QString &admissionNo, const QString &subject)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                        "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                        "academic_session) VALUES (?, 'Class 5', 'B', 'Annual Exam', ?, ?, 100, 33, 31, "
                                        "'2025-2026')"),
                         {admissionNo, subject, subject}));
}

// Opens the student from the table and deletes them through the form. The Yes answer is scripted
// before the delete button is clicked, so the "Confirm Delete" question that the click raises is
// answered Yes.
void deleteThroughTheForm(ScriptedPrompts &prompts, QWidget *screen, const QString &admissionNo)
{
    editFromTable(prompts, screen, admissionNo);
    prompts.answerButton(QMessageBox::Yes);
    button(screen, "btnDeleteStudent")->click();
}

} // namespace

// Covers admission numbers that still have receipts or marks after their student is deleted. The
// delete message, the form's refusal, the form's next proposal and the workbook import must all
// treat such a number as taken.
class TestNumberReuse : public QObject
{
    Q_OBJECT

private slots:
    // Some tests move the shared clock, so it is reset after each test. That keeps the proposals
    // based on today's date from carrying over into the next test.
    void cleanup() { Clock::reset(); }
    void deleteSaysWhatStaysOnFile_data();
    void deleteSaysWhatStaysOnFile();
    void removedChildsNumberIsNeverGivenAgain();
    void importNumbersPastARemovedChildsNumber();
    void numberInAnotherCaseOrSpacingIsTheSameChild_data();
    void numberInAnotherCaseOrSpacingIsTheSameChild();
};

// Each row sets which records stay under ADM-2026-002, the two prompt texts the delete should
// show, and the number the cleared form should propose next.
void TestNumberReuse::deleteSaysWhatStaysOnFile_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("proposedAfter");
    // This sentence closes the delete question whenever records remain. The row with nothing on
    // file leaves it out, and the question ends after its first sentence.
    const QString kept = QStringLiteral(" What it holds stays on file under this number, which will not be given to "
                                        "another student.");
    // Nothing holds ADM-2026-002 once it is deleted, so the form may propose that same number
    // again.
    QTest::newRow("nothing on file")
        << false << false << QStringLiteral("Permanently delete this student record?")
        << QStringLiteral("Student record deleted successfully.") << QStringLiteral("ADM-2026-002");
    // One receipt of 1900.00 and three marks (Hindi, English, Maths). The number stays taken, so
    // the proposal moves on to ADM-2026-003.
    QTest::newRow("receipts and marks")
        << true << true
        << QStringLiteral("Permanently delete this student record?\n\nADM-2026-002 holds 1 receipt (₹ 1900.00) and 3 "
                          "marks.")
               + kept
        << QStringLiteral("Student record deleted successfully.\n\nADM-2026-002 keeps 1 receipt (₹ 1900.00) and 3 marks "
                          "on file; the number will not be given to another student.")
        << QStringLiteral("ADM-2026-003");
    // Marks alone are enough to keep the number taken. The texts mention no receipt, which shows
    // that each kind of record is reported only when it exists.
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
    // Creates two students, and ADM-2026-002 is the highest number. Receipts and marks are added
    // only as the row asks, and then that student is deleted through the form.
    QFETCH(bool, receipt);
    QFETCH(bool, marks);
    QFETCH(QString, question);
    QFETCH(QString, deleted);
    QFETCH(QString, proposedAfter);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    addPupil(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Bala"));
    // The receipt is written in lower case while the form deletes "ADM-2026-002". The expected
    // text still reports "1 receipt (₹ 1900.00)", so the count matches the number without regard
    // to letter case.
    if (receipt)
        addReceipt(fixture, QStringLiteral("adm-2026-002"), 1900); // the counter's number, in any letter case
    if (marks) {
        // Three marks go under the number, matching "3 marks" in the expected texts and the count
        // of 3 checked further down.
        for (const char *subject : {"Hindi", "English", "Maths"})
            addMark(fixture, QStringLiteral("ADM-2026-002"), QLatin1String(subject));
    }
    StudentAdmission screen;
    screen.show();
    deleteThroughTheForm(prompts, &screen, QStringLiteral("ADM-2026-002"));

    // Exactly two boxes are expected: the Yes/No question and the result. Any extra warning or
    // error box fails the size check.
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

// Uses numbers outside the ADM pattern. It shows that a deleted number that still holds records is
// refused when typed again, is reported as taken in another letter case, and that the proposed
// number is accepted.
void TestNumberReuse::removedChildsNumberIsNeverGivenAgain()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // A2 gets one mark and one receipt before it is deleted. These are what the refusal text lists
    // as "1 receipt (₹ 1900.00) and 1 mark".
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
    // The refused save writes no row under A2.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE admission_no = 'A2'")).toInt(), 0);
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Chitra")); // the form keeps it for correction
    // `admissionNumberTaken` gives back an optional. `value_or(false)` means an empty result fails
    // this check as well, so the lower-case "a2" must actually be reported as taken.
    QVERIFY(StudentNumbering::admissionNumberTaken(fixture.db(), QStringLiteral("a2")).value_or(false));

    // Under the number proposed it is admitted.
    edit(&screen, "txtAdmissionNo")->setText(StudentNumbering::nextAdmissionNumber(fixture.db(), Clock::today()));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
}

// Only ADM-2026-001 is on the roll. ADM-2026-002 holds a mark and ADM-2026-003 holds a receipt, so
// the import must pass both and give ADM-2026-004 to its one row.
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
    // `lastNumber` is the number given to the last imported row. With the single row "Dev", the
    // 1-2-3 sequence held above leads to 004.
    const StudentWorkbook::ImportOutcome outcome =
        StudentWorkbook::importStudents(fixture.db(), {row}, QStringLiteral("2026-2027"), Clock::today());
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.lastNumber, QStringLiteral("ADM-2026-004"));
}

// `holder` is matched by substring. "student and receipt" adds both a roll entry and a receipt,
// while "mark" is matched only in full. Each refusal row ends in `rest`, whose free number is
// ADM-2026-002 because 001 is taken in every row.
void TestNumberReuse::numberInAnotherCaseOrSpacingIsTheSameChild_data()
{
    QTest::addColumn<QString>("stored");   // the number as the holder's records carry it
    QTest::addColumn<QString>("holder");   // where: "student" on the roll, or a removed child's "receipt" or "mark"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    const QString rest = QStringLiteral(" An admission number is given to one student only.\n\nUse another number "
                                        "(ADM-2026-002 is free). Nothing was saved.");
    // Template used for a holder who is no longer on the roll. `%1` is filled with what that
    // holder still has on file, such as "1 receipt (₹ 1900.00)" or "1 mark".
    const QString removed = QStringLiteral("Admission No ADM-2026-001 belonged to a student who has been removed, and "
                                           "it still holds %1 on file, which would be read as the new student's.")
                            + rest;
    // When the typed form differs from the stored one, the refusal quotes both. The stored form is
    // shown in quotes, spaces included.
    QTest::newRow("typed in small letters, holder on the roll")
        << "ADM-2026-001" << "student" << "adm-2026-001"
        << "Admission No adm-2026-001 is \"ADM-2026-001\" written in another letter case or spacing, and that "
           "number is Asha Rao's." + rest;
    QTest::newRow("holder stored in small letters with a blank after it")
        << "adm-2026-001 " << "student" << "ADM-2026-001"
        << "Admission No ADM-2026-001 is \"adm-2026-001 \" written in another letter case or spacing, and that "
           "number is Asha Rao's." + rest;
    // A leading space in the stored number still matches the number typed without it, so
    // surrounding spaces are ignored when numbers are compared.
    QTest::newRow("holder stored with a blank before it") << " Adm-2026-001" << "student" << "ADM-2026-001"
                                                          << "Admission No ADM-2026-001 is \" Adm-2026-001\" written in "
                                                             "another letter case or spacing, and that number is Asha "
                                                             "Rao's." + rest;
    // An exact match uses the short wording, which does not mention another letter case or
    // spacing.
    QTest::newRow("the holder's very number") << "ADM-2026-001" << "student" << "ADM-2026-001"
                                              << "ADM-2026-001 is Asha Rao's." + rest;
    // Asha is on the roll with a receipt: she is named, not taken for gone.
    QTest::newRow("holder on the roll with a receipt") << "ADM-2026-001" << "student and receipt" << "adm-2026-001"
                                                       << "Admission No adm-2026-001 is \"ADM-2026-001\" written in "
                                                          "another letter case or spacing, and that number is Asha "
                                                          "Rao's." + rest;
    // The stored number has a trailing space and is lower case, and only a receipt holds it. The
    // refusal therefore describes a removed student and quotes no holder's name.
    QTest::newRow("removed child's receipt in small letters with a blank")
        << "adm-2026-001 " << "receipt" << "ADM-2026-001" << removed.arg("1 receipt (₹ 1900.00)");
    QTest::newRow("removed child's marks in another case") << "Adm-2026-001" << "mark" << "ADM-2026-001"
                                                          << removed.arg("1 mark");
}

// A child is one number in any letter case and spacing: the form refuses
// it, naming the child on the roll who holds it, or the removed child's
// records only when that child is gone; the form's proposal and the import
// pass it over. (Both were once given: the dues counted the two children as
// one, twice the fees owed on the defaulters list.)
void TestNumberReuse::numberInAnotherCaseOrSpacingIsTheSameChild()
{
    // Builds the holder's records from the row and notes the roll count. The number proposed when
    // the form opens is checked, then the typed number must be refused with exactly one warning.
    // Finally an import without a class must still get ADM-2026-002.
    QFETCH(QString, stored);
    QFETCH(QString, holder);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    if (holder.contains(QLatin1String("student")))
        addPupil(fixture, stored, QStringLiteral("Asha Rao"));
    if (holder.contains(QLatin1String("receipt")))
        addReceipt(fixture, stored, 1900);
    if (holder == QLatin1String("mark"))
        addMark(fixture, stored, QStringLiteral("Maths"));
    // Taken before the save, so the check after it shows the refused save added no row. This works
    // whether or not the row put a student on the roll.
    const int students = fixture.count(QStringLiteral("student_admissions"));
    StudentAdmission screen;
    screen.show();
    // The proposal moves past the number.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-002"));

    edit(&screen, "txtAdmissionNo")->setText(typed);
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Chitra"));
    button(&screen, "btnSaveAdmission")->click();
    // Compares the whole list of titles, so a refusal that shows any other box along with this one
    // also fails.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Admission No Taken")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text, refusal);
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), students);
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Chitra"));

    // This row has no class name. The import is checked only for succeeding and for the number it
    // gives, which skips 001 in its stored form.
    StudentWorkbook::ImportRow row;
    row.studentName = QStringLiteral("Dev");
    const StudentWorkbook::ImportOutcome outcome =
        StudentWorkbook::importStudents(fixture.db(), {row}, QStringLiteral("2026-2027"), Clock::today());
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.lastNumber, QStringLiteral("ADM-2026-002"));
}

QTEST_MAIN(TestNumberReuse)
#include "tst_numberreuse.moc"
