#include "platform/ui/MdiMainWindow.h"

#include "platform/core/Twips.h"
#include "platform/ui/EnterPressesButton.h"
#include "platform/ui/MainWindowPlacement.h"
#include "platform/ui/PressWatch.h"
#include "platform/ui/ReportWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace plat {

namespace {
    MdiMainWindow *g_instance = nullptr;

    // The frame the client area's style gives a child window: its title bar height and its border.
    struct ChildFrame
    {
        int titleHeight;
        int border;
    };

    ChildFrame childFrame(const QMdiArea *area)
    {
        QStyleOptionTitleBar title;
        title.initFrom(area);
        title.titleBarFlags = Qt::Window;
        return { area->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, area),
            area->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, area) };
    }

    // The keys that step through the children: Ctrl+Tab and Ctrl+F6 on, with Shift back. Bound here
    // whatever the platform's key scheme (which has Ctrl+F6 only on Windows), and taken before the
    // area's own handling (which goes back to the child active before on a quick press and walks its
    // own order while Ctrl is held). While a popup of the main window is open they and the close keys do
    // nothing: the popup has the keyboard, and would stay open over a window the user does not see.
    class WindowKeys : public QObject
    {
    public:
        WindowKeys(QWidget *main, std::function<void(int)> step)
            : QObject(main)
            , m_main(main)
            , m_step(std::move(step))
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
                || !watched->isWidgetType())
                return false;
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!(key->modifiers() & Qt::ControlModifier))
                return false;
            const bool stepping = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_F6;
            const bool closing = key->key() == Qt::Key_F4 || key->key() == Qt::Key_W;
            if (!stepping && !closing)
                return false;
            if (const QWidget *popup = QApplication::activePopupWidget()) {
                const QWidget *owner = popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
                if (owner != m_main)
                    return false;
                event->accept();
                return true;
            }
            if (!stepping || event->type() != QEvent::KeyPress || static_cast<QWidget *>(watched)->window() != m_main
                || QApplication::activeModalWidget())
                return false;
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            m_step(back ? -1 : 1);
            return true;
        }

    private:
        QWidget *m_main;
        std::function<void(int)> m_step;
    };

    // Raises the children still there in that order, back to front.
    void restack(const QList<QPointer<QMdiSubWindow>> &stacking)
    {
        for (const QPointer<QMdiSubWindow> &sub : stacking) {
            if (sub)
                sub->raise();
        }
    }

    // A child's own close entry keeps its caption and the key it shows, but no shortcut: the main
    // window binds the keys once for the active child, so that two children never both claim them.
    void dropCloseShortcut(QMdiSubWindow *sub)
    {
        const QList<QKeySequence> close = QKeySequence::keyBindings(QKeySequence::Close);
        for (QAction *action : sub->systemMenu()->actions()) {
            if (!close.isEmpty() && action->shortcuts() == close) {
                action->setShortcuts({});
                action->setText(action->text() + QLatin1Char('\t')
                    + QKeySequence(Qt::CTRL | Qt::Key_F4).toString(QKeySequence::NativeText));
            }
        }
    }
} // namespace

MdiMainWindow::MdiMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_body(new QWidget(this))
    , m_area(new QMdiArea(m_body))
{
    g_instance = this;
    EnterPressesButton::install();
    m_area->setObjectName(QStringLiteral("MdiClient"));
    // A child window that reaches past the client area stays reachable, as in any multiple-document
    // window: the client area scrolls.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area);
    setCentralWidget(m_body);
    m_area->viewport()->installEventFilter(this);
    // By itself the area restores a maximised active child when another is activated and maximises
    // the new one: the child left is resized twice for nothing. It keeps its state instead; the one
    // activated is maximised here.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connect(m_area, &QMdiArea::subWindowActivated, this, &MdiMainWindow::onSubWindowActivated);
    m_keeper = std::make_unique<FocusKeeper>(*this, *m_area);
    m_placement = new MainWindowPlacement(*this);
    // Users of a multiple-document program close its windows with Ctrl+F4, whatever the platform binds.
    auto *close = new QAction(this);
    close->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W) });
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &MdiMainWindow::closeCurrentChild);
    addAction(close);
    new WindowKeys(this, [this](int by) { stepChild(by); });
}

