// The salary set-up screen driven through its widgets: gross pay, loading by name, saving once per name, the list, delete.
#include "payroll/salarysetup.h"
#include "payrolltestutil.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace PayrollTest;

namespace {

// Finds one of the screen's line edits by its object name, so the tests type into and read from
// the same widgets a user works with.
QLineEdit *field(salarysetup &screen, const char *name)
{
    return child<QLineEdit>(&screen, name);
}

// Label and value texts of the details dialog's form, row by row (lines skipped).
QList<QPair<QString, QString>> detailRows(QDialog *dialog)
{
    QList<QPair<QString, QString>> rows;
    // If the dialog has no form layout, the loop body never runs and the list comes back empty.
    // The comparison against the expected rows then fails as a mismatch.
    auto *form = dialog->findChild<QFormLayout *>();
    for (int row = 0; form && row < form->rowCount(); ++row) {
        // A row that spans both columns, such as a separator line, has no item in the label role
        // or the field role, so the check below skips it. Every other row is expected to hold a
        // label widget in each role.
        QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem *value = form->itemAt(row, QFormLayout::FieldRole);
        if (!label || !value)
            continue;
        rows.append({qobject_cast<QLabel *>(label->widget())->text(), qobject_cast<QLabel *>(value->widget())->text()});
    }
    return rows;
}

} // namespace

// Each slot builds its own PayrollDatabase fixture and ScriptedPrompts before constructing
// salarysetup. The screen fills its staff list and its profile table while it is being built, as
// the later list tests show, so staff and profiles are inserted before that point. Its message
// boxes and dialogs are answered by the scripted prompts.
class TestSalarySetup : public QObject
{
    Q_OBJECT

private slots:
    void grossIsBasicPlusHraLessPf_data();
    void grossIsBasicPlusHraLessPf();
    void staffWithoutProfileKeepsRegisterBasicAndJoiningDate();
    void savingTwiceKeepsOneRow();
    void deductionAbovePayRefusedAndNothingStored_data();
    void deductionAbovePayRefusedAndNothingStored();
    void saveWithoutStaffOrBasicRefused_data();
    void saveWithoutStaffOrBasicRefused();
    void amountsBeyondAnyOfficeRefused_data();
    void amountsBeyondAnyOfficeRefused();
    void failedSaveQuotesDriverAndKeepsForm();
    void updateOfVanishedProfileIsNotReportedAsSaved();
    void staffWithoutJoiningDateKeepsShownDate();
    void refreshListsActiveStaffAndResetsForm();
    void listShowsProfilesNewestFirstWithDetails();
    void clickingListRowLoadsThatProfile();
    void deleteActsOnSelectedListRow();
    void deleteWithoutSelectionOrAnsweredNoKeepsProfile();
};

// Each row gives the texts typed into basic, HRA and PF, and the gross shown after Calculate. HRA
// and PF are amounts: 500.00 + 120.50 − 60.25 gives 560.25. A PF above basic plus HRA (500 + 100 −
// 700.01 = −100.01) shows 0.00, not a negative figure. Blank or space-only fields count as zero,
// and 0.10 + 0.20 must show exactly 0.30.
void TestSalarySetup::grossIsBasicPlusHraLessPf_data()
{
    QTest::addColumn<QString>("basic");
    QTest::addColumn<QString>("hra");
    QTest::addColumn<QString>("pf");
    QTest::addColumn<QString>("gross");
    QTest::newRow("amounts, not percentages") << "500.00" << "120.50" << "60.25" << "560.25";
    QTest::newRow("PF above basic + HRA") << "500" << "100" << "700.01" << "0.00";
    QTest::newRow("empty HRA and PF") << "25000" << "" << "  " << "25000.00";
    QTest::newRow("nothing typed") << "" << "" << "" << "0.00";
    QTest::newRow("paise add exactly") << "0.10" << "0.20" << "0" << "0.30";
}

