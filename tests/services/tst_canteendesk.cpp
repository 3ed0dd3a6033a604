// The canteen's sales desk driven through its widgets: the cart, its keys and saving a sale in one transaction.
#include "core/clock.h"
#include "services/canteen.h"
#include "services/canteendata.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace ScreenTest;

namespace {

// The Clock is set to this day so that the entry date opens on it.
const QDate kToday(2026, 3, 18);

// Fills the three line editors without adding anything, so that a test can then add the line by a
// button or by a key.
void typeItem(canteen &screen, const QString &name, const QString &qty, const QString &rate)
{
    child<QLineEdit>(&screen, "txtItemName")->setText(name);
    child<QLineEdit>(&screen, "txtQty")->setText(qty);
    child<QLineEdit>(&screen, "txtRate")->setText(rate);
}

// Adds through the button, the same path that Return in a line editor takes.
void addItem(canteen &screen, const QString &name, const QString &qty, const QString &rate)
{
    typeItem(screen, name, qty, rate);
    child<QPushButton>(&screen, "btnAddItem")->click();
}

QString grandTotal(canteen &screen)
{
    return child<QLabel>(&screen, "lblGrandTotal")->text();
}

} // namespace

class TestCanteenDesk : public QObject
{
    Q_OBJECT

private slots:
    void screenOpensReadyForASale();
    void cartLineTotalIsQuantityTimesRate_data();
    void cartLineTotalIsQuantityTimesRate();
    void grandTotalAddsLineTotals();
    void invalidItemRefused_data();
    void invalidItemRefused();
    void returnInItemFieldsAddsOneLine();
    void removeTakesOnlyTheCurrentLine();
    void savingWritesSaleAndItemsInCartOrder();
    void emptyCartIsNotSaved();
    void failedItemInsertLeavesNoSale();
};

void TestCanteenDesk::screenOpensReadyForASale()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(11, 0)));
    ScriptedPrompts prompts;
    canteen screen;

    QCOMPARE(screen.windowTitle(), QStringLiteral("Canteen Management"));
    // The window has maximize and close buttons but no minimize button, and it is not deleted when
    // closed.
    QVERIFY(!(screen.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(screen.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(screen.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!screen.testAttribute(Qt::WA_DeleteOnClose));
    // The entry tab is current when the screen opens.
    QCOMPARE(child<QTabWidget>(&screen, "tabWidget")->currentWidget()->objectName(), QStringLiteral("tabEntry"));

    auto *unit = child<QComboBox>(&screen, "cmbUnit");
    // The unit list matches CanteenData::units() exactly: thirteen entries, with kg current.
    QCOMPARE(comboItems(unit), CanteenData::units());
    QCOMPARE(unit->count(), 13);
    QCOMPARE(unit->currentText(), QStringLiteral("kg"));
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbPaymentMode")),
             (QStringList{QStringLiteral("Cash"), QStringLiteral("UPI"), QStringLiteral("Card")}));
    QCOMPARE(child<QComboBox>(&screen, "cmbPaymentMode")->currentText(), QStringLiteral("Cash"));
    // The entry date comes from the Clock set above, not from the system date.
    QCOMPARE(child<QDateEdit>(&screen, "dateEntry")->date(), kToday);

    auto *cart = child<QTableWidget>(&screen, "tableItems");
    QCOMPARE(headerTexts(cart), (QStringList{QStringLiteral("Item Name"), QStringLiteral("Qty"), QStringLiteral("Unit"),
                                             QStringLiteral("Rate (₹)"), QStringLiteral("Total (₹)")}));
    QCOMPARE(cart->rowCount(), 0);
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ 0.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestCanteenDesk::cartLineTotalIsQuantityTimesRate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("line");
    // 3 × 0.33 = 0.99, shown under the default unit kg.
    QTest::newRow("3 x 0.33") << "Candy" << "3" << "0.33" << QStringList{"Candy", "3", "kg", "0.33", "0.99"};
    // Rate and total are shown with two decimals even when the rate was typed as a whole number.
    QTest::newRow("whole rate") << "Tea" << "2" << "10" << QStringList{"Tea", "2", "kg", "10.00", "20.00"};
    // Blanks around the name are dropped before the line is shown.
    QTest::newRow("name trimmed") << "  Samosa  " << "4" << "12.5"
                                  << QStringList{"Samosa", "4", "kg", "12.50", "50.00"};
    // A leading plus and a thousands comma are accepted: "+1,250.5" reads as 1250.50, and 2 ×
    // 1250.50 = 2501.00.
    QTest::newRow("grouped, with a plus") << "Cake" << "2" << "+1,250.5"
                                          << QStringList{"Cake", "2", "kg", "1250.50", "2501.00"};
}

void TestCanteenDesk::cartLineTotalIsQuantityTimesRate()
{
    QFETCH(QString, name);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QStringList, line);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;

    addItem(screen, name, qty, rate);

    auto *cart = child<QTableWidget>(&screen, "tableItems");
    QCOMPARE(cart->rowCount(), 1);
    QCOMPARE(rowTexts(cart, 0), line);
    // With a single line, the grand total equals that line's total.
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ ") + line.last());
    QVERIFY(prompts.messages().isEmpty());
    // The fields empty for the next line; the unit stays as chosen.
    QVERIFY(child<QLineEdit>(&screen, "txtItemName")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&screen, "txtQty")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&screen, "txtRate")->text().isEmpty());
    // Focus goes back to the item name so that the next line can be typed at once.
    QCOMPARE(screen.focusWidget(), child<QLineEdit>(&screen, "txtItemName"));
}

