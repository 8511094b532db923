/*
 * Runs the collection-rate comparison chart's helpers through Qt Test: period text checks, rate
 * captions and bar heights, the per-run state, bar placement and widths, window layout, popup rows
 * and where rate captions land. Most layout cases start from design(), a pre-layout geometry, and
 * window(), a client area with the status bar, query panel and toggle strip edges filled in. Both
 * go to LayoutComparisonChart, and the returned rectangles are compared with numbers worked out
 * from its fixed offsets. Each data-driven slot takes its rows from the matching _data slot.
 * futurePeriodsCompareAsText pins the shared clock and puts it back at its end.
 */
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Fonts.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/ComparisonBarDetail.h"
#include "reports/collection_rate/ComparisonChartLayout.h"
#include "reports/collection_rate/ComparisonFigures.h"
#include "reports/collection_rate/PeriodTexts.h"

#include "ChartCaptionCheck.h"

#include <QTest>

#include <limits>

using namespace collection_rate;
using plat::Money;

namespace {

// Dereferences the parse result directly, so each literal passed here must be an amount
// Money::parse accepts.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// The residential window's design geometry with n loaded offices.
ComparisonChartGeometry design(int loaded = 0)
{
    ComparisonChartGeometry g;
    g.frame2Height = 11355;
    g.stretchedTree = { 30, 390, 3210, 8745 };
    g.picture4 = { 30, 9210, 3195, 1995 };
    g.chart = { 3660, 420, 8820, 5790 };
    g.optionStrip = { 3840, 30, 8775, 315 };
    g.titleBand = { 0, 0, 6765, 420 };
    g.plotFrame = { 45, 315, 8160, 5370 };
    g.xAxis = { 585, 4815, 7965, 4815 };
    g.yAxis = { 570, 4815, 570, 360 };
    for (TwipsLine &l : g.gridLines)
        l = { 585, 0, 7755, 0 };
    // Per the layout test, label 1 keeps its top of 360 and label 11 ends ten TenPercentHeight
    // steps below it. Labels 2 to 10 start at top 0 for the layout to place, and index 0 is left
    // default.
    g.scaleLabels[1] = { 90, 360, 360, 180 };
    for (int i = 2; i <= 10; ++i)
        g.scaleLabels[size_t(i)] = { 120, 0, 180, 180 };
    g.scaleLabels[11] = { 135, 4635, 90, 180 };
    g.officeHeading = { 45, 4950, 720, 180 };
    // Office captions and value captions hold loaded + 1 rects. The bar lists hold loaded rects
    // but never fewer than one, so design() with no offices still has a bar pair.
    g.officeCaptions.assign(size_t(loaded + 1), TwipsRect { 45, 4950, 720, 180 });
    g.currentBars.assign(size_t(std::max(loaded, 1)), TwipsRect { 90, 5190, 255, 0 });
    g.arrearsBars.assign(size_t(std::max(loaded, 1)), TwipsRect { 420, 5190, 255, 0 });
    g.currentValues.assign(size_t(loaded + 1), TwipsRect { 7200, 120, 255, 180 });
    g.arrearsValues.assign(size_t(loaded + 1), TwipsRect { 7620, 120, 255, 180 });
    return g;
}

ComparisonChartInput window(double width, double height, int n = 0, std::vector<float> current = {},
    std::vector<float> arrears = {})
{
    ComparisonChartInput in;
    in.scaleWidth = width;
    in.scaleHeight = height;
    in.statusBarHeight = 315;
    // The toggle strip's 285 plus the panel's 3345. With the panel shown the chart starts here
    // (3630); hidden, it starts at toggleStripRight.
    in.queryPanelRight = 285 + 3345;
    in.toggleStripRight = 285;
    in.officeCount = n;
    // Bars count as shown only when offices were loaded; with this false the layout leaves the
    // bars where they were.
    in.barsShown = n > 0;
    in.currentRates = std::move(current);
    in.arrearsRates = std::move(arrears);
    return in;
}

} // namespace

// Registers TwipsRect as a metatype so it can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(collection_rate::TwipsRect)

class ComparisonChartTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each slot once per row added by the _data slot of the same name, with that row's
    // values fetched inside it.
    void periodTexts_data();
    void periodTexts();
    void futurePeriodsCompareAsText();
    void ratesCaptionsAndHeights_data();
    void ratesCaptionsAndHeights();
    void resetLeavesNoAmountsOfAnEarlierRun();
    void runGeometryOfTheParts();
    void runWidthRules_data();
    void runWidthRules();
    void layoutOfTheDesignWindow();
    void layoutPanelShownOrHidden();
    void layoutStretchesTheWindowsTree_data();
    void layoutStretchesTheWindowsTree();
    void layoutRoundsHalfToEven_data();
    void layoutRoundsHalfToEven();
    void layoutPlacesTheLastRunsBars();
    void layoutBringsBarsBackAfterTooLowAWindow();
    void layoutKeepsWidthsItCannotApply();
    void popupRows_data();
    void popupRows();
    void captionsReadWhole_data();
    void captionsReadWhole();
    void rateOnABarReadsWhole_data();
    void rateOnABarReadsWhole();
    void rateOnABarStaysInItsFrame_data();
    void rateOnABarStaysInItsFrame();
};

