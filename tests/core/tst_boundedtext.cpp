// Messages that quote outside text or list items stay bounded: quoted pieces cut, lists counted past their first items.
#include "core/boundedtext.h"

#include <QtTest>

class TestBoundedText : public QObject
{
    Q_OBJECT

private slots:
    void quotedTextIsCutAndKeptOnOneLine_data();
    void quotedTextIsCutAndKeptOnOneLine();
    void listKeepsItsFirstItemsAndCountsTheRest();
    void excerptKeepsLinesAndCuts();
};

void TestBoundedText::quotedTextIsCutAndKeptOnOneLine_data()
{
    // Each row gives a text, a limit and the expected result. Text of exactly the limit stays
    // whole. One character more is cut to the limit and followed by an ellipsis, so "abcdef" at 5
    // gives "abcde…".
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("short text whole") << QStringLiteral("ADM-2026-001") << 60 << QStringLiteral("ADM-2026-001");
    QTest::newRow("at the limit whole") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
    QTest::newRow("past the limit cut") << QStringLiteral("abcdef") << 5 << QStringLiteral("abcde…");
    // Each of \n, \r, \t and U+2028 becomes one blank of its own, so the "\r\t" pair turns into
    // two blanks rather than one.
    QTest::newRow("line breaks become blanks") << QStringLiteral("a\nb\r\tc\u2028d") << 60
                                               << QStringLiteral("a b  c d");
    // A character outside the first plane is never cut in two.
    QTest::newRow("surrogate pair at the cut") << QStringLiteral("ab\U0001D400c") << 3 << QStringLiteral("ab…");
}

void TestBoundedText::quotedTextIsCutAndKeptOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, quoted);
    QCOMPARE(BoundedText::quoted(text, limit), quoted);
}

void TestBoundedText::listKeepsItsFirstItemsAndCountsTheRest()
{
    // The list keeps three items. The two added here stay under that, so lines() joins them with a
    // newline and adds no count line.
    BoundedText::ItemList list(3);
    QVERIFY(list.isEmpty());
    QCOMPARE(list.lines(), QString());
    list.add(QStringLiteral("Line 2: one"));
    list.add(QStringLiteral("Line 3: two"));
    QCOMPARE(list.lines(), QStringLiteral("Line 2: one\nLine 3: two"));

    // A million items: three kept, each bounded, the rest one counted line.
    list.add(QStringLiteral("Line 4: ") + QString(10 * 1024 * 1024, QLatin1Char('x')));
    // Together with the three items above, this makes 2 + 1 + 999,997 = 1,000,000 added. Keeping
    // three leaves 999,997 to be counted, written with a thousands separator.
    for (int i = 0; i < 999997; ++i)
        list.add(QStringLiteral("Line n: more"));
    QCOMPARE(list.count(), 1000000);
    QCOMPARE(list.kept().size(), 3);
    // The ten-million-character third item is kept as kItemCharacters characters plus one ellipsis
    // character.
    QCOMPARE(list.kept().at(2).size(), BoundedText::kItemCharacters + 1);
    QVERIFY(list.lines().endsWith(QStringLiteral("…\n… and 999,997 more")));
    // The size bound shows that the huge item was cut before joining: three bounded items with
    // their separators and a short count line.
    QVERIFY(list.lines().size() < 3 * (BoundedText::kItemCharacters + 2) + 30);
}

void TestBoundedText::excerptKeepsLinesAndCuts()
{
    QCOMPARE(BoundedText::excerpt(QStringLiteral("{\n  \"ok\": false\n}")), QStringLiteral("{\n  \"ok\": false\n}"));
    // A short reply keeps its line breaks. A longer one is cut right after kExcerptCharacters, so
    // the "\ntail" is dropped and U+2026 follows the kept characters.
    const QString reply = QString(BoundedText::kExcerptCharacters, QLatin1Char('x')) + QStringLiteral("\ntail");
    QCOMPARE(BoundedText::excerpt(reply), QString(BoundedText::kExcerptCharacters, QLatin1Char('x')) + QChar(0x2026));
}

QTEST_APPLESS_MAIN(TestBoundedText)
#include "tst_boundedtext.moc"
