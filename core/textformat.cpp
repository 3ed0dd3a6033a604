// Money, date and HTML text as the whole program writes them.
#include "core/textformat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

qint64 toPaise(double amount)
{
    return static_cast<qint64>(std::llround(amount * 100.0));
}

double fromPaise(qint64 paise)
{
    return static_cast<double>(paise) / 100.0;
}

MoneySum MoneySum::ofRupees(double amount)
{
    MoneySum sum;
    if (!std::isfinite(amount))
        return sum;
    // The amount's paise as toPaise rounds them, and what rounding took off.
    const double paise = amount * 100.0;
    sum.m_paise = static_cast<qint64>(std::llround(paise));
    sum.m_fraction = paise - static_cast<double>(sum.m_paise);
    return sum;
}

MoneySum MoneySum::ofPaise(qint64 paise)
{
    MoneySum sum;
    sum.m_paise = paise;
    return sum;
}

MoneySum &MoneySum::operator+=(const MoneySum &other)
{
    m_paise += other.m_paise;
    m_fraction += other.m_fraction;
    // Whole paise the parts came to join the exact ones.
    const double whole = std::trunc(m_fraction);
    m_paise += static_cast<qint64>(whole);
    m_fraction -= whole;
    return *this;
}

MoneySum &MoneySum::operator-=(const MoneySum &other)
{
    return *this += -other;
}

MoneySum MoneySum::operator-() const
{
    MoneySum negated;
    negated.m_paise = -m_paise;
    negated.m_fraction = -m_fraction;
    return negated;
}

qint64 MoneySum::paise() const
{
    // The total is base + part with part in [0, 1); half a paisa goes away
    // from zero, as toPaise rounds a single amount.
    const double whole = std::floor(m_fraction);
    const qint64 base = m_paise + static_cast<qint64>(whole);
    const double part = m_fraction - whole;
    return base + ((base >= 0 ? part >= 0.5 : part > 0.5) ? 1 : 0);
}

namespace {

// "inf", "infinity" and "nan" with a sign or not, any letter case: what the
// C number format reads as numbers that are no amount of money.
bool isNonFiniteWord(const QString &trimmed)
{
    QString word = trimmed.toLower();
    if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-')))
        word.remove(0, 1);
    return word == QLatin1String("inf") || word == QLatin1String("infinity") || word == QLatin1String("nan");
}

// The whole-rupee part of an amount written with digit-grouping commas, as
// offices write it: international grouping (100,000; 1,234,567) or Indian
// grouping (1,00,000; 12,34,56,789). The last group has three digits; before
// it come groups of three, or groups of two; the first group has one to three
// digits (one or two under Indian grouping) and no leading zero. A comma
// anywhere else ("1,0", "12,,000", ",500", "1,000,00") makes no number: read
// as a decimal comma or a slip of the finger, it would be off a thousandfold.
bool isGroupedWholePart(QStringView whole)
{
    const QList<QStringView> groups = whole.split(QLatin1Char(','));
    const QStringView first = groups.first();
    if (groups.size() < 2 || first.isEmpty() || first.size() > 3 || first.at(0) == QLatin1Char('0')
        || groups.last().size() != 3)
        return false;
    const auto middlesOf = [&groups](qsizetype length) {
        for (qsizetype i = 1; i + 1 < groups.size(); ++i) {
            if (groups.at(i).size() != length)
                return false;
        }
        return true;
    };
    return middlesOf(3) || (first.size() <= 2 && middlesOf(2));
}

// A text parseMoneyText reads as an amount, trimmed and rid of its grouping
// commas (such a text holds commas only between digit groups): the plain
// number for the readings that work on the typed digits themselves. Nothing
// when parseMoneyText gives nothing.
std::optional<QString> ungroupedAmountText(const QString &text)
{
    if (!parseMoneyText(text))
        return std::nullopt;
    return text.trimmed().remove(QLatin1Char(','));
}

// A plain figure ("100", "19.5", "007.25"): digits and at most one point,
// nothing else, at most fifteen digits of which at most nine whole ones. Such
// a text is an amount parseMoneyText takes, and its value is read straight:
// its digits make a whole number below 2^53 and one division by a power of
// ten rounds once, to the very double the general reading gives. Nothing
// for any other text.
std::optional<double> plainFigure(QStringView text)
{
    static constexpr double kPowerOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 digits = 0;
    int count = 0;
    int significantWhole = 0;
    int decimals = -1; // no point yet
    for (const QChar c : text) {
        if (c == QLatin1Char('.') && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++count > 15)
            return std::nullopt;
        digits = digits * 10 + (c.unicode() - '0');
        if (decimals >= 0)
            ++decimals;
        else if (digits > 0)
            ++significantWhole;
    }
    if (count == 0 || significantWhole > 9)
        return std::nullopt;
    return decimals > 0 ? double(digits) / kPowerOfTen[decimals] : double(digits);
}

} // namespace

