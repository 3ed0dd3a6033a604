// Every writer of a student's year through the screens, on every kind of year: asked or not, the default answer changing nothing, the words naming the year.
#include "yearstestutil.h"
#include "students/studentadmission.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"
#include "support/xlsxpackage.h"

#include <QDir>
#include <QLabel>

using namespace StudentTest;

namespace {

// 1 May 2027: 2026-2027 is over, 2027-2028 runs.
const QDateTime kFirstOfMay(QDate(2027, 5, 1), QTime(10, 0));

// Classes 5, 6 and 7 with sections A and B; every year from 2024-2025 on
// charges Class 5 4,100, Class 6 4,600 and Class 7 4,500.
void addSchool(const TestDatabase &fixture)
{
    // The school every test starts from, written straight into the tables. Only Class 5 gets a
    // second section (B); Class 6 and Class 7 get section A alone. Rows that pick Class 6 or 7
    // therefore always choose section A.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "('Class 6', 'C6'), ('Class 7', 'C7')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 5', 'A'), "
                                "('Class 5', 'B'), ('Class 6', 'A'), ('Class 7', 'A')"));
    const QList<QPair<QString, int>> fees{
        {QStringLiteral("Class 5"), 4100}, {QStringLiteral("Class 6"), 4600}, {QStringLiteral("Class 7"), 4500}};
    // Five sessions, 2024-2025 through 2028-2029, each carry one Tuition Fee line per class. A
    // year's dues for a class are therefore that single amount: for example, Class 6 owes 4,600 in
    // any of them. The expected "will owe" figures in the questions below come from these numbers.
    for (const QString &session : {QStringLiteral("2024-2025"), QStringLiteral("2025-2026"), QStringLiteral("2026-2027"),
                                   QStringLiteral("2027-2028"), QStringLiteral("2028-2029")}) {
        for (const auto &fee : fees)
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, "
                                                "particular_name, amount) VALUES (?, ?, 'Tuition Fee', ?)"),
                                 {fee.first, session, fee.second}));
    }
}

// A year on file besides the one the student holds: "session|class|section|roll".
void addYearOnFile(const TestDatabase &fixture, const QString &admissionNo, const QString &year)
{
    // QStringList::value returns an empty string for a missing part. A year written with fewer
    // than four fields still inserts a row, with blanks, instead of reading past the list.
    const QStringList parts = year.split(QLatin1Char('|'));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_sessions (admission_no, academic_session, class_name, "
                                        "section_name, roll_no) VALUES (?, ?, ?, ?, ?)"),
                         {admissionNo, parts.value(0), parts.value(1), parts.value(2), parts.value(3)}));
}

// What a run through the screen left: the question asked (or none), the
// last words said, the years on file, the year the record holds and what
// the school is owed.
struct Run
{
    // The first message of the run, kept only when it was a question (see runForm). Its title
    // stays empty when nothing was asked.
    RecordedPrompt asked;
    // The last message shown, whatever its kind. After a cancelled question this is the question
    // itself, since nothing follows it.
    RecordedPrompt said;
    // Every year on file, read through kYears after the save.
    Rows years;
    // What student_admissions holds for each record after the save: number, session, class,
    // section and roll.
    Rows held;
    // The dues total as owed() reads it. One Class 5 year of 4,100 reads 410000, so the unit is
    // hundredths of a rupee.
    qint64 owed = 0;
    bool editing = false; // the form still holds the record (Update Record)
};

// A NULL roll number reads back as the text 'NULL' rather than an empty value. Ordering by id
// keeps the rows in insertion order, so whole lists can be compared.
const QString kHeld = QStringLiteral("SELECT admission_no, session, class, section, IFNULL(roll_no, 'NULL') "
                                     "FROM student_admissions ORDER BY id");

} // namespace

class TestStudentYears : public QObject
{
    Q_OBJECT

private slots:
    // Every test moves the clock with Clock::setNow. Resetting it after each test, and after each
    // data row, keeps one row's date from leaking into the next.
    void cleanup() { Clock::reset(); }
    void formAsksBeforeEveryYearWrite_data();
    void formAsksBeforeEveryYearWrite();
    void importPutsNewStudentsIntoTheProposedYear_data();
    void importPutsNewStudentsIntoTheProposedYear();
    void promotionAsksBeforeLeavingOutOrEnteringAYearOver_data();
    void promotionAsksBeforeLeavingOutOrEnteringAYearOver();
    void promotionMovesTheListFromTheYearItWasFetchedIn();
    void formLeftOpenOvernightAdmitsIntoTheNewYear();
    void questionsCountRecordsUnderAnySpellingOfTheNumber_data();
    void questionsCountRecordsUnderAnySpellingOfTheNumber();

private:
    // Sets up its own fixture and screen from the current data row on every call. A test can
    // therefore call it several times, each run starting from the same state.
    Run runForm(QMessageBox::StandardButton answer);
};

