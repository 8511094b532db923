#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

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

    // `told` is given the widget each press comes down on, while `owner` lives.
    void tell(QObject *owner, std::function<void(QWidget *)> told);

    // Whether the button held down now came down on the widget or within it.
    bool heldWithin(const QWidget *widget) const;
    // Whether a button is held down that came down on something other than `focused` (or a part of
    // it, or what hands it its focus): a focus moved there by the press is none the user pointed at.
    bool heldElsewhere(const QWidget *focused) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PressWatch(QObject *parent);
    static QWidget *widgetAt(const QWindow *window, const QMouseEvent *press);

    struct Told
    {
        QPointer<QObject> owner;
        std::function<void(QWidget *)> told;
    };

    QPointer<QWidget> m_pressed;
    QList<Told> m_told;
};

} // namespace plat
