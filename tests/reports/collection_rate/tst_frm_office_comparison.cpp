/*
 * Tests the office collection-rate comparison window Frm小区收缴率比较 against an SQLite test database
 * built from an SQL fixture, driving it through its named child controls as a user would. Each
 * test gets a fresh window from open(), which keeps it in a QPointer, and cleanup() deletes
 * whatever is still alive. run() ticks offices, picks a charge item, chooses year or month mode,
 * types the period and clicks Command2. The tests then check the window's ComparisonState sums and
 * rates, bar geometry in twips, captions, the message boxes caught by MsgBoxRecorder, and the
 * status text. Some tests open a TestDatabase of their own as the current connection, and
 * cleanup() checks that the shared fixture is current again.
 */
#include "NarrowBarsCheck.h"
#include "RateWindowTestSupport.h"
#include "TestDatabase.h"
#include "Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ComparisonChartLayout.h"
#include "reports/collection_rate/Frm小区收缴率比较.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using collection_rate::ClickableLabel;
using plat::Money;
using plat::TwipsPlacer;

using namespace rate_window_test;

namespace {

// Ticks the offices whose codes are listed.
void tick(QWidget *w, const QStringList &codes)
{
    // Tree nodes are numbered from 1 to count() inclusive. Keys carry a one-character prefix
    // ("*01" for office 01), which mid(1) strips before matching. Every node is set, so any office
    // not listed is unticked, and an empty list unticks them all.
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(codes.contains(tree->node(i).key().mid(1)));
}

// With an empty code, index 0 ("全部") is picked. Otherwise an entry matches when it starts with the
// code and a space, so "01" picks "01 物业费" but not an entry beginning "012". The loop does not
// stop at a match, so the last match wins. With no match, the index stays where it was.
void choose(QWidget *w, const char *combo, const QString &code)
{
    auto *box = control<plat::ComboBox>(w, combo);
    for (int i = 0; i < box->listCount(); ++i) {
        if ((code.isEmpty() && i == 0) || (!code.isEmpty() && box->list(i).startsWith(code + QLatin1Char(' '))))
            box->setListIndex(i);
    }
}

} // namespace

// The window under test is re-created for each test, and state that outlives a test is confined to
// m_db, the login globals and the pinned clock.
class FrmOfficeComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    // Builds the shared fixture once and sets the login globals that the office list at load
    // depends on.
    void initTestCase();
    // Pins today before each test, so period defaults and the future-period cut-off are fixed.
    void init();
    void cleanup();

    void loadListsOfficesItemsAndPeriods();
    void loadFailureIsReported_data();
    void loadFailureIsReported();
    void figures_data();
    void figures();
    void barsAndCaptionsOfARun();
    void validationChangesNothing_data();
    void validationChangesNothing();
    void emptyListsAreRefused();
    void tooManyOffices();
    void barsUnderAPixel_data();
    void barsUnderAPixel();
    void popupFollowsTheOptionAtTheClick_data();
    void popupFollowsTheOptionAtTheClick();
    void handlers();
    void enterMovesOnWithTheTextUnchanged();
    void selectAllOverridesTicks();
    void futureRunLeavesNothingStale();
    void ticksChangedAfterARunThenAResize();
    void failingFillIsReported();
    void closingDuringRunStopsItFirst();
    void secondRunCannotStartInsideTheFirst();
    void windowDestroyedDuringRun();
    void duplicateMappingListsOnce();
    void departmentWithoutOffices();
    void axisTitleGivesWayToTheFirstCode();

private:
    // Creates and shows a window and records it in m_window, so cleanup() can remove it.
    Frm小区收缴率比较 *open();
    // Fills in the query panel and clicks the run button. An empty item means "全部". yearMode picks
    // Text1 for a year such as "2023", otherwise Text3 for a month such as "202306".
    void run(const QStringList &offices, const QString &period, bool yearMode = true, const QString &item = {});

    // The shared fixture database, opened as the program's connection in initTestCase() and made
    // current again after tests that switch away.
    TestDatabase m_db;
    // Goes null when the window deletes itself, for example through WA_DeleteOnClose, so cleanup()
    // deletes nothing twice.
    QPointer<Frm小区收缴率比较> m_window;
};

void FrmOfficeComparisonTest::initTestCase()
{
    // Every later step needs the database, so a failure here stops the whole run, with the
    // database's own error as the message.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/office_comparison.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY2(m_db.exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    // The office tree lists the offices mapped to the login's department.
    // departmentWithoutOffices() swaps in D9 to get an empty tree.
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    // With this right off, loadListsOfficesItemsAndPeriods expects the commercial office to be
    // left out of the tree.
    db::CommercialSpecialRight() = false;
}

// 2024-06-15 makes the defaults "2024" and "202406", and makes 2025 and 202407 periods in the
// future.
void FrmOfficeComparisonTest::init() { plat::Clock::setToday(QDate(2024, 6, 15)); }

void FrmOfficeComparisonTest::cleanup()
{
    // Deleting a null QPointer's data is a no-op, so tests that destroyed their window already
    // pass through here unharmed.
    delete m_window.data();
    plat::Clock::reset();
    // A test on a database of its own leaves the shared fixture's connection behind it.
    QVERIFY(backOnFixture(m_db));
}

Frm小区收缴率比较 *FrmOfficeComparisonTest::open()
{
    m_window = new Frm小区收缴率比较;
    m_window->show();
    return m_window;
}

void FrmOfficeComparisonTest::run(const QStringList &offices, const QString &period, bool yearMode, const QString &item)
{
    // The steps run in order: ticks, item, mode and text. The mode is set before the text because
    // it decides which of Text1 and Text3 is shown and read. Combo3 is never touched, so the
    // property type stays at its loaded index.
    Frm小区收缴率比较 *w = m_window;
    tick(w, offices);
    choose(w, "Combo2", item);
    // Switching the option only changes which period box shows. handlers() checks that both texts
    // are kept.
    control<plat::OptionButton>(w, yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, yearMode ? "Text1" : "Text3")->setText(period);
    control<QPushButton>(w, "Command2")->click();
}

