/*
 * Drives the contract register window frm合同管理 against a test database loaded from a SQL fixture.
 * It checks what the window builds on load and on first activation, which department nodes each
 * post may pick, and how 查询 fills the grid and the count label. It also checks how the filter
 * options enable and move controls, how the window lays itself out, and how it hands a contract to
 * its payment, receipt and fulfilment-plan windows. Most tests go through open(), which replaces
 * the login record with a given post and department, then builds, shows and activates the window.
 * init reconnects the database and pins the clock's date; cleanup deletes the window, clears the
 * three window openers, unloads the export window and resets the clock, so tests do not share
 * window state. Message boxes are checked through a MsgBoxRecorder made before the action under
 * test.
 */
#include "ControlLookup.h"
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
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/frm合同付款处理.h"
#include "reports/contracts/frm合同履行计划.h"
#include "reports/contracts/frm合同收款处理.h"
#include "reports/contracts/frm合同管理.h"
#include "services/frmToExcel.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using contracts::ContractHandOver;
using contracts::ContractWindow;
using plat::TwipsPlacer;

namespace {

// These helpers look a control up by object name through control<T> on every call. grid returns
// the store behind MSFlexGrid1, whose row 0 holds the column headings, so an empty listing has one
// row.
plat::GridStore &grid(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid1")->store(); }
QString text1(QWidget *w) { return control<QLineEdit>(w, "Text1")->text(); }
QString countLabel(QWidget *w) { return control<QLabel>(w, "Label1(2)")->text(); }
plat::CheckTree *tree(QWidget *w) { return control<plat::CheckTree>(w, "TreeView1"); }
void click(QWidget *w, const char *button) { control<QPushButton>(w, button)->click(); }

// Clicks a grid row as the user does: the row becomes current, then the click event.
void clickRow(QWidget *w, int row)
{
    // The store's current row and column are set before clicked is emitted, so a handler that
    // reads the current row sees the clicked one, as a mouse click would leave it.
    auto *g = control<plat::GridWidget>(w, "MSFlexGrid1");
    g->store().setRow(row);
    g->store().setCol(2);
    emit g->clicked(row, 2);
}

// Starts at row 1 to skip the heading row and reads column 1, whose heading is 合同编号. An empty
// listing gives an empty list.
QStringList numbersIn(QWidget *w)
{
    QStringList out;
    for (int r = 1; r < grid(w).rows(); ++r)
        out << grid(w).textMatrix(r, 1);
    return out;
}

bool execSql(const QString &sql)
{
    // Runs SQL on the database behind db::DbConnection() and returns whether exec succeeded,
    // without failing the test. Tests use it to rename 合同类型 so the window's next listing query
    // fails, then rename it back.
    QSqlQuery q(db::DbConnection().database());
    return q.exec(sql);
}

} // namespace

// Each private slot is a Qt Test case run between init and cleanup. A slot with a _data twin runs
// once per row that the twin adds, and reads that row's columns through QFETCH.
class FrmContractRegisterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadAndFirstActivation_data();
    void loadAndFirstActivation();
    void accessRule_data();
    void accessRule();
    void departmentOutsideTheTree();
    void optionsEnableAndMoveTheDaysBox();
    void listingFillsGridAndCount();
    void listingFailureKeepsPreviousListing();
    void doubleClickOnTheTree_data();
    void doubleClickOnTheTree();
    void wholeCompanyBoxEmptiesTheGrid();
    void captionFollowsCurrentRow();
    void handOverThroughTheSeam();
    void headerOnlyIsRefused();
    void exportArguments();
    void exportNamesTheListedDepartment_data();
    void exportNamesTheListedDepartment();
    void failedTreeStillPreparesTheWindow();
    void filterPanelAndLayout();
    void childOfTheMainWindow();
    void windowsItOpensHaveAFixedDialogBorder_data();
    void windowsItOpensHaveAFixedDialogBorder();

private:
    // Defaults to post P1 in department 0104. The tests show that P1 lacks the whole-company
    // permission and P2 has it.
    frm合同管理 *open(const QString &post = QStringLiteral("P1"), const QString &department = QStringLiteral("0104"));

    // initTestCase loads the contracts fixture into m_db once; init reopens it as the connection
    // before each test, so a test that swaps in another database affects only itself.
    TestDatabase m_db;
    // A QPointer becomes null once its window is destroyed, so cleanup's delete does nothing when
    // no window was opened or the window already went away.
    QPointer<frm合同管理> m_window;
};

