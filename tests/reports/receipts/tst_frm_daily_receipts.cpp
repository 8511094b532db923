/*
 * Drives the daily receipts window through its named controls against a test database that is
 * loaded once, with the clock pinned to 2026-12-12 16:00 before each test. Each test opens a fresh
 * window sized 15000 × 10000 twips, sets the conditions with choose, presses the run button and
 * reads the grid back as '|'-joined body rows. Cleanup deletes the window and any loaded export
 * form, so no grid, condition or export state passes from one test to the next. Failure cases
 * rename a table or column for a single run and rename it back. Message boxes are read from a
 * recorder, made before the step whose boxes are counted.
 */
#include "DateBoxInput.h"
#include "ExportedHeading.h"
#include "ReceiptsTestSupport.h"
#include "TestDatabase.h"
#include "Wait.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/db/Session.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/receipts/DailyReceipts.h"
#include "reports/receipts/frm收款日报表.h"
#include "services/frmToExcel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using plat::TwipsPlacer;

namespace {

// Set as the clock's date in init, so both pickers load with this day and every range below counts
// back from it; for example, addDays(-3) is 2026-12-09.
const QDate Today(2026, 12, 12);

// Receipts of office 21 from 2026-12-09 to 2026-12-12 with every method and item: the no-form rows
// first (by payer), then the form lines; the refunded, voided, exchanged and early forms are out; the
// two identical lines of 0002 both count; the form taken at 15:00 on the last day counts.
const QStringList AllRows {
    "1|||戊|停车费|[202612-202612]|60.00|2026-12-12|赵||",
    "2|||长江路8号101室 丁商行|租金|[202611-202612]|2000.00|2026-12-10|王||",
    "3|B01|0001|甲公司|物业管理费||50.50|2026-12-10|王||",
    "4|B01|0002|乙公司|租金|[202611]|200.00|2026-12-10|李||",
    "5|B01|0002|乙公司|租金|[202611]|200.00|2026-12-10|李||",
    "6|B01|0005|己公司|租金|[202612]|150.00|2026-12-09|王||",
    "7|B02|0008|丙公司|租金|[202612]|300.00|2026-12-12|王||",
    "|||收款小计：|||2960.50||||",
    "9|B01|0001|长江路8号101室 丁商行|租金|[202610-202610]||||80.00|2026-12-11",
    "10|||戊|停车费|[202611-202611]||||30.00|2026-12-12",
    "|||退款小计：||||||110.00|",
    "|||余额：|||2850.50||||",
};

} // namespace

// Qt Test case for the daily receipts window. Each private slot runs as a test, and each slot
// ending in _data feeds the test of the same name row by row.
class FrmDailyReceiptsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsTheConditions();
    void runListsReceiptsRefundsAndTotals();
    void runWithOneMethodOrRefundsOnly_data();
    void runWithOneMethodOrRefundsOnly();
    void typedRangeRunsAtOnce_data();
    void typedRangeRunsAtOnce();
    void correctedRangeRuns_data();
    void correctedRangeRuns();
    void checksInOrder_data();
    void checksInOrder();
    void allMethodsWithoutAnyEndsInTheErrorBox();
    void failingQueryKeepsTheGrid();
    void widthsOnlyGrow();
    void everyColumnHoldsItsWidestText();
    void panelToggleAndLayout();
    void exportsWithAnOfficeOnly();
    void exportNamesTheRunsOfficeAndDays_data();
    void exportNamesTheRunsOfficeAndDays();
    void loadErrorShowsItsBox();

private:
    frm收款日报表 *open();
    void choose(int office, int method, const QDate &from, const QDate &to, const QStringList &items);
    // Clicks through Qt, so the handler runs as it would for a user's click. Index 0 of the
    // buttons that Command1_Click takes by number: below, 1 exports and 2 closes.
    void run() { control<QPushButton>(m_window, "Command1(0)")->click(); }
    // Tests compare this store's texts, colours, merges and widths rather than painted pixels.
    plat::GridStore &grid() { return control<plat::GridWidget>(m_window, "MSFlexGrid1")->store(); }

    // Filled once in initTestCase. The failure tests alter its tables and put them back.
    TestDatabase m_db;
    // Turns null when the window is destroyed, so cleanup's delete is then a delete of nullptr,
    // and loadErrorShowsItsBox can test isNull after a close.
    QPointer<frm收款日报表> m_window;
};

