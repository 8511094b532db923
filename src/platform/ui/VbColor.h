#pragma once

#include <QColor>
#include <QtGlobal>

class QPalette;

namespace plat {

// A colour as the database and the forms store it: 0x00BBGGRR (red in the low byte), or a system
// colour 0x800000nn. Kept as the exact integer written so read-backs compare equal.
using VbColor = quint32;

namespace vbcolor {
constexpr VbColor Black = 0x000000;
constexpr VbColor White = 0xFFFFFF;
// System colours by index.
constexpr VbColor SysScrollBars = 0x80000000;
constexpr VbColor SysDesktop = 0x80000001;
constexpr VbColor SysWindowBackground = 0x80000005;
constexpr VbColor SysWindowText = 0x80000008;
constexpr VbColor SysHighlight = 0x8000000D;
constexpr VbColor SysHighlightText = 0x8000000E;
constexpr VbColor SysButtonFace = 0x8000000F;
constexpr VbColor SysButtonShadow = 0x80000010;
constexpr VbColor SysButtonText = 0x80000012;
constexpr VbColor Sys3DHighlight = 0x80000014;
constexpr VbColor SysApplicationWorkspace = 0x8000000C;

constexpr bool isSystem(VbColor c) { return (c & 0x80000000u) != 0; }
constexpr VbColor rgb(int r, int g, int b)
{
    return VbColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int red(VbColor c) { return int(c & 0xFF); }
constexpr int green(VbColor c) { return int((c >> 8) & 0xFF); }
constexpr int blue(VbColor c) { return int((c >> 16) & 0xFF); }

// System colours resolve through the palette (the application's when none is given).
QColor toQColor(VbColor c);
QColor toQColor(VbColor c, const QPalette &palette);
VbColor fromQColor(const QColor &c);
} // namespace vbcolor

} // namespace plat
