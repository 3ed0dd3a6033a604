// The canteen's rules and SQL: cart lines, saving a sale, the filtered sales list, period totals and the report.
#include "services/canteendata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace CanteenData {

// A new list is built on each call, and its order is the order the desk offers the units in.
QStringList units()
{
    return {QStringLiteral("pcs"),   QStringLiteral("gram"),   QStringLiteral("kg"),     QStringLiteral("litre"),
            QStringLiteral("ml"),    QStringLiteral("plate"),  QStringLiteral("cup"),    QStringLiteral("bowl"),
            QStringLiteral("packet"), QStringLiteral("bottle"), QStringLiteral("slice"), QStringLiteral("roll"),
            QStringLiteral("sandwich")};
}

QStringList paymentModes()
{
    return {QStringLiteral("Cash"), QStringLiteral("UPI"), QStringLiteral("Card")};
}

// Example: name " Tea ", quantity "3" and rate "12.50" give name "Tea", ratePaise 1250, totalPaise
// 3750 and valid true. Quantity "0" keeps ratePaise 1250 but sets totalPaise to 0 and valid to
// false, so callers must check valid before using the total.
ItemInput readItemInput(const QString &nameText, const QString &quantityText, const QString &rateText)
{
    ItemInput input;
    input.name = nameText.trimmed();
    bool quantityOk = false;
    // With base 10 and the ok flag, text such as "3a" or a number beyond int's range leaves
    // quantityOk false instead of yielding a partial value.
    input.quantity = quantityText.toInt(&quantityOk, 10);
    // A rate of rupees and paise above 0; "inf", "nan", a third decimal, an
    // exponent and figures too large to hold are no rate, and neither is a
    // line whose total would be larger than any amount the program takes.
    const MoneyText rate = readFieldAmount(rateText, kLargestAmountPaise);
    // The bound is tested as rate <= largest / quantity rather than rate * quantity <= largest, so
    // the test itself never overflows. The quantity >= 1 test comes first and short-circuits, so
    // the division never sees 0. If the largest were 1000 paise, quantity 3 would let rates up to
    // 333 paise pass.
    const bool lineReadable = quantityOk && input.quantity >= 1 && rate.isAmount() && rate.paise > 0
        && rate.paise <= kLargestAmountPaise / input.quantity;
    input.ratePaise = rate.isAmount() ? rate.paise : 0;
    input.totalPaise = lineReadable ? rate.paise * input.quantity : 0;
    input.valid = !input.name.isEmpty() && lineReadable;
    return input;
}

qint64 sumOfTextsPaise(const QStringList &texts)
{
    qint64 paise = 0;
    for (const QString &text : texts)
        paise += toPaise(text.toDouble());
    return paise;
}

SaveResult saveSale(const QSqlDatabase &db, const Sale &sale)
{
    SaveResult result;
    QStringList totals;
    // The payment mode and remark are checked once, and each cart line adds its item name and
    // unit, so every text to be stored is screened before any write.
    QList<FieldText::Field> texts{{QStringLiteral("payment mode"), sale.paymentMode, FieldText::Kind::Line},
                                  {QStringLiteral("remark"), sale.remarks, FieldText::Kind::Line}};
    for (const CartLine &line : sale.lines) {
        // Only the Total texts are collected: the grand total is summed from what the cart shows,
        // not recomputed from quantity and rate.
        totals << line.totalText;
        texts.append({QStringLiteral("item name"), line.itemName, FieldText::Kind::Name});
        texts.append({QStringLiteral("unit"), line.unit, FieldText::Kind::Line});
    }
    // refuse is handed result to record the refusal. Returning here, before the transaction opens,
    // leaves the database untouched.
    if (FieldText::refuse(texts, &result))
        return result;

    // Every return below that comes before commit leaves the transaction uncommitted, so a header
    // row inserted before a failing item insert is not kept.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }

    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                                 "VALUES (:d, :m, :t, :r)"));
    query.bindValue(QStringLiteral(":d"), toStoredDate(sale.date));
    query.bindValue(QStringLiteral(":m"), sale.paymentMode);
    // Example: line totals "37.50" and "20.00" give 3750 + 2000 = 5750 paise, which is stored as
    // 57.5. With no cart lines, the header is still written with a total of 0 and no item rows
    // follow.
    query.bindValue(QStringLiteral(":t"), fromPaise(sumOfTextsPaise(totals)));
    query.bindValue(QStringLiteral(":r"), sale.remarks);
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    // The new header's id links every item row below to this sale.
    const qint64 saleId = query.lastInsertId().toLongLong();

    // The query is prepared once and rebound for each line. All six values are bound on every
    // pass, so nothing carries over from the previous line.
    QSqlQuery itemQuery(db);
    itemQuery.prepare(QStringLiteral("INSERT INTO canteen_items (transaction_id, item_name, quantity, unit, rate, "
                                     "total_amount) VALUES (:tid, :name, :qty, :unit, :rate, :total)"));
    for (const CartLine &line : sale.lines) {
        itemQuery.bindValue(QStringLiteral(":tid"), saleId);
        itemQuery.bindValue(QStringLiteral(":name"), line.itemName);
        itemQuery.bindValue(QStringLiteral(":qty"), line.quantityText.toInt());
        itemQuery.bindValue(QStringLiteral(":unit"), line.unit);
        itemQuery.bindValue(QStringLiteral(":rate"), line.rateText.toDouble());
        itemQuery.bindValue(QStringLiteral(":total"), line.totalText.toDouble());
        if (!itemQuery.exec()) {
            result.error = itemQuery.lastError().text();
            return result; // the transaction rolls the sale back
        }
    }

    // A failed commit returns with ok false and saleId 0, even though every insert ran.
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    result.saleId = saleId;
    return result;
}

