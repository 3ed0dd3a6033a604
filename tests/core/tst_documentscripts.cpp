// Names in Indian scripts in documents: drawn with real glyphs and readable back from the PDF, not boxes.
#include "academic/timetabledocuments.h"
#include "core/documents.h"
#include "core/textformat.h"
#include "support/testdatabase.h"
#include "support/pdfprobe.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

// Every glyph the text is laid out with in this font (fallbacks included)
// is a real one: glyph 0 is the "missing" box.
bool drawnWithRealGlyphs(const QString &text, const QFont &font, QString *missing)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    bool all = true;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                all = false;
                *missing += run.rawFont().familyName() + QLatin1Char(' ');
            }
        }
    }
    return all;
}

// PDF text extraction may break a word where a vowel sign joins its
// letter; the letters are what count.
QString letters(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

class TestDocumentScripts : public QObject
{
    Q_OBJECT

private slots:
    void namesInIndianScriptsPrint_data();
    void namesInIndianScriptsPrint();
};

void TestDocumentScripts::namesInIndianScriptsPrint_data()
{
    // Names whose letters read back from a PDF one for one (no conjuncts or
    // vowel signs drawn before their letter, which PDF text extraction
    // reorders).
    QTest::addColumn<QString>("name");
    QTest::newRow("Hindi (Devanagari)") << QStringLiteral("सुनीता कुमारी");
    QTest::newRow("Bengali") << QStringLiteral("সুমনা দাস");
    QTest::newRow("Gurmukhi") << QStringLiteral("ਗੁਰਮੀਤ");
    QTest::newRow("Gujarati") << QStringLiteral("જયા પટેલ");
    QTest::newRow("Odia") << QStringLiteral("କମଳା");
    QTest::newRow("Tamil") << QStringLiteral("கமலா");
    QTest::newRow("Telugu") << QStringLiteral("రమణ");
    QTest::newRow("Kannada") << QStringLiteral("ಕಮಲ");
    QTest::newRow("Malayalam") << QStringLiteral("കമല");
}

// The timetable PDF (drawn with a painter) and an HTML document both show
// the teacher's name.
void TestDocumentScripts::namesInIndianScriptsPrint()
{
    QFETCH(QString, name);
    TestDatabase fixture;

    QVector<QVector<TimetablePageCell>> cells(8, QVector<TimetablePageCell>(7));
    cells[1][2] = {true, QStringLiteral("Maths\n(%1)").arg(name)};
    const TimetablePage page = TimetableDocuments::classPage(
        QStringLiteral("Greenfield School"), QStringLiteral("Class 10"), QStringLiteral("A"),
        QDateTime(QDate(2026, 3, 5), QTime(9, 30)),
        {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
        {"1", "2", "3", "4", "5", "6", "7", "8"}, cells);
    const QString timetable = fixture.directory() + QStringLiteral("/timetable.pdf");
    QVERIFY(TimetableDocuments::writePages(timetable, {page}));
    QVERIFY2(letters(PdfProbe::text(timetable)).contains(letters(name)), qPrintable(PdfProbe::text(timetable)));

    const QString html = fixture.directory() + QStringLiteral("/letter.pdf");
    QVERIFY(writeHtmlPdf(QStringLiteral("<p style=\"font-family: Arial, sans-serif\">Teacher: %1</p>").arg(htmlEscape(name)),
                         html));
    QVERIFY2(letters(PdfProbe::text(html)).contains(letters(name)), qPrintable(PdfProbe::text(html)));

    for (const QString &family : {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("sans-serif")}) {
        QString missing;
        QVERIFY2(drawnWithRealGlyphs(name, QFont(family), &missing),
                 qPrintable(family + QStringLiteral(": no glyphs in ") + missing));
    }
}

QTEST_MAIN(TestDocumentScripts)
#include "tst_documentscripts.moc"
