// The transfer certificate as a document: the institution's heading, the school and college styles, the page.
#include "students/transfercertificatedocument.h"

#include "core/documents.h"
#include "core/textformat.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QSqlQuery>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace TransferCertificateDocument {

namespace {

// The one ink colour for text, rules and the title box in both styles, spliced into inline CSS
// through %1.
const QString kInk = QStringLiteral("#2B2B2B");

QString escaped(const QString &text)
{
    // Each name, number and typed text goes through this before it enters the markup, so a "<" or
    // "&" in a value shows as text instead of being read as markup.
    return htmlEscape(text);
}

// Dates in the certificate carry English month names whatever the locale.
QString dateText(const QDate &date, const QString &format)
{
    // The C locale gives English month names, so "MMMM yyyy" for a date in March starts with
    // "March" whatever the system language.
    return QLocale::c().toString(date, format);
}

QString pageStart()
{
    // Opens html and body only; each style appends the closing "</body></html>" itself, so every
    // style starts with this and ends with those tags.
    return QStringLiteral("<html><body style=\"font-family: 'Times New Roman', serif; color: %1;\">").arg(kInk);
}

// A value standing out in the college style's running text: underlined and
// bold, with `pad` non-breaking spaces on each side.
QString blankFilled(const QString &value, int pad)
{
    // With pad 4 the value "Ravi" becomes four &nbsp;, "Ravi", four &nbsp;, all underlined and
    // bold, so the underline runs past the value like a filled-in blank; in the arg call %1 is the
    // spacing and %2 the escaped value.
    const QString space = QStringLiteral("&nbsp;").repeated(pad);
    return QStringLiteral("<u><b>%1%2%1</b></u>").arg(space, escaped(value));
}

QString dots(int count)
{
    // dots(20) gives twenty full stops, an empty blank left to be filled in by hand.
    return QString(count, QLatin1Char('.'));
}

} // namespace

InstitutionHeading loadHeading(const QSqlDatabase &db)
{
    InstitutionHeading heading;
    QSqlQuery query(db);
    // Only the row with id 1 is read; a failed query or a missing row returns the heading exactly
    // as InstitutionHeading starts it.
    if (!query.exec(QStringLiteral("SELECT inst_name, tagline, affiliation, address, logo_path FROM "
                                   "institution_profile WHERE id=1"))
        || !query.next())
        return heading;

    // A column is copied only when it is not empty, so an empty column never overwrites the
    // heading's starting value.
    const auto take = [&query](int column, QString *target) {
        const QString value = query.value(column).toString();
        if (!value.isEmpty())
            *target = value;
    };
    take(0, &heading.name);
    take(1, &heading.tagline);
    take(2, &heading.affiliation);
    QString address;
    take(3, &address);
    if (!address.isEmpty()) {
        // "\r\n" is replaced first so a Windows line end becomes one ", " and not two; then any
        // lone "\n" or "\r" is replaced. "12 Main Rd\r\nTown" gives "12 Main Rd, Town".
        address.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
        address.replace(QLatin1Char('\n'), QStringLiteral(", "));
        address.replace(QLatin1Char('\r'), QStringLiteral(", "));
        heading.address = address;
    }
    const QString logoPath = query.value(4).toString();
    // The logo is used only when its path names an existing file, and it is turned into a file URL
    // for the <img> tag; otherwise logoUrl stays empty and both styles leave the image out.
    if (!logoPath.isEmpty() && QFileInfo(logoPath).isFile())
        heading.logoUrl = QUrl::fromLocalFile(logoPath).toString();
    return heading;
}

