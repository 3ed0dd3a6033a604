// The staff directory driven through its widgets: live search and designation filter, the count, refresh, edit windows, the main window's request.
#include "app/mainwindow.h"
#include "directorytestutil.h"
#include "staff/staffmaster.h"
#include "staff/viewstaff.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QGroupBox>
#include <QPointer>

using namespace DirectoryTest;

namespace {

// Five members whose names, mobiles, e-mails and designations tell the
// search and filter cases apart.
void insertSearchFixture(const TestDatabase &fixture)
{
    // The five rows take ids 1 to 5 in insertion order, and every expected id list in the search
    // cases relies on that.
    insertFullRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher"), QStringLiteral("9876500000"),
                            QStringLiteral("asha@school.in")});
    // The fifth value sets the status, so Binu is stored as Left with no e-mail.
    insertFullRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000022222"),
                            QString(), QStringLiteral("Left")});
    // The percent sign in the name and the upper-case e-mail feed the wildcard and letter-case
    // search cases.
    insertFullRow(fixture, {QStringLiteral("Chitra 50% Nair"), QStringLiteral("Accountant"),
                            QStringLiteral("8000033333"), QStringLiteral("CHITRA@school.in")});
    // The underscore and the empty designation feed the underscore and designation cases.
    insertFullRow(fixture, {QStringLiteral("Dev_Anand"), QString(), QStringLiteral("7000044444"), QString()});
    // The lower-case designation is why filtering on "Principal" finds nothing.
    insertFullRow(fixture, {QStringLiteral("Esha Rao Kumar"), QStringLiteral("principal"),
                            QStringLiteral("6000055555"), QString()});
    // Row 4 ends up with a NULL e-mail. The search has to skip it without error, while the other
    // rows keep whatever insertFullRow wrote for a missing e-mail.
    fixture.exec(QStringLiteral("UPDATE staff_master SET email = NULL WHERE id = 4"));
}

// Column 0 holds the employee IDs, read in display order.
QStringList ids(const QTableWidget *table)
{
    return columnTexts(table, 0);
}

// Counts the open staffmaster windows, i.e. editors opened from the directory.
int editorCount()
{
    return windowsNamed(QStringLiteral("staffmaster")).size();
}

} // namespace

// Drives the standalone directory screen through its widgets. Directory gathers the screen's
// table, search box, designation combo, count label and buttons, and each test starts from a fresh
// database.
class TestViewStaff : public QObject
{
    Q_OBJECT

private slots:
    void openingListsEveryMemberWhateverTheStatus();
    void emptyRegisterCountsZero();
    void filtersNarrowTheListLive_data();
    void filtersNarrowTheListLive();
    void searchFindsTextInsideTheId();
    void refreshClearsBothFiltersAndReloads();
    void failedQueryReportedWithEmptyList();
    void editWithoutSelectionWarns();
    void eachEditOpensItsOwnWindowDeletedOnClose();
    void editorSaveReachesDirectoryAtItsNextReload();
    void editorForVanishedMemberWritesNothing();
    void mainWindowBuildsDirectoryAndReloadsItOnRequest();
};

