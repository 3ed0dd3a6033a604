// The voucher register: rows of the range with salary and advance vouchers once each, sums, live filters, errors.
#include "accounts/voucher_payments.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherregister.h"
#include "accountstestutil.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payrolltestutil.h"
#include "payroll/staffadvance.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

using namespace AccountsTest;

namespace {

// Fixed clock: 30 April 2026. The register's default range then runs from 31 March to 30 April.
const QDateTime kNow(QDate(2026, 4, 30), QTime(17, 0));

void postEntry(const TestDatabase &fixture, const QString &number, const QString &date, const QString &type,
               const QString &head, const QString &party, const QString &category, double amount)
{
    // Voucher entry posts only to a ledger head: the head master's seeded ones.
    LedgerStore::ensureLedgerSchema(fixture.db());
    // Posts through VoucherBook as voucher entry does, stamped at 10:00 on the voucher date. A
    // failed post fails the calling test.
    QVERIFY(VoucherBook::postVoucher(fixture.db(),
                                     VoucherBook::entryVoucher(number, date, type, head, party, category, amount,
                                                               date + QStringLiteral(" 10:00:00")),
                                     VoucherBook::SameNumber::NextByHighestId)
                .ok);
}

// Lines as payroll writes them: no line number given (so 1), no party.
void addSystemLine(const TestDatabase &fixture, const QString &number, const QString &ledger, double debit,
                   double credit)
{
    // No line_no column is given, so the line takes the table's default. Every line gets the
    // narration 'payroll'.
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, credit_amt) "
                                "VALUES (?, ?, 'payroll', ?, ?)"),
                 {number, ledger, debit, credit});
}

// A month of vouchers: two of voucher entry, a salary voucher with a loan
// recovery, an advance, a receipt typed in small letters, one without lines
// and one outside the default 30 days.
void seedBook(const TestDatabase &fixture)
{
    // Two vouchers posted as voucher entry does: a 1,500 receipt on 5 April and a 640.50 payment
    // on 20 April.
    postEntry(fixture, "VCH-202604-0001", "2026-04-05", "Receipt", "Cash Account", "Parent", "Tuition Fees", 1500);
    postEntry(fixture, "VCH-202604-0002", "2026-04-20", "Payment", "SBI Bank Account", "City Electricity Board",
              "Electricity", 640.5);
    // The salary header stores no type and no total. The register takes both its type and its
    // amount from its lines.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES ('PRL-APR26-61200', '2026-04-28')"));
    // Salary lines balance: 23,000 debited to Staff Salary equals 21,000 paid from cash plus 2,000
    // recovered into Staff Advances.
    addSystemLine(fixture, "PRL-APR26-61200", "Cash Account", 0, 21000);
    addSystemLine(fixture, "PRL-APR26-61200", "Staff Salary", 23000, 0);
    addSystemLine(fixture, "PRL-APR26-61200", "Staff Advances", 0, 2000);
    // An advance of 5,000 on 15 April, paid out of cash to Staff Advances.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES ('ADV-20260415-300', '2026-04-15', 'Payment')"));
    addSystemLine(fixture, "ADV-20260415-300", "Staff Advances", 5000, 0);
    addSystemLine(fixture, "ADV-20260415-300", "Cash Account", 0, 5000);
    // A receipt typed in small letters, with a total of 100 and no lines, so it has no head.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, remarks, total_amount) "
                                "VALUES ('VCH-202604-0009', '2026-04-20', 'receipt', 'Alumni', 'Other', 100)"));
    // A payment with a NULL total and no lines. It shows as 0.00.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, remarks, total_amount) "
                                "VALUES ('VCH-202604-0010', '2026-04-10', 'Payment', 'Vendor', 'Maintenance', NULL)"));
    // Dated 27 February, outside the default 30 days until the from-date is widened.
    postEntry(fixture, "VCH-202602-0003", "2026-02-27", "Payment", "Cash Account", "Old", "Stationery", 999);
}

// Reads the first seven columns as text. The eighth, Actions, holds buttons as a cell widget
// rather than an item.
QList<QStringList> tableRows(const QTableWidget *table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 7; ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("<none>"));
        rows << cells;
    }
    return rows;
}

