// The staff register driven through its widgets: the list, saving, required fields, photos, editing and deleting.
#include "staff/staffmaster.h"
#include "stafftestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QSqlQuery>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

using namespace StaffTest;

namespace {

// Gathers the staff screen's widgets once, each fetched with child from the screen passed in by
// its object-name string, so the tests can type and click without repeated lookups. Form deletes
// nothing: the pointers belong to the screen and are only usable while that screen lives. The same
// widgets serve every record loaded later, so a Form can be built before or after loadStaffById,
// as the tests below do.
struct Form
{
    explicit Form(QWidget *screen)
        : name(child<QLineEdit>(screen, "txtStaffName"))
        , mobile(child<QLineEdit>(screen, "txtMobile"))
        , email(child<QLineEdit>(screen, "txtEmail"))
        , currentAddress(child<QLineEdit>(screen, "txtCurrentAddress"))
        , permanentAddress(child<QLineEdit>(screen, "txtPermanentAddress"))
        , salary(child<QLineEdit>(screen, "txtSalary"))
        , designation(child<QComboBox>(screen, "cmbDesignation"))
        , gender(child<QComboBox>(screen, "cmbGender"))
        , qualification(child<QComboBox>(screen, "cmbQualification"))
        , birth(child<QDateEdit>(screen, "dtBirth"))
        , joining(child<QDateEdit>(screen, "dtJoining"))
        , sameAddress(child<QCheckBox>(screen, "chkSameAddress"))
        , photo(child<QLabel>(screen, "lblPhoto"))
        , table(child<QTableWidget>(screen, "tableStaff"))
        , save(child<QPushButton>(screen, "btnSaveStaff"))
        , remove(child<QPushButton>(screen, "btnDeleteStaff"))
        , addNew(child<QPushButton>(screen, "btnAddNewStaff"))
        , upload(child<QPushButton>(screen, "btnUploadPhoto"))
    {
    }

    // Sets only the three fields the save treats as required. Every other field keeps whatever it
    // already holds, so the tests can set extra fields before or after this call. Because QVERIFY
    // returns from the function it sits in, a failed choice ends only this helper. The test is
    // marked failed, but the calling test goes on with its next line.
    void fillRequired(const QString &staffName, const QString &mobileNo, const QString &designationText)
    {
        name->setText(staffName);
        mobile->setText(mobileNo);
        // The designation is picked by its visible text. Passing the placeholder "--- Select
        // Designation ---" selects item 0, which is how the required-field rows produce an
        // unchosen designation.
        QVERIFY(choose(designation, designationText));
    }

    QLineEdit *name, *mobile, *email, *currentAddress, *permanentAddress, *salary;
    QComboBox *designation, *gender, *qualification;
    QDateEdit *birth, *joining;
    QCheckBox *sameAddress;
    QLabel *photo;
    QTableWidget *table;
    QPushButton *save, *remove, *addNew, *upload;
};

// A date edit showing "Not recorded": the record has no readable date.
bool showsUnsetDate(const QDateEdit *edit)
{
    // Both checks must hold. A date sitting at the minimum without that text fails, and so does
    // the text without the minimum date. This tells an unreadable stored date apart from an
    // ordinary date that happens to be shown.
    return edit->date() == edit->minimumDate() && edit->text() == QStringLiteral("Not recorded");
}

} // namespace

// Each private slot is one test. By QTest's naming rule, a slot ending in _data supplies the rows
// for the slot of the same name without the suffix. Every test builds its own TestDatabase and
// ScriptedPrompts, so no records or scripted answers carry from one test to the next.
class TestStaffMaster : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsEmptyFormAndActiveStaff();
    void savingStoresTrimmedRecordAndClearsForm();
    void placeholdersAndEmptySalaryStoredEmpty();
    void requiredFieldsRefused_data();
    void requiredFieldsRefused();
    void salaryBeyondAnyOfficeRefused_data();
    void salaryBeyondAnyOfficeRefused();
    void birthDateOfAChildAsked_data();
    void birthDateOfAChildAsked();
    void nextFormAfterASaveAsksAboutItsBirthDate();
    void duplicateMobileRefusedByDatabase();
    void namesakeRefused_data();
    void namesakeRefused();
    void namesakesOnFileKeepSaving();
    void returnInAnyFieldSaves();
    void photoScaledToCoverFrame_data();
    void photoScaledToCoverFrame();
    void unreadablePictureKeepsPreviousPhoto();
    void editRoundTripThroughLoadStaffById();
    void editingLeftStaffKeepsStatus();
    void updateWithoutRowReportsFailure_data();
    void updateWithoutRowReportsFailure();
    void switchingRecordsResetsDatesAndChoices();
    void sameAddressMirrorsCurrentAddress();
    void cellClickWhileSameAddressTickedShowsStoredAddress();
    void addNewStaffClearsIntoNewRecordMode();
    void deleteAsksAndRemovesOnlyTheStaffRow();
    void deleteAnsweredNoOrWithoutSelectionKeepsRow();
    void failedDeleteReported_data();
    void failedDeleteReported();
};

