/*
 * Tests the collection-rate period comparison: checks on the year and month boxes, expanding them
 * into period keys, spotting ranges in the future against a fixed clock, the colour table entries,
 * value captions and their average, rates and per-run state, the bar detail rows, and the chart
 * layout in twips. Layout tests build a design geometry with design() and window input with
 * window(), pass both to LayoutPeriodChart, and often feed the result back in as the next design
 * to check a second layout. cleanup resets plat::Clock after every test, so a date set by setToday
 * never leaks into the next one.
 */
#include "platform/core/Clock.h"
#include "reports/collection_rate/PeriodChartLayout.h"
#include "reports/collection_rate/PeriodComparison.h"
#include "reports/collection_rate/PeriodRates.h"

#include "ChartCaptionCheck.h"

#include <QColor>
#include <QTest>

#include <cmath>

using namespace collection_rate;
using plat::Money;

// These types are used as QTest data columns, which needs them registered as Qt metatypes.
Q_DECLARE_METATYPE(collection_rate::PeriodBox)
Q_DECLARE_METATYPE(collection_rate::PeriodRateKind)
Q_DECLARE_METATYPE(collection_rate::PeriodSums)

namespace {

// The parse result is dereferenced without a check, so only text that parses as Money may be
// passed.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// A period window's design geometry with `loaded` periods' controls.
PeriodChartGeometry design(double picture4Height, double chartTop, int loaded = 0)
{
    // The geometry is passed as the layout's design: fields the layout does not move keep these
    // values, so tests can tell moved elements from untouched ones.
    PeriodChartGeometry g;
    g.frame2Height = 11380;
    g.tree = { 30, 390, 3210, 7000 };
    g.conditions = { 30, 7500, 3195, picture4Height };
    g.chart = { 3630, chartTop, 10980, 10000 };
    g.modeStrip = { 3630, 0, 10980, 345 };
    g.titleBand = { 0, 0, 10980, 480 };
    g.plotFrame = { 60, 480, 10820, 9000 };
    g.xAxis = { 585, 8000, 10620, 8000 };
    g.yAxis = { 570, 8000, 570, 480 };
    // Every grid line starts the same; tests read the lines' positions after the layout has placed
    // them.
    for (TwipsLine &l : g.gridLines)
        l = { 585, 0, 10520, 0 };
    // Index 1 is the "100%" label that keeps its top; 2 to 11 are the labels spaced one tenth
    // apart below it; index 0 is not set.
    g.scaleLabels[1] = { 90, 360, 450, 180 };
    for (int k = 2; k <= 11; ++k)
        g.scaleLabels[size_t(k)] = { 210, 0, 300, 180 };
    // Captions, bars and values get loaded + 1 entries; caption 0 serves as the axis row whose top
    // the others share.
    g.periodCaptions.assign(size_t(loaded + 1), TwipsRect { 585, 8200, 720, 180 });
    g.bars.assign(size_t(loaded + 1), TwipsRect { 800, 8000, 300, 0 });
    g.values.assign(size_t(loaded + 1), TwipsRect { 800, 7800, 400, 180 });
    return g;
}

// rates[0] is never drawn: a list of n + 1 rates gives periodCount n and bar p - 1 shows rates[p];
// an empty list means no run yet, so bars stay hidden.
PeriodChartInput window(double width, double height, bool arrears = false, std::vector<float> rates = {})
{
    PeriodChartInput in;
    in.scaleWidth = width;
    in.scaleHeight = height;
    in.statusBarHeight = 315;
    // 285 + 3345 = 3630, the chart's left edge while the query panel is shown; 285 is its left
    // edge with the panel hidden.
    in.queryPanelRight = 285 + 3345;
    in.toggleStripRight = 285;
    // The arrears window's tree is 100 twips shorter and its condition box sits 40 below the tree
    // instead of 20.
    in.treeShortening = arrears ? 100 : 0;
    in.conditionGap = arrears ? 40 : 20;
    in.periodCount = rates.empty() ? 0 : int(rates.size()) - 1;
    in.barsShown = !rates.empty();
    in.rates = std::move(rates);
    return in;
}

} // namespace

class PeriodComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, undoing any date fixed by setToday.
    void cleanup() { plat::Clock::reset(); }

    void rangeChecks_data();
    void rangeChecks();
    void periodKeysInOrder();
    void futureRanges_data();
    void futureRanges();
    void colourEntries_data();
    void colourEntries();
    void neighbouringColours_data();
    void neighbouringColours();
    void valueCaptions_data();
    void valueCaptions();
    void averageAndTitles();
    void ratesAndStoredFigures();
    void stateResetLeavesNothingOfTheLastRun();
    void barRows_data();
    void barRows();

    void layoutPanelShownAndHidden();
    void layoutDesignConstantsOfBothWindows();
    void layoutRoundsHalfToEven();
    void fullBarReachesTheHundredLine();
    void barsOfTheLastRun();
    void zeroBarCaptionFollowsTheAxis();
    void barsComeBackAfterTheWindowWasTooLow();
    void runPlacement();
    void captionsReadAtEveryAcceptedRange_data();
    void captionsReadAtEveryAcceptedRange();
};

// An empty message with focus None means the boxes are accepted. The rows fix the order of the
// checks: empty years, empty months, malformed years, reversed years, month order, same years,
// then the month range. A malformed year in either box puts the focus on EndYear.
void PeriodComparisonTest::rangeChecks_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t3");
    QTest::addColumn<QString>("ms");
    QTest::addColumn<QString>("me");
    QTest::addColumn<QString>("message");
    QTest::addColumn<PeriodBox>("focus");
    const QString wrongYear = QStringLiteral("请输入正确的统计年份!");
    const QString wrongMonth = QStringLiteral("请输入正确的统计月份!");
    QTest::addRow("years") << true << "2021" << "2024" << "" << "" << "" << PeriodBox::None;
    // In year mode the month boxes are never checked, even when one holds a letter.
    QTest::addRow("year mode ignores the months") << true << "2021" << "2024" << "a" << "" << "" << PeriodBox::None;
    QTest::addRow("empty start year") << true << "" << "2024" << "" << "" << "统计年份不能为空!" << PeriodBox::StartYear;
    QTest::addRow("empty end year, month mode") << false << "2021" << "" << "" << "" << "统计年份不能为空!"
                                                << PeriodBox::StartYear;
    QTest::addRow("empty month") << false << "2021" << "2024" << "1" << "" << "统计月份不能为空!" << PeriodBox::StartYear;
    QTest::addRow("wrong start year") << true << "20a1" << "2024" << "" << "" << wrongYear << PeriodBox::EndYear;
    QTest::addRow("short end year") << true << "2021" << "24" << "" << "" << wrongYear << PeriodBox::EndYear;
    // A quote makes a year malformed like any other non-digit.
    QTest::addRow("quote in a year") << false << "2'21" << "2024" << "1" << "2" << wrongYear << PeriodBox::EndYear;
    QTest::addRow("years reversed") << true << "2024" << "2021" << "" << "" << "起始年份不能大于结束年份!"
                                    << PeriodBox::StartYear;
    QTest::addRow("months 9..10") << false << "2021" << "2024" << "9" << "10" << "" << PeriodBox::None;
    QTest::addRow("months 12..9") << false << "2021" << "2024" << "12" << "9" << "起始月份不能大于结束月份!"
                                  << PeriodBox::StartMonth;
    QTest::addRow("month a") << false << "2021" << "2024" << "a" << "3" << wrongMonth << PeriodBox::StartMonth;
    // Three digits are rejected even though the value is 13; two digits with a leading zero, such
    // as "03", are accepted elsewhere.
    QTest::addRow("month 013") << false << "2021" << "2024" << "1" << "013" << wrongMonth << PeriodBox::StartMonth;
    QTest::addRow("month 0") << false << "2021" << "2024" << "0" << "3" << wrongMonth << PeriodBox::StartMonth;
    QTest::addRow("month 13") << false << "2021" << "2024" << "1" << "13" << wrongMonth << PeriodBox::StartMonth;
    QTest::addRow("same years") << false << "2024" << "2024" << "1" << "3"
                                << "同期比较需要符合不同年的要求,请输入正确统计年月!" << PeriodBox::EndYear;
    QTest::addRow("month order before same years") << false << "2024" << "2024" << "5" << "3"
                                                   << "起始月份不能大于结束月份!" << PeriodBox::StartMonth;
    QTest::addRow("same years before month range") << false << "2024" << "2024" << "1" << "13"
                                                   << "同期比较需要符合不同年的要求,请输入正确统计年月!"
                                                   << PeriodBox::EndYear;
}

