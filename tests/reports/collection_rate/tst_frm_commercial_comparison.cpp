/*
 * Drives the commercial collection-rate comparison window through Qt Test against a SQL fixture
 * that initTestCase loads into m_db. Each test opens the window with open(), which keeps it in the
 * guarded pointer m_window. run() then ticks offices and charge items, picks year or month mode,
 * types the period and presses Command2, so a whole run happens inside that click. init pins the
 * clock to a fixed day so the default periods and the "future" cases do not move, and cleanup
 * restores every global a test may change. Tests create a MsgBoxRecorder before the step whose
 * message boxes they compare.
 */
#include "RateWindowTestSupport.h"
#include "TestDatabase.h"
#include "Wait.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/Frm商用物业收缴率横向比.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using collection_rate::ClickableLabel;
using plat::Money;
using plat::TwipsPlacer;

using namespace rate_window_test;

namespace {

// Flattens a check tree into one string per node in the form index|key|text|image|parent key,
// walking the 1-based indices up to count(). A root node gets an empty last field, so a whole tree
// can be checked with a single QCOMPARE.
QStringList nodes(plat::CheckTree *tree)
{
    QStringList out;
    for (int i = 1; i <= tree->count(); ++i) {
        const plat::TreeNode n = tree->node(i);
        // The two-string arg fills %2 and %3 in one call, so the image lands in %4 and the parent
        // key in %5.
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(n.index())
                   .arg(n.key(), n.text())
                   .arg(n.image())
                   .arg(n.parent() ? n.parent().key() : QString());
    }
    return out;
}

// Ticks the nodes whose keys are listed, unticks the others.
void tick(QWidget *w, const char *treeName, const QStringList &keys)
{
    // Every node is set, including category nodes, so a call also clears ticks left by an earlier
    // run; a category is ticked only when its own key is listed.
    auto *tree = control<plat::CheckTree>(w, treeName);
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(keys.contains(tree->node(i).key()));
}

// Prefixes each code, turning office codes into "*" keys and charge codes into "X" keys as the
// trees list them. An empty list gives an empty list, which is how tests leave a tree unticked.
QStringList keys(const QString &prefix, const QStringList &codes)
{
    QStringList out;
    for (const QString &c : codes)
        out << prefix + c;
    return out;
}

// The three charge codes the fixture lists under its two categories; ticking them selects every
// leaf of TreeView2 and none of its category nodes.
const QStringList AllItems { "01", "02", "11" };

} // namespace

// Each private slot is a Qt Test case, run between init and cleanup; a _data slot feeds rows to
// the slot of the same stem.
class FrmCommercialComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsBothTrees();
    void officeOrder_data();
    void officeOrder();
    void loadFailureIsReported();
    void selectAllChargeItems();
    void figures_data();
    void figures();
    void validation_data();
    void validation();
    void popupFormats_data();
    void popupFormats();
    void maximisedOnEveryActivation();
    void failingFillLeavesTheWindowUsable();
    void runGuardsTheChargeTree();
    void closingDuringRunStopsItFirst();
    void futureRunLeavesNothingStale();
    void departmentWithoutOffices();
    void axisTitleGivesWayToTheFirstCode();
    void noChargeItems();
    void tooManyOffices();

private:
    Frm商用物业收缴率横向比 *open();
    void run(const QStringList &offices, const QStringList &items, const QString &period, bool yearMode = true);
    bool useFixture(TestDatabase &db);

    // The fixture database, set up once in initTestCase and checked in cleanup after every test.
    TestDatabase m_db;
    // A QPointer, so the delete in cleanup does nothing when the window has already deleted
    // itself, as in closingDuringRunStopsItFirst.
    QPointer<Frm商用物业收缴率横向比> m_window;
};

// Loads the fixture script into db and then hands it to the window's queries; both steps must
// succeed. Tests that break a table do it on their own TestDatabase so that m_db stays intact.
bool FrmCommercialComparisonTest::useFixture(TestDatabase &db)
{
    return db.execFile(
               QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/commercial_comparison.sql"))
        && db.openAsDbConnection();
}

// Stops the whole run if the database cannot be set up. Login department D1 with the special right
// cleared is the baseline that the tree and order tests expect.
void FrmCommercialComparisonTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(useFixture(m_db), qPrintable(m_db.lastError()));
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    db::CommercialSpecialRight() = false;
}

