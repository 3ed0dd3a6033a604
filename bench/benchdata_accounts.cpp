// Benchmark school, account books: five cash and bank heads and ten years of receipt and payment vouchers.
#include "bench/benchdata.h"

#include "accounts/ledgerstore.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// One ledger head to create: the name and group go into both the account_heads and accounts
// tables, and the opening balance is entered on the debit side.
struct HeadSeed
{
    const char *name;
    const char *group;
    double opening;
    // The five weights add up to exactly 100, so a roll from 0 to 99 always stops on one of the
    // heads in the walk below.
    int weight;   // share of the vouchers, out of 100
};

// The three heads every file is seeded with, and two the office added.
const HeadSeed kHeads[] = {
    {"Cash Account", "Cash in Hand", 250000, 45},
    {"HDFC Bank Account", "Bank Accounts", 1500000, 20},
    {"ICICI Bank Account", "Bank Accounts", 400000, 5},
    {"Petty Cash", "Cash in Hand", 20000, 10},
    {"SBI Bank Account", "Bank Accounts", 800000, 20},
};

// Voucher entry's remarks categories, split by the side they usually fall on.
const char *const kReceiptCategories[] = {"Tuition Fees", "Admission Fees", "Exam Fees", "Hostel Fees",
                                          "Library Fees/Fines", "Campus Event / Activity", "Other"};
const char *const kPaymentCategories[] = {"Marketing", "Computer & Assets", "Furniture & Fixtures", "Office Equipment",
                                          "Stationery", "Maintenance", "Electricity", "Water Bill", "Internet Expense",
                                          "Printing Expense", "Transport Expense", "Teacher / Staff Salary", "Other"};
const char *const kPayers[] = {"Parent", "Alumni Association", "PTA", "Exam Board Refund", "Hostel Warden",
                               "Library Desk", "Sports Club", "Canteen Contractor", ""};
const char *const kPayees[] = {"Sharma Stationers", "City Electricity Board", "Jal Board", "Fastnet Broadband",
                               "Apex Printers", "Metro Motors", "Woodcraft Furniture", "TechZone Computers",
                               "Daily News Ads", "Ravi Electricals", "Office Supplies Co.", ""};

// At 40 students per class this is 20 × 40 / 200 = 4 vouchers on an average working day.
constexpr int kVouchersPerSchoolDay = 20;   // at scale 1

