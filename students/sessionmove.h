// Where a student stands in each school year: the one door every screen writes a student's year through, and what a year holds.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

// A student's yearly record is the session, class, section and roll number
// the student holds (student_admissions) with one row per year on file
// (student_sessions, StudentSessions). Every screen that puts a student in
// a year (the admission form's save, the workbook import, the promotion)
// writes it here and nowhere else:
//
// 1. plan() reads what the change is (Kind): a new child entering a year, a
//    correction of the year held, of an earlier year on file, a year not on
//    file given, a move on to the next year, a move that leaves years out;
//    what the years concerned hold (receipts, marks) and owe, before and
//    after the change by the one dues rule (the change is made and read
//    back in a savepoint that is then undone).
// 2. The screen shows the plan's question (sessionmovewords.h), when it
//    asks one, and takes the operator's Answer. A year that is over is never
//    changed, entered or left, and a year is never left out, without a
//    question naming it and what it will owe; every question's default
//    changes nothing.
// 3. apply() (or admit(), for a new child's whole record) writes the change
//    inside the caller's transaction, after reading the years afresh: a
//    student whose years another desk changed meanwhile is refused in
//    words, and so is a move that would drop a year holding receipts or
//    marks.
namespace SessionMove {

// The index by which a student's marks of a session are found (a move reads
// them, so does the admission number's check); made by the students' area
// once the marks table holds its sessions.
QString marksIndexStatement();

// What is on file under a student's number: in one year (Year), or in all
// of them (readNumberHoldings). The number is matched as every reader of a
// student's receipts and marks matches it: in any letter case, the blanks
// around it aside.
struct Holdings
{
    int receipts = 0;          // receipts
    qint64 paidPaise = 0;      // what they paid
    int marks = 0;             // marks rows
    qint64 duePaise = 0;       // what is still owed by the dues rule
    qint64 paidAbovePaise = 0; // what was paid above what is owed, as the fee counter shows it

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

// Sets the class, section and roll number the student's record of the
// session holds, inside the caller's transaction; false with the driver's
// text.
bool setPlace(const QSqlDatabase &db, const QString &admissionNo, const QString &session, const QString &className,
              const QString &section, const QString &rollNo, QString *error);

// "Class 5 - B, roll 2", "Class 6 - A, no roll number" or "no class".
QString placeWithRoll(const QString &className, const QString &section, const QString &roll);

// ---- The one door ----------------------------------------------------------------

// Where a student is to stand: the yearly record's four facts.
struct Place
{
    QString session;
    QString className;
    QString section;
    QString rollNo;
};

// Who asks for the change: the words and the answers offered follow it.
enum class Writer { Form, Import, Promotion };

// What kind of change a plan is.
enum class Kind {
    Unchanged,          // the year held stays as it is
    NewChild,           // a new child enters a year
    Correction,         // the class, section or roll number of the year held: running, holding nothing
    HeldYearCorrection, // the same of a year that is over, or of a class or section of a year holding records
    EarlierCorrection,  // an earlier year on file corrected alone (or the promotion undone)
    MissingYear,        // an earlier year not on file given alone (or the student moved back to it)
    Forward,            // on to the year after the one held (or to a session not told apart in time)
    Skip,               // on to a later year, leaving one or more out
};

// The operator's answer to a plan's question. Change (Yes) makes the change
// the question names first; Keep (No) keeps the year's record as it was
// while the form's other changes are saved, or takes the other year an
// import question offers; Other (Discard) makes the second change a
// question offers: the promotion undone, the student moved back, the year
// left removed as typed by mistake; Cancel changes nothing.
enum class Answer { Change, Keep, Other, Cancel };

struct Change
{
    Writer writer = Writer::Form;
    QString admissionNo; // as stored (a loaded record), or the number a new child is given
    QString studentName; // for the words; the record's name when empty
    bool newChild = false;
    Place to;
    // The promotion writes no roll number of its own: a student returning to
    // a year recorded in the same class and section keeps the roll number
    // recorded there, any other gets none.
    bool rollFromRecord = false;
    // The session a new child is proposed (the import asks when `to` holds
    // another).
    QString proposedSession;
};

struct Plan
{
    Change change;
    Kind kind = Kind::Unchanged;
    QDate today;
    bool found = false; // the student's record exists (a new child has none)
    QString name;       // the name the words use
    Year held;          // the year the student holds now, with what it holds and owes
    Year target;        // the year entered or changed, as it stands now (recorded or not)
    bool targetBegun = true;
    bool targetOver = false; // its last day has passed
    // The target year after the change, by the dues rule (owed from its
    // first day for a year not begun).
    qint64 dueAfterPaise = 0;
    qint64 paidAboveAfterPaise = 0;
    QStringList skipped;         // the sessions a move on leaves out, earliest first
    QList<Year> later;           // the years on file after the target (a move back removes them)
    QList<QPair<QString, int>> marksByClass; // the target year's marks by the class they are filed under
    // The roll number the student holds in the year entered when the roll
    // comes from the record.
    QString enteredRoll;

