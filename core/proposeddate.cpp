// Dates a screen proposes from today's date, kept in step with the calendar while the operator leaves them.
#include "core/proposeddate.h"

#include "core/clock.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

const QString kProposalName = QStringLiteral("proposedDate");
const QString kMidnightName = QStringLiteral("proposedDateMidnight");

// Looked at again this long after midnight at the earliest, and never
// sooner than a minute on: a clock held at a moment (or a late timer) is
// not looked at over and over.
constexpr qint64 kPastMidnightMs = 1000;
constexpr qint64 kLeastWaitMs = 60 * 1000;

// One per date edit, its child: what was proposed, on which day, and
// whether the operator has set a date of their own since.
class DateProposal : public QObject
{
public:
    explicit DateProposal(QDateEdit *edit)
        : QObject(edit)
        , m_edit(edit)
        , m_window(edit->window())
    {
        setObjectName(kProposalName);
        // Any change that is not a proposal's is the operator's (typed,
        // picked) or the screen's own (a record shown): either stays.
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!m_proposing)
                stopFollowing();
        });
        // A date the operator types or picks stays even when it is the day
        // proposed, which changes nothing the edit reports: 30-04-2026 typed
        // at 23:59 over that day's proposal was stored as 1 May after
        // midnight.
        edit->installEventFilter(this);
        m_window->installEventFilter(this);
        m_midnight->setObjectName(kMidnightName);
        m_midnight->setSingleShot(true);
        connect(m_midnight, &QTimer::timeout, this, [this] {
            // A screen out of sight is brought up to date when it is shown.
            if (m_edit->isVisible())
                followCalendar();
            armForMidnight();
        });
    }

    static DateProposal *of(const QDateEdit *edit)
    {
        return dynamic_cast<DateProposal *>(edit->findChild<QObject *>(kProposalName, Qt::FindDirectChildrenOnly));
    }

    void setRule(const DateFromToday &fromToday) { m_fromToday = fromToday; }

    void propose()
    {
        m_proposedOn = Clock::today();
        const QDate wanted = m_fromToday ? m_fromToday(m_proposedOn) : m_proposedOn;
        m_proposing = true;
        m_edit->setDate(wanted);
        m_proposing = false;
        // The edit's range may hold the date back; what it shows is the proposal.
        m_proposed = m_edit->date();
        m_following = true;
        armForMidnight();
    }

    bool holds() const { return m_following && m_edit->date() == m_proposed; }

    void followCalendar()
    {
        if (holds() && Clock::today() != m_proposedOn)
            propose();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
            followCalendar();
        if (watched == m_edit) {
            if (event->type() == QEvent::KeyPress && setsDate(*static_cast<QKeyEvent *>(event)))
                stopFollowing();
            else if (event->type() == QEvent::Wheel)
                stopFollowing();
            else if (event->type() == QEvent::MouseButtonPress)
                watchCalendar();
        }
        return false;
    }

private:
    // A key that writes a date into the edit or steps it: a digit or a
    // separator typed, a character rubbed out, a part stepped up or down.
    static bool setsDate(const QKeyEvent &key)
    {
        switch (key.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            break;
        }
        const QString text = key.text();
        return text.size() == 1 && (text.at(0).isDigit() || QStringLiteral("-/. ").contains(text.at(0)));
    }

    // The calendar a click opens: a day chosen in it is the operator's date,
    // the day proposed included. (The calendar is made with the edit's first
    // popup, not before.)
    void watchCalendar()
    {
        if (m_calendarWatched || !m_edit->calendarPopup())
            return;
        m_calendarWatched = true;
        QCalendarWidget *calendar = m_edit->calendarWidget();
        connect(calendar, &QCalendarWidget::clicked, this, [this] { stopFollowing(); });
        connect(calendar, &QCalendarWidget::activated, this, [this] { stopFollowing(); });
    }

    void stopFollowing()
    {
        m_following = false;
        m_midnight->stop();
    }

    void armForMidnight() { m_midnight->start(msecsToJustAfterMidnight()); }

    QDateEdit *m_edit;
    QPointer<QWidget> m_window;
    DateFromToday m_fromToday;
    QDate m_proposed;
    QDate m_proposedOn;
    bool m_following = false;
    bool m_proposing = false;
    bool m_calendarWatched = false;
    QTimer *m_midnight = new QTimer(this);
};

} // namespace

DateFromToday daysBeforeToday(int days)
{
    return [days](const QDate &today) { return today.addDays(-days); };
}

DateFromToday monthsBeforeToday(int months)
{
    return [months](const QDate &today) { return today.addMonths(-months); };
}

DateFromToday yearsBeforeToday(int years)
{
    return [years](const QDate &today) { return today.addYears(-years); };
}

DateFromToday startOfThisMonth()
{
    return [](const QDate &today) { return QDate(today.year(), today.month(), 1); };
}

void proposeFromToday(QDateEdit *edit, const DateFromToday &fromToday)
{
    DateProposal *proposal = DateProposal::of(edit);
    if (!proposal)
        proposal = new DateProposal(edit);
    proposal->setRule(fromToday);
    proposal->propose();
}

QDate dateToSave(QDateEdit *edit)
{
    if (DateProposal *proposal = DateProposal::of(edit))
        proposal->followCalendar();
    return edit->date();
}

bool holdsProposal(const QDateEdit *edit)
{
    const DateProposal *proposal = DateProposal::of(edit);
    return proposal && proposal->holds();
}

int msecsToJustAfterMidnight()
{
    const QDateTime now = Clock::now();
    const QDateTime nextDay(now.date().addDays(1), QTime(0, 0));
    const qint64 wait = std::max(now.msecsTo(nextDay) + kPastMidnightMs, kLeastWaitMs);
    return static_cast<int>(std::min<qint64>(wait, 25LL * 60 * 60 * 1000));
}

QTimer *proposalMidnightTimer(const QDateEdit *edit)
{
    const DateProposal *proposal = DateProposal::of(edit);
    return proposal ? proposal->findChild<QTimer *>(kMidnightName, Qt::FindDirectChildrenOnly) : nullptr;
}
