/*
 * Marks a run as going for the guard's scope. Construction sets the caller's flag and disables the
 * listed controls that were enabled; destruction clears the flag and re-enables only those that
 * still exist, unless the window pointer is null.
 */
#include "reports/collection_rate/RunGuard.h"

namespace collection_rate {

RunGuard::RunGuard(QWidget *window, bool &running, std::initializer_list<QWidget *> controls)
    : m_window(window)
    , m_running(running)
{
    m_running = true;
    for (QWidget *w : controls) {
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            m_disabled << w;
        }
    }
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
}

} // namespace collection_rate
