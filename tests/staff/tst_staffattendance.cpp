// The attendance sheet driven through its widgets: loading a day, ticking and choosing statuses, saving, the form itself.
#include "app/mainwindow.h"
#include "staff/staffattendance.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

using namespace StaffTest;

namespace {

// The day's attendance grid, found by its object name.
QTableWidget *sheet(QWidget *screen)
{
    return child<QTableWidget>(screen, "tableAttendance");
}

QDateEdit *sheetDate(QWidget *screen)
{
    return child<QDateEdit>(screen, "dateAttendance");
}

// Column 3 holds a container widget with the checkbox inside it, not the checkbox itself; returns
// null where the row has no cell widget.
QCheckBox *tickBox(QWidget *screen, int row)
{
    QWidget *cell = sheet(screen)->cellWidget(row, 3);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

// Column 4's cell widget is the status combo itself; qobject_cast gives null if the cell holds
// anything else.
QComboBox *statusChoice(QWidget *screen, int row)
{
    return qobject_cast<QComboBox *>(sheet(screen)->cellWidget(row, 4));
}

// Sets the date first, then presses Load Staff; the grid is filled only by the button, so setting
// a date alone leaves the grid as it was.
void loadSheet(QWidget *screen, const QDate &date)
{
    sheetDate(screen)->setDate(date);
    child<QPushButton>(screen, "btnLoadStaff")->click();
}

void save(QWidget *screen)
{
    child<QPushButton>(screen, "btnSaveAttendance")->click();
}

// staff_id, staff_name, status of a day's stored rows, in numeric ID order.
QList<QStringList> storedDay(const TestDatabase &fixture, const QString &day)
{
    // The cast makes IDs sort as numbers: as text "10" would come before "9".
    return fixture.rows(QStringLiteral("SELECT staff_id, staff_name, status FROM staff_attendance "
                                       "WHERE attendance_date = ? ORDER BY CAST(staff_id AS INTEGER)"),
                        {day});
}

// Writes a row directly, bypassing the screen; on failure QVERIFY returns only from this helper,
// so the calling test goes on running.
void storeRow(const TestDatabase &fixture, const QString &day, const QString &id, const QString &name,
              const QString &status)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, staff_name, status) "
                                        "VALUES (?, ?, ?, ?)"),
                         {day, id, name, status}));
}

} // namespace

class TestStaffAttendance : public QObject
{
    Q_OBJECT

private slots:
    void formAndStartingState();
    void dayWithoutSheetListsActiveStaffPresent();
    void dayWithSheetListsItsRows();
    void statusOfSavedRowDecidesTick_data();
    void statusOfSavedRowDecidesTick();
    void tickAndChoiceStayTogether();
    void markAllPresentTicksEveryRow();
    void savingStoresTheSheet();
    void savingTwiceKeepsOneRowPerPersonAndDay();
    void savingAfterDateChangedRefused();
    void emptySheetSavesNothing();
    void failedReadOfASavedDayOffersNothingToSave();
    void failedWriteStoresNothing();
    void failedCommitStoresNothing();
    void menuRequestBuildsOneWindowKeepingItsSheet();
};

