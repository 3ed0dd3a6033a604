// Cells of a long result list made only for the rows in view, their values read by key as the rows come into view.
#pragma once

#include "core/masterlists.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QTableWidget;

// A register of thousands of rows costs, when every row is read and given
// an item per cell, ten times what reading it costs the database. The list
// instead holds the key of every row (so it has every row, scrolls over all
// of them and a search or export still covers the whole list) and reads and
// makes the cells of the first rows and of each row that comes into view,
// once per fill of the list.
class RowsInView : public QObject
{
public:
    // Reads the values of the rows with these keys, in their order; a
    // failed read says so (ok false, the driver's text in error).
    using ReadRows = std::function<RowsResult(const QList<qint64> &keys)>;
    // Puts one row's items into the table.
    using MakeRow = std::function<void(int row, const QStringList &values)>;
    // Told of a failed read of rows coming into view, with the driver's text.
    using ReadFailed = std::function<void(const QString &error)>;

    // Lives as long as the table (its child). The first `firstRows` rows
    // are made at once, whatever is in view (kFirstRows unless the list's
    // rows are so tall that fewer fill a window).
    RowsInView(QTableWidget *table, ReadRows readRows, MakeRow makeRow, int firstRows = kFirstRows);

    // Fills the list afresh: one row per key, every earlier row's cells
    // gone, the first rows and those in view made at once. The widgets of
    // cells (row buttons) go with their rows, unless the list keeps those
    // of the rows it still has: buttons that look up their row when clicked
    // serve the new rows as well and need not be built again.
    enum class CellWidgets { Drop, KeepForRowsThatStay };
    void setKeys(const QList<qint64> &keys, CellWidgets widgets = CellWidgets::Drop);

    // Makes the rows not yet made among the first rows and those in view.
    void place();
    // Makes one row now, wherever it is.
    void ensureRow(int row);

    int rowCount() const { return int(m_keys.size()); }

    // A read of rows coming into view can fail long after the list was
    // filled (the file locked or damaged meanwhile): the rows are then left
    // blank, not made, and read again when next in view, and the handler is
    // told once per fill of the list. It is told from the event loop, never
    // from inside a scroll or a resize, so it may ask or warn.
    void setReadFailedHandler(ReadFailed handler) { m_readFailed = std::move(handler); }

    // Every row's values in list order (the rows not yet read are read now):
    // what an export of the whole list writes. A failed read is no list.
    RowsResult allRows();

    // Rows that are made at once, whatever is in view, unless told otherwise.
    static constexpr int kFirstRows = 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeRows(int first, int last);

    QTableWidget *m_table;
    ReadRows m_readRows;
    MakeRow m_makeRow;
    ReadFailed m_readFailed;
    int m_firstRows;
    QList<qint64> m_keys;
    QList<bool> m_made;
    bool m_failureTold = false;
};

// What a list says when rows coming into view could not be read.
QString rowsNotReadText(const QString &error);
