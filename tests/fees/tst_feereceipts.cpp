// Fee receipts without widgets: the offered transaction number, and a receipt saved whole or not at all.
#include "accounts/paymentreportsreprint.h"
#include "core/database.h"
#include "fees/dailyfeereportdata.h"
#include "fees/feereceiptdocument.h"
#include "fees/feereceipts.h"
#include "feetestutil.h"
#include "support/sqlwatch.h"

#include <QTextDocument>

using namespace FeeTest;
using FeeLedger::CartLine;
using FeeReceipts::Receipt;
using FeeReceipts::SaveResult;

namespace {

// The student the sample receipts are for: a receipt is saved only for a
// student on the register.
void admitSampleStudent(const TestDatabase &fixture)
{
    addStudent(fixture, QStringLiteral("ADM-2025-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
}

// Lines of the structure, the last of several charged by hand.
Receipt sampleReceipt(int lineCount)
{
    Receipt receipt;
    receipt.admissionNo = QStringLiteral("ADM-2025-001");
    for (int i = 0; i < lineCount; ++i)
        receipt.lines << CartLine{QStringLiteral("Fee %1").arg(lineCount - i), qint64(100050) * (i + 1),
                                  i > 0 && i == lineCount - 1 ? FeeLedger::LineKind::Charged
                                                              : FeeLedger::LineKind::Structure};
    receipt.grandTotal = FeeLedger::cartTotal(receipt.lines);
    receipt.discount = 5025;
    receipt.paid = 100000;
    receipt.balance = receipt.grandTotal - receipt.discount - receipt.paid;
    receipt.paymentMode = QStringLiteral("Online / UPI");
    receipt.refNo = QStringLiteral(" UPI 42 ");
    receipt.date = QDate(2025, 10, 6);
    receipt.session = QStringLiteral("2025-2026");
    return receipt;
}

// Bala's tuition of 4,100 for the session, 1,000 paid in cash on 1 March
// 2027.
SaveResult payBalasTuition(const TestDatabase &fixture, const QString &session)
{
    Receipt receipt;
    receipt.admissionNo = QStringLiteral("ADM-7");
    receipt.lines << CartLine{QStringLiteral("Tuition Fee"), 410000, FeeLedger::LineKind::Structure};
    receipt.paid = 100000;
    receipt.paymentMode = QStringLiteral("Cash");
    receipt.date = QDate(2027, 3, 1);
    receipt.session = session;
    return FeeReceipts::saveReceipt(fixture.db(), receipt);
}

} // namespace

class TestFeeReceipts : public QObject
{
    Q_OBJECT

private slots:
    void transactionNumberFollowsHighestId_data();
    void transactionNumberFollowsHighestId();
    void noNumberWithoutConnection();
    void receiptAndLinesStoredInCartOrder();
    void offeredNumberMovesOnTypedReferencesStayAsTyped();
    void olderFilesOpenAndTheirReceiptsStayReadable_data();
    void olderFilesOpenAndTheirReceiptsStayReadable();
    void balanceWorkedOutFromWhatWasPaidAtSave_data();
    void balanceWorkedOutFromWhatWasPaidAtSave();
    void carriedLinesAreTheChargesReadUnderTheLock();
    void lookUpsServedByIndexesMadeOnce();
    void failureLeavesNoReceipt_data();
    void failureLeavesNoReceipt();
    void receiptKeepsWhatItWasIssuedWith_data();
    void receiptKeepsWhatItWasIssuedWith();
    void rollNumberStoredFromTheRecordOfTheClass_data();
    void rollNumberStoredFromTheRecordOfTheClass();
    void olderReceiptIsItsStudentsInAnyCaseAndSpacing_data();
    void olderReceiptIsItsStudentsInAnyCaseAndSpacing();
};

void TestFeeReceipts::transactionNumberFollowsHighestId_data()
{
    QTest::addColumn<int>("highestId");
    QTest::addColumn<QString>("number");
    QTest::newRow("empty table") << 0 << QStringLiteral("TXN-260314-0001");
    QTest::newRow("after id 57") << 57 << QStringLiteral("TXN-260314-0058");
    QTest::newRow("five digits in full") << 12344 << QStringLiteral("TXN-260314-12345");
}

void TestFeeReceipts::transactionNumberFollowsHighestId()
{
    QFETCH(int, highestId);
    QFETCH(QString, number);
    TestDatabase fixture;
    if (highestId > 0) {
        fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no) VALUES (3, 'A')"));
        fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no) VALUES (?, 'B')"), {highestId});
    }
    QCOMPARE(FeeReceipts::transactionNumber(fixture.db(), QDate(2026, 3, 14)), number);
}

