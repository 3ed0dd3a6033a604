// The two documents of a compiled report card: the HTML table saved as ".xls" and the PDF grade report.
#pragma once

#include "core/documents.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ReportCardDocuments {

// What both documents print, as the console shows it when the export runs.
struct Inputs
{
    QString studentText;
    QString classText;
    QString examText;
    QString date;                  // "dd-MMM-yyyy"
    QString session;               // the session the card was read for: "2026-2027"
    QList<QStringList> rows;       // code, name, max, pass, obtained, grade
    QString totalsText;
    QString statusText;
    QString institutionName;       // PDF only
    QString tagline;               // PDF only
};

// A row is detained when its grade text says so; the card has passed when
// the status text says "PASSED".
bool rowDetained(const QStringList &row);
bool passed(const QString &statusText);

// The institution's heading. Name and tagline fall back to the house
// defaults when missing or blank.
struct Heading
{
    QString institutionName;
    QString tagline;
};
Heading loadHeading(const QSqlDatabase &db);

// The documents. Every value is escaped for HTML. The grade report keeps to
// one page of pdfPageSetup(): a long name closes its layout up.
QString excelHtml(const Inputs &inputs);
QString pdfHtml(const Inputs &inputs);

// The grade report's page: the printer's own page size, 15 mm margins.
PageSetup pdfPageSetup();

} // namespace ReportCardDocuments
