#pragma once

// A click as a hand makes it: through the window system, on the top-level window, at the place of the
// screen where a point of a widget stands when the click is made. Only that path shows a control that
// moves under the pointer between press and release, or a press on a frame or an edge. The pointer
// glides onto the point before each press, as a hand brings it there, so that what hovers (a title
// bar's buttons, a menu's entries) has seen it come. It comes from a couple of pixels above and to
// the left, within the part pressed, as a hand's path ends: a move from a child's frame onto its title
// bar's button leaves the button's hover behind, and the press is lost.
//
//     hand::Click(button, button->rect().center()).click();
//     hand::Click(node, at).click(Qt::ControlModifier);
//     const hand::Click press(box, QPoint(1, 5));
//     press.press(); ...; press.release();
//     hand::Click(unit, unit->rect().center()).doubleClick();
//     const hand::Click twice(list, at); twice.click(); QVERIFY(waitfor::idle()); twice.clickAgain(80);
//     QVERIFY(hand::Click(arrow, at).hold([&] { return bar->value() >= 40; }));
//     hand::Click(handle, at).drag(QPoint(0, 30));
//     hand::Click(box, box->rect().center()).wheel(-1);

#include "Wait.h"

#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>

namespace hand {

class Click
{
public:
    Click(QWidget *widget, QPoint at)
        : m_window(widget->window())
        , m_at(widget->mapTo(m_window, at))
    {
    }
    // The pointer brought onto the point by two moves, the button up.
    void glide() const
    {
        const QPoint from = m_at - QPoint(2, 1);
        const QPoint near(std::max(0, from.x()), std::max(0, from.y()));
        QTest::mouseMove(handle(), near);
        QTest::mouseMove(handle(), m_at);
    }
    // With `modifiers` the keys a hand holds down while it clicks (Ctrl+click).
    void press(Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        glide();
        QTest::mousePress(handle(), Qt::LeftButton, modifiers, m_at);
    }
    void release(Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::mouseRelease(handle(), Qt::LeftButton, modifiers, m_at);
    }
    void click(Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        press(modifiers);
        release(modifiers);
    }
    // The right button pressed and let go, as a hand asks for a control's own menu. The menu opens at the
    // press and is worked before the release comes.
    void rightClick() const { buttonClick(Qt::RightButton); }
    // Another button (the right, the middle) pressed and let go, or twice within the double-click time.
    void buttonClick(Qt::MouseButton button, bool twice = false) const
    {
        glide();
        if (twice) {
            QTest::mouseDClick(handle(), button, Qt::NoModifier, m_at);
            return;
        }
        QTest::mousePress(handle(), button, Qt::NoModifier, m_at);
        QTest::mouseRelease(handle(), button, Qt::NoModifier, m_at);
    }
    // Two clicks at the same place within the double-click time: the window system makes the second
    // press a double click, delivered to whatever stands under the pointer once the first click is over.
    void doubleClick() const
    {
        glide();
        QTest::mouseDClick(handle(), Qt::LeftButton, Qt::NoModifier, m_at);
    }
    // A second click here `gapMs` after a click(), as a hand clicks twice without moving: what the first click set
    // going runs before the second press comes (wait for it between the two), and the window system makes that press
    // a double click where the gap is within the double-click time.
    void clickAgain(int gapMs) const
    {
        // QTest's clock goes past the double-click time at each release, so that its clicks never pair.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTest::mousePress(handle(), Qt::LeftButton, Qt::NoModifier, m_at, gapMs);
        release();
    }
    // Here on a popup (a calendar's day, a drop-down's entry), a click whose pick closes the popup, then a second
    // click `gapMs` after it at the same point of the screen, as a hand double-clicks there (or clicks twice, the gap
    // past the double-click time): the window system hands the second press to the top-level window that stands
    // there once the popup has gone. Whether the popup went and a window stood there.
    [[nodiscard]] bool doubleClickOnPopup(int gapMs = 80) const
    {
        const QPoint screen = m_window->mapToGlobal(m_at);
        // A menu of a box's own goes as it closes.
        const QPointer<QWidget> popup(m_window);
        click();
        if (!waitfor::until([&popup] { return !popup || !popup->isVisible(); }))
            return false;
        QWidget *below = QApplication::topLevelAt(screen);
        if (!below)
            return false;
        const QPoint at = below->mapFromGlobal(screen);
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTest::mousePress(below->windowHandle(), Qt::LeftButton, Qt::NoModifier, at, gapMs);
        QTest::mouseRelease(below->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    // The button pressed and held still until `done` holds (a scroll bar's arrow repeating, say), then
    // let go; whether `done` held within the wait's bound. The button comes up either way.
    template <class Done>
    [[nodiscard]] bool hold(Done done) const
    {
        press();
        const bool held = waitfor::until(done);
        release();
        return held;
    }
    // Pressed here, moved with the button down by `by` in `steps` moves, each delivered before the next,
    // and let go there, as a hand drags a scroll bar's handle.
    void drag(QPoint by, int steps = 8) const
    {
        press();
        steps = std::max(1, steps);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle(), m_at + by * i / steps);
        QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier, m_at + by);
    }
    // Notches of the wheel turned over the point, away from the user (`notches` > 0) or towards, as the
    // window system hands a turn to the top-level window: the pointer glides there first, and Qt gives the
    // focus to a control under it whose focus policy asks for it (Qt::WheelFocus) before any widget sees
    // the turn, as it does for a real wheel and not for an event sent to a widget.
    void wheel(int notches) const
    {
        glide();
        const QPointF at(m_at);
        QWheelEvent turn(at, m_window->mapToGlobal(at), QPoint(),
            QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
            false);
        QSpontaneKeyEvent::setSpontaneous(&turn);
        qApp->notify(handle(), &turn);
    }
    // A gesture by its name, as the rows of a list's or tree's choice give it: "click", "double-click", "ctrl-click",
    // "ctrl-space" (the keys, over the window), "drag" (by `dragBy`), "middle-click", "right-click" or
    // "right-double-click".
    void gesture(const QString &name, QPoint dragBy = QPoint()) const
    {
        if (name == QLatin1String("click"))
            click();
        else if (name == QLatin1String("double-click"))
            doubleClick();
        else if (name == QLatin1String("ctrl-click"))
            click(Qt::ControlModifier);
        else if (name == QLatin1String("ctrl-space"))
            QTest::keyClick(handle(), Qt::Key_Space, Qt::ControlModifier);
        else if (name == QLatin1String("drag"))
            drag(dragBy);
        else if (name == QLatin1String("middle-click"))
            buttonClick(Qt::MiddleButton);
        else if (name == QLatin1String("right-click") || name == QLatin1String("right-double-click"))
            buttonClick(Qt::RightButton, name == QLatin1String("right-double-click"));
        else
            QFAIL(qPrintable(QStringLiteral("no such gesture: ") + name));
    }
    // Where a widget stands in the window.
    QPoint placeOf(const QWidget *w) const { return w->mapTo(m_window, QPoint()); }

private:
    QWindow *handle() const { return m_window->windowHandle(); }

    QWidget *m_window;
    QPoint m_at;
};

// Ctrl+Tab, or Ctrl+Shift+Tab when `back`, over the top-level window of `w` as a keyboard gives them:
// Ctrl held, Tab pressed (Shift+Tab comes as a back tab), Ctrl let go.
inline void ctrlTab(QWidget *w, bool back = false)
{
    QWindow *top = w->window()->windowHandle();
    QTest::keyPress(top, Qt::Key_Control);
    if (back)
        QTest::keyClick(top, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(top, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(top, Qt::Key_Control);
}

} // namespace hand
