// Amounts as an office types them: every amount field keeps each key as typed, takes 1,00,000 and 25,000 as those amounts, refuses text that is no amount (a third decimal and an exponent included), and never gives one text two figures.
#include "accounts/accounts.h"
#include "accounts/ledgerstore.h"
#include "accounts/openingbalance.h"
#include "accounts/voucherentry.h"
#include "core/clock.h"
#include "core/textformat.h"
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payrolltestutil.h"
#include "payroll/salarysetup.h"
#include "payroll/staffadvance.h"
#include "services/canteen.h"
#include "staff/staffmaster.h"
#include "support/scriptedprompts.h"

#include <QLineEdit>

using namespace PayrollTest;

namespace {

// How a text gets into a field: key by key, or set whole, as a loaded record
// or a pasted cell would be, or typed with a "1" in front that is then
// corrected: "1,00,000" typed, the cursor put after the 1, Backspace and the
// text's own first key, so "2,00,000" passes through ",00,000".
enum class Entry { Keys, Whole, FirstKeyCorrected };

// Clears the field, then puts the text in by the chosen route. For FirstKeyCorrected with
// "2,00,000": it types "1,00,000", Home then Right put the cursor after the "1", Backspace leaves
// ",00,000", and typing "2" gives "2,00,000". Whole returns early, so a whole-set text is never
// compared here; both key routes end in the comparison below, which fails the test if any key was
// dropped.
void enter(QLineEdit *field, const QString &text, Entry entry)
{
    // Without clearing, the new keys would land after whatever the screen or an earlier entry left
    // in the field.
    field->clear();
    if (entry == Entry::Whole) {
        field->setText(text);
        return;
    }
    if (entry == Entry::FirstKeyCorrected) {
        // For an empty text, mid(1) and left(1) are both empty, so only the "1" is typed and then
        // deleted.
        QTest::keyClicks(field, QLatin1Char('1') + text.mid(1));
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text.left(1));
    } else {
        QTest::keyClicks(field, text);
    }
    // Every key stays as typed, whatever the text: the save decides.
    QCOMPARE(field->text(), text);
}

// What one save through a screen left behind.
struct Outcome
{
    // True only when the query gives a value that is valid and not SQL NULL, so a missing row and
    // a NULL column both count as not written.
    bool written = false; // the amount reached its table
    // Filled from the query value even when nothing was written; only read after written is
    // checked.
    qint64 paise = 0;     // the amount stored, when written
    // Every prompt the screen raised during the save, in order; the tests check the count, icon,
    // title and text of the last one.
    QList<RecordedPrompt> messages;
};

// Runs one single-value query against the fixture after the save and packs its result together
// with the recorded prompts. Each helper below supplies a query that selects the one column its
// screen should have written.
Outcome storedAmount(const TestDatabase &fixture, const ScriptedPrompts &prompts, const QString &sql)
{
    Outcome outcome;
    const QVariant value = fixture.scalar(sql);
    outcome.written = value.isValid() && !value.isNull();
    outcome.paise = toPaise(value.toDouble());
    outcome.messages = prompts.messages();
    return outcome;
}

// ---- One save per amount field ----------------------------------------------

Outcome ledgerHeadOpening(const QString &text, Entry entry)
{
    // Each helper builds its own database fixture, prompt recorder and screen, so every save
    // starts from empty tables with no messages left from an earlier row.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    // The other required inputs are filled with valid values, so only the amount can cause a
    // refusal.
    child<QLineEdit>(&screen, "txtLedgerName")->setText(QStringLiteral("Petty Cash"));
    choose(child<QComboBox>(&screen, "cmbAccountGroup"), QStringLiteral("Cash in Hand"));
    enter(child<QLineEdit>(&screen, "txtOpeningBalance"), text, entry);
    child<QPushButton>(&screen, "btnSaveLedger")->click();
    return storedAmount(fixture, prompts,
                        QStringLiteral("SELECT opening_balance FROM account_heads WHERE head_name = 'Petty Cash'"));
}

