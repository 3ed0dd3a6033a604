// The class master marksheet of one exam of a session: every student against every paper of the class, with totals, as CSV records.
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

// "Master_Marksheet_<class>_<exam>_<session>.csv" with every blank made "_":
// each year's file has a name of its own, so next year's does not replace
// this year's in one folder.
QString suggestedFileName(const QString &className, const QString &examType, const QString &session);

// "Admission No", "Roll No", "Student Name", "Section", the subject names,
// "Total Obtained", "Total Max Marks", "Percentage (%)".
QStringList header(const QStringList &subjectNames);

struct Sheet
{
    // What the sheet is of, as its first line says.
    QString session;
    QString className;
    QString scope;                 // the one section, or "All Sections"
    QString examType;
    QStringList subjectNames;      // the columns, by code; empty: nothing to export
    QList<QStringList> records;    // the header, then one record per student
    int students = 0;
    QString error;                 // the driver's text when the students or their marks could not be read
};

// Builds the marksheet of one session from the stored marks. It lists the
// students of the class (or of the one section) in that session: those
// recorded in it, and every student recorded in no class of the session
// with a row of the class and exam (ExamRoll::classStudents), so that a
// year's marksheet stays whole after its students have moved on. Marks of
// a student whose record of the session holds another class count on no
// result of this one and are not on it.
//
// Its columns are the papers of that year: the class's subjects as they
// stand, and every other subject name the class's counted marks of the
// session and exam hold (a subject since moved to another class or deleted), all by
// code as text (a paper no longer in the subject list by the code its latest
// row holds). So it counts every paper the report card and the merit list
// count, whatever the subject list says now.
//
// A student's mark in a paper is the student's one row of it, whatever
// section it was typed under; each stored mark counts once in the totals,
// also when two of the class's subjects share its name. An absence shows
// "AB" and adds its maximum with nothing obtained; a paper the student has
// no row in (not taken) shows "-" and adds nothing. A read that fails leaves
// the sheet with its error and no student.
Sheet build(const QSqlDatabase &db, const QString &className, const QString &session, const QString &examType,
            const QString &sectionText);

// The file's first line: "Academic Session", the session, "Class", the
// class, "Section", the section or "All Sections", "Exam", the exam type.
QStringList titleLine(const Sheet &sheet);

// The sheet as the file's cells: the title line, the header, then each
// student's admission number, roll number, name and section as text, and
// the marks, "-", "AB", the totals and the percentage as the sheet's own
// figures. Nothing for a sheet without columns.
QList<SpreadsheetRow> fileRows(const Sheet &sheet);

} // namespace MasterMarksheet