void ComparisonChartTest::periodTexts_data()
{
    // A year text must be exactly four ASCII digits other than 0000. A month text must be six
    // ASCII digits whose last two lie in 01..12. Neither check trims blanks or accepts full-width
    // digits or a sign, and no row counts as both.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("year");
    QTest::addColumn<bool>("month");
    QTest::addRow("year") << "2024" << true << false;
    QTest::addRow("leading blank") << " 2024" << false << false;
    QTest::addRow("trailing blank") << "2024 " << false << false;
    QTest::addRow("five digits") << "20241" << false << false;
    QTest::addRow("quote") << "2024'" << false << false;
    QTest::addRow("full-width digits") << QStringLiteral("２０２４") << false << false;
    QTest::addRow("year 0") << "0000" << false << false;
    QTest::addRow("month") << "202403" << false << true;
    QTest::addRow("December") << "202412" << false << true;
    QTest::addRow("month 13") << "202413" << false << false;
    QTest::addRow("month 00") << "202400" << false << false;
    QTest::addRow("sign") << "+20241" << false << false;
    QTest::addRow("empty") << "" << false << false;
}

void ComparisonChartTest::periodTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, year);
    QFETCH(bool, month);
    QCOMPARE(IsYearText(text), year);
    QCOMPARE(IsReportMonthText(text), month);
}

void ComparisonChartTest::futurePeriodsCompareAsText()
{
    // With today pinned at 1 March 2024, 2024 and 202403 are the current periods and not future,
    // while 2025 and 202404 are. The bool selects year mode.
    plat::Clock::setToday(QDate(2024, 3, 1));
    QVERIFY(!PeriodIsFuture("2024", true));
    QVERIFY(PeriodIsFuture("2025", true));
    QVERIFY(!PeriodIsFuture("202403", false));
    QVERIFY(PeriodIsFuture("202404", false));
    // Puts the real clock back, since the pinned date is held by the shared Clock and would reach
    // later tests.
    plat::Clock::reset();
}

void ComparisonChartTest::ratesCaptionsAndHeights_data()
{
    QTest::addColumn<Money>("R");
    QTest::addColumn<Money>("K");
    QTest::addColumn<Money>("P");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("height"); // with TenPercentHeight 400, the rate taken to four decimals
    QTest::addColumn<Money>("storedR");
    // 876 of 1000 is 87.6 %, so the caption rounds to 88 and the height is 87.6 / 10 * 400 = 3504.
    // 123.4 of 100 gives 123.4 % and 4936, with no cap at 100. -46 of 1000 gives -4.6 %, caption
    // -5, height 0. A zero base gives an empty caption and height 0.
    QTest::addRow("87.6 percent") << m("1000") << m("876") << m("0") << "88" << 3504.0 << m("1000");
    QTest::addRow("base 0") << m("0") << m("50") << m("0") << "" << 0.0 << m("0");
    QTest::addRow("negative") << m("1000") << m("-46") << m("0") << "-5" << 0.0 << m("1000");
    QTest::addRow("above 100, no cap") << m("100") << m("123.4") << m("0") << "123" << 4936.0
                                      << m("100");
}

void ComparisonChartTest::ratesCaptionsAndHeights()
{
    QFETCH(Money, R);
    QFETCH(Money, K);
    QFETCH(Money, P);
    QFETCH(QString, caption);
    QFETCH(double, height);
    QFETCH(Money, storedR);
    // The same two amounts go in as both the current and the arrears pair, so both captions must
    // equal the one expected caption. With a zero base the stored K and P come back as empty
    // Money, not the amounts passed.
    const OfficeResult r = OfficeRates({ R, K, P, R, K });
    QCOMPARE(ComparisonValueCaption(r.currentRate, r.hasCurrentBase), caption);
    QCOMPARE(ComparisonValueCaption(r.arrearsRate, r.hasArrearsBase), caption);
    QCOMPARE(LayoutBarHeight(r.currentRate, 400), height);
    QCOMPARE(r.stored.R, storedR);
    QCOMPARE(r.stored.K, storedR.isZero() ? Money() : K);
    QCOMPARE(r.stored.P, storedR.isZero() ? Money() : P);
}

void ComparisonChartTest::resetLeavesNoAmountsOfAnEarlierRun()
{
    ComparisonState s;
    s.reset(2);
    // store(i, ...) fills office i; after two stores CurrentCollected holds three entries, index 0
    // included.
    s.store(1, OfficeRates({ m("100"), m("50"), m("0"), m("10"), m("5") }));
    s.store(2, OfficeRates({ m("100"), m("90"), m("0"), m("10"), m("5") }));
    QCOMPARE(s.CurrentCollected.size(), size_t(3));
    // A second reset gives n + 1 zero rates but empties the amount vectors, so no office has
    // amounts until it is stored again.
    s.reset(3);
    QCOMPARE(s.CurrentRate, std::vector<float>(4, 0.0f));
    QVERIFY(s.CurrentCollected.empty());
    QVERIFY(!s.hasAmounts(1));
    QCOMPARE(s.officeCount, 3);
    // A popup of a bar of that run shows zeros, never the earlier run's amounts.
    const ComparisonBarDetail d = ComparisonBarRows(s, ComparisonBar::Current, 0, true);
    // ComparisonBarRows counts bars from 0, so bar 0 is office 1 of the new run; its value cell
    // reads 0.
    QCOMPARE(d.rows[3][1], QStringLiteral("0"));
}

