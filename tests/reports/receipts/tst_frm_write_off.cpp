/*
 * Drives the rent write-off window the same way as the daily receipts tests: a test database
 * loaded once, the clock pinned for each test, conditions set by control name, and the grid read
 * back as '|'-joined rows after the run button. Beyond the figures, it checks the period formats,
 * the order in which inputs are refused, and what a refused or failing run leaves behind. It also
 * covers presses, period changes and closing while a run is in progress, and the layout inside a
 * multi-document main window at several screen sizes. Database changes made for one test are
 * undone in that test, by renaming back or by a scope guard. Cleanup also drops any modal handler
 * and the export form.
 */
#include "ControlReach.h"
#include "ExportedHeading.h"
#include "ReceiptsTestSupport.h"
#include "TestDatabase.h"
#include "TextFit.h"
#include "ToolTipAt.h"
#include "Wait.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Session.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/receipts/WriteOff.h"
#include "reports/receipts/frm收款日报表.h"
#include "reports/receipts/frm租金收缴情况.h"
#include "services/frmToExcel.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using plat::TwipsPlacer;

namespace {

// The first half of 2026 for buildings L1 and L2 with items X01 and X11: four contracts, then four
// summary rows. Each rate is received over due: January 180.50 / 230.50 = 78.31%, April 100.00 /
// 50.00 = 200.00%, the total 380.50 / 480.50 = 79.19%. A month with nothing due shows "-". Counted
// by households, 5 of 6 gives 83.33%.
const QStringList FirstHalf {
    "1|HT'E 长江路9号202|丙公司 |-||-||-||-||-||-||0|0",
    "2|HT-A 长江路8号101|甲公司 |150.00|√(50.00)|100.00||100.00|√|50.00|√(-50.00)|0.00|√|-||400|300",
    "3|HT-B 长江路8号102|乙公司 [已中止]|80.50|√|-||-||-||-||-||80.5|80.5",
    "4|HT-C ||-||-||-||-||-||-||0|0",
    "5|按金额统计：||230.50|180.50|100.00|0.00|100.00|100.00|50.00|100.00|0.00|0.00|0.00|0.00|480.50|380.50",
    "6|按金额统计收缴率：|||78.31%||0.00%||100.00%||200.00%||-||-||79.19%",
    "7|按应缴户数统计：||2|2|1|0|1|1|1|1|1|1|0|0|6|5",
    "8|按应缴户数统计收缴率：|||100.00%||0.00%||100.00%||100.00%||100.00%||-||83.33%",
};

// Header row 0 with each cell trimmed, so the padding of the design header does not matter.
QString headerOf(const plat::GridStore &g)
{
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c)
        cells << g.textMatrix(0, c).trimmed();
    return cells.join(QLatin1Char('|'));
}

} // namespace

// Qt Test case for the write-off window, built like the daily receipts one; each _data slot feeds
// the test of the same name.
class FrmWriteOffTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formats_data();
    void formats();
    void loadFillsTheConditions();
    void firstHalfCellsAndSummary();
    void periods_data();
    void periods();
    void refusedPressKeepsRowsWithoutFixedColumns_data();
    void refusedPressKeepsRowsWithoutFixedColumns();
    void yearIsChecked_data();
    void yearIsChecked();
    void noContractsGivesSummaryRowsOnly();
    void secondPressAndPeriodChangeDuringARun();
    void closingDuringARunStopsIt();
    void failingRunShowsItsBoxAndStaysUsable();
    void loadErrorShowsItsBox();
    void panelToggleAndLayout();
    void exportOffersTheColumns();
    void exportNamesTheRunsPeriod_data();
    void exportNamesTheRunsPeriod();
    void selectAllActsOnItsOwnTree();
    void maximisedOnEveryActivation();
    void narrowWindowBringsEveryMonthIntoView_data();
    void narrowWindowBringsEveryMonthIntoView();
    void longNumbersStayWholeBesideLongNames();
    void everyControlWithinReachOnALowScreen_data();
    void everyControlWithinReachOnALowScreen();

private:
    frm租金收缴情况 *open();
    void choose(const QString &year, int period, const QStringList &buildings, const QStringList &items);
    // Command5 is the run button. The run has finished when click() returns, since the tests read
    // the grid straight after.
    void run() { control<QPushButton>(m_window, "Command5")->click(); }
    plat::GridStore &grid() { return control<plat::GridWidget>(m_window, "Grid1")->store(); }

    TestDatabase m_db;
    // Null once the window is destroyed, so cleanup deletes it only if it still exists.
    QPointer<frm租金收缴情况> m_window;
};

void FrmWriteOffTest::initTestCase()
{
    plat::Twips::setDpi(96);
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/receipts/write_off.sql")),
        qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
}

void FrmWriteOffTest::init() { plat::Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(16, 0))); }

void FrmWriteOffTest::cleanup()
{
    delete m_window.data();
    // Drops the dialog handler exportOffersTheColumns installs, so no later test inherits it.
    plat::Modal::setHandler({});
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    QVERIFY(waitfor::idle());
    plat::Clock::reset();
}

frm租金收缴情况 *FrmWriteOffTest::open()
{
    m_window = new frm租金收缴情况;
    m_window->show();
    m_window->setClientSizeTwips(15000, 10000);
    waitfor::idleOrFail();
    return m_window;
}

