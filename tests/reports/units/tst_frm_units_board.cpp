/*
 * Drives the units board window frm房源一览表 through Qt Test. Each test builds a board by picking an
 * office in Combo1, then clicks cells, the marker Picture3, its card Picture4, the colour options
 * and the statistics button. It checks the grid store, the labels, the geometry in twips and the
 * sibling stacking order. initTestCase loads the fixture database and fills the global login once;
 * init fixes the clock and cleanup deletes whatever window m_window still points at. The demo
 * tests switch to DemoDatabase, department 03 and a simulated small screen, and leaveDemo switches
 * back. Message boxes are caught by MsgBoxRecorder so that errors can be counted.
 */
#include "ControlLookup.h"
#include "GridPlaces.h"
#include "ControlReach.h"
#include "TextFit.h"
#include "ToolTipAt.h"
#include "DemoDatabase.h"
#include "TestDatabase.h"
#include "UnitsFixture.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/units/PiePanel.h"
#include "reports/units/frm房源一览表.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

using plat::TwipsPlacer;
using plat::VbColor;

namespace {

// Converts the widget's palette Window colour to a VbColor, so a background can be compared with
// the BGR numbers the window uses.
VbColor back(QWidget *w)
{
    return plat::vbcolor::fromQColor(w->palette().color(QPalette::Window));
}

// The store behind the board grid MSFlexGrid1, which holds the rows, texts, colours and merges
// that the tests check.
plat::GridStore &board(QWidget *w)
{
    return control<plat::GridWidget>(w, "MSFlexGrid1")->store();
}

// The text of the QLabel named `name` in the window.
QString label(QWidget *w, const QString &name)
{
    return control<QLabel>(w, name)->text();
}

// Clicks the middle of a cell of a grid widget.
void clickCell(plat::GridWidget *grid, int r, int c)
{
    // cellRectTwips gives the cell relative to the grid widget, in the same frame that
    // markerAndCard adds to the grid's left and top.
    const QRectF cell = plat::Twips::toPixels(grid->cellRectTwips(r, c));
    // The click goes to the viewport, so the viewport's offset inside the grid is subtracted; a
    // cell centred at (50, 20) in a viewport placed at (1, 1) is clicked at (49, 19).
    const QPoint at = cell.center().toPoint() - grid->viewport()->pos();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// All three channels at 255 in a BGR number, used for cells that carry no colour.
constexpr VbColor White = 16777215;

// The cell holds a unit and shows whole in the grid's viewport.
bool unitShowsWhole(const frm房源一览表 *w, const plat::GridWidget *grid, int r, int c)
{
    // unitCells runs parallel to the grid, row by row. With 21 columns, row 6 column 4 is index 6
    // × 21 + 4 = 130, the same index pickingAnOfficeBuildsTheBoard reads room 105 from.
    const size_t i = size_t(r) * size_t(grid->store().cols()) + size_t(c);
    // The size check comes first, so a grid larger than unitCells never indexes past its end. A
    // cell counts only if it has a positive UnitId and shown text, and its place from cellInView
    // lies inside the viewport's rectangle.
    return i < w->unitCells().size() && w->unitCells()[i].UnitId > 0 && !grid->store().textMatrix(r, c).isEmpty()
        && grid->viewport()->rect().contains(gridplace::cellInView(grid, r, c));
}

} // namespace

// Each private slot is one Qt Test function. A slot with a `_data` twin runs once per row that the
// twin adds, and init and cleanup wrap every one of those runs.
class FrmUnitsBoardTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. A failing check here stops the whole run.
    void initTestCase();
    // Runs before each test function and before each data row.
    void init();
    // Runs after each test function and data row, even one that failed.
    void cleanup();

    void loadFillsOfficesStatusAndLegends();
    void pickingAnOfficeBuildsTheBoard();
    void colourModesRepaintAndRebuild();
    void modesBeforeAnyOffice();
    void statisticsPanelsOpenAndClose();
    void lastPanelScrollsIntoViewWhole();
    // Adds the street rows; the test slot that follows runs once for each of them.
    void longAddressGivesWayToTheArea_data();
    void longAddressGivesWayToTheArea();
    void markerAndCard();
    void groundBesideTheBoardHidesMarkerAndCard_data();
    void groundBesideTheBoardHidesMarkerAndCard();
    void pressedUnitTakesTheMarker_data();
    void pressedUnitTakesTheMarker();
    void cardShowsLargeAmountsWhole_data();
    void cardShowsLargeAmountsWhole();
    void cardOfAUnitWithoutContract();
    void cardOfALowerRowStaysInTheWindow_data();
    void cardOfALowerRowStaysInTheWindow();
    void clampedCardStandsInFrontOfItsMarker_data();
    void clampedCardStandsInFrontOfItsMarker();
    void doubleClickOnAUnitOpensItsCard_data();
    void doubleClickOnAUnitOpensItsCard();
    void openCardStaysInFrontOfWhatShowsAfterIt_data();
    void openCardStaysInFrontOfWhatShowsAfterIt();
    void failingCardQueryIsReported();
    void buildErrorKeepsWindowUsable();
    void tinyWindowKeepsTheBoard();
    void buildWithoutResizeLeavesTheCard();
    void loadSkipsIncompleteRowsAndReportsFailures();
    void demoOfficeBoard();

private:
    // A fresh board window, shown at 15360 × 9000 twips. At the 15 twips per pixel these tests
    // assume (12000 twips give 800 pixels), that is 1024 × 600 pixels.
    frm房源一览表 *open();
    // Office 21 of the demo on a board maximised in `screen`; null, the test failed, where it is not.
    frm房源一览表 *openDemoBoard(DemoDatabase &demo, reach::SmallScreen &screen);
    // Back to the small estate after a demo board.
    void leaveDemo();
    // Sets Combo1 to the office whose item starts with `code` and a space. Picking an office
    // builds its board; if nothing matches, the selection stays as it was.
    void pick(const QString &code);

    // The fixture database for every test but the demo ones. leaveDemo,
    // loadSkipsIncompleteRowsAndReportsFailures and demoOfficeBoard reconnect to it afterwards.
    TestDatabase m_db;
    // A QPointer, so it reads null once the window is gone and cleanup's delete of data() does
    // nothing.
    QPointer<frm房源一览表> m_window;
};

void FrmUnitsBoardTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    // The fixture holds the offices C1 to C3, their buildings, units, contracts and legends that
    // the tests expect.
    QVERIFY2(m_db.exec(QString::fromUtf8(UnitsFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    // The window reads this global login. The status panels show the department name and the post
    // with the user name, and the office list follows DepartmentCode.
    db::LoginRecord &login = db::CurrentLogin();
    login.DepartmentCode = QStringLiteral("D1");
    login.DepartmentName = QStringLiteral("商业部");
    login.PostName = QStringLiteral("经理");
    login.UserName = QStringLiteral("张经理");
    db::CommercialSpecialRight() = true; // never widens this window's list
}

void FrmUnitsBoardTest::init()
{
    // Pins "now", so date-bound queries such as the rental status and the demo's current buildings
    // give the same board on every run.
    plat::Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(12, 0)));
}

void FrmUnitsBoardTest::cleanup()
{
    // The window is deleted here, not closed, so the next test's open() starts from a new
    // instance.
    delete m_window.data();
    plat::Clock::reset();
}

frm房源一览表 *FrmUnitsBoardTest::open()
{
    // The QPointer takes the window, which ties its lifetime to cleanup.
    m_window = new frm房源一览表;
    m_window->show();
    // The size is set after show(), so the window's resize handling runs with a known client area.
    m_window->setClientSizeTwips(15360, 9000);
    return m_window;
}

frm房源一览表 *FrmUnitsBoardTest::openDemoBoard(DemoDatabase &demo, reach::SmallScreen &screen)
{
    // QVERIFY returns void and cannot be used in a function returning a pointer. qVerify records
    // the failure against the given line, and `failed` returns true so that the caller can return
    // nullptr.
    const auto failed = [](bool ok, const char *what, int line) {
        return !QTest::qVerify(ok, what, "", __FILE__, line);
    };
    // Uses the same date as init's clock, so the demo data and the window agree on today.
    if (failed(demo.open(demo.optionsFor(QDate(2024, 5, 15))), "demo.open()", __LINE__))
        return nullptr;
    // The demo's offices belong to department 03; leaveDemo sets D1 back.
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    auto *w = new frm房源一览表;
    m_window = w;
    // The board becomes a child of the small screen's main window, which maximises it; the next
    // line waits for that before an office is picked.
    screen.main.addChild(w);
    if (failed(waitfor::until([&] { return w->frame()->isMaximized(); }), "the board maximised", __LINE__))
        return nullptr;
    // The board is built only after maximising, so its columns follow the small screen's width.
    pick(QStringLiteral("21"));
    return w;
}