void ComparisonChartTest::runGeometryOfTheParts()
{
    // Two offices on an axis from 0 to 2000: bars at 200, 600, 1200 and 1600, 400 wide.
    const TwipsLine axis { 0, 3000, 2000, 3000 };
    const TwipsRect caption { 0, 0, 100, 180 };
    // The run's width rule on this axis gives 2000 / 4 - 100 = 400, the width passed here. Office
    // i's current bar starts 200 * i + 2 * (i - 1) * 400 from the axis start, and its arrears bar
    // follows. Heights are rate / 10 * 400, so 50 % stands 2000 high on the axis at 3000, and -4.6
    // % lies flat on it.
    const OfficeBarPlacement one = PlaceOfficeBars(axis, 2, 1, 50, -4.6f, 400, caption, caption, caption);
    const OfficeBarPlacement two = PlaceOfficeBars(axis, 2, 2, 100, 87.6f, 400, caption, caption, caption);
    QCOMPARE(one.currentBar, (TwipsRect { 200, 3000 - 2000, 400, 2000 }));
    QCOMPARE(one.arrearsBar, (TwipsRect { 600, 3000, 400, 0 }));
    QCOMPARE(two.currentBar, (TwipsRect { 1200, 3000 - 4000, 400, 4000 }));
    QCOMPARE(two.arrearsBar.left, 1600.0);
    QCOMPARE(two.arrearsBar.left + two.arrearsBar.width, axis.x2);
    // Captions 200 above their bars, the arrears caption 50 to the right; office label under the pair.
    QCOMPARE(one.currentValue, (TwipsRect { 200, 800, 400, 180 }));
    QCOMPARE(one.arrearsValue, (TwipsRect { 650, 2800, 400, 180 }));
    QCOMPARE(two.officeCaption, (TwipsRect { 1200, 0, 800, 180 }));
}

void ComparisonChartTest::runWidthRules_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("run");
    QTest::addColumn<double>("layout");
    // The design axis 585..7965 is 7380 long.
    QTest::addRow("three offices") << 3 << 7380.0 / 6 - 100 << 7380.0 / 6 - 100;
    QTest::addRow("forty offices: h below 100") << 40 << 92.25 - 50 << 92.25 - 100;
    QTest::addRow("73 offices still fit") << 73 << 7380.0 / 146 - 50 << 7380.0 / 146 - 100;
    QTest::addRow("74 offices do not") << 74 << 7380.0 / 148 - 50 << 7380.0 / 148 - 100;
}

void ComparisonChartTest::runWidthRules()
{
    QFETCH(int, n);
    QFETCH(double, run);
    QFETCH(double, layout);
    const TwipsLine axis { 585, 4815, 7965, 4815 };
    QCOMPARE(RunBarWidth(axis, n), run);
    QCOMPARE(LayoutBarWidth(axis, n), layout);
    // Pins the threshold of the rows above: the run's width stays non-negative only up to 73
    // offices.
    QCOMPARE(RunBarWidth(axis, n) >= 0, n <= 73);
}

void ComparisonChartTest::layoutOfTheDesignWindow()
{
    // The design client area gives back the design chart.
    const ComparisonChartGeometry g = LayoutComparisonChart(window(14430, 11595), design());
    // 11595 - 315 + 100 = 11380. The chart starts at queryPanelRight (3630), fills to the client's
    // right edge, and is 11595 - 420 - 315 - 100 = 10760 high.
    QCOMPARE(g.frame2Height, 11595 - 315 + 100.0);
    QCOMPARE(g.chart, (TwipsRect { 3630, 420, 14430 - 3630, 11595 - 420 - 315 - 100 }));
    QCOMPARE(g.optionStrip.left, 3630.0);
    QCOMPARE(g.optionStrip.width, g.chart.width);
    // The tree fills frame2Height less its own top, the picture's 1995 height and a 20 margin:
    // 11380 - 390 - 1995 - 20 = 8975. The picture starts where the tree ends.
    QCOMPARE(g.stretchedTree.height, 11380 - 390 - 1995 - 20.0);
    QCOMPARE(g.picture4.top, 11380 - 1995 - 20.0);
    QCOMPARE(g.titleBand.width, g.chart.width);
    QCOMPARE(g.plotFrame.top, 420.0);
    // The plot frame is 10760 - 940 = 9820 high and 10800 - 145 = 10655 wide. The axis ends 200
    // short of the frame, at 10455, and the 100 % grid line ends 100 short of the axis.
    QCOMPARE(g.plotFrame.height, g.chart.height - 420 - 100 - 420);
    QCOMPARE(g.plotFrame.width, g.chart.width - 45 - 100);
    QCOMPARE(g.xAxis.x2, g.plotFrame.width - 200);
    QCOMPARE(g.gridLines[9].x2, g.xAxis.x2 - 100);
    // The office heading sits 180 + 200 over the plot frame's bottom (9440), and the axis 200
    // above it (9240). The y axis then runs 9240 - 420 = 8820, which makes TenPercentHeight 882.
    QCOMPARE(g.officeHeading.top, g.plotFrame.height - 180 - 200);
    QCOMPARE(g.xAxis.y1, g.officeHeading.top - 200);
    QCOMPARE(g.yAxis.y1, g.xAxis.y1);
    QCOMPARE(g.yAxis.y2, 420.0);
    // 100 % lies exactly on Line3(9); "100%" never moves, "0" ends ten steps below it.
    QCOMPARE(g.gridLines[9].y1, g.xAxis.y1 - 10 * g.TenPercentHeight);
    QCOMPARE(g.gridLines[0].y1, g.xAxis.y1 - g.TenPercentHeight);
    QCOMPARE(g.scaleLabels[1].top, 360.0);
    QCOMPARE(g.scaleLabels[11].top, 360.0 + 10 * g.TenPercentHeight);
    // LayoutBarHeight of 100 % spans the same ten steps, so a full bar ends exactly on the 100 %
    // line.
    QCOMPARE(LayoutBarHeight(100, g.TenPercentHeight), g.xAxis.y1 - g.gridLines[9].y1);
}

