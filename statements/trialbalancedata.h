// The receipts-and-payments summary's figures: cash and bank openings, fees, salaries, advances and voucher activity as money received and paid.
#pragma once

#include "core/csv.h"
#include "statements/statementsources.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace TrialBalanceData {

QStringList columnHeaders();

// One row; a side that is not above 0 shows "-".
struct Row
{
    QString particulars;
    QString category;
    qint64 receivedPaise = 0;
    qint64 paidPaise = 0;
};

// The totals add the rows' amounts as the sources hold them and are rounded
// once, as every book rounds a total.
struct Summary
{
    QList<Row> rows;
    MoneySum received;
    MoneySum paid;
    qint64 receivedPaise() const { return received.paise(); }
    qint64 paidPaise() const { return paid.paise(); }
    qint64 closingPaise() const { return (received - paid).paise(); }
};

// An opening is on the credit (paid) side when its balance type (NULL reads
// "Asset"), trimmed, contains "Cr" (any case), contains "Liability" (any
// case) or equals "-".
bool isCreditSide(const QString &balanceType, bool isNull);

// Openings above 0 of the active cash and bank heads, fees, net salaries,
// advances and the counterpart lines of ordinary vouchers (a credit is money
// received, a debit money paid).
Summary compute(const StatementSources::Sources &sources);

// "5000.00", or "-" when the amount is not above 0.
QString amountText(qint64 paise);

inline constexpr char kReceivedPrefix[] = "Total Received: ₹ ";
inline constexpr char kPaidPrefix[] = "Total Paid: ₹ ";
QString receivedLabel(qint64 paise);
QString paidLabel(qint64 paise);
// "✅ Final Cash/Bank Available (Closing Balance): ₹ -250.00".
QString closingTitle(qint64 paise);

// "Financial_Summary_2026-04-14.csv".
QString exportFileName(const QDate &today);

// The CSV file's records from what the screen shows: the received and paid
// amounts and totals are figures, the sources, categories and labels text.
QList<SpreadsheetRow> csvRecords(const QDate &today, const QStringList &headers, const QList<QStringList> &rows,
                                 const QString &receivedLabel, const QString &paidLabel, const QString &status);

} // namespace TrialBalanceData
