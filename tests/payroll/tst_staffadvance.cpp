// Staff advances: the advance and its payment voucher in one transaction, the payment sources' live balances, the form.
#include "accounts/ledgerstore.h"
#include "accounts/paymentsources.h"
#include "core/textformat.h"
#include "payroll/advancevoucher.h"
#include "payroll/staffadvance.h"
#include "payroll/staffadvancedata.h"
#include "payrolltestutil.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>

using namespace PayrollTest;

namespace {

// The number that an advance dated on the test moment's own day gets when it is saved at that
// moment: "ADV-", the advance date as yyyyMMdd, then the milliseconds since midnight of the saving
// moment. The midnight (0) and last-millisecond (86399999) rows of voucherNumberPattern show this
// layout.
const QString kVoucherNo = QStringLiteral("ADV-20260331-37845120");
// The number of an advance dated 5 March saved at the test moment.
const QString kBackDatedVoucherNo = QStringLiteral("ADV-20260305-37845120");

// Builds account_heads from LedgerStore's own statement, so the heads read by the screen have the
// schema the application creates. A test that skips this call sees no payment sources at all
// (noSourcesBeforeLedgerHeadsExist).
void createHeads(const TestDatabase &fixture)
{
    QVERIFY(fixture.exec(LedgerStore::accountHeadsTableStatement()));
}

// A ledger in the ledger list and, unless told otherwise, its head.
void addLedger(const TestDatabase &fixture, const QString &name, const QString &type, double opening,
               const QString &side = QStringLiteral("Asset/Receivable (+)"), bool withHead = true)
{
    // The ledger-list row is what makes a name eligible as a source, and the head row supplies its
    // opening and side. With withHead false the ledger has no head, and its balance starts at 0
    // (Axis Bank in sourceBalancesFromOpeningVouchersAndFees).
    insertAccount(fixture, name, type);
    if (withHead)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, "
                                            "balance_type) VALUES (?, ?, ?, ?)"),
                             {name, type, opening, side}));
}

void addVoucherLine(const TestDatabase &fixture, const QString &account, double debit, double credit)
{
    // Every line goes under the one number 'VCH-202603-0001', which does not start with "ADV-", so
    // expectNothingWritten leaves these lines out. A header for that number exists only where a
    // test inserts one, yet the balances shown in the source combo still count the lines.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                        "credit_amt) VALUES ('VCH-202603-0001', ?, 'Earlier entry', ?, ?)"),
                         {account, debit, credit}));
}

// A fee received on the test's day (a receipt counts in a balance from its date on).
void addFeeReceipt(const TestDatabase &fixture, double paid)
{
    // Fees add only to the ledger named exactly "Cash Account" (feesCountOnTheCashAccountOnly).
    // Being dated 31 March, they are left out of a cash check made for an earlier advance date.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, date) "
                                        "VALUES ('ADM-1', ?, '2026-03-31')"),
                         {paid}));
}

// Staff member "Asha Rao" and a cash ledger holding 5000.00.
int seedAshaAndCash(const TestDatabase &fixture)
{
    // The heads table must come first, because addLedger writes a head row. The returned id is the
    // one insertStaff gives back, which saveWritesAdvanceWithPaymentVoucher compares with
    // staff_advance.staff_id.
    createHeads(fixture);
    addLedger(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 5000);
    return insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
}

void fillForm(staffadvance &screen, const QString &staff, const QString &source, const QString &amount,
              const QString &reason, const QDate &date = QDate(2026, 3, 5))
{
    // An empty staff or source leaves that combo on its placeholder, which is how the refusal rows
    // stand for a missing choice. The QVERIFY around choose makes a false return fail the test at
    // this point instead of at save.
    if (!staff.isEmpty())
        QVERIFY(choose(child<QComboBox>(&screen, "cmbStaff"), staff));
    if (!source.isEmpty())
        QVERIFY(choose(child<QComboBox>(&screen, "cmbPaymentSource"), source));
    // The default date, 5 March, lies before the test moment's day (31 March). A call that keeps
    // the default therefore makes a back-dated advance, numbered kBackDatedVoucherNo when it is
    // saved at the test moment.
    child<QDateEdit>(&screen, "dtAdvanceDate")->setDate(date);
    child<QLineEdit>(&screen, "txtAmount")->setText(amount);
    child<QLineEdit>(&screen, "txtReason")->setText(reason);
}

