// The report card's rules: the grade scale, detained subjects, one student's transcript of an exam, the student list and the suggested file names.
#pragma once

#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ReportCardData {

inline const QString kExamPlaceholder = QStringLiteral("--- Select Exam ---");
inline const QString kStudentPlaceholder = QStringLiteral("--- Select Student ---");
inline const QString kPendingStatus = QStringLiteral("Final Status: Pending Compilation");
inline const QString kEmptyTotals = QStringLiteral("Total Aggregates -> Max: 0 | Scored: 0 | Percentage: 0.00%");

// The grade of a percentage, bounds inclusive at the lower end and the
// percentage taken as computed (90.996 is "A2", not "A1").
QString gradeFor(double percentage);

// One subject of a transcript.
struct SubjectLine
{
    QString code;
    QString name;
    double maxMarks = 0.0;
    double passMarks = 0.0;
    double obtainedMarks = 0.0;
    QString grade;        // of obtained / max * 100, or of 0 when max is not above 0
    bool detained = false;
    bool absent = false;  // no mark of the student's: nothing scored, detained

    // The obtained cell: one decimal, or "AB" for an absence.
    QString obtainedText() const;
    // The grade cell: the grade, with " (Detained)" after it when detained.
    QString gradeText() const;
};

struct Transcript
{
    bool ok = false;               // false when the marks could not be read
    QString error;                 // the driver's text then
    QList<SubjectLine> subjects;   // by subject code as text
    double totalMax = 0.0;
    double totalScored = 0.0;
    bool detained = false;         // at least one subject detained
    // The card passes: a subject and none detained (ExamMarks::detainsSql,
    // the rule the merit list counts by).
    bool passed = false;
    // No marks of the class: the classes the student's marks of the session
    // are filed under instead (ExamMarks::classesFiledElsewhere), and that session.
    QStringList filedElsewhere;
    QString session;

    double percentage() const;     // totalScored / totalMax * 100, or 0
    QString overallGrade() const;
};

// One student's marks and absences of one class, session and exam type,
// whatever section they were stored under: one line for every paper the
// student has a row in, and none for a paper the student does not take (nor
// any when the student's record of the session holds another class:
// ExamMarks::loadStudentMarks). A
// subject is detained by ExamMarks::detains (absent, or below its pass
// marks, as the database works it out by ExamMarks::detainsSql). Without
// a mark of the class, it names the classes the student's marks of the
// session are filed under instead, if any. A failed read gives a transcript
// that is not ok, with the driver's text.
Transcript compileTranscript(const QSqlDatabase &db, const QString &studentId, const QString &className,
                             const QString &session, const QString &examType);

// "Total → Max: 600 | Scored: 450.5 | Percentage: 75.08%"; dashes in place of
// the figures when the marks could not be read.
QString totalsText(const Transcript &transcript);

// The status line and its colour (shown bold, 14 pixels high, whatever the
// result).
struct Status
{
    QString text;
    QColor colour;
};
Status statusOf(const Transcript &transcript);

// A student as the student box offers it.
struct StudentEntry
{
    QString admissionNo;
    QString name;
    QString section;
    QString text;         // "adm - name", or "adm - name [section]" for all sections
};

struct StudentsRead
{
    bool ok = false;
    QString error;
    QList<StudentEntry> students;
};

// The students of a class in a session (ExamRoll::classStudents: those
// recorded in it, and those recorded in no class of the session with marks
// of it): every section (ordered by section, then name) when the section
// text covers all sections, else the one section by name.
StudentsRead loadStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                          const QString &sectionText);

// File names the exports suggest: the part of the student text after its last
// hyphen, trimmed, every character but a letter of any script (with its
// marks), a digit or "_" made "_"; the exam with its spaces made "_"; then
// the session the card was read for, so that each year's card of a student
// has a name of its own ("Asha_ReportCard_Annual_Exam_2026-2027.xls").
QString namePart(const QString &studentText);
QString examPart(const QString &examText);
QString excelFileName(const QString &studentText, const QString &examText, const QString &session);
QString pdfFileName(const QString &studentText, const QString &examText, const QString &session);

} // namespace ReportCardData
