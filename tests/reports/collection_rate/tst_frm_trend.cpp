/*
 * Drives the residential trend window (Frm小区纵向收缴率比较) and the commercial one (Frm商用物业收缴率纵向比)
 * through Qt Test against a fixture database, checking their lists, the bars and captions of a
 * run, the message boxes and how the layout holds up. Each test opens a window with open(), which
 * replaces the one held in m_window. It then calls run() to fill in the conditions and click the
 * statistics button, and reads the result back through chart() and title(). init pins today to
 * 2024-06-15, so future periods and the default boxes are predictable. cleanup deletes the window,
 * restores the clock and requires the database to be back on its fixture before the next test.
 * Message boxes are captured with MsgBoxRecorder, or answered by a scripted answerer, so no test
 * blocks on a dialog.
 */
#include "ChartCaptionCheck.h"
#include "ClickedRateCheck.h"
#include "NarrowBarsCheck.h"
#include "RateWindowTestSupport.h"
#include "TestDatabase.h"
#include "TrendConditions.h"
#include "Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/Frm商用物业收缴率纵向比.h"
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"
#include "reports/collection_rate/TrendChartLayout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace collection_rate;
using plat::TwipsPlacer;

using namespace rate_window_test;

namespace {

// The chart title is the second element (index 1) of the Label2 control array.
QString title(QWidget *w) { return label(w, "Label2", 1)->text(); }

// Period caption | value caption of every period caption loaded, "-" where hidden.
QStringList chart(QWidget *w)
{
    // One entry per period, for example "2022|2.86". A period with no receivable gives "2022|"
    // because its value caption is empty.
    QStringList out;
    // Period captions are 1-based and the loop stops at the first Label6(i) that is not loaded. A
    // chart with no periods therefore gives an empty list, as endBeforeStart expects.
    for (int i = 1; w->findChild<QWidget *>(QStringLiteral("Label6(%1)").arg(i)); ++i) {
        // Hidden captions still count, so a run that drops future periods keeps its length, for
        // example five entries for 2021 to 2025.
        if (!shown(w, QStringLiteral("Label6(%1)").arg(i))) {
            out << QStringLiteral("-");
            continue;
        }
        // Value captions are 0-based: Label6(i) pairs with text2(i - 1).
        out << label(w, "Label6", i)->text() + QLatin1Char('|') + label(w, "text2", i - 1)->text();
    }
    return out;
}

// Gives an empty name when the application has no focus widget, so a QTRY_COMPARE keeps retrying
// instead of dereferencing null.
QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

} // namespace

// Each private slot is one Qt Test case. The _data slots feed rows to the slot of the same name,
// which QFETCHes them.
class FrmTrendTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsItsLists();
    void yearRun();
    void monthRun();
    void officeChosenOnly();
    void rangeRefused_data();
    void rangeRefused();
    void endBeforeStart();
    void tooManyPeriodsChangesNothing();
    void barsUnderAPixel_data();
    void barsUnderAPixel();
    void conditionsReachTheSnapshot();
    void popupAndHandlers();
    void barsStayRightAfterEditsAndResizes();
    void enterMovesOn();
    void commercialTreeAndRun();
    void commercialMaximisedOnActivation();
    void failingFillLeavesAUsableWindow();
    void snapshotsStayApart();
    void loadFailureKeepsWhatWasFilled();
    void errorBoxHoldsOffASecondRunAndTheClose();
    void captionsReadWholeAtTheLargestRuns_data();
    void captionsReadWholeAtTheLargestRuns();
    void clickedRateReadsWholeOverThirtySixMonths_data();
    void clickedRateReadsWholeOverThirtySixMonths();

private:
    // Deletes the previously opened window first, so each test works with exactly one window held
    // in m_window unless it opens others itself.
    template <class W> W *open();
    // The office defaults to "01", the residential office the fixture's expected figures are built
    // on. Commercial runs pass "21" or "22".
    void run(bool yearMode, const QString &start, const QString &end, const QString &office = "01");

    // The fixture database shared by all tests. cleanup checks that each test leaves it in its
    // fixture state.
    TestDatabase m_db;
    // A QPointer, so deleting it in cleanup or open() stays harmless when the window was already
    // destroyed, for example through WA_DeleteOnClose.
    QPointer<TrendWindow> m_window;
};

void FrmTrendTest::initTestCase()
{
    // Stops the whole suite when the database cannot be created, since every test needs the
    // fixture.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/trend.sql")),
        qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    // The login's department is set once for every test, before any window reads it.
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
}

void FrmTrendTest::init()
{
    // Fixing today makes 2024 the default year in Text1 and Text3 and makes 2025, 202407 and
    // 202408 future periods that a run leaves out.
    plat::Clock::setToday(QDate(2024, 6, 15));
    // Reset before each test because loadsItsLists turns the right on.
    db::CommercialSpecialRight() = false;
}

void FrmTrendTest::cleanup()
{
    // Deleting through the QPointer does nothing when the window is already gone.
    delete m_window.data();
    plat::Clock::reset();
    // A test that changes tables must put them back, or this check fails for it.
    QVERIFY(backOnFixture(m_db));
}

template <class W> W *FrmTrendTest::open()
{
    // The old window is destroyed before the new one exists, so two windows never share m_window.
    delete m_window.data();
    auto *w = new W;
    // m_window is updated before show(), so run() and the state checks always reach the newest
    // window.
    m_window = w;
    w->show();
    return w;
}