// Three rows go in and only the two with Active status come back in the list, in id order.
void TestStaffMaster::openingShowsEmptyFormAndActiveStaff()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    insertStaffRow(fixture, QStringLiteral(" Asha Rao "), QStringLiteral("PGT Teacher"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"), QStringLiteral("9000000002"),
                   QStringLiteral("Left"));
    insertStaffRow(fixture, QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000000003"));

    staffmaster screen;
    Form form(&screen);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Staff Master Setup"));
    QCOMPARE(screen.size(), QSize(1050, 850));
    // -1 is the new-record mode. A save from here inserts, while a loaded record's id makes the
    // save update that row.
    QCOMPARE(screen.currentRecordId(), -1);
    // The ampersand is shown as one, not taken for a keyboard mnemonic.
    QCOMPARE(child<QGroupBox>(&screen, "inputGroup")->title().replace(QStringLiteral("&&"), QStringLiteral("&")),
             QStringLiteral("Staff Personal, Professional & Address Details"));

    // 14 items means the placeholder plus 13 designations, so the last real entry sits at index
    // 13. The qualification list below has the placeholder plus 14 choices.
    QCOMPARE(form.designation->count(), 14);
    QCOMPARE(form.designation->itemText(0), QStringLiteral("--- Select Designation ---"));
    QCOMPARE(form.designation->itemText(13), QStringLiteral("Sweeper"));
    QCOMPARE(form.qualification->count(), 15);
    QCOMPARE(form.qualification->itemText(0), QStringLiteral("--- Select Qualification ---"));
    QCOMPARE(form.qualification->itemText(14), QStringLiteral("Other"));
    QCOMPARE(comboItems(form.gender), (QStringList{QStringLiteral("Select Gender"), QStringLiteral("Male"),
                                                   QStringLiteral("Female"), QStringLiteral("Other")}));
    QCOMPARE(form.birth->date(), testDay().addYears(-25));
    QCOMPARE(form.joining->date(), testDay());
    QCOMPARE(form.photo->text(), QStringLiteral("No Photo\nAvailable"));
    QCOMPARE(form.photo->size(), QSize(130, 160));

    QCOMPARE(form.table->columnCount(), 8);
    QStringList headers;
    for (int column = 0; column < 8; ++column)
        headers << form.table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                   QStringLiteral("Designation"), QStringLiteral("Gender"), QStringLiteral("Mobile"),
                                   QStringLiteral("Email"), QStringLiteral("Current Address"),
                                   QStringLiteral("Action")}));
    QCOMPARE(columnTexts(form.table, 1), (QStringList{QStringLiteral("Asha Rao"), QStringLiteral("Binu Das")}));
    // Ids 1 and 3 with 2 missing show that the Left row is left out by its status, not that the
    // list numbers rows itself.
    QCOMPARE(columnTexts(form.table, 0), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // The cells are read-only, so a click on them loads a record instead of opening an editor.
    QVERIFY(!(form.table->item(0, 1)->flags() & Qt::ItemIsEditable));
    // Column 7, headed "Action", holds a button in each row rather than text. Row 1 is checked to
    // show it is not only the first row that gets one.
    QPushButton *view = cellButton(form.table, 1, 7);
    QVERIFY(view);
    QCOMPARE(view->text(), QStringLiteral("View Profile"));
    QVERIFY(prompts.prompts().isEmpty());
}

// Outer blanks are trimmed from every text field before storing, while inner ones stay: " 98765
// 43210 " is stored as "98765 43210". Dates are stored as yyyy-MM-dd, and the leap day 1988-02-29
// survives intact. A save without a photo stores NULL, and a new record gets the Active status.
void TestStaffMaster::savingStoresTrimmedRecordAndClearsForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();

    staffmaster screen;
    Form form(&screen);
    form.fillRequired(QStringLiteral("  Asha Rao "), QStringLiteral(" 98765 43210 "), QStringLiteral("PGT Teacher"));
    form.email->setText(QStringLiteral(" asha@example.com "));
    QVERIFY(choose(form.gender, QStringLiteral("Female")));
    QVERIFY(choose(form.qualification, QStringLiteral("M.Sc")));
    form.birth->setDate(QDate(1988, 2, 29));
    form.joining->setDate(QDate(2015, 7, 1));
    form.currentAddress->setText(QStringLiteral(" 12 Lake Road "));
    form.permanentAddress->setText(QStringLiteral(" Village Kota "));
    form.salary->setText(QStringLiteral("1500.5"));
    form.save->click();

    // Exactly one message, so this adult birth date raises no question before the success notice.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Staff record saved successfully."));
    QCOMPARE(fixture.rows(QStringLiteral(
                 "SELECT staff_name, designation, mobile, email, gender, dob, doj, qualification, current_address, "
                 "permanent_address, basic_salary, photo IS NULL, status FROM staff_master")),
             (QList<QStringList>{{QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher"),
                                  QStringLiteral("98765 43210"), QStringLiteral("asha@example.com"),
                                  QStringLiteral("Female"), QStringLiteral("1988-02-29"), QStringLiteral("2015-07-01"),
                                  QStringLiteral("M.Sc"), QStringLiteral("12 Lake Road"), QStringLiteral("Village Kota"),
                                  QStringLiteral("1500.5"), QStringLiteral("1"), QStringLiteral("Active")}}));

    // Cleared into new-record mode, the birth date now today.
    QVERIFY(form.name->text().isEmpty());
    QVERIFY(form.salary->text().isEmpty());
    QCOMPARE(form.designation->currentIndex(), 0);
    QCOMPARE(form.gender->currentIndex(), 0);
    // After the save, the birth date is reset to the day itself, not to 25 years back as on
    // opening. The next record therefore meets the age question unless its date is changed.
    QCOMPARE(form.birth->date(), testDay());
    QCOMPARE(screen.currentRecordId(), -1);
    QCOMPARE(columnTexts(form.table, 1), QStringList{QStringLiteral("Asha Rao")});
    // Column 3 is Gender, so the refreshed list shows the fields just saved, not only the name.
    QCOMPARE(form.table->item(0, 3)->text(), QStringLiteral("Female"));
}

