// The busy cursor over work that can take longer than a moment.
#include "core/busycursor.h"

#include <QApplication>

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::release()
{
    if (m_active)
        QApplication::restoreOverrideCursor();
    m_active = false;
}
