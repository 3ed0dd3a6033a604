// The staff exit screen: the active-employee choice, recording an exit in one transaction, and the archive.
#include "staff/staffexitmanager.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>

using namespace StaffTest;

namespace {

// Gathers the exit screen's controls by their object names so each test reads and drives the same
// widgets; it is built only after the screen itself has been constructed.
struct ExitForm
{
    explicit ExitForm(QWidget *screen)
        : staff(child<QComboBox>(screen, "cmbStaff"))
        , type(child<QComboBox>(screen, "cmbExitType"))
        , clearance(child<QComboBox>(screen, "cmbClearance"))
        , date(child<QDateEdit>(screen, "dateExit"))
        , reason(child<QLineEdit>(screen, "txtReason"))
        , process(child<QPushButton>(screen, "btnProcessExit"))
        , archive(child<QTableWidget>(screen, "tableExitHistory"))
    {
    }

    // The employee choice, the separation type and the clearance status; the type and clearance
    // lists are fixed at opening, while the employee list is filled by loadEmployeeCombo.
    QComboBox *staff, *type, *clearance;
    // Exit date; with the clock frozen it opens on testDay(), and it is written to the archive as
    // yyyy-MM-dd.
    QDateEdit *date;
    // Free-text reason; it is trimmed before it is checked and stored, so a reason of blanks
    // counts as missing.
    QLineEdit *reason;
    QPushButton *process;
    // Archive of past exits, most recently recorded row first, with seven read-only columns.
    QTableWidget *archive;
};

// Staff with ids 1 to 7; the seventh is "Meera Iyer".
void addSevenStaff(const TestDatabase &fixture)
{
    // Six plain clerks with ids 1 to 6 and phones 9000000001 to 9000000006, so the combo holds
    // enough entries for the chosen one to sit deep in the list.
    for (int i = 1; i <= 6; ++i)
        insertStaffRow(fixture, QStringLiteral("Staff %1").arg(i), QStringLiteral("Clerk"),
                       QStringLiteral("900000000%1").arg(i));
    // The padding around the name checks trimming: the combo must read "7 - Meera Iyer" and the
    // archive must store "Meera Iyer" without the blanks.
    insertStaffRow(fixture, QStringLiteral(" Meera Iyer "), QStringLiteral("PGT Teacher"), QStringLiteral("9000000007"));
}

// Number of rows recorded in staff_exit; the refusal and rollback tests expect 0.
int exitRows(const TestDatabase &fixture)
{
    return fixture.count(QStringLiteral("staff_exit"));
}

} // namespace

class TestStaffExitManager : public QObject
{
    Q_OBJECT

private slots:
    void openingSetsColumnsAndLeavesListsToTheRefresh();
    void refreshListsActiveStaffAndArchiveNewestFirst();
    void missingChoiceOrReasonRefused_data();
    void missingChoiceOrReasonRefused();
    void exitMarksLeftAndHeadsArchive();
    void nameHoldingSeparatorRecordedWhole();
    void answeringNoChangesNothing();
    void failedStepRollsBackWholeExit_data();
    void failedStepRollsBackWholeExit();
};

// Opening the screen sets its title, the fixed choices, the date and the archive headers, creates
// staff_exit, and leaves the employee combo empty until a refresh fills it.
void TestStaffExitManager::openingSetsColumnsAndLeavesListsToTheRefresh()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    staffexitmanager screen;
    ExitForm form(&screen);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Staff Separation / Termination Console"));
    QCOMPARE(form.date->date(), testDay());
    QCOMPARE(comboItems(form.type), (QStringList{QStringLiteral("Resigned"), QStringLiteral("Terminated"),
                                                 QStringLiteral("Retired"), QStringLiteral("Absconded")}));
    QCOMPARE(comboItems(form.clearance),
             (QStringList{QStringLiteral("Full & Final Settled"), QStringLiteral("Pending / Under Review")}));
    // The staff row inserted above is not listed yet: the constructor does not load employees, so
    // count is 0 rather than 2.
    QCOMPARE(form.staff->count(), 0);
    // The ampersand is shown as one, not taken for a keyboard mnemonic.
    QCOMPARE(form.process->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
             QStringLiteral("EXECUTE SEPARATION PROCESS & LOCK RECORD"));
    // An empty shortcut proves the "&" in the text was not taken as a mnemonic; the failure
    // message prints both the shortcut and the text.
    QVERIFY2(form.process->shortcut().isEmpty(), qPrintable(form.process->shortcut().toString() + QStringLiteral(" / ") + form.process->text()));
    QStringList headers;
    for (int column = 0; column < form.archive->columnCount(); ++column)
        headers << form.archive->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{QStringLiteral("Exit ID"), QStringLiteral("Emp ID"), QStringLiteral("Employee Name"),
                                   QStringLiteral("Separation Type"), QStringLiteral("Exit Date"),
                                   QStringLiteral("Clearance Status"), QStringLiteral("Official Statement / Reason")}));
    // Only the reason column (index 6) stretches to take the spare width.
    QCOMPARE(form.archive->horizontalHeader()->sectionResizeMode(6), QHeaderView::Stretch);
    // The table exists after construction alone, so the screen creates staff_exit itself.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'staff_exit'")).toInt(), 1);

    // With the choice still empty, the button refuses.
    form.reason->setText(QStringLiteral("Moved away"));
    form.process->click();
    // The empty combo has no current entry, so the staff check fails first and the reason typed
    // above is never looked at.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Empty Target Pool")});
}

