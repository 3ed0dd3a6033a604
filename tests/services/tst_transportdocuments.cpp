// The transport log's documents: the landscape report of the listed entries, one entry as PDF and as ".xls".
#include "support/pdfprobe.h"
#include "core/clock.h"
#include "core/documents.h"
#include "services/transport.h"
#include "services/transportdocuments.h"
#include "support/formulatexts.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "support/scriptedprompts.h"

#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>

using namespace ScreenTest;

namespace {

// This fixed date is passed to Clock::setNow and to the document builders, so the last-30-days
// filter and the "Generated on" text do not depend on the real date. With this date, 2025-11-02
// falls outside the window.
const QDate kToday(2026, 3, 18);

// The stored total_distance is evening minus morning: 330 - 250.5 = 79.5 for the bus and 1042 -
// 1000 = 42 for the van. An invalid QVariant for remarks stands for an entry with no remark.
void addEntry(const TestDatabase &fixture, const QString &date, const QString &type, const QString &vehicleNo,
              double morning, double evening, const QVariant &remarks)
{
    fixture.exec("INSERT INTO transport_log (log_date, vehicle_type, vehicle_no, driver_name, morning_reading, "
                 "evening_reading, total_distance, remarks) VALUES (?, ?, ?, 'Ravi', ?, ?, ?, ?)",
                 {date, type, vehicleNo, morning, evening, evening - morning, remarks});
}

// Three entries; the one of 2025 falls outside the default 30 days.
void seedLog(const TestDatabase &fixture)
{
    addEntry(fixture, "2026-03-10", "Bus", "KA 01 AB 1234", 250.5, 330, "Picnic to the zoo");
    // This van entry has no remark, which is why its Remarks cell comes out empty in the ".xls"
    // test.
    addEntry(fixture, "2026-03-12", "Van", "KA-02", 1000, 1042, QVariant());
    addEntry(fixture, "2025-11-02", "Car", "KA-03", 5, 6, "old");
}

// This builds the path a save dialog is expected to suggest: the user's Documents folder followed
// by the proposed file name.
QString documents(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + name;
}

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A spreadsheet reads the ".xls" table as UTF-8 only after the byte-order mark.
    const QByteArray bytes = file.readAll();
    // A missing mark yields a readable marker instead of the content, so the comparison fails with
    // a clear message. A file that cannot be opened yields an empty string.
    return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QStringLiteral("<no byte-order mark>");
}

} // namespace

// Each slot sets up its own database, and where it matters it also fixes the clock and scripts the
// prompts. Exports then read their file names from answerFile, or count as cancelled when no
// answer is queued.
class TestTransportDocuments : public QObject
{
    Q_OBJECT

private slots:
    void reportHoldsExactlyTheListedRows();
    void reportEscapesEveryValue();
    void longReportRepeatsItsHeadingInsideTheMargins();
    void longRemarkNeverSplitsItsEntry();
    void entryPdfShowsOneEntry();
    void entryXlsIsTheEntryTable();
    void entryXlsKeepsFormulaLikeRemarksText_data();
    void entryXlsKeepsFormulaLikeRemarksText();
    void contextMenuOffersBothEntryDocuments();
    void refusalsCancelsAndUnwritableFiles();
};

void TestTransportDocuments::reportHoldsExactlyTheListedRows()
{
    TestDatabase fixture;
    // The clock is set before the screen is built, so its first load already uses the fixed date.
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    seedLog(fixture);
    transport screen;
    child<QLineEdit>(&screen, "txtSearch")->setText(QStringLiteral("KA")); // applies the last 30 days
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->rowCount(), 2);

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("Transport_Report.pdf"));
    // answerFile queues the path that the next save dialog returns.
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportAllPDF")->click();

    // The first recorded prompt is the save dialog. Its directory field holds the suggested full
    // path, not just a folder.
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export Transport Report"));
    QCOMPARE(dialog.directory, documents(QStringLiteral("Transport_Report.pdf")));
    QCOMPARE(dialog.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Full Transport Report exported to PDF successfully!"));

    QCOMPARE(PdfProbe::pageCount(path), 1);
    // 842 x 595 points is A4 in landscape.
    QVERIFY2(PdfProbe::pageSize(path).startsWith(QStringLiteral("842 x 595")), qPrintable(PdfProbe::pageSize(path)));
    const QString text = PdfProbe::text(path);
    QVERIFY2(text.contains(QStringLiteral("TRANSPORT DAILY LOG REPORT Generated on: 18-Mar-2026")), qPrintable(text));
    // Listed order, numbered from 1; the remarks in their own column.
    QVERIFY(text.contains(QStringLiteral("1 2026-03-12 Van KA-02 1000 1042 42 2 2026-03-10 Bus KA 01 AB 1234 250.5 330 "
                                         "79.5")));
    // The remark appears once, and the 2025 car entry that the filter dropped appears not at all.
    // No totals line is added below the rows.
    QCOMPARE(text.count(QStringLiteral("Picnic to the zoo")), 1);
    QVERIFY(!text.contains(QStringLiteral("KA-03")));
    QVERIFY(!text.contains(QStringLiteral("Total Trips")));
}

