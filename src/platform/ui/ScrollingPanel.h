#pragma once

#include <QPointer>
#include <QRectF>
#include <QScrollArea>

class QAbstractScrollArea;
class QKeyEvent;
class QTimer;

namespace plat {

// A condition panel seen through a view of its own, so that a window too small for the panel scrolls it instead of
// cutting its controls off: the panel keeps its size and its controls their places, and the view shows a scroll bar
// only where the panel does not fit. The view takes the panel's place among its siblings and follows the panel being
// shown, hidden and raised; the window places the view with one of the calls below (twips, in the view's parent).
//
// The view is no stop of the tab order and a click on the panel's ground leaves the focus where it was. Between a
// press and its release the panel never moves: what the user clicks is what the user saw. A control of the panel that
// takes the focus from the keyboard or from the window is scrolled into view whole.
//
// One the user clicks, of whatever kind (a list, a tree, a box, a check box, a button), also one that had the focus
// already, comes whole once the click is over: the double-click time has passed since its button was let go, with no
// press in the panel meanwhile. A press in the panel before then puts it off until the double-click time has passed
// since that click, so that the second click of a double click, or a quick click taking the first back, lands on what
// the first pointed at. A key typed into the control brings it whole at once. It stays where it stands if the user
// scrolls meanwhile (a press on the view's scroll bar, the wheel) or if the click's own work (a run, a message) took
// the focus from it. One larger than the view fills it, the place clicked kept in view.
//
// What the user scrolls stays scrolled: the focus coming back to the control that had it (the window activated
// again, a popup closed, a press on the scroll bar) or coming while a button is held anywhere but on that control
// moves nothing; a key that brings the focus to it brings it whole. A focus move the main window does not count as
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

    // Whether a control clicked, cut by the view, waits for its click to be over before it comes whole.
    bool clickPending() const;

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
    void pressCame(QWidget *pressed);
    // A press in the panel, on the control or (none) on the panel's ground or a caption.
    void clickCame(QWidget *control);
    // The double-click time has passed since the click's release.
    void clickSettled();
    void keyCame(const QKeyEvent *key);
    // The control clicked no longer waits to come whole.
    void dropClicked();
    // Shown whole at once or, while a mouse button is down, once it comes up.
    void bringWhole(QWidget *control);
    // Shown whole once the mouse button comes up, if it has the focus then.
    void wholeAfterRelease(QWidget *control);
    // At the next release that leaves no button down: the control waiting for it shown whole, the wait of the
    // control clicked started.
    void watchRelease();
    // `clicked`: shown at the release of a click on it.
    void showWhole(QWidget *control, bool clicked = false);
    // The scroll showWhole gives, across and down.
    QPoint wholeScroll(const QWidget *control, bool clicked) const;
    QPoint scrollPlace() const;
    // The control to keep whole as the view changes size, if any.
    QWidget *followed() const;

    // The control of the panel that has the focus of its top-level window, kept while the focus is away
    // from the window or on the window's frame.
    QPointer<QWidget> m_focused;
    // The control to show whole once the mouse button held down comes up, if it still has the focus.
    QPointer<QWidget> m_afterRelease;
    QObject *m_releaseWatch = nullptr;
    // The control clicked, shown whole once the double-click time has passed since the release (m_clickWait), if
    // it still has the focus then.
    QPointer<QWidget> m_clicked;
    QTimer *m_clickWait = nullptr;
    // Set while showWhole scrolls.
    bool m_showing = false;
    // The control followed when the view changed size, shown whole once the layout is done.
    QPointer<QWidget> m_follow;
    bool m_followQueued = false;
};

} // namespace plat