// Leading and trailing blanks in the name and mobile are trimmed for display, and no status is
// filtered out.
void TestViewStaff::openingListsEveryMemberWhateverTheStatus()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertFullRow(fixture, {QStringLiteral(" Asha Rao "), QStringLiteral("PGT Teacher"), QStringLiteral(" 9876500000 "),
                            QStringLiteral("asha@school.in")});
    insertFullRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk"), QStringLiteral("9000022222"),
                            QString(), QStringLiteral("Left")});
    insertFullRow(fixture, {QStringLiteral("Chitra Nair"), QStringLiteral("Accountant"), QStringLiteral("8000033333"),
                            QString(), QStringLiteral("active")});

    viewstaff screen;
    Directory directory(&screen);
    QCOMPARE(screen.objectName(), QStringLiteral("viewstaff"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("Staff Directory / View Staff"));
    QCOMPARE(screen.size(), QSize(1000, 700));
    QCOMPARE(screen.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
             Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QVERIFY(!screen.parentWidget());
    // The ampersand is shown as one, not taken for a keyboard mnemonic.
    QCOMPARE(child<QGroupBox>(&screen, "filterGroup")->title().replace(QStringLiteral("&&"), QStringLiteral("&")),
             QStringLiteral("Search & Filters"));
    QCOMPARE(child<QLabel>(&screen, "lblTitle")->text(), QStringLiteral("STAFF DIRECTORY & RECORDS"));

    QStringList designationItems{QStringLiteral("--- All Designations ---")};
    designationItems << QStringLiteral("Principal") << QStringLiteral("Vice Principal") << QStringLiteral("PGT Teacher")
                     << QStringLiteral("TGT Teacher") << QStringLiteral("PRT Teacher") << QStringLiteral("Accountant")
                     << QStringLiteral("Clerk") << QStringLiteral("Lab Assistant") << QStringLiteral("Hostel Warden")
                     << QStringLiteral("Security Guard") << QStringLiteral("Bus Driver")
                     << QStringLiteral("Peon / Attendant") << QStringLiteral("Sweeper");
    QCOMPARE(comboItems(directory.designation), designationItems);
    QCOMPARE(directory.designation->currentIndex(), 0);

    QCOMPARE(headerTexts(directory.table),
             (QStringList{QStringLiteral("Employee ID"), QStringLiteral("Staff Full Name"),
                          QStringLiteral("Designation / Role"), QStringLiteral("Mobile Number"),
                          QStringLiteral("Official Email ID"), QStringLiteral("Profile Status")}));
    // Row 0 was inserted without a status and shows Active.
    QCOMPARE(rowTexts(directory.table, 0),
             (QStringList{QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher"),
                          QStringLiteral("9876500000"), QStringLiteral("asha@school.in"), QStringLiteral("Active")}));
    QCOMPARE(ids(directory.table), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 3"));

    // Only the exact text "Active" is drawn bold in green. Row 2's "active" differs in case and
    // gets no styling, just like "Left".
    QTableWidgetItem *active = directory.table->item(0, 5);
    QVERIFY(active->font().bold());
    QCOMPARE(active->foreground().color(), QColor(QStringLiteral("#16A34A")));
    for (int row : {1, 2}) { // "Left" and a status that is not exactly "Active"
        QTableWidgetItem *other = directory.table->item(row, 5);
        QVERIFY(!other->font().bold());
        QCOMPARE(other->foreground().style(), Qt::NoBrush);
    }
    QCOMPARE(directory.table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(directory.table->item(0, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(directory.table->item(0, 5)->textAlignment(), int(Qt::AlignCenter));
    // Cells are read-only; edits go through the separate editor window.
    QVERIFY(!(directory.table->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(prompts.prompts().isEmpty());
}

void TestViewStaff::emptyRegisterCountsZero()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    viewstaff screen;
    Directory directory(&screen);
    QCOMPARE(directory.table->rowCount(), 0);
    QCOMPARE(directory.table->columnCount(), 6);
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 0"));
    // Searching an empty register reloads to zero rows and raises no prompt.
    directory.search->setText(QStringLiteral("anything"));
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 0"));
    QVERIFY(prompts.prompts().isEmpty());
}

void TestViewStaff::filtersNarrowTheListLive_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QStringList>("expected");
    const QString all = QStringLiteral("--- All Designations ---");
    // Index 0 of the designation combo means no designation filter, and the status is never
    // filtered, so Left is listed.
    QTest::newRow("no filter lists all, Left included") << QString() << all
        << QStringList{"1", "2", "3", "4", "5"};
    // "rao" matches Asha Rao (1) and Esha Rao Kumar (5), whatever the letter case.
    QTest::newRow("name in any letter case") << QStringLiteral("rao") << all << QStringList{"1", "5"};
    QTest::newRow("outer blanks ignored") << QStringLiteral("   Rao  ") << all << QStringList{"1", "5"};
    // The inner blank is kept, so only "Esha Rao Kumar" contains "rao k".
    QTest::newRow("inner blank counts") << QStringLiteral("Rao K") << all << QStringList{"5"};
    QTest::newRow("e-mail") << QStringLiteral("school.in") << all << QStringList{"1", "3"};
    QTest::newRow("e-mail in other case") << QStringLiteral("chitra@") << all << QStringList{"3"};
    QTest::newRow("mobile") << QStringLiteral("22222") << all << QStringList{"2"};
    // "%" and "_" are searched for as typed, not as wildcards.
    QTest::newRow("percent as typed") << QStringLiteral("50%") << all << QStringList{"3"};
    // As a wildcard, "a%k" would match "Esha Rao Kumar" (an a, then later a k). Searched
    // literally, it finds nothing.
    QTest::newRow("percent not a wildcard") << QStringLiteral("a%k") << all << QStringList{};
    // "v_a" matches the literal text inside "Dev_Anand".
    QTest::newRow("underscore as typed") << QStringLiteral("v_a") << all << QStringList{"4"};
    // As a wildcard, "s_a" would match "Esha"'s "sha". Literally, nothing contains it.
    QTest::newRow("underscore not a wildcard") << QStringLiteral("s_a") << all << QStringList{};
    QTest::newRow("nothing matches") << QStringLiteral("zzz") << all << QStringList{};
    // The designation filter finds Binu even though his status is Left.
    QTest::newRow("designation exactly") << QString() << QStringLiteral("Clerk") << QStringList{"2"};
    // Row 5's "principal" does not match "Principal", so the designation comparison is
    // case-sensitive.
    QTest::newRow("designation with case") << QString() << QStringLiteral("Principal") << QStringList{};
    QTest::newRow("search and designation both") << QStringLiteral("rao") << QStringLiteral("PGT Teacher")
        << QStringList{"1"};
    QTest::newRow("search and designation disagree") << QStringLiteral("rao") << QStringLiteral("Clerk")
        << QStringList{};
}

void TestViewStaff::filtersNarrowTheListLive()
{
    QFETCH(QString, search);
    QFETCH(QString, designation);
    QFETCH(QStringList, expected);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);

    viewstaff screen;
    Directory directory(&screen);
    QCOMPARE(directory.table->rowCount(), 5);
    // Each change reloads at once; no button is pressed.
    QVERIFY(choose(directory.designation, designation));
    directory.search->setText(search);
    QCOMPARE(ids(directory.table), expected);
    // The count label always equals the number of rows shown.
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: %1").arg(expected.size()));

    // Keystroke by keystroke, too.
    directory.search->clear();
    // Typing character by character reloads after every keystroke, and the last reload gives the
    // same list as setting the whole text.
    QTest::keyClicks(directory.search, search);
    QCOMPARE(ids(directory.table), expected);
    QVERIFY(prompts.prompts().isEmpty());
}

// Twenty-one rows are named "Member aaa" to "Member uuu", with mobiles built from the same
// letters. A search for "1" can then match only through the ID column.
void TestViewStaff::searchFindsTextInsideTheId()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Names, mobiles and e-mails free of the digit 1.
    for (int i = 0; i < 21; ++i) {
        const QString letters = QString(QChar(u'a' + i)).repeated(3);
        insertFullRow(fixture, {QStringLiteral("Member ") + letters, QStringLiteral("Clerk"),
                                QStringLiteral("mobile-") + letters, QString()});
    }
    viewstaff screen;
    Directory directory(&screen);
    directory.search->setText(QStringLiteral("1"));
    // The ids containing the digit 1 are 1, 10 to 19 and 21, twelve in all. Ids 2 to 9 and 20 drop
    // out.
    QCOMPARE(ids(directory.table), (QStringList{"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
                                                "21"}));
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 12"));
}

void TestViewStaff::refreshClearsBothFiltersAndReloads()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    viewstaff screen;
    Directory directory(&screen);
    QVERIFY(choose(directory.designation, QStringLiteral("PGT Teacher")));
    directory.search->setText(QStringLiteral("rao"));
    QCOMPARE(ids(directory.table), QStringList{"1"});

    // The list changes only when it reloads.
    insertFullRow(fixture, {QStringLiteral("Farah Khan"), QStringLiteral("Sweeper"), QStringLiteral("5000066666")});
    // A row inserted behind the screen's back is not shown until something reloads.
    QCOMPARE(ids(directory.table), QStringList{"1"});

    // Refresh resets both filters before reloading, so all six rows come back, including the new
    // one.
    directory.refresh->click();
    QVERIFY(directory.search->text().isEmpty());
    QCOMPARE(directory.designation->currentIndex(), 0);
    QCOMPARE(ids(directory.table), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 6"));
    QVERIFY(prompts.prompts().isEmpty());
}

void TestViewStaff::failedQueryReportedWithEmptyList()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    viewstaff screen;
    Directory directory(&screen);
    QCOMPARE(directory.table->rowCount(), 5);

    // Renaming the table makes the next reload's query fail.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE staff_master RENAME TO staff_master_moved")));
    directory.search->setText(QStringLiteral("rao"));

    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Query Fail Exception"));
    // The fixed prefix is followed by the database's own error text, which names the missing
    // table.
    QVERIFY2(box.text.startsWith(QStringLiteral("Failed to compile live directory filtering data arrays: "))
                 && box.text.contains(QStringLiteral("staff_master")),
             qPrintable(box.text));
    // After the failure the table is cleared rather than left showing the old five rows.
    QCOMPARE(directory.table->rowCount(), 0);
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 0"));
}

void TestViewStaff::editWithoutSelectionWarns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    viewstaff screen;
    Directory directory(&screen);
    QCOMPARE(directory.table->currentRow(), -1);

    directory.edit->click();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Missing"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please highlight a staff profile row from the table first."));
    QCOMPARE(editorCount(), 0);

    // A reload leaves no current row behind either.
    QVERIFY(directory.pick(2));
    directory.search->setText(QStringLiteral("Binu"));
    directory.edit->click();
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Selection Missing"), QStringLiteral("Selection Missing")}));
    QCOMPARE(editorCount(), 0);
}

