// The bank reconciliation: bank ledgers offered, the book and cleared balances, uncleared lines, and saving passbook dates all or nothing.
#include "accounts/bankreconciliation.h"
#include "accounts/bankreconciliationdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "bookstestutil.h"
#include "core/clock.h"
#include "core/textformat.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace BooksTest;
using namespace ScreenTest;

namespace {

// Looks up the reconciliation screen's widgets once by object name, so each test drives the ledger
// combo, the two buttons, the grid and the two balance labels without repeating the lookups; its
// pointers are only valid while the screen it was built from is alive.
struct Form
{
    explicit Form(bankreconciliation *screen)
        : ledger(child<QComboBox>(screen, "cmbBankLedger"))
        , load(child<QPushButton>(screen, "btnLoadTransactions"))
        , save(child<QPushButton>(screen, "btnSaveReconciliation"))
        , grid(child<QTableWidget>(screen, "tableBrsGrid"))
        , book(child<QLabel>(screen, "lblCompanyBalance"))
        , bank(child<QLabel>(screen, "lblActualBankBalance"))
    {
    }

    // Picks the named ledger and then presses Load; on a failed choice QVERIFY records the failure
    // and returns from this helper before the click, so the grid keeps whatever it held.
    void loadLedger(const QString &name)
    {
        QVERIFY(choose(ledger, name));
        load->click();
    }

    // Writes straight into the clear-date cell (column 6, the last header) with no editor opened,
    // as a typed date would end up; the row must already be in the grid or item() has no cell to
    // return.
    void typeDate(int row, const QString &text) { grid->item(row, 6)->setText(text); }

    QComboBox *ledger;
    QPushButton *load;
    QPushButton *save;
    QTableWidget *grid;
    QLabel *book;
    QLabel *bank;
};

// The passbook case: opening 100 Dr, a cleared receipt of 50, an uncleared
// receipt of 20 and an uncleared payment of 30.
void writePassbook(const TestDatabase &fixture, const QVariant &side = QStringLiteral("Dr"))
{
    // With the default "Dr" the expected figures come from these amounts: the book is 100 + 50 +
    // 20 − 30 = 140 Dr, and the cleared balance counts only the opening and the dated line, 100 +
    // 50 = 150 Dr.
    addAccount(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 100, side);
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-02"), QStringLiteral("Receipt"));
    // The only bank line given a clear date, so it never shows among the uncleared rows and its
    // date heads every clearDates() list.
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("HDFC Bank Account"), QStringLiteral("Fees banked"), 50, 0,
            QStringLiteral("2026-04-03"));
    addHeader(fixture, QStringLiteral("VCH-2"), QStringLiteral("2026-04-05"), QStringLiteral("Receipt"));
    // The padded narration checks that the grid trims it to "Donation".
    addLine(fixture, QStringLiteral("VCH-2"), QStringLiteral("HDFC Bank Account"), QStringLiteral("  Donation  "), 20, 0);
    addHeader(fixture, QStringLiteral("VCH-3"), QStringLiteral("2026-04-04"));
    addLine(fixture, QStringLiteral("VCH-3"), QStringLiteral("HDFC Bank Account"), QStringLiteral("Cheque 104"), 0, 30);
    // Another ledger's line: not this bank's.
    addLine(fixture, QStringLiteral("VCH-3"), QStringLiteral("Electricity"), QStringLiteral("Cheque 104"), 30, 0);
}

// Reads back every line's clear date in insertion order, including other ledgers' lines, so a test
// can see that a save wrote only the rows it meant to, or nothing at all.
QStringList clearDates(const TestDatabase &fixture)
{
    QStringList dates;
    for (const QStringList &row : fixture.rows(QStringLiteral("SELECT bank_clear_date FROM voucher_details ORDER BY id")))
        dates << row.value(0);
    return dates;
}

} // namespace

// Each test builds its own TestDatabase and ScriptedPrompts, so no ledger, voucher or recorded
// message carries over from one test to the next; each _data slot feeds rows to the test of the
// same name.
class TestBankReconciliation : public QObject
{
    Q_OBJECT

private slots:
    void offersBankGroupLedgersOnly();
    void bookAndClearedBalances();
    void bookIsAsOnItsDay_data();
    void bookIsAsOnItsDay();
    void creditOpeningAndPlaceholder_data();
    void creditOpeningAndPlaceholder();
    void unclearedMeansNoDashedDate_data();
    void unclearedMeansNoDashedDate();
    void payrollLinesFromTheBankAreListed();
    void savingDatedRowsClearsThem();
    void badDateRowNamedAndNothingSaved();
    void nothingTypedReportsNoChanges();
    void failedWriteRollsBackEverything();
    void lineDeletedSinceLoadIsNotCountedReconciled();
    void failedLineReadReported();
};

