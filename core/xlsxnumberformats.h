// How an xlsx workbook's numbers read as text: plain digits, and the dates and times its number formats show.
#pragma once

#include "core/xlsxreader.h"

#include <QHash>
#include <QList>
#include <QString>

// The cell reader (xlsxreader.cpp) hands each stored number here: a
// spreadsheet keeps every date as a count of days and shows it by its
// number format, so reading a cell as a person sees it needs the format.
namespace XlsxReader {

// A number as a person reads it: whole numbers as plain digits (a mobile
// number stored as a number must not turn into "9.87654321E9"), others with
// up to fifteen significant digits, as spreadsheets show them.
QString plainNumber(const QString &stored);

// How a number format shows a number: as itself, or as a date, a time of
// day or both (spreadsheets store every date as a count of days, the time
// of day as its fraction).
struct Shape
{
    bool date = false;
    bool time = false;
    bool seconds = false; // a time shown with its seconds
};

// The formats spreadsheets number without writing their codes.
Shape builtInShape(int id);

// What a format code shows. Its first section alone (the one for positive
// numbers), without texts in quotes, escaped characters, paddings and
// bracketed colours or locales; "m" is a minute next to hours or seconds and
// a month otherwise. A duration ("[h]:mm") and a scientific number ("0E+00")
// are numbers.
Shape shapeOfCode(const QString &code);

// The workbook's number formats and its calendar, read from its styles and
// its workbook part.
struct Styles
{
    QList<int> cellFormats;          // the number format of each cell style (cellXfs), by the cells' "s"
    QHash<int, QString> formatCodes; // the workbook's own format codes by number
    bool date1904 = false;           // days counted from 1904 (older Mac workbooks), not from 1900

    Shape shapeOf(int cellStyle) const;
};

// One cell's value as it is read.
struct CellValue
{
    QString text;
    QString problem; // why the value could not be read; empty when it was
    CellKind kind = CellKind::Text;
    QString number;  // the stored number of a cell that holds one (a formula's result too)
};

// The number a date format shows, as the sheet shows it: the date, the time
// of day or both. The first day a 1900 sheet counts is 1 January 1900; day
// 60 is the 29 February 1900 that never was, which spreadsheets keep from
// an old mistake, so that the days after it are counted one too many.
void readAsMoment(CellValue *cell, const Shape &shape, bool date1904);

// A cell written as a date ("2026-12-05" or "2026-12-05T10:30:00"), as the
// program writes dates; a value that is no such date stays the text it is.
void readWrittenMoment(CellValue *cell, const QString &value);

} // namespace XlsxReader