// Each edit click builds a separate top-level editor for the selected member, and each deletes
// itself when closed.
void TestViewStaff::eachEditOpensItsOwnWindowDeletedOnClose()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    viewstaff screen;
    Directory directory(&screen);

    QVERIFY(directory.pick(3));
    directory.edit->click();
    directory.edit->click();
    const QList<QWidget *> editors = windowsNamed(QStringLiteral("staffmaster"));
    QCOMPARE(editors.size(), 2);
    for (QWidget *window : editors) {
        auto *editor = qobject_cast<staffmaster *>(window);
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->parentWidget());
        QVERIFY(editor->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Staff Record"));
        QCOMPARE(editor->currentRecordId(), 3);
        QCOMPARE(child<QLineEdit>(editor, "txtStaffName")->text(), QStringLiteral("Chitra 50% Nair"));
        QCOMPARE(child<QComboBox>(editor, "cmbDesignation")->currentText(), QStringLiteral("Accountant"));
    }
    QVERIFY(editors.at(0) != editors.at(1));

    QPointer<QWidget> closed = editors.at(0);
    QPointer<QWidget> kept = editors.at(1);
    closed->close();
    // WA_DeleteOnClose schedules a deferred delete. Flushing the posted DeferredDelete events
    // makes it happen now, so the QPointer goes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QVERIFY(!kept.isNull());
    QVERIFY(kept->isVisible());

    // Hiding the directory leaves the editor open.
    screen.show();
    // The editors have no parent, so closing the directory neither closes nor deletes them.
    screen.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!kept.isNull());
    QVERIFY(kept->isVisible());
    QVERIFY(prompts.prompts().isEmpty());
}