void FrmContractRegisterTest::initTestCase()
{
    // Both checks stop the run with the database's own error text, since every test depends on the
    // fixture being loaded.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/contracts.sql")), qPrintable(m_db.lastError()));
}

void FrmContractRegisterTest::init()
{
    QVERIFY(m_db.openAsDbConnection());
    // Pinning today makes the date pickers' defaults predictable: loadAndFirstActivation expects
    // both pickers to show this date.
    plat::Clock::setToday(QDate(2024, 6, 15));
}

void FrmContractRegisterTest::cleanup()
{
    delete m_window.data();
    // The openers are reset to empty because tests install lambdas that capture their own locals
    // by reference; a later test must not reach those.
    for (ContractWindow w : { ContractWindow::Payment, ContractWindow::Receipt, ContractWindow::FulfilmentPlan })
        contracts::setContractWindowOpener(w, {});
    // The export window is one shared instance. Unloading it keeps state from one test, such as a
    // subtitle set through setTag, from reaching the next.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    plat::Clock::reset();
}

frm合同管理 *FrmContractRegisterTest::open(const QString &post, const QString &department)
{
    // The whole record is replaced first so that no field from an earlier test survives; then the
    // department and post under test are written.
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = department;
    db::CurrentLogin().DepartmentName = QStringLiteral("财务部");
    db::CurrentLogin().PostCode = post;
    db::CurrentLogin().PostName = QStringLiteral("会计");
    m_window = new frm合同管理;
    // A fixed size keeps the layout checks reproducible. activated() is called after show() to run
    // the first-activation work, which loads the tree and sets tag().
    m_window->resize(1024, 700);
    m_window->show();
    m_window->activated();
    return m_window;
}

void FrmContractRegisterTest::loadAndFirstActivation_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("tag");
    // tag() is 0 without the whole-company permission and 1 with it, and Check1's enabled state
    // follows the same permission.
    QTest::addColumn<bool>("wholeCompanyAllowed");
    QTest::newRow("without the permission") << "P1"
                                            << "0" << false;
    QTest::newRow("with the permission") << "P2"
                                         << "1" << true;
}

void FrmContractRegisterTest::loadAndFirstActivation()
{
    QFETCH(QString, post);
    QFETCH(QString, tag);
    QFETCH(bool, wholeCompanyAllowed);
    // The recorder exists before open() so any box raised during load or first activation is
    // caught.
    plat::MsgBoxRecorder boxes;
    frm合同管理 *w = open(post);
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("合同信息"));
    QVERIFY(w->treeLoaded());
    QCOMPARE(w->tag(), tag);
    QCOMPARE(text1(w), QStringLiteral("0104 财务部"));
    QCOMPARE(w->departmentTag(), QStringLiteral("0104"));
    // Tree keys are the department code prefixed with $, and first activation selects the login's
    // department node. The fixture yields six nodes.
    QCOMPARE(tree(w)->selectedNode().key(), QStringLiteral("$0104"));
    QCOMPARE(tree(w)->count(), 6);
    QVERIFY(tree(w)->isEnabled());
    QCOMPARE(control<plat::CheckBox>(w, "Check1")->isEnabled(), wholeCompanyAllowed);
    QCOMPARE(control<plat::CheckBox>(w, "Check1")->value(), 0);

    const plat::GridStore &g = grid(w);
    QCOMPARE(g.rows(), 1);
    // Of the 23 columns, 18 through 22 are hidden by a width of 0, while column 17, the last one
    // with a heading, stays visible.
    QCOMPARE(g.cols(), 23);
    QCOMPARE(g.textMatrix(0, 1), QStringLiteral("合同编号"));
    QCOMPARE(g.textMatrix(0, 17), QStringLiteral("对应续约合同编号"));
    for (int c = 18; c < 23; ++c)
        QCOMPARE(g.colWidth(c), 0);
    QVERIFY(g.colWidth(17) > 0);
    // Before any listing the count label has no number: the count's place between its two parts is
    // empty.
    QCOMPARE(countLabel(w), QStringLiteral("共有  份合同"));
    QVERIFY(control<QWidget>(w, "Picture2")->isHidden());
    QCOMPARE(control<QPushButton>(w, "Command7")->text(), QStringLiteral("合同付款处理"));
    // The defaults are Option3(0) and Option5(0), and the days box holds 60.
    QVERIFY(control<plat::OptionButton>(w, "Option3(0)")->value());
    QVERIFY(control<plat::OptionButton>(w, "Option5(0)")->value());
    QCOMPARE(control<QLineEdit>(w, "text2")->text(), QStringLiteral("60"));
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1")->value(), QDate(2024, 6, 15));
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker2")->value(), QDate(2024, 6, 15));
    auto *status = control<plat::StatusPanels>(w, "StatusBar1");
    QCOMPARE(status->panelText(1), QStringLiteral("部门"));
    QCOMPARE(status->panelText(2), QStringLiteral(" 财务部"));
    QCOMPARE(status->panelText(3), QStringLiteral("岗位"));
    QCOMPARE(status->panelText(4), QStringLiteral(" 会计"));

    // Later activations build nothing again.
    w->activated();
    // Still six nodes after the second activation means the tree was not filled a second time.
    QCOMPARE(tree(w)->count(), 6);
    QVERIFY(boxes.calls().isEmpty());
}