void TestStaffMaster::placeholdersAndEmptySalaryStoredEmpty()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    Form form(&screen);
    // There is no freezeClock here. The opening form's birth date lies 25 years back, which is
    // past the 14-year limit, so the save reaches Success without the age question.
    form.fillRequired(QStringLiteral("Binu Das"), QStringLiteral("9000000001"), QStringLiteral("Clerk"));
    form.salary->setText(QString());
    form.save->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // Unchosen gender and qualification are stored as empty, not as the placeholder text, and an
    // empty salary is stored as 0.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT gender, qualification, email, basic_salary FROM staff_master")),
             (QList<QStringList>{{QString(), QString(), QString(), QStringLiteral("0")}}));
}

void TestStaffMaster::requiredFieldsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("designation");
    const QString teacher = QStringLiteral("TGT Teacher");
    // Blank-only rows are refused like empty ones, so the check trims before testing for
    // emptiness. The last row leaves the designation on its placeholder.
    QTest::newRow("no name") << QString() << QStringLiteral("9000000001") << teacher;
    QTest::newRow("name of blanks") << QStringLiteral("   ") << QStringLiteral("9000000001") << teacher;
    QTest::newRow("no mobile") << QStringLiteral("Asha") << QString() << teacher;
    QTest::newRow("mobile of blanks") << QStringLiteral("Asha") << QStringLiteral("  ") << teacher;
    QTest::newRow("designation placeholder") << QStringLiteral("Asha") << QStringLiteral("9000000001")
                                             << QStringLiteral("--- Select Designation ---");
}

void TestStaffMaster::requiredFieldsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    QFETCH(QString, designation);
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    Form form(&screen);
    form.fillRequired(name, mobile, designation);
    form.save->click();

    // One warning and no row stored. The refusal comes before any other question or database work.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Name, Mobile, and Designation are required!"));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 0);
    // The form is not cleared on refusal, so the user can correct the entry in place.
    QCOMPARE(form.mobile->text(), mobile);
}

void TestStaffMaster::salaryBeyondAnyOfficeRefused_data()
{
    QTest::addColumn<QString>("salary");
    // Each value is written as a number, yet all are refused with the same message. "1500.5" is
    // accepted in another test, and the 12-digit "100000000000" here is refused, so the accepted
    // upper bound lies below 1e11.
    QTest::newRow("1e30") << QStringLiteral("1e30");
    QTest::newRow("inf") << QStringLiteral("inf");
    QTest::newRow("nan") << QStringLiteral("nan");
    QTest::newRow("1e11") << QStringLiteral("100000000000");
}

void TestStaffMaster::salaryBeyondAnyOfficeRefused()
{
    QFETCH(QString, salary);
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    Form form(&screen);
    form.fillRequired(QStringLiteral("Asha"), QStringLiteral("9000000001"), QStringLiteral("TGT Teacher"));
    // This is the same widget as form.salary, fetched again by its name.
    child<QLineEdit>(&screen, "txtSalary")->setText(salary);
    form.save->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please enter a valid basic salary."));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 0);
    // The rejected salary text stays as typed, and nothing is stored.
    QCOMPARE(child<QLineEdit>(&screen, "txtSalary")->text(), salary);
}

void TestStaffMaster::birthDateOfAChildAsked_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("yes");
    const QDate today = testDay();
    // A question is expected exactly where when is non-empty. The when text is the phrase the
    // question must contain. Today is tried with both answers.
    QTest::newRow("today, No") << today << "today" << false;
    QTest::newRow("today, Yes") << today << "today" << true;
    QTest::newRow("a day to come") << today.addDays(3) << "a day still to come" << false;
    // This is one day after the date exactly 14 years back, so the person is a day short of 14 and
    // is asked about. The next row, exactly 14 years back, is not asked about, so the limit is
    // inclusive at 14 years.
    QTest::newRow("a day short of 14 years") << today.addYears(-14).addDays(1) << "less than 14 years before today"
                                             << false;
    QTest::newRow("14 years to the day") << today.addYears(-14) << QString() << false;
    // The row named "not recorded" passes 1900-01-01. The save takes it without a question and
    // stores one row.
    QTest::newRow("not recorded") << QDate(1900, 1, 1) << QString() << false;
}

// A date of birth today or later, or less than 14 years back, is asked
// about, naming the person and the date; No stores nothing and keeps the
// form. An older date and an unrecorded one are saved without a question.
void TestStaffMaster::birthDateOfAChildAsked()
{
    QFETCH(QDate, birth);
    QFETCH(QString, when);
    QFETCH(bool, yes);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    staffmaster screen;
    Form form(&screen);
    form.fillRequired(QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"), QStringLiteral("Clerk"));
    form.birth->setDate(birth);
    // Only the Yes rows script an answer to the question. The other rows expect the outcome of No:
    // nothing stored and the form left as it was.
    if (yes)
        prompts.answerButton(QMessageBox::Yes);
    form.save->click();

    // No question is expected: the save goes straight to Success and stores one row.
    if (when.isEmpty()) {
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
        QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
        return;
    }
    const RecordedPrompt question = prompts.messages().first();
    QCOMPARE(question.title, QStringLiteral("Confirm Date of Birth"));
    // The date appears as dd-MMM-yyyy: two-digit day, abbreviated month name, four-digit year. It
    // is followed by the when phrase from the data row.
    QCOMPARE(question.text, QStringLiteral("The date of birth of Ravi Kumar is %1, %2.\n\n"
                                           "Save the record with this date of birth?")
                                .arg(birth.toString(QStringLiteral("dd-MMM-yyyy")), when));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default button, so pressing Enter on the question does not save.
    QCOMPARE(question.defaultButton, QMessageBox::No);
    if (yes) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        // After Yes, the date shown in the question is the one stored, in ISO form.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT dob FROM staff_master")).toString(),
                 birth.toString(Qt::ISODate));
    } else {
        // Only the question was shown, nothing is stored, and both the name and the questioned
        // date stay in the form.
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(fixture.count(QStringLiteral("staff_master")), 0);
        QCOMPARE(form.name->text(), QStringLiteral("Ravi Kumar"));
        QCOMPARE(form.birth->date(), birth);
    }
}