void TestBankReconciliation::offersBankGroupLedgersOnly()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The padded name and lower-case group check that the group is matched regardless of case and
    // that the name is listed trimmed; the Expense and Cash ledgers must be left out.
    addAccount(fixture, QStringLiteral(" SBI Current "), QStringLiteral("bank accounts"), 0, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Axis Savings"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Bank Charges"), QStringLiteral("Expense"), 0, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 0, QStringLiteral("Dr"));
    bankreconciliation screen;
    Form form(&screen);

    QCOMPARE(comboItems(form.ledger),
             (QStringList{"--- Choose Active Bank Ledger ---", "SBI Current", "Axis Savings"}));
    QCOMPARE(headerTexts(form.grid), (QStringList{"TXN ID", "Voucher Date", "Voucher No", "Narration / Remarks",
                                                  "Debit (Dr ₹)", "Credit (Cr ₹)", "Bank Clear Date (YYYY-MM-DD)"}));
    QVERIFY(form.grid->isColumnHidden(0));
    QCOMPARE(form.grid->rowCount(), 0);
    // Before any load the labels read "₹0.00" with no space, while the reset after choosing the
    // placeholder reads "₹ 0.00" (see creditOpeningAndPlaceholder), so the two texts are checked
    // separately.
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software: ₹0.00"));
    QCOMPARE(form.bank->text(), QStringLiteral("Balance as per Bank Statement: ₹0.00"));
    QVERIFY(prompts.messages().isEmpty());

    // A ledger added later is listed when the screen comes forward again
    // (loading the lines reads the chosen ledger only).
    addAccount(fixture, QStringLiteral("Kotak Bank"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Dr"));
    // Load does not re-read the ledger list: the count stays at the placeholder plus the two
    // earlier banks, and only the WindowActivate event sent next adds Kotak Bank.
    form.load->click();
    QCOMPARE(form.ledger->count(), 3);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&screen, &activate);
    QCOMPARE(comboItems(form.ledger),
             (QStringList{"--- Choose Active Bank Ledger ---", "SBI Current", "Axis Savings", "Kotak Bank"}));
}

