// Academic sessions: a session starts on 1 April and is written "2025-2026"; which sessions the screens offer.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace AcademicSession {

// The first year of the session the day falls in (the previous year from
// January to March).
int startYear(const QDate &day);
// "2025-2026" for 2025.
QString text(int startYear);
// The session the day falls in.
QString current(const QDate &day);

// The previous, the current and the next session by the day; the current one
// is at kCurrentIndex. Every session box offers these (see choice()).
QStringList around(const QDate &day);
inline constexpr int kCurrentIndex = 1;

// The sessions a screen offers when the file already names some: around()
// followed by each stored session that is not yet among them (empty or
// blank ones left out), in the order given. The profile passes its own
// current session, choice() the institution's with a screen's stored ones,
// so that a session the file holds can always be shown and the current one
// can always be chosen, however long ago the file was made.
QStringList offered(const QDate &day, const QStringList &stored);

// The session the institution works in, the one every session box proposes:
// the profile's current session while it runs on the day; once its last day
// (31 March) has passed, before its first day, or when the profile holds
// none, the session running on the day. A session not begun is never
// proposed, so no box charges the dues of a year that has not come. A
// profile session that names no first and last day (not two following years)
// is taken as running. Report cards carry it, and a new student is admitted
// to it.
QString institution(const QString &profileSession, const QDate &day);
// The same, the profile's session read from row 1 of institution_profile
// (none when it cannot be read).
QString institution(const QSqlDatabase &db, const QDate &day);

// The session My Profile holds, also after its year has ended, or, when it
// holds none, the session running on the day: the session the office last
// said it works in. The profile screen shows it; an older file's marks
// without a session were typed in it.
QString profileSession(const QString &profileSession, const QDate &day);
QString profileSession(const QSqlDatabase &db, const QDate &day);

// What a session box offers and proposes, by the one rule every screen
// follows: the sessions offered() gives with the institution's session and
// the profile's own among the stored ones, and the institution's session
// proposed. A school whose profile still names last year's session after
// 31 March is proposed the session running by the date everywhere
// (admissions, the fee structure, the fee counter, the exam screens, the
// student list, the promotion), while last year's can still be chosen.
struct Choice
{
    QStringList sessions;
    QString proposed;

    int proposedIndex() const { return sessions.indexOf(proposed); }
};
Choice choice(const QString &profileSession, const QDate &day, const QStringList &stored = {});
Choice choice(const QSqlDatabase &db, const QDate &day, const QStringList &stored = {});

// The session before and after a session ("2025-2026" and "2027-2028" for
// "2026-2027"); empty for a text that is not two following years joined by
// "-".
QString previous(const QString &session);
QString next(const QString &session);

// How two sessions stand in time: by their first years when both are two
// following years joined by "-"; the same text is the same session; any
// other pair cannot be told apart in time.
enum class Order { Earlier, Same, Later, Unknown };
// Where `session` stands against `reference` (Later: it comes after).
Order compare(const QString &session, const QString &reference);
// The first day of a session written as two following years joined by
// "-" (1 April 2026 for "2026-2027"); nothing for any other text.
std::optional<QDate> firstDay(const QString &session);
// The last day of such a session (31 March 2027 for "2026-2027").
std::optional<QDate> lastDay(const QString &session);
// Whether the session has begun on the day: its first day has come, or its
// text names no first day (such a session is taken as running).
bool hasBegun(const QString &session, const QDate &day);
// Whether the day falls from the session's first to its last day; a text
// that names neither is taken as running.
bool isRunning(const QString &session, const QDate &day);

// The profile's session when the day lies after its last day: what the
// program tells the office at start-up and on the dashboard.
struct ProfileBehind
{
    QString profileSession; // as the profile holds it, trimmed
    QDate ended;            // its last day
    QString running;        // the session the day falls in
};
std::optional<ProfileBehind> profileBehind(const QString &profileSession, const QDate &day);
std::optional<ProfileBehind> profileBehind(const QSqlDatabase &db, const QDate &day);

// The short name a label gives a session: "26-27" for "2026-2027"; any other
// text as it is.
QString shortText(const QString &session);

} // namespace AcademicSession
