#include "platform/ui/FocusKeeper.h"

#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/PressWatch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindow>

#include <utility>

namespace plat {

FocusRest::FocusRest(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("FocusRest"));
    // Never a tab stop, never under the pointer: only the keeper and the holds put the focus here.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    show();
}

FocusRest *FocusRest::find(const QWidget *window)
{
    return window ? window->findChild<FocusRest *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FocusRest *FocusRest::of(QWidget *window)
{
    FocusRest *rest = find(window);
    return rest ? rest : new FocusRest(window);
}

void FocusRest::take()
{
    if (window()->focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
}

bool FocusRest::focusNextPrevChild(bool next)
{
    // During a run the window has not repainted yet: a Tab would put the user's next key, typed blind,
    // on whatever button comes next (退出).
    if (holding())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void FocusRest::keyPressEvent(QKeyEvent *event) { event->accept(); }

void FocusRest::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

namespace {
    // The focus coming back as a popup closes, the menu bar lets the keyboard go or another window gives
    // up the activation.
    bool comesBack(Qt::FocusReason reason)
    {
        return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
            || reason == Qt::MenuBarFocusReason;
    }

    bool tabbing(Qt::FocusReason reason) { return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason; }
} // namespace

FocusKeeper::FocusKeeper(MdiMainWindow &main, QMdiArea &area)
    : m_main(main)
    , m_area(area)
{
    // Every focus coming in, heard before the widget and the focusChanged signal hear of it.
    qApp->installEventFilter(this);
    PressWatch::instance();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

FocusKeeper::~FocusKeeper() { disconnect(qApp, nullptr, this, nullptr); }

FocusKeeper *FocusKeeper::of(const QWidget *w, QMdiSubWindow **sub)
{
    MdiMainWindow *main = MdiMainWindow::instance();
    QMdiSubWindow *holding = main ? main->childHolding(w) : nullptr;
    if (sub)
        *sub = holding;
    return holding ? main->focusKeeper() : nullptr;
}

QWidget *FocusKeeper::kept(const QMdiSubWindow *sub) const { return m_kept.value(sub); }

bool FocusKeeper::canTakeFocus(const QWidget *control)
{
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

bool FocusKeeper::isRest(const QWidget *w) { return qobject_cast<const FocusRest *>(w) != nullptr; }

int FocusKeeper::count(Reason reason, const QMdiSubWindow *sub) const
{
    const auto it = m_during.find({ reason, sub });
    return it == m_during.end() ? 0 : it->second;
}

bool FocusKeeper::during(Reason reason) const
{
    for (const auto &[key, n] : m_during) {
        if (key.first == reason && n > 0)
            return true;
    }
    return false;
}

void FocusKeeper::begin(Reason reason, const QMdiSubWindow *sub) { ++m_during[{ reason, sub }]; }

void FocusKeeper::end(Reason reason, const QMdiSubWindow *sub)
{
    const auto it = m_during.find({ reason, sub });
    if (it != m_during.end() && --it->second <= 0)
        m_during.erase(it);
}

FocusKeeper::Reason FocusKeeper::aside(const QMdiSubWindow *sub) const
{
    if (sub->isMinimized())
        return Reason::ChildMinimised;
    // A focus passing through while the area or a child's state changes is no user's choice.
    for (const Reason r : { Reason::Arranging, Reason::MainMinimised, Reason::StateChanging }) {
        if (during(r))
            return r;
    }
    for (const Reason r : { Reason::Quiet, Reason::Choosing }) {
        if (count(r, sub))
            return r;
    }
    return Reason::Counts;
}

FocusKeeper::Reason FocusKeeper::why(const QWidget *w) const
{
    const QMdiSubWindow *sub = m_area.activeSubWindow();
    if (!w || !sub || w == sub || !sub->isAncestorOf(w))
        return Reason::NotInActiveChild;
    if (isRest(w))
        return Reason::Resting;
    if (const Reason reason = aside(sub); reason != Reason::Counts)
        return reason;
    if (PressWatch::instance()->heldElsewhere(w))
        return Reason::PressedElsewhere;
    if (w == m_lastFocusIn && comesBack(m_lastFocusReason))
        return Reason::CameBack;
    if (w == m_lastFocusIn && m_movedOnFromHidden)
        return Reason::MovedOnFromHidden;
    return Reason::Counts;
}

bool FocusKeeper::inChild(const QMdiSubWindow *sub, const QWidget *w)
{
    return w && w != sub && sub->isAncestorOf(w);
}

bool FocusKeeper::byUser(const QWidget *w) const
{
    return w == m_lastFocusIn && !m_movedOnFromHidden
        && (m_lastFocusReason == Qt::MouseFocusReason || m_lastFocusReason == Qt::TabFocusReason
            || m_lastFocusReason == Qt::BacktabFocusReason || m_lastFocusReason == Qt::ShortcutFocusReason);
}

bool FocusKeeper::decide(QMdiSubWindow *sub, Event event, QWidget *w)
{
    QWidget *const control = kept(sub);
    QWidget *keeps = nullptr;
    switch (event) {
    case Event::Adopted:
        break;
    case Event::FocusMoved:
        if (why(w) != Reason::Counts)
            return false;
        keeps = w;
        break;
    case Event::Activating:
        // Only the user's own move to a control as the child comes to the front; the focus Qt hands on
        // meanwhile is its own choice.
        if (!inChild(sub, w) || !byUser(w))
            return false;
        keeps = w;
        break;
    case Event::OpenedChanged:
        // A window that changes its state as it opens has the control its load focused.
        if (control || !inChild(sub, w) || sub->isMinimized())
            return false;
        keeps = w;
        break;
    case Event::OwnStep:
        // Its message box, or the box the message names, had the keyboard meanwhile; the focus where it
        // was when the main window was left is no step of the window's.
        if (!inChild(sub, w) || w == m_focusWhenLeft || isRest(w))
            return false;
        keeps = w;
        break;
    case Event::HoldsOver:
        // Hidden by the holds and still hidden as the last one ends: hidden for good, and the next
        // control of the tab order takes its place, as the focus would have moved on to it. One a layout
        // had hidden before they began is still hidden for the moment.
        if (!control || holding(sub) || !sub->widget() || !sub->isAncestorOf(control)
            || control->isVisibleTo(sub->widget()) || control == m_hiddenAsHoldsBegan.value(sub))
            return false;
        keeps = nextTabStop(sub->widget(), control);
        break;
    case Event::PanelHidden:
        // The panel `w` hidden for good with the kept control in it.
        if (!control || (control != w && !w->isAncestorOf(control)))
            return false;
        keeps = nextTabStop(sub->widget(), control);
        break;
    }
    // The one writer of the kept control; the rest point is never kept.
    if (isRest(keeps))
        return true;
    if (keeps)
        m_kept[sub] = keeps;
    else
        m_kept.remove(sub);
    return true;
}

void FocusKeeper::adopt(QMdiSubWindow *sub)
{
    // A window closed under its run leaves its holds and reasons behind: they go with it.
    forget(sub);
    decide(sub, Event::Adopted);
    connect(sub, &QObject::destroyed, this, [this, key = static_cast<const QMdiSubWindow *>(sub)] { forget(key); });
}

void FocusKeeper::forget(const QMdiSubWindow *sub)
{
    m_kept.remove(sub);
    m_hiddenAsHoldsBegan.remove(sub);
    m_stateChanges.remove(sub);
    for (auto it = m_during.begin(); it != m_during.end();)
        it = it->first.second == sub ? m_during.erase(it) : std::next(it);
}

void FocusKeeper::focusChanged(QWidget *now)
{
    QMdiSubWindow *sub = m_area.activeSubWindow();
    if (decide(sub, Event::FocusMoved, now))
        return;
    const Reason reason = why(now);
    // A press on the ground or title of a child that none of its controls has the focus in (one behind,
    // being activated) gives the child itself the focus, which hands it on to a control of the area's
    // own choosing; a popup or another window hands it back to whatever had it:
    // the control the child keeps takes it back.
    // A focus coming back was given back as it came in (eventFilter).
    if (reason == Reason::PressedElsewhere || (now && now == sub && aside(sub) == Reason::Counts))
        postGiveBack(sub);
    // Qt moved the focus on from a control as its layout hid it: the control kept takes it, or the keys
    // rest, before the next key can act where Qt put it.
    if (reason == Reason::MovedOnFromHidden)
        giveBack(sub);
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (watched->isWindowType())
            pressComing(static_cast<QWindow *>(watched), static_cast<QMouseEvent *>(event));
        else if (watched->isWidgetType())
            pressArrived();
    } else if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
        // Heard before the widget: one that hides itself as it loses the focus still shows here. Qt
        // hiding a control that has the focus (or a widget it lies in) moves the focus on as Tab would,
        // from a control that no longer shows; the user's Tab leaves one that does. A child window given
        // that move hands it on to its next control as Tab: still Qt's.
        const auto *w = static_cast<QWidget *>(watched);
        const bool handsOn = w == m_lastFocusIn && m_movedOnFromHidden && qobject_cast<const QMdiSubWindow *>(w);
        m_leftHidden = tabbing(static_cast<QFocusEvent *>(event)->reason()) && (!w->isVisible() || handsOn);
    } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        m_lastFocusIn = w;
        m_lastFocusReason = static_cast<QFocusEvent *>(event)->reason();
        m_movedOnFromHidden = std::exchange(m_leftHidden, false) && tabbing(m_lastFocusReason);
        // A closing popup sends its focus back to the widget that had it without a focus change.
        if (QMdiSubWindow *sub = m_area.activeSubWindow();
            comesBack(m_lastFocusReason) && sub && sub->isAncestorOf(w))
            postGiveBack(sub);
    }
    return false;
}

void FocusKeeper::pressComing(const QWindow *window, const QMouseEvent *press)
{
    pressArrived();
    // Qt gives the focus only for a press from the window system.
    if (window != m_main.windowHandle() || !press->spontaneous())
        return;
    QMdiSubWindow *sub = m_area.activeSubWindow();
    if (!sub || !inChild(sub, m_main.focusWidget()))
        return;
    QWidget *pressed = PressWatch::widgetAt(window, press);
    if (!pressed || (pressed != sub && !sub->isAncestorOf(pressed)) || clickFocusTaker(pressed) != sub)
        return;
    // Until the press reaches the widget it came down on, after Qt has given the focus; once the loop
    // turns if it reaches none.
    m_pressPassing = sub;
    m_passingPolicy = sub->focusPolicy();
    sub->setFocusPolicy(Qt::TabFocus);
    QMetaObject::invokeMethod(this, [this] { pressArrived(); }, Qt::QueuedConnection);
}

void FocusKeeper::pressArrived()
{
    if (const QPointer<QMdiSubWindow> sub = std::exchange(m_pressPassing, nullptr))
        sub->setFocusPolicy(m_passingPolicy);
}

QWidget *FocusKeeper::clickFocusTaker(QWidget *pressed)
{
    for (QWidget *w = pressed; w; w = w->parentWidget()) {
        const QWidget *proxy = w;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) && (proxy->focusPolicy() & Qt::ClickFocus))
            return w;
        if (w->isWindow() || (w->focusProxy() ? w->focusProxy() : w)->hasFocus())
            return nullptr;
    }
    return nullptr;
}