void FrmTrendTest::run(bool yearMode, const QString &start, const QString &end, const QString &office)
{
    QWidget *w = m_window;
    // The conditions are set before the click, because the click reads them at once.
    chooseTrendConditions(w, office, yearMode, start, end);
    control<QPushButton>(w, "Command2")->click();
}

void FrmTrendTest::loadsItsLists()
{
    plat::MsgBoxRecorder boxes;
    // The recorder is created before the window, so a box raised while the lists load would be
    // caught too.
    QWidget *w = open<Frm小区纵向收缴率比较>();
    QCOMPARE(w->windowTitle(), QStringLiteral("纵向收缴率比较"));
    auto *offices = control<plat::ComboBox>(w, "Combo1");
    QCOMPARE(offices->listCount(), 2);
    QCOMPARE(offices->list(0), QStringLiteral("01 东区"));
    // No office is preselected; officeChosenOnly relies on this to show that a run without a
    // chosen office does nothing.
    QCOMPARE(offices->listIndex(), -1);
    QCOMPARE(offices->text(), QString());
    auto *items = control<plat::ComboBox>(w, "Combo2");
    QCOMPARE(items->list(0), QStringLiteral("全部"));
    QCOMPARE(items->listCount(), 3);
    // The item and property-type boxes start on their first entry, "全部", unlike the office box.
    QCOMPARE(items->listIndex(), 0);
    auto *types = control<plat::ComboBox>(w, "Combo3");
    QCOMPARE(types->list(1), QStringLiteral("01 住宅"));
    QCOMPARE(types->listIndex(), 0);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("2024"));
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->value());
    QCOMPARE(title(w), QStringLiteral("收缴率统计"));
    QVERIFY(!shown(w, "Shape1(0)"));
    QVERIFY(!shown(w, "Picture3"));

    // The special right lists every residential office, the unmapped one too.
    db::CommercialSpecialRight() = true;
    // With the right set, the commercial window still lists two offices; only the residential list
    // grows, to include "03 北苑".
    w = open<Frm商用物业收缴率纵向比>();
    QCOMPARE(w->windowTitle(), QStringLiteral("商用物业收缴率纵向比"));
    QCOMPARE(control<plat::ComboBox>(w, "Combo1")->listCount(), 2);
    w = open<Frm小区纵向收缴率比较>();
    QCOMPARE(control<plat::ComboBox>(w, "Combo1")->list(2), QStringLiteral("03 北苑"));
    QCOMPARE(boxes.texts(), QStringList());
}

void FrmTrendTest::yearRun()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    plat::MsgBoxRecorder boxes;
    // Five years, 2021 to 2025, with today in 2024.
    run(true, "2021", "2025");
    QCOMPARE(boxes.texts(), QStringList());
    // 2021 had no receivable, 2025 lies ahead.
    QCOMPARE(chart(w), QStringList({ "2021|", "2022|2.86", "2023|100", "2024|50.00", "-" }));
    // The average covers only the three shown years with a value: (2.86 + 100 + 50.00) / 3 =
    // 50.953, written as 50.95%.
    QCOMPARE(title(w), QStringLiteral("01 东区2021-2025 年度平均收缴率： 50.95%"));
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(shown(w, "Shape1(0)"));
    QVERIFY(!shown(w, "Shape1(4)"));
    QVERIFY(!shown(w, "text2(4)"));
    // Bars stand on the axis, rate / 10 steps high.
    const int step = m_window->ScaleStep();
    QVERIFY(step > 0);
    const double base = control<ChartLine>(w, "Line1")->y1();
    QCOMPARE(TwipsPlacer::height(label(w, "Shape1", 0)), 0.0);
    const double h = TwipsPlacer::height(label(w, "Shape1", 3));
    // Bar 3 is 2024 at 50%, which gives 50 / 10 = 5 steps. The 15-twip tolerance allows for
    // rounding to whole pixels.
    QVERIFY(qAbs(h - 5.0 * step) <= 15);
    // The bar's bottom edge (top + height) must sit on the axis line's y1.
    QVERIFY(qAbs(TwipsPlacer::top(label(w, "Shape1", 3)) + h - base) <= 15);
    // The hidden future year 2025 still counts as a period.
    QCOMPARE(m_window->state().periodCount(), 5);
}

void FrmTrendTest::monthRun()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    run(false, "202201", "202212");
    // Whole percents are shown for months: 6, 100 and 0. An empty value means no receivable that
    // month.
    QCOMPARE(chart(w),
        QStringList({ "202201|", "202202|0", "202203|6", "202204|100", "202205|0", "202206|100", "202207|", "202208|0",
            "202209|", "202210|", "202211|0", "202212|" }));
    // The average of the whole percents shown.
    QCOMPARE(title(w), QStringLiteral("01 东区202201-202212 月度平均收缴率： 29.43%"));
    // Months roll into the next year; the future ones are left out.
    run(false, "202311", "202408");
    QCOMPARE(chart(w),
        QStringList(
            { "202311|", "202312|", "202401|0", "202402|", "202403|", "202404|", "202405|", "202406|", "-", "-" }));
    // Only 202401 has a value, 0, so the average is 0.00%. The two future months show as "-".
    QCOMPARE(title(w), QStringLiteral("01 东区202311-202408 月度平均收缴率： 0.00%"));
    run(false, "202405", "202408");
    // When no month has a value, the title carries no average at all, only the plain caption.
    QCOMPARE(title(w), QStringLiteral("01 东区202405-202408 收缴率统计"));
}

