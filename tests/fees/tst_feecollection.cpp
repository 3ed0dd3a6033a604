// The fee collection counter driven through its widgets: the student pick, the cart, the figures and the receipt.
#include "core/clearallrecords.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/proposeddate.h"
#include "core/proposedsession.h"
#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feecollectiondata.h"
#include "fees/feereceipts.h"
#include "fees/feestructuremaster.h"
#include "feetestutil.h"
#include "statements/sevenreaders.h"
#include "statements/statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadrefusal.h"
#include "support/sqlwatch.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

using namespace FeeTest;

namespace {

// The class name under which a structure serves every class that has none of its own. Class 7 has
// no 2025-2026 structure, so ADM-2025-030's cart is this default's single 700 line. The empty-cart
// notice names this default when it is missing too.
const QString kGlobal = QStringLiteral("College Default (Global)");

// A small school on 6 October 2025: one earlier receipt (id 1) for Asha.
void fillSchool(const TestDatabase &fixture)
{
    // Fixing the clock makes "today" 6 October 2025 for everything built afterwards: the offered
    // reference starts TXN-251006, the date field shows that day, and 2025-2026 is proposed
    // because that day falls in it. cleanup() puts the real clock back after every test.
    Clock::setNow(QDateTime(QDate(2025, 10, 6), QTime(10, 0)));
    // Five students chosen so that each way of finding a session is covered: a current one, an
    // earlier one (ADM-2024-014), none at all (ADM-2025-020), a class with no structure of its own
    // (ADM-2025-030 in Class 7) and a session with no structure anywhere (ADM-2018-003).
    addStudent(fixture, QStringLiteral("ADM-2025-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    addStudent(fixture, QStringLiteral("ADM-2024-014"), QStringLiteral("Bharat Das"), QStringLiteral("Class 6"),
               QStringLiteral("B"), QStringLiteral("2024-2025"));
    // The empty session is what emptyStoredSessionFollowsTheBox relies on. With nothing stored,
    // the session in the box decides which Class 5 structure the cart is built from.
    addStudent(fixture, QStringLiteral("ADM-2025-020"), QStringLiteral("Diya Nair"), QStringLiteral("Class 5"),
               QStringLiteral("B"), QString());
    addStudent(fixture, QStringLiteral("ADM-2025-030"), QStringLiteral("Esha Bose"), QStringLiteral("Class 7"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    // Neither Class 9 nor the global default has a structure in 2018-2019, so this student's cart
    // comes up empty and the notice over the cart says why. 2018-2019 is also absent from the
    // session box at opening, since only this student holds it.
    addStudent(fixture, QStringLiteral("ADM-2018-003"), QStringLiteral("Chirag Old"), QStringLiteral("Class 9"),
               QStringLiteral("C"), QStringLiteral("2018-2019"));
    // These three lines add up to 18,500, yet the tests expect a cart of 13,500: the admission fee
    // line is left out of the cart. ADM-2025-001's earlier 5,000 is then taken off 13,500, leaving
    // a net payable of 8,500.
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                 {{QStringLiteral("Tuition Fee"), 12000}, {QStringLiteral("Admission / Readmission Fee"), 5000},
                  {QStringLiteral("Examination Fees"), 1500}});
    // Class 5's structure for the next session. A Class 5 student charged for 2026-2027 gets one
    // tuition line of 13,000.
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 13000}});
    // Class 6 has structures in two sessions, so storedSessionFirstThenTheSessionChosen can tell
    // the session used from the cart alone: 11,000 for 2024-2025 and 11,500 for 2025-2026.
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2024-2025"), {{QStringLiteral("Tuition Fee"), 11000}});
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 11500}});
    // No student is in Class 8. This structure only brings 2019-2020 into the session box, where
    // the opening test expects it last.
    addStructure(fixture, QStringLiteral("Class 8"), QStringLiteral("2019-2020"), {{QStringLiteral("Tuition Fee"), 8000}});
    // The global default has a single line, so a student who falls back on it has a cart of
    // exactly one 700.00 line.
    addStructure(fixture, kGlobal, QStringLiteral("2025-2026"), {{QStringLiteral("Development Fund"), 700}});
    // The number is written in lower case on purpose, so every lookup of ADM-2025-001's earlier
    // receipts must ignore letter case. In the figures the tests expect, this receipt's 4,500 and
    // 500 together show as 5,000.00 previously paid.
    addReceipt(fixture, QStringLiteral("adm-2025-001"), QStringLiteral("2025-2026"), 4500, 500, 9000);
    // Two fee heads for the "+ Add Fee" box, which lists them by name after its placeholder. The
    // tests that refuse a line check that fee_master still holds exactly these two rows.
    fixture.exec(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES ('Bus Fee', 600), ('Annual Day', 250)"));
}

// A receipt the other desk saves on 6 October 2025 for the 2025-2026
// session, in cash, without discount, its grand total the sum of its lines;
// offered is the transaction number its counter offered and kept (none: no
// reference at all).
FeeReceipts::Receipt otherDeskReceipt(const QString &admissionNo, const QList<FeeLedger::CartLine> &lines,
                                      qint64 paid, const QString &offered = QString())
{
    // Builds the receipt as a plain value, so it can be saved through FeeReceipts::saveReceipt on
    // a second connection, the way another desk would save it, with no form involved.
    FeeReceipts::Receipt receipt;
    receipt.admissionNo = admissionNo;
    receipt.lines = lines;
    // Line amounts are in paise, so 60000 is 600.00 and 1200000 is 12,000.00. The grand total is
    // their plain sum, and no discount is set.
    for (const FeeLedger::CartLine &line : lines)
        receipt.grandTotal += line.paise;
    receipt.paid = paid;
    receipt.paymentMode = QStringLiteral("Cash");
    // Both fields get the same text. An empty argument leaves the receipt with no reference at
    // all. A given one makes it look as if the other desk's counter offered that number and the
    // operator kept it.
    receipt.refNo = receipt.offeredRefNo = offered;
    // The date and session match fillSchool's clock. Callers working in another year overwrite
    // both after the call, as feeChargedAtAnotherDeskMeanwhileIsStoredToo does.
    receipt.date = QDate(2025, 10, 6);
    receipt.session = QStringLiteral("2025-2026");
    return receipt;
}

// Reads a receipt's stored lines in insertion order. Amounts are printed to two decimals, so the
// rows compare directly with the "12000.00"-style text that Counter::cartLines() returns.
QList<QStringList> storedItems(const TestDatabase &fixture, qint64 receiptId)
{
    return fixture.rows(QStringLiteral("SELECT fee_name, printf('%.2f', amount) FROM fee_receipt_items WHERE "
                                       "receipt_id = ? ORDER BY id"),
                        {receiptId});
}

// Must match the structure line's name exactly. The tests rely on the counter treating this name
// as the line the automatic cart leaves out.
const QString kAdmissionFee = QStringLiteral("Admission / Readmission Fee");

// The end of the counter's words for a saved receipt: the save makes no
// document, and this is where the receipt is printed from.
QString printedFrom(qint64 receiptId, const QDate &date = Clock::today())
{
    // Every success message ends with these words, which name the receipt's own date. A receipt
    // dated other than today must therefore pass that date, as
    // paymentSavedAsOneReceiptAndFormCleared does for 4 October.
    return QStringLiteral("\n\nTo print the receipt, open Reports > Daily Fee Collection Report and press the PDF "
                          "button on the row of Receipt No %1, dated %2.")
        .arg(receiptId)
        .arg(displayDate(date));
}

// A Class 5 student of 2026-2027, whose structure is tuition 12,000 and the
// admission fee 5,000 (which the cart leaves out). On 12 April 2026 the
// family pays `paid` at the counter, the admission fee added by hand.
void admissionFeeTakenByHandInApril(const TestDatabase &fixture, const QString &paid)
{
    // 12 April 2026 is past 1 April, so the counter proposes 2026-2027, the session this student
    // and structure are filed under.
    Clock::setNow(QDateTime(QDate(2026, 4, 12), QTime(10, 0)));
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                 {{QStringLiteral("Tuition Fee"), 12000}, {kAdmissionFee, 5000}});
    // The recorder lives only as long as this helper. Callers that check messages afterwards make
    // their own, so the April Success never appears in their lists.
    ScriptedPrompts prompts;
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // The cart brings only the 12,000 of tuition, so the admission fee is added by hand as an
    // extra line. That makes the April receipt's grand total 17,000.
    counter.addFee(kAdmissionFee, QStringLiteral("5000"));
    counter.paid->setText(paid);
    counter.save();
    // Exactly one Success message is accepted. A refused April payment therefore stops the calling
    // test here, before any later figure goes wrong.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
}

// The fee defaulters list's row of a student: total fee, discount, paid and
// outstanding; empty when the student is not listed.
QStringList defaulterFigures(const QString &admissionNo)
{
    // A fresh screen reads the database when it is built, so each call sees every receipt saved up
    // to that moment.
    feedefaulters screen;
    const auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    for (int row = 0; row < table->rowCount(); ++row) {
        // Column 0 is compared exactly, so callers pass the number as stored. Columns 3 to 6 hold
        // total fee, discount, paid and outstanding.
        if (table->item(row, 0)->text() == admissionNo)
            return {table->item(row, 3)->text(), table->item(row, 4)->text(), table->item(row, 5)->text(),
                    table->item(row, 6)->text()};
    }
    // Returning an empty list lets callers write value(3), which then yields an empty string, for
    // "not a defaulter".
    return {};
}

} // namespace

// Each slot builds its own TestDatabase, and most build their own ScriptedPrompts before the
// counter. The fixed clock is the only thing one test could leave behind, and cleanup() clears it.
class TestFeeCollection : public QObject
{
    Q_OBJECT

private slots:
    // Clock::setNow stays in force until reset. Without this, one test's fixed date would carry
    // into the next.
    void cleanup() { Clock::reset(); }

    void openingState();
    void typedNumberFillsCartAndFigures();
    void paymentSavedAsOneReceiptAndFormCleared();
    void numberTakenByAnotherDeskMovesToTheNextFree();
    void typedReferenceStoredAsTypedEveryTime_data();
    void typedReferenceStoredAsTypedEveryTime();
    void balanceTakesPaymentsSavedMeanwhile();
    void studentsReadOncePerOpening();
    void boxInTheDatabasesNameOrder();
    void boxFindsTheFirstOfNumbersDifferingInCase();
    void unknownNumberClearsCartAndRefusesSave();
    void storedSessionFirstThenTheSessionChosen();
    void storedSessionOutsideTheBoxStillDecides();
    void emptyStoredSessionFollowsTheBox();
    void arrearsOfEarlierSessionsInViewOnFirstMay_data();
    void arrearsOfEarlierSessionsInViewOnFirstMay();
    void earlierSessionChosenShowsItsCartAndTheRestOwing();
    void sessionProposedAmongTheStudentsOwn_data();
    void sessionProposedAmongTheStudentsOwn();
    void marchPromotionLeavesLastYearsArrearsInLastYear();
    void boxFollowsTheDayAcrossTheYearsTurn_data();
    void boxFollowsTheDayAcrossTheYearsTurn();
    void numberFollowsTheDateAndTheWordsNameIt_data();
    void numberFollowsTheDateAndTheWordsNameIt();
    void classWithoutStructureGetsGlobalDefault();
    void figuresWhenEarlierReceiptsExceedTheCart();
    void feeTakenByHandStaysDueInLaterCarts_data();
    void feeTakenByHandStaysDueInLaterCarts();
    void fineAfterPayingInFullIsDueAndTaken();
    void arrearsUnderAStructureLinesNameStayDue();
    void feeChargedAtAnotherDeskMeanwhileIsStoredToo();
    void correctionAfterPayingChangesTheDueByTheCorrection_data();
    void correctionAfterPayingChangesTheDueByTheCorrection();
    void fineAtTwoDesksAtOnceIsTwoCharges();
    void studentGoneAtAnotherDeskIsRefusedAtTheSave_data();
    void studentGoneAtAnotherDeskIsRefusedAtTheSave();
    void failedReadsAreSaidAndTakeNoPayment_data();
    void failedReadsAreSaidAndTakeNoPayment();
    void sessionsNotReadAreSaidAndTakeNoPayment();
    void amountsRefused_data();
    void amountsRefused();
    void paymentsUpToTheDueStored_data();
    void paymentsUpToTheDueStored();
    void overpaymentRefusedNamingTheDue_data();
    void overpaymentRefusedNamingTheDue();
    void emptyCartSaysWhy();
    void extraFeeLinesAndFeeHeads();
    void extraFeeLineRefused_data();
    void extraFeeLineRefused();
    void extraFeeLineNotAddedWhenItsHeadCannotBeStored();
    void pickingFromListAndBox();
    void failedSaveWritesNothingAndKeepsForm_data();
    void failedSaveWritesNothingAndKeepsForm();
    void refreshesReloadLists();
    void feeHeadsReadAgainOnlyAfterAWrite();
    void longStudentListLeavesSavesFree();
    void returnKeys();
};

