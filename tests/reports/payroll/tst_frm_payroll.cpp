/*
 * Drives three payroll report windows, frm工资汇总表, frm工资明细统计 and frm工资项目按年月统计, with Qt Test against
 * a TestDatabase filled once from an SQL fixture. Each test opens its window through open<W>(),
 * which sets the login department and the commercial right before the window is built. The tests
 * then tick the department and pay-item trees, set or type the month boxes, and click the run and
 * export buttons. The anonymous-namespace helpers flatten trees and the grid into string lists so
 * expectations compare as plain text. init pins today to 2024-03-20 so default months are
 * predictable, and cleanup deletes the window, unloads the export window and restores the globals.
 */
#include "ControlLookup.h"
#include "ControlReach.h"
#include "TextFit.h"
#include "DateBoxInput.h"
#include "ExportedHeading.h"
#include "TestDatabase.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/payroll/frm工资明细统计.h"
#include "reports/payroll/frm工资汇总表.h"
#include "reports/payroll/frm工资项目按年月统计.h"
#include "services/frmToExcel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using plat::TwipsPlacer;

namespace {

// Returns the data store behind the grid control named "MSFlexGrid1", which is where run results
// are read from.
plat::GridStore &grid(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid1")->store(); }
plat::CheckTree *tree(QWidget *w, const char *name) { return control<plat::CheckTree>(w, name); }
// Panel 5 of the status bar is where the windows report a finished run; the tests expect "统计完成！"
// there after a run.
QString status(QWidget *w) { return control<plat::StatusPanels>(w, "StatusBar1")->panelText(5); }
void click(QWidget *w, const char *button) { control<QPushButton>(w, button)->click(); }

// Types over the whole text of a month box, key by key, as a user does after selecting it.
void typeOver(plat::DatePicker *box, const QString &keys)
{
    // Focus comes first so the key events reach the box. Ctrl+A then selects its whole text, so
    // the typed keys replace it instead of being inserted into the old month.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, keys);
}

// Node indices run from 1 to count(). Each entry reads "parentKey>key=text", and roots carry no
// prefix; for example, node $1001 under $10 gives "$10>$1001=1001 会计组". The list follows index
// order.
QStringList nodes(const plat::CheckTree *t)
{
    QStringList out;
    for (int i = 1; i <= t->count(); ++i) {
        const plat::TreeNode n = t->node(i);
        out << (n.parent() ? n.parent().key() + ">" : QString()) + n.key() + "=" + n.text();
    }
    return out;
}

// Collects the keys of checked nodes in index order, so expectations also fix the order in which
// nodes were added.
QStringList ticked(const plat::CheckTree *t)
{
    QStringList out;
    for (int i = 1; i <= t->count(); ++i) {
        if (t->node(i).checked())
            out << t->node(i).key();
    }
    return out;
}

// Ticks a node as the user does: the state changes, then the tree's event.
void tick(plat::CheckTree *t, const QString &key, bool on = true)
{
    // setChecked alone changes only the node. Emitting nodeCheck afterwards runs the window's
    // handler, which spreads the tick to descendants. Tests that call setChecked without the
    // signal change just that one node.
    const plat::TreeNode n = t->nodeByKey(key);
    n.setChecked(on);
    emit t->nodeCheck(n);
}

// Row 0 is the grid's header. Each cell is trimmed and the cells are joined with '|', so an empty
// three-column row becomes "||" and a four-column one "|||".
QStringList rows(const plat::GridStore &g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c).trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Runs raw SQL on the connection the windows use, so a test can rename a table while a window is
// open. Returns whether exec succeeded.
bool execSql(const QString &sql)
{
    QSqlQuery q(db::DbConnection().database());
    return q.exec(sql);
}

} // namespace

class FrmPayrollTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadScope_data();
    void loadScope();
    void loadFailureSkipsTheRest();
    void tickingReachesEveryDescendant();
    void selectAllAfterSingleTicks();
    void runThroughTheWindow_data();
    void runThroughTheWindow();
    void typedMonthsRunAtOnce_data();
    void typedMonthsRunAtOnce();
    void refusalKeepsGridStatusAndPointer();
    void failingStatementKeepsPreviousResult();
    void exportHandsOverTheGrid();
    void exportNamesTheRunsMonths_data();
    void exportNamesTheRunsMonths();
    void toggleAndResizeGeometry();
    void selectAllCaptionsStayInsideThePanel();
    void everyControlWithinReachOnALowScreen_data();
    void everyControlWithinReachOnALowScreen();
    void aDoubleClickOnAMonthOverThePayItemsLeavesThem();

private:
    // Opens a window of type W under the given right and department and remembers it for cleanup.
    template <class W> W *open(bool commercialRight = true, const QString &department = QStringLiteral("10"));

