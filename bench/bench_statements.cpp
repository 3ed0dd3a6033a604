// Benchmark cases of the financial statements: each statement's computation on its screen beside the bare-SQL floor of the same sums.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "accounts/ledgerbalance.h"
#include "statements/balancesheet.h"
#include "statements/cashflow.h"
#include "statements/profitloss.h"
#include "statements/trialbalance.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

// The statements' sources through the bare C API: each statement prepared,
// its day (?1, the as-on date the statements count up to) bound, stepped to
// the end with every column read, and finalised.
bool runAll(sqlite3 *db, const QList<const char *> &statements, const QByteArray &day, QString *error)
{
    // Statements run in list order, and the first failure stops the rest.
    for (const char *sql : statements) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            return false;
        }
        // Only statements that declare parameters get the day bound as ?1; kHeads and kCashHeads
        // have none.
        if (sqlite3_bind_parameter_count(statement) > 0)
            sqlite3_bind_text(statement, 1, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        int rc;
        // Text columns add their byte length and all others their double value, so every column is
        // actually fetched; sink is never used afterwards.
        double sink = 0;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_TEXT)
                    sink += sqlite3_column_bytes(statement, column);
                else
                    sink += sqlite3_column_double(statement, column);
            }
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        (void)sink;
    }
    return true;
}

// These are active heads, with a missing opening balance read as 0.
const char *const kHeads = "SELECT head_name, account_group, COALESCE(opening_balance, 0), balance_type FROM account_heads "
                           "WHERE active=1";
const char *const kCashHeads =
    "SELECT head_name, account_group, COALESCE(opening_balance, 0.00), COALESCE(balance_type, 'Asset') FROM "
    "account_heads WHERE active=1 AND (account_group LIKE '%Cash%' OR account_group LIKE '%Bank%' OR head_name LIKE "
    "'%Cash%' OR head_name LIKE '%Bank%')";
// These are debit and credit totals per account up to the day, leaving out vouchers numbered ADV-,
// PRL- or FEE-.
const char *const kVouchers =
    "SELECT d.account_name, COALESCE(SUM(d.debit_amt), 0), COALESCE(SUM(d.credit_amt), 0) FROM voucher_details d "
    "JOIN voucher_headers h ON d.voucher_no = h.voucher_no WHERE h.voucher_no NOT LIKE 'ADV-%' AND h.voucher_no NOT "
    "LIKE 'PRL-%' AND h.voucher_no NOT LIKE 'FEE-%' AND h.voucher_date <= ?1 GROUP BY d.account_name";
// This is like kVouchers with credit before debit, and it also drops accounts whose names contain
// Cash or Bank.
const char *const kCounterpartVouchers =
    "SELECT d.account_name, COALESCE(SUM(d.credit_amt), 0), COALESCE(SUM(d.debit_amt), 0) FROM voucher_details d "
    "JOIN voucher_headers h ON d.voucher_no = h.voucher_no WHERE h.voucher_no NOT LIKE 'ADV-%' AND h.voucher_no NOT "
    "LIKE 'PRL-%' AND h.voucher_no NOT LIKE 'FEE-%' AND d.account_name NOT LIKE '%Cash%' AND d.account_name NOT LIKE "
    "'%Bank%' AND h.voucher_date <= ?1 GROUP BY d.account_name";
// Only ADV- and PRL- vouchers are summed, per account and per upper-cased four-character prefix.
// For example, "adv-12" groups under "ADV-". GROUP BY 2 refers to that second column.
const char *const kPayingLedgers =
    "SELECT d.account_name, UPPER(SUBSTR(d.voucher_no, 1, 4)), COALESCE(SUM(d.credit_amt), 0), "
    "COALESCE(SUM(d.debit_amt), 0) FROM voucher_details d JOIN voucher_headers h ON d.voucher_no = h.voucher_no "
    "WHERE (d.voucher_no LIKE 'ADV-%' OR d.voucher_no LIKE 'PRL-%') AND d.account_name IS NOT NULL "
    "AND d.account_name NOT IN ('Staff Advances', 'Staff Salary') AND h.voucher_date <= ?1 "
    "GROUP BY d.account_name, 2 ORDER BY d.account_name";
