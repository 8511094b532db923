/*
 * Exercises the collection-rate trend report: period sums read from a bill snapshot in a test
 * database, validation of the start and end boxes, expansion of a range into period keys, caption
 * and title text, the detail rows of a clicked bar, and box text after a year/month switch. The
 * layout tests pass LayoutTrendChart a window size and the previous geometry, and check how the
 * new boxes follow from both. Each bar and value box takes its height from rates[i + 1], so
 * rates[0] is never drawn. The database is loaded and opened once in initTestCase, and sums reads
 * through that connection.
 */
#include "TestDatabase.h"
#include "platform/core/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/Trend.h"
#include "reports/collection_rate/TrendChartLayout.h"

#include "ChartCaptionCheck.h"

#include <QTest>

using namespace collection_rate;
using plat::Money;

// Registered so that TrendBox can be a QTest data column, which rangeChecks_data uses for the
// expected focus.
Q_DECLARE_METATYPE(collection_rate::TrendBox)

namespace {

// Expected amounts are written as decimal text; the parse result is dereferenced without a check,
// so every literal passed here must be an amount that Money::parse accepts.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// A trend window's chart as designed, for an inner area and status bar height.
TrendChartGeometry designed(int periods)
{
    TrendChartGeometry g;
    g.tree = { 150, 1230, 3105, 8385 };
    g.rangeBox = { 30, 9660, 3255, 1635 };
    g.chart = { 3630, 450, 10635, 6165 };
    g.modeStrip = { 3630, 0, 10755, 435 };
    g.titleBand = { 0, 0, 10635, 420 };
    g.plotFrame = { 60, 420, 10475, 5645 };
    g.xAxis = { 585, 4865, 10115, 4865 };
    g.yAxis = { 570, 4865, 570, 420 };
    // Every grid line starts flat at y 0; the layout gives each one its height from the scale
    // step, as workedExample checks.
    for (int k = 0; k < 10; ++k)
        g.gridLines[size_t(k)] = { 585, 0, 10015, 0 };
    // Scale labels use slots 1 to 11 and slot 0 is left default; the 400-twip spacing set here
    // becomes ScaleStep apart after layout.
    for (int k = 1; k <= 11; ++k)
        g.scaleLabels[size_t(k)] = { 60, 360.0 + 400 * (k - 1), 450, 180 };
    // Period captions get periods + 1 entries: entry 0 carries the caption row's top, and entry i
    // belongs to bar i - 1.
    g.periodCaptions.assign(size_t(periods + 1), TwipsRect { 585, 5065, 720, 180 });
    g.bars.assign(size_t(periods + 1), TwipsRect { 785, 4865, 1000, 0 });
    g.values.assign(size_t(periods + 1), TwipsRect { 785, 4665, 1100, 180 });
    return g;
}

// With queryPanelRight 3630, the 15345-wide client area leaves 15345 - 3630 = 11715 for the chart,
// the width that workedExample expects.
TrendChartInput worked(int periods, const std::vector<float> &rates)
{
    TrendChartInput in;
    in.scaleWidth = 15345;
    in.scaleHeight = 11580;
    in.statusBarHeight = 315;
    in.queryPanelRight = 3630;
    in.toggleStripRight = 285;
    in.barsShown = true;
    in.periodCount = periods;
    in.rates = rates;
    return in;
}

} // namespace

class TrendTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sums_data();
    void sums();
    void rangeChecks_data();
    void rangeChecks();
    void periods();
    void captionsAndAverage();
    void title();
    void barRows();
    void modeSwitch_data();
    void modeSwitch();

    void workedExample();
    void panelHiddenAndCommercialTree();
    void barsFollowTheRunNotTheBoxes();
    void barsComeBackFromTheirRates();
    void captionsReadAtEveryAcceptedRange_data();
    void captionsReadAtEveryAcceptedRange();

private:
    TestDatabase m_db;
};

// The fixture is loaded once for the whole class, so the test rows must not change the data that
// later rows read.
void TrendTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/trend.sql")),
        qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