    // Holds the fixture data loaded in initTestCase. Tests that need a damaged schema build their
    // own TestDatabase instead.
    TestDatabase m_db;
    // A QPointer becomes null when a test deletes the window itself, so cleanup's delete then does
    // nothing.
    QPointer<PayrollWindow> m_window;
};

void FrmPayrollTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    // The fixture path is fixed at build time through ORV_SOURCE_DIR. A failed open or exec aborts
    // the whole suite, because every test needs the data.
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/payroll/fixtures/payroll.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY2(m_db.exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db.lastError()));
}

void FrmPayrollTest::init()
{
    QVERIFY(m_db.openAsDbConnection());
    // With today at 2024-03-20, both month boxes default to 2024-03-01, as loadScope and
    // loadFailureSkipsTheRest expect.
    plat::Clock::setToday(QDate(2024, 3, 20));
}

void FrmPayrollTest::cleanup()
{
    // The window goes first, then the export window if one was loaded, since an export can outlive
    // its report window. The clock and the commercial right are reset last so the next test starts
    // clean.
    delete m_window.data();
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    plat::Clock::reset();
    db::CommercialSpecialRight() = false;
}

// The month box under the pay-item tree opens its calendar upwards over the tree, the window standing low on the
// screen: a double click through the window on a day picks its month, and its second press, where the calendar
// stood, neither chooses a pay item nor ticks one, nor takes the focus from the box.
void FrmPayrollTest::aDoubleClickOnAMonthOverThePayItemsLeavesThem()
{
    // The tree's signals are counted after the extra roots are added, so only what the double
    // click causes is counted.
    auto *w = open<frm工资项目按年月统计>();
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    auto *box = control<plat::DatePicker>(w, "DTPicker1");
    plat::CheckTree *items = tree(w, "TreeView2");
    // As many pay items as a company has: they fill the tree down to the box.
    for (int i = 3; i <= 20; ++i)
        items->addRoot(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("%1 其他项目").arg(i, 2, 10, QLatin1Char('0')));
    items->expandAll();
    const QTreeWidgetItem *current = items->currentItem();
    const QList<QTreeWidgetItem *> selected = items->selectedItems();
    const QStringList tickedBefore = ticked(items);
    // Counts every click, select and check signal from the tree. It must stay 0 if the second
    // press never reaches the tree.
    int told = 0;
    for (auto signal : { &plat::CheckTree::nodeClick, &plat::CheckTree::nodeSelect, &plat::CheckTree::nodeCheck })
        connect(items, signal, w, [&told] { ++told; });

    QCalendarWidget *calendar = openCalendar(box);
    QVERIFY(calendar);
    // The first day of the calendar's top row, a day of February in March's page.
    auto *days = calendar->findChild<QAbstractItemView *>();
    // Reads the cell at row 1, column 1 of the calendar's day view. A day number above 20 shows it
    // is a trailing February day on March's page.
    const QModelIndex day = days->model()->index(1, 1);
    QVERIFY(day.data().toInt() > 20);
    const QPoint at = days->visualRect(day).center();
    const QPoint screen = days->viewport()->mapToGlobal(at);
    // These checks make the test meaningful: the screen point of that day must lie over a visible
    // pay-item row of the tree.
    const QWidget *beneath = w->childAt(w->mapFromGlobal(screen));
    QVERIFY2(beneath && items->isAncestorOf(beneath), "the day lies over no pay item");
    QVERIFY(items->itemAt(items->viewport()->mapFromGlobal(screen)));

    // Double-clicks the day through the popup as a real double click would arrive. The first press
    // picks the month and closes the calendar; the second lands where the calendar stood.
    QVERIFY(hand::Click(days->viewport(), at).doubleClickOnPopup());
    QVERIFY(waitfor::idle());
    // Month boxes hold the first of the month, so picking a February day gives 2024-02-01.
    QCOMPARE(box->value(), QDate(2024, 2, 1));
    QCOMPARE(told, 0);
    QCOMPARE(items->currentItem(), current);
    QCOMPARE(items->selectedItems(), selected);
    QCOMPARE(ticked(items), tickedBefore);
    QVERIFY(box->hasFocus());
}

template <class W> W *FrmPayrollTest::open(bool commercialRight, const QString &department)
{
    // The login is reset to a blank record before the department is set, so no field from an
    // earlier test carries over.
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = department;
    db::CommercialSpecialRight() = commercialRight;
    // The window is built only after the globals are set, because the loadScope cases show that
    // its trees depend on the department and the right.
    auto *w = new W;
    m_window = w;
    w->resize(1024, 768);
    w->show();
    // The window is sized to 1024×768 and shown, and activated() is called directly, so the test
    // sees the window as it stands after activation.
    w->activated();
    return w;
}