// The refresh lists only staff whose status is not Left, behind a placeholder entry, and fills the
// archive with the most recently inserted exit first.
void TestStaffExitManager::refreshListsActiveStaffAndArchiveNewestFirst()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral(" Asha Rao "), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"), QStringLiteral("9000000002"),
                   QStringLiteral("Left"));
    insertStaffRow(fixture, QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000000003"));
    // The archive is created before the screen with the same columns the exit test reads back, so
    // the two rows below are already there when the screen loads them.
    fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS staff_exit (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "staff_id TEXT, staff_name TEXT, exit_type TEXT, exit_date TEXT, "
                                "clearance_status TEXT, reason TEXT)"));
    // The second row is inserted later but has the older date and a trailing blank; it still comes
    // first, so the archive order follows insertion (the id), not the exit date.
    fixture.exec(QStringLiteral("INSERT INTO staff_exit (staff_id, staff_name, exit_type, exit_date, clearance_status, "
                                "reason) VALUES ('2', 'Gone Person', 'Retired', '2024-03-31', 'Full & Final Settled', "
                                "'Superannuation'), ('9', 'Older Import', 'Resigned', '31/12/2019 ', "
                                "'Pending / Under Review', 'Left town')"));

    staffexitmanager screen;
    screen.loadEmployeeCombo();
    ExitForm form(&screen);
    // " Asha Rao " appears trimmed and "Gone Person" (status Left) is left out; the ids 1 and 3
    // show the list is not renumbered.
    QCOMPARE(comboItems(form.staff), (QStringList{QStringLiteral("--- Select Active Employee ---"),
                                                  QStringLiteral("1 - Asha Rao"), QStringLiteral("3 - Binu Das")}));
    QCOMPARE(form.staff->currentIndex(), 0);
    // The placeholder carries empty data, which is what makes choosing it count as no choice.
    QCOMPARE(form.staff->itemData(0).toString(), QString());
    // Each entry's data holds the staff id as a string, here "3" for the third row inserted.
    QCOMPARE(form.staff->itemData(2).toString(), QStringLiteral("3"));

    QCOMPARE(form.archive->rowCount(), 2);
    QCOMPARE(columnTexts(form.archive, 2), (QStringList{QStringLiteral("Older Import"), QStringLiteral("Gone Person")}));
    // A date not written "yyyy-MM-dd" is shown as stored.
    QCOMPARE(columnTexts(form.archive, 4), (QStringList{QStringLiteral("31/12/2019"), QStringLiteral("31-03-2024")}));
    QVERIFY(!(form.archive->item(0, 6)->flags() & Qt::ItemIsEditable));
}

// Four refusals: with the placeholder chosen, the staff message wins even when the reason is also
// empty, so the employee choice is checked before the reason.
void TestStaffExitManager::missingChoiceOrReasonRefused_data()
{
    QTest::addColumn<bool>("chooseStaff");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString pool = QStringLiteral("Empty Target Pool");
    const QString poolText =
        QStringLiteral("Please select a valid active staff employee registration node from list option.");
    const QString missing = QStringLiteral("Validation Missing");
    const QString missingText = QStringLiteral(
        "Please input an official reasons log statement for operational clearance audit histories.");
    QTest::newRow("placeholder chosen") << false << QStringLiteral("Moved away") << pool << poolText;
    QTest::newRow("placeholder and no reason") << false << QString() << pool << poolText;
    QTest::newRow("empty reason") << true << QString() << missing << missingText;
    QTest::newRow("reason of blanks") << true << QStringLiteral("   ") << missing << missingText;
}

