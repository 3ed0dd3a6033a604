// The attendance report tab: the staff-by-date matrix of a range and its CSV file.
#include "staff/staffattendance.h"
#include "stafftestutil.h"
#include "support/csvfile.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QFile>
#include <QHeaderView>

using namespace StaffTest;

namespace {

// Every check of the report grid finds the table through this lookup by its object name
// "tableReport".
QTableWidget *report(QWidget *screen)
{
    return child<QTableWidget>(screen, "tableReport");
}

// Only sets the two date boxes and loads nothing, so the export can be run against a range that
// differs from the grid on screen.
void setRange(QWidget *screen, const QDate &from, const QDate &to)
{
    child<QDateEdit>(screen, "dateFrom")->setDate(from);
    child<QDateEdit>(screen, "dateTo")->setDate(to);
}

// The range goes in before the click because the load reads the date boxes at the moment the
// button is pressed.
void loadReport(QWidget *screen, const QDate &from, const QDate &to)
{
    setRange(screen, from, to);
    child<QPushButton>(screen, "btnLoadReport")->click();
}

// The values are bound rather than spliced into the SQL, so names and statuses holding double
// quotes are stored exactly as typed. If the insert fails, QVERIFY returns only from this helper,
// and the calling test carries on.
void storeRow(const TestDatabase &fixture, const QString &day, const QString &id, const QString &name,
              const QString &status)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, staff_name, status) "
                                        "VALUES (?, ?, ?, ?)"),
                         {day, id, name, status}));
}

// Three stored days in the week of 1 to 8 June 2025 (and one outside it);
// staff 10 comes after 9, the person with ID 9 has left and 10 has no staff
// record at all: the rows keep their names. A name and an odd status hold
// double quotes, which the CSV doubles in every field.
void storeWeek(const TestDatabase &fixture)
{
    // The staff record is created with status Left so that the report can be shown to list a
    // member who has left.
    insertStaffRow(fixture, QStringLiteral("Gone Person"), QStringLiteral("Clerk"), QStringLiteral("9000000001"),
                   QStringLiteral("Left"));
    // The update has no WHERE clause, so every staff_master row is renumbered to 9. The record
    // inserted above then matches the attendance rows stored under ID 9.
    fixture.exec(QStringLiteral("UPDATE staff_master SET id = 9"));
    // Rows go in with ID 10 before 9 and with dates out of order. The sorted order the grid shows
    // therefore comes from the screen, not from the insertion order.
    storeRow(fixture, QStringLiteral("2025-06-05"), QStringLiteral("10"), QStringLiteral("Zed \"Z\" Khan"),
             QStringLiteral("Absent"));
    storeRow(fixture, QStringLiteral("2025-06-05"), QStringLiteral("9"), QStringLiteral("Gone Person"),
             QStringLiteral("Present"));
    storeRow(fixture, QStringLiteral("2025-06-02"), QStringLiteral("9"), QStringLiteral("Gone Person"),
             QStringLiteral("Leave"));
    storeRow(fixture, QStringLiteral("2025-06-08"), QStringLiteral("10"), QStringLiteral("Zed \"Z\" Khan"),
             QStringLiteral("Half Day"));
    storeRow(fixture, QStringLiteral("2025-06-08"), QStringLiteral("9"), QStringLiteral("Gone Person"),
             QStringLiteral("On \"Duty\""));
    // 9 June lies outside the range of 1 to 8 June used by most checks. It appears only where the
    // export range is moved to run from 8 to 30 June.
    storeRow(fixture, QStringLiteral("2025-06-09"), QStringLiteral("9"), QStringLiteral("Gone Person"),
             QStringLiteral("Absent"));
}

// A file that cannot be opened yields a visible marker instead of empty bytes. A missing file then
// fails a byte comparison instead of matching an empty expectation.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Plants an earlier export so that a check can show whether the screen overwrote it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestStaffAttendanceReport : public QObject
{
    Q_OBJECT

private slots:
    void matrixOfTheStoredDays();
    void statusCellsColouredByStatus();
    void rangeWithoutRecordsGivesEmptyGrid_data();
    void rangeWithoutRecordsGivesEmptyGrid();
    void exportWritesMatrixByteForByte();
    void exportKeepsFormulaLikeNamesText_data();
    void exportKeepsFormulaLikeNamesText();
    void exportNeedsALoadedReport();
    void exportReadsTheRangeNowChosen();
    void exportOfRangeWithoutRecordsLeavesFileAlone_data();
    void exportOfRangeWithoutRecordsLeavesFileAlone();
    void failedReadLeavesFileAlone();
    void unwritableFileReported();
    void cancelledSaveDialogWritesNothing();
    void savingOnFirstTabLeavesReportAlone();
};

