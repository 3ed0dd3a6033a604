// A chosen backup staged beside the database, checked, its kept figures built from its rows, then put in place of the database.
#include "core/restorestaging.h"

#include "core/boundedtext.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/maintenancefiles.h"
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

#include <system_error>

namespace DatabaseMaintenance {

namespace {

// Every SQLite database file starts with these 16 bytes.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// The staged copies of a restore beside the database.
const QString kStagedSuffix = QStringLiteral(".restore-");

QString readableSize(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

qint64 sizeWithLog(const QString &databasePath)
{
    const QFileInfo log(databasePath + QStringLiteral("-wal"));
    return QFileInfo(databasePath).size() + (log.exists() ? log.size() : 0);
}

// Takes every trigger out of the staged copy, and its mark with them, in
// one transaction, before anything else writes to it. A trigger of the
// backup, whatever its name or table, would otherwise run on the copy's
// first write (the mark's removal, a figure's rebuild) and then on every
// save after the restore; the check that follows cannot tell another
// hand's trigger from the program's by its name, so none is kept. Dropping
// a trigger fires none, and the mark goes only once they are gone. The
// program makes its own again: buildKeptFiguresAfresh() those of the kept
// figures (and every one for a copy this version prepared), the next start
// the rest, as for any file that lacks them.
//
// The mark is read first, with the copy's schema as the backup holds it,
// for buildKeptFiguresAfresh(). Without the mark the next start prepares
// the copy whatever becomes of the steps after this one.
bool takeOutTriggers(const QString &path, SchemaMark::State *state, QString *schemaBefore, QString *errorText)
{
    PrivateConnection copy(path);
    if (!copy.isOpen()) {
        *errorText = copy.errorText();
        return false;
    }
    const QSqlDatabase db = copy.db();
    if (!SchemaMark::read(db, state))
        *state = SchemaMark::State::Unvouched;
    *schemaBefore = SchemaMark::fileDigest(db);

    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        *errorText = transaction.errorText();
        return false;
    }
    QSqlQuery query(db);
    QStringList triggers;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"))) {
        *errorText = query.lastError().text();
        return false;
    }
    while (query.next())
        triggers << query.value(0).toString();
    query.finish();
    for (const QString &trigger : std::as_const(triggers)) {
        // The names come from the copy: quoted, never read as SQL.
        if (!query.exec(QStringLiteral("DROP TRIGGER %1").arg(quotedIdentifier(trigger)))) {
            *errorText = query.lastError().text();
            return false;
        }
    }
    QSqlError error;
    if (!SchemaMark::remove(db, &error)) {
        *errorText = error.text();
        return false;
    }
    if (!transaction.commit()) {
        *errorText = transaction.errorText();
        return false;
    }
    return true;
}

// Builds every figure kept for speed (Schema::RunningFigures) afresh from the
// staged copy's rows, so that none is taken from the backup: a backup edited
// by another tool, or damaged where the figures live, would show totals no
// row supports, on the dashboard and nowhere else. The copy holds no
// trigger and no mark by now (takeOutTriggers()): every reader sums the
// rows, and the next start builds the figures and makes the program's
// triggers, whatever becomes of this step, which builds them and marks the
// copy.
//
// A copy this version prepared gets every trigger of the program again here,
// by the program's own schema work; when its schema then stands as the
// backup held it, the copy keeps this version's mark and its next start has
// nothing to do. Any other is prepared by the next start, with the figures
// built here.
bool buildKeptFiguresAfresh(const QString &path, SchemaMark::State state, const QString &schemaBefore,
                            QString *errorText)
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
    ScopedTransaction transaction(db);
    if (!transaction.isActive())
        return true;
    const bool preparedByThisVersion = state == SchemaMark::State::Current;
    if (preparedByThisVersion)
        Schema::makeProgramSchema(db);
    if (!DashboardTotals::ensure(db) || !inTransaction(db))
        return true;
    const bool asTheBackupHeldIt = preparedByThisVersion && !schemaBefore.isEmpty()
        && SchemaMark::fileDigest(db) == schemaBefore;
    if (SchemaMark::write(db, asTheBackupHeldIt ? SchemaMark::programDigest() : QString()))
        transaction.commit();
    return true;
}

} // namespace

void removeRestoreLeftovers(const QString &databasePath)
{
    const QFileInfo database(databasePath);
    removeOwnerlessFiles(database.absolutePath(),
                         {database.fileName() + kStagedSuffix + QLatin1Char('*'), partialCopyPattern()});
}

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

    SchemaMark::State markState = SchemaMark::State::Unvouched;
    QString schemaBefore;
    if (!takeOutTriggers(m_stagedPath, &markState, &schemaBefore, &m_errorText)) {
        m_status = StageStatus::CopyFailed;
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
    for (const QString &suffix : sideFileSuffixes())
        QFile::remove(m_stagedPath + suffix);

    if (m_status == StageStatus::Ready && !buildKeptFiguresAfresh(m_stagedPath, markState, schemaBefore, &m_errorText))
        m_status = StageStatus::CopyFailed;
    for (const QString &suffix : sideFileSuffixes())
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

} // namespace DatabaseMaintenance
