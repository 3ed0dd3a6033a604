// The transport log's rules and SQL: readings, distance, saving an entry, the filtered list and its totals.
#include "services/transportdata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace TransportData {

QStringList vehicleTypes()
{
    return {QStringLiteral("Bus"), QStringLiteral("Van"), QStringLiteral("Car"), QStringLiteral("Other")};
}

Reading readReading(const QString &text)
{
    Reading reading;
    if (text.trimmed().isEmpty()) {
        reading.ok = true;
        return reading;
    }
    bool ok = false;
    const double value = text.toDouble(&ok); // C number format; blanks around it allowed
    reading.ok = ok && std::isfinite(value);
    // A refused reading carries 0, so a caller that ignores ok still never gets an infinite or
    // not-a-number value.
    reading.value = reading.ok ? value : 0.0;
    return reading;
}

EntryProblem checkEntry(const QString &vehicleNo, const QString &morningText, const QString &eveningText)
{
    if (vehicleNo.trimmed().isEmpty())
        return {EntryProblem::VehicleNo, QStringLiteral("Enter the vehicle number.")};
    const Reading morning = readReading(morningText);
    const Reading evening = readReading(eveningText);
    // Unreadable text is reported before a blank reading, and the morning before the evening. With
    // morning "abc" and evening "", the answer is the morning not-a-number message, not the
    // missing-evening one.
    if (!morning.ok || !evening.ok) {
        return {!morning.ok ? EntryProblem::Morning : EntryProblem::Evening,
                QStringLiteral("%1 reading is not a number. Enter it in km, for example 250.5.")
                    .arg(!morning.ok ? QStringLiteral("Morning") : QStringLiteral("Evening"))};
    }
    // A blank reading passed readReading as ok with value 0, so only the text itself can tell it
    // apart from a typed 0. Whitespace-only text counts as blank.
    const bool morningMissing = morningText.trimmed().isEmpty();
    if (morningMissing || eveningText.trimmed().isEmpty()) {
        return {morningMissing ? EntryProblem::Morning : EntryProblem::Evening,
                QStringLiteral("Enter the %1 reading in km, for example 250.5.")
                    .arg(morningMissing ? QStringLiteral("morning") : QStringLiteral("evening"))};
    }
    // Equal readings pass and run 0 km. Morning "250.5" and evening "240" fail here, and the
    // message quotes both texts trimmed, as typed.
    if (evening.value < morning.value) {
        return {EntryProblem::Evening,
                QStringLiteral("The evening reading (%1 km) is below the morning reading (%2 km). "
                               "Check both readings.")
                    .arg(eveningText.trimmed(), morningText.trimmed())};
    }
    return {EntryProblem::None, QString(), morning.value, evening.value};
}

double distanceRun(double morning, double evening)
{
    const double difference = evening - morning;
    // Only where six decimals still fit a double's precision.
    if (std::abs(difference) >= 1.0e9)
        return difference;
    // With 40.1 to 40.2, the difference 0.10000000000000142 times 1e6 is 100000.00000000142, which
    // rounds to 100000 and divides back to 0.1.
    const double rounded = std::round(difference * 1.0e6) / 1.0e6;
    // A difference such as -0.0000004 rounds to -0.0; it compares equal to 0.0 and is replaced by
    // +0.
    return rounded == 0.0 ? 0.0 : rounded; // never -0
}

