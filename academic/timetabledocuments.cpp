// The timetable PDF documents: one class section, every saved class section, a teacher's week.
#include "academic/timetabledocuments.h"

#include "core/clock.h"

namespace TimetableDocuments {

namespace {

// HH gives a 24-hour clock, so quarter past two in the afternoon reads "14:15". Seconds are
// dropped.
QString stamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

TimetablePage classPage(const QString &institution, const QString &className, const QString &sectionName,
                        const QDateTime &drawnAt, const QStringList &columnHeaders,
                        const QStringList &rowLabels, const QVector<QVector<TimetablePageCell>> &cells)
{
    TimetablePage page;
    page.institution = institution;
    // toUpper runs after the values are filled in, so the class and section are upper-cased in the
    // title too. Section "b" gives "(SECTION B)" there but stays "b" in the detail line.
    page.title = QStringLiteral("ACADEMIC TIMETABLE - CLASS %1 (SECTION %2)").arg(className, sectionName).toUpper();
    page.detail = QStringLiteral("Target Allocation Class: %1  |  Section: %2").arg(className, sectionName);
    page.timestamp = QStringLiteral("System Sync Timestamp: %1").arg(stamp(drawnAt));
    page.columnHeaders = columnHeaders;
    page.rowLabels = rowLabels;
    page.cells = cells;
    return page;
}

// Headers and cells come from the screen's grid snapshot, not from a fresh database read.
TimetablePage facultyPage(const QString &institution, const QString &teacher, const QDateTime &drawnAt,
                          const TimetableGrid::Snapshot &grid)
{
    TimetablePage page;
    page.institution = institution;
    page.title = QStringLiteral("FACULTY TIMETABLE");
    page.detail = QStringLiteral("Assigned Faculty Name : %1").arg(teacher);
    page.timestamp = QStringLiteral("System Timestamp : %1").arg(stamp(drawnAt));
    page.columnHeaders = grid.columnHeaders;
    page.rowLabels = grid.rowHeaders;
    page.cells = pageCellsFromGrid(grid);
    return page;
}

bool writePages(const QString &filePath, const QList<TimetablePage> &pages)
{
    TimetablePdf pdf(filePath);
    // If begin fails, no page is added and false is returned. Otherwise the pages go in list order
    // and finish's result is the answer.
    if (!pdf.begin())
        return false;
    for (const TimetablePage &page : pages)
        pdf.addPage(page);
    return pdf.finish();
}

bool writeAllClassesPdf(const QSqlDatabase &db, const QString &filePath,
                        const QList<TimetableData::ClassSection> &classSections, const QString &institution,
                        const QStringList &rowLabels)
{
    TimetablePdf pdf(filePath);
    if (!pdf.begin())
        return false;
    for (const TimetableData::ClassSection &classSection : classSections) {
        // The week is read without an ok flag, so a failed read gives an all-empty week for that
        // page rather than stopping the file.
        const TimetableGrid::Matrix week =
            TimetableData::loadClassWeek(db, classSection.className, classSection.sectionName);
        // Clock::now() is called for each page, so each page carries the moment it was drawn.
        pdf.addPage(classPage(institution, classSection.className, classSection.sectionName, Clock::now(),
                              TimetableGrid::dayHeaders(), rowLabels, pageCellsFromMatrix(week)));
    }
    return pdf.finish();
}

} // namespace TimetableDocuments