void FrmOfficeComparisonTest::loadListsOfficesItemsAndPeriods()
{
    // A shown window has already run its load: tree, combos, default periods and chart frame.
    QWidget *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("收缴率比较"));
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QStringList nodes;
    // Collects key and text for each node to check both the order and the prefix format.
    for (int i = 1; i <= tree->count(); ++i)
        nodes << tree->node(i).key() + QLatin1Char('|') + tree->node(i).text();
    // Shorter codes first; the office whose mapping ended and the commercial office are not listed.
    QCOMPARE(nodes, QStringList({ "*01|01 东区", "*12|12 南苑", "*123|123 北苑" }));
    // Reads every entry of a combo, in list order.
    auto items = [w](const char *name) { return listItems(control<plat::ComboBox>(w, name)); };
    QCOMPARE(items("Combo2"), QStringList({ "全部", "01 物业费", "02 水费" }));
    QCOMPARE(items("Combo3"), QStringList({ "全部", "01 住宅", "02 商铺" }));
    QCOMPARE(control<plat::ComboBox>(w, "Combo2")->listIndex(), 0);
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->listIndex(), 0);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("202406"));
    // Year mode is the default, so only the year box shows.
    QVERIFY(shown(w, "Text1"));
    QVERIFY(!shown(w, "Text3"));
    QCOMPARE(control<QLabel>(w, "Label5")->text(), QStringLiteral("统计年份"));
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->value());
    QCOMPARE(label(w, "Label6", 0)->text(), QStringLiteral("小区代号"));
    QCOMPARE(control<QLabel>(w, "Label3")->text(), QStringLiteral("当前收缴率"));
    QCOMPARE(control<QLabel>(w, "Label7")->text(), QStringLiteral("收旧欠收缴率"));
    QCOMPARE(label(w, "Label2", 1)->text(), QStringLiteral("收缴率统计"));
    for (const char *bar : { "Shape1(0)", "Shape2(0)" }) {
        QVERIFY(!shown(w, bar));
        // Element 0 of each bar series exists before any run but stays hidden with zero height.
        QCOMPARE(TwipsPlacer::height(control<QWidget>(w, bar)), 0.0);
    }
    // One value caption of each kind per office, and element 0.
    QVERIFY(w->findChild<QLabel *>("text2(3)") && w->findChild<QLabel *>("text4(3)"));
    QVERIFY(!w->findChild<QLabel *>("text2(4)"));
    QVERIFY(!shown(w, "text2(3)"));
    // TenPercentHeight is the bar height for 10 %, known from the layout at load before any run.
    QVERIFY(m_window->state().TenPercentHeight > 0);
}

void FrmOfficeComparisonTest::loadFailureIsReported_data()
{
    // The table renamed before the window opens, so its load query fails.
    QTest::addColumn<QString>("table");
    // The entries Combo3 is expected to hold after the failure.
    QTest::addColumn<QStringList>("propertyTypes");
    // The entries Combo2 is expected to hold; an empty list means the box was never filled.
    QTest::addColumn<QStringList>("chargeItems");
    // Property types load first; each box shows "全部" before its own query runs, and the box after a
    // failing query is not reached.
    QTest::newRow("property types") << "FWXZK" << QStringList { "全部" } << QStringList();
    QTest::newRow("charge items") << "SetupSFXM" << QStringList { "全部", "01 住宅", "02 商铺" }
                                  << QStringList { "全部" };
}

// Uses a copy of the fixture with one table renamed away, so one load step fails.
void FrmOfficeComparisonTest::loadFailureIsReported()
{
    QFETCH(QString, table);
    QFETCH(QStringList, propertyTypes);
    QFETCH(QStringList, chargeItems);
    TestDatabase broken;
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/office_comparison.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY(broken.exec(QString::fromUtf8(fixture.readAll())));
    // The rename leaves the data but breaks any query that names the table.
    QVERIFY(broken.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_old").arg(table)));
    QVERIFY(broken.openAsDbConnection());
    // The recorder is made before open() because the failure is reported while the window loads.
    plat::MsgBoxRecorder boxes;
    QWidget *w = open();
    // Exactly one box means the load stopped at the first failure rather than going on to report
    // each later step.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(table));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    auto items = [w](const char *name) { return listItems(control<plat::ComboBox>(w, name)); };
    QCOMPARE(items("Combo3"), propertyTypes);
    QCOMPARE(items("Combo2"), chargeItems);
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->listIndex(), 0);
    // In the "property types" row Combo2 was never filled, so it has no current index (-1).
    QCOMPARE(control<plat::ComboBox>(w, "Combo2")->listIndex(), chargeItems.isEmpty() ? -1 : 0);
    // The steps after the failing one are skipped: no period texts. The window stays.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    boxes.clear();
    // With Text1 empty, the year check refuses the click before offices or lists are looked at.
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList({ "请输入正确的统计年份！" }));
}

