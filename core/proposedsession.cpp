// Session boxes a screen proposes by the day, kept in step with the calendar while the clerk leaves them.
#include "core/proposedsession.h"

#include "core/clock.h"
#include "core/proposeddate.h"

#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

const QString kProposalName = QStringLiteral("proposedSession");
const QString kMidnightName = QStringLiteral("proposedSessionMidnight");

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    texts.reserve(box->count());
    for (int index = 0; index < box->count(); ++index)
        texts << box->itemText(index);
    return texts;
}

// One per session box, its child: the rule, what was proposed on which day,
// and whether the clerk has chosen a session since.
class SessionProposal : public QObject
{
public:
    explicit SessionProposal(QComboBox *box)
        : QObject(box)
        , m_box(box)
        , m_window(box->window())
    {
        setObjectName(kProposalName);
        // A session picked in the list, stepped to with the keys or the
        // wheel, or found by typing its first figures is the clerk's, even
        // the one proposed picked again: the box reports that as activated.
        connect(box, &QComboBox::activated, this, [this] {
            if (!m_proposing)
                stopFollowing();
        });
        // Any other change that is not a proposal's is the screen's own (a
        // record's session shown): it stays too.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_proposing)
                stopFollowing();
        });
        m_window->installEventFilter(this);
        m_midnight->setObjectName(kMidnightName);
        m_midnight->setSingleShot(true);
        connect(m_midnight, &QTimer::timeout, this, [this] {
            // A screen out of sight is brought up to date when it is shown.
            if (m_box->isVisible())
                followCalendar();
            if (m_following)
                m_midnight->start(msecsToJustAfterMidnight());
        });
    }

    static SessionProposal *of(const QComboBox *box)
    {
        return dynamic_cast<SessionProposal *>(box->findChild<QObject *>(kProposalName, Qt::FindDirectChildrenOnly));
    }

    static SessionProposal *made(QComboBox *box)
    {
        SessionProposal *proposal = of(box);
        return proposal ? proposal : new SessionProposal(box);
    }

    bool hasRule() const { return bool(m_rule); }
    void setRule(const SessionsOfDay &rule) { m_rule = rule; }
    void setKeeps(const std::function<bool()> &keeps) { m_keeps = keeps; }

    void propose()
    {
        m_offeredOn = Clock::today();
        const AcademicSession::Choice choice = m_rule(m_offeredOn);
        show(choice.sessions, choice.proposed);
        m_proposed = choice.sessions.contains(choice.proposed) ? choice.proposed : QString();
        m_following = true;
        m_midnight->start(msecsToJustAfterMidnight());
    }

    void offerAgain()
    {
        if (keeps())
            return;
        if (holds())
            propose();
        else
            offerAroundChoice();
    }

    bool holds() const { return m_following && m_box->currentText() == m_proposed; }

    // On a later day an untouched proposal is made anew, and a chosen
    // session is offered among the new day's sessions.
    void followCalendar()
    {
        if (!m_proposing && m_rule && Clock::today() != m_offeredOn)
            offerAgain();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
            followCalendar();
        return false;
    }

private:
    bool keeps() const { return m_keeps && m_keeps(); }

    // The clerk's session stays chosen, and on offer: the sessions around a
    // new day may no longer include it.
    void offerAroundChoice()
    {
        m_offeredOn = Clock::today();
        const QString chosen = m_box->currentText();
        QStringList sessions = m_rule(m_offeredOn).sessions;
        if (!chosen.isEmpty() && !sessions.contains(chosen))
            sessions << chosen;
        show(sessions, chosen);
    }

    // Puts the sessions in the box with `current` chosen. The items change
    // unheard; the handlers hear only of a change of the session shown.
    void show(const QStringList &sessions, const QString &current)
    {
        m_proposing = true;
        const QString before = m_box->currentText();
        {
            const QSignalBlocker quiet(m_box);
            if (itemTexts(m_box) != sessions) {
                m_box->clear();
                m_box->addItems(sessions);
            }
            m_box->setCurrentIndex(int(sessions.indexOf(before)));
        }
        m_box->setCurrentIndex(int(sessions.indexOf(current)));
        m_proposing = false;
    }

    void stopFollowing()
    {
        m_following = false;
        m_midnight->stop();
    }

    QComboBox *m_box;
    QPointer<QWidget> m_window;
    SessionsOfDay m_rule;
    std::function<bool()> m_keeps;
    QString m_proposed;
    QDate m_offeredOn;   // the day the sessions were last offered
    bool m_following = false;
    bool m_proposing = false;
    QTimer *m_midnight = new QTimer(this);
};

} // namespace

void proposeSession(QComboBox *box, const SessionsOfDay &rule)
{
    SessionProposal *proposal = SessionProposal::made(box);
    proposal->setRule(rule);
    proposal->propose();
}

void offerSessions(QComboBox *box, const SessionsOfDay &rule)
{
    SessionProposal *proposal = SessionProposal::made(box);
    const bool first = !proposal->hasRule();
    proposal->setRule(rule);
    if (first)
        proposal->propose();
    else
        proposal->offerAgain();
}

void keepSessionWhile(QComboBox *box, const std::function<bool()> &keeps)
{
    SessionProposal::made(box)->setKeeps(keeps);
}

QString sessionToUse(QComboBox *box)
{
    if (SessionProposal *proposal = SessionProposal::of(box); proposal && proposal->hasRule())
        proposal->followCalendar();
    return box->currentText();
}

bool holdsProposal(const QComboBox *box)
{
    const SessionProposal *proposal = SessionProposal::of(box);
    return proposal && proposal->holds();
}

QTimer *proposalMidnightTimer(const QComboBox *box)
{
    const SessionProposal *proposal = SessionProposal::of(box);
    return proposal && proposal->hasRule()
        ? proposal->findChild<QTimer *>(kMidnightName, Qt::FindDirectChildrenOnly)
        : nullptr;
}
