// Small pieces the canteen and transport screens share: save-dialog paths, list cells.
#pragma once

#include <QString>

class QTableWidget;
class QTableWidgetItem;

namespace ServiceFiles {

// The user's Documents folder joined with a suggested file name.
QString inDocuments(const QString &fileName);

// The chosen path, with the extension added when the operator typed none
// ("report" -> "report.pdf"); an empty path stays empty.
QString withExtension(const QString &path, const QString &extension);

// A list cell that can be selected but not edited.
QTableWidgetItem *readOnlyItem(const QString &text);

// The text of a list cell; empty when the cell has no item.
QString cellText(const QTableWidget *table, int row, int column);

} // namespace ServiceFiles
