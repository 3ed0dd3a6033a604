// HTML documents printed to PDF or paper.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// Page of a document: size, orientation and margins (in millimetres unless
// the document gives its margins in another unit).
struct PageSetup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    QPageLayout::Unit marginsUnit = QPageLayout::Millimeter;
    // Keep the printer's own page size (a few documents ask for this).
    bool keepPrinterPageSize = false;
    // A paper of its own in millimetres (a plastic card), used instead of
    // size when valid. Given either way round, it is taken upright, as the
    // standard sizes are, and the orientation turns it: 54 x 85.6 in
    // landscape is a page 85.6 mm wide and 54 mm high.
    QSizeF customSizeMm = QSizeF();
};

// The page of a wide table report: A4 landscape with margins of 12 mm
// (margins of a few points ran the tables to the paper's edge, where printers
// cut them off).
PageSetup landscapeReportPage();

// Lays the HTML out on the printer's pages.
void printHtml(const QString &html, QPrinter *printer);

// True when the file can be created or written. QPrinter says nothing when it
// cannot create its file, so every PDF writer asks this first and a failure is
// never reported as success. Leaves no file behind that was not there.
bool canCreateFile(const QString &filePath);

// Writes the HTML as a PDF file. False when the file cannot be written.
bool writeHtmlPdf(const QString &html, const QString &filePath, const PageSetup &page = PageSetup());

// Shows the print dialog and prints on paper when accepted. True when printed.
bool printHtmlWithDialog(const QString &html, QWidget *parent, const PageSetup &page = PageSetup());

// Applies the page set-up to a printer.
void applyPageSetup(QPrinter *printer, const PageSetup &page);

// Documents that must fit a fixed space (an identity card face, a one-page
// record) write each vertical gap of their template as {v:N}, N pixels, and
// their text sizes in points; these give the template with every gap, or
// every text size, multiplied by a factor. Templates only: a stored value
// must never pass through them.
QString withGapsScaled(const QString &html, double factor);
QString withTextSizesScaled(const QString &html, double factor);

// How far a document that must fit a fixed space may close up, and in what
// steps: first its vertical gaps, then its text as a whole, each factor down
// to its smallest.
struct CloseUpSteps
{
    double smallestGaps;
    double gapStep;
    double smallestText;
    double textStep;
};

// Closes a layout up until it fits: steps gaps down, then text, until it
// fits or both factors are at their smallest. fits says whether the layout
// at the factors given fits; relayOut lays the document out again after
// each step (gaps and text already stepped) and says whether it fits now.
template<typename RelayOut>
void closeUp(double &gaps, double &text, bool fits, const CloseUpSteps &steps, RelayOut relayOut)
{
    // Steps of a tenth or a twentieth do not add up exactly in binary: the
    // smallest factor counts as reached within a thousandth.
    constexpr double kRounding = 0.001;
    while (!fits && gaps - steps.gapStep >= steps.smallestGaps - kRounding) {
        gaps -= steps.gapStep;
        fits = relayOut();
    }
    while (!fits && text - steps.textStep >= steps.smallestText - kRounding) {
        text -= steps.textStep;
        fits = relayOut();
    }
}

// The printable part of a page set-up's page, in the pixels documents are
// laid out in.
QSizeF layoutPageSize(const PageSetup &page);

// True when the HTML, laid out on pages of this size (see layoutPageSize),
// takes a single page with a little room to spare. A document tried at
// several sizes works its page out once.
bool fitsOnePage(const QString &html, const QSizeF &layoutPage);

// A long table that must not have a row cut by a page end. The rich-text
// layout breaks a row wherever the page ends, so a wrapped remark would start
// the next page without its row's other cells, and the page's last row would
// lose its bottom rule. pagedTableHtml() gives each page a table of its own:
// the rows that fit whole, opening with the heading row and closing with the
// table's rule; each table after the first starts a new page. A row taller
// than a page stands alone on its own.
struct PagedTable
{
    QString documentStart; // "<html><head>...</head><body>"
    QString beforeTable;   // above the table on the first page only (title)
    QString tableStart;    // "<table ...>" (without a style attribute) and the heading row
    QStringList rows;      // each "<tr>...</tr>"
    QString tableEnd;      // the table's closing tags
    QString documentEnd;   // "</body></html>"
};
QString pagedTableHtml(const PagedTable &table, const QSizeF &layoutPage);
