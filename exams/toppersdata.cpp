// The merit list of one class in one exam: the ranking statement, the pass test, the rank colours and the summary line.
#include "exams/toppersdata.h"

#include "core/masterlists.h"
#include "exams/exammarks.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ToppersData {

Ranking loadRanking(const QSqlDatabase &db, const QString &className, const QString &examType)
{
    Ranking ranking;
    const ExamMarks::MarksRead marks = ExamMarks::loadClassMarks(db, className, examType);
    if (!marks.ok) {
        ranking.error = marks.error;
        return ranking;
    }
    // The names of the students with marks, and whether each is in the class
    // today.
    const RowsResult names = readTrimmedRows(
        db,
        QStringLiteral("SELECT admission_no, student_name, class = :cls FROM student_admissions WHERE "
                       "TRIM(admission_no) IN (SELECT TRIM(student_id) FROM marks_entry WHERE class_name = :cls "
                       "AND exam_type = :exam)"),
        {{QStringLiteral(":cls"), className}, {QStringLiteral(":exam"), examType}});
    if (!names.ok) {
        ranking.error = names.error;
        return ranking;
    }
    QHash<QString, QString> nameOf;
    QSet<QString> enrolled;
    for (const QStringList &row : names.rows) {
        if (!nameOf.contains(row.value(0)))
            nameOf.insert(row.value(0), row.value(1));
        if (row.value(2) == QLatin1String("1"))
            enrolled.insert(row.value(0));
    }
    // A subject a student missed counts its maximum with nothing scored:
    // ranked on the subjects they happened to sit, an absent student would
    // top the class. The scope is that of the class's students today
    // (ExamMarks::loadSubjectScope), taken from the marks already read.
    QList<ExamMarks::StoredMark> enrolledMarks;
    for (const ExamMarks::StoredMark &mark : marks.marks) {
        if (enrolled.contains(mark.studentId))
            enrolledMarks << mark;
    }
    const ExamMarks::SubjectScope scope = ExamMarks::scopeOf(enrolledMarks);

    // Each student's marks, students in the order their first mark was read.
    QStringList order;
    QHash<QString, QList<ExamMarks::StoredMark>> byStudent;
    for (const ExamMarks::StoredMark &mark : marks.marks) {
        auto found = byStudent.find(mark.studentId);
        if (found == byStudent.end()) {
            order << mark.studentId;
            found = byStudent.insert(mark.studentId, {});
        }
        found->append(mark);
    }

    struct Ranked
    {
        RankedStudent student;
        bool hasPercentage = false;
    };
    QList<Ranked> ranked;
    ranked.reserve(order.size());
    for (const QString &studentId : order) {
        const QList<ExamMarks::StoredMark> &own = byStudent.value(studentId);
        const ExamMarks::MarkTotals totals = ExamMarks::totalsOf(own + ExamMarks::absencesOf(own, scope));
        Ranked entry;
        entry.student.studentId = studentId;
        entry.student.name = nameOf.value(studentId, QStringLiteral("Unknown Student"));
        entry.student.totalMax = totals.maximum;
        entry.student.totalObtained = totals.obtained;
        entry.hasPercentage = totals.maximum != 0.0;
        // Rounded to two decimals before the pass test: 32.999 % passes.
        if (entry.hasPercentage)
            entry.student.percentage = std::round(totals.obtained * 100.0 / totals.maximum * 100.0) / 100.0;
        ranked << entry;
    }
    // Best first; a student whose maximum adds up to 0 has no percentage and
    // stands below every student with one. Equal percentages keep the order
    // the marks were read in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.hasPercentage != b.hasPercentage)
            return a.hasPercentage;
        return a.student.percentage > b.student.percentage;
    });
    for (const Ranked &entry : ranked)
        ranking.students << entry.student;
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
