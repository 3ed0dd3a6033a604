// The timetables' reads and writes: class choices, teacher look-up, slots, saved class sections, a teacher's week.
#pragma once

#include "academic/timetablegrid.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace TimetableData {

// Placeholder items of the selection combos (index 0).
inline const QString kSelectClass = QStringLiteral("--- Select Class ---");
inline const QString kSelectSection = QStringLiteral("--- Select Section ---");
inline const QString kSelectSubject = QStringLiteral("--- Select Subject ---");
inline const QString kSelectTeacher = QStringLiteral("--- Select Teacher ---");
inline const QString kUnassignedSubject = QStringLiteral("--- Unassigned Subject ---");
inline const QString kSelectFaculty = QStringLiteral("--- Select Faculty ---");

// The CREATE statement the class timetable screen runs at construction.
QString createClassTimetablesStatement();

// Class names in the order they were added; sections and subjects of one
// class in name order. Each value trimmed; a failed read gives an empty list.
QStringList loadClassNames(const QSqlDatabase &db);
QStringList loadSections(const QSqlDatabase &db, const QString &className);
QStringList loadSubjects(const QSqlDatabase &db, const QString &className);

// The teacher allocated to a subject of a class section (trimmed), or
// nothing when no allocation exists or the read fails.
std::optional<QString> allocatedTeacher(const QSqlDatabase &db, const QString &className,
                                        const QString &sectionName, const QString &subject);

// One timetable slot as stored: day in lower case, period index = grid row.
struct Slot
{
    QString className;
    QString sectionName;
    QString dayName;
    int periodIndex = 0;
    QString subject;
    QString teacher;
};

// A slot from the editor's combo texts: class, section, subject and teacher
// trimmed, the day lower-cased and trimmed, the period choice (0..6) turned
// into its grid row.
Slot slotFromChoices(const QString &classText, const QString &sectionText, const QString &dayText,
                     int periodChoice, const QString &subjectText, const QString &teacherText);

// False when the subject is the placeholder or empty, or the teacher is a
// placeholder ("--- Select Teacher ---", "--- Unassigned Subject ---") or
// empty: the subject has no allocated teacher to place.
bool hasPlaceableTeacher(const Slot &slot);

struct SaveResult
{
    bool ok = false;
    bool updated = false; // an existing slot was overwritten
    QString error;        // the driver's text when ok is false, or the refusal's words
    bool refused = false; // a text of the slot may not be stored (FieldText): nothing was written
};

// Stores the slot, keeping one row per class, section, day and period: an
// existing row is updated, otherwise one is inserted. Runs in one
// transaction. The class, section, subject and teacher come from the lists
// of other registers; a name an older file holds that no stored text may
// (a control character, half a character, past its bound) is refused in
// words, as those registers refuse it, rather than copied onto the
// timetable's pages.
SaveResult saveSlot(const QSqlDatabase &db, const Slot &slot);

// The saved week of a class section as cell texts ("%1\n(%2)"), rows in the
// order the database returns them, a later row replacing an earlier one in
// the same cell. Rows outside the grid (unknown day, lunch row, period out
// of range) are skipped. *ok is false when the read fails.
TimetableGrid::Matrix loadClassWeek(const QSqlDatabase &db, const QString &className,
                                    const QString &sectionName, bool *ok = nullptr);

struct ClassSection
{
    QString className;
    QString sectionName;
};

// Every class section with at least one saved slot, ordered by the stored
// class text and then the section text (plain text order: "10" before
// "9"), each value trimmed. *ok is false when the read fails.
QList<ClassSection> savedClassSections(const QSqlDatabase &db, bool *ok = nullptr);

// The institution's name from profile row 1, trimmed; the fallback when the
// connection is closed, the read fails, there is no row or the name is blank.
QString institutionName(const QSqlDatabase &db, const QString &fallback);

// Active staff whose designation mentions Teacher, Faculty or Principal (in
// any letter case), by name, trimmed. *ok is false when the read fails.
QStringList loadFacultyNames(const QSqlDatabase &db, bool *ok = nullptr);

// A teacher's taught slots as cell texts ("Class %1 - %2\n(%3)"), matched
// exactly on the stored teacher name. *ok is false when the read fails;
// *error then holds the driver's text.
TimetableGrid::Matrix loadTeacherWeek(const QSqlDatabase &db, const QString &teacher,
                                      bool *ok = nullptr, QString *error = nullptr);

// A taught slot's cell text in the teacher's week.
QString teacherSlotText(const QString &className, const QString &sectionName, const QString &subject);

} // namespace TimetableData
