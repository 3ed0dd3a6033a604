// The timetables' reads and writes: class choices, teacher look-up, slots, saved class sections, a teacher's week.
#include "academic/timetabledata.h"

#include "core/masterlists.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace TimetableData {

// The CREATE statement's text is kept in Schema::ClassTimetables and is only turned into a QString
// here.
QString createClassTimetablesStatement()
{
    return QString::fromLatin1(Schema::ClassTimetables);
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT class_name FROM classes ORDER BY id ASC"));
}

// DISTINCT lists a section once even when several rows name it for the class, and the class text
// goes in as a bound value rather than into the SQL string.
QStringList loadSections(const QSqlDatabase &db, const QString &className)
{
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT section_name FROM sections_table "
                                            "WHERE class_name = :cls ORDER BY section_name ASC"),
                             {{QStringLiteral(":cls"), className}});
}

// Built the same way as the section list: DISTINCT subject names of the one class, bound on :cls.
QStringList loadSubjects(const QSqlDatabase &db, const QString &className)
{
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT subject_name FROM subjects "
                                            "WHERE class_name = :cls ORDER BY subject_name ASC"),
                             {{QStringLiteral(":cls"), className}});
}

std::optional<QString> allocatedTeacher(const QSqlDatabase &db, const QString &className,
                                        const QString &sectionName, const QString &subject)
{
    QSqlQuery query(db);
    // A query that fails to run and one that finds no mapping both give nullopt. When several
    // mappings match, LIMIT 1 keeps the first row the driver returns.
    if (!runBound(query,
                  QStringLiteral("SELECT teacher_name FROM subject_teacher_mapping WHERE class_name = :cls "
                                 "AND section_name = :sec AND subject_name = :sub LIMIT 1"),
                  {{QStringLiteral(":cls"), className},
                   {QStringLiteral(":sec"), sectionName},
                   {QStringLiteral(":sub"), subject}})
        || !query.next())
        return std::nullopt;
    // The optional can hold an empty string when the stored name is blank; hasPlaceableTeacher
    // rejects that later.
    return query.value(0).toString().trimmed();
}

// The day is lower-cased so that it matches dayNames and dayColumn can find it again when the week
// is read back. For example, "Monday " with period choice 4 becomes day "monday" and row 5.
Slot slotFromChoices(const QString &classText, const QString &sectionText, const QString &dayText,
                     int periodChoice, const QString &subjectText, const QString &teacherText)
{
    Slot slot;
    slot.className = classText.trimmed();
    slot.sectionName = sectionText.trimmed();
    slot.dayName = dayText.toLower().trimmed();
    slot.periodIndex = TimetableGrid::periodIndexForChoice(periodChoice);
    slot.subject = subjectText.trimmed();
    slot.teacher = teacherText.trimmed();
    return slot;
}

// The subject is checked first. For example, subject "Physics" with teacher "--- Unassigned
// Subject ---" gives false, and so does an empty subject whatever the teacher.
bool hasPlaceableTeacher(const Slot &slot)
{
    if (slot.subject.isEmpty() || slot.subject == kSelectSubject)
        return false;
    return !(slot.teacher.isEmpty() || slot.teacher == kSelectTeacher || slot.teacher == kUnassignedSubject);
}

SaveResult saveSlot(const QSqlDatabase &db, const Slot &slot)
{
    SaveResult result;
    using FieldText::Kind;
    // When refuse reports a refusal, the result it filled in is returned before any transaction
    // opens, so nothing is read or written. The day and period are not checked here.
    if (FieldText::refuse({{QStringLiteral("class"), slot.className, Kind::ClassName},
                           {QStringLiteral("section"), slot.sectionName, Kind::SectionName},
                           {QStringLiteral("subject"), slot.subject, Kind::Name},
                           {QStringLiteral("teacher's name"), slot.teacher, Kind::PersonName}},
                          &result))
        return result;
    // The key binds only the four columns that pick one cell, which are all the SELECT names. The
    // full set adds subject and teacher for the UPDATE or INSERT.
    const Bindings key{{QStringLiteral(":cls"), slot.className},
                                              {QStringLiteral(":sec"), slot.sectionName},
                                              {QStringLiteral(":day"), slot.dayName},
                                              {QStringLiteral(":pIdx"), slot.periodIndex}};
    Bindings all = key;
    all << qMakePair(QStringLiteral(":sub"), QVariant(slot.subject))
        << qMakePair(QStringLiteral(":teach"), QVariant(slot.teacher));

    // The look-up and the write run in one transaction so that two saves of
    // the same cell can never both insert.
    ScopedTransaction tx(db);
    // If no transaction can start, the function returns before the look-up, with ok false and the
    // transaction's error text.
    if (!tx.isActive()) {
        result.error = tx.errorText();
        return result;
    }

    QSqlQuery lookup(db);
    // updated is true only when the look-up ran and returned a row. It chooses UPDATE over INSERT
    // and also tells the caller which of the two ran.
    result.updated = runBound(lookup,
                              QStringLiteral("SELECT id FROM class_timetables WHERE class_name = :cls AND "
                                             "section_name = :sec AND day_name = :day AND period_index = :pIdx"),
                              key)
        && lookup.next();

    QSqlQuery write(db);
    const QString sql = result.updated
        ? QStringLiteral("UPDATE class_timetables SET subject_name = :sub, teacher_name = :teach "
                         "WHERE class_name = :cls AND section_name = :sec AND day_name = :day "
                         "AND period_index = :pIdx")
        : QStringLiteral("INSERT INTO class_timetables (class_name, section_name, day_name, period_index, "
                         "subject_name, teacher_name) VALUES (:cls, :sec, :day, :pIdx, :sub, :teach)");
    // ok stays false on every early return; only a write followed by a successful commit sets it.
    if (!runBound(write, sql, all)) {
        result.error = write.lastError().text();
        return result;
    }
    if (!tx.commit()) {
        result.error = tx.errorText();
        return result;
    }
    result.ok = true;
    return result;
}

