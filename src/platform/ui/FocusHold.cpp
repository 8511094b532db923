#include "platform/ui/FocusHold.h"

#include "platform/ui/MdiMainWindow.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace plat {

FocusHold::FocusHold(QWidget *within)
    : m_within(within)
{
    if (!within)
        return;
    MdiMainWindow *main = MdiMainWindow::instance();
    m_sub = main ? main->childHolding(within) : nullptr;
    if (m_sub) {
        main->quietFocus(m_sub, +1);
        m_quiet = true;
    } else {
        m_focus = within->window()->focusWidget();
    }
}

FocusHold::~FocusHold() { end(); }

void FocusHold::open()
{
    if (!m_quiet)
        return;
    m_quiet = false;
    if (MdiMainWindow *main = MdiMainWindow::instance(); main && m_sub)
        main->quietFocus(m_sub, -1);
}

void FocusHold::end()
{
    if (m_ended)
        return;
    m_ended = true;
    open();
    if (!m_within)
        return;
    if (m_sub) {
        if (MdiMainWindow *main = MdiMainWindow::instance())
            main->holdEnded(m_sub);
        return;
    }
    // Back to the control that had the focus, unless the user has gone to another window meanwhile.
    if (!MdiMainWindow::canTakeFocus(m_focus))
        return;
    const QWidget *window = m_within->window();
    const QWidget *now = QApplication::focusWidget();
    if (now && now != window && !window->isAncestorOf(now))
        return;
    if (m_focus != window->focusWidget())
        m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace plat
