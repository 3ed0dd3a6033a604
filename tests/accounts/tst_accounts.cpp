// The ledger head master driven through its widgets: the list with live balances, saving, deleting, the wipe.
#include "accounts/accounts.h"
#include "accounts/accountsschema.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accountstestutil.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/accesscode.h"
#include "core/database.h"
#include "core/clock.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>

using namespace AccountsTest;

namespace {

// Column indices of the ledger list, in the order of the seven headers checked in the first test.
enum { ColId, ColName, ColGroup, ColOpening, ColType, ColLive, ColNotes };

// The base-type texts the list shows. The side combo's index 0 gives the asset type, stored as
// "Dr" in the accounts table, and index 1 gives the liability type, stored as "Cr".
const QString kAsset = QString::fromLatin1(LedgerBalance::kAssetType);
const QString kLiability = QString::fromLatin1(LedgerBalance::kLiabilityType);

// The ledger screen's widgets, looked up by object name when the Form is built, so each test reads
// and drives them without repeating the lookups.
struct Form
{
    explicit Form(accounts *screen)
        : name(child<QLineEdit>(screen, "txtLedgerName"))
        , group(child<QComboBox>(screen, "cmbAccountGroup"))
        , opening(child<QLineEdit>(screen, "txtOpeningBalance"))
        , side(child<QComboBox>(screen, "cmbBalType"))
        , notes(child<QLineEdit>(screen, "txtNotes"))
        , save(child<QPushButton>(screen, "btnSaveLedger"))
        , remove(child<QPushButton>(screen, "btnDeleteLedger"))
        , wipe(child<QPushButton>(screen, "btnDeleteAllTransactions"))
        , list(child<QTableWidget>(screen, "tableLedgerList"))
    {
    }

    // Sets every field in one go. A group text missing from the combo gives findText -1, and index
    // -1 leaves the combo with no group chosen.
    void fill(const QString &headName, const QString &groupText, const QString &amount, int sideIndex,
              const QString &remarks = QString())
    {
        name->setText(headName);
        group->setCurrentIndex(group->findText(groupText));
        opening->setText(amount);
        side->setCurrentIndex(sideIndex);
        notes->setText(remarks);
    }

    // Selecting a list row is what loads that head into the form and switches the save button to
    // update.
    void select(const QString &headName) { list->selectRow(rowWith(list, ColName, headName)); }

    // Returns an empty string for a head missing from the list, so a comparison fails with a
    // readable value instead of reading a null item.
    QString live(const QString &headName) const
    {
        const int row = rowWith(list, ColName, headName);
        return row < 0 ? QString() : list->item(row, ColLive)->text();
    }

    // Pointers to widgets owned by the screen; they are valid only while that screen lives.
    QLineEdit *name;
    QComboBox *group;
    QLineEdit *opening;
    QComboBox *side;
    QLineEdit *notes;
    QPushButton *save;
    QPushButton *remove;
    QPushButton *wipe;
    QTableWidget *list;
};

// Holds the file's write lock from a connection of its own in another
// thread for a while, as another program instance or screen could.
class LockHolder : public QThread
{
public:
    // Takes the database file path and how long, in milliseconds, to keep the write lock.
    LockHolder(const QString &file, int holdMs)
        : m_file(file)
        , m_holdMs(holdMs)
    {
    }
    // Released exactly once on every path through run, so a test waiting on acquire never hangs,
    // even when opening the file or taking the lock fails.
    QSemaphore locked;
    // True only when both the insert and the commit succeeded.
    bool wrote = false;
    // Set as the holder begins to give its lock up: a save that could only
    // write once the lock was free finds it set.
    std::atomic<bool> releasing{false};

protected:
    // Opens its own connection, starts an immediate transaction, writes one line, signals, sleeps,
    // then commits.
    void run() override
    {
        // The inner block ends the database handle and query before removeDatabase, which Qt
        // expects to find no handles still in use.
        const QString name = QStringLiteral("lock_holder");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_file);
            if (db.open()) {
                QSqlQuery query(db);
                // Lets this thread wait for the lock instead of failing if another connection
                // holds it at that moment.
                query.exec(QStringLiteral("PRAGMA busy_timeout = 8000;"));
                // BEGIN IMMEDIATE takes the write lock at once rather than at the first write, so
                // the main thread's save meets a held lock.
                if (query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                    // Gives the transaction a row to commit; the test checks this LOCK-1 row
                    // afterwards.
                    wrote = query.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, debit_amt) "
                                                      "VALUES ('LOCK-1', 'Cash Account', 10)"));
                    // Signalled only once the lock is held, so the save that follows is sure to
                    // meet it.
                    locked.release();
                    QThread::msleep(m_holdMs);
                    // Set just before COMMIT: a save that returns after this point has waited for
                    // the lock to be freed.
                    releasing = true;
                    // Combined with the insert's result, so a failed commit also leaves wrote
                    // false.
                    wrote = query.exec(QStringLiteral("COMMIT")) && wrote;
                } else {
                    // The transaction could not start: the waiter is still released and wrote
                    // stays false, which the test then reports.
                    locked.release();
                }
            } else {
                locked.release();
            }
        }
        // Removed only after the block has ended, with no handle left on the connection.
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_file;
    int m_holdMs;
};

} // namespace

// Drives the ledger head master through its widgets, with scripted prompts answering its dialogs.
// The fixture's own connection is used to write rows behind the screen and to read the tables
// back.
class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    void buildingListsTheSeededHeadsOnItsOwnConnection();
    void liveBalanceOfLiabilityHeadReadsCredit();
    void listShowsEveryHeadWithStoredOpening();
    void savingNewHeadStoresTrimmedValuesAndCopiesIt();
    void incompleteFormRefused_data();
    void incompleteFormRefused();
    void nameTakenInAnySpellingRefused_data();
    void nameTakenInAnySpellingRefused();
    void renameToAnotherSpellingOfItselfKeepsOneHead();
    void headAlreadyBearingSuchANameStillSaves();
    void accountKeptBesideAHeadIsNamed();
    void keptAccountIsNamedAfterARestart();
    void unusableOpeningRefused_data();
    void unusableOpeningRefused();
    void updatingAHeadDeletedMeanwhileReportsFailure();
    void selectingHeadLoadsFormAndUpdateKeepsCreation();
    void importedGroupMustBeChosenAgain();
    void clearFormLeavesNothingSelected();
    void headInUseIsLockedInAnySpellingOfItsName();
    void headHoldingMoneyIsLockedByUsage_data();
    void headHoldingMoneyIsLockedByUsage();
    void deleteAnsweredNoKeepsHead();
    void failedDeleteReportsDriverText();
    void wipeNeedsTheTypedWord_data();
    void wipeNeedsTheTypedWord();
    void failedWipeKeepsBothTablesAndSaysWhy();
    void bothConnectionsWriteWithoutLosingRows();
    void saveWaitsForAnotherWritersLock();
    void unopenableFileIsReportedAndNothingRuns();
};

