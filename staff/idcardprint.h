// Printing a rendered identity card, front then back: on the printer's own page or on a CR80 card page.
#pragma once

#include "core/documents.h"

#include <QString>

class QPrinter;

namespace IdCardPrint {

// A CR80 plastic card, 85.6 x 54 mm, with no margins: landscape, or turned
// upright for the portrait designs.
PageSetup cr80Page(bool portrait);

// Prints the front on the first page and the back on a page of its own, each
// face laid out at screen size. On a card page the faces are shrunk to fill
// it edge to edge; a sheet larger than the card prints them at their size.
void printCard(QPrinter *printer, const QString &frontHtml, const QString &backHtml);

} // namespace IdCardPrint