// The year goes in as raw text, so yearIsChecked can enter anything. Buildings and items each
// replace the ticks of their own tree.
void FrmWriteOffTest::choose(const QString &year, int period, const QStringList &buildings, const QStringList &items)
{
    control<QLineEdit>(m_window, "Text1")->setText(year);
    control<plat::ComboBox>(m_window, "Combo3")->setListIndex(period);
    tickKeys(*control<plat::CheckTree>(m_window, "TreeView2"), buildings);
    tickKeys(*control<plat::CheckTree>(m_window, "TreeView1"), items);
}

void FrmWriteOffTest::formats_data()
{
    // Each cell opens with < or > and is padded. There are three leading columns, two per month
    // and two totals: 3 + 2 × 6 + 2 = 17 for a half year, 3 + 2 × 12 + 2 = 29 for the year, 3 + 2
    // × 3 + 2 = 11 for a quarter.
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("format");
    // The period is the index into Combo3's list; loadFillsTheConditions finds 第四季度 at index 6.
    QTest::addRow("first half")
        << 0
        << "<序  |<合同编号             |<客户名称     |>1月   |>收款 |>2月   |>收款 |>3月   |>收款 "
           "|>4月   |>收款 |>5月   |>收款 |>6月   |>收款 |>合计应收|>合计已收";
    QTest::addRow("whole year")
        << 2
        << "<序  |<合同编号             |<客户名称     |>1月   |>收款 |>2月   |>收款 |>3月   |>收款 "
           "|>4月   |>收款 |>5月   |>收款 |>6月   |>收款 |>7月   |>收款 |>8月   |>收款 |>9月   "
           "|>收款 |>10月  |>收款 |>11月  |>收款 |>12月  |>收款 |>合计应收|>合计已收";
    QTest::addRow("fourth quarter")
        << 6
        << "<序  |<合同编号             |<客户名称     |>10月  |>收款 |>11月  |>收款 |>12月  "
           "|>收款 |>合计应收|>合计已收";
}

void FrmWriteOffTest::formats()
{
    QFETCH(int, period);
    QFETCH(QString, format);
    // writeOffFormat is checked on its own, without opening a window.
    QCOMPARE(receipts::writeOffFormat(period), format);
}

void FrmWriteOffTest::loadFillsTheConditions()
{
    plat::MsgBoxRecorder boxes;
    frm租金收缴情况 *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("应收帐销帐情况"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2026"));
    // Six characters may be typed, though yearIsChecked refuses any year that is not four digits.
    QCOMPARE(control<QLineEdit>(w, "Text1")->maxLength(), 6);
    auto *periods = control<plat::ComboBox>(w, "Combo3");
    QCOMPARE(periods->text(), QStringLiteral("上半年"));
    QCOMPARE(periods->listCount(), 7);
    QCOMPARE(periods->list(6), QStringLiteral("第四季度"));
    auto *area = control<plat::CheckTree>(w, "TreeView2");
    QStringList keys;
    for (int i = 1; i <= area->count(); ++i)
        keys << area->node(i).key();
    // Offices Q21 and Q22, each followed by its buildings. Ticking an office's node through the
    // handler ticks just those, as selectAllActsOnItsOwnTree shows.
    QCOMPARE(keys, (QStringList { "Q21", "L1", "L2", "Q22", "L3" }));
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 6);
    // Before a run the header has three design cells and a trailing empty one.
    QCOMPARE(headerOf(grid()), QStringLiteral("序|合同编号|客户名称/座落|"));
    // No frozen columns until a run succeeds.
    QCOMPARE(grid().fixedCols(), 0);
    auto *status = control<plat::StatusPanels>(w, "StatusBar1");
    QCOMPARE(status->panelCount(), 9);
    QCOMPARE(status->panelText(1), QStringLiteral("统计："));
    QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("应收帐款销帐情况表"));
    QVERIFY(boxes.calls().isEmpty());
}

void FrmWriteOffTest::firstHalfCellsAndSummary()
{
    plat::MsgBoxRecorder boxes;
    open();
    choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
    run();
    QVERIFY(boxes.calls().isEmpty());
    const plat::GridStore &g = grid();
    // 17 columns: three leading, two for each of six months, two totals.
    QCOMPARE(g.cols(), 17);
    QCOMPARE(bodyRows(g), FirstHalf);
    // The three leading columns are frozen only after a successful run.
    QCOMPARE(g.fixedCols(), 3);
    // The elapsed seconds may be printed in exponent form, hence the optional E part.
    QVERIFY(QRegularExpression(QStringLiteral("^统计完成!耗时[0-9.]+(E[-+][0-9]+)?秒$"))
                .match(control<plat::StatusPanels>(m_window, "StatusBar1")->panelText(6))
                .hasMatch());
    auto *bar = control<QProgressBar>(m_window, "ProgressBar1");
    // One step for each of the four contracts in FirstHalf.
    QCOMPARE(bar->maximum(), 4);
    QCOMPARE(bar->value(), 4);
    // Every column got a width from its texts; the grid has its height back.
    for (int c = 0; c < g.cols(); ++c)
        QVERIFY(g.colWidth(c) > 0);
    QVERIFY(TwipsPlacer::height(control<QWidget>(m_window, "Grid1")) > 1000);
    QVERIFY(m_window->isEnabled());
    QVERIFY(control<QPushButton>(m_window, "Command5")->isEnabled());
}

