// Class-teacher assignments' SQL: the table, the selection lists, saving and removing assignments.
#include "academic/classteacherdata.h"


namespace ClassTeacherData {

QString createTableStatement()
{
    // The UNIQUE set of class, section and academic_year makes saveAssignment's INSERT OR REPLACE
    // overwrite the previous teacher instead of adding a second row. teacher_name is left out of
    // it, so one teacher can hold several sections.
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS class_teacher_assignments (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "class_name TEXT, section_name TEXT, teacher_name TEXT, academic_year TEXT, "
        "UNIQUE(class_name, section_name, academic_year))");
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT NULL ORDER BY id ASC"));
}

QStringList loadSectionNames(const QSqlDatabase &db)
{
    // Sections are read across all classes, so the list does not narrow to the class chosen.
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT DISTINCT section_name FROM sections_table WHERE section_name IS NOT NULL ORDER BY section_name ASC"));
}

QStringList loadTeacherNames(const QSqlDatabase &db)
{
    QStringList names;
    // Only each member's name is kept, in the order loadFacultyMembers returns them.
    for (const FacultyMember &member : loadFacultyMembers(db))
        names << member.name;
    return names;
}

RowsResult loadAssignments(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, class_name, section_name, teacher_name, academic_year FROM class_teacher_assignments "
        "ORDER BY id DESC"));
}

WriteResult saveAssignment(const QSqlDatabase &db, const QString &className, const QString &section,
                           const QString &teacher, const QString &academicYear)
{
    // REPLACE removes the clashing row and inserts a new one, which is why the saved assignment
    // gets a new id and moves to the top of the newest-first list.
    return execWrite(db, QStringLiteral(
        "INSERT OR REPLACE INTO class_teacher_assignments (class_name, section_name, teacher_name, academic_year) "
        "VALUES (:class, :section, :teacher, :year)"),
        {{QStringLiteral(":class"), className.trimmed()},
         {QStringLiteral(":section"), section.trimmed()},
         {QStringLiteral(":teacher"), teacher.trimmed()},
         {QStringLiteral(":year"), academicYear.trimmed()}});
}

WriteResult deleteAssignment(const QSqlDatabase &db, const QString &idText)
{
    // The id is bound as the text read from the table's hidden column.
    return execWrite(db, QStringLiteral("DELETE FROM class_teacher_assignments WHERE id = :id"),
                     {{QStringLiteral(":id"), idText}});
}

} // namespace ClassTeacherData
