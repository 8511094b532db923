/*
 * Runs Qt Test cases against the Frm小区收缴率 window, using a test database loaded from
 * residential.sql and a clock fixed at 2024-03-15 before each test. Most tests call open() to
 * create and show a window, then call run() to choose offices, charge items, property types, year
 * and mode and press Command2. They then read the grid MSFlexGrid2, the three bar series Shape1,
 * Shape2 and Shape5 with their value captions, the popup Picture3, the status text and the message
 * boxes a MsgBoxRecorder noted. m_db becomes the connection once, in initTestCase, and any test
 * that switches to another TestDatabase reopens m_db before it ends. cleanup deletes the window
 * through the QPointer, so each test starts from a fresh window.
 */
#include "ChartCaptionCheck.h"
#include "ClickedRateCheck.h"
#include "ControlReach.h"
#include "TextFit.h"
#include "RateWindowTestSupport.h"
#include "TestDatabase.h"
#include "Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/ChartCaptionFont.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/Frm小区收缴率.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using collection_rate::ClickableLabel;
using plat::Money;
using plat::TwipsPlacer;

using namespace rate_window_test;

namespace {

// Measures every character as 100 twips.
class FixedMeasurer final : public plat::TextMeasurer
{
public:
    // Each UTF-16 unit counts as 100 twips, so "abcdefghi" measures 900 and an empty text measures
    // 0, whatever fonts are installed; this makes column widths in sjlGridFit exact numbers.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    // The height is 180 for any text, the empty text included.
    double textHeight(const QString &) const override { return 180; }
};

// Chooses the items whose codes are listed; an empty list chooses every item.
void choose(plat::ListBox *list, const QStringList &codes)
{
    // Sets the selection of every row, not just the matching ones, so an earlier run's choice
    // never carries over. A list such as {"x"} matches no code and leaves nothing selected; the
    // validation tests rely on this.
    for (int i = 0; i < list->listCount(); ++i)
        list->setSelected(i, codes.isEmpty() || codes.contains(plat::vb::codeOf(list->list(i))));
}

// Returns rows 1 to 11 of the grid column for the given month. Row 0 holds the headers and columns
// 0 and 1 hold the labels, so month 1 reads column 2, whose header is "  一  月  ", and month 12
// reads column 13.
QStringList column(QWidget *w, int month)
{
    // The store is read directly, not the painted cells, so the texts are compared exactly as the
    // run wrote them.
    const plat::GridStore &g = control<plat::GridWidget>(w, "MSFlexGrid2")->store();
    QStringList texts;
    for (int r = 1; r <= 11; ++r)
        texts << g.textMatrix(r, month + 1);
    return texts;
}

// What column() returns for a month the run leaves blank: eleven empty strings, one for each
// figure row.
const QStringList EmptyColumn(11, QString());

} // namespace

// Each behaviour gets one slot, and a slot ending in _data supplies the rows for the slot of the
// same name. init and cleanup run around every row.
class FrmResidentialRateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsListsYearAndTableHeader();
    void loadFailureIsReported();
    void currentRunFillsTheTable_data();
    void currentRunFillsTheTable();
    void currentRunDrawsBarsAndCaptions();
    void arrearsRunDrawsThreeSeries_data();
    void arrearsRunDrawsThreeSeries();
    void arrearsRunLeavesTheTable();
    void validationMessagesInOrder_data();
    void validationMessagesInOrder();
    void yearIsChecked_data();
    void yearIsChecked();
    void runErrorLeavesWindowUsable_data();
    void runErrorLeavesWindowUsable();
    void popupShowsTheClickedBar();
    void clickedRatesOnNarrowBars();
    void clickedRateStandsAsALabel();
    void aRunClearsTheClickedRates_data();
    void aRunClearsTheClickedRates();
    void legendFollowsMode();
    void toggleHidesQueryPanel();
    void barsComeBackAfterATooLowWindow();
    void chartCaptionsKeepTheDesignMeasures();
    void twelveMonthTableScrollsItsLabelColumns();
    void keyboardRunsAndKeepsTheFocus();
    void sjlGridFit();
    void closingDuringRunStopsItFirst();
    void windowDestroyedDuringRun();
    void secondRunCannotStartInsideTheFirst();
    void everyControlWithinReachOnALowScreen_data();
    void everyControlWithinReachOnALowScreen();

private:
    // Stores the new window in m_window so cleanup deletes it even when a test fails midway.
    Frm小区收缴率 *open();
    // An empty list chooses every item in that list box. The tests read results straight after
    // this returns, so the click on Command2 finishes the whole run before it returns. Mode true
    // picks Option1(0) and false picks Option1(1).
    void run(const QStringList &offices, const QString &year, bool currentMode = true, const QStringList &items = {},
        const QStringList &types = {});

    // Loaded once for the whole suite; each test that opens another TestDatabase as the connection
    // reopens this one afterwards.
    TestDatabase m_db;
    // The pointer becomes null when the window is deleted elsewhere, for example on close or
    // during a run, so cleanup's delete then receives null and does nothing.
    QPointer<Frm小区收缴率> m_window;
};

void FrmResidentialRateTest::initTestCase()
{
    // lastError is shown when setup fails, so a broken fixture stops the suite with its reason
    // rather than as a later mismatch.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/residential.sql")), qPrintable(m_db.lastError()));
    // Every window the tests open queries this connection.
    QVERIFY(m_db.openAsDbConnection());
    // The department code and CommercialSpecialRight are set before any window opens, so every
    // test starts with the same login state.
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    db::CommercialSpecialRight() = false;
}

// The expected figures depend on this date. The year box defaults to 2024, and months of 2024
// after March get no figures (see the "after the current month" rows).
void FrmResidentialRateTest::init() { plat::Clock::setToday(QDate(2024, 3, 15)); }

void FrmResidentialRateTest::cleanup()
{
    // Safe when the test already destroyed the window: the QPointer then yields null.
    delete m_window.data();
    plat::Clock::reset();
}

Frm小区收缴率 *FrmResidentialRateTest::open()
{
    m_window = new Frm小区收缴率;
    m_window->show();
    return m_window;
}

void FrmResidentialRateTest::run(const QStringList &offices, const QString &year, bool currentMode,
    const QStringList &items, const QStringList &types)
{
    Frm小区收缴率 *w = m_window;
    choose(control<plat::ListBox>(w, "List1"), offices);
    choose(control<plat::ListBox>(w, "List2"), items);
    choose(control<plat::ListBox>(w, "List3"), types);
    control<QLineEdit>(w, "Text1")->setText(year);
    control<plat::OptionButton>(w, currentMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QPushButton>(w, "Command2")->click();
}

// Checks the state before any run: the lists are filled but nothing is chosen, the year comes from
// the fixed clock, current mode is on, and every bar and value caption is hidden.
void FrmResidentialRateTest::loadFillsListsYearAndTableHeader()
{
    QWidget *w = open();
    QCOMPARE(listItems(control<plat::ListBox>(w, "List1")), QStringList({ "01 东区", "02 西区" }));
    QCOMPARE(listItems(control<plat::ListBox>(w, "List2")), QStringList({ "01 物业费", "02 水费" }));
    QCOMPARE(listItems(control<plat::ListBox>(w, "List3")), QStringList({ "01 住宅", "02 商铺" }));
    QVERIFY(!control<plat::ListBox>(w, "List1")->selected(0));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    QCOMPARE(w->windowTitle(), QStringLiteral("收缴率统计"));
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->value());
    // Samples the first and last index of the bar and caption series; all must be hidden until a
    // run draws them.
    for (const char *name : { "Shape1(11)", "Shape2(0)", "Shape5(11)", "text2(0)", "Text3(11)", "Text5(5)" })
        QVERIFY(!control<QLabel>(w, name)->isVisibleTo(w));

    const plat::GridStore &g = control<plat::GridWidget>(w, "MSFlexGrid2")->store();
    // 12 rows are one header row plus the 11 figure rows; 14 columns are two label columns plus
    // twelve months.
    QCOMPARE(g.rows(), 12);
    QCOMPARE(g.cols(), 14);
    QCOMPARE(g.textMatrix(0, 0), QStringLiteral("          统   计"));
    QCOMPARE(g.textMatrix(0, 2), QStringLiteral("  一  月  "));
    QCOMPARE(g.textMatrix(0, 12), QStringLiteral("  十 一 月  "));
    QCOMPARE(g.textMatrix(8, 0), QStringLiteral("  累 计  "));
    QCOMPARE(g.textMatrix(11, 1), QStringLiteral("当年收缴率"));
    QCOMPARE(g.cellBackColorAt(0, 13), plat::VbColor(12312275));
    QCOMPARE(g.cellBackColorAt(7, 1), plat::VbColor(15595254));
    // GridArea reads as first row, first column, last row, last column: the header "统   计" spans
    // columns 0 and 1. Column 0's row labels are merged in blocks 1–4, 5–7 and 8–11, while column
    // 1 keeps one cell per row.
    QCOMPARE(g.mergedArea(0, 0), (plat::GridArea { 0, 0, 0, 1 }));
    QCOMPARE(g.mergedArea(2, 0), (plat::GridArea { 1, 0, 4, 0 }));
    QCOMPARE(g.mergedArea(6, 0), (plat::GridArea { 5, 0, 7, 0 }));
    QCOMPARE(g.mergedArea(11, 0), (plat::GridArea { 8, 0, 11, 0 }));
    QCOMPARE(g.mergedArea(5, 1), (plat::GridArea { 5, 1, 5, 1 }));
}

