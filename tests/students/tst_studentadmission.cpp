// The admission register driven through its widgets: proposals, saving, searching, editing, removing.
#include "studenttestutil.h"
#include "students/studentadmission.h"
#include "students/studentnumbering.h"
#include "core/apppaths.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>

using namespace StudentTest;

namespace {

// Opens a student's card from the table and presses "Edit Record" on it.
void editFromTable(ScriptedPrompts &prompts, QWidget *screen, int row)
{
    // The answer is registered before the click because the profile card is modal and opens during
    // click(). The callback presses the card's edit button and returns the card's result, which
    // leaves the form loaded with that row's student in Update Record mode.
    prompts.answerDialog([](QDialog *card) {
        card->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
        return card->result();
    });
    // profileButton gives null when the row carries no button widget. QVERIFY then fails the test
    // and returns from this helper only, so the caller goes on with a test already marked failed.
    QPushButton *view = profileButton(screen, row);
    QVERIFY(view);
    view->click();
}

// The table row whose first column holds the admission number; -1 when none.
int rowOf(QWidget *screen, const QString &admissionNo)
{
    // The match is exact, so a number stored with blanks around it is found only when it is asked
    // for with the same blanks.
    return columnTexts(studentTable(screen), 0).indexOf(admissionNo);
}

// Every admission column holds a value except the photo path, which has none. The load, show and
// update tests can therefore check each field one by one against a known value.
QVariantHash fullRecord(const QString &admissionNo)
{
    return {{QStringLiteral("admission_no"), admissionNo},
            {QStringLiteral("admission_date"), QStringLiteral("2025-04-02")},
            {QStringLiteral("class"), QStringLiteral("Class 5")},
            {QStringLiteral("section"), QStringLiteral("B")},
            {QStringLiteral("roll_no"), QStringLiteral("7")},
            {QStringLiteral("session"), QStringLiteral("2025-2026")},
            {QStringLiteral("student_name"), QStringLiteral("Asha Verma")},
            {QStringLiteral("dob"), QStringLiteral("2015-08-21")},
            {QStringLiteral("gender"), QStringLiteral("Female")},
            {QStringLiteral("blood_group"), QStringLiteral("B+")},
            {QStringLiteral("caste"), QStringLiteral("OBC")},
            {QStringLiteral("aadhar_no"), QStringLiteral("1234 5678 9012")},
            {QStringLiteral("father_name"), QStringLiteral("Ravi Verma")},
            {QStringLiteral("occupation"), QStringLiteral("Farmer")},
            {QStringLiteral("mother_name"), QStringLiteral("Sita Verma")},
            {QStringLiteral("mobile"), QStringLiteral("9876543210")},
            {QStringLiteral("email"), QStringLiteral("ravi@example.in")},
            {QStringLiteral("current_address"), QStringLiteral("12 Lake Road")},
            {QStringLiteral("permanent_address"), QStringLiteral("Village Kheri")},
            {QStringLiteral("passing_years"), QStringLiteral("2024")},
            {QStringLiteral("previous_school"), QStringLiteral("Govt School")},
            {QStringLiteral("previous_class"), QStringLiteral("Class 4")},
            {QStringLiteral("passing_percentage"), QStringLiteral("81.5")},
            {QStringLiteral("grade"), QStringLiteral("A")},
            {QStringLiteral("tc_number"), QStringLiteral("TC/2025/004")},
            {QStringLiteral("photo_path"), QString()}};
}

// storedRow returns the values in exactly this order, twenty-six of them, so each expected list
// must follow it. The admission date comes before the number, and the father's name sits at index
// 12, which is what value(12) reads further down.
const QString kAllColumns = QStringLiteral(
    "admission_date, admission_no, class, section, roll_no, session, student_name, dob, gender, blood_group, caste, "
    "aadhar_no, father_name, occupation, mother_name, mobile, email, current_address, permanent_address, "
    "passing_years, previous_school, previous_class, passing_percentage, grade, tc_number, photo_path");

// The number is bound as a parameter. value(0) takes the first matching row, and gives an empty
// list when no row matches, so comparing against a record that is missing fails cleanly instead of
// indexing out of range.
QStringList storedRow(const TestDatabase &fixture, const QString &admissionNo)
{
    return fixture.rows(QStringLiteral("SELECT %1 FROM student_admissions WHERE admission_no = ?").arg(kAllColumns),
                        {admissionNo})
        .value(0);
}

} // namespace

// Each test builds its own fixture, scripted prompts and screen, so no widget or prompt state
// passes from one test to the next. Every slot ending in _data supplies rows, and QTest runs the
// slot of the same name without the suffix once for each row.
class TestStudentAdmission : public QObject
{
    Q_OBJECT

private slots:
    void newFormProposesNumbersAndOpensMaximised();
    void actionButtonsStayInView_data();
    void actionButtonsStayInView();
    void showFillsChoicesAndTableNewestFirst();
    void choicesProposeRollAndCertificateNumbers();
    void everyRowInViewCarriesItsProfileButton();
    void savingStoresTheFormAndStartsAfresh();
    void newStudentsJoinTheInstitutionsSession_data();
    void newStudentsJoinTheInstitutionsSession();
    void requiredFieldsRefusedAndFormKept_data();
    void requiredFieldsRefusedAndFormKept();
    void duplicateAdmissionNumberFailsAndFormKept();
    void unsafeAdmissionNumberRefused_data();
    void unsafeAdmissionNumberRefused();
    void unfitCharactersAndOverlongNamesRefused_data();
    void unfitCharactersAndOverlongNamesRefused();
    void controlSSaves();
    void searchMatchesAnyOfSixColumns_data();
    void searchMatchesAnyOfSixColumns();
    void searchWithoutMatchEmptiesTableAndSaysSo();
    void blankSearchReloadsEverything();
    void failingSearchReported();
    void editAndUpdateRoundTrip();
    void editModeChoicesProposeNothing();
    void removeAfterEditDeletesOnlyTheStudent();
    void removeAnsweredNoKeepsStudent();
    void removeInNewRecordModeRefused();
    void numberStoredWithBlanksStillUpdatedAndRemoved();
    void updateOfVanishedRecordReportsFailure();
    void removeOfVanishedRecordReportsFailure();
    void failedRemoveReportsDriverText();
    void switchingRecordsCarriesNothingOver();
    void storedValuesNotOfferedAreKept();
    void reshowResetsChoicesAndReloadsTable();
    void reshowWhileEditingKeepsLoadedChoices();
    void loadedPhotoShownOrPlaceholder();
    void unopenableDatabaseReported();
};

