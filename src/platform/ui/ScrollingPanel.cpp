#include "platform/ui/ScrollingPanel.h"

#include "platform/ui/Twips.h"
#include "platform/ui/TwipsPlacer.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace plat {

namespace {

    // What the wheel gives a control on top of a strong focus.
    constexpr int WheelBit = Qt::WheelFocus & ~Qt::StrongFocus;

    // A box whose value the wheel steps: a date box, a drop-down list.
    bool isBox(const QObject *object)
    {
        return qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QComboBox *>(object);
    }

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
    // A bar shows or hides as the view is placed, or, while the view is hidden, as it next shows.
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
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
            showWhole(static_cast<QWidget *>(watched));
            break;
        case QEvent::Wheel:
            if (wheelOverBox(watched, event))
                return true;
            break;
        default:
            break;
        }
    }
    if ((watched == horizontalScrollBar() || watched == verticalScrollBar())
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        followBars();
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

void ScrollingPanel::showWhole(QWidget *control)
{
    QWidget *panel = widget();
    if (control == panel)
        return;
    const QRect place(control->mapTo(panel, QPoint()), control->size());
    // The least scroll that shows it whole; one larger than the view shows its top left.
    auto bring = [](QScrollBar *bar, int start, int length, int seen) {
        const int at = bar->value();
        if (start < at || length > seen)
            bar->setValue(start);
        else if (start + length > at + seen)
            bar->setValue(start + length - seen);
    };
    bring(horizontalScrollBar(), place.left(), place.width(), viewport()->width());
    bring(verticalScrollBar(), place.top(), place.height(), viewport()->height());
}

bool ScrollingPanel::wheelOverBox(QObject *watched, QEvent *event)
{
    if (!isBox(watched) || static_cast<QWidget *>(watched)->hasFocus() || !scrolls())
        return false;
    // As over the panel's ground; what the bar leaves goes on to the view's parents, not to the box.
    wheelEvent(static_cast<QWheelEvent *>(event));
    return true;
}

void ScrollingPanel::followBars()
{
    // A real wheel gives the focus to a box that asks for it before any filter sees the wheel: while
    // the panel scrolls, its boxes take the focus by a click or a key only.
    if (scrolls()) {
        for (QWidget *w : widget()->findChildren<QWidget *>()) {
            if (isBox(w) && (w->focusPolicy() & WheelBit) && !m_wheelHeld.contains(w)) {
                w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~WheelBit));
                m_wheelHeld.append(w);
            }
        }
        return;
    }
    for (const QPointer<QWidget> &w : std::as_const(m_wheelHeld)) {
        if (w && w->focusPolicy() != Qt::NoFocus)
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | WheelBit));
    }
    m_wheelHeld.clear();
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
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&list); view && view->model()
        && view->model()->rowCount() > 0)
        row = view->sizeHintForRow(0);
    if (row <= 0)
        row = std::max(list.fontMetrics().height(), 16) + 2;
    return Twips::fromPixels(rows * row + 2 * list.frameWidth());
}

} // namespace plat