// Opening against a database where SetupSFXM is renamed must report the failure once and still
// leave a usable window.
void FrmResidentialRateTest::loadFailureIsReported()
{
    TestDatabase broken;
    // Only this table is renamed, so the other lists can still be filled while List2 stays empty.
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupSFXM_old")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    QWidget *w = open();
    // Exactly one box is raised: a Critical box titled Orvandel that names the missing table.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("SetupSFXM")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // The window stays open and usable, with the lists it could fill.
    QVERIFY(w->isVisible());
    QCOMPARE(control<plat::ListBox>(w, "List2")->listCount(), 0);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    boxes.clear();
    // With no office chosen, pressing run gives the office message first, which shows validation
    // still works after the load failure.
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList({ "请选择管理处！" }));
    // The window is deleted while broken is still the connection; the QPointer is null afterwards,
    // so cleanup does nothing more.
    delete m_window.data();
    // Restores the suite's database as the connection for the tests that follow.
    QVERIFY(m_db.openAsDbConnection());
}

// Each row runs current mode for the given offices, items and year, then compares one month's
// column and the title above the chart.
void FrmResidentialRateTest::currentRunFillsTheTable_data()
{
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("title");
    // Rows: 预收转入 收当月 当月应收 当月收缴率 累计实收 累计应收 当年收缴率 预收余额 累计实收 累计应收 当年收缴率.
    const QString avg01 = QStringLiteral(" 年平均收缴率： 59.50%"); // captions 67, 71, 0 and 100
    // January: 107/160 = 66.875%, shown as 66.88%. The last row is (cumulative receipts + balance
    // row)/cumulative receivable = (107 + 200)/160 = 191.875%, shown as 191.88%. The title's
    // 59.50% is (67 + 71 + 0 + 100)/4 = 238/4.
    QTest::addRow("01 2023 Jan") << QStringList { "01" } << QStringList {} << "2023" << 1
                                 << QStringList { "0", "107", "160", "66.88%", "107", "160", "66.88%", "200", "107",
                                        "160", "191.88%" }
                                 << avg01;
    // February's rate counts the carried-in prepayment: (200 + 0)/280 = 71.43%. The balance is
    // −80, so the last row is (307 − 80)/440 = 51.59%.
    QTest::addRow("01 2023 Feb") << QStringList { "01" } << QStringList {} << "2023" << 2
                                 << QStringList { "200", "0", "280", "71.43%", "307", "440", "69.77%", "-80", "307",
                                        "440", "51.59%" }
                                 << avg01;
    // Nothing is received on 300 receivable, so the month shows 0.00%. The cumulative rate is
    // 307/740 = 41.49%.
    QTest::addRow("01 2023 Mar") << QStringList { "01" } << QStringList {} << "2023" << 3
                                 << QStringList { "0", "0", "300", "0.00%", "307", "740", "41.49%", "0", "307", "740",
                                        "41.49%" }
                                 << avg01;
    QTest::addRow("01 2023 Apr") << QStringList { "01" } << QStringList {} << "2023" << 4
                                 << QStringList { "0", "60.25", "60.25", "100.00%", "667.25", "800.25", "83.38%", "0",
                                        "667.25", "800.25", "83.38%" }
                                 << avg01;
    // December repeats April's cumulative figures because no later month in the data adds to them.
    QTest::addRow("01 2023 Dec") << QStringList { "01" } << QStringList {} << "2023" << 12
                                 << QStringList { "0", "0", "0", "0.00%", "667.25", "800.25", "83.38%", "0", "667.25",
                                        "800.25", "83.38%" }
                                 << avg01;
    // Without the water bill x; the unpaid bill y of the other property type stays.
    QTest::addRow("01, item 01, 2023 Jan")
        << QStringList { "01" } << QStringList { "01" } << "2023" << 1
        << QStringList { "0", "100", "153", "65.36%", "100", "153", "65.36%", "200", "100", "153", "196.08%" }
        << QStringLiteral(" 年平均收缴率： 59.00%");
    // Here the month's receivable (2160) and the cumulative receivable (1160) differ, so each rate
    // uses its own base: 1107/2160 = 51.25% and 1107/1160 = 95.43%.
    QTest::addRow("both 2023 Jan") << QStringList {} << QStringList {} << "2023" << 1
                                   << QStringList { "0", "1107", "2160", "51.25%", "1107", "1160", "95.43%", "200",
                                          "1107", "1160", "112.67%" }
                                   << QStringLiteral(" 年平均收缴率： 59.40%"); // 51, 71, 0, 100, 75
    // May of office 02: (100 + 200.25)/400 = 75.0625%, shown as 75.06%; cumulative 1300.25/1400 =
    // 92.88%. popupShowsTheClickedBar reads the same figures.
    QTest::addRow("02 2023 May") << QStringList { "02" } << QStringList {} << "2023" << 5
                                 << QStringList { "100", "200.25", "400", "75.06%", "1300.25", "1400", "92.88%", "0",
                                        "1300.25", "1400", "92.88%" }
                                 << QStringLiteral(" 年平均收缴率： 62.50%"); // 50 and 75
    // A month with nothing receivable shows 0.00% and raises no division error, and the title's
    // average still reads 100.00%.
    QTest::addRow("both 2024 Jan, nothing receivable")
        << QStringList {} << QStringList {} << "2024" << 1
        << QStringList { "0", "0", "0", "0.00%", "0", "0", "0.00%", "0", "0", "0", "0.00%" }
        << QStringLiteral(" 年平均收缴率： 100.00%");
    QTest::addRow("both 2024 Feb") << QStringList {} << QStringList {} << "2024" << 2
                                   << QStringList { "0", "90", "90", "100.00%", "90", "90", "100.00%", "0", "90", "90",
                                          "100.00%" }
                                   << QStringLiteral(" 年平均收缴率： 100.00%");
    // April 2024 is after the fixed current month, so its column stays empty.
    QTest::addRow("both 2024 Apr, after the current month")
        << QStringList {} << QStringList {} << "2024" << 4 << EmptyColumn << QStringLiteral(" 年平均收缴率： 100.00%");
    QTest::addRow("both 2024 Dec") << QStringList {} << QStringList {} << "2024" << 12 << EmptyColumn
                                   << QStringLiteral(" 年平均收缴率： 100.00%");
    // A year after the clock's year fills no month and drops the average from the title.
    QTest::addRow("later year") << QStringList {} << QStringList {} << "2025" << 1 << EmptyColumn
                                << QStringLiteral(" 年收缴率统计");
}