void TestBankReconciliation::bookAndClearedBalances()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));

    // Book 140 Dr and cleared 150 Dr follow the sums worked out in writePassbook.
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software Book: ₹ 140.00 Dr"));
    QCOMPARE(form.bank->text(), QStringLiteral("Cleared Bank Statement Balance: ₹ 150.00 Dr"));
    QCOMPARE(form.grid->rowCount(), 2);
    // In voucher date order; blanks trimmed; "-" for the empty side.
    QCOMPARE(rowTexts(form.grid, 0).mid(1), (QStringList{"04-04-2026", "VCH-3", "Cheque 104", "-", "30.00", ""}));
    QCOMPARE(rowTexts(form.grid, 1).mid(1), (QStringList{"05-04-2026", "VCH-2", "Donation", "20.00", "-", ""}));
    QCOMPARE(form.grid->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Only the clearing date can be typed into.
    QTableWidgetItem *clear = form.grid->item(0, 6);
    QVERIFY(clear->flags() & Qt::ItemIsEditable);
    QCOMPARE(clear->toolTip(), QStringLiteral("Double-click to enter Bank Passbook Clear Date (YYYY-MM-DD)"));
    QCOMPARE(clear->background().color(), QColor(QStringLiteral("#FFFDE7")));
    for (int column = 0; column < 6; ++column)
        QVERIFY(!(form.grid->item(0, column)->flags() & Qt::ItemIsEditable));
    QCOMPARE(form.grid->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    QVERIFY(prompts.messages().isEmpty());
}

void TestBankReconciliation::bookIsAsOnItsDay_data()
{
    // Each row fixes "today", the ledger name used for the 8,000 cheque, the expected book figure
    // and the voucher numbers the grid should list.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("chequeLedger");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("listed");
    const QString bank = QStringLiteral("HDFC Bank Account");
    // Typed in on 30 April, a cheque of 8,000 dated 15 May is money in the
    // bank from its own day: the book showed 60,000 on 30 April while the
    // head's statement and balance showed 52,000.
    QTest::newRow("before the cheque's day") << QDate(2026, 4, 30) << bank << QStringLiteral("52000.00 Dr")
                                             << QStringList{"VCH-1"};
    QTest::newRow("on the cheque's day") << QDate(2026, 5, 15) << bank << QStringLiteral("60000.00 Dr")
                                         << QStringList{"VCH-1", "VCH-2"};
    // Written by another program under another spelling of the bank while
    // this one runs: the bank's line all the same.
    QTest::newRow("cheque under another spelling") << QDate(2026, 5, 15) << QStringLiteral(" hdfc BANK account")
                                                   << QStringLiteral("60000.00 Dr") << QStringList{"VCH-1", "VCH-2"};
}

void TestBankReconciliation::bookIsAsOnItsDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, chequeLedger);
    QFETCH(QString, book);
    QFETCH(QStringList, listed);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Fixing the clock decides whether the 15 May voucher counts: before its day it is neither in
    // the book figure nor listed.
    Clock::setNow(QDateTime(day, QTime(11, 0)));
    const QString bank = QStringLiteral("HDFC Bank Account");
    addAccount(fixture, bank, QStringLiteral("Bank Accounts"), 50000, QStringLiteral("Dr"));
    addEntryVoucher(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-10"), QStringLiteral("Receipt"), bank,
                    QStringLiteral("Donation"), 2000);
    addEntryVoucher(fixture, QStringLiteral("VCH-2"), QStringLiteral("2026-05-15"), QStringLiteral("Receipt"),
                    chequeLedger, QStringLiteral("Tuition Fees"), 8000);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(bank);

    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software Book: ₹ ") + book);
    // Neither voucher has a clear date, so the cleared balance stays at the 50,000 opening in
    // every row.
    QCOMPARE(form.bank->text(), QStringLiteral("Cleared Bank Statement Balance: ₹ 50000.00 Dr"));
    QCOMPARE(columnTexts(form.grid, 2), listed);
    // The head's statement to the day and its balance say the same.
    const qint64 bookPaise = BankReconciliationData::load(fixture.db(), bank).bookPaise;
    QCOMPARE(LedgerStatementData::build(fixture.db(), bank, QDate(2026, 4, 1), day).closingPaise, bookPaise);
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(fixture.db(), bank)), bookPaise);
    QVERIFY(prompts.messages().isEmpty());
}

void TestBankReconciliation::creditOpeningAndPlaceholder_data()
{
    QTest::addColumn<QVariant>("side");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("bank");
    // With a Cr opening the opening counts as −100, so the book is −100 + 50 + 20 − 30 = −60,
    // shown "60.00 Cr", and the cleared balance is −100 + 50 = −50, shown "50.00 Cr".
    QTest::newRow("Cr") << QVariant(QStringLiteral("Cr")) << "60.00 Cr" << "50.00 Cr";
    // Only the exact spelling "Cr" makes the opening a credit; "cr" and a null side both give the
    // Dr figures.
    QTest::newRow("lower-case cr reads as Dr") << QVariant(QStringLiteral("cr")) << "140.00 Dr" << "150.00 Dr";
    QTest::newRow("null side") << QVariant() << "140.00 Dr" << "150.00 Dr";
}

void TestBankReconciliation::creditOpeningAndPlaceholder()
{
    QFETCH(QVariant, side);
    QFETCH(QString, book);
    QFETCH(QString, bank);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture, side);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software Book: ₹ ") + book);
    QCOMPARE(form.bank->text(), QStringLiteral("Cleared Bank Statement Balance: ₹ ") + bank);

    // Loading with the placeholder chosen empties the grid and resets both labels to the "₹ 0.00"
    // texts rather than keeping the bank's figures.
    form.ledger->setCurrentIndex(0);
    form.load->click();
    QCOMPARE(form.grid->rowCount(), 0);
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software: ₹ 0.00"));
    QCOMPARE(form.bank->text(), QStringLiteral("Balance as per Bank Statement: ₹ 0.00"));
}

void TestBankReconciliation::unclearedMeansNoDashedDate_data()
{
    QTest::addColumn<QString>("clearDate");
    QTest::addColumn<bool>("cleared");
    // Only a value that still holds a dashed date after trimming counts as cleared; empty, blank,
    // all-zero and undashed values all leave the line open.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("zero date") << "0000-00-00" << false;
    QTest::newRow("no dash") << "20260403" << false;
    QTest::newRow("date") << "2026-04-03" << true;
    QTest::newRow("date with blanks") << " 2026-04-03 " << true;
}