TimetableGrid::Matrix loadClassWeek(const QSqlDatabase &db, const QString &className,
                                    const QString &sectionName, bool *ok)
{
    // The matrix starts with an empty string in every cell, so a cell with no saved row stays
    // empty.
    TimetableGrid::Matrix matrix = TimetableGrid::emptyMatrix();
    QSqlQuery query(db);
    const bool ran = runBound(query,
                              QStringLiteral("SELECT day_name, period_index, subject_name, teacher_name FROM "
                                             "class_timetables WHERE class_name = :cls AND section_name = :sec"),
                              {{QStringLiteral(":cls"), className}, {QStringLiteral(":sec"), sectionName}});
    if (ok)
        *ok = ran;
    if (!ran)
        return matrix;
    while (query.next()) {
        // dayColumn gives -1 for an unknown day, and isSlotCell rejects that as well as the lunch
        // row and rows outside the grid. A row of day "friday" with period 4 therefore lands
        // nowhere, because row 4 is the lunch row.
        const int column = TimetableGrid::dayColumn(query.value(0).toString());
        const int row = query.value(1).toInt();
        if (!TimetableGrid::isSlotCell(column, row))
            continue;
        matrix[row][column] = TimetableGrid::classSlotText(query.value(2).toString().trimmed(),
                                                           query.value(3).toString().trimmed());
    }
    return matrix;
}

QList<ClassSection> savedClassSections(const QSqlDatabase &db, bool *ok)
{
    QList<ClassSection> result;
    QSqlQuery query(db);
    // Sorting and DISTINCT work on the stored text before it is trimmed.
    const bool ran = runBound(query, QStringLiteral("SELECT DISTINCT class_name, section_name FROM class_timetables "
                                                    "ORDER BY class_name ASC, section_name ASC"));
    if (ok)
        *ok = ran;
    if (!ran)
        return result;
    while (query.next())
        result << ClassSection{query.value(0).toString().trimmed(), query.value(1).toString().trimmed()};
    return result;
}

QString institutionName(const QSqlDatabase &db, const QString &fallback)
{
    // A closed connection returns the fallback without building a query.
    if (!db.isOpen())
        return fallback;
    QSqlQuery query(db);
    if (!runBound(query, QStringLiteral("SELECT inst_name FROM institution_profile WHERE id = 1")) || !query.next())
             return fallback;
    const QString name = query.value(0).toString().trimmed();
    return name.isEmpty() ? fallback : name;
}

QStringList loadFacultyNames(const QSqlDatabase &db, bool *ok)
{
    // LIKE matches anywhere in the designation, so "Senior Teacher" and "Vice Principal" both
    // qualify. The status must equal 'Active' exactly.
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT staff_name FROM staff_master WHERE status = 'Active' AND "
                                            "(designation LIKE '%Teacher%' OR designation LIKE '%Faculty%' "
                                            "OR designation LIKE '%Principal%') ORDER BY staff_name ASC"),
                             {}, ok);
}

QString teacherSlotText(const QString &className, const QString &sectionName, const QString &subject)
{
    // Multi-argument arg fills all three values in one pass. For example, ("10", "A", "Physics")
    // gives "Class 10 - A\n(Physics)".
    return QStringLiteral("Class %1 - %2\n(%3)").arg(className, sectionName, subject);
}

TimetableGrid::Matrix loadTeacherWeek(const QSqlDatabase &db, const QString &teacher, bool *ok,
                                      QString *error)
{
    TimetableGrid::Matrix matrix = TimetableGrid::emptyMatrix();
    QSqlQuery query(db);
    // Rows are matched only on the stored teacher text, across every class section. If two rows
    // fall in the same day and period, the one read later overwrites the earlier one.
    const bool ran = runBound(query,
                              QStringLiteral("SELECT day_name, period_index, class_name, section_name, subject_name "
                                             "FROM class_timetables WHERE teacher_name = :teach"),
                              {{QStringLiteral(":teach"), teacher}});
    if (ok)
        *ok = ran;
    if (!ran) {
        // The error is written only when the query fails, and only if the caller passed a place
        // for it.
        if (error)
            *error = query.lastError().text();
        return matrix;
    }
    while (query.next()) {
        const int column = TimetableGrid::dayColumn(query.value(0).toString());
        const int row = query.value(1).toInt();
        if (!TimetableGrid::isSlotCell(column, row))
            continue;
        matrix[row][column] = teacherSlotText(query.value(2).toString().trimmed(),
                                              query.value(3).toString().trimmed(),
                                              query.value(4).toString().trimmed());
    }
    return matrix;
}

} // namespace TimetableData
