// Student promotion driven through its widgets: choices, the fetch order, refusals, and the promotion in one transaction.
#include "studenttestutil.h"
#include "core/academicsession.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>
#include <QLabel>

using namespace StudentTest;

namespace {

QTableWidget *candidates(QWidget *screen)
{
    return child<QTableWidget>(screen, "tableStudents");
}

void addPupil(const TestDatabase &fixture, const QString &admissionNo, const QString &name, const QVariant &roll,
              const QString &className = QStringLiteral("Class 9"), const QString &section = QStringLiteral("A"),
              const QString &session = QStringLiteral("2025-2026"))
{
    addStudent(fixture, {{QStringLiteral("admission_no"), admissionNo},
                         {QStringLiteral("student_name"), name},
                         {QStringLiteral("roll_no"), roll},
                         {QStringLiteral("father_name"), QStringLiteral(" Father of ") + name},
                         {QStringLiteral("class"), className},
                         {QStringLiteral("section"), section},
                         {QStringLiteral("session"), session}});
}

// Class 9 A of 2025-2026 with four students and roll numbers 1, 10, 2 and
// none; one Class 9 B student; Class 10 with sections in the section list.
void addYear(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9'), "
                                "('Class 10', 'C10'), ('', 'EMPTY')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 10', 'Rose'), "
                                "('Class 10', 'Lily'), ('Class 9', 'Lily')"));
    addPupil(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha"), QStringLiteral("1"));
    addPupil(fixture, QStringLiteral("ADM-2"), QStringLiteral("Bela"), QStringLiteral("10"));
    addPupil(fixture, QStringLiteral("ADM-3"), QStringLiteral("Chirag"), QStringLiteral("2"));
    addPupil(fixture, QStringLiteral("ADM-4"), QStringLiteral("Dev"), QStringLiteral(""));
    addPupil(fixture, QStringLiteral("ADM-5"), QStringLiteral("Esha"), QStringLiteral("4"), QStringLiteral("Class 9"),
             QStringLiteral("B"));
}

void chooseSource(QWidget *screen, const QString &session, const QString &className, const QString &section)
{
    QVERIFY(choose(combo(screen, "cmbFromSession"), session));
    QVERIFY(choose(combo(screen, "cmbFromClass"), className));
    QVERIFY(choose(combo(screen, "cmbFromSection"), section));
}

void chooseTarget(QWidget *screen, const QString &session, const QString &className, const QString &section)
{
    QVERIFY(choose(combo(screen, "cmbToSession"), session));
    QVERIFY(choose(combo(screen, "cmbToClass"), className));
    QVERIFY(choose(combo(screen, "cmbToSection"), section));
}

const QString kPlacement = QStringLiteral(
    "SELECT admission_no, session, class, section, IFNULL(roll_no, 'NULL') FROM student_admissions ORDER BY id");

} // namespace

class TestStudentPromotion : public QObject
{
    Q_OBJECT

private slots:
    void choicesFromClassesSectionsAndStudents();
    void fetchListsTickedStudentsByRollNumber();
    void fetchRefusedOrEmpty_data();
    void fetchRefusedOrEmpty();
    void promoteRefusals_data();
    void promoteRefusals();
    void promotesTickedStudentsAndRefetches();
    void nothingTickedRollsBack();
    void forcedFailureLeavesEveryStudentUnchanged();
    void reloadKeepsTableAndProposesSessionsAgain();
    void proposesTheYearToLeave_data();
    void proposesTheYearToLeave();
};

