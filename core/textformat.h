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
QString toStoredDate(const QDate &date);
// "05-Mar-2026": documents' date with English month names whatever the locale.
QString displayDate(const QDate &date);

// How much of a search box's text a search uses: more than any name, number
// or remark a person looks for, and far short of the database's bound on a
// LIKE pattern (past it the whole search fails: "pattern too complex").
inline constexpr int kSearchTextLimit = 200;

// The LIKE pattern that finds a search text anywhere: "%", the text's first
// kSearchTextLimit characters, "%". "%" and "_" typed into the text keep
// their LIKE meaning.
QString containsPattern(const QString &searchText);

// Text made safe to put inside HTML.
QString htmlEscape(const QString &text);
