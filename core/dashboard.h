// The dashboard's figures: students, fee money today, in total and still due.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct DashboardFigures
{
    int totalStudents = 0;
    int femaleStudents = 0;
    int maleStudents = 0;
    double todaysCollection = 0.0;
    double totalCollection = 0.0;
    double pendingDues = 0.0;
    // Why each figure could not be read; empty when it was. A figure of 0 in
    // its place would say that there is none (no student, nothing received,
    // nothing owed).
    QString totalStudentsError;
    QString femaleStudentsError;
    QString maleStudentsError;
    QString todaysCollectionError;
    QString totalCollectionError;
    QString pendingDuesError;
};

// Reads every figure for the day given, each by the area whose rule it is
// (Schema::Area::readKept, Schema::Area::pendingDues): the counts and the
// money received from the running figures when those are live
// (DashboardTotals), otherwise from every student and every receipt, and the
// pending dues what every student owes on the day by the fees area's rule,
// the sum the defaulters list's rows add up to. A figure that could not be
// read is 0 with its error beside it, and a debug line naming it.
DashboardFigures loadDashboardFigures(const QSqlDatabase &db, const QDate &today);

// A mark of what the figures are read from: the connection, its own writes,
// other connections' commits, the schema and the day. While the mark stays
// the same, reading the figures again gives the same figures.
struct DashboardDataMark
{
    const void *connection = nullptr;
    qint64 ownChanges = -1;
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;
    QDate day;

    bool operator==(const DashboardDataMark &other) const
    {
        return connection == other.connection && ownChanges == other.ownChanges
            && dataVersion == other.dataVersion && schemaVersion == other.schemaVersion && day == other.day;
    }
};

// The mark now, or nothing when it cannot be read.
std::optional<DashboardDataMark> dashboardDataMark(const QSqlDatabase &db, const QDate &today);

struct DashboardBanner
{
    QString picturePath; // the banner picture chosen in the profile
    QString text;        // the custom banner text, else the name and tagline
};

// The banner as the profile describes it, or nothing when the profile row
// cannot be read (the banner then keeps its look).
std::optional<DashboardBanner> loadBanner(const QSqlDatabase &db);

// The four tile texts; a figure that could not be read is said so.
QString studentTileText(const DashboardFigures &figures);
QString femaleTileText(const DashboardFigures &figures);
QString maleTileText(const DashboardFigures &figures);
QString paymentTileText(const DashboardFigures &figures);

// Why the figures that could not be read were not, one line each (for the
// tiles' tool tips); empty when every figure was read.
QString unreadFiguresText(const DashboardFigures &figures);

// The banner's text as rich text in the banner's lettering (its style sheet
// only draws the background).
QString bannerLabelHtml(const QString &text);

// The banner's style sheet: the picture stretched over the label when the
// file exists, the default gradient otherwise.
QString bannerStyleSheet(const QString &bannerPath);
