// A fee receipt printed once more from the ledger report: the receipt with its student, the A5 page.
#include "accounts/paymentreportsreprint.h"

#include "core/textformat.h"

#include <QSqlQuery>
#include <QVariant>

namespace PaymentReportsReprint {

namespace {

QString money(qint64 paise)
{
    return formatMoney(fromPaise(paise));
}

QString infoRow(const QString &label1, const QString &value1, const QString &label2, const QString &value2)
{
    // Values get the wider columns, so that a long student name wraps once, not four times.
    return QStringLiteral("<tr><td class='label' width='19%'>%1</td><td width='31%'>%2</td>"
                          "<td class='label' width='19%'>%3</td><td width='31%'>%4</td></tr>")
        .arg(label1, value1, label2, value2);
}

// White page, white card: the grey page and the roomy paddings of the first
// layout printed a second A5 page holding only the footer, and grey ink over
// the whole sheet.
const char kStyle[] =
    "body { background-color: #FFFFFF; font-family: 'Segoe UI', sans-serif; font-size: 12px; color: #0F172A; }"
    ".inst { font-size: 18px; font-weight: bold; text-align: center; }"
    ".tagline { text-align: center; color: #64748B; }"
    ".title { text-align: center; font-weight: bold; font-size: 14px; margin-bottom: 6px; }"
    "table { width: 100%; border-collapse: collapse; }"
    ".info td { padding: 3px 6px; border: 1px solid #CBD5E1; }"
    ".label { font-weight: bold; background-color: #F8FAFC; }"
    ".fees th { background-color: #F1F5F9; font-weight: bold; padding: 4px; border: 1px solid #94A3B8; }"
    ".fees td { padding: 2px 8px; border: 1px solid #94A3B8; }"
    ".totals td { padding: 2px 8px; border: 1px solid #94A3B8; }"
    ".highlight td { font-weight: bold; background-color: #E2E8F0; }";

} // namespace

Heading readHeading(const QSqlDatabase &db)
{
    Heading heading;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT inst_name, tagline FROM institution_profile WHERE id=1")) && query.next()) {
        const QString name = query.value(0).toString().trimmed();
        const QString tagline = query.value(1).toString().trimmed();
        if (!name.isEmpty())
            heading.name = name;
        if (!tagline.isEmpty())
            heading.tagline = tagline;
    }
    return heading;
}

std::optional<ReceiptCopy> readReceiptCopy(const QSqlDatabase &db, const QString &receiptId)
{
    bool isNumber = false;
    const qint64 id = receiptId.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const std::optional<FeeReceipts::Receipt> receipt = FeeReceipts::readReceipt(db, id);
    if (!receipt)
        return std::nullopt;
    // The class, section, roll number and name the receipt was issued with,
    // by the rule the daily fee report's receipt follows. A read that fails
    // is no copy: the receipt is not printed with parts left out.
    const std::optional<FeeReceipts::ReceiptClassFacts> facts = FeeReceipts::readReceiptClassFacts(db, id);
    if (!facts)
        return std::nullopt;
    ReceiptCopy copy;
    copy.receipt = *receipt;
    copy.studentName = FeeReceipts::receiptStudentName(facts->storedName, facts->nameOnFile);
    const std::optional<FeeReceipts::HeldClass> held = FeeReceipts::receiptClass(*facts);
    copy.classSection = FeeReceipts::classSectionText(held);
    copy.rollNo = held ? held->rollNo : FeeReceipts::notRecordedText();
    return copy;
}

