// Moving a student between years by the one rule, through the promotion screen and the admission form: years kept, removed only when empty, refused in words.
#include "yearstestutil.h"
#include "exams/examroll.h"
#include "students/studentadmission.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"

using namespace StudentTest;

namespace {

// Three classes, each with section A. This gives the combos on both screens a "Class 5/6/7 - A" to
// choose from. These statements are not checked.
void addClasses(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "('Class 6', 'C6'), ('Class 7', 'C7')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 5', 'A'), "
                                "('Class 6', 'A'), ('Class 7', 'A')"));
}

// Adds a single "Tuition Fee" line of `amount` for a class and session. `owed()` is compared in
// hundredths of a rupee, so 3200 here counts as 320000.
void addFee(const TestDatabase &fixture, const QString &className, const QString &session, double amount)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, "
                                        "particular_name, amount) VALUES (?, ?, 'Tuition Fee', ?)"),
                         {className, session, amount}));
}

// Fetches a class and promotes it; the source session may be changed after
// the fetch (`sourceAtPromote`): the boxes as they stand at Promote count.
void promote(ScriptedPrompts &prompts, QWidget *screen, const QString &fromSession, const QString &fromClass,
             const QString &toSession, const QString &toClass, const QString &sourceAtPromote = QString())
{
    // Source session, class and section are chosen before Fetch, so the fetch loads that class.
    // The later change of `sourceAtPromote` does not change which students were fetched.
    QVERIFY(choose(combo(screen, "cmbFromSession"), fromSession));
    QVERIFY(choose(combo(screen, "cmbFromClass"), fromClass));
    QVERIFY(choose(combo(screen, "cmbFromSection"), QStringLiteral("A")));
    button(screen, "btnFetch")->click();
    if (!sourceAtPromote.isEmpty())
        QVERIFY(choose(combo(screen, "cmbFromSession"), sourceAtPromote));
    QVERIFY(choose(combo(screen, "cmbToSession"), toSession));
    QVERIFY(choose(combo(screen, "cmbToClass"), toClass));
    QVERIFY(choose(combo(screen, "cmbToSection"), QStringLiteral("A")));
    // The Yes is scripted just before Promote to answer the confirmation that Promote asks. Any
    // question raised earlier needs its own answer, scripted by the caller.
    prompts.answerButton(QMessageBox::Yes);
    button(screen, "btnPromote")->click();
}

// Collects the admission numbers that ExamRoll reports as recorded for a session and class across
// all sections. This lets the tests check that exam sheets follow each student's year records.
QStringList recordedIn(const TestDatabase &fixture, const QString &session, const QString &className)
{
    QStringList numbers;
    for (const ExamRoll::Student &student :
         ExamRoll::recordedStudents(fixture.db(), session, className, QStringLiteral("All Sections")).students)
        numbers << student.admissionNo;
    return numbers;
}

} // namespace

// Covers moving students between sessions on the promotion screen and the admission form. It
// checks that earlier years are kept, that a later year is removed only when it holds nothing, and
// the refusals given when it cannot be.
class TestSessionMove : public QObject
{
    Q_OBJECT

private slots:
    // `Clock::setNow` is used by several tests here, so the clock is reset after each one. Without
    // that, the next test's session combos would be built around a date it did not set.
    void cleanup() { Clock::reset(); }
    void promotionOnlyMovesOn_data();
    void promotionOnlyMovesOn();
    void promotionBoxesFollowTheSourceWithNoLastYear();
    void admissionFormMovingForwardAsksAboutTheYearLeft_data();
    void admissionFormMovingForwardAsksAboutTheYearLeft();
    void promotionUndoneOnTheFormRemovesTheEmptyYear();
    void moveBackRefusedWhileTheLaterYearHoldsRecords_data();
    void moveBackRefusedWhileTheLaterYearHoldsRecords();
};