// The one stored student carries serial 041 and certificate serial 009. A fresh form proposes the
// next serial of each, with prefix and width kept: 041 becomes 042 and 009 becomes 010.
void TestStudentAdmission::newFormProposesNumbersAndOpensMaximised()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-041")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/009")}});

    // These checks run before show(). Construction alone maximises the window, sets the title and
    // fills the proposals; only the lists and the table wait for the first show.
    StudentAdmission screen;
    QVERIFY(screen.windowState() & Qt::WindowMaximized);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Student Enrollment / Admission Entry Form"));
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-042"));
    // In a new record the proposed number can be typed over. Loading a record for editing makes it
    // read-only, as editAndUpdateRoundTrip checks.
    QVERIFY(!edit(&screen, "txtAdmissionNo")->isReadOnly());
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2026/010"));
    // A roll number is proposed only once a class and a section are both chosen, so a new form
    // leaves it empty.
    QVERIFY(edit(&screen, "txtRollNumber")->text().isEmpty());
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Save Admission"));
    // The expected admission date is the test clock's day, and the expected birth date is the same
    // day sixteen years earlier.
    QCOMPARE(child<QDateEdit>(&screen, "dateAdmission")->date(), QDate(2026, 6, 15));
    QCOMPARE(child<QDateEdit>(&screen, "dateDOB")->date(), QDate(2010, 6, 15));
    // The session running on 15 June 2026 (the profile names none).
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2026-2027"));
    // A new form starts the blood group at "Unknown" and the caste at "General", while gender
    // starts at its placeholder and must be chosen.
    QCOMPARE(combo(&screen, "cmbBloodGroup")->currentText(), QStringLiteral("Unknown"));
    QCOMPARE(combo(&screen, "cmbCaste")->currentText(), QStringLiteral("General"));
    QCOMPARE(combo(&screen, "cmbGender")->currentText(), QStringLiteral("--- Select ---"));
    // Lists wait for the first show.
    QCOMPARE(studentTable(&screen)->rowCount(), 0);
    // Building the screen against a working database raises no prompt at all.
    QVERIFY(prompts.messages().isEmpty());
}

// Each row gives the size the window is resized to. The test also confirms that the size took
// effect, so a row never quietly tests some other size.
void TestStudentAdmission::actionButtonsStayInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("maximised at 1366 x 768") << QSize(1366, 751);
    QTest::newRow("1366 x 768 under a task bar") << QSize(1366, 698);
    QTest::newRow("a desk monitor") << QSize(1920, 1009);
}

// Below the twenty-five fields, the buttons sat at y 1361 of a window 751
// high: a newcomer filled the form and found no way to save it. They stand
// below the form, whole and in view, at any window size.
void TestStudentAdmission::actionButtonsStayInView()
{
    QFETCH(QSize, window);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    // The constructor maximises the window, which would override the requested size. Clearing the
    // state first lets resize() apply.
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(window);
    screen.show();
    // The wait ends only once the window is mapped, so the layout and the visible regions measured
    // below are final.
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    QCOMPARE(screen.size(), window);
    const QRect inWindow = screen.rect();
    for (const char *name : {"btnImportExcel", "btnClearForm", "btnDeleteStudent", "btnSaveAdmission"}) {
        auto *button = child<QPushButton>(&screen, name);
        // mapTo gives the button's top-left corner in window coordinates. Together with its size
        // that makes its rectangle in the window, and the whole rectangle must lie inside
        // screen.rect(), not just touch it.
        const QRect shown(button->mapTo(&screen, QPoint(0, 0)), button->size());
        QVERIFY2(button->isVisible() && inWindow.contains(shown), name);
        // Nothing in front of it or around it clips it: the whole button shows.
        QCOMPARE(button->visibleRegion(), QRegion(button->rect()));
    }
}

// One full record and one sparse student, the second stored with blanks around its name. The table
// must list the student added second first, and must show stored text without trimming it.
void TestStudentAdmission::showFillsChoicesAndTableNewestFirst()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("  Kiran  "));

    StudentAdmission screen;
    screen.show();
    // The class order expected here is neither alphabetical nor numeric, so a change that sorts
    // the list breaks this check. The placeholder always comes first.
    QCOMPARE(comboItems(combo(&screen, "cmbClass")),
             (QStringList{QStringLiteral("--- Select ---"), QStringLiteral("Class 5"), QStringLiteral("Class 1"),
                          QStringLiteral("Class 10")}));
    QCOMPARE(comboItems(combo(&screen, "cmbSection")),
             (QStringList{QStringLiteral("--- Select ---"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));

    QTableWidget *table = studentTable(&screen);
    // Twenty-five data columns plus an Action column at index 25, which holds the profile button
    // instead of text.
    QCOMPARE(table->columnCount(), 26);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Admission No"));
    QCOMPARE(table->horizontalHeaderItem(15)->text(), QStringLiteral("Contact"));
    QCOMPARE(table->horizontalHeaderItem(25)->text(), QStringLiteral("Action"));
    QCOMPARE(table->horizontalHeader()->sectionSize(25), 120);
    QCOMPARE(table->horizontalHeader()->sectionSize(3), 150);
    // The vertical header is hidden and editing is switched off: the table is for display only,
    // and changes go through the form.
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(columnTexts(table, 0), (QStringList{QStringLiteral("ADM-2026-001"), QStringLiteral("ADM-2025-001")}));
    QCOMPARE(table->rowHeight(1), 48);
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("  Kiran  ")); // as stored
    QCOMPARE(table->item(0, 7)->text(), QString());                     // NULL shown empty
    // The table columns follow display order, not the stored order of kAllColumns. Session and
    // roll come before the name, class and section follow it, the mother's name precedes
    // occupation, previous school precedes passing year, and the photo path has no column.
    const QStringList expected = {QStringLiteral("ADM-2025-001"), QStringLiteral("2025-04-02"), QStringLiteral("2025-2026"),
                                  QStringLiteral("7"), QStringLiteral("Asha Verma"), QStringLiteral("Class 5"),
                                  QStringLiteral("B"), QStringLiteral("2015-08-21"), QStringLiteral("Female"),
                                  QStringLiteral("B+"), QStringLiteral("OBC"), QStringLiteral("1234 5678 9012"),
                                  QStringLiteral("Ravi Verma"), QStringLiteral("Sita Verma"), QStringLiteral("Farmer"),
                                  QStringLiteral("9876543210"), QStringLiteral("ravi@example.in"),
                                  QStringLiteral("12 Lake Road"), QStringLiteral("Village Kheri"),
                                  QStringLiteral("Govt School"), QStringLiteral("Class 4"), QStringLiteral("2024"),
                                  QStringLiteral("81.5"), QStringLiteral("A"), QStringLiteral("TC/2025/004")};
    // The loop covers the twenty-five data columns only. Column 25 holds a button, not an item,
    // and is checked separately.
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(table->item(1, column)->text(), expected.at(column));
    // Filling the table and lists must leave the roll number alone and raise no prompt.
    QCOMPARE(profileButton(&screen, 1)->text(), QStringLiteral("View Profile"));
    // Filling the lists proposes nothing.
    QVERIFY(edit(&screen, "txtRollNumber")->text().isEmpty());
    QVERIFY(prompts.messages().isEmpty());
}

