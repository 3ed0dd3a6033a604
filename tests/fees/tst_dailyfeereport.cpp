// The daily fee report: the listed receipts of a date range, the live search, the totals per payment mode.
#include "core/clock.h"
#include "core/textformat.h"
#include "fees/dailyfeereport.h"
#include "fees/dailyfeereportdata.h"
#include "feetestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadbreak.h"
#include "support/sqlwatch.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

using namespace FeeTest;

namespace {

const QDate kToday(2026, 3, 18);

// A fresh database with the clock stopped on kToday (the plain fixture lets the clock run).
class Fixture : public TestDatabase
{
public:
    Fixture() { Clock::setNow(QDateTime(kToday, QTime(9, 30))); }
};

void receipt(const TestDatabase &fixture, const QString &admissionNo, const QString &date, const QString &mode,
             double paid)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, ?, 0, ?, 0, ?, '', ?, '2025-2026')"),
                         {admissionNo, paid, paid, mode, date}));
}

// Two students and five receipts (ids 1 to 5) in the last seven days, one
// before them and one of a student whose row is gone.
void seedReceipts(const TestDatabase &fixture)
{
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    addStudent(fixture, QStringLiteral("ADM-2"), QStringLiteral("Vikram Sethi"), QStringLiteral("Class 7"),
               QString(), QStringLiteral("2025-2026"));
    receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2026-03-12"), QStringLiteral("Cash"), 1000);    // 1
    receipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-03-15"), QStringLiteral("Online / UPI"), 250.5); // 2
    receipt(fixture, QStringLiteral("GONE-9"), QStringLiteral("2026-03-16"), QStringLiteral("Cheque / DD"), 300); // 3
    receipt(fixture, QStringLiteral("adm-1"), QStringLiteral("2026-03-18"), QStringLiteral("Card"), 40);     // 4
    receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2026-03-11"), QStringLiteral("Cash"), 5);      // 5: too early
}

QString field(QWidget *screen, const char *name)
{
    return child<QLineEdit>(screen, name)->text();
}

QStringList totals(QWidget *screen)
{
    return {field(screen, "txtTotalCash"), field(screen, "txtTotalOnline"), field(screen, "txtTotalCheque"),
            field(screen, "txtGrossTotal")};
}

// The eight data cells of a row (the rest hold buttons).
QStringList dataCells(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < 8; ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

} // namespace

class TestDailyFeeReport : public QObject
{
    Q_OBJECT

private slots:
    void opensOnLastSevenDaysNewestFirst();
    void modeGroups_data();
    void modeGroups();
    void totalsFollowTheListedRows();
    void searchNarrowsLive_data();
    void searchNarrowsLive();
    void searchNarrowsWhatWasRead();
    void rangeEdges();
    void generateOnEmptyRangeSaysNoRecordsOnce();
    void failedQueryKeepsTotals();
    void resetFiltersReturnsToTheLastWeek();
    void rowButtonsComeWithTheirRowsIntoView();
    void typedDateIsReadOnceComplete();
    void closingLetsGoOfWhatWasReadAndReopeningReadsAgain();
    void receiptsKeepTheirOwnStudentsTexts();
    void rowNamesTheReceiptsSessionAndItsClass_data();
    void rowNamesTheReceiptsSessionAndItsClass();
    void longAndShortRangesListWhatTheJoinedReadGave_data();
    void longAndShortRangesListWhatTheJoinedReadGave();
    void oddlyStoredValuesListAsTheyAlwaysDid_data();
    void oddlyStoredValuesListAsTheyAlwaysDid();
    void emptyClassListsEmptyAfterAReceiptOfNoSession();
    void readBrokenPartWayIsAFailureNotAShortList_data();
    void readBrokenPartWayIsAFailureNotAShortList();
};