// The seeded file holds three heads. A fee receipt of 300 lands on the cash head only, so that
// head's live balance is 300.00 Dr and the other two show 0.00 Dr.
void TestAccounts::buildingListsTheSeededHeadsOnItsOwnConnection()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addFeeReceipt(fixture, 300);

    accounts screen;
    Form form(&screen);
    QVERIFY(prompts.messages().isEmpty());
    // Seven columns, with headers in the order of the Col enum.
    QCOMPARE(form.list->columnCount(), 7);
    QStringList headers;
    for (int column = 0; column < 7; ++column)
        headers << form.list->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{QStringLiteral("Ledger ID"), QStringLiteral("Account Head"),
                                   QStringLiteral("Group / Type"), QStringLiteral("Opening Bal"),
                                   QStringLiteral("Base Type"), QStringLiteral("Live Av. Balance (₹)"),
                                   QStringLiteral("Remarks")}));
    // The three seeded heads, listed in name order.
    QCOMPARE(columnTexts(form.list, ColName),
             (QStringList{QStringLiteral("Cash Account"), QStringLiteral("HDFC Bank Account"),
                          QStringLiteral("SBI Bank Account")}));
    QCOMPARE(columnTexts(form.list, ColLive),
             (QStringList{QStringLiteral("300.00 Dr"), QStringLiteral("0.00 Dr"), QStringLiteral("0.00 Dr")}));
    // Openings are shown with two decimals even when stored as whole numbers.
    QCOMPARE(columnTexts(form.list, ColOpening), QStringList(3, QStringLiteral("0.00")));
    QCOMPARE(form.list->item(0, ColLive)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // List cells are read-only; a head is changed only through the form.
    QVERIFY(!(form.list->item(0, ColName)->flags() & Qt::ItemIsEditable));
    // Every head has a twin row in the ledger accounts table, so the counts of the two tables move
    // together.
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 3);

    // The form starts as a new head.
    QCOMPARE(form.save->text(), QStringLiteral("Save Ledger Head"));
    // Delete stays disabled until a head is selected.
    QVERIFY(!form.remove->isEnabled());
    QCOMPARE(form.opening->text(), QStringLiteral("0.00"));
    // The group combo starts with a placeholder at index 0, which the save refuses, followed by
    // the two groups.
    QCOMPARE(comboItems(form.group), (QStringList{QStringLiteral("--- Select Group ---"), QStringLiteral("Cash in Hand"),
                                                  QStringLiteral("Bank Accounts")}));

    // Its own connection: WAL, the 8-second wait and foreign keys.
    QVERIFY(QSqlDatabase::contains(QStringLiteral("school_accounts_db")));
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("school_accounts_db")));
    for (const auto &[pragma, value] : {std::pair{"journal_mode", "wal"}, std::pair{"busy_timeout", "8000"},
                                        std::pair{"foreign_keys", "1"}}) {
        QVERIFY(query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))) && query.next());
        QCOMPARE(query.value(0).toString(), QString::fromLatin1(value));
    }
}

// A liability head with an opening of 1000, credited 200 by a voucher line: credits add to a
// liability, so it lives at 1000 + 200 = 1200.00 Cr.
void TestAccounts::liveBalanceOfLiabilityHeadReadsCredit()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addFeeReceipt(fixture, 5000);   // fees belong to "Cash Account" only

    accounts screen;
    Form form(&screen);
    // Side index 1 makes the head a liability.
    form.fill(QStringLiteral("Caution Money Cash"), QStringLiteral("Cash in Hand"), QStringLiteral("1000"), 1);
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));

    // Written after the screen has loaded, so the refresh button is needed before the new line
    // shows.
    addVoucher(fixture, QStringLiteral("VCH-202604-0001"));
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("Caution Money Cash"), 0, 200);
    child<QPushButton>(&screen, "btnRefreshData")->click();

    const int row = rowWith(form.list, ColName, QStringLiteral("Caution Money Cash"));
    QCOMPARE(form.list->item(row, ColOpening)->text(), QStringLiteral("1000.00"));
    QCOMPARE(form.list->item(row, ColType)->text(), kLiability);
    QCOMPARE(form.live(QStringLiteral("Caution Money Cash")), QStringLiteral("1200.00 Cr"));
    // The fee receipt still counts on the cash head alone, not on the new cash-group head.
    QCOMPARE(form.live(QStringLiteral("Cash Account")), QStringLiteral("5000.00 Dr"));
}

// Heads written straight into the table, including a lower-case twin of the cash head, a negative
// opening and an empty base type, are all listed as stored.
void TestAccounts::listShowsEveryHeadWithStoredOpening()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    {
        // The scope destroys the first screen once it has built the heads table, so addHead below
        // has a table to insert into.
        accounts first;   // creates the heads table
    }
    addHead(fixture, QStringLiteral("cash account"), QStringLiteral("Cash in Hand"), 10, kAsset);
    addHead(fixture, QStringLiteral("Old Overdraft"), QStringLiteral("Bank Accounts"), -250, kAsset, QStringLiteral(" od "));
    addHead(fixture, QStringLiteral("No Side"), QStringLiteral("Bank Accounts"), 0, QStringLiteral(""));

    // The list is ordered by exact character codes, so "cash account" sorts after every name that
    // starts with a capital letter.
    accounts screen;
    Form form(&screen);
    // An earlier version's twin in other letters is a ledger of its own,
    // listed with its own balance.
    QCOMPARE(columnTexts(form.list, ColName),
             (QStringList{QStringLiteral("Cash Account"), QStringLiteral("HDFC Bank Account"), QStringLiteral("No Side"),
                          QStringLiteral("Old Overdraft"), QStringLiteral("SBI Bank Account"),
                          QStringLiteral("cash account")}));
    // The lower-case twin shows only its own opening of 10, not the cash head's balance.
    QCOMPARE(form.live(QStringLiteral("cash account")), QStringLiteral("10.00 Dr"));
    const int row = rowWith(form.list, ColName, QStringLiteral("Old Overdraft"));
    QCOMPARE(form.list->item(row, ColOpening)->text(), QStringLiteral("-250.00"));
    QCOMPARE(form.list->item(row, ColLive)->text(), QStringLiteral("250.00 Dr"));
    // Remarks are shown trimmed, though " od " was stored with blanks.
    QCOMPARE(form.list->item(row, ColNotes)->text(), QStringLiteral("od"));
    // A head with an empty base type is shown as an asset.
    QCOMPARE(form.list->item(rowWith(form.list, ColName, QStringLiteral("No Side")), ColType)->text(), kAsset);
}

// Blanks around the name, amount and remarks are trimmed and the grouping comma dropped: "
// 2,500.45 " is stored as 2500.45. The head is also written to the ledger accounts table with its
// group as the account type.
void TestAccounts::savingNewHeadStoresTrimmedValuesAndCopiesIt()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    form.fill(QStringLiteral("  ICICI Bank Account "), QStringLiteral("Bank Accounts"), QStringLiteral(" 2,500.45 "), 0,
              QStringLiteral(" current a/c "));
    form.save->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Ledger head saved successfully."));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_group, opening_balance, balance_type, notes, active FROM account_heads "
                                         "WHERE head_name = 'ICICI Bank Account'")),
             (QList<QStringList>{{QStringLiteral("Bank Accounts"), QStringLiteral("2500.45"), kAsset,
                                  QStringLiteral("current a/c"), QStringLiteral("1")}}));
    // The asset side (index 0) is stored as "Dr" in the ledger accounts table.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_type, opening_balance, opening_type FROM accounts "
                                         "WHERE account_name = 'ICICI Bank Account'")),
             (QList<QStringList>{{QStringLiteral("Bank Accounts"), QStringLiteral("2500.45"), QStringLiteral("Dr")}}));
    // Three seeded heads plus the new one, listed without a manual refresh.
    QCOMPARE(form.list->rowCount(), 4);
    // After a successful save the form returns to a blank new head: empty name, placeholder group,
    // opening 0.00.
    QVERIFY(form.name->text().isEmpty());
    QCOMPARE(form.group->currentIndex(), 0);
    QCOMPARE(form.opening->text(), QStringLiteral("0.00"));

    // An empty opening saves 0.
    form.fill(QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), QString(), 0);
    // The empty opening field is saved as 0.
    form.save->click();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT opening_balance FROM account_heads WHERE head_name = 'Petty Cash'"))
                 .toDouble(),
             0.0);
}