MdiMainWindow::~MdiMainWindow()
{
    // The children go with the window's widgets, after its own members: nothing they tell on the way
    // (focus moves, their destruction) may reach those.
    m_keeper.reset();
    disconnect(qApp, nullptr, this, nullptr);
    m_area->disconnect(this);
    m_area->viewport()->removeEventFilter(this);
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        sub->disconnect(this);
        sub->removeEventFilter(this);
    }
    if (g_instance == this)
        g_instance = nullptr;
}

MdiMainWindow *MdiMainWindow::instance() { return g_instance; }

void MdiMainWindow::setTopStrip(QWidget *strip)
{
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    layout->insertWidget(0, strip);
}

QSize MdiMainWindow::sizeHolding(const QSize &childInner) const
{
    // The child's frame: its title bar and borders, as the client area's style draws them.
    const ChildFrame frame = childFrame(m_area);
    const QSize child(childInner.width() + 2 * frame.border, childInner.height() + frame.titleHeight + frame.border);
    // Around the client area: the menu bar, the strips above it and the area's own frame.
    int height = child.height() + 2 * m_area->frameWidth();
    if (QMenuBar *menu = menuBar())
        height += menu->sizeHint().height();
    for (int i = 0; i < m_body->layout()->count(); ++i) {
        QWidget *w = m_body->layout()->itemAt(i)->widget();
        if (w && w != m_area && !w->isHidden())
            height += std::max(w->sizeHint().height(), w->minimumHeight());
    }
    return QSize(child.width() + 2 * m_area->frameWidth(), height);
}

void MdiMainWindow::showHolding(const QSize &childInner, const QSize &least)
{
    const QSize wanted = sizeHolding(childInner).expandedTo(least);
    m_placement->show(wanted);
}

double MdiMainWindow::scaleWidth() const { return Twips::fromPixels(m_area->viewport()->width()); }

double MdiMainWindow::scaleHeight() const { return Twips::fromPixels(m_area->viewport()->height()); }

QMdiSubWindow *MdiMainWindow::addChild(ReportWindow *window)
{
    const QSize inner = window->size();
    QMdiSubWindow *sub = m_area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->setClientSizeTwips(Twips::fromPixels(inner.width()), Twips::fromPixels(inner.height()));
    // The area's own placer puts a window beside the others, often past the visible part; a window
    // goes to the next cascade place instead. Its load may still place it itself.
    sub->move(cascadePosition(sub));
    window->load();
    if (window->isUnloaded())
        return sub;
    fitInArea(sub);
    dropCloseShortcut(sub);
    sub->installEventFilter(this);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this, sub] { m_keeper->aboutToActivate(sub); });
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
        [this, sub](Qt::WindowStates before, Qt::WindowStates now) { onStateChanged(sub, before, now); });
    m_keeper->adopt(sub);
    sub->show();
    activateChild(window);
    return sub;
}

void MdiMainWindow::restoreMaximisedBehind(QMdiSubWindow *front)
{
    // Windows left maximised behind the one in front (the area keeps their state when another is
    // activated) take back the main caption and the menu bar's window buttons when it is restored, and
    // the buttons then act on a window the user does not see: the area has one maximised state instead.
    // Restoring a window activates it (its activation handler may maximise it again) and raises it: each
    // is restored disabled, which keeps the activation and the focus from it, and the stacking is put
    // back. Each keeps its control for the user's return (keptControl).
    const QList<QMdiSubWindow *> stacking = m_area->subWindowList(QMdiArea::StackingOrder);
    bool restored = false;
    for (QMdiSubWindow *sub : stacking) {
        if (sub == front || sub->isHidden() || !sub->isMaximized())
            continue;
        const bool enabled = sub->isEnabled();
        const FocusKeeper::During arranging(*m_keeper, FocusKeeper::Reason::Arranging);
        sub->setEnabled(false);
        sub->showNormal();
        sub->setEnabled(enabled);
        restored = true;
    }
    if (restored)
        restack({ stacking.cbegin(), stacking.cend() });
}

void MdiMainWindow::fitInArea(QMdiSubWindow *sub) const
{
    // A hidden main window has no area to fit in yet.
    if (!m_area->viewport()->isVisible())
        return;
    // The room without the scroll bars that the window's own size brings up.
    const QSize area = m_area->maximumViewportSize();
    QRect frame = sub->geometry();
    if (frame.width() <= area.width() && frame.height() <= area.height())
        return;
    frame.setSize(frame.size().boundedTo(area));
    frame.moveTo(std::clamp(frame.x(), 0, area.width() - frame.width()),
        std::clamp(frame.y(), 0, area.height() - frame.height()));
    // The window's resize handler lays it out for that size.
    sub->setGeometry(frame);
}