// Three students share Class 5 - B of 2026-2027 with rolls 3, 12 and 12A. The proposal checked
// below is 13, one past the largest of them taken as numbers, so the lettered roll does not block
// the proposal.
void TestStudentAdmission::choicesProposeRollAndCertificateNumbers()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    for (const QString &roll : {QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("12A")})
        addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("R") + roll},
                             {QStringLiteral("class"), QStringLiteral("Class 5")},
                             {QStringLiteral("section"), QStringLiteral("B")},
                             {QStringLiteral("session"), QStringLiteral("2026-2027")},
                             {QStringLiteral("roll_no"), roll}});

    StudentAdmission screen;
    screen.show();
    QLineEdit *roll = edit(&screen, "txtRollNumber");
    QLineEdit *certificate = edit(&screen, "txtTCNumber");
    // The session is chosen first so that the later roll proposal counts only students of
    // 2026-2027.
    choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027"));
    // Typed text in the certificate field is overwritten: choosing a class proposes a certificate
    // number even though one was typed. No stored student here has one, so the proposal is serial
    // 001.
    certificate->setText(QStringLiteral("typed"));
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 5")));
    QVERIFY(roll->text().isEmpty()); // section still at its placeholder
    QCOMPARE(certificate->text(), QStringLiteral("TC/2026/001"));
    QVERIFY(choose(combo(&screen, "cmbSection"), QStringLiteral("B")));
    QCOMPARE(roll->text(), QStringLiteral("13"));
    // 2025-2026 has no students in Class 5 - B, so changing the session alone proposes roll 1.
    choose(combo(&screen, "cmbSession"), QStringLiteral("2025-2026"));
    QCOMPARE(roll->text(), QStringLiteral("1"));
    // Moving the section back to its placeholder empties the roll proposal instead of keeping the
    // last number.
    choose(combo(&screen, "cmbSection"), QStringLiteral("--- Select ---"));
    QVERIFY(roll->text().isEmpty());
}

// Eighty students make the table taller than its viewport. rowAt on the viewport's last pixel
// gives the last row in view, and the check requires it to be neither the first row nor the last,
// so scrolling is needed.
void TestStudentAdmission::everyRowInViewCarriesItsProfileButton()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    for (int serial = 1; serial <= 80; ++serial)
        addStudent(fixture, StudentNumbering::withSerial(QStringLiteral("ADM-2026-"), serial),
                   QStringLiteral("Student %1").arg(serial));

    StudentAdmission screen;
    screen.show();
    QTableWidget *table = studentTable(&screen);
    QCOMPARE(table->rowCount(), 80);
    const int lastInView = table->rowAt(table->viewport()->height() - 1);
    QVERIFY2(lastInView > 0 && lastInView < 79, qPrintable(QString::number(lastInView)));
    // Every row in view, not only the first, must carry its button.
    for (int row = 0; row <= lastInView; ++row)
        QVERIFY(profileButton(&screen, row));

    // Once scrolled, the last row also has a button. Because the table lists newest first, that
    // row holds serial 001, and its card must be titled with that number.
    table->scrollToBottom();
    QVERIFY(profileButton(&screen, 79));
    QString opened;
    // The callback records the title and rejects the card, so nothing is loaded into the form and
    // no further prompt follows.
    prompts.answerDialog([&opened](QDialog *card) {
        opened = card->windowTitle();
        return int(QDialog::Rejected);
    });
    profileButton(&screen, 79)->click();
    QCOMPARE(opened, QStringLiteral("Student Profile - ADM-2026-001"));
}

// The typed number carries blanks around it and is stored trimmed. The student's and father's
// names keep their blanks as typed, and the mobile keeps its spaces. The section is left at its
// placeholder and stored as an empty string.
void TestStudentAdmission::savingStoresTheFormAndStartsAfresh()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);

    StudentAdmission screen;
    screen.show();
    // With no students stored, the first proposal is serial 001.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("  ADM-2026-001 "));
    child<QDateEdit>(&screen, "dateAdmission")->setDate(QDate(2026, 4, 3));
    choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027"));
    choose(combo(&screen, "cmbClass"), QStringLiteral("Class 10"));
    // The section stays at its placeholder, which is stored as nothing.
    edit(&screen, "txtRollNumber")->setText(QStringLiteral("4"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral(" Meera  Iyer "));
    child<QDateEdit>(&screen, "dateDOB")->setDate(QDate(2011, 2, 28));
    choose(combo(&screen, "cmbGender"), QStringLiteral("Female"));
    choose(combo(&screen, "cmbBloodGroup"), QStringLiteral("AB-"));
    choose(combo(&screen, "cmbCaste"), QStringLiteral("SC"));
    edit(&screen, "txtFatherName")->setText(QStringLiteral("Raman Iyer "));
    edit(&screen, "txtMotherName")->setText(QStringLiteral("Lata Iyer"));
    edit(&screen, "txtEmergencyContact")->setText(QStringLiteral("98 7654 3210"));
    edit(&screen, "txtEmailAddress")->setText(QStringLiteral("raman@example.in"));
    edit(&screen, "txtAadharNo")->setText(QStringLiteral("9999"));
    edit(&screen, "txtCurrentAddress")->setText(QStringLiteral("1 Hill View"));
    edit(&screen, "txtPermanentAddress")->setText(QStringLiteral("2 Hill View"));
    edit(&screen, "txtOccupation")->setText(QStringLiteral("Teacher"));
    edit(&screen, "txtPreviousSchool")->setText(QStringLiteral("St. Mary's"));
    edit(&screen, "txtPreviousClass")->setText(QStringLiteral("Class 9"));
    edit(&screen, "txtPassingYears")->setText(QStringLiteral("2025"));
    edit(&screen, "txtPassingPercentage")->setText(QStringLiteral("90"));
    edit(&screen, "txtGrade")->setText(QStringLiteral("A+"));
    // The certificate number was proposed when the class was chosen, and it is saved as proposed.
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2026/001"));
    button(&screen, "btnSaveAdmission")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // The success message names the session the student was admitted into.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Student admitted successfully!\n\nAdmitted into 2026-2027."));
    QCOMPARE(storedRow(fixture, QStringLiteral("ADM-2026-001")),
             (QStringList{QStringLiteral("2026-04-03"), QStringLiteral("ADM-2026-001"), QStringLiteral("Class 10"),
                          QString(), QStringLiteral("4"), QStringLiteral("2026-2027"), QStringLiteral(" Meera  Iyer "),
                          QStringLiteral("2011-02-28"), QStringLiteral("Female"), QStringLiteral("AB-"),
                          QStringLiteral("SC"), QStringLiteral("9999"), QStringLiteral("Raman Iyer "),
                          QStringLiteral("Teacher"), QStringLiteral("Lata Iyer"), QStringLiteral("98 7654 3210"),
                          QStringLiteral("raman@example.in"), QStringLiteral("1 Hill View"), QStringLiteral("2 Hill View"),
                          QStringLiteral("2025"), QStringLiteral("St. Mary's"), QStringLiteral("Class 9"),
                          QStringLiteral("90"), QStringLiteral("A+"), QStringLiteral("TC/2026/001"), QString()}));
    // QString() and an empty QString compare equal, so the row check above cannot tell NULL from
    // ''. This SQL yields 1 only for an empty string, which proves the placeholder is stored as ''
    // and not as NULL.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT section IS NOT NULL AND section = '' FROM student_admissions")).toInt(), 1);

    // The table shows the new row, and the form is ready for the next student.
    QCOMPARE(columnTexts(studentTable(&screen), 0), QStringList{QStringLiteral("ADM-2026-001")});
    // After the save the proposals move on by one serial for both numbers, and the other fields
    // return to their defaults.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-002"));
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2026/002"));
    QVERIFY(edit(&screen, "txtStudentName")->text().isEmpty());
    QCOMPARE(combo(&screen, "cmbClass")->currentIndex(), 0);
    QCOMPARE(combo(&screen, "cmbBloodGroup")->currentText(), QStringLiteral("Unknown"));
}

