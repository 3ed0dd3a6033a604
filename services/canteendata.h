// The canteen's rules and SQL: cart lines, saving a sale, the filtered sales list, period totals and the report.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace CanteenData {

// The units and payment modes the sales desk offers, in order.
QStringList units();
QStringList paymentModes();

// One "Add Item" as typed. valid is false when the name is blank, the
// quantity is not a whole number of at least 1 (or does not fit 32 bits), or
// the rate is not an amount above 0.
// The rate is read as every amount field reads it (readFieldAmount): rupees
// and paise, so "0.333" or "1e3" is no rate rather than 0.33 or 1000.00, and
// the line total is the quantity times the rate shown.
struct ItemInput
{
    bool valid = false;
    QString name;          // trimmed
    int quantity = 0;
    qint64 ratePaise = 0;
    qint64 totalPaise = 0; // quantity times the rate
};
ItemInput readItemInput(const QString &nameText, const QString &quantityText, const QString &rateText);

// Sum of money texts (each read as a number; an unreadable text adds 0), in paise.
qint64 sumOfTextsPaise(const QStringList &texts);

// One cart row as the cart shows it.
struct CartLine
{
    QString itemName;
    QString quantityText;
    QString unit;
    QString rateText;
    QString totalText;
};

struct Sale
{
    QDate date;
    QString paymentMode;
    QString remarks;
    QList<CartLine> lines;
};

struct SaveResult
{
    bool ok = false;
    qint64 saleId = 0;
    QString error; // the driver's text when not ok, or the refusal's words
    bool refused = false; // a text holds what no stored text may (FieldText); nothing was written
};

// Writes the sale and one item row per cart line (in cart order) in one
// transaction: either all rows are stored or none. The grand total is the
// sum of the lines' Total texts; rates and totals are stored as the
// two-decimal figures the cart shows. A payment mode, remark, item name or
// unit holding what no stored text may is refused before anything is
// written.
SaveResult saveSale(const QSqlDatabase &db, const Sale &sale);

// The report's filters: an empty text or 0 switches a filter off.
struct SalesFilter
{
    QString from;    // "yyyy-MM-dd"
    QString to;      // "yyyy-MM-dd"
    QString search;  // inside the remarks
    int month = 0;   // 1..12
    int week = 0;    // week of the month, 1..5 (days 1-7, 8-14, ...)
};

// One listed sale: id, date, payment mode, amount (two decimals), remarks, "N items".
struct SalesResult
{
    bool ok = false;
    QString error;
    QList<QStringList> rows;
};
SalesResult loadSales(const QSqlDatabase &db, const SalesFilter &filter);

// The item lines of one sale, in cart order: name, quantity, unit, rate, total.
QList<QStringList> loadItems(const QSqlDatabase &db, qint64 saleId, bool *ok = nullptr);

// The calendar week (Monday to Sunday) and month around a day.
QPair<QDate, QDate> weekAround(const QDate &day);
QPair<QDate, QDate> monthAround(const QDate &day);

// Sum of every sale dated in [first, last], both included; 0 when the read fails.
double periodTotal(const QSqlDatabase &db, const QDate &first, const QDate &last);

// The "Canteen Report" document. Each row holds the listed Date, Payment
// Mode, Amount, Remarks and Items texts; every value is HTML-escaped.
QString reportHtml(const QList<QStringList> &rows, const QDate &today);

} // namespace CanteenData
