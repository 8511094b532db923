#pragma once

#include "platform/ui/FocusHold.h"
#include "platform/ui/RunStart.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

namespace plat {

// A run in progress in a window that lets the message loop run: the run's button and conditions are
// disabled and the window's running flag is set until the guard ends, on every path out. Disabling the
// focused button moves the focus on, which is none of the user's doing (FocusHold): when the run ends the
// focus goes back to the control the user left, so the next key press lands there (a second Enter runs
// again, it does not reach the next button). What the run has set by its first statement shows then
// (RunStartMark). The window may go away under a run; the guard then touches nothing of it.
class RunGuard
{
public:
    RunGuard(QWidget *window, bool &running, std::initializer_list<QWidget *> controls);
    // The same for a list put together at run time (a window's own controls and its kind's).
    RunGuard(QWidget *window, bool &running, const QList<QWidget *> &controls);
    ~RunGuard();
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

private:
    QPointer<QWidget> m_window;
    bool &m_running;
    QList<QPointer<QWidget>> m_disabled;
    FocusHold m_focus;
    RunStartMark m_start;
};

} // namespace plat
