/*
 * Sets the wait pointer for the guard's lifetime. With a window it is set on that window; without
 * one it is an application override cursor. release undoes only what was set, and the destructor
 * calls release.
 */
#include "platform/ui/PointerGuard.h"

#include <QGuiApplication>

namespace plat {

PointerGuard::PointerGuard(QWidget *window)
    : m_window(window)
{
    if (window) {
        // Remembers whether the window had a pointer of its own, so that release unsets the wait
        // pointer instead of fixing the inherited one on it.
        m_hadCursor = window->testAttribute(Qt::WA_SetCursor);
        m_previous = window->cursor();
        window->setCursor(Qt::WaitCursor);
        m_start.emplace(window);
    } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_screen = true;
    }
    m_active = true;
}

PointerGuard::~PointerGuard()
{
    release();
}

void PointerGuard::release()
{
    if (!m_active)
        return;
    m_active = false;
    m_start.reset();
    if (m_screen) {
        QGuiApplication::restoreOverrideCursor();
    } else if (m_window) {
        if (m_hadCursor)
            m_window->setCursor(m_previous);
        else
            m_window->unsetCursor();
    }
}

} // namespace plat