// The office saves one staff member and types the next without a look at
// the date of birth, which the cleared form proposed as today.
void TestStaffMaster::nextFormAfterASaveAsksAboutItsBirthDate()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    staffmaster screen;
    Form form(&screen);
    // The first record has an adult birth date, so it saves without a question.
    form.fillRequired(QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("PGT Teacher"));
    form.birth->setDate(QDate(1988, 2, 29));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});

    // The birth date is left untouched, so it still holds the day itself that the cleared form
    // proposed. The save stops at the age question.
    form.fillRequired(QStringLiteral("Meena Iyer"), QStringLiteral("9000000002"), QStringLiteral("Clerk"));
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Date of Birth"));
    // Only the first record is on file, and the second stays in the form for a look at its date.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, dob FROM staff_master")),
             (QList<QStringList>{{QStringLiteral("Asha Rao"), QStringLiteral("1988-02-29")}}));
    QCOMPARE(form.name->text(), QStringLiteral("Meena Iyer"));
}

void TestStaffMaster::duplicateMobileRefusedByDatabase()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A number on file counts even when its owner has left.
    insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"), QStringLiteral("9000000001"),
                   QStringLiteral("Left"));

    staffmaster screen;
    Form form(&screen);
    // The blanks around this number do not avoid the clash. It is trimmed first and then matches
    // the stored "9000000001".
    form.fillRequired(QStringLiteral("Asha Rao"), QStringLiteral(" 9000000001 "), QStringLiteral("Clerk"));
    form.save->click();

    // The number typed is refused, in words: no fault of the file.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Another staff member already has the mobile number \"9000000001\"."));
    // The count is still 1, so only the Left record is on file.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
    QCOMPARE(form.name->text(), QStringLiteral("Asha Rao")); // kept for correction
}

// Payroll, advances and attendance know a staff member by name: a second
// "Ravi Kumar" would share the first one's salary sheet and advances.
void TestStaffMaster::namesakeRefused_data()
{
    QTest::addColumn<QString>("status"); // of the Ravi Kumar on file
    QTest::addColumn<bool>("renaming");  // another record renamed, rather than a new one
    QTest::addColumn<QString>("typed");
    // Together the rows show the clash test ignores letter case and outer blanks, counts a
    // namesake who has Left, and applies to an edit that renames another record, not only to new
    // records.
    QTest::newRow("the same name") << "Active" << false << "Ravi Kumar";
    QTest::newRow("other letter case") << "Active" << false << "RAVI KUMAR";
    QTest::newRow("outer blanks") << "Active" << false << "  ravi kumar  ";
    QTest::newRow("the name of someone who has left") << "Left" << false << "Ravi Kumar";
    QTest::newRow("another record renamed onto it") << "Active" << true << "Ravi kumar ";
}

void TestStaffMaster::namesakeRefused()
{
    QFETCH(QString, status);
    QFETCH(bool, renaming);
    QFETCH(QString, typed);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The namesake's id is kept because the refusal message quotes it.
    const int ravi = insertStaffRow(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("PGT Teacher"),
                                    QStringLiteral("9000000001"), status);
    const int driver = renaming ? insertStaffRow(fixture, QStringLiteral("Ravi K."), QStringLiteral("Bus Driver"),
                                                 QStringLiteral("9000000002"))
                                : -1;
    const QList<QStringList> before = fixture.rows(QStringLiteral("SELECT id, staff_name FROM staff_master ORDER BY id"));

    staffmaster screen;
    Form form(&screen);
    if (renaming) {
        // The driver record is loaded and only its name is changed, so its own mobile rules out a
        // mobile clash as the cause.
        screen.loadStaffById(driver);
        form.name->setText(typed);
    } else {
        // The mobile and designation differ from Ravi's, so only the name can be what is refused.
        form.fillRequired(typed, QStringLiteral("9000000002"), QStringLiteral("Bus Driver"));
    }
    form.save->click();

    // A refusal of the name typed, titled as every refusal of typed input.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    // The message quotes the stored spelling "Ravi Kumar", not the typed one, together with the
    // namesake's Staff ID and designation, so the user can tell which record clashes.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Another staff member is already named \"Ravi Kumar\" (Staff ID %1, PGT "
                            "Teacher). Payroll, advances and attendance know staff by name, so please enter a name "
                            "that tells the two apart, such as a middle name or an initial.")
                 .arg(ravi));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, staff_name FROM staff_master ORDER BY id")), before);
    QCOMPARE(form.name->text(), typed); // kept for correction
    // The mode is unchanged after the refusal: still editing the driver, or still -1 for a new
    // record.
    QCOMPARE(screen.currentRecordId(), driver);

    // A name that tells the two apart is saved.
    form.name->setText(QStringLiteral("Ravi Kumar Yadav"));
    // The same save path now succeeds. A renamed driver is updated (2 rows before, 2 after) and a
    // new record is inserted (1 row before, 2 after), so 2 holds for every data row.
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM staff_master WHERE staff_name = 'Ravi Kumar Yadav'"))
                 .toInt(),
             1);
}

