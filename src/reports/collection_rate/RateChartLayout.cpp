#include "reports/collection_rate/RateChartLayout.h"

#include "platform/core/VbFormat.h"

namespace collection_rate {

namespace {
    // A size is applied only when it is not below zero.
    void setSize(double &size, double value)
    {
        if (value >= 0)
            size = value;
    }

    constexpr double ChartTop = 300;
} // namespace

double SlotPitch(const RateChartGeometry &g) { return (g.xAxis.x2 - g.xAxis.x1) / RateChartGeometry::Months; }

double BarWidth(double slotPitch) { return slotPitch / RateChartGeometry::Series - 50; }

RateChartGeometry LayoutRateChart(const RateChartInput &in, RateChartGeometry g)
{
    using G = RateChartGeometry;
    const double SW = in.scaleWidth;
    const double SH = in.scaleHeight;
    const double SB = in.statusBarHeight;

    // 1. The query panel: the button box ends 50 above the frame's lower edge.
    setSize(g.frame2Height, SH - SB + 100);
    const double list3 = g.frame2Height - g.list3.top - g.picture4.height - 50;
    g.queryPanelScrolls = in.list3Least > 0 && list3 < in.list3Least;
    if (g.queryPanelScrolls) {
        g.list3.height = in.list3Least;
        g.frame2Height = g.list3.top + g.list3.height + g.picture4.height + 50;
    } else {
        setSize(g.list3.height, list3);
    }
    g.picture4.top = g.list3.top + g.list3.height;

    // 2. The chart picture beside the query panel, or beside the toggle strip when it is hidden.
    g.chart.left = !in.queryPanelShown ? in.toggleStripRight
        : g.queryPanelScrolls              ? in.queryPanelRight + in.queryPanelBar
                                           : in.queryPanelRight;
    g.chart.top = ChartTop;
    setSize(g.chart.width, SW - g.chart.left);
    setSize(g.chart.height, (SH - g.chart.top - SB - 80) / 2);

    // 3. The option strip above it.
    g.optionStrip.left = g.chart.left;
    setSize(g.optionStrip.width, g.chart.width);

    // 4. The table panel below it.
    g.tablePanel.top = g.chart.top + g.chart.height;
    g.tablePanel.left = g.chart.left;
    setSize(g.tablePanel.width, g.chart.width);
    setSize(g.tablePanel.height, g.chart.height + 50);
    g.table.left = 0;
    g.table.top = 0;
    setSize(g.table.width, g.tablePanel.width - 10);
    setSize(g.table.height, g.tablePanel.height - 10);

    // 5. The title band spans the window's inner width.
    setSize(g.titleBand.width, SW - 100);

    // 6. The plot frame under the title band.
    g.plotFrame.top = g.titleBand.top + g.titleBand.height;
    setSize(g.plotFrame.height, g.chart.height - g.plotFrame.top - 100 - g.titleBand.height);
    setSize(g.plotFrame.width, g.chart.width - g.plotFrame.left - 50);

    // 7. Right ends of the axis and the grid lines.
    g.xAxis.x2 = g.plotFrame.width - 200;
    for (TwipsLine &line : g.gridLines)
        line.x2 = g.xAxis.x2 - 100;

    // 8. Month captions along the axis, each after the previous one's width and the gap. The gap leaves
    // room for the captions' mean width, not the first one's: with the wider 10月 to 12月 the last slot
    // would otherwise be pushed past the plot frame and its bars cut off.
    const double pitch = SlotPitch(g);
    double captionWidths = 0;
    for (int i = G::FirstMonthCaption; i < G::FirstMonthCaption + G::Months; ++i)
        captionWidths += g.captions[i].width;
    const int gap = plat::vb::cint(pitch - captionWidths / G::Months);
    for (int i = G::FirstMonthCaption + 1; i < G::FirstMonthCaption + G::Months; ++i)
        g.captions[i].left = g.captions[i - 1].left + g.captions[i - 1].width + gap;

    // 9. Month captions' tops.
    for (int i = G::FirstMonthCaption; i < G::FirstMonthCaption + G::Months; ++i)
        g.captions[i].top = g.plotFrame.height - g.captions[i].height - 200;

    // 10. The X axis above them.
    g.xAxis.y1 = g.xAxis.y2 = g.captions[G::FirstMonthCaption].top - 200;

    // 11. The vertical axis from the bottom up to the plot frame's top offset.
    g.yAxis.y1 = g.plotFrame.height - g.captions[G::FirstMonthCaption].height - 400;
    g.yAxis.y2 = g.plotFrame.top;

    // 12. Ten percentage points.
    g.ChartUnit = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10);