QPoint MdiMainWindow::cascadePosition(const QMdiSubWindow *sub) const
{
    const ChildFrame frame = childFrame(m_area);
    const int step = frame.titleHeight + frame.border;
    const QSize area = m_area->maximumViewportSize();
    const int barWidth = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
    const bool barShown = m_area->verticalScrollBar()->isVisible();
    const QSize size = sub->size();

    // A place is taken while another window's title bar starts at its height.
    QList<int> taken;
    for (const QMdiSubWindow *other : m_area->subWindowList()) {
        if (other != sub && other->isVisible() && !other->isMaximized() && !other->isMinimized())
            taken.append(other->y());
    }

    // As a multiple-document area cascades: down and to the right by a title bar, over the upper
    // third of the area. A window too wide to move right steps down only; a place where its title
    // bar would reach under the vertical scroll bar (shown, or brought by its height) is left out.
    const int places = std::max(1, area.height() / (3 * step) + 1);
    QList<QPoint> inView;
    for (int k = 0; k < places; ++k) {
        const int y = k * step;
        const int width = area.width() - (barShown || y + size.height() > area.height() ? barWidth : 0);
        const QPoint at(std::min(k * step, std::max(0, width - size.width())), y);
        if (k == 0 || (at.x() + size.width() <= width && y + frame.titleHeight <= area.height()))
            inView.append(at);
    }
    for (const QPoint &at : inView) {
        if (!taken.contains(at.y()))
            return at;
    }
    return inView.at(int(taken.size() % inView.size()));
}

void MdiMainWindow::activateChild(ReportWindow *window)
{
    QMdiSubWindow *sub = window ? window->subWindow() : nullptr;
    if (!sub)
        return;
    if (sub->isMinimized()) {
        // Brought back as from behind the others: a minimised child in front whose activation waited
        // arrives now, in the area's state; the windows maximised behind it keep theirs.
        const bool waited = sub == currentSub();
        m_bringingBack = waited;
        sub->showNormal();
        m_bringingBack = false;
        if (waited) {
            sub->raise();
            arrive(sub);
            return;
        }
    }
    sub->raise();
    m_area->setActiveSubWindow(sub);
}

ReportWindow *MdiMainWindow::activeChild() const
{
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub ? qobject_cast<ReportWindow *>(sub->widget()) : nullptr;
}

void MdiMainWindow::reactivateActiveChild()
{
    // The area reports no active child while another program has the focus: the last one activated
    // is still the one the user works in.
    ReportWindow *window = activeChild();
    if (!window && m_activeSub)
        window = qobject_cast<ReportWindow *>(m_activeSub->widget());
    if (window && window->subWindow() && !window->subWindow()->isHidden())
        window->activated();
}

QList<ReportWindow *> MdiMainWindow::childWindows() const
{
    QList<ReportWindow *> out;
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        auto *w = qobject_cast<ReportWindow *>(sub->widget());
        if (w && !w->isUnloaded())
            out.append(w);
    }
    return out;
}

bool MdiMainWindow::closeAllChildren()
{
    bool all = true;
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (sub->isHidden())
            continue;
        if (!sub->close())
            all = false;
    }
    return all;
}

QMenu *MdiMainWindow::addTopMenu(const QString &name, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption.isEmpty() ? name : caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_entries.append(menu->menuAction());
    return menu;
}

QAction *MdiMainWindow::addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption.isEmpty() ? name : caption);
    action->setObjectName(name);
    m_entries.append(action);
    return action;
}

QAction *MdiMainWindow::addSeparator(QMenu *menu)
{
    QAction *action = menu->addSeparator();
    m_entries.append(action);
    return action;
}

QAction *MdiMainWindow::entry(const QString &name) const
{
    for (QAction *a : m_entries) {
        if (!a->isSeparator() && a->objectName() == name)
            return a;
    }
    return nullptr;
}

