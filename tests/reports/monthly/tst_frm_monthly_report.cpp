/*
 * Qt Test suite for the monthly report window frm综合月报表B, run against a SQLite database that
 * initTestCase loads once from a SQL file. Each test opens a new window through open(), finds its
 * controls by object name through the small helpers (offices, opt, check, cmd) and checks control
 * state, grid text and the message boxes a MsgBoxRecorder catches. init pins the clock so the
 * month defaults to 202406, and cleanup deletes the window, flushes deferred deletes and resets
 * the clock. Several tests rename or change tables to force a failure and put them back within the
 * same test. The demo-database tests come last because they leave the connection on a demo
 * database.
 */
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "TextFit.h"
#include "platform/grid/GridWidget.h"
#include "TestDatabase.h"
#include "ToolTipAt.h"
#include "Wait.h"
#include "WindowClick.h"

#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/frm综合月报表B.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TwipsPlacer.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QtTest>

using plat::TwipsPlacer;

namespace {

// ORV_SOURCE_DIR is pasted in at compile time, so the SQL file is found in the source tree
// whatever the working directory.
QString fixturePath() { return QStringLiteral(ORV_SOURCE_DIR "/tests/reports/monthly/fixtures/monthly_report.sql"); }

// Only DeferredDelete events are delivered, so widgets that called deleteLater, such as a window
// closed by its own button, are gone before the next check.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Looks only in sqlite_temp_master on the "test" connection, so it sees temporary tables and views
// only; a view of the name also counts as present.
bool tableExists(const QString &name)
{
    return db::scalarInt(
               db::SqlText(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = ?"), { name }),
               QStringLiteral("test"))
        > 0;
}

} // namespace

// Qt Test runs the private slots in their declaration order, which is why the demo-database slots
// come after all the others.
class FrmMonthlyReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsTheConditions();
    void officeChoice_data();
    void officeChoice();
    void aTypedLetterChoosesNoOffice();
    void groupingSwitches();
    void chargeItemTicks();
    void roomPicker();
    void buildingPicker();
    void parkingChoices();
    void cutGaragesShowWholeAsTheirToolTips();
    void checksShowTheFirstMissingCondition();
    void runListsTheRows();
    void largeAmountsShowWhole();
    void layoutAndSwitches();
    void kindButtonsLeaveTheTitlesClear();
    void hiddenPanelsGiveUpTheFocus_data();
    void hiddenPanelsGiveUpTheFocus();
    void detailPanelDrags();
    void closingDropsTheScratchTables();
    void failingDropSkipsTheSecond();
    void loadFailureSkipsTheLaterSteps();
    void handlerFailuresNameTheHandler();
    // Last: they leave the program connected to a demo database.
    void demoDatabase();
    void drillButtonLeavesTheFigureWhole();

private:
    // The new window is also stored in m_window, which cleanup deletes.
    frm综合月报表B *open();
    plat::ListBox *offices() { return control<plat::ListBox>(m_window, "Combo1"); }
    // Builds the object name "Name(i)"; for example opt("Option1", 2) finds the control named
    // "Option1(2)".
    plat::OptionButton *opt(const char *name, int i)
    {
        return control<plat::OptionButton>(m_window, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    }
    plat::CheckBox *check(const char *name) { return control<plat::CheckBox>(m_window, QString::fromUtf8(name)); }
    QPushButton *cmd(const char *name) { return control<QPushButton>(m_window, QString::fromUtf8(name)); }
    // Takes indexes into the office list, not office codes.
    void chooseOffices(const QList<int> &indexes);
    // Takes node keys; any node not in `keys` ends up unticked.
    void tickItems(const QStringList &keys);
    // The window at `size` on the demo of `options`, logged in to the commercial department, after a run
    // of every item of one office by office; false where the demo or the office is missing.
    bool runOfficeOnDemo(DemoDatabase &demo, const demodb::DemoOptions &options, const QSize &size,
        const QString &office);

    // Opened as the program's database connection in initTestCase and shared by every test.
    TestDatabase m_db;
    // A QPointer becomes null when the window is destroyed some other way, for example by its
    // close button, so cleanup then deletes null.
    QPointer<frm综合月报表B> m_window;
};

// Any failure here aborts the whole suite. The department code is set before any window opens,
// because the window reads the current login when it is created.
void FrmMonthlyReportTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(fixturePath()), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
}

// With the clock at 2024-06-15, the month box defaults to 202406, as loadFillsTheConditions
// checks.
void FrmMonthlyReportTest::init() { plat::Clock::setNow(QDateTime(QDate(2024, 6, 15), QTime(9, 0))); }

void FrmMonthlyReportTest::cleanup()
{
    // Deleting null is a no-op when the window already closed itself; settle then runs any
    // deferred deletes it left behind.
    delete m_window.data();
    settle();
    plat::Clock::reset();
}

frm综合月报表B *FrmMonthlyReportTest::open()
{
    m_window = new frm综合月报表B;
    m_window->show();
    // Fails the current test if the event loop does not go idle, so no test starts before
    // Form_Load has finished.
    waitfor::idleOrFail();
    return m_window;
}

// Touches only items whose selection differs from the wanted one, so the list's handler fires only
// for real changes. Going from {0, 1} to {0} deselects index 1 and leaves index 0 as it is.
void FrmMonthlyReportTest::chooseOffices(const QList<int> &indexes)
{
    for (int i = 0; i < offices()->listCount(); ++i) {
        // The rows are checked in ascending index order, so for several changes the handler sees
        // the lower indexes changed first.
        if (offices()->selected(i) != indexes.contains(i))
            offices()->setSelected(i, indexes.contains(i));
    }
}

// Tree nodes are numbered from 1. Every node is set, so the call replaces the whole tick set
// instead of adding to it.
void FrmMonthlyReportTest::tickItems(const QStringList &keys)
{
    auto *tree = control<plat::CheckTree>(m_window, "TreeView2");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(keys.contains(tree->node(i).key()));
}

// On failure it returns false before the run, leaving m_window set if it was already created so
// that cleanup still deletes it.
bool FrmMonthlyReportTest::runOfficeOnDemo(
    DemoDatabase &demo, const demodb::DemoOptions &options, const QSize &size, const QString &office)
{
    if (!demo.open(options))
        return false;
    // The demo logs in as department 03 rather than the D1 that initTestCase set.
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    plat::Clock::setNow(QDateTime(options.today, QTime(10, 0)));
    m_window = new frm综合月报表B;
    m_window->resize(size);
    m_window->show();
    if (!waitfor::idle())
        return false;
    // Matching the code followed by a space keeps "21" from matching an office whose code only
    // starts with 21. When several rows match, the last one is kept.
    int index = -1;
    for (int i = 0; i < offices()->listCount(); ++i) {
        if (offices()->list(i).startsWith(office + QLatin1Char(' ')))
            index = i;
    }
    if (index < 0)
        return false;
    // Check6 ticks every charge item, and Option1(0) groups by office before Command1 runs the
    // report.
    check("Check6")->setValue(1);
    chooseOffices({ index });
    opt("Option1", 0)->setValue(true);
    cmd("Command1")->click();
    // Returning true says only that the run was started. Callers check the grid and the message
    // boxes themselves.
    return true;
}