void TestFeeReceipts::noNumberWithoutConnection()
{
    TestDatabase fixture;
    QSqlDatabase db = fixture.db();
    db.close();
    QVERIFY(FeeReceipts::transactionNumber(db, QDate(2026, 3, 14)).isEmpty());
}

void TestFeeReceipts::receiptAndLinesStoredInCartOrder()
{
    TestDatabase fixture;
    admitSampleStudent(fixture);
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no) VALUES (57, 'OLD')"));
    const Receipt receipt = sampleReceipt(5);

    const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.receiptId, qint64(58));

    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, grand_total, discount, paid_amount, balance, "
                                         "payment_mode, ref_no, date, academic_session FROM fee_receipts WHERE id = 58")),
             (QList<QStringList>{{QStringLiteral("ADM-2025-001"), QStringLiteral("15007.5"), QStringLiteral("50.25"),
                                  QStringLiteral("1000"), QStringLiteral("13957.25"), QStringLiteral("Online / UPI"),
                                  QStringLiteral(" UPI 42 "), QStringLiteral("2025-10-06"),
                                  QStringLiteral("2025-2026")}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT receipt_id, fee_name, amount, line_kind FROM fee_receipt_items "
                                         "ORDER BY id")),
             (QList<QStringList>{{"58", "Fee 5", "1000.5", "structure"},
                                 {"58", "Fee 4", "2001", "structure"},
                                 {"58", "Fee 3", "3001.5", "structure"},
                                 {"58", "Fee 2", "4002", "structure"},
                                 {"58", "Fee 1", "5002.5", "charged"}}));

    const std::optional<Receipt> read = FeeReceipts::readReceipt(fixture.db(), 58);
    QVERIFY(read.has_value());
    QCOMPARE(read->lines, receipt.lines);
    QCOMPARE(read->grandTotal, receipt.grandTotal);
    QCOMPARE(read->balance, receipt.balance);
    QCOMPARE(read->date, receipt.date);
    QCOMPARE(read->refNo, receipt.refNo);
    QVERIFY(!FeeReceipts::readReceipt(fixture.db(), 59).has_value());
}

void TestFeeReceipts::offeredNumberMovesOnTypedReferencesStayAsTyped()
{
    TestDatabase fixture;
    admitSampleStudent(fixture);
    FeeReceipts::ensureCounterSchema(fixture.db());
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, ref_no, ref_numbered) VALUES "
                                "(57, 'A', 'TXN-251006-0058', 1), (58, 'B', 'TXN-251006-0059', NULL), "
                                "(59, 'C', ' UPI 42 ', NULL)"));
    // Only the numbers matter here: the receipts take nothing, so that a
    // dozen of them for one student never pay more than is due.
    Receipt receipt = sampleReceipt(2);
    receipt.discount = receipt.paid = 0;

    // An offered number is kept while free; a taken one (by the program's
    // number or by a typed reference alike) moves to the highest id plus
    // one, past numbers already held, and says which was taken. A number
    // offered on another day takes the day of the receipt's date (6 October)
    // first: that alone takes nobody's number.
    struct Offered
    {
        QString offered, stored, taken;
    };
    const QList<Offered> offeredCases{
        {QStringLiteral("TXN-251006-0061"), QStringLiteral("TXN-251006-0061"), QString()},
        {QStringLiteral("TXN-251006-0058"), QStringLiteral("TXN-251006-0062"), QStringLiteral("TXN-251006-0058")},
        {QStringLiteral("TXN-251006-0059"), QStringLiteral("TXN-251006-0063"), QStringLiteral("TXN-251006-0059")},
        {QStringLiteral("TXN-251005-0003"), QStringLiteral("TXN-251006-0003"), QString()},
        {QStringLiteral("TXN-251007-0003"), QStringLiteral("TXN-251006-0064"), QStringLiteral("TXN-251006-0003")}};
    for (const auto &[offered, stored, taken] : offeredCases) {
        receipt.refNo = receipt.offeredRefNo = offered;
        const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(saved.refNo, stored);
        QCOMPARE(saved.takenNumber, taken);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT ref_no, ref_numbered FROM fee_receipts WHERE id = ?"),
                              {saved.receiptId}),
                 (QList<QStringList>{{stored, QStringLiteral("1")}}));
    }

    // What the operator typed over the offered number is a reference of the
    // operator's, whatever its shape: stored as typed however often it
    // recurs, a number the program gave included; so is a number saved
    // without an offer.
    receipt.offeredRefNo = QStringLiteral("TXN-251006-0070");
    const QStringList typedCases{QStringLiteral("TXN-1"), QStringLiteral("TXN-1"), QStringLiteral("TXN-251006-0061"),
                                 QStringLiteral("TXN-251006-0061"), QStringLiteral(" UPI 42 "), QString()};
    for (const QString &typed : typedCases) {
        receipt.refNo = typed;
        const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(saved.refNo, typed);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT ref_no, ref_numbered IS NULL FROM fee_receipts WHERE id = ?"),
                              {saved.receiptId}),
                 (QList<QStringList>{{typed, QStringLiteral("1")}}));
    }
    receipt.refNo = QStringLiteral("TXN-251006-0058");
    receipt.offeredRefNo.clear();
    QCOMPARE(FeeReceipts::saveReceipt(fixture.db(), receipt).refNo, QStringLiteral("TXN-251006-0058"));

    QCOMPARE(fixture.rows(QStringLiteral("SELECT ref_no, COUNT(*) FROM fee_receipts WHERE ref_no IN ('TXN-1', "
                                         "'TXN-251006-0061', ' UPI 42 ', 'TXN-251006-0058') GROUP BY ref_no "
                                         "ORDER BY ref_no")),
             (QList<QStringList>{{QStringLiteral(" UPI 42 "), QStringLiteral("2")},
                                 {QStringLiteral("TXN-1"), QStringLiteral("2")},
                                 {QStringLiteral("TXN-251006-0058"), QStringLiteral("2")},
                                 {QStringLiteral("TXN-251006-0061"), QStringLiteral("3")}}));
    // The program's own numbers stay distinct, for a writer that skips the
    // look-up too.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT ref_no) FROM fee_receipts WHERE "
                                           "ref_numbered = 1")).toInt(),
             0);
    QVERIFY(!fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, ref_no, ref_numbered) VALUES "
                                         "('D', 'TXN-251006-0061', 1)")));
}