// A file of an earlier version may hold two records of one name: both are
// listed, and either can still be corrected in anything but its name.
void TestStaffMaster::namesakesOnFileKeepSaving()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Both rows share one name and are written straight to the database, getting past the screen's
    // check.
    insertStaffRow(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("PGT Teacher"), QStringLiteral("9000000001"));
    const int driver = insertStaffRow(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("Bus Driver"),
                                      QStringLiteral("9000000002"));

    staffmaster screen;
    Form form(&screen);
    QCOMPARE(form.table->rowCount(), 2);
    // Only the driver's mobile changes. A name that namesakeRefused turns away is accepted here,
    // where it is this record's own stored name.
    screen.loadStaffById(driver);
    form.mobile->setText(QStringLiteral("9000000003"));
    form.save->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, mobile FROM staff_master ORDER BY id")),
             (QList<QStringList>{{"Ravi Kumar", "9000000001"}, {"Ravi Kumar", "9000000003"}}));
}

void TestStaffMaster::returnInAnyFieldSaves()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    screen.show();
    // The window must be shown and active before keyClick, so the key events reach the focused
    // line edit.
    QVERIFY(QTest::qWaitForWindowActive(&screen, ScreenTest::kNoTimeLimit));
    Form form(&screen);

    form.email->setFocus();
    // Return in a field of an empty form triggers a save, which shows up as the required-field
    // refusal.
    QTest::keyClick(form.email, Qt::Key_Return);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Failed")});

    form.fillRequired(QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("Clerk"));
    form.salary->setFocus();
    // The keypad Enter key saves too, here with the required fields filled.
    QTest::keyClick(form.salary, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
}

void TestStaffMaster::photoScaledToCoverFrame_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("square") << QSize(400, 400) << QStringLiteral("square.png") << QSize(160, 160);
    QTest::newRow("landscape") << QSize(260, 200) << QStringLiteral("landscape.jpg") << QSize(208, 160);
    QTest::newRow("tall") << QSize(260, 640) << QStringLiteral("tall.jpeg") << QSize(130, 320);
    QTest::newRow("small, enlarged") << QSize(65, 80) << QStringLiteral("small.png") << QSize(130, 160);
}

void TestStaffMaster::photoScaledToCoverFrame()
{
    QFETCH(QSize, picture);
    QFETCH(QString, fileName);
    QFETCH(QSize, stored);
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    Form form(&screen);
    // The scripted dialog returns the path of a picture of the given size. upload then opens the
    // dialog and loads the picture.
    prompts.answerFile(writePicture(fixture.directory(), fileName, picture));
    form.upload->click();

    // The last prompt is the file dialog. Its title and filter are checked, and the filter lists
    // the three extensions the data rows use.
    const RecordedPrompt dialog = prompts.prompts().last();
    QCOMPARE(dialog.kind, QStringLiteral("open"));
    QCOMPARE(dialog.title, QStringLiteral("Select Staff Photo"));
    QCOMPARE(dialog.filter, QStringLiteral("Images (*.png *.jpeg *.jpg)"));
    // The frame shows the scaled picture at once, before any save.
    QCOMPARE(form.photo->pixmap().size(), stored);

    form.fillRequired(QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("Clerk"));
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // After a successful save the photo frame returns to its placeholder text.
    QCOMPARE(form.photo->text(), QStringLiteral("No Photo\nAvailable"));

    QSqlQuery query(fixture.db());
    QVERIFY(query.exec(QStringLiteral("SELECT photo FROM staff_master")) && query.next());
    const QByteArray png = query.value(0).toByteArray();
    // The stored bytes begin with the PNG signature even for the .jpg and .jpeg rows, so the
    // scaled picture is stored as PNG whatever its source format.
    QVERIFY(png.startsWith("\x89PNG"));
    // It is the scaled size that is stored, not the size of the file chosen.
    QCOMPARE(QImage::fromData(png).size(), stored);

    // Read back, the stored PNG shows the same in the photo frame.
    screen.loadStaffById(fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt());
    QCOMPARE(form.photo->pixmap().size(), stored);
}

