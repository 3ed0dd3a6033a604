// The voucher register's read: vouchers of a date range with their first line's ledger, and the receipt and payment sums.
#include "accounts/voucherregister.h"

#include "core/masterlists.h"
#include "core/textformat.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace VoucherRegister {

QStringList columnHeaders()
{
    return {QStringLiteral("Voucher No"), QStringLiteral("Date"),       QStringLiteral("Type"),
            QStringLiteral("Account Head"), QStringLiteral("Party Name"), QStringLiteral("Amount (₹)"),
            QStringLiteral("Remarks"),    QStringLiteral("Actions")};
}

bool isReceiptRow(const Row &row)
{
    return row.type.contains(QLatin1String("Receipt"), Qt::CaseInsensitive);
}

Result load(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search)
{
    Result result;
    QString sql = QStringLiteral(
        "SELECT h.voucher_no, h.voucher_date, h.voucher_type, d.account_name, h.party_name, h.total_amount, "
        "h.remarks FROM voucher_headers h "
        "LEFT JOIN voucher_details d ON h.voucher_no = d.voucher_no AND d.line_no = 1 "
        "WHERE h.voucher_date BETWEEN :fromDate AND :toDate");
    if (!search.isEmpty())
        sql += QStringLiteral(" AND (h.voucher_no LIKE :search ESCAPE '\\' OR h.party_name LIKE :search ESCAPE '\\' "
                              "OR d.account_name LIKE :search ESCAPE '\\' OR h.remarks LIKE :search ESCAPE '\\')");
    sql += QStringLiteral(" ORDER BY h.voucher_date DESC, h.id DESC");

    Bindings values{{QStringLiteral(":fromDate"), fromDate}, {QStringLiteral(":toDate"), toDate}};
    if (!search.isEmpty())
        values.append({QStringLiteral(":search"), containsPattern(search)});
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values)) {
        result.error = query.lastError().text();
        return result;
    }

    // A month's hundreds of rows carry a few dozen dates: each is read and
    // written out once.
    QHash<QString, QString> shownDates;
    while (query.next()) {
        Row row;
        row.number = query.value(0).toString();
        const QString stored = query.value(1).toString();
        auto shown = shownDates.constFind(stored);
        if (shown == shownDates.constEnd()) {
            const QDate date = dateFromStoredText(stored);
            shown = shownDates.insert(stored, date.isValid() ? displayDate(date) : QString());
        }
        row.date = *shown;
        row.type = query.value(2).toString();
        row.head = query.value(3).toString();
        row.party = query.value(4).toString();
        row.amountPaise = toPaise(query.value(5).toDouble());
        row.amount = formatMoney(fromPaise(row.amountPaise));
        row.remarks = query.value(6).toString();
        if (isReceiptRow(row))
            result.receiptsPaise += row.amountPaise;
        else
            result.paymentsPaise += row.amountPaise;
        result.rows << row;
    }
    result.ok = true;
    return result;
}

QString summaryText(qint64 paise)
{
    return formatRupees(fromPaise(paise));
}

QString netStyleSheet(qint64 netPaise)
{
    return netPaise >= 0
        ? QStringLiteral("background-color: #D1FAE5; color: #047857; font-size: 19px; font-weight: bold; "
                         "border: 2px solid #10B981; border-radius: 6px;")
        : QStringLiteral("background-color: #FEE2E2; color: #B91C1C; font-size: 19px; font-weight: bold; "
                         "border: 2px solid #EF4444; border-radius: 6px;");
}

} // namespace VoucherRegister
