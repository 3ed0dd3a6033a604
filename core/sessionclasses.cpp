// The classes a class chooser offers: the class list's, and those the school's records still hold, so a class deleted or renamed stays reachable for its years.
#include "core/sessionclasses.h"

#include "core/masterlists.h"
#include "core/schema.h"

#include <algorithm>

namespace SessionClasses {

namespace {

// The list's names followed by each name the areas' records give that the
// list does not hold, in name order. A read that fails adds nothing: the
// chooser still offers the class list, as it always did.
QStringList withRecorded(const QSqlDatabase &db,
                         const std::function<QStringList(const Schema::Area &)> &recorded)
{
    QStringList names = listed(db);
    QStringList more;
    for (const Schema::Area &area : Schema::programAreas()) {
        for (const QString &name : recorded(area)) {
            const QString trimmed = name.trimmed();
            if (!trimmed.isEmpty() && !names.contains(trimmed) && !more.contains(trimmed))
                more << trimmed;
        }
    }
    std::sort(more.begin(), more.end());
    return names + more;
}

} // namespace

QStringList listed(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT TRIM(class_name) FROM classes WHERE TRIM(IFNULL(class_name, "
                                                "'')) <> '' GROUP BY TRIM(class_name) ORDER BY MIN(id)"));
}

QStringList ofSession(const QSqlDatabase &db, const QString &session)
{
    if (session.trimmed().isEmpty())
        return listed(db);
    return withRecorded(db, [&](const Schema::Area &area) {
        return area.classesOfSession ? area.classesOfSession(db, session.trimmed()) : QStringList();
    });
}

QStringList standingNow(const QSqlDatabase &db)
{
    return withRecorded(db, [&](const Schema::Area &area) {
        return area.classesStandingNow ? area.classesStandingNow(db) : QStringList();
    });
}

} // namespace SessionClasses
