// The admission form's years: a class changed in a year that is over or holds records asked first, an earlier year corrected alone, the roll number given in the new class, a coming session My Profile names proposed, and every dues reader agreeing after each.
#include "yearstestutil.h"
#include "app/mainwindow.h"
#include "core/textformat.h"
#include "exams/marksentry.h"
#include "exams/reportcards.h"
#include "fees/feecollection.h"
#include "students/studentadmission.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"

#include <QLabel>

using namespace StudentTest;

namespace {

// Classes 5 and 6, each with sections A and B, a subject each; the fees of
// 2026-2027 (Class 5 4,100, Class 6 4,300) and 2027-2028 (4,100 and 4,600).
void addSchool(const TestDatabase &fixture)
{
    // Two classes are enough for every test here: Class 5 is where each student starts and Class 6
    // is where a move or correction leads.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "('Class 6', 'C6')"));
    // Both classes get sections A and B, so a section can be corrected inside a class (A to B) and
    // a move can land in a section of the other class.
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 5', 'A'), "
                                "('Class 5', 'B'), ('Class 6', 'A'), ('Class 6', 'B')"));
    // The subject codes are what the marks sheet lists as "ENG6 - English", which class6SheetName
    // chooses.
    fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_code, subject_name) VALUES "
                                "('Class 5', 'ENG5', 'English'), ('Class 6', 'ENG6', 'English')"));
    // Each list binds to the three placeholders in order: class, session, amount. The only fee
    // that differs between the years is Class 6's: 4,300 in 2026-2027 and 4,600 in 2027-2028.
    const QList<QVariantList> fees{{QStringLiteral("Class 5"), QStringLiteral("2026-2027"), 4100},
                                   {QStringLiteral("Class 6"), QStringLiteral("2026-2027"), 4300},
                                   {QStringLiteral("Class 5"), QStringLiteral("2027-2028"), 4100},
                                   {QStringLiteral("Class 6"), QStringLiteral("2027-2028"), 4600}};
    // QVERIFY inside the loop returns from addSchool at the first insert that fails, so the fee
    // rows after it are not added and the test is marked failed.
    for (const QVariantList &fee : fees)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, "
                                            "particular_name, amount) VALUES (?, ?, 'Tuition Fee', ?)"),
                             fee));
}

// Sets the session that My Profile names as current, without touching the clock.
void setProfileSession(const TestDatabase &fixture, const QString &session)
{
    // The fixed id 1 together with INSERT OR REPLACE keeps one profile row, so a second call
    // replaces the session instead of adding another profile.
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Hill View School', ?)"),
                         {session}));
}

// What the fee counter asks of the student for the session: its net payable.
QString counterAsks(const QString &admissionNo, const QString &session)
{
    // A fresh counter is built on each call, so nothing from an earlier lookup carries over into
    // the figure read.
    feecollection counter;
    child<QLineEdit>(&counter, "txtAdmissionNo")->setText(admissionNo);
    child<QComboBox>(&counter, "sessionCombo")->setCurrentText(session);
    // The figure is read right after the two fields are set, with no button pressed. It comes back
    // as text with two decimals, for example "1100.00".
    return child<QLineEdit>(&counter, "txtNetPayable")->text();
}

// Returns the label that says which year's record the admission form is editing.
QString editedYearLine(QWidget *screen)
{
    return child<QLabel>(screen, "lblEditedYear")->text();
}

