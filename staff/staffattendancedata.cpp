// The staff attendance screen's SQL and rules: the day's sheet, saving it, and the staff-by-date matrix with its CSV.
#include "staff/staffattendancedata.h"

#include "core/masterlists.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StaffAttendanceData {

QString createTableStatement()
{
    // The statement text is read as Latin-1.
    return QString::fromLatin1(Schema::StaffAttendance);
}

QStringList statuses()
{
    // The status choice lists these in this order.
    return {QStringLiteral("Present"), QStringLiteral("Absent"), QStringLiteral("Leave"), QStringLiteral("Half Day")};
}

bool isTicked(const QString &status)
{
    // Empty counts as ticked, so a row with no status shows as Present.
    return status == QLatin1String("Present") || status.isEmpty();
}

SheetRead loadSheet(const QSqlDatabase &db, const QDate &date)
{
    SheetRead sheet;
    const QString day = toStoredDate(date);

    // A failed count is a failed read, not a day without a stored sheet: an
    // all-Present sheet offered then would, saved, overwrite the day's
    // stored Absent and Leave marks.
    QSqlQuery count(db);
    if (!runBound(count, QStringLiteral("SELECT COUNT(*) FROM staff_attendance WHERE attendance_date = :date"),
                  {{QStringLiteral(":date"), day}})
        || !count.next())
        return sheet;
    // A single stored row for the date is enough to switch to the stored sheet. Active staff with
    // no stored row that day are then left off the grid.
    sheet.saved = count.value(0).toLongLong() > 0;
    // finish() frees the count query before the row read runs on the same connection.
    count.finish();

    RowsResult read;
    if (sheet.saved) {
        // The LEFT JOIN keeps rows whose staff record is gone. The CAST sorts IDs as numbers, so
        // "2" comes before "10".
        read = readTrimmedRows(db, QStringLiteral(
            "SELECT a.staff_id, a.staff_name, COALESCE(s.designation, 'Staff'), a.status FROM staff_attendance a "
            "LEFT JOIN staff_master s ON a.staff_id = s.id WHERE a.attendance_date = :date "
            "ORDER BY CAST(a.staff_id AS INTEGER) ASC"), {{QStringLiteral(":date"), day}});
    } else {
        read = readTrimmedRows(db, QStringLiteral(
            "SELECT id, staff_name, designation FROM staff_master WHERE status = 'Active' ORDER BY id ASC"));
    }
    // ok stays false and rows stay empty, so the caller offers no sheet.
    if (!read.ok)
        return sheet;

    sheet.ok = true;
    for (const QStringList &row : read.rows) {
        // The Active-staff read has only three columns, so Present is filled in as the fourth.
        sheet.rows.append({row.value(0), row.value(1), row.value(2),
                           sheet.saved ? row.value(3) : QStringLiteral("Present")});
    }
    return sheet;
}

SaveResult saveSheet(const QSqlDatabase &db, const QDate &date, const QList<SheetRow> &rows)
{
    SaveResult result;
    ScopedTransaction transaction(db);
    // If no transaction could be opened, nothing is written. An empty row list still commits and
    // reports Saved.
    if (!transaction.isActive()) {
        result.stage = SaveStage::WriteFailed;
        result.error = transaction.errorText();
        return result;
    }

    const QString day = toStoredDate(date);
    for (const SheetRow &row : rows) {
        const WriteResult written = execWrite(db, QStringLiteral(
            "INSERT OR REPLACE INTO staff_attendance (attendance_date, staff_id, staff_name, status) "
            "VALUES (:date, :id, :name, :status)"),
            {{QStringLiteral(":date"), day}, {QStringLiteral(":id"), row.staffId},
             {QStringLiteral(":name"), row.staffName}, {QStringLiteral(":status"), row.status}});
        if (!written.ok) {
            result.stage = SaveStage::WriteFailed;
            result.error = written.error;
            return result; // the transaction rolls back as it goes
        }
    }

    // All writes succeeded, but the commit can still fail; that is reported as its own stage.
    if (!transaction.commit()) {
        result.stage = SaveStage::CommitFailed;
        result.error = transaction.errorText();
    }
    return result;
}

QString Matrix::status(const QString &staffId, const QString &date) const
{
    // An unknown staff ID gives an empty inner hash, so it falls back to "-" just like a missing
    // date.
    return statuses.value(staffId).value(date, QStringLiteral("-"));
}

Matrix loadMatrix(const QSqlDatabase &db, const QDate &from, const QDate &to)
{
    Matrix matrix;
    // Both queries share these bounds, and BETWEEN includes both ends. A start later than the end
    // finds no dates.
    const Bindings range{{QStringLiteral(":start"), toStoredDate(from)}, {QStringLiteral(":end"), toStoredDate(to)}};

    QSqlQuery dates(db);
    if (!runBound(dates, QStringLiteral("SELECT DISTINCT attendance_date FROM staff_attendance "
                                        "WHERE attendance_date BETWEEN :start AND :end ORDER BY attendance_date ASC"),
                  range)) {
        matrix.error = dates.lastError().text();
        return matrix;
    }
    matrix.datesRead = true;
    while (dates.next())
        matrix.dates << dates.value(0).toString();
    // Without dates, cellsRead stays false and the cells are not queried.
    if (matrix.dates.isEmpty())
        return matrix;

    QSqlQuery cells(db);
    if (!runBound(cells, QStringLiteral("SELECT staff_id, staff_name, attendance_date, status FROM staff_attendance "
                                        "WHERE attendance_date BETWEEN :start AND :end "
                                        "ORDER BY CAST(staff_id AS INTEGER) ASC"),
                  range)) {
        matrix.error = cells.lastError().text();
        return matrix;
    }
    matrix.cellsRead = true;
    while (cells.next()) {
        const QString staffId = cells.value(QStringLiteral("staff_id")).toString();
        // The first row read for an ID fixes its name and its place, so staffIds follows the
        // numeric ID order of this query. A later, different name for the same ID is ignored.
        if (!matrix.names.contains(staffId)) {
            matrix.staffIds << staffId;
            matrix.names.insert(staffId, cells.value(QStringLiteral("staff_name")).toString());
        }
        // A second row for the same ID and date replaces the status stored before it.
        matrix.statuses[staffId].insert(cells.value(QStringLiteral("attendance_date")).toString(),
                                        cells.value(QStringLiteral("status")).toString());
    }
    return matrix;
}

QList<QStringList> matrixRecords(const Matrix &matrix)
{
    QList<QStringList> records;
    // The header holds two fixed titles followed by the dates, so its width matches every staff
    // record below.
    records << (QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name")} + matrix.dates);
    for (const QString &staffId : matrix.staffIds) {
        QStringList record{staffId, matrix.names.value(staffId)};
        for (const QString &date : matrix.dates)
            record << matrix.status(staffId, date);
        records << record;
    }
    return records;
}

} // namespace StaffAttendanceData