void FrmMonthlyReportTest::loadFillsTheConditions()
{
    plat::MsgBoxRecorder boxes;
    frm综合月报表B *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("综合月报表"));
    // The two offices are listed with code, space and name, in this order; officeChoice maps C1 to
    // index 0 and C2 to index 1 on the strength of it.
    QStringList items;
    for (int i = 0; i < offices()->listCount(); ++i)
        items << offices()->list(i);
    QCOMPARE(items, QStringList({ "C1 南京路商场", "C2 淮海路写字楼" }));

    // A category with an apostrophe lists its item like any other.
    auto *tree = control<plat::CheckTree>(w, "TreeView2");
    // Each node is written as key, text and image. Categories carry an S-prefixed key and image 2,
    // items an X-prefixed key and image 1, and each category is followed by its items.
    QStringList nodes;
    for (int i = 1; i <= tree->count(); ++i)
        nodes << QStringLiteral("%1 %2 %3").arg(tree->node(i).key(), tree->node(i).text()).arg(tree->node(i).image());
    QCOMPARE(nodes,
        QStringList({ "SO'Brien车位 O'Brien车位 2", "X03 停车费 1", "S物业 物业 2", "X01 物业管理费 1", "S租赁 租赁 2",
            "X02 租金 1" }));

    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("202406"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->maxLength(), 6);
    QCOMPARE(control<QLabel>(w, "Label1(0)")->text(), QStringLiteral("综合月报表"));
    QCOMPARE(control<QLineEdit>(w, "Text3(0)")->text(), QString());
    QCOMPARE(control<QLineEdit>(w, "Text3(1)")->text(), QStringLiteral("统01-1表"));
    QCOMPARE(control<QLineEdit>(w, "Text3(2)")->text(), QStringLiteral("统01-2表"));
    // Before any run the grid has only its header, which is three rows deep, and 29 columns, so
    // column 28 is the last one; later tests read a row's key from it.
    const plat::GridStore &g = w->reportGrid();
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.cols(), 29);
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("小区（项目）"));
    QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("显示选择条件"));
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("隐藏条件"));
    // All these start hidden, while the left panel Picture6 starts visible.
    for (const char *hidden : { "Frame7", "Frame2", "Picture1", "Frame3", "Command10", "List3", "Check5", "Picture2" })
        QVERIFY2(control<QWidget>(w, QString::fromUtf8(hidden))->isHidden(), hidden);
    QVERIFY(!control<QWidget>(w, "Picture6")->isHidden());
    // The grouping defaults to Option1(2) and the kind to Option3(0), daily charges, which is why
    // the parking frame Frame8 and its Command9 start disabled.
    QVERIFY(opt("Option1", 2)->value());
    QVERIFY(opt("Option3", 0)->value());
    QVERIFY(!control<QWidget>(w, "Frame8")->isEnabled());
    QVERIFY(!cmd("Command9")->isEnabled());
    QVERIFY(cmd("Command1")->isEnabled());
    QVERIFY(boxes.calls().isEmpty());
}

// `steps` is a list of steps separated by " | ". Each step is a list of office codes separated by
// spaces, or "-" to choose no office, or "all"/"none" to tick or untick Check3.
void FrmMonthlyReportTest::officeChoice_data()
{
    QTest::addColumn<QString>("steps");
    // Option1(0..3) as 1 chosen, 0 enabled, - disabled; then Check4, Command5, Option4(0..2), Command1,
    // List2's count.
    QTest::addColumn<QString>("state");
    // Read as: Option1(2) chosen and the others enabled; Check4 and Command5 enabled; Option4(0)
    // chosen and the others enabled; Command1 enabled; three buildings in List2. The Command5 mark
    // is changed to "-" before the comparison.
    QTest::newRow("one office") << "C1"
                                << "0010 ++ 100 + 3";
    // With two offices only the office grouping, Option1(0), stays, and List2 is left empty.
    QTest::newRow("two offices") << "C1 C2"
                                 << "1--- -- 1-- + 0";
    QTest::newRow("two, then one again") << "C1 C2 | C1"
                                         << "1000 -- 100 + 3";
    QTest::newRow("two, then none") << "C1 C2 | -"
                                    << "0--- -- 0-0 - 0";
    QTest::newRow("one, then none") << "C1 | -"
                                    << "0-1- -- 0-0 - 0";
    // No grouping chosen: Check4 and Command5 stay as they were.
    QTest::newRow("none, then one") << "C1 C2 | - | C2"
                                    << "0000 -- 100 + 1";
    QTest::newRow("all") << "all"
                         << "1--- -- 1-- + 0";
    QTest::newRow("all, then unticked") << "all | none"
                                        << "0--- -- 0-0 - 0";
}

void FrmMonthlyReportTest::officeChoice()
{
    QFETCH(QString, steps);
    QFETCH(QString, state);
    plat::MsgBoxRecorder boxes;
    open();
    for (const QString &step : steps.split(QStringLiteral(" | "))) {
        if (step == u"all")
            check("Check3")->setValue(1);
        else if (step == u"none")
            check("Check3")->setValue(0);
        else if (step == u"-")
            chooseOffices({});
        else {
            QList<int> chosen;
            // Any code other than C1 maps to index 1, the position of C2.
            for (const QString &code : step.split(u' '))
                chosen << (code == u"C1" ? 0 : 1);
            chooseOffices(chosen);
        }
    }
    // A control's own state, whatever its frame's.
    auto enabled = [](QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); };
    // A chosen button writes '1' whether or not it is enabled; otherwise it writes its own enabled
    // state.
    auto mark = [&](QWidget *w, bool chosen) { return chosen ? u'1' : (enabled(w) ? u'0' : u'-'); };
    QString got;
    for (int i = 0; i < 4; ++i)
        got += mark(opt("Option1", i), opt("Option1", i)->value());
    got += u' ';
    got += enabled(check("Check4")) ? u'+' : u'-';
    got += enabled(cmd("Command5")) ? u'+' : u'-';
    got += u' ';
    for (int i = 0; i < 3; ++i)
        got += mark(opt("Option4", i), opt("Option4", i)->value());
    got += u' ';
    got += cmd("Command1")->isEnabled() ? u'+' : u'-';
    got += u' ' + QString::number(control<plat::ListBox>(m_window, "List2")->listCount());
    // Check4 is unticked at first: Command5 follows it in the building grouping.
    QCOMPARE(got, state.replace(QStringLiteral("0010 ++"), QStringLiteral("0010 +-")));
    // Frame1 stays enabled whatever the choice of offices, including none.
    QVERIFY(control<QWidget>(m_window, "Frame1")->isEnabled());
    QVERIFY(boxes.calls().isEmpty());
}

