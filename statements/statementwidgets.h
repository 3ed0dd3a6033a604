// Table cells and table texts the four statement screens share.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

namespace StatementWidgets {

// A read-only cell.
QTableWidgetItem *textCell(const QString &text);
// A read-only amount cell, right-aligned and vertically centred, drawn in
// the colour when one is given.
QTableWidgetItem *amountCell(const QString &text, const QColor &colour = QColor());
// Makes a cell's font "Segoe UI" bold.
void makeBold(QTableWidgetItem *item, int pointSize = -1);

// Sets up a one-line-per-row grid: the headers, the first column stretched
// and the others fitted to their contents, whole rows selected one at a
// time, nothing editable.
void setUpGrid(QTableWidget *table, const QStringList &headers);

// The header texts.
QStringList headerTexts(const QTableWidget *table);

} // namespace StatementWidgets
