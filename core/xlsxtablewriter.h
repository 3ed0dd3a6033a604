// Writes one table (a header row and text rows) as an xlsx workbook through libxlsxwriter.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

struct XlsxTable
{
    QStringList headers;      // row 1, bold on the header fill
    QList<QStringList> rows;  // rows 2 onward as text cells; an empty text leaves its cell empty
    QColor headerFill = QColor(QStringLiteral("#E2E8F0"));
    double columnWidth = 15;  // every column that holds a header
};

// Writes the table on the workbook's one default sheet. The file is replaced
// only once the whole workbook is written; false (with the reason) when it
// cannot be.
bool writeXlsxTable(const QString &path, const XlsxTable &table, QString *error = nullptr);