// Each refusal shows exactly one warning, writes no archive row and leaves the only staff member
// Active.
void TestStaffExitManager::missingChoiceOrReasonRefused()
{
    QFETCH(bool, chooseStaff);
    QFETCH(QString, reason);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    staffexitmanager screen;
    screen.loadEmployeeCombo();
    ExitForm form(&screen);
    if (chooseStaff)
        form.staff->setCurrentIndex(1);
    form.reason->setText(reason);
    form.process->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().text, text);
    QCOMPARE(exitRows(fixture), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT status FROM staff_master")).toString(), QStringLiteral("Active"));
}

// A confirmed exit is archived, marks the staff member Left, removes them from the choice and puts
// their row at the top of the archive.
void TestStaffExitManager::exitMarksLeftAndHeadsArchive()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    addSevenStaff(fixture);

    staffexitmanager screen;
    screen.loadEmployeeCombo();
    ExitForm form(&screen);
    QVERIFY(choose(form.staff, QStringLiteral("7 - Meera Iyer")));
    QVERIFY(choose(form.type, QStringLiteral("Retired")));
    QVERIFY(choose(form.clearance, QStringLiteral("Pending / Under Review")));
    form.date->setDate(QDate(2025, 3, 31));
    form.reason->setText(QStringLiteral("  Superannuation at 60  "));
    // The answer is queued before the click because the confirmation is asked during the click
    // itself.
    prompts.answerButton(QMessageBox::Yes);
    form.process->click();

    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Verify Separation Status"), QStringLiteral("Process Locked")}));
    // The question names the trimmed employee and the chosen type.
    QCOMPARE(prompts.messages().first().text,
             QStringLiteral("Are you completely sure you want to register separation sheets for 'Meera Iyer' under "
                            "status classification 'Retired'?\nThis action locks their transaction logs and marks "
                            "profile inactive."));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Success Status: Meera Iyer has been successfully registered under separation path. "
                            "Profile deactivated safely."));

    // typeof shows the id is stored as text, "7", not as an integer; the reason is stored trimmed
    // and the date as 2025-03-31.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_id, typeof(staff_id), staff_name, exit_type, exit_date, "
                                         "clearance_status, reason FROM staff_exit")),
             (QList<QStringList>{{QStringLiteral("7"), QStringLiteral("text"), QStringLiteral("Meera Iyer"),
                                  QStringLiteral("Retired"), QStringLiteral("2025-03-31"),
                                  QStringLiteral("Pending / Under Review"), QStringLiteral("Superannuation at 60")}}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT status FROM staff_master WHERE id = 7")).toString(),
             QStringLiteral("Left"));
    // Only the chosen row changes: six of the seven stay Active.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM staff_master WHERE status = 'Active'")).toInt(), 6);

    // The staff member leaves the choice; the exit heads the archive.
    QCOMPARE(form.staff->currentIndex(), 0);
    QCOMPARE(form.staff->findText(QStringLiteral("7 - Meera Iyer")), -1);
    // Seven entries are the placeholder plus the six who remain, so the list was reloaded after
    // the exit.
    QCOMPARE(form.staff->count(), 7);
    QCOMPARE(form.archive->item(0, 1)->text(), QStringLiteral("7"));
    // The stored 2025-03-31 reads 31-03-2025 in the archive.
    QCOMPARE(form.archive->item(0, 4)->text(), QStringLiteral("31-03-2025"));
    // Only the reason is cleared, so that the next exit needs a fresh statement.
    QVERIFY(form.reason->text().isEmpty());
    // Type, date and clearance keep their values for the next exit.
    QCOMPARE(form.type->currentText(), QStringLiteral("Retired"));
    QCOMPARE(form.clearance->currentText(), QStringLiteral("Pending / Under Review"));
    QCOMPARE(form.date->date(), QDate(2025, 3, 31));
}

// The entry reads "1 - Rao - Senior"; splitting it at every " - " would leave only "Rao", so the
// stored name must come out whole.
void TestStaffExitManager::nameHoldingSeparatorRecordedWhole()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Rao - Senior"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    staffexitmanager screen;
    screen.loadEmployeeCombo();
    ExitForm form(&screen);
    form.staff->setCurrentIndex(1);
    QCOMPARE(form.staff->currentText(), QStringLiteral("1 - Rao - Senior"));
    form.reason->setText(QStringLiteral("Resigned by letter"));
    prompts.answerButton(QMessageBox::Yes);
    form.process->click();

    QCOMPARE(fixture.scalar(QStringLiteral("SELECT staff_name FROM staff_exit")).toString(),
             QStringLiteral("Rao - Senior"));
}

