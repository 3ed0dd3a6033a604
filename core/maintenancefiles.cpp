// The file steps the backup and the restore share: the side files SQLite keeps, copies written through SQLite, and temporary files owned by their writer's lock.
#include "core/maintenancefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace DatabaseMaintenance {

namespace {

// Beside each temporary file, a lock its writer holds while it lives: a
// file whose lock nobody holds was left by a writer that ended (the program
// killed, a power cut) and is nobody's any more. The lock goes with its
// process however that process ends; only a process of this computer that
// has ended counts as gone (a lock another computer holds on a shared
// folder stays its own).
const QString kOwnerSuffix = QStringLiteral(".owner");

} // namespace

const QStringList &sideFileSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

std::filesystem::path fsPath(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

bool syncToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

void removeWithSideFiles(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile::remove(path);
    for (const QString &suffix : sideFileSuffixes())
        QFile::remove(path + suffix);
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    if (std::filesystem::equivalent(fsPath(a), fsPath(b), error))
        return true;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString partialCopyPattern()
{
    return QStringLiteral("backup_Quillmere_*.db.partial-*");
}

namespace {

// The lock beside a temporary file that its writer holds while it lives.
std::unique_ptr<QLockFile> ownerLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + kOwnerSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

// The lock is taken before the file is made, so no look for leftovers ever
// finds the file without it.
QString makeOwnedFile(const QString &prefix, std::unique_ptr<QLockFile> *owner, QString *errorText)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters.at(int(QRandomGenerator::global()->bounded(letters.size())));
        std::unique_ptr<QLockFile> lock = ownerLock(name);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue;
            *errorText = QStringLiteral("The folder %1 cannot be written to.")
                             .arg(QDir::toNativeSeparators(QFileInfo(name).absolutePath()));
            return QString();
        }
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            *owner = std::move(lock);
            return name;
        }
        if (file.exists())
            continue;
        *errorText = file.errorString();
        return QString();
    }
    *errorText = QStringLiteral("No free temporary name was found.");
    return QString();
}

void removeOwnerlessFiles(const QString &folder, const QStringList &patterns)
{
    const QDir dir(folder);
    QStringList bases;
    for (QString name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString &suffix : sideFileSuffixes() + QStringList{kOwnerSuffix}) {
            if (name.endsWith(suffix)) {
                name.chop(suffix.size());
                break;
            }
        }
        if (!bases.contains(name))
            bases << name;
    }
    for (const QString &base : std::as_const(bases)) {
        const QString path = dir.filePath(base);
        std::unique_ptr<QLockFile> lock = ownerLock(path);
        if (!lock->tryLock(0))
            continue;
        removeWithSideFiles(path);
        lock->unlock();
    }
}

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

bool vacuumInto(const QSqlDatabase &source, const QString &target, QSqlError *error)
{
    QSqlQuery vacuum(source);
    vacuum.prepare(QStringLiteral("VACUUM INTO :target"));
    vacuum.bindValue(QStringLiteral(":target"), QDir::toNativeSeparators(target));
    if (vacuum.exec())
        return true;
    *error = vacuum.lastError();
    return false;
}

} // namespace DatabaseMaintenance
