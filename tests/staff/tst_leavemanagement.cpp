// The leave register: the staff choice, the day count, saving, the history and deleting.
#include "staff/leavedata.h"
#include "staff/leavemanagement.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>

using namespace StaffTest;

namespace {

// Looks up each input widget of the leave screen once, by the object names given, so the tests use
// them as fields; the pointers are the screen's own widgets and are only usable while that screen
// exists.
struct LeaveForm
{
    // Must be built after the screen, since every lookup reads a widget the screen already holds;
    // a wrong name fails in the lookup, not later in the test.
    explicit LeaveForm(QWidget *screen)
        : staff(child<QComboBox>(screen, "cmbStaff"))
        , type(child<QComboBox>(screen, "cmbLeaveType"))
        , from(child<QDateEdit>(screen, "dateFrom"))
        , to(child<QDateEdit>(screen, "dateTo"))
        , reason(child<QLineEdit>(screen, "txtReason"))
        , save(child<QPushButton>(screen, "btnSaveLeave"))
        , remove(child<QPushButton>(screen, "btnDeleteLeave"))
        , history(child<QTableWidget>(screen, "tableLeaveHistory"))
    {
    }

    QComboBox *staff, *type;
    QDateEdit *from, *to;
    QLineEdit *reason;
    QPushButton *save, *remove;
    QTableWidget *history;
};

// Writes a leave row straight into the table, bypassing the form, always with the first leave
// category and an empty reason; dates go in as ISO text and the day count as given, so a test can
// set up history the form never produced. The table must already exist, which is why callers run
// the first schema statement before calling this.
void insertLeave(const TestDatabase &fixture, const QString &name, const QString &first, const QString &last, int days)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_leaves (staff_name, start_date, end_date, duration, leave_type, "
                                "reason) VALUES (?, ?, ?, ?, 'Casual Leave (CL)', '')"),
                 {name, first, last, days});
}

} // namespace

class TestLeaveManagement : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsChoicesAndHistoryColumns();
    void emptyDatabaseGetsOneSampleStaff();
    void durationCountsBothDays_data();
    void durationCountsBothDays();
    void savingStoresLeaveAndResetsForm();
    void reversedRangeRefused();
    void staffChoiceCheckedBeforeDates();
    void historyNewestFirstAndDeleteAsks();
    void deleteWithoutSelectionOrAnsweredNoKeepsLeave();
    void deletingALeaveAlreadyGoneReportsFailure();
    void leavesOfStaffWhoLeftStayInHistory();
    void unpreparableSaveReportsDriverText();
    void failedInsertKeepsForm();
};

// Expects the staff picker to hold a placeholder at index 0, then only the staff who have not
// left, sorted by name and trimmed, with two people of the same name listed twice.
void TestLeaveManagement::openingShowsChoicesAndHistoryColumns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    // The trailing space is expected to be gone in the picker, where this name is also sorted
    // after the other one.
    insertStaffRow(fixture, QStringLiteral("Zoya Khan "), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    // Status "Left": this person must not appear among the choices.
    insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"), QStringLiteral("9000000003"),
                   QStringLiteral("Left"));
    // Same name, different role: both rows are kept as separate entries rather than merged into
    // one.
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Peon / Attendant"), QStringLiteral("9000000004"));

    leavemanagement screen;
    LeaveForm form(&screen);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Staff Leave Management Console"));
    QCOMPARE(comboItems(form.staff), (QStringList{QStringLiteral("--- Select Faculty ---"), QStringLiteral("Asha Rao"),
                                                  QStringLiteral("Asha Rao"), QStringLiteral("Zoya Khan")}));
    QCOMPARE(comboItems(form.type),
             (QStringList{QStringLiteral("Casual Leave (CL)"), QStringLiteral("Sick Leave (SL)"),
                          QStringLiteral("Earned Leave (EL)"), QStringLiteral("Maternity/Paternity Leave"),
                          QStringLiteral("Loss of Pay (LOP / Unpaid)")}));
    // Both dates start on the frozen test day, because the clock was frozen before the screen was
    // built.
    QCOMPARE(form.from->date(), testDay());
    QCOMPARE(form.to->date(), testDay());

    // The ampersand is shown as one, not taken for a keyboard mnemonic.
    QCOMPARE(form.save->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
             QStringLiteral("APPROVE & SAVE LEAVE ENTRY"));
    // A doubled ampersand is a literal character, so the button gets no keyboard shortcut.
    QVERIFY(form.save->shortcut().isEmpty());

    // Six columns, but only the headers of columns 1 to 5 are checked; column 0 holds the record
    // ID that the history and delete tests read.
    QCOMPARE(form.history->columnCount(), 6);
    QStringList headers;
    for (int column = 1; column < 6; ++column)
        headers << form.history->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{QStringLiteral("Staff Name"), QStringLiteral("Leave Category"),
                                   QStringLiteral("Duration Path"), QStringLiteral("Total Days"),
                                   QStringLiteral("Approved Reason Log")}));
    // Every column, including the ID column, stretches with the table.
    for (int column = 0; column < 6; ++column)
        QCOMPARE(form.history->horizontalHeader()->sectionResizeMode(column), QHeaderView::Stretch);
    // With four real staff rows present, the screen adds no sample staff member.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 4); // no sample staff beside real ones
    // Opening the screen raises no message box of any kind.
    QVERIFY(prompts.prompts().isEmpty());
}

