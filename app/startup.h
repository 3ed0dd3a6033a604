// Start-up: font, icon, the database file and its shared tables, the main window.
#pragma once

#include <QString>

class QApplication;
class MainWindow;

// Registers the compiled-in pictures and font (the library is static, so the
// program and the tests call this before anything shows a picture).
void initQuillmereResources();

// Loads ":/fonts/my-font.ttf" and makes it the application font and style
// sheet. False (and a debug line) when the font cannot be loaded.
bool installApplicationFont(QApplication &app);

// Opens "class_master_db" on the database file, sets its PRAGMAs, makes sure
// the file can be read and written, and creates the shared tables and every
// subsystem's own (Schema::programAreas) in one transaction; their seed rows
// are startQuillmere's (in its own start's transaction). A file that cannot
// be opened, is no database, is damaged or cannot be written (read-only file
// or folder, a full disk, at the commit too) is an open failure: the
// "Database Error" box is shown, saying in words what happened and what to
// do where the cause is known, the connection is closed and unregistered,
// and false is returned. So is a preparation that could not be finished: it
// is rolled back whole, and the next start does all of it again. Once
// committed, the log is folded back into the file; a fold that fails (a
// full disk) is an open failure whose words say that the log beside the
// file is part of the school until a start with room folds it back. A file
// that holds no school, an empty (0-byte) file or a database without every
// table the restore check asks of a backup (DatabaseMaintenance::
// programTables(), each with the columns the program reads from it), is an
// open failure too and is left byte for byte as it was; a folder without the
// file, or a database with no table at all, starts a new school.
//
// A file another desk holds locked is no failure: a small window says that
// start-up waits for it (or that another start is preparing it) until it is
// free; closing that window gives up the start (false, without a box). A file
// an earlier version wrote is prepared once (StartupPreparation), the window
// counting off the steps, before the main window is built.
bool openStartupDatabase();

// Tests only: the busy timeout of the connection (a negative value restores
// the usual 8000 ms), so that start-up notices a held lock quickly.
void setStartupBusyTimeoutForTests(int milliseconds);

// Tests only: the file may grow to this many pages and no further, as on a
// disk that is full (0 lifts the limit).
void setStartupPageLimitForTests(int pages);

// Steps 2 to 9 of start-up, with the rows every file needs from the first
// start (the seeded ledger heads, an earlier version's ledger accounts taken
// in as heads) in the same transaction as the file's preparation: all of it,
// or, when a part cannot be written, none, with the "Database Error" box as
// for a file that cannot be used. Once the access code has let the operator in,
// what the ledger heads' preparation noted for the operator is said
// (tellLedgerHeadNotices). Returns the main window (not yet shown), or
// nullptr when the program must end; *exitCode then holds its status (-1
// when the database cannot be opened or its rows written, 0 when the lock
// was dismissed).
MainWindow *startQuillmere(QApplication &app, int *exitCode);

// Folds the write-ahead log back into the school file, then closes every
// connection of this process on it (the shared one and those screens open
// of their own, such as the ledger heads'), so that SQLite removes the log:
// after the program has ended, the file alone holds every record. Where the
// fold failed (a full disk) and the log with its records stays beside the
// file, returns the words that say so and what to do; empty otherwise.
QString closeSchoolFile();

// The whole program: start-up, then the event loop. Returns the exit status.
// Every way out of it closes the school file (closeSchoolFile), also an end
// asked for by a signal (Ctrl+C, kill, a closed terminal: SIGINT, SIGTERM,
// SIGHUP), which ends it as if quit with the status 128 + the signal, at
// once while start-up waits for another desk's lock, and once it has
// finished or undone a restore that it came during. A log that could not be
// folded back is told in a "Database Error" box (after a signal, on the
// error output).
int runQuillmere(QApplication &app);