void FrmPayrollTest::loadScope_data()
{
    // Each row gives the commercial right, the login department and the expected department-tree
    // entries. Department keys are "$" plus their code.
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QStringList>("expected");

    // The whole current tree by code; the dissolved 40 is left out.
    QTest::addRow("commercial special right")
        << true << "1001"
        << QStringList { "$10=10 财务部", "$10>$1001=1001 会计组", "$1001>$100101=100101 核算小组",
               "$10>$1002=1002 出纳组", "$1002>$100201=100201 现金小组", "$20=20 工程部", "$30=30 行政部" };
    // Without the right, only the own department appears and its children are not listed. A
    // dissolved department still shows when it is the user's own, and an unknown code gives an
    // empty tree.
    QTest::addRow("own department only") << false << "1001" << QStringList { "$1001=1001 会计组" };
    QTest::addRow("dissolved own department") << false << "40" << QStringList { "$40=40 旧部门" };
    QTest::addRow("unknown own department") << false << "99" << QStringList {};
}

void FrmPayrollTest::loadScope()
{
    QFETCH(bool, right);
    QFETCH(QString, department);
    QFETCH(QStringList, expected);
    plat::MsgBoxRecorder boxes;
    auto *w = open<frm工资汇总表>(right, department);
    QCOMPARE(nodes(tree(w, "TreeView1")), expected);
    // The pay-item tree is independent of the right: classes are keyed "F" plus their code and
    // items "X" plus their code.
    QCOMPARE(nodes(tree(w, "TreeView2")),
        (QStringList { "F01=01 应发项目", "F01>X1=1 基本工资", "F02=02 补贴项目", "F02>X2=2 奖金",
            "FGDS=GDS 个人调节税", "FGDS>X10=10 个人所得税" }));
    // An item node shows image 2 and a class node image 1.
    QCOMPARE(tree(w, "TreeView2")->nodeByKey("X1").image(), 2);
    QCOMPARE(tree(w, "TreeView2")->nodeByKey("F01").image(), 1);
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1")->value(), QDate(2024, 3, 1));
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker2")->value(), QDate(2024, 3, 1));
    QCOMPARE(boxes.calls().size(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("工资汇总统计"));
    QCOMPARE(control<QLabel>(w, "Label5")->text(), QStringLiteral("工资汇总统计"));
    // Before any run, the grid shows only its header and one empty row.
    QCOMPARE(rows(grid(w)), (QStringList { "序|部门名称|人数|", "|||" }));
}

void FrmPayrollTest::loadFailureSkipsTheRest()
{
    // A separate database without 上级部门new makes the department load fail on open.
    TestDatabase broken;
    QVERIFY(broken.exec(QStringLiteral("DROP TABLE 上级部门new")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    auto *w = open<frm工资明细统计>();
    // That failure gives exactly one Information box. Both trees stay empty and DTPicker1 is not
    // set to the default month, showing that the rest of the load was skipped. The wait cursor
    // must not be left on.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].style, plat::mb::Information);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    QVERIFY(boxes.calls()[0].text.contains(QLatin1Char(' ')));
    QCOMPARE(tree(w, "TreeView1")->count(), 0);
    QCOMPARE(tree(w, "TreeView2")->count(), 0);
    QVERIFY(control<plat::DatePicker>(w, "DTPicker1")->value() != QDate(2024, 3, 1));
    QVERIFY(!QGuiApplication::overrideCursor());

    // The pay-item tree's own failure has its own box, and the boxes are still set.
    delete m_window.data();
    TestDatabase noItems;
    QVERIFY(noItems.exec(QStringLiteral("DROP TABLE 工资项目")));
    QVERIFY(noItems.openAsDbConnection());
    boxes.clear();
    w = open<frm工资明细统计>();
    QCOMPARE(boxes.calls().size(), 1);
    // A missing 工资项目 table gives its own Exclamation box. The month boxes were still set to
    // 2024-03, so the load went on past the tree.
    QVERIFY(boxes.calls()[0].text.startsWith(QStringLiteral("错误：")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Exclamation);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel")); // the program's own
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker2")->value(), QDate(2024, 3, 1));
}

void FrmPayrollTest::tickingReachesEveryDescendant()
{
    auto *w = open<frm工资汇总表>();
    plat::CheckTree *departments = tree(w, "TreeView1");
    // Ticking $10 reaches its children and grandchildren, down to $100201 under the last child
    // $1002.
    tick(departments, "$10");
    // The last child's own child too.
    QCOMPARE(ticked(departments), (QStringList { "$10", "$1001", "$100101", "$1002", "$100201" }));
    // Unticking $1002 clears it and $100201, while $10 and the $1001 branch stay ticked.
    tick(departments, "$1002", false);
    QCOMPARE(ticked(departments), (QStringList { "$10", "$1001", "$100101" }));
    plat::CheckTree *items = tree(w, "TreeView2");
    tick(items, "FGDS");
    QCOMPARE(ticked(items), (QStringList { "FGDS", "X10" }));
}

void FrmPayrollTest::selectAllAfterSingleTicks()
{
    auto *w = open<frm工资项目按年月统计>();
    plat::CheckTree *items = tree(w, "TreeView2");
    // A single tick is made first, to show that the select-all box overrides it both ways.
    tick(items, "X2");
    // Value 1 ticks every node in the tree; value 0 clears them all, including the earlier single
    // tick.
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    QCOMPARE(ticked(items).size(), items->count());
    control<plat::CheckBox>(w, "Check2")->setValue(0);
    QCOMPARE(ticked(items), QStringList());
    // Check1 does the same for the department tree, so the $30 tick is gone after it is set and
    // then cleared.
    tick(tree(w, "TreeView1"), "$30");
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    control<plat::CheckBox>(w, "Check1")->setValue(0);
    QCOMPARE(ticked(tree(w, "TreeView1")), QStringList());
}

void FrmPayrollTest::runThroughTheWindow_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addRow("months set") << false;
    QTest::addRow("months typed") << true;
}

void FrmPayrollTest::runThroughTheWindow()
{
    QFETCH(bool, typed);
    auto *w = open<frm工资明细统计>();
    auto *from = control<plat::DatePicker>(w, "DTPicker1");
    // The typed variant needs an active window so that key events reach the month boxes.
    if (typed) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // 202401 is January 2024, not a month pieced together from the text it replaced.
        typeOver(from, QStringLiteral("202401"));
        QCOMPARE(from->value(), QDate(2024, 1, 1));
        // An impossible month is refused at its keystroke; leaving the box shows the month it holds.
        auto *to = control<plat::DatePicker>(w, "DTPicker2");
        // "202413" is refused at the keystroke that would make month 13. Moving the focus away
        // shows the box still holds 2024-03, as text "202403".
        typeOver(to, QStringLiteral("202413"));
        from->setFocus();
        QCOMPARE(to->value(), QDate(2024, 3, 1));
        QCOMPARE(to->findChild<QLineEdit *>()->text(), QStringLiteral("202403"));
        // Reached by Tab, its year selected: the month typed after the year starts afresh rather than
        // being typed over 03. Run with the focus still in the box, the typed month is the one read.
        QTest::keyClick(from, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), to);
        // The year is selected on arrival by Tab, so "202412" replaces the whole text and gives
        // 2024-12-01.
        QTest::keyClicks(to, QStringLiteral("202412"));
        QCOMPARE(to->value(), QDate(2024, 12, 1));
        QCOMPARE(to->findChild<QLineEdit *>()->text(), QStringLiteral("202412"));
    } else {
        from->setValue(QDate(2024, 1, 1));
    }
    // Only department $20 and item X2 are ticked, so the grid holds one employee and a total row.
    tick(tree(w, "TreeView1"), "$20");
    tick(tree(w, "TreeView2"), "X2");
    click(w, "Command1");
    QCOMPARE(rows(grid(w)),
        (QStringList { "序|部门名称|员工编号|员工姓名|2 奖金|应发金额|实发金额",
            "1|工程部|E3|王五|600.00|2400.00|2000.00", "2|合计|||600.00|2400.00|2000.00" }));
    // The grid keeps its first three columns fixed, and the status and cursor show that the run
    // finished.
    QCOMPARE(grid(w).fixedCols(), 3);
    QCOMPARE(status(w), QStringLiteral("统计完成！"));
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
}

void FrmPayrollTest::typedMonthsRunAtOnce_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::addRow("reached by Shift+Tab") << false;
    QTest::addRow("reached by a click inside a field") << true;
}

