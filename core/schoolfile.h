// What a database must hold to be taken for a school's file: its tables with the columns read from them, and row counters within their range.
#pragma once

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace SchoolFile {

// What a database lacks of the tables every school's file holds
// (DatabaseMaintenance::programTables(), the list the restore check asks of
// a backup too).
struct Missing
{
    QStringList tables;                // tables it does not hold
    QMap<QString, QStringList> columns; // tables it holds, with the columns they lack

    bool isEmpty() const { return tables.isEmpty() && columns.isEmpty(); }
    // True when it holds none of those tables at all.
    bool holdsNone() const;
    // "the tables fee_receipts, institution_profile; the columns class_code,
    // class_name of the table classes".
    QString description() const;
};

// The columns the program reads from one of those tables, in small letters
// and name order: the same as DatabaseMaintenance::programTableColumns, but
// named here, since working them out builds the program's whole schema in
// memory again and again, which takes longer than all the rest of a start.
// Empty for another table.
QStringList columnsRead(const QString &table);

// Looks at what the database holds of those tables, each with the columns
// the program reads from it (columnsRead: the columns the start adds to an
// older file's table may be missing). Reads only. False, with the error,
// when the file could not be read.
bool findMissing(const QSqlDatabase &db, Missing *missing, QSqlError *error);

// A table the database reset console of earlier versions dropped and made
// anew with columns of its own (student_admissions with class_name,
// roll_number and the like, marks_entry and subjects without their class):
// no screen of the program writes a row into such a table, and every screen
// that reads it fails. A file holding one is still the school's own.
struct ResetShapedTable
{
    QString name;
    bool holdsRows = false;
};

// The tables of the database in the console's shape (exactly its columns,
// in any order and letters), in name order. Reads only. False, with the
// error, when the file could not be read.
bool findResetShapedTables(const QSqlDatabase &db, QList<ResetShapedTable> *found, QSqlError *error);

// The names of those of found that hold rows.
QStringList resetShapedTablesWithRows(const QList<ResetShapedTable> &found);

// "the table marks_entry has the columns the reset console made and holds
// rows" (two tables: "the tables marks_entry, subjects have ... and hold
// rows"), for the words of a start and of a restore that refuse the file.
QString resetShapedRowsText(const QStringList &tables);

// Row counters (sqlite_sequence) no file of the program holds: one that is
// no whole number, one that stands at or near the top of its range (every
// later row of its table would be refused as "database or disk is full"),
// or one below the highest id its table holds. Each as "row counter
// \"fee_receipts\"", in name order. ok is false when they could not be read.
QStringList strayRowCounters(const QSqlDatabase &db, bool *ok = nullptr);

} // namespace SchoolFile