void TestFeeCollection::openingState()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // The counter is built after the fixture is filled, because it reads students, sessions and
    // fee heads when constructed.
    Counter counter;

    // The window offers a minimise button but no maximise button.
    QVERIFY(counter.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(counter.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(counter.window.windowTitle(), QStringLiteral("Fee Collection Entry"));
    // The offered reference is "TXN-", today's date as yymmdd, and a four-digit count. One receipt
    // already exists, so the count is 0002. Throughout these tests the count matches the id the
    // next saved receipt gets.
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-251006-0002"));
    QCOMPARE(counter.date->date(), QDate(2025, 10, 6));
    // Each session that has a fee structure appears once, in the order shown. 2018-2019, which
    // only ADM-2018-003 holds, is not offered while no student is picked.
    QCOMPARE(comboItems(counter.sessions), (QStringList{QStringLiteral("2024-2025"), QStringLiteral("2025-2026"),
                                                        QStringLiteral("2026-2027"), QStringLiteral("2019-2020")}));
    // 6 October 2025 lies in the session that began in April 2025, so 2025-2026 is selected.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2025-2026"));
    // Students follow the placeholder in name order, each shown as name and number. The names
    // decide the order, which is why ADM-2018-003 sits between ADM-2024-014 and ADM-2025-020.
    QCOMPARE(comboItems(counter.students),
             (QStringList{QStringLiteral("--- Select Student ---"), QStringLiteral("Asha Rao (ADM-2025-001)"),
                          QStringLiteral("Bharat Das (ADM-2024-014)"), QStringLiteral("Chirag Old (ADM-2018-003)"),
                          QStringLiteral("Diya Nair (ADM-2025-020)"), QStringLiteral("Esha Bose (ADM-2025-030)")}));
    // The item's data is the stored admission number, which is what picking from the box copies
    // into the number field.
    QCOMPARE(counter.students->itemData(2).toString(), QStringLiteral("ADM-2024-014"));
    // Fee heads appear in name order, "Annual Day" before "Bus Fee", although fillSchool inserts
    // them the other way round.
    QCOMPARE(comboItems(counter.feeTerm), (QStringList{QStringLiteral("--- Type New Fee or Select ---"),
                                                       QStringLiteral("Annual Day"), QStringLiteral("Bus Fee")}));
    QCOMPARE(comboItems(counter.paymentMode), (QStringList{QStringLiteral("Cash"), QStringLiteral("Online / UPI"),
                                                           QStringLiteral("Net Banking"), QStringLiteral("Cheque / DD")}));
    QCOMPARE(counter.cart->horizontalHeaderItem(0)->text(), QStringLiteral("Fee Name / Term"));
    // Column 2 of the cart holds each removable line's delete button, at a fixed width of 60.
    QCOMPARE(counter.cart->columnWidth(2), 60);
    QCOMPARE(counter.list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adm No"));
    QCOMPARE(counter.list->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Section"));
    // All five students are in the searchable list at opening, before any search text is typed.
    QCOMPARE(counter.listedNumbers().size(), 5);
    QCOMPARE(counter.cart->rowCount(), 0);
    // Opening the counter raises no message box, even though ADM-2018-003 has no structure.
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeCollection::typedNumberFillsCartAndFigures()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    // Typed key by key, in another letter case: only the whole number loads.
    QTest::keyClicks(counter.admission, QStringLiteral("adm-2025-00"));
    // Each keystroke updates the field. "adm-2025-00" is nobody's whole number, so nothing loads;
    // a prefix alone does not pick a student.
    QCOMPARE(counter.cart->rowCount(), 0);
    // The last key completes "adm-2025-001", which matches ADM-2025-001 although the letter case
    // differs.
    QTest::keyClicks(counter.admission, QStringLiteral("1"));

    QCOMPARE(counter.className->text(), QStringLiteral("Class 5"));
    QCOMPARE(counter.section->text(), QStringLiteral("A"));
    QCOMPARE(counter.students->currentText(), QStringLiteral("Asha Rao (ADM-2025-001)"));
    QList<QStringList> lines = counter.cartLines();
    // Sorted because this test checks which lines are present, not their order. Other tests
    // compare the cart's order with the stored receipt's.
    std::sort(lines.begin(), lines.end());
    // There is no admission fee line: 12,000 of tuition plus 1,500 of examination fees make the
    // 13,500 grand total.
    QCOMPARE(lines, (QList<QStringList>{{QStringLiteral("Examination Fees"), QStringLiteral("1500.00")},
                                        {QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")}}));
    // The four figures are grand total, previously paid, net payable and balance. 13,500 less the
    // earlier 5,000 leaves 8,500 net, and with nothing typed the balance equals it.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("13500.00"), QStringLiteral("5000.00"),
                                             QStringLiteral("8500.00"), QStringLiteral("8500.00")}));

    counter.discount->setText(QStringLiteral("500"));
    counter.paid->setText(QStringLiteral("3000"));
    // The balance takes discount and payment off the net payable: 8,500 − 500 − 3,000 = 5,000. The
    // first three figures do not move.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("13500.00"), QStringLiteral("5000.00"),
                                             QStringLiteral("8500.00"), QStringLiteral("5000.00")}));

    // Clearing the number empties the student's part of the screen.
    counter.admission->clear();
    // Emptying the field resets every figure to 0.00 and returns the student box to its
    // placeholder.
    QCOMPARE(counter.cart->rowCount(), 0);
    QVERIFY(counter.className->text().isEmpty());
    QVERIFY(counter.section->text().isEmpty());
    QCOMPARE(counter.students->currentIndex(), 0);
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("0.00"));
    QCOMPARE(counter.previouslyPaid->text(), QStringLiteral("0.00"));
    QCOMPARE(counter.netPayable->text(), QStringLiteral("0.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeCollection::paymentSavedAsOneReceiptAndFormCleared()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    // Surrounding spaces and lower case are accepted. The receipt is still stored under
    // ADM-2025-001, as the student record spells it.
    counter.admission->setText(QStringLiteral(" adm-2025-001 "));
    counter.discount->setText(QStringLiteral("500"));
    counter.paid->setText(QStringLiteral("3000"));
    counter.paymentMode->setCurrentText(QStringLiteral("Cheque / DD"));
    // Back-dating the receipt to 4 October also moves the offered number to that day, so it is
    // stored as TXN-251004-0002.
    counter.date->setDate(QDate(2025, 10, 4));
    // Captured before saving, because a successful save empties the cart.
    const QList<QStringList> cartOrder = counter.cartLines();
    counter.save();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    // The Information icon and the "Success" title mark a stored receipt. The text names the
    // receipt id, the session, the transaction number and where the receipt is printed from.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Payment Receipt #2 saved successfully for Session: 2025-2026\n\n"
                                             "Transaction No: TXN-251004-0002") + printedFrom(2, QDate(2025, 10, 4)));
    // The number as the student record holds it, not as it was typed; the
    // transaction number of the day the receipt is dated.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, grand_total, discount, paid_amount, balance, "
                                         "payment_mode, ref_no, date, academic_session FROM fee_receipts WHERE id = 2")),
             (QList<QStringList>{{QStringLiteral("ADM-2025-001"), QStringLiteral("13500"), QStringLiteral("500"),
                                  QStringLiteral("3000"), QStringLiteral("5000"), QStringLiteral("Cheque / DD"),
                                  QStringLiteral("TXN-251004-0002"), QStringLiteral("2025-10-04"),
                                  QStringLiteral("2025-2026")}}));
    // The lines are stored in the order the cart showed them.
    QCOMPARE(storedItems(fixture, 2), cartOrder);

    // After a successful save, every field is reset for the next payer.
    QVERIFY(counter.admission->text().isEmpty());
    QCOMPARE(counter.cart->rowCount(), 0);
    QVERIFY(counter.className->text().isEmpty());
    // After a save, the previously paid field is blank rather than 0.00. Clearing the number by
    // hand, as in typedNumberFillsCartAndFigures, shows 0.00 instead.
    QVERIFY(counter.previouslyPaid->text().isEmpty());
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("0.00"));
    QCOMPARE(counter.netPayable->text(), QStringLiteral("0.00"));
    QCOMPARE(counter.balance->text(), QStringLiteral("0.00"));
    QVERIFY(counter.discount->text().isEmpty());
    QVERIFY(counter.paid->text().isEmpty());
    QCOMPARE(counter.paymentMode->currentText(), QStringLiteral("Cash"));
    // The date returns to today, even though this receipt was dated 4 October. The offered number
    // returns to today's series, now at 0003.
    QCOMPARE(counter.date->date(), QDate(2025, 10, 6));
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-251006-0003"));

    // The next receipt of the session starts from what this one left due.
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    // Previously paid now counts both receipts: 4,500 + 500 from the first and 500 + 3,000 from
    // this one make 8,500. That leaves 5,000 of the 13,500.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("13500.00"), QStringLiteral("8500.00"),
                                             QStringLiteral("5000.00"), QStringLiteral("5000.00")}));
}

void TestFeeCollection::numberTakenByAnotherDeskMovesToTheNextFree()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    // Both desks start from the same offered number, as two counters opened the same morning
    // would.
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-251006-0002"));
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(QStringLiteral("3000"));
    const QList<QStringList> cartOrder = counter.cartLines();

    // Meanwhile the other desk, whose counter offered the same number,
    // saves a receipt of its own under it.
    OtherDesk other(fixture.filePath());
    // A second connection on the same database file, acting as the other desk.
    QVERIFY(other.isOpen());
    // The other desk's receipt takes id 2 and reference TXN-251006-0002 before this counter saves.
    const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(
        other.db(), otherDeskReceipt(QStringLiteral("ADM-2025-030"), {{QStringLiteral("Bus Fee"), 60000}}, 60000,
                                     QStringLiteral("TXN-251006-0002")));
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.receiptId, qint64(2));
    // A snapshot of the other desk's receipt joined to its lines. It is compared again after this
    // save to show none of it was overwritten.
    const QList<QStringList> theirRows = fixture.rows(
        QStringLiteral("SELECT r.*, i.* FROM fee_receipts r JOIN fee_receipt_items i ON i.receipt_id = r.id "
                       "WHERE r.id = 2"));

    // The number this counter offered is now taken, so the save has to pick another instead of
    // storing a duplicate.
    counter.save();

    // This receipt went in whole under the next free number, which the
    // message names; the other desk's receipt is as it was.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // The message names both the number actually used and the one that was taken. That way the
    // operator does not copy down the stale number.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #3 saved successfully for Session: 2025-2026\n\nTransaction No: "
                            "TXN-251006-0003 (TXN-251006-0002 was taken by another receipt meanwhile).")
                 + printedFrom(3));
    // Stored under 0003, one past the taken number, with this form's own student and payment.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, paid_amount, ref_no FROM fee_receipts WHERE id = 3")),
             (QList<QStringList>{{QStringLiteral("ADM-2025-001"), QStringLiteral("3000"),
                                  QStringLiteral("TXN-251006-0003")}}));
    // Even after moving to another number, the receipt keeps the cart's lines in the cart's order.
    QCOMPARE(storedItems(fixture, 3), cartOrder);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT r.*, i.* FROM fee_receipts r JOIN fee_receipt_items i ON "
                                         "i.receipt_id = r.id WHERE r.id = 2")),
             theirRows);
    // Counts generated references stored more than once. Any TXN- number stored twice would make
    // this non-zero.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT ref_no) FROM fee_receipts WHERE ref_no "
                                           "GLOB 'TXN-*'")).toInt(),
             0);
    // The form offers the number after it.
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-251006-0004"));
}

void TestFeeCollection::typedReferenceStoredAsTypedEveryTime_data()
{
    QTest::addColumn<QString>("typed");
    // Looks like a generated number but is not one. It must be stored as typed, not rewritten into
    // the daily series.
    QTest::newRow("short reference in the numbers' style") << QStringLiteral("TXN-1");
    // The setup below gives receipt 1 this very number, so typing it here deliberately repeats
    // another receipt's reference.
    QTest::newRow("a number another receipt holds") << QStringLiteral("TXN-251006-0001");
}

void TestFeeCollection::typedReferenceStoredAsTypedEveryTime()
{
    QFETCH(QString, typed);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // Gives the fixture's receipt a generated-style number, so the second data row types a
    // reference that another receipt already holds.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_receipts SET ref_no = 'TXN-251006-0001' WHERE id = 1")));
    Counter counter;

    // Typed over the offered number, twice: both receipts keep it as typed.
    for (qint64 id : {2, 3}) {
        // Each pass saves 100 against ADM-2025-001 under the same typed reference.
        counter.admission->setText(QStringLiteral("ADM-2025-001"));
        counter.paid->setText(QStringLiteral("100"));
        counter.reference->setText(typed);
        counter.save();
        // A typed reference is reported as "Reference:" rather than "Transaction No:". No note
        // about a taken number is added, even when another receipt holds the same text.
        QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("Payment Receipt #%1 saved successfully for Session: 2025-2026\n\nReference: %2").arg(id).arg(typed)
                     + printedFrom(id));
        // Stored exactly as typed on both passes, so typed references are allowed to repeat.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT ref_no FROM fee_receipts WHERE id = ?"), {id}).toString(), typed);
    }

    // Meanwhile the number the counter offers still moves on when another
    // desk, offered the same, saved under it first.
    const QString offered = counter.reference->text();
    // The offered series still moved on, to 0004. Receipts 2 and 3 used up those ids even though
    // they kept typed references.
    QCOMPARE(offered, QStringLiteral("TXN-251006-0004"));
    OtherDesk other(fixture.filePath());
    // The other desk saves under the number this counter is offering, so this counter's next save
    // finds it taken.
    QVERIFY(FeeReceipts::saveReceipt(other.db(), otherDeskReceipt(QStringLiteral("ADM-2025-030"),
                                                                  {{QStringLiteral("Bus Fee"), 60000}}, 60000, offered))
                .ok);
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(QStringLiteral("100"));
    // Nothing is typed this time, so the counter's own number applies. Finding 0004 taken, the
    // save moves on to 0005.
    counter.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #5 saved successfully for Session: 2025-2026\n\nTransaction No: "
                            "TXN-251006-0005 (TXN-251006-0004 was taken by another receipt meanwhile).")
                 + printedFrom(5));
    // The two typed references stay duplicated, while the generated ones, 0004 and 0005, are each
    // stored once.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, ref_no FROM fee_receipts WHERE id > 1 ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("2"), typed},
                                 {QStringLiteral("3"), typed},
                                 {QStringLiteral("4"), QStringLiteral("TXN-251006-0004")},
                                 {QStringLiteral("5"), QStringLiteral("TXN-251006-0005")}}));
}

void TestFeeCollection::balanceTakesPaymentsSavedMeanwhile()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.discount->setText(QStringLiteral("500"));
    counter.paid->setText(QStringLiteral("3000"));
    // What this desk shows before the other desk's payment: a balance of 5,000 on the 3,000 typed.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("13500.00"), QStringLiteral("5000.00"),
                                             QStringLiteral("8500.00"), QStringLiteral("5000.00")}));

    // While the form is open, the other desk takes 1000.00 from the same
    // student for the same session.
    OtherDesk other(fixture.filePath());
    // The number is in lower case again, so the counter must tie the other desk's receipt to this
    // student regardless of case. 100000 paise is 1,000.00 paid against the full 13,500 of lines.
    const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(
        other.db(), otherDeskReceipt(QStringLiteral("adm-2025-001"),
                                     {{QStringLiteral("Tuition Fee"), 1200000}, {QStringLiteral("Examination Fees"), 150000}},
                                     100000));
    QVERIFY2(saved.ok, qPrintable(saved.error));

    // This receipt's balance counts that payment: 13500 - (5000 + 1000)
    // - 500 - 3000, not the 5000.00 shown; the message says so.
    counter.save();
    // The message gives both the balance actually stored and the one that was on screen. The
    // operator can then tell the family the right figure.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #3 saved successfully for Session: 2025-2026\n\nTransaction No: "
                            "TXN-251006-0002\n\nFinal Balance Due: 4000.00 (5000.00 was shown; this student's receipts of the "
                            "session changed meanwhile).")
                 + printedFrom(3));
    // The other desk's receipt leaves 13,500 − 5,000 − 1,000 = 7,500. This one leaves 7,500 − 500
    // − 3,000 = 4,000.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, paid_amount, balance FROM fee_receipts WHERE id > 1 ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("2"), QStringLiteral("1000"), QStringLiteral("7500")},
                                 {QStringLiteral("3"), QStringLiteral("3000"), QStringLiteral("4000")}}));
    // The next payment of the session starts from what this one left due.
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    // Previously paid is now 5,000 + 1,000 + 500 + 3,000 = 9,500, so 4,000 remains.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("13500.00"), QStringLiteral("9500.00"),
                                             QStringLiteral("4000.00"), QStringLiteral("4000.00")}));
}