// A missing name, a name of blanks only, and the group placeholder each give their own validation
// text.
void TestAccounts::incompleteFormRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << QString() << QStringLiteral("Bank Accounts") << QStringLiteral("Ledger name is required.");
    QTest::newRow("name of blanks") << QStringLiteral("   ") << QStringLiteral("Cash in Hand")
                                    << QStringLiteral("Ledger name is required.");
    QTest::newRow("no group") << QStringLiteral("Axis Bank") << QStringLiteral("--- Select Group ---")
                              << QStringLiteral("Please select an account group.");
}

// Exactly one warning box, and the table keeps its three seeded heads.
void TestAccounts::incompleteFormRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, message);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    form.fill(name, group, QStringLiteral("10"), 0);
    form.save->click();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation"));
    QCOMPARE(prompts.lastMessage().text, message);
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
}

// Each row either creates a head (selected empty) or renames the selected one to the typed text.
// The reason is the text after "Failed to save ledger head." in the refusal.
void TestAccounts::nameTakenInAnySpellingRefused_data()
{
    QTest::addColumn<QString>("selected");   // the head renamed; empty: a new head
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    const QString taken = QStringLiteral("A ledger head named \"%1\" already exists.");
    // An exact duplicate is refused and the message quotes the existing head.
    QTest::newRow("new head, same name") << QString() << QStringLiteral("Cash Account")
                                         << taken.arg(QStringLiteral("Cash Account"));
    // Accepted beside "HDFC Bank Account", it was hidden by the list while
    // voucher entry offered both, and its money left the head master.
    QTest::newRow("new head, other case") << QString() << QStringLiteral("hdfc bank account")
                                          << taken.arg(QStringLiteral("HDFC Bank Account"));
    // Renaming one head onto another's exact name is refused like a new duplicate.
    QTest::newRow("rename onto another head") << QStringLiteral("SBI Bank Account") << QStringLiteral("HDFC Bank Account")
                                              << taken.arg(QStringLiteral("HDFC Bank Account"));
    // The typed name is trimmed and case-folded before the comparison.
    QTest::newRow("rename onto another head's spelling")
        << QStringLiteral("SBI Bank Account") << QStringLiteral("  Hdfc BANK Account ")
        << taken.arg(QStringLiteral("HDFC Bank Account"));
    // The fees are booked on "Cash Account" by that name: "CASH ACCOUNT"
    // would hide them from the head master. It keeps its name.
    QTest::newRow("Cash Account in capitals")
        << QStringLiteral("Cash Account") << QStringLiteral("CASH ACCOUNT")
        << QStringLiteral("Every fee receipt is booked on \"Cash Account\" by that name, so this ledger head cannot "
                          "be renamed: under another name its cash would stand apart from the fees taken after it. Its "
                          "group, opening balance and remarks can be changed under its own name.");
    // %1 is the ledger as payroll spells it and %2 the name as typed after trimming.
    const QString payroll = QStringLiteral("Payroll books salaries and staff advances on \"%1\" by that name, so no "
                                           "head can be named \"%2\".");
    // %1 is the remarks category as voucher entry spells it, %2 the trimmed typed name.
    const QString category = QStringLiteral("\"%1\" is a remarks category of voucher entry, which the statements "
                                            "count as income or expenditure, so no head can be named \"%2\".");
    // %1 is the name the posted lines carry, %2 the trimmed typed name.
    const QString lines = QStringLiteral("Voucher lines are already posted to \"%1\", which is no ledger head: a head "
                                         "of that name would take their money as its own, so no head can be named "
                                         "\"%2\".");
    // A bank head "Staff Salary" took every salary's debit as money in the
    // bank: four readers showed 1,00,000 and three 82,000.
    QTest::newRow("new head Staff Salary") << QString() << QStringLiteral("Staff Salary")
                                           << payroll.arg(QStringLiteral("Staff Salary"), QStringLiteral("Staff Salary"));
    // The typed "  STAFF ADVANCES " is trimmed to "STAFF ADVANCES" for %2, while %1 keeps
    // payroll's spelling "Staff Advances".
    QTest::newRow("rename onto STAFF ADVANCES")
        << QStringLiteral("SBI Bank Account") << QStringLiteral("  STAFF ADVANCES ")
        << payroll.arg(QStringLiteral("Staff Advances"), QStringLiteral("STAFF ADVANCES"));
    // A cash head "Electricity" made the 3,400 spent on electricity cash held.
    QTest::newRow("new head Electricity") << QString() << QStringLiteral("Electricity")
                                          << category.arg(QStringLiteral("Electricity"), QStringLiteral("Electricity"));
    // " electricity" is trimmed, and it is refused because the test's voucher posts a line on
    // "Electricity".
    QTest::newRow("rename onto electricity")
        << QStringLiteral("SBI Bank Account") << QStringLiteral(" electricity")
        << category.arg(QStringLiteral("Electricity"), QStringLiteral("electricity"));
    // A bank "School Fee Collection" stood among the liabilities while the
    // year's fees left income and expenditure, and the sheet still tallied.
    const QString statements = QStringLiteral("The statements keep \"%1\" for %2, so no head can be named \"%3\": "
                                              "they would count the head's money as %2.");
    // %1 is the statement line's own spelling, %2 what the statements use it for, %3 the trimmed
    // typed name.
    QTest::newRow("new head school fee collection")
        << QString() << QStringLiteral("school fee collection")
        << statements.arg(QStringLiteral("School Fee Collection"), QStringLiteral("the fee income"),
                          QStringLiteral("school fee collection"));
    // A name that is the reserved one followed by a bracketed amount is refused under the reserved
    // name.
    QTest::newRow("new head School Fee Collection as the statements read it")
        << QString() << QStringLiteral("School Fee Collection (₹ 500)")
        << statements.arg(QStringLiteral("School Fee Collection"), QStringLiteral("the fee income"),
                          QStringLiteral("School Fee Collection (₹ 500)"));
    // The reserved capital line is matched through blanks and capitals.
    QTest::newRow("rename onto OPENING CAPITAL (EQUITY)")
        << QStringLiteral("SBI Bank Account") << QStringLiteral("  OPENING CAPITAL (EQUITY) ")
        << statements.arg(QStringLiteral("Opening Capital (Equity)"),
                          QStringLiteral("the capital that carries the opening balances"),
                          QStringLiteral("OPENING CAPITAL (EQUITY)"));
    // The deficit line is reserved like the capital line, with its own purpose in the message.
    QTest::newRow("new head opening deficit (suspense)")
        << QString() << QStringLiteral("opening deficit (suspense)")
        << statements.arg(QStringLiteral("Opening Deficit (Suspense)"),
                          QStringLiteral("the deficit that carries the opening balances"),
                          QStringLiteral("opening deficit (suspense)"));
    // The plural fee name is reserved on its own, with its own purpose in the message.
    QTest::newRow("new head School Fee Collections")
        << QString() << QStringLiteral("School Fee Collections")
        << statements.arg(QStringLiteral("School Fee Collections"), QStringLiteral("the fees collected"),
                          QStringLiteral("School Fee Collections"));
    // A rename onto a reserved statement name is refused like a new head.
    QTest::newRow("rename onto tuition fee revenue")
        << QStringLiteral("HDFC Bank Account") << QStringLiteral("tuition fee revenue")
        << statements.arg(QStringLiteral("Tuition Fee Revenue"), QStringLiteral("the fee income"),
                          QStringLiteral("tuition fee revenue"));
    // The salary statement line is reserved apart from payroll's "Staff Salary".
    QTest::newRow("new head Staff Salary Payments")
        << QString() << QStringLiteral("Staff Salary Payments")
        << statements.arg(QStringLiteral("Staff Salary Payments"), QStringLiteral("the salaries paid"),
                          QStringLiteral("Staff Salary Payments"));
    // Lines on "Old Petty Cash" exist with no head of that name; the message quotes the lines'
    // spelling beside the trimmed typed one.
    QTest::newRow("new head on lines of no head")
        << QString() << QStringLiteral("OLD PETTY CASH ")
        << lines.arg(QStringLiteral("Old Petty Cash"), QStringLiteral("OLD PETTY CASH"));
    // Renaming an existing head onto those lines' name is refused the same way.
    QTest::newRow("rename onto lines of no head")
        << QStringLiteral("HDFC Bank Account") << QStringLiteral("Old Petty Cash")
        << lines.arg(QStringLiteral("Old Petty Cash"), QStringLiteral("Old Petty Cash"));
}

