// Subject-teacher allocations' SQL: the selection lists, the look-up-then-write allocation and removal.
#pragma once

#include "core/masterlists.h"

namespace SubjectTeacherData {

// The start-up statement of subject_teacher_mapping, which the screen runs too.
QString createTableStatement();

// Each non-empty class name once, in the order the classes were added.
QStringList loadClassNames(const QSqlDatabase &db);
// Each non-empty subject name once, by subject code, whatever its class.
QStringList loadSubjectNames(const QSqlDatabase &db);
// The sections of one class, each once, sorted.
QStringList loadSectionsOfClass(const QSqlDatabase &db, const QString &className);

// id, class_name, section_name, subject_name, teacher_name, teacher_id,
// newest first.
RowsResult loadAllocations(const QSqlDatabase &db);

// The choices of one allocation. Placeholders contain "---".
struct Allocation
{
    QString className;
    QString section;
    QString subject;
    QString teacherId;   // staff_master.id as text
    QString teacherName; // staff_name
};

// The four choices were made (each index 1 or more) and no class, section or
// subject text is a placeholder.
bool allocationComplete(const Allocation &allocation, bool allChosen);

struct AllocateResult
{
    bool ok = false;
    bool updated = false; // the class, section and subject already had a row
    QString error;
};

// Keeps one row per class, section and subject: looks the triple up and
// updates the teacher of the row it finds, or inserts a new row. The look-up
// and the write run in one transaction. Values are stored trimmed.
AllocateResult allocate(const QSqlDatabase &db, const Allocation &allocation);

WriteResult deleteAllocation(const QSqlDatabase &db, const QString &idText);

} // namespace SubjectTeacherData
