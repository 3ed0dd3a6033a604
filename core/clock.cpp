// Today and now for the whole program, settable by tests.
#include "core/clock.h"

namespace {
QDateTime &frozenMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

namespace Clock {

QDateTime now()
{
    const QDateTime &frozen = frozenMoment();
    return frozen.isValid() ? frozen : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setNow(const QDateTime &moment)
{
    frozenMoment() = moment;
}

void reset()
{
    frozenMoment() = QDateTime();
}

} // namespace Clock
