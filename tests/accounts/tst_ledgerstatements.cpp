// The ledger statement: opening, rows and running balance per ledger, side words, each advance counted once, and the CSV file.
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstatementexport.h"
#include "accounts/ledgerstatements.h"
#include "bookstestutil.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/textformat.h"
#include "support/screentest.h"
#include "support/csvfile.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadbreak.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <numeric>

using namespace BooksTest;
using namespace ScreenTest;

namespace {

// A fresh database with the clock stopped at the test's moment (the fixture
// starts the clock afresh, so the moment is set after it).
struct ClockedDatabase : TestDatabase
{
    // The moment is 14 April 2026 at ten. placeholderResetsReadouts shows that the screen then
    // opens on 1 to 14 April, the month's first day to the clock's day, so every test built on
    // this fixture gets the same default period.
    ClockedDatabase() { Clock::setNow(QDateTime(QDate(2026, 4, 14), QTime(10, 0))); }
};

// Holds the statement screen's widgets, looked up once by object name, so each test reaches the
// ledger list, the period, both buttons, the grid and the two readouts through named fields. They
// are children of the screen, so a Form is only usable while its screen lives.
struct Form
{
    explicit Form(ledgerstatements *screen)
        : ledger(child<QComboBox>(screen, "cmbLedgerFilter"))
        , from(child<QDateEdit>(screen, "dateFrom"))
        , to(child<QDateEdit>(screen, "dateTo"))
        , search(child<QPushButton>(screen, "btnSearch"))
        , print(child<QPushButton>(screen, "btnPrint"))
        , table(child<QTableWidget>(screen, "tableLedgerGrid"))
        , opening(child<QLabel>(screen, "lblOpeningReadout"))
        , closing(child<QLabel>(screen, "lblClosingReadout"))
    {
    }

    // Fills the form in the order a user would: the ledger first, then both dates, and only then
    // Search, which is what builds the statement. If choose finds no such entry, the QVERIFY fails
    // the test and returns from show alone, so the dates are not set and Search is not clicked.
    void show(const QString &name, const QDate &first, const QDate &last)
    {
        QVERIFY(choose(ledger, name));
        from->setDate(first);
        to->setDate(last);
        search->click();
    }

    QComboBox *ledger;
    QDateEdit *from;
    QDateEdit *to;
    QPushButton *search;
    QPushButton *print;
    // The grid has five columns: date, reference, narration, amount and running balance, as the
    // header check in placeholderResetsReadouts pins.
    QTableWidget *table;
    QLabel *opening;
    QLabel *closing;
};

// These are the scenario's two busy months. closingOfMarchIsOpeningOfApril checks that each
// ledger's March closing is carried as its April opening.
const QDate kMarch1(2026, 3, 1);
const QDate kMarch31(2026, 3, 31);
const QDate kApril1(2026, 4, 1);
const QDate kApril30(2026, 4, 30);

// Two months of a small school: fees, ordinary vouchers, a staff advance
// and a salary with an advance recovery.
void writeScenario(const TestDatabase &fixture)
{
    // Openings as stored are cash 1,000 Dr and the bank 500 with side "-". openingSide shows that
    // "-" is read like Cr, so the bank starts at -500 and reads Overdrawn. The other ledgers start
    // at zero.
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 1000, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 500, QStringLiteral("-"));
    addAccount(fixture, QStringLiteral("Staff Advances"), QStringLiteral("Loans & Advances"), 0, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Staff Salary"), QStringLiteral("Salary Expense"), 0, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Tuition Fee Revenue"), QStringLiteral("Income"), 0, QStringLiteral("Cr"));
    addAccount(fixture, QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), 0, QStringLiteral("Dr"));

    // February entries fall before every March statement, so they reach only its openings: cash
    // 1,000 + 200 + 100 = 1,300, and fee revenue -100. The 200 receipt's other side is "Tuition
    // Fees", not the revenue ledger.
    addEntryVoucher(fixture, QStringLiteral("VCH-202602-0001"), QStringLiteral("2026-02-20"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Tuition Fees"), 200);
    addFee(fixture, 1, QStringLiteral("2026-02-25"), 100);
    // March on cash: advance -300, fees +50 and +40, stationery -70 and salary -900. These take
    // 1,300 to 120.00, the 12000 paise in the data table.
    addStaffAdvance(fixture, QStringLiteral("ADV-20260305-1"), QStringLiteral("2026-03-05"),
                    QStringLiteral("Cash Account"), 300);
    addFee(fixture, 10, QStringLiteral("2026-03-10"), 50);
    addFee(fixture, 9, QStringLiteral("2026-03-10"), 40);
    addEntryVoucher(fixture, QStringLiteral("VCH-202603-0002"), QStringLiteral("2026-03-10"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 70);
    // The salary is 900, with 100 recovered from the advance. Cash carries only the 900, Staff
    // Salary takes 900, and Staff Advances falls from 300 to 200.
    addSalary(fixture, QStringLiteral("PRL-MAR26-1"), QStringLiteral("2026-03-31"), QStringLiteral("Cash Account"), 900, 100);
    // April's fee lifts cash from 120 to 180 and takes revenue from -190 to -250. The bank receipt
    // of 400 takes the bank from -500 to -100, still Overdrawn.
    addFee(fixture, 11, QStringLiteral("2026-04-02"), 60);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0004"), QStringLiteral("2026-04-03"), QStringLiteral("Receipt"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Exam Fees"), 400);
}

// Reads an exported file as text lines. A file that cannot be opened gives an empty list, and one
// without the mark gives a single marker line, so a comparison fails showing why. Splitting on
// newline alone leaves the text after the last newline as a final empty entry, which the expected
// lists end with.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A spreadsheet reads the file as UTF-8 only after the byte-order mark.
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("<no byte-order mark>")};
    return QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
}

} // namespace

// Each private slot is one test. A slot ending in _data fills QTest rows, and its namesake runs
// once per row, reading the row with QFETCH.
class TestLedgerStatements : public QObject
{
    Q_OBJECT

private slots:
    void placeholderResetsReadouts();
    void cashAccountOpeningRowsAndRunningBalance();
    void closingOfMarchIsOpeningOfApril_data();
    void closingOfMarchIsOpeningOfApril();
    void advancesAndRecoveriesCountedOnce();
    void feesStandAsIncomeOnRevenueLedger();
    void overdrawnBankShownInRed();
    void openingSide_data();
    void openingSide();
    void sideWords_data();
    void sideWords();
    void shownDates_data();
    void shownDates();
    void zeroVoucherLineLeftOutZeroFeeListed();
    void periodEndingBeforeItStartsHasNoRows();
    void csvCarriesTitleLinesAndQuotesEveryField();
    void csvKeepsFormulaLikeNamesAndNarrationsText_data();
    void csvKeepsFormulaLikeNamesAndNarrationsText();
    void exportRefusedOrFailedIsReported();
    void longStatementListsAndExportsTheRowsInTheirOrder_data();
    void longStatementListsAndExportsTheRowsInTheirOrder();
    void oddlyStoredValuesListAsTheyAlwaysDid_data();
    void oddlyStoredValuesListAsTheyAlwaysDid();
    void exportReadBrokenPartWayWritesNothingAndSaysWhy();
    void statementReadBrokenPartWayShowsNothingAndSaysWhy_data();
    void statementReadBrokenPartWayShowsNothingAndSaysWhy();
};

