// Benchmark case of the account-wise ledger report: the combined cash and bank book of one month.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/bookledgers.h"
#include "accounts/paymentreports.h"
#include "accounts/paymentreportsdata.h"

#include <QApplication>
#include <QDateEdit>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

// Times the combined cash and bank ledger screen against a bare-SQL replay of the three statements
// that PaymentReportsData supplies. floorLedger signs each head's opening by its side and adds the
// movement from before the range. It then steps every movement row in the range to count the rows
// and work out a closing figure. measureLedger picks or creates the report window and sets its
// range to the last whole month before the latest receipt. It runs the replay once to get the
// expected row count and hands both sides to Bench::compare. Each helper returns false with
// SQLite's message, so callers can return straight away.
bool failed(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// The report's own statement text, prepared on the bare handle.
bool prepared(sqlite3 *db, const BareSql::Statement &statement, QString *error)
{
    // SQLITE_OK passes; otherwise failed() copies the message, and its false becomes the result,
    // so the caller can return at once.
    return statement.prepared == SQLITE_OK || failed(db, error);
}

// The statements name their values (":fromDate"); SQLite finds them by name.
void bindNamed(BareSql::Statement &statement, const char *name, const QString &value)
{
    // An index of zero means the statement never names this parameter, so the bind is skipped.
    const int index = sqlite3_bind_parameter_index(statement.handle, name);
    if (index > 0)
        statement.text(index, value);
}

// The side rule of a head's opening, in plain C on the column's bytes.
bool creditSide(const unsigned char *text)
{
    // A NULL column gives an empty array, which counts as debit. Credit is chosen when the trimmed
    // text equals Cr in any case, holds a minus sign, or contains liability: ' cr ' and 'Current
    // Liability' are credit, 'Dr' is debit.
    const QByteArray side = QByteArray(reinterpret_cast<const char *>(text)).trimmed();
    return side.compare("Cr", Qt::CaseInsensitive) == 0 || side.contains('-') || side.toLower().contains("liability");
}

// The same work in bare SQL: the heads' openings, the earlier movement and
// every row of the month stepped with its seven values read and summed.
bool floorLedger(sqlite3 *db, const QString &from, const QString &to, int *rows, double *closing, QString *error)
{
    double opening = 0;
    {
        BareSql::Statement heads(db, PaymentReportsData::combinedHeadsStatement().toUtf8().constData());
        if (!prepared(db, heads, error))
            return false;
        while (sqlite3_step(heads.handle) == SQLITE_ROW) {
            const double amount = sqlite3_column_double(heads.handle, 0);
            // Credit heads subtract: a 500 debit opening and a 200 credit opening leave 300.
            opening += creditSide(sqlite3_column_text(heads.handle, 1)) ? -amount : amount;
        }
    }
    {
        BareSql::Statement history(db, PaymentReportsData::combinedHistoryStatement().toUtf8().constData());
        if (!prepared(db, history, error))
            return false;
        bindNamed(history, ":fromDate", from);
        // The history statement must yield one row; no row at all is treated as a failure and
        // reported with SQLite's message.
        if (sqlite3_step(history.handle) != SQLITE_ROW)
            return failed(db, error);
        // Column 0 less column 1 is the net movement before fromDate, carried into the opening.
        opening += sqlite3_column_double(history.handle, 0) - sqlite3_column_double(history.handle, 1);
    }
    BareSql::Statement movement(db, PaymentReportsData::combinedMovementStatement().toUtf8().constData());
    if (!prepared(db, movement, error))
        return false;
    bindNamed(movement, ":fromDate", from);
    bindNamed(movement, ":toDate", to);
    bindNamed(movement, ":feeLedger", QString::fromUtf8(BookLedgers::kFeeIncome));
    // The closing figure is the opening plus receipts less payments: an opening of 1000 with 300
    // received and 200 paid gives 1100.
    double paid = 0, received = 0;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(movement.handle)) == SQLITE_ROW) {
        // Columns 0, 1, 4, 5 and 6 are fetched as text and dropped, so the replay pays for reading
        // all seven values, not only the two it sums.
        for (int column : {0, 1, 4, 5, 6})
            sqlite3_column_text(movement.handle, column);
        paid += sqlite3_column_double(movement.handle, 2);
        received += sqlite3_column_double(movement.handle, 3);
        ++count;
    }
    // Any code other than SQLITE_DONE means stepping stopped on an error rather than at the end.
    if (rc != SQLITE_DONE)
        return failed(db, error);
    *rows = count;
    *closing = opening + received - paid;
    return true;
}

