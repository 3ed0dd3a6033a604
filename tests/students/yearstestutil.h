// What the tests of a student's years share: the years on file, receipts and marks of a year, and what every dues reader says is owed.
#pragma once

#include "studenttestutil.h"
#include "core/dashboard.h"
#include "fees/feedefaultersdata.h"

namespace StudentTest {

using Rows = QList<QStringList>;

// Every student's years on file: number, session, class, section, roll (NULL as "NULL").
inline const QString kYears = QStringLiteral(
    "SELECT admission_no, academic_session, class_name, section_name, IFNULL(roll_no, 'NULL') FROM student_sessions "
    "ORDER BY admission_no, academic_session");

inline void addReceipt(const TestDatabase &fixture, const QString &admissionNo, const QString &session, double paid)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, ?, 0, ?, 0, 'Cash', '', '2026-06-01', ?)"),
                         {admissionNo, paid, paid, session}));
}

// A student's marks of a year, one paper each, typed under the class given.
inline void addMarks(const TestDatabase &fixture, const QString &admissionNo, const QString &className,
                     const QString &session, int papers)
{
    for (int paper = 1; paper <= papers; ++paper)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                            "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                            "academic_session) VALUES (?, ?, 'A', 'Annual Exam', ?, ?, 100, 33, 60, ?)"),
                             {admissionNo, className, QStringLiteral("S%1").arg(paper),
                              QStringLiteral("Subject %1").arg(paper), session}));
}

// What the school is owed on the day, as the dashboard and the defaulters
// list each add it up (they must agree); -1 when they do not.
inline qint64 owed(const TestDatabase &fixture)
{
    const FeeDefaultersData::DefaultersResult listed =
        FeeDefaultersData::loadDefaulters(fixture.db(), QString(), Clock::today());
    qint64 listedPaise = 0;
    for (const FeeDefaultersData::Defaulter &row : listed.rows)
        listedPaise += row.outstanding;
    const qint64 dashboardPaise = qRound64(loadDashboardFigures(fixture.db(), Clock::today()).pendingDues * 100);
    if (listedPaise != dashboardPaise)
        qWarning() << "defaulters" << listedPaise << "dashboard" << dashboardPaise;
    return listedPaise == dashboardPaise ? listedPaise : -1;
}

} // namespace StudentTest
