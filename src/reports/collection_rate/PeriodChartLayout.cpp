#include "reports/collection_rate/PeriodChartLayout.h"

#include "platform/ui/VbFormat.h"

#include <algorithm>

namespace collection_rate {

namespace {
// A size is applied only when it is not below zero.
void setSize(double &size, double value)
{
    if (value >= 0)
        size = value;
}

double barHeight(float rate, int tenPercentHeight)
{
    return LayoutBarHeight(plat::Money::fromDouble(double(rate)), tenPercentHeight);
}
} // namespace

double PeriodBarWidth(const TwipsLine &xAxis, int n) { return (xAxis.x2 - xAxis.x1) / n - 200; }

double PeriodBarLeft(const TwipsLine &xAxis, int p, double width)
{
    return xAxis.x1 + 200.0 * p + (p - 1) * width;
}

PeriodBarPlacement PlacePeriodBar(const TwipsLine &xAxis, int n, int p, float rate, int tenPercentHeight,
    const TwipsRect &value, const TwipsRect &periodCaption)
{
    const double w = PeriodBarWidth(xAxis, n);
    const double h = barHeight(rate, tenPercentHeight);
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
    const double Wc = in.scaleWidth;
    const double Hc = in.scaleHeight;
    const double S = in.statusBarHeight;

    // The query frame reaches 100 below the client area; the tree fills it above the condition box.
    setSize(g.frame2Height, Hc - S + 100);
    setSize(g.tree.height, g.frame2Height - g.tree.top - g.conditions.height - in.treeShortening);
    g.conditions.top = g.tree.top + g.tree.height + in.conditionGap;

    // The chart area beside the query panel, or beside the toggle strip while the panel is hidden,
    // up to the client area's right edge.
    g.chart.left = in.queryPanelShown ? in.queryPanelRight : in.toggleStripRight;
    setSize(g.chart.width, Wc - g.chart.left);
    setSize(g.chart.height, Hc - g.chart.top - S - 100);
    g.modeStrip.left = g.chart.left;
    setSize(g.modeStrip.width, g.chart.width);

    setSize(g.titleBand.width, g.chart.width);
    g.plotFrame.top = g.titleBand.top + g.titleBand.height;
    setSize(g.plotFrame.height, g.chart.height - g.plotFrame.top - 100 - g.titleBand.height);
    setSize(g.plotFrame.width, g.chart.width - g.plotFrame.left - 100);

    g.xAxis.x2 = g.plotFrame.width - 200;
    for (TwipsLine &line : g.gridLines)
        line.x2 = g.xAxis.x2 - 100;

    if (!g.periodCaptions.empty()) {
        TwipsRect &templ = g.periodCaptions.front();
        templ.top = g.plotFrame.height - templ.height - 200;
        for (TwipsRect &caption : g.periodCaptions)
            caption.top = templ.top;
        g.xAxis.y1 = g.xAxis.y2 = templ.top - 200;
        g.yAxis.y1 = g.plotFrame.height - templ.height - 400;
    }
    g.yAxis.y2 = g.plotFrame.top;

    g.TenPercentHeight = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10);
    for (int k = 0; k < 10; ++k)
        g.gridLines[size_t(k)].y1 = g.gridLines[size_t(k)].y2 = g.yAxis.y1 - double(k + 1) * g.TenPercentHeight;
    const int step = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10 - g.scaleLabels[11].height);

    // The last run's bars: widths for its period count, heights again from the stored rates.
    const int n = in.periodCount;
    if (in.barsShown && n > 0) {
        const double w = PeriodBarWidth(g.xAxis, n);
        const int last = std::min({ n, int(g.bars.size()), int(g.values.size()) });
        for (int p = 1; p <= last; ++p) {
            TwipsRect &bar = g.bars[size_t(p - 1)];
            setSize(bar.width, w);
            bar.left = PeriodBarLeft(g.xAxis, p, bar.width);
            if (p < int(g.periodCaptions.size()))
                g.periodCaptions[size_t(p)].left = bar.left - 50;
            const float rate = p < int(in.rates.size()) ? in.rates[size_t(p)] : 0.0f;
            bar.height = barHeight(rate, g.TenPercentHeight);
            bar.top = g.xAxis.y1 - bar.height;
            TwipsRect &value = g.values[size_t(p - 1)];
            value.top = bar.top - 200;
            value.left = bar.left;
            value.width = bar.width;
        }
    }

    // Scale labels one step apart below "100%", which never moves.
    for (int k = 2; k <= 11; ++k)
        g.scaleLabels[size_t(k)].top = g.scaleLabels[size_t(k - 1)].top + g.scaleLabels[size_t(k)].height + step;
    return g;
}

} // namespace collection_rate