void TestFeeCollection::studentsReadOncePerOpening()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    // Each refill of the student box or the list resets its model, so counting resets counts how
    // often each was read.
    QSignalSpy boxFills(counter.students->model(), &QAbstractItemModel::modelReset);
    QSignalSpy listReads(counter.list->model(), &QAbstractItemModel::modelReset);
    // Measured before the very long name exists, so the box's size can be compared afterwards.
    const int boxWidth = counter.students->sizeHint().width();
    // An opening as the main window makes it: shown (the show event reloads
    // the lists), then activated (which refills the student box).
    const auto open = [&counter] {
        counter.window.hide();
        counter.window.show();
        // The same refill the main window triggers on activation, called directly.
        counter.window.loadStudentCombo();
    };

    // Nothing was written since the counter was built: nothing is read again.
    open();
    // Nothing was written since construction, so neither the show nor the refill reads anything
    // again.
    QCOMPARE(boxFills.count(), 0);
    QCOMPARE(listReads.count(), 0);
    QCOMPARE(counter.students->currentIndex(), 0);

    // Another desk admits a student: the next opening reads the students
    // once, for the list, and fills the box once from that read.
    {
        // Scoped, so the second connection closes before the counter reads again.
        OtherDesk other(fixture.filePath());
        QSqlQuery admit(other.db());
        QVERIFY(admit.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, "
                                          "section, session) VALUES ('ADM-2025-041', 'Aarav Jain Venkataraghavan "
                                          "Subramaniam Iyer Krishnamurthy', 'Class 5', 'A', '2025-2026')")));
    }
    open();
    QCOMPARE(boxFills.count(), 1);
    QCOMPARE(listReads.count(), 1);
    // The new student sorts first by name and keeps the full long name in its item text.
    QCOMPARE(counter.students->itemText(1),
             QStringLiteral("Aarav Jain Venkataraghavan Subramaniam Iyer Krishnamurthy (ADM-2025-041)"));
    QCOMPARE(counter.listedNumbers().size(), 6);
    // The box keeps its width: a long name is not measured into it.
    QCOMPARE(counter.students->sizeHint().width(), boxWidth);

    // Picking from the box still finds the student's item by number, in
    // any letter case.
    counter.admission->setText(QStringLiteral("adm-2025-041"));
    // "adm-2025-041" in lower case finds item 1, the student just added, and loads her class.
    QCOMPARE(counter.students->currentIndex(), 1);
    QCOMPARE(counter.className->text(), QStringLiteral("Class 5"));
}

void TestFeeCollection::boxInTheDatabasesNameOrder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Names whose order a naive comparison gets wrong: letter case, accents,
    // a character outside the basic plane against a full-width letter, an
    // empty name and none at all.
    const QStringList names{QStringLiteral("zed"), QStringLiteral("Zed"), QStringLiteral("émile"),
                            QStringLiteral("Emile"), QString::fromUtf8("\xEF\xBC\xA1lpha"),
                            QString::fromUtf8("\xF0\x9D\x92\x9C" "nna"), QStringLiteral(""), QStringLiteral("Bob")};
    // Each name gets the number ADM-<index>, so every row has a number even where its name is
    // empty.
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) VALUES (?, ?)"),
                             {QStringLiteral("ADM-%1").arg(i), names.at(i)}));
    // A student whose name is NULL, alongside the empty-string name above.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) VALUES "
                                        "('ADM-X', NULL)")));
    bool read = false;
    QStringList expected{QStringLiteral("--- Select Student ---")};
    // The expected order is whatever studentChoices returns on the same file. The box is compared
    // with the database's own ordering, not with an order written out by hand.
    for (const FeeCollectionData::StudentChoice &student : FeeCollectionData::studentChoices(fixture.db(), &read))
        expected << student.name + QStringLiteral(" (") + student.admissionNo + QLatin1Char(')');
    // The flag confirms the query ran. An empty list alone could not tell a failed read from a
    // school without students.
    QVERIFY(read);
    // The eight named students, the NULL-named one and the placeholder make ten. No student is
    // dropped for an empty or missing name.
    QCOMPARE(expected.size(), names.size() + 2);

    Counter counter;
    // The counter's box matches that ordering item for item.
    QCOMPARE(comboItems(counter.students), expected);
}

void TestFeeCollection::boxFindsTheFirstOfNumbersDifferingInCase()
{
    // Stored admission numbers are unique as written, so "adm-9" and "ADM-9"
    // are two students; a number in any letter case finds the first of them
    // in the box.
    FeeCollectionData::StudentChoiceModel box(QStringLiteral("--- Select Student ---"), nullptr);
    // Three students after the placeholder, so their rows are 1 to 3.
    box.setStudents({{QStringLiteral("adm-9"), QStringLiteral("Asha Rao")},
                     {QStringLiteral("ADM-9"), QStringLiteral("Bharat Das")},
                     {QStringLiteral("ADM-10"), QStringLiteral("Chirag Old")}});
    // "Adm-9" matches both adm-9 and ADM-9 when letter case is ignored. The first in the list, row
    // 1, is returned.
    QCOMPARE(box.rowOf(QStringLiteral("Adm-9")), 1);
    // Even a number that exactly matches row 2 yields row 1, the first case-insensitive match.
    QCOMPARE(box.rowOf(QStringLiteral("ADM-9")), 1);
    // Row 3 is the third student, because row 0 is the placeholder.
    QCOMPARE(box.rowOf(QStringLiteral("adm-10")), 3);
    // Only whole numbers match: "ADM-1" does not find ADM-10, and -1 means no row.
    QCOMPARE(box.rowOf(QStringLiteral("ADM-1")), -1);
}

void TestFeeCollection::unknownNumberClearsCartAndRefusesSave()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    // A known student fills two lines, which the unknown number must then clear.
    QCOMPARE(counter.cart->rowCount(), 2);
    counter.admission->setText(QStringLiteral("ADM-2025-999"));
    QCOMPARE(counter.cart->rowCount(), 0);
    QVERIFY(counter.className->text().isEmpty());
    QVERIFY(counter.section->text().isEmpty());
    QCOMPARE(counter.students->currentIndex(), 0);
    // With nobody matching, all four figures fall to zero.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                             QStringLiteral("0.00")}));

    // Even with a line added by hand, no receipt goes to a number that is nobody's.
    counter.addFee(QStringLiteral("Bus Fee"), QStringLiteral("600"));
    // With a line added by hand, the save gets past the empty-cart check and reaches the student
    // check, which refuses it.
    counter.paid->setText(QStringLiteral("600"));
    counter.save();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failure"));
    // The refusal names the number as it was typed.
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("No student has the Admission Number \"ADM-2025-999\".")));
    // Only the fixture's receipt exists.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    // The hand-added line survives the refusal, so the operator can correct the number and save
    // again.
    QCOMPARE(counter.cart->rowCount(), 1);
}

void TestFeeCollection::storedSessionFirstThenTheSessionChosen()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    // A student picked is charged for the session stored with them.
    counter.admission->setText(QStringLiteral("ADM-2024-014"));
    // Picking ADM-2024-014 switches the box to the session stored with the student, 2024-2025, and
    // the cart to Class 6's 11,000.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2024-2025"));
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("11000.00")}}));

    // Another session chosen in the box is the one the counter works on.
    counter.sessions->setCurrentText(QStringLiteral("2025-2026"));
    // Choosing 2025-2026 while the student stays picked rebuilds the cart from Class 6's structure
    // for that session, 11,500.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2025-2026"));
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("11500.00")}}));
    // And stays so while the counter is shown again.
    counter.window.hide();
    // Showing the window again reloads its lists but leaves the chosen session selected.
    counter.window.show();
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2025-2026"));

    counter.sessions->setCurrentText(QStringLiteral("2024-2025"));
    // Back on the stored session, the cart returns to 11,000.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("11000.00")}}));
    // The student has no earlier receipts, so 11,000 is the whole net payable and is paid in full.
    counter.paid->setText(QStringLiteral("11000"));
    counter.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #2 saved successfully for Session: 2024-2025\n\nTransaction No: TXN-251006-0002") + printedFrom(2));
    // The receipt is filed under the session the box showed at the save.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT academic_session FROM fee_receipts WHERE id = 2")).toString(),
             QStringLiteral("2024-2025"));
}

void TestFeeCollection::storedSessionOutsideTheBoxStillDecides()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    // Written after the counter built its session list.
    addStructure(fixture, QStringLiteral("Class 9"), QStringLiteral("2018-2019"), {{QStringLiteral("Tuition Fee"), 8000}});
    // Until now, 2018-2019 existed only on the student. This structure and receipt are written
    // after the counter built its session list.
    addReceipt(fixture, QStringLiteral("ADM-2018-003"), QStringLiteral("2018-2019"), 1000, 0);

    // Picking the student makes the box hold the student's own session and the school's running
    // one.
    counter.admission->setText(QStringLiteral("ADM-2018-003"));
    // The box shows the session the cart is worked out for, among the
    // student's own and the school's.
    QCOMPARE(comboItems(counter.sessions), (QStringList{QStringLiteral("2018-2019"), QStringLiteral("2025-2026")}));
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2018-2019"));
    // Class 9's new 8,000 structure, less the 1,000 receipt written after construction, leaves
    // 7,000 net.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("8000.00"), QStringLiteral("1000.00"),
                                             QStringLiteral("7000.00"), QStringLiteral("7000.00")}));

    // The receipt belongs to the session the box shows.
    counter.paid->setText(QStringLiteral("500"));
    counter.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #3 saved successfully for Session: 2018-2019\n\nTransaction No: TXN-251006-0002") + printedFrom(3));
    // 7,000 − 500 leaves 6,500, filed under 2018-2019.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session, balance FROM fee_receipts WHERE id = 3")),
             (QList<QStringList>{{QStringLiteral("2018-2019"), QStringLiteral("6500")}}));
}

void TestFeeCollection::emptyStoredSessionFollowsTheBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    counter.admission->setText(QStringLiteral("ADM-2025-020"));
    // With no stored session, the box's 2025-2026 yields Class 5's 13,500 cart.
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("13500.00"));
    // Without a session of her own she is offered the school's; a session
    // chosen while no student is on the counter is the one she is charged for.
    QCOMPARE(comboItems(counter.sessions), QStringList{QStringLiteral("2025-2026")});
    // Clearing the number restores the full session list, so a session can be chosen before the
    // student is picked.
    counter.admission->clear();
    QCOMPARE(comboItems(counter.sessions), (QStringList{QStringLiteral("2024-2025"), QStringLiteral("2025-2026"),
                                                        QStringLiteral("2026-2027"), QStringLiteral("2019-2020")}));
    // Chosen while no student is on the counter.
    counter.sessions->setCurrentText(QStringLiteral("2026-2027"));
    counter.admission->setText(QStringLiteral("ADM-2025-020"));
    // Her box now offers the running session and the one chosen.
    QCOMPARE(comboItems(counter.sessions), (QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027")}));
    // The chosen session stays selected when she is picked.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2026-2027"));
    // Class 5's tuition for 2026-2027, 13,000.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("13000.00")}}));
    counter.paid->setText(QStringLiteral("13000"));
    counter.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #2 saved successfully for Session: 2026-2027\n\nTransaction No: TXN-251006-0002") + printedFrom(2));
    // Paid in full, balance 0, filed under the chosen session and her stored number.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, academic_session, balance FROM fee_receipts WHERE id = 2")),
             (QList<QStringList>{{QStringLiteral("ADM-2025-020"), QStringLiteral("2026-2027"), QStringLiteral("0")}}));
    // No class is recorded for her in that session: the receipt keeps the
    // class whose fees it took, for its documents.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT receipt_class, receipt_section FROM fee_receipts WHERE id = 2")),
             (QList<QStringList>{{QStringLiteral("Class 5"), QStringLiteral("B")}}));
}

namespace {

// The year's turn at a school of three Class 5 pupils of 2026-2027, on 1 May
// 2027: Asha detained in Class 5, Bala promoted to Class 6 after paying 2,200
// of last year's 4,100, Chitra promoted after paying it all. Class 5's fees
// are 4,100 both years, Class 6's 4,500.
void yearTurnedOnFirstMay(const TestDatabase &fixture)
{
    // The earlier receipts are written in June 2026, inside 2026-2027.
    Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    // Three Class 5 pupils of 2026-2027. After the year's turn only ADM-1 stays in Class 5.
    for (const auto &[number, name] : {std::pair{"ADM-1", "Asha Rao"}, {"ADM-2", "Bala Iyer"}, {"ADM-3", "Chitra Sen"}})
        addStudent(fixture, QLatin1String(number), QLatin1String(name), QStringLiteral("Class 5"), QStringLiteral("A"),
                   QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 4100}});
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2027-2028"), {{QStringLiteral("Tuition Fee"), 4100}});
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"), {{QStringLiteral("Tuition Fee"), 4500}});
    // ADM-2 paid 2,200 of 4,100, leaving 1,900. ADM-3 below pays all 4,100 and leaves nothing.
    addReceipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-2027"), 2200, 0, 1900);
    addReceipt(fixture, QStringLiteral("ADM-3"), QStringLiteral("2026-2027"), 4100, 0, 0);
    // The year's turn moves every student's session to 2027-2028.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2027-2028'")));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6' WHERE admission_no <> 'ADM-1'")));
    // The clock jumps to 1 May 2027, a month into 2027-2028.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(10, 0)));
}

QString arrearsShown(Counter &counter)
{
    // The label beside the student's details that names earlier sessions still owing.
    return child<QLabel>(&counter.window, "lblArrears")->text();
}

} // namespace

void TestFeeCollection::arrearsOfEarlierSessionsInViewOnFirstMay_data()
{
    QTest::addColumn<QString>("admissionNo");
    QTest::addColumn<QString>("cart");          // this year's cart total
    QTest::addColumn<QString>("arrears");       // what the counter shows beside the student
    QTest::addColumn<QString>("outstanding");   // the defaulters list's figure

    // ADM-1 stays in Class 5: 4,100 this year plus last year's unpaid 4,100 make 8,200.
    QTest::newRow("detained, last year unpaid") << "ADM-1" << "4100.00" << "2026-2027: ₹ 4100.00" << "8200.00";
    // ADM-2 moves to Class 6: 4,500 this year plus last year's remaining 1,900 make 6,400.
    QTest::newRow("promoted, last year part paid") << "ADM-2" << "4500.00" << "2026-2027: ₹ 1900.00" << "6400.00";
    // ADM-3 settled last year, so the label says "Nothing" and the outstanding is this year's
    // 4,500 alone.
    QTest::newRow("promoted, last year paid") << "ADM-3" << "4500.00" << "Nothing" << "4500.00";
}