void TestDailyFeeReport::opensOnLastSevenDaysNewestFirst()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    // A stored date that is not yyyy-MM-dd falls inside the range as text.
    receipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-03-13x"), QStringLiteral("Cash"), 1); // 6
    dailyfeereport screen;

    QCOMPARE(child<QDateEdit>(&screen, "dateFrom")->date(), QDate(2026, 3, 12));
    QCOMPARE(child<QDateEdit>(&screen, "dateTo")->date(), kToday);
    auto *table = child<QTableWidget>(&screen, "tableReport");
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"Receipt No", "Date", "Admission No", "Student Name", "Class & Sec", "Session",
                                   "Payment Mode", "Paid Amount (₹)", "Actions"}));
    QCOMPARE(columnTexts(table, 0), (QStringList{"6", "4", "3", "2", "1"}));
    QCOMPARE(dataCells(table, 0),
             (QStringList{"6", "", "ADM-2", "Vikram Sethi", "Class 7 - ", "2025-2026", "Cash", "1.00"}));
    // A number in other letter case is the same student's.
    QCOMPARE(dataCells(table, 1), (QStringList{"4", "18-Mar-2026", "adm-1", "Asha Rao", "Class 5 - A", "2025-2026",
                                              "Card", "40.00"}));
    QCOMPARE(dataCells(table, 2), (QStringList{"3", "16-Mar-2026", "GONE-9", "Unknown / Deleted", "Not recorded",
                                              "2025-2026", "Cheque / DD", "300.00"}));
    QCOMPARE(dataCells(table, 4), (QStringList{"1", "12-Mar-2026", "ADM-1", "Asha Rao", "Class 5 - A", "2025-2026",
                                              "Cash", "1000.00"}));

    QTableWidgetItem *amount = table->item(4, 7);
    QCOMPARE(amount->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(amount->font().bold());
    QCOMPARE(amount->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QVERIFY(table->cellWidget(0, 8)->findChild<QPushButton *>(QStringLiteral("btnRowPdf")));
    QVERIFY(table->cellWidget(0, 8)->findChild<QPushButton *>(QStringLiteral("btnRowExcel")));
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->verticalHeader()->minimumSectionSize(), 45);
    QCOMPARE(table->rowHeight(0), 50);

    QCOMPARE(totals(&screen), (QStringList{"₹ 1001.00", "₹ 250.50", "₹ 300.00", "₹ 1591.50"}));
    QVERIFY(prompts.messages().isEmpty());
}

void TestDailyFeeReport::modeGroups_data()
{
    using DailyFeeReportData::ModeGroup;
    QTest::addColumn<QString>("mode");
    QTest::addColumn<ModeGroup>("group");
    QTest::newRow("Cash") << "Cash" << ModeGroup::Cash;
    QTest::newRow("cash and cheque counts as cash") << "Cash / Cheque" << ModeGroup::Cash;
    QTest::newRow("Online / UPI") << "Online / UPI" << ModeGroup::Online;
    QTest::newRow("Net Banking") << "Net Banking" << ModeGroup::Online;
    QTest::newRow("online in lower case") << "paid online" << ModeGroup::Online;
    QTest::newRow("upi") << "upi" << ModeGroup::Online;
    QTest::newRow("Cheque / DD") << "Cheque / DD" << ModeGroup::Cheque;
    QTest::newRow("dd inside a word") << "Add-on" << ModeGroup::Cheque;
    QTest::newRow("Card") << "Card" << ModeGroup::Other;
    QTest::newRow("empty") << "" << ModeGroup::Other;
}

void TestDailyFeeReport::modeGroups()
{
    QFETCH(QString, mode);
    QFETCH(DailyFeeReportData::ModeGroup, group);
    QCOMPARE(DailyFeeReportData::modeGroup(mode), group);
}

void TestDailyFeeReport::totalsFollowTheListedRows()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    const QList<QPair<QString, double>> payments{
        {"Cash / Cheque", 100.10}, {"online", 20.20}, {"Net Banking", 3.03}, {"Add-on", 0.07},
        {"Cheque / DD", 400}, {"Card", 55.55}, {"", 1.01}, {"Cash", 0.1}, {"Cash", 0.2}};
    for (const auto &payment : payments)
        receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2026-03-17"), payment.first, payment.second);
    dailyfeereport screen;

    QCOMPARE(totals(&screen), (QStringList{"₹ 100.40", "₹ 23.23", "₹ 400.07", "₹ 580.26"}));
    // The gross total is the sum of the listed amounts, to the paisa.
    qint64 listed = 0;
    for (const QString &amount : columnTexts(child<QTableWidget>(&screen, "tableReport"), 7))
        listed += qRound64(amount.toDouble() * 100);
    QCOMPARE(listed, qint64(58026));

    // Narrowed to nothing, the four totals read zero.
    child<QLineEdit>(&screen, "txtStudentSearch")->setText(QStringLiteral("nobody"));
    QCOMPARE(totals(&screen), (QStringList{"₹ 0.00", "₹ 0.00", "₹ 0.00", "₹ 0.00"}));
}

void TestDailyFeeReport::searchNarrowsLive_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("part of a name, any case") << "rao" << QStringList{"4", "1"};
    QTest::newRow("admission number, any case") << "adm-" << QStringList{"4", "2", "1"};
    QTest::newRow("deleted student by number") << "GONE" << QStringList{"3"};
    QTest::newRow("deleted student not by name") << "Unknown" << QStringList{};
    QTest::newRow("blanks only is no search") << "   " << QStringList{"4", "3", "2", "1"};
    QTest::newRow("surrounding blanks trimmed") << "  Sethi " << QStringList{"2"};
    // "_" and "%" are searched for as typed, not as wildcards.
    QTest::newRow("underscore as typed") << "ADM_2" << QStringList{};
    QTest::newRow("percent as typed") << "A%o" << QStringList{};
}