QString schoolStyleHtml(const InstitutionHeading &heading, const CertificateValues &values)
{
    QString html = pageStart();

    // Heading, ruled off below.
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"border-collapse: collapse; margin-bottom: 15px;\"><tr>"
                           "<td align=\"center\" style=\"border-bottom: 2px solid %1;\">").arg(kInk);
    if (!heading.logoUrl.isEmpty())
        html += QStringLiteral("<img src=\"%1\" width=\"100\" height=\"100\"><br><br>").arg(escaped(heading.logoUrl));
    // All four heading lines are written even when a value is empty, so an empty name still takes
    // up its heading line.
    html += QStringLiteral("<h1 style=\"font-size: 26pt; font-weight: bold; margin: 0px;\">%1</h1>"
                           "<h3 style=\"font-size: 14pt; margin-top: 5px; margin-bottom: 0px;\">%2</h3>"
                           "<p style=\"font-size: 11pt; font-weight: bold; margin-top: 2px; margin-bottom: 2px;\">%3</p>"
                           "<p style=\"font-size: 10pt; font-weight: bold; margin-top: 0px; margin-bottom: 10px;\">%4</p>")
                .arg(escaped(heading.name), escaped(heading.tagline), escaped(heading.affiliation),
                     escaped(heading.address));
    html += QStringLiteral("</td></tr></table>");

    // Title in a box.
    html += QStringLiteral("<table align=\"center\" border=\"2\" cellpadding=\"6\" cellspacing=\"0\" "
                           "style=\"border: 2px solid %1; border-collapse: collapse; margin-bottom: 20px;\"><tr>"
                           "<td align=\"center\" style=\"font-size: 14pt; font-weight: bold;\">TRANSFER CERTIFICATE"
                           "</td></tr></table>").arg(kInk);

    // Numbers.
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"font-size: 11pt; font-weight: bold; margin-bottom: 15px;\"><tr>"
                           "<td align=\"left\">T.C. No. : <b>%1</b></td>"
                           "<td align=\"right\">Admission No. : <b>%2</b></td></tr></table>")
                .arg(escaped(values.tcNo), escaped(values.admissionNo));

    // The fourteen particulars.
    const QList<QPair<QString, QString>> particulars = {
        {QStringLiteral("Name of the Pupil"), values.pupilName},
        {QStringLiteral("Mother's Name"), values.motherName},
        {QStringLiteral("Father's Name"), values.fatherName},
        {QStringLiteral("Date of birth according to Register"), values.birthDate},
        {QStringLiteral("Nationality"), QStringLiteral("INDIAN")},
        {QStringLiteral("Whether the pupil belongs to SC/ST/OBC"), QStringLiteral("-")},
        {QStringLiteral("Class in which the pupil last studied"), values.className},
        {QStringLiteral("School/Board Annual examination result"), values.result},
        {QStringLiteral("Whether qualified for promotion"), QStringLiteral("YES")},
        {QStringLiteral("Total No. of working days in session"), QStringLiteral("210")},
        {QStringLiteral("General Conduct"), values.conduct},
        {QStringLiteral("Date of issue of certificate"), dateText(values.issueDate, QStringLiteral("dd.MM.yyyy"))},
        {QStringLiteral("Reason for leaving the School"), values.reason},
        {QStringLiteral("Any other remarks"), QStringLiteral("-")},
    };
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" style=\"font-size: 11pt;\">");
    // Rows are numbered from their position in the list, 1 to 14, so reordering the list renumbers
    // the printed rows. The first arg fills %1 with the number, and the second fills %2 and %3
    // with label and value.
    for (int i = 0; i < particulars.size(); ++i) {
        html += QStringLiteral("<tr><td width=\"5%\">%1.</td><td width=\"45%\">%2</td><td>: <b>%3</b></td></tr>")
                    .arg(i + 1)
                    .arg(escaped(particulars.at(i).first), escaped(particulars.at(i).second));
    }
    html += QStringLiteral("</table>");

    html += QStringLiteral("<br><br><br>");

    // Signatures.
    const QString line = QString(18, QLatin1Char('_'));
    // %1 fills all three signature rules with eighteen underscores; %2 puts the institution's name
    // under PRINCIPAL.
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"font-size: 11pt; font-weight: bold; margin-top: 40px;\"><tr>"
                           "<td align=\"left\" width=\"33%\">%1<br>SIGN. OF CLASS TEACHER<br>CHECKED BY:</td>"
                           "<td align=\"center\" width=\"34%\"><br>%1<br>Seal</td>"
                           "<td align=\"right\" width=\"33%\">%1<br>PRINCIPAL<br>%2</td></tr></table>")
                .arg(line, escaped(heading.name));

    html += QStringLiteral("</body></html>");
    return html;
}