void TestBankReconciliation::unclearedMeansNoDashedDate()
{
    QFETCH(QString, clearDate);
    QFETCH(bool, cleared);
    // The rule is checked once on its own and then again through a full load of a one-line ledger
    // that stores the same value.
    QCOMPARE(BankReconciliationData::isCleared(clearDate), cleared);

    TestDatabase fixture;
    addAccount(fixture, QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Dr"));
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-02"));
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Axis Bank"), QStringLiteral("x"), 10, 0, clearDate);
    const BankReconciliationData::Reconciliation read = BankReconciliationData::load(fixture.db(), QStringLiteral("Axis Bank"));
    QVERIFY(read.ok);
    QCOMPARE(read.uncleared.size(), cleared ? 0 : 1);
    // The single 10.00 debit is 1000 paise; it always counts toward the book figure but toward the
    // cleared figure only when its date reads as cleared.
    QCOMPARE(read.clearedPaise, cleared ? 1000 : 0);
    QCOMPARE(read.bookPaise, 1000);
}

void TestBankReconciliation::payrollLinesFromTheBankAreListed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 1000, QStringLiteral("Dr"));
    addStaffAdvance(fixture, QStringLiteral("ADV-20260402-5"), QStringLiteral("2026-04-02"),
                    QStringLiteral("SBI Bank Account"), 200);
    addSalary(fixture, QStringLiteral("PRL-MAR26-7"), QStringLiteral("2026-04-01"), QStringLiteral("SBI Bank Account"),
              500, 50);
    // A date an older version stored day first: it compares as text before
    // today, as in every other reader, but does not read as "yyyy-MM-dd".
    addHeader(fixture, QStringLiteral("VCH-9"), QStringLiteral("01-04-2026"));
    // A null narration, shown below as an empty cell.
    addLine(fixture, QStringLiteral("VCH-9"), QStringLiteral("SBI Bank Account"), QVariant(), 5, 0);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("SBI Bank Account"));
    QCOMPARE(columnTexts(form.grid, 2), (QStringList{"VCH-9", "PRL-MAR26-7", "ADV-20260402-5"}));
    QCOMPARE(itemText(form.grid, 0, 1), QString());   // a stored date that does not read
    QCOMPARE(itemText(form.grid, 0, 3), QString());
    // 305 = 1000 − 200 − 500 + 5, so the 50 passed to addSalary leaves the bank's figure
    // unchanged.
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software Book: ₹ 305.00 Dr"));
}

void TestBankReconciliation::savingDatedRowsClearsThem()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));

    // Row 1 is VCH-2 because the grid is in voucher date order; the blanks around the date are not
    // stored, as the second clearDates entry shows.
    form.typeDate(1, QStringLiteral("  2026-04-09 "));   // the receipt of 20; the payment stays open
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Reconciliation Saved")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Successfully reconciled 1 transactions with the bank passbook!"));
    // Only the VCH-2 line gains a date; the VCH-3 bank line and the Electricity line keep empty
    // values.
    QCOMPARE(clearDates(fixture), (QStringList{"2026-04-03", "2026-04-09", "", ""}));

    // After the save the grid reloads: VCH-2 leaves the uncleared list and its 20 moves into the
    // cleared balance, 150 + 20 = 170, while the book stays at 140.
    QCOMPARE(form.grid->rowCount(), 1);
    QCOMPARE(itemText(form.grid, 0, 2), QStringLiteral("VCH-3"));
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software Book: ₹ 140.00 Dr"));
    QCOMPARE(form.bank->text(), QStringLiteral("Cleared Bank Statement Balance: ₹ 170.00 Dr"));
}

void TestBankReconciliation::badDateRowNamedAndNothingSaved()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    // Adds a third uncleared line, a 2.00 charge dated 6 April, so the rows run VCH-3, VCH-2,
    // VCH-4.
    addHeader(fixture, QStringLiteral("VCH-4"), QStringLiteral("2026-04-06"));
    addLine(fixture, QStringLiteral("VCH-4"), QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank charges"), 0, 2);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));
    QCOMPARE(form.grid->rowCount(), 3);

    form.typeDate(0, QStringLiteral("2026-04-08"));
    form.typeDate(1, QStringLiteral("2026-04-09"));
    // A day-first date in the third row; the message reports it as "Row 3", counting rows from
    // one.
    form.typeDate(2, QStringLiteral("15-06-2026"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Invalid Format")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Row 3 has an invalid date format. Please use YYYY-MM-DD (e.g., 2026-06-15)."));
    // Every date is checked before anything is written: the two valid rows above the bad one are
    // not saved either.
    QCOMPARE(clearDates(fixture), (QStringList{"2026-04-03", "", "", "", ""}));
    // The typed dates stay for correction.
    QCOMPARE(columnTexts(form.grid, 6), (QStringList{"2026-04-08", "2026-04-09", "15-06-2026"}));

    form.typeDate(2, QStringLiteral("2026-06-15"));
    // With all three rows valid every uncleared line clears, leaving an empty grid and a cleared
    // balance of 150 + 20 − 30 − 2 = 138.
    form.save->click();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Successfully reconciled 3 transactions with the bank passbook!"));
    QCOMPARE(form.grid->rowCount(), 0);
    QCOMPARE(form.bank->text(), QStringLiteral("Cleared Bank Statement Balance: ₹ 138.00 Dr"));
}

