// Widget helpers of the academic master screens: read-only list cells and combo choices from stored values.
#pragma once

#include <Qt>

class QComboBox;
class QString;
class QTableWidgetItem;

// A list cell that can be selected but not edited.
QTableWidgetItem *readOnlyItem(const QString &text);

// Selects the item whose text equals text exactly (letter case counts). When
// none does, selects index 0, the placeholder: keeping the previous choice
// would let the next save write a class, section or teacher the row never had.
void selectTextOrPlaceholder(QComboBox *combo, const QString &text);

// The same, matching the item data of the given role exactly.
void selectDataOrPlaceholder(QComboBox *combo, const QString &data, int role = Qt::UserRole);
