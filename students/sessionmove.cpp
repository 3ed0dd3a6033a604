// Where a student stands in each school year: the one door every screen writes a student's year through, and what a year holds.
#include "students/sessionmove.h"

#include "core/academicsession.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "fees/feedues.h"
#include "students/sessionmovewords.h"
#include "students/studentnumbering.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace SessionMove {

namespace {

// The year's record, read by its key (admission_no, academic_session).
const char kRecordedRow[] = "SELECT class_name, section_name, roll_no FROM student_sessions "
                            "WHERE admission_no = :adm AND academic_session = :sess";
const char kRecordedSessions[] = "SELECT academic_session FROM student_sessions WHERE admission_no = :adm";
const char kCurrent[] = "SELECT session, student_name FROM student_admissions WHERE admission_no = :adm";
const char kSetPlace[] = "UPDATE student_sessions SET class_name = :cls, section_name = :sec, roll_no = :roll "
                         "WHERE admission_no = :adm AND academic_session = :sess";
const char kGiveYear[] = "INSERT INTO student_sessions (admission_no, academic_session, class_name, section_name, "
                         "roll_no) VALUES (:adm, :sess, :cls, :sec, :roll)";
const char kRemoveYear[] = "DELETE FROM student_sessions WHERE admission_no = :adm AND academic_session = :sess";
// The student's record takes the year it holds now; its triggers record
// that year's row (StudentSessions).
const char kHoldYear[] = "UPDATE student_admissions SET session = :sess, class = :cls, section = :sec, "
                         "roll_no = :roll WHERE admission_no = :adm";

// A student's receipts and marks are found by the one rule of numbers (any
// letter case, the blanks around it aside), each through its index.
QString receiptsOfNumber(const QString &what)
{
    return StudentNumbering::sameNumberRows(what, QStringLiteral("fee_receipts"), QStringLiteral("admission_no"));
}

QString marksOfNumber(const QString &what)
{
    return StudentNumbering::sameNumberRows(what, QStringLiteral("marks_entry"), QStringLiteral("student_id"));
}

// A year's rows of the number are found by the number's index: the session
// is read as +academic_session, so that its condition is not taken into the
// look-up and the planner walks the session's index (every mark of a year
// of the school) instead.
QString yearReceiptsStatement()
{
    static const QString sql = QStringLiteral("SELECT COUNT(*), SUM(p) FROM (%1) WHERE s = :sess")
                                   .arg(receiptsOfNumber(QStringLiteral("paid_amount AS p, +academic_session AS s")));
    return sql;
}

QString yearMarksStatement()
{
    static const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE s = :sess").arg(marksOfNumber(QStringLiteral("+academic_session AS s")));
    return sql;
}

QString marksByClassStatement()
{
    static const QString sql =
        QStringLiteral("SELECT c, COUNT(*) FROM (%1) WHERE s = :sess GROUP BY c ORDER BY c")
            .arg(marksOfNumber(QStringLiteral("class_name AS c, +academic_session AS s")));
    return sql;
}

// The values of a student's receipts or marks of a year.
Bindings yearValues(const QString &admissionNo, const QString &session)
{
    return {{QStringLiteral(":number"), admissionNo}, {QStringLiteral(":sess"), session}};
}

// Runs a kept statement and hands its first row on (none when it gives none).
bool firstRow(const QSqlDatabase &db, const QString &sql, const Bindings &values,
              const std::function<void(const QSqlQuery &)> &row, QString *error)
{
    KeptStatement statement(db, sql);
    if (!statement.run(values)) {
        *error = statement.query().lastError().text();
        return false;
    }
    if (statement.query().next())
        row(statement.query());
    return true;
}

// Runs a kept write; false with the driver's text.
bool write(const QSqlDatabase &db, const char *sql, const Bindings &values, QString *error, int *rows = nullptr)
{
    KeptStatement statement(db, QLatin1String(sql));
    if (!statement.run(values)) {
        *error = statement.query().lastError().text();
        return false;
    }
    if (rows)
        *rows = statement.query().numRowsAffected();
    return true;
}

// What the year owes and was paid above what it owes by the one dues rule,
// whether or not it has begun.
bool readFigures(const QSqlDatabase &db, const QString &admissionNo, const QString &session, qint64 *due,
                 qint64 *paidAbove, QString *error)
{
    *due = 0;
    *paidAbove = 0;
    return firstRow(db, FeeDues::sessionFiguresStatement(),
                    {{QStringLiteral(":adm"), admissionNo}, {QStringLiteral(":sess"), session}},
                    [&](const QSqlQuery &row) {
                        *due = row.value(0).toLongLong();
                        *paidAbove = row.value(1).toLongLong();
                    },
                    error);
}

// The year with what it holds and (`figures`) what it owes, begun or not.
bool readWholeYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, Year *year,
                   QString *error, bool figures = true)
{
    const Bindings values = yearValues(admissionNo, session);
    return readRecordedYear(db, admissionNo, session, year, error)
        && firstRow(db, yearReceiptsStatement(), values,
                    [&](const QSqlQuery &row) {
                        year->receipts = row.value(0).toInt();
                        year->paidPaise = toPaise(row.value(1).toDouble());
                    },
                    error)
        && firstRow(db, yearMarksStatement(), values,
                    [&](const QSqlQuery &row) { year->marks = row.value(0).toInt(); }, error)
        && (!figures || readFigures(db, admissionNo, session, &year->duePaise, &year->paidAbovePaise, error));
}

