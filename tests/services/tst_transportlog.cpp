// The transport log driven through its widgets: the daily entry, readings and distance, the filtered list and totals.
#include "core/clock.h"
#include "services/transport.h"
#include "services/transportdata.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>

using namespace ScreenTest;

namespace {

// The fixed day the clock is set to before a screen is built; the entry date and the To date start
// on it, and the From date starts 30 days earlier, on 2026-02-16.
const QDate kToday(2026, 3, 18);

// Writes a row straight into transport_log without the screen, always as a 'Bus', with
// total_distance computed as evening − morning (100 and 150 store 50), and does not check that
// evening is the larger reading.
void addEntry(const TestDatabase &fixture, const QString &date, const QString &vehicleNo, const QString &driver,
              double morning, double evening, const QString &remarks = QString())
{
    fixture.exec("INSERT INTO transport_log (log_date, vehicle_type, vehicle_no, driver_name, morning_reading, "
                 "evening_reading, total_distance, remarks) VALUES (?, 'Bus', ?, ?, ?, ?, ?, ?)",
                 {date, vehicleNo, driver, morning, evening, evening - morning, remarks});
}

// Only fills the two reading fields as text; nothing is parsed or checked until the save button is
// clicked.
void typeEntry(transport &screen, const QString &morning, const QString &evening)
{
    child<QLineEdit>(&screen, "txtMorning")->setText(morning);
    child<QLineEdit>(&screen, "txtEvening")->setText(evening);
}

// Returns the text of a label found by its object name, such as a totals label.
QString labelText(transport &screen, const char *name)
{
    return child<QLabel>(&screen, name)->text();
}

// The report table on the listing tab, refilled on load, after a save, on a filter change and on
// refresh.
QTableWidget *list(transport &screen)
{
    return child<QTableWidget>(&screen, "tableReport");
}

} // namespace

// Each slot builds its own TestDatabase, ScriptedPrompts and screen. Rows and the clock are set
// before the screen exists, because the screen reads both when it is constructed. Each *_data slot
// feeds the rows of the test of the same name.
class TestTransportLog : public QObject
{
    Q_OBJECT

private slots:
    void freshScreenListsEveryEntryAndDatesToday();
    void savingStoresReadingsAndDistance_data();
    void savingStoresReadingsAndDistance();
    void entriesThatAreNoTripRefused_data();
    void entriesThatAreNoTripRefused();
    void correctedEveningReadingAfterASaveIsNoTrip();
    void typedReadingThatIsNotANumberRefused_data();
    void typedReadingThatIsNotANumberRefused();
    void tripAndDistanceTotals();
    void filtersNarrowTheList_data();
    void filtersNarrowTheList();
    void refreshListsEveryEntryKeepingFilters();
    void failedSaveReportsDriverText();
    void failedLoadKeepsSummary();
};

