// Voucher entry: a fresh receipt form, the checks in order, confirm and post, the live balance label, keys and reloads.
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentry.h"
#include "accountstestutil.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace AccountsTest;

namespace {

// Fixed clock for the tests that call Clock::setNow: 14 April 2026 at 10:30:05. Voucher numbers
// then carry 202604, and confirmation texts read 14-Apr-2026 unless the form's own date is
// changed.
const QDateTime kNow(QDate(2026, 4, 14), QTime(10, 30, 5));

// The heads table with the three seeded heads and one overdrawn bank.
void seedHeads(const TestDatabase &fixture)
{
    // The heads table is built from the store's own statement, so the seeded heads sit in the same
    // schema the screen reads when it lists heads and works out live balances.
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    // Openings: Cash Account 1,000 and SBI Bank Account 0, both assets. Overdraft has 1,000 but is
    // a liability, so its balance reads as Due, not Available.
    addHead(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 1000, QStringLiteral("Asset/Receivable (+)"));
    addHead(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Asset/Receivable (+)"));
    addHead(fixture, QStringLiteral("Overdraft"), QStringLiteral("Bank Accounts"), 1000, QStringLiteral("Liability/Payable (-)"));
    // A credit of 200.5 to the liability head under an ADV number. A credit adds to a liability,
    // so the balance-label test expects 1,000 + 200.50 = 1200.50 Due for Overdraft.
    addLine(fixture, QStringLiteral("ADV-20260401-1"), QStringLiteral("Overdraft"), 0, 200.5);
}

// The screen's widgets, each found once by its object name when the Form is built. Every test then
// drives and reads the same controls a user would, without reaching into the screen's internals.
struct Form
{
    explicit Form(voucherentry *screen)
        : number(child<QLineEdit>(screen, "txtVoucherNo"))
        , date(child<QDateEdit>(screen, "dateEditVoucher"))
        , type(child<QComboBox>(screen, "cmbVoucherType"))
        , head(child<QComboBox>(screen, "cmbAccountHead"))
        , headLabel(child<QLabel>(screen, "lblAccountHead"))
        , partyLabel(child<QLabel>(screen, "lblPaidTo"))
        , party(child<QLineEdit>(screen, "txtPaidTo"))
        , amount(child<QLineEdit>(screen, "txtAmount"))
        , remarks(child<QComboBox>(screen, "cmbRemarks"))
        , save(child<QPushButton>(screen, "btnSaveVoucher"))
        , clear(child<QPushButton>(screen, "btnClear"))
    {
    }

    // Sets a whole voucher in one call: type, then head, party, amount and remarks. An empty
    // QString leaves the party or amount blank, which some tests use on purpose.
    void fill(const QString &typeText, const QString &headText, const QString &partyText, const QString &amountText,
              const QString &remarksText)
    {
        type->setCurrentText(typeText);
        head->setCurrentText(headText);
        party->setText(partyText);
        amount->setText(amountText);
        remarks->setCurrentText(remarksText);
    }

    QLineEdit *number;
    QDateEdit *date;
    QComboBox *type;
    QComboBox *head;
    QLabel *headLabel;
    QLabel *partyLabel;
    QLineEdit *party;
    QLineEdit *amount;
    QComboBox *remarks;
    QPushButton *save;
    QPushButton *clear;
};

} // namespace

// One private slot per behaviour. Each slot ending in _data feeds rows to the test slot of the
// same name, which QFETCHes its columns.
class TestVoucherEntry : public QObject
{
    Q_OBJECT

private slots:
    void opensAsAFreshReceipt();
    void partyLabelFollowsTheType();
    void checksRunInOrder();
    void unusableAmountIsRefused_data();
    void unusableAmountIsRefused();
    void confirmedVoucherIsPostedAndTheFormReset();
    void numberTakenByAnotherDeskMovesToTheNextFree();
    void answeringNoWritesNothing();
    void confirmationNamesTheTypeAndTheWay_data();
    void confirmationNamesTheTypeAndTheWay();
    void cashPaymentAboveTheCashAsksFirst_data();
    void cashPaymentAboveTheCashAsksFirst();
    void failedPostKeepsTheForm();
    void balanceLabelShowsTheLiveBalance();
    void reloadKeepsAHeadOnlyWhileListed();
    void keysSaveOnceAndEscapeClears();
    void unopenableDatabaseIsReported();
};

void TestVoucherEntry::opensAsAFreshReceipt()
{
    TestDatabase fixture;
    // The clock is set before the screen is built, because the number and date checked below are
    // already in place right after construction.
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedHeads(fixture);
    // A header with id 41 and a PRL number. The expected number VCH-202604-0042 is one above that
    // id, with the clock's year and month, so the sequence follows the highest id and not the
    // highest VCH number.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (id, voucher_no, voucher_date) VALUES (41, 'PRL-MAR26-1', '2026-03-31')"));
    voucherentry screen;
    Form form(&screen);

    // The window keeps both minimize and maximize buttons, checked through its window flags.
    QCOMPARE(screen.windowTitle(), QStringLiteral("Account Voucher Entry"));
    QVERIFY(screen.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(screen.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(form.number->text(), QStringLiteral("VCH-202604-0042"));
    // The number is read-only: the screen assigns it, and the user cannot type over it.
    QVERIFY(form.number->isReadOnly());
    QCOMPARE(form.date->date(), kNow.date());
    QCOMPARE(form.type->currentText(), QStringLiteral("Receipt"));
    // Index 0 is a prompt entry, not a type, so the screen's default of Receipt is a real choice.
    QCOMPARE(comboItems(form.type), (QStringList{"Select Voucher Type", "Receipt", "Payment"}));
    QCOMPARE(form.partyLabel->text(), QStringLiteral("Received From:"));
    QCOMPARE(form.party->placeholderText(), QStringLiteral("e.g., Student / Parent"));
    // Heads follow the prompt in name order: they were seeded Cash, SBI, Overdraft but are listed
    // Cash, Overdraft, SBI.
    QCOMPARE(comboItems(form.head),
             (QStringList{"Select Account Head (Cash/Bank)", "Cash Account", "Overdraft", "SBI Bank Account"}));
    // Index 0 is the prompt, so no head is chosen yet, and the label keeps its plain text with no
    // balance.
    QCOMPARE(form.head->currentIndex(), 0);
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Cash/Bank):*"));
    // Twenty remarks entries: the prompt at 0, "Tuition Fees" at 12 and "Other" last at 19.
    QCOMPARE(form.remarks->count(), 20);
    QCOMPARE(form.remarks->itemText(0), QStringLiteral("--- Select Option ---"));
    QCOMPARE(form.remarks->itemText(12), QStringLiteral("Tuition Fees"));
    QCOMPARE(form.remarks->itemText(19), QStringLiteral("Other"));
    QCOMPARE(form.amount->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Opening the screen raises no prompt of any kind.
    QVERIFY(prompts.messages().isEmpty());
    // Built with its tables and columns in place.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('voucher_headers') "
                                           "WHERE name = 'remarks'")).toInt(), 1);
}