// The student's line of the Class 6 marks sheet (English, Annual Exam) and
// the status of the Class 6 report card of 2027-2028.
QString class6SheetName(const QString &admissionNo)
{
    // The sheet is a local object, so each call starts from an unfilled sheet.
    marksentry sheet;
    // The filter combos are loaded before any choice is made below.
    sheet.loadFilterCombos();
    // QVERIFY ends with a bare return, which cannot compile in a function that returns a QString.
    // Wrapping the checks in a void lambda lets a failed choice return from the lambda only; the
    // failure is still recorded, and the function goes on to return an empty or stale line.
    [&] {
        QVERIFY(choose(child<QComboBox>(&sheet, "cmbSession"), QStringLiteral("2027-2028")));
        QVERIFY(choose(child<QComboBox>(&sheet, "cmbClass"), QStringLiteral("Class 6")));
        QVERIFY(choose(child<QComboBox>(&sheet, "cmbSection"), QStringLiteral("A")));
        QVERIFY(choose(child<QComboBox>(&sheet, "cmbSubject"), QStringLiteral("ENG6 - English")));
        QVERIFY(choose(child<QComboBox>(&sheet, "cmbExamType"), QStringLiteral("Annual Exam")));
    }();
    // Loads the rows after all five filters are set. Column 0 holds the admission number and
    // column 3 holds the name line that is returned.
    child<QPushButton>(&sheet, "btnLoadStudents")->click();
    const QTableWidget *grid = child<QTableWidget>(&sheet, "tableMarks");
    const int row = columnTexts(grid, 0).indexOf(admissionNo);
    // An empty string means the student is not on the Class 6 sheet at all, which is not the same
    // as a plain name.
    return row < 0 ? QString() : itemText(grid, row, 3);
}

// Despite the comment above, the class and the student are parameters; only the session and the
// exam are fixed.
QString reportCardStatus(const QString &className, const QString &student)
{
    reportcards cards;
    // The form is reset before the choices are made, as the sheet's filters are loaded in
    // class6SheetName.
    cards.resetReportForm();
    [&] {
        QVERIFY(choose(child<QComboBox>(&cards, "cmbSession"), QStringLiteral("2027-2028")));
        QVERIFY(choose(child<QComboBox>(&cards, "cmbClass"), className));
        QVERIFY(choose(child<QComboBox>(&cards, "cmbStudent"), student));
        QVERIFY(choose(child<QComboBox>(&cards, "cmbExamType"), QStringLiteral("Annual Exam")));
    }();
    // The status is read from lblResultStatus right after generating, for example "No marks found
    // for this student/exam." followed by where the marks are filed.
    child<QPushButton>(&cards, "btnGenerateReportCard")->click();
    return child<QLabel>(&cards, "lblResultStatus")->text();
}

} // namespace

// Each test builds its own StudentDatabase and clock day, sets up the school, and then drives the
// admission form through the same edit path that editFromTable opens.
class TestAdmissionYears : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, so the day set by one test does not carry into
    // the next.
    void cleanup() { Clock::reset(); }
    void classOfAYearThatIsOverAskedFirst_data();
    void classOfAYearThatIsOverAskedFirst();
    void classOfTheRunningYearAskedWhenItHoldsRecords_data();
    void classOfTheRunningYearAskedWhenItHoldsRecords();
    void earlierYearCorrectedAloneOrPromotionUndone_data();
    void earlierYearCorrectedAloneOrPromotionUndone();
    void forwardMoveGivesTheRollNumberInTheNewClass();
    void comingSessionMyProfileNamesIsProposed();
};

// Every row has the same student, the same receipts and the same change. Only the answer to the
// "Class Changed" prompt and the amount of each receipt differ.
void TestAdmissionYears::classOfAYearThatIsOverAskedFirst_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<double>("paidEach"); // four receipts of 2026-2027
    QTest::addColumn<QStringList>("yearAfter"); // class, section, roll of 2026-2027
    QTest::addColumn<bool>("restSaved");
    QTest::addColumn<QString>("counter");
    // The corrected row has no roll, because choosing the new class and section empties the roll
    // field.
    const QStringList corrected{QStringLiteral("Class 6"), QStringLiteral("A"), QString()};
    const QStringList kept{QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("2")};
    // With four receipts of 750, 3,000 is paid. Yes puts the year under Class 6's fee of 4,300, so
    // 4,300 - 3,000 = 1,300 is owed. No and Cancel keep Class 5's fee of 4,100, so 1,100 is owed.
    QTest::newRow("Yes: the year corrected") << QMessageBox::Yes << 750.0 << corrected << true << "1300.00";
    QTest::newRow("No: the year kept, the rest saved") << QMessageBox::No << 750.0 << kept << true << "1100.00";
    QTest::newRow("Cancel: nothing changed") << QMessageBox::Cancel << 750.0 << kept << false << "1100.00";
    // Paid 4,100 in full: the corrected year owes Class 6's 200 more.
    QTest::newRow("paid in full, corrected") << QMessageBox::Yes << 1025.0 << corrected << true << "200.00";
}

