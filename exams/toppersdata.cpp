// The merit list of one class in one exam: the ranking statement, the pass test, the rank colours and the summary line.
#include "exams/toppersdata.h"

#include "core/masterlists.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ToppersData {

namespace {

QString rankingStatement()
{
    // A student's result is over the papers the student has a row in: an
    // absence (a row without obtained marks) adds its maximum and nothing
    // obtained, and a paper without a row of the student adds nothing. The
    // marks are read under the class they were taken in, so a promotion since
    // changes no figure.
    return QStringLiteral(
        "SELECT m.student_id, COALESCE(s.student_name, 'Unknown Student') as student_name, "
        "SUM(m.max_marks) as total_max_marks, SUM(COALESCE(m.obtained_marks, 0)) as total_obtained_marks, "
        "ROUND((SUM(COALESCE(m.obtained_marks, 0)) * 100.0) / NULLIF(SUM(m.max_marks), 0), 2) as percentage "
        "FROM marks_entry m LEFT JOIN student_admissions s ON m.student_id = s.admission_no "
        "WHERE m.class_name = :cls AND m.exam_type = :exam "
        "GROUP BY m.student_id, s.student_name ORDER BY percentage DESC");
}

} // namespace

Ranking loadRanking(const QSqlDatabase &db, const QString &className, const QString &examType)
{
    Ranking ranking;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, rankingStatement(),
                  {{QStringLiteral(":cls"), className}, {QStringLiteral(":exam"), examType}})) {
        ranking.error = query.lastError().text();
        return ranking;
    }
    while (query.next()) {
        RankedStudent student;
        student.studentId = query.value(0).toString().trimmed();
        student.name = query.value(1).toString().trimmed();
        student.totalMax = query.value(2).toDouble();
        student.totalObtained = query.value(3).toDouble();
        // NULL when the maximum adds up to 0: such a student stands last
        // (SQLite sorts NULL below every number) and reads as 0.
        student.percentage = query.value(4).toDouble();
        ranking.students.append(student);
    }
    ranking.ok = true;
    return ranking;
}

bool passed(double percentage)
{
    return percentage >= kPassPercentage;
}

QString rankText(int row)
{
    return QStringLiteral("#%1").arg(row + 1);
}

QColor percentageColour(int row)
{
    switch (row) {
    case 0:
        return QColor(QStringLiteral("#D97706"));
    case 1:
        return QColor(QStringLiteral("#475569"));
    case 2:
        return QColor(QStringLiteral("#B45309"));
    default:
        return QColor(QStringLiteral("#2563EB"));
    }
}

QString summaryText(const QList<RankedStudent> &students)
{
    int passedCount = 0;
    for (const RankedStudent &student : students)
        if (passed(student.percentage))
            ++passedCount;
    const double ratio = students.isEmpty() ? 0.0 : double(passedCount) / students.size() * 100.0;
    return QStringLiteral("Class Performance Summary → Total Students: %1 | Passed: %2 | Pass Ratio: %3%")
        .arg(students.size())
        .arg(passedCount)
        .arg(QString::number(ratio, 'f', 2));
}

} // namespace ToppersData
