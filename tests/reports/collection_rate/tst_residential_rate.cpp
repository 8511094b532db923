/*
 * Tests the residential collection-rate report: chart layout geometry, rate arithmetic and
 * captions, the bar-detail popup, and the SQL sums over a fixture database. The layout tests start
 * from a fixed design geometry, apply `LayoutRateChart` for a given window size, and check the
 * resulting twip positions, sometimes feeding one result back in as the next starting geometry.
 * The arithmetic tests are table-driven: each `_data` slot adds rows and its partner slot fetches
 * them and compares. The database tests need `initTestCase` to have loaded the fixture and opened
 * the shared connection. Each one builds a bill snapshot for its codes, queries it through
 * `BillPeriodConditions` or `ArrearsQueries`, and then drops the snapshot.
 */
#include "TestDatabase.h"
#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/ArrearsQueries.h"
#include "reports/collection_rate/BarDetail.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/RateChartLayout.h"
#include "reports/collection_rate/ResidentialRuns.h"
#include "reports/collection_rate/SnapshotIndexes.h"

#include <QFile>
#include <QTest>

using namespace collection_rate;
using plat::Money;

// Registers the enum with the meta-type system so that `QTest::addColumn<RateMode>` and `QFETCH`
// can carry it in a data row.
Q_DECLARE_METATYPE(collection_rate::RateMode)

namespace {

// Turns a decimal literal into `Money`; the parse result is dereferenced directly, so it is only
// given literals that parse.
Money money(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// The design geometry of the residential window's chart before any layout.
RateChartGeometry designGeometry()
{
    RateChartGeometry g;
    g.frame2Height = 11685;
    g.list3 = { 120, 8100, 3105, 2640 };
    g.picture4 = { 0, 10740, 3345, 855 };
    g.chart = { 3660, 300, 11040, 5925 };
    g.optionStrip = { 3630, 0, 10995, 255 };
    g.tablePanel = { 3630, 6150, 11025, 5175 };
    g.table = { 0, 0, 11015, 5165 };
    g.titleBand = { 0, 0, 10935, 420 };
    g.plotFrame = { 0, 420, 8160, 5370 };
    g.xAxis = { 585, 4815, 7965, 4815 };
    g.yAxis = { 570, 4815, 570, 360 };
    for (TwipsLine &l : g.gridLines)
        l = { 585, 0, 7755, 0 };
    // Captions 1 to 11 are the scale captions and all start on one spot; the layout spreads them
    // down the axis.
    for (int i = 1; i <= 11; ++i)
        g.captions[size_t(i)] = { 120, 360, 300, 180 };
    // Captions 12 to 23 are the twelve month captions along the x axis; the last three (21 to 23)
    // are wider, so the mean caption width used for the gap is not just 240.
    for (int i = 12; i <= 23; ++i)
        g.captions[size_t(i)] = { 855, 4935, i < 21 ? 240.0 : 330.0, 180 };
    return g;
}

// Builds a layout input for a window of scale width `SW` and height `SH`. The query panel ends at
// 3630, which is where the chart starts, and the toggle strip ends at 285, which is where the
// chart starts when the panel is hidden.
RateChartInput input(double SW, double SH, double SB = 300)
{
    RateChartInput in;
    in.scaleWidth = SW;
    in.scaleHeight = SH;
    in.statusBarHeight = SB;
    in.queryPanelRight = 3630;
    in.toggleStripRight = 285;
    return in;
}

// Flattens a popup into text: the bar caption first, then each row joined with '|'. The expected
// lists in `barDetail_data` can then be written as plain strings.
QStringList rendering(const BarDetail &d)
{
    QStringList out { d.barCaption };
    for (const QStringList &row : d.rows)
        out << row.join(QLatin1Char('|'));
    return out;
}

} // namespace

// Each private slot is one QTest test function; a slot ending in `_data` supplies the rows for the
// slot of the same name without the suffix.
class ResidentialRateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layoutPlacesPanelsAndChart();
    void layoutRoundsHalfToEven_data();
    void layoutRoundsHalfToEven();
    void layoutKeepsSizesThatWouldBeNegative();
    void layoutHiddenQueryPanelWidensChart();
    void layoutKeepsAFewRowsOfPropertyTypes_data();
    void layoutKeepsAFewRowsOfPropertyTypes();
    void layoutShowsScaleCaptionsApart_data();
    void layoutShowsScaleCaptionsApart();
    void layoutReplacesOnlyDrawnBars();
    void layoutBringsBarsBackAfterATooLowWindow();
    void layoutKeepsTheLastSlotInsideThePlotFrame_data();
    void layoutKeepsTheLastSlotInsideThePlotFrame();
    void runBarHeight_data();
    void runBarHeight();
    void valueCaptionsOverBars();

    void rates_data();
    void rates();
    void monthIsComputed_data();
    void monthIsComputed();
    void yearlyAverage_data();
    void yearlyAverage();
    void codeListMessagesInOrder_data();
    void codeListMessagesInOrder();
    void storingZeroesAmountsOfAZeroBase();

    void barDetail_data();
    void barDetail();

    void arrearsQueriesBindCodesAndMonthTexts();
    void arrearsMonthSums_data();
    void arrearsMonthSums();
    void currentMonthSums_data();
    void currentMonthSums();
    void snapshotIndexesServeTheSums_data();
    void snapshotIndexesServeTheSums();

private:
    // Holds the fixture database for the whole run; the sum tests reach it only through
    // `db::DbConnection()` after `initTestCase` has opened it as that connection.
    TestDatabase m_db;
};

// Runs once before any test. If the database is invalid, the fixture script fails or the
// connection cannot be opened, the failure aborts the whole test case, so no sum test runs against
// a half-loaded fixture.
void ResidentialRateTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    // The fixture path is built from the `ORV_SOURCE_DIR` macro, so the script is read from the
    // source tree rather than the build directory.
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/residential.sql")), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

// ---- chart layout ----