void TestSalarySetup::grossIsBasicPlusHraLessPf()
{
    QFETCH(QString, basic);
    QFETCH(QString, hra);
    QFETCH(QString, pf);
    QFETCH(QString, gross);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    salarysetup screen;
    field(screen, "txtBasicSalary")->setText(basic);
    field(screen, "txtHRA")->setText(hra);
    field(screen, "txtPF")->setText(pf);
    // Calculate only fills the gross field. The empty message list checked below shows that even
    // the clamped case raises no warning here, unlike a save.
    child<QPushButton>(&screen, "btnCalculate")->click();
    QCOMPARE(field(screen, "txtGrossPay")->text(), gross);
    QVERIFY(prompts.messages().isEmpty());
}

void TestSalarySetup::staffWithoutProfileKeepsRegisterBasicAndJoiningDate()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // insertStaff takes a name, phone, joining date and basic. This person has no salary profile,
    // so the form must fall back to the register's figures.
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    salarysetup screen;
    // HRA is typed before the choice to show that choosing a person clears earlier input instead
    // of keeping it next to the register's basic.
    field(screen, "txtHRA")->setText(QStringLiteral("999"));

    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    QCOMPARE(child<QDateEdit>(&screen, "dateDOJ")->date(), QDate(2019, 7, 15));
    QCOMPARE(field(screen, "txtBasicSalary")->text(), QStringLiteral("25000.00"));
    QCOMPARE(field(screen, "txtHRA")->text(), QString());
    QCOMPARE(field(screen, "txtPF")->text(), QString());
    QCOMPARE(field(screen, "txtBankAcc")->text(), QString());
    // With only the register's basic loaded, the gross equals the basic: 25000 + 0 − 0 = 25000.00.
    QCOMPARE(field(screen, "txtGrossPay")->text(), QStringLiteral("25000.00"));
}

void TestSalarySetup::savingTwiceKeepsOneRow()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    salarysetup screen;
    auto *staff = child<QComboBox>(&screen, "cmbStaff");

    QVERIFY(choose(staff, QStringLiteral("Asha Rao")));
    field(screen, "txtHRA")->setText(QStringLiteral("5000.50"));
    field(screen, "txtPF")->setText(QStringLiteral("1800"));
    // The padded bank account and IFSC are stored trimmed, as the row compared below shows.
    field(screen, "txtBankAcc")->setText(QStringLiteral(" 123456 "));
    field(screen, "txtIFSC")->setText(QStringLiteral(" SBIN0001 "));
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Salary profile successfully saved for: Asha Rao."));
    const QString columns = QStringLiteral("SELECT staff_name, basic_salary, hra_allowance, pf_deduction, gross_pay, "
                                           "joining_date, bank_account, ifsc_code FROM salary_setup");
    // Gross is stored as 25000 + 5000.50 − 1800 = 28200.5. The texts read back from the fixture
    // carry no trailing zeros.
    QCOMPARE(fixture.rows(columns), (QList<QStringList>{{"Asha Rao", "25000", "5000.5", "1800", "28200.5",
                                                         "2019-07-15", "123456", "SBIN0001"}}));
    // The form is reset after a save.
    QCOMPARE(staff->currentIndex(), 0);
    // The save clears the typed fields and returns the staff list to its placeholder.
    QCOMPARE(field(screen, "txtHRA")->text(), QString());
    // The date goes back to the one the form starts with, the same date
    // staffWithoutJoiningDateKeepsShownDate sees before any dated person is chosen.
    QCOMPARE(child<QDateEdit>(&screen, "dateDOJ")->date(), QDate(2026, 3, 31));

    // Choosing the name again loads the profile; the next save updates it.
    QVERIFY(choose(staff, QStringLiteral("Asha Rao")));
    // Loaded amounts are shown with two decimals, although the stored row holds 5000.5.
    QCOMPARE(field(screen, "txtHRA")->text(), QStringLiteral("5000.50"));
    QCOMPARE(field(screen, "txtIFSC")->text(), QStringLiteral("SBIN0001"));
    QCOMPARE(field(screen, "txtGrossPay")->text(), QStringLiteral("28200.50"));
    // Only the basic changes, so the gross becomes 26000 + 5000.50 − 1800 = 29200.50. The second
    // save must change Asha Rao's row rather than add another.
    field(screen, "txtBasicSalary")->setText(QStringLiteral("26000"));
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    QCOMPARE(prompts.messageTitles(), (QStringList{"Success", "Success"}));
    QCOMPARE(fixture.rows(columns), (QList<QStringList>{{"Asha Rao", "26000", "5000.5", "1800", "29200.5",
                                                         "2019-07-15", "123456", "SBIN0001"}}));
    // The list below the form also holds a single row for the one profile.
    QCOMPARE(child<QTableWidget>(&screen, "tableSalary")->rowCount(), 1);
}

