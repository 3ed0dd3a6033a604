// The sources the four financial statements read, gathered once: ledger heads, ordinary voucher sums, fees, salaries, advances.
#include "statements/statementsources.h"

#include "accounts/bookledgers.h"
#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/textformat.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace StatementSources {

namespace {

MoneySum amountOf(const QVariant &value)
{
    return MoneySum::ofRupees(value.toDouble());
}

// One single-row sum statement with the day bound to :asOn, only when its table exists.
bool readSums(const QSqlDatabase &db, const QString &table, const QString &sql, const QString &asOn,
              QList<MoneySum> *sums)
{
    if (!hasTable(db, table))
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    query.bindValue(QStringLiteral(":asOn"), asOn);
    if (!query.exec() || !query.next())
        return false;
    for (int column = 0; column < sums->size(); ++column)
        (*sums)[column] = amountOf(query.value(column));
    return true;
}

void readHeads(const QSqlDatabase &db, Sources *sources)
{
    QString sql;
    if (hasTable(db, QStringLiteral("account_heads"))) {
        sources->ledgerTable = LedgerTable::AccountHeads;
        sql = QStringLiteral("SELECT head_name, account_group, COALESCE(opening_balance, 0), balance_type, active "
                             "FROM account_heads ORDER BY id");
    } else {
        sources->ledgerTable = LedgerTable::Accounts;
        sql = QStringLiteral("SELECT account_name, account_type, COALESCE(opening_balance, 0), opening_type, NULL "
                             "FROM accounts ORDER BY id");
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return;
    sources->headsOk = true;
    sources->cashBank = CashBankLedgers::Rule();
    while (query.next()) {
        Head head;
        head.storedName = query.value(0).toString();
        head.name = cleanLedgerName(head.storedName);
        head.group = query.value(1).toString();
        head.opening = amountOf(query.value(2));
        head.sideIsNull = query.value(3).isNull();
        head.side = query.value(3).toString();
        if (sources->ledgerTable == LedgerTable::AccountHeads)
            head.active = query.value(4);
        if (!query.value(0).isNull())
            sources->cashBank.addHead(head.storedName, head.group);
        sources->heads << head;
    }
}

// The ledger the lines of a stored name are read on: the head it stands on
// by the one rule (HeadLines), so that lines another program wrote under
// another spelling of a head while this one runs count on that head at once;
// otherwise the name as stored.
QString ledgerOf(const HeadLines::Heads &heads, const QString &storedName)
{
    const QString head = heads.headOf(storedName);
    return head.isNull() ? storedName : head;
}

void readVouchers(const QSqlDatabase &db, const QString &asOn, const HeadLines::Heads &heads, Sources *sources)
{
    if (!hasTable(db, QStringLiteral("voucher_details")))
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT d.account_name, COALESCE(SUM(d.debit_amt), 0), COALESCE(SUM(d.credit_amt), 0) "
            "FROM voucher_details d JOIN voucher_headers h ON d.voucher_no = h.voucher_no "
            "WHERE NOT %1 AND h.voucher_no NOT LIKE 'FEE-%' "
            "AND h.voucher_date <= :asOn "
            "GROUP BY d.account_name ORDER BY d.account_name")
                           .arg(BookLedgers::payrollVoucherTest(QStringLiteral("h.voucher_no")))))
        return;
    query.bindValue(QStringLiteral(":asOn"), asOn);
    if (!query.exec())
        return;
    sources->vouchersOk = true;
    QHash<QString, qsizetype> byLedger;   // stored name read on -> its row
    bool joined = false;
    while (query.next()) {
        VoucherAccount account;
        account.storedName = query.value(0).isNull() ? QString() : ledgerOf(heads, query.value(0).toString());
        account.debit = amountOf(query.value(1));
        account.credit = amountOf(query.value(2));
        // Another spelling of a head joins the head's row.
        const auto known = query.value(0).isNull() ? byLedger.cend() : byLedger.constFind(account.storedName);
        if (known != byLedger.cend()) {
            VoucherAccount &head = sources->voucherAccounts[known.value()];
            head.debit += account.debit;
            head.credit += account.credit;
            joined = true;
            continue;
        }
        account.name = cleanLedgerName(account.storedName);
        // A line without a ledger name is no counterpart either.
        account.cashOrBankLine = query.value(0).isNull() || sources->cashBank.isCashOrBank(account.storedName);
        if (!query.value(0).isNull())
            byLedger.insert(account.storedName, sources->voucherAccounts.size());
        sources->voucherAccounts << account;
    }
    // In the order of the names read on, as the database orders texts (their
    // UTF-8 bytes), a NULL name first.
    if (joined) {
        std::stable_sort(sources->voucherAccounts.begin(), sources->voucherAccounts.end(),
                         [](const VoucherAccount &a, const VoucherAccount &b) {
                             if (a.storedName.isNull() || b.storedName.isNull())
                                 return a.storedName.isNull() && !b.storedName.isNull();
                             return a.storedName.toUtf8() < b.storedName.toUtf8();
                         });
    }
}