void TestStudentPromotion::choicesFromClassesSectionsAndStudents()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    studentpromotion screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral("Student Promotion & Roll-Over Management"));
    QVERIFY(screen.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(comboItems(combo(&screen, "cmbFromClass")),
             (QStringList{QStringLiteral("--- Select Class/Sem ---"), QStringLiteral("Class 9"), QStringLiteral("Class 10")}));
    QCOMPARE(comboItems(combo(&screen, "cmbToClass")),
             (QStringList{QStringLiteral("--- Target Class/Sem ---"), QStringLiteral("Class 9"), QStringLiteral("Class 10")}));
    QCOMPARE(comboItems(combo(&screen, "cmbFromSection")), QStringList{QStringLiteral("--- Select Branch ---")});
    QCOMPARE(comboItems(combo(&screen, "cmbToSection")), QStringList{QStringLiteral("--- Target Branch ---")});
    // The sessions by the rule every session box follows (those around the
    // date and those the students hold); the year the students still wait
    // to leave is proposed, and the target offers and proposes the session
    // after.
    QCOMPARE(comboItems(combo(&screen, "cmbFromSession")),
             (QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"), QStringLiteral("2027-2028")}));
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), QStringLiteral("2025-2026"));
    QCOMPARE(comboItems(combo(&screen, "cmbToSession")),
             (QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"), QStringLiteral("2027-2028"),
                          QStringLiteral("2028-2029")}));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2026-2027"));

    // Source sections come from the class's students; target sections are
    // those of every class.
    choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 9"));
    QCOMPARE(comboItems(combo(&screen, "cmbFromSection")),
             (QStringList{QStringLiteral("--- Select Branch ---"), QStringLiteral("A"), QStringLiteral("B")}));
    choose(combo(&screen, "cmbToClass"), QStringLiteral("Class 9"));
    QCOMPARE(comboItems(combo(&screen, "cmbToSection")),
             (QStringList{QStringLiteral("--- Target Branch ---"), QStringLiteral("Lily"), QStringLiteral("Rose")}));
    // Back on the placeholder, the section lists empty again.
    combo(&screen, "cmbFromClass")->setCurrentIndex(0);
    QCOMPARE(combo(&screen, "cmbFromSection")->count(), 1);
    combo(&screen, "cmbToClass")->setCurrentIndex(0);
    QCOMPARE(combo(&screen, "cmbToSection")->count(), 1);
}

void TestStudentPromotion::fetchListsTickedStudentsByRollNumber()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    addPupil(fixture, QStringLiteral("ADM-6"), QStringLiteral("Farah"), QVariant(QMetaType::fromType<QString>()));
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"));
    button(&screen, "btnFetch")->click();
    QVERIFY(prompts.messages().isEmpty());

    QTableWidget *table = candidates(&screen);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Promotion Status"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Assigned Roll No"));
    // NULL first, then the empty roll number (0), then 1, 2, 10.
    QCOMPARE(columnTexts(table, 1), (QStringList{QStringLiteral("ADM-6"), QStringLiteral("ADM-4"), QStringLiteral("ADM-1"),
                                                 QStringLiteral("ADM-3"), QStringLiteral("ADM-2")}));
    QCOMPARE(columnTexts(table, 3), (QStringList{QString(), QString(), QStringLiteral("1"), QStringLiteral("2"),
                                                 QStringLiteral("10")}));
    QCOMPARE(table->item(2, 4)->text(), QStringLiteral("Father of Asha")); // trimmed
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("  Promote"));
    for (int row = 0; row < table->rowCount(); ++row)
        QCOMPARE(table->item(row, 0)->checkState(), Qt::Checked);
    QVERIFY(table->item(0, 0)->flags() & Qt::ItemIsUserCheckable);
    QVERIFY(!(table->item(0, 1)->flags() & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable)));
    QCOMPARE(table->item(2, 3)->textAlignment(), int(Qt::AlignCenter));
}

void TestStudentPromotion::fetchRefusedOrEmpty_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString missing =
        QStringLiteral("Please select a valid Session, Class/Sem, and Branch before fetching students.");
    QTest::newRow("class placeholder") << QStringLiteral("2025-2026") << QStringLiteral("--- Select Class/Sem ---")
                                       << QStringLiteral("--- Select Branch ---") << QStringLiteral("Coordinates Missing")
                                       << missing;
    QTest::newRow("section placeholder") << QStringLiteral("2025-2026") << QStringLiteral("Class 9")
                                         << QStringLiteral("--- Select Branch ---") << QStringLiteral("Coordinates Missing")
                                         << missing;
    // The words name what was searched and where the class's students wait.
    QTest::newRow("nobody in that session")
        << QStringLiteral("2026-2027") << QStringLiteral("Class 9") << QStringLiteral("A") << QStringLiteral("No Records")
        << QStringLiteral("No active student registrations found for this specific semester/session.\n\n"
                          "Searched: Class 9 - A in the session 2026-2027.\n"
                          "Students of Class 9 still to be promoted (a student with a transfer certificate not "
                          "counted):\n2025-2026: 4 in A, 1 in B");
}

