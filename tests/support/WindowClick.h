#pragma once

// A click as a hand makes it: through the window system, on the top-level window, at the place of the
// screen where a point of a widget stands when the click is made. Only that path shows a control that
// moves under the pointer between press and release, or a press on a frame or an edge.
//
//     hand::Click(button, button->rect().center()).click();
//     const hand::Click press(box, QPoint(1, 5));
//     press.press(); ...; press.release();

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace hand {

class Click
{
public:
    Click(QWidget *widget, QPoint at)
        : m_window(widget->window())
        , m_at(widget->mapTo(m_window, at))
    {
    }
    void press() const { QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, m_at); }
    void release() const { QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, m_at); }
    void click() const
    {
        press();
        release();
    }
    // Where a widget stands in the window.
    QPoint placeOf(const QWidget *w) const { return w->mapTo(m_window, QPoint()); }

private:
    QWidget *m_window;
    QPoint m_at;
};

} // namespace hand
