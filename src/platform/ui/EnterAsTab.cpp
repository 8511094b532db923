/*
 * Catches Return and Enter key presses on one box through an event filter parented to the box, so
 * the filter is deleted with it. Each press sends a Tab press to the box, which moves the focus
 * on; other events pass untouched.
 */
#include "platform/ui/EnterAsTab.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace plat {

EnterAsTab::EnterAsTab(QWidget *box, EnterKey enterKey)
    : QObject(box)
    , m_enterKey(enterKey)
{
    box->installEventFilter(this);
}

EnterAsTab *EnterAsTab::install(QWidget *box, EnterKey enterKey) { return new EnterAsTab(box, enterKey); }

void EnterAsTab::sendTab(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(from, &tab);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (auto *box = qobject_cast<QWidget *>(watched))
        sendTab(box);
    // With PassOn, the box still gets the Enter press, but only after the focus has already moved
    // on.
    return m_enterKey == EnterKey::Swallow;
}

} // namespace plat