// A savepoint undone whatever happens inside it: what a change would do is
// read with the change made, then the change is taken back. It works inside
// a transaction and outside one.
class UndoneSavepoint
{
public:
    explicit UndoneSavepoint(const QSqlDatabase &db)
        : m_query(db)
    {
        m_open = m_query.exec(QStringLiteral("SAVEPOINT session_move_preview"));
    }
    ~UndoneSavepoint()
    {
        if (!m_open)
            return;
        m_query.exec(QStringLiteral("ROLLBACK TO session_move_preview"));
        m_query.exec(QStringLiteral("RELEASE session_move_preview"));
    }
    bool isOpen() const { return m_open; }
    QString errorText() const { return m_query.lastError().text(); }

private:
    QSqlQuery m_query;
    bool m_open = false;
};

Kind kindOf(const Plan &plan)
{
    const Change &change = plan.change;
    if (change.newChild)
        return Kind::NewChild;
    switch (direction(plan.held.session, change.to.session)) {
    case Direction::Same:
        if (!plan.changesPlace() && !plan.changesRoll())
            return Kind::Unchanged;
        // A year that is over is corrected, never rewritten, without a
        // question, its roll number included; a running year's class is
        // asked before it moves money or marks.
        if (plan.targetOver || (plan.changesPlace() && plan.target.holdsRecords()))
            return Kind::HeldYearCorrection;
        return Kind::Correction;
    case Direction::Back:
        return plan.target.recorded ? Kind::EarlierCorrection : Kind::MissingYear;
    case Direction::Forward:
        return plan.skipped.isEmpty() ? Kind::Forward : Kind::Skip;
    case Direction::Unordered:
        break;
    }
    return Kind::Forward;
}

bool holdYear(const QSqlDatabase &db, const Plan &plan, const QString &session, Applied *applied)
{
    const Place &to = plan.change.to;
    int rows = 0;
    if (!write(db, kHoldYear,
               {{QStringLiteral(":sess"), session},
                {QStringLiteral(":cls"), to.className},
                {QStringLiteral(":sec"), to.section},
                {QStringLiteral(":roll"), plan.rollWritten()},
                {QStringLiteral(":adm"), plan.change.admissionNo}},
               &applied->error, &rows))
        return false;
    if (rows < 1) {
        applied->refused = true;
        applied->words = goneText(plan.change.admissionNo);
        return false;
    }
    return true;
}