void FrmMonthlyReportTest::aTypedLetterChoosesNoOffice()
{
    // With C1 chosen by a click, a typed C moves the focus frame to C2 and chooses nothing: one office, and
    // the grouping stays the user's. Space chooses C2, and two offices force the office grouping.
    plat::MsgBoxRecorder boxes;
    open();
    QApplication::setActiveWindow(m_window);
    QVERIFY(waitfor::active(m_window));
    plat::ListBox *list = offices();
    QVERIFY(list->list(1).startsWith(QStringLiteral("C2 ")));
    // A real mouse click on the item's centre, sent to the list's viewport, so the list gets both
    // the selection and the keyboard focus as it would from a user.
    hand::Click(list->viewport(), list->visualItemRect(list->item(0)).center()).click();
    QVERIFY(waitfor::until([&] { return list->selected(0) && list->hasFocus(); }));
    QVERIFY(opt("Option1", 2)->value());
    QWindow *top = m_window->windowHandle();
    // The key goes to the QWindow so that Qt hands it to the focused list, as it would a typed
    // key.
    QTest::keyClick(top, 'c');
    // The current row moves to C2 while the selection stays on C1 alone.
    QCOMPARE(list->listIndex(), 1);
    QVERIFY(list->selected(0));
    QVERIFY(!list->selected(1));
    QVERIFY(opt("Option1", 2)->value());
    QVERIFY(opt("Option1", 1)->isEnabled());
    QTest::keyClick(top, ' ');
    QVERIFY(list->selected(0));
    QVERIFY(list->selected(1));
    QVERIFY(opt("Option1", 0)->value());
    QVERIFY(!opt("Option1", 1)->isEnabled());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

// Option1(0) shows Picture2 and disables Check4; Option1(2) enables Check4, and Command5 follows
// Check4; Option1(3) disables Check4 but leaves Command5 enabled.
void FrmMonthlyReportTest::groupingSwitches()
{
    open();
    chooseOffices({ 0 });
    opt("Option1", 0)->setValue(true);
    QVERIFY(!control<QWidget>(m_window, "Picture2")->isHidden());
    QVERIFY(!check("Check4")->isEnabled());
    opt("Option1", 2)->setValue(true);
    QVERIFY(control<QWidget>(m_window, "Picture2")->isHidden());
    QVERIFY(check("Check4")->isEnabled());
    QVERIFY(!cmd("Command5")->isEnabled());
    check("Check4")->setValue(1);
    QVERIFY(cmd("Command5")->isEnabled());
    opt("Option1", 3)->setValue(true);
    QVERIFY(!check("Check4")->isEnabled());
    QVERIFY(cmd("Command5")->isEnabled());

    // Option3(1), the parking kind, disables the daily frame and enables the parking frame.
    opt("Option3", 1)->setValue(true);
    QVERIFY(!control<QWidget>(m_window, "Frame1")->isEnabled());
    QVERIFY(control<QWidget>(m_window, "Frame8")->isEnabled());
    // Choosing an office enables the daily frame whatever the kind.
    chooseOffices({ 1 });
    QVERIFY(control<QWidget>(m_window, "Frame1")->isEnabled());
    QVERIFY(opt("Option3", 1)->value());
}

void FrmMonthlyReportTest::chargeItemTicks()
{
    open();
    auto *tree = control<plat::CheckTree>(m_window, "TreeView2");
    const plat::TreeNode category = tree->nodeByKey(QStringLiteral("S物业"));
    // setChecked does not call the window's handler, so the test calls TreeView2_NodeCheck itself,
    // as a user's tick would.
    category.setChecked(true);
    m_window->TreeView2_NodeCheck(category);
    // The tick reaches only the items of this category: X01 is under S物业, X02 is under S租赁.
    QVERIFY(tree->nodeByKey(QStringLiteral("X01")).checked());
    QVERIFY(!tree->nodeByKey(QStringLiteral("X02")).checked());
    // An item's tick never changes its category.
    const plat::TreeNode item = tree->nodeByKey(QStringLiteral("X01"));
    item.setChecked(false);
    m_window->TreeView2_NodeCheck(item);
    QVERIFY(category.checked());

    // Check6 ticks or unticks every node, categories included.
    check("Check6")->setValue(1);
    for (int i = 1; i <= tree->count(); ++i)
        QVERIFY(tree->node(i).checked());
    check("Check6")->setValue(0);
    for (int i = 1; i <= tree->count(); ++i)
        QVERIFY(!tree->node(i).checked());
}

void FrmMonthlyReportTest::roomPicker()
{
    plat::MsgBoxRecorder boxes;
    open();
    chooseOffices({ 0 });
    auto *tree = control<plat::CheckTree>(m_window, "TreeView1");
    QStringList buildings;
    for (int i = 1; i <= tree->count(); ++i)
        buildings << tree->node(i).key() + u' ' + tree->node(i).text();
    // Only C1's buildings, L1, L2 and L4, are listed once C1 is chosen.
    QCOMPARE(buildings, QStringList({ "L1 南京路10弄1号", "L2 南京路3号", "L4 南京路12号" }));

    opt("Option1", 3)->setValue(true);
    cmd("Command5")->click();
    auto *picker = control<QGroupBox>(m_window, "Frame2");
    QVERIFY(!picker->isHidden());
    // In room mode the picker frame carries Tag "3"; buildingPicker sees "2" in building mode.
    QCOMPARE(picker->property("Tag").toString(), QStringLiteral("3"));
    // Command5's Tag is the flag that rooms were ticked: empty until a building is ticked, then
    // "OK".
    QCOMPARE(cmd("Command5")->property("Tag").toString(), QString());
    QCOMPARE(TwipsPlacer::left(picker), TwipsPlacer::left(control<QWidget>(m_window, "Frame7")));

    // Ticking a building reads its rooms and ticks them.
    const plat::TreeNode first = tree->nodeByKey(QStringLiteral("L1"));
    first.setChecked(true);
    m_window->TreeView1_NodeCheck(first);
    // L1's two rooms are read from 室表 when it is ticked and come in under keys "S" plus the room
    // ID, here S101 and S102.
    QCOMPARE(first.childCount(), 2);
    QVERIFY(tree->nodeByKey(QStringLiteral("S101")).checked());
    QVERIFY(tree->nodeByKey(QStringLiteral("S102")).checked());
    QCOMPARE(cmd("Command5")->property("Tag").toString(), QStringLiteral("OK"));

    // A building without rooms ticks only itself, and its rooms are read once per office fill.
    const plat::TreeNode empty = tree->nodeByKey(QStringLiteral("L4"));
    empty.setChecked(true);
    m_window->TreeView1_NodeCheck(empty);
    QCOMPARE(empty.childCount(), 0);
    // Room 401 is added to L4 after L4's rooms were read, to show that expanding L4 again does not
    // read them a second time. The row is deleted at the end of the test.
    db::execute(db::SqlText(QStringLiteral("INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (401, 4, '401')")),
        QStringLiteral("test"));
    m_window->TreeView1_Expand(empty);
    QCOMPARE(empty.childCount(), 0);

    // Regrouping clears the flag; ticking sets it again.
    opt("Option1", 2)->setValue(true);
    QCOMPARE(cmd("Command5")->property("Tag").toString(), QString());
    opt("Option1", 3)->setValue(true);
    first.setChecked(true);
    m_window->TreeView1_NodeCheck(first);
    QCOMPARE(cmd("Command5")->property("Tag").toString(), QStringLiteral("OK"));

    // Reopening keeps the ticks; the room grouping then reads them.
    cmd("Command6(0)")->click();
    QVERIFY(picker->isHidden());
    cmd("Command5")->click();
    QVERIFY(tree->nodeByKey(QStringLiteral("S101")).checked());
    // conditionInput turns the ticked room keys back into IDs: S101 and S102 give 101 and 102.
    QCOMPARE(m_window->conditionInput().tickedRooms, QList<qint64>({ 101, 102 }));

    // "全部" in the tree reads the rooms of every building still without them; unticking clears all.
    check("Check8")->setValue(1);
    QVERIFY(tree->nodeByKey(QStringLiteral("S201")).checked());
    QVERIFY(tree->nodeByKey(QStringLiteral("L2")).checked());
    QVERIFY(!tree->containsKey(QStringLiteral("S401")));
    check("Check8")->setValue(0);
    for (int i = 1; i <= tree->count(); ++i)
        QVERIFY(!tree->node(i).checked());

    // A new office fill reads the rooms again.
    chooseOffices({ 1 });
    chooseOffices({ 0 });
    const plat::TreeNode refilled = tree->nodeByKey(QStringLiteral("L4"));
    m_window->TreeView1_Expand(refilled);
    QCOMPARE(refilled.childCount(), 1);
    db::execute(db::SqlText(QStringLiteral("DELETE FROM 室表 WHERE S_ID = 401")), QStringLiteral("test"));
    QVERIFY(boxes.calls().isEmpty());
}

void FrmMonthlyReportTest::buildingPicker()
{
    open();
    chooseOffices({ 0 });
    check("Check4")->setValue(1);
    // With Check4 ticked under the default grouping, Command5 opens the picker in building mode.
    cmd("Command5")->click();
    auto *list = control<plat::ListBox>(m_window, "List2");
    QCOMPARE(control<QWidget>(m_window, "Frame2")->property("Tag").toString(), QStringLiteral("2"));
    check("Check8")->setValue(1);
    for (int i = 0; i < list->listCount(); ++i)
        QVERIFY(list->selected(i));
    // The chosen building IDs 1, 2 and 4 correspond to the keys L1, L2 and L4.
    QCOMPARE(m_window->conditionInput().chosenBuildings, QList<qint64>({ 1, 2, 4 }));

    // Reopening unticks "全部" (its handler unchooses every building) and, the flag empty, clears the choice.
    list->setSelected(0, false);
    cmd("Command5")->click();
    QCOMPARE(check("Check8")->value(), 0);
    for (int i = 0; i < list->listCount(); ++i)
        QVERIFY(!list->selected(i));

    // Showing the left panel again hides the picker; hiding it does not.
    QVERIFY(!control<QWidget>(m_window, "Frame2")->isHidden());
    m_window->Label6_Click();
    QVERIFY(!control<QWidget>(m_window, "Frame2")->isHidden());
    m_window->Label6_Click();
    QVERIFY(control<QWidget>(m_window, "Frame2")->isHidden());
}

void FrmMonthlyReportTest::parkingChoices()
{
    plat::MsgBoxRecorder boxes;
    open();
    // The parking kind has to be chosen before Option4's garage choice has a garage list to fill.
    opt("Option3", 1)->setValue(true);
    // No office: every garage of every office.
    opt("Option4", 2)->setValue(true);
    auto *garages = control<plat::ListBox>(m_window, "List3");
    // Three garages in all; C1 alone has two of them.
    QCOMPARE(garages->listCount(), 3);
    QVERIFY(cmd("Command9")->isEnabled());

    chooseOffices({ 0 });
    // Choosing an office resets the parking choice to Option4(0), which disables the garage button
    // Command9.
    QVERIFY(opt("Option4", 0)->value());
    QVERIFY(!cmd("Command9")->isEnabled());
    opt("Option4", 2)->setValue(true);
    QStringList items;
    for (int i = 0; i < garages->listCount(); ++i)
        items << garages->list(i);
    QCOMPARE(items, QStringList({ "G'2 二号车库", "G1 一号车库" }));

    // Command9 switches between showing List3 with its "all" box Check5 and hiding them, and
    // changes its caption to match.
    cmd("Command9")->click();
    QVERIFY(!garages->isHidden());
    QVERIFY(!check("Check5")->isHidden());
    QCOMPARE(cmd("Command9")->text(), QStringLiteral("选择确定"));
    check("Check5")->setValue(1);
    // Check5 chooses every garage listed, and conditionInput gives their codes in list order.
    QCOMPARE(m_window->conditionInput().chosenGarages, QStringList({ "G'2", "G1" }));
    cmd("Command9")->click();
    QVERIFY(garages->isHidden());
    QVERIFY(check("Check5")->isHidden());
    QCOMPARE(cmd("Command9")->text(), QStringLiteral("选择车库"));
    QVERIFY(boxes.calls().isEmpty());
}

void FrmMonthlyReportTest::cutGaragesShowWholeAsTheirToolTips()
{
    // 选择车库's list in the window's form font, at 1024 × 768: a garage whose code and name run past the
    // list's edge reads whole as its tool tip, the garages shown whole have none; so again when the list
    // is closed and opened once more.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE 车库名 SET 车库名 = '商业中心地下车库A' WHERE ID = 3")));
    const auto restore
        = qScopeGuard([this] { m_db.exec(QStringLiteral("UPDATE 车库名 SET 车库名 = '淮海车库' WHERE ID = 3")); });
    plat::MsgBoxRecorder boxes;
    open();
    m_window->resize(1024, 768);
    m_window->Label2_Click(); // the lower frame shown
    opt("Option3", 1)->setValue(true);
    opt("Option4", 2)->setValue(true); // no office: every garage of every office
    auto *garages = control<plat::ListBox>(m_window, "List3");
    QCOMPARE(garages->font().family(), plat::Fonts::family(QStringLiteral("宋体")));
    const QString cut = QStringLiteral("G1 商业中心地下车库A");
    // The changed garage also has the code G1; the list shows every office's garages because no
    // office is chosen.
    QCOMPARE(listItems(garages), QStringList({ "G'2 二号车库", "G1 一号车库", cut }));
    // Two turns, so the tool tips must be set again after the list is closed and reopened, not
    // only the first time it is shown.
    for (int turn = 0; turn < 2; ++turn) {
        cmd("Command9")->click();
        QVERIFY(garages->isVisible());
        // The check waits for idle so that the list has its final width before its tool tips are
        // read.
        QVERIFY(waitfor::idle());
        QStringList tips;
        for (int i = 0; i < garages->listCount(); ++i)
            tips << itemToolTip(garages, garages->model()->index(i, 0));
        QCOMPARE(tips, QStringList({ QString(), QString(), cut }));
        cmd("Command9")->click();
        QVERIFY(garages->isHidden());
    }
    QVERIFY(boxes.calls().isEmpty());
}

void FrmMonthlyReportTest::checksShowTheFirstMissingCondition()
{
    plat::MsgBoxRecorder boxes;
    open();
    auto *month = control<QLineEdit>(m_window, "Text1");
    // Clears the recorder and enables Command1 before each click, because Command1 may be disabled
    // (with no office, for example) and the checks behind it must still be reached. The messages
    // of that click are returned.
    auto run = [&] {
        boxes.clear();
        cmd("Command1")->setEnabled(true);
        cmd("Command1")->click();
        return boxes.texts();
    };
    // The checks run in a fixed order and stop at the first one missing: office, charge item,
    // month, then building, room or garage.
    QCOMPARE(run(), QStringList({ "请确定小区（项目）" }));
    chooseOffices({ 0 });
    QCOMPARE(run(), QStringList({ "请选择收费项目!" }));
    tickItems({ "S物业" }); // a category alone counts for nothing
    QCOMPARE(run(), QStringList({ "请选择收费项目!" }));
    tickItems({ "X01", "X03" });
    // Rejected months: empty, too short, month 00, month 13 and a non-digit.
    for (const char *bad : { "", "2024", "202400", "202413", "2024a1" }) {
        month->setText(QString::fromUtf8(bad));
        QCOMPARE(run(), QStringList({ "统计年月非法" }));
    }
    month->setText(QStringLiteral("202406"));
    check("Check4")->setValue(1);
    QCOMPARE(run(), QStringList({ "请选择要统计的门牌号" }));
    // Message boxes take the executable's name as their title.
    QCOMPARE(boxes.calls().value(0).title, plat::AppInfo::exeName());
    opt("Option1", 3)->setValue(true);
    QCOMPARE(run(), QStringList({ "请选择要统计的室号" }));
    opt("Option3", 1)->setValue(true);
    opt("Option4", 2)->setValue(true);
    QCOMPARE(run(), QStringList({ "请选择车库" }));
    // The report shows its new header only.
    QCOMPARE(m_window->reportGrid().rows(), 3);
    QCOMPARE(m_window->reportGrid().textMatrix(1, 1), QStringLiteral("车库/车位/车主（产权人）/牌照号"));
    // The run builds the item lists before the garage check fails. X03 is ahead of X01 in the
    // tree, so the codes come in that order with the X dropped: "03", "01".
    QCOMPARE(m_window->reportLists().items, QStringList({ "03", "01" }));
    QCOMPARE(m_window->reportLists().itemNames, QStringList({ "停车费", "物业管理费" }));

    // Daily charges with no grouping: no rows, no message.
    opt("Option3", 0)->setValue(true);
    // Two offices force the office grouping, none clears it, and one office then leaves no
    // grouping chosen, as officeChoice's "none, then one" row shows.
    chooseOffices({ 0, 1 });
    chooseOffices({});
    chooseOffices({ 0 });
    QVERIFY(!opt("Option1", 0)->value() && !opt("Option1", 1)->value() && !opt("Option1", 2)->value()
        && !opt("Option1", 3)->value());
    QCOMPARE(run(), QStringList());
    // With no grouping, no query is built and no message is shown.
    QVERIFY(m_window->查询语句A().sql.isEmpty());
}

void FrmMonthlyReportTest::runListsTheRows()
{
    plat::MsgBoxRecorder boxes;
    open();
    chooseOffices({ 0, 1 });
    tickItems({ "X01", "X02", "X03" });
    cmd("Command1")->click();
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    // Data rows start at row 3, below the three header rows.
    QVERIFY(g.rows() >= 5);
    QCOMPARE(g.textMatrix(3, 0), QStringLiteral("1"));
    // Column 1 shows the code in brackets, the name and a trailing space; column 28 holds the
    // office code by itself.
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("[C1] 南京路商场 "));
    QCOMPARE(g.textMatrix(3, 28), QStringLiteral("C1"));
    QCOMPARE(g.textMatrix(4, 1), QStringLiteral("[C2] 淮海路写字楼 "));
    QCOMPARE(g.textMatrix(4, 28), QStringLiteral("C2"));
    // Bills of the month: C1's leases 100 and 50, C2's 70.
    QCOMPARE(g.textMatrix(3, 2), QStringLiteral("150.00"));
    QCOMPARE(g.textMatrix(4, 2), QStringLiteral("70.00"));
    QCOMPARE(m_window->reportLists().offices, QStringList({ "C1", "C2" }));

    // Rooms: one row per room, the counterparties joined.
    chooseOffices({ 0 });
    opt("Option1", 3)->setValue(true);
    cmd("Command5")->click();
    check("Check8")->setValue(1);
    cmd("Command1")->click();
    QCOMPARE(boxes.texts(), QStringList());
    // In room grouping column 1 holds building, room, a space and the counterparties joined by
    // "、"; a room with none, such as 201, ends at the space.
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("南京路10弄1号101 甲公司、乙公司"));
    QCOMPARE(g.textMatrix(3, 28), QStringLiteral("101"));
    QCOMPARE(g.textMatrix(4, 1), QStringLiteral("南京路3号201 "));
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("室号"));
}

