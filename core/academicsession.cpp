// Academic sessions: a session starts on 1 April and is written "2025-2026"; which sessions the screens offer.
#include "core/academicsession.h"

#include "core/institutionprofiledata.h"

#include <QRegularExpression>

#include <optional>

namespace AcademicSession {

namespace {

// The first year of a session written "2025-2026"; false for any other text.
bool readStartYear(const QString &session, int *year)
{
    // Static, so the pattern is compiled once; anchored, so surrounding text or blanks ("
    // 2025-2026") make the match fail.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})-([0-9]{4})")));
    const QRegularExpressionMatch match = pattern.match(session);
    if (!match.hasMatch())
        return false;
    const int first = match.captured(1).toInt();
    // The second year must follow the first: "2025-2026" gives 2025, while "2025-2027" is refused.
    if (match.captured(2).toInt() != first + 1)
        return false;
    *year = first;
    return true;
}

// The profile's current session as stored in row 1 of institution_profile;
// none when it cannot be read.
QString storedProfileSession(const QSqlDatabase &db)
{
    const std::optional<InstitutionProfileRecord> profile = loadInstitutionProfile(db);
    return profile ? profile->currentSession : QString();
}

} // namespace

int startYear(const QDate &day)
{
    // April to December begin a session in the same year, January to March belong to the one begun
    // the year before: 15 Feb 2026 gives 2025, and 1 Apr 2026 gives 2026.
    return day.month() >= 4 ? day.year() : day.year() - 1;
}

QString text(int startYear)
{
    return QStringLiteral("%1-%2").arg(startYear).arg(startYear + 1);
}

QString current(const QDate &day)
{
    return text(startYear(day));
}

QStringList around(const QDate &day)
{
    const int year = startYear(day);
    // For 10 June 2025 this gives "2024-2025", "2025-2026" and "2026-2027", the current one at
    // index 1.
    return {text(year - 1), text(year), text(year + 1)};
}

QStringList offered(const QDate &day, const QStringList &stored)
{
    QStringList sessions = around(day);
    // Blank entries are skipped by their trimmed text, but the duplicate check compares the text
    // as given; since sessions grows in the loop, a session repeated among stored is added once.
    for (const QString &session : stored) {
        if (!session.trimmed().isEmpty() && !sessions.contains(session))
            sessions << session;
    }
    return sessions;
}

QString institution(const QString &profileSession, const QDate &day)
{
    const QString session = AcademicSession::profileSession(profileSession, day);
    // A profile "2024-2025" on 10 April 2025 has ended, and "2026-2027" on that day has not begun,
    // so both give "2025-2026"; a text such as "Term A" has no dates and is kept.
    return isRunning(session, day) ? session : current(day);
}

QString institution(const QSqlDatabase &db, const QDate &day)
{
    return institution(storedProfileSession(db), day);
}

QString profileSession(const QString &profileSession, const QDate &day)
{
    const QString session = profileSession.trimmed();
    return session.isEmpty() ? current(day) : session;
}

QString profileSession(const QSqlDatabase &db, const QDate &day)
{
    return profileSession(storedProfileSession(db), day);
}

Choice choice(const QString &profileSession, const QDate &day, const QStringList &stored)
{
    Choice result;
    result.proposed = institution(profileSession, day);
    // The profile's session stays on offer after its year: the file holds it.
    result.sessions = offered(day, QStringList{result.proposed, profileSession.trimmed()} + stored);
    return result;
}

Choice choice(const QSqlDatabase &db, const QDate &day, const QStringList &stored)
{
    return choice(storedProfileSession(db), day, stored);
}

QString previous(const QString &session)
{
    int year = 0;
    return readStartYear(session, &year) ? text(year - 1) : QString();
}

QString next(const QString &session)
{
    int year = 0;
    return readStartYear(session, &year) ? text(year + 1) : QString();
}

Order compare(const QString &session, const QString &reference)
{
    // Checked first, so two equal texts that are not two following years compare as Same rather
    // than Unknown.
    if (session == reference)
        return Order::Same;
    int year = 0;
    int referenceYear = 0;
    if (!readStartYear(session, &year) || !readStartYear(reference, &referenceYear))
        return Order::Unknown;
    // Two different readable texts cannot share a first year, since both are four digits, so only
    // Earlier or Later remain here.
    return year < referenceYear ? Order::Earlier : Order::Later;
}

std::optional<QDate> firstDay(const QString &session)
{
    int year = 0;
    if (!readStartYear(session, &year))
        return std::nullopt;
    return QDate(year, 4, 1);
}

std::optional<QDate> lastDay(const QString &session)
{
    int year = 0;
    if (!readStartYear(session, &year))
        return std::nullopt;
    return QDate(year + 1, 3, 31);
}

bool hasBegun(const QString &session, const QDate &day)
{
    const std::optional<QDate> first = firstDay(session);
    return !first || *first <= day;
}

bool isRunning(const QString &session, const QDate &day)
{
    const std::optional<QDate> last = lastDay(session);
    // A session whose text names no days counts as running on every day.
    return hasBegun(session, day) && (!last || day <= *last);
}

std::optional<ProfileBehind> profileBehind(const QString &profileSession, const QDate &day)
{
    const QString session = profileSession.trimmed();
    const std::optional<QDate> last = lastDay(session);
    // Nothing for an unreadable text or a day up to its last day; "2024-2025" on 1 April 2025
    // gives that session, 31 March 2025 and "2025-2026".
    if (!last || day <= *last)
        return std::nullopt;
    return ProfileBehind{session, *last, current(day)};
}

std::optional<ProfileBehind> profileBehind(const QSqlDatabase &db, const QDate &day)
{
    return profileBehind(storedProfileSession(db), day);
}

QString shortText(const QString &session)
{
    int year = 0;
    if (!readStartYear(session, &year))
        return session;
    // The last two digits, padded with a zero: 2005 gives "05", so "2099-2100" becomes "99-00".
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0')); };
    return twoDigits(year) + QLatin1Char('-') + twoDigits(year + 1);
}

} // namespace AcademicSession
