// Printing the identity card: the printer's own page or a CR80 card page, front then back, nothing outside the page.
#include "idcardtestutil.h"
#include "staff/idcarddesigns.h"
#include "staff/idcardprint.h"
#include "staff/staffidgenerator.h"

#include <QFile>
#include <QListWidget>

using namespace IdCardTest;

namespace {

// Page width and height in points, read from pdfinfo.
QSizeF pdfPageSize(const QString &path)
{
    // Reads "W x H pts" from the start of the page size text; on no match it returns an empty
    // size, so closeTo then fails instead of the test crashing.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts")).match(PdfProbe::pageSize(path));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// Both sides must agree within half a unit, in millimetres or in points, whichever the caller
// compares.
bool closeTo(const QSizeF &actual, const QSizeF &expected)
{
    return qAbs(actual.width() - expected.width()) < 0.5 && qAbs(actual.height() - expected.height()) < 0.5;
}

// Every word of the page lies inside it.
void verifyWordsInsidePage(const QString &path, int page)
{
    const PageWords words = pageWords(path, page);
    // A page with no words fails here, so a blank page cannot pass the loop below with nothing to
    // check.
    QVERIFY(!words.words.isEmpty());
    // The page's own rectangle in points, from its top-left corner; QRectF::contains with a
    // rectangle needs the whole word box inside.
    const QRectF sheet(QPointF(0, 0), words.size);
    for (const Word &word : words.words)
        QVERIFY2(sheet.contains(word.box), qPrintable(QStringLiteral("'%1' at %2,%3-%4,%5 outside %6 x %7")
                                                          .arg(word.text)
                                                          .arg(word.box.left())
                                                          .arg(word.box.top())
                                                          .arg(word.box.right())
                                                          .arg(word.box.bottom())
                                                          .arg(words.size.width())
                                                          .arg(words.size.height())));
}

// The staff screen together with its staff table and its design combo, looked up once after
// listing.
struct Staffed
{
    staffidgenerator *screen;
    QTableWidget *table;
    QComboBox *layout;
};

Staffed listed(staffidgenerator *screen)
{
    // The list is filled first, so rows inserted by the test are in the table before it is
    // searched.
    screen->refreshStaffList();
    return {screen, child<QTableWidget>(screen, "tableStaffList"), child<QComboBox>(screen, "cmbTemplate")};
}

void selectStaff(const Staffed &s, const QString &id)
{
    // Finds the row whose column 0 holds the id; if the id is not listed, indexOf gives −1 and
    // that is what selectRow receives.
    s.table->selectRow(columnTexts(s.table, 0).indexOf(id));
}

} // namespace

// Each slot builds its own fixture, prompts and screen. Print dialogs are answered through
// ScriptedPrompts, and every printed file is read back through PdfProbe.
class TestIdCardPrint : public QObject
{
    Q_OBJECT

private slots:
    void cardPageIsCr80WithoutMargins_data();
    void cardPageIsCr80WithoutMargins();
    void nothingRenderedPrintsNothing();
    void recordThatCannotBePrintedIsNamed_data();
    void recordThatCannotBePrintedIsNamed();
    void eachDesignFitsItsCardPage_data();
    void eachDesignFitsItsCardPage();
    void sheetPrintKeepsPrinterPage();
    void cancelledDialogPrintsNothing();
    void refreshedDeskPrintsLastCard();
    void cardPageFollowsRenderedCardNotCombo();
};

// A CR80 card is 85.6 × 54 mm; portrait swaps the two sides.
void TestIdCardPrint::cardPageIsCr80WithoutMargins_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QSizeF>("millimetres");
    QTest::newRow("landscape") << false << QSizeF(85.6, 54.0);
    QTest::newRow("portrait") << true << QSizeF(54.0, 85.6);
}

