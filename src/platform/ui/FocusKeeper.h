#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>

class QMdiArea;
class QMdiSubWindow;
class QMouseEvent;
class QWindow;

namespace plat {

class MdiMainWindow;

// Where the keys rest in a window while the control it keeps cannot take the focus, or while a run goes
// on in it: a control of no size that takes no key. While a hold is under way in its window (a run that
// lets the loop turn) Tab and Shift+Tab act on nothing either; otherwise (a cover, a hidden control) they
// move on from it into the window's tab order as from any control, as the user's own keys. One per
// window, the child's sub-window or the top-level window its own child, named "FocusRest".
class FocusRest : public QWidget
{
    Q_OBJECT

public:
    // The window's rest point, made at its first use; find makes none.
    static FocusRest *of(QWidget *window);
    static FocusRest *find(const QWidget *window);
    // The holds under way in its window.
    void holdBegun() { ++m_holds; }
    void holdEnded() { m_holds = std::max(0, m_holds - 1); }
    bool holding() const { return m_holds > 0; }
    // The keys rest here.
    void take();

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    explicit FocusRest(QWidget *window);

    int m_holds = 0;
};

// Keeps, for each child window of the main window, the control the user left in it (kept), and gives
// it the focus back. One function decides and writes what a child keeps (decide), told each Event that
// may change it; one gives it back (giveBack). The run and fill guards (FocusHold), the floating panels
// (FloatingCover), the scrolling panels and the main window tell it what happens and ask it.
//
// The rule:
// - What changes the kept control: a focus move that counts (why() says Counts): the user's click on a
//   control; a key that moves the focus (Tab, Shift+Tab, Enter moving on as Tab, a mnemonic, an arrow in
//   an option group), also one that activates the child; the window's own load; a step of the window's
//   own that puts the focus somewhere on purpose, also one made after its message box closed and before
//   the main window is active again (it reaches the control with that activation); the kept control
//   hidden for good (below).
// - What never changes it, each a Reason below: a move while the area rearranges its children or a
//   child's own state changes; the area's own activations from the main window's minimising until it is
//   back; a move inside a quiet hold (a control disabled or hidden for a run or a fill, a rebuild); Qt's
//   choice while a child is activated whose control cannot take the focus; a press that came down
//   elsewhere; the focus coming back as a popup, the menu bar or another window lets it go; Qt's own move
//   on, as Tab would, from a control hidden under the focus; the rest.
// - Whenever a child is the active one and not minimised, and nothing modal or popup is open, the focus
//   is on the control it keeps. While that control cannot take the focus for the moment (disabled by a
//   run, hidden by a fill, covered by the window's own floating panel), the keys rest where they act on
//   nothing in the child (FocusRest): no button, box, list or grid of it takes a key meanwhile, and the
//   main window's keys and its menu still work. The kept control is not replaced meanwhile; only the
//   user's own click or key does that.
// - While a run that turns the message loop goes on in a window, every key that reaches the window at a
//   turn of the loop acts on nothing: Tab and Shift+Tab included (they do not move on from the rest point
//   while a hold is under way; they still do where the keys rest for a cover or a hidden control outside
//   a run). Keys typed during a run that holds the loop wait and act once it has ended, on the control
//   given back (the run button). Clicks are not dropped: the user sees where a click goes. A top-level
//   dialog's own work (FocusHold opened there) follows the same rule.
// - A press on what takes no focus (a caption, a scroll bar, a disabled control, the ground of a panel,
//   a frame or the window, its title) while the focus is on a control of the active child takes the
//   focus from none: the control keeps its cursor and selection and hears of no focus change. Qt would
//   hand the focus to the child window itself, which takes a click's focus so that a press on a child
//   behind activates it; the child sets that aside for the press (pressComing). A press on a child that
//   is not the active one, or while no control of it has the focus, still goes to the child and
//   activates it, its kept control given the focus back.
// - Every way the focus comes home goes through giveBack: a hold's end, a popup or message box closing,
//   the main window or the child activated again, a state change told, the main window resized, a
//   cover going.
// - What a child keeps when its kept control is hidden is decided here alone, and no other function
//   moves the focus as the user's Tab for the window: a control its window hid for good gives way to the
//   next control of the tab order after it, whether the user is in the window or not. Hidden for good:
//   hidden during the child's holds and still hidden as the last ends, or in a panel the window hides as
//   a whole outside a hold (panelHidden: 综合月报表's condition panels its layout swaps). One hidden
//   otherwise, for the moment (a layout's own hide outside those: 房源一览表's statistics strip at each
//   resize), waits as a disabled one does: the keys rest at once, not where Qt moved the focus on from it.
// - The kept control comes whole in its scrolling panel when the focus reaches it by a key, and when the
//   panel's view changed size since the user last saw it; the focus coming back to it in a view of the
//   same size leaves the panel where the user took it, and a focus move that does not count scrolls no
//   panel (ScrollingPanel).
class FocusKeeper : public QObject
{
    Q_OBJECT

public:
    // Why a focus move does not change the control a child keeps.
    enum class Reason {
        Counts, // it does
        NotInActiveChild, // no child is active, or the widget is none of its controls
        ChildMinimised,
        Arranging, // the area rearranges its children itself
        StateChanging, // a child's own state change is under way
        MainMinimised, // the area shows and activates its children again itself
        Quiet, // a hold of the child's is quiet
        Choosing, // Qt chooses a control for a child whose own cannot take the focus
        PressedElsewhere, // a press came down on something else
        CameBack, // a popup, the menu bar or another window let the focus go
        MovedOnFromHidden, // Qt moved the focus on, as Tab would, from a control hidden under it
        Resting, // the keys rest in the child
    };

