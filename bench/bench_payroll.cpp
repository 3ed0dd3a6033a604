// Benchmark cases of payroll: paying one month's salaries for every profile, each payment its own transaction.
#include "bench/baresql.h"
#include "bench/benchcase.h"
#include "bench/benchpayroll.h"

#include "core/database.h"
#include "core/textformat.h"
#include "payroll/salaryprocessing.h"
#include "payroll/salarysheet.h"
#include "payroll/salaryvoucher.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <vector>

namespace {

using SalaryProcessing::SalaryPayment;

// Times paying one month's salaries through SalaryProcessing against floorPayment, a bare-SQL
// replay of the same per-payment transaction. Each replayed payment checks for a duplicate, reads
// the outstanding advance and writes the month record, plus, when needed, a voucher header and
// lines through kept statements. measureMonthProcessing loads the pending sheet once and turns
// each unlocked row into a SalaryPayment. Both sides get the same one-second-apart timestamps, so
// each payment gets identical voucher numbers on either side. That is why unpay clears the month's
// vouchers and records between runs. The floor handle's synchronous setting is switched to NORMAL
// for the case and restored afterwards. This ledger is the paying account for every payment with a
// positive net.
const char kPayingLedger[] = "Cash Account";

// A prepared statement bound and stepped to the end; *found tells whether it
// returned a row.
bool stepStatement(sqlite3 *db, sqlite3_stmt *statement, const QVariantList &values, QString *error, bool *found)
{
    // Values bind by position from 1. Only Double and Int get numeric binds; every other type,
    // 64-bit integers included, binds as its string form. SQLITE_TRANSIENT makes SQLite copy it
    // because text dies at the end of each pass.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, i + 1, value.toDouble());
        else if (value.typeId() == QMetaType::Int)
            sqlite3_bind_int(statement, i + 1, value.toInt());
        else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    int rc;
    bool row = false;
    // Every row is stepped past; found only records whether at least one came back.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        row = true;
    if (found)
        *found = row;
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// One statement prepared, bound, stepped to the end and finalised, as the
// program's query does; *found tells whether it returned a row.
bool runStatement(sqlite3 *db, const char *sql, const QVariantList &values, QString *error, bool *found = nullptr)
{
    sqlite3_stmt *statement = nullptr;
    // Finalising after a failed prepare does no harm when statement is still null, since
    // sqlite3_finalize accepts a null pointer.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return false;
    }
    const bool ok = stepStatement(db, statement, values, error, found);
    sqlite3_finalize(statement);
    return ok;
}

// The same with a statement kept prepared from one payment to the next, as
// the program keeps the voucher's inserts (they fire the triggers of every
// running figure).
bool runKept(BareSql::StatementCache &cache, const char *sql, const QVariantList &values, QString *error)
{
    const BareSql::Kept kept(cache, sql);
    if (!kept.handle) {
        *error = QString::fromUtf8(sqlite3_errmsg(cache.db()));
        return false;
    }
    return stepStatement(cache.db(), kept.handle, values, error, nullptr);
}

// One name's outstanding advance in bare SQL: the program's statement, its
// two sums read and set against each other in paise.
bool outstandingAdvance(sqlite3 *db, const QString &name, qint64 *owed, QString *error)
{
    BareSql::Statement statement(db, SalarySheet::advanceAccountsStatement(true).toUtf8().constData());
    if (statement.prepared != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    // The statement takes the name at both position 1 and position 2.
    statement.text(1, name);
    statement.text(2, name);
    // Owed is advanced less recovered, clamped at zero: 200000 paise advanced and 50000 recovered
    // leave 150000, while over-recovery leaves 0.
    qint64 advanced = 0, recovered = 0;
    int rc;
    // Rows whose column 0 is 0 add their column 2 amount, converted to paise, to advanced; all
    // other rows add it to recovered.
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW)
        (sqlite3_column_int(statement.handle, 0) == 0 ? advanced : recovered) +=
            toPaise(sqlite3_column_double(statement.handle, 2));
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    *owed = std::max<qint64>(0, advanced - recovered);
    return true;
}

// One payment in bare SQL: the same transaction, look-ups and inserts.
bool floorPayment(BareSql::StatementCache &inserts, const SalaryPayment &payment, const QDateTime &moment,
                  QString *error)
{
    sqlite3 *db = inserts.db();
    // Everything up to COMMIT runs inside this one transaction, so any failure below can roll back
    // the whole payment.
    if (!BareSql::exec(db, QStringLiteral("BEGIN"), error))
        return false;
    const QString today = toStoredDate(moment.date());
    bool paid = false;
    qint64 owed = 0;
    // The chain stops at the first false: an existing month record sets paid and ends it, as does
    // a recovery larger than owed. pending_advance stores owed less the recovery, so owed 150000
    // with a loan of 50000 stores 1000.00.
    bool ok = runStatement(db, "SELECT 1 FROM monthly_salary_generation WHERE pay_month=? AND pay_year=? AND staff_name=?",
                           {payment.month, payment.year, payment.staffName}, error, &paid)
        && !paid && outstandingAdvance(db, payment.staffName, &owed, error) && payment.loanPaise <= owed
        && runStatement(db, "INSERT OR REPLACE INTO monthly_salary_generation (pay_month, pay_year, staff_name, "
                            "total_days, present_days, loan_deduction, net_paid, process_date, base_gross, "
                            "earned_gross, pending_advance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {payment.month, payment.year, payment.staffName, payment.totalDays, payment.presentDays,
                         fromPaise(payment.loanPaise), fromPaise(payment.netPaise), today,
                         fromPaise(payment.grossPaise), fromPaise(payment.earnedPaise),
                         fromPaise(owed - payment.loanPaise)},
                        error);
    if (ok && SalaryVoucher::needsVoucher(payment.netPaise, payment.loanPaise)) {
        // The number is built from the month, the year and the moment's milliseconds since
        // midnight, so payments a second apart get different numbers.
        const QString number =
            SalaryVoucher::voucherNumber(payment.month, payment.year, moment.time().msecsSinceStartOfDay());
        // The header goes in before its lines; ok is reassigned here, and each line below is
        // attempted only while ok still holds.
        ok = runKept(inserts, "INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES (?, ?)", {number, today},
                     error);
        for (const SalaryVoucher::Line &line :
             SalaryVoucher::voucherLines(payment.staffName, payment.month, payment.year, payment.paymentAccount,
                                         payment.netPaise, payment.loanPaise)) {
            ok = ok
                && runKept(inserts, "INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                        "credit_amt) VALUES (?, ?, ?, ?, ?)",
                           {number, line.accountName, line.narration, fromPaise(line.debitPaise),
                            fromPaise(line.creditPaise)},
                           error);
        }
    }
    // A false with no message can only come from the paid or recovery checks, because every SQLite
    // failure here fills error; paid is tested first.
    if (!ok) {
        if (paid)
            *error = QStringLiteral("%1 was already paid").arg(payment.staffName);
        else if (error->isEmpty())
            *error = QStringLiteral("%1: the recovery is above the advance owed").arg(payment.staffName);
        BareSql::exec(db, QStringLiteral("ROLLBACK"));
        return false;
    }
    return BareSql::exec(db, QStringLiteral("COMMIT"), error);
}

