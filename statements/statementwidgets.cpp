// Table cells and table texts the four statement screens share.
#include "statements/statementwidgets.h"

#include <QTableWidget>
#include <QTableWidgetItem>

namespace StatementWidgets {

QTableWidgetItem *textCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem *amountCell(const QString &text, const QColor &colour)
{
    QTableWidgetItem *item = textCell(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (colour.isValid())
        item->setForeground(colour);
    return item;
}

void makeBold(QTableWidgetItem *item, int pointSize)
{
    QFont font(QStringLiteral("Segoe UI"));
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(true);
    item->setFont(font);
}

QStringList headerTexts(const QTableWidget *table)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *item = table->horizontalHeaderItem(column);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

} // namespace StatementWidgets