// Checks the screen's state before any search. It also checks that choosing the placeholder again
// and searching clears the grid and both readouts without any message.
void TestLedgerStatements::placeholderResetsReadouts()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    // The stored name gets blanks on both sides, yet the list shows "Petty Cash", so names are
    // listed trimmed. It stands last, after Tuition Fee Revenue, so the list is not sorted by
    // name.
    fixture.exec(QStringLiteral("UPDATE accounts SET account_name = '  Petty Cash  ' WHERE account_name = 'Petty Cash'"));
    ledgerstatements screen;
    Form form(&screen);

    QCOMPARE(form.from->date(), QDate(2026, 4, 1));
    QCOMPARE(form.to->date(), QDate(2026, 4, 14));
    QCOMPARE(comboItems(form.ledger),
             (QStringList{"--- Choose Ledger Account Head ---", "Cash Account", "HDFC Bank Account", "Staff Advances",
                          "Staff Salary", "Tuition Fee Revenue", "Petty Cash"}));
    QCOMPARE(headerTexts(form.table), (QStringList{"Date", "Ref / Slip No", "Narration / Description", "Amount (₹)",
                                                   "Running Bal (₹)"}));
    // Before any search the readout reads "₹0.00" with no blank; after the placeholder search
    // below it reads "₹ 0.00". Both texts are pinned, so changing either readout format breaks
    // this test.
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹0.00"));

    form.show(QStringLiteral("Cash Account"), kMarch1, kMarch31);
    QVERIFY(form.table->rowCount() > 0);
    // Index 0 is the "Choose Ledger Account Head" placeholder, and searching with it resets the
    // screen rather than raising an error.
    form.ledger->setCurrentIndex(0);
    form.search->click();
    QCOMPARE(form.table->rowCount(), 0);
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 0.00"));
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 0.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestLedgerStatements::cashAccountOpeningRowsAndRunningBalance()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    ledgerstatements screen;
    Form form(&screen);
    form.show(QStringLiteral("Cash Account"), kMarch1, kMarch31);
    QTableWidget *table = form.table;

    // 1000 stored + the February receipt of 200 + the February fee of 100.
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 1300.00 (Available)"));
    // Five March rows on cash, fees included: fee receipts come to this ledger, unlike Petty Cash
    // below.
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(rowTexts(table, 0), (QStringList{"05-03-2026", "ADV-20260305-1", "Advance Given to Staff - Asha Rao",
                                              "- 300.00", "1000.00 (Available)"}));
    // FEE-10 comes before FEE-9, and both before VCH-202603-0002, on the 10th. Rows of one day are
    // ordered by reference text, where "1" sorts before "9", not by receipt number.
    QCOMPARE(rowTexts(table, 1), (QStringList{"10-03-2026", "FEE-10", "Admission No: ADM-1", "+ 50.00",
                                              "1050.00 (Available)"}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"10-03-2026", "FEE-9", "Admission No: ADM-1", "+ 40.00",
                                              "1090.00 (Available)"}));
    QCOMPARE(rowTexts(table, 3), (QStringList{"10-03-2026", "VCH-202603-0002", "Party - Stationery", "- 70.00",
                                              "1020.00 (Available)"}));
    QCOMPARE(rowTexts(table, 4), (QStringList{"31-03-2026", "PRL-MAR26-1", "Salary Payment to Asha Rao", "- 900.00",
                                              "120.00 (Available)"}));
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 120.00 (Available)"));

    // Green marks a rise in the amount column and red a fall. The running balance column is
    // right-aligned and bold in Segoe UI, and cells cannot be edited.
    QCOMPARE(table->item(1, 3)->foreground().color(), QColor(QStringLiteral("#1b5e20")));
    QCOMPARE(table->item(0, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
    QCOMPARE(table->item(0, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(table->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(table->item(0, 4)->font().bold());
    QCOMPARE(table->item(0, 4)->font().family(), QStringLiteral("Segoe UI"));
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));

    // Another ledger whose name merely contains "Cash" takes no fees.
    form.show(QStringLiteral("Petty Cash"), kMarch1, kMarch31);
    // Petty Cash has the type Cash in Hand like the cash account, yet it gets no rows, so fees do
    // not follow the ledger's group.
    QCOMPARE(form.table->rowCount(), 0);
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 0.00 (Available)"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestLedgerStatements::closingOfMarchIsOpeningOfApril_data()
{
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<qint64>("marchClosing");
    QTest::addColumn<qint64>("aprilClosing");
    QTest::newRow("cash") << "Cash Account" << qint64(12000) << qint64(18000);
    QTest::newRow("bank") << "HDFC Bank Account" << qint64(-50000) << qint64(-10000);
    QTest::newRow("advances") << "Staff Advances" << qint64(20000) << qint64(20000);
    QTest::newRow("salary") << "Staff Salary" << qint64(90000) << qint64(90000);
    QTest::newRow("fee revenue") << "Tuition Fee Revenue" << qint64(-19000) << qint64(-25000);
    QTest::newRow("no such ledger") << "Nowhere" << qint64(0) << qint64(0);
}

void TestLedgerStatements::closingOfMarchIsOpeningOfApril()
{
    QFETCH(QString, ledger);
    QFETCH(qint64, marchClosing);
    QFETCH(qint64, aprilClosing);
    ClockedDatabase fixture;
    writeScenario(fixture);
    const QSqlDatabase db = fixture.db();

    const LedgerStatementData::Statement march = LedgerStatementData::build(db, ledger, kMarch1, kMarch31);
    const LedgerStatementData::Statement april = LedgerStatementData::build(db, ledger, kApril1, kApril30);
    QCOMPARE(march.closingPaise, marchClosing);
    // The April opening is built from everything before 1 April, so it must equal the March
    // closing. For example, cash has 12000 paise both ways and fee revenue -19000.
    QCOMPARE(april.opening.balancePaise(), march.closingPaise);
    QCOMPARE(april.closingPaise, aprilClosing);
    // One statement over both months ends where the second one does.
    QCOMPARE(LedgerStatementData::build(db, ledger, kMarch1, kApril30).closingPaise, aprilClosing);
    // closingBalance gives rupees as a double, so 12000 paise comes back as 120.0.
    QCOMPARE(LedgerStatementData::closingBalance(db, ledger, kMarch31), marchClosing / 100.0);

    // The screen shows the same figures.
    ScriptedPrompts prompts;
    ledgerstatements screen;
    Form form(&screen);
    // "Nowhere" is not in the ledger list, so choose would fail. That row stops after the data
    // checks, where a ledger with no rows gives zero balances.
    if (ledger == QLatin1String("Nowhere"))
        return;
    form.show(ledger, kMarch1, kMarch31);
    // The two readouts carry different prefixes, so each is passed through readoutFigure with its
    // own prefix before the March closing and the April opening are compared, side word included.
    const QString marchText = LedgerStatementData::readoutFigure(form.closing->text(), LedgerStatementData::kClosingPrefix);
    form.show(ledger, kApril1, kApril30);
    QCOMPARE(LedgerStatementData::readoutFigure(form.opening->text(), LedgerStatementData::kOpeningPrefix), marchText);
}

void TestLedgerStatements::advancesAndRecoveriesCountedOnce()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    // Exactly one staff_advance record exists, so a doubled row below could only come from
    // counting it twice.
    QCOMPARE(fixture.count(QStringLiteral("staff_advance")), 1);
    ledgerstatements screen;
    Form form(&screen);

    // The advance is its voucher line; the recovery the salary voucher's line.
    form.show(QStringLiteral("Staff Advances"), kMarch1, kMarch31);
    // On Staff Advances, +300 then -100 gives a running balance of 200.00. Under its Loans &
    // Advances type it reads Dr, the word sideWords gives other types at or above zero.
    QCOMPARE(form.table->rowCount(), 2);
    QCOMPARE(rowTexts(form.table, 0), (QStringList{"05-03-2026", "ADV-20260305-1", "Advance Given - Asha Rao",
                                                   "+ 300.00", "300.00 (Dr)"}));
    QCOMPARE(rowTexts(form.table, 1), (QStringList{"31-03-2026", "PRL-MAR26-1", "Advance Recovered from Asha Rao",
                                                   "- 100.00", "200.00 (Dr)"}));
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 200.00 (Dr)"));

    // The salary ledger takes the salary only; no recovery row of its own.
    form.show(QStringLiteral("Staff Salary"), kMarch1, kMarch31);
    // Only the salary voucher's reference appears: the 100 recovery stays off Staff Salary, whose
    // 900 closing reads Spent under the Salary Expense type.
    QCOMPARE(columnTexts(form.table, 1), QStringList{QStringLiteral("PRL-MAR26-1")});
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 900.00 (Spent)"));
}

void TestLedgerStatements::feesStandAsIncomeOnRevenueLedger()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    ledgerstatements screen;
    Form form(&screen);
    form.show(QStringLiteral("Tuition Fee Revenue"), kMarch1, kMarch31);
    // Revenue's opening is -100, the February fee credited. It reads 100.00 Collected, since
    // readouts show the absolute value with the side word.
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 100.00 (Collected)"));
    QCOMPARE(columnTexts(form.table, 1), (QStringList{"FEE-10", "FEE-9"}));
    // Fees arrive as credits on this ledger, so the amounts read minus and red while the balance
    // shown grows, 150 then 190 Collected.
    QCOMPARE(columnTexts(form.table, 3), (QStringList{"- 50.00", "- 40.00"}));
    QCOMPARE(columnTexts(form.table, 4), (QStringList{"150.00 (Collected)", "190.00 (Collected)"}));
    QCOMPARE(form.table->item(0, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 190.00 (Collected)"));
}

void TestLedgerStatements::overdrawnBankShownInRed()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    ledgerstatements screen;
    Form form(&screen);
    form.show(QStringLiteral("HDFC Bank Account"), kApril1, kApril30);
    // The 500 opening with side "-" is -500, which on a Bank Accounts ledger below zero reads
    // Overdrawn. The 400 receipt leaves -100, still Overdrawn and red.
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 500.00 (Overdrawn)"));
    QCOMPARE(rowTexts(form.table, 0), (QStringList{"03-04-2026", "VCH-202604-0004", "Party - Exam Fees", "+ 400.00",
                                                   "100.00 (Overdrawn)"}));
    QCOMPARE(form.table->item(0, 4)->foreground().color(), QColor(QStringLiteral("#b71c1c")));

    // Back above zero: the running balance takes the default colour.
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0005"), QStringLiteral("2026-04-04"), QStringLiteral("Receipt"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Other"), 100);
    // The new voucher is added after the first search, so Search must reread the database. The
    // bank then reaches exactly 0, which reads Available with no colour set.
    form.search->click();
    QCOMPARE(itemText(form.table, 1, 4), QStringLiteral("0.00 (Available)"));
    QVERIFY(form.table->item(1, 4)->foreground().style() == Qt::NoBrush);
}

