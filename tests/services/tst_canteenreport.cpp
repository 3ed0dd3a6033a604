// The canteen's report tab: live filters, item details, counts and totals, and the PDF report.
#include "support/pdfprobe.h"
#include "core/clock.h"
#include "services/canteen.h"
#include "services/canteendata.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

using namespace ScreenTest;

namespace {

const QDate kToday(2026, 3, 18); // a Wednesday: week 16-22 March

// Seven sales across three months; ids 1 to 7 in this order.
void seedSales(const TestDatabase &fixture)
{
    // Each entry is the date, payment mode, grand total and remarks, bound in that order to the
    // four placeholders below.
    const QList<QVariantList> sales{
        {"2026-03-02", "Cash", 10.0, "Staff Tea"},     // 1: week 1
        {"2026-03-09", "UPI", 5.5, "Sports day"},      // 2: week 2
        {"2026-03-17", "Card", 20.0, QVariant()},      // 3: week 3, no remarks
        {"2026-03-17", "Cash", 7.25, "staff lunch"},   // 4: week 3, saved later
        {"2026-01-30", "Cash", 100.0, "January party"}, // 5: week 5, outside 30 days
        {"2026-03-29", "Cash", 3.0, "future"},         // 6: week 5, after today
        {"2026-02-20", "Cash", 1.0, "Feb"},            // 7: week 3
    };
    for (const QVariantList &sale : sales)
        fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                     "VALUES (?, ?, ?, ?)",
                     sale);
    // Only sales 1 and 4 get item lines, one for sale 1 and two for sale 4, so every other sale
    // lists "0 items".
    fixture.exec("INSERT INTO canteen_items (transaction_id, item_name, quantity, unit, rate, total_amount) VALUES "
                 "(1, 'Tea', 2, 'cup', 5, 10), (4, 'Rice', 1, 'plate', 5.25, 5.25), (4, 'Curd', 2, 'bowl', 1, 2)");
}

// Reads the hidden ID column, so tests can compare which sales are listed and in what order.
QStringList listedIds(canteen &screen)
{
    return columnTexts(child<QTableWidget>(&screen, "tableReport"), 0);
}

QString labelText(canteen &screen, const char *name)
{
    return child<QLabel>(&screen, name)->text();
}

// Selects the entry whose item data equals the given number; findData gives -1 for a number that
// no entry holds.
void chooseData(QComboBox *combo, int data)
{
    combo->setCurrentIndex(combo->findData(data));
}

} // namespace

class TestCanteenReport : public QObject
{
    Q_OBJECT

private slots:
    void firstListShowsEverySaleNewestFirst();
    void filtersNarrowTheList_data();
    void filtersNarrowTheList();
    void refreshListsEverySaleAndResetsFilters();
    void clickingASaleShowsItsLines();
    void failedReadKeepsSummaryFigures();
    void periodsAroundADay_data();
    void periodsAroundADay();
    void reportHoldsListedSalesWithGrandTotal();
    void reportEscapesRemarks();
    void longReportRepeatsItsHeadingInsideTheMargins();
    void exportRefusalsAndFailures();
};