void FrmContractRegisterTest::accessRule_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("accepted");
    // P1 may pick its own node or any node whose key extends its own, such as the child or
    // grandchild. P2 may pick any node.
    QTest::newRow("own") << "P1"
                         << "$0104" << true;
    QTest::newRow("child") << "P1"
                           << "$010401" << true;
    QTest::newRow("grandchild") << "P1"
                                << "$01040101" << true;
    QTest::newRow("sibling") << "P1"
                             << "$0101" << false;
    QTest::newRow("parent") << "P1"
                            << "$01" << false;
    QTest::newRow("other root") << "P1"
                                << "$02" << false;
    QTest::newRow("sibling, permitted") << "P2"
                                        << "$0101" << true;
    QTest::newRow("other root, permitted") << "P2"
                                           << "$02" << true;
}

void FrmContractRegisterTest::accessRule()
{
    QFETCH(QString, post);
    QFETCH(QString, node);
    QFETCH(bool, accepted);
    frm合同管理 *w = open(post);
    click(w, "Command1");
    // Listing first gives three contracts plus the heading row. That lets the two branches show
    // that an accepted click keeps the grid, while a refused one empties it to the heading row.
    QCOMPARE(grid(w).rows(), 4);

    plat::MsgBoxRecorder boxes;
    const plat::TreeNode n = tree(w)->nodeByKey(node);
    // The node click is emitted on the tree directly, not made with the mouse.
    emit tree(w)->nodeClick(n);
    if (accepted) {
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(text1(w), n.text());
        // departmentTag is the node key without its leading $, so $010401 gives 010401.
        QCOMPARE(w->departmentTag(), node.mid(1));
        QCOMPARE(grid(w).rows(), 4); // a click does not list
    } else {
        // A refusal raises one OK-only box, keeps the department box and tag at 0104, and clears
        // the listed rows.
        QCOMPARE(boxes.texts(), QStringList({ "不属于您的部门，无法显示相关合同信息" }));
        QCOMPARE(boxes.calls().first().style, plat::mb::OkOnly);
        QCOMPARE(text1(w), QStringLiteral("0104 财务部"));
        QCOMPARE(w->departmentTag(), QStringLiteral("0104"));
        QCOMPARE(grid(w).rows(), 1);
    }
}

void FrmContractRegisterTest::departmentOutsideTheTree()
{
    // Trailing blanks make no match: nothing chosen, an empty department lists the contracts without one.
    frm合同管理 *w = open(QStringLiteral("P1"), QStringLiteral("0104 "));
    QCOMPARE(text1(w), QString());
    QCOMPARE(w->departmentTag(), QString());
    QVERIFY(tree(w)->selectedNode().isNull());
    click(w, "Command1");
    // With no department chosen only C12 is listed.
    QCOMPARE(numbersIn(w), QStringList({ "C12" }));
    plat::MsgBoxRecorder boxes;
    // With no department of its own, P1 is refused every node, even $0104, so three boxes appear
    // and the department box stays empty.
    for (const char *key : { "$0104", "$01", "$02" })
        emit tree(w)->nodeClick(tree(w)->nodeByKey(QString::fromLatin1(key)));
    QCOMPARE(boxes.calls().size(), 3);
    QCOMPARE(text1(w), QString());
}

