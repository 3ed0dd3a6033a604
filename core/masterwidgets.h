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
class QTableView;
class QWidget;
struct WriteResult;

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

// Tells the operator why a save wrote nothing: values refused by a rule of
// what may be stored (WriteResult::refused) in a warning titled
// "Validation Error" with the refusal's words alone, as every refusal of
// typed input is shown; any other failure, a fault of the file, in a
// critical box with the screen's own title, prefix and the driver's text.
void showSaveFailure(QWidget *screen, bool refused, const QString &error, const QString &title,
                     const QString &prefix);
void showSaveFailure(QWidget *screen, const WriteResult &result, const QString &title, const QString &prefix);

// Shows the refusal of typed text (FieldText::refusal) in the box every
// register shows it in, before anything is asked or written; true when
// there was one to show.
bool showTextRefusal(QWidget *screen, const QString &refusal);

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
void fixColumnForFigures(QTableView *table, int column, const QString &widestFigure);

// How the name and narration columns of a list take their width.
enum class ColumnRoom {
    // The names and narrations share the room the other columns of the list
    // leave in its view, so those (figures, dates, numbers) always stand in
    // view beside them. While the names in view fit, each takes what its
    // heading and texts need and what is left over is shared among them;
    // where they do not fit, the short ones keep what they need and the long
    // ones share the rest, never narrower than their heading and a dozen
    // letters. A text longer than its column then ends in "…" on its one
    // line and shows whole when the pointer rests on it; the list's items
    // keep it whole for exports and copies.
    GivesWayToFigures,
    // Each keeps its own width (the list's default, or what the operator
    // dragged it to), widened where its texts need more; the list scrolls
    // sideways. For registers of more columns than any screen holds.
    OwnWidth,
};

// Keeps the names and narrations of these columns readable under whatever
// font the desk has: measured on the heading and the rows in view as the
// list is filled, scrolled, edited or resized. Every column of the list is
// then sized from the rows in view (sizeColumnsFromRowsInView). Clipped at a fixed share of
// the width, "Sunita Devi ..." is a name the office cannot tell from the next
// one; widened without bound, a long narration pushed the day book's balance
// out of view.
// narrationColumns (a reason, a note) are kept readable the same way but,
// where the room is short, give way before the names: the names are whole
// as long as the room holds them beside the narrations' least widths. A
// reason sharing the width alike cut a forty-letter staff name in a list of
// advances at the window's own size.
void keepNamesReadable(QTableView *table, const QList<int> &nameColumns, ColumnRoom room,
                       const QList<int> &narrationColumns = {});

// Return and the keypad's Enter run save wherever the focus is in the window.
void saveOnEnterKeys(QWidget *screen, const std::function<void()> &save);

// Columns sized to their contents are measured on the rows from the top of
// the view (as many as a tall window shows: `rows`, for a list whose rows
// are so tall that fewer than kSizingRows fill one), not on every row:
// measuring every row of a long list on each fill and layout was most of a
// grid's time.
constexpr int kSizingRows = 50;
void sizeColumnsFromRowsInView(QHeaderView *header, int rows = kSizingRows);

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