void TestViewStaff::editorSaveReachesDirectoryAtItsNextReload()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    viewstaff screen;
    Directory directory(&screen);

    QVERIFY(directory.pick(2));
    directory.edit->click();
    auto *editor = qobject_cast<staffmaster *>(onlyWindow(QStringLiteral("staffmaster")));
    QVERIFY(editor);
    child<QLineEdit>(editor, "txtStaffName")->setText(QStringLiteral("Binu Das Menon"));
    child<QLineEdit>(editor, "txtEmail")->setText(QStringLiteral("binu@school.in"));
    // The update keeps Binu's Left status. Only the edited fields change, and the row count stays
    // at five.
    child<QPushButton>(editor, "btnSaveStaff")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, email, status FROM staff_master WHERE id = 2")),
             (QList<QStringList>{{QStringLiteral("Binu Das Menon"), QStringLiteral("binu@school.in"),
                                  QStringLiteral("Left")}}));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 5);

    // The directory is not told; it shows the change once it reloads.
    QCOMPARE(itemText(directory.table, 1, 1), QStringLiteral("Binu Das"));
    // loadStaffDirectory is the same public reload the filters use, run here by hand.
    screen.loadStaffDirectory();
    QCOMPARE(rowTexts(directory.table, 1),
             (QStringList{QStringLiteral("2"), QStringLiteral("Binu Das Menon"), QStringLiteral("Clerk"),
                          QStringLiteral("9000022222"), QStringLiteral("binu@school.in"), QStringLiteral("Left")}));
}

