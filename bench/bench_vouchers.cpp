// Benchmark cases of the voucher book: posting one voucher, and the voucher register of one month.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/bookledgers.h"
#include "accounts/voucher_payments.h"
#include "accounts/voucherbook.h"
#include "core/database.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <sqlite3.h>

#include <functional>

namespace {

using BareSql::Kept;
using BareSql::Statement;

// Always returns false, so an expression of the form failed(...) || rollback() still runs the
// rollback and yields false.
bool failed(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// True when the statement is prepared into statement->handle; otherwise false with the
// connection's message.
bool prepare(sqlite3 *db, const char *sql, Statement *statement, QString *error)
{
    return sqlite3_prepare_v2(db, sql, -1, &statement->handle, nullptr) == SQLITE_OK || failed(db, error);
}

using BareSql::bindText;

// The statements of one post in one transaction: the look-ups prepared,
// bound, stepped and finalised as the program's query does; the header's and
// the lines' inserts kept prepared from one post to the next, as the
// program keeps them (they fire the triggers of every running figure).
bool floorPost(BareSql::StatementCache &inserts, const VoucherBook::Voucher &voucher, QString *error)
{
    sqlite3 *db = inserts.db();
    // BEGIN IMMEDIATE takes the write lock at once, so the look-ups below run under it.
    if (!BareSql::exec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // Rolls back and returns false, so each failure path can return its result directly.
    const auto rollback = [&] {
        BareSql::exec(db, QStringLiteral("ROLLBACK"));
        return false;
    };
    const QByteArray number = voucher.number.toUtf8();
    // Only lines on a head are checked; the others skip the look-up.
    for (const VoucherBook::Line &values : voucher.lines) {
        if (!values.onHead)
            continue;
        // The head line's ledger looked up under the write lock: the heads
        // read and compared by name.
        Statement heads;
        // Prepared anew for each head line, unlike the inserts taken from the cache.
        if (!prepare(db, "SELECT head_name FROM account_heads WHERE COALESCE(active,1)=1 ORDER BY head_name ASC",
                     &heads, error))
            return rollback();
        const QByteArray account = values.account.toUtf8();
        bool found = false;
        int rc;
        // Every row is stepped even after a match, since || skips only the comparison, so the read
        // costs the same wherever the head sorts.
        while ((rc = sqlite3_step(heads.handle)) == SQLITE_ROW) {
            found = found
                || account == QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(heads.handle, 0)));
        }
        // A step that ends without SQLITE_DONE takes the connection's message and rolls back.
        if (rc != SQLITE_DONE)
            return failed(db, error) || rollback();
        if (!found) {
            *error = QStringLiteral("the bench voucher's head is no head");
            return rollback();
        }
    }
    {
        // The number's look-up under the write lock (free here).
        Statement look;
        if (!prepare(db, "SELECT 1 FROM voucher_headers WHERE voucher_no = ? LIMIT 1", &look, error))
            return rollback();
        bindText(look.handle, 1, number);
        const int rc = sqlite3_step(look.handle);
        // A row means the number already exists, which ends the post.
        if (rc == SQLITE_ROW) {
            *error = QStringLiteral("the bench voucher's number is taken");
            return rollback();
        }
        if (rc != SQLITE_DONE)
            return failed(db, error) || rollback();
    }
    {
        // Taken from the cache, as are the lines' inserts; created_at falls back to
        // CURRENT_TIMESTAMP when the seventh value is NULL.
        Kept header(inserts, "INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, "
                             "remarks, total_amount, created_at) VALUES (?, ?, ?, ?, ?, ?, COALESCE(?, CURRENT_TIMESTAMP))");
        if (!header.handle)
            return failed(db, error) || rollback();
        bindText(header.handle, 1, number);
        bindText(header.handle, 2, voucher.date.toUtf8());
        bindText(header.handle, 3, voucher.type.toString().toUtf8());
        bindText(header.handle, 4, voucher.party.toUtf8());
        bindText(header.handle, 5, voucher.remarks.toUtf8());
        sqlite3_bind_double(header.handle, 6, voucher.total);
        bindText(header.handle, 7, voucher.createdAt.toString().toUtf8());
        if (sqlite3_step(header.handle) != SQLITE_DONE)
            return failed(db, error) || rollback();
    }
    {
        Kept line(inserts, "INSERT INTO voucher_details (voucher_no, line_no, account_name, narration, debit_amt, "
                           "credit_amt, paid_to, received_from) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        if (!line.handle)
            return failed(db, error) || rollback();
        for (const VoucherBook::Line &values : voucher.lines) {
            // Reset before each line's bindings so the one statement inserts every line in turn.
            sqlite3_reset(line.handle);
            bindText(line.handle, 1, number);
            sqlite3_bind_int(line.handle, 2, values.lineNo);
            bindText(line.handle, 3, values.account.toUtf8());
            bindText(line.handle, 4, values.narration.toUtf8());
            sqlite3_bind_double(line.handle, 5, values.debit);
            sqlite3_bind_double(line.handle, 6, values.credit);
            bindText(line.handle, 7, values.paidTo.toUtf8());
            bindText(line.handle, 8, values.receivedFrom.toUtf8());
            if (sqlite3_step(line.handle) != SQLITE_DONE)
                return failed(db, error) || rollback();
        }
    }
    // A failed COMMIT also rolls back, so no half-posted voucher stays open.
    return BareSql::exec(db, QStringLiteral("COMMIT"), error) || rollback();
}

// The register's read in bare SQL: every row stepped, its seven values read
// and the amounts summed by side. A salary or advance voucher is one row read
// from its lines (the paying ledger and the money paid out of it), as the
// register reads it.
bool floorRegister(sqlite3 *db, const QString &from, const QString &to, const QString &search, int *rows,
                   QString *error)
{
    // The test that marks a salary or advance voucher, as an SQL condition on h.voucher_no; it is
    // spliced in wherever %1 appears.
    const QString payroll = BookLedgers::payrollVoucherTest(QStringLiteral("h.voucher_no"));
    QString text = QStringLiteral(
        "SELECT h.voucher_no, h.voucher_date, "
        "CASE WHEN %1 THEN COALESCE(NULLIF(TRIM(h.voucher_type), ''), 'Payment') ELSE h.voucher_type END, "
        "CASE WHEN %1 THEN (SELECT p.account_name FROM voucher_details p WHERE p.voucher_no = h.voucher_no "
        "ORDER BY p.account_name IN (?4, ?5), p.id LIMIT 1) ELSE d.account_name END, h.party_name, "
        "CASE WHEN %1 THEN (SELECT COALESCE(SUM(p.credit_amt - p.debit_amt), 0) FROM voucher_details p "
        "WHERE p.voucher_no = h.voucher_no AND p.account_name NOT IN (?4, ?5)) ELSE h.total_amount END, "
        "h.remarks FROM voucher_headers h "
        "LEFT JOIN voucher_details d ON h.voucher_no = d.voucher_no AND d.line_no = 1 AND NOT %1 "
        "WHERE h.voucher_date BETWEEN ?1 AND ?2").arg(payroll);
    // The search matches the number, party, first line's ledger or remarks; a payroll voucher also
    // matches on the ledger of any of its lines.
    if (!search.isEmpty())
        text += QStringLiteral(" AND (h.voucher_no LIKE ?3 OR h.party_name LIKE ?3 OR d.account_name LIKE ?3 "
                               "OR h.remarks LIKE ?3 OR (%1 AND EXISTS (SELECT 1 FROM voucher_details x "
                               "WHERE x.voucher_no = h.voucher_no AND x.account_name LIKE ?3)))").arg(payroll);
    // Newest date first, and within one date the later header first.
    text += QStringLiteral(" ORDER BY h.voucher_date DESC, h.id DESC");
    const QByteArray sql = text.toUtf8();
    Statement statement;
    if (!prepare(db, sql.constData(), &statement, error))
        return false;
    bindText(statement.handle, 1, from.toUtf8());
    bindText(statement.handle, 2, to.toUtf8());
    // Numbered parameters can be bound in any order; ?3 is bound only when the search clause that
    // uses it has been added.
    bindText(statement.handle, 4, QByteArray(BookLedgers::kSalaryLedger));
    bindText(statement.handle, 5, QByteArray(BookLedgers::kAdvanceLedger));
    if (!search.isEmpty())
        bindText(statement.handle, 3, ('%' + search + '%').toUtf8());
    double receipts = 0, payments = 0;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        // The text columns are read and dropped; only the type and the amount feed the sums.
        for (int column : {0, 1, 3, 4, 6})
            sqlite3_column_text(statement.handle, column);
        const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, 2)));
        const double amount = sqlite3_column_double(statement.handle, 5);
        (type.toLower().contains("receipt") ? receipts : payments) += amount;
        ++count;
    }
    // *rows is set only when every row was read.
    if (rc != SQLITE_DONE)
        return failed(db, error);
    *rows = count;
    return true;
}

