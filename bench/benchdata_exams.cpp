// Benchmark school, exams: ten years of marks, every student on the roll in each of the five exams of each year, six subjects each (five for some), some papers typed AB.
#include "bench/benchdata.h"

#include "exams/exammarks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The exams in the order a session holds them, with their maximum and pass
// marks.
struct ExamPaper
{
    const char *type;
    double maxMarks;
    double passMarks;
};
const ExamPaper kPapers[] = {
    {"Unit Test - I", 25, 8},       {"Quarterly Exam", 50, 17}, {"Unit Test - II", 25, 8},
    {"Half Yearly Exam", 100, 33},  {"Annual Exam", 100, 33},
};

struct Pupil
{
    QString admissionNo;
    QString section;
    int ability = 0;   // the share of the marks usually reached, in per cent
};

// The window year (0 = the first of the ten) in which a transfer certificate
// of this calendar year was given: the first year starting in it.
int leavingYear(const QDate &firstDay, int years, int certificateYear)
{
    for (int year = 0; year < years; ++year) {
        if (firstDay.addDays(qint64(year) * 365).year() == certificateYear)
            return year;
    }
    return -1;
}

bool writeMarks(BenchData::StepContext &step)
{
    QElapsedTimer clock;
    clock.start();
    BenchData::Random &random = step.random();
    const int years = std::max(1, step.shape().years);

    // The classes in their order, from the Nursery up.
    QStringList classNames;
    for (const QVariant &name : step.column(QStringLiteral("SELECT class_name FROM classes ORDER BY id")))
        classNames << name.toString();
    QHash<QString, int> classIndex;
    for (int c = 0; c < classNames.size(); ++c)
        classIndex.insert(classNames.at(c), c);
    const int classCount = int(classNames.size());

    // Which class each student sat in each year. The roll moves up one class
    // a year: a student still at school is in its stored class this year and
    // one class lower each year before; one who left with a certificate was
    // in the top class the year before leaving.
    QSqlQuery students(step.db());
    if (!students.exec(QStringLiteral("SELECT admission_no, class, section, tc_number FROM student_admissions "
                                      "ORDER BY id"))) {
        step.setError(QStringLiteral("reading the students failed"));
        return false;
    }
    std::vector<Pupil> pupils;
    // roll[year][class][section] = pupils, in roll order
    std::vector<std::vector<QHash<QString, std::vector<int>>>> roll(
        years, std::vector<QHash<QString, std::vector<int>>>(classCount));
    QStringList sections;
    while (students.next()) {
        Pupil pupil;
        pupil.admissionNo = students.value(0).toString();
        pupil.section = students.value(2).toString();
        pupil.ability = 35 + random.below(61);
        const int stored = classIndex.value(students.value(1).toString(), -1);
        const QString certificate = students.value(3).toString();
        int offset = 0;   // class index = year + offset
        if (certificate.isEmpty()) {
            offset = stored - (years - 1);
        } else {
            const int left = leavingYear(step.firstDay(), years, certificate.section(QLatin1Char('/'), 1, 1).toInt());
            if (left < 0)
                continue;
            offset = classCount - left;
        }
        if (stored < 0)
            continue;
        const int index = int(pupils.size());
        pupils.push_back(pupil);
        if (!sections.contains(pupil.section))
            sections << pupil.section;
        for (int year = 0; year < years; ++year) {
            const int c = year + offset;
            if (c >= 0 && c < classCount)
                roll[year][c][pupil.section].push_back(index);
        }
    }
    std::sort(sections.begin(), sections.end());

    // Who sat which class in which year goes into a scratch table; SQLite
    // then writes the marks from it in one statement, which spares binding
    // nine values for each of the million rows.
    if (!step.exec(QStringLiteral("CREATE TEMP TABLE bench_exam_sittings (seq INTEGER PRIMARY KEY, year INTEGER, "
                                  "class_order INTEGER, class_name TEXT, section TEXT, student_id TEXT, "
                                  "ability INTEGER)"))
        || !step.exec(QStringLiteral("CREATE TEMP TABLE bench_exam_papers (ord INTEGER, exam_type TEXT, "
                                     "max_marks REAL, pass_marks REAL)")))
        return false;
    QSqlQuery sitting, paper;
    if (!step.prepare(sitting, QStringLiteral("INSERT INTO bench_exam_sittings (year, class_order, class_name, "
                                              "section, student_id, ability) VALUES (?, ?, ?, ?, ?, ?)"))
        || !step.prepare(paper, QStringLiteral("INSERT INTO bench_exam_papers (ord, exam_type, max_marks, pass_marks) "
                                               "VALUES (?, ?, ?, ?)")))
        return false;
    for (int year = 0; year < years; ++year) {
        for (int c = 0; c < classCount; ++c) {
            for (const QString &section : std::as_const(sections)) {
                for (const int p : roll[year][c].value(section)) {
                    if (!step.run(sitting, {year, c, classNames.at(c), section, pupils[p].admissionNo,
                                            pupils[p].ability}))
                        return false;
                }
            }
        }
    }
    int order = 0;
    for (const ExamPaper &exam : kPapers) {
        if (!step.run(paper, {++order, QString::fromLatin1(exam.type), exam.maxMarks, exam.passMarks}))
            return false;
    }

    // As the office enters them: year by year and exam by exam, a class's
    // section one subject at a time, the students in roll order. A mark is
    // the student's usual share give or take fifteen points, in half marks.
    // About one paper in forty is typed "AB" (stored without a mark), and one
    // student in eight does not take the class's sixth subject (an elective):
    // that student has no row in it.
    QSqlQuery marks(step.db());
    if (!marks.exec(QStringLiteral(
            "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, "
            "max_marks, pass_marks, obtained_marks) "
            "SELECT s.student_id, s.class_name, s.section, p.exam_type, sub.subject_code, sub.subject_name, "
            "p.max_marks, p.pass_marks, "
            "CASE WHEN (s.seq * 31 + p.ord * 17 + sub.id * 13) % 40 = 0 THEN NULL ELSE "
            "round(p.max_marks * max(0, min(100, s.ability - 15 + (s.seq * 7919 + p.ord * 104729 + sub.id * 1299709) % 31)) "
            "/ 50.0) / 2.0 END "
            "FROM bench_exam_sittings s JOIN bench_exam_papers p JOIN subjects sub ON sub.class_name = s.class_name "
            "WHERE NOT (s.seq % 8 = 3 AND sub.subject_code LIKE '%-06') "
            "ORDER BY s.year, p.ord, s.class_order, s.section, sub.subject_code, s.seq"))) {
        step.setError(QStringLiteral("writing the marks failed: ") + marks.lastError().text());
        return false;
    }
    const qint64 written = marks.numRowsAffected();
    marks.finish();
    if (!step.exec(QStringLiteral("DROP TABLE bench_exam_sittings")) || !step.exec(QStringLiteral("DROP TABLE bench_exam_papers")))
        return false;
    // The index the marks screens create when they open, built once at the end.
    if (!step.exec(ExamMarks::classIndexStatement()))
        return false;
    step.report(QStringLiteral("%1 marks (%2 years, %3 exams a year, six subjects a student or five without the "
                               "elective, some typed AB), written in %4 s")
                    .arg(written)
                    .arg(years)
                    .arg(int(std::size(kPapers)))
                    .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return true;
}

const BenchData::StepRegistrar exams(500, "exams", writeMarks);

} // namespace