Outcome openingBalance(const QString &text, Entry entry)
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Seeds the row to be updated with 7 and 'Dr'. The read-back query asks for 'Cr', so the
    // seeded row is only found once the save has changed it.
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES ('Cash Account', 'Cash in Hand', 7, 'Dr')"));
    openingbalance screen;
    choose(child<QComboBox>(&screen, "cmbLedgerSelect"), QStringLiteral("Cash Account"));
    enter(child<QLineEdit>(&screen, "txtOpeningAmt"), text, entry);
    child<QComboBox>(&screen, "cmbBalType")->setCurrentIndex(1); // "Credit (Cr)": tells a save from the seeded row
    child<QPushButton>(&screen, "btnUpdateBalance")->click();
    return storedAmount(fixture, prompts,
                        QStringLiteral("SELECT opening_balance FROM accounts WHERE account_name = 'Cash Account' "
                                       "AND opening_type = 'Cr'"));
}

Outcome staffSalary(const QString &text, Entry entry)
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    staffmaster screen;
    child<QLineEdit>(&screen, "txtStaffName")->setText(QStringLiteral("Asha Rao"));
    child<QLineEdit>(&screen, "txtMobile")->setText(QStringLiteral("9000000001"));
    choose(child<QComboBox>(&screen, "cmbDesignation"), QStringLiteral("TGT Teacher"));
    enter(child<QLineEdit>(&screen, "txtSalary"), text, entry);
    child<QPushButton>(&screen, "btnSaveStaff")->click();
    // The query reads staff_master without a filter, which works because this fixture holds only
    // the one staff row the save adds.
    return storedAmount(fixture, prompts, QStringLiteral("SELECT basic_salary FROM staff_master"));
}

// The salary set-up with one of its three typed amounts; the staff record
// brings a basic salary of 2,00,000.00, room for every PF typed here (a PF
// above the pay is refused).
Outcome salarySetup(const char *fieldName, const char *column, const QString &text, Entry entry)
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // The 200000 passed here is the basic salary on the staff record.
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"),
                200000);
    salarysetup screen;
    choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao"));
    enter(child<QLineEdit>(&screen, fieldName), text, entry);
    child<QPushButton>(&screen, "btnSaveSalary")->click();
    // The column name is spliced into the query text; it only ever comes from the literals in the
    // three wrappers below.
    return storedAmount(fixture, prompts, QStringLiteral("SELECT %1 FROM salary_setup").arg(QLatin1String(column)));
}

Outcome salarySetupBasic(const QString &text, Entry entry)
{
    // Each wrapper binds the field's object name and stored column, so it matches the save
    // signature in AmountField.
    return salarySetup("txtBasicSalary", "basic_salary", text, entry);
}

Outcome salarySetupHra(const QString &text, Entry entry)
{
    return salarySetup("txtHRA", "hra_allowance", text, entry);
}

Outcome salarySetupPf(const QString &text, Entry entry)
{
    return salarySetup("txtPF", "pf_deduction", text, entry);
}

// A March sheet row earning 3,00,000.00, with as much advance still owed, with
// one cell typed, then processed from the cash account. Sheet cells have no
// keystroke check.
Outcome salarySheetCell(int column, const char *storedColumn, const QString &text)
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // The profile's 300000 and the advance's 300000 give the earnings and the owed advance.
    // insertStaff's return value ties the advance to the staff row.
    insertProfile(fixture, QStringLiteral("Asha Rao"), 300000);
    insertAdvance(fixture, insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001")), 300000);
    BooksTest::withoutHeads(fixture);   // ledgers of the ledger accounts table alone
    insertAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"));
    // Sets the cash account to 1000000, the figure the scripted list answer below names as "₹
    // 1000000.00".
    fixture.exec(QStringLiteral("UPDATE accounts SET opening_balance = 1000000 WHERE account_name = 'Cash Account'"));
    generatemonthlysalary screen;
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    QTableWidget *sheet = child<QTableWidget>(&screen, "tablePayroll");
    sheet->setCurrentCell(0, 0);
    // The cell text is replaced directly, with no key events; this is why the Entry argument is
    // ignored for sheet cells.
    sheet->item(0, column)->setText(text);
    // Both answers are queued before the click: the account picked from the list prompt, then Yes
    // to the confirmation.
    prompts.answerItem(QStringLiteral("Cash Account (₹ 1000000.00)"));
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnProcessSalary")->click();
    return storedAmount(fixture, prompts,
                        QStringLiteral("SELECT %1 FROM monthly_salary_generation").arg(QLatin1String(storedColumn)));
}

