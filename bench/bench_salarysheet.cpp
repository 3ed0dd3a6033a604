// Benchmark case of the monthly salary sheet: fetching this month's sheet on the screen beside its grouped reads.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/textformat.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/salarysheet.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

// The sheet's reads in bare SQL: the profiles, every name's advances (those
// given up to the month's end) and recoveries grouped in one pass, and the
// period's month records; each row set against its name's figures as the
// sheet does. *rows counts the sheet's rows, *locked those with a month
// record.
bool floorSheet(sqlite3 *db, const QString &month, const QString &year, int *rows, int *locked, QString *error)
{
    const auto failed = [&] {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    };
    struct Profile
    {
        QString name;
        qint64 grossPaise;
    };
    QList<Profile> profiles;
    {
        BareSql::Statement read(db, "SELECT staff_name, gross_pay FROM salary_setup ORDER BY id ASC");
        if (read.prepared != SQLITE_OK)
            return failed();
        int rc;
        while ((rc = sqlite3_step(read.handle)) == SQLITE_ROW)
            profiles.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read.handle, 0)))
                                 .trimmed(),
                             toPaise(sqlite3_column_double(read.handle, 1))});
        if (rc != SQLITE_DONE)
            return failed();
    }

    QHash<QString, SalarySheet::AdvanceAccount> accounts;
    {
        BareSql::Statement read(db, SalarySheet::advanceAccountsStatement(false, true).toUtf8().constData());
        if (read.prepared != SQLITE_OK)
            return failed();
        read.text(1, toStoredDate(SalarySheet::periodEnd(month, year)));
        int rc;
        while ((rc = sqlite3_step(read.handle)) == SQLITE_ROW) {
            SalarySheet::AdvanceAccount &account =
                accounts[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read.handle, 1)))];
            (sqlite3_column_int(read.handle, 0) == 0 ? account.advancedPaise : account.recoveredPaise) +=
                toPaise(sqlite3_column_double(read.handle, 2));
        }
        if (rc != SQLITE_DONE)
            return failed();
    }

    QHash<QString, qint64> paid;
    {
        BareSql::Statement read(db, SalarySheet::monthRecordsStatement().toUtf8().constData());
        if (read.prepared != SQLITE_OK)
            return failed();
        read.text(1, month);
        read.text(2, year);
        int rc;
        while ((rc = sqlite3_step(read.handle)) == SQLITE_ROW)
            paid.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read.handle, 0))),
                        toPaise(sqlite3_column_double(read.handle, 4)));
        if (rc != SQLITE_DONE)
            return failed();
    }

    int lockedRows = 0;
    qint64 total = 0;
    for (const Profile &profile : profiles) {
        const auto record = paid.constFind(profile.name);
        if (record != paid.constEnd()) {
            ++lockedRows;
            total += *record;
        } else {
            total += std::max<qint64>(0, profile.grossPaise - accounts.value(profile.name).outstandingPaise());
        }
    }
    *rows = int(profiles.size());
    *locked = lockedRows;
    return total >= 0;
}

bool measureSalarySheetFetch(Bench::Context &context)
{
    // This month: the one the generated school is about to pay, its rows
    // pending with what each still owes proposed for recovery.
    const int monthIndex = context.today.month() - 1;
    const QString month = SalarySheet::monthNames().at(monthIndex);
    const QString year = QString::number(context.today.year());
    const qint64 records = BareSql::scalar(context.floorDb,
                                           QStringLiteral("SELECT COUNT(*) FROM monthly_salary_generation"));

    auto screen = std::make_unique<generatemonthlysalary>(nullptr);
    screen->loadMonthYearCombos();
    auto *months = screen->findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    auto *years = screen->findChild<QComboBox *>(QStringLiteral("cmbYear"));
    auto *fetch = screen->findChild<QPushButton *>(QStringLiteral("btnLoadStaff"));
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("tablePayroll"));
    months->setCurrentIndex(monthIndex);
    years->setCurrentIndex(years->findText(year));
    screen->show();
    QApplication::processEvents();
    // One fetch untimed first: the first rows ever shown load their glyphs
    // (the status marks among them), which no later fetch pays again.
    fetch->click();
    QApplication::processEvents();

    int floorRows = 0;
    int floorLocked = 0;
    if (QString error; !floorSheet(context.floorDb, month, year, &floorRows, &floorLocked, &error)) {
        Bench::printLine(QStringLiteral("salary sheet: the floor failed: %1").arg(error));
        return false;
    }
    return Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("salary sheet: fetch %1 %2 on the screen (%3 profiles, %4 month records on file)")
                .arg(month, year)
                .arg(floorRows)
                .arg(records),
            [&](QString *error) {
                fetch->click();
                QApplication::processEvents();
                if (grid->rowCount() != floorRows) {
                    *error = QStringLiteral("the grid shows %1 rows, the floor %2").arg(grid->rowCount()).arg(floorRows);
                    return false;
                }
                return true;
            },
            [&](QString *error) { return floorSheet(context.floorDb, month, year, &floorRows, &floorLocked, error); },
            {}, 3.0, 0.0, QStringLiteral("the grid's items and painting beside the profiles and two grouped reads")});
}

const Bench::CaseRegistrar salarySheetFetch(405, "payroll salary sheet fetch", measureSalarySheetFetch);

} // namespace