// Every row checks both the message and the box that gets the focus.
void PeriodComparisonTest::rangeChecks()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, t1);
    QFETCH(QString, t3);
    QFETCH(QString, ms);
    QFETCH(QString, me);
    QFETCH(QString, message);
    QFETCH(PeriodBox, focus);
    // The boxes go in as start year, end year, start month, end month.
    const PeriodCheck c = CheckPeriodBoxes({ yearMode, t1, t3, ms, me });
    QCOMPARE(c.message, message);
    QCOMPARE(c.focus, focus);
}

// Month mode loops over months on the outside and years inside: 2022..2024 with months 1..2 gives
// 202201, 202301, 202401, then 202202 and on. Months are padded to two digits, and years stay as
// typed, so "0999" keeps its leading zero.
void PeriodComparisonTest::periodKeysInOrder()
{
    QCOMPARE(PeriodKeys({ true, "2022", "2024", "", "" }), QStringList({ "2022", "2023", "2024" }));
    QCOMPARE(PeriodKeys({ false, "2022", "2024", "1", "02" }),
        QStringList({ "202201", "202301", "202401", "202202", "202302", "202402" }));
    QCOMPARE(PeriodKeys({ false, "0999", "1000", "12", "12" }), QStringList({ "099912", "100012" }));
}

// With today fixed at 2024-06-15: a current month range counts as future once its end year passes
// 2024 (2022 to 2025), while an arrears month range does only once its start year does (2025 to
// 2026, not 2022 to 2025). In year mode, 2023 to 2026 current is accepted and 2025 to 2026 arrears
// is not.
void PeriodComparisonTest::futureRanges_data()
{
    QTest::addColumn<PeriodRateKind>("kind");
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t3");
    QTest::addColumn<bool>("future");
    const auto C = PeriodRateKind::Current;
    const auto A = PeriodRateKind::Arrears;
    QTest::addRow("years reaching into the future") << C << true << "2023" << "2026" << false;
    QTest::addRow("years after this one") << A << true << "2025" << "2026" << true;
    QTest::addRow("current months up to this year") << C << false << "2022" << "2024" << false;
    QTest::addRow("current months into next year") << C << false << "2022" << "2025" << true;
    QTest::addRow("arrears months into next year") << A << false << "2022" << "2025" << false;
    QTest::addRow("arrears months from next year") << A << false << "2025" << "2026" << true;
}

void PeriodComparisonTest::futureRanges()
{
    QFETCH(PeriodRateKind, kind);
    QFETCH(bool, yearMode);
    QFETCH(QString, t1);
    QFETCH(QString, t3);
    QFETCH(bool, future);
    // Fixes the date PeriodRangeIsFuture sees; cleanup restores the real clock.
    plat::Clock::setToday(QDate(2024, 6, 15));
    QCOMPARE(PeriodRangeIsFuture(kind, { yearMode, t1, t3, "1", "12" }), future);
}

// Month mode follows the year's last two digits: 2005 gives 5, 2012 gives 12, 2000 gives 10, while
// 2013, 2022, 2024 and 2099 take entries outside that rule. Year mode gives places 1 to 12 their
// own entry, and 13 and 22 both give 1.
void PeriodComparisonTest::colourEntries_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<int>("p");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("entry");
    QTest::addRow("month 2000") << false << 3 << "200005" << 10;
    QTest::addRow("month 2005") << false << 1 << "200501" << 5;
    QTest::addRow("month 2024") << false << 7 << "202403" << 3;
    QTest::addRow("month 2012") << false << 2 << "201201" << 12;
    QTest::addRow("month 2013") << false << 2 << "201301" << 1;
    QTest::addRow("month 2022") << false << 2 << "202201" << 1;
    QTest::addRow("month 2099") << false << 2 << "209901" << 6;
    QTest::addRow("year 1") << true << 1 << "2030" << 1;
    QTest::addRow("year 12") << true << 12 << "2041" << 12;
    QTest::addRow("year 13") << true << 13 << "2042" << 1;
    QTest::addRow("year 22") << true << 22 << "2051" << 1;
}

void PeriodComparisonTest::colourEntries()
{
    QFETCH(bool, yearMode);
    QFETCH(int, p);
    QFETCH(QString, key);
    QFETCH(int, entry);
    QCOMPARE(PeriodColourEntry(yearMode, p, key), entry);
}

void PeriodComparisonTest::neighbouringColours_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<int>("first"); // year mode: the first period's place; month mode: the start year
    QTest::addColumn<int>("last");
    QTest::addRow("months over 2020-2024") << false << 2020 << 2024;
    QTest::addRow("months over 2008-2016") << false << 2008 << 2016;
    QTest::addRow("months over 2000-2099") << false << 2000 << 2099;
    QTest::addRow("months over 2095-2105") << false << 2095 << 2105;
    QTest::addRow("years, 40 periods") << true << 1 << 40;
}