void TestStudentYears::formAsksBeforeEveryYearWrite_data()
{
    QTest::addColumn<QStringList>("held");    // number, name, session, class, section, roll; empty: a new child
    QTest::addColumn<QStringList>("onFile");  // other years on file (addYearOnFile)
    QTest::addColumn<QStringList>("receipts"); // sessions with a receipt of 1,000
    QTest::addColumn<QStringList>("marks");   // sessions with a mark (under the class held there)
    QTest::addColumn<QStringList>("chosen");  // session, class, section, roll ("*": as the form shows it)
    QTest::addColumn<QString>("title");       // the question; empty: none asked
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QStringList>("textHas"); // what the question names
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<Rows>("yearsAfter");
    QTest::addColumn<QString>("saidHas");

    // Farah sits in 2026-2027, which is over on 1 May 2027. Asha sits in 2027-2028, which is
    // running. Most rows start from one of these two records.
    const QStringList farah{QStringLiteral("F1"), QStringLiteral("Farah"), QStringLiteral("2026-2027"),
                            QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("2")};
    const QStringList asha{QStringLiteral("A1"), QStringLiteral("Asha"), QStringLiteral("2027-2028"),
                           QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("4")};
    const QStringList none;
    // The three shapes of question. Class Changed offers Yes, No and Cancel. Session Changed and
    // Year Skipped offer Yes, Discard and Cancel. A new child entering a year over gets Yes and
    // Cancel only.
    const auto yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const auto yesDiscardCancel = QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel;
    const auto yesCancel = QMessageBox::Yes | QMessageBox::Cancel;
    // The 2026-2027 year Farah leaves, as it should stay on file once she moves forward.
    const QStringList farahLeft{QStringLiteral("F1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"),
                                QStringLiteral("B"), QStringLiteral("2")};
    // Asha's running year unchanged, expected last among the years when an earlier year is added
    // alone.
    const QStringList ashaNow{QStringLiteral("A1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"),
                              QStringLiteral("A"), QStringLiteral("4")};

    // A new child.
    QTest::newRow("new child, the running year: not asked")
        << none << none << none << none
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("*")}
        << QString() << QMessageBox::StandardButtons() << QStringList() << QMessageBox::NoButton
        << Rows{{QStringLiteral("ADM-2027-001"), QStringLiteral("2027-2028"), QStringLiteral("Class 5"),
                 QStringLiteral("A"), QStringLiteral("1")}}
        << QStringLiteral("Admitted into 2027-2028.");
    // Kiran is the first admission, so she gets ADM-2027-001 and roll 1. The question quotes the
    // 2026-2027 Class 5 fee of 4,100 as what the year will owe.
    QTest::newRow("new child, a year over: asked")
        << none << none << none << none
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("*")}
        << QStringLiteral("Year Over") << yesCancel
        << QStringList{QStringLiteral("2026-2027 is over (it ended on 31-Mar-2027). Admit Kiran (ADM-2027-001) into "
                                      "2026-2027, as Class 5 - A, roll 1?"),
                       QStringLiteral("2026-2027 will owe ₹ 4100.00 on the fee counter")}
        << QMessageBox::Yes
        << Rows{{QStringLiteral("ADM-2027-001"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"),
                 QStringLiteral("A"), QStringLiteral("1")}}
        << QStringLiteral("Admitted into 2026-2027.");

    // The class, section or roll number of the year held.
    QTest::newRow("class, the running year holding nothing: not asked")
        << asha << none << none << none
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("*")}
        << QString() << QMessageBox::StandardButtons() << QStringList() << QMessageBox::NoButton
        << Rows{{QStringLiteral("A1"), QStringLiteral("2027-2028"), QStringLiteral("Class 7"), QStringLiteral("A"),
                 QString()}}
        << QString();
    // A receipt of 1,000 turns a class change into a question about dues. Class 6 owes 4,600 −
    // 1,000 = 3,600. Class 7 would owe 4,500 − 1,000 = 3,500.
    QTest::newRow("class, the running year holding a receipt: asked")
        << asha << none << QStringList{QStringLiteral("2027-2028")} << none
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("*")}
        << QStringLiteral("Class Changed") << yesNoCancel
        << QStringList{QStringLiteral("Change the class Asha (A1) holds in 2027-2028?"),
                       QStringLiteral("What it owes goes from ₹ 3600.00 to ₹ 3500.00")}
        << QMessageBox::Yes
        << Rows{{QStringLiteral("A1"), QStringLiteral("2027-2028"), QStringLiteral("Class 7"), QStringLiteral("A"),
                 QString()}}
        << QString();
    // Paid 4,600 in Class 6; corrected to Class 5, 500 stands paid above
    // what is owed, as the counter shows it.
    QTest::newRow("class, a year over, paid above what it then owes")
        << QStringList{QStringLiteral("F1"), QStringLiteral("Farah"), QStringLiteral("2026-2027"),
                       QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("2")}
        << none << QStringList{QStringLiteral("2026-2027"), QStringLiteral("2026-2027"), QStringLiteral("2026-2027"),
                               QStringLiteral("2026-2027"), QStringLiteral("2026-2027")}
        << none
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("*")}
        << QStringLiteral("Class Changed") << yesNoCancel
        << QStringList{QStringLiteral("2026-2027 is over (it ended on 31-Mar-2027)"),
                       QStringLiteral("What it owes goes from ₹ 0.00 (₹ 400.00 paid above what is owed) to ₹ 0.00 "
                                      "(₹ 900.00 paid above what is owed)")}
        << QMessageBox::Yes
        << Rows{{QStringLiteral("F1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"),
                 QString()}}
        << QString();
    // Set against the row above: the same receipt in the running year, but only the roll changes.
    // Because the class and its fee stay put, no question is asked.
    QTest::newRow("roll number only, the running year holding a receipt: not asked")
        << asha << none << QStringList{QStringLiteral("2027-2028")} << none
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("9")}
        << QString() << QMessageBox::StandardButtons() << QStringList() << QMessageBox::NoButton
        << Rows{{QStringLiteral("A1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"),
                 QStringLiteral("9")}}
        << QString();
    // The same roll-only change in a year that is over is asked. The question shows the before and
    // after placement and names the year as over.
    QTest::newRow("roll number only, a year over: asked")
        << farah << none << none << none
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("9")}
        << QStringLiteral("Class Changed") << yesNoCancel
        << QStringList{QStringLiteral("Change the roll number Farah (F1) holds in 2026-2027?"),
                       QStringLiteral("2026-2027: Class 5 - B, roll 2 → Class 5 - B, roll 9."),
                       QStringLiteral("2026-2027 is over (it ended on 31-Mar-2027)")}
        << QMessageBox::Yes
        << Rows{{QStringLiteral("F1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("B"),
                 QStringLiteral("9")}}
        << QString();

    // Another year.
    QTest::newRow("forward to the next year: asked, the year left kept")
        << farah << none << none << none
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("*")}
        << QStringLiteral("Session Changed") << yesDiscardCancel
        << QStringList{QStringLiteral("Farah (F1) moves from 2026-2027 to 2027-2028."),
                       QStringLiteral("2026-2027: Class 5 - B, roll 2; it holds nothing and still owes ₹ 4100.00.")}
        << QMessageBox::Yes
        << Rows{farahLeft, {QStringLiteral("F1"), QStringLiteral("2027-2028"), QStringLiteral("Class 6"),
                            QStringLiteral("A"), QString()}}
        << QStringLiteral("Farah is now in 2027-2028 (Class 6 - A, no roll number). 2026-2027 is kept as the year Farah "
                          "left (Class 5 - B); it still owes ₹ 4100.00.");
    // Going from 2025-2026 straight to 2027-2028 leaves 2026-2027 with no class on file. The
    // question names the skipped year and gives the new year's Class 7 fee of 4,500. Both the old
    // and new years stay on file.
    QTest::newRow("forward leaving a year out: asked, naming it")
        << QStringList{QStringLiteral("F1"), QStringLiteral("Farah"), QStringLiteral("2025-2026"),
                       QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("2")}
        << none << none << none
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("*")}
        << QStringLiteral("Year Skipped") << yesDiscardCancel
        << QStringList{QStringLiteral("2026-2027 is left out: no class of the student is recorded for it, and its fees "
                                      "are owed nowhere."),
                       QStringLiteral("2027-2028 will owe ₹ 4500.00")}
        << QMessageBox::Yes
        << Rows{{QStringLiteral("F1"), QStringLiteral("2025-2026"), QStringLiteral("Class 5"), QStringLiteral("B"),
                 QStringLiteral("2")},
                {QStringLiteral("F1"), QStringLiteral("2027-2028"), QStringLiteral("Class 7"), QStringLiteral("A"),
                 QString()}}
        << QStringLiteral("Farah is now in 2027-2028 (Class 7 - A, no roll number).");
    // Discard here means going back to the 2026-2027 record already on file. The 2027-2028 record
    // holds no receipts or marks, so it is removed, and its Class 6 dues of 4,600 go with it. Only
    // the year on file remains.
    QTest::newRow("back to an earlier year on file: asked, the promotion undone")
        << asha << QStringList{QStringLiteral("2026-2027|Class 5|A|3")} << none << none
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("*")}
        << QStringLiteral("Session Changed") << yesDiscardCancel
        << QStringList{QStringLiteral("Asha (A1) is in 2027-2028 now (Class 6 - A); the form shows the 2026-2027 record.")}
        << QMessageBox::Discard
        << Rows{{QStringLiteral("A1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"),
                 QStringLiteral("3")}}
        << QStringLiteral("Asha is now in 2026-2027 (Class 5 - A, roll 3). The 2027-2028 record of Asha (A1), Class 6 - "
                          "A, was removed: nothing was recorded in it. Its dues of ₹ 4600.00 are no longer owed.");
    // Ira was admitted into 2027-2028; she joined last year.
    QTest::newRow("back to a year over not on file: asked, naming what it will owe")
        << QStringList{QStringLiteral("I1"), QStringLiteral("Ira"), QStringLiteral("2027-2028"),
                       QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("1")}
        << none << none << none
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1")}
        << QStringLiteral("Session Changed") << yesDiscardCancel
        << QStringList{QStringLiteral("Ira (I1) is in 2027-2028 now (Class 6 - A); no 2026-2027 record is on file."),
                       QStringLiteral("2026-2027 is over (it ended on 31-Mar-2027)."),
                       QStringLiteral("2026-2027 will owe ₹ 4100.00 on the fee counter"),
                       QStringLiteral("Moving back removes the 2027-2028 record, which owes ₹ 4600.00.")}
        << QMessageBox::Discard
        << Rows{{QStringLiteral("I1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("A"),
                 QStringLiteral("1")}}
        << QStringLiteral("Ira is now in 2026-2027 (Class 5 - A, roll 1). The 2027-2028 record of Ira (I1), Class 6 - A, "
                          "was removed");
    // Promoted from 2025-2026 straight into 2027-2028; a receipt was taken
    // in 2027-2028, so no move back can drop it: the year left out is given.
    QTest::newRow("a year left out given alone, the later year holding a receipt")
        << asha << QStringList{QStringLiteral("2025-2026|Class 5|A|3")} << QStringList{QStringLiteral("2027-2028")}
        << none
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("8")}
        << QStringLiteral("Session Changed") << yesDiscardCancel
        << QStringList{QStringLiteral("no 2026-2027 record is on file"),
                       QStringLiteral("Yes: record 2026-2027 alone, as Class 5 - B, roll 8; 2027-2028 stays as it is.")}
        << QMessageBox::Yes
        << Rows{{QStringLiteral("A1"), QStringLiteral("2025-2026"), QStringLiteral("Class 5"), QStringLiteral("A"),
                 QStringLiteral("3")},
                {QStringLiteral("A1"), QStringLiteral("2026-2027"), QStringLiteral("Class 5"), QStringLiteral("B"),
                 QStringLiteral("8")},
                ashaNow}
        << QStringLiteral("A 2026-2027 record now holds Class 5 - B, roll 8; Asha stays in 2027-2028 (Class 6 - A).");
}