void FrmWriteOffTest::periods_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("contractA");
    QTest::addColumn<QString>("amounts");
    // The totals cover only the months shown: HT-A's 150 + 100 + 100 = 350 due, and the summary
    // 230.50 + 100 + 100 = 430.50 due against 180.50 + 0 + 100 = 280.50 received.
    QTest::addRow("first quarter") << "2026" << 3 << 11
                                   << "序|合同编号|客户名称|1月|收款|2月|收款|3月|收款|合计应收|合计已收"
                                   << "2|HT-A 长江路8号101|甲公司 |150.00|√(50.00)|100.00||100.00|√|350|200"
                                   << "5|按金额统计：||230.50|180.50|100.00|0.00|100.00|100.00|430.50|280.50";
    QTest::addRow("second half")
        << "2026" << 1 << 17
        << "序|合同编号|客户名称|7月|收款|8月|收款|9月|收款|10月|收款|11月|收款|12月|收款|合计应收|合计已收"
        << "2|HT-A 长江路8号101|甲公司 |70.00||-||-||-||-||-||70|0"
        << "5|按金额统计：||70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|70.00|0.00";
    // For the whole year only the column count is checked: 29.
    QTest::addRow("whole year") << "2026" << 2 << 29 << QString() << QString() << QString();
    // A year without bills gives "-" everywhere.
    QTest::addRow("a year without bills")
        << "1999" << 3 << 11 << QString() << "2|HT-A 长江路8号101|甲公司 |-||-||-||0|0"
        << "5|按金额统计：||0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00";
}

void FrmWriteOffTest::periods()
{
    QFETCH(QString, year);
    QFETCH(int, period);
    QFETCH(int, cols);
    QFETCH(QString, header);
    QFETCH(QString, contractA);
    QFETCH(QString, amounts);
    plat::MsgBoxRecorder boxes;
    open();
    choose(year, period, { "L1", "L2" }, { "X01", "X11" });
    run();
    QVERIFY(boxes.calls().isEmpty());
    const plat::GridStore &g = grid();
    QCOMPARE(g.cols(), cols);
    // Nine rows whatever the period: the header, four contracts and four summary rows.
    QCOMPARE(g.rows(), 9);
    if (!header.isEmpty())
        QCOMPARE(headerOf(g), header);
    if (!contractA.isEmpty())
        QCOMPARE(rowText(g, 2), contractA);
    if (!amounts.isEmpty())
        QCOMPARE(rowText(g, 5), amounts);
    QCOMPARE(g.textMatrix(8, 1), QStringLiteral("按应缴户数统计收缴率："));
}

void FrmWriteOffTest::refusedPressKeepsRowsWithoutFixedColumns_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("text");
    // The same list ticks both trees, so only the keys found in each tree take effect: Q21 without
    // L1 or L2 in the first row, S租赁 with no item in the second.
    QTest::addRow("an office alone is no building") << QStringList { "Q21", "X11" } << "请选择统计区域！";
    QTest::addRow("a category alone is no item") << QStringList { "L1", "S租赁" } << "请选择收费项目!";
}

void FrmWriteOffTest::refusedPressKeepsRowsWithoutFixedColumns()
{
    QFETCH(QStringList, ticked);
    QFETCH(QString, text);
    open();
    choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
    run();
    const QString status = control<plat::StatusPanels>(m_window, "StatusBar1")->panelText(6);
    plat::MsgBoxRecorder boxes;
    // Period 2 would give 29 columns. The refusal keeps FirstHalf's rows but clears the frozen
    // columns.
    choose(QStringLiteral("2026"), 2, ticked, ticked);
    run();
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].text, text);
    QCOMPARE(boxes.calls()[0].style, 64);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("提示"));
    QCOMPARE(bodyRows(grid()), FirstHalf);
    QCOMPARE(grid().fixedCols(), 0);
    QCOMPARE(control<plat::StatusPanels>(m_window, "StatusBar1")->panelText(6), status);
}

void FrmWriteOffTest::yearIsChecked_data()
{
    QTest::addColumn<QString>("year");
    QTest::addRow("empty") << "";
    QTest::addRow("a quote") << "2026'";
    QTest::addRow("letters") << "abcd";
    QTest::addRow("five digits") << "20261";
    QTest::addRow("three digits") << "202";
    // Four zeros are refused, as are wrong lengths, letters and a quote.
    QTest::addRow("year 0000") << "0000";
}

void FrmWriteOffTest::yearIsChecked()
{
    QFETCH(QString, year);
    open();
    choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
    run();
    const QString status = control<plat::StatusPanels>(m_window, "StatusBar1")->panelText(6);
    auto *box = control<QLineEdit>(m_window, "Text1");
    // Focus starts on the run button, so the refusal can be seen moving it to the year box.
    control<QPushButton>(m_window, "Command5")->setFocus();
    plat::MsgBoxRecorder boxes;
    // Both trees are emptied as well, yet only the year box appears, so the year is checked before
    // the trees.
    choose(year, 2, {}, {});
    run();
    QCOMPARE(boxes.texts(), QStringList { "请输入正确的统计年份！" });
    QCOMPARE(boxes.calls()[0].style, int(plat::mb::OkOnly));
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(m_window->focusWidget(), box);
    QCOMPARE(box->text(), year);
    // Nothing else changed: the last run's rows, its fixed columns and its status stay.
    QCOMPARE(bodyRows(grid()), FirstHalf);
    // Unlike a refusal by the trees, the year check leaves the frozen columns in place.
    QCOMPARE(grid().fixedCols(), 3);
    QCOMPARE(control<plat::StatusPanels>(m_window, "StatusBar1")->panelText(6), status);
    QVERIFY(control<QPushButton>(m_window, "Command5")->isEnabled());
}