// Months typed into the boxes, then 统计 clicked at once, the focus still in the first box with its
// month half typed: the run covers exactly the typed months, 202401 to 202402.
void FrmPayrollTest::typedMonthsRunAtOnce()
{
    QFETCH(bool, byClick);
    // The recorder answers boxes without showing them, so a refused run cannot block the test. Any
    // box it records fails the last check.
    plat::MsgBoxRecorder boxes; // a refused run is told, never waited on
    auto *w = open<frm工资项目按年月统计>();
    tick(tree(w, "TreeView1"), "$10");
    tick(tree(w, "TreeView2"), "X1");
    auto *from = control<plat::DatePicker>(w, "DTPicker1");
    auto *to = control<plat::DatePicker>(w, "DTPicker2");
    auto *run = control<QPushButton>(w, "Command1");
    // What the window lists for 202401 to 202402 set in the boxes.
    from->setValue(QDate(2024, 1, 1));
    to->setValue(QDate(2024, 2, 1));
    click(w, "Command1");
    const QStringList expected = rows(grid(w));
    QCOMPARE(expected.size(), 4); // the header, two months and the total
    // A second run for March only must differ from the reference, so matching it later proves the
    // typed months were run.
    from->setValue(QDate(2024, 3, 1));
    to->setValue(QDate(2024, 3, 1));
    click(w, "Command1");
    QVERIFY(rows(grid(w)) != expected);
    if (byClick)
        to->setValue(QDate(2023, 3, 1));

    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (byClick) {
        // The year typed over 2023 after a click between its digits; the month after one in the month.
        clickInto(to, 2);
        QTest::keyClicks(to, QStringLiteral("2024"));
        clickInto(to, 5);
        QTest::keyClicks(to, QStringLiteral("2"));
        clickInto(from, 5);
        QTest::keyClicks(from, QStringLiteral("1"));
    } else {
        run->setFocus();
        QTest::keyClick(run, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), to);
        QTest::keyClicks(to, QStringLiteral("202402"));
        // After Shift+Tab back to 'from', "20241" leaves the month half typed while the focus is
        // still in the box.
        QTest::keyClick(to, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), from);
        QTest::keyClicks(from, QStringLiteral("20241"));
    }
    QCOMPARE(QApplication::focusWidget(), from);
    // A real mouse click moves the focus to the button. The run must read 202401 from the
    // half-typed box, and the box's text must then show "202401".
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), run);
    QCOMPARE(from->value(), QDate(2024, 1, 1));
    QCOMPARE(to->value(), QDate(2024, 2, 1));
    QCOMPARE(from->findChild<QLineEdit *>()->text(), QStringLiteral("202401"));
    QCOMPARE(rows(grid(w)), expected);
    QCOMPARE(status(w), QStringLiteral("统计完成！"));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

