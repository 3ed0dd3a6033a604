// The keystroke check of every amount field, in step with the one amount reader.
#pragma once

#include "core/textformat.h"

#include <QValidator>

// Lets through exactly the texts parseMoneyText reads as an amount from 0 up
// to a field's largest amount (grouping commas and any number of decimals
// included: the reader rounds them half up to the paisa), and, while they are
// being typed, the beginnings of such texts ("1,00" on its way to 1,00,000,
// "12." on its way to 12.50). No minus sign: these fields take no negative
// amounts. Empty text is Intermediate, so Return is not reported for it.
class AmountValidator : public QValidator
{
    Q_OBJECT

public:
    explicit AmountValidator(qint64 largestPaise = kLargestAmountPaise, QObject *parent = nullptr);

    State validate(QString &text, int &pos) const override;

private:
    qint64 m_largestPaise;
};