void FrmResidentialRateTest::currentRunFillsTheTable()
{
    QFETCH(QStringList, offices);
    QFETCH(QStringList, items);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    Frm小区收缴率 *w = open();
    plat::MsgBoxRecorder boxes;
    run(offices, year, true, items);
    // A successful run raises no message box at all.
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(column(w, month), texts);
    QCOMPARE(control<QLabel>(w, "Label2(1)")->text(), title);
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
    // The progress bar reaches 12, one step per month.
    QCOMPARE(control<QProgressBar>(w, "ProgressBar1")->value(), 12);
    const plat::GridStore &g = control<plat::GridWidget>(w, "MSFlexGrid2")->store();
    // The colour check is only made when the run wrote figures. Then row 4 (the month's rate) of
    // the last month column carries the set back colour, and row 5 keeps the grid's own back
    // colour.
    if (!texts.first().isEmpty()) {
        QCOMPARE(g.cellBackColorAt(4, 13), plat::VbColor(15595254));
        QCOMPARE(g.cellBackColorAt(5, 13), g.backColor());
    }
    // After the run the window is idle again and Command2 is enabled, so another run can start.
    QVERIFY(!w->isRunning());
    QVERIFY(control<QPushButton>(w, "Command2")->isEnabled());
}

// Each bar is rate/10 × chartUnit twips high and stands on Line1's y1, so its top is that axis
// minus its height. For example, 66.875% is 6.6875 units.
void FrmResidentialRateTest::currentRunDrawsBarsAndCaptions()
{
    Frm小区收缴率 *w = open();
    run({ "01" }, "2023");
    const int unit = w->chartUnit();
    QVERIFY(unit > 100);
    // The axis is read after the run, since the run lays out the chart.
    const double axis = control<collection_rate::ChartLine>(w, "Line1")->y1();
    // Each row names a bar, its value caption, the rate in percent that sets the bar's height, and
    // the caption text the run writes.
    struct Expect
    {
        const char *bar;
        const char *caption;
        double rate;
        const char *text;
        double captionOffset;
    };
    // January: 66.875 %, 191.875 % (stops at 101 %), 66.875 %; March: 0 on a base of 300; May: base 0.
    const Expect expected[] = {
        { "Shape1(0)", "text2(0)", 66.875, "67", -10 },
        { "Shape2(0)", "Text3(0)", 101, "192", 0 },
        { "Shape5(0)", "Text5(0)", 66.875, "67", -30 },
        { "Shape1(2)", "text2(2)", 0, "0", -10 },
        { "Shape1(4)", "text2(4)", 0, "", -10 },
        { "Shape2(4)", "Text3(4)", 83.3802, "83", 0 },
    };
    for (const Expect &e : expected) {
        const QLabel *bar = control<QLabel>(w, e.bar);
        const QLabel *caption = control<QLabel>(w, e.caption);
        QVERIFY2(bar->isVisibleTo(w), e.bar);
        QVERIFY2(caption->isVisibleTo(w), e.caption);
        QCOMPARE(TwipsPlacer::height(bar), e.rate / 10 * unit);
        QCOMPARE(TwipsPlacer::top(bar), axis - e.rate / 10 * unit);
        QCOMPARE(caption->text(), QString::fromUtf8(e.text));
        // A value caption stands 200 twips above its bar's top.
        QCOMPARE(TwipsPlacer::top(caption), TwipsPlacer::top(bar) - 200);
        // "192" is wider than the run's box, 50 wider than its bar: the row's captions are centred on
        // their bars instead, each as wide as its whole text, smaller where need be.
        const double centre = TwipsPlacer::left(bar) + TwipsPlacer::width(bar) / 2;
        // A tolerance of one twip allows for rounding in the centring.
        QVERIFY2(qAbs(TwipsPlacer::left(caption) + TwipsPlacer::width(caption) / 2 - centre) <= 1, e.caption);
        // The caption box must hold its whole text; the 0.5 twips allow for rounding, and the font
        // may shrink but never below SmallestCaptionSize.
        QVERIFY2(plat::FontMeasurer(caption->font()).textWidth(caption->text()) <= TwipsPlacer::width(caption) + 0.5,
            e.caption);
        QVERIFY(caption->font().pointSizeF() >= collection_rate::SmallestCaptionSize);
    }
    // No two of them run together.
    const QStringList faults = chart_caption_check::windowFaults(w, { { "text2", 0 }, { "Text3", 0 }, { "Text5", 0 } });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Three bars side by side in each slot, the slots following the month captions.
    const QLabel *first = control<QLabel>(w, "Shape1(1)");
    const QLabel *second = control<QLabel>(w, "Shape2(1)");
    const QLabel *third = control<QLabel>(w, "Shape5(1)");
    // Each month's first bar starts 10 twips left of that month's caption. Shape1(1) pairs with
    // Label4(13), so month index k pairs with Label4(12 + k).
    QCOMPARE(TwipsPlacer::left(first), TwipsPlacer::left(control<QLabel>(w, "Label4(13)")) - 10);
    // Each next bar overlaps the one before it by 12 twips; the second is also shifted by 10, so
    // it starts at first left + first width − 2.
    QCOMPARE(TwipsPlacer::left(second), TwipsPlacer::left(first) + 10 + TwipsPlacer::width(first) - 12);
    QCOMPARE(TwipsPlacer::left(third), TwipsPlacer::left(second) + TwipsPlacer::width(second) - 12);

    // A later layout places the drawn bars from the stored rates, without the run's cap.
    w->resize(w->width() + 30, w->height() + 45);
    const int newUnit = w->chartUnit();
    const double newAxis = control<collection_rate::ChartLine>(w, "Line1")->y1();
    QCOMPARE(TwipsPlacer::height(control<QLabel>(w, "Shape2(0)")), 191.875 / 10 * newUnit);
    QCOMPARE(TwipsPlacer::top(control<QLabel>(w, "Shape5(0)")), newAxis - 66.875 / 10 * newUnit);
    QCOMPARE(TwipsPlacer::height(control<QLabel>(w, "Shape1(4)")), 0.0);
    // Its bar reaches past the frame's top: the value stands at the top, centred on the bar.
    const QLabel *tallest = control<QLabel>(w, "Shape2(0)");
    const QLabel *itsValue = control<QLabel>(w, "Text3(0)");
    // The uncapped bar's caption would sit above the frame (top − 200 < 0), so it is held at top 0
    // and stays centred on the bar.
    QVERIFY(TwipsPlacer::top(tallest) - 200 < 0);
    QCOMPARE(TwipsPlacer::top(itsValue), 0.0);
    QVERIFY(qAbs(TwipsPlacer::left(itsValue) + TwipsPlacer::width(itsValue) / 2 - TwipsPlacer::left(tallest)
                - TwipsPlacer::width(tallest) / 2)
        <= 1);
}

// Arrears-mode rows: the three caption texts of the given month in series order, and the stored
// rates. "hidden" means neither bar nor caption is shown.
void FrmResidentialRateTest::arrearsRunDrawsThreeSeries_data()
{
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("captions"); // text2, Text3, Text5; "hidden" when not drawn
    QTest::addColumn<QStringList>("rates");
    // Captions are rates rounded to whole numbers: 36.3636 gives 36 and 14.2857 gives 14.
    QTest::addRow("both 2023 Jan") << QStringList {} << "2023" << 1 << QStringList { "36", "0", "14" }
                                   << QStringList { "36.3636", "0", "14.2857" };
    QTest::addRow("both 2023 Feb") << QStringList {} << "2023" << 2 << QStringList { "36", "12", "21" }
                                   << QStringList { "36.3636", "11.7647", "21.4286" };
    QTest::addRow("both 2023 Dec") << QStringList {} << "2023" << 12 << QStringList { "100", "18", "50" }
                                   << QStringList { "100", "17.6471", "50" };
    // A half rounds up (37.5 gives 38), while 16.6667 gives 17 by ordinary rounding.
    QTest::addRow("01 2023 Feb, half rounds up")
        << QStringList { "01" } << "2023" << 2 << QStringList { "100", "17", "38" }
        << QStringList { "100", "16.6667", "37.5" };
    QTest::addRow("both 2024 Mar") << QStringList {} << "2024" << 3 << QStringList { "0", "0", "0" }
                                   << QStringList { "0", "0", "0" };
    // After the fixed current month nothing is drawn, and the stored rates stay 0.
    QTest::addRow("both 2024 Apr, after the current month")
        << QStringList {} << "2024" << 4 << QStringList { "hidden", "hidden", "hidden" }
        << QStringList { "0", "0", "0" };
}

