// The logout wipe: asks, then removes every table, index and trigger of the database.
#pragma once

class QWidget;

// Asks "Logout & Clear Data"; on Yes wipes the whole database through the
// shared connection and removes that connection from the registry. A
// failure is shown with the driver's text and leaves the data and the
// connection as they were. True when the data is gone and the caller should
// end the session.
bool confirmAndWipeAllData(QWidget *window);