// Picked on 1 May, a student shows every earlier session still owing with
// its amount beside the details, by the rule the defaulters list adds up:
// this year's cart and the arrears shown make the defaulters' figure.
void TestFeeCollection::arrearsOfEarlierSessionsInViewOnFirstMay()
{
    QFETCH(QString, admissionNo);
    QFETCH(QString, cart);
    QFETCH(QString, arrears);
    QFETCH(QString, outstanding);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    yearTurnedOnFirstMay(fixture);
    Counter counter;
    // With no student picked, the label is empty.
    QVERIFY(arrearsShown(counter).isEmpty());

    counter.admission->setText(admissionNo);
    // The box holds the two sessions the student has.
    QCOMPARE(comboItems(counter.sessions), (QStringList{QStringLiteral("2026-2027"), QStringLiteral("2027-2028")}));
    // On 1 May the running session, 2027-2028, is proposed.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2027-2028"));
    QCOMPARE(counter.grandTotal->text(), cart);
    QCOMPARE(counter.netPayable->text(), cart);
    QCOMPARE(arrearsShown(counter), arrears);
    // On the defaulters list, the outstanding figure equals this year's cart plus the arrears the
    // label shows.
    QCOMPARE(defaulterFigures(admissionNo).value(3), outstanding);

    // Another student: the label follows; none: it is empty again.
    counter.admission->setText(QStringLiteral("ADM-3"));
    // Picking another student replaces the label's text.
    QCOMPARE(arrearsShown(counter), QStringLiteral("Nothing"));
    counter.admission->clear();
    // Emptying the number empties the label.
    QVERIFY(arrearsShown(counter).isEmpty());
    // Neither the arrears nor the student changes raised a message box.
    QVERIFY(prompts.messages().isEmpty());
}

// The earlier session chosen in the box: its cart, its receipt, and this
// year's due shown as the other session owing; picked again afterwards,
// what is left of the arrears.
void TestFeeCollection::earlierSessionChosenShowsItsCartAndTheRestOwing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    yearTurnedOnFirstMay(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2"));
    // Class 6 is the class stored for the current session.
    QCOMPARE(counter.className->text(), QStringLiteral("Class 6"));
    counter.sessions->setCurrentText(QStringLiteral("2026-2027"));
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2026-2027"));
    // The class of the session shown: last year's.
    QCOMPARE(counter.className->text(), QStringLiteral("Class 5"));
    // Last year's Class 5 structure.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("4100.00")}}));
    // 4,100 − 2,200 = 1,900 still owed for last year.
    QCOMPARE(counter.netPayable->text(), QStringLiteral("1900.00"));
    // The label now names the session not shown, this year's, at its full 4,500.
    QCOMPARE(arrearsShown(counter), QStringLiteral("2027-2028: ₹ 4500.00"));

    counter.paid->setText(QStringLiteral("1000"));
    counter.save();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // 1,900 − 1,000 leaves 900 in 2026-2027.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session, paid_amount, balance FROM fee_receipts "
                                         "ORDER BY id DESC LIMIT 1")),
             (QList<QStringList>{{"2026-2027", "1000", "900"}}));

    counter.admission->setText(QStringLiteral("ADM-2"));
    // Picked again, the box goes back to the proposed session rather than the one chosen before
    // the save.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2027-2028"));
    // 900 of last year remains.
    QCOMPARE(arrearsShown(counter), QStringLiteral("2026-2027: ₹ 900.00"));
    // 4,500 this year plus 900 arrears make 5,400.
    QCOMPARE(defaulterFigures(QStringLiteral("ADM-2")).value(3), QStringLiteral("5400.00"));
    // The dashboard adds up ADM-1's 4,100 for each year, ADM-2's 5,400 and ADM-3's 4,500.
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), toPaise(4100 + 4100 + 5400 + 4500));
}

void TestFeeCollection::sessionProposedAmongTheStudentsOwn_data()
{
    QTest::addColumn<QStringList>("held");   // the student's sessions, recorded or with receipts
    QTest::addColumn<QString>("proposed");   // on 20 March 2027, 2026-2027 running

    // The student holds the running year, so it is proposed even though a later session is held
    // too.
    QTest::newRow("promoted in March: the running year")
        << QStringList{"2027-2028", "2026-2027"} << "2026-2027";
    // The running year is not held. Of the sessions begun by 20 March 2027, 2023-2024 and
    // 2024-2025, the later is proposed; 2027-2028 has not begun.
    QTest::newRow("not in the running year: the latest begun")
        << QStringList{"2023-2024", "2027-2028", "2024-2025"} << "2024-2025";
    // Only a future session is held, so that one is proposed.
    QTest::newRow("admitted for the coming year alone") << QStringList{"2027-2028"} << "2027-2028";
    // Only future sessions are held, so the earlier of the two is proposed.
    QTest::newRow("years not begun alone: the first") << QStringList{"2028-2029", "2027-2028"} << "2027-2028";
    // The empty session name is skipped, leaving 2027-2028 as the only choice.
    QTest::newRow("receipts without a session left out") << QStringList{"", "2027-2028"} << "2027-2028";
    // No session at all: the fallback string comes back unchanged.
    QTest::newRow("no session at all: the stored or chosen one") << QStringList{} << "fallback";
}

void TestFeeCollection::sessionProposedAmongTheStudentsOwn()
{
    QFETCH(QStringList, held);
    QFETCH(QString, proposed);
    QList<FeeDues::StudentSession> sessions;
    for (const QString &session : held)
        sessions << FeeDues::StudentSession{session, 100};
    // The arguments are the student's sessions, the running session, the fallback and the day the
    // proposal is made for.
    QCOMPARE(FeeCollectionData::proposedSession(sessions, QStringLiteral("2026-2027"), QStringLiteral("fallback"),
                                                QDate(2027, 3, 20)),
             proposed);
}

// 20 March 2027: Class 5 A of 2026-2027 is promoted into 2027-2028's Class 6
// A before the year is over. Bala still owes 2,100 of last year's 4,100 and
// pays it as the counter proposes: the money is last year's, on every
// reader, that day and once the new year has begun.
void TestFeeCollection::marchPromotionLeavesLastYearsArrearsInLastYear()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The earlier receipt is written in June 2026, inside 2026-2027.
    Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Bala Iyer"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 4100}});
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"), {{QStringLiteral("Tuition Fee"), 4500}});
    // 2,000 of 4,100 paid, leaving 2,100.
    addReceipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-2027"), 2000, 0, 2100);
    // 20 March 2027 is still in 2026-2027, because the year turns on 1 April.
    Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));
    // Promoted early: the record now says 2027-2028 and Class 6.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2027-2028', class = 'Class 6' "
                                        "WHERE admission_no = 'ADM-2'")));

    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2"));
    // The running session the student still holds wins over the session on the record.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2026-2027"));
    // The coming year stays one choice away.
    QVERIFY(comboItems(counter.sessions).contains(QStringLiteral("2027-2028")));
    // The class shown is the class of the session shown, not the record's Class 6.
    QCOMPARE(counter.className->text(), QStringLiteral("Class 5"));
    // 4,100 − 2,000 = 2,100 net, and nothing typed yet.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("4100.00"), QStringLiteral("2000.00"),
                                             QStringLiteral("2100.00"), QStringLiteral("2100.00")}));
    counter.paid->setText(QStringLiteral("2100"));
    counter.save();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #2 saved successfully for Session: 2026-2027\n\nTransaction No: "
                            "TXN-270320-0002")
                 + printedFrom(2));
    // The receipt keeps Class 5 A, the class and section whose fees it took, not the record's
    // current Class 6.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session, balance, receipt_class, receipt_section "
                                         "FROM fee_receipts WHERE id = 2")),
             (QList<QStringList>{{"2026-2027", "0", "Class 5", "A"}}));

    // Last year is settled on every reader; the new year is owed from its
    // first day, and then proposed.
    for (const QDate &day : {QDate(2027, 3, 20), QDate(2027, 4, 2)}) {
        Clock::setNow(QDateTime(day, QTime(10, 0)));
        // From 1 April 2027 the new session has begun.
        const bool begun = day >= QDate(2027, 4, 1);
        const QString owed = begun ? QStringLiteral("4500.00") : QString();
        // Before 1 April, ADM-2 owes nothing and is missing from the defaulters list. From 1 April
        // the whole 4,500 is owed.
        QCOMPARE(defaulterFigures(QStringLiteral("ADM-2")).value(3), owed);
        // The dashboard's pending dues agree with the defaulters list on both days.
        QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), day).pendingDues), begun ? toPaise(4500) : 0);
        counter.admission->setText(QStringLiteral("ADM-2"));
        // The proposal follows the day: last year before 1 April, the new year after.
        QCOMPARE(counter.sessions->currentText(), begun ? QStringLiteral("2027-2028") : QStringLiteral("2026-2027"));
        // Before April nothing is due, since last year is settled. After, the new year's 4,500 is
        // due.
        QCOMPARE(counter.netPayable->text(), begun ? owed : QStringLiteral("0.00"));
        // No earlier session owes anything on either day.
        QCOMPARE(arrearsShown(counter), QStringLiteral("Nothing"));
        // Cleared, so the next pass picks the student afresh under the new clock.
        counter.admission->clear();
    }
}

void TestFeeCollection::boxFollowsTheDayAcrossTheYearsTurn_data()
{
    QTest::addColumn<QString>("chosenOn31March");   // chosen with no student on the counter; empty for none
    // "midnight" (the screen on show as midnight passes), "clear", "show"
    // (shown again) or nothing
    QTest::addColumn<QString>("on1April");
    QTest::addColumn<QString>("chosenOn1April");
    QTest::addColumn<QString>("charged");           // the session a student without one is charged for

    // The screen stays on show past midnight. The midnight timers move the box to 2027-2028, and
    // the student is charged for it.
    QTest::newRow("on show at midnight") << "" << "midnight" << "" << "2027-2028";
    // Nothing chosen and nothing done: the proposal alone moves by the time the student is picked.
    QTest::newRow("left as proposed") << "" << "" << "" << "2027-2028";
    // A choice made on 31 March stands overnight and decides the charge.
    QTest::newRow("chosen the day before") << "2025-2026" << "" << "" << "2025-2026";
    // The same choice, undone by Clear on 1 April, gives way to the day's proposal.
    QTest::newRow("cleared") << "2025-2026" << "clear" << "" << "2027-2028";
    // Showing the window again on 1 April also brings the day's proposal.
    QTest::newRow("shown again") << "" << "show" << "" << "2027-2028";
    // A session chosen after the midnight move stands over the proposal.
    QTest::newRow("chosen on the day") << "" << "midnight" << "2026-2027" << "2026-2027";
}

// The counter opened at 17:00 on 31 March 2027 and left open overnight: on
// 1 April its box, like every other, proposes 2027-2028; a session the
// operator chose, the day before or on the day, still stands until the form
// is cleared.
void TestFeeCollection::boxFollowsTheDayAcrossTheYearsTurn()
{
    QFETCH(QString, chosenOn31March);
    QFETCH(QString, on1April);
    QFETCH(QString, chosenOn1April);
    QFETCH(QString, charged);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // 17:00 on the last day of 2026-2027.
    Clock::setNow(QDateTime(QDate(2027, 3, 31), QTime(17, 0)));
    // The student has no stored session, so whatever the box shows decides her cart.
    addStudent(fixture, QStringLiteral("ADM-9"), QStringLiteral("Diya Nair"), QStringLiteral("Class 5"),
               QStringLiteral("B"), QString());
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 4000}});
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 4100}});
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2027-2028"), {{QStringLiteral("Tuition Fee"), 4200}});
    // Each session's tuition, used to check that the grand total came from the session charged.
    const QMap<QString, QString> tuition{{"2025-2026", "4000.00"}, {"2026-2027", "4100.00"}, {"2027-2028", "4200.00"}};
    Counter counter;
    // Shown, so the screen is on display when the day turns.
    counter.window.show();
    // On 31 March the running year, 2026-2027, is proposed.
    QCOMPARE(counter.sessions->currentText(), QStringLiteral("2026-2027"));
    if (!chosenOn31March.isEmpty())
        counter.sessions->setCurrentText(chosenOn31March);

    if (on1April == QLatin1String("midnight")) {
        // One second into 1 April.
        Clock::setNow(QDateTime(QDate(2027, 4, 1), QTime(0, 0, 1)));
        // The date field and the session box each hold a midnight timer. Firing both timeouts
        // directly does what leaving them overnight would.
        QVERIFY(QMetaObject::invokeMethod(proposalMidnightTimer(counter.date), "timeout"));
        QVERIFY(QMetaObject::invokeMethod(proposalMidnightTimer(counter.sessions), "timeout"));
        // The date field follows the new day.
        QCOMPARE(counter.date->date(), QDate(2027, 4, 1));
        // Nothing was chosen, so the box moves to 2027-2028 as well.
        QCOMPARE(counter.sessions->currentText(), QStringLiteral("2027-2028"));
    }
    // Later that morning, when the operator returns.
    Clock::setNow(QDateTime(QDate(2027, 4, 1), QTime(9, 0)));
    if (on1April == QLatin1String("clear")) {
        // Clear throws away any choice and brings back the day's proposal.
        child<QPushButton>(&counter.window, "btnClear")->click();
        QCOMPARE(counter.sessions->currentText(), QStringLiteral("2027-2028"));
    } else if (on1April == QLatin1String("show")) {
        counter.window.hide();
        // Hiding and showing again also brings the day's proposal.
        counter.window.show();
        QCOMPARE(counter.sessions->currentText(), QStringLiteral("2027-2028"));
    }
    if (!chosenOn1April.isEmpty())
        counter.sessions->setCurrentText(chosenOn1April);
    // The student is picked last, so she is charged for whatever the box shows at that moment.
    counter.admission->setText(QStringLiteral("ADM-9"));
    QCOMPARE(counter.sessions->currentText(), charged);
    // The grand total confirms the structure of the session charged.
    QCOMPARE(counter.grandTotal->text(), tuition.value(charged));
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeCollection::numberFollowsTheDateAndTheWordsNameIt_data()
{
    QTest::addColumn<QString>("typed");   // a reference typed over the number offered; empty for none
    QTest::addColumn<QString>("shown");   // the field once the date is set to 13 December
    QTest::addColumn<QString>("words");   // what the success words say of it

    // Changing the date re-offers the number for that day: 261213, with count 0001 because no
    // receipt exists.
    QTest::newRow("the number offered") << "" << "TXN-261213-0001" << "\n\nTransaction No: TXN-261213-0001";
    // Text typed over the number survives the date change and is reported as "Reference:".
    QTest::newRow("a cheque number typed") << "CHQ 004411" << "CHQ 004411" << "\n\nReference: CHQ 004411";
}