// 1 May 2027, My Profile moved on. Farah is still in 2026-2027, Class 5 B
// roll 2, with 3 marks and 4 receipts; the clerk sets Class 6 A on her
// record without choosing another session.
void TestAdmissionYears::classOfAYearThatIsOverAskedFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(double, paidEach);
    QFETCH(QStringList, yearAfter);
    QFETCH(bool, restSaved);
    QFETCH(QString, counter);
    StudentDatabase fixture;
    // This must come after the fixture is built, because StudentDatabase's constructor sets the
    // day to 15 June 2026 and would overwrite an earlier setting.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture);
    // My Profile has moved to 2027-2028 while Farah's row stays in 2026-2027, which makes her year
    // one that is over.
    setProfileSession(fixture, QStringLiteral("2027-2028"));
    addPlacedStudent(fixture, QStringLiteral("F1"), QStringLiteral("Farah"), QStringLiteral("Class 5"),
                     QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("2026-2027"));
    // Four receipts of paidEach each: 4 × 750 = 3,000, or 4 × 1,025 = 4,100 for the row that pays
    // in full.
    for (int receipt = 0; receipt < 4; ++receipt)
        addReceipt(fixture, QStringLiteral("F1"), QStringLiteral("2026-2027"), paidEach);
    addMarks(fixture, QStringLiteral("F1"), QStringLiteral("Class 5"), QStringLiteral("2026-2027"), 3);
    // owed works in hundredths, so a fee of 4,100 is 410000.
    const qint64 owedBefore = owed(fixture);
    // Each receipt is paidEach × 100 hundredths, so four receipts come to paidEach × 400. For 750
    // that is 410000 - 300000 = 110000, which is 1,100.00 still owed.
    QCOMPARE(owedBefore, qint64(410000 - qRound64(paidEach * 400)));

    StudentAdmission screen;
    screen.show();
    // This opens Farah's card and presses Edit Record, so the save below updates her row instead
    // of admitting a new student.
    editFromTable(prompts, &screen, QStringLiteral("F1"));
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(editedYearLine(&screen), QStringLiteral("Editing the 2026-2027 record, the year the student is in."));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 6")));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("A")));
    // Changing class and section empties the roll, because roll 2 belongs to Class 5 - B.
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString()); // roll 2 is Class 5 - B's
    // A change outside the year's placement. Whether it is saved shows that No still saves the
    // other edits while Cancel saves nothing.
    edit(&screen, "txtFatherName")->setText(QStringLiteral("Imran"));
    // Queues the answer given to the next message box, which is the "Class Changed" prompt raised
    // by the save.
    prompts.answerButton(answer);
    button(&screen, "btnSaveAdmission")->click();

    // With Yes or No, a "Success" message follows the prompt, so the prompt is second from last.
    // With Cancel, nothing follows it, so it is last.
    const RecordedPrompt asked = prompts.messages().value(prompts.messages().size() - (answer == QMessageBox::Cancel ? 1 : 2));
    QCOMPARE(asked.title, QStringLiteral("Class Changed"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
    // The full text is compared only for the 750 rows; the row that pays in full would show other
    // amounts.
    if (paidEach == 750.0)
        QCOMPARE(asked.text,
                 QStringLiteral("Change the class Farah (F1) holds in 2026-2027?\n\n"
                                "2026-2027: Class 5 - B, roll 2 → Class 6 - A, no roll number.\n"
                                "2026-2027 is over (it ended on 31-Mar-2027); it holds 4 receipts (₹ 3000.00) and 3 marks.\n"
                                "What it owes goes from ₹ 1100.00 to ₹ 1300.00 on the fee counter, the defaulters list "
                                "and the dashboard.\n"
                                "Its 3 marks stay on file under Class 5, the class they were typed for: the marks sheet "
                                "of Class 5 shows them as standing under another class, to be corrected or cleared "
                                "there, and no result of Class 5 counts them; the marks sheet and the report card of "
                                "Class 6 say where they are.\n\n"
                                "To promote the student late instead, choose 2027-2028 in Academic Year: 2026-2027 then "
                                "stays as it was, the year the student left.\n\n"
                                "Yes: correct the 2026-2027 record to Class 6 - A, no roll number.\n"
                                "No: keep the 2026-2027 record as it was (Class 5 - B, roll 2); the other changes are "
                                "saved.\n"
                                "Cancel: change nothing."));
    if (answer == QMessageBox::Cancel) {
        // After Cancel the button still reads "Update Record", so the form stays on the record
        // being edited.
        QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record")); // form kept
    } else {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    }

    // Farah has exactly one year row, 2026-2027. Its class, section and roll are either the
    // corrected or the kept values.
    QCOMPARE(fixture.rows(kYears), (Rows{QStringList{QStringLiteral("F1"), QStringLiteral("2026-2027")} + yearAfter}));
    // father_name was never set when Farah was added, so after Cancel it reads back as an empty
    // string.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT father_name FROM student_admissions")).toString(),
             restSaved ? QStringLiteral("Imran") : QString());
    // The marks stay under the class they were typed for.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE class_name = 'Class 5'")).toInt(), 3);
    // The counter, the defaulters list and the dashboard say the same.
    QCOMPARE(counterAsks(QStringLiteral("F1"), QStringLiteral("2026-2027")), counter);
    // owed must match the counter's figure converted to hundredths. For example "1300.00" becomes
    // 130000, which ties the two readers together.
    QCOMPARE(owed(fixture), toPaise(counter.toDouble()));
}

