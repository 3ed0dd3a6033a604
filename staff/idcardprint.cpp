// Printing a rendered identity card, front then back: on the printer's own page or on a CR80 card page.
#include "staff/idcardprint.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace IdCardPrint {

namespace {

// Faces are laid out at screen resolution, so that their pixel sizes and
// point sizes mean what they mean in the previews.
constexpr int kLayoutDpi = 96;
// How much a face may be stretched one way more than the other to fill a
// card page.
constexpr double kMostStretch = 1.05;

std::unique_ptr<QTextDocument> faceDocument(const QString &html, QPaintDevice *layoutDevice)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(layoutDevice);
    document->setDefaultStyleSheet(QStringLiteral("body { margin:0; padding:0; }"));
    document->setDocumentMargin(0);
    document->setHtml(html);
    // Wide enough for any card; the card's own table width decides.
    document->setTextWidth(2000);
    return document;
}

// The part of the face's layout the card takes up: the document's own size,
// or more where some text stands outside it.
QSizeF faceSize(const QTextDocument &document)
{
    QSizeF size(document.idealWidth(), document.documentLayout()->documentSize().height());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Empty paragraphs (around the card and after each inner table) are
        // laid out past the text they follow; only text and pictures count.
        if (block.text().isEmpty() || QTextCursor(block).currentFrame() == document.rootFrame())
            continue;
        const QRectF box = document.documentLayout()->blockBoundingRect(block);
        size = size.expandedTo(QSizeF(box.right(), box.bottom()));
    }
    return size;
}

} // namespace

PageSetup cr80Page(bool portrait)
{
    PageSetup page;
    page.customSizeMm = QSizeF(85.6, 54.0);
    page.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    page.margins = QMarginsF(0, 0, 0, 0);
    page.marginsUnit = QPageLayout::Millimeter;
    return page;
}

void printCard(QPrinter *printer, const QString &frontHtml, const QString &backHtml)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    layoutDevice.setDotsPerMeterX(dotsPerMeter);
    layoutDevice.setDotsPerMeterY(dotsPerMeter);

    const std::unique_ptr<QTextDocument> faces[] = {faceDocument(frontHtml, &layoutDevice),
                                                    faceDocument(backHtml, &layoutDevice)};

    const double toDevice = double(printer->resolution()) / kLayoutDpi;
    const QSizeF page = printer->pageLayout().paintRectPixels(printer->resolution()).size() / toDevice;

    // One scale for both faces, so front and back come out the same size.
    QSizeF card;
    for (const auto &face : faces)
        card = card.expandedTo(faceSize(*face));
    if (card.isEmpty())
        return;
    const double across = page.width() / card.width();
    const double down = page.height() / card.height();
    double scaleX = qMin(1.0, qMin(across, down));
    double scaleY = scaleX;
    // On a card page the faces fill the card edge to edge: the CR80 card
    // (85.6 x 54 mm) and the faces (340 x 220) differ in shape by under 3 %,
    // and keeping the faces' own shape would leave white strips along two
    // sides of the printed card that the preview does not show. On a sheet
    // larger than the card, the card prints at its own size.
    if (across < 1.0 && down < 1.0 && qMax(across, down) / qMin(across, down) < kMostStretch) {
        scaleX = across;
        scaleY = down;
    }

    QPainter painter(printer);
    if (!painter.isActive())
        return;
    bool first = true;
    for (const auto &face : faces) {
        if (!first)
            printer->newPage();
        first = false;
        const QSizeF size = faceSize(*face);
        painter.save();
        // A shrunk card sits in the middle of its page.
        if (scaleX < 1.0 || scaleY < 1.0)
            painter.translate((page.width() - size.width() * scaleX) / 2 * toDevice,
                              (page.height() - size.height() * scaleY) / 2 * toDevice);
        painter.scale(toDevice * scaleX, toDevice * scaleY);
        face->drawContents(&painter, QRectF(QPointF(0, 0), size));
        painter.restore();
    }
    painter.end();
}

} // namespace IdCardPrint
