#include "platform/ui/ScrollingPanel.h"

#include "platform/ui/Twips.h"
#include "platform/ui/TwipsPlacer.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace plat {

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
    panel->installEventFilter(this);
}

bool ScrollingPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget()) {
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