void TestDailyFeeReport::searchNarrowsLive()
{
    QFETCH(QString, search);
    QFETCH(QStringList, ids);
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;

    child<QLineEdit>(&screen, "txtStudentSearch")->setText(search);
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableReport"), 0), ids);
    QVERIFY(prompts.messages().isEmpty());
}

// Each keystroke in the search read the whole range again: over ten years,
// a second and more per letter. The keystrokes narrow the receipts the range
// read gave; a receipt saved meanwhile (the file changed) is read with the
// next keystroke, once.
void TestDailyFeeReport::searchNarrowsWhatWasRead()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;
    auto *search = child<QLineEdit>(&screen, "txtStudentSearch");
    auto *table = child<QTableWidget>(&screen, "tableReport");
    SqlWatch watch(fixture.db());
    const auto reads = [&watch] { return watch.containing(DailyFeeReportData::studentsStatement()).size(); };

    for (const QString &typed : {QStringLiteral("V"), QStringLiteral("Vi"), QStringLiteral("Vik")}) {
        search->setText(typed);
        QCOMPARE(columnTexts(table, 0), (QStringList{"2"}));
    }
    search->setText(QStringLiteral("Vi"));
    search->setText(QString());
    QCOMPARE(columnTexts(table, 0), (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(reads(), 0);

    receipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), 60); // 6
    search->setText(QStringLiteral("Vik"));
    QCOMPARE(columnTexts(table, 0), (QStringList{"6", "2"}));
    QCOMPARE(totals(&screen), (QStringList{"₹ 60.00", "₹ 250.50", "₹ 0.00", "₹ 310.50"}));
    search->setText(QStringLiteral("Vikram"));
    QCOMPARE(reads(), 1);
    QVERIFY(prompts.messages().isEmpty());
}

void TestDailyFeeReport::rangeEdges()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;
    auto *from = child<QDateEdit>(&screen, "dateFrom");
    auto *to = child<QDateEdit>(&screen, "dateTo");
    auto *table = child<QTableWidget>(&screen, "tableReport");

    // Both ends are included.
    from->setDate(QDate(2026, 3, 11));
    to->setDate(QDate(2026, 3, 12));
    QCOMPARE(columnTexts(table, 0), (QStringList{"5", "1"}));
    // A start after the end lists nothing, and the live filter says nothing.
    from->setDate(QDate(2026, 3, 13));
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

void TestDailyFeeReport::generateOnEmptyRangeSaysNoRecordsOnce()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;
    child<QDateEdit>(&screen, "dateFrom")->setDate(QDate(2026, 1, 5));
    child<QDateEdit>(&screen, "dateTo")->setDate(QDate(2026, 2, 28));

    child<QPushButton>(&screen, "btnGenerateReport")->click();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Records"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("No fee collection entries found between 05-Jan-2026 and 28-Feb-2026."));

    // With rows listed, Generate only reloads.
    prompts.clear();
    child<QDateEdit>(&screen, "dateTo")->setDate(kToday);
    fixture.exec(QStringLiteral("UPDATE fee_receipts SET paid_amount = 7 WHERE id = 1"));
    child<QPushButton>(&screen, "btnGenerateReport")->click();
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(field(&screen, "txtTotalCash"), QStringLiteral("₹ 12.00"));
}

void TestDailyFeeReport::failedQueryKeepsTotals()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;
    const QStringList before = totals(&screen);

    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_elsewhere")));
    child<QLineEdit>(&screen, "txtStudentSearch")->setText(QStringLiteral("Asha"));
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Query Error"));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("student_admissions")));
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->rowCount(), 0);
    QCOMPARE(totals(&screen), before);
}

void TestDailyFeeReport::resetFiltersReturnsToTheLastWeek()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;
    child<QDateEdit>(&screen, "dateFrom")->setDate(QDate(2026, 3, 1));
    child<QLineEdit>(&screen, "txtStudentSearch")->setText(QStringLiteral("Rao"));
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableReport"), 0), (QStringList{"5", "4", "1"}));

    receipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-03-18"), QStringLiteral("Cash"), 9); // 6
    Clock::setNow(QDateTime(QDate(2026, 3, 19), QTime(8, 0)));
    screen.resetFilters();
    QCOMPARE(child<QDateEdit>(&screen, "dateFrom")->date(), QDate(2026, 3, 13));
    QCOMPARE(child<QDateEdit>(&screen, "dateTo")->date(), QDate(2026, 3, 19));
    QCOMPARE(field(&screen, "txtStudentSearch"), QString());
    QCOMPARE(columnTexts(child<QTableWidget>(&screen, "tableReport"), 0), (QStringList{"6", "4", "3", "2"}));
}