    FocusKeeper(MdiMainWindow &main, QMdiArea &area);
    ~FocusKeeper() override;

    // The control the child keeps for the user; null while it keeps none.
    QWidget *kept(const QMdiSubWindow *sub) const;
    Reason why(const QWidget *w) const;
    bool counts(const QWidget *w) const { return why(w) == Reason::Counts; }
    // The control can take the focus now.
    static bool canTakeFocus(const QWidget *control);
    // The first control after `from` in the tab order of the form `within` that can take the focus, seen
    // from the form (whatever hides or disables the child window around it for the moment); null when
    // none.
    static QWidget *nextTabStop(const QWidget *within, QWidget *from);
    // The keeper of the main window that holds `w` in a child, and that child; null when there is none.
    static FocusKeeper *of(const QWidget *w, QMdiSubWindow **sub);

    // A reason that lasts a scope (`sub` null for the whole area). Those that last until the loop turns
    // are begun and ended by the keeper itself, each in one place (choosing, stateChanging, mainMinimising
    // and mainBack).
    class During
    {
    public:
        During(FocusKeeper &keeper, Reason reason, const QMdiSubWindow *sub = nullptr)
            : m_keeper(keeper)
            , m_reason(reason)
            , m_sub(sub)
        {
            m_keeper.begin(m_reason, m_sub);
        }
        ~During() { m_keeper.end(m_reason, m_sub); }
        During(const During &) = delete;
        During &operator=(const During &) = delete;

    private:
        FocusKeeper &m_keeper;
        Reason m_reason;
        const QMdiSubWindow *m_sub;
    };
    bool during(Reason reason) const;

    // What the main window tells.
    void adopt(QMdiSubWindow *sub); // a new child, starting with nothing kept
    void aboutToActivate(QMdiSubWindow *sub);
    void stateChanging(QMdiSubWindow *sub);
    void stateChangeTold(QMdiSubWindow *sub);
    // The change told, the child the one the user works in.
    void stateChanged(QMdiSubWindow *sub);
    void mainActivationChanged(bool active);
    // The main window is minimised, and back: the area's activations meanwhile are its own. True when
    // that began, or ended, now (once each however often told).
    bool mainMinimising();
    bool mainBack();

    // What the holds tell (FocusHold).
    void holdStarted(QMdiSubWindow *sub);
    void holdOpened(QMdiSubWindow *sub);
    void holdEnded(QMdiSubWindow *sub);

    // The window hid a panel of its own for good (its swapped condition panels).
    void panelHidden(QMdiSubWindow *sub, QWidget *panel);
    // A floating panel of the window came over its controls or went.
    static void coverChanged(const QWidget *within);

