// The two documents of a compiled report card: the HTML table saved as ".xls" and the PDF grade report.
#include "exams/reportcarddocuments.h"

#include "core/csv.h"
#include "core/textformat.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace ReportCardDocuments {

namespace {

const char kExcelStyle[] =
    "body { font-family: Calibri, Arial, sans-serif; }\n"
    ".header { background-color: #107c41; color: white; text-align: center; padding: 14px; font-size: 22px; "
    "font-weight: bold; }\n"
    ".sub-header { background-color: #e8f5e9; padding: 8px; font-size: 13px; font-weight: bold; color: #1e293b; "
    "text-align: center; }\n"
    "table { border-collapse: collapse; width: 100%; margin-top: 12px; }\n"
    "th { background-color: #107c41; color: white; padding: 10px; text-align: center; border: 1px solid #0d5c2e; "
    "font-weight: bold; }\n"
    "td { padding: 8px; border: 1px solid #cbd5e1; text-align: center; }\n"
    ".left { text-align: left; }\n"
    ".summary-row { background-color: #f1f5f9; font-weight: bold; }\n"
    ".status-pass { background-color: #dcfce7; color: #166534; font-weight: bold; text-align: center; }\n"
    ".status-fail { background-color: #fee2e2; color: #991b1b; font-weight: bold; text-align: center; }\n";

// Vertical gaps are written {v:N} so that a long name can close them up.
const char kPdfStyle[] =
    "body { font-family: Arial, sans-serif; margin: {v:20}pt; color: #1e293b; line-height: 1.4; }\n"
    ".header { text-align: center; border-bottom: 3pt solid #0f766e; padding-bottom: {v:15}pt; "
    "margin-bottom: {v:20}pt; }\n"
    ".college-name { font-size: 22pt; font-weight: bold; color: #0f766e; text-transform: uppercase; }\n"
    ".subtitle { font-size: 12pt; color: #134e4b; margin-top: {v:4}pt; }\n"
    ".report-title { font-size: 16pt; font-weight: bold; color: #134e4b; margin-top: {v:10}pt; }\n"
    ".info-label { font-weight: bold; background-color: #ccfbf1; }\n"
    ".marks-table th { background-color: #0f766e; color: white; font-size: 12pt; font-weight: bold; }\n"
    // The rich-text layout breaks a word that does not fit its cell at any
    // letter: the signature rules are kept whole.
    ".nowrap { white-space: nowrap; }\n"
    ".marks-table td { font-size: 12pt; }\n"
    ".left { text-align: left; }\n"
    ".summary-box { background-color: #f0fdfa; border: 2pt solid #0f766e; padding: {v:15}pt; "
    "margin-bottom: {v:20}pt; font-weight: bold; font-size: 12pt; }\n"
    ".status-box { text-align: center; font-size: 16pt; font-weight: bold; padding: {v:15}pt; "
    "margin-bottom: {v:30}pt; border-radius: 5pt; }\n"
    ".signature-table td { text-align: center; padding-top: {v:35}pt; font-size: 12pt; }\n"
    ".footer { text-align: center; font-size: 10pt; color: #64748b; margin-top: {v:30}pt; padding-top: {v:10}pt; "
    "border-top: 1pt solid #cbd5e1; }\n";

const QString kDefaultName = QStringLiteral("Tessivar Technology");
const QString kDefaultTagline = QStringLiteral("Excellence in Education Since 1995");

QString cell(const QStringList &row, int column)
{
    return htmlEscape(row.value(column));
}

// A text of the card as a spreadsheet must be given it.
QString sheetText(const QString &text)
{
    return htmlEscape(spreadsheetText(text));
}

// A grid cell for a spreadsheet: the maximum, pass and obtained marks are the
// card's figures; the code, the subject and the grade are text.
QString sheetCell(const QStringList &row, int column)
{
    const bool figure = column >= 2 && column <= 4;
    const SpreadsheetCell cell = figure ? SpreadsheetCell::figure(row.value(column)) : SpreadsheetCell(row.value(column));
    return htmlEscape(cell.written());
}

} // namespace

bool rowDetained(const QStringList &row)
{
    return row.value(5).contains(QStringLiteral("Detained"));
}

bool passed(const QString &statusText)
{
    return statusText.contains(QStringLiteral("PASSED"));
}

