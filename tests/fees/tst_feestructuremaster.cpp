// The fee structure master driven through its widgets: loading, saving, the guards and the save keys.
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/textformat.h"
#include "fees/feestructuremaster.h"
#include "feetestutil.h"
#include "support/keptfigures.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using namespace FeeTest;

namespace {

// Used twice: as the combo entry that picks the college-wide structure, and as the class_name
// under which that structure's rows are stored and queried.
const QString kGlobal = QStringLiteral("College Default (Global)");

// A fresh database on 6 October 2025 (the fixture itself resets the clock).
struct Fixture : TestDatabase
{
    // Pinning the clock makes 2025-2026 the current session. Every test below that loads without
    // naming a session relies on it, and cleanup() puts the clock back after each test.
    Fixture() { Clock::setNow(QDateTime(QDate(2025, 10, 6), QTime(10, 0))); }
};

// Bundles a freshly built window with handles to its widgets, found by object name. The window
// member is declared first, so it is built before the default member initializers below search it
// for children.
struct Screen
{
    feestructuremaster window;
    QComboBox *classes = child<QComboBox>(&window, "cmbClass");
    QComboBox *sessions = child<QComboBox>(&window, "cmbSession");
    QTableWidget *grid = child<QTableWidget>(&window, "tableFeeStructure");
    QLabel *total = child<QLabel>(&window, "lblTotal");
    QLabel *otherFees = child<QLabel>(&window, "lblOtherFees");

    // Selects by visible text, then clicks Load. findText gives -1 for a text the combo lacks,
    // which leaves nothing selected. An empty session keeps whatever session the combo already
    // shows.
    void load(const QString &className, const QString &session = QString())
    {
        classes->setCurrentIndex(classes->findText(className));
        if (!session.isEmpty())
            sessions->setCurrentIndex(sessions->findText(session));
        child<QPushButton>(&window, "btnLoad")->click();
    }
    // Clicks the real button, so each guard the window applies on saving runs exactly as it would
    // for a user.
    void save() { child<QPushButton>(&window, "btnSave")->click(); }
    // Compares the particular column exactly and case-sensitively, returning -1 when no row lists
    // the name.
    int rowOf(const QString &particular) const
    {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->item(row, 0)->text() == particular)
                return row;
        }
        return -1;
    }
    // The window treats a changed cell as an edit, so the total label follows at once, as the
    // loading test checks. This helper and the one below expect a particular the grid lists.
    void type(const QString &particular, const QString &amount) { grid->item(rowOf(particular), 1)->setText(amount); }
    QString shown(const QString &particular) const { return grid->item(rowOf(particular), 1)->text(); }
};

// Returns name and amount pairs for one class and session, ordered by name so comparisons do not
// depend on write order. Amounts come back as the database holds them, e.g. "1200" rather than
// "1200.00".
QList<QStringList> stored(const TestDatabase &fixture, const QString &className, const QString &session)
{
    return fixture.rows(QStringLiteral("SELECT particular_name, amount FROM fee_structure_master WHERE class_name = ? "
                                       "AND academic_session = ? ORDER BY particular_name"),
                        {className, session});
}

// Reads only the 2025-2026 session, the one the fixture's clock makes current. The result is the
// stored value as text, so a cleared cell saved as zero reads "0".
QString storedAmount(const TestDatabase &fixture, const QString &className, const QString &particular)
{
    return fixture.scalar(QStringLiteral("SELECT amount FROM fee_structure_master WHERE class_name = ? AND "
                                         "academic_session = '2025-2026' AND particular_name = ?"),
                          {className, particular})
        .toString();
}

} // namespace

// Each slot builds its own Fixture and Screen, so no test sees another's rows or widgets.
class TestFeeStructureMaster : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test, including those that moved the clock again after the fixture set it.
    void cleanup() { Clock::reset(); }

    void openingOffersClassesAndSessions();
    void sessionsBuiltInMarchAndApril_data();
    void sessionsBuiltInMarchAndApril();
    void loadShowsAll29ParticularsWithStoredAmounts();
    void savingTwiceKeeps29RowsWithLatestAmounts();
    void globalDefaultLoadsAndSavesUnderItsName();
    void placeholderBlocksLoadAndSave();
    void selectionDifferentFromGridRefused_data();
    void selectionDifferentFromGridRefused();
    void failedLoadReadBlocksSavingUntilALoadSucceeds();
    void amountThatIsNotANumberRefused_data();
    void amountThatIsNotANumberRefused();
    void negativeAmountRefused_data();
    void negativeAmountRefused();
    void saveKeysSave_data();
    void saveKeysSave();
    void failedWriteKeepsEarlierStructure();
    void sessionWithReceiptsAsksBeforeItsStructureChanges();
    void feeStoredUnderAnotherSpellingKeepsItsFigure_data();
    void feeStoredUnderAnotherSpellingKeepsItsFigure();
};

