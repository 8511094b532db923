/*
 * Drives the personnel statistics window through Qt Test against a fixture database. Each test
 * logs in with a department and post, opens the window with open(), then clicks buttons, ticks
 * tree nodes and sets switches by object name, and checks the lists, grids, message boxes and
 * focus that result. The helpers in the anonymous namespace find controls by their form names, so
 * every test depends on those names. initTestCase loads the fixture once. init reconnects and pins
 * today's date. cleanup deletes the window, unloads the export form, and resets the printer
 * chooser and clock, so each test starts from the same state.
 */
#include "ControlLookup.h"
#include "ControlReach.h"
#include "TextFit.h"
#include "DemoDatabase.h"
#include "TestDatabase.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/print/RecordingSurface.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/personnel/frm人事统计信息.h"
#include "services/frmToExcel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using plat::TwipsPlacer;

namespace {

// Store of the first grid, which the tests call the roster. Before any run it holds a single row,
// and the tests read names from row 1 onward.
plat::GridStore &roster(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid1")->store(); }
// Store of the second grid. It starts with three rows, holds 人数 in row 1, column 3, and the tests
// read its data from row 2.
plat::GridStore &summary(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid2")->store(); }
// Department tree. Its nodes are addressed by index from 1 to count(), or by key such as "$0101".
plat::CheckTree *tree(QWidget *w) { return control<plat::CheckTree>(w, "TreeView1"); }
// Switch i of the Check1 control array. For example, switchOf(w, 10) finds the control named
// "Check1(10)", which scopeSwitching treats as the date-range switch.
plat::CheckBox *switchOf(QWidget *w, int i) { return control<plat::CheckBox>(w, QStringLiteral("Check1(%1)").arg(i)); }
// Scope option i. Option 0 starts selected; the tests use 1 for the run without a post and 2 for
// the departed scope.
plat::OptionButton *scope(QWidget *w, int i)
{
    return control<plat::OptionButton>(w, QStringLiteral("Option3(%1)").arg(i));
}
// List by number. List6 is the single-select age list and List9 the length-of-service brackets, as
// loadFillsThePanel reads them.
plat::ListBox *list(QWidget *w, int n) { return control<plat::ListBox>(w, QStringLiteral("List%1").arg(n)); }
// QPushButton::click emits clicked without mouse events or a focus change. Tests that care about
// focus use QTest::mouseClick or the keyboard instead.
void click(QWidget *w, const char *button) { control<QPushButton>(w, button)->click(); }

// Copies the entries in index order, so comparing with a QStringList checks their order as well as
// their content.
QStringList items(const plat::ListBox *l)
{
    QStringList out;
    for (int i = 0; i < l->listCount(); ++i)
        out << l->list(i);
    return out;
}

// Reads one column from row first to the end. First = 1 skips the roster's first row, first = 2
// skips the summary's two upper rows, and a store with rows() <= first gives an empty list.
QStringList column(const plat::GridStore &g, int first, int col)
{
    QStringList out;
    for (int r = first; r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

// A user's tick: the state changes, then the event.
void tick(QWidget *w, const QString &key, bool on)
{
    // A failing QVERIFY2 here returns only from this helper. The calling test goes on running but
    // is already marked failed.
    const plat::TreeNode node = tree(w)->nodeByKey(key);
    QVERIFY2(node, qPrintable(key));
    node.setChecked(on);
    emit tree(w)->nodeCheck(node);
}

// Walks nodes 1..count() in index order, so the expected key lists in tickSpreading follow the
// tree's order. It reads each node's checked state directly.
QStringList tickedKeys(QWidget *w)
{
    QStringList keys;
    for (int i = 1; i <= tree(w)->count(); ++i) {
        if (tree(w)->node(i).checked())
            keys << tree(w)->node(i).key();
    }
    return keys;
}

} // namespace

// Each private slot is a Qt Test function. A *_data slot supplies rows that QFETCH reads in the
// matching test, which then runs once per row with init and cleanup around each run.
class FrmStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsThePanel();
    void scopesByPermission_data();
    void scopesByPermission();
    void scopeSwitching();
    void tabGoesThroughEachSwitchsValues_data();
    void tabGoesThroughEachSwitchsValues();
    void conditionPanelKeepsTheFocusOffTheGrids_data();
    void conditionPanelKeepsTheFocusOffTheGrids();
    void tickSpreading();
    void selectAllAndNone();
    void inPostRun();
    void refusalsKeepTheGrids_data();
    void refusalsKeepTheGrids();
    void failingRunKeepsTheGrids();
    void otherScopesIgnoreTheTree();
    void ageListKeepsItsChoice_data();
    void ageListKeepsItsChoice();
    void longNamesLeaveColumnsToScroll_data();
    void longNamesLeaveColumnsToScroll();
    void printAndExport();
    void failingPrintIsReported();
    void exportOutlivesTheWindow();
    void failingValueListEndsTheLoad();
    void layoutAndWheel();
    void demoLogins_data();
    void demoLogins();
    void conditionPanelWithinReachOnASmallScreen_data();
    void conditionPanelWithinReachOnASmallScreen();

private:
    // Logs in, then builds, sizes, shows and activates a new window, and keeps it in m_window so
    // cleanup can delete it.
    frm人事统计信息 *open(const QString &department, const QString &post = QStringLiteral("P1"));

    // Fixture database, loaded once in initTestCase and made the connection again before every
    // test.
    TestDatabase m_db;
    // The QPointer goes null when a test deletes the window itself, as exportOutlivesTheWindow
    // does.
    QPointer<frm人事统计信息> m_window;
};

// If the database or the fixture script fails here, its last error becomes the failure message,
// and Qt Test runs none of the test functions.
void FrmStatisticsTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/statistics.sql")),
        qPrintable(m_db.lastError()));
}

void FrmStatisticsTest::init()
{
    // Made the connection again each time, because several tests open a second database as the
    // connection.
    QVERIFY(m_db.openAsDbConnection());
    // Pins today so anything taken from the current date is the same in every run.
    plat::Clock::setToday(QDate(2024, 3, 1));
}

void FrmStatisticsTest::cleanup()
{
    // Deleting a null pointer does nothing, so a window the test already deleted is safely
    // skipped.
    delete m_window.data();
    // The export form is a singleton that outlives the window. Unloading it keeps one test's
    // export out of the next.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    // Clears any printer chooser a print test installed.
    frm人事统计信息::setPrinterChooser({});
    plat::Clock::reset();
}

namespace {

// Resets the whole login record before setting fields, so no field from an earlier login carries
// over. Only the department and post codes vary between tests.
void logIn(const QString &department, const QString &post)
{
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = department;
    db::CurrentLogin().DepartmentName = QStringLiteral("办公室");
    db::CurrentLogin().PostCode = post;
    db::CurrentLogin().PostName = QStringLiteral("主任");
}

} // namespace

frm人事统计信息 *FrmStatisticsTest::open(const QString &department, const QString &post)
{
    logIn(department, post);
    m_window = new frm人事统计信息;
    // Every test starts from the same 1024×700 size; tests that care about layout resize again.
    m_window->resize(1024, 700);
    m_window->show();
    m_window->activated();
    return m_window;
}

void FrmStatisticsTest::loadFillsThePanel()
{
    // Records every message box, so the empty check below proves the load raised none.
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("人事统计信息"));
    // Value lists as read, without "无", never sorted.
    QCOMPARE(items(list(w, 1)), QStringList({ "本科", "大专", "硕士'研" }));
    QCOMPARE(items(list(w, 2)), QStringList({ "工程师" }));
    QCOMPARE(items(list(w, 3)), QStringList({ "高级" }));
    QCOMPARE(items(list(w, 5)), QStringList({ "党员", "群众" }));
    QCOMPARE(items(list(w, 7)), QStringList({ "管理岗", "技术岗" }));
    QCOMPARE(items(list(w, 8)), QStringList({ "临时工", "正式员工" }));
    // The age list has seven entries and, as checked below, is single-select, unlike List1.
    QCOMPARE(items(list(w, 6)).size(), 7);
    QCOMPARE(items(list(w, 9)),
        QStringList({ "1年以内", "1-2年", "2-5年", "5-10年", "10-20年", "20-30年", "30年以上", "自定义年龄段" }));
    QVERIFY(list(w, 1)->multiSelect());
    QVERIFY(!list(w, 6)->multiSelect());
    auto *from = control<plat::ComboBox>(w, "Combo1(0)");
    QCOMPARE(from->text(), QStringLiteral("20"));
    // The from-age combo has 85 entries with "16" first; the range opens at 20 to 50.
    QCOMPARE(from->listCount(), 85);
    QCOMPARE(from->list(0), QStringLiteral("16"));
    QCOMPARE(control<plat::ComboBox>(w, "Combo1(1)")->text(), QStringLiteral("50"));
    QCOMPARE(control<plat::ComboBox>(w, "Combo2(0)")->text(), QStringLiteral("2"));
    QCOMPARE(control<plat::ComboBox>(w, "Combo2(1)")->listCount(), 45);
    // Both pickers open on the same fixed date, which is not the pinned today.
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1(0)")->value(), QDate(2009, 5, 27));
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1(1)")->value(), QDate(2009, 5, 27));
    QVERIFY(control<QFrame>(w, "Picture1(0)")->isEnabled());
    // All eleven Check1 switches start off.
    for (int i = 0; i < 11; ++i)
        QCOMPARE(switchOf(w, i)->value(), 0);
    QVERIFY(!control<plat::OptionButton>(w, "Option1")->value() && !control<plat::OptionButton>(w, "Option2")->value());
    QVERIFY(scope(w, 0)->value());
    // Check2 starts on. tickSpreading shows that, with it on, ticking a node ticks its children as
    // well.
    QCOMPARE(control<plat::CheckBox>(w, "Check2")->value(), 1);
    QCOMPARE(control<QPushButton>(w, "Command2")->text(), QStringLiteral("选择全部"));
    // The condition panel Picture2 stays hidden until Command6 shows it.
    QVERIFY(control<QFrame>(w, "Picture2")->isHidden());
    // The whole company's current departments, by code.
    QCOMPARE(tree(w)->count(), 8);
    // Node 2 is the login's department. Its text is code, name and a trailing blank.
    QCOMPARE(tree(w)->node(2).text(), QStringLiteral("0101 办公室 "));
    // Status panel 2 shows the login department's name after a leading blank.
    QCOMPARE(control<plat::StatusPanels>(w, "StatusBar1")->panelText(2), QStringLiteral(" 办公室"));
    // Before any run, the roster has one row and the summary three.
    QCOMPARE(roster(w).rows(), 1);
    QCOMPARE(summary(w).rows(), 3);
    QCOMPARE(summary(w).textMatrix(1, 3), QStringLiteral("人数"));
}