void ComparisonChartTest::layoutPanelShownOrHidden()
{
    ComparisonChartInput in = window(14430, 11595);
    // Shown, the panel pushes the chart to queryPanelRight. Hidden, the chart moves left to
    // toggleStripRight and widens, so its right edge stays on the client's.
    QCOMPARE(LayoutComparisonChart(in, design()).chart.left, 3630.0);
    in.queryPanelShown = false;
    const ComparisonChartGeometry g = LayoutComparisonChart(in, design());
    QCOMPARE(g.chart.left, 285.0);
    QCOMPARE(g.chart.left + g.chart.width, 14430.0);
    QCOMPARE(g.optionStrip.left, 285.0);
}

void ComparisonChartTest::layoutStretchesTheWindowsTree_data()
{
    QTest::addColumn<double>("clientWidth");
    QTest::addColumn<TwipsRect>("tree");
    QTest::addColumn<TwipsRect>("inputs");
    QTest::addColumn<double>("chartTop");
    // Each window keeps its own tree and picture lefts, sizes and chart top; the layout only
    // stretches heights to the new frame.
    QTest::addRow("residential: TreeView1") << 14430.0 << TwipsRect { 30, 390, 3210, 8745 }
                                            << TwipsRect { 30, 9210, 3195, 1995 } << 420.0;
    QTest::addRow("commercial: TreeView2") << 14955.0 << TwipsRect { 60, 4500, 3105, 5445 }
                                           << TwipsRect { 30, 9960, 3195, 1335 } << 360.0;
}

void ComparisonChartTest::layoutStretchesTheWindowsTree()
{
    QFETCH(double, clientWidth);
    QFETCH(TwipsRect, tree);
    QFETCH(TwipsRect, inputs);
    QFETCH(double, chartTop);
    ComparisonChartGeometry before = design();
    before.stretchedTree = tree;
    before.picture4 = inputs;
    before.chart.top = chartTop;
    // 3000 twips taller than the design client area, so frame2Height is 14595 - 315 + 100 = 14380,
    // and the tree takes the whole extra height.
    const ComparisonChartGeometry g = LayoutComparisonChart(window(clientWidth, 11595 + 3000), before);
    const double frame = 11595 + 3000 - 315 + 100;
    QCOMPARE(g.stretchedTree.height, frame - tree.top - inputs.height - 20);
    QCOMPARE(g.stretchedTree.left, tree.left);
    QCOMPARE(g.picture4.top, g.stretchedTree.top + g.stretchedTree.height);
    QCOMPARE(g.picture4.top + inputs.height, frame - 20);
    QCOMPARE(g.chart.height, 11595 + 3000 - chartTop - 315 - 100);
    QCOMPARE(g.chart.left + g.chart.width, clientWidth);
}

void ComparisonChartTest::layoutRoundsHalfToEven_data()
{
    // The axis runs from the plot frame's top offset (420) to its height less 180 + 400; the plot
    // frame is the chart less 420 + 100 + 420, the chart the client height less 420 + 315 + 100.
    QTest::addColumn<double>("axis");
    QTest::addColumn<int>("tenPercent");
    // 8825 / 10 = 882.5 goes down to the even 882, and 8835 / 10 = 883.5 goes up to the even 884.
    QTest::addRow("882.5 gives 882") << 8825.0 << 882;
    QTest::addRow("883.5 gives 884") << 8835.0 << 884;
}

void ComparisonChartTest::layoutRoundsHalfToEven()
{
    QFETCH(double, axis);
    QFETCH(int, tenPercent);
    // Builds the client height back from the wanted axis length, so each row's tenth lands exactly
    // on a .5.
    const double plotFrame = axis + 420 + 180 + 400;
    const double clientHeight = plotFrame + 940 + 835;
    const ComparisonChartGeometry g = LayoutComparisonChart(window(14430, clientHeight), design());
    QCOMPARE(g.yAxis.y1 - g.yAxis.y2, axis);
    QCOMPARE(g.TenPercentHeight, tenPercent);
}

