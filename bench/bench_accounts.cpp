// Benchmark cases of the account books: the ledger head list with live balances, one live balance, and the question before a payment out of cash.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/accounts.h"
#include "accounts/bookledgers.h"
#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accounts/ledgertotals.h"
#include "accounts/paymentsources.h"
#include "core/database.h"
#include "core/textformat.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTableWidget>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One statement prepared, bound by `bind`, stepped to the end and
// finalised, as the program's query does; calls row() for each row.
bool stepStatement(sqlite3 *db, const QByteArray &sql, const std::function<void(sqlite3_stmt *)> &bind,
                   const std::function<void(sqlite3_stmt *)> &row, QString *error)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return false;
    }
    bind(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (row)
            row(statement);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

using BareSql::bindText;

// With text values by position.
bool runStatement(sqlite3 *db, const char *sql, const QList<QByteArray> &texts,
                  const std::function<void(sqlite3_stmt *)> &row, QString *error)
{
    return stepStatement(
        db, QByteArray(sql),
        [&texts](sqlite3_stmt *statement) {
            for (int i = 0; i < texts.size(); ++i)
                bindText(statement, i + 1, texts.at(i));
        },
        row, error);
}

// With text values by name (":name").
bool runNamed(sqlite3 *db, const QString &sql, const QList<std::pair<const char *, QByteArray>> &texts,
              const std::function<void(sqlite3_stmt *)> &row, QString *error)
{
    return stepStatement(
        db, sql.toUtf8(),
        [&texts](sqlite3_stmt *statement) {
            for (const auto &[name, value] : texts) {
                const int index = sqlite3_bind_parameter_index(statement, name);
                if (index > 0)
                    bindText(statement, index, value);
            }
        },
        row, error);
}

// The live balance of one head in bare SQL as it was read before the running
// totals: its voucher sums and, for the cash ledger, the fee total (after the
// same table test). Printed beside the figures, for what the totals spare.
bool rowsBalance(sqlite3 *db, const QByteArray &name, double opening, bool credit, const QByteArray &day,
                 double *balance, QString *error)
{
    double debits = 0, credits = 0, fees = 0;
    if (!runStatement(db, "SELECT COALESCE(SUM(debit_amt),0), COALESCE(SUM(credit_amt),0) FROM voucher_details "
                          "WHERE account_name=?1 AND (voucher_no IS NULL OR voucher_no NOT IN (SELECT voucher_no FROM "
                          "voucher_headers WHERE voucher_no IS NOT NULL AND (voucher_date > ?2 OR voucher_date IS NULL)))",
                      {name, day},
                      [&](sqlite3_stmt *s) {
                          debits = sqlite3_column_double(s, 0);
                          credits = sqlite3_column_double(s, 1);
                      },
                      error))
        return false;
    if (name == BookLedgers::kFeeCashLedger) {
        bool exists = false;
        if (!runStatement(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?", {"fee_receipts"},
                          [&](sqlite3_stmt *) { exists = true; }, error))
            return false;
        if (exists
            && !runStatement(db, LedgerBalance::feesUpToSql().toUtf8().constData(), {day},
                             [&](sqlite3_stmt *s) { fees = sqlite3_column_double(s, 0); }, error))
            return false;
    }
    *balance = (credit ? -std::abs(opening) : std::abs(opening)) + debits - credits + fees;
    return true;
}

// The live balance of one head in bare SQL from the running totals: the
// months before the day's month and that month's days up to the day, and for
// the cash ledger the receipts likewise.
bool floorBalance(sqlite3 *db, const QByteArray &name, double opening, bool credit, const QByteArray &day,
                  double *balance, QString *error)
{
    const bool fees = name == BookLedgers::kFeeCashLedger;
    qint64 paise = 0;
    if (!runNamed(db, LedgerTotals::sumsStatement(LedgerTotals::Bound::OnOrBefore, true, fees),
                  {{":name", name}, {":month", day.left(7)}, {":day", day}},
                  [&](sqlite3_stmt *s) {
                      paise = sqlite3_column_int64(s, 0) - sqlite3_column_int64(s, 1) + sqlite3_column_int64(s, 2);
                  },
                  error))
        return false;
    *balance = (credit ? -std::abs(opening) : std::abs(opening)) + fromPaise(paise);
    return true;
}

// The look every reader of a head's lines takes first for lines stored under
// another spelling of a head (HeadLines::Spellings): the distinct line names
// from the ledger index, and the heads.
bool floorSpellingsLook(sqlite3 *db, QString *error)
{
    const auto readText = [](sqlite3_stmt *s) { sqlite3_column_text(s, 0); };
    return runNamed(db, HeadLines::lineNamesStatement(), {}, readText, error)
        && runNamed(db, HeadLines::headsStatement(), {}, readText, error);
}

// A head's opening by name, as a balance of a head known by name only reads
// it (after the heads table's test).
bool floorOpening(sqlite3 *db, const QByteArray &name, double *opening, bool *credit, QString *error)
{
    bool heads = false;
    QByteArray side;
    *opening = 0;
    const bool read =
        runStatement(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?", {"account_heads"},
                     [&](sqlite3_stmt *) { heads = true; }, error)
        && heads
        && runStatement(db,
                        "SELECT COALESCE(opening_balance,0), COALESCE(balance_type,'') "
                        "FROM account_heads WHERE head_name=? LIMIT 1",
                        {name},
                        [&](sqlite3_stmt *s) {
                            *opening = sqlite3_column_double(s, 0);
                            side = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
                        },
                        error);
    *credit = side.contains("Liability");
    return read;
}

// The live balance of a head known by name only, as voucher entry reads
// it: the opening looked up by name, the look for other spellings, then
// floorBalance.
bool floorBalanceByName(sqlite3 *db, const QByteArray &name, const QByteArray &day, double *balance, QString *error)
{
    double opening = 0;
    bool credit = false;
    return floorOpening(db, name, &opening, &credit, error) && floorSpellingsLook(db, error)
        && floorBalance(db, name, opening, credit, day, balance, error);
}

struct Head
{
    QByteArray name;
    double opening;
    bool credit;
};

bool readHeads(sqlite3 *db, QList<Head> *heads, QString *error)
{
    return runStatement(db, "SELECT id, head_name, account_group, opening_balance, balance_type, COALESCE(notes,'') "
                            "FROM account_heads WHERE COALESCE(active,1)=1 ORDER BY head_name ASC",
                        {},
                        [&](sqlite3_stmt *s) {
                            const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(s, 4)));
                            heads->push_back({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))),
                                              sqlite3_column_double(s, 3), type.contains("Liability")});
                        },
                        error);
}