void save(staffadvance &screen)
{
    // The click runs the screen's own handler, so validation, the cash question and the database
    // transaction all happen as they would for an operator.
    child<QPushButton>(&screen, "btnSaveAdvance")->click();
}

int count(const TestDatabase &fixture, const char *table)
{
    // The table name is pasted into the SQL, so callers pass only fixed table names from this
    // file.
    return fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

void expectNothingWritten(const TestDatabase &fixture)
{
    // A refused or rolled-back save must leave no advance, no header and no "ADV-" line. Lines a
    // test seeded under other numbers are not counted.
    QCOMPARE(count(fixture, "staff_advance"), 0);
    QCOMPARE(count(fixture, "voucher_headers"), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE voucher_no LIKE 'ADV-%'")).toInt(),
             0);
}

} // namespace

// Each test builds its own PayrollDatabase and ScriptedPrompts, seeds the data and only then
// constructs the screen. The order matters because the staff list, the source list and the history
// are already filled when a freshly built screen is checked.
class TestStaffAdvance : public QObject
{
    Q_OBJECT

private slots:
    void voucherNumberPattern_data();
    void voucherNumberPattern();
    void saveWritesAdvanceWithPaymentVoucher();
    void sourceBalancesFromOpeningVouchersAndFees();
    void feesCountOnTheCashAccountOnly();
    void spellingsOfOneBankListedOnceEach();
    void cashAdvanceAboveTheCashAsksFirst_data();
    void cashAdvanceAboveTheCashAsksFirst();
    void bankMayBeOverdrawnWithoutAQuestion();
    void noSourcesBeforeLedgerHeadsExist();
    void incompleteEntryRefused_data();
    void incompleteEntryRefused();
    void failedStatementRollsEverythingBack_data();
    void failedStatementRollsEverythingBack();
    void takenVoucherNumberMovesToTheNextFree();
    void failedCommitLeavesNothing();
    void showingAgainKeepsSourceButNotStaff();
    void historyListsEveryAdvanceNewestFirst();
};

void TestStaffAdvance::voucherNumberPattern_data()
{
    // Only the time part of moment reaches voucherNumber; the date part of the number comes from
    // advanceDate.
    QTest::addColumn<QDate>("advanceDate");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("number");
    QTest::newRow("test moment") << testMoment().date() << testMoment() << kVoucherNo;
    // At midnight the suffix is just 0, with no zero padding to a fixed width.
    QTest::newRow("midnight") << QDate(2030, 1, 2) << QDateTime(QDate(2030, 1, 2), QTime(0, 0)) << "ADV-20300102-0";
    // 23·3600000 + 59·60000 + 59·1000 + 999 = 86399999, the largest suffix a day can give.
    QTest::newRow("last millisecond") << QDate(1999, 12, 31) << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))
                                      << "ADV-19991231-86399999";
    // The number carries the advance's date, not the day it was saved on.
    QTest::newRow("typed for 30 April, saved after midnight")
        << QDate(2026, 4, 30) << QDateTime(QDate(2026, 5, 1), QTime(0, 0, 13)) << "ADV-20260430-13000";
}

void TestStaffAdvance::voucherNumberPattern()
{
    QFETCH(QDate, advanceDate);
    QFETCH(QDateTime, moment);
    QFETCH(QString, number);
    QCOMPARE(AdvanceVoucher::voucherNumber(advanceDate, moment.time()), number);
}

