// Fee receipts: the counter's tables, the offered transaction number, and saving and reading one receipt.
#pragma once

#include "fees/feeledger.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace FeeReceipts {

// The counter's own CREATE statements (the receipt, its lines, the fee heads).
QStringList schemaStatements();
// The index behind what a student already paid in a session, which the
// counter and the defaulters list ask for by admission number in any letter
// case (the plain admission number index cannot serve UPPER()). Run once
// fee_receipts has its academic_session column; failures are ignored.
// Also the index of transaction numbers ("TXN-..." references) the save
// looks a number up in: unique where the stored receipts allow it (files of
// earlier versions may hold one number on two receipts; they stay readable,
// and the save's own check keeps new numbers distinct either way).
void ensureIndexes(const QSqlDatabase &db);

// What the counter adds to a file once its tables exist: the session columns
// of receipts and students (older files lack them), then ensureIndexes. Run
// by the counter when it is built and by start-up, since other screens and
// the books read those columns before anyone opens the counter.
void ensureCounterSchema(const QSqlDatabase &db);

// Whether a reference has the form of an offered transaction number
// ("TXN-" + six digits + "-" + at least four digits). Only these are
// receipt numbers; anything else the operator typed (a cheque or UPI
// reference, nothing at all) is stored as typed.
bool isTransactionNumber(const QString &refNo);

// "TXN-" + the day as yyMMdd + "-" + the highest receipt id plus one, written
// with at least four digits ("TXN-260314-0058" after id 57). Empty when the
// connection is not open. The counter is only a suggestion: ids of deleted
// receipts are not reused by the table, so the receipt saved next can get a
// higher id than the number offered.
QString transactionNumber(const QSqlDatabase &db, const QDate &day);

// One payment as it is stored: a fee_receipts row and one fee_receipt_items
// row per line, in line order. Money in paise.
struct Receipt
{
    qint64 id = 0;                 // assigned by the database
    QString admissionNo;
    qint64 grandTotal = 0;
    qint64 discount = 0;
    qint64 paid = 0;
    qint64 balance = 0;
    QString paymentMode;
    QString refNo;
    QDate date;
    QString session;
    QList<FeeLedger::CartLine> lines;
};

struct SaveResult
{
    // refNo is the reference actually stored: the offered transaction number
    // when it was still free, else the next free one (another desk saved a
    // receipt under it meanwhile).
    enum Failure {
        None,
        Receipt,   // the transaction could not begin, the receipt row or the commit failed
        Item,      // a line failed; the receipt row went with it
    };
    bool ok = false;
    qint64 receiptId = 0;
    QString refNo;
    Failure failure = None;
    QString error;   // the driver's text
};

// Writes the receipt and its lines in one transaction: all of it, or (on any
// failure, the commit's included) nothing. A transaction number is settled
// under the write lock: when another receipt holds it, the next free number
// of the same rule (the same day part, the highest id plus one, or higher
// until free) is stored instead.
SaveResult saveReceipt(const QSqlDatabase &db, const Receipt &receipt);

// A stored receipt with its lines in the order they were written; nothing
// when there is no such receipt or the read failed.
std::optional<Receipt> readReceipt(const QSqlDatabase &db, qint64 id);

} // namespace FeeReceipts