void TestIdCardPrint::cardPageIsCr80WithoutMargins()
{
    QFETCH(bool, portrait);
    QFETCH(QSizeF, millimetres);
    // A printer used without any dialog, so only applyPageSetup shapes its page.
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(&printer, IdCardPrint::cr80Page(portrait));
    // The full page rectangle, margins included, in millimetres.
    const QRectF page = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    QVERIFY2(closeTo(page.size(), millimetres), qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    // Zero margins leave the whole card page printable, edge to edge.
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
    QCOMPARE(printer.pageLayout().orientation(), portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void TestIdCardPrint::nothingRenderedPrintsNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    staffidgenerator screen;
    // Staff are listed but none is selected.
    listed(&screen);

    // Both print buttons say why nothing prints (the sheet print once said
    // nothing at all); no print dialog opens.
    for (const char *button : {"btnPrintCards", "btnPrintPVC"}) {
        // Cleared for each button, so the count below covers that button's click alone.
        prompts.clear();
        child<QPushButton>(&screen, button)->click();
        // Print dialogs are recorded among the prompts too, so one prompt, a warning, shows no
        // dialog opened.
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Empty Target"));
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select an individual from the directory first."));
    }
}

// Each row puts a control character into one field and gives the refusal that names that field and
// its code point.
void TestIdCardPrint::recordThatCannotBePrintedIsNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("refusal");
    // An earlier version stored these: the name reversed on the card ("Asha
    // oaR" printed as "Asha Rao" read backwards), the designation broken.
    QTest::newRow("name with a right-to-left override")
        << (QStringLiteral("Asha ") + QChar(0x202E) + QStringLiteral("oaR")) << QStringLiteral("PGT Teacher")
        << "The staff name holds the control character U+202E.";
    QTest::newRow("designation with a line separator")
        << QStringLiteral("Asha Rao") << (QStringLiteral("PGT") + QChar(0x2028) + QStringLiteral("Teacher"))
        << "The designation holds the control character U+2028.";
}

// A card is printed only of a record the staff register would store: one an
// earlier version kept with a control character is named, to be put right
// there, and no print dialog opens.
void TestIdCardPrint::recordThatCannotBePrintedIsNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, designation);
    QFETCH(QString, refusal);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Inserted straight into staff_master, so the control character reaches the print path.
    const QString id = insertCardRow(fixture, {name, designation, QStringLiteral("9000000001")});
    staffidgenerator screen;
    selectStaff(listed(&screen), id);

    for (const char *button : {"btnPrintCards", "btnPrintPVC"}) {
        prompts.clear();
        child<QPushButton>(&screen, button)->click();
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
        // The refusal is followed by a fixed second paragraph that sends the user to the staff
        // register.
        QCOMPARE(prompts.lastMessage().text,
                 refusal + QStringLiteral("\n\nThe card was not printed; correct the staff record on the staff "
                                          "register and print again."));
    }
}

// Each row selects a design by combo index, with its card size, words expected on the front and
// the staff name; designs 1 and 3 are landscape, 2 and 4 portrait.
void TestIdCardPrint::eachDesignFitsItsCardPage_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<QSizeF>("millimetres");
    QTest::addColumn<QStringList>("frontWords");
    QTest::addColumn<QString>("name");
    const QStringList landscape{"GLOBAL UNIVERSITY", "ACADEMIC YEAR 2024/2025", "MATRIC"};
    const QStringList portrait{"GOVERNMENT COLLEGE", "AUTHORIZED SIGNATURE", "ID NO"};
    const QString name = QStringLiteral("Asha Ramakrishnan");
    // A name too long for one line shrinks or wraps inside the card.
    const QString longName = QStringLiteral("Venkataraman Subramanian Ramachandran Iyer");
    QTest::newRow("1 landscape blue") << 1 << QSizeF(85.6, 54.0) << landscape << name;
    QTest::newRow("2 portrait maroon") << 2 << QSizeF(54.0, 85.6) << portrait << name;
    QTest::newRow("3 landscape charcoal") << 3 << QSizeF(85.6, 54.0) << landscape << name;
    QTest::newRow("4 portrait teal") << 4 << QSizeF(54.0, 85.6) << portrait << name;
    QTest::newRow("1 with a long name") << 1 << QSizeF(85.6, 54.0) << landscape << longName;
    QTest::newRow("2 with a long name") << 2 << QSizeF(54.0, 85.6) << portrait << longName;
}

