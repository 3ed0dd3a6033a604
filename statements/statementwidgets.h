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

// The header texts.
QStringList headerTexts(const QTableWidget *table);

} // namespace StatementWidgets
