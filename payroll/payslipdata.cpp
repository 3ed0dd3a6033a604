// The pay slip's reads and arithmetic, and the slip page itself.
#include "payroll/payslipdata.h"

#include "core/masterlists.h"
#include "core/institutionprofiledata.h"
#include "core/textformat.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cmath>
#include <memory>

namespace PaySlipData {

namespace {

// The slip page. Each [NAME] is replaced by its value; see slipHtml().
const char kSlipTemplate[] = R"(<html><head><meta charset="utf-8"></head>
<body style="font-family: Arial, sans-serif; font-size: 14pt; color: #212529; margin: 40px;">
<table width="100%" cellspacing="0" cellpadding="0" style="border-collapse: collapse;">
<tr><td align="center" style="padding-bottom: 15px; border-bottom: 3pt solid #2563eb;">
<h1 style="font-size: 26pt; font-weight: 900; color: #0f172a; margin: 0px;">[INST_NAME]</h1>
<p style="font-size: 14pt; color: #475569; margin-top: 8px; margin-bottom: 8px;">[INST_ADDRESS][INST_CONTACT]</p>
<h2 style="font-size: 18pt; color: #2563eb; letter-spacing: 2px; margin-top: 15px;">SALARY DISBURSEMENT SLIP</h2>
</td></tr>
</table>
<br>
<table width="100%" cellspacing="0" cellpadding="0" style="font-size: 14pt; line-height: 28pt; margin-top: 10px;">
<tr><td width="50%"><b>Employee Staff Name:</b> [STAFF_NAME]</td>
<td width="50%"><b>Payroll Account Period:</b> [MONTH] [YEAR]</td></tr>
<tr><td width="50%"><b>Total Month Days:</b> [TOTAL_DAYS]</td>
<td width="50%"><b>Days Attended Logs:</b> [PRESENT_DAYS]</td></tr>
<tr><td width="50%"><b>Disbursement Date:</b> [PDATE]</td>
<td width="50%"><b>Transaction Status:</b> <b style="color: #16a34a;">PAID / LOCKED</b></td></tr>
</table>
<br>
<table width="100%" cellspacing="0" cellpadding="0" style="border-collapse: collapse;">
<tr><td style="border-top: 2pt solid #cbd5e1;"></td></tr>
</table>
<br>
<table width="100%" border="0" cellspacing="0" cellpadding="12" style="font-size: 14pt; border-collapse: collapse;">
<tr bgcolor="#f8fafc" style="background-color: #f8fafc;">
<th align="left" style="font-size: 15pt; border-bottom: 2pt solid #94a3b8;">Earnings Description</th>
<th align="right" style="font-size: 15pt; border-bottom: 2pt solid #94a3b8;">Amount (₹)</th>
<th align="left" style="font-size: 15pt; border-bottom: 2pt solid #94a3b8; padding-left: 30px;">Deductions Description</th>
<th align="right" style="font-size: 15pt; border-bottom: 2pt solid #94a3b8;">Amount (₹)</th>
</tr>
<tr>
<td style="border-bottom: 1pt solid #e2e8f0;">Base Gross (Full Month)</td>
<td align="right" style="border-bottom: 1pt solid #e2e8f0;">[BASE_GROSS]</td>
<td style="border-bottom: 1pt solid #e2e8f0; padding-left: 30px;">Loan / Advance Salary EMI</td>
<td align="right" style="border-bottom: 1pt solid #e2e8f0; font-weight: bold; color: #b91c1c;">[LOAN_EMI]</td>
</tr>
<tr>
<td style="border-bottom: 1pt solid #e2e8f0;">Pro-rated Earned Pay</td>
<td align="right" style="border-bottom: 1pt solid #e2e8f0;">[EARNED_GROSS]</td>
<td style="border-bottom: 1pt solid #e2e8f0; padding-left: 30px;"></td>
<td align="right" style="border-bottom: 1pt solid #e2e8f0;"></td>
</tr>
<tr>
<td style="border-bottom: 1pt solid #e2e8f0;"></td>
<td align="right" style="border-bottom: 1pt solid #e2e8f0;"></td>
<td style="border-bottom: 1pt solid #e2e8f0; padding-left: 30px; font-style: italic; font-size: 12pt; color: #64748b;">Remaining Pending Advance:</td>
<td align="right" style="border-bottom: 1pt solid #e2e8f0; font-style: italic; font-size: 12pt; color: #64748b;">[PENDING_ADV]</td>
</tr>
<tr bgcolor="#f1f5f9" style="font-weight: bold; background-color: #f1f5f9;">
<td style="font-weight: bold; padding-top: 15px;">Total Earned Gross:</td>
<td align="right" style="font-weight: bold; font-size: 15pt; padding-top: 15px;">[EARNED_GROSS]</td>
<td colspan="2" align="right" style="font-weight: bold; font-style: italic; color: #b91c1c; padding-top: 15px;">Batch Pro-rated Deduction Rates Applied</td>
</tr>
</table>
<br><br><br>
<table width="100%" cellspacing="0" cellpadding="0">
<tr><td width="45%"></td>
<td width="55%" align="right">
<table width="100%" cellspacing="0" cellpadding="20" bgcolor="#eff6ff" style="background-color: #eff6ff; border: 2pt solid #bfdbfe; border-radius: 8px;">
<tr><td align="right">
<span style="font-weight: bold; font-size: 15pt; color: #1e3a8a;">TOTAL NET PAYABLE DISBURSED:</span><br><br>
<span style="font-size: 28pt; font-weight: 900; color: #1d4ed8;">₹ [NET_PAID]</span>
</td></tr>
</table>
</td></tr>
</table>
<br><br><br><br><br><br><br><br>
<table width="100%" cellspacing="0" cellpadding="0" style="font-size: 14pt; font-weight: bold; margin-top: 60px;">
<tr>
<td width="40%" align="left" style="font-weight: bold; border-top: 2pt dashed #94a3b8; padding-top: 40px;">Employee Signature Receipt</td>
<td width="20%" align="center"></td>
<td width="40%" align="right" style="font-weight: bold; border-top: 2pt dashed #94a3b8; padding-top: 40px;">Authorized Signatory Officer (Admin)</td>
</tr>
</table>
</body></html>)";

// Documents are laid out at screen resolution, as the rest of the program's
// documents are, and scaled up to the printer's.
constexpr int kLayoutDpi = 96;

// The clear band above and below the slip, in layout pixels; its sides keep
// the page body's own margin.
constexpr double kPageBand = 40.0;

QString money(qint64 paise)
{
    // The paise are turned back into rupees before formatting.
    return formatMoney(fromPaise(paise));
}

} // namespace

