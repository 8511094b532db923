#include "reports/units/ClickFilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace units {

ClickFilter::ClickFilter(QObject *parent, std::function<void()> onClick)
    : QObject(parent)
    , m_onClick(std::move(onClick))
{
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = watched;
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *e = static_cast<QMouseEvent *>(event);
        const bool click = m_pressed == watched && e->button() == Qt::LeftButton;
        m_pressed = nullptr;
        auto *w = qobject_cast<QWidget *>(watched);
        if (click && w && w->rect().contains(e->position().toPoint())) {
            m_onClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace units
