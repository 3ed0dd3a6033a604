// Benchmark cases of the books: the day book of one day and the ledger statement of "Cash Account" for one year.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/cashbankledgers.h"
#include "accounts/daybook.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstatements.h"
#include "accounts/ledgertotals.h"
#include "core/clock.h"
#include "core/database.h"
#include "app/mainwindow.h"
#include "core/textformat.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableWidget>

#include <sqlite3.h>

#include <QElapsedTimer>

#include <memory>
#include <vector>

namespace {

// Given as targetRatio to the day book and one-year statement comparisons; the opened-from-menu
// case sets 3.0 and the ten-year cases 1.5 on their own.
constexpr double kTargetRatio = 2.0;

using BareSql::Statement;

// Copies SQLite's last message into error and always returns false, so callers can end with
// "return failed(db, error)" or put it on the right of an || after a call that went well.
bool failed(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// Prepares into statement->handle. On success the || stops at true and leaves error alone; on any
// other result failed() fills error and the whole is false.
bool prepare(sqlite3 *db, const QByteArray &sql, Statement *statement, QString *error)
{
    return sqlite3_prepare_v2(db, sql.constData(), -1, &statement->handle, nullptr) == SQLITE_OK || failed(db, error);
}

using BareSql::bindNamed;
using BareSql::bindText;

// Asks SQLite for the text of each listed column and drops it, so the bare read pays for the same
// conversions as a reader that takes the values; an empty list reads nothing.
void readTexts(sqlite3_stmt *statement, std::initializer_list<int> columns)
{
    for (int column : columns)
        sqlite3_column_text(statement, column);
}

// ---- The day book -------------------------------------------------------------------

struct DayFigures
{
    // The day's movement rows as floorDayEntries counts them, without any rows a screen adds
    // around them.
    int rows = 0;
    // Cash and bank openings, plus everything on or before the day before, plus the day's
    // movement, all in paise.
    qint64 closingPaise = 0;
};

// The day book's entries of one day in bare SQL: the day's voucher lines on
// cash or bank and its fee receipts, read whole, their movement summed.
bool floorDayEntries(sqlite3 *db, const QDate &day, int *rows, qint64 *movementPaise, QString *error)
{
    // The program's own day-movements statement, built for the account_heads table, so the floor
    // runs the same SQL the data functions use.
    Statement movements;
    if (!prepare(db, DayBookData::dayMovementsStatement(CashBankLedgers::HeadTable::AccountHeads).toUtf8(),
                 &movements, error))
        return false;
    // Dates are stored as text, so the day is bound as its stored form.
    bindNamed(movements.handle, ":day", toStoredDate(day).toUtf8());
    int count = 0;
    qint64 movement = 0;
    int step;
    // Every column up to 4 is taken as text; columns 5 and 6 only feed the movement sum.
    while ((step = sqlite3_step(movements.handle)) == SQLITE_ROW) {
        readTexts(movements.handle, {0, 1, 2, 3, 4});
        // Each amount is turned into paise before subtracting, so the sum stays in whole numbers:
        // with 250.50 in column 6 and 100.00 in column 5 the row adds toPaise(250.50) −
        // toPaise(100.00).
        movement += toPaise(sqlite3_column_double(movements.handle, 6)) - toPaise(sqlite3_column_double(movements.handle, 5));
        ++count;
    }
    // Anything but SQLITE_DONE ends the loop as an error, and then rows and movementPaise are left
    // as they were.
    if (step != SQLITE_DONE)
        return failed(db, error);
    *rows = count;
    *movementPaise = movement;
    return true;
}

// The day book's three statements in bare SQL: the cash and bank openings,
// the sums before the day, the day's rows read whole with the running balance.
bool floorDayBook(sqlite3 *db, const QDate &day, DayFigures *figures, QString *error)
{
    // The cash-or-bank test written for the "d" alias of voucher_details; it is spliced into the
    // sums before the day.
    const QByteArray cashOrBank = CashBankLedgers::sqlCondition(QStringLiteral("d.account_name")).toUtf8();
    qint64 balance = 0;
    {
        // Every accounts row that passes the cash-or-bank test adds its opening, so the day book
        // starts from the sum of all cash and bank openings.
        Statement openings;
        if (!prepare(db, "SELECT opening_balance, opening_type FROM accounts WHERE "
                             + CashBankLedgers::sqlCondition(QStringLiteral("account_name")).toUtf8(),
                     &openings, error))
            return false;
        int step;
        while ((step = sqlite3_step(openings.handle)) == SQLITE_ROW) {
            const qint64 amount = toPaise(sqlite3_column_double(openings.handle, 0));
            const QByteArray side =
                QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(openings.handle, 1))).trimmed().toLower();
            // An opening of 500 on " Cr " gives −toPaise(500); on "Dr" it gives +toPaise(500).
            balance += side == "cr" ? -amount : amount;
        }
        if (step != SQLITE_DONE)
            return failed(db, error);
    }
    // Sums run through the day before with "<=", so the day's own rows stay out of the opening and
    // come only from floorDayEntries.
    const QByteArray dayBefore = toStoredDate(day.addDays(-1)).toUtf8();
    {
        Statement history;
        // UNION ALL puts the voucher sums and the fee sum on separate rows, and the outer SUMs
        // fold them into one row. COALESCE turns a missing side into 0. Fee receipts are not put
        // through the cash-or-bank test.
        if (!prepare(db, "SELECT COALESCE(SUM(v_in), 0), COALESCE(SUM(v_out), 0), COALESCE(SUM(fee_in), 0) FROM ("
                         "SELECT SUM(d.debit_amt) AS v_in, SUM(d.credit_amt) AS v_out, 0.00 AS fee_in "
                         "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                         "WHERE h.voucher_date <= ?1 AND " + cashOrBank + " UNION ALL "
                         "SELECT 0.00, 0.00, SUM(paid_amount) FROM fee_receipts WHERE date <= ?1)",
                     &history, error))
            return false;
        // ?1 appears in both halves of the union, so one bind serves both.
        bindText(history.handle, 1, dayBefore);
        // An aggregate with no GROUP BY yields one row even over no data, so anything else is an
        // error.
        if (sqlite3_step(history.handle) != SQLITE_ROW)
            return failed(db, error);
        // Debits and fee receipts raise the balance; credits lower it.
        balance += toPaise(sqlite3_column_double(history.handle, 0)) - toPaise(sqlite3_column_double(history.handle, 1))
            + toPaise(sqlite3_column_double(history.handle, 2));
    }
    int rows = 0;
    qint64 movement = 0;
    if (!floorDayEntries(db, day, &rows, &movement, error))
        return false;
    figures->rows = rows;
    // With an opening of 10000 paise and a day's movement of −2500, the closing is 7500.
    figures->closingPaise = balance + movement;
    return true;
}