void TestVoucherEntry::partyLabelFollowsTheType()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    voucherentry screen;
    Form form(&screen);
    // No heads are seeded here. The party label and placeholder depend only on the type combo.
    form.type->setCurrentText(QStringLiteral("Payment"));
    QCOMPARE(form.partyLabel->text(), QStringLiteral("Paid To:"));
    QCOMPARE(form.party->placeholderText(), QStringLiteral("e.g., Vendor / Staff"));
    form.type->setCurrentText(QStringLiteral("Receipt"));
    QCOMPARE(form.partyLabel->text(), QStringLiteral("Received From:"));
    // The "Select Voucher Type" prompt shows the payment wording, so only Receipt switches to
    // "Received From:".
    form.type->setCurrentIndex(0);
    QCOMPARE(form.partyLabel->text(), QStringLiteral("Paid To:"));
}

void TestVoucherEntry::checksRunInOrder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);

    // The type is set to its prompt on purpose. The screen opens on Receipt, which would pass the
    // first check.
    form.type->setCurrentIndex(0);
    // Each click below follows one more filled field, so each click reaches exactly one check
    // further than the last.
    form.save->click();
    form.type->setCurrentText(QStringLiteral("Payment"));
    form.save->click();
    form.head->setCurrentText(QStringLiteral("Cash Account"));
    form.save->click();
    form.remarks->setCurrentText(QStringLiteral("Stationery"));
    form.save->click();

    // Every recorded message must be a Validation warning. Their texts, in order, show the checks
    // run type, head, remarks and only then amount.
    const QList<RecordedPrompt> messages = prompts.messages();
    QStringList texts;
    for (const RecordedPrompt &message : messages) {
        QCOMPARE(message.title, QStringLiteral("Validation"));
        QCOMPARE(message.icon, QMessageBox::Warning);
        texts << message.text;
    }
    QCOMPARE(texts, (QStringList{"Please select a voucher type.", "Please select an Account Head.",
                                 "Please select Remarks.", "Please enter a valid amount."}));
    // No click stored anything, since every one stopped at a check.
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
}