// Neighbouring years (side by side in both modes) differ clearly unless the table fixes both; a
// period the table fixes keeps its entry. The distance is the plain RGB one: the table's dark purples
// 10 to 12 lie 16 to 32 apart, its bright entries at least 128.
void PeriodComparisonTest::neighbouringColours()
{
    // Each mode and kind is checked over a whole span, so the colours chosen for unfixed years are
    // tested against both their neighbours.
    QFETCH(bool, yearMode);
    QFETCH(int, first);
    QFETCH(int, last);
    constexpr double Clear = 100;
    // Month mode builds June keys such as "202006" from the year; year mode passes an empty key
    // and relies on the place alone.
    const auto key = [yearMode](int n) { return yearMode ? QString() : QStringLiteral("%1").arg(n) + "06"; };
    // The table's own entry for a period, 0 where it has none.
    const auto fixed = [yearMode](int n) {
        // The place is the year's last two digits in month mode (2000 gives 0, hence entry 10) or
        // the period number in year mode.
        const int place = yearMode ? n : n % 100;
        return place == 0 ? 10 : (place <= 12 ? place : 0);
    };
    for (PeriodRateKind kind : { PeriodRateKind::Current, PeriodRateKind::Arrears }) {
        for (int n = first; n <= last; ++n) {
            const int entry = PeriodColourEntry(yearMode, n, key(n));
            QVERIFY2(entry >= 1 && entry <= 12, qPrintable(QString::number(n)));
            if (fixed(n) != 0)
                QCOMPARE(entry, fixed(n));
            // The first period has no left neighbour, and two fixed neighbours keep their table
            // colours whatever their distance.
            if (n == first || (fixed(n) != 0 && fixed(n - 1) != 0))
                continue;
            const QColor a
                = plat::vbcolor::toQColor(PeriodColour(kind, PeriodColourEntry(yearMode, n - 1, key(n - 1))));
            const QColor b = plat::vbcolor::toQColor(PeriodColour(kind, entry));
            // The double cast selects the floating-point three-argument hypot, giving the distance
            // between two RGB points.
            const double distance
                = std::hypot(a.red() - b.red(), a.green() - b.green(), double(a.blue() - b.blue()));
            QVERIFY2(distance >= Clear,
                qPrintable(QStringLiteral("%1 and %2: %3 apart").arg(n - 1).arg(n).arg(distance)));
        }
    }
}

// A rate that rounds to exactly 100 shows as "100", while others show two decimals; with no base
// the caption is empty whatever the rate.
void PeriodComparisonTest::valueCaptions_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<bool>("hasBase");
    QTest::addColumn<QString>("caption");
    QTest::addRow("99.996") << 99.996f << true << "100";
    QTest::addRow("100") << 100.0f << true << "100";
    QTest::addRow("120") << 120.0f << true << "120.00";
    QTest::addRow("negative") << -5.5f << true << "-5.50";
    QTest::addRow("zero with a base") << 0.0f << true << "0.00";
    QTest::addRow("no base") << 0.0f << false << "";
}

void PeriodComparisonTest::valueCaptions()
{
    QFETCH(float, rate);
    QFETCH(bool, hasBase);
    QFETCH(QString, caption);
    QCOMPARE(PeriodValueCaption(rate, hasBase), caption);
}

// Empty captions are skipped: "100" and "85.50" give a count of 2 and (100 + 85.50) / 2 = 92.75.
// Adding "-5.50" gives 180 / 3 = 60.00; an empty average gives empty text.
void PeriodComparisonTest::averageAndTitles()
{
    CaptionAverage average;
    for (const char *caption : { "100", "", "85.50" })
        average.add(QString::fromLatin1(caption));
    QCOMPARE(average.count(), 2);
    QCOMPARE(average.text(), QStringLiteral("92.75"));
    // A negative caption counts too.
    average.add(QStringLiteral("-5.50"));
    QCOMPARE(average.text(), QStringLiteral("60.00"));
    QCOMPARE(CaptionAverage().text(), QString());

    // The month-mode title shows the month boxes exactly as typed ("1" and "03"); with no average,
    // both modes fall back to the plain statistics title.
    QCOMPARE(PeriodChartTitle({ true, "2021", "2023", "", "" }, "92.75"),
        QStringLiteral("2021-2023 年度平均收缴率： 92.75%"));
    QCOMPARE(PeriodChartTitle({ false, "2021", "2023", "1", "03" }, "92.75"),
        QStringLiteral("2021-2023( 1月 - 03月 ) 月度平均收缴率： 92.75%"));
    QCOMPARE(PeriodChartTitle({ false, "2021", "2023", "1", "3" }, QString()), QStringLiteral("2021-2023 收缴率统计"));
    QCOMPARE(PeriodChartTitle({ true, "2025", "2026", "", "" }, QString()), QStringLiteral("2025-2026 收缴率统计"));
}

