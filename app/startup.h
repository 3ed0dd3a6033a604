// Start-up: font, icon, the database file and its shared tables, the main window.
#pragma once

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
// subsystem's own (Schema::programAreas); their seed rows are
// startQuillmere's next step. A file that cannot be opened, is no database,
// is damaged or cannot be written (read-only file or folder, a full disk, at
// the commit too) is an open failure: the "Database Error" box is shown,
// saying in words what happened and what to do where the cause is known, the
// connection is closed and unregistered, and false is returned. So is a
// preparation that could not be finished: it is rolled back whole, and the
// next start does all of it again. A file that holds no school, an empty
// (0-byte) file or another program's database, is an open failure too and is
// left byte for byte as it was; a folder without the file starts a new
// school.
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
// in as heads) after the file is open: all of them in one transaction, or,
// when one cannot be written, none, with the "Database Error" box as for a
// file that cannot be used. Once the access code has let the operator in,
// what the ledger heads' preparation noted for the operator is said
// (tellLedgerHeadNotices). Returns the main window (not yet shown), or
// nullptr when the program must end; *exitCode then holds its status (-1
// when the database cannot be opened or its rows written, 0 when the lock
// was dismissed).
MainWindow *startQuillmere(QApplication &app, int *exitCode);

// Closes every connection of this process on the school file (the shared
// one and those screens open of their own, such as the ledger heads'), so
// that SQLite folds its write-ahead log back into the file and removes it:
// after the program has ended, the file alone holds every record.
void closeSchoolFile();

// The whole program: start-up, then the event loop. Returns the exit status.
// Every way out of it closes the school file (closeSchoolFile), also an end
// asked for by a signal (Ctrl+C, kill, a closed terminal: SIGINT, SIGTERM,
// SIGHUP), which ends it as if quit with the status 128 + the signal.
int runQuillmere(QApplication &app);
