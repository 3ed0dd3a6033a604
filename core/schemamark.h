// The school file's mark: which version's schema work prepared it and how its schema stood then, so that a start can open a file that needs nothing without planning or writing.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Planning the schema work on a copy of the file's schema costs more than
// the rest of a start together, and nearly every start finds nothing to do.
// The preparation therefore leaves a mark in the file, written in its own
// transaction (a preparation stopped part way leaves none, or the one before
// it): a digest of the statements this version's schema work runs, and a
// digest of the file's schema as the preparation left it.
//
// The mark also vouches for the figures kept for speed (Schema::
// RunningFigures): the program writes it only where it built them from the
// rows or kept them by its own triggers. A file whose schema differs from
// the one the mark describes (a trigger dropped or written anew by another
// tool, a table made again, a copy damaged where the schema lives) or that
// carries no mark at all (another version's, another tool's) cannot be
// vouched for: its start builds every kept figure afresh.
namespace SchemaMark {

// The table that holds the mark (one row), among the start-up statements.
QString tableStatement();

// A digest of what this version's schema work makes of a file: the text of
// every statement Schema::makeProgramSchema runs on a new one, recorded
// without running them (so it follows whatever the areas declare). Worked
// out once per set of areas.
QString programDigest();

// A digest of the file's schema as SQLite keeps it: every table, index,
// trigger and view with its statement, SQLite's own objects left out.
// Empty, with the error, when it cannot be read.
QString fileDigest(const QSqlDatabase &db, QSqlError *error = nullptr);

enum class State {
    // This version's schema work made the file's schema as it stands: a
    // start has nothing to plan or write.
    Current,
    // The schema stands as the program's last preparation left it, but that
    // was another version's: the file is prepared, and the kept figures are
    // rebuilt only where their definitions changed.
    OtherVersion,
    // No mark, or a schema that changed after it was written: the file is
    // prepared and every kept figure is built afresh from the rows.
    Unvouched,
};

// Reads the mark and the file's schema; writes nothing. A file without the
// mark's table is Unvouched. False, with the error, when they cannot be read.
bool read(const QSqlDatabase &db, State *state, QSqlError *error = nullptr);

// Marks the file as it stands now, inside the caller's transaction: prepared
// by the schema work whose digest is given (programDigest(), or an empty
// text for a restored file that the next start still prepares), with its
// kept figures vouched for. Makes the table where it is missing.
bool write(const QSqlDatabase &db, const QString &program, QSqlError *error = nullptr);

// Takes the mark away, inside the caller's transaction: the next start
// prepares the file and builds every kept figure afresh.
bool remove(const QSqlDatabase &db, QSqlError *error = nullptr);

} // namespace SchemaMark