bool floorHeadList(sqlite3 *db, const QByteArray &day, int *listed, QString *error)
{
    QList<Head> heads;
    if (!readHeads(db, &heads, error) || !floorSpellingsLook(db, error))
        return false;
    for (const Head &head : std::as_const(heads)) {
        double balance = 0;
        if (!floorBalance(db, head.name, head.opening, head.credit, day, &balance, error))
            return false;
    }
    *listed = heads.size();
    return true;
}

// The median milliseconds of the work's runs.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < std::max(1, runs); ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(Bench::ms(clock.nsecsElapsed()));
    }
    return Bench::median(times);
}

// How long one balance of a head known by name takes summed from every line
// and receipt, as it was read before the running totals.
double rowsBalanceMs(const Bench::Context &context, const QByteArray &name, const QByteArray &day)
{
    double opening = 0;
    bool credit = false;
    QString error;
    floorOpening(context.floorDb, name, &opening, &credit, &error);
    return medianMs(context.runs, [&] {
        double balance = 0;
        rowsBalance(context.floorDb, name, opening, credit, day, &balance, &error);
    });
}

bool measureLedgerHeads(Bench::Context &context)
{
    // The screen as the main window builds it: its own connection, its
    // schema work (and the balance index) done once before timing.
    auto screen = std::make_unique<accounts>(nullptr);
    auto *list = screen->findChild<QTableWidget *>(QStringLiteral("tableLedgerList"));
    const QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(LedgerStore::kConnection));
    const qint64 lines = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM voucher_details"));

    // Balances are as on today: what is dated later is not counted yet.
    const QByteArray day = context.today.toString(Qt::ISODate).toUtf8();
    QList<Head> heads;
    QString error;
    readHeads(context.floorDb, &heads, &error);
    const double rowsMs = medianMs(context.runs, [&] {
        QString failure;
        for (const Head &head : std::as_const(heads)) {
            double balance = 0;
            rowsBalance(context.floorDb, head.name, head.opening, head.credit, day, &balance, &failure);
        }
    });
    int floorRows = 0;
    bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("ledger heads: head list with live balances (%1 lines)").arg(lines),
            [&](QString *failure) {
                screen->loadLedgerList();
                if (list->rowCount() < 5) {
                    *failure = QStringLiteral("the list shows %1 heads").arg(list->rowCount());
                    return false;
                }
                return true;
            },
            [&](QString *failure) { return floorHeadList(context.floorDb, day, &floorRows, failure); },
            {}, 1.5, 50.0,
            QStringLiteral("the floor reads the heads, looks for other spellings of them and reads each one's "
                           "running totals; every line and receipt summed instead: %1 ms")
                .arg(rowsMs, 0, 'f', 2)});

    // The same balances as the list takes them, without the list itself.
    ok = Bench::compare(
             context,
             Bench::Comparison{
                 QStringLiteral("ledger heads: live balances of every head (data functions)"),
                 [&](QString *failure) {
                     const LedgerStore::HeadList active = LedgerStore::loadActiveHeads(db);
                     if (!active.ok) {
                         *failure = active.error;
                         return false;
                     }
                     // The look for other spellings once for all, as the list takes it.
                     const HeadLines::Spellings spellings = HeadLines::Spellings::load(db);
                     double sum = 0;
                     for (const LedgerStore::Head &head : active.heads)
                         sum += LedgerBalance::liveBalance(db, head.name, head.opening, head.balanceType, QDate(),
                                                           &spellings);
                     return sum == sum;
                 },
                 [&](QString *failure) { return floorHeadList(context.floorDb, day, &floorRows, failure); },
                 {}, 1.5, 0.0, QStringLiteral("%1 heads").arg(floorRows)})
        && ok;

    const QByteArray cash(BookLedgers::kFeeCashLedger);
    const double cashRowsMs = rowsBalanceMs(context, cash, day);
    double expected = 0;
    floorBalanceByName(context.floorDb, cash, day, &expected, &error);
    ok = Bench::compare(context,
                        Bench::Comparison{
                            QStringLiteral("ledger heads: live balance of \"Cash Account\""),
                            [&](QString *failure) {
                                const double balance = LedgerBalance::liveBalanceOf(db, QString::fromLatin1(cash));
                                if (toPaise(balance) != toPaise(expected)) {
                                    *failure = QStringLiteral("%1, the bare SQL %2")
                                                   .arg(formatMoney(balance), formatMoney(expected));
                                    return false;
                                }
                                return true;
                            },
                            [&](QString *failure) {
                                double balance = 0;
                                return floorBalanceByName(context.floorDb, cash, day, &balance, failure);
                            },
                            {}, 1.5, 50.0,
                            QStringLiteral("holds %1; every line and receipt summed instead: %2 ms")
                                .arg(formatMoney(expected))
                                .arg(cashRowsMs, 0, 'f', 2)})
        && ok;
    return ok;
}

