// The day book: the cash and bank balance brought forward, the day's voucher and fee rows, the running balance, the totals and the CSV file.
#include "accounts/daybook.h"
#include "accounts/daybookdata.h"
#include "bookstestutil.h"
#include "core/clock.h"
#include "core/csv.h"
#include "support/csvfile.h"
#include "support/formulatexts.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

using namespace BooksTest;
using namespace ScreenTest;

namespace {

// The clock's day, and so the date the day book opens on.
const QDate kDay(2026, 4, 14);

// A fresh database with the clock stopped at the test's moment (the fixture
// starts the clock afresh, so the moment is set after it).
struct ClockedDatabase : TestDatabase
{
    ClockedDatabase() { Clock::setNow(QDateTime(kDay, QTime(10, 0))); }
};

// Looks up the day book's widgets by object name once. The Dr label holds the outgoing total and
// the Cr label the incoming total.
struct Form
{
    explicit Form(daybook *screen)
        : date(child<QDateEdit>(screen, "dateFilter"))
        , search(child<QPushButton>(screen, "btnLoadReport"))
        , print(child<QPushButton>(screen, "btnPrintDaybook"))
        , table(child<QTableWidget>(screen, "tableDaybookEntries"))
        , outgoing(child<QLabel>(screen, "lblTotalDr"))
        , incoming(child<QLabel>(screen, "lblTotalCr"))
    {
    }

    QDateEdit *date;
    QPushButton *search;
    QPushButton *print;
    QTableWidget *table;
    QLabel *outgoing;
    QLabel *incoming;
};

// Text colour of an existing cell; the cell must exist or the call dereferences null.
QColor colourOf(const QTableWidget *table, int row, int column)
{
    return table->item(row, column)->foreground().color();
}

// Two cash and bank ledgers among others; vouchers of every kind and fees
// before the day, on it and after it.
void writeScenario(const TestDatabase &fixture)
{
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 1000, QStringLiteral("Dr"));
    // The side is written padded and in lower case. broughtForward still counts it as a credit
    // (1000 Dr - 200 = 800 in openings), so the side is matched regardless of spaces and case.
    addAccount(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 200, QStringLiteral(" cr "));
    // Neither is money in hand: their openings stay out of the day book.
    addAccount(fixture, QStringLiteral("Capital Fund"), QStringLiteral("Capital"), 5000, QStringLiteral("Cr"));
    addAccount(fixture, QStringLiteral("Staff Advances"), QStringLiteral("Loans & Advances"), 300, QStringLiteral("Dr"));

    // Before the day: 1000 - 200 + 500 - 100 - 50 - 400 + 250 = 1000.
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-10"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Tuition Fees"), 500);
    // A payment from the bank counts in the cash and bank total, just as a payment from Cash
    // Account does.
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-11"), QStringLiteral("Payment"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Electricity"), 100);
    addStaffAdvance(fixture, QStringLiteral("ADV-20260412-1"), QStringLiteral("2026-04-12"),
                    QStringLiteral("Cash Account"), 50);
    addSalary(fixture, QStringLiteral("PRL-MAR26-1"), QStringLiteral("2026-04-13"), QStringLiteral("Cash Account"), 400, 25,
              QStringLiteral("March"));
    // The fee is dated the day before the book's day, so it is carried forward and not listed.
    addFee(fixture, 1, QStringLiteral("2026-04-13"), 250);

    // The day itself.
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0005"), QStringLiteral("2026-04-14"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 120);
    // This advance is paid from the bank on the day. It becomes the first day row, 1000 - 30 =
    // 970.
    addStaffAdvance(fixture, QStringLiteral("ADV-20260414-9"), QStringLiteral("2026-04-14"),
                    QStringLiteral("HDFC Bank Account"), 30);
    addSalary(fixture, QStringLiteral("PRL-APR26-2"), QStringLiteral("2026-04-14"), QStringLiteral("Cash Account"), 200, 0);
    // Fee 10 with mode UPI gives the narration "UPI - Adm: ADM-7".
    addFee(fixture, 10, QStringLiteral("2026-04-14"), 300, QStringLiteral("UPI"), QStringLiteral("ADM-7"));
    // A null payment mode leaves the fee row's narration empty.
    addFee(fixture, 9, QStringLiteral("2026-04-14"), 80, QVariant(), QStringLiteral("ADM-8"));
    // Cash carried to the bank: two cash and bank lines, no counterpart.
    addHeader(fixture, QStringLiteral("VCH-202604-0006"), QStringLiteral("2026-04-14"));
    addLine(fixture, QStringLiteral("VCH-202604-0006"), QStringLiteral("HDFC Bank Account"),
            QStringLiteral("Cash deposited"), 150, 0);
    addLine(fixture, QStringLiteral("VCH-202604-0006"), QStringLiteral("Cash Account"), QStringLiteral("Cash deposited"),
            0, 150);

    // After the day, and a line whose voucher has no header: never shown.
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0009"), QStringLiteral("2026-04-15"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Other"), 999);
    // This line has no header, so it has no date and never shows in the book.
    addLine(fixture, QStringLiteral("LOOSE-1"), QStringLiteral("Cash Account"), QStringLiteral("no header"), 77, 0);
}

