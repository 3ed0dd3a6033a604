// Texts a spreadsheet would run as formulas, as names, parties and remarks a school's records may hold.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextDocumentFragment>

namespace FormulaTexts {

// One text for each start a spreadsheet takes for a formula: "=", "@", "+"
// and "-" (the last the classic command line), each also after blanks,
// which a spreadsheet drops before it runs what follows (a space, a
// no-break space, a tab). Every export must write them so that a
// spreadsheet shows them as text.
inline QStringList all()
{
    return {QStringLiteral("=HYPERLINK(\"http://fees.example.invalid/pay\",\"Fee receipt\")"),
            QStringLiteral("@SUM(1+1)"), QStringLiteral("+91 98450 12345"),
            QStringLiteral("-2+3+cmd|' /C calc'!A0"),
            QStringLiteral(" =HYPERLINK(\"http://x.example.invalid\",\"Pay here\")"),
            QStringLiteral("\u00A0@SUM(2+2)"), QStringLiteral("  +1+1"), QStringLiteral("\t-1+1")};
}

// A text's start as a data row's name, its leading blanks named.
inline QString rowName(const QString &formula)
{
    QString name;
    int start = 0;
    for (; start < formula.size() && formula.at(start).isSpace(); ++start)
        name += formula.at(start) == QLatin1Char('\t')      ? QStringLiteral("<tab>")
            : formula.at(start) == QChar(0x00A0) ? QStringLiteral("<no-break space>")
                                                 : QStringLiteral("<space>");
    return name + formula.mid(start, 12);
}

// A data table of the texts under one QString column, a row each.
inline void addRows(const char *column)
{
    QTest::addColumn<QString>(column);
    for (const QString &formula : all())
        QTest::newRow(qPrintable(rowName(formula))) << formula;
}

// The same text as a spreadsheet must be given it: after an apostrophe.
inline QString asText(const QString &text)
{
    return QLatin1Char('\'') + text;
}

// Whether a cell as a file holds it (or as a spreadsheet reads it from an
// HTML table) gives the typed text as text: the apostrophe first, then the
// text, its blanks as the screen or the table may have trimmed or joined
// them.
inline bool keptAsText(const QString &cell, const QString &typed)
{
    return cell.startsWith(QLatin1Char('\'')) && cell.mid(1).simplified() == typed.simplified();
}

// The cells of an HTML table saved as ".xls", each as a spreadsheet reads
// it: tags gone, entities decoded, blanks joined.
inline QStringList htmlCellTexts(const QString &html)
{
    QStringList cells;
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (auto match = cell.globalMatch(html); match.hasNext();)
        cells << QTextDocumentFragment::fromHtml(match.next().captured(1)).toPlainText();
    return cells;
}

} // namespace FormulaTexts
