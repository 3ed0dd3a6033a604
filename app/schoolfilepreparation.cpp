// The school file's preparation at a start and its commit: what an earlier version's file lacks, the start's rows, the commit and the fold.
#include "app/schoolfilepreparation.h"

#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/schoolfile.h"
#include "core/schoollog.h"

#include <QApplication>
#include <QDebug>
#include <QLocale>
#include <QLockFile>
#include <QSqlQuery>

namespace SchoolFilePreparation {

using StartupPreparation::Trouble;

StartFailure failureOf(const QSqlError &error, const QString &databasePath)
{
    return {error.text(), StartupPreparation::troubleOf(error, databasePath)};
}

StartFailure resetShapedRowsFailure(const QStringList &tablesWithRows)
{
    return {QStringLiteral("In the file, %1.").arg(SchoolFile::resetShapedRowsText(tablesWithRows)),
            Trouble::ResetShapedRows};
}

StartFailure foldFailure(const QSqlError &error, const QString &databasePath)
{
    const bool full = StartupPreparation::troubleOf(error, databasePath) == Trouble::DiskFull;
    return {error.text(), full ? Trouble::DiskFullLogKept : Trouble::DiskErrorLogKept};
}

ProgressWindowOnDemand::~ProgressWindowOnDemand()
{
    dismiss();
}

StartupProgressWindow *ProgressWindowOnDemand::operator->()
{
    if (!m_window) {
        m_window = std::make_unique<StartupProgressWindow>();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return m_window.get();
}

bool ProgressWindowOnDemand::closedByOperator() const
{
    return m_window && m_window->closedByOperator();
}

void ProgressWindowOnDemand::dismiss()
{
    if (m_window) {
        m_window->hide();
        m_window.reset();
        QApplication::restoreOverrideCursor();
    }
}

namespace {

// Whether the preparation must stop after a statement failed with this
// error: the file cannot take writes (a full disk, a read-only file or
// folder, a disk error), or SQLite has undone the whole transaction itself,
// after which every further statement would be committed on its own and the
// file left half prepared. Other failures (an object of another kind under
// a shared table's name) are passed over, as before, and reported in the
// debug warning.
std::optional<StartFailure> stoppingFailure(const QSqlDatabase &db, const QSqlError &error)
{
    const StartFailure failure = failureOf(error, db.databaseName());
    if (failure.trouble != Trouble::None)
        return failure;
    if (!inTransaction(db))
        return StartFailure{failure.errorText, Trouble::Unfinished};
    return std::nullopt;
}

// A statement the preparation cannot do without failed: its cause where
// SQLite's code tells one, otherwise a preparation left unfinished (the
// whole of it is undone either way).
StartFailure unfinishedBy(const QSqlDatabase &db, const QSqlError &error)
{
    const StartFailure failure = failureOf(error, db.databaseName());
    return {failure.errorText, failure.trouble == Trouble::None ? Trouble::Unfinished : failure.trouble};
}

// After work whose statements report no errors (each subsystem's schema
// steps): whether SQLite undid the transaction somewhere inside it.
std::optional<StartFailure> cutShort(const QSqlDatabase &db)
{
    if (inTransaction(db))
        return std::nullopt;
    return StartFailure{QStringLiteral("The preparation of the school file was undone part way."),
                        Trouble::Unfinished};
}

// Makes the tables and indexes of the plan (of the types given; all when
// none) that the file lacks, each by its statement, which also tells why it
// was left out. Columns, triggers and views are made by their subsystem
// alone (a trigger of the running figures without the figures it keeps
// would count from nothing): a column added to their table and taken back
// at once tells whether the file had room for them.
std::optional<StartFailure> makeMissingPieces(const QSqlDatabase &db, const QList<StartupPreparation::Piece> &plan,
                                              const QStringList &types)
{
    QSqlQuery query(db);
    for (const StartupPreparation::Piece &piece : StartupPreparation::missingPieces(db, plan)) {
        if (!types.isEmpty() && !types.contains(piece.type))
            continue;
        bool made = false;
        if (piece.type != QLatin1String("table") && piece.type != QLatin1String("index")) {
            // The names come from sqlite_master, never from input.
            made = query.exec(QStringLiteral("SAVEPOINT room_check"))
                && query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN quillmere_room_check")
                                  .arg(quotedIdentifier(piece.table)));
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK TO room_check"));
            query.exec(QStringLiteral("RELEASE room_check"));
            if (!made) {
                if (const std::optional<StartFailure> failure = stoppingFailure(db, error))
                    return failure;
            }
            continue;
        }
        if (query.exec(piece.statement))
            continue;
        if (const std::optional<StartFailure> failure = stoppingFailure(db, query.lastError()))
            return failure;
    }
    return std::nullopt;
}

// Drops the tables in the shape the reset console of earlier versions left
// that hold no row, with their row counters, so that the preparation makes
// them anew by the program's own statements, as for a file that lacks them.
// The start's check found them empty; one that holds rows now (written
// meanwhile) stops the start as the check would have.
std::optional<StartFailure> dropEmptyResetShapedTables(const QSqlDatabase &db)
{
    QList<SchoolFile::ResetShapedTable> found;
    QSqlError error;
    if (!SchoolFile::findResetShapedTables(db, &found, &error))
        return failureOf(error, db.databaseName());
    const QStringList withRows = SchoolFile::resetShapedTablesWithRows(found);
    if (!withRows.isEmpty())
        return resetShapedRowsFailure(withRows);
    const bool counters = hasTable(db, QStringLiteral("sqlite_sequence"));
    QSqlQuery query(db);
    for (const SchoolFile::ResetShapedTable &table : std::as_const(found)) {
        // The names are the program's own, never input.
        bool dropped = query.exec(QStringLiteral("DROP TABLE %1").arg(quotedIdentifier(table.name)));
        if (dropped && counters) {
            query.prepare(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"));
            query.addBindValue(table.name);
            dropped = query.exec();
        }
        if (!dropped)
            return unfinishedBy(db, query.lastError());
    }
    return std::nullopt;
}

} // namespace

std::optional<StartFailure> prepareFile(const QSqlDatabase &db, const QString &databasePath,
                                        ProgressWindowOnDemand *window, SchemaMark::State mark)
{
    if (const std::optional<StartFailure> failure = dropEmptyResetShapedTables(db))
        return failure;
    // Figures nobody can vouch for are not taken from the file: without
    // their triggers they count as missing, and the steps below build each
    // of them afresh from the rows.
    if (mark == SchemaMark::State::Unvouched) {
        QSqlError error;
        if (!DashboardTotals::dropTriggers(db, &error))
            return unfinishedBy(db, error);
    }
    const QList<StartupPreparation::Piece> plan = StartupPreparation::plannedSchema(db);
    bool newFile = false;
    {
        QSqlQuery tables(db);
        // A new file has nothing to prepare that takes time: its indexes and
        // figures are made over empty tables without a window.
        newFile = tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && tables.next()
            && tables.value(0).toInt() == 0;
        tables.finish();
        // The tables first, in start-up's order; what takes time comes after.
        for (const QString &statement : Schema::sharedTables() + Schema::startupExtras()) {
            if (StartupPreparation::createsIndex(statement) || tables.exec(statement))
                continue;
            if (const std::optional<StartFailure> failure = stoppingFailure(db, tables.lastError()))
                return failure;
        }
    }
    const QList<StartupPreparation::Step> pending = StartupPreparation::pendingSteps(db);
    if (!pending.isEmpty()) {
        // Only an older file's preparation is counted off in the window.
        std::unique_ptr<QLockFile> marker;
        const bool counted = window && !newFile;
        if (counted) {
            marker = std::make_unique<QLockFile>(StartupPreparation::preparingMarkerPath(databasePath));
            marker->tryLock(0);
            (*window)->showReason(StartupPreparation::Reason::Preparing, int(pending.size()));
        }
        for (int index = 0; index < pending.size(); ++index) {
            QSqlError error;
            // A step that fails for another reason is reported with the
            // others below.
            if (!pending.at(index).run(db, &error)) {
                if (const std::optional<StartFailure> failure = stoppingFailure(db, error))
                    return failure;
            }
            if (counted)
                (*window)->setStepsDone(index + 1);
        }
    }
    QString lastError;
    if (!Schema::createSharedTables(db, &lastError))
        qDebug().noquote() << "Warning: Some tables failed to create. Last Error:" << lastError;
    if (const std::optional<StartFailure> failure = cutShort(db))
        return failure;
    // The tables and indexes the subsystems' own steps would make, made here
    // first, each looked at: an index over years of rows is where the disk
    // runs out, and those steps pass over a statement that fails.
    if (const std::optional<StartFailure> failure =
            makeMissingPieces(db, plan, {QStringLiteral("table"), QStringLiteral("index")}))
        return failure;
    // Every subsystem's own tables, columns and indexes, which other screens,
    // the books and the statements read before their own screen is opened.
    for (const Schema::Area &area : Schema::programAreas()) {
        if (!area.make)
            continue;
        area.make(db);
        if (const std::optional<StartFailure> failure = cutShort(db))
            return failure;
    }
    // Whatever of the plan the file still lacks: the steps passed over a
    // statement that failed, and SQLite undid no more than that one.
    return makeMissingPieces(db, plan, {});
}

std::optional<StartFailure> makeStartRecords(const QSqlDatabase &db)
{
    if (!Schema::programRecordsNeeded(db))
        return std::nullopt;
    QSqlError error;
    if (!Schema::makeProgramRecords(db, &error))
        return failureOf(error, db.databaseName());
    return cutShort(db);
}

std::optional<StartFailure> markPrepared(const QSqlDatabase &db)
{
    QSqlError error;
    if (!SchemaMark::write(db, SchemaMark::programDigest(), &error))
        return unfinishedBy(db, error);
    return cutShort(db);
}

std::optional<StartFailure> prepareQuietly(const QSqlDatabase &db)
{
    SchemaMark::State mark = SchemaMark::State::Unvouched;
    QSqlError error;
    if (!SchemaMark::read(db, &mark, &error))
        return failureOf(error, db.databaseName());
    std::optional<StartFailure> failure = prepareFile(db, db.databaseName(), nullptr, mark);
    if (!failure)
        failure = makeStartRecords(db);
    if (!failure)
        failure = markPrepared(db);
    return failure;
}

// Commits the start's transaction and folds its log back into the file, so
// that the file alone holds the school (a first start on an earlier
// version's file writes tens of megabytes through the log, which every read
// of the session would otherwise go through). A disk without room for both
// is found before the commit, which then leaves the file as it was: a fold
// that finds the disk full has written part of the log into the file
// already. Should the fold fail all the same, the work stays committed in
// the log beside the file, and the failure says so.
std::optional<StartFailure> commitAndFold(const QSqlDatabase &db, const QString &databasePath, bool *committed)
{
    *committed = false;
    qint64 needed = 0;
    qint64 available = 0;
    if (!SchoolLog::hasRoomToCommit(db, &needed, &available)) {
        const QLocale english = QLocale::c();
        return StartFailure{QStringLiteral("The disk has %1 free; preparing the school file needs %2.")
                                .arg(english.formattedDataSize(available, 1, QLocale::DataSizeTraditionalFormat),
                                     english.formattedDataSize(needed, 1, QLocale::DataSizeTraditionalFormat)),
                            Trouble::DiskFull};
    }
    QSqlQuery query(db);
    // SQLite would fold the log back by itself after a large commit and pass
    // over a fold that found no room; the start folds it itself, below.
    qint64 autoFold = 1000;
    if (query.exec(QStringLiteral("PRAGMA wal_autocheckpoint")) && query.next())
        autoFold = query.value(0).toLongLong();
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    // Committed by a statement of its own, not the driver's commit, whose
    // error carries no SQLite code: a disk that fills up at the commit is
    // then told as a full disk, not in the driver's words.
    std::optional<StartFailure> failure;
    if (!query.exec(QStringLiteral("COMMIT"))) {
        failure = failureOf(query.lastError(), databasePath);
    } else {
        *committed = true;
        const QSqlError foldError = SchoolLog::foldBack(db);
        if (foldError.isValid())
            failure = foldFailure(foldError, databasePath);
    }
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(autoFold));
    return failure;
}

} // namespace SchoolFilePreparation