void ResidentialRateTest::layoutPlacesPanelsAndChart()
{
    // Window 15000 × 12000 with the default status bar of 300; every expectation below is for this
    // size.
    const RateChartGeometry g = LayoutRateChart(input(15000, 12000), designGeometry());
    // Query panel: 12000 − 300 + 100; the list fills down to the button box, 50 above the frame's edge.
    QCOMPARE(g.frame2Height, 11800.0);
    // With a frame height of 11800, the list gets 11800 − 8100 (its top) − 855 (the picture's
    // height) − 50 = 2795, and the picture below it moves to 8100 + 2795 = 10895.
    QCOMPARE(g.list3.height, 2795.0);
    QCOMPARE(g.picture4.top, 10895.0);
    // Chart right of the query panel, half of what is left under the option strip.
    QCOMPARE(g.chart, (TwipsRect { 3630, 300, 11370, 5660 }));
    QCOMPARE(g.optionStrip, (TwipsRect { 3630, 0, 11370, 255 }));
    QCOMPARE(g.tablePanel, (TwipsRect { 3630, 5960, 11370, 5710 }));
    QCOMPARE(g.table, (TwipsRect { 0, 0, 11360, 5700 }));
    QCOMPARE(g.titleBand.width, 14900.0);
    QCOMPARE(g.plotFrame, (TwipsRect { 0, 420, 11320, 4720 }));
    QCOMPARE(g.xAxis, (TwipsLine { 585, 4140, 11120, 4140 }));
    QCOMPARE(g.yAxis, (TwipsLine { 570, 4140, 570, 420 }));
    // The chart unit is one tenth of the axis span: (4140 − 420) / 10 = 372. The tenth grid line
    // therefore lies on the plot frame's top at 420, and the first lies 372 above the axis at
    // 3768.
    QCOMPARE(g.ChartUnit, 372);
    QCOMPARE(g.gridLines[0], (TwipsLine { 585, 3768, 11020, 3768 }));
    QCOMPARE(g.gridLines[9], (TwipsLine { 585, 420, 11020, 420 }));
    // Pitch 10535 / 12; gap = pitch − the mean caption width (9 × 240 + 3 × 330) / 12 = 615.4… → 615.
    QCOMPARE(g.captions[12].left, 855.0);
    QCOMPARE(g.captions[13].left, 855.0 + 240 + 615);
    QCOMPARE(g.captions[21].left, 855.0 + 9 * (240 + 615));
    QCOMPARE(g.captions[22].left, 855.0 + 9 * (240 + 615) + 330 + 615);
    QCOMPARE(g.captions[23].top, 4340.0);
    // Scale step = 372 − 180; each scale caption one tenth below the one above.
    QCOMPARE(g.captions[1].top, 360.0);
    QCOMPARE(g.captions[2].top, 360.0 + 372);
    QCOMPARE(g.captions[11].top, 360.0 + 10 * 372);
    // Three bars per slot, 2 and 12 twips overlapping.
    const double w = (10535.0 / 12) / 3 - 50;
    QCOMPARE(g.bars[0][1].left, 855.0 + 855 - 10);
    QCOMPARE(g.bars[1][1].left, 855.0 + 855 + w - 12);
    QCOMPARE(g.bars[2][1].left, 855.0 + 855 + 2 * w - 24);
    QCOMPARE(g.bars[2][1].width, w);
}

void ResidentialRateTest::layoutRoundsHalfToEven_data()
{
    QTest::addColumn<double>("scaleHeight");
    QTest::addColumn<int>("chartUnit");
    QTest::addColumn<double>("secondScaleTop");
    // Axis span 4385: a tenth of 438.5 gives 438; 4395: 439.5 gives 440.
    QTest::addRow("438.5") << 13330.0 << 438 << 360.0 + 180 + 258;
    QTest::addRow("439.5") << 13350.0 << 440 << 360.0 + 180 + 260;
    QTest::addRow("whole") << 12000.0 << 372 << 360.0 + 372;
}

void ResidentialRateTest::layoutRoundsHalfToEven()
{
    QFETCH(double, scaleHeight);
    QFETCH(int, chartUnit);
    QFETCH(double, secondScaleTop);
    const RateChartGeometry g = LayoutRateChart(input(15000, scaleHeight), designGeometry());
    QCOMPARE(g.ChartUnit, chartUnit);
    // The last grid line must sit exactly ten units above the axis, so the rounded unit, not the
    // raw tenth, positions it.
    QCOMPARE(g.gridLines[9].y1, g.yAxis.y1 - 10 * chartUnit);
    QCOMPARE(g.captions[2].top, secondScaleTop);
}

void ResidentialRateTest::layoutKeepsSizesThatWouldBeNegative()
{
    RateChartGeometry before = designGeometry();
    // Narrower than the panels: the chart keeps its width, the option strip and table follow it,
    // and the steps after it still run.
    const RateChartGeometry g = LayoutRateChart(input(3000, 12000), before);
    // A width of 3000 would give the chart 3000 − 3630 = −630. That size is refused and the design
    // 11040 kept, while the title band still takes 3000 − 100 = 2900 and the unit is still
    // computed from the height.
    QCOMPARE(g.chart.left, 3630.0);
    QCOMPARE(g.chart.width, 11040.0);
    QCOMPARE(g.optionStrip.width, 11040.0);
    QCOMPARE(g.chart.height, 5660.0);
    QCOMPARE(g.titleBand.width, 2900.0);
    QCOMPARE(g.ChartUnit, 372);
    // Too low as well: sizes stay, positions still move.
    const RateChartGeometry low = LayoutRateChart(input(3000, 500), before);
    QCOMPARE(low.chart.height, 5925.0);
    QCOMPARE(low.frame2Height, 300.0);
    QCOMPARE(low.list3.height, 2640.0);
    QCOMPARE(low.picture4.top, 10740.0);
    QCOMPARE(low.tablePanel.top, 300.0 + 5925);
}

