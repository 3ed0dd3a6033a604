// The stored exam marks as every results screen reads them, and their totals.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ExamMarks {

// What the marks sheet takes and shows for an absence, and what the results
// show in place of the mark of a paper the student was absent from.
inline const QString kAbsentMark = QStringLiteral("AB");

// A mark typed or imported as an absence: "AB" in any letter case, blanks
// around it allowed.
bool isAbsentText(const QString &text);

// The start-up statement of marks_entry, which the exam screens also run: a
// row holds the academic session it was typed for, and a student has one
// row per class, session, exam type and subject, whatever section it was
// typed under.
QString createTableStatement();
// The index the class-wide reads use (one session, class and exam type, the
// class's subjects); the key serves one student's reads.
QString classIndexStatement();

// A result's name where its student has no admission row (any more).
inline const QString kUnknownStudent = QStringLiteral("Unknown Student");

// One marks_entry row: a mark, or an absence. A paper the student does not
// take (an elective, a second language, a paper held before the student
// joined) has no row at all. A read fills what its reader needs (see the
// reads below); the other fields stay empty.
struct StoredMark
{
    QString subjectCode;
    QString subjectName;
    double maxMarks = 0.0;
    double passMarks = 0.0;
    double obtainedMarks = 0.0;   // 0 for an absence
    // The row holds no obtained marks (NULL): the student was absent from
    // the paper. Its maximum counts with nothing scored, and it detains.
    bool absent = false;
    // The paper detains its student (detainsSql).
    bool detains = false;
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

// The one pass rule of a result, which the report card and the merit list's
// pass count both follow, as SQL over the marks_entry row `row`: 1 when the
// paper detains its student (absent from it, or strictly below its pass
// marks; equal marks pass), else 0. The card reads it for each paper; the
// merit list takes its largest over the student's papers. A result passes
// when it has a paper and no paper detains, whatever the overall
// percentage.
QString detainsSql(const QString &row);

// One student's stored marks and absences of one class, session and exam
// type, by subject code (as text): subject code and name, maximum, pass and
// obtained marks, and whether each detains. They are the student's result:
// the papers the student has a row in, and no other; none when the student's
// record of the session holds another class (ExamRoll::countsInClassSql).
MarksRead loadStudentMarks(const QSqlDatabase &db, const QString &studentId, const QString &className,
                           const QString &session, const QString &examType);

// A student's marks of a session filed under other classes than the one a
// sheet or card is for. A class corrected after marks were typed leaves them
// under the class they were typed for (their subjects are that class's): the
// new class's sheet and card say where they are rather than showing the
// student as having none.
struct ClassesRead
{
    bool ok = false;
    QString error;           // the driver's text when the read failed
    QStringList classes;     // by name
};
ClassesRead classesFiledElsewhere(const QSqlDatabase &db, const QString &studentId, const QString &session,
                                  const QString &className);
// The same as SQL over columns of the statement it goes into: those
// classes joined by kFiledSeparator, NULL when there are none.
QString filedElsewhereSql(const QString &studentExpr, const QString &sessionExpr, const QString &classExpr);
inline constexpr QChar kFiledSeparator = QChar(0x1f);
// "marks of 2027-2028 on file under Class 5", and the sentence a card says:
// "This student's marks of 2027-2028 are on file under Class 5."
QString filedElsewhereNote(const QString &session, const QStringList &classes);
QString filedElsewhereText(const QString &session, const QStringList &classes);

// Sums of a result's marks: an absence adds its maximum and nothing
// obtained.
struct MarkTotals
{
    double obtained = 0.0;
    double maximum = 0.0;
    int marks = 0;           // stored marks and absences added

    // obtained / maximum * 100, or 0 when the maximum is not above 0.
    double percentage() const;
};

} // namespace ExamMarks
