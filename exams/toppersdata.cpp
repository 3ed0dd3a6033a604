// The merit list of one class in one exam of a session: the ranking, the pass count, the rank colours and the summary line.
#include "exams/toppersdata.h"

#include "core/masterlists.h"
#include "exams/exammarks.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ToppersData {

Ranking loadRanking(const QSqlDatabase &db, const QString &className, const QString &session,
                    const QString &examType)
{
    Ranking ranking;
    // The marks of the class and exam in that session, as the report cards
    // read them: the merit list's figures and pass count are the cards'.
    const ExamMarks::MarksRead read = ExamMarks::loadClassMarks(db, className, session, examType);
    if (!read.ok) {
        ranking.error = read.error;
        return ranking;
    }
    QList<QString> order;
    QHash<QString, QList<ExamMarks::StoredMark>> byStudent;
    for (const ExamMarks::StoredMark &mark : read.marks) {
        auto found = byStudent.find(mark.studentId);
        if (found == byStudent.end()) {
            order << mark.studentId;
            found = byStudent.insert(mark.studentId, {});
        }
        found->append(mark);
    }
    if (order.isEmpty()) {
        ranking.ok = true;
        return ranking;
    }

    // The names of the ranked students, in one read.
    QHash<QString, QString> names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT s.admission_no, s.student_name FROM student_admissions s WHERE s.admission_no "
                                 "IN (SELECT DISTINCT m.student_id FROM marks_entry m WHERE m.academic_session = :ses "
                                 "AND m.class_name = :cls AND m.exam_type = :exam)"),
                  {{QStringLiteral(":ses"), session},
                   {QStringLiteral(":cls"), className},
                   {QStringLiteral(":exam"), examType}})) {
        ranking.error = query.lastError().text();
        return ranking;
    }
    while (query.next())
        names.insert(query.value(0).toString(), query.value(1).toString().trimmed());
    if (query.lastError().isValid()) {
        ranking.error = query.lastError().text();
        return ranking;
    }

    QList<std::pair<double, RankedStudent>> ranked;
    ranked.reserve(order.size());
    for (const QString &studentId : std::as_const(order)) {
        const QList<ExamMarks::StoredMark> &marks = byStudent[studentId];
        const ExamMarks::MarkTotals totals = ExamMarks::totalsOf(marks);
        RankedStudent student;
        student.studentId = studentId;
        const auto name = names.constFind(studentId);
        student.name = name == names.constEnd() || name->isEmpty() ? ExamMarks::kUnknownStudent : *name;
        student.totalMax = totals.maximum;
        student.totalObtained = totals.obtained;
        // Rounded to two decimals as shown; a maximum of 0 gives no
        // percentage, and such a student stands last.
        const bool hasPercentage = totals.maximum != 0.0;
        student.percentage =
            hasPercentage ? std::round(totals.obtained * 100.0 / totals.maximum * 100.0) / 100.0 : 0.0;
        student.passed = ExamMarks::resultPasses(marks);
        ranked.append({hasPercentage ? student.percentage : -std::numeric_limits<double>::infinity(), student});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    ranking.students.reserve(ranked.size());
    for (const auto &entry : std::as_const(ranked))
        ranking.students.append(entry.second);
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