void TestIdCardPrint::eachDesignFitsItsCardPage()
{
    QFETCH(int, design);
    QFETCH(QSizeF, millimetres);
    QFETCH(QStringList, frontWords);
    QFETCH(QString, name);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A row with every card particular, photo included, so each part of the design is drawn.
    const QString id = insertCardRow(fixture, {name, QStringLiteral("Senior Clerk"),
                                               QStringLiteral("9876500012"), QStringLiteral("asha.r@school.in"),
                                               QStringLiteral("1990-04-12"), QStringLiteral("B+"), photoBytes()});
    staffidgenerator screen;
    const Staffed s = listed(&screen);
    // The design is chosen before the row is selected, so selecting draws the card in that design.
    s.layout->setCurrentIndex(design);
    selectStaff(s, id);

    const QString path = fixture.directory() + QStringLiteral("/card.pdf");
    PrintCapture capture;
    // The answer is set up before the click, because the click opens the print dialog.
    acceptPrintInto(prompts, path, &capture);
    child<QPushButton>(&screen, "btnPrintPVC")->click();

    QCOMPARE(capture.dialogs, 1);
    QCOMPARE(capture.title, QStringLiteral("Direct Export to Formal PVC ID Printer (CR80)"));
    // The zero margins are already in place when the dialog opens, so the card page is set up
    // before the dialog is shown.
    QCOMPARE(capture.layout.margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
    // Page 1 is the front and page 2 the back.
    QCOMPARE(PdfProbe::pageCount(path), 2);
    // Millimetres to points: 85.6 mm gives 242.65 pt and 54 mm gives 153.07 pt.
    const QSizeF expected(points(millimetres.width()), points(millimetres.height()));
    QVERIFY2(closeTo(pdfPageSize(path), expected), qPrintable(PdfProbe::pageSize(path)));

    const QString front = PdfProbe::text(path, 1);
    // Letter-spaced band texts come out of the PDF with blanks between letters.
    const auto squeezed = [](QString text) { return text.remove(QLatin1Char(' ')); };
    for (const QString &word : frontWords)
        QVERIFY2(squeezed(front).contains(squeezed(word)), qPrintable(word + QStringLiteral(" in ") + front));
    // Only the first two words of the name are required, since a long name may shrink or wrap onto
    // further lines.
    QVERIFY(front.contains(name.section(QLatin1Char(' '), 0, 1)));
    QVERIFY(front.contains(QStringLiteral("ADMINISTRATION")));
    // Text that belongs on the back must not appear on the front.
    QVERIFY(!front.contains(QStringLiteral("TERMS")));
    const QString back = PdfProbe::text(path, 2);
    QVERIFY(back.contains(QStringLiteral("TERMS & CONDITIONS")));
    QVERIFY(back.contains(QStringLiteral("B.G: B+")));
    QVERIFY(back.contains(QStringLiteral("SCAN TO VERIFY")));
    // The name appears only on the front.
    QVERIFY(!back.contains(name.section(QLatin1Char(' '), 0, 0)));
    verifyWordsInsidePage(path, 1);
    verifyWordsInsidePage(path, 2);

    // The card fills its card page edge to edge: the design's colour bands
    // reach both sides, the header to the top and the footer to the bottom,
    // with no white strip around them.
    const QColor band(IdCardDesigns::designColor(design));
    for (int page = 1; page <= 2; ++page) {
        // Each page is rasterised at 150 dpi in full colour.
        const QImage picture = PdfProbe::pageImage(path, page, 150, PdfProbe::Colours::Full);
        QVERIFY(!picture.isNull());
        const int inset = 4; // past the frame's one-pixel grey border
        const int right = picture.width() - 1 - inset;
        const int bottom = picture.height() - 1 - inset;
        // The four corners and the middle of the top edge.
        for (const QPoint &point : {QPoint(inset, inset), QPoint(right, inset), QPoint(inset, bottom),
                                    QPoint(right, bottom), QPoint(picture.width() / 2, inset)}) {
            const QColor seen = picture.pixelColor(point);
            // Each sampled pixel must match the band within a summed red, green and blue
            // difference of 40; a white strip at the edge would differ by far more from any band
            // that is not itself near white.
            QVERIFY2(qAbs(seen.red() - band.red()) + qAbs(seen.green() - band.green())
                             + qAbs(seen.blue() - band.blue()) < 40,
                     qPrintable(QStringLiteral("page %1 at %2,%3 of %4 x %5: %6")
                                    .arg(page)
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(picture.width())
                                    .arg(picture.height())
                                    .arg(seen.name())));
        }
    }
}

// The sheet print keeps whatever page the printer starts with, unlike the card print.
void TestIdCardPrint::sheetPrintKeepsPrinterPage()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString id = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("Clerk")});
    staffidgenerator screen;
    const Staffed s = listed(&screen);
    selectStaff(s, id);

    const QString path = fixture.directory() + QStringLiteral("/sheet.pdf");
    PrintCapture capture;
    acceptPrintInto(prompts, path, &capture);
    // No design is chosen, so the record's default design is used; for a clerk this is the
    // portrait design.
    child<QPushButton>(&screen, "btnPrintCards")->click();

    QCOMPARE(capture.title, QStringLiteral("Print Standard Document (A4/PDF)"));
    // A fresh printer gives the default page layout to compare against.
    const QPrinter untouched(QPrinter::HighResolution);
    // The dialog saw the default layout, so no CR80 page was applied.
    QVERIFY(capture.layout.isEquivalentTo(untouched.pageLayout()));
    QCOMPARE(PdfProbe::pageCount(path), 2);
    // The PDF page has the default page's size, in points.
    QVERIFY(closeTo(pdfPageSize(path), untouched.pageLayout().fullRect(QPageLayout::Point).size()));
    QVERIFY(PdfProbe::text(path, 1).contains(QStringLiteral("GOVERNMENT COLLEGE")));
    // Front and back are printed on separate pages.
    QVERIFY(PdfProbe::text(path, 2).contains(QStringLiteral("IF FOUND, RETURN TO REGISTRAR")));
}