// With today fixed, the default periods read 2024 and 202406, and 2025 and 202407 count as future
// in futureRunLeavesNothingStale.
void FrmCommercialComparisonTest::init() { plat::Clock::setToday(QDate(2024, 6, 15)); }

// Restores every global a test may change so that tests can run in any order. backOnFixture is
// checked last, after the window is deleted.
void FrmCommercialComparisonTest::cleanup()
{
    delete m_window.data();
    plat::Clock::reset();
    db::CommercialSpecialRight() = false;
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    QVERIFY(backOnFixture(m_db));
}

// The constructor loads both trees and the default periods, so any message box from that load is
// caught only by a recorder created before this call.
Frm商用物业收缴率横向比 *FrmCommercialComparisonTest::open()
{
    m_window = new Frm商用物业收缴率横向比;
    m_window->show();
    return m_window;
}

// Sets every input a run reads and then presses Command2. Offices become "*" keys and charge codes
// become "X" keys. The option button picks the mode, and only the matching box is filled: Text1
// for a year, Text3 for a month. open() must have been called first.
void FrmCommercialComparisonTest::run(
    const QStringList &offices, const QStringList &items, const QString &period, bool yearMode)
{
    QWidget *w = m_window;
    tick(w, "TreeView1", keys("*", offices));
    tick(w, "TreeView2", keys("X", items));
    control<plat::OptionButton>(w, yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, yearMode ? "Text1" : "Text3")->setText(period);
    control<QPushButton>(w, "Command2")->click();
}

// A clean load raises no message box and leaves the defaults: year mode, current year and month
// typed in, the bars and popup hidden, and text2/text4 labels up to index 5 but not 6.
void FrmCommercialComparisonTest::loadFillsBothTrees()
{
    plat::MsgBoxRecorder boxes;
    QWidget *w = open();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->windowTitle(), QStringLiteral("商用物业收缴率横向比较"));
    QCOMPARE(w->objectName(), QStringLiteral("Frm商用物业收缴率横向比"));
    // 22 is mapped twice and listed once; 10 has no name.
    QCOMPARE(nodes(control<plat::CheckTree>(w, "TreeView1")),
        QStringList({ "1|*9|9 九号楼|0|", "2|*10|10 |0|", "3|*21|21 商业中心|0|", "4|*22|22 写字楼|0|",
            "5|*123|123 广场|0|" }));
    // Categories come in as "S" root nodes with image 2, each followed by its items as "X"
    // children with image 1.
    QCOMPARE(nodes(control<plat::CheckTree>(w, "TreeView2")),
        QStringList({ "1|S物业服务|物业服务|2|", "2|X01|物业管理费|1|S物业服务", "3|X02|公共能耗费|1|S物业服务",
            "4|S租赁|租赁|2|", "5|X11|租金|1|S租赁" }));
    QCOMPARE(label(w, "Label1", 0)->text(), QStringLiteral("管理项目"));
    QCOMPARE(label(w, "Label1", 1)->text(), QStringLiteral("收费项目"));
    QCOMPARE(label(w, "Label6", 0)->text(), QStringLiteral("项目代号"));
    QCOMPARE(control<plat::CheckBox>(w, "Check2")->text(), QStringLiteral("全选"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("202406"));
    QVERIFY(shown(w, "Text1") && !shown(w, "Text3"));
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->value());
    QVERIFY(!shown(w, "Picture5") && !shown(w, "Picture3") && !shown(w, "Shape1(0)"));
    QVERIFY(w->findChild<QLabel *>("text2(5)") && w->findChild<QLabel *>("text4(5)"));
    QVERIFY(!w->findChild<QLabel *>("text2(6)"));
    // The charge tree is the one stretched; the period panel right under it.
    auto *tree = control<QWidget>(w, "TreeView2");
    // Heights are read in twips. Picture4 starts exactly where the stretched charge tree ends.
    QCOMPARE(TwipsPlacer::top(control<QWidget>(w, "Picture4")), TwipsPlacer::top(tree) + TwipsPlacer::height(tree));
    // The office tree keeps its fixed height while the charge tree takes the stretch.
    QCOMPARE(TwipsPlacer::height(control<QWidget>(w, "TreeView1")), 3795.0);
    // TenPercentHeight is worked out on load and must be positive.
    QVERIFY(m_window->state().TenPercentHeight > 0);
}