// Each row pairs a login department with whether it should get the personnel right. The post stays
// P1, so only the department code decides it.
void FrmStatisticsTest::scopesByPermission_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("permission");
    QTest::newRow("a 人事 row of the department, another post") << "0101" << true;
    QTest::newRow("the department code exactly, blank and all") << "0101 " << true;
    QTest::newRow("another kind of right") << "02" << false;
    QTest::newRow("no row") << "0103" << false;
}

void FrmStatisticsTest::scopesByPermission()
{
    QFETCH(QString, department);
    QFETCH(bool, permission);
    frm人事统计信息 *w = open(department);
    // Whatever the right, scope 0 stays usable and the tree still lists all eight departments.
    // Only scopes 1 and 2 follow the right.
    QCOMPARE(w->personnelPermission(), permission);
    QVERIFY(scope(w, 0)->isEnabled());
    QCOMPARE(scope(w, 1)->isEnabled(), permission);
    QCOMPARE(scope(w, 2)->isEnabled(), permission);
    QCOMPARE(tree(w)->count(), 8);
}

void FrmStatisticsTest::scopeSwitching()
{
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    // Turns the date range on and chooses post category 1, so the end of the test can show that
    // changing scope clears neither.
    auto *range = switchOf(w, 10);
    range->setValue(1);
    list(w, 7)->setSelected(1, true);
    // In order: the tree, switch 9, List7, the range switch and both date pickers.
    auto state = [&] {
        return QList<bool> { tree(w)->isEnabled(), switchOf(w, 9)->isEnabled(), list(w, 7)->isEnabled(),
            range->isEnabled(), control<plat::DatePicker>(w, "DTPicker1(0)")->isEnabled(),
            control<plat::DatePicker>(w, "DTPicker1(1)")->isEnabled() };
    };
    // The departed scope disables the tree, switch 9 and List7, but keeps the range and its
    // pickers usable under a new caption.
    scope(w, 2)->setValue(true);
    QCOMPARE(state(), QList<bool>({ false, false, false, true, true, true }));
    QCOMPARE(range->text(), QStringLiteral("离职日期范围"));
    // Without a post the range still applies, so it stays usable and names 入职日期.
    scope(w, 1)->setValue(true);
    QCOMPARE(state(), QList<bool>({ false, false, false, true, true, true }));
    QCOMPARE(range->text(), QStringLiteral("入司日期范围"));
    // Back in scope 0, every control is usable again.
    scope(w, 0)->setValue(true);
    QCOMPARE(state(), QList<bool>({ true, true, true, true, true, true }));
    // Nothing was cleared on the way.
    QCOMPARE(range->value(), 1);
    QVERIFY(list(w, 7)->selected(1));
}

