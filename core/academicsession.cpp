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
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})-([0-9]{4})")));
    const QRegularExpressionMatch match = pattern.match(session);
    if (!match.hasMatch())
        return false;
    const int first = match.captured(1).toInt();
    if (match.captured(2).toInt() != first + 1)
        return false;
    *year = first;
    return true;
}

// The profile's current session as stored in row 1 of institution_profile;
// none when it cannot be read.
QString profileSession(const QSqlDatabase &db)
{
    const std::optional<InstitutionProfileRecord> profile = loadInstitutionProfile(db);
    return profile ? profile->currentSession : QString();
}

} // namespace

int startYear(const QDate &day)
{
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
    return {text(year - 1), text(year), text(year + 1)};
}

QStringList offered(const QDate &day, const QStringList &stored)
{
    QStringList sessions = around(day);
    for (const QString &session : stored) {
        if (!session.trimmed().isEmpty() && !sessions.contains(session))
            sessions << session;
    }
    return sessions;
}

QString institution(const QString &profileSession, const QDate &day)
{
    const QString session = profileSession.trimmed();
    return session.isEmpty() ? current(day) : session;
}

QString institution(const QSqlDatabase &db, const QDate &day)
{
    return institution(profileSession(db), day);
}

Choice choice(const QString &institutionSession, const QDate &day, const QStringList &stored)
{
    Choice result;
    result.proposed = institution(institutionSession, day);
    result.sessions = offered(day, QStringList{result.proposed} + stored);
    return result;
}

Choice choice(const QSqlDatabase &db, const QDate &day, const QStringList &stored)
{
    return choice(profileSession(db), day, stored);
}

QString previous(const QString &session)
{
    int year = 0;
    return readStartYear(session, &year) ? text(year - 1) : QString();
}

std::optional<QDate> firstDay(const QString &session)
{
    int year = 0;
    if (!readStartYear(session, &year))
        return std::nullopt;
    return QDate(year, 4, 1);
}

bool hasBegun(const QString &session, const QDate &day)
{
    const std::optional<QDate> first = firstDay(session);
    return !first || *first <= day;
}

QString shortText(const QString &session)
{
    int year = 0;
    if (!readStartYear(session, &year))
        return session;
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0')); };
    return twoDigits(year) + QLatin1Char('-') + twoDigits(year + 1);
}

} // namespace AcademicSession