QString staffPlaceholder()
{
    return QStringLiteral("--- Select Employee Staff ---");
}

QStringList profileNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT staff_name FROM salary_setup ORDER BY staff_name ASC"));
}

std::optional<SlipRecord> loadSlipRecord(const QSqlDatabase &db, const QString &name, const QString &month,
                                         const QString &year)
{
    QSqlQuery profile(db);
    profile.setForwardOnly(true);
    // The profile is read first, so a name without a salary profile gets no slip even when a month
    // record exists.
    if (!runBound(profile, QStringLiteral("SELECT gross_pay FROM salary_setup WHERE staff_name=:name"),
                  {{QStringLiteral(":name"), name}})
        || !profile.next())
        return std::nullopt;
    SlipRecord record;
    // gross_pay is stored as REAL rupees and turned into paise here.
    record.baseGrossPaise = toPaise(profile.value(0).toDouble());

    // Every column by name: records of earlier versions lack the three the
    // slip's figures are kept in since, and a file that has not been opened
    // by the salary sheet since may lack the columns themselves.
    QSqlQuery stored(db);
    stored.setForwardOnly(true);
    if (!runBound(stored, QStringLiteral("SELECT * FROM monthly_salary_generation WHERE pay_month=:m AND pay_year=:y "
                                        "AND staff_name=:name"),
                  {{QStringLiteral(":m"), month}, {QStringLiteral(":y"), year}, {QStringLiteral(":name"), name}})
        || !stored.next())
        return std::nullopt;
    const QSqlRecord row = stored.record();
    // A column missing from the row gives an invalid QVariant, which isNull also reports. A table
    // without the column and a record with the column empty therefore both give nothing.
    const auto kept = [&row](const char *column) -> std::optional<qint64> {
        const QVariant value = row.value(QLatin1String(column));
        if (value.isNull())
            return std::nullopt;
        return toPaise(value.toDouble());
    };
    record.totalDays = row.value(QStringLiteral("total_days")).toInt();
    record.presentDays = row.value(QStringLiteral("present_days")).toInt();
    record.loanPaise = toPaise(row.value(QStringLiteral("loan_deduction")).toDouble());
    record.netPaise = toPaise(row.value(QStringLiteral("net_paid")).toDouble());
    record.processDate = row.value(QStringLiteral("process_date")).toString();
    record.paidGrossPaise = kept("base_gross");
    record.paidEarnedPaise = kept("earned_gross");
    record.advanceLeftPaise = kept("pending_advance");
    return record;
}

