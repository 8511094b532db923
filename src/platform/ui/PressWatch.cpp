#include "platform/ui/PressWatch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace plat {

PressWatch *PressWatch::instance()
{
    static QPointer<PressWatch> watch;
    if (!watch)
        watch = new PressWatch(qApp);
    return watch;
}

PressWatch::PressWatch(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

void PressWatch::tell(QObject *owner, std::function<void(QWidget *)> told)
{
    m_told.append({ owner, std::move(told) });
}

bool PressWatch::heldWithin(const QWidget *widget) const
{
    return QGuiApplication::mouseButtons() != Qt::NoButton && m_pressed
        && (m_pressed == widget || widget->isAncestorOf(m_pressed));
}

bool PressWatch::heldElsewhere(const QWidget *focused) const
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton || !m_pressed || !focused)
        return false;
    for (const QWidget *w = m_pressed; w; w = w->focusProxy()) {
        if (w == focused)
            return false;
    }
    return !focused->isAncestorOf(m_pressed);
}

bool PressWatch::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched->isWindowType()) {
        m_pressed = widgetAt(static_cast<QWindow *>(watched), static_cast<QMouseEvent *>(event));
        m_told.removeIf([](const Told &t) { return !t.owner; });
        const QPointer<QWidget> pressed = m_pressed;
        const QList<Told> told = m_told;
        for (const Told &t : told) {
            if (t.owner && pressed)
                t.told(pressed);
        }
    }
    return false;
}

QWidget *PressWatch::widgetAt(const QWindow *window, const QMouseEvent *press)
{
    const QPoint at = press->position().toPoint();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window && top->rect().contains(at)) {
            QWidget *child = top->childAt(at);
            return child ? child : top;
        }
    }
    // Outside the window that has it, as a popup open takes every press.
    return QApplication::widgetAt(press->globalPosition().toPoint());
}

} // namespace plat