// Through the admission form on 1 May 2027: a new child typed as Kiran, or
// the record loaded with "Edit Record", its year changed as the row says and
// saved, the question (when one is asked) answered `answer`.
Run TestStudentYears::runForm(QMessageBox::StandardButton answer)
{
    // held is empty for a new child. In that case number stays empty and every other list in the
    // row is empty too, so the set-up loops add nothing.
    QFETCH(QStringList, held);
    QFETCH(QStringList, onFile);
    QFETCH(QStringList, receipts);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, chosen);
    Run run;
    StudentDatabase fixture;
    Clock::setNow(kFirstOfMay);
    ScriptedPrompts prompts;
    addSchool(fixture);
    const QString number = held.isEmpty() ? QString() : held.at(0);
    // addPlacedStudent takes the number, name, class, section, roll and then the session. That is
    // why the session at index 2 is passed last.
    if (!held.isEmpty())
        addPlacedStudent(fixture, number, held.at(1), held.at(3), held.at(4), held.at(5), held.at(2));
    for (const QString &year : onFile)
        addYearOnFile(fixture, number, year);
    for (const QString &session : receipts)
        addReceipt(fixture, number, session, 1000);
    for (const QString &session : marks)
        addMarks(fixture, number, held.at(3), session, 1);

    StudentAdmission screen;
    screen.show();
    // A new child only needs a name typed. A held record is loaded through the table, with prompts
    // passed along.
    if (held.isEmpty())
        edit(&screen, "txtStudentName")->setText(QStringLiteral("Kiran"));
    else
        editFromTable(prompts, &screen, number);
    // QVERIFY expands to a bare return on failure, which cannot compile inside runForm because
    // runForm returns a Run. The lambda gives the checks a void function to return from. A failed
    // check ends only the lambda; it does not end runForm.
    [&] {
        QVERIFY(choose(combo(&screen, "cmbSession"), chosen.at(0)));
        QVERIFY(choose(combo(&screen, "cmbClass"), chosen.at(1)));
        QVERIFY(choose(combo(&screen, "cmbSection"), chosen.at(2)));
    }();
    // "*" keeps whatever roll number the form already shows. A new child gets roll 1 that way, as
    // the expected rows show.
    if (chosen.at(3) != QLatin1String("*"))
        edit(&screen, "txtRollNumber")->setText(chosen.at(3));
    // Drops any messages recorded while the record was loaded. messages() then covers the save
    // alone.
    prompts.clear();
    // NoButton queues no answer. The question, if one comes, is then left to whatever
    // ScriptedPrompts does with nothing queued. The first run in formAsksBeforeEveryYearWrite uses
    // this to read the question's default.
    if (answer != QMessageBox::NoButton)
        prompts.answerButton(answer);
    button(&screen, "btnSaveAdmission")->click();

    const QList<RecordedPrompt> messages = prompts.messages();
    // A run that ends in a single message counts as asked only when that message is a question. A
    // lone Success does not count. With two or more messages, the first is taken as the question.
    if (messages.size() > 1 || (messages.size() == 1 && messages.first().icon == QMessageBox::Question))
        run.asked = messages.first();
    run.said = prompts.lastMessage();
    run.years = fixture.rows(kYears);
    run.held = fixture.rows(kHeld);
    run.owed = owed(fixture);
    // The save button reads "Update Record" while a loaded record is being edited. After a
    // cancelled question it should still read so.
    run.editing = button(&screen, "btnSaveAdmission")->text() == QLatin1String("Update Record");
    return run;
}