// Column 4 of the sheet holds the loan deduction and column 5 the net pay. The Entry is unnamed
// because sheet cells are always set whole.
Outcome salarySheetLoan(const QString &text, Entry)
{
    return salarySheetCell(4, "loan_deduction", text);
}

Outcome salarySheetNet(const QString &text, Entry)
{
    return salarySheetCell(5, "net_paid", text);
}

Outcome staffAdvance(const QString &text, Entry entry)
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // Creates the account heads table and a Cash Account head with 1000000000, the figure carried
    // by the payment source text chosen below.
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    insertAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"));
    // The head's balance is large enough that no tested amount exceeds it.
    fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type) "
                                "VALUES ('Cash Account', 'Cash in Hand', 1000000000, 'Asset/Receivable (+)')"));
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    staffadvance screen;
    choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao"));
    choose(child<QComboBox>(&screen, "cmbPaymentSource"), QStringLiteral("Cash Account (₹ 1000000000.00)"));
    enter(child<QLineEdit>(&screen, "txtAmount"), text, entry);
    child<QPushButton>(&screen, "btnSaveAdvance")->click();
    return storedAmount(fixture, prompts, QStringLiteral("SELECT amount FROM staff_advance"));
}

Outcome voucherAmount(const QString &text, Entry entry)
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    // The head is marked active so the voucher screen can offer it. Yes is queued before the save
    // click to answer the screen's confirmation.
    fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, "
                                "active) VALUES ('Cash Account', 'Cash in Hand', 1000000000, 'Asset/Receivable (+)', 1)"));
    voucherentry screen;
    child<QComboBox>(&screen, "cmbVoucherType")->setCurrentText(QStringLiteral("Payment"));
    child<QComboBox>(&screen, "cmbAccountHead")->setCurrentText(QStringLiteral("Cash Account"));
    child<QLineEdit>(&screen, "txtPaidTo")->setText(QStringLiteral("Sharma Stationers"));
    enter(child<QLineEdit>(&screen, "txtAmount"), text, entry);
    child<QComboBox>(&screen, "cmbRemarks")->setCurrentText(QStringLiteral("Stationery"));
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnSaveVoucher")->click();
    return storedAmount(fixture, prompts, QStringLiteral("SELECT total_amount FROM voucher_headers"));
}

// The fee structure's amounts are grid cells, set whole.
Outcome feeStructureAmount(const QString &text, Entry)
{
    TestDatabase fixture;
    // Pins the clock to 2025-10-06 10:00, so every run loads the structure against the same day.
    Clock::setNow(QDateTime(QDate(2025, 10, 6), QTime(10, 0)));
    ScriptedPrompts prompts;
    feestructuremaster screen;
    choose(child<QComboBox>(&screen, "cmbClass"), QStringLiteral("College Default (Global)"));
    child<QPushButton>(&screen, "btnLoad")->click();
    QTableWidget *grid = child<QTableWidget>(&screen, "tableFeeStructure");
    // The Tuition Fee row is found by its column 0 text, and its column 1 cell is set. If no row
    // matches, nothing is set and the save still runs.
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == QLatin1String("Tuition Fee"))
            grid->item(row, 1)->setText(text);
    }
    child<QPushButton>(&screen, "btnSave")->click();
    return storedAmount(fixture, prompts,
                        QStringLiteral("SELECT amount FROM fee_structure_master WHERE particular_name = 'Tuition Fee'"));
}

// The fee counter with Asha's cart of 5,00,000.00 for 2025-2026 (room for
// every amount typed here with the 100 paid beside a discount, since a
// payment above the due is refused); one of its amount fields typed, the
// others left as they are.
Outcome feeCounter(const char *fieldName, const char *storedSql, const QString &text, Entry entry)
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2025, 10, 6), QTime(10, 0)));
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, session) "
                                "VALUES ('ADM-2025-001', 'Asha Rao', 'Class 5', 'A', '2025-2026')"));
    fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, particular_name, "
                                "amount) VALUES ('Class 5', '2025-2026', 'Tuition Fee', 500000)"));
    feecollection screen;
    child<QLineEdit>(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2025-001"));
    // qstrcmp compares the C strings. The extra-fee field takes the Add Fee route, where the fee
    // name "Bus Pass" goes into the term box and the amount is written to fee_master. Every other
    // field takes the receipt route.
    if (qstrcmp(fieldName, "txtFeeAmount") == 0) {
        child<QComboBox>(&screen, "cmbFeeTerm")->setEditText(QStringLiteral("Bus Pass"));
        enter(child<QLineEdit>(&screen, fieldName), text, entry);
        child<QPushButton>(&screen, "btnAddFee")->click();
    } else {
        // The 100 is typed first. For the paid field, enter clears it and puts the tested text in
        // its place; for the discount field it stays, so a receipt is paid 100 beside the tested
        // discount.
        child<QLineEdit>(&screen, "txtPaidAmount")->setText(QStringLiteral("100"));
        enter(child<QLineEdit>(&screen, fieldName), text, entry);
        child<QPushButton>(&screen, "btnSaveReceipt")->click();
    }
    // The query strings are plain ASCII literals, so converting them as Latin-1 is enough.
    return storedAmount(fixture, prompts, QString::fromLatin1(storedSql));
}