void TestVoucherEntry::unusableAmountIsRefused_data()
{
    // Each row is an amount text that must be refused, while every other field of the voucher is
    // valid.
    QTest::addColumn<QString>("amount");
    QTest::newRow("empty") << QString();
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("zero with decimals") << QStringLiteral("0.00");
    QTest::newRow("not a number") << QStringLiteral("abc");
    // 0.001 is above zero but below one paisa, so it is refused rather than stored as 0.00.
    QTest::newRow("below a paisa") << QStringLiteral("0.001");
    QTest::newRow("not finite") << QStringLiteral("inf");
    QTest::newRow("nan") << QStringLiteral("nan");
    // The last two rows are refused for their size alone. 1e30 is written in exponent form, and
    // the 1e11 row in plain digits.
    QTest::newRow("1e30") << QStringLiteral("1e30");
    QTest::newRow("1e11") << QStringLiteral("100000000000");
}

void TestVoucherEntry::unusableAmountIsRefused()
{
    QFETCH(QString, amount);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    // Type, head and remarks are all valid, so the only check that can fail is the amount.
    form.fill(QStringLiteral("Payment"), QStringLiteral("Cash Account"), QStringLiteral("Vendor"), amount,
              QStringLiteral("Stationery"));
    form.save->click();
    // Exactly one message, a Validation one, and no confirmation after it.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please enter a valid amount."));
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
}

void TestVoucherEntry::confirmedVoucherIsPostedAndTheFormReset()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    // Counts databaseUpdated emissions, which should happen once per successful post.
    QSignalSpy updated(&screen, &voucherentry::databaseUpdated);
    // The voucher date is moved to 10 April, away from the clock's 14 April. This shows
    // voucher_date comes from the form and created_at from the clock.
    form.date->setDate(QDate(2026, 4, 10));
    // The party has leading and trailing spaces. The stored party_name and narration below show
    // them trimmed.
    form.fill(QStringLiteral("Payment"), QStringLiteral("Cash Account"), QStringLiteral("  Sharma Stationers "),
              QStringLiteral("500"), QStringLiteral("Stationery"));
    // With no headers yet, the offered number is 0001 for the clock's month.
    QCOMPARE(form.number->text(), QStringLiteral("VCH-202604-0001"));

    // Queues the answer for the next question, the confirmation.
    prompts.answerButton(QMessageBox::Yes);
    form.save->click();

    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success"}));
    // The confirmation shows the amount with two decimals and the date as dd-MMM-yyyy. Its
    // movement line says "out of" the head for a payment.
    QCOMPARE(prompts.messages().at(0).text,
             QStringLiteral("Save Voucher?\n\nPayment: ₹ 500.00 out of Cash Account\n\nVoucher: VCH-202604-0001\n"
                            "Date: 10-Apr-2026\nAccount: Cash Account\nAmount: ₹ 500.00\nRemarks: Stationery"));
    QCOMPARE(prompts.messages().at(1).text, QStringLiteral("Voucher saved successfully."));
    QCOMPARE(updated.count(), 1);

    // One header row, dated from the form, with total_amount 500 and created_at from the clock.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date, voucher_type, party_name, remarks, "
                                         "total_amount, created_at FROM voucher_headers")),
             (QList<QStringList>{{"VCH-202604-0001", "2026-04-10", "Payment", "Sharma Stationers", "Stationery", "500",
                                  "2026-04-14 10:30:05"}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT line_no, account_name, narration, debit_amt, credit_amt "
                                         "FROM voucher_details WHERE voucher_no LIKE 'VCH-%' ORDER BY line_no")),
             (QList<QStringList>{{"1", "Cash Account", "Sharma Stationers - Stationery", "0", "500"},
                                 {"2", "Stationery", "Cash Account Trans. To Sharma Stationers", "500", "0"}}));

    // A fresh receipt with a new number; the date stays.
    QCOMPARE(form.type->currentText(), QStringLiteral("Receipt"));
    QCOMPARE(form.partyLabel->text(), QStringLiteral("Received From:"));
    QCOMPARE(form.head->currentIndex(), 0);
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Cash/Bank):*"));
    QCOMPARE(form.remarks->currentIndex(), 0);
    QVERIFY(form.amount->text().isEmpty());
    QVERIFY(form.party->text().isEmpty());
    // After its own post, the next offered number is 0002.
    QCOMPARE(form.number->text(), QStringLiteral("VCH-202604-0002"));
    // The reset keeps the date of 10 April, so a run of vouchers for one day needs no re-entry.
    QCOMPARE(form.date->date(), QDate(2026, 4, 10));
}

