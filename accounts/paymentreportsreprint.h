// A fee receipt printed once more from the ledger report: the receipt with its student, the A5 page.
#pragma once

#include "core/documents.h"
#include "fees/feereceipts.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace PaymentReportsReprint {

// The heading of the reprint: the built-in name and tagline, each replaced
// by the profile's value when that is not empty.
struct Heading
{
    QString name = QStringLiteral("SCHOLASTIC INSTITUTION");
    QString tagline = QStringLiteral("Excellence in Education");
};
Heading readHeading(const QSqlDatabase &db);

// A stored receipt with its fee lines and the student it was paid for, as
// it was issued: the name (FeeReceipts::receiptStudentName: the name the
// receipt stored, the record's only for a receipt saved without one), and
// the class and section ("Class 5 - A") and roll number (FeeReceipts::
// receiptClass; "Not recorded" for both when not known).
struct ReceiptCopy
{
    FeeReceipts::Receipt receipt;
    QString studentName;
    QString classSection;
    QString rollNo;
};
// Nothing when the receipt id does not read as a number, there is no such
// receipt or a read failed.
std::optional<ReceiptCopy> readReceiptCopy(const QSqlDatabase &db, const QString &receiptId);

// The receipt page, every stored text escaped. Values go into the page as
// they are, never through placeholders, so a name holding "%1" prints as
// typed.
QString receiptHtml(const ReceiptCopy &copy, const Heading &heading, const QDate &today);

// A5 portrait.
PageSetup page();

} // namespace PaymentReportsReprint