void TestFeeReceipts::olderFilesOpenAndTheirReceiptsStayReadable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("index");
    QTest::newRow("previous version: every TXN reference unique")
        << "unique by shape" << QStringLiteral("idx_fee_receipts_ref_numbered");
    QTest::newRow("older file: one number on two receipts")
        << "repeated" << QStringLiteral("idx_fee_receipts_ref_numbered");
    QTest::newRow("another tool marked one number twice")
        << "marked twice" << QStringLiteral("idx_fee_receipts_ref_numbered_shared");
}

void TestFeeReceipts::olderFilesOpenAndTheirReceiptsStayReadable()
{
    QFETCH(QString, file);
    QFETCH(QString, index);
    TestDatabase fixture;
    admitSampleStudent(fixture);
    // Start-up made the counter's number index and mark; an older file has
    // neither.
    QVERIFY(fixture.exec(QStringLiteral("DROP INDEX idx_fee_receipts_ref_numbered")));
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_receipts DROP COLUMN ref_numbered")));
    const bool repeated = file != QLatin1String("unique by shape");
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, paid_amount, ref_no) VALUES "
                                        "(1, 'A', 100, 'TXN-251006-0001'), (2, 'B', 200, ?), (3, 'C', 300, ''), "
                                        "(4, 'D', 400, '')"),
                         {repeated ? QStringLiteral("TXN-251006-0001") : QStringLiteral("TXN-251006-0002")}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES "
                                        "(2, 'Tuition', 200)")));
    if (file == QLatin1String("unique by shape"))
        QVERIFY(fixture.exec(QStringLiteral("CREATE UNIQUE INDEX idx_fee_receipts_txn_no ON fee_receipts (ref_no) "
                                            "WHERE ref_no GLOB 'TXN-*'")));
    else if (file == QLatin1String("repeated"))
        QVERIFY(fixture.exec(QStringLiteral("CREATE INDEX idx_fee_receipts_txn_no_shared ON fee_receipts (ref_no) "
                                            "WHERE ref_no GLOB 'TXN-*'")));
    else
        QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_receipts ADD COLUMN ref_numbered INTEGER"))
                && fixture.exec(QStringLiteral("UPDATE fee_receipts SET ref_numbered = 1 WHERE id IN (1, 2)")));

    FeeReceipts::ensureCounterSchema(fixture.db());
    // Every start runs it again: once made, nothing is made again.
    const int schemaVersion = fixture.scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    FeeReceipts::ensureCounterSchema(fixture.db());
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA schema_version")).toInt(), schemaVersion);

    // The index that made a typed reference unique by its shape is gone.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name GLOB 'idx_fee_receipts_txn_no*' "
                                         "OR name GLOB 'idx_fee_receipts_ref_numbered*'")),
             QList<QStringList>{{index}});
    // The save's look-up is one search of the new index.
    const QList<QStringList> plan = fixture.rows(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT 1 FROM fee_receipts WHERE ref_no = 'TXN-251006-0001' AND ref_no GLOB 'TXN-*' "
        "LIMIT 1"));
    QCOMPARE(plan.size(), 1);
    QVERIFY2(plan.at(0).last().contains(QStringLiteral("INDEX ") + index + QStringLiteral(" (ref_no=?)")),
             qPrintable(plan.at(0).last()));

    // The old receipts stay readable, and they keep their references.
    const std::optional<Receipt> old = FeeReceipts::readReceipt(fixture.db(), 2);
    QVERIFY(old.has_value());
    QCOMPARE(old->paid, qint64(20000));
    QCOMPARE(old->lines.size(), 1);
    QCOMPARE(old->refNo, repeated ? QStringLiteral("TXN-251006-0001") : QStringLiteral("TXN-251006-0002"));

    // The number an old receipt holds: typed, it is stored as typed; offered,
    // it moves on to one no receipt holds.
    Receipt receipt = sampleReceipt(1);
    receipt.discount = 0;
    receipt.paid = 100;   // a rupee each time, saved twice for the numbers
    receipt.refNo = QStringLiteral("TXN-251006-0001");
    SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.refNo, QStringLiteral("TXN-251006-0001"));
    receipt.offeredRefNo = receipt.refNo;
    saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.refNo, QStringLiteral("TXN-251006-0006"));

    // Where the index is unique, a writer that skips the look-up is stopped
    // by it too.
    QCOMPARE(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, ref_no, ref_numbered) VALUES "
                                         "('E', 'TXN-251006-0006', 1)")),
             index.endsWith(QLatin1String("_shared")));
}