void TestStaffAttendance::formAndStartingState()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    staffattendance screen;

    QCOMPARE(screen.objectName(), QStringLiteral("staffattendance"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("Smart Staff Attendance Module"));
    QCOMPARE(child<QLabel>(&screen, "lblHeader")->text(), QStringLiteral("STAFF ATTENDANCE MANAGEMENT"));
    auto *tabs = child<QTabWidget>(&screen, "tabWidget");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tabMarking"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("✅ Mark Daily Attendance"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("📊 View && Export Reports")); // shown with one "&"
    QCOMPARE(child<QLabel>(&screen, "lblSummary")->text(), QStringLiteral("Total Staff Loaded: 0"));
    // The sheet date starts on the frozen day, and the report range runs from seven days earlier
    // to that same day.
    QCOMPARE(sheetDate(&screen)->date(), testDay());
    QCOMPARE(child<QDateEdit>(&screen, "dateFrom")->date(), testDay().addDays(-7));
    QCOMPARE(child<QDateEdit>(&screen, "dateTo")->date(), testDay());
    QVERIFY(sheetDate(&screen)->calendarPopup());

    QTableWidget *table = sheet(&screen);
    QCOMPARE(headerTexts(table), (QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                              QStringLiteral("Designation"), QStringLiteral("Present"),
                                              QStringLiteral("Remarks (If Absent)")}));
    QCOMPARE(table->rowCount(), 0);
    // The Present column is sized to its checkboxes, while the remarks column takes the remaining
    // width.
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::ResizeToContents);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(4), QHeaderView::Stretch);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(table->alternatingRowColors());
    QCOMPARE(headerTexts(child<QTableWidget>(&screen, "tableReport")),
             (QStringList{QStringLiteral("Date"), QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                          QStringLiteral("Status")}));
    QVERIFY(prompts.messages().isEmpty());
}

// A day with no stored rows lists only active staff, each ticked Present with the status choice
// disabled.
void TestStaffAttendance::dayWithoutSheetListsActiveStaffPresent()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    // The padding is expected to be trimmed from both name and designation.
    insertStaffRow(fixture, QStringLiteral(" Asha Rao "), QStringLiteral(" Teacher "), QStringLiteral("9000000001"));
    // This person has left and must not appear; the other two keep their staff IDs, 1 and 3.
    insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"), QStringLiteral("9000000002"),
                   QStringLiteral("Left"));
    insertStaffRow(fixture, QStringLiteral("Bilal Khan"), QStringLiteral("Accountant"), QStringLiteral("9000000003"));
    // Another day's sheet does not count for this one.
    storeRow(fixture, QStringLiteral("2025-06-09"), QStringLiteral("1"), QStringLiteral("Asha Rao"),
             QStringLiteral("Absent"));

    staffattendance screen;
    loadSheet(&screen, testDay());

    QTableWidget *table = sheet(&screen);
    QCOMPARE(table->rowCount(), 2);
    // Of each row, only the ID, name and designation columns are compared.
    QCOMPARE(rowTexts(table, 0).mid(0, 3),
             (QStringList{QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("Teacher")}));
    QCOMPARE(rowTexts(table, 1).mid(0, 3),
             (QStringList{QStringLiteral("3"), QStringLiteral("Bilal Khan"), QStringLiteral("Accountant")}));
    for (int row = 0; row < 2; ++row) {
        QVERIFY(tickBox(&screen, row)->isChecked());
        QCOMPARE(statusChoice(&screen, row)->currentText(), QStringLiteral("Present"));
        // While a row is ticked, its status choice is disabled and cannot be typed into.
        QVERIFY(!statusChoice(&screen, row)->isEnabled());
        QVERIFY(!statusChoice(&screen, row)->isEditable());
        QCOMPARE(comboItems(statusChoice(&screen, row)),
                 (QStringList{QStringLiteral("Present"), QStringLiteral("Absent"), QStringLiteral("Leave"),
                              QStringLiteral("Half Day")}));
        // The ID and name are what a save stores: not open to editing.
        QVERIFY(!(table->item(row, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(table->item(row, 1)->flags() & Qt::ItemIsEditable));
        // Designation stays editable, unlike the ID and name.
        QVERIFY(table->item(row, 2)->flags() & Qt::ItemIsEditable);
    }
    QCOMPARE(child<QLabel>(&screen, "lblSummary")->text(), QStringLiteral("Total Staff Loaded: 2"));
    // The one stored row is the 9 June one written above; loading a sheet adds no row of its own.
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 1); // loading writes nothing
}