// Declining the confirmation leaves the database and the form as they were, with no success
// message.
void TestStaffExitManager::answeringNoChangesNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    staffexitmanager screen;
    screen.loadEmployeeCombo();
    ExitForm form(&screen);
    form.staff->setCurrentIndex(1);
    form.reason->setText(QStringLiteral("Moved away"));
    prompts.answerButton(QMessageBox::No);
    form.process->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Verify Separation Status")});
    QCOMPARE(exitRows(fixture), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT status FROM staff_master")).toString(), QStringLiteral("Active"));
    QCOMPARE(form.staff->currentIndex(), 1);
    // The form keeps the employee and the reason for another attempt.
    QCOMPARE(form.reason->text(), QStringLiteral("Moved away"));
}

// Each row breaks one step of the exit, and each step has its own title and opening text; the
// detail is the database error or the screen's own message.
void TestStaffExitManager::failedStepRollsBackWholeExit_data()
{
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<QString>("detail");
    QTest::newRow("archive insert fails")
        << QStringLiteral("CREATE TRIGGER block_exit BEFORE INSERT ON staff_exit BEGIN SELECT RAISE(ABORT, 'archive locked'); END")
        << QStringLiteral("Execution Error") << QStringLiteral("Archive tracking node registration failed: ")
        << QStringLiteral("archive locked");
    QTest::newRow("status update fails")
        << QStringLiteral("CREATE TRIGGER block_status BEFORE UPDATE ON staff_master BEGIN SELECT RAISE(ABORT, 'status locked'); END")
        << QStringLiteral("Transaction Aborted")
        << QStringLiteral("Primary master system directory status modifier pipeline crashed: ")
        << QStringLiteral("status locked");
    // The row is deleted after the combo was loaded, so "1 - Asha Rao" is still offered; the
    // status update then finds no row and reports that as a failure of its own.
    QTest::newRow("staff record deleted meanwhile")
        << QStringLiteral("DELETE FROM staff_master WHERE id = 1") << QStringLiteral("Transaction Aborted")
        << QStringLiteral("Primary master system directory status modifier pipeline crashed: ")
        << QStringLiteral("no staff record with ID 1");
}

// Whichever step fails, the whole exit is undone: no archive row is left, no status changes, and
// the form can be submitted again once the cause is gone.
void TestStaffExitManager::failedStepRollsBackWholeExit()
{
    QFETCH(QString, sabotage);
    QFETCH(QString, title);
    QFETCH(QString, textStart);
    QFETCH(QString, detail);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));

    staffexitmanager screen;
    screen.loadEmployeeCombo();
    // The sabotage runs after loadEmployeeCombo so that the deleted staff member is still listed
    // in the combo.
    QVERIFY(fixture.exec(sabotage));
    ExitForm form(&screen);
    form.staff->setCurrentIndex(1);
    form.reason->setText(QStringLiteral("Moved away"));
    prompts.answerButton(QMessageBox::Yes);
    form.process->click();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, title);
    QVERIFY(prompts.lastMessage().text.startsWith(textStart));
    QVERIFY2(prompts.lastMessage().text.contains(detail), qPrintable(prompts.lastMessage().text));
    // When the status update fails after the archive insert, that insert is rolled back as well,
    // so the count stays 0.
    QCOMPARE(exitRows(fixture), 0);
    // Binu Das, id 2, stays Active in every case; in the deletion case only that row remains.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, status FROM staff_master ORDER BY id")).last(),
             (QStringList{QStringLiteral("2"), QStringLiteral("Active")}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM staff_master WHERE status <> 'Active'")).toInt(), 0);
    // The form keeps its values for another try.
    QCOMPARE(form.staff->currentIndex(), 1);
    QCOMPARE(form.reason->text(), QStringLiteral("Moved away"));
    // A failed exit adds nothing to the displayed archive.
    QCOMPARE(form.archive->rowCount(), 0);

    // Once the obstacle is gone, the same form goes through.
    if (sabotage.startsWith(QLatin1String("CREATE TRIGGER"))) {
        // Only the trigger cases are retried; the deleted staff row cannot come back, so that case
        // stops here.
        fixture.exec(sabotage.contains(QLatin1String("block_exit")) ? QStringLiteral("DROP TRIGGER block_exit")
                                                                   : QStringLiteral("DROP TRIGGER block_status"));
        prompts.answerButton(QMessageBox::Yes);
        form.process->click();
        // The retry reuses the kept form values and now succeeds, leaving exactly one archive row
        // and staff 1 marked Left.
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Process Locked"));
        QCOMPARE(exitRows(fixture), 1);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT status FROM staff_master WHERE id = 1")).toString(),
                 QStringLiteral("Left"));
    }
}

QTEST_MAIN(TestStaffExitManager)
#include "tst_staffexitmanager.moc"
