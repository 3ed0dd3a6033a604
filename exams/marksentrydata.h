// The marks sheet's SQL and rules: the students of a sheet with their stored marks, reading typed marks, and saving a sheet.
#pragma once

#include "core/boundedtext.h"
#include "exams/examroll.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <QString>
#include <QStringList>

namespace MarksEntryData {

// What a row holds before any mark is stored for it.
inline constexpr double kDefaultMaxMarks = 100.0;
inline constexpr double kDefaultPassMarks = 33.0;

// The screen's own schema statements: the marks table and its class index.
QStringList schemaStatements();

// What a sheet is for: the session, the class, the section box's text (a
// section or "All Sections"), the subject and the exam type, each trimmed.
struct Selection
{
    QString session;
    QString className;
    QString sectionText;
    QString subjectCode;
    QString subjectName;
    QString examType;
    // The subject's subjects row, by which a save finds it as it stands
    // (renamed, moved or deleted meanwhile); 0 when not known, when the save
    // finds it by the class and name.
    qint64 subjectId = 0;

    bool operator==(const Selection &other) const;
    bool operator!=(const Selection &other) const { return !(*this == other); }
};

// A sheet can be loaded: a session, a class and a section (or "All
// Sections") chosen, a subject item (index 1 or more, with a name) and an
// exam type.
bool selectionComplete(const Selection &selection, int subjectIndex);

// The section a row's marks are stored under: the student's own section, or
// the section box's text when the student has none.
QString storedSection(const QString &rowSection, const QString &sectionText);

// A student of a sheet: one recorded in the class (and section) that
// session (ExamRoll::recordedStudents), texts trimmed.
using Student = ExamRoll::Student;

// What marks_entry held for one row of a sheet when it was read: nothing,
// or the obtained, maximum and pass marks as stored (NULL stays NULL). A
// save compares it with what is stored at the moment of saving.
struct StoredMark
{
    bool stored = false;
    QVariant obtained;
    QVariant maximum;
    QVariant pass;

    bool operator==(const StoredMark &other) const;
    bool operator!=(const StoredMark &other) const { return !(*this == other); }

    // The row is the student's absence from the paper: stored without
    // obtained marks.
    bool isAbsence() const { return stored && obtained.isNull(); }
    // The maximum and pass marks a row shows: as stored, or 100 and 33.
    double maxMarks() const;
    double passMarks() const;