Heading loadHeading(const QSqlDatabase &db)
{
    Heading heading{kDefaultName, kDefaultTagline};
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT inst_name, tagline FROM institution_profile WHERE id = 1"))) {
        if (query.next()) {
            const QString name = query.value(0).toString().trimmed();
            const QString tagline = query.value(1).toString().trimmed();
            if (!name.isEmpty())
                heading.institutionName = name;
            if (!tagline.isEmpty())
                heading.tagline = tagline;
        }
    } else {
        qDebug() << "Profile Query Error:" << query.lastError().text();
    }
    return heading;
}

QString excelHtml(const Inputs &in)
{
    QString html;
    html += QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                           "xmlns=\"http://www.w3.org/TR/REC-html40\">\n<head>\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<style>\n");
    html += QLatin1String(kExcelStyle);
    html += QStringLiteral("</style>\n</head>\n<body>\n");
    html += QStringLiteral("<div class=\"header\">STUDENT PROGRESS REPORT CARD</div>\n");
    html += QStringLiteral("<div class=\"sub-header\">Academic Session %1 &nbsp;&nbsp;|&nbsp;&nbsp; Generated on: %2</div>\n")
                .arg(htmlEscape(in.session), htmlEscape(in.date));
    html += QStringLiteral("<table>\n<tr><td style=\"background:#f8fafc; font-weight:bold; width:130px;\">Student</td>"
                           "<td class=\"left\">%1</td>"
                           "<td style=\"background:#f8fafc; font-weight:bold; width:100px;\">Class</td><td>%2</td></tr>\n"
                           "<tr><td style=\"background:#f8fafc; font-weight:bold;\">Examination</td>"
                           "<td class=\"left\">%3</td>"
                           "<td style=\"background:#f8fafc; font-weight:bold;\">Date</td><td>%4</td></tr>\n</table>\n")
                .arg(sheetText(in.studentText), sheetText(in.classText), sheetText(in.examText), sheetText(in.date));
    html += QStringLiteral("<table>\n<tr><th style=\"width:90px;\">Subject Code</th><th>Subject Name</th>"
                           "<th style=\"width:95px;\">Max Marks</th><th style=\"width:95px;\">Pass Marks</th>"
                           "<th style=\"width:110px;\">Obtained Marks</th><th style=\"width:95px;\">Grade</th></tr>\n");
    for (const QStringList &row : in.rows) {
        const QString gradeStyle = rowDetained(row) ? QStringLiteral("color:#dc2626; font-weight:bold;")
                                                    : QStringLiteral("color:#166534; font-weight:bold;");
        html += QStringLiteral("<tr><td>%1</td><td class='left'>%2</td><td>%3</td><td>%4</td><td>%5</td>"
                               "<td style=\"%6\">%7</td></tr>\n")
                    .arg(sheetCell(row, 0), sheetCell(row, 1), sheetCell(row, 2), sheetCell(row, 3),
                         sheetCell(row, 4), gradeStyle, sheetCell(row, 5));
    }
    html += QStringLiteral("</table>\n<br>\n<table>\n<tr><td colspan=\"6\" class=\"summary-row\">%1</td></tr>\n"
                           "<tr><td colspan=\"6\" class=\"%2\">%3</td></tr>\n</table>\n</body>\n</html>\n")
                .arg(sheetText(in.totalsText),
                     passed(in.statusText) ? QStringLiteral("status-pass") : QStringLiteral("status-fail"),
                     sheetText(in.statusText));
    return html;
}