void FrmDailyReceiptsTest::initTestCase()
{
    // At 96 dpi one pixel is 1440 / 96 = 15 twips. This is why the layout checks allow 15 twips of
    // slack, and why 15000 × 10000 twips in open comes to 1000 × about 667 pixels.
    plat::Twips::setDpi(96);
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/receipts/daily_receipts.sql")),
        qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    // Global session state, set once for every test in this file.
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    db::CommercialSpecialRight() = true; // never widens this window's office list
}

// Runs before every test function, so each one sees 2026-12-12 16:00, an hour after the 15:00 form
// that AllRows counts.
void FrmDailyReceiptsTest::init() { plat::Clock::setNow(QDateTime(Today, QTime(16, 0))); }

void FrmDailyReceiptsTest::cleanup()
{
    // Deleting a null pointer does nothing, so a window already closed by its test needs no
    // special case.
    delete m_window.data();
    // The export form is a single instance that outlives the window. Unloading it lets
    // exportsWithAnOfficeOnly start with isLoaded false.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    // Lets deferred deletes and queued events finish before the clock is reset and the next test
    // opens its window.
    QVERIFY(waitfor::idle());
    plat::Clock::reset();
}

frm收款日报表 *FrmDailyReceiptsTest::open()
{
    // A new window for each test, so no condition or grid survives from an earlier one.
    m_window = new frm收款日报表;
    m_window->show();
    m_window->setClientSizeTwips(15000, 10000);
    // Waits for load to finish; any boxes raised during load land in a recorder made before open.
    waitfor::idleOrFail();
    return m_window;
}

void FrmDailyReceiptsTest::choose(int office, int method, const QDate &from, const QDate &to, const QStringList &items)
{
    // Index -1 leaves no office chosen and 0 picks the first, as the load test shows. For the
    // method, index 0 is the entry listed first, 选择全部.
    control<plat::ComboBox>(m_window, "Combo1")->setListIndex(office);
    control<plat::ComboBox>(m_window, "Combo2")->setListIndex(method);
    control<plat::DatePicker>(m_window, "DTPicker1")->setValue(from);
    control<plat::DatePicker>(m_window, "DTPicker2")->setValue(to);
    // Each call replaces the item selection as a whole, because tickKeys unticks every key that is
    // not listed.
    tickKeys(*control<plat::CheckTree>(m_window, "TreeView1"), items);
}

void FrmDailyReceiptsTest::loadFillsTheConditions()
{
    // Made before open so that boxes raised while loading are caught; none are expected.
    plat::MsgBoxRecorder boxes;
    frm收款日报表 *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("收款日报表统计"));
    auto *offices = control<plat::ComboBox>(w, "Combo1");
    QCOMPARE(offices->listCount(), 2);
    QCOMPARE(offices->list(0), QStringLiteral("21 一号商场"));
    QCOMPARE(offices->listIndex(), -1);
    auto *methods = control<plat::ComboBox>(w, "Combo2");
    QStringList items;
    for (int i = 0; i < methods->listCount(); ++i)
        items << methods->list(i);
    QCOMPARE(items, (QStringList { "选择全部", "现金", "转账", "支票" }));
    QCOMPARE(methods->listIndex(), 0);
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1")->value(), Today);
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker2")->value(), Today);
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QCOMPARE(tree->count(), 6);
    QCOMPARE(tree->node(1).key(), QStringLiteral("S停车"));
    // Only the header row exists until the first run.
    QCOMPARE(grid().rows(), 1);
    QStringList header;
    for (int c = 0; c < grid().cols(); ++c)
        header << grid().textMatrix(0, c).trimmed();
    // Header cells are trimmed, so only the names are compared, not their padding.
    QCOMPARE(header.join(u'|'),
        QStringLiteral("序|票据簿编号|票据号码|付款人|收费项目|摘    要|收款金额|收款日期|收款人|退款金额|退款日期"));
    QCOMPARE(grid().colAlignment(0), plat::align::CenterCenter);
    QCOMPARE(grid().colAlignment(6), plat::align::RightCenter);
    QCOMPARE(grid().colAlignment(7), plat::align::LeftCenter);
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("隐藏条件"));
    QCOMPARE(control<QGroupBox>(w, "Frame1")->title(), QStringLiteral("选择管理处"));
    QCOMPARE(control<QGroupBox>(w, "Frame2")->title(), QStringLiteral("收费清单"));
    auto *status = control<plat::StatusPanels>(w, "StatusBar1");
    QCOMPARE(status->panelCount(), 7);
    QCOMPARE(status->panelText(1), QStringLiteral("部门"));
    QCOMPARE(status->panelText(3), QStringLiteral("岗位"));
    QVERIFY(boxes.calls().isEmpty());
}