void FrmOfficeComparisonTest::figures_data()
{
    // Each row runs all three fixture offices and then checks one of them.
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("office"); // 1..3: 01, 12, 123
    QTest::addColumn<QList<Money>>("sums"); // R, K, P, AR, AC as stored
    // Expected caption above the current bar: the rate rounded to a whole number, or empty when
    // the receivable is 0. For example, (107 + 50) / 597 × 100 = 26.30 gives "26", and 99.99 gives
    // "100".
    QTest::addColumn<QString>("current");
    // Expected caption above the arrears bar: collected over receivable, rounded. For example, 150
    // / 510 × 100 = 29.41 gives "29" and −60 / 510 × 100 = −11.76 gives "−12"; with a receivable
    // of 0 the caption is empty.
    QTest::addColumn<QString>("arrears");
    // Year 2023, office 01: R = a100 b200 c50 d80 f40 h90 i30 o7; K = a100 d80 o7 − d80; P = c50;
    // AR = k300 l150 n60; AC = l150 n60 − n60.
    QTest::addRow("year, 01") << true << "2023" << "" << 1
                              << QList<Money> { m("597"), m("107"), m("50"), m("510"), m("150") } << "26" << "29";
    // Office 12's sums are large enough that the current rate, 12345678.9 / 12346678.9 = 99.99 %,
    // still rounds to a caption of "100".
    QTest::addRow("year, 12: no arrears")
        << true << "2023" << "" << 2 << QList<Money> { m("12346678.9"), m("12345678.9"), m("0"), m("0"), m("0") }
        << "100" << "";
    QTest::addRow("year, 123") << true << "2023" << "" << 3
                               << QList<Money> { m("2000"), m("1000"), m("0"), m("400"), m("0") } << "50" << "0";
    QTest::addRow("year, 01, item 01") << true << "2023" << "01" << 1
                                       << QList<Money> { m("590"), m("100"), m("50"), m("510"), m("150") } << "25"
                                       << "29";
    // 2024: p collected in December of 2023 is prepaid; arrears b e f h k outstanding at January, b
    // collected in February.
    QTest::addRow("year 2024, 01") << true << "2024" << "" << 1
                                   << QList<Money> { m("500"), m("0"), m("500"), m("690"), m("200") } << "100"
                                   << "29";
    // Months of office 01: d collected in July; l in April against the January arrears; c prepaid
    // and n refunded in June; e changed in an earlier year counts in its month; g ended before its month.
    QTest::addRow("202307, 01") << false << "202307" << "" << 1
                                << QList<Money> { m("80"), m("80"), m("0"), m("510"), m("0") } << "100" << "0";
    // A zero current receivable leaves the current caption empty, while the arrears still show 150
    // / 510 = "29".
    QTest::addRow("202304, 01: no receivable")
        << false << "202304" << "" << 1 << QList<Money> { m("0"), m("0"), m("0"), m("510"), m("150") } << ""
        << "29";
    QTest::addRow("202306, 01: arrears refunded")
        << false << "202306" << "" << 1 << QList<Money> { m("50"), m("0"), m("50"), m("510"), m("-60") } << "100"
        << "-12";
    // A receivable of 60 with nothing collected gives "0", not an empty caption: only a zero base
    // empties it.
    QTest::addRow("202308, 01: changed earlier") << false << "202308" << "" << 1
                                                 << QList<Money> { m("60"), m("0"), m("0"), m("510"), m("0") } << "0"
                                                 << "0";
    QTest::addRow("202310, 01: ended early") << false << "202310" << "" << 1
                                             << QList<Money> { m("0"), m("0"), m("0"), m("510"), m("0") } << ""
                                             << "0";
    QTest::addRow("202303, 12") << false << "202303" << "" << 2
                                << QList<Money> { m("12346678.9"), m("12345678.9"), m("0"), m("0"), m("0") } << "100"
                                << "";
    QTest::addRow("202301, 123") << false << "202301" << "" << 3
                                 << QList<Money> { m("1000"), m("1000"), m("0"), m("400"), m("0") } << "100" << "0";
}

void FrmOfficeComparisonTest::figures()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, period);
    QFETCH(QString, item);
    QFETCH(int, office);
    QFETCH(QList<Money>, sums);
    QFETCH(QString, current);
    QFETCH(QString, arrears);
    QWidget *w = open();
    plat::MsgBoxRecorder boxes;
    // All three offices are ticked in every row, so an office's position 1, 2 or 3 is the same
    // from row to row.
    run({ "01", "12", "123" }, period, yearMode, item);
    QCOMPARE(boxes.texts(), QStringList());
    // "统计结束！" is the status a finished run leaves.
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    const collection_rate::ComparisonState &s = m_window->state();
    // The state vectors are read by office position from 1, while the value captions text2 and
    // text4 are read from 0. Label6(0) is the axis title, so office codes start at Label6(1).
    const size_t i = size_t(office);
    QCOMPARE((QList<Money> { s.CurrentReceivable[i], s.CurrentCollected[i], s.PrepaidTransfer[i],
                 s.ArrearsReceivable[i], s.ArrearsCollected[i] }),
        sums);
    QCOMPARE(label(w, "text2", office - 1)->text(), current);
    QCOMPARE(label(w, "text4", office - 1)->text(), arrears);
    QCOMPARE(label(w, "Label6", office)->text(), QStringList({ "01", "12", "123" })[office - 1]);
    if (!current.isEmpty()) {
        // Current rate is (collected + prepaid transfer) / receivable × 100, worked out from the
        // expected sums and narrowed to float for an exact compare. For office 01 in 2023 that is
        // (107 + 50) / 597 × 100 ≈ 26.30.
        const double rate = (sums[1] + sums[2]) / sums[0] * 100;
        QCOMPARE(s.CurrentRate[i], float(rate));
    } else {
        // With no receivable, the rate is left at 0 rather than divided by zero.
        QCOMPARE(s.CurrentRate[i], 0.0f);
    }
}

void FrmOfficeComparisonTest::barsAndCaptionsOfARun()
{
    QWidget *w = open();
    run({ "01", "12", "123" }, "202306", false);
    // Twips for each 10 % of rate, used to check bar heights.
    const int unit = m_window->state().TenPercentHeight;
    const auto *axis = control<collection_rate::ChartLine>(w, "Line1");
    // Half the axis length for each of the three offices. For an axis of 6000 twips, half is 1000
    // and each bar is 900 wide.
    const double half = (axis->x2() - axis->x1()) / 3 / 2;
    const double width = half - 100;
    for (int i = 1; i <= 3; ++i) {
        QWidget *current = label(w, "Shape1", i - 1);
        QWidget *arrears = label(w, "Shape2", i - 1);
        QVERIFY(shown(w, current->objectName()) && shown(w, arrears->objectName()));
        // Pair i starts 200 twips per office plus the bars of the pairs before it. On a 6000-twip
        // axis, pair 1 starts at x1 + 200, pair 2 at x1 + 2200 and pair 3 at x1 + 4200, and the
        // last pair ends exactly on x2.
        QCOMPARE(TwipsPlacer::left(current), axis->x1() + 200 * i + 2 * width * (i - 1));
        QCOMPARE(TwipsPlacer::width(current), width);
        QCOMPARE(TwipsPlacer::left(arrears), TwipsPlacer::left(current) + width);
        // Each bar grows up from the axis, so its bottom sits on the axis line's y.
        QCOMPARE(TwipsPlacer::top(current) + TwipsPlacer::height(current), axis->y1());
        QCOMPARE(TwipsPlacer::left(label(w, "Label6", i)), TwipsPlacer::left(current));
        // The office code spans both bars of its pair.
        QCOMPARE(TwipsPlacer::width(label(w, "Label6", i)), 2 * width);
        QVERIFY(shown(w, QStringLiteral("Label6(%1)").arg(i)));
        // The current value caption sits 200 twips above the top of its bar.
        QCOMPARE(TwipsPlacer::top(label(w, "text2", i - 1)), TwipsPlacer::top(current) - 200);
        // The arrears value caption is indented 50 twips from its bar's left edge.
        QCOMPARE(TwipsPlacer::left(label(w, "text4", i - 1)), TwipsPlacer::left(arrears) + 50);
    }
    // Office 01 in June: 100 % current; −11.76 % arrears draws no bar but keeps its caption.
    QCOMPARE(TwipsPlacer::height(label(w, "Shape1", 0)), 100.0 / 10 * unit);
    // A negative rate gets no bar height at all.
    QCOMPARE(TwipsPlacer::height(label(w, "Shape2", 0)), 0.0);
    QCOMPARE(label(w, "text4", 0)->text(), QStringLiteral("-12"));
    // The pair loaded last but one office beyond: Shape1(3) exists, never drawn.
    QVERIFY(!shown(w, "Shape1(3)"));
    QVERIFY(!w->findChild<QWidget *>("Label6(4)"));
    // Colours of the series.
    QCOMPARE(label(w, "Shape1", 2)->palette().color(QPalette::Window), QColor(255, 128, 0));
    QCOMPARE(label(w, "Shape2", 2)->palette().color(QPalette::Window), QColor(192, 64, 0));
    // The cursor is back to the arrow once the run ends.
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
}

