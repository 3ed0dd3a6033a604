// The keystroke check of every amount field, in step with the one amount reader.
#include "core/amountvalidator.h"

#include <QStringList>

namespace {

bool withinField(const QString &text, qint64 largestPaise)
{
    const std::optional<qint64> paise = parseMoneyText(text);
    return paise && *paise >= 0 && *paise <= largestPaise;
}

} // namespace

AmountValidator::AmountValidator(qint64 largestPaise, QObject *parent)
    : QValidator(parent)
    , m_largestPaise(largestPaise)
{
}

QValidator::State AmountValidator::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos);
    if (text.contains(QLatin1Char('-')))
        return Invalid;
    if (text.trimmed().isEmpty())
        return Intermediate;
    if (withinField(text, m_largestPaise))
        return Acceptable;
    // A text on its way to an amount needs at most three more digits: a
    // digit after a sign, a point or an exponent mark, or the rest of a
    // digit group ("1," needs "000"). Zeros add the least, so when no zeros
    // complete it within the field, nothing typed after it will.
    for (const QString &rest : {QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000")}) {
        if (withinField(text + rest, m_largestPaise))
            return Intermediate;
    }
    return Invalid;
}