void FrmDailyReceiptsTest::runListsReceiptsRefundsAndTotals()
{
    plat::MsgBoxRecorder boxes;
    open();
    // Three days back to Today with three items covers every receipt and refund in AllRows.
    choose(0, 0, Today.addDays(-3), Today, { "X01", "X11", "X21" });
    run();
    QVERIFY(boxes.calls().isEmpty());
    const plat::GridStore &g = grid();
    // The serial in column 0 follows the grid row: the subtotal takes row 8 and the refunds go on
    // as 9 and 10. Receipts 60 + 2000 + 50.50 + 200 + 200 + 150 + 300 = 2960.50, refunds 80 + 30 =
    // 110.00, balance 2960.50 − 110.00 = 2850.50.
    QCOMPARE(bodyRows(g), AllRows);
    // Summary rows grey and bold from column 1; column 0 and the other rows untouched.
    for (int r = 1; r < g.rows(); ++r) {
        const bool summary = g.textMatrix(r, 3).endsWith(QStringLiteral("："));
        QCOMPARE(g.cellBackColorAt(r, 0) == 14737632, false);
        for (int c = 1; c < g.cols(); ++c) {
            QCOMPARE(g.cellBackColorAt(r, c) == 14737632, summary);
            QCOMPARE(g.cellFontBoldAt(r, c), summary);
        }
    }
    // The current cell stays on the last painted.
    QCOMPARE(g.row(), g.rows() - 1);
    QCOMPARE(g.col(), g.cols() - 1);
    // The same merge setting, with columns 0 to 2 mergeable, follows every run; the "nothing" case
    // below keeps it even with no rows.
    QCOMPARE(g.mergeCells(), 3);
    for (int c = 0; c < g.cols(); ++c)
        QCOMPARE(g.mergeCol(c), c <= 2);

    // A second run replaces the rows.
    run();
    // The same rows, not twice as many: the second run clears before writing.
    QCOMPARE(bodyRows(g), AllRows);
}

void FrmDailyReceiptsTest::runWithOneMethodOrRefundsOnly_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("items");
    // In "one method", receipts 200 + 200 = 400.00 and refunds 80 + 30 = 110.00, giving 400.00 −
    // 110.00 = 290.00. The refund serials 4 and 5 again follow the grid rows after the subtotal in
    // row 3.
    QTest::addColumn<QStringList>("rows");
    // Refunds ignore the method.
    QTest::addRow("one method") << 2 << Today.addDays(-3) << Today << QStringList { "X01", "X11", "X21" }
                                << QStringList { "1|B01|0002|乙公司|租金|[202611]|200.00|2026-12-10|李||",
                                       "2|B01|0002|乙公司|租金|[202611]|200.00|2026-12-10|李||",
                                       "|||收款小计：|||400.00||||",
                                       "4|B01|0001|长江路8号101室 丁商行|租金|[202610-202610]||||80.00|2026-12-11",
                                       "5|||戊|停车费|[202611-202611]||||30.00|2026-12-12",
                                       "|||退款小计：||||||110.00|", "|||余额：|||290.00||||" };
    // Only 2026-12-11 with one item gives a single refund and no receipt. No receipts subtotal is
    // written, and the balance is 0 − 80.00 = -80.00.
    QTest::addRow("refunds only") << 0 << Today.addDays(-1) << Today.addDays(-1) << QStringList { "X11" }
                                  << QStringList {
                                         "1|B01|0001|长江路8号101室 丁商行|租金|[202610-202610]||||80.00|2026-12-11",
                                         "|||退款小计：||||||80.00|", "|||余额：|||-80.00||||"
                                     };
    // Only 2026-12-12 gives one receipt and no refund. No refunds subtotal is written, and the
    // balance equals the receipts.
    QTest::addRow("receipts only") << 0 << Today << Today << QStringList { "X11" }
                                   << QStringList { "1|B02|0008|丙公司|租金|[202612]|300.00|2026-12-12|王||",
                                          "|||收款小计：|||300.00||||", "|||余额：|||300.00||||" };
    // Thirty days back holds nothing, so no subtotal or balance row is written either.
    QTest::addRow("nothing") << 0 << Today.addDays(-30) << Today.addDays(-30) << QStringList { "X11" }
                             << QStringList {};
}