void FrmWriteOffTest::noContractsGivesSummaryRowsOnly()
{
    open();
    choose(QStringLiteral("2026"), 3, { "L3" }, { "X21" });
    // Moves contract units off unit 31, which leaves the run for L3 with no contract.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 合同单元信息 SET 单元ID = 11 WHERE 单元ID = 31")));
    run();
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 合同单元信息 SET 单元ID = 31 WHERE 合同ID = 5")));
    // The summary rows are numbered from 1, and every rate is "-" because nothing is due.
    QCOMPARE(bodyRows(grid()),
        (QStringList { "1|按金额统计：||0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00", "2|按金额统计收缴率：|||-||-||-||-",
            "3|按应缴户数统计：||0|0|0|0|0|0|0|0", "4|按应缴户数统计收缴率：|||-||-||-||-" }));
    QCOMPARE(grid().fixedCols(), 3);
}

void FrmWriteOffTest::secondPressAndPeriodChangeDuringARun()
{
    frm租金收缴情况 *w = open();
    choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
    bool sawDisabled = false;
    // Inside the run's first turn of the message loop: another period and another press.
    QTimer::singleShot(0, w, [&] {
        sawDisabled = !control<QPushButton>(w, "Command5")->isEnabled() && !control<QWidget>(w, "Combo3")->isEnabled()
            && !control<QWidget>(w, "TreeView2")->isEnabled() && !control<QWidget>(w, "Check3")->isEnabled()
            && !control<QWidget>(w, "Text1")->isEnabled() && !control<QWidget>(w, "Command1")->isEnabled();
        // A direct call that bypasses the disabled button; the run in progress must ignore it.
        control<plat::ComboBox>(w, "Combo3")->setListIndex(2);
        w->Command5_Click();
    });
    run();
    QVERIFY(sawDisabled);
    // Still the first half's 17 columns: neither the new period nor the second press affected the
    // run.
    QCOMPARE(grid().cols(), 17);
    QCOMPARE(bodyRows(grid()), FirstHalf);
    // The running flag is cleared and the controls are enabled again once the run ends.
    QVERIFY(!w->isRunning());
    QVERIFY(control<QPushButton>(w, "Command5")->isEnabled());
    QVERIFY(control<QWidget>(w, "Combo3")->isEnabled());
}

void FrmWriteOffTest::closingDuringARunStopsIt()
{
    frm租金收缴情况 *w = open();
    choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
    bool closedAtOnce = true;
    // CloseForm reports whether the window closed. While a run is in progress it returns false.
    QTimer::singleShot(0, w, [&] { closedAtOnce = w->CloseForm(); });
    run();
    QVERIFY(!closedAtOnce);
    // Stopped after the first contract, then closed.
    if (m_window)
        QCOMPARE(grid().rows(), 2);
    QVERIFY(waitfor::idle());
    // The close completes later, once the run has unwound; QTRY_VERIFY polls until it has.
    QTRY_VERIFY(m_window.isNull() || !m_window->isVisible());
}

void FrmWriteOffTest::failingRunShowsItsBoxAndStaysUsable()
{
    open();
    choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
    run();
    plat::MsgBoxRecorder boxes;
    // Without WYZJ, the run's query fails.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ RENAME TO WYZJ暂存")));
    choose(QStringLiteral("2026"), 2, { "L1" }, { "X11" });
    run();
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ暂存 RENAME TO WYZJ")));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^发生\\d+号错误:\n.*WYZJ")).match(boxes.calls()[0].text).hasMatch());
    QCOMPARE(boxes.calls()[0].style, 64);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("错误"));
    // Nothing of the grid was touched but its fixed columns.
    QCOMPARE(bodyRows(grid()), FirstHalf);
    // A failed run, like a refused one, clears the frozen columns but keeps the rows.
    QCOMPARE(grid().fixedCols(), 0);
    QVERIFY(TwipsPlacer::height(control<QWidget>(m_window, "Grid1")) > 1000);
    QVERIFY(control<QPushButton>(m_window, "Command5")->isEnabled());
    QVERIFY(!m_window->isRunning());
    boxes.clear();
    // With WYZJ back, the whole-year conditions still set run normally: 29 columns.
    run();
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(grid().cols(), 29);
}

void FrmWriteOffTest::loadErrorShowsItsBox()
{
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupGone")));
    plat::MsgBoxRecorder boxes;
    frm租金收缴情况 *w = open();
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupGone RENAME TO SetupSFXM")));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^出现一个错误：\\(\\d+\\)读取收费类别: "))
                .match(boxes.calls()[0].text)
                .hasMatch());
    // Unlike the daily window's box, this one has style 0 and puts the number in brackets after
    // its prefix.
    QCOMPARE(boxes.calls()[0].style, 0);
    QCOMPARE(boxes.calls()[0].title, plat::AppInfo::exeName());
    QCOMPARE(control<plat::StatusPanels>(w, "StatusBar1")->panelText(1), QStringLiteral("存在错误！"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2026"));
    // The areas were filled before the failing step; the charge tree stayed empty.
    QCOMPARE(control<plat::CheckTree>(w, "TreeView2")->count(), 5);
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 0);
}