// The register's table, date range, search box and three sum fields, found by object name.
struct Register
{
    explicit Register(voucher_payments *screen)
        : table(child<QTableWidget>(screen, "tableReport"))
        , from(child<QDateEdit>(screen, "dateFrom"))
        , to(child<QDateEdit>(screen, "dateTo"))
        , search(child<QLineEdit>(screen, "txtSearch"))
        , receipts(child<QLineEdit>(screen, "txtTotalReceipt"))
        , payments(child<QLineEdit>(screen, "txtTotalPayment"))
        , net(child<QLineEdit>(screen, "txtNetMovement"))
    {
    }
    QTableWidget *table;
    QDateEdit *from;
    QDateEdit *to;
    QLineEdit *search;
    QLineEdit *receipts;
    QLineEdit *payments;
    QLineEdit *net;
};

} // namespace

class TestVoucherRegister : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheLastThirtyDaysWithEveryKindOfVoucher();
    void salaryAndAdvanceFromTheirScreensShowOnceEach();
    void rowsAreReadOnlyWithTheirButtons();
    void searchNarrowsRowByRow_data();
    void searchNarrowsRowByRow();
    void emptyRangeShowsZeroInGreen();
    void netBelowZeroTurnsRed();
    void storedDateInAnotherFormShowsEmpty();
    void failedReadIsReportedAndKeepsTheSums();
    void unopenableDatabaseIsReportedOnce();
    void longRegisterListsByKeyWhatTheWholeReadGives_data();
    void longRegisterListsByKeyWhatTheWholeReadGives();
};

void TestVoucherRegister::opensOnTheLastThirtyDaysWithEveryKindOfVoucher()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedBook(fixture);
    voucher_payments screen;
    Register view(&screen);

    // The from-date opens 30 days before the clock's 30 April.
    QCOMPARE(view.from->date(), QDate(2026, 3, 31));
    QCOMPARE(view.to->date(), QDate(2026, 4, 30));
    QVERIFY(view.search->text().isEmpty());
    QVERIFY(screen.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(view.table->columnCount(), 8);
    QStringList headers;
    for (int column = 0; column < 8; ++column)
        headers << view.table->horizontalHeaderItem(column)->text();
    // In the rows checked next, the head comes from a voucher's lines. VCH-202604-0009 and -0010
    // have none and show an empty head.
    QCOMPARE(headers, (QStringList{"Voucher No", "Date", "Type", "Account Head", "Party Name", "Amount (₹)", "Remarks",
                                   "Actions"}));

    // Newest first; a salary and an advance voucher once each, as the money
    // paid out of their paying ledger. (The salary carries no type; it is a
    // payment.)
    QCOMPARE(tableRows(view.table),
             (QList<QStringList>{
                 {"PRL-APR26-61200", "28-Apr-2026", "Payment", "Cash Account", "", "21000.00", ""},
                 {"VCH-202604-0009", "20-Apr-2026", "receipt", "", "Alumni", "100.00", "Other"},
                 {"VCH-202604-0002", "20-Apr-2026", "Payment", "SBI Bank Account", "City Electricity Board", "640.50",
                  "Electricity"},
                 {"ADV-20260415-300", "15-Apr-2026", "Payment", "Cash Account", "", "5000.00", ""},
                 {"VCH-202604-0010", "10-Apr-2026", "Payment", "", "Vendor", "0.00", "Maintenance"},
                 {"VCH-202604-0001", "05-Apr-2026", "Receipt", "Cash Account", "Parent", "1500.00", "Tuition Fees"}}));

    // The small-letter receipt counts as a receipt; the salary and the
    // advance count among the payments.
    QCOMPARE(view.receipts->text(), QStringLiteral("₹ 1600.00"));
    // Payments: 21,000 salary + 640.50 + 5,000 advance + 0.00 for the NULL total = 26640.50.
    QCOMPARE(view.payments->text(), QStringLiteral("₹ 26640.50"));
    // Net is receipts less payments: 1,600 − 26,640.50 = −25,040.50.
    QCOMPARE(view.net->text(), QStringLiteral("₹ -25040.50"));
    // A net below zero is shown in the red colour.
    QVERIFY(view.net->styleSheet().contains(QStringLiteral("#FEE2E2")));
    QVERIFY(prompts.messages().isEmpty());
    // Nothing stored was changed to show them so.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_type IS NULL, total_amount FROM voucher_headers "
                                         "WHERE voucher_no LIKE 'PRL-%' OR voucher_no LIKE 'ADV-%' ORDER BY id")),
             (QList<QStringList>{{"1", "0"}, {"0", "0"}}));

    // Widening the range reloads at once.
    view.from->setDate(QDate(2026, 2, 1));
    // The 27 February payment joins, making 7 rows and payments of 26,640.50 + 999 = 27,639.50.
    // Being oldest, it is the last row.
    QCOMPARE(view.table->rowCount(), 7);
    QCOMPARE(view.payments->text(), QStringLiteral("₹ 27639.50"));
    QCOMPARE(view.table->item(6, 0)->text(), QStringLiteral("VCH-202602-0003"));
    // Ending the range on 28 February leaves only that payment.
    view.to->setDate(QDate(2026, 2, 28));
    QCOMPARE(view.table->rowCount(), 1);

    // The refresh button reads what was written meanwhile, filters unchanged.
    postEntry(fixture, "VCH-202602-0011", "2026-02-02", "Receipt", "Cash Account", "PTA", "Other", 10);
    // The refresh reads the 2 February receipt posted after the last load, keeping the dates as
    // they were.
    child<QPushButton>(&screen, "btnRefresh")->click();
    QCOMPARE(view.table->rowCount(), 2);
    // Receipts now count only the 10 from the new voucher inside the February range.
    QCOMPARE(view.receipts->text(), QStringLiteral("₹ 10.00"));
}

