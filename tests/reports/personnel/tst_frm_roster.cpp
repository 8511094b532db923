/*
 * Drives the personnel roster window through Qt Test against a fixture database. Each test logs in
 * a department and post through open(), which resets the shared current login, builds and shows a
 * new window and fires its activation. The test then acts through child controls found by their
 * form names and reads results back from the grid store, the department tree, the count label and
 * recorded message boxes. init() reconnects the shared database and fixes today's date before
 * every test, and cleanup() deletes the window, unloads the export dialog and resets the clock, so
 * nothing carries over between tests or data rows. The namespace helpers flatten the grid into
 * strings so a whole list compares in one QCOMPARE.
 */
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "GridPlaces.h"
#include "NodeClick.h"
#include "TestDatabase.h"
#include "ToolTipAt.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/core/VbFormat.h"
#include "platform/db/basDBUtility.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/personnel/PersonnelCells.h"
#include "reports/personnel/RosterGrid.h"
#include "reports/personnel/frm员工档案.h"
#include "services/TreePlaceholders.h"
#include "services/frmToExcel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using plat::TwipsPlacer;

namespace {

// Looks the flex grid up by its control name on every call and returns its store, which holds the
// text, colours, widths, selection and current cell that the tests read.
plat::GridStore &grid(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid1")->store(); }
plat::CheckTree *tree(QWidget *w) { return control<plat::CheckTree>(w, "TreeView1"); }
// Holds the "总人数：" head count, which the tests compare against the number of grid rows minus the
// header.
QString countLabel(QWidget *w) { return control<QLabel>(w, "Label2")->text(); }
// QPushButton::click emits clicked synchronously, so the window's handler has finished before the
// test's next statement.
void click(QWidget *w, const char *button) { control<QPushButton>(w, button)->click(); }

// A node click as the user makes it: the node becomes the selected one, then the event.
void clickNode(QWidget *w, const QString &key)
{
    // A missing key fails with the key as the message. The failure returns from this helper only,
    // so the calling test runs on.
    const plat::TreeNode node = tree(w)->nodeByKey(key);
    QVERIFY2(node, qPrintable(key));
    // The node is selected before the signal is emitted, so handlers that read the tree's selected
    // node see the clicked one and not the one before it.
    node.setSelected(true);
    // Emitting the signal directly skips mouse position and focus, and for a same-thread
    // connection the handler runs before this returns.
    emit tree(w)->nodeClick(node);
}

// Sets the store's current row and column before emitting clicked with the same cell, so a handler
// that reads Row and Col sees what a real click would leave. Column 5 holds the contract text and
// lies past the four fixed columns.
void clickRow(QWidget *w, int row)
{
    auto *g = control<plat::GridWidget>(w, "MSFlexGrid1");
    g->store().setRow(row);
    g->store().setCol(5);
    emit g->clicked(row, 5);
}

// Starts at row 1 because row 0 is the header. The texts come back in grid order, so callers that
// need another order sort them.
QStringList column(QWidget *w, int col)
{
    QStringList out;
    for (int r = 1; r < grid(w).rows(); ++r)
        out << grid(w).textMatrix(r, col);
    return out;
}

// Rows as "部门|工号|姓名|类别|合同|性别|出生|离职|岗位|id", in grid order.
QStringList rendering(QWidget *w)
{
    // Builds one string per data row from the ten columns named in the comment above. Column 0's
    // sequence numbers and the columns left out of the comparison never enter it, so sorted lists
    // compare without depending on numbering.
    QStringList out;
    for (int r = 1; r < grid(w).rows(); ++r) {
        QStringList cells;
        for (int c : { 1, 2, 3, 4, 5, 7, 8, 16, 17, 19 })
            cells << grid(w).textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Orders by length first and text second, which sorts digit strings without leading zeros as
// numbers. For example, {"10", "1", "3"} becomes {"1", "3", "10"}, while a plain text sort would
// put "10" before "3".
QStringList sortedNumbers(QWidget *w)
{
    QStringList numbers = column(w, 2);
    std::sort(numbers.begin(), numbers.end(),
        [](const QString &a, const QString &b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    return numbers;
}

// 详细信息 shows the count of the listed department, and the export's title names it.
void detailsAndExportSpeakOf(QWidget *w, const plat::TreeNode &node, const QString &count)
{
    // Command9 fills List1 with the head counts for the selected node and the company check box,
    // and the count line must appear among them.
    click(w, "Command9");
    auto *heads = control<plat::ListBox>(w, "List1");
    QStringList lines;
    for (int i = 0; i < heads->listCount(); ++i)
        lines << heads->list(i);
    // The whole list, joined by commas, is the failure message, so a miss shows what was actually
    // listed.
    QVERIFY2(lines.contains(count), qPrintable(lines.join(QLatin1Char(','))));
    // Command8 opens the export dialog. Its title box holds the node's text, "员工名册" and the date
    // that init() fixed.
    click(w, "Command8");
    QCOMPARE(frmToExcel::instance().Text1[1]->text(), node.text() + QStringLiteral("员工名册 统计时间：2024-03-01"));
}

// Collects every key in pre-order. It follows each node's next() siblings and descends into
// firstChild before moving on, so the list matches the order the tree shows when fully expanded.
QStringList treeKeys(QWidget *w)
{
    QStringList keys;
    // A std::function rather than a plain lambda, so the walk can call itself through the captured
    // reference.
    std::function<void(const plat::TreeNode &)> walk = [&](const plat::TreeNode &n) {
        for (plat::TreeNode c = n; c; c = c.next()) {
            keys << c.key();
            if (c.childCount())
                walk(c.firstChild());
        }
    };
    // Guarded because node(1), the first root, does not exist in an empty tree. An empty tree
    // gives an empty list.
    if (tree(w)->count())
        walk(tree(w)->node(1));
    return keys;
}

// Fixed-width measurer for width checks: 100 twips a character.
class FixedMeasurer final : public plat::TextMeasurer
{
public:
    // Makes the widening rule exact to the twip. "abcdefgh" measures 8 × 100 = 800 twips, which
    // the rule turns into 890.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    double textHeight(const QString &) const override { return 240; }
};

} // namespace

// Qt Test runs the private slots in declaration order and calls init() before and cleanup() after
// each one, once per data row. A slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class FrmRosterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void permissionLevel_data();
    void permissionLevel();
    void treeOrderAndExtraRoots();
    void failingPermissionQueryTriesAgain();
    void accessAtLevelZero_data();
    void accessAtLevelZero();
    void ownDepartmentMissingFromTheTree();
    void departmentList();
    void extraLists_data();
    void extraLists();
    void sortOptions_data();
    void sortOptions();
    void sortButton();
    void stripesHiddenColumnsAndWidths();
    void longDepartmentNamesLeaveColumnsToScroll_data();
    void longDepartmentNamesLeaveColumnsToScroll();
    void cutDepartmentNamesShowWholeAsTheirToolTips();
    void clickMovesTheMark();
    void clickBelowTheRowsMovesNothing();
    void clickSelectsTheEmployeesNode_data();
    void clickSelectsTheEmployeesNode();
    void clickOnANodeTheTreeLacks();
    void keysListTheNodeTheTreeShows_data();
    void keysListTheNodeTheTreeShows();
    void dragListsTheNodeTheTreeShows();
    void groundAndOtherButtonsLeaveTheDepartment_data();
    void groundAndOtherButtonsLeaveTheDepartment();
    void failingFillKeepsTheRowsWritten();
    void search_data();
    void search();
    void searchMessages();
    void failingSearchKeepsTheGrid();
    void headCounts_data();
    void headCounts();
    void exportTitleAndColumns();
    void exportOutlivesTheRoster();
    void layoutAndControls();
    void countOfAThousandReadsWhole_data();
    void countOfAThousandReadsWhole();
    void wheelHookFollowsClickAndFocus();
    void levelWalkers();
    void demoLogins_data();
    void demoLogins();

private:
    // m_window is a QPointer, so it becomes null when a test deletes the window itself. cleanup()
    // then deletes null, which does nothing.
    frm员工档案 *open(const QString &department, const QString &post, TestDatabase *db = nullptr);

    // Loaded once in initTestCase and shared by every test. Tests that change its rows put them
    // back, through a scope guard where one is used.
    TestDatabase m_db;
    QPointer<frm员工档案> m_window;
};

void FrmRosterTest::initTestCase()
{
    // initTestCase runs once before every other slot, and a failure here skips them all.
    // ORV_SOURCE_DIR is a string literal pasted in front of the fixture path.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/roster.sql")),
        qPrintable(m_db.lastError()));
}

void FrmRosterTest::init()
{
    // Reconnects before each test because several tests make another database the current
    // connection. Fixing today at 2024-03-01 keeps the export title's date and the "valid today"
    // link checks stable.
    QVERIFY(m_db.openAsDbConnection());
    plat::Clock::setToday(QDate(2024, 3, 1));
}

void FrmRosterTest::cleanup()
{
    // Null when the test has already deleted the window, so there is no double delete.
    delete m_window.data();
    // The export dialog is a singleton that stays loaded after the roster closes. Unloading it
    // keeps its title and grid from leaking into the next test.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    plat::Clock::reset();
}

frm员工档案 *FrmRosterTest::open(const QString &department, const QString &post, TestDatabase *)
{
    // Resets the whole login record first, so no field from the previous test's login survives.
    // The department and post names are fixed, and the status bar shows them.
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = department;
    db::CurrentLogin().DepartmentName = QStringLiteral("人事部");
    db::CurrentLogin().PostCode = post;
    db::CurrentLogin().PostName = QStringLiteral("经理");
    // Resized before showing so the first layout already has a known size.
    m_window = new frm员工档案;
    m_window->resize(1024, 700);
    m_window->show();
    // Called by hand. The window reads the permission level and builds the tree on activation, and
    // the tests need that done before they act.
    m_window->activated();
    return m_window;
}

// Levels are strings, as permissionLevel() returns them. An empty string is kept for a failed
// query, as failingPermissionQueryTriesAgain shows.
void FrmRosterTest::permissionLevel_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("level");
    QTest::newRow("no row (another department's, another right)") << "0102"
                                                                  << "P1"
                                                                  << "0";
    QTest::newRow("department row") << "0201"
                                    << "P8"
                                    << "1";
    QTest::newRow("department and post row") << "0101"
                                             << "PA"
                                             << "2";
    QTest::newRow("department row, another post") << "0101"
                                                  << "PB"
                                                  << "1";
    QTest::newRow("empty post against a NULL post") << "0201"
                                                    << ""
                                                    << "1";
}

// Below level 1 the company check box is hidden, and the two extra roots for staff without a post
// and for leavers are left out of the tree.
void FrmRosterTest::permissionLevel()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(QString, level);
    frm员工档案 *w = open(department, post);
    QCOMPARE(w->permissionLevel(), level);
    QCOMPARE(control<plat::CheckBox>(w, "Check1")->isVisible(), level != QLatin1String("0"));
    QCOMPARE(tree(w)->containsKey(QStringLiteral("未入岗人员")), level != QLatin1String("0"));
    QCOMPARE(tree(w)->containsKey(QStringLiteral("离职人员")), level != QLatin1String("0"));
    // Opening selects nothing, so no list is shown until a node is chosen.
    QVERIFY(!tree(w)->selectedNode());
    // A second activation asks nothing and keeps the tree.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = '改名' WHERE 职能部门编号 = '02'")));
    w->activated();
    // Node texts read "code name", which is why other tests take the department name as the part
    // after the first space.
    QCOMPARE(tree(w)->nodeByKey(QStringLiteral("$02")).text(), QStringLiteral("02 物业部"));
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = '物业部' WHERE 职能部门编号 = '02'")));
}

void FrmRosterTest::treeOrderAndExtraRoots()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // Siblings by 显示协调位置; a dissolved department and one under an unknown parent are missing.
    const QStringList expected
        = { "$02", "$0201", "$01", "$0102", "$010201", "$01020101", "$0101", "$0103", "未入岗人员", "离职人员" };
    // Pre-order with siblings ordered by display position, so "$02" precedes "$01" and each
    // department's children follow it. The two extra roots always come last.
    QCOMPARE(treeKeys(w), expected);
    QCOMPARE(tree(w)->nodeByKey(QStringLiteral("未入岗人员")).text(), QStringLiteral("未入岗人员"));
    QCOMPARE(tree(w)->nodeByKey(QStringLiteral("离职人员")).image(), 1);
}