void TestDailyFeeReport::rowButtonsComeWithTheirRowsIntoView()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    for (int i = 1; i <= 80; ++i)
        receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), i);
    dailyfeereport screen;
    screen.resize(1000, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    auto *table = child<QTableWidget>(&screen, "tableReport");
    QCOMPARE(table->rowCount(), 80);
    QVERIFY(table->cellWidget(0, 8));
    QVERIFY(!table->cellWidget(79, 8));
    // The cells as well: the first letter of a search over ten years once
    // made a cell for each of 190,000 receipts.
    QVERIFY(table->item(0, 0));
    QVERIFY(!table->item(79, 0));

    table->scrollToBottom();
    QApplication::processEvents();
    QWidget *last = table->cellWidget(79, 8);
    QVERIFY(last);
    QCOMPARE(dataCells(table, 79),
             (QStringList{"1", "17-Mar-2026", "ADM-1", "Asha Rao", "Class 5 - A", "2025-2026", "Cash", "1.00"}));
    // The last row's button exports the last row's receipt.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("last.xls"));
    prompts.answerFile(path);
    last->findChild<QPushButton *>(QStringLiteral("btnRowExcel"))->click();
    QCOMPARE(prompts.prompts().first().directory.section(QLatin1Char('/'), -1), QStringLiteral("Receipt_1.xls"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Exported"));
}

// Each keystroke of a date once read the whole range again ("1" then "15"
// for the day: two reads of ten years' receipts, each freezing the window).
// The range is read once the typed date is complete, on Return, and again
// only when it changed; an arrow step is a complete date of its own.
void TestDailyFeeReport::typedDateIsReadOnceComplete()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    receipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2016-03-05"), QStringLiteral("Cash"), 7); // 6
    dailyfeereport screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    auto *from = child<QDateEdit>(&screen, "dateFrom");
    auto *table = child<QTableWidget>(&screen, "tableReport");
    SqlWatch watch(fixture.db());
    const auto reads = [&watch] { return watch.containing(DailyFeeReportData::studentsStatement()).size(); };

    // The year, digit by digit, then the day: nothing is read while a
    // part of the date is being typed.
    from->setFocus();
    from->setSelectedSection(QDateTimeEdit::YearSection);
    for (const QChar digit : QStringLiteral("2016")) {
        QTest::keyClick(from, digit.toLatin1());
        QCOMPARE(reads(), 0);
    }
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(reads(), 1);
    QCOMPARE(columnTexts(table, 0), (QStringList{"5", "4", "3", "2", "1"}));
    QTest::keyClick(from, Qt::Key_Home); // to the day, nothing changed, and over it
    QTest::keyClick(from, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(from, Qt::Key_Right, Qt::ShiftModifier);
    for (const QChar digit : QStringLiteral("05")) {
        QTest::keyClick(from, digit.toLatin1());
        QCOMPARE(reads(), 1);
    }
    QCOMPARE(from->text(), QStringLiteral("05-Mar-2016"));
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(reads(), 2);
    QCOMPARE(columnTexts(table, 0), (QStringList{"6", "5", "4", "3", "2", "1"}));
    // Return on the same date reads nothing; an arrow step is a new date.
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(reads(), 2);
    QTest::keyClick(from, Qt::Key_Up); // on the month, where typing the day left it
    QCOMPARE(from->date(), QDate(2016, 4, 5));
    QCOMPARE(reads(), 3);
    QCOMPARE(columnTexts(table, 0), (QStringList{"5", "4", "3", "2", "1"}));
    QVERIFY(prompts.messages().isEmpty());
}

// Ten years of receipts were held after the window was closed, and the
// window is kept for the run: closing it lets go of them and of the rows
// listed, and the next opening (the main window resets the filters) reads
// the range again, rows, buttons and totals as before.
void TestDailyFeeReport::closingLetsGoOfWhatWasReadAndReopeningReadsAgain()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    dailyfeereport screen;
    screen.resize(1000, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    const QList<QStringList> rowsShown = [&] {
        QList<QStringList> rows;
        auto *table = child<QTableWidget>(&screen, "tableReport");
        for (int row = 0; row < table->rowCount(); ++row)
            rows << dataCells(table, row);
        return rows;
    }();
    QCOMPARE(rowsShown.size(), 4);
    const QStringList totalsShown = totals(&screen);
    const QByteArray headerState = child<QTableWidget>(&screen, "tableReport")->horizontalHeader()->saveState();

    QVERIFY(screen.close());
    auto *table = child<QTableWidget>(&screen, "tableReport");
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 9);
    QCOMPARE(table->horizontalHeaderItem(7)->text(), QStringLiteral("Paid Amount (₹)"));

    // Saved meanwhile at the counter: the next opening lists it too.
    receipt(fixture, QStringLiteral("ADM-2"), QStringLiteral("2026-03-18"), QStringLiteral("Cash"), 9); // 6
    screen.resetFilters();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(dataCells(table, 0),
             (QStringList{"6", "18-Mar-2026", "ADM-2", "Vikram Sethi", "Class 7 - ", "2025-2026", "Cash", "9.00"}));
    for (int row = 1; row < 5; ++row)
        QCOMPARE(dataCells(table, row), rowsShown.at(row - 1));
    QCOMPARE(field(&screen, "txtGrossTotal"), QStringLiteral("₹ 1599.50"));
    QVERIFY(totalsShown != totals(&screen));
    QCOMPARE(table->horizontalHeader()->saveState(), headerState);
    // The fresh list keeps the form's ways: whole rows, several at once, no editing.
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(table->alternatingRowColors());
    QVERIFY(!table->verticalHeader()->isVisible());
    // Its row buttons make the row's receipt.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("first.xls"));
    prompts.answerFile(path);
    table->cellWidget(0, 8)->findChild<QPushButton *>(QStringLiteral("btnRowExcel"))->click();
    QCOMPARE(prompts.prompts().first().directory.section(QLatin1Char('/'), -1), QStringLiteral("Receipt_6.xls"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Exported"));
}

// A receipt's texts come from the student row of its admission number in
// any letter case: the receipts of one number share them, and a receipt
// without a number is nobody's, even beside a student whose number is empty.
void TestDailyFeeReport::receiptsKeepTheirOwnStudentsTexts()
{
    Fixture fixture;
    seedReceipts(fixture);
    addStudent(fixture, QStringLiteral(""), QStringLiteral("Blank Number"), QStringLiteral("Class 9"), QStringLiteral("C"),
               QStringLiteral("2025-2026"));
    receipt(fixture, QStringLiteral(""), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), 7);   // 6
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, payment_mode, date) "
                                        "VALUES (NULL, 8, 'Cash', '2026-03-17')")));                // 7
    const DailyFeeReportData::ReceiptsResult read =
        DailyFeeReportData::loadReceipts(fixture.db(), QStringLiteral("2026-03-12"), QStringLiteral("2026-03-18"));
    QVERIFY(read.ok);
    QStringList shown;
    for (const DailyFeeReportData::ReceiptRow &row : read.rows)
        shown << QStringLiteral("%1 %2 %3 %4").arg(row.id).arg(row.admissionNo, row.studentName, row.classSection);
    QCOMPARE(shown, (QStringList{"7  Unknown / Deleted Not recorded", "6  Blank Number Class 9 - C",
                                 "4 adm-1 Asha Rao Class 5 - A", "3 GONE-9 Unknown / Deleted Not recorded",
                                 "2 ADM-2 Vikram Sethi Class 7 - ", "1 ADM-1 Asha Rao Class 5 - A"}));
    // The search finds a student's receipts by the name on file alone.
    QCOMPARE(DailyFeeReportData::loadReceipts(fixture.db(), QStringLiteral("2026-03-12"), QStringLiteral("2026-03-18"),
                                              QStringLiteral("blank")).rows.size(), 1);
    QCOMPARE(DailyFeeReportData::loadReceipts(fixture.db(), QStringLiteral("2026-03-12"), QStringLiteral("2026-03-18"),
                                              QStringLiteral("unknown")).rows.size(), 0);
}