void ResidentialRateTest::layoutKeepsAFewRowsOfPropertyTypes_data()
{
    QTest::addColumn<double>("height"); // SH
    QTest::addColumn<double>("list3");
    QTest::addColumn<double>("frame2");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<double>("chartLeft");
    // Room for more than the least: the list takes it, as without one.
    QTest::newRow("tall") << 11000.0 << 11000 - 300 + 100 - 8100 - 855 - 50.0 << 10800.0 << false << 3630.0;
    // Exactly the least.
    QTest::newRow("just") << 10005.0 << 800.0 << 9805.0 << false << 3630.0;
    // Less: the list keeps the least, the frame reaches past the panel and the chart makes way.
    QTest::newRow("a row short") << 9800.0 << 800.0 << 8100 + 800 + 855 + 50.0 << true << 3630 + 255.0;
    // A step that would be negative.
    QTest::newRow("below the list's top") << 7000.0 << 800.0 << 8100 + 800 + 855 + 50.0 << true << 3630 + 255.0;
}

void ResidentialRateTest::layoutKeepsAFewRowsOfPropertyTypes()
{
    QFETCH(double, height);
    QFETCH(double, list3);
    QFETCH(double, frame2);
    QFETCH(bool, scrolls);
    QFETCH(double, chartLeft);
    RateChartInput in = input(15000, height);
    in.list3Least = 800;
    in.queryPanelBar = 255;
    const RateChartGeometry g = LayoutRateChart(in, designGeometry());
    QCOMPARE(g.list3.height, list3);
    QCOMPARE(g.frame2Height, frame2);
    // Whether the panel scrolls is reported alongside the sizes. The chart's width always equals
    // the window width minus its left, so the chart never overlaps the scrolling panel.
    QCOMPARE(g.queryPanelScrolls, scrolls);
    QCOMPARE(g.picture4.top, 8100 + list3);
    QCOMPARE(g.chart.left, chartLeft);
    QCOMPARE(g.chart.width, 15000 - chartLeft);
}

void ResidentialRateTest::layoutShowsScaleCaptionsApart_data()
{
    QTest::addColumn<double>("height"); // SH
    QTest::addColumn<int>("every");
    QTest::newRow("tall") << 12000.0 << 1;
    QTest::newRow("an 800 x 575 main window") << 7500.0 << 2;
    QTest::newRow("lower still") << 6000.0 << 5;
}

// In a low window a tenth of the scale is lower than its caption: the scale then shows every second
// (or fifth) tenth, and the captions it shows stand apart.
void ResidentialRateTest::layoutShowsScaleCaptionsApart()
{
    QFETCH(double, height);
    QFETCH(int, every);
    const RateChartGeometry g = LayoutRateChart(input(15000, height), designGeometry());
    QCOMPARE(g.scaleEvery, every);
    // Walks the captions the scale shows, every `every`-th from 1 up to the zero caption. Each
    // must end at or above the top of the next shown one, with half a twip of tolerance for
    // fractional tops.
    for (int i = 1 + every; i <= RateChartGeometry::ZeroCaption; i += every) {
        const TwipsRect &above = g.captions[size_t(i - every)];
        QVERIFY2(above.top + above.height <= g.captions[size_t(i)].top + 0.5,
            qPrintable(QStringLiteral("caption %1 runs into caption %2").arg(i - every).arg(i)));
    }
}

void ResidentialRateTest::layoutHiddenQueryPanelWidensChart()
{
    RateChartInput in = input(15000, 12000);
    in.queryPanelShown = false;
    const RateChartGeometry g = LayoutRateChart(in, designGeometry());
    // With the panel hidden, the chart starts at the toggle strip's right edge, 285, and is 15000
    // − 285 = 14715 wide; the option strip and table panel follow it.
    QCOMPARE(g.chart.left, 285.0);
    QCOMPARE(g.chart.width, 14715.0);
    QCOMPARE(g.optionStrip.width, 14715.0);
    QCOMPARE(g.tablePanel.width, 14715.0);
    // Lays out again from the hidden-panel result: the shown panel restores exactly the geometry
    // of a fresh layout. The result therefore does not depend on the previous left edge.
    const RateChartGeometry shown = LayoutRateChart(input(15000, 12000), g);
    QCOMPARE(shown.chart, (TwipsRect { 3630, 300, 11370, 5660 }));
}

void ResidentialRateTest::layoutReplacesOnlyDrawnBars()
{
    RateChartGeometry before = designGeometry();
    // `bars` is indexed by series then month − 1, while `rates` and `drawn` below use series then
    // month 1 to 12 and series then month − 1; the indices must stay matched.
    before.bars[0][0] = { 0, 4000, 100, 815 }; // drawn, 150 %
    before.bars[1][0] = { 0, 4700, 100, 115 }; // drawn, now below zero
    before.bars[2][0] = { 0, 4815, 100, 0 }; // never drawn
    before.bars[0][1] = { 0, 4815, 100, 0 }; // drawn, height 0 while the window was too low
    RateChartInput in = input(15000, 12000);
    in.rates[0][1] = Money::fromInt(150);
    in.rates[1][1] = Money::fromInt(-5);
    in.rates[2][1] = Money::fromInt(80);
    in.rates[0][2] = Money::fromInt(60);
    in.drawn[0][0] = in.drawn[1][0] = in.drawn[0][1] = true;
    const RateChartGeometry g = LayoutRateChart(in, before);
    // The layout puts a drawn bar of rate 150 at 15 × 372 = 5580, up from the axis at 4140. It is
    // not stopped at 101 the way `RunBarHeight` stops it.
    QCOMPARE(g.bars[0][0].height, 15.0 * 372);
    QCOMPARE(g.bars[0][0].top, 4140.0 - 15 * 372);
    // A negative rate gives a flat bar that sits on the current axis rather than below it.
    QCOMPARE(g.bars[1][0].height, 0.0);
    QCOMPARE(g.bars[1][0].top, 4140.0);
    QCOMPARE(g.bars[2][0].height, 0.0);
    // A bar that was never drawn keeps its old top, 4815, and is not moved to the new axis.
    QCOMPARE(g.bars[2][0].top, 4815.0);
    // A bar drawn with height 0 in a too-low window still counts as drawn, so its new rate of 60
    // gives 6 × 372.
    QCOMPARE(g.bars[0][1].height, 6.0 * 372);
    QCOMPARE(g.bars[0][1].top, 4140.0 - 6 * 372);
    // Captions follow their bars by the layout's offsets, also over a bar of height 0.
    QCOMPARE(g.values[0][0].top, g.bars[0][0].top - 200);
    QCOMPARE(g.values[0][0].left, g.bars[0][0].left - 10);
    QCOMPARE(g.values[1][0].left, g.bars[1][0].left + 10);
    QCOMPARE(g.values[2][0].left, g.bars[2][0].left - 30);
    QCOMPARE(g.values[2][0].top, 4615.0);
    QCOMPARE(g.values[2][0].width, g.bars[2][0].width + 50);
}