void TestCanteenReport::firstListShowsEverySaleNewestFirst()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    seedSales(fixture);
    canteen screen;

    auto *list = child<QTableWidget>(&screen, "tableReport");
    QCOMPARE(headerTexts(list), (QStringList{"ID", "Date", "Payment Mode", "Amount (₹)", "Remarks", "Items"}));
    // The ID column is hidden but still holds each sale's id, which listedIds reads.
    QVERIFY(list->isColumnHidden(0));
    QCOMPARE(headerTexts(child<QTableWidget>(&screen, "tableItemsDetail")),
             (QStringList{"Item Name", "Qty", "Unit", "Rate (₹)", "Total (₹)"}));
    // Every sale, although the date filters show the last 30 days.
    QCOMPARE(child<QDateEdit>(&screen, "dateFrom")->date(), QDate(2026, 2, 16));
    QCOMPARE(child<QDateEdit>(&screen, "dateTo")->date(), kToday);
    // Newest date first; sales 4 and 3 share 17 March, and the higher id comes first.
    QCOMPARE(listedIds(screen), (QStringList{"6", "4", "3", "2", "1", "7", "5"}));
    QCOMPARE(rowTexts(list, 1), (QStringList{"4", "2026-03-17", "Cash", "7.25", "staff lunch", "2 items"}));
    // A sale with null remarks shows an empty cell and "0 items".
    QCOMPARE(rowTexts(list, 2), (QStringList{"3", "2026-03-17", "Card", "20.00", "", "0 items"}));
    QCOMPARE(rowTexts(list, 4).last(), QStringLiteral("1 items"));

    QCOMPARE(labelText(screen, "lblTotalTransactions"), QStringLiteral("Total Transactions: 7"));
    // 10 + 5.5 + 20 + 7.25 + 100 + 3 + 1 = 146.75, the sum of every sale.
    QCOMPARE(labelText(screen, "lblTotalSales"), QStringLiteral("Total Purchases: ₹ 146.75"));
    // The week of 16 to 22 March holds sales 3 and 4: 20 + 7.25 = 27.25.
    QCOMPARE(labelText(screen, "lblWeeklyTotal"), QStringLiteral("This Week Total: ₹ 27.25"));
    // March holds sales 1, 2, 3, 4 and the future sale 6: 10 + 5.5 + 20 + 7.25 + 3 = 45.75.
    QCOMPARE(labelText(screen, "lblMonthlyTotal"), QStringLiteral("This Month Total: ₹ 45.75"));

    auto *months = child<QComboBox>(&screen, "cmbMonth");
    QCOMPARE(months->count(), 13);
    QCOMPARE(months->itemText(0), QStringLiteral("All Months"));
    // Month names come from the default QLocale, and each entry's data is its month number, 12 for
    // December.
    QCOMPARE(months->itemText(1), QLocale().monthName(1));
    QCOMPARE(months->itemData(12).toInt(), 12);
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbWeek")),
             (QStringList{"All Weeks", "Week 1", "Week 2", "Week 3", "Week 4", "Week 5"}));
    QVERIFY(prompts.messages().isEmpty());
}

void TestCanteenReport::filtersNarrowTheList_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("total");

    const QDate lastMonth(2026, 2, 16);
    // 16 February to 18 March leaves out sales 5 and 6: 7.25 + 20 + 5.5 + 10 + 1 = 43.75.
    QTest::newRow("last 30 days") << lastMonth << kToday << 0 << 0 << "" << QStringList{"4", "3", "2", "1", "7"}
                                  << "43.75";
    // From 5 March on: 7.25 + 20 + 5.5 = 32.75.
    QTest::newRow("narrower range") << QDate(2026, 3, 5) << kToday << 0 << 0 << ""
                                    << QStringList{"4", "3", "2"} << "32.75";
    // A reversed range matches nothing, and the total shows 0.00.
    QTest::newRow("start after end") << kToday << QDate(2026, 3, 1) << 0 << 0 << "" << QStringList{} << "0.00";
    // January lies outside the date range, and a sale must pass both filters, so nothing is left.
    QTest::newRow("month outside range") << lastMonth << kToday << 1 << 0 << "" << QStringList{} << "0.00";
    QTest::newRow("month after widening") << QDate(2026, 1, 1) << kToday << 1 << 0 << "" << QStringList{"5"}
                                          << "100.00";
    QTest::newRow("week 2") << lastMonth << kToday << 0 << 2 << "" << QStringList{"2"} << "5.50";
    QTest::newRow("week 3 of every month") << lastMonth << kToday << 0 << 3 << ""
                                           << QStringList{"4", "3", "7"} << "28.25";
    // Sales dated the 29th and the 30th fall in week 5: 3 + 100 = 103.00.
    QTest::newRow("week 5") << QDate(2026, 1, 1) << QDate(2026, 3, 31) << 0 << 5 << ""
                            << QStringList{"6", "5"} << "103.00";
    // March, week 1, within the first quarter leaves only sale 1 on 2 March.
    QTest::newRow("month and week") << QDate(2026, 1, 1) << QDate(2026, 3, 31) << 3 << 1 << ""
                                    << QStringList{"1"} << "10.00";
    // "Staff Tea" and "staff lunch" both match: 10 + 7.25 = 17.25.
    QTest::newRow("search ignores case") << lastMonth << kToday << 0 << 0 << "STAFF" << QStringList{"4", "1"}
                                         << "17.25";
    // "ort" matches inside "Sports day".
    QTest::newRow("search inside the text") << lastMonth << kToday << 0 << 0 << "ort" << QStringList{"2"} << "5.50";
    QTest::newRow("search of blanks is off") << lastMonth << kToday << 0 << 0 << "   "
                                             << QStringList{"4", "3", "2", "1", "7"} << "43.75";
}

