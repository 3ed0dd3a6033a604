// Benchmark case of the account-wise ledger report: the combined cash and bank book of one month.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/paymentreports.h"
#include "accounts/paymentreportsdata.h"

#include <QApplication>
#include <QDateEdit>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

bool failed(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

bool prepare(sqlite3 *db, const QString &sql, Statement *statement, QString *error)
{
    const QByteArray text = sql.toUtf8();
    return sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement->handle, nullptr) == SQLITE_OK
        || failed(db, error);
}

void bindNamed(sqlite3_stmt *statement, const char *name, const QByteArray &text)
{
    const int index = sqlite3_bind_parameter_index(statement, name);
    if (index > 0)
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The side rule of a head's opening, in plain C on the column's bytes.
bool creditSide(const unsigned char *text)
{
    const QByteArray side = QByteArray(reinterpret_cast<const char *>(text)).trimmed();
    return side.compare("Cr", Qt::CaseInsensitive) == 0 || side.contains('-') || side.toLower().contains("liability");
}

// The same work in bare SQL: the heads' openings, the earlier movement and
// every row of the month stepped with its seven values read and summed.
bool floorLedger(sqlite3 *db, const QByteArray &from, const QByteArray &to, int *rows, double *closing, QString *error)
{
    double opening = 0;
    {
        Statement heads;
        if (!prepare(db, PaymentReportsData::combinedHeadsStatement(), &heads, error))
            return false;
        while (sqlite3_step(heads.handle) == SQLITE_ROW) {
            const double amount = sqlite3_column_double(heads.handle, 0);
            opening += creditSide(sqlite3_column_text(heads.handle, 1)) ? -amount : amount;
        }
    }
    {
        Statement history;
        if (!prepare(db, PaymentReportsData::combinedHistoryStatement(), &history, error))
            return false;
        bindNamed(history.handle, ":fromDate", from);
        if (sqlite3_step(history.handle) != SQLITE_ROW)
            return failed(db, error);
        opening += sqlite3_column_double(history.handle, 0) - sqlite3_column_double(history.handle, 1);
    }
    Statement movement;
    if (!prepare(db, PaymentReportsData::combinedMovementStatement(), &movement, error))
        return false;
    bindNamed(movement.handle, ":fromDate", from);
    bindNamed(movement.handle, ":toDate", to);
    double paid = 0, received = 0;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(movement.handle)) == SQLITE_ROW) {
        for (int column : {0, 1, 4, 5, 6})
            sqlite3_column_text(movement.handle, column);
        paid += sqlite3_column_double(movement.handle, 2);
        received += sqlite3_column_double(movement.handle, 3);
        ++count;
    }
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
    const QDate first = QDate(latest.year(), latest.month(), 1).addMonths(-1);
    const QDate last = first.addMonths(1).addDays(-1);
    screen->findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(first);
    screen->findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(last);
    const QByteArray from = first.toString(Qt::ISODate).toUtf8();
    const QByteArray to = last.toString(Qt::ISODate).toUtf8();

    int expectedRows = 0;
    double expectedClosing = 0;
    QString error;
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
