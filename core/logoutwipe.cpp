// The logout wipe: asks, then removes every table, index and trigger of the database, and compacts the file.
#include "core/logoutwipe.h"

#include "core/database.h"
#include "core/prompts.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DatabaseMaintenance {

namespace {

bool dropEverything(const QSqlDatabase &db, QString *errorText)
{
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        *errorText = transaction.errorText();
        return false;
    }

    QStringList drops;
    {
        QSqlQuery list(db);
        if (!list.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index', 'trigger')"))) {
            *errorText = list.lastError().text();
            return false;
        }
        QStringList triggers, indexes, tables;
        while (list.next()) {
            const QString type = list.value(0).toString();
            const QString name = list.value(1).toString();
            if (type == QLatin1String("trigger"))
                triggers << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quotedIdentifier(name));
            else if (type == QLatin1String("index") && !list.value(2).isNull())
                indexes << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quotedIdentifier(name));
            else if (type == QLatin1String("table") && name != QLatin1String("sqlite_sequence"))
                tables << QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedIdentifier(name));
        }
        // Indexes that UNIQUE constraints made (no SQL of their own) go with
        // their tables.
        drops << triggers << indexes << tables;
    }

    QSqlQuery query(db);
    for (const QString &drop : std::as_const(drops)) {
        if (!query.exec(drop)) {
            *errorText = query.lastError().text();
            return false;
        }
    }
    // SQLite refuses to drop its counter table; emptied, no counter is left
    // (and the compaction then drops the empty table itself).
    if (hasTable(db, QStringLiteral("sqlite_sequence"))
        && !query.exec(QStringLiteral("DELETE FROM sqlite_sequence"))) {
        *errorText = query.lastError().text();
        return false;
    }
    query.finish();

    if (!transaction.commit()) {
        *errorText = transaction.errorText();
        return false;
    }
    return true;
}

} // namespace

WipeResult wipeAllData(const QSqlDatabase &db)
{
    WipeResult result;
    if (!db.isOpen()) {
        result.errorText = db.lastError().text();
        if (result.errorText.trimmed().isEmpty())
            result.errorText = QStringLiteral("The database is not open.");
        return result;
    }

    bool foreignKeysWereOn = false;
    {
        QSqlQuery pragma(db);
        foreignKeysWereOn = pragma.exec(QStringLiteral("PRAGMA foreign_keys")) && pragma.next()
            && pragma.value(0).toInt() == 1;
        pragma.finish();
        // Only outside a transaction does SQLite honour this switch.
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    }

    result.wiped = dropEverything(db, &result.errorText);

    QSqlQuery query(db);
    if (foreignKeysWereOn)
        query.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!result.wiped)
        return result;

    if (!query.exec(QStringLiteral("VACUUM"))) {
        result.errorText = query.lastError().text();
        return result;
    }
    result.compacted = true;
    // In WAL mode the rebuilt pages sit in the log; writing them back and
    // emptying the log leaves no old page in either file.
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    query.finish();
    return result;
}

} // namespace DatabaseMaintenance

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
