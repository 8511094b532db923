/*
 * Paints a building's statistics pie and its caption on one panel, and fits the caption to the
 * panel's current width. setPie and clearPie store the parts and refit the caption; resize and
 * font changes refit it as well, so m_shown always matches the width and font that paintEvent
 * uses. The slices are held in twips and scaled to pixels once per paint, while the caption is
 * drawn afterwards in plain pixels.
 */
#include "reports/units/PiePanel.h"

#include "platform/core/Twips.h"
#include "platform/ui/CutCaption.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace units {

QString fitPieCaption(const QString &address, const QString &area, const QFontMetrics &metrics, int room)
{
    const QString whole = address + area;
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // left is the room the address may use once the area is kept whole: with room 100 px and an
    // area 40 px wide, the address is elided into 60 px.
    const int left = room - metrics.horizontalAdvance(area);
    // When the area alone is wider than the room, left is negative and is clamped to 0 before
    // elidedText sees it.
    const QString shortened = metrics.elidedText(address, Qt::ElideRight, std::max(0, left));
    // Where not even the ellipsis fits, the area alone.
    return (shortened.isEmpty() || metrics.horizontalAdvance(shortened) > left ? QString() : shortened) + area;
}

PiePanel::PiePanel(QWidget *parent)
    : QWidget(parent)
{
}

void PiePanel::setPie(const QString &address, const QString &area, plat::VbColor captionColour,
                      std::vector<PieSliceShape> slices)
{
    m_address = address;
    m_area = area;
    m_captionColour = captionColour;
    m_slices = std::move(slices);
    fitCaption();
    update();
}

void PiePanel::clearPie()
{
    m_address.clear();
    m_area.clear();
    m_slices.clear();
    fitCaption();
    update();
}

QRect PiePanel::captionBox() const
{
    return rect().adjusted(2, 1, -2, -1);
}

void PiePanel::fitCaption()
{
    // Measured with the widget's own font against the caption box rather than the whole panel, so
    // the text fits inside the margin that paintEvent draws it in.
    m_shown = fitPieCaption(m_address, m_area, QFontMetrics(font()), captionBox().width());
    plat::tipCutCaption(*this, m_shown, caption());
}

void PiePanel::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, so the new size is already in place when fitCaption reads the
    // box width.
    QWidget::resizeEvent(event);
    fitCaption();
}

void PiePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

void PiePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The slice polygons are in twips; scaling by one over twips-per-pixel maps them onto pixels.
    // save and restore keep that scale away from the caption, whose box is in pixels.
    const double scale = 1.0 / plat::Twips::perPixel();
    p.save();
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    // Slices are drawn in vector order, each side before its face, so a face lies over its own
    // side and later slices lie over earlier ones.
    for (const PieSliceShape &s : m_slices) {
        if (!s.side.isEmpty()) {
            p.setBrush(plat::vbcolor::toQColor(s.sideColour));
            p.drawPolygon(s.side);
        }
        if (!s.face.isEmpty()) {
            p.setBrush(plat::vbcolor::toQColor(s.faceColour));
            p.drawPolygon(s.face);
        }
    }
    p.restore();
    if (!m_shown.isEmpty()) {
        p.setPen(plat::vbcolor::toQColor(m_captionColour));
        p.setFont(font());
        p.drawText(captionBox(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_shown);
    }
}

} // namespace units