// Checks what construction alone produces: window flags, the open tab, default dates and vehicle
// type, the table's columns and row height, the first listing and its totals.
void TestTransportLog::freshScreenListsEveryEntryAndDatesToday()
{
    TestDatabase fixture;
    // Set before the screen is built, because the entry and range dates take today from the clock
    // at construction.
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    addEntry(fixture, "2026-03-10", "KA-01", "Ravi", 100, 150);
    // This row lies before the default From date and still appears in the first listing.
    addEntry(fixture, "2025-12-01", "KA-02", "Mohan", 10, 20, "old trip");
    addEntry(fixture, "2026-03-17", "KA-03", "Sita", 250.5, 330);
    transport screen;

    QCOMPARE(screen.windowTitle(), QStringLiteral("Transport Management"));
    QVERIFY(!(screen.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(screen.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(child<QTabWidget>(&screen, "tabWidget")->currentWidget()->objectName(), QStringLiteral("tabEntry"));
    auto *entryDate = child<QDateEdit>(&screen, "dateEntry");
    QCOMPARE(entryDate->date(), kToday); // not the edit's own 01-Jan-2000
    QCOMPARE(entryDate->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    QCOMPARE(comboItems(child<QComboBox>(&screen, "cmbVehicleType")), TransportData::vehicleTypes());
    QCOMPARE(child<QComboBox>(&screen, "cmbVehicleType")->currentText(), QStringLiteral("Bus"));
    // kToday minus 30 days: 18 March back to 28 February is 18 days, and 12 more gives 16
    // February.
    QCOMPARE(child<QDateEdit>(&screen, "dateFrom")->date(), QDate(2026, 2, 16));
    QCOMPARE(child<QDateEdit>(&screen, "dateTo")->date(), kToday);

    QTableWidget *table = list(screen);
    QCOMPARE(headerTexts(table), (QStringList{"S.No", "Date", "Vehicle Type", "Vehicle No", "Morning (km)",
                                              "Evening (km)", "Total (km)"}));
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 42);
    // The list cannot be edited in place; rows change only through saves.
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Every entry, newest first, although the filter shows the last 30 days.
    QCOMPARE(rowTexts(table, 0), (QStringList{"1", "2026-03-17", "Bus", "KA-03", "250.5", "330", "79.5"}));
    // Rows are ordered by log date, newest first, not by insertion order.
    QCOMPARE(columnTexts(table, 1), (QStringList{"2026-03-17", "2026-03-10", "2025-12-01"}));
    // S.No counts the displayed rows from 1; it is not the stored row id.
    QCOMPARE(columnTexts(table, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: 3"));
    // 50 + 10 + 79.5 = 139.5, summed over every listed row and shown with one decimal.
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 139.5 km"));
    // Loading and listing raise no message box.
    QVERIFY(prompts.messages().isEmpty());
}

// Each row gives the typed readings, the numbers that must be stored, the stored distance and the
// text of the list's distance cell.
void TestTransportLog::savingStoresReadingsAndDistance_data()
{
    QTest::addColumn<QString>("morning");
    QTest::addColumn<QString>("evening");
    QTest::addColumn<double>("storedMorning");
    QTest::addColumn<double>("storedEvening");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("distanceCell");
    QTest::newRow("250.5 to 330") << "250.5" << "330" << 250.5 << 330.0 << 79.5 << "79.5";
    // Equal readings are a valid zero-distance trip; the cell shows "0", without the trailing ".0"
    // the totals label uses.
    QTest::newRow("evening equal to morning") << "100" << "100" << 100.0 << 100.0 << 0.0 << "0";
    // Blanks and tabs around a reading are trimmed before it is parsed.
    QTest::newRow("blanks around") << " 12.5 " << "\t20 " << 12.5 << 20.0 << 7.5 << "7.5";
    // Plain subtraction of 40.1 from 40.2 leaves a binary remainder, so the list cell must read
    // exactly "0.1".
    QTest::newRow("no binary remainder") << "40.1" << "40.2" << 40.1 << 40.2 << 0.1 << "0.1";
}

// Fills every entry field, saves once, then checks the single success message, the one stored row,
// the refreshed list and which fields are cleared for the next entry.
void TestTransportLog::savingStoresReadingsAndDistance()
{
    QFETCH(QString, morning);
    QFETCH(QString, evening);
    QFETCH(double, storedMorning);
    QFETCH(double, storedEvening);
    QFETCH(double, distance);
    QFETCH(QString, distanceCell);
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    transport screen;

    // A date other than today, so the stored log_date is shown to come from the date edit, written
    // as yyyy-MM-dd.
    child<QDateEdit>(&screen, "dateEntry")->setDate(QDate(2026, 3, 12));
    child<QComboBox>(&screen, "cmbVehicleType")->setCurrentText(QStringLiteral("Van"));
    // Surrounding blanks are kept here, unlike in the readings: the vehicle number is stored
    // untrimmed.
    child<QLineEdit>(&screen, "txtVehicleNo")->setText(QStringLiteral(" KA 01 AB 1234 "));
    child<QLineEdit>(&screen, "txtDriver")->setText(QStringLiteral("Ravi"));
    // Multi-line remarks are stored with the line break intact.
    child<QPlainTextEdit>(&screen, "txtRemarks")->setPlainText(QStringLiteral("School picnic\nsecond line"));
    typeEntry(screen, morning, evening);
    child<QPushButton>(&screen, "btnSave")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Transport log saved!"));

    // Reads the table through the fixture's own connection, so the check does not rely on the
    // screen's listing.
    QSqlQuery query(fixture.db());
    QVERIFY(query.exec("SELECT log_date, vehicle_type, vehicle_no, driver_name, morning_reading, evening_reading, "
                       "total_distance, remarks FROM transport_log"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("2026-03-12"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("Van"));
    QCOMPARE(query.value(2).toString(), QStringLiteral(" KA 01 AB 1234 ")); // as typed
    QCOMPARE(query.value(3).toString(), QStringLiteral("Ravi"));
    QCOMPARE(query.value(4).toDouble(), storedMorning);
    QCOMPARE(query.value(5).toDouble(), storedEvening);
    QCOMPARE(query.value(6).toDouble(), distance);
    QCOMPARE(query.value(7).toString(), QStringLiteral("School picnic\nsecond line"));
    // Exactly one row: a single click stores a single entry.
    QVERIFY(!query.next());

    // The list is reloaded after the save; the fresh screen listed nothing.
    QCOMPARE(list(screen)->rowCount(), 1);
    QCOMPARE(list(screen)->item(0, 6)->text(), distanceCell);

    // Readings and remarks empty for the next entry; the rest stays.
    QVERIFY(child<QLineEdit>(&screen, "txtMorning")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&screen, "txtEvening")->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>(&screen, "txtRemarks")->toPlainText().isEmpty());
    QCOMPARE(child<QDateEdit>(&screen, "dateEntry")->date(), QDate(2026, 3, 12));
    QCOMPARE(child<QComboBox>(&screen, "cmbVehicleType")->currentText(), QStringLiteral("Van"));
    QCOMPARE(child<QLineEdit>(&screen, "txtVehicleNo")->text(), QStringLiteral(" KA 01 AB 1234 "));
    QCOMPARE(child<QLineEdit>(&screen, "txtDriver")->text(), QStringLiteral("Ravi"));
    // The screen stays on the entry tab after saving.
    QCOMPARE(child<QTabWidget>(&screen, "tabWidget")->currentIndex(), 0);
}

// Each row gives the vehicle number, the readings and the exact warning. The vehicle number is
// checked first, since the untouched form, with all three fields blank, names only the vehicle.
void TestTransportLog::entriesThatAreNoTripRefused_data()
{
    QTest::addColumn<QString>("vehicleNo");
    QTest::addColumn<QString>("morning");
    QTest::addColumn<QString>("evening");
    QTest::addColumn<QString>("message");
    QTest::newRow("untouched form") << "" << "" << "" << "Enter the vehicle number.";
    // A vehicle number of blanks only counts as empty.
    QTest::newRow("no vehicle") << "  " << "100" << "120" << "Enter the vehicle number.";
    QTest::newRow("morning left empty") << "KA-01" << "" << "40" << "Enter the morning reading in km, for example 250.5.";
    // A reading of blanks only counts as empty, not as zero.
    QTest::newRow("evening left empty") << "KA-01" << "40" << " " << "Enter the evening reading in km, for example 250.5.";
    QTest::newRow("evening below morning")
        << "KA-01" << "100" << "87.5"
        << "The evening reading (87.5 km) is below the morning reading (100 km). Check both readings.";
}

// A blank form, a reading left out (it would count 0, the other reading
// becoming the distance) or a reversed pair is refused, and the form keeps
// every typed text for the correction.
void TestTransportLog::entriesThatAreNoTripRefused()
{
    QFETCH(QString, vehicleNo);
    QFETCH(QString, morning);
    QFETCH(QString, evening);
    QFETCH(QString, message);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    transport screen;
    child<QLineEdit>(&screen, "txtVehicleNo")->setText(vehicleNo);
    typeEntry(screen, morning, evening);

    child<QPushButton>(&screen, "btnSave")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text, message);
    // Nothing is stored on any refusal.
    QCOMPARE(fixture.count("transport_log"), 0);
    QCOMPARE(child<QLineEdit>(&screen, "txtVehicleNo")->text(), vehicleNo);
    QCOMPARE(child<QLineEdit>(&screen, "txtMorning")->text(), morning);
    QCOMPARE(child<QLineEdit>(&screen, "txtEvening")->text(), evening);
}

// A save empties both readings for the next entry; an evening reading typed
// afterwards as a correction must not store the whole odometer as a trip.
void TestTransportLog::correctedEveningReadingAfterASaveIsNoTrip()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    transport screen;
    child<QLineEdit>(&screen, "txtVehicleNo")->setText(QStringLiteral("KA-01"));
    // The first save stores a 38 km trip and empties both readings.
    typeEntry(screen, QStringLiteral("45250"), QStringLiteral("45288"));
    child<QPushButton>(&screen, "btnSave")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QVERIFY(child<QLineEdit>(&screen, "txtMorning")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&screen, "txtEvening")->text().isEmpty());

    // Only the evening field is filled; with the morning left empty this is refused, where reading
    // the empty morning as 0 would store 45298 km.
    child<QLineEdit>(&screen, "txtEvening")->setText(QStringLiteral("45298"));
    child<QPushButton>(&screen, "btnSave")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    // The table still holds just the first trip.
    QCOMPARE(fixture.rows("SELECT morning_reading, evening_reading, total_distance FROM transport_log"),
             (QList<QStringList>{{"45250", "45288", "38"}}));
    // Totals count only stored trips: 38 shown as 38.0.
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 38.0 km"));
    QCOMPARE(child<QLineEdit>(&screen, "txtEvening")->text(), QStringLiteral("45298"));
}

// Each row holds one reading that is not a plain decimal number and names the field the warning
// must start with; the other reading is valid, so only one field is at fault.
void TestTransportLog::typedReadingThatIsNotANumberRefused_data()
{
    QTest::addColumn<QString>("morning");
    QTest::addColumn<QString>("evening");
    QTest::addColumn<QString>("named");
    QTest::newRow("word in the morning") << "abc" << "40" << "Morning";
    // Only a point is taken as the decimal separator.
    QTest::newRow("comma decimal") << "12,5" << "40" << "Morning";
    QTest::newRow("two points") << "1.2.3" << "40" << "Morning";
    // Parsed as a floating-point value this text would give infinity; the screen refuses it as not
    // a number.
    QTest::newRow("infinity") << "inf" << "40" << "Morning";
    QTest::newRow("nan") << "100" << "nan" << "Evening";
    QTest::newRow("word in the evening") << "100" << "ten" << "Evening";
    // Units are not stripped from the typed text.
    QTest::newRow("unit typed along") << "100" << "150 km" << "Evening";
}

void TestTransportLog::typedReadingThatIsNotANumberRefused()
{
    QFETCH(QString, morning);
    QFETCH(QString, evening);
    QFETCH(QString, named);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    transport screen;
    child<QLineEdit>(&screen, "txtVehicleNo")->setText(QStringLiteral("KA-01"));
    // Remarks are set so a refused save can be shown to keep them; a successful save clears them.
    child<QPlainTextEdit>(&screen, "txtRemarks")->setPlainText(QStringLiteral("note"));
    typeEntry(screen, morning, evening);

    child<QPushButton>(&screen, "btnSave")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    // Only the start of the message is checked; on failure the full text is printed.
    QVERIFY2(prompts.lastMessage().text.startsWith(named), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count("transport_log"), 0);
    QCOMPARE(child<QLineEdit>(&screen, "txtMorning")->text(), morning);
    QCOMPARE(child<QLineEdit>(&screen, "txtEvening")->text(), evening);
    QCOMPARE(child<QPlainTextEdit>(&screen, "txtRemarks")->toPlainText(), QStringLiteral("note"));
}

void TestTransportLog::tripAndDistanceTotals()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    addEntry(fixture, "2026-03-10", "KA-01", "Ravi", 100, 110);
    // A 0 to 15.26 reading gives a distance of 15.26.
    addEntry(fixture, "2026-03-11", "KA-01", "Ravi", 0, 15.26);
    transport screen;

    // Newest first: the 11 March trip, then the 10 March trip.
    QCOMPARE(columnTexts(list(screen), 6), (QStringList{"15.26", "10"}));
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: 2"));
    // 10 + 15.26 = 25.26, rounded to one decimal as 25.3.
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 25.3 km"));

    // A saved trip adds its distance; a smaller evening reading is refused
    // and counts nothing.
    child<QLineEdit>(&screen, "txtVehicleNo")->setText(QStringLiteral("KA-01"));
    typeEntry(screen, QStringLiteral("100"), QStringLiteral("90"));
    child<QPushButton>(&screen, "btnSave")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    // The refused 100 to 90 pair adds neither a trip nor distance.
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: 2"));
    typeEntry(screen, QStringLiteral("110"), QStringLiteral("120"));
    child<QPushButton>(&screen, "btnSave")->click();
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: 3"));
    // 25.26 + 10 = 35.26, shown as 35.3.
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 35.3 km"));

    // A range that matches nothing: 0 trips and 0.0 km.
    child<QDateEdit>(&screen, "dateFrom")->setDate(QDate(2026, 1, 1));
    // Changing the dates alone reloads the list; no refresh click is needed. January 2026 matches
    // neither stored date.
    child<QDateEdit>(&screen, "dateTo")->setDate(QDate(2026, 1, 31));
    QCOMPARE(list(screen)->rowCount(), 0);
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: 0"));
    // An empty result still shows the distance with one decimal.
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 0.0 km"));
}

// Each row sets the range and the search text and lists the vehicle numbers expected in the list,
// newest first.
void TestTransportLog::filtersNarrowTheList_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("vehicles");
    // The default range leaves out the 2025-12-31 row.
    QTest::newRow("last 30 days") << QDate(2026, 2, 16) << kToday << "" << QStringList{"KA-13", "MH 12", "ka-11"};
    // Both the From date and the To date are included.
    QTest::newRow("both ends included") << QDate(2026, 3, 1) << QDate(2026, 3, 10) << ""
                                        << QStringList{"MH 12", "ka-11"};
    // A From date after the To date is not swapped; nothing is listed.
    QTest::newRow("start after end") << kToday << QDate(2026, 3, 1) << "" << QStringList{};
    // The search ignores case, so "Ka" finds "KA-13" and "ka-11"; "KA-14" is dated before the
    // range.
    QTest::newRow("vehicle in any case") << QDate(2026, 1, 1) << kToday << "Ka" << QStringList{"KA-13", "ka-11"};
    // The search also looks at the driver's name, not only the vehicle number.
    QTest::newRow("driver name") << QDate(2026, 1, 1) << kToday << "moh" << QStringList{"MH 12"};
    // "_" is searched for as typed, not as any one character.
    QTest::newRow("underscore as typed") << QDate(2026, 1, 1) << kToday << "1_" << QStringList{};
    // The search text is not trimmed: a single blank matches only the vehicle number with a blank
    // in it.
    QTest::newRow("blank searches for blanks") << QDate(2026, 1, 1) << kToday << " " << QStringList{"MH 12"};
}

void TestTransportLog::filtersNarrowTheList()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, search);
    QFETCH(QStringList, vehicles);
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    addEntry(fixture, "2026-03-01", "ka-11", "Ravi", 0, 10);
    addEntry(fixture, "2026-03-10", "MH 12", "Mohan", 0, 20);
    addEntry(fixture, "2026-03-18", "KA-13", "Sita", 0, 30);
    // Dated before every range's From date, so it must never be listed.
    addEntry(fixture, "2025-12-31", "KA-14", "Ravi", 0, 40);
    transport screen;

    child<QDateEdit>(&screen, "dateFrom")->setDate(from);
    child<QDateEdit>(&screen, "dateTo")->setDate(to);
    // A second text change, so that an empty search reloads too.
    child<QLineEdit>(&screen, "txtSearch")->setText(QStringLiteral("x"));
    child<QLineEdit>(&screen, "txtSearch")->setText(search);

    // Column 3 holds the vehicle number.
    QCOMPARE(columnTexts(list(screen), 3), vehicles);
    // The trip count follows the filtered rows, not the whole table.
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: %1").arg(vehicles.size()));
}