void TestCanteenReport::filtersNarrowTheList()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, month);
    QFETCH(int, week);
    QFETCH(QString, search);
    QFETCH(QStringList, ids);
    QFETCH(QString, total);
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    seedSales(fixture);
    canteen screen;

    // Any change applies the shown range; each one reloads the list at once.
    child<QDateEdit>(&screen, "dateFrom")->setDate(from);
    child<QDateEdit>(&screen, "dateTo")->setDate(to);
    // When a row's dates, month or week equal the defaults, setting them sends no change; the
    // detour through "x" makes sure at least one change reloads the list with the shown range.
    child<QLineEdit>(&screen, "txtSearch")->setText(QStringLiteral("x"));
    child<QLineEdit>(&screen, "txtSearch")->setText(search);
    chooseData(child<QComboBox>(&screen, "cmbMonth"), month);
    chooseData(child<QComboBox>(&screen, "cmbWeek"), week);

    QCOMPARE(listedIds(screen), ids);
    // The count label follows the listed rows, not the stored sales.
    QCOMPARE(labelText(screen, "lblTotalTransactions"), QStringLiteral("Total Transactions: %1").arg(ids.size()));
    QCOMPARE(labelText(screen, "lblTotalSales"), QStringLiteral("Total Purchases: ₹ ") + total);
    // The period totals cover every sale, whatever the list shows.
    QCOMPARE(labelText(screen, "lblWeeklyTotal"), QStringLiteral("This Week Total: ₹ 27.25"));
    QCOMPARE(labelText(screen, "lblMonthlyTotal"), QStringLiteral("This Month Total: ₹ 45.75"));
}

void TestCanteenReport::refreshListsEverySaleAndResetsFilters()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    seedSales(fixture);
    canteen screen;
    auto *from = child<QDateEdit>(&screen, "dateFrom");
    auto *search = child<QLineEdit>(&screen, "txtSearch");
    auto *month = child<QComboBox>(&screen, "cmbMonth");
    auto *week = child<QComboBox>(&screen, "cmbWeek");

    from->setDate(QDate(2026, 3, 10));
    chooseData(month, 3);
    chooseData(week, 3);
    search->setText(QStringLiteral("lunch"));
    // All four filters together leave only sale 4.
    QCOMPARE(listedIds(screen), (QStringList{"4"}));

    // Refresh resets every filter to its default and lists all seven sales, without applying the
    // shown range.
    child<QPushButton>(&screen, "btnRefresh")->click();
    QCOMPARE(listedIds(screen), (QStringList{"6", "4", "3", "2", "1", "7", "5"}));
    QCOMPARE(month->currentIndex(), 0);
    QCOMPARE(week->currentIndex(), 0);
    QVERIFY(search->text().isEmpty());
    QCOMPARE(from->date(), QDate(2026, 2, 16));
    QCOMPARE(child<QDateEdit>(&screen, "dateTo")->date(), kToday);

    // The next change brings the shown range back into force.
    chooseData(week, 1);
    // With the range back in force, week 1 leaves only sale 1 on 2 March.
    QCOMPARE(listedIds(screen), (QStringList{"1"}));
}