std::optional<double> readTypedNumber(const QString &text)
{
    // Most figures typed or shown are plain; only the others need the
    // general reading.
    if (const std::optional<double> plain = plainFigure(text))
        return plain;
    const std::optional<QString> number = ungroupedAmountText(text);
    if (!number)
        return std::nullopt;
    return number->toDouble();
}

MoneyText readMoneyText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Worked out only for a text that fails: "inf" and "nan" are refused as too large.
    const auto notANumber = [&trimmed] {
        return MoneyText{isNonFiniteWord(trimmed) ? MoneyTextKind::OutOfBounds : MoneyTextKind::NotANumber, 0};
    };
    const MoneyText outOfBounds{MoneyTextKind::OutOfBounds, 0};

    int at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed.at(at) == QLatin1Char('+') || trimmed.at(at) == QLatin1Char('-')))
        negative = trimmed.at(at++) == QLatin1Char('-');

    // Grouping commas in the whole-rupee part are dropped once they stand
    // where they belong; an exponent after a grouped figure is no way of
    // writing money and is refused.
    QString number = trimmed;
    int wholeEnd = at;
    while (wholeEnd < trimmed.size()
           && ((trimmed.at(wholeEnd) >= QLatin1Char('0') && trimmed.at(wholeEnd) <= QLatin1Char('9'))
               || trimmed.at(wholeEnd) == QLatin1Char(',')))
        ++wholeEnd;
    const QStringView whole = QStringView(trimmed).mid(at, wholeEnd - at);
    const bool grouped = whole.contains(QLatin1Char(','));
    if (grouped) {
        if (!isGroupedWholePart(whole) || trimmed.indexOf(QLatin1Char('e'), wholeEnd, Qt::CaseInsensitive) >= 0)
            return notANumber();
        number = trimmed.left(at) + whole.toString().remove(QLatin1Char(',')) + trimmed.mid(wholeEnd);
    }
    const int size = number.size();

    // The significant digits, and how many of them stand left of the point
    // (negative for zeros between the point and the first of them).
    QString digits;
    bool sawPoint = false;
    int integerDigits = 0;
    bool anyDigit = false;
    for (; at < size; ++at) {
        const QChar c = number.at(at);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            if (digits.isEmpty() && c == QLatin1Char('0')) {
                if (sawPoint)
                    --integerDigits; // 0.0x: the first digit stands one place further right
                continue;            // leading zeros carry nothing
            }
            digits += c;
            if (!sawPoint)
                ++integerDigits;
        } else if (c == QLatin1Char('.') && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return notANumber();
    if (at < size && (number.at(at) == QLatin1Char('e') || number.at(at) == QLatin1Char('E'))) {
        ++at;
        bool exponentNegative = false;
        if (at < size && (number.at(at) == QLatin1Char('+') || number.at(at) == QLatin1Char('-')))
            exponentNegative = number.at(at++) == QLatin1Char('-');
        if (at >= size)
            return notANumber();
        qint64 exponent = 0;
        for (; at < size; ++at) {
            const QChar c = number.at(at);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return notANumber();
            exponent = std::min<qint64>(exponent * 10 + (c.unicode() - '0'), 100000);
        }
        integerDigits += static_cast<int>(exponentNegative ? -exponent : exponent);
    }
    if (at != size)
        return notANumber();
    if (digits.isEmpty())
        return {MoneyTextKind::Amount, 0};

    // Whole rupees beyond twelve digits are beyond any bound; stop before
    // the arithmetic can overflow.
    if (integerDigits > 12)
        return outOfBounds;
    // The digits down to the paisa, then the next one rounds half up.
    qint64 paise = 0;
    for (int place = 0; place < integerDigits + 2; ++place)
        paise = paise * 10 + (place < digits.size() ? digits.at(place).unicode() - '0' : 0);
    const int roundingPlace = integerDigits + 2;
    if (roundingPlace >= 0 && roundingPlace < digits.size() && digits.at(roundingPlace) >= QLatin1Char('5'))
        ++paise;
    if (paise > kLargestAmountPaise)
        return outOfBounds;
    return {MoneyTextKind::Amount, negative ? -paise : paise};
}

MoneyText readFieldAmount(const QString &text, qint64 largestPaise)
{
    const MoneyText read = readMoneyText(text);
    if (!read.isAmount())
        return read;
    // Read as an amount, the text holds digits, grouping commas, at most one
    // point, maybe a sign and maybe an exponent: what is left to look at.
    const QString trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    if (trimmed.contains(QLatin1Char('-')) || trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive)
        || (point >= 0 && trimmed.size() - point - 1 > 2))
        return {MoneyTextKind::NotANumber, 0};
    if (read.paise > largestPaise)
        return {MoneyTextKind::OutOfBounds, 0};
    return read;
}

qint64 fieldAmountOrZero(const QString &text, qint64 largestPaise)
{
    const MoneyText read = readFieldAmount(text, largestPaise);
    return read.isAmount() ? read.paise : 0;
}

bool isMinusAmount(const QString &text)
{
    return text.trimmed().startsWith(QLatin1Char('-')) && readMoneyText(text).isAmount();
}