SalesResult loadSales(const QSqlDatabase &db, const SalesFilter &filter)
{
    // WHERE 1=1 lets each active filter append its condition with AND, without tracking whether it
    // is the first one.
    QString sql = QStringLiteral("SELECT t.id, t.sale_date, t.payment_mode, t.grand_total, t.remarks, "
                                 "(SELECT COUNT(*) FROM canteen_items WHERE transaction_id = t.id) as item_count "
                                 "FROM canteen_transactions t WHERE 1=1");
    if (!filter.from.isEmpty())
        sql += QStringLiteral(" AND t.sale_date >= :from");
    if (!filter.to.isEmpty())
        sql += QStringLiteral(" AND t.sale_date <= :to");
    // In SQL the clause reads ESCAPE '\', so a backslash in the bound pattern makes the character
    // after it literal.
    if (!filter.search.isEmpty())
        sql += QStringLiteral(" AND t.remarks LIKE :search ESCAPE '\\'");
    if (filter.month != 0)
        sql += QStringLiteral(" AND strftime('%m', t.sale_date) = :month");
    // Week n of a month holds its days 7n-6 to 7n; days 29 to 31 make week 5.
    if (filter.week != 0)
        sql += QStringLiteral(" AND ((CAST(strftime('%d', t.sale_date) AS INTEGER) - 1) / 7 + 1) = :week");
    // The newest date comes first, and sales on the same date show the higher id first.
    sql += QStringLiteral(" ORDER BY t.sale_date DESC, t.id DESC");

    QSqlQuery query(db);
    SalesResult result;
    if (!query.prepare(sql)) {
        result.error = query.lastError().text();
        return result;
    }
    // Each placeholder is bound under the same test that appended it above. The two sets of tests
    // must stay in step so every placeholder in the text gets a value.
    if (!filter.from.isEmpty())
        query.bindValue(QStringLiteral(":from"), filter.from);
    if (!filter.to.isEmpty())
        query.bindValue(QStringLiteral(":to"), filter.to);
    if (!filter.search.isEmpty())
        query.bindValue(QStringLiteral(":search"), containsPattern(filter.search));
    // strftime('%m') yields two-digit text, so month 3 is bound as "03"; an unpadded "3" would
    // compare unequal to every row.
    if (filter.month != 0)
        query.bindValue(QStringLiteral(":month"), QStringLiteral("%1").arg(filter.month, 2, 10, QLatin1Char('0')));
    if (filter.week != 0)
        query.bindValue(QStringLiteral(":week"), filter.week);
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        // value(5) is the correlated item count, so a sale with no item rows is listed as "0
        // items".
        result.rows << QStringList{query.value(0).toString(),
                                   query.value(1).toString(),
                                   query.value(2).toString(),
                                   formatMoney(query.value(3).toDouble()),
                                   query.value(4).toString(),
                                   QStringLiteral("%1 items").arg(query.value(5).toLongLong())};
    }
    result.ok = true;
    return result;
}