// The three sums are receivable, net collected and prepaid carried in; the rate is (600 + 200) /
// 1000 = 80.00, and the stored collected figure stays the net 600.
void PeriodComparisonTest::ratesAndStoredFigures()
{
    // Receivable 1000, collected 700 less 100 refunded, prepaid 200.
    const PeriodResult worked = PeriodRateOf({ m("1000"), m("600"), m("200") });
    QCOMPARE(PeriodValueCaption(worked.rate, worked.hasBase), QStringLiteral("80.00"));
    QCOMPARE(worked.stored.collected, m("600"));
    // No receivable: rate 0, nothing kept of what was collected.
    const PeriodResult none = PeriodRateOf({ Money(), m("50"), m("20") });
    QVERIFY(!none.hasBase);
    QCOMPARE(none.rate, 0.0f);
    QCOMPARE(none.stored, PeriodSums());
    // Refunds above the collections.
    QVERIFY(PeriodRateOf({ m("100"), m("-30"), Money() }).rate < 0);
}

// Periods are numbered from 1; storing into period 3 of three periods gives 5 / 10 = 50.
void PeriodComparisonTest::stateResetLeavesNothingOfTheLastRun()
{
    PeriodState s;
    s.reset({ "2021", "2022", "2023" });
    s.store(3, PeriodRateOf({ m("10"), m("5"), Money() }));
    QCOMPARE(s.rate(3), 50.0f);
    // Resetting to a single key drops the earlier figures and rates, including those of periods
    // now past the end.
    s.reset({ "2025" });
    QCOMPARE(s.periodCount(), 1);
    QCOMPARE(s.rate(1), 0.0f);
    QCOMPARE(s.figuresOf(3), PeriodSums());
    QCOMPARE(s.figuresOf(1), PeriodSums());
    // Outside the run's periods nothing is stored.
    s.store(2, PeriodRateOf({ m("10"), m("5"), Money() }));
    QCOMPARE(s.rate(2), 0.0f);
}

// Rows are joined with '|' for comparison. Current rows list prepaid, collected and receivable,
// with labels naming the year or the month; arrears rows list collected and receivable, then an
// empty pair.
void PeriodComparisonTest::barRows_data()
{
    QTest::addColumn<PeriodRateKind>("kind");
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<PeriodSums>("sums");
    QTest::addColumn<QStringList>("rows");
    const QString head = QStringLiteral("     标 题|     内 容");
    // Current: (600 + 200) / 1000; arrears: 800 of 1000.
    const PeriodSums current { m("1000"), m("600"), m("200") };
    const PeriodSums arrears { m("1000"), m("800"), Money() };
    QTest::addRow("current, year") << PeriodRateKind::Current << true << current
                                   << QStringList { head, "收缴率 [2023]|80.00%", "预收转入 |200", "收当年 |600",
                                          "当年应收 |1000" };
    QTest::addRow("current, month at the click") << PeriodRateKind::Current << false << current
                                                 << QStringList { head, "收缴率 [2023]|80.00%", "预收转入 |200",
                                                        "收当月 |600", "当月应收 |1000" };
    QTest::addRow("arrears, year") << PeriodRateKind::Arrears << true << arrears
                                   << QStringList { head, "收缴率 [2023]|80.00%", "收旧欠 |800", "旧欠应收 |1000", "|" };
    QTest::addRow("arrears, month") << PeriodRateKind::Arrears << false << arrears
                                    << QStringList { head, "收缴率 [2023]|80.00%", "收旧欠 |800", "旧欠应收 |1000",
                                           "|" };
}