void TestFeeStructureMaster::openingOffersClassesAndSessions()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // The rows include a padded name, a blank name and a repeated name under another code, to show
    // how the combo cleans the list it reads.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (' Class 2 ', 'C2'), "
                                "('Class 1', 'C1'), ('', 'X'), ('Class 1', 'C1B')"));

    Screen screen;
    // Placeholder and global entry come first. Names are trimmed, the blank one is dropped and the
    // repeat is listed once. Class 2 stays ahead of Class 1, so the list follows stored order and
    // is not sorted.
    QCOMPARE(comboItems(screen.classes), (QStringList{QStringLiteral("--- Select Target Class ---"), kGlobal,
                                                      QStringLiteral("Class 2"), QStringLiteral("Class 1")}));
    QCOMPARE(screen.classes->currentIndex(), 0);
    // The fixture's clock makes this the preselected session.
    QCOMPARE(screen.sessions->currentText(), QStringLiteral("2025-2026"));
    QCOMPARE(screen.grid->rowCount(), 0);
    // Before any load the label spells "Rs. 0.00", while loaded totals use the rupee sign, so each
    // assertion compares the exact form expected.
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: Rs. 0.00"));
    QCOMPARE(screen.grid->horizontalHeaderItem(0)->text(), QStringLiteral("Fee Particular Nomenclature Head"));
    QCOMPARE(screen.grid->horizontalHeaderItem(1)->text(), QStringLiteral("Standard Assigned Amount (₹)"));
    QVERIFY(screen.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Opening the window raises no message box.
    QVERIFY(prompts.messages().isEmpty());

    // Each refresh starts from the placeholder again and sees new classes.
    screen.classes->setCurrentIndex(2);
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 3', 'C3')"));
    // Refreshing after a class was selected returns to the placeholder and rereads the table, so
    // the newly inserted Class 3 appears last.
    screen.window.loadClassCombo();
    QCOMPARE(screen.classes->currentIndex(), 0);
    QCOMPARE(screen.classes->itemText(screen.classes->count() - 1), QStringLiteral("Class 3"));
}

void TestFeeStructureMaster::sessionsBuiltInMarchAndApril_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("sessions");
    // In March the session begun the April before is still current, so the list runs one year
    // back, the current one, one ahead. From the first of April the current session moves forward
    // a year and the list with it.
    QTest::newRow("15 March 2026") << QDate(2026, 3, 15)
                                   << QStringList{QStringLiteral("2024-2025"), QStringLiteral("2025-2026"),
                                                  QStringLiteral("2026-2027")};
    QTest::newRow("1 April 2026") << QDate(2026, 4, 1)
                                  << QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"),
                                                 QStringLiteral("2027-2028")};
}

void TestFeeStructureMaster::sessionsBuiltInMarchAndApril()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, sessions);
    Fixture fixture;
    Clock::setNow(QDateTime(day, QTime(9, 0)));
    Screen screen;
    QCOMPARE(comboItems(screen.sessions), sessions);
    // The current session sits at index 1, between the previous and the next one.
    QCOMPARE(screen.sessions->currentIndex(), 1);
}