// A first screen opened on an empty database adds exactly one sample staff member; the inner scope
// destroys it before the second screen is built, and the single row afterwards shows the second
// one adds nothing.
void TestLeaveManagement::emptyDatabaseGetsOneSampleStaff()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    {
        leavemanagement first;
        QCOMPARE(comboItems(child<QComboBox>(&first, "cmbStaff")),
                 (QStringList{QStringLiteral("--- Select Faculty ---"), QStringLiteral("Sample Staff")}));
    }
    leavemanagement second;
    // The sample row is stored as Active, with empty designation and mobile and a salary of 0.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, status, designation, mobile, basic_salary FROM staff_master")),
             (QList<QStringList>{{QStringLiteral("Sample Staff"), QStringLiteral("Active"), QString(), QString(),
                                  QStringLiteral("0")}}));
}

// Each row gives an inclusive range and its expected day count: 30 Jan to 2 Feb is 30, 31, 1 and
// 2, so 4; 28 Feb to 1 Mar 2024 passes 29 Feb, so 3; 31 Dec to 1 Jan is 2.
void TestLeaveManagement::durationCountsBothDays_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("days");
    QTest::newRow("one day") << QDate(2025, 6, 2) << QDate(2025, 6, 2) << 1;
    QTest::newRow("2 to 4 June") << QDate(2025, 6, 2) << QDate(2025, 6, 4) << 3;
    QTest::newRow("across a month end") << QDate(2025, 1, 30) << QDate(2025, 2, 2) << 4;
    QTest::newRow("across 29 February") << QDate(2024, 2, 28) << QDate(2024, 3, 1) << 3;
    QTest::newRow("across the year end") << QDate(2024, 12, 31) << QDate(2025, 1, 1) << 2;
}

void TestLeaveManagement::durationCountsBothDays()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, days);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    // Index 1 is the only staff member, index 0 being the placeholder.
    form.staff->setCurrentIndex(1);
    form.from->setDate(first);
    form.to->setDate(last);
    // No reason is entered, and the save still succeeds.
    form.save->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // typeof() checks that SQLite stored the duration as an integer, not as text.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT start_date, end_date, duration, typeof(duration) FROM staff_leaves")),
             (QList<QStringList>{{first.toString(Qt::ISODate), last.toString(Qt::ISODate), QString::number(days),
                                  QStringLiteral("integer")}}));
    // History column 3 joins the two ISO dates with " to ", and column 4 shows the day count.
    QCOMPARE(form.history->item(0, 3)->text(),
             first.toString(Qt::ISODate) + QStringLiteral(" to ") + last.toString(Qt::ISODate));
    QCOMPARE(form.history->item(0, 4)->text(), QString::number(days));
}