// Opened on 16 December 2026, the receipt dated 13 December: the field shows
// the number the receipt is stored with, and the success words name it.
void TestFeeCollection::numberFollowsTheDateAndTheWordsNameIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, words);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 4100}});
    Counter counter;
    // No receipts yet, so today's first number, 0001, is offered.
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-261216-0001"));
    counter.admission->setText(QStringLiteral("ADM-1"));
    if (!typed.isEmpty())
        counter.reference->setText(typed);
    // The receipt is dated 13 December after any reference has been typed.
    counter.date->setDate(QDate(2026, 12, 13));
    // The field shows exactly what the receipt will be stored with.
    QCOMPARE(counter.reference->text(), shown);
    counter.paid->setText(QStringLiteral("1000"));
    counter.save();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #1 saved successfully for Session: 2026-2027") + words
                 + printedFrom(1, QDate(2026, 12, 13)));
    // Stored with the shown reference and the chosen date.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT ref_no, date FROM fee_receipts")),
             (QList<QStringList>{{shown, QStringLiteral("2026-12-13")}}));
    // Cleared, the form offers the next number of today.
    QCOMPARE(counter.date->date(), QDate(2026, 12, 16));
    // The next number of today is 0002, because receipt 1 now exists.
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-261216-0002"));
}

void TestFeeCollection::classWithoutStructureGetsGlobalDefault()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    // Class 7 has no structure for 2025-2026, so the global default applies.
    counter.admission->setText(QStringLiteral("ADM-2025-030"));
    QCOMPARE(counter.className->text(), QStringLiteral("Class 7"));
    // The default's single line, under its own name and amount.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Development Fund"), QStringLiteral("700.00")}}));
}

void TestFeeCollection::figuresWhenEarlierReceiptsExceedTheCart()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // 900 paid earlier against a cart of only 700.
    addReceipt(fixture, QStringLiteral("ADM-2025-030"), QStringLiteral("2025-2026"), 900, 0);
    Counter counter;

    counter.admission->setText(QStringLiteral("ADM-2025-030"));
    counter.discount->setText(QStringLiteral("10"));
    counter.paid->setText(QStringLiteral("20"));
    // The net payable stops at zero (700 − 900 shows 0.00), but the balance does not: 0 − 10 − 20
    // = −30.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("700.00"), QStringLiteral("900.00"), QStringLiteral("0.00"),
                                             QStringLiteral("-30.00")}));
}

void TestFeeCollection::feeTakenByHandStaysDueInLaterCarts_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("balance");       // stored on the October receipt; empty: refused
    QTest::addColumn<QStringList>("defaulter"); // the defaulters list's figures afterwards
    // Paying the 10,000 left settles the session, so the student leaves the defaulters list.
    QTest::newRow("the rest of it") << QStringLiteral("10000") << QStringLiteral("0") << QStringList();
    // 6,000 of the 10,000 leaves 4,000 owing, with 13,000 paid in all.
    QTest::newRow("part of it") << QStringLiteral("6000") << QStringLiteral("4000")
                                << QStringList{"17000.00", "0.00", "13000.00", "4000.00"};
    // 10,000.01 is a paisa above the due and is refused. The list then still shows 7,000 paid and
    // 10,000 outstanding.
    QTest::newRow("a paisa above the due") << QStringLiteral("10000.01") << QString()
                                           << QStringList{"17000.00", "0.00", "7000.00", "10000.00"};
}

void TestFeeCollection::feeTakenByHandStaysDueInLaterCarts()
{
    QFETCH(QString, paid);
    QFETCH(QString, balance);
    QFETCH(QStringList, defaulter);
    TestDatabase fixture;
    // The books as the school keeps them, each fee taken into "Cash Account".
    StatementsTest::createLedgerHeads(fixture);
    // In April 7,000: the 5,000 admission fee and 2,000 of tuition; 10,000 owed.
    admissionFeeTakenByHandInApril(fixture, QStringLiteral("7000"));
    // April's receipt: 17,000 charged, 7,000 paid, 10,000 left.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts")),
             (QList<QStringList>{{QStringLiteral("17000"), QStringLiteral("7000"), QStringLiteral("10000")}}));

    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    // A fresh recorder, so the April save's message is not among those checked below.
    ScriptedPrompts prompts;
    Counter counter;
    // October, same session, same student.
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // The admission fee stays in the cart, as a fee charged before: it has
    // no delete button, and the figures add up to what the family owes.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                      {kAdmissionFee, QStringLiteral("5000.00")}}));
    // Row 0, the structure's tuition, has a delete button. Row 1, a fee charged on an earlier
    // receipt, has none.
    QVERIFY(counter.cart->cellWidget(0, 2));
    QVERIFY(!counter.cart->cellWidget(1, 2));
    // The earlier charge is marked "Earlier" where the button would be.
    QCOMPARE(counter.cart->item(1, 2)->text(), QStringLiteral("Earlier"));
    QVERIFY(counter.cart->item(1, 0)->toolTip().startsWith(QStringLiteral("Charged on an earlier receipt")));
    // 17,000 charged in all, 7,000 paid earlier, 10,000 due.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("17000.00"), QStringLiteral("7000.00"),
                                             QStringLiteral("10000.00"), QStringLiteral("10000.00")}));

    counter.paid->setText(paid);
    counter.save();
    QCOMPARE(prompts.messages().size(), 1);
    // The refused row leaves a single Validation Failure message.
    if (balance.isEmpty()) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failure"));
        QVERIFY2(prompts.lastMessage().text.startsWith(
                     QStringLiteral("The Amount Paid Now (₹ 10000.01) is more than the Net Payable of ₹ 10000.00 "
                                    "for Session: 2026-2027, so the receipt was not saved.")),
                 qPrintable(prompts.lastMessage().text));
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
        // The net payable is left as it was.
        QCOMPARE(counter.netPayable->text(), QStringLiteral("10000.00"));
    } else {
        QCOMPARE(prompts.lastMessage().text,
                 QStringLiteral("Payment Receipt #2 saved successfully for Session: 2026-2027\n\nTransaction No: TXN-261006-0002") + printedFrom(2));
        // The receipt holds every fee of the session and owes what is left of them.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts WHERE id = 2")),
                 (QList<QStringList>{{QStringLiteral("17000"), paid, balance}}));
        // The new receipt holds both lines again: the structure's tuition and the earlier
        // admission fee.
        QCOMPARE(storedItems(fixture, 2), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                              {kAdmissionFee, QStringLiteral("5000.00")}}));
        // The next visit starts from what this one left due.
        counter.admission->setText(QStringLiteral("ADM-2026-001"));
        // The next net payable equals the stored balance in display form.
        QCOMPARE(counter.netPayable->text(), formatMoney(balance.toDouble()));
    }

    // The defaulters list and the dashboard read the balance left.
    QCOMPARE(defaulterFigures(QStringLiteral("ADM-2026-001")), defaulter);
    // The outstanding amount is the last defaulters figure, or 0 when the student is not listed.
    const qint64 owed = defaulter.isEmpty() ? 0 : toPaise(defaulter.last().toDouble());
    // The dashboard's pending dues match the defaulters list.
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), owed);
    // Every paisa taken is in the cash, as each of the books reads it.
    const qint64 taken = toPaise(7000) + (balance.isEmpty() ? 0 : toPaise(paid.toDouble()));
    // Each statement reader's cash figure must equal the money actually taken: the April 7,000,
    // plus the October payment when it was saved.
    StatementsTest::verifyEveryReaderStates(StatementsTest::cashAndBankAsOn(fixture.db(), Clock::today()), taken);
}

void TestFeeCollection::fineAfterPayingInFullIsDueAndTaken()
{
    TestDatabase fixture;
    // The whole 17,000 is paid in April, so nothing is left due.
    admissionFeeTakenByHandInApril(fixture, QStringLiteral("17000"));

    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    ScriptedPrompts prompts;
    {
        // Scoped, so this counter is gone before December's opens.
        Counter counter;
        counter.admission->setText(QStringLiteral("ADM-2026-001"));
        // 17,000 charged and 17,000 paid: nothing due.
        QCOMPARE(counter.figures(), (QStringList{QStringLiteral("17000.00"), QStringLiteral("17000.00"),
                                                 QStringLiteral("0.00"), QStringLiteral("0.00")}));
        // A fine raises both the total and the due by 200.
        counter.addFee(QStringLiteral("Late Fine"), QStringLiteral("200"));
        QCOMPARE(counter.figures(), (QStringList{QStringLiteral("17200.00"), QStringLiteral("17000.00"),
                                                 QStringLiteral("200.00"), QStringLiteral("200.00")}));
        counter.paid->setText(QStringLiteral("200"));
        counter.save();
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
        // 17,200 charged, 200 paid, 0 left.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts WHERE id = 2")),
                 (QList<QStringList>{{QStringLiteral("17200"), QStringLiteral("200"), QStringLiteral("0")}}));
    }

    // In December both fees stand in the cart once, settled; a fine added by
    // hand now is a new charge, though one of that name was charged before.
    Clock::setNow(QDateTime(QDate(2026, 12, 2), QTime(10, 0)));
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // The October fine now appears as an earlier charge beside the two fees, each listed once.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                      {kAdmissionFee, QStringLiteral("5000.00")},
                                                      {QStringLiteral("Late Fine"), QStringLiteral("200.00")}}));
    // All 17,200 is settled.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("17200.00"), QStringLiteral("17200.00"),
                                             QStringLiteral("0.00"), QStringLiteral("0.00")}));
    // A fine under the same name is a new 200 charge, not a repeat of the old one.
    counter.addFee(QStringLiteral("Late Fine"), QStringLiteral("200"));
    // Only 150 of it is paid.
    counter.paid->setText(QStringLiteral("150"));
    counter.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #3 saved successfully for Session: 2026-2027\n\nTransaction No: TXN-261202-0003") + printedFrom(3));
    // 17,400 − 17,200 − 150 = 50.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts WHERE id = 3")),
             (QList<QStringList>{{QStringLiteral("17400"), QStringLiteral("150"), QStringLiteral("50")}}));
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // Four lines now, two of them fines.
    QCOMPARE(counter.cart->rowCount(), 4);
    // Paid so far: 17,000 + 200 + 150 = 17,350, leaving 50.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("17400.00"), QStringLiteral("17350.00"),
                                             QStringLiteral("50.00"), QStringLiteral("50.00")}));
    // Total, discount, paid and outstanding: 17,400, 0.00, 17,350 and 50.
    QCOMPARE(defaulterFigures(QStringLiteral("ADM-2026-001")),
             (QStringList{"17400.00", "0.00", "17350.00", "50.00"}));
}

void TestFeeCollection::arrearsUnderAStructureLinesNameStayDue()
{
    // Last year's 2,500 of tuition, charged by hand: under the structure
    // line's own name it would be the structure's fee, charged once, so the
    // counter asks for a name of its own; under that name the family, paying
    // 12,000 in April, owes 2,500 until it is paid.
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 4, 12), QTime(10, 0)));
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                 {{QStringLiteral("Tuition Fee"), 12000}});
    ScriptedPrompts prompts;
    const QString arrears = QStringLiteral("Tuition Fee arrears 2025-2026");
    {
        Counter counter;
        counter.admission->setText(QStringLiteral("ADM-2026-001"));
        // The structure already has a "Tuition Fee" line, so this name is refused with "Input
        // Error".
        counter.addFee(QStringLiteral("Tuition Fee"), QStringLiteral("2500"));
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Input Error")});
        // The cart still holds only the structure's tuition.
        QCOMPARE(counter.cart->rowCount(), 1);
        // Under its own name the arrears line is accepted.
        counter.addFee(arrears, QStringLiteral("2500"));
        // 14,500 is charged and 12,000 paid, leaving 2,500.
        counter.paid->setText(QStringLiteral("12000"));
        counter.save();
        QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));
    }

    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // The arrears line comes back as an earlier charge beside the structure's tuition.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                      {arrears, QStringLiteral("2500.00")}}));
    // Marked "Earlier", so it cannot be deleted from the cart.
    QCOMPARE(counter.cart->item(1, 2)->text(), QStringLiteral("Earlier"));
    // 14,500 charged, 12,000 paid earlier, 2,500 due.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("14500.00"), QStringLiteral("12000.00"),
                                             QStringLiteral("2500.00"), QStringLiteral("2500.00")}));
    counter.paid->setText(QStringLiteral("2500"));
    counter.save();
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #2 saved successfully for Session: 2026-2027\n\nTransaction No: TXN-261006-0002") + printedFrom(2));
    // Paying the 2,500 settles the session.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts WHERE id = 2")),
             (QList<QStringList>{{QStringLiteral("14500"), QStringLiteral("2500"), QStringLiteral("0")}}));
}

void TestFeeCollection::feeChargedAtAnotherDeskMeanwhileIsStoredToo()
{
    TestDatabase fixture;
    admissionFeeTakenByHandInApril(fixture, QStringLiteral("7000"));
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    ScriptedPrompts prompts;
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // 10,000 is due; less the 4,000 typed, 6,000 is shown as the balance.
    counter.paid->setText(QStringLiteral("4000"));
    QCOMPARE(counter.balance->text(), QStringLiteral("6000.00"));

    // Meanwhile the other desk fines the student 200 and takes 100 of it.
    OtherDesk other(fixture.filePath());
    // The lines carry their kinds: the admission fee carried from April, the Late Fine newly
    // charged. That is 17,200 in all, with 100 paid.
    FeeReceipts::Receipt fine = otherDeskReceipt(QStringLiteral("ADM-2026-001"),
                                                 {{QStringLiteral("Tuition Fee"), 1200000},
                                                  {kAdmissionFee, 500000, FeeLedger::LineKind::Carried},
                                                  {QStringLiteral("Late Fine"), 20000, FeeLedger::LineKind::Charged}},
                                                 10000);
    // The helper defaults to 2025-2026 and 6 October 2025, so session and date are set to this
    // student's year and today.
    fine.session = QStringLiteral("2026-2027");
    fine.date = Clock::today();
    // The other desk's receipt is saved before this counter saves.
    QVERIFY(FeeReceipts::saveReceipt(other.db(), fine).ok);

    // This receipt holds the fine as well, and owes it.
    counter.save();
    // Stored balance: 17,200 less the earlier 7,000 and 100, less the 4,000 now, is 6,100.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Payment Receipt #3 saved successfully for Session: 2026-2027\n\nTransaction No: "
                            "TXN-261006-0002\n\nFinal Balance Due: 6100.00 (6000.00 was shown; this student's receipts of the "
                            "session changed meanwhile).")
                 + printedFrom(3));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT grand_total, paid_amount, balance FROM fee_receipts WHERE id = 3")),
             (QList<QStringList>{{QStringLiteral("17200"), QStringLiteral("4000"), QStringLiteral("6100")}}));
    // The fine the other desk charged is among this receipt's lines too.
    QCOMPARE(storedItems(fixture, 3), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                          {kAdmissionFee, QStringLiteral("5000.00")},
                                                          {QStringLiteral("Late Fine"), QStringLiteral("200.00")}}));
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // Previously paid: 7,000 + 100 + 4,000 = 11,100.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("17200.00"), QStringLiteral("11100.00"),
                                             QStringLiteral("6100.00"), QStringLiteral("6100.00")}));
}