void TestSessionMove::promotionOnlyMovesOn_data()
{
    // `owedAfter` is in hundredths of a rupee. An empty `refusal` means the promotion is expected
    // to succeed.
    QTest::addColumn<QString>("sourceAtPromote");
    QTest::addColumn<QString>("toSession");
    QTest::addColumn<QString>("refusal"); // empty: promoted
    QTest::addColumn<qint64>("owedAfter");
    const QString undo = QStringLiteral("\n\nTo correct a class within a session, or to undo a promotion, open the "
                                        "student's record on the admission form.");
    // A target equal to the source session is refused. Nothing changes, and the 6,400 owed stays
    // at 640000.
    QTest::newRow("into the session it leaves")
        << "2026-2027" << "2026-2027"
        << QStringLiteral("Invalid Promotion: the Next Session (2026-2027) must come after the Session the students "
                          "leave (2026-2027). A promotion never rewrites a year; nothing was changed.")
               + undo
        << qint64(640000);
    // The source box moved on after the fetch: the students still leave the
    // year they were fetched in, which the target may not rewrite.
    QTest::newRow("into the session fetched, the source box moved on")
        << "2027-2028" << "2026-2027"
        << QStringLiteral("Invalid Promotion: the Next Session (2026-2027) must come after the Session the students "
                          "leave (2026-2027). A promotion never rewrites a year; nothing was changed.")
               + undo
        << qint64(640000);
    // Last year's arrears stay owed beside this year's fees of Class 6.
    QTest::newRow("into the next session") << "2026-2027" << "2027-2028" << QString() << qint64(640000 + 3 * 410000);
}

