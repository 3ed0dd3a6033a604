// Money, date and HTML text as the whole program writes them.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Money is kept in whole paise for arithmetic; stored as REAL rupees.
qint64 toPaise(double amount);
double fromPaise(qint64 paise);

// A total of stored amounts, rounded to the paisa only when it is read:
// every book adds the stored amounts as they are and rounds the total once
// (toPaise rounds one amount), so that three lines of 0.333 that an older
// version stored come to 1.00 on every reader, never to 0.99 on one that
// rounded each line first. The whole paise are kept exactly and the parts of
// a paisa beside them, so a total of whole-paise amounts is exact however
// many there are.
class MoneySum
{
public:
    MoneySum() = default;
    // One stored amount in rupees, or a sum the database made of them; an
    // amount that is no finite number counts as 0.
    static MoneySum ofRupees(double amount);
    static MoneySum ofPaise(qint64 paise);

    MoneySum &operator+=(const MoneySum &other);
    MoneySum &operator-=(const MoneySum &other);
    MoneySum operator-() const;
    friend MoneySum operator+(MoneySum a, const MoneySum &b) { return a += b; }
    friend MoneySum operator-(MoneySum a, const MoneySum &b) { return a -= b; }

    // The total rounded to the paisa, half away from zero as toPaise rounds.
    qint64 paise() const;
    // Exactly nothing (not merely less than half a paisa).
    bool isZero() const { return m_paise == 0 && m_fraction == 0.0; }

private:
    qint64 m_paise = 0;
    double m_fraction = 0.0;   // in paise, below one either way
};

// The largest amount any field takes, 10,000,000,000.00 rupees: more than an
// office could hold, far inside what paise hold in 64 bits.
inline constexpr qint64 kLargestAmountPaise = 1'000'000'000'000LL;

// An amount typed by a person or read from a file, in paise: the reading
// every amount reader of the program builds on. The decimal text is read
// exactly, never through a double, and rounded half away from zero to the
// paisa, so "1.005" gives 101 and "2.675" gives 268, however many decimals
// were typed. Blanks around the text, a sign and an exponent ("1.5e3") are
// read as the C number format reads them. The whole rupees may carry
// digit-grouping commas where offices write them, Indian (1,00,000;
// 12,34,56,789.50) or international (100,000; 1,234,567.50); a comma anywhere
// else ("1,0", "12,,000", ",500", "1,000,00", "12,5") makes the text no
// number. Empty text, text that is no number ("inf" and "nan" included) and
// amounts beyond kLargestAmountPaise either way give nothing, so no caller
// ever converts an overflowing figure.
std::optional<qint64> parseMoneyText(const QString &text);

// The same reading, telling apart why a text gave no amount: some screens
// count text that is no number as 0 but must still refuse a figure too large
// to hold ("1e30", "inf", "nan" read as numbers by the C number format).
enum class MoneyTextKind { Empty, Amount, NotANumber, OutOfBounds };
struct MoneyText
{
    MoneyTextKind kind = MoneyTextKind::Empty;
    qint64 paise = 0; // 0 unless kind is Amount
    bool isAmount() const { return kind == MoneyTextKind::Amount; }
};
MoneyText readMoneyText(const QString &text);

// An amount typed into a field of rupees and paise: the one reader of every
// amount field and amount cell of the program (fees, openings, salaries,
// advances, vouchers, the canteen rate). Read as readMoneyText reads it,
// grouping commas, a "+" and blanks around it included, but a text with a
// minus sign, an exponent or a third decimal is NotANumber and an amount
// above largestPaise OutOfBounds. Such a field shows every key as typed, so
// its save is where a slip ("Rs. 5,000", "5000,00", "-500", "45250.759",
// "1e3") must be refused; it is never read as some other figure or rounded
// to one.
MoneyText readFieldAmount(const QString &text, qint64 largestPaise);

// The paise readFieldAmount reads in a text, 0 when it reads no amount: for
// live figures (a gross, a net) worked out while the text is being typed;
// the save refuses such text first.
qint64 fieldAmountOrZero(const QString &text, qint64 largestPaise);

// A number typed with a minus sign ("-500", "-0", "-0.004", "-1e3"): below 0
// as the person typing meant it, whatever it rounds to. readFieldAmount
// refuses it as no amount; screens that refuse a negative figure in words of
// their own ask this first. A minus before text that is no number ("-abc")
// is no such figure.
bool isMinusAmount(const QString &text);

// The number a text shows, read as parseMoneyText reads it (grouping commas,
// bounds) but not rounded to the paisa: for figures that are no money and
// are kept as typed, such as a mark of 32.5. Nothing when parseMoneyText
// gives nothing.
std::optional<double> readTypedNumber(const QString &text);

// What QString::number(value, 'f', decimals) and QString::number(value,
// 'g', 15) give, the same text, made without the general conversion when
// the value is a whole number (as marks mostly are): the exam screens write
// thousands of them on one click.
QString fixedNumber(double value, int decimals);
QString shortestNumber(double value);

// 250.5 -> "250.50": two decimals, a point, no grouping of thousands.
QString formatMoney(double amount);
// The same text for an amount already in paise ("-1250.50"); what lists of
// years of rows write hundreds of thousands of times, added to the end of a
// text being made or made afresh.
void appendMoneyPaise(QString *text, qint64 paise);
QString formatMoneyPaise(qint64 paise);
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

// How much of a search box's text a search uses: more than any name, number
// or remark a person looks for, and far short of the database's bound on a
// LIKE pattern (past it the whole search fails: "pattern too complex").
inline constexpr int kSearchTextLimit = 200;

// The LIKE pattern that finds a search text anywhere, as typed: "%", the
// text's first kSearchTextLimit characters, "%". "%", "_" and "\\" in the
// text stand for themselves ("50%" finds only texts holding "50%"): each is
// escaped with a backslash, so every LIKE given such a pattern carries
// ESCAPE '\\'.
QString containsPattern(const QString &searchText);

// A search over rows already read, answering as a LIKE with
// containsPattern(searchText) and ESCAPE '\\' would: the text's first
// kSearchTextLimit characters found anywhere, as typed, letter case ignored
// for the ASCII letters alone (as SQLite's LIKE ignores it), every other
// character compared as it is. A list read once can then be narrowed at
// each keystroke without reading it again.
class ContainsSearch
{
public:
    explicit ContainsSearch(const QString &searchText);
    bool isEmpty() const { return m_folded.isEmpty(); }
    bool foundIn(QStringView text) const;

private:
    QString m_folded;
};

// Text made safe to put inside HTML.
QString htmlEscape(const QString &text);