void FrmOfficeComparisonTest::validationChangesNothing_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("offices");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A leading blank fails the year check, so the year text is not trimmed.
    QTest::addRow("year with a blank") << true << " 2023" << QStringList { "01" } << "请输入正确的统计年份！"
                                       << "Text1";
    // A quote in the period is refused before the period is used in any query.
    QTest::addRow("year with a quote") << true << "2023'" << QStringList { "01" } << "请输入正确的统计年份！"
                                       << "Text1";
    // A month needs six digits; "20231" is refused.
    QTest::addRow("five-digit month") << false << "20231" << QStringList { "01" } << "请输入正确的统计年月！"
                                      << "Text3";
    // Six digits are not enough: month 13 is refused.
    QTest::addRow("month 13") << false << "202313" << QStringList { "01" } << "请输入正确的统计年月！" << "Text3";
    // An empty focus means no focus check, since this refusal has no text box to return to.
    QTest::addRow("no office") << true << "2023" << QStringList {} << "请选择小区！" << "";
    // The period is checked before the offices, so a bad year is reported even when no office is
    // ticked.
    QTest::addRow("bad year and no office") << true << "20x3" << QStringList {} << "请输入正确的统计年份！"
                                            << "Text1";
}

void FrmOfficeComparisonTest::validationChangesNothing()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, period);
    QFETCH(QStringList, offices);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QWidget *w = open();
    // A good run first, so there is a chart and a snapshot table for the refused run to leave
    // alone.
    run({ "01", "12" }, "2023");
    // A caption the window would never write itself, to catch any redraw of bar 0.
    bar(w, "Shape1", 0)->setCaption(QStringLiteral("keep"));
    const collection_rate::ComparisonState before = m_window->state();
    // The run's snapshot table and its row count, used to show that a refused run does not touch
    // it.
    const QString table = m_window->snapshot().ref();
    const qint64 rows = db::scalarInt(db::SqlText("SELECT count(*) FROM " + table), QStringLiteral("rows"));
    // Focus goes elsewhere first, so the later focus check proves the window moved focus to the
    // bad box.
    control<QPushButton>(w, "Command1")->setFocus();

    plat::MsgBoxRecorder boxes;
    run(offices, period, yearMode);
    QCOMPARE(boxes.texts(), QStringList { message });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::OkOnly);
    if (!focus.isEmpty())
        QCOMPARE(w->focusWidget(), control<QWidget>(w, focus));
    // The previous chart and the snapshot stand as they were.
    QCOMPARE(m_window->state().CurrentRate, before.CurrentRate);
    QCOMPARE(m_window->state().CurrentReceivable, before.CurrentReceivable);
    QVERIFY(shown(w, "Shape1(1)"));
    QCOMPARE(bar(w, "Shape1", 0)->caption(), QStringLiteral("keep"));
    QCOMPARE(label(w, "Label6", 2)->text(), QStringLiteral("12"));
    // Office 01's 2023 caption from the first run is still shown.
    QCOMPARE(label(w, "text2", 0)->text(), QStringLiteral("26"));
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    QCOMPARE(db::scalarInt(db::SqlText("SELECT count(*) FROM " + table), QStringLiteral("rows")), rows);
}