void TestStudentPromotion::fetchRefusedOrEmpty()
{
    QFETCH(QString, session);
    QFETCH(QString, className);
    QFETCH(QString, section);
    QFETCH(QString, title);
    QFETCH(QString, text);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"));
    button(&screen, "btnFetch")->click();
    QCOMPARE(candidates(&screen)->rowCount(), 4);

    chooseSource(&screen, session, className, section);
    button(&screen, "btnFetch")->click();
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(candidates(&screen)->rowCount(), 0); // emptied before any check
    QCOMPARE(prompts.lastMessage().text, text);
}

void TestStudentPromotion::promoteRefusals_data()
{
    QTest::addColumn<bool>("fetch");
    QTest::addColumn<QString>("toSession");
    QTest::addColumn<QString>("toClass");
    QTest::addColumn<QString>("toSection");
    QTest::addColumn<QString>("title");
    QTest::newRow("nothing fetched") << false << QStringLiteral("2026-2027") << QStringLiteral("Class 10")
                                     << QStringLiteral("Rose") << QStringLiteral("Data Missing");
    QTest::newRow("no target class") << true << QStringLiteral("2026-2027") << QStringLiteral("--- Target Class/Sem ---")
                                     << QStringLiteral("--- Target Branch ---") << QStringLiteral("Target Missing");
    QTest::newRow("no target section") << true << QStringLiteral("2026-2027") << QStringLiteral("Class 10")
                                       << QStringLiteral("--- Target Branch ---") << QStringLiteral("Target Missing");
}

void TestStudentPromotion::promoteRefusals()
{
    QFETCH(bool, fetch);
    QFETCH(QString, toSession);
    QFETCH(QString, toClass);
    QFETCH(QString, toSection);
    QFETCH(QString, title);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    const QList<QStringList> before = fixture.rows(kPlacement);
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"));
    if (fetch)
        button(&screen, "btnFetch")->click();
    chooseTarget(&screen, toSession, toClass, toSection);
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(fixture.rows(kPlacement), before);
}

void TestStudentPromotion::promotesTickedStudentsAndRefetches()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("A"));
    QVERIFY(choose(combo(&screen, "cmbFromSession"), QStringLiteral("2025-2026")));
    button(&screen, "btnFetch")->click();

    // The list keeps the year it was fetched in.
    QCOMPARE(child<QLabel>(&screen, "lblFetchedList")->text(),
             QStringLiteral("Listed: 4 students of Class 9 - A in 2025-2026. A promotion moves them from 2025-2026."));
    // The session the students leave is refused whatever the class and
    // section, and whatever the source box shows after the fetch.
    QVERIFY(choose(combo(&screen, "cmbFromSession"), QStringLiteral("2026-2027")));
    chooseTarget(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("Rose"));
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Logical Error"));
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral(
                 "Invalid Promotion: the Next Session (2025-2026) must come after the Session the students leave "
                 "(2025-2026).")),
             qPrintable(prompts.lastMessage().text));
    // The source chosen again, the target follows it.
    QVERIFY(choose(combo(&screen, "cmbFromSession"), QStringLiteral("2025-2026")));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2026-2027"));

    // Answered No: nothing moves.
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Academic Promotion"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Are you sure you want to promote the selected students into "
                                                        "Class 9 - Rose for Period (2026-2027)?"));
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No); // Enter moves no one
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE session = '2026-2027'")).toInt(), 0);

    // Bela stays behind; the other three move on to the same class in the next session.
    candidates(&screen)->item(columnTexts(candidates(&screen), 1).indexOf(QStringLiteral("ADM-2")), 0)
        ->setCheckState(Qt::Unchecked);
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("3 students successfully promoted! Their roll numbers have been reset.\n\n"
                            "They are now in 2026-2027 (Class 9 - Rose)."));
    QCOMPARE(fixture.rows(kPlacement),
             (QList<QStringList>{
                 {QStringLiteral("ADM-1"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("Rose"), QString()},
                 {QStringLiteral("ADM-2"), QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("10")},
                 {QStringLiteral("ADM-3"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("Rose"), QString()},
                 {QStringLiteral("ADM-4"), QStringLiteral("2026-2027"), QStringLiteral("Class 9"), QStringLiteral("Rose"), QString()},
                 {QStringLiteral("ADM-5"), QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("B"), QStringLiteral("4")}}));
    // The refetch lists who was left behind.
    QCOMPARE(columnTexts(candidates(&screen), 1), QStringList{QStringLiteral("ADM-2")});

    // Promoting the last one empties the class: the refetch reports it.
    QVERIFY(choose(combo(&screen, "cmbToClass"), QStringLiteral("Class 10")));
    QVERIFY(choose(combo(&screen, "cmbToSection"), QStringLiteral("Lily")));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Success"), QStringLiteral("No Records")}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT session, class, section, roll_no FROM student_admissions WHERE "
                                         "admission_no = 'ADM-2'")),
             (QList<QStringList>{{QStringLiteral("2026-2027"), QStringLiteral("Class 10"), QStringLiteral("Lily"), QString()}}));
}