void FrmDailyReceiptsTest::runWithOneMethodOrRefundsOnly()
{
    QFETCH(int, method);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, items);
    QFETCH(QStringList, rows);
    plat::MsgBoxRecorder boxes;
    open();
    choose(0, method, from, to, items);
    run();
    // An empty result raises no box either.
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(bodyRows(grid()), rows);
    QCOMPARE(grid().mergeCells(), 3);
}

void FrmDailyReceiptsTest::typedRangeRunsAtOnce_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::addRow("reached by Shift+Tab") << false;
    QTest::addRow("reached by a click inside the day") << true;
}

// Receipt days typed into the boxes, then 统计 clicked at once, the focus still in the first box with
// its day half typed: the run covers exactly the typed days, 2026-12-01 to 2026-12-11.
void FrmDailyReceiptsTest::typedRangeRunsAtOnce()
{
    // The two rows reach the boxes by different routes but must end in the same run.
    QFETCH(bool, byClick);
    plat::MsgBoxRecorder boxes; // a refused run is told, never waited on
    open();
    auto *from = control<plat::DatePicker>(m_window, "DTPicker1");
    auto *to = control<plat::DatePicker>(m_window, "DTPicker2");
    auto *button = control<QPushButton>(m_window, "Command1(0)");
    const QStringList items { "X01", "X11", "X21" };
    // The reference rows come from setting the same range directly. The Today-only run after it
    // changes the grid, so the final match proves the typed run and not a stale grid.
    choose(0, 0, QDate(2026, 12, 1), QDate(2026, 12, 11), items);
    run();
    const QStringList expected = bodyRows(grid());
    QVERIFY(!expected.isEmpty());
    choose(0, 0, Today, Today, items);
    run();
    QVERIFY(bodyRows(grid()) != expected);

    // Key and mouse events need the window active for focus to move between the boxes.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    if (byClick) {
        clickInto(to, 9);
        QTest::keyClicks(to, QStringLiteral("11"));
        clickInto(from, 9);
        QTest::keyClicks(from, QStringLiteral("1"));
    } else {
        auto *method = control<QWidget>(m_window, "Combo2");
        method->setFocus();
        QTest::keyClick(method, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), to);
        QTest::keyClicks(to, QStringLiteral("20261211"));
        QTest::keyClick(to, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), from);
        QTest::keyClicks(from, QStringLiteral("2026-12-1"));
    }
    // The first box still holds focus, its day still being typed, when the button is pressed.
    QCOMPARE(QApplication::focusWidget(), from);
    QTest::mouseClick(button, Qt::LeftButton);
    // The click takes focus to the button, and the run must still use the half-typed day:
    // 2026-12-1 read as the 1st.
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(from->value(), QDate(2026, 12, 1));
    QCOMPARE(to->value(), QDate(2026, 12, 11));
    // The box's own text shows the completed day with two digits.
    QCOMPARE(from->findChild<QLineEdit *>()->text(), QStringLiteral("2026-12-01"));
    QCOMPARE(bodyRows(grid()), expected);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
}

void FrmDailyReceiptsTest::correctedRangeRuns_data()
{
    QTest::addColumn<QString>("toKeys"); // "\b" Backspace, "\r" Enter
    QTest::addColumn<QString>("fromKeys");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    // Each key string is typed as given. The expected from and to are the dates the corrections
    // end on, and the reference run uses the same dates.
    QTest::addRow("refused month typed again") << "20261211" << "2026-13\b12-09" << QDate(2026, 12, 9)
                                               << QDate(2026, 12, 11);
    QTest::addRow("last digit taken back") << "20261212\b1" << "2026-12-1\b09" << QDate(2026, 12, 9)
                                           << QDate(2026, 12, 11);
    QTest::addRow("year digit taken back") << "2027\b6-12-11" << "20261210" << QDate(2026, 12, 10)
                                           << QDate(2026, 12, 11);
    QTest::addRow("impossible day typed again") << "20261211" << "2026-11-31\b30" << QDate(2026, 11, 30)
                                                << QDate(2026, 12, 11);
    QTest::addRow("refused month, Enter, a new date") << "20261211" << "2026-13\r20261210" << QDate(2026, 12, 10)
                                                      << QDate(2026, 12, 11);
}

