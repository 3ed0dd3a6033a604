// The admission register's SQL: the student record, the lists it offers, reading, searching, saving and removing students.
#pragma once

#include "core/academicsession.h"
#include "core/keyedrows.h"
#include "students/sessionmove.h"

#include <QHash>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace StudentAdmissionData {

// The first item of the class, section and gender choices. It stands for
// "nothing chosen" and is stored as an empty value, never as data.
inline const QString kSelectPlaceholder = QStringLiteral("--- Select ---");

// One student_admissions row by column name; NULL columns hold a null QVariant.
using StudentRecord = QHash<QString, QVariant>;

// The screen's own CREATE statement (run when the screen is built).
QString createTableStatement();

// class_name of every class in list order, and the distinct section names of
// all classes alphabetically. Empty when the read fails.
QStringList loadClassNames(const QSqlDatabase &db);
QStringList loadSectionNames(const QSqlDatabase &db);

// The record columns shown in the student table's columns 0 to 24, and the
// 26 header texts (the last heads the "View Profile" buttons).
QStringList tableColumns();
QStringList tableHeaders();

// Rows for the student table: per record the texts of tableColumns() as
// stored (NULL as empty, nothing trimmed).
using StudentRows = RowsResult;

// The table's list as keys (student ids), newest first, and the rows of
// given keys in the keys' order: the table reads only the rows it shows
// (RowsInView).
KeyList studentKeys(const QSqlDatabase &db);
StudentRows studentRowsOf(const QSqlDatabase &db, const QList<qint64> &keys);

// The keys of the records whose name, admission number, mobile, roll
// number, father's or mother's name holds the text anywhere, as typed
// ("%" and "_" included), ASCII letters in any case.
KeyList searchStudentKeys(const QSqlDatabase &db, const QString &text);

// The whole record with this admission number; false when the read fails or
// finds none.
bool findStudent(const QSqlDatabase &db, const QString &admissionNo, StudentRecord *record);

// The 26 columns a save writes, in the order their values are bound; the
// admission number, the key, comes last.
QStringList savedColumns();

// A combo box's current text as stored: the placeholder becomes empty.
QString storedChoice(const QString &comboText);

struct SaveResult
{
    bool ok = false;
    QString error; // the driver's text, or why nothing was written
    bool beforeCommitFailed = false; // the failure was the caller's own step (error holds its reason)
    bool refused = false;            // a move between sessions refused in words (error holds them)
    QString moveWords;               // what a move between sessions did to the years on file
    StudentRecord stored;            // the values as written (numbers as settled)
};

// The caller's own step of a save (the photo copy): it runs inside the save's
// transaction once the record is written, before the commit, and is given
// the values as written. Returning false with a reason rolls the record back.
using BeforeCommit = std::function<bool(const StudentRecord &stored, QString *error)>;

// The admission and certificate numbers the form offered a new record with.
// A value still equal to its offer is a proposal: when another record took
// it meanwhile (another desk admitted a student), the insert settles it,
// under the write lock, on the next free number of the same rule, and a
// photo path named after the admission number follows it. A number the
// operator typed is kept as typed (a taken admission number then fails on
// its uniqueness, as before).
struct OfferedNumbers
{
    QString admissionNo;
    QString tcNumber;
    QDate today;
};

// The change of the student's year the values ask for: a new child
// entering the values' year, or the loaded student's year (SessionMove).
SessionMove::Change newChildChange(const StudentRecord &values);
SessionMove::Change yearChange(const StudentRecord &values);

// Inserts a new record from the values of savedColumns(), in one
// transaction; its year (session, class, section, roll number) is written
// by the year's one door with it.
SaveResult insertStudent(const QSqlDatabase &db, StudentRecord values, const BeforeCommit &beforeCommit = {},
                         const OfferedNumbers &offered = {});

// Rewrites the record named by the values' admission_no: every column but
// the year's, then the year as the plan and the operator's answer say
// (SessionMove::apply, which reads the years again and refuses a plan
// another desk has overtaken, or a move that would drop a year holding
// receipts or marks). A record that no longer exists is a failure: nothing
// was updated; a refusal changes nothing.
SaveResult updateStudent(const QSqlDatabase &db, StudentRecord values, const BeforeCommit &beforeCommit,
                         const SessionMove::Plan &year, SessionMove::Answer answer);

// The session a new student is proposed, among the sessions the form
// offers: the institution's (AcademicSession::choice), or the session My
// Profile names when it has not begun: the office moved the profile on to
// take the coming year's admissions. Its dues count from its first day.
AcademicSession::Choice admissionSessions(const QSqlDatabase &db, const QDate &today);

// What the form says of the year whose record it edits: the session the
// student holds (`held`, its record `heldYear`), the session chosen and
// whether that one is recorded.
QString editedYearText(const SessionMove::Year &heldYear, const QString &chosen, bool chosenRecorded);

// Removes the student row only (receipts, marks and certificates keep the
// number). A record that no longer exists is a failure.
SaveResult deleteStudent(const QSqlDatabase &db, const QString &admissionNo);

// What the delete's question and its "Deleted" box add about what stays on
// file under the number (empty when nothing does): the receipts and marks,
// what the student still owes, and that the number is not given again.
QString deleteQuestionNote(const QString &admissionNo, const SessionMove::Holdings &holdings);
QString deletedNote(const QString &admissionNo, const SessionMove::Holdings &holdings);

// The text of the failures above for a record that is not there.
QString missingRecordText(const QString &admissionNo);

} // namespace StudentAdmissionData