void FrmOfficeComparisonTest::emptyListsAreRefused()
{
    // One pass for each table, emptying it so that its combo holds only "全部".
    for (const char *table : { "SetupSFXM", "FWXZK" }) {
        TestDatabase empty;
        QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/office_comparison.sql"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QVERIFY(empty.exec(QString::fromUtf8(fixture.readAll())));
        // Foreign keys are switched off so the delete is not blocked by rows that refer to the
        // table.
        QVERIFY(empty.exec(QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM %1").arg(QLatin1String(table))));
        QVERIFY(empty.openAsDbConnection());
        QWidget *w = open();
        // listCount 1 means only the "全部" entry, with no real choice behind it.
        QCOMPARE(control<plat::ComboBox>(w, table == QByteArray("SetupSFXM") ? "Combo2" : "Combo3")->listCount(), 1);
        plat::MsgBoxRecorder boxes;
        run({ "01" }, "2023");
        QCOMPARE(boxes.texts(),
            QStringList { table == QByteArray("SetupSFXM") ? QStringLiteral("请选择收费项目！")
                                                          : QStringLiteral("请选择房屋性质！") });
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
        QVERIFY(!shown(w, "Shape1(0)"));
        // The window is deleted before the loop ends and its TestDatabase goes out of scope, so no
        // window is left on a closed connection.
        delete m_window.data();
    }
    // The loop left the last empty database current; this puts the shared fixture back.
    QVERIFY(m_db.openAsDbConnection());
}

void FrmOfficeComparisonTest::tooManyOffices()
{
    TestDatabase many;
    // A minimal database built from scratch: one department D1, one property type, one charge
    // item, and the 120 offices added below.
    QStringList script { "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门')",
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D1', '物业一部', '01')",
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('01', '住宅')",
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '物业费', '物业')" };
    for (int i = 1; i <= 120; ++i) {
        // Office codes are zero-padded to three digits, 001 to 120, so sorting by length then text
        // keeps them in numeric order.
        script << QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('%1', 'x', 0)").arg(i, 3, 10, QLatin1Char('0'));
        script << QStringLiteral("INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号) VALUES ('D1', '%1')")
                      .arg(i, 3, 10, QLatin1Char('0'));
    }
    QVERIFY2(many.exec(script), qPrintable(many.lastError()));
    QVERIFY(many.openAsDbConnection());
    QWidget *w = open();
    // Check1 ticks every office in the tree.
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    // As many as the axis holds with a pair of bars of at least a pixel each and 100 between them.
    const auto *axis = control<collection_rate::ChartLine>(w, "Line1");
    // The number of offices the axis holds, each taking 100 twips of gap plus two bars of one
    // pixel. For an axis of 6000 twips at 15 twips a pixel, that is 6000 / 130 = 46.
    const int fit = int((axis->x2() - axis->x1()) / (100 + 2 * plat::Twips::perPixel()));
    QVERIFY(fit < 120);
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    // Unticking from fit + 2 leaves exactly fit + 1 offices ticked, one more than fits.
    for (int i = fit + 2; i <= tree->count(); ++i)
        tree->node(i).setChecked(false);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList { "请缩小统计范围，否则无法显示！" });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    // The refusal comes before any bars are made: not even a second pair exists.
    QVERIFY(!w->findChild<QWidget *>("Shape1(1)"));
    // One office fewer fits.
    boxes.clear();
    // Exactly fit offices are now ticked, which is accepted.
    tree->node(fit + 1).setChecked(false);
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
}

void FrmOfficeComparisonTest::barsUnderAPixel_data()
{
    // Picks whether the narrow-bar check goes through a run, a resize, or showing the panel again.
    QTest::addColumn<QString>("how"); // run: refused; resize, panel: a layout after the run
    QTest::addRow("run") << "run";
    QTest::addRow("resized after the run") << "resize";
    QTest::addRow("panel shown again after the run") << "panel";
}

// Three offices in a window so narrow that each bar of their pairs would come out above 0 but under a
// pixel wide: a run is refused as one with too many offices for the axis is, and a layout after a run
// leaves every bar as wide as it was, so that none is lost from sight.
void FrmOfficeComparisonTest::barsUnderAPixel()
{
    QFETCH(QString, how);
    QWidget *w = open();
    const auto *axis = control<collection_rate::ChartLine>(w, "Line1");
    // Describes the window to the shared narrow-bar check through the closures below.
    narrow_bars_check::Window c;
    c.window = w;
    // The run's width and the layout's agree for bars of more than 50 twips with their gap.
    c.barWidth = [axis] { return collection_rate::RunBarWidth(collection_rate::lineOf(axis), 3); };
    // Two offices give wider bars than the three offices of manyBars.
    c.fewBars = [this] { run({ "01", "12" }, "202306", false); };
    c.manyBars = [this] { run({ "01", "12", "123" }, "202306", false); };
    // The chart as the check sees it: widths of the shown bars of both series, then the office
    // codes from Label6(1) up to the first missing index.
    c.chart = [w] {
        QStringList out = shownBarWidths(w, "Shape1") + shownBarWidths(w, "Shape2");
        for (int i = 1; w->findChild<QWidget *>(QStringLiteral("Label6(%1)").arg(i)); ++i)
            out << label(w, "Label6", i)->text();
        return out;
    };
    // Label11 is the toggle that hides and shows the query panel.
    c.toggle = QStringLiteral("Label11");
    c.bars = QStringList { QStringLiteral("Shape1"), QStringLiteral("Shape2") };
    // Three offices, the number passed to RunBarWidth above.
    c.count = 3;
    const QStringList faults = narrow_bars_check::faults(c, how);
    // Any faults found are listed in the failure message, one per line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void FrmOfficeComparisonTest::popupFollowsTheOptionAtTheClick_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<bool>("yearAtClick");
    QTest::addColumn<QStringList>("rows");
    // Header row of the popup table.
    const QString head = QStringLiteral("     标 题|     内 容");
    // After a year run over 01, 12 and 123.
    QTest::addRow("current, year") << "Shape1(1)" << true
                                   << QStringList { head, "当前收缴率 |99.99%", "预收转入 |0",
                                          "收当年 |12345678.9", "当年应收|12346678.9" };
    // Office 01's figures come from the year run, but the month option set before the click makes
    // the labels read as monthly.
    QTest::addRow("current, month at the click")
        << "Shape1(0)" << false
        << QStringList { head, "当前收缴率 |26.30%", "预收转入 |50", "收当月 |107", "当月应收|597" };
    QTest::addRow("arrears") << "Shape2(0)" << true
                             << QStringList { head, "收旧欠收缴率 |29.41%", "收旧欠 |150", "旧欠应收 |510" };
    // Office 12 has no arrears receivable, so the rate shows as 0.00 % rather than being left out.
    QTest::addRow("arrears without a base") << "Shape2(1)" << false
                                            << QStringList { head, "收旧欠收缴率 |0.00%", "收旧欠 |0", "旧欠应收 |0" };
}

void FrmOfficeComparisonTest::popupFollowsTheOptionAtTheClick()
{
    QFETCH(QString, bar);
    QFETCH(bool, yearAtClick);
    QFETCH(QStringList, rows);
    QWidget *w = open();
    run({ "01", "12", "123" }, "2023");
    // The option is changed after the run, so the popup's wording follows the option at the click,
    // not the one at the run.
    control<plat::OptionButton>(w, yearAtClick ? "Option1(0)" : "Option1(1)")->setValue(true);
    // A bar of height 0 cannot be hit with the mouse; its click is raised directly.
    emit control<ClickableLabel>(w, bar)->clicked();
    QCOMPARE(popupRows(w), rows);
    // Clicking also writes the bar's caption: the popup's rate value without its "%" sign, for
    // example "26.30%" becomes "26.30".
    QCOMPARE(
        control<collection_rate::CaptionedBar>(w, bar)->caption(), rows[1].section(QLatin1Char('|'), 1).chopped(1));
    auto *popup = control<QWidget>(w, "Picture3");
    QVERIFY(shown(w, "Picture3"));
    // Its right edge on the plot frame's, which stops short of the chart's.
    QCOMPARE(TwipsPlacer::left(popup), TwipsPlacer::width(control<QWidget>(w, "Frame1")) - TwipsPlacer::width(popup));
    QVERIFY(TwipsPlacer::left(popup)
        < TwipsPlacer::width(control<QWidget>(w, "Picture1")) - TwipsPlacer::width(popup) - 50);
    // The popup sits 10 twips from the top of its frame.
    QCOMPARE(TwipsPlacer::top(popup), 10.0);
    QCOMPARE(control<QLabel>(w, "Label9")->text(), QStringLiteral("单位:元"));
    // Label8 closes the popup.
    QTest::mouseClick(control<QWidget>(w, "Label8"), Qt::LeftButton);
    QVERIFY(!shown(w, "Picture3"));
}

void FrmOfficeComparisonTest::handlers()
{
    QWidget *w = open();
    // Mode switch keeps both texts.
    control<QLineEdit>(w, "Text1")->setText("2021");
    control<QLineEdit>(w, "Text3")->setText("202102");
    // Month mode swaps the label to "统计月份" and shows Text3 in place of Text1.
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QCOMPARE(control<QLabel>(w, "Label5")->text(), QStringLiteral("统计月份"));
    QVERIFY(!shown(w, "Text1") && shown(w, "Text3"));
    control<plat::OptionButton>(w, "Option1(0)")->setValue(true);
    QCOMPARE(control<QLabel>(w, "Label5")->text(), QStringLiteral("统计年份"));
    QVERIFY(shown(w, "Text1") && !shown(w, "Text3"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2021"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("202102"));

    // The toggle hides the query panel and moves the chart beside the strip; twice brings it back.
    auto *toggle = control<QLabel>(w, "Label11");
    auto *chart = control<QWidget>(w, "Picture1");
    // The chart's left edge with the panel shown, for comparison once the panel comes back.
    const double shownLeft = TwipsPlacer::left(chart);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("显示"));
    QVERIFY(!shown(w, "Picture7"));
    // With the panel hidden, the chart starts at 285 twips and runs to the window's scale width.
    QCOMPARE(TwipsPlacer::left(chart), 285.0);
    QCOMPARE(TwipsPlacer::left(chart) + TwipsPlacer::width(chart), m_window->scaleWidth());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("隐藏"));
    QVERIFY(shown(w, "Picture7"));
    QCOMPARE(TwipsPlacer::left(chart), shownLeft);

    // Ticking an office changes no other node and no colour: office nodes have no children.
    auto *offices = control<plat::CheckTree>(w, "TreeView1");
    offices->node(2).setChecked(true);
    // The check is set first and the signal emitted by hand, so that the window's node-check
    // handler runs.
    emit offices->nodeCheck(offices->node(2));
    QVERIFY(!offices->node(1).checked() && !offices->node(3).checked());
    // Back colours are compared between nodes, so the check holds whatever colour unticked nodes
    // have.
    QCOMPARE(offices->node(1).backColor(), offices->node(3).backColor());
    QCOMPARE(offices->node(2).backColor(), offices->node(3).backColor());

    // The stretched tree is the office tree, the input panel right under it.
    auto *tree = control<QWidget>(w, "TreeView1");
    auto *inputs = control<QWidget>(w, "Picture4");
    QCOMPARE(TwipsPlacer::top(inputs), TwipsPlacer::top(tree) + TwipsPlacer::height(tree));
}

void FrmOfficeComparisonTest::enterMovesOnWithTheTextUnchanged()
{
    QWidget *w = open();
    // The window must be active for setFocus to take effect under QTest.
    QApplication::setActiveWindow(w);
    auto *year = control<QLineEdit>(w, "Text1");
    year->setFocus();
    QTRY_VERIFY(year->hasFocus());
    // Taking focus selects the whole year text.
    QTRY_COMPARE(year->selectedText(), QStringLiteral("2024"));
    // Return moves focus to the next control and leaves the text as typed.
    QTest::keyClick(year, Qt::Key_Return);
    QTRY_VERIFY(!year->hasFocus());
    QCOMPARE(year->text(), QStringLiteral("2024"));
}

void FrmOfficeComparisonTest::selectAllOverridesTicks()
{
    QWidget *w = open();
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    auto *all = control<plat::CheckBox>(w, "Check1");
    all->setValue(1);
    // Unticking one office by hand leaves Check1 as it was.
    tree->node(2).setChecked(false);
    QCOMPARE(all->value(), 1);
    // Setting Check1 to 0 unticks every office, and setting it to 1 ticks them all again.
    all->setValue(0);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(!tree->node(i).checked());
    all->setValue(1);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(tree->node(i).checked());
}

void FrmOfficeComparisonTest::futureRunLeavesNothingStale()
{
    QWidget *w = open();
    run({ "01", "12", "123" }, "2023");
    // Clicking bar 0 writes its caption and opens the popup, both of which the future run must
    // clear.
    QTest::mouseClick(label(w, "Shape1", 0), Qt::LeftButton);
    QCOMPARE(bar(w, "Shape1", 0)->caption(), QStringLiteral("26.30"));
    QVERIFY(shown(w, "Picture3"));

    plat::MsgBoxRecorder boxes;
    // 2025 is after the pinned today of 2024-06-15. The run finishes without a message but draws
    // nothing.
    run({ "01", "12" }, "2025");
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    // Only the axes and "小区代号": no bar, no caption, no popup; the first bar's caption cleared.
    for (const char *name : { "Shape1(0)", "Shape2(0)", "Shape1(1)", "Shape2(1)", "text2(0)", "text4(0)", "text2(2)",
             "Picture3" })
        QVERIFY2(!shown(w, name), name);
    QCOMPARE(bar(w, "Shape1", 0)->caption(), QString());
    QVERIFY(!w->findChild<QWidget *>("Shape1(3)"));
    QVERIFY(!w->findChild<QWidget *>("Label6(3)"));
    // Two offices give a rate vector of three zeros: the element at index 0 plus one for each
    // office.
    QCOMPARE(m_window->state().CurrentRate, std::vector<float>(3, 0.0f));
    QVERIFY(m_window->state().CurrentReceivable.empty());
    // A resize brings nothing back.
    m_window->resize(m_window->width() + 40, m_window->height() + 30);
    QVERIFY(!shown(w, "Shape1(0)"));

    // A month after the current one is as much in the future.
    run({ "01" }, "202407", false);
    QVERIFY(!shown(w, "Shape1(0)"));
    // The current month, 202406, is not in the future and draws bar 0.
    run({ "01" }, "202406", false);
    QVERIFY(shown(w, "Shape1(0)"));
}

void FrmOfficeComparisonTest::ticksChangedAfterARunThenAResize()
{
    QWidget *w = open();
    run({ "01", "12" }, "2023");
    const double pairTwoLeft = TwipsPlacer::left(label(w, "Shape1", 1));
    // Ticks a third office after the run. The layout must keep to the run's two offices.
    tick(w, { "01", "12", "123" });
    // Resizing to the same size and then one pixel higher forces a layout.
    m_window->resize(m_window->size());
    m_window->resize(m_window->width(), m_window->height() + 1);
    QVERIFY(waitfor::idle());
    // The run's two pairs fill the axis; they do not overlap.
    const auto *axis = control<collection_rate::ChartLine>(w, "Line1");
    // Pair two starts no closer than 200 twips to the left of pair one's arrears bar. The 1e-9
    // allows for rounding in the twips arithmetic.
    QVERIFY(TwipsPlacer::left(label(w, "Shape1", 1)) >= TwipsPlacer::left(label(w, "Shape2", 0)) + 200 - 1e-9);
    // The last arrears bar ends exactly on the axis end, so the run's two pairs fill the axis.
    QCOMPARE(TwipsPlacer::left(label(w, "Shape2", 1)) + TwipsPlacer::width(label(w, "Shape2", 1)), axis->x2());
    Q_UNUSED(pairTwoLeft);

    // A window too low flattens the bars; high again, they stand at their rates.
    const QSize size = m_window->size();
    // 120 pixels leave no room for bars; the layout squashes them.
    m_window->resize(size.width(), 120);
    QVERIFY(waitfor::idle());
    m_window->resize(size);
    QVERIFY(waitfor::idle());
    const int unit = m_window->state().TenPercentHeight;
    QVERIFY(unit > 0);
    // CurrentRate[1] is office 01's rate, the one shown by Shape1(0).
    const float rate = m_window->state().CurrentRate[1];
    // Restored to full height, the bar again has the height its rate gives.
    QCOMPARE(TwipsPlacer::height(label(w, "Shape1", 0)), collection_rate::LayoutBarHeight(rate, unit));
    QCOMPARE(TwipsPlacer::top(label(w, "Shape1", 0)) + TwipsPlacer::height(label(w, "Shape1", 0)), axis->y1());
}

void FrmOfficeComparisonTest::failingFillIsReported()
{
    TestDatabase broken;
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/office_comparison.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY(broken.exec(QString::fromUtf8(fixture.readAll())));
    QVERIFY(broken.openAsDbConnection());
    QWidget *w = open();
    // A good first run proves the database works before the view is dropped.
    run({ "01" }, "2023");
    QVERIFY(shown(w, "Shape1(0)"));
    QVERIFY(db::DbConnection().isOpen());
    // Drops the view that run queries, inside the current connection, so the next run fails
    // partway.
    db::execute(db::SqlText("DROP VIEW 单据视图"), QStringLiteral("test"));

    plat::MsgBoxRecorder boxes;
    run({ "01", "12" }, "2023");
    // One critical box that names the view, and not one box for each office.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("单据视图")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // "存在错误！" is the status a failed run leaves in place of "统计结束！".
    QCOMPARE(status(w), QStringLiteral("存在错误！"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    // A failed run leaves every input enabled again, as a finished one does.
    for (const char *name : { "Command2", "Command1", "TreeView1", "Check1", "Combo2", "Combo3", "Text1", "Option1(1)" })
        QVERIFY2(control<QWidget>(w, name)->isEnabled(), name);
    QVERIFY(!m_window->isRunning());

    // The view back, the next run starts clean.
    QVERIFY(broken.exec(QStringLiteral(
        "CREATE VIEW 单据视图 AS SELECT WYZJ.ZJ_ID, 楼表.管理处 AS 管理处, WYZJ.FWXZ_DH AS fwxz_dh, WYZJ.ZJ_LX AS ZJ_LX,"
        " WYZJ.ZJ_JE, WYZJ.ZJ_CNY, WYZJ.ZJ_SKRQ, WYZJ.ZJ_TKRQ, WYZJ.ZJ_BDRQ, WYZJ.ZJ_JZRQ, WYZJ.ZJ_TZRQ FROM WYZJ"
        " JOIN 业主表 ON 业主表.ZH_ID = WYZJ.Zh_ID JOIN 室表 ON 室表.S_ID = 业主表.S_ID JOIN 楼表 ON 楼表.L_ID = 室表.L_ID"
        " JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处 WHERE 设置管理处.商用物业 = 0")));
    boxes.clear();
    run({ "01", "12" }, "2023");
    QCOMPARE(boxes.texts(), QStringList());
    // Office 12's 2023 caption is "100", the same as in a run that never failed.
    QCOMPARE(label(w, "text2", 1)->text(), QStringLiteral("100"));
}

void FrmOfficeComparisonTest::closingDuringRunStopsItFirst()
{
    QPointer<Frm小区收缴率比较> w = open();
    // The window deletes itself once it really closes, which the QTRY below waits for.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The snapshot's table name, used to check that the temporary table is dropped with the
    // window.
    const QString table = w->snapshot().name();
    int closeAnswer = -1;
    QString statusAtClose;
    // Runs at the run's first turn of the message loop, after office 01.
    QTimer::singleShot(0, w, [&, w] {
        statusAtClose = status(w);
        // A close asked for while the run is going on is refused, so it returns false.
        closeAnswer = w->CloseForm() ? 1 : 0;
    });
    plat::MsgBoxRecorder boxes;
    run({ "01", "12", "123" }, "2023");
    QCOMPARE(closeAnswer, 0);
    // The status at that moment shows office 01 being processed.
    QCOMPARE(statusAtClose, QStringLiteral("正在统计01管理处"));
    // After the run stops, the refused close still takes effect and the window goes away.
    QTRY_VERIFY(w.isNull());
    QCOMPARE(boxes.texts(), QStringList());
    // The snapshot lives in SQLite's temporary schema; no entry of that name may be left.
    const qint64 left = db::scalarInt(db::SqlText("SELECT count(*) FROM sqlite_temp_master WHERE name = ?", { table }),
        QStringLiteral("snapshot left"));
    QCOMPARE(left, qint64(0));
}

void FrmOfficeComparisonTest::secondRunCannotStartInsideTheFirst()
{
    QWidget *w = open();
    QStringList disabled;
    // This runs inside the first run's message-loop turn, while the run is in progress.
    QTimer::singleShot(0, w, [&, w] {
        // Records which controls the run has disabled. Command1 and Label11 are expected to stay
        // enabled.
        for (const char *name : { "Command2", "Option1(0)", "Option1(1)", "Text1", "Text3", "TreeView1", "Check1",
                 "Combo2", "Combo3", "Command1", "Label11" }) {
            if (!control<QWidget>(w, name)->isEnabled())
                disabled << QString::fromLatin1(name);
        }
        // Clicking the disabled button and calling the run method directly must neither start a
        // second run nor show a message.
        control<QPushButton>(w, "Command2")->click();
        m_window->RunRateComparison();
        // Resize, toggle and bar clicks keep working.
        QTest::mouseClick(control<QWidget>(w, "Label11"), Qt::LeftButton);
        // A bar click during the run opens the popup and writes that bar's caption.
        QTest::mouseClick(label(w, "Shape1", 0), Qt::LeftButton);
    });
    plat::MsgBoxRecorder boxes;
    run({ "01", "12", "123" }, "2023");
    QCOMPARE(disabled,
        QStringList({ "Command2", "Option1(0)", "Option1(1)", "Text1", "Text3", "TreeView1", "Check1", "Combo2",
            "Combo3" }));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    QCOMPARE(bar(w, "Shape1", 0)->caption(), QStringLiteral("26.30"));
    // The rate clicked while the run went on stands in front of the bars and values drawn after it.
    const QObjectList &stack = control<QWidget>(w, "Frame1")->children();
    const qsizetype rate
        = stack.indexOf(const_cast<collection_rate::ChartCaption *>(bar(w, "Shape1", 0)->captionLabel()));
    QVERIFY(rate >= 0);
    for (const char *name : { "Shape1(2)", "Shape2(2)", "text2(2)", "text4(2)" })
        QVERIFY2(stack.indexOf(control<QWidget>(w, name)) < rate, name);
    // One toggle click during the run leaves the panel hidden, so the toggle reads "显示".
    QCOMPARE(control<QLabel>(w, "Label11")->text(), QStringLiteral("显示"));
    // The run still completed office 123: (1000 + 0) / 2000 = 50 %.
    QCOMPARE(label(w, "text2", 2)->text(), QStringLiteral("50"));
    QVERIFY(control<QWidget>(w, "Command2")->isEnabled());
}

void FrmOfficeComparisonTest::windowDestroyedDuringRun()
{
    // The main window may go away with its children while a run lets the message loop run.
    QPointer<Frm小区收缴率比较> w = open();
    // Deletes the window at the first turn of the message loop inside the run. The run must end
    // without a crash or a message box.
    QTimer::singleShot(0, w, [w] { delete w.data(); });
    plat::MsgBoxRecorder boxes;
    run({ "01", "12", "123" }, "202306", false);
    // The QPointer shows the window really was destroyed.
    QVERIFY(w.isNull());
    QCOMPARE(boxes.texts(), QStringList());
}

void FrmOfficeComparisonTest::duplicateMappingListsOnce()
{
    TestDatabase twice;
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/office_comparison.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY(twice.exec(QString::fromUtf8(fixture.readAll())));
    // Dropping the unique index lets office 12 get a second open-ended mapping to D1.
    QVERIFY(twice.exec(QStringList { "DROP INDEX ux_部门管理处_当前",
        "INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '12', NULL)" }));
    QVERIFY(twice.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    QWidget *w = open();
    QCOMPARE(boxes.texts(), QStringList());
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    // Office 12 is listed once, so the tree has three nodes, not four.
    QCOMPARE(tree->count(), 3);
    // The load went on past the office list.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    // The charge items loaded as well, so the duplicate did not abort the load.
    QCOMPARE(control<plat::ComboBox>(w, "Combo2")->listCount(), 3);
}

void FrmOfficeComparisonTest::departmentWithoutOffices()
{
    // The department is read while the window loads, so it is set back to D1 straight after
    // open().
    db::CurrentLogin().DepartmentCode = QStringLiteral("D9");
    QWidget *w = open();
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 0);
    // Value captions are made only as far as element 0 when no office is listed.
    QVERIFY(!w->findChild<QLabel *>("text2(1)"));
    // Check1 with an empty tree ticks nothing, and the run is refused as having no office.
    control<plat::CheckBox>(w, "Check1")->setValue(1);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList { "请选择小区！" });
}

// Maximised in a narrow main window, a run of many offices leaves little room before the first code:
// the axis title "小区代号" ends short of it, cut with "…" where it must be, and stands whole again
// where a run of few offices leaves it room. Cut, it reads whole as the tip the pointer resting on it
// shows.
void FrmOfficeComparisonTest::axisTitleGivesWayToTheFirstCode()
{
    TestDatabase many;
    QVERIFY(many.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/office_comparison.sql")));
    // Adds offices to D1 from the helper. The run below ticks codes 30 to 46 beside the fixture's
    // three, twenty offices in all.
    QVERIFY2(many.exec(moreOfficesOfD1(17, 0)), qPrintable(many.lastError()));
    QVERIFY(many.openAsDbConnection());
    // A narrow MDI main window, so the maximised child has little width to spread twenty pairs
    // across.
    plat::MdiMainWindow main;
    main.resize(640, 600);
    main.show();
    auto *w = new Frm小区收缴率比较;
    m_window = w;
    main.addChild(w);
    w->subWindow()->showMaximized();
    // Lets the maximise and layout finish before the run.
    QVERIFY(waitfor::idle());
    QStringList codes { "01", "12", "123" };
    for (int code = 30; code < 47; ++code)
        codes << QString::number(code);
    plat::MsgBoxRecorder boxes;
    run(codes, "2023");
    QCOMPARE(boxes.texts(), QStringList());
    // Label6(1) holds the first office code, which the axis title must end short of.
    QCOMPARE(label(w, "Label6", 1)->text(), QStringLiteral("01"));
    // An empty string from headingFault is the pass condition for the title's placement.
    QCOMPARE(headingFault(w, QStringLiteral("小区代号")), QString());
    // The title is cut with "…" to fit.
    QVERIFY(label(w, "Label6", 0)->text() != QStringLiteral("小区代号"));
    // The tooltip shows the title whole while it is cut.
    QCOMPARE(headingTip(w), QStringLiteral("小区代号"));

    run({ "01" }, "2023");
    QCOMPARE(label(w, "Label6", 0)->text(), QStringLiteral("小区代号"));
    QCOMPARE(headingFault(w, QStringLiteral("小区代号")), QString());
    // With one office the title fits whole, and no tooltip is shown.
    QCOMPARE(toolTipAt(label(w, "Label6", 0), label(w, "Label6", 0)->rect().center()), QString());
}

// Creates the QApplication the widgets need and runs every private slot in declaration order.
QTEST_MAIN(FrmOfficeComparisonTest)
#include "tst_frm_office_comparison.moc"
