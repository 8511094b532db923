/*
 * Sets the window's running flag and disables the given controls while a guard lives; the
 * destructor undoes both unless the window is gone.
 */
#include "platform/ui/RunGuard.h"

namespace plat {

RunGuard::RunGuard(QWidget *window, bool &running, std::initializer_list<QWidget *> controls)
    : RunGuard(window, running, QList<QWidget *>(controls))
{
}

RunGuard::RunGuard(QWidget *window, bool &running, const QList<QWidget *> &controls)
    : m_window(window)
    , m_running(running)
    , m_focus(window)
    , m_start(window)
{
    m_running = true;
    for (QWidget *w : controls) {
        // Controls already disabled are left out, so the end does not enable them.
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            m_disabled << w;
        }
    }
    // The user may work in the window while the run goes on.
    m_focus.open();
}

RunGuard::~RunGuard()
{
    if (!m_window)
        return;
    m_running = false;
    for (const QPointer<QWidget> &w : m_disabled) {
        if (w)
            w->setEnabled(true);
    }
    m_focus.end();
}

} // namespace plat