// Once saved with a gross of 0.00, which the salary sheet then paid and
// locked: a PF typed as 25,000 for 2,500 on a basic of 20,000.
void TestSalarySetup::deductionAbovePayRefusedAndNothingStored_data()
{
    QTest::addColumn<bool>("profileStored"); // the save updates a stored profile
    QTest::addColumn<QString>("hra");
    QTest::addColumn<QString>("pf");
    QTest::addColumn<QString>("refusal"); // empty: saved
    QTest::addColumn<QStringList>("stored"); // basic, HRA, PF, gross after the save
    // Builds the expected refusal from the PF and from basic plus HRA, both written with two
    // decimals as the message shows them.
    const auto refusal = [](const char *pf, const char *pay) {
        return QStringLiteral("PF Deduction (₹ %1) cannot be more than Basic Salary and HRA Allowance together "
                              "(₹ %2): the gross pay would be below 0.\n\nCorrect the PF Deduction. Nothing was "
                              "saved.")
            .arg(QLatin1String(pf), QLatin1String(pay));
    };
    // "25,000" is read as 25000 despite the comma and set against a pay of 20000 + 0. No profile
    // exists, so the table stays empty.
    QTest::newRow("a digit too many") << false << "" << "25,000" << refusal("25000.00", "20000.00") << QStringList();
    // One paisa over is refused: 20500.01 against 20000 + 500 = 20500.00.
    QTest::newRow("a paisa above basic + HRA")
        << false << "500" << "20500.01" << refusal("20500.01", "20500.00") << QStringList();
    // insertProfile takes gross, basic, HRA and PF in that order (17500 = 20000 + 0 − 2500). After
    // the refused save the stored figures are still these.
    QTest::newRow("a stored profile keeps its figures")
        << true << "" << "25000" << refusal("25000.00", "20000.00") << QStringList{"20000", "0", "2500", "17500"};
    // A PF exactly equal to basic plus HRA gives a gross of 0 and is saved.
    QTest::newRow("the whole pay deducted") << false << "500" << "20,500" << QString()
                                            << QStringList{"20000", "500", "20500", "0"};
}

void TestSalarySetup::deductionAbovePayRefusedAndNothingStored()
{
    QFETCH(bool, profileStored);
    QFETCH(QString, hra);
    QFETCH(QString, pf);
    QFETCH(QString, refusal);
    QFETCH(QStringList, stored);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 20000);
    if (profileStored)
        insertProfile(fixture, QStringLiteral("Asha Rao"), 17500, 20000, 0, 2500);
    salarysetup screen;
    // Whether it comes from the register or from the stored profile, the loaded basic is 20000.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    field(screen, "txtHRA")->setText(hra);
    field(screen, "txtPF")->setText(pf);
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    // Exactly one message either way, so a refusal is never followed by a save.
    QCOMPARE(prompts.messages().size(), 1);
    if (refusal.isEmpty()) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    } else {
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
        QCOMPARE(prompts.lastMessage().text, refusal);
        QCOMPARE(field(screen, "txtPF")->text(), pf); // kept for correcting
    }
    const QList<QStringList> rows =
        fixture.rows(QStringLiteral("SELECT basic_salary, hra_allowance, pf_deduction, gross_pay FROM salary_setup"));
    QCOMPARE(rows, stored.isEmpty() ? QList<QStringList>() : QList<QStringList>{stored});
}

void TestSalarySetup::saveWithoutStaffOrBasicRefused_data()
{
    QTest::addColumn<bool>("chooseStaff");
    QTest::addColumn<QString>("basic");
    // With no choice made, the placeholder entry stays current. With a chosen person, a basic of
    // spaces counts as empty.
    QTest::newRow("no staff chosen") << false << "25000";
    QTest::newRow("basic emptied") << true << "  ";
}

