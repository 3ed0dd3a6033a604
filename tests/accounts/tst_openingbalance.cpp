// The opening-balance screen: the grid, checking the amount, and openings that stay when the heads are copied again.
#include "accounts/accounts.h"
#include "accounts/ledgerbalance.h"
#include "accounts/openingbalance.h"
#include "accountstestutil.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace AccountsTest;

namespace {

// Holds the screen's input widgets, looked up by object name, so each test can drive the form the
// way a user would and read back what the screen shows.
struct Form
{
    explicit Form(openingbalance *screen)
        : ledger(child<QComboBox>(screen, "cmbLedgerSelect"))
        , amount(child<QLineEdit>(screen, "txtOpeningAmt"))
        , side(child<QComboBox>(screen, "cmbBalType"))
        , save(child<QPushButton>(screen, "btnUpdateBalance"))
        , clear(child<QPushButton>(screen, "btnCancel"))
        , grid(child<QTableWidget>(screen, "tableOpeningList"))
    {
    }

    // Sets the inputs in the order a user would; findText gives -1 for a name the list lacks, and
    // index -1 leaves the combo with no selection. The tests use side index 1 for credit (stored
    // "Cr") and 0 for debit.
    void fill(const QString &name, const QString &text, int sideIndex)
    {
        ledger->setCurrentIndex(ledger->findText(name));
        amount->setText(text);
        side->setCurrentIndex(sideIndex);
    }

    QComboBox *ledger;
    QLineEdit *amount;
    QComboBox *side;
    QPushButton *save;
    QPushButton *clear;
    QTableWidget *grid;
};

// Writes the row straight into the table, bypassing the screen, so a test can seed exact values
// such as nulls, padded names or a lower-case side. The values are bound in the order the columns
// are listed.
void addAccount(const TestDatabase &fixture, const QString &name, const QVariant &opening, const QVariant &side,
                const QString &type = QStringLiteral("Bank Accounts"))
{
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES (?, ?, ?, ?)"),
                 {name, type, opening, side});
}

// Returns every matching row as text, so a duplicate name would show up as an extra row and a
// missing account as an empty list; tests expect exactly one row.
QList<QStringList> accountOpening(const TestDatabase &fixture, const QString &name)
{
    return fixture.rows(QStringLiteral("SELECT opening_balance, opening_type FROM accounts WHERE account_name = ?"), {name});
}

} // namespace

class TestOpeningBalance : public QObject
{
    Q_OBJECT

private slots:
    void gridAndListShowEveryAccount();
    void incompleteFormRefused_data();
    void incompleteFormRefused();
    void amountsChecked_data();
    void amountsChecked();
    void clickedRowFillsForm();
    void clearFormAsksFirst();
    void savedOpeningSurvivesLaterHeadSave();
    void accountGoneSinceListWasFilledWarns();
    void failedWriteChangesNeitherTable();
    void unopenableFileIsReported();
};