    // 13. Grid lines every 10 %.
    for (int i = 0; i < 10; ++i)
        g.gridLines[size_t(i)].y1 = g.gridLines[size_t(i)].y2 = g.yAxis.y1 - double(g.ChartUnit) * (i + 1);

    // 14. Bars and value captions of each month.
    const double w = BarWidth(pitch);
    for (int k = 0; k < G::Months; ++k) {
        const double L = g.captions[G::FirstMonthCaption + k].left;
        std::array<TwipsRect, G::Series> bar = { g.bars[0][size_t(k)], g.bars[1][size_t(k)], g.bars[2][size_t(k)] };
        setSize(bar[0].width, w);
        setSize(bar[1].width, w);
        setSize(bar[2].width, w);
        bar[0].left = L - 10;
        bar[1].left = L + w - 12;
        bar[2].left = bar[1].left + w - 12;
        for (int s = 0; s < G::Series; ++s) {
            TwipsRect &b = bar[size_t(s)];
            if (in.drawn[size_t(s)][size_t(k)]) {
                b.height = LayoutBarHeight(in.rates[size_t(s)][size_t(k + 1)], g.ChartUnit);
                b.top = g.xAxis.y1 - b.height;
            }
            g.bars[size_t(s)][size_t(k)] = b;
            g.values[size_t(s)][size_t(k)] = LayoutValueCaption(s, b, g.values[size_t(s)][size_t(k)]);
        }
    }

    FitRateValueCaptions(in, false, g);

    // 15, 16. Scale captions one tenth apart below "100%".
    const int step = plat::vb::cint((g.yAxis.y1 - g.yAxis.y2) / 10 - g.captions[G::ZeroCaption].height);
    for (int i = 2; i <= G::ZeroCaption; ++i)
        g.captions[i].top = g.captions[i - 1].top + g.captions[i].height + step;
    const double tenth = (g.yAxis.y1 - g.yAxis.y2) / 10;
    g.scaleEvery = 10;
    for (const int every : { 1, 2, 5 }) {
        if (every * tenth >= g.captions[G::ZeroCaption].height) {
            g.scaleEvery = every;
            break;
        }
    }

    return g;
}

double LayoutBarHeight(plat::Money rate, int chartUnit)
{
    const double h = rate.toDouble() / 10 * chartUnit;
    return h < 0 ? 0 : h;
}

double LayoutBarHeight(float rate, int chartUnit)
{
    return LayoutBarHeight(plat::Money::fromDouble(double(rate)), chartUnit);
}

double RunBarHeight(plat::Money rate, int chartUnit)
{
    const double r = rate.toDouble();
    const double h = (r > 100 ? 101.0 : r) / 10 * chartUnit;
    return h < 0 ? 0 : h;
}

namespace {
    TwipsRect captionOver(const TwipsRect &bar, const TwipsRect &caption, double offset)
    {
        TwipsRect c = caption;
        c.top = bar.top - 200;
        c.left = bar.left + offset;
        setSize(c.width, bar.width + 50);
        return c;
    }
} // namespace

TwipsRect RunValueCaption(int series, const TwipsRect &bar, const TwipsRect &caption)
{
    static constexpr double offsets[] = { -10, 0, -30 };
    return captionOver(bar, caption, offsets[series]);
}

TwipsRect LayoutValueCaption(int series, const TwipsRect &bar, const TwipsRect &caption)
{
    static constexpr double offsets[] = { -10, 10, -30 };
    return captionOver(bar, caption, offsets[series]);
}

void FitRateValueCaptions(const RateChartInput &in, bool run, RateChartGeometry &g)
{
    constexpr double ValueHeight = 195;
    std::vector<RowCaption> row;
    std::vector<std::pair<int, int>> at;
    for (int k = 0; k < RateChartGeometry::Months; ++k) {
        for (int s = 0; s < RateChartGeometry::Series; ++s) {
            if (!in.drawn[size_t(s)][size_t(k)])
                continue;
            const TwipsRect &bar = g.bars[size_t(s)][size_t(k)];
            const TwipsRect rule { 0, 0, 0, ValueHeight };
            row.push_back({ in.valueTexts[size_t(s)][size_t(k)], bar.left + bar.width / 2,
                run ? RunValueCaption(s, bar, rule) : LayoutValueCaption(s, bar, rule) });
            at.emplace_back(s, k);
        }
    }
    if (row.empty())
        return;
    const CaptionRowFit fit = FitCaptionRow(row, { false, 0, 0, false }, CaptionMetrics(in.captionFont));
    for (size_t i = 0; i < at.size(); ++i)
        g.values[size_t(at[i].first)][size_t(at[i].second)] = fit.boxes[i];
    g.valueStyle = fit.style;
}

} // namespace collection_rate
