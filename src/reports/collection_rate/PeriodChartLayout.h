#pragma once

#include "reports/collection_rate/ChartFrameLayout.h"

#include <array>
#include <vector>

namespace collection_rate {

// What the period windows' chart layout reads besides the geometry it rewrites; the query panel is
// Picture7.
struct PeriodChartInput : PeriodBarChartInput
{
    // The tree stops this much higher (arrears 100, current 0) and the condition box sits this far
    // below it (arrears 40, current 20).
    double treeShortening = 0;
    double conditionGap = 20;
};

// Everything the period chart layout places, as it stands before and after a layout: besides the
// chart, the office tree and the condition box under it; the mode strip is Picture5.
struct PeriodChartGeometry : PeriodBarChartGeometry
{
    TwipsRect conditions; // Picture4
    int TenPercentHeight = 0;
};

// Lays a period window out for its size: query frame, tree and condition box, the chart area beside
// the query panel or the toggle strip, plot frame, axes, grid lines, TenPercentHeight, the last run's
// bars and the scale labels. Each assignment stands alone: a size below zero, or a bar width under a
// pixel (SetBarWidth), is not applied and the element keeps its size. TenPercentHeight and the label
// step are rounded half to even. The bars are placed for the last run's period count, every height
// again from its stored rate, and their captions fitted to their texts (FitPeriodBarCaptions).
PeriodChartGeometry LayoutPeriodChart(const PeriodChartInput &input, PeriodChartGeometry geometry);

// The width of each of n bars on the axis: (X2 − X1) / n − 200; below 0 the axis cannot hold them.
double PeriodBarWidth(const TwipsLine &xAxis, int n);
// Period p's bar Left: X1 + 200 p + (p − 1) W.
double PeriodBarLeft(const TwipsLine &xAxis, int p, double width);

// The period captions 50 left of their bars, as wide as the template; the value captions as wide as
// their bars after a layout, 100 wider after the run.
PeriodCaptionRule PeriodCaptionPlaces(bool run);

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
