#pragma once

#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWidget;
class QWindow;

namespace plat {

// The widget the last press came down on. Told as the press reaches its window, before it reaches
// any widget: the press moves the focus first, and a box with the focus may take the press for
// itself. One for the whole application.
class PressWatch : public QObject
{
public:
    static PressWatch *instance();

    // Whether a button is held down that came down on something other than `focused` (or a part of
    // it, or what hands it its focus): a focus moved there by the press is none the user pointed at.
    bool heldElsewhere(const QWidget *focused) const;
    // The widget the last press came down on; null once it is gone.
    QWidget *pressed() const { return m_pressed; }
    // The widget a press on the window comes down on, as Qt hands it the press.
    static QWidget *widgetAt(const QWindow *window, const QMouseEvent *press);
    // A press on `pressed` acts on nothing: it lies on a scroll bar, a disabled control or the ground
    // of a panel, a frame or a window. A caption may act (a label that shows or hides a panel).
    static bool actsOnNothing(const QWidget *pressed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PressWatch(QObject *parent);

    QPointer<QWidget> m_pressed;
};

} // namespace plat
