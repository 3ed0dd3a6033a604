// The merit list of one class in one exam: the ranking statement, the pass test, the rank colours and the summary line.
#pragma once

#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ToppersData {

inline const QString kResetSummary =
    QStringLiteral("Class Performance Summary → Total Evaluated: 0 | Pass Ratio: 0.00%");

// One ranked student.
struct RankedStudent
{
    QString studentId;
    QString name;          // "Unknown Student" without an admission row
    double totalMax = 0.0;
    double totalObtained = 0.0;
    double percentage = 0.0;   // rounded to two decimals; 0 when the maximum adds up to 0
                               // (such a student stands last)
    // The student's report card passes (ExamMarks::detainsSql): no paper
    // below its pass marks and no absence, whatever the percentage.
    bool passed = false;
};

struct Ranking
{
    bool ok = false;
    QString error;         // the driver's text when a read failed, also part way
    QList<RankedStudent> students;   // best percentage first
};

// Every student with a row in the class, session and exam type (a mark or an
// absence), all sections together and whatever class the student is in
// today, ranked by overall percentage (rounded to two decimals) over the
// papers they have a row in; an absence counts its maximum with nothing
// obtained. A student whose record of the session holds another class is
// ranked there, not here (ExamRoll::countsInClassSql). Equal percentages come in the order the database returns them.
// A read that fails, also part way, gives no ranking: a shorter list would
// pass for the class.
Ranking loadRanking(const QSqlDatabase &db, const QString &className, const QString &session,
                    const QString &examType);

// "#1", "#2", ...: the row position counted from 1.
QString rankText(int row);
// The percentage cell's colour: amber, slate and bronze for the first three
// rows, blue after them.
QColor percentageColour(int row);

// "Class Performance Summary → Total Students: 3 | Passed: 2 | Pass Ratio: 66.67%":
// Passed counts the students whose report card passes; the ratio comes from
// the counts, 0.00 without students.
QString summaryText(const QList<RankedStudent> &students);

} // namespace ToppersData
