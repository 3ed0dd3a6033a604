// The marks table's shape and its rows' academic sessions: an older file's table made again with a session on every row.
#include "exams/markssessions.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/schema.h"
#include "exams/exammarks.h"

#include <QSqlQuery>
#include <QVariant>

namespace MarksSessions {

namespace {

const char kTable[] = "marks_entry";
// The new table is made under this name and renamed once it holds the rows.
const char kPlacing[] = "marks_entry_placing";

// The columns of marks_entry as the file holds them, in small letters;
// empty when it cannot be read.
QStringList tableColumns(const QSqlDatabase &db)
{
    QStringList columns;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(kTable))))
        return columns;
    while (query.next())
        columns << query.value(1).toString().toLower();
    return columns;
}

bool holdsSessions(const QSqlDatabase &db)
{
    return tableColumns(db).contains(QStringLiteral("academic_session"));
}

bool run(QSqlQuery &query, const QString &sql, const Bindings &values, QSqlError *error)
{
    if (runBound(query, sql, values))
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

// Whether the table holds rows without a session; false with *error when
// the look fails.
bool lookForUnplaced(const QSqlDatabase &db, bool *unplaced, QSqlError *error)
{
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT EXISTS (SELECT 1 FROM marks_entry WHERE academic_session IS NULL)"), {},
             error))
        return false;
    // EXISTS gives one row.
    *unplaced = query.next() && query.value(0).toBool();
    return true;
}

// The table made again: a new table, every row copied with its session (the
// first session where it has none), the rows that lose their place kept
// aside, the old table dropped and the new one renamed, then its index and
// trigger. Rows are copied in the order they were written; where two hold
// one paper of a student in one session, the later replaces the earlier
// unless the earlier stands under the student's own section and the later
// does not, as the master marksheet chose between them.
bool makeTableAgain(const QSqlDatabase &db, const QString &firstSession, QSqlError *error)
{
    const QStringList present = tableColumns(db);
    static const QStringList columns{
        QStringLiteral("student_id"),  QStringLiteral("class_name"),   QStringLiteral("section_name"),
        QStringLiteral("exam_type"),   QStringLiteral("subject_code"), QStringLiteral("subject_name"),
        QStringLiteral("max_marks"),   QStringLiteral("pass_marks"),   QStringLiteral("obtained_marks")};
    // The file's own columns; one an earlier table lacked reads as NULL.
    QStringList selected;
    for (const QString &column : columns)
        selected << (present.contains(column) ? QStringLiteral("m.") + column : QStringLiteral("NULL"));
    const QString session = present.contains(QStringLiteral("academic_session"))
        ? QStringLiteral("COALESCE(m.academic_session, :first)")
        : QStringLiteral(":first");
    const QString copied = QStringLiteral("m.id, %1, %2").arg(selected.join(QStringLiteral(", ")), session);
    QStringList updates;
    for (const QString &column : QStringList{QStringLiteral("id")} + columns)
        updates << QStringLiteral("%1 = excluded.%1").arg(column);
    // The student's own section as the admission row holds it now.
    const auto ownSection = [](const QString &row) {
        return QStringLiteral("(TRIM(IFNULL(%1.section_name, '')) = (SELECT TRIM(IFNULL(s.section, '')) "
                              "FROM student_admissions s WHERE s.admission_no = %1.student_id))")
            .arg(row);
    };
    const QString table = QLatin1String(kTable);
    const QString placing = QLatin1String(kPlacing);
    QString newTable = ExamMarks::createTableStatement();
    newTable.replace(QStringLiteral("EXISTS %1 (").arg(table), QStringLiteral("EXISTS %1 (").arg(placing));

    QSqlQuery query(db);
    qint64 sequence = -1;
    if (hasTable(db, QStringLiteral("sqlite_sequence"))) {
        if (!run(query, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :name"),
                 {{QStringLiteral(":name"), table}}, error))
            return false;
        if (query.next())
            sequence = query.value(0).toLongLong();
        query.finish();
    }
    const Bindings first{{QStringLiteral(":first"), firstSession}};
    return run(query, QStringLiteral("DROP TABLE IF EXISTS %1").arg(placing), {}, error)
        && run(query, newTable, {}, error)
        && run(query,
               QStringLiteral("INSERT INTO %1 (id, %2, academic_session) SELECT %3 FROM %4 m WHERE true ORDER BY m.id "
                              "ON CONFLICT (academic_session, class_name, student_id, exam_type, subject_name) "
                              "DO UPDATE SET %5 WHERE NOT (%6 AND NOT %7)")
                   .arg(placing, columns.join(QStringLiteral(", ")), copied, table,
                        updates.join(QStringLiteral(", ")), ownSection(placing), ownSection(QStringLiteral("excluded"))),
               first, error)
        && run(query, setAsideTableStatement(), {}, error)
        && run(query,
               QStringLiteral("INSERT INTO marks_entry_set_aside (marks_id, %1, academic_session) SELECT %2 FROM %3 m "
                              "WHERE NOT EXISTS (SELECT 1 FROM %4 p WHERE p.id = m.id)")
                   .arg(columns.join(QStringLiteral(", ")), copied, table, placing),
               first, error)
        && run(query, QStringLiteral("DROP TABLE %1").arg(table), {}, error)
        && run(query, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(placing, table), {}, error)
        // The numbers the old table gave stay given.
        && (sequence < 0
            || run(query, QStringLiteral("UPDATE sqlite_sequence SET seq = :seq WHERE name = :name AND seq < :seq"),
                   {{QStringLiteral(":seq"), sequence}, {QStringLiteral(":name"), table}}, error))
        && run(query, ExamMarks::classIndexStatement(), {}, error)
        && run(query, placingTriggerStatement(), {}, error);
}

} // namespace