void TestTransportDocuments::reportEscapesEveryValue()
{
    // A ListRow holds the seven visible cells (number, date, type, vehicle, morning, evening,
    // total) followed by the remark. Here both the vehicle number and the remark contain markup
    // characters.
    const TransportDocuments::ListRow row{{"1", "2026-03-10", "Bus", "<KA&1>", "1", "2", "1"}, "<b>late</b> & wet"};
    const QString report = TransportDocuments::reportHtml({row}, kToday);
    QVERIFY(report.contains(QStringLiteral("<td>&lt;KA&amp;1&gt;</td>")));
    QVERIFY(report.contains(QStringLiteral("<td>&lt;b&gt;late&lt;/b&gt; &amp; wet</td></tr>")));
    // The raw tag must not survive in any form, so markup in a remark can never format the report.
    QVERIFY(!report.contains(QStringLiteral("<b>late")));
    const QString entry = TransportDocuments::entryPdfHtml(row, kToday);
    QVERIFY(entry.contains(QStringLiteral("<tr><th>Vehicle No</th><td>&lt;KA&amp;1&gt;</td></tr>")));
    QVERIFY(entry.contains(QStringLiteral("<tr><th>Remarks</th><td>&lt;b&gt;late&lt;/b&gt; &amp; wet</td></tr>")));
    QVERIFY(TransportDocuments::entryXlsHtml(row).contains(QStringLiteral("<h2>Transport Log - &lt;KA&amp;1&gt;</h2>")));
}

// Seventy entries fill several landscape pages; each page opens with the
// column headings and keeps 10 mm of white paper at every edge.
void TestTransportDocuments::longReportRepeatsItsHeadingInsideTheMargins()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    // Dates cycle through today and the 27 days before it, so all 70 entries stay inside the
    // 30-day list. The readings are 100 × entry and 42 km more.
    for (int entry = 0; entry < 70; ++entry)
        addEntry(fixture, kToday.addDays(-(entry % 28)).toString(Qt::ISODate), "Bus",
                 QStringLiteral("KA 01 AB %1").arg(1000 + entry), 100 * entry, 100 * entry + 42, "Route run");
    transport screen;
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->rowCount(), 70);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("long-transport.pdf"));
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportAllPDF")->click();
    // Setting this variable keeps a copy of the generated PDF for manual inspection; without it,
    // nothing is copied.
    if (!qEnvironmentVariableIsEmpty("QUILLMERE_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("QUILLMERE_KEEP_PDF"));

    const int pages = PdfProbe::pageCount(path);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // 10 mm is 10 / 25.4 × 72 ≈ 28.35 points, rounded down to 28.
    const int margin = 28; // 10 mm in points
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfProbe::text(path, page);
        QVERIFY2(text.contains(QStringLiteral("S.No Date Vehicle Type Vehicle No Morning (km) Evening (km) Total (km) "
                                              "Remarks")),
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
        const QImage image = PdfProbe::pageImage(path, page);
        // The rendered page measures 842 × 595, the same numbers as the page in points, so the
        // margin applies in the same units.
        QCOMPARE(image.size(), QSize(842, 595));
        // An empty result means no ink was found inside the edge band.
        QCOMPARE(PdfProbe::inkAtEdges(image, margin), QString());
    }
}

// Entry 42's remark runs over many lines; once it broke onto the next page
// without its number and date. Every entry now stands whole on one page.
void TestTransportDocuments::longRemarkNeverSplitsItsEntry()
{
    TestDatabase fixture;
    QList<TransportDocuments::ListRow> rows;
    // Sixty short rows, with entry 42's remark stretched by 120 " detour" words between its
    // begin42 and end42 markers, are enough to force a page break near the long entry.
    for (int entry = 1; entry <= 60; ++entry) {
        QString remark = QStringLiteral("begin%1").arg(entry);
        if (entry == 42) {
            for (int word = 0; word < 120; ++word)
                remark += QStringLiteral(" detour");
        }
        remark += QStringLiteral(" end%1").arg(entry);
        rows << TransportDocuments::ListRow{{QString::number(entry), QStringLiteral("2026-03-10"), QStringLiteral("Bus"),
                                             QStringLiteral("KA-%1").arg(1000 + entry), QStringLiteral("100"),
                                             QStringLiteral("142"), QStringLiteral("42")},
                                            remark};
    }
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("remarks.pdf"));
    // The report HTML is printed directly with the landscape page setup, without going through the
    // screen.
    QVERIFY(writeHtmlPdf(TransportDocuments::reportHtml(rows, kToday), path, landscapeReportPage()));

    const int pages = PdfProbe::pageCount(path);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // The list is indexed by entry number, so index 0 stays unused. Each slot records the page on
    // which that entry was seen.
    QList<int> pageOfEntry(61, 0);
    for (int page = 1; page <= pages; ++page) {
        // The page text is split on single spaces; the vehicle numbers KA-1001 to KA-1060 have no
        // spaces, so each one is a single word.
        const QStringList words = PdfProbe::text(path, page).split(QLatin1Char(' '));
        // Every page must carry the whole heading row, from S.No to Remarks, on one line.
        QVERIFY2(PdfProbe::onOneLine(PdfProbe::lines(path, page), QStringLiteral("S.No"), QStringLiteral("Remarks")),
                 qPrintable(QString::number(page)));
        for (int entry = 1; entry <= 60; ++entry) {
            const bool number = words.contains(QStringLiteral("KA-%1").arg(1000 + entry));
            const bool begin = words.contains(QStringLiteral("begin%1").arg(entry));
            const bool end = words.contains(QStringLiteral("end%1").arg(entry));
            if (!number && !begin && !end)
                continue;
            // If any one of the number, begin marker or end marker is on a page, all three must be
            // there, or the entry was split.
            QVERIFY2(number && begin && end,
                     qPrintable(QStringLiteral("entry %1 split on page %2").arg(entry).arg(page)));
            // An entry already recorded on an earlier page would mean it was printed twice.
            QCOMPARE(pageOfEntry.at(entry), 0);
            pageOfEntry[entry] = page;
        }
    }
    QVERIFY(!pageOfEntry.mid(1).contains(0)); // every entry printed, once
}