void TestSalarySetup::saveWithoutStaffOrBasicRefused()
{
    QFETCH(bool, chooseStaff);
    QFETCH(QString, basic);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    salarysetup screen;
    if (chooseStaff)
        QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    // The typed basic overwrites whatever the choice loaded, so the second row tests a blanked
    // basic for a real person.
    field(screen, "txtBasicSalary")->setText(basic);
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select an explicit Employee and ensure Base Salary is loaded."));
    // A refused save stores no row.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM salary_setup")).toInt(), 0);
}

void TestSalarySetup::amountsBeyondAnyOfficeRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Each row puts one huge or non-finite text into one field. None of them may reach the
    // deduction check or be stored; each gets the amount message instead.
    QTest::newRow("basic 1e30") << "txtBasicSalary" << "1e30";
    QTest::newRow("basic 1e11") << "txtBasicSalary" << "100000000000";
    QTest::newRow("HRA inf") << "txtHRA" << "inf";
    QTest::newRow("PF nan") << "txtPF" << "nan";
}

// A figure too large to hold is refused, not saved as a gross of 0.
void TestSalarySetup::amountsBeyondAnyOfficeRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    salarysetup screen;
    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    // qPrintable turns the field name into the char pointer that child<> takes.
    child<QLineEdit>(&screen, qPrintable(field))->setText(text);
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please enter valid salary amounts."));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM salary_setup")).toInt(), 0);
}

void TestSalarySetup::failedSaveQuotesDriverAndKeepsForm()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    salarysetup screen;
    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    field(screen, "txtHRA")->setText(QStringLiteral("700"));
    // Dropping the table makes the save's query fail in the database driver, so the reported error
    // text can be checked.
    fixture.exec(QStringLiteral("DROP TABLE salary_setup"));
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    // The message joins a fixed prefix with the driver's own text. SQLite reports a missing table
    // as "no such table".
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Save failed: ")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("no such table")));
    // The chosen person and the typed HRA survive the failure, so the save can be tried again
    // without retyping.
    QCOMPARE(child<QComboBox>(&screen, "cmbStaff")->currentText(), QStringLiteral("Asha Rao"));
    QCOMPARE(field(screen, "txtHRA")->text(), QStringLiteral("700"));
}

void TestSalarySetup::updateOfVanishedProfileIsNotReportedAsSaved()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    // insertProfile is given only a gross of 25000, and choosing the name below loads that stored
    // profile into the form.
    insertProfile(fixture, QStringLiteral("Asha Rao"), 25000);
    salarysetup screen;
    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    // The profile is removed after it was loaded. The save must then neither report success nor
    // leave a new row behind.
    fixture.exec(QStringLiteral("DELETE FROM salary_setup"));
    child<QPushButton>(&screen, "btnSaveSalary")->click();

    // Only the error is shown, with no Success message beside it.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Save failed: ")));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM salary_setup")).toInt(), 0);
}

void TestSalarySetup::staffWithoutJoiningDateKeepsShownDate()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    // Binu Das has an empty joining date.
    insertStaff(fixture, QStringLiteral("Binu Das"), QStringLiteral("9000000002"), QString(), 18000);
    salarysetup screen;
    auto *staff = child<QComboBox>(&screen, "cmbStaff");
    auto *doj = child<QDateEdit>(&screen, "dateDOJ");

    QVERIFY(choose(staff, QStringLiteral("Binu Das")));
    // Chosen first, Binu Das leaves the date at the form's starting date.
    QCOMPARE(doj->date(), QDate(2026, 3, 31));
    QVERIFY(choose(staff, QStringLiteral("Asha Rao")));
    QVERIFY(choose(staff, QStringLiteral("Binu Das")));
    QCOMPARE(doj->date(), QDate(2019, 7, 15)); // the previous person's date stays
    // The save stores the date on screen, so Binu Das's profile takes Asha Rao's joining date.
    child<QPushButton>(&screen, "btnSaveSalary")->click();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT joining_date FROM salary_setup")).toString(),
             QStringLiteral("2019-07-15"));
}

