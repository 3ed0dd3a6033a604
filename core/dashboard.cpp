// The dashboard's figures: students, fee money today, in total and still due.
#include "core/dashboard.h"

#include "core/dashboardtotals.h"
#include "core/preparedstatements.h"
#include "core/schema.h"
#include "core/textformat.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

int countOf(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement) && query.next())
        return query.value(0).toInt();
    return 0;
}

double sumOf(QSqlQuery &query, const char *errorPrefix)
{
    if (!query.exec()) {
        qDebug().noquote() << errorPrefix << query.lastError().text();
        return 0.0;
    }
    if (query.next())
        return query.value(0).toDouble();
    return 0.0;
}

// The same with a statement kept prepared: the dashboard reloads each time
// the main window comes forward.
double keptSumOf(const QSqlDatabase &db, const QString &sql, const QList<QPair<QString, QVariant>> &values,
                 const char *errorPrefix)
{
    QString error;
    QSqlQuery *query = PreparedStatements::run(db, sql, values, &error);
    if (!query) {
        qDebug().noquote() << errorPrefix << error;
        return 0.0;
    }
    const double sum = query->next() ? query->value(0).toDouble() : 0.0;
    query->finish();
    return sum;
}

} // namespace

namespace DashboardSql {

const char *const TodaysCollection =
    "SELECT SUM(CAST(paid_amount AS REAL)) FROM fee_receipts WHERE date LIKE :t1 OR date LIKE :t2 "
    "OR date LIKE :t3 OR date(date) = date('now', 'localtime')";
const char *const TotalCollection = "SELECT SUM(CAST(paid_amount AS REAL)) FROM fee_receipts";
const char *const AllStudents = "SELECT COUNT(*) FROM student_admissions";
const char *const FemaleStudents = "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(gender)) = 'female'";
const char *const MaleStudents = "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(gender)) = 'male'";
} // namespace DashboardSql

DashboardFigures loadDashboardFigures(const QSqlDatabase &db, const QDate &today)
{
    DashboardFigures figures;
    QSqlQuery query(db);

    // The counts and the all-time total would read every student and every
    // receipt ever written; the running figures hold them while their
    // triggers are live.
    const DashboardTotals::Reading running = DashboardTotals::read(db);

    if (running.studentsLive) {
        figures.totalStudents = running.totalStudents;
        figures.femaleStudents = running.femaleStudents;
        figures.maleStudents = running.maleStudents;
    } else {
        figures.totalStudents = countOf(query, QString::fromLatin1(DashboardSql::AllStudents));
        figures.femaleStudents = countOf(query, QString::fromLatin1(DashboardSql::FemaleStudents));
        figures.maleStudents = countOf(query, QString::fromLatin1(DashboardSql::MaleStudents));
    }

    figures.todaysCollection =
        keptSumOf(db, QString::fromLatin1(DashboardSql::TodaysCollection),
                  {{QStringLiteral(":t1"), today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('%')},
                   {QStringLiteral(":t2"), today.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('%')},
                   {QStringLiteral(":t3"), today.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('%')}},
                  "Today's Payment Query Error:");

    if (running.totalCollection) {
        figures.totalCollection = *running.totalCollection;
    } else {
        query.prepare(QString::fromLatin1(DashboardSql::TotalCollection));
        figures.totalCollection = sumOf(query, "Total Collection Query Error:");
    }

    for (const Schema::Area &area : Schema::programAreas()) {
        if (!area.pendingDues)
            continue;
        const Schema::AreaFigure dues = area.pendingDues(db, today);
        if (dues.ok) {
            figures.pendingDues += dues.value;
        } else {
            qDebug().noquote() << "Pending Dues Query Error:" << dues.error;
            figures.pendingDuesError = dues.error.isEmpty() ? QStringLiteral("not read") : dues.error;
        }
    }

    return figures;
}

