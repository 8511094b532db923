#pragma once

#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/ChartFrameLayout.h"
#include "reports/collection_rate/RateChartLayout.h"

#include <array>
#include <vector>

namespace collection_rate {

// What the comparison windows' chart layout reads besides the geometry it rewrites.
struct ComparisonChartInput : ChartWindowInput
{
    // The last run's bars are on the chart (Shape1(0) shown).
    bool barsShown = false;
    // The last run's office count and rates (index i = office i).
    int officeCount = 0;
    std::vector<float> currentRates;
    std::vector<float> arrearsRates;
    // The captions' texts (officeTexts[i] is Label6(i), currentTexts[k] and arrearsTexts[k] text2(k)
    // and text4(k)) and the window's font they are measured in.
    std::vector<QString> officeTexts;
    std::vector<QString> currentTexts;
    std::vector<QString> arrearsTexts;
    QFont captionFont;
};

// Everything the comparison chart layout places, as it stands before and after a layout.
struct ComparisonChartGeometry
{
    double frame2Height = 0;
    TwipsRect stretchedTree; // TreeView1 (residential) or TreeView2 (commercial)
    TwipsRect picture4;
    TwipsRect chart;       // Picture1
    TwipsRect optionStrip; // Picture8
    TwipsRect titleBand;   // Label2(0)
    TwipsRect plotFrame;   // Frame1
    TwipsLine xAxis;       // Line1
    TwipsLine yAxis;       // Line2: Y1 the bottom end, Y2 the top end
    std::array<TwipsLine, 10> gridLines {}; // Line3(0..9), 10 % .. 100 %
    std::array<TwipsRect, 12> scaleLabels {}; // Label4(1..11); element 0 unused
    TwipsRect officeHeading; // Label6(0)
    QString officeHeadingText; // what Label6(0) shows: its title, or as much of it as has room
    // Per loaded element: officeCaptions[i] is Label6(i) (element 0 unused); currentBars[k],
    // arrearsBars[k], currentValues[k] and arrearsValues[k] are Shape1(k), Shape2(k), text2(k), text4(k).
    std::vector<TwipsRect> officeCaptions;
    std::vector<TwipsRect> currentBars;
    std::vector<TwipsRect> arrearsBars;
    std::vector<TwipsRect> currentValues;
    std::vector<TwipsRect> arrearsValues;
    int TenPercentHeight = 0;
    // How the office captions and the value captions are painted.
    CaptionStyle officeStyle;
    CaptionStyle valueStyle;

    // The parts the chart frame places; the office heading fixes the axis.
    ChartFrameParts frameParts();
};

// Lays the window out for its size: query frame and stretched tree, chart area beside the query
// panel or the toggle strip, plot frame, axes, grid lines, TenPercentHeight, the last run's bars and
// the scale labels. Each assignment stands alone: a size below zero, or a bar width under a pixel
// (SetBarWidth), is not applied and the element keeps its size. TenPercentHeight and the label step
// are rounded half to even. The bars are placed for the last run's office count, each height taken
// again from its stored rate.
ComparisonChartGeometry LayoutComparisonChart(const ComparisonChartInput &input, ComparisonChartGeometry geometry);

// The axis title Label6(0) as designed: at the axis's left end, this wide.
constexpr double OfficeHeadingWidth = 720;

// The axis title (input.officeTexts[0]) stands at the axis's left end where it keeps the caption gap
// short of the first office code's text; otherwise it ends there, cut with "…" where it has no room
// for all of it, and left out where it has none even for "…".
void FitOfficeHeading(const ComparisonChartInput &input, int count, ComparisonChartGeometry &geometry);

// Gives the office captions of offices 1 to count their place under their pair of bars and the value
// captions theirs over their bars (the arrears caption 50 to the right), as wide as the pair and the
// bar, and fits each row to its texts (FitCaptionRow): a row whose texts those boxes hold keeps them.
void FitComparisonCaptions(const ComparisonChartInput &input, int count, ComparisonChartGeometry &geometry);

// ---- the run's geometry ----

// The run's bar width for n offices: the half slot (X2 − X1) / n / 2, less 100 when it is at least
// 100, else less 50. Below 0 the axis cannot hold the offices.
double RunBarWidth(const TwipsLine &xAxis, int n);
// The layout's bar width: the half slot less 100 (may be below 0, then it is not applied).
double LayoutBarWidth(const TwipsLine &xAxis, int n);
// Office i's current bar Left: X1 + 200 i + 2 W (i − 1).
double OfficeBarLeft(const TwipsLine &xAxis, int i, double width);

// Where the run puts office i's bars, captions and office label.
struct OfficeBarPlacement
{
    TwipsRect currentBar;
    TwipsRect arrearsBar;
    TwipsRect currentValue; // its height kept from the caption
    TwipsRect arrearsValue;
    TwipsRect officeCaption; // its top and height kept from the label
};
OfficeBarPlacement PlaceOfficeBars(const TwipsLine &xAxis, int n, int i, float currentRate, float arrearsRate,
    int tenPercentHeight, const TwipsRect &currentValue, const TwipsRect &arrearsValue, const TwipsRect &officeCaption);

} // namespace collection_rate
