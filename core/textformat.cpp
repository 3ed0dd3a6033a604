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

QString toStoredDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString displayDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy"));
}

QString containsPattern(const QString &searchText)
{
    QString text = searchText.left(kSearchTextLimit);
    // A cut must not leave half of a surrogate pair behind.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return QLatin1Char('%') + text + QLatin1Char('%');
}

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}