// The bench voucher's number, deleted before and after the runs so every post finds it free.
const char kBenchNumber[] = "VCH-BENCH-0001";

bool measurePosting(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    // Both counts serve only the comparison's label.
    const qint64 headers = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM voucher_headers"));
    const qint64 lines = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM voucher_details"));
    const QString date = context.today.toString(Qt::ISODate);
    const VoucherBook::Voucher voucher = VoucherBook::entryVoucher(
        QString::fromLatin1(kBenchNumber), date, QStringLiteral("Payment"), QStringLiteral("Cash Account"),
        QStringLiteral("Sharma Stationers"), QStringLiteral("Stationery"), 500, date + QStringLiteral(" 10:00:00"));

    // Each run posts a voucher new to the book: the one of the run before goes first.
    const auto removeBenchVoucher = [&] {
        // Lines go before their header; deleting when no bench voucher exists removes no rows.
        BareSql::exec(context.floorDb, QStringLiteral("DELETE FROM voucher_details WHERE voucher_no = '%1'")
                                           .arg(QLatin1String(kBenchNumber)));
        BareSql::exec(context.floorDb, QStringLiteral("DELETE FROM voucher_headers WHERE voucher_no = '%1'")
                                           .arg(QLatin1String(kBenchNumber)));
    };
    // The floor writes as the program's connection does (start-up sets
    // synchronous NORMAL there), so both wait for the same disk work.
    const qint64 synchronous = BareSql::scalar(context.floorDb, QStringLiteral("PRAGMA synchronous"));
    // The file's own setting, read just before, is put back at the end.
    BareSql::exec(context.floorDb, QStringLiteral("PRAGMA synchronous = NORMAL"));
    // Lives for the whole case and is handed to every floor post.
    BareSql::StatementCache inserts(context.floorDb);
    const bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("vouchers: post one receipt or payment (%1 vouchers, %2 lines)").arg(headers).arg(lines),
            [&](QString *error) {
                const VoucherBook::Outcome posted =
                    VoucherBook::postVoucher(db, voucher, VoucherBook::SameNumber::NextByHighestId);
                *error = posted.error;
                return posted.ok;
            },
            [&](QString *error) { return floorPost(inserts, voucher, error); },
            removeBenchVoucher, 0.0, 50.0,
            QStringLiteral("one transaction: the head and the number looked up, header, two lines; a write this short is "
                           "mostly the fixed cost of each statement")});
    // The last run's voucher is removed so the book ends as it began.
    removeBenchVoucher();
    // Restores the setting read before the runs.
    BareSql::exec(context.floorDb, QStringLiteral("PRAGMA synchronous = %1").arg(synchronous));
    return ok;
}

