#pragma once

#include "reports/collection_rate/ChartFrameLayout.h"

#include <array>
#include <vector>

namespace collection_rate {

// What the trend windows' chart layout reads besides the geometry it rewrites; the query panel is
// Picture4.
struct TrendChartInput : PeriodBarChartInput
{
    bool hasTree = false; // the commercial window's charge item tree
};

// Everything the trend chart layout places, as it stands before and after a layout: besides the
// chart, the range box and (commercial) the charge item tree; the mode strip is Picture7.
struct TrendChartGeometry : PeriodBarChartGeometry
{
    TwipsRect rangeBox; // Picture5
    int ScaleStep = 0;
};

// Lays a trend window out for its size: query frame, range box and tree, then the chart frame, then
// the last run's bars for its period count, every height again from its stored rate (0 when not
// above 0), their captions fitted to their texts (FitPeriodBarCaptions). Each step stands alone: a
// size below zero, or a bar width under a pixel (SetBarWidth), is not applied and the element keeps
// its size.
TrendChartGeometry LayoutTrendChart(const TrendChartInput &input, TrendChartGeometry geometry);

// The width of each of n bars: (X2 − X1) / n − 200, at most 1000; below 0 the axis cannot hold them.
double TrendBarWidth(const TwipsLine &xAxis, int n);
// Period i's bar Left: X1 + 200 i + (i − 1) W.
double TrendBarLeft(const TwipsLine &xAxis, int i, double width);

// The period captions under their bars, as wide; the value captions from the bar's left, 200 wider
// than the bar after a layout and 100 wider after the run.
PeriodCaptionRule TrendCaptionPlaces(bool run);

// Where the run puts period i's bar, its value caption (100 wider than the bar) and period caption
// (the bar's left and width).
struct TrendBarPlacement
{
    TwipsRect bar;
    TwipsRect value;
    TwipsRect periodCaption;
};
TrendBarPlacement PlaceTrendBar(const TwipsLine &xAxis, int n, int i, float rate, int scaleStep, const TwipsRect &value,
    const TwipsRect &periodCaption);

} // namespace collection_rate