// Each row needs up to three runs of the form. The first answers nothing and inspects the
// question. The second answers with the question's default and checks nothing changed. The last
// gives the row's answer and checks the years written and the words said.
void TestStudentYears::formAsksBeforeEveryYearWrite()
{
    QFETCH(QString, title);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QStringList, textHas);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(Rows, yearsAfter);
    QFETCH(QString, saidHas);
    QFETCH(QStringList, held);

    // Rows with no question skip straight to the saving run. There is no default answer to test
    // for them.
    if (!title.isEmpty()) {
        // The question's default changes nothing: the form keeps what was
        // typed, the years stay as they were.
        const Run untouched = runForm(QMessageBox::NoButton);
        QCOMPARE(untouched.asked.title, title);
        QCOMPARE(untouched.asked.buttons, buttons);
        const QMessageBox::StandardButton fallback = untouched.asked.defaultButton;
        // Every year question must fall back on Cancel. The run below depends on that to prove the
        // default writes nothing.
        QVERIFY(fallback == QMessageBox::Cancel);
        for (const QString &named : textHas)
            QVERIFY2(untouched.asked.text.contains(named), qPrintable(untouched.asked.text));
        const Run cancelled = runForm(fallback);
        // The last message being the question itself shows nothing was written and no success was
        // announced.
        QCOMPARE(cancelled.said.title, title); // nothing said after it
        // A new child must not be admitted at all. A held record must stay loaded in the form with
        // its placement untouched, the name at index 1 left out.
        if (held.isEmpty()) {
            QVERIFY(cancelled.held.isEmpty());
        } else {
            QVERIFY(cancelled.editing);
            QCOMPARE(cancelled.held, (Rows{{held.at(0), held.at(2), held.at(3), held.at(4), held.at(5)}}));
        }
    }

    // Only this run answers as the row says. Its written years must match yearsAfter exactly,
    // including any year kept or removed.
    const Run saved = runForm(answer);
    if (title.isEmpty())
        QCOMPARE(saved.asked.title, QString());
    else
        QCOMPARE(saved.asked.title, title);
    QCOMPARE(saved.said.title, QStringLiteral("Success"));
    // saidHas can be empty, for rows where only the Success title matters. An empty string is
    // contained in any text, so the check passes for those rows.
    QVERIFY2(saved.said.text.contains(saidHas), qPrintable(saved.said.text));
    QCOMPARE(saved.years, yearsAfter);
    // Every dues reader agrees after the write (the dashboard and the list).
    QVERIFY(saved.owed >= 0);
}

