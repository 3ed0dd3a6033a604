// The marks table's shape and its rows' academic sessions: an older file's table made again with a session on every row.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

class QWidget;

// Every marks row records the academic session it was typed for, and the
// key is (session, class, student, exam type, subject): a student sits a
// paper once a session, whatever section it was typed under, and a
// repeater's second year in a class is a row of its own.
//
// Earlier versions kept no session and keyed a row by its section. The
// session the file was on when this version first started it (the
// institution's session then) is the first session, which the file keeps in
// app_settings ("marks_first_session"). At that first start the table is
// made again (a new table, the rows copied, the old one dropped, the new one
// renamed), inside the start's one transaction, and each older row is
// placed in a session by its student and class. A student's own year is the
// session the student's record (student_admissions) names when that comes
// before the first session (a student who left then and is kept on the roll
// for a certificate has no later years here); else, and where the record
// names no session or one that is not two following years, the first
// session, the year an older file's marks were typed in.
// - a row of the class the student's record holds stays in the student's
//   own year (a repeater's two years of one class cannot be told apart);
//   a row that names no class, and a row of a student no longer on the roll
//   or whose record holds no class, stay in the first session;
// - a row of another class goes to the latest session before the student's
//   own year in which the record of the student's years (student_sessions)
//   holds the student in that class;
// - else, where the classes' order (classes, by id) puts the row's class k
//   classes before the student's present one, to the session k years before
//   the student's own year;
// - else (a class after the present one, or one not in the list) to the
//   session before the student's own year.
// No class is recorded for the student from the placed rows: a recorded
// class makes the session owe its fee structure, and an older file's earlier
// sessions owe only what their receipts say; the results screens list the
// student by the marks. The start leaves a note of how many rows it placed
// in each session, told once (tellPlacement). A row written without a
// session since belongs to the first session, as the trigger puts it.
//
// Where the old table held one paper of a student twice under two sections,
// the row every reader takes is the one the master marksheet took: the one
// under the student's own section, else the later one. The other is kept in
// marks_entry_set_aside, which no reader reads.
namespace MarksSessions {

inline constexpr char kFirstSessionKey[] = "marks_first_session";

// The table, the table of rows set aside, and, once the table holds its
// sessions (an older file's is made again by makeRecords first), the class
// index and the trigger that places a row written without a session.
// Idempotent; failed statements are passed over, as every area's make.
void makeSchema(const QSqlDatabase &db);

// What earlier versions made, still taken in a backup they wrote.
QString earlierTableStatement();
QString earlierClassIndexStatement();
// The table of rows set aside, and the trigger.
QString setAsideTableStatement();
QString placingTriggerStatement();

// The session rows without one belong to; empty until the first start of
// this version has recorded it.
QString firstSession(const QSqlDatabase &db);

// Whether the first start's work is missing: the session not recorded, the
// table of an earlier version, or rows without a session.
bool recordsNeeded(const QSqlDatabase &db);
// Records the session (the institution's on today's date) when missing,
// and makes the table again when it is an earlier version's or holds rows
// without a session, inside the caller's transaction; at the first start
// the older rows are placed by their classes and the note for the operator
// kept. False with *error at the first statement that fails; the caller
// undoes all of it.
bool makeRecords(const QSqlDatabase &db, QSqlError *error = nullptr);

// The first start's note of where it placed an older file's rows, until it
// has been told; empty when there is none.
QString untoldPlacement(const QSqlDatabase &db);
// Tells the note once (an information box, "Marks Placed in Their Years"),
// then removes it; the program's start calls it once its main window is up.
void tellPlacement(QWidget *parent, const QSqlDatabase &db);

// The classes marks were typed under in a session, each trimmed; empty
// when the read fails.
QStringList classesOfSession(const QSqlDatabase &db, const QString &session);

} // namespace MarksSessions