void TestStaffAdvance::saveWritesAdvanceWithPaymentVoucher()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int staffId = seedAshaAndCash(fixture);
    staffadvance screen;
    QSignalSpy changed(&screen, &staffadvance::dataChanged);
    int messagesAtSignal = -1;
    // This records how many messages had been shown when dataChanged fired, so the order of signal
    // and message can be checked. The value stays -1 if the signal never comes.
    connect(&screen, &staffadvance::dataChanged, this, [&] { messagesAtSignal = int(prompts.messages().size()); });

    auto *sources = child<QComboBox>(&screen, "cmbPaymentSource");
    // Before any save, the only source is the seeded cash ledger at its opening balance. Its text
    // is the ledger name plus a two-decimal balance, listed after a placeholder at index 0.
    QCOMPARE(comboItems(sources), (QStringList{"--- Select Payment Source ---", "Cash Account (₹ 5000.00)"}));
    // Back-dated, with a reason typed with blanks around it.
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("Cash Account (₹ 5000.00)"), QStringLiteral("1500.50"),
             QStringLiteral("  Medical  "));
    // The form holds Asha Rao, Cash Account, amount "1500.50", reason "  Medical  " and the
    // default date of 5 March.
    save(screen);

    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Advance given successfully.\nAmount deducted from selected account."));
    QCOMPARE(changed.count(), 1);
    // A count of 0 means dataChanged was emitted before the Success message was recorded.
    QCOMPARE(messagesAtSignal, 0); // emitted before the message

    // The reason is stored trimmed ("Medical") and the amount as a number (1500.5). The date comes
    // from the date edit, 2026-03-05, not from the test moment.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_id, advance_date, amount, reason FROM staff_advance")),
             (QList<QStringList>{{QString::number(staffId), "2026-03-05", "1500.5", "Medical"}}));
    // The header carries the advance's date, and so does its number.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date, voucher_type, total_amount, party_name "
                                         "FROM voucher_headers")),
             (QList<QStringList>{{kBackDatedVoucherNo, "2026-03-05", "Payment", "0", ""}}));
    // Both lines carry line_no 1. A debit to "Staff Advances" and a credit to the chosen ledger,
    // each for 1500.5, make the voucher balance, and both narrations end in the trimmed reason.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, line_no, account_name, narration, debit_amt, credit_amt "
                                         "FROM voucher_details ORDER BY id")),
             (QList<QStringList>{{kBackDatedVoucherNo, "1", "Staff Advances", "Advance Given - Medical", "1500.5", "0"},
                                 {kBackDatedVoucherNo, "1", "Cash Account", "Advance Given to Staff - Medical", "0",
                                  "1500.5"}}));

    // The form is empty again, the history shows the advance and the
    // source's balance is lower by the amount (the choice itself was reset).
    QCOMPARE(child<QComboBox>(&screen, "cmbStaff")->currentIndex(), 0);
    // Both combos go back to their placeholders after a successful save.
    QCOMPARE(sources->currentIndex(), 0);
    // After the reload, 5000.00 − 1500.50 = 3499.50. The new credit line counts even though its
    // advance is dated 5 March.
    QCOMPARE(comboItems(sources), (QStringList{"--- Select Payment Source ---", "Cash Account (₹ 3499.50)"}));
    // The date edit returns to the test moment's day, 31 March, not to the last date used.
    QCOMPARE(child<QDateEdit>(&screen, "dtAdvanceDate")->date(), QDate(2026, 3, 31));
    QVERIFY(child<QLineEdit>(&screen, "txtAmount")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&screen, "txtReason")->text().isEmpty());
    auto *history = child<QTableWidget>(&screen, "tableAdvanceHistory");
    // The history shows 1500.50 with two decimals, while the table stores 1500.5.
    QCOMPARE(rowTexts(history, 0), (QStringList{"1", "Asha Rao", "2026-03-05", "1500.50", "Medical"}));
}