void ComparisonChartTest::layoutPlacesTheLastRunsBars()
{
    // The last run drew two offices; the layout places two pairs whatever is ticked now, and takes
    // every height from the stored rates, a zero-height bar included.
    ComparisonChartGeometry before = design(2);
    before.currentBars[1] = { 0, 0, 10, 0 }; // an office drawn with 0 % stays re-placed
    // Rate vectors are indexed by office, with slot 0 unused. Office 1 is 50 % current and -5 %
    // arrears; office 2 is 0 % current and 120 % arrears.
    const ComparisonChartGeometry g
        = LayoutComparisonChart(window(14430, 11595, 2, { 0, 50, 0 }, { 0, -5, 120 }), before);
    // The layout's width rule on the laid-out axis: (10455 - 585) / 4 - 100 = 2367.5.
    const double w = (g.xAxis.x2 - 585) / 4 - 100;
    QCOMPARE(g.currentBars[0].left, 785.0);
    QCOMPARE(g.currentBars[0].width, w);
    QCOMPARE(g.arrearsBars[0].left, 785 + w);
    QCOMPARE(g.currentBars[1].left, 585 + 400 + 2 * w);
    QCOMPARE(g.arrearsBars[1].left + g.arrearsBars[1].width, g.xAxis.x2);
    QCOMPARE(g.officeCaptions[2].left, g.currentBars[1].left);
    QCOMPARE(g.officeCaptions[2].width, 2 * w);
    QCOMPARE(g.officeCaptions[2].top, g.officeHeading.top);
    // Heights are rate / 10 * TenPercentHeight. Negative and zero rates leave a flat bar whose top
    // is the axis; 120 % stands above the 100 % line.
    QCOMPARE(g.currentBars[0].height, 5.0 * g.TenPercentHeight);
    QCOMPARE(g.arrearsBars[0].height, 0.0);
    QCOMPARE(g.arrearsBars[0].top, g.xAxis.y1);
    QCOMPARE(g.currentBars[1].height, 0.0);
    QCOMPARE(g.currentBars[1].top, g.xAxis.y1);
    QCOMPARE(g.arrearsBars[1].height, 12.0 * g.TenPercentHeight);
    // Office 2's current value caption stands 200 over its bar's top, here the axis itself. Its
    // arrears caption sits 50 right of its bar and is as wide as one bar.
    QCOMPARE(g.currentValues[1].top, g.xAxis.y1 - 200);
    QCOMPARE(g.arrearsValues[1].left, g.arrearsBars[1].left + 50);
    QCOMPARE(g.arrearsValues[1].width, w);
    // Captions of elements the run did not use stay where they were.
    QCOMPARE(g.currentValues[2], before.currentValues[2]);

    // Nothing on the chart: no bar moves.
    ComparisonChartInput none = window(14430, 11595, 2, { 0, 50, 0 }, { 0, -5, 120 });
    none.barsShown = false;
    QCOMPARE(LayoutComparisonChart(none, before).currentBars, before.currentBars);
}

void ComparisonChartTest::layoutBringsBarsBackAfterTooLowAWindow()
{
    // A window too low for a positive TenPercentHeight flattens the bars; once it is high enough
    // again they stand at their rates.
    const ComparisonChartGeometry low = LayoutComparisonChart(window(14430, 2000, 1, { 0, 80 }, { 0, 40 }), design(1));
    // A 2000 high client leaves a chart of 1165 and a plot frame of 225, less than the 1000 the
    // axis needs around it. TenPercentHeight is then not positive, and every bar is flat.
    QVERIFY(low.TenPercentHeight <= 0);
    QCOMPARE(low.currentBars[0].height, 0.0);
    // Laid out again from the flattened geometry, the heights come from the rates passed in, not
    // from the previous bars, so 80 % and 40 % stand 8 and 4 steps high.
    const ComparisonChartGeometry high = LayoutComparisonChart(window(14430, 11595, 1, { 0, 80 }, { 0, 40 }), low);
    QVERIFY(high.TenPercentHeight > 0);
    QCOMPARE(high.currentBars[0].height, 8.0 * high.TenPercentHeight);
    QCOMPARE(high.arrearsBars[0].height, 4.0 * high.TenPercentHeight);
    QCOMPARE(high.currentBars[0].top, high.xAxis.y1 - high.currentBars[0].height);
}

void ComparisonChartTest::layoutKeepsWidthsItCannotApply()
{
    // Sixty offices on the design window's axis: the layout's width is below 0 and not applied; the
    // bars keep the run's width and are placed with it.
    constexpr int n = 60;
    ComparisonChartGeometry before = design(n);
    const ComparisonChartGeometry probe = LayoutComparisonChart(window(14430, 11595), before);
    // After layout the axis runs 585..10455, 9870 long. 9870 / 120 = 82.25, so the layout's width
    // is -17.75 and the run's is 32.25.
    QVERIFY(LayoutBarWidth(probe.xAxis, n) < 0);
    const double runWidth = RunBarWidth(probe.xAxis, n);
    QVERIFY(runWidth > 0);
    // Gives every bar the run's width, as the run would have drawn it.
    for (TwipsRect &b : before.currentBars)
        b.width = runWidth;
    for (TwipsRect &b : before.arrearsBars)
        b.width = runWidth;
    const ComparisonChartGeometry g = LayoutComparisonChart(window(14430, 11595, n), before);
    QCOMPARE(g.currentBars[n - 1].width, runWidth);
    // Office 60's current bar starts 200 per office plus 59 pairs of run-width bars past the axis
    // start, the same rule PlaceOfficeBars follows.
    QCOMPARE(g.currentBars[n - 1].left, 585 + 200.0 * n + 2 * (n - 1) * runWidth);
    QCOMPARE(g.arrearsBars[n - 1].left, g.currentBars[n - 1].left + runWidth);
}