void MdiMainWindow::paintBackground(const QString &file)
{
    const QColor plain = palette().color(QPalette::Button);
    m_area->setBackground(plain);
    const QSize size = m_area->viewport()->size();
    if (size.isEmpty())
        return;
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    m_area->setBackground(
        QBrush(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}

void MdiMainWindow::closeEvent(QCloseEvent *event)
{
    if (!closeChildrenFor(Asking::MainClose, [this] {
            if (isVisible())
                close();
        })) {
        event->ignore();
        return;
    }
    event->accept();
    mainClosed();
}

bool MdiMainWindow::closeChildrenThen(std::function<void()> again)
{
    return closeChildrenFor(Asking::Other, std::move(again));
}

bool MdiMainWindow::closeChildrenFor(Asking asking, std::function<void()> again)
{
    // Each request settles the one waiting: it waits on below, or it is over.
    const std::optional<RunWait> waiting = takeRunWait();
    // Closed, a child only waits for the loop to delete it: it goes at once, before the next one closes.
    // Still maximised in the area, it would take back the menu bar's buttons and the caption as the next
    // one's leave (the area gives them back to the child maximised before, closed or not), and pass
    // them on as it goes; the caller's next loop (the login's) would keep it until that loop ends.
    const auto letGo = [](const QPointer<QMdiSubWindow> &sub) {
        if (sub && sub->isHidden())
            delete sub.data();
    };
    if (waiting)
        std::for_each(waiting->children.cbegin(), waiting->children.cend(), letGo);
    const QList<QMdiSubWindow *> children = m_area->subWindowList();
    QList<QMdiSubWindow *> left;
    for (const QPointer<QMdiSubWindow> &sub : QList<QPointer<QMdiSubWindow>>(children.cbegin(), children.cend())) {
        if (!sub || sub->isHidden())
            continue;
        if (sub->close())
            letGo(sub);
        else
            left << sub;
    }
    if (left.isEmpty())
        return true;
    // One that stays open for good stops the request, and whatever waited with it.
    for (QMdiSubWindow *sub : std::as_const(left)) {
        const auto *window = qobject_cast<ReportWindow *>(sub->widget());
        if (!window || !window->isClosingAfterRun())
            return false;
    }
    // The runs lie beneath the caller on the one thread: it cannot wait for them where it stands. This
    // request waits for them, unless the main window's own close waited: that one waits on, for them.
    RunWait wait = waiting && waiting->mainClose && asking != Asking::MainClose
        ? *waiting
        : RunWait { {}, std::move(again), asking == Asking::MainClose };
    wait.children = { left.cbegin(), left.cend() };
    for (QMdiSubWindow *sub : std::as_const(left)) {
        connect(qobject_cast<ReportWindow *>(sub->widget()), &ReportWindow::unloaded, this, &MdiMainWindow::runsEnded,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    m_runWait = std::move(wait);
    return false;
}

void MdiMainWindow::runsEnded()
{
    if (!m_runWait)
        return;
    for (const QPointer<QMdiSubWindow> &sub : std::as_const(m_runWait->children)) {
        if (sub && !sub->isHidden())
            return;
    }
    if (const std::function<void()> again = takeRunWait()->again)
        again();
}

bool MdiMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && sub->mdiArea() == m_area) {
        if (event->type() == QEvent::WindowStateChange && !static_cast<QWindowStateChangeEvent *>(event)->isOverride()) {
            m_keeper->stateChanging(sub);
        } else if (event->type() == QEvent::Close && sub == currentSub() && sub->isVisible()) {
            // The area activates the next child within the close, in the order the children were opened:
            // the one right behind is chosen here, and the stacking kept.
            m_closing = sub;
            m_successor = nextInFront(sub, true);
            if (!m_successor)
                m_successor = nextInFront(sub, false);
            m_stackingAtClose.clear();
            for (QMdiSubWindow *s : m_area->subWindowList(QMdiArea::StackingOrder)) {
                if (s != sub)
                    m_stackingAtClose.append(s);
            }
            // The close may be refused; it is over either way once the loop turns.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_closing = nullptr;
                    m_successor = nullptr;
                    m_stackingAtClose.clear();
                },
                Qt::QueuedConnection);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        clientResized();
    return QMainWindow::eventFilter(watched, event);
}

void MdiMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    postMainResized();
    m_placement->follow(event);
}

void MdiMainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_placement->follow(event);
}

