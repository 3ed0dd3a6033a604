// The save-dialog rule of the canteen and transport screens: a typed name gets the filter's extension.
#include "services/servicefiles.h"

#include <QFileInfo>

namespace ServiceFiles {

QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace ServiceFiles
