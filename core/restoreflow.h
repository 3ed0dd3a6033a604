// The restore of a backup file, as both maintenance desks run it with texts of their own.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// What one desk says at each step of the restore.
struct RestoreTexts
{
    QString noFileStatus;     // no file chosen (empty: the status is left alone)
    QString confirmation;     // the "Destructive Overwrite Notice" question
    QString cancelledStatus;  // question not answered Yes (empty: left alone)
    QString closingStatus;    // before the connection is closed
    QString copyingStatus;    // while the chosen file is copied (empty: left alone)
    QString blockedStatus;    // the database file could not be replaced
    QString blockedTitle;
    QString blockedText;
    QString copiedStatus;     // the database was replaced
    QString successText;      // the "Restoration Success" box
    QString copyFailedStatus; // the chosen file could not be copied or is unusable
    QString copyFailedTitle;
    QString copyFailedText;
};

// Asks for a backup file and a confirmation, then puts the file in place of
// the database. The chosen file is read through SQLite (its own write-ahead
// log included) into a copy beside the database and checked first: an
// SQLite database that passes the integrity check, holds this program's
// tables, fits in the free space and is not the live file. No trigger of
// the backup is kept, whatever its name (StagedRestore). A refusal keeps
// the desk's failure texts and adds the reason on a line of its own. The
// records in use are kept as a dated safety copy beside the database, named
// in the success box; the old database stays whole until the checked copy
// replaces it in one rename. A restore that stops opens the closed
// connections again, so the program goes on working. After a replacement
// and the success box the event loop is told to end with exit code 0, and
// true is returned.
bool runDatabaseRestore(QWidget *desk, const QString &databasePath, const RestoreTexts &texts,
                        const std::function<void(const QString &)> &setStatus);
