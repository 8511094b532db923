#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

namespace plat {

// That place of a window (without its frame) moved and cut down as needed so that the window, with
// the window system's frame around it, lies within the available area.
QRect placeWithin(const QRect &inner, const QMargins &frame, const QRect &available);

// Keeps a window the program placed within the screen while the window system settles the frame it
// draws around it. The frame of a window shown as it is becomes known only some time after the
// window shows, or after it is first restored if it opened maximised: until then the window system
// reports the frame it had before (none, or the maximised one). Each time the reported frame differs
// from the one the window was last placed with, the place is worked out again with it; the same
// frame again (the user moving or sizing the window) changes nothing.
class FrameSettling
{
public:
    // The place the program wants for the window, to be kept within the screen from now on.
    void start(const QRect &wanted);
    // The window left the state it was placed in (maximised or minimised again).
    void stop() { m_active = false; }
    bool active() const { return m_active; }

    // Where the window goes now that the window system reports that frame, or nothing when that
    // frame has been taken into account already.
    std::optional<QRect> placeFor(const QMargins &frame, const QRect &available);

private:
    QRect m_wanted;
    std::optional<QMargins> m_placedWith;
    bool m_active = false;
};

} // namespace plat