// The rows show the session turning over between the last day of March and the first of April. A
// profile session that is still running is kept, and one that has ended gives way to the running
// one. A session name not shaped as two years is taken as it stands, and a session missing from
// the list is still proposed.
void TestStudentAdmission::newStudentsJoinTheInstitutionsSession_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("profileSession");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("December, no profile session") << QDate(2026, 12, 14) << QString() << "2026-2027";
    QTest::newRow("March still the old session") << QDate(2027, 3, 31) << QString() << "2026-2027";
    QTest::newRow("a session the list lacks") << QDate(2027, 4, 1) << QString() << "2027-2028";
    QTest::newRow("the profile's session while it runs") << QDate(2026, 12, 14) << "2026-2027" << "2026-2027";
    QTest::newRow("the profile's session once it has ended") << QDate(2026, 12, 14) << "2025-2026" << "2026-2027";
    QTest::newRow("a profile session named otherwise") << QDate(2026, 12, 14) << "Batch A" << "Batch A";
}

// A new student is proposed the session the institution works in (the one
// report cards carry), on the empty form and again after every save.
void TestStudentAdmission::newStudentsJoinTheInstitutionsSession()
{
    QFETCH(QDate, today);
    QFETCH(QString, profileSession);
    QFETCH(QString, proposed);
    StudentDatabase fixture;
    // The clock is set before the screen is built, so both the first proposal and the one after
    // the save read this day.
    Clock::setNow(QDateTime(today, QTime(10, 0)));
    ScriptedPrompts prompts;
    // INSERT OR REPLACE on id 1 overwrites any profile row the fixture holds. An empty
    // profileSession leaves the profile naming no session.
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Hill View School', ?)"),
                         {profileSession}));

    StudentAdmission screen;
    screen.show();
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), proposed);

    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    edit(&screen, "txtFatherName")->setText(QStringLiteral("Ravi"));
    // The proposed number is read back from the form so that the query below finds whatever was
    // saved.
    const QString admissionNo = edit(&screen, "txtAdmissionNo")->text();
    button(&screen, "btnSaveAdmission")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT session FROM student_admissions WHERE admission_no = '%1'")
                                .arg(admissionNo))
                 .toString(),
             proposed);
    // The form is reset after the save and proposes the same session again. The loop below
    // confirms that proposing a session already in the list does not add it a second time.
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), proposed);
    // Proposing it twice offers it once.
    int offered = 0;
    for (int i = 0; i < combo(&screen, "cmbSession")->count(); ++i)
        offered += combo(&screen, "cmbSession")->itemText(i) == proposed ? 1 : 0;
    QCOMPARE(offered, 1);
}

// Blank-only values count as missing, so both fields are trimmed before the required check. The
// text typed is still kept as it was.
void TestStudentAdmission::requiredFieldsRefusedAndFormKept_data()
{
    QTest::addColumn<QString>("admissionNo");
    QTest::addColumn<QString>("name");
    QTest::newRow("no admission number") << QString() << QStringLiteral("Asha");
    QTest::newRow("admission number of blanks") << QStringLiteral("   ") << QStringLiteral("Asha");
    QTest::newRow("no name") << QStringLiteral("ADM-2026-001") << QString();
    QTest::newRow("name of blanks") << QStringLiteral("ADM-2026-001") << QStringLiteral("   ");
}

// The screen is never shown, because validation runs on save whether or not the form is visible.
void TestStudentAdmission::requiredFieldsRefusedAndFormKept()
{
    QFETCH(QString, admissionNo);
    QFETCH(QString, name);
    StudentDatabase fixture;
    ScriptedPrompts prompts;

    StudentAdmission screen;
    edit(&screen, "txtAdmissionNo")->setText(admissionNo);
    edit(&screen, "txtStudentName")->setText(name);
    edit(&screen, "txtFatherName")->setText(QStringLiteral("Ravi"));
    button(&screen, "btnSaveAdmission")->click();

    // Exactly one prompt appears: the refusal stops the save before any database message could
    // follow.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Admission No and Student Name are required."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), admissionNo);
    QCOMPARE(edit(&screen, "txtStudentName")->text(), name);
    QCOMPARE(edit(&screen, "txtFatherName")->text(), QStringLiteral("Ravi"));
}

// The typed number has a leading blank, but it is trimmed before the duplicate check. That is why
// it clashes with the stored ADM-2026-005, while the form still shows the blank afterwards.
void TestStudentAdmission::duplicateAdmissionNumberFailsAndFormKept()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-005"), QStringLiteral("First"));

    StudentAdmission screen;
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral(" ADM-2026-005"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Second"));
    edit(&screen, "txtRollNumber")->setText(QStringLiteral("9"));
    button(&screen, "btnSaveAdmission")->click();

    // The holder is named: a number taken is the operator's to change, not a
    // fault of the file.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Admission No Taken"));
    // The message names the holder of the number and suggests the next free serial, here 006, one
    // past the clashing 005.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("ADM-2026-005 is First's. An admission number is given to one student only.\n\nUse "
                            "another number (ADM-2026-006 is free). Nothing was saved."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("First")}}));
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral(" ADM-2026-005"));
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Second"));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("9"));
    // The failed save leaves the form in new-record mode with every typed value in place.
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Save Admission"));
    // The transaction was rolled back: the next save works.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-006"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 2);
}