void TestFeeReceipts::balanceWorkedOutFromWhatWasPaidAtSave_data()
{
    QTest::addColumn<QString>("earlier");   // admission number, session, paid, discount of an earlier receipt
    QTest::addColumn<qint64>("previouslyPaid");
    QTest::addColumn<qint64>("netPayable");
    QTest::addColumn<qint64>("balance");    // -1: refused as paying more than is due
    // The receipt: cart 13500.00, discount 500.00, paid 3000.00, session 2025-2026.
    QTest::newRow("no earlier receipt") << QString() << qint64(0) << qint64(1350000) << qint64(1000000);
    QTest::newRow("same session, number in other letter case")
        << "adm-2025-001|2025-2026|4000|500" << qint64(450000) << qint64(900000) << qint64(550000);
    QTest::newRow("earlier session only")
        << "ADM-2025-001|2024-2025|9000|0" << qint64(0) << qint64(1350000) << qint64(1000000);
    QTest::newRow("exactly the due") << "ADM-2025-001|2025-2026|10000|0" << qint64(1000000) << qint64(350000)
                                     << qint64(0);
    QTest::newRow("a paisa more than the due")
        << "ADM-2025-001|2025-2026|10000.01|0" << qint64(1000001) << qint64(349999) << qint64(-1);
    QTest::newRow("more than the cart already settled")
        << "ADM-2025-001|2025-2026|15000|0" << qint64(1500000) << qint64(0) << qint64(-1);
}

void TestFeeReceipts::balanceWorkedOutFromWhatWasPaidAtSave()
{
    QFETCH(QString, earlier);
    QFETCH(qint64, previouslyPaid);
    QFETCH(qint64, netPayable);
    QFETCH(qint64, balance);
    TestDatabase fixture;
    admitSampleStudent(fixture);
    if (!earlier.isEmpty()) {
        const QStringList parts = earlier.split(QLatin1Char('|'));
        addReceipt(fixture, parts.at(0), parts.at(1), parts.at(2).toDouble(), parts.at(3).toDouble());
    }
    Receipt receipt = sampleReceipt(0);
    receipt.lines = {{QStringLiteral("Tuition Fee"), 1200000}, {QStringLiteral("Examination Fees"), 150000}};
    receipt.grandTotal = 1350000;
    receipt.discount = 50000;
    receipt.paid = 300000;
    // A figure worked out before the save (by a screen that read the
    // receipts earlier) is not what is stored.
    receipt.balance = 123;

    const int receiptsBefore = fixture.count(QStringLiteral("fee_receipts"));
    const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QCOMPARE(saved.previouslyPaid, previouslyPaid);
    QCOMPARE(saved.netPayable, netPayable);
    if (balance < 0) {
        // The payment and discount exceed the due as it stands under the
        // lock: nothing is written.
        QVERIFY(!saved.ok);
        QCOMPARE(int(saved.failure), int(SaveResult::Overpaid));
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), receiptsBefore);
        QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 0);
        return;
    }
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.balance, balance);
    QCOMPARE(FeeReceipts::readReceipt(fixture.db(), saved.receiptId)->balance, balance);
}

