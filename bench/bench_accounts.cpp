// Benchmark cases of the account books: the ledger head list with live balances, and one live balance.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/accounts.h"
#include "accounts/bookledgers.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accounts/paymentsources.h"
#include "core/database.h"
#include "core/textformat.h"

#include <QSqlDatabase>
#include <QTableWidget>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// One statement prepared, bound with text values, stepped to the end and
// finalised, as the program's query does; calls row() for each row.
bool runStatement(sqlite3 *db, const char *sql, const QList<QByteArray> &texts,
                  const std::function<void(sqlite3_stmt *)> &row, QString *error)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return false;
    }
    for (int i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(statement, i + 1, texts.at(i).constData(), int(texts.at(i).size()), SQLITE_TRANSIENT);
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

// The live balance of one head in bare SQL: its voucher sums and, for the
// cash ledger, the fee total (after the same table test).
bool floorBalance(sqlite3 *db, const QByteArray &name, double opening, bool credit, const QByteArray &day,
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

// The live balance of a head known by name only, as voucher entry reads
// it: the opening looked up by name (after the heads table's test), then
// floorBalance.
bool floorBalanceByName(sqlite3 *db, const QByteArray &name, const QByteArray &day, double *balance, QString *error)
{
    bool heads = false;
    double opening = 0;
    QByteArray side;
    return runStatement(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?", {"account_heads"},
                        [&](sqlite3_stmt *) { heads = true; }, error)
        && heads
        && runStatement(db,
                        "SELECT COALESCE(opening_balance,0), COALESCE(balance_type,'') "
                        "FROM account_heads WHERE head_name=? LIMIT 1",
                        {name},
                        [&](sqlite3_stmt *s) {
                            opening = sqlite3_column_double(s, 0);
                            side = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
                        },
                        error)
        && floorBalance(db, name, opening, side.contains("Liability"), day, balance, error);
}

bool floorHeadList(sqlite3 *db, const QByteArray &day, int *listed, QString *error)
{
    struct Head
    {
        QByteArray name;
        double opening;
        bool credit;
    };
    QList<Head> heads;
    if (!runStatement(db, "SELECT id, head_name, account_group, opening_balance, balance_type, COALESCE(notes,'') "
                          "FROM account_heads WHERE COALESCE(active,1)=1 ORDER BY head_name ASC",
                      {},
                      [&](sqlite3_stmt *s) {
                          const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(s, 4)));
                          heads.push_back({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))),
                                           sqlite3_column_double(s, 3), type.contains("Liability")});
                      },
                      error))
        return false;
    for (const Head &head : heads) {
        double balance = 0;
        if (!floorBalance(db, head.name, head.opening, head.credit, day, &balance, error))
            return false;
    }
    *listed = heads.size();
    return true;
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
    int floorRows = 0;
    bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("ledger heads: head list with live balances (%1 lines)").arg(lines),
            [&](QString *error) {
                screen->loadLedgerList();
                if (list->rowCount() < 5) {
                    *error = QStringLiteral("the list shows %1 heads").arg(list->rowCount());
                    return false;
                }
                return true;
            },
            [&](QString *error) { return floorHeadList(context.floorDb, day, &floorRows, error); },
            {}, 1.5, 50.0, QString()});

    const QByteArray cash(BookLedgers::kFeeCashLedger);
    ok = Bench::compare(context,
                        Bench::Comparison{
                            QStringLiteral("ledger heads: live balance of \"Cash Account\""),
                            [&](QString *error) {
                                const double balance = LedgerBalance::liveBalanceOf(db, QString::fromLatin1(cash));
                                if (balance == 0.0) {
                                    *error = QStringLiteral("no balance");
                                    return false;
                                }
                                return true;
                            },
                            [&](QString *error) {
                                double balance = 0;
                                return floorBalanceByName(context.floorDb, cash, day, &balance, error);
                            },
                            {}, 1.5, 50.0, QString()})
        && ok;
    return ok;
}

// The question before a payment out of cash in hand: what the ledger holds
// as on the payment's date and the lowest it comes to on any later day, read
// together, beside the floor of one balance read as on that date (the
// opening by name, then the sums).
bool measureCashQuestion(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    bool ok = true;
    for (const char *ledger : {BookLedgers::kFeeCashLedger, "Petty Cash"}) {
        const QByteArray name(ledger);
        for (const QDate &day : {context.today, context.today.addYears(-1)}) {
            const QByteArray dayText = day.toString(Qt::ISODate).toUtf8();
            const auto floor = [&](double *balance, QString *error) {
                return floorBalanceByName(context.floorDb, name, dayText, balance, error);
            };
            // The figures once, to tell what was measured and that both read the same balance.
            const qint64 amountPaise = 100000;
            const PaymentSources::CashCheck check =
                PaymentSources::checkPayment(db, QString::fromLatin1(name), day, amountPaise);
            double floorHeld = 0;
            QString error;
            if (!check.ok || !check.cashInHand || !floor(&floorHeld, &error)
                || check.balancePaise != toPaise(floorHeld)) {
                Bench::printLine(QStringLiteral("cash question: \"%1\" as on %2: the check read %3, one balance read %4 %5")
                                     .arg(QString::fromLatin1(name), QString::fromLatin1(dayText),
                                          formatMoney(fromPaise(check.balancePaise)), formatMoney(floorHeld),
                                          check.error + error));
                ok = false;
                continue;
            }
            const qint64 laterDays = BareSql::scalar(
                context.floorDb,
                QStringLiteral("SELECT COUNT(DISTINCT h.voucher_date) FROM voucher_headers h JOIN voucher_details d "
                               "ON d.voucher_no = h.voucher_no WHERE d.account_name = '%1' AND h.voucher_date > '%2'")
                    .arg(QString::fromLatin1(name), QString::fromLatin1(dayText)));
            ok = Bench::compare(
                     context,
                     Bench::Comparison{
                         QStringLiteral("cash question: a payment out of \"%1\" dated %2 (%3 later days with vouchers)")
                             .arg(QString::fromLatin1(name), QString::fromLatin1(dayText))
                             .arg(laterDays),
                         [&](QString *failure) {
                             const PaymentSources::CashCheck timed =
                                 PaymentSources::checkPayment(db, QString::fromLatin1(name), day, amountPaise);
                             if (!timed.ok)
                                 *failure = timed.error;
                             return timed.ok;
                         },
                         [&](QString *failure) {
                             double held = 0;
                             return floor(&held, failure);
                         },
                         {}, 1.5, 0.0,
                         QStringLiteral("floor: one balance read as on the date; holds %1 then, at its lowest from then on %2 on %3")
                             .arg(formatMoney(fromPaise(check.balancePaise)),
                                  formatMoney(fromPaise(check.lowestPaise + amountPaise)),
                                  toStoredDate(check.lowestDay))})
                && ok;
        }
    }
    return ok;
}

const Bench::CaseRegistrar ledgerHeads(600, "ledger heads", measureLedgerHeads);
const Bench::CaseRegistrar cashQuestion(601, "cash question", measureCashQuestion);

} // namespace
