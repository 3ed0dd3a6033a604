// The identity card screen's rules and SQL: categories, the design a card gets, the card holder's record and the stored default design.
#include "staff/idcarddata.h"

#include "core/fieldtext.h"
#include "staff/staffmasterdata.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace IdCardData {

namespace {

// The categories are compared by exact text in designForCategory, departmentForCategory and
// categoryMatchesFilter. A text in another case, such as "academic", gets the fallbacks.
const QString kAcademic = QStringLiteral("ACADEMIC");
const QString kAdministration = QStringLiteral("ADMINISTRATION");
const QString kTechnical = QStringLiteral("TECHNICAL");
const QString kOperations = QStringLiteral("OPERATIONS");
const QString kStandard = QStringLiteral("STANDARD");

// The text of a column, trimmed; empty when the result has no such column.
QString columnText(const QSqlRecord &row, const QString &column)
{
    // The record comes from SELECT *, so a column the table lacks reads as empty instead of a
    // value from the wrong index.
    return row.indexOf(column) < 0 ? QString() : row.value(column).toString().trimmed();
}

} // namespace

QString createSettingsStatement()
{
    // setting_key is the primary key, so the INSERT OR REPLACE in saveDefaultTemplate overwrites
    // the one default_id_template row instead of adding another.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS app_settings (setting_key TEXT PRIMARY KEY, setting_value TEXT)");
}

QString detectCategory(const QString &designation)
{
    struct Group
    {
        QStringList keywords;
        const QString &category;
    };
    // Group order decides ties, and keywords match inside words. "Systems Administrator" hits
    // "admin" before "system" and gives ADMINISTRATION; "Collaborator" contains "lab" and gives
    // TECHNICAL.
    static const QList<Group> groups = {
        {{QStringLiteral("professor"), QStringLiteral("teacher"), QStringLiteral("dean")}, kAcademic},
        {{QStringLiteral("clerk"), QStringLiteral("admin"), QStringLiteral("doctor")}, kAdministration},
        {{QStringLiteral("lab"), QStringLiteral("tech"), QStringLiteral("system")}, kTechnical},
        {{QStringLiteral("peon"), QStringLiteral("support"), QStringLiteral("security")}, kOperations},
    };
    // An empty or blank designation matches no keyword and gives STANDARD.
    const QString text = designation.trimmed().toLower();
    for (const Group &group : groups) {
        for (const QString &keyword : group.keywords) {
            if (text.contains(keyword))
                return group.category;
        }
    }
    return kStandard;
}

int designForCategory(const QString &category)
{
    if (category == kAdministration)
        return 2;
    if (category == kOperations)
        return 3;
    if (category == kTechnical)
        return 4;
    return 1;
}

QString departmentForCategory(const QString &category)
{
    return category == kAcademic ? QStringLiteral("Academic Sciences") : QStringLiteral("General Dept");
}

int effectiveDesign(int layoutIndex, const QString &category)
{
    // Index 0 (Auto), or any value outside 1 to 4 such as -1, falls back to the category.
    // effectiveDesign(0, "TECHNICAL") is 4; effectiveDesign(2, "TECHNICAL") is 2.
    if (layoutIndex >= 1 && layoutIndex <= 4)
        return layoutIndex;
    return designForCategory(category);
}

QStringList roleFilters()
{
    return {QStringLiteral("All Categories"), QStringLiteral("Academic Staff"), QStringLiteral("Administrative Staff"),
            QStringLiteral("Technical Staff")};
}

bool categoryMatchesFilter(const QString &category, const QString &filterText)
{
    // OPERATIONS and STANDARD staff have no filter of their own and show only under a filter that
    // falls through to true.
    const QString filter = filterText.trimmed();
    if (filter == QLatin1String("Academic Staff"))
        return category == kAcademic;
    if (filter == QLatin1String("Administrative Staff"))
        return category == kAdministration;
    if (filter == QLatin1String("Technical Staff"))
        return category == kTechnical;
    return true;
}

bool loadActiveStaff(const QSqlDatabase &db, QList<ListedStaff> *staff)
{
    // The list is cleared first, so a failed read leaves it empty as well as returning false.
    staff->clear();
    // The staff register's own list of the Active staff, oldest first.
    const RowsResult read = StaffMasterData::loadActiveStaff(db);
    if (!read.ok)
        return false;
    for (const QStringList &row : read.rows)
        staff->append({row.value(0), row.value(1), row.value(2)});
    return true;
}

bool loadCardHolder(const QSqlDatabase &db, const QString &id, CardHolder *holder)
{
    QSqlQuery query(db);
    // A failed query or an unknown id returns false before holder is touched, so it keeps its
    // previous contents.
    if (!runBound(query, QStringLiteral("SELECT * FROM staff_master WHERE id = :id"), {{QStringLiteral(":id"), id}})
        || !query.next())
        return false;

    const QSqlRecord row = query.record();
    holder->name = columnText(row, QStringLiteral("staff_name"));
    holder->designation = columnText(row, QStringLiteral("designation"));
    holder->mobile = columnText(row, QStringLiteral("mobile"));
    holder->dob = columnText(row, QStringLiteral("dob"));
    holder->bloodGroup = columnText(row, QStringLiteral("blood_group"));
    holder->email = columnText(row, QStringLiteral("email"));
    // A missing photo column, like a NULL one, leaves the photo empty.
    holder->photo = row.indexOf(QStringLiteral("photo")) < 0 ? QByteArray()
                                                              : row.value(QStringLiteral("photo")).toByteArray();
    return true;
}

QString textRefusal(const CardHolder &holder)
{
    using FieldText::Kind;
    return FieldText::refusal({{QStringLiteral("staff name"), holder.name, Kind::PersonName},
                               {QStringLiteral("designation"), holder.designation, Kind::Line},
                               {QStringLiteral("mobile"), holder.mobile, Kind::Phone},
                               {QStringLiteral("date of birth"), holder.dob, Kind::Code},
                               {QStringLiteral("blood group"), holder.bloodGroup, Kind::Line},
                               {QStringLiteral("email"), holder.email, Kind::Email}});
}

int loadDefaultTemplate(const QSqlDatabase &db, int count)
{
    QSqlQuery query(db);
    if (!runBound(query,
                  QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = 'default_id_template'"))
        || !query.next())
        return -1;
    // " 3 " reads as 3. With count 5, a stored "7" gives -1. Text such as "abc" reads as 0, which
    // is in range whenever count is at least 1. A count of 0 always gives -1.
    const int value = query.value(0).toString().trimmed().toInt(); // not a number: 0
    return value >= 0 && value < count ? value : -1;
}

WriteResult saveDefaultTemplate(const QSqlDatabase &db, int layoutIndex)
{
    // The index is written as text with no range check; loadDefaultTemplate checks it against
    // count when it is read back.
    return execWrite(db,
                     QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, setting_value) "
                                    "VALUES ('default_id_template', :val)"),
                     {{QStringLiteral(":val"), QString::number(layoutIndex)}});
}

} // namespace IdCardData
