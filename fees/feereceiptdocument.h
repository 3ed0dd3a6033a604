// One listed receipt as documents: the A4 fee receipt PDF with its watermark, and the one-row ".xls" export.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace FeeReceiptDocument {

// The receipt as the daily fee report lists it: the row's visible texts.
struct ReceiptFields
{
    QString receiptNo;
    QString date;          // already "dd-MMM-yyyy"
    QString admissionNo;
    QString studentName;
    QString classSection;  // the class the receipt was issued with
    QString session;
    QString paymentMode;
    QString paidAmount;    // two decimals
};

// The institution's heading on the receipt.
struct Heading
{
    QString name;
    QString address;
    QString affiliation;
    QString contactNo;
    QString email;
};

// The heading printed when the profile gives none.
Heading fallbackHeading();

// The profile's heading (row 1 of institution_profile): the trimmed name
// unless it is empty, the other four trimmed even when empty. The fallbacks
// stay whole when the read fails or there is no row.
Heading readHeading(const QSqlDatabase &db);

// The text with "&", "<", ">", the double quote and the apostrophe replaced
// by their entities (the ampersand first, so no entity is escaped twice).
QString escapeHtml(const QString &text);

// "Receipt_42_First_Last.pdf": every space of the name becomes "_".
QString pdfFileName(const QString &receiptNo, const QString &studentName);
// "Receipt_42.xls".
QString xlsFileName(const QString &receiptNo);

// The receipt page; every value is escaped here.
QString receiptHtml(const ReceiptFields &receipt, const Heading &heading);

// Writes the receipt on one A4 page (portrait, 12 pt margins): the
// institution's name in capitals as a faint diagonal watermark, the receipt
// laid over it. False when the file cannot be written.
bool writeReceiptPdf(const QString &filePath, const QString &html, const QString &institutionName);

// The ".xls" file of one row: an HTML page with a one-row table under the
// given column headers, the last cell (the amount) right-aligned in bold;
// every text is escaped here, and kept text for a spreadsheet (spreadsheetText).
QString rowExportHtml(const QStringList &headers, const QStringList &cells);

} // namespace FeeReceiptDocument