void FrmPayrollTest::refusalKeepsGridStatusAndPointer()
{
    auto *w = open<frm工资项目按年月统计>();
    const QStringList before = rows(grid(w));
    QList<plat::MsgBoxCall> calls;
    QStringList seen;
    // The answerer records each box and, at that moment, the status text and whether the wait
    // cursor shows. This proves a refusal comes before the run sets either.
    plat::MsgBox::setAnswerer([&](const plat::MsgBoxCall &call) {
        calls << call;
        seen << status(w) + "/" + (w->cursor().shape() == Qt::WaitCursor ? "wait" : "arrow");
        return plat::MsgResult::Ok;
    });
    // The first refusal has no department ticked.
    click(w, "Command1");
    tick(tree(w, "TreeView1"), "$10");
    tick(tree(w, "TreeView2"), "F01");
    // Clearing X1 without the tree's event leaves class F01 ticked with none of its items, which
    // counts as no pay item.
    tree(w, "TreeView2")->nodeByKey("X1").setChecked(false);
    click(w, "Command1"); // a class without its items is no item
    tick(tree(w, "TreeView2"), "X1");
    // DTPicker1 is set to 2024-04 while DTPicker2 keeps its default of 2024-03, so the start month
    // lies after the end month and the date check refuses.
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2024, 4, 1));
    click(w, "Command1");
    plat::MsgBox::setAnswerer({});
    // Three refusals give three boxes with their own texts and titles. The grid stays as it was
    // before any run.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].text + calls[0].title, QStringLiteral("请选择部门！提示！"));
    QCOMPARE(calls[1].text + calls[1].title, QStringLiteral("请选择工资项目！提醒"));
    QCOMPARE(calls[2].text + calls[2].title, QStringLiteral("选择日期有误，请重新选择！Orvandel"));
    QCOMPARE(calls[2].style, plat::mb::OkOnly);
    QCOMPARE(seen, (QStringList { "/arrow", "/arrow", "/arrow" }));
    QCOMPARE(rows(grid(w)), before);
}

void FrmPayrollTest::failingStatementKeepsPreviousResult()
{
    auto *w = open<frm工资汇总表>();
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2024, 1, 1));
    tick(tree(w, "TreeView1"), "$20");
    tick(tree(w, "TreeView2"), "X1");
    // The first successful run, for $20 only, gives a header, one row and a total.
    click(w, "Command1");
    const QStringList first = rows(grid(w));
    QCOMPARE(first.size(), 3);
    // The second department's statement fails after the first was read.
    tick(tree(w, "TreeView1"), "$10");
    // The detail table is renamed before the second run so that its statement fails. It is renamed
    // back right after the click, so the final run can succeed.
    QVERIFY(execSql("ALTER TABLE 工资单明细 RENAME TO 工资单明细_x"));
    plat::MsgBoxRecorder boxes;
    click(w, "Command1");
    QVERIFY(execSql("ALTER TABLE 工资单明细_x RENAME TO 工资单明细"));
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].style, plat::mb::OkOnly);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // The box text starts with a nonzero number followed by a space.
    QVERIFY(boxes.calls()[0].text.section(QLatin1Char(' '), 0, 0).toInt() != 0);
    // After the failure, the grid, the status, the cursor and the enabled run button all stay as
    // the first run left them.
    QCOMPARE(rows(grid(w)), first);
    QCOMPARE(status(w), QStringLiteral("统计完成！"));
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
    click(w, "Command1");
    // With the table back, the same ticks run and give five rows.
    QCOMPARE(rows(grid(w)).size(), 5); // 10, 1001 (ticked with it), 20 and the total
}

