// The weekly timetable grid every timetable screen and document shares: days, periods and the lunch row.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QTableWidget;

namespace TimetableGrid {

// Seven day columns, Monday to Sunday, and eight rows; row 4 is the lunch
// row and never holds a slot.
inline constexpr int kDayCount = 7;
inline constexpr int kRowCount = 8;
inline constexpr int kLunchRow = 4;

// Stored day names ("monday" ... "sunday"), in column order.
const QStringList &dayNames();
// Column headers ("Monday" ... "Sunday").
const QStringList &dayHeaders();
// Short day names used in the e-mail text ("Mon" ... "Sun").
const QStringList &dayAbbreviations();
// The class grid's row headers, the lunch row included.
const QStringList &classRowHeaders();
// The items of the period combo: seven periods, the lunch row left out.
const QStringList &periodChoices();

// The period combo's index (0..6) as the stored period index, which is the
// grid row: the lunch row is skipped, so choices 4..6 land on rows 5..7.
int periodIndexForChoice(int choice);

// The column of a stored day name: lower-cased and trimmed, then matched
// exactly against dayNames(). -1 for anything else ("Mon", "").
int dayColumn(const QString &storedDay);

// True when a stored slot may be shown: a known day and a period row 0..7
// other than the lunch row.
bool isSlotCell(int column, int row);

// The label of a row whose header item is missing: "Period %1", counted from 1.
QString fallbackRowLabel(int row);

// A class slot's cell text: the subject, a line break, the teacher in brackets.
QString classSlotText(const QString &subject, const QString &teacher);

// An 8 x 7 matrix of cell texts; an empty text is an empty slot.
using Matrix = QVector<QStringList>;
Matrix emptyMatrix();

// What a timetable table widget shows, read cell by cell. A cell without an
// item reads as "-", the empty-slot text, so that every reader treats the
// two alike; a row without a header item is labelled by fallbackRowLabel().
struct Snapshot
{
    QStringList columnHeaders;
    QStringList rowHeaders;
    QVector<QStringList> cells; // [row][column]

    int rowCount() const { return cells.size(); }
    int columnCount() const { return columnHeaders.size(); }
};

// The text of an empty slot cell.
inline const QString kEmptyCell = QStringLiteral("-");

Snapshot snapshotOf(const QTableWidget *table);

// "%1_%2" style suggested file names: each space becomes "_", no extension.
QString suggestedName(const QString &pattern, const QStringList &values);

} // namespace TimetableGrid