// The permission table is renamed away on a second database made current, so the level query
// fails. One Information box titled 系统提示 appears, the level stays empty and no tree is built.
void FrmRosterTest::failingPermissionQueryTriesAgain()
{
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/roster.sql")));
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE 专项审核权限表 RENAME TO 权限备份")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().at(0).title, QStringLiteral("系统提示"));
    QCOMPARE(boxes.calls().at(0).style, int(plat::mb::Information));
    QCOMPARE(w->permissionLevel(), QString());
    QCOMPARE(tree(w)->count(), 0);

    // The tree fails next: the level stays and the tree is not tried again.
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE 权限备份 RENAME TO 专项审核权限表")));
    // With the level table back and the parent-link table hidden, the next activation reads level
    // 1, and the tree query fails with a second box.
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE 上级部门new RENAME TO 上级备份")));
    w->activated();
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(w->permissionLevel(), QStringLiteral("1"));
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE 上级备份 RENAME TO 上级部门new")));
    // Even with every table back, this activation neither retries the tree nor shows a box. The
    // level is retried until it succeeds, but the tree is tried once only. The window stays
    // enabled after the failure.
    w->activated();
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(tree(w)->count(), 0);
    QVERIFY(w->isEnabled());
    // Deleted here so the window never touches the broken database again. m_window's QPointer
    // clears itself, and m_db is made current again for cleanup and later tests.
    delete w;
    QVERIFY(m_db.openAsDbConnection());
}

// For a level-0 login of 0102, only that department and its descendants, down to the grandchild,
// may be listed. A sibling, the parent or another root is refused.
void FrmRosterTest::accessAtLevelZero_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("opens");
    QTest::newRow("own") << "$0102" << true;
    QTest::newRow("child") << "$010201" << true;
    QTest::newRow("grandchild") << "$01020101" << true;
    QTest::newRow("sibling") << "$0101" << false;
    QTest::newRow("parent") << "$01" << false;
    QTest::newRow("other root") << "$02" << false;
}

void FrmRosterTest::accessAtLevelZero()
{
    QFETCH(QString, key);
    QFETCH(bool, opens);
    frm员工档案 *w = open(QStringLiteral("0102"), QStringLiteral("P1"));
    QCOMPARE(w->permissionLevel(), QStringLiteral("0"));
    clickNode(w, QStringLiteral("$0102"));
    // Header plus six rows. This list must be in place so a refusal can be seen to clear it.
    QCOMPARE(grid(w).rows(), 7);
    const QString before = countLabel(w);
    plat::MsgBoxRecorder boxes;
    clickNode(w, key);
    if (opens) {
        QVERIFY(boxes.calls().isEmpty());
        // An allowed click refreshes the count from the rows written. For example, a header plus 6
        // rows gives "总人数：6".
        QCOMPARE(countLabel(w), QStringLiteral("总人数：") + QString::number(grid(w).rows() - 1));
    } else {
        // A refusal shows one OkOnly box titled with the program's name and leaves only the header
        // row, but the count label keeps the previous department's text.
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("不属于您的部门，无法显示相关人员信息") });
        QCOMPARE(boxes.calls().at(0).style, int(plat::mb::OkOnly));
        QCOMPARE(boxes.calls().at(0).title, plat::AppInfo::exeName());
        QCOMPARE(grid(w).rows(), 1);
        QCOMPARE(countLabel(w), before);
    }
}

void FrmRosterTest::ownDepartmentMissingFromTheTree()
{
    // The login's own department has no node in the tree, so at level 0 every department clicked
    // is refused, one box each, and the grid stays at the header.
    frm员工档案 *w = open(QStringLiteral("0901"), QStringLiteral("PX"));
    plat::MsgBoxRecorder boxes;
    for (const QString &key : { QStringLiteral("$01"), QStringLiteral("$0102"), QStringLiteral("$0201") })
        clickNode(w, key);
    QCOMPARE(boxes.calls().size(), 3);
    QCOMPARE(grid(w).rows(), 1);
}