void FrmResidentialRateTest::arrearsRunDrawsThreeSeries()
{
    QFETCH(QStringList, offices);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, rates);
    Frm小区收缴率 *w = open();
    plat::MsgBoxRecorder boxes;
    run(offices, year, false);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
    // In arrears mode the title is the fixed "收缴率统计", with no yearly average.
    QCOMPARE(control<QLabel>(w, "Label2(1)")->text(), QStringLiteral("收缴率统计"));
    const QStringList bars = { "Shape1", "Shape2", "Shape5" };
    const QStringList values = { "text2", "Text3", "Text5" };
    const double axis = control<collection_rate::ChartLine>(w, "Line1")->y1();
    for (int s = 0; s < 3; ++s) {
        // Controls are indexed from 0 for January, so month m is index m − 1.
        const QLabel *bar = control<QLabel>(w, QStringLiteral("%1(%2)").arg(bars[s]).arg(month - 1));
        const QLabel *value = control<QLabel>(w, QStringLiteral("%1(%2)").arg(values[s]).arg(month - 1));
        if (captions[s] == QLatin1String("hidden")) {
            QVERIFY(!bar->isVisibleTo(w));
            QVERIFY(!value->isVisibleTo(w));
            continue;
        }
        QVERIFY(bar->isVisibleTo(w));
        QCOMPARE(value->text(), captions[s]);
        // figures().rates(series) is indexed by month from 1. Money::parse returns a value that is
        // dereferenced, so the rate texts in the rows must parse.
        QCOMPARE(w->figures().rates(s + 1)[size_t(month)], *Money::parse(rates[s]));
        // RunBarHeight is the height the run itself draws; the other tests compare later layouts
        // with LayoutBarHeight.
        const double h = collection_rate::RunBarHeight(*Money::parse(rates[s]), w->chartUnit());
        QCOMPARE(TwipsPlacer::height(bar), h);
        QCOMPARE(TwipsPlacer::top(bar), axis - h);
    }
}

// An arrears run keeps the table and the current-mode figures of the run before it, and stores its
// own arrears figures beside them.
void FrmResidentialRateTest::arrearsRunLeavesTheTable()
{
    Frm小区收缴率 *w = open();
    run({ "01" }, "2023");
    const QStringList january = column(w, 1);
    run({}, "2023", false);
    // The arrears run covered both offices, yet January's column still shows office 01's current
    // run.
    QCOMPARE(column(w, 1), january);
    QCOMPARE(w->figures().ArrearsReceivableAll[1], Money::fromInt(2800));
    // MonthReceivable[1] is still office 01's 160 and is not recomputed for both offices.
    QCOMPARE(w->figures().MonthReceivable[1], Money::fromInt(160));
}

// The checks run in the order office, charge item, property type. Each row fails only the first
// check it reaches, with a code "x" that matches nothing, in both modes.
void FrmResidentialRateTest::validationMessagesInOrder_data()
{
    QTest::addColumn<bool>("currentMode");
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("message");
    for (bool current : { true, false }) {
        const char *mode = current ? "current" : "arrears";
        QTest::addRow("%s, nothing chosen", mode)
            << current << QStringList { "x" } << QStringList { "x" } << QStringList { "x" } << "请选择管理处！";
        QTest::addRow("%s, no charge item", mode)
            << current << QStringList { "02" } << QStringList { "x" } << QStringList { "x" } << "请选择收费项目！";
        QTest::addRow("%s, no property type", mode)
            << current << QStringList { "02" } << QStringList { "01" } << QStringList { "x" } << "请选择房屋性质！";
    }
}

void FrmResidentialRateTest::validationMessagesInOrder()
{
    QFETCH(bool, currentMode);
    QFETCH(QStringList, offices);
    QFETCH(QStringList, items);
    QFETCH(QStringList, types);
    QFETCH(QString, message);
    QWidget *w = open();
    // A successful run first, so the test can see what the failing run clears.
    run({ "01" }, "2023", currentMode);
    plat::MsgBoxRecorder boxes;
    run(offices, "2023", currentMode, items, types);
    // Only the first failed check is reported, as one OkOnly box titled 警告.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].text, message);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::OkOnly);
    // The status and the hidden bars show that the run clears the chart and sets "正在统计..." before
    // it validates its choices. The controls are enabled again afterwards.
    QCOMPARE(status(w), QStringLiteral("正在统计..."));
    QVERIFY(!control<QLabel>(w, "Shape1(0)")->isVisibleTo(w));
    QVERIFY(!control<QLabel>(w, "Text5(0)")->isVisibleTo(w));
    QVERIFY(control<QPushButton>(w, "Command2")->isEnabled());
    QVERIFY(control<plat::ListBox>(w, "List1")->isEnabled());
    // Only current mode empties January's column; an arrears run leaves the table (see
    // arrearsRunLeavesTheTable).
    if (currentMode)
        QCOMPARE(column(w, 1), EmptyColumn);
}

// The year text is rejected for each of these inputs in both modes.
void FrmResidentialRateTest::yearIsChecked_data()
{
    QTest::addColumn<bool>("currentMode");
    QTest::addColumn<QString>("year");
    for (bool current : { true, false }) {
        const char *mode = current ? "current" : "arrears";
        QTest::addRow("%s, empty", mode) << current << "";
        QTest::addRow("%s, a quote", mode) << current << "20'3";
        QTest::addRow("%s, letters", mode) << current << "abcd";
        QTest::addRow("%s, five digits", mode) << current << "99999";
        QTest::addRow("%s, year 0000", mode) << current << "0000";
    }
}

// Unlike the choice checks, a bad year leaves the previous run untouched. The table, the bars, the
// title and the status all stay, and the focus moves to the year box.
void FrmResidentialRateTest::yearIsChecked()
{
    QFETCH(bool, currentMode);
    QFETCH(QString, year);
    QWidget *w = open();
    run({ "01" }, "2023", true);
    const QStringList january = column(w, 1);
    const QString title = control<QLabel>(w, "Label2(1)")->text();
    // The focus starts on Command2, so the later check proves the message moved it to Text1.
    control<QPushButton>(w, "Command2")->setFocus();
    plat::MsgBoxRecorder boxes;
    run({ "02" }, year, currentMode);
    QCOMPARE(boxes.texts(), QStringList { "请输入正确的统计年份！" });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::OkOnly);
    auto *box = control<QLineEdit>(w, "Text1");
    QCOMPARE(w->focusWidget(), box);
    QCOMPARE(box->text(), year);
    // Nothing else changed: the last run's table, bars, title and status stay.
    QCOMPARE(column(w, 1), january);
    QVERIFY(control<QLabel>(w, "Shape1(0)")->isVisibleTo(w));
    QCOMPARE(control<QLabel>(w, "Label2(1)")->text(), title);
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
    QVERIFY(control<QPushButton>(w, "Command2")->isEnabled());
}

// The same read failure is tried in each mode.
void FrmResidentialRateTest::runErrorLeavesWindowUsable_data()
{
    QTest::addColumn<bool>("currentMode");
    QTest::addRow("current") << true;
    QTest::addRow("arrears") << false;
}