void TestFeeCollection::correctionAfterPayingChangesTheDueByTheCorrection_data()
{
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QString>("paid");         // in April, of the 12,000 asked
    QTest::addColumn<QString>("netPayable");   // in October, after the correction
    // The office moves Class 5's 12,000 from "School / College Dues" to
    // "Tuition Fee" on the fee structure screen: nothing more is owed.
    QTest::newRow("structure corrected, paid in full") << "structure" << "12000" << "0.00";
    // The total stays 12,000, so only what is left of it is due: 12,000 − 5,000 = 7,000.
    QTest::newRow("structure corrected, paid in part") << "structure" << "5000" << "7000.00";
    // Class 5 had no structure of its own and paid the global default's
    // 12,000; then it is given its own, the same 12,000 as tuition.
    QTest::newRow("class given its own structure, paid in full") << "own structure" << "12000" << "0.00";
    // Same figures as the structure correction: the new structure's total is still 12,000.
    QTest::newRow("class given its own structure, paid in part") << "own structure" << "5000" << "7000.00";
    // The student is corrected from Class 5 to Class 6, whose tuition is
    // 13,000: the difference is owed.
    QTest::newRow("class corrected, paid in full") << "class" << "12000" << "1000.00";
    // Class 6's 13,000 less the 5,000 paid: 8,000.
    QTest::newRow("class corrected, paid in part") << "class" << "5000" << "8000.00";
}

void TestFeeCollection::correctionAfterPayingChangesTheDueByTheCorrection()
{
    QFETCH(QString, correction);
    QFETCH(QString, paid);
    QFETCH(QString, netPayable);
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 4, 12), QTime(10, 0)));
    // Both classes are registered, each with its last character as the class code.
    for (const char *name : {"Class 5", "Class 6"})
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, ?)"),
                             {QString::fromLatin1(name), QString::fromLatin1(name).right(1)}));
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    // In the "own structure" rows the 12,000 is filed under the global default, since Class 5 has
    // no structure of its own.
    addStructure(fixture, correction == QLatin1String("own structure") ? kGlobal : QStringLiteral("Class 5"),
                 QStringLiteral("2026-2027"), {{QStringLiteral("School / College Dues"), 12000}});
    // Class 6's 13,000 matters only in the rows that move the student to Class 6.
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2026-2027"),
                 {{QStringLiteral("Tuition Fee"), 13000}});
    ScriptedPrompts prompts;
    {
        Counter counter;
        counter.admission->setText(QStringLiteral("ADM-2026-001"));
        // The whole 12,000 is due in April.
        QCOMPARE(counter.netPayable->text(), QStringLiteral("12000.00"));
        counter.paid->setText(paid);
        counter.save();
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    }
    // April's receipt holds a single line, marked as coming from the structure.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT fee_name, line_kind FROM fee_receipt_items")),
             (QList<QStringList>{{QStringLiteral("School / College Dues"), QStringLiteral("structure")}}));

    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    if (correction == QLatin1String("class")) {
        // The class correction moves the student to Class 6 directly in the register.
        QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET class = 'Class 6'")));
    } else {
        // The session has a receipt: the save asks first, and the office means it.
        prompts.answerButton(QMessageBox::Yes);
        // On the structure screen, School / College Dues is emptied and Tuition Fee set to 12,000
        // for Class 5 in 2026-2027.
        saveStructureOnScreen(QStringLiteral("Class 5"), QStringLiteral("2026-2027"),
                              {{QStringLiteral("School / College Dues"), QString()},
                               {QStringLiteral("Tuition Fee"), QStringLiteral("12000")}});
        // mid(1) skips April's Success. The structure save warns about the session's receipts,
        // then confirms.
        QCOMPARE(prompts.messageTitles().mid(1),
                 (QStringList{QStringLiteral("Session Has Receipts"), QStringLiteral("Saved Successfully")}));
    }

    // The due moved by the correction alone, never by the whole year's fee.
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // Previously paid is still exactly the April payment.
    QCOMPARE(counter.previouslyPaid->text(), formatMoney(paid.toDouble()));
    QCOMPARE(counter.netPayable->text(), netPayable);
    prompts.clear();
    // 12,000 exceeds every row's net payable, so this save is always refused.
    counter.paid->setText(QStringLiteral("12000"));
    counter.save();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Failure")});
    // The refusal names the net payable after the correction.
    QVERIFY2(prompts.lastMessage().text.contains(QStringLiteral("more than the Net Payable of ₹ %1").arg(netPayable)),
             qPrintable(prompts.lastMessage().text));
    // The refused save stored nothing.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);

    // What is owed is taken, and settles the session; with nothing owed,
    // nothing is paid and no receipt is stored.
    prompts.clear();
    // The net payable itself is typed as the payment.
    counter.paid->setText(netPayable);
    counter.save();
    if (netPayable == QLatin1String("0.00")) {
        // With nothing owed, the counter reports "Nothing Paid" and stores no receipt.
        QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Nothing Paid")});
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
        return;
    }
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // The payment leaves the session settled.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance FROM fee_receipts WHERE id = 2")).toDouble(), 0.0);
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // Picked again, nothing is due.
    QCOMPARE(counter.netPayable->text(), QStringLiteral("0.00"));
}

void TestFeeCollection::fineAtTwoDesksAtOnceIsTwoCharges()
{
    // Paid in full in April; in October two desks hold the student at once,
    // and each fines the family the same "Late Fine" of 100.
    TestDatabase fixture;
    // Paid in full in April.
    admissionFeeTakenByHandInApril(fixture, QStringLiteral("17000"));
    Clock::setNow(QDateTime(QDate(2026, 10, 6), QTime(10, 0)));
    ScriptedPrompts prompts;
    {
        // Both counters pick the student before either saves. Each therefore sees only its own
        // fine as due.
        Counter first;
        Counter second;
        for (Counter *desk : {&first, &second}) {
            desk->admission->setText(QStringLiteral("ADM-2026-001"));
            desk->addFee(QStringLiteral("Late Fine"), QStringLiteral("100"));
            // Each desk shows its own 100 due.
            QCOMPARE(desk->netPayable->text(), QStringLiteral("100.00"));
        }
        // No payment is typed at either desk, so both receipts charge a fine and take no money.
        first.save();
        second.save();
        // Both saves succeed, in this order.
        QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Success"), QStringLiteral("Success")}));
    }
    // The second receipt holds the first desk's fine as carried, its own as
    // charged, and owes both.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT fee_name, printf('%.2f', amount), line_kind FROM fee_receipt_items "
                                         "WHERE receipt_id = 3 ORDER BY id")),
             (QList<QStringList>{{"Tuition Fee", "12000.00", "structure"},
                                 {kAdmissionFee, "5000.00", "carried"},
                                 {"Late Fine", "100.00", "carried"},
                                 {"Late Fine", "100.00", "charged"}}));
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2026-001"));
    // Both fines stand in the cart as separate lines.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Tuition Fee"), QStringLiteral("12000.00")},
                                                      {kAdmissionFee, QStringLiteral("5000.00")},
                                                      {QStringLiteral("Late Fine"), QStringLiteral("100.00")},
                                                      {QStringLiteral("Late Fine"), QStringLiteral("100.00")}}));
    // Both fines are owed: 200.
    QCOMPARE(counter.netPayable->text(), QStringLiteral("200.00"));
    // 17,200 charged, 17,000 paid in April, 200 outstanding.
    QCOMPARE(defaulterFigures(QStringLiteral("ADM-2026-001")), (QStringList{"17200.00", "0.00", "17000.00", "200.00"}));
    // The dashboard agrees with the defaulters list.
    QCOMPARE(toPaise(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues), toPaise(200));
}

void TestFeeCollection::studentGoneAtAnotherDeskIsRefusedAtTheSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted from the register") << "deleted";
    QTest::newRow("every record cleared") << "cleared";
}

void TestFeeCollection::studentGoneAtAnotherDeskIsRefusedAtTheSave()
{
    QFETCH(QString, how);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(QStringLiteral("3000"));
    // The 8,500 is read while the student still exists.
    QCOMPARE(counter.netPayable->text(), QStringLiteral("8500.00"));

    if (how == QLatin1String("deleted")) {
        // Deleted through another connection, while this counter still holds her cart.
        OtherDesk other(fixture.filePath());
        QSqlQuery remove(other.db());
        QVERIFY(remove.exec(QStringLiteral("DELETE FROM student_admissions WHERE admission_no = 'ADM-2025-001'")));
    } else {
        // Yes answers the console's confirmation box.
        prompts.answerButton(QMessageBox::Yes);
        clearallrecords console;
        // The console's verification field is filled in as it requires before the clear button
        // acts.
        child<QLineEdit>(&console, "txtVerifyCode")->setText(QStringLiteral("JSLRA IAG"));
        child<QPushButton>(&console, "btnExecuteTruncate")->click();
        // The console reports that the clear completed.
        QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Format Complete"));
        // Emptied, so only the save's own message is checked below.
        prompts.clear();
    }
    // Counted after the deletion or the clear; clearing also empties fee_receipts.
    const int receiptsBefore = fixture.count(QStringLiteral("fee_receipts"));
    // Saved with figures read before the student disappeared.
    counter.save();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Failure")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("No student has the Admission Number \"ADM-2025-001\" any more: the student was "
                            "deleted, or the records were cleared, at another desk. The receipt was not saved.\n\n"
                            "Pick the student again from the list."));
    // No receipt was added.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), receiptsBefore);
    // No item row is left without a receipt, so nothing was half written.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_receipt_items WHERE receipt_id NOT IN "
                                           "(SELECT id FROM fee_receipts)")).toInt(),
             0);
    // The counter no longer holds a cart for the student.
    QCOMPARE(counter.cart->rowCount(), 0);
    // The class field is emptied along with the cart.
    QVERIFY(counter.className->text().isEmpty());
}

void TestFeeCollection::failedReadsAreSaidAndTakeNoPayment_data()
{
    QTest::addColumn<QString>("breaking");   // a statement that makes one read fail
    QTest::addColumn<QString>("mending");    // and the one that mends it
    QTest::addColumn<QString>("words");      // how the counter says so
    // With fee_receipts renamed away, the student's earlier receipts cannot be read.
    QTest::newRow("the earlier receipts")
        << QStringLiteral("ALTER TABLE fee_receipts RENAME TO fee_receipts_away")
        << QStringLiteral("ALTER TABLE fee_receipts_away RENAME TO fee_receipts")
        << QStringLiteral("The student's earlier receipts of session 2025-2026 could not be read");
    // With the lines table renamed away, the same words are shown.
    QTest::newRow("the earlier receipts' lines")
        << QStringLiteral("ALTER TABLE fee_receipt_items RENAME TO fee_receipt_items_away")
        << QStringLiteral("ALTER TABLE fee_receipt_items_away RENAME TO fee_receipt_items")
        << QStringLiteral("The student's earlier receipts of session 2025-2026 could not be read");
    // The charges read, what the receipts settled not: the 30.00 of a
    // discount is not shown as nothing.
    QTest::newRow("what the receipts settled")
        << QStringLiteral("ALTER TABLE fee_receipts RENAME COLUMN discount TO discount_away")
        << QStringLiteral("ALTER TABLE fee_receipts RENAME COLUMN discount_away TO discount")
        << QStringLiteral("The student's earlier receipts of session 2025-2026 could not be read");
    // With the structure table renamed away, the words name the class and session whose structure
    // failed.
    QTest::newRow("the fee structure")
        << QStringLiteral("ALTER TABLE fee_structure_master RENAME TO fee_structure_away")
        << QStringLiteral("ALTER TABLE fee_structure_away RENAME TO fee_structure_master")
        << QStringLiteral("The fee structure of Class 5 for session 2025-2026 could not be read");
    // With the student table renamed away, the words name the number typed.
    QTest::newRow("the student")
        << QStringLiteral("ALTER TABLE student_admissions RENAME TO student_admissions_away")
        << QStringLiteral("ALTER TABLE student_admissions_away RENAME TO student_admissions")
        << QStringLiteral("The student with the Admission Number \"ADM-2025-001\" could not be read");
}

void TestFeeCollection::failedReadsAreSaidAndTakeNoPayment()
{
    QFETCH(QString, breaking);
    QFETCH(QString, mending);
    QFETCH(QString, words);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // Asha's earlier receipt settled 30.00: 10.00 paid and 20.00 of discount.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_receipts SET paid_amount = 10, discount = 20 WHERE id = 1")));
    // Built before anything breaks, so its construction reads all succeed.
    Counter counter;
    auto *notice = child<QLabel>(&counter.window, "lblCartNotice");

    // Broken before the student is picked, so only the reads made by the pick fail.
    QVERIFY(fixture.exec(breaking));
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    // Said where the cart would be, with the driver's words; no figure is
    // shown that the counter could not work out.
    QVERIFY(!notice->isHidden());
    // The notice starts with the failing read's words. The database driver's text follows, and
    // then advice.
    QVERIFY2(notice->text().startsWith(words + QStringLiteral(", so the counter shows no figures for the student and "
                                                              "takes no payment.\n\n")),
             qPrintable(notice->text()));
    QVERIFY2(notice->text().endsWith(QStringLiteral("\n\nPick the student again to try once more.")),
             qPrintable(notice->text()));
    // Nothing is put in the cart from a failed read.
    QCOMPARE(counter.cart->rowCount(), 0);
    const QString notRead = QStringLiteral("Not read");
    // Every figure reads "Not read" rather than 0.00.
    QCOMPARE(counter.figures(), (QStringList{notRead, notRead, notRead, notRead}));
    // No message box yet; the failure is shown only on the notice.
    QVERIFY(prompts.messages().isEmpty());

    // Mended meanwhile, the save still takes nothing on the figures not read.
    QVERIFY(fixture.exec(mending));
    // The payment is typed after the table is restored, but the counter still holds figures it
    // never read.
    counter.paid->setText(QStringLiteral("3000"));
    counter.save();
    // The save is refused in a single critical message.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    // The refusal repeats the notice word for word.
    QCOMPARE(prompts.lastMessage().text, notice->text());
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    // No item rows were written either.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 0);
    // The typed payment is kept for the retry.
    QCOMPARE(counter.paid->text(), QStringLiteral("3000"));

    // Picked again, the student's figures are read whole, and taken.
    counter.admission->clear();
    // Picking again reads everything afresh.
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    // The notice hides once the reads succeed.
    QVERIFY(notice->isHidden());
    counter.paid->setText(QStringLiteral("3000"));
    // 30 settled earlier (10 paid and 20 discount), 13,470 net, and 10,470 left after the 3,000.
    QCOMPARE(counter.figures(), (QStringList{QStringLiteral("13500.00"), QStringLiteral("30.00"),
                                             QStringLiteral("13470.00"), QStringLiteral("10470.00")}));
    counter.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The stored balance matches the figure shown.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance FROM fee_receipts WHERE id = 2")).toDouble(), 10470.0);
}