// Dates corrected as they are typed, key by key, into boxes reached by Shift+Tab, then 统计 clicked:
// the run covers the corrected range, as a run of that range set in the boxes does.
void FrmDailyReceiptsTest::correctedRangeRuns()
{
    QFETCH(QString, toKeys);
    QFETCH(QString, fromKeys);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    plat::MsgBoxRecorder boxes; // a refused run is told, never waited on
    open();
    const QStringList items { "X01", "X11", "X21" };
    choose(0, 0, from, to, items);
    run();
    const QStringList expected = bodyRows(grid());
    // A different range, so the grid differs from the reference before the typed run.
    choose(0, 0, Today, Today, items);
    run();
    QVERIFY(bodyRows(grid()) != expected);

    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *fromBox = control<plat::DatePicker>(m_window, "DTPicker1");
    auto *toBox = control<plat::DatePicker>(m_window, "DTPicker2");
    auto *method = control<QWidget>(m_window, "Combo2");
    method->setFocus();
    QTest::keyClick(method, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), toBox);
    QTest::keyClicks(toBox, toKeys);
    QTest::keyClick(toBox, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), fromBox);
    QTest::keyClicks(fromBox, fromKeys);
    // The corrected day must already show in the box, in yyyy-MM-dd form, before the click.
    QCOMPARE(fromBox->findChild<QLineEdit *>()->text(), from.toString(QStringLiteral("yyyy-MM-dd")));
    QTest::mouseClick(control<QPushButton>(m_window, "Command1(0)"), Qt::LeftButton);
    QCOMPARE(fromBox->value(), from);
    QCOMPARE(toBox->value(), to);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(bodyRows(grid()), expected);
}

void FrmDailyReceiptsTest::checksInOrder_data()
{
    QTest::addColumn<int>("office");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    const QString exe = plat::AppInfo::exeName();
    // Rows with no text expect no box at all: a missing office or method stops the run silently.
    QTest::addRow("no office, silent") << -1 << 0 << -5 << QStringList {} << QString() << 0 << QString();
    QTest::addRow("no method, silent") << 0 << -1 << -5 << QStringList {} << QString() << 0 << QString();
    // With from after to and no item ticked, the date box is the one shown, so dates are checked
    // before items. Its title is the executable's name, while the item box uses 提示.
    QTest::addRow("reversed dates before items")
        << 0 << 0 << -5 << QStringList {} << QStringLiteral("收款日期起始日期不能大于终止日期，请重新选择！") << 80
        << exe;
    QTest::addRow("category alone is no item")
        << 0 << 0 << 0 << QStringList { "S租赁" } << QStringLiteral("请选择收费项目!") << 64 << QStringLiteral("提示");
}

void FrmDailyReceiptsTest::checksInOrder()
{
    QFETCH(int, office);
    QFETCH(int, method);
    QFETCH(int, daysBack);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(QString, title);
    open();
    // A valid first run fills the grid, so the refused run can be seen to leave it as it was.
    choose(0, 0, Today.addDays(-3), Today, { "X11" });
    run();
    const QStringList before = bodyRows(grid());
    QVERIFY(!before.isEmpty());
    // Made after the first run, so only the refused run's boxes are counted.
    plat::MsgBoxRecorder boxes;
    // From later than to when daysBack < 0.
    choose(office, method, Today, Today.addDays(daysBack), items);
    run();
    if (text.isEmpty()) {
        QVERIFY(boxes.calls().isEmpty());
    } else {
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].text, text);
        QCOMPARE(boxes.calls()[0].style, style);
        QCOMPARE(boxes.calls()[0].title, title);
    }
    QCOMPARE(bodyRows(grid()), before);
}

void FrmDailyReceiptsTest::allMethodsWithoutAnyEndsInTheErrorBox()
{
    // Swaps the method table for an empty one of the same name, so the method list is left with
    // only its 选择全部 entry.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 收款方式列表 RENAME TO 收款方式暂存;"
                                     "CREATE TABLE 收款方式列表 (id INTEGER, 收款方式 TEXT)")));
    plat::MsgBoxRecorder boxes;
    open();
    // A single entry: the all-methods choice with no method behind it.
    QCOMPARE(control<plat::ComboBox>(m_window, "Combo2")->listCount(), 1);
    choose(0, 0, Today.addDays(-3), Today, { "X11" });
    run();
    // Put back before the checks, so a failing comparison cannot leave later tests without
    // methods.
    QVERIFY(m_db.exec(QStringLiteral("DROP TABLE 收款方式列表;ALTER TABLE 收款方式暂存 RENAME TO 收款方式列表")));
    QCOMPARE(boxes.calls().size(), 1);
    // The error number and its description are joined without a separator, as in the query failure
    // box.
    QCOMPARE(boxes.calls()[0].text, QStringLiteral("5无效的过程调用或参数"));
    QCOMPARE(boxes.calls()[0].style, 64);
    QCOMPARE(boxes.calls()[0].title, plat::AppInfo::exeName());
    // The run wrote nothing; only the header row remains.
    QCOMPARE(grid().rows(), 1);
}

