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
        row.group = modeGroup(row.paymentMode);
        row.paidPaise = toPaise(row.paidAmount);
        result.rows << row;
    }
    result.ok = true;
    if (!search.isEmpty()) {
        QList<ReceiptRow> kept;
        for (qint64 position : matchingReceipts(result.rows, search))
            kept << result.rows.at(position);
        result.rows = kept;
    }
    return result;
}

QList<qint64> matchingReceipts(const QList<ReceiptRow> &rows, const QString &search)
{
    // Positions, not copies of the rows: the first letter typed over ten
    // years keeps most of several hundred thousand receipts.
    const ContainsSearch wanted(search);
    QList<qint64> kept;
    kept.reserve(wanted.isEmpty() ? rows.size() : 0);
    for (qsizetype position = 0; position < rows.size(); ++position) {
        const ReceiptRow &row = rows.at(position);
        if (wanted.isEmpty() || wanted.foundIn(row.nameOnFile) || wanted.foundIn(row.admissionNo))
            kept << position;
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

void Totals::add(ModeGroup group, qint64 paise)
{
    gross += paise;
    switch (group) {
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