// Whatever the refusal, nothing in the file may change: heads, line names, the ledger accounts
// table and the cash head's balance are all compared against the state before the click.
void TestAccounts::nameTakenInAnySpellingRefused()
{
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The 5000 fee gives the cash head a balance that must still read 5000.00 Dr afterwards.
    addFeeReceipt(fixture, 5000);
    // 3,400 spent on electricity from the bank, and lines of an older file
    // on a cash ledger that no head carries.
    addVoucher(fixture, QStringLiteral("VCH-202604-0001"));
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("HDFC Bank Account"), 0, 3400);
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("Electricity"), 3400, 0);
    // A line with no voucher header, on a ledger no head carries.
    addLine(fixture, QStringLiteral("OLD-1"), QStringLiteral("Old Petty Cash"), 700, 0);
    accounts screen;
    Form form(&screen);
    const QString heads = QStringLiteral("SELECT id, head_name, account_group, opening_balance FROM account_heads ORDER BY id");
    const QString lineNames = QStringLiteral("SELECT account_name FROM voucher_details ORDER BY id");
    // Snapshots taken before the click, compared after it to prove the refusal wrote nothing; the
    // line names are included because a rename would carry lines with it.
    const QList<QStringList> before = fixture.rows(heads);
    const QList<QStringList> linesBefore = fixture.rows(lineNames);

    // An empty "selected" leaves the form as a new head, so the save inserts rather than renames.
    if (!selected.isEmpty())
        form.select(selected);
    // Every row uses the bank group, an opening of 99 and the liability side, so only the name can
    // cause the refusal.
    form.fill(typed, QStringLiteral("Bank Accounts"), QStringLiteral("99"), 1);
    form.save->click();

    // The name typed is refused as typed input, not as a fault of the file.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    // The reason always follows the same lead sentence and a blank line.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to save ledger head.\n\n") + reason);
    QCOMPARE(fixture.rows(heads), before);
    QCOMPARE(fixture.rows(lineNames), linesBefore);
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 3);
    // The typed text stays in the form, untrimmed.
    QCOMPARE(form.name->text(), typed);   // kept for correction
    QCOMPARE(form.live(QStringLiteral("Cash Account")), QStringLiteral("5000.00 Dr"));
}

// Changing only the letter case of a head's own name is accepted: one head remains under the new
// spelling and keeps the balance of the line posted under the old one.
void TestAccounts::renameToAnotherSpellingOfItselfKeepsOneHead()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A line with no voucher header is enough to give the head a live balance of 1000.
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("HDFC Bank Account"), 1000, 0);
    accounts screen;
    Form form(&screen);

    form.select(QStringLiteral("HDFC Bank Account"));
    form.name->setText(QStringLiteral("HDFC BANK ACCOUNT"));
    form.save->click();
    // A single success message, and the list still holds three heads.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(columnTexts(form.list, ColName),
             (QStringList{QStringLiteral("Cash Account"), QStringLiteral("HDFC BANK ACCOUNT"),
                          QStringLiteral("SBI Bank Account")}));
    QCOMPARE(form.live(QStringLiteral("HDFC BANK ACCOUNT")), QStringLiteral("1000.00 Dr"));
}

void TestAccounts::headAlreadyBearingSuchANameStillSaves()
{
    // A head an older version let through keeps working under its name;
    // only a new name is checked against the books.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A bank head carrying a name payroll reserves, written straight into the table.
    addHead(fixture, QStringLiteral("Staff Salary"), QStringLiteral("Bank Accounts"), 0, kAsset);
    accounts screen;
    Form form(&screen);
    // Named once, with what to do.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Ledger Heads to Rename")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("These cash and bank ledger heads bear a name the books keep for a ledger of their own, so "
                            "the books count the head's money and theirs as one and the day book, the ledgers and the "
                            "statements do not agree:\n\n\"Staff Salary\": the books keep this name for the salaries "
                            "payroll pays\n\nOn Account Head / Ledger Master, select each of them, type a name of its "
                            "own and click Update Ledger Head. Its vouchers go with it; the books' own entries keep "
                            "their name."));
    // Clears the recorded messages so the next check sees only what the save produces.
    prompts.clear();

    // The name is unchanged, so the reserved-name check is not applied and a change to the remarks
    // saves.
    form.select(QStringLiteral("Staff Salary"));
    form.notes->setText(QStringLiteral("to be renamed"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT notes FROM account_heads WHERE head_name = 'Staff Salary'")).toString(),
             QStringLiteral("to be renamed"));

    // Renamed to a name of its own, it leaves payroll's ledger.
    prompts.clear();
    // The head is selected again because the successful save reset the form.
    form.select(QStringLiteral("Staff Salary"));
    form.name->setText(QStringLiteral("Salary Bank A/c"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // Nothing under the reserved name is left in the heads table.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM account_heads WHERE head_name = 'Staff Salary'")).toInt(),
             0);
}

namespace {

// An earlier version's school: its bank "HDFC Bank Account" opens with
// 21,500, and its ledger accounts hold "HDFC BANK ACCOUNT" with 1,25,000.
void writeTwinBanks(const TestDatabase &fixture)
{
    // Builds the ledger tables, gives the seeded bank head and its twin in the ledger accounts
    // table the same opening of 21500, and then adds a ledger account spelled in capitals with
    // 125000 that has no head.
    LedgerStore::ensureLedgerSchema(fixture.db());
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 21500 WHERE head_name = 'HDFC Bank Account'"));
    fixture.exec(QStringLiteral("UPDATE accounts SET opening_balance = 21500 WHERE account_name = 'HDFC Bank Account'"));
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES ('HDFC BANK ACCOUNT', 'Bank Accounts', 125000, 'Dr')"));
}

// The warning both the head master and the program's start show for the capitals twin kept as a
// head.
const QString kKeptWarning =
    QStringLiteral("These ledger accounts hold money and are spelled like a ledger head in other letters, so each was "
                   "kept as a head of its own:\n\n\"HDFC BANK ACCOUNT\" beside \"HDFC Bank Account\"\n\nGive each of "
                   "them a name of its own, so that every ledger has one name.");

// Both banks listed, each with its own balance: listing one hid the
// school's own bank with its 21,500.
void verifyBothBanksListed(const TestDatabase &fixture, accounts *screen)
{
    // LIKE in SQLite ignores the case of ASCII letters, so the pattern finds both spellings. The
    // capitals one sorts first because 'A' comes before 'a' in the fourth word's first letter.
    Form form(screen);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name, opening_balance FROM account_heads "
                                         "WHERE head_name LIKE 'HDFC%' ORDER BY head_name")),
             (QList<QStringList>{{QStringLiteral("HDFC BANK ACCOUNT"), QStringLiteral("125000")},
                                 {QStringLiteral("HDFC Bank Account"), QStringLiteral("21500")}}));
    QCOMPARE(form.live(QStringLiteral("HDFC BANK ACCOUNT")), QStringLiteral("125000.00 Dr"));
    QCOMPARE(form.live(QStringLiteral("HDFC Bank Account")), QStringLiteral("21500.00 Dr"));
}

} // namespace

