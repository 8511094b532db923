#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Counts the resizes that reach a widget while it is installed.
class ResizeCount : public QObject
{
public:
    explicit ResizeCount(QWidget *w)
        : m_w(w)
    {
        w->installEventFilter(this);
    }
    ~ResizeCount() override
    {
        if (m_w)
            m_w->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_w;
};