namespace {

// The grade report at a given closeness: the vertical gaps and the text sizes
// of the template (never of a stored value) multiplied by their factors.
QString composedPdf(const Inputs &in, double gaps, double text)
{
    const auto sized = [gaps, text](const QString &fixed) {
        return withTextSizesScaled(withGapsScaled(fixed, gaps), text);
    };
    QString html;
    html += QStringLiteral("<html><head><meta charset=\"utf-8\"><style>\n");
    html += sized(QLatin1String(kPdfStyle));
    html += QStringLiteral("</style></head><body>\n");
    html += sized(QStringLiteral("<div class=\"header\"><div class=\"college-name\">%1</div><div class=\"subtitle\">%2</div>"
                           "<div class=\"report-title\">STUDENT GRADE REPORT CARD</div>"
                           "<div style=\"font-size:12pt; margin-top:{v:6}pt;\">Academic Session %3 | %4</div></div>\n"))
                .arg(htmlEscape(in.institutionName), htmlEscape(in.tagline), htmlEscape(in.session),
                     htmlEscape(in.examText));
    html += sized(QStringLiteral("<table width=\"100%\" cellpadding=\"{v:10}\" cellspacing=\"0\" border=\"1\" "
                           "style=\"border-color:#0f766e; border-collapse:collapse; background-color:#f0fdfa; "
                           "margin-bottom: {v:25}pt;\">\n"
                           "<tr><td class=\"info-label\" width=\"20%\">Student Name</td><td width=\"30%\"><b>%1</b></td>"
                           "<td class=\"info-label\" width=\"20%\">Class / Section</td><td width=\"30%\"><b>%2</b></td></tr>\n"
                           "<tr><td class=\"info-label\">Examination</td><td><b>%3</b></td>"
                           "<td class=\"info-label\">Report Date</td><td><b>%4</b></td></tr>\n</table>\n"))
                .arg(htmlEscape(in.studentText), htmlEscape(in.classText), htmlEscape(in.examText),
                     htmlEscape(in.date));
    html += sized(QStringLiteral("<table class=\"marks-table\" width=\"100%\" cellpadding=\"{v:12}\" cellspacing=\"0\" "
                           "border=\"1\" style=\"border-color:#134e4b; border-collapse:collapse; margin-bottom: {v:25}pt;\">\n"
                           // Part of the name's width goes to the obtained and grade columns,
                           // and "Obtained" and the grades are never cut in two: whatever font
                           // answers for Arial, "Obtained", "Marks" and "D (Detained)" stay whole.
                           "<tr><th width=\"14%\">Subject Code</th><th width=\"24%\">Subject Name</th>"
                           "<th width=\"12%\">Max Marks</th><th width=\"12%\">Pass Marks</th>"
                           "<th width=\"16%\" class=\"nowrap\">Obtained</th><th width=\"22%\">Grade</th></tr>\n"));
    for (const QStringList &row : in.rows) {
        html += QStringLiteral("<tr><td align=\"center\">%1</td><td class=\"left\">%2</td><td align=\"center\">%3</td>"
                               "<td align=\"center\">%4</td><td align=\"center\">%5</td>"
                               "<td align=\"center\" class=\"nowrap\" style=\"color:%6; font-weight:bold;\">%7</td></tr>\n")
                    .arg(cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4),
                         rowDetained(row) ? QStringLiteral("#dc2626") : QStringLiteral("#166534"), cell(row, 5));
    }
    html += QStringLiteral("</table>\n");
    html += QStringLiteral("<div class=\"summary-box\">%1</div>\n").arg(htmlEscape(in.totalsText));
    html += QStringLiteral("<div class=\"status-box\" style=\"background-color:%1; color:white;\">%2</div>\n")
                .arg(passed(in.statusText) ? QStringLiteral("#166534") : QStringLiteral("#dc2626"),
                     htmlEscape(in.statusText));
    // Eighteen underscores: twenty-five filled each third of the line, so the
    // three rules ran together into one; these leave a gap between them in
    // any of the fonts that answer for Arial.
    const QString rule(18, QLatin1Char('_'));
    html += QStringLiteral("<table class=\"signature-table\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr>"
                           "<td class=\"nowrap\" width=\"33%\">%1<br>Prepared By</td>"
                           "<td class=\"nowrap\" width=\"34%\">%1<br>Checked By</td>"
                           "<td class=\"nowrap\" width=\"33%\">%1<br>Principal / Director</td>"
                           "</tr></table>\n")
                .arg(rule);
    html += QStringLiteral("<div class=\"footer\">This is a computer generated report. For any discrepancy, please "
                           "contact the Examination Cell within 7 days.</div>\n</body></html>\n");
    return html;
}

// How far the report closes up before it would flow onto a second page:
// first the vertical gaps, then the text as a whole.
constexpr CloseUpSteps kCloseUp{0.3, 0.1, 0.7, 0.05};

} // namespace

PageSetup pdfPageSetup()
{
    PageSetup page;
    page.keepPrinterPageSize = true;
    page.margins = QMarginsF(15, 15, 15, 15);
    return page;
}

QString pdfHtml(const Inputs &in)
{
    // A long school name or student name wraps and, in a font with taller
    // lines than Arial's, once pushed the signatures and the footer onto a
    // second page of their own. The report closes up step by step until it
    // fits its one page, whatever font answers for Arial.
    double gaps = 1.0;
    double text = 1.0;
    const QSizeF layoutPage = layoutPageSize(pdfPageSetup());
    QString html = composedPdf(in, gaps, text);
    closeUp(gaps, text, fitsOnePage(html, layoutPage), kCloseUp, [&] {
        html = composedPdf(in, gaps, text);
        return fitsOnePage(html, layoutPage);
    });
    return html;
}

} // namespace ReportCardDocuments