void TestFeeStructureMaster::loadShowsAll29ParticularsWithStoredAmounts()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    // " Magazine " is stored padded and Bus Fee is a name the grid does not list. Calendar is
    // stored only in the other session below.
    addStructure(fixture, QStringLiteral("Class 1"), QStringLiteral("2025-2026"),
                 {{QStringLiteral("Tuition Fee"), 1500}, {QStringLiteral(" Magazine "), 120.5},
                  {QStringLiteral("Bus Fee"), 999}});
    addStructure(fixture, QStringLiteral("Class 1"), QStringLiteral("2024-2025"), {{QStringLiteral("Calendar"), 60}});

    Screen screen;
    screen.load(QStringLiteral("Class 1"));
    // The grid lists the same 29 particulars whatever is stored. Rows 0, 6 and 28 pin the start, a
    // middle entry and the end of that fixed order.
    QCOMPARE(screen.grid->rowCount(), 29);
    QCOMPARE(screen.grid->item(0, 0)->text(), QStringLiteral("School / College Dues"));
    QCOMPARE(screen.grid->item(6, 0)->text(), QStringLiteral("Fine for Late return / damage loss of Library books"));
    QCOMPARE(screen.grid->item(28, 0)->text(), QStringLiteral("Miscellaneous"));
    QCOMPARE(screen.shown(QStringLiteral("Tuition Fee")), QStringLiteral("1500.00"));
    // The padded stored name still fills the Magazine row, so stored names are matched after
    // trimming.
    QCOMPARE(screen.shown(QStringLiteral("Magazine")), QStringLiteral("120.50"));
    // Calendar exists only for 2024-2025, so the 2025-2026 grid shows zero for it.
    QCOMPARE(screen.shown(QStringLiteral("Calendar")), QStringLiteral("0.00"));
    // A fee under a name the grid does not list is said under the grid and
    // counted in the total, as every reader of the dues counts it.
    QCOMPARE(screen.rowOf(QStringLiteral("Bus Fee")), -1);
    // The note label is shown only when the loaded class and session hold such names; the later
    // load of 2024-2025 hides it again.
    QVERIFY(!screen.otherFees->isHidden());
    QCOMPARE(screen.otherFees->text(),
             QStringLiteral("Also stored for Class 1, session 2025-2026, under names the grid does not list (counted "
                            "in the total; a save leaves them as they are):\nBus Fee: ₹ 999.00"));
    // 1500 + 120.50 + 999 = 2619.50: the unlisted Bus Fee counts in the total though it has no
    // row.
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: ₹ 2619.50"));
    // Names are read-only yet selectable. Amounts alone are editable and are right-aligned.
    QVERIFY(!(screen.grid->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(screen.grid->item(0, 0)->flags() & Qt::ItemIsSelectable);
    QVERIFY(screen.grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    QCOMPARE(screen.grid->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // An edit updates the total at once; another session loads afresh.
    screen.type(QStringLiteral("Calendar"), QStringLiteral("79.50"));
    // 2619.50 + 79.50 = 2699.00: a typed amount counts before any save.
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: ₹ 2699.00"));
    screen.load(QStringLiteral("Class 1"), QStringLiteral("2024-2025"));
    // Loading another session replaces the grid wholesale. Tuition drops back to zero, only the
    // Calendar 60 is counted, and with no unlisted fee in that session the note hides.
    QCOMPARE(screen.shown(QStringLiteral("Tuition Fee")), QStringLiteral("0.00"));
    QCOMPARE(screen.shown(QStringLiteral("Calendar")), QStringLiteral("60.00"));
    QVERIFY(screen.otherFees->isHidden());
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: ₹ 60.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeStructureMaster::savingTwiceKeeps29RowsWithLatestAmounts()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1')"));
    // Bus Fee is stored beforehand under a name outside the grid's list.
    addStructure(fixture, QStringLiteral("Class 1"), QStringLiteral("2025-2026"), {{QStringLiteral("Bus Fee"), 999}});

    Screen screen;
    screen.load(QStringLiteral("Class 1"));
    screen.type(QStringLiteral("Tuition Fee"), QStringLiteral("12000"));
    screen.type(QStringLiteral("Examination Fees"), QStringLiteral("1500.5"));
    screen.save();
    // The success message names the target and session that the save used.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Saved Successfully"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Fee structure saved successfully!\n\nTarget: Class 1\nSession: 2025-2026"));

    screen.type(QStringLiteral("Tuition Fee"), QStringLiteral("13000"));
    // A cleared cell is accepted rather than refused; it is stored as zero, as checked below.
    screen.type(QStringLiteral("Examination Fees"), QStringLiteral(""));
    screen.save();
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Saved Successfully"), QStringLiteral("Saved Successfully")}));

    // After two saves each of the 29 listed particulars still has one row, so a second save
    // updates the rows of the first rather than adding another set.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_structure_master WHERE class_name = 'Class 1' "
                                           "AND academic_session = '2025-2026' AND particular_name != 'Bus Fee'"))
                 .toInt(),
             29);
    QCOMPARE(storedAmount(fixture, QStringLiteral("Class 1"), QStringLiteral("Tuition Fee")), QStringLiteral("13000"));
    // The cleared cell is stored as 0. Miscellaneous, never typed, is stored as 0 too, since a
    // save writes every row of the grid.
    QCOMPARE(storedAmount(fixture, QStringLiteral("Class 1"), QStringLiteral("Examination Fees")), QStringLiteral("0"));
    QCOMPARE(storedAmount(fixture, QStringLiteral("Class 1"), QStringLiteral("Miscellaneous")), QStringLiteral("0"));
    // A row the grid does not show is left alone.
    QCOMPARE(storedAmount(fixture, QStringLiteral("Class 1"), QStringLiteral("Bus Fee")), QStringLiteral("999"));
}