void ResidentialRateTest::layoutBringsBarsBackAfterATooLowWindow()
{
    RateChartInput in = input(15000, 12000);
    for (int s = 0; s < 3; ++s) {
        for (int m = 1; m <= 12; ++m) {
            // Gives every bar a distinct rate, 40 + 5·series + month (46 to 67), so a mismatch
            // between bar and rate shows in the comparison.
            in.rates[size_t(s)][size_t(m)] = Money::fromInt(40 + 5 * s + m);
            in.drawn[size_t(s)][size_t(m - 1)] = true;
        }
    }
    const RateChartGeometry shown = LayoutRateChart(in, designGeometry());
    // So low that the axis lies above the plot frame's top: ten points are no height, every bar flat.
    RateChartInput low = in;
    low.scaleHeight = 3000;
    // Height 3000 leaves the axis above the plot frame's top, so the unit comes out zero or
    // negative and every bar must be laid out flat.
    const RateChartGeometry flat = LayoutRateChart(low, shown);
    QVERIFY(flat.ChartUnit <= 0);
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k)
            QCOMPARE(flat.bars[size_t(s)][size_t(k)].height, 0.0);
    }
    // Made high again, every bar stands at its rate once more.
    const RateChartGeometry back = LayoutRateChart(in, flat);
    QCOMPARE(back.ChartUnit, 372);
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            const double rate = 40 + 5 * s + k + 1;
            QCOMPARE(back.bars[size_t(s)][size_t(k)].height, rate / 10 * 372);
            // The restored bar must equal the one from the first layout exactly, which checks that
            // the round trip through the flat layout leaves nothing behind.
            QCOMPARE(back.bars[size_t(s)][size_t(k)], shown.bars[size_t(s)][size_t(k)]);
        }
    }
}

void ResidentialRateTest::layoutKeepsTheLastSlotInsideThePlotFrame_data()
{
    QTest::addColumn<double>("scaleWidth");
    QTest::addColumn<double>("narrow"); // caption width of 1月 .. 9月
    QTest::addColumn<double>("wide"); // of 10月 .. 12月
    QTest::addRow("design size, design font") << 14760.0 << 240.0 << 330.0;
    QTest::addRow("design size, wider face") << 14760.0 << 285.0 << 375.0;
    QTest::addRow("narrow window") << 11000.0 << 240.0 << 330.0;
    QTest::addRow("wide window") << 24000.0 << 240.0 << 330.0;
}

void ResidentialRateTest::layoutKeepsTheLastSlotInsideThePlotFrame()
{
    QFETCH(double, scaleWidth);
    QFETCH(double, narrow);
    QFETCH(double, wide);
    RateChartGeometry before = designGeometry();
    for (int i = 12; i <= 23; ++i)
        before.captions[size_t(i)].width = i < 21 ? narrow : wide;
    // Height 11900 with each width row checks that the month slots fit whatever the window width
    // and caption widths are.
    const RateChartGeometry g = LayoutRateChart(input(scaleWidth, 11900), before);
    // The slots follow one another without overlapping, and December's bars and captions end inside
    // the plot frame, which cuts off whatever reaches past it.
    for (int k = 0; k + 1 < 12; ++k) {
        const TwipsRect &last = g.bars[2][size_t(k)];
        QVERIFY2(last.left + last.width <= g.bars[0][size_t(k + 1)].left, qPrintable(QString::number(k + 1)));
    }
    for (int s = 0; s < 3; ++s) {
        const TwipsRect &bar = g.bars[size_t(s)][11];
        const TwipsRect &value = g.values[size_t(s)][11];
        // December's bars and value captions are measured against the plot frame's width, since
        // their lefts are relative to that frame.
        QVERIFY2(bar.left + bar.width <= g.plotFrame.width, qPrintable(QString::number(bar.left + bar.width)));
        QVERIFY2(value.left + value.width <= g.plotFrame.width, qPrintable(QString::number(value.left + value.width)));
    }
}

void ResidentialRateTest::runBarHeight_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("chartUnit");
    QTest::addColumn<double>("height");
    QTest::addRow("0") << "0" << 372 << 0.0;
    QTest::addRow("50") << "50" << 372 << 1860.0;
    // 75.0625 / 10 × 400 = 3002.5: the height is a tenth of the rate in chart units, kept
    // fractional.
    QTest::addRow("75.0625") << "75.0625" << 400 << 3002.5;
    QTest::addRow("100 is not capped") << "100" << 372 << 3720.0;
    // Rates above 101 are held at 101: 10.1 × 372 = 3757.2, while 100 gives the full 3720.
    QTest::addRow("120 stops at 101") << "120" << 372 << 3757.2;
    // A negative rate or a negative unit both give height 0, so a bar never points below the axis.
    QTest::addRow("negative") << "-12.5" << 372 << 0.0;
    QTest::addRow("negative unit") << "50" << -20 << 0.0;
}

