// Widget helpers of the academic master screens: read-only list cells and combo choices from stored values.
#include "academic/masterwidgets.h"

#include <QComboBox>
#include <QString>
#include <QTableWidgetItem>
#include <QVariant>

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable stops a double-click from opening an editor, while the row can
    // still be selected.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

void selectTextOrPlaceholder(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void selectDataOrPlaceholder(QComboBox *combo, const QString &data, int role)
{
    // Starting at 0 makes "no match" fall back to the placeholder. When several items match, the
    // first one wins, and items without data in that role are skipped.
    int found = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant value = combo->itemData(i, role);
        if (value.isValid() && value.toString() == data) {
            found = i;
            break;
        }
    }
    combo->setCurrentIndex(found);
}