// Money() is the expected value wherever a period has nothing in that column.
void TrendTest::sums_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("period");
    QTest::addColumn<Money>("receivable");
    QTest::addColumn<Money>("collected");
    QTest::addColumn<Money>("prepaid");
    // Year 2022: 1 + 2 + 4 + 8 + 32 + 128 receivable (16 changed the year before, 64 ended early
    // inside the year, 256 before its month); 1 + 2 collected less 2 refunded; 4 prepaid.
    QTest::addRow("year 2022") << true << "2022" << m("175") << m("1") << m("4");
    QTest::addRow("year 2021, nothing billed") << true << "2021" << Money() << Money() << Money();
    QTest::addRow("year 2023") << true << "2023" << m("10000") << m("9999.6") << Money();
    // Month mode counts a change date up to the month and an early end after it.
    QTest::addRow("month 202202, early end later") << false << "202202" << m("64") << Money() << Money();
    QTest::addRow("month 202203, changed before") << false << "202203" << m("17") << m("1") << Money();
    QTest::addRow("month 202204, refund a month on") << false << "202204" << m("2") << m("2") << Money();
    QTest::addRow("month 202205") << false << "202205" << m("32") << Money() << Money();
    QTest::addRow("month 202206, prepaid") << false << "202206" << m("4") << Money() << m("4");
    QTest::addRow("month 202210, ended before") << false << "202210" << Money() << Money() << Money();
    QTest::addRow("month 202211") << false << "202211" << m("128") << Money() << Money();
}

void TrendTest::sums()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, period);
    BillSnapshot snapshot;
    // Dropping first clears a snapshot left behind by an earlier row whose QTEST failed, because a
    // failed QTEST returns before the drop at the end is reached.
    snapshot.drop();
    snapshot.fill(BillSnapshot::residentialSource({ "01" }, { "01" }, { "01" }));
    // The snapshot is indexed for the same mode before PeriodComputation reads it through
    // snapshot.ref().
    IndexPeriodSnapshot(snapshot, PeriodRateKind::Current, yearMode);
    PeriodComputation computation(PeriodRateKind::Current, db::DbConnection().dialect(), snapshot.ref(), QString());
    const PeriodSums s = computation.sum(yearMode, period);
    QTEST(s.receivable, "receivable");
    QTEST(s.collected, "collected");
    QTEST(s.prepaid, "prepaid");
    snapshot.drop();
}

void TrendTest::rangeChecks_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<TrendBox>("focus");
    // The message depends only on the mode, and an empty message together with TrendBox::None
    // means the range is accepted.
    const QString year = QStringLiteral("请输入正确的统计年份！");
    const QString month = QStringLiteral("请输入正确的统计年月！");
    QTest::addRow("years") << true << "2010"
                           << "2012" << QString() << TrendBox::None;
    QTest::addRow("end before start is no error") << true << "2012"
                                                  << "2010" << QString() << TrendBox::None;
    // Both boxes are invalid and the focus goes to Start, so year mode checks the start first; row
    // "end checked first" shows month mode checks the end first.
    QTest::addRow("start checked first") << true << "20x0"
                                         << "x" << year << TrendBox::Start;
    QTest::addRow("empty end") << true << "2010"
                               << "" << year << TrendBox::End;
    QTest::addRow("a month in year mode") << true << "201003"
                                          << "2010" << year << TrendBox::Start;
    QTest::addRow("quote") << true << "2010"
                           << "20'0" << year << TrendBox::End;
    QTest::addRow("months") << false << "201011"
                            << "201102" << QString() << TrendBox::None;
    QTest::addRow("end checked first") << false << "20101"
                                       << "2011" << month << TrendBox::End;
    QTest::addRow("five characters") << false << "20101"
                                     << "201102" << month << TrendBox::Start;
    QTest::addRow("month 13") << false << "201013"
                              << "201102" << month << TrendBox::Start;
    QTest::addRow("month 00") << false << "201011"
                              << "201100" << month << TrendBox::End;
    QTest::addRow("a year in month mode") << false << "2010"
                                          << "201102" << month << TrendBox::Start;
}

