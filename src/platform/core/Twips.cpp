/*
 * Converts twips to and from pixels through one process-wide dpi value. It stays 96 until setDpi
 * is given a positive one.
 */
#include "platform/core/Twips.h"

#include <cmath>

namespace plat {

namespace {
double g_dpi = 96.0;
}

double Twips::dpi()
{
    return g_dpi;
}

void Twips::setDpi(double dpi)
{
    // Zero or negative values are ignored, so perPixel never divides by zero.
    if (dpi > 0)
        g_dpi = dpi;
}

int Twips::toPixels(double twips)
{
    // At 96 dpi a pixel is 15 twips: 22 twips gives 1.47, rounded to 1, and 23 gives 2.
    return static_cast<int>(std::lround(twips / perPixel()));
}

QRectF Twips::toPixels(const QRectF &t)
{
    const double k = perPixel();
    return QRectF(t.x() / k, t.y() / k, t.width() / k, t.height() / k);
}

QRectF Twips::fromPixels(const QRectF &p)
{
    const double k = perPixel();
    return QRectF(p.x() * k, p.y() * k, p.width() * k, p.height() * k);
}

} // namespace plat