void PeriodComparisonTest::barRows()
{
    QFETCH(PeriodRateKind, kind);
    QFETCH(bool, yearMode);
    QFETCH(PeriodSums, sums);
    QFETCH(QStringList, rows);
    PeriodState s;
    s.reset({ "2022", "2023" });
    // Sums go to period 2, while PeriodBarRows below takes bar index 1: bars count from 0 and
    // periods from 1, so the title shows key "2023".
    s.store(2, PeriodRateOf(sums));
    PeriodBarDetail d = PeriodBarRows(kind, s, 1, yearMode);
    QStringList got;
    for (const QStringList &r : d.rows)
        got << r.join(QLatin1Char('|'));
    QCOMPARE(got, rows);
    // The bar caption uses the value-caption form, so 80 % gives "80.00".
    QCOMPARE(d.barCaption, QStringLiteral("80.00"));

    // A 100 % bar shows "100.00%" here, a large amount its plain decimal text.
    s.store(1, PeriodRateOf({ m("12345678.9"), m("12345678.9"), Money() }));
    d = PeriodBarRows(kind, s, 0, yearMode);
    QCOMPARE(d.rows[1][1], QStringLiteral("100.00%"));
    // The receivable label depends on the kind first, then on the mode.
    const QString base = kind == PeriodRateKind::Arrears ? QStringLiteral("旧欠应收 ")
        : yearMode                                       ? QStringLiteral("当年应收 ")
                                                         : QStringLiteral("当月应收 ");
    QVERIFY(d.rows.contains(QStringList { base, QStringLiteral("12345678.9") }));
}

// With the panel shown, the chart starts at 3630 with its design width of 10980; hidden, it starts
// at 285 and widens to 14610 - 285 = 14325. Its height is 11595 - 390 - 315 - 100 = 10790.
void PeriodComparisonTest::layoutPanelShownAndHidden()
{
    PeriodChartInput in = window(14610, 11595);
    PeriodChartGeometry g = LayoutPeriodChart(in, design(2895, 390));
    QCOMPARE(g.chart.left, 3630.0);
    QCOMPARE(g.chart.width, 10980.0);
    QCOMPARE(g.modeStrip.left, 3630.0);
    QCOMPARE(g.modeStrip.width, 10980.0);
    in.queryPanelShown = false;
    // The first result is fed back in as the design, the way a second resize would lay out the
    // window.
    g = LayoutPeriodChart(in, g);
    QCOMPARE(g.chart.left, 285.0);
    QCOMPARE(g.chart.width, 14325.0);
    QCOMPARE(g.modeStrip.left, 285.0);
    QCOMPARE(g.titleBand.width, 14325.0);
    // The mode strip keeps its top, the chart area reaches down to the status bar.
    QCOMPARE(g.modeStrip.top, 0.0);
    QCOMPARE(g.chart.height, 11595.0 - 390 - 315 - 100);
}

// Current tree: 11380 - 390 - 2895 = 8095 tall, so the condition box starts at 390 + 8095 + 20 =
// 8505. Arrears tree: 8115 tall, box at 390 + 8115 + 40 = 8545, chart 11595 - 570 - 315 - 100 =
// 10610 tall.
void PeriodComparisonTest::layoutDesignConstantsOfBothWindows()
{
    // Current window: the tree fills the frame down to the condition box, 20 above it.
    PeriodChartGeometry current = LayoutPeriodChart(window(14610, 11595), design(2895, 390));
    QCOMPARE(current.frame2Height, 11380.0);
    QCOMPARE(current.tree.height, 11380.0 - 390 - 2895);
    QCOMPARE(current.conditions.top, 390 + current.tree.height + 20);
    // Arrears window: 100 shorter, 40 above it.
    PeriodChartGeometry arrears = LayoutPeriodChart(window(14550, 11595, true), design(2775, 570));
    QCOMPARE(arrears.tree.height, 11380.0 - 390 - 2775 - 100);
    QCOMPARE(arrears.conditions.top, 390 + arrears.tree.height + 40);
    QCOMPARE(arrears.chart.height, 11595.0 - 570 - 315 - 100);

    // The axes: the base line 200 above the period captions, the vertical axis from it up to 480.
    const PeriodChartGeometry &g = current;
    QCOMPARE(g.plotFrame.top, 480.0);
    QCOMPARE(g.plotFrame.height, 10790.0 - 480 - 100 - 480);
    QCOMPARE(g.plotFrame.width, 10980.0 - 60 - 100);
    QCOMPARE(g.xAxis.x2, g.plotFrame.width - 200);
    QCOMPARE(g.gridLines[4].x2, g.xAxis.x2 - 100);
    QCOMPARE(g.periodCaptions[0].top, g.plotFrame.height - 180 - 200);
    QCOMPARE(g.xAxis.y1, g.periodCaptions[0].top - 200);
    QCOMPARE(g.yAxis.y1, g.xAxis.y1);
    QCOMPARE(g.yAxis.y2, 480.0);
    QCOMPARE(g.TenPercentHeight, 867);
    // "100%" stays; the labels below it follow one tenth apart.
    QCOMPARE(g.scaleLabels[1].top, 360.0);
    QCOMPARE(g.scaleLabels[2].top, 360.0 + 180 + (867 - 180));
    QCOMPARE(g.scaleLabels[11].top, 360.0 + 10 * 867);
}