// On 1 May 2027 Class 5 A of 2026-2027 still owes 6,400 (two of its three
// students unpaid).
void TestSessionMove::promotionOnlyMovesOn()
{
    // Worked out, the amount owed is: Class 5 fee 3,200 × 3 students = 9,600, minus A3's receipt
    // of 3,200 = 6,400, which is 640000 in hundredths.
    QFETCH(QString, sourceAtPromote);
    QFETCH(QString, toSession);
    QFETCH(QString, refusal);
    QFETCH(qint64, owedAfter);
    StudentDatabase fixture;
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    ScriptedPrompts prompts;
    addClasses(fixture);
    addPlacedStudent(fixture, QStringLiteral("A1"), QStringLiteral("Asha"), QStringLiteral("Class 5"), QStringLiteral("A"),
             QStringLiteral("1"), QStringLiteral("2026-2027"));
    addPlacedStudent(fixture, QStringLiteral("A2"), QStringLiteral("Bala"), QStringLiteral("Class 5"), QStringLiteral("A"),
             QStringLiteral("2"), QStringLiteral("2026-2027"));
    addPlacedStudent(fixture, QStringLiteral("A3"), QStringLiteral("Chirag"), QStringLiteral("Class 5"), QStringLiteral("A"),
             QStringLiteral("3"), QStringLiteral("2026-2027"));
    addFee(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), 3200);
    addFee(fixture, QStringLiteral("Class 6"), QStringLiteral("2026-2027"), 3400);
    addFee(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"), 4100);
    addReceipt(fixture, QStringLiteral("A3"), QStringLiteral("2026-2027"), 3200);
    QCOMPARE(owed(fixture), qint64(640000));
    // Snapshot of the year rows, used to show that a refused promotion leaves them exactly as they
    // were.
    const Rows lastYear = fixture.rows(kYears);

    studentpromotion screen;
    // The screen opens on the year to leave (Class 5 still waits in
    // 2026-2027), the target on the one after.
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2027-2028"));
    promote(prompts, &screen, QStringLiteral("2026-2027"), QStringLiteral("Class 5"), toSession,
            QStringLiteral("Class 6"), sourceAtPromote);

    QCOMPARE(owed(fixture), owedAfter);
    if (!refusal.isEmpty()) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Logical Error"));
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().text, refusal);
        QCOMPARE(fixture.rows(kYears), lastYear);
        // After a refusal all three students are still in Class 5 on the roll, as well as in their
        // year rows.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE class = 'Class 5'")).toInt(), 3);
        return;
    }
    // Only the last two boxes are checked, "Success" and then "No Records". Earlier boxes, such as
    // the confirmation, are not part of this check.
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Success"), QStringLiteral("No Records")}));
    // The year left is kept as it was, roll numbers included.
    QCOMPARE(fixture.rows(kYears),
             (Rows{{QStringLiteral("A1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1")},
                   {QStringLiteral("A1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"), QString()},
                   {QStringLiteral("A2"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2")},
                   {QStringLiteral("A2"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"), QString()},
                   {QStringLiteral("A3"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("3")},
                   {QStringLiteral("A3"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"), QString()}}));
}

void TestSessionMove::promotionBoxesFollowTheSourceWithNoLastYear()
{
    StudentDatabase fixture;
    // The clock is set to 1 May 2029, while the only student is placed in 2019-2020.
    Clock::setNow(QDateTime(QDate(2029, 5, 1), QTime(10, 0)));
    ScriptedPrompts prompts;
    addClasses(fixture);
    addPlacedStudent(fixture, QStringLiteral("A1"), QStringLiteral("Asha"), QStringLiteral("Class 5"), QStringLiteral("A"),
             QStringLiteral("1"), QStringLiteral("2019-2020"));
    studentpromotion screen;
    // The sessions around the date, then those the students are in; the
    // target offers the session after each.
    QCOMPARE(comboItems(combo(&screen, "cmbFromSession")),
             (QStringList{QStringLiteral("2028-2029"), QStringLiteral("2029-2030"), QStringLiteral("2030-2031"),
                          QStringLiteral("2019-2020")}));
    QCOMPARE(comboItems(combo(&screen, "cmbToSession")),
             (QStringList{QStringLiteral("2028-2029"), QStringLiteral("2029-2030"), QStringLiteral("2030-2031"),
                          QStringLiteral("2019-2020"), QStringLiteral("2031-2032"), QStringLiteral("2020-2021")}));
    // The year the student waits to leave is proposed, however long ago.
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), QStringLiteral("2019-2020"));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2020-2021"));
    // Changing the source moves the target to the session that follows it, here 2030-2031.
    QVERIFY(choose(combo(&screen, "cmbFromSession"), QStringLiteral("2029-2030")));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2030-2031"));

    // A promotion out of a year long past still moves on, into a year that
    // is over: that is asked first, naming it and what it will owe.
    prompts.answerButton(QMessageBox::Yes);
    promote(prompts, &screen, QStringLiteral("2019-2020"), QStringLiteral("Class 5"), QStringLiteral("2020-2021"),
            QStringLiteral("Class 6"));
    // The "Year Over" box is fourth from last. After it come "Confirm Academic Promotion" and then
    // two more boxes, so indexes size−4 and size−3 find the two questions.
    const QList<RecordedPrompt> asked = prompts.messages();
    QCOMPARE(asked.value(asked.size() - 4).title, QStringLiteral("Year Over"));
    QCOMPARE(asked.value(asked.size() - 4).defaultButton, QMessageBox::No);
    // ₹ 0.00 is expected because no fee line was added for Class 6 in 2020-2021.
    QCOMPARE(asked.value(asked.size() - 4).text,
             QStringLiteral("1 student moves from 2019-2020 to 2020-2021 (Class 6 - A).\n"
                            "2020-2021 is over (it ended on 31-Mar-2021).\n"
                            "They will owe ₹ 0.00 for 2020-2021 on the fee counter, the defaulters list and the "
                            "dashboard.\n\n"
                            "Yes: promote them into 2020-2021 all the same.\nNo: change nothing."));
    QCOMPARE(asked.value(asked.size() - 3).title, QStringLiteral("Confirm Academic Promotion"));
    QCOMPARE(fixture.rows(kYears),
             (Rows{{QStringLiteral("A1"), QStringLiteral("2019-2020"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1")},
                   {QStringLiteral("A1"), QStringLiteral("2020-2021"), QStringLiteral("Class 6"), QStringLiteral("A"), QString()}}));
    // Shown again, the Session the clerk chose stays; a screen opened afresh
    // proposes the new session as the year the student now waits to leave.
    screen.loadClassCombos();
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), QStringLiteral("2019-2020"));
    studentpromotion another;
    QCOMPARE(combo(&another, "cmbFromSession")->currentText(), QStringLiteral("2020-2021"));
    QCOMPARE(combo(&another, "cmbToSession")->currentText(), QStringLiteral("2021-2022"));
}

void TestSessionMove::admissionFormMovingForwardAsksAboutTheYearLeft_data()
{
    // `receipts` and `marks` are added to 2025-2026 before Ravi is moved. `owedAfter` is in
    // hundredths, and `sessionsAfter` lists the sessions of the year rows in order.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("receipts"); // of 2025-2026, 6,500 each
    QTest::addColumn<int>("marks");    // of 2025-2026
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("saidAfter"); // the end of the last box's text
    QTest::addColumn<QStringList>("sessionsAfter");
    QTest::addColumn<qint64>("owedAfter");
    const QStringList both{QStringLiteral("2025-2026"), QStringLiteral("2026-2027")};
    const QStringList moved{QStringLiteral("2026-2027")};
    const QStringList left{QStringLiteral("2025-2026")};
    // A late promotion: last year's 12,000 stays owed beside this year's 5,000.
    QTest::newRow("kept as the year left") << QMessageBox::Yes << 0 << 0 << QStringLiteral("Success")
                                           << QStringLiteral("2025-2026 is kept as the year Ravi left (Class 5 - A); "
                                                             "it still owes ₹ 12000.00.")
                                           << both << qint64(1700000);
    // Discard removes the empty 2025-2026 year, leaving only Class 6's 5,000 (500000).
    QTest::newRow("removed as typed by mistake") << QMessageBox::Discard << 0 << 0 << QStringLiteral("Success")
                                                 << QStringLiteral("The 2025-2026 record of Ravi (ADM-7), Class 5 - A, "
                                                                   "was removed: nothing was recorded in it. Its dues "
                                                                   "of ₹ 12000.00 are no longer owed.")
                                                 << moved << qint64(500000);
    // Discard is refused because a receipt holds 2025-2026. Ravi stays there, owing 12,000 − 6,500
    // = 5,500 (550000), and the 2026-2027 row is never made.
    QTest::newRow("not removed: it holds receipts")
        << QMessageBox::Discard << 1 << 0 << QStringLiteral("Session Not Changed")
        << QStringLiteral("2025-2026 holds 1 receipt (₹ 6500.00) of Ravi (ADM-7). 2025-2026 cannot be removed as a "
                          "session typed by mistake. Nothing was changed.")
        << left << qint64(550000);
    QTest::newRow("not removed: it holds marks")
        << QMessageBox::Discard << 0 << 3 << QStringLiteral("Session Not Changed")
        << QStringLiteral("2025-2026 holds 3 marks of Ravi (ADM-7). 2025-2026 cannot be removed as a session typed by "
                          "mistake. Nothing was changed.")
        << left << qint64(1200000);
    // Yes keeps the year despite its records. 5,500 still owed plus 5,000 in the new year gives
    // 10,500 (1050000).
    QTest::newRow("kept though it holds receipts and marks")
        << QMessageBox::Yes << 1 << 3 << QStringLiteral("Success")
        << QStringLiteral("2025-2026 is kept as the year Ravi left (Class 5 - A); it still owes ₹ 5500.00.") << both
        << qint64(1050000);
    // Cancel leaves only the question box, so `title` is that box's own title. The empty
    // `saidAfter` is matched by any text.
    QTest::newRow("cancelled") << QMessageBox::Cancel << 0 << 0 << QStringLiteral("Session Changed") << QString()
                               << left << qint64(1200000);
}

// Ravi owes 12,000 for 2025-2026 in Class 5; on 15 June 2026 the form moves
// him to 2026-2027, Class 6 (5,000).
void TestSessionMove::admissionFormMovingForwardAsksAboutTheYearLeft()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, receipts);
    QFETCH(int, marks);
    QFETCH(QString, title);
    QFETCH(QString, saidAfter);
    QFETCH(QStringList, sessionsAfter);
    QFETCH(qint64, owedAfter);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    addPlacedStudent(fixture, QStringLiteral("ADM-7"), QStringLiteral("Ravi"), QStringLiteral("Class 5"), QStringLiteral("A"),
             QStringLiteral("12"), QStringLiteral("2025-2026"));
    addFee(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"), 12000);
    addFee(fixture, QStringLiteral("Class 6"), QStringLiteral("2026-2027"), 5000);
    // The receipts are written as "adm-7" in lower case, yet the question and the refusal name
    // ADM-7 and count them. This shows that receipts are matched to the student without regard to
    // letter case.
    for (int i = 0; i < receipts; ++i)
        addReceipt(fixture, QStringLiteral("adm-7"), QStringLiteral("2025-2026"), 6500); // any letter case
    addMarks(fixture, QStringLiteral("ADM-7"), QStringLiteral("Class 5"), QStringLiteral("2025-2026"), marks);

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("ADM-7"));
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027")));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 6")));
    prompts.answerButton(answer);
    button(&screen, "btnSaveAdmission")->click();

    // With Cancel the question is the last box. Otherwise a result box follows it, so the question
    // is second from last.
    const RecordedPrompt asked = prompts.messages().value(prompts.messages().size() - (answer == QMessageBox::Cancel ? 1 : 2));
    QCOMPARE(asked.title, QStringLiteral("Session Changed"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel); // Enter changes nothing
    QVERIFY2(asked.text.startsWith(QStringLiteral("Ravi (ADM-7) moves from 2025-2026 to 2026-2027.\n\n2025-2026: "
                                                  "Class 5 - A, roll 12; it holds ")),
             qPrintable(asked.text));
    QVERIFY2(asked.text.contains(receipts == 0 && marks == 0 ? QStringLiteral("it holds nothing and still owes ₹ 12000.00.")
                                                             : QStringLiteral("still owes")),
             qPrintable(asked.text));
    QCOMPARE(prompts.lastMessage().title, title);
    QVERIFY2(prompts.lastMessage().text.endsWith(saidAfter), qPrintable(prompts.lastMessage().text));

    // Reads column 1 of each year row, the session, to compare which years remain.
    QStringList sessions;
    for (const QStringList &row : fixture.rows(kYears))
        sessions << row.at(1);
    QCOMPARE(sessions, sessionsAfter);
    // The year left keeps its roll number.
    if (sessionsAfter.contains(QStringLiteral("2025-2026")))
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT roll_no FROM student_sessions WHERE academic_session = "
                                               "'2025-2026'")).toString(),
                 QStringLiteral("12"));
    // When 2025-2026 is kept, the Class 5 exam roll of that year must still list ADM-7. When the
    // year is removed it must not.
    QCOMPARE(owed(fixture), owedAfter);
    // Last year's Class 5 sheet still lists him while the year is kept.
    QCOMPARE(recordedIn(fixture, QStringLiteral("2025-2026"), QStringLiteral("Class 5")).contains(QStringLiteral("ADM-7")),
             sessionsAfter.contains(QStringLiteral("2025-2026")));
}