void TestFeeStructureMaster::globalDefaultLoadsAndSavesUnderItsName()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // No classes are inserted: the global entry is offered regardless.
    addStructure(fixture, kGlobal, QStringLiteral("2026-2027"), {{QStringLiteral("Development Fund"), 700}});

    Screen screen;
    screen.load(kGlobal, QStringLiteral("2026-2027"));
    QCOMPARE(screen.shown(QStringLiteral("Development Fund")), QStringLiteral("700.00"));
    screen.type(QStringLiteral("Calendar"), QStringLiteral("80"));
    screen.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Fee structure saved successfully!\n\nTarget: College Default (Global)\nSession: 2026-2027"));
    QCOMPARE(stored(fixture, kGlobal, QStringLiteral("2026-2027")).size(), 29);
    // The whole table holds just these 29 rows, so saving the global default writes under its name
    // and nowhere else.
    QCOMPARE(fixture.count(QStringLiteral("fee_structure_master")), 29);
}

void TestFeeStructureMaster::placeholderBlocksLoadAndSave()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    Screen screen;

    // Saving before any load and loading with the placeholder are each refused with their own
    // warning, and neither fills the grid.
    screen.save();   // nothing loaded yet
    child<QPushButton>(&screen.window, "btnLoad")->click();
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Save Blocked"), QStringLiteral("Setup Missing")}));
    QCOMPARE(prompts.messages().at(0).text, QStringLiteral("No data loaded or Class not selected."));
    QCOMPARE(prompts.messages().at(1).text,
             QStringLiteral("Please select a valid active Class standard or College Default."));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(screen.grid->rowCount(), 0);

    // Loaded, then the refresh returns to the placeholder: the grid stays, saving does not.
    screen.load(kGlobal);
    // The refresh returns the class combo to the placeholder but leaves the grid's 29 rows. Saving
    // is refused and nothing is written, because the selection no longer names a target.
    screen.window.loadClassCombo();
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Save Blocked"));
    QCOMPARE(screen.grid->rowCount(), 29);
    QCOMPARE(fixture.count(QStringLiteral("fee_structure_master")), 0);
}

void TestFeeStructureMaster::selectionDifferentFromGridRefused_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("session");
    // Each row leaves Class 1 of 2025-2026 loaded, then selects another class, another session, or
    // the global entry before saving.
    QTest::newRow("other class") << QStringLiteral("Class 2") << QStringLiteral("2025-2026");
    QTest::newRow("other session") << QStringLiteral("Class 1") << QStringLiteral("2026-2027");
    QTest::newRow("global default") << kGlobal << QStringLiteral("2025-2026");
}

void TestFeeStructureMaster::selectionDifferentFromGridRefused()
{
    QFETCH(QString, className);
    QFETCH(QString, session);
    Fixture fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 1', 'C1'), ('Class 2', 'C2')"));
    addStructure(fixture, QStringLiteral("Class 1"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 1200}});

    Screen screen;
    screen.load(QStringLiteral("Class 1"));
    screen.classes->setCurrentIndex(screen.classes->findText(className));
    screen.sessions->setCurrentIndex(screen.sessions->findText(session));
    screen.save();
    // Exactly one warning, naming both what was loaded and what is selected. Nothing is written:
    // the single tuition row remains.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Save Blocked"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("The grid shows the fee structure of Class 1 for the session 2025-2026, but %1 and the "
                       "session %2 are selected now.")
            .arg(className, session)));
    QCOMPARE(fixture.count(QStringLiteral("fee_structure_master")), 1);

    // Back on what the grid was loaded for, it saves.
    screen.load(QStringLiteral("Class 1"), QStringLiteral("2025-2026"));
    // Passing through another class and back is accepted. The guard compares the selection at save
    // time with what the grid was loaded for, not whether it changed in between.
    screen.classes->setCurrentIndex(screen.classes->findText(className));
    screen.classes->setCurrentIndex(screen.classes->findText(QStringLiteral("Class 1")));
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Saved Successfully"));
    // 29 rows: the existing tuition row is updated in place and the other 28 particulars are
    // added.
    QCOMPARE(fixture.count(QStringLiteral("fee_structure_master")), 29);
}

