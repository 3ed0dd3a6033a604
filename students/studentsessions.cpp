// The class, section and roll number each student held in each academic session, recorded as they happen.
#include "students/studentsessions.h"

#include "core/masterlists.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace StudentSessions {

namespace {

// A student's current session is recorded when it names one: a record
// without a session (an import of an earlier version, a console's table)
// says nothing of a year.
const char kHoldsSession[] = "%1.admission_no IS NOT NULL AND TRIM(IFNULL(%1.session, '')) <> ''";

QString holdsSession(const char *row)
{
    return QString::fromLatin1(kHoldsSession).arg(QLatin1String(row));
}

// The student `row` (NEW) recorded in the session it holds: the session's
// row made again with the class, section and roll number. (A delete and an
// insert rather than an upsert: the conflict clause of an outer INSERT OR
// REPLACE would override ours.)
QString recordCurrent(const char *row)
{
    return QStringLiteral(
               "DELETE FROM student_sessions WHERE admission_no = %1.admission_no AND academic_session = %1.session; "
               "INSERT INTO student_sessions (admission_no, academic_session, class_name, section_name, roll_no) "
               "SELECT %1.admission_no, %1.session, %1.class, %1.section, %1.roll_no WHERE %2;")
        .arg(QLatin1String(row), holdsSession(row));
}

// The students whose current session is not recorded as they hold it.
const char kUnrecorded[] =
    "FROM student_admissions s WHERE s.admission_no IS NOT NULL AND TRIM(IFNULL(s.session, '')) <> '' "
    "AND NOT EXISTS (SELECT 1 FROM student_sessions r WHERE r.admission_no = s.admission_no "
    "AND r.academic_session = s.session AND r.class_name IS s.class AND r.section_name IS s.section "
    "AND r.roll_no IS s.roll_no)";

const char kOrphaned[] =
    "FROM student_sessions r WHERE NOT EXISTS (SELECT 1 FROM student_admissions s "
    "WHERE s.admission_no = r.admission_no)";

// Records every student's current session as student_admissions holds it
// and drops the rows of students that are gone.
bool catchUp(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    const QStringList statements{
        QStringLiteral("DELETE FROM student_sessions WHERE id IN (SELECT r.id %1)").arg(QLatin1String(kOrphaned)),
        QStringLiteral("INSERT OR REPLACE INTO student_sessions (admission_no, academic_session, class_name, "
                       "section_name, roll_no) SELECT s.admission_no, s.session, s.class, s.section, s.roll_no %1")
            .arg(QLatin1String(kUnrecorded)),
    };
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

QStringList recordStatements()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS student_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "admission_no TEXT NOT NULL, academic_session TEXT NOT NULL, class_name TEXT, "
                       "section_name TEXT, roll_no TEXT, UNIQUE (admission_no, academic_session))"),
        // The students of a class (and section) in a session.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_student_sessions_class "
                       "ON student_sessions (academic_session, class_name, section_name)"),
    };
}

QStringList schemaStatements()
{
    return recordStatements()
        << // The students an INSERT is about to replace, for the moment it runs.
        QStringLiteral("CREATE TABLE IF NOT EXISTS student_sessions_replaced (id INTEGER PRIMARY KEY, "
                       "admission_no TEXT)");
}