void TestViewStaff::editorForVanishedMemberWritesNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    viewstaff screen;
    Directory directory(&screen);

    // Row 4 is picked and then deleted from the database, so the editor is opened for an id that
    // no longer exists.
    QVERIFY(directory.pick(4));
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM staff_master WHERE id = 4")));
    directory.edit->click();
    auto *editor = qobject_cast<staffmaster *>(onlyWindow(QStringLiteral("staffmaster")));
    QVERIFY(editor);
    QCOMPARE(editor->currentRecordId(), 4);
    // The editor keeps id 4 but finds nothing to load, so its fields start empty.
    QVERIFY(child<QLineEdit>(editor, "txtStaffName")->text().isEmpty());

    child<QLineEdit>(editor, "txtStaffName")->setText(QStringLiteral("Dev Anand"));
    child<QLineEdit>(editor, "txtMobile")->setText(QStringLiteral("7000044444"));
    QVERIFY(choose(child<QComboBox>(editor, "cmbDesignation"), QStringLiteral("Clerk")));
    child<QPushButton>(editor, "btnSaveStaff")->click();

    // The register reports the update that reached no row instead of success.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    // The count stays at four, so the save did not fall back to inserting a new row.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 4);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM staff_master WHERE mobile = '7000044444'")).toInt(), 0);
}

void TestViewStaff::mainWindowBuildsDirectoryAndReloadsItOnRequest()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertSearchFixture(fixture);
    MainWindow window;
    QVERIFY(windowsNamed(QStringLiteral("viewstaff")).isEmpty());

    // Asking the main window for the directory builds it hidden and already loaded with the five
    // rows.
    QWidget *built = window.viewStaffScreen();
    QCOMPARE(onlyWindow(QStringLiteral("viewstaff")), built);
    QVERIFY(!built->isVisible());
    Directory directory(built);
    QCOMPARE(directory.table->rowCount(), 5);

    QAction *action = window.findChild<QAction *>(QStringLiteral("actionVew_Staff"));
    QVERIFY(action);
    action->trigger();
    QCOMPARE(onlyWindow(QStringLiteral("viewstaff")), built);
    QVERIFY(built->isVisible());
    // The request gives the screen a title that differs from the one set when the screen is built
    // on its own.
    QCOMPARE(built->windowTitle(), QStringLiteral("Staff Directory Look-up Register"));

    // The filters survive closing; the next request reloads with them.
    directory.search->setText(QStringLiteral("rao"));
    built->close();
    QVERIFY(!built->isVisible());
    // Gita Rao gets id 6 and is added after closing. The next request reloads with the kept "rao"
    // filter, so the list becomes 1, 5 and 6.
    insertFullRow(fixture, {QStringLiteral("Gita Rao"), QStringLiteral("Clerk"), QStringLiteral("5000077777")});
    window.triggerViewStaff();
    QCOMPARE(onlyWindow(QStringLiteral("viewstaff")), built);
    QVERIFY(built->isVisible());
    QCOMPARE(directory.search->text(), QStringLiteral("rao"));
    QCOMPARE(ids(directory.table), (QStringList{"1", "5", "6"}));
    QCOMPARE(directory.count->text(), QStringLiteral("Total Staff Members: 3"));
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestViewStaff)
#include "tst_viewstaff.moc"