void FrmResidentialRateTest::runErrorLeavesWindowUsable()
{
    QFETCH(bool, currentMode);
    // The bills cannot be read.
    TestDatabase broken;
    // A separate database with the same fixture, then the bill view is dropped, so only reading
    // the bills fails.
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/residential.sql")));
    QVERIFY(broken.exec(QStringLiteral("DROP VIEW 单据视图")));
    QVERIFY(broken.openAsDbConnection());
    QWidget *w = open();
    plat::MsgBoxRecorder boxes;
    // Passed as QStringLiteral; the QString parameter takes it the same way as a plain literal.
    run({ "01" }, QStringLiteral("2023"), currentMode);
    // m_db is reopened before any check, because a failing QVERIFY returns at once and would
    // otherwise leave the broken connection for later tests.
    QVERIFY(m_db.openAsDbConnection());
    QCOMPARE(boxes.calls().size(), 1);
    // The box text is printed when it lacks the view's name, which makes a failure easy to read.
    QVERIFY2(boxes.calls()[0].text.contains(QStringLiteral("单据视图")), qPrintable(boxes.calls()[0].text));
    // The error text starts with a digit.
    QVERIFY(boxes.calls()[0].text.at(0).isDigit());
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    QCOMPARE(status(w), QStringLiteral("存在错误！"));
    // The run takes back the wait cursor and re-enables every input even on failure.
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
    for (const char *name : { "Command2", "Command1" })
        QVERIFY(control<QPushButton>(w, name)->isEnabled());
    for (const char *name : { "List1", "List2", "List3" })
        QVERIFY(control<plat::ListBox>(w, name)->isEnabled());
    QVERIFY(control<QLineEdit>(w, "Text1")->isEnabled());
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->isEnabled());

    // The window runs again.
    boxes.clear();
    // The rerun uses m_db again and succeeds, so the failed run left no state behind that blocks
    // the next one.
    run({ "01" }, "2023", currentMode);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
}

// Clicking a bar opens Picture3 with that bar's rows for the mode now shown. It also writes the
// rate, to two places, as the bar's caption.
void FrmResidentialRateTest::popupShowsTheClickedBar()
{
    QWidget *w = open();
    run({ "02" }, "2023");
    auto *may = control<ClickableLabel>(w, "Shape1(4)");
    QTest::mouseClick(may, Qt::LeftButton);
    QCOMPARE(bar(w, "Shape1", 4)->caption(), QStringLiteral("75.06"));
    // Row 1 carries the month in brackets and the rate, and the rows after it list the amounts
    // that rate came from: 300.25/400 = 75.06%.
    QCOMPARE(popupRows(w),
        QStringList({ "        标 题|        内 容", "当月收缴率[5月] |75.06%", "预收转入|100", "收当月|200.25",
            "当月应收|400" }));
    QWidget *popup = control<QWidget>(w, "Picture3");
    QVERIFY(popup->isVisibleTo(w));
    // The popup's left edge is the chart's width less 3705 and 50 twips; its top is 10.
    QCOMPARE(TwipsPlacer::left(popup), TwipsPlacer::width(control<QWidget>(w, "Picture1")) - 3705 - 50);
    QCOMPARE(TwipsPlacer::top(popup), 10.0);

    emit control<ClickableLabel>(w, "Shape5(4)")->clicked();
    // The header's padding differs between series, seven spaces here against eight for the first
    // series.
    QCOMPARE(popupRows(w),
        QStringList(
            { "       标 题|       内 容", "当月收缴率[5月] |92.88%", "当年累计实收|1300.25", "当年累计应收|1400" }));
    emit control<ClickableLabel>(w, "Shape2(4)")->clicked();
    QCOMPARE(popupRows(w),
        QStringList({ "       标 题|       内 容", "当月收缴率[5月] |92.88%", "预 收|0", "当年累计实收|1300.25",
            "当年累计应收 |1400" }));

    // The rows follow the mode shown at the click; no arrears run stored amounts.
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    emit control<ClickableLabel>(w, "Shape1(4)")->clicked();
    QCOMPARE(popupRows(w),
        QStringList(
            { "       标 题|       内 容", "旧欠收缴率[5月] |75.06%", "收旧欠[1年内]|0", "旧欠应收[1年内]|0" }));

    // Label8 hides the popup. Its rows stay filled, four of them from the last click.
    QTest::mouseClick(control<ClickableLabel>(w, "Label8"), Qt::LeftButton);
    QVERIFY(!popup->isVisibleTo(w));
    QCOMPARE(popupRows(w).size(), 4);

    // Arrears run, December of series 3.
    run({}, "2023", false);
    emit control<ClickableLabel>(w, "Shape5(11)")->clicked();
    QCOMPARE(bar(w, "Shape5", 11)->caption(), QStringLiteral("50.00"));
    QCOMPARE(popupRows(w),
        QStringList({ "       标 题|       内 容", "旧欠收缴率[12月] |50.00%", "收旧欠 |1400", "旧欠应收|2800" }));
}

// At 1024 × 768 a month's three bars are narrower than their rates. The rate a click writes onto the
// second or third bar reads whole, centred on it and in front of the bars beside it, also after
// another run (the runs leave the rates on their bars). The first bar's rate is written in the
// bar's own colour, unseen on the bar and so unseen where it would reach past the bar.
void FrmResidentialRateTest::clickedRatesOnNarrowBars()
{
    // The fixed size and the wait for idle let the layout settle before the run, so the bars are
    // as narrow as the comment above describes.
    Frm小区收缴率 *w = open();
    w->resize(1010, 640);
    QVERIFY(waitfor::idle());
    run({ "02" }, "2023");
    // Bars of different months: the rates of one month's neighbouring bars would meet over them, the
    // one clicked last in front.
    QMap<QString, QString> rates;
    // The rate is taken from popup row 1: "当月收缴率[5月] |92.88%" gives "92.88" after the '|' with the
    // '%' cut off.
    for (const QString name : { "Shape1(4)", "Shape2(4)", "Shape5(6)" }) {
        QWidget *clicked = control<QWidget>(w, name);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        rates[name] = popupRows(w).value(1).section(QLatin1Char('|'), 1).chopped(1);
    }
    QCOMPARE(rates["Shape2(4)"], QStringLiteral("92.88"));
    // The popup covers the chart's top right on purpose; closed, it leaves the chart to be read.
    QTest::mouseClick(control<ClickableLabel>(w, "Label8"), Qt::LeftButton);
    // A precondition of the test: each rate is wider than its own bar, so it has to reach over the
    // bars beside it.
    for (const QString name : { "Shape2(4)", "Shape5(6)" }) {
        const QWidget *b = control<QWidget>(w, name);
        QVERIFY2(plat::FontMeasurer(b->font()).textWidth(rates[name]) > TwipsPlacer::width(b), qPrintable(name));
    }
    // Maps each bar to its value caption (Shape2 to Text3, Shape5 to Text5) and collects the
    // faults clicked_rate_check finds.
    const auto faultsOfRates = [w, &rates] {
        QStringList faults;
        for (const QString name : { "Shape2(4)", "Shape5(6)" })
            faults << clicked_rate_check::faults(w, name,
                QString(name)
                    .replace(QStringLiteral("Shape2"), QStringLiteral("Text3"))
                    .replace(QStringLiteral("Shape5"), QStringLiteral("Text5")),
                rates[name]);
        return faults;
    };
    QStringList faults = faultsOfRates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The clicked rate stands over at least one of the neighbouring bars, which are named so the
    // check knows what it covers.
    QVERIFY(clicked_rate_check::overAnyOf(w, bar(w, "Shape2", 4), { "Shape1(4)", "Shape5(4)" }));
    QVERIFY(clicked_rate_check::overAnyOf(w, bar(w, "Shape5", 6), { "Shape2(6)" }));

    // Shape1's rate: in its fill colour, and nowhere a pixel of it beside the bar.
    const collection_rate::CaptionedBar *first = bar(w, "Shape1", 4);
    QCOMPARE(first->caption(), QStringLiteral("75.06"));
    // The caption text uses the bar's fill colour, so the rate is invisible on the bar itself.
    const QColor fill = first->palette().color(QPalette::Window);
    QCOMPARE(first->palette().color(QPalette::WindowText), fill);
    QCOMPARE(first->captionLabel()->palette().color(QPalette::WindowText), fill);
    // Counts the pixels of the fill colour inside the box covering caption and bar but outside the
    // bar; any such pixel would be the rate showing past the bar.
    const auto unseen = [w, first, fill] {
        QWidget *frame = control<QWidget>(w, "Frame1");
        const QImage shot = frame->grab().toImage();
        // The grab is in device pixels, so logical coordinates are scaled by the pixel ratio
        // before sampling.
        const qreal ratio = shot.devicePixelRatio();
        // Where the rate would stand whole, centred on the bar.
        const QRect box = first->captionLabel()->geometry().united(first->geometry());
        int seen = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!first->geometry().contains(x, y)
                    && shot.pixelColor(int(x * ratio), int(y * ratio)).rgb() == fill.rgb())
                    ++seen;
            }
        }
        return seen;
    };
    QCOMPARE(unseen(), 0);

    // After the next run the same bars clicked again read the same way.
    run({ "02" }, "2023");
    for (const QString name : { "Shape1(4)", "Shape2(4)", "Shape5(6)" }) {
        QWidget *clicked = control<QWidget>(w, name);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
    }
    QTest::mouseClick(control<ClickableLabel>(w, "Label8"), Qt::LeftButton);
    QCOMPARE(bar(w, "Shape2", 4)->caption(), QStringLiteral("92.88"));
    faults = faultsOfRates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(unseen(), 0);
}

