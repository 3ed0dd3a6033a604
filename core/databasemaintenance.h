// The file and SQL work behind backup, restore and the logout wipe.
#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace DatabaseMaintenance {

// ---- Backup -----------------------------------------------------------------

// "backup_Quillmere_yyyyMMdd_hhmmss.db" for the given local moment.
QString backupFileName(const QDateTime &moment);

enum class BackupStatus {
    Written,       // the copy is in place under its final name
    SourceMissing, // no database file to copy
    TargetExists,  // a file of the final name (a backup of that second) is already there; it was left alone
    Failed,        // the copy could not be written (errorText says why)
};

struct BackupResult
{
    BackupStatus status = BackupStatus::Failed;
    QString targetPath; // the final file name in the folder
    QString errorText;  // the driver's or the file system's text on failure
};

// Writes a consistent copy of the database into the folder under
// backupFileName(moment). The copy is made by SQLite itself, so it holds
// every committed transaction, also those still in the write-ahead log of
// the open connection. It is written under a temporary name in the same
// folder and then renamed; an existing file of the final name is never
// overwritten and the temporary file never stays behind. Temporary files
// that an interrupted earlier backup left in the folder are removed first.
BackupResult backupDatabase(const QString &databasePath, const QString &folder, const QDateTime &moment);

// Keeps the database as it is now beside it, under a name of the backup
// family for the moment ("backup_Quillmere_<moment>.db", or with "_2", "_3"
// ... added when a file of that name exists: nothing is overwritten). The
// copy is made by SQLite; a file SQLite cannot read whole (the damage a
// restore is often meant to repair) is copied byte for byte instead, its
// write-ahead log with it. On success targetPath names the copy.
BackupResult keepSafetyCopy(const QString &databasePath, const QDateTime &moment);

// ---- Restore ----------------------------------------------------------------

enum class StageStatus {
    Ready,          // the staged copy is a sound database, waiting to replace the live one
    Unreadable,     // the chosen file cannot be read
    NotADatabase,   // the chosen file is no SQLite database
    Damaged,        // the file or its copy fails SQLite's checks
    NotThisProgram, // a sound database, but not one of this program (programTables() missing)
    ForeignSchema,  // holds triggers, views, indexes, table definitions or row counters this program does not make (foreignSchemaObjects(), SchoolFile::strayRowCounters())
    ResetShapedRows, // a school's backup, with rows in a table the reset console of earlier versions made (SchoolFile::ResetShapedTable)
    NotEnoughSpace, // the copies would not fit beside the database
    LiveDatabase,   // the chosen file is the live database file itself
    CopyFailed,     // the copy beside the database could not be written
};

// A copy of a chosen backup file beside the live database, checked before
// anything is touched. The destructor removes the copy (and any side file
// the check left) unless it has become the database.
class StagedRestore
{
public:
    StagedRestore(const QString &chosenPath, const QString &databasePath);
    ~StagedRestore();

    StagedRestore(const StagedRestore &) = delete;
    StagedRestore &operator=(const StagedRestore &) = delete;

    StageStatus status() const { return m_status; }
    bool isReady() const { return m_status == StageStatus::Ready; }
    QString errorText() const { return m_errorText; }
    QString stagedPath() const { return m_stagedPath; }
    // Why the file is refused, for the operator: one sentence starting
    // "Reason: " (empty when ready).
    QString refusalReason() const;

    // Puts the staged copy in place of the database in one rename, so the
    // old file stays whole until the new one is there. Refused while another
    // connection still holds the old database (its write-ahead log is then
    // still present). Stale "-shm" side files of the old database are
    // removed so they are never applied to the restored file.
    bool replaceDatabase(QString *errorText);

private:
    void stage(const QString &chosenPath);

    QString m_databasePath;
    QString m_stagedPath;
    std::unique_ptr<QLockFile> m_owner; // held while the staged copy is this restore's
    StageStatus m_status = StageStatus::CopyFailed;
    QString m_errorText;
    bool m_replaced = false;
};

// Removes what a restore or a safety copy cut short (the program killed, the
// power gone) left beside the database: staged copies of a backup
// ("quillmere.db.restore-*") and copies still under their temporary name
// ("backup_Quillmere_*.db.partial-*"), with their side files, wherever the
// process that wrote one has ended. Nothing else is touched: not the
// database, not a copy under its final name, not a file another process
// still writes. Each start runs it.
void removeRestoreLeftovers(const QString &databasePath);

// Tests only: run with a copy written whole and still under its temporary
// name, just before it is given its final one (a backup, a safety copy);
// nothing when empty.
void setBeforeCopyIsNamedForTests(const std::function<void()> &hook);

// Closes every connection of this process that is open on the database file
// (they stay registered) and returns their names, so that a restore that
// stops can open them again.
QStringList closeConnectionsOn(const QString &databasePath);

// Opens the named connections again with start-up's connection settings.
void reopenConnections(const QStringList &connectionNames);

// The SQLite side files ("-wal", "-shm", "-journal") that exist beside a
// database file now, to hand to removeSideFilesMadeSince() later.
QStringList existingSideFiles(const QString &databasePath);

// Removes the side files that did not exist at the time existingSideFiles()
// was taken (a read-only connection leaves an empty log and its index
// behind). A log that holds anything is left alone, with its index, so no
// committed page is ever thrown away.
void removeSideFilesMadeSince(const QString &databasePath, const QStringList &existedBefore);

// ---- Logout wipe -----------------------------------------------------------

struct WipeResult
{
    bool wiped = false;     // every table, index and trigger is gone
    bool compacted = false; // VACUUM rebuilt the file, so no old page is left in it
    QString errorText;      // the driver's text of the failure
};

// Drops every table, index and trigger with plain DROP statements (foreign
// keys off) in one transaction, empties sqlite_sequence (SQLite keeps that
// table), then compacts the file. A failure rolls everything back.
WipeResult wipeAllData(const QSqlDatabase &db);

} // namespace DatabaseMaintenance