// The two rows show the two sort orders. From the department, codes sort by length and then by
// text, so 9 precedes 10. With the special right every commercial office is listed, 12 included,
// and the sort is plain text, so 123 precedes 21 and 9 comes last.
void FrmCommercialComparisonTest::officeOrder_data()
{
    QTest::addColumn<bool>("special");
    QTest::addColumn<QStringList>("codes");
    QTest::addRow("department, by length first") << false << QStringList { "9", "10", "21", "22", "123" };
    QTest::addRow("special right, as text") << true << QStringList { "10", "12", "123", "21", "22", "9" };
}

// Strips the leading "*" from each key so that the list compares with plain codes.
void FrmCommercialComparisonTest::officeOrder()
{
    QFETCH(bool, special);
    QFETCH(QStringList, codes);
    db::CommercialSpecialRight() = special;
    QWidget *w = open();
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QStringList listed;
    for (int i = 1; i <= tree->count(); ++i)
        listed << tree->node(i).key().mid(1);
    QCOMPARE(listed, codes);
}

// Renaming SetupSFXM in a separate database makes the charge-item load fail. One critical box
// naming the table appears, and the office tree, loaded before the failure, stays filled.
void FrmCommercialComparisonTest::loadFailureIsReported()
{
    TestDatabase broken;
    QVERIFY(useFixture(broken));
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupGone")));
    plat::MsgBoxRecorder boxes;
    QWidget *w = open();
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("SetupSFXM")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // Offices loaded before the failure; the period boxes after it stay empty. The window is usable.
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 5);
    QCOMPARE(control<plat::CheckTree>(w, "TreeView2")->count(), 0);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    boxes.clear();
    // With the charge tree empty, a run stops at the charge-item check and does not hit the broken
    // table again.
    run({ "21" }, {}, "2023");
    QCOMPARE(boxes.texts(), QStringList { "请选择收费项目!" });
}

void FrmCommercialComparisonTest::selectAllChargeItems()
{
    QWidget *w = open();
    auto *items = control<plat::CheckTree>(w, "TreeView2");
    auto *offices = control<plat::CheckTree>(w, "TreeView1");
    // Ticks an office first to show that Check2 toggles every node of TreeView2, categories and
    // items alike, and leaves TreeView1 alone; Check1 works on the office tree only.
    offices->node(2).setChecked(true);
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    for (int i = 1; i <= items->count(); ++i)
        QVERIFY(items->node(i).checked());
    // The office tree is left alone.
    QVERIFY(offices->node(2).checked() && !offices->node(1).checked());
    control<plat::CheckBox>(w, "Check2")->setValue(0);
    for (int i = 1; i <= items->count(); ++i)
        QVERIFY(!items->node(i).checked());
    QVERIFY(offices->node(2).checked());
    // "全选" on the office tree leaves the charge tree alone.
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    QVERIFY(!items->node(1).checked());
}

void FrmCommercialComparisonTest::figures_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("office");
    QTest::addColumn<QList<Money>>("sums"); // R, K, P, AR, AC as stored
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("arrears");
    // Year 2023, office 21: R = b1 1000 b2 500 b3 300 b4 250 b5 400; K = b1 b3 b4 − b5 refunded;
    // P = b5 collected in December of 2022; AR = b6 600 b7 250; AC = b6.
    QTest::addRow("year, every item") << true << "2023" << AllItems << "21"
                                      << QList<Money> { m("2450"), m("1150"), m("400"), m("850"), m("600") } << "63"
                                      << "71";
    // The shown rate is (collected + prepaid transfer) / receivable, rounded to a whole percent.
    // The row above gives (1150 + 400) / 2450 = 63.27%, shown as 63, and arrears 600 / 850 =
    // 70.59%, shown as 71. This row gives (600 + 400) / 1900 = 52.6%, shown as 53.
    QTest::addRow("year, 租赁 alone") << true << "2023" << QStringList { "11" } << "21"
                                      << QList<Money> { m("1900"), m("600"), m("400"), m("600"), m("600") } << "53"
                                      << "100";
    // With no prepaid transfer, 550 / 550 shows 100, and arrears 0 / 250 shows 0, not empty,
    // because the receivable is not zero.
    QTest::addRow("year, 物业服务 alone") << true << "2023" << QStringList { "01", "02" } << "21"
                                          << QList<Money> { m("550"), m("550"), m("0"), m("250"), m("0") } << "100"
                                          << "0";
    // A zero receivable leaves both labels empty instead of showing a rate.
    QTest::addRow("year, office without bills")
        << true << "2023" << AllItems << "22" << QList<Money> { m("0"), m("0"), m("0"), m("0"), m("0") } << ""
        << "";
    // Months of 2023: the January base is the same in every month; b4 is prepaid into July; b5 is
    // prepaid into January and refunded in it.
    QTest::addRow("202307") << false << "202307" << AllItems << "21"
                            << QList<Money> { m("1050"), m("300"), m("250"), m("850"), m("0") } << "52"
                            << "0";
    // Rate (1000 + 0) / 1000 shows 100, and arrears 600 / 850 round to 71. In the July row above,
    // (300 + 250) / 1050 = 52.4% shows 52.
    QTest::addRow("202303") << false << "202303" << AllItems << "21"
                            << QList<Money> { m("1000"), m("1000"), m("0"), m("850"), m("600") } << "100"
                            << "71";
    // The negative collected sum cancels the prepaid transfer: (−400 + 400) / 400 shows 0.
    QTest::addRow("202301: prepaid and refunded")
        << false << "202301" << AllItems << "21" << QList<Money> { m("400"), m("-400"), m("400"), m("850"), m("0") }
        << "0"
        << "0";
    // 123 sums its own bills, not those of 12.
    QTest::addRow("202307, office 123") << false << "202307" << QStringList { "11" } << "123"
                                        << QList<Money> { m("100"), m("100"), m("0"), m("0"), m("0") } << "100"
                                        << "";
}

