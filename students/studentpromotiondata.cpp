// The promotion screen's SQL: its class and section choices, the fetch of a class and section, and the promotion itself.
#include "students/studentpromotiondata.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/preparedstatements.h"
#include "students/sessionmove.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StudentPromotionData {

// Any text containing three dashes anywhere counts as a placeholder, so a real class or section
// name containing "---" would be treated as one too.
bool isPlaceholder(const QString &text)
{
    return text.contains(QLatin1String("---"));
}

// Sections come from the students' own records rather than sections_table, so a section that no
// student of the class holds is never offered as a source.
QStringList loadSourceSections(const QSqlDatabase &db, const QString &className)
{
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT section FROM student_admissions WHERE class = :cls AND "
                                            "section IS NOT NULL ORDER BY section ASC"),
                             {{QStringLiteral(":cls"), className}});
}

// Read from sections_table and not tied to any class, so a section that no student holds yet can
// still be chosen as a target.
QStringList loadTargetSections(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT section_name FROM sections_table WHERE "
                                                "section_name IS NOT NULL ORDER BY section_name ASC"));
}

RowsResult fetchStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                         const QString &section)
{
    // In SQLite, CAST of non-numeric text gives 0, so blank roll numbers sort first; numeric
    // casting puts "10" after "9" rather than between "1" and "2" as text would.
    return readTrimmedRows(db,
                           QStringLiteral("SELECT admission_no, student_name, roll_no, father_name FROM "
                                          "student_admissions WHERE session = :session AND class = :cls AND "
                                          "section = :sec ORDER BY CAST(roll_no AS INTEGER) ASC, student_name ASC"),
                           {{QStringLiteral(":session"), session},
                            {QStringLiteral(":cls"), className},
                            {QStringLiteral(":sec"), section}});
}

AcademicSession::Choice sourceSessions(const QSqlDatabase &db, const QDate &today)
{
    // UNION also drops duplicates between the two tables; with sessions written as "YYYY-YYYY",
    // descending text order puts "2026-2027" before "2025-2026".
    QStringList stored = readTrimmedColumn(
        db, QStringLiteral("SELECT academic_session FROM student_sessions UNION SELECT session FROM student_admissions"));
    // The latest first, as the other screens list the stored sessions.
    std::sort(stored.begin(), stored.end(), std::greater<QString>());
    return AcademicSession::choice(db, today, stored);
}

namespace {

// Sessions in the order of time: those written as two following years by
// their first year, before any named otherwise (in text order).
bool comesBefore(const QString &left, const QString &right)
{
    // Year-named sessions precede all others: comparing "2024-2025" with "Old batch" returns true
    // because only the left side has a first day; two unparsed names fall back to text order.
    const std::optional<QDate> leftDay = AcademicSession::firstDay(left);
    const std::optional<QDate> rightDay = AcademicSession::firstDay(right);
    if (leftDay && rightDay)
        return *leftDay < *rightDay;
    if (leftDay || rightDay)
        return bool(leftDay);
    return left < right;
}

} // namespace

ToPromoteRead studentsToPromote(const QSqlDatabase &db, const QString &className, const QDate &today)
{
    ToPromoteRead result;
    // An empty class name drops the class condition entirely; :cls is bound only when the %1 slot
    // holds it.
    const bool oneClass = !className.isEmpty();
    Bindings values;
    if (oneClass)
        values.append({QStringLiteral(":cls"), className});
    // The subquery excludes NULL numbers because NOT IN against a list containing NULL matches no
    // row, which would hide every student. Both sides are trimmed and upper-cased, so " ab12"
    // matches a certificate issued for "AB12".
    const RowsResult read = readTrimmedRows(
        db,
        // The leavers' numbers are gathered once (the IN list), not looked
        // for again for every student of the school.
        QStringLiteral("SELECT s.session, s.section, COUNT(*) FROM student_admissions s WHERE %1"
                       "TRIM(IFNULL(s.session, '')) <> '' AND UPPER(TRIM(s.admission_no)) NOT IN "
                       "(SELECT UPPER(TRIM(t.admission_no)) FROM issued_tcs t WHERE t.admission_no IS NOT NULL) "
                       "GROUP BY s.session, s.section")
            .arg(oneClass ? QStringLiteral("s.class = :cls AND ") : QString()),
        values);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    for (const QStringList &row : read.rows) {
        // Grouping happens in SQL, but sessions that have not begun on the day are dropped here in
        // C++ through hasBegun.
        if (AcademicSession::hasBegun(row.value(0), today))
            result.rows.append({row.value(0), row.value(1), row.value(2).toInt()});
    }
    // Within a session, sections compare as text, so an empty section sorts before "A".
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const ToPromote &left, const ToPromote &right) {
        if (left.session != right.session)
            return comesBefore(left.session, right.session);
        return left.section < right.section;
    });
    result.ok = true;
    return result;
}

