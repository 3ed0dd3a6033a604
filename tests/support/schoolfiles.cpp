// The school files that released versions of the program wrote, kept in tests/schoolfiles, and what each stored.
#include "support/schoolfiles.h"

#include "core/privateconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace SchoolFiles {

QStringList releasedVersions()
{
    return {QStringLiteral("a7a4b2e"), QStringLiteral("d9fdd1e"), QStringLiteral("cc43877")};
}

QString fileOf(const QString &version)
{
    // The folder comes from the QUILLMERE_SCHOOL_FILES build definition, so version cc43877 gives
    // school-cc43877.db in that folder.
    return QDir(QStringLiteral(QUILLMERE_SCHOOL_FILES)).filePath(QStringLiteral("school-%1.db").arg(version));
}

QString copyOf(const QString &version, const QString &folder)
{
    const QString copy = QDir(folder).filePath(QFileInfo(fileOf(version)).fileName());
    // QFile::copy does not overwrite, so a file of that name already in the folder, or a missing
    // kept file, gives the empty result.
    if (!QFile::copy(fileOf(version), copy))
        return QString();
    // The copy carries the kept file's permissions, and owner read and write lets SQLite open it
    // for writing whatever those were.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

QStringList storedStatements(const QString &version, const QString &namePattern)
{
    QStringList statements;
    // Declared before the connection, so the connection is closed before the folder and the copy
    // in it are removed.
    QTemporaryDir folder;
    DatabaseMaintenance::PrivateConnection file(copyOf(version, folder.path()), true);
    QSqlQuery query(file.db());
    // sql IS NOT NULL leaves out the indexes SQLite makes for UNIQUE and PRIMARY KEY constraints,
    // which store no statement.
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name GLOB ? AND sql IS NOT NULL "
                                 "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, name"));
    query.addBindValue(namePattern);
    if (query.exec()) {
        while (query.next())
            statements << query.value(0).toString();
    }
    return statements;
}

} // namespace SchoolFiles