// Returns an empty list if the file cannot be opened, and a single marker line if the byte-order
// mark is missing. Otherwise it drops the mark's three bytes and splits on '\n', so a file ending
// in a newline gives a last empty entry.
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

class TestDayBook : public QObject
{
    Q_OBJECT

private slots:
    void quietDayShowsBroughtForwardAndClosingOnly();
    void broughtForwardCountsEachSourceOnce();
    void dayRowsInReferenceOrderWithRunningBalance();
    void closingIsNextDaysBroughtForward();
    void voucherNamedByItsFirstWrittenLine();
    void zeroOrNegativeAmountShowsDashYetCounts();
    void balanceColourFollowsSign_data();
    void balanceColourFollowsSign();
    void reloadFollowsChosenDateOnlyOnSearch();
    void reopeningReadsAgainOnlyWhatChanged_data();
    void reopeningReadsAgainOnlyWhatChanged();
    void csvWritesTableAsShownWithTotals();
    void csvNameFollowsDateAtExport();
    void csvKeepsNamesTextAndAmountsNumbers();
    void exportRefusedOrFailedIsReported();
};

// With only a bank account holding 75.50 Dr and nothing dated, the book shows just the two system
// rows, and both totals are zero.
void TestDayBook::quietDayShowsBroughtForwardAndClosingOnly()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 75.5, QStringLiteral("Dr"));

    daybook screen;
    Form form(&screen);
    QCOMPARE(form.date->date(), kDay);
    QCOMPARE(headerTexts(form.table),
             (QStringList{"Date", "Ref/Voucher No", "Source Type", "Account Head Name", "Narration / Details",
                          "Debit / Outgoing (-)", "Credit / Incoming (+)", "Balance (₹)"}));
    QCOMPARE(form.table->rowCount(), 2);
    // The brought-forward row is labelled with the day before the chosen date.
    QCOMPARE(rowTexts(form.table, 0), (QStringList{"Up to 2026-04-13", "-", "System", "Opening Balance",
                                                   "Brought Forward", "-", "-", "75.50"}));
    QCOMPARE(rowTexts(form.table, 1), (QStringList{"2026-04-14", "-", "System", "Closing Balance",
                                                   "Net Balance Carried Forward", "-", "-", "75.50"}));
    QCOMPARE(form.outgoing->text(), QStringLiteral("Total Debit / Outgoing (-): ₹ 0.00"));
    QCOMPARE(form.incoming->text(), QStringLiteral("Total Credit / Incoming (+): ₹ 0.00"));

    // The brought-forward row is plain; the closing row bold, green.
    QVERIFY(!form.table->item(0, 7)->font().bold());
    // textAlignment() returns an int, so the expected flags are cast to compare.
    QCOMPARE(form.table->item(0, 7)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(form.table->item(0, 3)->background().color(), QColor(QStringLiteral("#F8FAFC")));
    QCOMPARE(form.table->item(1, 0)->background().color(), QColor(QStringLiteral("#ECFEFF")));
    QVERIFY(form.table->item(1, 3)->font().bold());
    QVERIFY(form.table->item(1, 7)->font().bold());
    QCOMPARE(colourOf(form.table, 1, 7), QColor(QStringLiteral("#16A34A")));
    // The balance cells are read-only.
    QVERIFY(!(form.table->item(1, 7)->flags() & Qt::ItemIsEditable));
    QVERIFY(prompts.messages().isEmpty());
}