bool measureMonthProcessing(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    // Today's month is the one the generated school has not paid yet.
    const QString month = SalarySheet::monthNames().at(context.today.month() - 1);
    const QString year = QString::number(context.today.year());

    // The sheet as the screen fetches it, once: every profile pending at full
    // attendance with its outstanding advance to recover.
    std::vector<SalaryPayment> payments;
    for (const SalarySheet::SheetRow &row : SalarySheet::loadSheet(db, month, year, context.today.month() - 1)) {
        if (row.locked)
            continue;
        payments.push_back(BenchPayroll::paymentOf(row, month, year, QString::fromLatin1(kPayingLedger)));
    }
    if (payments.empty()) {
        Bench::printLine(QStringLiteral("payroll: no pending salary profiles for %1 %2").arg(month, year));
        return false;
    }
    // One press after another, a second apart, each with its own voucher number.
    const QDateTime firstPress(context.today, QTime(11, 0));
    // Payment i is pressed i seconds after 11:00, so the fourth is pressed at 11:00:03.
    const auto moment = [&](size_t i) { return firstPress.addSecs(qint64(i)); };

    // Between runs the month is unpaid again.
    const QString prefix = SalaryVoucher::voucherNumber(month, year, 0).chopped(1) + QLatin1Char('%');
    const auto unpay = [&] {
        // Lines are deleted before headers, then the month records go, leaving the month unpaid
        // for the next run.
        BareSql::exec(context.floorDb,
                      QStringLiteral("DELETE FROM voucher_details WHERE voucher_no LIKE '%1'").arg(prefix));
        BareSql::exec(context.floorDb,
                      QStringLiteral("DELETE FROM voucher_headers WHERE voucher_no LIKE '%1'").arg(prefix));
        BareSql::exec(context.floorDb,
                      QStringLiteral("DELETE FROM monthly_salary_generation WHERE pay_month = '%1' AND pay_year = '%2'")
                          .arg(month, year));
    };

    // The program's connection runs with synchronous = NORMAL; the floor's
    // handle does the same for this case, so both commit alike.
    const qint64 synchronous = BareSql::scalar(context.floorDb, QStringLiteral("PRAGMA synchronous"));
    // The previous value was read just above, so it can be restored once the case ends.
    BareSql::exec(context.floorDb, QStringLiteral("PRAGMA synchronous = NORMAL"));
    // One cache serves the whole case, so the voucher inserts stay prepared across every payment
    // and every run.
    BareSql::StatementCache inserts(context.floorDb);

    // The note spreads 1000 ms across the payments: 250 payments show a target of 4.0 ms a
    // payment.
    const bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("payroll: process %1 %2 for %3 staff (month record + voucher, one transaction each)")
                .arg(month, year)
                .arg(payments.size()),
            [&](QString *error) {
                // The program side stops at the first payment not reported as Paid and prefixes
                // the error with that staff name.
                for (size_t i = 0; i < payments.size(); ++i) {
                    const SalaryProcessing::ProcessResult result =
                        SalaryProcessing::processSalaryPayment(db, payments[i], moment(i));
                    if (result.outcome != SalaryProcessing::Outcome::Paid) {
                        *error = payments[i].staffName + QStringLiteral(": ") + result.error;
                        return false;
                    }
                }
                return true;
            },
            [&](QString *error) {
                for (size_t i = 0; i < payments.size(); ++i) {
                    if (!floorPayment(inserts, payments[i], moment(i), error))
                        return false;
                }
                return true;
            },
            unpay, 1.5, 1000.0,
            QStringLiteral("target %1 ms a payment").arg(1000.0 / double(payments.size()), 0, 'f', 1)});
    // A final unpay leaves the month pending again after the measured runs.
    unpay();
    BareSql::exec(context.floorDb, QStringLiteral("PRAGMA synchronous = %1").arg(synchronous));
    return ok;
}

const Bench::CaseRegistrar monthProcessing(400, "payroll month processing", measureMonthProcessing);

} // namespace

SalaryProcessing::SalaryPayment BenchPayroll::paymentOf(const SalarySheet::SheetRow &row, const QString &month,
                                                        const QString &year, const QString &account)
{
    SalaryProcessing::SalaryPayment payment;
    payment.staffName = row.name;
    payment.month = month;
    payment.year = year;
    payment.totalDays = row.totalDays;
    payment.presentDays = row.presentDays;
    payment.loanPaise = row.loanPaise;
    payment.netPaise = row.netPaise;
    payment.grossPaise = row.grossPaise;
    // Earned gross is recomputed from gross and attendance rather than taken from the row.
    payment.earnedPaise = SalarySheet::earnedPaise(row.grossPaise, row.totalDays, row.presentDays);
    // An empty account marks a payment with nothing to pay out, such as a net of zero after a full
    // recovery.
    payment.paymentAccount = payment.netPaise > 0 ? account : QString();
    return payment;
}