void FrmDailyReceiptsTest::failingQueryKeepsTheGrid()
{
    open();
    choose(0, 0, Today.addDays(-3), Today, { "X01", "X11", "X21" });
    run();
    QCOMPARE(bodyRows(grid()), AllRows);
    plat::MsgBoxRecorder boxes;
    // The receipts fail: the earlier rows stay.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 票据开票数据 RENAME TO 开票暂存")));
    run();
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 开票暂存 RENAME TO 票据开票数据")));
    QCOMPARE(boxes.calls().size(), 1);
    // The number runs straight into the description.
    QVERIFY(
        QRegularExpression(QStringLiteral("^\\d+收款日报表: .*票据开票数据")).match(boxes.calls()[0].text).hasMatch());
    QCOMPARE(boxes.calls()[0].style, 64);
    QCOMPARE(bodyRows(grid()), AllRows);
    // The refunds fail: the receipts and their subtotal stay.
    boxes.clear();
    // Renaming this one WYZJ column breaks only the refunds query, which runs after the receipts
    // have been written.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ RENAME COLUMN ZJ_TKRQ TO 退款暂存")));
    run();
    QCOMPARE(boxes.calls().size(), 1);
    // AllRows.mid(0, 8) is the seven receipt rows and their subtotal. The refund rows, the refunds
    // subtotal and the balance are gone.
    QCOMPARE(bodyRows(grid()), AllRows.mid(0, 8));
    // The window and its run button are usable again after the failure.
    QVERIFY(m_window->isEnabled());
    QVERIFY(control<QPushButton>(m_window, "Command1(0)")->isEnabled());
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ RENAME COLUMN 退款暂存 TO ZJ_TKRQ")));
}

void FrmDailyReceiptsTest::widthsOnlyGrow()
{
    open();
    plat::GridStore &g = grid();
    // Measures with the window's own font. The tests hold each column to its measured text width +
    // 95, rounded.
    const plat::FontMeasurer measure(m_window->font());
    // The design width of column 3, read before any run, for the comparison below.
    const int designed3 = g.colWidth(3);
    choose(0, 0, Today.addDays(-3), Today, { "X01", "X11", "X21" });
    run();
    QList<int> wide;
    // Columns 1 to 4 only. Each width must reach the widest body text in that column plus 95.
    for (int c = 1; c <= 4; ++c) {
        int widest = 0;
        for (int r = 1; r < g.rows(); ++r)
            widest = qMax(widest, int(std::lround(measure.textWidth(g.textMatrix(r, c)) + 95)));
        QVERIFY(g.colWidth(c) >= widest);
        wide << g.colWidth(c);
    }
    // As wide as its widest text, or as designed when that is wider.
    QCOMPARE(g.colWidth(3),
             qMax(designed3, int(std::lround(measure.textWidth(QStringLiteral("长江路8号101室 丁商行")) + 95))));
    // A run with shorter texts keeps the widths.
    choose(0, 0, Today, Today, { "X21" });
    run();
    // Five body rows remain with only X21 on 2026-12-12.
    QCOMPARE(bodyRows(g).size(), 5);
    for (int c = 1; c <= 4; ++c)
        QCOMPARE(g.colWidth(c), wide[c - 1]);
}

