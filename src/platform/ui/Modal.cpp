#include "platform/ui/Modal.h"

#include <QDialog>

namespace plat {

namespace {
Modal::Handler g_handler;
}

int Modal::exec(QDialog &dialog)
{
    if (g_handler)
        return g_handler(dialog);
    return dialog.exec();
}

void Modal::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

} // namespace plat
