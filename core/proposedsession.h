// Session boxes a screen proposes by the day, kept in step with the calendar while the clerk leaves them.
#pragma once

#include "core/academicsession.h"

#include <QDate>
#include <QString>

#include <functional>

class QComboBox;
class QTimer;

// What a screen's session box offers on a day, and which of those sessions
// it proposes (AcademicSession::choice, say).
using SessionsOfDay = std::function<AcademicSession::Choice(const QDate &today)>;

// Fills the box with the sessions the rule gives for today and makes the one
// it proposes current: the screen's own proposal, made anew (when the screen
// is built, or cleared). The box's handlers hear of a change as of a session
// the clerk chose; a screen that reloads what depends on the session itself
// blocks the box's signals around the call.
//
// While the box holds that proposal untouched, it follows the calendar: when
// the screen is shown or activated on a later day, and when midnight passes
// while it is on show, the rule proposes anew for that day, heard as above,
// so that the screen reloads what belongs to the session. A screen is built
// once and kept for the whole run, and an office leaves the program open
// overnight: a form opened on 31 March still proposed the year that had
// ended on 1 April, while every screen built that morning proposed the new
// one. A session the clerk chooses (the one proposed picked again included)
// or one the screen shows from a record stays until the screen proposes
// again; shown or activated on a later day, the box offers it among that
// day's sessions. A record's session that is the one proposed changes
// nothing the box can tell: a screen that shows records keeps their session
// with keepSessionWhile.
void proposeSession(QComboBox *box, const SessionsOfDay &rule);

// A screen's refresh of the box (before every showing, say): its first call
// proposes as proposeSession does; later calls read the rule's sessions
// again and propose anew while the box holds its proposal, while a session
// the clerk chose stays chosen, on offer even where the rule no longer
// offers it. Heard as proposeSession is.
void offerSessions(QComboBox *box, const SessionsOfDay &rule);

// While `keeps` answers true, the box keeps the session it shows: neither the
// day nor offerSessions moves it (a sheet or a structure loaded for that
// year, with the clerk's edits unsaved; the student on the fee counter).
// Once it answers false the box follows the day again: at the next showing,
// activation or midnight, or refresh. proposeSession is the screen's own
// choice and proposes all the same.
void keepSessionWhile(QComboBox *box, const std::function<bool()> &keeps);

// The box's session for a load or a save: a box last offered on an earlier
// day is brought up to today first, as when the screen is activated (heard
// as proposeSession is), so that a fee taken on a screen whose midnight was
// not seen (the machine slept) is charged to the session of the day.
QString sessionToUse(QComboBox *box);

// Whether the box holds the screen's proposal, untouched by the clerk.
bool holdsProposal(const QComboBox *box);

// The timer that looks at the box's proposal again just after midnight
// (tests fire it); null before the box's first proposal.
QTimer *proposalMidnightTimer(const QComboBox *box);