void TestStaffMaster::unreadablePictureKeepsPreviousPhoto()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    Form form(&screen);
    // The good picture comes first, so there is a photo that the failed load must leave in place.
    prompts.answerFile(writePicture(fixture.directory(), QStringLiteral("good.png"), QSize(400, 400)));
    form.upload->click();

    // The file has a .png name but text content, so it passes the dialog's filter but cannot be
    // read as an image.
    QFile broken(fixture.directory() + QStringLiteral("/broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    prompts.answerFile(broken.fileName());
    form.upload->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Image Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to load the selected image."));
    // 160x160 is the size scaled from the earlier 400x400 picture, so the shown photo is
    // unchanged.
    QCOMPARE(form.photo->pixmap().size(), QSize(160, 160));

    // Cancelling the file dialog changes nothing either.
    form.upload->click();
    // The message count is still 1, the Image Error alone: a cancelled dialog produces no message.
    QCOMPARE(prompts.messages().size(), 1);

    form.fillRequired(QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("Clerk"));
    form.save->click();
    QSqlQuery query(fixture.db());
    QVERIFY(query.exec(QStringLiteral("SELECT photo FROM staff_master")) && query.next());
    // The saved photo is the earlier good one, at its scaled size.
    QCOMPARE(QImage::fromData(query.value(0).toByteArray()).size(), QSize(160, 160));
}

void TestStaffMaster::editRoundTripThroughLoadStaffById()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    insertStaffRow(fixture, QStringLiteral("Other Person"), QStringLiteral("Clerk"), QStringLiteral("9000000009"));

    {
        // This inner block destroys the first screen before the editor opens, so everything the
        // editor shows has to come from the database.
        staffmaster first;
        Form form(&first);
        form.fillRequired(QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("Vice Principal"));
        QVERIFY(choose(form.gender, QStringLiteral("Female")));
        QVERIFY(choose(form.qualification, QStringLiteral("Ph.D")));
        form.email->setText(QStringLiteral("asha@example.com"));
        form.birth->setDate(QDate(1980, 5, 6));
        form.joining->setDate(QDate(2010, 4, 1));
        form.currentAddress->setText(QStringLiteral("12 Lake Road"));
        form.permanentAddress->setText(QStringLiteral("Village Kota"));
        form.salary->setText(QStringLiteral("1500.5"));
        prompts.answerFile(writePicture(fixture.directory(), QStringLiteral("p.png"), QSize(260, 200)));
        form.upload->click();
        form.save->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    }
    const int id = fixture.scalar(QStringLiteral("SELECT id FROM staff_master WHERE staff_name = 'Asha Rao'")).toInt();

    // The staff directory's way in: a fresh window, then loadStaffById.
    staffmaster editor;
    // The caller sets its own title before loading, and loading does not replace it.
    editor.setWindowTitle(QStringLiteral("Edit Staff Record"));
    editor.loadStaffById(id);
    Form form(&editor);
    QCOMPARE(editor.currentRecordId(), id);
    QCOMPARE(form.name->text(), QStringLiteral("Asha Rao"));
    QCOMPARE(form.mobile->text(), QStringLiteral("9000000001"));
    QCOMPARE(form.email->text(), QStringLiteral("asha@example.com"));
    QCOMPARE(form.designation->currentText(), QStringLiteral("Vice Principal"));
    QCOMPARE(form.gender->currentText(), QStringLiteral("Female"));
    QCOMPARE(form.qualification->currentText(), QStringLiteral("Ph.D"));
    QCOMPARE(form.birth->date(), QDate(1980, 5, 6));
    QCOMPARE(form.joining->date(), QDate(2010, 4, 1));
    QCOMPARE(form.currentAddress->text(), QStringLiteral("12 Lake Road"));
    QCOMPARE(form.permanentAddress->text(), QStringLiteral("Village Kota"));
    QCOMPARE(form.salary->text(), QStringLiteral("1500.50"));
    QCOMPARE(form.photo->pixmap().size(), QSize(208, 160));

    form.name->setText(QStringLiteral("Asha R. Menon"));
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
    // Only the name was retyped, yet the dates, salary, gender and photo keep their values. The
    // update writes back the loaded fields, including the photo.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, dob, doj, basic_salary, gender, length(photo) > 0 "
                                         "FROM staff_master WHERE id = ?"),
                          {id}),
             (QList<QStringList>{{QStringLiteral("Asha R. Menon"), QStringLiteral("1980-05-06"),
                                  QStringLiteral("2010-04-01"), QStringLiteral("1500.5"), QStringLiteral("Female"),
                                  QStringLiteral("1")}}));

    // The editor stays open in new-record mode: a further save inserts.
    QCOMPARE(editor.currentRecordId(), -1);
    form.fillRequired(QStringLiteral("New Person"), QStringLiteral("9000000002"), QStringLiteral("Clerk"));
    form.birth->setDate(QDate(1991, 3, 12)); // the cleared form proposes today
    form.save->click();
    // The count is now 3, so this save inserted a new row instead of updating the last record
    // edited.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 3);
}

void TestStaffMaster::editingLeftStaffKeepsStatus()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const int id = insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"),
                                  QStringLiteral("9000000001"), QStringLiteral("Left"));

    staffmaster editor;
    // loadStaffById loads any id, even one the Active-only list does not show.
    editor.loadStaffById(id);
    Form form(&editor);
    QCOMPARE(form.table->rowCount(), 0); // the list holds Active staff only
    form.email->setText(QStringLiteral("gone@example.com"));
    form.save->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT email, status FROM staff_master")),
             (QList<QStringList>{{QStringLiteral("gone@example.com"), QStringLiteral("Left")}}));
}

void TestStaffMaster::updateWithoutRowReportsFailure_data()
{
    QTest::addColumn<bool>("unknownId");
    // One row loads an id that exists nowhere; the other loads a real row and deletes it before
    // the save. In both, the update finds no row.
    QTest::newRow("loadStaffById with an unknown id") << true;
    QTest::newRow("record deleted meanwhile") << false;
}

void TestStaffMaster::updateWithoutRowReportsFailure()
{
    QFETCH(bool, unknownId);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const int id = insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"),
                                  QStringLiteral("9000000001"));

    staffmaster editor;
    Form form(&editor);
    editor.loadStaffById(unknownId ? 999 : id);
    QCOMPARE(editor.currentRecordId(), unknownId ? 999 : id);
    if (unknownId) {
        QVERIFY(form.name->text().isEmpty()); // nothing to fill in
        form.fillRequired(QStringLiteral("Binu Das"), QStringLiteral("9000000002"), QStringLiteral("Clerk"));
    } else {
        fixture.exec(QStringLiteral("DELETE FROM staff_master WHERE id = ?"), {id});
        form.name->setText(QStringLiteral("Asha Rao Menon"));
    }
    form.save->click();

    // The message is a critical Database Error whose text starts with "Save failed: " and includes
    // the id. An update that touches no row is reported as a failure, not as success.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Save failed: ")));
    QVERIFY(prompts.lastMessage().text.contains(QString::number(unknownId ? 999 : id)));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), unknownId ? 1 : 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM staff_master WHERE staff_name <> 'Asha Rao'")).toInt(), 0);
    // The form keeps what was typed, still aimed at the same record.
    QCOMPARE(editor.currentRecordId(), unknownId ? 999 : id);
    QVERIFY(!form.name->text().isEmpty());
}