void TestTransportDocuments::entryPdfShowsOneEntry()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    seedLog(fixture);
    transport screen; // lists 2026-03-12, 2026-03-10, 2025-11-02

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("entry.pdf"));
    prompts.answerFile(path);
    // Index 1 is the second listed row, the bus KA 01 AB 1234. The suggested file name keeps the
    // spaces of its vehicle number.
    screen.downloadPDF(1);

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Save PDF"));
    QCOMPARE(dialog.directory, documents(QStringLiteral("Transport_KA 01 AB 1234.pdf")));
    QCOMPARE(dialog.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("PDF saved successfully!"));

    QCOMPARE(PdfProbe::pageCount(path), 1);
    // A single entry prints on a portrait A4 page, 595 × 842 points.
    QVERIFY2(PdfProbe::pageSize(path).startsWith(QStringLiteral("595 x 842")), qPrintable(PdfProbe::pageSize(path)));
    const QString text = PdfProbe::text(path);
    QVERIFY2(text.contains(QStringLiteral("Transport Log Details Date 2026-03-10 Vehicle Type Bus Vehicle No KA 01 AB "
                                          "1234 Morning Reading (km) 250.5 Evening Reading (km) 330 Total Distance "
                                          "(km) 79.5 Remarks Picnic to the zoo")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Quillmere • Generated on 18-Mar-2026")));
}

void TestTransportDocuments::entryXlsIsTheEntryTable()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedLog(fixture);
    transport screen;

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("entry.xls"));
    prompts.answerFile(path);
    // Index 0 is the newest row, the van KA-02, whose missing remark gives the empty Remarks cell
    // in the expected text.
    screen.exportToExcel(0);

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export to Excel"));
    QCOMPARE(dialog.directory, documents(QStringLiteral("Transport_KA-02.xls")));
    QCOMPARE(dialog.filter, QStringLiteral("Excel Files (*.xls)"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Excel file exported successfully!"));

    const QString expected = QStringLiteral(
        "<html><head><style>table { border-collapse: collapse; width: 100%; font-family: Arial; }"
        "th, td { border: 1px solid #64748B; padding: 8px; text-align: left; }"
        "th { background-color: #1E3A8A; color: white; }</style></head><body>"
        "<h2>Transport Log - KA-02</h2><table>"
        "<tr><th>Date</th><td>2026-03-12</td></tr><tr><th>Vehicle Type</th><td>Van</td></tr>"
        "<tr><th>Vehicle No</th><td>KA-02</td></tr><tr><th>Morning Reading (km)</th><td>1000</td></tr>"
        "<tr><th>Evening Reading (km)</th><td>1042</td></tr><tr><th>Total Distance (km)</th><td>42</td></tr>"
        "<tr><th>Remarks</th><td></td></tr></table>"
        "<p style='margin-top:20px; color:#64748B;'>Exported from Quillmere</p></body></html>");
    // After the byte-order mark, the file must match this HTML table exactly.
    QCOMPARE(readAll(path), expected);
}

void TestTransportDocuments::entryXlsKeepsFormulaLikeRemarksText_data()
{
    // FormulaTexts supplies the formula-like remark values under the "remarks" column.
    FormulaTexts::addRows("remarks");
}

// A remark a spreadsheet would run as a formula, a blank before the sign or
// not, goes out as text; the readings stay numbers.
void TestTransportDocuments::entryXlsKeepsFormulaLikeRemarksText()
{
    QFETCH(QString, remarks);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addEntry(fixture, "2026-03-12", "Van", "KA-02", 1000, 1042, remarks);
    transport screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("entry.xls"));
    prompts.answerFile(path);
    screen.exportToExcel(0);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Excel file exported successfully!"));
    const QStringList cells = FormulaTexts::htmlCellTexts(readAll(path));
    // The seven cells are date, type, vehicle number, the three readings and the remark. Indices 3
    // to 5 are the readings, which must stay plain numbers.
    QCOMPARE(cells.size(), 7);
    QCOMPARE(cells.mid(3, 3), (QStringList{"1000", "1042", "42"}));
    QVERIFY2(FormulaTexts::keptAsText(cells.at(6), remarks), qPrintable(cells.at(6)));
}

