// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace DailyFeeReportData {

// Which collection total a payment mode counts in, by the first test that
// holds (letter case ignored): "Cash"; then "Online", "Net" or "UPI"; then
// "Cheque" or "DD"; any other mode counts in the gross total alone.
enum class ModeGroup { Cash, Online, Cheque, Other };
ModeGroup modeGroup(const QString &paymentMode);

// One listed receipt, as the report's query gives it.
struct ReceiptRow
{
    qint64 id = 0;
    QString storedDate;     // "yyyy-MM-dd" as the counter stores it
    QString admissionNo;    // as typed at the counter
    QString studentName;    // "Unknown / Deleted" when no student row matches
    QString nameOnFile;     // the student row's name as stored; empty without one (a search looks here)
    QString classSection;   // "Class 5 - A"; "N/A - " without a student row
    QString paymentMode;    // as stored
    double paidAmount = 0.0;
    // The payment mode's total and the amount in paise, worked out once as
    // the receipt is read: the totals are added up again at each keystroke
    // of the search.
    ModeGroup group = ModeGroup::Other;
    qint64 paidPaise = 0;
};

struct ReceiptsResult
{
    bool ok = false;
    QString error;   // the driver's text when not ok
    QList<ReceiptRow> rows;
};

// The receipts dated from..to (both "yyyy-MM-dd", both included), newest
// first. A non-empty search (already trimmed) keeps those matchingReceipts
// keeps.
ReceiptsResult loadReceipts(const QSqlDatabase &db, const QString &fromDate, const QString &toDate,
                            const QString &search = QString());

// The positions in rows, in order, of the receipts whose student name on
// file or admission number contains the search (ContainsSearch: as typed,
// letter case of ASCII letters ignored). A receipt without a student row is
// found by its admission number alone. An empty search keeps them all.
QList<qint64> matchingReceipts(const QList<ReceiptRow> &rows, const QString &search);

// The statement loadReceipts runs (":fromDate", ":toDate").
QString receiptsStatement();

// A stored date written "dd-MMM-yyyy"; empty when it is not "yyyy-MM-dd".
QString displayedDate(const QString &storedDate);

// The four figures of the teller summary, in paise.
struct Totals
{
    qint64 cash = 0;
    qint64 online = 0;
    qint64 cheque = 0;
    qint64 gross = 0;

    void add(const QString &paymentMode, qint64 paise) { add(modeGroup(paymentMode), paise); }
    void add(ModeGroup group, qint64 paise);
};

} // namespace DailyFeeReportData
