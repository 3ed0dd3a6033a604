// The logout wipe: asks, then removes every table, index and trigger of the database.
#include "core/logoutwipe.h"

#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"

bool confirmAndWipeAllData(QWidget *window)
{
    if (!Prompts::confirmDestructive(
            window, QStringLiteral("Logout & Clear Data"),
            QStringLiteral("Are you sure you want to clear all data?\n\n"
                           "This permanently deletes every record of the institution and cannot be undone."),
            QMessageBox::Warning))
        return false;

    DatabaseMaintenance::WipeResult result;
    {
        const QSqlDatabase db = takeConnection();
        result = DatabaseMaintenance::wipeAllData(db);
    }
    if (!result.wiped) {
        Prompts::critical(window, QStringLiteral("Database Error"),
                          QStringLiteral("The data could not be cleared; nothing was changed.\n\nError: %1")
                              .arg(result.errorText));
        return false;
    }
    if (!result.compacted) {
        Prompts::warning(window, QStringLiteral("Database Warning"),
                         QStringLiteral("All records were removed, but the database file could not be compacted, "
                                        "so traces of the old records may remain in it.\n\nError: %1")
                             .arg(result.errorText));
    }
    removeConnection();
    return true;
}