// A hundred and more receipts and sums of eight digits: the row numbers, the sums and the balance
// read whole, every column at least as wide as its widest text + 95.
void FrmDailyReceiptsTest::everyColumnHoldsItsWidestText()
{
    open();
    plat::GridStore &g = grid();
    const plat::FontMeasurer measure(m_window->font());
    // Writes straight through the DailyReceipts functions without the database, so the amounts can
    // be chosen freely.
    std::vector<receipts::ReceiptRow> rows(120);
    for (receipts::ReceiptRow &r : rows) {
        r.book = QStringLiteral("B1");
        r.form = QStringLiteral("0001");
        r.payer = QStringLiteral("甲");
        r.item = QStringLiteral("租金");
        r.amount = QStringLiteral("99999.99");
        r.day = QStringLiteral("2024-06-15");
    }
    // writeReceiptRows returns the row the refunds start at, and writeRefundRows continues from
    // there.
    const int firstRefund = receipts::writeReceiptRows(g, rows, measure);
    receipts::writeRefundRows(g, firstRefund, { rows.front() }, measure);
    // Row 121 is the subtotal after 120 receipt rows: 120 × 99999.99 = 11999998.80.
    QCOMPARE(g.textMatrix(121, receipts::ReceiptAmountCol), QStringLiteral("11999998.80"));
    // Row 122 holds the one refund, 123 its subtotal and 124 the balance: 11999998.80 − 99999.99 =
    // 11899998.81.
    QCOMPARE(g.textMatrix(124, receipts::ReceiptAmountCol), QStringLiteral("11899998.81"));
    for (int c = 0; c < g.cols(); ++c) {
        for (int r = 1; r < g.rows(); ++r) {
            QVERIFY2(g.colWidth(c) >= int(std::lround(measure.textWidth(g.textMatrix(r, c)) + 95)),
                qPrintable(QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(g.textMatrix(r, c))));
        }
    }
}

void FrmDailyReceiptsTest::panelToggleAndLayout()
{
    frm收款日报表 *w = open();
    auto *label6 = control<QLabel>(w, "Label6");
    auto *label5 = control<QLabel>(w, "Label5");
    auto *frame2 = control<QWidget>(w, "Frame2");
    auto *gridWidget = control<QWidget>(w, "MSFlexGrid1");
    auto *panel = control<QWidget>(w, "Picture2");
    auto *strip = control<QWidget>(w, "Picture4");
    // With the panel shown, the report starts right of both the strip and the condition panel.
    const double shownLeft = TwipsPlacer::width(strip) + TwipsPlacer::width(panel);
    QCOMPARE(TwipsPlacer::left(label5), shownLeft);
    QCOMPARE(TwipsPlacer::top(label5), 60.0);
    QCOMPARE(TwipsPlacer::left(frame2), shownLeft);
    QCOMPARE(TwipsPlacer::top(frame2), TwipsPlacer::top(label5) + TwipsPlacer::height(label5));
    // The grid is 100 twips narrower than its frame.
    QCOMPARE(TwipsPlacer::width(gridWidget), TwipsPlacer::width(frame2) - 100);
    // Under the frame's caption (200 or lower, as its font needs), down to the frame's bottom edge.
    QVERIFY(TwipsPlacer::top(gridWidget) >= 200);
    QCOMPARE(TwipsPlacer::top(gridWidget) + TwipsPlacer::height(gridWidget), TwipsPlacer::height(frame2));
    auto *tree = control<QWidget>(w, "TreeView1");
    auto *buttons = control<QWidget>(w, "Picture1");
    QCOMPARE(TwipsPlacer::top(buttons), TwipsPlacer::top(tree) + TwipsPlacer::height(tree));

    // Calling the click handler directly hides the panel and moves the report left to the strip's
    // edge.
    w->Label6_Click();
    QCOMPARE(label6->text(), QStringLiteral("显示条件"));
    QVERIFY(panel->isHidden());
    QCOMPARE(TwipsPlacer::left(label5), TwipsPlacer::width(strip));
    QCOMPARE(TwipsPlacer::left(frame2), TwipsPlacer::width(strip));
    // Resizing keeps the hidden panel's layout.
    w->setClientSizeTwips(13000, 9000);
    QVERIFY(waitfor::idle());
    QCOMPARE(TwipsPlacer::left(label5), TwipsPlacer::width(strip));
    // Within 15 twips, one pixel at 96 dpi: the label spans the client width less the strip and
    // 20.
    QVERIFY(std::abs(TwipsPlacer::width(label5) - (w->scaleWidth() - TwipsPlacer::width(strip) - 20)) <= 15);

    w->Label6_Click();
    QCOMPARE(label6->text(), QStringLiteral("隐藏条件"));
    QVERIFY(!panel->isHidden());
    QCOMPARE(TwipsPlacer::left(label5), shownLeft);
}

