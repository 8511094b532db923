#pragma once

#include "platform/ui/FocusKeeper.h"

#include <QHash>
#include <QList>
#include <QMargins>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace plat {

class MainWindowPlacement;
class ReportWindow;

// The multiple-document main window: a client area holding the report windows, and a menu bar
// whose entries are addressed by name (each QAction's objectName is the entry's name) in the order
// they were made, as the permission rules go through them.
//
// The client area keeps one rule, whatever the user does to its windows:
// - Active is in front. The user's activation (a click anywhere in a child, on its title or icon,
//   Ctrl+Tab, the menu) brings that child to the front, a minimised one too: it stays minimised and its
//   activation handler waits (the menu restores it). Minimising the active child activates the next one
//   in stacking order that is not minimised, in the state it has; closing it activates the one right
//   behind it that is not minimised (all the rest minimised: the one right behind it). Only when every
//   child is minimised does a minimised one stay active; a resize of the main window then runs its
//   activation handler again.
// - Keys and buttons act on what the user sees: the main caption names the active child while it is
//   maximised (also while the main window is minimised, as the area hides and shows its children), the
//   menu bar's window buttons are its own, Ctrl+F4 and Ctrl+W close it (bound here,
//   whatever the platform's key scheme), and Ctrl+Tab / Ctrl+F6
//   and Ctrl+Shift+Tab / Ctrl+Shift+F6 activate the next / previous child in the order the children
//   were opened, from the active one, round the end.
// - One maximised state: while a child is maximised, a child the user activates is maximised too (not
//   one activated because the maximised one in front was minimised); restoring the child in front
//   restores those maximised behind it; switching between maximised children resizes none.
// - Each child keeps the control the user left in it, and gets it back whenever it is the one the user
//   works in (FocusKeeper, which this window owns and tells what the area does).
// - While a popup of the main window is open, no key changes or closes the active child: Ctrl+Tab,
//   Ctrl+Shift+Tab, Ctrl+F6, Ctrl+Shift+F6, Ctrl+F4 and Ctrl+W do nothing; a pick, Esc or a press
//   outside closes the popup.
// - A minimised child in front whose activation waited arrives when its menu entry brings it back, as
//   from behind the others (maximised as the area is, by its own handler), and the windows behind keep
//   their states.
class MdiMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MdiMainWindow(QWidget *parent = nullptr);
    ~MdiMainWindow() override;

    // The program's main window, or null while there is none.
    static MdiMainWindow *instance();

    QMdiArea *mdiArea() const { return m_area; }
    // Puts a strip aligned to the top edge, across the full width above the client area (the
    // window takes it over).
    void setTopStrip(QWidget *strip);
    // Shows the window for the first time: at the size whose client area holds a child window of the
    // given inner size (pixels) with its frame, at least `least`, centred in the screen's available
    // area; maximised when that does not fit there with the window system's frame, and restored
    // then as large as fits there.
    void showHolding(const QSize &childInner, const QSize &least);
    // The window size whose client area holds a child window of that inner size with its frame.
    QSize sizeHolding(const QSize &childInner) const;

    // Inner width and height of the client area in twips.
    double scaleWidth() const;
    double scaleHeight() const;

    // Places the window in a sub-window of the client area (the sub-window owns it and is deleted
    // when it closes) at the next cascade place, runs its Form_Load (which may place it itself),
    // then shows and activates it. A window larger than the client area, as it opens, whenever it
    // is restored and whenever the main window changes size, is made as large as the area allows
    // (fitInArea).
    QMdiSubWindow *addChild(ReportWindow *window);
    // Brings a child to the front and makes it the active one.
    void activateChild(ReportWindow *window);
    ReportWindow *activeChild() const;
    // Runs the active child's activation handler again, as when it became the active child.
    void reactivateActiveChild();
    QList<ReportWindow *> childWindows() const;
    // The control a child keeps for the user: the one that had the focus when the user last worked in
    // it, and gets it back when the child is activated again. Null while it keeps none.
    QWidget *keptControl(const QMdiSubWindow *sub) const { return m_keeper->kept(sub); }
    FocusKeeper *focusKeeper() const { return m_keeper.get(); }
    // The child of the area that holds the widget, or null (a top-level window).
    QMdiSubWindow *childHolding(const QWidget *w) const;
    // Whether the focus coming to `w` now changes what its child keeps: false for a move the user did
    // not make and the window did not mean.
    bool countsFocus(const QWidget *w) const { return m_keeper->counts(w); }
    // Asks every child to close, each with its own closing work. False when one refused; the
    // others are closed and the refusing ones stay open.
    bool closeAllChildren();
    // Closes every child for something that needs them all closed (the log-off, the main window's own
    // close), letting go of each as it closes, before the next one closes: none is left to take back the
    // caption, and no loop the caller opens next keeps them. True when none is left. Otherwise, when the
    // ones left close once their runs have ended, `again` runs from the event loop once they have all
    // closed, where it asks anew; one that stays open for good drops it. One such wait at a time: a later
    // one takes its place, except that nothing takes the place of the main window's own close.
    bool closeChildrenThen(std::function<void()> again);

    // Menus. `caption` defaults to the name.
    QMenu *addTopMenu(const QString &name, const QString &caption = QString());
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption = QString());
    // A separator line (caption "-"); it has no name.
    QAction *addSeparator(QMenu *menu);
    // The first entry of that name in menu order, or null.
    QAction *entry(const QString &name) const;
    // Every entry in menu order, top-level menus and separators included.
    const QList<QAction *> &entries() const { return m_entries; }

    // Removes the background picture, then stretches the picture file over the whole client area.
    // A missing or unreadable file leaves a plain background. The file is read at every call.
    void paintBackground(const QString &file);