void TestLedgerStatements::openingSide_data()
{
    QTest::addColumn<QVariant>("side");
    QTest::addColumn<qint64>("opening");
    // 125.50 becomes -12550 paise only when the side is exactly "Cr" or "-". Lower case,
    // surrounding blanks and NULL all leave it positive, so the side is matched as stored, without
    // trimming or case folding.
    QTest::newRow("Cr") << QVariant(QStringLiteral("Cr")) << qint64(-12550);
    QTest::newRow("dash") << QVariant(QStringLiteral("-")) << qint64(-12550);
    QTest::newRow("Dr") << QVariant(QStringLiteral("Dr")) << qint64(12550);
    QTest::newRow("lower case cr") << QVariant(QStringLiteral("cr")) << qint64(12550);
    QTest::newRow("blanks around Cr") << QVariant(QStringLiteral(" Cr ")) << qint64(12550);
    QTest::newRow("null side") << QVariant() << qint64(12550);
}

void TestLedgerStatements::openingSide()
{
    QFETCH(QVariant, side);
    QFETCH(qint64, opening);
    ClockedDatabase fixture;
    addAccount(fixture, QStringLiteral("Suspense"), QString(), 125.5, side);
    const LedgerStatementData::Opening read =
        LedgerStatementData::openingBalance(fixture.db(), QStringLiteral("Suspense"), kMarch1);
    // found shows the head was read. The type is left empty, so only the side decides the sign.
    QVERIFY(read.account.found);
    QCOMPARE(read.balancePaise(), opening);
}