// Height 11600 gives an axis of 8675, and 11610 gives 8685; their tenths 867.5 and 868.5 both
// round to the even 868.
void PeriodComparisonTest::layoutRoundsHalfToEven()
{
    // An axis of 8675 and 8685 twips: a tenth of 867.5 and 868.5 both give 868.
    QCOMPARE(LayoutPeriodChart(window(14610, 11600), design(2895, 390)).TenPercentHeight, 868);
    QCOMPARE(LayoutPeriodChart(window(14610, 11610), design(2895, 390)).TenPercentHeight, 868);
}

void PeriodComparisonTest::fullBarReachesTheHundredLine()
{
    const PeriodChartGeometry g
        = LayoutPeriodChart(window(14610, 11595, false, { 0, 100, 120, -10 }), design(2895, 390, 3));
    QCOMPARE(g.bars[0].top, g.gridLines[9].y1);
    QVERIFY(g.bars[1].top < g.gridLines[9].y1);
    QCOMPARE(g.bars[2].height, 0.0);
    QCOMPARE(g.bars[2].top, g.xAxis.y1);
}

// The axis runs from 585 to 10620: 10035 / 4 = 2508.75 per slot, bars 2308.75 wide. Bar p starts
// at 585 + 200p + (p - 1) * width, so bar 1 starts at 785. Rate 10 gives 867 twips of height.
void PeriodComparisonTest::barsOfTheLastRun()
{
    // Four periods on 10035 twips of axis: slots of 2508.75, bars 200 narrower.
    const PeriodChartGeometry g
        = LayoutPeriodChart(window(14610, 11595, false, { 0, 10, 20, 30, 40 }), design(2895, 390, 5));
    const double w = (10620.0 - 585) / 4 - 200;
    for (int p = 1; p <= 4; ++p) {
        const TwipsRect &bar = g.bars[size_t(p - 1)];
        QCOMPARE(bar.width, w);
        QCOMPARE(bar.left, 585 + 200.0 * p + (p - 1) * w);
        QCOMPARE(g.periodCaptions[size_t(p)].left, bar.left - 50);
        QCOMPARE(bar.height, p * 10 / 10.0 * 867);
        QCOMPARE(g.values[size_t(p - 1)], (TwipsRect { bar.left, bar.top - 200, w, 180 }));
    }
    // Elements beyond the run's count stay where they were.
    QCOMPARE(g.bars[4], (TwipsRect { 800, 8000, 300, 0 }));
    // Before any run nothing moves.
    const PeriodChartGeometry before = LayoutPeriodChart(window(14610, 11595), design(2895, 390, 1));
    QCOMPARE(before.bars[0], (TwipsRect { 800, 8000, 300, 0 }));
}

// Relaying out at height 9000 moves the base line up; a zero bar and its value caption, 200 above,
// move with it.
void PeriodComparisonTest::zeroBarCaptionFollowsTheAxis()
{
    PeriodChartGeometry g = LayoutPeriodChart(window(14610, 11595, false, { 0, 0 }), design(2895, 390, 1));
    const double y1 = g.xAxis.y1;
    g = LayoutPeriodChart(window(14610, 9000, false, { 0, 0 }), g);
    QVERIFY(g.xAxis.y1 < y1);
    QCOMPARE(g.bars[0].top, g.xAxis.y1);
    QCOMPARE(g.values[0].top, g.xAxis.y1 - 200);
}

// Height 2865 leaves a chart of 2060 and a plot frame of 1000; captions at 620 put the base line
// at 420, below the axis top of 480, so the tenth is not positive and bars get no height. At full
// size a rate of 50 gives 5 * 867 = 4335.
void PeriodComparisonTest::barsComeBackAfterTheWindowWasTooLow()
{
    // A plot frame of 1000 twips puts the base line below the axis top: no height for 10 %.
    PeriodChartGeometry g = LayoutPeriodChart(window(14610, 2865, false, { 0, 50 }), design(2895, 390, 1));
    QVERIFY(g.TenPercentHeight <= 0);
    QCOMPARE(g.bars[0].height, 0.0);
    g = LayoutPeriodChart(window(14610, 11595, false, { 0, 50 }), g);
    QCOMPARE(g.TenPercentHeight, 867);
    QCOMPARE(g.bars[0].height, 5 * 867.0);
    QCOMPARE(g.bars[0].top, g.xAxis.y1 - 5 * 867.0);
}

