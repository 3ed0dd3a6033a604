// The staff attendance screen's SQL and rules: the day's sheet, saving it, and the staff-by-date matrix with its CSV.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StaffAttendanceData {

// The screen's own CREATE statement (the same text start-up runs).
QString createTableStatement();

// "Present", "Absent", "Leave", "Half Day": the statuses, in the order every
// choice offers them. Comparisons with them are case-sensitive.
QStringList statuses();

// A row is shown ticked when its status is "Present" or empty; any other
// text (another wording or letter case included) leaves it unticked.
bool isTicked(const QString &status);

// One person of a day's sheet.
struct SheetRow
{
    QString staffId;
    QString staffName;
    QString designation;
    QString status;
};

struct SheetRead
{
    bool ok = false;
    bool saved = false; // the rows come from a sheet stored for the date
    QList<SheetRow> rows;
};

// The sheet of a date: the rows stored for it, in numeric staff-ID order,
// with their stored names and statuses ("Staff" stands in for a missing
// designation or staff record); or, when nothing is stored for the date,
// every Active staff member in id order marked "Present". Every text is trimmed. ok is false when any read fails (the
// count of the date's stored rows included): no sheet is offered then.
SheetRead loadSheet(const QSqlDatabase &db, const QDate &date);

enum class SaveStage { Saved, WriteFailed, CommitFailed };

struct SaveResult
{
    SaveStage stage = SaveStage::Saved;
    QString error; // the driver's text
};

// Stores the sheet under the date in one transaction: each person's row of
// that date is replaced, rows of people not on the sheet stay. Any failure
// (a write, or the commit itself) leaves nothing of the sheet stored.
SaveResult saveSheet(const QSqlDatabase &db, const QDate &date, const QList<SheetRow> &rows);

// The stored attendance of a date range, staff by date.
struct Matrix
{
    bool datesRead = false; // the dates query ran
    bool cellsRead = false; // the cells query ran
    QString error;          // the driver's text of the failed query
    QStringList dates;      // stored dates in the range, ascending ("yyyy-MM-dd")
    QStringList staffIds;   // in numeric staff-ID order of the rows read
    QHash<QString, QString> names;                    // the first name read per staff ID
    QHash<QString, QHash<QString, QString>> statuses; // staff ID -> date -> status

    // The stored status, or "-" when the person has none on that date.
    QString status(const QString &staffId, const QString &date) const;
};

// Reads the matrix of the range, both ends included. The cells are read
// only when the dates query ran and found at least one date.
Matrix loadMatrix(const QSqlDatabase &db, const QDate &from, const QDate &to);

// The CSV records of the matrix: the header ("Staff ID", "Staff Name", the
// dates) and one record per staff member.
QList<QStringList> matrixRecords(const Matrix &matrix);

} // namespace StaffAttendanceData
