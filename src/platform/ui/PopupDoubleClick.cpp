#include "platform/ui/PopupDoubleClick.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace plat {

void PopupDoubleClick::install()
{
    static QPointer<PopupDoubleClick> installed;
    QCoreApplication *app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = new PopupDoubleClick(app);
    app->installEventFilter(installed);
}

PopupDoubleClick::PopupDoubleClick(QObject *parent)
    : QObject(parent)
{
}

bool PopupDoubleClick::near(const QPointF &a, const QPointF &b)
{
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return qAbs(a.x() - b.x()) <= distance && qAbs(a.y() - b.y()) <= distance;
}

bool PopupDoubleClick::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // Taken as the window system hands them to a window: a press reaching a widget has moved the
        // focus already.
        if (watched->isWindowType())
            return mouse(static_cast<QWindow *>(watched), event->type(), static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::KeyPress:
        m_clicked = false;
        return false;
    case QEvent::Hide:
        if (m_clicked && watched->isWidgetType()) {
            const auto *popup = static_cast<QWidget *>(watched);
            if (popup->windowType() == Qt::Popup && popup->windowHandle() == m_press->window) {
                m_clicked = false;
                m_closing = m_press;
                // Heard first of all at the next press, before any filter that acts on one.
                QCoreApplication::instance()->installEventFilter(this);
            }
        }
        return false;
    default:
        return false;
    }
}

bool PopupDoubleClick::mouse(QWindow *window, QEvent::Type type, const QMouseEvent *event)
{
    if (m_swallowing) {
        const bool held = event->buttons() != Qt::NoButton;
        if (type == QEvent::MouseButtonRelease) {
            m_swallowing = held;
            return true;
        }
        // A press with no other button down, or a move with none, comes after a release that went
        // elsewhere: the press swallowed is over.
        const bool over = (type == QEvent::MouseButtonPress && event->buttons() == event->button())
            || (type == QEvent::MouseMove && !held);
        if (!over)
            return true;
        m_swallowing = false;
    }
    switch (type) {
    case QEvent::MouseButtonPress: {
        const std::optional<Press> closing = std::exchange(m_closing, std::nullopt);
        m_clicked = false;
        m_press.reset();
        if (event->button() != Qt::LeftButton)
            return false;
        const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (closing && event->timestamp() >= closing->time && event->timestamp() - closing->time < interval
            && near(event->globalPosition(), closing->at)) {
            m_swallowing = true;
            return true;
        }
        m_press = Press { window, event->timestamp(), event->globalPosition() };
        return false;
    }
    case QEvent::MouseButtonRelease:
        // A click, as the window system pairs it with a next press: the pointer stayed near its press.
        m_clicked = m_press && event->button() == Qt::LeftButton && window == m_press->window
            && near(event->globalPosition(), m_press->at);
        return false;
    case QEvent::MouseMove:
        if (m_closing && !near(event->globalPosition(), m_closing->at))
            m_closing.reset();
        return false;
    default:
        m_clicked = false;
        return false;
    }
}

} // namespace plat
