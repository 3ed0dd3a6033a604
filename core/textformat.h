// Money, date and HTML text as the whole program writes them.
#pragma once

#include <QDate>
#include <QString>

// Money is kept in whole paise for arithmetic; stored as REAL rupees.
qint64 toPaise(double amount);
double fromPaise(qint64 paise);

// 250.5 -> "250.50": two decimals, a point, no grouping of thousands.
QString formatMoney(double amount);
// 250.5 -> "₹ 250.50", for totals, labels and documents.
QString formatRupees(double amount);

// Stored dates are "yyyy-MM-dd"; older rows may hold "dd-MM-yyyy".
QDate parseStoredDate(const QString &text);
// The date of a text in the stored form "yyyy-MM-dd" exactly (what
// QDate::fromString gives with that format, read much faster: lists read
// one for every row); invalid for any other text.
QDate dateFromStoredText(const QString &text);
QString toStoredDate(const QDate &date);
// "05-Mar-2026": documents' date with English month names whatever the locale.
QString displayDate(const QDate &date);

// Text made safe to put inside HTML.
QString htmlEscape(const QString &text);
