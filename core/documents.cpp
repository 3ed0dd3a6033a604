// HTML documents printed to PDF or paper.
#include "core/documents.h"

#include "core/prompts.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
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

void printHtml(const QString &html, QPrinter *printer)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    layoutDevice.setDotsPerMeterX(dotsPerMeter);
    layoutDevice.setDotsPerMeterY(dotsPerMeter);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setHtml(html);
    const QSizeF paintPixels = printer->pageLayout().paintRectPixels(printer->resolution()).size();
    document.setPageSize(paintPixels * (double(kLayoutDpi) / printer->resolution()));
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
