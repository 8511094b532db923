/*
 * Qt Test suite that drives the customer listing window, Frm客户信息一览表, against a fixture database
 * and, in a few tests, a demo database. Most tests open the window, tick building nodes in its
 * check tree, set the month picker and click the run button. They then flatten a grid into
 * pipe-joined row strings with rowsOf and compare them with rows built from the constants below
 * through numbered(). All tests share m_db, which initTestCase loads once with department D1; init
 * pins the clock before each test, and cleanup deletes the window, clears the modal handler,
 * flushes deferred deletes and resets the clock. Tests that rename or update fixture tables put
 * them back afterwards, and export tests answer the export dialog through a modal handler.
 */
#include "ControlLookup.h"
#include "DateBoxInput.h"
#include "DemoDatabase.h"
#include "ExportedHeading.h"
#include "ListingFixture.h"
#include "TestDatabase.h"
#include "TextFit.h"
#include "Wait.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/units/CustomerListing.h"
#include "reports/units/Frm客户信息一览表.h"
#include "services/frmToExcel.h"

#include "../../platform/excel/OpenpyxlProbe.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using plat::TwipsPlacer;

namespace {

// Typed shortcut: the grid widget named name under w, as control<> finds it.
plat::GridWidget *gridWidget(QWidget *w, const QString &name) { return control<plat::GridWidget>(w, name); }

// Turns every row below the header into one string with its cells joined by '|', so a whole
// listing compares in one QCOMPARE. A grid holding only its header row gives an empty list, which
// is what numbered() returns for no rows.
QStringList rowsOf(const plat::GridStore &g)
{
    QStringList out;
    // Row 0 is the fixed header row and is skipped; this relies on fixedRows being 1, as
    // loadFillsTreeAndMonth checks.
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Keys of the checked nodes in tree order. Nodes are indexed from 1 through count() inclusive, so
// a tree with no nodes gives an empty list.
QStringList ticked(const plat::CheckTree &tree)
{
    QStringList out;
    for (int i = 1; i <= tree.count(); ++i) {
        if (tree.node(i).checked())
            out << tree.node(i).key();
    }
    return out;
}

// Left, top, width and height in twips as "l,t wxh", so the placement of two widgets compares as
// one string.
QString geometry(QWidget *w)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(TwipsPlacer::left(w))
        .arg(TwipsPlacer::top(w))
        .arg(TwipsPlacer::width(w))
        .arg(TwipsPlacer::height(w));
}

// The window's title, which the readback test also uses as the sheet name to open and as the
// expected A1 cell.
QString ListingTitle() { return QStringLiteral("客户信息一览表"); }

// Delivers pending deferred deletions, so dialogs and windows removed with deleteLater are gone
// before the next step or test begins.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Rows as the listing shows them.
const QString HT01a = QStringLiteral("HT01|张三公司|一号楼101|100.00|12000.00|2023-01-01|2025-12-31|房屋租金|2023-01-"
                                     "01|2023-12-31|按固定金额|10.00|1000.00||餐饮");
// Same contract as HT01a in a later period of the same item. The 20.00% in 变动比例 matches a unit
// price of 12.00 against the earlier 10.00.
const QString HT01b = QStringLiteral("HT01|张三公司|一号楼101|100.00|12000.00|2023-01-01|2025-12-31|房屋租金|2024-01-"
                                     "01|2025-12-31|按固定金额|12.00|1200.00|20.00%|餐饮");
// Per-unit items: their 标准金额 shows without two decimals (3.5 here), and this row has no end date.
const QString HT01c = QStringLiteral(
    "HT01|张三公司|一号楼101|100.00|12000.00|2023-01-01|2025-12-31|水费|2023-01-01||按实际发生数×单价|3.50|3.5||餐饮");
const QString HT01d = QStringLiteral("HT01|张三公司|一号楼101|100.00|12000.00|2023-01-01|2025-12-31|电费|2023-01-01|"
                                     "2025-12-31|按抄见数×单价|1.20|1.2||餐饮");
// A contract with no location and no charge standards: its item, period and figure cells are
// empty, so it adds nothing to a total.
const QString HT02 = QStringLiteral("HT02|Acme Ltd||0|5000.00|2024-05-01|||||按固定金额||||");
const QString HT03 = QStringLiteral("HT03|李四商行|一号楼103|30.00|3000.00|2024-06-01|2026-05-31|房屋租金|2024-06-01|"
                                    "2026-05-31|按固定金额|10.00|300.00||百货");
const QString HT04a
    = QStringLiteral("HT04|张三公司二店|一号楼104|50.50|3000.46|2020-03-01|||2020-03-01||按固定金额|5.00|50.00||餐饮");
const QString HT04b = QStringLiteral("HT04|张三公司二店|一号楼104|50.50|3000.46|2020-03-01||物业管理费|2020-03-01|2022-"
                                     "12-31|按天计费|8.00|800.00||餐饮");
// 变动比例 -25.00% matches a unit price of 6.00 against the 8.00 of the earlier 物业管理费 period in HT04b.
const QString HT04c = QStringLiteral("HT04|张三公司二店|一号楼104|50.50|3000.46|2020-03-01||物业管理费|2023-01-01||"
                                     "租赁面积×单价×数量|6.00|6|-25.00%|餐饮");
const QString HT05 = QStringLiteral("HT05|李四商行|二号楼201|80.00|9600.00|2024-04-10|2025-04-09|物业管理费|2024-04-10|"
                                    "2025-04-09|按固定金额|8.00|640.00||百货");

// The total row: empty 序, 合计 in column 1 and the sum in column 13, 标准金额, in a 16-column row.
// Example: for May with L1 and L2, 1000+1200+3.5+1.2+50+800+6+640 gives 3700.70.
QString total(const QString &amount) { return QStringLiteral("|合计||||||||||||%1||").arg(amount); }

// Numbers the rows, the total row last.
QStringList numbered(const QStringList &rows, const QString &sum)
{
    QStringList out;
    for (int i = 0; i < rows.size(); ++i)
        out << QString::number(i + 1) + QLatin1Char('|') + rows[i];
    // No total row is added when nothing was found; the grid then keeps only its header. Example:
    // numbered({HT05}, "640.00") gives "1|HT05|…" followed by "|合计|…|640.00||".
    if (!rows.isEmpty())
        out << total(sum);
    return out;
}

} // namespace

// Slots run in declaration order, and later tests depend on the tables earlier ones leave behind.
class FrmCustomerListingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsTreeAndMonth();
    void run_data();
    void run();
    void typedMonthRunsAtOnce_data();
    void typedMonthRunsAtOnce();
    void nothingTickedKeepsTheListing();
    void tickingOfficesAndAll();
    void filter();
    void exports();
    void exportedListingReadsBack();
    void exportsNameTheRunsConditions_data();
    void exportsNameTheRunsConditions();
    void loadErrorKeepsTheNodesAdded();
    void layoutAndPanelToggle();
    void longNamesLeaveColumnsToScroll_data();
    void longNamesLeaveColumnsToScroll();
    void narrowWindowsShowEveryFigureWhole_data();
    void narrowWindowsShowEveryFigureWhole();
    void frozenNamesShareTheirRoom();
    void longLocationLeavesContractNumbersWhole();
    void contractNumbersStayWhole_data();
    void contractNumbersStayWhole();
    void demoListing();
    void failingRunKeepsTheListing();

private:
    // Opens the window on its own, not inside an MDI main window, and records it in m_window.
    Frm客户信息一览表 *open();
    void tick(const QStringList &keys);
    void runFor(const QStringList &keys, const QDate &month);
    // The listing opened in `main`, which is shown at `size`.
    void openIn(plat::MdiMainWindow &main, const QSize &size);
    // The listing maximised in `main`, which is shown at `size`, every office ticked.
    void openMaximisedForAll(plat::MdiMainWindow &main, const QSize &size);
    // The store of the named grid in the currently open window; call it only after open(),
    // openIn() or openMaximisedForAll().
    plat::GridStore &grid(const QString &name) { return gridWidget(m_window, name)->store(); }

    // Fixture database shared by every test. It is loaded once in initTestCase, so table renames
    // and updates must be undone inside the test that makes them.
    TestDatabase m_db;
    // A QPointer nulls itself when its window is destroyed, so cleanup's delete does nothing if
    // the window has already gone.
    QPointer<Frm客户信息一览表> m_window;
};

// Loads the fixture SQL, makes it the application's database connection and logs in as department
// D1 before any window opens.
void FrmCustomerListingTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(QString::fromUtf8(ListingFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    db::CommercialSpecialRight() = true; // never widens this window's tree
}

// Pins the clock to 2024-05-15 12:00, so the month picker defaults to May 2024 and an export
// prints 2024年05月15日.
void FrmCustomerListingTest::init() { plat::Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(12, 0))); }