// An estate whose bills run to billions: the figure columns widen to their widest amount,
// so the 合计 row's leading digits show, and the row names read from their start.
void FrmMonthlyReportTest::largeAmountsShowWhole()
{
    plat::MsgBoxRecorder boxes;
    const auto exec
        = [this](const char *sql) { QVERIFY2(m_db.exec(QString::fromUtf8(sql)), qPrintable(m_db.lastError())); };
    // The amounts are copied to WYZJ_kept and multiplied, and they are written back right after
    // the run, before any comparison that could end the test.
    exec("CREATE TABLE WYZJ_kept AS SELECT ZJ_ID, ZJ_JE FROM WYZJ");
    exec("UPDATE WYZJ SET ZJ_JE = ZJ_JE * 17448236.06");
    open();
    m_window->setClientSizeTwips(11400, 9495);
    QVERIFY(waitfor::idle());
    chooseOffices({ 0, 1 });
    tickItems({ "X01", "X02", "X03" });
    cmd("Command1")->click();
    exec("UPDATE WYZJ SET ZJ_JE = (SELECT k.ZJ_JE FROM WYZJ_kept k WHERE k.ZJ_ID = WYZJ.ZJ_ID)");
    exec("DROP TABLE WYZJ_kept");
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    // The last row of the grid is the 合计 row.
    const int total = g.rows() - 1;
    QCOMPARE(g.textMatrix(total, 1).trimmed(), QStringLiteral("合计"));
    // At least nine characters must come before the decimal point of the total, that is, an amount
    // of hundreds of millions or more shown whole.
    QVERIFY2(g.textMatrix(total, 2).indexOf(QLatin1Char('.')) >= 9, qPrintable(g.textMatrix(total, 2)));
    QCOMPARE(g.cellAlignmentAt(3, 1), plat::align::LeftCenter);
    QCOMPARE(g.cellAlignmentAt(0, 1), plat::align::CenterCenter);

    // Every figure column in view in turn: no visible cell loses a character.
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    QStringList cut;
    // Scrolls one column at a time from the first scrolling column and stops once column 27, the
    // last figure column, is in view; each position adds every cell text clipped inside the
    // window.
    for (int left = g.fixedCols(); left < 28; ++left) {
        grid->setLeftCol(left);
        QVERIFY(waitfor::idle());
        for (const textfit::CutText &t : textfit::cutGridCells(*grid, m_window, m_window->rect()))
            cut << t.describe();
        if (grid->colIsVisible(27))
            break;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void FrmMonthlyReportTest::layoutAndSwitches()
{
    open();
    // The client size is fixed in twips so that the layout figures below do not depend on the
    // screen.
    m_window->setClientSizeTwips(12000, 9000);
    QVERIFY(waitfor::idle());
    const double W = m_window->scaleWidth();
    const double H = m_window->scaleHeight();
    auto *grid = control<QWidget>(m_window, "MSFlexGrid1");
    auto *frame7 = control<QWidget>(m_window, "Frame7");
    auto *panel = control<QWidget>(m_window, "Picture6");
    auto *label2 = control<QLabel>(m_window, "Label2");
    auto *label6 = control<QLabel>(m_window, "Label6");
    // The grid starts 315 + 3675 = 3990 twips from the left with the panel shown, 450 from the
    // top, and loses 285 + 585 + 400 twips of the scale height. A scale height of 9000 would give
    // 7730.
    QCOMPARE(TwipsPlacer::left(grid), 315 + 3675);
    QCOMPARE(TwipsPlacer::width(grid), W - 315 - 3675);
    QCOMPARE(TwipsPlacer::height(grid), H - 285 - 585 - 400);
    QCOMPARE(TwipsPlacer::top(grid), 450);
    QCOMPARE(TwipsPlacer::height(control<QWidget>(m_window, "ProgressBar1")), 145);
    QCOMPARE(TwipsPlacer::top(control<QWidget>(m_window, "ProgressBar1")), 480);

    // The lower frame: the first click shows it, whatever "显示选择条件" says.
    m_window->Label2_Click();
    QVERIFY(!frame7->isHidden());
    QCOMPARE(label2->text(), QStringLiteral("隐藏条件"));
    QCOMPARE(TwipsPlacer::left(frame7), 315 + 3675);
    // The lower frame is 2955 twips tall and takes that height from the grid: a scale height of
    // 9000 would leave the grid 4775.
    QCOMPARE(TwipsPlacer::top(frame7), H - 285 - 585 - 2955);
    QCOMPARE(TwipsPlacer::height(grid), H - 285 - 585 - 2955 - 400);

    // The left panel: hidden, the grid and the lower frame take the strip's right.
    m_window->Label6_Click();
    QVERIFY(panel->isHidden());
    QCOMPARE(label6->text(), QStringLiteral("显示条件"));
    QCOMPARE(TwipsPlacer::left(grid), 315);
    QCOMPARE(TwipsPlacer::width(grid), W - 315);
    QCOMPARE(TwipsPlacer::left(frame7), 315);
    QCOMPARE(TwipsPlacer::width(frame7), W - 315);
    QCOMPARE(TwipsPlacer::left(control<QWidget>(m_window, "Picture1")), 315);

    // A resize shows the panel and hides the lower frame; the captions stay, the next clicks flip again.
    m_window->setClientSizeTwips(12600, 9300);
    QVERIFY(waitfor::idle());
    QVERIFY(!panel->isHidden());
    QVERIFY(frame7->isHidden());
    QCOMPARE(label6->text(), QStringLiteral("显示条件"));
    QCOMPARE(label2->text(), QStringLiteral("隐藏条件"));
    m_window->Label6_Click();
    QVERIFY(panel->isHidden());
    m_window->Label2_Click();
    QVERIFY(!frame7->isHidden());
    QCOMPARE(TwipsPlacer::left(frame7), 315);

    // A window too small for the grid keeps the last size and lays out the rest.
    m_window->setClientSizeTwips(2000, 900);
    QVERIFY(waitfor::idle());
    QVERIFY(!panel->isHidden());
    QVERIFY(TwipsPlacer::height(grid) >= 0);
}

void FrmMonthlyReportTest::kindButtonsLeaveTheTitlesClear()
{
    open();
    m_window->Label2_Click();
    QVERIFY(waitfor::idle());
    // The caption-less kind buttons sit on the range frames' titles, their circles before the text.
    const QStringList titles { QStringLiteral("Frame7/Frame1"), QStringLiteral("Frame7/Frame8") };
    QStringList cut;
    for (const textfit::CutText &t : textfit::cutControlTexts(m_window, m_window->rect())) {
        if (titles.contains(t.control))
            cut << t.describe();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QCOMPARE(control<QGroupBox>(m_window, "Frame1")->title().trimmed(), QStringLiteral("日常收费统计范围设置"));
    QCOMPARE(control<QGroupBox>(m_window, "Frame8")->title().trimmed(), QStringLiteral("停车收费统计范围设置"));
}

void FrmMonthlyReportTest::hiddenPanelsGiveUpTheFocus_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("box");
    // A resize only ever hides the lower frame, so the left panel has no resize row.
    QTest::addColumn<int>("how"); // 0 its switch, 1 a resize
    QTest::newRow("lower frame by its switch") << "Frame7"
                                               << "Text3(2)" << 0;
    QTest::newRow("lower frame by a resize") << "Frame7"
                                             << "Text3(2)" << 1;
    QTest::newRow("left panel by its switch") << "Picture6"
                                              << "Combo1" << 0;
}

void FrmMonthlyReportTest::hiddenPanelsGiveUpTheFocus()
{
    QFETCH(QString, panel);
    QFETCH(QString, box);
    QFETCH(int, how);
    open();
    auto *frame = control<QWidget>(m_window, panel);
    auto *own = control<QWidget>(m_window, box);
    // The left panel is shown at load but the lower frame is not, so only the Frame7 rows click
    // Label2 first.
    if (frame->isHidden())
        m_window->Label2_Click();
    QVERIFY(own->isVisible());
    // Another window is active, as when the user works elsewhere while the report stays open: the
    // report keeps its focus control for when it is active again.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    own->setFocus();
    QCOMPARE(m_window->focusWidget(), own);
    const QString number = control<QLineEdit>(m_window, "Text3(2)")->text();

    if (how == 1) {
        m_window->setClientSizeTwips(12600, 9300);
        QVERIFY(waitfor::idle());
    } else if (panel == u"Frame7") {
        m_window->Label2_Click();
    } else {
        m_window->Label6_Click();
    }
    QVERIFY(frame->isHidden());
    // The focus is on a visible control of the window, outside the hidden panel.
    QWidget *focus = m_window->focusWidget();
    QVERIFY(focus);
    QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
    QVERIFY(!frame->isAncestorOf(focus));
    // Back in the report, typed keys go to that control, not into the hidden box.
    QApplication::setActiveWindow(m_window);
    QCOMPARE(QApplication::focusWidget(), focus);
    // A "9" reaching the hidden Text3(2) would change its text, which is why its text is compared
    // with the one read before the panel was hidden.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    QCOMPARE(control<QLineEdit>(m_window, "Text3(2)")->text(), number);
}

void FrmMonthlyReportTest::detailPanelDrags()
{
    open();
    auto *panel = control<QWidget>(m_window, "Picture1");
    panel->show();
    // Wider than 32 767 twips: the press point must not wrap.
    TwipsPlacer::setGeometryTwips(panel, 300, 600, 45000, 3000);
    const double left = TwipsPlacer::left(panel);
    const double top = TwipsPlacer::top(panel);
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2500, 20));
    // A move of 10 px on each axis is expected to move the panel 150 twips, 15 twips per pixel.
    QTest::mouseMove(panel, QPoint(2510, 30));
    QCOMPARE(TwipsPlacer::left(panel), left + 150);
    QCOMPARE(TwipsPlacer::top(panel), top + 150);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(2510, 30));
    // Released: moving no longer drags; nothing limits where it goes while dragging.
    QTest::mouseMove(panel, QPoint(2600, 200));
    QCOMPARE(TwipsPlacer::left(panel), left + 150);
    // A new press at the origin and a move far up and to the left leaves the panel at negative
    // coordinates: the drag does not clamp.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(panel, QPoint(-3000, -3000));
    QVERIFY(TwipsPlacer::left(panel) < 0);
    QVERIFY(TwipsPlacer::top(panel) < 0);
}