// Each row gives a switch, the value controls Tab should visit after it, the control Tab reaches
// after them, and the scope to select before opening the panel.
void FrmStatisticsTest::tabGoesThroughEachSwitchsValues_data()
{
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("scopeIndex");
    // The switches in the order they stand, along the upper row, then the lower one.
    QTest::newRow("学历") << "Check1(1)" << QStringList { "List1" } << "Check1(2)" << 0;
    QTest::newRow("职称") << "Check1(2)" << QStringList { "List2" } << "Check1(3)" << 0;
    QTest::newRow("技术等级") << "Check1(3)" << QStringList { "List3" } << "Check1(4)" << 0;
    QTest::newRow("工种") << "Check1(4)" << QStringList { "List4" } << "Check1(5)" << 0;
    QTest::newRow("政治面貌") << "Check1(5)" << QStringList { "List5" } << "Check1(0)" << 0;
    QTest::newRow("性别") << "Check1(0)" << QStringList { "Option1", "Option2" } << "Check3" << 0;
    QTest::newRow("不计算兼职岗位") << "Check3" << QStringList() << "Check1(6)" << 0;
    QTest::newRow("年龄") << "Check1(6)" << QStringList { "List6", "Combo1(0)", "Combo1(1)" } << "Check1(8)" << 0;
    QTest::newRow("工龄") << "Check1(8)" << QStringList { "List9", "Combo2(0)", "Combo2(1)" } << "Check1(7)" << 0;
    QTest::newRow("员工类别") << "Check1(7)" << QStringList { "List8" } << "Check1(9)" << 0;
    QTest::newRow("岗位类别") << "Check1(9)" << QStringList { "List7" } << "Check1(10)" << 0;
    QTest::newRow("入司日期范围")
        << "Check1(10)" << QStringList { "DTPicker1(0)", "DTPicker1(1)" } << "Command7" << 0;
    // The departed scope disables the post categories: Tab passes them by.
    QTest::newRow("离职日期范围, departed")
        << "Check1(10)" << QStringList { "DTPicker1(0)", "DTPicker1(1)" } << "Command7" << 2;
    QTest::newRow("员工类别, departed") << "Check1(7)" << QStringList { "List8" } << "Check1(10)" << 2;
}

void FrmStatisticsTest::tabGoesThroughEachSwitchsValues()
{
    QFETCH(QString, toggle);
    QFETCH(QStringList, values);
    QFETCH(QString, next);
    QFETCH(int, scopeIndex);
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    // Key clicks need an active window, so the test waits for one before pressing Tab.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The scope is set before the panel opens, so controls it disables are already out of the tab
    // chain.
    scope(w, scopeIndex)->setValue(true);
    // A real mouse click on Command6 shows the panel.
    QTest::mouseClick(control<QPushButton>(w, "Command6"), Qt::LeftButton);
    QVERIFY(control<QFrame>(w, "Picture2")->isVisible());

    auto focused = [w] { return focusedControlName(w); };
    auto press = [&](bool back) {
        // Sends the key to whatever has focus, so each press starts where the previous one left
        // off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    };
    auto *sw = control<plat::CheckBox>(w, toggle);
    // Ticked by a click, as the user does; the click gives it the focus.
    QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(8, sw->height() / 2));
    QCOMPARE(sw->value(), 1);
    QCOMPARE(focused(), toggle);

    // Twice there and back: the second pass meets the same stops.
    for (int pass = 0; pass < 2; ++pass) {
        QStringList forward;
        // Presses values.size() + 1 times: one per value control, then one to reach next. For the
        // 年龄 row, that is three values, and the fourth press lands on Check1(8).
        for (qsizetype i = 0; i <= values.size(); ++i) {
            press(false);
            forward << focused();
        }
        QCOMPARE(forward, QStringList(values) << next);
        QStringList backward;
        // The same number of Shift+Tab presses retraces the values in reverse and ends back on the
        // switch.
        for (qsizetype i = 0; i <= values.size(); ++i) {
            press(true);
            backward << focused();
        }
        QStringList expected(values.rbegin(), values.rend());
        QCOMPARE(backward, expected << toggle);
    }
    // Reaching a value by Tab changed no tick nor choice.
    QCOMPARE(sw->value(), 1);
}