// The reverse loop finds the latest waiting session only because rows arrive in
// studentsToPromote's order, earliest first. Example: with running "2026-2027" and rows for
// 2025-2026 and 2026-2027 that both have students, the year returned by previous, "2025-2026", is
// chosen.
QString proposedSession(const QList<ToPromote> &toPromote, const QString &running)
{
    const auto waitsIn = [&](const QString &session) {
        return std::any_of(toPromote.cbegin(), toPromote.cend(),
                           [&](const ToPromote &row) { return row.session == session && row.students > 0; });
    };
    // When previous yields no session, this step is skipped and the running year is tried next.
    const QString justEnded = AcademicSession::previous(running);
    if (!justEnded.isEmpty() && waitsIn(justEnded))
        return justEnded;
    if (waitsIn(running))
        return running;
    // The rows come earliest session first.
    for (auto row = toPromote.crbegin(); row != toPromote.crend(); ++row) {
        if (row->students > 0)
            return row->session;
    }
    return running;
}

QString noRecordsText(const QString &session, const QString &className, const QString &section,
                      const ToPromoteRead &toPromote)
{
    QString text = QStringLiteral("No active student registrations found for this specific semester/session.\n\n"
                                  "Searched: %1 - %2 in the session %3.")
                       .arg(className, section, session);
    // If the read failed, only the search sentence is returned, without a hint that could be
    // wrong.
    if (!toPromote.ok)
        return text;
    if (toPromote.rows.isEmpty())
        return text + QStringLiteral("\nNo student of %1 is still to be promoted in any session.").arg(className);
    // One line per session: how many stand in each of its sections.
    QStringList lines;
    QString lineSession;
    QStringList sections;
    // The first call, made while lineSession is still empty, writes nothing; every call clears the
    // gathered sections for the next session.
    const auto endLine = [&] {
        if (!lineSession.isEmpty())
            lines << QStringLiteral("%1: %2").arg(lineSession, sections.join(QStringLiteral(", ")));
        sections.clear();
    };
    // A new line starts whenever the session changes, so each session forms a single line only if
    // its rows are adjacent. Example: rows (2025-2026, A, 12), (2025-2026, B, 3), (2026-2027, A,
    // 1) give "2025-2026: 12 in A, 3 in B" and "2026-2027: 1 in A".
    for (const ToPromote &row : toPromote.rows) {
        if (row.session != lineSession) {
            endLine();
            lineSession = row.session;
        }
        sections << QStringLiteral("%1 in %2")
                        .arg(row.students)
                        .arg(row.section.isEmpty() ? QStringLiteral("no section") : row.section);
    }
    // This closes the final session's line, which no later session change would otherwise flush.
    endLine();
    return text + QStringLiteral("\nStudents of %1 still to be promoted (a student with a transfer certificate not "
                                 "counted):\n%2")
                      .arg(className, lines.join(QLatin1Char('\n')));
}

QStringList targetSessions(const QStringList &sourceSessions)
{
    // The source order is kept and the following sessions are appended at the end without
    // duplicates. If next gives 2027-2028 for 2026-2027, then ["2026-2027", "2025-2026"] becomes
    // ["2026-2027", "2025-2026", "2027-2028"].
    QStringList sessions = sourceSessions;
    for (const QString &session : sourceSessions) {
        const QString next = AcademicSession::next(session);
        if (!next.isEmpty() && !sessions.contains(next))
            sessions << next;
    }
    return sessions;
}

QString fetchedListText(const QString &session, const QString &className, const QString &section, int students)
{
    // %4 appears twice, and both places receive the session.
    return QStringLiteral("Listed: %1 of %2 - %3 in %4. A promotion moves them from %4.")
        .arg(students == 1 ? QStringLiteral("1 student") : QStringLiteral("%1 students").arg(students), className,
             section, session);
}

QString sessionRefusal(const QString &fromSession, const QString &toSession)
{
    // The target is the first argument, so Later means toSession comes after fromSession. Same and
    // Earlier fall through to the general refusal below.
    switch (AcademicSession::compare(toSession, fromSession)) {
    case AcademicSession::Order::Later:
        return QString();
    case AcademicSession::Order::Unknown:
        return QStringLiteral("Invalid Promotion: which of %1 and %2 comes first cannot be told, so the students "
                              "cannot be promoted from one into the other. Sessions are written as two following "
                              "years, such as 2026-2027.")
            .arg(fromSession, toSession);
    case AcademicSession::Order::Same:
    case AcademicSession::Order::Earlier:
        break;
    }
    return QStringLiteral("Invalid Promotion: the Next Session (%1) must come after the Session the students leave "
                          "(%2). A promotion never rewrites a year; nothing was changed.\n\n"
                          "To correct a class within a session, or to undo a promotion, open the student's record "
                          "on the admission form.")
        .arg(toSession, fromSession);
}

PromotionResult promoteStudents(const QSqlDatabase &db, const SessionMove::Promotion &promotion,
                                const QDate &today)
{
    PromotionResult result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    const SessionMove::Promoted promoted = SessionMove::promote(db, promotion, today);
    // A refusal is checked before ok so that its own words, prefixed, reach the clerk instead of a
    // driver error.
    if (promoted.refused) {
        result.refused = true;
        result.error = QStringLiteral("No student was promoted:\n\n") + promoted.words;
        return result;
    }
    if (!promoted.ok) {
        result.error = promoted.error;
        return result; // the transaction rolls back every move of this promotion
    }
    // Returning here without committing leaves ok false with an empty error, which callers can
    // tell apart from a failure.
    if (promoted.moved == 0)
        return result; // nothing ticked (or nothing found): rolled back, no error text
    // A failed commit still reports nothing promoted, with the driver's text in error.
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    result.promoted = promoted.moved;
    return result;
}

} // namespace StudentPromotionData