// Deletes the window first, then removes any dialog handler, flushes deferred deletions so dialogs
// left by exports go too, and only then frees the clock.
void FrmCustomerListingTest::cleanup()
{
    delete m_window.data();
    plat::Modal::setHandler({});
    settle();
    plat::Clock::reset();
}

// A standalone window, shown before it is sized, so setClientSizeTwips acts on a visible window.
Frm客户信息一览表 *FrmCustomerListingTest::open()
{
    m_window = new Frm客户信息一览表;
    m_window->show();
    // Wide enough for the listing's own widths of its frozen columns and a third of the grid beside.
    m_window->setClientSizeTwips(20000, 10000);
    return m_window;
}

// Sets each node's check state directly to whether its key is listed. TreeView2_NodeCheck is not
// called, so ticking an office here does not tick its buildings.
void FrmCustomerListingTest::tick(const QStringList &keys)
{
    auto *tree = control<plat::CheckTree>(m_window, "TreeView2");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(keys.contains(tree->node(i).key()));
}

// Order matters: the tree and the month are set before the run button is clicked, so the run reads
// both.
void FrmCustomerListingTest::runFor(const QStringList &keys, const QDate &month)
{
    tick(keys);
    control<plat::DatePicker>(m_window, "DTPicker1")->setValue(month);
    control<QPushButton>(m_window, "Command1")->click();
}

// Shows the main window at size before adding the listing as its child, then waits for the event
// queue to drain so the MDI layout has settled before any run.
void FrmCustomerListingTest::openIn(plat::MdiMainWindow &main, const QSize &size)
{
    main.resize(size);
    main.show();
    m_window = new Frm客户信息一览表;
    main.addChild(m_window);
    QVERIFY(waitfor::idle());
}

// Waits for the main window to be exposed and then for the sub-window to maximise. Only then does
// Check2 tick every node, so the run sees the maximised layout and all offices.
void FrmCustomerListingTest::openMaximisedForAll(plat::MdiMainWindow &main, const QSize &size)
{
    main.resize(size);
    main.show();
    QVERIFY(waitfor::exposed(&main));
    m_window = new Frm客户信息一览表;
    main.addChild(m_window);
    QVERIFY(waitfor::until([this] { return m_window->subWindow()->isMaximized(); }));
    control<plat::CheckBox>(m_window, "Check2")->setValue(1);
}

// Checks the state straight after loading, with no run: title, picker month and format, tree
// nodes, empty grids and hidden panels, and no message boxes.
void FrmCustomerListingTest::loadFillsTreeAndMonth()
{
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("客户信息一览表"));
    auto *picker = control<plat::DatePicker>(w, "DTPicker1");
    // The picker starts on the first day of the pinned clock's month.
    QCOMPARE(picker->value(), QDate(2024, 5, 1));
    QCOMPARE(picker->customFormat(), QStringLiteral("yyyy年MM月"));
    auto *tree = control<plat::CheckTree>(w, "TreeView2");
    QStringList nodes;
    for (int i = 1; i <= tree->count(); ++i)
        nodes << QStringLiteral("%1 %2 %3").arg(tree->node(i).key(), tree->node(i).text()).arg(tree->node(i).image());
    QCOMPARE(nodes,
        QStringList({ "QC1 C1 南京路商场 2", "L1 一号楼 1", "L2 二号楼 1", "QC2 C2 淮海路写字楼 2", "L3 淮海楼 1" }));
    QVERIFY(ticked(*tree).isEmpty());
    QVERIFY(tree->checkBoxes());

    const plat::GridStore &g = grid("Grid1");
    // Before any run only the header row exists, while the grid already has 16 columns, four of
    // them frozen.
    QCOMPARE(g.rows(), 1);
    QCOMPARE(g.cols(), 16);
    QCOMPARE(g.fixedRows(), 1);
    QCOMPARE(g.fixedCols(), 4);
    QCOMPARE(g.rowHeightMin(), 300);
    QStringList header;
    for (int c = 0; c < g.cols(); ++c)
        header << g.textMatrix(0, c);
    QCOMPARE(header.join(u'|'),
        QStringLiteral("序|合同编号|客户名称|座落|租赁面积|合同金额|合同起始日期|合同终止日期|收费项目|"
                       "起始日期|终止日期|收费方式|单价|标准金额|变动比例|主营范围"));
    QCOMPARE(g.colAlignment(4), plat::align::RightCenter);
    QCOMPARE(g.colAlignment(8), plat::align::LeftCenter);
    QCOMPARE(grid("Grid2").cols(), 16);
    QVERIFY(gridWidget(w, "Grid2")->isHidden());
    QVERIFY(control<QWidget>(w, "Picture4")->isHidden());
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("隐藏"));
    QCOMPARE(control<QLabel>(w, "Label5")->text(), QStringLiteral("客户信息一览表"));
    QCOMPARE(control<plat::StatusPanels>(w, "StatusBar1")->panelCount(), 4);
    QVERIFY(boxes.calls().isEmpty());
}

// Each row gives the buildings ticked, the month run for and the expected rows, already numbered
// and totalled.
void FrmCustomerListingTest::run_data()
{
    QTest::addColumn<QStringList>("buildings");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QStringList>("rows");
    // By floor and contract; a contract's standards by item and period; a new contract starts a new
    // group even for the same item.
    QTest::addRow("two buildings in May")
        << QStringList { "L1", "L2" } << QDate(2024, 5, 1)
        << numbered({ HT01a, HT01b, HT01c, HT01d, HT04a, HT04b, HT04c, HT05, HT02 }, "3700.70");
    // HT02 and HT04 have their first unit in building 1.
    QTest::addRow("first unit elsewhere") << QStringList { "L2" } << QDate(2024, 5, 1) << numbered({ HT05 }, "640.00");
    // In April neither HT02 (starting 2024-05-01) nor HT03 (starting 2024-06-01) is listed, so
    // only HT01's and HT04's rows remain, totalling 3060.70.
    QTest::addRow("start in the next month left out")
        << QStringList { "L1" } << QDate(2024, 4, 1)
        << numbered({ HT01a, HT01b, HT01c, HT01d, HT04a, HT04b, HT04c }, "3060.70");
    // In June HT03 joins from its first day and adds 300.00, giving 3060.70 + 300.00 = 3360.70;
    // HT02 adds nothing to the total.
    QTest::addRow("start in the month listed")
        << QStringList { "L1" } << QDate(2024, 6, 1)
        << numbered({ HT01a, HT01b, HT01c, HT01d, HT03, HT04a, HT04b, HT04c, HT02 }, "3360.70");
    // The office QC1 is ticked without its buildings, and L3 finds nothing, so the run lists no
    // rows at all.
    QTest::addRow("ticked office only counts through its buildings")
        << QStringList { "QC1", "L3" } << QDate(2024, 5, 1) << QStringList {};
    // December 2019 lies before every contract start in the fixture (the earliest is 2020-03-01),
    // so nothing is listed.
    QTest::addRow("before every lease") << QStringList { "L1", "L2" } << QDate(2019, 12, 1) << QStringList {};
}

// A run must raise no message box; the box texts are printed if one appears.
void FrmCustomerListingTest::run()
{
    QFETCH(QStringList, buildings);
    QFETCH(QDate, month);
    QFETCH(QStringList, rows);
    plat::MsgBoxRecorder boxes;
    open();
    runFor(buildings, month);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    const plat::GridStore &g = grid("Grid1");
    QCOMPARE(rowsOf(g), rows);
    // Widths and merging also when nothing was found.
    QCOMPARE(g.colWidth(1), 1500);
    QCOMPARE(g.colWidth(2), 3000);
    QCOMPARE(g.colWidth(3), 4000);
    QCOMPARE(g.mergeCells(), plat::merge::RestrictColumns);
    QVERIFY(g.mergeCol(1) && g.mergeCol(2) && g.mergeCol(3));
    // The listing's columns grew to their texts.
    if (!rows.isEmpty()) {
        // Every cell from column 4 on, in the data rows only (the loop stops before the total
        // row), must fit its column: at least the text's width plus 90, less one for rounding.
        const plat::FontMeasurer measure(m_window->font());
        for (int r = 1; r < g.rows() - 1; ++r) {
            for (int c = 4; c < g.cols(); ++c)
                QVERIFY(g.colWidth(c) >= measure.textWidth(g.textMatrix(r, c)) + 90 - 1);
        }
    }
}

