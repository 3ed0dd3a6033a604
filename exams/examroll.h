// The students of a class in an academic session, as every exam screen lists them.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// A class's students of a session are those recorded in it for that session
// (student_sessions: the class, section and roll number each student held
// in each session), not those the admission row puts in it today: after a
// promotion last year's class still lists last year's students, and a
// repeater's new year lists the new class.
//
// A student stands in one class a year on every result: the class the
// student's record of that session holds. Marks typed under a class before it was
// corrected stay filed there (their subjects are that class's) but count on
// no result of it; the marks sheet shows them for correcting or clearing.
// A student with no record of the session (an older file's earlier years,
// a student deleted since) stands where the student's marks are.
namespace ExamRoll {

// The one rule every results reader follows, as SQL over expressions of
// the statement it goes into: true when a student's marks of a class in a
// session count on that class's results, that is when the student's record
// of the session holds that class or holds none.
QString countsInClassSql(const QString &studentExpr, const QString &sessionExpr, const QString &classExpr);

struct Student
{
    QString admissionNo;
    QString section;
    QString rollNo;
    QString name;        // ExamMarks::kUnknownStudent without an admission row
};

struct Read
{
    bool ok = false;
    QString error;       // the driver's text when the read failed
    QList<Student> students;
};

// The students recorded in the class in the session: of every section when
// the section text covers all sections (by section, then roll number as an
// integer), else of the one section (by roll number). The marks import's
// students; the marks sheet lists them, then the marks filed under the class
// for students not recorded in it.
Read recordedStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                      const QString &sectionText);

enum class Order { ByRoll, ByName };

// The students whose result of the class in the session a reader lists:
// those recorded in the class, and every student with no class recorded in
// the session who has a marks row of the class in it (of the exam type, when
// given): a student deleted since, or one of an older file's earlier years
// (countsInClassSql). Such a student stands in the section of the latest row
// and has no roll number.
// Every section (by section first) or the one section, then by roll number
// as an integer or by name.
Read classStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                   const QString &sectionText, Order order, const QString &examType = QString());

} // namespace ExamRoll
