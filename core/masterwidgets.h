// Widget helpers shared by the screens: list cells, combo choices from stored values, keys.
#pragma once

#include <QList>
#include <QStringList>

#include <Qt>

#include <functional>

class QComboBox;
class QHeaderView;
class QString;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// A list cell that can be selected but not edited.
QTableWidgetItem *readOnlyItem(const QString &text);

// A new cell styled as the pattern (flags, alignment, font, colours) with
// its own text: for lists of thousands of rows, cheaper than styling each.
QTableWidgetItem *copyWithText(const QTableWidgetItem &pattern, const QString &text);

// Selects the item whose text equals text exactly (letter case counts). When
// none does, selects index 0, the placeholder: keeping the previous choice
// would let the next save write a class, section or teacher the row never had.
void selectTextOrPlaceholder(QComboBox *combo, const QString &text);

// The same, matching the item data of the given role exactly.
void selectDataOrPlaceholder(QComboBox *combo, const QString &data, int role = Qt::UserRole);

// Fills a choice list anew, without signals: the placeholder, then the
// items. The item chosen before stays chosen while it is still listed;
// otherwise the placeholder is.
void refillChoices(QComboBox *combo, const QString &placeholder, const QStringList &items);

// The text of a list cell; empty when the cell has no item.
QString cellText(const QTableWidget *table, int row, int column);

// The text of a list cell, trimmed; empty when the cell has no item.
QString trimmedCellText(const QTableWidget *table, int row, int column);

// Every cell's text, row by row, as the table shows it (empty for a cell
// without an item): what an export of the table as shown writes.
QList<QStringList> tableTexts(const QTableWidget *table);

// Gives a list column a fixed width holding its heading and, in bold, the
// widest figure it is meant to show ("-999999999.99" for amounts): the column
// keeps that width whatever the rows hold, so neither the heading nor a
// balance is cut when another column's text is long.
void fixColumnForFigures(QTableWidget *table, int column, const QString &widestFigure);

// How a name or narration column that keeps its texts whole takes its width.
enum class ColumnRoom {
    // The room the other columns leave, never less than its texts need.
    TakesTheRoomLeft,
    // Its own width (the list's default, or what the operator dragged it
    // to), widened where its texts need more.
    OwnWidth,
};

// A name or narration column shows its heading and the texts of the rows in
// view whole, under whatever font the desk has: it is widened to them as the
// list is filled, scrolled, edited or resized, and the list scrolls sideways
// where the whole row cannot fit. Clipped, "Sunita Devi ..." is a name the
// office cannot tell from the next one.
void keepColumnTextWhole(QTableWidget *table, int column, ColumnRoom room);

// Return and the keypad's Enter run save wherever the focus is in the window.
void saveOnEnterKeys(QWidget *screen, const std::function<void()> &save);

// Columns sized to their contents are measured on the rows from the top of
// the view (as many as a tall window shows), not on every row: measuring
// every row of a long list on each fill and layout was most of a grid's time.
constexpr int kSizingRows = 50;
void sizeColumnsFromRowsInView(QHeaderView *header);

// While it lives, a list's cells are set without repainting and without the
// view, its header or anyone else hearing of each cell; at its end the view
// and header hear once of all the list's cells (the columns sized to their
// contents are measured then) and the list repaints once. For a list filled
// anew: one notice per cell was about half the time of a fill.
class QuietTableFill
{
public:
    explicit QuietTableFill(QTableWidget *table);
    ~QuietTableFill();
    QuietTableFill(const QuietTableFill &) = delete;
    QuietTableFill &operator=(const QuietTableFill &) = delete;

private:
    QTableWidget *m_table;
    bool m_updatesWereEnabled;
    bool m_signalsWereBlocked;
};