bool removeYear(const QSqlDatabase &db, const Plan &plan, const QString &session, Applied *applied)
{
    return write(db, kRemoveYear, {{QStringLiteral(":adm"), plan.change.admissionNo}, {QStringLiteral(":sess"), session}},
                 &applied->error);
}

// Moves the student back to the target year: every year on file after it
// goes, each only when nothing is recorded in it.
bool moveBack(const QSqlDatabase &db, const Plan &plan, Applied *applied)
{
    QStringList refusals;
    for (const Year &year : plan.later) {
        if (year.holdsRecords())
            refusals << year.session;
    }
    if (!refusals.isEmpty()) {
        applied->refused = true;
        applied->words = moveBackRefusedText(plan);
        return false;
    }
    QStringList said;
    for (const Year &year : plan.later) {
        if (!year.recorded)
            continue;
        if (!removeYear(db, plan, year.session, applied))
            return false;
        said << removedText(plan.name, plan.change.admissionNo, year);
    }
    if (!holdYear(db, plan, plan.change.to.session, applied))
        return false;
    applied->words = said.join(QLatin1Char(' '));
    return true;
}

// Writes the plan as the answer says, without reading it again.
Applied writePlan(const QSqlDatabase &db, const Plan &plan, Answer answer)
{
    Applied applied;
    if (answer == Answer::Cancel || plan.kind == Kind::Unchanged) {
        applied.ok = true;
        return applied;
    }
    const Place &to = plan.change.to;
    const Bindings place{{QStringLiteral(":adm"), plan.change.admissionNo},
                         {QStringLiteral(":sess"), to.session},
                         {QStringLiteral(":cls"), to.className},
                         {QStringLiteral(":sec"), to.section},
                         {QStringLiteral(":roll"), plan.rollWritten()}};
    switch (plan.kind) {
    case Kind::Unchanged:
    case Kind::NewChild:
        applied.error = QStringLiteral("A new child's record is written with the whole record.");
        return applied;
    case Kind::Correction:
    case Kind::HeldYearCorrection:
        if (answer == Answer::Keep)
            break;
        if (!holdYear(db, plan, to.session, &applied))
            return applied;
        break;
    case Kind::EarlierCorrection:
    case Kind::MissingYear:
        // The earlier year corrected (or, not on file, given) alone; or the
        // student moved back to it.
        if (answer == Answer::Other) {
            if (!moveBack(db, plan, &applied))
                return applied;
            break;
        }
        if (answer == Answer::Keep)
            break;
        if (!write(db, plan.kind == Kind::MissingYear ? kGiveYear : kSetPlace, place, &applied.error))
            return applied;
        applied.words = correctedText(plan);
        break;
    case Kind::Forward:
    case Kind::Skip:
        if (answer == Answer::Keep)
            break;
        if (answer == Answer::Other && plan.held.recorded) {
            // The year left removed as a session typed by mistake: only
            // when nothing is recorded in it.
            if (plan.held.holdsRecords()) {
                applied.refused = true;
                applied.words = leftYearRefusedText(plan);
                return applied;
            }
            if (!removeYear(db, plan, plan.held.session, &applied))
                return applied;
            applied.words = removedText(plan.name, plan.change.admissionNo, plan.held);
        } else if (plan.held.recorded && plan.change.writer == Writer::Form) {
            applied.words = keptText(plan);
        }
        if (!holdYear(db, plan, to.session, &applied))
            return applied;
        break;
    }
    applied.ok = true;
    return applied;
}