void FrmTrendTest::officeChosenOnly()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    plat::MsgBoxRecorder boxes;
    // With no office chosen, the click does nothing: no box, no status and no snapshot table.
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QString());
    QVERIFY(!snapshotExists(m_window->snapshot()));
    // Text typed over the chosen office leaves no choice: it never reaches a statement.
    auto *offices = control<plat::ComboBox>(w, "Combo1");
    // An entry is chosen first and text is then typed over it, so the box shows text that matches
    // no list entry.
    offices->setListIndex(0);
    offices->setEditText(QStringLiteral("01' OR '1'='1"));
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QString());
    QVERIFY(!snapshotExists(m_window->snapshot()));
    // The title stays the initial caption, so no run took place.
    QCOMPARE(title(w), QStringLiteral("收缴率统计"));
}

void FrmTrendTest::rangeRefused_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString year = QStringLiteral("请输入正确的统计年份！");
    const QString month = QStringLiteral("请输入正确的统计年月！");
    // Each row gives the mode, the start and end boxes, the expected warning text and the box that
    // must get the focus.
    QTest::addRow("start year") << true << "2o22"
                                << "2023" << year << "Text1";
    QTest::addRow("end year") << true << "2022"
                              << "" << year << "Text3";
    QTest::addRow("both, start first") << true << "x"
                                       << "y" << year << "Text1";
    // In month mode, year-length values are invalid for both boxes. Here the end box is checked
    // first, unlike year mode, where "both, start first" puts the focus on Text1.
    QTest::addRow("end month first") << false << "2022"
                                     << "2023" << month << "Text3";
    QTest::addRow("start month") << false << "202213"
                                 << "202301" << month << "Text1";
    // A quote in the month box is refused as malformed before any statement is built.
    QTest::addRow("quote") << false << "2022'1"
                           << "202301" << month << "Text1";
}

void FrmTrendTest::rangeRefused()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QWidget *w = open<Frm小区纵向收缴率比较>();
    w->activateWindow();
    // A valid run first, so the test can show that the refused run leaves its chart and title
    // untouched.
    run(true, "2022", "2024");
    const QStringList before = chart(w);
    const QString titleBefore = title(w);
    plat::MsgBoxRecorder boxes;
    // The recorder started after the good run, so it holds only the refusal.
    run(yearMode, start, end);
    QCOMPARE(boxes.texts(), QStringList { message });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::OkOnly);
    QCOMPARE(chart(w), before);
    QCOMPARE(title(w), titleBefore);
    // The focus is read from the window itself, since the message box may have taken the
    // application's focus.
    QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), focus);
}

void FrmTrendTest::endBeforeStart()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    run(true, "2022", "2023");
    plat::MsgBoxRecorder boxes;
    // An end before the start is not refused. The run completes with zero periods.
    run(true, "2012", "2010");
    QCOMPARE(boxes.texts(), QStringList());
    // The earlier 2022 to 2023 chart was unloaded, so no caption remains.
    QCOMPARE(chart(w), QStringList());
    QVERIFY(!shown(w, "Shape1(0)"));
    QCOMPARE(title(w), QStringLiteral("01 东区2012-2010 收缴率统计"));
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    // The run still builds the window's snapshot table, even with no period in it.
    QVERIFY(snapshotExists(m_window->snapshot()));
}

void FrmTrendTest::tooManyPeriodsChangesNothing()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    run(true, "2022", "2024");
    const QStringList before = chart(w);
    plat::MsgBoxRecorder boxes;
    // 1000 to 9999 is 9000 years, far more than the axis can hold, so the run is refused with a
    // warning before anything changes.
    run(true, "1000", "9999");
    QCOMPARE(boxes.texts(), QStringList { QStringLiteral("请缩小统计范围，否则无法显示！") });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(chart(w), before);
    QCOMPARE(title(w), QStringLiteral("01 东区2022-2024 年度平均收缴率： 50.95%"));
    // The earlier three-year state is kept.
    QCOMPARE(m_window->state().periodCount(), 3);
    // No control beyond the three loaded periods was created by the refused run.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Label6(4)")));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
}

void FrmTrendTest::barsUnderAPixel_data()
{
    QTest::addColumn<bool>("commercial");
    // "run" expects the 48-month run to be refused outright; "resize" and "panel" lay out an
    // existing chart again.
    QTest::addColumn<QString>("how"); // run: refused; resize, panel: a layout after the run
    for (const bool commercial : { false, true }) {
        const char *window = commercial ? "commercial" : "residential";
        QTest::addRow("%s, run", window) << commercial << "run";
        QTest::addRow("%s, resized after the run", window) << commercial << "resize";
        QTest::addRow("%s, panel shown again after the run", window) << commercial << "panel";
    }
}