bool MdiMainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        mainMinimising();
    // The window system minimises the window itself: told first to its window, before the children hide.
    if (QWindow *window = windowHandle();
        window && !m_watchingState && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
        m_watchingState = true;
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized)
                mainMinimising();
        });
        // The area hides and shows its children by turns as the main window is minimised and comes back,
        // activating each: a maximised one puts its name in the caption. What the window system shows
        // names the window in front all along instead; the children keep their own account of the
        // caption, which comes back to the window with it.
        connect(window, &QWindow::windowTitleChanged, this, [this, window](const QString &title) {
            if (m_keeper->during(FocusKeeper::Reason::MainMinimised) && title != m_captionAtMinimise)
                window->setTitle(m_captionAtMinimise);
        });
    }
    return QMainWindow::event(event);
}

void MdiMainWindow::mainMinimising()
{
    // The area's activations from now until the window is back are its own, as it hides and shows its
    // children.
    if (!m_keeper->mainMinimising())
        return;
    m_captionAtMinimise = windowTitle();
    m_stackingAtMinimise.clear();
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::StackingOrder))
        m_stackingAtMinimise.append(sub);
}

void MdiMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        m_keeper->mainActivationChanged(isActiveWindow());
    // Maximising and restoring come with a resize; minimising and coming back from it change no size.
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        if ((before ^ windowState()) & Qt::WindowMinimized)
            postMainResized();
        // Back from minimised: the area, showing its children again, activates them by turns (or none,
        // when the window stayed active meanwhile). The child the user worked in is the active one
        // again, in the stacking it had; the others keep their states.
        if ((before & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (windowState() & Qt::WindowMinimized)
                        return;
                    if (!m_keeper->mainBack())
                        return;
                    if (m_activeSub && !m_activeSub->isHidden() && m_area->activeSubWindow() != m_activeSub) {
                        const FocusKeeper::During arranging(*m_keeper, FocusKeeper::Reason::Arranging);
                        m_area->setActiveSubWindow(m_activeSub);
                    }
                    restack(m_stackingAtMinimise);
                    m_stackingAtMinimise.clear();
                    showActiveInMenuBar();
                    if (QWindow *window = windowHandle())
                        window->setTitle(windowTitle());
                    m_keeper->giveBack(m_activeSub);
                },
                Qt::QueuedConnection);
        }
        m_placement->stateChanged(before);
    }
}

void MdiMainWindow::postMainResized()
{
    // Posted, so the client area has its new size by then, and one run covers a change that comes
    // in several events.
    if (m_mainResizePosted)
        return;
    m_mainResizePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_mainResizePosted = false;
            // A restored child the shrunk area no longer holds, in front or behind, is cut to it now,
            // not only when it is next restored; maximised and minimised ones keep their state.
            for (QMdiSubWindow *sub : m_area->subWindowList()) {
                if (sub->isVisible() && !(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                    fitInArea(sub);
            }
            mainResized();
            // The windows' layout for the new size may show the control kept again.
            m_keeper->giveBack(currentSub());
        },
        Qt::QueuedConnection);
}

void MdiMainWindow::onSubWindowActivated(QMdiSubWindow *sub)
{
    // The area also reports "none" while another program has the focus; that is no activation.
    if (!sub || m_keeper->during(FocusKeeper::Reason::MainMinimised))
        return;
    if (m_closing && m_closing->isVisible() && m_successor && sub != m_closing && sub != m_successor) {
        // Not the one right behind the child closing: that one comes to the front instead, once the
        // area is through with this activation, with its activation handler; the one the area chose
        // runs none and goes back where it stood.
        QMetaObject::invokeMethod(
            this,
            [this, successor = m_successor, stacking = m_stackingAtClose, maximised = m_closing->isMaximized()] {
                if (!successor || successor->isHidden())
                    return;
                activateSub(successor, maximised ? Arrival::Maximised : Arrival::AsTheArea);
                restack(stacking);
                successor->raise();
            },
            Qt::QueuedConnection);
        return;
    }
    // Activated again too (as the main window comes back from minimised, after the area showed another
    // child's name and buttons): the menu bar shows the active child's.
    const bool again = sub == m_activeSub;
    m_activeSub = sub;
    showActiveInMenuBar();
    // While a child is maximised (also one being closed), the one activated is maximised too, before
    // its activation handler runs. One the user brings to the front minimised stays so, its handler
    // left until it shows: run now, a window that maximises itself would come back under the press
    // on its own close or restore button.
    if (!again && !sub->isMinimized())
        arrive(sub);
}