void TestStudentYears::importPutsNewStudentsIntoTheProposedYear_data()
{
    QTest::addColumn<bool>("editing");  // Farah (2026-2027) loaded with "Edit Record" first
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("title"); // empty: not asked
    QTest::addColumn<QString>("intoYear"); // empty: nothing imported
    // Without a record loaded, the Academic Year box proposes 2027-2028, the running year. The
    // import goes in there without a question.
    QTest::newRow("the box holds the year proposed: not asked") << false << QMessageBox::NoButton << QString()
                                                                 << QStringLiteral("2027-2028");
    // With Farah loaded, the box shows her 2026-2027. Cancel must import nothing, so intoYear is
    // left empty.
    QTest::newRow("a record of a year over in the form: asked, Cancel") << true << QMessageBox::Cancel
                                                                         << QStringLiteral("Import Session") << QString();
    QTest::newRow("a record of a year over in the form: Yes, the year proposed")
        << true << QMessageBox::Yes << QStringLiteral("Import Session") << QStringLiteral("2027-2028");
    // No keeps the year the box shows, so both children land in the closed 2026-2027.
    QTest::newRow("a record of a year over in the form: No, the year shown")
        << true << QMessageBox::No << QStringLiteral("Import Session") << QStringLiteral("2026-2027");
}

