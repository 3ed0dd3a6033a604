// The income and expenditure statement's figures: one balance per ledger name, keyword classes, income and expense rows, net result.
#pragma once

#include "core/csv.h"
#include "statements/statementsources.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ProfitLossData {

// ---- Ledger gathering (shared with the balance sheet) ---------------------------

// The four classes a statement sorts a ledger into.
enum class LedgerClass { Asset, Liability, Income, Expense };

// Which keyword class wins for a ledger that is no head: income and
// expenditure tests income first, the balance sheet asset, then liability,
// then income.
enum class KeywordOrder { IncomeFirst, AssetFirst };

// One signed balance per cleaned ledger name (debit +, credit -), walked in
// ascending code-unit order, and the group of each name; besides, the group
// of every ledger head (active or not), by cleaned name.
struct Ledgers
{
    QMap<QString, MoneySum> balances;   // as the sources hold them; rounded when placed
    QHash<QString, QString> groups;
    QHash<QString, QString> headGroups;
    QString groupOf(const QString &name) const { return groups.value(name); }
    // A head by its group (headClass), any other name by the keywords of its
    // name and recorded group in the statement's order.
    LedgerClass classOf(const QString &name, KeywordOrder order) const;
};

// A head's opening is on the credit side when its balance type, trimmed,
// equals "Cr" (any case), contains "Liability" (any case) or equals "-".
bool isCreditBalanceType(const QString &balanceType);

// The active heads (active = 1) of account_heads: each opening on its side,
// the first non-empty group of a name kept. The debit and credit openings
// are summed separately for the balance sheet. Every head read (active or
// not; the ledger accounts where there is no account_heads) is recorded in
// headGroups, the first non-empty group of a cleaned name kept.
void addHeads(const StatementSources::Sources &sources, Ledgers *ledgers, MoneySum *debitOpenings = nullptr,
              MoneySum *creditOpenings = nullptr);
// Every ordinary voucher line (cash and bank lines included): debit - credit;
// a name with no group yet gets "Voucher Account".
void addVoucherLines(const StatementSources::Sources &sources, Ledgers *ledgers);
// Sets a name's group only when it has none.
void setGroupIfNone(Ledgers *ledgers, const QString &name, const QString &group);

// Keyword classes on the lower-cased group and name.
bool isAssetClass(const QString &group, const QString &name);
bool isLiabilityClass(const QString &group, const QString &name);
bool isIncomeClass(const QString &group, const QString &name);

// The class of a ledger head. Its group decides, as it does for the books:
//  1. a cash or bank head by the shared rule (CashBankLedgers) is an asset;
//  2. a group naming a class is that class, tested in the order asset
//     ("asset"), liability, income, expense ("expens", "expend"), with the
//     group words of the keyword classes;
//  3. a group that names none (blank, "Legacy / Imported", "Utilities")
//     leaves the keyword classes of the name to decide, asset first, except
//     the name's "cash" and "bank": the rule has already said the head holds
//     no cash or bank money;
//  4. otherwise an expense.
// Both statements class a head alike, so that the net result of income and
// expenditure is the profit or loss the balance sheet carries. So "SBI Fee
// Collection A/c" in "Bank Accounts" is an asset and "Bank Charges" in
// "Expenses" an expense, whatever their names say.
LedgerClass headClass(const QString &name, const QString &group);

// The class of a ledger that is no head (a voucher category such as
// "Stationery" or "Tuition Fees", or a fixed ledger of the statements): the
// keyword classes on its group and name in the given order, else expense.
LedgerClass keywordClass(const QString &group, const QString &name, KeywordOrder order);

// ---- The statement -----------------------------------------------------------------

struct Row
{
    QString name;
    qint64 amountPaise = 0;   // the ledger's balance rounded to the paisa
};

// The totals add the ledgers' balances as the sources hold them and are
// rounded once, as every book rounds a total.
struct Statement
{
    QList<Row> incomes;    // in name order
    QList<Row> expenses;   // in name order
    MoneySum income;
    MoneySum expense;
    qint64 incomePaise() const { return income.paise(); }
    qint64 expensePaise() const { return expense.paise(); }
    qint64 netPaise() const { return (income - expense).paise(); }
};

// Heads, voucher lines, fees (income on "School Fee Collection") and
// salaries (net + loan deduction, expense on "Staff Salary"), placed by
// classOf (income first among the keywords): asset and liability classes
// left out, an income on the credit side or an expense on the debit side as
// such, the other side as " (Refund/Adj)" or " (Reversal)". Only a balance
// that rounds to zero is left out: one paisa is money on its own side like
// any amount.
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

// One (head name, amount) row of a statement's CSV file from the cells the
// screen shows: the name text, the amount a figure ("0.00" when the row
// shows none). The balance sheet writes its rows the same way.
SpreadsheetRow headAmountRecord(const QStringList &cells);

// The CSV file's records from what the screen shows: rows are (name, amount)
// cell texts; the labels as shown. The amounts and totals are figures, the
// names, labels and the result's words text.
QList<SpreadsheetRow> csvRecords(const QDate &today, const QList<QStringList> &incomeRows,
                                 const QList<QStringList> &expenseRows, const QString &incomeLabel,
                                 const QString &expenseLabel, const QString &netLabel);

} // namespace ProfitLossData
