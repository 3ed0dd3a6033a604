// The transport log's documents: the landscape report of the listed entries, one entry as PDF and as ".xls".
#include "services/transportdocuments.h"

#include "core/apppaths.h"
#include "core/csv.h"
#include "core/documents.h"
#include "core/textformat.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

namespace TransportDocuments {

namespace {

enum class EntryFor { Pdf, Spreadsheet };

// The seven label-value rows of one entry; the total in bold on the PDF only.
// For a spreadsheet the readings are figures and the rest is kept text.
QString entryRows(const ListRow &row, EntryFor target)
{
    const auto value = [target](const SpreadsheetCell &cell) {
        return htmlEscape(target == EntryFor::Spreadsheet ? cell.written() : cell.value());
    };
    const QString total = value(SpreadsheetCell::figure(row.cells.value(6)));
    const QList<QPair<QString, QString>> pairs{
        {QStringLiteral("Date"), value(row.cells.value(1))},
        {QStringLiteral("Vehicle Type"), value(row.cells.value(2))},
        {QStringLiteral("Vehicle No"), value(row.cells.value(3))},
        {QStringLiteral("Morning Reading (km)"), value(SpreadsheetCell::figure(row.cells.value(4)))},
        {QStringLiteral("Evening Reading (km)"), value(SpreadsheetCell::figure(row.cells.value(5)))},
        {QStringLiteral("Total Distance (km)"),
         target == EntryFor::Pdf ? QStringLiteral("<b>") + total + QStringLiteral("</b>") : total},
        {QStringLiteral("Remarks"), value(row.remarks)},
    };
    QString html;
    for (const auto &pair : pairs)
        html += QStringLiteral("<tr><th>") + pair.first + QStringLiteral("</th><td>") + pair.second
            + QStringLiteral("</td></tr>");
    return html;
}

} // namespace

QString reportHtml(const QList<ListRow> &rows, const QDate &today)
{
    PagedTable report;
    report.documentStart = QStringLiteral(
        "<html><head><style>"
        "body { font-family: Arial; font-size: 9pt; margin: 0; padding: 0; }"
        "h2 { color: #1E3A8A; text-align: center; margin: 2px 0 4px 0; font-size: 13pt; }"
        "p { text-align: center; margin: 0 0 6px 0; font-size: 9pt; }"
        "table {    width: 100% !important;    border-collapse: collapse;    margin: 0;    table-layout: fixed; }"
        "th, td {    border: 1px solid #64748B;    padding: 5px 3px;    text-align: center;    font-size: 8.5pt; }"
        "th { background-color: #1E3A8A; color: white; font-weight: bold; }"
        "</style></head><body>");
    report.beforeTable = QStringLiteral("<h2>TRANSPORT DAILY LOG REPORT</h2><p>Generated on: ")
        + htmlEscape(displayDate(today)) + QStringLiteral("</p>");
    // Qt's rich text takes a table's width from the attribute, not the style
    // sheet. Every page has a table of its own that opens with the headings,
    // so that no entry is cut in two by a page end (a long remark once left
    // its number and date on the page before).
    report.tableStart = QStringLiteral(
        "<table width='100%'><thead><tr><th style='width:6%'>S.No</th><th style='width:11%'>Date</th>"
        "<th style='width:11%'>Vehicle Type</th><th style='width:14%'>Vehicle No</th>"
        "<th style='width:12%'>Morning (km)</th><th style='width:12%'>Evening (km)</th>"
        "<th style='width:10%'>Total (km)</th><th style='width:24%'>Remarks</th></tr></thead><tbody>");
    for (const ListRow &row : rows) {
        QString html = QStringLiteral("<tr>");
        for (int column = 0; column < 7; ++column)
            html += QStringLiteral("<td>") + htmlEscape(row.cells.value(column)) + QStringLiteral("</td>");
        html += QStringLiteral("<td>") + htmlEscape(row.remarks) + QStringLiteral("</td></tr>");
        report.rows << html;
    }
    report.tableEnd = QStringLiteral("</tbody></table>");
    report.documentEnd = QStringLiteral("</body></html>");
    return pagedTableHtml(report, layoutPageSize(landscapeReportPage()));
}

QString entryPdfHtml(const ListRow &row, const QDate &today)
{
    QString html = QStringLiteral(
        "<html><head><style>"
        "body { font-family: Arial; font-size: 11pt; }"
        "h2 { color: #1E3A8A; text-align: center; }"
        "table { width: 100%; border-collapse: collapse; margin-top: 20px; }"
        "th, td { border: 1px solid #64748B; padding: 10px; text-align: left; }"
        "th { background-color: #1E3A8A; color: white; width: 35%; }"
        "</style></head><body>");
    html += QStringLiteral("<h2>Transport Log Details</h2><table width='100%'>");
    html += entryRows(row, EntryFor::Pdf);
    html += QStringLiteral("</table><p style='margin-top:40px; text-align:right; color:#64748B;'>Quillmere "
                           "\u2022 Generated on ")
        + htmlEscape(displayDate(today)) + QStringLiteral("</p></body></html>");
    return html;
}

QString entryXlsHtml(const ListRow &row)
{
    QString html = QStringLiteral(
        "<html><head><style>"
        "table { border-collapse: collapse; width: 100%; font-family: Arial; }"
        "th, td { border: 1px solid #64748B; padding: 8px; text-align: left; }"
        "th { background-color: #1E3A8A; color: white; }"
        "</style></head><body>");
    html += QStringLiteral("<h2>Transport Log - ") + htmlEscape(row.cells.value(3)) + QStringLiteral("</h2><table>");
    html += entryRows(row, EntryFor::Spreadsheet);
    html += QStringLiteral("</table><p style='margin-top:20px; color:#64748B;'>Exported from Quillmere</p>"
                           "</body></html>");
    return html;
}

QString entryFileName(const ListRow &row, const QString &extension)
{
    return QStringLiteral("Transport_") + AppPaths::fileNamePart(row.cells.value(3)) + extension;
}

} // namespace TransportDocuments