// Two ways of bringing focus into the month picker before typing.
void FrmCustomerListingTest::typedMonthRunsAtOnce_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::addRow("reached by Shift+Tab") << false;
    QTest::addRow("reached by a click inside the year") << true;
}

// A month typed into 统计年月, then 统计 clicked at once with the focus still in the box: the listing
// is the typed month's, June 2024.
void FrmCustomerListingTest::typedMonthRunsAtOnce()
{
    QFETCH(bool, byClick);
    plat::MsgBoxRecorder boxes; // a refused run is told, never waited on
    Frm客户信息一览表 *w = open();
    auto *month = control<plat::DatePicker>(w, "DTPicker1");
    auto *run = control<QPushButton>(w, "Command1");
    runFor({ "L1" }, QDate(2024, 6, 1));
    const QStringList june = rowsOf(grid("Grid1"));
    QCOMPARE(june, numbered({ HT01a, HT01b, HT01c, HT01d, HT03, HT04a, HT04b, HT04c, HT02 }, "3360.70"));

    // A second run to another month, so the grid no longer shows June. In the click case the month
    // is June 2023, so typing just the year "2024" gives June 2024; in the Shift+Tab case it is
    // May 2024 and the whole "202406" is typed.
    runFor({ "L1" }, byClick ? QDate(2023, 6, 1) : QDate(2024, 5, 1));
    QVERIFY(rowsOf(grid("Grid1")) != june);
    // The window must be active for focus moves and typed keys to reach the picker.
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    if (byClick) {
        // The data row names this a click inside the picker's year; clickInto's second argument is
        // passed as it stands.
        clickInto(month, 2);
        QTest::keyClicks(month, QStringLiteral("2024"));
    } else {
        run->setFocus();
        QTest::keyClick(run, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), month);
        QTest::keyClicks(month, QStringLiteral("202406"));
    }
    QCOMPARE(QApplication::focusWidget(), month);
    // A real mouse click, unlike click(), moves focus from the picker to the button. That is the
    // path on which the typed month must be taken before the run reads it.
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), run);
    // The picker's value and its displayed text both show the typed month, and the grid equals the
    // June listing from the first run.
    QCOMPARE(month->value(), QDate(2024, 6, 1));
    QCOMPARE(month->findChild<QLineEdit *>()->text(), QStringLiteral("2024年06月"));
    QCOMPARE(rowsOf(grid("Grid1")), june);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

// Two refused runs must each show the same prompt and leave the earlier listing untouched.
void FrmCustomerListingTest::nothingTickedKeepsTheListing()
{
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    runFor({ "L2" }, QDate(2024, 5, 1));
    const QStringList listed = rowsOf(grid("Grid1"));
    QCOMPARE(listed.size(), 2);

    // First refusal: nothing is ticked.
    tick({});
    control<QPushButton>(w, "Command1")->click();
    // An office ticked and its buildings unticked again.
    auto *tree = control<plat::CheckTree>(w, "TreeView2");
    // Second refusal: the office's own tick survives after its buildings are unticked, yet an
    // office alone does not count as a choice.
    tree->nodeByKey("QC1").setChecked(true);
    w->TreeView2_NodeCheck(tree->nodeByKey("QC1"));
    tree->nodeByKey("L1").setChecked(false);
    tree->nodeByKey("L2").setChecked(false);
    control<QPushButton>(w, "Command1")->click();
    QCOMPARE(boxes.calls().size(), 2);
    for (const plat::MsgBoxCall &call : boxes.calls()) {
        QCOMPARE(call.text, QStringLiteral("请选择统计楼域！"));
        QCOMPARE(call.title, QStringLiteral("提示"));
        QCOMPARE(call.style, plat::mb::Information);
    }
    QCOMPARE(rowsOf(grid("Grid1")), listed);
}

// Checks how the check handler and the "all" box spread ticks through the tree.
void FrmCustomerListingTest::tickingOfficesAndAll()
{
    Frm客户信息一览表 *w = open();
    auto *tree = control<plat::CheckTree>(w, "TreeView2");
    tree->nodeByKey("QC1").setChecked(true);
    // The test calls the check handler itself after each setChecked; through the handler, ticking
    // an office also ticks its buildings and unticking clears them.
    w->TreeView2_NodeCheck(tree->nodeByKey("QC1"));
    QCOMPARE(ticked(*tree), QStringList({ "QC1", "L1", "L2" }));
    tree->nodeByKey("QC1").setChecked(false);
    w->TreeView2_NodeCheck(tree->nodeByKey("QC1"));
    QCOMPARE(ticked(*tree), QStringList());
    // A building changes nothing else.
    tree->nodeByKey("L3").setChecked(true);
    w->TreeView2_NodeCheck(tree->nodeByKey("L3"));
    QCOMPARE(ticked(*tree), QStringList({ "L3" }));

    auto *all = control<plat::CheckBox>(w, "Check2");
    // Check2 set to 1 ticks every office and building, and set to 0 clears them all, including
    // ticks made before.
    all->setValue(1);
    QCOMPARE(ticked(*tree), QStringList({ "QC1", "L1", "L2", "QC2", "L3" }));
    all->setValue(0);
    QCOMPARE(ticked(*tree), QStringList());
}

// Walks the filter panel: opening it, filtering before and after runs, case, blanks, the total
// row, and closing.
void FrmCustomerListingTest::filter()
{
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    auto *text = control<QLineEdit>(w, "Text1");
    auto *ok = control<QPushButton>(w, "Command6");
    auto *grid2 = gridWidget(w, "Grid2");

    // Before any run there is nothing to find.
    text->setText(QStringLiteral("张"));
    // Before any run, 确定 neither shows Grid2 nor adds rows to it.
    ok->click();
    QVERIFY(grid2->isHidden());
    QCOMPARE(grid("Grid2").rows(), 1);

    // Command7 opens the filter panel, placed at the button strip Picture1's left and top.
    control<QPushButton>(w, "Command7")->click();
    auto *panel = control<QWidget>(w, "Picture4");
    QVERIFY(!panel->isHidden());
    QCOMPARE(TwipsPlacer::left(panel), TwipsPlacer::left(control<QWidget>(w, "Picture1")));
    QCOMPARE(TwipsPlacer::top(panel), TwipsPlacer::top(control<QWidget>(w, "Picture1")));

    runFor({ "L1", "L2" }, QDate(2024, 5, 1));
    // Surrounding blanks are trimmed, so "  张 " matches like "张". Here that keeps HT01's and
    // HT04's rows, renumbered from 1 with their own total of 3060.70.
    text->setText(QStringLiteral("  张 "));
    ok->click();
    QCOMPARE(rowsOf(grid("Grid2")), numbered({ HT01a, HT01b, HT01c, HT01d, HT04a, HT04b, HT04c }, "3060.70"));
    QVERIFY(!grid2->isHidden());
    // Grid2 covers Grid1 exactly and takes the listing's frozen widths and merging.
    QCOMPARE(geometry(grid2), geometry(gridWidget(w, "Grid1")));
    QCOMPARE(grid("Grid2").colWidth(3), 4000);
    QVERIFY(grid("Grid2").mergeCol(2));
    QCOMPARE(w->findChildren<plat::GridWidget *>().last(), grid2); // in front

    // A second filter replaces the first, with its own numbers and total; Latin letters keep their case.
    text->setText(QStringLiteral("acme"));
    ok->click();
    // Lowercase text finds nothing, yet Grid2 stays shown, holding only its header.
    QCOMPARE(rowsOf(grid("Grid2")), QStringList());
    QVERIFY(!grid2->isHidden());
    text->setText(QStringLiteral("Acme"));
    ok->click();
    // A match whose rows carry no 标准金额 still gets a total row, reading 0.00.
    QCOMPARE(rowsOf(grid("Grid2")), numbered({ HT02 }, "0.00"));
    text->setText(QStringLiteral("四"));
    ok->click();
    QCOMPARE(rowsOf(grid("Grid2")), numbered({ HT05 }, "640.00"));
    // "合计" is never matched.
    text->setText(QStringLiteral("合计"));
    ok->click();
    QCOMPARE(rowsOf(grid("Grid2")), QStringList());
    // Blanks alone do nothing.
    text->setText(QStringLiteral("四"));
    ok->click();
    text->setText(QStringLiteral("   "));
    ok->click();
    // Two rows, HT05's and its total, show that the result of the earlier "四" filter was kept.
    QCOMPARE(rowsOf(grid("Grid2")).size(), 2);

    // A new run leaves the filter result alone.
    runFor({ "L2" }, QDate(2024, 5, 1));
    QCOMPARE(rowsOf(grid("Grid2")), numbered({ HT05 }, "640.00"));

    text->setText(QStringLiteral("张"));
    // Command4 closes the panel: Grid2 is hidden and emptied back to its header row, while the
    // typed text stays in the box.
    control<QPushButton>(w, "Command4")->click();
    QVERIFY(grid2->isHidden());
    QVERIFY(panel->isHidden());
    QCOMPARE(grid("Grid2").rows(), 1);
    QCOMPARE(text->text(), QStringLiteral("张"));
    QVERIFY(boxes.calls().isEmpty());
}

