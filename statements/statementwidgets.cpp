// Table cells and table texts the four statement screens share.
#include "statements/statementwidgets.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace StatementWidgets {

// Only the editable flag is cleared, so the cell stays enabled and selectable and a whole row can
// still be picked under setUpGrid's row selection.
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
    // A default QColor() is invalid and leaves the view's own text colour, which is how callers
    // keep the "-" placeholder cells uncoloured.
    if (colour.isValid())
        item->setForeground(colour);
    return item;
}

void makeBold(QTableWidgetItem *item, int pointSize)
{
    // The font is built fresh rather than taken from the item, so it replaces any font set on the
    // item before; a pointSize of 0 or below keeps the family's default size.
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
        // A column without a header item gives an empty text, so the list always has one entry per
        // column.
        texts << (item ? item->text() : QString());
    }
    return texts;
}

void setUpGrid(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    // Column 0 takes the width left over; the loop starts at 1 so that column keeps its stretch.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < headers.size(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace StatementWidgets
