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
// reports the frame it had before (none, or the maximised one). While that frame is reported, each
// frame that differs from the one the window was last placed with works the place out again; the
// first other frame is the one the window keeps, and settling ends with the place worked out with
// it. A window the user moved or sized, once the window system had shown it where it was placed,
// stays where the user put it: settling ends too.
class FrameSettling
{
public:
    // The place the program wants for the window, to be kept within the screen from now on, and the
    // frame the window system reports as the window leaves the state it was in.
    void start(const QRect &wanted, const QMargins &before);
    // The window left the state it was placed in (maximised or minimised again).
    void stop() { m_active = false; }
    bool active() const { return m_active; }

    // Where the window, now at `current`, goes now that the window system reports that frame, or
    // nothing when it stays where it is.
    std::optional<QRect> placeFor(const QMargins &frame, const QRect &available, const QRect &current);

private:
    QRect m_wanted;
    QMargins m_before;
    std::optional<QMargins> m_placedWith;
    QRect m_placedAt;
    // The window system has shown the window where it was last placed.
    bool m_shownThere = false;
    bool m_active = false;
};

} // namespace plat
