#include "platform/ui/ScrollingPanel.h"

#include "platform/ui/MdiMainWindow.h"

#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace plat {

namespace {

    // A box whose value the wheel steps: a date box, a drop-down list.
    bool isBox(const QObject *object)
    {
        return qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QComboBox *>(object);
    }

    // The box a control is part of (a date box's or a combo's own edit), or the control itself.
    QWidget *boxOf(QWidget *control, const QWidget *panel)
    {
        for (QWidget *w = control->parentWidget(); w && w != panel; w = w->parentWidget()) {
            if (isBox(w))
                return w;
        }
        return control;
    }

    // The widget is the control, within it, or in a popup of it (a drop-down list, a calendar).
    bool partOf(const QWidget *widget, const QWidget *control)
    {
        for (const QWidget *w = widget; w; w = w->parentWidget()) {
            if (w == control)
                return true;
        }
        return false;
    }

    // The window's focus is on the control or within it.
    bool hasFocusWithin(const QWidget *control)
    {
        const QWidget *focus = control->window()->focusWidget();
        return focus && (focus == control || control->isAncestorOf(focus));
    }

    // The window a control's focus belongs to: its child window of the main window, or its own.
    const QWidget *frameOf(const QWidget *control)
    {
        const QWidget *w = control;
        while (!w->isWindow() && !qobject_cast<const QMdiSubWindow *>(w))
            w = w->parentWidget();
        return w;
    }