void FrmRosterTest::departmentList()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // Listed from a login at level 1, which may open any department.
    clickNode(w, QStringLiteral("$0102"));
    // Own posts only (not 招聘组's), a row per post and current contract, the terminated contract
    // never, the leaver on a post included; the department name from the node.
    QStringList rows = rendering(w);
    std::sort(rows.begin(), rows.end());
    QStringList expected = {
        "人事部|1|张三|正式员工|HT01 即将到期|男|1980-01-01||P1|101",
        "人事部|1|张三|正式员工|HT02 未提交|男|1980-01-01||P1|101",
        "人事部|2|李四|正式员工|HT03 履行中|女|1985-02-02||P2|102",
        "人事部|2|李四|正式员工|HT03 履行中|女|1985-02-02||P3|102",
        "人事部|3|王五|临时工||男|1990-03-03|2023-12-31|P4|103",
        "人事部|10|冯十|临时工||男|1999-10-10||P9|110",
    };
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rows, expected);
    // Column 0 numbers the rows from 1 whatever their content. Column 2 follows the default sort
    // by number, with duplicates where one employee has several posts or contracts.
    QCOMPARE(column(w, 0), (QStringList { "1", "2", "3", "4", "5", "6" }));
    QCOMPARE(column(w, 2), (QStringList { "1", "1", "2", "2", "3", "10" }));
    QCOMPARE(countLabel(w), QStringLiteral("总人数：6"));
    // Row 1 column 18 is hidden but holds a value that the tests read back.
    QCOMPARE(grid(w).textMatrix(1, 18), QStringLiteral("1"));
    // The department column is merged, so equal neighbouring names show as one cell.
    QVERIFY(grid(w).mergeCol(1));
}

void FrmRosterTest::extraLists_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    // The lists carry an empty post code, so the department column stays empty as read.
    QTest::newRow("without a post") << "未入岗人员"
                                    << QStringList { "|4|赵六|临时工|HT04 审批中|女|1991-04-04|||104",
                                           "|4|赵六|临时工|HT05 已到期|女|1991-04-04|||104",
                                           "|10|冯十|临时工||男|1999-10-10|||110", "|11|张十一|||男|2000-11-11|||111" };
    QTest::newRow("departed") << "离职人员" << QStringList { "|5|钱七|正式员工||男|1970-05-05|2022-06-30||105" };
}

// Level 2 login, so both extra roots are present and allowed.
void FrmRosterTest::extraLists()
{
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    frm员工档案 *w = open(QStringLiteral("0101"), QStringLiteral("PA"));
    clickNode(w, key);
    QStringList rows = rendering(w);
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rows, expected);
}

void FrmRosterTest::sortOptions_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("工号") << 0 << QStringList { "1", "1", "2", "2", "3", "10" };
    // The name order is the only one here that moves number 10 ahead of the others.
    QTest::newRow("姓名") << 1 << QStringList { "10", "1", "1", "2", "2", "3" };
    QTest::newRow("身份证") << 2 << QStringList { "1", "1", "2", "2", "3", "10" };
    QTest::newRow("出生日期") << 3 << QStringList { "1", "1", "2", "2", "3", "10" };
}

void FrmRosterTest::sortOptions()
{
    QFETCH(int, option);
    QFETCH(QStringList, numbers);
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // The option buttons form a control array named with their index. Choosing one before the
    // click makes the fill use that order.
    control<plat::OptionButton>(w, QStringLiteral("Option1(%1)").arg(option))->setValue(true);
    clickNode(w, QStringLiteral("$0102"));
    QCOMPARE(column(w, 2), numbers);
}

void FrmRosterTest::sortButton()
{
    frm员工档案 *w = open(QStringLiteral("0102"), QStringLiteral("P1"));
    // Command2 re-lists the selected node in the chosen order. With nothing selected it does
    // nothing and the grid keeps its header only.
    click(w, "Command2"); // nothing selected: nothing happens
    QCOMPARE(grid(w).rows(), 1);
    clickNode(w, QStringLiteral("$0102"));
    // 离职日期 orders a department list too: the one leaver comes last.
    control<plat::OptionButton>(w, "Option1(4)")->setValue(true);
    click(w, "Command2");
    QCOMPARE(grid(w).rows(), 7);
    QCOMPARE(grid(w).textMatrix(6, 2), QStringLiteral("3"));
    // The access check runs again on the selected node.
    tree(w)->nodeByKey(QStringLiteral("$0101")).setSelected(true);
    plat::MsgBoxRecorder boxes;
    click(w, "Command2");
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(grid(w).rows(), 1);
}

void FrmRosterTest::stripesHiddenColumnsAndWidths()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    plat::GridStore &g = grid(w);
    // Twenty columns, of which the first four stay fixed while the others scroll.
    QCOMPARE(g.cols(), 20);
    QCOMPARE(g.fixedCols(), 4);
    QCOMPARE(g.textMatrix(0, 5), QStringLiteral("合同信息"));
    // The header text keeps its trailing spaces, so the comparison includes them.
    QCOMPARE(g.textMatrix(0, 6), QStringLiteral("身份证号   "));
    clickNode(w, QStringLiteral("$0102"));
    // Columns 16 to 19 are hidden by zero width and stay hidden after a fill.
    for (int c = 16; c < 20; ++c)
        QCOMPARE(g.colWidth(c), 0);
    // Stripes fall on even data rows over the scrolling visible columns 4 to 15. Row 2 gets the
    // stripe colour and row 1 keeps the grid's back colour.
    for (int c = 4; c <= 15; ++c) {
        QCOMPARE(g.cellBackColorAt(2, c), personnel::StripeColour);
        QCOMPARE(g.cellBackColorAt(1, c), g.backColor());
    }
    // Fixed column 3 is not striped, and neither is hidden column 16.
    QCOMPARE(g.cellBackColorAt(2, 3), g.cellBackColorAt(1, 3));
    QCOMPARE(g.cellBackColorAt(2, 16), g.backColor());
    // Widths only grow: a list of short texts keeps the widths of the longer one.
    std::vector<int> widths;
    for (int c = 0; c < 16; ++c)
        widths.push_back(g.colWidth(c));
    QVERIFY(widths[5] > 0);
    // $0201 has one data row with shorter texts. Every width must stay at least what the six-row
    // list gave it, column by column, and the hidden columns stay at zero.
    clickNode(w, QStringLiteral("$0201"));
    QCOMPARE(g.rows(), 2);
    for (int c = 0; c < 16; ++c)
        QVERIFY2(g.colWidth(c) >= widths[size_t(c)], qPrintable(QString::number(c)));
    for (int c = 16; c < 20; ++c)
        QCOMPARE(g.colWidth(c), 0);

    // The rule itself, with a fixed measurer: text + 90, never narrower.
    plat::GridStore store;
    store.setCols(2);
    store.setColWidth(1, 500);
    // With 100 twips a character, "abcd" needs 400 + 90 = 490, under the 500 already set, so the
    // width stays 500. "abcdefgh" needs 890, which widens the column, and "a" needs 190, which
    // leaves it at 890.
    personnel::widenColumnToText(store, 1, QStringLiteral("abcd"), FixedMeasurer());
    QCOMPARE(store.colWidth(1), 500);
    personnel::widenColumnToText(store, 1, QStringLiteral("abcdefgh"), FixedMeasurer());
    QCOMPARE(store.colWidth(1), 890);
    personnel::widenColumnToText(store, 1, QStringLiteral("a"), FixedMeasurer());
    QCOMPARE(store.colWidth(1), 890);
}

void FrmRosterTest::longDepartmentNamesLeaveColumnsToScroll_data()
{
    // Each list gives the widths the window takes in turn. The department is listed at the first
    // width only, so later widths test a re-layout of an already filled grid.
    QTest::addColumn<QList<int>>("widths"); // the window's widths in px: the list filled at the first
    QTest::addColumn<bool>("shortened");
    QTest::addRow("narrow") << QList<int> { 800 } << true;
    QTest::addRow("wide") << QList<int> { 1600 } << false;
    QTest::addRow("filled narrow, then widened") << QList<int> { 800, 1600 } << false;
    QTest::addRow("filled wide, then narrowed") << QList<int> { 1600, 800 } << true;
}

