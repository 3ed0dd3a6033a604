// The machinery of the running figures the areas keep by triggers, so that a reader need not read every row: their builders, their check and rebuild, and the dashboard's reading of them.
#pragma once

#include "core/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QSqlError;

namespace DashboardTotals {

// The bookkeeping tables of every running figures the areas keep (CREATE
// TABLE IF NOT EXISTS). Start-up runs them among its
// extras; ensure() adds their indexes and the triggers.
QStringList tableStatements();

// The names of the triggers that keep the tables in step.
QStringList triggerNames();

// True when the tables and every trigger are present with today's
// definitions, so the figures they hold are complete.
bool isComplete(const QSqlDatabase &db);

// Makes the bookkeeping complete: when anything of one set of running
// figures (an area's) is missing or differs (a new file, a file an earlier
// version wrote, a table dropped and made again by a wipe, a reset or another
// tool), its triggers are made again and its tables are filled afresh from
// the rows, all in one savepoint (so it also works inside a caller's
// transaction). Nothing is done when everything is complete. False with
// *error (the failed statement's) when it could not be made complete;
// nothing changes then.
bool ensure(const QSqlDatabase &db, QSqlError *error = nullptr);

// Drops the triggers of every running figures the areas keep,
// inside the caller's transaction: their figures are no longer live (every
// reader counts and sums the rows), and the next ensure() builds each of
// them afresh from the rows, as for a file that never had them. For a file
// whose figures nobody can vouch for (SchemaMark): a backup, a copy, a file
// another tool wrote. False with *error (the failed statement's).
bool dropTriggers(const QSqlDatabase &db, QSqlError *error = nullptr);

// Whether a table or index a file holds (its sqlite_master type, name and
// table) is one of the running figures' that a restore takes in any
// version's form, because it builds every figure afresh from the rows
// before the copy replaces the database: ensure() makes each set's tables
// anew where their definition differs and drops the tables an earlier
// definition kept, their indexes with them. No trigger is: a name says
// nothing of who wrote it, and the restore keeps none of a backup's.
bool isRebuiltFromRows(const QString &type, const QString &name, const QString &table);

// The dashboard's figures for the day given, each read by its area
// (Schema::Area::readKept): from the running figures where they serve, from
// the rows otherwise. A failed read of the running figures is not live.
using Reading = Schema::DashboardReading;
Reading read(const QSqlDatabase &db, const QDate &today);

// One figure an area reads over its rows with `statement` (values bound by
// name), kept prepared: the first column of its one row (0 for none or
// NULL), or the driver's text when the read failed.
Schema::AreaFigure readFigure(const QSqlDatabase &db, const QString &statement,
                              const QList<QPair<QString, QVariant>> &values = {});

// The first `columns` values of the one row an area's reading statement
// gives, kept prepared (the dashboard reads it each time the main window
// comes forward); empty when the read failed.
QVariantList readKeptRow(const QSqlDatabase &db, const QString &statement, int columns);

// ---- Builders for an area's running figures -----------------------------------

// The amount `value` (an SQL expression) in whole paise: 0 for NULL, and NULL
// when it is no whole number of paise. It is read as the dashboard reads it,
// CAST(... AS REAL). round(v, 2) = v holds for the double nearest to a
// two-decimal figure; an amount that fails it is counted as inexact, and a
// reader of such a total sums the rows instead.
QString paiseOf(const QString &value);

// A trigger statement that adds the amount `value` (an SQL expression) to
// the running total `total` of the one-row table `table` (sign "1") or takes
// it off ("-1"): its columns <total>_paise and <total>_inexact, the row (id
// 1) made with the first amount.
QString addToRunningTotal(const QString &table, const QString &total, const QString &value, const QString &sign);

// Trigger statements that note in `noteTable` what a part needs of the row
// of `watchedTable` that holds the id NEW.id now, which a REPLACE is about to
// delete without a delete trigger: its `columns`, read from the row as
// `values`.
QString noteReplacedRow(const QString &noteTable, const QString &watchedTable, const QString &columns,
                        const QString &values);

// How many of the figures' triggers are present, as an SQL scalar subquery:
// all of them means the figures are live.
QString triggersPresentCount(const Schema::RunningFigures &figures);

// An SQL test that is true while every trigger of the figures is present,
// so that what they keep follows the rows.
QString liveTest(const Schema::RunningFigures &figures);

// A running total in rupees from its paise, typeof(paise) and the count of
// inexact amounts in it: nothing when it is not exact (an inexact amount, or
// an overflow into REAL).
std::optional<double> exactTotal(const QVariant &paise, const QVariant &type, const QVariant &inexact);

// The statement behind isComplete(), and those ensure() runs on a file
// without any bookkeeping once the tables exist (index, triggers, filling),
// for the benchmark's floor.
QString presenceStatement();
QStringList rebuildStatements();

} // namespace DashboardTotals
