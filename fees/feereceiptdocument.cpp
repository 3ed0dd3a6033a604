// One listed receipt as documents: the A4 fee receipt PDF with its watermark, and the one-row ".xls" export.
#include "fees/feereceiptdocument.h"

#include "core/apppaths.h"
#include "core/csv.h"
#include "core/documents.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QtMath>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>
#include <QTextFrame>
#include <QVariant>

namespace FeeReceiptDocument {

namespace {

// The receipt is laid out at 96 dpi whatever the screen, so its pixel sizes
// (rules, the seal, column widths) keep their proportion to the A4 page.
constexpr int kReceiptDpi = 96;

QString profileText(const QSqlQuery &query, const char *column)
{
    const int index = query.record().indexOf(QLatin1String(column));
    return index < 0 ? QString() : query.value(index).toString().trimmed();
}

// The name in capitals, bold, rising at 40 degrees, centred on the receipt's
// frame. It starts at a fifteenth of the page's width in points and shrinks
// until its turned outline keeps a margin inside the frame: at the full size
// a long name (or even a short one on a short receipt) ran out of the frame
// and off the page.
void drawWatermark(QPainter &painter, const QRectF &frame, int pageWidth, const QString &institutionName)
{
    const QString text = institutionName.toUpper();
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    double pointSize = std::max(1, pageWidth / 15);
    const double angle = qDegreesToRadians(40.0);
    const QSizeF room = frame.size() * 0.9;
    for (int attempt = 0; attempt < 8; ++attempt) {
        font.setPointSizeF(pointSize);
        const QFontMetricsF metrics(font, painter.device());
        const double textWidth = metrics.horizontalAdvance(text);
        const double textHeight = metrics.height();
        const QSizeF turned(textWidth * std::cos(angle) + textHeight * std::sin(angle),
                            textWidth * std::sin(angle) + textHeight * std::cos(angle));
        const double scale = std::min(room.width() / turned.width(), room.height() / turned.height());
        if (scale >= 1.0 || pointSize <= 1.0)
            break;
        // Text does not scale quite in step with its point size; a little
        // under the ratio settles in one or two rounds.
        pointSize = std::max(1.0, pointSize * scale * 0.98);
    }
    painter.setFont(font);
    painter.setPen(QColor(226, 232, 240, 100));
    painter.setClipRect(frame);
    painter.translate(frame.center());
    painter.rotate(-40);
    const QSizeF span = frame.size() * 2;
    painter.drawText(QRectF(QPointF(-span.width() / 2, -span.height() / 2), span), Qt::AlignCenter, text);
}

// The receipt page; %1 receipt number, %2 date, %3 student name, %4
// admission number, %5 class and section (the class the receipt was issued
// with), %6 payment mode, %7 paid amount, %8 institution name, %9 the
// heading's second line, %10 the receipt's session. The seal's box is
// 120 px wide so that "INSTITUTION" keeps to one line in the wider fonts that
// stand in for Segoe UI: in DejaVu Sans Bold it takes 87 px, and 88 px broke
// it as "INSTITUTIO" over "N".
const char kReceiptTemplate[] = R"(<html><head><meta charset="utf-8"></head>
<body style="font-family:'Segoe UI', Arial, sans-serif; font-size:10.5pt; color:#1E293B; margin:0; padding:0;">
<table width="100%" border="1" cellspacing="0" cellpadding="0" style="border-collapse:collapse; border-width:1.5px; border-style:solid; border-color:#94A3B8; border-radius:8px;"><tr><td>
<table width="100%" cellspacing="0" cellpadding="16" bgcolor="#1E3A8A"><tr><td align="center" style="color:#FFFFFF;">
<p align="center" style="margin:0 0 4px 0; font-size:17pt; font-weight:bold; color:#FFFFFF;">%8</p>
<p align="center" style="margin:0; font-size:9.5pt; color:#E2E8F0;">%9</p>
</td></tr></table>
<table width="100%" cellspacing="0" cellpadding="0"><tr><td style="padding:15px 30px 20px 30px;">
<p align="center" style="margin:5px 0 15px 0; font-size:14pt; font-weight:bold; color:#1E3A8A; text-decoration:underline;">FEE RECEIPT</p>
<table width="100%" cellspacing="0" cellpadding="0" style="margin-bottom:12px;"><tr>
<td width="100" style="color:#64748B; font-weight:bold;">Receipt No:</td>
<td style="color:#1E3A8A; font-weight:bold; font-size:12pt;">%1</td>
<td align="right" style="color:#64748B; font-weight:bold; padding-right:15px;">Date:</td>
<td width="120" style="color:#1E3A8A; font-weight:bold; font-size:12pt;">%2</td>
</tr></table>
<table width="100%" cellspacing="0" cellpadding="0" style="margin-top:12px; margin-bottom:5px;"><tr>
<td style="font-size:11pt; font-weight:bold; color:#1E3A8A; padding-bottom:4px; border-bottom:2px solid #CBD5E1;">STUDENT DETAILS</td>
</tr></table>
<table width="100%" cellspacing="0" cellpadding="4" style="margin-bottom:15px;">
<tr><td width="25%" style="color:#64748B; font-weight:bold;">Student Name:</td>
<td colspan="3" style="font-weight:bold; color:#0F172A; border-bottom:1px dotted #94A3B8;">%3</td></tr>
<tr><td width="25%" style="color:#64748B; font-weight:bold; padding-top:8px;">Admission No:</td>
<td width="25%" style="font-weight:bold; color:#0F172A; border-bottom:1px dotted #94A3B8; padding-top:8px;">%4</td>
<td width="25%" align="right" style="color:#64748B; font-weight:bold; padding-right:15px; padding-top:8px;">Class &amp; Sec:</td>
<td width="25%" style="font-weight:bold; color:#0F172A; border-bottom:1px dotted #94A3B8; padding-top:8px;">%5</td></tr>
<tr><td width="25%" style="color:#64748B; font-weight:bold; padding-top:8px;">Payment Mode:</td>
<td width="25%" style="font-weight:bold; color:#0F172A; border-bottom:1px dotted #94A3B8; padding-top:8px;">%6</td>
<td width="25%" align="right" style="color:#64748B; font-weight:bold; padding-right:15px; padding-top:8px;">Session:</td>
<td width="25%" style="font-weight:bold; color:#0F172A; border-bottom:1px dotted #94A3B8; padding-top:8px;">%10</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="0" style="margin-top:12px; margin-bottom:5px;"><tr>
<td style="font-size:11pt; font-weight:bold; color:#1E3A8A; padding-bottom:4px; border-bottom:2px solid #CBD5E1;">FEE PARTICULARS</td>
</tr></table>
<table width="100%" cellspacing="0" cellpadding="8" border="1" style="border-collapse:collapse; border-color:#CBD5E1; margin-top:10px; margin-bottom:10px;">
<tr bgcolor="#1E3A8A"><td align="left" style="color:#FFFFFF; font-weight:bold;">Description</td>
<td align="right" width="180" style="color:#FFFFFF; font-weight:bold;">Amount (&#8377;)</td></tr>
<tr><td style="padding:12px 8px; border-bottom:1px solid #CBD5E1;">Academic / Semester Fees<br><span style="font-size:9pt; color:#64748B;">(Consolidated payment as per fee structure)</span></td>
<td align="right" style="font-weight:bold; font-size:12pt; border-bottom:1px solid #CBD5E1;">%7</td></tr>
<tr bgcolor="#F8FAFC"><td align="right" style="font-weight:bold; color:#1E3A8A; border-top:2px solid #1E3A8A; padding:10px 8px;">GROSS TOTAL PAID</td>
<td align="right" style="font-weight:bold; color:#1E3A8A; font-size:13pt; border-top:2px solid #1E3A8A; padding:10px 8px;">&#8377; %7</td></tr>
</table>
<p style="margin-top:15px; font-size:8.5pt; color:#475569; line-height:140%;"><b>Terms &amp; Conditions:</b><br>
&#8226; This is a computer-generated receipt. No physical signature is required for validity.<br>
&#8226; Amount is subject to the realization of cheque/DD/online transfer.<br>
&#8226; Please contact the Accounts Department within 7 working days for any discrepancy.</p>
<table width="100%" cellspacing="0" cellpadding="0" style="margin-top:25px;"><tr>
<td width="50%" align="center" valign="bottom">
<table width="100%" cellspacing="0" cellpadding="0"><tr><td></td>
<td width="220" align="center" style="border-top:1px solid #334155; padding:8px; font-weight:bold;">Student / Parent Signature</td>
<td></td></tr></table>
</td>
<td width="50%" align="center" valign="bottom">
<table width="100%" cellspacing="0" cellpadding="0" style="margin-bottom:10px;"><tr><td></td>
<td width="120" align="center" valign="middle" style="border:2px dashed #94A3B8; border-radius:40px; padding:12px 0px; font-size:9pt; font-weight:bold; color:#94A3B8;"><br>INSTITUTION<br>SEAL</td>
<td></td></tr></table>
<table width="100%" cellspacing="0" cellpadding="0"><tr><td></td>
<td width="220" align="center" style="border-top:1px solid #334155; padding:8px; font-weight:bold;">Authorized Signatory<br><span style="font-size:8pt; color:#64748B; font-weight:normal;">Accounts Department</span></td>
<td></td></tr></table>
</td></tr></table>
</td></tr></table>
</td></tr></table>
</body></html>)";

} // namespace

Heading fallbackHeading()
{
    return Heading{QStringLiteral("MY INSTITUTION"), QStringLiteral("City, State"),
                   QStringLiteral("Affiliated to University"), QStringLiteral("+91-XXXX-XXXXXX"),
                   QStringLiteral("info@institution.edu")};
}

Heading readHeading(const QSqlDatabase &db)
{
    Heading heading = fallbackHeading();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM institution_profile WHERE id = 1")) || !query.next())
        return heading;
    const QString name = profileText(query, "inst_name");
    if (!name.isEmpty())
        heading.name = name;
    heading.address = profileText(query, "address");
    heading.affiliation = profileText(query, "affiliation");
    heading.contactNo = profileText(query, "contact_no");
    heading.email = profileText(query, "email");
    return heading;
}

QString escapeHtml(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

QString pdfFileName(const QString &receiptNo, const QString &studentName)
{
    QString name = AppPaths::fileNamePart(studentName);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("Receipt_%1_%2.pdf").arg(AppPaths::fileNamePart(receiptNo), name);
}

QString xlsFileName(const QString &receiptNo)
{
    return QStringLiteral("Receipt_%1.xls").arg(AppPaths::fileNamePart(receiptNo));
}

QString receiptHtml(const ReceiptFields &receipt, const Heading &heading)
{
    const QString secondLine = QStringLiteral("%1 &bull; %2<br>Ph: %3 | Email: %4")
                                   .arg(escapeHtml(heading.address), escapeHtml(heading.affiliation),
                                        escapeHtml(heading.contactNo), escapeHtml(heading.email));
    // One pass over the template, so a value holding "%3" stays as typed.
    return QString::fromUtf8(kReceiptTemplate)
        .arg(escapeHtml(receipt.receiptNo), escapeHtml(receipt.date), escapeHtml(receipt.studentName),
             escapeHtml(receipt.admissionNo), escapeHtml(receipt.classSection), escapeHtml(receipt.paymentMode),
             escapeHtml(receipt.paidAmount), escapeHtml(heading.name.toUpper()), secondLine,
             escapeHtml(receipt.session));
}

bool writeReceiptPdf(const QString &filePath, const QString &html, const QString &institutionName)
{
    if (filePath.isEmpty() || !canCreateFile(filePath))
        return false;

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(kReceiptDpi);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                      QPageLayout::Point));

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's top-left corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const int w = area.width();
    const int h = area.height();

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setPageSize(QSizeF(w, h));