// A Load whose read fails shows zeros; saved, they would wipe the stored
// structure. Saving waits for a Load that reads it.
void TestFeeStructureMaster::failedLoadReadBlocksSavingUntilALoadSucceeds()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    addStructure(fixture, kGlobal, QStringLiteral("2025-2026"),
                 {{QStringLiteral("Tuition Fee"), 1200}, {QStringLiteral("Magazine"), 150}});
    Screen screen;
    screen.load(kGlobal);
    QCOMPARE(screen.shown(QStringLiteral("Tuition Fee")), QStringLiteral("1200.00"));

    // Renaming the table makes the next Load's read fail, leaving zeros on the grid. The name is
    // restored before saving, so only the failed read can be what stops the save.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_structure_master RENAME TO fee_structure_away")));
    screen.load(kGlobal);
    QCOMPARE(screen.shown(QStringLiteral("Tuition Fee")), QStringLiteral("0.00"));
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_structure_away RENAME TO fee_structure_master")));
    screen.save();

    // Only the refusal is recorded: the failed Load added no message through the scripted prompts,
    // and the stored amounts are unchanged.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Save Blocked")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("The stored fee structure could not be read")));
    QCOMPARE(stored(fixture, kGlobal, QStringLiteral("2025-2026")),
             (QList<QStringList>{{QStringLiteral("Magazine"), QStringLiteral("150")},
                                 {QStringLiteral("Tuition Fee"), QStringLiteral("1200")}}));

    // A Load that reads it makes the grid savable again.
    screen.load(kGlobal);
    QCOMPARE(screen.shown(QStringLiteral("Tuition Fee")), QStringLiteral("1200.00"));
    screen.type(QStringLiteral("Magazine"), QStringLiteral("175"));
    screen.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Saved Successfully"));
    // Tuition was not typed yet is written back at 1200, so the values of the successful reload,
    // not the earlier zeros, are what get saved.
    QCOMPARE(storedAmount(fixture, kGlobal, QStringLiteral("Tuition Fee")), QStringLiteral("1200"));
    QCOMPARE(storedAmount(fixture, kGlobal, QStringLiteral("Magazine")), QStringLiteral("175"));
}

void TestFeeStructureMaster::amountThatIsNotANumberRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Each text is refused as not a number. That includes spellings a floating-point parser could
    // accept and an amount with twelve digits.
    QTest::newRow("letter O for a zero") << QStringLiteral("12O");
    QTest::newRow("1e30") << QStringLiteral("1e30");
    QTest::newRow("inf") << QStringLiteral("inf");
    QTest::newRow("nan") << QStringLiteral("nan");
    QTest::newRow("1e11") << QStringLiteral("100000000000");
}

void TestFeeStructureMaster::amountThatIsNotANumberRefused()
{
    QFETCH(QString, typed);
    Fixture fixture;
    ScriptedPrompts prompts;
    addStructure(fixture, kGlobal, QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 1200}});

    Screen screen;
    screen.load(kGlobal);
    screen.type(QStringLiteral("Magazine"), typed);
    // The refused cell adds nothing to the total, which stays at the stored 1200.
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: ₹ 1200.00"));
    screen.save();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("The amount of \"Magazine\" is not a number: \"%1\".").arg(typed)));
    // The grid's current row moves to the refused particular, and the table keeps its one stored
    // row.
    QCOMPARE(screen.grid->currentRow(), screen.rowOf(QStringLiteral("Magazine")));
    QCOMPARE(fixture.count(QStringLiteral("fee_structure_master")), 1);
}

void TestFeeStructureMaster::negativeAmountRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Padding is trimmed before the check and the message quotes the trimmed text. One paisa below
    // zero is already refused.
    QTest::newRow("-250.75") << QStringLiteral(" -250.75 ");
    QTest::newRow("a paisa below 0") << QStringLiteral("-0.01");
}

// A negative fee would lower every student's dues: once stored as typed.
void TestFeeStructureMaster::negativeAmountRefused()
{
    QFETCH(QString, typed);
    Fixture fixture;
    ScriptedPrompts prompts;
    addStructure(fixture, kGlobal, QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 1200}});
    Screen screen;
    screen.load(kGlobal);
    // Tuition is typed before the bad amount. Because the table still holds 1200 afterwards, the
    // refusal stops the whole save before any row is written.
    screen.type(QStringLiteral("Tuition Fee"), QStringLiteral("1000"));
    screen.type(QStringLiteral("Miscellaneous"), typed);
    screen.save();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("The amount of \"Miscellaneous\" cannot be below 0: \"%1\".").arg(typed.trimmed())));
    QCOMPARE(screen.grid->currentRow(), screen.rowOf(QStringLiteral("Miscellaneous")));
    QCOMPARE(stored(fixture, kGlobal, QStringLiteral("2025-2026")),
             (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("1200")}}));
}

