// The staff salary report: the month records of a period, their three totals, and the filters' reset.
#include "core/clock.h"
#include "payroll/staffsalaryreport.h"
#include "payroll/staffsalaryreportdata.h"
#include "payrolltestutil.h"
#include "support/scriptedprompts.h"

#include <QLabel>

using namespace PayrollTest;

namespace {

// Holds the full texts of the three total labels, prefix and ₹ amount included, so that each test
// compares a whole label.
struct Totals
{
    QString advance;
    QString gross;
    QString net;
};

// The net total is read from lblTotalPaid, whose text starts "Total Net Paid:", as the tests
// expect.
Totals totalsOf(staffsalaryreport &screen)
{
    return {child<QLabel>(&screen, "lblTotalAdvance")->text(), child<QLabel>(&screen, "lblTotalGross")->text(),
            child<QLabel>(&screen, "lblTotalPaid")->text()};
}

QTableWidget *gridOf(staffsalaryreport &screen)
{
    return child<QTableWidget>(&screen, "tableSalaryReport");
}

// Picks both period filters by their shown text and then clicks the generate button, because
// choosing a period alone does not reload the grid, as choosingAPeriodWaitsForTheButton shows.
void compile(staffsalaryreport &screen, const QString &month, const QString &year)
{
    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), month));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbYear"), year));
    child<QPushButton>(&screen, "btnGeneratePayrollReport")->click();
}

// Records across two years; names sort as stored, blanks included.
void seedRecords(const TestDatabase &fixture)
{
    // The four numbers after the name are, as row 0 of threeTotalsOfAPeriod shows them: month
    // days, present days, the deduction and the net paid.
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Vikram Shah"), 31, 30, 0, 300);
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 31, 31, 50, 450);
    insertMonthRecord(fixture, QStringLiteral("February"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 28, 27, 0, 400);
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2025"), QStringLiteral("Asha Rao"), 31, 31, 0, 380);
    // The lower-case "january" keeps Meena Iyer out of every January filter; she is listed only
    // under All Months.
    insertMonthRecord(fixture, QStringLiteral("january"), QStringLiteral("2026"), QStringLiteral("Meena Iyer"), 31, 31, 0, 100);
    // 2019 is not among the offered years, so this record can be reached only through All Years.
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2019"), QStringLiteral(" Zoya Khan "), 31, 31, 0, 90);
}

} // namespace

class TestStaffSalaryReport : public QObject
{
    Q_OBJECT

private slots:
    void requestOpensOnAllMonthsAndYears();
    void threeTotalsOfAPeriod();
    void periodFilters_data();
    void periodFilters();
    void noRecordsShowZeroTotals();
    void choosingAPeriodWaitsForTheButton();
};