    bool changesPlace() const;
    bool changesRoll() const;
    // Whether the screen asks before the change (see the kinds).
    bool asks() const;
    // The roll number written for the target year.
    QString rollWritten() const;
};

// How much a plan reads: the years' records alone (enough to tell a move on
// from the year held, as a promotion makes it); what the years hold besides
// (receipts and marks: enough to tell every kind and to refuse); with what
// they owe; or with what the target year will owe after the change too
// (worked out by making it in a savepoint that is undone), as a question
// names it.
enum class Reading { Places, Facts, Figures, Preview };

// Reads what the change is, with what every year concerned holds (and
// owes, as `reading` says). False with the driver's text when a read failed.
bool plan(const QSqlDatabase &db, const Change &change, const QDate &today, Plan *plan, QString *error,
          Reading reading = Reading::Preview);

// What apply() did.
struct Applied
{
    bool ok = false;
    bool refused = false; // refused in words (words say why); nothing was changed
    QString words;        // what became of the years, to say after the save
    QString error;        // the driver's text of a failed statement
};

// Writes the change as the answer says, inside the caller's transaction.
// The years are read again first: a plan another desk has overtaken is
// refused. Cancel writes nothing and is ok. A new child's record is written
// by admit(), not here.
Applied apply(const QSqlDatabase &db, const Plan &plan, Answer answer);

// Writes a new child's whole record inside the caller's transaction: the
// plan's year (its session, class, section and roll number) and the other
// columns given (column, value; the admission number among them). False
// with the driver's error.
bool admit(const QSqlDatabase &db, const Plan &plan, const QList<QPair<QString, QVariant>> &otherColumns,
           QSqlError *error);

// A promotion: the students ticked, the session their list was fetched in,
// and where they go (the roll number is the record's: see Change).
struct Promotion
{
    QStringList admissionNos;
    QString fromSession;
    Place to;
};

// The sessions a move from one session to a later one leaves out, earliest
// first (none for the next session, or sessions not told apart in time).
QStringList sessionsLeftOut(const QString &fromSession, const QString &toSession);

// What a promotion did.
struct Promoted
{
    bool ok = false;
    bool refused = false; // refused in words (words say why, one line a student); nothing may be kept
    QString words;
    QString error;        // the driver's text of a failed statement
    int moved = 0;        // students moved (a student removed since the fetch is passed over)
};

// Moves the students inside the caller's transaction, each through the
// year's door: a student who no longer holds the session fetched (another
// desk moved her), or whose move is no move on, is refused by name; the
// caller rolls back on a refusal or a failure.
Promoted promote(const QSqlDatabase &db, const Promotion &promotion, const QDate &today);

// What the students will owe for the target year once promoted, worked out
// by making the promotion in a savepoint that is undone. False with the
// driver's text when a read failed (a promotion the rule refuses previews 0).
bool promotionDueAfter(const QSqlDatabase &db, const Promotion &promotion, const QDate &today, qint64 *paise,
                       QString *error);

} // namespace SessionMove
