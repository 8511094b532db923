#include "platform/ui/FrameSettling.h"

#include <algorithm>

namespace plat {

QRect placeWithin(const QRect &inner, const QMargins &frame, const QRect &available)
{
    QRect placed(inner.topLeft(), inner.size().boundedTo((available - frame).size()));
    placed.moveTo(std::clamp(placed.x(), available.x() + frame.left(),
                      available.x() + available.width() - frame.right() - placed.width()),
        std::clamp(placed.y(), available.y() + frame.top(),
            available.y() + available.height() - frame.bottom() - placed.height()));
    return placed;
}

void FrameSettling::start(const QRect &wanted)
{
    m_wanted = wanted;
    m_placedWith.reset();
    m_active = true;
}

std::optional<QRect> FrameSettling::placeFor(const QMargins &frame, const QRect &available)
{
    if (!m_active || m_placedWith == frame)
        return std::nullopt;
    m_placedWith = frame;
    return placeWithin(m_wanted, frame, available);
}

} // namespace plat