void FrmPayrollTest::exportHandsOverTheGrid()
{
    auto *w = open<frm工资项目按年月统计>();
    // Days in the month boxes are ignored by the export heading: 2020-01-15 to 2020-03-02 is named
    // as 2020年01月-2020年03月.
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2020, 1, 15));
    control<plat::DatePicker>(w, "DTPicker2")->setValue(QDate(2020, 3, 2));
    click(w, "Command2");
    QVERIFY(frmToExcel::isLoaded());
    frmToExcel &excel = frmToExcel::instance();
    QVERIFY(excel.isVisible());
    // The export window opens non-modally, so it can stay open while its report window closes.
    QVERIFY(!excel.isModal());
    QCOMPARE(excel.tag(), QStringLiteral("年月范围：2020年01月-2020年03月"));
    QCOMPARE(excel.Text1[1]->text(), QStringLiteral("工资项目按年月统计"));
    QCOMPARE(excel.Text1[2]->text(), QStringLiteral("工资项目按年月统计"));
    // The export window refers to the report's own grid store rather than holding a copy, which is
    // why it must let go of the grid below.
    QCOMPARE(excel.Grid.data(), &grid(w));
    // The export window outlives the payroll window and lets go of its grid.
    w->CloseForm();
    delete m_window.data();
    QVERIFY(frmToExcel::isLoaded());
    // Once the report window is deleted, the export window's grid reference is null. Exporting
    // then reports the missing table and writes no file.
    QVERIFY(excel.Grid.isNull());
    QTemporaryDir dir;
    excel.Text1[0]->setText(dir.filePath(QStringLiteral("payroll.xlsx")));
    plat::MsgBoxRecorder boxes;
    excel.Command2->click();
    QCOMPARE(boxes.texts(), QStringList { QStringLiteral("输出到Execl失败: 要输出的表格已不存在") });
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("payroll.xlsx"))));
}

void FrmPayrollTest::exportNamesTheRunsMonths_data()
{
    QTest::addColumn<int>("view");
    // Three views times three run states make nine rows. The heading is the view's name twice,
    // followed by the month range.
    QTest::addColumn<int>("runs"); // 0 none, 1 a run of 202401–202402, 2 that run, then one refused
    QTest::addColumn<QString>("heading");

    const QString names[] = { QStringLiteral("人事工资汇总统计"), QStringLiteral("人事工资明细统计"),
        QStringLiteral("工资项目按年月统计") };
    for (int view = 0; view < 3; ++view) {
        // For example, view 2 gives "工资项目按年月统计 / 工资项目按年月统计 / 年月范围：…".
        const QString title = names[view] + QStringLiteral(" / ") + names[view] + QStringLiteral(" / ");
        QTest::addRow("%s before any run", qPrintable(names[view]))
            << view << 0 << title + QStringLiteral("年月范围：2020年03月-2023年04月");
        QTest::addRow("%s after a run", qPrintable(names[view]))
            << view << 1 << title + QStringLiteral("年月范围：2024年01月-2024年02月");
        QTest::addRow("%s after a refused run", qPrintable(names[view]))
            << view << 2 << title + QStringLiteral("年月范围：2024年01月-2024年02月");
    }
}

// The month boxes changed after a run: the workbook still names the months of the rows it holds.
// Before any run it names the boxes as they stand.
void FrmPayrollTest::exportNamesTheRunsMonths()
{
    QFETCH(int, view);
    QFETCH(int, runs);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    PayrollWindow *w = view == 0 ? static_cast<PayrollWindow *>(open<frm工资汇总表>())
        : view == 1              ? static_cast<PayrollWindow *>(open<frm工资明细统计>())
                                 : static_cast<PayrollWindow *>(open<frm工资项目按年月统计>());
    auto *from = control<plat::DatePicker>(w, "DTPicker1");
    auto *to = control<plat::DatePicker>(w, "DTPicker2");
    tick(tree(w, "TreeView1"), "$10");
    tick(tree(w, "TreeView2"), "X1");
    if (runs > 0) {
        from->setValue(QDate(2024, 1, 1));
        to->setValue(QDate(2024, 2, 1));
        click(w, "Command1");
        QCOMPARE(status(w), QStringLiteral("统计完成！"));
    }
    // The boxes are changed after any run, so a heading naming 2024 proves it comes from the run
    // and not from the boxes.
    from->setValue(QDate(2020, 3, 1));
    to->setValue(QDate(2023, 4, 1));
    if (runs > 1) {
        // Unticking X1 without the event makes the next run a refusal, with exactly one box. A
        // refused run must not replace the months of the last good run.
        tree(w, "TreeView2")->nodeByKey("X1").setChecked(false);
        click(w, "Command1");
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("请选择工资项目！") });
    }
    QTemporaryDir dir;
    // exportedHeading clicks export into a temporary file and returns the heading written there.
    QCOMPARE(exportedHeading([&] { click(w, "Command2"); }, dir.filePath(QStringLiteral("payroll.xlsx"))), heading);
}