qint64 earnedGrossPaise(qint64 baseGrossPaise, int totalDays, int presentDays)
{
    // A month of zero or negative days gives 0 instead of a division by zero.
    if (totalDays < 1)
        return 0;
    // The daily rate first, then the days, as the salary sheet works it out.
    return std::llround(double(baseGrossPaise) / totalDays * presentDays);
}

QString disbursementDate(const QString &storedDate)
{
    const QDate date = QDate::fromString(storedDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // A date that does not parse is returned as stored, untrimmed.
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : storedDate;
}

InstitutionHeading institutionHeading(const QSqlDatabase &db)
{
    // These texts stand when there is no profile or a field is blank. The contact stays empty, so
    // nothing follows the address.
    InstitutionHeading heading{QStringLiteral("Institution Name Not Set"), QStringLiteral("Address Not Set"),
                               QString()};
    const std::optional<InstitutionProfileRecord> profile = loadInstitutionProfile(db);
    if (!profile)
        return heading;
    if (!profile->instName.trimmed().isEmpty())
        heading.name = profile->instName.trimmed();
    if (!profile->address.trimmed().isEmpty())
        heading.address = profile->address.trimmed();
    if (!profile->contactNo.trimmed().isEmpty())
        heading.contact = QStringLiteral(" | Contact: ") + profile->contactNo.trimmed();
    return heading;
}

SlipValues slipValues(const InstitutionHeading &institution, const QString &staffName, const QString &month,
                      const QString &year, const SlipRecord &record, qint64 pendingAdvancePaise)
{
    SlipValues values;
    values.institution = institution;
    values.staffName = staffName;
    values.month = month;
    values.year = year;
    values.totalDays = QString::number(record.totalDays);
    values.presentDays = QString::number(record.presentDays);
    values.disbursementDate = disbursementDate(record.processDate);
    // The earned pay below is worked out from this same gross, so on an old record the base and
    // earned figures agree with each other.
    const qint64 gross = record.paidGrossPaise.value_or(record.baseGrossPaise);
    values.baseGross = money(gross);
    values.loan = money(record.loanPaise);
    values.earnedGross =
        money(record.paidEarnedPaise.value_or(earnedGrossPaise(gross, record.totalDays, record.presentDays)));
    // A negative balance is shown as 0. For example, -50,000 paise prints as 0.00.
    values.pendingAdvance = money(std::max<qint64>(0, record.advanceLeftPaise.value_or(pendingAdvancePaise)));
    values.netPaid = money(record.netPaise);
    return values;
}

QString slipHtml(const SlipValues &values)
{
    const QHash<QString, QString> byName{
        {QStringLiteral("INST_NAME"), values.institution.name},
        {QStringLiteral("INST_ADDRESS"), values.institution.address},
        {QStringLiteral("INST_CONTACT"), values.institution.contact},
        {QStringLiteral("STAFF_NAME"), values.staffName},
        {QStringLiteral("MONTH"), values.month},
        {QStringLiteral("YEAR"), values.year},
        {QStringLiteral("TOTAL_DAYS"), values.totalDays},
        {QStringLiteral("PRESENT_DAYS"), values.presentDays},
        {QStringLiteral("PDATE"), values.disbursementDate},
        {QStringLiteral("BASE_GROSS"), values.baseGross},
        {QStringLiteral("LOAN_EMI"), values.loan},
        {QStringLiteral("EARNED_GROSS"), values.earnedGross},
        {QStringLiteral("PENDING_ADV"), values.pendingAdvance},
        {QStringLiteral("NET_PAID"), values.netPaid},
    };
    // One pass over the template: a value is never searched again, so a
    // name that happens to hold "[MONTH]" stays as typed. Each value is
    // escaped, so "<" and "&" in names and addresses are text, not markup.
    static const QRegularExpression placeholder(QStringLiteral("\\[([A-Z_]+)\\]"));
    const QString page = QString::fromUtf8(kSlipTemplate);
    QString html;
    // The 512 characters are headroom for the values, which are longer than their placeholders.
    html.reserve(page.size() + 512);
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto value = byName.constFind(match.captured(1));
        // A bracketed name with no value is not replaced. from stays where it was, so the next
        // copied run carries the name into the page as it stands.
        if (value == byName.constEnd())
            continue;
        // This copies the template text between the previous placeholder's end and this
        // placeholder's start.
        html += QStringView(page).mid(from, match.capturedStart() - from);
        html += htmlEscape(*value);
        from = match.capturedEnd();
    }
    // This adds the template's tail after the last placeholder.
    html += QStringView(page).mid(from);
    return html;
}