void FrmStatisticsTest::conditionPanelKeepsTheFocusOffTheGrids_data()
{
    QTest::addColumn<bool>("back");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void FrmStatisticsTest::conditionPanelKeepsTheFocusOffTheGrids()
{
    // The panel lies over both grids: while it shows, a round of keys from the window system never
    // stops in a grid the user cannot see. Hidden by 确定, it gives the focus back to 统计条件, and
    // the grids are stops again.
    QFETCH(bool, back);
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    // At 800×600 both grids lie under the panel, as the intersects check below requires.
    w->resize(800, 600);
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    // Keys and clicks go to the QWindow, the way the window system delivers them, rather than
    // straight to a widget.
    QWindow *window = w->windowHandle();
    auto *conditions = control<QPushButton>(w, "Command6");
    auto *panel = control<QFrame>(w, "Picture2");
    const QStringList grids { QStringLiteral("MSFlexGrid1"), QStringLiteral("MSFlexGrid2") };
    // From where the focus stands round the tab order and back to it.
    auto round = [&] {
        QWidget *start = QApplication::focusWidget();
        QStringList stops;
        // Capped at 100 presses, so a chain that never returns to the start still ends. The last
        // stop is then the start itself.
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(window, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            stops << focusedControlName(w);
            if (QApplication::focusWidget() == start)
                break;
        }
        return stops;
    };

    // Clicks Command6's centre, mapped into the window's coordinates.
    QTest::mouseClick(window, Qt::LeftButton, {}, conditions->mapTo(w, conditions->rect().center()));
    QVERIFY(waitfor::until([&] { return panel->isVisible(); }));
    QCOMPARE(focusedControlName(w), QStringLiteral("Command6"));
    // Picture2View holds the panel. Each grid must be visible and under it, or the grids' absence
    // from the round would prove nothing.
    auto *view = control<QWidget>(w, "Picture2View");
    for (const QString &name : grids) {
        auto *grid = control<QWidget>(w, name);
        QVERIFY2(grid->isVisible() && view->geometry().intersects(grid->geometry()), qPrintable(name));
    }
    const QStringList shown = round();
    // The round closes on Command6, passes Command7, and never stops in a grid.
    QCOMPARE(shown.last(), QStringLiteral("Command6"));
    QVERIFY2(shown.contains(QStringLiteral("Command7")), qPrintable(shown.join(u' ')));
    for (const QString &name : grids)
        QVERIFY2(!shown.contains(name), qPrintable(shown.join(u' ')));

    // 确定 by the keyboard, as the user leaves the panel.
    auto *ok = control<QPushButton>(w, "Command7");
    // Focus is put on Command7 first, so Space presses it from the keyboard.
    ok->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&] { return ok->hasFocus(); }));
    QTest::keyClick(window, Qt::Key_Space);
    QVERIFY(waitfor::until([&] { return !panel->isVisible(); }));
    // Once the panel is hidden, focus returns to Command6, and the next round includes both grids.
    QCOMPARE(focusedControlName(w), QStringLiteral("Command6"));
    const QStringList hidden = round();
    QCOMPARE(hidden.last(), QStringLiteral("Command6"));
    for (const QString &name : grids)
        QVERIFY2(hidden.contains(name), qPrintable(hidden.join(u' ')));
}

void FrmStatisticsTest::tickSpreading()
{
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    // With Check2 on, ticking $01 also ticks its four child departments.
    tick(w, QStringLiteral("$01"), true);
    QCOMPARE(tickedKeys(w), QStringList({ "$01", "$0101", "$0102", "$0103", "$0104" }));
    // Unticking one child leaves the parent and the other children ticked.
    tick(w, QStringLiteral("$0102"), false);
    QCOMPARE(tickedKeys(w), QStringList({ "$01", "$0101", "$0103", "$0104" }));
    // With Check2 off, unticking $01 leaves its children ticked, and ticking $02 ticks only $02,
    // even though $0201 lies under it.
    control<plat::CheckBox>(w, "Check2")->setValue(0);
    tick(w, QStringLiteral("$01"), false);
    QCOMPARE(tickedKeys(w), QStringList({ "$0101", "$0103", "$0104" }));
    tick(w, QStringLiteral("$02"), true);
    QCOMPARE(tickedKeys(w), QStringList({ "$0101", "$0103", "$0104", "$02" }));
}

void FrmStatisticsTest::selectAllAndNone()
{
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    control<plat::CheckBox>(w, "Check2")->setValue(0);
    // One node is ticked first. Command2 still ticks all eight, flips its caption to 全部不选, and a
    // second click unticks everything.
    tick(w, QStringLiteral("$0201"), true);
    click(w, "Command2");
    QCOMPARE(tickedKeys(w).size(), 8);
    QCOMPARE(control<QPushButton>(w, "Command2")->text(), QStringLiteral("全部不选"));
    click(w, "Command2");
    QVERIFY(tickedKeys(w).isEmpty());
    QCOMPARE(control<QPushButton>(w, "Command2")->text(), QStringLiteral("选择全部"));
}

