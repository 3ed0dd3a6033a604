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

namespace {

// Payroll's salary and advance vouchers number every line 1 and leave the
// header's total at 0: joined on line 1 they showed once per line at 0.00
// and the totals left them out. Each is one row, read from its lines without
// changing them: the paying ledger (its line on neither of payroll's own
// ledgers; the first line when the pay was all recovered) and the money paid
// out of it; a salary, which carries no type, is a payment.
QString payrollTest()
{
    return BookLedgers::payrollVoucherTest(QStringLiteral("h.voucher_no"));
}

const char kOwnLedgers[] = "(:salaryLedger, :advanceLedger)";

QString typeColumn()
{
    return QStringLiteral("CAST(CASE WHEN %1 THEN COALESCE(NULLIF(TRIM(h.voucher_type), ''), 'Payment') "
                          "ELSE h.voucher_type END AS BLOB)")
        .arg(payrollTest());
}

QString amountColumn()
{
    return QStringLiteral("CASE WHEN %1 THEN (SELECT COALESCE(SUM(p.credit_amt - p.debit_amt), 0) FROM voucher_details p "
                          "WHERE p.voucher_no = h.voucher_no AND p.account_name NOT IN %2) ELSE h.total_amount END")
        .arg(payrollTest(), QLatin1String(kOwnLedgers));
}

// A row's key, its texts (as their stored bytes: years of vouchers are tens of
// thousands of rows, and the driver's turning each text into another
// encoding cost more than reading it) and its amount.
QString rowColumns()
{
    return QStringLiteral("SELECT CASE WHEN d.id IS NULL THEN -h.id ELSE d.id END, CAST(h.voucher_no AS BLOB), "
                          "CAST(h.voucher_date AS BLOB), %2, "
                          "CAST(CASE WHEN %1 THEN (SELECT p.account_name FROM voucher_details p WHERE p.voucher_no = "
                          "h.voucher_no ORDER BY p.account_name IN %4, p.id LIMIT 1) ELSE d.account_name END AS BLOB), "
                          "CAST(h.party_name AS BLOB), %3, CAST(h.remarks AS BLOB) ")
        .arg(payrollTest(), typeColumn(), amountColumn(), QLatin1String(kOwnLedgers));
}

// Every row of a voucher: the voucher with each line numbered 1, or alone.
QString fromVouchers()
{
    return QStringLiteral("FROM voucher_headers h LEFT JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                          "AND d.line_no = 1 AND NOT %1 ")
        .arg(payrollTest());
}

// The rows of a range, a search narrowing them, newest first.
QString rangeAndOrder(const QString &search)
{
    QString sql = QStringLiteral("WHERE h.voucher_date BETWEEN :fromDate AND :toDate");
    // A payroll voucher is found by any of its ledgers, as its lines were
    // when each had a row of its own.
    if (!search.isEmpty())
        sql += QStringLiteral(" AND (h.voucher_no LIKE :search ESCAPE '\\' OR h.party_name LIKE :search ESCAPE '\\' "
                              "OR d.account_name LIKE :search ESCAPE '\\' OR h.remarks LIKE :search ESCAPE '\\' "
                              "OR (%1 AND EXISTS (SELECT 1 FROM voucher_details x WHERE x.voucher_no = h.voucher_no "
                              "AND x.account_name LIKE :search ESCAPE '\\')))").arg(payrollTest());
    return sql + QStringLiteral(" ORDER BY h.voucher_date DESC, h.id DESC");
}

Bindings ownLedgers()
{
    return {{QStringLiteral(":salaryLedger"), QString::fromLatin1(BookLedgers::kSalaryLedger)},
            {QStringLiteral(":advanceLedger"), QString::fromLatin1(BookLedgers::kAdvanceLedger)}};
}

Bindings rangeValues(const QString &fromDate, const QString &toDate, const QString &search)
{
    Bindings values = ownLedgers();
    values.append({QStringLiteral(":fromDate"), fromDate});
    values.append({QStringLiteral(":toDate"), toDate});
    if (!search.isEmpty())
        values.append({QStringLiteral(":search"), containsPattern(search)});
    return values;
}

// Reads the rows of rowColumns() as the register shows them; the rows come
// mostly in the order of their dates, so each date is written out once with
// its first row.
class RowReader
{
public:
    Row read(const QSqlQuery &query)
    {
        const auto text = [&query](int column) { return QString::fromUtf8(query.value(column).toByteArray()); };
        Row row;
        row.number = text(1);
        const QByteArray stored = query.value(2).toByteArray();
        if (!m_anyDate || stored != m_storedDate) {
            const QDate date = dateFromStoredText(QString::fromUtf8(stored));
            m_shownDate = date.isValid() ? displayDate(date) : QString();
            m_storedDate = stored;
            m_anyDate = true;
        }
        row.date = m_shownDate;
        row.type = text(3);
        row.head = text(4);
        row.party = text(5);
        row.amountPaise = toPaise(query.value(6).toDouble());
        row.amount = formatMoneyPaise(row.amountPaise);
        row.remarks = text(7);
        return row;
    }

private:
    QByteArray m_storedDate;
    QString m_shownDate;
    bool m_anyDate = false;
};

// The receipts and payments of the rows, each added as stored.
struct Totals
{
    MoneySum receipts;
    MoneySum payments;

    void add(bool receipt, double amount) { (receipt ? receipts : payments) += MoneySum::ofRupees(amount); }
    void setOn(Result *result) const
    {
        result->receiptsPaise = receipts.paise();
        result->paymentsPaise = payments.paise();
        result->netPaise = (receipts - payments).paise();
    }
};

} // namespace

Result load(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search)
{
    Result result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, rowColumns() + fromVouchers() + rangeAndOrder(search), rangeValues(fromDate, toDate, search))) {
        result.error = query.lastError().text();
        return result;
    }
    RowReader reader;
    Totals totals;
    while (query.next()) {
        const Row row = reader.read(query);
        totals.add(isReceiptRow(row), query.value(6).toDouble());
        result.keys << query.value(0).toLongLong();
        result.rows << row;
    }
    totals.setOn(&result);
    result.ok = true;
    return result;
}

