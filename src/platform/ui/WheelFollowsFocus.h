#pragma once

#include <QWheelEvent>
#include <QWidget>

namespace plat {

// The wheel steps a drop-down list, a date box or a tab strip only while it has the focus: over one the
// pointer only passes, the turn changes nothing and goes on to its parents (a panel that scrolls).
namespace wheelfocus {

    // Qt gives the focus to a control that asks for it by the wheel (Qt::WheelFocus) before the control
    // sees the turn: such a control asks for a strong focus instead.
    inline void askNoWheelFocus(QWidget &control) { control.setFocusPolicy(Qt::StrongFocus); }

    // Whether the turn is not the control's: then it is passed on to the parents, as the control's
    // wheelEvent returns.
    [[nodiscard]] inline bool passedOn(const QWidget &control, QWheelEvent *event)
    {
        if (control.hasFocus())
            return false;
        event->ignore();
        return true;
    }

} // namespace wheelfocus

} // namespace plat