void FrmStatisticsTest::inPostRun()
{
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    // The panel is opened so the end of the test can show that the run leaves it open.
    click(w, "Command6");
    QVERIFY(control<QFrame>(w, "Picture2")->isVisible());
    // Ticks every department.
    click(w, "Command2");
    // An apostrophe in a chosen value is only a value.
    switchOf(w, 1)->setValue(1);
    // Chooses entries 0 and 2 of List1; entry 2 holds an apostrophe.
    list(w, 1)->setSelected(0, true);
    list(w, 1)->setSelected(2, true);
    // Command1 runs the statistics with the ticked departments and chosen conditions.
    click(w, "Command1");
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    // Roster column 3 holds the names in run order; 张一 fills two rows, and mergeCol(1) is on.
    QCOMPARE(column(roster(w), 1, 3), QStringList({ "张一", "张一", "王三", "周七", "赵四", "钱五", "孙六" }));
    // Summary rows from 2 hold the department in column 1, the count in column 3, and the ratio in
    // column 4 with two decimals and a percent sign.
    QCOMPARE(column(summary(w), 2, 1), QStringList({ "办公室", "综合组", "财务部", "综合组", "综合组", "综合组" }));
    QCOMPARE(column(summary(w), 2, 3), QStringList({ "1", "2", "1", "1", "1", "1" }));
    QCOMPARE(
        column(summary(w), 2, 4), QStringList({ "50.00%", "100.00%", "100.00%", "100.00%", "100.00%", "100.00%" }));
    QVERIFY(roster(w).mergeCol(1));
    // The panel stays as the user left it; both grids are shown again.
    QVERIFY(control<QFrame>(w, "Picture2")->isVisible());
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid1")->isVisible());
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid2")->isVisible());
    // The run leaves no override cursor set.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Each row gives a login, the nodes to tick, a switch to turn on with no value chosen (-1 for
// none), and the single message box expected. Department refusals show the exe name as title;
// condition refusals show AppInfo::title().
void FrmStatisticsTest::refusalsKeepTheGrids_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<int>("switchOn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    const QString exe = plat::AppInfo::exeName();
    const QString noDepartment = QStringLiteral("请选择统计的部门或者你没有的查看勾选部门的权限！");
    QTest::newRow("nothing ticked") << "0101" << QStringList {} << -1 << noDepartment << int(plat::mb::Information)
                                    << exe;
    QTest::newRow("without the right, outside the own department")
        << "0103" << QStringList { "$0101", "$02" } << -1 << noDepartment << int(plat::mb::Information) << exe;
    QTest::newRow("a condition without a value")
        << "0101" << QStringList { "$0101" } << 5 << "请在政治面貌列表中选择政治面貌" << int(plat::mb::OkOnly)
        << plat::AppInfo::title();
    QTest::newRow("gender without an option")
        << "0101" << QStringList { "$0101" } << 0 << "请选择性别" << int(plat::mb::OkOnly) << plat::AppInfo::title();
}

void FrmStatisticsTest::refusalsKeepTheGrids()
{
    QFETCH(QString, department);
    QFETCH(QStringList, ticked);
    QFETCH(int, switchOn);
    QFETCH(QString, message);
    QFETCH(int, style);
    QFETCH(QString, title);
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(department);
    // With Check2 off, each tick stays on its node. The first run with $0103 and $0101 ticked
    // gives grids to compare after the refusal.
    control<plat::CheckBox>(w, "Check2")->setValue(0);
    // A previous run to keep.
    tick(w, QStringLiteral("$0103"), true);
    tick(w, QStringLiteral("$0101"), true);
    click(w, "Command1");
    const int rosterRows = roster(w).rows();
    // For 0101 that run must find people. For other logins it may itself have been refused.
    QVERIFY(rosterRows > 1 || department != QLatin1String("0101"));
    const QStringList before = column(summary(w), 0, 1);
    // Two clicks tick everything, then nothing, which clears the tree before the row's ticks.
    click(w, "Command2");
    click(w, "Command2");
    for (const QString &key : ticked)
        tick(w, key, true);
    if (switchOn >= 0)
        switchOf(w, switchOn)->setValue(1);
    // Only the boxes from the refused run are counted.
    boxes.clear();
    click(w, "Command1");
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, message);
    QCOMPARE(boxes.calls().first().style, style);
    QCOMPARE(boxes.calls().first().title, title);
    // The refused run changes neither grid.
    QCOMPARE(roster(w).rows(), rosterRows);
    QCOMPARE(column(summary(w), 0, 1), before);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void FrmStatisticsTest::failingRunKeepsTheGrids()
{
    // A second database with the same fixture becomes the connection, so a table can be dropped
    // under the open window.
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/statistics.sql")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    click(w, "Command2");
    click(w, "Command1");
    const QStringList before = column(roster(w), 1, 3);
    // With every department ticked, the roster has eight names.
    QCOMPARE(before.size(), 8);
    // Dropping 岗位类别 makes the next run's query fail.
    QVERIFY(broken.exec(QStringLiteral("DROP TABLE 岗位类别")));
    click(w, "Command1");
    // The failure appears in one information box, titled with the exe name and naming the dropped
    // table.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().style, int(plat::mb::Information));
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("岗位类别")));
    // The grids keep the earlier run, the cursor is restored, and Command1 stays enabled for
    // another try.
    QCOMPARE(column(roster(w), 1, 3), before);
    QCOMPARE(summary(w).rows(), 8);
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid1")->isVisible());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
}

void FrmStatisticsTest::ageListKeepsItsChoice_data()
{
    // ground: a click below the brackets; right, right-twice: on 20岁以下
    QTest::addColumn<QString>("gesture");
    QTest::newRow("a click on the empty ground") << "ground";
    QTest::newRow("a right click on another bracket") << "right";
    QTest::newRow("a right double click on another bracket") << "right-twice";
}

// 50-60岁 clicked in the age list and run: a click on the list's empty ground or the right button on another
// bracket keeps 50-60岁, and 统计 lists the same people again.
void FrmStatisticsTest::ageListKeepsItsChoice()
{
    QFETCH(QString, gesture);
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    QVERIFY(waitfor::active(w));
    click(w, "Command6");
    click(w, "Command2");
    // personnel::AgeSwitch is the index of the age switch in Check1.
    switchOf(w, personnel::AgeSwitch)->setValue(1);
    plat::ListBox *ages = list(w, 6);
    // The test waits until the age list is visible before clicking in its viewport.
    QVERIFY(waitfor::until([ages] { return ages->isVisible(); }));
    QWidget *view = ages->viewport();
    // Clicks the centre of entry 4's rectangle in the viewport, where the list takes mouse input.
    hand::Click(view, ages->visualItemRect(ages->item(4)).center()).click();
    QCOMPARE(ages->listIndex(), 4);
    click(w, "Command1");
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    const QStringList listed = column(roster(w), 1, 3);
    QVERIFY(!listed.isEmpty());

    if (gesture == "ground") {
        // Just below the last bracket: the list is a shade taller than its entries.
        const QPoint ground(view->width() / 2, ages->visualItemRect(ages->item(ages->count() - 1)).bottom() + 1);
        // The point must lie inside the viewport yet on no entry. If the list had no spare height,
        // the test fails here instead of testing nothing.
        QVERIFY(view->rect().contains(ground) && !ages->indexAt(ground).isValid());
        hand::Click(view, ground).click();
    } else {
        // A right click, or a right double click for "right-twice", on entry 0.
        hand::Click(view, ages->visualItemRect(ages->item(0)).center())
            .buttonClick(Qt::RightButton, gesture == "right-twice");
    }
    // Entry 4 is still chosen, and the second run lists exactly the same names.
    QCOMPARE(ages->listIndex(), 4);
    click(w, "Command1");
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(column(roster(w), 1, 3), listed);
}