// 48 months, 202007 to 202406, in a window where each bar would come out above 0 but under a pixel
// wide: a run is refused as one with too many periods for the axis is, and a layout after a run
// leaves every bar as wide as it was, so that none is lost from sight.
void FrmTrendTest::barsUnderAPixel()
{
    QFETCH(bool, commercial);
    QFETCH(QString, how);
    // The static_casts give the two window types a common type for the conditional operator.
    QWidget *w = commercial ? static_cast<QWidget *>(open<Frm商用物业收缴率纵向比>())
                            : static_cast<QWidget *>(open<Frm小区纵向收缴率比较>());
    QVERIFY(waitfor::idle());
    // The commercial window runs only when an item is ticked in its tree; "全选" ticks them all.
    if (commercial)
        control<plat::CheckBox>(w, "Check2")->setValue(1);
    const QString office = commercial ? QStringLiteral("21") : QStringLiteral("01");
    const auto *axis = control<ChartLine>(w, "Line1");
    narrow_bars_check::Window c;
    c.window = w;
    // The bar width that 48 periods would get on this window's axis. The check uses it to confirm
    // that the width falls under a pixel.
    c.barWidth = [axis] { return TrendBarWidth(lineOf(axis), 48); };
    // A three-year run that the window accepts, used as the state that must survive.
    c.fewBars = [this, office] { run(true, "2022", "2024", office); };
    c.manyBars = [this, office] { run(false, "202007", "202406", office); };
    // The title is appended, so a change of average is caught with the captions.
    c.chart = [w] { return chart(w) << title(w); };
    c.toggle = QStringLiteral("Label11");
    c.bars = QStringList { QStringLiteral("Shape1") };
    c.count = 48;
    // Returns a list of mismatch descriptions for the chosen way; an empty list means pass.
    const QStringList faults = narrow_bars_check::faults(c, how);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void FrmTrendTest::conditionsReachTheSnapshot()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    // The other office's bill only in its own run.
    run(true, "2022", "2022", "02");
    QCOMPARE(chart(w), QStringList({ "2022|0.00" }));
    // A property type without bills leaves every period without a receivable.
    control<plat::ComboBox>(w, "Combo3")->setListIndex(2);
    run(true, "2022", "2022");
    QCOMPARE(chart(w), QStringList({ "2022|" }));
    QCOMPARE(title(w), QStringLiteral("01 东区2022-2022 收缴率统计"));
    control<plat::ComboBox>(w, "Combo3")->setListIndex(1);
    control<plat::ComboBox>(w, "Combo2")->setListIndex(2); // 11 租金: no residential bills
    run(true, "2022", "2022");
    QCOMPARE(chart(w), QStringList({ "2022|" }));
    control<plat::ComboBox>(w, "Combo2")->setListIndex(1);
    run(true, "2022", "2022");
    QCOMPARE(chart(w), QStringList({ "2022|2.86" }));

    // Empty lists: the item message for either, before anything changes.
    db::execute(db::SqlText("DELETE FROM FWXZK WHERE FWXZ_DH NOT IN (SELECT FWXZ_DH FROM WYZJ)"), "test");
    // SetupSFXM is kept in a temporary table so it can be restored at the end of the test.
    db::execute(db::SqlText("CREATE TEMP TABLE keep AS SELECT * FROM SetupSFXM"), "test");
    db::execute(db::SqlText("DELETE FROM SetupSFXM"), "test");
    w = open<Frm小区纵向收缴率比较>();
    plat::MsgBoxRecorder boxes;
    run(true, "2022", "2022");
    QCOMPARE(boxes.texts(), QStringList { QStringLiteral("请选择收费项目！") });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(chart(w), QStringList());
    // Restores the charge items. The DELETE on FWXZK above is not undone here.
    db::execute(db::SqlText("INSERT INTO SetupSFXM SELECT * FROM keep"), "test");
    db::execute(db::SqlText("DROP TABLE keep"), "test");
}

void FrmTrendTest::popupAndHandlers()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    run(true, "2022", "2023");
    // A bar's click is emitted as a signal rather than a mouse click, so its geometry does not
    // matter here.
    emit control<ClickableLabel>(w, "Shape1(0)")->clicked();
    QVERIFY(shown(w, "Picture3"));
    // The clicked bar shows the rate with two decimals, where the value caption shows it whole.
    QCOMPARE(bar(w, "Shape1", 0)->caption(), QStringLiteral("2.86"));
    // The popup rows pair a heading with its content. The year figures give 2.86%; the month rows
    // below report different headings for the month figures.
    QCOMPARE(popupRows(w),
        QStringList({ "     标 题|     内 容", "收缴率 |2.86%", "预收转入 |4", "收当年 |1", "当年应收 |175" }));
    // The popup is placed from the chart frame's right edge: the frame width less 3705 less a 160
    // margin, and 10 twips from the top.
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Picture3")),
        TwipsPlacer::width(control<QWidget>(w, "Picture1")) - 3705 - 160);
    QCOMPARE(TwipsPlacer::top(control<QWidget>(w, "Picture3")), 10.0);
    // A second bar: one popup, its figures; after a bare mode switch the month labels.
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    // Switching to months rewrites the year boxes as months, with June appended (202206 and
    // 202306) because today is in June. The chart is not drawn again.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("202206"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("202306"));
    emit control<ClickableLabel>(w, "Shape1(1)")->clicked();
    QCOMPARE(bar(w, "Shape1", 1)->caption(), QStringLiteral("100.00"));
    QCOMPARE(popupRows(w),
        QStringList(
            { "     标 题|     内 容", "收缴率 |100.00%", "预收转入 |0", "收当月 |9999.6", "当月应收 |10000" }));
    // Switching back drops the month again, leaving 2022.
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2022"));
    // Label9 closes the popup.
    emit control<ClickableLabel>(w, "Label9")->clicked();
    QVERIFY(!shown(w, "Picture3"));

    // A new run hides the popup: its rows name no period and would read as a new bar's. A change of
    // the window's size leaves it open.
    emit control<ClickableLabel>(w, "Shape1(1)")->clicked();
    // A resize lays the chart out again but must keep the open popup.
    w->resize(w->width() + 40, w->height() + 30);
    QVERIFY(waitfor::idle());
    QVERIFY(shown(w, "Picture3"));
    run(true, "2023", "2024");
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    QVERIFY(!shown(w, "Picture3"));

    // The toggle hides and shows the query panel; the chart follows.
    auto *toggle = control<ClickableLabel>(w, "Label11");
    emit toggle->clicked();
    QCOMPARE(toggle->text(), QStringLiteral("显示"));
    QVERIFY(!shown(w, "Picture4"));
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Picture1")), 285.0);
    emit toggle->clicked();
    QCOMPARE(toggle->text(), QStringLiteral("隐藏"));
    QVERIFY(shown(w, "Picture4"));
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Picture1")), 3630.0);
}