// An advance of 5,000 given on the staff advance screen and the month's
// salary of 30,400 paid on the salary sheet (25,400 handed out, the 5,000
// recovered): the register shows each voucher once, as a payment of the
// money that left "Cash Account", and counts both.
void TestVoucherRegister::salaryAndAdvanceFromTheirScreensShowOnceEach()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    LedgerStore::ensureLedgerSchema(fixture.db());
    // Cash gets an opening of 100,000, so both the advance and the salary can be paid from it.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 100000 WHERE head_name = 'Cash Account'"));
    // The accounts mirror is rebuilt after the opening changes. The advance screen's source label
    // then shows 100000.00.
    QVERIFY(LedgerStore::rebuildAccountsMirror(fixture.db()).ok);
    PayrollTest::insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    // The staff profile has a salary of 30,400, the gross the sheet works from.
    PayrollTest::insertProfile(fixture, QStringLiteral("Asha Rao"), 30400);

    staffadvance advances;
    QVERIFY(choose(child<QComboBox>(&advances, "cmbStaff"), QStringLiteral("Asha Rao")));
    QVERIFY(choose(child<QComboBox>(&advances, "cmbPaymentSource"), QStringLiteral("Cash Account (₹ 100000.00)")));
    child<QLineEdit>(&advances, "txtAmount")->setText(QStringLiteral("5000"));
    // The advance is saved from its own screen, and only a Success prompt follows.
    child<QPushButton>(&advances, "btnSaveAdvance")->click();
    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});

    generatemonthlysalary salaries;
    child<QPushButton>(&salaries, "btnLoadStaff")->click();
    auto *sheet = child<QTableWidget>(&salaries, "tablePayroll");
    // The first sheet row is made current so the salary run acts on it.
    sheet->setCurrentCell(0, 0);
    // The 5,000 advance is recovered in column 4, leaving 30,400 − 5,000 = 25,400 to pay in column
    // 5.
    QCOMPARE(itemText(sheet, 0, 4), QStringLiteral("5000.00"));
    QCOMPARE(itemText(sheet, 0, 5), QStringLiteral("25400.00"));
    // The paying head is chosen by its label, now 100,000 − 5,000 = 95,000 after the advance.
    prompts.answerItem(QStringLiteral("Cash Account (₹ 95000.00)"));
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&salaries, "btnProcessSalary")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));

    voucher_payments screen;
    Register view(&screen);
    const QList<QStringList> rows = tableRows(view.table);
    QCOMPARE(rows.size(), 2);
    // The salary shows the 25,400 that left cash, not the 30,400 gross.
    QCOMPARE(rows.at(0).mid(1), (QStringList{"30-Apr-2026", "Payment", "Cash Account", "", "25400.00", ""}));
    // Only the prefix is checked, as the rest of the number is assigned by the salary screen.
    QVERIFY(rows.at(0).first().startsWith(QStringLiteral("PRL-APR26-")));
    QCOMPARE(rows.at(1).mid(1), (QStringList{"30-Apr-2026", "Payment", "Cash Account", "", "5000.00", ""}));
    QVERIFY(rows.at(1).first().startsWith(QStringLiteral("ADV-20260430-")));
    QCOMPARE(view.receipts->text(), QStringLiteral("₹ 0.00"));
    // Payments are 25,400 + 5,000 = 30,400. The recovered 5,000 is not counted a second time.
    QCOMPARE(view.payments->text(), QStringLiteral("₹ 30400.00"));
    QCOMPARE(view.net->text(), QStringLiteral("₹ -30400.00"));
}