void TestFeeStructureMaster::saveKeysSave_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("saves");
    // Ctrl+S saves, and so do Return and Enter, with or without Shift. Adding Shift to Ctrl+S, or
    // pressing S alone, does nothing.
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("S alone") << int(Qt::Key_S) << int(Qt::NoModifier) << false;
}

void TestFeeStructureMaster::saveKeysSave()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, saves);
    Fixture fixture;
    ScriptedPrompts prompts;
    Screen screen;

    // Before any load a saving key reaches the same guard as the button and shows Save Blocked. A
    // key that does not save shows nothing.
    QTest::keyClick(&screen.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(prompts.messageTitles(), saves ? QStringList{QStringLiteral("Save Blocked")} : QStringList());

    screen.load(kGlobal);
    QTest::keyClick(&screen.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // After loading the global entry, a saving key writes all 29 rows.
    QCOMPARE(fixture.count(QStringLiteral("fee_structure_master")), saves ? 29 : 0);
}

void TestFeeStructureMaster::failedWriteKeepsEarlierStructure()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    addStructure(fixture, kGlobal, QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 1200}});
    // The trigger aborts any insert of a Magazine row, so the save fails partway through its
    // writes with the trigger's message.
    fixture.exec(QStringLiteral("CREATE TRIGGER fail_magazine BEFORE INSERT ON fee_structure_master WHEN "
                                "NEW.particular_name = 'Magazine' BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));

    Screen screen;
    screen.load(kGlobal);
    screen.type(QStringLiteral("Tuition Fee"), QStringLiteral("5000"));
    screen.save();
    // A critical error quotes the database's message. Tuition is still 1200, so the writes made
    // earlier in the failed save are undone with it.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save data matrix: refused by test")));
    QCOMPARE(stored(fixture, kGlobal, QStringLiteral("2025-2026")),
             (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("1200")}}));
}

// On 1 May 2027 the office types a structure for Class 5 while 2026-2027,
// a year receipted, is still chosen: the save says which year and how many
// students' dues it changes before writing. No keeps the structure and the
// dues as they were; Yes changes them on the counter, the defaulters list
// and the dashboard alike. A session without receipts saves as before.
void TestFeeStructureMaster::sessionWithReceiptsAsksBeforeItsStructureChanges()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // With this clock, 2027-2028 is the current session and 2026-2027 is offered as the previous
    // one.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "('Class 6', 'C6')"));
    // Two students are recorded in Class 5 and one in Class 6, all in 2026-2027. Class 6 gets no
    // structure of its own.
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Bala Iyer"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("Chitra Sen"), QStringLiteral("Class 6"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 4100}});
    // The second Class 5 student's receipt of 2200 takes that student's dues from 4100 to the 1900
    // listed below.
    addReceipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-2027"), 2200, 0, 1900);
    const QStringList before{QStringLiteral("ADM-1 4100.00"), QStringLiteral("ADM-2 1900.00")};
    QCOMPARE(defaultersListed(), before);

    Screen screen;
    // A session without receipts: saved at once.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("2027-2028"));
    screen.type(QStringLiteral("Tuition Fee"), QStringLiteral("4300"));
    screen.save();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Saved Successfully")});
    prompts.clear();

    // The year with receipts: asked, and No keeps it.
    screen.load(QStringLiteral("Class 5"), QStringLiteral("2026-2027"));
    screen.type(QStringLiteral("Tuition Fee"), QStringLiteral("4300"));
    screen.save();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Session Has Receipts")});
    // The question names the session and the class, and counts only the 2 Class 5 students; the
    // Class 6 student is not counted.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Session 2026-2027 already has fee receipts. Saving this fee structure for Class 5 changes "
                            "the dues of 2 students recorded in Class 5 in 2026-2027: on the fee counter, the "
                            "defaulters list and the dashboard, at once.\n\nSave the fee structure for session "
                            "2026-2027?"));
    // No is the default button. With No, the structure keeps its single row and the defaulters
    // list is unchanged.
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
    QCOMPARE(stored(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027")).size(), 1);
    QCOMPARE(defaultersListed(), before);

    // Yes: every reader follows the new structure.
    prompts.clear();
    // The next question is answered Yes by the script.
    prompts.answerButton(QMessageBox::Yes);
    screen.save();
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Session Has Receipts"), QStringLiteral("Saved Successfully")}));
    // The student without a receipt owes 4300 in full and the other 4300 - 2200 = 2100. The
    // dashboard's pending dues sum them to 6400.
    QCOMPARE(defaultersListed(), (QStringList{QStringLiteral("ADM-1 4300.00"), QStringLiteral("ADM-2 2100.00")}));
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), toPaise(4300 + 2100));
    // Opened on the receipted student, the counter picks 2026-2027 and shows the same 2100, so all
    // three readers agree.
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2"));
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(counter.netPayable->text(), QStringLiteral("2100.00"));

    // The global default's structure reaches the students whose class has none.
    prompts.clear();
    screen.load(kGlobal, QStringLiteral("2026-2027"));
    screen.type(QStringLiteral("Development Fund"), QStringLiteral("700"));
    screen.save();
    // For the global entry the count is 1: only the Class 6 student lacks a class structure in
    // that session.
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral(
                 "changes the dues of 1 student whose class has no fee structure of its own in 2026-2027")),
             qPrintable(prompts.lastMessage().text));
    // Nothing is stored under the global entry, so this save stopped at the question.
    QCOMPARE(stored(fixture, kGlobal, QStringLiteral("2026-2027")).size(), 0);
}

