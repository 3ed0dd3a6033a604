// The monthly salary sheet: periods, days of each month, pending and locked rows, advances, the live net pay.
#include "core/textformat.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/salarysheet.h"
#include "payrolltestutil.h"
#include "support/scriptedprompts.h"

using namespace PayrollTest;

namespace {

// The sheet fetched for a month and year.
void fetch(generatemonthlysalary &screen, const QString &month, const QString &year)
{
    // On failure QVERIFY returns from this helper, so the load button is clicked only after both
    // choices succeeded. The calling test itself carries on.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), month));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbYear"), year));
    child<QPushButton>(&screen, "btnLoadStaff")->click();
}

} // namespace

// Each slot builds its own PayrollDatabase fixture and ScriptedPrompts before constructing
// generatemonthlysalary. Profiles, staff, advances and month records are inserted first, and each
// sheet appears only after a fetch.
class TestSalarySheet : public QObject
{
    Q_OBJECT

private slots:
    void periodChoicesCentreOnToday();
    void daysOfEachMonth_data();
    void daysOfEachMonth();
    void fetchListsEveryProfilePendingAtFullAttendance();
    void outstandingAdvanceIsSummedByExactName();
    void advancesCountFromTheMonthTheyWereGiven_data();
    void advancesCountFromTheMonthTheyWereGiven();
    void lockedRowShowsStoredFiguresAndIgnoresEdits();
    void proposedRecoveryNeverAboveThePay();
    void liveNetFollowsEachEdit_data();
    void liveNetFollowsEachEdit();
    void editingNetItselfStartsNoRecalculation();
    void refreshAndNewChoiceLeaveSheetAlone();
};

void TestSalarySheet::periodChoicesCentreOnToday()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // Building the screen fills the month and year lists and creates its month records' table.
    generatemonthlysalary screen;
    auto *month = child<QComboBox>(&screen, "cmbMonth");
    auto *year = child<QComboBox>(&screen, "cmbYear");
    QCOMPARE(comboItems(month), SalarySheet::monthNames());
    QCOMPARE(month->count(), 12);
    QCOMPARE(month->currentText(), QStringLiteral("March"));
    // Five years, with the selected year in the middle and two on either side.
    QCOMPARE(comboItems(year), (QStringList{"2024", "2025", "2026", "2027", "2028"}));
    QCOMPARE(year->currentText(), QStringLiteral("2026"));

    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    QCOMPARE(table->columnCount(), 7);
    QStringList headers;
    for (int column = 0; column < 7; ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"Staff Name", "Base Gross (₹)", "Month Days", "Present Days", "Loan Deduct (₹)",
                                   "Final Net Pay (₹)", "Status"}));
    // The sheet stays empty until a fetch.
    QCOMPARE(table->rowCount(), 0);
    // The screen owns the month records' table.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'monthly_salary_generation'"))
                 .toInt(),
             1);
    QVERIFY(prompts.messages().isEmpty());
}

void TestSalarySheet::daysOfEachMonth_data()
{
    // monthIndex is zero-based: 0 is January, 1 February, 2 March and 11 December.
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("March") << 2 << "2026" << 31;
    QTest::newRow("April") << 3 << "2026" << 30;
    QTest::newRow("February") << 1 << "2026" << 28;
    // 2024 is divisible by 4. 2000 is divisible by 400 and so is a leap year. 2100 is divisible by
    // 100 but not 400, so February has 28 days.
    QTest::newRow("February, leap year") << 1 << "2024" << 29;
    QTest::newRow("February 2000, leap century") << 1 << "2000" << 29;
    QTest::newRow("February 2100, no leap century") << 1 << "2100" << 28;
    QTest::newRow("December") << 11 << "2027" << 31;
    // A blank or non-numeric year gives 30 even for January, whose real length is 31.
    QTest::newRow("no year") << 0 << "" << 30;
    QTest::newRow("year not a number") << 0 << "20x6" << 30;
}

void TestSalarySheet::daysOfEachMonth()
{
    QFETCH(int, monthIndex);
    QFETCH(QString, year);
    QFETCH(int, days);
    // The static helper is checked directly first, then through the screen.
    QCOMPARE(SalarySheet::monthDays(monthIndex, year), days);

    // The sheet shows the same count as month days and present days.
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    generatemonthlysalary screen;
    auto *yearBox = child<QComboBox>(&screen, "cmbYear");
    // The year under test is appended to the combo, so that even 2000, 2100, a blank or "20x6" can
    // be selected.
    yearBox->addItem(year);
    yearBox->setCurrentIndex(yearBox->count() - 1);
    child<QComboBox>(&screen, "cmbMonth")->setCurrentIndex(monthIndex);
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    // Both month days and present days start at the month's length, which is full attendance.
    QCOMPARE(table->item(0, 2)->text(), QString::number(days));
    QCOMPARE(table->item(0, 3)->text(), QString::number(days));
}