// Runs over three offices and checks the named one. State arrays are indexed from 1 in run order,
// text2/text4 labels from 0, and Label6 captions from 1, because Label6(0) holds the axis title.
void FrmCommercialComparisonTest::figures()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, period);
    QFETCH(QStringList, items);
    QFETCH(QString, office);
    QFETCH(QList<Money>, sums);
    QFETCH(QString, current);
    QFETCH(QString, arrears);
    QWidget *w = open();
    plat::MsgBoxRecorder boxes;
    const QStringList offices { "21", "22", "123" };
    run(offices, items, period, yearMode);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    // chargeItemList holds the item codes the run used, in the order they were ticked.
    QCOMPARE(m_window->chargeItemList(), items);
    const collection_rate::ComparisonState &s = m_window->state();
    // Office 22 sits second in the run, so its sums are at index 2 and its labels are text2(1) and
    // text4(1).
    const int at = int(offices.indexOf(office)) + 1;
    const size_t i = size_t(at);
    QCOMPARE((QList<Money> { s.CurrentReceivable[i], s.CurrentCollected[i], s.PrepaidTransfer[i],
                 s.ArrearsReceivable[i], s.ArrearsCollected[i] }),
        sums);
    QCOMPARE(label(w, "text2", at - 1)->text(), current);
    QCOMPARE(label(w, "text4", at - 1)->text(), arrears);
    // The caption is the whole code.
    QCOMPARE(label(w, "Label6", at)->text(), office);
}

// Each row spoils one input after a good run. Bad years and months warn with OkOnly and move focus
// back to the period box. A missing office warns with no focus check. A charge tree with no item
// ticked gets an Information box titled "提示".
void FrmCommercialComparisonTest::validation_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QStringList>("nodes"); // ticked charge tree keys
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("focus");
    const QStringList one { "21" };
    const QStringList item { "X11" };
    // The leading blank is not trimmed away, so the year is refused.
    QTest::addRow("year with a leading blank") << true << " 2023" << one << item << "请输入正确的统计年份！"
                                               << "警告" << plat::mb::OkOnly << "Text1";
    QTest::addRow("month 13") << false << "202313" << one << item << "请输入正确的统计年月！"
                              << "警告" << plat::mb::OkOnly << "Text3";
    QTest::addRow("no office") << true << "2023" << QStringList {} << item << "请选择小区！"
                               << "警告" << plat::mb::OkOnly << "";
    // Ticking only the "S" category nodes counts as choosing no charge item.
    QTest::addRow("categories alone") << true << "2023" << one << QStringList { "S租赁", "S物业服务" }
                                      << "请选择收费项目!"
                                      << "提示" << plat::mb::Information << "";
    QTest::addRow("nothing in the charge tree") << false << "202307" << one << QStringList {} << "请选择收费项目!"
                                                << "提示" << plat::mb::Information << "";
}