void TestFeeStructureMaster::feeStoredUnderAnotherSpellingKeepsItsFigure_data()
{
    QTest::addColumn<QStringList>("stored");      // "class|name=amount", in the order written
    QTest::addColumn<bool>("receipt");            // ADM-1 paid 5,000 of it first
    QTest::addColumn<QString>("typed");           // "particular=amount" typed on the grid
    QTest::addColumn<QString>("total");           // the screen's total on loading
    QTest::addColumn<QString>("owed");            // what ADM-1 owes before the typed save
    QTest::addColumn<QString>("owedAfter");       // and after it
    QTest::addColumn<QStringList>("headAfter");   // the typed fee's rows afterwards

    // Both Class 7 fees are stored under spellings that differ from the grid's only in letter
    // case.
    const QStringList older{"Class 7|TUITION FEE=12000", "Class 7|Examination fees=1500"};
    // 12000 + 1500 = 13500 both shown and owed. Typing 500 gives 12000 + 500 = 12500, and the one
    // row keeps its stored spelling.
    QTest::newRow("alone") << older << false << "Examination Fees=500" << "13500.00" << "13500.00" << "12500.00"
                           << QStringList{"Examination fees=500.00"};
    // With two spellings of the examination fee, the later-written 900 counts: 12000 + 900 =
    // 12900. Typing 500 leaves a single row under that later spelling.
    QTest::newRow("beside a twin, the later counted")
        << (older + QStringList{"Class 7|EXAMINATION FEES=900"}) << false << "Examination Fees=500" << "12900.00"
        << "12900.00" << "12500.00" << QStringList{"EXAMINATION FEES=500.00"};
    // An earlier Save wrote the grid's 0 beside the fee it did not show: the
    // spelling the grid shows counts, and typing the fee puts it right.
    QTest::newRow("beside an earlier save's 0")
        << (older + QStringList{"Class 7|Tuition Fee=0"}) << false << "Tuition Fee=12000" << "1500.00" << "1500.00"
        << "13500.00" << QStringList{"Tuition Fee=12000.00"};
    // The class has its own structure, so the global 10000 is ignored and the figures match the
    // row alone.
    QTest::newRow("beside a global structure")
        << (QStringList{"College Default (Global)|Tuition Fee=10000"} + older) << false << "Examination Fees=500"
        << "13500.00" << "13500.00" << "12500.00" << QStringList{"Examination fees=500.00"};
    // A receipt of 5000 lowers what is owed: 13500 - 5000 = 8500 before, 12500 - 5000 = 7500
    // after.
    QTest::newRow("with a receipt") << older << true << "Examination Fees=500" << "13500.00" << "8500.00"
                                    << "7500.00" << QStringList{"Examination fees=500.00"};
    // Holding only Sports Fee 800 still gives Class 7 its own structure, so the global tuition
    // goes unused. Typing tuition 12000 then gives 12800.
    QTest::newRow("a fee the grid does not list, beside a global structure")
        << QStringList{"College Default (Global)|Tuition Fee=10000", "Class 7|Sports Fee=800"} << false
        << "Tuition Fee=12000" << "800.00" << "800.00" << "12800.00" << QStringList{"Tuition Fee=12000.00"};
}

