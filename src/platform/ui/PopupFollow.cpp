/*
 * Moves a shown popup by the same distance its box moves on the screen. follow records the box's
 * screen position and filters Move events on the box and on each parent up to its window. Hiding
 * the popup removes every filter.
 */
#include "platform/ui/PopupFollow.h"

#include <QEvent>
#include <QWidget>

namespace plat {

PopupFollow::PopupFollow(QWidget *box)
    : QObject(box)
    , m_box(box)
{
}

void PopupFollow::follow(QWidget *popup)
{
    stop();
    m_popup = popup;
    m_anchor = m_box->mapToGlobal(QPoint());
    popup->installEventFilter(this);
    for (QWidget *w = m_box; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool PopupFollow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_popup) {
        if (watched == m_popup && event->type() == QEvent::Hide)
            stop();
        else if (watched != m_popup && event->type() == QEvent::Move)
            keepUnder();
    }
    return QObject::eventFilter(watched, event);
}

void PopupFollow::keepUnder()
{
    const QPoint now = m_box->mapToGlobal(QPoint());
    // Example: the box moves on screen from (100,200) to (100,150), so the popup moves up by 50
    // and the new anchor makes the next shift relative to there.
    m_popup->move(m_popup->pos() + now - m_anchor);
    m_anchor = now;
}

void PopupFollow::stop()
{
    if (m_popup)
        m_popup->removeEventFilter(this);
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    m_popup = nullptr;
}

} // namespace plat