void FrmPayrollTest::toggleAndResizeGeometry()
{
    auto *w = open<frm工资汇总表>();
    auto *label6 = control<QLabel>(w, "Label6");
    auto *label5 = control<QLabel>(w, "Label5");
    auto *gridWidget = control<plat::GridWidget>(w, "MSFlexGrid1");
    auto *panel = control<QFrame>(w, "Picture1");
    // Sizes are in twips. The condition panel takes 4005 and the left margin 285, so Label5 spans
    // the inner width minus 4005, 285 and 20.
    const double inner = w->scaleWidth();
    const double height = w->scaleHeight();
    const double status = TwipsPlacer::height(control<plat::StatusPanels>(w, "StatusBar1"));
    QCOMPARE(label6->text(), QStringLiteral("隐藏条件"));
    QCOMPARE(TwipsPlacer::width(label5), inner - 4005 - 285 - 20);
    // The grid's height is the inner height minus 255, the status bar and 40.
    QCOMPARE(TwipsPlacer::height(gridWidget), height - 255 - status - 40);

    // A click on Label6 hides the condition panel. Label5 and the grid then move left to 285, and
    // Label5 widens by 4005.
    QTest::mouseClick(label6, Qt::LeftButton);
    QCOMPARE(label6->text(), QStringLiteral("显示条件"));
    QVERIFY(panel->isHidden());
    QCOMPARE(TwipsPlacer::left(label5), 285.0);
    QCOMPARE(TwipsPlacer::width(label5), inner - 285 - 20);
    QCOMPARE(TwipsPlacer::left(gridWidget), 285.0);

    w->Label6_Click();
    QCOMPARE(label6->text(), QStringLiteral("隐藏条件"));
    QVERIFY(!panel->isHidden());
    // Showing the panel again puts both back at 4290, which is 285 plus 4005. After the toggle the
    // grid's height is 10 twips lower than at open.
    QCOMPARE(TwipsPlacer::left(label5), 4290.0);
    QCOMPARE(TwipsPlacer::left(gridWidget), 4290.0);
    QCOMPARE(TwipsPlacer::top(gridWidget), 285.0);
    QCOMPARE(TwipsPlacer::height(gridWidget), height - 255 - status - 50);
    // The pay-item tree and the buttons follow the height.
    auto *items = control<plat::CheckTree>(w, "TreeView2");
    auto *buttons = control<QFrame>(w, "Picture2");
    QCOMPARE(TwipsPlacer::top(buttons), TwipsPlacer::top(items) + TwipsPlacer::height(items));
    // The pay-item tree starts at 6120 and ends where the button frame begins, so its height is
    // whatever the window leaves below 6120.
    QCOMPARE(TwipsPlacer::height(items), height - 6120 - TwipsPlacer::height(buttons) - status);

    // A window too small for the grid keeps its last size and is still usable.
    const double gridHeight = TwipsPlacer::height(gridWidget);
    w->resize(120, 20);
    // The check confirms the window is now too low for the grid's formula. The grid keeps its last
    // height instead of taking a negative one.
    QVERIFY(w->scaleHeight() < 255 + status + 40);
    QCOMPARE(TwipsPlacer::height(gridWidget), gridHeight);
    // When the new width would leave Label5 negative, the width from before the resize is kept.
    // Otherwise it follows the formula.
    QCOMPARE(TwipsPlacer::width(label5),
        w->scaleWidth() - 4005 - 285 - 20 < 0 ? inner - 4005 - 285 - 20 : w->scaleWidth() - 4005 - 285 - 20);
}

void FrmPayrollTest::selectAllCaptionsStayInsideThePanel()
{
    auto *w = open<frm工资汇总表>();
    // Both select-all boxes must lie wholly inside the panel's contents and be wide enough for
    // their caption's size hint.
    const QRect inside = control<QFrame>(w, "Picture1")->contentsRect();
    for (const char *name : { "Check1", "Check2" }) {
        auto *box = control<plat::CheckBox>(w, name);
        QVERIFY2(inside.contains(box->geometry()), name);
        QVERIFY2(box->width() >= box->sizeHint().width(), name);
    }
}

namespace {

// Maps 0 and 1 to the first two windows; any other value gives frm工资项目按年月统计, matching the names
// order in the data rows.
PayrollWindow *newPayrollWindow(int which)
{
    switch (which) {
    case 0:
        return new frm工资汇总表;
    case 1:
        return new frm工资明细统计;
    default:
        return new frm工资项目按年月统计;
    }
}

// The pay-item tree shows a few whole rows, with the month range and the buttons right under it.
void checkItemTreeAndButtons(QWidget *w)
{
    auto *items = control<plat::CheckTree>(w, "TreeView2");
    auto *buttons = control<QFrame>(w, "Picture2");
    // At least three whole rows of the pay-item tree must be visible, and the button frame must
    // sit directly under the tree.
    QVERIFY2(reach::wholeRows(*items) >= 3, qPrintable(QString::number(reach::wholeRows(*items))));
    QCOMPARE(TwipsPlacer::top(buttons), TwipsPlacer::top(items) + TwipsPlacer::height(items));
}

} // namespace