// Once a day has stored rows, the grid lists those rows rather than the staff table: a departed
// member shows, a deleted ID shows, and an active member with no row for the day does not.
void TestStaffAttendance::dayWithSheetListsItsRows()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    // insertStaffRow returns the new row's ID, which is then changed to 9.
    const QString nine = QString::number(insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"),
                                                        QStringLiteral("9000000001"), QStringLiteral("Left")));
    fixture.exec(QStringLiteral("UPDATE staff_master SET id = 9 WHERE id = ?"), {nine});
    // Designation is NULL here, and the grid has to show a default for it.
    fixture.exec(QStringLiteral("INSERT INTO staff_master (id, staff_name, designation, status) "
                                "VALUES (12, 'No Title', NULL, 'Active')"));
    insertStaffRow(fixture, QStringLiteral("Joined Later"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    const QString day = QStringLiteral("2025-06-02");
    // No staff row exists with ID 10.
    storeRow(fixture, day, QStringLiteral("10"), QStringLiteral("Deleted Record"), QStringLiteral("Leave"));
    storeRow(fixture, day, QStringLiteral("9"), QStringLiteral("Asha R."), QStringLiteral("Present"));
    storeRow(fixture, day, QStringLiteral("12"), QStringLiteral("No Title"), QStringLiteral("Half Day"));

    staffattendance screen;
    loadSheet(&screen, QDate(2025, 6, 2));

    QTableWidget *table = sheet(&screen);
    QCOMPARE(table->rowCount(), 3);
    // The name comes from the stored row ("Asha R."), but the designation from the staff table;
    // rows with no staff row or a NULL designation show "Staff". Rows stored as 10, 9, 12 appear
    // as 9, 10, 12.
    QCOMPARE(rowTexts(table, 0).mid(0, 3),
             (QStringList{QStringLiteral("9"), QStringLiteral("Asha R."), QStringLiteral("Teacher")}));
    QCOMPARE(rowTexts(table, 1).mid(0, 3),
             (QStringList{QStringLiteral("10"), QStringLiteral("Deleted Record"), QStringLiteral("Staff")}));
    QCOMPARE(rowTexts(table, 2).mid(0, 3),
             (QStringList{QStringLiteral("12"), QStringLiteral("No Title"), QStringLiteral("Staff")}));
    QCOMPARE(statusChoice(&screen, 1)->currentText(), QStringLiteral("Leave"));
    QCOMPARE(statusChoice(&screen, 2)->currentText(), QStringLiteral("Half Day"));
    QCOMPARE(child<QLabel>(&screen, "lblSummary")->text(), QStringLiteral("Total Staff Loaded: 3"));
}

// Each row gives a stored status, whether it loads ticked, what the choice shows, and what a
// resave stores. Only exact "Present" or empty ticks; " Half Day " is trimmed and matched;
// "present" and unknown wording load unticked with the choice on its first item, so they are
// resaved as "Present".
void TestStaffAttendance::statusOfSavedRowDecidesTick_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("savedAgain");
    QTest::newRow("present") << QStringLiteral("Present") << true << QStringLiteral("Present") << QStringLiteral("Present");
    QTest::newRow("absent") << QStringLiteral("Absent") << false << QStringLiteral("Absent") << QStringLiteral("Absent");
    QTest::newRow("leave") << QStringLiteral("Leave") << false << QStringLiteral("Leave") << QStringLiteral("Leave");
    QTest::newRow("half day") << QStringLiteral(" Half Day ") << false << QStringLiteral("Half Day")
                              << QStringLiteral("Half Day");
    QTest::newRow("empty") << QString() << true << QStringLiteral("Present") << QStringLiteral("Present");
    QTest::newRow("other letter case") << QStringLiteral("present") << false << QStringLiteral("Present")
                                       << QStringLiteral("Present");
    QTest::newRow("other wording") << QStringLiteral("On Duty") << false << QStringLiteral("Present")
                                   << QStringLiteral("Present");
}

