// The cash flow statement's figures: the cash and bank opening, operating, investing and financing flows, their nets and the closing.
#pragma once

#include "core/csv.h"
#include "statements/statementsources.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace CashFlowData {

QStringList columnHeaders();

// One entry of a section: money in and money out, as the sources hold them.
// Every figure shown (an entry, a section's net, the opening, the net change,
// the closing) is its exact sum rounded once.
struct Flow
{
    QString name;
    MoneySum in;
    MoneySum out;
    qint64 inPaise() const { return in.paise(); }
    qint64 outPaise() const { return out.paise(); }
};

struct Section
{
    QList<Flow> entries;   // ascending name (code units)
    MoneySum net;
    qint64 netPaise() const { return net.paise(); }
};

struct Statement
{
    MoneySum opening;
    Section operating;
    Section investing;
    Section financing;
    MoneySum netChange() const { return operating.net + investing.net + financing.net; }
    MoneySum closing() const { return opening + netChange(); }
    qint64 openingPaise() const { return opening.paise(); }
    qint64 netChangePaise() const { return netChange().paise(); }
    qint64 closingPaise() const { return closing().paise(); }
};

// An opening is on the credit side when its side text as stored (NULL reads
// "Dr", blanks kept) contains "Cr" (any case), equals "-" or contains
// "Liabilit" (any case).
bool isCreditSide(const QString &side, bool isNull);

enum class SectionKind { Operating, Investing, Financing };
// Investing when the group holds "Asset" or "Property" or the name
// "Computer"; else financing when the group holds "Capital", "Liabilit" or
// "Loan"; else operating (letter case ignored).
SectionKind sectionOf(const QString &group, const QString &name);

// The opening of the cash and bank ledgers (every amount, on its side),
// fees, advances and net salaries as operating flows, and the counterpart
// lines of ordinary vouchers in their sections. Entries of equal names in a
// section are added together.
Statement compute(const StatementSources::Sources &sources);

// ---- What the table shows ------------------------------------------------------------

struct TableRow
{
    enum Kind { Opening, Heading, FlowRow, Closing };
    Kind kind = FlowRow;
    QString particulars;
    qint64 inPaise = 0;
    qint64 outPaise = 0;
    qint64 balancePaise = 0;   // opening and closing rows
};
// Opening, heading A, operating entries and net, B and C when they have
// entries, closing.
QList<TableRow> tableRows(const Statement &statement);

// Flow cell texts: "12000.00" or "-" (not above 0); the net "12000.00 In
// (+)", "3000.00 Out (-)" or "-" (zero).
QString inflowText(qint64 paise);
QString outflowText(qint64 paise);
QString netText(qint64 netPaise);

// "NET CASH DECREASE (DEFICIT): ₹ 38500.00  |  Final Closing Balance: ₹ -30000.00".
QString readoutText(const Statement &statement);
QString readoutStyle(const Statement &statement);

inline constexpr char kExportFileName[] = "CashFlow_Statement.csv";

// The CSV file's records from what the screen shows: the inflow, outflow and
// net cells are figures, the particulars, headings and readout text.
QList<SpreadsheetRow> csvRecords(const QDate &today, const QStringList &headers, const QList<QStringList> &rows,
                                 const QString &readout);

} // namespace CashFlowData