// Building the heads keeps the capitals ledger account as a head of its own and says so;
// afterwards each twin saves under its own name.
void TestAccounts::accountKeptBesideAHeadIsNamed()
{
    // A ledger account spelled like a head that holds money of its own is
    // kept as a head and named when the heads are built, not dropped.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writeTwinBanks(fixture);

    // Constructing the screen builds the heads and shows the warning.
    accounts screen;
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Ledger Accounts Kept")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text, kKeptWarning);
    verifyBothBanksListed(fixture, &screen);

    // Shown once: the next build has nothing more to say, and the next start
    // finds the heads prepared.
    prompts.clear();
    // A second screen on the same file shows nothing.
    accounts again;
    QVERIFY(prompts.messages().isEmpty());
    // The accounts schema area reports no work left on this file.
    QVERIFY(!AccountsSchema::area().recordsNeeded(fixture.db()));

    // Each twin keeps saving under the name it has: the school's own bank
    // takes a corrected opening before the kept one is renamed (refused, it
    // could not be corrected while its twin stood beside it) ...
    Form form(&again);
    form.select(QStringLiteral("HDFC Bank Account"));
    // "21,600" is saved as 21600 for the head with the original spelling.
    form.opening->setText(QStringLiteral("21,600"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // ... and the kept one its notes.
    prompts.clear();
    // The capitals head saves new remarks under its existing name.
    form.select(QStringLiteral("HDFC BANK ACCOUNT"));
    form.notes->setText(QStringLiteral("to be renamed"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // A new spelling of the name is still refused, and a name of its own taken.
    prompts.clear();
    // Renaming the capitals head to yet another spelling is refused, naming the other head.
    form.select(QStringLiteral("HDFC BANK ACCOUNT"));
    form.name->setText(QStringLiteral("Hdfc Bank Account"));
    form.save->click();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to save ledger head.\n\nA ledger head named \"HDFC Bank Account\" already exists."));
    prompts.clear();
    form.select(QStringLiteral("HDFC BANK ACCOUNT"));
    // A name of its own is accepted and keeps the head's 125000 opening and its remarks.
    form.name->setText(QStringLiteral("HDFC Old Account"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // "HDFC Bank Account" sorts before "HDFC Old Account" because 'B' comes before 'O'. Remarks
    // never set read as an empty string.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name, opening_balance, notes FROM account_heads "
                                         "WHERE head_name LIKE 'HDFC%' ORDER BY head_name")),
             (QList<QStringList>{{QStringLiteral("HDFC Bank Account"), QStringLiteral("21600"), QString()},
                                 {QStringLiteral("HDFC Old Account"), QStringLiteral("125000"),
                                  QStringLiteral("to be renamed")}}));
}

// The program's start builds the heads and notes the warning in the file. The warning shows only
// when a later start, or the head master, gets to show it.
void TestAccounts::keptAccountIsNamedAfterARestart()
{
    // The program's start takes the accounts in before any window opens and
    // before the access code is asked. Ended there (or closed before the head
    // master was opened) it lost the warning with its memory: the note waits
    // in the file until a start or the head master has shown it.
    TestDatabase fixture;
    writeTwinBanks(fixture);
    // Adds the access-code column so the start asks for the code before any window opens.
    QVERIFY(ensureColumn(fixture.db(), QStringLiteral("institution_profile"), QStringLiteral("access_code"),
                         QStringLiteral("TEXT")));
    // The stored hash of "2468" is what the unlock dialog checks against.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, access_code) "
                                        "VALUES (1, 'School', ?)"),
                         {AccessCode::hash(QStringLiteral("2468"))}));
    // startQuillmere takes a QApplication, so the core instance is cast.
    auto &app = static_cast<QApplication &>(*QCoreApplication::instance());
    ScriptedPrompts prompts;
    // The first start's dialog is closed with Escape, so it returns rejected and the start gives
    // no window.
    prompts.answerDialog([](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    // Starts as a value the start must overwrite, so the check below shows the start set the exit
    // code to 0.
    int exitCode = 99;
    QVERIFY(!startQuillmere(app, &exitCode));
    QCOMPARE(exitCode, 0);
    // No message box before the dialog, yet the file already holds four heads: the three seeded
    // plus the kept twin.
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 4);

    // Started again, the program says it as its main window comes up.
    prompts.answerDialog([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPin"))->setText(QStringLiteral("2468"));
        dialog->findChild<QPushButton *>(QStringLiteral("btnUnlock"))->click();
        return dialog->result();
    });
    MainWindow *window = startQuillmere(app, &exitCode);
    QVERIFY(window);
    // The warning held in the file is shown now, once.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Ledger Accounts Kept")});
    QCOMPARE(prompts.lastMessage().text, kKeptWarning);
    // The test owns the returned window and deletes it before opening the screen.
    delete window;

    // Once: the head master lists both banks and has nothing more to say.
    prompts.clear();
    // Having been shown at the start, the warning does not come back from the head master.
    accounts screen;
    QVERIFY(prompts.messages().isEmpty());
    verifyBothBanksListed(fixture, &screen);
}

// Each opening text is refused with the same warning, and nothing is written.
void TestAccounts::unusableOpeningRefused_data()
{
    QTest::addColumn<QString>("opening");
    QTest::newRow("negative") << QStringLiteral("-250");
    // A minus sign is refused even on zero.
    QTest::newRow("minus zero") << QStringLiteral("-0");
    // Once rounded to 2500.46 and read as 1000, both saved "successfully".
    QTest::newRow("third decimal") << QStringLiteral("2500.456");
    QTest::newRow("exponent") << QStringLiteral("1e3");
    // Once saved as 0 under "Ledger head saved successfully.".
    QTest::newRow("no number") << QStringLiteral("abc");
    // The comma is not at a place where a grouping comma can stand.
    QTest::newRow("misplaced comma") << QStringLiteral("1,0000");
    // Beyond any office's money: once stored as about -92 crore crore after
    // the paise conversion overflowed.
    QTest::newRow("1e30") << QStringLiteral("1e30");
    // "inf" and "nan" (this row and the next) are refused instead of being stored as numbers.
    QTest::newRow("inf") << QStringLiteral("inf");
    QTest::newRow("nan") << QStringLiteral("nan");
    // A twelve-digit plain amount is refused like the exponent forms.
    QTest::newRow("1e11") << QStringLiteral("100000000000");
}

