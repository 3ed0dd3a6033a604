// The year's turn: telling the office when My Profile's session is over, offering to move it on, and naming the session in use.
#include "core/sessionturn.h"

#include "core/academicsession.h"
#include "core/institutionprofiledata.h"
#include "core/masterlists.h"
#include "core/prompts.h"
#include "core/textformat.h"

#include <QSqlQuery>
#include <QVariant>

namespace SessionTurn {

namespace {

// "My Profile names 2026-2027 as the current academic session; it ended on
// 31-Mar-2027." The start-up question and the dashboard say it alike.
QString behindText(const AcademicSession::ProfileBehind &behind)
{
    return QStringLiteral("My Profile names %1 as the current academic session; it ended on %2.")
        .arg(behind.profileSession, displayDate(behind.ended));
}

// Where a No is kept: the profile's session and the session the date was
// in when the office answered it.
const char kDeclinedKey[] = "profile_session_move_declined";

QString declinedValue(const AcademicSession::ProfileBehind &behind)
{
    return behind.profileSession + QLatin1Char('|') + behind.running;
}

bool alreadyDeclined(const QSqlDatabase &db, const AcademicSession::ProfileBehind &behind)
{
    QSqlQuery query(db);
    return runBound(query, QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = :key"),
                    {{QStringLiteral(":key"), QLatin1String(kDeclinedKey)}})
           && query.next() && query.value(0).toString() == declinedValue(behind);
}

} // namespace

bool offerToMoveProfileSession(QWidget *parent, const QSqlDatabase &db, const QDate &today)
{
    const std::optional<AcademicSession::ProfileBehind> behind = AcademicSession::profileBehind(db, today);
    if (!behind)
        return false;
    // A school keeping last year open for a while answered No once already:
    // the dashboard goes on saying it, and the start asks again only for
    // another profile session or once the session running then has ended.
    if (alreadyDeclined(db, *behind))
        return false;
    const QString text =
        behindText(*behind)
        + QStringLiteral(" Today, %1, falls in the session %2, and every session box proposes %2.\n\n"
                         "Move My Profile's current session to %2?")
              .arg(displayDate(today), behind->running);
    if (Prompts::question(parent, QStringLiteral("Academic Session Ended"), text,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        // Not kept (a file that cannot be written): the next start asks again.
        execWrite(db,
                  QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, setting_value) "
                                 "VALUES (:key, :value)"),
                  {{QStringLiteral(":key"), QLatin1String(kDeclinedKey)},
                   {QStringLiteral(":value"), declinedValue(*behind)}});
        return false;
    }
    QString error;
    if (!saveProfileSession(db, behind->running, &error)) {
        Prompts::critical(parent, QStringLiteral("Database Error"),
                          QStringLiteral("My Profile's session could not be moved to %1: %2").arg(behind->running, error));
        return false;
    }
    return true;
}

SessionLine sessionInUse(const QSqlDatabase &db, const QDate &today)
{
    const std::optional<InstitutionProfileRecord> profile = loadInstitutionProfile(db);
    const QString profileSession = profile ? profile->currentSession : QString();
    SessionLine line;
    line.text = QStringLiteral("Academic Session in use: %1").arg(AcademicSession::institution(profileSession, today));
    if (const std::optional<AcademicSession::ProfileBehind> behind = AcademicSession::profileBehind(profileSession, today)) {
        line.profileBehind = true;
        line.text += QStringLiteral("  \u2014  ") + behindText(*behind)
                     + QStringLiteral(" Move it on in My Profile.");
    }
    // Moved on before the year's turn to take the coming year's admissions:
    // the office's choice is named, and when it takes effect.
    const QString named = profileSession.trimmed();
    if (const std::optional<QDate> first = AcademicSession::firstDay(named); first && today < *first)
        line.text += QStringLiteral("  \u2014  My Profile names %1 as the current academic session; it begins on %2, "
                                    "and new admissions join it.")
                         .arg(named, displayDate(*first));
    return line;
}

} // namespace SessionTurn