    // Gives the control the child keeps the focus again, if the child is the one the user works in and no
    // popup has the keyboard. giveBack when what lets it take the focus is done now (a hold's end, the
    // area's activation over); postGiveBack when that is done only once the loop turns (a cover or a
    // state change still being laid out, a focus Qt is still handing on). Both end in handBack.
    void giveBack(QMdiSubWindow *sub);
    void postGiveBack(QMdiSubWindow *sub);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A press is about to reach the main window's `window`, before Qt gives any widget its focus: the
    // active child takes no click focus for it where Qt would give the child itself the focus while a
    // control of it has it. pressArrived, as the press reaches a widget, gives the child its own back.
    void pressComing(const QWindow *window, const QMouseEvent *press);
    void pressArrived();
    // The widget a press on `pressed` gives the focus to, as Qt chooses it: the first from `pressed` up
    // to its window that is enabled and takes a click's focus; none past one that has the focus.
    static QWidget *clickFocusTaker(QWidget *pressed);

    // What happened that may change the control a child keeps.
    enum class Event {
        Adopted, // a new child: it keeps nothing yet
        FocusMoved, // the focus moved to `w`
        Activating, // the child is about to be activated, the focus on `w`
        OpenedChanged, // its state changed, the focus on `w`
        OwnStep, // the main window is active again, its focus on `w`
        HoldsOver, // the child's last hold ended
        PanelHidden, // the window hid the panel `w` for good
    };
    // The one place that answers what the child keeps after `event`, and writes it. True when the event
    // decided it (the control kept now, or nothing); false when it leaves the kept control as it was.
    bool decide(QMdiSubWindow *sub, Event event, QWidget *w = nullptr);
    // `w` is a control of the child.
    static bool inChild(const QMdiSubWindow *sub, const QWidget *w);
    // The user's click or key gave `w` the focus.
    bool byUser(const QWidget *w) const;
    // A reason counted: they nest.
    void begin(Reason reason, const QMdiSubWindow *sub = nullptr);
    void end(Reason reason, const QMdiSubWindow *sub = nullptr);
    // Qt chooses a control for the child being activated, until the loop turns.
    void choosing(QMdiSubWindow *sub);
    void focusChanged(QWidget *now);
    // The window's own step focused a control of the child while another window was active: it is kept.
    // False when the focus is where it was when the main window was left.
    bool keepOwnFocus(QMdiSubWindow *sub);
    // The giving back itself, with no test of the child: only for a child about to be the active one
    // (aboutToActivate, before the area counts it active) or through giveBack.
    void handBack(QMdiSubWindow *sub);
    // The child is gone: what is kept and under way for it goes with it.
    void forget(const QMdiSubWindow *sub);
    // One of the two ends of the child's state change `change` (its telling, or the loop's turn): it
    // ends that change if it is still the one under way.
    void stateChangeOver(const QMdiSubWindow *sub, quint64 change);
    // The keys rest in the child.
    void rest(QMdiSubWindow *sub);
    // A hold of the child is under way: a run or a fill.
    static bool holding(const QMdiSubWindow *sub);
    static bool isRest(const QWidget *w);
    int count(Reason reason, const QMdiSubWindow *sub) const;
    // The reason under way that keeps any focus move in the child from counting, or Counts.
    Reason aside(const QMdiSubWindow *sub) const;

    MdiMainWindow &m_main;
    QMdiArea &m_area;
    // By the child's address, pruned as the child goes (forget).
    QHash<const QMdiSubWindow *, QPointer<QWidget>> m_kept;
    // The reasons under way, by the child they hold for (null: the whole area), and how many times.
    std::map<std::pair<Reason, const QMdiSubWindow *>, int> m_during;
    // The control each child kept, hidden already, as its first hold began; null when it showed.
    QHash<const QMdiSubWindow *, QPointer<QWidget>> m_hiddenAsHoldsBegan;
    // The state change under way for each child, by the number it was begun with, and the last number
    // given.
    QHash<const QMdiSubWindow *, quint64> m_stateChanges;
    quint64 m_lastStateChange = 0;
    // The window's focus when another window (a message box) last took the activation from it.
    QPointer<QWidget> m_focusWhenLeft;
    // The last widget to take the focus, and why; whether Qt moved it there from a control hidden under it
    // (the last widget to lose the focus by Tab no longer showed as it lost it).
    QPointer<QWidget> m_lastFocusIn;
    Qt::FocusReason m_lastFocusReason = Qt::OtherFocusReason;
    bool m_movedOnFromHidden = false;
    bool m_leftHidden = false;
    // The child that takes no click focus for the press under way, and its own focus policy.
    QPointer<QMdiSubWindow> m_pressPassing;
    Qt::FocusPolicy m_passingPolicy = Qt::StrongFocus;
};

} // namespace plat
