#include "platform/ui/MdiMainWindow.h"

#include "platform/ui/EnterPressesButton.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImageReader>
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

    // The control of a child window that had the focus as the window's state began to change. The
    // sub-window hides itself (or its window) for the moment of a change, and the focus moves on to
    // the next control meanwhile, before the change is reported: the control is taken as the change
    // starts and kept while the window is minimised.
    class FocusThroughStateChange : public QObject
    {
    public:
        explicit FocusThroughStateChange(QMdiSubWindow *sub)
            : QObject(sub)
            , m_sub(sub)
        {
            sub->installEventFilter(this);
        }

        // After a change: the control takes the focus back if the window is the one the user works in.
        void restore(bool active)
        {
            if (m_sub->isMinimized() || !m_control)
                return;
            QWidget *control = m_control;
            m_control = nullptr;
            if (active && control != QApplication::focusWidget() && m_sub->isAncestorOf(control)
                && control->isVisible() && control->isEnabled())
                control->setFocus(Qt::OtherFocusReason);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == m_sub && event->type() == QEvent::WindowStateChange
                && !static_cast<QWindowStateChangeEvent *>(event)->isOverride()) {
                QWidget *focus = QApplication::focusWidget();
                if (focus && m_sub->isAncestorOf(focus))
                    m_control = focus;
            }
            return false;
        }

    private:
        QMdiSubWindow *m_sub;
        QPointer<QWidget> m_control;
    };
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
}

MdiMainWindow::~MdiMainWindow()
{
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
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(wanted);
        show();
        return;
    }
    // Restored, the window lies whole inside the screen's available area, its frame included, so
    // its title bar, its foot and its children's status bars stay on the screen.
    m_wantedAt = QRect(QPoint(0, 0), wanted);
    m_wantedAt.moveCenter(screen->availableGeometry().center());
    const QRect normal = withinScreen(m_wantedAt);
    setGeometry(normal);
    // The window system's frame is known only some time after the window shows as it is: from then
    // on, or from its first restoring if it opens maximised, the place is settled with that frame.
    const bool fits = normal.size() == wanted;
    m_settleWhenRestored = !fits;
    if (fits)
        m_settling.start(m_wantedAt, windowFrame());
    winId();
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    if (fits)
        show();
    else
        showMaximized();
}

QMargins MdiMainWindow::windowFrame() const
{
    if (const QWindow *window = windowHandle()) {
        const QMargins known = window->frameMargins();
        if (!known.isNull())
            return known;
    }
    // Not framed yet: the window system adds at least a title bar above the window.
    return QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
}

QRect MdiMainWindow::withinScreen(const QRect &inner) const
{
    const QScreen *screen = this->screen();
    if (!screen)
        return inner;
    return placeWithin(inner, windowFrame(), screen->availableGeometry());
}

void MdiMainWindow::postSettleFrame()
{
    if (!m_settling.active() || m_settlePosted)
        return;
    m_settlePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settlePosted = false;
            if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                return;
            const QScreen *screen = this->screen();
            const QWindow *window = windowHandle();
            // Not shown yet: no frame to settle with.
            if (!screen || !window || !window->isVisible())
                return;
            if (const std::optional<QRect> placed
                = m_settling.placeFor(windowFrame(), screen->availableGeometry(), geometry());
                placed && *placed != geometry()) {
                m_placingItself = true;
                setGeometry(*placed);
                m_placingItself = false;
            }
        },
        Qt::QueuedConnection);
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
    auto *focus = new FocusThroughStateChange(sub);
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
        [this, sub, focus](Qt::WindowStates before, Qt::WindowStates now) {
            const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowMinimized;
            if (!((before ^ now) & sized))
                return;
            // Restored, it takes back the size it had before: as large as the area allows, if that is less.
            if ((before & sized) && !(now & sized)) {
                fitInArea(sub);
                if (sub == m_activeSub)
                    restoreMaximisedBehind(sub);
            }
            focus->restore(m_area->activeSubWindow() == sub);
        });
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
    // back.
    const QList<QMdiSubWindow *> stacking = m_area->subWindowList(QMdiArea::StackingOrder);
    bool restored = false;
    for (QMdiSubWindow *sub : stacking) {
        if (sub == front || sub->isHidden() || !sub->isMaximized())
            continue;
        const bool enabled = sub->isEnabled();
        sub->setEnabled(false);
        sub->showNormal();
        sub->setEnabled(enabled);
        restored = true;
    }
    if (!restored)
        return;
    for (QMdiSubWindow *sub : stacking)
        sub->raise();
}

void MdiMainWindow::fitInArea(QMdiSubWindow *sub) const
{
    // A hidden main window has no area to fit in yet.
    if (!m_area->viewport()->isVisible())
        return;
    const QSize area = m_area->viewport()->size();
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
    if (sub->isMinimized())
        sub->showNormal();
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
    if (!closeAllChildren()) {
        event->ignore();
        return;
    }
    event->accept();
    mainClosed();
}

bool MdiMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window system shows the window anew, often with the frame it now draws around it.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        postSettleFrame();
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        clientResized();
    return QMainWindow::eventFilter(watched, event);
}

void MdiMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    postMainResized();
    followPlacement(event);
}

void MdiMainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    followPlacement(event);
}

void MdiMainWindow::followPlacement(const QEvent *event)
{
    // The window system's moves and resizes come from outside; one the program makes itself on a
    // shown window (other than the settling's own) places the window where the program wants it.
    if (!event->spontaneous() && !m_placingItself && isVisible())
        m_settling.stop();
    postSettleFrame();
}

void MdiMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Maximising and restoring come with a resize; minimising and coming back from it change no size.
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        if ((before ^ windowState()) & Qt::WindowMinimized)
            postMainResized();
        const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
        if (windowState() & sized) {
            m_settling.stop();
        } else if ((before & Qt::WindowMaximized) && m_settleWhenRestored) {
            // Restored for the first time, the window goes to the place it was given as it opened,
            // with the frame the window system draws around a window shown as it is. The window
            // system reports that frame only after its own restoring, often after this change.
            m_settleWhenRestored = false;
            m_settling.start(m_wantedAt, windowFrame());
            postSettleFrame();
        }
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
        },
        Qt::QueuedConnection);
}

void MdiMainWindow::onSubWindowActivated(QMdiSubWindow *sub)
{
    // The area also reports "none" while another program has the focus; that is no activation.
    if (!sub)
        return;
    if (sub == m_activeSub)
        return;
    // After a maximised child (also one being closed), the one activated is maximised too, before its
    // activation handler runs.
    if (m_activeSub && m_activeSub->isVisible() && m_activeSub->isMaximized() && !sub->isMaximized())
        sub->showMaximized();
    m_activeSub = sub;
    if (auto *window = qobject_cast<ReportWindow *>(sub->widget()))
        window->activated();
}

} // namespace plat
