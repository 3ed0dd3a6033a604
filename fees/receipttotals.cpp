// The fee receipts' paid total kept by triggers: its definition and the dashboard's reading of it.
#include "fees/receipttotals.h"

#include "core/dashboardtotals.h"

#include <QVariant>

// The dashboard once read every fee receipt ever written for its all-time
// total. The sum of every receipt's paid amount is kept instead as a
// running total in whole paise, by the core's machinery (see
// core/dashboardtotals.cpp for how a REPLACE is followed and why whole
// paise keep it exact).

namespace ReceiptTotals {

using namespace DashboardTotals;

namespace {

QString addToTotal(const char *total, const QString &value, const char *sign)
{
    return addToRunningTotal(QStringLiteral("fee_receipt_totals"), QLatin1String(total), value, QLatin1String(sign));
}

QString noteReplacedReceipt()
{
    return noteReplacedRow(QStringLiteral("fee_receipt_replaced"), QStringLiteral("fee_receipts"),
                           QStringLiteral("admission_no, paid_amount"), QStringLiteral("admission_no, paid_amount"));
}

// The paid amount of the receipt a REPLACE deleted to make room for NEW.id
// taken off the total, when one was noted (`condition` limits it to the
// writes that can replace).
QString takeOffReplacedPaid(const QString &condition)
{
    return QStringLiteral(
               "INSERT INTO fee_receipt_totals (id, paid_paise, paid_inexact) "
               "SELECT 1, -IFNULL(%2, 0), -(%2 IS NULL) FROM fee_receipt_replaced r "
               "WHERE r.id = NEW.id AND %1 "
               "ON CONFLICT (id) DO UPDATE SET paid_paise = paid_paise + excluded.paid_paise, "
               "paid_inexact = paid_inexact + excluded.paid_inexact;")
        .arg(condition, paiseOf(QStringLiteral("r.paid_amount")));
}

const char kForgetReplacedReceipt[] = "DELETE FROM fee_receipt_replaced WHERE id = NEW.id;";

// Takes off the receipt a REPLACE deleted, and forgets the note.
QString takeOffReplacedReceipt(const QString &condition)
{
    return takeOffReplacedPaid(condition) + QLatin1Char(' ') + QLatin1String(kForgetReplacedReceipt);
}

// The paid total's table.
const char kReceiptTotalsTable[] =
    "CREATE TABLE IF NOT EXISTS fee_receipt_totals (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "paid_paise INTEGER NOT NULL DEFAULT 0, paid_inexact INTEGER NOT NULL DEFAULT 0)";

Schema::RunningFigures figures()
{
    Schema::RunningFigures part;
    part.triggerPrefix = QStringLiteral("fee_receipts_totals_");
    part.tables = {
        QLatin1String(kReceiptTotalsTable),
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_receipt_replaced (id INTEGER PRIMARY KEY, admission_no, "
                       "paid_amount)"),
    };
    // Named apart from the earlier version's triggers of the same prefix,
    // which a backup it took still holds (the restore and the next start
    // drop them by their prefix).
    part.triggers = {
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_before_insert BEFORE INSERT ON fee_receipts BEGIN ")
            + noteReplacedReceipt() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_after_insert AFTER INSERT ON fee_receipts BEGIN ")
            + takeOffReplacedReceipt(QStringLiteral("1")) + QLatin1Char(' ')
            + addToTotal("paid", QStringLiteral("NEW.paid_amount"), "1") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_before_update BEFORE UPDATE OF id ON fee_receipts "
                       "WHEN NEW.id IS NOT OLD.id BEGIN ")
            + noteReplacedReceipt() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_after_update AFTER UPDATE OF id, paid_amount "
                       "ON fee_receipts BEGIN ")
            + takeOffReplacedReceipt(QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
            + QStringLiteral("DELETE FROM fee_receipt_replaced WHERE id = OLD.id AND NEW.id IS NOT OLD.id; ")
            + addToTotal("paid", QStringLiteral("OLD.paid_amount"), "-1") + QLatin1Char(' ')
            + addToTotal("paid", QStringLiteral("NEW.paid_amount"), "1") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_after_delete AFTER DELETE ON fee_receipts BEGIN ")
            + addToTotal("paid", QStringLiteral("OLD.paid_amount"), "-1")
            + QStringLiteral(" DELETE FROM fee_receipt_replaced WHERE id = OLD.id; END"),
    };
    part.fills = {
        QStringLiteral("INSERT INTO fee_receipt_totals (id, paid_paise, paid_inexact) "
                       "SELECT 1, SUM(IFNULL(%1, 0)), SUM(%1 IS NULL) FROM fee_receipts HAVING COUNT(*) > 0")
            .arg(paiseOf(QStringLiteral("paid_amount"))),
    };
    // An earlier version also kept each admission number's latest receipt
    // and the sum of their balances; nothing reads that rule any more.
    part.earlierTables = {QStringLiteral("fee_receipt_latest")};
    return part;
}

} // namespace

Schema::RunningFigures runningFigures()
{
    return figures();
}

QString readStatement()
{
    static const QString statement =
        QStringLiteral("SELECT %1, t.id, t.paid_paise, typeof(t.paid_paise), t.paid_inexact "
                       "FROM (SELECT 1) LEFT JOIN fee_receipt_totals t ON t.id = 1")
            .arg(triggersPresentCount(figures()));
    return statement;
}

const char *const TodaysCollection =
    "SELECT SUM(CAST(paid_amount AS REAL)) FROM fee_receipts WHERE date LIKE :t1 OR date LIKE :t2 "
    "OR date LIKE :t3 OR date(date) = date('now', 'localtime')";
const char *const TotalCollection = "SELECT SUM(CAST(paid_amount AS REAL)) FROM fee_receipts";

void readKept(const QSqlDatabase &db, const QDate &today, Schema::DashboardReading *reading)
{
    const QVariantList row = DashboardTotals::readKeptRow(db, readStatement(), 5);
    if (!row.isEmpty()) {
        static const int triggers = figures().triggers.size();
        reading->receiptsLive = row.value(0).toInt() == triggers;
        if (reading->receiptsLive) {
            // No row: no receipt was ever written since the bookkeeping was made.
            reading->totalCollection =
                row.value(1).isNull() ? 0.0 : exactTotal(row.value(2), row.value(3), row.value(4));
        }
    }

    reading->collectedToday = readFigure(
        db, QString::fromLatin1(TodaysCollection),
        {{QStringLiteral(":t1"), today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('%')},
         {QStringLiteral(":t2"), today.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('%')},
         {QStringLiteral(":t3"), today.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('%')}});
    if (reading->totalCollection) {
        reading->collectedInAll.ok = true;
        reading->collectedInAll.value = *reading->totalCollection;
    } else {
        reading->collectedInAll = readFigure(db, QString::fromLatin1(TotalCollection));
    }
}

} // namespace ReceiptTotals
