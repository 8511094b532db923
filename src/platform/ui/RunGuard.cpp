#include "platform/ui/RunGuard.h"

#include <QApplication>

namespace plat {

RunGuard::RunGuard(QWidget *window, bool &running, std::initializer_list<QWidget *> controls)
    : RunGuard(window, running, QList<QWidget *>(controls))
{
}

RunGuard::RunGuard(QWidget *window, bool &running, const QList<QWidget *> &controls)
    : m_window(window)
    , m_running(running)
{
    m_running = true;
    if (window)
        m_focus = window->focusWidget();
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
    // Back to the control that had the focus, unless the user has gone to another window meanwhile.
    if (!m_focus || !m_focus->isEnabled() || !m_focus->isVisible())
        return;
    const QWidget *now = QApplication::focusWidget();
    if (now && now != m_window && !m_window->isAncestorOf(now))
        return;
    m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace plat
