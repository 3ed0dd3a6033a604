// Window set-up the task screens share: flags, placement on the screen, bringing forward.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

// A normal top-level window with minimise, maximise and close buttons, as
// nearly every task screen is.
inline constexpr Qt::WindowFlags kScreenWindowFlags =
    Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// Where a window goes so that all of it, frame and title bar included, lies
// inside the available area of the screen. `client` is the window's own
// geometry without the frame, `frame` what the window manager adds around it.
// The window shrinks to the area when it is larger (never below `minimum`),
// opens centred when `centre` is set, and otherwise keeps its place unless
// part of it is off the area. When even the minimum does not fit, the frame's
// top-left corner stays inside, so the title bar can always be reached.
// Returns the new client geometry.
QRect fittedClientGeometry(const QRect &client, const QMargins &frame, const QRect &available,
                           const QSize &minimum = QSize(), bool centre = false);

// A window on show and what the window manager added around it.
struct ShownFrame
{
    QMargins frame;
    Qt::WindowStates state;
};

// The frame to expect around a window that is not framed yet, judged from
// the windows on show: the largest of their frames, leaving out maximised and
// full-screen windows (their title bar stays but their borders go, so they
// understate what a normal window gets); a common title bar and border when
// no other normal window is framed.
QMargins expectedFrameFrom(const QList<ShownFrame> &shown);

// Applies that rule to a top-level window on the screen it is on (or, before
// its first showing, the screen of the active window): a window nobody has
// placed yet is centred; a maximised or full-screen window is left alone.
void placeOnScreen(QWidget *window);

// Brings a screen to the front: placed on the screen, shown, raised and
// activated. Every screen the main window opens goes through here.
inline void bringForward(QWidget *screen)
{
    placeOnScreen(screen);
    screen->show();
    screen->raise();
    screen->activateWindow();
}

// Runs `reload` each time the screen is brought forward again: shown after it
// was hidden, or activated (from the menu, or by a click on it). A screen is
// built once and kept for the run, so lists it fills from tables that other
// screens write (the ledger heads, say) would otherwise keep what the file
// held when it was built.
void reloadWhenBroughtForward(QWidget *screen, std::function<void()> reload);