void TestStaffAttendance::statusOfSavedRowDecidesTick()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    QFETCH(QString, shown);
    QFETCH(QString, savedAgain);
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    // No staff row exists, so the grid is built from the stored row alone.
    storeRow(fixture, QStringLiteral("2025-06-10"), QStringLiteral("1"), QStringLiteral("Asha Rao"), stored);

    staffattendance screen;
    loadSheet(&screen, testDay());
    QCOMPARE(tickBox(&screen, 0)->isChecked(), ticked);
    QCOMPARE(statusChoice(&screen, 0)->currentText(), shown);
    // The choice is enabled exactly when the row is unticked.
    QCOMPARE(statusChoice(&screen, 0)->isEnabled(), !ticked);

    // The resave overwrites the same person's row for the day, so only one row is expected back.
    save(&screen);
    QCOMPARE(storedDay(fixture, QStringLiteral("2025-06-10")),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Asha Rao"), savedAgain}}));
}

void TestStaffAttendance::tickAndChoiceStayTogether()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeRow(fixture, QStringLiteral("2025-06-10"), QStringLiteral("1"), QStringLiteral("Asha Rao"),
             QStringLiteral("Leave"));

    staffattendance screen;
    loadSheet(&screen, testDay());
    QCheckBox *tick = tickBox(&screen, 0);
    QComboBox *choice = statusChoice(&screen, 0);

    // Ticking forces "Present" and disables the choice.
    tick->setChecked(true);
    QCOMPARE(choice->currentText(), QStringLiteral("Present"));
    QVERIFY(!choice->isEnabled());
    // Unticking sets "Absent" even though the row was loaded as "Leave".
    tick->setChecked(false); // "Absent", whatever it was before
    QCOMPARE(choice->currentText(), QStringLiteral("Absent"));
    QVERIFY(choice->isEnabled());
    choice->setCurrentText(QStringLiteral("Half Day"));
    save(&screen);
    // The saved status is whatever the choice shows when saving.
    QCOMPARE(storedDay(fixture, QStringLiteral("2025-06-10")).first().last(), QStringLiteral("Half Day"));
}

void TestStaffAttendance::markAllPresentTicksEveryRow()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    staffattendance screen;
    // On an empty grid the button changes nothing and shows no message.
    child<QPushButton>(&screen, "btnMarkAllPresent")->click(); // empty sheet: nothing happens
    QCOMPARE(sheet(&screen)->rowCount(), 0);

    storeRow(fixture, QStringLiteral("2025-06-10"), QStringLiteral("1"), QStringLiteral("Asha Rao"),
             QStringLiteral("Absent"));
    storeRow(fixture, QStringLiteral("2025-06-10"), QStringLiteral("2"), QStringLiteral("Bilal Khan"),
             QStringLiteral("Present"));
    storeRow(fixture, QStringLiteral("2025-06-10"), QStringLiteral("3"), QStringLiteral("Chitra Iyer"),
             QStringLiteral("Half Day"));
    // The three rows are stored after the screen exists, but the grid reads them on this load.
    loadSheet(&screen, testDay());
    child<QPushButton>(&screen, "btnMarkAllPresent")->click();

    for (int row = 0; row < 3; ++row) {
        QVERIFY(tickBox(&screen, row)->isChecked());
        QCOMPARE(statusChoice(&screen, row)->currentText(), QStringLiteral("Present"));
        QVERIFY(!statusChoice(&screen, row)->isEnabled());
    }
    QVERIFY(prompts.messages().isEmpty());
}