QString collegeStyleHtml(const InstitutionHeading &heading, const CertificateValues &values)
{
    QString html = pageStart();

    // Heading: the logo beside the institution's lines, ruled off below.
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"border-collapse: collapse; margin-bottom: 20px;\"><tr>"
                           "<td align=\"left\" width=\"15%\" style=\"border-bottom: 1px solid %1;\">").arg(kInk);
    if (!heading.logoUrl.isEmpty())
        html += QStringLiteral("<img src=\"%1\" width=\"90\" height=\"90\">").arg(escaped(heading.logoUrl));
    html += QStringLiteral("</td><td align=\"left\" width=\"85%\" style=\"border-bottom: 1px solid %1;\">").arg(kInk);
    // The affiliation sits inside fixed text, so an empty affiliation still prints "(Approved by
    // Govt. and )".
    html += QStringLiteral("<h1 style=\"font-size: 24pt; font-weight: bold; margin: 0px;\">%1</h1>"
                           "<h3 style=\"font-size: 12pt; margin: 0px;\">%2</h3>"
                           "<p style=\"font-size: 10pt; margin-top: 5px; margin-bottom: 5px;\">(Approved by Govt. and %3)</p>"
                           "<p style=\"font-size: 10pt; font-weight: bold; margin-top: 2px; margin-bottom: 2px;\">%4</p>")
                .arg(escaped(heading.name), escaped(heading.tagline), escaped(heading.affiliation),
                     escaped(heading.address));
    html += QStringLiteral("</td></tr></table>");

    // Numbers.
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"font-size: 11pt; font-weight: bold; margin-bottom: 30px;\">"
                           "<tr><td align=\"left\">T.C. No. : <b>%1</b></td>"
                           "<td align=\"right\">Date : <b>%2</b></td></tr>"
                           "<tr><td align=\"left\">Admission No. : <b>%3</b></td>"
                           "<td align=\"right\">Book No. : %4</td></tr></table>")
                .arg(escaped(values.tcNo), dateText(values.issueDate, QStringLiteral("dd/MM/yyyy")),
                     escaped(values.admissionNo), dots(20));

    // Title with a dashed rule under it.
    html += QStringLiteral("<table align=\"center\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"border-collapse: collapse; margin-bottom: 30px;\"><tr>"
                           "<td align=\"center\" style=\"border-bottom: 1px dashed %1;\">"
                           "<h1 style=\"font-size: 24pt; font-style: italic; margin: 0px;\">College Leaving Certificate</h1>"
                           "</td></tr></table>").arg(kInk);

    // Body: one block of running text.
    const QStringList lines = {
        QStringLiteral("This is certify that Mr./Ms. ") + blankFilled(values.pupilName, 4),
        QStringLiteral("University Enroll No. ") + blankFilled(values.admissionNo, 4),
        QStringLiteral("Father's Name ") + blankFilled(values.fatherName, 4),
        QStringLiteral("Mother's Name ") + blankFilled(values.motherName, 4),
        QStringLiteral("was on the roll of this Institute as a student of ") + blankFilled(values.className, 2)
            + QStringLiteral("."),
        QStringLiteral("Last examination passed / failed ") + blankFilled(values.result, 2)
            + QStringLiteral(" Division ") + dots(20),
        QStringLiteral("in the Year ") + dots(20) + QStringLiteral("<br>"),
        QStringLiteral("He/she has paid all the dues up to the end of ")
            + blankFilled(dateText(values.issueDate, QStringLiteral("MMMM yyyy")), 2) + QStringLiteral("."),
        QStringLiteral("His/her date of birth according to our record is ") + blankFilled(values.birthDate, 2)
            + QStringLiteral("."),
        QStringLiteral("Reason for leaving the Institute ") + blankFilled(values.reason, 2) + QStringLiteral("."),
        QStringLiteral("He/she bears a ") + blankFilled(values.conduct, 2)
            + QStringLiteral(" moral character to the best of our knowledge."),
    };
    // The sentences are joined with <br> inside one paragraph, and line-height 220% leaves room
    // between the lines; typed values reach the markup only through blankFilled, which escapes
    // them.
    html += QStringLiteral("<p style=\"font-size: 14pt; line-height: 220%; margin: 0px;\">")
            + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");

    // Blank lines that keep the signatures clear of the body text.
    html += QStringLiteral("<br><br><br><br>");

    // Signatures.
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"font-size: 11pt; font-weight: bold; margin-top: 40px;\"><tr>"
                           "<td align=\"left\" width=\"50%\"><br><br>Seal</td>"
                           "<td align=\"right\" width=\"50%\">%1<br>Director / Principal<br>%2</td></tr></table>")
                .arg(QString(24, QLatin1Char('_')), escaped(heading.name));

    html += QStringLiteral("</body></html>");
    return html;
}