void FrmContractRegisterTest::optionsEnableAndMoveTheDaysBox()
{
    frm合同管理 *w = open();
    auto *frame2 = control<QGroupBox>(w, "Frame2");
    auto *days = control<QLineEdit>(w, "text2");
    auto *daysLabel = control<QLabel>(w, "Label1(3)");
    // The option is set directly; the test relies on the window reacting to the value change as it
    // would to a click.
    auto choose = [&](const char *name) { control<plat::OptionButton>(w, name)->setValue(true); };
    QVERIFY(!days->isEnabled());
    QVERIFY(!frame2->isEnabled());

    // Each of Option3(1) to Option3(3) enables the days box and its label and moves them beside
    // the chosen option. The label goes 90 units and the box 30 units below the option's top; an
    // option at 1200 puts the label at 1290 and the box at 1230.
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("Option3(%1)").arg(i);
        choose(qPrintable(name));
        const double top = TwipsPlacer::top(control<plat::OptionButton>(w, name));
        QCOMPARE(TwipsPlacer::top(daysLabel), top + 90);
        QCOMPARE(TwipsPlacer::top(days), top + 30);
        QVERIFY(days->isEnabled());
        QVERIFY(daysLabel->isEnabled());
        QVERIFY(!frame2->isEnabled());
    }
    choose("Option3(0)");
    QVERIFY(!days->isEnabled());
    QVERIFY(!daysLabel->isEnabled());
    // Among the options tried, Frame2 is enabled by Option1(0) and Option2 and disabled by
    // Option1(1) and Option4, whatever the Option3 group says.
    choose("Option1(0)");
    QVERIFY(frame2->isEnabled());
    choose("Option1(1)");
    QVERIFY(!frame2->isEnabled());
    choose("Option2");
    QVERIFY(frame2->isEnabled());
    choose("Option4");
    QVERIFY(!frame2->isEnabled());
}

void FrmContractRegisterTest::listingFillsGridAndCount()
{
    frm合同管理 *w = open(QStringLiteral("P2"));
    plat::MsgBoxRecorder boxes;
    click(w, "Command1");
    // P2 without the whole-company box lists only the 0104 department's three contracts.
    QCOMPARE(numbersIn(w), QStringList({ "C01", "C02", "C03" }));
    QCOMPARE(countLabel(w), QStringLiteral("共有 3 份合同"));
    QVERIFY(control<QWidget>(w, "MSFlexGrid1")->isVisible());

    // Option1(0) brings the two pickers into the filter. With these values nothing matches,
    // leaving only the heading row, and the label shows 0 rather than going blank.
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2024, 6, 30));
    control<plat::DatePicker>(w, "DTPicker2")->setValue(QDate(2024, 1, 1));
    click(w, "Command1");
    QCOMPARE(grid(w).rows(), 1);
    QCOMPARE(countLabel(w), QStringLiteral("共有 0 份合同"));

    control<plat::CheckBox>(w, "Check1")->setValue(1);
    control<plat::OptionButton>(w, "Option3(2)")->setValue(true);
    // The double click is emitted as a signal here; doubleClickOnTheTree makes it with the mouse.
    emit tree(w)->dblClick();
    QCOMPARE(numbersIn(w), QStringList({ "C03", "C04" }));
    QCOMPARE(countLabel(w), QStringLiteral("共有 2 份合同"));

    // A group left with nothing chosen lists as 全部(合同较多) does.
    control<plat::OptionButton>(w, "Option3(2)")->setValue(false);
    QCOMPARE(w->readFilter().choice, contracts::ListingChoice::All);
    QVERIFY(boxes.calls().isEmpty());
}

void FrmContractRegisterTest::doubleClickOnTheTree_data()
{
    QTest::addColumn<bool>("onButton"); // on a node's expand button, else on its text
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("on a node's text: listed anew") << false << QStringList { "C03", "C04" };
    QTest::newRow("on a node's expand button: nothing listed anew") << true << QStringList {};
}