void TestDailyFeeReport::rowNamesTheReceiptsSessionAndItsClass_data()
{
    QTest::addColumn<QString>("session");        // the receipt's; "NULL" for none
    QTest::addColumn<QString>("storedClass");    // what the receipt stored; empty for nothing
    QTest::addColumn<QString>("classSection");   // what the row shows

    QTest::newRow("last year, recorded") << "2025-2026" << "" << "Class 5 - A";
    QTest::newRow("this year") << "2026-2027" << "" << "Class 6 - B";
    QTest::newRow("as it stored, over the record") << "2025-2026" << "Class 9" << "Class 9 - C";
    QTest::newRow("not recorded, as it stored") << "2024-2025" << "Class 4" << "Class 4 - C";
    QTest::newRow("not recorded, nothing stored") << "2023-2024" << "" << "Not recorded";
    QTest::newRow("without a session") << "NULL" << "" << "Class 6 - B";
}

// A receipt names the class it stored when it was saved; one an earlier
// version saved without one, the class the student held in its session:
// last year's arrears paid after the promotion are last year's class's,
// whatever class the student is in now.
void TestDailyFeeReport::rowNamesTheReceiptsSessionAndItsClass()
{
    QFETCH(QString, session);
    QFETCH(QString, storedClass);
    QFETCH(QString, classSection);
    Fixture fixture;
    addStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Bala Iyer"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2026-2027', class = 'Class 6', "
                                        "section = 'B'")));
    const QVariant stored = storedClass.isEmpty() ? QVariant() : QVariant(storedClass);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, payment_mode, date, "
                                        "academic_session, receipt_class, receipt_section) "
                                        "VALUES ('ADM-5', 1900, 'Cash', '2026-03-17', ?, ?, ?)"),
                         {session == QLatin1String("NULL") ? QVariant() : QVariant(session), stored,
                          stored.isNull() ? QVariant() : QVariant(QStringLiteral("C"))}));

    const DailyFeeReportData::ReceiptsResult read =
        DailyFeeReportData::loadReceipts(fixture.db(), QStringLiteral("2026-03-12"), QStringLiteral("2026-03-18"));
    QVERIFY(read.ok);
    QCOMPARE(read.rows.size(), 1);
    QCOMPARE(read.rows.first().classSection, classSection);
    QCOMPARE(read.rows.first().session, session == QLatin1String("NULL") ? QString() : session);
}