// One row adds a mark to the running year and one adds none. Only the first should raise the
// "Class Changed" prompt.
void TestAdmissionYears::classOfTheRunningYearAskedWhenItHoldsRecords_data()
{
    QTest::addColumn<int>("marks");
    QTest::newRow("a mark typed: asked") << 1;
    QTest::newRow("nothing in it: not asked") << 0;
}

// 1 May 2027: Muthulakshmi, 2027-2028 Class 5 A, moved to Class 6 on the
// form within the year.
void TestAdmissionYears::classOfTheRunningYearAskedWhenItHoldsRecords()
{
    QFETCH(int, marks);
    StudentDatabase fixture;
    // Muthulakshmi's year, 2027-2028, runs on this day, unlike Farah's year in the test above.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture);
    addPlacedStudent(fixture, QStringLiteral("M1"), QStringLiteral("Muthulakshmi"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("2027-2028"));
    // With marks equal to 0, no mark is added, and the year holds no records at all.
    addMarks(fixture, QStringLiteral("M1"), QStringLiteral("Class 5"), QStringLiteral("2027-2028"), marks);
    // No receipts have been added, so Class 5's full 2027-2028 fee of 4,100 is owed.
    QCOMPARE(owed(fixture), qint64(410000));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("M1"));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 6")));
    // The queued Yes is used only when the prompt appears. In the row with no marks, the save
    // succeeds without asking.
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnSaveAdmission")->click();

    if (marks > 0) {
        QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Class Changed"), QStringLiteral("Success")}));
        // The prompt is checked by its content rather than compared in full. The lines tested are
        // the class change, the single mark, the dues moving from 4,100 to 4,600, and where that
        // mark stays on file.
        const QString text = prompts.messages().first().text;
        QVERIFY2(text.contains(QStringLiteral("2027-2028: Class 5 - A, roll 4 → Class 6 - A, no roll number.\n"
                                              "It holds 1 mark.\n"
                                              "What it owes goes from ₹ 4100.00 to ₹ 4600.00 on the fee counter, the "
                                              "defaulters list and the dashboard.\n"
                                              "Its 1 mark stays on file under Class 5, the class it was typed for: the "
                                              "marks sheet of Class 5 shows it as standing under another class, to be "
                                              "corrected or cleared there, and no result of Class 5 counts it; the "
                                              "marks sheet and the report card of Class 6 say where it is.")),
                 qPrintable(text));
        // A running year has no later year to promote into, so the text offers no late promotion.
        QVERIFY(!text.contains(QStringLiteral("late"))); // the year runs: nothing to promote into
    } else {
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    }
    // In both rows the class changes to Class 6 - A and the roll is emptied.
    QCOMPARE(fixture.rows(kYears),
             (Rows{{QStringLiteral("M1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"),
                    QString()}}));
    QCOMPARE(counterAsks(QStringLiteral("M1"), QStringLiteral("2027-2028")), QStringLiteral("4600.00"));
    // Class 6's 2027-2028 fee of 4,600 is now owed, with nothing paid against it.
    QCOMPARE(owed(fixture), qint64(460000));

    // Her mark stays under Class 5, where it counts on no result: the
    // Class 5 card no longer offers her; the Class 6 sheet and card say where
    // it is rather than showing none.
    const QString filed = QStringLiteral("This student's marks of 2027-2028 are on file under Class 5.");
    // Only in the row with a mark must the Class 6 sheet and report card point to the mark left
    // under Class 5.
    if (marks > 0) {
        QCOMPARE(class6SheetName(QStringLiteral("M1")),
                 QStringLiteral("Muthulakshmi (marks of 2027-2028 on file under Class 5)"));
        QCOMPARE(reportCardStatus(QStringLiteral("Class 6"), QStringLiteral("M1 - Muthulakshmi [A]")),
                 QStringLiteral("No marks found for this student/exam. ") + filed);
        // A separate card with Class 5 chosen: Muthulakshmi must no longer be offered there, even
        // though her mark is filed under Class 5.
        reportcards cards;
        cards.resetReportForm();
        QVERIFY(choose(child<QComboBox>(&cards, "cmbSession"), QStringLiteral("2027-2028")));
        QVERIFY(choose(child<QComboBox>(&cards, "cmbClass"), QStringLiteral("Class 5")));
        QVERIFY(!comboItems(child<QComboBox>(&cards, "cmbStudent")).contains(QStringLiteral("M1 - Muthulakshmi [A]")));
    } else {
        // With no mark on file, the Class 6 sheet shows her plain name and the card adds no
        // pointer.
        QCOMPARE(class6SheetName(QStringLiteral("M1")), QStringLiteral("Muthulakshmi"));
        QCOMPARE(reportCardStatus(QStringLiteral("Class 6"), QStringLiteral("M1 - Muthulakshmi [A]")),
                 QStringLiteral("No marks found for this student/exam."));
    }
}