void FocusKeeper::aboutToActivate(QMdiSubWindow *sub)
{
    if (sub->isMinimized())
        return;
    if (decide(sub, Event::Activating, QApplication::focusWidget()))
        return;
    // Disabled by a run or hidden by a fill, the control gets the focus at the end of it; the one Qt
    // chooses as it activates the child is none the user left, and the keys rest once it has.
    if (QWidget *control = kept(sub); control && !canTakeFocus(control) && sub->isAncestorOf(control)) {
        choosing(sub);
        return;
    }
    // Not the area's active child yet.
    handBack(sub);
}

void FocusKeeper::choosing(QMdiSubWindow *sub)
{
    // Until the loop turns and Qt has chosen. Counted: each activation before then begins it once more,
    // and each call posted ends one.
    begin(Reason::Choosing, sub);
    QMetaObject::invokeMethod(
        this,
        [this, key = static_cast<const QMdiSubWindow *>(sub), sub = QPointer<QMdiSubWindow>(sub)] {
            end(Reason::Choosing, key);
            if (sub)
                giveBack(sub);
        },
        Qt::QueuedConnection);
}

bool FocusKeeper::mainMinimising()
{
    if (during(Reason::MainMinimised))
        return false;
    begin(Reason::MainMinimised);
    return true;
}

