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
    // Why the pending dues could not be read; empty when they were. A
    // figure of 0.00 in their place would say that nothing is owed.
    QString pendingDuesError;
};

// Reads every figure from the database; a failed count gives 0, a failed
// sum gives 0 and a debug line naming the figure, and failed pending dues
// their error (pendingDuesError). The counts and the
// all-time total come from the running figures when those are live
// (DashboardTotals), otherwise from every student and every receipt. The
// pending dues are what every student owes on the day by the fees area's
// rule (Schema::Area::pendingDues), the sum the defaulters list's rows add
// up to.
DashboardFigures loadDashboardFigures(const QSqlDatabase &db, const QDate &today);

// The statements the figures are read with when the running figures cannot
// serve them, word for word.
namespace DashboardSql {
extern const char *const AllStudents;
extern const char *const FemaleStudents;     // LOWER(TRIM(gender)) = 'female'
extern const char *const MaleStudents;
extern const char *const TodaysCollection;   // binds :t1, :t2, :t3
extern const char *const TotalCollection;    // over every receipt
} // namespace DashboardSql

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

// The four tile texts.
QString studentTileText(int total);
QString femaleTileText(int count);
QString maleTileText(int count);
QString paymentTileText(const DashboardFigures &figures);

// The banner's text as rich text in the banner's lettering (its style sheet
// only draws the background).
QString bannerLabelHtml(const QString &text);

// The banner's style sheet: the picture stretched over the label when the
// file exists, the default gradient otherwise.
QString bannerStyleSheet(const QString &bannerPath);