// The invalid text stays in the field, and neither table gains a row for the new head.
void TestAccounts::unusableOpeningRefused()
{
    QFETCH(QString, opening);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    form.fill(QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"), opening, 0);
    form.save->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid Amount"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please enter a valid positive number."));
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE account_name = 'Axis Bank'")).toInt(), 0);
    QCOMPARE(form.opening->text(), opening);
}

// The head chosen for editing was deleted from another window: the update
// touches no row, so the save is a failure and nothing comes back.
void TestAccounts::updatingAHeadDeletedMeanwhileReportsFailure()
{
    // The head is deleted through the fixture's connection while it is selected in the screen,
    // which runs on its own connection.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);
    form.select(QStringLiteral("SBI Bank Account"));
    // Selecting a head has switched the form to update mode.
    QCOMPARE(form.save->text(), QStringLiteral("Update Ledger Head"));
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM account_heads WHERE head_name = 'SBI Bank Account'")));
    const int heads = fixture.count(QStringLiteral("account_heads"));

    form.opening->setText(QStringLiteral("500"));
    // The update finds no row to change, so the save reports the head gone instead of re-inserting
    // it.
    form.save->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to save ledger head.\n\nThe ledger head no longer exists."));
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), heads);
    // The deleted name is not brought back by the failed update.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM account_heads WHERE head_name = 'SBI Bank Account'"))
                 .toInt(),
             0);
    QCOMPARE(form.opening->text(), QStringLiteral("500")); // the form stays for another try
}

// Selecting a head fills the form with its stored values. Updating it renames the head in both
// tables, keeps its creation time and resets the form.
void TestAccounts::selectingHeadLoadsFormAndUpdateKeepsCreation()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);
    // Written behind the screen, so the refresh reloads the list before the selection.
    fixture.exec(QStringLiteral("UPDATE account_heads SET created_at = '2020-01-01 09:00:00', notes = 'main' "
                                "WHERE head_name = 'SBI Bank Account'"));
    child<QPushButton>(&screen, "btnRefreshData")->click();

    form.select(QStringLiteral("SBI Bank Account"));
    QCOMPARE(form.name->text(), QStringLiteral("SBI Bank Account"));
    QCOMPARE(form.group->currentText(), QStringLiteral("Bank Accounts"));
    // A stored opening of 0 shows as "0.00" in the form.
    QCOMPARE(form.opening->text(), QStringLiteral("0.00"));
    // Index 0 is the asset side.
    QCOMPARE(form.side->currentIndex(), 0);
    QCOMPARE(form.notes->text(), QStringLiteral("main"));
    QCOMPARE(form.save->text(), QStringLiteral("Update Ledger Head"));
    QVERIFY(form.remove->isEnabled());

    // A new name, a comma-grouped opening and the liability side, all saved in one update.
    form.name->setText(QStringLiteral("SBI Current Account"));
    form.opening->setText(QStringLiteral("1,000"));
    form.side->setCurrentIndex(1);
    form.save->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The row is found by its remarks because its name has changed.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name, opening_balance, balance_type, created_at, active FROM account_heads "
                                         "WHERE notes = 'main'")),
             (QList<QStringList>{{QStringLiteral("SBI Current Account"), QStringLiteral("1000"), kLiability,
                                  QStringLiteral("2020-01-01 09:00:00"), QStringLiteral("1")}}));
    // The twin in the ledger accounts table takes the liability side as "Cr".
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT opening_type FROM accounts WHERE account_name = 'SBI Current Account'"))
                 .toString(),
             QStringLiteral("Cr"));
    // The old name is gone from the ledger accounts table: the row was renamed, not duplicated.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE account_name = 'SBI Bank Account'")).toInt(),
             0);
    // After the update the form is back to a new head with nothing selected.
    QCOMPARE(form.save->text(), QStringLiteral("Save Ledger Head"));
    QVERIFY(!form.remove->isEnabled());
    QVERIFY(form.list->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(form.live(QStringLiteral("SBI Current Account")), QStringLiteral("1000.00 Cr"));
}

// A ledger account with an empty type is listed under "Legacy / Imported", but selecting it leaves
// the group on the placeholder, so it cannot be saved until a group is chosen.
void TestAccounts::importedGroupMustBeChosenAgain()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Only in the ledger accounts table; building the heads picks it up.
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES ('Old Ledger', '', 40, 'Dr')"));
    accounts screen;
    Form form(&screen);

    form.select(QStringLiteral("Old Ledger"));
    QCOMPARE(form.list->item(rowWith(form.list, ColName, QStringLiteral("Old Ledger")), ColGroup)->text(),
             QStringLiteral("Legacy / Imported"));
    QCOMPARE(form.group->currentIndex(), 0);
    form.save->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select an account group."));
}

void TestAccounts::clearFormLeavesNothingSelected()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    form.select(QStringLiteral("HDFC Bank Account"));
    form.notes->setText(QStringLiteral("typed"));
    // Clearing the form also clears the list's selection and leaves update mode.
    child<QPushButton>(&screen, "btnClearForm")->click();
    QVERIFY(form.name->text().isEmpty());
    QCOMPARE(form.group->currentText(), QStringLiteral("--- Select Group ---"));
    QCOMPARE(form.opening->text(), QStringLiteral("0.00"));
    // The cleared side reads as the asset type.
    QCOMPARE(form.side->currentText(), kAsset);
    QVERIFY(form.notes->text().isEmpty());
    QCOMPARE(form.save->text(), QStringLiteral("Save Ledger Head"));
    QVERIFY(!form.remove->isEnabled());
    QVERIFY(form.list->selectionModel()->selectedRows().isEmpty());

    // Saving now makes a new head rather than changing the one that was selected.
    form.fill(QStringLiteral("Kotak Bank"), QStringLiteral("Bank Accounts"), QStringLiteral("5"), 0);
    form.save->click();
    // Three seeded heads plus the new one: the head selected earlier was not changed.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 4);
}

// A head with any voucher line, under its own spelling or another case of it, cannot be deleted.
void TestAccounts::headInUseIsLockedInAnySpellingOfItsName()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A line under the exact name, with no voucher header.
    addLine(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("HDFC Bank Account"), 0, 100);
    // A line under the name in small letters.
    addLine(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("sbi bank account"), 100, 0);
    accounts screen;
    Form form(&screen);

    form.select(QStringLiteral("HDFC Bank Account"));
    form.remove->click();
    // The refusal comes before any question, with no deletion.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Locked by Usage"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("This ledger head has transactions. Delete its transactions first."));
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);

    // A line posted under the head's name in other letters is the head's
    // (its balance counts it): the head is locked the same, and nothing is
    // left standing on a name no head carries.
    form.select(QStringLiteral("SBI Bank Account"));
    form.remove->click();
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Locked by Usage"), QStringLiteral("Locked by Usage")}));
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
    // By this point the lower-case line carries the head's stored spelling.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT account_name FROM voucher_details WHERE voucher_no = ?"),
                            {QStringLiteral("VCH-202604-0002")})
                 .toString(),
             QStringLiteral("SBI Bank Account"));

    // A line another program writes under another spelling of a head while
    // this one runs is the head's all the same: the store refuses the delete
    // rather than leave the line on a name no head carries.
    addHead(fixture, QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), 0, kAsset);
    addLine(fixture, QStringLiteral("VCH-202604-0003"), QStringLiteral(" PETTY cash"), 0, 50);
    const int id =
        fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = ?"), {QStringLiteral("Petty Cash")})
            .toInt();
    // Calls the store directly, bypassing the screen's own check, so only the store's refusal is
    // tested.
    const LedgerStore::Outcome deleted = LedgerStore::deleteHead(fixture.db(), id);
    QVERIFY(deleted.refused);
    QCOMPARE(deleted.error, QStringLiteral("This ledger head has transactions. Delete its transactions first."));
    // Three seeded heads plus Petty Cash, all still present.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 4);
}