void TestStaffAdvance::sourceBalancesFromOpeningVouchersAndFees()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    createHeads(fixture);
    // Opening 5000 on the asset side, Dr 1000 and Cr 2500 in vouchers, fees of 3000 in all.
    addLedger(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 5000);
    // Both ledgers get the same opening and the same voucher lines and differ only in the fees,
    // which go to Cash Account alone. Cash: 5000 + 1000 − 2500 + 3000 = 6500. HDFC: 5000 + 1000 −
    // 2500 = 3500.
    addLedger(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 5000);
    for (const QString &ledger : {QStringLiteral("Cash Account"), QStringLiteral("HDFC Bank Account")}) {
        addVoucherLine(fixture, ledger, 1000, 0);
        addVoucherLine(fixture, ledger, 0, 2500);
    }
    addFeeReceipt(fixture, 1000);
    addFeeReceipt(fixture, 2000);
    // A credit-side head, an opening stored negative on the asset side, a
    // ledger with no head, one head matched in another letter case.
    addLedger(fixture, QStringLiteral("Bank Overdraft"), QStringLiteral("Bank Accounts"), 200,
              QStringLiteral("Liability/Payable (-)"));
    // An opening stored as −300 on the asset side is shown as 300. The liability-side opening of
    // 200 above is shown as −200.
    addLedger(fixture, QStringLiteral("ICICI Bank"), QStringLiteral("Bank Accounts"), -300);
    // This ledger has a ledger-list row and no head, so it is offered at 0.00.
    addLedger(fixture, QStringLiteral("Axis Bank"), QStringLiteral("Bank Accounts"), 0, QString(), false);
    insertAccount(fixture, QStringLiteral("Canara Bank"), QStringLiteral("Bank Accounts"));
    // A head name with surrounding blanks and a different letter case still supplies its 750 to
    // the lone "Canara Bank" ledger.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, "
                                        "balance_type) VALUES (' canara BANK ', 'Bank Accounts', 750, "
                                        "'Asset/Receivable (+)')")));
    // Neither an income ledger, nor a head whose group is no cash or bank
    // group (whatever its name), nor a head without a ledger-list row is a source.
    addLedger(fixture, QStringLiteral("Bank Charges"), QStringLiteral("Expenses"), 0);
    // The name contains "Cash", but the group is Loans, so the ledger is not offered.
    addLedger(fixture, QStringLiteral("Cash Credit Loan"), QStringLiteral("Loans"), 400,
              QStringLiteral("Liability/Payable (-)"));
    addLedger(fixture, QStringLiteral("Tuition Fee Revenue"), QStringLiteral("Direct Revenue Income"), 900);
    // This head has no ledger-list row, so its 100 appears nowhere in the list.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, "
                                        "balance_type) VALUES ('SBI Bank Account', 'Bank Accounts', 100, "
                                        "'Asset/Receivable (+)')")));

    staffadvance screen;
    // Sources are sorted by ledger name after the placeholder, and the three non-source ledgers
    // and the orphan head are absent.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbPaymentSource")),
             (QStringList{"--- Select Payment Source ---", "Axis Bank (₹ 0.00)", "Bank Overdraft (₹ -200.00)",
                          "Canara Bank (₹ 750.00)", "Cash Account (₹ 6500.00)", "HDFC Bank Account (₹ 3500.00)",
                          "ICICI Bank (₹ 300.00)"}));
    // Item data holds the bare ledger name without the balance text. The same bare name is what
    // the credit line's account_name records in saveWritesAdvanceWithPaymentVoucher.
    QCOMPARE(child<QComboBox>(&screen, "cmbPaymentSource")->itemData(4).toString(), QStringLiteral("Cash Account"));
    // Loading all these odd rows shows no prompt.
    QVERIFY(prompts.messages().isEmpty());
}

void TestStaffAdvance::feesCountOnTheCashAccountOnly()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    createHeads(fixture);
    // Ledgers whose names merely mention cash used to receive every fee
    // receipt too, so the same fees were counted once per such ledger.
    addLedger(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 100);
    addLedger(fixture, QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), 100);
    addLedger(fixture, QStringLiteral("Cash Account - Annexe"), QStringLiteral("Cash in Hand"), 100);
    addFeeReceipt(fixture, 2500);

    // This calls the data layer directly, without a screen. The label is built by
    // PaymentSources::choiceText, the same text format the combo shows.
    const PaymentSources::SourceList list = StaffAdvanceData::paymentSources(fixture.db());
    QVERIFY(list.ok);
    QStringList texts;
    for (const PaymentSources::Source &source : list.sources)
        texts << PaymentSources::choiceText(source);
    // Only the ledger named exactly "Cash Account" gets the 2500 in fees: 100 + 2500 = 2600. Petty
    // Cash and the Annexe ledger keep their opening of 100.
    QCOMPARE(texts, (QStringList{"Cash Account (₹ 2600.00)", "Cash Account - Annexe (₹ 100.00)",
                                 "Petty Cash (₹ 100.00)"}));
}