// A double click on a node of the department tree, through the window, lists the contracts as 查询 does; one on
// the node's expand button only works the button.
void FrmContractRegisterTest::doubleClickOnTheTree()
{
    QFETCH(bool, onButton);
    QFETCH(QStringList, listed);
    frm合同管理 *w = open(QStringLiteral("P2"));
    plat::MsgBoxRecorder boxes;
    // Waiting for the window to be active lets the synthetic mouse events below reach the tree.
    QVERIFY(waitfor::active(w));
    // Conditions that list two contracts, not listed yet: the whole company's box empties the grid.
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    control<plat::OptionButton>(w, "Option3(2)")->setValue(true);
    QCOMPARE(numbersIn(w), QStringList {});
    // Command2 opens the filter panel. The test waits until the tree is visible before aiming at
    // its pixels, since visualItemRect is only meaningful for a shown view.
    click(w, "Command2");
    plat::CheckTree *t = tree(w);
    QVERIFY(waitfor::until([t] { return t->isVisible(); }));
    QTreeWidgetItem *parent = nullptr;
    // Looks for the first top-level node with children, since only such a node draws an expand
    // button.
    for (int i = 0; i < t->topLevelItemCount() && !parent; ++i) {
        if (t->topLevelItem(i)->childCount() > 0)
            parent = t->topLevelItem(i);
    }
    QVERIFY(parent);
    const QRect row = t->visualItemRect(parent);
    // The button stands in the step of indentation before the node's row.
    const QPoint at = onButton ? QPoint(row.left() - t->indentation() / 2, row.center().y())
                               : QPoint(row.left() + 30, row.center().y());
    hand::Click(t->viewport(), at).doubleClick();
    QVERIFY(waitfor::idle());
    // On the text the double click lists C03 and C04 for the ticked box and Option3(2); on the
    // button the grid stays as the ticked box left it.
    QCOMPARE(numbersIn(w), listed);
    QVERIFY(boxes.calls().isEmpty());
}