// Asha promoted 2026-2027 Class 6 -> 2027-2028 Class 7 by the promotion
// screen, then moved back on the admission form by undoing the promotion.
void TestSessionMove::promotionUndoneOnTheFormRemovesTheEmptyYear()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    addPlacedStudent(fixture, QStringLiteral("A1"), QStringLiteral("Asha"), QStringLiteral("Class 6"), QStringLiteral("A"),
             QStringLiteral("5"), QStringLiteral("2026-2027"));
    addFee(fixture, QStringLiteral("Class 6"), QStringLiteral("2026-2027"), 4100);
    addFee(fixture, QStringLiteral("Class 7"), QStringLiteral("2027-2028"), 4500);
    // The promotion is done on the real screen, so the 2027-2028 row has no roll number. The form
    // shows it empty until 2026-2027 is chosen.
    studentpromotion promotion;
    promote(prompts, &promotion, QStringLiteral("2026-2027"), QStringLiteral("Class 6"), QStringLiteral("2027-2028"),
            QStringLiteral("Class 7"));
    QCOMPARE(recordedIn(fixture, QStringLiteral("2027-2028"), QStringLiteral("Class 7")), QStringList{QStringLiteral("A1")});

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("A1"));
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 7"));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    // Choosing the year returned to shows the class and roll number it holds.
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027")));
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 6"));
    QCOMPARE(combo(&screen, "cmbSection")->currentText(), QStringLiteral("A"));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("5"));
    // Undoing the promotion is chosen in so many words (Discard); the
    // question's default changes nothing.
    prompts.answerButton(QMessageBox::Discard);
    button(&screen, "btnSaveAdmission")->click();

    const RecordedPrompt asked = prompts.messages().value(prompts.messages().size() - 2);
    QCOMPARE(asked.title, QStringLiteral("Session Changed"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
    QVERIFY2(asked.text.startsWith(QStringLiteral("Asha (A1) is in 2027-2028 now (Class 7 - A); the form shows the "
                                                  "2026-2027 record.\n\n2026-2027: Class 6 - A, roll 5, unchanged.")),
             qPrintable(asked.text));
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Record updated successfully!\n\nAsha is now in 2026-2027 (Class 6 - A, roll 5). The "
                            "2027-2028 record of Asha (A1), Class 7 - A, was removed: nothing was recorded in it."));
    // After the undo exactly one year row is left, and the roll holds the same session, class and
    // roll number 5.
    QCOMPARE(fixture.rows(kYears),
             (Rows{{QStringLiteral("A1"), QStringLiteral("2026-2027"), QStringLiteral("Class 6"), QStringLiteral("A"),
                    QStringLiteral("5")}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT session, class, roll_no FROM student_admissions")),
             (Rows{{QStringLiteral("2026-2027"), QStringLiteral("Class 6"), QStringLiteral("5")}}));
    // The Class 7 sheet, console and master marksheet of 2027-2028 list her no more.
    QVERIFY(recordedIn(fixture, QStringLiteral("2027-2028"), QStringLiteral("Class 7")).isEmpty());
    QCOMPARE(recordedIn(fixture, QStringLiteral("2026-2027"), QStringLiteral("Class 6")), QStringList{QStringLiteral("A1")});
    // Only Class 6's 4,100 for 2026-2027 is owed (410000). Class 7's 4,500 disappears with the
    // removed 2027-2028 year.
    QCOMPARE(owed(fixture), qint64(410000));
}

void TestSessionMove::moveBackRefusedWhileTheLaterYearHoldsRecords_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QString>("holds");
    // A receipt, marks, or both in the later year each block the move back. The text lists
    // whichever of them exist.
    QTest::newRow("a receipt") << true << 0 << QStringLiteral("1 receipt (₹ 4500.00)");
    QTest::newRow("marks") << false << 2 << QStringLiteral("2 marks");
    QTest::newRow("both") << true << 2 << QStringLiteral("1 receipt (₹ 4500.00) and 2 marks");
}