void FrmMonthlyReportTest::closingDropsTheScratchTables()
{
    plat::MsgBoxRecorder boxes;
    open();
    // The scratch table names end with the run token, so the names match the ones the window drops
    // when it closes.
    const QString danju = QStringLiteral("Danju") + db::RunToken();
    const QString qcb = QStringLiteral("QCB") + db::RunToken();
    db::execute(db::SqlText(QStringLiteral("CREATE TEMP TABLE [%1] (x)").arg(danju)), QStringLiteral("test"));
    db::execute(db::SqlText(QStringLiteral("CREATE TEMP TABLE [%1] (x)").arg(qcb)), QStringLiteral("test"));
    // Command4 closes the window, and the drops happen during the close; settle destroys the
    // window before the tables are looked up.
    cmd("Command4")->click();
    settle();
    QVERIFY(!tableExists(danju));
    QVERIFY(!tableExists(qcb));
    QVERIFY(boxes.calls().isEmpty());
    // Neither there: nothing to say.
    open();
    // CloseForm returns true, and no message appears, when neither table exists.
    QVERIFY(m_window->CloseForm());
    QVERIFY(boxes.calls().isEmpty());
}

void FrmMonthlyReportTest::failingDropSkipsTheSecond()
{
    plat::MsgBoxRecorder boxes;
    open();
    const QString danju = QStringLiteral("Danju") + db::RunToken();
    const QString qcb = QStringLiteral("QCB") + db::RunToken();
    // A view of that name cannot be dropped as a table.
    db::execute(
        db::SqlText(QStringLiteral("CREATE TEMP VIEW [%1] AS SELECT 1 AS x").arg(danju)), QStringLiteral("test"));
    db::execute(db::SqlText(QStringLiteral("CREATE TEMP TABLE [%1] (x)").arg(qcb)), QStringLiteral("test"));
    QVERIFY(m_window->CloseForm());
    settle();
    // Exactly one critical box, titled with the executable's name.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].style, int(plat::mb::Critical));
    QCOMPARE(boxes.calls()[0].title, plat::AppInfo::exeName());
    QVERIFY(tableExists(qcb));
    // The test removes both objects itself, because the window did not.
    db::execute(db::SqlText(QStringLiteral("DROP VIEW temp.[%1]").arg(danju)), QStringLiteral("test"));
    db::execute(db::SqlText(QStringLiteral("DROP TABLE temp.[%1]").arg(qcb)), QStringLiteral("test"));
}

