// Benchmark school, staff advances: one advance before each run of salary recoveries, with its payment voucher.
#include "bench/benchdata.h"

#include "core/textformat.h"
#include "payroll/advancevoucher.h"
#include "payroll/salarysheet.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// Where advances are paid from, most of them over the counter.
struct Source
{
    const char *ledger;
    int weight;   // out of 100
};
const Source kSources[] = {{"Cash Account", 70}, {"HDFC Bank Account", 20}, {"SBI Bank Account", 10}};

const char *const kReasons[] = {"Medical emergency", "Child's school fees", "House repair", "Wedding in the family",
                                "Festival advance", "Two-wheeler purchase", "Rent deposit", "Travel home", ""};

struct Recovery
{
    QString name;
    int month = 0;       // months since year 0, so that consecutive months differ by one
    qint64 loanPaise = 0;
};

struct Advance
{
    int staffId = 0;
    QDate date;
    qint64 amountPaise = 0;
};

QString sourceFor(BenchData::Random &random)
{
    int roll = random.below(100);
    for (const Source &source : kSources) {
        if (roll < source.weight)
            return QString::fromLatin1(source.ledger);
        roll -= source.weight;
    }
    return QString::fromLatin1(kSources[0].ledger);
}

bool writeAdvances(BenchData::StepContext &step)
{
    BenchData::Random &random = step.random();
    const QStringList months = SalarySheet::monthNames();

    // The staff record each profile name was made from: the first of that name.
    QHash<QString, int> staffIds;
    QSqlQuery staff(step.db());
    if (!staff.exec(QStringLiteral("SELECT id, staff_name FROM staff_master ORDER BY id"))) {
        step.setError(QStringLiteral("reading the staff failed"));
        return false;
    }
    while (staff.next()) {
        const QString name = staff.value(1).toString().trimmed();
        if (!staffIds.contains(name))
            staffIds.insert(name, staff.value(0).toInt());
    }

    // Every month with a recovery, by name and then by month.
    std::vector<Recovery> recoveries;
    QSqlQuery loans(step.db());
    if (!loans.exec(QStringLiteral("SELECT staff_name, pay_year, pay_month, loan_deduction FROM "
                                   "monthly_salary_generation WHERE loan_deduction > 0"))) {
        step.setError(QStringLiteral("reading the salary recoveries failed"));
        return false;
    }
    while (loans.next()) {
        const int monthIndex = months.indexOf(loans.value(2).toString());
        if (monthIndex < 0)
            continue;
        recoveries.push_back({loans.value(0).toString(), loans.value(1).toInt() * 12 + monthIndex,
                              toPaise(loans.value(3).toDouble())});
    }
    std::sort(recoveries.begin(), recoveries.end(), [](const Recovery &a, const Recovery &b) {
        return a.name != b.name ? a.name < b.name : a.month < b.month;
    });

    // Within one name the runs of recovering months never touch, so each run
    // is one advance, paid in the month before the run starts and as large as
    // the run's total: what the sheet then shows outstanding is what it
    // recovered.
    std::vector<Advance> advances;
    for (size_t i = 0; i < recoveries.size();) {
        size_t end = i + 1;
        qint64 total = recoveries[i].loanPaise;
        while (end < recoveries.size() && recoveries[end].name == recoveries[i].name
               && recoveries[end].month == recoveries[end - 1].month + 1)
            total += recoveries[end++].loanPaise;
        const int paidIn = recoveries[i].month - 1;
        const QDate monthStart(paidIn / 12, paidIn % 12 + 1, 1);
        QDate date = monthStart.addDays(random.below(monthStart.daysInMonth()));
        // A run that starts in the first month on record had its advance
        // given on the first day of the ten years.
        date = std::clamp(date, step.firstDay(), step.lastDay());
        const auto id = staffIds.constFind(recoveries[i].name);
        if (id != staffIds.constEnd())
            advances.push_back({*id, date, total});
        i = end;
    }
    // Entered in the order they were given.
    std::stable_sort(advances.begin(), advances.end(),
                     [](const Advance &a, const Advance &b) { return a.date < b.date; });

    QSqlQuery advanceInsert, headerInsert, lineInsert;
    if (!step.prepare(advanceInsert, QStringLiteral(
                          "INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES (?, ?, ?, ?)"))
        || !step.prepare(headerInsert, QStringLiteral(
                             "INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, created_at) "
                             "VALUES (?, ?, 'Payment', ?)"))
        || !step.prepare(lineInsert, QStringLiteral(
                             "INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, credit_amt) "
                             "VALUES (?, ?, ?, ?, ?)")))
        return false;

    QSet<QString> numbers;
    qint64 lines = 0, paid = 0;
    for (const Advance &advance : advances) {
        // Entered on the day it was given, during office hours.
        QDateTime moment(advance.date, QTime(9, 30).addMSecs(random.below(7 * 3600 * 1000)));
        QString number = AdvanceVoucher::voucherNumber(advance.date, moment.time());
        while (numbers.contains(number)) {
            moment = moment.addMSecs(1);
            number = AdvanceVoucher::voucherNumber(advance.date, moment.time());
        }
        numbers.insert(number);
        const QString reason = QString::fromLatin1(random.pick(kReasons));
        const QString date = advance.date.toString(Qt::ISODate);
        if (!step.run(advanceInsert, {advance.staffId, date, fromPaise(advance.amountPaise), reason})
            || !step.run(headerInsert, {number, date, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}))
            return false;
        for (const SalaryVoucher::Line &line : AdvanceVoucher::voucherLines(sourceFor(random), reason,
                                                                            advance.amountPaise)) {
            if (!step.run(lineInsert, {number, line.accountName, line.narration, fromPaise(line.debitPaise),
                                       fromPaise(line.creditPaise)}))
                return false;
            ++lines;
        }
        paid += advance.amountPaise;
    }
    step.report(QStringLiteral("%1 staff advances (₹ %2 in all) with their payment vouchers (%3 lines)")
                    .arg(advances.size())
                    .arg(formatMoney(fromPaise(paid)))
                    .arg(lines));
    return true;
}

const BenchData::StepRegistrar advances(450, "staff advances", writeAdvances);

} // namespace