void TestCanteenDesk::grandTotalAddsLineTotals()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;

    // The unit is chosen once, before any line is added.
    child<QComboBox>(&screen, "cmbUnit")->setCurrentText(QStringLiteral("cup"));
    addItem(screen, "Candy", "3", "0.33"); // 0.99
    addItem(screen, "Tea", "3", "0.1");    // 0.30
    addItem(screen, "Coffee", "1", "0.1"); // 0.10
    auto *cart = child<QTableWidget>(&screen, "tableItems");
    // Each line takes the unit that was current when it was added, and adding does not reset the
    // unit box.
    QCOMPARE(columnTexts(cart, 2), (QStringList{"cup", "cup", "cup"}));
    // 0.99 + 0.30 + 0.10 = 1.39, the sum of the three line totals.
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ 1.39"));
}

void TestCanteenDesk::invalidItemRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::newRow("fractional qty") << "Tea" << "2.5" << "10";
    QTest::newRow("zero qty") << "Tea" << "0" << "10";
    QTest::newRow("negative qty") << "Tea" << "-1" << "10";
    QTest::newRow("word qty") << "Tea" << "two" << "10";
    QTest::newRow("no qty") << "Tea" << "" << "10";
    // 2147483648 is one past the largest signed 32-bit integer, so the quantity cannot be held.
    QTest::newRow("qty beyond 32 bits") << "Tea" << "2147483648" << "10";
    QTest::newRow("zero rate") << "Tea" << "2" << "0";
    QTest::newRow("negative rate") << "Tea" << "2" << "-5";
    QTest::newRow("word rate") << "Tea" << "2" << "ten";
    QTest::newRow("infinite rate") << "Tea" << "2" << "inf";
    // Rates this large, together with inf and nan, are refused rather than shown as amounts.
    QTest::newRow("rate beyond paise") << "Tea" << "2" << "1e20";
    QTest::newRow("rate 1e30") << "Tea" << "2" << "1e30";
    QTest::newRow("rate nan") << "Tea" << "2" << "nan";
    // Rupees and paise only: once taken as 0.33 (3 at it making 1.00) and 1000.00.
    QTest::newRow("rate with a third decimal") << "Candy" << "3" << "0.333";
    QTest::newRow("rate as an exponent") << "Tea" << "1" << "1e3";
    // A minus sign on zero does not make the rate valid.
    QTest::newRow("minus zero rate") << "Tea" << "1" << "-0";
    QTest::newRow("rate 1e11") << "Tea" << "1" << "100000000000";
    // The rate alone, 6,000,000,000, is below the 1e11 refused above; the line total 2 ×
    // 6,000,000,000 = 12,000,000,000 is what gets refused.
    QTest::newRow("line total beyond any amount") << "Tea" << "2" << "6000000000";
    // Once trimmed the name is empty, so it counts as missing.
    QTest::newRow("name of blanks") << "   " << "2" << "10";
}

