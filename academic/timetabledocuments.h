// The timetable PDF documents: one class section, every saved class section, a teacher's week.
#pragma once

#include "academic/timetabledata.h"
#include "academic/timetablegrid.h"
#include "academic/timetablepage.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TimetableDocuments {

// Institution name fallbacks of the class and the faculty documents.
inline const QString kClassFallbackInstitution = QStringLiteral("MY INSTITUTION");
inline const QString kFacultyFallbackInstitution = QStringLiteral("MERIDALE INTERNATIONAL SCHOOL");

// The page of one class section: title "ACADEMIC TIMETABLE - CLASS %1
// (SECTION %2)" upper-cased, the class and section as stored in the detail
// line, the moment of drawing as "yyyy-MM-dd HH:mm".
TimetablePage classPage(const QString &institution, const QString &className, const QString &sectionName,
                        const QDateTime &drawnAt, const QStringList &columnHeaders,
                        const QStringList &rowLabels, const QVector<QVector<TimetablePageCell>> &cells);

// The page of a teacher's week, drawn from the screen's grid.
TimetablePage facultyPage(const QString &institution, const QString &teacher, const QDateTime &drawnAt,
                          const TimetableGrid::Snapshot &grid);

// Writes the pages into one file. False when the file cannot be written
// (nothing is drawn then).
bool writePages(const QString &filePath, const QList<TimetablePage> &pages);

// Every saved class section on a page of its own, in the given order, each
// week read from the database as the page is drawn (a failed read leaves
// that page's slots empty) and each page stamped with the time it is drawn.
// The row labels are the screen grid's. False when the file cannot be written.
bool writeAllClassesPdf(const QSqlDatabase &db, const QString &filePath,
                        const QList<TimetableData::ClassSection> &classSections, const QString &institution,
                        const QStringList &rowLabels);

} // namespace TimetableDocuments
