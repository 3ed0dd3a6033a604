// Academic sessions: a session starts on 1 April and is written "2025-2026"; which sessions the screens offer.
#include "core/academicsession.h"

#include "core/institutionprofiledata.h"

#include <optional>

namespace AcademicSession {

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
    const std::optional<InstitutionProfileRecord> profile = loadInstitutionProfile(db);
    return institution(profile ? profile->currentSession : QString(), day);
}

} // namespace AcademicSession