// The number is refused when it contains a slash, a backslash or two dots in a row. One row is
// given for each pattern.
void TestStudentAdmission::unsafeAdmissionNumberRefused_data()
{
    QTest::addColumn<QString>("admissionNo");
    QTest::newRow("slash") << QStringLiteral("ADM/2026/001");
    QTest::newRow("backslash") << QStringLiteral("..\\quillmere");
    QTest::newRow("dot dot") << QStringLiteral("ADM..7");
}

// The check runs before anything is stored and leaves the typed number in the field.
void TestStudentAdmission::unsafeAdmissionNumberRefused()
{
    QFETCH(QString, admissionNo);
    StudentDatabase fixture;
    ScriptedPrompts prompts;

    StudentAdmission screen;
    edit(&screen, "txtAdmissionNo")->setText(admissionNo);
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    button(&screen, "btnSaveAdmission")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Admission No must not contain \"/\", \"\\\" or \"..\"."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), admissionNo);
}

// Each row names the field by object name, the text typed into it, and the refusal sentence
// expected. An empty refusal means the save must succeed, which marks the accepted edge cases.
void TestStudentAdmission::unfitCharactersAndOverlongNamesRefused_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    // QChar(0xD800) is a high surrogate with no low surrogate after it, so the string holds half
    // of a character.
    const QString bad = QStringLiteral("Bad") + QChar(0xD800) + QStringLiteral("Half");
    // The control characters run from U+0000 through U+007F, and each refusal names the offending
    // code point in U+ hexadecimal form.
    QTest::newRow("escape in the name") << QByteArray("txtStudentName") << QStringLiteral("Esc\x1bName")
                                        << "The student name holds the control character U+001B.";
    QTest::newRow("bell in the name") << QByteArray("txtStudentName") << QStringLiteral("Bell\x07")
                                      << "The student name holds the control character U+0007.";
    QTest::newRow("nothing in the name")
        << QByteArray("txtStudentName") << (QStringLiteral("Nul") + QChar(0) + QStringLiteral("Name"))
        << "The student name holds the control character U+0000.";
    QTest::newRow("delete in the name") << QByteArray("txtStudentName") << QStringLiteral("Del\x7fName")
                                        << "The student name holds the control character U+007F.";
    QTest::newRow("half a character in the name")
        << QByteArray("txtStudentName") << bad
        << "The student name holds half of a character (U+D800) without its other half.";
    // A line break or a tab is named in words instead of by code point. Both are refused in
    // one-line fields.
    QTest::newRow("line break in the father's name") << QByteArray("txtFatherName") << QStringLiteral("Sunil\nKumar")
                                                     << "The father's name holds a line break.";
    QTest::newRow("tab in the mobile") << QByteArray("txtEmergencyContact") << QStringLiteral("98450\t12345")
                                       << "The mobile holds a tab.";
    QTest::newRow("escape in the email") << QByteArray("txtEmailAddress") << QStringLiteral("a\x1b@example.org")
                                         << "The email address holds the control character U+001B.";
    QTest::newRow("escape in the address") << QByteArray("txtCurrentAddress") << QStringLiteral("12\x1b Mall Road")
                                           << "The current address holds the control character U+001B.";
    // The import takes a name of at most 100 letters; so does the form.
    QTest::newRow("300 letters of name") << QByteArray("txtStudentName") << QString(300, QLatin1Char('a'))
                                         << "The student name is 300 characters long; it may hold at most 100.";
    QTest::newRow("101 letters of mother's name") << QByteArray("txtMotherName") << QString(101, QLatin1Char('a'))
                                                  << "The mother's name is 101 characters long; it may hold at most 100.";
    // Exactly 100 characters is accepted, so 100 is the largest length allowed and 101 the
    // smallest refused.
    QTest::newRow("100 letters of name") << QByteArray("txtStudentName") << QString(100, QLatin1Char('a')) << QString();
    // A character outside the basic plane is stored as a complete surrogate pair, and it is
    // accepted together with the accented letters.
    QTest::newRow("a pair of halves") << QByteArray("txtStudentName") << QStringLiteral("Zoë \U0001F338 Dāsgupta")
                                      << QString();
    // An address keeps its line breaks.
    QTest::newRow("address of two lines") << QByteArray("txtPermanentAddress") << QStringLiteral("12 Mall Road\nShimla")
                                          << QString();
}

// Names and the other one-line fields took control characters and half a
// character (stored, it ate the next letter), and a name of 300 letters the
// import would refuse above 100. Each is refused in words, the form kept as
// typed, nothing stored; the import refuses them in the same words.
void TestStudentAdmission::unfitCharactersAndOverlongNamesRefused()
{
    // The field arrives as a QByteArray because the edit() helper takes a const char* object name.
    QFETCH(QByteArray, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    StudentDatabase fixture;
    ScriptedPrompts prompts;

    StudentAdmission screen;
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
    // The name is filled unless it is the field under test, so the required-field check cannot
    // fire first and hide the refusal being tested.
    if (field != "txtStudentName")
        edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    edit(&screen, field.constData())->setText(typed);
    // The widget must still hold the text unchanged. The refusal then comes from the save check,
    // not from the widget dropping characters.
    QCOMPARE(edit(&screen, field.constData())->text(), typed);
    button(&screen, "btnSaveAdmission")->click();

    QCOMPARE(prompts.messages().size(), 1);
    // Accepted rows stop here after one success prompt and one stored row.
    if (refusal.isEmpty()) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
        return;
    }
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    // Every refusal ends with the same closing sentence, which is joined to it after a blank line.
    QCOMPARE(prompts.lastMessage().text, refusal + QStringLiteral("\n\nNothing was saved; correct it and save again."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    QCOMPARE(edit(&screen, field.constData())->text(), typed);
}

void TestStudentAdmission::controlSSaves()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;

    StudentAdmission screen;
    screen.show();
    // The window must be exposed before key events sent to it are delivered.
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    // Keys no field uses reach the screen; plain S and Ctrl+Shift+S do not save.
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    // Only Ctrl+S without Shift saves. The Shift variant above must leave the table empty.
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
}

// Six searched columns are exercised: name, admission number, mobile, roll number, father's name
// and mother's name. The search is a trimmed, case-insensitive substring match.
void TestStudentAdmission::searchMatchesAnyOfSixColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("name, any letter case") << QStringLiteral("  asha ") << QStringList{QStringLiteral("ADM-2026-001")};
    QTest::newRow("admission number") << QStringLiteral("026-002") << QStringList{QStringLiteral("ADM-2026-002")};
    QTest::newRow("mobile") << QStringLiteral("55501") << QStringList{QStringLiteral("ADM-2026-003")};
    QTest::newRow("roll number") << QStringLiteral("17") << QStringList{QStringLiteral("ADM-2026-002")};
    // A surname shared by one student's father and another's mother matches both rows, listed
    // newest first, so serial 003 precedes 001.
    QTest::newRow("father or mother")
        << QStringLiteral("Kapoor") << QStringList{QStringLiteral("ADM-2026-003"), QStringLiteral("ADM-2026-001")};
}