void FrmUnitsBoardTest::leaveDemo()
{
    // Runs from a qScopeGuard, so it also runs when a check returns early. It deletes the demo
    // board, restores department D1 and reconnects the fixture database for the tests that follow.
    delete m_window.data();
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    m_db.openAsDbConnection();
}

void FrmUnitsBoardTest::pick(const QString &code)
{
    auto *combo = control<plat::ComboBox>(m_window, "Combo1");
    // The code plus a space keeps "C1" from matching an item such as "C10"; when several items
    // match, the last one stays selected.
    for (int i = 0; i < combo->listCount(); ++i) {
        if (combo->list(i).startsWith(code + QLatin1Char(' ')))
            combo->setListIndex(i);
    }
}

// Opening loads the office list, the status bar and the owner and customer legends, and selects no
// office.
void FrmUnitsBoardTest::loadFillsOfficesStatusAndLegends()
{
    frm房源一览表 *w = open();
    auto *combo = control<plat::ComboBox>(w, "Combo1");
    QStringList items;
    for (int i = 0; i < combo->listCount(); ++i)
        items << combo->list(i);
    QCOMPARE(items, QStringList({ "C1 南京路商场", "C2 淮海路写字楼", "C3 中山路商铺" }));
    // No office is selected on load, so no board is built yet.
    QCOMPARE(combo->listIndex(), -1);
    QCOMPARE(w->windowTitle(), QStringLiteral("房源一览表"));
    auto *status = control<plat::StatusPanels>(w, "StatusBar1");
    // Panels 1, 2 and 4 carry the caption, the department name and the post with the user, taken
    // from the login set in initTestCase.
    QCOMPARE(status->panelText(1), QStringLiteral("部门"));
    QCOMPARE(status->panelText(2), QStringLiteral(" 商业部"));
    QCOMPARE(status->panelText(4), QStringLiteral(" 经理 张经理"));

    // Colours are BGR numbers: 255 is red, 16711680 blue.
    QWidget *first = control<QWidget>(w, "Picture9(1)");
    // 255 in BGR is pure red, the colour of the first owner attribute, whose code sits in the
    // swatch's Tag.
    QCOMPARE(first->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(first->property("Tag").toString(), QStringLiteral("01"));
    QCOMPARE(label(w, "Label7(1)"), QStringLiteral("个人"));
    QCOMPARE(control<QWidget>(w, "Picture9(2)")->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(control<QWidget>(w, "Picture11(2)")->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(label(w, "Label7(0)"), QStringLiteral("无"));
    QLabel *none = control<QLabel>(w, "Label7(0)");
    // The legend is laid out in twips: the first swatch starts 120 twips after the right edge of
    // the label "无", and its label follows 55 twips after the swatch.
    QCOMPARE(TwipsPlacer::left(first), TwipsPlacer::left(none) + TwipsPlacer::width(none) + 120);
    QCOMPARE(TwipsPlacer::left(control<QLabel>(w, "Label7(1)")), TwipsPlacer::left(first) + TwipsPlacer::width(first) + 55);
    // The owner legend Picture8 shows only in owner colour mode.
    QVERIFY(!control<QWidget>(w, "Picture8")->isVisible());
    QCOMPARE(back(control<QWidget>(w, "Picture2(2)")), VbColor(9227773));
    // Statistics need a built board, so Command9 stays disabled until an office is picked.
    QVERIFY(!control<QPushButton>(w, "Command9")->isEnabled());
    // At 15360 twips wide the board has 21 columns; tinyWindowKeepsTheBoard shows that at 600
    // twips it falls to 1 but not to 0.
    QCOMPARE(w->boardCols(), 21);
}

void FrmUnitsBoardTest::pickingAnOfficeBuildsTheBoard()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C2"));
    const plat::GridStore &g = board(w);
    // Four building headers and their unit rows come to 10 rows for C2.
    QCOMPARE(g.rows(), 10);
    QCOMPARE(g.textMatrix(0, 20), QStringLiteral("空楼"));
    // The header row of a building merges all 21 columns, so every cell of row 0 holds the
    // building's name, column 20 included.
    QCOMPARE(g.mergedArea(0, 3), (plat::GridArea { 0, 0, 0, 20 }));
    // Header rows are 300 twips high and unit rows 650.
    QCOMPARE(g.rowHeight(0), 300);
    QCOMPARE(g.rowHeight(1), 650);
    QCOMPARE(g.cellBackColorAt(0, 0), VbColor(11451834));
    QCOMPARE(g.cellBackColorAt(1, 0), White);
    QCOMPARE(g.textMatrix(6, 0), QStringLiteral("101"));
    QCOMPARE(g.textMatrix(6, 4), QStringLiteral("105"));
    // The grid row keeps a number of its own in rowData, checked here as built.
    QCOMPARE(g.rowData(6), 12);
    QCOMPARE(g.colWidth(0), 700);
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid1")->isVisible());
    QVERIFY(control<QPushButton>(w, "Command9")->isEnabled());
    QVERIFY(!w->boardBusy());
    // One summary per building, the building without units included; the statistics strip makes
    // one panel from each.
    QCOMPARE(w->buildingSummaries().size(), size_t(4));
    // The same row-major index as unitShowsWhole: 6 × 21 + 4 = 130.
    QCOMPARE(w->unitCells()[size_t(6 * 21 + 4)].Room, QStringLiteral("105"));
}

void FrmUnitsBoardTest::colourModesRepaintAndRebuild()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    const plat::GridStore &g = board(w);
    // In status mode, unit 102 at (1, 1) takes the colour of its rental status.
    QCOMPARE(g.cellBackColorAt(1, 1), VbColor(9227773));

    // Setting the option runs the window's handler just as a click would.
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QVERIFY(control<QWidget>(w, "Picture8")->isVisible());
    QVERIFY(!control<QWidget>(w, "Picture10")->isVisible());
    // Owner mode colours each unit by its owner's attribute and leaves units without an owner
    // white.
    QCOMPARE(g.cellBackColorAt(1, 3), VbColor(255)); // YZ1, attribute 01
    QCOMPARE(g.cellBackColorAt(1, 5), VbColor(16711680)); // YZ2, attribute 02
    QCOMPARE(g.cellBackColorAt(1, 1), White);
    QCOMPARE(g.cellBackColorAt(1, 20), White);
    QCOMPARE(g.cellBackColorAt(0, 0), VbColor(11451834));
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("102"));
    // Returns the colour as a decimal string; a code missing from the legend gives white.
    QCOMPARE(w->YeZhuYanse(QStringLiteral("02")), QStringLiteral("16711680"));
    QCOMPARE(w->YeZhuYanse(QStringLiteral("99")), QStringLiteral("16777215"));

    control<plat::OptionButton>(w, "Option1(2)")->setValue(true);
    QVERIFY(!control<QWidget>(w, "Picture8")->isVisible());
    QVERIFY(control<QWidget>(w, "Picture10")->isVisible());
    // Customer mode repaints by the tenant's attribute and drops the owner colours.
    QCOMPARE(g.cellBackColorAt(1, 1), VbColor(65280)); // KH1, attribute 01
    QCOMPARE(g.cellBackColorAt(1, 5), VbColor(65535)); // KH2, attribute 02
    QCOMPARE(g.cellBackColorAt(1, 3), White); // owner colour gone
    QCOMPARE(w->KeHuYanse(QStringLiteral("01")), QStringLiteral("65280"));

    // Back to status: rebuilt from the database as of now.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 单元出租状态 SET 状态 = '自用' WHERE 单元ID = 101")));
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    QVERIFY(!control<QWidget>(w, "Picture10")->isVisible());
    QCOMPARE(g.cellBackColorAt(1, 0), VbColor(16761024));
    QCOMPARE(g.cellBackColorAt(1, 1), VbColor(9227773));
    // Restores the fixture row for later tests.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 单元出租状态 SET 状态 = '可出租' WHERE 单元ID = 101")));
}

void FrmUnitsBoardTest::modesBeforeAnyOffice()
{
    // Any message box raised while the recorder is alive is recorded instead of shown.
    plat::MsgBoxRecorder boxes;
    frm房源一览表 *w = open();
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QVERIFY(control<QWidget>(w, "Picture8")->isVisible());
    // With no office, a colour mode shows its legend but builds no rows.
    QCOMPARE(board(w).rows(), 0);
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    QCOMPARE(board(w).rows(), 0);
    QVERIFY(!control<QWidget>(w, "Picture8")->isVisible());
    QVERIFY(!w->boardBusy());
    // The colour options still answer after a build without an office.
    control<plat::OptionButton>(w, "Option1(2)")->setValue(true);
    QVERIFY(control<QWidget>(w, "Picture10")->isVisible());
    // No message box at all, so a build without an office is not treated as an error.
    QVERIFY(boxes.calls().isEmpty());
}

