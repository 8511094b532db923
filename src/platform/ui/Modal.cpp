#include "platform/ui/Modal.h"

#include "platform/ui/MdiMainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace plat {

namespace {
Modal::Handler g_handler;
}

int Modal::exec(QDialog &dialog)
{
    // Without an owner the window system makes the dialog transient for the program's hidden leader
    // window: minimised, it goes alone and leaves the main window waiting for it with nothing on screen.
    QPointer<QDialog> lent;
    if (!dialog.parentWidget()) {
        QWidget *from = owner();
        if (from && from != &dialog && !dialog.isAncestorOf(from)) {
            dialog.setParent(from, dialog.windowFlags());
            lent = &dialog;
        }
    }
    const int result = g_handler ? g_handler(dialog) : dialog.exec();
    // The caller keeps owning the dialog.
    if (lent)
        lent->setParent(nullptr, lent->windowFlags());
    return result;
}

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
    MdiMainWindow *main = MdiMainWindow::instance();
    return main && main->isVisible() ? main : nullptr;
}

} // namespace plat
