// Benchmark school, payroll: a salary profile per staff name and ten years of monthly salaries with their payroll vouchers.
#include "bench/benchdata.h"

#include "core/schema.h"
#include "core/textformat.h"
#include "payroll/salarysetupdata.h"
#include "payroll/salarysheet.h"
#include "payroll/salaryvoucher.h"

#include <QSqlQuery>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// Where salaries are paid from: the cash ledger the fee receipts fill.
const char kPayingLedger[] = "Cash Account";

const char *const kIfscCodes[] = {"SBIN0031234", "HDFC0001987", "ICIC0004521", "PUNB0456700", "BARB0JAIPUR"};

struct Profile
{
    QString name;
    qint64 grossPaise = 0;     // today's gross
    int firstMonth = 0;        // months since the ten years' first month
    int lastMonth = 0;         // the last month paid (inclusive)
};

// A month counted from the first month of the ten years.
QDate monthStart(const QDate &firstDay, int month)
{
    return QDate(firstDay.year(), firstDay.month(), 1).addMonths(month);
}

int monthsBetween(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

// Rupees rounded to a multiple of `step` rupees, in paise.
qint64 roundedRupees(double rupees, int step)
{
    return qint64(std::llround(rupees / step)) * step * 100;
}

bool writePayroll(BenchData::StepContext &step)
{
    BenchData::Random &random = step.random();
    // Start-up has made these on a prepared file; the added columns' ALTERs
    // then fail harmlessly, as at every start.
    Schema::runSchemaStatements(step.db(), SalarySetupData::schemaStatements());
    if (!step.exec(SalarySheet::createTableStatement()))
        return false;

    // Every month before today's has been paid; today's month is still open.
    const QDate firstMonth(step.firstDay().year(), step.firstDay().month(), 1);
    const int lastPaidMonth = monthsBetween(firstMonth, step.lastDay()) - 1;

    // One profile per staff name, as the set-up screen keeps them (two
    // records with one name share the first one's profile).
    QSqlQuery staff(step.db());
    if (!staff.exec(QStringLiteral("SELECT staff_name, doj, basic_salary, status FROM staff_master ORDER BY id"))) {
        step.setError(QStringLiteral("reading the staff failed"));
        return false;
    }
    QSqlQuery profileInsert;
    if (!step.prepare(profileInsert, QStringLiteral(
                          "INSERT INTO salary_setup (staff_name, basic_salary, hra_allowance, pf_deduction, gross_pay, "
                          "joining_date, bank_account, ifsc_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    std::vector<Profile> profiles;
    QStringList names;
    while (staff.next()) {
        const QString name = staff.value(0).toString().trimmed();
        if (name.isEmpty() || names.contains(name))
            continue;
        names << name;
        const QString doj = staff.value(1).toString();
        const qint64 basic = toPaise(staff.value(2).toDouble());
        const qint64 hra = roundedRupees(basic / 100.0 * (10 + random.below(11)) / 100.0, 10);
        const qint64 pf = roundedRupees(basic / 100.0 * 0.12, 1);
        Profile profile;
        profile.name = name;
        profile.grossPaise = SalarySetupData::grossPaise(basic, hra, pf);
        // Paid from the month after joining (or the first month on record).
        const QDate joined = QDate::fromString(doj, Qt::ISODate);
        profile.firstMonth = std::max(0, joined.isValid() ? monthsBetween(firstMonth, joined) + 1 : 0);
        profile.lastMonth = lastPaidMonth;
        // Those who have left were paid until a month of their own.
        if (staff.value(3).toString() != QLatin1String("Active") && profile.firstMonth <= lastPaidMonth)
            profile.lastMonth = profile.firstMonth + random.below(lastPaidMonth - profile.firstMonth + 1);
        const QString account = QStringLiteral("%1%2").arg(30000000 + random.below(70000000))
                                    .arg(random.below(1000), 3, 10, QLatin1Char('0'));
        if (!step.run(profileInsert, {name, fromPaise(basic), fromPaise(hra), fromPaise(pf),
                                      fromPaise(profile.grossPaise), doj, account,
                                      QString::fromLatin1(random.pick(kIfscCodes))}))
            return false;
        profiles.push_back(profile);
    }

    QSqlQuery recordInsert, headerInsert, lineInsert;
    if (!step.prepare(recordInsert, QStringLiteral(
                          "INSERT INTO monthly_salary_generation (pay_month, pay_year, staff_name, total_days, "
                          "present_days, loan_deduction, net_paid, process_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
        || !step.prepare(headerInsert, QStringLiteral(
                             "INSERT INTO voucher_headers (voucher_no, voucher_date, created_at) VALUES (?, ?, ?)"))
        || !step.prepare(lineInsert, QStringLiteral(
                             "INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, credit_amt) "
                             "VALUES (?, ?, ?, ?, ?)")))
        return false;

    // Advances are recovered in runs of monthly instalments. Runs of one name
    // never touch, so each run stands for one advance: the staff advances
    // step can give, in the month before a run starts, an advance of the
    // run's total.
    struct Recovery
    {
        qint64 remaining = 0;
        qint64 instalment = 0;
        bool justEnded = false;
    };
    std::vector<Recovery> recoveries(profiles.size());

    const QStringList months = SalarySheet::monthNames();
    qint64 salaries = 0, recovered = 0, vouchers = 0, lines = 0;
    for (int month = 0; month <= lastPaidMonth; ++month) {
        const QDate start = monthStart(firstMonth, month);
        const QString monthName = months.at(start.month() - 1);
        const QString year = QString::number(start.year());
        const int days = start.daysInMonth();
        // Processed in the first days of the next month, one after the other.
        const QDate processed = std::min(start.addMonths(1).addDays(random.below(4)), step.lastDay());
        const QString processDate = processed.toString(Qt::ISODate);
        int sequence = 0;
        for (size_t p = 0; p < profiles.size(); ++p) {
            const Profile &profile = profiles[p];
            if (month < profile.firstMonth || month > profile.lastMonth)
                continue;
            // Pay was about five per cent lower for each year back.
            qint64 gross = profile.grossPaise;
            for (int back = (lastPaidMonth - month) / 12; back > 0; --back)
                gross = qint64(std::llround(gross * 0.95 / 100.0)) * 100;
            const int present = random.below(100) < 85 ? days : days - 1 - random.below(3);

            Recovery &recovery = recoveries[p];
            if (recovery.remaining == 0 && !recovery.justEnded && random.below(1000) < 12) {
                recovery.remaining = qint64(5 + random.below(26)) * 1000 * 100;
                recovery.instalment = roundedRupees(recovery.remaining / 100.0 / (4 + random.below(7)), 1);
            }
            recovery.justEnded = false;
            const qint64 earned = SalarySheet::liveNetPaise(gross, days, present, 0);
            const qint64 loan = std::min({recovery.remaining, recovery.instalment, earned});
            if (loan > 0) {
                recovery.remaining -= loan;
                recovery.justEnded = recovery.remaining == 0;
                ++recovered;
            }
            const qint64 net = SalarySheet::liveNetPaise(gross, days, present, loan);

            if (!step.run(recordInsert, {monthName, year, profile.name, days, present, fromPaise(loan),
                                         fromPaise(net), processDate}))
                return false;
            ++salaries;
            if (!SalaryVoucher::needsVoucher(net, loan))
                continue;
            const QTime at = QTime(10, 0).addMSecs(sequence++ * 45000 + random.below(1000));
            const QString number = SalaryVoucher::voucherNumber(monthName, year, at.msecsSinceStartOfDay());
            if (!step.run(headerInsert, {number, processDate, processDate + QLatin1Char(' ') + at.toString(
                                                                  QStringLiteral("HH:mm:ss"))}))
                return false;
            for (const SalaryVoucher::Line &line : SalaryVoucher::voucherLines(
                     profile.name, monthName, year, QString::fromLatin1(kPayingLedger), net, loan)) {
                if (!step.run(lineInsert, {number, line.accountName, line.narration,
                                           fromPaise(line.debitPaise), fromPaise(line.creditPaise)}))
                    return false;
                ++lines;
            }
            ++vouchers;
        }
    }
    step.report(QStringLiteral("%1 salary profiles, %2 monthly salaries (%3 with an advance recovery), "
                               "%4 payroll vouchers (%5 lines)")
                    .arg(profiles.size())
                    .arg(salaries)
                    .arg(recovered)
                    .arg(vouchers)
                    .arg(lines));
    return true;
}

const BenchData::StepRegistrar payroll(400, "payroll", writePayroll);

} // namespace