void FrmPayrollTest::everyControlWithinReachOnALowScreen_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QSize>("inside");
    const char *names[] = { "工资汇总统计", "工资明细统计", "工资项目按年月统计" };
    for (int i = 0; i < 3; ++i) {
        // Each window is paired with every size from reach::lowScreens(), giving the window's
        // index and the inner size of the small screen.
        for (const QSize &inside : reach::lowScreens())
            QTest::addRow("%s, %d × %d", names[i], inside.width(), inside.height()) << i << inside;
    }
}

void FrmPayrollTest::everyControlWithinReachOnALowScreen()
{
    // The window maximises itself at each activation: its month boxes and buttons are reached by the
    // condition panel's scroll bar, as it opens, restored, activated again behind another window, and
    // after the panel was hidden and shown. Back on a large screen everything stands at its place.
    QFETCH(int, window);
    QFETCH(QSize, inside);
    // This test builds its windows without open(), so the right is set here. With it, the
    // department tree is full.
    db::CommercialSpecialRight() = true;
    plat::MsgBoxRecorder boxes;
    reach::SmallScreen screen(inside);
    QVERIFY(screen.active);
    PayrollWindow *w = newPayrollWindow(window);
    // Storing the window lets cleanup delete it.
    m_window = w;
    screen.main.addChild(w);
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    // outOfReach lists controls the user cannot reach. The first check runs maximised at
    // activation, the second after the subwindow is restored.
    QVERIFY2(textfit::outOfReach(w).isEmpty(), qPrintable(textfit::outOfReach(w).join('\n')));
    checkItemTreeAndButtons(w);
    reach::saveShot(&screen.main, QStringLiteral("%1 %2x%3").arg(w->windowTitle()).arg(inside.width()).arg(inside.height()));

    w->subWindow()->showNormal();
    QVERIFY(waitfor::idle());
    QVERIFY2(textfit::outOfReach(w).isEmpty(), qPrintable(textfit::outOfReach(w).join('\n')));

    // A second, different window is added and w is activated again, so w must maximise itself once
    // more from behind another window.
    PayrollWindow *other = newPayrollWindow((window + 1) % 3);
    screen.main.addChild(other);
    QVERIFY(waitfor::idle());
    screen.main.activateChild(w);
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    QVERIFY2(textfit::outOfReach(w).isEmpty(), qPrintable(textfit::outOfReach(w).join('\n')));
    checkItemTreeAndButtons(w);

    // Hiding and showing the panel must not lose the scrolling. Label5 then sits past the panel's
    // scroll bar: 285 plus 4005 plus its width.
    w->Label6_Click();
    w->Label6_Click();
    QVERIFY(waitfor::idle());
    QVERIFY2(textfit::outOfReach(w).isEmpty(), qPrintable(textfit::outOfReach(w).join('\n')));
    QCOMPARE(TwipsPlacer::left(control<QLabel>(w, "Label5")),
        285 + 4005 + control<plat::ScrollingPanel>(w, "Picture1View")->barWidth());

    // On a large main window the panel stops scrolling, and every measure returns to the same
    // formulas as at 1024×768.
    screen.main.resize(1600, 1000);
    QVERIFY(waitfor::idle());
    QVERIFY(!control<plat::ScrollingPanel>(w, "Picture1View")->scrolls());
    auto *items = control<plat::CheckTree>(w, "TreeView2");
    const double status = TwipsPlacer::height(control<plat::StatusPanels>(w, "StatusBar1"));
    QCOMPARE(TwipsPlacer::height(items),
        w->scaleHeight() - 6120 - TwipsPlacer::height(control<QFrame>(w, "Picture2")) - status);
    QCOMPARE(TwipsPlacer::top(items), 6120.0);
    QCOMPARE(TwipsPlacer::height(control<plat::CheckTree>(w, "TreeView1")), 5445.0);
    checkItemTreeAndButtons(w);
    // The condition panel sits at 285 twips from the left edge and flush with the top, converted
    // to pixels.
    QCOMPARE(control<QFrame>(w, "Picture1")->mapTo(w, QPoint()), QPoint(plat::Twips::toPixels(285), 0));
    QCOMPARE(TwipsPlacer::left(control<QLabel>(w, "Label5")), 4290.0);
    QCOMPARE(TwipsPlacer::width(control<QLabel>(w, "Label5")), w->scaleWidth() - 4005 - 285 - 20);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

// QTEST_MAIN builds the application object and runs each private slot as a test, calling init
// before it and cleanup after it.
QTEST_MAIN(FrmPayrollTest)
#include "tst_frm_payroll.moc"
