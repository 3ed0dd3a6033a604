// The transport log's rules and SQL: readings, distance, saving an entry, the filtered list and its totals.
#pragma once

#include "core/masterlists.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TransportData {

QStringList vehicleTypes();

// An odometer reading as typed: a decimal number with a point, blanks
// around it allowed. Nothing typed reads as 0; text that is not a finite
// number is not ok (it is refused rather than stored as 0).
struct Reading
{
    bool ok = false;
    double value = 0.0;
};
Reading readReading(const QString &text);

// Evening minus morning; negative when the evening reading is the smaller.
// Rounded to six decimals so that 40.1 to 40.2 runs 0.1 km, not
// 0.10000000000000142 (the binary remainder of the subtraction).
double distanceRun(double morning, double evening);

// What keeps a typed entry from being a trip; an empty message when it is
// one. A trip needs a vehicle number and both readings, and the evening
// reading may not be below the morning one: a blank form, a reading left
// out (it would count 0 and the other reading become the distance) or a
// reversed pair would store a distance no vehicle ran. When the entry is a
// trip, the readings come back as read, so they are not read twice.
struct EntryProblem
{
    enum Field { None, VehicleNo, Morning, Evening };
    Field field = None;
    QString message;
    double morning = 0.0; // km, when field is None
    double evening = 0.0;
};
EntryProblem checkEntry(const QString &vehicleNo, const QString &morningText, const QString &eveningText);

struct Entry
{
    QDate date;
    QString vehicleType;
    QString vehicleNo;  // as typed, not trimmed
    QString driverName; // as typed, not trimmed
    double morning = 0.0;
    double evening = 0.0;
    QString remarks;
};

// Inserts one transport_log row; on failure not ok with the statement's
// error text (busyDeskMessage() when another desk held the file past the
// busy timeout), or refused, with nothing written, when a text holds what
// no stored text may (FieldText; the remarks may keep their line breaks).
WriteResult saveEntry(const QSqlDatabase &db, const Entry &entry);

// One listed entry: date, vehicle type, vehicle number, morning, evening and
// total in the list's text form, and the remarks the list carries unseen.
struct LogRow
{
    QStringList cells;
    QString remarks;
    double distance = 0.0;
};

struct LogResult
{
    bool ok = false;
    QList<LogRow> rows;
    double totalDistance = 0.0;
};

// Entries newest date first. An empty text switches its condition off; the
// search looks in the vehicle number and the driver's name (LIKE, so "%"
// and "_" act as wildcards and ASCII letter case is ignored).
LogResult loadLogs(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search);

// A stored reading as the list shows it: the shortest text that reads back
// as the same number ("330", "250.5"); NULL shows as empty text.
QString readingText(const QVariant &value);

// "Total Trips: 2" and "Total Distance: 25.3 km".
QString tripsText(int trips);
QString distanceText(double kilometres);

} // namespace TransportData