void TestTransportLog::refreshListsEveryEntryKeepingFilters()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(8, 0)));
    ScriptedPrompts prompts;
    addEntry(fixture, "2026-03-10", "KA-01", "Ravi", 0, 10);
    // Dated well before the default range.
    addEntry(fixture, "2025-06-10", "KA-02", "Ravi", 0, 20);
    transport screen;
    auto *search = child<QLineEdit>(&screen, "txtSearch");
    // Typing in the search box reloads at once and leaves only the matching row.
    search->setText(QStringLiteral("01"));
    QCOMPARE(list(screen)->rowCount(), 1);

    // Refresh lists every stored entry, ignoring the range and the search, while both keep their
    // values in their widgets.
    child<QPushButton>(&screen, "btnRefresh")->click();
    QCOMPARE(columnTexts(list(screen), 3), (QStringList{"KA-01", "KA-02"}));
    QCOMPARE(search->text(), QStringLiteral("01"));
    QCOMPARE(child<QDateEdit>(&screen, "dateFrom")->date(), QDate(2026, 2, 16));
    // 10 + 20 over every entry, not the filtered one.
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 30.0 km"));
}

void TestTransportLog::failedSaveReportsDriverText()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Every insert into transport_log now aborts with the trigger's own text.
    fixture.exec("CREATE TRIGGER refuse_log BEFORE INSERT ON transport_log "
                 "BEGIN SELECT RAISE(ABORT, 'log is locked'); END");
    transport screen;
    child<QLineEdit>(&screen, "txtVehicleNo")->setText(QStringLiteral("KA-01"));
    typeEntry(screen, QStringLiteral("10"), QStringLiteral("20"));

    child<QPushButton>(&screen, "btnSave")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    // The warning carries the database driver's error text.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("log is locked")));
    QCOMPARE(fixture.count("transport_log"), 0);
    // Both readings are kept after a failed save so the entry can be saved again; only a
    // successful save clears them.
    QCOMPARE(child<QLineEdit>(&screen, "txtMorning")->text(), QStringLiteral("10"));
    QCOMPARE(child<QLineEdit>(&screen, "txtEvening")->text(), QStringLiteral("20"));
}

void TestTransportLog::failedLoadKeepsSummary()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addEntry(fixture, "2026-03-10", "KA-01", "Ravi", 0, 12);
    transport screen;
    // Renamed after the screen has loaded, so only the refresh query fails.
    fixture.exec("ALTER TABLE transport_log RENAME TO transport_log_away");

    child<QPushButton>(&screen, "btnRefresh")->click();

    // The list is emptied when the load fails.
    QCOMPARE(list(screen)->rowCount(), 0);
    // The totals keep the last successful load: 1 trip and 12.0 km.
    QCOMPARE(labelText(screen, "lblTotalTrips"), QStringLiteral("Total Trips: 1"));
    QCOMPARE(labelText(screen, "lblTotalDistance"), QStringLiteral("Total Distance: 12.0 km"));
    // A failed load raises no message box.
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestTransportLog)
#include "tst_transportlog.moc"
