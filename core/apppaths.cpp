// Where the program keeps its files.
#include "core/apppaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overriddenDirectory()
{
    static QString directory;
    return directory;
}
} // namespace

namespace AppPaths {

QString dataDirectory()
{
    const QString &overridden = overriddenDirectory();
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath();
}

QString databaseFilePath()
{
    return QDir(dataDirectory()).filePath(QStringLiteral("quillmere.db"));
}

void setDataDirectoryForTests(const QString &directory)
{
    overriddenDirectory() = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

} // namespace AppPaths