void TestCanteenReport::clickingASaleShowsItsLines()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    seedSales(fixture);
    canteen screen;
    // The screen is sized and shown so that list rows have on-screen rectangles for the mouse
    // clicks.
    screen.resize(1280, 950);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    child<QTabWidget>(&screen, "tabWidget")->setCurrentIndex(1);
    auto *list = child<QTableWidget>(&screen, "tableReport");
    auto *detail = child<QTableWidget>(&screen, "tableItemsDetail");

    // Row 1 is sale 4; a click in any of these columns shows its two lines.
    for (int column : {1, 3, 5}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, column)).center());
        QCOMPARE(rowTexts(detail, 0), (QStringList{"Rice", "1", "plate", "5.25", "5.25"}));
        // Curd's whole-number rate is shown as 1.00.
        QCOMPARE(rowTexts(detail, 1), (QStringList{"Curd", "2", "bowl", "1.00", "2.00"}));
        QCOMPARE(detail->rowCount(), 2);
    }
    // A sale without lines empties the detail; a filter change does too.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 1)).center());
    QCOMPARE(detail->rowCount(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    QCOMPARE(detail->rowCount(), 2);
    // The new search reloads the list and empties the detail, although a sale was shown.
    child<QLineEdit>(&screen, "txtSearch")->setText(QStringLiteral("s"));
    QCOMPARE(detail->rowCount(), 0);
}

void TestCanteenReport::failedReadKeepsSummaryFigures()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    seedSales(fixture);
    canteen screen;
    // After the rename, every later read of the sales table fails.
    fixture.exec("ALTER TABLE canteen_transactions RENAME TO canteen_transactions_away");

    // The failed query is written as a debug message; ignoreMessage hides it and fails the test if
    // it never appears.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no such table")));
    child<QLineEdit>(&screen, "txtSearch")->setText(QStringLiteral("staff"));

    // The list is emptied, but the labels keep the figures from the last good load, and no box is
    // shown.
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->rowCount(), 0);
    QCOMPARE(labelText(screen, "lblTotalTransactions"), QStringLiteral("Total Transactions: 7"));
    QCOMPARE(labelText(screen, "lblTotalSales"), QStringLiteral("Total Purchases: ₹ 146.75"));
    QCOMPARE(labelText(screen, "lblWeeklyTotal"), QStringLiteral("This Week Total: ₹ 27.25"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestCanteenReport::periodsAroundADay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<QDate>("monthEnd");
    QTest::newRow("Wednesday") << QDate(2026, 3, 18) << QDate(2026, 3, 16) << QDate(2026, 3, 31);
    QTest::newRow("Monday") << QDate(2026, 3, 16) << QDate(2026, 3, 16) << QDate(2026, 3, 31);
    QTest::newRow("Sunday") << QDate(2026, 3, 22) << QDate(2026, 3, 16) << QDate(2026, 3, 31);
    // 1 March 2026 is a Sunday, so its week starts on Monday 23 February.
    QTest::newRow("week across months") << QDate(2026, 3, 1) << QDate(2026, 2, 23) << QDate(2026, 3, 31);
    // 2028 is a leap year, so February ends on the 29th.
    QTest::newRow("leap February") << QDate(2028, 2, 10) << QDate(2028, 2, 7) << QDate(2028, 2, 29);
}

void TestCanteenReport::periodsAroundADay()
{
    QFETCH(QDate, day);
    QFETCH(QDate, monday);
    QFETCH(QDate, monthEnd);
    const auto week = CanteenData::weekAround(day);
    QCOMPARE(week.first, monday);
    // The week runs from Monday to Sunday, six days after the Monday.
    QCOMPARE(week.second, monday.addDays(6));
    const auto month = CanteenData::monthAround(day);
    // The month runs from its first day to its last.
    QCOMPARE(month.first, QDate(day.year(), day.month(), 1));
    QCOMPARE(month.second, monthEnd);
}

void TestCanteenReport::reportHoldsListedSalesWithGrandTotal()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    seedSales(fixture);
    canteen screen;
    child<QLineEdit>(&screen, "txtSearch")->setText(QStringLiteral("a")); // Staff Tea, Sports day, staff lunch
    child<QDateEdit>(&screen, "dateFrom")->setDate(QDate(2026, 3, 5));     // leaves 4 and 2: 7.25 + 5.50
    QCOMPARE(listedIds(screen), (QStringList{"4", "2"}));

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("canteen.pdf"));
    // The scripted save prompt returns this path instead of asking.
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportPDF")->click();

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Export Canteen Report"));
    // The save prompt suggests Canteen_Report.pdf in the Documents location.
    QCOMPARE(dialog.directory, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                   + QStringLiteral("/Canteen_Report.pdf"));
    QCOMPARE(dialog.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Canteen Report exported successfully!\n\nFile: ") + path);

    const QString pdf = path;
    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    // 842 × 595 points is an A4 page in landscape.
    QVERIFY2(PdfProbe::pageSize(pdf).startsWith(QStringLiteral("842 x 595")), qPrintable(PdfProbe::pageSize(pdf)));
    const QString text = PdfProbe::text(pdf);
    // The date comes from the Clock, written as day, short month name and year.
    QVERIFY2(text.contains(QStringLiteral("CANTEEN SALES REPORT Generated on: 18-Mar-2026")), qPrintable(text));
    // The PDF numbers the rows 1 and 2 in list order instead of by sale id.
    QVERIFY(text.contains(QStringLiteral("1 2026-03-17 Cash 7.25 staff lunch 2 items")));
    QVERIFY(text.contains(QStringLiteral("2 2026-03-09 UPI 5.50 Sports day 0 items")));
    QVERIFY(text.contains(QStringLiteral("GRAND TOTAL")));
    // 7.25 + 5.50 = 12.75, the total of the listed sales only.
    QVERIFY(text.contains(QStringLiteral("12.75")));
    // Sale 1 was filtered out, so its remarks do not reach the PDF.
    QVERIFY(!text.contains(QStringLiteral("Staff Tea")));
    QVERIFY(text.contains(QStringLiteral("Quillmere - Canteen Management System")));
}

