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
    } else if (QWidget *focus = within->window()->focusWidget(); !qobject_cast<FocusRest *>(focus)) {
        // Within another hold the keys rest already: the outer one gives the focus back.
        m_focus = focus;
    }
}

FocusHold::~FocusHold() { end(); }

void FocusHold::open()
{
    if (m_ended || !m_within)
        return;
    if (m_quiet) {
        m_quiet = false;
        if (FocusKeeper *keeper = FocusKeeper::of(m_sub, nullptr))
            keeper->holdOpened(m_sub);
        return;
    }
    if (m_sub || m_rest)
        return;
    // A top-level window: a key typed at a turn of the loop would act on whatever control Qt moved the
    // focus on to as the step disabled the one that had it.
    m_rest = FocusRest::of(m_within->window());
    m_rest->holdBegun();
    m_rest->take();
}

void FocusHold::end()
{
    if (m_ended)
        return;
    if (m_quiet)
        open();
    m_ended = true;
    if (!m_within)
        return;
    if (m_sub) {
        if (FocusKeeper *keeper = FocusKeeper::of(m_sub, nullptr))
            keeper->holdEnded(m_sub);
        return;
    }
    if (m_rest) {
        m_rest->holdEnded();
        if (m_rest->holding())
            return;
    }
    giveBackTopLevel();
}

void FocusHold::giveBackTopLevel()
{
    // Back to the control that had the focus, unless the user has gone to another window meanwhile, or
    // clicked a control of this one.
    const QWidget *window = m_within->window();
    const QWidget *now = QApplication::focusWidget();
    if (now && now != window && !window->isAncestorOf(now))
        return;
    if (m_rest && window->focusWidget() != m_rest)
        return;
    if (!FocusKeeper::canTakeFocus(m_focus))
        return;
    if (m_focus != window->focusWidget())
        m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace plat