void TestDailyFeeReport::longAndShortRangesListWhatTheJoinedReadGave_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("every year") << QStringLiteral("2010-01-01") << QStringLiteral("2030-12-31") << true;
    QTest::newRow("most years") << QStringLiteral("2018-01-01") << QStringLiteral("2026-03-18") << true;
    QTest::newRow("one month") << QStringLiteral("2026-03-01") << QStringLiteral("2026-03-31") << false;
    QTest::newRow("one day") << QStringLiteral("2024-06-15") << QStringLiteral("2024-06-15") << false;
}

// A range holding most receipts is read backwards through every receipt, a
// short one through the date index, and the students once: each lists what
// one joined read gives, newest first, with the same texts (the student of
// the number in capitals with blanks off both ends, the first admitted).
void TestDailyFeeReport::longAndShortRangesListWhatTheJoinedReadGave()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, backwards);
    Fixture fixture;
    seedReceipts(fixture);
    addStudent(fixture, QStringLiteral("ADM-3"), QString(), QString(), QString(), QStringLiteral("2025-2026"));
    fixture.exec(QStringLiteral("UPDATE student_admissions SET student_name = NULL, class = NULL, section = NULL "
                                "WHERE admission_no = 'ADM-3'"));
    const QStringList numbers{QStringLiteral("ADM-1"), QStringLiteral("ADM-2"), QStringLiteral("ADM-3"),
                              QStringLiteral("GONE-9"), QStringLiteral("Adm-2"), QStringLiteral(" adm-1 ")};
    const QStringList modes{QStringLiteral("Cash"), QStringLiteral("Online / UPI"), QStringLiteral("Cheque / DD"),
                            QStringLiteral("Card"), QString()};
    for (int year = 2017; year <= 2025; ++year) {
        for (int i = 0; i < 6; ++i) {
            // Receipts typed in out of their days' order, now and then.
            const QDate day = QDate(year, 1 + (i * 5) % 12, 1 + (i * 7) % 28).addDays(i % 2 ? -40 : 0);
            receipt(fixture, numbers.at((year + i) % numbers.size()), day.toString(Qt::ISODate),
                    modes.at((year * i) % modes.size()), 10 * year + i + 0.25);
        }
    }
    receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2024-06-15"), QStringLiteral("Cash"), 7);
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, payment_mode, date) "
                                "VALUES (NULL, 3, 'Cash', '2024-06-15')"));

    QList<QStringList> joined;
    for (const QStringList &row : fixture.rows(
             QStringLiteral("SELECT r.id, r.date, r.admission_no, COALESCE(s.student_name, 'Unknown / Deleted'), "
                            "CASE WHEN s.id IS NULL THEN 'Not recorded' ELSE COALESCE(s.class, 'N/A') || ' - ' || "
                            "COALESCE(s.section, '') END, r.academic_session, "
                            "r.payment_mode, r.paid_amount FROM fee_receipts r LEFT JOIN student_admissions s "
                            "ON s.id = (SELECT MIN(a.id) FROM student_admissions a "
                            "WHERE UPPER(TRIM(a.admission_no)) = UPPER(TRIM(r.admission_no))) "
                            "WHERE r.date BETWEEN ? AND ? ORDER BY r.id DESC"),
             {from, to})) {
        joined << QStringList{row.at(0), DailyFeeReportData::displayedDate(row.at(1)), row.at(2), row.at(3), row.at(4),
                              row.at(5), row.at(6), formatMoney(row.at(7).toDouble())};
    }
    QVERIFY(!joined.isEmpty());
    SqlWatch watch(fixture.db());
    const DailyFeeReportData::ReceiptListResult read = DailyFeeReportData::readReceiptList(fixture.db(), from, to);
    QVERIFY(read.ok);
    QCOMPARE(watch.containing(DailyFeeReportData::wideReceiptsStatement()).size(), backwards ? 1 : 0);
    QList<QStringList> listed;
    for (qsizetype position = 0; position < read.receipts.size(); ++position)
        listed << read.receipts.cells(position);
    QCOMPARE(listed, joined);
}