// Class 7 of 2026-2027 holds its fees under an older file's or another
// tool's spelling. The screen shows each fee as the counter, the defaulters
// list and the dashboard charge it; a Save with nothing typed changes no
// figure, and a Save with one fee typed changes that fee alone, in place,
// one row of it left.
void TestFeeStructureMaster::feeStoredUnderAnotherSpellingKeepsItsFigure()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, receipt);
    QFETCH(QString, typed);
    QFETCH(QString, total);
    QFETCH(QString, owed);
    QFETCH(QString, owedAfter);
    QFETCH(QStringList, headAfter);
    Fixture fixture;
    ScriptedPrompts prompts;
    const QString session = QStringLiteral("2026-2027");
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 7', 'C7')"));
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 7"),
               QStringLiteral("A"), session);
    // Splits each "class|name=amount" line; "Class 7|TUITION FEE=12000" gives class "Class 7",
    // name "TUITION FEE" and amount 12000.
    for (const QString &line : stored)
        addStructure(fixture, line.section(QLatin1Char('|'), 0, 0), session,
                     {{line.section(QLatin1Char('|'), 1).section(QLatin1Char('='), 0, 0),
                       line.section(QLatin1Char('='), 1).toDouble()}});
    if (receipt)
        addReceipt(fixture, QStringLiteral("ADM-1"), session, 5000, 0, 8500);
    // The clock moves after setup so that 2026-2027 is current for the screen, the counter and the
    // dashboard.
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));

    // Checks that the counter, the defaulters list and the dashboard's pending dues show the same
    // amount, and that keptFiguresDifference returns an empty string for the database file. The
    // when text labels only the counter check.
    const auto everyReaderOwes = [&](const QString &due, const char *when) {
        Counter counter;
        counter.admission->setText(QStringLiteral("ADM-1"));
        QVERIFY2(counter.netPayable->text() == due, when);
        QCOMPARE(defaultersListed(), QStringList{QStringLiteral("ADM-1 ") + due});
        QCOMPARE(formatMoney(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), due);
        QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    };
    everyReaderOwes(owed, "as stored");

    Screen screen;
    screen.load(QStringLiteral("Class 7"), session);
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: ₹ ") + total);

    // Saved with nothing typed: every fee stays as stored, every reader as it was.
    screen.save();
    // Only the success message appears, even in the receipt case, so a save that changes no figure
    // does not ask about receipts.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Saved Successfully")});
    // Each seeded row keeps its own spelling and its own amount.
    for (const QString &line : stored) {
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT amount FROM fee_structure_master WHERE class_name = ? AND "
                                               "academic_session = ? AND particular_name = ?"),
                                {line.section(QLatin1Char('|'), 0, 0), session,
                                 line.section(QLatin1Char('|'), 1).section(QLatin1Char('='), 0, 0)})
                     .toDouble(),
                 line.section(QLatin1Char('='), 1).toDouble());
    }
    everyReaderOwes(owed, "after a save with nothing typed");
    QCOMPARE(screen.total->text(), QStringLiteral("Total Course/Class Fee Structure: ₹ ") + total);

    // Saved with one fee typed: that fee changes where it is stored.
    prompts.clear();
    // In the receipt case the scripted Yes lets the save past the question.
    if (receipt)
        prompts.answerButton(QMessageBox::Yes);
    const QString particular = typed.section(QLatin1Char('='), 0, 0);
    screen.type(particular, typed.section(QLatin1Char('='), 1));
    screen.save();
    QStringList titles{QStringLiteral("Saved Successfully")};
    if (receipt)
        titles.prepend(QStringLiteral("Session Has Receipts"));
    QCOMPARE(prompts.messageTitles(), titles);
    QList<QStringList> headRows;
    for (const QString &row : headAfter)
        headRows << QStringList{row};
    // Matches every spelling case-insensitively, in write order, with amounts to two decimals. A
    // single expected row shows the save left one row for the fee, rewritten in place.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT particular_name || '=' || printf('%.2f', amount) FROM fee_structure_master WHERE "
                                         "class_name = 'Class 7' AND academic_session = ? AND "
                                         "UPPER(particular_name) = UPPER(?) ORDER BY id"),
                          {session, particular}),
             headRows);
    // The grid shows the typed amount formatted as money.
    QCOMPARE(screen.shown(particular), formatMoney(typed.section(QLatin1Char('='), 1).toDouble()));
    everyReaderOwes(owedAfter, "after a save with one fee typed");
}

// Supplies main, creating the application object the widgets need and running each slot in turn.
QTEST_MAIN(TestFeeStructureMaster)
#include "tst_feestructuremaster.moc"