// When the day's stored marks cannot be read, no all-Present sheet is
// offered: saved, it would overwrite the stored Absent and Leave marks.
void TestStaffAttendance::failedReadOfASavedDayOffersNothingToSave()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Bilal Khan"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    const QString day = QStringLiteral("2025-06-02");
    storeRow(fixture, day, QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("Absent"));
    storeRow(fixture, day, QStringLiteral("2"), QStringLiteral("Bilal Khan"), QStringLiteral("Leave"));
    staffattendance screen;

    // The rename hides the attendance table only for the load, so the read of stored marks fails
    // while the staff table stays readable.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE staff_attendance RENAME TO staff_attendance_away")));
    loadSheet(&screen, QDate(2025, 6, 2));
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE staff_attendance_away RENAME TO staff_attendance")));

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    // The date appears in day-month name-year form.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to load attendance for 02-Jun-2025."));
    // The grid stays empty rather than falling back to the active staff ticked Present.
    QCOMPARE(sheet(&screen)->rowCount(), 0);
    save(&screen);
    // Saving the empty grid adds no message and writes nothing.
    QCOMPARE(prompts.messages().size(), 1);
    const QList<QStringList> marks{{QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("Absent")},
                                   {QStringLiteral("2"), QStringLiteral("Bilal Khan"), QStringLiteral("Leave")}};
    QCOMPARE(storedDay(fixture, day), marks);

    // Once it loads, the day shows its stored marks and saves them unchanged.
    loadSheet(&screen, QDate(2025, 6, 2));
    QCOMPARE(statusChoice(&screen, 0)->currentText(), QStringLiteral("Absent"));
    QCOMPARE(statusChoice(&screen, 1)->currentText(), QStringLiteral("Leave"));
    save(&screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(storedDay(fixture, day), marks);
}

void TestStaffAttendance::savingStoresTheSheet()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Bilal Khan"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));

    staffattendance screen;
    loadSheet(&screen, QDate(2025, 6, 3));
    // Unticking row 1 makes it "Absent", and the choice is then set to "Leave".
    tickBox(&screen, 1)->setChecked(false);
    statusChoice(&screen, 1)->setCurrentText(QStringLiteral("Leave"));
    save(&screen);

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The success message counts the rows saved.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Attendance saved for 2 staff members."));
    QCOMPARE(storedDay(fixture, QStringLiteral("2025-06-03")),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("Present")},
                                 {QStringLiteral("2"), QStringLiteral("Bilal Khan"), QStringLiteral("Leave")}}));
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 2);
}

void TestStaffAttendance::savingTwiceKeepsOneRowPerPersonAndDay()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Bilal Khan"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    staffattendance screen;
    loadSheet(&screen, testDay());
    // The first save stores both people as Present, and the grid is not reloaded afterwards.
    save(&screen);
    // Someone stored for the day who is not on the grid keeps the row.
    storeRow(fixture, QStringLiteral("2025-06-10"), QStringLiteral("7"), QStringLiteral("Not On Grid"),
             QStringLiteral("Absent"));
    // Unticking row 0 makes it Absent for the second save.
    tickBox(&screen, 0)->setChecked(false);
    save(&screen);

    // The second save replaces the two grid rows instead of adding new ones, and keeps the stored
    // row that is not on the grid.
    QCOMPARE(storedDay(fixture, QStringLiteral("2025-06-10")),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("Absent")},
                                 {QStringLiteral("2"), QStringLiteral("Bilal Khan"), QStringLiteral("Present")},
                                 {QStringLiteral("7"), QStringLiteral("Not On Grid"), QStringLiteral("Absent")}}));
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Success"), QStringLiteral("Success")}));
}

// The grid is one day's sheet: it is never stored under another day.
void TestStaffAttendance::savingAfterDateChangedRefused()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeRow(fixture, QStringLiteral("2025-06-09"), QStringLiteral("1"), QStringLiteral("Asha Rao"),
             QStringLiteral("Absent"));

    staffattendance screen;
    loadSheet(&screen, QDate(2025, 6, 9));
    // The date changes without Load Staff being pressed, so the grid still belongs to 9 June.
    sheetDate(&screen)->setDate(testDay());
    save(&screen);

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Date Changed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("The staff list was loaded for 09-Jun-2025, but the date now shows 10-Jun-2025.\n\n"
                            "Press \"Load Staff\" to load 10-Jun-2025, or set the date back to 09-Jun-2025, "
                            "before saving."));
    // Nothing is written: the 9 June row stays as it was.
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 1);
    QCOMPARE(sheet(&screen)->rowCount(), 1); // kept for a second try

    // Set back, the sheet saves under its own day.
    sheetDate(&screen)->setDate(QDate(2025, 6, 9));
    // With the date set back, the grid is saved under 9 June, its own day.
    tickBox(&screen, 0)->setChecked(true);
    save(&screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(storedDay(fixture, QStringLiteral("2025-06-09")).first().last(), QStringLiteral("Present"));
    // No row was ever written under 10 June.
    QVERIFY(storedDay(fixture, QStringLiteral("2025-06-10")).isEmpty());
}