void FrmRosterTest::longDepartmentNamesLeaveColumnsToScroll()
{
    // A department name as long as a narrow grid: the frozen columns keep within two thirds of the grid,
    // the name ends in "…" and reads whole as its tool tip, and every other column scrolls into view;
    // where the grid is wide the columns keep the text widths + 90 the list has always given them.
    QFETCH(QList<int>, widths);
    QFETCH(bool, shortened);
    const QString name = QStringLiteral("人力资源与行政综合管理中心员工关系及薪酬福利服务部");
    // A department name about as wide as a narrow grid. The scope guard restores the short name
    // even when a check fails.
    QVERIFY(
        m_db.exec(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = '%1' WHERE 职能部门编号 = '0102'").arg(name)));
    const auto restore = qScopeGuard([this] {
        m_db.exec(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = '人事部' WHERE 职能部门编号 = '0102'"));
    });
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // Waits for the first show to settle at whatever size the window system gives, before the test
    // sets its own widths.
    QVERIFY(waitfor::idle()); // the window shown first, at the size the screen gives it
    for (int i = 0; i < widths.size(); ++i) {
        w->resize(widths.at(i), 700);
        QVERIFY(waitfor::idle());
        // Confirms the window really took the width, since a window manager may refuse a size.
        QCOMPARE(w->width(), widths.at(i));
        if (i == 0)
            clickNode(w, QStringLiteral("$0102"));
    }
    auto *shown = control<plat::GridWidget>(w, "MSFlexGrid1");
    const plat::GridStore &g = shown->store();
    QCOMPARE(g.textMatrix(1, 1), name);
    // The viewport width is converted to twips because column widths are kept in twips.
    const int view = int(plat::Twips::fromPixels(shown->viewport()->width()));
    int band = 0;
    // The frozen band is the sum of the fixed columns' widths.
    for (int c = 0; c < personnel::RosterFixedCols; ++c)
        band += g.colWidth(c);
    if (shortened) {
        // Integer arithmetic. For example, a 9000-twip view allows a band of at most 6000 twips.
        QVERIFY2(band <= view * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(band).arg(view)));
        QVERIFY2(shown->cellShownText(1, 1).endsWith(QChar(u'…')), qPrintable(shown->cellShownText(1, 1)));
        QCOMPARE(shown->cellToolTip(1, 1), name);
    } else {
        // The widths as ever: the format's, widened to each text + 90 (the frozen ones to the next twip).
        plat::GridStore fresh;
        const plat::FontMeasurer measurer(w->font());
        personnel::setUpRosterGrid(fresh, measurer);
        for (int c = 0; c <= personnel::LastMeasuredCol; ++c) {
            int expected = fresh.colWidth(c);
            for (int r = 1; r < g.rows(); ++r) {
                expected
                    = std::max(expected, int(plat::vb::roundHalfEven(measurer.textWidth(g.textMatrix(r, c)) + 90)));
            }
            // Fixed columns may differ from the reference by one twip, so they end on a whole
            // twip. Scrolling columns must match exactly.
            const int slack = c < personnel::RosterFixedCols ? 1 : 0;
            QVERIFY2(std::abs(g.colWidth(c) - expected) <= slack,
                qPrintable(QStringLiteral("column %1: %2, not %3").arg(c).arg(g.colWidth(c)).arg(expected)));
        }
        // A name that fits shows in full and has no tool tip.
        QCOMPARE(shown->cellShownText(1, 1), name);
        QCOMPARE(shown->cellToolTip(1, 1), QString());
    }
    // Each scrolling column is brought up in turn through the horizontal scroll bar. Its header
    // cell and first data cell must then have a non-empty text box wholly inside the viewport, so
    // none is left unreachable behind the frozen band.
    for (int c = personnel::RosterFixedCols; c <= personnel::LastMeasuredCol; ++c) {
        shown->horizontalScrollBar()->setValue(c);
        QVERIFY(waitfor::idle());
        for (int r : { 0, 1 }) {
            const QRect box = shown->cellTextRect(r, c);
            QVERIFY2(!box.isEmpty() && shown->viewport()->rect().contains(box),
                qPrintable(QStringLiteral("column %1 row %2 at leftCol %3").arg(c).arg(r).arg(shown->leftCol())));
        }
    }
}

void FrmRosterTest::cutDepartmentNamesShowWholeAsTheirToolTips()
{
    // The department tree at its design width in the window's form font, at 1024 × 768: a department
    // whose code and name do not fit ends in "…" and reads whole as its tool tip, while the nodes shown
    // whole have none; so again once the department has been clicked and its list filled.
    const QString name = QStringLiteral("设备设施维护保养及应急抢修服务中心");
    // Another long name for the same department, put back by the scope guard.
    QVERIFY(
        m_db.exec(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = '%1' WHERE 职能部门编号 = '0102'").arg(name)));
    const auto restore = qScopeGuard([this] {
        m_db.exec(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = '人事部' WHERE 职能部门编号 = '0102'"));
    });
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // The size this check describes. The tree keeps its design width in the form's font.
    w->resize(1024, 768);
    QVERIFY(waitfor::idle());
    plat::CheckTree *t = tree(w);
    // The tree's font is the family that the named form font maps to on this platform.
    QCOMPARE(t->font().family(), plat::Fonts::family(QStringLiteral("宋体")));
    // Expanded so the child node is laid out and can be measured.
    t->nodeByKey(QStringLiteral("$01")).setExpanded(true);
    QVERIFY(waitfor::idle());
    auto tip = [t](const QString &key) { return nodeToolTip(t, key); };
    const QString node = QStringLiteral("0102 ") + name;
    QCOMPARE(t->nodeByKey(QStringLiteral("$0102")).text(), node);
    // Runs twice. The first turn checks the tree as built, and the second checks it after a click
    // and a fill, which must not drop or add tips.
    for (int turn = 0; turn < 2; ++turn) {
        // The cut node's tip is its whole "code name" text.
        QCOMPARE(tip(QStringLiteral("$0102")), node);
        // Nodes shown whole have no tip, including the extra root.
        for (const char *whole : { "$01", "$0101", "$02", "未入岗人员" })
            QCOMPARE(tip(QString::fromUtf8(whole)), QString());
        clickNode(w, QStringLiteral("$0102"));
        QVERIFY(waitfor::idle());
        QVERIFY(grid(w).rows() > 1);
    }
}

void FrmRosterTest::clickMovesTheMark()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    clickNode(w, QStringLiteral("$0102"));
    plat::GridStore &g = grid(w);
    clickRow(w, 2);
    // The clicked row becomes the mark. Its visible scrolling cells, columns 4 to 19, take the
    // selection colours.
    QCOMPARE(w->highlightedRow(), 2);
    for (int c = 4; c < 20; ++c) {
        QCOMPARE(g.cellBackColorAt(2, c), g.backColorSel());
        QCOMPARE(g.cellForeColorAt(2, c), g.foreColorSel());
    }
    clickRow(w, 5);
    QCOMPARE(w->highlightedRow(), 5);
    for (int c = 4; c < 20; ++c) {
        // Moving the mark restores the old row's own colours. Row 2 is even, so it gets the stripe
        // back and the normal fore colour.
        QCOMPARE(g.cellBackColorAt(2, c), personnel::StripeColour);
        QCOMPARE(g.cellForeColorAt(2, c), g.foreColor());
        QCOMPARE(g.cellBackColorAt(5, c), g.backColorSel());
    }
    clickRow(w, 3);
    for (int c = 4; c < 20; ++c)
        QCOMPARE(g.cellBackColorAt(5, c), g.backColor());
    // The whole shown row is selected; the list is not refilled.
    QCOMPARE(g.selection(), (plat::GridArea { 3, 0, 3, 18 }));
    QCOMPARE(g.rows(), 7);
    // The flag set while the tree is synced from the clicked row is cleared again once the handler
    // returns.
    QVERIFY(!w->syncingFromGrid());
    // A fill forgets the mark.
    clickNode(w, QStringLiteral("$0102"));
    // Refilling the list resets the mark to 0, meaning no row.
    QCOMPARE(w->highlightedRow(), 0);
    // A grid with the header alone ignores the click.
    clickNode(w, QStringLiteral("$0101"));
    QCOMPARE(g.rows(), 1);
    // With the header alone, a click on row 0 marks nothing.
    clickRow(w, 0);
    QCOMPARE(w->highlightedRow(), 0);
}

void FrmRosterTest::clickBelowTheRowsMovesNothing()
{
    // A search's row clicked, Down onto a row of another department, then a click on the grey ground
    // below the rows: the mark and the tree stay with the row clicked.
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // The real mouse and key events below need the window active.
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    // A name search spans departments, giving rows of several departments one after another.
    control<plat::ComboBox>(w, "Combo6")->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    click(w, "Command3");
    const plat::GridStore &g = grid(w);
    int row = 1;
    // Finds the first row whose next row belongs to another department. If rows 1 and 2 share a
    // department and row 3 does not, row ends at 2.
    while (row + 1 < g.rows() && g.textMatrix(row, 1) == g.textMatrix(row + 1, 1))
        ++row;
    QVERIFY2(row + 1 < g.rows(), "no two rows of different departments");
    auto *view = control<plat::GridWidget>(w, "MSFlexGrid1");
    // A real mouse click on the cell's position, so the grid's own event handling runs and not a
    // signal emitted by hand.
    hand::Click(view->viewport(), gridplace::cell(view, row, 5)).click();
    QVERIFY(waitfor::until([&] { return w->highlightedRow() == row; }));
    const QString node = tree(w)->selectedNode().key();
    QVERIFY(!node.isEmpty());
    // Down moves only the current cell onto the next department's row. The mark and the tree stay
    // on the clicked row until a click.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(g.row(), row + 1);

    // A point on the grey area below the last row, checked to be ground before it is clicked.
    const QPoint below = gridplace::groundBelow(view);
    QVERIFY(gridplace::isGround(view, below));
    hand::Click(view->viewport(), below).click();
    QVERIFY(waitfor::idle());
    // The ground click moves neither the mark nor the tree, and the current row stays where Down
    // left it.
    QCOMPARE(w->highlightedRow(), row);
    QCOMPARE(g.cellBackColorAt(row, 4), g.backColorSel());
    QVERIFY(g.cellBackColorAt(row + 1, 4) != g.backColorSel());
    QCOMPARE(tree(w)->selectedNode().key(), node);
    QCOMPARE(g.row(), row + 1);
}

void FrmRosterTest::clickSelectsTheEmployeesNode_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("selected");
    QTest::newRow("on a post") << "$0102"
                               << "$0102";
    QTest::newRow("without a post") << "未入岗人员"
                                    << "未入岗人员";
    QTest::newRow("departed") << "离职人员"
                              << "离职人员";
}

void FrmRosterTest::clickSelectsTheEmployeesNode()
{
    QFETCH(QString, listed);
    QFETCH(QString, selected);
    frm员工档案 *w = open(QStringLiteral("0101"), QStringLiteral("PA"));
    // A level-2 login lists the node. The tree's selection is then moved away by hand, so the row
    // click has to bring it back.
    clickNode(w, listed);
    tree(w)->nodeByKey(QStringLiteral("$02")).setSelected(true);
    const QStringList before = rendering(w);
    clickRow(w, 1);
    // Clicking a row selects the node of that row's employee, found from the row's department or
    // the extra list it came from. The rows stay as they were.
    QCOMPARE(tree(w)->selectedNode().key(), selected);
    QCOMPARE(rendering(w), before);
}

void FrmRosterTest::clickOnANodeTheTreeLacks()
{
    frm员工档案 *w = open(QStringLiteral("0102"), QStringLiteral("P1"));
    // 冯十 holds a current post in 0102 but has no post of record: a level-0 tree has no node for him.
    control<plat::ComboBox>(w, "Combo6")->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("冯"));
    click(w, "Command3");
    QCOMPARE(grid(w).rows(), 2);
    plat::MsgBoxRecorder boxes;
    clickRow(w, 1);
    // The missing node gives one box titled 系统提示. The mark still moves to the row and the sync
    // flag is cleared.
    QCOMPARE(boxes.texts(), QStringList { QStringLiteral("找不到元素") });
    QCOMPARE(boxes.calls().at(0).title, QStringLiteral("系统提示"));
    QVERIFY(!w->syncingFromGrid());
    QCOMPARE(w->highlightedRow(), 1);
    QCOMPARE(grid(w).cellBackColorAt(1, 4), grid(w).backColorSel());
    // The search row of a department's employee finds its node and keeps the search's rows.
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    click(w, "Command3");
    // A new search refills the grid, which resets the mark.
    QCOMPARE(w->highlightedRow(), 0);
    // Row 3 of this search belongs to $0103. The click selects that node but does not refill, so
    // the search's three rows remain.
    clickRow(w, 3);
    QCOMPARE(tree(w)->selectedNode().key(), QStringLiteral("$0103"));
    QCOMPARE(sortedNumbers(w), (QStringList { "1", "1", "8" }));
}

void FrmRosterTest::keysListTheNodeTheTreeShows_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Up") << "0201"
                        << "P8"
                        << "$010201" << QList<int> { Qt::Key_Up } << "$0102" << false;
    QTest::newRow("Down") << "0201"
                          << "P8"
                          << "$0102" << QList<int> { Qt::Key_Down } << "$010201" << false;
    QTest::newRow("End, an extra root") << "0201"
                                        << "P8"
                                        << "$0102" << QList<int> { Qt::Key_End } << "离职人员" << false;
    // Typed digits jump the tree to the node whose text starts with them, and the node is then
    // listed as if clicked.
    QTest::newRow("typed 0103") << "0201"
                                << "P8"
                                << "$0102" << QList<int> { Qt::Key_0, Qt::Key_1, Qt::Key_0, Qt::Key_3 } << "$0103"
                                << false;
    // Up from the login's own department at level 0 moves onto its parent, which the access check
    // refuses.
    QTest::newRow("Up, out of the own department") << "0102"
                                                   << "P1"
                                                   << "$0102" << QList<int> { Qt::Key_Up } << "$01" << true;
}

// A node chosen by the keys is listed as a clicked one: the rows, the count, 排序 and the export's title
// all speak of the node the tree shows; a click lists once.
void FrmRosterTest::keysListTheNodeTheTreeShows()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    frm员工档案 *w = open(department, post);
    // Key events go to the focused widget, so the window must be active.
    QVERIFY(waitfor::active(w));
    plat::CheckTree *t = tree(w);
    // Expanded so Up, Down, End and typing reach every department.
    t->expandAll();
    plat::MsgBoxRecorder boxes;
    QVERIFY(hand::clickNode(t, start));
    QVERIFY(boxes.calls().isEmpty());
    const QStringList first = rendering(w);
    QVERIFY(!first.isEmpty());

    for (const int key : keys)
        QTest::keyClick(w->windowHandle(), Qt::Key(key));
    const plat::TreeNode node = t->selectedNode();
    QCOMPARE(node.key(), shown);
    if (refused) {
        // Refused as a click on it is, once; and a click on another such node is refused once more.
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("不属于您的部门，无法显示相关人员信息") });
        // The refusal clears the grid. A click on another such node is refused again, which gives
        // the second box.
        QCOMPARE(grid(w).rows(), 1);
        QVERIFY(hand::clickNode(t, QStringLiteral("$0101")));
        QCOMPARE(boxes.calls().size(), 2);
        return;
    }
    QVERIFY(boxes.calls().isEmpty());
    const QStringList listed = rendering(w);
    QVERIFY(listed != first);
    QCOMPARE(countLabel(w), QStringLiteral("总人数：") + QString::number(grid(w).rows() - 1));
    // Department rows carry the name after the code. The extra roots, whose keys have no "$", list
    // an empty department column.
    const QString name = shown.startsWith(QLatin1Char('$')) ? node.text().section(QLatin1Char(' '), 1) : QString();
    for (const QString &row : listed)
        QCOMPARE(row.section(QLatin1Char('|'), 0, 0), name);
    click(w, "Command8");
    QCOMPARE(frmToExcel::instance().Text1[1]->text(), node.text() + QStringLiteral("员工名册 统计时间：2024-03-01"));
    // Sorting re-lists the node the tree shows, so the rows come out the same.
    click(w, "Command2");
    QCOMPARE(rendering(w), listed);
    // The rows a click on either node lists; each click lists it once.
    QVERIFY(hand::clickNode(t, start));
    QCOMPARE(rendering(w), first);
    QVERIFY(hand::clickNode(t, shown));
    QCOMPARE(rendering(w), listed);
    QVERIFY(boxes.calls().isEmpty());
}

