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

bool fitsOnePage(const QString &html, const QSizeF &layoutPage)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    QTextDocument document;
    layOutForPrint(&document, &layoutDevice, html, layoutPage);
    // A page that is only just full can still spill its last line over when
    // printed; keep a line's worth of room.
    constexpr double kRoomToSpare = 20;
    return document.pageCount() == 1
        && document.documentLayout()->documentSize().height() <= layoutPage.height() - kRoomToSpare;
}
