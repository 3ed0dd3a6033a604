// Document numbers split at their trailing counter, and a proposal settled on the next free number of its rule.
#include "core/documentnumber.h"

#include <QSet>
#include <QtTest>

// Checks the document number helpers as a chain: split finds the trailing counter and prefix,
// withCounter rebuilds text from them, settle turns a taken proposal into the next free number
// using the rule's counter and a lookup, and withPrefix moves a counter under another prefix.
class TestDocumentNumber : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtTheTrailingCounter_data();
    void splitsAtTheTrailingCounter();
    void settlesOnTheNextFreeNumber_data();
    void settlesOnTheNextFreeNumber();
    void failedLookUpSettlesNothing();
    void anotherPrefixKeepsTheCounter_data();
    void anotherPrefixKeepsTheCounter();
};

// Rows give the input, whether it splits, the prefix and counter, and the text for the next
// counter; failures leave the other columns empty.
void TestDocumentNumber::splitsAtTheTrailingCounter_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<QString>("following");
    QTest::newRow("voucher") << "VCH-202604-0042" << true << "VCH-202604-" << qint64(42) << "VCH-202604-0043";
    // 9999 plus one needs five digits, so the padding width grows rather than truncating.
    QTest::newRow("voucher past four digits") << "VCH-202604-9999" << true << "VCH-202604-" << qint64(9999)
                                              << "VCH-202604-10000";
    QTest::newRow("receipt") << "TXN-251006-0058" << true << "TXN-251006-" << qint64(58) << "TXN-251006-0059";
    QTest::newRow("salary, milliseconds") << "PRL-MAR26-37845120" << true << "PRL-MAR26-" << qint64(37845120)
                                          << "PRL-MAR26-37845121";
    QTest::newRow("midnight") << "ADV-20260331-0" << true << "ADV-20260331-" << qint64(0) << "ADV-20260331-1";
    // Counter 8 written as three digits becomes 009: the next number keeps the original width.
    QTest::newRow("certificate") << "TC/2026/008" << true << "TC/2026/" << qint64(8) << "TC/2026/009";
    QTest::newRow("no counter") << "VCH-202604-" << false << "" << qint64(0) << "";
    QTest::newRow("letters last") << "ADM-2026-12A" << false << "" << qint64(0) << "";
    QTest::newRow("no separator") << "12345" << false << "" << qint64(0) << "";
    // A nineteen-digit counter is refused as a whole.
    QTest::newRow("too long to count") << "X-1234567890123456789" << false << "" << qint64(0) << "";
}

void TestDocumentNumber::splitsAtTheTrailingCounter()
{
    QFETCH(QString, number);
    QFETCH(bool, ok);
    QFETCH(QString, prefix);
    QFETCH(qint64, counter);
    QFETCH(QString, following);
    const DocumentNumber::Parts parts = DocumentNumber::split(number);
    QCOMPARE(parts.ok, ok);
    if (!ok)
        return;
    QCOMPARE(parts.prefix, prefix);
    QCOMPARE(parts.counter, counter);
    // Rebuilding with the same counter must return the original text exactly, padding included.
    QCOMPARE(DocumentNumber::withCounter(parts, counter), number);
    QCOMPARE(DocumentNumber::withCounter(parts, counter + 1), following);
}

// Example: proposal 0042 held, rule counter 50, gives 0050; with rule 0 and proposal 500 held the
// result is 501, so settling never falls below the proposal's own next counter.
void TestDocumentNumber::settlesOnTheNextFreeNumber_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<qint64>("ruleCounter");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("settled");
    QTest::newRow("free") << "VCH-202604-0042" << QStringList{"VCH-202604-0041"} << qint64(99) << true
                          << "VCH-202604-0042";
    QTest::newRow("taken: the rule's counter") << "VCH-202604-0042" << QStringList{"VCH-202604-0042"} << qint64(50)
                                               << true << "VCH-202604-0050";
    QTest::newRow("taken: past numbers held") << "TXN-251006-0058"
                                              << QStringList{"TXN-251006-0058", "TXN-251006-0059", "TXN-251006-0060"}
                                              << qint64(59) << true << "TXN-251006-0061";
    QTest::newRow("taken: a rule behind the proposal") << "ADV-20260331-500" << QStringList{"ADV-20260331-500"}
                                                       << qint64(0) << true << "ADV-20260331-501";
    QTest::newRow("taken without a counter") << "REF-X" << QStringList{"REF-X"} << qint64(5) << false << "";
}

void TestDocumentNumber::settlesOnTheNextFreeNumber()
{
    QFETCH(QString, proposed);
    QFETCH(QStringList, held);
    QFETCH(qint64, ruleCounter);
    QFETCH(bool, ok);
    QFETCH(QString, settled);
    // The lookup here only answers from this set and never fails.
    const QSet<QString> taken(held.cbegin(), held.cend());
    int ruleAsked = 0;
    const DocumentNumber::Settled result = DocumentNumber::settle(
        proposed,
        [&] {
            ++ruleAsked;
            return ruleCounter;
        },
        [&](const QString &number) -> std::optional<bool> { return taken.contains(number); });
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.number, settled);
    // The rule is asked only when the proposal is taken.
    QCOMPARE(ruleAsked, taken.contains(proposed) && DocumentNumber::split(proposed).ok ? 1 : 0);
}

void TestDocumentNumber::failedLookUpSettlesNothing()
{
    // The proposal is taken and the next lookup fails; settle gives up with an empty number after
    // exactly two looks instead of probing further.
    int looks = 0;
    const DocumentNumber::Settled result = DocumentNumber::settle(
        QStringLiteral("VCH-202604-0001"), [] { return qint64(2); },
        [&](const QString &number) -> std::optional<bool> {
            ++looks;
            if (number.endsWith(QLatin1String("0001")))
                return true;
            return std::nullopt;
        });
    QVERIFY(!result.ok);
    QVERIFY(result.number.isEmpty());
    QCOMPARE(looks, 2);
}

void TestDocumentNumber::anotherPrefixKeepsTheCounter_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a receipt's number, the next day") << "TXN-260430-0001" << "TXN-260501-" << "TXN-260501-0001";
    QTest::newRow("a voucher's number, the next month") << "VCH-202604-12345" << "VCH-202605-" << "VCH-202605-12345";
    QTest::newRow("a reference of another rule") << "UPI 42" << "TXN-260501-" << "UPI 42";
    QTest::newRow("a number of another rule") << "PRL-MAR26-0001" << "TXN-260501-" << "PRL-MAR26-0001";
}

// A number offered for one day, stored for another: the same counter under
// the other day's prefix; what is no number of the rule stays as it is.
void TestDocumentNumber::anotherPrefixKeepsTheCounter()
{
    QFETCH(QString, number);
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    // The first four characters of the prefix are passed as the rule's mark, so a number starting
    // with another mark, or with no counter, comes back unchanged.
    QCOMPARE(DocumentNumber::withPrefix(number, prefix.left(4), prefix), expected);
}

// Runs without a GUI application; nothing here shows a widget.
QTEST_GUILESS_MAIN(TestDocumentNumber)
#include "tst_documentnumber.moc"
