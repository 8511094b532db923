/*
 * Runs dialogs modally, through an installed handler when one is set, and picks the window a new
 * dialog belongs to.
 */
#include "platform/ui/Modal.h"

#include "platform/ui/MdiMainWindow.h"

#include <QApplication>
#include <QDialog>

namespace plat {

namespace {
Modal::Handler g_handler;
}

// With no handler set, the dialog runs its own nested event loop.
int Modal::exec(QDialog &dialog) { return g_handler ? g_handler(dialog) : dialog.exec(); }

void Modal::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

QWidget *Modal::owner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // A main window that is hidden owns nothing, so null comes back then.
    MdiMainWindow *main = MdiMainWindow::instance();
    return main && main->isVisible() ? main : nullptr;
}

} // namespace plat