// A department clicked, then a press on another dragged over the tree to a third and let go there: the
// tree shows the department pressed, and the rows, the count, the head counts and the export's title speak
// of it.
void FrmRosterTest::dragListsTheNodeTheTreeShows()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    QVERIFY(waitfor::active(w));
    plat::CheckTree *t = tree(w);
    t->expandAll();
    plat::MsgBoxRecorder boxes;
    QVERIFY(hand::clickNode(t, QStringLiteral("$0201")));
    const QStringList first = rendering(w);
    QVERIFY(!first.isEmpty());

    auto row = [t](const char *key) {
        const plat::TreeNode node = t->nodeByKey(QString::fromUtf8(key));
        // Finds the tree item by its exact text anywhere in the tree and returns the centre of its
        // row, in viewport coordinates. This relies on node texts being unique.
        return t->visualItemRect(t->findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0)).center();
    };
    const QPoint pressed = row("$0101");
    // A press on $0101 that moves to $0103 before release. The expected selection and listing
    // follow the press, not the release.
    hand::Click(t->viewport(), pressed).drag(row("$0103") - pressed);

    const plat::TreeNode node = t->selectedNode();
    QVERIFY(node);
    QVERIFY(boxes.calls().isEmpty());
    const QStringList listed = rendering(w);
    QVERIFY(listed != first);
    const QString name = node.text().section(QLatin1Char(' '), 1);
    for (const QString &line : listed)
        QCOMPARE(line.section(QLatin1Char('|'), 0, 0), name);
    const QString count = QStringLiteral("总人数：") + QString::number(grid(w).rows() - 1);
    QCOMPARE(countLabel(w), count);
    // The details list and the export title must both name the pressed department, with the same
    // count.
    detailsAndExportSpeakOf(w, node, count);
    // The department pressed, where the drag began.
    QCOMPARE(node.key(), QStringLiteral("$0101"));
}

