#include "reports/collection_rate/PeriodChartLayout.h"

#include "reports/collection_rate/ChartFrameLayout.h"

#include <algorithm>

namespace collection_rate {

double PeriodBarWidth(const TwipsLine &xAxis, int n) { return (xAxis.x2 - xAxis.x1) / n - 200; }

double PeriodBarLeft(const TwipsLine &xAxis, int p, double width)
{
    return xAxis.x1 + 200.0 * p + (p - 1) * width;
}

PeriodCaptionRule PeriodCaptionPlaces(bool run) { return { -50, false, run ? 100.0 : 0.0 }; }

PeriodBarPlacement PlacePeriodBar(const TwipsLine &xAxis, int n, int p, float rate, int tenPercentHeight,
    const TwipsRect &value, const TwipsRect &periodCaption)
{
    const double w = PeriodBarWidth(xAxis, n);
    const double h = LayoutBarHeight(rate, tenPercentHeight);
    PeriodBarPlacement r;
    r.bar = { PeriodBarLeft(xAxis, p, w), xAxis.y1 - h, w, h };
    r.value = value;
    r.value.top = r.bar.top - 200;
    r.value.left = r.bar.left;
    r.value.width = w + 100;
    r.periodCaption = periodCaption;
    r.periodCaption.left = r.bar.left - 50;
    return r;
}

PeriodChartGeometry LayoutPeriodChart(const PeriodChartInput &in, PeriodChartGeometry g)
{
    // The query frame reaches 100 below the client area; the tree fills it above the condition box.
    SetLayoutSize(g.frame2Height, in.scaleHeight - in.statusBarHeight + 100);
    SetLayoutSize(g.tree.height, g.frame2Height - g.tree.top - g.conditions.height - in.treeShortening);
    g.conditions.top = g.tree.top + g.tree.height + in.conditionGap;

    // The chart area beside the query panel, or beside the toggle strip while the panel is hidden;
    // the plot frame stops the title band's height higher still.
    const ChartFrameInput frame = ChartFrameInputOf(in, 100 + g.titleBand.height);
    g.TenPercentHeight = LayoutChartFrame(frame, g.frameParts());

    // The last run's bars: widths for its period count, heights again from the stored rates.
    const int n = in.periodCount;
    if (in.barsShown && n > 0) {
        const double w = PeriodBarWidth(g.xAxis, n);
        const int last = std::min({ n, int(g.bars.size()), int(g.values.size()) });
        for (int p = 1; p <= last; ++p) {
            TwipsRect &bar = g.bars[size_t(p - 1)];
            SetBarWidth(bar.width, w);
            bar.left = PeriodBarLeft(g.xAxis, p, bar.width);
            if (p < int(g.periodCaptions.size()))
                g.periodCaptions[size_t(p)].left = bar.left - 50;
            const float rate = p < int(in.rates.size()) ? in.rates[size_t(p)] : 0.0f;
            bar.height = LayoutBarHeight(rate, g.TenPercentHeight);
            bar.top = g.xAxis.y1 - bar.height;
            TwipsRect &value = g.values[size_t(p - 1)];
            value.top = bar.top - 200;
            value.left = bar.left;
            value.width = bar.width;
        }
        FitPeriodBarCaptions(in, PeriodCaptionPlaces(false), last, g);
    }
    return g;
}

} // namespace collection_rate