void FrmMonthlyReportTest::loadFailureSkipsTheLaterSteps()
{
    plat::MsgBoxRecorder boxes;
    // With SetupSFXM renamed away, Form_Load fails partway; the table is renamed back right after
    // open so that later steps and tests find it.
    db::execute(db::SqlText(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupSFXM_away")), QStringLiteral("test"));
    open();
    db::execute(db::SqlText(QStringLiteral("ALTER TABLE SetupSFXM_away RENAME TO SetupSFXM")), QStringLiteral("test"));
    QCOMPARE(boxes.calls().size(), 1);
    // The failure message ends with the name of the failing handler.
    QVERIFY2(boxes.calls()[0].text.endsWith(QStringLiteral(" Form_Load")), qPrintable(boxes.calls()[0].text));
    // The offices were listed; the header, month and title were not reached; the window works.
    QCOMPARE(offices()->listCount(), 2);
    QCOMPARE(control<QLineEdit>(m_window, "Text1")->text(), QString());
    // Label1(0) keeps its starting caption because Form_Load stopped before setting the title.
    QCOMPARE(control<QLabel>(m_window, "Label1(0)")->text(), QStringLiteral("请选择管理处（小区）"));
    QVERIFY(!control<QWidget>(m_window, "Picture6")->isHidden());
    chooseOffices({ 0 });
    // The office handler still works after the failed load: choosing C1 lists its three buildings.
    QCOMPARE(control<plat::ListBox>(m_window, "List2")->listCount(), 3);
}

void FrmMonthlyReportTest::handlerFailuresNameTheHandler()
{
    plat::MsgBoxRecorder boxes;
    open();
    auto rename = [](const char *from, const char *to) {
        db::execute(
            db::SqlText(
                QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QString::fromUtf8(from), QString::fromUtf8(to))),
            QStringLiteral("test"));
    };

    // Each table is renamed away only around the one action that reads it and renamed back before
    // any check, so a failed check does not leave it missing.
    rename("楼表", "楼表_away");
    chooseOffices({ 0 });
    rename("楼表_away", "楼表");
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls()[0].text.endsWith(QStringLiteral(" Combo1_Click")), qPrintable(boxes.calls()[0].text));
    // The wait cursor is removed again even though the handler failed.
    QVERIFY(!QApplication::overrideCursor());

    boxes.clear();
    // Filling C2 and then C1 again gives a tree whose rooms have not been read yet, so the next
    // expansion reads 室表.
    chooseOffices({ 1 });
    chooseOffices({ 0 });
    QVERIFY(boxes.calls().isEmpty());
    auto *tree = control<plat::CheckTree>(m_window, "TreeView1");
    rename("室表", "室表_away");
    m_window->TreeView1_Expand(tree->nodeByKey(QStringLiteral("L1")));
    rename("室表_away", "室表");
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls()[0].text.endsWith(QStringLiteral(" LoadBuildingRooms")), qPrintable(boxes.calls()[0].text));
    QVERIFY(!QApplication::overrideCursor());
    // The rooms are read again on the next expansion.
    m_window->TreeView1_Expand(tree->nodeByKey(QStringLiteral("L1")));
    QCOMPARE(tree->nodeByKey(QStringLiteral("L1")).childCount(), 2);

    boxes.clear();
    opt("Option3", 1)->setValue(true);
    rename("车库名", "车库名_away");
    opt("Option4", 2)->setValue(true);
    rename("车库名_away", "车库名");
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls()[0].text.endsWith(QStringLiteral(" Option4_Click")), qPrintable(boxes.calls()[0].text));
    QVERIFY(!QApplication::overrideCursor());
    // A failed garage read leaves Command9 enabled.
    QVERIFY(cmd("Command9")->isEnabled());
}