void TestIdCardPrint::cancelledDialogPrintsNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString id = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("Clerk")});
    staffidgenerator screen;
    const Staffed s = listed(&screen);
    selectStaff(s, id);

    // No dialog answer is scripted here; each click must record a dialog and nothing more, so a
    // cancelled dialog ends the print without a message.
    child<QPushButton>(&screen, "btnPrintPVC")->click();
    child<QPushButton>(&screen, "btnPrintCards")->click();
    QCOMPARE(prompts.prompts().size(), 2);
    for (const RecordedPrompt &prompt : prompts.prompts())
        QCOMPARE(prompt.kind, QStringLiteral("dialog"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestIdCardPrint::refreshedDeskPrintsLastCard()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString first = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    staffidgenerator screen;
    const Staffed s = listed(&screen);
    selectStaff(s, first);
    // The fetch button reloads the staff list and leaves no row selected.
    child<QPushButton>(&screen, "btnFetchStaff")->click();
    QCOMPARE(s.table->currentRow(), -1);

    const QString path = fixture.directory() + QStringLiteral("/card.pdf");
    PrintCapture capture;
    acceptPrintInto(prompts, path, &capture);
    // Printing still works with no row selected: it prints the card last drawn.
    child<QPushButton>(&screen, "btnPrintPVC")->click();
    QVERIFY(PdfProbe::text(path, 1).contains(QStringLiteral("Asha Rao")));
    // The second staff row, listed but never drawn, must not reach the PDF.
    QVERIFY(!PdfProbe::text(path).contains(QStringLiteral("Binu Das")));
}

void TestIdCardPrint::cardPageFollowsRenderedCardNotCombo()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString clerk = insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    staffidgenerator screen;
    const Staffed s = listed(&screen);
    selectStaff(s, clerk); // Auto: design 2, a portrait card
    // Clears the selection while the portrait card stays drawn.
    child<QPushButton>(&screen, "btnFetchStaff")->click();

    // With no row selected the combo moves without drawing the card again.
    for (int index : {0, 1}) {
        // Index 1 is a landscape design, yet the page below stays portrait: the card page follows
        // the card that was drawn, not the combo.
        s.layout->setCurrentIndex(index);
        QCOMPARE(s.layout->currentIndex(), index);
        const QString path = fixture.directory() + QStringLiteral("/card%1.pdf").arg(index);
        PrintCapture capture;
        acceptPrintInto(prompts, path, &capture);
        child<QPushButton>(&screen, "btnPrintPVC")->click();
        QVERIFY2(closeTo(pdfPageSize(path), QSizeF(points(54.0), points(85.6))), qPrintable(PdfProbe::pageSize(path)));
        // The portrait design's front words show the drawn card did not change.
        QVERIFY(PdfProbe::text(path, 1).contains(QStringLiteral("GOVERNMENT COLLEGE")));
    }
}

QTEST_MAIN(TestIdCardPrint)
#include "tst_idcardprint.moc"