void TestStaffAttendance::emptySheetSavesNothing()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    staffattendance screen;
    // Saving before any load shows nothing; a load that finds no staff then saves nothing as well.
    save(&screen);
    loadSheet(&screen, testDay()); // no staff at all
    save(&screen);

    QVERIFY(prompts.prompts().isEmpty());
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 0);
    QCOMPARE(child<QLabel>(&screen, "lblSummary")->text(), QStringLiteral("Total Staff Loaded: 0"));
}

void TestStaffAttendance::failedWriteStoresNothing()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));
    insertStaffRow(fixture, QStringLiteral("Bilal Khan"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    // The trigger refuses only the second person's row, after the first row has already been
    // written in the same save.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON staff_attendance "
                                        "WHEN NEW.staff_id = '2' BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    staffattendance screen;
    loadSheet(&screen, testDay());
    save(&screen);

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to save attendance."));
    // No row is left stored, so a save either writes the whole sheet or nothing.
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 0);
    // The grid is kept so the user can try again.
    QCOMPARE(sheet(&screen)->rowCount(), 2);
}

// A commit the database refuses is a failed save, never "Success".
void TestStaffAttendance::failedCommitStoresNothing()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));
    // A foreign key checked only at commit, broken by every attendance row.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)")));
    // DEFERRABLE INITIALLY DEFERRED delays the key check to commit time, so every insert succeeds
    // and only the commit fails.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE guard_child (ref INTEGER REFERENCES guard_parent(id) "
                                        "DEFERRABLE INITIALLY DEFERRED)")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER guard AFTER INSERT ON staff_attendance "
                                        "BEGIN INSERT INTO guard_child VALUES (999); END")));

    staffattendance screen;
    loadSheet(&screen, testDay());
    save(&screen);

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Error")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to save attendance."));
    // After the refused commit, neither the attendance rows nor the rows the trigger added remain.
    QCOMPARE(fixture.count(QStringLiteral("staff_attendance")), 0);
    QCOMPARE(fixture.count(QStringLiteral("guard_child")), 0);
}

void TestStaffAttendance::menuRequestBuildsOneWindowKeepingItsSheet()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));
    MainWindow window;
    // No attendance window exists before the menu action is used.
    QVERIFY(windowsNamed(QStringLiteral("staffattendance")).isEmpty());

    QAction *action = window.findChild<QAction *>(QStringLiteral("actionStaff_Attendance"));
    QVERIFY(action);
    action->trigger();
    QWidget *screen = onlyWindow(QStringLiteral("staffattendance"));
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    // The window is opened as a top-level window, with no parent widget.
    QVERIFY(!screen->parentWidget());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Smart Staff Attendance Module"));
    // Opening the window does not load the sheet; only Load Staff does.
    QCOMPARE(sheet(screen)->rowCount(), 0); // nothing loads before "Load Staff"

    loadSheet(screen, QDate(2025, 6, 2));
    // Closing leaves the window in existence, and a new staff member is added while it is closed.
    screen->close();
    insertStaffRow(fixture, QStringLiteral("Bilal Khan"), QStringLiteral("Clerk"), QStringLiteral("9000000002"));
    // The action shows the same window again, keeping its date and its one-row grid; the staff
    // member added meanwhile is not picked up.
    action->trigger();
    QCOMPARE(onlyWindow(QStringLiteral("staffattendance")), screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(sheetDate(screen)->date(), QDate(2025, 6, 2));
    QCOMPARE(sheet(screen)->rowCount(), 1);
}

QTEST_MAIN(TestStaffAttendance)
#include "tst_staffattendance.moc"
