// Cells of a long result list made only for the rows in view, their values read by key as the rows come into view.
#include "core/rowsinview.h"

#include "core/masterwidgets.h"
#include "core/rowcellwidgets.h"

#include <QEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

RowsInView::RowsInView(QTableWidget *table, ReadRows readRows, MakeRow makeRow, int firstRows)
    : QObject(table)
    , m_table(table)
    , m_readRows(std::move(readRows))
    , m_makeRow(std::move(makeRow))
    , m_firstRows(firstRows)
{
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowsInView::place);
    table->viewport()->installEventFilter(this);
}

void RowsInView::setKeys(const QList<qint64> &keys, CellWidgets widgets)
{
    if (widgets == CellWidgets::Drop) {
        m_table->setRowCount(0);
    } else {
        // Only the cells made go, one by one: clearing the whole table would
        // reset the view, which drops every cell widget too.
        const int stay = std::min(int(m_made.size()), int(keys.size()));
        const QuietTableFill quiet(m_table);
        for (int row = 0; row < stay; ++row) {
            if (!m_made.at(row))
                continue;
            for (int column = 0; column < m_table->columnCount(); ++column)
                delete m_table->takeItem(row, column);
        }
    }
    m_keys = keys;
    m_made = QList<bool>(keys.size(), false);
    m_failureTold = false;
    m_table->setRowCount(int(keys.size()));
    place();
}

void RowsInView::place()
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    makeRows(0, std::min(rows, m_firstRows) - 1);
    const RowSpan inView = rowsInView(m_table);
    makeRows(inView.first, inView.last);
}

void RowsInView::ensureRow(int row)
{
    if (row >= 0 && row < rowCount())
        makeRows(row, row);
}

void RowsInView::makeRows(int first, int last)
{
    QList<int> wanted;
    QList<qint64> keys;
    for (int row = first; row <= last; ++row) {
        if (!m_made.at(row)) {
            wanted << row;
            keys << m_keys.at(row);
        }
    }
    if (wanted.isEmpty())
        return;
    const RowsResult values = m_readRows(keys);
    if (!values.ok) {
        if (m_readFailed && !m_failureTold) {
            m_failureTold = true;
            QMetaObject::invokeMethod(
                this, [this, error = values.error] { m_readFailed(error); }, Qt::QueuedConnection);
        }
        return;
    }
    // The view and its header hear once of the rows made, not of each cell.
    const QuietTableFill quiet(m_table);
    for (int i = 0; i < wanted.size(); ++i) {
        m_made[wanted.at(i)] = true;
        m_makeRow(wanted.at(i), values.rows.value(i));
    }
}

RowsResult RowsInView::allRows()
{
    // Read in one go by key, not row by row through the table's cells.
    return m_readRows(m_keys);
}

bool RowsInView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

QString rowsNotReadText(const QString &error)
{
    return QStringLiteral("Some rows of the list could not be read and are shown blank.\n\n") + error;
}
