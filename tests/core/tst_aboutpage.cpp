// The about box and its memory figure.
#include "core/aboutpage.h"
#include "core/memoryinfo.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

class TestAboutPage : public QObject
{
    Q_OBJECT

private slots:
    void memoryIsRoundedToOneDecimal_data();
    void memoryIsRoundedToOneDecimal();
    void boxShowsSystemFacts();
};

void TestAboutPage::memoryIsRoundedToOneDecimal_data()
{
    // The size is a double so that fractional rows can be built before truncating to quint64. For
    // example, 15.875 GiB is 17045651456 bytes and must read "15.9 GB", so the figure is in binary
    // gigabytes shown with one decimal.
    const double gib = 1024.0 * 1024.0 * 1024.0;
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("16 GiB") << quint64(16 * gib) << "16.0 GB";
    QTest::newRow("15.875 GiB") << quint64(15.875 * gib) << "15.9 GB";
    // 7.96 rounds to 8.0 and carries into the whole part, while 7.94 drops to 7.9.
    QTest::newRow("7.96 rounds up") << quint64(7.96 * gib) << "8.0 GB";
    QTest::newRow("7.94 rounds down") << quint64(7.94 * gib) << "7.9 GB";
    QTest::newRow("half a GiB") << quint64(0.5 * gib) << "0.5 GB";
}

void TestAboutPage::memoryIsRoundedToOneDecimal()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatMemoryGb(bytes), text);
}

void TestAboutPage::boxShowsSystemFacts()
{
    AboutPage page(nullptr);
    QCOMPARE(page.windowTitle(), QStringLiteral("About Quillmere"));
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("txtDB"))->text(), QStringLiteral("quillmere.db"));
    QVERIFY(!page.findChild<QLineEdit *>(QStringLiteral("txtOS"))->text().isEmpty());
    const QString ram = page.findChild<QLineEdit *>(QStringLiteral("txtRAM"))->text();
    // The figure comes from the host, so only its shape is checked: digits, a point, one digit,
    // then " GB". A mismatch prints the text.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d GB$")).match(ram).hasMatch(), qPrintable(ram));
    QVERIFY(totalPhysicalMemory().has_value());
}

QTEST_MAIN(TestAboutPage)
#include "tst_aboutpage.moc"
