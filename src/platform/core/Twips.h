#pragma once

#include <QPointF>
#include <QRectF>

namespace plat {

// Positions and sizes are kept in twips (1440 per inch) and converted to pixels only at the edge.
class Twips
{
public:
    static constexpr double PerInch = 1440.0;

    // Logical dots per inch used for the conversions; 96 unless set (tests fix it, the app sets
    // the screen's logical dpi at start-up).
    static double dpi();
    static void setDpi(double dpi);

    static double perPixel() { return PerInch / dpi(); }
    static double fromPixels(double px) { return px * perPixel(); }
    static int toPixels(double twips);
    static double toPixelsF(double twips) { return twips / perPixel(); }
    static QRectF toPixels(const QRectF &twips);
    static QRectF fromPixels(const QRectF &px);
};

} // namespace plat