void TestOpeningBalance::gridAndListShowEveryAccount()
{
    // The fixture and the prompt recorder come before the screen because the screen reads the
    // database, and can raise a message, while it is being built.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The padded name is expected back trimmed in both the list and the grid, and listed before
    // "Cash Account", so the order is not alphabetical.
    addAccount(fixture, QStringLiteral(" Zeta Bank "), 1250.5, QStringLiteral("Cr"));
    addAccount(fixture, QStringLiteral("Cash Account"), QVariant(), QVariant());
    // Forces the side to NULL whatever the insert stored, so a missing side and a missing amount
    // are both tested; they show as "0.00" and "Dr".
    fixture.exec(QStringLiteral("UPDATE accounts SET opening_type = NULL WHERE account_name = 'Cash Account'"));

    openingbalance screen;
    Form form(&screen);
    // Loading a readable database raises no prompt at all.
    QVERIFY(prompts.messages().isEmpty());
    // Index 0 is a placeholder entry, which is why the reset checks elsewhere expect index 0.
    QCOMPARE(comboItems(form.ledger), (QStringList{QStringLiteral("--- Select Account Head ---"),
                                                   QStringLiteral("Zeta Bank"), QStringLiteral("Cash Account")}));
    QCOMPARE(columnTexts(form.grid, 0), (QStringList{QStringLiteral("Zeta Bank"), QStringLiteral("Cash Account")}));
    // Amounts show with two decimals: 1250.5 becomes "1250.50", and the null amount becomes
    // "0.00".
    QCOMPARE(columnTexts(form.grid, 2), (QStringList{QStringLiteral("1250.50"), QStringLiteral("0.00")}));
    QCOMPARE(columnTexts(form.grid, 3), (QStringList{QStringLiteral("Cr"), QStringLiteral("Dr")}));
    // Row 1 is the debit row and row 0 the credit row; each side gets its own colour, and the
    // credit one is what clickedRowFillsForm expects for a lower-case side.
    QCOMPARE(form.grid->item(1, 3)->foreground().color(), QColor(QStringLiteral("#1b5e20")));
    QCOMPARE(form.grid->item(0, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));
    QCOMPARE(form.grid->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(form.grid->item(0, 2)->font().bold());
    QCOMPARE(form.grid->horizontalHeaderItem(2)->text(), QStringLiteral("Opening Balance (₹)"));
    // Grid cells are read-only, so changes go through the form only.
    QVERIFY(!(form.grid->item(0, 0)->flags() & Qt::ItemIsEditable));
}

void TestOpeningBalance::incompleteFormRefused_data()
{
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QString>("amount");
    // Choosing the placeholder counts as having no account, even with a valid amount.
    QTest::newRow("placeholder") << QStringLiteral("--- Select Account Head ---") << QStringLiteral("100");
    // An amount of only spaces counts as empty, so the text is trimmed before the emptiness check.
    QTest::newRow("empty amount") << QStringLiteral("Cash Account") << QStringLiteral("  ");
}

void TestOpeningBalance::incompleteFormRefused()
{
    QFETCH(QString, ledger);
    QFETCH(QString, amount);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), 7, QStringLiteral("Dr"));
    openingbalance screen;
    Form form(&screen);

    // Credit is picked so that a wrongful save would visibly change the stored "Dr".
    form.fill(ledger, amount, 1);
    form.save->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failure"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a valid Account Head and enter an opening amount."));
    // The seeded 7 Dr is untouched, so the refusal happens before any write.
    QCOMPARE(accountOpening(fixture, QStringLiteral("Cash Account")),
             (QList<QStringList>{{QStringLiteral("7"), QStringLiteral("Dr")}}));
}

void TestOpeningBalance::amountsChecked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    // Commas used as thousands separators are dropped before the number is read.
    QTest::newRow("grouped thousands") << QStringLiteral("1,500") << true << QStringLiteral("1500");
    // Indian lakh grouping is accepted too; the stored text "100000.5" drops the trailing zero of
    // ".50".
    QTest::newRow("grouped lakh") << QStringLiteral("1,00,000.50") << true << QStringLiteral("100000.5");
    // A comma followed by only two digits and no further group is refused rather than read as 1.50
    // or as 150.
    QTest::newRow("comma as decimal point") << QStringLiteral("1,50") << false << QString();
    QTest::newRow("negative") << QStringLiteral("-5") << false << QString();
    QTest::newRow("words") << QStringLiteral("abc") << false << QString();
    QTest::newRow("infinity") << QStringLiteral("inf") << false << QString();
    QTest::newRow("nan") << QStringLiteral("nan") << false << QString();
    // Beyond any office's money: refused before the paise conversion could
    // overflow into a huge negative opening.
    QTest::newRow("1e30") << QStringLiteral("1e30") << false << QString();
    // One hundred thousand million rupees is refused while the next row's figure just under ten
    // thousand million is kept, so the upper bound lies between them.
    QTest::newRow("1e11") << QStringLiteral("100000000000") << false << QString();
    QTest::newRow("a paisa below the bound") << QStringLiteral("9999999999.99") << true << QStringLiteral("9999999999.99");
    // Rupees and paise only: once rounded to 1.01 and 2.68, and 1e3 taken as 1000.
    QTest::newRow("1.005") << QStringLiteral("1.005") << false << QString();
    QTest::newRow("2.675") << QStringLiteral("2.675") << false << QString();
    QTest::newRow("exponent") << QStringLiteral("1e3") << false << QString();
    // Zero is accepted as an opening, and "0.00" is stored as "0".
    QTest::newRow("zero") << QStringLiteral("0") << true << QStringLiteral("0");
    QTest::newRow("zero with decimals") << QStringLiteral("0.00") << true << QStringLiteral("0");
    // Spaces around the number are trimmed before it is checked.
    QTest::newRow("padded") << QStringLiteral(" 1500.25 ") << true << QStringLiteral("1500.25");
}

