// Window set-up the task screens share.
#pragma once

#include <QWidget>

// A normal top-level window with minimise, maximise and close buttons, as
// nearly every task screen is.
inline constexpr Qt::WindowFlags kScreenWindowFlags =
    Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// Brings a screen to the front: shown, raised and activated.
inline void bringForward(QWidget *screen)
{
    screen->show();
    screen->raise();
    screen->activateWindow();
}
