// Today and now for the whole program, settable by tests.
#pragma once

#include <QDate>
#include <QDateTime>

namespace Clock {

// The local date and time; a fixed moment once a test has set one.
QDate today();
QDateTime now();

// Freezes the clock at a moment (tests only); reset() lets it run again.
void setNow(const QDateTime &moment);
void reset();

} // namespace Clock