void TestStaffAttendanceReport::matrixOfTheStoredDays()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);

    staffattendance screen;
    // The range 1 to 8 June takes in the stored days 2, 5 and 8 June, and leaves out 9 June.
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));

    QTableWidget *table = report(&screen);
    // After the two fixed columns, only days that have a record become columns, in ascending
    // order. For example, 1, 3, 4, 6 and 7 June get no column.
    QCOMPARE(headerTexts(table), (QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                              QStringLiteral("2025-06-02"), QStringLiteral("2025-06-05"),
                                              QStringLiteral("2025-06-08")}));
    // There is one row per staff ID found in the range: 9 and 10.
    QCOMPARE(table->rowCount(), 2);
    // ID 9 sorts before 10 even though 10 was stored first, and its quoted status appears
    // unchanged.
    QCOMPARE(rowTexts(table, 0), (QStringList{QStringLiteral("9"), QStringLiteral("Gone Person"), QStringLiteral("Leave"),
                                              QStringLiteral("Present"), QStringLiteral("On \"Duty\"")}));
    // ID 10 has no record on 2 June, so that cell holds "-".
    QCOMPARE(rowTexts(table, 1), (QStringList{QStringLiteral("10"), QStringLiteral("Zed \"Z\" Khan"),
                                              QStringLiteral("-"), QStringLiteral("Absent"), QStringLiteral("Half Day")}));
    // Both a stored value and a filled-in "-" are centred.
    QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->item(1, 2)->textAlignment(), int(Qt::AlignCenter));
    QHeaderView *header = table->horizontalHeader();
    // The ID column and the last date column (index 4) size to their contents, while the name
    // column takes up the spare width.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(4), QHeaderView::ResizeToContents);
    // The grid is read-only, and a successful load raises no message box.
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStaffAttendanceReport::statusCellsColouredByStatus()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    QTableWidget *table = report(&screen);

    // Row 1, column 3 is ID 10 on 5 June, whose status is "Absent". It is drawn red and bold in
    // the Segoe UI family.
    const QTableWidgetItem *absent = table->item(1, 3);
    QCOMPARE(absent->foreground().color(), QColor(QStringLiteral("#ef4444")));
    QCOMPARE(absent->font().weight(), QFont::Bold);
    QCOMPARE(absent->font().family(), QStringLiteral("Segoe UI"));
    // Row 0, column 3 is ID 9's "Present" on 5 June, drawn green.
    QCOMPARE(table->item(0, 3)->foreground().color(), QColor(QStringLiteral("#22c55e")));
    QCOMPARE(table->item(0, 2)->foreground().color(), QColor(QStringLiteral("#eab308"))); // Leave
    QCOMPARE(table->item(1, 4)->foreground().color(), QColor(QStringLiteral("#eab308"))); // Half Day
    for (const QTableWidgetItem *plain : {table->item(1, 2), table->item(0, 4)}) { // "-", another wording
        // These cells get no foreground brush and keep the table's own weight. Only the four known
        // statuses are styled.
        QCOMPARE(plain->foreground().style(), Qt::NoBrush);
        QCOMPARE(plain->font().weight(), table->font().weight());
    }
}

// There are two ways to get nothing: days that lie between stored days, and a start date after the
// end date.
void TestStaffAttendanceReport::rangeWithoutRecordsGivesEmptyGrid_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("days without records") << QDate(2025, 6, 3) << QDate(2025, 6, 4);
    QTest::newRow("from after to") << QDate(2025, 6, 8) << QDate(2025, 6, 1);
}