void TestSalarySetup::refreshListsActiveStaffAndResetsForm()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Zoya Khan"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    // The padded name is shown trimmed; this staff member and the next get insertStaff's default
    // fields.
    insertStaff(fixture, QStringLiteral(" Asha Rao "), QStringLiteral("9000000002"));
    insertStaff(fixture, QStringLiteral("Old Hand"), QStringLiteral("9000000003"), QString(), 0,
                QStringLiteral("Left"));
    salarysetup screen;
    auto *staff = child<QComboBox>(&screen, "cmbStaff");
    // The list starts with a placeholder, then holds only staff not marked Left. Names are trimmed
    // and sorted alphabetically, even though Zoya Khan was inserted first.
    QCOMPARE(comboItems(staff), (QStringList{"--- Select Staff Member ---", "Asha Rao", "Zoya Khan"}));

    QVERIFY(choose(staff, QStringLiteral("Zoya Khan")));
    field(screen, "txtIFSC")->setText(QStringLiteral("typed"));
    child<QDateEdit>(&screen, "dateDOJ")->setDate(QDate(2001, 1, 1));
    // Called directly as a refresh would be. It rebuilds the staff list and clears the form,
    // including text and a date set by hand.
    screen.loadStaffCombo();

    QCOMPARE(staff->currentIndex(), 0);
    // QVERIFY2 names the field that still holds text if the check fails.
    for (const char *name : {"txtBasicSalary", "txtHRA", "txtPF", "txtGrossPay", "txtBankAcc", "txtIFSC"})
        QVERIFY2(field(screen, name)->text().isEmpty(), name);
    QCOMPARE(child<QDateEdit>(&screen, "dateDOJ")->date(), QDate(2026, 3, 31));
    // A save now is a new profile's, so it needs a staff choice first.
    child<QPushButton>(&screen, "btnSaveSalary")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failed"));
}

void TestSalarySetup::listShowsProfilesNewestFirstWithDetails()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // Asha Rao's profile has gross 560.25, basic 500, HRA 120.5 and PF 60.25. Its other fields
    // take insertProfile's defaults, which appear below as 2020-06-01, 1234567890 and SBIN0000001.
    insertProfile(fixture, QStringLiteral("Asha Rao"), 560.25, 500, 120.5, 60.25);
    // The markup in this name checks that the list shows it as plain text.
    insertProfile(fixture, QStringLiteral("Binu <b>Das</b>"), 18000);
    salarysetup screen;
    auto *table = child<QTableWidget>(&screen, "tableSalary");

    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Gross Pay (₹)"));
    // Newest first: Binu, inserted second, is row 0 and Asha is row 1. Column 1 holds the name, 2
    // the joining date, 3 the gross, 4 the bank account and 6 the View button.
    QCOMPARE(columnTexts(table, 1), (QStringList{"Binu <b>Das</b>", "Asha Rao"}));
    QCOMPARE(columnTexts(table, 3), (QStringList{"18000.00", "560.25"}));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("2020-06-01"));
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("1234567890"));
    // List cells are read-only.
    QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));

    QString title;
    QWidget *parent = nullptr;
    QList<QPair<QString, QString>> rows;
    // The scripted answer runs when the details dialog opens. It records the title, the parent and
    // the form rows, then closes the dialog as accepted, so no real dialog waits for input.
    prompts.answerDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        rows = detailRows(dialog);
        return int(QDialog::Accepted);
    });
    // cellButton returns the widget placed in Asha Rao's View column.
    QPushButton *view = cellButton(table, 1, 6);
    QVERIFY(view);
    QCOMPARE(view->text(), QStringLiteral("View"));
    view->click();
    QCOMPARE(title, QStringLiteral("Asha Rao - Salary Profile"));
    QCOMPARE(parent, &screen);
    QVERIFY(screen.findChildren<QDialog *>().isEmpty()); // deleted once closed
    // Labels carry bold markup. PF is shown with a minus before the rupee sign, and every amount
    // has two decimals.
    QCOMPARE(rows, (QList<QPair<QString, QString>>{{"<b>Staff Name:</b>", "Asha Rao"},
                                                   {"<b>Joining Date:</b>", "2020-06-01"},
                                                   {"<b>Basic Salary:</b>", "₹ 500.00"},
                                                   {"<b>HRA Allowance:</b>", "₹ 120.50"},
                                                   {"<b>PF Deduction:</b>", "- ₹ 60.25"},
                                                   {"<b>Net Gross Pay:</b>", "₹ 560.25"},
                                                   {"<b>Bank Account:</b>", "1234567890"},
                                                   {"<b>IFSC Code:</b>", "SBIN0000001"}}));

    // A profile deleted meanwhile has no details to show.
    fixture.exec(QStringLiteral("DELETE FROM salary_setup"));
    // The button is still there, but the details are fetched again on each click. With the row
    // gone, the click brings an Error message instead of a dialog.
    view->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Could not fetch details for this record."));
}