// Opens the export dialog four times, from the listing and the filter result, and records what
// each dialog received.
void FrmCustomerListingTest::exports()
{
    Frm客户信息一览表 *w = open();
    runFor({ "L1", "L2" }, QDate(2024, 5, 1));
    QStringList seen;
    // For each dialog, records its two title boxes, its tag (the period line) and the row count of
    // its grid (-1 when it has none), then the column chooser. It then clicks Command3, the button
    // the readback test uses to leave the dialog, so nothing is written.
    plat::Modal::setHandler([&](QDialog &dialog) {
        auto &form = static_cast<frmToExcel &>(dialog);
        const plat::GridStore &chooser = form.Grid1->store();
        QStringList columns;
        for (int c = 0; c < chooser.cols(); ++c)
            columns << QStringLiteral("%1 %2 %3 %4")
                           .arg(chooser.textMatrix(0, c), chooser.textMatrix(1, c))
                           .arg(chooser.colWidth(c))
                           .arg(chooser.fixedAlignment(c));
        seen << QStringLiteral("%1 / %2 / %3 / %4 rows")
                    .arg(form.Text1[1]->text(), form.Text1[2]->text(), form.tag())
                    .arg(form.Grid ? form.Grid->rows() : -1);
        seen << columns.join(u',');
        form.Command3->click();
        return 0;
    });
    // Command2 exports the listing: 11 rows, which is the header, nine data rows and the total.
    control<QPushButton>(w, "Command2")->click();
    settle();
    // Typed but not run: the filter result as it stands, titled with the text now typed.
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral(" 张 "));
    // Command5 with text typed but not yet filtered: Grid2 holds only its header (1 row), while
    // the title already carries the trimmed "(张)".
    control<QPushButton>(w, "Command5")->click();
    settle();
    control<QPushButton>(w, "Command6")->click();
    control<QPushButton>(w, "Command5")->click();
    settle();
    // No text: nothing.
    control<QLineEdit>(w, "Text1")->setText(QString());
    // With an empty filter text Command5 opens no dialog, which is why only three dialogs, six
    // entries, are recorded.
    control<QPushButton>(w, "Command5")->click();
    settle();

    const plat::GridStore &g1 = grid("Grid1");
    QStringList listed;
    for (int c = 0; c < g1.cols(); ++c)
        listed << QStringLiteral("%1 √ %2 %3").arg(g1.textMatrix(0, c)).arg(g1.colWidth(c)).arg(g1.fixedAlignment(c));
    const plat::GridStore &g2 = grid("Grid2");
    QStringList filtered;
    for (int c = 0; c < g2.cols(); ++c)
        filtered << QStringLiteral("%1 √ %2 %3").arg(g2.textMatrix(0, c)).arg(g2.colWidth(c)).arg(g2.fixedAlignment(c));
    // seen[3], the chooser for the header-only Grid2, is left unchecked.
    QCOMPARE(seen.size(), 6);
    QCOMPARE(seen[0], QStringLiteral("客户信息一览表 / 客户信息一览表 / 统计时段：2024-05-01 / 11 rows"));
    QCOMPARE(seen[1], listed.join(u','));
    QCOMPARE(seen[2], QStringLiteral("(张)客户信息一览表 / (张)客户信息一览表 / 统计时段：2024-05-01 / 1 rows"));
    QCOMPARE(seen[4], QStringLiteral("(张)客户信息一览表 / (张)客户信息一览表 / 统计时段：2024-05-01 / 9 rows"));
    QCOMPARE(seen[5], filtered.join(u','));
    QCOMPARE(listed.size(), 16);
}