void FrmStatisticsTest::otherScopesIgnoreTheTree()
{
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    // Post category switched on without a value and nothing ticked: neither is read.
    switchOf(w, 9)->setValue(1);
    // Check3 and the gender switch with Option2 are also on; they still take effect in scope 1.
    control<plat::CheckBox>(w, "Check3")->setValue(1);
    switchOf(w, 0)->setValue(1);
    control<plat::OptionButton>(w, "Option2")->setValue(true);
    scope(w, 1)->setValue(true);
    click(w, "Command1");
    QVERIFY(boxes.calls().isEmpty());
    // That run yields one roster row, marked 未入岗 in column 1, and a summary ratio of 12.50%.
    QCOMPARE(column(roster(w), 1, 1), QStringList { "未入岗" });
    QCOMPARE(column(summary(w), 2, 4), QStringList { "12.50%" });
    // The range left on from the in-post scope narrows the run without a post by 入职日期.
    switchOf(w, 0)->setValue(0);
    switchOf(w, 10)->setValue(1);
    // A two-day window in 2015 leaves only 王三.
    control<plat::DatePicker>(w, "DTPicker1(0)")->setValue(QDate(2015, 1, 1));
    control<plat::DatePicker>(w, "DTPicker1(1)")->setValue(QDate(2015, 1, 2));
    click(w, "Command1");
    QCOMPARE(column(roster(w), 1, 3), QStringList { "王三" });
    // In the departed scope the from date is set after the to date, and the run is still expected
    // to list one person, 离一, marked 离职, with 2 in summary column 2.
    scope(w, 2)->setValue(true);
    control<plat::DatePicker>(w, "DTPicker1(0)")->setValue(QDate(2023, 6, 1));
    control<plat::DatePicker>(w, "DTPicker1(1)")->setValue(QDate(2023, 5, 1));
    click(w, "Command1");
    QCOMPARE(column(roster(w), 1, 1), QStringList { "离职" });
    QCOMPARE(column(roster(w), 1, 3), QStringList { "离一" });
    QCOMPARE(column(summary(w), 2, 2), QStringList { "2" });
    QVERIFY(boxes.calls().isEmpty());
}

void FrmStatisticsTest::longNamesLeaveColumnsToScroll_data()
{
    QTest::addColumn<QList<int>>("widths"); // the window's widths in px: the run made at the first
    QTest::addColumn<bool>("shortened");
    // Only the last width decides whether names are shortened, whatever width the run was made at.
    QTest::addRow("narrow") << QList<int> { 900 } << true;
    QTest::addRow("wide") << QList<int> { 1800 } << false;
    QTest::addRow("run narrow, then widened") << QList<int> { 900, 1800 } << false;
    QTest::addRow("run wide, then narrowed") << QList<int> { 1800, 900 } << true;
}

void FrmStatisticsTest::longNamesLeaveColumnsToScroll()
{
    // An employee's name as long as a narrow roster: the frozen columns keep within two thirds of the
    // grid, the name (in a grid that wraps its texts) ends in "…" on its one line and reads whole as its
    // tool tip, and every other column scrolls into view; where the grid is wide the columns keep the
    // text widths + 90 the runs have always given them.
    QFETCH(QList<int>, widths);
    QFETCH(bool, shortened);
    // Gives employee 11 a very long name. The guard writes back 未一 when the test ends, even after
    // a failure, because m_db is shared with later tests.
    const QString name = QStringLiteral("阿卜杜热合曼·艾合买提江·买买提依明·托合提尼亚孜·阿不都克力木");
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 员工档案 SET 姓名 = '%1' WHERE ID = 11").arg(name)));
    const auto restore
        = qScopeGuard([this] { m_db.exec(QStringLiteral("UPDATE 员工档案 SET 姓名 = '未一' WHERE ID = 11")); });
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    QVERIFY(waitfor::idle()); // the window shown first, at the size the screen gives it
    // Resizes through the widths in order and runs scope 1 only at the first; later widths only
    // re-lay out the grid.
    for (int i = 0; i < widths.size(); ++i) {
        w->resize(widths.at(i), 700);
        QVERIFY(waitfor::idle());
        QCOMPARE(w->width(), widths.at(i));
        if (i == 0) {
            scope(w, 1)->setValue(true);
            click(w, "Command1");
            QVERIFY(waitfor::idle());
        }
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    auto *shown = control<plat::GridWidget>(w, "MSFlexGrid1");
    const plat::GridStore &g = shown->store();
    // The long name's row in the store is its index in column() from row 1, plus 1. A missing name
    // gives -1 + 1 = 0, which the next check rejects.
    const int row = int(column(g, 1, 3).indexOf(name)) + 1;
    QVERIFY(row > 0);
    // The viewport width is converted to twips, the unit colWidth uses.
    const int view = int(plat::Twips::fromPixels(shown->viewport()->width()));
    // band sums the widths of the frozen columns.
    int band = 0;
    for (int c = 0; c < g.fixedCols(); ++c)
        band += g.colWidth(c);
    if (shortened) {
        // For example, a 12000-twip viewport allows at most 8000 twips of frozen columns.
        QVERIFY2(band <= view * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(band).arg(view)));
        const QString text = shown->cellShownText(row, 3);
        // The shown text ends in an ellipsis on one line, even though the grid wraps its texts.
        QVERIFY2(text.endsWith(QChar(u'…')) && !text.contains(QLatin1Char('\n')), qPrintable(text));
        QCOMPARE(shown->cellToolTip(row, 3), name);
    } else {
        // The widths as ever: the format's, widened to each text + 90 (the frozen ones to the next twip).
        frm人事统计信息 fresh;
        // A window that has never run supplies the format's starting column widths.
        const plat::GridStore &before = control<plat::GridWidget>(&fresh, "MSFlexGrid1")->store();
        const plat::FontMeasurer measurer(w->font());
        // Each of columns 0 to 22 should equal the larger of its format width and every row's
        // measured text plus 90, rounded half to even. A text of 1234.5 twips gives 1324.5, which
        // rounds to 1324. Frozen columns may be off by one twip.
        for (int c = 0; c <= 22; ++c) {
            int expected = before.colWidth(c);
            for (int r = 1; r < g.rows(); ++r) {
                expected
                    = std::max(expected, int(plat::vb::roundHalfEven(measurer.textWidth(g.textMatrix(r, c)) + 90)));
            }
            const int slack = c < g.fixedCols() ? 1 : 0;
            QVERIFY2(std::abs(g.colWidth(c) - expected) <= slack,
                qPrintable(QStringLiteral("column %1: %2, not %3").arg(c).arg(g.colWidth(c)).arg(expected)));
        }
        QCOMPARE(shown->cellShownText(row, 3), name);
        QCOMPARE(shown->cellToolTip(row, 3), QString());
    }
    // Sets the horizontal scroll bar to each non-frozen column in turn. Both the header text and
    // the long-name row's text must lie wholly inside the viewport.
    for (int c = g.fixedCols(); c <= 22; ++c) {
        shown->horizontalScrollBar()->setValue(c);
        QVERIFY(waitfor::idle());
        for (int r : { 0, row }) {
            const QRect box = shown->cellTextRect(r, c);
            QVERIFY2(!box.isEmpty() && shown->viewport()->rect().contains(box),
                qPrintable(QStringLiteral("column %1 row %2 at leftCol %3").arg(c).arg(r).arg(shown->leftCol())));
        }
    }
}

