// The merit list of one class in one exam of a session: the ranking, the pass count, the rank colours and the summary line.
#include "exams/toppersdata.h"

#include "core/masterlists.h"
#include "exams/exammarks.h"
#include "exams/examroll.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ToppersData {

namespace {

QString rankingStatement()
{
    // A student's result is over the papers the student has a row in: an
    // absence (a row without obtained marks) adds its maximum and nothing
    // obtained, and a paper without a row of the student adds nothing. The
    // marks are read under the class and session they were taken in, so a
    // promotion since changes no figure; those of a student whose record of
    // the session holds another class (corrected after they were typed)
    // count on no result of this one (ExamRoll::countsInClassSql). The
    // student passes when no paper detains, by the rule the report card reads
    // each paper with.
    return QStringLiteral(
               "SELECT m.student_id, COALESCE(s.student_name, '%1') as student_name, "
               "SUM(m.max_marks) as total_max_marks, SUM(COALESCE(m.obtained_marks, 0)) as total_obtained_marks, "
               "ROUND((SUM(COALESCE(m.obtained_marks, 0)) * 100.0) / NULLIF(SUM(m.max_marks), 0), 2) as percentage, "
               "MAX(%2) as detained "
               "FROM marks_entry m LEFT JOIN student_admissions s ON m.student_id = s.admission_no "
               "WHERE m.academic_session = :ses AND m.class_name = :cls AND m.exam_type = :exam AND %3 "
               "GROUP BY m.student_id, s.student_name ORDER BY percentage DESC")
        .arg(ExamMarks::kUnknownStudent, ExamMarks::detainsSql(QStringLiteral("m")),
             ExamRoll::countsInClassSql(QStringLiteral("m.student_id"), QStringLiteral("m.academic_session"),
                                        QStringLiteral("m.class_name")));
}

} // namespace

Ranking loadRanking(const QSqlDatabase &db, const QString &className, const QString &session,
                    const QString &examType)
{
    Ranking ranking;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, rankingStatement(),
                  {{QStringLiteral(":ses"), session},
                   {QStringLiteral(":cls"), className},
                   {QStringLiteral(":exam"), examType}})) {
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
        student.passed = query.value(5).toInt() == 0;
        ranking.students.append(student);
    }
    // A read that stops part way is no shorter list of the class.
    if (query.lastError().isValid()) {
        ranking.error = query.lastError().text();
        ranking.students.clear();
        return ranking;
    }
    ranking.ok = true;
    return ranking;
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
        if (student.passed)
            ++passedCount;
    const double ratio = students.isEmpty() ? 0.0 : double(passedCount) / students.size() * 100.0;
    return QStringLiteral("Class Performance Summary → Total Students: %1 | Passed: %2 | Pass Ratio: %3%")
        .arg(students.size())
        .arg(passedCount)
        .arg(QString::number(ratio, 'f', 2));
}

} // namespace ToppersData