void TrendTest::rangeChecks()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const TrendCheck check = CheckTrendRange({ yearMode, start, end });
    QTEST(check.message, "message");
    QTEST(check.focus, "focus");
}

void TrendTest::periods()
{
    QCOMPARE(TrendPeriodKeys({ true, "2010", "2012" }), QStringList({ "2010", "2011", "2012" }));
    QCOMPARE(TrendPeriodKeys({ false, "201011", "201102" }), QStringList({ "201011", "201012", "201101", "201102" }));
    // A reversed range counts zero periods rather than a negative number.
    QCOMPARE(TrendPeriodCount({ true, "2012", "2010" }), 0);
    QCOMPARE(TrendPeriodCount({ false, "201102", "201011" }), 0);
    QCOMPARE(TrendPeriodCount({ true, "2010", "2010" }), 1);
    // Far apart ranges are counted, not listed, before the width check refuses them.
    QCOMPARE(TrendPeriodCount({ true, "1000", "9999" }), 9000);
    QCOMPARE(TrendPeriodCount({ false, "000101", "999912" }), 9999 * 12);
}

void TrendTest::captionsAndAverage()
{
    // The second argument false gives an empty caption; the third picks two decimals (true) or a
    // whole percent (false), so 85.4 gives 85 and 5.88 gives 6.
    QCOMPARE(TrendValueCaption(87.5f, true, true), QStringLiteral("87.50"));
    // 99.996 rounds to 100.00, which is written as "100", the same as an exact 100.
    QCOMPARE(TrendValueCaption(99.996f, true, true), QStringLiteral("100"));
    QCOMPARE(TrendValueCaption(100.0f, true, true), QStringLiteral("100"));
    QCOMPARE(TrendValueCaption(-12.5f, true, true), QStringLiteral("-12.50"));
    QCOMPARE(TrendValueCaption(0.0f, false, true), QString());
    QCOMPARE(TrendValueCaption(85.4f, true, false), QStringLiteral("85"));
    QCOMPARE(TrendValueCaption(100.0f, true, false), QStringLiteral("100"));
    QCOMPARE(TrendValueCaption(5.88f, true, false), QStringLiteral("6"));
    QCOMPARE(TrendValueCaption(0.0f, false, false), QString());
    // The month average is that of the whole percents shown; a negative rate counts.
    CaptionAverage average;
    // The empty caption is skipped, so the average is (6 + 100 - 10) / 3 = 32, written with two
    // decimals.
    for (const char *c : { "6", "100", "", "-10" })
        average.add(QString::fromLatin1(c));
    QCOMPARE(average.text(), QStringLiteral("32.00"));
}

void TrendTest::title()
{
    QCOMPARE(TrendChartTitle("01 东区", { true, "2021", "2025" }, "50.95"),
        QStringLiteral("01 东区2021-2025 年度平均收缴率： 50.95%"));
    QCOMPARE(TrendChartTitle("01 东区", { false, "202201", "202212" }, "29.43"),
        QStringLiteral("01 东区202201-202212 月度平均收缴率： 29.43%"));
    // With no average text the title keeps the typed range, even reversed, and takes the plain
    // statistics suffix.
    QCOMPARE(
        TrendChartTitle("01 东区", { true, "2012", "2010" }, QString()), QStringLiteral("01 东区2012-2010 收缴率统计"));
}