void TestSalarySheet::fetchListsEveryProfilePendingAtFullAttendance()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // This padded name appears trimmed in the sheet.
    insertProfile(fixture, QStringLiteral(" Zoya Khan "), 30000);
    insertProfile(fixture, QStringLiteral("Asha Rao"), 18500.5);
    // Zoya Khan's staff record is marked Left, yet her profile is still listed.
    insertStaff(fixture, QStringLiteral("Zoya Khan"), QStringLiteral("9000000001"), QString(), 0,
                QStringLiteral("Left"));
    // A staff member with no profile does not appear.
    insertStaff(fixture, QStringLiteral("Not Set Up"), QStringLiteral("9000000002"));
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("April"), QStringLiteral("2026"));

    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    QCOMPARE(table->rowCount(), 2); // profiles in creation order, whatever the staff status
    // April 2026 has 30 days. With no advances the loan is 0.00 and the net equals the gross.
    QCOMPARE(rowTexts(table, 0), (QStringList{"Zoya Khan", "30000.00", "30", "30", "0.00", "30000.00", "⏳ Pending"}));
    QCOMPARE(rowTexts(table, 1), (QStringList{"Asha Rao", "18500.50", "30", "30", "0.00", "18500.50", "⏳ Pending"}));

    // A pending status is shown in red.
    QCOMPARE(table->item(0, 6)->foreground().color(), QColor(QStringLiteral("#FF0000")));
    // Name, gross and status are read-only, while days, present, loan and net can be edited.
    for (int column : {0, 1, 6})
        QVERIFY(!(table->item(0, column)->flags() & Qt::ItemIsEditable));
    for (int column : {2, 3, 4, 5})
        QVERIFY(table->item(0, column)->flags() & Qt::ItemIsEditable);
    // The net is right-aligned and bold.
    QCOMPARE(table->item(0, 5)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(table->item(0, 5)->font().bold());
    QVERIFY(prompts.messages().isEmpty());
}

void TestSalarySheet::outstandingAdvanceIsSummedByExactName()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // Two staff records share one name; their advances add up.
    const int asha1 = insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    const int asha2 = insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000002"));
    // The trailing space means this record's advance does not match the profile named "Binu Das".
    const int binuSpaced = insertStaff(fixture, QStringLiteral("Binu Das "), QStringLiteral("9000000003"));
    const int chitra = insertStaff(fixture, QStringLiteral("Chitra Nair"), QStringLiteral("9000000004"));
    insertAdvance(fixture, asha1, 3000);
    insertAdvance(fixture, asha2, 2000.5);
    insertAdvance(fixture, binuSpaced, 4000);
    insertAdvance(fixture, chitra, 1000);
    // insertMonthRecord takes month, year, name, month days, present days, recovery and net. Asha
    // Rao had 1000 recovered in January.
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 31, 31,
                      1000, 29000);
    // Chitra Nair had 1500 recovered, which is more than her 1000 advance.
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Chitra Nair"), 31, 31,
                      1500, 20000);
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    insertProfile(fixture, QStringLiteral("Binu Das"), 30000);
    insertProfile(fixture, QStringLiteral("Chitra Nair"), 21500);
    insertProfile(fixture, QStringLiteral("No Record"), 10000);

    // Advances of 3000 + 2000.50 less 1000 recovered leave 4000.50, returned in paise as 400050.
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Asha Rao")), qint64(400050));
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("March"), QStringLiteral("2026"));
    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    // Rows follow profile order: Asha, Binu, Chitra, No Record. Binu's advance under the padded
    // name does not count, and Chitra's over-recovery gives 0.00 rather than −500.
    QCOMPARE(columnTexts(table, 4), (QStringList{"4000.50", "0.00", "0.00", "0.00"}));
    // The net is gross less recovery: 30000 − 4000.50 = 25999.50.
    QCOMPARE(columnTexts(table, 5), (QStringList{"25999.50", "30000.00", "21500.00", "10000.00"}));
}

