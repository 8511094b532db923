#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

// Posts an action as the pointer's button comes up on a control, before the control's click runs: the
// action runs at the first turn of the message loop after that (within a run that lets the loop turn).
class PostAtRelease : public QObject
{
public:
    PostAtRelease(QWidget *control, std::function<void()> action)
        : m_action(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && !m_posted) {
            m_posted = true;
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, m_action, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_action;
    bool m_posted = false;
};
