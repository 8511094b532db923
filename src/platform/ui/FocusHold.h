#pragma once

#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace plat {

class FocusRest;

// A step of a window's own that moves the focus only as a consequence of what it does: a control
// disabled for a run, a grid hidden for its fill, a rebuild. Qt moves the focus off a control being
// disabled or hidden as a Tab would, so the step says so before it starts. In a child window of the main
// window the focus moves while the hold is quiet leave the control the window keeps for the user as it
// is (FocusKeeper); at the end that control takes the focus back, as soon as it can, if the user is in
// the window. A top-level window has no other window to be left for: the hold gives the focus its window
// had back itself. Once opened, the keys typed meanwhile rest where they act on nothing (FocusRest), in
// either kind of window, until the outermost hold ends.
class FocusHold
{
public:
    explicit FocusHold(QWidget *within);
    ~FocusHold();
    FocusHold(const FocusHold &) = delete;
    FocusHold &operator=(const FocusHold &) = delete;

    // The step's own moves are over; the user's clicks count again while the control still waits for
    // the end (a run that lets the message loop run), and the keys rest.
    void open();
    // The window's control takes the focus back; at once, or as soon as it can. In a top-level window,
    // a control that cannot take it then (disabled for good by the step) leaves the keys resting until
    // the user moves them on, by a click or Tab.
    void end();

private:
    void giveBackTopLevel();

    QPointer<QWidget> m_within;
    QPointer<QMdiSubWindow> m_sub;
    // A top-level window's focus at the start, and its rest point once the hold is open.
    QPointer<QWidget> m_focus;
    QPointer<FocusRest> m_rest;
    bool m_quiet = false;
    bool m_ended = false;
};

} // namespace plat
