// Window set-up the task screens share: placement of a window inside the screen's available area.
#include "core/screenwindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace {

// What the window manager added around a shown window (nothing before it is framed).
QMargins frameOf(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// A common title bar and border, for when no framed window shows what the
// window manager adds. Too much only leaves a small gap at the screen's edge;
// too little would push the title bar off it.
constexpr QMargins kAssumedFrame(8, 32, 8, 8);

// The frame a window has or will get: its own once it is framed, otherwise
// what the other windows on show have.
QMargins expectedFrame(const QWidget *window)
{
    if (window->isVisible()) {
        const QMargins own = frameOf(window);
        if (own.top() > 0)
            return own;
    }
    QList<ShownFrame> shown;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other == window || !other->isVisible())
            continue;
        if (other->windowType() != Qt::Window && other->windowType() != Qt::Dialog)
            continue;
        shown.append({frameOf(other), other->windowState()});
    }
    return expectedFrameFrom(shown);
}

// The screen a window is on, or before its first showing the one the
// operator works on (that of the active window).
QScreen *screenFor(const QWidget *window)
{
    if (window->isVisible() && window->screen())
        return window->screen();
    if (const QWidget *active = QApplication::activeWindow())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

QMargins expectedFrameFrom(const QList<ShownFrame> &shown)
{
    QMargins seen;
    for (const ShownFrame &other : shown) {
        // A maximised window (the main window always is) keeps its title bar
        // but loses its borders: taken as the pattern, it let tall screens
        // open a few pixels below the screen's bottom edge.
        if (other.state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            continue;
        const QMargins &frame = other.frame;
        seen = QMargins(qMax(seen.left(), frame.left()), qMax(seen.top(), frame.top()),
                        qMax(seen.right(), frame.right()), qMax(seen.bottom(), frame.bottom()));
    }
    return seen.top() > 0 ? seen : kAssumedFrame;
}

QRect fittedClientGeometry(const QRect &client, const QMargins &frame, const QRect &available,
                           const QSize &minimum, bool centre)
{
    const QSize room(qMax(1, available.width() - frame.left() - frame.right()),
                     qMax(1, available.height() - frame.top() - frame.bottom()));
    const QSize size = client.size().boundedTo(room).expandedTo(minimum);

    QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    if (centre)
        outer.moveCenter(available.center());
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    // Last, so that a window larger than the area keeps its title bar on it.
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return outer.marginsRemoved(frame);
}

void placeOnScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QScreen *screen = screenFor(window);
    if (!screen)
        return;

    // The layout sets the window's minimum size once it has been activated.
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    const QSize minimum = window->minimumSize();
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size()
                                                              : window->sizeHint().expandedTo(minimum);
    // A window that nobody has placed opens centred; one that has a place
    // (the operator's, or ours from an earlier showing) keeps it.
    const bool centre = !window->testAttribute(Qt::WA_Moved);
    const QRect placed = fittedClientGeometry(QRect(window->geometry().topLeft(), size), expectedFrame(window),
                                              screen->availableGeometry(), minimum, centre);
    if (placed != window->geometry() || centre)
        window->setGeometry(placed);
}

namespace {

class BroughtForwardReload : public QObject
{
public:
    BroughtForwardReload(QWidget *screen, std::function<void()> reload)
        : QObject(screen)
        , m_reload(std::move(reload))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
            m_reload();
        return false;
    }

private:
    std::function<void()> m_reload;
};

} // namespace

void reloadWhenBroughtForward(QWidget *screen, std::function<void()> reload)
{
    new BroughtForwardReload(screen, std::move(reload));
}