void TestLedgerStatements::sideWords_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("word");
    // A "Bank" name below 0 reads Overdrawn, as does a bank type. A "Bank Interest" name reads
    // Available even with type Income, so name rules come before type rules. Income and revenue
    // read Refunded above 0 and Collected at 0. Expense and bills read Advance below 0 and Spent
    // at 0. Others read Cr below 0 and Dr at 0. "axis bank" in lower case matches no bank rule.
    QTest::newRow("bank type below 0") << -250.0 << "Axis" << "Bank Accounts" << " (Overdrawn)";
    QTest::newRow("cash name at 0") << 0.0 << "Cash Account" << "" << " (Available)";
    QTest::newRow("bank before income") << 10.0 << "Bank Interest" << "Income" << " (Available)";
    QTest::newRow("lower-case bank is no bank") << -5.0 << "axis bank" << "" << " (Cr)";
    QTest::newRow("income above 0") << 10.0 << "Fees" << "Income" << " (Refunded)";
    QTest::newRow("revenue at 0") << 0.0 << "Fees" << "Other Revenue" << " (Collected)";
    QTest::newRow("expense below 0") << -1.0 << "Rent" << "Expense" << " (Advance)";
    QTest::newRow("bills paid at 0") << 0.0 << "Power" << "Bills Paid" << " (Spent)";
    QTest::newRow("other below 0") << -1.0 << "Loan" << "Liability" << " (Cr)";
    QTest::newRow("other at 0") << 0.0 << "Loan" << "" << " (Dr)";
}

void TestLedgerStatements::sideWords()
{
    QFETCH(double, balance);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, word);
    QCOMPARE(LedgerStatementData::balanceSuffix(balance, name, type), word);
    // balanceText takes paise and prints the absolute value to two places before the word. For
    // example, -250.0 becomes -25000 paise and "250.00 (Overdrawn)".
    QCOMPARE(LedgerStatementData::balanceText(qint64(balance * 100), name, type),
             QString::number(qAbs(balance), 'f', 2) + word);
}

void TestLedgerStatements::shownDates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Only a real yyyy-MM-dd date turns into dd-MM-yyyy. An impossible day, month 13, a time part,
    // a day-first text, other digits and empty text all come back as stored.
    QTest::newRow("stored form") << "2026-04-03" << "03-04-2026";
    QTest::newRow("leap day") << "2024-02-29" << "29-02-2024";
    QTest::newRow("no such day") << "2026-02-30" << "2026-02-30";
    QTest::newRow("month 13") << "2026-13-01" << "2026-13-01";
    QTest::newRow("with a time") << "2026-04-03 10:00:00" << "2026-04-03 10:00:00";
    QTest::newRow("day first") << "03-04-2026" << "03-04-2026";
    QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٦-04-03") << QString::fromUtf8("٢٠٢٦-04-03");
    QTest::newRow("empty") << "" << "";
}

void TestLedgerStatements::shownDates()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(LedgerStatementData::displayDate(stored), shown);
}

void TestLedgerStatements::zeroVoucherLineLeftOutZeroFeeListed()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 0, QStringLiteral("Dr"));
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-03-02"));
    // Debit 25 and credit 25 net to 0, and a voucher line netting to nothing is left out of the
    // statement.
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Cash Account"), QStringLiteral("nets to nothing"), 25, 25);
    // A fee of 0 with a NULL admission number is still listed, as "Admission No: " with amount
    // "0.00", no sign, and red like a fall.
    addFee(fixture, 4, QStringLiteral("2026-03-02"), 0, QStringLiteral("Cash"), QVariant());
    ledgerstatements screen;
    Form form(&screen);
    form.show(QStringLiteral("Cash Account"), kMarch1, kMarch31);
    QCOMPARE(form.table->rowCount(), 1);
    QCOMPARE(rowTexts(form.table, 0), (QStringList{"02-03-2026", "FEE-4", "Admission No: ", "0.00", "0.00 (Available)"}));
    QCOMPARE(form.table->item(0, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
}

void TestLedgerStatements::periodEndingBeforeItStartsHasNoRows()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    ledgerstatements screen;
    Form form(&screen);
    // From 1 April to 1 March no day lies between, so there are no rows. Both readouts show the
    // balance before 1 April, the 120.00 that closes March.
    form.show(QStringLiteral("Cash Account"), kApril1, kMarch1);
    QCOMPARE(form.table->rowCount(), 0);
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 120.00 (Available)"));
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 120.00 (Available)"));
}

