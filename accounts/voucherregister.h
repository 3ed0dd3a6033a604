// The voucher register's read: vouchers of a date range with their ledger and amount, and the receipt and payment sums.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace VoucherRegister {

// The register's columns, "Actions" last.
enum Column { ColNumber, ColDate, ColType, ColHead, ColParty, ColAmount, ColRemarks, ColActions, ColumnCount };
QStringList columnHeaders();

// One row as the register shows it (and as the documents print it).
struct Row
{
    QString number;
    QString date;        // "dd-MMM-yyyy"; empty when the stored date is not "yyyy-MM-dd"
    QString type;
    QString head;        // the ledger of line 1 (a payroll voucher's paying ledger); empty when there is none
    QString party;
    QString amount;      // "1250.00": two decimals, no currency sign ("0.00" for none)
    QString remarks;
    qint64 amountPaise = 0;
};

struct Result
{
    bool ok = false;
    QString error;       // the driver's text when the read failed
    QList<qint64> keys;  // each row's own key, in the rows' order
    QList<Row> rows;     // load() alone reads the rows' texts
    // The three summary figures, each the rows' stored amounts added as
    // they are and rounded once.
    qint64 receiptsPaise = 0;
    qint64 paymentsPaise = 0;
    qint64 netPaise = 0;
};

// Vouchers dated from..to (both "yyyy-MM-dd", both ends included, compared
// as text), newest first. A voucher shows once per line numbered 1, or once
// with no ledger when it has none. A salary or advance voucher (payroll's,
// every line numbered 1, header total 0) shows once: type "Payment" unless
// it carries one, its paying ledger as the head and the money paid out of
// that ledger as the amount, both read from its lines; it counts in the
// payments. A search text (already trimmed; empty for none) keeps the rows
// whose number, party, line-1 ledger (any ledger of a payroll voucher) or
// remarks contain it, any letter case.
Result load(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search);

// The register's list as the screen keeps it: the keys of load()'s rows, in
// its order, and the sums of receipts and payments, without the rows' texts;
// those are read by key as the rows are shown (rowsOf).
Result loadList(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search);

// The rows of these keys, in their order; a key whose voucher is gone meanwhile
// gives an empty row.
struct RowsOf
{
    bool ok = false;
    QString error;
    QList<Row> rows;
};
RowsOf rowsOf(const QSqlDatabase &db, const QList<qint64> &keys);

// A row counts as a receipt when its type contains "Receipt" in any letter
// case; every other row, one without a type included, as a payment.
bool isReceiptRow(const Row &row);

// "₹ 1250.00"; a negative figure keeps its minus sign after the sign.
QString summaryText(qint64 paise);

// The net box's style: green for 0 or more, red below 0.
QString netStyleSheet(qint64 netPaise);

} // namespace VoucherRegister
