// The file work behind a backup and a safety copy, and what the start and the restore do with the side files and connections of the database.
#include "core/databasemaintenance.h"

#include "core/maintenancefiles.h"
#include "core/privateconnection.h"
#include "core/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace DatabaseMaintenance {

// ---- Backup -----------------------------------------------------------------

namespace {

std::function<void()> g_beforeRename;

// The copy step of a backup: databasePath into folder/fileName, through a
// temporary name and a rename that never replaces an existing file.
BackupResult writeBackup(const QString &databasePath, const QString &folder, const QString &fileName,
                         QSqlError *sqlError = nullptr)
{
    BackupResult result;
    result.targetPath = QDir(folder).filePath(fileName);

    if (!QFileInfo::exists(databasePath)) {
        result.status = BackupStatus::SourceMissing;
        return result;
    }
    if (QFileInfo(result.targetPath).exists() || QFileInfo(result.targetPath).isSymLink()) {
        result.status = BackupStatus::TargetExists;
        return result;
    }

    // A backup cut short (the program killed, the power gone) leaves its
    // temporary file; nothing else writes these names.
    removeOwnerlessFiles(folder, {partialCopyPattern()});

    // A unique, empty file in the chosen folder: VACUUM INTO accepts an
    // empty target and refuses any other existing one.
    std::unique_ptr<QLockFile> owner;
    const QString partialPath =
        makeOwnedFile(QDir(folder).filePath(fileName + QStringLiteral(".partial-")), &owner, &result.errorText);
    if (partialPath.isEmpty())
        return result;

    bool written = false;
    {
        PrivateConnection source(databasePath);
        if (!source.isOpen()) {
            result.errorText = source.errorText();
        } else {
            QSqlError error;
            written = vacuumInto(source.db(), partialPath, &error);
            if (!written) {
                result.errorText = error.text();
                if (sqlError)
                    *sqlError = error;
            }
        }
    }

    if (written && !syncToDisk(partialPath)) {
        written = false;
        result.errorText = QStringLiteral("The copy could not be written to the disk.");
    }

    if (written) {
        if (g_beforeRename)
            g_beforeRename();
        // QFile::rename never replaces an existing file.
        QFile partial(partialPath);
        if (partial.rename(result.targetPath)) {
            QFile::setPermissions(result.targetPath,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser);
            result.status = BackupStatus::Written;
            return result;
        }
        result.errorText = partial.errorString();
        if (QFileInfo::exists(result.targetPath))
            result.status = BackupStatus::TargetExists;
    }

    removeWithSideFiles(partialPath);
    return result;
}

bool copyWhole(const QString &from, const QString &to, QString *errorText)
{
    QFile source(from);
    if (!source.copy(to)) {
        *errorText = source.errorString();
        return false;
    }
    if (!syncToDisk(to)) {
        *errorText = QStringLiteral("The copy could not be written to the disk.");
        return false;
    }
    return true;
}

} // namespace

QString backupFileName(const QDateTime &moment)
{
    return QStringLiteral("backup_Quillmere_%1.db").arg(moment.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

BackupResult backupDatabase(const QString &databasePath, const QString &folder, const QDateTime &moment)
{
    return writeBackup(databasePath, folder, backupFileName(moment));
}

BackupResult keepSafetyCopy(const QString &databasePath, const QDateTime &moment)
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    const QString firstName = backupFileName(moment);
    QString fileName = firstName;
    // A name is taken by a file of it, and by a log of it (a copy whose log
    // alone was put in place): a new copy beside an old log would be read
    // with that log's pages.
    auto taken = [&folder](const QString &name) {
        const QString path = QDir(folder).filePath(name);
        for (const QString &candidate : {path, path + QStringLiteral("-wal")}) {
            if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink())
                return true;
        }
        return false;
    };
    for (int n = 2; taken(fileName); ++n)
        fileName = firstName.chopped(3) + QStringLiteral("_%1.db").arg(n);

    QSqlError sqlError;
    BackupResult result = writeBackup(databasePath, folder, fileName, &sqlError);
    if (result.status != BackupStatus::Failed)
        return result;
    const int code = sqliteCode(sqlError);
    if (code != kSqliteCorrupt && code != kSqliteNotADatabase)
        return result;

    // SQLite cannot read the file whole: keep its bytes as they are, with
    // the log beside the copy under the matching name, so that nothing the
    // operator had is lost by the restore. Both are written under a
    // temporary name first, as a backup is, so that a copy cut short never
    // stands under a name the operator would take for a whole one; the log
    // goes into place first.
    QString errorText;
    std::unique_ptr<QLockFile> owner;
    const QString partial =
        makeOwnedFile(QDir(folder).filePath(fileName + QStringLiteral(".partial-")), &owner, &errorText);
    const QString log = databasePath + QStringLiteral("-wal");
    const bool withLog = QFileInfo::exists(log);
    bool copied = !partial.isEmpty() && QFile::remove(partial) && copyWhole(databasePath, partial, &errorText)
        && (!withLog || copyWhole(log, partial + QStringLiteral("-wal"), &errorText));
    if (copied && g_beforeRename)
        g_beforeRename();
    if (copied && withLog) {
        copied = QFile::rename(partial + QStringLiteral("-wal"), result.targetPath + QStringLiteral("-wal"));
        if (!copied)
            errorText = QStringLiteral("The copy's log could not be put in place.");
    }
    if (copied) {
        QFile moved(partial);
        copied = moved.rename(result.targetPath);
        if (!copied) {
            errorText = moved.errorString();
            QFile::remove(result.targetPath + QStringLiteral("-wal"));
        }
    }
    if (!copied) {
        removeWithSideFiles(partial);
        result.errorText = errorText;
        return result;
    }
    QFile::setPermissions(result.targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser);
    result.status = BackupStatus::Written;
    result.errorText.clear();
    return result;
}

void setBeforeCopyIsNamedForTests(const std::function<void()> &hook)
{
    g_beforeRename = hook;
}

// ---- The database's side files and connections --------------------------------

QStringList existingSideFiles(const QString &databasePath)
{
    QStringList existing;
    for (const QString &suffix : sideFileSuffixes())
        if (QFileInfo::exists(databasePath + suffix))
            existing << suffix;
    return existing;
}

void removeSideFilesMadeSince(const QString &databasePath, const QStringList &existedBefore)
{
    const QFileInfo log(databasePath + QStringLiteral("-wal"));
    if (!existedBefore.contains(QStringLiteral("-wal")) && log.exists() && log.size() > 0)
        return;
    for (const QString &suffix : sideFileSuffixes()) {
        if (!existedBefore.contains(suffix))
            QFile::remove(databasePath + suffix);
    }
}

QStringList closeConnectionsOn(const QString &databasePath)
{
    QStringList closed;
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && sameFile(db.databaseName(), databasePath)) {
            db.close();
            closed << name;
        }
    }
    return closed;
}

void reopenConnections(const QStringList &connectionNames)
{
    for (const QString &name : connectionNames) {
        if (!QSqlDatabase::contains(name))
            continue;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen() && db.open()) {
            QSqlQuery pragmas(db);
            for (const QString &pragma : Schema::startupPragmas())
                pragmas.exec(pragma);
        }
    }
}

} // namespace DatabaseMaintenance