void TestLeaveManagement::savingStoresLeaveAndResetsForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    freezeClock();
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    QVERIFY(choose(form.staff, QStringLiteral("Asha Rao")));
    QVERIFY(choose(form.type, QStringLiteral("Sick Leave (SL)")));
    form.from->setDate(QDate(2025, 6, 12));
    form.to->setDate(QDate(2025, 6, 13));
    // A reason made only of spaces is expected back from the table as empty.
    form.reason->setText(QStringLiteral("   "));
    form.save->click();

    // Exactly one message appears, the success message, with no other prompt.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Leave approved and saved."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, leave_type, reason FROM staff_leaves")),
             (QList<QStringList>{{QStringLiteral("Asha Rao"), QStringLiteral("Sick Leave (SL)"), QString()}}));
    QCOMPARE(form.history->rowCount(), 1);
    QCOMPARE(form.history->item(0, 1)->text(), QStringLiteral("Asha Rao"));
    QCOMPARE(form.history->item(0, 2)->text(), QStringLiteral("Sick Leave (SL)"));
    // After a successful save, the form returns to the placeholder, the first category, today's
    // dates and an empty reason.
    QCOMPARE(form.staff->currentIndex(), 0);
    QCOMPARE(form.type->currentIndex(), 0);
    QCOMPARE(form.from->date(), testDay());
    QCOMPARE(form.to->date(), testDay());
    QVERIFY(form.reason->text().isEmpty());
}

void TestLeaveManagement::reversedRangeRefused()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    form.staff->setCurrentIndex(1);
    // From 4 June to 3 June: the end date lies before the start.
    form.from->setDate(QDate(2025, 6, 4));
    form.to->setDate(QDate(2025, 6, 3));
    form.reason->setText(QStringLiteral("Out of station"));
    form.save->click();

    // Exactly one warning, nothing stored, and the typed reason kept, so the user only has to
    // correct the dates.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Date Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("To Date cannot be earlier than From Date."));
    QCOMPARE(fixture.count(QStringLiteral("staff_leaves")), 0);
    QCOMPARE(form.reason->text(), QStringLiteral("Out of station"));
    // For a reversed range the day count is 0, not a negative number.
    QCOMPARE(LeaveData::leaveDays(QDate(2025, 6, 4), QDate(2025, 6, 3)), 0);
}

void TestLeaveManagement::staffChoiceCheckedBeforeDates()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    // The dates are also reversed, but the only message is about the staff choice, so that check
    // runs before the date check.
    form.from->setDate(QDate(2025, 6, 4));
    form.to->setDate(QDate(2025, 6, 1));
    form.save->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Error")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a staff member."));
    QCOMPARE(fixture.count(QStringLiteral("staff_leaves")), 0);
}

void TestLeaveManagement::historyNewestFirstAndDeleteAsks()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    // The screen is not built yet, so the leave table is created here before rows are written into
    // it directly.
    fixture.exec(LeaveData::schemaStatements().first());
    insertLeave(fixture, QStringLiteral("Asha Rao"), QStringLiteral("2025-06-02"), QStringLiteral("2025-06-04"), 3);
    // No staff row has this name, yet the history still lists its leave.
    insertLeave(fixture, QStringLiteral("Binu Das"), QStringLiteral("2025-06-09"), QStringLiteral("2025-06-09"), 1);

    leavemanagement screen;
    LeaveForm form(&screen);
    // Column 0 holds the IDs, newest first: ID 2, inserted last, comes first.
    QCOMPARE(columnTexts(form.history, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QCOMPARE(columnTexts(form.history, 1), (QStringList{QStringLiteral("Binu Das"), QStringLiteral("Asha Rao")}));
    QCOMPARE(form.history->item(1, 3)->text(), QStringLiteral("2025-06-02 to 2025-06-04"));
    // History cells cannot be edited in place.
    QVERIFY(!(form.history->item(0, 1)->flags() & Qt::ItemIsEditable));

    // Row 1 is the older leave, ID 1.
    form.history->selectRow(1);
    // Queues Yes as the answer to the next question the screen asks.
    prompts.answerButton(QMessageBox::Yes);
    form.remove->click();
    // The screen asks first and reports second; the question quotes the ID from column 0 of the
    // selected row.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Confirm Deletion"), QStringLiteral("Deleted")}));
    QCOMPARE(prompts.messages().first().text,
             QStringLiteral("Are you sure you want to permanently delete Leave Record Log ID: 1?"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Leave application entry successfully removed."));
    // Only ID 2 remains, and the history reloads to show just that row.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id FROM staff_leaves")), (QList<QStringList>{{QStringLiteral("2")}}));
    QCOMPARE(columnTexts(form.history, 1), QStringList{QStringLiteral("Binu Das")});
}

void TestLeaveManagement::deleteWithoutSelectionOrAnsweredNoKeepsLeave()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    fixture.exec(LeaveData::schemaStatements().first());
    insertLeave(fixture, QStringLiteral("Asha Rao"), QStringLiteral("2025-06-02"), QStringLiteral("2025-06-04"), 3);

    leavemanagement screen;
    LeaveForm form(&screen);
    // With no row selected, the screen reports the missing selection and asks no question.
    form.remove->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please highlight/select a row from the History table to delete."));

    form.history->selectRow(0);
    // Answering No leaves both the stored row and the history row in place.
    prompts.answerButton(QMessageBox::No);
    form.remove->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(fixture.count(QStringLiteral("staff_leaves")), 1);
    QCOMPARE(form.history->rowCount(), 1);
}

// A leave removed from another window meanwhile deletes nothing: reported as
// a failure, never as removed.
void TestLeaveManagement::deletingALeaveAlreadyGoneReportsFailure()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    fixture.exec(LeaveData::schemaStatements().first());
    insertLeave(fixture, QStringLiteral("Asha Rao"), QStringLiteral("2025-06-02"), QStringLiteral("2025-06-04"), 3);
    insertLeave(fixture, QStringLiteral("Binu Das"), QStringLiteral("2025-06-09"), QStringLiteral("2025-06-09"), 1);
    leavemanagement screen;
    LeaveForm form(&screen);
    // The row is removed after the screen has loaded, so the history still shows ID 1 as if it
    // existed.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM staff_leaves WHERE id = 1")));

    form.history->selectRow(1);
    prompts.answerButton(QMessageBox::Yes);
    form.remove->click();

    // A delete that removes no row is reported as a critical "DB Error" carrying its own
    // explanation, not as "Deleted".
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Confirm Deletion"), QStringLiteral("DB Error")}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to delete record:\nThe leave record no longer exists."));
    // The other leave, ID 2, is left untouched.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id FROM staff_leaves")), (QList<QStringList>{{QStringLiteral("2")}}));
}