void FrmWriteOffTest::panelToggleAndLayout()
{
    frm租金收缴情况 *w = open();
    auto *panel = control<QWidget>(w, "Picture1");
    auto *strip = control<QWidget>(w, "Picture4");
    auto *gridWidget = control<QWidget>(w, "Grid1");
    auto *bar = control<QWidget>(w, "ProgressBar1");
    auto *title = control<QWidget>(w, "Label2");
    auto *status = control<QWidget>(w, "StatusBar1");
    auto *chargeTree = control<QWidget>(w, "TreeView1");
    auto *buttons = control<QWidget>(w, "Picture3");
    // Read once, because the status bar's top stays put while the panel is toggled at this size.
    const double statusTop = TwipsPlacer::top(status);
    QCOMPARE(TwipsPlacer::left(gridWidget), TwipsPlacer::width(strip) + TwipsPlacer::width(panel));
    QCOMPARE(TwipsPlacer::top(title), 10.0);
    QCOMPARE(TwipsPlacer::left(title), TwipsPlacer::left(gridWidget));
    QCOMPARE(TwipsPlacer::top(buttons), TwipsPlacer::top(chargeTree) + TwipsPlacer::height(chargeTree));
    // Shown: the grid stops one bar above the status bar, the bar right under it.
    QVERIFY(
        std::abs(TwipsPlacer::top(gridWidget) + TwipsPlacer::height(gridWidget) + TwipsPlacer::height(bar) - statusTop)
        <= 15);
    // The 15-twip slack above is one pixel at 96 dpi.
    QCOMPARE(TwipsPlacer::top(bar), TwipsPlacer::top(gridWidget) + TwipsPlacer::height(gridWidget));

    w->Label6_Click();
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("显示条件"));
    QVERIFY(panel->isHidden());
    QCOMPARE(TwipsPlacer::left(gridWidget), TwipsPlacer::width(strip));
    QCOMPARE(TwipsPlacer::left(title), TwipsPlacer::width(strip));
    // Hidden: the grid reaches the status bar, the bar lies below it.
    QVERIFY(std::abs(TwipsPlacer::top(gridWidget) + TwipsPlacer::height(gridWidget) - statusTop) <= 15);
    // A resize with the panel hidden keeps the grid at the strip's edge.
    w->setClientSizeTwips(13000, 9000);
    QVERIFY(waitfor::idle());
    QCOMPARE(TwipsPlacer::left(gridWidget), TwipsPlacer::width(strip));

    w->Label6_Click();
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("隐藏条件"));
    QVERIFY(!panel->isHidden());
    QCOMPARE(TwipsPlacer::left(gridWidget), TwipsPlacer::width(strip) + TwipsPlacer::width(panel));
}

void FrmWriteOffTest::exportOffersTheColumns()
{
    frm租金收缴情况 *w = open();
    QStringList seen;
    // Modal dialogs go to this handler. It records the export form's two texts, its tag and its
    // grid header, then closes the form with Command3 and returns 0.
    plat::Modal::setHandler([&](QDialog &dialog) {
        auto &form = static_cast<frmToExcel &>(dialog);
        QStringList headers;
        for (int c = 0; c < form.Grid1->store().cols(); ++c)
            headers << form.Grid1->store().textMatrix(0, c).trimmed();
        seen << QStringLiteral("%1 %2 %3 [%4]")
                    .arg(form.Text1[1]->text(), form.Text1[2]->text(), form.tag(), headers.join(u','));
        form.Command3->click();
        return 0;
    });
    // Before a run: the design header.
    control<QPushButton>(w, "Command1")->click();
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("2020"));
    control<plat::ComboBox>(w, "Combo3")->setListIndex(3);
    // Year and period changed with no run in between, so the second export names 2020 and 第一季度:
    // before any run, the current conditions are used.
    w->Command1_Click();
    QCOMPARE(seen,
        (QStringList { "年收缴情况统计表 年收缴情况统计表 统计时段：2026年上半年 [序,合同编号,客户名称/座落,]",
            "年收缴情况统计表 年收缴情况统计表 统计时段：2020年第一季度 [序,合同编号,客户名称/座落,]" }));
}

void FrmWriteOffTest::exportNamesTheRunsPeriod_data()
{
    QTest::addColumn<QString>("second"); // what happens to a second run, after the conditions changed
    QTest::addColumn<QString>("heading");
    const QString title = QStringLiteral("年收缴情况统计表 / 年收缴情况统计表 / ");
    QTest::addRow("before any run") << QString() << title + QStringLiteral("统计时段：2020年第一季度");
    QTest::addRow("after a run") << QStringLiteral("none") << title + QStringLiteral("统计时段：2026年上半年");
    QTest::addRow("refused") << QStringLiteral("refused") << title + QStringLiteral("统计时段：2026年上半年");
    // A failed run, like a refused one, keeps the last successful run's period.
    QTest::addRow("failing") << QStringLiteral("failing") << title + QStringLiteral("统计时段：2026年上半年");
    // Only a successful second run takes the new year and period.
    QTest::addRow("second run") << QStringLiteral("run") << title + QStringLiteral("统计时段：2020年第一季度");
}

