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
namespace ExamRoll {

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
// integer), else of the one section (by roll number). The marks sheet's and
// the marks import's students.
Read recordedStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                      const QString &sectionText);

enum class Order { ByRoll, ByName };

// The students whose result of the class in the session a reader lists:
// those recorded in the class, and every student with a marks row of the
// class in the session (of the exam type, when given) whatever class they
// are recorded in (a class corrected after the exam, a student gone). Such a
// student stands in the section of the latest row and has no roll number.
// Every section (by section first) or the one section, then by roll number
// as an integer or by name.
Read classStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                   const QString &sectionText, Order order, const QString &examType = QString());

} // namespace ExamRoll
