// HTML documents printed to PDF or paper.
#include "core/documents.h"

#include "core/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>

void applyPageSetup(QPrinter *printer, const PageSetup &page)
{
    if (!page.keepPrinterPageSize)
        printer->setPageSize(QPageSize(page.size));
    printer->setPageOrientation(page.orientation);
    printer->setPageMargins(page.marginsMm, QPageLayout::Millimeter);
}

void printHtml(const QString &html, QPrinter *printer)
{
    QTextDocument document;
    document.setHtml(html);
    document.setPageSize(printer->pageLayout().paintRectPixels(printer->resolution()).size());
    document.print(printer);
}

bool writeHtmlPdf(const QString &html, const QString &filePath, const PageSetup &page)
{
    // QPrinter reports nothing when it cannot write; make sure the file can be
    // created first, so a failure is never reported as success.
    {
        QFile probe(filePath);
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        probe.close();
        if (!existed)
            probe.remove();
    }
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
