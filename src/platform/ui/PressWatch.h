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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PressWatch(QObject *parent);
    static QWidget *widgetAt(const QWindow *window, const QMouseEvent *press);

    QPointer<QWidget> m_pressed;
};

} // namespace plat
