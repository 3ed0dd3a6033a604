// A deterministic school of benchmark size, written into the program's own tables.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace BenchData {

// Fifteen classes (Nursery to Class 12) of four sections. Every year the top
// class leaves and a new intake joins the bottom one, so the roll stays at
// fifteen classes of `studentsPerClass`; every enrolled student pays one
// receipt a month of `linesPerReceipt` fee lines. The last year ends on
// `today`, and some of the last month's receipts are dated today.
struct SchoolShape
{
    int studentsPerClass = 200;
    int years = 10;
    int linesPerReceipt = 5;
    int staff = 150;
    QDate today;
};

// Scale 1 is the school the figures are planned for: 3,000 students on the
// roll, about 36,000 receipts and 180,000 receipt lines a year. Smaller
// scales shrink the roll and the staff (at least one student per class and
// one member of staff) and keep the ten years.
SchoolShape shapeForScale(double scale, const QDate &today);

// What a filled database holds. The money figures are the ones the
// dashboard shows for it, worked out while the rows were written.
struct SchoolCounts
{
    int classes = 0;
    int sections = 0;
    int staff = 0;
    int students = 0;
    int femaleStudents = 0;   // gender reads "female" once trimmed and lower-cased
    int maleStudents = 0;
    int enrolledPerYear = 0;
    qint64 receipts = 0;
    qint64 receiptLines = 0;
    int receiptsToday = 0;
    double paidToday = 0.0;
    double paidInTotal = 0.0;
    double pendingDues = 0.0;  // balance of each student's latest receipt
};

// Creates the shared tables (the program's own start-up statements) on the
// open connection and fills them in one transaction. Returns false with
// *error set when a statement or the commit fails; nothing is kept then.
bool fillSchool(const QSqlDatabase &db, const SchoolShape &shape, SchoolCounts *written,
                QString *error);

} // namespace BenchData
