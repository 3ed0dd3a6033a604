// Headings and cell texts of a list that do not fit their column on one line.
#pragma once

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QList>
#include <QStringList>
#include <QTableView>

#include <algorithm>

namespace CutTexts {

// The headings of the visible columns narrower than their text needs.
inline QStringList headings(const QTableView *table)
{
    QStringList cut;
    const QHeaderView *header = table->horizontalHeader();
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < header->count(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        if (header->sectionSize(column) < header->sectionSizeHint(column))
            cut << model->headerData(column, Qt::Horizontal).toString();
    }
    return cut;
}

// Whether the text of one cell does not fit its cell on one line.
inline bool isCut(const QTableView *table, const QModelIndex &index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // Measured in the font the list draws the cell in: the cell's own
    // font, with what it leaves unset (most often its size) taken from
    // the list's. A cell font such as QFont("Segoe UI") made bold
    // carries a stand-in size of 12 pt that the list never draws.
    const QVariant cellFont = index.data(Qt::FontRole);
    const QFont font = cellFont.isValid() ? cellFont.value<QFont>().resolve(table->font()) : table->font();
    // The item view keeps a few pixels of margin on both sides of a cell's
    // text, more where a style sheet pads the cells.
    const int needed = std::max(QFontMetrics(font).horizontalAdvance(text) + 6, table->sizeHintForIndex(index).width());
    return needed > table->columnWidth(index.column());
}

// The texts of these columns that do not fit their cell on one line.
inline QStringList cells(const QTableView *table, const QList<int> &columns)
{
    QStringList cut;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column : columns) {
            const QModelIndex index = model->index(row, column);
            if (isCut(table, index))
                cut << index.data().toString();
        }
    }
    return cut;
}

// The columns, of these, not wholly in the list's view as it stands: left
// of it or behind its right edge (where a scroll bar hides them).
inline QStringList outOfView(const QTableView *table, const QList<int> &columns)
{
    QStringList hidden;
    for (int column : columns) {
        const int left = table->columnViewportPosition(column);
        if (left < 0 || left + table->columnWidth(column) > table->viewport()->width())
            hidden << table->model()->headerData(column, Qt::Horizontal).toString();
    }
    return hidden;
}

} // namespace CutTexts