void TestBankReconciliation::nothingTypedReportsNoChanges()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    bankreconciliation screen;
    Form form(&screen);

    // Saving an empty grid gives the first "No Changes" message; a blank-only date after the load
    // gives the second.
    form.save->click();   // an empty grid
    form.loadLedger(QStringLiteral("HDFC Bank Account"));
    form.typeDate(0, QStringLiteral("   "));
    form.save->click();
    const QString noChanges = QStringLiteral(
        "No valid clear dates were entered. Double-click the clear date column to reconcile entries.");
    QCOMPARE(prompts.messageTitles(), (QStringList{"No Changes", "No Changes"}));
    QCOMPARE(prompts.lastMessage().text, noChanges);
    QCOMPARE(form.grid->rowCount(), 2);
    // The blanks are neither stored nor cleared from the cell.
    QCOMPARE(itemText(form.grid, 0, 6), QStringLiteral("   "));
    QCOMPARE(clearDates(fixture), (QStringList{"2026-04-03", "", "", ""}));
}

void TestBankReconciliation::failedWriteRollsBackEverything()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));
    // The second row's line refuses every change.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_clear BEFORE UPDATE ON voucher_details "
                                        "WHEN NEW.voucher_no = 'VCH-2' BEGIN SELECT RAISE(ABORT, 'line is locked'); END")));
    form.typeDate(0, QStringLiteral("2026-04-08"));
    form.typeDate(1, QStringLiteral("2026-04-09"));
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save reconciliation: ")));
    // The database's own error text is passed on after the fixed prefix.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("line is locked")));
    QCOMPARE(clearDates(fixture), (QStringList{"2026-04-03", "", "", ""}));
    // The grid is not reloaded after the failure, so both rows stay with the dates just typed.
    QCOMPARE(form.grid->rowCount(), 2);
}

// A line deleted (with its voucher) after the grid was loaded touches no row:
// the save fails as a whole and says so instead of counting it reconciled.
void TestBankReconciliation::lineDeletedSinceLoadIsNotCountedReconciled()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));
    QCOMPARE(itemText(form.grid, 1, 2), QStringLiteral("VCH-2"));
    // Once this line is gone, its grid row still holds the old line's ID, so the update for row 2
    // changes no line.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM voucher_details WHERE voucher_no = 'VCH-2'")));

    form.typeDate(0, QStringLiteral("2026-04-08"));
    form.typeDate(1, QStringLiteral("2026-04-09"));
    form.save->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to save reconciliation: the voucher line of row 2 no longer exists."));
    // Three lines remain after the delete, and the valid date typed for VCH-3 is not stored
    // either.
    QCOMPARE(clearDates(fixture), (QStringList{"2026-04-03", "", ""}));
    QCOMPARE(form.grid->rowCount(), 2);
}

void TestBankReconciliation::failedLineReadReported()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    writePassbook(fixture);
    bankreconciliation screen;
    Form form(&screen);
    form.loadLedger(QStringLiteral("HDFC Bank Account"));
    // Renaming the headers table makes the next load's query fail without touching the lines.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE voucher_headers RENAME TO voucher_headers_gone")));
    form.load->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Data Error")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to load bank reconciliation data: ")));
    // The failed load empties the grid, but the labels below keep the figures from the earlier
    // load.
    QCOMPARE(form.grid->rowCount(), 0);
    // The labels keep the last figures.
    QCOMPARE(form.book->text(), QStringLiteral("Balance as per Software Book: ₹ 140.00 Dr"));
}

// QTEST_MAIN supplies main(), creating the application object the screen's widgets need before the
// tests run in declared order.
QTEST_MAIN(TestBankReconciliation)
#include "tst_bankreconciliation.moc"