void FrmMonthlyReportTest::demoDatabase()
{
    DemoDatabase demo;
    plat::MsgBoxRecorder boxes;
    // Every item, office 21 by office: one row and its figures.
    QVERIFY(runOfficeOnDemo(demo, demo.optionsFor(QDate(2024, 6, 15)), QSize(1024, 768), QStringLiteral("21")));
    QCOMPARE(boxes.texts(), QStringList());
    // Three header rows plus at least office 21's row; column 28 holds the office code.
    QVERIFY(m_window->reportGrid().rows() >= 4);
    QCOMPARE(m_window->reportGrid().textMatrix(3, 28), QStringLiteral("21"));

    // Lower frame shown, picker open in room mode with a building's rooms.
    m_window->Label2_Click();
    opt("Option1", 3)->setValue(true);
    cmd("Command5")->click();
    auto *tree = control<plat::CheckTree>(m_window, "TreeView1");
    QVERIFY(tree->count() > 0);
    // The handler reads the first building's rooms, and setExpanded shows them in the tree.
    m_window->TreeView1_Expand(tree->node(1));
    tree->node(1).setExpanded(true);
    QVERIFY(waitfor::idle());
    // The screenshots are taken only when ORV_SCREENSHOT_DIR is set; otherwise this block is
    // skipped.
    const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        m_window->grab().save(shots + QStringLiteral("/monthly_1024.png"));
        // A resize hides the lower frame, as layoutAndSwitches checks, so Label2 shows it again
        // and Command5 reopens the picker before the second shot.
        m_window->resize(1600, 1000);
        QVERIFY(waitfor::idle());
        m_window->Label2_Click();
        cmd("Command5")->click();
        QVERIFY(waitfor::idle());
        m_window->grab().save(shots + QStringLiteral("/monthly_large.png"));
    }
    QCOMPARE(boxes.texts(), QStringList());
}