    // The watermark lies behind the receipt, inside its frame (the outer
    // box, at most the page).
    const QList<QTextFrame *> boxes = document.rootFrame()->childFrames();
    QTextFrame *box = boxes.isEmpty() ? document.rootFrame() : boxes.first();
    const QRectF frame = document.documentLayout()->frameBoundingRect(box).intersected(QRectF(0, 0, w, h));
    painter.save();
    drawWatermark(painter, frame, w, institutionName);
    painter.restore();
    // One page: what does not fit on it is not drawn.
    document.drawContents(&painter, QRectF(0, 0, w, h));
    if (!painter.end())
        return false;
    return QFileInfo(filePath).size() > 0;
}

QString rowExportHtml(const QStringList &headers, const QStringList &cells)
{
    QString html = QStringLiteral("<html><head><meta charset='UTF-8'></head><body>");
    html += QStringLiteral("<h2 style='color:#1e3a8a;'>Fee Receipt Record</h2>");
    html += QStringLiteral("<table border='1' cellpadding='8' style='border-collapse:collapse; font-family:Arial;'>");
    html += QStringLiteral("<tr style='background-color:#166534; color:white; font-weight:bold;'>");
    for (const QString &header : headers)
        html += QStringLiteral("<th>") + escapeHtml(spreadsheetText(header)) + QStringLiteral("</th>");
    html += QStringLiteral("</tr><tr>");
    // The paid amount is the one figure; names and numbers typed at the
    // counter are text.
    const SpreadsheetRow row = spreadsheetRow(cells, {int(cells.size()) - 1});
    for (int column = 0; column < row.size(); ++column) {
        const bool amount = row.at(column).isFigure();
        html += amount ? QStringLiteral("<td align='right' style='font-weight:bold; color:#1e40af;'>")
                       : QStringLiteral("<td>");
        html += escapeHtml(row.at(column).written()) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr></table>");
    html += QStringLiteral("<p style='color:#64748b; font-size:11px; margin-top:15px;'>Exported from Quillmere</p>");
    html += QStringLiteral("</body></html>");
    return html;
}

} // namespace FeeReceiptDocument