void TestSalarySetup::clickingListRowLoadsThatProfile()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    // Asha Rao's profile has gross 27000, basic 25000, HRA 3000 and PF 1000.
    insertProfile(fixture, QStringLiteral("Asha Rao"), 27000, 25000, 3000, 1000);
    // Old Name has a profile but no staff record, and as the newest profile it becomes row 0.
    insertProfile(fixture, QStringLiteral("Old Name"), 9000);
    salarysetup screen;
    // The screen is shown before clickCell drives the table, so its cells are laid out on screen.
    screen.show();
    auto *table = child<QTableWidget>(&screen, "tableSalary");
    auto *staff = child<QComboBox>(&screen, "cmbStaff");

    clickCell(table, 0, 1); // "Old Name" is no Active staff member: nothing changes
    QCOMPARE(staff->currentIndex(), 0);
    QCOMPARE(field(screen, "txtHRA")->text(), QString());

    // Clicking Asha Rao's row selects her in the staff list and loads her stored figures into the
    // form.
    clickCell(table, 1, 1);
    QCOMPARE(staff->currentText(), QStringLiteral("Asha Rao"));
    QCOMPARE(field(screen, "txtHRA")->text(), QStringLiteral("3000.00"));
    QCOMPARE(field(screen, "txtGrossPay")->text(), QStringLiteral("27000.00"));

    // The row of the person already chosen reloads nothing.
    field(screen, "txtHRA")->setText(QStringLiteral("3500"));
    // A different cell of the same row, with the same person already chosen, reloads nothing, so
    // the typed 3500 survives.
    clickCell(table, 1, 2);
    QCOMPARE(field(screen, "txtHRA")->text(), QStringLiteral("3500"));
}

void TestSalarySetup::deleteActsOnSelectedListRow()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"), 25000);
    insertProfile(fixture, QStringLiteral("Asha Rao"), 25000);
    insertProfile(fixture, QStringLiteral("Binu Das"), 18000);
    salarysetup screen;
    auto *table = child<QTableWidget>(&screen, "tableSalary");
    // The form shows Asha Rao, but the delete acts on the row selected in the list.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao")));
    table->selectRow(0); // Binu Das, whatever the form shows

    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteSalary")->click();
    // The confirmation is the only message; no success message follows it.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm Deletion")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Delete salary setup for 'Binu Das'?"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM salary_setup")),
             (QList<QStringList>{{"Asha Rao"}}));
    QCOMPARE(columnTexts(table, 1), QStringList{QStringLiteral("Asha Rao")});
    // After the delete the list is reloaded and the staff choice goes back to the placeholder.
    QCOMPARE(child<QComboBox>(&screen, "cmbStaff")->currentIndex(), 0);

    table->selectRow(0);
    // Dropping the table makes the confirmed delete fail, and the error quotes the driver's text.
    fixture.exec(QStringLiteral("DROP TABLE salary_setup"));
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnDeleteSalary")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Delete Error"));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("no such table")));
}

void TestSalarySetup::deleteWithoutSelectionOrAnsweredNoKeepsProfile()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 25000);
    salarysetup screen;
    // Nothing is selected when the screen opens, so the click reports a selection error without
    // asking for confirmation.
    child<QPushButton>(&screen, "btnDeleteSalary")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a row from the grid below to remove."));

    child<QTableWidget>(&screen, "tableSalary")->selectRow(0);
    prompts.answerButton(QMessageBox::No);
    child<QPushButton>(&screen, "btnDeleteSalary")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
    // Answering No keeps the profile.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM salary_setup")).toInt(), 1);
}

QTEST_MAIN(TestSalarySetup)
#include "tst_salarysetup.moc"