void TrendTest::barRows()
{
    PeriodState state;
    // store is called with 1-based indexes below, while TrendBarRows takes 0-based ones: index 0
    // reads what store(1, ...) saved.
    state.reset({ "2010", "2011" });
    PeriodResult first;
    first.rate = 88.00077f;
    first.hasBase = true;
    // stored holds receivable, collected and prepaid in that order, and the rows list them in
    // reverse under the header and the rate.
    first.stored = { m("65000"), m("56000.5"), m("1200") };
    state.store(1, first);
    PeriodResult second = first;
    second.rate = 100;
    second.stored = { m("12345678.9"), m("-5"), Money() };
    state.store(2, second);

    PeriodBarDetail year = TrendBarRows(state, 0, true);
    QCOMPARE(year.barCaption, QStringLiteral("88.00"));
    const QList<QStringList> expected = { { "     标 题", "     内 容" }, { "收缴率 ", "88.00%" },
        { "预收转入 ", "1200" }, { "收当年 ", "56000.5" }, { "当年应收 ", "65000" } };
    QCOMPARE(year.rows, expected);
    // The labels follow the option at the click, the figures stay the run's.
    const PeriodBarDetail month = TrendBarRows(state, 0, false);
    QCOMPARE(month.rows[3], QStringList({ "收当月 ", "56000.5" }));
    QCOMPARE(month.rows[4], QStringList({ "当月应收 ", "65000" }));
    const PeriodBarDetail large = TrendBarRows(state, 1, true);
    QCOMPARE(large.barCaption, QStringLiteral("100.00"));
    QCOMPARE(large.rows[1][1], QStringLiteral("100.00%"));
    // An empty Money prepaid amount is shown as "0".
    QCOMPARE(large.rows[2][1], QStringLiteral("0"));
    QCOMPARE(large.rows[3][1], QStringLiteral("-5"));
    QCOMPARE(large.rows[4][1], QStringLiteral("12345678.9"));
}

void TrendTest::modeSwitch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toYears");
    QTest::addColumn<QString>("expected");
    // Year to month appends the month of the date passed in, 03 from 2024-03-15; month to year
    // keeps the first four characters.
    QTest::addRow("year to month") << "2008" << false << "200803";
    QTest::addRow("month to year") << "201003" << true << "2010";
    QTest::addRow("five characters to months") << "20083" << false << "20083";
    QTest::addRow("five characters to years") << "20083" << true << "2008";
    QTest::addRow("empty to months") << "" << false << "";
    QTest::addRow("empty to years") << "" << true << "";
    QTest::addRow("month to months") << "201003" << false << "201003";
    QTest::addRow("short to years") << "08" << true << "08";
}

void TrendTest::modeSwitch()
{
    QFETCH(QString, text);
    QFETCH(bool, toYears);
    QTEST(TrendModeSwitchText(text, toYears, QDate(2024, 3, 15)), "expected");
}

void TrendTest::workedExample()
{
    // Only rates[1] is drawn by bars[0]; the 50s fill the unused slot 0 and the other eleven bars.
    std::vector<float> rates(13, 50.0f);
    rates[1] = 87.5f;
    const TrendChartGeometry g = LayoutTrendChart(worked(12, rates), designed(12));
    // chart.width 11715 is 15345 - 3630, and the plot frame keeps its designed margins: 11715 -
    // 160 = 11555 wide and 10715 - 520 = 10195 high.
    QCOMPARE(g.frame2Height, 11365.0);
    QCOMPARE(g.rangeBox.top, 9690.0);
    QCOMPARE(g.chart, (TwipsRect { 3630, 450, 11715, 10715 }));
    QCOMPARE(g.modeStrip.left, 3630.0);
    QCOMPARE(g.modeStrip.width, 11715.0);
    QCOMPARE(g.titleBand.width, 11715.0);
    QCOMPARE(g.plotFrame, (TwipsRect { 60, 420, 11555, 10195 }));
    QCOMPARE(g.xAxis, (TwipsLine { 585, 9615, 11355, 9615 }));
    QCOMPARE(g.yAxis, (TwipsLine { 570, 9615, 570, 420 }));
    // Grid line k lies k + 1 steps above the axis: 9615 - 920 = 8695 for k = 0 and 9615 - 10 × 920
    // = 415 for k = 9.
    QCOMPARE(g.ScaleStep, 920);
    QCOMPARE(g.gridLines[0], (TwipsLine { 585, 8695, 11255, 8695 }));
    QCOMPARE(g.gridLines[9].y1, 415.0);
    for (int k = 1; k <= 11; ++k)
        QCOMPARE(g.scaleLabels[size_t(k)].top, 360.0 + 920 * (k - 1));
    QCOMPARE(g.periodCaptions[0].top, 9815.0);
    // The axis from 585 to 11355 is 10770 long; twelve periods give a pitch of 897.5, each bar is
    // 200 narrower (697.5) and starts 200 right of the previous pitch. Height is 87.5 / 10 × 920 =
    // 8050, standing on the axis at 9615 - 8050 = 1565.
    QCOMPARE(g.bars[0], (TwipsRect { 785, 1565, 697.5, 8050 }));
    QCOMPARE(g.bars[1].left, 1682.5);
    // The value box sits 200 above the bar top and is 200 wider than the bar.
    QCOMPARE(g.values[0], (TwipsRect { 785, 1365, 897.5, 180 }));
    // Caption i lines up with bar i - 1 and lies 200 below the axis, at 9815.
    QCOMPARE(g.periodCaptions[1], (TwipsRect { 785, 9815, 697.5, 180 }));
    QCOMPARE(g.periodCaptions[2].left, 1682.5);
    // The tree of the commercial window is left alone in the residential one.
    QCOMPARE(g.tree.height, 8385.0);
}

