// The stored exam marks as every results screen reads them, and their totals.
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ExamMarks {

// What a report card and the master marksheet show in place of the mark of a
// subject the student was absent from.
inline const QString kAbsentMark = QStringLiteral("AB");

// The start-up statement of marks_entry, which the exam screens also run.
QString createTableStatement();
// The index the class-wide reads use (one class and exam type, the class's
// subjects); the UNIQUE key starts with the student and cannot serve them.
QString classIndexStatement();

// One marks_entry row.
struct StoredMark
{
    qint64 id = 0;
    QString studentId;     // the student's admission number
    QString className;
    QString sectionName;
    QString examType;
    QString subjectCode;
    QString subjectName;
    double maxMarks = 0.0;
    double passMarks = 0.0;
    double obtainedMarks = 0.0;
    // No mark of the student's in a subject of the result's scope: the
    // subject's maximum counts with nothing scored, and it detains.
    bool absent = false;
};

} // namespace ExamMarks

Q_DECLARE_TYPEINFO(ExamMarks::StoredMark, Q_RELOCATABLE_TYPE);

namespace ExamMarks {

struct MarksRead
{
    bool ok = false;
    QString error;           // the driver's text when the read failed
    QList<StoredMark> marks;
};

// Every stored mark of one class and exam type, of every section or, when
// sectionName is given, of that section only, in no particular order. Texts
// are trimmed; a NULL maximum or pass mark reads as 0. A row whose obtained
// marks are NULL holds no mark (the marks sheet shows it empty) and is left
// out by every read here.
MarksRead loadClassMarks(const QSqlDatabase &db, const QString &className, const QString &examType,
                         const QString &sectionName = QString());

// The same, kept to the students whose admission row puts them in that class
// (and section) today: the class's marks of earlier years, whose students
// have moved on, are left in the database.
MarksRead loadEnrolledClassMarks(const QSqlDatabase &db, const QString &className, const QString &examType,
                                 const QString &sectionName = QString());

// One student's stored marks of one class and exam type, whatever section
// they were stored under, by subject code (as text).
MarksRead loadStudentMarks(const QSqlDatabase &db, const QString &studentId, const QString &className,
                           const QString &examType);

// Sums of marks. Each stored mark counts once: two subjects of a class that
// share a name share one stored mark, which adds to the totals once.
struct MarkTotals
{
    double obtained = 0.0;
    double maximum = 0.0;
    int marks = 0;           // stored marks added

    // obtained / maximum * 100, or 0 when the maximum is not above 0.
    double percentage() const;
};

MarkTotals totalsOf(const QList<StoredMark> &marks);

// One student's marks in the given subjects, one per subject name (a name
// listed twice is taken once), in the order of the names; subjects without a
// stored mark are left out. `marksBySubject` maps a subject name to the mark.
QList<StoredMark> marksOfSubjects(const QHash<QString, StoredMark> &marksBySubject, const QStringList &subjectNames);

// The subjects a student's result of one class and exam covers: every
// subject (by name) that holds a mark of a student of the class today, in
// any section. A student who has marks in the exam but none in one of these
// subjects was absent from it; an untyped mark is never stored, so only this
// tells an absence from a smaller exam. Students of earlier years, whose
// marks stay under the class, widen no one's scope.
struct SubjectScope
{
    bool ok = false;
    QString error;                        // the driver's text when the read failed
    // By subject name: the code, maximum and pass marks an absence in it
    // takes, those most of the class's marks of the subject carry (on a tie
    // the larger maximum, then the larger pass mark, then the first code).
    QHash<QString, StoredMark> subjects;
};

SubjectScope loadSubjectScope(const QSqlDatabase &db, const QString &className, const QString &examType);
// The scope of marks already read with loadEnrolledClassMarks (whole class).
SubjectScope scopeOf(const QList<StoredMark> &enrolledClassMarks);

// One absent mark (nothing obtained, `absent` set) for every subject of the
// scope in which `own`, one student's marks of the class and exam, holds
// none, by subject code. None when `own` is empty: a student without any
// mark in the exam has no result at all.
QList<StoredMark> absencesOf(const QList<StoredMark> &own, const SubjectScope &scope);

// The student's marks and absences together, by subject code (as text); the
// marks of one code keep their order.
QList<StoredMark> resultMarks(const QList<StoredMark> &own, const SubjectScope &scope);

} // namespace ExamMarks