// The year and period changed after a run: the workbook still names those of the rows it holds.
void FrmWriteOffTest::exportNamesTheRunsPeriod()
{
    QFETCH(QString, second);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    open();
    if (!second.isEmpty()) {
        choose(QStringLiteral("2026"), 0, { "L1", "L2" }, { "X01", "X11" });
        run();
        QVERIFY(grid().rows() > 1);
    }
    choose(QStringLiteral("2020"), 3, { "L1", "L2" }, { "X01", "X11" });
    if (second == u"refused") {
        tickKeys(*control<plat::CheckTree>(m_window, "TreeView2"), {});
        run();
    } else if (second == u"failing") {
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ RENAME TO WYZJ暂存")));
        run();
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ暂存 RENAME TO WYZJ")));
    } else if (second == u"run") {
        run();
    }
    // A box only for the refused and the failing second runs.
    QCOMPARE(boxes.calls().size(), second == u"refused" || second == u"failing" ? 1 : 0);
    QTemporaryDir dir;
    QCOMPARE(exportedHeading([this] { control<QPushButton>(m_window, "Command1")->click(); },
                 dir.filePath(QStringLiteral("write-off.xlsx"))),
        heading);
}

void FrmWriteOffTest::selectAllActsOnItsOwnTree()
{
    frm租金收缴情况 *w = open();
    auto *area = control<plat::CheckTree>(w, "TreeView2");
    auto *items = control<plat::CheckTree>(w, "TreeView1");
    // Check2 ticks every area node and leaves the item tree alone.
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    for (int i = 1; i <= area->count(); ++i)
        QVERIFY(area->node(i).checked());
    for (int i = 1; i <= items->count(); ++i)
        QVERIFY(!items->node(i).checked());
    control<plat::CheckBox>(w, "Check2")->setValue(0);
    // Ticking an office ticks exactly its buildings.
    const plat::TreeNode office = area->nodeByKey(QStringLiteral("Q21"));
    office.setChecked(true);
    // The handler is called after setting the tick, as a user's tick would do both.
    w->TreeView2_NodeCheck(office);
    QStringList ticked;
    for (int i = 1; i <= area->count(); ++i)
        if (area->node(i).checked())
            ticked << area->node(i).key();
    QCOMPARE(ticked, (QStringList { "Q21", "L1", "L2" }));
}