Result loadList(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search)
{
    Result list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT CASE WHEN d.id IS NULL THEN -h.id ELSE d.id END, %1, %2 ")
                          .arg(typeColumn(), amountColumn())
                      + fromVouchers() + rangeAndOrder(search),
                  rangeValues(fromDate, toDate, search))) {
        list.error = query.lastError().text();
        return list;
    }
    // A register holds a handful of types: each is told a receipt or a
    // payment once.
    QList<std::pair<QByteArray, bool>> types;
    Totals totals;
    while (query.next()) {
        const QByteArray type = query.value(1).toByteArray();
        auto known = std::find_if(types.cbegin(), types.cend(), [&type](const auto &seen) { return seen.first == type; });
        if (known == types.cend()) {
            Row typed;
            typed.type = QString::fromUtf8(type);
            types.append({type, isReceiptRow(typed)});
            known = types.cend() - 1;
        }
        totals.add(known->second, query.value(2).toDouble());
        list.keys << query.value(0).toLongLong();
    }
    totals.setOn(&list);
    list.ok = true;
    return list;
}

RowsOf rowsOf(const QSqlDatabase &db, const QList<qint64> &keys)
{
    RowsOf result;
    QList<qint64> lines;
    QList<qint64> alone;
    for (qint64 key : keys)
        (key > 0 ? lines : alone) << (key > 0 ? key : -key);
    QHash<qint64, Row> byKey;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    RowReader reader;
    const auto readRows = [&](const QString &from, const QString &condition, const QList<qint64> &ids) {
        if (ids.isEmpty())
            return true;
        Bindings values = ownLedgers();
        QStringList marks;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            marks << QStringLiteral(":key%1").arg(i);
            values.append({marks.constLast(), ids.at(i)});
        }
        if (!runBound(query, rowColumns() + from + condition.arg(marks.join(QLatin1Char(','))), values)) {
            result.error = query.lastError().text();
            return false;
        }
        while (query.next())
            byKey.insert(query.value(0).toLongLong(), reader.read(query));
        return true;
    };
    // A row of a line is found from the line (as an outer join the headers
    // would all be read); a voucher alone from its header.
    const QString fromLines = QStringLiteral("FROM voucher_details d CROSS JOIN voucher_headers h "
                                             "ON h.voucher_no = d.voucher_no AND d.line_no = 1 AND NOT %1 ")
                                  .arg(payrollTest());
    if (!readRows(fromLines, QStringLiteral("WHERE d.id IN (%1)"), lines)
        || !readRows(fromVouchers(), QStringLiteral("WHERE d.id IS NULL AND h.id IN (%1)"), alone))
        return result;
    result.ok = true;
    result.rows.reserve(keys.size());
    for (qint64 key : keys)
        result.rows << byKey.value(key);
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