// Advances of 2,000 on 10 January, 3,000 on the last day of March and 4,000
// on 1 April, with 500 recovered in January: a month's sheet proposes only
// what was given up to its last day, while every recovery already booked
// counts, whichever month it was booked for.
void TestSalarySheet::advancesCountFromTheMonthTheyWereGiven_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("proposed");
    // December 2025 precedes every advance, so 0.00 is proposed, even with January's recovery
    // booked. February gives 2000 − 500 = 1500. March, counting 31 March, gives 2000 + 3000 − 500
    // = 4500. April, counting 1 April, adds 4000 for 8500.
    QTest::newRow("before any advance") << "December" << "2025" << "0.00";
    QTest::newRow("the first advance's month") << "February" << "2026" << "1500.00";
    QTest::newRow("given on the month's last day") << "March" << "2026" << "4500.00";
    QTest::newRow("given on the next month's first day") << "April" << "2026" << "8500.00";
}

void TestSalarySheet::advancesCountFromTheMonthTheyWereGiven()
{
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, proposed);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int asha = insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    insertAdvance(fixture, asha, 2000); // 10 January 2026
    // These two advances are inserted directly with bound values so that each gets its own date.
    for (const auto &[day, amount] : {std::pair{"2026-03-31", 3000}, std::pair{"2026-04-01", 4000}})
        fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES (?, ?, ?, "
                                    "'Medical')"),
                     {asha, QString::fromLatin1(day), amount});
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 31, 31,
                      500, 29500);

    generatemonthlysalary screen;
    fetch(screen, month, year);
    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    QCOMPARE(table->item(0, 4)->text(), proposed);
    // The net is 30000 less the proposal, formatted by formatMoney just as the sheet formats it.
    QCOMPARE(table->item(0, 5)->text(), formatMoney(30000 - proposed.toDouble()));
}

void TestSalarySheet::lockedRowShowsStoredFiguresAndIgnoresEdits()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 31000);
    insertProfile(fixture, QStringLiteral("Binu Das"), 20000);
    // Asha Rao's March record (31 days, 29 present, 500 recovered, 28500 net) is shown instead of
    // figures worked out from the 31000 gross.
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 31, 29, 500,
                      28500);
    // Binu Das's record is for February, so it does not lock his March row.
    insertMonthRecord(fixture, QStringLiteral("February"), QStringLiteral("2026"), QStringLiteral("Binu Das"), 28, 28, 0,
                      20000);
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("March"), QStringLiteral("2026"));
    auto *table = child<QTableWidget>(&screen, "tablePayroll");

    QCOMPARE(rowTexts(table, 0), (QStringList{"Asha Rao", "31000.00", "31", "29", "500.00", "28500.00", "✅ Locked"}));
    QCOMPARE(rowTexts(table, 1).last(), QStringLiteral("⏳ Pending")); // February's record is not March's
    // A locked status is shown in green, and every cell of the row is read-only on a grey
    // background.
    QCOMPARE(table->item(0, 6)->foreground().color(), QColor(QStringLiteral("#008000")));
    for (int column = 0; column < 7; ++column) {
        QVERIFY(!(table->item(0, column)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table->item(0, column)->background().color(), QColor(QStringLiteral("#f5f5f5")));
    }
    // Even a change made in code leaves a locked row's net alone.
    table->item(0, 3)->setText(QStringLiteral("1"));
    // The net still shows the stored 28500.00.
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("28500.00"));
}