void TestOpeningBalance::amountsChecked()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Cash Account"), 7, QStringLiteral("Dr"));
    openingbalance screen;
    Form form(&screen);

    // Side index 1 is credit, so on success the stored side turns from the seeded "Dr" to "Cr".
    form.fill(QStringLiteral("Cash Account"), text, 1);
    form.save->click();
    if (!accepted) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid Amount"));
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please enter a valid positive number."));
        QCOMPARE(accountOpening(fixture, QStringLiteral("Cash Account")),
                 (QList<QStringList>{{QStringLiteral("7"), QStringLiteral("Dr")}}));
        // A refused entry is left in the box so the user can correct it.
        QCOMPARE(form.amount->text(), text);
        return;
    }
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Opening balance for 'Cash Account' updated successfully."));
    QCOMPARE(accountOpening(fixture, QStringLiteral("Cash Account")), (QList<QStringList>{{stored, QStringLiteral("Cr")}}));
    // The form is back to its start; the grid shows the new figures.
    QCOMPARE(form.ledger->currentIndex(), 0);
    QCOMPARE(form.amount->text(), QStringLiteral("0.00"));
    QCOMPARE(form.side->currentIndex(), 0);
    // The grid is reloaded after the save, with the single account now on the credit side.
    QCOMPARE(columnTexts(form.grid, 3), QStringList{QStringLiteral("Cr")});
}

void TestOpeningBalance::clickedRowFillsForm()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Alpha Bank"), 300, QStringLiteral("Cr"));
    addAccount(fixture, QStringLiteral("Beta Bank"), 42.5, QStringLiteral("dr"));
    addAccount(fixture, QStringLiteral("Gamma Bank"), 10, QStringLiteral("Dr"));
    openingbalance screen;
    Form form(&screen);

    // Clicks land on columns 1, 3 and 0, showing that a click in any column loads the whole row.
    form.grid->cellClicked(0, 1);
    QCOMPARE(form.ledger->currentText(), QStringLiteral("Alpha Bank"));
    // The amount shows with two decimals, 300 as "300.00", as in the grid.
    QCOMPARE(form.amount->text(), QStringLiteral("300.00"));
    QCOMPARE(form.side->currentText(), QStringLiteral("Credit (Cr)"));

    // A side stored in small letters reads as credit, and shows red.
    form.grid->cellClicked(1, 3);
    QCOMPARE(form.ledger->currentText(), QStringLiteral("Beta Bank"));
    QCOMPARE(form.amount->text(), QStringLiteral("42.50"));
    QCOMPARE(form.side->currentText(), QStringLiteral("Credit (Cr)"));
    QCOMPARE(form.grid->item(1, 3)->foreground().color(), QColor(QStringLiteral("#b71c1c")));

    // Only the exact "Dr" gives the debit side, unlike "dr" above.
    form.grid->cellClicked(2, 0);
    QCOMPARE(form.side->currentText(), QStringLiteral("Debit (Dr)"));
}

void TestOpeningBalance::clearFormAsksFirst()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Alpha Bank"), 300, QStringLiteral("Cr"));
    openingbalance screen;
    Form form(&screen);
    // Both selecting and clicking the row leave a filled form and a grid selection, so the reset
    // has both to clear.
    form.grid->selectRow(0);
    form.grid->cellClicked(0, 0);

    form.clear->click();   // unscripted: No
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Action"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Are you sure you want to clear the form?"));
    // Answering No leaves the loaded account and amount as they were.
    QCOMPARE(form.ledger->currentText(), QStringLiteral("Alpha Bank"));
    QCOMPARE(form.amount->text(), QStringLiteral("300.00"));

    // The scripted Yes answers the next confirmation, so the second click goes through.
    prompts.answerButton(QMessageBox::Yes);
    form.clear->click();
    QCOMPARE(form.ledger->currentIndex(), 0);
    QCOMPARE(form.amount->text(), QStringLiteral("0.00"));
    QCOMPARE(form.side->currentIndex(), 0);
    // The grid selection is cleared along with the fields.
    QVERIFY(form.grid->selectedItems().isEmpty());
}

