/*
 * Lays out the comparison chart, where each office has a current bar and an arrears bar side by
 * side, a value caption above each bar and an office caption under the pair. LayoutComparisonChart
 * sizes the frame and tree, then resizes and repositions the last run's bars from the stored
 * rates. It then calls FitComparisonCaptions, which refits the captions to their texts and ends
 * with FitOfficeHeading, which narrows or shortens the heading so it stays clear of the first
 * office caption. PlaceOfficeBars places one office's bars during a run. Bars and value captions
 * are 0-based by office; office captions, office texts and rates are 1-based.
 */
#include "reports/collection_rate/ComparisonChartLayout.h"

#include "reports/collection_rate/ChartFrameLayout.h"

#include <QSizeF>

#include <algorithm>

namespace collection_rate {

namespace {
    void setSize(double &size, double value) { SetLayoutSize(size, value); }

    // Puts the value caption 200 twips above the bar's top, shifted right by offset and as wide as
    // the bar; its height is kept.
    TwipsRect captionOver(const TwipsRect &bar, TwipsRect caption, double offset)
    {
        caption.top = bar.top - 200;
        caption.left = bar.left + offset;
        setSize(caption.width, bar.width);
        return caption;
    }

    constexpr double ValueHeight = 180;

    float rateAt(const std::vector<float> &rates, int i)
    {
        return i >= 0 && i < int(rates.size()) ? rates[size_t(i)] : 0.0f;
    }
} // namespace

// Takes half of each office's slot, less a 100-twip gap, or less 50 when the half is under 100. An
// axis from 500 to 8500 with 4 offices gives 8000/4/2 = 1000, so 900; with 50 offices the half is
// 80, so 30.
double RunBarWidth(const TwipsLine &xAxis, int n)
{
    const double h = (xAxis.x2 - xAxis.x1) / n / 2;
    return h >= 100 ? h - 100 : h - 50;
}

// The same half slot less 100, without the narrow-slot case that RunBarWidth has.
double LayoutBarWidth(const TwipsLine &xAxis, int n)
{
    return (xAxis.x2 - xAxis.x1) / n / 2 - 100;
}

// Offices are 1-based, and each pair is 2·width wide with 200 twips before it. With x1 500 and
// width 900, office 1 starts at 700 and office 2 at 2700.
double OfficeBarLeft(const TwipsLine &xAxis, int i, double width)
{
    return xAxis.x1 + 200.0 * i + 2 * width * (i - 1);
}

OfficeBarPlacement PlaceOfficeBars(const TwipsLine &xAxis, int n, int i, float currentRate, float arrearsRate,
    int tenPercentHeight, const TwipsRect &currentValue, const TwipsRect &arrearsValue, const TwipsRect &officeCaption)
{
    const double w = RunBarWidth(xAxis, n);
    const double left = OfficeBarLeft(xAxis, i, w);
    OfficeBarPlacement p;
    const double h1 = LayoutBarHeight(currentRate, tenPercentHeight);
    const double h2 = LayoutBarHeight(arrearsRate, tenPercentHeight);
    // Both bars stand on the axis and grow upward by their height; the arrears bar starts where
    // the current bar ends, and its caption sits 50 further right.
    p.currentBar = { left, xAxis.y1 - h1, w, h1 };
    p.arrearsBar = { left + w, xAxis.y1 - h2, w, h2 };
    p.currentValue = captionOver(p.currentBar, currentValue, 0);
    p.arrearsValue = captionOver(p.arrearsBar, arrearsValue, 50);
    // The office caption keeps its top and height and spans both bars.
    p.officeCaption = officeCaption;
    p.officeCaption.left = left;
    p.officeCaption.width = 2 * w;
    return p;
}

ChartFrameParts ComparisonChartGeometry::frameParts()
{
    // officeHeading and officeCaptions are passed by address, so the frame layout reaches them in
    // place.
    return { chart, optionStrip, titleBand, plotFrame, xAxis, yAxis, gridLines, scaleLabels, &officeHeading,
        &officeCaptions };
}

void FitComparisonCaptions(const ComparisonChartInput &in, int count, ComparisonChartGeometry &g)
{
    // count is clamped to the shortest list. officeCaptions counts one less because offices use
    // its elements 1 to count.
    count = std::min({ count, int(g.currentBars.size()), int(g.arrearsBars.size()), int(g.currentValues.size()),
        int(g.arrearsValues.size()), int(g.officeCaptions.size()) - 1 });
    auto text = [](const std::vector<QString> &texts, int i) {
        return i >= 0 && i < int(texts.size()) ? texts[size_t(i)] : QString();
    };
    std::vector<RowCaption> offices;
    std::vector<RowCaption> values;
    // Office text k (text 0 is the heading) is centred under both bars, while value texts are
    // 0-based; a missing text is empty.
    for (int k = 1; k <= count; ++k) {
        const TwipsRect &b1 = g.currentBars[size_t(k - 1)];
        const TwipsRect &b2 = g.arrearsBars[size_t(k - 1)];
        const TwipsRect office { b1.left, g.officeHeading.top, b1.width + b2.width, g.officeHeading.height };
        offices.push_back({ text(in.officeTexts, k), b1.left + (b1.width + b2.width) / 2, office });
        values.push_back(
            { text(in.currentTexts, k - 1), b1.left + b1.width / 2, captionOver(b1, { 0, 0, 0, ValueHeight }, 0) });
        values.push_back(
            { text(in.arrearsTexts, k - 1), b2.left + b2.width / 2, captionOver(b2, { 0, 0, 0, ValueHeight }, 50) });
    }
    const CaptionMetrics metrics(in.captionFont);
    const CaptionRowFit officeFit = FitCaptionRow(offices, { true, g.xAxis.y1, g.plotFrame.height, false }, metrics);
    const CaptionRowFit valueFit = FitCaptionRow(values, { false, 0, 0, false }, metrics);
    for (int k = 1; k <= count; ++k) {
        g.officeCaptions[size_t(k)] = officeFit.boxes[size_t(k - 1)];
        // Value boxes alternate current and arrears, so office 2 takes boxes 2 and 3.
        g.currentValues[size_t(k - 1)] = valueFit.boxes[size_t(2 * k - 2)];
        g.arrearsValues[size_t(k - 1)] = valueFit.boxes[size_t(2 * k - 1)];
    }
    g.officeStyle = officeFit.style;
    g.valueStyle = valueFit.style;
    // The heading is fitted last because it depends on the first office caption's fitted box and
    // style.
    FitOfficeHeading(in, count, g);
}

void FitOfficeHeading(const ComparisonChartInput &in, int count, ComparisonChartGeometry &g)
{
    // The heading starts at full width with its full title. The code is office text 1, the first
    // office's caption.
    const QString title = in.officeTexts.empty() ? QString() : in.officeTexts.front();
    g.officeHeading.width = OfficeHeadingWidth;
    g.officeHeadingText = title;
    const QString code = in.officeTexts.size() > 1 ? in.officeTexts[1] : QString();
    // With no offices, no office caption or an empty code, the heading stays at full width.
    if (count < 1 || g.officeCaptions.size() < 2 || code.isEmpty())
        return;
    const CaptionMetrics m(in.captionFont);
    const TwipsRect &first = g.officeCaptions[1];
    // codeLeft is the left edge of the first office's text centred on its box, and end leaves
    // CaptionGap before it.
    const double codeLeft = first.left + first.width / 2 - CaptionTextSize(code, g.officeStyle, m).width() / 2;
    const double end = codeLeft - CaptionGap;
    const double titleWidth = m.textWidth(title, m.pointSize());
    // The title is centred in the full heading, so its right edge is left + (width +
    // titleWidth)/2; if that is no further than end, nothing changes.
    if (g.officeHeading.left + (OfficeHeadingWidth + titleWidth) / 2 <= end)
        return;
    // Otherwise the heading shrinks to the room before end, never below zero.
    const double room = std::max(0.0, end - g.officeHeading.left);
    g.officeHeading.width = room;
    if (titleWidth <= room)
        return;
    QString shown;
    // Drops characters from the end and adds "…" until the text fits. A 5-character title tries 4
    // characters plus "…", then 3, down to "…" alone; if even that is too wide, the heading shows
    // nothing.
    for (qsizetype n = title.size() - 1; n >= 0 && shown.isEmpty(); --n) {
        const QString cut = title.left(n) + QStringLiteral("…");
        if (m.textWidth(cut, m.pointSize()) <= room)
            shown = cut;
    }
    g.officeHeadingText = shown;
}

ComparisonChartGeometry LayoutComparisonChart(const ComparisonChartInput &in, ComparisonChartGeometry g)
{
    // The query frame reaches 100 below the client area, as designed.
    setSize(g.frame2Height, in.scaleHeight - in.statusBarHeight + 100);

    // The chart area beside the query panel, or beside the toggle strip while the panel is hidden;
    // the plot frame stops the title band's height higher still.
    const ChartFrameInput frame = ChartFrameInputOf(in, 100 + g.titleBand.height);
    g.TenPercentHeight = LayoutChartFrame(frame, g.frameParts());

    // The stretched tree fills the frame down to the input panel, which sits right under it.
    setSize(g.stretchedTree.height, g.frame2Height - g.stretchedTree.top - g.picture4.height - 20);
    // With frame2Height 6000, tree top 600 and picture4 height 1200, the tree is 4180 high, and
    // picture4 starts at 4780 and ends 20 twips above the frame's bottom.
    g.picture4.top = g.stretchedTree.height + g.stretchedTree.top;

    // The last run's bars: widths for its office count, heights again from the stored rates.
    const int n = in.officeCount;
    // Bars are laid out only when the run shows them and has offices; otherwise the count-0 fit
    // only resets the heading to full width and its full title.
    if (in.barsShown && n > 0) {
        const double w = LayoutBarWidth(g.xAxis, n);
        const int last = std::min({ n, int(g.currentBars.size()), int(g.arrearsBars.size()),
            int(g.currentValues.size()), int(g.arrearsValues.size()) });
        for (int k = 1; k <= last; ++k) {
            TwipsRect &b1 = g.currentBars[size_t(k - 1)];
            TwipsRect &b2 = g.arrearsBars[size_t(k - 1)];
            SetBarWidth(b1.width, w);
            SetBarWidth(b2.width, w);
            // The left comes from b1.width as SetBarWidth stored it, and the arrears bar starts at
            // its right edge.
            b1.left = OfficeBarLeft(g.xAxis, k, b1.width);
            b2.left = b1.left + b1.width;
            // Office caption k is resized only when the array has element k.
            if (k < int(g.officeCaptions.size())) {
                TwipsRect &label = g.officeCaptions[size_t(k)];
                setSize(label.width, b1.width + b2.width);
                label.left = b1.left;
            }
            // Rates are read at the 1-based office index k, and a missing rate counts as 0.
            b1.height = LayoutBarHeight(rateAt(in.currentRates, k), g.TenPercentHeight);
            b1.top = g.xAxis.y1 - b1.height;
            b2.height = LayoutBarHeight(rateAt(in.arrearsRates, k), g.TenPercentHeight);
            b2.top = g.xAxis.y1 - b2.height;
            g.currentValues[size_t(k - 1)] = captionOver(b1, g.currentValues[size_t(k - 1)], 0);
            g.arrearsValues[size_t(k - 1)] = captionOver(b2, g.arrearsValues[size_t(k - 1)], 50);
        }
        // Refits the captions just positioned above to their texts.
        FitComparisonCaptions(in, last, g);
    } else {
        FitOfficeHeading(in, 0, g);
    }
    return g;
}

} // namespace collection_rate
