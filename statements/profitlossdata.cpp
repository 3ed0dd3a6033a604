// The income and expenditure statement's figures: one balance per ledger name, keyword classes, income and expense rows, net result.
#include "statements/profitlossdata.h"

#include "accounts/bookledgers.h"
#include "core/textformat.h"

#include <QDate>

namespace ProfitLossData {

namespace {

// A plain substring test that is case-sensitive, so every caller passes lower-cased text. The stem
// "liabilit" matches both "liability" and "liabilities".
bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// The keywords of each class, on the lower-cased group and name: the
// keyword classes and a head's group read the same lists.
bool hasAssetGroupWord(const QString &g)
{
    return containsAny(g, {"bank", "cash", "asset"});
}

bool hasLiabilityGroupWord(const QString &g)
{
    return containsAny(g, {"liabilit", "payable", "loan", "capital", "equity", "suspense"});
}

bool hasIncomeGroupWord(const QString &g)
{
    return containsAny(g, {"income", "revenue", "sales"});
}

// The name's asset words other than "cash" and "bank", which for a head the
// cash and bank rule has already weighed.
bool hasHeldAssetNameWord(const QString &n)
{
    return containsAny(n, {"advance", "computer", "furniture", "building", "receivable"});
}

} // namespace

bool isCreditBalanceType(const QString &balanceType)
{
    // The text is trimmed first, so " cr " counts as credit, and so does "Current Liability".
    // "Dr", an empty text and anything else count as debit.
    const QString side = balanceType.trimmed();
    return side.compare(QLatin1String("Cr"), Qt::CaseInsensitive) == 0
        || side.contains(QLatin1String("Liability"), Qt::CaseInsensitive) || side == QLatin1String("-");
}

void addHeads(const StatementSources::Sources &sources, Ledgers *ledgers, MoneySum *debitOpenings,
              MoneySum *creditOpenings)
{
    // The first pass covers every head with a stored name, active or not. A later head with the
    // same cleaned name replaces the group only while the kept one is blank after trimming.
    for (const StatementSources::Head &head : sources.heads) {
        if (head.storedName.isNull())
            continue;
        if (ledgers->headGroups.value(head.name).trimmed().isEmpty())
            ledgers->headGroups.insert(head.name, head.group);
    }
    // With the older accounts table, the heads give only their groups (and so their class), and no
    // opening enters a balance.
    if (sources.ledgerTable != StatementSources::LedgerTable::AccountHeads)
        return;
    for (const StatementSources::Head &head : sources.heads) {
        // A NULL active, or any value other than 1 such as 0, leaves the head out of balances and
        // groups, though headGroups still has it.
        if (head.active.isNull() || head.active.toInt() != 1)
            continue;
        const QString group = head.group.trimmed();
        if (ledgers->groups.value(head.name).isEmpty())
            ledgers->groups.insert(head.name, group);
        const bool credit = isCreditBalanceType(head.side);
        // Credit openings are subtracted and debit openings added: 500 Cr gives -500 and 500 Dr
        // gives +500. The separate opening sums stay positive on their own side.
        ledgers->balances[head.name] += credit ? -head.opening : head.opening;
        if (credit && creditOpenings)
            *creditOpenings += head.opening;
        if (!credit && debitOpenings)
            *debitOpenings += head.opening;
    }
}

void setGroupIfNone(Ledgers *ledgers, const QString &name, const QString &group)
{
    // This is a contains test, so a name that already has an empty group keeps it. addHeads, by
    // contrast, replaces an empty group.
    if (!ledgers->groups.contains(name))
        ledgers->groups.insert(name, group);
}

void addVoucherLines(const StatementSources::Sources &sources, Ledgers *ledgers)
{
    for (const StatementSources::VoucherAccount &account : sources.voucherAccounts) {
        // Lines add to any opening already stored under the same cleaned name. Debits of 1000 and
        // credits of 300 on a head opened at 500 Cr leave +200.
        ledgers->balances[account.name] += account.debit - account.credit;
        setGroupIfNone(ledgers, account.name, QStringLiteral("Voucher Account"));
    }
}

bool isAssetClass(const QString &group, const QString &name)
{
    const QString g = group.toLower(), n = name.toLower();
    return hasAssetGroupWord(g) || containsAny(n, {"cash", "bank"}) || hasHeldAssetNameWord(n);
}

bool isLiabilityClass(const QString &group, const QString &name)
{
    const QString g = group.toLower(), n = name.toLower();
    return hasLiabilityGroupWord(g) || containsAny(n, {"capital", "loan", "payable", "equity", "suspense"});
}

bool isIncomeClass(const QString &group, const QString &name)
{
    const QString g = group.toLower(), n = name.toLower();
    return hasIncomeGroupWord(g) || containsAny(n, {"fee", "collection", "revenue", "interest"});
}

LedgerClass headClass(const QString &name, const QString &group)
{
    // The shared cash and bank rule is consulted before any group word, so it outranks a group
    // such as "Expenses".
    if (CashBankLedgers::isCashOrBankHead(name, group))
        return LedgerClass::Asset;
    const QString g = group.toLower(), n = name.toLower();
    // When groupDecides holds but no group word matches, the tests fall through to the name below.
    if (CashBankLedgers::groupDecides(group)) {
        if (hasAssetGroupWord(g))
            return LedgerClass::Asset;
        if (hasLiabilityGroupWord(g))
            return LedgerClass::Liability;
        if (hasIncomeGroupWord(g))
            return LedgerClass::Income;
        if (containsAny(g, {"expens", "expend"}))
            return LedgerClass::Expense;
    }
    // The tests on the name leave out "cash" and "bank". The liability and income tests that
    // follow read the group words as well as the name.
    if (hasHeldAssetNameWord(n))
        return LedgerClass::Asset;
    if (isLiabilityClass(group, name))
        return LedgerClass::Liability;
    if (isIncomeClass(group, name))
        return LedgerClass::Income;
    return LedgerClass::Expense;
}

LedgerClass keywordClass(const QString &group, const QString &name, KeywordOrder order)
{
    // Only IncomeFirst puts income ahead of asset. A non-head "Bank Interest" is income here but
    // an asset under AssetFirst, because its name contains "bank".
    if (order == KeywordOrder::IncomeFirst && isIncomeClass(group, name))
        return LedgerClass::Income;
    if (isAssetClass(group, name))
        return LedgerClass::Asset;
    if (isLiabilityClass(group, name))
        return LedgerClass::Liability;
    if (isIncomeClass(group, name))
        return LedgerClass::Income;
    return LedgerClass::Expense;
}

LedgerClass Ledgers::classOf(const QString &name, KeywordOrder order) const
{
    // A name found in headGroups is classed as a head even when its group is empty. Other names
    // fall back to the recorded group, which is empty if none was set.
    const auto head = headGroups.constFind(name);
    return head != headGroups.constEnd() ? headClass(name, head.value()) : keywordClass(groupOf(name), name, order);
}

Statement compute(const StatementSources::Sources &sources)
{
    Ledgers ledgers;
    // compute needs no opening sums, so both pointers stay null.
    addHeads(sources, &ledgers);
    addVoucherLines(sources, &ledgers);
    // Fees are a credit on the fee ledger, added only when the read succeeded and the sum is above
    // zero.
    if (sources.feesOk && sources.fees.paise() > 0) {
        ledgers.balances[QString::fromUtf8(BookLedgers::kFeeIncome)] -= sources.fees;
        setGroupIfNone(&ledgers, QString::fromUtf8(BookLedgers::kFeeIncome), QStringLiteral("Income"));
    }
    // Gross salary is net pay plus loan deductions, for example 38000 + 2000 = 40000, debited to
    // the salary ledger.
    const MoneySum grossSalary = sources.netPaid + sources.loanDeduction;
    if (sources.salariesOk && grossSalary.paise() > 0) {
        ledgers.balances[QString::fromUtf8(BookLedgers::kSalaryLedger)] += grossSalary;
        setGroupIfNone(&ledgers, QString::fromUtf8(BookLedgers::kSalaryLedger), QStringLiteral("Expense"));
    }

    // Whole paise: only a balance that rounds to zero is settled. A tolerance
    // of one paisa put a payment of 0.01 among the incomes as a reversal of
    // -0.01.
    Statement statement;
    // Each row stores its rounded paise, while the totals add the unrounded balances.
    const auto income = [&statement](const QString &name, const MoneySum &amount) {
        statement.incomes << Row{name, amount.paise()};
        statement.income += amount;
    };
    const auto expense = [&statement](const QString &name, const MoneySum &amount) {
        statement.expenses << Row{name, amount.paise()};
        statement.expense += amount;
    };
    // QMap walks its keys in ascending order, which puts both lists in name order.
    for (auto it = ledgers.balances.cbegin(); it != ledgers.balances.cend(); ++it) {
        const QString &name = it.key();
        const MoneySum &balance = it.value();
        const qint64 paise = balance.paise();
        if (paise == 0)
            continue;
        switch (ledgers.classOf(name, KeywordOrder::IncomeFirst)) {
        case LedgerClass::Income:
            // An income ledger normally carries a credit (negative) balance: -5000 shows as income
            // 5000. A debit of +200 shows as the expense "… (Refund/Adj)" 200.
            if (paise < 0)
                income(name, -balance);
            else
                expense(name + QStringLiteral(" (Refund/Adj)"), balance);
            break;
        case LedgerClass::Asset:
        case LedgerClass::Liability:
            break;   // the balance sheet shows it
        case LedgerClass::Expense:
            // An expense ledger with a credit balance of -150 shows as the income "… (Reversal)"
            // 150.
            if (paise > 0)
                expense(name, balance);
            else
                income(name + QStringLiteral(" (Reversal)"), -balance);
            break;
        }
    }
    return statement;
}

QString expenseLabel(qint64 paise)
{
    return QString::fromUtf8(kExpensePrefix) + formatMoney(fromPaise(paise));
}

QString incomeLabel(qint64 paise)
{
    return QString::fromUtf8(kIncomePrefix) + formatMoney(fromPaise(paise));
}

QString netResultText(qint64 netPaise)
{
    // Zero counts as a surplus. A deficit shows its magnitude, so -38500 paise appears as 385.00
    // after the loss words.
    if (netPaise >= 0)
        return QStringLiteral("Net Result: ✨ SURPLUS / PROFIT (+): ₹ ") + formatMoney(fromPaise(netPaise));
    return QStringLiteral("Net Result: 📉 DEFICIT / LOSS (-): ₹ ") + formatMoney(fromPaise(-netPaise));
}

QString netResultStyle(qint64 netPaise)
{
    const QString colour = netPaise >= 0 ? QStringLiteral("#1b5e20") : QStringLiteral("#d35400");
    return QStringLiteral("color: %1; font-weight: bold; font-size: 11pt; border: 2px solid %1; padding: 5px;")
        .arg(colour);
}

QString exportFileName(const QDate &today)
{
    return QStringLiteral("Profit_Loss_Statement_%1.csv").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QString withoutPrefix(const QString &label, const QString &prefix)
{
    // The label is copied because it is const. remove deletes every occurrence of the prefix, not
    // just the leading one.
    QString text = label;
    return text.remove(prefix);
}

SpreadsheetRow headAmountRecord(const QStringList &cells)
{
    // A row with fewer than two cells gets "0.00". value(0) returns an empty name when the row has
    // no cells at all.
    const QString amount = cells.size() > 1 ? cells.at(1) : QStringLiteral("0.00");
    return SpreadsheetRow{cells.value(0), SpreadsheetCell::figure(amount)};
}

QList<SpreadsheetRow> csvRecords(const QDate &today, const QList<QStringList> &incomeRows,
                                 const QList<QStringList> &expenseRows, const QString &incomeText,
                                 const QString &expenseText, const QString &netText)
{
    QList<SpreadsheetRow> records;
    // The sheet opens with a title, the generation date, a blank row, the incomes banner and the
    // column headings.
    records << SpreadsheetRow{QStringLiteral("PROFIT & LOSS (INCOME & EXPENDITURE) STATEMENT")}
            << SpreadsheetRow{QStringLiteral("Generated On:"), displayDate(today)} << SpreadsheetRow{}
            << SpreadsheetRow{QStringLiteral("--- INCOMES & REVENUES ---")}
            << SpreadsheetRow{QStringLiteral("Income Head Name"), QStringLiteral("Amount (Rs)")};
    for (const QStringList &row : incomeRows)
        records << headAmountRecord(row);
    records << SpreadsheetRow{QStringLiteral("TOTAL INCOMES:"),
                              SpreadsheetCell::figure(withoutPrefix(incomeText, QString::fromUtf8(kIncomePrefix)))}
            << SpreadsheetRow{} << SpreadsheetRow{QStringLiteral("--- EXPENSES & EXPENDITURES ---")}
            << SpreadsheetRow{QStringLiteral("Expense Head Name"), QStringLiteral("Amount (Rs)")};
    for (const QStringList &row : expenseRows)
        records << headAmountRecord(row);
    records << SpreadsheetRow{QStringLiteral("TOTAL EXPENSES:"),
                              SpreadsheetCell::figure(withoutPrefix(expenseText, QString::fromUtf8(kExpensePrefix)))}
            << SpreadsheetRow{}
            << SpreadsheetRow{QStringLiteral("FINAL RESULT:"), withoutPrefix(netText, QString::fromUtf8(kNetPrefix))};
    return records;
}

} // namespace ProfitLossData
