/*
 * Paints a chart caption in one of three ways chosen by the row style. A caption is left out
 * entirely when a shown covering rate stacked above it overlaps it. setStyle stores the paint and
 * the font, and paintEvent checks coveredByARate before drawing anything.
 */
#include "reports/collection_rate/ChartCaption.h"

#include <QPainter>

#include <algorithm>

namespace collection_rate {

ChartCaption::ChartCaption(QWidget *parent)
    : QLabel(parent)
{
}

void ChartCaption::setStyle(const CaptionStyle &style, const QFont &windowFont)
{
    QFont f = windowFont;
    if (style.pointSize > 0)
        f.setPointSizeF(style.pointSize);
    // Setting the font only when it changed spares a needless relayout.
    if (f != font())
        setFont(f);
    if (style.paint != m_paint) {
        m_paint = style.paint;
        update();
    }
}

bool ChartCaption::coveredByARate() const
{
    if (!parentWidget())
        return false;
    // From the top down: a rate is painted unless a rate painted above it reaches over it, so a rate
    // left out hides nothing.
    const QObjectList &siblings = parentWidget()->children();
    const qsizetype self = siblings.indexOf(const_cast<ChartCaption *>(this));
    QList<QRect> painted;
    const auto overPainted = [&painted](const QRect &r) {
        return std::any_of(painted.cbegin(), painted.cend(), [&r](const QRect &p) { return p.intersects(r); });
    };
    for (qsizetype i = siblings.size() - 1; i > self; --i) {
        const auto *rate = dynamic_cast<const ChartCaption *>(siblings.at(i));
        // A rate that is itself overlapped by one above it is left out, so it covers nothing.
        if (rate && rate->m_covering && !rate->isHidden() && !overPainted(rate->geometry()))
            painted << rate->geometry();
    }
    return overPainted(geometry());
}

void ChartCaption::paintEvent(QPaintEvent *event)
{
    if (coveredByARate())
        return;
    if (m_paint == CaptionPaint::Level) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    if (m_paint == CaptionPaint::TwoLines) {
        const QStringList lines = CaptionLines(text(), m_paint);
        const int line = fontMetrics().height();
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QRect(0, i * line, width(), line), Qt::AlignHCenter | Qt::AlignTop, lines[i]);
        return;
    }
    // A quarter turn anticlockwise: the text reads upwards, centred in the box.
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

} // namespace collection_rate
