// The logout wipe: asks, then removes every table, index and trigger of the database, and compacts the file.
#pragma once

#include <QSqlDatabase>
#include <QString>

class QWidget;

namespace DatabaseMaintenance {

struct WipeResult
{
    bool wiped = false;     // every table, index and trigger is gone
    bool compacted = false; // VACUUM rebuilt the file, so no old page is left in it
    QString errorText;      // the driver's text of the failure
};

// Drops every table, index and trigger with plain DROP statements (foreign
// keys off) in one transaction, empties sqlite_sequence (SQLite keeps that
// table), then compacts the file. A failure rolls everything back.
WipeResult wipeAllData(const QSqlDatabase &db);

} // namespace DatabaseMaintenance

// Asks "Logout & Clear Data"; on Yes wipes the whole database through the
// shared connection and removes that connection from the registry. A
// failure is shown with the driver's text and leaves the data and the
// connection as they were. True when the data is gone and the caller should
// end the session.
bool confirmAndWipeAllData(QWidget *window);
