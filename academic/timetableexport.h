// Timetables as text: the e-mail hand-off of a class week and the CSV lines of a teacher's week.
#pragma once

#include "academic/timetablegrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace TimetableExport {

// "Academic Timetable: %1 (Sec %2)".
QString mailSubject(const QString &className, const QString &sectionName);

// The plain-text week: greeting, a ruled heading naming the class section,
// then one line per grid row ("[09:00 AM] Mon: ... | Tue: ... | "), the
// lunch row as a single marker line. Lines end in CR LF.
QString mailBody(const QString &className, const QString &sectionName, const TimetableGrid::Snapshot &grid);

// "mailto:%1?subject=%2&body=%3": the recipient as typed, subject and body
// percent-encoded as UTF-8 (everything but letters, digits and - . _ ~).
QUrl mailUrl(const QString &recipient, const QString &subject, const QString &body);

// The teacher week's CSV records: "Time / Day" and the day headers, then one
// record per grid row: its header and each cell, a line break inside a cell
// written as " | " and an empty slot ("-") as an empty field.
QList<QStringList> facultyCsvRecords(const TimetableGrid::Snapshot &grid);

} // namespace TimetableExport