bool measureRegister(Bench::Context &context)
{
    // The register as the main window builds it on its first request.
    voucher_payments *screen = context.mainWindow->voucherPaymentsScreen();
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableReport"));
    // On screen, as a person reads it: the rows in view get their buttons.
    screen->resize(1280, 900);
    screen->show();
    QCoreApplication::processEvents();

    // The last whole month of the book.
    const QDate latest = QDate::fromString(
        BareSql::column(context.floorDb, QStringLiteral("SELECT MAX(voucher_date) FROM voucher_headers")).value(0),
        Qt::ISODate);
    if (!latest.isValid()) {
        Bench::printLine(QStringLiteral("vouchers: register of one month: FAILED: the book holds no vouchers"));
        return false;
    }
    // The first of the month before the latest voucher's month: a latest date of 2024-03-15 gives
    // 2024-02-01 to 2024-02-29.
    const QDate first = QDate(latest.year(), latest.month(), 1).addMonths(-1);
    const QString from = first.toString(Qt::ISODate);
    const QString to = first.addMonths(1).addDays(-1).toString(Qt::ISODate);

    bool ok = true;
    // Two passes over the same month, unfiltered and then searched.
    for (const QString &search : {QString(), QStringLiteral("Stationery")}) {
        int expectedRows = 0;
        QString error;
        // The bare read counts the rows once, before timing, as the figure every screen run must
        // match.
        if (!floorRegister(context.floorDb, from, to, search, &expectedRows, &error)) {
            Bench::printLine(QStringLiteral("vouchers: register: FAILED in the bare SQL: %1").arg(error));
            return false;
        }
        // Filled by the floor runs; the check uses expectedRows instead.
        int floorRows = 0;
        // ok stands after the &&, so the second pass runs even after the first fails.
        ok = Bench::compare(
                 context,
                 Bench::Comparison{
                     search.isEmpty()
                         ? QStringLiteral("vouchers: register of %1")
                               .arg(first.toString(QStringLiteral("MMM yyyy")))
                         : QStringLiteral("vouchers: register of %1 searched for \"%2\"")
                               .arg(first.toString(QStringLiteral("MMM yyyy")), search),
                     [&](QString *error) {
                         // Timed to the end of the layout and paint that follow, as a person sees it.
                         screen->loadVoucherRegister(from, to, search);
                         QApplication::processEvents();
                         if (table->rowCount() != expectedRows) {
                             *error = QStringLiteral("%1 rows listed, %2 in the bare SQL")
                                          .arg(table->rowCount())
                                          .arg(expectedRows);
                             return false;
                         }
                         return true;
                     },
                     [&](QString *error) { return floorRegister(context.floorDb, from, to, search, &floorRows, error); },
                     {}, 0.0, 100.0,
                     QStringLiteral("%1 rows; the floor reads them, the screen also lists them with the buttons "
                                    "of the rows in view, laid out and painted")
                         .arg(expectedRows)})
            && ok;
        // One paint line for each pass, with that pass's rows still listed.
        Bench::printPaintLine(screen, context, QStringLiteral("the register with these rows"));
    }
    screen->hide();
    return ok;
}