void TestVoucherEntry::numberTakenByAnotherDeskMovesToTheNextFree()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    // Both this form and the other desk will use 0001, the first free number when the screen
    // opened.
    QCOMPARE(form.number->text(), QStringLiteral("VCH-202604-0001"));
    form.fill(QStringLiteral("Payment"), QStringLiteral("Cash Account"), QStringLiteral("Sharma Stationers"),
              QStringLiteral("500"), QStringLiteral("Stationery"));

    // Meanwhile the other desk posts the number both forms offered.
    OtherDesk other(fixture.filePath());
    // A second connection to the same database file stands in for a second desk.
    QVERIFY(other.isOpen());
    // The other desk posts 0001 first, so this form's offered number is taken before it saves.
    const VoucherBook::Outcome theirs = VoucherBook::postVoucher(
        other.db(),
        VoucherBook::entryVoucher(QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-14"),
                                  QStringLiteral("Receipt"), QStringLiteral("SBI Bank Account"), QStringLiteral("PTA"),
                                  QStringLiteral("Campus Event / Activity"), 1250.75,
                                  QStringLiteral("2026-04-14 10:29:00")),
        VoucherBook::SameNumber::NextByHighestId);
    QVERIFY2(theirs.ok, qPrintable(theirs.error));
    // Every header and line column of one voucher number, used to prove the other desk's voucher
    // is left exactly as posted.
    const QString everything = QStringLiteral("SELECT h.*, d.* FROM voucher_headers h JOIN voucher_details d ON "
                                              "d.voucher_no = h.voucher_no WHERE h.voucher_no = ? ORDER BY d.id");
    // Two rows, one per detail line of their voucher, saved for the comparison after this form
    // saves.
    const QList<QStringList> theirRows = fixture.rows(everything, {QStringLiteral("VCH-202604-0001")});
    QCOMPARE(theirRows.size(), 2);

    prompts.answerButton(QMessageBox::Yes);
    form.save->click();

    // The save still succeeds. Success names the number actually used and the one that was taken
    // meanwhile.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success"}));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Voucher saved successfully.\n\nVoucher No: VCH-202604-0002 (VCH-202604-0001 was taken "
                            "by another voucher meanwhile)."));
    // Their voucher is untouched; this one is whole and balanced under the
    // next number.
    QCOMPARE(fixture.rows(everything, {QStringLiteral("VCH-202604-0001")}), theirRows);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_type, party_name, total_amount FROM voucher_headers WHERE "
                                         "voucher_no = 'VCH-202604-0002'")),
             (QList<QStringList>{{"Payment", "Sharma Stationers", "500"}}));
    // The moved voucher keeps both its lines, crediting cash and debiting the remark, each for
    // 500.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT line_no, account_name, debit_amt, credit_amt FROM voucher_details "
                                         "WHERE voucher_no = 'VCH-202604-0002' ORDER BY line_no")),
             (QList<QStringList>{{"1", "Cash Account", "0", "500"}, {"2", "Stationery", "500", "0"}}));
    // Two headers only: theirs under 0001 and this one under 0002.
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 2);
    // The next offered number follows the one just used: 0003.
    QCOMPARE(form.number->text(), QStringLiteral("VCH-202604-0003"));
}

