// Headings and cell texts of a list that do not fit their column on one line.
#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QList>
#include <QStringList>
#include <QTableWidget>

namespace CutTexts {

// The headings of the visible columns narrower than their text needs.
inline QStringList headings(const QTableWidget *table)
{
    QStringList cut;
    const QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        if (header->sectionSize(column) < header->sectionSizeHint(column))
            cut << table->horizontalHeaderItem(column)->text();
    }
    return cut;
}

// The texts of these columns that do not fit their cell on one line.
inline QStringList cells(const QTableWidget *table, const QList<int> &columns)
{
    QStringList cut;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column : columns) {
            const QTableWidgetItem *item = table->item(row, column);
            if (!item || item->text().isEmpty())
                continue;
            // Measured in the font the list draws the cell in: the cell's own
            // font, with what it leaves unset (most often its size) taken from
            // the list's. A cell font such as QFont("Segoe UI") made bold
            // carries a stand-in size of 12 pt that the list never draws.
            const QFont font = item->data(Qt::FontRole).isValid() ? item->font().resolve(table->font())
                                                                  : table->font();
            // The item view keeps a few pixels of margin on both sides of a cell's text.
            const int needed = QFontMetrics(font).horizontalAdvance(item->text()) + 6;
            if (needed > table->columnWidth(column))
                cut << item->text();
        }
    }
    return cut;
}

} // namespace CutTexts
