// What a file of this program holds: its tables with their columns, and the indexes, triggers, views and table definitions it makes.
#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace DatabaseMaintenance {

// Tables every database of this program holds: a file without them is not a
// backup of this program, whatever else it contains, and start-up takes no
// file for a school without them (SchoolFile). The one list of both.
QStringList programTables();

// The columns of a table the program makes that it reads from every file,
// in small letters: those every definition it makes of the table has, less
// those its start adds to an older file's table that lacks them.
// Start-up looks for those of programTables() by SchoolFile::columnsRead,
// which must name the same.
QStringList programTableColumns(const QString &table);

// The indexes, triggers and views this program makes, each as its type,
// name and stored SQL joined by newlines, those of earlier versions included.
// A restored file may hold these and no others: a trigger or view of another
// hand would change what every later save stores or what every report reads.
// Worked out at first use by letting the program's own schema work
// (Schema::programAreas) build databases in memory.
const QSet<QString> &programSchemaObjects();

// The indexes, triggers and views of a database that programSchemaObjects()
// does not hold, as "trigger \"name\"" and the like, in type and name order,
// then its tables that the program makes with another definition ("table
// \"name\"": a foreign key that deletes along, a check, another default).
// Definitions earlier versions made stay accepted, columns the program adds
// to older files included, and so do the running figures' tables and their
// indexes of any version, which the restore builds afresh from the rows
// (DashboardTotals::isRebuiltFromRows). A trigger is the program's only by
// its whole text, never by its name; a restore finds none, having dropped
// every trigger of the copy before it looks. ok is false when the schema
// could not be read.
QStringList foreignSchemaObjects(const QSqlDatabase &db, bool *ok = nullptr);

} // namespace DatabaseMaintenance