void TestVoucherEntry::answeringNoWritesNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    form.fill(QStringLiteral("Receipt"), QStringLiteral("SBI Bank Account"), QStringLiteral("PTA"),
              QStringLiteral("1250.75"), QStringLiteral("Campus Event / Activity"));
    // The number is kept to show that answering No does not use it up or move to a new one.
    const QString number = form.number->text();

    prompts.answerButton(QMessageBox::No);
    form.save->click();
    // Only the confirmation was shown, with no Success or Error after it.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm Save")});
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    // Every field keeps what was typed, so the user can change it and save again.
    QCOMPARE(form.amount->text(), QStringLiteral("1250.75"));
    QCOMPARE(form.party->text(), QStringLiteral("PTA"));
    QCOMPARE(form.head->currentText(), QStringLiteral("SBI Bank Account"));
    QCOMPARE(form.number->text(), number);
}

// The screen opens on "Receipt": the question says which the voucher is
// and which way the money goes, before anything is booked.
void TestVoucherEntry::confirmationNamesTheTypeAndTheWay_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("movement");
    // The type decides the word: a receipt goes "into" the head, and a payment goes "out of" it.
    QTest::newRow("receipt into cash") << "Receipt" << "Cash Account" << "Receipt: ₹ 1250.00 into Cash Account";
    QTest::newRow("payment out of a bank") << "Payment" << "SBI Bank Account"
                                           << "Payment: ₹ 1250.00 out of SBI Bank Account";
}

void TestVoucherEntry::confirmationNamesTheTypeAndTheWay()
{
    QFETCH(QString, type);
    QFETCH(QString, head);
    QFETCH(QString, movement);
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    form.fill(type, head, QStringLiteral("Sharma Stationers"), QStringLiteral("1250"), QStringLiteral("Stationery"));
    // Answering No keeps each row from booking anything, so every row starts from an empty headers
    // table.
    prompts.answerButton(QMessageBox::No);
    form.save->click();

    QCOMPARE(prompts.messageTitles(), QStringList{"Confirm Save"});
    // %1 is the movement line from the row and %2 the head. The amount "1250" shows as 1250.00.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Save Voucher?\n\n%1\n\nVoucher: VCH-202604-0001\nDate: 14-Apr-2026\nAccount: %2\n"
                            "Amount: ₹ 1250.00\nRemarks: Stationery")
                 .arg(movement, head));
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
}

// "Cash Account" holds 1,000 as its opening and 2,000 received on 12 April.
// A payment out of it that would leave it below nothing on the voucher's
// date asks first; No stores nothing and keeps the form. A bank may be
// overdrawn, and a receipt adds to the cash: neither asks.
void TestVoucherEntry::cashPaymentAboveTheCashAsksFirst_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("question"); // empty: none asked
    // On 10 April only the 1,000 opening counts, because the 2,000 receipt is dated 12 April. So
    // 1,000 − 1,250 = −250.
    QTest::newRow("cash short on its date")
        << "Payment" << "Cash Account" << QDate(2026, 4, 10)
        << "Cash Account holds ₹ 1000.00 as on 10-Apr-2026, less than the ₹ 1250.00 to be paid out of it.\n"
           "The payment leaves a balance of ₹ -250.00 in cash.\n\nSave it all the same?";
    // By 14 April the cash holds 1,000 + 2,000 = 3,000, which covers the 1,250.
    QTest::newRow("cash there by then") << "Payment" << "Cash Account" << QDate(2026, 4, 14) << "";
    // SBI holds 0, and a 1,250 payment would take it below zero, yet no question is asked for a
    // bank.
    QTest::newRow("bank overdrawn") << "Payment" << "SBI Bank Account" << QDate(2026, 4, 10) << "";
    QTest::newRow("receipt into cash") << "Receipt" << "Cash Account" << QDate(2026, 4, 10) << "";
}