void TestStudentAdmission::searchMatchesAnyOfSixColumns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha Verma")},
                         {QStringLiteral("father_name"), QStringLiteral("Arun Kapoor")}});
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-002")},
                         {QStringLiteral("student_name"), QStringLiteral("Dev")},
                         {QStringLiteral("roll_no"), QStringLiteral("17")}});
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-003")},
                         {QStringLiteral("student_name"), QStringLiteral("Noor")},
                         {QStringLiteral("mobile"), QStringLiteral("9555501234")},
                         {QStringLiteral("mother_name"), QStringLiteral("Rita Kapoor")}});

    StudentAdmission screen;
    screen.show();
    edit(&screen, "searchLineEdit")->setText(text);
    button(&screen, "searchButton")->click();

    QCOMPARE(columnTexts(studentTable(&screen), 0), found);
    QVERIFY(prompts.messages().isEmpty());
    // The buttons are rebuilt for the filtered rows, so the last row found carries one.
    QVERIFY(profileButton(&screen, found.size() - 1));
}

void TestStudentAdmission::searchWithoutMatchEmptiesTableAndSaysSo()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));

    StudentAdmission screen;
    screen.show();
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Zubin"));
    button(&screen, "searchButton")->click();

    // A search that matches nothing empties the table instead of leaving the earlier rows, and it
    // says so once.
    QCOMPARE(studentTable(&screen)->rowCount(), 0);
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Results"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No matching records found."));
    // Return in the search box does not search.
    prompts.clear();
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Asha"));
    QTest::keyClick(edit(&screen, "searchLineEdit"), Qt::Key_Return);
    // The table stays empty because Return did not run the search; only the button does.
    QCOMPARE(studentTable(&screen)->rowCount(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStudentAdmission::blankSearchReloadsEverything()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    addStudent(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Dev"));

    StudentAdmission screen;
    screen.show();
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Dev"));
    button(&screen, "searchButton")->click();
    QCOMPARE(studentTable(&screen)->rowCount(), 1);
    // A student saved elsewhere since shows up too: the table is read afresh.
    addStudent(fixture, QStringLiteral("ADM-2026-003"), QStringLiteral("Noor"));
    // Text of blanks alone is treated as no search. The whole table is read again from the
    // database, which picks up the student added after the screen was shown.
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("   "));
    button(&screen, "searchButton")->click();
    QCOMPARE(studentTable(&screen)->rowCount(), 3);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStudentAdmission::failingSearchReported()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));

    StudentAdmission screen;
    screen.show();
    // Renaming the table makes the search query fail inside SQLite.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO student_admissions_old")));
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Asha"));
    button(&screen, "searchButton")->click();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Search Error"));
    // The driver's own wording reaches the operator, and the table is emptied instead of keeping
    // stale rows.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("no such table")));
    QCOMPARE(studentTable(&screen)->rowCount(), 0);
}

void TestStudentAdmission::editAndUpdateRoundTrip()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Other"));

    StudentAdmission screen;
    screen.show();
    // The search narrows the table to the single full record, which then sits at row 0.
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Asha"));
    button(&screen, "searchButton")->click();
    editFromTable(prompts, &screen, 0);

    // Loading a record switches the save button to Update Record and locks the admission number.
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
    QLineEdit *admissionNo = edit(&screen, "txtAdmissionNo");
    QCOMPARE(admissionNo->text(), QStringLiteral("ADM-2025-001"));
    QVERIFY(admissionNo->isReadOnly());
    QCOMPARE(child<QDateEdit>(&screen, "dateAdmission")->date(), QDate(2025, 4, 2));
    QCOMPARE(child<QDateEdit>(&screen, "dateDOB")->date(), QDate(2015, 8, 21));
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 5"));
    QCOMPARE(combo(&screen, "cmbSection")->currentText(), QStringLiteral("B"));
    QCOMPARE(combo(&screen, "cmbBloodGroup")->currentText(), QStringLiteral("B+"));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("7"));
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2025/004"));
    QCOMPARE(edit(&screen, "txtEmergencyContact")->text(), QStringLiteral("9876543210"));
    // Loading a record neither clears the search box nor reloads the table, so the filtered view
    // stays at one row.
    QCOMPARE(edit(&screen, "searchLineEdit")->text(), QStringLiteral("Asha")); // search left alone
    QCOMPARE(studentTable(&screen)->rowCount(), 1);

    // Nothing changed: the update writes the record back as it was.
    const QStringList before = storedRow(fixture, QStringLiteral("ADM-2025-001"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    QCOMPARE(storedRow(fixture, QStringLiteral("ADM-2025-001")), before);
    // After an update the form returns to new-record mode, and the table is read afresh with both
    // students.
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Save Admission"));
    QCOMPARE(studentTable(&screen)->rowCount(), 2);

    // A change is written to that record only. Her class of 2025-2026, a
    // year that is over, is changed once the question is answered Yes; the
    // roll number of Class 5 - B is none of Class 10's.
    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2025-001")));
    choose(combo(&screen, "cmbClass"), QStringLiteral("Class 10"));
    // Changing the class empties the loaded roll number instead of proposing one.
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    choose(combo(&screen, "cmbCaste"), QStringLiteral("ST"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha V."));
    child<QDateEdit>(&screen, "dateDOB")->setDate(QDate(2015, 9, 1));
    // The Yes answer is queued before the key press because the class-change question is modal and
    // appears during the save.
    prompts.answerButton(QMessageBox::Yes);
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    // Earlier prompts remain in the log, so only the last two titles are compared: the question,
    // then the success message.
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Class Changed"), QStringLiteral("Success")}));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    // The roll number is stored empty and the certificate number stays as it was. The changed
    // class, caste, name and birth date are all written.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class, caste, student_name, dob, roll_no, tc_number FROM "
                                         "student_admissions WHERE admission_no = 'ADM-2025-001'")),
             (QList<QStringList>{{QStringLiteral("Class 10"), QStringLiteral("ST"), QStringLiteral("Asha V."),
                                  QStringLiteral("2015-09-01"), QString(), QStringLiteral("TC/2025/004")}}));
    // The other student's row is untouched and the row count is unchanged, so the update touched
    // only the loaded record.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name FROM student_admissions WHERE admission_no = 'ADM-2026-001'")),
             (QList<QStringList>{{QStringLiteral("Other")}}));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 2);
}