void TestStudentPromotion::nothingTickedRollsBack()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    const QList<QStringList> before = fixture.rows(kPlacement);
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"));
    button(&screen, "btnFetch")->click();
    for (int row = 0; row < candidates(&screen)->rowCount(); ++row)
        candidates(&screen)->item(row, 0)->setCheckState(Qt::Unchecked);
    chooseTarget(&screen, QStringLiteral("2026-2027"), QStringLiteral("Class 10"), QStringLiteral("Rose"));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Transaction aborted: "));
    QCOMPARE(fixture.rows(kPlacement), before);
}

void TestStudentPromotion::forcedFailureLeavesEveryStudentUnchanged()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    // The last student in the list cannot be moved: the updates before it
    // must be undone with it.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER hold_bela BEFORE UPDATE ON student_admissions "
                                        "WHEN OLD.admission_no = 'ADM-2' BEGIN SELECT RAISE(ABORT, 'Bela is held'); END")));
    const QList<QStringList> before = fixture.rows(kPlacement);
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"));
    button(&screen, "btnFetch")->click();
    QCOMPARE(columnTexts(candidates(&screen), 1).last(), QStringLiteral("ADM-2"));
    chooseTarget(&screen, QStringLiteral("2026-2027"), QStringLiteral("Class 10"), QStringLiteral("Rose"));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Transaction aborted: Bela is held")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.rows(kPlacement), before);
    // The list keeps its rows and ticks for another try.
    QCOMPARE(candidates(&screen)->rowCount(), 4);
    QCOMPARE(candidates(&screen)->item(0, 0)->checkState(), Qt::Checked);
    // The connection is left outside any transaction: a later write commits.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER hold_bela")));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Success"), QStringLiteral("No Records")}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE class = 'Class 10'")).toInt(), 4);
}

// Shown again, the screen keeps its fetched list, with its year, and puts
// the classes back on their placeholders; the Session the clerk chose stays
// chosen, the Next Session follows it.
void TestStudentPromotion::reloadKeepsTableAndProposesSessionsAgain()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addYear(fixture);
    studentpromotion screen;
    chooseSource(&screen, QStringLiteral("2025-2026"), QStringLiteral("Class 9"), QStringLiteral("A"));
    button(&screen, "btnFetch")->click();
    QVERIFY(choose(combo(&screen, "cmbFromSession"), QStringLiteral("2026-2027")));
    chooseTarget(&screen, QStringLiteral("2028-2029"), QStringLiteral("Class 10"), QStringLiteral("Rose"));

    screen.loadClassCombos();
    QCOMPARE(combo(&screen, "cmbFromClass")->currentIndex(), 0);
    QCOMPARE(combo(&screen, "cmbToSection")->count(), 1);
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), QStringLiteral("2027-2028"));
    QCOMPARE(candidates(&screen)->rowCount(), 4);
    QCOMPARE(child<QLabel>(&screen, "lblFetchedList")->text(),
             QStringLiteral("Listed: 4 students of Class 9 - A in 2025-2026. A promotion moves them from 2025-2026."));
    button(&screen, "btnPromote")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Target Missing"));
}

void TestStudentPromotion::proposesTheYearToLeave_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("leave");   // the year Class 5 A waits to leave
    QTest::addColumn<QString>("waiting"); // the end of the "No Records" words
    // Before the turn, the class of the running year; the children admitted
    // for the coming year have nothing to leave yet.
    QTest::newRow("March, before the turn")
        << QDateTime(QDate(2027, 3, 20), QTime(10, 0)) << QStringLiteral("2026-2027")
        << QStringLiteral("2024-2025: 1 in C\n2026-2027: 2 in A");
    // After it, last year's class, not yet promoted, beside this year's new
    // children in Class 5 B.
    QTest::newRow("30 April") << QDateTime(QDate(2027, 4, 30), QTime(16, 0)) << QStringLiteral("2026-2027")
                              << QStringLiteral("2024-2025: 1 in C\n2026-2027: 2 in A\n2027-2028: 2 in B");
    QTest::newRow("1 May") << QDateTime(QDate(2027, 5, 1), QTime(9, 0)) << QStringLiteral("2026-2027")
                           << QStringLiteral("2024-2025: 1 in C\n2026-2027: 2 in A\n2027-2028: 2 in B");
    QTest::newRow("two years on") << QDateTime(QDate(2029, 5, 1), QTime(9, 0)) << QStringLiteral("2028-2029")
                                  << QStringLiteral("2026-2027: 1 in C\n2028-2029: 2 in A\n2029-2030: 2 in B");
}