void ResidentialRateTest::runBarHeight()
{
    QFETCH(QString, rate);
    QFETCH(int, chartUnit);
    QFETCH(double, height);
    QCOMPARE(RunBarHeight(*Money::parse(rate), chartUnit), height);
}

void ResidentialRateTest::valueCaptionsOverBars()
{
    const TwipsRect bar { 1000, 3000, 240, 1140 };
    const TwipsRect caption { 0, 0, 100, 195 };
    // `RunValueCaption` keeps the caption's height of 195 and widens it to the bar's width plus
    // 50. It sits 200 above the bar's top and moves left by 10, 0 or 30 for series 0, 1 or 2.
    QCOMPARE(RunValueCaption(0, bar, caption), (TwipsRect { 990, 2800, 290, 195 }));
    QCOMPARE(RunValueCaption(1, bar, caption), (TwipsRect { 1000, 2800, 290, 195 }));
    QCOMPARE(RunValueCaption(2, bar, caption), (TwipsRect { 970, 2800, 290, 195 }));
    // `LayoutValueCaption` differs from `RunValueCaption` for series 1, moving it 10 right of the
    // bar instead of leaving it on the bar's left.
    QCOMPARE(LayoutValueCaption(1, bar, caption), (TwipsRect { 1010, 2800, 290, 195 }));
}

// ---- run arithmetic ----

void ResidentialRateTest::rates_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("table");
    // The rate is part / base × 100, kept to four decimals: 300.25 / 400 = 0.750625, giving
    // 75.0625. The caption rounds to a whole number, and the table shows two decimals with a
    // percent sign.
    QTest::addRow("popup example") << "300.25"
                                   << "400"
                                   << "75.0625"
                                   << "75"
                                   << "75.06%";
    QTest::addRow("thirds") << "200"
                            << "280"
                            << "71.4286"
                            << "71"
                            << "71.43%";
    // 600 / 1600 = 37.5 exactly. The caption rounds the half up to 38, while the table keeps
    // 37.50%.
    QTest::addRow("half up in the caption") << "600"
                                            << "1600"
                                            << "37.5"
                                            << "38"
                                            << "37.50%";
    QTest::addRow("over the receivable") << "1307"
                                         << "1160"
                                         << "112.6724"
                                         << "113"
                                         << "112.67%";
    QTest::addRow("nothing collected") << "0"
                                       << "300"
                                       << "0"
                                       << "0"
                                       << "0.00%";
    // A zero base gives a rate of 0 whatever was collected. The caption is then empty rather than
    // "0", which is how a bar with nothing receivable is told apart from a zero rate.
    QTest::addRow("base 0") << "120"
                            << "0"
                            << "0"
                            << ""
                            << "0.00%";
    // −12.5 rounds to −13 in the caption, so halves go away from zero on the negative side too.
    QTest::addRow("negative") << "-20"
                              << "160"
                              << "-12.5"
                              << "-13"
                              << "-12.50%";
    QTest::addRow("negative base") << "50"
                                   << "-200"
                                   << "-25"
                                   << "-25"
                                   << "-25.00%";
}

void ResidentialRateTest::rates()
{
    QFETCH(QString, part);
    QFETCH(QString, base);
    QFETCH(QString, rate);
    QFETCH(QString, caption);
    QFETCH(QString, table);
    // Each row checks the stored rate, the bar caption and the table text from one `SeriesValue`,
    // so all three come from the same rounding of the same rate.
    const SeriesValue v = RateOf(*Money::parse(part), *Money::parse(base));
    QCOMPARE(v.rate, *Money::parse(rate));
    QCOMPARE(ValueCaption(v), caption);
    QCOMPARE(TableRate(v.rate), table);
}

void ResidentialRateTest::monthIsComputed_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("computed");
    // Months are compared against the current month "202403": any month of an earlier year and
    // March 2024 itself count as computed, and April 2024 and later do not.
    QTest::addRow("earlier year") << "2023" << 12 << true;
    QTest::addRow("current month") << "2024" << 3 << true;
    QTest::addRow("next month") << "2024" << 4 << false;
    QTest::addRow("later year") << "2025" << 1 << false;
    // An empty year string compares before any year, so its months count as computed.
    QTest::addRow("empty year sorts first") << "" << 1 << true;
}

void ResidentialRateTest::monthIsComputed()
{
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(bool, computed);
    // The current period is passed as six-character year-and-month text.
    QCOMPARE(MonthIsComputed(year, month, QStringLiteral("202403")), computed);
}

void ResidentialRateTest::yearlyAverage_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("title");
    // Empty captions are left out of the average: (80 + 91) / 2 = 85.50.
    QTest::addRow("80, 91 and an empty one") << QStringList { "80", "", "91" } << " 年平均收缴率： 85.50%";
    // A zero caption counts as a month: (67 + 71 + 0 + 100) / 4 = 59.50. A negative one counts
    // too: (−13 + 40) / 2 = 13.50.
    QTest::addRow("a zero counts") << QStringList { "67", "71", "0", "100", "" } << " 年平均收缴率： 59.50%";
    QTest::addRow("negative") << QStringList { "-13", "40" } << " 年平均收缴率： 13.50%";
    QTest::addRow("thirds") << QStringList { "1", "1", "2" } << " 年平均收缴率： 1.33%";
    // With no non-empty caption, the title drops the average and shows the plain statistics title.
    QTest::addRow("no month") << QStringList { "", "" } << " 年收缴率统计";
}

void ResidentialRateTest::yearlyAverage()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, title);
    YearlyAverage average;
    for (const QString &c : captions)
        average.add(c);
    QCOMPARE(average.title(), title);
}

void ResidentialRateTest::codeListMessagesInOrder_data()
{
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("message");
    QTest::addRow("nothing chosen") << QStringList {} << QStringList {} << QStringList {} << "请选择管理处！";
    QTest::addRow("no item") << QStringList { "01 东区" } << QStringList {} << QStringList {} << "请选择收费项目！";
    QTest::addRow("no type") << QStringList { "01 东区" } << QStringList { "01 物业费" } << QStringList {}
                             << "请选择房屋性质！";
    QTest::addRow("all chosen") << QStringList { "01 东区", "02 西区" } << QStringList { "01 物业费" }
                                << QStringList { "02 商铺" } << "";
}