void ComparisonChartTest::popupRows_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows");
    // The slot joins each row's cells with '|', so each expected string is one popup row. The
    // heading comes first.
    const QString head = QStringLiteral("     标 题|     内 容");
    // A current-bar popup has four rows after the heading, an arrears popup three. Year mode
    // changes only the labels of the current bar's last two rows, and the bar caption is the rate
    // to two decimals.
    QTest::addRow("current, year") << 0 << true << QString() << "87.60"
                                   << QStringList { head, "当前收缴率 |87.60%", "预收转入 |0.5",
                                          "收当年 |12345678.9", "当年应收|14152512" };
    QTest::addRow("current, month") << 0 << false << QString() << "87.60"
                                    << QStringList { head, "当前收缴率 |87.60%", "预收转入 |0.5",
                                           "收当月 |12345678.9", "当月应收|14152512" };
    // The number format applies only to the current bar's amounts in year mode. Month mode and the
    // arrears rows show the amounts as stored: 0.5, -46, 1000.
    QTest::addRow("current, year, #0.00") << 0 << true << "#0.00" << "87.60"
                                          << QStringList { head, "当前收缴率 |87.60%", "预收转入 |0.50",
                                                 "收当年 |12345678.90", "当年应收|14152512.00" };
    QTest::addRow("current, month, #0.00 not used")
        << 0 << false << "#0.00" << "87.60"
        << QStringList { head, "当前收缴率 |87.60%", "预收转入 |0.5", "收当月 |12345678.9", "当月应收|14152512" };
    QTest::addRow("arrears, both modes") << 1 << true << "#0.00" << "-4.60"
                                         << QStringList { head, "收旧欠收缴率 |-4.60%", "收旧欠 |-46", "旧欠应收 |1000" };
}

void ComparisonChartTest::popupRows()
{
    QFETCH(int, bar);
    QFETCH(bool, yearMode);
    QFETCH(QString, format);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);
    ComparisonState s;
    // One office is stored at index 1 and read back as bar 0. Its amounts are set directly, not
    // derived by OfficeRates.
    s.reset(1);
    OfficeResult r;
    r.currentRate = 87.6f;
    r.arrearsRate = -4.6f;
    r.stored = { m("14152512"), m("12345678.9"), m("0.5"), m("1000"), m("-46") };
    s.store(1, r);
    // Bar 0 selects the current bar and 1 the arrears bar, as the expected labels show.
    const ComparisonBarDetail d = ComparisonBarRows(s, ComparisonBar(bar), 0, yearMode, format);
    QCOMPARE(d.barCaption, caption);
    QStringList got;
    for (const QStringList &row : d.rows)
        got << row.join(QLatin1Char('|'));
    QCOMPARE(got, rows);
}

void ComparisonChartTest::captionsReadWhole_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("offices");
    // The residential window's design size and the client area of a window filling a 1024 x 768
    // screen.
    for (const auto &[name, width, height] :
        { std::tuple { "design", 14430.0, 11595.0 }, std::tuple { "1024x768", 15150.0, 9600.0 } }) {
        // Every office count runs on both client areas, twelve rows in all.
        for (int offices : { 4, 9, 12, 16, 24, 40 })
            QTest::addRow("%s, %d offices", name, offices) << width << height << offices;
    }
}