void TestStaffSalaryReport::requestOpensOnAllMonthsAndYears()
{
    PayrollDatabase fixture;
    // Today's month has records of its own; the report still opens on all of them.
    Clock::setNow(QDateTime(QDate(2026, 1, 20), QTime(10, 0)));
    ScriptedPrompts prompts;
    seedRecords(fixture);
    staffsalaryreport screen;
    // Built empty: nothing loads until the refresh.
    QCOMPARE(child<QComboBox>(&screen, "cmbMonth")->count(), 0);
    QCOMPARE(gridOf(screen)->rowCount(), 0);

    screen.loadPeriodFilters();
    auto *months = child<QComboBox>(&screen, "cmbMonth");
    auto *years = child<QComboBox>(&screen, "cmbYear");
    // 13 entries: All Months followed by the twelve month names, with December at index 12.
    QCOMPARE(comboItems(months).size(), 13);
    QCOMPARE(comboItems(months).first(), QStringLiteral("All Months"));
    QCOMPARE(comboItems(months).at(12), QStringLiteral("December"));
    QCOMPARE(comboItems(years), (QStringList{"All Years", "2023", "2024", "2025", "2026", "2027", "2028"}));
    QCOMPARE(headerTexts(gridOf(screen)), (QStringList{"Staff ID Code", "Employee Full Name", "Month Days",
                                                       "Present Days", "Loan Deduct (₹)", "Net Disbursed Amount (₹)"}));
    QCOMPARE(months->currentText(), QStringLiteral("All Months"));
    QCOMPARE(years->currentText(), QStringLiteral("All Years"));
    // Every record, by the stored name; a name stored with blanks sorts by
    // its blank and shows trimmed.
    QCOMPARE(columnTexts(gridOf(screen), 1),
             (QStringList{"Zoya Khan", "Asha Rao", "Asha Rao", "Asha Rao", "Meena Iyer", "Vikram Shah"}));
    // Column 0 numbers the shown rows from 1 in display order, whatever the record.
    QCOMPARE(columnTexts(gridOf(screen), 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // 300 + 450 + 400 + 380 + 100 + 90 = 1720, the net of all six records.
    QCOMPARE(totalsOf(screen).net, QStringLiteral("Total Net Paid: ₹ 1720.00"));

    // A later request goes back to everything.
    compile(screen, QStringLiteral("January"), QStringLiteral("2026"));
    // Only Asha Rao and Vikram Shah match; the lower-case "january" record does not.
    QCOMPARE(gridOf(screen)->rowCount(), 2);
    // A second call resets both combos and reloads the grid, which undoes the period chosen above.
    screen.loadPeriodFilters();
    QCOMPARE(months->currentText(), QStringLiteral("All Months"));
    QCOMPARE(years->currentText(), QStringLiteral("All Years"));
    QCOMPARE(gridOf(screen)->rowCount(), 6);
    // None of these loads shows a message box.
    QVERIFY(prompts.messages().isEmpty());
}

void TestStaffSalaryReport::threeTotalsOfAPeriod()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedRecords(fixture);
    staffsalaryreport screen;
    screen.loadPeriodFilters();
    compile(screen, QStringLiteral("January"), QStringLiteral("2026"));

    QTableWidget *grid = gridOf(screen);
    // Asha Rao sorts before Vikram Shah, and amounts are shown with two decimals.
    QCOMPARE(rowTexts(grid, 0), (QStringList{"1", "Asha Rao", "31", "31", "50.00", "450.00"}));
    QCOMPARE(rowTexts(grid, 1), (QStringList{"2", "Vikram Shah", "31", "30", "0.00", "300.00"}));
    // Amount cells are right-aligned and the net column is bold.
    QCOMPARE(grid->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(grid->item(0, 5)->font().bold());
    // The gross of a record is its deduction plus its net.
    const Totals totals = totalsOf(screen);
    // The advance total is the sum of the deductions, here only Asha Rao's 50.
    QCOMPARE(totals.advance, QStringLiteral("Total Advance Paid: ₹ 50.00"));
    // 800 = (50 + 450) + (0 + 300), each gross being its deduction plus its net, while the net
    // total is 450 + 300 = 750.
    QCOMPARE(totals.gross, QStringLiteral("Total Gross Salary: ₹ 800.00"));
    QCOMPARE(totals.net, QStringLiteral("Total Net Paid: ₹ 750.00"));
}

void TestStaffSalaryReport::periodFilters_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("net");
    // 2026 only, so Meena Iyer's lower-case month still counts: 300 + 450 + 400 + 100 = 1250.
    QTest::newRow("a whole year") << "All Months" << "2026"
                                  << QStringList{"Asha Rao", "Asha Rao", "Meena Iyer", "Vikram Shah"} << "1250.00";
    // January of 2025 and of 2026: 450 + 380 + 300 = 1130; "january" is not matched.
    QTest::newRow("a month of every year") << "January" << "All Years"
                                           << QStringList{"Asha Rao", "Asha Rao", "Vikram Shah"} << "1130.00";
    // The month name is compared exactly, letter case included.
    QTest::newRow("one month") << "February" << "2026" << QStringList{"Asha Rao"} << "400.00";
    // 2023 is offered but holds no record, so the grid is empty and the net shows 0.00.
    QTest::newRow("a year before the list") << "All Months" << "2023" << QStringList{} << "0.00";
}

void TestStaffSalaryReport::periodFilters()
{
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QStringList, names);
    QFETCH(QString, net);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedRecords(fixture);
    staffsalaryreport screen;
    screen.loadPeriodFilters();
    compile(screen, month, year);

    QCOMPARE(columnTexts(gridOf(screen), 1), names);
    // The expected net is appended to the fixed label prefix, so prefix and amount are checked
    // together.
    QCOMPARE(totalsOf(screen).net, QStringLiteral("Total Net Paid: ₹ ") + net);
}

void TestStaffSalaryReport::noRecordsShowZeroTotals()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    staffsalaryreport screen;
    // Before any salary was processed the table holds no record.
    screen.loadPeriodFilters();
    // With no records the three totals still show, each at 0.00.
    QCOMPARE(gridOf(screen)->rowCount(), 0);
    QCOMPARE(totalsOf(screen).advance, QStringLiteral("Total Advance Paid: ₹ 0.00"));
    QCOMPARE(totalsOf(screen).gross, QStringLiteral("Total Gross Salary: ₹ 0.00"));
    QCOMPARE(totalsOf(screen).net, QStringLiteral("Total Net Paid: ₹ 0.00"));
    // Null month and year strings bring no rows from the data layer either.
    QVERIFY(StaffSalaryReportData::loadReport(fixture.db(), QString(), QString()).rows.isEmpty());

    // Even after createMonthRecords the generate button lists nothing and shows no message.
    createMonthRecords(fixture);
    child<QPushButton>(&screen, "btnGeneratePayrollReport")->click();
    QCOMPARE(gridOf(screen)->rowCount(), 0);
    QCOMPARE(totalsOf(screen).gross, QStringLiteral("Total Gross Salary: ₹ 0.00"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestStaffSalaryReport::choosingAPeriodWaitsForTheButton()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedRecords(fixture);
    staffsalaryreport screen;
    screen.loadPeriodFilters();
    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), QStringLiteral("February")));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbYear"), QStringLiteral("2026")));
    // Both combos were changed, yet the grid still holds the six rows loaded by loadPeriodFilters.
    QCOMPARE(gridOf(screen)->rowCount(), 6);
    child<QPushButton>(&screen, "btnGeneratePayrollReport")->click();
    // After the click only Asha Rao's February 2026 record is left.
    QCOMPARE(gridOf(screen)->rowCount(), 1);
}

QTEST_MAIN(TestStaffSalaryReport)
#include "tst_staffsalaryreport.moc"
