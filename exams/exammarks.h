// The stored exam marks as every results screen reads them, and their totals.
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ExamMarks {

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
// are trimmed; a NULL number reads as 0.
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

} // namespace ExamMarks
