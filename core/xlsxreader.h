// Reads the cells of an xlsx workbook's first sheet as text (libzip for the package, QXmlStreamReader for its parts).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A workbook is a zip package of XML parts: the workbook lists its sheets,
// the relationships name each sheet's part, and text cells mostly point into
// the shared strings. Only what an import needs is read: every cell's value
// as the text a person sees, without styles. A cell holding a formula is
// not read: its stored result is no value anybody typed.
namespace XlsxReader {

// Why a readable package was still refused.
enum class Refusal {
    None,
    TooLarge,    // a part inflates past Limits::partBytes
    TooManyRows, // the sheet holds more filled rows than Limits::filledRows
};

// What a reading may take. A small file can inflate to gigabytes: every part
// is read as a stream and refused once it passes partBytes, and the sheet's
// reading stops at the first filled row past filledRows. A part whose
// elements nest deeper than any workbook's is refused as not valid at the
// first element past that depth, whatever the limits.
struct Limits
{
    qint64 partBytes = 64 * 1024 * 1024; // inflated bytes of one part; no school's sheet comes near
    int filledRows = 0;                  // rows holding at least one cell; 0: no bound
};

// What a cell held before it was read as text.
enum class CellKind {
    Text,    // a text (shared or inline)
    Number,  // a number
    Boolean, // TRUE or FALSE
    // A date, as the sheet shows it: a number in a date format (spreadsheets
    // store dates as day counts) or a cell written as a date. Read as
    // "yyyy-MM-dd", the way the program writes dates.
    Date,
    // A time of day, alone or after its date: a number in a format that
    // shows hours or seconds. Read as "HH:mm" (with ":ss" when the format
    // shows seconds), after "yyyy-MM-dd " when the format shows the date.
    Time,
};

struct Sheet
{
    bool ok = false;        // false: the file is no readable workbook (see error)
    QString error;          // why the workbook could not be read
    Refusal refusal = Refusal::None;
    QStringList sheetNames; // every sheet of the workbook, in workbook order
    QString name;           // the sheet that was read (the first)
    int lastRow = 0;        // the last row of the used range: its dimension or the highest row holding a cell
    int lastColumn = 0;
    qint64 inflatedBytes = 0; // bytes inflated from the package's parts, all parts together

    // The text of a cell (row and column from 1); empty when it holds nothing.
    // Numbers read as plain digits ("9876543210", "81.5"), booleans as
    // "TRUE" and "FALSE", dates and times as the sheet shows them (never as
    // the day count a spreadsheet stores: a date typed where a name belongs
    // was read as "46361").
    QString cell(int row, int column) const;

    // What the cell held: a number and a boolean read as text too, but a
    // column that takes names can tell them from a name.
    CellKind kind(int row, int column) const;

    // Why a cell's value could not be read (empty when it was): a shared
    // text the workbook does not hold, a formula (whatever result it
    // stored), an error value ("#REF!"), a date before the sheet's first day
    // or past 9999. Such a cell reads as empty text.
    QString problem(int row, int column) const;

    QHash<qint64, QString> cells;    // keyed by row * kColumnLimit + column
    QHash<qint64, QString> problems; // the same keys: cells that could not be read
    QHash<qint64, CellKind> kinds;   // the same keys: cells read as text that held no text
};

// Columns A to XFD: the most a sheet can hold.
inline constexpr int kColumnLimit = 16384;

// Reads the first sheet of the workbook at path. A workbook without sheets
// is ok with empty sheetNames. A workbook past the limits is not ok, with
// refusal saying which limit it passed.
Sheet readFirstSheet(const QString &path, const Limits &limits = Limits());

// "A1" style reference to row and column (from 1); false when it is none.
bool parseCellReference(const QString &reference, int *row, int *column);

} // namespace XlsxReader
