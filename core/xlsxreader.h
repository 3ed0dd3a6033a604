// Reads the cells of an xlsx workbook's first sheet as text (libzip for the package, QXmlStreamReader for its parts).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A workbook is a zip package of XML parts: the workbook lists its sheets,
// the relationships name each sheet's part, and text cells mostly point into
// the shared strings. Only what an import needs is read: every cell's value
// as the text a person sees, without styles or formulas.
namespace XlsxReader {

struct Sheet
{
    bool ok = false;        // false: the file is no readable workbook (see error)
    QString error;          // why the workbook could not be read
    QStringList sheetNames; // every sheet of the workbook, in workbook order
    QString name;           // the sheet that was read (the first)
    int lastRow = 0;        // the last row of the used range: its dimension or the highest row holding a cell
    int lastColumn = 0;

    // The text of a cell (row and column from 1); empty when it holds nothing.
    // Numbers read as plain digits ("9876543210", "81.5"), booleans as
    // "TRUE" and "FALSE", errors as their code ("#N/A").
    QString cell(int row, int column) const;

    QHash<qint64, QString> cells; // keyed by row * kColumnLimit + column
};

// Columns A to XFD: the most a sheet can hold.
inline constexpr int kColumnLimit = 16384;

// Reads the first sheet of the workbook at path. A workbook without sheets
// is ok with empty sheetNames.
Sheet readFirstSheet(const QString &path);

// "A1" style reference to row and column (from 1); false when it is none.
bool parseCellReference(const QString &reference, int *row, int *column);

} // namespace XlsxReader