Outcome feeCounterPaid(const QString &text, Entry entry)
{
    return feeCounter("txtPaidAmount", "SELECT paid_amount FROM fee_receipts", text, entry);
}

Outcome feeCounterDiscount(const QString &text, Entry entry)
{
    return feeCounter("txtDiscount", "SELECT discount FROM fee_receipts", text, entry);
}

Outcome feeCounterExtraFee(const QString &text, Entry entry)
{
    return feeCounter("txtFeeAmount", "SELECT amount FROM fee_master WHERE fee_name = 'Bus Pass'", text, entry);
}

Outcome canteenRate(const QString &text, Entry entry)
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;
    child<QLineEdit>(&screen, "txtItemName")->setText(QStringLiteral("Tea"));
    child<QLineEdit>(&screen, "txtQty")->setText(QStringLiteral("1"));
    enter(child<QLineEdit>(&screen, "txtRate"), text, entry);
    child<QPushButton>(&screen, "btnAddItem")->click();
    // Save is clicked only when Add Item put a row in the table. A refused rate leaves the table
    // empty, so the only message recorded is the one from adding the item.
    if (child<QTableWidget>(&screen, "tableItems")->rowCount() > 0)
        child<QPushButton>(&screen, "btnSaveTransaction")->click();
    return storedAmount(fixture, prompts, QStringLiteral("SELECT rate FROM canteen_items"));
}

// One row of the table that drives every test: how to save a text through one field, and the
// refusal the screen should then show.
struct AmountField
{
    // Serves both as the data-row tag and as the key amountField looks up.
    const char *name;
    Outcome (*save)(const QString &text, Entry entry);
    // Title expected on the single warning a refusal shows.
    QString refusalTitle;
    // The whole message; "%1" stands for the text typed, trimmed.
    QString refusalText;
    // The message for a number typed with a minus, where the screen words it
    // apart; empty where it is refusalText.
    QString negativeText;
    // A table cell, whose text is set whole: no keys to correct.
    bool cell = false;
    // Takes 1,00,00,00,000.00 (the fields bound only by the largest amount
    // the program holds); the pay and voucher fields stop below it.
    bool takesHundredCrore = false;

    // Chooses negativeText only when the text is a minus amount and the field words negatives
    // apart; otherwise it uses refusalText. It then replaces "%1" with the trimmed text. For
    // example, "abc" on the fee structure gives "...is not a number: \"abc\"...". The sheet
    // messages carry no "%1" and stay as written.
    QString refusal(const QString &text) const
    {
        const bool negative = isMinusAmount(text) && !negativeText.isEmpty();
        return QString(negative ? negativeText : refusalText).replace(QLatin1String("%1"), text.trimmed());
    }
};