// The student's sessions, what the box offers and the other sessions owe,
// could not be read: said as the other reads are, and no payment taken on
// a counter that cannot show what else is owed.
void TestFeeCollection::sessionsNotReadAreSaidAndTakeNoPayment()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    auto *notice = child<QLabel>(&counter.window, "lblCartNotice");
    {
        // While this object lives, reads of due_paise from fee_student_dues are refused. The block
        // ends right after the pick, so only the pick is affected.
        const SqliteReadRefusal refusal(fixture.db(), QStringLiteral("fee_student_dues"), QStringLiteral("due_paise"));
        counter.admission->setText(QStringLiteral("ADM-2025-001"));
    }
    QVERIFY2(notice->text().startsWith(QStringLiteral("The sessions of the student with the Admission Number "
                                                      "\"ADM-2025-001\" could not be read, so the counter shows no "
                                                      "figures for the student and takes no payment.")),
             qPrintable(notice->text()));
    // The first figure, and so the rest, reads "Not read".
    QCOMPARE(counter.figures().first(), QStringLiteral("Not read"));
    counter.paid->setText(QStringLiteral("3000"));
    counter.save();
    // The save is refused as a database error.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    // No receipt is added.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);

    counter.admission->clear();
    // With the refusal lifted, picking again reads the sessions.
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    QVERIFY(notice->isHidden());
    // The normal 13,500 cart comes back.
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("13500.00"));
}

void TestFeeCollection::amountsRefused_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("message");
    // Letters are not an amount.
    QTest::newRow("payment in letters") << QStringLiteral("abc") << QString()
                                        << QStringLiteral("The Amount Paid Now is not a number: \"abc\".");
    // Figures no office could hold are no amount either, refused before any
    // conversion to paise.
    QTest::newRow("payment 1e30") << QStringLiteral("1e30") << QString()
                                  << QStringLiteral("The Amount Paid Now is not a number: \"1e30\".");
    // Infinity is refused in the same words.
    QTest::newRow("payment inf") << QStringLiteral("inf") << QString()
                                 << QStringLiteral("The Amount Paid Now is not a number: \"inf\".");
    // Eleven digits parse as a number but are refused as not one, since no office holds such a
    // figure.
    QTest::newRow("payment 1e11") << QStringLiteral("100000000000") << QString()
                                  << QStringLiteral("The Amount Paid Now is not a number: \"100000000000\".");
    // NaN is refused as a discount.
    QTest::newRow("discount nan") << QStringLiteral("100") << QStringLiteral("nan")
                                  << QStringLiteral("The Current Discount must be an amount of 0 or more: \"nan\".");
    QTest::newRow("discount 1e30") << QStringLiteral("100") << QStringLiteral("1e30")
                                   << QStringLiteral("The Current Discount must be an amount of 0 or more: \"1e30\".");
    // A negative payment gets the general message rather than the not-a-number one.
    QTest::newRow("negative payment") << QStringLiteral("-1") << QString()
                                      << QStringLiteral("Ensure a valid Admission Number, loaded fees, and a valid Paid Amount.");
    // A letter O in place of a zero is refused.
    QTest::newRow("discount in letters") << QStringLiteral("100") << QStringLiteral("5O")
                                         << QStringLiteral("The Current Discount must be an amount of 0 or more: \"5O\".");
    // A negative discount is refused.
    QTest::newRow("negative discount") << QStringLiteral("100") << QStringLiteral("-50")
                                       << QStringLiteral("The Current Discount must be an amount of 0 or more: \"-50\".");
}

void TestFeeCollection::amountsRefused()
{
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QString, message);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(paid);
    counter.discount->setText(discount);
    counter.save();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failure"));
    QVERIFY2(prompts.lastMessage().text.startsWith(message), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    // The typed payment is left in its field.
    QCOMPARE(counter.paid->text(), paid);
    // The cart keeps both of its lines.
    QCOMPARE(counter.cart->rowCount(), 2);
}

void TestFeeCollection::paymentsUpToTheDueStored_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QStringList>("stored");   // discount, paid_amount, balance
    // A discount with no payment is still saved as a receipt: 8,500 − 200 = 8,300.
    QTest::newRow("nothing paid, a discount") << QString() << QStringLiteral("200")
                                              << QStringList{QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("8300")};
    // The thousands separator is accepted: 8,000 + 500 is exactly the 8,500 due.
    QTest::newRow("exactly the due") << QStringLiteral("8,000") << QStringLiteral("500")
                                     << QStringList{QStringLiteral("500"), QStringLiteral("8000"), QStringLiteral("0")};
    // Paise are kept: 8,500 − 0.2 − 0.1 = 8,499.7.
    QTest::newRow("paise") << QStringLiteral("0.1") << QStringLiteral("0.2")
                           << QStringList{QStringLiteral("0.2"), QStringLiteral("0.1"), QStringLiteral("8499.7")};
}

void TestFeeCollection::paymentsUpToTheDueStored()
{
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QStringList, stored);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;

    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(paid);
    counter.discount->setText(discount);
    counter.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT discount, paid_amount, balance FROM fee_receipts WHERE id = 2")),
             QList<QStringList>{stored});
}

void TestFeeCollection::overpaymentRefusedNamingTheDue_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<qint64>("paidMeanwhile");   // paise another desk takes from Asha after she was picked
    QTest::addColumn<QString>("message");        // how the refusal begins
    QTest::addColumn<QString>("due");            // the Net Payable shown afterwards
    // In the first two rows the school's pending dues are her 8,500 plus 11,700 owed by others:
    // 20,200.
    QTest::addColumn<double>("duesBefore");      // the dashboard's Pending Dues before the due is paid
    // Asha's cart is 13,500.00 (her class's structure is 18,500.00 with the
    // admission fee, which the cart leaves out); 5,000.00 was settled before.
    QTest::newRow("the rest of the structure with the admission fee")
        << QStringLiteral("13,500") << QString() << qint64(0)
        << QStringLiteral("The Amount Paid Now (₹ 13500.00) is more than the Net Payable of ₹ 8500.00 for Session: "
                          "2025-2026, so the receipt was not saved.\n\nThe Net Payable is")
        << QStringLiteral("8500.00") << 20200.0;
    // 8,000 + 500.01 = 8,500.01, a paisa over the due.
    QTest::newRow("payment and discount together")
        << QStringLiteral("8,000") << QStringLiteral("500.01") << qint64(0)
        << QStringLiteral("The Amount Paid Now and the Current Discount together (₹ 8500.01) are more than the Net "
                          "Payable of ₹ 8500.00 for Session: 2025-2026, so the receipt was not saved.\n\n")
        << QStringLiteral("8500.00") << 20200.0;
    // Another desk takes 1,000 meanwhile, so the due drops to 7,500 and the dashboard to 7,500 +
    // 11,700 = 19,200.
    QTest::newRow("the due paid at another desk meanwhile")
        << QStringLiteral("8500") << QString() << qint64(100000)
        << QStringLiteral("The Amount Paid Now (₹ 8500.00) is more than the Net Payable of ₹ 7500.00 for Session: "
                          "2025-2026, so the receipt was not saved.\n\n(₹ 8500.00 was shown; this student's "
                          "receipts of the session changed meanwhile.)\n\n")
        << QStringLiteral("7500.00") << 19200.0;
}

void TestFeeCollection::overpaymentRefusedNamingTheDue()
{
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(qint64, paidMeanwhile);
    QFETCH(QString, message);
    QFETCH(QString, due);
    QFETCH(double, duesBefore);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // Her earlier receipt under her number as stored, as the counter writes
    // it. The school owes 11,700 besides her 8,500 (less what another desk
    // takes meanwhile): 11,000 of Bharat's 2024-2025 and 700 of Esha's.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_receipts SET admission_no = 'ADM-2025-001' WHERE id = 1")));
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(paid);
    counter.discount->setText(discount);
    // The other desk saves after the payment is typed, so the 8,500 on screen is already stale.
    if (paidMeanwhile > 0) {
        OtherDesk other(fixture.filePath());
        QVERIFY(FeeReceipts::saveReceipt(other.db(), otherDeskReceipt(QStringLiteral("ADM-2025-001"),
                                                                      {{QStringLiteral("Tuition Fee"), 1200000},
                                                                       {QStringLiteral("Examination Fees"), 150000}},
                                                                      paidMeanwhile))
                    .ok);
    }
    // Counted after the other desk's save.
    const int receiptsBefore = fixture.count(QStringLiteral("fee_receipts"));

    counter.save();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Failure"));
    QVERIFY2(prompts.lastMessage().text.startsWith(message), qPrintable(prompts.lastMessage().text));
    // Every refusal ends with advice for a fee the cart does not hold.
    QVERIFY2(prompts.lastMessage().text.endsWith(QStringLiteral("to collect a fee the cart does not hold, add it with "
                                                                "\"+ Add Fee\" first.")),
             qPrintable(prompts.lastMessage().text));
    // Nothing stored; the form keeps what was typed and shows the due as it
    // stands now.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), receiptsBefore);
    QCOMPARE(counter.paid->text(), paid);
    QCOMPARE(counter.discount->text(), discount);
    QCOMPARE(counter.cart->rowCount(), 2);
    // After the refusal, the net payable is refreshed to the due as it stands now.
    QCOMPARE(counter.netPayable->text(), due);
    const QDate today = Clock::today();
    // Checked before the due is paid.
    QCOMPARE(loadDashboardFigures(fixture.db(), today).pendingDues, duesBefore);

    // The due itself is taken, and nothing of hers remains due anywhere.
    counter.discount->clear();
    // The due itself is paid.
    counter.paid->setText(due);
    counter.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance FROM fee_receipts ORDER BY id DESC LIMIT 1")).toDouble(),
             0.0);
    const DashboardFigures figures = loadDashboardFigures(fixture.db(), today);
    // Only the 11,700 owed by others remains.
    QVERIFY2(paymentTileText(figures).endsWith(QStringLiteral("Pending Dues: ₹ 11700.00")),
             qPrintable(paymentTileText(figures)));
}

void TestFeeCollection::emptyCartSaysWhy()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // A student with no class, in a session that has no structure.
    addStudent(fixture, QStringLiteral("ADM-2025-050"), QStringLiteral("Farah Khan"), QString(), QString(),
               QStringLiteral("2018-2019"));
    Counter counter;
    auto *notice = child<QLabel>(&counter.window, "lblCartNotice");
    // Every empty-cart notice ends with this advice.
    const QString advice = QStringLiteral("\n\nSet the fees in Fee Structure Master, or add them here with "
                                          "\"+ Add Fee\".");
    // Hidden at opening.
    QVERIFY(notice->isHidden());

    // Neither Class 9 nor the whole institution has fees for 2018-2019.
    counter.admission->setText(QStringLiteral("ADM-2018-003"));
    QCOMPARE(counter.cart->rowCount(), 0);
    QVERIFY(!notice->isHidden());
    // Both the class structure and the global default are named as missing.
    QCOMPARE(notice->text(), QStringLiteral("There is no fee structure for Class 9 in session 2018-2019, nor a "
                                            "\"College Default (Global)\" one, so the cart is empty.")
                                 + advice);

    // A line added by hand covers the word; taking it out shows it again.
    counter.addFee(QStringLiteral("Bus Fee"), QStringLiteral("600"));
    QCOMPARE(counter.cart->rowCount(), 1);
    QVERIFY(notice->isHidden());
    // Row 0's delete button removes the hand line.
    counter.cart->cellWidget(0, 2)->findChild<QPushButton *>()->click();
    QVERIFY(!notice->isHidden());

    // A student without a class.
    counter.admission->setText(QStringLiteral("ADM-2025-050"));
    // A student without a class gets different wording.
    QCOMPARE(notice->text(), QStringLiteral("The student has no class, and there is no \"College Default (Global)\" "
                                            "fee structure in session 2018-2019, so the cart is empty.")
                                 + advice);

    // Carts that are filled, from the class or the global default, and an
    // emptied form say nothing.
    for (const QString &number : {QStringLiteral("ADM-2025-001"), QStringLiteral("ADM-2025-030"), QString()}) {
        // Picked again to bring the notice back before each case.
        counter.admission->setText(QStringLiteral("ADM-2018-003"));
        QVERIFY(!notice->isHidden());
        counter.admission->setText(number);
        // The number is printed when a case fails.
        QVERIFY2(notice->isHidden(), qPrintable(number));
    }
    counter.admission->setText(QStringLiteral("ADM-2018-003"));
    // The Clear button hides the notice.
    child<QPushButton>(&counter.window, "btnClear")->click();
    QVERIFY(notice->isHidden());

    // A structure that cannot be read says nothing about what it holds: the
    // word over the cart is that it could not be read.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_structure_master RENAME TO fee_structure_elsewhere")));
    counter.admission->setText(QStringLiteral("ADM-2018-003"));
    // The cart stays empty when the structure cannot be read.
    QCOMPARE(counter.cart->rowCount(), 0);
    QVERIFY(!notice->isHidden());
    QVERIFY2(notice->text().startsWith(QStringLiteral("The fee structure of Class 9 for session 2018-2019 could not be "
                                                      "read")),
             qPrintable(notice->text()));
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeCollection::extraFeeLinesAndFeeHeads()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-030"));   // one line of 700

    // Choosing a head fills in its stored amount, 600.00.
    counter.feeTerm->setCurrentIndex(counter.feeTerm->findText(QStringLiteral("Bus Fee")));
    QCOMPARE(counter.feeAmount->text(), QStringLiteral("600.00"));
    // The Add Fee button adds the chosen head at that amount.
    child<QPushButton>(&counter.window, "btnAddFee")->click();
    // "bus fee" differs only in case: the line keeps the typed spelling and 650, and no head is
    // created.
    counter.addFee(QStringLiteral("bus fee"), QStringLiteral("650"));
    // The name is trimmed, and a new head is created with the amount 300.5.
    counter.addFee(QStringLiteral(" Hostel Laundry "), QStringLiteral("300.5"));

    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Development Fund"), QStringLiteral("700.00")},
                                                      {QStringLiteral("Bus Fee"), QStringLiteral("600.00")},
                                                      {QStringLiteral("bus fee"), QStringLiteral("650.00")},
                                                      {QStringLiteral("Hostel Laundry"), QStringLiteral("300.50")}}));
    // 700 + 600 + 650 + 300.50 = 2,250.50.
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("2250.50"));
    // Only the new name became a head; an existing head keeps its amount.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT fee_name, amount FROM fee_master ORDER BY fee_name")),
             (QList<QStringList>{{QStringLiteral("Annual Day"), QStringLiteral("250")},
                                 {QStringLiteral("Bus Fee"), QStringLiteral("600")},
                                 {QStringLiteral("Hostel Laundry"), QStringLiteral("300.5")}}));
    // The placeholder plus three heads.
    QCOMPARE(comboItems(counter.feeTerm).size(), 4);
    // The entry is reset after each line added.
    QCOMPARE(counter.feeTerm->currentIndex(), 0);
    QCOMPARE(counter.feeTerm->currentText(), QStringLiteral("--- Type New Fee or Select ---"));
    QVERIFY(counter.feeAmount->text().isEmpty());

    // The row's delete button takes its own line out.
    auto *remove = counter.cart->cellWidget(1, 2)->findChild<QPushButton *>();
    QVERIFY(remove);
    QCOMPARE(remove->toolTip(), QStringLiteral("Delete Fee"));
    // Removes row 1, the 600 Bus Fee.
    remove->click();
    QCOMPARE(counter.cart->rowCount(), 3);
    QCOMPARE(counter.cart->item(1, 0)->text(), QStringLiteral("bus fee"));
    // 2,250.50 − 600 = 1,650.50.
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("1650.50"));

    counter.paid->setText(QStringLiteral("1650.50"));
    counter.save();
    // The removed line is not stored.
    QCOMPARE(storedItems(fixture, 2),
             (QList<QStringList>{{QStringLiteral("Development Fund"), QStringLiteral("700.00")},
                                 {QStringLiteral("bus fee"), QStringLiteral("650.00")},
                                 {QStringLiteral("Hostel Laundry"), QStringLiteral("300.50")}}));
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
}

