#include "reports/units/PiePanel.h"

#include "platform/ui/Twips.h"

#include <QPainter>

namespace units {

PiePanel::PiePanel(QWidget *parent)
    : QWidget(parent)
{
}

void PiePanel::setPie(const QString &caption, plat::VbColor captionColour, std::vector<PieSliceShape> slices)
{
    m_caption = caption;
    m_captionColour = captionColour;
    m_slices = std::move(slices);
    update();
}

void PiePanel::clearPie()
{
    m_caption.clear();
    m_slices.clear();
    update();
}

void PiePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double scale = 1.0 / plat::Twips::perPixel();
    p.save();
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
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
    if (!m_caption.isEmpty()) {
        p.setPen(plat::vbcolor::toQColor(m_captionColour));
        p.setFont(font());
        p.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
    }
}

} // namespace units