// What the year after the change owes, read with the change made and undone.
bool previewFigures(const QSqlDatabase &db, Plan *plan, QString *error)
{
    UndoneSavepoint preview(db);
    if (!preview.isOpen()) {
        *error = preview.errorText();
        return false;
    }
    const QString &number = plan->change.admissionNo;
    if (plan->kind == Kind::NewChild) {
        // The child's row alone, with nothing else of the record: the dues
        // follow the year's class. A number already held (the caller's
        // refusal says so) previews nothing.
        QSqlError ignored;
        if (!admit(db, *plan, {{QStringLiteral("admission_no"), number}}, &ignored))
            return true;
    } else {
        // A change the rule refuses (a move back over a year holding
        // records) previews nothing; the answer that makes it is refused
        // in words.
        const Applied applied = writePlan(db, *plan, Answer::Change);
        if (!applied.ok) {
            *error = applied.error;
            return applied.error.isEmpty();
        }
    }
    return readFigures(db, number, plan->change.to.session, &plan->dueAfterPaise, &plan->paidAboveAfterPaise, error);
}

// A plan read again inside the write: whether another desk has moved the
// student's years since the question was asked.
bool overtaken(const Plan &asked, const Plan &now)
{
    return asked.kind != now.kind || asked.found != now.found || asked.held.session != now.held.session
        || asked.target.recorded != now.target.recorded || asked.target.className != now.target.className
        || asked.target.section != now.target.section || asked.target.rollNo != now.target.rollNo
        || asked.held.holdsRecords() != now.held.holdsRecords();
}

} // namespace

QString marksIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_marks_entry_student ON marks_entry (student_id, academic_session)");
}

QString Year::placeText() const
{
    QStringList parts;
    if (!className.trimmed().isEmpty())
        parts << className.trimmed();
    if (!section.trimmed().isEmpty())
        parts << section.trimmed();
    return parts.join(QStringLiteral(" - "));
}

QString Holdings::recordsText() const
{
    return holdingsText(*this);
}

bool readRecordedYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, Year *year,
                      QString *error)
{
    *year = Year();
    year->session = session;
    return firstRow(db, QLatin1String(kRecordedRow),
                    {{QStringLiteral(":adm"), admissionNo}, {QStringLiteral(":sess"), session}},
                    [&](const QSqlQuery &row) {
                        year->recorded = true;
                        year->className = row.value(0).toString();
                        year->section = row.value(1).toString();
                        year->rollNo = row.value(2).toString();
                    },
                    error);
}

bool readRecordedSessions(const QSqlDatabase &db, const QString &admissionNo, QStringList *sessions,
                          QString *error)
{
    sessions->clear();
    KeptStatement recorded(db, QLatin1String(kRecordedSessions));
    *error = recorded.eachRow({{QStringLiteral(":adm"), admissionNo}},
                              [&](const QSqlQuery &row) { *sessions << row.value(0).toString(); });
    if (!error->isEmpty()) {
        sessions->clear();
        return false;
    }
    std::sort(sessions->begin(), sessions->end(), std::greater<QString>());
    return true;
}

bool readYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, const QDate &today,
              Year *year, QString *error)
{
    if (!readWholeYear(db, admissionNo, session, year, error))
        return false;
    if (!AcademicSession::hasBegun(session, today))
        year->duePaise = 0;
    return true;
}

bool readNumberRecords(const QSqlDatabase &db, const QString &admissionNo, Holdings *holdings, QString *error)
{
    *holdings = Holdings();
    const Bindings number{{QStringLiteral(":number"), admissionNo}};
    return firstRow(db, QStringLiteral("SELECT COUNT(*), SUM(p) FROM (%1)").arg(receiptsOfNumber(QStringLiteral("paid_amount AS p"))),
                    number,
                    [&](const QSqlQuery &row) {
                        holdings->receipts = row.value(0).toInt();
                        holdings->paidPaise = toPaise(row.value(1).toDouble());
                    },
                    error)
        && firstRow(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(marksOfNumber(QStringLiteral("1"))), number,
                    [&](const QSqlQuery &row) { holdings->marks = row.value(0).toInt(); }, error);
}

