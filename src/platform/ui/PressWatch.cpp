/*
 * Remembers the widget under the last press or double click anywhere in the program, taken from
 * the raw window event. With that it answers two questions: whether a button is still held on a
 * widget other than the focused one, and whether a pressed widget acts on nothing. One shared
 * instance, created on first use, filters the whole application.
 */
#include "platform/ui/PressWatch.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

namespace plat {

PressWatch *PressWatch::instance()
{
    // A weak pointer, so a watch deleted along with the application is made again on the next
    // call.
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

bool PressWatch::heldElsewhere(const QWidget *focused) const
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton || !m_pressed || !focused)
        return false;
    // The press counts as being on the focused widget when the focus reached it through the
    // pressed widget's chain of focus proxies, or when the pressed widget lies inside the focused
    // one.
    for (const QWidget *w = m_pressed; w; w = w->focusProxy()) {
        if (w == focused)
            return false;
    }
    return !focused->isAncestorOf(m_pressed);
}

bool PressWatch::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched->isWindowType())
        m_pressed = widgetAt(static_cast<QWindow *>(watched), static_cast<QMouseEvent *>(event));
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

bool PressWatch::actsOnNothing(const QWidget *pressed)
{
    if (!pressed)
        return false;
    if (!pressed->isEnabled() || qobject_cast<const QScrollBar *>(pressed))
        return true;
    // The ground: a panel or frame of no kind of its own, or the window itself.
    const QMetaObject *kind = pressed->metaObject();
    // An exact class match, so subclasses of QWidget or QFrame, such as labels and edits, are not
    // ground.
    if (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject)
        return true;
    if (kind == &QGroupBox::staticMetaObject)
        return !static_cast<const QGroupBox *>(pressed)->isCheckable();
    return pressed->parentWidget() && pressed->parentWidget()->inherits("QMdiSubWindow");
}

} // namespace plat
