#include "reports/collection_rate/ComparisonChartLayout.h"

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

    TwipsRect captionOver(const TwipsRect &bar, TwipsRect caption, double offset)
    {
        caption.top = bar.top - 200;
        caption.left = bar.left + offset;
        setSize(caption.width, bar.width);
        return caption;
    }

    float rateAt(const std::vector<float> &rates, int i)
    {
        return i >= 0 && i < int(rates.size()) ? rates[size_t(i)] : 0.0f;
    }
} // namespace

double RunBarWidth(const TwipsLine &xAxis, int n)
{
    const double h = (xAxis.x2 - xAxis.x1) / n / 2;
    return h >= 100 ? h - 100 : h - 50;
}

double LayoutBarWidth(const TwipsLine &xAxis, int n)
{
    return (xAxis.x2 - xAxis.x1) / n / 2 - 100;
}

double OfficeBarLeft(const TwipsLine &xAxis, int i, double width)
{
    return xAxis.x1 + 200.0 * i + 2 * width * (i - 1);
}

double ComparisonBarHeight(float rate, int tenPercentHeight)
{
    return LayoutBarHeight(plat::Money::fromDouble(double(rate)), tenPercentHeight);
}

OfficeBarPlacement PlaceOfficeBars(const TwipsLine &xAxis, int n, int i, float currentRate, float arrearsRate,
    int tenPercentHeight, const TwipsRect &currentValue, const TwipsRect &arrearsValue, const TwipsRect &officeCaption)
{
    const double w = RunBarWidth(xAxis, n);
    const double left = OfficeBarLeft(xAxis, i, w);
    OfficeBarPlacement p;
    const double h1 = ComparisonBarHeight(currentRate, tenPercentHeight);
    const double h2 = ComparisonBarHeight(arrearsRate, tenPercentHeight);
    p.currentBar = { left, xAxis.y1 - h1, w, h1 };
    p.arrearsBar = { left + w, xAxis.y1 - h2, w, h2 };
    p.currentValue = captionOver(p.currentBar, currentValue, 0);
    p.arrearsValue = captionOver(p.arrearsBar, arrearsValue, 50);
    p.officeCaption = officeCaption;
    p.officeCaption.left = left;
    p.officeCaption.width = 2 * w;
    return p;
}

ComparisonChartGeometry LayoutComparisonChart(const ComparisonChartInput &in, ComparisonChartGeometry g)
{
    const double Wc = in.scaleWidth;
    const double Hc = in.scaleHeight;
    const double S = in.statusBarHeight;

    // The query frame reaches 100 below the client area, as designed.
    setSize(g.frame2Height, Hc - S + 100);

    // The chart area beside the query panel, or beside the toggle strip while the panel is hidden,
    // up to the client area's right edge.
    g.chart.left = in.queryPanelShown ? in.queryPanelRight : in.toggleStripRight;
    setSize(g.chart.width, Wc - g.chart.left);
    setSize(g.chart.height, Hc - g.chart.top - S - 100);
    g.optionStrip.left = g.chart.left;
    setSize(g.optionStrip.width, g.chart.width);

    // The stretched tree fills the frame down to the input panel, which sits right under it.
    setSize(g.stretchedTree.height, g.frame2Height - g.stretchedTree.top - g.picture4.height - 20);
    g.picture4.top = g.stretchedTree.height + g.stretchedTree.top;

    setSize(g.titleBand.width, g.chart.width);
    g.plotFrame.top = g.titleBand.top + g.titleBand.height;
    setSize(g.plotFrame.height, g.chart.height - g.plotFrame.top - 100 - g.titleBand.height);
    setSize(g.plotFrame.width, g.chart.width - g.plotFrame.left - 100);

    g.xAxis.x2 = g.plotFrame.width - 200;
    for (TwipsLine &line : g.gridLines)
        line.x2 = g.xAxis.x2 - 100;

    g.officeHeading.top = g.plotFrame.height - g.officeHeading.height - 200;
    for (TwipsRect &caption : g.officeCaptions)
        caption.top = g.officeHeading.top;

    g.xAxis.y1 = g.xAxis.y2 = g.officeHeading.top - 200;
    g.yAxis.y1 = g.plotFrame.height - g.officeHeading.height - 400;
    g.yAxis.y2 = g.plotFrame.top;

    g.TenPercentHeight = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10);
    for (int i = 0; i < 10; ++i)
        g.gridLines[size_t(i)].y1 = g.gridLines[size_t(i)].y2 = g.yAxis.y1 - double(i + 1) * g.TenPercentHeight;

    const int step = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10 - g.scaleLabels[11].height);

    // The last run's bars: widths for its office count, heights again from the stored rates.
    const int n = in.officeCount;
    if (in.barsShown && n > 0) {
        const double w = LayoutBarWidth(g.xAxis, n);
        const int last = std::min({ n, int(g.currentBars.size()), int(g.arrearsBars.size()),
            int(g.currentValues.size()), int(g.arrearsValues.size()) });
        for (int k = 1; k <= last; ++k) {
            TwipsRect &b1 = g.currentBars[size_t(k - 1)];
            TwipsRect &b2 = g.arrearsBars[size_t(k - 1)];
            setSize(b1.width, w);
            setSize(b2.width, w);
            b1.left = OfficeBarLeft(g.xAxis, k, b1.width);
            b2.left = b1.left + b1.width;
            if (k < int(g.officeCaptions.size())) {
                TwipsRect &label = g.officeCaptions[size_t(k)];
                setSize(label.width, b1.width + b2.width);
                label.left = b1.left;
            }
            b1.height = ComparisonBarHeight(rateAt(in.currentRates, k), g.TenPercentHeight);
            b1.top = g.xAxis.y1 - b1.height;
            b2.height = ComparisonBarHeight(rateAt(in.arrearsRates, k), g.TenPercentHeight);
            b2.top = g.xAxis.y1 - b2.height;
            g.currentValues[size_t(k - 1)] = captionOver(b1, g.currentValues[size_t(k - 1)], 0);
            g.arrearsValues[size_t(k - 1)] = captionOver(b2, g.arrearsValues[size_t(k - 1)], 50);
        }
    }

    // Scale labels one step apart below "100%", which never moves.
    for (int i = 2; i <= 11; ++i)
        g.scaleLabels[size_t(i)].top = g.scaleLabels[size_t(i - 1)].top + g.scaleLabels[size_t(i)].height + step;

    return g;
}

} // namespace collection_rate