bool readNumberHoldings(const QSqlDatabase &db, const QString &admissionNo, const QDate &today, Holdings *holdings,
                        QString *error)
{
    if (!readNumberRecords(db, admissionNo, holdings, error))
        return false;
    // What the student owes, as the defaulters list and the dashboard count it.
    const bool live = FeeDues::isLive(db);
    const std::optional<QStringList> read = FeeDues::unbegunSessions(db, today, live, error);
    if (!read)
        return false;
    const QStringList &unbegun = *read;
    QSqlQuery due(db);
    const QString ofNumber = QStringLiteral("admission_key = %1").arg(FeeDues::keyOfNumber(QStringLiteral(":adm")));
    if (!due.prepare(
            QStringLiteral("SELECT due_paise FROM (%1)").arg(FeeDues::duesByStudent(live, unbegun, ofNumber)))) {
        *error = due.lastError().text();
        return false;
    }
    due.bindValue(QStringLiteral(":adm"), admissionNo);
    FeeDues::bindUnbegun(due, unbegun);
    if (!due.exec()) {
        *error = due.lastError().text();
        return false;
    }
    if (due.next())
        holdings->duePaise = due.value(0).toLongLong();
    return true;
}

bool readCurrent(const QSqlDatabase &db, const QString &admissionNo, QString *session, QString *name, QString *error)
{
    bool found = false;
    error->clear();
    const bool read = firstRow(db, QLatin1String(kCurrent), {{QStringLiteral(":adm"), admissionNo}},
                               [&](const QSqlQuery &row) {
                                   found = true;
                                   *session = row.value(0).toString();
                                   *name = row.value(1).toString();
                               },
                               error);
    return read && found;
}

Direction direction(const QString &fromSession, const QString &toSession)
{
    switch (AcademicSession::compare(toSession, fromSession)) {
    case AcademicSession::Order::Same:
        return Direction::Same;
    case AcademicSession::Order::Later:
        return Direction::Forward;
    case AcademicSession::Order::Earlier:
        return Direction::Back;
    case AcademicSession::Order::Unknown:
        break;
    }
    return Direction::Unordered;
}

bool setPlace(const QSqlDatabase &db, const QString &admissionNo, const QString &session, const QString &className,
              const QString &section, const QString &rollNo, QString *error)
{
    return write(db, kSetPlace,
                 {{QStringLiteral(":cls"), className},
                  {QStringLiteral(":sec"), section},
                  {QStringLiteral(":roll"), rollNo},
                  {QStringLiteral(":adm"), admissionNo},
                  {QStringLiteral(":sess"), session}},
                 error);
}

QString placeWithRoll(const QString &className, const QString &section, const QString &roll)
{
    Year year;
    year.className = className;
    year.section = section;
    QString text = year.placeText();
    if (text.isEmpty())
        return QStringLiteral("no class");
    return text + (roll.trimmed().isEmpty() ? QStringLiteral(", no roll number")
                                            : QStringLiteral(", roll %1").arg(roll.trimmed()));
}

// ---- The one door ----------------------------------------------------------------

bool Plan::changesPlace() const
{
    return target.className != change.to.className || target.section != change.to.section;
}

bool Plan::changesRoll() const
{
    return target.rollNo.trimmed() != rollWritten().trimmed();
}

QString Plan::rollWritten() const
{
    if (!change.rollFromRecord)
        return change.to.rollNo;
    // A promotion empties the roll number (an empty text, not NULL) unless
    // the year entered records one in the same class and section.
    return enteredRoll.isNull() ? QStringLiteral("") : enteredRoll;
}

bool Plan::asks() const
{
    switch (kind) {
    case Kind::Unchanged:
    case Kind::Correction:
        return false;
    case Kind::NewChild:
        return targetOver
            || (change.writer == Writer::Import && !change.proposedSession.isEmpty()
                && change.proposedSession != change.to.session);
    case Kind::HeldYearCorrection:
    case Kind::EarlierCorrection:
    case Kind::MissingYear:
    case Kind::Skip:
        return true;
    case Kind::Forward:
        // The form asks what becomes of the year left; a move into a year
        // that is over is asked on every screen.
        return targetOver || (change.writer == Writer::Form && held.recorded);
    }
    return true;
}