QString receiptHtml(const ReceiptCopy &copy, const Heading &heading, const QDate &today)
{
    const FeeReceipts::Receipt &receipt = copy.receipt;
    QString lines;
    int serial = 0;
    for (const FeeLedger::CartLine &line : receipt.lines) {
        lines += QStringLiteral("<tr><td align='center'>%1</td><td>%2</td><td align='right'>%3</td></tr>")
                     .arg(QString::number(++serial), htmlEscape(line.name), money(line.paise));
    }

    QString html;
    html += QStringLiteral("<html><head><style>") + QLatin1String(kStyle) + QStringLiteral("</style></head><body>");
    // The card is a one-cell table: the rich-text layout draws a table's
    // background and border, not a block's.
    html += QStringLiteral("<table class='card' width='100%' cellspacing='0' cellpadding='12' bgcolor='#FFFFFF' "
                           "border='1' style='border-style: solid; border-color: #94A3B8;'><tr><td>");
    html += QStringLiteral("<div class='inst'>") + htmlEscape(heading.name) + QStringLiteral("</div>");
    html += QStringLiteral("<div class='tagline'>") + htmlEscape(heading.tagline) + QStringLiteral("</div>");
    html += QStringLiteral("<hr style='border-bottom: 2px solid #1E293B; margin-top: 6px; margin-bottom: 6px;'>");
    // The session the receipt was paid for heads it (an arrears receipt is
    // last year's), on the title's line: the A5 page holds no further row.
    html += QStringLiteral("<div class='title'>FEE PAYMENT RECEIPT");
    if (!receipt.session.trimmed().isEmpty())
        html += QStringLiteral(" &mdash; Session ") + htmlEscape(receipt.session);
    html += QStringLiteral("</div>");
    html += QStringLiteral("<table class='info' width='100%' cellspacing='0'>");
    html += infoRow(QStringLiteral("Receipt No"), QStringLiteral("#") + QString::number(receipt.id), QStringLiteral("Date"),
                    receipt.date.isValid() ? displayDate(receipt.date) : QString());
    html += infoRow(QStringLiteral("Admission No"), htmlEscape(receipt.admissionNo), QStringLiteral("Student Name"),
                    htmlEscape(copy.studentName));
    // The class and roll number of the receipt's session.
    html += infoRow(QStringLiteral("Class"), htmlEscape(copy.classSection), QStringLiteral("Roll No"),
                    htmlEscape(copy.rollNo));
    html += infoRow(QStringLiteral("Payment Mode"), htmlEscape(receipt.paymentMode), QStringLiteral("Reference"),
                    htmlEscape(receipt.refNo));
    html += QStringLiteral("</table>");
    html += QStringLiteral("<table class='fees' width='100%' cellspacing='0' style='margin-top: 8px;'><tr><th>S.No</th><th>Fee Head</th>"
                           "<th align='right'>Amount (₹)</th></tr>");
    html += lines;
    html += QStringLiteral("</table>");
    html += QStringLiteral("<table class='totals' width='100%' cellspacing='0' style='margin-top: 8px;'>");
    html += QStringLiteral("<tr><td width='50%'>Gross Total</td><td align='right'>") + money(receipt.grandTotal)
        + QStringLiteral("</td></tr>");
    html += QStringLiteral("<tr><td>Discount</td><td align='right'>") + money(receipt.discount) + QStringLiteral("</td></tr>");
    html += QStringLiteral("<tr class='highlight'><td>Amount Paid</td><td align='right'><b>") + money(receipt.paid)
        + QStringLiteral("</b></td></tr>");
    html += QStringLiteral("<tr><td>Balance Due</td><td align='right'>") + money(receipt.balance) + QStringLiteral("</td></tr>");
    html += QStringLiteral("</table>");
    html += QStringLiteral("<table width='100%' style='margin-top: 12px;'><tr><td>Generated on: ") + displayDate(today)
        + QStringLiteral("</td><td align='right'><b>_________________________</b><br>Authorized Signatory</td></tr></table>");
    html += QStringLiteral("</td></tr></table></body></html>");
    return html;
}

PageSetup page()
{
    PageSetup setup;
    setup.size = QPageSize::A5;
    setup.orientation = QPageLayout::Portrait;
    return setup;
}

} // namespace PaymentReportsReprint
