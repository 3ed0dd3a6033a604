// The file work behind a backup and a safety copy, and what the start and the restore do with the side files and connections of the database.
#pragma once

#include <QDateTime>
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

// Tests only: run with a copy written whole and still under its temporary
// name, just before it is given its final one (a backup, a safety copy);
// nothing when empty.
void setBeforeCopyIsNamedForTests(const std::function<void()> &hook);

// ---- The database's side files and connections --------------------------------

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

} // namespace DatabaseMaintenance