// A rate wider than its bar reaches over the bars beside it: it stands there as a framed label, and
// those bars keep their one height and colour round it. A rate clicked next that covers it leaves it
// out: it paints nothing at all.
void FrmResidentialRateTest::clickedRateStandsAsALabel()
{
    Frm小区收缴率 *w = open();
    w->resize(1010, 640);
    QVERIFY(waitfor::idle());
    run({ "02" }, "2023");
    // Each click closes the popup at once, so it cannot cover the captions being checked.
    const auto click = [w](const char *name) {
        QWidget *clicked = control<QWidget>(w, name);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        QTest::mouseClick(control<ClickableLabel>(w, "Label8"), Qt::LeftButton);
    };
    click("Shape2(4)");
    const collection_rate::CaptionedBar *second = bar(w, "Shape2", 4);
    QCOMPARE(second->caption(), QStringLiteral("92.88"));
    // May's third bar is as high as the second: the rate stands over its top.
    QVERIFY(second->captionLabel()->geometry().intersects(control<QWidget>(w, "Shape5(4)")->geometry()));
    QStringList faults = clicked_rate_check::labelFaults(second);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // The third rate now covers the second, which stays visible but paints nothing, while the
    // third paints.
    click("Shape5(4)");
    const collection_rate::CaptionedBar *third = bar(w, "Shape5", 4);
    QVERIFY(third->captionLabel()->isVisible());
    QVERIFY(second->captionLabel()->isVisible());
    QVERIFY(third->captionLabel()->geometry().intersects(second->captionLabel()->geometry()));
    faults = clicked_rate_check::labelFaults(third);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(clicked_rate_check::paintsNothing(second));
    QVERIFY(!clicked_rate_check::paintsNothing(third));
}

// Rates clicked on one run's bars are gone after the next run, whatever it runs: left on the new
// bars they would read as those bars' figures. So is the popup, whose rows name no year. A change of
// mode or of the window's size alone leaves the rates and the popup where they are.
void FrmResidentialRateTest::aRunClearsTheClickedRates_data()
{
    // Each row names the next run's year and mode; the first run is always current mode for 2024.
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("arrears");
    QTest::newRow("another year") << "2023" << false;
    QTest::newRow("arrears after the mode change") << "2024" << true;
    QTest::newRow("the same year again") << "2024" << false;
}

void FrmResidentialRateTest::aRunClearsTheClickedRates()
{
    QFETCH(QString, year);
    QFETCH(bool, arrears);
    QWidget *w = open();
    run({ "02" }, "2024");
    // The clicks are on January and February 2024, the months with figures before the fixed date.
    const QStringList clicked = { "Shape2(1)", "Shape5(1)", "Shape1(1)", "Shape2(0)" };
    for (const QString &name : clicked)
        emit control<ClickableLabel>(w, name)->clicked();
    // Lists each bar that has a caption or a visible caption label, in series then month order,
    // with its caption text.
    const auto rates = [w] {
        QStringList out;
        for (const QString series : { "Shape1", "Shape2", "Shape5" }) {
            for (int k = 0; k < 12; ++k) {
                const collection_rate::CaptionedBar *b = bar(w, series, k);
                if (!b->caption().isEmpty() || (b->captionLabel() && b->captionLabel()->isVisible()))
                    out << QStringLiteral("%1(%2) %3").arg(series).arg(k).arg(b->caption());
            }
        }
        return out;
    };
    const QStringList before = rates();
    // January's 0.00% comes from 2024's zero-receivable January; February's 100.00% comes from
    // 90/90.
    QCOMPARE(before, QStringList({ "Shape1(1) 100.00", "Shape2(0) 0.00", "Shape2(1) 100.00", "Shape5(1) 100.00" }));
    const QStringList rows = popupRows(w);

    // Changing the mode and resizing re-lay the chart, but the rates, the popup and its rows stay.
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QCOMPARE(rates(), before);
    QVERIFY(shown(w, "Picture3"));
    w->resize(w->width() + 40, w->height() + 30);
    QVERIFY(waitfor::idle());
    QCOMPARE(rates(), before);
    QVERIFY(shown(w, "Picture3"));
    QCOMPARE(popupRows(w), rows);

    // The row's arrears flag picks the mode, since run takes true for current mode.
    run({ "02" }, year, !arrears);
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
    QCOMPARE(rates(), QStringList());
    QVERIFY(!shown(w, "Picture3"));

    // A click on the new bars writes their own rates.
    emit control<ClickableLabel>(w, "Shape2(1)")->clicked();
    // The new caption matches the rate the popup shows for the new run's bar.
    QCOMPARE(rates(), QStringList { "Shape2(1) " + popupRows(w).value(1).section(QLatin1Char('|'), 1).chopped(1) });
}

void FrmResidentialRateTest::legendFollowsMode()
{
    QWidget *w = open();
    auto legend = [w] {
        return QStringList { control<QLabel>(w, "Label3")->text(), control<QLabel>(w, "Label6(0)")->text(),
            control<QLabel>(w, "Label6(1)")->text() };
    };
    // The three legend labels swap their texts with the mode and return when it switches back.
    QCOMPARE(legend(), QStringList({ "当月收缴率", "累计收缴率[含预收]", "当年累计收缴率" }));
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QCOMPARE(legend(), QStringList({ "1年内旧欠累计收缴", "1年前旧欠累计收缴", "旧欠累计收缴" }));
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    QCOMPARE(legend(), QStringList({ "当月收缴率", "累计收缴率[含预收]", "当年累计收缴率" }));
}

// Clicking Label11 hides or shows the query panel Picture7 and moves the chart.
void FrmResidentialRateTest::toggleHidesQueryPanel()
{
    QWidget *w = open();
    auto *toggle = control<ClickableLabel>(w, "Label11");
    QWidget *chart = control<QWidget>(w, "Picture1");
    const double shownLeft = TwipsPlacer::left(chart);
    const double shownWidth = TwipsPlacer::width(chart);
    QCOMPARE(shownLeft, 3630.0);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("显示"));
    QVERIFY(!control<QWidget>(w, "Picture7")->isVisibleTo(w));
    // The chart moves from 3630 to 285 and grows by the difference: 3630 − 285 = 3345. Picture5
    // widens by the same amount.
    QCOMPARE(TwipsPlacer::left(chart), 285.0);
    QCOMPARE(TwipsPlacer::width(chart), shownWidth + 3345);
    QCOMPARE(TwipsPlacer::width(control<QWidget>(w, "Picture5")), shownWidth + 3345);
    // A second click restores the text, the left edge and the width exactly.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("隐藏"));
    QCOMPARE(TwipsPlacer::left(chart), shownLeft);
    QCOMPARE(TwipsPlacer::width(chart), shownWidth);
}