bool FocusKeeper::mainBack()
{
    if (!during(Reason::MainMinimised))
        return false;
    end(Reason::MainMinimised);
    return true;
}

void FocusKeeper::stateChanging(QMdiSubWindow *sub)
{
    if (m_stateChanges.contains(sub))
        return;
    // Until the change is told (or the loop turns, if it changes nothing after all) the focus passes
    // through other controls. Begun once per child (above), and ended by the first of its own two ends:
    // the other, or an earlier change's end still queued, finds it over.
    const quint64 change = ++m_lastStateChange;
    m_stateChanges.insert(sub, change);
    begin(Reason::StateChanging, sub);
    QMetaObject::invokeMethod(
        this,
        [this, key = static_cast<const QMdiSubWindow *>(sub), change] { stateChangeOver(key, change); },
        Qt::QueuedConnection);
}

void FocusKeeper::stateChangeTold(QMdiSubWindow *sub) { stateChangeOver(sub, m_stateChanges.value(sub)); }

void FocusKeeper::stateChangeOver(const QMdiSubWindow *sub, quint64 change)
{
    const auto it = m_stateChanges.find(sub);
    if (it == m_stateChanges.end() || it.value() != change)
        return;
    m_stateChanges.erase(it);
    end(Reason::StateChanging, sub);
}

void FocusKeeper::stateChanged(QMdiSubWindow *sub)
{
    giveBack(sub);
    decide(sub, Event::OpenedChanged, QApplication::focusWidget());
    // The child shows its contents again only after the change is told: given back once it does.
    postGiveBack(sub);
}

