#pragma once

// The top-level windows that have no cancel button, worked by the keyboard and closed as the user closes
// them: Esc typed with the focus on one of their controls, then their own close button or the window
// manager's close.

#include "Wait.h"
#include "WindowClick.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMetaType>
#include <QTest>
#include <QWindow>

namespace nocancel {

// Gives the control the focus in its active window and types Esc there as a keyboard does, through the
// window; whether the focus got there and the loop then ran dry.
[[nodiscard]] inline bool escapeAt(QWidget *control)
{
    if (!waitfor::active(control))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    if (!waitfor::until([control] { return control->hasFocus(); }))
        return false;
    QTest::keyClick(control->window()->windowHandle(), Qt::Key_Escape);
    return waitfor::idle();
}

enum class CloseBy
{
    Button,
    WindowManager,
};

} // namespace nocancel

Q_DECLARE_METATYPE(nocancel::CloseBy)

namespace nocancel {

// Closes the dialog by its own button clicked as a hand clicks it, or by the window manager's close (the
// close box); whether it was closed.
[[nodiscard]] inline bool closed(QDialog *dialog, QAbstractButton *closeButton, CloseBy by)
{
    if (by == CloseBy::Button)
        hand::Click(closeButton, closeButton->rect().center()).click();
    else
        dialog->windowHandle()->close();
    return waitfor::until([dialog] { return !dialog->isVisible(); });
}

} // namespace nocancel