// Builds a new list on each call. The braces follow the member order: name, save, title, text,
// negative text, cell, takesHundredCrore. Trailing members left out keep their defaults, so the
// pay, sheet, advance and voucher rows have takesHundredCrore false, and only the two sheet rows
// and the fee structure are cells.
QList<AmountField> amountFields()
{
    const QString sheetRefusal = QStringLiteral("Loan deduction and net pay must be valid amounts.\n"
                                                "Correct the row of Asha Rao before processing.");
    const QString sheetNegative = QStringLiteral("Present days, loan deduction and net pay cannot be negative.\n"
                                                 "Correct the row of Asha Rao before processing.");
    const QString feeRefusal = QStringLiteral("Validation Failure");
    const QString discountRefusal =
        QStringLiteral("The Current Discount must be an amount of 0 or more: \"%1\".\n\nType the amount in rupees, "
                       "for example 500 or 500.50, or leave it empty.");
    return {
        {"ledger head opening", ledgerHeadOpening, QStringLiteral("Invalid Amount"),
         QStringLiteral("Please enter a valid positive number."), {}, false, true},
        {"opening balance", openingBalance, QStringLiteral("Invalid Amount"),
         QStringLiteral("Please enter a valid positive number."), {}, false, true},
        {"staff master salary", staffSalary, QStringLiteral("Validation Failed"),
         QStringLiteral("Please enter a valid basic salary.")},
        {"salary set-up basic", salarySetupBasic, QStringLiteral("Validation Failed"),
         QStringLiteral("Please enter valid salary amounts.")},
        {"salary set-up HRA", salarySetupHra, QStringLiteral("Validation Failed"),
         QStringLiteral("Please enter valid salary amounts.")},
        {"salary set-up PF", salarySetupPf, QStringLiteral("Validation Failed"),
         QStringLiteral("Please enter valid salary amounts.")},
        {"salary sheet loan cell", salarySheetLoan, QStringLiteral("Invalid Figures"), sheetRefusal, sheetNegative,
         true},
        {"salary sheet net cell", salarySheetNet, QStringLiteral("Invalid Figures"), sheetRefusal, sheetNegative, true},
        {"staff advance", staffAdvance, QStringLiteral("Validation Error"),
         QStringLiteral("Please select Staff, Payment Source (Bank/Cash), and enter a valid amount.")},
        {"voucher amount", voucherAmount, QStringLiteral("Validation"), QStringLiteral("Please enter a valid amount.")},
        {"fee structure amount", feeStructureAmount, QStringLiteral("Validation Error"),
         QStringLiteral("The amount of \"Tuition Fee\" is not a number: \"%1\".\n\nType the amount in rupees, for "
                        "example 1500 or 1500.50. Nothing was saved."),
         QStringLiteral("The amount of \"Tuition Fee\" cannot be below 0: \"%1\".\n\nType the amount in rupees, "
                        "for example 1500 or 1500.50. Nothing was saved."),
         true, true},
        {"fee counter payment", feeCounterPaid, feeRefusal,
         QStringLiteral("The Amount Paid Now is not a number: \"%1\".\n\nType the amount in rupees, for example 1500 "
                        "or 1500.50."),
         QStringLiteral("Ensure a valid Admission Number, loaded fees, and a valid Paid Amount."), false, true},
        {"fee counter discount", feeCounterDiscount, feeRefusal, discountRefusal, {}, false, true},
        {"fee counter extra fee", feeCounterExtraFee, QStringLiteral("Input Error"),
         QStringLiteral("Please provide a valid Fee Name and amount."), {}, false, true},
        {"canteen rate", canteenRate, QStringLiteral("Invalid Input"), QStringLiteral("Enter valid Item, Qty and Rate."),
         {}, false, true},
    };
}

// Linear search by name. An unknown name stops the run through qFatal, so the function never falls
// off its end without returning.
AmountField amountField(const QString &name)
{
    for (const AmountField &field : amountFields()) {
        if (name == QLatin1String(field.name))
            return field;
    }
    qFatal("no amount field %s", qPrintable(name));
}

} // namespace

// Each test slot with a _data partner runs once per row its data function adds. QTEST_MAIN below
// runs the slots in the order they are declared.
class TestAmountFields : public QObject
{
    Q_OBJECT

private slots:
    void groupedAmountsStoredAsShown_data();
    void groupedAmountsStoredAsShown();
    void correctedFirstKeyKeepsTheRest_data();
    void correctedFirstKeyKeepsTheRest();
    void textThatIsNoAmountRefusedAndNothingStored_data();
    void textThatIsNoAmountRefusedAndNothingStored();
    void slipsStayAsTypedAndAreRefusedAtSave_data();
    void slipsStayAsTypedAndAreRefusedAtSave();
    void sameTextSamePaiseInEveryAmountField_data();
    void sameTextSamePaiseInEveryAmountField();
    void salarySetupGrossFromGroupedAmounts();
};

