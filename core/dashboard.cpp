// The dashboard's figures: students, fee money today, in total and still due.
#include "core/dashboard.h"

#include "core/dashboardtotals.h"
#include "core/preparedstatements.h"
#include "core/schema.h"
#include "core/textformat.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <utility>

namespace {

// Takes one figure an area read, or its error (with a debug line under
// `prefix`, which names the figure) where the read failed.
template<typename Value>
void take(const Schema::AreaFigure &figure, const char *prefix, Value *value, QString *error)
{
    if (figure.ok) {
        *value = Value(figure.value);
        return;
    }
    *error = figure.error.isEmpty() ? QStringLiteral("not read") : figure.error;
    qDebug().noquote() << prefix << *error;
}

const QString kNotRead = QStringLiteral("could not be read");

} // namespace

DashboardFigures loadDashboardFigures(const QSqlDatabase &db, const QDate &today)
{
    DashboardFigures figures;

    // The counts and the all-time total would read every student and every
    // receipt ever written; the areas take them from their running figures
    // while the triggers are live.
    const DashboardTotals::Reading reading = DashboardTotals::read(db, today);
    take(reading.students, "Student Count Query Error:", &figures.totalStudents, &figures.totalStudentsError);
    take(reading.femaleStudents, "Female Student Count Query Error:", &figures.femaleStudents,
         &figures.femaleStudentsError);
    take(reading.maleStudents, "Male Student Count Query Error:", &figures.maleStudents, &figures.maleStudentsError);
    take(reading.collectedToday, "Today's Payment Query Error:", &figures.todaysCollection,
         &figures.todaysCollectionError);
    take(reading.collectedInAll, "Total Collection Query Error:", &figures.totalCollection,
         &figures.totalCollectionError);

    // The dues every area owes by its rule (the fees area alone owes any);
    // not read while no area has read them.
    Schema::AreaFigure dues;
    for (const Schema::Area &area : Schema::programAreas()) {
        if (!area.pendingDues)
            continue;
        const Schema::AreaFigure owed = area.pendingDues(db, today);
        if (!owed.ok) {
            dues = owed;
            break;
        }
        dues.ok = true;
        dues.value += owed.value;
    }
    take(dues, "Pending Dues Query Error:", &figures.pendingDues, &figures.pendingDuesError);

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

namespace {

QString countText(int count, const QString &error)
{
    return error.isEmpty() ? QString::number(count) : kNotRead;
}

QString moneyText(double amount, const QString &error)
{
    return error.isEmpty() ? QStringLiteral("₹ ") + formatMoney(amount) : kNotRead;
}

} // namespace

QString studentTileText(const DashboardFigures &figures)
{
    return QStringLiteral("Total Enrolled Students\n%1").arg(countText(figures.totalStudents, figures.totalStudentsError));
}

QString femaleTileText(const DashboardFigures &figures)
{
    return QStringLiteral("Total Female Students\n%1")
        .arg(countText(figures.femaleStudents, figures.femaleStudentsError));
}

QString maleTileText(const DashboardFigures &figures)
{
    return QStringLiteral("Total Male Students\n%1").arg(countText(figures.maleStudents, figures.maleStudentsError));
}

QString paymentTileText(const DashboardFigures &figures)
{
    // A figure that could not be read is said so, not shown as nothing
    // received or nothing owed.
    return QStringLiteral("Today: %1 | Total: %2\nPending Dues: %3")
        .arg(moneyText(figures.todaysCollection, figures.todaysCollectionError),
             moneyText(figures.totalCollection, figures.totalCollectionError),
             moneyText(figures.pendingDues, figures.pendingDuesError));
}

QString unreadFiguresText(const DashboardFigures &figures)
{
    QStringList lines;
    for (const auto &[name, error] :
         {std::pair{"The number of students", &figures.totalStudentsError},
          std::pair{"The number of female students", &figures.femaleStudentsError},
          std::pair{"The number of male students", &figures.maleStudentsError},
          std::pair{"Today's collection", &figures.todaysCollectionError},
          std::pair{"The total collection", &figures.totalCollectionError},
          std::pair{"The pending dues", &figures.pendingDuesError}}) {
        if (!error->isEmpty())
            lines << QStringLiteral("%1 could not be read: %2").arg(QLatin1String(name), *error);
    }
    return lines.join(QLatin1Char('\n'));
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