void ResidentialRateTest::codeListMessagesInOrder()
{
    QFETCH(QStringList, offices);
    QFETCH(QStringList, items);
    QFETCH(QStringList, types);
    QFETCH(QString, message);
    QString shown;
    // The message is written through the pointer. The first empty list in the order offices,
    // items, types picks it, so with all three empty only the office message appears.
    const auto lists = BuildRunCodeLists(offices, items, types, &shown);
    QCOMPARE(shown, message);
    // Lists are returned only when no message is set. An empty message therefore means success,
    // and a non-empty one means the optional is empty.
    QCOMPARE(lists.has_value(), message.isEmpty());
    if (lists) {
        // Each chosen entry is cut down to its code, the text before the space: "01 东区" becomes
        // "01".
        QCOMPARE(lists->offices, QStringList({ "01", "02" }));
        QCOMPARE(lists->chargeItems, QStringList({ "01" }));
        QCOMPARE(lists->propertyTypes, QStringList({ "02" }));
    }
}

void ResidentialRateTest::storingZeroesAmountsOfAZeroBase()
{
    BarFigures f;
    // A prepaid amount of 9 is stored beforehand so the test can see that storing month 4
    // overwrites it.
    f.MonthPrepaidIn[4] = Money::fromInt(9);
    // Collected with nothing receivable in the month; no cumulative receivable either.
    const CurrentMonthStep step = CurrentMonthRates(
        4, { Money(), Money::fromInt(30), Money::fromInt(5), Money(), Money::fromInt(12), Money::fromInt(3) });
    // With a zero receivable in the month and a zero cumulative receivable, storing zeroes every
    // amount of month 4, not only the rates. This includes the 30 and 5 collected and the 9 stored
    // earlier.
    StoreCurrentMonth(f, step);
    QCOMPARE(
        CurrentTableColumn(f, 4), QStringList({ "0", "0", "0", "0.00%", "0", "0", "0.00%", "0", "0", "0", "0.00%" }));
    // The first series' caption is empty, as for any zero base, so the bar shows no value.
    QCOMPARE(ValueCaption(step.series[0]), QString());

    // The four arrears sums are A 0, B 5, C 1700 and D 200. The first series has a zero base, so
    // its stored collected amount becomes 0.
    const ArrearsMonthStep arrears = ArrearsMonthRates(2, { Money(), Money::fromInt(5), money("1700"), money("200") });
    StoreArrearsMonth(f, arrears);
    QCOMPARE(f.ArrearsCollected1[2], Money());
    QCOMPARE(f.ArrearsCollected2[2], Money::fromInt(200));
    // The total still adds the raw first sum: 5 + 200 = 205, with no zeroing carried over from the
    // first series.
    QCOMPARE(f.ArrearsCollectedAll[2], Money::fromInt(205));
    // 200 / 1700 = 11.7647 for the second series, and 205 / (0 + 1700) = 12.0588 for all arrears
    // together.
    QCOMPARE(f.BarRates2[2], money("11.7647"));
    QCOMPARE(f.BarRates3[2], money("12.0588"));
}

// ---- bar popup ----

void ResidentialRateTest::barDetail_data()
{
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("month");
    QTest::addColumn<RateMode>("mode");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("current, series 1") << 1 << 1 << RateMode::Current
                                       << QStringList { "75.06", "        标 题|        内 容",
                                              "当月收缴率[1月] |75.06%", "预收转入|100", "收当月|200.25",
                                              "当月应收|400" };
    QTest::addRow("current, series 2") << 2 << 1 << RateMode::Current
                                       << QStringList { "100.00", "       标 题|       内 容",
                                              "当月收缴率[1月] |100.00%", "预 收|-20.75", "当年累计实收|1300.25",
                                              "当年累计应收 |1400" };
    QTest::addRow("current, series 3") << 3 << 1 << RateMode::Current
                                       << QStringList { "0.00", "       标 题|       内 容", "当月收缴率[1月] |0.00%",
                                              "当年累计实收|1300.25", "当年累计应收|1400" };
    QTest::addRow("arrears, series 1") << 1 << 12 << RateMode::Arrears
                                       << QStringList { "36.36", "       标 题|       内 容",
                                              "旧欠收缴率[12月] |36.36%", "收旧欠[1年内]|400", "旧欠应收[1年内]|1100" };
    QTest::addRow("arrears, series 2") << 2 << 12 << RateMode::Arrears
                                       << QStringList { "17.65", "       标 题|       内 容",
                                              "旧欠收缴率[12月] |17.65%", "收旧欠[1年外]|300", "旧欠应收[1年外]|1700" };
    QTest::addRow("arrears, series 3") << 3 << 12 << RateMode::Arrears
                                       << QStringList { "50.00", "       标 题|       内 容",
                                              "旧欠收缴率[12月] |50.00%", "收旧欠 |1400", "旧欠应收|2800" };
    // Asks for a current-mode popup on month 12, where only arrears figures were stored. The rate
    // comes from `BarRates1[12]` and every current amount shows as 0.
    QTest::addRow("current rows over arrears rates, none stored")
        << 1 << 12 << RateMode::Current
        << QStringList { "36.36", "        标 题|        内 容", "当月收缴率[12月] |36.36%", "预收转入|0", "收当月|0",
               "当月应收|0" };
}

