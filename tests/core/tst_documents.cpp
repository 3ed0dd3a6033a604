// HTML documents written as PDF: page geometry, text at the size it was written, unwritable files.
#include "support/pdfprobe.h"
#include "core/documents.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Two of the three test slots share a data table: textKeepsItsPointSize runs once per row of
// textKeepsItsPointSize_data, and unwritableFileIsReported runs once.
class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void textKeepsItsPointSize_data();
    void textKeepsItsPointSize();
    void unwritableFileIsReported();
};

namespace {

// Height in points of the first word's box as poppler reads it.
double firstWordHeight(const QString &pdf)
{
    // Passing "-" as the output file makes pdftotext write the word boxes to standard output, so
    // they come back as text.
    const QString boxes = PdfProbe::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpressionMatch match = QRegularExpression(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"))
                                              .match(boxes);
    // Only the first word element is read, and its height is yMax minus yMin (124.3 - 100.5 =
    // 23.8). When no word is found the result is -1, which fails the range check in the test.
    return match.hasMatch() ? match.captured(4).toDouble() - match.captured(2).toDouble() : -1.0;
}

} // namespace

void TestDocuments::textKeepsItsPointSize_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("pageSize");
    // Landscape expects the A4 numbers with width and height swapped. The rows set only the
    // orientation, so the A4 size must come from PageSetup's defaults.
    QTest::newRow("A4 portrait") << int(QPageLayout::Portrait) << QStringLiteral("595 x 842 pts (A4)");
    QTest::newRow("A4 landscape") << int(QPageLayout::Landscape) << QStringLiteral("842 x 595 pts (A4)");
}

void TestDocuments::textKeepsItsPointSize()
{
    QFETCH(int, orientation);
    QFETCH(QString, pageSize);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PageSetup page;
    page.orientation = QPageLayout::Orientation(orientation);

    QVERIFY(writeHtmlPdf(QStringLiteral("<p style='font-family: sans-serif; font-size: 20pt'>Quillmere</p>"), pdf, page));
    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    QCOMPARE(PdfProbe::pageSize(pdf), pageSize);
    QCOMPARE(PdfProbe::text(pdf), QStringLiteral("Quillmere"));
    // A 20 pt line is about 20 to 30 pt tall on paper, whatever the printer's resolution.
    const double height = firstWordHeight(pdf);
    QVERIFY2(height > 15.0 && height < 32.0, qPrintable(QString::number(height)));
}

void TestDocuments::unwritableFileIsReported()
{
    QTemporaryDir dir;
    // Neither folder exists under the fresh temporary directory, so the write has to report
    // failure by returning false.
    QVERIFY(!writeHtmlPdf(QStringLiteral("<p>x</p>"), dir.filePath(QStringLiteral("missing/folder/page.pdf"))));
    // Checks that the failed write did not create the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