// The advance is recovered over the months: the sheet proposes at most the
// month's pay, following the attendance, and leaves a typed recovery alone.
void TestSalarySheet::proposedRecoveryNeverAboveThePay()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // Asha Rao earns 3000 with 2500 advanced, so 2500 is proposed and the net is 500. Binu Das
    // earns 1000 with 1500 advanced, so the proposal is capped at 1000 and the net is 0.00.
    insertProfile(fixture, QStringLiteral("Asha Rao"), 3000);
    insertAdvance(fixture, insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001")), 2500);
    insertProfile(fixture, QStringLiteral("Binu Das"), 1000);
    insertAdvance(fixture, insertStaff(fixture, QStringLiteral("Binu Das"), QStringLiteral("9000000002")), 1500);
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("April"), QStringLiteral("2026"));
    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    QCOMPARE(columnTexts(table, 4), (QStringList{"2500.00", "1000.00"}));
    QCOMPARE(columnTexts(table, 5), (QStringList{"500.00", "0.00"}));

    // Half the month earns 1,500: the proposal follows the pay down and up.
    table->item(0, 3)->setText(QStringLiteral("15"));
    // 15 of 30 days earns 1500, so the 2500 owed is capped at 1500 and the net is 0.
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("1500.00"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("0.00"));
    table->item(0, 3)->setText(QStringLiteral("30"));
    // A full month again proposes the whole 2500.
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("2500.00"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("500.00"));

    // A recovery typed by hand stays as typed when the days change.
    table->item(0, 4)->setText(QStringLiteral("100"));
    table->item(0, 3)->setText(QStringLiteral("15"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("100"));
    // The net is 1500 − 100 = 1400.
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("1400.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestSalarySheet::liveNetFollowsEachEdit_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("loan");
    QTest::addColumn<QString>("net");
    // The gross is 30000 and April has 30 days; each row's net follows from these. Pay is gross ×
    // present ÷ month days, less the loan, floored at 0. 20 of 30 days gives 20000. A loan of
    // 20000 leaves 0, a loan of 30000 gives 0 rather than −10000, and 30000 − 1250.75 = 28749.25.
    QTest::newRow("20 of 30 days") << "30" << "20" << "0" << "20000.00";
    QTest::newRow("loan takes two thirds") << "30" << "20" << "20000" << "0.00";
    QTest::newRow("loan above the pay") << "30" << "20" << "30000.00" << "0.00";
    QTest::newRow("loan in part") << "30" << "30" << "1250.75" << "28749.25";
    // Present days above the month are capped, so 45 pays the full 30000, and −3 pays 0. Month
    // days of 0 or below count as 30, so 15 present pays 15000.
    QTest::newRow("present above month days") << "30" << "45" << "0" << "30000.00";
    QTest::newRow("present below 0") << "30" << "-3" << "0" << "0.00";
    QTest::newRow("month days 0 counts 30") << "0" << "15" << "0" << "15000.00";
    QTest::newRow("month days below 0 count 30") << "-5" << "15" << "0" << "15000.00";
    // A present count that is not a whole number within 32 bits pays 0. A loan that is not a
    // number counts as 0.
    QTest::newRow("present not a number") << "30" << "abc" << "0" << "0.00";
    QTest::newRow("present not whole") << "30" << "29.5" << "0" << "0.00";
    QTest::newRow("present beyond 32 bits") << "30" << "99999999999" << "0" << "0.00";
    QTest::newRow("loan not a number") << "30" << "30" << "lots" << "30000.00";
    // 30000 × 20 ÷ 31 = 19354.838…, rounded once to 19354.84.
    QTest::newRow("31 days, rounded once") << "31" << "20" << "0" << "19354.84";
}

void TestSalarySheet::liveNetFollowsEachEdit()
{
    QFETCH(QString, days);
    QFETCH(QString, present);
    QFETCH(QString, loan);
    QFETCH(QString, net);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("April"), QStringLiteral("2026"));
    auto *table = child<QTableWidget>(&screen, "tablePayroll");

    // QTableWidget reports each setText as a change, so the net is recomputed after each of the
    // three edits and the last one decides.
    table->item(0, 2)->setText(days);
    table->item(0, 3)->setText(present);
    table->item(0, 4)->setText(loan);
    QCOMPARE(table->item(0, 5)->text(), net);
    QCOMPARE(table->item(0, 2)->text(), days); // the typed text stays
    QVERIFY(prompts.messages().isEmpty());
}

void TestSalarySheet::editingNetItselfStartsNoRecalculation()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("April"), QStringLiteral("2026"));
    auto *table = child<QTableWidget>(&screen, "tablePayroll");

    // Writing into the net itself starts no recalculation, which would otherwise replace 12345.67.
    table->item(0, 5)->setText(QStringLiteral("12345.67"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("12345.67"));
    // A missing net cell is made again by the next edit.
    delete table->takeItem(0, 5);
    // Editing present days rebuilds the missing net cell as a new bold item: 15 ÷ 30 × 30000 =
    // 15000.00.
    table->item(0, 3)->setText(QStringLiteral("15"));
    QVERIFY(table->item(0, 5));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("15000.00"));
    QVERIFY(table->item(0, 5)->font().bold());
}

void TestSalarySheet::refreshAndNewChoiceLeaveSheetAlone()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    insertProfile(fixture, QStringLiteral("Asha Rao"), 30000);
    generatemonthlysalary screen;
    fetch(screen, QStringLiteral("February"), QStringLiteral("2024"));
    auto *table = child<QTableWidget>(&screen, "tablePayroll");
    // February 2024 has 29 days.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("29"));

    // Choosing another month does not fetch again, so the row keeps February's 29 days.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), QStringLiteral("March")));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("29"));
    // Reloading the period lists selects March 2026 again but leaves the fetched rows in place.
    screen.loadMonthYearCombos();
    QCOMPARE(child<QComboBox>(&screen, "cmbMonth")->currentText(), QStringLiteral("March"));
    QCOMPARE(child<QComboBox>(&screen, "cmbYear")->currentText(), QStringLiteral("2026"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("29"));
}

QTEST_MAIN(TestSalarySheet)
#include "tst_salarysheet.moc"
