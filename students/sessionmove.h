// Moving a student from one academic session to another: the one rule the promotion and the admission form follow.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A student's years are recorded in student_sessions (StudentSessions). A
// move changes the session the student holds now; whatever screen makes it,
// the years on file follow one rule:
//
// - Forward (to a later session): the year left is kept as it was, its
//   class, section and roll number included (a promotion). The admission
//   form may instead remove it as a session typed by mistake, but only when
//   nothing is recorded in it (no receipt of that session for that student,
//   no marks of that session); otherwise the move is refused in words
//   naming what the year holds.
// - Back (to an earlier session: an undone promotion, a session corrected):
//   every recorded year after the one returned to goes, each only when
//   nothing is recorded in it, and the words say so; where something is
//   recorded the move is refused, naming what the year holds.
// - The year returned to keeps its record; the promotion sets its class and
//   section, and its recorded roll number stays when the class and section
//   are the ones recorded (enteredRoll).
// - Sessions that cannot be told apart in time (not two following years)
//   move as forward moves do.
//
// A year's dues alone never block a removal, but they are named in the words
// that say the year was removed: a year is never dropped untold.
namespace SessionMove {

// The index by which a student's marks of a session are found (a move reads
// them, so does the admission number's check); made by the students' area
// once the marks table holds its sessions.
QString marksIndexStatement();

// What is on file under a student's number: in one year (Year), or in all
// of them (readNumberHoldings).
struct Holdings
{
    int receipts = 0;      // receipts (the number matched in any letter case)
    qint64 paidPaise = 0;  // what they paid
    int marks = 0;         // marks rows
    qint64 duePaise = 0;   // what is still owed by the dues rule

    bool holdsRecords() const { return receipts > 0 || marks > 0; }
    // "2 receipts (₹ 3000.00) and 12 marks", or "nothing" when none.
    QString recordsText() const;
};

// What a student's year holds on file.
struct Year : Holdings
{
    QString session;
    bool recorded = false; // the year's student_sessions row
    QString className;
    QString section;
    QString rollNo;

    // "Class 5 - A" (the parts the record holds).
    QString placeText() const;
};

// Reads a year of a student: its record alone, or with what it holds; false
// with the driver's text when a read failed.
bool readRecordedYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, Year *year,
                      QString *error);
// The sessions a student is recorded in, latest first (by their text).
bool readRecordedSessions(const QSqlDatabase &db, const QString &admissionNo, QStringList *sessions,
                          QString *error);
// A session not begun on the day owes nothing yet, as every reader of the
// dues counts it.
bool readYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, const QDate &today,
              Year *year, QString *error);

// Everything on file under an admission number, over every year: its
// receipts and marks (readNumberRecords), and with them what the student
// owes on the day (every begun session, as the defaulters list adds it up).
// False with the driver's text when a read failed.
bool readNumberRecords(const QSqlDatabase &db, const QString &admissionNo, Holdings *holdings, QString *error);
bool readNumberHoldings(const QSqlDatabase &db, const QString &admissionNo, const QDate &today, Holdings *holdings,
                        QString *error);

// The session and name the student's record holds now; false when there is
// no such student or the read failed (*error empty when none was found).
bool readCurrent(const QSqlDatabase &db, const QString &admissionNo, QString *session, QString *name,
                 QString *error);

enum class Direction { Same, Forward, Back, Unordered };
// How a move from one session to another goes.
Direction direction(const QString &fromSession, const QString &toSession);

// What becomes of the year left by a move forward.
enum class LeftYear { Keep, Remove };

struct Request
{
    QString admissionNo;
    QString toSession;
    QString toClass;
    QString toSection;
    LeftYear leftYear = LeftYear::Keep;
    QDate today; // what the years owe is read on it
    // A promotion into the session the student holds is no promotion: refused.
    bool refuseSameSession = false;
};

struct Outcome
{
    bool ok = false;
    bool refused = false;   // refused in words (error empty); nothing was changed
    QString words;          // what became of the years (removed or refused), empty when nothing to say
    QString error;          // the driver's text of a failed statement
    bool found = false;     // the student's record exists
    QString fromSession;    // the session the student held
    Direction direction = Direction::Same;
    // The roll number the student holds in the session entered: the recorded
    // one when the year is recorded in the same class and section, else empty.
    QString enteredRoll;
};

// Settles the years of a move, inside the caller's transaction and before
// the caller writes the student's new session, class and section: reads what
// the years hold afresh (another desk may have written meanwhile), removes
// the years the rule removes, or refuses. A refusal or failure changes
// nothing; the caller rolls back all the same.
Outcome settleYears(const QSqlDatabase &db, const Request &request);

// A change of the class, section or roll number one recorded year of a
// student holds, looked at before it is made. Changing the class or section
// of a year that is over, or of a year that holds receipts or marks, is asked
// first on every screen (asks()); a year still running with nothing in it
// changes without a question. Marks stay on file under the class they were
// typed for: the marks sheet and the report card of the new class say where
// they are.
struct ClassChange
{
    // The year as recorded, with what it holds; duePaise is what it owes by
    // the one dues rule (from its first day, for a year not begun).
    Year year;
    QString toClass;
    QString toSection;
    QString toRoll;
    bool begun = true;
    bool over = false;          // its last day has passed
    qint64 dueAfterPaise = 0;   // what it would owe in the new class, by the same rule
    QList<QPair<QString, int>> marksByClass; // its marks by the class they are filed under

    bool changesPlace() const;
    bool changesRoll() const;
    bool asks() const { return changesPlace() && (over || year.holdsRecords()); }
};

// Sets the class, section and roll number the student's record of the
// session holds, inside the caller's transaction; false with the driver's
// text.
bool setPlace(const QSqlDatabase &db, const QString &admissionNo, const QString &session, const QString &className,
              const QString &section, const QString &rollNo, QString *error);

// Reads a change for the recorded year of the session (year.recorded false
// when the year is not on file); false with the driver's text when a read
// failed. What the year would owe after is worked out by making the change
// in a transaction that is rolled back, so the dues rule itself says it.
bool readClassChange(const QSqlDatabase &db, const QString &admissionNo, const QString &session,
                     const QString &toClass, const QString &toSection, const QString &toRoll, const QDate &today,
                     ClassChange *change, QString *error);

// The question before the class or section of the year the student holds
// is changed: the year, the class before and after, what the year holds, how
// its dues change and what becomes of its marks; for a year that is over,
// how a late promotion is made instead (`nextSession`). Yes changes the
// year, No keeps it as it was (the form's other changes are saved), Cancel
// (the default) changes nothing.
QString classChangeQuestion(const QString &studentName, const QString &admissionNo, const ClassChange &change,
                            const QString &nextSession);
// The question when the form saves an earlier year than the one the
// student holds: that year corrected alone (Yes), the promotion undone
// (Discard), or nothing (Cancel, the default).
QString earlierYearQuestion(const QString &studentName, const QString &admissionNo, const Year &held,
                            const ClassChange &change);
// The words said after an earlier year was corrected alone.
QString correctedText(const QString &studentName, const Year &corrected, const Year &held);

// "Class 5 - B, roll 2", "Class 6 - A, no roll number" or "no class".
QString placeWithRoll(const QString &className, const QString &section, const QString &roll);

// The words of the admission form's question on a move forward from a
// recorded year: the year left, its class, what it holds and still owes.
QString leftYearQuestion(const QString &studentName, const QString &admissionNo, const Year &left,
                         const QString &toSession);
// The words said after a move forward that kept the year left.
QString keptText(const QString &studentName, const Year &left);

} // namespace SessionMove
