// Benchmark school, exams: ten sessions of marks, every student recorded in a class that session in each of its five exams, six subjects each (five for some), some papers typed AB.
#include "bench/benchdata.h"

#include "exams/markssessions.h"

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

bool writeMarks(BenchData::StepContext &step)
{
    QElapsedTimer clock;
    clock.start();
    BenchData::Random &random = step.random();

    // Each student's usual share of the marks, in per cent, in the order
    // the students were admitted.
    QHash<QString, int> ability;
    for (const QVariant &admissionNo : step.column(QStringLiteral("SELECT admission_no FROM student_admissions ORDER BY id")))
        ability.insert(admissionNo.toString(), 35 + random.below(61));

    // Who sat which class in which session is what the school recorded
    // (student_sessions, repeaters' second year in a class among them); it
    // goes into a scratch table, from which SQLite writes the marks in one
    // statement, which spares binding ten values for each of the million
    // rows.
    if (!step.exec(QStringLiteral("CREATE TEMP TABLE bench_exam_sittings (seq INTEGER PRIMARY KEY, session TEXT, "
                                  "class_order INTEGER, class_name TEXT, section TEXT, student_id TEXT, "
                                  "ability INTEGER)"))
        || !step.exec(QStringLiteral("CREATE TEMP TABLE bench_exam_papers (ord INTEGER, exam_type TEXT, "
                                     "max_marks REAL, pass_marks REAL)")))
        return false;
    QSqlQuery sittings(step.db());
    if (!sittings.exec(QStringLiteral(
            "SELECT r.academic_session, c.id, r.class_name, r.section_name, r.admission_no FROM student_sessions r "
            "JOIN classes c ON c.class_name = r.class_name "
            "ORDER BY r.academic_session, c.id, r.section_name, r.admission_no"))) {
        step.setError(QStringLiteral("reading the sessions' classes failed: ") + sittings.lastError().text());
        return false;
    }
    QSqlQuery sitting, paper;
    if (!step.prepare(sitting, QStringLiteral("INSERT INTO bench_exam_sittings (session, class_order, class_name, "
                                              "section, student_id, ability) VALUES (?, ?, ?, ?, ?, ?)"))
        || !step.prepare(paper, QStringLiteral("INSERT INTO bench_exam_papers (ord, exam_type, max_marks, pass_marks) "
                                               "VALUES (?, ?, ?, ?)")))
        return false;
    QStringList sessions;
    while (sittings.next()) {
        const QString session = sittings.value(0).toString();
        const QString student = sittings.value(4).toString();
        if (!sessions.contains(session))
            sessions << session;
        if (!step.run(sitting, {session, sittings.value(1), sittings.value(2), sittings.value(3), student,
                                ability.value(student, 60)}))
            return false;
    }
    sittings.finish();
    int order = 0;
    for (const ExamPaper &exam : kPapers) {
        if (!step.run(paper, {++order, QString::fromLatin1(exam.type), exam.maxMarks, exam.passMarks}))
            return false;
    }

    // As the office enters them: session by session and exam by exam, a
    // class's section one subject at a time, the students in roll order. A
    // mark is the student's usual share give or take fifteen points, in half
    // marks. About one paper in forty is typed "AB" (stored without a mark),
    // and one student in eight does not take the class's sixth subject (an
    // elective): that student has no row in it.
    QSqlQuery marks(step.db());
    if (!marks.exec(QStringLiteral(
            "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, "
            "max_marks, pass_marks, obtained_marks, academic_session) "
            "SELECT s.student_id, s.class_name, s.section, p.exam_type, sub.subject_code, sub.subject_name, "
            "p.max_marks, p.pass_marks, "
            "CASE WHEN (s.seq * 31 + p.ord * 17 + sub.id * 13) % 40 = 0 THEN NULL ELSE "
            "round(p.max_marks * max(0, min(100, s.ability - 15 + (s.seq * 7919 + p.ord * 104729 + sub.id * 1299709) % 31)) "
            "/ 50.0) / 2.0 END, s.session "
            "FROM bench_exam_sittings s JOIN bench_exam_papers p JOIN subjects sub ON sub.class_name = s.class_name "
            "WHERE NOT (s.seq % 8 = 3 AND sub.subject_code LIKE '%-06') "
            "ORDER BY s.session, p.ord, s.class_order, s.section, sub.subject_code, s.seq"))) {
        step.setError(QStringLiteral("writing the marks failed: ") + marks.lastError().text());
        return false;
    }
    const qint64 written = marks.numRowsAffected();
    marks.finish();
    if (!step.exec(QStringLiteral("DROP TABLE bench_exam_sittings")) || !step.exec(QStringLiteral("DROP TABLE bench_exam_papers")))
        return false;
    // The session rows written without one would belong to (this version
    // wrote the file), and the marks' index and trigger, built once at the
    // end as the school's first start would.
    const QString institution =
        step.column(QStringLiteral("SELECT current_session FROM institution_profile WHERE id = 1")).value(0).toString();
    if (!step.exec(QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, setting_value) VALUES (?, ?)"),
                   {QLatin1String(MarksSessions::kFirstSessionKey), institution}))
        return false;
    MarksSessions::makeSchema(step.db());
    const qint64 repeaters = step.column(QStringLiteral(
        "SELECT COUNT(DISTINCT a.admission_no) FROM student_sessions a JOIN student_sessions b "
        "ON b.admission_no = a.admission_no AND b.class_name = a.class_name AND b.academic_session > a.academic_session"))
                                 .value(0)
                                 .toLongLong();
    step.report(QStringLiteral("%1 marks (%2 sessions, %3 exams a year, six subjects a student or five without the "
                               "elective, some typed AB; %4 students repeat a class), written in %5 s")
                    .arg(written)
                    .arg(sessions.size())
                    .arg(int(std::size(kPapers)))
                    .arg(repeaters)
                    .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return true;
}

const BenchData::StepRegistrar exams(500, "exams", writeMarks);

} // namespace