void ComparisonChartTest::captionsReadWhole()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, offices);
    // Office i shows values[i % 6] as its current text and values[(i + 3) % 6] as its arrears
    // text. Office 1 reads 88 with an empty arrears text; office 4 has an empty current text and
    // 88 for arrears. An empty text becomes a 0 % rate and places no caption.
    static const QStringList values { "100", "88", "-5", "123", "", "7" };
    // Rate vectors keep slot 0 at zero, while the current and arrears texts start at office 1. So
    // current[i] and currentTexts[i - 1] are the same office.
    std::vector<float> current(1, 0.0f);
    std::vector<float> arrears(1, 0.0f);
    ComparisonChartInput in = window(width, height);
    // Slot 0 of the office texts is the heading; the offices follow as two-digit numbers.
    in.officeTexts.assign(1, QStringLiteral("小区代号"));
    for (int i = 1; i <= offices; ++i) {
        in.officeTexts.push_back(QString::number(i).rightJustified(2, QLatin1Char('0')));
        in.currentTexts.push_back(values[i % values.size()]);
        in.arrearsTexts.push_back(values[(i + 3) % values.size()]);
        current.push_back(in.currentTexts.back().toFloat());
        arrears.push_back(in.arrearsTexts.back().toFloat());
    }
    in.captionFont = plat::Fonts::font(QStringLiteral("宋体"), 9);
    ComparisonChartGeometry g = LayoutComparisonChart(in, design(offices));
    // Drawn office by office as the run does, then laid out again.
    for (int i = 1; i <= offices; ++i) {
        // Each office is placed on the laid-out axis with the layout's TenPercentHeight and
        // written back into g. FitComparisonCaptions then runs on the geometry for office i before
        // the next office is placed.
        const OfficeBarPlacement p
            = PlaceOfficeBars(g.xAxis, offices, i, current[size_t(i)], arrears[size_t(i)], g.TenPercentHeight,
                g.currentValues[size_t(i - 1)], g.arrearsValues[size_t(i - 1)], g.officeCaptions[size_t(i)]);
        g.currentBars[size_t(i - 1)] = p.currentBar;
        g.arrearsBars[size_t(i - 1)] = p.arrearsBar;
        g.currentValues[size_t(i - 1)] = p.currentValue;
        g.arrearsValues[size_t(i - 1)] = p.arrearsValue;
        g.officeCaptions[size_t(i)] = p.officeCaption;
        FitComparisonCaptions(in, i, g);
    }
    // The first pass checks the captions as drawn. The second checks them after
    // LayoutComparisonChart re-places the run's bars and captions from the stored rates.
    for (bool again : { false, true }) {
        if (again) {
            in.officeCount = offices;
            in.barsShown = true;
            in.currentRates = current;
            in.arrearsRates = arrears;
            g = LayoutComparisonChart(in, g);
        }
        QList<chart_caption_check::Placed> placed;
        auto add = [&](const QString &name, const QString &text, const TwipsRect &r, const CaptionStyle &style) {
            QFont f = in.captionFont;
            f.setPointSizeF(style.pointSize);
            // Empty texts draw nothing, so they are left out of the check.
            if (!text.isEmpty())
                placed << chart_caption_check::Placed { name, text, QRectF(r.left, r.top, r.width, r.height),
                    style.paint, f };
        };
        for (int i = 1; i <= offices; ++i) {
            add(QStringLiteral("Label6(%1)").arg(i), in.officeTexts[size_t(i)], g.officeCaptions[size_t(i)],
                g.officeStyle);
            add(QStringLiteral("text2(%1)").arg(i - 1), in.currentTexts[size_t(i - 1)], g.currentValues[size_t(i - 1)],
                g.valueStyle);
            add(QStringLiteral("text4(%1)").arg(i - 1), in.arrearsTexts[size_t(i - 1)], g.arrearsValues[size_t(i - 1)],
                g.valueStyle);
        }
        // faults() gets every drawn caption with its text, box, paint and font, plus the plot
        // frame's size. Any text it returns fails the row and is printed.
        const QStringList faults = chart_caption_check::faults(placed, QSizeF(g.plotFrame.width, g.plotFrame.height));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
    // A few offices keep the boxes of the window's own rule.
    if (offices <= 4) {
        // Level paint at 9 points, office captions two bars wide, and arrears values 50 right of
        // their bar: the boxes PlaceOfficeBars gives.
        QCOMPARE(g.valueStyle, (CaptionStyle { CaptionPaint::Level, 9 }));
        QCOMPARE(g.officeCaptions[1].width, 2 * g.currentBars[0].width);
        QCOMPARE(g.arrearsValues[0].left, g.arrearsBars[0].left + 50);
    }
}

// Font metrics need the GUI application.
void ComparisonChartTest::rateOnABarReadsWhole_data()
{
    QTest::addColumn<double>("barWidth");
    QTest::addColumn<double>("barHeight");
    QTest::addColumn<double>("ceiling"); // the top of the bar's value caption; infinity: none
    QTest::addColumn<QString>("rate");
    const double none = std::numeric_limits<double>::infinity();
    // The rows cover bars wider and narrower than their text, three digits before the point, a
    // negative rate, and bars lower than a line of text with and without a value caption above
    // them.
    QTest::addRow("wide bar") << 1200.0 << 2400.0 << 1300.0 << "58.03";
    QTest::addRow("bar as wide as one digit") << 120.0 << 2400.0 << none << "58.03";
    QTest::addRow("bar as wide as two digits") << 240.0 << 2400.0 << 1300.0 << "1.77";
    QTest::addRow("three digits before the point") << 150.0 << 2400.0 << none << "100.00";
    QTest::addRow("negative") << 90.0 << 2400.0 << none << "-12.50";
    // A 1.77 % bar is lower than a line of text: the rate stands over its value caption, whole.
    QTest::addRow("low bar under its value caption") << 240.0 << 60.0 << 1300.0 << "1.77";
    QTest::addRow("low bar without a value caption") << 240.0 << 60.0 << none << "1.77";
    QTest::addRow("bar of nothing") << 240.0 << 0.0 << 1300.0 << "0.00";
}