void TestDailyFeeReport::oddlyStoredValuesListAsTheyAlwaysDid_data()
{
    QTest::addColumn<QString>("change");        // SQL run on the fixture's one receipt or its student
    QTest::addColumn<QStringList>("shown");      // number, name, class, session, mode, amount
    QTest::addColumn<QList<qint64>>("teller");   // cash, online, cheque, gross, in paise
    const QStringList asha{QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5 - A"),
                           QStringLiteral("2025-2026"), QStringLiteral("Cash"), QStringLiteral("100.00")};
    const auto with = [&asha](int at, const QString &text) {
        QStringList texts = asha;
        texts[at] = text;
        return texts;
    };
    const QList<qint64> cash100{10000, 0, 0, 10000};
    const QList<qint64> none{0, 0, 0, 0};
    QTest::newRow("as saved") << QString() << asha << cash100;
    QTest::newRow("amount a fraction") << "UPDATE fee_receipts SET paid_amount = 0.1 + 0.2 WHERE id = 1"
                                       << with(5, "0.30") << QList<qint64>{30, 0, 0, 30};
    QTest::newRow("amount as text") << "UPDATE fee_receipts SET paid_amount = '₹ 250' WHERE id = 1"
                                    << with(5, "0.00") << none;
    QTest::newRow("amount NULL") << "UPDATE fee_receipts SET paid_amount = NULL WHERE id = 1" << with(5, "0.00")
                                 << none;
    QTest::newRow("mode NULL") << "UPDATE fee_receipts SET payment_mode = NULL WHERE id = 1" << with(4, QString())
                               << QList<qint64>{0, 0, 0, 10000};
    QTest::newRow("number NULL") << "UPDATE fee_receipts SET admission_no = NULL WHERE id = 1"
                                 << QStringList{QString(), "Unknown / Deleted", "Not recorded", "2025-2026", "Cash",
                                                "100.00"}
                                 << cash100;
    QStringList now = with(2, QStringLiteral("Class 6 - B"));
    now[3] = QString();
    QTest::newRow("session NULL: the class now") << "UPDATE fee_receipts SET academic_session = NULL WHERE id = 1"
                                                 << now << cash100;
    QTest::newRow("class held NULL") << "UPDATE student_sessions SET class_name = NULL" << with(2, "N/A - A")
                                     << cash100;
    QTest::newRow("class held empty") << "UPDATE student_sessions SET class_name = '', section_name = ''"
                                      << with(2, " - ") << cash100;
    QTest::newRow("name NULL on file") << "UPDATE student_admissions SET student_name = NULL"
                                       << with(1, "Unknown / Deleted") << cash100;
    QTest::newRow("name beyond ASCII") << "UPDATE student_admissions SET student_name = 'Āśā Rāo'"
                                       << with(1, "Āśā Rāo") << cash100;
}

