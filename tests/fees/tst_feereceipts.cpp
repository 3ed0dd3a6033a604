// Fee receipts without widgets: the offered transaction number, and a receipt saved whole or not at all.
#include "core/database.h"
#include "fees/feereceipts.h"
#include "feetestutil.h"

using namespace FeeTest;
using FeeLedger::CartLine;
using FeeReceipts::Receipt;
using FeeReceipts::SaveResult;

namespace {

Receipt sampleReceipt(int lineCount)
{
    Receipt receipt;
    receipt.admissionNo = QStringLiteral("ADM-2025-001");
    for (int i = 0; i < lineCount; ++i)
        receipt.lines << CartLine{QStringLiteral("Fee %1").arg(lineCount - i), qint64(100050) * (i + 1)};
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

} // namespace

class TestFeeReceipts : public QObject
{
    Q_OBJECT

private slots:
    void transactionNumberFollowsHighestId_data();
    void transactionNumberFollowsHighestId();
    void noNumberWithoutConnection();
    void receiptAndLinesStoredInCartOrder();
    void takenNumberMovesOnTypedReferencesStayAsTyped();
    void numberIndexUniqueUnlessOldRowsRepeat_data();
    void numberIndexUniqueUnlessOldRowsRepeat();
    void failureLeavesNoReceipt_data();
    void failureLeavesNoReceipt();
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
    QCOMPARE(fixture.rows(QStringLiteral("SELECT receipt_id, fee_name, amount FROM fee_receipt_items ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("58"), QStringLiteral("Fee 5"), QStringLiteral("1000.5")},
                                 {QStringLiteral("58"), QStringLiteral("Fee 4"), QStringLiteral("2001")},
                                 {QStringLiteral("58"), QStringLiteral("Fee 3"), QStringLiteral("3001.5")},
                                 {QStringLiteral("58"), QStringLiteral("Fee 2"), QStringLiteral("4002")},
                                 {QStringLiteral("58"), QStringLiteral("Fee 1"), QStringLiteral("5002.5")}}));

    const std::optional<Receipt> read = FeeReceipts::readReceipt(fixture.db(), 58);
    QVERIFY(read.has_value());
    QCOMPARE(read->lines, receipt.lines);
    QCOMPARE(read->grandTotal, receipt.grandTotal);
    QCOMPARE(read->balance, receipt.balance);
    QCOMPARE(read->date, receipt.date);
    QCOMPARE(read->refNo, receipt.refNo);
    QVERIFY(!FeeReceipts::readReceipt(fixture.db(), 59).has_value());
}

void TestFeeReceipts::takenNumberMovesOnTypedReferencesStayAsTyped()
{
    TestDatabase fixture;
    FeeReceipts::ensureIndexes(fixture.db());
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, ref_no) VALUES "
                                "(57, 'A', 'TXN-251006-0058'), (58, 'B', 'TXN-251006-0059'), (59, 'C', ' UPI 42 ')"));
    Receipt receipt = sampleReceipt(2);

    // A free number is kept; a taken one moves to the highest id plus one,
    // past numbers already held.
    const QList<QPair<QString, QString>> cases{{QStringLiteral("TXN-251006-0061"), QStringLiteral("TXN-251006-0061")},
                                               {QStringLiteral("TXN-251006-0058"), QStringLiteral("TXN-251006-0062")},
                                               {QStringLiteral("TXN-251005-0003"), QStringLiteral("TXN-251005-0003")},
                                               {QStringLiteral("TXN-251005-0003"), QStringLiteral("TXN-251005-0063")}};
    for (const auto &[offered, stored] : cases) {
        receipt.refNo = offered;
        const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(saved.refNo, stored);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT ref_no FROM fee_receipts WHERE id = ?"), {saved.receiptId})
                     .toString(),
                 stored);
    }

    // References the operator typed are no receipt numbers: stored as typed,
    // however often they recur.
    for (const QString &typed : {QStringLiteral(" UPI 42 "), QString(), QStringLiteral("TXN-42")}) {
        receipt.refNo = typed;
        const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(saved.refNo, typed);
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_receipts WHERE ref_no = ' UPI 42 '")).toInt(), 2);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT ref_no) FROM fee_receipts WHERE ref_no "
                                           "GLOB 'TXN-*'")).toInt(),
             0);
}

void TestFeeReceipts::numberIndexUniqueUnlessOldRowsRepeat_data()
{
    QTest::addColumn<bool>("oldDuplicates");
    QTest::addColumn<QString>("index");
    QTest::newRow("distinct numbers") << false << QStringLiteral("idx_fee_receipts_txn_no");
    QTest::newRow("an older file's repeated number") << true << QStringLiteral("idx_fee_receipts_txn_no_shared");
}

void TestFeeReceipts::numberIndexUniqueUnlessOldRowsRepeat()
{
    QFETCH(bool, oldDuplicates);
    QFETCH(QString, index);
    TestDatabase fixture;
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, paid_amount, ref_no) VALUES "
                                "(1, 'A', 100, 'TXN-251006-0001'), (2, 'B', 200, ?), (3, 'C', 300, ''), "
                                "(4, 'D', 400, '')"),
                 {oldDuplicates ? QStringLiteral("TXN-251006-0001") : QStringLiteral("TXN-251006-0002")});
    fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES (2, 'Tuition', 200)"));
    FeeReceipts::ensureIndexes(fixture.db());
    FeeReceipts::ensureIndexes(fixture.db());   // every start runs it again

    QCOMPARE(fixture.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name GLOB 'idx_fee_receipts_txn_no*'")),
             QList<QStringList>{{index}});
    // The save's look-up is one search of that index.
    const QList<QStringList> plan = fixture.rows(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT 1 FROM fee_receipts WHERE ref_no = 'TXN-251006-0001' AND ref_no GLOB 'TXN-*' "
        "LIMIT 1"));
    QCOMPARE(plan.size(), 1);
    QVERIFY2(plan.at(0).last().contains(QStringLiteral("INDEX ") + index + QStringLiteral(" (ref_no=?)")),
             qPrintable(plan.at(0).last()));

    // The old receipts stay readable; a new one still gets a number no
    // other receipt holds.
    const std::optional<Receipt> old = FeeReceipts::readReceipt(fixture.db(), 2);
    QVERIFY(old.has_value());
    QCOMPARE(old->paid, qint64(20000));
    QCOMPARE(old->lines.size(), 1);
    Receipt receipt = sampleReceipt(1);
    receipt.refNo = QStringLiteral("TXN-251006-0001");
    const SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.refNo, QStringLiteral("TXN-251006-0005"));

    // Where the index is unique, a writer that skips the look-up is stopped
    // by it too.
    QCOMPARE(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, ref_no) VALUES ('E', "
                                         "'TXN-251006-0005')")),
             oldDuplicates);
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
}

void TestFeeReceipts::failureLeavesNoReceipt()
{
    QFETCH(QString, failing);
    QFETCH(int, failure);
    QFETCH(QString, error);
    TestDatabase fixture;
    addReceipt(fixture, QStringLiteral("EARLIER"), QStringLiteral("2025-2026"), 100, 0);
    if (failing == QLatin1String("line 2"))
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
    QVERIFY(FeeReceipts::saveReceipt(fixture.db(), sampleReceipt(3)).ok);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 3);
}

QTEST_MAIN(TestFeeReceipts)
#include "tst_feereceipts.moc"