void FrmTrendTest::barsStayRightAfterEditsAndResizes()
{
    QWidget *w = open<Frm小区纵向收缴率比较>();
    run(false, "202201", "202212");
    // Takes the geometry of all twelve bars, in twips.
    const auto bars = [w] {
        QList<TwipsRect> out;
        for (int k = 0; k < 12; ++k) {
            const QWidget *b = label(w, "Shape1", k);
            out << TwipsRect { TwipsPlacer::left(b), TwipsPlacer::top(b), TwipsPlacer::width(b),
                TwipsPlacer::height(b) };
        }
        return out;
    };
    // Every bar stands on the axis as high as its stored rate on the scale of the moment.
    const auto standRight = [w, &bars](const char *when) {
        const QList<TwipsRect> now = bars();
        const double base = control<ChartLine>(w, "Line1")->y1();
        const int step = static_cast<TrendWindow *>(w)->ScaleStep();
        for (int k = 0; k < 12; ++k) {
            const double rate = static_cast<TrendWindow *>(w)->state().rate(k + 1);
            const QString where = QStringLiteral("%1, bar %2").arg(QLatin1String(when)).arg(k);
            // A missing rate counts as height 0 through the qMax.
            QVERIFY2(qAbs(now[k].height - qMax(0.0, rate / 10 * step)) <= 15, qPrintable(where));
            QVERIFY2(qAbs(now[k].top + now[k].height - base) <= 15, qPrintable(where));
            // Bars start at 585 + 200 each after a 200 gap. With width 300, bar 0 sits at 785 and
            // bar 1 at 585 + 400 + 300 = 1285.
            QVERIFY2(qAbs(now[k].left - (585 + 200 * (k + 1) + k * now[0].width)) <= 15, qPrintable(where));
        }
    };
    standRight("drawn");
    // The width before the edits, against which the later layout is compared.
    const double width = bars()[0].width;
    // Editing the boxes or switching the mode changes nothing drawn at the next layout.
    control<QLineEdit>(w, "Text3")->setText(QStringLiteral("x"));
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    w->resize(w->width() + 1, w->height());
    QVERIFY(waitfor::idle());
    standRight("edited");
    QVERIFY(qAbs(bars()[0].width - width) <= 15);
    // Lower than the chart can hold, then large again: the bars come back from their rates.
    w->resize(w->width(), 60);
    QVERIFY(waitfor::idle());
    w->resize(w->width() + 200, 900);
    QVERIFY(waitfor::idle());
    standRight("resized");
}

void FrmTrendTest::enterMovesOn()
{
    // The same keys are checked on both windows; their tab paths differ.
    for (const bool commercial : { false, true }) {
        QWidget *w = commercial ? static_cast<QWidget *>(open<Frm商用物业收缴率纵向比>())
                                : static_cast<QWidget *>(open<Frm小区纵向收缴率比较>());
        w->activateWindow();
        auto *t1 = control<QLineEdit>(w, "Text1");
        auto *t3 = control<QLineEdit>(w, "Text3");
        t1->setFocus();
        QTRY_VERIFY(t1->hasFocus());
        // Focusing a year box selects its contents.
        QTRY_COMPARE(t1->selectedText(), QStringLiteral("2024"));
        QTest::keyClick(t1, Qt::Key_Return);
        // Enter moves the focus on: the residential window goes to Text3, the commercial window to
        // its office box.
        QTRY_COMPARE(focusName(), commercial ? QStringLiteral("Combo1") : QStringLiteral("Text3"));
        t3->setFocus();
        QTRY_VERIFY(t3->hasFocus());
        plat::MsgBoxRecorder boxes;
        QTest::keyClick(t3, Qt::Key_Return);
        // From the end box, Enter goes to the button on the residential window and back to Text1
        // on the commercial one.
        QTRY_COMPARE(focusName(), commercial ? QStringLiteral("Text1") : QStringLiteral("Command2"));
        // Enter reaches "统计" as focus only: nothing runs.
        QCOMPARE(status(w), QString());
        QCOMPARE(boxes.texts(), QStringList());
    }
}