void FrmRosterTest::groundAndOtherButtonsLeaveTheDepartment_data()
{
    QTest::addColumn<QString>("gesture"); // ground: a click below the last node; right, middle: on 0102
    QTest::newRow("a click on the empty ground") << "ground";
    QTest::newRow("a right click on another department") << "right";
    QTest::newRow("a middle click on another department") << "middle";
}

// A department clicked, then a click on the tree's empty ground or another button's on another department:
// the tree keeps the department, and the rows, 排序, 详细信息 and the export's title still speak of it.
void FrmRosterTest::groundAndOtherButtonsLeaveTheDepartment()
{
    QFETCH(QString, gesture);
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    QVERIFY(waitfor::active(w));
    plat::CheckTree *t = tree(w);
    t->expandAll();
    plat::MsgBoxRecorder boxes;
    QVERIFY(hand::clickNode(t, QStringLiteral("$0103")));
    const QStringList listed = rendering(w);
    QVERIFY(!listed.isEmpty());
    const QString count = countLabel(w);

    if (gesture == "ground") {
        // Eight pixels above the viewport's bottom edge. indexAt confirms that no node lies there,
        // so the click lands on ground.
        const QPoint ground(t->viewport()->width() / 2, t->viewport()->height() - 8);
        QVERIFY(!t->indexAt(ground).isValid());
        hand::Click(t->viewport(), ground).click();
    } else {
        const plat::TreeNode other = t->nodeByKey(QStringLiteral("$0102"));
        const QPoint at
            = t->visualItemRect(t->findItems(other.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0)).center();
        // A right or middle click on another department must neither select nor list it.
        hand::Click(t->viewport(), at).buttonClick(gesture == "right" ? Qt::RightButton : Qt::MiddleButton);
    }
    QVERIFY(waitfor::idle());

    QVERIFY(boxes.calls().isEmpty());
    const plat::TreeNode node = t->selectedNode();
    // Falls back to an empty key when nothing is selected, so the comparison reports that case
    // rather than failing on a null node.
    QCOMPARE(node ? node.key() : QString(), QStringLiteral("$0103"));
    QCOMPARE(rendering(w), listed);
    QCOMPARE(countLabel(w), count);
    // Sort, details and export must all still act on $0103.
    click(w, "Command2");
    QCOMPARE(rendering(w), listed);
    detailsAndExportSpeakOf(w, node, count);
    QVERIFY(boxes.calls().isEmpty());
}

void FrmRosterTest::failingFillKeepsTheRowsWritten()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    clickNode(w, QStringLiteral("$0102"));
    // A record without a field the grid needs: the box, the grid shown, the pointer back.
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/roster.sql")));
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE 员工档案 DROP COLUMN 紧急联系人")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    clickNode(w, QStringLiteral("$0201"));
    // The fill stops with one 系统提示 box. The count matches the rows written before the failure, the
    // grid is still shown and no override cursor is left set.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().at(0).title, QStringLiteral("系统提示"));
    QCOMPARE(countLabel(w), QStringLiteral("总人数：") + QString::number(grid(w).rows() - 1));
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid1")->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
    // After reconnecting the intact database the same window lists normally again.
    QVERIFY(m_db.openAsDbConnection());
    clickNode(w, QStringLiteral("$0102"));
    QCOMPARE(countLabel(w), QStringLiteral("总人数：6"));
}

void FrmRosterTest::search_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    // kind is the Combo6 index. The row names here give 0 for name, 1 for identity card, 2 for
    // number and 3 for formal number.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("numbers");
    const QString level0 = QStringLiteral("0102");
    const QString level1 = QStringLiteral("0201");
    // At level 0 a search reaches the own department and its direct children but not deeper
    // descendants. The first row counts a child reached through an old link.
    QTest::newRow("level 0: own, child through an old link, no grandchild")
        << level0 << "P1" << 0 << "张" << QStringList { "1", "1", "8" };
    QTest::newRow("level 0: direct child") << level0 << "P1" << 0 << "尼" << QStringList { "6" };
    QTest::newRow("level 0: nobody outside") << level0 << "P1" << 0 << "钱" << QStringList {};
    // Surrounding spaces are trimmed, and level 1 finds employees in departments, without posts
    // and departed alike.
    QTest::newRow("level 1: trimmed, every kind of employee")
        << level1 << "P8" << 0 << "  张 " << QStringList { "1", "1", "7", "8", "9", "11" };
    // An apostrophe in the value still finds one employee.
    QTest::newRow("level 1: apostrophe") << level1 << "P8" << 0 << "'" << QStringList { "6" };
    // % and _ act as pattern wildcards, matching any run of characters and any single character.
    QTest::newRow("level 1: % is a wildcard") << level1 << "P8" << 0 << "李%四" << QStringList { "2", "2" };
    QTest::newRow("level 1: _ is a wildcard")
        << level1 << "P8" << 0 << "张_" << QStringList { "1", "1", "7", "8", "9", "11" };
    // A number search gives a row per post, so number 10 appears twice.
    QTest::newRow("level 1: number, a row per post")
        << level1 << "P8" << 2 << "1" << QStringList { "1", "1", "10", "10", "11" };
    QTest::newRow("level 1: formal number")
        << level1 << "P8" << 3 << "Z00" << QStringList { "1", "1", "2", "2", "5", "6", "8", "9" };
    QTest::newRow("level 1: identity card") << level1 << "P8" << 1 << "1983" << QStringList { "9" };
}

void FrmRosterTest::search()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(QStringList, numbers);
    frm员工档案 *w = open(department, post);
    control<plat::ComboBox>(w, "Combo6")->setListIndex(kind);
    control<QLineEdit>(w, "Text1")->setText(value);
    // Enter in the value box searches as the button does.
    QTest::keyClick(control<QLineEdit>(w, "Text1"), Qt::Key_Return);
    QCOMPARE(sortedNumbers(w), numbers);
    QCOMPARE(countLabel(w), QStringLiteral("总人数：") + QString::number(numbers.size()));
    // A search selects no tree node, whatever was selected before.
    QVERIFY(!tree(w)->selectedNode());
}

void FrmRosterTest::searchMessages()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    clickNode(w, QStringLiteral("$0102"));
    plat::MsgBoxRecorder boxes;
    // The first search runs with no method chosen and the second with a blank value, so each stops
    // at its own message.
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    click(w, "Command3");
    control<plat::ComboBox>(w, "Combo6")->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("   "));
    click(w, "Command3");
    // Both messages are Information boxes titled with the program's name. The six-row list stays,
    // and the method list is not editable.
    QCOMPARE(boxes.texts(), (QStringList { QStringLiteral("请选择查询方式！"), QStringLiteral("请输入值！") }));
    for (const plat::MsgBoxCall &call : boxes.calls()) {
        QCOMPARE(call.style, int(plat::mb::Information));
        QCOMPARE(call.title, plat::AppInfo::exeName());
    }
    QCOMPARE(grid(w).rows(), 7);
    QVERIFY(!control<plat::ComboBox>(w, "Combo6")->isEditable());
}