protected:
    // The client area changed size (also when first shown), its scroll bars coming or going included.
    virtual void clientResized() { }
    // The main window changed its own size or state (also when first shown): once per change, after
    // the client area has taken its new size.
    virtual void mainResized() { }
    // The main window has closed, after all its children.
    virtual void mainClosed() { }

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class FocusKeeper;

    void onSubWindowActivated(QMdiSubWindow *sub);
    // The child comes to the front: maximised as the area is, then its activation handler.
    void arrive(QMdiSubWindow *sub);
    void onStateChanged(QMdiSubWindow *sub, Qt::WindowStates before, Qt::WindowStates now);
    // The child the user works in: the active one, or the last one activated while another program
    // has the focus.
    QMdiSubWindow *currentSub() const;
    // The state a child activated by the area itself comes to the front in.
    enum class Arrival {
        AsTheArea, // maximised while another child is
        KeepingItsState, // it follows one minimised
        Maximised, // it follows a maximised one closed
    };
    // Brings a child to the front and makes it the active one.
    void activateSub(QMdiSubWindow *sub, Arrival arrival = Arrival::AsTheArea);
    // The child nearest the front other than `leaving` that shows, not minimised if `shownWhole`.
    QMdiSubWindow *nextInFront(const QMdiSubWindow *leaving, bool shownWhole) const;
    void closeCurrentChild();
    // The caption and the menu bar's window buttons are the active child's: none for a minimised one.
    void showActiveInMenuBar();
    enum class Asking { Other, MainClose };
    bool closeChildrenFor(Asking asking, std::function<void()> again);
    // The request that waits for runs before the main window closes or logs off: the children that close
    // once their runs have ended, what asks again when they all have, and whether that is the main
    // window's own close.
    struct RunWait
    {
        QList<QPointer<QMdiSubWindow>> children;
        std::function<void()> again;
        bool mainClose = false;
    };
    // The waiting request, taken away: none waits any more.
    std::optional<RunWait> takeRunWait() { return std::exchange(m_runWait, std::nullopt); }
    // An awaited child has closed once its run ended: when they all have, what waited for them asks again.
    void runsEnded();
    // Activates the child `by` places on from the current one in the order the children were opened.
    void stepChild(int by);
    // The window in front restored: the windows maximised behind it are restored too, without being
    // activated, in the same stacking order.
    void restoreMaximisedBehind(QMdiSubWindow *front);
    // Where a new child opens when nothing places it: the first free cascade place from the top
    // left whose title bar lies wholly in the visible part of the client area.
    QPoint cascadePosition(const QMdiSubWindow *sub) const;
    // A window wider or taller than the visible part of the client area is cut down to it, keeping its
    // place where it then fits and moving towards the top left where it does not. A window that fits
    // is left as it is.
    void fitInArea(QMdiSubWindow *sub) const;
    void postMainResized();
    // The main window is being minimised.
    void mainMinimising();

    QWidget *m_body = nullptr;
    QMdiArea *m_area = nullptr;
    QList<QAction *> m_entries;
    // The child last activated, also when it holds no report window; still the one the user works in
    // while another program has the focus.
    QPointer<QMdiSubWindow> m_activeSub;
    // The menu brings back a minimised child in front: the windows behind keep their state.
    bool m_bringingBack = false;
    bool m_watchingState = false;
    // The caption as the main window was minimised: what a task bar shows until it is back.
    QString m_captionAtMinimise;
    QList<QPointer<QMdiSubWindow>> m_stackingAtMinimise;
    // How the child being activated by the area comes to the front.
    Arrival m_arrival = Arrival::AsTheArea;
    // The active child being closed and the one to come to the front after it.
    QPointer<QMdiSubWindow> m_closing;
    QPointer<QMdiSubWindow> m_successor;
    QList<QPointer<QMdiSubWindow>> m_stackingAtClose;
    // At most one request waits for runs at a time.
    std::optional<RunWait> m_runWait;
    bool m_mainResizePosted = false;
    MainWindowPlacement *m_placement = nullptr;
    // Last: it goes first, before the children it keeps controls of.
    std::unique_ptr<FocusKeeper> m_keeper;
};

} // namespace plat
