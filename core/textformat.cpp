// Money, date and HTML text as the whole program writes them.
#include "core/textformat.h"

#include <QLocale>

#include <cmath>

qint64 toPaise(double amount)
{
    return static_cast<qint64>(std::llround(amount * 100.0));
}

double fromPaise(qint64 paise)
{
    return static_cast<double>(paise) / 100.0;
}

QString formatMoney(double amount)
{
    // Round through paise so that 0.005 steps and -0.00 come out as people expect.
    const qint64 paise = toPaise(amount);
    return QString::number(fromPaise(paise), 'f', 2);
}

QString formatRupees(double amount)
{
    return QStringLiteral("₹ ") + formatMoney(amount);
}

QDate parseStoredDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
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

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}