// ok, when given, tells a failed read (empty list, *ok false) apart from a sale with no items
// (empty list, *ok true).
QList<QStringList> loadItems(const QSqlDatabase &db, qint64 saleId, bool *ok)
{
    QList<QStringList> rows;
    QSqlQuery query(db);
    // ORDER BY id returns the lines in the order saveSale inserted them, which is cart order.
    query.prepare(QStringLiteral("SELECT item_name, quantity, unit, rate, total_amount FROM canteen_items "
                                 "WHERE transaction_id = :tid ORDER BY id"));
    query.bindValue(QStringLiteral(":tid"), saleId);
    const bool ran = query.exec();
    if (ok)
        *ok = ran;
    if (!ran)
        return rows;
    while (query.next()) {
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            formatMoney(query.value(3).toDouble()), formatMoney(query.value(4).toDouble())};
    }
    return rows;
}

QPair<QDate, QDate> weekAround(const QDate &day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. A Wednesday moves back 2 days and a Sunday
    // back 6, so a Sunday belongs to the week that began six days earlier.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

QPair<QDate, QDate> monthAround(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    // The last day is the first plus daysInMonth - 1; in a 30-day month that is the 1st plus 29
    // days.
    return {first, first.addDays(first.daysInMonth() - 1)};
}

double periodTotal(const QSqlDatabase &db, const QDate &first, const QDate &last)
{
    QSqlQuery query(db);
    // COALESCE turns the NULL that SUM gives over no rows into 0, and BETWEEN includes both ends.
    query.prepare(QStringLiteral("SELECT COALESCE(SUM(grand_total),0) FROM canteen_transactions "
                                 "WHERE sale_date BETWEEN :s AND :e"));
    query.bindValue(QStringLiteral(":s"), toStoredDate(first));
    query.bindValue(QStringLiteral(":e"), toStoredDate(last));
    // A failed query also returns 0.0, so callers cannot tell it apart from a period with no
    // sales.
    if (!query.exec() || !query.next())
        return 0.0;
    return query.value(0).toDouble();
}

QString reportHtml(const QList<QStringList> &rows, const QDate &today)
{
    QString html = QStringLiteral(
        "<html><head><style>"
        "body { font-family: Arial; font-size: 9pt; margin: 0; padding: 0; }"
        "h1 { color: #1E3A8A; text-align: center; margin: 5px 0; font-size: 16pt; }"
        ".subheader { text-align: center; color: #555; margin-bottom: 10px; }"
        "table { width: 100%; border-collapse: collapse; margin-top: 8px; }"
        "th, td { border: 1px solid #555; padding: 6px; text-align: center; }"
        "th { background-color: #1E3A8A; color: white; font-weight: bold; }"
        ".total-row { background-color: #E8F5E9; font-weight: bold; }"
        ".footer { margin-top: 15px; font-size: 8pt; color: #666; text-align: center; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>CANTEEN SALES REPORT</h1>");
    html += QStringLiteral("<p class='subheader'>Generated on: ") + htmlEscape(displayDate(today))
        + QStringLiteral("</p>");
    // Qt's rich text takes a table's width from the attribute, not the style
    // sheet. The heading row is the table's head, so every page repeats it.
    html += QStringLiteral("<table width='100%'><thead><tr><th>S.No</th><th>Date</th><th>Payment Mode</th>"
                           "<th>Amount (₹)</th><th>Remarks</th><th>Items</th></tr></thead><tbody>");

    QStringList amounts;
    int number = 0;
    for (const QStringList &row : rows) {
        html += QStringLiteral("<tr>");
        // S.No counts from 1 in list order and does not depend on any id in the rows.
        html += QStringLiteral("<td>%1</td>").arg(++number);
        // row.value gives an empty text for a missing index, so a row with fewer than five cells
        // yields empty cells rather than an out-of-range access.
        for (int column = 0; column < 5; ++column)
            html += QStringLiteral("<td>") + htmlEscape(row.value(column)) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
        // Index 2 is the Amount text, so the grand total is summed from the same figures printed
        // in the rows above.
        amounts << row.value(2);
    }

    // colspan 3 spans S.No, Date and Payment Mode, so the total lands under Amount. colspan 2
    // covers Remarks and Items, keeping the row at six columns.
    html += QStringLiteral("<tr class='total-row'><td colspan='3'><b>GRAND TOTAL</b></td><td><b>")
        + htmlEscape(formatRupees(fromPaise(sumOfTextsPaise(amounts))))
        + QStringLiteral("</b></td><td colspan='2'></td></tr>");
    html += QStringLiteral("</tbody></table><p class='footer'>Quillmere - Canteen Management System</p></body></html>");
    return html;
}

} // namespace CanteenData