void ResidentialRateTest::barDetail()
{
    QFETCH(int, series);
    QFETCH(int, month);
    QFETCH(RateMode, mode);
    QFETCH(QStringList, expected);
    // One set of figures serves every row: month 1 holds the current-month figures and month 12
    // the arrears figures, so each row picks its month and mode from these.
    BarFigures f;
    f.BarRates1[1] = money("75.0625");
    f.BarRates2[1] = Money::fromInt(100);
    f.MonthPrepaidIn[1] = Money::fromInt(100);
    f.MonthCollected[1] = money("200.25");
    f.MonthReceivable[1] = Money::fromInt(400);
    f.PrepaidBalance[1] = money("-20.75");
    f.CumCollected[1] = money("1300.25");
    f.CumReceivable[1] = Money::fromInt(1400);
    f.BarRates1[12] = money("36.3636");
    f.BarRates2[12] = money("17.6471");
    f.BarRates3[12] = Money::fromInt(50);
    f.ArrearsCollected1[12] = Money::fromInt(400);
    f.ArrearsReceivable1[12] = Money::fromInt(1100);
    f.ArrearsCollected2[12] = Money::fromInt(300);
    f.ArrearsReceivable2[12] = Money::fromInt(1700);
    f.ArrearsCollectedAll[12] = Money::fromInt(1400);
    f.ArrearsReceivableAll[12] = Money::fromInt(2800);
    // The popup's caption is the rate to two decimals, and the header padding differs between
    // series, so rows are compared as exact text.
    QCOMPARE(rendering(ShowBarDetail(f, series, month, mode)), expected);
    // The popup's left is the chart width less the popup width less 50: 11040 − 3705 − 50 = 7285.
    // It is not clamped, so 3000 gives −755.
    QCOMPARE(BarDetailLeft(11040, 3705), 7285.0);
    QCOMPARE(BarDetailLeft(3000, 3705), -755.0);
    // Kept inside a plot frame that stops short of the chart's right edge; one that reaches as far
    // changes nothing.
    QCOMPARE(BarDetailLeft(11040, 3705, 10880), 7175.0);
    // With a plot frame width, the left is the smaller of that rule and frame − popup width: 10880
    // − 3705 = 7175 wins, but 10990 − 3705 = 7285 only ties.
    QCOMPARE(BarDetailLeft(11040, 3705, 10990), 7285.0);
}

// ---- sums over the fixture ----

void ResidentialRateTest::arrearsQueriesBindCodesAndMonthTexts()
{
    // Uses the dialect of the open connection and a snapshot table named "snap"; nothing is
    // executed, only SQL text and parameters are built.
    const BillPeriodConditions bills(db::DbConnection().dialect(), QStringLiteral("snap"));
    // One office code contains quotes, to check that codes reach the query only as bound values.
    const ArrearsQueries q(bills, { "01", "x' or '1'='1" }, { "02" }, { "01" });
    const MonthPeriod may { "2024", 5 };
    const db::SqlText lastYear = q.query(ArrearsQueries::Sum::LastYearCollected, may);
    // For May 2024, the last-year query binds two six-character month texts and two numbers, in
    // the order the placeholders appear; the SQL ends with the two date comparisons.
    QCOMPARE(lastYear.params, QVariantList({ "202401", "202212", 24293, 24289 }));
    QVERIFY(lastYear.sql.endsWith(QStringLiteral(" AND MI_SKRQ<=? AND MI_SKRQ>=?")));
    QCOMPARE(q.query(ArrearsQueries::Sum::OlderRefunded, may).params, QVariantList({ "202301", 24293, 24289 }));
    const db::SqlText receipts = q.query(ArrearsQueries::Sum::OpeningReceiptsBefore, may);
    // Codes are bound in the order second list, first list, third list, followed by the date
    // number.
    QCOMPARE(receipts.params, QVariantList({ "02", "01", "x' or '1'='1", "01", 24289 }));
    QVERIFY(receipts.sql.endsWith(QStringLiteral("<?")));
    // Neither the date number nor a quoted code appears in the SQL text itself, so both go in as
    // parameters only.
    QVERIFY(!receipts.sql.contains(QStringLiteral("24289")));
    QVERIFY(!receipts.sql.contains(QStringLiteral("'01'")));
    QCOMPARE(q.query(ArrearsQueries::Sum::OpeningBalances, may).params.size(), 4);
    // A period with an empty year must raise `plat::PlatformError` with number 13; reaching the
    // next line without it fails the test.
    try {
        q.query(ArrearsQueries::Sum::LastYearOutstanding, MonthPeriod { QString(), 1 });
        QFAIL("no error");
    } catch (const plat::PlatformError &e) {
        QCOMPARE(e.number(), 13);
    }
}

void ResidentialRateTest::arrearsMonthSums_data()
{
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("ABCD");
    // Last year's bills f 400 and k 700; older bill g 500; opening balances 1000 (01) and 500 (02)
    // with receipts 300 before 2023, 200 in February and 100 in March 2023.
    QTest::addRow("2023 Jan") << QStringList { "01", "02" } << "2023" << 1
                              << QStringList { "1100", "400", "1700", "0" };
    QTest::addRow("2023 Feb") << QStringList { "01", "02" } << "2023" << 2
                              << QStringList { "1100", "400", "1700", "200" };
    QTest::addRow("2023 Mar") << QStringList { "01", "02" } << "2023" << 3
                              << QStringList { "1100", "1100", "1700", "300" };
    QTest::addRow("office 01, 2023 Dec") << QStringList { "01" } << "2023" << 12
                                         << QStringList { "400", "400", "1200", "200" };
    // 2023's unpaid bills b 50, y 3, j 1000, r 99.75; receipts before 2024 are 600.
    QTest::addRow("2024 Jan") << QStringList { "01", "02" } << "2024" << 1
                              << QStringList { "1152.75", "0", "1400", "0" };
}