void FrmUnitsBoardTest::statisticsPanelsOpenAndClose()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C2"));
    auto *button = control<QPushButton>(w, "Command9");
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    // Height of the board in twips before the strip opens.
    const double fullHeight = TwipsPlacer::height(grid);
    button->click();
    QCOMPARE(button->text(), QStringLiteral("关闭统计信息"));
    QVERIFY(control<QWidget>(w, "Picture5")->isVisible());
    // The statistics strip takes 3735 twips from the board's height.
    QCOMPARE(TwipsPlacer::height(grid), fullHeight - 3735);
    auto *empty = control<units::PiePanel>(w, "Picture6(0)");
    QCOMPARE(empty->caption(), QStringLiteral("空楼总面积：0"));
    // A building with area 0 gets a pie without slices.
    QVERIFY(empty->slices().empty());
    const plat::GridStore &t0 = control<plat::GridWidget>(w, "MSFlexGrid2(0)")->store();
    QCOMPARE(t0.textMatrix(0, 1).trimmed(), QStringLiteral("建筑面积"));
    QCOMPARE(t0.textMatrix(2, 0), QStringLiteral("未出租"));
    QCOMPARE(t0.textMatrix(2, 1), QStringLiteral("0.00"));
    QCOMPARE(t0.textMatrix(2, 2), QStringLiteral("0.00%"));
    auto *third = control<units::PiePanel>(w, "Picture6(2)");
    // Panels stand 3465 twips apart from 60, so panel i starts at 60 + i × 3465 and the third,
    // index 2, at 6990.
    QCOMPARE(TwipsPlacer::left(third), 60.0 + 2 * 3465);
    QCOMPARE(third->caption(), QStringLiteral("九号楼总面积：80"));
    // Each panel carries its own table grid as a child.
    QCOMPARE(control<plat::GridWidget>(w, "MSFlexGrid2(2)")->parentWidget(), third);
    // Four buildings give panels 0 to 3 only.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Picture6(4)")));
    // Four panels fit the strip at 1024 pixels, so the scroll bar has nothing to scroll.
    QVERIFY(!control<QScrollBar>(w, "FlatScrollBar1")->isEnabled());

    // After a scroll, the next opening starts again at 60.
    w->FlatScrollBar1_Change(1);
    QCOMPARE(TwipsPlacer::left(empty), 30.0 - 3465);
    button->click();
    QCOMPARE(button->text(), QStringLiteral("统计信息"));
    QVERIFY(!control<QWidget>(w, "Picture5")->isVisible());
    // Closing gives the board its full height back.
    QCOMPARE(TwipsPlacer::height(grid), fullHeight);
    pick(QStringLiteral("C1"));
    button->click();
    QCOMPARE(TwipsPlacer::left(empty), 60.0);
    // C1 has one building, so its panels are rebuilt with a new caption and four slices.
    QCOMPARE(empty->caption(), QStringLiteral("南京路1号总面积：302.35"));
    QCOMPARE(empty->slices().size(), size_t(4));
    // The panels of the earlier four-building build are removed, and the wait allows that removal
    // to finish after the call returns.
    QVERIFY(waitfor::until([&] { return !w->findChild<QWidget *>(QStringLiteral("Picture6(1)")); }));

    // A new build closes the strip.
    pick(QStringLiteral("C2"));
    // A rebuild hides the strip and resets the button's text, so the next click opens it again.
    QVERIFY(!control<QWidget>(w, "Picture5")->isVisible());
    QCOMPARE(button->text(), QStringLiteral("统计信息"));
}

// In a strip too narrow for five panels, the scroll bar brings the last building's panel whole into
// view, also with five buildings or fewer; its range follows the strip's width as the window changes.
void FrmUnitsBoardTest::lastPanelScrollsIntoViewWhole()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C2")); // four buildings
    auto *button = control<QPushButton>(w, "Command9");
    auto *strip = control<QWidget>(w, "Picture5");
    auto *bar = control<QScrollBar>(w, "FlatScrollBar1");
    QWidget *last = nullptr;
    // The right edge of the last panel, in the strip's pixels.
    const auto lastRight = [&] { return last->geometry().right() + 1; };

    button->click();
    last = control<units::PiePanel>(w, "Picture6(3)");
    // 60 + 4 × 3465 = 13920 twips, about 928 pixels, is inside 1024.
    QVERIFY(lastRight() <= strip->width()); // four panels fit 1024 pixels
    QVERIFY(!bar->isEnabled());

    // Narrower: two panels and a part show.
    w->setClientSizeTwips(9000, 9000);
    // A resize hides an open strip.
    QVERIFY(!strip->isVisible());
    button->click();
    last = control<units::PiePanel>(w, "Picture6(3)");
    // The strip spans the whole client width.
    QCOMPARE(strip->width(), w->width());
    QVERIFY(lastRight() > strip->width());
    QVERIFY(bar->isEnabled());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->value(), 0);
    // At its maximum, the scroll must bring the last panel's right edge inside the strip without
    // moving its left edge below 0.
    bar->setValue(bar->maximum());
    QVERIFY2(lastRight() <= strip->width(), qPrintable(QStringLiteral("%1 > %2").arg(lastRight()).arg(strip->width())));
    QVERIFY(last->geometry().left() >= 0);
    // One step less leaves the last panel cut, so the maximum is the least value that shows it
    // whole.
    bar->setValue(bar->maximum() - 1);
    QVERIFY(lastRight() > strip->width()); // the least value that shows it
    // With a step of 3465 twips (231 pixels), two steps are needed here.
    QCOMPARE(bar->maximum(), 2);

    // Wider again, then a little narrower: the range follows each width.
    w->setClientSizeTwips(15360, 9000);
    button->click();
    // Back at full width, all four fit again and the bar is disabled.
    QVERIFY(!bar->isEnabled());
    last = control<units::PiePanel>(w, "Picture6(3)");
    QVERIFY(lastRight() <= strip->width());
    // At 800 pixels, one step is enough, and the bar starts again at 0.
    w->setClientSizeTwips(12000, 9000);
    button->click();
    QVERIFY(bar->isEnabled());
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->maximum(), 1);
    bar->setValue(1);
    last = control<units::PiePanel>(w, "Picture6(3)");
    QVERIFY(lastRight() <= strip->width());
}

void FrmUnitsBoardTest::longAddressGivesWayToTheArea_data()
{
    // 31 characters in the first row; the short street fits.
    QTest::addColumn<QString>("street"); // 地址1, followed by 字1 "1号"
    QTest::addColumn<bool>("fits");
    QTest::addRow("31 characters") << QStringLiteral("南京路步行街东段商业广场购物中心北区一号楼临街商铺东侧连廊") << false;
    QTest::addRow("short") << QStringLiteral("南京路") << true;
}

// The caption of a panel too narrow for it keeps "总面积：" and the figure whole and shortens the
// address with "…"; the tool tip holds the whole caption. A caption that fits shows as it is.
void FrmUnitsBoardTest::longAddressGivesWayToTheArea()
{
    QFETCH(QString, street);
    QFETCH(bool, fits);
    // The street of building L_ID 1 changes the address part of the caption; the scope guard puts
    // the fixture value back even when a check fails.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 楼表 SET 地址1 = '%1' WHERE L_ID = 1").arg(street)));
    const auto restore = qScopeGuard([this] { m_db.exec(QStringLiteral("UPDATE 楼表 SET 地址1 = '南京路' WHERE L_ID = 1")); });
    const QString address = street + QStringLiteral("1号");
    // The caption is the address followed by "总面积：" and the area.
    const QString whole = address + QStringLiteral("总面积：302.35");
    frm房源一览表 *w = open();
    // A narrower window gives narrower panels, so the long caption must be cut.
    w->setClientSizeTwips(12000, 8625); // 800 × 575 pixels
    pick(QStringLiteral("C1"));
    control<QPushButton>(w, "Command9")->click();
    auto *panel = control<units::PiePanel>(w, "Picture6(0)");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->caption(), whole);

    const QString shown = panel->shownCaption();
    const int room = panel->width() - 4; // the caption's margins
    // Whatever is shown must fit the panel's width less its margins.
    QVERIFY2(QFontMetrics(panel->font()).horizontalAdvance(shown) <= room,
             qPrintable(QStringLiteral("\"%1\" wider than %2 pixels").arg(shown).arg(room)));
    // Asks for the tool tip at a point over the caption area. Only a cut caption has a tip.
    const QString tip = toolTipAt(panel, QPoint(room / 2, panel->height() / 4));
    if (fits) {
        QCOMPARE(shown, whole);
        QCOMPARE(tip, QString());
    } else {
        // The cut removes only address characters: the tail "…总面积：302.35" stays whole.
        QVERIFY2(shown.endsWith(QStringLiteral("…总面积：302.35")), qPrintable(shown));
        const QString kept = shown.chopped(QStringLiteral("…总面积：302.35").size());
        // What stays before "…" is a non-empty start of the address.
        QVERIFY2(!kept.isEmpty() && address.startsWith(kept), qPrintable(shown));
        QCOMPARE(tip, whole);
    }
}