void FrmWriteOffTest::maximisedOnEveryActivation()
{
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(1024, 768);
    main.show();
    auto *writeOff = new frm租金收缴情况;
    main.addChild(writeOff);
    QVERIFY(waitfor::idle());
    // Each added child opens maximised. After showNormal, activating it again maximises it once
    // more, for both windows.
    QVERIFY(writeOff->subWindow()->isMaximized());
    writeOff->subWindow()->showNormal();
    auto *daily = new frm收款日报表;
    main.addChild(daily);
    QVERIFY(waitfor::idle());
    QVERIFY(daily->subWindow()->isMaximized());
    daily->subWindow()->showNormal();
    main.mdiArea()->setActiveSubWindow(writeOff->subWindow());
    QVERIFY(waitfor::idle());
    QVERIFY(writeOff->subWindow()->isMaximized());
    main.mdiArea()->setActiveSubWindow(daily->subWindow());
    QVERIFY(waitfor::idle());
    QVERIFY(daily->subWindow()->isMaximized());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

void FrmWriteOffTest::narrowWindowBringsEveryMonthIntoView_data()
{
    QTest::addColumn<QSize>("runAt");
    QTest::addColumn<QSize>("shownAt");
    QTest::addColumn<QList<int>>("periods"); // run one after the other
    QTest::addColumn<bool>("shortened"); // the long names end in "…"
    const QSize narrow(800, 600);
    // In the last two rows the run and display sizes differ, so the frozen band must follow a
    // resize made after the run.
    QTest::addRow("800 × 600, first half") << narrow << narrow << QList<int> { 0 } << true;
    QTest::addRow("800 × 600, whole year after a first half") << narrow << narrow << QList<int> { 0, 2 } << true;
    // Shown at 1920 × 1080, the names fit, so they are neither shortened nor given tool tips.
    QTest::addRow("run at 1920 × 1080, shown at 800 × 600") << QSize(1920, 1080) << narrow << QList<int> { 3 } << true;
    QTest::addRow("run at 800 × 600, shown at 1920 × 1080") << narrow << QSize(1920, 1080) << QList<int> { 0 } << false;
}

void FrmWriteOffTest::narrowWindowBringsEveryMonthIntoView()
{
    // A customer of 24 characters and a location of 30, the window maximised in the main window: the
    // three frozen columns take at most two thirds of what the grid shows, every month's figures scroll
    // into view whole, and the long names end in "…" and read whole in their tool tips.
    QFETCH(QSize, runAt);
    QFETCH(QSize, shownAt);
    QFETCH(QList<int>, periods);
    QFETCH(bool, shortened);
    const QString customer = QStringLiteral("沧澜云湾新区青禾远帆商贸发展有限公司第一分公司总部").left(24);
    const QString location
        = QStringLiteral("沧澜市云湾新区青禾大道一千号远帆星河大厦二十八层二八零一至二八零六室").left(30);
    QVERIFY2(m_db.exec(QStringLiteral("UPDATE 合同信息 SET 对方单位 = '%1', 座落 = '%2' WHERE 合同编号 = 'HT-A'")
                           .arg(customer, location)),
        qPrintable(m_db.lastError()));
    // Puts HT-A's names back even when a check returns early.
    const auto restore = qScopeGuard([this] {
        m_db.exec(
            QStringLiteral("UPDATE 合同信息 SET 对方单位 = '甲公司', 座落 = '长江路8号101' WHERE 合同编号 = 'HT-A'"));
    });
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(runAt);
    main.show();
    m_window = new frm租金收缴情况;
    main.addChild(m_window);
    QVERIFY(waitfor::idle());
    for (int period : periods) {
        choose(QStringLiteral("2026"), period, { "L1", "L2" }, { "X01", "X11" });
        run();
    }
    main.resize(shownAt);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QVERIFY(m_window->subWindow()->isMaximized());

    auto *w = control<plat::GridWidget>(m_window, "Grid1");
    const plat::GridStore &g = w->store();
    QCOMPARE(g.fixedCols(), 3);
    const int row = 2; // HT-A
    QCOMPARE(g.textMatrix(row, 1), QStringLiteral("HT-A ") + location);
    QCOMPARE(g.textMatrix(row, 2), customer + QLatin1Char(' '));
    const int summary = g.rows() - 4; // 按金额统计：
    const QWidget *area = main.mdiArea()->viewport();
    auto band = [&] { return g.colWidth(0) + g.colWidth(1) + g.colWidth(2); };
    // Integer arithmetic: a view 1000 wide allows a band of at most 666.
    QVERIFY2(band() <= g.viewWidth() * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(band()).arg(g.viewWidth())));
    for (int c = g.fixedCols(); c < g.cols(); ++c) {
        // Scrolls to each column past the frozen ones in turn, so every month is looked at once.
        w->horizontalScrollBar()->setValue(c);
        QVERIFY(waitfor::idle());
        const QString where = QStringLiteral("column %1 at leftCol %2: ").arg(c).arg(w->leftCol());
        // The header, HT-A's row, the amounts summary and the rate row below it.
        for (int r : { 0, row, summary, summary + 1 }) {
            if (g.textMatrix(r, c).isEmpty())
                continue;
            const QString wrong = textfit::cellNotWholeInView(*w, r, c, area);
            QVERIFY2(wrong.isEmpty(), qPrintable(where + g.textMatrix(r, c) + QLatin1Char(' ') + wrong));
        }
    }
    // The frozen headers whole; the long names shortened where the grid is narrow, whole as their tool
    // tips when the pointer rests on them.
    for (int c = 0; c < g.fixedCols(); ++c) {
        const QString wrong = textfit::cellNotWholeInView(*w, 0, c, area);
        QVERIFY2(wrong.isEmpty(), qPrintable(g.textMatrix(0, c) + QLatin1Char(' ') + wrong));
    }
    for (int c : { 1, 2 }) {
        const QString shown = w->cellShownText(row, c);
        // The tool tip is read at the centre of the cell's text rectangle.
        const QString tip = toolTipAt(w->viewport(), w->cellTextRect(row, c).center());
        if (!shortened) {
            // Unshortened, the cell shows its full text and offers no tool tip.
            QCOMPARE(shown, g.textMatrix(row, c));
            QCOMPARE(tip, QString());
            continue;
        }
        QVERIFY2(shown.endsWith(QChar(u'…')), qPrintable(shown));
        QCOMPARE(tip, g.textMatrix(row, c));
    }

    // The condition panel hidden and shown again: the band follows the grid's width each time.
    for (int i = 0; i < 2; ++i) {
        m_window->Label6_Click();
        QVERIFY(waitfor::idle());
        QVERIFY2(
            band() <= g.viewWidth() * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(band()).arg(g.viewWidth())));
    }
    // After two toggles the panel is shown again.
    QVERIFY(!control<QWidget>(m_window, "Picture1")->isHidden());
}