void FrmDailyReceiptsTest::exportsWithAnOfficeOnly()
{
    frm收款日报表 *w = open();
    // With no office chosen (listIndex -1 after load), export does nothing and the form is never
    // loaded.
    w->Command1_Click(1);
    QVERIFY(!frmToExcel::isLoaded());
    choose(0, 0, QDate(2026, 1, 5), Today, { "X11" });
    w->Command1_Click(1);
    // Shown without being modal, and working on the window's own grid store.
    frmToExcel &form = frmToExcel::instance();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
    QCOMPARE(form.Grid.data(), &grid());
    QCOMPARE(form.Text1[1]->text(), QStringLiteral("(一号商场) 收款日报表"));
    QCOMPARE(form.Text1[2]->text(), QStringLiteral("收款日报表"));
    // The tag names the days chosen, 2026-01-05 to 2026-12-12, in 年月日 form.
    QCOMPARE(form.tag(), QStringLiteral("日期范围:2026年01月05日至2026年12月12日"));
}

void FrmDailyReceiptsTest::exportNamesTheRunsOfficeAndDays_data()
{
    QTest::addColumn<QString>("second"); // what happens to a second run, after the conditions changed
    QTest::addColumn<QString>("heading");
    const QString first = QStringLiteral("收款日报表 / (一号商场) 收款日报表 / 日期范围:2026年12月09日至2026年12月12日");
    const QString changed = QStringLiteral("收款日报表 / (二号商场) 收款日报表 / 日期范围:2026年01月05日至2026年03月31日");
    // With no run yet, the export names the conditions currently chosen.
    QTest::addRow("before any run") << QString() << changed;
    QTest::addRow("after a run") << QStringLiteral("none") << first;
    QTest::addRow("refused") << QStringLiteral("refused") << first;
    // The receipts' query fails before the grid changes; the refunds' after the receipts are shown.
    QTest::addRow("receipts fail") << QStringLiteral("receipts fail") << first;
    // By the time the refunds fail, the receipts are already written with the new office and days,
    // so those are named.
    QTest::addRow("refunds fail") << QStringLiteral("refunds fail") << changed;
}

// The office and days changed after a run: the workbook still names those of the rows it holds.
void FrmDailyReceiptsTest::exportNamesTheRunsOfficeAndDays()
{
    QFETCH(QString, second);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    open();
    // An empty "second" skips the first run entirely.
    if (!second.isEmpty()) {
        choose(0, 0, Today.addDays(-3), Today, { "X01", "X11", "X21" });
        run();
        QCOMPARE(bodyRows(grid()), AllRows);
    }
    // Office index 1 and a new range, chosen after the first run.
    choose(1, 0, QDate(2026, 1, 5), QDate(2026, 3, 31), { "X01", "X11", "X21" });
    if (second == u"refused") {
        tickKeys(*control<plat::CheckTree>(m_window, "TreeView1"), {});
        run();
    } else if (second == u"receipts fail") {
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 票据开票数据 RENAME TO 开票暂存")));
        run();
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE 开票暂存 RENAME TO 票据开票数据")));
    } else if (second == u"refunds fail") {
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ RENAME COLUMN ZJ_TKRQ TO 退款暂存")));
        run();
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYZJ RENAME COLUMN 退款暂存 TO ZJ_TKRQ")));
    }
    // One box for each refused or failing second run.
    QCOMPARE(boxes.calls().size(), second.isEmpty() || second == u"none" ? 0 : 1);
    QTemporaryDir dir;
    // The export click and a file path go to exportedHeading, whose ' / '-joined heading is
    // compared.
    QCOMPARE(exportedHeading([this] { m_window->Command1_Click(1); }, dir.filePath(QStringLiteral("daily.xlsx"))),
        heading);
}

void FrmDailyReceiptsTest::loadErrorShowsItsBox()
{
    // Breaks the charge category step, which load reaches after filling the offices.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupGone")));
    plat::MsgBoxRecorder boxes;
    frm收款日报表 *w = open();
    // Put back straight after load, so the close below and later tests see the table.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupGone RENAME TO SetupSFXM")));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+ 读取收费类别: ")).match(boxes.calls()[0].text).hasMatch());
    QCOMPARE(boxes.calls()[0].style, 64);
    QCOMPARE(boxes.calls()[0].title, plat::AppInfo::exeName());
    // The offices were filled; the later steps were skipped.
    QCOMPARE(control<plat::ComboBox>(w, "Combo1")->listCount(), 2);
    QCOMPARE(control<plat::ComboBox>(w, "Combo2")->listCount(), 0);
    // The window stays usable: "退出" closes it.
    w->Command1_Click(2);
    QVERIFY(waitfor::idle());
    // Either destroyed or merely hidden: both count as closed.
    QVERIFY(m_window.isNull() || !m_window->isVisible());
}

QTEST_MAIN(FrmDailyReceiptsTest)
#include "tst_frm_daily_receipts.moc"