// Class 5 A of the year to leave (two students), two children admitted into
// Class 5 B of the year after it, a leaver with a transfer certificate still
// on the roll of Class 5 A the year before, and one who left two years before
// without a certificate (Class 5 C): neither leaver pulls the proposal back,
// and the new children do not push it on.
void TestStudentPromotion::proposesTheYearToLeave()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, leave);
    QFETCH(QString, waiting);
    StudentDatabase fixture;
    Clock::setNow(now);
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "('Class 6', 'C6')"));
    const QString before = AcademicSession::previous(leave);
    const QString after = AcademicSession::next(leave);
    addPupil(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha"), QStringLiteral("1"), QStringLiteral("Class 5"),
             QStringLiteral("A"), leave);
    addPupil(fixture, QStringLiteral("ADM-2"), QStringLiteral("Bala"), QStringLiteral("2"), QStringLiteral("Class 5"),
             QStringLiteral("A"), leave);
    addPupil(fixture, QStringLiteral("ADM-3"), QStringLiteral("Chitra"), QStringLiteral("1"), QStringLiteral("Class 5"),
             QStringLiteral("B"), after);
    addPupil(fixture, QStringLiteral("ADM-4"), QStringLiteral("Dinesh"), QStringLiteral("2"), QStringLiteral("Class 5"),
             QStringLiteral("B"), after);
    addPupil(fixture, QStringLiteral("ADM-5"), QStringLiteral("Ezhil"), QStringLiteral("3"), QStringLiteral("Class 5"),
             QStringLiteral("A"), before);
    addPupil(fixture, QStringLiteral("ADM-6"), QStringLiteral("Farid"), QStringLiteral("1"), QStringLiteral("Class 5"),
             QStringLiteral("C"), AcademicSession::previous(before));
    // The certificate's number written in other letters still marks him.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO issued_tcs (tc_no, admission_no, student_name, issue_date) "
                                        "VALUES ('TC/1/001', 'adm-5', 'Ezhil', ?)"),
                         {now.date().addMonths(-2).toString(Qt::ISODate)}));

    studentpromotion screen;
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), leave);
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), after);
    // A class with no one to promote proposes the school's session; Class 5
    // its own year to leave.
    QVERIFY(choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 6")));
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), AcademicSession::institution(fixture.db(), now.date()));
    QVERIFY(choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 5")));
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), leave);
    QCOMPARE(combo(&screen, "cmbToSession")->currentText(), after);
    QVERIFY(choose(combo(&screen, "cmbFromSection"), QStringLiteral("A")));
    button(&screen, "btnFetch")->click();
    QCOMPARE(columnTexts(candidates(&screen), 1), (QStringList{QStringLiteral("ADM-1"), QStringLiteral("ADM-2")}));
    QVERIFY(prompts.messages().isEmpty());

    // The coming year searched by hand: the words say what was searched and
    // where the class's students wait (the leaver and a year not begun left
    // out).
    QVERIFY(choose(combo(&screen, "cmbFromSession"), after));
    button(&screen, "btnFetch")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Records"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("No active student registrations found for this specific semester/session.\n\n"
                            "Searched: Class 5 - A in the session %1.\n"
                            "Students of Class 5 still to be promoted (a student with a transfer certificate not "
                            "counted):\n%2")
                 .arg(after, waiting));
    // Chosen by hand, the session stays when another class is chosen.
    QVERIFY(choose(combo(&screen, "cmbFromClass"), QStringLiteral("Class 6")));
    QCOMPARE(combo(&screen, "cmbFromSession")->currentText(), after);
}

QTEST_MAIN(TestStudentPromotion)
#include "tst_studentpromotion.moc"
