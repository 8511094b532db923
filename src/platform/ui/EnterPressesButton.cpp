/*
 * A program-wide event filter makes a plain Return or Enter on a push button click it, and
 * swallows the key.
 */
#include "platform/ui/EnterPressesButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace plat {

void EnterPressesButton::install()
{
    static QPointer<EnterPressesButton> installed;
    QCoreApplication *app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = new EnterPressesButton(app);
    app->installEventFilter(installed);
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Only the keypad flag may come with the key, so Shift+Enter, Ctrl+Enter and the like pass on
    // untouched.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button)
        return false;
    if (!key->isAutoRepeat() && button->isEnabled())
        button->click();
    // Auto-repeats and presses on a disabled button are still swallowed, so they reach nothing
    // else.
    return true;
}

} // namespace plat