// 15 fields times 4 grouped texts gives 60 rows, each tagged with the field name and the text.
void TestAmountFields::groupedAmountsStoredAsShown_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("paise");
    for (const AmountField &field : amountFields()) {
        // The paise are the rupees times 100: "1,00,000" is 100000 rupees, or 10000000 paise, and
        // "25,000.50" is 2500050 paise.
        for (const auto &[text, paise] : {std::pair{"25,000", qint64(2500000)}, std::pair{"1,00,000", qint64(10000000)},
                                         std::pair{"1,000", qint64(100000)}, std::pair{"25,000.50", qint64(2500050)}})
            QTest::addRow("%s %s", field.name, text) << QString::fromLatin1(field.name) << QString::fromLatin1(text)
                                                      << paise;
    }
}

void TestAmountFields::groupedAmountsStoredAsShown()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(qint64, paise);
    // Typed key by key. Cell fields ignore the Entry and set the text whole.
    const Outcome outcome = amountField(field).save(text, Entry::Keys);
    // When the save was refused, the failure reports the last prompt's text, which is usually the
    // screen's reason.
    QVERIFY2(outcome.written, qPrintable(outcome.messages.isEmpty() ? QString() : outcome.messages.last().text));
    QCOMPARE(outcome.paise, paise);
}

// Once the keystroke check dropped the "," left after Backspace: the field
// kept "1,00,000" and no key made it "2,00,000".
void TestAmountFields::correctedFirstKeyKeepsTheRest_data()
{
    QTest::addColumn<QString>("field");
    // Cell fields are left out because they have no keys to correct, leaving 13 rows.
    for (const AmountField &field : amountFields()) {
        if (!field.cell)
            QTest::newRow(field.name) << QString::fromLatin1(field.name);
    }
}

void TestAmountFields::correctedFirstKeyKeepsTheRest()
{
    QFETCH(QString, field);
    const Outcome outcome = amountField(field).save(QStringLiteral("2,00,000"), Entry::FirstKeyCorrected);
    QVERIFY2(outcome.written, qPrintable(outcome.messages.isEmpty() ? QString() : outcome.messages.last().text));
    // "2,00,000" rupees is 20000000 paise.
    QCOMPARE(outcome.paise, qint64(20000000));
}

void TestAmountFields::textThatIsNoAmountRefusedAndNothingStored_data()
{
    QTest::addColumn<QString>("field");
    for (const AmountField &field : amountFields())
        QTest::newRow(field.name) << QString::fromLatin1(field.name);
}

void TestAmountFields::textThatIsNoAmountRefusedAndNothingStored()
{
    QFETCH(QString, field);
    const AmountField amount = amountField(field);
    // Set whole, so the text reaches the save unchanged and the refusal is the only thing under
    // test. Exactly one warning must appear, with the field's own title and text.
    const Outcome outcome = amount.save(QStringLiteral("abc"), Entry::Whole);
    QVERIFY(!outcome.written);
    QCOMPARE(outcome.messages.size(), 1);
    QCOMPARE(outcome.messages.last().icon, QMessageBox::Warning);
    QCOMPARE(outcome.messages.last().title, amount.refusalTitle);
    QCOMPARE(outcome.messages.last().text, amount.refusal(QStringLiteral("abc")));
}

// A slip typed into an amount field stays in the field as typed and is
// refused with the screen's own words. Once the keystroke check dropped the
// keys it disliked and kept the rest: "Rs. 5,000" became ".5000" and was
// stored as 0.50, "5000,00" as 5,00,000.00, "1 000" as 1.00, "-500" as
// 500.00, and "45250.759" was rounded to 45,250.76. The fee, opening, sheet
// and canteen fields stored "45250.759" as 45,250.76, "0.005" as 0.01 and
// "1e3" as 1,000.00 with "successfully", and the sheet paid a net of "-0" as
// 0.00 and locked the month.
void TestAmountFields::slipsStayAsTypedAndAreRefusedAtSave_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // 13 slips for every field.
    const char *const slips[] = {"Rs. 5,000", "5000,00", "1 000", "-500",  "1500,50", "45250.759",
                                 "0.005",     "1.5e3",   "1e3",   "-0",    "-0.00",   "-0.004",
                                 "1,00,00,00,00,000"};
    for (const AmountField &field : amountFields()) {
        for (const char *slip : slips)
            QTest::addRow("%s %s", field.name, slip) << QString::fromLatin1(field.name) << QString::fromLatin1(slip);
        // The 8 fields without takesHundredCrore also get "1,00,00,00,000", one step below the
        // largest slip, which every field must refuse. That makes 15 times 13 plus 8, or 203 rows.
        if (!field.takesHundredCrore)
            QTest::addRow("%s 1,00,00,00,000", field.name) << QString::fromLatin1(field.name) << "1,00,00,00,000";
    }
}