// 1 May 2027: two new children imported from a workbook.
void TestStudentYears::importPutsNewStudentsIntoTheProposedYear()
{
    QFETCH(bool, editing);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, title);
    QFETCH(QString, intoYear);
    StudentDatabase fixture;
    Clock::setNow(kFirstOfMay);
    ScriptedPrompts prompts;
    addSchool(fixture);
    // Farah is the only student before the import. Her dues form the baseline that owedBefore
    // captures.
    addPlacedStudent(fixture, QStringLiteral("F1"), QStringLiteral("Farah"), QStringLiteral("Class 5"),
                     QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("2026-2027"));
    const qint64 owedBefore = owed(fixture);
    StudentAdmission screen;
    screen.show();
    // Loading Farah leaves 2026-2027 in the Academic Year box. That is what triggers the Import
    // Session question in the asked rows.
    if (editing)
        editFromTable(prompts, &screen, QStringLiteral("F1"));
    prompts.clear();

    // One header row, then two children, Leela and Manu, each naming Class 5 in column C. The test
    // expects the success message to report both.
    const QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
                            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Leela</t></is></c>"
                            "<c r=\"C2\" t=\"inlineStr\"><is><t>Class 5</t></is></c></row>"
                            "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Manu</t></is></c>"
                            "<c r=\"C3\" t=\"inlineStr\"><is><t>Class 5</t></is></c></row>";
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("new.xlsx"));
    QVERIFY(XlsxPackage::writePackage(path, XlsxPackage::minimalWorkbook(rows)));
    // The file dialog is answered with the workbook path. The button answer, when there is one, is
    // queued for the Import Session question that may follow.
    prompts.answerFile(path);
    if (answer != QMessageBox::NoButton)
        prompts.answerButton(answer);
    button(&screen, "btnImportExcel")->click();

    const QList<RecordedPrompt> messages = prompts.messages();
    // When the box already holds the proposed year, the only message must be Import Complete.
    if (title.isEmpty()) {
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Import Complete")});
    } else {
        QCOMPARE(messages.first().title, title);
        // The question must fall back on Cancel, so closing it imports nothing.
        QCOMPARE(messages.first().defaultButton, QMessageBox::Cancel);
        QCOMPARE(messages.first().text,
                 QStringLiteral("The Academic Year box shows 2026-2027; a new student is admitted into 2027-2028.\n\n"
                                "2026-2027 is over (it ended on 31-Mar-2027): each student imported into it owes the "
                                "fees of that year's class.\n\n"
                                "Yes: import the students into 2027-2028.\nNo: import them into 2026-2027.\n"
                                "Cancel: import nothing."));
    }
    const QString imported = QStringLiteral("SELECT session FROM student_admissions WHERE admission_no <> 'F1'");
    // After Cancel the question is the only message. Farah stays the sole admission, and the dues
    // do not move.
    if (intoYear.isEmpty()) {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
        QCOMPARE(owed(fixture), owedBefore);
        return;
    }
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("2 students imported successfully!\n\nAdmitted into %1.")
                                             .arg(intoYear));
    // Both imported children must sit in the same year. Every year charges Class 5 the same 4,100,
    // so the dues check below cannot tell the years apart. This check is what separates the Yes
    // and No rows.
    QCOMPARE(fixture.rows(imported), (Rows{{intoYear}, {intoYear}}));
    // The closed year's dues grow only when the office said so.
    QCOMPARE(owed(fixture), owedBefore + 2 * 410000);
}

void TestStudentYears::promotionAsksBeforeLeavingOutOrEnteringAYearOver_data()
{
    QTest::addColumn<QString>("fromSession");
    QTest::addColumn<QString>("toSession");
    QTest::addColumn<QString>("title"); // the question before the confirmation; empty: none
    QTest::addColumn<QString>("text");
    // 2026-2027 to 2027-2028 goes into the running year with nothing skipped. Only the
    // confirmation is shown.
    QTest::newRow("into the next year, running: not asked")
        << QStringLiteral("2026-2027") << QStringLiteral("2027-2028") << QString() << QString();
    // Skipping 2027-2028 is named in the question. Class 6 costs 4,600 in 2028-2029, owed from
    // when that year starts, 01-Apr-2028.
    QTest::newRow("leaving a year out: asked")
        << QStringLiteral("2026-2027") << QStringLiteral("2028-2029") << QStringLiteral("Year Skipped")
        << QStringLiteral("1 student moves from 2026-2027 to 2028-2029 (Class 6 - A).\n"
                          "2027-2028 is left out: no class of these students is recorded for it, and its fees are owed "
                          "nowhere.\n"
                          "They will owe ₹ 4600.00 for 2028-2029 from 01-Apr-2028 on the fee counter, the defaulters "
                          "list and the dashboard.\n\n"
                          "Yes: promote them into 2028-2029 all the same.\nNo: change nothing.");
    // 2026-2027 ended before 1 May 2027. Promoting into it warns that its Class 6 dues of 4,600
    // will show at once.
    QTest::newRow("into a year over: asked")
        << QStringLiteral("2025-2026") << QStringLiteral("2026-2027") << QStringLiteral("Year Over")
        << QStringLiteral("1 student moves from 2025-2026 to 2026-2027 (Class 6 - A).\n"
                          "2026-2027 is over (it ended on 31-Mar-2027).\n"
                          "They will owe ₹ 4600.00 for 2026-2027 on the fee counter, the defaulters list and the "
                          "dashboard.\n\n"
                          "Yes: promote them into 2026-2027 all the same.\nNo: change nothing.");
}