// Money on a head blocks its deletion: fees on the cash head whatever their date, an opening
// balance, or being the cash head at all.
void TestAccounts::headHoldingMoneyIsLockedByUsage_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<double>("opening");   // written on the head before the screen opens
    QTest::addColumn<double>("fees");
    QTest::addColumn<QVariant>("feeDate"); // the day is 30 April 2026
    QTest::addColumn<QString>("reason");
    // Before the fixed day of 30 April 2026, so these fees already count.
    const QVariant dated = QStringLiteral("2026-04-02");
    // The amount is quoted with two decimals after the rupee sign.
    const QString feesBooked =
        QStringLiteral("Fee receipts of ₹ 5000.00 are booked on this ledger head, so it cannot be deleted.");
    // Each was deleted with a plain question, after which every reader that
    // lists heads dropped the money while the others kept it.
    QTest::newRow("fees on Cash Account") << QStringLiteral("Cash Account") << 0.0 << 5000.0 << dated << feesBooked;
    // Fees counted only up to today let the head go with a receipt dated
    // later, or with none: its day comes, and the fees had no head.
    QTest::newRow("post-dated fees on Cash Account")
        << QStringLiteral("Cash Account") << 0.0 << 5000.0 << QVariant(QStringLiteral("2026-05-10")) << feesBooked;
    // A null QString variant, so the receipt's date is stored as NULL.
    QTest::newRow("undated fees on Cash Account")
        << QStringLiteral("Cash Account") << 0.0 << 5000.0 << QVariant(QMetaType::fromType<QString>()) << feesBooked;
    // Petty Cash holds a 2500 opening; the fees on the cash head play no part in this refusal.
    QTest::newRow("an opening")
        << QStringLiteral("Petty Cash") << 2500.0 << 5000.0 << dated
        << QStringLiteral("This ledger head has an opening balance of ₹ 2500.00. Set its opening balance to 0.00 first.");
    // Deleted before the first fee, the next fee stood on a ledger no head
    // showed: the readers split 8,500 against 5,000 until the next start.
    QTest::newRow("Cash Account before the first fee")
        << QStringLiteral("Cash Account") << 0.0 << 0.0 << dated
        << QStringLiteral("Every fee receipt is booked on \"Cash Account\", so this ledger head cannot be deleted, even "
                          "before the first fee is taken.");
    // Whatever it holds: an opening of 0.00 would not let it go either.
    QTest::newRow("an opening on Cash Account without fees")
        << QStringLiteral("Cash Account") << 0.5 << 0.0 << dated
        << QStringLiteral("Every fee receipt is booked on \"Cash Account\", so this ledger head cannot be deleted, even "
                          "before the first fee is taken.");
}

// Both the screen and the store must refuse with the same reason, and no head may disappear.
void TestAccounts::headHoldingMoneyIsLockedByUsage()
{
    QFETCH(QString, head);
    QFETCH(double, opening);
    QFETCH(double, fees);
    QFETCH(QVariant, feeDate);
    QFETCH(QString, reason);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Fixes today at 30 April 2026, 17:00, so 2026-05-10 is post-dated.
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(17, 0)));
    // A zero fee writes no receipt, leaving the cash head without fees.
    if (fees > 0)
        addFeeReceipt(fixture, fees, feeDate);
    {
        // The scope ends the first screen once the heads table exists, so the opening can be set
        // below.
        accounts first;   // creates the heads table
    }
    // Petty Cash is not seeded and is added only for its own row.
    if (head == QLatin1String("Petty Cash"))
        addHead(fixture, head, QStringLiteral("Cash in Hand"), 0, kAsset);
    // The opening is set on whichever head the row names, even 0.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = ? WHERE head_name = ?"), {opening, head});
    accounts screen;
    Form form(&screen);
    const int heads = fixture.count(QStringLiteral("account_heads"));

    form.select(head);
    // A Yes is queued so the delete would go ahead if a question were asked; only the lock message
    // is shown.
    prompts.answerButton(QMessageBox::Yes);   // were the question asked
    form.remove->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Locked by Usage")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text, reason);
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), heads);
    // The ledger accounts table keeps the same count as the heads table.
    QCOMPARE(fixture.count(QStringLiteral("accounts")), heads);

    // The store itself refuses it too, under the write lock.
    const int id = fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = ?"), {head}).toInt();
    // The store is called directly, apart from the screen's check.
    const LedgerStore::Outcome deleted = LedgerStore::deleteHead(fixture.db(), id);
    QVERIFY(!deleted.ok);
    QVERIFY(deleted.refused);
    QCOMPARE(deleted.error, reason);
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), heads);
}

// Without a queued answer the question is answered No: the head stays and the form keeps it
// loaded.
void TestAccounts::deleteAnsweredNoKeepsHead()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    form.select(QStringLiteral("SBI Bank Account"));
    form.remove->click();   // unscripted: No
    // The only box shown is the question itself.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Delete Head")});
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
    QCOMPARE(form.name->text(), QStringLiteral("SBI Bank Account"));
}

// A trigger aborts every delete on the heads table, so the screen has to report the driver's error
// text.
void TestAccounts::failedDeleteReportsDriverText()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);
    // Written on the fixture's connection after the screen opened; the screen's delete meets it
    // anyway.
    fixture.exec(QStringLiteral("CREATE TRIGGER keep_heads BEFORE DELETE ON account_heads "
                                "BEGIN SELECT RAISE(ABORT, 'heads kept by test'); END"));

    form.select(QStringLiteral("HDFC Bank Account"));
    prompts.answerButton(QMessageBox::Yes);
    form.remove->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to delete ledger head:\n")));
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("heads kept by test")), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
    // The list still shows all three heads after the failed delete.
    QCOMPARE(form.list->rowCount(), 3);
}

// The wipe needs the danger box accepted and then "WIPE" typed.
void TestAccounts::wipeNeedsTheTypedWord_data()
{
    QTest::addColumn<bool>("dangerOk");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("typedOk");
    QTest::addColumn<bool>("wiped");
    // Blanks around the word are trimmed, and the wipe goes ahead.
    QTest::newRow("WIPE with blanks") << true << QStringLiteral(" WIPE ") << true << true;
    // The word is matched case-sensitively, so small letters do not wipe.
    QTest::newRow("small letters") << true << QStringLiteral("wipe") << true << false;
    // A cancelled input dialog stops the wipe even with the right word.
    QTest::newRow("input cancelled") << true << QStringLiteral("WIPE") << false << false;
    // Cancelling the danger box means no input dialog is raised.
    QTest::newRow("danger box cancelled") << false << QStringLiteral("WIPE") << true << false;
}