// Three answers to the "Session Changed" prompt. Yes corrects 2026-2027 alone, Discard undoes the
// promotion, and Cancel changes nothing.
void TestAdmissionYears::earlierYearCorrectedAloneOrPromotionUndone_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<Rows>("yearsAfter");
    QTest::addColumn<QString>("heldAfter"); // the session the record holds
    QTest::addColumn<QString>("saidAfter");
    QTest::addColumn<qint64>("owedAfter");
    // The 2027-2028 row that the promotion screen creates has no roll.
    const QStringList promoted{QStringLiteral("B1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"),
                               QStringLiteral("A"), QString()};
    const QStringList lastYear{QStringLiteral("B1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"),
                               QStringLiteral("A"), QStringLiteral("3")};
    const QStringList corrected{QStringLiteral("B1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"),
                                QStringLiteral("B"), QStringLiteral("7")};
    // 2026-2027 still owes 2,100; 2027-2028's 4,600 is owed beside it.
    QTest::newRow("Yes: corrected alone, the promotion kept")
        << QMessageBox::Yes << Rows{corrected, promoted} << "2027-2028"
        << QStringLiteral("Record updated successfully!\n\nThe 2026-2027 record now holds Class 5 - B, roll 7; Bala "
                          "stays in 2027-2028 (Class 6 - A).")
        << qint64(210000 + 460000);
    // Discard removes the 2027-2028 row, which holds no receipt and no marks. Only 2026-2027's
    // 4,100 - 2,000 = 2,100 is left owed, which is 210000.
    QTest::newRow("Discard: the promotion undone, as chosen")
        << QMessageBox::Discard << Rows{corrected} << "2026-2027"
        << QStringLiteral("Record updated successfully!\n\nBala is now in 2026-2027 (Class 5 - B, roll 7). The "
                          "2027-2028 record of Bala (B1), Class 6 - A, was removed: nothing was recorded in it. Its "
                          "dues of ₹ 4600.00 are no longer owed.")
        << qint64(210000);
    // With Cancel, the expected message is empty, and both year rows stay exactly as the promotion
    // left them.
    QTest::newRow("Cancel: nothing changed") << QMessageBox::Cancel << Rows{lastYear, promoted} << "2027-2028"
                                             << QString() << qint64(210000 + 460000);
}