std::optional<DashboardDataMark> dashboardDataMark(const QSqlDatabase &db, const QDate &today)
{
    // Asked at every showing of a screen that keeps its lists, and at every
    // keystroke of some searches: kept prepared.
    QSqlQuery *query = PreparedStatements::run(
        db, QStringLiteral("SELECT total_changes(), (SELECT data_version FROM pragma_data_version), "
                           "(SELECT schema_version FROM pragma_schema_version)"),
        {});
    if (!query)
        return std::nullopt;
    if (!query->next()) {
        query->finish();
        return std::nullopt;
    }
    DashboardDataMark mark;
    mark.connection = db.driver();
    mark.ownChanges = query->value(0).toLongLong();
    mark.dataVersion = query->value(1).toLongLong();
    mark.schemaVersion = query->value(2).toLongLong();
    mark.day = today;
    query->finish();
    return mark;
}

std::optional<DashboardBanner> loadBanner(const QSqlDatabase &db)
{
    QSqlQuery *query = PreparedStatements::run(
        db, QStringLiteral("SELECT inst_name, tagline, banner_text, banner_path FROM institution_profile WHERE id = 1"),
        {});
    if (!query)
        return std::nullopt;
    if (!query->next()) {
        query->finish();
        return std::nullopt;
    }
    const QStringList values{query->value(0).toString(), query->value(1).toString(), query->value(2).toString(),
                             query->value(3).toString()};
    query->finish();
    DashboardBanner banner;
    banner.picturePath = values.at(3);
    // The profile promises that a blank banner text stands for the
    // institution's name and tagline.
    banner.text = values.at(2).trimmed();
    if (banner.text.isEmpty()) {
        const QStringList lines{values.at(0).trimmed(), values.at(1).trimmed()};
        QStringList shown;
        for (const QString &line : lines) {
            if (!line.isEmpty())
                shown << line;
        }
        banner.text = shown.join(QLatin1Char('\n'));
    }
    return banner;
}

QString studentTileText(int total)
{
    return QStringLiteral("Total Enrolled Students\n%1").arg(total);
}

QString femaleTileText(int count)
{
    return QStringLiteral("Total Female Students\n%1").arg(count);
}

QString maleTileText(int count)
{
    return QStringLiteral("Total Male Students\n%1").arg(count);
}

QString paymentTileText(const DashboardFigures &figures)
{
    // Dues that could not be read are said so, not shown as nothing owed.
    const QString dues = figures.pendingDuesError.isEmpty()
        ? QStringLiteral("₹ ") + formatMoney(figures.pendingDues)
        : QStringLiteral("could not be read");
    return QStringLiteral("Today: ₹ %1 | Total: ₹ %2\nPending Dues: %3")
        .arg(formatMoney(figures.todaysCollection), formatMoney(figures.totalCollection), dues);
}

QString bannerStyleSheet(const QString &bannerPath)
{
    // A path written with backslashes names the same file once converted,
    // unless the name itself holds a backslash.
    QString path = QDir::fromNativeSeparators(bannerPath);
    if (!QFileInfo::exists(path))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!bannerPath.isEmpty() && QFileInfo::exists(path)) {
        // Inside the quoted url() a quote or a backslash of the file name
        // would end the string or start an escape: both are escaped, so
        // any name shows its picture.
        path.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        path.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QStringLiteral(
                   "border-image: url('%1') 0 0 0 0 stretch stretch;border: 2px solid #8FA5C7;border-radius: 8px;")
            .arg(path);
    }
    return QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #E0EAFC, stop:1 #CFDEF3);"
        "border: 2px solid #8FA5C7; border-radius: 8px;");
}

QString bannerLabelHtml(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString lines = htmlEscape(text);
    lines.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<div style=\"color: #3B5998; font-family: 'Segoe UI', Tahoma, sans-serif; "
                          "font-size: 22px; font-weight: bold;\">%1</div>")
        .arg(lines);
}