void TestDayBook::broughtForwardCountsEachSourceOnce()
{
    ClockedDatabase fixture;
    writeScenario(fixture);
    // The amounts are in paise, so 80000 is 800.00.
    const DayBookData::BroughtForward carried = DayBookData::broughtForward(fixture.db(), kDay);
    QVERIFY(carried.openingsOk);
    QVERIFY(carried.historyOk);
    QCOMPARE(carried.openings.paise(), 80000);         // 1000 Dr - 200 " cr "; capital and advances left out
    QCOMPARE(carried.voucherIn.paise(), 50000);
    QCOMPARE(carried.voucherOut.paise(), 55000);       // 100 + the advance's 50 + the net salary's 400
    QCOMPARE(carried.fees.paise(), 25000);
    // 800 + 500 - 550 + 250 = 1000.00, the opening of the 14th's running balance. Both ok flags
    // must be true for the figure to count.
    QCOMPARE(carried.balancePaise(), 100000);
}

void TestDayBook::dayRowsInReferenceOrderWithRunningBalance()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    daybook screen;
    Form form(&screen);
    QTableWidget *table = form.table;

    // Nine rows: the brought-forward row, seven movements of the day and the closing row. The
    // later voucher and the headerless line are left out.
    QCOMPARE(table->rowCount(), 9);
    QCOMPARE(itemText(table, 0, 7), QStringLiteral("1000.00"));
    // Rows are ordered by reference as text, so ADV sorts before FEE, and FEE-10 before FEE-9.
    QCOMPARE(rowTexts(table, 1), (QStringList{"2026-04-14", "ADV-20260414-9", "Payment", "Staff Advances",
                                              "Advance Given to Staff - Asha Rao", "30.00", "-", "970.00"}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"2026-04-14", "FEE-10", "Fee Receipt", "Student Fee Collection",
                                              "UPI - Adm: ADM-7", "-", "300.00", "1270.00"}));
    // A receipt without a payment mode has an empty narration.
    QCOMPARE(rowTexts(table, 3), (QStringList{"2026-04-14", "FEE-9", "Fee Receipt", "Student Fee Collection", "",
                                              "-", "80.00", "1350.00"}));
    QCOMPARE(rowTexts(table, 4), (QStringList{"2026-04-14", "PRL-APR26-2", "Voucher", "Staff Salary",
                                              "Salary Payment to Asha Rao", "200.00", "-", "1150.00"}));
    QCOMPARE(rowTexts(table, 5), (QStringList{"2026-04-14", "VCH-202604-0005", "Payment", "Stationery",
                                              "Party - Stationery", "120.00", "-", "1030.00"}));
    // Cash to bank: two rows with no counterpart; the balance comes back.
    QCOMPARE(columnTexts(table, 1).mid(6, 2), (QStringList{"VCH-202604-0006", "VCH-202604-0006"}));
    QCOMPARE(columnTexts(table, 3).mid(6, 2), (QStringList{"General Transaction", "General Transaction"}));
    QStringList amounts{itemText(table, 6, 5) + "|" + itemText(table, 6, 6), itemText(table, 7, 5) + "|" + itemText(table, 7, 6)};
    amounts.sort();
    QCOMPARE(amounts, (QStringList{"-|150.00", "150.00|-"}));
    QCOMPARE(itemText(table, 7, 7), QStringLiteral("1030.00"));
    QCOMPARE(rowTexts(table, 8), (QStringList{"2026-04-14", "-", "System", "Closing Balance",
                                              "Net Balance Carried Forward", "-", "-", "1030.00"}));

    // Outgoing is 30 + 200 + 120 + 150 = 500 and incoming is 300 + 80 + 150 = 530, so 1000 + 530 -
    // 500 = 1030.
    QCOMPARE(form.outgoing->text(), QStringLiteral("Total Debit / Outgoing (-): ₹ 500.00"));
    QCOMPARE(form.incoming->text(), QStringLiteral("Total Credit / Incoming (+): ₹ 530.00"));

    // Outgoing amounts are red and incoming amounts green. A running balance at or above zero is
    // bold and green.
    QCOMPARE(colourOf(table, 1, 5), QColor(QStringLiteral("#DC2626")));
    QCOMPARE(colourOf(table, 2, 6), QColor(QStringLiteral("#16A34A")));
    QCOMPARE(table->item(2, 5)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(table->item(2, 7)->font().bold());
    QCOMPARE(colourOf(table, 2, 7), QColor(QStringLiteral("#16A34A")));
    QVERIFY(prompts.messages().isEmpty());
}