// The screen as the menu opens it the first time: the main window's slot
// builds it (the constructor loads today's book), reloads it as on every
// open, shows it, and it is laid out and painted. The floor reads today's
// book once.
bool dayBookOpenedFromMenu(Bench::Context &context)
{
    // Today as the program's clock gives it, so the floor and the screen read the same day.
    const QDate today = Clock::today();
    DayFigures floorFigures;
    QString error;
    // One bare read before timing gives the row count the screen's table is checked against.
    if (!floorDayBook(context.floorDb, today, &floorFigures, &error)) {
        Bench::printLine(QStringLiteral("books: day book opened: FAILED in the bare SQL: %1").arg(error));
        return false;
    }
    // Every top-level widget that is a daybook, found again on each call, since the main window
    // builds a new one on a first open.
    const auto openScreens = [] {
        QList<daybook *> screens;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *screen = qobject_cast<daybook *>(widget))
                screens << screen;
        }
        return screens;
    };
    Bench::Comparison opened;
    opened.label = QStringLiteral("books: day book opened from its menu, first open (today, %1)").arg(toStoredDate(today));
    // Each timed run must be a first open: existing day book screens are deleted and deferred
    // deletions flushed before the run.
    opened.prepare = [&] {
        qDeleteAll(openScreens());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    opened.program = [&](QString *failure) {
        // The slot builds and shows the screen, and processEvents lets layout and painting happen
        // inside the timed span.
        context.mainWindow->triggerDayBook();
        QApplication::processEvents();
        const QList<daybook *> screens = openScreens();
        const auto *table = screens.isEmpty()
            ? nullptr
            : screens.first()->findChild<QTableWidget *>(QStringLiteral("tableDaybookEntries"));
        // The table holds two rows more than the day's movements, so a count of rows + 2 means
        // every movement was listed.
        if (!table || table->rowCount() != floorFigures.rows + 2) {
            *failure = QStringLiteral("the table shows %1 rows, the bare SQL %2 movements")
                           .arg(table ? table->rowCount() : -1).arg(floorFigures.rows);
            return false;
        }
        return true;
    };
    opened.floor = [&](QString *failure) {
        DayFigures figures;
        return floorDayBook(context.floorDb, today, &figures, failure);
    };
    // Looser than kTargetRatio, since the program's side also builds, shows and paints a window
    // while the floor only reads.
    opened.targetRatio = 3.0;
    opened.note = QStringLiteral("%1 movement rows; built, loaded, shown and painted; the floor reads the day once")
                      .arg(floorFigures.rows);
    const bool ok = Bench::compare(context, opened);
    // No day book screen is left open for the cases that follow.
    qDeleteAll(openScreens());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

bool dayBookCase(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    // The day book is read for the latest voucher date. With no vouchers the column is empty,
    // value(0) gives an empty string and the date is invalid.
    const QDate day = QDate::fromString(
        BareSql::column(context.floorDb, QStringLiteral("SELECT MAX(voucher_date) FROM voucher_headers")).value(0),
        Qt::ISODate);
    if (!day.isValid()) {
        Bench::printLine(QStringLiteral("books: day book: FAILED: the book holds no vouchers"));
        return false;
    }
    DayFigures floorFigures;
    QString error;
    if (!floorDayBook(context.floorDb, day, &floorFigures, &error)) {
        Bench::printLine(QStringLiteral("books: day book: FAILED in the bare SQL: %1").arg(error));
        return false;
    }

    Bench::Comparison functions;
    functions.label = QStringLiteral("books: day book of %1 (data functions)").arg(toStoredDate(day));
    functions.program = [&](QString *failure) {
        // The whole day book through the data functions must match the floor on both the row count
        // and the closing in paise.
        const DayBookData::DayBook book = DayBookData::load(db, day);
        if (book.movements.rows.size() != floorFigures.rows || book.closingPaise != floorFigures.closingPaise) {
            *failure = QStringLiteral("%1 rows, closing %2; the bare SQL %3 rows, closing %4")
                           .arg(book.movements.rows.size()).arg(formatMoney(fromPaise(book.closingPaise)))
                           .arg(floorFigures.rows).arg(formatMoney(fromPaise(floorFigures.closingPaise)));
            return false;
        }
        return true;
    };
    functions.floor = [&](QString *failure) {
        DayFigures figures;
        return floorDayBook(context.floorDb, day, &figures, failure);
    };
    functions.targetRatio = kTargetRatio;
    functions.note = QStringLiteral("%1 movement rows, closing %2")
                         .arg(floorFigures.rows).arg(formatMoney(fromPaise(floorFigures.closingPaise)));
    bool ok = Bench::compare(context, functions);

    // The day's entries alone, without the sums of every earlier day.
    Bench::Comparison entries;
    entries.label = QStringLiteral("books: day book of %1, the day's entries (data functions)").arg(toStoredDate(day));
    entries.program = [&](QString *failure) {
        // Only the day's movements, so the sums before the day are left out on both sides.
        const DayBookData::Movements movements = DayBookData::dayMovements(db, day);
        if (!movements.ok || movements.rows.size() != floorFigures.rows) {
            *failure = QStringLiteral("%1 rows; the bare SQL %2").arg(movements.rows.size()).arg(floorFigures.rows);
            return false;
        }
        return true;
    };
    entries.floor = [&](QString *failure) {
        int rows = 0;
        qint64 movement = 0;
        return floorDayEntries(context.floorDb, day, &rows, &movement, failure);
    };
    // The floor is floorDayEntries alone; the note names how the program finds the day's receipts.
    entries.note = QStringLiteral("%1 rows; the day's receipts found by the receipts' date index").arg(floorFigures.rows);
    ok = Bench::compare(context, entries) && ok;

    // The screen as the operator uses it: the day chosen, "Search Entries".
    auto screen = std::make_unique<daybook>(nullptr);
    // The day is set before the screen is shown, so the first search already reads it.
    screen->findChild<QDateEdit *>(QStringLiteral("dateFilter"))->setDate(day);
    auto *search = screen->findChild<QPushButton *>(QStringLiteral("btnLoadReport"));
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableDaybookEntries"));
    screen->show();
    QApplication::processEvents();
    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("books: day book of %1 (screen: table filled and painted)").arg(toStoredDate(day));
    // Another day in between, so that each search reads the chosen day anew
    // (the screen keeps its rows while neither the day nor the file changed).
    onScreen.prepare = [&] {
        auto *date = screen->findChild<QDateEdit *>(QStringLiteral("dateFilter"));
        date->setDate(day.addDays(-1));
        search->click();
        date->setDate(day);
    };
    onScreen.program = [&](QString *failure) {
        search->click();
        QApplication::processEvents();
        // Two rows more than the movements, as in the first-open case.
        if (table->rowCount() != floorFigures.rows + 2) {
            *failure = QStringLiteral("the table shows %1 rows").arg(table->rowCount());
            return false;
        }
        return true;
    };
    // The floor reads the whole day book, the same work as the data-function comparison.
    onScreen.floor = functions.floor;
    onScreen.targetRatio = kTargetRatio;
    onScreen.note = QStringLiteral("the floor is the SQL alone");
    ok = Bench::compare(context, onScreen) && ok;
    // The screen is destroyed before the first-open case, which looks for day book screens among
    // the top-level widgets.
    screen.reset();

    // Run after the other day book comparisons, so its result joins theirs.
    ok = dayBookOpenedFromMenu(context) && ok;
    return ok;
}

// ---- The ledger statement ----------------------------------------------------------

struct LedgerFigures
{
    // Statement rows in the period: voucher lines plus fee receipts.
    int rows = 0;
    // The balance before the first date, in paise.
    qint64 openingPaise = 0;
    // The opening plus every row's amount in the period.
    qint64 closingPaise = 0;
};

// The cash ledger's statement in bare SQL: its row, the voucher and fee sums
// before the first date, then the period's voucher lines and fee receipts in
// one sorted read with the running balance.
bool floorCashStatement(sqlite3 *db, const QDate &from, const QDate &to, LedgerFigures *figures, QString *error)
{
    // The ledger is fixed here; every fee receipt is counted on it.
    const QByteArray name = "Cash Account";
    const QByteArray fromText = toStoredDate(from).toUtf8();
    const QByteArray toText = toStoredDate(to).toUtf8();
    qint64 balance = 0;
    {
        Statement account;
        // A missing opening reads as 0.00 and a missing side as 'Dr'; account_type is fetched and
        // read as text only.
        if (!prepare(db, "SELECT COALESCE(opening_balance, 0.00), COALESCE(opening_type, 'Dr'), account_type "
                         "FROM accounts WHERE account_name = ?1", &account, error))
            return false;
        bindText(account.handle, 1, name);
        const int step = sqlite3_step(account.handle);
        // With no account row the balance stays 0; only a result other than ROW or DONE is an
        // error.
        if (step == SQLITE_ROW) {
            const qint64 amount = toPaise(sqlite3_column_double(account.handle, 0));
            const QByteArray side(reinterpret_cast<const char *>(sqlite3_column_text(account.handle, 1)));
            sqlite3_column_text(account.handle, 2);
            // Only "Cr" or "-" exactly, case kept, make the opening negative; anything else adds
            // it.
            balance = side == "Cr" || side == "-" ? -amount : amount;
        } else if (step != SQLITE_DONE) {
            return failed(db, error);
        }
    }
    {
        Statement vouchers;
        // "<" on the first date keeps that day's lines for the period rows.
        if (!prepare(db, "SELECT COALESCE(SUM(d.debit_amt), 0), COALESCE(SUM(d.credit_amt), 0) FROM voucher_headers h "
                         "JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                         "WHERE d.account_name = ?1 AND h.voucher_date < ?2", &vouchers, error))
            return false;
        bindText(vouchers.handle, 1, name);
        bindText(vouchers.handle, 2, fromText);
        if (sqlite3_step(vouchers.handle) != SQLITE_ROW)
            return failed(db, error);
        balance += toPaise(sqlite3_column_double(vouchers.handle, 0)) - toPaise(sqlite3_column_double(vouchers.handle, 1));
    }
    {
        Statement fees;
        // Every fee receipt before the first date adds to this ledger's opening.
        if (!prepare(db, "SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts WHERE date < ?1", &fees, error))
            return false;
        bindText(fees.handle, 1, fromText);
        if (sqlite3_step(fees.handle) != SQLITE_ROW)
            return failed(db, error);
        balance += toPaise(sqlite3_column_double(fees.handle, 0));
    }
    figures->openingPaise = balance;

    Statement rows;
    // Lines whose debit equals their credit are left out. Receipts get "FEE-" and their id as
    // number. ORDER BY 1, 2 sorts both parts together by date, then by number as text. Column 3 is
    // the signed amount: debit minus credit, or the paid amount.
    if (!prepare(db, "SELECT h.voucher_date, h.voucher_no, d.narration, d.debit_amt - d.credit_amt "
                     "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                     "WHERE d.account_name = ?1 AND h.voucher_date BETWEEN ?2 AND ?3 AND d.debit_amt <> d.credit_amt "
                     "UNION ALL SELECT date, 'FEE-' || id, 'Admission No: ' || COALESCE(admission_no, ''), paid_amount "
                     "FROM fee_receipts WHERE date BETWEEN ?2 AND ?3 ORDER BY 1, 2",
                 &rows, error))
        return false;
    bindText(rows.handle, 1, name);
    bindText(rows.handle, 2, fromText);
    bindText(rows.handle, 3, toText);
    int count = 0;
    int step;
    while ((step = sqlite3_step(rows.handle)) == SQLITE_ROW) {
        readTexts(rows.handle, {0, 1, 2});
        // The running balance each row would show, kept only for the closing.
        balance += toPaise(sqlite3_column_double(rows.handle, 3));
        ++count;
    }
    if (step != SQLITE_DONE)
        return failed(db, error);
    // Written only after a clean DONE, so a failed read leaves the figures from the opening only.
    figures->rows = count;
    figures->closingPaise = balance;
    return true;
}

bool ledgerStatementCase(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    // Empty voucher table: invalid date, and the case fails before any timing.
    const QDate last = QDate::fromString(
        BareSql::column(context.floorDb, QStringLiteral("SELECT MAX(voucher_date) FROM voucher_headers")).value(0),
        Qt::ISODate);
    if (!last.isValid()) {
        Bench::printLine(QStringLiteral("books: ledger statement: FAILED: the book holds no vouchers"));
        return false;
    }
    // A year back plus one day, so with BETWEEN, whose ends both count, the period covers one year
    // ending on the last voucher date.
    const QDate from = last.addYears(-1).addDays(1);
    const QString cash = QStringLiteral("Cash Account");

    // The screen, built as the main window builds it.
    auto screen = std::make_unique<ledgerstatements>(nullptr);

    LedgerFigures floorFigures;
    QString error;
    // The floor runs once before timing to give the figures the program is checked against.
    if (!floorCashStatement(context.floorDb, from, last, &floorFigures, &error)) {
        Bench::printLine(QStringLiteral("books: ledger statement: FAILED in the bare SQL: %1").arg(error));
        return false;
    }
    const QString period = QStringLiteral("%1 to %2").arg(toStoredDate(from), toStoredDate(last));

    Bench::Comparison functions;
    functions.label = QStringLiteral("books: ledger statement of Cash Account, %1 (data functions)").arg(period);
    functions.program = [&](QString *failure) {
        const LedgerStatementData::Statement statement = LedgerStatementData::build(db, cash, from, last);
        // All three figures must agree: rows, opening and closing in paise.
        if (statement.rows.size() != floorFigures.rows || statement.closingPaise != floorFigures.closingPaise
            || statement.opening.balancePaise() != floorFigures.openingPaise) {
            *failure = QStringLiteral("%1 rows, closing %2; the bare SQL %3 rows, closing %4")
                           .arg(statement.rows.size()).arg(formatMoney(fromPaise(statement.closingPaise)))
                           .arg(floorFigures.rows).arg(formatMoney(fromPaise(floorFigures.closingPaise)));
            return false;
        }
        return true;
    };
    functions.floor = [&](QString *failure) {
        LedgerFigures figures;
        return floorCashStatement(context.floorDb, from, last, &figures, failure);
    };
    functions.targetRatio = kTargetRatio;
    functions.note = QStringLiteral("%1 rows, opening %2, closing %3")
                         .arg(floorFigures.rows).arg(formatMoney(fromPaise(floorFigures.openingPaise)))
                         .arg(formatMoney(fromPaise(floorFigures.closingPaise)));
    bool ok = Bench::compare(context, functions);

    // "View Ledger" on the screen: the table filled and painted.
    auto *combo = screen->findChild<QComboBox *>(QStringLiteral("cmbLedgerFilter"));
    // findText gives −1 if the ledger is not in the list, which clears the choice.
    combo->setCurrentIndex(combo->findText(cash));
    screen->findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(from);
    screen->findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(last);
    auto *search = screen->findChild<QPushButton *>(QStringLiteral("btnSearch"));
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableLedgerGrid"));
    screen->show();
    QApplication::processEvents();
    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("books: ledger statement of Cash Account, %1 (screen: table filled and painted)")
                         .arg(period);
    onScreen.program = [&](QString *failure) {
        search->click();
        QApplication::processEvents();
        // Unlike the day book, the statement's table has exactly one row per statement row.
        if (table->rowCount() != floorFigures.rows) {
            *failure = QStringLiteral("the table shows %1 rows").arg(table->rowCount());
            return false;
        }
        return true;
    };
    onScreen.floor = functions.floor;
    onScreen.targetRatio = kTargetRatio;
    onScreen.note = QStringLiteral("the floor is the SQL alone");
    ok = Bench::compare(context, onScreen) && ok;
    // The screen is gone before the first-open day book case runs.
    screen.reset();

    // The first-open day book case is run from this case as well as from the day book case.
    ok = dayBookOpenedFromMenu(context) && ok;
    return ok;
}

// ---- The ledger statement over ten years ---------------------------------------------

// The statement's read in bare SQL: the account's row, the opening from the
// running totals, then every row of the period in one pass in the order
// shown, with every value a row shows taken: the ledger's voucher lines by
// date and number, the receipts by date and number (date, number, admission
// number, amount).
bool floorStatementRead(sqlite3 *db, const QByteArray &name, const QDate &from, const QDate &to, int *rows,
                        QString *error)
{
    const QByteArray fromText = toStoredDate(from).toUtf8();
    const QByteArray toText = toStoredDate(to).toUtf8();
    {
        Statement account;
        if (!prepare(db, "SELECT COALESCE(opening_balance, 0.00), COALESCE(opening_type, 'Dr'), account_type "
                         "FROM accounts WHERE account_name = :name", &account, error))
            return false;
        bindNamed(account.handle, ":name", name);
        if (sqlite3_step(account.handle) == SQLITE_ROW)
            readTexts(account.handle, {0, 1, 2});
    }
    {
        Statement opening;
        if (!prepare(db, LedgerTotals::sumsStatement(LedgerTotals::Bound::Before, false, true).toUtf8(), &opening, error))
            return false;
        bindNamed(opening.handle, ":name", name);
        bindNamed(opening.handle, ":day", fromText);
        bindNamed(opening.handle, ":month", fromText.left(7));
        if (sqlite3_step(opening.handle) != SQLITE_ROW)
            return failed(db, error);
    }
    int count = 0;
    for (const QString &sql : {LedgerStatementData::voucherLinesStatement(),
                               QStringLiteral("SELECT date, id, admission_no, paid_amount FROM fee_receipts "
                                              "WHERE date BETWEEN :fDate AND :tDate ORDER BY date, id")}) {
        Statement read;
        if (!prepare(db, sql.toUtf8(), &read, error))
            return false;
        bindNamed(read.handle, ":name", name);
        bindNamed(read.handle, ":fDate", fromText);
        bindNamed(read.handle, ":tDate", toText);
        int step;
        while ((step = sqlite3_step(read.handle)) == SQLITE_ROW) {
            readTexts(read.handle, {0, 1, 2});
            sqlite3_column_double(read.handle, 3);
            if (sqlite3_column_count(read.handle) > 4)
                sqlite3_column_double(read.handle, 4);
            ++count;
        }
        if (step != SQLITE_DONE)
            return failed(db, error);
    }
    *rows = count;
    return true;
}

// The whole ten years of "Cash Account" on the screen: "View Ledger" beside
// the one-pass read of the same rows, and "Print Passbook" writing the file
// beside that read plus writing the file's bytes bare.
bool tenYearStatementCase(Bench::Context &context)
{
    // The earliest fee receipt sets the start; with no receipts the date is invalid and the case
    // fails.
    const QDate first = QDate::fromString(
        BareSql::column(context.floorDb, QStringLiteral("SELECT MIN(date) FROM fee_receipts")).value(0), Qt::ISODate);
    if (!first.isValid()) {
        Bench::printLine(QStringLiteral("books: ledger statement over ten years: FAILED: the file holds no receipts"));
        return false;
    }
    // One day before the first receipt, so the range holds every receipt.
    const QDate from = first.addDays(-1);
    const QDate to = context.today;
    const QString cash = QStringLiteral("Cash Account");
    const QString period = QStringLiteral("%1 to %2").arg(toStoredDate(from), toStoredDate(to));
    int floorRows = 0;
    QString error;
    // One read before timing gives the row count both the table and the export are checked
    // against.
    if (!floorStatementRead(context.floorDb, cash.toUtf8(), from, to, &floorRows, &error)) {
        Bench::printLine(QStringLiteral("books: ledger statement over ten years: FAILED in the bare SQL: %1").arg(error));
        return false;
    }

    // Prompts go to this handler, which records the last title and gives saveAnswer as the file to
    // save to; the guard clears the handler on every return, the early failure included.
    Bench::QuietPrompts prompts;
    Prompts::setHandler(&prompts);
    const auto restore = qScopeGuard([] { Prompts::setHandler(nullptr); });
    auto screen = std::make_unique<ledgerstatements>(nullptr);
    auto *combo = screen->findChild<QComboBox *>(QStringLiteral("cmbLedgerFilter"));
    combo->setCurrentIndex(combo->findText(cash));
    screen->findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(from);
    screen->findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(to);
    auto *search = screen->findChild<QPushButton *>(QStringLiteral("btnSearch"));
    auto *print = screen->findChild<QPushButton *>(QStringLiteral("btnPrint"));
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableLedgerGrid"));
    // A fixed size, so each run paints the same area.
    screen->resize(1150, 650);
    screen->show();
    QApplication::processEvents();

    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("books: ledger statement of Cash Account over ten years, %1 (screen: View Ledger)")
                         .arg(period);
    onScreen.program = [&](QString *failure) {
        search->click();
        QApplication::processEvents();
        if (table->rowCount() != floorRows) {
            *failure = QStringLiteral("the table lists %1 rows, the bare SQL %2").arg(table->rowCount()).arg(floorRows);
            return false;
        }
        return true;
    };
    onScreen.floor = [&](QString *failure) {
        int rows = 0;
        return floorStatementRead(context.floorDb, cash.toUtf8(), from, to, &rows, failure);
    };
    onScreen.targetRatio = 1.5;
    onScreen.note = QStringLiteral("%1 rows, read, listed and painted; the floor reads them in one pass in the order "
                                   "shown")
                        .arg(floorRows);
    bool ok = Bench::compare(context, onScreen);
    Bench::printPaintLine(screen.get(), context, QStringLiteral("the statement with these rows"));
    {
        const QString fromText = toStoredDate(from);
        const QString toText = toStoredDate(to);
        // The named values the three statements of the statement's read take.
        const QList<std::pair<QString, QVariant>> range{
            {QStringLiteral(":name"), cash}, {QStringLiteral(":fDate"), fromText}, {QStringLiteral(":tDate"), toText}};
        // Times the statement's three reads through the program's connection without building
        // rows, to show how much of the screen's time the reads take.
        const double driverMs = Bench::driverReadMs(
            QString::fromLatin1(kMainConnection),
            {{LedgerStatementData::voucherLinesStatement(), range},
             {LedgerStatementData::feeDaysStatement(), range},
             {LedgerStatementData::feeRowsStatement(), range}},
            context.runs);
        Bench::printLine(QStringLiteral("    the statement's own reads through the program's connection, no row made: "
                                        "%1 ms")
                             .arg(driverMs, 0, 'f', 2));
    }

    // The export of what is shown. Its bytes, written bare, are the second
    // half of the floor.
    const QString path = QDir(context.dataFolder).filePath(QStringLiteral("ledger-ten-years.csv"));
    const QString barePath = QDir(context.dataFolder).filePath(QStringLiteral("ledger-ten-years-bare.csv"));
    // The path the save prompt is answered with.
    prompts.saveAnswer = path;
    // A search first, so the export holds the whole period's rows; the export is then written once
    // and checked before timing.
    search->click();
    print->click();
    QFile written(path);
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    written.close();
    // The file holds eight lines more than the rows, and the prompt must report success; otherwise
    // no timing is done.
    if (prompts.lastTitle != QLatin1String("Export Successful") || bytes.count('\n') != floorRows + 8) {
        Bench::printLine(QStringLiteral("books: ledger statement export: FAILED: \"%1\", %2 lines written for %3 rows")
                             .arg(prompts.lastTitle)
                             .arg(bytes.count('\n'))
                             .arg(floorRows));
        return false;
    }
    Bench::Comparison exported;
    exported.label = QStringLiteral("books: ledger statement of Cash Account over ten years, CSV export "
                                    "(screen: Print Passbook)");
    exported.program = [&](QString *failure) {
        // Cleared so a run that shows no prompt fails instead of passing on the previous title.
        prompts.lastTitle.clear();
        print->click();
        if (prompts.lastTitle != QLatin1String("Export Successful")) {
            *failure = QStringLiteral("the export ended with \"%1\"").arg(prompts.lastTitle);
            return false;
        }
        return true;
    };
    // The floor's share of the export: the same one-pass read, then the checked export's bytes
    // written to another file.
    exported.floor = [&](QString *failure) {
        int rows = 0;
        if (!floorStatementRead(context.floorDb, cash.toUtf8(), from, to, &rows, failure))
            return false;
        QFile bare(barePath);
        if (!bare.open(QIODevice::WriteOnly) || bare.write(bytes) != bytes.size()) {
            *failure = bare.errorString();
            return false;
        }
        return true;
    };
    exported.targetRatio = 1.5;
    double writeMs = 0;
    {
        // The bare write alone, timed as a median of the same number of runs, only for the note.
        std::vector<double> times;
        for (int run = 0; run < std::max(1, context.runs); ++run) {
            QElapsedTimer clock;
            clock.start();
            QFile bare(barePath);
            if (bare.open(QIODevice::WriteOnly))
                bare.write(bytes);
            bare.close();
            times.push_back(Bench::ms(clock.nsecsElapsed()));
        }
        writeMs = Bench::median(times);
    }
    // Size in MB as bytes divided by 1048576.
    exported.note = QStringLiteral("%1 MB written; the floor is the list's own read plus writing those bytes bare "
                                   "(%2 ms of it)")
                        .arg(bytes.size() / 1048576.0, 0, 'f', 1)
                        .arg(writeMs, 0, 'f', 2);
    ok = Bench::compare(context, exported) && ok;
    // Both files are removed whatever the comparison gave.
    QFile::remove(path);
    QFile::remove(barePath);
    return ok;
}

// Registered under 620, 622 and 621; each registrar gets its number as given, whatever the order
// of these lines.
const Bench::CaseRegistrar dayBook(620, "books: day book", dayBookCase);
const Bench::CaseRegistrar tenYearStatement(622, "books: ledger statement over ten years", tenYearStatementCase);
const Bench::CaseRegistrar ledgerStatement(621, "books: ledger statement", ledgerStatementCase);

} // namespace