QStringList triggerStatements()
{
    // A REPLACE into student_admissions (another tool's) deletes the row it
    // conflicts with, by id or by admission number, without firing the
    // delete trigger: the student holding it is noted before the insert,
    // each by a key look-up, and once the row is in, a noted student that
    // no row holds any more under that id and number is gone, and so are
    // their years (the new row's own session is recorded by the insert
    // trigger, whichever of the two runs first). An INSERT OR IGNORE leaves
    // the note of a student who stays; the next insert clears it and drops
    // nothing.
    return {
        QStringLiteral("CREATE TRIGGER student_sessions_after_insert AFTER INSERT ON student_admissions BEGIN ")
            + recordCurrent("NEW") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_sessions_before_insert BEFORE INSERT ON student_admissions BEGIN "
                       "INSERT OR REPLACE INTO student_sessions_replaced (id, admission_no) "
                       "SELECT id, admission_no FROM student_admissions "
                       "WHERE id = NEW.id OR admission_no = NEW.admission_no; END"),
        QStringLiteral("CREATE TRIGGER student_sessions_gone_after_insert AFTER INSERT ON student_admissions BEGIN "
                       "DELETE FROM student_sessions WHERE admission_no IN (SELECT n.admission_no FROM "
                       "student_sessions_replaced n WHERE NOT EXISTS (SELECT 1 FROM student_admissions a "
                       "WHERE a.id = n.id AND a.admission_no IS n.admission_no)) "
                       "AND NOT (admission_no = NEW.admission_no AND academic_session IS NEW.session); "
                       "DELETE FROM student_sessions_replaced; END"),
        // A new admission number takes the student's rows along (a row left
        // under it by a student gone without a trigger makes room first).
        QStringLiteral("CREATE TRIGGER student_sessions_after_update AFTER UPDATE OF admission_no, session, class, "
                       "section, roll_no ON student_admissions BEGIN "
                       "DELETE FROM student_sessions WHERE admission_no = NEW.admission_no "
                       "AND NEW.admission_no IS NOT OLD.admission_no; "
                       "UPDATE student_sessions SET admission_no = NEW.admission_no "
                       "WHERE admission_no = OLD.admission_no AND NEW.admission_no IS NOT OLD.admission_no; ")
            + recordCurrent("NEW") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER student_sessions_after_delete AFTER DELETE ON student_admissions "
                       "BEGIN DELETE FROM student_sessions WHERE admission_no = OLD.admission_no; END"),
    };
}

namespace {

// name -> stored SQL of the record's triggers present; false with *error
// when they could not be read.
bool presentTriggers(const QSqlDatabase &db, QHash<QString, QString> *present, QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                   "AND name LIKE 'student!_sessions!_%' ESCAPE '!'"))) {
        if (error)
            *error = query.lastError();
        return false;
    }
    while (query.next())
        present->insert(query.value(0).toString(), query.value(1).toString());
    return true;
}

// The record is complete while all its triggers stand as written here,
// since they see every write.
bool triggersStand(const QHash<QString, QString> &present)
{
    const QStringList statements = triggerStatements();
    bool complete = present.size() == statements.size();
    for (const QString &statement : statements)
        complete = complete && present.value(statement.section(QLatin1Char(' '), 2, 2)) == statement;
    return complete;
}

} // namespace

bool isComplete(const QSqlDatabase &db)
{
    QHash<QString, QString> present;
    return presentTriggers(db, &present, nullptr) && triggersStand(present);
}

bool ensure(const QSqlDatabase &db, QSqlError *error)
{
    const QStringList statements = triggerStatements();
    QHash<QString, QString> present;
    if (!presentTriggers(db, &present, error))
        return false;
    if (triggersStand(present))
        return true;
    QSqlQuery query(db);

    // Students may have been written while the record was not kept: the
    // triggers are made again and each student's current session caught up,
    // in a savepoint of its own (inside the caller's transaction, if any).
    auto run = [&](const QString &statement) {
        if (query.exec(statement))
            return true;
        if (error)
            *error = query.lastError();
        return false;
    };
    if (!run(QStringLiteral("SAVEPOINT student_sessions")))
        return false;
    bool made = true;
    for (auto it = present.cbegin(); made && it != present.cend(); ++it)
        made = run(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(it.key()));
    for (const QString &statement : schemaStatements() + statements) {
        if (made)
            made = run(statement);
    }
    made = made && catchUp(db, error) && run(QStringLiteral("RELEASE student_sessions"));
    if (!made) {
        query.exec(QStringLiteral("ROLLBACK TO student_sessions"));
        query.exec(QStringLiteral("RELEASE student_sessions"));
    }
    return made;
}

QStringList classesOfSession(const QSqlDatabase &db, const QString &session)
{
    // Through the index that begins with the session.
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT TRIM(class_name) FROM student_sessions "
                                            "WHERE academic_session = :ses"),
                             {{QStringLiteral(":ses"), session}});
}

QStringList classesStandingNow(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT TRIM(class) FROM student_admissions"));
}

} // namespace StudentSessions