void FrmStatisticsTest::printAndExport()
{
    // A 16000 by 11000 recording surface replaces the chosen printer, so the printed pages can be
    // read back.
    auto printer = std::make_shared<plat::RecordingSurface>(16000, 11000);
    frm人事统计信息::setPrinterChooser([printer](QWidget *) { return printer; });
    // Every message box is answered with No.
    plat::MsgBoxRecorder boxes(plat::MsgResult::No);
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    click(w, "Command2");
    click(w, "Command1");
    click(w, "Command3");
    // The print job must have been ended.
    QVERIFY(printer->ended());
    const QStringList first = printer->pageTexts().first();
    // The first page carries the title twice and roster names, but not the summary caption.
    QCOMPARE(first.count(QStringLiteral("人事信息统计")), 2);
    QVERIFY(first.contains(QStringLiteral("张一")));
    QVERIFY(!first.contains(QStringLiteral("符合条件人员数量及比例")));

    frmToExcel &excel = frmToExcel::instance();
    // A tag left by an earlier caller must be cleared by this export.
    excel.setTag(QStringLiteral("an earlier caller's subtitle"));
    click(w, "Command5");
    // The export form holds the roster's own store, compared by address.
    QCOMPARE(excel.Grid.data(), &roster(w));
    QCOMPARE(excel.Text1[1]->text(), QStringLiteral("人事统计信息列表"));
    QCOMPARE(excel.Text1[2]->text(), QStringLiteral("人事统计信息列表"));
    QVERIFY(excel.tag().isEmpty());
    // The form is shown and not modal.
    QVERIFY(!excel.isModal());
    QVERIFY(excel.isVisible());
}

void FrmStatisticsTest::failingPrintIsReported()
{
    // The chooser throws a platform error with the printer error number. The window shows its text
    // in one information box.
    frm人事统计信息::setPrinterChooser([](QWidget *) -> std::shared_ptr<plat::PrinterSurface> {
        throw plat::PlatformError(plat::PrinterSurface::PrinterErrorNumber, QStringLiteral("打印机错误"));
    });
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    click(w, "Command3");
    QCOMPARE(boxes.texts(), QStringList { "打印机错误" });
    QCOMPARE(boxes.calls().first().style, int(plat::mb::Information));
}

void FrmStatisticsTest::exportOutlivesTheWindow()
{
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    click(w, "Command5");
    frmToExcel &excel = frmToExcel::instance();
    QVERIFY(excel.Grid);
    // Deleting the window empties the form's Grid, while the form itself stays visible.
    delete w;
    QVERIFY(!excel.Grid);
    QVERIFY(excel.isVisible());
}

void FrmStatisticsTest::failingValueListEndsTheLoad()
{
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/statistics.sql")));
    // Without 编辑列表信息, loading the value lists fails.
    QVERIFY(broken.exec(QStringLiteral("DROP TABLE 编辑列表信息")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("编辑列表信息")));
    QCOMPARE(boxes.calls().first().style, int(plat::mb::Information));
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The steps before it were done, those after it were not.
    QVERIFY(w->personnelPermission());
    // The steps before the failure ran: the permission check and the Combo2(1) entries. List7, the
    // tree and the summary's header text were never filled.
    QCOMPARE(control<plat::ComboBox>(w, "Combo2(1)")->listCount(), 45);
    QCOMPARE(list(w, 7)->listCount(), 0);
    QCOMPARE(tree(w)->count(), 0);
    QCOMPARE(summary(w).textMatrix(1, 3), QString());
}

void FrmStatisticsTest::layoutAndWheel()
{
    frm人事统计信息 *w = open(QStringLiteral("0101"));
    w->resize(1200, 800);
    QVERIFY(waitfor::idle());
    auto *g1 = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *g2 = control<plat::GridWidget>(w, "MSFlexGrid2");
    // scaleWidth is the window's inner width in twips, the unit TwipsPlacer reports.
    const double inner = w->scaleWidth();
    // The summary grid keeps a width of 5565 twips and stands 45 twips from the inner right edge,
    // within 15 twips.
    QCOMPARE(TwipsPlacer::width(g2), 5565.0);
    QVERIFY(qAbs(TwipsPlacer::left(g2) - (inner - 5565 - 45)) <= 15);
    // The roster grid ends 45 twips before the summary grid, within 30, and both grids share one
    // height.
    QVERIFY(qAbs(TwipsPlacer::left(g1) + TwipsPlacer::width(g1) + 45 - TwipsPlacer::left(g2)) <= 30);
    QCOMPARE(g1->height(), g2->height());
    // Label1(2) lines up with the summary grid's left edge.
    QCOMPARE(TwipsPlacer::left(control<QLabel>(w, "Label1(2)")), TwipsPlacer::left(g2));
    auto *exit = control<QPushButton>(w, "Command4");
    // Command4's right edge lies 120 twips short of Picture4's width, within 30.
    QVERIFY(qAbs(TwipsPlacer::left(exit) + TwipsPlacer::width(exit) + 120
                - TwipsPlacer::width(control<QFrame>(w, "Picture4")))
        <= 30);
    auto *panel = control<QFrame>(w, "Picture2");
    // Centred, but in a window narrower than the panel its left edge stays in view.
    QVERIFY(qAbs(panel->mapTo(w, QPoint()).x() - std::max(0, (w->width() - panel->width()) / 2)) <= 2);
    // Very small: no error.
    plat::MsgBoxRecorder boxes;
    // A 40×30 window must lay out without raising any message box.
    w->resize(40, 30);
    QVERIFY(waitfor::idle());
    QVERIFY(boxes.calls().isEmpty());

    // The wheel hook is on only from a grid's click until that grid's focusLost, for each of the
    // two grids.
    QVERIFY(!w->wheelHooked());
    emit g1->clicked(0, 0);
    QVERIFY(w->wheelHooked());
    emit g1->focusLost();
    QVERIFY(!w->wheelHooked());
    emit g2->clicked(0, 0);
    QVERIFY(w->wheelHooked());
    emit g2->focusLost();
    QVERIFY(!w->wheelHooked());
}