void TestStaffMaster::switchingRecordsResetsDatesAndChoices()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    // This record has every field, so switching away from it must not leave its gender, dates or
    // choices behind on the next record.
    fixture.exec(QStringLiteral(
        "INSERT INTO staff_master (staff_name, designation, mobile, gender, dob, doj, qualification, basic_salary, status) "
        "VALUES ('Asha Rao', 'Principal', '9000000001', 'Female', '1980-05-06', '2010-04-01', 'Ph.D', 90000, 'Active')"));
    // Rows other screens make: a name and a status, or texts the lists do not hold.
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('Sample Staff', 'Active')"));
    // 'Teacher', 'F' and 'MBA' are not among the list texts. The birth date uses slashes, while
    // the joining date uses dd-MM-yyyy.
    fixture.exec(QStringLiteral(
        "INSERT INTO staff_master (staff_name, designation, mobile, gender, dob, doj, qualification, status) "
        "VALUES ('Old Import', 'Teacher', '9000000003', 'F', '06/05/1975', '01-04-2001', 'MBA', 'Active')"));

    staffmaster screen;
    screen.show();
    Form form(&screen);
    // A click on any cell of a row, here column 2, loads that record.
    clickCell(form.table, 0, 2);
    QCOMPARE(form.gender->currentText(), QStringLiteral("Female"));
    QCOMPARE(form.birth->date(), QDate(1980, 5, 6));

    // Moving straight from Asha to Sample Staff resets every choice to its placeholder and both
    // dates to unset, instead of keeping Asha's values.
    clickCell(form.table, 1, 1);
    QCOMPARE(screen.currentRecordId(), 2);
    QCOMPARE(form.name->text(), QStringLiteral("Sample Staff"));
    QVERIFY(form.mobile->text().isEmpty());
    QCOMPARE(form.designation->currentIndex(), 0);
    QCOMPARE(form.gender->currentIndex(), 0);
    QCOMPARE(form.qualification->currentIndex(), 0);
    QVERIFY(showsUnsetDate(form.birth));
    QVERIFY(showsUnsetDate(form.joining));
    // A salary never set shows as 0.00.
    QCOMPARE(form.salary->text(), QStringLiteral("0.00"));

    // The birth date stays unset, so the save raises no age question, the same as the "not
    // recorded" row in birthDateOfAChildAsked.
    form.fillRequired(QStringLiteral("Sample Staff"), QStringLiteral("9000000002"), QStringLiteral("Peon / Attendant"));
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // Unset dates and unchosen lists are stored empty, not as the minimum date or the placeholder
    // texts. Asha's row is untouched.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT gender, dob, doj, qualification FROM staff_master WHERE id = 2")),
             (QList<QStringList>{{QString(), QString(), QString(), QString()}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT gender, dob, qualification FROM staff_master WHERE id = 1")),
             (QList<QStringList>{{QStringLiteral("Female"), QStringLiteral("1980-05-06"), QStringLiteral("Ph.D")}}));

    // Unknown texts fall back to the placeholders; an older "dd-MM-yyyy" date still reads.
    clickCell(form.table, 0, 1);
    clickCell(form.table, 2, 1);
    QCOMPARE(form.designation->currentIndex(), 0);
    QCOMPARE(form.gender->currentIndex(), 0);
    QCOMPARE(form.qualification->currentIndex(), 0);
    QVERIFY(showsUnsetDate(form.birth));
    // '01-04-2001' read as dd-MM-yyyy gives 1 April 2001. The slash birth date is not read and
    // shows as unset.
    QCOMPARE(form.joining->date(), QDate(2001, 4, 1));

    // A date set again by hand is stored once more.
    clickCell(form.table, 1, 1);
    // A new birth date entered for a record whose date was unset is saved like any other date.
    form.birth->setDate(QDate(1990, 1, 15));
    QVERIFY(choose(form.designation, QStringLiteral("Sweeper")));
    form.save->click();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT dob FROM staff_master WHERE id = 2")).toString(),
             QStringLiteral("1990-01-15"));
}

void TestStaffMaster::sameAddressMirrorsCurrentAddress()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    Form form(&screen);
    form.currentAddress->setText(QStringLiteral("12 Lake Road"));
    // Ticking copies the current address and locks the permanent field.
    form.sameAddress->setChecked(true);
    QCOMPARE(form.permanentAddress->text(), QStringLiteral("12 Lake Road"));
    QVERIFY(form.permanentAddress->isReadOnly());

    form.currentAddress->setText(QStringLiteral("14 Hill Street"));
    // While the box is ticked, later edits to the current address are copied as well.
    QCOMPARE(form.permanentAddress->text(), QStringLiteral("14 Hill Street"));

    form.sameAddress->setChecked(false);
    QVERIFY(form.permanentAddress->text().isEmpty());
    QVERIFY(!form.permanentAddress->isReadOnly());
    form.currentAddress->setText(QStringLiteral("15 Hill Street"));
    QVERIFY(form.permanentAddress->text().isEmpty());
}

void TestStaffMaster::cellClickWhileSameAddressTickedShowsStoredAddress()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The two addresses differ, so the test can tell a stored value from a copy of the current
    // address.
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, current_address, "
                                "permanent_address) VALUES ('Asha Rao', 'Clerk', '9000000001', '12 Lake Road', "
                                "'Village Kota')"));

    staffmaster screen;
    screen.show();
    Form form(&screen);
    // The box is ticked before a record is loaded.
    form.sameAddress->setChecked(true);
    clickCell(form.table, 0, 4);
    QVERIFY(form.sameAddress->isChecked());
    QCOMPARE(form.currentAddress->text(), QStringLiteral("12 Lake Road"));
    // The tick stays and the field stays locked, but it shows the stored permanent address, not a
    // copy of the current one.
    QCOMPARE(form.permanentAddress->text(), QStringLiteral("Village Kota"));
    QVERIFY(form.permanentAddress->isReadOnly());
}

