// One register row as a document: the printed-style cash voucher (PDF) and the one-voucher ".xls" table.
#include "accounts/voucherdocuments.h"

#include "core/apppaths.h"
#include "core/csv.h"
#include "core/textformat.h"

namespace VoucherDocuments {

QString cashVoucherHtml(const VoucherRegister::Row &row)
{
    // The page is laid out by the rich-text engine, which draws borders on
    // tables and cells only: the voucher box and its heading rule are
    // therefore bordered table cells.
    const QString html = QStringLiteral(
        "<html><head><style>"
        "body { margin:0; padding:0; font-family: Arial, sans-serif; font-size: 12pt; color: #000000; }"
        "table { border-collapse: collapse; }"
        "td { padding: 8px; vertical-align: top; }"
        "td.box { padding: 15px; border: 2px solid #000000; }"
        "td.header { padding: 0px 0px 10px 0px; border-bottom: 2px solid #000000; }"
        "td.label { font-weight: bold; white-space: nowrap; }"
        "td.sign { border: 1px solid #000000; padding: 10px; text-align: center; font-size: 10pt; }"
        ".title { font-size: 24pt; font-weight: bold; letter-spacing: 2px; }"
        "</style></head><body>"
        "<table width='700' align='center' cellspacing='0' cellpadding='0'><tr><td class='box'>"
        // Header: number on the right, title centred, a rule below.
        "<table width='100%' cellspacing='0' cellpadding='0'><tr><td class='header'>"
        "<p align='right' style='font-size: 11pt; margin: 0;'><b>Voucher No:</b> %1</p>"
        "<p align='center' class='title' style='margin: 0;'>CASH VOUCHER</p>"
        "</td></tr></table>"
        "<table width='100%' cellspacing='0' cellpadding='8' style='margin-top: 15px;'>"
        "<tr><td class='label' width='140'>Transaction Type:</td><td><b>%2</b></td>"
        "<td class='label' align='right'>Date:</td><td align='right'><b>%3</b></td></tr>"
        "<tr><td class='label' width='140'>Amount:</td><td colspan='3'><b>₹ %4</b></td></tr>"
        "<tr><td class='label' width='140'>To (Party Name):</td><td colspan='3'><b>%5</b></td></tr>"
        "<tr><td class='label' width='140'>Account Head:</td><td colspan='3'><b>%6</b></td></tr>"
        "<tr><td class='label' width='140'>Remarks / Narration:</td><td colspan='3'>%7</td></tr>"
        "</table>"
        "<br><br>"
        "<table width='100%' cellspacing='0' cellpadding='10'><tr>"
        "<td class='sign' width='33%'><b>Approved By</b><br><br><br>______________________</td>"
        "<td class='sign' width='33%'><b>Manager</b><br><br><br>______________________</td>"
        "<td class='sign' width='34%'><b>Signature</b><br><br><br>______________________</td>"
        "</tr></table>"
        "</td></tr></table>"
        "</body></html>");
    // One substitution for all seven, so a value holding "%2" stays as typed.
    return html.arg(htmlEscape(row.number), htmlEscape(row.type), htmlEscape(row.date), htmlEscape(row.amount),
                    htmlEscape(row.party), htmlEscape(row.head), htmlEscape(row.remarks));
}

QString voucherXlsHtml(const VoucherRegister::Row &row)
{
    QString html = QStringLiteral(
        "<html><head><style>table { border-collapse: collapse; width: 100%; font-family: Arial; }"
        "th, td { border: 1px solid #64748B; padding: 8px; text-align: left; }"
        "th { background-color: #1E3A8A; color: white; }td.right { text-align: right; }</style></head><body>");
    html += QStringLiteral("<h2 style='color:#1E3A8A;'>Voucher Details - ") + htmlEscape(row.number)
        + QStringLiteral("</h2>");
    html += QStringLiteral("<table><tr>");
    const QStringList headers = VoucherRegister::columnHeaders();
    for (int column = VoucherRegister::ColNumber; column <= VoucherRegister::ColRemarks; ++column)
        html += QStringLiteral("<th>") + htmlEscape(spreadsheetText(headers.at(column))) + QStringLiteral("</th>");
    html += QStringLiteral("</tr><tr>");
    // The amount is the one figure; the head, the party and the remarks are
    // text as typed, kept text for a spreadsheet.
    const SpreadsheetRow values{row.number, row.date, row.type, row.head, row.party,
                                SpreadsheetCell::figure(row.amount), row.remarks};
    for (int column = VoucherRegister::ColNumber; column <= VoucherRegister::ColRemarks; ++column) {
        html += column == VoucherRegister::ColAmount ? QStringLiteral("<td class='right'>") : QStringLiteral("<td>");
        html += htmlEscape(values.at(column).written()) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr></table>");
    html += QStringLiteral("<p style='margin-top:20px; color:#64748B; font-size:10pt;'>Exported from Quillmere</p>"
                           "</body></html>");
    return html;
}

QString cashVoucherFileName(const QString &voucherNumber)
{
    return QStringLiteral("Cash_Voucher_%1.pdf").arg(AppPaths::fileNamePart(voucherNumber));
}

QString xlsFileName(const QString &voucherNumber)
{
    return QStringLiteral("Voucher_") + AppPaths::fileNamePart(voucherNumber) + QStringLiteral(".xls");
}

} // namespace VoucherDocuments