WriteResult saveEntry(const QSqlDatabase &db, const Entry &entry)
{
    WriteResult refused;
    // FieldText::refuse fills refused through the pointer. Returning it here means no query is
    // prepared and nothing is inserted.
    if (FieldText::refuse({{QStringLiteral("vehicle type"), entry.vehicleType, FieldText::Kind::Line},
                           {QStringLiteral("vehicle number"), entry.vehicleNo, FieldText::Kind::Code},
                           {QStringLiteral("driver's name"), entry.driverName, FieldText::Kind::PersonName},
                           {QStringLiteral("remark"), entry.remarks, FieldText::Kind::Lines}},
                          &refused))
        return refused;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO transport_log (log_date, vehicle_type, vehicle_no, driver_name, "
                                 "morning_reading, evening_reading, total_distance, remarks) "
                                 "VALUES (:d, :vt, :vn, :dr, :mr, :er, :td, :rem)"));
    // loadLogs compares log_date as text with >= and <=. The from and to dates given there must be
    // in the form toStoredDate writes, or the filter misses rows.
    query.bindValue(QStringLiteral(":d"), toStoredDate(entry.date));
    query.bindValue(QStringLiteral(":vt"), entry.vehicleType);
    query.bindValue(QStringLiteral(":vn"), entry.vehicleNo);
    query.bindValue(QStringLiteral(":dr"), entry.driverName);
    query.bindValue(QStringLiteral(":mr"), entry.morning);
    query.bindValue(QStringLiteral(":er"), entry.evening);
    // The total is worked out from the two readings here, not taken from the caller. The stored
    // total therefore always matches the stored readings, rounded by distanceRun.
    query.bindValue(QStringLiteral(":td"), distanceRun(entry.morning, entry.evening));
    query.bindValue(QStringLiteral(":rem"), entry.remarks);
    if (query.exec())
        return WriteResult{true, QString()};
    return WriteResult{false, saveFailureText(query.lastError())};
}

QString readingText(const QVariant &value)
{
    // NULL is mapped to empty text explicitly; any other value goes through QVariant's own text
    // conversion.
    if (value.isNull())
        return QString();
    return value.toString();
}

LogResult loadLogs(const QSqlDatabase &db, const QString &fromDate, const QString &toDate, const QString &search)
{
    // WHERE 1=1 lets each optional condition be appended as " AND ..." whichever of them are
    // present.
    QString sql = QStringLiteral("SELECT log_date, vehicle_type, vehicle_no, morning_reading, evening_reading, "
                                 "total_distance, remarks FROM transport_log WHERE 1=1");
    if (!fromDate.isEmpty())
        sql += QStringLiteral(" AND log_date >= :from");
    if (!toDate.isEmpty())
        sql += QStringLiteral(" AND log_date <= :to");
    if (!search.isEmpty())
        sql += QStringLiteral(" AND (vehicle_no LIKE :s1 ESCAPE '\\' OR driver_name LIKE :s2 ESCAPE '\\')");
    sql += QStringLiteral(" ORDER BY log_date DESC");

    LogResult result;
    QSqlQuery query(db);
    // A failed prepare or exec returns ok false with no rows and a total of 0. Only ok tells a
    // failure from an empty result.
    if (!query.prepare(sql))
        return result;
    // Each binding repeats the test that appended its condition, so every placeholder in the text
    // gets a value and no value lacks a placeholder.
    if (!fromDate.isEmpty())
        query.bindValue(QStringLiteral(":from"), fromDate);
    if (!toDate.isEmpty())
        query.bindValue(QStringLiteral(":to"), toDate);
    if (!search.isEmpty()) {
        const QString pattern = containsPattern(search);
        query.bindValue(QStringLiteral(":s1"), pattern);
        query.bindValue(QStringLiteral(":s2"), pattern);
    }
    if (!query.exec())
        return result;

    while (query.next()) {
        LogRow row;
        // Columns 0 to 2 are the date, vehicle type and vehicle number; NULL shows as empty text.
        for (int column = 0; column < 3; ++column)
            row.cells << (query.value(column).isNull() ? QString() : query.value(column).toString());
        // Columns 3 to 5 are the morning reading, the evening reading and the stored total.
        for (int column = 3; column < 6; ++column)
            row.cells << readingText(query.value(column));
        row.remarks = query.value(6).toString();
        // A NULL total converts to 0 and adds nothing. Two rows of 12.5 and 12.8 give a
        // totalDistance of 25.3.
        row.distance = query.value(5).toDouble();
        result.totalDistance += row.distance;
        result.rows << row;
    }
    result.ok = true;
    return result;
}

QString tripsText(int trips)
{
    return QStringLiteral("Total Trips: %1").arg(trips);
}

QString distanceText(double kilometres)
{
    // 25.349 becomes 253.49, rounds to 253 and gives 25.3. -0.04 becomes -0.4 and rounds to -0.0,
    // which the next test turns into +0.
    double tenths = std::round(kilometres * 10.0) / 10.0;
    if (tenths == 0.0)
        tenths = 0.0; // "0.0", never "-0.0"
    return QStringLiteral("Total Distance: %1 km").arg(QString::number(tenths, 'f', 1));
}

} // namespace TransportData