void TestDayBook::closingIsNextDaysBroughtForward()
{
    ClockedDatabase fixture;
    writeScenario(fixture);
    // Covers days with history only, the day itself and the day after it. On each, closing =
    // brought forward + incoming - outgoing, and it equals the next day's brought forward.
    for (const QDate &day : {QDate(2026, 4, 12), QDate(2026, 4, 13), kDay, QDate(2026, 4, 15)}) {
        const DayBookData::DayBook book = DayBookData::load(fixture.db(), day);
        QCOMPARE(book.closingPaise,
                 book.broughtForward.balancePaise() + book.incomingPaise - book.outgoingPaise);
        QCOMPARE(book.closingPaise, DayBookData::broughtForward(fixture.db(), day.addDays(1)).balancePaise());
        // closingBalance gives the same figure in rupees, so the paise are divided by 100.
        QCOMPARE(DayBookData::closingBalance(fixture.db(), day), book.closingPaise / 100.0);
    }
    // The 15th adds the 999 receipt: 1030 + 999 = 2029.
    QCOMPARE(DayBookData::closingBalance(fixture.db(), QDate(2026, 4, 15)), 2029.0);
}

void TestDayBook::voucherNamedByItsFirstWrittenLine()
{
    // A salary that recovered an advance has two lines on neither cash nor
    // bank, "Staff Salary" written before "Staff Advances". The index over a
    // voucher's lines by ledger name hands them back by name, so a look-up
    // in no set order named the salary "Staff Advances".
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    // The index on voucher lines must exist; without a set order on the look-up, it would return
    // lines by ledger name.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                           "name = 'idx_voucher_details_voucher_amounts'"))
                 .toInt(),
             1);
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 50000, QStringLiteral("Dr"));
    addSalary(fixture, QStringLiteral("PRL-APR26-7"), QStringLiteral("2026-04-14"), QStringLiteral("Cash Account"),
              18000, 2000);
    // Written category first, then the cash line: the category names it.
    addHeader(fixture, QStringLiteral("VCH-202604-0008"), QStringLiteral("2026-04-14"), QStringLiteral("Receipt"));
    addLine(fixture, QStringLiteral("VCH-202604-0008"), QStringLiteral("Tuition Fees"), QStringLiteral("x"), 0, 700);
    addLine(fixture, QStringLiteral("VCH-202604-0008"), QStringLiteral("Cash Account"), QStringLiteral("y"), 700, 0);
    // A zero line written after the category must not take the name from it.
    addLine(fixture, QStringLiteral("VCH-202604-0008"), QStringLiteral("Admission Fees"), QStringLiteral("z"), 0, 0);

    const DayBookData::Movements day = DayBookData::dayMovements(fixture.db(), kDay);
    QVERIFY(day.ok);
    QStringList named;
    for (const DayBookData::Movement &movement : day.rows)
        named << movement.reference + QStringLiteral(" ") + movement.head;
    // The salary's cash line and the receipt's cash line give one movement each. Each is named by
    // its voucher's first-written line on neither cash nor bank.
    QCOMPARE(named, (QStringList{"PRL-APR26-7 Staff Salary", "VCH-202604-0008 Tuition Fees"}));

    daybook screen;
    // Row 1 is the first movement row, and the salary sorts before VCH.
    QCOMPARE(itemText(child<QTableWidget>(&screen, "tableDaybookEntries"), 1, 3), QStringLiteral("Staff Salary"));
}