// Bala, promoted on the promotion screen from 2026-2027 Class 5 A (roll 3)
// to 2027-2028 Class 6 A; last year's section is corrected to B on 1 May 2027.
void TestAdmissionYears::earlierYearCorrectedAloneOrPromotionUndone()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(Rows, yearsAfter);
    QFETCH(QString, heldAfter);
    QFETCH(QString, saidAfter);
    QFETCH(qint64, owedAfter);
    StudentDatabase fixture;
    // The day is set after the fixture is built, because its constructor sets 15 June 2026.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture);
    addPlacedStudent(fixture, QStringLiteral("B1"), QStringLiteral("Bala"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("2026-2027"));
    // One receipt of 2,000 against Class 5's 4,100 leaves 2,100 owed for 2026-2027.
    addReceipt(fixture, QStringLiteral("B1"), QStringLiteral("2026-2027"), 2000);
    {
        // The promotion screen lives only inside this block, so it is destroyed before the
        // admission screen opens.
        studentpromotion promotion;
        QVERIFY(choose(combo(&promotion, "cmbFromSession"), QStringLiteral("2026-2027")));
        QVERIFY(choose(combo(&promotion, "cmbFromClass"), QStringLiteral("Class 5")));
        QVERIFY(choose(combo(&promotion, "cmbFromSection"), QStringLiteral("A")));
        button(&promotion, "btnFetch")->click();
        QVERIFY(choose(combo(&promotion, "cmbToSession"), QStringLiteral("2027-2028")));
        QVERIFY(choose(combo(&promotion, "cmbToClass"), QStringLiteral("Class 6")));
        QVERIFY(choose(combo(&promotion, "cmbToSection"), QStringLiteral("A")));
        // Answers the promotion screen's own confirmation before Promote is pressed.
        prompts.answerButton(QMessageBox::Yes);
        button(&promotion, "btnPromote")->click();
    }
    // After promotion: 2,100 still owed for 2026-2027, plus Class 6's 4,600 for 2027-2028.
    QCOMPARE(owed(fixture), qint64(210000 + 460000));
    // Drops the promotion's prompts, so messages().first() below is the admission form's "Session
    // Changed" prompt.
    prompts.clear();

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("B1"));
    // The form opens on the year Bala is now in, 2027-2028.
    QCOMPARE(editedYearLine(&screen), QStringLiteral("Editing the 2027-2028 record, the year the student is in."));
    // Choosing the earlier session loads that year's record, Class 5 and roll 3, into the form.
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027")));
    QCOMPARE(editedYearLine(&screen), QStringLiteral("Editing the 2026-2027 record. The student is in 2027-2028 "
                                                     "(Class 6 - A), which a correction keeps as it is."));
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 5"));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("3"));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("B")));
    // Changing the section empties roll 3, so a new roll of 7 is typed.
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    edit(&screen, "txtRollNumber")->setText(QStringLiteral("7"));
    prompts.answerButton(answer);
    button(&screen, "btnSaveAdmission")->click();

    // The "Session Changed" prompt is the first message after the clear above.
    const RecordedPrompt asked = prompts.messages().first();
    QCOMPARE(asked.title, QStringLiteral("Session Changed"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
    QCOMPARE(asked.text,
             QStringLiteral("Bala (B1) is in 2027-2028 now (Class 6 - A); the form shows the 2026-2027 record.\n\n"
                            "2026-2027: Class 5 - A, roll 3 → Class 5 - B, roll 7.\n"
                            "2026-2027 is over (it ended on 31-Mar-2027); it holds 1 receipt (₹ 2000.00).\n"
                            "What it owes stays ₹ 2100.00.\n\n"
                            "Yes: correct the 2026-2027 record alone; 2027-2028 stays as it is.\n"
                            "Discard: undo the promotion: move Bala (B1) back to 2026-2027, removing the later years "
                            "(only a year with no receipt and no marks can be removed).\n"
                            "Cancel: change nothing."));
    // Cancel raises no further message, so the prompt is the only one recorded.
    if (saidAfter.isEmpty())
        QCOMPARE(prompts.messages().size(), 1);
    else
        QCOMPARE(prompts.lastMessage().text, saidAfter);
    QCOMPARE(fixture.rows(kYears), yearsAfter);
    // student_admissions keeps one session per student: it stays 2027-2028 unless Discard moves
    // Bala back.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT session FROM student_admissions")).toString(), heldAfter);
    QCOMPARE(owed(fixture), owedAfter);
    // A section change keeps the class and its fee, so 2026-2027 shows 2,100 in every row.
    QCOMPARE(counterAsks(QStringLiteral("B1"), QStringLiteral("2026-2027")), QStringLiteral("2100.00"));
}

// 1 May 2027: Farah, 2026-2027 Class 5 B roll 2, moved on the form to
// 2027-2028 Class 6 A as a late promotion.
void TestAdmissionYears::forwardMoveGivesTheRollNumberInTheNewClass()
{
    StudentDatabase fixture;
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture);
    addPlacedStudent(fixture, QStringLiteral("F1"), QStringLiteral("Farah"), QStringLiteral("Class 5"),
                     QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("2026-2027"));
    // Gita already holds roll 2 in Class 6 - A of 2027-2028, the same number Farah has in her old
    // class.
    addPlacedStudent(fixture, QStringLiteral("G1"), QStringLiteral("Gita"), QStringLiteral("Class 6"),
                     QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("2027-2028"));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("F1"));
    // Choosing a later session on the form turns the save into a move forward, as the label now
    // says.
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2027-2028")));
    QCOMPARE(editedYearLine(&screen), QStringLiteral("Saving moves the student from 2026-2027 to 2027-2028; the roll "
                                                     "number is given in the new class."));
    // The roll empties as soon as the later session is chosen, before any class is picked.
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 6")));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("A")));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    // Yes to "Session Changed" keeps the 2026-2027 row unchanged, as the year Farah left.
    prompts.answerButton(QMessageBox::Yes); // kept as the year left
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Session Changed"), QStringLiteral("Success")}));
    QCOMPARE(fixture.rows(kYears),
             (Rows{{QStringLiteral("F1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("B"),
                    QStringLiteral("2")},
                   {QStringLiteral("F1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"),
                    QString()},
                   {QStringLiteral("G1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"),
                    QStringLiteral("2")}}));
    // 2026-2027's 4,100 is still owed beside 2027-2028's 4,600 and Gita's.
    QCOMPARE(owed(fixture), qint64(410000 + 460000 + 460000));
    QCOMPARE(counterAsks(QStringLiteral("F1"), QStringLiteral("2027-2028")), QStringLiteral("4600.00"));
}

