// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#include "fees/dailyfeereportdata.h"

#include "core/masterlists.h"
#include "core/textformat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace DailyFeeReportData {

QString receiptsStatement()
{
    return QStringLiteral("SELECT r.id, r.date, r.admission_no, "
                          "COALESCE(s.student_name, 'Unknown / Deleted'), "
                          "COALESCE(s.class, 'N/A') || ' - ' || COALESCE(s.section, ''), "
                          "r.payment_mode, r.paid_amount, s.student_name "
                          "FROM fee_receipts r "
                          "LEFT JOIN student_admissions s ON r.admission_no = s.admission_no "
                          "WHERE r.date BETWEEN :fromDate AND :toDate ORDER BY r.id DESC");
}

ReceiptsResult loadReceipts(const QSqlDatabase &db, const QString &fromDate, const QString &toDate,
                            const QString &search)
{
    ReceiptsResult result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, receiptsStatement(),
                  {{QStringLiteral(":fromDate"), fromDate}, {QStringLiteral(":toDate"), toDate}})) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        ReceiptRow row;
        row.id = query.value(0).toLongLong();
        row.storedDate = query.value(1).toString();
        row.admissionNo = query.value(2).toString();
        row.studentName = query.value(3).toString();
        row.classSection = query.value(4).toString();
        row.paymentMode = query.value(5).toString();
        row.paidAmount = query.value(6).toDouble();
        row.nameOnFile = query.value(7).toString();
        result.rows << row;
    }
    result.ok = true;
    if (!search.isEmpty())
        result.rows = matchingReceipts(result.rows, search);
    return result;
}

QList<ReceiptRow> matchingReceipts(const QList<ReceiptRow> &rows, const QString &search)
{
    const ContainsSearch wanted(search);
    if (wanted.isEmpty())
        return rows;
    QList<ReceiptRow> kept;
    for (const ReceiptRow &row : rows) {
        if (wanted.foundIn(row.nameOnFile) || wanted.foundIn(row.admissionNo))
            kept << row;
    }
    return kept;
}

QString displayedDate(const QString &storedDate)
{
    const QDate date = dateFromStoredText(storedDate);
    return date.isValid() ? displayDate(date) : QString();
}

ModeGroup modeGroup(const QString &paymentMode)
{
    const auto has = [&paymentMode](const char *word) {
        return paymentMode.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    if (has("Cash"))
        return ModeGroup::Cash;
    if (has("Online") || has("Net") || has("UPI"))
        return ModeGroup::Online;
    if (has("Cheque") || has("DD"))
        return ModeGroup::Cheque;
    return ModeGroup::Other;
}

void Totals::add(const QString &paymentMode, qint64 paise)
{
    gross += paise;
    switch (modeGroup(paymentMode)) {
    case ModeGroup::Cash:
        cash += paise;
        break;
    case ModeGroup::Online:
        online += paise;
        break;
    case ModeGroup::Cheque:
        cheque += paise;
        break;
    case ModeGroup::Other:
        break;
    }
}

} // namespace DailyFeeReportData