QString earlierTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS marks_entry (id INTEGER PRIMARY KEY AUTOINCREMENT, student_id TEXT, class_name "
        "TEXT, section_name TEXT, exam_type TEXT, subject_code TEXT, subject_name TEXT, max_marks REAL, pass_marks "
        "REAL, obtained_marks REAL, UNIQUE(student_id, class_name, section_name, exam_type, subject_name))");
}

QString earlierClassIndexStatement()
{
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_marks_entry_class_exam ON marks_entry (class_name, exam_type, subject_name)");
}

QString setAsideTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS marks_entry_set_aside (id INTEGER PRIMARY KEY AUTOINCREMENT, marks_id INTEGER, "
        "student_id TEXT, class_name TEXT, section_name TEXT, exam_type TEXT, subject_code TEXT, subject_name TEXT, "
        "max_marks REAL, pass_marks REAL, obtained_marks REAL, academic_session TEXT)");
}

QString placingTriggerStatement()
{
    return QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS marks_entry_session_placed AFTER INSERT ON marks_entry "
               "WHEN NEW.academic_session IS NULL BEGIN UPDATE marks_entry SET academic_session = "
               "(SELECT setting_value FROM app_settings WHERE setting_key = '%1') WHERE id = NEW.id; END")
        .arg(QLatin1String(kFirstSessionKey));
}

void makeSchema(const QSqlDatabase &db)
{
    Schema::runSchemaStatements(db, {ExamMarks::createTableStatement(), setAsideTableStatement()});
    // On an earlier version's table the index names a column it lacks, and
    // the trigger would refuse every row written: both come with the table
    // made again.
    if (holdsSessions(db))
        Schema::runSchemaStatements(db, {ExamMarks::classIndexStatement(), placingTriggerStatement()});
}

QString firstSession(const QSqlDatabase &db)
{
    const QStringList read = readTrimmedColumn(
        db, QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = :key"),
        {{QStringLiteral(":key"), QLatin1String(kFirstSessionKey)}});
    return read.value(0);
}

bool recordsNeeded(const QSqlDatabase &db)
{
    if (firstSession(db).isEmpty() || !holdsSessions(db))
        return true;
    // A failed look counts as needed: the work then runs and reports.
    bool unplaced = true;
    return !lookForUnplaced(db, &unplaced, nullptr) || unplaced;
}

bool makeRecords(const QSqlDatabase &db, QSqlError *error)
{
    QString first = firstSession(db);
    if (first.isEmpty()) {
        first = AcademicSession::profileSession(db, Clock::today());
        QSqlQuery query(db);
        if (!run(query,
                 QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, setting_value) VALUES (:key, :value)"),
                 {{QStringLiteral(":key"), QLatin1String(kFirstSessionKey)}, {QStringLiteral(":value"), first}}, error))
            return false;
    }
    if (holdsSessions(db)) {
        bool unplaced = false;
        if (!lookForUnplaced(db, &unplaced, error))
            return false;
        if (!unplaced)
            return true;
    }
    return makeTableAgain(db, first, error);
}

} // namespace MarksSessions