bool plan(const QSqlDatabase &db, const Change &change, const QDate &today, Plan *plan, QString *error,
          Reading reading)
{
    const bool holdings = reading != Reading::Places;
    const bool figures = holdings && reading != Reading::Facts;
    *plan = Plan();
    Plan &p = *plan;
    p.change = change;
    p.today = today;
    p.name = change.studentName.trimmed();
    const QString &to = change.to.session;
    p.targetBegun = AcademicSession::hasBegun(to, today);
    const std::optional<QDate> last = AcademicSession::lastDay(to);
    p.targetOver = last && *last < today;

    if (change.newChild) {
        p.kind = Kind::NewChild;
        p.target.session = to;
    } else {
        QString heldSession;
        QString name;
        if (!readCurrent(db, change.admissionNo, &heldSession, &name, error))
            return error->isEmpty(); // no such student: apply() says so
        p.found = true;
        if (p.name.isEmpty())
            p.name = name.trimmed();
        const auto readYearOf = [&](const QString &session, Year *year) {
            return holdings ? readWholeYear(db, change.admissionNo, session, year, error, figures)
                            : readRecordedYear(db, change.admissionNo, session, year, error);
        };
        if (!readYearOf(heldSession, &p.held))
            return false;
        if (heldSession == to)
            p.target = p.held;
        else if (!readYearOf(to, &p.target))
            return false;
        if (p.target.recorded && p.target.className == change.to.className && p.target.section == change.to.section)
            p.enteredRoll = p.target.rollNo;
        const Direction way = direction(heldSession, to);
        if (way == Direction::Forward)
            p.skipped = sessionsLeftOut(heldSession, to);
        if (way == Direction::Back && holdings) {
            // The years a move back would drop: the year held, recorded or
            // not, and every year on file after the target.
            QStringList sessions;
            if (!readRecordedSessions(db, change.admissionNo, &sessions, error))
                return false;
            if (!sessions.contains(heldSession))
                sessions << heldSession;
            std::sort(sessions.begin(), sessions.end());
            for (const QString &session : std::as_const(sessions)) {
                if (AcademicSession::compare(session, to) != AcademicSession::Order::Later)
                    continue;
                Year year;
                if (!readYear(db, change.admissionNo, session, today, &year, error))
                    return false;
                p.later << year;
            }
        }
        if (holdings) {
            *error = KeptStatement(db, marksByClassStatement())
                         .eachRow(yearValues(change.admissionNo, to), [&](const QSqlQuery &row) {
                             p.marksByClass << qMakePair(row.value(0).toString(), row.value(1).toInt());
                         });
            if (!error->isEmpty())
                return false;
        }
        p.kind = kindOf(p);
    }
    p.dueAfterPaise = p.target.duePaise;
    p.paidAboveAfterPaise = p.target.paidAbovePaise;
    if (reading != Reading::Preview || p.kind == Kind::Unchanged)
        return true;
    return previewFigures(db, &p, error);
}

Applied apply(const QSqlDatabase &db, const Plan &asked, Answer answer)
{
    if (answer == Answer::Cancel) {
        Applied applied;
        applied.ok = true;
        return applied;
    }
    // Another desk may have written meanwhile: the years are read again,
    // under the write lock the caller's transaction holds.
    // The form's words name what the years owe.
    Plan now;
    Applied applied;
    if (!plan(db, asked.change, asked.today, &now, &applied.error, Reading::Figures))
        return applied;
    if (!now.found) {
        applied.refused = true;
        applied.words = goneText(asked.change.admissionNo);
        return applied;
    }
    if (overtaken(asked, now)) {
        applied.refused = true;
        applied.words = overtakenText(now);
        return applied;
    }
    return writePlan(db, now, answer);
}