std::optional<qint64> parseMoneyText(const QString &text)
{
    const MoneyText read = readMoneyText(text);
    if (!read.isAmount())
        return std::nullopt;
    return read.paise;
}

namespace {

// A whole number that prints as its digits alone, below 10^15 (both forms
// give every digit of it there) and not the negative zero ("-0").
bool plainWholeNumber(double value)
{
    return std::fabs(value) < 1e15 && value == std::trunc(value) && !(value == 0.0 && std::signbit(value));
}

} // namespace

QString fixedNumber(double value, int decimals)
{
    // The value in units of its last decimal. When that is a whole number
    // well inside a double's exact range, the value lies so close to it
    // that rounding to the decimals can only give it: its digits, with the
    // point put in, are the text. (0.1 is 1 unit of 0.1 so; 66.666... is no
    // whole number of hundredths and takes the general conversion.)
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9 || (value == 0.0 && std::signbit(value)))
        return QString::number(value, 'f', decimals);
    const double units = value * kScale[decimals];
    if (!(std::fabs(units) < 1e15) || units != std::trunc(units))
        return QString::number(value, 'f', decimals);
    // The digits from the last, the point after `decimals` of them, and at
    // least one digit before it.
    char text[32];
    char *const end = text + sizeof text;
    char *first = end;
    quint64 rest = quint64(std::fabs(units));
    int digits = 0;
    do {
        if (digits == decimals && decimals > 0)
            *--first = '.';
        *--first = char('0' + rest % 10);
        rest /= 10;
        ++digits;
    } while (rest > 0 || digits <= decimals);
    if (value < 0.0)
        *--first = '-';
    return QString::fromLatin1(first, end - first);
}

QString shortestNumber(double value)
{
    return plainWholeNumber(value) ? QString::number(qint64(value)) : QString::number(value, 'g', 15);
}

QString formatMoney(double amount)
{
    // Round through paise so that 0.005 steps and -0.00 come out as people expect.
    return formatMoneyPaise(toPaise(amount));
}

void appendMoneyPaise(QString *text, qint64 paise)
{
    // Written from the whole paise digit by digit: the same text as the
    // rupees written with two decimals, without a float's formatting. Beyond
    // what a double holds to the paisa the float's text is kept.
    constexpr qint64 kExact = qint64(1) << 52;
    if (paise >= kExact || paise <= -kExact) {
        text->append(QString::number(fromPaise(paise), 'f', 2));
        return;
    }
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    quint64 magnitude = paise < 0 ? quint64(-paise) : quint64(paise);
    for (int place = 0; place < 3 || magnitude > 0; ++place) {
        if (place == 2)
            *--at = '.';
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (paise < 0)
        *--at = '-';
    text->append(QLatin1StringView(at, end - at));
}

QString formatMoneyPaise(qint64 paise)
{
    QString text;
    appendMoneyPaise(&text, paise);
    return text;
}

QString formatRupees(double amount)
{
    return QStringLiteral("₹ ") + formatMoney(amount);
}

QDate parseStoredDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate date = dateFromStoredText(trimmed.left(10));
    if (!date.isValid())
        date = QDate::fromString(trimmed.left(10), QStringLiteral("dd-MM-yyyy"));
    return date;
}

QDate dateFromStoredText(const QString &text)
{
    const auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int day = digits(8, 2);
        if (year > 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);   // invalid when there is no such day
    }
    // Any other shape goes to the general parser, which decides as before.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString toStoredDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString displayDate(const QDate &date)
{
    // Lists show one for every row: the common case is put together directly,
    // as the C locale would write it.
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
        static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        QString shown;
        shown.reserve(11);
        shown.append(QLatin1Char('0' + date.day() / 10)).append(QLatin1Char('0' + date.day() % 10));
        shown.append(QLatin1Char('-')).append(QLatin1String(months[date.month() - 1])).append(QLatin1Char('-'));
        shown.append(QString::number(date.year()));
        return shown;
    }
    return QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy"));
}

namespace {

// The part of a search text a search uses: its first kSearchTextLimit
// characters, without half of a surrogate pair at the cut.
QString boundedSearchText(const QString &searchText)
{
    QString text = searchText.left(kSearchTextLimit);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

char16_t foldedAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

QString containsPattern(const QString &searchText)
{
    QString text = boundedSearchText(searchText);
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('%'), QLatin1String("\\%"));
    text.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + text + QLatin1Char('%');
}

ContainsSearch::ContainsSearch(const QString &searchText)
    : m_folded(boundedSearchText(searchText))
{
    for (QChar &c : m_folded)
        c = QChar(foldedAscii(c.unicode()));
}

bool ContainsSearch::foundIn(QStringView text) const
{
    const qsizetype length = m_folded.size();
    const char16_t *wanted = reinterpret_cast<const char16_t *>(m_folded.constData());
    const char16_t *searched = text.utf16();
    for (qsizetype start = 0; start + length <= text.size(); ++start) {
        qsizetype i = 0;
        while (i < length && foldedAscii(searched[start + i]) == wanted[i])
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}
