// The timetable page drawn on PDF: blue band, heading block, then the week grid with its lunch row.
#pragma once

#include "academic/timetablegrid.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// One cell of the drawn week: a filled slot shows its text, an empty slot "-".
struct TimetablePageCell
{
    bool filled = false;
    QString text;
};

// Everything one page shows. The institution name is drawn upper-cased; the
// other texts as given.
struct TimetablePage
{
    QString institution;
    QString title;
    QString detail;
    QString timestamp;
    QStringList columnHeaders;
    QStringList rowLabels;
    QVector<QVector<TimetablePageCell>> cells; // [row][column]
};

// Cells of a screen grid: an item whose text is not "-" is a filled slot
// (an empty text included), anything else an empty slot.
QVector<QVector<TimetablePageCell>> pageCellsFromGrid(const TimetableGrid::Snapshot &grid);
// Cells of a matrix read from the database: a non-empty text is a filled slot.
QVector<QVector<TimetablePageCell>> pageCellsFromMatrix(const TimetableGrid::Matrix &matrix);

// Where everything sits on a page of W x H device pixels with C day columns
// and R period rows: 5 % margins, the heading block, then a label column
// and a header row the size of one cell.
struct TimetablePageGeometry
{
    int width = 0;
    int height = 0;
    int mx = 0;
    int my = 0;
    int top = 0;  // top of the table
    int colW = 0;
    int rowH = 0;

    static TimetablePageGeometry compute(const QSize &page, int columns, int rows);
    int rowTop(int row) const { return top + (row + 1) * rowH; }
    int columnLeft(int column) const { return mx + (column + 1) * colW; }
};

// Draws one page on the painter (device pixels).
void paintTimetablePage(QPainter &painter, const QSize &deviceSize, const TimetablePage &page);

// A timetable PDF: A4 landscape at 300 dpi, one page per addPage().
class TimetablePdf
{
public:
    explicit TimetablePdf(const QString &filePath);

    TimetablePdf(const TimetablePdf &) = delete;
    TimetablePdf &operator=(const TimetablePdf &) = delete;

    // False when the file cannot be written; nothing is drawn then.
    bool begin();
    // Draws a page, starting a new one for every page after the first.
    void addPage(const TimetablePage &page);
    // Ends the painter, which completes the file. False when that failed.
    bool finish();

    QSize pageSize() const;

private:
    QPdfWriter m_writer;
    QPainter m_painter;
    bool m_firstPage = true;
};