void TestOpeningBalance::savedOpeningSurvivesLaterHeadSave()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts heads;   // seeds the heads and copies them into accounts
    openingbalance screen;
    Form form(&screen);

    // The account comes from the seeded heads; index 1 saves it as a credit opening.
    form.fill(QStringLiteral("SBI Bank Account"), QStringLiteral("5000"), 1);
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The save also writes to account_heads: the amount, the liability type for a credit side, and
    // an updated_at whose length, not value, is checked so the test does not depend on the clock.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT opening_balance, balance_type, length(updated_at) FROM account_heads "
                                         "WHERE head_name = 'SBI Bank Account'")),
             (QList<QStringList>{{QStringLiteral("5000"), QString::fromLatin1(LedgerBalance::kLiabilityType),
                                  QStringLiteral("19")}}));

    // Saving another head copies the heads into accounts again.
    child<QLineEdit>(&heads, "txtLedgerName")->setText(QStringLiteral("Axis Bank"));
    // Saving a new head through the heads screen copies the heads into accounts again, which would
    // overwrite an opening that was only stored in accounts.
    child<QComboBox>(&heads, "cmbAccountGroup")->setCurrentIndex(2);
    child<QPushButton>(&heads, "btnSaveLedger")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The opening survives the copy as 5000 Cr because it was also written to the head.
    QCOMPARE(accountOpening(fixture, QStringLiteral("SBI Bank Account")),
             (QList<QStringList>{{QStringLiteral("5000"), QStringLiteral("Cr")}}));
    auto *list = child<QTableWidget>(&heads, "tableLedgerList");
    const int row = rowWith(list, 1, QStringLiteral("SBI Bank Account"));
    // The heads list puts amount and side together in one cell.
    QCOMPARE(list->item(row, 5)->text(), QStringLiteral("5000.00 Cr"));

    // Back to the debit side.
    form.fill(QStringLiteral("SBI Bank Account"), QStringLiteral("75"), 0);
    form.save->click();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance_type FROM account_heads WHERE head_name = 'SBI Bank Account'"))
                 .toString(),
             QString::fromLatin1(LedgerBalance::kAssetType));
}

void TestOpeningBalance::accountGoneSinceListWasFilledWarns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addAccount(fixture, QStringLiteral("Alpha Bank"), 300, QStringLiteral("Cr"));
    openingbalance screen;
    Form form(&screen);
    // The rows go after the screen is built, so the list still offers "Alpha Bank" and the save
    // reaches the account lookup.
    fixture.exec(QStringLiteral("DELETE FROM accounts"));

    form.fill(QStringLiteral("Alpha Bank"), QStringLiteral("10"), 0);
    form.save->click();
    // Exactly one prompt is raised, so no success message follows the warning.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Account Not Found"));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("'Alpha Bank'")));
    QCOMPARE(form.amount->text(), QStringLiteral("10"));
    // The save does not create the missing account.
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 0);
}

void TestOpeningBalance::failedWriteChangesNeitherTable()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts heads;
    openingbalance screen;
    Form form(&screen);
    // The trigger aborts every update to account_heads, making the second table's write fail with
    // a known message.
    fixture.exec(QStringLiteral("CREATE TRIGGER keep_heads BEFORE UPDATE ON account_heads "
                                "BEGIN SELECT RAISE(ABORT, 'head kept by test'); END"));

    form.fill(QStringLiteral("Cash Account"), QStringLiteral("900"), 0);
    form.save->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to update opening balance:\n")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("head kept by test")));
    // The accounts row keeps the seeded 0 Dr, so its update is not kept when the heads update
    // fails.
    QCOMPARE(accountOpening(fixture, QStringLiteral("Cash Account")),
             (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("Dr")}}));
    // The entry stays in the form after the error.
    QCOMPARE(form.amount->text(), QStringLiteral("900"));
}

void TestOpeningBalance::unopenableFileIsReported()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    // A directory in place of the database file makes the file impossible to open.
    QVERIFY(QDir(fixture.directory()).mkdir(QStringLiteral("quillmere.db")));

    openingbalance screen;
    Form form(&screen);
    // The screen reports the failure once while it is being built, then loads nothing.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Unable to open database file.\n\nPath: ")));
    QCOMPARE(form.ledger->count(), 0);
    QCOMPARE(form.grid->rowCount(), 0);

    // Even with no account to choose, saving reports the database error rather than a validation
    // warning.
    form.save->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to update opening balance:\n")));
}

// The moc include is needed because the test class with Q_OBJECT is declared in this source file;
// QTEST_MAIN supplies main.
QTEST_MAIN(TestOpeningBalance)
#include "tst_openingbalance.moc"
