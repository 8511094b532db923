#pragma once

#include "reports/collection_rate/RateChartLayout.h"

#include <array>
#include <vector>

namespace collection_rate {

// What the period windows' chart layout reads besides the geometry it rewrites.
struct PeriodChartInput
{
    double scaleWidth = 0;  // the window's inner width
    double scaleHeight = 0; // the window's inner height
    double statusBarHeight = 0;
    bool queryPanelShown = true; // the toggle reads exactly "隐藏"
    double queryPanelRight = 0;  // Picture7 Left + Width
    double toggleStripRight = 0; // Picture6 Left + Width
    // The tree stops this much higher (arrears 100, current 0) and the condition box sits this far
    // below it (arrears 40, current 20).
    double treeShortening = 0;
    double conditionGap = 20;
    // The last run's bars are on the chart (Shape1(0) shown).
    bool barsShown = false;
    // The last run's period count and rates (index p = period p).
    int periodCount = 0;
    std::vector<float> rates;
};

// Everything the period chart layout places, as it stands before and after a layout.
struct PeriodChartGeometry
{
    double frame2Height = 0;
    TwipsRect tree;       // TreeView1
    TwipsRect conditions; // Picture4
    TwipsRect chart;      // Picture1
    TwipsRect modeStrip;  // Picture5
    TwipsRect titleBand;  // Label2(0)
    TwipsRect plotFrame;  // Frame1
    TwipsLine xAxis;      // Line1
    TwipsLine yAxis;      // Line2: Y1 the bottom end, Y2 the top end
    std::array<TwipsLine, 10> gridLines {};   // Line3(0..9), 10 % .. 100 %
    std::array<TwipsRect, 12> scaleLabels {}; // Label4(1..11); element 0 unused
    // periodCaptions[k] is Label6(k), element 0 the template; bars[k] and values[k] are Shape1(k) and
    // text2(k), the bar and value caption of period k + 1.
    std::vector<TwipsRect> periodCaptions;
    std::vector<TwipsRect> bars;
    std::vector<TwipsRect> values;
    int TenPercentHeight = 0;
};

// Lays a period window out for its size: query frame, tree and condition box, the chart area beside
// the query panel or the toggle strip, plot frame, axes, grid lines, TenPercentHeight, the last run's
// bars and the scale labels. Each assignment stands alone: a size below zero is not applied and the
// element keeps its size. TenPercentHeight and the label step are rounded half to even. The bars are
// placed for the last run's period count, every height again from its stored rate.
PeriodChartGeometry LayoutPeriodChart(const PeriodChartInput &input, PeriodChartGeometry geometry);

// The width of each of n bars on the axis: (X2 − X1) / n − 200; below 0 the axis cannot hold them.
double PeriodBarWidth(const TwipsLine &xAxis, int n);
// Period p's bar Left: X1 + 200 p + (p − 1) W.
double PeriodBarLeft(const TwipsLine &xAxis, int p, double width);

// Where the run puts period p's bar, its value caption (100 wider than the bar) and period caption.
struct PeriodBarPlacement
{
    TwipsRect bar;
    TwipsRect value;         // its height kept from the caption
    TwipsRect periodCaption; // its top, width and height kept from the label
};
PeriodBarPlacement PlacePeriodBar(const TwipsLine &xAxis, int n, int p, float rate, int tenPercentHeight,
    const TwipsRect &value, const TwipsRect &periodCaption);

} // namespace collection_rate