void TestLedgerStatements::csvCarriesTitleLinesAndQuotesEveryField()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    // The name holds quotes, a slash and a colon, so both the suggested file name and the field
    // quoting are exercised.
    addAccount(fixture, QStringLiteral("Axis \"Main\" A/C: 1"), QStringLiteral("Bank Accounts"), 10, QStringLiteral("Dr"));
    addHeader(fixture, QStringLiteral("VCH-7"), QStringLiteral("2026-03-15"));
    addLine(fixture, QStringLiteral("VCH-7"), QStringLiteral("Axis \"Main\" A/C: 1"), QStringLiteral("Cheque \"204\""),
            0, 4.5);
    ledgerstatements screen;
    Form form(&screen);
    form.show(QStringLiteral("Axis \"Main\" A/C: 1"), kMarch1, kMarch31);

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("ledger.csv"));
    prompts.answerFile(path);
    form.print->click();
    // The first recorded prompt is the save dialog. Its directory carries the suggested name,
    // where quotes, slash and colon each become an underscore, followed by the period as two
    // yyyyMMdd dates.
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export Ledger to Excel"));
    QCOMPARE(dialog.filter, QStringLiteral("Excel CSV Files (*.csv);;All Files (*)"));
    QVERIFY2(dialog.directory.endsWith(QStringLiteral("/Ledger_Axis _Main_ A_C_ 1_20260301_to_20260331.csv")),
             qPrintable(dialog.directory));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Ledger successfully exported to Excel!\n\nSaved at:\n") + path);

    // The file holds four title lines, a blank, the header, one row with its quotes doubled, a
    // blank and the closing line. The opening 10.00 less 4.50 leaves 5.50, and the final empty
    // entry is what follows the last newline.
    QCOMPARE(fileLines(path),
             (QStringList{
                 R"~("LEDGER ACCOUNT STATEMENT")~",
                 R"~("Account:","Axis ""Main"" A/C: 1")~",
                 R"~("Period:","01-Mar-2026 to 31-Mar-2026")~",
                 R"~("Opening Balance:","10.00 (Available)")~",
                 QString(),
                 R"~("Date","Ref / Slip No","Narration / Description","Amount (₹)","Running Bal (₹)")~",
                 R"~("15-03-2026","VCH-7","Cheque ""204""","- 4.50","5.50 (Available)")~",
                 QString(),
                 R"~("","","","CLOSING BALANCE:","5.50 (Available)")~",
                 QString()}));
}

void TestLedgerStatements::csvKeepsFormulaLikeNamesAndNarrationsText_data()
{
    FormulaTexts::addRows("typed");
}

// A ledger and a narration a spreadsheet would run as a formula, a blank
// before the sign or not, reach the file as text; the amounts stay numbers.
void TestLedgerStatements::csvKeepsFormulaLikeNamesAndNarrationsText()
{
    QFETCH(QString, typed);
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    // Ledger names are kept trimmed; a narration as typed.
    const QString ledger = typed.trimmed();
    addAccount(fixture, ledger, QStringLiteral("Bank Accounts"), 10, QStringLiteral("Dr"));
    addHeader(fixture, QStringLiteral("VCH-7"), QStringLiteral("2026-03-15"));
    addLine(fixture, QStringLiteral("VCH-7"), ledger, typed, 0, 4.5);
    ledgerstatements screen;
    Form form(&screen);
    form.show(ledger, kMarch1, kMarch31);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("ledger.csv"));
    prompts.answerFile(path);
    form.print->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));

    const QList<QStringList> records = CsvFile::records(path);
    // There are seven records, with the account at index 1 and VCH-7 at index 5, so the file's
    // blank lines are not read back as records.
    QCOMPARE(records.size(), 7);
    QCOMPARE(records.at(1).value(0), QStringLiteral("Account:"));
    QVERIFY2(FormulaTexts::keptAsText(records.at(1).value(1), typed), qPrintable(records.at(1).value(1)));
    QCOMPARE(records.at(5).value(1), QStringLiteral("VCH-7"));
    QVERIFY2(FormulaTexts::keptAsText(records.at(5).value(2), typed), qPrintable(records.at(5).value(2)));
    // The amount starts with a minus too, yet stays "- 4.50": the guard on formula-like text
    // leaves the amount column as it is.
    QCOMPARE(records.at(5).value(3), QStringLiteral("- 4.50"));
}

void TestLedgerStatements::exportRefusedOrFailedIsReported()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    ledgerstatements screen;
    Form form(&screen);

    // No ledger is chosen yet, so Print refuses with Empty Ledger. That message is the only
    // prompt, so no file dialog opens.
    form.print->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Empty Ledger")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("There is no ledger data to export for this period."));
    QCOMPARE(prompts.prompts().size(), 1);

    form.show(QStringLiteral("Cash Account"), kMarch1, kMarch31);
    prompts.clear();
    form.print->click();   // no name chosen
    // The one prompt is the save dialog, answered with no name, and the export then ends without
    // any message.
    QCOMPARE(prompts.prompts().size(), 1);
    QVERIFY(prompts.messages().isEmpty());

    // A path inside a directory that does not exist makes file creation fail, which is reported as
    // a critical Export Error.
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("missing/ledger.csv")));
    form.print->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Export Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to create the file. Ensure the file is not currently open in Excel or another program."));
}

namespace {

// Years of a cash ledger with what orders its rows: many receipts a day
// (numbers 9 and 10, 99 and 100 on one day), a voucher numbered like a
// receipt on that receipt's day, vouchers whose numbers the database orders
// otherwise than their texts, post-dated and back-dated entries, receipts
// without an admission number or with one in quotes and other letters, a
// narration a spreadsheet would take for a formula, and lines netting to 0.
void writeLongLedger(const TestDatabase &fixture)
{
    // Cash starts at 5,000 Dr. Each year from 2017 to 2026 has four quarter days, months 1, 4, 7
    // and 10, on day 1 + year % 5, such as 3 January 2017 and 4 January 2018.
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 5000, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Tuition Fee Revenue"), QStringLiteral("Income"), 0, QStringLiteral("Cr"));
    addAccount(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Dr"));
    int receipt = 0;
    for (int year = 2017; year <= 2026; ++year) {
        for (int month = 1; month <= 12; month += 3) {
            const QString day = QDate(year, month, 1 + year % 5).toString(Qt::ISODate);
            // There are twelve receipts on 3 January 2017 (numbers 1 to 12, so 9 and 10 share the
            // day), five on 4 January 2018, and two on every other quarter day. That makes 12 + 5
            // + 38 × 2 = 93 receipts, leaving 99 and up free for the ids added below.
            const int count = year == 2017 && month == 1 ? 12 : year == 2018 && month == 1 ? 5 : 2;
            for (int i = 0; i < count; ++i) {
                ++receipt;
                // Receipt n pays 100 + 1.25n, so receipt 3 pays 103.75, and admission numbers
                // cycle through ADM-0 to ADM-6.
                addFee(fixture, receipt, day, 100 + receipt * 1.25, QStringLiteral("Cash"),
                       QStringLiteral("ADM-%1").arg(receipt % 7));
            }
            // Every quarter day also has a cash payment of 40 + month and a 900 bank grant. Both
            // share the receipts' date, so they sort among the receipts by reference text.
            addEntryVoucher(fixture, QStringLiteral("VCH-%1-%2").arg(year).arg(month), day, QStringLiteral("Payment"),
                            QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 40 + month);
            addEntryVoucher(fixture, QStringLiteral("VCH-%1-%2-B").arg(year).arg(month), day,
                            QStringLiteral("Receipt"), QStringLiteral("HDFC Bank Account"), QStringLiteral("Grant"), 900);
        }
    }
    // Receipts 99 and 100 on one day.
    for (int id : {99, 100, 101})
        addFee(fixture, id, QStringLiteral("2024-06-06"), 10 * id, QStringLiteral("UPI"), QStringLiteral("ADM-9"));
    // rowsSortedWhole reads receipts whatever their mode, so the UPI ones above and these cash
    // ones are all expected on a fee ledger. Here 102 has no admission number and 103 has quotes
    // and a non-ASCII letter.
    addFee(fixture, 102, QStringLiteral("2024-06-06"), 5, QStringLiteral("Cash"), QVariant());
    addFee(fixture, 103, QStringLiteral("2024-06-06"), 7, QStringLiteral("Cash"), QStringLiteral("ADM-\"Ü\"-7"));
    // A voucher numbered FEE-100 on receipt 100's day gives two rows with equal date and
    // reference. The stable sort keeps the voucher line, read first, ahead of the receipt.
    addEntryVoucher(fixture, QStringLiteral("FEE-100"), QStringLiteral("2024-06-06"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Canteen"), 33);
    // Numbers the database orders as their bytes, the texts otherwise.
    addEntryVoucher(fixture, QStringLiteral("VCH-\uFF01"), QStringLiteral("2025-02-02"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Misc"), 11);
    // In UTF-8, U+FF01 is EF BC 81 and U+1F600 is F0 9F 98 80, so byte order puts FF01 first.
    // QString compares UTF-16 units, where the emoji's leading surrogate D83D comes before FF01.
    addEntryVoucher(fixture, QStringLiteral("VCH-\U0001F600"), QStringLiteral("2025-02-02"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Misc"), 12);
    addHeader(fixture, QStringLiteral("VCH-FORMULA"), QStringLiteral("2026-02-02"));
    // A credit of 3 carries a narration a spreadsheet would run as a formula. The next line of 8
    // and 8 on the same voucher nets to zero and is left out.
    addLine(fixture, QStringLiteral("VCH-FORMULA"), QStringLiteral("Cash Account"), QStringLiteral("=SUM(A1:A9)"), 0, 3);
    addLine(fixture, QStringLiteral("VCH-FORMULA"), QStringLiteral("Cash Account"), QStringLiteral("nets to nothing"), 8, 8);
    // These two fall before 2017 and after 2026, so only periods reaching 2016 or 2027 list them.
    addFee(fixture, 500, QStringLiteral("2016-05-05"), 55);   // back-dated
    addFee(fixture, 501, QStringLiteral("2027-08-08"), 66);   // post-dated
}

// The statement's rows as they were always made: each source read as it
// comes, then every row sorted by date and reference text, equal rows in the
// order read (voucher lines first).
QList<LedgerStatementData::Row> rowsSortedWhole(const TestDatabase &fixture, const QString &ledger, const QDate &from,
                                                const QDate &to)
{
    QList<LedgerStatementData::Row> rows;
    // Voucher lines are read in id order, with each amount taken as the rounded paise of debit
    // less credit and a NULL narration read as empty.
    for (const QStringList &line :
         fixture.rows(QStringLiteral("SELECT h.voucher_date, h.voucher_no, COALESCE(d.narration, ''), "
                                     "CAST(round(d.debit_amt * 100) - round(d.credit_amt * 100) AS INTEGER) "
                                     "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                                     "WHERE d.account_name = ? AND h.voucher_date BETWEEN ? AND ? ORDER BY d.id"),
                      {ledger, toStoredDate(from), toStoredDate(to)})) {
        // A line netting to zero adds no row.
        if (line.at(3).toLongLong() != 0)
            rows << LedgerStatementData::Row{line.at(0), line.at(1), line.at(2),
                                             MoneySum::ofPaise(line.at(3).toLongLong())};
    }
    // Fees join only ledgers with a fee side, and a credit-side ledger gets each receipt as minus
    // its paise.
    const LedgerStatementData::FeeSide side = LedgerStatementData::feeSide(ledger);
    if (side != LedgerStatementData::FeeSide::None) {
        // Every receipt in the period is read in id order whatever its payment mode. Its reference
        // is FEE- and the id, and its narration is the admission number or empty.
        for (const QStringList &fee :
             fixture.rows(QStringLiteral("SELECT date, 'FEE-' || id, 'Admission No: ' || COALESCE(admission_no, ''), "
                                         "CAST(round(paid_amount * 100) AS INTEGER) FROM fee_receipts "
                                         "WHERE date BETWEEN ? AND ? ORDER BY id"),
                          {toStoredDate(from), toStoredDate(to)})) {
            const qint64 paid = fee.at(3).toLongLong();
            const bool credit = side == LedgerStatementData::FeeSide::Credit;
            rows << LedgerStatementData::Row{fee.at(0), fee.at(1), fee.at(2), MoneySum::ofPaise(credit ? -paid : paid)};
        }
    }
    // Rows sort by date text, then reference text, both case-sensitive over UTF-16 units. Stored
    // dates are yyyy-MM-dd, so text order is day order. stable_sort keeps equal rows in read
    // order, voucher lines before receipts.
    std::stable_sort(rows.begin(), rows.end(), [](const LedgerStatementData::Row &a, const LedgerStatementData::Row &b) {
        const int byDate = QString::compare(a.date, b.date, Qt::CaseSensitive);
        return byDate != 0 ? byDate < 0 : QString::compare(a.reference, b.reference, Qt::CaseSensitive) < 0;
    });
    return rows;
}

} // namespace

void TestLedgerStatements::longStatementListsAndExportsTheRowsInTheirOrder_data()
{
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Every year takes in the back-dated and post-dated receipts, and 2017 to 2024 holds both busy
    // days. The single day 2024-06-06 holds receipts 99 to 103 and the voucher FEE-100. Revenue
    // checks the credit fee side, and bank checks a ledger fed by the grant vouchers.
    QTest::newRow("cash, every year") << QStringLiteral("Cash Account") << QDate(2015, 1, 1) << QDate(2028, 1, 1);
    QTest::newRow("cash, the busy days' years") << QStringLiteral("Cash Account") << QDate(2017, 1, 1)
                                                 << QDate(2024, 12, 31);
    QTest::newRow("cash, one day") << QStringLiteral("Cash Account") << QDate(2024, 6, 6) << QDate(2024, 6, 6);
    QTest::newRow("revenue, every year") << QStringLiteral("Tuition Fee Revenue") << QDate(2015, 1, 1)
                                         << QDate(2028, 1, 1);
    QTest::newRow("bank, every year") << QStringLiteral("HDFC Bank Account") << QDate(2015, 1, 1) << QDate(2028, 1, 1);
}

void TestLedgerStatements::longStatementListsAndExportsTheRowsInTheirOrder()
{
    QFETCH(QString, ledger);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeLongLedger(fixture);
    const QList<LedgerStatementData::Row> expected = rowsSortedWhole(fixture, ledger, from, to);
    QVERIFY(expected.size() > 2);

    const LedgerStatementData::Statement statement = LedgerStatementData::build(fixture.db(), ledger, from, to);
    // Narrations are fetched apart from the rows, for the row indices asked; asking for 0 to n-1
    // gets every one.
    QList<qint64> everyRow(statement.rows.size());
    std::iota(everyRow.begin(), everyRow.end(), qint64(0));
    const LedgerStatementData::Narrations narrations =
        LedgerStatementData::narrations(fixture.db(), statement, everyRow);
    QVERIFY(narrations.ok);
    QCOMPARE(statement.rows.size(), expected.size());
    // Row r's running balance must be the opening plus the expected amounts of rows 0 to r, and
    // the last of these must be the closing.
    qint64 running = statement.opening.balancePaise();
    for (int row = 0; row < expected.size(); ++row) {
        const LedgerStatementData::Row made = statement.rows.row(row, narrations.texts.at(row));
        const LedgerStatementData::Row &wanted = expected.at(row);
        QCOMPARE(QStringList({made.date, made.reference, made.narration}),
                 QStringList({wanted.date, wanted.reference, wanted.narration}));
        QCOMPARE(made.amount.paise(), wanted.amount.paise());
        running += wanted.amount.paise();
        QCOMPARE(statement.runningPaise.at(row), running);
    }
    QCOMPARE(statement.closingPaise, running);

    // On the screen: the rows in view are made as the list is scrolled, and
    // the file holds every row as the table shows it.
    ledgerstatements screen;
    Form form(&screen);
    // The screen is shown at a set size so the grid has a viewport. processEvents after the scroll
    // lets the view act on it before the last row is read.
    screen.resize(1150, 650);
    screen.show();
    form.show(ledger, from, to);
    QCOMPARE(form.table->rowCount(), expected.size());
    form.table->scrollToBottom();
    QApplication::processEvents();
    const int last = form.table->rowCount() - 1;
    const QString type = statement.opening.account.type;
    // Builds a row's expected texts from the expected data and the statement's running balance, as
    // both the grid and the file must show them.
    const auto shown = [&](int row) {
        return QStringList{LedgerStatementData::displayDate(expected.at(row).date), expected.at(row).reference,
                           expected.at(row).narration, LedgerStatementData::amountText(expected.at(row).amount.paise()),
                           LedgerStatementData::balanceText(statement.runningPaise.at(row), ledger, type)};
    };
    QCOMPARE(rowTexts(form.table, last), shown(last));
    QCOMPARE(rowTexts(form.table, 0), shown(0));

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("long.csv"));
    prompts.answerFile(path);
    form.print->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    // The file as it was always written: the table's texts, every cell quoted,
    // the amounts and balances as figures and the rest as text.
    QList<QStringList> table;
    for (int row = 0; row < expected.size(); ++row)
        table << shown(row);
    // The expected file is rebuilt record by record: the title, account and period; the opening as
    // a figure; a blank; the headers; every row with its amount and balance as figures; a blank;
    // and the closing as a figure.
    QList<SpreadsheetRow> records{
        {QStringLiteral("LEDGER ACCOUNT STATEMENT")},
        {QStringLiteral("Account:"), ledger},
        {QStringLiteral("Period:"), ::displayDate(from) + QStringLiteral(" to ") + ::displayDate(to)},
        {QStringLiteral("Opening Balance:"),
         SpreadsheetCell::figure(LedgerStatementData::balanceText(statement.opening.balancePaise(), ledger, type))},
        {},
        spreadsheetRow(LedgerStatementData::columnHeaders())};
    records << spreadsheetRows(table, {LedgerStatementData::ColAmount, LedgerStatementData::ColBalance});
    records << SpreadsheetRow() << SpreadsheetRow{QString(), QString(), QString(), QStringLiteral("CLOSING BALANCE:"),
                                                  SpreadsheetCell::figure(LedgerStatementData::balanceText(
                                                      statement.closingPaise, ledger, type))};
    QString text;
    for (const SpreadsheetRow &record : std::as_const(records))
        text += csvRecord(record) + QLatin1Char('\n');
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Lines are compared first, so a difference shows at its own line. The byte compare then also
    // checks the byte-order mark and the trailing newline.
    QCOMPARE(QString::fromUtf8(written.mid(3)).split(QLatin1Char('\n')), text.split(QLatin1Char('\n')));
    QCOMPARE(written, kUtf8ByteOrderMark + text.toUtf8());
}

void TestLedgerStatements::oddlyStoredValuesListAsTheyAlwaysDid_data()
{
    QTest::addColumn<QString>("change");      // SQL run on March's cash rows
    QTest::addColumn<QString>("reference");   // the row it changes
    QTest::addColumn<QStringList>("shown");   // its narration and amount; empty: left out
    const QString stationery = QStringLiteral("VCH-202603-0002");
    const QString line = QStringLiteral(" WHERE voucher_no = 'VCH-202603-0002' AND account_name = 'Cash Account'");
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet the row lists "+ 0.30", so amounts are rounded
    // to paise.
    QTest::newRow("line amount a fraction") << "UPDATE voucher_details SET debit_amt = 0.1 + 0.2, credit_amt = 0" + line
                                            << stationery << QStringList{"Party - Stationery", "+ 0.30"};
    // A credit kept as the text "70 rupees" drops the stationery row, leaving four March rows.
    // Receipt amounts that are NULL or text below list as "0.00" instead.
    QTest::newRow("line amount as text") << "UPDATE voucher_details SET credit_amt = '70 rupees'" + line
                                         << stationery << QStringList();
    QTest::newRow("line debit NULL") << "UPDATE voucher_details SET debit_amt = NULL" + line << stationery
                                     << QStringList{"Party - Stationery", "- 70.00"};
    QTest::newRow("line narration NULL") << "UPDATE voucher_details SET narration = NULL" + line << stationery
                                         << QStringList{"", "- 70.00"};
    QTest::newRow("receipt amount NULL") << "UPDATE fee_receipts SET paid_amount = NULL WHERE id = 10" << "FEE-10"
                                         << QStringList{"Admission No: ADM-1", "0.00"};
    QTest::newRow("receipt amount as text") << "UPDATE fee_receipts SET paid_amount = '₹ 50' WHERE id = 10"
                                            << "FEE-10" << QStringList{"Admission No: ADM-1", "0.00"};
    QTest::newRow("receipt amount a fraction") << "UPDATE fee_receipts SET paid_amount = 0.1 + 0.2 WHERE id = 10"
                                               << "FEE-10" << QStringList{"Admission No: ADM-1", "+ 0.30"};
    QTest::newRow("admission number NULL") << "UPDATE fee_receipts SET admission_no = NULL WHERE id = 10"
                                           << "FEE-10" << QStringList{"Admission No: ", "+ 50.00"};
    QTest::newRow("admission number beyond ASCII")
        << "UPDATE fee_receipts SET admission_no = 'ADM-Ü₹' WHERE id = 10" << "FEE-10"
        << QStringList{"Admission No: ADM-Ü₹", "+ 50.00"};
}

// Amounts kept as text, NULLs and fractions: a row lists, runs the balance
// and exports as the driver's read always made it.
void TestLedgerStatements::oddlyStoredValuesListAsTheyAlwaysDid()
{
    QFETCH(QString, change);
    QFETCH(QString, reference);
    QFETCH(QStringList, shown);
    ClockedDatabase fixture;
    writeScenario(fixture);
    // exec's result is checked, so a bad change fails here and not as a wrong listing.
    QVERIFY(fixture.exec(change));

    const LedgerStatementData::Statement statement =
        LedgerStatementData::build(fixture.db(), QStringLiteral("Cash Account"), kMarch1, kMarch31);
    QList<qint64> everyRow(statement.rows.size());
    std::iota(everyRow.begin(), everyRow.end(), qint64(0));
    const LedgerStatementData::Narrations narrations =
        LedgerStatementData::narrations(fixture.db(), statement, everyRow);
    QVERIFY(narrations.ok);
    // Side words are worked out once for the ledger name and type, then passed both to each row's
    // texts and to the file.
    const LedgerStatementData::SideWords words =
        LedgerStatementData::sideWords(QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"));
    QList<QStringList> listed;
    qsizetype at = -1;
    // at ends as the index of the row with the changed reference, or -1 if no row has it.
    for (qsizetype row = 0; row < statement.rows.size(); ++row) {
        listed << LedgerStatementData::rowTexts(statement, row, narrations.texts.at(row), words);
        if (statement.rows.reference(row) == reference)
            at = row;
    }
    // Cash has five March rows: the advance, two fees, the stationery and the salary. The case
    // that leaves its row out has four.
    QCOMPARE(statement.rows.size(), shown.isEmpty() ? 4 : 5);
    if (shown.isEmpty()) {
        QCOMPARE(at, -1);
    } else {
        QVERIFY(at >= 0);
        // Columns 2 and 3 are the narration and the amount.
        QCOMPARE(listed.at(at).mid(2, 2), shown);
    }

    // The file carries the same texts.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("odd.csv"));
    QString error;
    // The opening and closing texts are passed in as given, and the checks below cover the row
    // lines only.
    QVERIFY2(LedgerStatementData::writeCsv(fixture.db(), path, QStringLiteral("Cash Account"), kMarch1, kMarch31,
                                           QStringLiteral("1300.00 (Available)"), statement, words,
                                           QStringLiteral("0.00"), &error),
             qPrintable(error));
    const QStringList lines = fileLines(path);
    // Six lines come before the rows: four title lines, a blank and the headers. Three come after
    // them: a blank, the closing line and the empty text after the last newline.
    QCOMPARE(lines.size(), 6 + listed.size() + 3);
    for (qsizetype row = 0; row < listed.size(); ++row) {
        QStringList quoted;
        // Each field is wrapped in quotes with inner quotes doubled, since the file quotes every
        // field.
        for (const QString &text : listed.at(row))
            quoted << QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        QCOMPARE(lines.at(6 + row), quoted.join(QLatin1Char(',')));
    }
}

// The file's read of the admission numbers meets a damaged page part way:
// the export says why and leaves no file, never a file short of rows.
void TestLedgerStatements::exportReadBrokenPartWayWritesNothingAndSaysWhy()
{
    ClockedDatabase fixture;
    writeScenario(fixture);
    // Ten more receipts on 20 March make the admission-number read long enough to reach the break
    // after four rows.
    for (int id = 20; id < 30; ++id)
        addFee(fixture, id, QStringLiteral("2026-03-20"), id);
    const LedgerStatementData::Statement statement =
        LedgerStatementData::build(fixture.db(), QStringLiteral("Cash Account"), kMarch1, kMarch31);
    const LedgerStatementData::SideWords words =
        LedgerStatementData::sideWords(QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("broken.csv"));
    // Arms a read break on the statement whose text holds CAST(admission_no AS BLOB), after four
    // rows. broke() below checks the break was met, so the test cannot pass without reaching it.
    SqliteReadBreak broken(fixture.db(), QStringLiteral("CAST(admission_no AS BLOB)"), 4);
    QString error;
    QVERIFY(!LedgerStatementData::writeCsv(fixture.db(), path, QStringLiteral("Cash Account"), kMarch1, kMarch31,
                                           QStringLiteral("1300.00 (Available)"), statement, words,
                                           QStringLiteral("0.00"), &error));
    QVERIFY(broken.broke());
    QVERIFY2(error.contains(QStringLiteral("interrupted")), qPrintable(error));
    // No file at all is left at the path, not even a partial one.
    QVERIFY(!QFile::exists(path));
}

void TestLedgerStatements::statementReadBrokenPartWayShowsNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("statementText");
    QTest::addColumn<int>("rowsBeforeTheBreak");
    // Each row names one read of the statement by the start of its SQL and by how many rows it
    // yields before breaking. The voucher lines break after one, the receipts' days at once, and
    // the receipts after one.
    QTest::newRow("the voucher lines") << QStringLiteral("SELECT h.voucher_date, h.voucher_no, d.narration") << 1;
    QTest::newRow("the receipts' days") << QStringLiteral("SELECT date, COUNT(*) FROM fee_receipts") << 0;
    QTest::newRow("the receipts") << QStringLiteral("SELECT id, paid_amount FROM fee_receipts WHERE date BETWEEN")
                                  << 1;
}

// A read of the statement's rows that meets a damaged page part way: the
// screen shows no rows and no balances from part of them, and says why; the
// export then has nothing to write. The same period read whole afterwards
// shows every row again.
void TestLedgerStatements::statementReadBrokenPartWayShowsNothingAndSaysWhy()
{
    QFETCH(QString, statementText);
    QFETCH(int, rowsBeforeTheBreak);
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    ledgerstatements screen;
    Form form(&screen);
    {
        // The break lives only inside this block and is gone when the block ends, so the later
        // search reads whole.
        SqliteReadBreak broken(fixture.db(), statementText, rowsBeforeTheBreak);
        form.show(QStringLiteral("Cash Account"), kMarch1, kMarch31);
        QVERIFY(broken.broke());
    }
    QCOMPARE(form.table->rowCount(), 0);
    // After a failed read both readouts return to 0.00 with no side word, as with the placeholder,
    // rather than showing figures from part of the rows.
    QCOMPARE(form.opening->text(), QStringLiteral("Opening Bal: ₹ 0.00"));
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 0.00"));
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Load Error"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("The statement of Cash Account could not be read: ")),
             qPrintable(prompts.lastMessage().text));
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("interrupted")), qPrintable(prompts.lastMessage().text));

    // With nothing shown, Print refuses with Empty Ledger instead of writing a file from the
    // failed read.
    form.print->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Empty Ledger"));

    // Searching again with the same ledger and dates rebuilds all five March rows and the 120.00
    // closing.
    form.search->click();
    QCOMPARE(form.table->rowCount(), 5);
    QCOMPARE(form.closing->text(), QStringLiteral("Closing Bal: ₹ 120.00 (Available)"));
}

// Makes the application object and runs every private slot in declaration order, each _data slot's
// rows through its test.
QTEST_MAIN(TestLedgerStatements)
#include "tst_ledgerstatements.moc"