// Starts from a good year run over office 21 so that a refused run can be shown to leave the rate,
// bar, label and item list as they were. Command1 takes the focus first, so any move to the period
// box is visible.
void FrmCommercialComparisonTest::validation()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, period);
    QFETCH(QStringList, offices);
    QFETCH(QStringList, nodes);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, style);
    QFETCH(QString, focus);
    QWidget *w = open();
    run({ "21" }, AllItems, "2023");
    const collection_rate::ComparisonState before = m_window->state();
    control<QPushButton>(w, "Command1")->setFocus();

    plat::MsgBoxRecorder boxes;
    tick(w, "TreeView1", keys("*", offices));
    tick(w, "TreeView2", nodes);
    control<plat::OptionButton>(w, yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, yearMode ? "Text1" : "Text3")->setText(period);
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList { message });
    QCOMPARE(boxes.calls()[0].title, title);
    QCOMPARE(boxes.calls()[0].style, style);
    // Rows with an empty focus skip the focus check.
    if (!focus.isEmpty())
        QCOMPARE(w->focusWidget(), control<QWidget>(w, focus));
    // The previous run stands.
    QCOMPARE(m_window->state().CurrentRate, before.CurrentRate);
    QVERIFY(shown(w, "Shape1(0)"));
    QCOMPARE(label(w, "text2", 0)->text(), QStringLiteral("63"));
    QCOMPARE(m_window->chargeItemList(), AllItems);
}

// The popup format follows the mode ticked at the click, not the mode of the run. In year mode
// current amounts show two decimals; in month mode they show whole. The arrears popup shows whole
// amounts in both modes. Rates show two decimals with a percent sign, and labels switch between
// year and month wording.
void FrmCommercialComparisonTest::popupFormats_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<bool>("yearAtClick");
    QTest::addColumn<QStringList>("rows");
    const QString head = QStringLiteral("     标 题|     内 容");
    // After a year run of 2023 over 21 and 22, every item.
    QTest::addRow("current, year: #0.00")
        << "Shape1(0)" << true
        << QStringList { head, "当前收缴率 |63.27%", "预收转入 |400.00", "收当年 |1150.00", "当年应收|2450.00" };
    // Shape1(1) is office 22's bar; it has no bills, so every figure is zero.
    QTest::addRow("current, year, zero") << "Shape1(1)" << true
                                         << QStringList { head, "当前收缴率 |0.00%", "预收转入 |0.00", "收当年 |0.00",
                                                "当年应收|0.00" };
    QTest::addRow("current, month at the click: plain")
        << "Shape1(0)" << false
        << QStringList { head, "当前收缴率 |63.27%", "预收转入 |400", "收当月 |1150", "当月应收|2450" };
    QTest::addRow("arrears: plain") << "Shape2(0)" << true
                                    << QStringList { head, "收旧欠收缴率 |70.59%", "收旧欠 |600", "旧欠应收 |850" };
}

void FrmCommercialComparisonTest::popupFormats()
{
    QFETCH(QString, bar);
    QFETCH(bool, yearAtClick);
    QFETCH(QStringList, rows);
    QWidget *w = open();
    run({ "21", "22" }, AllItems, "2023");
    // Switching the option after the run changes only how the popup formats the stored figures.
    control<plat::OptionButton>(w, yearAtClick ? "Option1(0)" : "Option1(1)")->setValue(true);
    // Emits clicked directly instead of simulating a mouse press.
    emit control<ClickableLabel>(w, bar)->clicked();
    QCOMPARE(popupRows(w), rows);
    QVERIFY(shown(w, "Picture3"));
}

// The window maximises its MDI subwindow when first added and again each time it becomes active,
// even after being restored to normal. m_window is not set here, so cleanup deletes nothing.
void FrmCommercialComparisonTest::maximisedOnEveryActivation()
{
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(1024, 768);
    main.show();
    auto *w = new Frm商用物业收缴率横向比;
    main.addChild(w);
    // Waits for idle so the maximising has taken place before it is checked.
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    w->subWindow()->showNormal();
    QVERIFY(!w->subWindow()->isMaximized());
    auto *other = new Frm商用物业收缴率横向比;
    main.addChild(other);
    QVERIFY(waitfor::idle());
    // Switching back from the second window must maximise this one again.
    main.mdiArea()->setActiveSubWindow(w->subWindow());
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    QCOMPARE(boxes.texts(), QStringList());
}