void FrmResidentialRateTest::barsComeBackAfterATooLowWindow()
{
    Frm小区收缴率 *w = open();
    run({ "01" }, "2023");
    const int unit = w->chartUnit();
    const QStringList series = { "Shape1", "Shape2", "Shape5" };
    // Returns the QLabel of series s (0 to 2) for month index k (0 to 11).
    auto bar = [&](int s, int k) { return control<QLabel>(w, QStringLiteral("%1(%2)").arg(series[s]).arg(k)); };
    const QSize size = w->size();
    // Too low for its chart: the axis has no height left and every bar lies flat.
    w->resize(size.width(), 200);
    QVERIFY(w->chartUnit() <= 0);
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k)
            QCOMPARE(TwipsPlacer::height(bar(s, k)), 0.0);
    }
    // Back at its size, every bar stands at its stored rate again (as any layout places it, uncapped).
    w->resize(size);
    QCOMPARE(w->chartUnit(), unit);
    const double axis = control<collection_rate::ChartLine>(w, "Line1")->y1();
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            const double h = collection_rate::LayoutBarHeight(w->figures().rates(s + 1)[size_t(k + 1)], unit);
            QVERIFY(bar(s, k)->isVisibleTo(w));
            QCOMPARE(TwipsPlacer::height(bar(s, k)), h);
            QCOMPARE(TwipsPlacer::top(bar(s, k)), axis - h);
        }
    }
    QCOMPARE(TwipsPlacer::height(bar(0, 0)), 66.875 / 10 * unit);
    // Uncapped: 191.875/10 × unit, where the run had drawn 101.
    QCOMPARE(TwipsPlacer::height(bar(1, 0)), 191.875 / 10 * unit);
}

// The month captions use the window's family at the largest size, checked in half-point steps,
// where "1月" fits in 240 twips and "10月" fits in 330.
void FrmResidentialRateTest::chartCaptionsKeepTheDesignMeasures()
{
    // The month captions measure as in the design font, at the largest size that does.
    const QFont windowFont = plat::Fonts::font(QStringLiteral("宋体"), 9);
    const QFont captions = collection_rate::ChartCaptionFont(windowFont);
    QCOMPARE(captions.family(), windowFont.family());
    const plat::FontMeasurer m(captions);
    QVERIFY(m.textWidth(QStringLiteral("1月")) <= 240);
    QVERIFY(m.textWidth(QStringLiteral("10月")) <= 330);
    QFont larger = captions;
    larger.setPointSizeF(captions.pointSizeF() + 0.5);
    const plat::FontMeasurer l(larger);
    // Half a point more breaks one of the two widths, so the chosen size is the largest that fits.
    QVERIFY(l.textWidth(QStringLiteral("1月")) > 240 || l.textWidth(QStringLiteral("10月")) > 330);

    // At the window's design size December's bars and captions end inside the plot frame.
    Frm小区收缴率 *w = open();
    run({}, "2023");
    // Label4(12) is January's month caption.
    QCOMPARE(control<QLabel>(w, "Label4(12)")->font(), captions);
    // The value captions keep that face, smaller only where their texts need it.
    const QFont value = control<QLabel>(w, "Text5(11)")->font();
    QCOMPARE(value.family(), captions.family());
    QVERIFY(value.pointSizeF() <= captions.pointSizeF() && value.pointSizeF() >= collection_rate::SmallestCaptionSize);
    // The rightmost objects, December's third bar, its value and its month caption Label4(23),
    // must end within Frame1's width.
    const double frame = TwipsPlacer::width(control<QWidget>(w, "Frame1"));
    for (const char *name : { "Shape5(11)", "Text5(11)", "Label4(23)" }) {
        const QLabel *l = control<QLabel>(w, name);
        QVERIFY2(l->isVisibleTo(w), name);
        QVERIFY2(TwipsPlacer::left(l) + TwipsPlacer::width(l) <= frame, name);
    }
}

// The table has no fixed rows or columns, so scrolling to column 3 scrolls the two label columns
// out of view as well.
void FrmResidentialRateTest::twelveMonthTableScrollsItsLabelColumns()
{
    Frm小区收缴率 *w = open();
    run({}, "2023");
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid2");
    QCOMPARE(grid->store().fixedRows(), 0);
    QCOMPARE(grid->store().fixedCols(), 0);
    QVERIFY(grid->colIsVisible(0));
    grid->setLeftCol(3);
    QCOMPARE(grid->leftCol(), 3);
    QVERIFY(!grid->colIsVisible(0));
    QVERIFY(!grid->colIsVisible(1));
    QVERIFY(grid->colIsVisible(3));
}

void FrmResidentialRateTest::keyboardRunsAndKeepsTheFocus()
{
    Frm小区收缴率 *w = open();
    // The window must be active before key clicks are sent to its widgets.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    choose(control<plat::ListBox>(w, "List1"), {});
    choose(control<plat::ListBox>(w, "List2"), {});
    choose(control<plat::ListBox>(w, "List3"), {});
    auto *year = control<QLineEdit>(w, "Text1");
    auto *run = control<QPushButton>(w, "Command2");
    year->setFocus();
    year->setText(QStringLiteral("2023"));
    // Enter in the year box moves on to 统计 and presses nothing.
    QTest::keyClick(year, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), run);
    QCOMPARE(status(w), QString());
    // Enter on 统计 runs it; afterwards the focus is on 统计 again, not on 退出.
    QTest::keyClick(run, Qt::Key_Return);
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
    QCOMPARE(QApplication::focusWidget(), run);
    // So a further Space runs again and does not close the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(m_window);
    QVERIFY(w->isVisible());
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
}

// SJLGridFit makes each column its widest text plus 250. Column 0: 900 + 250 = 1150. Column 1: "a"
// is 100, giving 350. Column 2 is empty and gets 250.
void FrmResidentialRateTest::sjlGridFit()
{
    plat::GridStore grid;
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setRows(3);
    grid.setCols(3);
    grid.setTextMatrix(0, 0, QStringLiteral("abcdefghi")); // 900
    grid.setTextMatrix(2, 0, QStringLiteral("ab"));
    grid.setTextMatrix(1, 1, QStringLiteral("a"));
    Frm小区收缴率::SJLGridFit(grid, FixedMeasurer());
    QCOMPARE(grid.colWidth(0), 1150);
    QCOMPARE(grid.colWidth(1), 350);
    QCOMPARE(grid.colWidth(2), 250);

    // The merged header counts in both of its columns.
    Frm小区收缴率 *w = open();
    run({ "01" }, "2023");
    const plat::GridStore &table = control<plat::GridWidget>(w, "MSFlexGrid2")->store();
    // The merged header's text plus 250, rounded by cint, is the least width each of its two
    // columns may have.
    const double header = plat::FontMeasurer(w->font()).textWidth(QStringLiteral("          统   计")) + 250;
    QVERIFY(table.colWidth(0) >= plat::vb::cint(header));
    QVERIFY(table.colWidth(1) >= plat::vb::cint(header));
}

