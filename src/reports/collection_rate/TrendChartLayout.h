#pragma once

#include "reports/collection_rate/RateChartLayout.h"

#include <array>
#include <vector>

namespace collection_rate {

// What the trend windows' chart layout reads besides the geometry it rewrites.
struct TrendChartInput
{
    double scaleWidth = 0; // the window's inner width
    double scaleHeight = 0; // the window's inner height
    double statusBarHeight = 0;
    bool queryPanelShown = true; // the toggle reads exactly "隐藏"
    double queryPanelRight = 0; // Picture4 Left + Width
    double toggleStripRight = 0; // Picture6 Left + Width
    bool hasTree = false; // the commercial window's charge item tree
    // The last run's bars are on the chart (Shape1(0) shown).
    bool barsShown = false;
    // The last run's period count and rates (index i = period i).
    int periodCount = 0;
    std::vector<float> rates;
};

// Everything the trend chart layout places, as it stands before and after a layout.
struct TrendChartGeometry
{
    double frame2Height = 0;
    TwipsRect tree; // TreeView1 (commercial)
    TwipsRect rangeBox; // Picture5
    TwipsRect chart; // Picture1
    TwipsRect modeStrip; // Picture7
    TwipsRect titleBand; // Label2(0)
    TwipsRect plotFrame; // Frame1
    TwipsLine xAxis; // Line1
    TwipsLine yAxis; // Line2: Y1 the bottom end, Y2 the top end
    std::array<TwipsLine, 10> gridLines {}; // Line3(0..9), 10 % .. 100 %
    std::array<TwipsRect, 12> scaleLabels {}; // Label4(1..11); element 0 unused
    // periodCaptions[i] is Label6(i), element 0 the template; bars[k] and values[k] are Shape1(k) and
    // text2(k), the bar and value caption of period k + 1.
    std::vector<TwipsRect> periodCaptions;
    std::vector<TwipsRect> bars;
    std::vector<TwipsRect> values;
    int ScaleStep = 0;
};

// Lays a trend window out for its size: query frame, range box and tree, then the chart frame, then
// the last run's bars for its period count, every height again from its stored rate (0 when not
// above 0). Each step stands alone: a size below zero is not applied and the element keeps its size.
TrendChartGeometry LayoutTrendChart(const TrendChartInput &input, TrendChartGeometry geometry);

// The width of each of n bars: (X2 − X1) / n − 200, at most 1000; below 0 the axis cannot hold them.
double TrendBarWidth(const TwipsLine &xAxis, int n);
// Period i's bar Left: X1 + 200 i + (i − 1) W.
double TrendBarLeft(const TwipsLine &xAxis, int i, double width);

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
