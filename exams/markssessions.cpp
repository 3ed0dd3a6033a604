// The marks table's shape and its rows' academic sessions: an older file's table made again with a session on every row.
#include "exams/markssessions.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "exams/exammarks.h"

#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QVariant>

namespace MarksSessions {

namespace {

const char kTable[] = "marks_entry";
// The new table is made under this name and renamed once it holds the rows.
const char kPlacing[] = "marks_entry_placing";
// Where the first start places an older file's rows, by student and class,
// for the copy to read (a temporary table, gone with the connection).
const char kPlacedSessions[] = "marks_placed_sessions";
// The operator's note of what the first start placed where, until it has
// been shown.
const char kNoticeKey[] = "marks_placed_notice";

// The columns of a table (marks_entry unless named) as the file holds them,
// in small letters; empty when it cannot be read.
QStringList tableColumns(const QSqlDatabase &db, const QString &table = QLatin1String(kTable))
{
    QStringList columns;
    QSqlQuery query(db);
    // The names are the program's own, never input.
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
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

bool writeSetting(const QSqlDatabase &db, const QString &key, const QString &value, QSqlError *error)
{
    QSqlQuery query(db);
    return run(query,
               QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, setting_value) VALUES (:key, :value)"),
               {{QStringLiteral(":key"), key}, {QStringLiteral(":value"), value}}, error);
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

// Where the first start places an older file's rows of one student and
// class (see makeRecords): keyed by the values the rows hold.
struct Placing
{
    QVariant studentId;
    QVariant className;
    QString session;
};

// The sessions the rows without one of an older file belong to, by student
// and class, for the pairs placed elsewhere than the first session (the
// others stay in it), and whether a student's own year stood in for the
// first session. Reads only; false with *error when a read fails.
bool placeByClasses(const QSqlDatabase &db, const QString &first, bool tableHoldsSessions, QList<Placing> *placed,
                    bool *ownYearsTaken, QSqlError *error)
{
    // Nothing before a session that names no years; nothing to place by
    // without the student and class of each row, or each student's class.
    const QStringList marks = tableColumns(db);
    const QStringList students = tableColumns(db, QStringLiteral("student_admissions"));
    if (AcademicSession::previous(first).isEmpty() || !marks.contains(QStringLiteral("student_id"))
        || !marks.contains(QStringLiteral("class_name")) || !students.contains(QStringLiteral("admission_no"))
        || !students.contains(QStringLiteral("class")))
        return true;

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The classes in the order they were added, each name once.
    QHash<QString, int> position;
    if (!run(query,
             QStringLiteral("SELECT TRIM(class_name) FROM classes WHERE TRIM(IFNULL(class_name, '')) <> '' "
                            "GROUP BY TRIM(class_name) ORDER BY MIN(id)"),
             {}, error))
        return false;
    while (query.next())
        position.insert(query.value(0).toString(), int(position.size()));
    query.finish();

    // The sessions before the first in which the record of each student's
    // years holds the student in a class (a file that kept the record before
    // it kept the marks' sessions), latest first.
    QHash<QPair<QString, QString>, QStringList> recorded;
    if (hasTable(db, QStringLiteral("student_sessions"))) {
        if (!run(query,
                 QStringLiteral("SELECT admission_no, TRIM(class_name), academic_session FROM student_sessions "
                                "WHERE academic_session < :first AND academic_session GLOB "
                                "'[0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9]' ORDER BY academic_session DESC"),
                 {{QStringLiteral(":first"), first}}, error))
            return false;
        while (query.next()) {
            const QString session = query.value(2).toString();
            if (AcademicSession::firstDay(session))
                recorded[{query.value(0).toString(), query.value(1).toString()}].append(session);
        }
        query.finish();
    }

    // Each student and class the rows without a session hold, with the class
    // the student is in now (NULL for a student no longer on the roll) and
    // the session the student's record names, where the file keeps one.
    const bool recordsSessions = students.contains(QStringLiteral("session"));
    if (!run(query,
             QStringLiteral("SELECT DISTINCT m.student_id, m.class_name, s.class, %1 FROM %2 m "
                            "JOIN student_admissions s ON s.admission_no = m.student_id%3")
                 .arg(recordsSessions ? QStringLiteral("s.session") : QStringLiteral("NULL"), QLatin1String(kTable),
                      tableHoldsSessions ? QStringLiteral(" WHERE m.academic_session IS NULL") : QString()),
             {}, error))
        return false;
    while (query.next()) {
        const QString student = query.value(0).toString();
        const QString rowClass = query.value(1).toString().trimmed();
        const QString present = query.value(2).toString().trimmed();
        // A row that names no class, and a row of a student whose record
        // holds none, stay in the first session.
        if (rowClass.isEmpty() || present.isEmpty())
            continue;
        // The year the student's record holds the present class in: the
        // session it names when that comes before the first (a student who
        // left then and is kept on the roll has no later years here), else
        // the first session, the year an older file's marks were typed in.
        QString own = query.value(3).toString().trimmed();
        if (AcademicSession::compare(own, first) != AcademicSession::Order::Earlier)
            own = first;
        QString session;
        if (rowClass == present) {
            // A row of the class the student sits (a repeater's too: nothing
            // in the row tells his two years apart) stays in that year.
            if (own == first)
                continue;
            session = own;
        } else {
            // The latest earlier year the record of the student's years
            // holds the student in that class.
            for (const QString &recordedSession : recorded.value({student, rowClass})) {
                if (recordedSession < own) {
                    session = recordedSession;
                    break;
                }
            }
        }
        if (session.isEmpty()) {
            const auto rowAt = position.constFind(rowClass);
            const auto presentAt = position.constFind(present);
            if (rowAt != position.constEnd() && presentAt != position.constEnd() && *rowAt < *presentAt) {
                // One class before the present one: the year before; two
                // classes before: two years before, and so on.
                session = own;
                for (int step = *rowAt; step < *presentAt && !session.isEmpty(); ++step)
                    session = AcademicSession::previous(session);
            }
        }
        // A class the order does not put before the present one.
        if (session.isEmpty())
            session = AcademicSession::previous(own);
        if (own != first)
            *ownYearsTaken = true;
        placed->append({query.value(0), query.value(1), session});
    }
    return true;
}

// The words the first start leaves for the operator: how many of an older
// file's rows it placed in each session, and by what rule.
QString placementNotice(const QList<QPair<QString, qint64>> &counts, const QString &first, bool ownYearsTaken)
{
    QStringList lines;
    for (const auto &[session, rows] : counts)
        lines << QStringLiteral("%1: %2 %3").arg(session).arg(rows).arg(rows == 1 ? QStringLiteral("row")
                                                                                  : QStringLiteral("rows"));
    QString notice =
        QStringLiteral("The marks an earlier version of the program kept carried no school year. Each row has "
                       "now been placed in one:\n\n%1\n\n"
                       "A row of a class the student no longer sits went to the latest earlier year the "
                       "student's record shows in that class; failing that, by the order of the classes, to the "
                       "year before %2 for the class before the student's present one, two years before for two "
                       "classes before, and so on; failing that, to the year before %2. Rows of the class a "
                       "student sits now, and of students no longer on the roll, stay in %2.")
            .arg(lines.join(QLatin1Char('\n')), first);
    if (ownYearsTaken)
        notice += QStringLiteral(" A student whose record names an earlier year than %1 (one who left then and is "
                                 "kept on the roll) was placed from that year instead: the rows of the class the "
                                 "record holds stay in it, and earlier classes count back from it.")
                      .arg(first);
    return notice;
}

// The table made again: a new table, every row copied with its session (the
// first session where it has none), the rows that lose their place kept
// aside, the old table dropped and the new one renamed, then its index and
// trigger. Rows are copied in the order they were written; where two hold
// one paper of a student in one session, the later replaces the earlier
// unless the earlier stands under the student's own section and the later
// does not, as the master marksheet chose between them.
bool makeTableAgain(const QSqlDatabase &db, const QString &firstSession, const QList<Placing> &placed,
                    QList<QPair<QString, qint64>> *counts, QSqlError *error)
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
    // A row's session: its own, else where the first start placed its
    // student and class, else the first session.
    const bool heldSessions = present.contains(QStringLiteral("academic_session"));
    QStringList sessionOrder;
    if (heldSessions)
        sessionOrder << QStringLiteral("m.academic_session");
    if (!placed.isEmpty())
        sessionOrder << QStringLiteral("(SELECT p.academic_session FROM temp.%1 p WHERE p.student_id = m.student_id "
                                       "AND p.class_name = m.class_name)")
                            .arg(QLatin1String(kPlacedSessions));
    sessionOrder << QStringLiteral(":first");
    const QString session = sessionOrder.size() == 1
        ? sessionOrder.constFirst()
        : QStringLiteral("COALESCE(%1)").arg(sessionOrder.join(QStringLiteral(", ")));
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
    if (!placed.isEmpty()) {
        if (!run(query, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(kPlacedSessions)), {}, error)
            || !run(query,
                    // Keyed as the copy looks a row's student and class up in it.
                    QStringLiteral("CREATE TEMP TABLE %1 (student_id TEXT, class_name TEXT, academic_session TEXT, "
                                   "PRIMARY KEY (student_id, class_name))")
                        .arg(QLatin1String(kPlacedSessions)),
                    {}, error))
            return false;
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT OR REPLACE INTO temp.%1 (student_id, class_name, academic_session) "
                                           "VALUES (?, ?, ?)")
                                .arg(QLatin1String(kPlacedSessions)))) {
            if (error)
                *error = insert.lastError();
            return false;
        }
        for (const Placing &one : placed) {
            insert.bindValue(0, one.studentId);
            insert.bindValue(1, one.className);
            insert.bindValue(2, one.session);
            if (!insert.exec()) {
                if (error)
                    *error = insert.lastError();
                return false;
            }
        }
    }
    const Bindings first{{QStringLiteral(":first"), firstSession}};
    // How many of the rows that had no session each session now holds.
    const auto countPlaced = [&] {
        if (!counts)
            return true;
        if (!run(query,
                 QStringLiteral("SELECT p.academic_session, COUNT(*) FROM %1 p JOIN %2 m ON m.id = p.id%3 "
                                "GROUP BY p.academic_session ORDER BY p.academic_session DESC")
                     .arg(placing, table,
                          heldSessions ? QStringLiteral(" WHERE m.academic_session IS NULL") : QString()),
                 {}, error))
            return false;
        while (query.next())
            counts->append({query.value(0).toString(), query.value(1).toLongLong()});
        query.finish();
        return true;
    };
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
        && countPlaced()
        && (placed.isEmpty()
            || run(query, QStringLiteral("DROP TABLE temp.%1").arg(QLatin1String(kPlacedSessions)), {}, error))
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
    // The older file's own first start places its rows by the class order;
    // a row written without a session since (by another tool) belongs to the
    // first session, as the trigger puts it.
    const bool firstStart = first.isEmpty();
    if (firstStart) {
        first = AcademicSession::profileSession(db, Clock::today());
        if (!writeSetting(db, QLatin1String(kFirstSessionKey), first, error))
            return false;
    }
    const bool tableHoldsSessions = holdsSessions(db);
    if (tableHoldsSessions) {
        bool unplaced = false;
        if (!lookForUnplaced(db, &unplaced, error))
            return false;
        if (!unplaced)
            return true;
    }
    QList<Placing> placed;
    bool ownYearsTaken = false;
    if (firstStart && !placeByClasses(db, first, tableHoldsSessions, &placed, &ownYearsTaken, error))
        return false;
    QList<QPair<QString, qint64>> counts;
    if (!makeTableAgain(db, first, placed, firstStart ? &counts : nullptr, error))
        return false;
    // Said once, after the start (tellPlacement).
    return counts.isEmpty()
        || writeSetting(db, QLatin1String(kNoticeKey), placementNotice(counts, first, ownYearsTaken), error);
}

QString untoldPlacement(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return QString();
    return readTrimmedColumn(db, QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = :key"),
                             {{QStringLiteral(":key"), QLatin1String(kNoticeKey)}})
        .value(0);
}

void tellPlacement(QWidget *parent, const QSqlDatabase &db)
{
    const QString notice = untoldPlacement(db);
    if (notice.isEmpty())
        return;
    Prompts::information(parent, QStringLiteral("Marks Placed in Their Years"), notice);
    // A note that could not be marked as told is shown again at the next
    // start, never lost.
    QSqlQuery query(db);
    runBound(query, QStringLiteral("DELETE FROM app_settings WHERE setting_key = :key"),
             {{QStringLiteral(":key"), QLatin1String(kNoticeKey)}});
}

QStringList classesOfSession(const QSqlDatabase &db, const QString &session)
{
    // Through the index that begins with the session.
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT TRIM(class_name) FROM marks_entry WHERE academic_session = :ses"),
                             {{QStringLiteral(":ses"), session}});
}

} // namespace MarksSessions
