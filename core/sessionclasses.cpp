// The classes a class chooser offers: the class list's, and those the school's records still hold, so a class deleted or renamed stays reachable for its years.
#include "core/sessionclasses.h"

#include "core/masterlists.h"

namespace SessionClasses {

namespace {

// The list's names followed by each name the read gives that the list does
// not hold. A read that fails adds nothing: the chooser still offers the
// class list, as it always did.
QStringList withRecorded(const QSqlDatabase &db, const QString &sql, const Bindings &values = {})
{
    QStringList names = listed(db);
    for (const QString &name : readTrimmedColumn(db, sql, values)) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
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
    // Each through the index that begins with the session.
    return withRecorded(db,
                        QStringLiteral("SELECT TRIM(class_name) AS name FROM student_sessions WHERE academic_session = "
                                       ":ses UNION SELECT TRIM(class_name) FROM marks_entry WHERE academic_session = "
                                       ":ses2 ORDER BY name"),
                        {{QStringLiteral(":ses"), session.trimmed()}, {QStringLiteral(":ses2"), session.trimmed()}});
}

QStringList standingNow(const QSqlDatabase &db)
{
    return withRecorded(db, QStringLiteral("SELECT DISTINCT TRIM(class) AS name FROM student_admissions ORDER BY name"));
}

} // namespace SessionClasses
