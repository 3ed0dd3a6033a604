// HTML documents printed to PDF or paper.
#include "core/documents.h"

#include "core/prompts.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// Documents are laid out at screen resolution, so that font sizes in points
// and style sizes in px mean what they mean on screen; printing scales the
// laid-out page up to the printer's resolution. Laid out in the printer's
// own pixels instead, a 10 pt text would come out a twelfth of its size.
constexpr int kLayoutDpi = 96;

} // namespace

void applyPageSetup(QPrinter *printer, const PageSetup &page)
{
    if (page.customSizeMm.isValid() && !page.customSizeMm.isEmpty()) {
        // Qt turns a custom size by the orientation as given, so a landscape
        // size set with the landscape orientation would come out upright.
        const QSizeF upright(qMin(page.customSizeMm.width(), page.customSizeMm.height()),
                             qMax(page.customSizeMm.width(), page.customSizeMm.height()));
        printer->setPageSize(QPageSize(upright, QPageSize::Millimeter));
    } else if (!page.keepPrinterPageSize) {
        printer->setPageSize(QPageSize(page.size));
    }
    printer->setPageOrientation(page.orientation);
    printer->setPageMargins(page.margins, page.marginsUnit);
}

namespace {

// The printer's page in layout pixels.
QSizeF layoutPageSize(const QPrinter &printer)
{
    const QSizeF paintPixels = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    return paintPixels * (double(kLayoutDpi) / printer.resolution());
}

// Lays the HTML out as it is printed, on pages of the given size.
void layOutForPrint(QTextDocument *document, QImage *layoutDevice, const QString &html, const QSizeF &page)
{
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    layoutDevice->setDotsPerMeterX(dotsPerMeter);
    layoutDevice->setDotsPerMeterY(dotsPerMeter);
    document->documentLayout()->setPaintDevice(layoutDevice);
    document->setHtml(html);
    document->setPageSize(page);
}

// Multiplies every number a pattern captures (group 1) by a factor, writing
// it back through format.
template<typename Format>
QString withNumbersScaled(const QString &html, const QRegularExpression &pattern, Format format)
{
    QString scaled;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        scaled += QStringView(html).mid(from, match.capturedStart() - from);
        scaled += format(match.captured(1).toDouble());
        from = match.capturedEnd();
    }
    return scaled + html.mid(from);
}

} // namespace

PageSetup landscapeReportPage()
{
    return PageSetup{QPageSize::A4, QPageLayout::Landscape, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter};
}

void printHtml(const QString &html, QPrinter *printer)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    QTextDocument document;
    layOutForPrint(&document, &layoutDevice, html, layoutPageSize(*printer));
    document.print(printer);
}

bool canCreateFile(const QString &filePath)
{
    QFile probe(filePath);
    const bool existed = probe.exists();
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    probe.close();
    if (!existed)
        probe.remove();
    return true;
}

bool writeHtmlPdf(const QString &html, const QString &filePath, const PageSetup &page)
{
    if (!canCreateFile(filePath))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    applyPageSetup(&printer, page);
    printHtml(html, &printer);
    return QFileInfo(filePath).size() > 0;
}

bool printHtmlWithDialog(const QString &html, QWidget *parent, const PageSetup &page)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(&printer, page);
    if (!Prompts::execPrintDialog(&printer, parent))
        return false;
    printHtml(html, &printer);
    return true;
}

QString withGapsScaled(const QString &html, double factor)
{
    static const QRegularExpression gap(QStringLiteral("\\{v:(\\d+)\\}"));
    return withNumbersScaled(html, gap, [factor](double pixels) { return QString::number(qRound(pixels * factor)); });
}

QString withTextSizesScaled(const QString &html, double factor)
{
    static const QRegularExpression size(QStringLiteral("font-size: ?([0-9.]+)pt"));
    return withNumbersScaled(html, size, [factor](double points) {
        return QStringLiteral("font-size: %1pt").arg(qRound(points * factor * 100) / 100.0);
    });
}

QSizeF layoutPageSize(const PageSetup &page)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(&printer, page);
    return layoutPageSize(printer);
}

namespace {

// A page that is only just full can still spill its last line over when
// printed; a line's worth of room is kept.
constexpr double kRoomToSpare = 20;

// The height the HTML takes on one endless page of the given width.
double unpagedHeight(const QString &html, double width)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    QTextDocument document;
    layOutForPrint(&document, &layoutDevice, html, QSizeF(width, 1e7));
    return document.documentLayout()->documentSize().height();
}

} // namespace

QString pagedTableHtml(const PagedTable &table, const QSizeF &layoutPage)
{
    // A page's HTML; the break before a later page's table goes in only when
    // the pages are put together (laid out alone, it would start the page
    // with an empty one).
    const auto page = [&table](bool first, const QStringList &rows, bool breakBefore = false) {
        QString tableStart = table.tableStart;
        if (breakBefore)
            tableStart.replace(0, 6, QStringLiteral("<table style='page-break-before: always;'"));
        return (first ? table.beforeTable : QString()) + tableStart + rows.join(QString()) + table.tableEnd;
    };
    const auto whole = [&table](const QString &body) { return table.documentStart + body + table.documentEnd; };

    // Each row's height is measured once on its own under the heading; the
    // rows are packed by those heights, and each page is then laid out whole
    // to confirm it, giving back rows while it would spill.
    const double width = layoutPage.width();
    const double emptyPage = unpagedHeight(whole(page(false, {})), width);
    const double titleHeight = unpagedHeight(whole(page(true, {})), width) - emptyPage;
    QList<double> heights;
    heights.reserve(table.rows.size());
    for (const QString &row : table.rows)
        heights << unpagedHeight(whole(page(false, {row})), width) - emptyPage;

    const double available = layoutPage.height() - kRoomToSpare;
    QString body;
    qsizetype next = 0;
    bool first = true;
    while (next < table.rows.size() || first) {
        double used = emptyPage + (first ? titleHeight : 0);
        qsizetype end = next;
        while (end < table.rows.size() && (end == next || used + heights.at(end) <= available)) {
            used += heights.at(end);
            ++end;
        }
        while (end - next > 1 && !fitsOnePage(whole(page(first, table.rows.mid(next, end - next))), layoutPage))
            --end;
        body += page(first, table.rows.mid(next, end - next), !first);
        next = end;
        first = false;
    }
    return whole(body);
}

bool fitsOnePage(const QString &html, const QSizeF &layoutPage)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    QTextDocument document;
    layOutForPrint(&document, &layoutDevice, html, layoutPage);
    return document.pageCount() == 1
        && document.documentLayout()->documentSize().height() <= layoutPage.height() - kRoomToSpare;
}