// The question before a payment out of cash in hand, as voucher entry, the
// staff advances and the salaries ask it (one check, PaymentSources): what
// the ledger holds as on the payment's date and the lowest it comes to on
// any later day. The floor reads the same in bare SQL: the heads' groups (to
// tell cash in hand), the ledger's opening, the look for other spellings of
// the heads, its running totals up to the day and each later day's.
bool floorCashCheck(sqlite3 *db, const QByteArray &name, const QByteArray &day, qint64 *heldPaise, QString *error)
{
    double opening = 0;
    bool credit = false;
    double held = 0;
    if (!runStatement(db, "SELECT head_name, account_group FROM account_heads ORDER BY id", {},
                      [](sqlite3_stmt *s) {
                          sqlite3_column_text(s, 0);
                          sqlite3_column_text(s, 1);
                      },
                      error)
        || !floorOpening(db, name, &opening, &credit, error) || !floorSpellingsLook(db, error)
        || !floorBalance(db, name, opening, credit, day, &held, error))
        return false;
    qint64 running = toPaise(held);
    *heldPaise = running;
    return runNamed(db, LedgerTotals::laterDaysStatement(name == BookLedgers::kFeeCashLedger),
                    {{":name", name}, {":day", day}},
                    [&](sqlite3_stmt *s) {
                        sqlite3_column_text(s, 0);
                        running += sqlite3_column_int64(s, 1);
                    },
                    error);
}