void TestSessionMove::moveBackRefusedWhileTheLaterYearHoldsRecords()
{
    QFETCH(bool, receipt);
    QFETCH(int, marks);
    QFETCH(QString, holds);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClasses(fixture);
    addPlacedStudent(fixture, QStringLiteral("A1"), QStringLiteral("Asha"), QStringLiteral("Class 6"), QStringLiteral("A"),
             QStringLiteral("5"), QStringLiteral("2026-2027"));
    // Places the student in 2027-2028, Class 7, with no roll number, by a direct update of the
    // roll table only. No screen is involved.
    fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2027-2028', class = 'Class 7', roll_no = ''"));
    if (receipt)
        addReceipt(fixture, QStringLiteral("A1"), QStringLiteral("2027-2028"), 4500);
    // `addMarks` is called even when the count is 0. Row "a receipt" adds no marks this way.
    addMarks(fixture, QStringLiteral("A1"), QStringLiteral("Class 7"), QStringLiteral("2027-2028"), marks);
    // Snapshot of the year rows, compared after the refusal to show that nothing was written.
    const Rows before = fixture.rows(kYears);

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("A1"));
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027")));
    prompts.answerButton(QMessageBox::Discard); // undo the promotion
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Session Not Changed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("2027-2028 holds %1 of Asha (A1). Asha (A1) cannot be moved back to 2026-2027: the later "
                            "year would be dropped with what is recorded in it. Nothing was changed.")
                 .arg(holds));
    // The refusal leaves the year rows and the roll's 2027-2028 session as they were. The form
    // stays in edit mode with the typed values.
    QCOMPARE(fixture.rows(kYears), before);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT session FROM student_admissions")).toString(), QStringLiteral("2027-2028"));
    // The form keeps what was typed, in edit mode.
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
}

QTEST_MAIN(TestSessionMove)
#include "tst_sessionmove.moc"