// Closing during a run is refused until the run stops at its next month. Then the window goes and
// its temporary snapshot table is dropped.
void FrmResidentialRateTest::closingDuringRunStopsItFirst()
{
    QPointer<Frm小区收缴率> w = open();
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The snapshot's name is taken while the window exists, to look it up in sqlite_temp_master
    // afterwards.
    const QString table = w->snapshot().name();
    auto *progress = control<QProgressBar>(w, "ProgressBar1");
    int furthest = 0;
    int closeAnswer = -1;
    // The progress bar steps once per month. The zero-delay timer runs CloseForm from the message
    // loop while the run is under way, and the connection dies with the window.
    connect(progress, &QProgressBar::valueChanged, w, [&, w](int month) {
        furthest = std::max(furthest, month);
        if (month == 2)
            QTimer::singleShot(0, w, [&, w] { closeAnswer = w->CloseForm() ? 1 : 0; });
    });
    plat::MsgBoxRecorder boxes;
    run({}, "2023");
    // Closing was held back while the run went on, the run ended at its next turn, then the window went.
    QCOMPARE(closeAnswer, 0);
    QCOMPARE(furthest, 2);
    // QTRY_VERIFY keeps the event loop running until the deferred close deletes the window.
    QTRY_VERIFY(w.isNull());
    QCOMPARE(boxes.texts(), QStringList());
    const qint64 left = db::scalarInt(db::SqlText("SELECT count(*) FROM sqlite_temp_master WHERE name = ?", { table }),
        QStringLiteral("snapshot left"));
    QCOMPARE(left, qint64(0));
}

void FrmResidentialRateTest::windowDestroyedDuringRun()
{
    // The main window may go away with its children while a run lets the message loop run.
    QPointer<Frm小区收缴率> w = open();
    // At month 3 a timer deletes the window while the run is still in the message loop; the run
    // must return without a message box.
    connect(control<QProgressBar>(w, "ProgressBar1"), &QProgressBar::valueChanged, w, [w](int month) {
        if (month == 3)
            QTimer::singleShot(0, w, [w] { delete w.data(); });
    });
    plat::MsgBoxRecorder boxes;
    run({}, "2023", false);
    QVERIFY(w.isNull());
    QCOMPARE(boxes.texts(), QStringList());
}

// During a run every input is disabled except Command1. Clicking the disabled button or calling
// the two run methods directly starts nothing.
void FrmResidentialRateTest::secondRunCannotStartInsideTheFirst()
{
    Frm小区收缴率 *w = open();
    QStringList disabled;
    bool triedAgain = false;
    auto *progress = control<QProgressBar>(w, "ProgressBar1");
    connect(progress, &QProgressBar::valueChanged, w, [&, w](int month) {
        // The guard makes the attempt happen only once, however often month 3 is reported.
        if (month != 3 || triedAgain)
            return;
        triedAgain = true;
        QTimer::singleShot(0, w, [&, w] {
            for (const char *name :
                { "Command2", "List1", "List2", "List3", "Check2", "Text1", "Option1(0)", "Option1(1)", "Command1" }) {
                if (!control<QWidget>(w, name)->isEnabled())
                    disabled << QString::fromLatin1(name);
            }
            // What a user could still reach, and the code paths around the disabled button.
            control<plat::ListBox>(w, "List1")->setSelected(0, false);
            control<plat::ListBox>(w, "List1")->setSelected(1, false);
            control<QPushButton>(w, "Command2")->click();
            w->统计非旧欠();
            w->统计旧欠();
        });
    });
    plat::MsgBoxRecorder boxes;
    run({ "01" }, "2023");
    QVERIFY(triedAgain);
    QCOMPARE(disabled,
        QStringList({ "Command2", "List1", "List2", "List3", "Check2", "Text1", "Option1(0)", "Option1(1)" }));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束!"));
    // December still shows office 01's figures, so neither the cleared choice nor the direct calls
    // affected the run.
    QCOMPARE(column(w, 12),
        QStringList({ "0", "0", "0", "0.00%", "667.25", "800.25", "83.38%", "0", "667.25", "800.25", "83.38%" }));
    QVERIFY(control<QPushButton>(w, "Command2")->isEnabled());
    QVERIFY(control<plat::ListBox>(w, "List1")->isEnabled());
}

// The rows give the inner sizes of the low main windows to test.
void FrmResidentialRateTest::everyControlWithinReachOnALowScreen_data() { reach::addLowScreenRows(); }

void FrmResidentialRateTest::everyControlWithinReachOnALowScreen()
{
    // As it opens in a low main window and maximised: the property-type list keeps a few whole rows
    // with the year box and the buttons right under it, and what lies below the window's foot is
    // reached by the query panel's scroll bar. Back on a large screen the layout is the chart's own.
    QFETCH(QSize, inside);
    plat::MsgBoxRecorder boxes;
    // The window is added as a child of the small main window, and its subWindow() is maximised
    // later.
    reach::SmallScreen screen(inside);
    QVERIFY(screen.active);
    m_window = new Frm小区收缴率;
    screen.main.addChild(m_window);
    QVERIFY(waitfor::idle());
    Frm小区收缴率 *w = m_window;
    auto *types = control<plat::ListBox>(w, "List3");
    auto *yearBox = control<QWidget>(w, "Picture4");
    QWidget *chart = control<QWidget>(w, "Picture1");
    // QVERIFY inside the lambda returns only from the lambda, which is why the test checks
    // currentTestFailed after the first call.
    auto check = [&](const char *when) {
        const QStringList out = textfit::outOfReach(w);
        QVERIFY2(out.isEmpty(), qPrintable(QString::fromUtf8(when) + QLatin1Char('\n') + out.join('\n')));
        // The property-type list keeps at least three whole rows, and the year box Picture4 starts
        // where the list ends.
        QVERIFY2(types->count() > 0 && reach::wholeRows(*types) >= 3, when);
        QCOMPARE(TwipsPlacer::top(yearBox), TwipsPlacer::top(types) + TwipsPlacer::height(types));
        // The chart sits right of the query panel (285 + 3345 = 3630) plus the width of the
        // panel's scroll bar.
        QCOMPARE(TwipsPlacer::left(chart), 285 + 3345 + control<plat::ScrollingPanel>(w, "Picture7View")->barWidth());
    };
    check("opened");
    // Stops before the screenshots and maximising once the opened layout has failed.
    if (QTest::currentTestFailed())
        return;
    reach::saveShot(&screen.main, QStringLiteral("小区收缴率 opened %1x%2").arg(inside.width()).arg(inside.height()));
    w->subWindow()->showMaximized();
    QVERIFY(waitfor::idle());
    check("maximised");
    reach::saveShot(&screen.main, QStringLiteral("小区收缴率 %1x%2").arg(inside.width()).arg(inside.height()));
    // Hiding and showing the panel again must restore a layout within reach.
    QTest::mouseClick(control<ClickableLabel>(w, "Label11"), Qt::LeftButton);
    QTest::mouseClick(control<ClickableLabel>(w, "Label11"), Qt::LeftButton);
    QVERIFY(waitfor::idle());
    check("query panel hidden and shown");

    // On a large screen the panel no longer scrolls, and the layout is measured exactly.
    screen.main.resize(1600, 1000);
    QVERIFY(waitfor::idle());
    QVERIFY(!control<plat::ScrollingPanel>(w, "Picture7View")->scrolls());
    const double status = plat::Twips::fromPixels(control<QWidget>(w, "StatusBar1")->height());
    const double frame = TwipsPlacer::height(control<QWidget>(w, "Frame2"));
    // Frame2 fills the scale height less the status bar, plus 100 twips.
    QCOMPARE(frame, w->scaleHeight() - status + 100);
    QCOMPARE(TwipsPlacer::top(types), 8100.0);
    // The types list starts at 8100 and fills the frame less 855 and 50 twips below it, with the
    // year box right under it.
    QCOMPARE(TwipsPlacer::height(types), frame - 8100 - 855 - 50);
    QCOMPARE(TwipsPlacer::top(yearBox), TwipsPlacer::top(types) + TwipsPlacer::height(types));
    QCOMPARE(TwipsPlacer::height(control<QWidget>(w, "List2")), 3660.0);
    QCOMPARE(TwipsPlacer::left(chart), 3630.0);
    // Any box raised during the layout changes is printed in the failure message.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

// Creates the application and runs every private slot of the test class.
QTEST_MAIN(FrmResidentialRateTest)
#include "tst_frm_residential_rate.moc"