// When a query fails in the middle of a run, there is one critical box naming the view, an error
// status, the arrow cursor restored and every control re-enabled, and a later run succeeds once
// the view exists again.
void FrmCommercialComparisonTest::failingFillLeavesTheWindowUsable()
{
    TestDatabase broken;
    QVERIFY(useFixture(broken));
    QWidget *w = open();
    run({ "21" }, AllItems, "2023");
    QVERIFY(shown(w, "Shape1(0)"));
    // Dropping the view only after a good run makes only the second run fail.
    QVERIFY(broken.exec(QStringLiteral("DROP VIEW 商用_单据视图")));
    plat::MsgBoxRecorder boxes;
    run({ "21", "22" }, AllItems, "2023");
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("商用_单据视图")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(status(w), QStringLiteral("存在错误！"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    for (const char *name : { "Command2", "Command1", "TreeView1", "Check1", "TreeView2", "Check2", "Text1" })
        QVERIFY2(control<QWidget>(w, name)->isEnabled(), name);
    // Recreates the view so that the same window can run again.
    QVERIFY(broken.exec(QStringLiteral("CREATE VIEW 商用_单据视图 AS SELECT * FROM 商用单据")));
    boxes.clear();
    run({ "21", "22" }, AllItems, "2023");
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(label(w, "text2", 0)->text(), QStringLiteral("63"));
}

// The zero-delay timer fires only if the run processes events. Inside it the listed controls must
// be disabled, and a re-tick, a second click and a direct RunRateComparison call must leave the
// run's item list and figures unchanged.
void FrmCommercialComparisonTest::runGuardsTheChargeTree()
{
    QWidget *w = open();
    QStringList disabled;
    QStringList itemsDuringRun;
    QTimer::singleShot(0, w, [&, w] {
        for (const char *name : { "Command2", "TreeView1", "Check1", "TreeView2", "Check2", "Text1", "Option1(1)" }) {
            if (!control<QWidget>(w, name)->isEnabled())
                disabled << QString::fromLatin1(name);
        }
        // A tick changed now reaches neither this run nor its sums; a second press does nothing.
        tick(w, "TreeView2", { "X02" });
        control<QPushButton>(w, "Command2")->click();
        m_window->RunRateComparison();
        itemsDuringRun = m_window->chargeItemList();
    });
    plat::MsgBoxRecorder boxes;
    run({ "21", "22", "123" }, AllItems, "2023");
    QCOMPARE(
        disabled, QStringList({ "Command2", "TreeView1", "Check1", "TreeView2", "Check2", "Text1", "Option1(1)" }));
    QCOMPARE(itemsDuringRun, AllItems);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(label(w, "text2", 0)->text(), QStringLiteral("63"));
    // Both charge-tree controls are enabled again once the run ends.
    QVERIFY(control<QWidget>(w, "TreeView2")->isEnabled() && control<QWidget>(w, "Check2")->isEnabled());
}

// CloseForm called during a run answers false at once, yet the window is gone after the run,
// deleted through WA_DeleteOnClose; QTRY_VERIFY waits for that.
void FrmCommercialComparisonTest::closingDuringRunStopsItFirst()
{
    QPointer<Frm商用物业收缴率横向比> w = open();
    w->setAttribute(Qt::WA_DeleteOnClose);
    int closeAnswer = -1;
    // With w as the context object, Qt drops the timer if the window is destroyed before it fires.
    QTimer::singleShot(0, w, [&, w] { closeAnswer = w->CloseForm() ? 1 : 0; });
    plat::MsgBoxRecorder boxes;
    run({ "21", "22", "123" }, AllItems, "2023");
    QCOMPARE(closeAnswer, 0);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(boxes.texts(), QStringList());
}

// A run for a year after the fixed today draws nothing. It hides the bars, labels and open popup
// left by the previous run and creates no caption for a second office.
void FrmCommercialComparisonTest::futureRunLeavesNothingStale()
{
    QWidget *w = open();
    run({ "21", "22" }, AllItems, "2023");
    emit control<ClickableLabel>(w, "Shape1(0)")->clicked();
    QVERIFY(shown(w, "Picture3"));
    plat::MsgBoxRecorder boxes;
    run({ "21" }, AllItems, "2025");
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    for (const char *name : { "Shape1(0)", "Shape2(0)", "Shape1(1)", "text2(0)", "text4(1)", "Picture3" })
        QVERIFY2(!shown(w, name), name);
    QVERIFY(!w->findChild<QWidget *>("Label6(2)"));
    // 202407 lies after the current month and draws nothing; 202406, the current month, draws
    // again.
    run({ "21" }, AllItems, "202407", false);
    QVERIFY(!shown(w, "Shape1(0)"));
    run({ "21" }, AllItems, "202406", false);
    QVERIFY(shown(w, "Shape1(0)"));
}

// Department D9 has no offices in the fixture, so only the charge tree fills and a run stops at
// the office check.
void FrmCommercialComparisonTest::departmentWithoutOffices()
{
    db::CurrentLogin().DepartmentCode = QStringLiteral("D9");
    QWidget *w = open();
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 0);
    QCOMPARE(control<plat::CheckTree>(w, "TreeView2")->count(), 5);
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList { "请选择小区！" });
}