void TestVoucherRegister::rowsAreReadOnlyWithTheirButtons()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    // More vouchers than the window shows at once.
    for (int i = 1; i <= 120; ++i)
        postEntry(fixture, QStringLiteral("VCH-202604-%1").arg(i, 4, 10, QLatin1Char('0')),
                  QStringLiteral("2026-04-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "Payment", "Cash Account",
                  "Vendor", "Stationery", i);
    // The loop above dates voucher i on day 1 + i % 28, so all 120 fall inside April and the
    // default range. For example, i = 28 gives day 1. Amount i makes each row distinct.
    voucher_payments screen;
    Register view(&screen);
    screen.resize(1280, 900);
    screen.show();
    // The window must be exposed so the table lays out its rows and their cell widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    QCOMPARE(view.table->rowCount(), 120);

    const QTableWidgetItem *amount = view.table->item(0, 5);
    // Items are selectable and enabled but not editable, so the register cannot be changed from
    // the table.
    QCOMPARE(amount->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(int(amount->textAlignment()), int(Qt::AlignRight | Qt::AlignVCenter));
    // The head column stretches to fill the width, while the number column sizes to its contents.
    QCOMPARE(view.table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
    QCOMPARE(view.table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);

    // Returns the row's PDF and Excel buttons by object name, or two null pointers when the row
    // has no cell widget.
    const auto buttonsOf = [&](int row) {
        QWidget *cell = view.table->cellWidget(row, 7);
        return cell ? QPair<QPushButton *, QPushButton *>(
                          cell->findChild<QPushButton *>(QStringLiteral("btnCashVoucherPdf")),
                          cell->findChild<QPushButton *>(QStringLiteral("btnVoucherExcel")))
                    : QPair<QPushButton *, QPushButton *>(nullptr, nullptr);
    };
    const auto first = buttonsOf(0);
    QVERIFY(first.first && first.second);
    QCOMPARE(first.first->toolTip(), QStringLiteral("Download Cash Voucher PDF"));
    QCOMPARE(first.second->toolTip(), QStringLiteral("Export this Voucher to Excel"));
    // The PDF button is a fixed 34 by 30 and carries an icon.
    QCOMPARE(first.first->size(), QSize(34, 30));
    QVERIFY(!first.first->icon().isNull());
    // The buttons sit whole inside their row.
    QVERIFY(view.table->cellWidget(0, 7)->height() >= 34);

    // Every row reached by scrolling has its own buttons, acting on that row.
    view.table->scrollToBottom();
    const int last = view.table->rowCount() - 1;
    const auto lastButtons = buttonsOf(last);
    QVERIFY(lastButtons.second);
    // An empty file answer cancels the save dialog, so only the proposed path is checked and no
    // file is written.
    prompts.answerFile(QString());   // cancelled
    lastButtons.second->click();
    // The proposed path is in Documents, named Voucher_ with the last row's number and .xls, which
    // shows the button acts on its own row.
    QCOMPARE(prompts.prompts().last().directory,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Voucher_")
                 + view.table->item(last, 0)->text() + QStringLiteral(".xls"));
}

void TestVoucherRegister::searchNarrowsRowByRow_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("heads");
    // A salary or advance voucher is found by any of its ledgers, once.
    QTest::newRow("staff, any case") << QStringLiteral("staff")
                                     << QStringList{"PRL-APR26-61200", "ADV-20260415-300"}
                                     << QStringList{"Cash Account", "Cash Account"};
    // A party matches in any mix of cases.
    QTest::newRow("party") << QStringLiteral("electricity BOARD") << QStringList{"VCH-202604-0002"}
                           << QStringList{"SBI Bank Account"};
    // Part of a remark is enough. The voucher has no lines, so its head is empty.
    QTest::newRow("remarks") << QStringLiteral("Mainten") << QStringList{"VCH-202604-0010"} << QStringList{""};
    // The voucher number itself can be searched.
    QTest::newRow("number") << QStringLiteral("ADV-") << QStringList{"ADV-20260415-300"}
                            << QStringList{"Cash Account"};
    // "_" is searched for as typed, not as any one character.
    QTest::newRow("underscore as typed") << QStringLiteral("VCH-2026_4-0001") << QStringList{} << QStringList{};
    // A search with quotes finds nothing and raises no error, so it is taken as plain text.
    QTest::newRow("quote") << QStringLiteral("x' OR '1'='1") << QStringList{} << QStringList{};
}

void TestVoucherRegister::searchNarrowsRowByRow()
{
    QFETCH(QString, search);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, heads);
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedBook(fixture);
    voucher_payments screen;
    Register view(&screen);

    QTest::keyClicks(view.search, search);   // each keystroke reloads
    // Column 0 gives the numbers and column 3 the heads, in the register's newest-first order.
    QCOMPARE(columnTexts(view.table, 0), numbers);
    QCOMPARE(columnTexts(view.table, 3), heads);

    // Blanks alone are no search.
    view.search->setText(QStringLiteral("   "));
    // Three blanks count as no search, so all 6 vouchers of the default range come back.
    QCOMPARE(view.table->rowCount(), 6);
}