void TestStaffMaster::addNewStaffClearsIntoNewRecordMode()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    // The row has a non-null photo, so the test can check that Add New does not carry it into the
    // next record.
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, gender, dob, photo) "
                                "VALUES ('Asha Rao', 'Clerk', '9000000001', 'Female', '1980-05-06', x'00')"));

    staffmaster screen;
    screen.show();
    Form form(&screen);
    // The box is ticked first, to show that Add New also clears the tick.
    form.sameAddress->setChecked(true);
    clickCell(form.table, 0, 1);
    QCOMPARE(screen.currentRecordId(), 1);

    form.addNew->click();
    QCOMPARE(screen.currentRecordId(), -1);
    QVERIFY(form.name->text().isEmpty());
    QVERIFY(form.mobile->text().isEmpty());
    QCOMPARE(form.designation->currentIndex(), 0);
    QCOMPARE(form.gender->currentIndex(), 0);
    // Add New proposes the day itself for both dates, the same as the post-save reset and unlike
    // the 25 years back shown on opening.
    QCOMPARE(form.birth->date(), testDay());
    QCOMPARE(form.joining->date(), testDay());
    QVERIFY(!form.sameAddress->isChecked());
    QVERIFY(!form.permanentAddress->isReadOnly());
    QCOMPARE(form.photo->text(), QStringLiteral("No Photo\nAvailable"));
    // The cursor is put in the name field, ready for typing.
    QCOMPARE(screen.focusWidget(), form.name);

    form.fillRequired(QStringLiteral("Binu Das"), QStringLiteral("9000000002"), QStringLiteral("Clerk"));
    form.birth->setDate(QDate(1991, 3, 12)); // the cleared form proposes today
    form.save->click();
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
    // The new row's photo is NULL, so the photo loaded from the earlier record was dropped by Add
    // New.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT photo IS NULL FROM staff_master WHERE id = 2")).toInt(), 1);
}

void TestStaffMaster::deleteAsksAndRemovesOnlyTheStaffRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    const int id = insertStaffRow(fixture, QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    // An attendance row refers to Binu by id and by name. It is there to show that the delete
    // leaves other tables alone.
    fixture.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, staff_name, status) "
                                "VALUES ('2025-06-01', ?, 'Binu Das', 'Present')"),
                 {QString::number(id)});

    staffmaster screen;
    screen.show();
    Form form(&screen);
    clickCell(form.table, 1, 1);
    QCOMPARE(screen.currentRecordId(), id);
    prompts.answerButton(QMessageBox::Yes);
    form.remove->click();

    // Only the question appears: a successful delete shows no further message.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm")});
    // The question quotes the name of the loaded record.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Delete 'Binu Das'?"));
    QCOMPARE(columnTexts(form.table, 1), QStringList{QStringLiteral("Asha Rao")});
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
    // The attendance row survives the staff delete, and only the staff row goes.
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 1);
    // After the delete, the form is cleared back to new-record mode.
    QCOMPARE(screen.currentRecordId(), -1);
    QVERIFY(form.name->text().isEmpty());
}

void TestStaffMaster::deleteAnsweredNoOrWithoutSelectionKeepsRow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    staffmaster screen;
    Form form(&screen);
    // Nothing is selected or loaded, so the delete stops with a warning before any question.
    form.remove->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a staff member from the list."));

    // The row is only selected, not clicked, and that is enough for the delete to ask its
    // question.
    form.table->selectRow(0);
    prompts.answerButton(QMessageBox::No);
    form.remove->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm"));
    // After No, the row stays in both the database and the list.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
    QCOMPARE(form.table->rowCount(), 1);
}

void TestStaffMaster::failedDeleteReported_data()
{
    QTest::addColumn<bool>("withAdvance");
    QTest::newRow("staff member with an advance") << true;
    QTest::newRow("record deleted meanwhile") << false;
}

void TestStaffMaster::failedDeleteReported()
{
    QFETCH(bool, withAdvance);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const int id = insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"),
                                  QStringLiteral("9000000001"));

    staffmaster screen;
    screen.show();
    Form form(&screen);
    clickCell(form.table, 0, 1);
    // The change is made after the record is loaded. An advance referring to the staff id blocks
    // the delete, while removing every row leaves the delete nothing to remove.
    if (withAdvance)
        fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) "
                                    "VALUES (?, '2025-06-01', 5000, 'Medical')"),
                     {id});
    else
        fixture.exec(QStringLiteral("DELETE FROM staff_master"));
    prompts.answerButton(QMessageBox::Yes);
    form.remove->click();

    // After Yes, the failure is reported as a critical Database Error, and no success notice
    // follows it.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Confirm"), QStringLiteral("Database Error")}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Delete failed: ")));
    if (withAdvance)
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("Delete failed: 1 staff advance still refers to this staff member."));
    // With an advance the row stays; in the other case it had already been removed by hand.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), withAdvance ? 1 : 0);
    // Nothing else moves: the list and the form stay as they were.
    QCOMPARE(form.table->rowCount(), 1);
    QCOMPARE(form.name->text(), QStringLiteral("Asha Rao"));
    // The record stays loaded, so the user can see what was not deleted.
    QCOMPARE(screen.currentRecordId(), id);
}

// QTEST_MAIN supplies main, creates the application object and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStaffMaster)
#include "tst_staffmaster.moc"
