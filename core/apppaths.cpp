// Where the program keeps its files.
#include "core/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
// An empty text means no override; a function-local static is built on first use.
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

QString documentsFilePath(const QString &fileName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(fileName);
}

QString fileNamePart(const QString &value)
{
    QString part = value;
    for (QChar &c : part) {
        // Control characters, DEL and reserved file-name characters each become '_'.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // Repeated until none is left: "...." becomes "__", and "..." becomes "_.".
    while (part.contains(QLatin1String("..")))
        part.replace(QLatin1String(".."), QLatin1String("_"));
    return part;
}

bool isNameCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_';
}

void setDataDirectoryForTests(const QString &directory)
{
    // Made absolute, so a later change of working directory does not move the data folder.
    overriddenDirectory() = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

} // namespace AppPaths
