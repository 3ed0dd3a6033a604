// The class master marksheet of one exam: every student against every subject of the class, with totals, as CSV records.
#pragma once

#include "core/csv.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace MasterMarksheet {

// The whole class is covered when the section text says "All Sections" (any
// letter case), is empty or is a placeholder; otherwise the one section.
bool coversWholeClass(const QString &sectionText);

// "Master_Marksheet_<class>_<exam>.csv" with every blank made "_".
QString suggestedFileName(const QString &className, const QString &examType);

// "Admission No", "Roll No", "Student Name", "Section", the subject names,
// "Total Obtained", "Total Max Marks", "Percentage (%)".
QStringList header(const QStringList &subjectNames);

struct Sheet
{
    QStringList subjectNames;      // the class's subjects by code; empty: nothing to export
    QList<QStringList> records;    // the header, then one record per student
    int students = 0;
    QString error;                 // the driver's text when the students or their marks could not be read
};

// Builds the marksheet of one session from the stored marks. It lists the
// students of the class (or of the one section) in that session: those
// recorded in it, and every student with a row of the class, exam and
// session whatever class they are in today (ExamRoll::classStudents), so
// that a year's marksheet stays whole after its students have moved on. A
// student's mark in a subject is the student's one row of the paper,
// whatever section it was typed under; each stored mark counts once in the
// totals, also when two of the class's subjects share its name. An absence
// shows "AB" and adds its maximum with nothing obtained; a subject the
// student has no row in (a paper not taken) shows "-" and adds nothing. A
// read that fails leaves the sheet with its error and no student.
Sheet build(const QSqlDatabase &db, const QString &className, const QString &session, const QString &examType,
            const QString &sectionText);

// The sheet as the file's cells: the header and each student's admission
// number, roll number, name and section are text; the marks, "-", "AB", the
// totals and the percentage are the sheet's own figures.
QList<SpreadsheetRow> fileRows(const Sheet &sheet);

} // namespace MasterMarksheet
