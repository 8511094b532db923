/*
 * Picks the chart caption font by shrinking the window font in half-point steps until two sample
 * month texts fit their design widths.
 */
#include "reports/collection_rate/ChartCaptionFont.h"

#include "platform/ui/Fonts.h"

namespace collection_rate {

namespace {
    constexpr double NarrowCaption = 240; // 1月 .. 9月
    constexpr double WideCaption = 330; // 10月 .. 12月
    constexpr double SmallestSize = 5;
} // namespace

QFont ChartCaptionFont(const QFont &windowFont)
{
    QFont f = windowFont;
    // A pixel-sized font has no point size, so the search then starts at 9: it tries 9, 8.5 … 5.5
    // and otherwise falls back to 5.
    double size = windowFont.pointSizeF() > 0 ? windowFont.pointSizeF() : 9;
    for (; size > SmallestSize; size -= 0.5) {
        f.setPointSizeF(size);
        const plat::FontMeasurer m(f);
        if (m.textWidth(QStringLiteral("1月")) <= NarrowCaption && m.textWidth(QStringLiteral("10月")) <= WideCaption)
            return f;
    }
    f.setPointSizeF(SmallestSize);
    return f;
}

} // namespace collection_rate