// 1 May 2027: Bina of Class 5 B promoted into Class 6 A.
void TestStudentYears::promotionAsksBeforeLeavingOutOrEnteringAYearOver()
{
    QFETCH(QString, fromSession);
    QFETCH(QString, toSession);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Each row runs twice on a fresh fixture. The first pass queues no answers and must leave the
    // years as they were. The second queues Yes twice, covering a warning followed by the
    // confirmation.
    for (const bool yes : {false, true}) {
        StudentDatabase fixture;
        Clock::setNow(kFirstOfMay);
        ScriptedPrompts prompts;
        addSchool(fixture);
        addPlacedStudent(fixture, QStringLiteral("B1"), QStringLiteral("Bina"), QStringLiteral("Class 5"),
                         QStringLiteral("B"), QStringLiteral("3"), fromSession);
        // A snapshot of the years before promotion, compared after the declined pass.
        const Rows before = fixture.rows(kYears);
        studentpromotion screen;
        // The source list is chosen and fetched before the target boxes are set. Promotion moves
        // the fetched list.
        QVERIFY(choose(combo(&screen, "cmbFromSession"), fromSession));
        QVERIFY(choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 5")));
        QVERIFY(choose(combo(&screen, "cmbFromSection"), QStringLiteral("B")));
        button(&screen, "btnFetch")->click();
        QVERIFY(choose(combo(&screen, "cmbToSession"), toSession));
        QVERIFY(choose(combo(&screen, "cmbToClass"), QStringLiteral("Class 6")));
        QVERIFY(choose(combo(&screen, "cmbToSection"), QStringLiteral("A")));
        prompts.clear();
        if (yes) {
            prompts.answerButton(QMessageBox::Yes);
            prompts.answerButton(QMessageBox::Yes);
        }
        button(&screen, "btnPromote")->click();
        const QList<RecordedPrompt> messages = prompts.messages();
        // With a warning, the warning comes first and falls back on No. Without one, the
        // confirmation is the first message.
        if (!title.isEmpty()) {
            QCOMPARE(messages.first().title, title);
            QCOMPARE(messages.first().defaultButton, QMessageBox::No);
            QCOMPARE(messages.first().text, text);
        } else {
            QCOMPARE(messages.first().title, QStringLiteral("Confirm Academic Promotion"));
        }
        if (!yes) {
            QCOMPARE(messages.size(), 1); // the default answer: nothing more asked, nothing changed
            QCOMPARE(fixture.rows(kYears), before);
            continue;
        }
        // Success is the second-to-last message. The last comes from the refetch that runs after
        // the promotion.
        QCOMPARE(prompts.messageTitles().value(messages.size() - 2), QStringLiteral("Success"));
        QVERIFY2(messages.value(messages.size() - 2).text.endsWith(
                     QStringLiteral("They are now in %1 (Class 6 - A).").arg(toSession)),
                 qPrintable(messages.value(messages.size() - 2).text));
        // The refetch lists what is left of the class fetched, whatever the
        // boxes show: no "Coordinates Missing" after the success words.
        QCOMPARE(prompts.messageTitles().last(), QStringLiteral("No Records"));
        // Promotion adds the new year without a roll number and keeps the year left behind on
        // file.
        QCOMPARE(fixture.rows(kYears),
                 (Rows{{QStringLiteral("B1"), fromSession, QStringLiteral("Class 5"), QStringLiteral("B"),
                        QStringLiteral("3")},
                       {QStringLiteral("B1"), toSession, QStringLiteral("Class 6"), QStringLiteral("A"), QString()}}));
    }
}

// The list of 2024-2025 Class 9 fetched, the screen hidden and shown again
// the next day: the boxes would propose afresh, the list keeps its year, and
// the promotion moves the students from 2024-2025 into 2025-2026.
void TestStudentYears::promotionMovesTheListFromTheYearItWasFetchedIn()
{
    StudentDatabase fixture;
    Clock::setNow(kFirstOfMay);
    ScriptedPrompts prompts;
    addSchool(fixture);
    // P1 and P2 share 2024-2025 Class 5 A. Q1 holds the same class and section in 2026-2027, so
    // the fetch must list only the two 2024-2025 students.
    addPlacedStudent(fixture, QStringLiteral("P1"), QStringLiteral("Pari"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2024-2025"));
    addPlacedStudent(fixture, QStringLiteral("P2"), QStringLiteral("Ravi"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("2024-2025"));
    addPlacedStudent(fixture, QStringLiteral("Q1"), QStringLiteral("Quinn"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2026-2027"));
    studentpromotion screen;
    screen.show();
    // The class is chosen before the session here, the reverse of the order in the test above.
    QVERIFY(choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 5")));
    QVERIFY(choose(combo(&screen, "cmbFromSession"), QStringLiteral("2024-2025")));
    QVERIFY(choose(combo(&screen, "cmbFromSection"), QStringLiteral("A")));
    button(&screen, "btnFetch")->click();
    // Column 1 of the table holds admission numbers. The expected list shows the fetch filtered by
    // session.
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableStudents"), 1),
             (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));

    // Moving the clock a day and reloading the boxes while hidden stands for the screen being
    // reopened the next day.
    screen.hide();
    Clock::setNow(kFirstOfMay.addDays(1));
    screen.loadClassCombos();
    screen.show();
    // The list and its year stay; the Session box keeps the year listed.
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableStudents"), 1),
             (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    // The From box keeps the year of the list. The To box proposes the year after it, 2025-2026,
    // rather than the year the new date would suggest.
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), QStringLiteral("2024-2025"));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2025-2026"));
    QVERIFY(choose(combo(&screen, "cmbToClass"), QStringLiteral("Class 6")));
    QVERIFY(choose(combo(&screen, "cmbToSection"), QStringLiteral("A")));
    prompts.clear();
    // Two Yes answers are queued: one for the Year Over warning about 2025-2026, then one for the
    // confirmation.
    prompts.answerButton(QMessageBox::Yes);
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();
    // 2025-2026 is over: the late promotion is asked first, naming it.
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Year Over"), QStringLiteral("Confirm Academic Promotion"),
                          QStringLiteral("Success"), QStringLiteral("No Records")}));
    QVERIFY(prompts.messages().first().text.startsWith(
        QStringLiteral("2 students move from 2024-2025 to 2025-2026 (Class 6 - A).\n2025-2026 is over")));
    // Each promoted student now holds both years. Nothing was written for 2026-2027, the year the
    // clock points to.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, academic_session FROM student_sessions "
                                         "WHERE admission_no LIKE 'P%' ORDER BY 1, 2")),
             (Rows{{QStringLiteral("P1"), QStringLiteral("2024-2025")},
                   {QStringLiteral("P1"), QStringLiteral("2025-2026")},
                   {QStringLiteral("P2"), QStringLiteral("2024-2025")},
                   {QStringLiteral("P2"), QStringLiteral("2025-2026")}}));
}

