/*
 * Holds the position and font state shared by every backend and converts between the caller's unit
 * and twips. Each coordinate passes through toTwips before reaching the backend's drawText or
 * drawLine, and each measurement comes back through fromTwips. The font setters store the value
 * and then call fontChanged so a backend can rebuild its font.
 */
#include "platform/print/PrinterSurface.h"

#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"

#include <QStringList>

#include <algorithm>

namespace plat {

PrinterSurface::PrinterSurface()
    : m_fontName(QStringLiteral("宋体"))
{
}

PrinterSurface::~PrinterSurface() = default;

// Each mode maps to twips per unit; mode 6, for example, gives 1440/25.4 ≈ 56.69 twips per
// millimetre. Both fields are written only after the switch accepts the mode, so a refused mode
// changes nothing. m_x and m_y keep their numbers when the unit changes.
void PrinterSurface::setScaleMode(int mode)
{
    double perUnit = 0;
    switch (mode) {
    case 1:
        perUnit = 1.0;
        break;
    case 2:
        perUnit = 20.0;
        break;
    case 3:
        perUnit = Twips::perPixel();
        break;
    case 5:
        perUnit = 1440.0;
        break;
    case 6:
        perUnit = 1440.0 / 25.4;
        break;
    case 7:
        perUnit = 1440.0 / 2.54;
        break;
    default:
        throw PlatformError(err::InvalidProperty, QStringLiteral("Invalid property value"));
    }
    m_scaleMode = mode;
    m_twipsPerUnit = perUnit;
}

double PrinterSurface::scaleWidth() const { return fromTwips(pageWidthTwips()); }

double PrinterSurface::scaleHeight() const { return fromTwips(pageHeightTwips()); }

void PrinterSurface::setFontName(const QString &name)
{
    m_fontName = name;
    fontChanged();
}

void PrinterSurface::setFontSize(double points)
{
    // Zero and negative sizes are refused before anything is stored, so fontChanged never sees
    // them.
    if (points <= 0)
        throw PlatformError(err::InvalidProperty, QStringLiteral("Invalid property value"));
    m_fontSize = points;
    fontChanged();
}

void PrinterSurface::setFontBold(bool bold)
{
    m_fontBold = bold;
    fontChanged();
}

double PrinterSurface::textWidth(const QString &text) const
{
    double widest = 0;
    // Each line is measured on its own with carriage returns dropped, so "ab\r\ncdef" measures as
    // wide as "cdef".
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, measureWidthTwips(QString(line).remove(QLatin1Char('\r'))));
    return fromTwips(widest);
}

double PrinterSurface::textHeight(const QString &text) const
{
    // A trailing newline counts as one more line, so "a\n" measures two lines.
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    return fromTwips(lineHeightTwips() * double(lines));
}

void PrinterSurface::print(const QString &text)
{
    // An empty text draws nothing, but y still advances by one line height.
    if (!text.isEmpty())
        drawText(toTwips(m_x), toTwips(m_y), text);
    m_x = 0;
    m_y += textHeight(text);
}

void PrinterSurface::line(double x1, double y1, double x2, double y2)
{
    drawLine(toTwips(x1), toTwips(y1), toTwips(x2), toTwips(y2));
    m_x = x2;
    m_y = y2;
}

void PrinterSurface::resetPosition()
{
    m_x = 0;
    m_y = 0;
}

} // namespace plat