void FrmMonthlyReportTest::drillButtonLeavesTheFigureWhole()
{
    // The demo made at scale: S01's figures run to eight digits and more. Reported alone, by office, at
    // 1920 × 1080: a click on each figure the button lists (S01's, the widest of its column beside the
    // equal total) leaves that figure whole beside the button.
    DemoDatabase demo;
    demodb::DemoOptions options = demo.optionsFor(QDate(2024, 6, 15));
    // The demo is written to its own large.sqlite file, with commercial = 1.
    options.out = demo.filePath(QStringLiteral("large.sqlite"));
    options.commercial = 1;
    plat::MsgBoxRecorder boxes;
    QVERIFY(runOfficeOnDemo(demo, options, QSize(1920, 1080), QStringLiteral("S01")));
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    // Five rows: the three header rows and two more, with S01's row at row 3.
    QCOMPARE(g.rows(), 5);
    const int row = 3;
    QCOMPARE(g.textMatrix(row, 28), QStringLiteral("S01"));

    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    auto *button = control<QWidget>(m_window, "Command10");
    QWidget *port = grid->viewport();
    QStringList covered;
    int clicked = 0;
    // Only the detail columns between 2 and 27 are clicked; 18 of them are expected.
    for (int c = 2; c <= 27; ++c) {
        if (!monthly::isDetailColumn(c))
            continue;
        const QString figure = g.textMatrix(row, c);
        QVERIFY2(!figure.isEmpty(), qPrintable(QString::number(c)));
        // The cell's twips are turned into pixels and moved by the viewport's offset into viewport
        // coordinates, where the click is sent.
        QRect cell = plat::Twips::toPixels(grid->cellRectTwips(row, c)).toRect().translated(-port->pos());
        // A cell not wholly in view is brought in by making it the first scrolling column, and its
        // rectangle is then worked out again.
        if (!port->rect().contains(cell)) {
            grid->setLeftCol(c);
            QVERIFY(waitfor::idle());
            cell = plat::Twips::toPixels(grid->cellRectTwips(row, c)).toRect().translated(-port->pos());
        }
        QVERIFY2(port->rect().contains(cell), qPrintable(QString::number(c)));
        QTest::mouseClick(port, Qt::LeftButton, {}, cell.center());
        QVERIFY(waitfor::idle());
        // The click must make c the current column and show the drill button over the cell.
        QCOMPARE(g.col(), c);
        QVERIFY2(!button->isHidden(), qPrintable(QString::number(c)));
        ++clicked;
        // Where the grid paints the figure, in the window, against the button laid over the cell.
        const QFontMetrics fm(grid->cellFont(row, c));
        // The rectangle where the grid paints the figure comes from the cell font's text width and
        // height, aligned in the cell's text rectangle as the grid aligns it.
        const QRect painted = QStyle::alignedRect(Qt::LeftToRight, grid->cellTextAlignment(row, c),
            QSize(fm.horizontalAdvance(figure), fm.height()), grid->cellTextRect(row, c));
        const QRect inWindow(port->mapTo(m_window, painted.topLeft()), painted.size());
        // A figure counts as covered if it reaches under the button or runs past its cell's text
        // rectangle.
        if (inWindow.intersects(button->geometry()) || !grid->cellTextRect(row, c).contains(painted))
            covered << QStringLiteral("[%1] %2 painted at x %3..%4, the button at x %5..%6")
                           .arg(c)
                           .arg(figure)
                           .arg(inWindow.left())
                           .arg(inWindow.right())
                           .arg(button->geometry().left())
                           .arg(button->geometry().right());
        // A crop around the button at column 5 is saved only when ORV_SCREENSHOT_DIR is set.
        if (c == 5 && qEnvironmentVariableIsSet("ORV_SCREENSHOT_DIR"))
            m_window->grab(QRect(button->geometry().topLeft() - QPoint(40, 30), QSize(240, 80)))
                .save(qEnvironmentVariable("ORV_SCREENSHOT_DIR") + QStringLiteral("/monthly_drill_button.png"));
    }
    QCOMPARE(clicked, 18);
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u'\n')));
    QCOMPARE(boxes.texts(), QStringList());
}

// Builds the test application and runs the slots in their declaration order.
QTEST_MAIN(FrmMonthlyReportTest)
#include "tst_frm_monthly_report.moc"