// Amounts kept as text, NULLs and fractions, names beyond ASCII: a receipt
// lists as the driver's read always listed it, through a short range's read
// (each receipt's class looked up with it) and a long one's (the classes
// read once) alike, and counts in the teller totals the same.
void TestDailyFeeReport::oddlyStoredValuesListAsTheyAlwaysDid()
{
    QFETCH(QString, change);
    QFETCH(QStringList, shown);
    QFETCH(QList<qint64>, teller);
    Fixture fixture;
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2026-2027', class = 'Class 6', "
                                        "section = 'B'")));
    receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), 100);
    // Years-old receipts enough that the day is a short range.
    for (int i = 0; i < 9; ++i)
        receipt(fixture, QStringLiteral("OLD-%1").arg(i), QStringLiteral("2019-06-0%1").arg(i + 1),
                QStringLiteral("Cash"), 1);
    if (!change.isEmpty())
        QVERIFY(fixture.exec(change));

    for (const QString &from : {QStringLiteral("2026-03-17"), QStringLiteral("2010-01-01")}) {
        SqlWatch watch(fixture.db());
        const DailyFeeReportData::ReceiptListResult read =
            DailyFeeReportData::readReceiptList(fixture.db(), from, QStringLiteral("2026-03-17"));
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(watch.containing(DailyFeeReportData::wideReceiptsStatement()).size(),
                 from == QLatin1String("2010-01-01") ? 1 : 0);
        // Newest first: the receipt of the day is the oldest by number.
        const qsizetype last = read.receipts.size() - 1;
        const QStringList cells = read.receipts.cells(last);
        QCOMPARE(cells.first(), QStringLiteral("1"));
        QCOMPARE(cells.mid(2), shown);
        const DailyFeeReportData::Totals totals = read.receipts.totals({last});
        QCOMPARE((QList<qint64>{totals.cash, totals.online, totals.cheque, totals.gross}), teller);
    }
}

// A receipt of an empty session, read first, must not turn a class held as
// an empty text into "N/A" (a class held as NULL) on the receipts after it:
// the empty text is one text whichever value brought it first.
void TestDailyFeeReport::emptyClassListsEmptyAfterAReceiptOfNoSession()
{
    Fixture fixture;
    addStudent(fixture, QStringLiteral("ADM-1"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_sessions SET class_name = '', section_name = ''")));
    receipt(fixture, QStringLiteral("ADM-1"), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), 100);   // 1
    // Newer, so read first: a gone student's receipt saved with an empty session.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, payment_mode, date, "
                                        "academic_session) VALUES ('GONE-9', 5, 'Cash', '2026-03-17', '')")));
    // Years-old receipts enough that the day is a short range.
    for (int i = 0; i < 18; ++i)
        receipt(fixture, QStringLiteral("OLD-%1").arg(i), QDate(2019, 6, 1).addDays(i).toString(Qt::ISODate),
                QStringLiteral("Cash"), 1);

    // The day alone (a short range) and every year (a long one).
    for (const QString &from : {QStringLiteral("2026-03-17"), QStringLiteral("2010-01-01")}) {
        SqlWatch watch(fixture.db());
        const DailyFeeReportData::ReceiptListResult read =
            DailyFeeReportData::readReceiptList(fixture.db(), from, QStringLiteral("2026-03-17"));
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(watch.containing(DailyFeeReportData::wideReceiptsStatement()).size(),
                 from == QLatin1String("2010-01-01") ? 1 : 0);
        const qsizetype last = read.receipts.size() - 1;
        QCOMPARE(read.receipts.cells(last - 1).mid(2, 4),
                 (QStringList{"GONE-9", "Unknown / Deleted", "Not recorded", ""}));
        QCOMPARE(read.receipts.cells(last).mid(2, 4), (QStringList{"ADM-1", "Asha Rao", " - ", "2025-2026"}));
    }
}

void TestDailyFeeReport::readBrokenPartWayIsAFailureNotAShortList_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("brokenRead");
    QTest::newRow("short range, the receipts") << "2026-03-12" << "FROM fee_receipts AS r";
    QTest::newRow("long range, the receipts") << "2010-01-01" << "FROM fee_receipts AS r";
    QTest::newRow("the students on file") << "2026-03-12" << "FROM student_admissions";
    QTest::newRow("the classes held") << "2010-01-01" << "FROM student_sessions";
}

// A read that meets a damaged page part way says so in the driver's words;
// the screen never lists part of the range as if it were the whole.
void TestDailyFeeReport::readBrokenPartWayIsAFailureNotAShortList()
{
    QFETCH(QString, from);
    QFETCH(QString, brokenRead);
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipts(fixture);
    addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("Meera Das"), QStringLiteral("Class 2"),
               QStringLiteral("B"), QStringLiteral("2025-2026"));
    receipt(fixture, QStringLiteral("ADM-3"), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), 60);
    receipt(fixture, QStringLiteral("ADM-3"), QStringLiteral("2026-03-17"), QStringLiteral("Cash"), 70);
    SqliteReadBreak broken(fixture.db(), brokenRead, 2);
    const DailyFeeReportData::ReceiptListResult read =
        DailyFeeReportData::readReceiptList(fixture.db(), from, QStringLiteral("2026-03-18"));
    QVERIFY(broken.broke());
    QVERIFY(!read.ok);
    QVERIFY2(read.error.contains(QStringLiteral("interrupted")), qPrintable(read.error));
    QVERIFY(read.receipts.isEmpty());
}

QTEST_MAIN(TestDailyFeeReport)
#include "tst_dailyfeereport.moc"