void TestFeeReceipts::carriedLinesAreTheChargesReadUnderTheLock()
{
    TestDatabase fixture;
    admitSampleStudent(fixture);
    // An earlier receipt of the session charged a fine and took it.
    Receipt earlier = sampleReceipt(0);
    earlier.lines = {{QStringLiteral("Tuition Fee"), 1200000},
                     {QStringLiteral("Late Fine"), 10000, FeeLedger::LineKind::Charged}};
    earlier.discount = 0;
    earlier.paid = 1210000;
    QVERIFY(FeeReceipts::saveReceipt(fixture.db(), earlier).ok);

    // The cart carries a fee no receipt charges (its receipt was removed
    // since the cart was filled) and not the fine; a bus fee is charged now.
    Receipt receipt = sampleReceipt(0);
    receipt.lines = {{QStringLiteral("Tuition Fee"), 1200000},
                     {QStringLiteral("Picnic"), 40000, FeeLedger::LineKind::Carried},
                     {QStringLiteral("Bus Fee"), 60000, FeeLedger::LineKind::Charged}};
    receipt.discount = 0;
    receipt.paid = 60000;
    const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.grandTotal, qint64(1270000));
    QCOMPARE(saved.balance, qint64(0));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT fee_name, amount, line_kind FROM fee_receipt_items WHERE "
                                         "receipt_id = ? ORDER BY id"),
                          {saved.receiptId}),
             (QList<QStringList>{{"Tuition Fee", "12000", "structure"},
                                 {"Late Fine", "100", "carried"},
                                 {"Bus Fee", "600", "charged"}}));
    QCOMPARE(FeeReceipts::readReceipt(fixture.db(), saved.receiptId)->lines,
             (QList<CartLine>{{QStringLiteral("Tuition Fee"), 1200000},
                              {QStringLiteral("Late Fine"), 10000, FeeLedger::LineKind::Carried},
                              {QStringLiteral("Bus Fee"), 60000, FeeLedger::LineKind::Charged}}));
}

void TestFeeReceipts::lookUpsServedByIndexesMadeOnce()
{
    TestDatabase fixture;
    FeeReceipts::ensureCounterSchema(fixture.db());

    // The student typed at the counter and what the student paid in a
    // session are found by the key of the admission number (any letter
    // case, the blanks around it aside): each look-up searches an index on
    // that very expression.
    const QList<QPair<QString, QString>> lookUps{
        {QStringLiteral("SELECT * FROM student_admissions WHERE UPPER(TRIM(admission_no)) = UPPER(TRIM(' adm-1')) "
                        "ORDER BY id"),
         QStringLiteral("idx_student_admissions_admission_key")},
        {QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) + COALESCE(SUM(discount), 0) FROM fee_receipts "
                        "WHERE UPPER(TRIM(admission_no)) = UPPER(TRIM(' adm-1')) AND academic_session = '2025-2026'"),
         QStringLiteral("idx_fee_receipts_admission_key_session")}};
    for (const auto &[statement, index] : lookUps) {
        const QList<QStringList> plan = fixture.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        QCOMPARE(plan.size(), 1);
        QVERIFY2(plan.at(0).last().startsWith(QStringLiteral("SEARCH")) && plan.at(0).last().contains(index),
                 qPrintable(plan.at(0).last()));
    }

    // The lines of those receipts, for the fees they charged: each table is
    // searched, neither read whole.
    QStringList steps;
    for (const QStringList &step : fixture.rows(QStringLiteral(
             "EXPLAIN QUERY PLAN SELECT i.receipt_id, i.fee_name, i.amount FROM fee_receipts r "
             "JOIN fee_receipt_items i ON i.receipt_id = r.id WHERE UPPER(TRIM(r.admission_no)) = UPPER(TRIM('adm-1')) "
             "AND r.academic_session = '2025-2026' ORDER BY r.id, i.id")))
        steps << step.last();
    QVERIFY2(steps.filter(QStringLiteral("SCAN")).isEmpty(), qPrintable(steps.join(QLatin1Char('\n'))));
    QVERIFY2(steps.filter(QStringLiteral("idx_fee_receipt_items_receipt_id")).size() == 1,
             qPrintable(steps.join(QLatin1Char('\n'))));
}

