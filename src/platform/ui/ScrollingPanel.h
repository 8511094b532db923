#pragma once

#include <QPointer>
#include <QRectF>
#include <QScrollArea>

class QAbstractScrollArea;
class QKeyEvent;

namespace plat {

// A condition panel seen through a view of its own, so that a window too small for the panel scrolls it instead of
// cutting its controls off: the panel keeps its size and its controls their places, and the view shows a scroll bar
// only where the panel does not fit. The view takes the panel's place among its siblings and follows the panel being
// shown, hidden and raised; the window places the view with one of the calls below (twips, in the view's parent).
//
// The view is no stop of the tab order and a click on the panel's ground leaves the focus where it was. A control of
// the panel that takes the focus from the keyboard or from the window is scrolled into view whole.
//
// A click moves nothing, at any time after it: a control clicked where the view cuts it stays where it stands until
// the user scrolls (the scroll bar, the wheel) or the keyboard reaches it. A key typed into the control with the focus
// brings it whole before the control acts on it, also one the user scrolled wholly out of view; one larger than the
// view fills it, what showed of it kept in view.
//
// What the user scrolls stays scrolled: the focus coming back to the control that had it (the window activated
// again, a popup closed) or coming while a mouse button is held moves nothing; a key that brings the focus to it
// brings it whole. A press on the scroll bar takes the focus from no control (FocusKeeper). A focus move the main
// window does not count as
// the user's or the window's own (MdiMainWindow::countsFocus) moves nothing either. When the view changes size or
// shows or hides a scroll bar, the control of the panel that has the window's focus, or that its child window keeps
// for the user while another window is in front, comes back into view whole.
//
// The wheel over a box of the panel (a date box, a drop-down list) that does not have the focus changes nothing and
// gives it no focus: the box passes the turn on, and the panel scrolls where a scroll bar shows. A panel that scrolls
// only sideways scrolls sideways with the wheel.
class ScrollingPanel : public QScrollArea
{
public:
    explicit ScrollingPanel(QWidget *panel);

    QWidget *panel() const { return widget(); }

    // The panel docked in a column of its own width at (left, top), `height` high: the panel is
    // `needed` high and at least the column's height. A panel that needs more scrolls, and the column
    // is widened by the scroll bar so that nothing of the panel goes under it. Returns the column's
    // width.
    double dockColumn(double left, double top, double height, double needed);
    // The panel at its own size, centred in `room` where it fits; where it does not, at the room's left
    // (top) edge, the view cut to the room and scrolling.
    void centreIn(const QRectF &room);

    // Whether a scroll bar shows, that is, the panel does not fit its view.
    bool scrolls() const;
    // The width of a vertical scroll bar, in twips.
    double barWidth() const;

    // The least height of a list or tree that shows `rows` whole rows of its items (twips).
    static double rowsHeight(const QAbstractScrollArea &list, int rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watch(QObject *object);
    void focusCame(QWidget *control, Qt::FocusReason reason);
    // The control of the panel its window keeps for the user (MdiMainWindow), or that has the focus of its
    // window, kept while the focus is away (a top-level window).
    QWidget *kept() const;
    void focusLeft(QWidget *control, Qt::FocusReason reason);
    void keyCame(const QKeyEvent *key);
    // Shown whole at once or, while a mouse button is down, once it comes up. `keepSeen`: see showWhole.
    void bringWhole(QWidget *control, bool keepSeen = false);
    // `keepSeen`: one larger than the view fills it by the least scroll, so that what showed of it stays in view.
    void showWhole(QWidget *control, bool keepSeen = false);
    // The scroll showWhole gives, across and down.
    QPoint wholeScroll(const QWidget *control, bool keepSeen) const;
    QPoint scrollPlace() const;
    // The control to keep whole as the view changes size, if any.
    QWidget *followed() const;

    // The control of the panel that has the focus of its top-level window, kept while the focus is away
    // from the window or on the window's frame.
    QPointer<QWidget> m_focused;
    // The control to show whole once the mouse button held down comes up, if it still has the focus: a key typed
    // into it, or the view changing size, while a button is held. The panel never moves under a held button, lest
    // the release land on something else than the press.
    QPointer<QWidget> m_afterRelease;
    QObject *m_releaseWatch = nullptr;
    // The control followed when the view changed size, shown whole once the layout is done.
    QPointer<QWidget> m_follow;
    bool m_followQueued = false;
};

} // namespace plat