void readPayments(const QSqlDatabase &db, const QString &asOn, const HeadLines::Heads &heads, Sources *sources)
{
    if (!hasTable(db, QStringLiteral("voucher_details"))) {
        sources->paymentsOk = true;   // no voucher paid anything
        return;
    }
    const auto failed = [sources](const QSqlQuery &query) {
        sources->paymentsError = query.lastError().text();
    };
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            // The line's own number is tested (it equals its header's): the
            // few payroll lines are then found before the join, not after it.
            "SELECT d.account_name, UPPER(SUBSTR(d.voucher_no, 1, 4)), COALESCE(SUM(d.credit_amt), 0), "
            "COALESCE(SUM(d.debit_amt), 0) "
            "FROM voucher_details d JOIN voucher_headers h ON d.voucher_no = h.voucher_no "
            "WHERE %1 AND d.account_name IS NOT NULL "
            "AND d.account_name NOT IN (:advances, :salary) AND h.voucher_date <= :asOn "
            "GROUP BY d.account_name, 2 ORDER BY d.account_name")
                           .arg(BookLedgers::payrollVoucherTest(QStringLiteral("d.voucher_no"))))) {
        failed(query);
        return;
    }
    // Payroll's own ledgers, as its vouchers write them.
    query.bindValue(QStringLiteral(":advances"), QString::fromLatin1(BookLedgers::kAdvanceLedger));
    query.bindValue(QStringLiteral(":salary"), QString::fromLatin1(BookLedgers::kSalaryLedger));
    query.bindValue(QStringLiteral(":asOn"), asOn);
    if (!query.exec()) {
        failed(query);
        return;
    }
    sources->paymentsOk = true;
    while (query.next()) {
        const LedgerPayment payment{ledgerOf(heads, query.value(0).toString()),
                                    amountOf(query.value(2)) - amountOf(query.value(3))};
        if (payment.amount.isZero())
            continue;
        if (query.value(1).toString() == QLatin1String(BookLedgers::kAdvanceVoucherPrefix))
            sources->advancePayments << payment;
        else
            sources->salaryPayments << payment;
    }
}

} // namespace

QString cleanLedgerName(const QString &name)
{
    return BookLedgers::statementName(name);
}

QString Sources::groupOf(const QString &name, bool *found) const
{
    const auto it = m_headByStoredName.constFind(name);
    *found = it != m_headByStoredName.constEnd();
    return *found ? heads.at(it.value()).group : QString();
}

Sources gather(const QSqlDatabase &db, const QDate &asOn, Payroll payroll)
{
    Sources sources;
    sources.asOn = asOn;
    if (!db.isOpen())
        return sources;
    const QString day = toStoredDate(asOn);
    readHeads(db, &sources);
    for (int index = sources.heads.size() - 1; index >= 0; --index)
        sources.m_headByStoredName.insert(sources.heads.at(index).storedName, index);   // the first row wins
    // A failed read of the heads leaves every name as stored.
    const HeadLines::Heads lineHeads = HeadLines::Heads::load(db);
    readVouchers(db, day, lineHeads, &sources);
    if (payroll == Payroll::WithPayingLedgers)
        readPayments(db, day, lineHeads, &sources);

    QList<MoneySum> fees{MoneySum()};
    sources.feesOk = readSums(db, QStringLiteral("fee_receipts"),
                              LedgerBalance::feesUpToSql(),
                              day, &fees);
    sources.fees = fees.at(0);

    QList<MoneySum> salaries{MoneySum(), MoneySum()};
    sources.salariesOk = readSums(db, QStringLiteral("monthly_salary_generation"),
                                  QStringLiteral("SELECT COALESCE(SUM(net_paid), 0), COALESCE(SUM(loan_deduction), 0) "
                                                 "FROM monthly_salary_generation WHERE process_date <= :asOn"),
                                  day, &salaries);
    sources.netPaid = salaries.at(0);
    sources.loanDeduction = salaries.at(1);

    QList<MoneySum> advances{MoneySum()};
    sources.advancesOk = readSums(db, QStringLiteral("staff_advance"),
                                  QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM staff_advance WHERE advance_date <= :asOn"),
                                  day, &advances);
    sources.advances = advances.at(0);
    return sources;
}

Sources gather(const QSqlDatabase &db, Payroll payroll)
{
    return gather(db, Clock::today(), payroll);
}

} // namespace StatementSources
