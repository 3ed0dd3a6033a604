// Moving a student from one academic session to another: the one rule the promotion and the admission form follow.
#include "students/sessionmove.h"

#include "core/academicsession.h"
#include "core/database.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "fees/feedues.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace SessionMove {

namespace {

// Each read goes through its key: the record by (admission_no,
// academic_session), the receipts by their number and session, the marks
// by their student and session.
const char kRecordedRow[] = "SELECT class_name, section_name, roll_no FROM student_sessions "
                            "WHERE admission_no = :adm AND academic_session = :sess";
const char kReceipts[] = "SELECT COUNT(*), SUM(paid_amount) FROM fee_receipts "
                         "WHERE UPPER(admission_no) = UPPER(:adm) AND academic_session = :sess";
const char kMarks[] = "SELECT COUNT(*) FROM marks_entry WHERE student_id = :adm AND academic_session = :sess";
const char kRecordedSessions[] = "SELECT academic_session FROM student_sessions WHERE admission_no = :adm";
const char kCurrent[] = "SELECT session, student_name FROM student_admissions WHERE admission_no = :adm";
const char kMarksByClass[] = "SELECT class_name, COUNT(*) FROM marks_entry WHERE student_id = :adm "
                             "AND academic_session = :sess GROUP BY class_name ORDER BY class_name";
const char kSetPlace[] = "UPDATE student_sessions SET class_name = :cls, section_name = :sec, roll_no = :roll "
                         "WHERE admission_no = :adm AND academic_session = :sess";
const char kRemoveYear[] = "DELETE FROM student_sessions WHERE admission_no = :adm AND academic_session = :sess";

// What the year still owes, by the rule every reader of the dues follows.
QString dueStatement()
{
    static const QString sql =
        QStringLiteral("WITH p AS (SELECT UPPER(:adm) AS k, :sess AS s) SELECT due_paise, balance FROM (%1)")
            .arg(FeeDues::duesOf(QStringLiteral("SELECT k, s FROM p")));
    return sql;
}

Bindings yearValues(const QString &admissionNo, const QString &session)
{
    return {{QStringLiteral(":adm"), admissionNo}, {QStringLiteral(":sess"), session}};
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

QString count(int value, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(QLocale(QLocale::English).toString(value),
                                       QLatin1String(value == 1 ? one : many));
}

QString rupees(qint64 paise)
{
    return formatRupees(fromPaise(paise));
}

// "Asha (ADM-1)"
QString studentText(const QString &name, const QString &admissionNo)
{
    const QString shown = name.trimmed();
    return shown.isEmpty() ? admissionNo : QStringLiteral("%1 (%2)").arg(shown, admissionNo);
}

// "The 2027-2028 record of Asha (A1), Class 7 - A, was removed: nothing was
// recorded in it. Its dues of ₹ 4,100.00 are no longer owed."
QString removedText(const QString &student, const Year &year)
{
    QString text = QStringLiteral("The %1 record of %2").arg(year.session, student);
    const QString place = year.placeText();
    if (!place.isEmpty())
        text += QStringLiteral(", %1,").arg(place);
    text += QStringLiteral(" was removed: nothing was recorded in it.");
    if (year.duePaise > 0)
        text += QStringLiteral(" Its dues of %1 are no longer owed.").arg(rupees(year.duePaise));
    return text;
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
    QStringList parts;
    if (receipts > 0)
        parts << QStringLiteral("%1 (%2)").arg(count(receipts, "receipt", "receipts"), rupees(paidPaise));
    if (marks > 0)
        parts << count(marks, "mark", "marks");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(" and "));
}

bool readRecordedYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, Year *year,
                      QString *error)
{
    *year = Year();
    year->session = session;
    return firstRow(db, QLatin1String(kRecordedRow), yearValues(admissionNo, session),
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

namespace {

// What the year owes by the one dues rule, whether or not it has begun.
bool readDue(const QSqlDatabase &db, const QString &admissionNo, const QString &session, qint64 *due,
             QString *error)
{
    *due = 0;
    return firstRow(db, dueStatement(), yearValues(admissionNo, session),
                    [&](const QSqlQuery &row) {
                        // A balance that is no whole number of paise is owed as written.
                        *due = row.isNull(0) ? toPaise(row.value(1).toDouble()) : row.value(0).toLongLong();
                    },
                    error);
}

// The year with what it holds and what it owes, begun or not.
bool readWholeYear(const QSqlDatabase &db, const QString &admissionNo, const QString &session, Year *year,
                   QString *error)
{
    const Bindings values = yearValues(admissionNo, session);
    return readRecordedYear(db, admissionNo, session, year, error)
        && firstRow(db, QLatin1String(kReceipts), values,
                    [&](const QSqlQuery &row) {
                        year->receipts = row.value(0).toInt();
                        year->paidPaise = toPaise(row.value(1).toDouble());
                    },
                    error)
        && firstRow(db, QLatin1String(kMarks), values,
                    [&](const QSqlQuery &row) { year->marks = row.value(0).toInt(); }, error)
        && readDue(db, admissionNo, session, &year->duePaise, error);
}

} // namespace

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
    const Bindings number{{QStringLiteral(":adm"), admissionNo}};
    return firstRow(db,
                  QStringLiteral("SELECT COUNT(*), SUM(paid_amount) FROM fee_receipts "
                                 "WHERE UPPER(admission_no) = UPPER(:adm)"),
                  number,
                  [&](const QSqlQuery &row) {
                      holdings->receipts = row.value(0).toInt();
                      holdings->paidPaise = toPaise(row.value(1).toDouble());
                  },
                  error)
        && firstRow(db, QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE student_id = :adm"), number,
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
    if (!due.prepare(QStringLiteral("SELECT due_paise FROM (%1)")
                         .arg(FeeDues::duesByStudent(live, unbegun, QStringLiteral("admission_key = UPPER(:adm)"))))) {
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

Outcome settleYears(const QSqlDatabase &db, const Request &request)
{
    Outcome outcome;
    QString name;
    if (!readCurrent(db, request.admissionNo, &outcome.fromSession, &name, &outcome.error)) {
        // No such student: nothing of its years to settle (the caller's
        // write finds no record either).
        outcome.ok = outcome.error.isEmpty();
        return outcome;
    }
    outcome.found = true;
    const QString student = studentText(name, request.admissionNo);
    outcome.direction = direction(outcome.fromSession, request.toSession);

    // The years the move would drop: after the year returned to on a move
    // back (the year left among them, recorded or not), the year left when
    // the form removes it.
    QStringList dropped;
    if (outcome.direction == Direction::Same) {
        if (request.refuseSameSession) {
            outcome.refused = true;
            outcome.words = QStringLiteral("%1 is in %2 already.").arg(student, request.toSession);
            return outcome;
        }
    } else if (outcome.direction == Direction::Back) {
        dropped << outcome.fromSession;
        KeptStatement recorded(db, QLatin1String(kRecordedSessions));
        const QString readError = recorded.eachRow({{QStringLiteral(":adm"), request.admissionNo}},
                                                   [&](const QSqlQuery &row) {
                                                       const QString session = row.value(0).toString();
                                                       if (!dropped.contains(session)
                                                           && AcademicSession::compare(session, request.toSession)
                                                                  == AcademicSession::Order::Later)
                                                           dropped << session;
                                                   });
        if (!readError.isEmpty()) {
            outcome.error = readError;
            return outcome;
        }
    } else if (request.leftYear == LeftYear::Remove) {
        dropped << outcome.fromSession;
    }

    QList<Year> years;
    QStringList refusals;
    for (const QString &session : std::as_const(dropped)) {
        Year year;
        if (!readYear(db, request.admissionNo, session, request.today, &year, &outcome.error))
            return outcome;
        if (year.holdsRecords())
            refusals << QStringLiteral("%1 holds %2 of %3.").arg(session, year.recordsText(), student);
        else if (year.recorded)
            years << year;
    }
    if (!refusals.isEmpty()) {
        outcome.refused = true;
        const QString why = outcome.direction == Direction::Back
            ? QStringLiteral("%1 cannot be moved back to %2: the later year would be dropped with what is "
                             "recorded in it.")
                  .arg(student, request.toSession)
            : QStringLiteral("%1 cannot be removed as a session typed by mistake.").arg(outcome.fromSession);
        outcome.words = refusals.join(QLatin1Char(' ')) + QLatin1Char(' ') + why + QStringLiteral(" Nothing was changed.");
        return outcome;
    }

    QStringList said;
    for (const Year &year : std::as_const(years)) {
        KeptStatement remove(db, QLatin1String(kRemoveYear));
        if (!remove.run(yearValues(request.admissionNo, year.session))) {
            outcome.error = remove.query().lastError().text();
            return outcome;
        }
        said << removedText(student, year);
    }
    outcome.words = said.join(QLatin1Char(' '));

    // The year entered keeps its roll number where the class and section
    // stay the ones recorded; a roll number of one class means nothing in
    // another.
    Year entered;
    if (!readRecordedYear(db, request.admissionNo, request.toSession, &entered, &outcome.error))
        return outcome;
    if (entered.recorded && entered.className == request.toClass && entered.section == request.toSection)
        outcome.enteredRoll = entered.rollNo;
    outcome.ok = true;
    return outcome;
}

bool ClassChange::changesPlace() const
{
    return year.className != toClass || year.section != toSection;
}

bool ClassChange::changesRoll() const
{
    return year.rollNo.trimmed() != toRoll.trimmed();
}

bool setPlace(const QSqlDatabase &db, const QString &admissionNo, const QString &session, const QString &className,
              const QString &section, const QString &rollNo, QString *error)
{
    KeptStatement place(db, QLatin1String(kSetPlace));
    if (place.run({{QStringLiteral(":cls"), className},
                   {QStringLiteral(":sec"), section},
                   {QStringLiteral(":roll"), rollNo},
                   {QStringLiteral(":adm"), admissionNo},
                   {QStringLiteral(":sess"), session}}))
        return true;
    *error = place.query().lastError().text();
    return false;
}

bool readClassChange(const QSqlDatabase &db, const QString &admissionNo, const QString &session,
                     const QString &toClass, const QString &toSection, const QString &toRoll, const QDate &today,
                     ClassChange *change, QString *error)
{
    *change = ClassChange();
    change->toClass = toClass;
    change->toSection = toSection;
    change->toRoll = toRoll;
    change->begun = AcademicSession::hasBegun(session, today);
    const std::optional<QDate> last = AcademicSession::lastDay(session);
    change->over = last && *last < today;
    if (!readWholeYear(db, admissionNo, session, &change->year, error))
        return false;
    change->dueAfterPaise = change->year.duePaise;
    if (!change->year.recorded)
        return true;
    *error = KeptStatement(db, QLatin1String(kMarksByClass))
                 .eachRow(yearValues(admissionNo, session), [&](const QSqlQuery &row) {
                     change->marksByClass << qMakePair(row.value(0).toString(), row.value(1).toInt());
                 });
    if (!error->isEmpty() || !change->changesPlace())
        return error->isEmpty();

    // The dues rule says what the year would owe in the new class: the
    // change is made and read back in a transaction that is then undone.
    ScopedTransaction preview(db);
    if (!preview.isActive()) {
        *error = preview.errorText();
        return false;
    }
    if (!setPlace(db, admissionNo, session, toClass, toSection, toRoll, error))
        return false;
    const bool read = readDue(db, admissionNo, session, &change->dueAfterPaise, error);
    preview.rollback();
    return read;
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

namespace {

// "2026-2027: Class 5 - B, roll 2 → Class 6 - A, no roll number."
QString changeLine(const ClassChange &change)
{
    const Year &year = change.year;
    const QString before = placeWithRoll(year.className, year.section, year.rollNo);
    if (!change.changesPlace() && !change.changesRoll())
        return QStringLiteral("%1: %2, unchanged.").arg(year.session, before);
    return QStringLiteral("%1: %2 \u2192 %3.")
        .arg(year.session, before, placeWithRoll(change.toClass, change.toSection, change.toRoll));
}

// When the year runs, what it holds, what it owes before and after, and
// what becomes of its marks.
QString changeFacts(const ClassChange &change)
{
    const Year &year = change.year;
    QStringList lines{changeLine(change)};
    if (!change.changesPlace())
        return lines.first();
    if (change.over)
        lines << QStringLiteral("%1 is over (it ended on %2); it holds %3.")
                     .arg(year.session, displayDate(*AcademicSession::lastDay(year.session)), year.recordsText());
    else if (!change.begun)
        lines << QStringLiteral("%1 begins on %2; it holds %3.")
                     .arg(year.session, displayDate(*AcademicSession::firstDay(year.session)), year.recordsText());
    else
        lines << QStringLiteral("It holds %1.").arg(year.recordsText());
    const QString owes = change.begun
        ? QStringLiteral("What it owes")
        : QStringLiteral("What it will owe from %1").arg(displayDate(*AcademicSession::firstDay(year.session)));
    if (change.dueAfterPaise == year.duePaise)
        lines << QStringLiteral("%1 stays %2.").arg(owes, rupees(year.duePaise));
    else
        lines << QStringLiteral("%1 goes from %2 to %3 on the fee counter, the defaulters list and the dashboard.")
                     .arg(owes, rupees(year.duePaise), rupees(change.dueAfterPaise));
    // Marks are kept by the class they were typed for (their subjects are
    // that class's): they stay there, and the new class's sheet and card
    // say where they are.
    QStringList kept;
    int keptMarks = 0;
    for (const QPair<QString, int> &filed : change.marksByClass) {
        if (filed.first == change.toClass)
            continue;
        kept << filed.first;
        keptMarks += filed.second;
    }
    if (keptMarks > 0)
        lines << QStringLiteral("Its %1 on file under %2, the class %3 typed for; the marks sheet and the report card "
                                "of %4 say where %5.")
                     .arg(keptMarks == 1 ? QStringLiteral("1 mark stays")
                                         : QStringLiteral("%1 stay").arg(count(keptMarks, "mark", "marks")),
                          kept.join(QStringLiteral(", ")), keptMarks == 1 ? QStringLiteral("it was")
                                                                           : QStringLiteral("they were"),
                          change.toClass.trimmed().isEmpty() ? QStringLiteral("the new class") : change.toClass,
                          keptMarks == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString classChangeQuestion(const QString &studentName, const QString &admissionNo, const ClassChange &change,
                            const QString &nextSession)
{
    const QString session = change.year.session;
    QString text = QStringLiteral("Change the class %1 holds in %2?\n\n")
                       .arg(studentText(studentName, admissionNo), session)
                 + changeFacts(change);
    if (change.over && !nextSession.isEmpty())
        text += QStringLiteral("\n\nTo promote the student late instead, choose %1 in Academic Year: %2 then stays "
                               "as it was, the year the student left.")
                    .arg(nextSession, session);
    text += QStringLiteral("\n\nYes: correct the %1 record to %2.\n"
                           "No: keep the %1 record as it was (%3); the other changes are saved.\n"
                           "Cancel: change nothing.")
                .arg(session, placeWithRoll(change.toClass, change.toSection, change.toRoll),
                     placeWithRoll(change.year.className, change.year.section, change.year.rollNo));
    return text;
}

QString earlierYearQuestion(const QString &studentName, const QString &admissionNo, const Year &held,
                            const ClassChange &change)
{
    const QString student = studentText(studentName, admissionNo);
    const QString session = change.year.session;
    QString text = QStringLiteral("%1 is in %2 now").arg(student, held.session);
    if (!held.placeText().isEmpty())
        text += QStringLiteral(" (%1)").arg(held.placeText());
    text += QStringLiteral("; the form shows the %1 record.\n\n").arg(session) + changeFacts(change);
    text += QStringLiteral("\n\nYes: correct the %1 record alone; %2 stays as it is.\n"
                           "Discard: undo the promotion: move %3 back to %1, removing the later years (only a year "
                           "with no receipt and no marks can be removed).\n"
                           "Cancel: change nothing.")
                .arg(session, held.session, student);
    return text;
}

QString correctedText(const QString &studentName, const Year &corrected, const Year &held)
{
    QString text = QStringLiteral("The %1 record now holds %2; %3 stays in %4")
                       .arg(corrected.session, placeWithRoll(corrected.className, corrected.section, corrected.rollNo),
                            studentName.trimmed(), held.session);
    if (!held.placeText().isEmpty())
        text += QStringLiteral(" (%1)").arg(held.placeText());
    return text + QLatin1Char('.');
}

QString leftYearQuestion(const QString &studentName, const QString &admissionNo, const Year &left,
                         const QString &toSession)
{
    const QString student = studentText(studentName, admissionNo);
    QString text = QStringLiteral("%1 moves from %2 to %3.\n\n").arg(student, left.session, toSession);
    text += QStringLiteral("%1: %2").arg(left.session, left.placeText().isEmpty() ? QStringLiteral("no class")
                                                                                    : left.placeText());
    if (!left.rollNo.trimmed().isEmpty())
        text += QStringLiteral(", roll %1").arg(left.rollNo.trimmed());
    text += QStringLiteral("; it holds %1").arg(left.recordsText());
    text += left.duePaise > 0 ? QStringLiteral(" and still owes %1.").arg(rupees(left.duePaise))
                              : QStringLiteral(" and owes nothing.");
    text += QStringLiteral("\n\nYes: keep %1 as the year the student left (a promotion).\n"
                           "Discard: remove %1 as a session typed by mistake (only a year with no receipt and no "
                           "marks can be removed).\n"
                           "Cancel: change nothing.")
                .arg(left.session);
    return text;
}

QString keptText(const QString &studentName, const Year &left)
{
    QString text = QStringLiteral("%1 is kept as the year %2 left").arg(left.session, studentName.trimmed());
    const QString place = left.placeText();
    if (!place.isEmpty())
        text += QStringLiteral(" (%1)").arg(place);
    if (left.duePaise > 0)
        text += QStringLiteral("; it still owes %1").arg(rupees(left.duePaise));
    return text + QLatin1Char('.');
}

} // namespace SessionMove
