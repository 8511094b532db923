#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace plat {

// Shows a window modally. Tests install a handler that works the dialog and returns its result,
// so no test blocks in a nested event loop.
class Modal
{
public:
    using Handler = std::function<int(QDialog &)>;

    // The dialog is made with its owner (the window it comes from, or owner()): without one the window
    // system makes it transient for the program's hidden leader window, and minimised it goes alone and
    // leaves the main window waiting for it with nothing on screen.
    static int exec(QDialog &dialog);
    static void setHandler(Handler handler);

    // The window a dialog shown now comes from: the active window, else the modal window in front, else
    // the main window while it shows; null before there is any (the login at the start).
    static QWidget *owner();
};

} // namespace plat