void FrmRosterTest::failingSearchKeepsTheGrid()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    clickNode(w, QStringLiteral("$0102"));
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/roster.sql")));
    // The post table is dropped on the substitute database so the search query fails.
    QVERIFY(broken.exec(QStringLiteral("DROP TABLE 岗位员工new")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    control<plat::ComboBox>(w, "Combo6")->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    click(w, "Command3");
    // The failure shows one box titled with the program's name. The department list and its count
    // are kept.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().at(0).title, plat::AppInfo::exeName());
    QCOMPARE(grid(w).rows(), 7);
    QCOMPARE(countLabel(w), QStringLiteral("总人数：6"));
    QVERIFY(m_db.openAsDbConnection());
}

void FrmRosterTest::headCounts_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<bool>("company");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("level 0: own department whatever is selected")
        << "0102"
        << "P1" << false << "$0201" << QStringList { "女：2", "男：3", "总人数：5", "", "技术岗：4", "管理岗：1" };
    // The company box counts everyone. An employee with NULL gender gives a line with an empty
    // name before "：".
    QTest::newRow("company, NULL gender")
        << "0201"
        << "P8" << true << "$0201"
        << QStringList { "：1", "女：4", "男：4", "总人数：9", "", "技术岗：7", "管理岗：2" };
    QTest::newRow("selected department") << "0201"
                                         << "P8" << false << "$0201"
                                         << QStringList { "女：1", "总人数：1", "", "技术岗：1" };
    // The departed root and an empty selection give no lines, and the panel stays hidden.
    QTest::newRow("departed root") << "0201"
                                   << "P8" << false << "离职人员" << QStringList {};
    QTest::newRow("nothing selected") << "0201"
                                      << "P8" << false << "" << QStringList {};
}

void FrmRosterTest::headCounts()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(bool, company);
    QFETCH(QString, selected);
    QFETCH(QStringList, lines);
    frm员工档案 *w = open(department, post);
    // Selected without a click, so only the details button reads the selection.
    if (!selected.isEmpty())
        tree(w)->nodeByKey(selected).setSelected(true);
    control<plat::CheckBox>(w, "Check1")->setValue(company ? 1 : 0);
    click(w, "Command9");
    // Pressed twice. The list must hold one set of lines, which shows it is cleared before each
    // count.
    click(w, "Command9"); // cleared before each count
    auto *list = control<plat::ListBox>(w, "List1");
    QStringList shown;
    for (int i = 0; i < list->listCount(); ++i)
        shown << list->list(i);
    QCOMPARE(shown, lines);
    QCOMPARE(control<QFrame>(w, "Picture4")->isVisible(), !lines.isEmpty());
    // Command10 hides the panel again.
    click(w, "Command10");
    QVERIFY(!control<QFrame>(w, "Picture4")->isVisible());
}

void FrmRosterTest::exportTitleAndColumns()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // A tag left by another window must be cleared when this window opens the export.
    frmToExcel::instance().setTag(QStringLiteral("another window's subtitle"));
    click(w, "Command8");
    frmToExcel &excel = frmToExcel::instance();
    // Before any node is listed, the title has no node text.
    QCOMPARE(excel.Text1[1]->text(), QStringLiteral("员工名册 统计时间：2024-03-01"));
    clickNode(w, QStringLiteral("$0102"));
    // A search keeps the node's text in the title.
    control<plat::ComboBox>(w, "Combo6")->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    // A search refills the grid but keeps the last clicked node's text in the title.
    click(w, "Command3");
    click(w, "Command8");
    QVERIFY(!excel.isModal());
    // The export is non-modal and points at this window's grid store, not a copy.
    QCOMPARE(excel.Grid.data(), &grid(w));
    QCOMPARE(excel.Text1[1]->text(), QStringLiteral("0102 人事部员工名册 统计时间：2024-03-01"));
    QCOMPARE(excel.Text1[2]->text(), QStringLiteral("员工名册"));
    QCOMPARE(excel.tag(), QString());
    const plat::GridStore &chooser = excel.Grid1->store();
    // The chooser ticks each visible column, 0 to 15. The hidden ones, 16 to 19, stay blank and
    // zero-wide, so they are not exported.
    for (int c = 0; c < 16; ++c)
        QCOMPARE(chooser.textMatrix(1, c), QStringLiteral("√"));
    for (int c = 16; c < 20; ++c) {
        QCOMPARE(chooser.textMatrix(1, c), QString());
        QCOMPARE(chooser.colWidth(c), 0);
    }
}

void FrmRosterTest::exportOutlivesTheRoster()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    clickNode(w, QStringLiteral("$0102"));
    click(w, "Command8");
    // The roster closes while the export dialog stays open.
    QVERIFY(w->CloseForm());
    delete m_window.data();
    QTemporaryDir dir;
    frmToExcel &excel = frmToExcel::instance();
    // The dialog's grid pointer cleared itself when the roster was deleted.
    QVERIFY(excel.Grid.isNull());
    excel.Text1[0]->setText(dir.filePath(QStringLiteral("roster.xlsx")));
    // Exporting then fails with the described error instead of reading a deleted grid.
    QVERIFY(!excel.To_Execl(excel.Grid.data(), excel.Text1[1]->text(), excel.Text1[2]->text()));
    QCOMPARE(excel.lastErrorDescription(), QStringLiteral("要输出的表格已不存在"));
}

void FrmRosterTest::layoutAndControls()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    QCOMPARE(w->windowTitle(), QStringLiteral("员工档案"));
    auto *status = control<plat::StatusPanels>(w, "StatusBar1");
    // Seven status panels, with the department caption and the login's department and post names,
    // each name after a leading space.
    QCOMPARE(status->panelCount(), 7);
    QCOMPARE(status->panelText(1), QStringLiteral("部门"));
    QCOMPARE(status->panelText(2), QStringLiteral(" 人事部"));
    QCOMPARE(status->panelText(4), QStringLiteral(" 经理"));
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->value());
    QCOMPARE(control<plat::OptionButton>(w, "Option1(4)")->text(), QStringLiteral("离职日期"));
    QVERIFY(!control<QFrame>(w, "Picture4")->isVisible());
    // Command29 is shown and Command28 hidden. The method list holds four entries, the last being
    // the formal-number search.
    QVERIFY(control<QWidget>(w, "Command29")->isVisible());
    QVERIFY(!control<QWidget>(w, "Command28")->isVisible());
    auto *combo = control<plat::ComboBox>(w, "Combo6");
    QCOMPARE(combo->listCount(), 4);
    QCOMPARE(combo->list(3), QStringLiteral("按正式工号"));

    w->resize(1000, 640);
    QVERIFY(waitfor::idle());
    auto *treeView = tree(w);
    auto *frame = control<QWidget>(w, "Frame1");
    auto *gridWidget = control<QWidget>(w, "MSFlexGrid1");
    auto *bar = control<QWidget>(w, "Picture2");
    // Layout checks allow 16 twips of rounding either way.
    const double tol = 16;
    // The tree fills the height down to the status bar, less 405 and 30 twips. The frame matches
    // the tree's height and reaches 45 twips from the right edge.
    QVERIFY(qAbs(TwipsPlacer::height(treeView)
                - (w->scaleHeight() - TwipsPlacer::top(treeView) - TwipsPlacer::height(status) - 405 - 30))
        <= tol);
    QVERIFY(qAbs(TwipsPlacer::height(frame) - TwipsPlacer::height(treeView)) <= tol);
    QVERIFY(qAbs(TwipsPlacer::width(frame) - (w->scaleWidth() - TwipsPlacer::left(frame) - 45)) <= tol);
    // The grid ends 45 twips inside the frame. The details button is right-aligned 20 twips inside
    // the grid's right edge, and the close button 120 twips inside the bar's right edge.
    QVERIFY(
        qAbs(TwipsPlacer::width(gridWidget) - (TwipsPlacer::width(frame) - TwipsPlacer::left(gridWidget) - 45)) <= tol);
    auto *details = control<QWidget>(w, "Command9");
    QVERIFY(qAbs(TwipsPlacer::left(details)
                - (TwipsPlacer::left(gridWidget) + TwipsPlacer::width(gridWidget) - TwipsPlacer::width(details) - 20))
        <= tol);
    auto *exit = control<QWidget>(w, "comClose");
    QVERIFY(qAbs(TwipsPlacer::left(exit) - (TwipsPlacer::width(bar) - TwipsPlacer::width(exit) - 120)) <= tol);
    // A tiny window reports nothing.
    plat::MsgBoxRecorder boxes;
    // A window too small for the layout must re-lay quietly, with no message box.
    w->resize(60, 40);
    QVERIFY(waitfor::idle());
    QVERIFY(boxes.calls().isEmpty());
    // The close button unloads the form.
    click(w, "comClose");
    QVERIFY(w->isUnloaded());
}