void FrmTrendTest::commercialTreeAndRun()
{
    QWidget *w = open<Frm商用物业收缴率纵向比>();
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QStringList keys;
    for (int i = 1; i <= tree->count(); ++i)
        keys << tree->node(i).key();
    // Keys starting with S are categories and keys starting with X are items, in tree order, so
    // node(3) is the rent category and node(4) its item.
    QCOMPARE(keys, QStringList({ "S物业服务", "X01", "S租赁", "X11" }));
    QCOMPARE(control<plat::ComboBox>(w, "Combo1")->list(0), QStringLiteral("21 商业广场"));

    // No item ticked, or only a category: the commercial message, nothing changes.
    plat::MsgBoxRecorder boxes;
    run(true, "2023", "2023", "21");
    // Ticking a category alone does not tick its items, so this second run is refused as well.
    tree->node(3).setChecked(true);
    run(true, "2023", "2023", "21");
    QCOMPARE(boxes.texts(), QStringList(2, QStringLiteral("请选择收费项目!")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Information);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("提示"));
    QCOMPARE(chart(w), QStringList());
    // Confirms that ticking the category did not tick its child.
    QVERIFY(!tree->node(4).checked());

    // Rent alone, then every item through "全选", then none again.
    tree->node(4).setChecked(true);
    run(true, "2023", "2023", "21");
    // Rent alone for office 21 in 2023 gives 100%.
    QCOMPARE(chart(w), QStringList({ "2023|100" }));
    auto *all = control<plat::CheckBox>(w, "Check2");
    all->setValue(1);
    for (int i = 1; i <= tree->count(); ++i)
        QVERIFY(tree->node(i).checked());
    run(true, "2023", "2023", "21");
    // All items together give 76.92%, so the other item's bills pull the rate down.
    QCOMPARE(chart(w), QStringList({ "2023|76.92" }));
    QCOMPARE(title(w), QStringLiteral("21 商业广场2023-2023 年度平均收缴率： 76.92%"));
    // Another office, by month, with a first month that has no receivable.
    run(false, "202302", "202303", "22");
    QCOMPARE(chart(w), QStringList({ "202302|", "202303|0" }));
    all->setValue(0);
    for (int i = 1; i <= tree->count(); ++i)
        QVERIFY(!tree->node(i).checked());
    // The deselect and the runs since the two refusals raised no new box.
    QCOMPARE(boxes.texts().size(), 2);

    // The tree fills the frame down to the range box.
    QCOMPARE(
        TwipsPlacer::top(tree) + TwipsPlacer::height(tree), TwipsPlacer::top(control<QWidget>(w, "Picture5")) + 40);
}

void FrmTrendTest::commercialMaximisedOnActivation()
{
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(1024, 768);
    main.show();
    // The window is not parented before addChild; the main window takes it into its MDI area.
    auto *w = new Frm商用物业收缴率纵向比;
    main.addChild(w);
    QVERIFY(waitfor::idle());
    // The commercial window maximises itself on activation; the residential one added next does
    // not.
    QVERIFY(w->subWindow()->isMaximized());
    w->subWindow()->showNormal();
    auto *other = new Frm小区纵向收缴率比较;
    main.addChild(other);
    QVERIFY(waitfor::idle());
    QVERIFY(!other->subWindow()->isMaximized());
    // Reactivating the commercial window after it was restored maximises it again.
    main.mdiArea()->setActiveSubWindow(w->subWindow());
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    QCOMPARE(boxes.texts(), QStringList());
}

void FrmTrendTest::failingFillLeavesAUsableWindow()
{
    // A separate copy of the fixture is opened as the connection, so the view dropped below is
    // dropped there rather than in m_db.
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/trend.sql")));
    QVERIFY(broken.openAsDbConnection());
    QWidget *w = open<Frm小区纵向收缴率比较>();
    run(true, "2022", "2023");
    // Dropping the view after a good run makes the next run's fill fail.
    db::execute(db::SqlText("DROP VIEW 单据视图"), QStringLiteral("test"));
    plat::MsgBoxRecorder boxes;
    run(true, "2021", "2023");
    QCOMPARE(boxes.calls().size(), 1);
    // The critical box carries the database error, which names the missing view.
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("单据视图")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // Even after the failure, the status shows an end, the cursor is back to an arrow and every
    // control is enabled again.
    QCOMPARE(status(w), QStringLiteral("存在错误！"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    for (const char *name : { "Command2", "Command1", "Combo1", "Combo2", "Combo3", "Text1", "Text3", "Option1(1)" })
        QVERIFY2(control<QWidget>(w, name)->isEnabled(), name);
    // The run flag is cleared, so the close below is not held off.
    QVERIFY(!m_window->isRunning());
    QVERIFY(m_window->CloseForm());
}

void FrmTrendTest::snapshotsStayApart()
{
    // A second window kept outside m_window, so that open() below does not delete it.
    auto *a = new Frm小区纵向收缴率比较;
    a->show();
    QPointer<TrendWindow> b = open<Frm商用物业收缴率纵向比>();
    // Each window gets its own snapshot name, so their tables do not overwrite each other.
    QVERIFY(a->snapshot().name() != b->snapshot().name());
    // run() works on m_window, so the test points it at each window in turn.
    m_window = a;
    run(true, "2022", "2022");
    m_window = b;
    control<plat::CheckBox>(b, "Check2")->setValue(1);
    run(true, "2023", "2023", "21");
    QVERIFY(snapshotExists(a->snapshot()));
    QVERIFY(snapshotExists(b->snapshot()));
    QVERIFY(b->CloseForm());
    // Deleting b must leave a's snapshot table in place.
    delete b.data();
    QVERIFY(snapshotExists(a->snapshot()));
    // cleanup deletes whatever m_window holds, which here is a.
    m_window = a;
}

void FrmTrendTest::loadFailureKeepsWhatWasFilled()
{
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/trend.sql")));
    QVERIFY(broken.openAsDbConnection());
    // A charge code listed twice gives one node and the tree loads to its end.
    db::execute(db::SqlText("CREATE TABLE s2 AS SELECT * FROM SetupSFXM"), "test");
    db::execute(db::SqlText("DROP TABLE SetupSFXM"), "test");
    db::execute(
        db::SqlText("CREATE TABLE SetupSFXM AS SELECT * FROM s2 UNION ALL SELECT * FROM s2 WHERE DH = '11'"), "test");
    plat::MsgBoxRecorder boxes;
    QWidget *c = open<Frm商用物业收缴率纵向比>();
    QCOMPARE(boxes.texts(), QStringList());
    // The duplicate gives no second node: still two categories and two items, and the year box
    // after the tree is filled.
    QCOMPARE(control<plat::CheckTree>(c, "TreeView1")->count(), 4);
    QCOMPARE(control<QLineEdit>(c, "Text1")->text(), QStringLiteral("2024"));

    // The property types cannot be read: one box, the offices stay, the rest is not filled.
    db::execute(db::SqlText("DROP TABLE FWXZK"), "test");
    QWidget *w = open<Frm小区纵向收缴率比较>();
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("FWXZK")));
    // The box text starts with a digit, ahead of the error text that names FWXZK.
    QVERIFY(boxes.calls()[0].text.at(0).isDigit());
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(control<plat::ComboBox>(w, "Combo1")->listCount(), 2);
    // The property-type box was cleared and given "全部" before its query failed; the items' box was
    // not reached.
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->listCount(), 1);
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->list(0), QStringLiteral("全部"));
    QCOMPARE(control<plat::ComboBox>(w, "Combo2")->listCount(), 0);
    // The fill stopped before the year boxes, so Text1 stays empty.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    QVERIFY(m_window->CloseForm());
}