// The fees up to the day, by the statement the program runs.
const QByteArray kFeesSql = LedgerBalance::feesUpToSql().toUtf8();
// These are the net paid and loan deductions of month records processed up to the day.
const char *const kSalaries =
    "SELECT COALESCE(SUM(net_paid), 0), COALESCE(SUM(loan_deduction), 0) FROM monthly_salary_generation "
    "WHERE process_date <= ?1";
const char *const kAdvances = "SELECT COALESCE(SUM(amount), 0) FROM staff_advance WHERE advance_date <= ?1";

// The screen is built once, outside both timed lambdas, and reused for every run. The program side
// calls compute and then check. The floor runs the listed statements with today's date in ISO
// yyyy-MM-dd form.
template<typename Screen>
bool measure(Bench::Context &context, const QString &label, const std::function<void(Screen *)> &compute,
             const std::function<bool(Screen *, QString *)> &check, const QList<const char *> &floorStatements)
{
    auto screen = std::make_unique<Screen>(nullptr);
    return Bench::compare(context,
                          Bench::Comparison{label,
                                            [&](QString *error) {
                                                compute(screen.get());
                                                return check(screen.get(), error);
                                            },
                                            [&](QString *error) {
                                                return runAll(context.floorDb, floorStatements,
                                                              context.today.toString(Qt::ISODate).toUtf8(), error);
                                            },
                                            {}, 1.5, 0.0, QString()});
}

bool measureStatements(Bench::Context &context)
{
    // The voucher line count appears only in the first label.
    const qint64 lines = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM voucher_details"));
    // A run passes only if the screen has a table with the given object name and that table has at
    // least one row.
    const auto rowsIn = [](QWidget *screen, const char *table, QString *error) {
        auto *widget = screen->findChild<QTableWidget *>(QString::fromLatin1(table));
        if (!widget || widget->rowCount() == 0) {
            *error = QStringLiteral("%1 is empty").arg(QString::fromLatin1(table));
            return false;
        }
        return true;
    };
    // Each floor list names the sources of that statement's computation.
    bool ok = measure<profitloss>(
        context, QStringLiteral("statements: income and expenditure (%1 lines)").arg(lines),
        [](profitloss *screen) { screen->calculateProfitLoss(); },
        [&](profitloss *screen, QString *error) { return rowsIn(screen, "tableExpenses", error); },
        {kHeads, kVouchers, kFeesSql.constData(), kSalaries});
    // Because measure comes before "&& ok", every statement is still measured after an earlier one
    // fails.
    ok = measure<balancesheet>(
             context, QStringLiteral("statements: balance sheet"),
             [](balancesheet *screen) { screen->calculateBalanceSheet(); },
             [&](balancesheet *screen, QString *error) { return rowsIn(screen, "tableAssets", error); },
             {kHeads, kVouchers, kFeesSql.constData(), kAdvances, kSalaries, kPayingLedgers})
        && ok;
    ok = measure<trialbalance>(
             context, QStringLiteral("statements: receipts and payments"),
             [](trialbalance *screen) { screen->refreshTrialBalance(); },
             [&](trialbalance *screen, QString *error) { return rowsIn(screen, "tableTrialGrid", error); },
             {kCashHeads, kFeesSql.constData(), kSalaries, kAdvances, kCounterpartVouchers})
        && ok;
    // Unlike kHeads, a null active flag counts as active here, and the balance type defaults to
    // 'Dr'.
    ok = measure<cashflow>(
             context, QStringLiteral("statements: cash flow"),
             [](cashflow *screen) { screen->calculateCashFlow(); },
             [&](cashflow *screen, QString *error) { return rowsIn(screen, "tableCashFlowGrid", error); },
             {"SELECT account_group, COALESCE(opening_balance, 0.00), COALESCE(balance_type, 'Dr'), head_name FROM "
              "account_heads WHERE COALESCE(active,1)=1",
              kFeesSql.constData(), kAdvances, kSalaries, kCounterpartVouchers})
        && ok;
    return ok;
}

const Bench::CaseRegistrar statements(700, "statements", measureStatements);

} // namespace