void TestCanteenDesk::invalidItemRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;

    addItem(screen, name, qty, rate);

    // Every refused case gives exactly one warning, with the same title and text.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid Input"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Enter valid Item, Qty and Rate."));
    QCOMPARE(child<QTableWidget>(&screen, "tableItems")->rowCount(), 0);
    // The refused input stays in the fields as typed so that it can be corrected.
    QCOMPARE(child<QLineEdit>(&screen, "txtItemName")->text(), name);
    QCOMPARE(child<QLineEdit>(&screen, "txtQty")->text(), qty);
    QCOMPARE(child<QLineEdit>(&screen, "txtRate")->text(), rate);
}

void TestCanteenDesk::returnInItemFieldsAddsOneLine()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;
    auto *cart = child<QTableWidget>(&screen, "tableItems");

    // Return in each of the three line editors adds one line, so this loop adds three.
    for (const char *field : {"txtItemName", "txtQty", "txtRate"}) {
        typeItem(screen, "Tea", "1", "10");
        QTest::keyClick(child<QLineEdit>(&screen, field), Qt::Key_Return);
    }
    typeItem(screen, "Tea", "1", "10");
    // The keypad's Enter in the rate field adds a fourth line.
    QTest::keyClick(child<QLineEdit>(&screen, "txtRate"), Qt::Key_Enter); // the keypad's key
    QCOMPARE(cart->rowCount(), 4);
    // Focus ends on the item name after a key add as well as after a button add.
    QCOMPARE(screen.focusWidget(), child<QLineEdit>(&screen, "txtItemName"));

    // The unit box is not watched: Return there adds nothing.
    typeItem(screen, "Tea", "1", "10");
    // The three line editors are filled, yet Return in the unit box adds no line.
    QTest::keyClick(child<QComboBox>(&screen, "cmbUnit"), Qt::Key_Return);
    QCOMPARE(cart->rowCount(), 4);
    QVERIFY(prompts.messages().isEmpty());
}

void TestCanteenDesk::removeTakesOnlyTheCurrentLine()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;
    auto *cart = child<QTableWidget>(&screen, "tableItems");
    auto *remove = child<QPushButton>(&screen, "btnRemoveItem");
    addItem(screen, "Tea", "1", "10");
    addItem(screen, "Coffee", "1", "15");
    addItem(screen, "Bun", "2", "5");

    // No current line: neither the button nor Delete removes anything.
    cart->setCurrentCell(-1, -1);
    remove->click();
    QTest::keyClick(cart, Qt::Key_Delete);
    QCOMPARE(cart->rowCount(), 3);

    // Row 1 holds Coffee.
    cart->setCurrentCell(1, 0);
    remove->click();
    // Coffee is gone, leaving Tea at 10 and Bun at 2 × 5: 20.00.
    QCOMPARE(columnTexts(cart, 0), (QStringList{"Tea", "Bun"}));
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ 20.00"));

    // The current cell is in column 2, not column 0, yet Delete removes the whole row.
    cart->setCurrentCell(0, 2);
    QTest::keyClick(cart, Qt::Key_Delete);
    QCOMPARE(columnTexts(cart, 0), (QStringList{"Bun"}));
    // Only Bun is left: 2 × 5 = 10.00.
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ 10.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestCanteenDesk::savingWritesSaleAndItemsInCartOrder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // An earlier sale takes id 1, so the sale saved here gets id 2.
    fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                 "VALUES ('2026-03-01', 'Cash', 5, 'older')");
    canteen screen;

    child<QDateEdit>(&screen, "dateEntry")->setDate(QDate(2026, 3, 17));
    child<QComboBox>(&screen, "cmbPaymentMode")->setCurrentText(QStringLiteral("UPI"));
    // pcs is current when Candy is added and cup for Tea and Coffee, so each stored line keeps its
    // own unit.
    child<QComboBox>(&screen, "cmbUnit")->setCurrentText(QStringLiteral("pcs"));
    addItem(screen, "Candy", "3", "0.33");
    child<QComboBox>(&screen, "cmbUnit")->setCurrentText(QStringLiteral("cup"));
    addItem(screen, "Tea", "2", "10");
    addItem(screen, "Coffee", "1", "15.5");
    // Blanks around the remarks are dropped on save.
    child<QLineEdit>(&screen, "txtRemarks")->setText(QStringLiteral("  staff meeting "));
    child<QPushButton>(&screen, "btnSaveTransaction")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Transaction saved!"));

    const QList<QStringList> sales = fixture.rows(
        "SELECT id, sale_date, payment_mode, grand_total, remarks FROM canteen_transactions ORDER BY id");
    QCOMPARE(sales.size(), 2);
    // 0.99 + 20 + 15.5 = 36.49.
    QCOMPARE(sales.last(), (QStringList{"2", "2026-03-17", "UPI", "36.49", "staff meeting"}));
    // Every item row points at sale 2, in cart order; rates and totals are stored as numbers, so
    // 10 reads back as "10", not "10.00".
    QCOMPARE(fixture.rows("SELECT transaction_id, item_name, quantity, unit, rate, total_amount FROM canteen_items "
                          "ORDER BY id"),
             (QList<QStringList>{{"2", "Candy", "3", "pcs", "0.33", "0.99"},
                                 {"2", "Tea", "2", "cup", "10", "20"},
                                 {"2", "Coffee", "1", "cup", "15.5", "15.5"}}));

    // The cart is cleared; date, payment mode and unit stay for the next sale.
    QCOMPARE(child<QTableWidget>(&screen, "tableItems")->rowCount(), 0);
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ 0.00"));
    QVERIFY(child<QLineEdit>(&screen, "txtRemarks")->text().isEmpty());
    QCOMPARE(child<QDateEdit>(&screen, "dateEntry")->date(), QDate(2026, 3, 17));
    QCOMPARE(child<QComboBox>(&screen, "cmbPaymentMode")->currentText(), QStringLiteral("UPI"));
    QCOMPARE(child<QComboBox>(&screen, "cmbUnit")->currentText(), QStringLiteral("cup"));

    // The list shows every sale, newest date first.
    auto *list = child<QTableWidget>(&screen, "tableReport");
    QCOMPARE(columnTexts(list, 1), (QStringList{"2026-03-17", "2026-03-01"}));
    // The last column counts the item lines stored for the sale.
    QCOMPARE(rowTexts(list, 0), (QStringList{"2", "2026-03-17", "UPI", "36.49", "staff meeting", "3 items"}));
}

