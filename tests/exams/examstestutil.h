// What the exam screens' tests share: classes, sections, subjects, students and stored marks put straight into the tables.
#pragma once

#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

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

inline void addStudent(const TestDatabase &fixture, const QString &admissionNo, const QString &className,
                       const QString &section, const QString &rollNo, const QString &name)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, class, section, roll_no, "
                                        "student_name) VALUES (?, ?, ?, ?, ?)"),
                         {admissionNo, className, section, rollNo, name}));
}

inline void addMark(const TestDatabase &fixture, const QString &studentId, const QString &className,
                    const QString &section, const QString &examType, const QString &subjectCode,
                    const QString &subjectName, double maxMarks, double passMarks, double obtained)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                        "subject_code, subject_name, max_marks, pass_marks, obtained_marks) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {studentId, className, section, examType, subjectCode, subjectName, maxMarks, passMarks,
                          obtained}));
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