void TestVoucherRegister::emptyRangeShowsZeroInGreen()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedBook(fixture);
    voucher_payments screen;
    Register view(&screen);
    // A from-date after the to-date is an empty range, not an error.
    view.from->setDate(QDate(2026, 5, 1));   // after the to-date
    QCOMPARE(view.table->rowCount(), 0);
    QCOMPARE(view.receipts->text(), QStringLiteral("₹ 0.00"));
    QCOMPARE(view.payments->text(), QStringLiteral("₹ 0.00"));
    QCOMPARE(view.net->text(), QStringLiteral("₹ 0.00"));
    // A zero net is not below zero, so it takes the green colour.
    QVERIFY(view.net->styleSheet().contains(QStringLiteral("#047857")));
}

void TestVoucherRegister::netBelowZeroTurnsRed()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    // A single 1,200.50 payment and no receipts give a net of −1200.50.
    postEntry(fixture, "VCH-202604-0001", "2026-04-05", "Payment", "Cash Account", "Vendor", "Marketing", 1200.5);
    voucher_payments screen;
    Register view(&screen);
    QCOMPARE(view.net->text(), QStringLiteral("₹ -1200.50"));
    // Both red colours appear in the style sheet for a net below zero.
    QVERIFY(view.net->styleSheet().contains(QStringLiteral("#FEE2E2")));
    QVERIFY(view.net->styleSheet().contains(QStringLiteral("#B91C1C")));
}

void TestVoucherRegister::storedDateInAnotherFormShowsEmpty()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    // Sorts inside the range as text, but is no "yyyy-MM-dd" date.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, total_amount) "
                                "VALUES ('VCH-X', '2026-04-3', 'Receipt', 5)"));
    voucher_payments screen;
    Register view(&screen);
    // The date cell is empty since the stored text does not parse as yyyy-MM-dd. With no lines,
    // the amount 5.00 comes from total_amount and the head is empty.
    QCOMPARE(tableRows(view.table), (QList<QStringList>{{"VCH-X", "", "Receipt", "", "", "5.00", ""}}));
}

void TestVoucherRegister::failedReadIsReportedAndKeepsTheSums()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedBook(fixture);
    voucher_payments screen;
    Register view(&screen);
    QCOMPARE(view.receipts->text(), QStringLiteral("₹ 1600.00"));

    // Dropping the lines table makes the next read fail.
    fixture.exec(QStringLiteral("DROP TABLE voucher_details"));
    child<QPushButton>(&screen, "btnRefresh")->click();
    // A single critical Query Error whose text names the table the read needed.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Query Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("voucher_details")));
    // The table is emptied, but the sums keep their last good figures.
    QCOMPARE(view.table->rowCount(), 0);
    QCOMPARE(view.receipts->text(), QStringLiteral("₹ 1600.00"));
}

void TestVoucherRegister::unopenableDatabaseIsReportedOnce()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    AppPaths::setDataDirectoryForTests(fixture.directory() + QStringLiteral("/missing/folder"));
    voucher_payments screen;
    Register view(&screen);
    // A search keystroke triggers a reload, but the open failure is not reported a second time.
    view.search->setText(QStringLiteral("x"));
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    // The register's message has the text alone, with no path or error details added.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Unable to open database."));
    QCOMPARE(view.table->rowCount(), 0);
}

