// The year's turn: telling the office when My Profile's session is over, offering to move it on, and naming the session in use.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class QWidget;

namespace SessionTurn {

// The question asked once at start-up (after the access code) when the date
// has passed the last day of My Profile's session, in plain words: the
// profile's session, the day it ended and the session the date is in. Yes
// (not the default) stores the session the date is in as the profile's
// current session. True when it was stored; a failed write is said in a
// "Database Error" box. Nothing is asked while the profile's session runs,
// has not begun, or names no year. A No is kept in the file (app_settings):
// it is asked once per profile session, and again only when the profile
// names another session or the session the date was in has ended.
bool offerToMoveProfileSession(QWidget *parent, const QSqlDatabase &db, const QDate &today);

// The dashboard's line: the session in use, and, while the profile is
// behind, that My Profile still names a session that has ended.
struct SessionLine
{
    QString text;
    bool profileBehind = false;
};
SessionLine sessionInUse(const QSqlDatabase &db, const QDate &today);

} // namespace SessionTurn