// With SetupSFXM emptied, the load raises no box and Check2 has nothing to tick, so a run stops at
// the charge-item check and draws nothing.
void FrmCommercialComparisonTest::noChargeItems()
{
    TestDatabase empty;
    QVERIFY(useFixture(empty));
    QVERIFY(empty.exec(QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM SetupSFXM")));
    plat::MsgBoxRecorder boxes;
    QWidget *w = open();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(control<plat::CheckTree>(w, "TreeView2")->count(), 0);
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    run({ "21" }, {}, "2023");
    QCOMPARE(boxes.texts(), QStringList { "请选择收费项目!" });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("提示"));
    QVERIFY(!shown(w, "Shape1(0)"));
}

// Adds 120 commercial offices and, with the special right listing them all, runs over every
// office. The run is refused with a warning before any bar is built, so Shape1(1) is never
// created.
void FrmCommercialComparisonTest::tooManyOffices()
{
    TestDatabase many;
    QVERIFY(useFixture(many));
    QStringList script;
    for (int i = 1; i <= 120; ++i) {
        // The arg pads i to three digits, giving codes 7001 to 7120.
        script << QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('7%1', 'x', 1)")
                      .arg(i, 3, 10, QLatin1Char('0'));
    }
    QVERIFY2(many.exec(script), qPrintable(many.lastError()));
    db::CommercialSpecialRight() = true;
    QWidget *w = open();
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    control<plat::CheckBox>(w, "Check2")->setValue(1);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList { "请缩小统计范围，否则无法显示！" });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QVERIFY(!w->findChild<QWidget *>("Shape1(1)"));
}

// Maximised in a narrow main window, a run of many offices leaves little room before the first code:
// the axis title "项目代号" ends short of it, cut with "…" where it must be, and stands whole again
// where a run of few offices leaves it room. Cut, it reads whole as the tip the pointer resting on it
// shows.
void FrmCommercialComparisonTest::axisTitleGivesWayToTheFirstCode()
{
    TestDatabase many;
    QVERIFY(useFixture(many));
    QVERIFY2(many.exec(moreOfficesOfD1(15, 1)), qPrintable(many.lastError()));
    plat::MdiMainWindow main;
    main.resize(640, 600);
    main.show();
    auto *w = new Frm商用物业收缴率横向比;
    m_window = w;
    main.addChild(w);
    w->subWindow()->showMaximized();
    QVERIFY(waitfor::idle());
    // Twenty offices: the five from the fixture plus codes 30 to 44.
    QStringList codes { "21", "22", "9", "10", "123" };
    for (int code = 30; code < 45; ++code)
        codes << QString::number(code);
    plat::MsgBoxRecorder boxes;
    run(codes, AllItems, "2023");
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(headingFault(w, QStringLiteral("项目代号")), QString());
    // Once cut, the title no longer reads the full words, while its tip still gives them whole.
    QVERIFY(label(w, "Label6", 0)->text() != QStringLiteral("项目代号"));
    QCOMPARE(headingTip(w), QStringLiteral("项目代号"));

    // A run of one office leaves room, so the title stands whole again.
    run({ "21" }, AllItems, "2023");
    QCOMPARE(label(w, "Label6", 0)->text(), QStringLiteral("项目代号"));
    QCOMPARE(headingFault(w, QStringLiteral("项目代号")), QString());
    // Standing whole, the title shows no tip.
    QCOMPARE(toolTipAt(label(w, "Label6", 0), label(w, "Label6", 0)->rect().center()), QString());
}

QTEST_MAIN(FrmCommercialComparisonTest)
#include "tst_frm_commercial_comparison.moc"