void FrmContractRegisterTest::listingFailureKeepsPreviousListing()
{
    frm合同管理 *w = open();
    click(w, "Command1");
    QCOMPARE(countLabel(w), QStringLiteral("共有 3 份合同"));
    // Renaming 合同类型 makes the next listing query fail.
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同类型 RENAME TO 合同类型_旧")));
    plat::MsgBoxRecorder boxes;
    control<plat::OptionButton>(w, "Option2")->setValue(true);
    click(w, "Command1");
    // The table is renamed back before any assertion, because a failing QCOMPARE returns at once
    // and would otherwise leave it renamed for later tests.
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同类型_旧 RENAME TO 合同类型")));
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().style, plat::mb::OkOnly);
    QVERIFY(boxes.calls().first().text.startsWith(QStringLiteral("读取合同"))); // the description alone, no number
    // After the failure the earlier rows, count and visible grid remain, and no override cursor is
    // left behind.
    QCOMPARE(numbersIn(w), QStringList({ "C01", "C02", "C03" }));
    QCOMPARE(countLabel(w), QStringLiteral("共有 3 份合同"));
    QVERIFY(control<QWidget>(w, "MSFlexGrid1")->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void FrmContractRegisterTest::wholeCompanyBoxEmptiesTheGrid()
{
    frm合同管理 *w = open(QStringLiteral("P2"));
    click(w, "Command1");
    QCOMPARE(grid(w).rows(), 4);
    // Ticking the box clears the rows but leaves the count label at its last value, 3. The next 查询
    // lists company-wide: the three from 0104 plus C12 and C13.
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    QCOMPARE(grid(w).rows(), 1);
    QCOMPARE(countLabel(w), QStringLiteral("共有 3 份合同"));
    click(w, "Command1");
    QCOMPARE(numbersIn(w), QStringList({ "C01", "C02", "C03", "C12", "C13" }));
}

void FrmContractRegisterTest::captionFollowsCurrentRow()
{
    frm合同管理 *w = open();
    auto *command7 = control<QPushButton>(w, "Command7");
    click(w, "Command1");
    // The last row, C03, is a receipt contract: the caption follows it without a click.
    QCOMPARE(grid(w).row(), 3);
    QCOMPARE(command7->text(), QStringLiteral("合同收款处理"));
    // A row click selects the whole row, from column 0 to column 22, and relabels Command7 to suit
    // that row's contract.
    clickRow(w, 1);
    QCOMPARE(command7->text(), QStringLiteral("合同付款处理"));
    QCOMPARE(grid(w).selection(), (plat::GridArea { 1, 0, 1, 22 }));
    clickRow(w, 3);
    QCOMPARE(command7->text(), QStringLiteral("合同收款处理"));
}

void FrmContractRegisterTest::handOverThroughTheSeam()
{
    // Each opener records the window it stands for, the contract handed over and the owner widget,
    // instead of opening a dialog.
    QList<QPair<ContractWindow, ContractHandOver>> opened;
    QList<QWidget *> owners;
    for (ContractWindow which : { ContractWindow::Payment, ContractWindow::Receipt, ContractWindow::FulfilmentPlan })
        contracts::setContractWindowOpener(which, [&opened, &owners, which](const ContractHandOver &c, QWidget *owner) {
            opened.append({ which, c });
            owners.append(owner);
        });
    frm合同管理 *w = open();
    click(w, "Command1");
    clickRow(w, 1);
    // Command7 opens the payment or receipt window according to the current row's contract;
    // Command8 opens the fulfilment plan for the same row.
    click(w, "Command7");
    click(w, "Command8");
    clickRow(w, 3);
    click(w, "Command7");
    // A row reached without a click (arrow keys) opens the window of its own category.
    grid(w).setRow(1);
    click(w, "Command7");
    QCOMPARE(control<QPushButton>(w, "Command7")->text(), QStringLiteral("合同付款处理"));

    const ContractHandOver c01 { "C01", "办公用品采购", "付款合同", "12345.60", "文具公司", "6601", "1" };
    const ContractHandOver c03 { "C03", "保洁服务", "收款合同", "5000.00", "保洁公司", "5102", "3" };
    // Four recorded calls mean exactly one per button press and none from the row clicks or
    // setRow.
    QCOMPARE(opened.size(), 4);
    QCOMPARE(opened[0].first, ContractWindow::Payment);
    QCOMPARE(opened[0].second, c01);
    QCOMPARE(opened[1].first, ContractWindow::FulfilmentPlan);
    QCOMPARE(opened[1].second, c01);
    QCOMPARE(opened[2].first, ContractWindow::Receipt);
    QCOMPARE(opened[2].second, c03);
    QCOMPARE(opened[3].first, ContractWindow::Payment);
    QCOMPARE(opened[3].second, c01);
    // Each is a dialog of the register.
    QCOMPARE(owners, QList<QWidget *>(4, w));
}

void FrmContractRegisterTest::headerOnlyIsRefused()
{
    int opened = 0;
    for (ContractWindow which : { ContractWindow::Payment, ContractWindow::Receipt, ContractWindow::FulfilmentPlan })
        contracts::setContractWindowOpener(which, [&opened](const ContractHandOver &, QWidget *) { ++opened; });
    frm合同管理 *w = open();
    plat::MsgBoxRecorder boxes;
    // With nothing listed only the heading row exists, so both buttons answer with a 提示 box and no
    // opener runs.
    click(w, "Command7");
    click(w, "Command8");
    QCOMPARE(opened, 0);
    QCOMPARE(boxes.texts(), QStringList({ "请先选择合同", "请先选择合同" }));
    QCOMPARE(boxes.calls().first().title, QStringLiteral("提示"));
    clickRow(w, 0); // nothing happens with the header alone
    QVERIFY(boxes.calls().size() == 2);
}

void FrmContractRegisterTest::exportArguments()
{
    frm合同管理 *w = open(QStringLiteral("P2"));
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    click(w, "Command1");
    click(w, "Command10");
    // Command10 loads the shared export window without making it modal, and points it at this
    // grid's own store: the pointers compare equal.
    QVERIFY(frmToExcel::isLoaded());
    frmToExcel &excel = frmToExcel::instance();
    QVERIFY(!excel.isModal());
    QCOMPARE(excel.Grid.data(), &grid(w));
    // The title is the department box text followed by 合同信息, and the subtitle is 合同列表.
    QCOMPARE(excel.Text1[1]->text(), QStringLiteral("0104 财务部合同信息"));
    QCOMPARE(excel.Text1[2]->text(), QStringLiteral("合同列表"));
    // The five columns without a header are offered with no mark.
    const plat::GridStore &chooser = excel.Grid1->store();
    // A column with a heading, such as 17, is offered with √ in the chooser's row 1.
    QCOMPARE(chooser.textMatrix(1, 17), QStringLiteral("√"));
    for (int c = 18; c < 23; ++c)
        QCOMPARE(chooser.textMatrix(1, c), QString());
}

void FrmContractRegisterTest::exportNamesTheListedDepartment_data()
{
    QTest::addColumn<QString>("steps"); // done before a click on 0101 办公室, which changes Text1 only
    QTest::addColumn<QString>("heading");
    // listed names 0104, the department the grid was listed under; clicked names 0101, the
    // department box after the final node click.
    const QString listed = QStringLiteral("合同列表 / 0104 财务部合同信息 / ");
    const QString clicked = QStringLiteral("合同列表 / 0101 办公室合同信息 / ");
    QTest::addRow("before any listing") << QString() << clicked;
    QTest::addRow("after a listing") << QStringLiteral("list") << listed;
    // A failing listing under 0101 does not take the place of the last good listing, so the
    // workbook still names 0104.
    QTest::addRow("after a failing listing") << QStringLiteral("list,failing") << listed;
    // Ticking the whole company empties the grid: no listing stands behind it.
    QTest::addRow("grid emptied") << QStringLiteral("list,empty") << clicked;
    // Another window's export left its subtitle in the export window.
    QTest::addRow("another window's subtitle") << QStringLiteral("list,subtitle") << listed;
}

// A node click changes the department box without listing: the workbook still names the department
// the grid's contracts were listed under. Before any listing it names the box as it stands.
void FrmContractRegisterTest::exportNamesTheListedDepartment()
{
    QFETCH(QString, steps);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    frm合同管理 *w = open(QStringLiteral("P2"));
    int failures = 0;
    // Steps are comma separated and run in order. failures counts the boxes raised by failing
    // listings, and is later checked against every box seen before the export.
    for (const QString &step : steps.split(u',', Qt::SkipEmptyParts)) {
        if (step == u"list") {
            click(w, "Command1");
            QCOMPARE(grid(w).rows(), 4);
        } else if (step == u"failing") {
            emit tree(w)->nodeClick(tree(w)->nodeByKey(QStringLiteral("$0101")));
            QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同类型 RENAME TO 合同类型_旧")));
            click(w, "Command1");
            QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同类型_旧 RENAME TO 合同类型")));
            ++failures;
        } else if (step == u"empty") {
            control<plat::CheckBox>(w, "Check1")->setValue(1);
            QCOMPARE(grid(w).rows(), 1);
        } else if (step == u"subtitle") {
            // Another window's subtitle is left in the shared export window through setTag, and
            // that window is shown before this one exports.
            frmToExcel::instance().setTag(QStringLiteral("年月范围：2024年01月-2024年02月"));
            frmToExcel::instance().show();
        }
    }
    emit tree(w)->nodeClick(tree(w)->nodeByKey(QStringLiteral("$0101")));
    QCOMPARE(text1(w), QStringLiteral("0101 办公室"));
    QCOMPARE(boxes.calls().size(), failures);
    QTemporaryDir dir;
    // exportedHeading runs the Command10 click and reads back the heading written to the workbook.
    // The file lives in a temporary directory that is removed when dir goes out of scope.
    QCOMPARE(exportedHeading([&] { click(w, "Command10"); }, dir.filePath(QStringLiteral("contracts.xlsx"))), heading);
}

void FrmContractRegisterTest::failedTreeStillPreparesTheWindow()
{
    // A second database, with 上级部门new dropped, becomes the connection, so loading the tree fails.
    // init reopens m_db for the next test.
    TestDatabase broken;
    QVERIFY(broken.exec(QStringLiteral("DROP TABLE 上级部门new")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    frm合同管理 *w = open();
    // One box reports the failed tree. Yet the window still counts the tree as loaded, sets tag 0,
    // builds the heading row with column 22 hidden, and clears the cursor.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(w->treeLoaded());
    QCOMPARE(w->tag(), QStringLiteral("0"));
    QCOMPARE(grid(w).rows(), 1);
    QCOMPARE(grid(w).colWidth(22), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    // A second activation does not retry the tree, so no new box appears.
    w->activated();
    QCOMPARE(boxes.calls().size(), 1);
}

void FrmContractRegisterTest::filterPanelAndLayout()
{
    frm合同管理 *w = open();
    auto *panel = control<QWidget>(w, "Picture2");
    // Command2 toggles the panel, centred across the window's scale width. Command3 hides it while
    // it is shown.
    click(w, "Command2");
    QVERIFY(panel->isVisible());
    QCOMPARE(TwipsPlacer::left(panel), (w->scaleWidth() - TwipsPlacer::width(panel)) / 2);
    click(w, "Command2");
    QVERIFY(panel->isHidden());
    click(w, "Command2");
    click(w, "Command3");
    QVERIFY(panel->isHidden());

    auto *g = control<QWidget>(w, "MSFlexGrid1");
    auto *bar = control<QWidget>(w, "Picture1");
    auto *status = control<QWidget>(w, "StatusBar1");
    const double inner = w->scaleWidth();
    // The grid stretches to 40 units short of the right edge and fills the height left after the
    // status bar, Picture1 and 80 units of gaps. Picture1 sits 40 below the grid against the right
    // edge, and Label1(2) sits 80 below the grid.
    QCOMPARE(TwipsPlacer::width(g), inner - TwipsPlacer::left(g) - 40);
    QCOMPARE(TwipsPlacer::width(control<QWidget>(w, "Label5")), inner);
    QCOMPARE(TwipsPlacer::height(g),
        w->scaleHeight() - TwipsPlacer::top(g) - TwipsPlacer::height(status) - TwipsPlacer::height(bar) - 80);
    QCOMPARE(TwipsPlacer::top(bar), TwipsPlacer::top(g) + TwipsPlacer::height(g) + 40);
    QCOMPARE(TwipsPlacer::left(bar), inner - TwipsPlacer::width(bar) - 40);
    QCOMPARE(TwipsPlacer::top(control<QWidget>(w, "Label1(2)")), TwipsPlacer::top(g) + TwipsPlacer::height(g) + 80);

    // Too small for a grid: the other steps still apply.
    w->resize(60, 60);
    // Even at this size Picture1 keeps its place 40 units from the right edge.
    QCOMPARE(TwipsPlacer::left(bar), w->scaleWidth() - TwipsPlacer::width(bar) - 40);
}

void FrmContractRegisterTest::childOfTheMainWindow()
{
    // The login is set here without open(), because the window is added to an MdiMainWindow. The
    // child's tree and tag are then loaded without the test calling activated().
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = QStringLiteral("0104");
    db::CurrentLogin().PostCode = QStringLiteral("P2");
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(1024, 768);
    main.show();
    auto *w = new frm合同管理;
    main.addChild(w);
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    // A report window keeps its own minimise and maximise buttons.
    QVERIFY(w->subWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(w->treeLoaded());
    QCOMPARE(tree(w)->count(), 6);
    // tag is 1 because post P2 carries the whole-company permission.
    QCOMPARE(w->tag(), QStringLiteral("1"));
    QVERIFY(boxes.calls().isEmpty());
    // Closing it and opening another starts from the beginning.
    QVERIFY(w->CloseForm());
    QVERIFY(waitfor::idle());
    auto *again = new frm合同管理;
    main.addChild(again);
    QVERIFY(waitfor::idle());
    QCOMPARE(tree(again)->count(), 6);
    QVERIFY(boxes.calls().isEmpty());
}

void FrmContractRegisterTest::windowsItOpensHaveAFixedDialogBorder_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : { "frm合同收款处理", "frm合同付款处理", "frm合同履行计划" })
        QTest::addRow("%s", name) << QString::fromUtf8(name);
}

void FrmContractRegisterTest::windowsItOpensHaveAFixedDialogBorder()
{
    QFETCH(QString, window);
    // One QDialog pointer holds whichever of the three windows the row names, and destroys it at
    // the end of the test.
    std::unique_ptr<QDialog> w;
    if (window == QStringLiteral("frm合同收款处理"))
        w = std::make_unique<frm合同收款处理>();
    else if (window == QStringLiteral("frm合同付款处理"))
        w = std::make_unique<frm合同付款处理>();
    else
        w = std::make_unique<frm合同履行计划>();
    // The frame the window asks of the desktop, without loading it.
    w->winId();
    // winId() creates the native window, so windowHandle() is not null and its flags are the frame
    // asked of the desktop.
    const Qt::WindowFlags frame = w->windowHandle()->flags();
    QVERIFY(frame & Qt::WindowTitleHint);
    QVERIFY(frame & Qt::WindowCloseButtonHint);
    QVERIFY(!(frame & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(frame & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
}

// QTEST_MAIN supplies main and the application object that the widgets need.
QTEST_MAIN(FrmContractRegisterTest)
#include "tst_frm_contract_register.moc"