void TestFeeReceipts::failureLeavesNoReceipt_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("error");
    QTest::newRow("second line") << QStringLiteral("line 2") << int(SaveResult::Item)
                                 << QStringLiteral("line refused by test");
    QTest::newRow("first line") << QStringLiteral("line 1") << int(SaveResult::Item)
                                << QStringLiteral("line refused by test");
    QTest::newRow("receipt row") << QStringLiteral("receipt") << int(SaveResult::Receipt)
                                 << QStringLiteral("receipt refused by test");
    QTest::newRow("commit") << QStringLiteral("commit") << int(SaveResult::Receipt)
                            << QStringLiteral("FOREIGN KEY constraint failed");
    // Deleted at another desk, or every record cleared there, since the
    // counter picked the student.
    QTest::newRow("student gone") << QStringLiteral("student") << int(SaveResult::StudentGone) << QString();
    QTest::newRow("student unreadable") << QStringLiteral("students away") << int(SaveResult::Receipt)
                                        << QStringLiteral("student_admissions");
}

void TestFeeReceipts::failureLeavesNoReceipt()
{
    QFETCH(QString, failing);
    QFETCH(int, failure);
    QFETCH(QString, error);
    TestDatabase fixture;
    admitSampleStudent(fixture);
    addReceipt(fixture, QStringLiteral("EARLIER"), QStringLiteral("2025-2026"), 100, 0);
    if (failing == QLatin1String("student"))
        QVERIFY(fixture.exec(QStringLiteral("DELETE FROM student_admissions")));
    else if (failing == QLatin1String("students away"))
        QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_away")));
    else if (failing == QLatin1String("line 2"))
        failReceiptLine(fixture, 2);
    else if (failing == QLatin1String("line 1"))
        failReceiptLine(fixture, 1);
    else if (failing == QLatin1String("receipt"))
        fixture.exec(QStringLiteral("CREATE TRIGGER fail_receipt BEFORE INSERT ON fee_receipts BEGIN "
                                    "SELECT RAISE(ABORT, 'receipt refused by test'); END"));
    else
        failReceiptCommit(fixture);

    const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), sampleReceipt(3));
    QVERIFY(!saved.ok);
    QCOMPARE(int(saved.failure), failure);
    QVERIFY2(saved.error.contains(error), qPrintable(saved.error));
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 0);

    // The connection is left without an open transaction: the next write sticks.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_line")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_receipt")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER IF EXISTS break_commit")));
    if (failing == QLatin1String("student"))
        admitSampleStudent(fixture);
    else if (failing == QLatin1String("students away"))
        QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE students_away RENAME TO student_admissions")));
    QVERIFY(FeeReceipts::saveReceipt(fixture.db(), sampleReceipt(3)).ok);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 3);
}

void TestFeeReceipts::receiptKeepsWhatItWasIssuedWith_data()
{
    QTest::addColumn<QString>("session");      // the session paid
    QTest::addColumn<bool>("earlierVersion");  // saved as an earlier version saved it, keeping nothing
    QTest::addColumn<QString>("afterwards");   // what happens to the student since
    QTest::addColumn<QString>("name");         // what the reprint and the report row name
    QTest::addColumn<QString>("classSection");
    QTest::addColumn<QString>("rollNo");       // on the reprint

    const QString removed = QStringLiteral("DELETE FROM student_admissions");
    QTest::newRow("a recorded year, the student removed")
        << "2026-2027" << false << removed << "Bala Iyer" << "Class 5 - A" << "12";
    QTest::newRow("the coming year paid before the promotion, read after it")
        << "2027-2028" << false
        << "UPDATE student_admissions SET session = '2027-2028', class = 'Class 6', section = 'B', roll_no = '3'"
        << "Bala Iyer" << "Class 5 - A" << "12";
    QTest::newRow("the year's record changed since")
        << "2026-2027" << false << "UPDATE student_sessions SET section_name = 'C', roll_no = '30'"
        << "Bala Iyer" << "Class 5 - A" << "12";
    QTest::newRow("an earlier version's receipt, by the record")
        << "2026-2027" << true << "UPDATE student_admissions SET session = '2027-2028', class = 'Class 6'"
        << "Bala Iyer" << "Class 5 - A" << "12";
    QTest::newRow("an earlier version's receipt, the student removed")
        << "2026-2027" << true << removed << "Unknown / Deleted" << "Not recorded" << "Not recorded";
    const QString corrected = QStringLiteral("UPDATE student_admissions SET student_name = 'Bala Krishnan'");
    QTest::newRow("the name corrected since: the payer it was issued to")
        << "2026-2027" << false << corrected << "Bala Iyer" << "Class 5 - A" << "12";
    QTest::newRow("an earlier version's receipt, the name corrected since")
        << "2026-2027" << true << corrected << "Bala Krishnan" << "Class 5 - A" << "12";
}