// Each row logs in to the demo database with a department and post. It gives the expected right
// and, without the right, the departments the summary should list, in order.
void FrmStatisticsTest::demoLogins_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<bool>("permission");
    QTest::addColumn<QStringList>("departments");
    QTest::newRow("1003, the personnel right") << "0102"
                                               << "G02" << true << QStringList {};
    QTest::newRow("10017, the right of its department") << "0102"
                                                        << "G18" << true << QStringList {};
    QTest::newRow("1016, its own subtree only")
        << "04"
        << "G13" << false
        << QStringList { "工程部", "维修班", "电工组", "绿化班", "设备设施维护保养及应急抢修服务中心" };
}

void FrmStatisticsTest::demoLogins()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(bool, permission);
    QFETCH(QStringList, departments);
    // The demo database is built for the same date init pins as today.
    DemoDatabase demo;
    QVERIFY(demo.open(demo.optionsFor(QDate(2024, 3, 1))));
    plat::MsgBoxRecorder boxes;
    frm人事统计信息 *w = open(department, post);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(w->personnelPermission(), permission);
    QCOMPARE(scope(w, 2)->isEnabled(), permission);
    click(w, "Command2");
    click(w, "Command1");
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    // More than five roster rows, the first row included.
    QVERIFY(roster(w).rows() > 5);
    if (permission) {
        // Both 综合组 keep their own rows; the long name wraps.
        QCOMPARE(column(summary(w), 2, 1).count(QStringLiteral("综合组")), 2);
        // With the right, the tree lists 18 demo departments.
        QCOMPARE(tree(w)->count(), 18);
    } else {
        QCOMPARE(column(summary(w), 2, 1), departments);
    }
    // A look at it, kept out of the repository.
    const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!shots.isEmpty() && permission && post == QLatin1String("G02")) {
        for (const QSize size : { QSize(1024, 768), QSize(1600, 1000) }) {
            w->resize(size);
            QVERIFY(waitfor::idle());
            w->grab().save(QStringLiteral("%1/statistics-%2.png").arg(shots).arg(size.width()));
        }
        click(w, "Command6");
        QVERIFY(waitfor::idle());
        w->grab().save(QStringLiteral("%1/statistics-panel.png").arg(shots));
    }
}

void FrmStatisticsTest::conditionPanelWithinReachOnASmallScreen_data()
{
    QTest::addColumn<QSize>("inside");
    QTest::addColumn<bool>("scrolls"); // the panel is wider than the window
    // One row per low screen. scrolls is true when the panel's 15225-twip width, in pixels,
    // exceeds the inside width.
    for (const QSize &inside : reach::lowScreens()) {
        QTest::addRow("%d × %d", inside.width(), inside.height())
            << inside << (plat::Twips::toPixels(15225) > inside.width());
    }
}

void FrmStatisticsTest::conditionPanelWithinReachOnASmallScreen()
{
    // The condition panel, wider than a small screen's window, stands at the window's left edge and
    // scrolls sideways, so the department tree, every condition and 确定 are reached; where it fits it
    // stands centred, and so it does again back on a large screen.
    QFETCH(QSize, inside);
    QFETCH(bool, scrolls);
    plat::MsgBoxRecorder boxes;
    // reach::SmallScreen is built at the row's size and must report active before the window is
    // added to it.
    reach::SmallScreen screen(inside);
    QVERIFY(screen.active);
    // The window is built here rather than by open(), so it can become a child of the small
    // screen's main window. m_window still lets cleanup delete it.
    logIn(QStringLiteral("0101"), QStringLiteral("P1"));
    auto *w = new frm人事统计信息;
    m_window = w;
    screen.main.addChild(w);
    QVERIFY(waitfor::idle());
    // Added this way, the window is shown maximised.
    QVERIFY(w->subWindow()->isMaximized());
    click(w, "Command6");
    QVERIFY(waitfor::idle());
    auto *panel = control<QFrame>(w, "Picture2");
    QVERIFY(panel->isVisible());
    // check() expects textfit::outOfReach to find nothing. It then checks the panel's scrolling
    // and position: x is 0 when it scrolls, otherwise the panel is centred within a pixel.
    auto check = [&](const char *when) {
        const QStringList out = textfit::outOfReach(w);
        QVERIFY2(out.isEmpty(), qPrintable(QString::fromUtf8(when) + QLatin1Char('\n') + out.join('\n')));
        QCOMPARE(control<plat::ScrollingPanel>(w, "Picture2View")->scrolls(), scrolls);
        const QPoint at = panel->mapTo(w, QPoint());
        if (scrolls)
            QCOMPARE(at.x(), 0);
        else
            QVERIFY2(qAbs(at.x() - (w->width() - panel->width()) / 2) <= 1, qPrintable(QString::number(at.x())));
    };
    check("maximised");
    // Stops after a failed check, since the later steps depend on the same layout.
    if (QTest::currentTestFailed())
        return;
    auto *view = control<plat::ScrollingPanel>(w, "Picture2View");
    reach::saveShot(&screen.main, QStringLiteral("人事统计信息 %1x%2").arg(inside.width()).arg(inside.height()));
    w->subWindow()->showNormal();
    QVERIFY(waitfor::idle());
    // In the restored size, check() runs only when the window is narrower than the panel.
    if (w->width() < panel->width())
        check("restored");
    w->subWindow()->showMaximized();
    QVERIFY(waitfor::idle());

    // At 1600×1000 the panel no longer scrolls. It is centred both ways within a pixel, and its
    // size is 15225 by 5265 twips in pixels.
    screen.main.resize(1600, 1000);
    QVERIFY(waitfor::idle());
    QVERIFY(!view->scrolls());
    const QPoint at = panel->mapTo(w, QPoint());
    QVERIFY2(qAbs(at.x() - (w->width() - panel->width()) / 2) <= 1, qPrintable(QString::number(at.x())));
    QVERIFY2(qAbs(at.y() - (w->height() - panel->height()) / 2) <= 1, qPrintable(QString::number(at.y())));
    QCOMPARE(panel->size(), QSize(plat::Twips::toPixels(15225), plat::Twips::toPixels(5265)));
    // 确定 hides it.
    click(w, "Command7");
    QVERIFY(!view->isVisible());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

QTEST_MAIN(FrmStatisticsTest)
#include "tst_frm_statistics.moc"