bool admit(const QSqlDatabase &db, const Plan &plan, const QList<QPair<QString, QVariant>> &otherColumns,
           QSqlError *error)
{
    QStringList columns;
    QStringList names;
    Bindings values;
    const auto bind = [&](const QString &column, const QVariant &value) {
        columns << column;
        names << QStringLiteral(":v%1").arg(names.size());
        values << qMakePair(names.last(), value);
    };
    for (const QPair<QString, QVariant> &column : otherColumns)
        bind(column.first, column.second);
    const Place &to = plan.change.to;
    bind(QStringLiteral("class"), to.className);
    bind(QStringLiteral("section"), to.section);
    bind(QStringLiteral("roll_no"), to.rollNo);
    bind(QStringLiteral("session"), to.session);
    // Kept prepared on the connection: preparing the statement compiles
    // every trigger a student's row fires (the dues, the counts, the year's
    // record), which cost more than the save itself at every admission.
    KeptStatement insert(db, QStringLiteral("INSERT INTO student_admissions (%1) VALUES (%2)")
                                 .arg(columns.join(QLatin1String(", ")), names.join(QLatin1String(", "))));
    if (insert.run(values))
        return true;
    if (error)
        *error = insert.query().lastError();
    return false;
}

QStringList sessionsLeftOut(const QString &fromSession, const QString &toSession)
{
    QStringList between;
    if (AcademicSession::compare(toSession, fromSession) != AcademicSession::Order::Later)
        return between;
    // Bounded: a session typed a century on is no reason to loop for ever.
    for (QString session = AcademicSession::next(fromSession); !session.isEmpty() && session != toSession;
         session = AcademicSession::next(session)) {
        if (between.size() >= 200)
            return QStringList();
        between << session;
    }
    return between;
}

Promoted promote(const QSqlDatabase &db, const Promotion &promotion, const QDate &today)
{
    Promoted promoted;
    QStringList refusals;
    for (const QString &admissionNo : promotion.admissionNos) {
        Change change;
        change.writer = Writer::Promotion;
        change.admissionNo = admissionNo;
        change.to = promotion.to;
        change.rollFromRecord = true;
        // Read under the write lock the caller's transaction holds: the
        // records alone tell a move on from the year fetched.
        Plan one;
        if (!plan(db, change, today, &one, &promoted.error, Reading::Places))
            return promoted;
        if (!one.found)
            continue; // removed since the fetch: not promoted, not counted
        if (one.held.session != promotion.fromSession || (one.kind != Kind::Forward && one.kind != Kind::Skip)) {
            refusals << promotionRefusedText(one, promotion.fromSession);
            continue;
        }
        if (!refusals.isEmpty())
            continue; // nothing of a refused promotion is kept
        const Applied applied = writePlan(db, one, Answer::Change);
        if (!applied.ok) {
            promoted.error = applied.error;
            promoted.refused = applied.refused;
            promoted.words = applied.words;
            return promoted;
        }
        ++promoted.moved;
    }
    if (!refusals.isEmpty()) {
        promoted.refused = true;
        promoted.words = refusals.join(QLatin1Char('\n'));
        return promoted;
    }
    promoted.ok = true;
    return promoted;
}

bool promotionDueAfter(const QSqlDatabase &db, const Promotion &promotion, const QDate &today, qint64 *paise,
                       QString *error)
{
    *paise = 0;
    UndoneSavepoint preview(db);
    if (!preview.isOpen()) {
        *error = preview.errorText();
        return false;
    }
    const Promoted promoted = promote(db, promotion, today);
    if (!promoted.ok) {
        *error = promoted.error;
        return promoted.error.isEmpty();
    }
    for (const QString &admissionNo : promotion.admissionNos) {
        qint64 due = 0;
        qint64 above = 0;
        if (!readFigures(db, admissionNo, promotion.to.session, &due, &above, error))
            return false;
        *paise += due;
    }
    return true;
}

} // namespace SessionMove
