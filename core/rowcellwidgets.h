// Button cells of a long result list, made only for the rows in view and as further rows scroll into view.
#pragma once

#include <QObject>

#include <functional>

class QTableWidget;
class QWidget;

// The rows of a list that stand in its view, first to last; -1, -1 for an
// empty list. A list not laid out yet (no height) has its first row for a
// view; a view that ends below the list holds its rows to the last, and at
// most kMostRowsInView rows stand for any view.
struct RowSpan
{
    int first = -1;
    int last = -1;
};
inline constexpr int kMostRowsInView = 200;
RowSpan rowsInView(const QTableWidget *table);

// A result list may hold thousands of rows; a widget in every row's cell
// would make each reload build thousands of widgets. The cells are made
// instead for the first rows (so a window not yet laid out has them too)
// and for every row that comes into view, each once per fill of the list.
class RowCellWidgets : public QObject
{
public:
    using Factory = std::function<QWidget *(int row)>;

    // Lives as long as the table (its child); cells go into the given
    // column. The first `firstRows` rows get their cell at once, whatever
    // is in view (kFirstRows unless the list's rows are so tall that fewer
    // fill a window).
    RowCellWidgets(QTableWidget *table, int column, Factory factory, int firstRows = kFirstRows);

    // Makes the missing cells of the first rows and of the rows in view;
    // run after each fill of the list.
    void place();

    // Rows that get their cell at once, whatever is in view, unless told
    // otherwise.
    static constexpr int kFirstRows = 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *m_table;
    int m_column;
    Factory m_factory;
    int m_firstRows;
};
