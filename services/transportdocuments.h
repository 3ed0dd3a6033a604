// The transport log's documents: the landscape report of the listed entries, one entry as PDF and as ".xls".
#pragma once

#include <QDate>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <QStringList>

namespace TransportDocuments {

// One list row: its seven cell texts (S.No, Date, Vehicle Type, Vehicle No,
// Morning, Evening, Total) and the remarks it carries.
struct ListRow
{
    QStringList cells;
    QString remarks;
};

// Every value goes into the HTML escaped, so a remark such as "<b>" is
// printed as typed and cannot break the page. The report is laid out for the
// landscape report page, an entry never cut in two by a page end.
QString reportHtml(const QList<ListRow> &rows, const QDate &today);
QString entryPdfHtml(const ListRow &row, const QDate &today);
QString entryXlsHtml(const ListRow &row);
// The suggested name of a row's own document: "Transport_", the vehicle
// number as listed (blanks kept) and the extension; separators and ".." in
// the number become "_", so that the name cannot lead to another folder.
QString entryFileName(const ListRow &row, const QString &extension);

// The report is printed on the landscape report page; one entry is A4
// portrait with margins of 20 points.
inline const QMarginsF kEntryMarginsPoints{20, 20, 20, 20};

} // namespace TransportDocuments