// Fifty-five sales fill three landscape pages; each page opens with the
// column headings and keeps 10 mm of white paper at every edge.
void TestCanteenReport::longReportRepeatsItsHeadingInsideTheMargins()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    // Dates step back one day per sale and wrap every 28 sales, and amounts run from 10 to 64.
    for (int sale = 0; sale < 55; ++sale)
        fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) VALUES (?, ?, ?, ?)",
                     {kToday.addDays(-(sale % 28)).toString(Qt::ISODate), "Cash", 10.0 + sale,
                      QStringLiteral("Sale %1").arg(sale + 1)});
    canteen screen;
    // The first list shows every sale, so all 55 go into the PDF.
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->rowCount(), 55);
    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("long-canteen.pdf"));
    prompts.answerFile(pdf);
    child<QPushButton>(&screen, "btnExportPDF")->click();
    // When this environment variable is set, the PDF is copied to the path it names.
    if (!qEnvironmentVariableIsEmpty("QUILLMERE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("QUILLMERE_KEEP_PDF"));

    QCOMPARE(PdfProbe::pageCount(pdf), 3);
    const int margin = 28; // 10 mm in points
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfProbe::text(pdf, page);
        // The column headings are checked on each page, not only on the first.
        QVERIFY2(text.contains(QStringLiteral("S.No Date Payment Mode Amount (₹) Remarks Items")),
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
        const QImage image = PdfProbe::pageImage(pdf, page);
        QCOMPARE(image.size(), QSize(842, 595));
        // inkAtEdges returns an empty string when no ink lies within the margin of any page edge.
        QCOMPARE(PdfProbe::inkAtEdges(image, margin), QString());
    }
    // The grand total follows the last row, on page 3.
    QVERIFY(PdfProbe::text(pdf, 3).contains(QStringLiteral("GRAND TOTAL")));
}

void TestCanteenReport::reportEscapesRemarks()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    ScriptedPrompts prompts;
    fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                 "VALUES ('2026-03-10', 'Cash', 10, '<b>VIP</b> & <table><tr><td>x')");
    canteen screen;

    // reportHtml escapes <, > and & in cell text, so remarks cannot open tags inside the report
    // table.
    const QString html = CanteenData::reportHtml({{"2026-03-10", "Cash", "10.00", "<b>VIP</b> & <i>", "1 items"}},
                                                 kToday);
    QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;VIP&lt;/b&gt; &amp; &lt;i&gt;</td>")));
    QVERIFY(!html.contains(QStringLiteral("<b>VIP")));

    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("escaped.pdf"));
    prompts.answerFile(pdf);
    child<QPushButton>(&screen, "btnExportPDF")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The markup is printed as typed and the table keeps its one row and total.
    const QString text = PdfProbe::text(pdf);
    // The stored markup, including its table tags, comes out as plain text in the PDF.
    QVERIFY2(text.contains(QStringLiteral("<b>VIP</b> & <table><tr><td>x")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("GRAND TOTAL")));
}

void TestCanteenReport::exportRefusalsAndFailures()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    canteen screen;
    auto *exportButton = child<QPushButton>(&screen, "btnExportPDF");

    // Nothing listed: a warning and no dialog.
    exportButton->click();
    // The warning is the only prompt; no save dialog was opened.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No records to export."));

    fixture.exec("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                 "VALUES ('2026-03-10', 'Cash', 10, 'x')");
    // Refresh reloads the list so that the new sale can be exported.
    child<QPushButton>(&screen, "btnRefresh")->click();

    // A cancelled dialog: nothing written, no box.
    prompts.clear();
    // No file is scripted, so the save prompt returns as cancelled.
    exportButton->click();
    // Only the save prompt is recorded, with no message box after it.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("save"));
    QCOMPARE(QDir(fixture.directory()).entryList({QStringLiteral("*.pdf")}).size(), 0);

    // A file that cannot be written is an error, never a success.
    prompts.clear();
    // The folders on this path do not exist, so the write fails.
    const QString unwritable = QDir(fixture.directory()).filePath(QStringLiteral("missing/folder/report.pdf"));
    prompts.answerFile(unwritable);
    exportButton->click();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Error"));
    // The error names the path, and no file is left behind.
    QVERIFY(prompts.lastMessage().text.contains(unwritable));
    QVERIFY(!QFile::exists(unwritable));
}

QTEST_MAIN(TestCanteenReport)
#include "tst_canteenreport.moc"
