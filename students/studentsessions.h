// The class, section and roll number each student held in each academic session, recorded as they happen.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// student_admissions holds only where a student stands now: a promotion
// overwrites the session, class and section. student_sessions keeps one row
// per student and session, so the class a student sat in last year stays
// known after the year's turn ("the students of a class in a session"):
//
// - Admitting a student (the form, the workbook import, any writer) records
//   the student's session with the class, section and roll number.
// - A change of class, section or roll number, or a promotion, records the
//   session the student now holds; the rows of other sessions stay as they
//   were, so a promotion (into the same class again too) keeps last year's.
// - Moving a student to another session (the promotion, the admission form)
//   follows SessionMove's one rule: a year left is kept, a later year is
//   removed on a move back only when nothing is recorded in it.
// - Deleting a student deletes the student's rows; so does a REPLACE by
//   another tool that deletes a student without firing the delete trigger.
//
// Triggers on student_admissions keep the rows for every writer. An older
// file (or one written while the triggers were missing) starts with what it
// knows: each student's current session, class and section (ensure()).
namespace StudentSessions {

// The record itself: the table and its index by class, which other areas
// read (idempotent).
QStringList recordStatements();
// The record, and the notes of students an INSERT replaces (idempotent).
QStringList schemaStatements();

// Whether the record's triggers all stand as this version makes them.
bool isComplete(const QSqlDatabase &db);

// Makes the record complete: when any of its triggers is missing or
// differs (a new file, an older one, student_admissions made again by a
// tool), they are made again and each student's current session is
// recorded as student_admissions holds it, the rows of students that are
// gone dropped, all in one savepoint (inside the caller's transaction, if
// any). A file whose triggers stand is only looked at. False with *error
// when it could not be made complete; nothing changes then.
bool ensure(const QSqlDatabase &db, QSqlError *error = nullptr);

// The classes students were recorded in in a session, and the classes the
// students' records hold now (any session), each trimmed; empty when the
// read fails.
QStringList classesOfSession(const QSqlDatabase &db, const QString &session);
QStringList classesStandingNow(const QSqlDatabase &db);

} // namespace StudentSessions