// Three vouchers, each moving 100 from the cash head to stationery: an ordinary one, a staff
// advance and a salary.
void TestAccounts::wipeNeedsTheTypedWord()
{
    QFETCH(bool, dangerOk);
    QFETCH(QString, typed);
    QFETCH(bool, typedOk);
    QFETCH(bool, wiped);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // An 800 fee on the cash head.
    addFeeReceipt(fixture, 800);
    for (const char *number : {"VCH-202604-0001", "ADV-20260401-5", "PRL-APR26-9"}) {
        addVoucher(fixture, QString::fromLatin1(number));
        addLine(fixture, QString::fromLatin1(number), QStringLiteral("Cash Account"), 0, 100);
        addLine(fixture, QString::fromLatin1(number), QStringLiteral("Stationery"), 100, 0);
    }
    accounts screen;
    Form form(&screen);
    // 800 in fees less three credits of 100 gives 500.00 Dr.
    QCOMPARE(form.live(QStringLiteral("Cash Account")), QStringLiteral("500.00 Dr"));

    // Answers are queued in the order the dialogs appear: the danger box, then the typed word.
    prompts.answerButton(dangerOk ? QMessageBox::Ok : QMessageBox::Cancel);
    prompts.answerText(typed, typedOk);
    form.wipe->click();

    // The first recorded prompt is the danger box, an Ok/Cancel question.
    const RecordedPrompt danger = prompts.prompts().first();
    QCOMPARE(danger.title, QStringLiteral("Danger Zone"));
    QCOMPARE(danger.text, QStringLiteral("This will delete all transaction records from the system.\n\nType WIPE to continue."));
    QCOMPARE(danger.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Only an accepted danger box leads to the text prompt.
    if (dangerOk) {
        QCOMPARE(prompts.prompts().at(1).kind, QStringLiteral("text"));
        QCOMPARE(prompts.prompts().at(1).title, QStringLiteral("Final Confirmation"));
        QCOMPARE(prompts.prompts().at(1).text, QStringLiteral("Type WIPE to delete all transactions:"));
    } else {
        QCOMPARE(prompts.prompts().size(), 1);
    }
    // Payroll's vouchers stay with the salary and advance records.
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), wiped ? 2 : 3);
    // Only the ordinary voucher's two lines go; the advance and salary vouchers keep their four.
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), wiped ? 4 : 6);
    // What stays are the advance and salary vouchers.
    if (wiped)
        QCOMPARE(fixture.rows(QStringLiteral("SELECT DISTINCT voucher_no FROM voucher_details ORDER BY voucher_no")),
                 (QList<QStringList>{{"ADV-20260401-5"}, {"PRL-APR26-9"}}));
    // Heads, ledger accounts and fee receipts are never wiped.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 3);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    // With the ordinary voucher gone, the cash head reads 800 − 200 = 600.00 Dr.
    if (wiped) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Done"));
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("All transactions were deleted.\n\n"
                                "Salary and advance vouchers stay with the payroll records they belong to."));
        // The opening, the fees on the cash ledger and payroll's vouchers are left.
        QCOMPARE(form.live(QStringLiteral("Cash Account")), QStringLiteral("600.00 Dr"));
    } else {
        // Without a wipe the danger box is the only message box: a wrong word or a cancel adds
        // none.
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(form.live(QStringLiteral("Cash Account")), QStringLiteral("500.00 Dr"));
    }
}

// The trigger aborts the line delete, and the header delete already run in the same wipe is rolled
// back with it.
void TestAccounts::failedWipeKeepsBothTablesAndSaysWhy()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addVoucher(fixture, QStringLiteral("VCH-202604-0001"));
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("Cash Account"), 10, 0);
    fixture.exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON voucher_details "
                                "BEGIN SELECT RAISE(ABORT, 'lines kept by test'); END"));
    accounts screen;
    Form form(&screen);

    // Both confirmations pass, so the wipe reaches the database.
    prompts.answerButton(QMessageBox::Ok);
    prompts.answerText(QStringLiteral("WIPE"));
    form.wipe->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("lines kept by test")), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 1);   // its delete was rolled back
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 1);
}

// Ten rounds of saving a head on the screen's connection while the fixture's connection holds a
// read open, followed by a write on the fixture's connection.
void TestAccounts::bothConnectionsWriteWithoutLosingRows()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    // A read left open on the program's connection does not stop the
    // ledger screen's writes (WAL), and the writes of the two connections
    // interleave.
    for (int i = 0; i < 10; ++i) {
        // Kept open across the save, so the screen writes while another connection is still
        // reading.
        QSqlQuery openRead(fixture.db());
        QVERIFY(openRead.exec(QStringLiteral("SELECT id FROM account_heads")) && openRead.next());
        form.fill(QStringLiteral("Bank %1").arg(i), QStringLiteral("Bank Accounts"), QString::number(i), 0);
        form.save->click();
        // The read ends before the fixture's own write.
        openRead.finish();
        addLine(fixture, QStringLiteral("VCH-%1").arg(i), QStringLiteral("Cash Account"), 10, 0);
    }
    child<QPushButton>(&screen, "btnRefreshData")->click();
    // All ten saves succeeded.
    QCOMPARE(prompts.messageTitles(), QStringList(10, QStringLiteral("Success")));
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 10);
    // Three seeded heads plus ten new ones, in both tables.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 13);
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 13);
    // Ten lines debiting 10 each give 100.00 Dr.
    QCOMPARE(form.live(QStringLiteral("Cash Account")), QStringLiteral("100.00 Dr"));
}

// Another connection holds the write lock for 400 ms; the save must wait for it and succeed, not
// fail at once.
void TestAccounts::saveWaitsForAnotherWritersLock()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    Form form(&screen);

    LockHolder holder(fixture.filePath(), 400);
    holder.start();
    // Blocks until the holder has the lock, or has failed to get it.
    holder.locked.acquire();
    form.fill(QStringLiteral("Waiting Bank"), QStringLiteral("Bank Accounts"), QStringLiteral("1"), 0);
    // Runs on this thread and returns only after the screen's connection gets the lock.
    form.save->click();
    // The save came back only once the other writer was giving its lock up:
    // it waited for the lock instead of failing at once.
    const bool savedAfterTheLockWasFreed = holder.releasing;
    // Waits for the holder's thread to end before its results are read.
    QVERIFY(holder.wait());

    // The holder's own write was committed, so neither writer lost its row.
    QVERIFY(holder.wrote);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QVERIFY(savedAfterTheLockWasFreed);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM account_heads WHERE head_name = 'Waiting Bank'")).toInt(), 1);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE account_name = 'Waiting Bank'")).toInt(), 1);
    // The holder's line is in the file beside the saved head.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE voucher_no = 'LOCK-1'")).toInt(), 1);
}

void TestAccounts::unopenableFileIsReportedAndNothingRuns()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    // A directory at the database file's path, so opening it fails.
    QVERIFY(QDir(fixture.directory()).mkdir(QStringLiteral("quillmere.db")));   // a folder is no database file

    accounts screen;
    Form form(&screen);
    // Two errors: the failed open, then the list load on a closed database.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Database Error"), QStringLiteral("Database Error")}));
    QVERIFY(prompts.messages().at(0).text.startsWith(QStringLiteral("Unable to open database.\n\nPath: ")));
    QVERIFY(prompts.messages().at(0).text.contains(QStringLiteral("\n\nError: ")));
    QCOMPARE(prompts.messages().at(1).text, QStringLiteral("Database is not open."));
    // Nothing is listed.
    QCOMPARE(form.list->rowCount(), 0);

    prompts.clear();
    form.fill(QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"), QStringLiteral("1"), 0);
    // Even a valid form reports the save as failed, without writing.
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save ledger head.")));
}

// Generates main, which creates the application and runs every private slot in declaration order.
QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