// PlacePeriodBar takes the axis, the period count, the period number, its rate, the tenth height
// and the design value and caption boxes. Period 2 of 4 starts at 585 + 400 + width, and its
// caption top comes from the caption box.
void PeriodComparisonTest::runPlacement()
{
    const TwipsLine axis { 585, 9150, 10620, 9150 };
    const PeriodBarPlacement at = PlacePeriodBar(axis, 4, 2, 50, 867, { 0, 0, 400, 180 }, { 0, 9350, 720, 180 });
    const double w = (10620.0 - 585) / 4 - 200;
    QCOMPARE(at.bar, (TwipsRect { 585 + 400 + w, 9150 - 4335, w, 4335 }));
    // The run's value caption is 100 wider than its bar.
    QCOMPARE(at.value, (TwipsRect { at.bar.left, at.bar.top - 200, w + 100, 180 }));
    QCOMPARE(at.periodCaption, (TwipsRect { at.bar.left - 50, 9350, 720, 180 }));
    // A negative rate gives a zero-height bar, as in the full layout.
    QCOMPARE(PlacePeriodBar(axis, 4, 1, -3, 867, {}, {}).bar.height, 0.0);
    // 10035 / 51 = 196.8 is under the 200 gap, so the width goes negative; 10035 / 50 = 200.7
    // leaves 0.7, so 50 is the most bars this axis holds.
    QVERIFY(PeriodBarWidth(axis, 51) < 0);
    QVERIFY(PeriodBarWidth(axis, 50) >= 0);
}

// A period count of 0 stands for as many bars as the window's axis holds.
void PeriodComparisonTest::captionsReadAtEveryAcceptedRange_data()
{
    // The current window's design size, the arrears window's, and the client area of a window filling
    // a 1024 x 768 and a 1280 x 800 screen.
    chart_caption_check::addRangeRows({ { "design", 14610, 11595 }, { "arrears design", 14550, 11595 },
                                          { "1024x768", 15150, 9600 }, { "1280x800", 18990, 10080 } },
        { 0, 48, 30, 12, 5 });
}

void PeriodComparisonTest::captionsReadAtEveryAcceptedRange()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, periods);
    QFETCH(bool, laidOutAgain);
    PeriodChartInput in = window(width, height);
    // The most bars of non-negative width is the axis length over the 200-twip gap; for the design
    // size, 10035 / 200 gives 50.
    const int most = int((LayoutPeriodChart(in, design(2895, 390)).xAxis.x2 - 585) / 200);
    const int n = periods ? periods : most;
    QVERIFY(n <= most);
    chart_caption_check::fillRunTexts(in, n);
    // The window is laid out with bars hidden, as when shown before a run, and drawnRunFaults then
    // places each period the way a run draws it.
    in.barsShown = false;
    // Laid out when shown, then drawn period by period as the run does.
    PeriodChartGeometry g = LayoutPeriodChart(in, design(2895, 390, n));
    QVERIFY(PeriodBarWidth(g.xAxis, n) >= 0);
    const QStringList faults = chart_caption_check::drawnRunFaults(in, g, n, PlacePeriodBar,
        &PeriodChartGeometry::TenPercentHeight, PeriodCaptionPlaces(true), LayoutPeriodChart, laidOutAgain);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // Where the texts fit the boxes of the window's own rule, those stay.
    if (n <= 5) {
        QCOMPARE(g.periodStyle, (CaptionStyle { CaptionPaint::Level, 9 }));
        QCOMPARE(g.valueStyle, (CaptionStyle { CaptionPaint::Level, 9 }));
        for (int p = 1; p <= n; ++p) {
            const TwipsRect &bar = g.bars[size_t(p - 1)];
            QCOMPARE(g.periodCaptions[size_t(p)], (TwipsRect { bar.left - 50, g.periodCaptions[0].top, 720, 180 }));
            QCOMPARE(g.values[size_t(p - 1)].width, bar.width + (laidOutAgain ? 0 : 100));
            const QString fault = chart_caption_check::ruleValueBoxFault(bar, g.values[size_t(p - 1)]);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
}

QTEST_MAIN(PeriodComparisonTest)
#include "tst_period_comparison.moc"
