// The school file's preparation at a start and its commit: what an earlier version's file lacks, the start's rows, the commit and the fold.
#pragma once

#include "core/schemamark.h"
#include "core/startuppreparation.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace SchoolFilePreparation {

// Why a start cannot go on with the file: the driver's text for the box's
// "Error:" line, and what it means, for the words under it.
struct StartFailure
{
    QString errorText;
    StartupPreparation::Trouble trouble = StartupPreparation::Trouble::None;
};

StartFailure failureOf(const QSqlError &error, const QString &databasePath);

// A file with rows in tables the reset console of earlier versions made
// (their names given): the start refuses it in words of its own.
StartFailure resetShapedRowsFailure(const QStringList &tablesWithRows);

// A fold of the log back into the file that failed: the log with its
// records stays beside the file, and the words say so.
StartFailure foldFailure(const QSqlError &error, const QString &databasePath);

// The window start-up shows while it waits or prepares; made on first need,
// so that a start with nothing to wait for shows none.
class ProgressWindowOnDemand
{
public:
    ProgressWindowOnDemand() = default;
    ~ProgressWindowOnDemand();
    ProgressWindowOnDemand(const ProgressWindowOnDemand &) = delete;
    ProgressWindowOnDemand &operator=(const ProgressWindowOnDemand &) = delete;

    StartupProgressWindow *operator->();
    bool closedByOperator() const;
    // Gone, with the busy cursor, before a box asks for the operator's eye.
    void dismiss();

private:
    std::unique_ptr<StartupProgressWindow> m_window;
};

// The shared tables, and what an earlier version's file lacks, built inside
// the caller's transaction: a second start waits for all of it and then finds
// the file complete. The window counts off the steps of the work that is
// missing; a file that lacks nothing shows none.
//
// The work is kept whole or not at all: at the first failure that stops it
// (a full disk, a read-only file, SQLite undoing the transaction) nothing
// more runs, and the caller rolls the transaction back and says why. The
// next start then does all of it again.
//
// A file whose mark (SchemaMark) does not vouch for it has every figure kept
// for speed built afresh from its rows, never taken from the file. With no
// window (nullptr) nothing is shown, for work done outside a start.
std::optional<StartFailure> prepareFile(const QSqlDatabase &db, const QString &databasePath,
                                        ProgressWindowOnDemand *window, SchemaMark::State mark);

// The rows every file needs (the seeded ledger heads, an earlier version's
// ledger accounts taken in as heads), inside the start's transaction: all of
// them with the rest of the preparation, or, when one cannot be written (a
// full disk), none of it. A file that has its rows is only looked at.
std::optional<StartFailure> makeStartRecords(const QSqlDatabase &db);

// Marks the file as prepared by this version with its kept figures vouched
// for, inside the start's transaction, after the preparation and the start's
// rows: a start stopped before its commit leaves no mark, so the next one
// prepares the file again.
std::optional<StartFailure> markPrepared(const QSqlDatabase &db);

// The whole of a start's work on a file, inside the caller's transaction and
// without a window: the preparation, the start's rows and the mark. For a
// school file written by other means than the program's screens (the bench
// school's generator), so that its first start finds nothing to do.
std::optional<StartFailure> prepareQuietly(const QSqlDatabase &db);

// Commits the start's transaction and folds its log back into the file, so
// that the file alone holds the school. A disk without room for both is
// found before the commit, which then leaves the file as it was. Should the
// fold fail all the same, the work stays committed in the log beside the
// file (*committed is then true), and the failure says so.
std::optional<StartFailure> commitAndFold(const QSqlDatabase &db, const QString &databasePath, bool *committed);

} // namespace SchoolFilePreparation
