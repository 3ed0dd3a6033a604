// Dates a screen proposes from today's date, kept in step with the calendar while the operator leaves them.
#pragma once

#include <QDate>

#include <functional>

class QDateEdit;
class QTimer;

// How a screen works out the date it proposes from today's date.
using DateFromToday = std::function<QDate(const QDate &today)>;

DateFromToday daysBeforeToday(int days);
DateFromToday monthsBeforeToday(int months);
DateFromToday yearsBeforeToday(int years);
// The first day of today's month.
DateFromToday startOfThisMonth();

// Puts the date proposed for today into the edit (today itself when no rule
// is given) as the program's proposal. While the edit holds it, untouched by
// the operator, the proposal follows the calendar: when the screen is shown
// or activated again on a later day, when midnight passes while it is on
// show, and when a save reads it through dateToSave, it is proposed anew from
// that day. A screen is built once and kept for the whole run, and an office
// leaves the program open overnight: built on 6 April, the fee counter still
// read 06 Apr on the 7th and stored that day's fees under the 6th.
// A date the operator types or picks (the day proposed itself included), or
// one the screen shows from a record, stays as it is until the screen
// proposes again (its clear, say).
void proposeFromToday(QDateEdit *edit, const DateFromToday &fromToday = {});

// The edit's date for a save or a report: a proposal made on an earlier day
// is brought up to today first, and the edit shows it, so that a payment
// taken after midnight on a screen left open is not stored under the day
// before. A date the operator set is returned as it is.
QDate dateToSave(QDateEdit *edit);

// Whether the edit holds the program's proposal, untouched by the operator.
bool holdsProposal(const QDateEdit *edit);

// The timer that looks at the edit's proposal again just after midnight
// (tests fire it); null when the edit holds no proposal of the program's.
QTimer *proposalMidnightTimer(const QDateEdit *edit);

// How long a proposal's midnight timer waits from now, by the program's
// clock: until just after the next midnight.
int msecsToJustAfterMidnight();