    // Calls `done` once after the next release that leaves no mouse button down. Watched for the whole
    // application: the window system hands it to a window before any widget's own filter (a date
    // box's) can take it.
    class ReleaseWatch : public QObject
    {
    public:
        ReleaseWatch(QObject *parent, std::function<void()> done)
            : QObject(parent)
            , m_done(std::move(done))
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonRelease
                && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
                qApp->removeEventFilter(this);
                // After the release has reached what was clicked.
                QMetaObject::invokeMethod(
                    this, [this] { m_done(); }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        std::function<void()> m_done;
    };

} // namespace

ScrollingPanel::ScrollingPanel(QWidget *panel)
    : QScrollArea(panel->parentWidget())
{
    setObjectName(panel->objectName() + QStringLiteral("View"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setGeometry(panel->geometry());
    const bool hidden = panel->isHidden();
    setWidget(panel);
    panel->setVisible(!hidden);
    setVisible(!hidden);
    // The view shows no focus of its own: the panel's controls are the stops.
    setFocusPolicy(Qt::NoFocus);
    watch(panel);
}

void ScrollingPanel::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool ScrollingPanel::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *panel = widget();
    const bool inside = watched->isWidgetType() && panel
        && (watched == panel || panel->isAncestorOf(static_cast<QWidget *>(watched)));
    if (inside) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            watch(static_cast<QChildEvent *>(event)->child());
            break;
        case QEvent::FocusIn:
            focusCame(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::FocusOut:
            focusLeft(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::KeyPress:
            keyCame(static_cast<QKeyEvent *>(event));
            break;
        default:
            break;
        }
    }
    if (watched == panel) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::ZOrderChange:
            raise();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

bool ScrollingPanel::focusNextPrevChild(bool next)
{
    // Without the scroll area's own scrolling to the new focus: the focus filter shows it whole.
    return QWidget::focusNextPrevChild(next);
}

void ScrollingPanel::wheelEvent(QWheelEvent *event)
{
    // Only a bar across the foot shows: the wheel has no other way to move the panel.
    QScrollBar *across = horizontalScrollBar();
    if (!verticalScrollBar()->isVisibleTo(this) && across->isVisibleTo(this))
        QCoreApplication::sendEvent(across, event);
    else
        QScrollArea::wheelEvent(event);
}

void ScrollingPanel::resizeEvent(QResizeEvent *event)
{
    // Also the viewport's: a bar shown or hidden changes it.
    QScrollArea::resizeEvent(event);
    QWidget *control = followed();
    if (!control)
        return;
    m_follow = control;
    // Once the window's layout that changed the view has placed the panel's controls too.
    if (m_followQueued)
        return;
    m_followQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followQueued = false;
            QWidget *control = m_follow;
            m_follow = nullptr;
            if (control && control == followed())
                bringWhole(control);
        },
        Qt::QueuedConnection);
}

QWidget *ScrollingPanel::followed() const
{
    QWidget *panel = widget();
    if (!panel)
        return nullptr;
    // A child window of the main window: the control it keeps, wherever the focus passes meanwhile.
    if (const MdiMainWindow *main = MdiMainWindow::instance(); main && main->childHolding(this))
        return kept();
    QWidget *focus = window()->focusWidget();
    if (focus && panel->isAncestorOf(focus))
        return boxOf(focus, panel);
    // A top-level window keeps its control while the focus is away from it, and the focus coming back
    // scrolls nothing: it has to be whole by then. Not once another control of the window has the focus.
    if (!m_focused || (focus && frameOf(panel)->isAncestorOf(focus)))
        return nullptr;
    return m_focused;
}

QWidget *ScrollingPanel::kept() const
{
    // A child window of the main window keeps its control in the main window; a top-level one here.
    const MdiMainWindow *main = MdiMainWindow::instance();
    if (const QMdiSubWindow *sub = main ? main->childHolding(this) : nullptr) {
        QWidget *control = main->keptControl(sub);
        return control && widget() && widget()->isAncestorOf(control) ? boxOf(control, widget()) : nullptr;
    }
    return m_focused;
}

void ScrollingPanel::focusCame(QWidget *control, Qt::FocusReason reason)
{
    QWidget *box = boxOf(control, widget());
    // A focus the user did not move and the window did not mean (a control disabled or hidden for a
    // run or a fill, Qt's choice on activation) scrolls nothing.
    const MdiMainWindow *main = MdiMainWindow::instance();
    const bool child = main && main->childHolding(this);
    if (child && !main->countsFocus(control))
        return;
    const bool back = box == kept();
    m_focused = box;
    // What the user scrolled stays scrolled: the focus coming back to the control that had it (from
    // another window, a popup, or the child window's frame, which takes a press on a child behind and
    // hands the focus on) moves nothing. A key that brings it comes whole, back or not.
    const bool byKey
        = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (back && !byKey)
        return;
    // A focus the pointer brings, at a press or a release, moves nothing: a second click lands where the first
    // did, whenever it comes.
    if (reason == Qt::MouseFocusReason || (!byKey && QGuiApplication::mouseButtons() != Qt::NoButton)) {
        m_follow = nullptr;
        m_afterRelease = nullptr;
        return;
    }
    bringWhole(box);
}

void ScrollingPanel::keyCame(const QKeyEvent *key)
{
    // The user looks at what is typed. Tab and Shift+Tab bring the control they move to; a modifier alone types
    // nothing.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return;
    default:
        break;
    }
    QWidget *panel = widget();
    QWidget *focus = window()->focusWidget();
    if (!panel || !focus || !panel->isAncestorOf(focus))
        return;
    QWidget *control = boxOf(focus, panel);
    if (wholeScroll(control, true) != scrollPlace())
        bringWhole(control, true);
}

void ScrollingPanel::focusLeft(QWidget *control, Qt::FocusReason reason)
{
    const QWidget *now = QApplication::focusWidget();
    // Something took the focus from the control waiting for the release (a run, a message): what the
    // user looks at next is that, and the control stays where it stands, also once the focus comes back
    // to it. A popup, the control's own drop-down list or calendar among them, takes it from nothing.
    auto tookFrom = [&](const QWidget *waiting) {
        return waiting && reason != Qt::PopupFocusReason && !(now && partOf(now, waiting));
    };
    if (tookFrom(m_afterRelease))
        m_afterRelease = nullptr;
    // The control keeps the focus of its window while the focus is nowhere, in another window or a
    // popup, or on the frame around the control (a child window that is left or pressed on takes it
    // or clears it for the moment); another control of the window takes it.
    if (m_focused && now && frameOf(now) == frameOf(control) && !now->isAncestorOf(control) && now != m_focused
        && !m_focused->isAncestorOf(now))
        m_focused = nullptr;
}