// The rate written onto a bar stands from the bar's top, centred on it, in a label as wide as its
// text with the label's line and room round it, whatever the bar's width: no narrow bar cuts a digit
// off. On a bar lower than the label, it stands on the value caption over the bar (or on the axis),
// never reaching under the axis or into the value caption.
void ComparisonChartTest::rateOnABarReadsWhole()
{
    QFETCH(double, barWidth);
    QFETCH(double, barHeight);
    QFETCH(double, ceiling);
    QFETCH(QString, rate);
    const CaptionMetrics metrics(plat::Fonts::font(QStringLiteral("宋体"), 9));
    const TwipsRect bar { 2000, 1500, barWidth, barHeight };
    const TwipsRect box = BarOwnCaptionBox(bar, rate, metrics, ceiling);
    const double text = metrics.textWidth(rate, metrics.pointSize());
    // The label's line and padding are counted on both sides, in pixels converted to twips.
    const double border = 2 * (RateLabelLine + RateLabelPadding) * plat::Twips::perPixel();
    QVERIFY2(box.width >= text + border, qPrintable(QStringLiteral("%1 in %2").arg(text).arg(box.width)));
    // The box is as wide as its text and border, at most one pixel more, however narrow or wide
    // the bar.
    QVERIFY(box.width <= text + border + plat::Twips::perPixel());
    QCOMPARE(box.left + box.width / 2, bar.left + bar.width / 2);
    QVERIFY(box.height >= metrics.lineHeight(metrics.pointSize()) + border);
    // A box that fits in its bar starts at the bar's top. Otherwise its bottom stands at the
    // smaller of the ceiling and the bar's bottom. For the low 1.77 bar that is 1300 under a value
    // caption, or 1500 + 60 = 1560 without one.
    if (box.height <= barHeight) {
        QCOMPARE(box.top, bar.top);
    } else {
        QCOMPARE(box.top + box.height, std::min(ceiling, bar.top + bar.height));
    }
}

void ComparisonChartTest::rateOnABarStaysInItsFrame_data()
{
    QTest::addColumn<double>("barLeft");
    QTest::addColumn<double>("barTop");
    QTest::addColumn<double>("barWidth");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("where"); // centred, right (flush with the frame's right edge), left
    // A frame 5000 wide; the axis ends 200 inside it.
    QTest::addRow("inside") << 2400.0 << 1500.0 << 60.0 << "58.03"
                            << "centred";
    // Centred at 4785 + 15 / 2 = 4792.5, a 58.03 label would cross 5000, so it ends on the edge
    // instead. A 1000-wide bar centred at 4300 leaves room to stay centred.
    QTest::addRow("last bar, as narrow as a line") << 4785.0 << 1500.0 << 15.0 << "58.03"
                                                   << "right";
    QTest::addRow("last bar, wide rate") << 4700.0 << 1500.0 << 100.0 << "100.00"
                                         << "right";
    QTest::addRow("last bar, a wide one") << 3800.0 << 1500.0 << 1000.0 << "100.00"
                                          << "centred";
    // Centred at 20 + 30 / 2 = 35, the label would start below 0, so it starts at 0.
    QTest::addRow("first bar at the frame's left") << 20.0 << 1500.0 << 30.0 << "58.03"
                                                   << "left";
    // Far over 100 % in a low chart a bar reaches above the frame: the rate stays at its top.
    QTest::addRow("bar above the frame") << 2400.0 << -600.0 << 60.0 << "150.00"
                                         << "centred";
}

// A rate that would reach past the frame holding its bar moves in to end on the frame's edge, whole;
// one that fits stays centred on its bar.
void ComparisonChartTest::rateOnABarStaysInItsFrame()
{
    QFETCH(double, barLeft);
    QFETCH(double, barTop);
    QFETCH(double, barWidth);
    QFETCH(QString, rate);
    QFETCH(QString, where);
    constexpr double Frame = 5000;
    const CaptionMetrics metrics(plat::Fonts::font(QStringLiteral("宋体"), 9));
    const TwipsRect bar { barLeft, barTop, barWidth, 2400 };
    // The frame width is passed last; the box must lie within 0..5000.
    const TwipsRect box = BarOwnCaptionBox(bar, rate, metrics, std::numeric_limits<double>::infinity(), Frame);
    QVERIFY(box.width >= metrics.textWidth(rate, metrics.pointSize()));
    QVERIFY(box.left >= 0);
    QVERIFY(box.left + box.width <= Frame);
    // A bar reaching above the frame puts its rate at the frame's top: -600 gives 0.
    QCOMPARE(box.top, std::max(0.0, barTop));
    const double centre = bar.left + bar.width / 2;
    if (where == QLatin1String("centred")) {
        QCOMPARE(box.left + box.width / 2, centre);
    } else if (where == QLatin1String("right")) {
        // Centred, it would have crossed the edge.
        QVERIFY(centre + box.width / 2 > Frame);
        QCOMPARE(box.left + box.width, Frame);
    } else {
        QVERIFY(centre - box.width / 2 < 0);
        QCOMPARE(box.left, 0.0);
    }
    // Whatever moved it, the rate still stands over its bar's middle.
    QVERIFY(box.left <= centre && box.left + box.width >= centre);
}

// QTEST_MAIN creates the application object before the slots run; the font metrics used above need
// it to be a GUI one.
QTEST_MAIN(ComparisonChartTest)
#include "tst_comparison_chart.moc"