void TestStaffAttendanceReport::rangeWithoutRecordsGivesEmptyGrid()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);

    staffattendance screen;
    // A full grid is loaded first, so the empty load that follows is shown to clear it rather than
    // just starting out empty.
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    loadReport(&screen, from, to);

    // An empty result brings back a four-column placeholder header, not the date matrix.
    QCOMPARE(headerTexts(report(&screen)), (QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                                        QStringLiteral("Status"), QStringLiteral("Date")}));
    QCOMPARE(report(&screen)->rowCount(), 0);
    QVERIFY(prompts.messages().isEmpty());

    // After an empty load, export behaves as if no report had been loaded: a single warning and no
    // save dialog.
    child<QPushButton>(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please load a report first before exporting."));
}

void TestStaffAttendanceReport::exportWritesMatrixByteForByte()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);
    const QString path = fixture.directory() + QStringLiteral("/week.csv");

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    // Queues the path that the next save dialog returns. It must be queued before the click,
    // because the dialog opens during it.
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportExcel")->click();

    // The first recorded prompt is the save dialog, and its directory field carries the file name
    // it suggests.
    const RecordedPrompt save = prompts.prompts().first();
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.title, QStringLiteral("Export Excel"));
    QCOMPARE(save.directory, QStringLiteral("Staff_Attendance_Report.csv"));
    QCOMPARE(save.filter, QStringLiteral("CSV Files (*.csv)"));
    // The success box is the last prompt, shown after the file has been written.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Matrix Generated"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Horizontal Matrix Report successfully compiled and exported!"));
    // The byte-order mark first: a spreadsheet then reads the file as UTF-8.
    QCOMPARE(fileBytes(path),
             QByteArray("\xEF\xBB\xBF\"Staff ID\",\"Staff Name\",\"2025-06-02\",\"2025-06-05\",\"2025-06-08\"\n"
                        "\"9\",\"Gone Person\",\"Leave\",\"Present\",\"On \"\"Duty\"\"\"\n"
                        "\"10\",\"Zed \"\"Z\"\" Khan\",\"-\",\"Absent\",\"Half Day\"\n"));
    QCOMPARE(report(&screen)->item(1, 1)->text(), QStringLiteral("Zed \"Z\" Khan")); // the grid shows it as stored
}

void TestStaffAttendanceReport::exportKeepsFormulaLikeNamesText_data()
{
    FormulaTexts::addRows("name");
}

// A staff name a spreadsheet would run as a formula, a blank before the
// sign or not, goes out as text.
void TestStaffAttendanceReport::exportKeepsFormulaLikeNamesText()
{
    QFETCH(QString, name);
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    // A single record on 5 June gives one date column, so the staff row has three fields: ID, name
    // and that day's status.
    storeRow(fixture, QStringLiteral("2025-06-05"), QStringLiteral("10"), name, QStringLiteral("Present"));
    const QString path = fixture.directory() + QStringLiteral("/week.csv");
    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Matrix Generated"));

    // The file is parsed back into fields, so the name is checked by value and not by its quoting
    // in the bytes.
    const QList<QStringList> records = CsvFile::records(path);
    QCOMPARE(records.size(), 2); // the header and the one member of staff
    QCOMPARE(records.at(1).size(), 3);
    // On a failure, the message shows the field exactly as it was written.
    QVERIFY2(FormulaTexts::keptAsText(records.at(1).at(1), name), qPrintable(records.at(1).at(1)));
    QCOMPARE(records.at(1).at(2), QStringLiteral("Present"));
}

void TestStaffAttendanceReport::exportNeedsALoadedReport()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);

    staffattendance screen;
    // No report has been loaded, so the stored week is never read. The export stops at the warning
    // without opening a save dialog.
    child<QPushButton>(&screen, "btnExportExcel")->click();

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please load a report first before exporting."));
}

// The file holds the range in the date boxes at the time of export, not the grid.
void TestStaffAttendanceReport::exportReadsTheRangeNowChosen()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);
    const QString path = fixture.directory() + QStringLiteral("/later.csv");

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    // The boxes now read 8 to 30 June, but the grid still holds 1 to 8 June.
    setRange(&screen, QDate(2025, 6, 8), QDate(2025, 6, 30));
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportExcel")->click();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Matrix Generated"));
    // Only 8 and 9 June have records in the new range. ID 9 was absent on 9 June, and ID 10 has no
    // row that day, so that cell gets "-".
    QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBF\"Staff ID\",\"Staff Name\",\"2025-06-08\",\"2025-06-09\"\n"
                                         "\"9\",\"Gone Person\",\"On \"\"Duty\"\"\",\"Absent\"\n"
                                         "\"10\",\"Zed \"\"Z\"\" Khan\",\"Half Day\",\"-\"\n"));
    QCOMPARE(report(&screen)->columnCount(), 5); // the grid stays as loaded
}

