// Writes the canteen and transport reports as A4 PDF files laid out as they look on screen.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

namespace ServicePdf {

// Lays the HTML out on A4 pages with the given orientation and margins (in
// points) and writes it to filePath. False when the file cannot be written:
// the printer itself reports nothing, so the caller would otherwise announce
// a success for a file that does not exist.
bool writeA4(const QString &html, const QString &filePath, QPageLayout::Orientation orientation,
             const QMarginsF &marginsPoints);

} // namespace ServicePdf