// Exports the L2 listing to a real workbook, then reads its cells back.
void FrmCustomerListingTest::exportedListingReadsBack()
{
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    runFor({ "L2" }, QDate(2024, 5, 1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.xlsx"));
    // Puts the path into the dialog's first text box and exports with Command2; if the dialog is
    // still shown afterwards, Command3 dismisses it.
    plat::Modal::setHandler([&](QDialog &dialog) {
        auto &form = static_cast<frmToExcel &>(dialog);
        form.Text1[0]->setText(path);
        form.Command2->click();
        if (!form.isHidden())
            form.Command3->click();
        return 0;
    });
    control<QPushButton>(w, "Command2")->click();
    settle();
    // A sheet name the workbook refuses is the export window's to report.
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张/三"));
    control<QPushButton>(w, "Command5")->click();
    settle();
    // Exactly one box, from the failed filter export; the export of the listing before it
    // succeeded.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(QStringLiteral("输出到Execl失败: ")),
        qPrintable(boxes.calls().first().text));

    // Reads the sheet named after the title from the file written by the first export, as a JSON
    // object of cells keyed by A1 references.
    const QJsonObject cells = OpenpyxlProbe::cells(OpenpyxlProbe::read(path, { ListingTitle() }), ListingTitle());
    auto value = [&](const char *a1) {
        const QJsonValue v = cells.value(QString::fromLatin1(a1)).toObject().value(QStringLiteral("value"));
        // Numeric cells come back as doubles and are printed as numbers, so a stored 640.00 reads
        // "640".
        return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
    };
    // Layout of the sheet: title, period and print date in A1 to A3, headers in row 4 from A (序)
    // to P (主营范围), HT05 in row 5 and the total in row 6.
    QCOMPARE(value("A1"), ListingTitle());
    QCOMPARE(value("A2"), QStringLiteral("统计时段：2024-05-01"));
    QCOMPARE(value("A3"), QStringLiteral("打印日期：2024年05月15日"));
    QCOMPARE(value("A4"), QStringLiteral("序"));
    QCOMPARE(value("P4"), QStringLiteral("主营范围"));
    QCOMPARE(value("B5"), QStringLiteral("HT05"));
    QCOMPARE(value("N5"), QStringLiteral("640"));
    QCOMPARE(value("B6"), QStringLiteral("合计"));
    QCOMPARE(value("N6"), QStringLiteral("640"));
}

void FrmCustomerListingTest::exportsNameTheRunsConditions_data()
{
    QTest::addColumn<QString>("steps"); // done before the month changes to 2024-06 and the filter text to 李
    QTest::addColumn<bool>("filtered"); // the filter result exported, else the listing
    QTest::addColumn<QString>("heading");
    // The dialog's titles and tag in the exports test's "title / title / period" form; each
    // heading adds the expected date.
    const QString listing = QStringLiteral("客户信息一览表 / 客户信息一览表 / 统计时段：");
    const QString zhang = QStringLiteral("(张)客户信息一览表 / (张)客户信息一览表 / 统计时段：");
    const QString li = QStringLiteral("(李)客户信息一览表 / (李)客户信息一览表 / 统计时段：");
    // Before any run the heading takes the picker as it stands at export, June 2024.
    QTest::addRow("listing before any run") << QString() << false << listing + "2024-06-01";
    QTest::addRow("listing after a run") << QStringLiteral("run") << false << listing + "2024-05-01";
    // A refused or failing run leaves the heading at the month of the last run that succeeded,
    // May.
    QTest::addRow("listing, run refused") << QStringLiteral("run,refused") << false << listing + "2024-05-01";
    QTest::addRow("listing, run failing") << QStringLiteral("run,failing") << false << listing + "2024-05-01";
    // The second run uses June (see the step loop), so the heading follows it.
    QTest::addRow("listing run again") << QStringLiteral("run,run") << false << listing + "2024-06-01";
    // Before any filter, the filter heading takes the text and month in the controls at export
    // time: 李, June.
    QTest::addRow("filter before any filter") << QStringLiteral("run") << true << li + "2024-06-01";
    QTest::addRow("filter after a filter") << QStringLiteral("run,filter") << true << zhang + "2024-05-01";
    // The listing runs again for another month; the filter result still holds the rows of May.
    QTest::addRow("filter, listing run again") << QStringLiteral("run,filter,run") << true << zhang + "2024-05-01";
    // Closing the panel forgets the earlier filter's conditions, so the heading returns to the
    // controls: 李, June.
    QTest::addRow("filter closed") << QStringLiteral("run,filter,close") << true << li + "2024-06-01";
}

// Conditions changed after a run: the listing's workbook still names the month of its rows, the filter
// result's the text and month it was filtered with. Before any run they name the controls as they stand.
void FrmCustomerListingTest::exportsNameTheRunsConditions()
{
    QFETCH(QString, steps);
    QFETCH(bool, filtered);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    auto *month = control<plat::DatePicker>(w, "DTPicker1");
    auto *text = control<QLineEdit>(w, "Text1");
    // The filter panel is opened up front, so the filter and export steps work on a shown panel.
    control<QPushButton>(w, "Command7")->click();
    QStringList expectedBoxes;
    bool ran = false;
    for (const QString &step : steps.split(u',', Qt::SkipEmptyParts)) {
        if (step == u"run") {
            // The first run lists May and any later run June, so a repeated run changes the listed
            // month.
            runFor({ "L1", "L2" }, ran ? QDate(2024, 6, 1) : QDate(2024, 5, 1));
            QVERIFY(grid("Grid1").rows() > 2);
            ran = true;
        } else if (step == u"refused") {
            month->setValue(QDate(2024, 6, 1));
            tick({});
            control<QPushButton>(w, "Command1")->click();
            expectedBoxes << QStringLiteral("请选择统计楼域！");
        } else if (step == u"failing") {
            month->setValue(QDate(2024, 6, 1));
            // With 室表 renamed the run fails; the table is renamed back straight away, and the one
            // new box's text joins the expected ones.
            QVERIFY2(m_db.exec(QStringLiteral("ALTER TABLE 室表 RENAME TO 室表暂存")), qPrintable(m_db.lastError()));
            control<QPushButton>(w, "Command1")->click();
            QVERIFY2(m_db.exec(QStringLiteral("ALTER TABLE 室表暂存 RENAME TO 室表")), qPrintable(m_db.lastError()));
            QCOMPARE(boxes.calls().size(), expectedBoxes.size() + 1);
            expectedBoxes << boxes.texts().last();
        } else if (step == u"filter") {
            text->setText(QStringLiteral("张"));
            control<QPushButton>(w, "Command6")->click();
            QVERIFY(grid("Grid2").rows() > 2);
        } else if (step == u"close") {
            control<QPushButton>(w, "Command4")->click();
            control<QPushButton>(w, "Command7")->click();
        }
    }
    // The conditions change only after the steps, so the heading shows whether the export used the
    // run's conditions or the controls'.
    month->setValue(QDate(2024, 6, 1));
    text->setText(QStringLiteral("李"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.xlsx"));
    // exportedHeading performs the click and returns the heading for path in the same "title /
    // title / period" form.
    QCOMPARE(exportedHeading([&] { control<QPushButton>(w, filtered ? "Command5" : "Command2")->click(); }, path),
        heading);
    QCOMPARE(boxes.texts(), expectedBoxes);
}

// 楼表 is renamed only while the window loads, so loading its buildings fails.
void FrmCustomerListingTest::loadErrorKeepsTheNodesAdded()
{
    plat::MsgBoxRecorder boxes;
    QVERIFY2(m_db.exec(QStringLiteral("ALTER TABLE 楼表 RENAME TO 楼表旧")), qPrintable(m_db.lastError()));
    Frm客户信息一览表 *w = open();
    QVERIFY2(m_db.exec(QStringLiteral("ALTER TABLE 楼表旧 RENAME TO 楼表")), qPrintable(m_db.lastError()));
    // One box, titled with the executable's name; the office node added before the failure stays,
    // and the month is still set.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("读取楼宇")));
    QCOMPARE(boxes.calls().first().style, plat::mb::Information);
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    auto *tree = control<plat::CheckTree>(w, "TreeView2");
    QCOMPARE(tree->count(), 1);
    QCOMPARE(tree->node(1).key(), QStringLiteral("QC1"));
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1")->value(), QDate(2024, 5, 1));
}

// Checks the twips layout: a 285 left margin, a 3375-wide condition panel, the title above the
// grid and the status bar below.
void FrmCustomerListingTest::layoutAndPanelToggle()
{
    Frm客户信息一览表 *w = open();
    // The status bar's height converted to twips, taken off the heights below.
    const double sb = plat::Twips::fromPixels(control<plat::StatusPanels>(w, "StatusBar1")->sizeHint().height());
    const double W = w->scaleWidth();
    const double H = w->scaleHeight();
    auto *panel = control<QWidget>(w, "Picture3");
    auto *grid1 = gridWidget(w, "Grid1");
    auto *title = control<QLabel>(w, "Label5");
    auto *tree = control<plat::CheckTree>(w, "TreeView2");
    auto *buttons = control<QWidget>(w, "Picture1");
    const double titleHeight = TwipsPlacer::height(title);
    auto near = [](double a, double b) { return qAbs(a - b) < 1; };
    QVERIFY(near(TwipsPlacer::left(panel), 285));
    QVERIFY(near(TwipsPlacer::top(panel), 0));
    QVERIFY(near(TwipsPlacer::height(panel), H - sb));
    // With the panel shown, the grid and title start after the margin plus the panel (285 + 3375)
    // and fill the rest of the width.
    QVERIFY(near(TwipsPlacer::left(grid1), 285 + 3375));
    QVERIFY(near(TwipsPlacer::top(grid1), 5 + titleHeight));
    QVERIFY(near(TwipsPlacer::width(grid1), W - 3375 - 285));
    QVERIFY(near(TwipsPlacer::height(grid1), H - titleHeight - sb));
    QVERIFY(near(TwipsPlacer::left(title), 285 + 3375));
    QVERIFY(near(TwipsPlacer::width(title), W - 3375 - 285));
    QVERIFY(near(TwipsPlacer::height(tree), H - TwipsPlacer::height(buttons) - 600));
    QVERIFY(near(TwipsPlacer::top(buttons), TwipsPlacer::top(tree) + TwipsPlacer::height(tree)));

    // Grid2 follows only the toggle.
    auto *grid2 = gridWidget(w, "Grid2");
    const QString before = geometry(grid2);
    // Label6_Click hides the panel and switches the label to 显示; the grid and title move to the
    // margin and Grid2 takes Grid1's place.
    w->Label6_Click();
    QVERIFY(panel->isHidden());
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("显示"));
    QVERIFY(near(TwipsPlacer::left(grid1), 285));
    QVERIFY(near(TwipsPlacer::width(grid1), W - 285));
    QVERIFY(near(TwipsPlacer::left(title), 285));
    QCOMPARE(geometry(grid2), geometry(grid1));
    QVERIFY(geometry(grid2) != before);
    QVERIFY(near(TwipsPlacer::height(tree),
        TwipsPlacer::height(panel) - TwipsPlacer::top(tree) - TwipsPlacer::height(buttons) - 200));
    // A later resize moves Grid1 but not Grid2; only the toggle places Grid2.
    w->resize(1000, 700);
    QVERIFY(near(TwipsPlacer::width(grid1), w->scaleWidth() - 285));
    QVERIFY(geometry(grid2) != geometry(grid1));
    w->Label6_Click();
    QVERIFY(!panel->isHidden());
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("隐藏"));
    QVERIFY(near(TwipsPlacer::left(grid1), 285 + 3375));

    // Too small for the grid: the sizes it cannot take are skipped, the rest still placed.
    w->resize(100, 30);
    QVERIFY(near(TwipsPlacer::left(grid1), 285 + 3375));
}

void FrmCustomerListingTest::longNamesLeaveColumnsToScroll_data()
{
    QTest::addColumn<QSize>("runAt");
    QTest::addRow("run at 1024 × 768") << QSize(1024, 768);
    // Widened while the main window is large, then the main window shrinks under the listing.
    QTest::addRow("run at 1920 × 1080, shown at 1024 × 768") << QSize(1920, 1080);
}

void FrmCustomerListingTest::longNamesLeaveColumnsToScroll()
{
    // A customer of 24 characters and a location of 30, maximised in a 1024 × 768 main window: the four
    // frozen columns leave the scrolling ones room, the last column scrolls into view, and the long
    // texts end in "…" with their whole text as tool tip; so in the filter's grid.
    QFETCH(QSize, runAt);
    // left() cuts the names to exact lengths of 24 and 30 characters, which the next two lines
    // check.
    const QString customer = QStringLiteral("沧澜云湾新区青禾远帆商贸发展有限公司第一分公司总部").left(24);
    const QString location
        = QStringLiteral("沧澜市云湾新区青禾大道一千号远帆星河大厦二十八层二八零一至二八零六室").left(30);
    QCOMPARE(customer.size(), 24);
    QCOMPARE(location.size(), 30);
    QVERIFY2(m_db.exec(QStringLiteral("UPDATE 合同信息 SET 对方单位 = '%1', 座落 = '%2' WHERE 合同编号 = 'HT05'")
                           .arg(customer, location)),
        qPrintable(m_db.lastError()));
    // Restores HT05's name and location when the test ends, even after a failed check.
    const auto restore = qScopeGuard([this] {
        m_db.exec(
            QStringLiteral("UPDATE 合同信息 SET 对方单位 = '李四商行', 座落 = '二号楼201' WHERE 合同编号 = 'HT05'"));
    });
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    openIn(main, runAt);
    runFor({ "L2" }, QDate(2024, 5, 1));
    control<QPushButton>(m_window, "Command7")->click();
    // Filtering on the first four characters of the long name puts HT05 into Grid2 as well.
    control<QLineEdit>(m_window, "Text1")->setText(customer.left(4));
    control<QPushButton>(m_window, "Command6")->click();
    QVERIFY(waitfor::idle());
    // Shrinks the main window under the listing; for the 1920 × 1080 row this comes after the run
    // widened the columns.
    main.resize(1024, 768);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    // The filter's grid follows the listing's place and size through the main window's shrinking.
    for (const QString &name : { QStringLiteral("Grid1"), QStringLiteral("Grid2") }) {
        plat::GridWidget *w = gridWidget(m_window, name);
        const plat::GridStore &g = w->store();
        QCOMPARE(g.textMatrix(1, 2), customer);
        QCOMPARE(g.textMatrix(1, 3), location);
        QVERIFY(!w->isHidden());
        // Column 4, the first scrolling one, is visible before any scrolling; at the scroll bar's
        // maximum, column 15, the last, is visible.
        QVERIFY2(w->colIsVisible(4), qPrintable(name));
        QScrollBar *h = w->horizontalScrollBar();
        h->setValue(h->maximum());
        QVERIFY2(w->colIsVisible(15), qPrintable(name));
        for (int c : { 2, 3 }) {
            // Columns 2 and 3 show the long texts ending in "…", and the cell's tool tip carries
            // the whole text.
            QVERIFY2(w->cellShownText(1, c).endsWith(QChar(u'…')), qPrintable(w->cellShownText(1, c)));
            QCOMPARE(w->cellToolTip(1, c), g.textMatrix(1, c));
        }
    }

    // The fit check takes the shortened names, which read whole in their tool tips, but not a cut row
    // number.
    control<QPushButton>(m_window, "Command4")->click(); // the filter closed: the listing shows
    plat::GridWidget *grid1 = gridWidget(m_window, "Grid1");
    // Scrolls the listing so column 4 is its first scrolling column before the fit check.
    grid1->setLeftCol(4);
    QVERIFY(waitfor::idle());
    const QWidget *port = main.mdiArea()->viewport();
    // The MDI viewport's rectangle in the window's coordinates, the area the fit check treats as
    // visible.
    const QRect view(m_window->mapFrom(port, QPoint(0, 0)), port->size());
    QCOMPARE(textfit::cutGridCells(*grid1, m_window, view).size(), 0);
    // A seven-digit number forced into a 300-wide column 0 must be reported as the only cut text.
    grid1->store().setTextMatrix(1, 0, QStringLiteral("1234567"));
    grid1->store().setColWidth(0, 300);
    QVERIFY(waitfor::idle());
    const QList<textfit::CutText> cut = textfit::cutGridCells(*grid1, m_window, view);
    QCOMPARE(cut.size(), 1);
    QCOMPARE(cut.first().text, QStringLiteral("1234567"));
}

void FrmCustomerListingTest::narrowWindowsShowEveryFigureWhole_data()
{
    QTest::addColumn<QSize>("mainSize");
    // Each row gives the main window's new size and whether the long names must be shortened
    // there.
    QTest::addColumn<bool>("restored"); // the listing restored to its design size, else maximised
    QTest::addColumn<bool>("shortened"); // the long names end in "…"
    QTest::addRow("main window 800 × 600") << QSize(800, 600) << false << true;
    QTest::addRow("main window 830 × 650") << QSize(830, 650) << false << true;
    QTest::addRow("main window 900 × 650") << QSize(900, 650) << false << true;
    QTest::addRow("restored to its design size") << QSize(1024, 768) << true << true;
    QTest::addRow("main window 1920 × 1080") << QSize(1920, 1080) << false << false;
}

void FrmCustomerListingTest::narrowWindowsShowEveryFigureWhole()
{
    // Filtered at 1024 × 768, then the main window changes, with the condition panel shown: the filter
    // result stays over the listing, in its place and size, and in both grids every figure column and
    // the total scroll into view whole, while the long names give way and read whole as tool tips.
    QFETCH(QSize, mainSize);
    QFETCH(bool, restored);
    QFETCH(bool, shortened);
    const QString customer = QStringLiteral("沧澜云湾新区青禾远帆商贸发展有限公司第一分公司总部").left(24);
    const QString location
        = QStringLiteral("沧澜市云湾新区青禾大道一千号远帆星河大厦二十八层二八零一至二八零六室").left(30);
    // Raises HT05's 合同金额 and 固定金额 so the figure columns need wider cells than the fixture gives
    // them.
    QVERIFY2(m_db.exec(QStringLiteral("UPDATE 合同信息 SET 对方单位 = '%1', 座落 = '%2', 合同金额 = 1234567.89 "
                                      "WHERE 合同编号 = 'HT05'")
                           .arg(customer, location)),
        qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(QStringLiteral("UPDATE 合同收费标准设置 SET 固定金额 = 246008.35 WHERE 合同编号 = 'HT05'")),
        qPrintable(m_db.lastError()));
    // Puts back HT05's name, location and both amounts when the test ends.
    const auto restore = qScopeGuard([this] {
        m_db.exec(QStringLiteral("UPDATE 合同信息 SET 对方单位 = '李四商行', 座落 = '二号楼201', 合同金额 = 9600 "
                                 "WHERE 合同编号 = 'HT05'"));
        m_db.exec(QStringLiteral("UPDATE 合同收费标准设置 SET 固定金额 = 640 WHERE 合同编号 = 'HT05'"));
    });
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    openIn(main, QSize(1024, 768));
    runFor({ "L1", "L2" }, QDate(2024, 5, 1));
    control<QPushButton>(m_window, "Command7")->click();
    control<QLineEdit>(m_window, "Text1")->setText(customer.left(4));
    control<QPushButton>(m_window, "Command6")->click();
    QVERIFY(waitfor::idle());
    auto *filterPanel = control<QWidget>(m_window, "Picture4");
    // The filter panel's place before the resize, compared after it.
    const QString panelPlace = geometry(filterPanel);

    main.resize(mainSize);
    if (restored)
        m_window->subWindow()->showNormal();
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QVERIFY(!control<QWidget>(m_window, "Picture3")->isHidden());
    plat::GridWidget *grid1 = gridWidget(m_window, "Grid1");
    plat::GridWidget *grid2 = gridWidget(m_window, "Grid2");
    QVERIFY(!grid2->isHidden());
    QCOMPARE(geometry(grid2), geometry(grid1));
    QCOMPARE(geometry(filterPanel), panelPlace); // 筛选 alone places the filter panel

    const QWidget *area = main.mdiArea()->viewport();
    // Grid2 is checked first while the filter shows; Command4 then closes the filter before Grid1
    // is checked.
    for (plat::GridWidget *w : { grid2, grid1 }) {
        if (w == grid1)
            control<QPushButton>(m_window, "Command4")->click(); // the filter closed: the listing shows
        QVERIFY(waitfor::idle());
        const plat::GridStore &g = w->store();
        const int totalRow = g.rows() - 1;
        QCOMPARE(g.textMatrix(totalRow, 1), QStringLiteral("合计"));
        // Grid2 holds only HT05, so its total is 246008.35; Grid1 adds HT01's and HT04's 3060.70
        // for 249069.05.
        QCOMPARE(g.textMatrix(totalRow, units::ListingAmountCol),
            w == grid2 ? QStringLiteral("246008.35") : QStringLiteral("249069.05"));
        int customerRow = 1;
        // Finds the row of the long customer name; the filter makes sure such a row exists.
        while (g.textMatrix(customerRow, 2) != customer)
            ++customerRow;
        QVERIFY(w->horizontalScrollBar()->maximum() > 0);
        for (int c = g.fixedCols(); c < g.cols(); ++c) {
            if (g.colAlignment(c) != plat::align::RightCenter)
                continue; // the figure columns
            // Each right-aligned column is scrolled to, then its header and its cells in the
            // customer row and the total row must lie whole inside the MDI viewport.
            w->horizontalScrollBar()->setValue(c);
            QVERIFY(waitfor::idle());
            const QString where
                = QStringLiteral("%1 column %2 at leftCol %3: ").arg(w->objectName()).arg(c).arg(w->leftCol());
            QString wrong = textfit::cellNotWholeInView(*w, 0, c, area);
            QVERIFY2(wrong.isEmpty(), qPrintable(where + g.textMatrix(0, c) + QLatin1Char(' ') + wrong));
            for (int r : { customerRow, totalRow }) {
                // An empty cell has nothing to cut and is skipped.
                if (g.textMatrix(r, c).isEmpty())
                    continue;
                wrong = textfit::cellNotWholeInView(*w, r, c, area);
                QVERIFY2(wrong.isEmpty(), qPrintable(where + g.textMatrix(r, c) + QLatin1Char(' ') + wrong));
            }
        }
        // The frozen headers whole; the long names shortened, whole as their tool tips, where the grid is
        // narrow.
        for (int c = 0; c < g.fixedCols(); ++c) {
            const QString wrong = textfit::cellNotWholeInView(*w, 0, c, area);
            QVERIFY2(wrong.isEmpty(), qPrintable(g.textMatrix(0, c) + QLatin1Char(' ') + wrong));
        }
        // In the 1920 × 1080 case the names read whole; otherwise they end in "…" and carry the
        // whole text as a tool tip.
        for (int c : { 2, 3 }) {
            const QString shown = w->cellShownText(customerRow, c);
            if (!shortened) {
                QCOMPARE(shown, g.textMatrix(customerRow, c));
                continue;
            }
            QVERIFY2(shown.endsWith(QChar(u'…')), qPrintable(shown));
            QCOMPARE(w->cellToolTip(customerRow, c), g.textMatrix(customerRow, c));
        }
    }
}

void FrmCustomerListingTest::frozenNamesShareTheirRoom()
{
    // A location of 30 characters beside short customer names, maximised in an 800 × 600 main window:
    // the frozen names cannot all show whole. They give way together: while one is shortened, none
    // keeps room its texts do not fill, and the long location shows more than its first character.
    const QString location
        = QStringLiteral("沧澜市云湾新区青禾大道一千号远帆星河大厦二十八层二八零一至二八零六室").left(30);
    QVERIFY2(m_db.exec(QStringLiteral("UPDATE 合同信息 SET 座落 = '%1' WHERE 合同编号 = 'HT05'").arg(location)),
        qPrintable(m_db.lastError()));
    const auto restore = qScopeGuard(
        [this] { m_db.exec(QStringLiteral("UPDATE 合同信息 SET 座落 = '二号楼201' WHERE 合同编号 = 'HT05'")); });
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    openIn(main, QSize(800, 600));
    runFor({ "L1", "L2" }, QDate(2024, 5, 1));
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    // Saves a screenshot of the main window only when the environment variable is set.
    if (qEnvironmentVariableIsSet("ORV_SCREENSHOT_DIR"))
        main.grab().save(qEnvironmentVariable("ORV_SCREENSHOT_DIR") + QStringLiteral("/listing_800.png"));

    plat::GridWidget *w = gridWidget(m_window, "Grid1");
    const plat::GridStore &g = w->store();
    int locationRow = 1;
    // Finds the row holding the long location; the next check stops the test if there is none.
    while (locationRow < g.rows() && g.textMatrix(locationRow, 3) != location)
        ++locationRow;
    QVERIFY(locationRow < g.rows());
    // Per name column: the room it paints its texts in, what its widest text needs, and the texts it
    // shortens.
    QStringList shortened;
    QStringList roomy;
    for (int c = 1; c <= 3; ++c) {
        // The header cell's text box gives the width the column paints its texts in.
        const QRect box = w->cellTextRect(0, c);
        int widest = 0;
        for (int r = 0; r < g.rows(); ++r) {
            const QString text = g.textMatrix(r, c);
            // The widest text of the column across every row, the header included, measured in
            // each cell's own font.
            widest = std::max(widest, QFontMetrics(w->cellFont(r, c)).horizontalAdvance(text));
            if (!w->cellShownText(r, c).isEmpty() && w->cellShownText(r, c) != text)
                shortened << QStringLiteral("[%1] %2 as %3").arg(c).arg(text, w->cellShownText(r, c));
        }
        // A pixel for the rounding of the column's edges.
        if (box.width() > widest + 1)
            roomy << QStringLiteral("[%1] %2 px for texts of %3 px").arg(c).arg(box.width()).arg(widest);
    }
    // The check means something only if some name was shortened and no column then had spare room.
    QVERIFY2(!shortened.isEmpty(), "the names all fit: no giving way to check");
    QVERIFY2(roomy.isEmpty(), qPrintable(roomy.join(QStringLiteral("; ")) + QStringLiteral(" while ")
                                  + shortened.join(QStringLiteral("; "))));
    const QString shown = w->cellShownText(locationRow, 3);
    // More than two characters shows that the location kept more than its first character and the
    // "…".
    QVERIFY2(shown.endsWith(QChar(u'…')) && shown.size() > 2, qPrintable(shown));
    QCOMPARE(w->cellToolTip(locationRow, 3), location);
}

void FrmCustomerListingTest::longLocationLeavesContractNumbersWhole()
{
    // The demo listed in a maximised window of an 800 × 600 main window, one contract's location 33
    // characters long: the frozen names cannot all show whole. In the listing and in the filter's grid
    // every contract number reads whole, and the customers and locations share the rest evenly: a
    // name that needs no more than the long location's column reads whole.
    DemoDatabase demo;
    const demodb::DemoOptions options = demo.optionsFor(QDate(2024, 5, 15));
    QVERIFY(demo.open(options));
    // Reconnects to the fixture database and logs back in as D1 when the test ends, whatever
    // happened.
    const auto reopen = qScopeGuard([this] {
        m_db.openAsDbConnection();
        db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    });
    // Department 03 is used while the demo data is listed.
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    plat::Clock::setNow(QDateTime(options.today, QTime(10, 0)));
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    openMaximisedForAll(main, QSize(800, 600));
    // A QVERIFY failing inside a helper returns only from that helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    auto *run = control<QPushButton>(m_window, "Command1");
    run->click();
    plat::GridWidget *grid1 = gridWidget(m_window, "Grid1");
    QVERIFY(grid1->store().rows() > 20);
    // The first row's contract and customer: the long location goes on that contract, and the
    // filter looks for that customer.
    const QString contract = grid1->store().textMatrix(1, 1);
    const QString customer = grid1->store().textMatrix(1, 2);
    const QString location
        = QStringLiteral("沧澜市云湾新区青禾大道一千号远帆星河大厦二十八层二八零一至二八零六室").left(33);
    QCOMPARE(location.size(), 33);
    // A bound update gives the first row's contract the 33-character location; the run after it
    // picks that up.
    db::execute(db::SqlText(QStringLiteral("UPDATE 合同信息 SET 座落 = ? WHERE 合同编号 = ?"), { location, contract }),
        QStringLiteral("座落"));
    run->click();
    QCOMPARE(grid1->store().textMatrix(1, 3), location);
    control<QPushButton>(m_window, "Command7")->click();
    control<QLineEdit>(m_window, "Text1")->setText(customer);
    control<QPushButton>(m_window, "Command6")->click();
    plat::GridWidget *grid2 = gridWidget(m_window, "Grid2");
    QVERIFY(!grid2->isHidden());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    // Every row brought to the top in turn: the contract numbers, and the names an even share holds,
    // that do not read whole.
    const QWidget *area = main.mdiArea()->viewport();
    auto notWhole = [area](plat::GridWidget *w) {
        const plat::GridStore &g = w->store();
        struct Cut
        {
            int r;
            int c;
            QString why;
        };
        QList<Cut> cuts;
        int share = 0; // the long location's column: the widest a shortened name gets
        for (int r = g.fixedRows(); r < g.rows(); ++r) {
            w->setTopRow(r);
            // share is the widest text box column 3 gets over all rows; a shortened name below
            // that width counts as cut wrongly.
            share = std::max(share, w->cellTextRect(r, 3).width());
            for (int c = 1; c <= 3; ++c) {
                if (g.textMatrix(r, c).isEmpty())
                    continue;
                const QString why = textfit::cellNotWholeInView(*w, r, c, area);
                if (!why.isEmpty())
                    cuts << Cut { r, c, why };
            }
        }
        QStringList wrong;
        for (const Cut &cut : std::as_const(cuts)) {
            const QString text = g.textMatrix(cut.r, cut.c);
            // A pixel for the rounding of the columns' edges.
            if (cut.c == 1 || QFontMetrics(w->cellFont(cut.r, cut.c)).horizontalAdvance(text) < share)
                wrong << QStringLiteral("[%1,%2] %3: %4 (an even share: %5 px)")
                             .arg(cut.r)
                             .arg(cut.c)
                             .arg(text, cut.why)
                             .arg(share);
        }
        return wrong;
    };
    for (plat::GridWidget *w : { grid2, grid1 }) {
        if (w == grid1)
            control<QPushButton>(m_window, "Command4")->click(); // the filter closed: the listing shows
        const int locationRow = 1;
        QCOMPARE(w->store().textMatrix(locationRow, 3), location);
        // Polled until the location ends in "…" and until no wrong cut remains, so the layout has
        // time to settle.
        QVERIFY2(waitfor::until([w] { return w->cellShownText(locationRow, 3).endsWith(QChar(u'…')); }),
            qPrintable(w->objectName() + QLatin1Char(' ') + w->cellShownText(locationRow, 3)));
        QVERIFY2(waitfor::until([&] { return notWhole(w).isEmpty(); }),
            qPrintable(w->objectName() + QLatin1Char('\n') + notWhole(w).join(u'\n')));
    }
}

void FrmCustomerListingTest::contractNumbersStayWhole_data()
{
    QTest::addColumn<QSize>("mainSize");
    // Each string is an SQL update run against the demo database before the listing opens.
    QTest::addColumn<QStringList>("changes"); // made to the demo before the run
    QTest::addColumn<bool>("filtered"); // the filter's grid checked too, for the first row's customer

    // An empty name column has nothing to keep whole: it gives way to its header, not the codes.
    QTest::addRow("every location empty at 800 × 600")
        << QSize(800, 600) << QStringList { "UPDATE 合同信息 SET 座落 = NULL" } << true;
    QTest::addRow("customers and locations empty at 1024 × 768")
        << QSize(1024, 768) << QStringList { "UPDATE 合同信息 SET 座落 = NULL, 对方单位 = NULL" } << false;
    // Numbers longer than an even share of the frozen band beside long customers and locations: only
    // the window's naming of its code column keeps them whole.
    const QString longer = QStringLiteral("合同编号 = 合同编号 || '-商铺租赁-续签补充'");
    QTest::addRow("long numbers beside long names at 800 × 600")
        << QSize(800, 600)
        << QStringList { QStringLiteral("UPDATE 合同信息 SET %1, 对方单位 = 对方单位 || '商贸发展有限公司第一分公司', "
                                        "座落 = '沧澜市云湾新区青禾大道一千号远帆星河大厦' || 座落")
                             .arg(longer),
               QStringLiteral("UPDATE 合同收费标准设置 SET %1").arg(longer) }
        << true;
}

void FrmCustomerListingTest::contractNumbersStayWhole()
{
    // The demo listed in a maximised window: in the listing and in the filter's grid every contract
    // number reads whole, each row brought to the top in turn.
    QFETCH(QSize, mainSize);
    QFETCH(QStringList, changes);
    QFETCH(bool, filtered);
    DemoDatabase demo;
    const demodb::DemoOptions options = demo.optionsFor(QDate(2024, 5, 15));
    QVERIFY(demo.open(options));
    const auto reopen = qScopeGuard([this] {
        m_db.openAsDbConnection();
        db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    });
    for (const QString &change : std::as_const(changes))
        db::execute(db::SqlText(change), QStringLiteral("改动"));
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    plat::Clock::setNow(QDateTime(options.today, QTime(10, 0)));
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    openMaximisedForAll(main, mainSize);
    if (QTest::currentTestFailed())
        return;
    control<QPushButton>(m_window, "Command1")->click();
    plat::GridWidget *grid1 = gridWidget(m_window, "Grid1");
    QVERIFY(grid1->store().rows() > 20);
    QList<plat::GridWidget *> grids { grid1 };
    if (filtered) {
        control<QPushButton>(m_window, "Command7")->click();
        // Filters on the first row's customer, so Grid2 has rows to check.
        control<QLineEdit>(m_window, "Text1")->setText(grid1->store().textMatrix(1, units::ListingCustomerCol));
        control<QPushButton>(m_window, "Command6")->click();
        // Grid2 is put first so it is checked while the filter still shows it.
        grids.prepend(gridWidget(m_window, "Grid2"));
        QVERIFY(!grids.first()->isHidden());
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    const QWidget *area = main.mdiArea()->viewport();
    // Brings each data row to the top in turn and lists the contract cells that are not whole
    // inside the MDI viewport.
    auto cutNumbers = [area](plat::GridWidget *w) {
        const plat::GridStore &g = w->store();
        QStringList cut;
        for (int r = g.fixedRows(); r < g.rows(); ++r) {
            w->setTopRow(r);
            const QString why = textfit::cellNotWholeInView(*w, r, units::ListingContractCol, area);
            if (!why.isEmpty())
                cut << QStringLiteral("[%1] %2: %3").arg(r).arg(g.textMatrix(r, units::ListingContractCol), why);
        }
        return cut;
    };
    for (plat::GridWidget *w : std::as_const(grids)) {
        // The filter is closed before Grid1 is checked, only when it was opened.
        if (w == grid1 && filtered)
            control<QPushButton>(m_window, "Command4")->click(); // the filter closed: the listing shows
        QVERIFY(waitfor::idle());
        const QStringList cut = cutNumbers(w);
        QVERIFY2(cut.isEmpty(), qPrintable(w->objectName() + QLatin1Char('\n') + cut.join(u'\n')));
    }
}

void FrmCustomerListingTest::demoListing()
{
    // Lists the demo data for every office and checks that rows starting in May 2024 and a 20.00%
    // change both appear.
    DemoDatabase demo;
    demodb::DemoOptions options = demo.optionsFor(QDate(2024, 5, 15));
    QVERIFY(demo.open(options));
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    plat::Clock::setNow(QDateTime(options.today, QTime(10, 0)));
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    // Department 03 applies only while the window loads; the run afterwards is made as D1.
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    control<QPushButton>(w, "Command1")->click();
    const plat::GridStore &g = grid("Grid1");
    QVERIFY(g.rows() > 20);
    QCOMPARE(g.textMatrix(g.rows() - 1, 1), QStringLiteral("合计"));
    bool startsThisMonth = false;
    bool rise = false;
    for (int r = 1; r < g.rows() - 1; ++r) {
        // Column 6 is the contract start date and column 14 the 变动比例, read over the data rows
        // only.
        startsThisMonth = startsThisMonth || g.textMatrix(r, 6).startsWith(QLatin1String("2024-05"));
        rise = rise || g.textMatrix(r, 14) == QLatin1String("20.00%");
    }
    QVERIFY(startsThisMonth);
    QVERIFY(rise);

    control<QPushButton>(w, "Command7")->click();
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    control<QPushButton>(w, "Command6")->click();
    const plat::GridStore &g2 = grid("Grid2");
    QVERIFY(g2.rows() > 2);
    for (int r = 1; r < g2.rows() - 1; ++r)
        QVERIFY(g2.textMatrix(r, 2).contains(QStringLiteral("张")));
    QVERIFY(!gridWidget(w, "Grid2")->isHidden());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    // Reconnects to the fixture database for the tests that follow.
    QVERIFY(m_db.openAsDbConnection());
}

// Runs last: it takes the charge standards away.
void FrmCustomerListingTest::failingRunKeepsTheListing()
{
    plat::MsgBoxRecorder boxes;
    Frm客户信息一览表 *w = open();
    runFor({ "L2" }, QDate(2024, 5, 1));
    const QStringList listed = rowsOf(grid("Grid1"));
    QCOMPARE(listed, numbered({ HT05 }, "640.00"));
    // The charge-standard table is renamed and not renamed back, so every run after this one
    // fails.
    QVERIFY2(
        m_db.exec(QStringLiteral("ALTER TABLE 合同收费标准设置 RENAME TO 收费标准旧")), qPrintable(m_db.lastError()));
    runFor({ "L1", "L2" }, QDate(2024, 5, 1));
    // The failed run shows one box, titled with the executable's name, and leaves the earlier
    // listing in place.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("读取客户信息")));
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    QCOMPARE(rowsOf(grid("Grid1")), listed);
    // The run button is enabled again after the failure.
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
}

// Creates the application object and runs the slots in declaration order, which the tests' table
// changes depend on.
QTEST_MAIN(FrmCustomerListingTest)
#include "tst_frm_customer_listing.moc"
