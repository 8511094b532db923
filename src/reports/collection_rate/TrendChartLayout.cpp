/*
 * Turns the x axis, the period count and the stored rates into twips rectangles for the trend
 * chart. A run places one bar at a time with PlaceTrendBar. A resize goes through
 * LayoutTrendChart, which lays out the chart frame before it rebuilds every loaded bar from the
 * frame's scale step. Both use TrendBarWidth and TrendBarLeft, so a bar lands in the same spot
 * either way.
 */
#include "reports/collection_rate/TrendChartLayout.h"

#include "reports/collection_rate/ChartFrameLayout.h"

#include <algorithm>

namespace collection_rate {

// Example: an axis 12415 long with 12 periods gives 12415 / 12 − 200 ≈ 834.6, and with 5 periods
// the 2283 is cut to 1000.
double TrendBarWidth(const TwipsLine &xAxis, int n) { return std::min((xAxis.x2 - xAxis.x1) / n - 200, 1000.0); }

// i counts from 1 and a 200 gap comes before each bar, so bar 1 starts at X1 + 200 and bar 2 at X1
// + 400 + W.
double TrendBarLeft(const TwipsLine &xAxis, int i, double width) { return xAxis.x1 + 200.0 * i + (i - 1) * width; }

PeriodCaptionRule TrendCaptionPlaces(bool run) { return { 0, true, run ? 100.0 : 200.0 }; }

TrendBarPlacement PlaceTrendBar(const TwipsLine &xAxis, int n, int i, float rate, int scaleStep, const TwipsRect &value,
    const TwipsRect &periodCaption)
{
    const double w = TrendBarWidth(xAxis, n);
    const double h = LayoutBarHeight(rate, scaleStep);
    TrendBarPlacement r;
    // The top is y1 minus the height, so the bar's foot stands on the axis whatever its rate.
    r.bar = { TrendBarLeft(xAxis, i, w), xAxis.y1 - h, w, h };
    r.value = value;
    r.value.top = r.bar.top - 200;
    r.value.left = r.bar.left;
    r.value.width = w + 100;
    r.periodCaption = periodCaption;
    r.periodCaption.left = r.bar.left;
    r.periodCaption.width = w;
    return r;
}

TrendChartGeometry LayoutTrendChart(const TrendChartInput &in, TrendChartGeometry g)
{
    // The query frame reaches 40 below the panel; the range box ends flush with the panel's foot and
    // the commercial tree fills the frame down to it.
    SetLayoutSize(g.frame2Height, in.scaleHeight - in.statusBarHeight + 100);
    if (in.hasTree)
        SetLayoutSize(g.tree.height, g.frame2Height - g.tree.top - g.rangeBox.height);
    g.rangeBox.top = g.frame2Height - g.rangeBox.height - 40;

    const ChartFrameInput frame = ChartFrameInputOf(in, 100);
    // The scale step has to come from the frame layout before any bar height below is computed
    // from it.
    g.ScaleStep = LayoutChartFrame(frame, g.frameParts());

    // The last run's bars for its own period count, whatever the boxes hold now.
    const int n = in.periodCount;
    if (in.barsShown && n > 0) {
        const double w = TrendBarWidth(g.xAxis, n);
        // Only periods that have both a loaded bar and a loaded value caption are touched.
        const int last = std::min({ n, int(g.bars.size()), int(g.values.size()) });
        for (int i = 1; i <= last; ++i) {
            TwipsRect &bar = g.bars[size_t(i - 1)];
            // SetBarWidth can keep the old width, so Left and the captions follow bar.width rather
            // than w.
            SetBarWidth(bar.width, w);
            bar.left = TrendBarLeft(g.xAxis, i, bar.width);
            // Period captions and rates are indexed by the period number i, while bars and value
            // captions use i − 1.
            if (i < int(g.periodCaptions.size())) {
                g.periodCaptions[size_t(i)].width = bar.width;
                g.periodCaptions[size_t(i)].left = bar.left;
            }
            // A period with no stored rate is drawn at height 0.
            const float rate = i < int(in.rates.size()) ? in.rates[size_t(i)] : 0.0f;
            bar.height = LayoutBarHeight(rate, g.ScaleStep);
            bar.top = g.xAxis.y1 - bar.height;
            TwipsRect &value = g.values[size_t(i - 1)];
            value.top = bar.top - 200;
            value.left = bar.left;
            value.width = bar.width + 200;
        }
        FitPeriodBarCaptions(in, TrendCaptionPlaces(false), last, g);
    }
    return g;
}

} // namespace collection_rate