void TestVoucherEntry::cashPaymentAboveTheCashAsksFirst()
{
    QFETCH(QString, type);
    QFETCH(QString, head);
    QFETCH(QDate, date);
    QFETCH(QString, question);
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    seedHeads(fixture);
    // The 2,000 receipt into cash is dated 12 April, between the two payment dates used by the
    // rows.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES ('VCH-202604-0100', '2026-04-12', 'Receipt')"));
    // The receipt's line debits Cash Account by 2,000, which raises its balance from that date on.
    addLine(fixture, QStringLiteral("VCH-202604-0100"), QStringLiteral("Cash Account"), 2000, 0);
    // The count includes the receipt header just added, so the later checks compare against it.
    const int before = fixture.count(QStringLiteral("voucher_headers"));
    voucherentry screen;
    Form form(&screen);
    form.date->setDate(date);
    form.fill(type, head, QStringLiteral("Sharma Stationers"), QStringLiteral("1250"), QStringLiteral("Stationery"));

    // No to the cash question; Yes to the confirmation when no cash question comes.
    prompts.answerButton(question.isEmpty() ? QMessageBox::Yes : QMessageBox::No);
    form.save->click();

    if (question.isEmpty()) {
        QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success"}));
        QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), before + 1);
        return;
    }
    // After No to the cash question, the confirmation is never asked.
    QCOMPARE(prompts.messageTitles(), QStringList{"Not Enough Cash"});
    QCOMPARE(prompts.lastMessage().text, question);
    // The cash question's default button is No, so accepting the default stores nothing.
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), before);
    QCOMPARE(form.amount->text(), QStringLiteral("1250"));
    QCOMPARE(form.type->currentText(), QStringLiteral("Payment"));

    // Yes to it, then to the confirmation, books the payment.
    prompts.answerButton(QMessageBox::Yes);
    prompts.answerButton(QMessageBox::Yes);
    form.save->click();
    // The record was not cleared, so the first "Not Enough Cash" comes from the earlier click. The
    // second click asks it again before confirming.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Not Enough Cash", "Not Enough Cash", "Confirm Save", "Success"}));
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), before + 1);
}

void TestVoucherEntry::failedPostKeepsTheForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    fixture.exec(QStringLiteral("CREATE TRIGGER fail_line BEFORE INSERT ON voucher_details WHEN NEW.line_no = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'line refused'); END"));
    voucherentry screen;
    Form form(&screen);
    QSignalSpy updated(&screen, &voucherentry::databaseUpdated);
    form.fill(QStringLiteral("Receipt"), QStringLiteral("Cash Account"), QStringLiteral("Parent"), QStringLiteral("500"),
              QStringLiteral("Tuition Fees"));

    prompts.answerButton(QMessageBox::Yes);
    form.save->click();
    // The confirmation was accepted, then an Error prompt with a critical icon reports the
    // failure.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Error"}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to save voucher."));
    // A failed post emits no databaseUpdated signal.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE voucher_no LIKE 'VCH-%'")).toInt(), 0);
    // The form is kept as filled, so the voucher can be saved again.
    QCOMPARE(form.amount->text(), QStringLiteral("500"));
    QCOMPARE(form.remarks->currentText(), QStringLiteral("Tuition Fees"));
}

void TestVoucherEntry::balanceLabelShowsTheLiveBalance()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    // A fee receipt of 250.25 is added on top of the seeded heads.
    addFeeReceipt(fixture, 250.25);
    voucherentry screen;
    Form form(&screen);

    form.head->setCurrentText(QStringLiteral("Overdraft"));
    // The liability reads 1,000 + 200.50 = 1200.50 and is marked Due.
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Live Balance: ₹ 1200.50 Due):*"));
    form.head->setCurrentText(QStringLiteral("SBI Bank Account"));
    // An asset at zero still shows its balance, 0.00, marked Available.
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Live Balance: ₹ 0.00 Available):*"));
    form.head->setCurrentText(QStringLiteral("Cash Account"));
    // Cash reads 1,000 + 250.25 from the fee receipt = 1250.25.
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Live Balance: ₹ 1250.25 Available):*"));
    form.head->setCurrentIndex(0);
    // Going back to the prompt puts back the plain label with no balance.
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Cash/Bank):*"));

    // A post moves the figure the next time the head is chosen.
    form.fill(QStringLiteral("Payment"), QStringLiteral("Cash Account"), QString(), QStringLiteral("50.25"),
              QStringLiteral("Water Bill"));
    prompts.answerButton(QMessageBox::Yes);
    form.save->click();
    // After the post, the form reset the head to its prompt, so Cash is chosen again. It reads
    // 1250.25 − 50.25 = 1200.00.
    form.head->setCurrentText(QStringLiteral("Cash Account"));
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Live Balance: ₹ 1200.00 Available):*"));
}

