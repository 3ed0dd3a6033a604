// The timetable page drawn on PDF: blue band, heading block, then the week grid with its lunch row.
#include "academic/timetablepage.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>

namespace {

// Draws timetable pages with a painter and collects them into a PDF. Page cells come from a screen
// snapshot or a stored matrix. compute() lays out 5 % margins, a heading block of this many device
// pixels, and a grid with one extra column for row labels and one extra row for day headers.
// paintTimetablePage draws the heading, then each row, replacing every cell of the lunch row with
// a fixed label. TimetablePdf must be begun before addPage has any effect, and finish ends the
// painter to complete the file.
constexpr int kHeadingHeight = 430; // band, name, title, rule, detail line and time stamp
constexpr qreal kSmallestPointSize = 5.0;

QFont pageFont(qreal pointSize, int weight)
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QPen linePen(const char *colour, int width)
{
    return QPen(QBrush(QColor(QLatin1String(colour))), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen textPen(const char *colour)
{
    return QPen(QColor(QLatin1String(colour)));
}

// Draws the text in the rectangle at the given size, or smaller where it
// would not fit: long subject, teacher or institution names would otherwise
// run over the neighbouring cells or off the page.
void drawFittedText(QPainter &painter, const QRect &rect, int flags, const QString &text, QFont font)
{
    // Shrinks in 0.5 pt steps until the bounding rectangle fits or 5 pt is reached, so a 24 pt
    // name too wide for the band tries 23.5, 23 and so on; the floor guarantees the loop ends.
    for (;;) {
        painter.setFont(font);
        const QRect needed = painter.boundingRect(rect, flags, text);
        if ((needed.width() <= rect.width() && needed.height() <= rect.height())
            || font.pointSizeF() <= kSmallestPointSize)
            break;
        font.setPointSizeF(qMax(kSmallestPointSize, font.pointSizeF() - 0.5));
    }
    // Text that still overflows at 5 pt is cut at the rectangle's edge by the clip; save and
    // restore keep that clip from reaching later drawing.
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(rect, flags, text);
    painter.restore();
}

} // namespace

QVector<QVector<TimetablePageCell>> pageCellsFromGrid(const TimetableGrid::Snapshot &grid)
{
    QVector<QVector<TimetablePageCell>> cells;
    for (const QStringList &row : grid.cells) {
        QVector<TimetablePageCell> line;
        for (const QString &text : row)
            line << TimetablePageCell{text != TimetableGrid::kEmptyCell, text};
        cells << line;
    }
    return cells;
}

QVector<QVector<TimetablePageCell>> pageCellsFromMatrix(const TimetableGrid::Matrix &matrix)
{
    QVector<QVector<TimetablePageCell>> cells;
    for (const QStringList &row : matrix) {
        QVector<TimetablePageCell> line;
        for (const QString &text : row)
            line << TimetablePageCell{!text.isEmpty(), text};
        cells << line;
    }
    return cells;
}

TimetablePageGeometry TimetablePageGeometry::compute(const QSize &page, int columns, int rows)
{
    TimetablePageGeometry g;
    g.width = page.width();
    g.height = page.height();
    // Example: a 3000 x 2000 page with 7 columns and 8 rows gives mx 150, my 100, top 530, colW
    // 2700/8 = 337 and rowH 1370/9 = 152; the remainders of the integer divisions stay blank at
    // the right and bottom.
    g.mx = int(g.width * 0.05);
    g.my = int(g.height * 0.05);
    g.top = g.my + kHeadingHeight;
    g.colW = (g.width - 2 * g.mx) / (columns + 1);
    g.rowH = (g.height - 2 * g.my - kHeadingHeight) / (rows + 1);
    return g;
}

void paintTimetablePage(QPainter &painter, const QSize &deviceSize, const TimetablePage &page)
{
    const int columns = page.columnHeaders.size();
    const int rows = page.rowLabels.size();
    // Columns and rows come from the header and label lists, not from the cells.
    const TimetablePageGeometry g = TimetablePageGeometry::compute(deviceSize, columns, rows);
    const int W = g.width;
    const int mx = g.mx;
    const int my = g.my;
    const int colW = g.colW;
    const int rowH = g.rowH;
    const int centred = Qt::AlignCenter;
    const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;

    // Restored at the end, so the caller's pen, brush and font come back unchanged.
    painter.save();
    painter.setBrush(Qt::NoBrush);

    // Heading block.
    painter.fillRect(QRect(mx, my, W - 2 * mx, 60), QColor(QStringLiteral("#2563eb")));

    painter.setPen(textPen("#0f172a"));
    drawFittedText(painter, QRect(mx, my + 100, W - 2 * mx, 120), centred, page.institution.toUpper(),
                   pageFont(24, 700));

    painter.setPen(textPen("#475569"));
    drawFittedText(painter, QRect(mx, my + 220, W - 2 * mx, 80), centred, page.title, pageFont(12, 600));

    painter.setPen(linePen("#cbd5e1", 4));
    painter.drawLine(QPoint(mx, my + 310), QPoint(W - mx, my + 310));

    painter.setPen(textPen("#1e293b"));
    painter.setFont(pageFont(11, 400));
    painter.drawText(QPoint(mx + 20, my + 350), page.detail);
    // The time stamp shares the detail line's baseline area but is right-aligned 20 px in from the
    // margin.
    painter.drawText(QRect(mx, my + 350, W - 2 * mx - 20, 60), Qt::AlignRight | Qt::AlignTop, page.timestamp);

    // Header row: one band with one outline, the corner label and the days.
    const int T = g.top;
    // The header band fills the first rowH below top; rowTop(r) adds one rowH to step past it.
    painter.fillRect(QRect(mx, T, W - 2 * mx, rowH), QColor(QStringLiteral("#f1f5f9")));
    painter.setPen(linePen("#cbd5e1", 2));
    painter.drawRect(QRect(mx, T, W - 2 * mx, rowH));

    painter.setPen(textPen("#475569"));
    const QFont headerFont = pageFont(10, 700);
    drawFittedText(painter, QRect(mx, T, colW, rowH), centred, QStringLiteral("Timeline"), headerFont);
    for (int c = 0; c < columns; ++c)
        drawFittedText(painter, QRect(g.columnLeft(c), T, colW, rowH), centred, page.columnHeaders.at(c),
                       headerFont);

    // The week, row by row: the label cell, then the day cells.
    for (int r = 0; r < rows; ++r) {
        const int y = g.rowTop(r);
        const QRect labelCell(mx, y, colW, rowH);
        painter.fillRect(labelCell, QColor(QStringLiteral("#f8fafc")));
        painter.setPen(linePen("#cbd5e1", 2));
        painter.drawRect(labelCell);
        painter.setPen(textPen("#0f172a"));
        drawFittedText(painter, QRect(mx + 10, y, colW - 20, rowH), wrapped, page.rowLabels.at(r),
                       pageFont(9, 700));

        for (int c = 0; c < columns; ++c) {
            const int x = g.columnLeft(c);
            const QRect cell(x, y, colW, rowH);
            // The lunch row is decided by row index alone, so whatever cells row 4 holds are never
            // drawn.
            if (r == TimetableGrid::kLunchRow) {
                painter.fillRect(cell, QColor(QStringLiteral("#f1f5f9")));
                painter.setPen(linePen("#e2e8f0", 2));
                painter.drawRect(cell);
                painter.setPen(textPen("#94a3b8"));
                drawFittedText(painter, cell, centred, QStringLiteral("LUNCH BREAK"), pageFont(10, 700));
                continue;
            }
            // value() yields a default, unfilled cell where cells is shorter than the labels, so
            // missing entries draw as "-".
            const TimetablePageCell slot = page.cells.value(r).value(c);
            painter.setPen(linePen("#cbd5e1", 1));
            painter.drawRect(cell);
            if (slot.filled) {
                // Inset by 2 px so the white fill leaves the 1 px outline visible.
                painter.fillRect(QRect(x + 2, y + 2, colW - 4, rowH - 4), QColor(QStringLiteral("#ffffff")));
                painter.setPen(textPen("#1e293b"));
                drawFittedText(painter, QRect(x + 5, y, colW - 10, rowH), wrapped, slot.text, pageFont(9, 400));
            } else {
                painter.setPen(textPen("#cbd5e1"));
                drawFittedText(painter, cell, centred, TimetableGrid::kEmptyCell, pageFont(9, 400));
            }
        }
    }
    painter.restore();
}

TimetablePdf::TimetablePdf(const QString &filePath)
    : m_writer(filePath)
{
    m_writer.setPageSize(QPageSize(QPageSize::A4));
    m_writer.setPageOrientation(QPageLayout::Landscape);
    // All layout numbers are device pixels, so the heading offsets are sized for this resolution.
    m_writer.setResolution(300);
}

bool TimetablePdf::begin()
{
    return m_painter.begin(&m_writer);
}

void TimetablePdf::addPage(const TimetablePage &page)
{
    // Nothing is drawn when begin() failed or was never called.
    if (!m_painter.isActive())
        return;
    // The painter's begin already opened the first page; only later pages need newPage().
    if (!m_firstPage)
        m_writer.newPage();
    m_firstPage = false;
    paintTimetablePage(m_painter, pageSize(), page);
}

bool TimetablePdf::finish()
{
    // False when the painter was never active, so a failed begin is reported here too.
    return m_painter.isActive() && m_painter.end();
}

QSize TimetablePdf::pageSize() const
{
    // The writer's paintable size in device pixels, which compute() divides up.
    return QSize(m_writer.width(), m_writer.height());
}
