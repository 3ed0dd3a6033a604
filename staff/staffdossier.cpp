// The staff profile dossier: one staff member's record as an A4 PDF page, written from the staff directory.
#include "staff/staffdossier.h"

#include "core/apppaths.h"
#include "core/textformat.h"

#include <QLocale>

namespace StaffDossier {

namespace {

// Vertical gaps are written {v:N} so that a long record can close them up.
const char kStyleSheet[] =
    "body { font-family: 'Segoe UI', Arial, sans-serif; color: #1e293b; }"
    ".header { text-align: center; margin-bottom: {v:30}px; border-bottom: 4px solid #1e293b; "
    "padding-bottom: {v:15}px; }"
    ".header h1 { color: #0f172a; font-size: 26pt; margin: 0; text-transform: uppercase; letter-spacing: 2px; }"
    ".header h2 { color: #3b82f6; font-size: 14pt; margin: {v:5}px 0 0 0; letter-spacing: 1px; }"
    "table.profile { width: 100%; border-collapse: collapse; margin-bottom: {v:20}px; border: 2px solid #cbd5e1; }"
    "td { padding: {v:12}px 15px; font-size: 13pt; border-bottom: 1px solid #cbd5e1; }"
    "td.label { font-weight: bold; color: #475569; width: 35%; background-color: #f8fafc; "
    "border-right: 2px solid #e2e8f0; }"
    "td.val { color: #0f172a; width: 65%; }"
    ".footer { text-align: center; border-top: 1px solid #cbd5e1; padding-top: {v:10}px; margin-top: {v:40}px; }"
    ".footer p { color: #64748b; font-size: 10pt; margin: 2px; }";

// The rich-text layout ignores a cell's height and gives an empty cell a line
// of its font; the tiny font keeps the band as thin as it is meant to be, so
// a record and its signature lines fit on one page.
const char kSeparatorRow[] =
    "<tr><td colspan='2' style='background-color: #e2e8f0; height: 5px; padding: 0; font-size: 1pt;'></td></tr>";

// Values arrive as plain text and leave escaped.
QString fieldRow(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td class='label'>") + label + QStringLiteral("</td><td class='val'>")
        + htmlEscape(value) + QStringLiteral("</td></tr>");
}

QString statusRow(const QString &status)
{
    return QStringLiteral("<tr><td class='label'>Current Status</td><td class='val'><b>") + htmlEscape(status)
        + QStringLiteral("</b></td></tr>");
}

} // namespace

QString suggestedFileName(const QString &listedName)
{
    // The suggestion names a file, never a folder: a slash in a name must not
    // point the save dialog somewhere else.
    QString base = AppPaths::fileNamePart(listedName);
    base.replace(QLatin1Char(' '), QLatin1Char('_'));
    return base + QStringLiteral("_Profile.pdf");
}

QString salaryText(double basicSalary)
{
    return QString::number(basicSalary, 'f', QLocale::FloatingPointShortest);
}

QString timestamp(const QDateTime &moment)
{
    return QLocale::c().toString(moment, QStringLiteral("dd-MMM-yyyy hh:mm A"));
}

namespace {

// The page at a given closeness: the vertical gaps and the text sizes of the
// layout (never of a stored value) multiplied by their factors.
QString composedPage(const StaffMasterData::StaffRecord &record, const QString &employeeId,
                     const QDateTime &generatedAt, const QString &heading, double gaps, double text)
{
    const auto sized = [gaps, text](const QString &fixed) {
        return withTextSizesScaled(withGapsScaled(fixed, gaps), text);
    };
    QString page;
    page += QStringLiteral("<html><head><style>") + sized(QLatin1String(kStyleSheet))
        + QStringLiteral("</style></head><body>");
    page += QStringLiteral("<div class='header'><h1>") + htmlEscape(heading)
        + QStringLiteral("</h1><h2>OFFICIAL STAFF PROFILE DOSSIER</h2></div>");

    // The rich-text layout takes a table's width from its attribute only; the
    // style sheet's "width: 100%" alone would leave the table at half a page.
    page += QStringLiteral("<table class='profile' width='100%'>");
    page += fieldRow(QStringLiteral("Employee ID"), employeeId);
    page += fieldRow(QStringLiteral("Full Name"), record.name.toUpper());
    page += fieldRow(QStringLiteral("Designation / Role"), record.designation);
    page += statusRow(record.status);
    page += QLatin1String(kSeparatorRow);
    page += fieldRow(QStringLiteral("Gender"), record.gender);
    page += fieldRow(QStringLiteral("Date of Birth"), record.dob);
    page += fieldRow(QStringLiteral("Highest Qualification"), record.qualification);
    page += QLatin1String(kSeparatorRow);
    page += fieldRow(QStringLiteral("Mobile Number"), record.mobile);
    page += fieldRow(QStringLiteral("Official Email ID"), record.email);
    page += QLatin1String(kSeparatorRow);
    page += fieldRow(QStringLiteral("Date of Joining"), record.doj);
    page += fieldRow(QStringLiteral("Basic Salary"), QStringLiteral("Rs. ") + salaryText(record.basicSalary));
    page += QLatin1String(kSeparatorRow);
    page += fieldRow(QStringLiteral("Current Address"), record.currentAddress);
    page += fieldRow(QStringLiteral("Permanent Address"), record.permanentAddress);
    page += QStringLiteral("</table>");

    page += sized(QStringLiteral(
        "<br><br><table width='100%' style='margin-top: {v:40}px; text-align: center; font-size: 12pt; "
        "color: #1e293b; font-weight: bold; border: none;'><tr><td style='border: none;'>________________________"
        "<br><br>Employee Signature</td><td style='border: none;'>________________________<br><br>Authorized "
        "Signatory</td></tr></table>"));
    page += QStringLiteral("<div class='footer'><p>Document Generated on: ") + timestamp(generatedAt)
        + QStringLiteral("</p><p><b>Powered by Tessivar Technology</b></p></div>");
    page += QStringLiteral("</body></html>");
    return page;
}

// How far the layout closes up before a record flows onto a second page:
// first the vertical gaps, then the text as a whole.
constexpr CloseUpSteps kCloseUp{0.4, 0.1, 0.8, 0.05};

} // namespace

QString html(const StaffMasterData::StaffRecord &record, const QString &employeeId, const QDateTime &generatedAt,
             const QString &institutionName)
{
    // A school hands the dossier out under its own name; the fixed heading
    // stands only where the profile names no institution.
    const QString heading = institutionName.trimmed().isEmpty() ? kFallbackHeading : institutionName.trimmed();
    // A record of any ordinary length keeps its signatures and footer on its
    // one page whatever font answers for Arial: an address that wraps, or a
    // font with taller lines, closes the layout up step by step. Only a
    // record too long even then flows onto a second page.
    double gaps = 1.0;
    double text = 1.0;
    const QSizeF layoutPage = layoutPageSize(pageSetup());
    QString page = composedPage(record, employeeId, generatedAt, heading, gaps, text);
    closeUp(gaps, text, fitsOnePage(page, layoutPage), kCloseUp, [&] {
        page = composedPage(record, employeeId, generatedAt, heading, gaps, text);
        return fitsOnePage(page, layoutPage);
    });
    return page;
}

PageSetup pageSetup()
{
    return PageSetup{QPageSize::A4, QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter};
}

QString successMessage(const QString &listedName, const QString &filePath)
{
    return listedName + QStringLiteral("'s Profile PDF generated successfully!\n\nSaved at: ") + filePath;
}

} // namespace StaffDossier