// A file of an earlier version keeps its "HDFC BANK ACCOUNT" beside the
// school's own "HDFC Bank Account": two ledgers, each offered once with what
// it holds (joined by spelling, each was offered twice, half of them with
// the other one's opening).
void TestStaffAdvance::spellingsOfOneBankListedOnceEach()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    createHeads(fixture);
    addLedger(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 21500);
    addLedger(fixture, QStringLiteral("HDFC BANK ACCOUNT"), QStringLiteral("Bank Accounts"), 300);
    // The credit of 100 goes only to the upper-case spelling.
    addVoucherLine(fixture, QStringLiteral("HDFC BANK ACCOUNT"), 0, 100);

    staffadvance screen;
    auto *sources = child<QComboBox>(&screen, "cmbPaymentSource");
    // Upper case sorts first. HDFC BANK ACCOUNT shows 300 − 100 = 200, and the other spelling
    // keeps its own 21500 untouched by that line.
    QCOMPARE(comboItems(sources), (QStringList{"--- Select Payment Source ---", "HDFC BANK ACCOUNT (₹ 200.00)",
                                               "HDFC Bank Account (₹ 21500.00)"}));
    // Each item keeps its exact spelling as data, so a payment is booked against the ledger that
    // was picked.
    QCOMPARE(sources->itemData(1).toString(), QStringLiteral("HDFC BANK ACCOUNT"));
    QCOMPARE(sources->itemData(2).toString(), QStringLiteral("HDFC Bank Account"));
}

// Cash in hand on the advance's date: the opening of 5,000, a receipt of
// 3,000 on 20 March, fees of 2,000 on 31 March. An advance of 6,000 dated
// 5 March finds 5,000 there; dated 31 March it finds 10,000.
void TestStaffAdvance::cashAdvanceAboveTheCashAsksFirst_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("answer"); // to the question, when one is asked
    QTest::addColumn<QString>("question");
    // As on 5 March, the 20 March receipt and the 31 March fees are still ahead, so the cash is
    // 5000. Paying 6000 would leave 5000 − 6000 = −1000.
    QTest::newRow("No stores nothing")
        << QDate(2026, 3, 5) << "No"
        << "Cash Account holds ₹ 5000.00 as on 05-Mar-2026, less than the ₹ 6000.00 to be paid out of it.\n"
           "The payment leaves a balance of ₹ -1000.00 in cash.\n\nSave it all the same?";
    // On the same date, answering Yes lets the save go on: first Not Enough Cash, then Success.
    QTest::newRow("Yes pays") << QDate(2026, 3, 5) << "Yes" << "";
    // By 31 March everything counts: 5000 + 3000 + 2000 = 10000, which covers 6000, so no question
    // is asked.
    QTest::newRow("the cash there by then") << QDate(2026, 3, 31) << "" << "";
}