// The register over the book's whole ten years: every voucher listed, beside
// the same read in bare SQL (each row's values taken, the amounts summed).
bool measureTenYearRegister(Bench::Context &context)
{
    voucher_payments *screen = context.mainWindow->voucherPaymentsScreen();
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableReport"));
    screen->resize(1280, 900);
    screen->show();
    QCoreApplication::processEvents();
    // The earliest voucher date; empty when the book holds no vouchers.
    const QString from =
        BareSql::column(context.floorDb, QStringLiteral("SELECT MIN(voucher_date) FROM voucher_headers")).value(0);
    const QString to = context.today.toString(Qt::ISODate);
    int expectedRows = 0;
    QString error;
    // An empty book or a failed bare read stops the case before timing.
    if (from.isEmpty() || !floorRegister(context.floorDb, from, to, QString(), &expectedRows, &error)) {
        Bench::printLine(QStringLiteral("vouchers: register over ten years: FAILED: %1").arg(error));
        return false;
    }
    int floorRows = 0;
    const bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("vouchers: register over ten years, %1 to %2").arg(from, to),
            [&](QString *failure) {
                screen->loadVoucherRegister(from, to, QString());
                // Lets layout and paint finish before the row count is compared.
                QApplication::processEvents();
                if (table->rowCount() != expectedRows) {
                    *failure = QStringLiteral("%1 rows listed, %2 in the bare SQL").arg(table->rowCount()).arg(expectedRows);
                    return false;
                }
                return true;
            },
            [&](QString *failure) { return floorRegister(context.floorDb, from, to, QString(), &floorRows, failure); },
            {}, 1.5, 0.0,
            QStringLiteral("%1 vouchers listed, laid out and painted; the floor reads them in the order shown")
                .arg(expectedRows)});
    // Hidden again so the screen does not stay open after the case.
    screen->hide();
    return ok;
}

// Constructed during static initialisation, each pairing a number and a name with its case
// function.
const Bench::CaseRegistrar posting(610, "vouchers: posting", measurePosting);
const Bench::CaseRegistrar tenYearRegister(612, "vouchers: register over ten years", measureTenYearRegister);
const Bench::CaseRegistrar voucherRegister(611, "vouchers: register", measureRegister);

} // namespace