void TestLeaveManagement::leavesOfStaffWhoLeftStayInHistory()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    form.staff->setCurrentIndex(1);
    form.save->click();
    // After one leave is saved, the only staff member is marked as having left.
    fixture.exec(QStringLiteral("UPDATE staff_master SET status = 'Left'"));

    // Both lists are refreshed by calling the screen's public loaders directly.
    screen.loadStaffCombo();
    screen.loadLeaveHistory();
    // The picker drops the departed staff member, but their leave stays in the history.
    QCOMPARE(comboItems(form.staff), QStringList{QStringLiteral("--- Select Faculty ---")});
    QCOMPARE(columnTexts(form.history, 1), QStringList{QStringLiteral("Asha Rao")});
}

void TestLeaveManagement::unpreparableSaveReportsDriverText()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    // The table is dropped after the screen opened, so the save's insert cannot even be prepared.
    fixture.exec(QStringLiteral("DROP TABLE staff_leaves"));
    form.staff->setCurrentIndex(1);
    form.save->click();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Schema Error"));
    const QString text = prompts.lastMessage().text;
    // The message is a fixed heading, a blank line, then the driver's own error text, such as
    // SQLite's "no such table".
    QVERIFY(text.startsWith(QStringLiteral("Failed to prepare query.\n\n")));
    QVERIFY2(text.contains(QStringLiteral("no such table")), qPrintable(text));
    // No advice to throw the institution's records away.
    QVERIFY(!text.contains(QStringLiteral("Delete"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("quillmere.db")));
    // After the failure the staff choice is kept as it was.
    QCOMPARE(form.staff->currentIndex(), 1);
}

void TestLeaveManagement::failedInsertKeepsForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    leavemanagement screen;
    LeaveForm form(&screen);
    // A trigger aborts every insert with its own text, so the statement prepares but fails when
    // run.
    fixture.exec(QStringLiteral("CREATE TRIGGER block_leave BEFORE INSERT ON staff_leaves BEGIN "
                                "SELECT RAISE(ABORT, 'leave register locked'); END"));
    form.staff->setCurrentIndex(1);
    form.reason->setText(QStringLiteral("Wedding"));
    form.save->click();

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("DB Error"));
    // The error message carries the trigger's text through to the user.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("leave register locked")));
    QCOMPARE(fixture.count(QStringLiteral("staff_leaves")), 0);
    // A failed insert keeps the form as typed, both the staff choice and the reason.
    QCOMPARE(form.staff->currentIndex(), 1);
    QCOMPARE(form.reason->text(), QStringLiteral("Wedding"));
}

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test;
// the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLeaveManagement)
#include "tst_leavemanagement.moc"
