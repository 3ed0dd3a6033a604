// The promotion screen's SQL: its class and section choices, the fetch of a class and section, and the promotion itself.
#pragma once

#include "core/academicsession.h"
#include "core/masterlists.h"
#include "students/sessionmove.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StudentPromotionData {

// A choice holding "---" is a placeholder, not a class or section.
bool isPlaceholder(const QString &text);


// The sections that students of the class hold in any session (NULL left
// out), alphabetically, trimmed.
QStringList loadSourceSections(const QSqlDatabase &db, const QString &className);

// The section names of all classes together, alphabetically, trimmed.
QStringList loadTargetSections(const QSqlDatabase &db);

// admission_no, student_name, roll_no, father_name of the class and section
// in the session, by roll number read as a whole number, then by name.
// Values trimmed.
RowsResult fetchStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                         const QString &section);

struct Target
{
    QString session;
    QString className;
    QString section;
};

struct PromotionResult
{
    bool ok = false;
    int promoted = 0; // records actually moved
    QString error;    // the driver's text of the failed statement (empty when nothing was ticked)
    bool refused = false; // a student's move refused in words (error holds them); nothing moved
};

// The sessions the promotion offers: those every session box offers (by the
// institution's session and the date), with the sessions the students are
// recorded in or hold, latest first; the session box proposes the
// institution's.
AcademicSession::Choice sourceSessions(const QSqlDatabase &db, const QDate &today);
// The target box's sessions: the source box's, with the session after each
// of them, so that the session after any year the school holds can be chosen
// whatever year it is.
QStringList targetSessions(const QStringList &sourceSessions);

// Where the students of a class still to be promoted stand: how many in a
// session and section.
struct ToPromote
{
    QString session;
    QString section;
    int students = 0;
};
struct ToPromoteRead
{
    bool ok = false;
    QString error;
    QList<ToPromote> rows; // earliest session first, then by section
};

// The students still to be promoted out of a class (of every class for an
// empty name), by session and section: those whose record stands in the
// class in a session that has begun on the day (a promoted student's record
// stands in the session promoted into), leaving out every student with a
// transfer certificate recorded (issued_tcs): a leaver kept on the roll is
// not promoted. A session not begun has no one to promote yet.
ToPromoteRead studentsToPromote(const QSqlDatabase &db, const QString &className, const QDate &today);

// The Session the promotion proposes, the year to leave: the year just
// ended (the one before `running`, the school's session) while students of
// the class still wait in it, as they do from the year's turn until the
// office has promoted them; else the running year while its class waits (in
// March, before the turn); else the latest year in which students still
// wait (a file left unused for years); else `running`. A year older than the
// one just ended is never preferred to it or to the running one, so a leaver
// kept on the roll there (with or without a certificate) does not pull the
// proposal back.
QString proposedSession(const QList<ToPromote> &toPromote, const QString &running);

// The "No Records" words of a fetch that found no one: the screen's own
// sentence, the session, class and section searched, and the sessions (with their
// sections) in which the class has students still to be promoted.
QString noRecordsText(const QString &session, const QString &className, const QString &section,
                      const ToPromoteRead &toPromote);

// The line under the list naming the year, class and section it was
// fetched for: the list keeps that year whatever the boxes show later.
QString fetchedListText(const QString &session, const QString &className, const QString &section, int students);

// Whether a promotion from one session into another may go ahead: only into
// a later session (a promotion never rewrites the year it leaves). The
// refusal's words, or empty when it may.
QString sessionRefusal(const QString &fromSession, const QString &toSession);

// Moves the students from the session their list was fetched in to the
// target, in one transaction, through the year's one door
// (SessionMove::promote): the year each student leaves is kept, the roll
// number is emptied unless the student returns to a year recorded in that
// class and section, and a student who no longer holds the session fetched
// (another desk moved her meanwhile) refuses the whole promotion in words.
// The first failing statement undoes every move before it. Nothing moved
// (no number given, none found) rolls back and is not ok.
PromotionResult promoteStudents(const QSqlDatabase &db, const SessionMove::Promotion &promotion,
                                const QDate &today);

} // namespace StudentPromotionData