void TestCanteenDesk::emptyCartIsNotSaved()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;

    // The cart is still empty when the save button is clicked.
    child<QPushButton>(&screen, "btnSaveTransaction")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Items"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Add at least one item."));
    // No sale row is written.
    QCOMPARE(fixture.count("canteen_transactions"), 0);
}

void TestCanteenDesk::failedItemInsertLeavesNoSale()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The second line's insert fails after the sale and the first line are written.
    fixture.exec("CREATE TRIGGER refuse_item BEFORE INSERT ON canteen_items WHEN NEW.item_name = 'Bun' "
                 "BEGIN SELECT RAISE(ABORT, 'forced item failure'); END");
    canteen screen;
    addItem(screen, "Tea", "2", "10");
    addItem(screen, "Bun", "1", "5");
    addItem(screen, "Coffee", "1", "15");
    child<QLineEdit>(&screen, "txtRemarks")->setText(QStringLiteral("keep me"));

    child<QPushButton>(&screen, "btnSaveTransaction")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("forced item failure")),
             qPrintable(prompts.lastMessage().text));
    // The sale row and Tea's line, written before the failure, are gone as well, so a save keeps
    // either everything or nothing.
    QCOMPARE(fixture.count("canteen_transactions"), 0);
    QCOMPARE(fixture.count("canteen_items"), 0);
    // After the failure the cart, the remarks and the total stay as they were, ready for another
    // try.
    QCOMPARE(child<QTableWidget>(&screen, "tableItems")->rowCount(), 3);
    QCOMPARE(child<QLineEdit>(&screen, "txtRemarks")->text(), QStringLiteral("keep me"));
    // 2 × 10 + 5 + 15 = 40.00.
    QCOMPARE(grandTotal(screen), QStringLiteral("Grand Total: ₹ 40.00"));

    // Once the cause is gone the same cart saves whole.
    fixture.exec("DROP TRIGGER refuse_item");
    prompts.clear();
    // The same cart is saved again without being typed in anew.
    child<QPushButton>(&screen, "btnSaveTransaction")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Transaction saved!"));
    QCOMPARE(fixture.count("canteen_transactions"), 1);
    QCOMPARE(fixture.count("canteen_items"), 3);
    // The stored grand total is the cart's 40, taken from the unchanged cart.
    QCOMPARE(fixture.scalar("SELECT grand_total FROM canteen_transactions").toDouble(), 40.0);
}

QTEST_MAIN(TestCanteenDesk)
#include "tst_canteendesk.moc"