void TestDayBook::zeroOrNegativeAmountShowsDashYetCounts()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 100, QStringLiteral("Dr"));
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-14"));
    // A credit of -40 to cash counts as outgoing -40. The amount cell shows a dash, yet the
    // balance becomes 100 - (-40) = 140.
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Cash Account"), QStringLiteral("reversal"), 0, -40);
    addLine(fixture, QStringLiteral("VCH-1"), QStringLiteral("Other"), QStringLiteral("reversal"), -40, 0);

    daybook screen;
    Form form(&screen);
    QCOMPARE(rowTexts(form.table, 1), (QStringList{"2026-04-14", "VCH-1", "Payment", "Other", "reversal", "-", "-",
                                                   "140.00"}));
    QCOMPARE(form.outgoing->text(), QStringLiteral("Total Debit / Outgoing (-): ₹ -40.00"));
    QCOMPARE(itemText(form.table, 2, 7), QStringLiteral("140.00"));
}

void TestDayBook::balanceColourFollowsSign_data()
{
    QTest::addColumn<double>("payment");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("colour");
    // The opening is 100. Payments of 60, 100 and 130.25 leave 40, 0 and -30.25; zero still counts
    // as green.
    QTest::newRow("above zero") << 60.0 << "40.00" << "#16A34A";
    QTest::newRow("exactly zero") << 100.0 << "0.00" << "#16A34A";
    QTest::newRow("below zero") << 130.25 << "-30.25" << "#DC2626";
}

void TestDayBook::balanceColourFollowsSign()
{
    QFETCH(double, payment);
    QFETCH(QString, closing);
    QFETCH(QString, colour);
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 100, QStringLiteral("Dr"));
    addEntryVoucher(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-14"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Maintenance"), payment);
    daybook screen;
    Form form(&screen);
    QCOMPARE(form.table->rowCount(), 3);
    // Row 1 is the payment's running balance and row 2 the closing row; both carry the same figure
    // and colour.
    for (int row : {1, 2}) {
        QCOMPARE(itemText(form.table, row, 7), closing);
        QCOMPARE(colourOf(form.table, row, 7), QColor(colour));
    }
}

void TestDayBook::reloadFollowsChosenDateOnlyOnSearch()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    daybook screen;
    Form form(&screen);

    // The date edit alone does not reload; the search button loads the chosen day.
    form.date->setDate(QDate(2026, 4, 15));
    QCOMPARE(form.table->rowCount(), 9);   // changing the date alone reloads nothing
    form.search->click();
    QCOMPARE(form.table->rowCount(), 3);
    // The 15th opens with the 14th's closing of 1030 and lists voucher 0009; 1030 + 999 = 2029.
    QCOMPARE(itemText(form.table, 0, 0), QStringLiteral("Up to 2026-04-14"));
    QCOMPARE(itemText(form.table, 0, 7), QStringLiteral("1030.00"));
    QCOMPARE(itemText(form.table, 1, 1), QStringLiteral("VCH-202604-0009"));
    QCOMPARE(itemText(form.table, 2, 7), QStringLiteral("2029.00"));
}

void TestDayBook::reopeningReadsAgainOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rows");
    // The base book has nine rows. A new voucher or fee on the day adds a row, and choosing the
    // 15th gives three rows.
    QTest::newRow("nothing") << "" << 9;
    QTest::newRow("a voucher of the day saved here") << "own" << 10;
    QTest::newRow("a voucher of the day saved at another desk") << "other desk" << 10;
    QTest::newRow("another day chosen") << "day" << 3;
}

