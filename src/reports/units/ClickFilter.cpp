#include "reports/units/ClickFilter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <cmath>

namespace units {

ClickFilter::ClickFilter(QObject *parent, std::function<void()> onClick)
    : QObject(parent)
    , m_onClick(std::move(onClick))
{
}

bool ClickFilter::repeatsOwnPress(quint64 timestamp, QPointF global) const
{
    // The window system's own test for a double click, against the last press these widgets had.
    const QStyleHints *hints = QGuiApplication::styleHints();
    const QPointF moved = global - m_pressAt;
    return m_hadPress && timestamp >= m_pressTime
        && timestamp - m_pressTime < quint64(hints->mouseDoubleClickInterval())
        && std::abs(moved.x()) <= hints->mouseDoubleClickDistance()
        && std::abs(moved.y()) <= hints->mouseDoubleClickDistance();
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            // The window system makes a double click of a press close after any other, wherever that
            // went: after another control's click it is this widget's first press.
            const bool repeat
                = type == QEvent::MouseButtonDblClick && repeatsOwnPress(e->timestamp(), e->globalPosition());
            m_pressed = repeat ? nullptr : watched;
            m_hadPress = true;
            m_pressTime = e->timestamp();
            m_pressAt = e->globalPosition();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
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
