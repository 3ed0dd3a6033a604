// The students' counts (all, female, male) kept by triggers so the dashboard need not read every student.
#pragma once

#include "core/schema.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace StudentCounts {

// The counts' table, the notes a REPLACE needs, the triggers and the fill,
// built and checked by the core's machinery (DashboardTotals) as the
// students area's running figures.
Schema::RunningFigures runningFigures();

// The dashboard's share: whether the triggers are live and, when they are,
// the three counts from them; otherwise the students are counted. A failed
// read is not live.
void readKept(const QSqlDatabase &db, const QDate &today, Schema::DashboardReading *reading);

// The statements the counts are read with over the students; the gender is
// tested as the triggers test it (LOWER(TRIM(gender)) = 'female').
extern const char *const AllStudents;
extern const char *const FemaleStudents;
extern const char *const MaleStudents;

// The statement readKept() runs, for the benchmark's floor: the count of
// the triggers present, then the counts' row (id, total, female, male).
QString readStatement();

} // namespace StudentCounts