// The main window reloads the book on every open, right after the screen
// loaded it when built: an open with nothing changed keeps the rows it has
// (the very same cells), and anything that changes them is read afresh.
void TestDayBook::reopeningReadsAgainOnlyWhatChanged()
{
    QFETCH(QString, change);
    QFETCH(int, rows);
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    daybook screen;
    Form form(&screen);
    QCOMPARE(form.table->rowCount(), 9);
    // Kept to test whether the table was refilled: the same item pointer after the reload means
    // the rows were left untouched.
    const QTableWidgetItem *firstCell = form.table->item(0, 0);

    if (change == QLatin1String("own")) {
        addEntryVoucher(fixture, QStringLiteral("VCH-202604-0100"), kDay.toString(Qt::ISODate),
                        QStringLiteral("Payment"), QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 25);
    } else if (change == QLatin1String("other desk")) {
        // The fee is written through a second connection on the same database file, so the screen
        // must notice a change it did not make itself.
        OtherDesk desk(fixture.filePath());
        QSqlQuery write(desk.db());
        QVERIFY(write.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, payment_mode, date) "
                                          "VALUES ('ADM-2026-009', 40, 'Cash', '2026-04-14')")));
    } else if (change == QLatin1String("day")) {
        form.date->setDate(QDate(2026, 4, 15));
    }
    // The reload is called directly, as the main window does on each open.
    screen.loadDayBook();

    QCOMPARE(form.table->rowCount(), rows);
    if (change.isEmpty())
        QCOMPARE(form.table->item(0, 0), firstCell);
    else
        QVERIFY(form.table->item(0, 0) != firstCell);
}

void TestDayBook::csvWritesTableAsShownWithTotals()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 100, QStringLiteral("Dr"));
    // The payment mode contains double quotes; in the file they are doubled inside the quoted
    // field.
    addFee(fixture, 3, QStringLiteral("2026-04-14"), 50, QStringLiteral("Cheque \"A\""));
    addEntryVoucher(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-14"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Water Bill"), 20);
    daybook screen;
    Form form(&screen);

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("day.csv"));
    // The scripted save dialog returns this path; the dialog's suggested name is then checked
    // through its directory field.
    prompts.answerFile(path);
    form.print->click();
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Export Day Book to CSV"));
    QCOMPARE(dialog.filter, QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    QVERIFY(dialog.directory.endsWith(QStringLiteral("/DayBook_Report_2026-04-14.csv")));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Day Book exported successfully!\n") + path);

    // Every field is quoted. A blank line separates the rows from the totals row, whose outgoing
    // is 20.00 and incoming 50.00, and the file ends with a newline.
    QCOMPARE(fileLines(path),
             (QStringList{
                 R"~("Date","Ref/Voucher No","Source Type","Account Head Name","Narration / Details","Debit / Outgoing (-)","Credit / Incoming (+)","Balance (₹)")~",
                 R"~("Up to 2026-04-13","-","System","Opening Balance","Brought Forward","-","-","100.00")~",
                 R"~("2026-04-14","FEE-3","Fee Receipt","Student Fee Collection","Cheque ""A"" - Adm: ADM-1","-","50.00","150.00")~",
                 R"~("2026-04-14","VCH-1","Payment","Water Bill","Party - Water Bill","20.00","-","130.00")~",
                 R"~("2026-04-14","-","System","Closing Balance","Net Balance Carried Forward","-","-","130.00")~",
                 QString(),
                 R"~("","","","","TOTALS:","20.00","50.00","")~",
                 QString()}));
}

