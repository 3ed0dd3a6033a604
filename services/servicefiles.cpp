// Small pieces the canteen and transport screens share: save-dialog paths, list cells.
#include "services/servicefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace ServiceFiles {

QString inDocuments(const QString &fileName)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + fileName;
}

QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace ServiceFiles
