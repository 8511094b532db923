#include "platform/ui/FocusHold.h"

#include "platform/ui/FocusKeeper.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace plat {

FocusHold::FocusHold(QWidget *within)
    : m_within(within)
{
    if (!within)
        return;
    QMdiSubWindow *sub = nullptr;
    if (FocusKeeper *keeper = FocusKeeper::of(within, &sub)) {
        m_sub = sub;
        m_quiet = true;
        keeper->holdStarted(sub);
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
    if (FocusKeeper *keeper = FocusKeeper::of(m_sub, nullptr))
        keeper->holdOpened(m_sub);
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
        if (FocusKeeper *keeper = FocusKeeper::of(m_sub, nullptr))
            keeper->holdEnded(m_sub);
        return;
    }
    // Back to the control that had the focus, unless the user has gone to another window meanwhile.
    if (!FocusKeeper::canTakeFocus(m_focus))
        return;
    const QWidget *window = m_within->window();
    const QWidget *now = QApplication::focusWidget();
    if (now && now != window && !window->isAncestorOf(now))
        return;
    if (m_focus != window->focusWidget())
        m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace plat
