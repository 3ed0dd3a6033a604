// The balance sheet's figures: ledgers with the cash side of fees, advances and salaries, the opening difference, placement, the profit and loss block and the tally.
#pragma once

#include "core/csv.h"
#include "statements/statementsources.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace BalanceSheetData {

inline constexpr char kSuspenseRow[] = "⚠️ Ledger Discrepancy / Suspense A/c";

struct Row
{
    enum Kind { Ledger, BlockHeader, BlockIncome, BlockExpense, BlockResult, Suspense };
    Kind kind = Ledger;
    QString label;
    qint64 amountPaise = 0;   // no amount on a block header
    bool bold = false;        // ledger rows whose name holds "Capital" or "Equity"
};

// Each row shows its figure rounded to the paisa; the totals and the
// difference add the ledgers' balances as the sources hold them and are
// rounded once, as every book rounds a total.
struct Sheet
{
    QList<Row> liabilities;
    QList<Row> assets;
    qint64 liabilitiesPaise = 0;
    qint64 assetsPaise = 0;
    bool hasBlock = false;
    bool loss = false;             // the block stands among the assets
    qint64 differencePaise = 0;    // liabilities - assets before the suspense row
    bool tallied() const { return differencePaise == 0; }
};

// Heads and their opening difference, voucher lines, and the double entry of
// fees (cash and "School Fee Collection"), advances ("Staff Advances" and the
// paying ledger) and salaries ("Staff Salary", the paying ledger for the net,
// "Staff Advances" for the recovery); placed by class (a head by its group,
// the keywords of any other name with the asset class first).
// The sources are gathered with the paying ledgers (without them, advances
// and net salaries all leave "Cash Account").
Sheet compute(const StatementSources::Sources &sources);

// ---- Texts ---------------------------------------------------------------------------

inline constexpr char kLiabilitiesPrefix[] = "Total Liabilities & Capital: ₹ ";
inline constexpr char kAssetsPrefix[] = "Total Assets & Properties: ₹ ";
QString liabilitiesLabel(qint64 paise);
QString assetsLabel(qint64 paise);
QString statusTitle(bool tallied);
QString statusStyle(bool tallied);

// The part of a total label after its first "₹", trimmed (the whole text without one).
QString labelFigure(const QString &label);

// "Balance_Sheet_2026-04-14.csv".
QString exportFileName(const QDate &today);

// The CSV file's records from what the screen shows: the amounts and totals
// are figures, the head names and labels text.
QList<SpreadsheetRow> csvRecords(const QDate &today, const QList<QStringList> &liabilityRows,
                                 const QList<QStringList> &assetRows, const QString &liabilitiesLabel,
                                 const QString &assetsLabel, const QString &status);

} // namespace BalanceSheetData
