#pragma once

#include "platform/core/Money.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/BarFigures.h"
#include "reports/collection_rate/ChartTwips.h"

#include <QFont>
#include <QString>

#include <array>

namespace collection_rate {

// What every chart window's layout reads of the window: its inner area, the status bar, and where
// the chart area may start with the query panel shown or hidden.
struct ChartWindowInput
{
    double scaleWidth = 0; // the window's inner width
    double scaleHeight = 0; // the window's inner height
    double statusBarHeight = 0;
    bool queryPanelShown = true; // the toggle reads "隐藏"
    double queryPanelRight = 0; // Picture7 Left + Width
    double toggleStripRight = 0; // Picture6 Left + Width
};

// What the chart layout reads besides the geometry it rewrites.
struct RateChartInput : ChartWindowInput
{
    // BarRates1..3
    std::array<BarFigures::Months, 3> rates {};
    // [series][month − 1]: the bar was drawn by a run (shown), whatever height it has now.
    std::array<std::array<bool, 12>, 3> drawn {};
    // [series][month − 1]: the value captions' texts, and the font they are measured in.
    std::array<std::array<QString, 12>, 3> valueTexts {};
    QFont captionFont;
    // The least height of List3 (a few whole rows), and the width of the query panel's scroll bar.
    double list3Least = 0;
    double queryPanelBar = 0;
};

// Everything the residential window's chart layout places, as it stands before and after a layout.
struct RateChartGeometry
{
    static constexpr int Months = 12;
    static constexpr int Series = 3;
    static constexpr int FirstMonthCaption = 12; // Label4(12) is 1月
    static constexpr int ZeroCaption = 11; // Label4(11) is "0"

    double frame2Height = 0;
    // Frame2 reaches below the query panel, which then scrolls.
    bool queryPanelScrolls = false;
    TwipsRect list3;
    TwipsRect picture4;
    TwipsRect chart; // Picture1
    TwipsRect optionStrip; // Picture8
    TwipsRect tablePanel; // Picture5
    TwipsRect table; // MSFlexGrid2
    TwipsRect titleBand; // Label2(0)
    TwipsRect plotFrame; // Frame1
    TwipsLine xAxis; // Line1
    TwipsLine yAxis; // Line2: Y1 the bottom end, Y2 the top end
    std::array<TwipsLine, 10> gridLines {}; // Line3(0..9), 10 % .. 100 %
    std::array<TwipsRect, 24> captions {}; // Label4(1..23); element 0 unused
    // Every how many tenths a scale caption shows: where a tenth is lower than a caption, the scale
    // shows 100%, 80, 60 … (or 100%, 50, 0) instead of captions run into one another.
    int scaleEvery = 1;
    // [series][month − 1]: Shape1/text2, Shape2/Text3, Shape5/Text5
    std::array<std::array<TwipsRect, Months>, Series> bars {};
    std::array<std::array<TwipsRect, Months>, Series> values {};
    int ChartUnit = 0;
    // How the value captions are painted.
    CaptionStyle valueStyle;
};

// Lays out the panels and the chart for the window's size. List3 keeps list3Least: a window too low
// for it lengthens Frame2 past the query panel, which scrolls, and the chart makes way for its scroll
// bar. Each assignment stands alone: a size below zero is not applied and the element keeps its
// previous size, and later steps read what the element then holds. Gap, ChartUnit and scale step are rounded half to even. Every drawn bar gets its
// height again from its stored rate (LayoutBarHeight); a bar no run has drawn keeps its height and top.
// Both modes give each month slot three bars side by side. The month captions are spaced by the slot
// pitch less their mean width, so the twelve slots with their bars fill the axis whatever the wider
// captions of 10月 to 12月 add.
RateChartGeometry LayoutRateChart(const RateChartInput &input, RateChartGeometry geometry);

// A drawn bar as a chart layout places it again: rate / 10 × ChartUnit from the rate the run stored,
// 0 for a rate of 0 or below, no cap. Every layout recomputes it, so bars flattened while the window
// was too low for its chart come back when it grows. Shared by the collection-rate charts.
double LayoutBarHeight(plat::Money rate, int chartUnit);
// The same from a rate as the bar windows keep it.
double LayoutBarHeight(float rate, int chartUnit);

// The slot pitch of the month captions and the width of each of the three bars in it.
double SlotPitch(const RateChartGeometry &g);
double BarWidth(double slotPitch);

// A run's bar for a rate: rate / 10 × ChartUnit, 0 below zero, and above 100 % the height of 101 %.
double RunBarHeight(plat::Money rate, int chartUnit);
// A run's value caption over its bar (series 0..2): 200 above it, left by −10, 0, −30, 50 wider.
TwipsRect RunValueCaption(int series, const TwipsRect &bar, const TwipsRect &caption);
// The layout's value caption over its bar: left by −10, +10, −30.
TwipsRect LayoutValueCaption(int series, const TwipsRect &bar, const TwipsRect &caption);
// The value captions of the drawn bars placed over them by the run's or the layout's rule and fitted
// to their texts (FitCaptionRow): where the texts fit those boxes clear of each other, they stay.
void FitRateValueCaptions(const RateChartInput &input, bool run, RateChartGeometry &geometry);

} // namespace collection_rate
