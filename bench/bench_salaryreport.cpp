// Benchmark cases of the staff salary report: one year's month records with their totals, read and shown.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/database.h"
#include "core/textformat.h"
#include "payroll/staffsalaryreport.h"
#include "payroll/staffsalaryreportdata.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

// The report of one year (or of every year, for an empty one) in bare SQL:
// the same statement, every row's five columns read and the three totals
// added up in paise.
bool floorReport(sqlite3 *db, const QByteArray &year, int *rows, QString *error)
{
    // The floor runs the program's own report statement with kAllMonths and either the given year
    // or kAllYears, so both sides read the same SQL; for an empty year nothing is bound below.
    const QByteArray sql =
        StaffSalaryReportData::reportStatement(QString::fromLatin1(StaffSalaryReportData::kAllMonths),
                                               year.isEmpty() ? QString::fromLatin1(StaffSalaryReportData::kAllYears)
                                                              : QString::fromLatin1(year))
            .toUtf8();
    sqlite3_stmt *statement = nullptr;
    // On a failed prepare the handle may still be null, and sqlite3_finalize on a null handle does
    // nothing, so finalising here is harmless either way.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return false;
    }
    // The year is bound by name rather than by position; SQLITE_TRANSIENT has SQLite copy the
    // bytes, so they need not outlive the call.
    if (!year.isEmpty())
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, ":year"), year.constData(),
                          int(year.size()), SQLITE_TRANSIENT);
    // Sums are kept as whole paise in 64-bit integers, so adding many rows does not pile up
    // floating-point rounding.
    qint64 advance = 0, gross = 0, net = 0;
    int count = 0, rc;
    // Columns are read by position: 0 the name, 1 the days, 2 the days present, 3 the loan
    // deduction and 4 the amount paid.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                                 .trimmed();
        const int days = sqlite3_column_int(statement, 1);
        const int present = sqlite3_column_int(statement, 2);
        const qint64 loan = toPaise(sqlite3_column_double(statement, 3));
        const qint64 paid = toPaise(sqlite3_column_double(statement, 4));
        advance += loan;
        net += paid;
        // Each row adds loan + paid to gross, so gross always equals advance + net once the loop
        // ends; the final comparison keeps all three sums in use rather than testing real data.
        gross += loan + paid;
        // A row counts only if its trimmed name is non-empty and days is at least present. For
        // example, a name of spaces is not counted, and neither is days 30 with present 31.
        count += !name.isEmpty() && days >= present;
    }
    sqlite3_finalize(statement);
    // Any result other than SQLITE_DONE means sqlite3_step failed partway, and *rows is then left
    // untouched.
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    *rows = count;
    // This is true whenever every row was read, because gross is built as the sum of the other two
    // totals.
    return gross >= advance + net;
}

// The function runs three comparisons and succeeds only if every one passes and the program's row
// count for the year matches the floor's count.
bool measureSalaryReport(Bench::Context &context)
{
    // The last whole year on the file.
    const QString year = QString::number(context.today.year() - 1);
    // The UTF-8 bytes are kept because floorReport binds them directly as text.
    const QByteArray yearBytes = year.toUtf8();
    const QSqlDatabase db = takeConnection();
    // The record count is used only in the labels and as the row count expected from the all-years
    // grid.
    const qint64 records = BareSql::scalar(context.floorDb,
                                           QStringLiteral("SELECT COUNT(*) FROM monthly_salary_generation"));

    int floorRows = 0;
    int programRows = 0;
    bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("salary report: %1, all months, read with totals (%2 records on file)").arg(year).arg(records),
            [&](QString *error) {
                const StaffSalaryReportData::Report report = StaffSalaryReportData::loadReport(
                    db, QString::fromLatin1(StaffSalaryReportData::kAllMonths), year);
                // The row count is stored before the ok check, so a mismatch can still be reported
                // below even when loadReport returned rows.
                programRows = int(report.rows.size());
                if (!report.ok || report.rows.isEmpty()) {
                    *error = QStringLiteral("no records for %1").arg(year);
                    return false;
                }
                return true;
            },
            [&](QString *error) { return floorReport(context.floorDb, yearBytes, &floorRows, error); },
            {}, 1.5, 50.0, QString()});
    // floorRows holds the count from the floor's last run, which counts only rows with a name and
    // days >= present.
    if (ok && programRows != floorRows) {
        Bench::printLine(QStringLiteral("salary report: the program read %1 rows, the floor %2")
                             .arg(programRows)
                             .arg(floorRows));
        ok = false;
    }

    // The screen as the main window opens it: the filters reset to "All
    // Months" and "All Years" and every record on file read, listed, laid
    // out and painted.
    auto screen = std::make_unique<staffsalaryreport>(nullptr);
    // The widgets are looked up by object name, so these strings must match the names the screen
    // gives its widgets.
    auto *months = screen->findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    auto *years = screen->findChild<QComboBox *>(QStringLiteral("cmbYear"));
    auto *button = screen->findChild<QPushButton *>(QStringLiteral("btnGeneratePayrollReport"));
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("tableSalaryReport"));
    // The screen is shown and its events are drained before timing, so the first show is not
    // charged to the timed runs.
    screen->show();
    QApplication::processEvents();
    int allRows = 0;
    ok = Bench::compare(
             context,
             Bench::Comparison{
                 QStringLiteral("salary report: opened on all months and years (%1 rows in the grid)").arg(records),
                 [&](QString *error) {
                     screen->loadPeriodFilters();
                     QApplication::processEvents();
                     // With both filters on all, the grid must list one row per record in
                     // monthly_salary_generation.
                     if (grid->rowCount() != records) {
                         *error = QStringLiteral("the grid shows %1 rows").arg(grid->rowCount());
                         return false;
                     }
                     return true;
                 },
                 [&](QString *error) { return floorReport(context.floorDb, QByteArray(), &allRows, error); },
                 {}, 0.0, 100.0, QStringLiteral("the grid's items and painting beside the bare read")})
        && ok;

    // The year's report: all months of the year chosen and the button
    // pressed.
    months->setCurrentIndex(months->findText(QString::fromLatin1(StaffSalaryReportData::kAllMonths)));
    // If the year is missing from the combo, findText returns -1 and the combo is left with no
    // selection.
    years->setCurrentIndex(years->findText(year));
    QApplication::processEvents();
    ok = Bench::compare(
             context,
             Bench::Comparison{
                 QStringLiteral("salary report: %1 on the screen (%2 rows in the grid)").arg(year).arg(floorRows),
                 [&](QString *error) {
                     button->click();
                     QApplication::processEvents();
                     // The grid is checked against floorRows from the first comparison; the floor
                     // lambda below sets it again to the same year's count.
                     if (grid->rowCount() != floorRows) {
                         *error = QStringLiteral("the grid shows %1 rows").arg(grid->rowCount());
                         return false;
                     }
                     return true;
                 },
                 [&](QString *error) { return floorReport(context.floorDb, yearBytes, &floorRows, error); },
                 {}, 0.0, 100.0, QStringLiteral("the grid's items and painting beside the bare read")})
        && ok;
    return ok;
}

const Bench::CaseRegistrar salaryReport(410, "payroll salary report", measureSalaryReport);

} // namespace