void TestAmountFields::slipsStayAsTypedAndAreRefusedAtSave()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    const AmountField amount = amountField(field);
    const Outcome outcome = amount.save(text, Entry::Keys);
    // A QCOMPARE that fails inside enter only returns from that helper. This check stops the slot
    // so the refusal checks do not stack further failures on top of it.
    if (QTest::currentTestFailed())
        return;
    // On failure, shows the paise that were stored.
    QVERIFY2(!outcome.written, qPrintable(QStringLiteral("stored %1").arg(outcome.paise)));
    QCOMPARE(outcome.messages.size(), 1);
    QCOMPARE(outcome.messages.last().icon, QMessageBox::Warning);
    QCOMPARE(outcome.messages.last().title, amount.refusalTitle);
    QCOMPARE(outcome.messages.last().text, amount.refusal(text));
}

// One text never gives two figures: every field stores the same paise, or
// every field refuses it.
void TestAmountFields::sameTextSamePaiseInEveryAmountField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("paise"); // -1: refused
    // Three decimals must be refused everywhere, even where rounding would give a neat figure.
    QTest::newRow("2.675") << "2.675" << qint64(-1);
    QTest::newRow("1,00,000.505") << "1,00,000.505" << qint64(-1);
    QTest::newRow("25,000") << "25,000" << qint64(2500000);
    QTest::newRow("1,500.5") << "1,500.5" << qint64(150050);
    // A leading plus is taken, and "+1,500" is stored as 150000 paise.
    QTest::newRow("+1,500") << "+1,500" << qint64(150000);
}

void TestAmountFields::sameTextSamePaiseInEveryAmountField()
{
    QFETCH(QString, text);
    QFETCH(qint64, paise);
    QStringList differing;
    for (const AmountField &field : amountFields()) {
        // Each field saves into its own fresh fixture, so one field's result cannot affect the
        // next.
        const Outcome outcome = field.save(text, Entry::Keys);
        if (QTest::currentTestFailed())
            return;
        // When refusal is expected, any write counts as differing. Otherwise a field differs if it
        // wrote nothing or wrote other paise.
        if (paise < 0 ? outcome.written : (!outcome.written || outcome.paise != paise))
            differing << QStringLiteral("%1: %2").arg(QLatin1String(field.name),
                                                      outcome.written ? QString::number(outcome.paise)
                                                                      : QStringLiteral("not stored"));
    }
    // Lists every differing field with what it stored, so one failure shows the whole spread.
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
}

// Once saved as a gross pay of 0.00, which the salary sheet then paid.
void TestAmountFields::salarySetupGrossFromGroupedAmounts()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // The staff record is added without a basic salary; the three amounts typed below supply the
    // pay.
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"), QStringLiteral("2019-07-15"));
    salarysetup screen;
    choose(child<QComboBox>(&screen, "cmbStaff"), QStringLiteral("Asha Rao"));
    enter(child<QLineEdit>(&screen, "txtBasicSalary"), QStringLiteral("25,000"), Entry::Keys);
    enter(child<QLineEdit>(&screen, "txtHRA"), QStringLiteral("5,000"), Entry::Keys);
    enter(child<QLineEdit>(&screen, "txtPF"), QStringLiteral("1,800.50"), Entry::Keys);
    child<QPushButton>(&screen, "btnCalculate")->click();
    // The gross is basic plus HRA less PF: 25000 + 5000 - 1800.50 = 28199.50. This shows the
    // grouped texts were read as full amounts.
    QCOMPARE(child<QLineEdit>(&screen, "txtGrossPay")->text(), QStringLiteral("28199.50"));
    child<QPushButton>(&screen, "btnSaveSalary")->click();
    // Exactly one message, titled Success, with no warnings before it.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // Read back as text rows, where the stored values show without trailing zeros.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT basic_salary, hra_allowance, pf_deduction, gross_pay FROM salary_setup")),
             (QList<QStringList>{{"25000", "5000", "1800.5", "28199.5"}}));
}

// Creates the application object the widgets need and runs every private slot.
QTEST_MAIN(TestAmountFields)
#include "tst_amountfields.moc"