void TestTransportDocuments::contextMenuOffersBothEntryDocuments()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedLog(fixture);
    transport screen;
    // The window is shown and waited on, so visualRect returns real cell geometry for the click
    // position.
    screen.resize(1280, 820);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    child<QTabWidget>(&screen, "tabWidget")->setCurrentIndex(1);
    auto *table = child<QTableWidget>(&screen, "tableReport");

    // Row 1, column 3 is the vehicle number of the second listed entry, KA 01 AB 1234, which the
    // suggested ".xls" name below confirms.
    const QPoint at = table->visualRect(table->model()->index(1, 3)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &event);
    auto *menu = screen.findChild<QMenu *>(QStringLiteral("menuTransportRow"));
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Download PDF"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Export to Excel"));

    // No file answer is queued, so the dialog is cancelled. Only that one prompt is recorded, with
    // no message after it.
    actions.at(1)->trigger(); // cancelled dialog: nothing else
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().directory, documents(QStringLiteral("Transport_KA 01 AB 1234.xls")));
    menu->close();
}

void TestTransportDocuments::refusalsCancelsAndUnwritableFiles()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // With nothing seeded, the screen lists no rows.
    transport screen;

    // Nothing listed: a warning and no dialog.
    child<QPushButton>(&screen, "btnExportAllPDF")->click();
    // The warning box is the only prompt recorded, which shows that no save dialog opened before
    // it.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No records to export."));

    // Rows outside the list: nothing at all.
    prompts.clear();
    // With no rows, index 0 is out of range, and -1 never names a row.
    screen.downloadPDF(0);
    screen.exportToExcel(-1);
    QVERIFY(prompts.prompts().isEmpty());

    seedLog(fixture);
    // After the refresh three rows are listed, so index 3 is one past the last row.
    child<QPushButton>(&screen, "btnRefresh")->click();
    screen.downloadPDF(3);
    QVERIFY(prompts.prompts().isEmpty());

    // Cancelled dialogs write nothing and show no box.
    child<QPushButton>(&screen, "btnExportAllPDF")->click();
    screen.downloadPDF(0);
    screen.exportToExcel(0);
    QCOMPARE(prompts.prompts().size(), 3);
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(QDir(fixture.directory()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.xls")}).size(), 0);

    // Files that cannot be written are errors, never successes.
    const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("missing"));
    prompts.clear();
    prompts.answerFile(folder + QStringLiteral("/report.pdf"));
    child<QPushButton>(&screen, "btnExportAllPDF")->click();
    prompts.answerFile(folder + QStringLiteral("/entry.pdf"));
    screen.downloadPDF(0);
    prompts.answerFile(folder + QStringLiteral("/entry.xls"));
    screen.exportToExcel(0);
    QCOMPARE(prompts.messageTitles(), (QStringList{"Error", "Error", "Error"}));
    for (const RecordedPrompt &message : prompts.messages()) {
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.text, QStringLiteral("Could not create file."));
    }
    // A failed export must not create the missing folder on the way.
    QVERIFY(!QDir(folder).exists());
}

QTEST_MAIN(TestTransportDocuments)
#include "tst_transportdocuments.moc"
