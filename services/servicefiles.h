// The save-dialog rule of the canteen and transport screens: a typed name gets the filter's extension.
#pragma once

#include <QString>

namespace ServiceFiles {

// The chosen path, with the extension added when the operator typed none
// ("report" -> "report.pdf"); an empty path stays empty.
QString withExtension(const QString &path, const QString &extension);

} // namespace ServiceFiles