void TestVoucherEntry::reloadKeepsAHeadOnlyWhileListed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    // Counts every change of the head's current text, including any during a reload.
    QSignalSpy headChanges(form.head, &QComboBox::currentTextChanged);

    // This selection is the one change the count expects.
    form.head->setCurrentText(QStringLiteral("SBI Bank Account"));
    // A line debiting SBI by 75, written after the screen's last load.
    addLine(fixture, QStringLiteral("VCH-202604-0009"), QStringLiteral("SBI Bank Account"), 75, 0);
    // The reload keeps SBI selected and refreshes its label to 75.00 from the new line.
    screen.loadAccountHeads();
    QCOMPARE(form.head->currentText(), QStringLiteral("SBI Bank Account"));
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Live Balance: ₹ 75.00 Available):*"));
    QCOMPARE(headChanges.count(), 1);   // the refill itself fires nothing

    // The SBI head is marked inactive, so the next reload no longer lists it.
    fixture.exec(QStringLiteral("UPDATE account_heads SET active = 0 WHERE head_name = 'SBI Bank Account'"));
    screen.loadAccountHeads();
    // With its head gone from the list, the selection falls back to the prompt and the plain
    // label.
    QCOMPARE(form.head->currentIndex(), 0);
    QCOMPARE(form.headLabel->text(), QStringLiteral("Account Head (Cash/Bank):*"));
    QCOMPARE(comboItems(form.head), (QStringList{"Select Account Head (Cash/Bank)", "Cash Account", "Overdraft"}));
}

void TestVoucherEntry::keysSaveOnceAndEscapeClears()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedHeads(fixture);
    voucherentry screen;
    Form form(&screen);
    // Key clicks go to the focused widget of the active window, so the screen is shown and
    // activated first.
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen, ScreenTest::kNoTimeLimit));

    // Ctrl+S: one confirmation.
    form.fill(QStringLiteral("Payment"), QStringLiteral("Cash Account"), QString(), QStringLiteral("10"),
              QStringLiteral("Other"));
    prompts.answerButton(QMessageBox::No);
    // Ctrl+S asks the confirmation once, and answering No stores nothing.
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm Save")});

    // Return in the amount: one confirmation for an amount; for a slip, which
    // stays as typed, the refusal the button gives, never a silent Return.
    prompts.clear();
    // The amount field takes focus so that Return is delivered to it.
    form.amount->setFocus();
    prompts.answerButton(QMessageBox::No);
    QTest::keyClick(form.amount, Qt::Key_Return);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Confirm Save")});
    prompts.clear();
    form.amount->clear();
    // Typed key by key, so the field treats it as input. The text stays "-1.234", showing the keys
    // are not filtered.
    QTest::keyClicks(form.amount, QStringLiteral("-1.234"));
    QCOMPARE(form.amount->text(), QStringLiteral("-1.234"));
    QTest::keyClick(form.amount, Qt::Key_Return);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please enter a valid amount."));

    // Escape clears the form.
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(form.amount->text().isEmpty());
    QCOMPARE(form.type->currentText(), QStringLiteral("Receipt"));
    QCOMPARE(form.head->currentIndex(), 0);
    // No step of the keyboard test stored a voucher.
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
}

void TestVoucherEntry::unopenableDatabaseIsReported()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    // The data directory points at a folder that does not exist, so the screen cannot open its
    // database.
    AppPaths::setDataDirectoryForTests(fixture.directory() + QStringLiteral("/missing/folder"));
    voucherentry screen;
    Form form(&screen);
    // The failure is reported once, while the screen is being built.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Unable to open database.\n\nPath: ")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("\n\nError: ")));
    // With no database, no number is offered and the head combo stays empty, not even its prompt.
    QVERIFY(form.number->text().isEmpty());
    QCOMPARE(form.head->count(), 0);

    prompts.clear();
    // Saving is refused with its own message before any field check runs.
    form.save->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Database is not open."));
}

// Builds the test runner's main function for this class.
QTEST_MAIN(TestVoucherEntry)
#include "tst_voucherentry.moc"