void TestStaffAdvance::cashAdvanceAboveTheCashAsksFirst()
{
    QFETCH(QDate, date);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    // This header dates the seeded VCH line to 20 March, which is what keeps the receipt out of a
    // 5 March balance.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                        "VALUES ('VCH-202603-0001', '2026-03-20', 'Receipt')")));
    addVoucherLine(fixture, QStringLiteral("Cash Account"), 3000, 0);
    addFeeReceipt(fixture, 2000);
    staffadvance screen;
    // The combo text counts every line and fee (10000.00) whatever the date, while the check at
    // save counts only those up to the advance date.
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("Cash Account (₹ 10000.00)"), QStringLiteral("6000"),
             QStringLiteral("Wedding"), date);
    // An empty answer scripts no reply; it is used only in the row where no question is expected.
    if (!answer.isEmpty())
        prompts.answerButton(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No);
    save(screen);

    if (answer == QLatin1String("No")) {
        QCOMPARE(prompts.messageTitles(), QStringList{"Not Enough Cash"});
        QCOMPARE(prompts.lastMessage().text, question);
        // No is the default button of the question.
        QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(count(fixture, "staff_advance"), 0);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE voucher_no LIKE 'ADV-%'"))
                     .toInt(),
                 0);
        // The form keeps the advance for another source or amount.
        QCOMPARE(child<QLineEdit>(&screen, "txtAmount")->text(), QStringLiteral("6000"));
        QCOMPARE(child<QComboBox>(&screen, "cmbStaff")->currentText(), QStringLiteral("Asha Rao"));
        return;
    }
    // A Yes answer adds the question before Success, and the advance is stored with the typed date
    // either way.
    QCOMPARE(prompts.messageTitles(),
             (answer.isEmpty() ? QStringList{"Success"} : QStringList{"Not Enough Cash", "Success"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT advance_date, amount FROM staff_advance")),
             (QList<QStringList>{{toStoredDate(date), "6000"}}));
}

// A bank may go below nothing (an overdraft): no question.
void TestStaffAdvance::bankMayBeOverdrawnWithoutAQuestion()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    addLedger(fixture, QStringLiteral("HDFC Bank Account"), QStringLiteral("Bank Accounts"), 100);
    staffadvance screen;
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("HDFC Bank Account (₹ 100.00)"), QStringLiteral("2500"),
             QStringLiteral("Rent"));
    save(screen);

    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    // The bank balance is 100 − 2500 = −2400. "HDFC…" sorts after "Cash Account", so it is the
    // last item.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbPaymentSource")).last(),
             QStringLiteral("HDFC Bank Account (₹ -2400.00)"));
}

void TestStaffAdvance::noSourcesBeforeLedgerHeadsExist()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    BooksTest::withoutHeads(fixture);   // a file whose heads were never built
    // A ledger-list row alone offers nothing while the heads table is absent.
    insertAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"));
    staffadvance screen;
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbPaymentSource")),
             QStringList{"--- Select Payment Source ---"});
    // The empty source leaves the placeholder chosen, so the save is refused like a missing
    // choice.
    fillForm(screen, QStringLiteral("Asha Rao"), QString(), QStringLiteral("100"), QString());
    save(screen);
    QCOMPARE(prompts.messageTitles(), QStringList{"Validation Error"});
    expectNothingWritten(fixture);
}

void TestStaffAdvance::incompleteEntryRefused_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("amount");
    const QString asha = QStringLiteral("Asha Rao");
    const QString cash = QStringLiteral("Cash Account (₹ 5000.00)");
    QTest::newRow("no staff") << QString() << cash << "100";
    QTest::newRow("no source") << asha << QString() << "100";
    // Zero, written either way, counts as no amount.
    QTest::newRow("amount 0") << asha << cash << "0";
    QTest::newRow("amount 0.00") << asha << cash << "0.00";
    QTest::newRow("no amount") << asha << cash << "";
    // These amounts are refused like a blank: 1e30, inf, nan and 100000000000 all give the same
    // validation error.
    QTest::newRow("amount 1e30") << asha << cash << "1e30";
    QTest::newRow("amount inf") << asha << cash << "inf";
    QTest::newRow("amount nan") << asha << cash << "nan";
    QTest::newRow("amount 1e11") << asha << cash << "100000000000";
}

void TestStaffAdvance::incompleteEntryRefused()
{
    QFETCH(QString, staff);
    QFETCH(QString, source);
    QFETCH(QString, amount);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    staffadvance screen;
    fillForm(screen, staff, source, amount, QStringLiteral("Medical"));
    save(screen);

    QCOMPARE(prompts.messageTitles(), QStringList{"Validation Error"});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select Staff, Payment Source (Bank/Cash), and enter a valid amount."));
    // The reason is kept, so the operator only corrects the missing or wrong field.
    expectNothingWritten(fixture);
    QCOMPARE(child<QLineEdit>(&screen, "txtReason")->text(), QStringLiteral("Medical"));
}