void FocusKeeper::mainActivationChanged(bool active)
{
    if (!active) {
        m_focusWhenLeft = m_main.focusWidget();
        return;
    }
    if (QMdiSubWindow *sub = m_main.currentSub(); sub && aside(sub) == Reason::Counts)
        keepOwnFocus(sub);
}

bool FocusKeeper::keepOwnFocus(QMdiSubWindow *sub)
{
    // The window's own step put the focus on a control while another window (its message box, the box
    // the message names) had the keyboard: it reaches the control as the main window is active again.
    return decide(sub, Event::OwnStep, m_main.focusWidget());
}

void FocusKeeper::holdStarted(QMdiSubWindow *sub)
{
    if (!holding(sub)) {
        QWidget *control = kept(sub);
        const bool hidden
            = control && sub->widget() && sub->isAncestorOf(control) && !control->isVisibleTo(sub->widget());
        m_hiddenAsHoldsBegan.insert(sub, hidden ? control : nullptr);
    }
    FocusRest::of(sub)->holdBegun();
    begin(Reason::Quiet, sub);
    // Before the step disables or hides anything: Qt would move the focus on to the next control, where
    // the user's next key would act.
    if (QWidget *focus = m_main.focusWidget(); focus && sub->isAncestorOf(focus) && !isRest(focus))
        rest(sub);
}

void FocusKeeper::holdOpened(QMdiSubWindow *sub)
{
    end(Reason::Quiet, sub);
    giveBack(sub);
}

void FocusKeeper::holdEnded(QMdiSubWindow *sub)
{
    if (FocusRest *rest = FocusRest::find(sub))
        rest->holdEnded();
    if (count(Reason::Quiet, sub))
        return;
    if (!m_main.isActiveWindow() && keepOwnFocus(sub))
        return;
    decide(sub, Event::HoldsOver);
    giveBack(sub);
}

void FocusKeeper::panelHidden(QMdiSubWindow *sub, QWidget *panel)
{
    const auto inPanel = [panel](const QWidget *w) { return w && (w == panel || panel->isAncestorOf(w)); };
    // During a hold the hold's end decides, the keys resting meanwhile.
    if (holding(sub))
        return;
    decide(sub, Event::PanelHidden, panel);
    // Before Qt moves the focus on from the panel as a Tab would.
    if (inPanel(m_main.focusWidget())) {
        giveBack(sub);
        if (inPanel(m_main.focusWidget()))
            rest(sub);
    }
}

void FocusKeeper::coverChanged(const QWidget *within)
{
    QMdiSubWindow *sub = nullptr;
    if (FocusKeeper *keeper = of(within, &sub))
        keeper->postGiveBack(sub);
}

void FocusKeeper::postGiveBack(QMdiSubWindow *sub)
{
    QMetaObject::invokeMethod(
        this,
        [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                giveBack(sub);
        },
        Qt::QueuedConnection);
}

void FocusKeeper::giveBack(QMdiSubWindow *sub)
{
    // A popup has the keyboard: the focus comes home as it closes.
    if (sub && sub == m_main.currentSub() && !QApplication::activePopupWidget())
        handBack(sub);
}

void FocusKeeper::handBack(QMdiSubWindow *sub)
{
    if (sub->isMinimized())
        return;
    QWidget *control = kept(sub);
    if (control && !sub->isAncestorOf(control))
        control = nullptr;
    if (canTakeFocus(control)) {
        if (control != m_main.focusWidget())
            control->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (control) {
        rest(sub);
        return;
    }
    // Nothing kept yet: the focus stays on the control Qt chose in the child, or goes to its first tab
    // stop, which it does not keep either.
    QWidget *focus = m_main.focusWidget();
    if (focus && focus != sub && sub->isAncestorOf(focus) && !isRest(focus))
        return;
    if (QWidget *first = nextTabStop(sub->widget(), sub->widget())) {
        const During quiet(*this, Reason::Quiet, sub);
        first->setFocus(Qt::OtherFocusReason);
    } else {
        rest(sub);
    }
}

QWidget *FocusKeeper::nextTabStop(const QWidget *within, QWidget *from)
{
    if (!within || !from)
        return nullptr;
    QWidget *next = from->nextInFocusChain();
    for (int left = 10000; next && next != from && left > 0; next = next->nextInFocusChain(), --left) {
        // Seen from the form: a child window minimised, not shown yet, or disabled for a moment by the
        // main window (restored behind the one in front) has its tab stops all the same.
        if (within->isAncestorOf(next) && next->isVisibleTo(within) && next->isEnabledTo(within)
            && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return nullptr;
}

bool FocusKeeper::holding(const QMdiSubWindow *sub)
{
    const FocusRest *rest = FocusRest::find(sub);
    return rest && rest->holding();
}

void FocusKeeper::rest(QMdiSubWindow *sub) { FocusRest::of(sub)->take(); }

} // namespace plat