bool measureLedger(Bench::Context &context)
{
    // The report as the main window keeps it (a fresh one when there is none).
    paymentreports *screen = nullptr;
    // When several report windows are open, the last one listed wins. When there are none, a
    // private instance is created, held by own and deleted on return.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<paymentreports *>(window))
            screen = candidate;
    }
    std::unique_ptr<paymentreports> own;
    if (!screen) {
        own = std::make_unique<paymentreports>(nullptr);
        screen = own.get();
    }
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tablePaymentGrid"));
    // The window is sized, shown and given one event pass, so its layout exists before any timed
    // load.
    screen->resize(1280, 820);
    screen->show();
    QCoreApplication::processEvents();

    // The last whole month before the book's last day.
    const QDate latest = QDate::fromString(
        BareSql::column(context.floorDb, QStringLiteral("SELECT MAX(date) FROM fee_receipts")).value(0), Qt::ISODate);
    if (!latest.isValid()) {
        Bench::printLine(QStringLiteral("ledger report: combined book of one month: FAILED: the file holds no receipts"));
        return false;
    }
    // Takes the 1st of the latest receipt's month, moved back one month, and the day before the
    // following 1st. A latest receipt in mid-March gives 1 February through 28 or 29 February.
    const QDate first = QDate(latest.year(), latest.month(), 1).addMonths(-1);
    const QDate last = first.addMonths(1).addDays(-1);
    screen->findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(first);
    screen->findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(last);
    const QString from = first.toString(Qt::ISODate);
    const QString to = last.toString(Qt::ISODate);

    int expectedRows = 0;
    double expectedClosing = 0;
    QString error;
    // Run once outside the timing to learn how many movements the screen must list.
    if (!floorLedger(context.floorDb, from, to, &expectedRows, &expectedClosing, &error)) {
        Bench::printLine(QStringLiteral("ledger report: FAILED in the bare SQL: %1").arg(error));
        return false;
    }
    const qint64 vouchers = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM voucher_headers"));
    const qint64 receipts = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipts"));
    int floorRows = 0;
    double floorClosing = 0;
    const bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("ledger report: combined cash and bank book of %1 (%2 vouchers, %3 receipts in the file)")
                .arg(first.toString(QStringLiteral("MMM yyyy")))
                .arg(vouchers)
                .arg(receipts),
            [&](QString *error) {
                screen->loadLedgerReport();
                // The grid puts an opening row and a closing row around the movements, hence the
                // extra two.
                if (table->rowCount() != expectedRows + 2) {
                    *error = QStringLiteral("%1 rows listed, %2 movements in the bare SQL")
                                 .arg(table->rowCount())
                                 .arg(expectedRows);
                    return false;
                }
                return true;
            },
            [&](QString *error) { return floorLedger(context.floorDb, from, to, &floorRows, &floorClosing, error); },
            {}, 0.0, 0.0,
            QStringLiteral("%1 movement rows between the opening and closing rows; both sides sum every earlier "
                           "voucher line, fee, salary and advance for the opening")
                .arg(expectedRows)});
    screen->hide();
    return ok;
}

const Bench::CaseRegistrar ledgerReport(630, "ledger report: combined book", measureLedger);

} // namespace
