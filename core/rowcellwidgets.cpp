// Button cells of a long result list, made only for the rows in view and as further rows scroll into view.
#include "core/rowcellwidgets.h"

#include <QEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

RowCellWidgets::RowCellWidgets(QTableWidget *table, int column, Factory factory, int firstRows)
    : QObject(table)
    , m_table(table)
    , m_column(column)
    , m_factory(std::move(factory))
    , m_firstRows(firstRows)
{
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowCellWidgets::place);
    table->viewport()->installEventFilter(this);
}

RowSpan rowsInView(const QTableWidget *table)
{
    RowSpan span;
    const int rows = table->rowCount();
    if (rows == 0)
        return span;
    const int height = table->viewport()->height();
    if (height <= 0) {
        // Not laid out yet (a window built and not shown): its first row
        // stands for the view, and the rows in view are made when the view
        // gets its size. Counted as ending below the list, it made the
        // items and buttons of two hundred rows that no one had seen.
        span.first = 0;
        span.last = 0;
        return span;
    }
    span.first = std::max(table->rowAt(0), 0);
    span.last = table->rowAt(height - 1);
    if (span.last < 0)
        span.last = rows - 1;
    span.last = std::min(span.last, span.first + kMostRowsInView - 1);
    return span;
}

void RowCellWidgets::place()
{
    const int rows = m_table->rowCount();
    if (rows == 0)
        return;
    const RowSpan inView = rowsInView(m_table);
    const auto placeRow = [this](int row) {
        if (!m_table->cellWidget(row, m_column))
            m_table->setCellWidget(row, m_column, m_factory(row));
    };
    for (int row = 0; row < std::min(rows, m_firstRows); ++row)
        placeRow(row);
    for (int row = inView.first; row <= inView.last; ++row)
        placeRow(row);
}

bool RowCellWidgets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
