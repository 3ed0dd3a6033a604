// The income and expenditure statement's figures: one balance per ledger name, keyword classes, income and expense rows, net result.
#pragma once

#include "statements/statementsources.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ProfitLossData {

// ---- Ledger gathering (shared with the balance sheet) ---------------------------

// One signed balance per cleaned ledger name (debit +, credit -), walked in
// ascending code-unit order, and the group of each name.
struct Ledgers
{
    QMap<QString, qint64> balances;
    QHash<QString, QString> groups;
    QString groupOf(const QString &name) const { return groups.value(name); }
};

// A head's opening is on the credit side when its balance type, trimmed,
// equals "Cr" (any case), contains "Liability" (any case) or equals "-".
bool isCreditBalanceType(const QString &balanceType);

// The active heads (active = 1) of account_heads: each opening on its side,
// the first non-empty group of a name kept. The debit and credit openings
// are summed separately for the balance sheet.
void addHeads(const StatementSources::Sources &sources, Ledgers *ledgers, qint64 *debitOpenings = nullptr,
              qint64 *creditOpenings = nullptr);
// Every ordinary voucher line (cash and bank lines included): debit - credit;
// a name with no group yet gets "Voucher Account".
void addVoucherLines(const StatementSources::Sources &sources, Ledgers *ledgers);
// Sets a name's group only when it has none.
void setGroupIfNone(Ledgers *ledgers, const QString &name, const QString &group);

// Keyword classes on the lower-cased group and name.
bool isAssetClass(const QString &group, const QString &name);
bool isLiabilityClass(const QString &group, const QString &name);
bool isIncomeClass(const QString &group, const QString &name);

// The fixed ledgers.
inline constexpr char kFeeLedger[] = "School Fee Collection";
inline constexpr char kSalaryLedger[] = "Staff Salary";

// ---- The statement -----------------------------------------------------------------

struct Row
{
    QString name;
    qint64 amountPaise = 0;
};

struct Statement
{
    QList<Row> incomes;    // in name order
    QList<Row> expenses;   // in name order
    qint64 incomePaise = 0;
    qint64 expensePaise = 0;
    qint64 netPaise() const { return incomePaise - expensePaise; }
};

// Heads, voucher lines, fees (income on "School Fee Collection") and
// salaries (net + loan deduction, expense on "Staff Salary"), placed: income
// class first, asset and liability classes left out, the rest expense.
Statement compute(const StatementSources::Sources &sources);

// ---- Texts ---------------------------------------------------------------------------

inline constexpr char kExpensePrefix[] = "Total Expenses: ₹ ";
inline constexpr char kIncomePrefix[] = "Total Incomes: ₹ ";
inline constexpr char kNetPrefix[] = "Net Result: ";
QString expenseLabel(qint64 paise);
QString incomeLabel(qint64 paise);
// "Net Result: ✨ SURPLUS / PROFIT (+): ₹ 10.00" or "Net Result: 📉 DEFICIT / LOSS (-): ₹ 38500.00".
QString netResultText(qint64 netPaise);
QString netResultStyle(qint64 netPaise);

// "Profit_Loss_Statement_2026-04-14.csv".
QString exportFileName(const QDate &today);

// A label without its prefix; the label itself when it lacks it.
QString withoutPrefix(const QString &label, const QString &prefix);

// The CSV file's records from what the screen shows: rows are (name, amount)
// cell texts; the labels as shown.
QList<QStringList> csvRecords(const QDate &today, const QList<QStringList> &incomeRows,
                              const QList<QStringList> &expenseRows, const QString &incomeLabel,
                              const QString &expenseLabel, const QString &netLabel);

} // namespace ProfitLossData
