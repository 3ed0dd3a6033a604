// The promotion screen's SQL: its class and section choices, the fetch of a class and section, and the promotion itself.
#include "students/studentpromotiondata.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/preparedstatements.h"
#include "students/sessionmove.h"

#include <algorithm>
#include <functional>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StudentPromotionData {

bool isPlaceholder(const QString &text)
{
    return text.contains(QLatin1String("---"));
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT "
                                                "NULL AND class_name != '' ORDER BY id ASC"));
}

QStringList loadSourceSections(const QSqlDatabase &db, const QString &className)
{
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT section FROM student_admissions WHERE class = :cls AND "
                                            "section IS NOT NULL ORDER BY section ASC"),
                             {{QStringLiteral(":cls"), className}});
}

QStringList loadTargetSections(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT DISTINCT section_name FROM sections_table WHERE "
                                                "section_name IS NOT NULL ORDER BY section_name ASC"));
}

RowsResult fetchStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                         const QString &section)
{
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
    QStringList stored = readTrimmedColumn(
        db, QStringLiteral("SELECT academic_session FROM student_sessions UNION SELECT session FROM student_admissions"));
    // The latest first, as the other screens list the stored sessions.
    std::sort(stored.begin(), stored.end(), std::greater<QString>());
    return AcademicSession::choice(db, today, stored);
}

QStringList targetSessions(const QStringList &sourceSessions)
{
    QStringList sessions = sourceSessions;
    for (const QString &session : sourceSessions) {
        const QString next = AcademicSession::next(session);
        if (!next.isEmpty() && !sessions.contains(next))
            sessions << next;
    }
    return sessions;
}

QString sessionRefusal(const QString &fromSession, const QString &toSession)
{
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

PromotionResult promoteStudents(const QSqlDatabase &db, const QStringList &admissionNos, const Target &target)
{
    PromotionResult result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    KeptStatement update(db, QStringLiteral("UPDATE student_admissions SET session = :ns, class = :nc, "
                                            "section = :nsec, roll_no = :roll WHERE admission_no = :admNo"));
    if (!update.prepare()) {
        result.error = update.query().lastError().text();
        return result;
    }
    int moved = 0;
    QStringList refusals;
    QStringList said;
    for (const QString &admissionNo : admissionNos) {
        SessionMove::Request move;
        move.admissionNo = admissionNo;
        move.toSession = target.session;
        move.toClass = target.className;
        move.toSection = target.section;
        move.refuseSameSession = true;
        move.today = Clock::today();
        const SessionMove::Outcome settled = SessionMove::settleYears(db, move);
        if (settled.refused) {
            refusals << settled.words;
            continue;
        }
        if (!settled.ok) {
            result.error = settled.error;
            return result; // the transaction rolls back every move of this promotion
        }
        if (!settled.words.isEmpty())
            said << settled.words;
        if (!update.run({{QStringLiteral(":ns"), target.session},
                         {QStringLiteral(":nc"), target.className},
                         {QStringLiteral(":nsec"), target.section},
                         {QStringLiteral(":roll"), settled.enteredRoll.isNull() ? QStringLiteral("") : settled.enteredRoll},
                         {QStringLiteral(":admNo"), admissionNo}})) {
            result.error = update.query().lastError().text();
            return result;
        }
        // A student removed since the fetch is not counted as promoted.
        moved += qMax(0, update.query().numRowsAffected());
        update.query().finish();
    }
    if (!refusals.isEmpty()) {
        result.refused = true;
        result.error = QStringLiteral("No student was promoted:\n\n") + refusals.join(QStringLiteral("\n"));
        return result;
    }
    if (moved == 0)
        return result; // nothing ticked (or nothing found): rolled back, no error text
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    result.promoted = moved;
    result.words = said.join(QStringLiteral("\n"));
    return result;
}

} // namespace StudentPromotionData