void TrendTest::panelHiddenAndCommercialTree()
{
    TrendChartInput in = worked(1, { 0, 40 });
    in.queryPanelShown = false;
    in.hasTree = true;
    const TrendChartGeometry g = LayoutTrendChart(in, designed(1));
    // With the query panel hidden the chart starts at toggleStripRight 285 and takes 15345 - 285 =
    // 15060.
    QCOMPARE(g.chart.left, 285.0);
    QCOMPARE(g.chart.width, 15060.0);
    // With a tree, the tree fills the frame height below its top less the range box: 11365 - 1230
    // - 1635.
    QCOMPARE(g.tree.height, 11365.0 - 1230 - 1635);
    // One period: a bar 1000 wide, 200 right of the axis' left end.
    QCOMPARE(g.bars[0].width, 1000.0);
    QCOMPARE(g.bars[0].left, 785.0);

    // A window too narrow for the chart area keeps the area's last width.
    TrendChartInput narrow = worked(1, { 0, 40 });
    narrow.scaleWidth = 3000;
    // The previous geometry passed is g, so the width carried over is that of the hidden-panel
    // layout.
    const TrendChartGeometry n = LayoutTrendChart(narrow, g);
    QCOMPARE(n.chart.width, 15060.0);
}

void TrendTest::barsFollowTheRunNotTheBoxes()
{
    // Twelve months were drawn; whatever the boxes say now, the layout places the run's twelve.
    std::vector<float> rates(13, 50.0f);
    TrendChartGeometry g = designed(12);
    const TrendChartGeometry a = LayoutTrendChart(worked(12, rates), g);
    // Laying out again from a's own result changes neither bars nor values, so repeated layouts
    // are stable.
    const TrendChartGeometry b = LayoutTrendChart(worked(12, rates), a);
    QCOMPARE(b.bars, a.bars);
    QCOMPARE(b.values, a.values);
    // The left of bar i is 785 + i × 897.5, so bar 11 starts at 10657.5.
    QCOMPARE(b.bars[11].left, 785 + 11 * 897.5);
    // Too many periods for the axis: every bar keeps its width and the lefts follow from it.
    TrendChartInput cramped = worked(12, rates);
    // The chart gets only 3000 twips, too few for twelve pitches of 897.5.
    cramped.scaleWidth = 3630 + 3000;
    const TrendChartGeometry c = LayoutTrendChart(cramped, a);
    QCOMPARE(c.bars[0].width, 697.5);
    // With the width kept, the left of bar i is axis start + 200 + i × (697.5 + 200).
    QCOMPARE(c.bars[1].left, 585 + 400 + 697.5);
}

