// The voucher register's read: vouchers of a date range with their ledger and amount, and the receipt and payment sums.
#include "accounts/voucherregister.h"

#include "accounts/bookledgers.h"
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
    // Payroll's salary and advance vouchers number every line 1 and leave
    // the header's total at 0: joined on line 1 they showed once per line at
    // 0.00 and the totals left them out. Each is one row, read from its
    // lines without changing them: the paying ledger (its line on neither of
    // payroll's own ledgers; the first line when the pay was all recovered)
    // and the money paid out of it; a salary, which carries no type, is a
    // payment.
    const QString payroll = BookLedgers::payrollVoucherTest(QStringLiteral("h.voucher_no"));
    const QString ownLedgers = QStringLiteral("(:salaryLedger, :advanceLedger)");
    // The texts come as their stored bytes: years of vouchers are tens of
    // thousands of rows, and the driver's turning each text into another
    // encoding cost more than reading it.
    QString sql = QStringLiteral(
        "SELECT CAST(h.voucher_no AS BLOB), CAST(h.voucher_date AS BLOB), "
        "CAST(CASE WHEN %1 THEN COALESCE(NULLIF(TRIM(h.voucher_type), ''), 'Payment') ELSE h.voucher_type END AS BLOB), "
        "CAST(CASE WHEN %1 THEN (SELECT p.account_name FROM voucher_details p WHERE p.voucher_no = h.voucher_no "
        "ORDER BY p.account_name IN %2, p.id LIMIT 1) ELSE d.account_name END AS BLOB), CAST(h.party_name AS BLOB), "
        "CASE WHEN %1 THEN (SELECT COALESCE(SUM(p.credit_amt - p.debit_amt), 0) FROM voucher_details p "
        "WHERE p.voucher_no = h.voucher_no AND p.account_name NOT IN %2) ELSE h.total_amount END, "
        "CAST(h.remarks AS BLOB) FROM voucher_headers h "
        "LEFT JOIN voucher_details d ON h.voucher_no = d.voucher_no AND d.line_no = 1 AND NOT %1 "
        "WHERE h.voucher_date BETWEEN :fromDate AND :toDate").arg(payroll, ownLedgers);
    // A payroll voucher is found by any of its ledgers, as its lines were
    // when each had a row of its own.
    if (!search.isEmpty())
        sql += QStringLiteral(" AND (h.voucher_no LIKE :search ESCAPE '\\' OR h.party_name LIKE :search ESCAPE '\\' "
                              "OR d.account_name LIKE :search ESCAPE '\\' OR h.remarks LIKE :search ESCAPE '\\' "
                              "OR (%1 AND EXISTS (SELECT 1 FROM voucher_details x WHERE x.voucher_no = h.voucher_no "
                              "AND x.account_name LIKE :search ESCAPE '\\')))").arg(payroll);
    sql += QStringLiteral(" ORDER BY h.voucher_date DESC, h.id DESC");

    Bindings values{{QStringLiteral(":fromDate"), fromDate},
                    {QStringLiteral(":toDate"), toDate},
                    {QStringLiteral(":salaryLedger"), QString::fromLatin1(BookLedgers::kSalaryLedger)},
                    {QStringLiteral(":advanceLedger"), QString::fromLatin1(BookLedgers::kAdvanceLedger)}};
    if (!search.isEmpty())
        values.append({QStringLiteral(":search"), containsPattern(search)});
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values)) {
        result.error = query.lastError().text();
        return result;
    }

    // The rows come in the order of their dates: each date is read and
    // written out once, with its first row.
    QByteArray storedDate;
    QString shownDate;
    bool anyDate = false;
    const auto text = [&query](int column) { return QString::fromUtf8(query.value(column).toByteArray()); };
    while (query.next()) {
        Row row;
        row.number = text(0);
        const QByteArray stored = query.value(1).toByteArray();
        if (!anyDate || stored != storedDate) {
            const QDate date = dateFromStoredText(QString::fromUtf8(stored));
            shownDate = date.isValid() ? displayDate(date) : QString();
            storedDate = stored;
            anyDate = true;
        }
        row.date = shownDate;
        row.type = text(2);
        row.head = text(3);
        row.party = text(4);
        row.amountPaise = toPaise(query.value(5).toDouble());
        row.amount = formatMoneyPaise(row.amountPaise);
        row.remarks = text(6);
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
