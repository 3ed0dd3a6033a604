// The marks table's shape and its rows' academic sessions: an older file's table made again with a session on every row.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// Every marks row records the academic session it was typed for, and the
// key is (session, class, student, exam type, subject): a student sits a
// paper once a session, whatever section it was typed under, and a
// repeater's second year in a class is a row of its own.
//
// Earlier versions kept no session and keyed a row by its section. Their
// rows belong to the session the file was on when this version first
// started it (the institution's session then), which the file keeps in
// app_settings ("marks_first_session"); so does any row written without a
// session since. At that first start the table is made again (a new table,
// the rows copied, the old one dropped, the new one renamed), inside the
// start's one transaction. Where the old table held one paper of a student
// twice under two sections, the row every reader takes is the one the
// master marksheet took: the one under the student's own section, else the
// later one. The other is kept in marks_entry_set_aside, which no reader
// reads.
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
// without a session, inside the caller's transaction. False with *error at
// the first statement that fails; the caller undoes all of it.
bool makeRecords(const QSqlDatabase &db, QSqlError *error = nullptr);

} // namespace MarksSessions