void TrendTest::barsComeBackFromTheirRates()
{
    // A frame too low for its chart gives a negative step: the bars lie flat, then stand again.
    std::vector<float> rates = { 0, 87.5f, 0, -5 };
    TrendChartInput low = worked(3, rates);
    low.scaleHeight = 1500;
    TrendChartGeometry g = LayoutTrendChart(low, designed(3));
    QVERIFY(g.ScaleStep < 0);
    QCOMPARE(g.bars[0].height, 0.0);
    g = LayoutTrendChart(worked(3, rates), g);
    // Heights are worked out again from the rates: 87.5 gives 8050 once the step is positive.
    QCOMPARE(g.bars[0].height, 8050.0);
    QCOMPARE(g.bars[0].top, 1565.0);
    // A rate of 0 or below stands on the axis with height 0.
    QCOMPARE(g.bars[1], (TwipsRect { g.bars[1].left, 9615, g.bars[1].width, 0 }));
    QCOMPARE(g.bars[2].height, 0.0);
    QCOMPARE(g.bars[2].top, 9615.0);
    // A flat bar's value box still sits 200 above it, at 9615 - 200.
    QCOMPARE(g.values[2].top, 9415.0);
}

void TrendTest::captionsReadAtEveryAcceptedRange_data()
{
    // The residential and the commercial window's design sizes, and the client area of a window
    // filling a 1024 x 768 and a 1280 x 800 screen.
    chart_caption_check::addRangeRows({ { "design", 14385, 11580 }, { "commercial design", 14385, 11715 },
                                          { "1024x768", 15150, 9600 }, { "1280x800", 18990, 10080 } },
        { 0, 18, 12, 5 });
}

void TrendTest::captionsReadAtEveryAcceptedRange()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, periods);
    QFETCH(bool, laidOutAgain);
    TrendChartInput in = worked(0, {});
    in.scaleWidth = width;
    in.scaleHeight = height;
    in.barsShown = false;
    const TrendChartGeometry shown = LayoutTrendChart(in, designed(0));
    // most is the number of 200-twip slots on the laid-out axis, and rows with 0 periods use that
    // many.
    const int most = int((shown.xAxis.x2 - shown.xAxis.x1) / 200);
    const int n = periods ? periods : most;
    QVERIFY(n <= most);
    chart_caption_check::fillRunTexts(in, n);
    in.barsShown = false;
    // Laid out when shown, then drawn period by period as the run does.
    TrendChartGeometry g = LayoutTrendChart(in, designed(n));
    // The bar width for n periods must not go negative on this axis.
    QVERIFY(TrendBarWidth(g.xAxis, n) >= 0);
    const QStringList faults = chart_caption_check::drawnRunFaults(in, g, n, PlaceTrendBar,
        &TrendChartGeometry::ScaleStep, TrendCaptionPlaces(true), LayoutTrendChart, laidOutAgain);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // Where the texts fit the boxes of the window's own rule, those stay.
    if (n <= 5) {
        QCOMPARE(g.periodStyle, (CaptionStyle { CaptionPaint::Level, 9 }));
        QCOMPARE(g.valueStyle, (CaptionStyle { CaptionPaint::Level, 9 }));
        for (int i = 1; i <= n; ++i) {
            const TwipsRect &bar = g.bars[size_t(i - 1)];
            QCOMPARE(g.periodCaptions[size_t(i)], (TwipsRect { bar.left, g.periodCaptions[0].top, bar.width, 180 }));
            // A value box is 200 wider than its bar after a second layout and 100 wider after the
            // first.
            QCOMPARE(g.values[size_t(i - 1)].width, bar.width + (laidOutAgain ? 200 : 100));
            const QString fault = chart_caption_check::ruleValueBoxFault(bar, g.values[size_t(i - 1)]);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
}

QTEST_MAIN(TrendTest)
#include "tst_trend.moc"
