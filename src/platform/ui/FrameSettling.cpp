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

void FrameSettling::start(const QRect &wanted, const QMargins &before)
{
    m_wanted = wanted;
    m_before = before;
    m_placedWith.reset();
    m_shownThere = false;
    m_active = true;
}

std::optional<QRect> FrameSettling::placeFor(const QMargins &frame, const QRect &available, const QRect &current)
{
    if (!m_active)
        return std::nullopt;
    if (m_placedWith) {
        // Until the window system has shown the window where it was placed, a place of its own is
        // its restoring still under way; after that, another place is the user's.
        if (current == m_placedAt) {
            m_shownThere = true;
        } else if (m_shownThere) {
            m_active = false;
            return std::nullopt;
        }
    }
    if (m_placedWith == frame)
        return std::nullopt;
    m_placedWith = frame;
    m_placedAt = placeWithin(m_wanted, frame, available);
    m_shownThere = m_placedAt == current;
    if (frame != m_before)
        m_active = false;
    return m_placedAt;
}

} // namespace plat
