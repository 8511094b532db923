/*
 * Installs an event filter, parented to one line edit, that queues selectAll whenever that box
 * gains focus. The filter never consumes the event, so the box still takes the focus normally.
 */
#include "platform/ui/SelectTextOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace plat {

SelectTextOnFocus::SelectTextOnFocus(QLineEdit *box)
    : QObject(box)
    , m_box(box)
{
    box->installEventFilter(this);
}

SelectTextOnFocus *SelectTextOnFocus::install(QLineEdit *box) { return new SelectTextOnFocus(box); }

bool SelectTextOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::FocusIn) {
        QLineEdit *box = m_box;
        // The box is the timer's context, so the queued call is dropped if the box is destroyed
        // first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return false;
}

} // namespace plat
