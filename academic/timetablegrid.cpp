// The weekly timetable grid every timetable screen and document shares: days, periods and the lunch row.
#include "academic/timetablegrid.h"

#include "core/apppaths.h"

#include <QTableWidget>

namespace TimetableGrid {

const QStringList &dayNames()
{
    // Lower-case names as stored in day_name; a name's index is its grid column.
    static const QStringList names{
        QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
        QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
        QStringLiteral("sunday")};
    return names;
}

const QStringList &dayHeaders()
{
    static const QStringList headers{
        QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
        QStringLiteral("Sunday")};
    return headers;
}

const QStringList &dayAbbreviations()
{
    static const QStringList abbreviations{
        QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
        QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    return abbreviations;
}

const QStringList &classRowHeaders()
{
    // Eight rows. Index 4 is the lunch label, the one row periodIndexForChoice never produces.
    static const QStringList headers{
        QStringLiteral("09:00 AM"), QStringLiteral("09:45 AM"), QStringLiteral("10:30 AM"),
        QStringLiteral("11:15 AM"), QStringLiteral("Recess Interval / Lunch Break"),
        QStringLiteral("12:45 PM"), QStringLiteral("01:30 PM"), QStringLiteral("02:15 PM")};
    return headers;
}

const QStringList &periodChoices()
{
    static const QStringList choices{
        QStringLiteral("Period I (09:00 AM)"),  QStringLiteral("Period II (09:45 AM)"),
        QStringLiteral("Period III (10:30 AM)"), QStringLiteral("Period IV (11:15 AM)"),
        QStringLiteral("Period V (12:45 PM)"),  QStringLiteral("Period VI (01:30 PM)"),
        QStringLiteral("Period VII (02:15 PM)")};
    return choices;
}

int periodIndexForChoice(int choice)
{
    // The choice skips the lunch row. Choices 0 to 3 keep their number, and 4 to 6 become rows 5
    // to 7, so choice 6 ("Period VII") lands on row 7.
    return choice <= 3 ? choice : choice + 1;
}

int dayColumn(const QString &storedDay)
{
    // The stored day is lower-cased and trimmed first, so " Monday" gives 0. An unknown or empty
    // day gives -1.
    return dayNames().indexOf(storedDay.toLower().trimmed());
}

bool isSlotCell(int column, int row)
{
    return column >= 0 && column < kDayCount && row >= 0 && row < kRowCount && row != kLunchRow;
}

QString fallbackRowLabel(int row)
{
    // Counts from one, so row 0 is labelled "Period 1".
    return QStringLiteral("Period %1").arg(row + 1);
}

QString classSlotText(const QString &subject, const QString &teacher)
{
    return QStringLiteral("%1\n(%2)").arg(subject, teacher);
}

Matrix emptyMatrix()
{
    // Each row gets one empty QString per day. These cells are empty, not the empty-cell marker
    // that snapshotOf writes.
    Matrix matrix(kRowCount);
    for (QStringList &row : matrix) {
        for (int c = 0; c < kDayCount; ++c)
            row << QString();
    }
    return matrix;
}

Snapshot snapshotOf(const QTableWidget *table)
{
    Snapshot snapshot;
    // A null table gives an empty snapshot with no headers and no rows.
    if (!table)
        return snapshot;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(c);
        snapshot.columnHeaders << (header ? header->text() : QString());
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *header = table->verticalHeaderItem(r);
        // A missing item becomes the empty-cell marker and a missing row header becomes "Period
        // n", so every row has one text per column.
        snapshot.rowHeaders << (header ? header->text() : fallbackRowLabel(r));
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            row << (item ? item->text() : kEmptyCell);
        }
        snapshot.cells << row;
    }
    return snapshot;
}

QString suggestedName(const QString &pattern, const QStringList &values)
{
    QString name = pattern;
    // Substitute all values in one pass so that a "%2" inside a class name
    // stays as typed.
    switch (values.size()) {
    case 1:
        name = pattern.arg(AppPaths::fileNamePart(values.at(0)));
        break;
    case 2:
        name = pattern.arg(AppPaths::fileNamePart(values.at(0)), AppPaths::fileNamePart(values.at(1)));
        break;
    default:
        break;
    }
    // Spaces in the pattern and in the filled-in values all become underscores.
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

} // namespace TimetableGrid
