/*
 * Lays out the parts shared by the collection-rate bar charts, in twips, writing through
 * references straight into the caller's geometry. ChartFrameInputOf picks the chart's left edge,
 * and LayoutChartFrame places the frame, axes, grid and scale. FitPeriodBarCaptions reads the axis
 * level and plot frame height that LayoutChartFrame writes, so it belongs after it.
 */
#include "reports/collection_rate/ChartFrameLayout.h"

#include "platform/core/Twips.h"
#include "platform/core/VbFormat.h"

#include <algorithm>

namespace collection_rate {

void SetLayoutSize(double &size, double value)
{
    if (value >= 0)
        size = value;
}

bool NarrowerThanAPixel(double twips) { return twips < plat::Twips::perPixel(); }

void SetBarWidth(double &width, double value)
{
    if (!NarrowerThanAPixel(value))
        width = value;
}

ChartFrameInput ChartFrameInputOf(const ChartWindowInput &in, double plotBottomGap)
{
    ChartFrameInput frame;
    frame.scaleWidth = in.scaleWidth;
    frame.scaleHeight = in.scaleHeight;
    frame.statusBarHeight = in.statusBarHeight;
    frame.chartLeft = in.queryPanelShown ? in.queryPanelRight : in.toggleStripRight;
    frame.plotBottomGap = plotBottomGap;
    return frame;
}

int LayoutChartFrame(const ChartFrameInput &in, const ChartFrameParts &g)
{
    g.chart.left = in.chartLeft;
    SetLayoutSize(g.chart.width, in.scaleWidth - g.chart.left);
    // Example: scale height 6000, chart top 500 and status bar 300 give 5100; a negative result
    // leaves the old height.
    SetLayoutSize(g.chart.height, in.scaleHeight - g.chart.top - in.statusBarHeight - 100);
    g.strip.left = g.chart.left;
    SetLayoutSize(g.strip.width, g.chart.width);

    SetLayoutSize(g.titleBand.width, g.chart.width);
    g.plotFrame.top = g.titleBand.top + g.titleBand.height;
    // The plot frame starts under the title band, so the band must be placed first.
    SetLayoutSize(g.plotFrame.height, g.chart.height - g.plotFrame.top - in.plotBottomGap);
    SetLayoutSize(g.plotFrame.width, g.chart.width - g.plotFrame.left - 100);

    g.xAxis.x2 = g.plotFrame.width - 200;
    for (TwipsLine &line : g.gridLines)
        line.x2 = g.xAxis.x2 - 100;

    if (g.captionTemplate) {
        TwipsRect &templ = *g.captionTemplate;
        // The template sits 200 above the plot frame's foot and the x axis 200 above the template;
        // the y axis' bottom end, plot height − template height − 400, lands on the same level.
        templ.top = g.plotFrame.height - templ.height - 200;
        if (g.captionRow) {
            for (TwipsRect &caption : *g.captionRow)
                caption.top = templ.top;
        }
        g.xAxis.y1 = g.xAxis.y2 = templ.top - 200;
        g.yAxis.y1 = g.plotFrame.height - templ.height - 400;
    }
    g.yAxis.y2 = g.plotFrame.top;

    // y1 must be final before this: with y1 = 4000 and y2 = 1000 the step is 300 and the grid
    // lines stand at 3700, 3400 … 1000.
    const int tenPercent = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10);
    for (int k = 0; k < 10; ++k)
        g.gridLines[size_t(k)].y1 = g.gridLines[size_t(k)].y2 = g.yAxis.y1 - double(k + 1) * tenPercent;

    // Label 1 stays put and each next top is the previous top plus its own height plus the gap:
    // with heights 200 and a tenth of 300 the gap is 100, so labels stand 300 apart.
    const int step = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10 - g.scaleLabels[11].height);
    for (int k = 2; k <= 11; ++k)
        g.scaleLabels[size_t(k)].top = g.scaleLabels[size_t(k - 1)].top + g.scaleLabels[size_t(k)].height + step;
    return tenPercent;
}

void FitPeriodBarCaptions(
    const PeriodBarChartInput &in, const PeriodCaptionRule &rule, int count, PeriodBarChartGeometry &g)
{
    if (g.periodCaptions.empty())
        return;
    // Element 0 of periodCaptions is the template, so at most size − 1 bars get captions.
    count = std::min({ count, int(g.bars.size()), int(g.values.size()), int(g.periodCaptions.size()) - 1 });
    const TwipsRect templ = g.periodCaptions.front();
    std::vector<RowCaption> periods;
    std::vector<RowCaption> values;
    for (int p = 1; p <= count; ++p) {
        const TwipsRect &bar = g.bars[size_t(p - 1)];
        const double centre = bar.left + bar.width / 2;
        const TwipsRect period { bar.left + rule.periodOffset, templ.top,
            rule.periodAsWideAsBar ? bar.width : templ.width, templ.height };
        const TwipsRect value { bar.left, bar.top - 200, bar.width + rule.valueExtra, rule.valueHeight };
        // Period texts are indexed from 1 like their captions, value texts from 0 like their bars;
        // a missing text is empty.
        periods.push_back(
            { size_t(p) < in.periodTexts.size() ? in.periodTexts[size_t(p)] : QString(), centre, period });
        values.push_back(
            { size_t(p - 1) < in.valueTexts.size() ? in.valueTexts[size_t(p - 1)] : QString(), centre, value });
    }
    const CaptionMetrics metrics(in.captionFont);
    const CaptionRowFit periodFit = FitCaptionRow(periods, { true, g.xAxis.y1, g.plotFrame.height, true }, metrics);
    const CaptionRowFit valueFit = FitCaptionRow(values, { false, 0, 0, false }, metrics);
    for (int p = 1; p <= count; ++p) {
        g.periodCaptions[size_t(p)] = periodFit.boxes[size_t(p - 1)];
        g.values[size_t(p - 1)] = valueFit.boxes[size_t(p - 1)];
    }
    g.periodStyle = periodFit.style;
    g.valueStyle = valueFit.style;
}

ChartFrameParts PeriodBarChartGeometry::frameParts()
{
    return { chart, modeStrip, titleBand, plotFrame, xAxis, yAxis, gridLines, scaleLabels,
        periodCaptions.empty() ? nullptr : &periodCaptions.front(), &periodCaptions };
}

} // namespace collection_rate
