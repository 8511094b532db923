/*
 * Draws a chart line between two twip points. setLine and setBorderWidth resize the widget to the
 * line's padded bounding box, and paintEvent draws the segment in the widget's own coordinates.
 */
#include "reports/collection_rate/ChartLine.h"

#include "platform/core/Twips.h"

#include <QPainter>

#include <algorithm>

namespace collection_rate {

ChartLine::ChartLine(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChartLine::setLine(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    place();
}

void ChartLine::setBorderWidth(int pixels)
{
    m_borderWidth = std::max(1, pixels);
    place();
}

void ChartLine::setBorderColor(plat::VbColor color)
{
    m_color = color;
    update();
}

void ChartLine::place()
{
    using plat::Twips;
    const int ax = Twips::toPixels(m_x1);
    const int ay = Twips::toPixels(m_y1);
    const int bx = Twips::toPixels(m_x2);
    const int by = Twips::toPixels(m_y2);
    const int pad = m_borderWidth;
    // Padding by the border width on each side plus one keeps a horizontal or vertical line
    // visible: pixel ends (0,0)-(10,0) with width 1 give a 13 by 3 box at (-1,-1).
    setGeometry(std::min(ax, bx) - pad, std::min(ay, by) - pad, std::abs(bx - ax) + 2 * pad + 1,
        std::abs(by - ay) + 2 * pad + 1);
    update();
}

void ChartLine::paintEvent(QPaintEvent *)
{
    using plat::Twips;
    QPainter p(this);
    QPen pen(plat::vbcolor::toQColor(m_color));
    pen.setWidth(m_borderWidth);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Subtracting the widget's position turns the parent-relative ends into local ones.
    const QPoint origin = pos();
    p.drawLine(QPoint(Twips::toPixels(m_x1), Twips::toPixels(m_y1)) - origin,
        QPoint(Twips::toPixels(m_x2), Twips::toPixels(m_y2)) - origin);
}

} // namespace collection_rate