void TestVoucherRegister::longRegisterListsByKeyWhatTheWholeReadGives_data()
{
    QTest::addColumn<QString>("search");
    // An empty search lists every voucher in the range.
    QTest::newRow("every voucher") << QString();
    QTest::newRow("searched by a ledger") << QStringLiteral("Cash");
    QTest::newRow("searched by a payroll ledger") << QStringLiteral("Staff Advances");
}

// Years of vouchers: the screen keeps each row's key and the sums and reads
// the texts of the rows it shows by key; what it shows, and its sums, are
// what the register's whole read gives, row for row in the same order.
void TestVoucherRegister::longRegisterListsByKeyWhatTheWholeReadGives()
{
    QFETCH(QString, search);
    Clock::setNow(kNow);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedBook(fixture);
    // Two vouchers a year from 2017 to 2025: 18 in all, with 1000 + year making each receipt's
    // amount distinct.
    for (int year = 2017; year <= 2025; ++year) {
        const QString day = QDate(year, 3, 3).toString(Qt::ISODate);
        postEntry(fixture, QStringLiteral("VCH-%1-0001").arg(year), day, "Receipt", "Cash Account", "Parent",
                  "Tuition Fees", 1000 + year);
        postEntry(fixture, QStringLiteral("VCH-%1-0002").arg(year), day, "Payment", "SBI Bank Account", "Board",
                  "Electricity", 44.5);
    }
    // A voucher with two lines numbered 1 shows once per line.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, total_amount) "
                                "VALUES ('VCH-2020-0009', '2020-05-05', 'Payment', 70)"));
    // Both lines omit line_no, so they share the default number, and the register lists the
    // voucher once per line.
    addSystemLine(fixture, "VCH-2020-0009", "Cash Account", 0, 70);
    addSystemLine(fixture, "VCH-2020-0009", "Misc", 70, 0);
    const QString from = QStringLiteral("2016-01-01");
    const QString to = QStringLiteral("2026-12-31");

    // The whole read returns the rows' texts along with their keys and both sums in paise.
    const VoucherRegister::Result whole = VoucherRegister::load(fixture.db(), from, to, search);
    // The list read returns keys and sums only. Its rows stay empty, to be filled by key.
    const VoucherRegister::Result list = VoucherRegister::loadList(fixture.db(), from, to, search);
    QVERIFY(whole.ok && list.ok);
    // Without a search there are well over 10 rows, more than the screen shows at once.
    QVERIFY(whole.rows.size() > 10 || !search.isEmpty());
    QCOMPARE(list.keys, whole.keys);
    QVERIFY(list.rows.isEmpty());
    QCOMPARE(list.receiptsPaise, whole.receiptsPaise);
    QCOMPARE(list.paymentsPaise, whole.paymentsPaise);
    // Reads the texts for the listed keys. They must match the whole read row for row and in the
    // same order.
    const VoucherRegister::RowsOf rows = VoucherRegister::rowsOf(fixture.db(), list.keys);
    QVERIFY(rows.ok);
    for (int row = 0; row < whole.rows.size(); ++row) {
        const VoucherRegister::Row &a = rows.rows.at(row);
        const VoucherRegister::Row &b = whole.rows.at(row);
        QCOMPARE(QStringList({a.number, a.date, a.type, a.head, a.party, a.amount, a.remarks}),
                 QStringList({b.number, b.date, b.type, b.head, b.party, b.amount, b.remarks}));
    }

    // The screen over the same range: the rows in view, scrolled to the end.
    voucher_payments screen;
    screen.resize(1280, 900);
    screen.show();
    // Loads the same range and search the reads above used.
    screen.loadVoucherRegister(from, to, search);
    auto *table = screen.findChild<QTableWidget *>(QStringLiteral("tableReport"));
    QCOMPARE(table->rowCount(), whole.rows.size());
    table->scrollToBottom();
    // Lets the table handle pending events after scrolling, so the rows now in view have their
    // texts.
    QApplication::processEvents();
    const QList<QStringList> shown = tableRows(table);
    const VoucherRegister::Row &last = whole.rows.constLast();
    // The last row on screen matches the last row of the whole read.
    QCOMPARE(shown.constLast(),
             (QStringList{last.number, last.date, last.type, last.head, last.party, last.amount, last.remarks}));
    QVERIFY(prompts.messages().isEmpty());
}

// Builds the test runner's main function for this class.
QTEST_MAIN(TestVoucherRegister)
#include "tst_voucherregister.moc"
