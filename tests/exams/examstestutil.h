// What the exam screens' tests share: classes, sections, subjects, students and stored marks put straight into the tables.
#pragma once

#include "core/academicsession.h"
#include "core/clock.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <optional>

namespace ExamsTest {

using namespace ScreenTest;

inline void addClass(const TestDatabase &fixture, const QString &name, const QString &code)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, ?)"), {name, code}));
}

inline void addSection(const TestDatabase &fixture, const QString &className, const QString &section)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES (?, ?)"),
                         {className, section}));
}

inline void addSubject(const TestDatabase &fixture, const QString &className, const QString &code, const QString &name)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_code, subject_name) VALUES (?, ?, ?)"),
                         {className, code, name}));
}

// The session the exam screens propose: the profile's, else the one
// running by the clock.
inline QString currentSession(const TestDatabase &fixture)
{
    return AcademicSession::institution(fixture.db(), Clock::today());
}

// A student admitted into the class and section in a session (the current
// one when none is given), which records the student in it.
inline void addStudent(const TestDatabase &fixture, const QString &admissionNo, const QString &className,
                       const QString &section, const QString &rollNo, const QString &name,
                       QString session = QString())
{
    if (session.isEmpty())
        session = currentSession(fixture);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, class, section, roll_no, "
                                        "student_name, session) VALUES (?, ?, ?, ?, ?, ?)"),
                         {admissionNo, className, section, rollNo, name, session}));
}

// A student's row for a paper of a session (the current one when none is
// given); without obtained marks (NULL), an absence.
inline void addMark(const TestDatabase &fixture, const QString &studentId, const QString &className,
                    const QString &section, const QString &examType, const QString &subjectCode,
                    const QString &subjectName, double maxMarks, double passMarks, std::optional<double> obtained,
                    QString session = QString())
{
    if (session.isEmpty())
        session = currentSession(fixture);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                        "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                        "academic_session) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {studentId, className, section, examType, subjectCode, subjectName, maxMarks, passMarks,
                          obtained ? QVariant(*obtained) : QVariant(), session}));
}

// An absence as the marks sheet stores an "AB": the student's row for the
// paper, with its maximum and pass marks and no obtained marks.
inline void addAbsence(const TestDatabase &fixture, const QString &studentId, const QString &className,
                       const QString &section, const QString &examType, const QString &subjectCode,
                       const QString &subjectName, double maxMarks, double passMarks)
{
    addMark(fixture, studentId, className, section, examType, subjectCode, subjectName, maxMarks, passMarks,
            std::nullopt);
}

// Class 7's Annual Exam with absences typed "AB": English (E7) and
// Mathematics (M7) out of 100, pass 33; Science (S7) out of 50, pass 17, but
// out of 60 for one student; Drawing (X7) is taught but nobody has a row in
// it. Section A: ADM-11 Anu (English 80, absent in Mathematics and Science),
// ADM-12 Bela (English 70, Science 40, absent in Mathematics, which she would
// fail). Section B: ADM-13 Chen (English 70, Mathematics 0, Science 41),
// ADM-14 Dia (95, 90, 45 of 60) and ADM-15 Esha, who has no row at all.
inline void addClassWithAbsences(const TestDatabase &fixture)
{
    const QString cls = QStringLiteral("Class 7");
    addClass(fixture, cls, QStringLiteral("C7"));
    addSection(fixture, cls, QStringLiteral("A"));
    addSection(fixture, cls, QStringLiteral("B"));
    addSubject(fixture, cls, QStringLiteral("E7"), QStringLiteral("English"));
    addSubject(fixture, cls, QStringLiteral("M7"), QStringLiteral("Mathematics"));
    addSubject(fixture, cls, QStringLiteral("S7"), QStringLiteral("Science"));
    addSubject(fixture, cls, QStringLiteral("X7"), QStringLiteral("Drawing"));
    addStudent(fixture, QStringLiteral("ADM-11"), cls, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Anu"));
    addStudent(fixture, QStringLiteral("ADM-12"), cls, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Bela"));
    addStudent(fixture, QStringLiteral("ADM-13"), cls, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Chen"));
    addStudent(fixture, QStringLiteral("ADM-14"), cls, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("Dia"));
    addStudent(fixture, QStringLiteral("ADM-15"), cls, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("Esha"));
    const QString exam = QStringLiteral("Annual Exam");
    const auto mark = [&](const char *id, const char *section, const char *code, const char *subject, double max,
                          double pass, double obtained) {
        addMark(fixture, QLatin1String(id), cls, QLatin1String(section), exam, QLatin1String(code),
                QLatin1String(subject), max, pass, obtained);
    };
    const auto absent = [&](const char *id, const char *section, const char *code, const char *subject, double max,
                            double pass) {
        addAbsence(fixture, QLatin1String(id), cls, QLatin1String(section), exam, QLatin1String(code),
                   QLatin1String(subject), max, pass);
    };
    mark("ADM-11", "A", "E7", "English", 100, 33, 80);
    absent("ADM-11", "A", "M7", "Mathematics", 100, 33);
    absent("ADM-11", "A", "S7", "Science", 50, 17);
    mark("ADM-12", "A", "E7", "English", 100, 33, 70);
    absent("ADM-12", "A", "M7", "Mathematics", 100, 33);
    mark("ADM-12", "A", "S7", "Science", 50, 17, 40);
    mark("ADM-13", "B", "E7", "English", 100, 33, 70);
    mark("ADM-13", "B", "M7", "Mathematics", 100, 33, 0);
    mark("ADM-13", "B", "S7", "Science", 50, 17, 41);
    mark("ADM-14", "B", "E7", "English", 100, 33, 95);
    mark("ADM-14", "B", "M7", "Mathematics", 100, 33, 90);
    mark("ADM-14", "B", "S7", "Science", 60, 20, 45);
}

// Makes the next commit on the connection fail: a write to `table` leaves
// behind a deferred foreign-key breach, which SQLite reports at COMMIT.
inline void failCommitsAfterWritesTo(const TestDatabase &fixture, const QString &table)
{
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE test_parent (id INTEGER PRIMARY KEY)")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE test_child (parent INTEGER REFERENCES test_parent(id) "
                                        "DEFERRABLE INITIALLY DEFERRED)")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER test_break_commit AFTER INSERT ON %1 "
                                        "BEGIN INSERT INTO test_child (parent) VALUES (999); END")
                             .arg(table)));
}

// Refuses writes to `table` whose `column` holds `value`.
inline void refuseWrites(const TestDatabase &fixture, const QString &table, const QString &column, const QString &value)
{
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER test_refuse_insert BEFORE INSERT ON %1 WHEN NEW.%2 = '%3' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                             .arg(table, column, value)));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER test_refuse_update BEFORE UPDATE ON %1 WHEN NEW.%2 = '%3' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                             .arg(table, column, value)));
}

} // namespace ExamsTest