// In edit mode, changing class, section and session proposes nothing, even where another student's
// rolls and certificate numbers would give a proposal.
void TestStudentAdmission::editModeChoicesProposeNothing()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-030")},
                         {QStringLiteral("class"), QStringLiteral("Class 10")},
                         {QStringLiteral("section"), QStringLiteral("C")},
                         {QStringLiteral("session"), QStringLiteral("2026-2027")},
                         {QStringLiteral("roll_no"), QStringLiteral("30")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/030")}});

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2025-001")));
    choose(combo(&screen, "cmbClass"), QStringLiteral("Class 10"));
    choose(combo(&screen, "cmbSection"), QStringLiteral("C"));
    choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027"));
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2025-001"));
    // No roll number is proposed: the one recorded belongs to Class 5 - B of
    // 2025-2026, and is shown again when the form returns to it.
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2025/004"));
    // Returning the session to the loaded record's one brings back its class and its recorded roll
    // number.
    choose(combo(&screen, "cmbSession"), QStringLiteral("2025-2026"));
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 5"));
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("7"));

    // "Clear" leaves edit mode with fresh proposals.
    button(&screen, "btnClearForm")->click();
    // The proposals follow the highest stored 2026 serials, 030 for both the admission and the
    // certificate number, so Clear gives 031. The loaded 2025 number plays no part.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-031"));
    QVERIFY(!edit(&screen, "txtAdmissionNo")->isReadOnly());
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2026/031"));
    QVERIFY(edit(&screen, "txtRollNumber")->text().isEmpty());
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Save Admission"));
}

void TestStudentAdmission::removeAfterEditDeletesOnlyTheStudent()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Other"));
    // A receipt under the student's number lets the delete messages report what stays on file.
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, paid_amount, balance, date) "
                                "VALUES ('ADM-2025-001', 500, 500, 0, '2026-05-01')"));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2025-001")));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnDeleteStudent")->click();

    // The question comes first, then the result. Both state the receipt count and their total as a
    // currency amount with two decimals.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Deleted")}));
    // The receipt stays on file under the number, and the operator is told so.
    QCOMPARE(prompts.messages().at(0).text,
             QStringLiteral("Permanently delete this student record?\n\nADM-2025-001 holds 1 receipt (₹ 500.00). What "
                            "it holds stays on file under this number, which will not be given to another student."));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Student record deleted successfully.\n\nADM-2025-001 keeps 1 receipt (₹ 500.00) on file; "
                            "the number will not be given to another student."));
    // Only the student row goes, while the receipt remains. The form returns to new-record mode,
    // proposing one past the remaining serial 001.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-001")}}));
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    QCOMPARE(columnTexts(studentTable(&screen), 0), QStringList{QStringLiteral("ADM-2026-001")});
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Save Admission"));
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-002"));
}

void TestStudentAdmission::removeAnsweredNoKeepsStudent()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, 0);
    // Answering No deletes nothing and keeps the loaded record in edit mode.
    prompts.answerButton(QMessageBox::No);
    button(&screen, "btnDeleteStudent")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm Delete")});
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
}

// A delete needs a record loaded from the table. Typing a stored number into a new form is not
// enough, even when it matches a student.
void TestStudentAdmission::removeInNewRecordModeRefused()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));

    StudentAdmission screen;
    screen.show();
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
    button(&screen, "btnDeleteStudent")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Action Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a student from the table first."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
}

// A number stored with blanks around it is found on update and on delete as stored. The untrimmed
// value is used, so the row with the blanks is the one changed and then removed.
void TestStudentAdmission::numberStoredWithBlanksStillUpdatedAndRemoved()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral(" OLD-9 "), QStringLiteral("Older row"));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, 0);
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Renamed"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral(" OLD-9 "), QStringLiteral("Renamed")}}));

    editFromTable(prompts, &screen, 0);
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnDeleteStudent")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Deleted"));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
}

void TestStudentAdmission::updateOfVanishedRecordReportsFailure()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, 0);
    // The row is removed behind the screen's back, so the update affects no row.
    fixture.exec(QStringLiteral("DELETE FROM student_admissions"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Changed"));
    button(&screen, "btnSaveAdmission")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    // The failure names the number in quotes and keeps the form in edit mode with the changed name
    // still in place.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("\"ADM-2025-001\"")));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    // The form keeps the edit for the operator to see or clear.
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Changed"));
}

void TestStudentAdmission::removeOfVanishedRecordReportsFailure()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, 0);
    // With the row already gone, a confirmed delete removes nothing, and that is reported as a
    // database error.
    fixture.exec(QStringLiteral("DELETE FROM student_admissions"));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnDeleteStudent")->click();

    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Database Error")}));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("\"ADM-2025-001\"")));
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
}

void TestStudentAdmission::failedRemoveReportsDriverText()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, 0);
    // The trigger makes SQLite abort every delete on the table with its own message text.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER keep_students BEFORE DELETE ON student_admissions "
                                        "BEGIN SELECT RAISE(ABORT, 'students are archived, not deleted'); END")));
    prompts.answerButton(QMessageBox::Yes);
    button(&screen, "btnDeleteStudent")->click();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    // The driver's text is shown in full, the record remains, and the form stays in edit mode.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("students are archived, not deleted")));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));
}

void TestStudentAdmission::switchingRecordsCarriesNothingOver()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));
    // As the workbook import stores a student: most columns NULL.
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Imported")},
                         {QStringLiteral("class"), QStringLiteral("Class 1")},
                         {QStringLiteral("admission_date"), QStringLiteral("2026-06-01")},
                         {QStringLiteral("session"), QStringLiteral("2025-2026")}});

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2025-001")));
    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2026-001")));

    QCOMPARE(edit(&screen, "txtFatherName")->text(), QString());
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QString());
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QString());
    QCOMPARE(combo(&screen, "cmbSection")->currentText(), QStringLiteral("--- Select ---"));
    QCOMPARE(combo(&screen, "cmbGender")->currentText(), QStringLiteral("--- Select ---"));
    // The birth date differs from the earlier record's. After the save below, the stored value
    // must still be NULL, not a default date.
    QVERIFY(child<QDateEdit>(&screen, "dateDOB")->date() != QDate(2015, 8, 21));

    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    const QList<QStringList> stored = fixture.rows(QStringLiteral(
        "SELECT class, section, gender, blood_group, caste, father_name, roll_no, tc_number, dob IS NULL, "
        "admission_date FROM student_admissions WHERE admission_no = 'ADM-2026-001'"));
    // An update of a sparse record writes its empty fields back as empty, and the check cannot
    // tell NULL from ''. The dob IS NULL column, however, proves the birth date stays NULL, and
    // the admission date keeps its stored value.
    QCOMPARE(stored, (QList<QStringList>{{QStringLiteral("Class 1"), QString(), QString(), QString(), QString(),
                                          QString(), QString(), QString(), QStringLiteral("1"),
                                          QStringLiteral("2026-06-01")}}));
    // The first record was not touched by any of this.
    QCOMPARE(storedRow(fixture, QStringLiteral("ADM-2025-001")).value(12), QStringLiteral("Ravi Verma"));
}

