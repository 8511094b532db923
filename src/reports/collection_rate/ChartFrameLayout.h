#pragma once

#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/RateChartLayout.h"

#include <QFont>
#include <QString>

#include <array>
#include <vector>

namespace collection_rate {

// What the chart frame of a bar chart window reads: the inner area, the status bar, where the chart
// area starts and how far short of the chart area's foot the plot frame stops.
struct ChartFrameInput
{
    double scaleWidth = 0;
    double scaleHeight = 0;
    double statusBarHeight = 0;
    double chartLeft = 0; // right of the query panel, or of the toggle strip while it is hidden
    double plotBottomGap = 100; // plot frame height = chart height − plot top − this
};

// The parts of a window's chart that every collection-rate chart places alike. The caption template
// is the caption under the axis whose top fixes the axis; the row captions are kept level with it.
struct ChartFrameParts
{
    TwipsRect &chart; // Picture1
    TwipsRect &strip; // the mode or option strip above the chart
    TwipsRect &titleBand; // Label2(0)
    TwipsRect &plotFrame; // Frame1
    TwipsLine &xAxis; // Line1
    TwipsLine &yAxis; // Line2: Y1 the bottom end, Y2 the top end
    std::array<TwipsLine, 10> &gridLines; // Line3(0..9), 10 % .. 100 %
    std::array<TwipsRect, 12> &scaleLabels; // Label4(1..11); element 0 unused
    TwipsRect *captionTemplate = nullptr; // none: the axes keep their levels
    std::vector<TwipsRect> *captionRow = nullptr;
};

// What a window with one bar per period (the period and the trend windows) gives its chart layout
// besides the geometry the layout rewrites.
struct PeriodBarChartInput : ChartWindowInput
{
    // The last run's bars are on the chart (Shape1(0) shown).
    bool barsShown = false;
    // The last run's period count and rates (index i = period i).
    int periodCount = 0;
    std::vector<float> rates;
    // The captions' texts (periodTexts[i] is Label6(i), valueTexts[k] text2(k)) and the window's font
    // they are measured in.
    std::vector<QString> periodTexts;
    std::vector<QString> valueTexts;
    QFont captionFont;
};

// What such a window's chart layout places, as it stands before and after a layout.
struct PeriodBarChartGeometry
{
    double frame2Height = 0;
    TwipsRect tree; // TreeView1
    TwipsRect chart; // Picture1
    TwipsRect modeStrip; // the mode strip above the chart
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
    // How the period captions and the value captions are painted.
    CaptionStyle periodStyle;
    CaptionStyle valueStyle;

    // The parts the chart frame places; the period captions' template fixes the axis.
    ChartFrameParts frameParts();
};

// Where a window's own rule puts the captions of a bar.
struct PeriodCaptionRule
{
    double periodOffset = 0; // the period caption's left from the bar's
    bool periodAsWideAsBar = false; // else as wide as the template Label6(0)
    double valueExtra = 0; // the value caption is this much wider than its bar, from the bar's left
    double valueHeight = 180;
};

// Gives the period and value captions of bars 1 to count the boxes of the rule, with the template's
// top and height for the period captions and 200 above the bar for the values, and fits each row to
// its texts (FitCaptionRow): a row whose texts the rule's boxes hold keeps them.
void FitPeriodBarCaptions(
    const PeriodBarChartInput &input, const PeriodCaptionRule &rule, int count, PeriodBarChartGeometry &geometry);

// The chart frame of a window: the chart area beside the query panel, or beside the toggle strip while
// the panel is hidden.
ChartFrameInput ChartFrameInputOf(const ChartWindowInput &in, double plotBottomGap);

// A size is applied only when it is not below zero; otherwise the element keeps its size.
void SetLayoutSize(double &size, double value);

// A bar of this width would not show on the screen: it is narrower than one pixel.
bool NarrowerThanAPixel(double twips);
// A bar's width is applied only when the bar shows, at least one pixel wide; otherwise, as for a
// size below zero, the bar keeps its width.
void SetBarWidth(double &width, double value);

// Places the chart area up to the inner area's right edge and 100 above the status bar, the strip
// over it, the title band and plot frame, the axes and grid lines, and the scale labels one step
// apart below "100%", which never moves. Each assignment stands alone: a size below zero is not
// applied. Returns the height of 10 % on the axis, rounded half to even, as the label step is.
int LayoutChartFrame(const ChartFrameInput &input, const ChartFrameParts &parts);

} // namespace collection_rate