void FrmUnitsBoardTest::markerAndCard()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    auto *card = control<QWidget>(w, "Picture4");
    // A click on a unit cell moves the marker Picture3 onto that cell and shows its room in
    // Label3.
    clickCell(grid, 1, 1);
    QVERIFY(marker->isVisible());
    QCOMPARE(label(w, "Label3"), QStringLiteral("102"));
    const QRectF cell = grid->cellRectTwips(1, 1);
    // The marker covers the cell exactly: the grid's left and top in the window plus the cell's
    // offset, and the cell's width.
    QCOMPARE(TwipsPlacer::left(marker), TwipsPlacer::left(grid) + cell.left());
    QCOMPARE(TwipsPlacer::top(marker), TwipsPlacer::top(grid) + cell.top());
    QCOMPARE(TwipsPlacer::width(marker), cell.width());

    // A click on the marker opens the card Picture4 for the marked unit.
    QTest::mouseClick(marker, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(card->isVisible());
    // With room on the right, the card stands at the marker's right edge, level with its top.
    QCOMPARE(TwipsPlacer::left(card), TwipsPlacer::left(marker) + TwipsPlacer::width(marker));
    QCOMPARE(TwipsPlacer::top(card), TwipsPlacer::top(marker));
    QCOMPARE(label(w, "Label4(7)"), QStringLiteral("102"));
    QCOMPARE(label(w, "Label4(0)"), QStringLiteral("50"));
    QCOMPARE(label(w, "Label4(2)"), QStringLiteral("1"));
    QCOMPARE(label(w, "Label4(1)"), QStringLiteral("甲公司"));
    QCOMPARE(label(w, "Label4(5)"), QStringLiteral("【客户编号】  KH1"));
    QCOMPARE(label(w, "Label4(3)"), QString());
    QCOMPARE(label(w, "Label4(4)"), QStringLiteral("单元已出租"));
    QCOMPARE(label(w, "Label4(8)"), QStringLiteral("HT001"));
    QCOMPARE(label(w, "Label4(9)"), QStringLiteral("南京路102租赁"));
    QCOMPARE(label(w, "Label4(10)"), QStringLiteral("2023-01-01至2025-12-31"));
    QCOMPARE(label(w, "Label4(11)"), QStringLiteral("按月付款"));
    const plat::GridStore &charges = control<plat::GridWidget>(w, "MSFlexGrid3")->store();
    // The charge grid has a header row and three charge standards of contract HT001.
    QCOMPARE(charges.rows(), 4);
    QCOMPARE(charges.textMatrix(0, 2).trimmed(), QStringLiteral("收费时段"));
    QStringList first;
    for (int c = 0; c < 5; ++c)
        first << charges.textMatrix(1, c);
    // Columns are number, item, period, unit price and amount; the first standard leaves the
    // period empty.
    QCOMPARE(first, QStringList({ "1", "物业管理费", "", "8.5", "425.5" }));
    QCOMPARE(charges.textMatrix(3, 4), QStringLiteral("600"));

    // The card stays open over a scroll; the marker goes.
    emit grid->scrolled();
    QVERIFY(!marker->isVisible());
    QVERIFY(card->isVisible());
    // A header cell marks nothing and closes the card.
    clickCell(grid, 1, 6);
    QVERIFY(marker->isVisible());
    // A header row cell holds no unit, so it hides the marker and closes the card.
    clickCell(grid, 0, 3);
    QVERIFY(!marker->isVisible());
    QVERIFY(!card->isVisible());

    // A resize closes marker and card.
    clickCell(grid, 1, 6);
    // Clicking Label3 on the marker opens the card as a click on the marker does.
    QTest::mouseClick(control<QLabel>(w, "Label3"), Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(card->isVisible());
    // Unit 103 has a remark and the same rented status as 102, which shows that the labels are
    // refilled for each unit.
    QCOMPARE(label(w, "Label4(3)"), QStringLiteral("正在装修中"));
    QCOMPARE(label(w, "Label4(4)"), QStringLiteral("单元已出租"));
    // Any resize closes both.
    w->setClientSizeTwips(15000, 9000);
    QVERIFY(!marker->isVisible());
    QVERIFY(!card->isVisible());

    // Near the right edge the card goes to the marker's left, here no further than the window's left
    // edge.
    w->setClientSizeTwips(9000, 9000);
    clickCell(grid, 1, 9);
    QCOMPARE(label(w, "Label3"), QStringLiteral("110"));
    // Calls the marker's click handler directly instead of sending a click.
    w->Picture3_Click();
    // The marker's left is less than the card's 6555 twips, so the card placed to its left would
    // start before 0, and it is held at 0.
    QVERIFY(TwipsPlacer::left(marker) - 6555 < 0);
    QCOMPARE(TwipsPlacer::left(card), 0.0);
}

void FrmUnitsBoardTest::groundBesideTheBoardHidesMarkerAndCard_data()
{
    QTest::addColumn<QString>("where");
    QTest::addRow("below the rows") << "below";
    QTest::addRow("right of the columns") << "right";
}

void FrmUnitsBoardTest::groundBesideTheBoardHidesMarkerAndCard()
{
    QFETCH(QString, where);
    frm房源一览表 *w = open();
    // hand::Click sends input through the window system, so the window must be active first.
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    pick(QStringLiteral("C1"));
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    auto *card = control<QWidget>(w, "Picture4");
    // hand::Click and waitfor let events be handled as they come, not at once.
    hand::Click(grid->viewport(), gridplace::cell(grid, 1, 1)).click();
    QVERIFY(waitfor::until([&] { return marker->isVisible(); }));
    hand::Click(marker, QPoint(2, 2)).click();
    QVERIFY(waitfor::until([&] { return card->isVisible(); }));

    // A point of the viewport that no cell covers, below the last row or right of the last column.
    const QPoint at = where == u"below" ? gridplace::groundBelow(grid) : gridplace::groundRight(grid);
    QVERIFY(gridplace::isGround(grid, at));
    hand::Click(grid->viewport(), at).click();
    QVERIFY(waitfor::until([&] { return !marker->isVisible() && !card->isVisible(); }));
    QVERIFY(waitfor::idle());
    QVERIFY(!marker->isVisible());
    // Clicking the ground hides marker and card but leaves the grid's current cell on the unit.
    QCOMPARE(QList<int>({ grid->store().row(), grid->store().col() }), QList<int>({ 1, 1 }));
}

void FrmUnitsBoardTest::pressedUnitTakesTheMarker_data()
{
    // (-1, -1) stands for the ground below the rows.
    QTest::addColumn<QPoint>("pressed"); // (column, row)
    QTest::addColumn<QString>("released"); // "(column,row)" of another cell, "below" or "right" (the ground)
    QTest::addColumn<QString>("marked"); // the unit the marker shows, empty for none
    QTest::addRow("a unit released on a third") << QPoint(3, 1) << "6,1" << "104";
    // The press on 110 wins even when the release falls on 102, the unit already marked.
    QTest::addRow("a unit released on the one marked") << QPoint(9, 1) << "1,1" << "110";
    QTest::addRow("a unit released on the ground") << QPoint(8, 1) << "below" << "109";
    // The ground pressed marks nothing wherever it is released.
    QTest::addRow("the ground released on a unit") << QPoint(-1, -1) << "3,1" << "";
}

void FrmUnitsBoardTest::pressedUnitTakesTheMarker()
{
    // A unit marked, then a press on another unit released elsewhere: the marker goes to the unit
    // pressed.
    QFETCH(QPoint, pressed);
    QFETCH(QString, released);
    QFETCH(QString, marked);
    frm房源一览表 *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    pick(QStringLiteral("C1"));
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    hand::Click(grid->viewport(), gridplace::cell(grid, 1, 1)).click();
    QVERIFY(waitfor::until([&] { return marker->isVisible(); }));
    QCOMPARE(label(w, "Label3"), QStringLiteral("102"));

    // QPoint holds (column, row), so y() is the row passed to gridplace::cell.
    const QPoint from = pressed.y() < 0 ? gridplace::groundBelow(grid) : gridplace::cell(grid, pressed.y(), pressed.x());
    const QPoint to = released == u"below"
        ? gridplace::groundBelow(grid)
        : gridplace::cell(grid, released.section(u',', 1).toInt(), released.section(u',', 0, 0).toInt());
    QVERIFY(pressed.y() >= 0 || gridplace::isGround(grid, from));
    QVERIFY(released != u"below" || gridplace::isGround(grid, to));
    // Nothing may cover the press point, for example the marker, or the press would not reach the
    // viewport.
    QCOMPARE(w->childAt(grid->viewport()->mapTo(w, from)), grid->viewport());
    // Press and release go separately to two points, which is not a click on one cell.
    hand::Click(grid->viewport(), from).press();
    hand::Click(grid->viewport(), to).release();
    QVERIFY(waitfor::idle());

    QCOMPARE(marker->isVisible(), !marked.isEmpty());
    if (marked.isEmpty())
        return;
    QCOMPARE(label(w, "Label3"), marked);
    // The grid's current cell moves to the pressed cell, not to the one released on.
    QCOMPARE(QList<int>({ grid->store().row(), grid->store().col() }), QList<int>({ pressed.y(), pressed.x() }));
    const QRectF cell = grid->cellRectTwips(pressed.y(), pressed.x());
    QCOMPARE(TwipsPlacer::left(marker), TwipsPlacer::left(grid) + cell.left());
    QCOMPARE(TwipsPlacer::top(marker), TwipsPlacer::top(grid) + cell.top());
}

void FrmUnitsBoardTest::cardShowsLargeAmountsWhole_data()
{
    QTest::addColumn<QString>("amount");
    // Extra rows are charge standards beyond those the grid shows at once.
    QTest::addColumn<int>("extraRows"); // more standards than the grid shows: a vertical scroll bar
    QTest::newRow("seven characters") << "1015.36" << 0;
    QTest::newRow("seven characters, scrolled") << "428.08" << 6;
    QTest::newRow("ten characters, scrolled") << "1234567.89" << 6;
}

// The card's charge grid spans the card's width: its five columns fit it without a horizontal scroll
// bar and every amount, price and period shows whole.
void FrmUnitsBoardTest::cardShowsLargeAmountsWhole()
{
    QFETCH(QString, amount);
    QFETCH(int, extraRows);
    // QVERIFY2 inside a lambda returns only from the lambda; the test goes on.
    const auto exec = [this](const QString &sql) { QVERIFY2(m_db.exec(sql), qPrintable(m_db.lastError())); };
    // Swaps the fixed amount 600 of HT001's third standard for the row's amount.
    exec(QStringLiteral("UPDATE 合同收费标准设置 SET 固定金额 = %1 WHERE 合同编号 = 'HT001' AND 固定金额 = 600")
             .arg(amount));
    // Days 10 to 15 keep every date two-digit and on or after 2030-01-01, so the DELETE below
    // removes them all.
    for (int i = 0; i < extraRows; ++i)
        exec(QStringLiteral(
            "INSERT INTO 合同收费标准设置 (合同编号, 收费项目代号, 收费项目名称, 起始日期, 终止日期, 单价, "
            "固定金额) VALUES ('HT001', '01', '物业管理费', '2030-01-%1', '2030-12-31', 12.75, %2)")
                 .arg(i + 10)
                 .arg(amount));
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    QVERIFY(waitfor::idle()); // the window's first resize, which closes any card, is over
    clickCell(control<plat::GridWidget>(w, "MSFlexGrid1"), 1, 1);
    QTest::mouseClick(control<QWidget>(w, "Picture3"), Qt::LeftButton, {}, QPoint(2, 2));
    // The card has already loaded its rows, so the fixture can be restored at once while the
    // checks still see the changed data.
    exec(QStringLiteral("DELETE FROM 合同收费标准设置 WHERE 起始日期 >= '2030-01-01'"));
    exec(QStringLiteral("UPDATE 合同收费标准设置 SET 固定金额 = 600 WHERE 合同编号 = 'HT001' AND 固定金额 = %1")
             .arg(amount));

    auto *charges = control<plat::GridWidget>(w, "MSFlexGrid3");
    charges->grab(); // painted: the scroll bars follow the columns and rows
    QVERIFY(waitfor::idle());
    const plat::GridStore &g = charges->store();
    QVERIFY(charges->isVisible());
    // The header, the three fixture standards and the inserted ones.
    QCOMPARE(g.rows(), 4 + extraRows);
    // The inserted rows come last and carry the same amount.
    QCOMPARE(g.textMatrix(g.rows() - 1, 4), amount);
    // A range of zero means the columns fit the grid's width.
    QCOMPARE(charges->horizontalScrollBar()->maximum(), charges->horizontalScrollBar()->minimum());
    QVERIFY(!charges->horizontalScrollBar()->isVisible());
    QCOMPARE(charges->verticalScrollBar()->isVisible(), extraRows > 0);
    for (int c = 0; c < 5; ++c)
        QVERIFY2(charges->colIsVisible(c), qPrintable(QString::number(c)));
    // Lists each charge cell whose text is cut inside the window's rectangle; describe() puts them
    // in the failure message.
    const QList<textfit::CutText> cut = textfit::cutGridCells(*charges, w, w->rect());
    QStringList lines;
    for (const textfit::CutText &t : cut)
        lines << t.describe();
    QVERIFY2(cut.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
}

void FrmUnitsBoardTest::cardOfAUnitWithoutContract()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    clickCell(grid, 1, 1);
    // First fills the charge grid from 102's contract, so the next card must clear it.
    w->Picture3_Click();
    QCOMPARE(control<plat::GridWidget>(w, "MSFlexGrid3")->store().rows(), 4);
    clickCell(grid, 1, 8); // 109: rentable, no area, no contract
    w->Picture3_Click();
    // The fields of 109 replace those of 102; with no contract, the contract fields and the
    // customer name are empty.
    QCOMPARE(label(w, "Label4(0)"), QStringLiteral("0"));
    QCOMPARE(label(w, "Label4(4)"), QStringLiteral("单元可出租"));
    for (const char *name : { "Label4(8)", "Label4(9)", "Label4(10)", "Label4(11)", "Label4(1)" })
        QCOMPARE(label(w, name), QString());
    // The customer label keeps its prefix with an empty code.
    QCOMPARE(label(w, "Label4(5)"), QStringLiteral("【客户编号】  "));
    // Only the header row stays.
    QCOMPARE(control<plat::GridWidget>(w, "MSFlexGrid3")->store().rows(), 1);
    clickCell(grid, 1, 3); // 104: reserved, owned
    w->Picture3_Click();
    QCOMPARE(label(w, "Label4(4)"), QStringLiteral("业主自用"));
    // Unit 104 is reserved for its owner, whose name is shown in Label4(6).
    QCOMPARE(label(w, "Label4(6)"), QStringLiteral("陈一"));
}

void FrmUnitsBoardTest::cardOfALowerRowStaysInTheWindow_data()
{
    // The width and height of the main window's client area.
    QTest::addColumn<QSize>("inside"); // the inside of the maximised main window
    QTest::addColumn<bool>("narrow"); // a middle column's card does not fit on either side
    QTest::addRow("800 × 600") << QSize(800, 575) << true;
    QTest::addRow("1024 × 768") << QSize(1024, 743) << false;
}

// Maximised on a small screen, the demo's board has more rows than the card is high. The card of a
// unit in a lower row, which would stand with its bottom 800 twips below the marker's and so above
// the window, opens at the window's top; a middle column's card that fits on neither side opens at
// the window's left edge. A unit low enough keeps its card's bottom 800 twips below the marker's.
void FrmUnitsBoardTest::cardOfALowerRowStaysInTheWindow()
{
    QFETCH(QSize, inside);
    QFETCH(bool, narrow);
    // Runs leaveDemo on every exit, failed checks included.
    const auto restore = qScopeGuard([this] { leaveDemo(); });
    DemoDatabase demo;
    plat::MsgBoxRecorder boxes;
    reach::SmallScreen screen(inside);
    // Without the simulated screen, nothing below would be measured at the intended size.
    QVERIFY(screen.active);
    frm房源一览表 *w = openDemoBoard(demo, screen);
    QVERIFY(w);
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    auto *card = control<QWidget>(w, "Picture4");
    const plat::GridStore &g = grid->store();
    // The card's size in twips, which the window uses to place it.
    const double cardWidth = 6555;
    const double cardHeight = 6135;
    const double windowWidth = w->scaleWidth();
    const double windowHeight = w->scaleHeight();
    // The viewport's height in twips, the limit of rows in view.
    const double shown = plat::Twips::fromPixels(grid->viewport()->height());
    // The board must be taller than its view for rows low enough to matter.
    QVERIFY(grid->cellRectTwips(g.rows() - 1, 0).bottom() > shown);

    // Marks the unit, opens its card and gives the card's place with the marker's.
    struct Opened
    {
        QRectF marker;
        QPointF card;
    };
    // Marks the unit and opens its card, then returns the marker's rectangle and the card's
    // top-left, all in twips within the window.
    const auto open = [&](int r, int c) {
        clickCell(grid, r, c);
        QTest::mouseClick(marker, Qt::LeftButton, {}, QPoint(2, 2));
        return Opened { QRectF(TwipsPlacer::left(marker), TwipsPlacer::top(marker), TwipsPlacer::width(marker),
                            TwipsPlacer::height(marker)),
            QPointF(TwipsPlacer::left(card), TwipsPlacer::top(card)) };
    };
    // The same unit test as unitShowsWhole, without the viewport.
    const auto unitAt = [&](int r, int c) {
        const size_t i = size_t(r) * size_t(g.cols()) + size_t(c);
        return i < w->unitCells().size() && w->unitCells()[i].UnitId > 0 && !g.textMatrix(r, c).isEmpty();
    };

    int lowerRow = -1; // the lowest row whose card would stand above the window
    int lowestRow = -1; // the lowest row in view
    // Rows are checked from the top row in view until one runs past the viewport.
    for (int r = grid->topRow(); r < g.rows(); ++r) {
        const QRectF cell = grid->cellRectTwips(r, 0);
        if (cell.bottom() > shown)
            break;
        if (!unitAt(r, 0))
            continue;
        const double bottom = TwipsPlacer::top(grid) + cell.bottom();
        // Below the marker the card would pass the window's bottom, and lifted to end 800 twips
        // below the marker's bottom it would start above 0. In a window 8625 twips high, a marker
        // bottom at 5000 gives 11135 > 8625 and 5000 − 6135 + 800 = −335 < 0, so that row
        // qualifies; the last qualifying row is kept.
        if (bottom + cardHeight > windowHeight && bottom - cardHeight + 800 < 0)
            lowerRow = r;
        lowestRow = r;
    }
    QVERIFY2(lowerRow > 0, "no lower row whose card would stand above the window");

    const Opened lower = open(lowerRow, 0);
    QVERIFY(card->isVisible());
    QVERIFY(marker->isVisible());
    QVERIFY(lower.marker.top() + lower.marker.height() + cardHeight > windowHeight);
    QVERIFY(lower.marker.top() + lower.marker.height() - cardHeight + 800 < 0);
    // The card stays at the marker's right, but its top is held at the window's top.
    QCOMPARE(lower.card, QPointF(lower.marker.left() + lower.marker.width(), 0));
    QCOMPARE(card->geometry().top(), 0);
    // Saves a picture of the main window under the given name.
    reach::saveShot(&screen.main, QStringLiteral("unit card lower row %1x%2").arg(inside.width()).arg(inside.height()));

    // The lowest row: the card's bottom 800 twips below the marker's, however far down that is.
    const Opened lowest = open(lowestRow, 0);
    QVERIFY(lowest.marker.top() + lowest.marker.height() + cardHeight > windowHeight);
    QVERIFY(card->isVisible());
    QVERIFY(lowest.marker.bottom() - cardHeight + 800 >= 0);
    // Here 800 twips below the marker's bottom still starts inside the window, so the card is
    // lifted by that rule and not held at 0.
    QCOMPARE(lowest.card, QPointF(lowest.marker.right(), lowest.marker.bottom() - cardHeight + 800));

    // The last unit in view whose card passes the right edge, with the marker's left either beyond
    // the card's width (the card on its left, whole) or within it (a middle column: the card stops at
    // the window's left edge).
    const auto lastPassingRight = [&](bool middle) {
        // Scans every unit in view and keeps the last match.
        QPoint found(-1, -1);
        for (int r = grid->topRow(); r <= lowestRow; ++r) {
            for (int c = 0; c < g.cols(); ++c) {
                const QRectF cell = grid->cellRectTwips(r, c);
                const double left = TwipsPlacer::left(grid) + cell.left();
                // The card would pass the right edge, and whether the marker's left is below the
                // card's width decides between the whole-left case and the middle-column case.
                if (unitAt(r, c) && left + cell.width() + cardWidth > windowWidth && (left < cardWidth) == middle)
                    found = QPoint(c, r);
            }
        }
        return found;
    };
    const QPoint right = lastPassingRight(false);
    QVERIFY2(right.y() >= 0, "no unit near the right edge");
    const Opened nearRight = open(right.y(), right.x());
    QVERIFY(card->isVisible());
    // On the left side, the card ends where the marker starts.
    QCOMPARE(nearRight.card.x(), nearRight.marker.left() - cardWidth);

    const QPoint middle = lastPassingRight(true);
    // Only the 800-pixel screen has a column too wide on both sides.
    QCOMPARE(middle.y() >= 0, narrow);
    if (narrow) {
        const Opened opened = open(middle.y(), middle.x());
        QVERIFY(card->isVisible());
        QVERIFY(opened.marker.left() - cardWidth < 0);
        // Too little room on the left as well, so the card starts at the window's left edge.
        QCOMPARE(opened.card.x(), 0.0);
        reach::saveShot(
            &screen.main, QStringLiteral("unit card middle column %1x%2").arg(inside.width()).arg(inside.height()));
    }
    // Any message box during the run fails the row and prints its texts.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

void FrmUnitsBoardTest::clampedCardStandsInFrontOfItsMarker_data()
{
    QTest::addColumn<QSize>("inside"); // the inside of the maximised main window
    QTest::addColumn<bool>("pastLeft"); // beside the marker, the card would start left of the window
    QTest::addColumn<bool>("pastTop"); // beside the marker, the card would start above the window
    QTest::addColumn<bool>("cardInFront");
    // Each row asks for a unit whose card, placed beside the marker, passes the given edges. A
    // clamped card overlaps the marker only when it is held at the left edge.
    QTest::addRow("800, past the left edge") << QSize(800, 575) << true << false << true;
    QTest::addRow("800, past the left and top edges") << QSize(800, 575) << true << true << true;
    QTest::addRow("800, past the top edge") << QSize(800, 575) << false << true << false;
    QTest::addRow("800, beside its marker") << QSize(800, 575) << false << false << false;
    QTest::addRow("1024, past the top edge") << QSize(1024, 575) << false << true << false;
    QTest::addRow("1024, beside its marker") << QSize(1024, 575) << false << false << false;
}

// A card the window's edge moves onto its marker stands in front of it, so that the marker hides none
// of its fields; a card beside its marker leaves the marker in front, stacked last.
void FrmUnitsBoardTest::clampedCardStandsInFrontOfItsMarker()
{
    QFETCH(QSize, inside);
    QFETCH(bool, pastLeft);
    QFETCH(bool, pastTop);
    QFETCH(bool, cardInFront);
    const auto restore = qScopeGuard([this] { leaveDemo(); });
    DemoDatabase demo;
    plat::MsgBoxRecorder boxes;
    reach::SmallScreen screen(inside);
    QVERIFY(screen.active);
    frm房源一览表 *w = openDemoBoard(demo, screen);
    QVERIFY(w);
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    auto *card = control<QWidget>(w, "Picture4");
    const plat::GridStore &g = grid->store();
    // The card's size in twips.
    const QSizeF cardSize(6555, 6135);
    const QSizeF window(w->scaleWidth(), w->scaleHeight());
    // The viewport's area in twips, which a cell must lie inside to count as in view.
    const QRectF shown(0, 0, plat::Twips::fromPixels(grid->viewport()->width()),
                       plat::Twips::fromPixels(grid->viewport()->height()));

    // The first unit in view whose card, beside its marker, would start past the edges as the row asks;
    // the board scrolled down a row at a time until one shows.
    int row = -1;
    int col = -1;
    // Scrolls one row at a time until a unit matches the row's flags or the grid stops scrolling.
    for (int top = grid->topRow(); top < g.rows() && row < 0; ++top) {
        grid->setTopRow(top);
        // setTopRow had no effect, so the grid is at its end.
        if (grid->topRow() != top)
            break; // scrolled as far as it goes
        for (int r = top; r < g.rows() && row < 0; ++r) {
            for (int c = 0; c < g.cols() && row < 0; ++c) {
                const size_t i = size_t(r) * size_t(g.cols()) + size_t(c);
                const QRectF cell = grid->cellRectTwips(r, c);
                // Skips cells without a unit and cells not wholly in view.
                if (i >= w->unitCells().size() || w->unitCells()[i].UnitId <= 0 || g.textMatrix(r, c).isEmpty()
                    || !shown.contains(cell))
                    continue;
                // The cell moved into the window's frame, as the marker would stand.
                const QRectF m = cell.translated(TwipsPlacer::left(grid), TwipsPlacer::top(grid));
                // The same choice the window makes: to the marker's right, unless that passes the
                // right edge; then to its left, so a marker at 3000 to 6000 in a window 9000 wide
                // gives 3000 − 6555 = −3555, past the left edge.
                const double cardLeft
                    = m.right() + cardSize.width() > window.width() ? m.left() - cardSize.width() : m.right();
                // Below the marker's top, unless that passes the bottom; then ending 800 twips
                // below the marker's bottom.
                const double cardTop
                    = m.bottom() + cardSize.height() > window.height() ? m.bottom() - cardSize.height() + 800 : m.top();
                if ((cardLeft < 0) == pastLeft && (cardTop < 0) == pastTop) {
                    row = r;
                    col = c;
                }
            }
        }
    }
    QVERIFY2(row >= 0, "no unit in view for the row");
    clickCell(grid, row, col);
    QVERIFY(marker->isVisible());
    QTest::mouseClick(marker, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(card->isVisible());
    // A card moved onto its marker must overlap it, and one beside its marker must not.
    QCOMPARE(card->geometry().intersects(marker->geometry()), cardInFront);
    reach::saveShot(&screen.main, QStringLiteral("unit card %1").arg(QString::fromUtf8(QTest::currentDataTag())));

    // The shown siblings stacked above the card over its rectangle.
    const QObjectList siblings = w->children();
    QStringList above;
    // Collects the shown siblings after the card that overlap it, that is, those drawn over it.
    for (qsizetype k = siblings.indexOf(card) + 1; k < siblings.size(); ++k) {
        auto *sibling = qobject_cast<QWidget *>(siblings[k]);
        if (sibling && sibling->isVisible() && sibling->geometry().intersects(card->geometry()))
            above << sibling->objectName();
    }
    const QPoint markerMiddle = marker->geometry().center();
    // The top widget at the marker's middle tells which one the user sees there.
    QWidget *atMarker = w->childAt(markerMiddle);
    if (cardInFront) {
        QVERIFY2(above.isEmpty(), qPrintable(above.join(QLatin1Char(' '))));
        QVERIFY(atMarker && (atMarker == card || card->isAncestorOf(atMarker)));
    } else {
        // Beside its marker, the card stands behind the marker.
        QVERIFY(siblings.indexOf(marker) > siblings.indexOf(card));
        QVERIFY(atMarker && (atMarker == marker || marker->isAncestorOf(atMarker)));
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

void FrmUnitsBoardTest::doubleClickOnAUnitOpensItsCard_data()
{
    // A place among the rows in view.
    QTest::addColumn<int>("place"); // among the unit rows in view: 0 the top one, 1 the middle one, 2 the lowest
    QTest::addRow("top row") << 0;
    QTest::addRow("middle row") << 1;
    QTest::addRow("lowest row") << 2;
}

// The first click of a double click marks the unit and puts the marker under the pointer; the second
// press lands on the marker and opens the card. A single click only marks.
void FrmUnitsBoardTest::doubleClickOnAUnitOpensItsCard()
{
    QFETCH(int, place);
    const auto restore = qScopeGuard([this] { leaveDemo(); });
    DemoDatabase demo;
    plat::MsgBoxRecorder boxes;
    reach::SmallScreen screen(QSize(800, 575));
    QVERIFY(screen.active);
    frm房源一览表 *w = openDemoBoard(demo, screen);
    QVERIFY(w);
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    auto *card = control<QWidget>(w, "Picture4");
    const plat::GridStore &g = grid->store();
    QVERIFY(waitfor::idle()); // the board laid out in the maximised window

    // Rows where both the first and the second column hold a unit shown whole.
    QList<int> rows; // rows in view with two units at least
    for (int r = grid->topRow(); r < g.rows(); ++r) {
        if (unitShowsWhole(w, grid, r, 0) && unitShowsWhole(w, grid, r, 1))
            rows << r;
    }
    QVERIFY2(rows.size() >= 3, qPrintable(QString::number(rows.size())));
    // The first, middle or last of those rows, by the row's place.
    const int row = place == 0 ? rows.first() : place == 1 ? rows[rows.size() / 2] : rows.last();

    // Marks the second column first, so the double click starts on a cell that is not marked.
    hand::Click(grid->viewport(), gridplace::cell(grid, row, 1)).click();
    QVERIFY(waitfor::until([&] { return marker->isVisible() && label(w, "Label3") == g.textMatrix(row, 1); }));
    QVERIFY(waitfor::idle());
    // One click marks the unit but opens no card.
    QVERIFY(!card->isVisible());

    // The first click moves the marker under the pointer, so the second press falls on the marker.
    hand::Click(grid->viewport(), gridplace::cell(grid, row, 0)).doubleClick();
    QVERIFY(waitfor::until([&] { return card->isVisible(); }));
    QVERIFY(marker->isVisible());
    QCOMPARE(label(w, "Label3"), g.textMatrix(row, 0));
    // The card shows the room of the double-clicked unit, column 0 of that row.
    QCOMPARE(label(w, "Label4(7)"), w->unitCells()[size_t(row) * size_t(g.cols())].Room);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

void FrmUnitsBoardTest::openCardStaysInFrontOfWhatShowsAfterIt_data()
{
    // The control clicked once the card is open.
    QTest::addColumn<QString>("button"); // clicked once the card is open
    // The widget the click shows.
    QTest::addColumn<QString>("shown"); // what it shows over the board
    QTest::addRow("业主属性") << QStringLiteral("Option1(1)") << QStringLiteral("Picture8");
    QTest::addRow("租户属性") << QStringLiteral("Option1(2)") << QStringLiteral("Picture10");
    QTest::addRow("统计信息") << QStringLiteral("Command9") << QStringLiteral("Picture5");
}

// The card of a lower row stands at the window's top, over the strip of the attribute legends, and
// reaches down over the statistics strip. A legend or the strip shown while it is open stands behind
// the card and its marker, which keep their order.
void FrmUnitsBoardTest::openCardStaysInFrontOfWhatShowsAfterIt()
{
    QFETCH(QString, button);
    QFETCH(QString, shown);
    const auto restore = qScopeGuard([this] { leaveDemo(); });
    DemoDatabase demo;
    plat::MsgBoxRecorder boxes;
    reach::SmallScreen screen(QSize(800, 575));
    QVERIFY(screen.active);
    frm房源一览表 *w = openDemoBoard(demo, screen);
    QVERIFY(w);
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *marker = control<QWidget>(w, "Picture3");
    auto *card = control<QWidget>(w, "Picture4");
    auto *panel = control<QWidget>(w, shown);
    const plat::GridStore &g = grid->store();
    QVERIFY(waitfor::idle()); // the board laid out in the maximised window

    // The lowest unit of the first column in view whose card, its bottom 800 twips below the marker's,
    // would start above the window: it stands at the window's top.
    int row = -1;
    // Same rule as in cardOfALowerRowStaysInTheWindow with the card's 6135 twips; the lowest row
    // that matches is kept.
    for (int r = grid->topRow(); r < g.rows(); ++r) {
        const double bottom = TwipsPlacer::top(grid) + grid->cellRectTwips(r, 0).bottom();
        if (unitShowsWhole(w, grid, r, 0) && bottom + 6135 > w->scaleHeight() && bottom - 6135 + 800 < 0)
            row = r;
    }
    QVERIFY(row >= 0);
    hand::Click(grid->viewport(), gridplace::cell(grid, row, 0)).click();
    QVERIFY(waitfor::until([&] { return marker->isVisible(); }));
    hand::Click(marker, QPoint(2, 2)).click();
    QVERIFY(waitfor::until([&] { return card->isVisible(); }));
    // Its card stands at the window's top.
    QCOMPARE(card->geometry().top(), 0);
    const QObjectList &stack = w->children();
    // Kept so the check at the end can show that showing the panel did not swap card and marker.
    const bool markerInFront = stack.indexOf(marker) > stack.indexOf(card);

    auto *press = control<QWidget>(w, button);
    hand::Click(press, press->rect().center()).click();
    QVERIFY(waitfor::until([&] { return panel->isVisible(); }));
    QVERIFY(waitfor::idle());
    QVERIFY(card->isVisible());
    // Without an overlap, the stacking checks below would prove nothing.
    QVERIFY(panel->geometry().intersects(card->geometry()));
    reach::saveShot(&screen.main, QStringLiteral("unit card under %1").arg(QString::fromUtf8(QTest::currentDataTag())));

    // The shown siblings stacked above the card, or above the marker, where they overlap it.
    const auto coveredBy = [&](QWidget *under, QWidget *besides) {
        QStringList above;
        for (qsizetype k = stack.indexOf(under) + 1; k < stack.size(); ++k) {
            auto *sibling = qobject_cast<QWidget *>(stack[k]);
            if (sibling && sibling != besides && sibling->isVisible()
                && sibling->geometry().intersects(under->geometry()))
                above << sibling->objectName();
        }
        return above.join(QLatin1Char(' '));
    };
    // Neither card nor marker has anything over it; each is checked against the other separately.
    QCOMPARE(coveredBy(card, marker), QString());
    QCOMPARE(coveredBy(marker, card), QString());
    QCOMPARE(stack.indexOf(marker) > stack.indexOf(card), markerInFront);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

void FrmUnitsBoardTest::failingCardQueryIsReported()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    // Marks unit 102 before the charge table is taken away.
    clickCell(control<plat::GridWidget>(w, "MSFlexGrid1"), 1, 1);
    // Renaming the charge table makes the card's charge query fail.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 合同收费标准设置 RENAME TO 收费标准_停用")));
    plat::MsgBoxRecorder boxes;
    w->Picture3_Click();
    // The table gets its name back at once, so later tests are not affected even if a check below
    // fails.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 收费标准_停用 RENAME TO 合同收费标准设置")));
    // The failure is shown in one message box.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(control<QWidget>(w, "Picture4")->isVisible());
    // The card still opens and shows the unit and contract fields, which come from queries that
    // did not fail.
    QCOMPARE(label(w, "Label4(7)"), QStringLiteral("102"));
    QCOMPARE(label(w, "Label4(8)"), QStringLiteral("HT001"));
    // The failed query leaves only the header row.
    QCOMPARE(control<plat::GridWidget>(w, "MSFlexGrid3")->store().rows(), 1);
    // No override cursor is left set after the failure.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void FrmUnitsBoardTest::buildErrorKeepsWindowUsable()
{
    frm房源一览表 *w = open();
    // The status table is renamed, so the build run by pick() fails.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 单元出租状态 RENAME TO 状态_停用")));
    plat::MsgBoxRecorder boxes;
    pick(QStringLiteral("C1"));
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 状态_停用 RENAME TO 单元出租状态")));
    QCOMPARE(boxes.calls().size(), 1);
    // The message holds the phrase "错误，错误为：" and not the same word after a space.
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("错误，错误为：")));
    QVERIFY(!boxes.calls()[0].text.contains(QStringLiteral(" 错误")));
    // The busy flag is cleared on the error path, so later builds can run.
    QVERIFY(!w->boardBusy());
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid1")->isVisible());
    // No board was built, so statistics stay off.
    QVERIFY(!control<QPushButton>(w, "Command9")->isEnabled());
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QVERIFY(control<QWidget>(w, "Picture8")->isVisible());
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    // Once the table is back, status mode rebuilds the two rows of C1 without a new message.
    QCOMPARE(board(w).rows(), 2);
    QCOMPARE(boxes.calls().size(), 1);
}

void FrmUnitsBoardTest::tinyWindowKeepsTheBoard()
{
    plat::MsgBoxRecorder boxes;
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    // 600 twips is 40 pixels high; the board keeps its rows and columns and reports nothing.
    w->setClientSizeTwips(15360, 600);
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(board(w).rows(), 2);
    QCOMPARE(w->boardCols(), 21);
    w->setClientSizeTwips(600, 9000);
    // Too narrow for even one 700-twip column, the board still keeps one column.
    QCOMPARE(w->boardCols(), 1);
    // With one column, each of C1's ten units takes a row after the header, so room 110 lands in
    // row 10.
    QCOMPARE(board(w).textMatrix(10, 0), QStringLiteral("110"));
    QVERIFY(boxes.calls().isEmpty());
}

void FrmUnitsBoardTest::buildWithoutResizeLeavesTheCard()
{
    frm房源一览表 *w = open();
    pick(QStringLiteral("C1"));
    clickCell(control<plat::GridWidget>(w, "MSFlexGrid1"), 1, 1);
    w->Picture3_Click();
    pick(QStringLiteral("C2"));
    QVERIFY(!control<QWidget>(w, "Picture3")->isVisible());
    QVERIFY(control<QWidget>(w, "Picture4")->isVisible());
    QCOMPARE(label(w, "Label4(7)"), QStringLiteral("102"));
    control<QPushButton>(w, "Command7")->click();
    QVERIFY(!control<QWidget>(w, "Picture4")->isVisible());
}

void FrmUnitsBoardTest::loadSkipsIncompleteRowsAndReportsFailures()
{
    TestDatabase other;
    QVERIFY(other.exec(QString::fromUtf8(UnitsFixture)));
    // Foreign keys are off, so the owner legend table can be dropped and remade with NULLs.
    QVERIFY2(other.exec(QStringList {
                 QStringLiteral("PRAGMA foreign_keys = OFF"),
                 QStringLiteral("DROP TABLE 业主属性"),
                 QStringLiteral("CREATE TABLE 业主属性 (ID INTEGER, 编号 TEXT, 性质 TEXT, 颜色 INTEGER, LSH INTEGER)"),
                 QStringLiteral("INSERT INTO 业主属性 VALUES (1, '01', '个人', 255, 1)"),
                 QStringLiteral("INSERT INTO 业主属性 VALUES (2, '02', NULL, 65280, 2)"),
                 QStringLiteral("INSERT INTO 业主属性 VALUES (3, '03', '机关', NULL, 3)"),
                 QStringLiteral("INSERT INTO 业主属性 VALUES (4, NULL, '其他', 65280, 4)"),
                 QStringLiteral("INSERT INTO 业主属性 VALUES (5, '05', '外资', 16711680, 5)"),
                 QStringLiteral("ALTER TABLE 客户属性 RENAME TO 客户属性_停用"),
             }),
             qPrintable(other.lastError()));
    QVERIFY(other.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    frm房源一览表 *w = open();
    // The window has loaded from the other database, and the fixture is reconnected for the tests
    // that follow.
    QVERIFY(m_db.openAsDbConnection());
    QCOMPARE(boxes.calls().size(), 1); // the customer legend
    QCOMPARE(control<plat::ComboBox>(w, "Combo1")->listCount(), 3);
    QCOMPARE(control<QWidget>(w, "Picture9(1)")->property("Tag").toString(), QStringLiteral("01"));
    // The row with code 05 follows 01 directly, as the second swatch.
    QCOMPARE(control<QWidget>(w, "Picture9(2)")->property("Tag").toString(), QStringLiteral("05"));
    // No third swatch, since the three incomplete rows are skipped.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Picture9(3)")));
    // The failed customer legend makes no swatches.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Picture11(1)")));
}

void FrmUnitsBoardTest::demoOfficeBoard()
{
    DemoDatabase demo;
    demodb::DemoOptions options = demo.optionsFor(QDate(2024, 5, 15));
    QVERIFY(demo.open(options));
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    // The clock moves to the demo's day, which decides which buildings are current.
    plat::Clock::setNow(QDateTime(options.today, QTime(10, 0)));
    plat::MsgBoxRecorder boxes;
    frm房源一览表 *w = open();
    pick(QStringLiteral("21"));
    // The board was built with 03 already, so the login goes back to D1 for later tests.
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    const plat::GridStore &g = board(w);
    QStringList headers;
    for (int r = 0; r < g.rows(); ++r) {
        // Header rows are found by the header colour in column 0.
        if (g.cellBackColorAt(r, 0) == VbColor(11451834))
            headers << g.textMatrix(r, 0);
    }
    // Seven current buildings; numbers 9 and 10 after 5, the last one without units.
    QCOMPARE(headers.size(), 7);
    QCOMPARE(headers.mid(5), QStringList({ "南京西路150弄6号", "南京西路160弄7号" }));
    // The last building has no units, so the last row has no room in column 0.
    QCOMPARE(g.textMatrix(g.rows() - 1, 0), QString());
    QCOMPARE(w->buildingSummaries().size(), size_t(7));
    QCOMPARE(w->buildingSummaries()[6].TotalArea, 0.0);
    bool unitWithoutArea = false;
    for (const units::UnitCell &u : w->unitCells())
        unitWithoutArea = unitWithoutArea || (u.Room == QLatin1String("100") && u.Area == 0.0 && u.UnitId > 0);
    QVERIFY(unitWithoutArea);
    // The unit of a lease with charge standards shows them on its card.
    int row = -1;
    int col = -1;
    // Finds the first unit leased to customer KH003; break ends the columns, and row ≥ 0 ends the
    // rows.
    for (int r = 0; r < g.rows() && row < 0; ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            const size_t i = size_t(r) * size_t(g.cols()) + size_t(c);
            if (i < w->unitCells().size() && w->unitCells()[i].CustomerCode == QLatin1String("KH003")) {
                row = r;
                col = c;
                break;
            }
        }
    }
    QVERIFY(row >= 0);
    clickCell(control<plat::GridWidget>(w, "MSFlexGrid1"), row, col);
    w->Picture3_Click();
    // Its card shows at least one charge standard below the header.
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid3")->store().rows() > 1);
    control<QPushButton>(w, "Command9")->click();
    // Seven panels in a window 1024 pixels wide: the last stands whole three steps on, not two.
    QVERIFY(control<QScrollBar>(w, "FlatScrollBar1")->isEnabled());
    // Seven panels at a 3465-twip pitch need three steps before the last one fits in 1024 pixels.
    QCOMPARE(control<QScrollBar>(w, "FlatScrollBar1")->maximum(), 3);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    // Reconnects the fixture, as leaveDemo would.
    QVERIFY(m_db.openAsDbConnection());
}

// Creates the application object and runs every private slot in the order declared.
QTEST_MAIN(FrmUnitsBoardTest)
#include "tst_frm_units_board.moc"
