// The exam routine's SQL: its table, the routine grid of one class and exam type, and saving it.
#include "exams/examschedulesdata.h"

#include "core/masterlists.h"
#include "core/database.h"
#include "core/fieldtext.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace ExamSchedulesData {

// The UNIQUE key is the conflict target of saveRoutine's upsert. subject_code is not part of it,
// so a changed code updates the existing row, while a renamed subject starts a new row.
QString createTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS exam_schedules (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT, "
        "exam_type TEXT, subject_code TEXT, subject_name TEXT, exam_date TEXT, exam_time TEXT, room_no TEXT, "
        "UNIQUE(class_name, exam_type, subject_name))");
}

// Reads the subject list and this class's stored routine as two queries, then joins them in memory
// by subject name.
QList<RoutineRow> loadRoutine(const QSqlDatabase &db, const QString &className, const QString &examType)
{
    // The grid lists every subject whatever its class: the routine is kept
    // per class, but the subject list is the institution's.
    const RowsResult subjects =
        readTrimmedRows(db, QStringLiteral("SELECT subject_code, subject_name FROM subjects ORDER BY subject_code ASC"));

    // What is stored for the class and exam, by subject name (the key).
    const RowsResult stored = readTrimmedRows(
        db,
        QStringLiteral("SELECT subject_name, exam_date, exam_time, room_no FROM exam_schedules "
                       "WHERE class_name = :cls AND exam_type = :exam"),
        {{QStringLiteral(":cls"), className}, {QStringLiteral(":exam"), examType}});
    // The first stored row read for each name is kept; any later row with the same name is
    // ignored.
    QHash<QString, QStringList> byName;
    for (const QStringList &row : stored.rows) {
        if (!byName.contains(row.value(0)))
            byName.insert(row.value(0), row);
    }

    QList<RoutineRow> rows;
    rows.reserve(subjects.rows.size());
    for (const QStringList &subject : subjects.rows) {
        RoutineRow row;
        row.code = subject.value(0);
        row.name = subject.value(1);
        // A subject with nothing stored gets an empty list, so value(1) to value(3) give empty
        // texts. For example, a new subject shows three blank cells.
        const QStringList found = byName.value(row.name);
        row.date = found.value(1);
        row.time = found.value(2);
        row.room = found.value(3);
        rows << row;
    }
    return rows;
}

SaveResult saveRoutine(const QSqlDatabase &db, const QString &className, const QString &examType,
                       const QList<RoutineRow> &rows)
{
    SaveResult result;
    QList<FieldText::Field> typed;
    // Only rows with a date are checked, the same rows the write loop below writes. For example,
    // five subjects with two dates give six fields to check.
    for (const RoutineRow &row : rows) {
        if (row.date.trimmed().isEmpty())
            continue;
        const QString subject = row.name.trimmed();
        // The date is held to the Code rule, the time and room to the Line rule. Each label names
        // the subject, so a refusal says which row's cell failed.
        typed << FieldText::Field{QStringLiteral("exam date of %1").arg(subject), row.date.trimmed(),
                                  FieldText::Kind::Code}
              << FieldText::Field{QStringLiteral("exam time of %1").arg(subject), row.time.trimmed(),
                                  FieldText::Kind::Line}
              << FieldText::Field{QStringLiteral("room of %1").arg(subject), row.room.trimmed(), FieldText::Kind::Line};
    }
    // The check runs before the transaction opens, so a refusal returns with nothing begun or
    // written.
    if (FieldText::refuse(typed, &result))
        return result;
    // A failure to begin is reported with saved still 0 and ok false.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    // One query object is bound again for each row instead of being built per subject.
    QSqlQuery upsert(db);
    const QString sql = QStringLiteral(
        "INSERT INTO exam_schedules (class_name, exam_type, subject_code, subject_name, exam_date, exam_time, room_no) "
        "VALUES (:cls, :exam, :scode, :sname, :edate, :etime, :room) ON CONFLICT(class_name, exam_type, subject_name) "
        "DO UPDATE SET subject_code=:scode, exam_date=:edate, exam_time=:etime, room_no=:room");
    for (const RoutineRow &row : rows) {
        const QString date = row.date.trimmed();
        // The same skip as the check loop, so every field that was written has been checked.
        if (date.isEmpty())
            continue;
        const bool ran = runBound(upsert, sql,
                                  {{QStringLiteral(":cls"), className.trimmed()},
                                   {QStringLiteral(":exam"), examType.trimmed()},
                                   {QStringLiteral(":scode"), row.code.trimmed()},
                                   {QStringLiteral(":sname"), row.name.trimmed()},
                                   {QStringLiteral(":edate"), date},
                                   {QStringLiteral(":etime"), row.time.trimmed()},
                                   {QStringLiteral(":room"), row.room.trimmed()}});
        if (!ran) {
            result.error = upsert.lastError().text();
            // The count returns to 0 because the rollback undoes the rows already written.
            result.saved = 0;
            return result; // the transaction rolls back as it goes out of scope
        }
        ++result.saved;
    }
    // Releases the upsert's statement before the commit, so it does not stay open across the
    // commit.
    upsert.finish();
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        result.saved = 0;
        return result;
    }
    // ok is also true when no row had a date; the caller tells that case apart by saved being 0.
    result.ok = true;
    return result;
}

} // namespace ExamSchedulesData