void MdiMainWindow::arrive(QMdiSubWindow *sub)
{
    if (!sub->isMaximized() && m_arrival != Arrival::KeepingItsState) {
        // The child being closed has left the area's list by now.
        QList<QMdiSubWindow *> others = m_area->subWindowList();
        others.append(m_closing);
        bool maximised = m_arrival == Arrival::Maximised;
        for (const QMdiSubWindow *other : std::as_const(others))
            maximised = maximised || (other && other != sub && other->isVisible() && other->isMaximized());
        if (maximised)
            sub->showMaximized();
    }
    if (auto *window = qobject_cast<ReportWindow *>(sub->widget()))
        window->activated();
}

void MdiMainWindow::onStateChanged(QMdiSubWindow *sub, Qt::WindowStates before, Qt::WindowStates now)
{
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowMinimized;
    if (!((before ^ now) & sized))
        return;
    m_keeper->stateChangeTold(sub);
    // Restored, it takes back the size it had before: as large as the area allows, if that is less.
    if ((before & sized) && !(now & sized)) {
        fitInArea(sub);
        if (sub == currentSub() && !m_bringingBack)
            restoreMaximisedBehind(sub);
    }
    // The area keeps a minimised child active (it even activates one minimised behind): the next child
    // that shows comes to the front instead, in the state it has.
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized) && sub == currentSub()
        && !m_keeper->during(FocusKeeper::Reason::Arranging)) {
        if (QMdiSubWindow *next = nextInFront(sub, true)) {
            activateSub(next, Arrival::KeepingItsState);
            return;
        }
    }
    if (sub == currentSub())
        m_keeper->stateChanged(sub);
}

QMdiSubWindow *MdiMainWindow::childHolding(const QWidget *w) const
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(const_cast<QWidget *>(p)); sub && sub->mdiArea() == m_area)
            return sub;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

QMdiSubWindow *MdiMainWindow::currentSub() const
{
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub ? sub : m_activeSub.data();
}

void MdiMainWindow::activateSub(QMdiSubWindow *sub, Arrival arrival)
{
    if (!sub)
        return;
    m_arrival = arrival;
    sub->raise();
    m_area->setActiveSubWindow(sub);
    m_arrival = Arrival::AsTheArea;
}

QMdiSubWindow *MdiMainWindow::nextInFront(const QMdiSubWindow *leaving, bool shownWhole) const
{
    const QList<QMdiSubWindow *> stacking = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        QMdiSubWindow *sub = *it;
        if (sub != leaving && !sub->isHidden() && !(shownWhole && sub->isMinimized()))
            return sub;
    }
    return nullptr;
}

void MdiMainWindow::showActiveInMenuBar()
{
    // A maximised active child puts its name and buttons there itself, as the area activates it. The
    // area leaves them to a maximised child behind a minimised one brought to the front (or activated
    // again as the main window comes back); they would act on a window the user does not see. They
    // come back when a maximised child is activated again.
    if (!m_activeSub || !m_activeSub->isMinimized())
        return;
    // Taken out of the menu bar, not only hidden: while its buttons stand there, the child puts its
    // name back into any caption set.
    if (QMenuBar *bar = menuBar()) {
        for (const Qt::Corner corner : { Qt::TopLeftCorner, Qt::TopRightCorner }) {
            if (QWidget *w = bar->cornerWidget(corner)) {
                w->hide();
                bar->setCornerWidget(nullptr, corner);
            }
        }
    }
    for (const QMdiSubWindow *sub : m_area->subWindowList()) {
        const QString named = QStringLiteral(" - [%1]").arg(sub->windowTitle());
        if (sub->isMaximized() && windowTitle().endsWith(named))
            setWindowTitle(windowTitle().chopped(named.size()));
    }
}

void MdiMainWindow::stepChild(int by)
{
    QList<QMdiSubWindow *> open;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isHidden())
            open.append(sub);
    }
    if (open.size() < 2)
        return;
    const qsizetype at = std::max<qsizetype>(0, open.indexOf(currentSub()));
    const qsizetype n = open.size();
    activateSub(open.at(((at + by) % n + n) % n));
}

void MdiMainWindow::closeCurrentChild()
{
    if (QMdiSubWindow *sub = currentSub(); sub && sub->isVisible())
        sub->close();
}

} // namespace plat
