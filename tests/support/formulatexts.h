// Texts a spreadsheet would run as formulas, as names, parties and remarks a school's records may hold.
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

namespace FormulaTexts {

// One text for each start a spreadsheet takes for a formula: "=", "@", "+"
// and "-" (the last the classic command line). Every export must write them
// so that a spreadsheet shows them as text.
inline QStringList all()
{
    return {QStringLiteral("=HYPERLINK(\"http://fees.example.invalid/pay\",\"Fee receipt\")"),
            QStringLiteral("@SUM(1+1)"), QStringLiteral("+91 98450 12345"),
            QStringLiteral("-2+3+cmd|' /C calc'!A0")};
}

// A data table of the texts under one QString column, a row each.
inline void addRows(const char *column)
{
    QTest::addColumn<QString>(column);
    for (const QString &formula : all())
        QTest::newRow(qPrintable(formula.left(12))) << formula;
}

// The same text as a spreadsheet must be given it: after an apostrophe.
inline QString asText(const QString &text)
{
    return QLatin1Char('\'') + text;
}

} // namespace FormulaTexts