void TestStaffAdvance::failedStatementRollsEverythingBack_data()
{
    QTest::addColumn<QString>("sabotage");
    // The trigger fires only for a credit line. By id order in
    // saveWritesAdvanceWithPaymentVoucher, the debit line is inserted before it, so that debit
    // must be rolled back too.
    QTest::newRow("credit line refused")
        << QStringLiteral("CREATE TRIGGER refuse_credit BEFORE INSERT ON voucher_details WHEN NEW.credit_amt > 0 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // This refuses the staff_advance row itself.
    QTest::newRow("advance refused")
        << QStringLiteral("CREATE TRIGGER refuse_advance BEFORE INSERT ON staff_advance "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

void TestStaffAdvance::failedStatementRollsEverythingBack()
{
    QFETCH(QString, sabotage);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    QVERIFY(fixture.exec(sabotage));
    // Taken after the trigger is created and before the save, so any header the failed save left
    // behind would show up as a difference.
    const int headersBefore = count(fixture, "voucher_headers");
    staffadvance screen;
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("Cash Account (₹ 5000.00)"), QStringLiteral("800"),
             QStringLiteral("Rent"));
    save(screen);

    QCOMPARE(prompts.messageTitles(), QStringList{"Error"});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    // What refused the save follows the screen's own failure words.
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save advance. Transaction rolled back.\n")),
             qPrintable(prompts.lastMessage().text));
    // The text that RAISE gives, 'refused', appears after the fixed failure words.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("refused")));
    QCOMPARE(count(fixture, "staff_advance"), 0);
    QCOMPARE(count(fixture, "voucher_headers"), headersBefore);
    // Seeding writes no voucher lines here, so any row would come from the failed save.
    QCOMPARE(count(fixture, "voucher_details"), 0);
    // The operator's inputs stay for another try.
    QCOMPARE(child<QComboBox>(&screen, "cmbStaff")->currentText(), QStringLiteral("Asha Rao"));
    QCOMPARE(child<QLineEdit>(&screen, "txtAmount")->text(), QStringLiteral("800"));
    QCOMPARE(child<QLineEdit>(&screen, "txtReason")->text(), QStringLiteral("Rent"));
}

void TestStaffAdvance::takenVoucherNumberMovesToTheNextFree()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    // Another desk saved an advance in the same millisecond.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                        "VALUES (?, '2026-03-31', 'Payment')"),
                         {kVoucherNo}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, debit_amt, credit_amt) "
                                        "VALUES (?, 'Staff Advances', 300, 0), (?, 'Cash Account', 0, 300)"),
                         {kVoucherNo, kVoucherNo}));
    staffadvance screen;
    // The cash balance is 5000 − 300 = 4700 after the other desk's payment.
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("Cash Account (₹ 4700.00)"), QStringLiteral("800"),
             QStringLiteral("Rent"), QDate(2026, 3, 31));
    save(screen);

    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    // The suffix is one higher than the taken number. The taken number's own two lines stay as
    // they were.
    const QString next = QStringLiteral("ADV-20260331-37845121");
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, account_name, debit_amt, credit_amt FROM voucher_details "
                                         "ORDER BY id")),
             (QList<QStringList>{{kVoucherNo, "Staff Advances", "300", "0"},
                                 {kVoucherNo, "Cash Account", "0", "300"},
                                 {next, "Staff Advances", "800", "0"},
                                 {next, "Cash Account", "0", "800"}}));
    QCOMPARE(count(fixture, "staff_advance"), 1);
}

void TestStaffAdvance::failedCommitLeavesNothing()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    // A row that breaks a deferred foreign key is only refused at COMMIT.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE commit_probe (id INTEGER PRIMARY KEY, staff_id INTEGER "
                                        "REFERENCES staff_master(id) DEFERRABLE INITIALLY DEFERRED)")));
    // Each staff_advance insert adds a commit_probe row, whose staff_id the test expects to break
    // the deferred key.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER break_commit AFTER INSERT ON staff_advance "
                                        "BEGIN INSERT INTO commit_probe (staff_id) VALUES (987654); END")));
    staffadvance screen;
    QSignalSpy changed(&screen, &staffadvance::dataChanged);
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("Cash Account (₹ 5000.00)"), QStringLiteral("800"),
             QStringLiteral("Rent"));
    save(screen);

    QCOMPARE(prompts.messageTitles(), QStringList{"Error"});
    // No dataChanged is emitted when the commit fails.
    QCOMPARE(changed.count(), 0);
    expectNothingWritten(fixture);
    // The probe row is rolled back together with the advance and voucher rows.
    QCOMPARE(count(fixture, "commit_probe"), 0);

    // No transaction was left open: the next save goes through.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER break_commit")));
    // The retry is stamped one millisecond later. It reuses the inputs still on the form from the
    // failed attempt, dated 5 March, so its number would end in 37845121.
    Clock::setNow(testMoment().addMSecs(1));
    save(screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(count(fixture, "staff_advance"), 1);
}