// Heads and payment modes are typed by the office: one that a spreadsheet
// would run as a formula reaches the file as text, while the amounts, an
// overdrawn balance among them, stay numbers.
void TestDayBook::csvKeepsNamesTextAndAmountsNumbers()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 100, QStringLiteral("Dr"));
    // Each text is used both as a payment's head and as a fee's payment mode.
    const QStringList names = FormulaTexts::all();
    for (int i = 0; i < names.size(); ++i) {
        addEntryVoucher(fixture, QStringLiteral("VCH-%1").arg(i + 1), QStringLiteral("2026-04-14"),
                        QStringLiteral("Payment"), QStringLiteral("Cash Account"), names.at(i), 60);
        addFee(fixture, i + 1, QStringLiteral("2026-04-14"), 10, names.at(i));
    }
    daybook screen;
    Form form(&screen);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("day.csv"));
    prompts.answerFile(path);
    form.print->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Successful"));

    const QList<QStringList> records = CsvFile::records(path);
    // The header, brought forward, a fee and a voucher for each name, closing, totals.
    const int count = int(names.size());
    // The count has no entry for the blank line before the totals.
    QCOMPARE(records.size(), 1 + 1 + count + count + 1 + 1);
    QCOMPARE(records.at(1).value(1), QStringLiteral("-")); // the program's own mark for no reference
    for (int i = 0; i < names.size(); ++i) {
        // Fees sort before vouchers because FEE comes before VCH, so fee i is record 2 + i and
        // voucher i is record 2 + count + i.
        const QStringList fee = records.at(2 + i);
        QCOMPARE(fee.value(4), FormulaTexts::asText(names.at(i) + QStringLiteral(" - Adm: ADM-1")));
        QCOMPARE(fee.value(6), QStringLiteral("10.00"));
        const QStringList voucher = records.at(2 + count + i);
        QCOMPARE(voucher.value(1), QStringLiteral("VCH-%1").arg(i + 1));
        QCOMPARE(voucher.value(3), FormulaTexts::asText(names.at(i)));
        QCOMPARE(voucher.value(5), QStringLiteral("60.00"));
        // Reading the written cell back as typed spreadsheet text must give the name exactly as
        // entered.
        QCOMPARE(typedSpreadsheetText(voucher.value(3)), names.at(i));
    }
    // 100 + 10 and - 60 a name: the cash went below nothing, and its figure stays a number.
    const QString closing = QStringLiteral("%1.00").arg(100 - 50 * count);
    QCOMPARE(records.at(1 + 2 * count).value(7), closing);
    QCOMPARE(records.at(2 + 2 * count).mid(5), (QStringList{"-", "-", closing}));
    QCOMPARE(records.at(3 + 2 * count), (QStringList{"", "", "", "", "TOTALS:", QStringLiteral("%1.00").arg(60 * count),
                                                    QStringLiteral("%1.00").arg(10 * count), ""}));
}

void TestDayBook::csvNameFollowsDateAtExport()
{
    ClockedDatabase fixture;
    ScriptedPrompts prompts;
    writeScenario(fixture);
    daybook screen;
    Form form(&screen);

    // The date changed without a reload: the loaded day's rows, the new day's name.
    form.date->setDate(QDate(2026, 4, 20));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("later.csv"));
    prompts.answerFile(path);
    form.print->click();
    QVERIFY(prompts.prompts().first().directory.endsWith(QStringLiteral("/DayBook_Report_2026-04-20.csv")));
    const QStringList lines = fileLines(path);
    // The file has the header, nine rows of the 14th, the blank line, the totals and the empty
    // entry after the last newline.
    QCOMPARE(lines.size(), 1 + 9 + 2 + 1);
    QVERIFY(lines.at(2).contains(QStringLiteral("\"ADV-20260414-9\"")));
}

void TestDayBook::exportRefusedOrFailedIsReported()
{
    {
        // No name chosen: nothing written, nothing said.
        ClockedDatabase fixture;
        ScriptedPrompts prompts;
        daybook screen;
        Form form(&screen);
        // No path was answered, so the save dialog is the only prompt and no message follows.
        form.print->click();
        QCOMPARE(prompts.prompts().size(), 1);
        QVERIFY(prompts.messages().isEmpty());

        // A file that cannot be written.
        prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("missing/folder/day.csv")));
        form.print->click();
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Export Error")});
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to create the file."));
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    }
    {
        // A file that cannot be opened loads nothing; the empty table is not exported.
        TestDatabase fixture(false);
        ScriptedPrompts prompts;
        // A folder made with the database file's name leaves nothing that can be opened as a
        // database.
        QVERIFY(QDir(fixture.directory()).mkdir(QStringLiteral("quillmere.db")));
        daybook screen;
        Form form(&screen);
        QVERIFY(prompts.messages().isEmpty());   // the day book opens quietly
        QCOMPARE(form.table->rowCount(), 0);
        // Nothing was loaded, so the label keeps a different wording from the loaded format.
        QCOMPARE(form.outgoing->text(), QStringLiteral("Total Outgoing (-): ₹0.00"));
        // An empty table is refused with a message, and no save dialog is offered.
        form.print->click();
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Empty Report")});
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("No data available to export."));
        QCOMPARE(prompts.prompts().size(), 1);
    }
}

QTEST_MAIN(TestDayBook)
#include "tst_daybook.moc"