PageSetup certificatePage()
{
    PageSetup page;
    page.size = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    // QMarginsF takes left, top, right, bottom: 15 mm at the sides and 12 mm at the top and bottom
    // of the A4 portrait page.
    page.margins = QMarginsF(15, 12, 15, 12);
    page.marginsUnit = QPageLayout::Millimeter;
    return page;
}

void printCertificate(const QString &html, QPrinter *printer)
{
    // Laid out at screen resolution, as every document of the program is, so
    // that point and pixel sizes mean what they mean on screen.
    constexpr double kLayoutDpi = 96.0;
    // The 1x1 image only supplies metrics for layout; 96 / 0.0254 is about 3779.5, which rounds to
    // 3780 dots per metre.
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    layoutDevice.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    layoutDevice.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setHtml(html);
    // A HighResolution printer at 1200 dpi gives 12.5; the page size is then expressed in 96-dpi
    // layout units.
    const double toPrinter = printer->resolution() / kLayoutDpi;
    const QSizeF page = printer->pageLayout().paintRectPixels(printer->resolution()).size() / toPrinter;

    // The scale at which the page's content, laid out that much wider, is no
    // taller than the page. Each narrower try only ever shortens the text.
    double scale = 1.0;
    // If the page is 1000 units tall and the content 1200, the scale becomes 1000/1200 × 0.995,
    // about 0.829. The text width then widens by 1/0.829, giving longer and fewer lines, and the
    // height is measured again. The 0.995 leaves slight slack, each step shrinks at most by half,
    // and after twelve tries the last scale is kept.
    for (int attempt = 0; attempt < 12; ++attempt) {
        document.setTextWidth(page.width() / scale);
        const double height = document.size().height() * scale;
        if (height <= page.height())
            break;
        scale *= qMax(0.5, page.height() / height * 0.995);
    }

    QPainter painter(printer);
    // One transform maps layout units to printer pixels and applies the fit scale; the rect page /
    // scale is the page in layout units, so content beyond it is clipped.
    painter.scale(toPrinter * scale, toPrinter * scale);
    document.drawContents(&painter, QRectF(QPointF(0, 0), page / scale));
}

bool writeCertificatePdf(const QString &html, const QString &filePath)
{
    // Returns false before any printing when the file cannot be created.
    if (!canCreateFile(filePath))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    applyPageSetup(&printer, certificatePage());
    printCertificate(html, &printer);
    // The painter in printCertificate has been destroyed by now, which ends the PDF; success means
    // the file exists and is not empty.
    return QFileInfo(filePath).size() > 0;
}

} // namespace TransferCertificateDocument