void FrmWriteOffTest::longNumbersStayWholeBesideLongNames()
{
    // Every contract numbered longer than an even share of the frozen band, with a long location and a
    // long customer, the window maximised at 800 × 600: each number reads whole before its location,
    // which gives way with "…", each row brought to the top in turn.
    QVERIFY2(m_db.exec(QStringList {
                 "CREATE TABLE 合同信息留存 AS SELECT * FROM 合同信息",
                 "UPDATE 合同信息 SET 合同编号 = '长江路商铺租赁合同二〇二六年第' || ID || '号续签', "
                 "对方单位 = COALESCE(对方单位, '') || '商贸发展有限公司第一分公司', "
                 "座落 = '沧澜市云湾新区青禾大道一千号远帆星河大厦' || COALESCE(座落, '')",
             }),
        qPrintable(m_db.lastError()));
    // Restores every contract from the copy made above, even when a check returns early.
    const auto restore = qScopeGuard([this] {
        m_db.exec(QStringList {
            "DELETE FROM 合同信息", "INSERT INTO 合同信息 SELECT * FROM 合同信息留存", "DROP TABLE 合同信息留存" });
    });
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(800, 600);
    main.show();
    m_window = new frm租金收缴情况;
    main.addChild(m_window);
    // Waits for the maximise to take effect before the run.
    QVERIFY(waitfor::until([this] { return m_window->subWindow()->isMaximized(); }));
    choose(QStringLiteral("2026"), 0, { "L1", "L2", "L3" }, { "X01", "X11" });
    run();
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    auto *w = control<plat::GridWidget>(m_window, "Grid1");
    const plat::GridStore &g = w->store();
    const int contracts = g.rows() - 5; // below the header, above the four summary rows
    QCOMPARE(contracts, 5);
    const QWidget *area = main.mdiArea()->viewport();
    QStringList cut;
    for (int r = 1; r <= contracts; ++r) {
        w->setTopRow(r);
        const QString text = g.textMatrix(r, 1);
        // The number is the text before the first space; the cell joins number and location with a
        // space.
        const QString number = text.section(QLatin1Char(' '), 0, 0);
        QVERIFY2(number.endsWith(QStringLiteral("号续签")), qPrintable(text));
        const QString why = textfit::cellNotWholeInView(*w, r, 1, area);
        // A cell read whole needs no further check.
        if (why.isEmpty())
            continue;
        // Shortened after the number: the number, then the blank or the "…".
        const QString shown = w->cellShownText(r, 1);
        // Accepted only when the shortening falls after the number, so the number is followed by
        // its blank or by "…".
        const bool numberWhole = why.startsWith(QStringLiteral("shortened")) && shown.startsWith(number)
            && shown.size() > number.size()
            && (shown.at(number.size()) == QLatin1Char(' ') || shown.at(number.size()) == QChar(u'…'));
        if (!numberWhole)
            cut << QStringLiteral("[%1] %2: %3").arg(r).arg(text, why);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// The shared reach helper supplies the rows, each giving the screen size in "inside".
void FrmWriteOffTest::everyControlWithinReachOnALowScreen_data() { reach::addLowScreenRows(); }

void FrmWriteOffTest::everyControlWithinReachOnALowScreen()
{
    // Maximised on a low screen, restored, and with the panel hidden and shown: the charge tree keeps
    // a few whole rows with the year, the period and the buttons right under it, and what lies below
    // the window's foot is reached by the panel's scroll bar. Back on a large screen the tree takes
    // the height again and nothing scrolls.
    QFETCH(QSize, inside);
    plat::MsgBoxRecorder boxes;
    reach::SmallScreen screen(inside);
    QVERIFY(screen.active);
    m_window = new frm租金收缴情况;
    screen.main.addChild(m_window);
    QVERIFY(waitfor::idle());
    frm租金收缴情况 *w = m_window;
    auto *items = control<plat::CheckTree>(w, "TreeView1");
    auto *buttons = control<QWidget>(w, "Picture3");
    // Run after each change of state: nothing out of reach, at least three whole tree rows, and
    // the buttons directly under the tree.
    auto check = [&](const char *when) {
        const QStringList out = textfit::outOfReach(w);
        QVERIFY2(out.isEmpty(), qPrintable(QString::fromUtf8(when) + QLatin1Char('\n') + out.join('\n')));
        QVERIFY2(reach::wholeRows(*items) >= 3, when);
        QCOMPARE(TwipsPlacer::top(buttons), TwipsPlacer::top(items) + TwipsPlacer::height(items));
    };
    QVERIFY(w->subWindow()->isMaximized());
    check("maximised");
    // A QVERIFY inside check returns only from the lambda, so the test stops here by itself when
    // the first round failed.
    if (QTest::currentTestFailed())
        return;
    auto *view = control<plat::ScrollingPanel>(w, "Picture1View");
    reach::saveShot(&screen.main, QStringLiteral("应收帐销帐情况 %1x%2").arg(inside.width()).arg(inside.height()));
    // While the panel scrolls, its bar width adds to the grid's left edge; at 1600 × 1000 the edge
    // is 285 + 3375 = 3660 without it.
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Grid1")), 285 + 3375 + view->barWidth());
    w->subWindow()->showNormal();
    QVERIFY(waitfor::idle());
    check("restored");
    w->subWindow()->showMaximized();
    w->Label6_Click();
    // Hidden and shown again in one go.
    w->Label6_Click();
    QVERIFY(waitfor::idle());
    check("panel hidden and shown");

    screen.main.resize(1600, 1000);
    QVERIFY(waitfor::idle());
    QVERIFY(!view->scrolls());
    auto *panel = control<QWidget>(w, "Picture1");
    const double status = TwipsPlacer::height(control<QWidget>(w, "StatusBar1"));
    // The panel spans the client height less the status bar and 200, within 15 twips.
    QVERIFY(std::abs(TwipsPlacer::height(panel) - (w->scaleHeight() - status - 200)) <= 15);
    // The item tree takes what is left after 5415, the button strip and 200, with the buttons
    // right under it.
    QCOMPARE(TwipsPlacer::height(items), TwipsPlacer::height(panel) - 5415 - TwipsPlacer::height(buttons) - 200);
    QCOMPARE(TwipsPlacer::top(buttons), TwipsPlacer::top(items) + TwipsPlacer::height(items));
    QCOMPARE(TwipsPlacer::height(control<QWidget>(w, "TreeView2")), 4755.0);
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Grid1")), 285.0 + 3375);
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Label2")), 285.0 + 3375);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

QTEST_MAIN(FrmWriteOffTest)
#include "tst_frm_write_off.moc"