// Stops and returns false at the first statement that fails.
bool writeAccountBooks(BenchData::StepContext &step)
{
    BenchData::Random &random = step.random();
    // Every head is stamped as created and updated at nine in the morning of the first day.
    const QString firstMorning = step.firstDay().toString(Qt::ISODate) + QStringLiteral(" 09:00:00");

    // The heads as the ledger head master keeps them, and their copy.
    if (!step.exec(LedgerStore::accountHeadsTableStatement()))
        return false;
    QSqlQuery headInsert, accountInsert;
    if (!step.prepare(headInsert, QStringLiteral(
                          "INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, notes, "
                          "active, created_at, updated_at) VALUES (?, ?, ?, 'Asset/Receivable (+)', '', 1, ?, ?)"))
        || !step.prepare(accountInsert, QStringLiteral(
                             "INSERT INTO accounts (account_name, account_type, opening_balance, opening_type, notes) "
                             "VALUES (?, ?, ?, 'Dr', '')")))
        return false;
    for (const HeadSeed &head : kHeads) {
        const QString name = QString::fromLatin1(head.name);
        const QString group = QString::fromLatin1(head.group);
        if (!step.run(headInsert, {name, group, head.opening, firstMorning, firstMorning})
            || !step.run(accountInsert, {name, group, head.opening}))
            return false;
    }

    // Vouchers as voucher entry posts them: a header and two lines, the
    // first on a head, the second on a remarks category. Numbers go on from
    // the highest header id, whatever wrote it (salaries and advances too).
    const QVariantList lastId = step.column(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM voucher_headers"));
    // The counter continues from the highest voucher_headers id rather than restarting each month.
    // If the table is empty, the first voucher gets 0001.
    qint64 counter = lastId.isEmpty() ? 0 : lastId.first().toLongLong();
    QSqlQuery headerInsert, lineInsert;
    if (!step.prepare(headerInsert, QStringLiteral(
                          "INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, remarks, "
                          "total_amount, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"))
        || !step.prepare(lineInsert, QStringLiteral(
                             "INSERT INTO voucher_details (voucher_no, line_no, account_name, narration, debit_amt, "
                             "credit_amt, paid_to, received_from) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;

    // The average number of vouchers per working day grows with the number of students per class.
    const double rate = double(kVouchersPerSchoolDay) * step.shape().studentsPerClass / 200.0;
    qint64 vouchers = 0;
    for (QDate day = step.firstDay(); day <= step.lastDay(); day = day.addDays(1)) {
        // No vouchers are written on Sundays.
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        // Busier and quieter days around the average.
        const double expected = rate * (75 + random.below(51)) / 100.0;
        int count = int(std::floor(expected));
        // The fractional part becomes an extra voucher with matching odds. An expected 3.7 gives 3
        // vouchers, plus a fourth when the draw is under 700.
        if (random.below(1000) < int((expected - count) * 1000))
            ++count;
        const QString date = day.toString(Qt::ISODate);
        for (int i = 0; i < count; ++i) {
            int roll = random.below(100);
            const HeadSeed *head = &kHeads[0];
            // This walks the weights by subtracting each one until the roll falls below a head's
            // weight. A roll of 72 goes 72 → 27 → 7 → 2 and lands on Petty Cash, since 2 < 10.
            for (const HeadSeed &candidate : kHeads) {
                head = &candidate;
                if (roll < candidate.weight)
                    break;
                roll -= candidate.weight;
            }
            // A roll under 45 makes the voucher a receipt; otherwise it is a payment.
            const bool receipt = random.below(100) < 45;
            const QString headName = QString::fromLatin1(head->name);
            const QString category = QString::fromLatin1(receipt ? random.pick(kReceiptCategories)
                                                                 : random.pick(kPaymentCategories));
            const QString party = QString::fromLatin1(receipt ? random.pick(kPayers) : random.pick(kPayees));
            // Amounts are whole multiples of ten rupees. Receipts start at 500 and payments at
            // 100.
            const double amount = receipt ? 500.0 + 10.0 * random.below(1951) : 100.0 + 10.0 * random.below(1491);
            // The number has the form VCH-yyyyMM-NNNN. The counter is padded to four digits and
            // keeps growing across months.
            const QString number = QStringLiteral("VCH-%1-%2").arg(day.toString(QStringLiteral("yyyyMM")))
                                       .arg(++counter, 4, 10, QLatin1Char('0'));
            // The hour spreads the day's vouchers over eight office hours by integer division.
            // With 4 vouchers they fall at hours 9, 11, 13 and 15.
            const QString createdAt = QStringLiteral("%1 %2:%3:00").arg(date)
                                          .arg(9 + i * 8 / std::max(1, count), 2, 10, QLatin1Char('0'))
                                          .arg(random.below(60), 2, 10, QLatin1Char('0'));
            if (!step.run(headerInsert, {number, date, receipt ? QStringLiteral("Receipt") : QStringLiteral("Payment"),
                                         party, category, amount, createdAt})
                || !step.run(lineInsert, {number, 1, headName, party + QStringLiteral(" - ") + category,
                                          receipt ? amount : 0.0, receipt ? 0.0 : amount, party, party})
                || !step.run(lineInsert, {number, 2, category, headName + QStringLiteral(" Trans. To ") + party,
                                          receipt ? 0.0 : amount, receipt ? amount : 0.0, party, party}))
                return false;
            ++vouchers;
        }
    }
    // The line count is exactly twice the voucher count, because every voucher gets two lines.
    step.report(QStringLiteral("%1 receipt and payment vouchers (%2 lines) on %3 ledger heads")
                    .arg(vouchers)
                    .arg(vouchers * 2)
                    .arg(int(sizeof kHeads / sizeof kHeads[0])));
    return true;
}

// Registers writeAccountBooks as the "accounts" step with the number 600.
const BenchData::StepRegistrar accountBooks(600, "accounts", writeAccountBooks);

} // namespace