void ScrollingPanel::bringWhole(QWidget *control, bool keepSeen)
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        showWhole(control, keepSeen);
        return;
    }
    // Never under a held button, lest the release land on something else than the press (a key typed into the
    // control, the view resized while a button is held): once it comes up, if the control still has the focus.
    m_afterRelease = control;
    if (m_releaseWatch)
        return;
    m_releaseWatch = new ReleaseWatch(this, [this] {
        m_releaseWatch->deleteLater();
        m_releaseWatch = nullptr;
        QWidget *control = m_afterRelease;
        m_afterRelease = nullptr;
        if (control && hasFocusWithin(control))
            showWhole(control, true);
    });
}

QPoint ScrollingPanel::scrollPlace() const { return { horizontalScrollBar()->value(), verticalScrollBar()->value() }; }

void ScrollingPanel::showWhole(QWidget *control, bool keepSeen)
{
    const QPoint to = wholeScroll(control, keepSeen);
    horizontalScrollBar()->setValue(to.x());
    verticalScrollBar()->setValue(to.y());
}

QPoint ScrollingPanel::wholeScroll(const QWidget *control, bool keepSeen) const
{
    const QWidget *panel = widget();
    if (!panel || control == panel || !panel->isAncestorOf(control))
        return scrollPlace();
    const QRect place(control->mapTo(panel, QPoint()), control->size());
    // The least scroll that shows it whole. One larger than the view shows its top left or, `keepSeen`, fills the
    // view by the least scroll.
    auto bring = [keepSeen](const QScrollBar *bar, int start, int length, int seen) {
        const int at = bar->value();
        int to = at;
        if (length > seen && keepSeen) {
            if (start > at)
                to = start;
            else if (start + length < at + seen)
                to = start + length - seen;
        } else if (start < at || length > seen) {
            to = start;
        } else if (start + length > at + seen) {
            to = start + length - seen;
        }
        return std::clamp(to, bar->minimum(), bar->maximum());
    };
    return { bring(horizontalScrollBar(), place.left(), place.width(), viewport()->width()),
        bring(verticalScrollBar(), place.top(), place.height(), viewport()->height()) };
}

double ScrollingPanel::barWidth() const
{
    return Twips::fromPixels(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

bool ScrollingPanel::scrolls() const
{
    return verticalScrollBar()->isVisibleTo(this) || horizontalScrollBar()->isVisibleTo(this);
}

double ScrollingPanel::dockColumn(double left, double top, double height, double needed)
{
    QWidget *p = widget();
    const double panelWidth = TwipsPlacer::width(p);
    const double panelHeight = std::max(height, needed);
    // Half a twip for the sums that made `needed`.
    const bool scrolling = needed > height + 0.5;
    const double width = scrolling ? panelWidth + barWidth() : panelWidth;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    TwipsPlacer::setHeight(p, panelHeight);
    TwipsPlacer::setGeometryTwips(this, left, top, width, std::max(0.0, height));
    return width;
}

void ScrollingPanel::centreIn(const QRectF &room)
{
    QWidget *p = widget();
    const double bar = barWidth();
    const double w = TwipsPlacer::width(p);
    const double h = TwipsPlacer::height(p);
    // A bar across one side takes room from the other.
    const bool wide = w > room.width();
    const bool high = h > room.height() - (wide ? bar : 0);
    const bool across = wide || w > room.width() - (high ? bar : 0);
    const double viewWidth = std::min(room.width(), w + (high ? bar : 0));
    const double viewHeight = std::min(room.height(), h + (across ? bar : 0));
    setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(high ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    TwipsPlacer::setGeometryTwips(this, room.left() + std::max(0.0, (room.width() - viewWidth) / 2),
        room.top() + std::max(0.0, (room.height() - viewHeight) / 2), std::max(0.0, viewWidth),
        std::max(0.0, viewHeight));
}

double ScrollingPanel::rowsHeight(const QAbstractScrollArea &list, int rows)
{
    int row = 0;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&list);
        view && view->model() && view->model()->rowCount() > 0)
        row = view->sizeHintForRow(0);
    if (row <= 0)
        row = std::max(list.fontMetrics().height(), 16) + 2;
    return Twips::fromPixels(rows * row + 2 * list.frameWidth());
}

} // namespace plat