void TestStaffAttendanceReport::exportOfRangeWithoutRecordsLeavesFileAlone_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("new file") << false;
    QTest::newRow("existing file") << true;
}

void TestStaffAttendanceReport::exportOfRangeWithoutRecordsLeavesFileAlone()
{
    QFETCH(bool, fileExists);
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);
    const QString path = fixture.directory() + QStringLiteral("/kept.csv");
    // The existing-file case plants earlier content that the export must not touch.
    if (fileExists)
        writeBytes(path, "earlier export\n");

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    // No records exist in July, while the grid still shows the June week.
    setRange(&screen, QDate(2025, 7, 1), QDate(2025, 7, 31));
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportExcel")->click();

    // Exactly one message appears. Its text differs from the no-report warning, because a report
    // is loaded here.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("No attendance records found in the database for this date range."));
    // A new file is never created, and an existing one keeps its bytes. The records are checked
    // before the file is written.
    QCOMPARE(QFile::exists(path), fileExists);
    if (fileExists)
        QCOMPARE(fileBytes(path), QByteArray("earlier export\n"));
}

void TestStaffAttendanceReport::failedReadLeavesFileAlone()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);
    const QString path = fixture.directory() + QStringLiteral("/kept.csv");
    writeBytes(path, "earlier export\n");

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    // The table is renamed after the load, so the export's own read fails. The export queries the
    // database again instead of copying the grid.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE staff_attendance RENAME TO staff_attendance_moved")));
    prompts.answerFile(path);
    child<QPushButton>(&screen, "btnExportExcel")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Could not read the attendance records:\n")));
    // The driver's error follows the fixed first line, and "no such table" is the SQLite wording
    // for a missing table.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("no such table")));
    QCOMPARE(fileBytes(path), QByteArray("earlier export\n"));
}

void TestStaffAttendanceReport::unwritableFileReported()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    // The folder does not exist, so the file cannot be created.
    prompts.answerFile(fixture.directory() + QStringLiteral("/no/such/folder/week.csv"));
    child<QPushButton>(&screen, "btnExportExcel")->click();

    // Only the error box appears, with no success message after it.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cannot create export file."));
}

void TestStaffAttendanceReport::cancelledSaveDialogWritesNothing()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    storeWeek(fixture);

    staffattendance screen;
    loadReport(&screen, QDate(2025, 6, 1), QDate(2025, 6, 8));
    child<QPushButton>(&screen, "btnExportExcel")->click(); // the dialog answers with no file

    // The only prompt is the save dialog that was cancelled. No message follows, and nothing is
    // written.
    QCOMPARE(prompts.prompts().size(), 1);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStaffAttendanceReport::savingOnFirstTabLeavesReportAlone()
{
    TestDatabase fixture;
    freezeClock();
    ScriptedPrompts prompts;
    // One staff member is stored, and the first record gets ID 1.
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Teacher"), QStringLiteral("9000000001"));

    staffattendance screen;
    child<QPushButton>(&screen, "btnLoadReport")->click(); // the last seven days: nothing stored
    QCOMPARE(report(&screen)->rowCount(), 0);
    // Loads the staff list on the attendance tab and saves it for the frozen day.
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    child<QPushButton>(&screen, "btnSaveAttendance")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // Saving does not refresh the report grid, which stays empty until it is loaded again.
    QCOMPARE(report(&screen)->rowCount(), 0);

    // The reload shows the day just saved as the frozen date, 2025-06-10. The status saved by
    // default reads "Present".
    child<QPushButton>(&screen, "btnLoadReport")->click();
    QCOMPARE(headerTexts(report(&screen)), (QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                                        QStringLiteral("2025-06-10")}));
    QCOMPARE(rowTexts(report(&screen), 0),
             (QStringList{QStringLiteral("1"), QStringLiteral("Asha Rao"), QStringLiteral("Present")}));
}

// QTEST_MAIN builds the application object and runs the private slots in their declared order. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStaffAttendanceReport)
#include "tst_staffattendancereport.moc"
