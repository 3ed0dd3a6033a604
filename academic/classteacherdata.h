// Class-teacher assignments' SQL: the table, the selection lists, saving and removing assignments.
#pragma once

#include "core/masterlists.h"

namespace ClassTeacherData {

// The screen creates and alone owns class_teacher_assignments: one class
// teacher per class, section and session.
QString createTableStatement();

// Each class name once, in the order the classes were added, trimmed.
QStringList loadClassNames(const QSqlDatabase &db);
// Every section name of every class once, sorted, trimmed.
QStringList loadSectionNames(const QSqlDatabase &db);
// Names of the staff the faculty picker offers.
QStringList loadTeacherNames(const QSqlDatabase &db);

// id, class_name, section_name, teacher_name, academic_year, newest first.
RowsResult loadAssignments(const QSqlDatabase &db);

// Stores the class teacher of a class section for a session, trimmed. An
// existing row for the same class, section and session is replaced (it gets
// a new id).
WriteResult saveAssignment(const QSqlDatabase &db, const QString &className, const QString &section,
                           const QString &teacher, const QString &academicYear);

WriteResult deleteAssignment(const QSqlDatabase &db, const QString &idText);

} // namespace ClassTeacherData