QString noRecordHtml()
{
    return QStringLiteral("<h2 style=\"color:#b71c1c; font-family: Segoe UI, sans-serif; text-align:center; "
                          "margin-top:50px;\">⚠️ No salary disbursement record generated or locked for this "
                          "period!</h2>");
}

bool printSlip(const QTextDocument &slip, QPrinter *printer)
{
    const bool toPdf = printer->outputFormat() == QPrinter::PdfFormat;
    const QString path = printer->outputFileName();
    if (toPdf) {
        // The PDF engine says nothing when it cannot create its file; find
        // out first, and start from an empty file so that the size read
        // afterwards is this slip's and not an older file's.
        QFile probe(path);
        // An empty output name or a file that cannot be opened for writing fails here, before
        // anything is drawn.
        if (path.isEmpty() || !probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        probe.close();
    }

    // The 1x1 image is used only as the layout device. Point sizes therefore resolve at 96 dpi, so
    // 14 pt is about 18.7 layout pixels.
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    // 96 / 0.0254 is 3779.5, which rounds to 3780 dots per metre.
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    layoutDevice.setDotsPerMeterX(dotsPerMeter);
    layoutDevice.setDotsPerMeterY(dotsPerMeter);
    // The clone is laid out for print, so the view's own document keeps its screen layout.
    const std::unique_ptr<QTextDocument> document(slip.clone());
    document->documentLayout()->setPaintDevice(&layoutDevice);

    // Example: a 1200 dpi printer gives 96 / 1200 = 0.08. A full A4 width of 9921 device pixels
    // then becomes about 794 layout pixels.
    const double toLayout = double(kLayoutDpi) / printer->resolution();
    const QSizeF page = printer->pageLayout().paintRectPixels(printer->resolution()).size() * toLayout;
    // An A4 height of about 1123 layout pixels, less two 40-pixel bands, leaves 1043 for the slip.
    const QSizeF area(page.width(), page.height() - 2 * kPageBand);
    document->setTextWidth(area.width());
    double scale = 1.0;
    if (document->size().height() > area.height()) {
        // Laid out wider and drawn smaller, so that it still fills the width
        // exactly; the wider layout is no taller, so it fits.
        scale = area.height() / document->size().height();
        // Example: a slip 1200 tall gives a scale of 1043 / 1200, about 0.869. It is laid out
        // about 914 wide and drawn back to 794 wide.
        document->setTextWidth(area.width() / scale);
    }

    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // The transforms compose in this order. Layout pixels are first mapped to device pixels, the
    // band is then added in unshrunk layout pixels, and only the slip itself is shrunk by the fit
    // scale.
    painter.scale(1.0 / toLayout, 1.0 / toLayout);
    painter.translate(0, kPageBand);
    painter.scale(scale, scale);
    // Without a clip rectangle the whole document is drawn.
    document->drawContents(&painter);
    if (!painter.end())
        return false;
    // The probe emptied the file beforehand, so a non-empty file means this slip was written into
    // it.
    return !toPdf || QFileInfo(path).size() > 0;
}

} // namespace PaySlipData