void FrmTrendTest::errorBoxHoldsOffASecondRunAndTheClose()
{
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/trend.sql")));
    QVERIFY(broken.openAsDbConnection());
    QPointer<TrendWindow> w = open<Frm小区纵向收缴率比较>();
    // Closing deletes the window, and the QPointer w turns null.
    w->setAttribute(Qt::WA_DeleteOnClose);
    db::execute(db::SqlText("DROP VIEW 单据视图"), QStringLiteral("test"));
    int boxes = 0;
    bool closedWhileUp = true;
    // The answerer runs while the run's error box is up, so both calls are made inside the run.
    plat::MsgBox::setAnswerer([&](const plat::MsgBoxCall &) {
        ++boxes;
        // While the run's box is up a second run does nothing and the close waits.
        w->Command2_Click();
        closedWhileUp = w->CloseForm();
        return plat::MsgResult::Ok;
    });
    run(true, "2022", "2023");
    // The answerer is reset, so later boxes are not answered by this lambda, which captures
    // locals.
    plat::MsgBox::setAnswerer({});
    QCOMPARE(boxes, 1);
    QVERIFY(!closedWhileUp);
    QVERIFY(w);
    // Once the run has ended the window closes, though its connection has gone and the drop fails.
    db::DbConnection().close();
    QTRY_VERIFY(!w);
}

void FrmTrendTest::captionsReadWholeAtTheLargestRuns_data()
{
    QTest::addColumn<bool>("commercial");
    QTest::addColumn<QSize>("size"); // empty: the design size
    // A months value of 0 takes as many months as the axis holds.
    QTest::addColumn<int>("months"); // 0: as many as the run accepts
    QTest::addRow("residential, most months") << false << QSize() << 0;
    QTest::addRow("commercial, most months") << true << QSize() << 0;
    QTest::addRow("residential, 18 months at 1280 x 800") << false << QSize(1266, 672) << 18;
    QTest::addRow("residential, most months at 1024 x 768") << false << QSize(1010, 640) << 0;
}