void ResidentialRateTest::arrearsMonthSums()
{
    QFETCH(QStringList, offices);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(QStringList, ABCD);
    // The snapshot is built for this row's offices and both item and type codes; `ArrearsQueries`
    // then reads from it by its `ref()`.
    const BillSnapshot snapshot;
    snapshot.CreateBillSnapshot(offices, { "01", "02" }, { "01", "02" });
    const BillPeriodConditions bills(db::DbConnection().dialect(), snapshot.ref());
    const ArrearsQueries queries(bills, offices, { "01", "02" }, { "01", "02" });
    // `SumArrearsStart` gives the sums for the start of the year, and `SumArrearsMonth` builds the
    // month's sums from them. The start must be computed for the same year as the month.
    const ArrearsMonthSums s = SumArrearsMonth(queries, MonthPeriod { year, month }, SumArrearsStart(queries, year));
    QCOMPARE((QStringList { s.A.toString(), s.B.toString(), s.C.toString(), s.D.toString() }), ABCD);
    // The snapshot is dropped after comparing, so each data row starts without a leftover snapshot
    // table.
    snapshot.DropBillSnapshot();
}

void ResidentialRateTest::currentMonthSums_data()
{
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("sums"); // MR MC PI CR CC PB
    // The six sums are compared as text in the order MR, MC, PI, CR, CC, PB; `Money::toString`
    // drops trailing zeros, so "200.25" but "160".
    QTest::addRow("01 Jan") << QStringList { "01" } << QStringList { "01", "02" } << QStringList { "01", "02" } << 1
                            << QStringList { "160", "107", "0", "160", "107", "200" };
    QTest::addRow("01 Feb: refunded in the month, refund of the year's bill")
        << QStringList { "01" } << QStringList { "01", "02" } << QStringList { "01", "02" } << 2
        << QStringList { "280", "0", "200", "440", "307", "-80" };
    QTest::addRow("01, item 01 and type 01 only")
        << QStringList { "01" } << QStringList { "01" } << QStringList { "01" } << 1
        << QStringList { "150", "100", "0", "150", "100", "200" };
    // With both offices, MR is 2160 while CR is 1160, so the month's receivable here exceeds the
    // cumulative one. This shows the two are selected by different conditions.
    QTest::addRow("both, change date before the year")
        << QStringList { "01", "02" } << QStringList { "01", "02" } << QStringList { "01", "02" } << 1
        << QStringList { "2160", "1107", "0", "1160", "1107", "200" };
    QTest::addRow("02 May") << QStringList { "02" } << QStringList { "01", "02" } << QStringList { "01", "02" } << 5
                            << QStringList { "400", "200.25", "100", "1400", "1300.25", "0" };
}

void ResidentialRateTest::currentMonthSums()
{
    QFETCH(QStringList, offices);
    QFETCH(QStringList, items);
    QFETCH(QStringList, types);
    QFETCH(int, month);
    QFETCH(QStringList, sums);
    const BillSnapshot snapshot;
    snapshot.CreateBillSnapshot(offices, types, items);
    const BillPeriodConditions bills(db::DbConnection().dialect(), snapshot.ref());
    // Every row sums a month of 2023; only the month number varies.
    const CurrentMonthSums s = SumCurrentMonth(bills, MonthPeriod { "2023", month });
    QCOMPARE((QStringList { s.MR.toString(), s.MC.toString(), s.PI.toString(), s.CR.toString(), s.CC.toString(),
                 s.PB.toString() }),
        sums);
    snapshot.DropBillSnapshot();
}

void ResidentialRateTest::snapshotIndexesServeTheSums_data()
{
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("index");
    // The snapshot use is stored as an int in the data row and cast back to `SnapshotUse` in the
    // test.
    const int current = int(SnapshotUse::CurrentCharges);
    const int arrears = int(SnapshotUse::Arrears);
    QTest::addRow("receivable in the month") << current << "receivable"
                                             << "_cny";
    QTest::addRow("cumulative collected") << current << "cumulative"
                                          << "_cny";
    QTest::addRow("last year's bills collected") << arrears << "collected"
                                                 << "_sk";
    QTest::addRow("older bills refunded") << arrears << "refunded"
                                          << "_tk";
}

void ResidentialRateTest::snapshotIndexesServeTheSums()
{
    QFETCH(int, use);
    QFETCH(QString, sum);
    QFETCH(QString, index);
    const BillSnapshot snapshot;
    snapshot.CreateBillSnapshot({ "01", "02" }, { "01", "02" }, { "01", "02" });
    // Adds the indexes for the chosen use; the plan check below expects the index whose name is
    // "ix", the snapshot's name and a suffix per sum.
    IndexBillSnapshot(snapshot, SnapshotUse(use));
    const BillPeriodConditions bills(db::DbConnection().dialect(), snapshot.ref());
    const ArrearsQueries queries(bills, { "01", "02" }, { "01", "02" }, { "01", "02" });
    const MonthPeriod march { "2023", 3 };
    // Picks the SQL for the row's sum, so the plan is taken for exactly the query the report runs,
    // with its parameters bound.
    const db::SqlText query = sum == QLatin1String("receivable")
        ? bills.measure(BillPeriodConditions::Measure::ReceivableInMonth, march)
        : sum == QLatin1String("cumulative") ? bills.measure(BillPeriodConditions::Measure::CumulativeCollected, march)
        : sum == QLatin1String("collected")  ? queries.query(ArrearsQueries::Sum::LastYearCollected, march)
                                             : queries.query(ArrearsQueries::Sum::OlderRefunded, march);
    // The engine reads the sum from the run's index alone.
    db::Query plan(
        db::SqlText(QStringLiteral("EXPLAIN QUERY PLAN ") + query.sql, query.params), QStringLiteral("plan"));
    // Collects the "detail" column of every plan row, so a covering-index step anywhere in the
    // plan is found.
    QStringList details;
    while (plan.next())
        details << plan.text(QStringLiteral("detail"));
    // The plan must mention a covering index with the expected name; on failure, the message lists
    // the plan lines, one per line.
    QVERIFY2(details.join(QLatin1Char(' ')).contains(QStringLiteral("COVERING INDEX ix") + snapshot.name() + index),
        qPrintable(details.join(QLatin1Char('\n'))));
    snapshot.DropBillSnapshot();
}

// Builds a main function that runs the test object without a GUI application; the included moc
// file provides the meta-object code the slots need.
QTEST_GUILESS_MAIN(ResidentialRateTest)
#include "tst_residential_rate.moc"
