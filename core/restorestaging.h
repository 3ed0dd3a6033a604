// A chosen backup staged beside the database, checked, its kept figures built from its rows, then put in place of the database.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace DatabaseMaintenance {

enum class StageStatus {
    Ready,          // the staged copy is a sound database, waiting to replace the live one
    Unreadable,     // the chosen file cannot be read
    NotADatabase,   // the chosen file is no SQLite database
    Damaged,        // the file or its copy fails SQLite's checks
    NotThisProgram, // a sound database, but not one of this program (programTables() missing)
    ForeignSchema,  // holds views, indexes, table definitions or row counters this program does not make (foreignSchemaObjects(), SchoolFile::strayRowCounters())
    ResetShapedRows, // a school's backup, with rows in a table the reset console of earlier versions made (SchoolFile::ResetShapedTable)
    NotEnoughSpace, // the copies would not fit beside the database
    LiveDatabase,   // the chosen file is the live database file itself
    CopyFailed,     // the copy beside the database could not be written
};

// A copy of a chosen backup file beside the live database, checked before
// anything is touched. Nothing the backup holds runs: every trigger of the
// copy is dropped before anything writes to it, whatever its name, and the
// program's own are made again (by the restore for a copy this version
// prepared, by the next start otherwise). The destructor removes the copy
// (and any side file the check left) unless it has become the database.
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

} // namespace DatabaseMaintenance