void TestFeeCollection::extraFeeLineRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    // The placeholder's own text is not a name.
    QTest::newRow("placeholder name") << QStringLiteral("--- Type New Fee or Select ---") << QStringLiteral("100");
    // A blank name.
    QTest::newRow("no name") << QStringLiteral("  ") << QStringLiteral("100");
    // Zero is refused.
    QTest::newRow("zero") << QStringLiteral("Fine") << QStringLiteral("0");
    // Letters as an amount.
    QTest::newRow("letters") << QStringLiteral("Fine") << QStringLiteral("ten");
    // A negative amount.
    QTest::newRow("negative") << QStringLiteral("Fine") << QStringLiteral("-20");
    // No amount at all.
    QTest::newRow("no amount") << QStringLiteral("Fine") << QString();
}

void TestFeeCollection::extraFeeLineRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, amount);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-030"));

    counter.addFee(name, amount);
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Input Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please provide a valid Fee Name and amount."));
    // The cart keeps only its Development Fund line.
    QCOMPARE(counter.cart->rowCount(), 1);
    // No head was written.
    QCOMPARE(fixture.count(QStringLiteral("fee_master")), 2);
}

void TestFeeCollection::extraFeeLineNotAddedWhenItsHeadCannotBeStored()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-030"));   // one line of 700
    // The trigger makes every insert into fee_master fail.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_head BEFORE INSERT ON fee_master BEGIN "
                                        "SELECT RAISE(ABORT, 'fee head refused by test'); END")));

    // A new name must become a head first: failing that, the cart does not
    // take the line, and the name and amount stay for another try.
    counter.addFee(QStringLiteral("Hostel Laundry"), QStringLiteral("300"));
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    // The message includes the database's own words.
    QVERIFY2(prompts.lastMessage().text.startsWith(
                 QStringLiteral("The fee \"Hostel Laundry\" was not added: fee head refused by test")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(counter.cart->rowCount(), 1);
    QCOMPARE(counter.grandTotal->text(), QStringLiteral("700.00"));
    // Name and amount are kept for another try.
    QCOMPARE(counter.feeTerm->currentText(), QStringLiteral("Hostel Laundry"));
    QCOMPARE(counter.feeAmount->text(), QStringLiteral("300"));
    // No head was stored.
    QCOMPARE(fixture.count(QStringLiteral("fee_master")), 2);

    // A head already there in another letter case needs no write.
    counter.addFee(QStringLiteral("bus fee"), QStringLiteral("650"));
    // The head exists in another case, so no insert is made and the trigger is never reached.
    QCOMPARE(counter.cart->rowCount(), 2);
    // No new message.
    QCOMPARE(prompts.messages().size(), 1);

    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER refuse_head")));
    // With the trigger gone, the same line goes in.
    counter.addFee(QStringLiteral("Hostel Laundry"), QStringLiteral("300"));
    QCOMPARE(counter.cartLines().last(), (QStringList{QStringLiteral("Hostel Laundry"), QStringLiteral("300.00")}));
    // The head is stored with 300.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT amount FROM fee_master WHERE fee_name = 'Hostel Laundry'")).toDouble(),
             300.0);
    // Still only the one earlier message.
    QCOMPARE(prompts.messages().size(), 1);
}

void TestFeeCollection::pickingFromListAndBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.window.show();
    // The list must be on screen for visualRect and the mouse clicks to work.
    QVERIFY(QTest::qWaitForWindowExposed(&counter.window, ScreenTest::kNoTimeLimit));

    // The search matches part of a name, ignoring letter case.
    counter.search->setText(QStringLiteral("bose"));
    QCOMPARE(counter.listedNumbers(), QStringList{QStringLiteral("ADM-2025-030")});
    // It also matches by number: three students' numbers contain "adm-2025".
    counter.search->setText(QStringLiteral("adm-2025"));
    QCOMPARE(counter.listedNumbers().size(), 3);

    // Column 1 of the second filtered row.
    const QModelIndex second = counter.list->model()->index(1, 1);
    const QPoint at = counter.list->visualRect(second).center();
    QTest::mouseClick(counter.list->viewport(), Qt::LeftButton, {}, at);
    // The double click is what picks the student.
    QTest::mouseDClick(counter.list->viewport(), Qt::LeftButton, {}, at);
    // The number field takes column 0 of the clicked row.
    QCOMPARE(counter.admission->text(), counter.list->model()->index(1, 0).data().toString());
    // Focus moves to the amount paid.
    QCOMPARE(counter.window.focusWidget(), counter.paid);

    counter.students->setCurrentIndex(counter.students->findText(QStringLiteral("Bharat Das (ADM-2024-014)")));
    // Picking from the box fills in the number.
    QCOMPARE(counter.admission->text(), QStringLiteral("ADM-2024-014"));
    QCOMPARE(counter.className->text(), QStringLiteral("Class 6"));
    counter.students->setCurrentIndex(0);
    // Returning the box to its placeholder empties the number and the cart.
    QVERIFY(counter.admission->text().isEmpty());
    QCOMPARE(counter.cart->rowCount(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeCollection::failedSaveWritesNothingAndKeepsForm_data()
{
    QTest::addColumn<bool>("atCommit");
    QTest::addColumn<QString>("message");
    // The second line's insert fails.
    QTest::newRow("second line") << false << QStringLiteral("Item failed: line refused by test");
    // The commit fails on a foreign key.
    QTest::newRow("commit") << true << QStringLiteral("Receipt failed: FOREIGN KEY constraint failed");
}

void TestFeeCollection::failedSaveWritesNothingAndKeepsForm()
{
    QFETCH(bool, atCommit);
    QFETCH(QString, message);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    // The failure is armed before the save.
    if (atCommit)
        failReceiptCommit(fixture);
    else
        failReceiptLine(fixture, 2);

    counter.admission->setText(QStringLiteral("ADM-2025-001"));
    counter.paid->setText(QStringLiteral("3000"));
    counter.save();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY2(prompts.lastMessage().text.startsWith(message), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    // No lines were written.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 0);
    QCOMPARE(counter.admission->text(), QStringLiteral("ADM-2025-001"));
    QCOMPARE(counter.paid->text(), QStringLiteral("3000"));
    QCOMPARE(counter.cart->rowCount(), 2);
    // The form is intact, and the offered number has not moved on.
    QCOMPARE(counter.reference->text(), QStringLiteral("TXN-251006-0002"));
}

void TestFeeCollection::refreshesReloadLists()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-030"));
    // A hand line, to show whether a refresh rebuilds the cart.
    counter.addFee(QStringLiteral("Bus Fee"), QStringLiteral("600"));
    // Written after construction.
    addStudent(fixture, QStringLiteral("ADM-2025-040"), QStringLiteral("Aarav Jain"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    fixture.exec(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES ('Picnic', 400)"));

    // What the main window calls on each activation: the box only.
    counter.window.loadStudentCombo();
    // The refill lists the new student first by name.
    QCOMPARE(counter.students->itemText(1), QStringLiteral("Aarav Jain (ADM-2025-040)"));
    // The box returns to its placeholder, but the number and the cart stay as they were.
    QCOMPARE(counter.students->currentIndex(), 0);
    QCOMPARE(counter.admission->text(), QStringLiteral("ADM-2025-030"));
    QCOMPARE(counter.cart->rowCount(), 2);
    // The searchable list is not refreshed by the box refill.
    QCOMPARE(counter.listedNumbers().size(), 5);

    // Showing reloads everything and rebuilds the cart from the structure.
    counter.window.show();
    // Showing reloads the list.
    QCOMPARE(counter.listedNumbers().size(), 6);
    // The fee heads are reloaded too.
    QVERIFY(comboItems(counter.feeTerm).contains(QStringLiteral("Picnic")));
    // The cart is rebuilt from the structure, and the hand line is gone.
    QCOMPARE(counter.cartLines(), (QList<QStringList>{{QStringLiteral("Development Fund"), QStringLiteral("700.00")}}));
    // The box selects the student in the number field.
    QCOMPARE(counter.students->currentText(), QStringLiteral("Esha Bose (ADM-2025-030)"));
}

// Every showing of the counter read the fee heads again, though as a rule
// nothing is written between two showings: they are read again only when
// the file changed, and either way no head is chosen at the next showing.
void TestFeeCollection::feeHeadsReadAgainOnlyAfterAWrite()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.window.show();
    // Records every statement run on this connection from here on.
    SqlWatch watch(fixture.db());
    // Counts statements that read fee_master.
    const auto reads = [&watch] { return watch.containing(QStringLiteral("FROM fee_master")).size(); };
    const QStringList heads = comboItems(counter.feeTerm);
    QVERIFY(heads.contains(QStringLiteral("Bus Fee")));

    // A head is chosen so the next showing can be seen to drop it.
    counter.feeTerm->setCurrentIndex(counter.feeTerm->findText(QStringLiteral("Bus Fee")));
    QCOMPARE(counter.feeAmount->text(), QStringLiteral("600.00"));
    counter.window.close();
    counter.window.show();
    // Nothing was written, so nothing was read.
    QCOMPARE(reads(), 0);
    QCOMPARE(comboItems(counter.feeTerm), heads);
    // No head is chosen: index -1 and blank text.
    QCOMPARE(counter.feeTerm->currentIndex(), -1);
    QCOMPARE(counter.feeTerm->currentText(), QString());

    // A name typed with Return goes into the box, not into the file: the
    // next showing reads the heads again and the name is gone.
    counter.feeTerm->setFocus();
    counter.feeTerm->lineEdit()->setText(QStringLiteral("Typed Only"));
    // Return in the editable box adds the typed text as an item.
    QTest::keyClick(counter.feeTerm->lineEdit(), Qt::Key_Return);
    QVERIFY(comboItems(counter.feeTerm).contains(QStringLiteral("Typed Only")));
    counter.window.close();
    counter.window.show();
    // This showing reads the heads once and drops the typed item.
    QCOMPARE(reads(), 1);
    QCOMPARE(comboItems(counter.feeTerm), heads);

    // Another desk adds a head: the next showing reads the heads again.
    {
        // A separate connection, as another desk would have.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_desk"));
        other.setDatabaseName(fixture.filePath());
        QVERIFY(other.open());
        QSqlQuery write(other);
        QVERIFY(write.exec(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES ('Picnic', 400)")));
    }
    // Removed after the connection object has gone out of scope.
    QSqlDatabase::removeDatabase(QStringLiteral("other_desk"));
    // A head is chosen again before the next showing.
    counter.feeTerm->setCurrentIndex(counter.feeTerm->findText(QStringLiteral("Bus Fee")));
    counter.window.close();
    counter.window.show();
    // The other connection's write leads to a second read.
    QCOMPARE(reads(), 2);
    QVERIFY(comboItems(counter.feeTerm).contains(QStringLiteral("Picnic")));
    // Again, nothing is chosen after the showing.
    QCOMPARE(counter.feeTerm->currentIndex(), -1);
    QCOMPARE(counter.feeTerm->currentText(), QString());
}

void TestFeeCollection::longStudentListLeavesSavesFree()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    // 600 more students, numbered ADM-2020-000 to ADM-2020-599.
    for (int i = 0; i < 600; ++i)
        addStudent(fixture, QStringLiteral("ADM-2020-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Student %1").arg(i),
                   QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2025-2026"));
    Counter counter;
    // 605 is well past the 256-row batches in which QSqlQueryModel fetches lazily, which is why
    // the length matters here.
    QCOMPARE(counter.listedNumbers().size(), 605);

    // Another connection on the same file writes meanwhile (as the ledger
    // heads screen does); the counter's next receipt must still go in.
    {
        // Another connection writes while the long list is loaded.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_writer"));
        other.setDatabaseName(fixture.filePath());
        QVERIFY(other.open());
        QSqlQuery write(other);
        QVERIFY(write.exec(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES ('Picnic', 400)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_writer"));

    // The last of the 600.
    counter.admission->setText(QStringLiteral("ADM-2020-599"));
    counter.paid->setText(QStringLiteral("100"));
    counter.save();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The fixture's receipt and this one.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 2);
}

void TestFeeCollection::returnKeys()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fillSchool(fixture);
    Counter counter;
    counter.admission->setText(QStringLiteral("ADM-2025-030"));

    counter.feeTerm->setEditText(QStringLiteral("Bus Fee"));
    counter.feeAmount->setText(QStringLiteral("600"));
    // Return in the amount field adds the fee.
    QTest::keyClick(counter.feeAmount, Qt::Key_Return);
    // The Development Fund line plus the new one.
    QCOMPARE(counter.cart->rowCount(), 2);

    counter.discount->setText(QStringLiteral("100"));
    // Return in the discount field saves: a receipt with a discount and no payment.
    QTest::keyClick(counter.discount, Qt::Key_Return);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The save cleared the form, so the student is picked again.
    counter.admission->setText(QStringLiteral("ADM-2025-030"));
    counter.paid->setText(QStringLiteral("50"));
    // Return in the paid field saves too.
    QTest::keyClick(counter.paid, Qt::Key_Return);
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Success"), QStringLiteral("Success")}));
    // The fixture's receipt plus two.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 3);
}

// Builds the QApplication the widgets need and runs each private slot in turn, calling cleanup()
// after each.
QTEST_MAIN(TestFeeCollection)
#include "tst_feecollection.moc"