void FrmRosterTest::countOfAThousandReadsWhole_data()
{
    QTest::addColumn<QSize>("size"); // empty: as designed
    QTest::newRow("design") << QSize();
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("800x600") << QSize(800, 600);
}

// A department of 1 200 and more: "总人数：" with every digit of the count, clear of 全公司.
void FrmRosterTest::countOfAThousandReadsWhole()
{
    QFETCH(QSize, size);
    // Adds 1200 employees, numbered 500001 to 501200, each on its own post Q1 to Q1200 in 0201.
    // Together with 0201's one fixture row, that makes 1201 rows.
    QVERIFY(m_db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO 员工档案 (工号, 姓名, 岗位编号) SELECT CAST(500000 + i AS TEXT), '员工', 'Q' || i FROM n")));
    QVERIFY(m_db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) "
        "SELECT 'Q' || i, '客服', '0201', '02', CAST(500000 + i AS TEXT) FROM n")));
    // Removes the added posts and employees even when a check fails.
    const auto removed = qScopeGuard([this] {
        m_db.exec(QStringLiteral("DELETE FROM 岗位信息new WHERE 岗位代号 LIKE 'Q%'"));
        m_db.exec(QStringLiteral("DELETE FROM 员工档案 WHERE 岗位编号 LIKE 'Q%'"));
    });
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    if (size.isEmpty())
        w->setClientSizeTwips(15240, 8715);
    else
        w->resize(size);
    QVERIFY(waitfor::idle());
    clickNode(w, QStringLiteral("$0201"));
    QVERIFY(waitfor::idle());
    auto *label = control<QLabel>(w, "Label2");
    // 1201 shows as "总人数：1201", so checking the start "总人数：12" shows the count is not cut to fewer
    // digits.
    QVERIFY2(label->text().startsWith(QStringLiteral("总人数：12")), qPrintable(label->text()));
    // The label's contents must be at least as wide as the whole text in its font, and it must not
    // overlap the company check box.
    QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
        qPrintable(QStringLiteral("%1 in %2 px").arg(label->text()).arg(label->width())));
    auto *company = control<QWidget>(w, "Check1");
    QVERIFY(!label->geometry().intersects(company->geometry()));
}

void FrmRosterTest::wheelHookFollowsClickAndFocus()
{
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    auto *g = control<plat::GridWidget>(w, "MSFlexGrid1");
    // A focus loss before any row click leaves the wheel unhooked.
    emit g->focusLost();
    QVERIFY(!w->wheelHooked());
    clickNode(w, QStringLiteral("$0102"));
    clickRow(w, 1);
    // A row click hooks the wheel and sets the grid to one row per notch. A second click keeps the
    // hook, and losing focus removes it and the mode.
    QVERIFY(w->wheelHooked());
    QCOMPARE(g->wheelMode(), plat::GridWidget::WheelMode::OneRowPerNotch);
    clickRow(w, 2);
    QVERIFY(w->wheelHooked());
    emit g->focusLost();
    QVERIFY(!w->wheelHooked());
    QVERIFY(g->wheelMode() != plat::GridWidget::WheelMode::OneRowPerNotch);
}

void FrmRosterTest::levelWalkers()
{
    // The builder from the links valid today: every listed department under its parent.
    frm员工档案 *w = open(QStringLiteral("0201"), QStringLiteral("P8"));
    // The tree is emptied so 部门列表 builds it from scratch.
    tree(w)->clear();
    // Gives 0901 a link valid today with an empty parent, which makes it a root, and sorts it
    // first among the roots.
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM 上级部门new WHERE 职能部门编号 = '0901'")));
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO 上级部门new VALUES ('0901', '', '2010-01-01', NULL)")));
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 职能部门new SET 显示协调位置 = 0 WHERE 职能部门编号 = '0901'")));
    // The builder reads links valid on the fixed date. The position is put back afterwards, but
    // the tree built here keeps 0901 first.
    w->部门列表();
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 职能部门new SET 显示协调位置 = 1 WHERE 职能部门编号 = '0901'")));
    QCOMPARE(treeKeys(w),
        (QStringList { "$0901", "$02", "$0201", "$01", "$0102", "$010201", "$01020101", "$0101", "$0103", "未入岗人员",
            "离职人员" }));
    // A department node's tag is its parent's code.
    QCOMPARE(tree(w)->nodeByKey(QStringLiteral("$0103")).tag(), QStringLiteral("01"));
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM 上级部门new WHERE 职能部门编号 = '0901'")));
    // Links 0901 under a parent code that no department has.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO 上级部门new VALUES ('0901', '99', '2010-01-01', NULL)")));
    // An unknown parent adds nothing and reaches the caller.
    tree(w)->clear();
    // The unknown parent makes the builder throw PlatformError to the caller, and the tree keeps
    // no nodes from the attempt.
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, w->部门列表());
    QCOMPARE(tree(w)->count(), 0);

    // The lazy loader: the top level with placeholders, then one level under a node.
    w->LoadDepartmentLevel(nullptr);
    QStringList texts;
    // node(i) counts every node, children included, from 1, so the placeholders appear after their
    // parents.
    for (int i = 1; i <= tree(w)->count(); ++i)
        texts << tree(w)->node(i).text();
    QCOMPARE(texts, (QStringList { "物业部", "正在读入...", "总部", "正在读入...", "未入岗人员", "离职人员" }));
    const plat::TreeNode top = tree(w)->nodeByKey(QStringLiteral("1 K"));
    QCOMPARE(top.tag(), QStringLiteral("01"));
    // Loading under a node adds its children and removes its placeholder.
    w->LoadDepartmentLevel(&top);
    QStringList children;
    for (plat::TreeNode c = top.firstChild(); c; c = c.next())
        children << c.key() + QLatin1Char('=') + c.text();
    QCOMPARE(children, (QStringList { "3 CK=人事部", "2 CK=办公室", "6 CK=财务部" }));
    QVERIFY(!FindLoadingPlaceholder(*tree(w), top, 0));
}

void FrmRosterTest::demoLogins_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("level");
    // The numbers found by a name search, duplicates removed and sorted as text.
    QTest::addColumn<QStringList>("found"); // the search 按姓名 张, by 工号
    QTest::newRow("1016, own department and its direct children") << "04"
                                                                  << "G13"
                                                                  << "0" << QStringList { "1028", "1031" };
    QTest::newRow("10017, the company") << "0102"
                                        << "G18"
                                        << "1" << QStringList { "1001", "1028", "1029", "1031" };
    QTest::newRow("1003, the company") << "0102"
                                       << "G02"
                                       << "2" << QStringList { "1001", "1028", "1029", "1031" };
}

// The demo's personnel logins as the README lists them.
void FrmRosterTest::demoLogins()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(QString, level);
    QFETCH(QStringList, found);
    DemoDatabase demo;
    // Opens the demo database with the fixed date as the current connection. cleanup relies on the
    // test reconnecting m_db afterwards.
    QVERIFY(demo.open(demo.optionsFor(QDate(2024, 3, 1))));

    plat::MsgBoxRecorder boxes;
    frm员工档案 *w = open(department, post);
    QCOMPARE(w->permissionLevel(), level);
    // Every login must be able to list $0401. At level 0, $0102 is refused.
    clickNode(w, QStringLiteral("$0401"));
    if (level == QLatin1String("0")) {
        QVERIFY(boxes.calls().isEmpty());
        clickNode(w, QStringLiteral("$0102"));
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("不属于您的部门，无法显示相关人员信息") });
    } else {
        // Higher levels list the staff without a post, with at least three rows.
        clickNode(w, QStringLiteral("未入岗人员"));
        QVERIFY(grid(w).rows() >= 4);
        QVERIFY(boxes.calls().isEmpty());
    }
    control<plat::ComboBox>(w, "Combo6")->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("张"));
    click(w, "Command3");
    QStringList numbers = column(w, 2);
    numbers.removeDuplicates();
    numbers.sort();
    QCOMPARE(numbers, found);
    // The window is deleted while the demo database is still open, before m_db is made current
    // again.
    delete m_window.data();
    QVERIFY(m_db.openAsDbConnection());
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot. The moc
// include after it is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(FrmRosterTest)
#include "tst_frm_roster.moc"