bool measureCashQuestion(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    bool ok = true;
    struct Asked
    {
        const char *by;
        const char *ledger;
        QDate day;
    };
    const QDate today = context.today;
    const QDate nineYearsBack = today.addYears(-9);
    const QList<Asked> questions{
        {"a voucher", BookLedgers::kFeeCashLedger, today},  {"a voucher", BookLedgers::kFeeCashLedger, nineYearsBack},
        {"a voucher", "Petty Cash", today},                   {"a voucher", "Petty Cash", nineYearsBack},
        {"an advance", BookLedgers::kFeeCashLedger, today}, {"an advance", BookLedgers::kFeeCashLedger, nineYearsBack},
        {"a salary", BookLedgers::kFeeCashLedger, today},
    };
    for (const Asked &asked : questions) {
        const QByteArray name(asked.ledger);
        const QByteArray dayText = asked.day.toString(Qt::ISODate).toUtf8();
        // The figures once, to tell what was measured and that both read the same balance.
        const qint64 amountPaise = 100000;
        const PaymentSources::CashCheck check =
            PaymentSources::checkPayment(db, QString::fromLatin1(name), asked.day, amountPaise);
        qint64 floorHeld = 0;
        QString error;
        if (!check.ok || !check.cashInHand || !floorCashCheck(context.floorDb, name, dayText, &floorHeld, &error)
            || check.balancePaise != floorHeld) {
            Bench::printLine(QStringLiteral("cash question: \"%1\" as on %2: the check read %3, the totals %4 %5")
                                 .arg(QString::fromLatin1(name), QString::fromLatin1(dayText),
                                      formatMoney(fromPaise(check.balancePaise)), formatMoney(fromPaise(floorHeld)),
                                      check.error + error));
            ok = false;
            continue;
        }
        const qint64 laterDays = BareSql::scalar(
            context.floorDb,
            QStringLiteral("SELECT COUNT(DISTINCT period) FROM ledger_running_totals WHERE span = 0 AND kind = 2 "
                           "AND period > '%1' AND ((source = 0 AND ledger = '%2') OR (source = 1 AND %3))")
                .arg(QString::fromLatin1(dayText), QString::fromLatin1(name))
                .arg(name == BookLedgers::kFeeCashLedger ? 1 : 0));
        const double rowsMs = rowsBalanceMs(context, name, dayText);
        ok = Bench::compare(
                 context,
                 Bench::Comparison{
                     QStringLiteral("cash question before %1 out of \"%2\" dated %3 (%4 later days)")
                         .arg(QLatin1String(asked.by), QString::fromLatin1(name), QString::fromLatin1(dayText))
                         .arg(laterDays),
                     [&](QString *failure) {
                         const PaymentSources::CashCheck timed =
                             PaymentSources::checkPayment(db, QString::fromLatin1(name), asked.day, amountPaise);
                         if (!timed.ok)
                             *failure = timed.error;
                         return timed.ok;
                     },
                     [&](QString *failure) {
                         qint64 held = 0;
                         return floorCashCheck(context.floorDb, name, dayText, &held, failure);
                     },
                     {}, 1.5, 0.0,
                     QStringLiteral("holds %1 then, at its lowest from then on %2 on %3; the floor reads the "
                                    "running totals; one balance summed from every line and receipt: %4 ms")
                         .arg(formatMoney(fromPaise(check.balancePaise)),
                              formatMoney(fromPaise(check.lowestPaise + amountPaise)), toStoredDate(check.lowestDay))
                         .arg(rowsMs, 0, 'f', 2)})
            && ok;
    }
    return ok;
}

const Bench::CaseRegistrar ledgerHeads(600, "ledger heads", measureLedgerHeads);
const Bench::CaseRegistrar cashQuestion(601, "cash question", measureCashQuestion);

} // namespace
