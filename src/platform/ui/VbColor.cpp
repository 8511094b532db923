/*
 * Converts stored colour integers to QColor, resolving system colours through palette roles, and
 * converts QColor back to plain RGB.
 */
#include "platform/ui/VbColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace plat::vbcolor {

QColor toQColor(VbColor c)
{
    return toQColor(c, QGuiApplication::palette());
}

QColor toQColor(VbColor c, const QPalette &p)
{
    // Plain colours take red, green and blue from the low three bytes, e.g. 0x0000FF gives pure
    // red.
    if (!isSystem(c))
        return QColor(red(c), green(c), blue(c));
    // Only the low byte picks the role; indexes not listed fall back to the window colour.
    switch (c & 0xFF) {
    case 0x00:
        return p.color(QPalette::Mid);
    case 0x01:
        return p.color(QPalette::Dark);
    case 0x05:
        return p.color(QPalette::Base);
    case 0x08:
        return p.color(QPalette::Text);
    case 0x0C:
        return p.color(QPalette::Mid);
    case 0x0D:
        return p.color(QPalette::Highlight);
    case 0x0E:
        return p.color(QPalette::HighlightedText);
    case 0x0F:
        return p.color(QPalette::Button);
    case 0x10:
        return p.color(QPalette::Dark);
    case 0x12:
        return p.color(QPalette::ButtonText);
    case 0x14:
        return p.color(QPalette::Light);
    default:
        return p.color(QPalette::Window);
    }
}

VbColor fromQColor(const QColor &c)
{
    // Alpha is dropped, and rgb masks to 24 bits, so the result is never a system colour.
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace plat::vbcolor