// 20 March 2027: the office moves My Profile to 2027-2028 to begin next
// year's admissions; Jaya is admitted as the form proposes.
void TestAdmissionYears::comingSessionMyProfileNamesIsProposed()
{
    StudentDatabase fixture;
    // 20 March 2027 falls before 2027-2028 begins on 1 April 2027.
    Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture);
    setProfileSession(fixture, QStringLiteral("2026-2027"));
    addPlacedStudent(fixture, QStringLiteral("A1"), QStringLiteral("Asha"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2026-2027"));

    MainWindow window;
    // Before the profile is saved, the label shows the session that is in use, 2026-2027.
    QCOMPARE(child<QLabel>(&window, "lblSessionInUse")->text(), QStringLiteral("Academic Session in use: 2026-2027"));
    // Opens the profile as its own top-level window, which onlyWindow then finds by name.
    window.triggerInstitutionProfile();
    QWidget *profile = onlyWindow(QStringLiteral("InstitutionProfile"));
    QVERIFY(choose(child<QComboBox>(profile, "cmbCurrentSession"), QStringLiteral("2027-2028")));
    child<QPushButton>(profile, "btnSaveProfile")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(child<QLabel>(&window, "lblSessionInUse")->text(),
             QStringLiteral("Academic Session in use: 2026-2027  \u2014  My Profile names 2027-2028 as the current "
                            "academic session; it begins on 01-Apr-2027, and new admissions join it."));
    // The profile names a coming session rather than an earlier one, so it is not flagged as
    // behind.
    QVERIFY(!child<QLabel>(&window, "lblSessionInUse")->property("profileBehind").toBool());

    StudentAdmission screen;
    screen.show();
    // A new admission is proposed into the session My Profile names, not the one in use. The
    // edited-year label stays hidden, because no existing record is being edited.
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2027-2028"));
    QVERIFY(child<QLabel>(&screen, "lblEditedYear")->isHidden());
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Jaya"));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 5")));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("A")));
    // The admission number is read before saving, because afterwards the form is set up for the
    // next child.
    const QString admissionNo = edit(&screen, "txtAdmissionNo")->text();
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Student admitted successfully!\n\nAdmitted into 2027-2028, which begins on 01-Apr-2027; its "
                            "fees are owed from that day."));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT session FROM student_admissions WHERE admission_no = ?"),
                            {admissionNo})
                 .toString(),
             QStringLiteral("2027-2028"));
    // The next child is proposed the same session.
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2027-2028"));

    // Asha's 4,100 alone is owed until 2027-2028 begins; then Jaya's 4,100 too.
    QCOMPARE(owed(fixture), qint64(410000));
    // On the day 2027-2028 begins, Jaya's Class 5 fee of 4,100 is added to Asha's: 410000 + 410000
    // = 820000.
    Clock::setNow(QDateTime(QDate(2027, 4, 1), QTime(9, 0)));
    QCOMPARE(owed(fixture), qint64(820000));
    QCOMPARE(counterAsks(admissionNo, QStringLiteral("2027-2028")), QStringLiteral("4100.00"));
}

// Builds the test executable's main function, which runs every private slot of TestAdmissionYears.
QTEST_MAIN(TestAdmissionYears)
#include "tst_admissionyears.moc"
