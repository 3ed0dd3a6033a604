// Writes the canteen and transport reports as A4 PDF files laid out as they look on screen.
#include "services/servicepdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

namespace ServicePdf {

namespace {

// The resolution the HTML is laid out at: style sizes in px then mean what
// they mean on screen, and printing scales the page up to the printer's.
constexpr int kLayoutDpi = 96;

bool canCreate(const QString &filePath)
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

} // namespace

bool writeA4(const QString &html, const QString &filePath, QPageLayout::Orientation orientation,
             const QMarginsF &marginsPoints)
{
    if (!canCreate(filePath))
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, marginsPoints, QPageLayout::Point,
                                      QMarginsF(0, 0, 0, 0)));

    QImage reference(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    reference.setDotsPerMeterX(dotsPerMeter);
    reference.setDotsPerMeterY(dotsPerMeter);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&reference);
    document.setHtml(html);
    const QSizeF paintPixels = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    document.setPageSize(paintPixels * (double(kLayoutDpi) / printer.resolution()));
    document.print(&printer);

    return QFileInfo(filePath).size() > 0;
}

} // namespace ServicePdf