void FrmTrendTest::captionsReadWholeAtTheLargestRuns()
{
    QFETCH(bool, commercial);
    QFETCH(QSize, size);
    QFETCH(int, months);
    QWidget *w = commercial ? static_cast<QWidget *>(open<Frm商用物业收缴率纵向比>())
                            : static_cast<QWidget *>(open<Frm小区纵向收缴率比较>());
    // The commercial window maximises itself once it is active.
    QVERIFY(waitfor::idle());
    if (size.isValid()) {
        w->resize(size);
        QVERIFY(waitfor::idle());
    }
    if (commercial) {
        auto *tree = control<plat::CheckTree>(w, "TreeView1");
        for (int i = 1; i <= tree->count(); ++i)
            tree->node(i).setChecked(true);
    }
    // As many as the axis holds with a gap of 200 and a bar of at least a pixel each.
    const auto *axis = control<ChartLine>(w, "Line1");
    // Each month needs a 200 gap and a bar of at least a pixel. An axis of 9000 twips with 15
    // twips a pixel gives 9000 / 215 = 41 months.
    const int n = months ? months : int((axis->x2() - axis->x1()) / (200 + plat::Twips::perPixel()));
    // n months up to June 2024, today's.
    const QDate first = QDate(2024, 6, 1).addMonths(1 - n);
    plat::MsgBoxRecorder boxes;
    run(false, first.toString(QStringLiteral("yyyyMM")), QStringLiteral("202406"), commercial ? "21" : "01");
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(m_window->state().periodCount(), n);
    // The last period caption (1-based) is June 2024, so no month was dropped.
    QCOMPARE(label(w, "Label6", n)->text(), QStringLiteral("202406"));
    // Each pair gives a caption array and its first index: Label6 from 1, text2 from 0.
    const QList<QPair<QString, int>> captions { { "Label6", 1 }, { "text2", 0 } };
    QStringList faults = chart_caption_check::windowFaults(w, captions);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Laid out again at the same size and at a larger one.
    for (const QSize &again : { w->size(), w->size() + QSize(200, 100) }) {
        w->resize(again);
        QVERIFY(waitfor::idle());
        faults = chart_caption_check::windowFaults(w, captions);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

void FrmTrendTest::clickedRateReadsWholeOverThirtySixMonths_data()
{
    QTest::addColumn<bool>("commercial");
    QTest::addColumn<int>("width"); // the window's, in pixels
    // The rates reach over the neighbouring bars or values; the last one, centred, past the frame.
    QTest::addColumn<bool>("crowded");
    QTest::addRow("residential, wider") << false << 1200 << false;
    QTest::addRow("residential at 1024 x 768") << false << 1010 << true;
    QTest::addRow("residential, narrower") << false << 860 << true;
    QTest::addRow("commercial, wider") << true << 1200 << false;
    QTest::addRow("commercial at 1024 x 768") << true << 1010 << true;
    QTest::addRow("commercial, narrower") << true << 860 << true;
}

// Over 36 months a bar is narrower than its rate: the rate a click writes onto it reads whole,
// centred on the bar and in front of what stands beside it; the last month's rate, which would
// reach past the frame, ends on the frame's edge.
void FrmTrendTest::clickedRateReadsWholeOverThirtySixMonths()
{
    QFETCH(bool, commercial);
    QFETCH(int, width);
    QFETCH(bool, crowded);
    TestDatabase own;
    QVERIFY(own.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/trend.sql")));
    QVERIFY(own.openAsDbConnection());
    // 55 % collected in November 2023, 58.03 % in December 2023 and in June 2024, the last month.
    struct Bill
    {
        const char *month;
        int amount;
        QVariant collected;
    };
    // Each pair of bills makes the month's rate collected / total: 55 / 100 = 55% and 5803 / 10000
    // = 58.03%.
    const Bill bills[] = { { "202311", 55, "2023-11-10" }, { "202311", 45, {} }, { "202312", 5803, "2023-12-10" },
        { "202312", 4197, {} }, { "202406", 5803, "2024-06-10" }, { "202406", 4197, {} } };
    // Ids start above 10 and are pre-incremented, so the first bill gets 11.
    int id = 10;
    for (const Bill &b : bills) {
        const QString month = QString::fromLatin1(b.month);
        // Commercial bills go to 商用单据 under office 21; residential bills go to WYZJ under office
        // 01.
        db::execute(commercial
                ? db::SqlText(QStringLiteral("INSERT INTO 商用单据 (ZJ_ID, 管理处, ZJ_LX, ZJ_JE, ZJ_CNY, "
                                             "ZJ_SKRQ) VALUES (?, '21', '11', ?, ?, ?)"),
                    { ++id, b.amount, month, b.collected })
                : db::SqlText(QStringLiteral("INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, Zh_ID, "
                                             "ZJ_SKRQ) VALUES (?, ?, '01', '01', 111, ?)"),
                    { month, b.amount, b.collected }),
            QStringLiteral("test"));
    }

    QWidget *w = commercial ? static_cast<QWidget *>(open<Frm商用物业收缴率纵向比>())
                            : static_cast<QWidget *>(open<Frm小区纵向收缴率比较>());
    QVERIFY(waitfor::idle());
    // The width decides whether the clicked rate is crowded, as set in the data rows.
    w->resize(width, 640);
    QVERIFY(waitfor::idle());
    if (commercial)
        control<plat::CheckBox>(w, "Check2")->setValue(1);
    plat::MsgBoxRecorder boxes;
    // 202107 to 202406 is exactly 36 months, so index 29 is 202312, index 35 is 202406 and index
    // 28 is 202311.
    run(false, "202107", "202406", commercial ? "21" : "01");
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(m_window->state().periodCount(), 36);
    // The value caption shows the whole percent, 58, where the clicked rate shows 58.03.
    QCOMPARE(label(w, "text2", 35)->text(), QStringLiteral("58"));

    // December 2023 between its neighbours, then June 2024 at the right edge.
    for (const char *name : { "Shape1(29)", "Shape1(35)" }) {
        QWidget *clicked = control<QWidget>(w, name);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
    }
    // The popup covers the chart's top right on purpose; closed, it leaves the chart to be read.
    emit control<ClickableLabel>(w, "Label9")->clicked();
    for (const QString name : { "Shape1(29)", "Shape1(35)" }) {
        const QStringList faults = clicked_rate_check::faults(
            w, name, QString(name).replace(QStringLiteral("Shape1"), QStringLiteral("text2")), QStringLiteral("58.03"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
    // Where it would reach past the frame, the last rate ends on the frame's edge (faults() lets no
    // other rate off its centre).
    const clicked_rate_check::Placed last = clicked_rate_check::placed(bar(w, "Shape1", 35));
    // Only narrow windows push June's rate past the frame.
    QCOMPARE(last.crossesRight(), crowded);
    if (crowded) {
        // A rate that would cross the frame is moved so that its right edge matches the frame
        // width.
        QCOMPARE(last.right(), last.frameWidth);
        // The crowded rate overlaps a neighbouring bar and is drawn in front of it.
        QVERIFY(clicked_rate_check::overAnyOf(w, bar(w, "Shape1", 29), { "Shape1(28)", "Shape1(30)" }));
        // November's 55 % stands level with December's rate, which reaches over it.
        QVERIFY(clicked_rate_check::overAnyOf(w, bar(w, "Shape1", 29), { "text2(28)" }));
    }
    // The rates follow their bars through a layout at another size.
    w->resize(width + 40, 660);
    QVERIFY(waitfor::idle());
    for (const QString name : { "Shape1(29)", "Shape1(35)" }) {
        const QStringList faults = clicked_rate_check::faults(
            w, name, QString(name).replace(QStringLiteral("Shape1"), QStringLiteral("text2")), QStringLiteral("58.03"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
    // A new run takes them away with the bars it unloads.
    run(false, "202107", "202406", commercial ? "21" : "01");
    // The rate captions written by clicks are hidden by the new run, which unloads their bars.
    for (const QLabel *l : w->findChildren<QLabel *>()) {
        if (l->objectName().endsWith(QStringLiteral(" caption")))
            QVERIFY2(l->isHidden(), qPrintable(l->objectName()));
    }
}

QTEST_MAIN(FrmTrendTest)
#include "tst_frm_trend.moc"
