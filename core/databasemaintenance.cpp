// The file and SQL work behind backup, restore and the logout wipe.
#include "core/databasemaintenance.h"

#include "core/boundedtext.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/privateconnection.h"
#include "core/restorecheck.h"
#include "core/schema.h"
#include "core/schemamark.h"
#include "core/schoolfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace DatabaseMaintenance {

namespace {

// Every SQLite database file starts with these 16 bytes.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// The side files SQLite keeps beside a database file.
const QStringList kSideFileSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                    QStringLiteral("-journal")};

std::filesystem::path fsPath(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

// Writes the file's data through to the disk before it is renamed into
// place, so a power cut cannot leave a renamed but empty file.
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
    for (const QString &suffix : kSideFileSuffixes)
        QFile::remove(path + suffix);
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    if (std::filesystem::equivalent(fsPath(a), fsPath(b), error))
        return true;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// ---- Backup -----------------------------------------------------------------

namespace {

// The temporary names a backup writes under before the final rename, and
// the staged copies of a restore beside the database.
const QString kPartialPattern = QStringLiteral("backup_Quillmere_*.db.partial-*");
const QString kStagedSuffix = QStringLiteral(".restore-");

// Beside each temporary file, a lock its writer holds while it lives: a
// file whose lock nobody holds was left by a writer that ended (the program
// killed, a power cut) and is nobody's any more. The lock goes with its
// process however that process ends; only a process of this computer that
// has ended counts as gone (a lock another computer holds on a shared
// folder stays its own).
const QString kOwnerSuffix = QStringLiteral(".owner");

std::unique_ptr<QLockFile> ownerLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + kOwnerSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

// A new, empty file named prefix and six letters, with its owner lock held:
// the lock is taken before the file is made, so no look for leftovers ever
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

// The files a writer of the program left in the folder under one of the
// patterns, with their side files and owner locks, where nobody holds the
// lock any more. A file whose writer still works is left alone.
void removeOwnerlessFiles(const QString &folder, const QStringList &patterns)
{
    const QDir dir(folder);
    QStringList bases;
    for (QString name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString &suffix : kSideFileSuffixes + QStringList{kOwnerSuffix}) {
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

std::function<void()> g_beforeRename;

// SQLite's primary result code of a failed statement (the driver reports
// the code as text).
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;

// VACUUM INTO an empty file: SQLite writes a consistent, compact copy of
// what the connection sees, the write-ahead log's transactions included.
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
    removeOwnerlessFiles(folder, {kPartialPattern});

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

QString readableSize(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

qint64 sizeWithLog(const QString &databasePath)
{
    const QFileInfo log(databasePath + QStringLiteral("-wal"));
    return QFileInfo(databasePath).size() + (log.exists() ? log.size() : 0);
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

// ---- Restore ----------------------------------------------------------------

void removeRestoreLeftovers(const QString &databasePath)
{
    const QFileInfo database(databasePath);
    removeOwnerlessFiles(database.absolutePath(),
                         {database.fileName() + kStagedSuffix + QLatin1Char('*'), kPartialPattern});
}

void setBeforeCopyIsNamedForTests(const std::function<void()> &hook)
{
    g_beforeRename = hook;
}

QStringList existingSideFiles(const QString &databasePath)
{
    QStringList existing;
    for (const QString &suffix : kSideFileSuffixes)
        if (QFileInfo::exists(databasePath + suffix))
            existing << suffix;
    return existing;
}

void removeSideFilesMadeSince(const QString &databasePath, const QStringList &existedBefore)
{
    const QFileInfo log(databasePath + QStringLiteral("-wal"));
    if (!existedBefore.contains(QStringLiteral("-wal")) && log.exists() && log.size() > 0)
        return;
    for (const QString &suffix : kSideFileSuffixes) {
        if (!existedBefore.contains(suffix))
            QFile::remove(databasePath + suffix);
    }
}

namespace {

// Builds every figure kept for speed (Schema::RunningFigures) afresh from the
// staged copy's rows, so that none is taken from the backup: a backup edited
// by another tool, or damaged where the figures live, would show totals no
// row supports, on the dashboard and nowhere else. First, in a transaction
// of its own, the copy loses its mark and its figures' triggers: from then
// on every reader sums the rows, and the next start builds the figures,
// whatever becomes of the second step, which builds them and marks the
// copy. Only a failure of the first refuses the restore.
bool buildKeptFiguresAfresh(const QString &path, QString *errorText)
{
    PrivateConnection copy(path);
    if (!copy.isOpen()) {
        *errorText = copy.errorText();
        return false;
    }
    const QSqlDatabase db = copy.db();
    // As every start keeps the file, so that the first start after the
    // restore finds nothing to change in it.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // A copy this version prepared keeps its mark: its next start has
    // nothing to do. Any other is prepared by it, with the figures built here.
    SchemaMark::State state = SchemaMark::State::Unvouched;
    if (!SchemaMark::read(db, &state))
        state = SchemaMark::State::Unvouched;
    {
        ScopedTransaction transaction(db);
        QSqlError error;
        if (!transaction.isActive()) {
            *errorText = transaction.errorText();
            return false;
        }
        if (!SchemaMark::remove(db, &error) || !DashboardTotals::dropTriggers(db, &error)) {
            *errorText = error.text();
            return false;
        }
        if (!transaction.commit()) {
            *errorText = transaction.errorText();
            return false;
        }
    }
    ScopedTransaction transaction(db);
    if (transaction.isActive() && DashboardTotals::ensure(db) && inTransaction(db)
        && SchemaMark::write(db, state == SchemaMark::State::Current ? SchemaMark::programDigest() : QString()))
        transaction.commit();
    return true;
}

} // namespace

StagedRestore::StagedRestore(const QString &chosenPath, const QString &databasePath)
    : m_databasePath(databasePath)
{
    stage(chosenPath);
    if (m_status != StageStatus::Ready) {
        removeWithSideFiles(m_stagedPath);
        m_stagedPath.clear();
    }
}

StagedRestore::~StagedRestore()
{
    if (!m_replaced)
        removeWithSideFiles(m_stagedPath);
}

QString StagedRestore::refusalReason() const
{
    const QString detail = m_errorText.section(QLatin1Char('\n'), 0, 0).trimmed();
    switch (m_status) {
    case StageStatus::Ready:
        return QString();
    case StageStatus::Unreadable:
        return QStringLiteral("Reason: the chosen file cannot be read (%1).").arg(detail);
    case StageStatus::NotADatabase:
        return QStringLiteral("Reason: not a database. The chosen file is no SQLite database.");
    case StageStatus::Damaged:
        return QStringLiteral("Reason: damaged. SQLite found faults in the chosen file (%1).").arg(detail);
    case StageStatus::NotThisProgram:
        return QStringLiteral("Reason: not a backup of this program. The chosen file lacks the tables %1.").arg(detail);
    case StageStatus::ForeignSchema:
        return QStringLiteral("Reason: the chosen file holds objects this program does not make, which could change "
                              "what every later save stores: %1.")
            .arg(detail);
    case StageStatus::ResetShapedRows:
        return QStringLiteral("Reason: the chosen file is a backup of a school, but in it %1, which no screen of "
                              "this program wrote or can read. Choose a backup taken before that reset.")
            .arg(detail);
    case StageStatus::NotEnoughSpace:
        return QStringLiteral("Reason: not enough space. %1").arg(detail);
    case StageStatus::LiveDatabase:
        return QStringLiteral("Reason: the chosen file is the database in use.");
    case StageStatus::CopyFailed:
        return QStringLiteral("Reason: the copy beside the database could not be written (%1).").arg(detail);
    }
    return QString();
}

void StagedRestore::stage(const QString &chosenPath)
{
    if (sameFile(chosenPath, m_databasePath)) {
        m_status = StageStatus::LiveDatabase;
        m_errorText = QStringLiteral("The chosen file is the database in use.");
        return;
    }

    {
        QFile source(chosenPath);
        if (!source.open(QIODevice::ReadOnly)) {
            m_status = StageStatus::Unreadable;
            m_errorText = source.errorString();
            return;
        }
        if (source.read(kSqliteHeader.size()) != kSqliteHeader) {
            m_status = StageStatus::NotADatabase;
            m_errorText = QStringLiteral("The chosen file is not an SQLite database.");
            return;
        }
    }

    // The staged copy and the safety copy of the current database both go
    // beside the database; a file that cannot fit is refused before any
    // long copy starts.
    const QFileInfo database(m_databasePath);
    const qint64 needed = sizeWithLog(chosenPath) + (database.exists() ? sizeWithLog(m_databasePath) : 0);
    QStorageInfo storage(database.absolutePath());
    storage.refresh();
    if (storage.isValid() && storage.bytesAvailable() >= 0 && needed > storage.bytesAvailable()) {
        m_status = StageStatus::NotEnoughSpace;
        m_errorText = QStringLiteral("Restoring needs %1 beside the database, but only %2 are free.")
                          .arg(readableSize(needed), readableSize(storage.bytesAvailable()));
        return;
    }

    // Staged copies of restores cut short earlier; nothing else uses these names.
    removeRestoreLeftovers(m_databasePath);

    // The copy goes beside the database so that the final rename stays on
    // one file system and replaces the database in one step.
    m_stagedPath = makeOwnedFile(database.dir().filePath(database.fileName() + kStagedSuffix), &m_owner, &m_errorText);
    if (m_stagedPath.isEmpty()) {
        m_status = StageStatus::CopyFailed;
        return;
    }

    // The chosen file is read through SQLite on a read-only connection, so
    // a copy that still has its own write-ahead log beside it is restored
    // with the transactions in that log, and the file itself is never
    // written.
    const QStringList chosenSideFiles = existingSideFiles(chosenPath);
    QSqlError failure;
    bool checked = false;
    bool copied = false;
    {
        PrivateConnection source(chosenPath, true);
        if (!source.isOpen()) {
            m_status = StageStatus::Unreadable;
            m_errorText = source.errorText();
        } else {
            QSqlQuery integrity(source.db());
            // The findings name what the chosen file holds: listed as far
            // as a message may, the rest counted.
            BoundedText::ItemList findings;
            if (integrity.exec(QStringLiteral("PRAGMA integrity_check"))) {
                while (integrity.next())
                    findings.add(integrity.value(0).toString());
                checked = findings.count() == 1 && findings.kept() == QStringList{QStringLiteral("ok")};
                if (!checked) {
                    m_status = StageStatus::Damaged;
                    m_errorText = findings.lines();
                }
            } else {
                failure = integrity.lastError();
            }
            integrity.finish();
            if (checked)
                copied = vacuumInto(source.db(), m_stagedPath, &failure);
        }
    }
    removeSideFilesMadeSince(chosenPath, chosenSideFiles);

    if (failure.isValid()) {
        m_errorText = failure.databaseText().isEmpty() ? failure.text() : failure.databaseText();
        switch (sqliteCode(failure)) {
        case kSqliteNotADatabase:
            m_status = StageStatus::NotADatabase;
            break;
        case kSqliteCorrupt:
            m_status = StageStatus::Damaged;
            break;
        case kSqliteFull:
            m_status = StageStatus::NotEnoughSpace;
            m_errorText = QStringLiteral("The disk beside the database is full.");
            break;
        default:
            m_status = checked ? StageStatus::CopyFailed : StageStatus::Damaged;
            break;
        }
        return;
    }
    if (!checked || !copied)
        return;

    if (!syncToDisk(m_stagedPath)) {
        m_status = StageStatus::CopyFailed;
        m_errorText = QStringLiteral("The copy could not be written to the disk.");
        return;
    }

    {
        PrivateConnection check(m_stagedPath);
        QStringList missing = programTables();
        QSqlQuery tables(check.db());
        if (!check.isOpen() || !tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            m_status = StageStatus::CopyFailed;
            m_errorText = check.isOpen() ? tables.lastError().text() : check.errorText();
        } else {
            while (tables.next())
                missing.removeAll(tables.value(0).toString());
            tables.finish();
            bool schemaRead = false;
            QStringList foreign = missing.isEmpty() ? foreignSchemaObjects(check.db(), &schemaRead) : QStringList();
            // A table the reset console of earlier versions left is judged
            // as a start judges it: one that holds no row is made anew by
            // the next start, one that holds rows refuses the backup.
            QList<SchoolFile::ResetShapedTable> resetShaped;
            if (schemaRead) {
                QSqlError lookError;
                schemaRead = SchoolFile::findResetShapedTables(check.db(), &resetShaped, &lookError);
                for (const SchoolFile::ResetShapedTable &table : std::as_const(resetShaped))
                    foreign.removeIf([&](const QString &object) {
                        return object.compare(QStringLiteral("table \"%1\"").arg(table.name), Qt::CaseInsensitive) == 0;
                    });
            }
            const QStringList resetShapedWithRows = SchoolFile::resetShapedTablesWithRows(resetShaped);
            // A counter at the top of its range refuses every later row of
            // its table; one below its table's highest id was set by hand.
            if (schemaRead)
                foreign += SchoolFile::strayRowCounters(check.db(), &schemaRead);
            if (!missing.isEmpty()) {
                m_status = StageStatus::NotThisProgram;
                m_errorText = missing.join(QStringLiteral(", "));
            } else if (!schemaRead) {
                m_status = StageStatus::CopyFailed;
                m_errorText = QStringLiteral("the copy's schema could not be read");
            } else if (!foreign.isEmpty()) {
                m_status = StageStatus::ForeignSchema;
                m_errorText = foreign.join(QStringLiteral(", "));
            } else if (!resetShapedWithRows.isEmpty()) {
                m_status = StageStatus::ResetShapedRows;
                m_errorText = SchoolFile::resetShapedRowsText(resetShapedWithRows);
            } else {
                m_status = StageStatus::Ready;
                m_errorText.clear();
            }
        }
    }
    // The check may leave side files of the copy; they are not part of it.
    for (const QString &suffix : kSideFileSuffixes)
        QFile::remove(m_stagedPath + suffix);

    if (m_status == StageStatus::Ready && !buildKeptFiguresAfresh(m_stagedPath, &m_errorText))
        m_status = StageStatus::CopyFailed;
    for (const QString &suffix : kSideFileSuffixes)
        QFile::remove(m_stagedPath + suffix);
}

bool StagedRestore::replaceDatabase(QString *errorText)
{
    if (!isReady()) {
        if (errorText)
            *errorText = m_errorText;
        return false;
    }

    // SQLite removes the write-ahead log when the last connection closes; a
    // log (or a rollback journal) still present means another connection or
    // program holds the database, and replacing it now would let that one
    // write the old database's pages into the restored file.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(m_databasePath + suffix)) {
            if (errorText)
                *errorText = QStringLiteral("The database file is still in use by another connection.");
            return false;
        }
    }

    std::error_code error;
    std::filesystem::rename(fsPath(m_stagedPath), fsPath(m_databasePath), error);
    if (error) {
        if (errorText)
            *errorText = QString::fromStdString(error.message());
        return false;
    }
    m_replaced = true;
    // A shared-memory index left by the old database is stale; SQLite would
    // rebuild it, but nothing of the old file should stay beside the new one.
    QFile::remove(m_databasePath + QStringLiteral("-shm"));
    return true;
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

// ---- Logout wipe -----------------------------------------------------------

namespace {

bool dropEverything(const QSqlDatabase &db, QString *errorText)
{
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        *errorText = transaction.errorText();
        return false;
    }

    QStringList drops;
    {
        QSqlQuery list(db);
        if (!list.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index', 'trigger')"))) {
            *errorText = list.lastError().text();
            return false;
        }
        QStringList triggers, indexes, tables;
        while (list.next()) {
            const QString type = list.value(0).toString();
            const QString name = list.value(1).toString();
            if (type == QLatin1String("trigger"))
                triggers << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quotedIdentifier(name));
            else if (type == QLatin1String("index") && !list.value(2).isNull())
                indexes << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quotedIdentifier(name));
            else if (type == QLatin1String("table") && name != QLatin1String("sqlite_sequence"))
                tables << QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedIdentifier(name));
        }
        // Indexes that UNIQUE constraints made (no SQL of their own) go with
        // their tables.
        drops << triggers << indexes << tables;
    }

    QSqlQuery query(db);
    for (const QString &drop : std::as_const(drops)) {
        if (!query.exec(drop)) {
            *errorText = query.lastError().text();
            return false;
        }
    }
    // SQLite refuses to drop its counter table; emptied, no counter is left
    // (and the compaction then drops the empty table itself).
    if (hasTable(db, QStringLiteral("sqlite_sequence"))
        && !query.exec(QStringLiteral("DELETE FROM sqlite_sequence"))) {
        *errorText = query.lastError().text();
        return false;
    }
    query.finish();

    if (!transaction.commit()) {
        *errorText = transaction.errorText();
        return false;
    }
    return true;
}

} // namespace

WipeResult wipeAllData(const QSqlDatabase &db)
{
    WipeResult result;
    if (!db.isOpen()) {
        result.errorText = db.lastError().text();
        if (result.errorText.trimmed().isEmpty())
            result.errorText = QStringLiteral("The database is not open.");
        return result;
    }

    bool foreignKeysWereOn = false;
    {
        QSqlQuery pragma(db);
        foreignKeysWereOn = pragma.exec(QStringLiteral("PRAGMA foreign_keys")) && pragma.next()
            && pragma.value(0).toInt() == 1;
        pragma.finish();
        // Only outside a transaction does SQLite honour this switch.
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    }

    result.wiped = dropEverything(db, &result.errorText);

    QSqlQuery query(db);
    if (foreignKeysWereOn)
        query.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!result.wiped)
        return result;

    if (!query.exec(QStringLiteral("VACUUM"))) {
        result.errorText = query.lastError().text();
        return result;
    }
    result.compacted = true;
    // In WAL mode the rebuilt pages sit in the log; writing them back and
    // emptying the log leaves no old page in either file.
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    query.finish();
    return result;
}

} // namespace DatabaseMaintenance