// The stored class, session, gender and blood group are absent from the lists. Loading adds them
// to the lists so that an update writes them back unchanged.
void TestStudentAdmission::storedValuesNotOfferedAreKept()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("OLD-17")},
                         {QStringLiteral("student_name"), QStringLiteral("Promoted")},
                         {QStringLiteral("class"), QStringLiteral("Class 11 (closed)")},
                         {QStringLiteral("section"), QStringLiteral("--- Select ---")},
                         {QStringLiteral("session"), QStringLiteral("2031-2032")},
                         {QStringLiteral("gender"), QStringLiteral("male")},
                         {QStringLiteral("blood_group"), QStringLiteral("Bombay")},
                         {QStringLiteral("admission_date"), QStringLiteral("sometime in 2019")},
                         {QStringLiteral("dob"), QStringLiteral("05-03-2012")}});

    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, 0);
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 11 (closed)"));
    QCOMPARE(combo(&screen, "cmbSession")->currentText(), QStringLiteral("2031-2032"));
    // A birth date stored day first is read and written back in year-month-day form. An admission
    // date that cannot be read is kept word for word.
    QCOMPARE(child<QDateEdit>(&screen, "dateDOB")->date(), QDate(2012, 3, 5)); // the older stored form reads too
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class, section, session, gender, blood_group, admission_date, dob "
                                         "FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("Class 11 (closed)"), QString(), QStringLiteral("2031-2032"),
                                  QStringLiteral("male"), QStringLiteral("Bombay"), QStringLiteral("sometime in 2019"),
                                  QStringLiteral("2012-03-05")}}));

    // Clearing the form takes the kept values out of the lists again.
    QCOMPARE(comboItems(combo(&screen, "cmbSession")),
             (QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"), QStringLiteral("2027-2028")}));
    QCOMPARE(combo(&screen, "cmbGender")->count(), 4);
    QCOMPARE(combo(&screen, "cmbBloodGroup")->count(), 9);
}

void TestStudentAdmission::reshowResetsChoicesAndReloadsTable()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    addStudent(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Dev"));

    StudentAdmission screen;
    screen.show();
    choose(combo(&screen, "cmbClass"), QStringLiteral("Class 1"));
    choose(combo(&screen, "cmbSection"), QStringLiteral("A"));
    // Class 1 - A yields a proposal of 1 before the screen is hidden.
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("1"));
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Dev"));
    button(&screen, "searchButton")->click();
    QCOMPARE(studentTable(&screen)->rowCount(), 1);

    // A class added while the screen is hidden must appear when it is shown again.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 12', 'C12')"));
    screen.close();
    screen.show();
    // Showing the screen again refills the lists and puts them back at their placeholders. The
    // table is reloaded in full, ignoring the earlier search.
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("--- Select ---"));
    QCOMPARE(combo(&screen, "cmbSection")->currentText(), QStringLiteral("--- Select ---"));
    // The new class follows the three fixture classes after the placeholder, at index 4.
    QCOMPARE(combo(&screen, "cmbClass")->itemText(4), QStringLiteral("Class 12"));
    QCOMPARE(studentTable(&screen)->rowCount(), 2);
    QCOMPARE(edit(&screen, "txtRollNumber")->text(), QStringLiteral("1")); // the refill proposes nothing
}

void TestStudentAdmission::reshowWhileEditingKeepsLoadedChoices()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addClassesAndSections(fixture);
    addStudent(fixture, fullRecord(QStringLiteral("ADM-2025-001")));

    StudentAdmission screen;
    screen.show();
    // Showing the screen again while a record is loaded keeps its class and section instead of
    // resetting them, so the update below stores them unchanged.
    editFromTable(prompts, &screen, 0);
    screen.close();
    screen.show();
    QCOMPARE(combo(&screen, "cmbClass")->currentText(), QStringLiteral("Class 5"));
    QCOMPARE(combo(&screen, "cmbSection")->currentText(), QStringLiteral("B"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class, section FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("Class 5"), QStringLiteral("B")}}));
}

void TestStudentAdmission::loadedPhotoShownOrPlaceholder()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // The photo lives in the fixture's directory, under a folder created first so the save can
    // succeed.
    const QString photo = QDir(fixture.directory()).filePath(QStringLiteral("student_photos/ADM-2026-001.jpg"));
    QDir().mkpath(QFileInfo(photo).path());
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(photo, "PNG")); // a PNG under the ".jpg" name, as uploads are copied
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("With photo")},
                         {QStringLiteral("photo_path"), photo}});
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-002")},
                         {QStringLiteral("student_name"), QStringLiteral("Photo gone")},
                         {QStringLiteral("photo_path"), photo + QStringLiteral(".missing")}});

    StudentAdmission screen;
    screen.show();
    auto *preview = child<QLabel>(&screen, "lblPhotoPreview");
    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2026-001")));
    // The 240 by 160 picture is scaled to 120 by 80, keeping its proportions. The loader reads the
    // content and does not trust the file extension.
    QCOMPARE(preview->pixmap().size(), QSize(120, 80));

    editFromTable(prompts, &screen, rowOf(&screen, QStringLiteral("ADM-2026-002")));
    // A stored path whose file is missing gives no pixmap, and the label falls back to its
    // two-line placeholder text.
    QVERIFY(preview->pixmap().isNull());
    QCOMPARE(preview->text(), QStringLiteral("Student\nPhoto"));
    // The stored path is kept by an update, even while its file is missing.
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT photo_path FROM student_admissions WHERE admission_no = 'ADM-2026-002'"))
                 .toString(),
             photo + QStringLiteral(".missing"));
}

void TestStudentAdmission::unopenableDatabaseReported()
{
    // The false argument changes how the fixture is built. This test then points the data folder
    // at a path that cannot be made.
    StudentDatabase fixture(false);
    ScriptedPrompts prompts;
    // A data folder that cannot exist: a file stands where the folder should be.
    QFile blocker(QDir(fixture.directory()).filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data directory lies beneath an ordinary file, so no folder can be created there and the
    // database cannot open.
    AppPaths::setDataDirectoryForTests(blocker.fileName() + QStringLiteral("/data"));

    StudentAdmission screen;
    // The failure is reported once, during construction, in text that carries no "Path:" line.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY(!prompts.lastMessage().text.isEmpty());
    QVERIFY(!prompts.lastMessage().text.contains(QStringLiteral("Path:")));
    screen.show();
    // No list is filled, not even with a placeholder, and the table stays empty.
    QCOMPARE(combo(&screen, "cmbClass")->count(), 0);
    QCOMPARE(studentTable(&screen)->rowCount(), 0);

    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    // A save is still refused with a database error, and that is exactly the second prompt.
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QCOMPARE(prompts.messages().size(), 2);
}

// QTEST_MAIN creates the application object and runs every private slot in turn. The moc include
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStudentAdmission)
#include "tst_studentadmission.moc"
