/*
 * Emits clicked() only for a left press followed by a left release inside the label. The press
 * flag is cleared on every release, and the base QLabel handlers still run before the signal.
 */
#include "reports/collection_rate/ClickableLabel.h"

#include <QMouseEvent>

namespace collection_rate {

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace collection_rate