// A receipt stores the class, section, roll number and name it was issued
// with; the reprint and the daily report's row (whose texts the receipt PDF
// prints) read them first, and the record only for a receipt an earlier
// version saved without them. What cannot be known is said in words.
void TestFeeReceipts::receiptKeepsWhatItWasIssuedWith()
{
    QFETCH(QString, session);
    QFETCH(bool, earlierVersion);
    QFETCH(QString, afterwards);
    QFETCH(QString, name);
    QFETCH(QString, classSection);
    QFETCH(QString, rollNo);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, "
                                        "roll_no, session) VALUES ('ADM-7', 'Bala Iyer', 'Class 5', 'A', '12', "
                                        "'2026-2027')")));
    addStructure(fixture, QStringLiteral("Class 5"), session, {{QStringLiteral("Tuition Fee"), 4100}});

    if (earlierVersion) {
        addReceipt(fixture, QStringLiteral("ADM-7"), session, 1000, 0, 3100);
        QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_receipts SET date = '2027-03-01'")));
    } else {
        const SaveResult saved = payBalasTuition(fixture, session);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT receipt_class, receipt_section, receipt_roll_no, "
                                             "receipt_student_name FROM fee_receipts")),
                 (QList<QStringList>{{"Class 5", "A", "12", "Bala Iyer"}}));
    }
    QVERIFY(fixture.exec(afterwards));

    const std::optional<PaymentReportsReprint::ReceiptCopy> copy =
        PaymentReportsReprint::readReceiptCopy(fixture.db(), QStringLiteral("1"));
    QVERIFY(copy.has_value());
    QCOMPARE((QStringList{copy->studentName, copy->classSection, copy->rollNo}),
             (QStringList{name, classSection, rollNo}));
    QTextDocument page;
    page.setHtml(PaymentReportsReprint::receiptHtml(*copy, PaymentReportsReprint::Heading(), QDate(2027, 4, 2)));
    QVERIFY(page.toPlainText().contains(classSection));

    const QString day = QStringLiteral("2027-03-01");
    const DailyFeeReportData::ReceiptsResult listed = DailyFeeReportData::loadReceipts(fixture.db(), day, day);
    QVERIFY(listed.ok);
    QCOMPARE(listed.rows.size(), 1);
    QCOMPARE((QStringList{listed.rows.first().studentName, listed.rows.first().classSection}),
             (QStringList{name, classSection}));
    // The name shown finds the receipt, the removed student's too, and so
    // does the student's name now.
    QCOMPARE(DailyFeeReportData::loadReceipts(fixture.db(), day, day, name.section(QLatin1Char(' '), 1)).rows.size(),
             name.startsWith(QLatin1String("Bala")) ? 1 : 0);
    if (afterwards == QLatin1String("UPDATE student_admissions SET student_name = 'Bala Krishnan'"))
        QCOMPARE(DailyFeeReportData::loadReceipts(fixture.db(), day, day, QStringLiteral("krishnan")).rows.size(), 1);
}

void TestFeeReceipts::rollNumberStoredFromTheRecordOfTheClass_data()
{
    QTest::addColumn<QString>("session");   // the session paid
    QTest::addColumn<QStringList>("stored");  // receipt_class, receipt_section, receipt_roll_no

    QTest::newRow("the year's record, its number in another letter case")
        << "2025-2026" << QStringList{"Class 4", "B", "9"};
    QTest::newRow("a year without a record: the student's own")
        << "2024-2025" << QStringList{"Class 5", "A", "12"};
}

// The roll number a receipt stores comes from the same row as its class:
// the year's record (found in any letter case of the admission number, as
// the class is), else the student's own row.
void TestFeeReceipts::rollNumberStoredFromTheRecordOfTheClass()
{
    QFETCH(QString, session);
    QFETCH(QStringList, stored);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, "
                                        "roll_no, session) VALUES ('ADM-7', 'Bala Iyer', 'Class 5', 'A', '12', "
                                        "'2026-2027')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_sessions (admission_no, academic_session, class_name, "
                                        "section_name, roll_no) VALUES ('adm-7', '2025-2026', 'Class 4', 'B', '9')")));
    addStructure(fixture, QStringLiteral("Class 4"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 4100}});
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2024-2025"), {{QStringLiteral("Tuition Fee"), 4100}});

    const SaveResult saved = payBalasTuition(fixture, session);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT receipt_class, receipt_section, receipt_roll_no FROM fee_receipts")),
             (QList<QStringList>{stored}));
}

