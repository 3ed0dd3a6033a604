// The file steps the backup and the restore share: the side files SQLite keeps, copies written through SQLite, and temporary files owned by their writer's lock.
#pragma once

#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>

namespace DatabaseMaintenance {

// The side files SQLite keeps beside a database file: "-wal", "-shm",
// "-journal".
const QStringList &sideFileSuffixes();

// A path as the standard library's file functions take it.
std::filesystem::path fsPath(const QString &path);

// Writes the file's data through to the disk before it is renamed into
// place, so a power cut cannot leave a renamed but empty file.
bool syncToDisk(const QString &path);

// Removes a file and the side files SQLite may have left beside it.
void removeWithSideFiles(const QString &path);

// Whether two paths name one file (a link, another spelling of the path).
bool sameFile(const QString &a, const QString &b);

// The temporary names a backup or a safety copy is written under before
// its final rename.
QString partialCopyPattern();

// A new, empty file named prefix and six letters, with its owner lock held
// in *owner; empty with *errorText when none could be made.
QString makeOwnedFile(const QString &prefix, std::unique_ptr<QLockFile> *owner, QString *errorText);

// The files a writer of the program left in the folder under one of the
// patterns, with their side files and owner locks, where nobody holds the
// lock any more. A file whose writer still works is left alone.
void removeOwnerlessFiles(const QString &folder, const QStringList &patterns);

// SQLite's primary result code of a failed statement (the driver reports
// the code as text); -1 when it gives none.
int sqliteCode(const QSqlError &error);

constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;

// VACUUM INTO an empty file: SQLite writes a consistent, compact copy of
// what the connection sees, the write-ahead log's transactions included.
bool vacuumInto(const QSqlDatabase &source, const QString &target, QSqlError *error);

} // namespace DatabaseMaintenance