void TestStaffAdvance::showingAgainKeepsSourceButNotStaff()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAshaAndCash(fixture);
    staffadvance screen;
    // The screen is shown before editing, so the hide and show below are a real second showing.
    screen.show();
    fillForm(screen, QStringLiteral("Asha Rao"), QStringLiteral("Cash Account (₹ 5000.00)"), QStringLiteral("250"),
             QStringLiteral("Books"));
    // Meanwhile the books moved and a new colleague joined.
    addVoucherLine(fixture, QStringLiteral("Cash Account"), 0, 1000);
    insertStaff(fixture, QStringLiteral("Binu Das"), QStringLiteral("9000000002"));
    screen.hide();
    // Showing the screen again reloads both lists from the database.
    screen.show();

    auto *staff = child<QComboBox>(&screen, "cmbStaff");
    // The colleague added while the screen was hidden appears, and the staff choice goes back to
    // the placeholder.
    QCOMPARE(comboItems(staff), (QStringList{"--- Select Staff ---", "Asha Rao", "Binu Das"}));
    QCOMPARE(staff->currentIndex(), 0);
    // The source stays selected by ledger, and its text is reloaded to 5000 − 1000 = 4000.
    QCOMPARE(child<QComboBox>(&screen, "cmbPaymentSource")->currentText(), QStringLiteral("Cash Account (₹ 4000.00)"));
    // The date, amount and reason typed before hiding are not touched by the reload.
    QCOMPARE(child<QDateEdit>(&screen, "dtAdvanceDate")->date(), QDate(2026, 3, 5));
    QCOMPARE(child<QLineEdit>(&screen, "txtAmount")->text(), QStringLiteral("250"));
    QCOMPARE(child<QLineEdit>(&screen, "txtReason")->text(), QStringLiteral("Books"));
}

void TestStaffAdvance::historyListsEveryAdvanceNewestFirst()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int asha = insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    // This staff member is Inactive, which keeps them out of the staff combo but not out of the
    // history.
    const int left = insertStaff(fixture, QStringLiteral("Old Hand"), QStringLiteral("9000000002"), QString(), 0,
                                 QStringLiteral("Inactive"));
    // Rows are inserted directly, so they get ids 1 and 2 in this order.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES "
                                        "(?, '2026-01-10', 500, 'Fees'), (?, '2026-02-20', 1200.5, 'Travel')"),
                         {asha, left}));
    staffadvance screen;
    auto *history = child<QTableWidget>(&screen, "tableAdvanceHistory");
    QCOMPARE(headerTexts(history), (QStringList{"Advance ID", "Staff Name", "Date", "Amount (₹)", "Reason"}));
    QCOMPARE(history->rowCount(), 2);
    // Old Hand's advance (id 2, 20 February) comes first; the later date and the higher id agree
    // here. The stored 1200.5 is shown as 1200.50.
    QCOMPARE(rowTexts(history, 0), (QStringList{"2", "Old Hand", "2026-02-20", "1200.50", "Travel"}));
    QCOMPARE(rowTexts(history, 1), (QStringList{"1", "Asha Rao", "2026-01-10", "500.00", "Fees"}));
    // Only Active staff can be given a new advance.
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbStaff")), (QStringList{"--- Select Staff ---", "Asha Rao"}));
}

// QTEST_MAIN creates the application object the widgets need before running each private slot. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStaffAdvance)
#include "tst_staffadvance.moc"
