#include "platform/ui/NoCancelButton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>

namespace plat {

void NoCancelButton::install(QDialog *dialog)
{
    auto *rule = new NoCancelButton(dialog);
    dialog->installEventFilter(rule);
}

bool NoCancelButton::eventFilter(QObject *watched, QEvent *event)
{
    // Only the key no control of the window took reaches the dialog itself, where Qt would reject.
    if (watched != parent() || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::Cancel))
        return false;
    key->accept();
    return true;
}

} // namespace plat
