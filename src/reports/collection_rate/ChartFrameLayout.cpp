#include "reports/collection_rate/ChartFrameLayout.h"

#include "platform/ui/VbFormat.h"

namespace collection_rate {

void SetLayoutSize(double &size, double value)
{
    if (value >= 0)
        size = value;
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
    SetLayoutSize(g.chart.height, in.scaleHeight - g.chart.top - in.statusBarHeight - 100);
    g.strip.left = g.chart.left;
    SetLayoutSize(g.strip.width, g.chart.width);

    SetLayoutSize(g.titleBand.width, g.chart.width);
    g.plotFrame.top = g.titleBand.top + g.titleBand.height;
    SetLayoutSize(g.plotFrame.height, g.chart.height - g.plotFrame.top - in.plotBottomGap);
    SetLayoutSize(g.plotFrame.width, g.chart.width - g.plotFrame.left - 100);

    g.xAxis.x2 = g.plotFrame.width - 200;
    for (TwipsLine &line : g.gridLines)
        line.x2 = g.xAxis.x2 - 100;

    if (g.captionTemplate) {
        TwipsRect &templ = *g.captionTemplate;
        templ.top = g.plotFrame.height - templ.height - 200;
        if (g.captionRow) {
            for (TwipsRect &caption : *g.captionRow)
                caption.top = templ.top;
        }
        g.xAxis.y1 = g.xAxis.y2 = templ.top - 200;
        g.yAxis.y1 = g.plotFrame.height - templ.height - 400;
    }
    g.yAxis.y2 = g.plotFrame.top;

    const int tenPercent = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10);
    for (int k = 0; k < 10; ++k)
        g.gridLines[size_t(k)].y1 = g.gridLines[size_t(k)].y2 = g.yAxis.y1 - double(k + 1) * tenPercent;

    const int step = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10 - g.scaleLabels[11].height);
    for (int k = 2; k <= 11; ++k)
        g.scaleLabels[size_t(k)].top = g.scaleLabels[size_t(k - 1)].top + g.scaleLabels[size_t(k)].height + step;
    return tenPercent;
}

ChartFrameParts PeriodBarChartGeometry::frameParts()
{
    return { chart, modeStrip, titleBand, plotFrame, xAxis, yAxis, gridLines, scaleLabels,
        periodCaptions.empty() ? nullptr : &periodCaptions.front(), &periodCaptions };
}

} // namespace collection_rate