void TestFeeReceipts::olderReceiptIsItsStudentsInAnyCaseAndSpacing_data()
{
    QTest::addColumn<QString>("onReceipt");   // the admission number an earlier version stored
    QTest::addColumn<QString>("onFile");      // the student's, as stored
    QTest::addColumn<QStringList>("named");   // name, class and section, roll number

    const QStringList uma{QStringLiteral("Uma Nair"), QStringLiteral("Class 5 - A"), QStringLiteral("12")};
    const QStringList nobody{QStringLiteral("Unknown / Deleted"), QStringLiteral("Not recorded"),
                             QStringLiteral("Not recorded")};
    QTest::newRow("as the student's") << "ADM-5" << "ADM-5" << uma;
    QTest::newRow("in small letters") << "adm-5" << "ADM-5" << uma;
    QTest::newRow("blanks around it") << " ADM-5 " << "ADM-5" << uma;
    QTest::newRow("the student's with a blank in front") << "adm-5" << " Adm-5" << uma;
    QTest::newRow("a blank inside is another number") << "ADM -5" << "ADM-5" << nobody;
    QTest::newRow("a longer number is another") << "ADM-55" << "ADM-5" << nobody;
}

// A receipt an earlier version saved keeps the admission number as it was
// typed; it is the receipt of the student whose number reads the same in
// capitals with the blanks at either end left out, on every reader: the
// daily report's row (through a short range's read and a long one's), the
// receipt document made from that row, and the reprint. Uma paid last
// year's fees in Class 5 - A and has been promoted since; a number no
// student holds says so in words.
void TestFeeReceipts::olderReceiptIsItsStudentsInAnyCaseAndSpacing()
{
    QFETCH(QString, onReceipt);
    QFETCH(QString, onFile);
    QFETCH(QStringList, named);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, "
                                        "roll_no, session) VALUES (?, 'Uma Nair', 'Class 5', 'A', '12', "
                                        "'2025-2026')"),
                         {onFile}));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2026-2027', class = 'Class 6', "
                                        "section = 'B', roll_no = '3'")));
    // Older receipts enough that the day is a short range.
    for (int i = 0; i < 8; ++i)
        addReceipt(fixture, QStringLiteral("OLD-%1").arg(i), QStringLiteral("2025-2026"), 1, 0);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, "
                                        "paid_amount, balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, 4000, 0, 4000, 0, 'Cash', '', '2026-03-17', '2025-2026')"),
                         {onReceipt}));   // 9

    const QString day = QStringLiteral("2026-03-17");
    for (const QString &from : {day, QStringLiteral("2010-01-01")}) {
        SqlWatch watch(fixture.db());
        const DailyFeeReportData::ReceiptListResult read =
            DailyFeeReportData::readReceiptList(fixture.db(), from, day);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(watch.containing(DailyFeeReportData::wideReceiptsStatement()).size(), from == day ? 0 : 1);
        const QStringList cells = read.receipts.cells(0);
        QCOMPARE(cells.mid(2, 3), (QStringList{onReceipt, named.at(0), named.at(1)}));

        // The receipt document prints the row's texts.
        FeeReceiptDocument::ReceiptFields fields;
        fields.receiptNo = cells.at(0);
        fields.admissionNo = cells.at(2);
        fields.studentName = cells.at(3);
        fields.classSection = cells.at(4);
        QTextDocument document;
        document.setHtml(FeeReceiptDocument::receiptHtml(fields, FeeReceiptDocument::fallbackHeading()));
        QVERIFY(document.toPlainText().contains(named.at(0)));
        QVERIFY(document.toPlainText().contains(named.at(1)));
    }

    const std::optional<PaymentReportsReprint::ReceiptCopy> copy =
        PaymentReportsReprint::readReceiptCopy(fixture.db(), QStringLiteral("9"));
    QVERIFY(copy.has_value());
    QCOMPARE((QStringList{copy->studentName, copy->classSection, copy->rollNo}), named);
    QTextDocument page;
    page.setHtml(PaymentReportsReprint::receiptHtml(*copy, PaymentReportsReprint::Heading(), QDate(2026, 4, 2)));
    QVERIFY(page.toPlainText().contains(named.at(0)));
}

QTEST_MAIN(TestFeeReceipts)
#include "tst_feereceipts.moc"
