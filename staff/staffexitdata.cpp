// The staff exit's SQL and rules: the active employees, the exit archive and recording an exit.
#include "staff/staffexitdata.h"

#include "core/database.h"
#include "core/fieldtext.h"

#include <QDate>

namespace StaffExitData {

// The IF NOT EXISTS clause lets this statement run every time the screen opens without touching an
// archive that already holds rows.
QString createTableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS staff_exit (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id TEXT, "
                          "staff_name TEXT, exit_type TEXT, exit_date TEXT, clearance_status TEXT, reason TEXT)");
}

RowsResult loadActiveEmployees(const QSqlDatabase &db)
{
    // The status must equal 'Active' exactly. recordExit sets 'Left', so anyone whose exit is
    // recorded drops out of this list the next time it is filled.
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, staff_name FROM staff_master WHERE status = 'Active' ORDER BY id ASC"));
}

QString choiceText(const QString &id, const QString &name)
{
    // Both parts are trimmed, so nameFromChoice can split the text at the first " - " and get back
    // the name without stray blanks.
    return QStringLiteral("%1 - %2").arg(id.trimmed(), name.trimmed());
}

QString nameFromChoice(const QString &itemText)
{
    const QString separator = QStringLiteral(" - ");
    // For "7 - Rao - Iyer" the first separator is at index 1, so mid(4) yields "Rao - Iyer" and
    // the name stays whole.
    const int at = itemText.indexOf(separator);
    if (at < 0)
        return itemText.trimmed();
    return itemText.mid(at + separator.size()).trimmed();
}

QString archiveDateText(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    // The parse is strict. "2025-06-10" becomes "10-06-2025", while "10/06/2025" or an empty cell
    // is not a valid date and comes back as stored, trimmed.
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : trimmed;
}

RowsResult loadExitHistory(const QSqlDatabase &db)
{
    RowsResult read = readTrimmedRows(db, QStringLiteral(
        "SELECT id, staff_id, staff_name, exit_type, exit_date, clearance_status, reason FROM staff_exit "
        "ORDER BY id DESC"));
    for (QStringList &row : read.rows)
        row[4] = archiveDateText(row.value(4));
    return read;
}

namespace {

QList<FieldText::Field> typedTexts(const ExitEntry &entry)
{
    // Only the reason is checked, as a single line. textRefusal and recordExit share this list, so
    // the screen's early check and the write refuse the same texts.
    return {{QStringLiteral("reason"), entry.reason, FieldText::Kind::Line}};
}

} // namespace

QString textRefusal(const ExitEntry &entry)
{
    return FieldText::refusal(typedTexts(entry));
}

ExitResult recordExit(const QSqlDatabase &db, const ExitEntry &entry)
{
    ExitResult result;
    // The text is checked before the transaction opens, so a refused reason starts no database
    // work.
    if (FieldText::refuse(typedTexts(entry), &result.error)) {
        result.stage = ExitStage::Refused;
        return result;
    }
    // Every return below this line relies on the transaction rolling back when it leaves scope
    // unless commit has succeeded.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.stage = ExitStage::ArchiveFailed;
        result.error = transaction.errorText();
        return result;
    }

    const WriteResult archived = execWrite(db, QStringLiteral(
        "INSERT INTO staff_exit (staff_id, staff_name, exit_type, exit_date, clearance_status, reason) "
        "VALUES (:id, :name, :type, :date, :clearance, :reason)"),
                                           {{QStringLiteral(":id"), entry.staffId},
                                            {QStringLiteral(":name"), entry.name},
                                            {QStringLiteral(":type"), entry.exitType},
                                            {QStringLiteral(":date"), entry.exitDate},
                                            {QStringLiteral(":clearance"), entry.clearance},
                                            {QStringLiteral(":reason"), entry.reason}});
    if (!archived.ok) {
        result.stage = ExitStage::ArchiveFailed;
        result.error = archived.error;
        return result; // the transaction rolls back as it goes out of scope
    }

    // The UPDATE's affected-row count is written here. Checking it separates a missing staff row
    // from a driver error.
    int touched = 0;
    const WriteResult marked = execWrite(db, QStringLiteral("UPDATE staff_master SET status = 'Left' WHERE id = :id"),
                                         {{QStringLiteral(":id"), entry.staffId}}, &touched);
    // A count of 0 means no staff row has this id. Returning here rolls back the archive row that
    // was just inserted, so no archive row exists without its status change.
    if (!marked.ok || touched != 1) {
        result.stage = ExitStage::StatusFailed;
        result.error = marked.ok ? QStringLiteral("no staff record with ID %1 exists.").arg(entry.staffId) : marked.error;
        return result;
    }

    // If the commit succeeds, the stage stays Done and the error stays empty.
    if (!transaction.commit()) {
        result.stage = ExitStage::CommitFailed;
        result.error = transaction.errorText();
    }
    return result;
}

} // namespace StaffExitData
