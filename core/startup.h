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

// Opens "class_master_db" on the database file, sets its PRAGMAs and creates
// the shared tables. On an open failure shows the "Database Error" box and
// returns false.
bool openStartupDatabase();

// Steps 2 to 9 of start-up. Returns the main window (not yet shown), or
// nullptr when the program must end; *exitCode then holds its status (-1
// when the database cannot be opened, 0 when the lock was dismissed).
MainWindow *startQuillmere(QApplication &app, int *exitCode);

// The whole program: start-up, then the event loop. Returns the exit status.
int runQuillmere(QApplication &app);