    // The row as one value (kept with a grid row) and back.
    QVariant toVariant() const;
    static StoredMark fromVariant(const QVariant &value);
};

// The obtained marks a grid row shows for what is on file: one decimal,
// "AB" for an absence, or nothing when no row is stored (the student does
// not take the paper, or has no mark yet). Nothing is shown as 0.0: the
// clerk could not tell it from a 0 that was typed.
QString shownMark(const StoredMark &mark);

// A grid row as loaded: the student and what is on file for the subject and
// exam (its maximum and pass marks are stored.maxMarks() and passMarks(),
// its mark shownMark(stored)).
struct SheetRow
{
    Student student;
    StoredMark stored; // what was on file when the sheet was read
    // Nothing on file for the paper: the classes the student's marks of the
    // session are filed under instead (a class corrected after they were
    // typed), which the sheet names.
    QStringList filedElsewhere;
    // The row is a mark filed under the class for a student not recorded in
    // it that session (the class corrected after it was typed, or no class
    // of the session recorded): shown so that it can be corrected or
    // cleared. Where the student stands ("now in Class 7 - A", "no longer
    // recorded in any class of 2027-2028", "no longer on the school's
    // roll"), and whether the mark counts on the class's results
    // (ExamRoll::countsInClassSql: only when the student holds no class).
    bool filedOnly = false;
    QString standsElsewhere;
    bool countsInClass = true;
};

struct SheetRead
{
    bool ok = false;      // false when a read failed: nothing is offered then
    QList<SheetRow> rows;
};

// The sheet of a selection. Each student's mark is looked up by the key a
// save writes (the session, class, student, exam and subject), whatever
// section it was typed under, so what a save wrote is what the next load
// shows, and a mark typed before the student's section was corrected shows
// on the sheet of the student's section now. After the students recorded in
// the class come the paper's marks filed under it for students not recorded
// in it (filedOnly), in the section they were typed under.
SheetRead loadSheet(const QSqlDatabase &db, const Selection &selection);

// A row's Student Name cell: the name, and where the student's marks stand
// when that is not plain:
// "Asha (marks of 2027-2028 on file under Class 6)" (filedElsewhere),
// "Asha (now in Class 7 - A; counted on no result of Class 6)" or
// "Om (no longer recorded in any class of 2025-2026; counted on the results
// of Class 6)" (filedOnly).
QString shownName(const SheetRow &row, const QString &session, const QString &className);

// A mark typed or imported: a plain number with a point for decimals, blanks
// around it ignored; false for anything else (infinities, and an exponent:
// "1e2" is no way of writing a mark, and was once stored as 100).
bool parseMarks(const QString &text, double *value);

// What an obtained-marks cell holds: nothing (no mark), an absence ("AB" in
// any letter case), a number (in `value`), or text that is neither.
enum class CellMark { Empty, Absent, Number, Invalid };
CellMark readCellMark(const QString &text, double *value);

// A number in its shortest form: 100, 50.5.
QString shortNumber(double value);
// Obtained marks as the grid shows them: one decimal.
QString obtainedText(double value);

// One grid row to save.
struct EntryRow
{
    int gridRow = 0;          // counted from 0
    QString admissionNo;
    QString section;          // the row's own (may be empty)
    double maxMarks = kDefaultMaxMarks;
    double passMarks = kDefaultPassMarks;
    QString obtainedText;     // as it stands in the grid now
    StoredMark loaded;        // what was on file when the sheet was loaded or imported
    QString loadedText;       // the mark the row showed for it then: shownMark(loaded)
    // Loaded as a mark filed under the class for a student not recorded in
    // it (SheetRow::filedOnly): saved as any row, where a row of a student
    // moved out of the class meanwhile is not.
    bool filedOnly = false;
};

// What a save makes of a row. A row shows what it was loaded with until the
// clerk types over it (or an import fills it with other marks); only then
// does the save touch what is on file for it.
enum class RowChange {
    None,  // left as loaded: neither written nor compared with what is stored now
    Store, // a mark or an "AB" typed or changed: stored
    Clear, // the mark or absence on file was erased: the row is removed, so
           // the student no longer takes the paper
};
RowChange changeOf(const EntryRow &row);

// The rows a save would touch (changeOf not None): marks typed, changed or
// erased since the sheet was loaded, imported or last saved.
int unsavedRows(const QList<EntryRow> &rows);

struct SaveResult
{
    // SubjectChanged: the sheet's subject is no longer a subject of its class
    // (moved to another class or deleted since the sheet was loaded).
    enum class Outcome { Saved, InvalidMarks, WriteFailed, CommitFailed, SubjectChanged };
    Outcome outcome = Outcome::WriteFailed;
    int saved = 0;            // rows stored or cleared (Saved only)
    int invalidRow = -1;      // grid row (from 0) of the refused mark
    double invalidMaximum = 0.0;
    bool invalidNotNumber = false;
    QString error;            // the commit's or begin's text
    // Rows left alone because another desk changed their marks after the
    // sheet was loaded: "Row 3 (ADM-3): now 70.0 of 100".
    BoundedText::ItemList changedElsewhere;
    // Typed rows not stored because the student is no longer recorded in the
    // sheet's class that session (moved to another class, or out of the
    // session): "Row 3 (ADM-3): now in Class 7 - A".
    BoundedText::ItemList movedStudents;
    // The subject as it stood at the save (Saved), and whether it had been
    // renamed (name or code) since the sheet was loaded: the marks were then
    // stored under its name now.
    QString subjectCode;
    QString subjectName;
    bool subjectRenamed = false;
    // SubjectChanged: the class the subject is in now, empty when deleted.
    QString subjectClassNow;
    // Rows whose write failed (WriteFailed): "Row 3 (ADM-3): why".
    BoundedText::ItemList failedRows;
    // What each written row now holds (by grid row; nothing for a cleared
    // one), to be kept as the row's loaded state: a second save of the same
    // sheet is no other desk.
    QHash<int, StoredMark> written;
};

// Saves the rows changeOf() finds typed or cleared; a row left as loaded is
// not touched, so two desks typing different rows of one sheet both keep
// their marks. Every typed mark is checked first (a number from 0 to the
// row's maximum, or "AB", stored as the row without obtained marks). Then,
// in one transaction:
// - the subject is found as it stands now: renamed meanwhile, the marks are
//   stored under its name now (the subject master carried the stored ones
//   along); moved to another class or deleted, nothing is stored
//   (SubjectChanged), so that no mark is ever filed under a name no subject
//   of the class has;
// - a typed row of a student no longer recorded in the sheet's class that
//   session is not stored, and named with where the student is now (the
//   clerk typed it for a student of the class, and it would count on no
//   result of it); one moved to another section of the class is stored under
//   that section; a row loaded as a mark filed under the class for a
//   student not recorded in it (filedOnly) is corrected or cleared there;
// - what the sheet's keys hold now is read: a row whose stored marks are no
//   longer those it was loaded with was saved by another desk meanwhile, and
//   is left alone and named, never overwritten.
// A typed row is written as an insert-or-update on the session, class,
// student, exam type and subject name (under the student's section); a
// cleared one is removed. Only the sheet's session is touched: a repeater's
// earlier year keeps its rows. A row that fails is named with the reason
// and the rest tried; any failure, a refused mark or a failed commit leaves
// the table as it was.
SaveResult saveSheet(const QSqlDatabase &db, const Selection &selection, const QList<EntryRow> &rows);

// The stored marks of the subject, session, class and exam, by admission
// number: each student's row by the key, whatever section it was typed under
// and wherever the student is recorded now (the rows loadSheet finds for
// the sheet's students); ok false when the read failed.
struct StoredMarks
{
    bool ok = false;
    QString error;    // the driver's text when the read failed
    QHash<QString, StoredMark> marks;
};
StoredMarks loadStoredMarks(const QSqlDatabase &db, const Selection &selection);
StoredMark storedMarkOf(const StoredMarks &marks, const QString &admissionNo);

} // namespace MarksEntryData