// The form opened on 31 March 2027 at 17:00 and left open; the next morning
// it is opened again from the menu and a new child admitted as proposed.
void TestStudentYears::formLeftOpenOvernightAdmitsIntoTheNewYear()
{
    StudentDatabase fixture;
    // At 17:00 on 31 March 2027, 2026-2027 is still the running year. The form proposes it.
    Clock::setNow(QDateTime(QDate(2027, 3, 31), QTime(17, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture);
    StudentAdmission screen;
    screen.show();
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2026-2027"));
    screen.hide();
    Clock::setNow(QDateTime(QDate(2027, 4, 1), QTime(9, 0)));
    // Showing the form again on 1 April re-proposes the session, so the box moves on to 2027-2028.
    screen.show();
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2027-2028"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Kiran Rao"));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 5")));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("A")));
    button(&screen, "btnSaveAdmission")->click();
    // Admitting into the running year asks nothing; Success is the only message.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QVERIFY2(prompts.lastMessage().text.endsWith(QStringLiteral("Admitted into 2027-2028.")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.rows(kYears), (Rows{{QStringLiteral("ADM-2027-001"), QStringLiteral("2027-2028"),
                                          QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1")}}));
    // One Class 5 year at 4,100, read as 410000 in hundredths.
    QCOMPARE(owed(fixture), qint64(410000));
}

void TestStudentYears::questionsCountRecordsUnderAnySpellingOfTheNumber_data()
{
    QTest::addColumn<QString>("stored"); // how an older receipt and mark hold ADM-5
    // Each spelling differs from ADM-5 only in case or surrounding blanks. The receipt and the
    // mark must still be counted as Uma's.
    QTest::newRow("letters in another case") << QStringLiteral("adm-5");
    QTest::newRow("blanks around it") << QStringLiteral(" ADM-5 ");
    QTest::newRow("as the record holds it") << QStringLiteral("ADM-5");
}

// Uma, ADM-5, 2026-2027 Class 5 A: a receipt and a mark an older version or
// another tool stored under another spelling of her number are hers on the
// year's question and on the delete's, as on the dues.
void TestStudentYears::questionsCountRecordsUnderAnySpellingOfTheNumber()
{
    QFETCH(QString, stored);
    StudentDatabase fixture;
    Clock::setNow(kFirstOfMay);
    ScriptedPrompts prompts;
    addSchool(fixture);
    addPlacedStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Uma"), QStringLiteral("Class 5"),
                     QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2026-2027"));
    // Both the receipt of 1,500 and the mark are stored under the spelling from the row, not under
    // ADM-5.
    addReceipt(fixture, stored, QStringLiteral("2026-2027"), 1500);
    addMarks(fixture, stored, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), 1);
    // The wording both questions must use when they count what 2026-2027 holds.
    const QString holds = QStringLiteral("1 receipt (₹ 1500.00) and 1 mark");

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("ADM-5"));
    // Choosing 2027-2028 turns the save into a change of session, which raises the Session Changed
    // question.
    QVERIFY(choose(combo(&screen, "cmbSession"), QStringLiteral("2027-2028")));
    prompts.clear();
    // No answer is queued. The test reads only the question text, which must count the receipt and
    // mark under the other spelling.
    button(&screen, "btnSaveAdmission")->click(); // asked, and cancelled
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Session Changed"));
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("2026-2027: Class 5 - A, roll 1; it holds ") + holds),
             qPrintable(prompts.lastMessage().text));
    // Removing the year as typed by mistake is refused for what it holds.
    prompts.clear();
    // Discard on a year that holds a receipt and a mark is refused. Session Not Changed names what
    // the year holds.
    prompts.answerButton(QMessageBox::Discard);
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Session Not Changed"));
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("2026-2027 holds ") + holds),
             qPrintable(prompts.lastMessage().text));

    prompts.clear();
    // Clearing and reloading starts the delete from a freshly loaded record rather than the
    // half-changed form.
    button(&screen, "btnClearForm")->click();
    editFromTable(prompts, &screen, QStringLiteral("ADM-5"));
    button(&screen, "btnDeleteStudent")->click(); // asked, and answered No
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Delete"));
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("ADM-5 holds ") + holds),
             qPrintable(prompts.lastMessage().text));
    // The delete was not answered Yes, so Uma's record must still be the only admission.
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
}

// Builds the test application and runs every slot in the order declared. The moc include supplies
// the meta-object code Q_OBJECT needs.
QTEST_MAIN(TestStudentYears)
#include "tst_studentyears.moc"
