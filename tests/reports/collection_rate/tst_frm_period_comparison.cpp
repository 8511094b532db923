/*
 * Tests the two collection-rate comparison windows, Frm小区收缴率同期比较 and Frm小区旧欠收缴率比较, against a
 * fixture database, checking both the period figures behind each bar and how the window behaves.
 * The figures are checked directly by filling a BillSnapshot, indexing it and summing one period
 * with PeriodComputation. The window tests drive the form through its controls: open<W>() replaces
 * the one tracked window, tick() checks offices in the tree, and run() fills the range boxes and
 * clicks Command2. Each test starts with today pinned to 15 June 2024 by init(). cleanup() deletes
 * the window, resets the clock and requires the database to be back on the fixture, so a test must
 * not leave a snapshot table or changed rows behind.
 */
#include "ChartCaptionCheck.h"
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
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/Frm小区收缴率同期比较.h"
#include "reports/collection_rate/Frm小区旧欠收缴率比较.h"
#include "reports/collection_rate/PeriodChartLayout.h"
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/SnapshotIndexes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace collection_rate;
using plat::Money;
using plat::TwipsPlacer;

// Registers PeriodRateKind as a metatype so it can be a QTest data column and be read back with
// QFETCH in figures().
Q_DECLARE_METATYPE(collection_rate::PeriodRateKind)

using namespace rate_window_test;

namespace {

// The value captions of the bars shown.
QStringList captions(QWidget *w)
{
    // Collects, in index order, the text2 caption of each visible bar. A hidden bar gives no
    // entry, so a period without a base still shows as an empty string only when its bar is shown.
    QStringList out;
    // Walks Shape1(0), Shape1(1), … and stops at the first index with no such child. A hidden bar
    // is skipped but does not end the walk.
    for (int k = 0; w->findChild<QWidget *>(QStringLiteral("Shape1(%1)").arg(k)); ++k) {
        if (shown(w, QStringLiteral("Shape1(%1)").arg(k)))
            out << label(w, "text2", k)->text();
    }
    return out;
}

// The inputs of one run, copied into the window's controls by run().
struct Range
{
    // True selects Option1(0), the year option; false selects Option1(1), the month option.
    bool yearMode;
    // Start year for Text1, e.g. "2021" in a run whose average label reads "2021-2023 …".
    QString t1;
    // End year for Text3.
    QString t3;
    // Start month for txtMS; it only matters in month mode.
    QString ms;
    // End month for txtME.
    QString me;
};

} // namespace

// Qt Test class whose private slots run in declaration order. Each test slot is wrapped by init()
// and cleanup(), and a *_data slot supplies the rows of the test that shares its name.
class FrmPeriodComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: prepares the shared database and the login state that every test reads.
    void initTestCase();
    // Runs before each test.
    void init();
    // Runs after each test, including a failed one.
    void cleanup();

    void figures_data();
    void figures();
    void loadListsAndDesign_data();
    void loadListsAndDesign();
    void runsShowCaptionsAndAverage();
    void rangeRefusedChangesNothing_data();
    void rangeRefusedChangesNothing();
    void missingConditions();
    void tooManyPeriodsRefusedBeforeTheSnapshot();
    void barsUnderAPixel_data();
    void barsUnderAPixel();
    void popupFollowsTheOptionAtTheClick();
    void handlers();
    void futureRunLeavesNothingStale();
    void boxesChangedAfterARunThenAResize();
    void failingFillIsReported();
    void closingDuringRunStopsItFirst();
    void secondRunCannotStartInsideTheFirst();
    void duplicateMappingListsOnce();
    void loadFailureIsReported();
    void captionsReadWholeAtTheLargestRuns_data();
    void captionsReadWholeAtTheLargestRuns();

private:
    // Opens a window of type W as the single tracked window.
    template <class W> W *open();
    // Checks exactly the offices whose codes are listed.
    void tick(const QStringList &codes);
    // Sets the range and the item, then starts a run.
    void run(const Range &range, const QString &item = {});

    // Fixture database shared by all tests. Tests that need a broken or altered database make
    // their own TestDatabase and open it as the connection instead.
    TestDatabase m_db;
    // QPointer so that it turns null when the window deletes itself, for example through
    // WA_DeleteOnClose. Deleting it in open() or cleanup() is then a no-op.
    QPointer<PeriodComparisonWindow> m_window;
};

void FrmPeriodComparisonTest::initTestCase()
{
    // Fails at once with the database's own error text, since no test can run without it.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    // Loads the fixture SQL from the source tree; ORV_SOURCE_DIR is pasted in as a string literal.
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/period_comparison.sql")),
        qPrintable(m_db.lastError()));
    // Makes this database the connection used by the windows and by db:: calls.
    QVERIFY(m_db.openAsDbConnection());
    // D1 is the department whose office mappings fill the tree; duplicateMappingListsOnce adds a
    // second mapping for this same code.
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    db::CommercialSpecialRight() = false;
}

// Pins today so the year boxes default to "2024", and so a range ending in 2025 reaches past the
// current year.
void FrmPeriodComparisonTest::init() { plat::Clock::setToday(QDate(2024, 6, 15)); }

void FrmPeriodComparisonTest::cleanup()
{
    // Deleting through a null QPointer is a no-op, so a window that already closed itself is not
    // deleted twice.
    delete m_window.data();
    plat::Clock::reset();
    // Each test must undo its own changes; this catches, for example, a snapshot table left
    // behind.
    QVERIFY(backOnFixture(m_db));
}

template <class W> W *FrmPeriodComparisonTest::open()
{
    // Only one window is tracked, so the previous one is destroyed first. A caller holding its old
    // pointer must re-read m_window after opening another.
    delete m_window.data();
    auto *w = new W;
    m_window = w;
    // Shown so that geometry, focus and visibility checks act on a laid-out window.
    w->show();
    return w;
}

void FrmPeriodComparisonTest::tick(const QStringList &codes)
{
    auto *tree = control<plat::CheckTree>(m_window, "TreeView1");
    // Tree nodes are numbered from 1. Keys carry a one-character prefix ("*01"), so mid(1)
    // compares the bare code "01". Every node is set, so offices not listed are unchecked.
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(codes.contains(tree->node(i).key().mid(1)));
}

void FrmPeriodComparisonTest::run(const Range &r, const QString &item)
{
    QWidget *w = m_window;
    // Starts at index 0, the "全部" entry. An item is then chosen by code plus a space, so item
    // "101" picks "101 车位费", and "01" cannot match it because the prefix "01 " is not at its
    // start.
    auto *items = control<plat::ComboBox>(w, "Combo2");
    items->setListIndex(0);
    // An empty item looks for entries starting with " ", which none of the fixture's entries do,
    // so the selection stays on "全部".
    for (int i = 1; i < items->listCount(); ++i) {
        if (items->list(i).startsWith(item + QLatin1Char(' ')))
            items->setListIndex(i);
    }
    // Sets the option before the boxes; in month mode this enables the month boxes, as handlers()
    // checks.
    control<plat::OptionButton>(w, r.yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, "Text1")->setText(r.t1);
    control<QLineEdit>(w, "Text3")->setText(r.t3);
    control<QLineEdit>(w, "txtMS")->setText(r.ms);
    control<QLineEdit>(w, "txtME")->setText(r.me);
    // Message boxes raised by the run are captured only if the test created a MsgBoxRecorder
    // beforehand.
    control<QPushButton>(w, "Command2")->click();
}

void FrmPeriodComparisonTest::figures_data()
{
    // Each row gives the expected receivable, collected and prepaid sums of one period, and the
    // caption its rate shows as.
    QTest::addColumn<PeriodRateKind>("kind");
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("item");
    QTest::addColumn<Money>("receivable");
    QTest::addColumn<Money>("collected");
    QTest::addColumn<Money>("prepaid");
    QTest::addColumn<QString>("caption");
    // Short names keep the rows on few lines.
    const auto C = PeriodRateKind::Current;
    const auto A = PeriodRateKind::Arrears;
    // a..d: (700 − 100 + 200) / 1000; e changed in 2021 stays out.
    QTest::addRow("current 2022") << C << true << "2022" << "" << m("1000") << m("600") << m("200") << "80.00";
    // f: collected, never receivable.
    QTest::addRow("current 2023, one early-end date") << C << true << "2023" << "" << m("100") << m("70") << Money()
                                                     << "70.00";
    // e counts in its month.
    QTest::addRow("current 202209, changed earlier") << C << false << "202209" << "" << m("50") << Money() << Money()
                                                    << "0.00";
    // With no bills every sum is empty and the caption is empty rather than "0.00".
    QTest::addRow("current 202303, no bills") << C << false << "202303" << "" << Money() << Money() << Money() << "";
    // i was collected before 2021 began: no base.
    QTest::addRow("arrears 2021, collected before January") << A << true << "2021" << "" << Money() << Money()
                                                           << Money() << "";
    // h and k open at January 2022, nothing collected in 2022.
    QTest::addRow("arrears 2022") << A << true << "2022" << "" << m("390") << Money() << Money() << "0.00";
    // h, k, d and e open at January 2023; h collected; j counts only from March 2023.
    QTest::addRow("arrears 2023") << A << true << "2023" << "" << m("540") << m("300") << Money() << "55.56";
    // Month collections have no change-date test: j raises March above 100 %.
    QTest::addRow("arrears 202303 above 100") << A << false << "202303" << "" << m("540") << m("600") << Money()
                                             << "111.11";
    // February 2023 has the same base as March, 540, but only the 300 collected for h: 300 / 540
    // gives 55.56, while March's 600 gives 111.11.
    QTest::addRow("arrears 202302, same base") << A << false << "202302" << "" << m("540") << m("300") << Money()
                                              << "55.56";
    // A three-character item code: k alone.
    QTest::addRow("arrears 2023, item 101") << A << true << "2023" << "101" << m("90") << Money() << Money()
                                           << "0.00";
}

void FrmPeriodComparisonTest::figures()
{
    // Reads the row's columns into locals with the same names.
    QFETCH(PeriodRateKind, kind);
    QFETCH(bool, yearMode);
    QFETCH(QString, period);
    QFETCH(QString, item);
    QFETCH(Money, receivable);
    QFETCH(Money, collected);
    QFETCH(Money, prepaid);
    QFETCH(QString, caption);
    // Computes without a window: snapshot, indexes and sums are exercised directly.
    const BillSnapshot snapshot;
    // Starts from no snapshot table, so a fill cannot be mixed with an earlier one.
    snapshot.drop();
    // The third list holds both item codes that Combo2 offers, so the item-101 row finds its bill.
    snapshot.fill(ResidentialComparisonSource({ "01" }, { "01" }, { "01", "101" }));
    IndexPeriodSnapshot(snapshot, kind, yearMode);
    // The item is "" for all items or a code such as "101"; the SQL dialect comes from the
    // connection opened in initTestCase().
    PeriodComputation computation(kind, db::DbConnection().dialect(), snapshot.ref(), item);
    // Sums one period, given as "2022" in year mode or "202209" in month mode.
    const PeriodSums sums = computation.sum(yearMode, period);
    QCOMPARE(sums, (PeriodSums { receivable, collected, prepaid }));
    // e.g. receivable 1000, collected 600 and prepaid 200 give (600 + 200) / 1000 = 80.00; a
    // period without a base gives "".
    const PeriodResult r = PeriodRateOf(sums);
    QCOMPARE(PeriodValueCaption(r.rate, r.hasBase), caption);
    // Dropped again so that cleanup() finds the database on its fixture.
    snapshot.drop();
}

void FrmPeriodComparisonTest::loadListsAndDesign_data()
{
    QTest::addColumn<bool>("arrears");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("heading");
    // The two windows swap roles between Label12 and Label13: one is the panel toggle, the other
    // shows the heading.
    QTest::addRow("current") << false << "收缴率同期比较" << "Label13" << "Label12";
    QTest::addRow("arrears") << true << "旧欠收缴率比较" << "Label12" << "Label13";
}

void FrmPeriodComparisonTest::loadListsAndDesign()
{
    QFETCH(bool, arrears);
    QFETCH(QString, caption);
    QFETCH(QString, toggle);
    QFETCH(QString, heading);
    // Both window types are used only as QWidget here, so each branch is cast to the common base.
    QWidget *w = arrears ? static_cast<QWidget *>(open<Frm小区旧欠收缴率比较>())
                         : static_cast<QWidget *>(open<Frm小区收缴率同期比较>());
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(control<QLabel>(w, toggle)->text(), QStringLiteral("隐藏"));
    QCOMPARE(control<QLabel>(w, heading)->text(), QStringLiteral("管理处"));
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QStringList nodes;
    for (int i = 1; i <= tree->count(); ++i)
        nodes << tree->node(i).key() + QLatin1Char('|') + tree->node(i).text();
    // One node per office, keyed with the "*" prefix that tick() strips.
    QCOMPARE(nodes, QStringList({ "*01|01 东区", "*02|02 南苑" }));
    auto items = [w](const char *name) { return listItems(control<plat::ComboBox>(w, name)); };
    // "全部" comes first in both lists, which is the index run() falls back to.
    QCOMPARE(items("Combo2"), QStringList({ "全部", "01 物业费", "101 车位费" }));
    QCOMPARE(items("Combo3"), QStringList({ "全部", "01 住宅" }));
    // The default years come from the pinned clock, 2024.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("2024"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("2024"));
    // Year mode is the default option, so both month boxes start disabled.
    QVERIFY(!control<QWidget>(w, "txtMS")->isEnabled());
    QVERIFY(!control<QWidget>(w, "txtME")->isEnabled());
    QVERIFY(control<plat::OptionButton>(w, "Option1(0)")->value());
    QCOMPARE(label(w, "Label2", 1)->text(), QStringLiteral("收缴率统计"));
    // Before a run the first bar exists but is hidden and has no height.
    QVERIFY(!shown(w, "Shape1(0)"));
    QCOMPARE(TwipsPlacer::height(control<QWidget>(w, "Shape1(0)")), 0.0);
    QVERIFY(!shown(w, "Picture3"));
    QVERIFY(!shown(w, "Picture2"));
    // The ten-percent height is already set from the design layout, before any run.
    QVERIFY(m_window->state().TenPercentHeight > 0);
    const QSizeF size = arrears ? Frm小区旧欠收缴率比较::designSize() : Frm小区收缴率同期比较::designSize();
    // Design sizes in twips: the two windows differ only in width, by 60.
    QCOMPARE(size, arrears ? QSizeF(14550, 11595) : QSizeF(14610, 11595));
}

void FrmPeriodComparisonTest::runsShowCaptionsAndAverage()
{
    QWidget *w = open<Frm小区旧欠收缴率比较>();
    tick({ "01" });
    plat::MsgBoxRecorder boxes;
    // Arrears, years 2021 to 2023: 2021 has no base and shows "".
    run({ true, "2021", "2023", "", "" });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(captions(w), QStringList({ "", "0.00", "55.56" }));
    // The average leaves out periods without a base: (0 + 55.56) / 2 = 27.78.
    QCOMPARE(label(w, "Label2", 1)->text(), QStringLiteral("2021-2023 年度平均收缴率： 27.78%"));
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    // Period keys are in Label6 numbered from 1, so Label6(3) is the third period, 2023.
    QCOMPARE(label(w, "Label6", 3)->text(), QStringLiteral("2023"));
    // The run's value caption is 100 wider than its bar.
    QCOMPARE(TwipsPlacer::width(label(w, "text2", 2)), TwipsPlacer::width(label(w, "Shape1", 2)) + 100);

    open<Frm小区收缴率同期比较>();
    // The previous window was deleted by open(), so w is taken afresh.
    w = m_window;
    tick({ "01" });
    // Month mode orders periods by month, then year, for comparison across years: 202209, 202309,
    // 202210, 202310.
    run({ false, "2022", "2023", "9", "10" });
    QCOMPARE(boxes.texts(), QStringList());
    // 202209 (e), 202309, 202210, 202310 (f never receivable): no base but in September 2022.
    QCOMPARE(captions(w), QStringList({ "0.00", "", "", "" }));
    QCOMPARE(label(w, "Label6", 2)->text(), QStringLiteral("202309"));
    // Only September 2022 has a base, so the average is its 0.00.
    QCOMPARE(label(w, "Label2", 1)->text(), QStringLiteral("2022-2023( 9月 - 10月 ) 月度平均收缴率： 0.00%"));
    // Office 02's bill counts only once 02 is ticked.
    tick({ "01", "02" });
    run({ true, "2022", "2022", "", "" });
    // figuresOf is numbered from 1. Office 01 alone gives 1000 for 2022, as in figures(), so the
    // other 5000 comes from office 02.
    QCOMPARE(m_window->state().figuresOf(1).receivable, m("6000"));
}

void FrmPeriodComparisonTest::rangeRefusedChangesNothing_data()
{
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t3");
    QTest::addColumn<QString>("ms");
    QTest::addColumn<QString>("me");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row is a range that must be refused with one warning, leaving focus in the named box.
    QTest::addRow("empty year") << true << "" << "2023" << "" << "" << "统计年份不能为空!" << "Text1";
    QTest::addRow("wrong start year") << true << "2x22" << "2023" << "" << "" << "请输入正确的统计年份!" << "Text3";
    QTest::addRow("months reversed") << false << "2022" << "2023" << "12" << "9" << "起始月份不能大于结束月份!"
                                     << "txtMS";
    QTest::addRow("same years") << false << "2023" << "2023" << "1" << "2"
                                << "同期比较需要符合不同年的要求,请输入正确统计年月!" << "Text3";
    QTest::addRow("month 13") << false << "2022" << "2023" << "1" << "13" << "请输入正确的统计月份!" << "txtMS";
}

void FrmPeriodComparisonTest::rangeRefusedChangesNothing()
{
    QFETCH(bool, yearMode);
    QFETCH(QString, t1);
    QFETCH(QString, t3);
    QFETCH(QString, ms);
    QFETCH(QString, me);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QWidget *w = open<Frm小区收缴率同期比较>();
    // The window is activated so that QApplication::focusWidget() reports the box the refusal
    // focuses.
    w->activateWindow();
    tick({ "01" });
    // A valid run first, so there is a chart that the refused run must leave as it was.
    run({ true, "2022", "2023", "", "" });
    const QStringList before = captions(w);
    plat::MsgBoxRecorder boxes;
    run({ yearMode, t1, t3, ms, me });
    // Exactly one box, with an OkOnly warning style and its own title.
    QCOMPARE(boxes.texts(), QStringList { message });
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("警告"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::OkOnly);
    QCOMPARE(captions(w), before);
    // The average from the first run, (80 + 70) / 2 = 75.00, still shows.
    QCOMPARE(label(w, "Label2", 1)->text(), QStringLiteral("2022-2023 年度平均收缴率： 75.00%"));
    // Compares the object name of the focused widget, or "" when nothing has focus.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

void FrmPeriodComparisonTest::missingConditions()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    plat::MsgBoxRecorder boxes;
    // No office is ticked: refused before any bar is created.
    run({ true, "2022", "2023", "", "" });
    QCOMPARE(boxes.texts(), QStringList { "请选择小区！" });
    QVERIFY(!w->findChild<QWidget *>("Shape1(1)"));

    // No property types: "全部" alone, and the charge-item message.
    TestDatabase empty;
    QVERIFY(empty.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/period_comparison.sql")));
    QVERIFY(empty.exec(QStringLiteral("DELETE FROM FWXZK")));
    QVERIFY(empty.openAsDbConnection());
    w = open<Frm小区旧欠收缴率比较>();
    // With no property types the box holds only "全部".
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->listCount(), 1);
    tick({ "01" });
    boxes.clear();
    // Refused with the charge-item message, as the comment above says.
    run({ true, "2022", "2023", "", "" });
    QCOMPARE(boxes.texts(), QStringList { "请选择收费项目！" });
    // The refusal comes before the snapshot table is created.
    QVERIFY(!snapshotExists(m_window->snapshot()));
}

void FrmPeriodComparisonTest::tooManyPeriodsRefusedBeforeTheSnapshot()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    tick({ "01" });
    run({ true, "2022", "2023", "", "" });
    // Kept to show that a refused run leaves the chart as it was.
    const QStringList before = captions(w);
    // As many as the axis holds with a gap of 200 and a bar of at least a pixel each.
    const auto *axis = control<ChartLine>(w, "Line1");
    // e.g. an axis 9000 twips long with 15 twips per pixel fits 9000 / 215 = 41 periods; int()
    // drops the fraction.
    const int fit = int((axis->x2() - axis->x1()) / (200 + plat::Twips::perPixel()));
    // One year more than the axis holds.
    plat::MsgBoxRecorder boxes;
    // Years 2023 − fit to 2023 are fit + 1 periods.
    run({ true, QString::number(2023 - fit), "2023", "", "" });
    QCOMPARE(boxes.texts(), QStringList { "请缩小统计范围，否则无法显示！" });
    QCOMPARE(captions(w), before);
    // The state still holds the two periods of the accepted run.
    QCOMPARE(m_window->state().periodCount(), 2);
    // Month ranges are bounded the same way: twelve months over many years.
    boxes.clear();
    // 1024 years of twelve months each, far more periods than the axis holds.
    run({ false, "1000", "2023", "1", "12" });
    QCOMPARE(boxes.texts(), QStringList { "请缩小统计范围，否则无法显示！" });
    // As many as it holds run.
    boxes.clear();
    // Years 2024 − fit to 2023 are exactly fit periods, so the run is accepted.
    run({ true, QString::number(2024 - fit), "2023", "", "" });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(m_window->state().periodCount(), fit);
}

void FrmPeriodComparisonTest::barsUnderAPixel_data()
{
    QTest::addColumn<bool>("arrears");
    QTest::addColumn<QString>("how"); // run: refused; resize, panel: a layout after the run
    // Three ways to reach bars under a pixel, for each of the two windows.
    for (const bool arrears : { false, true }) {
        const char *window = arrears ? "arrears" : "current";
        QTest::addRow("%s, run", window) << arrears << "run";
        QTest::addRow("%s, resized after the run", window) << arrears << "resize";
        QTest::addRow("%s, panel shown again after the run", window) << arrears << "panel";
    }
}

// The twelve months of 2021 to 2024, 48 periods, in a window where each bar would come out above 0
// but under a pixel wide: a run is refused as one with too many periods for the axis is, and a
// layout after a run leaves every bar as wide as it was, so that none is lost from sight.
void FrmPeriodComparisonTest::barsUnderAPixel()
{
    QFETCH(bool, arrears);
    QFETCH(QString, how);
    QWidget *w = arrears ? static_cast<QWidget *>(open<Frm小区旧欠收缴率比较>())
                         : static_cast<QWidget *>(open<Frm小区收缴率同期比较>());
    // Both offices, so that every period has bills to draw.
    tick({ "01", "02" });
    const auto *axis = control<ChartLine>(w, "Line1");
    narrow_bars_check::Window c;
    c.window = w;
    // The width each bar would get with 48 periods on this window's axis.
    c.barWidth = [axis] { return PeriodBarWidth(lineOf(axis), 48); };
    // A two-year run whose bars are wide, made before the narrow case.
    c.fewBars = [this] { run({ true, "2022", "2023", "", "" }); };
    // Twelve months over 2021 to 2024, that is 48 periods.
    c.manyBars = [this] { run({ false, "2021", "2024", "1", "12" }); };
    // What counts as the chart when comparing before and after: the visible captions plus the
    // average label.
    c.chart = [w] { return captions(w) << label(w, "Label2", 1)->text(); };
    // The panel toggle differs by window, as in loadListsAndDesign.
    c.toggle = arrears ? QStringLiteral("Label12") : QStringLiteral("Label13");
    c.bars = QStringList { QStringLiteral("Shape1") };
    c.count = 48;
    // Returns one line per fault; an empty list means the case held.
    const QStringList faults = narrow_bars_check::faults(c, how);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void FrmPeriodComparisonTest::popupFollowsTheOptionAtTheClick()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    tick({ "01" });
    run({ true, "2022", "2023", "", "" });
    // Clicking a bar opens the popup for that period.
    QTest::mouseClick(label(w, "Shape1", 0), Qt::LeftButton);
    QVERIFY(shown(w, "Picture3"));
    // The header row, then rate, prepaid, collected and receivable for 2022: 1000, 600 and 200
    // give 80.00%.
    QCOMPARE(popupRows(w),
        QStringList({ "     标 题|     内 容", "收缴率 [2022]|80.00%", "预收转入 |200", "收当年 |600", "当年应收 |1000" }));
    // The bar itself carries no text.
    QCOMPARE(label(w, "Shape1", 0)->text(), QString());
    // Its right edge on the plot frame's, which stops short of the chart's.
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Picture3")),
        TwipsPlacer::width(control<QWidget>(w, "Frame1")) - TwipsPlacer::width(control<QWidget>(w, "Picture3")));
    // Top in twips.
    QCOMPARE(TwipsPlacer::top(control<QWidget>(w, "Picture3")), 10.0);
    // The option as it stands at the click names the rows.
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    QTest::mouseClick(label(w, "Shape1", 1), Qt::LeftButton);
    QCOMPARE(popupRows(w),
        QStringList({ "     标 题|     内 容", "收缴率 [2023]|70.00%", "预收转入 |0", "收当月 |70", "当月应收 |100" }));
    // Clicking Label9 closes the popup.
    QTest::mouseClick(control<QWidget>(w, "Label9"), Qt::LeftButton);
    QVERIFY(!shown(w, "Picture3"));

    w = open<Frm小区旧欠收缴率比较>();
    tick({ "01" });
    // Months 3 of 2022 and 2023: bar 1 is 202303.
    run({ false, "2022", "2023", "3", "3" });
    QTest::mouseClick(label(w, "Shape1", 1), Qt::LeftButton);
    // The arrears popup has one row fewer, and its last row is empty.
    QCOMPARE(popupRows(w),
        QStringList({ "     标 题|     内 容", "收缴率 [202303]|111.11%", "收旧欠 |600", "旧欠应收 |540", "|" }));
}

void FrmPeriodComparisonTest::handlers()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    // Month mode enables the month boxes, year mode disables them; their texts stay.
    auto *ms = control<QLineEdit>(w, "txtMS");
    // A real mouse click, so the option's click handler runs rather than just a value change.
    QTest::mouseClick(control<QWidget>(w, "Option1(1)"), Qt::LeftButton);
    QVERIFY(ms->isEnabled());
    ms->setText(QStringLiteral("3"));
    QTest::mouseClick(control<QWidget>(w, "Option1(0)"), Qt::LeftButton);
    QVERIFY(!ms->isEnabled());
    QCOMPARE(ms->text(), QStringLiteral("3"));
    // "全选" ticks every office and clears them again.
    auto *all = control<plat::CheckBox>(w, "Check1");
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QTest::mouseClick(all, Qt::LeftButton);
    QVERIFY(tree->node(1).checked() && tree->node(2).checked());
    QTest::mouseClick(all, Qt::LeftButton);
    QVERIFY(!tree->node(1).checked() && !tree->node(2).checked());
    // The toggle hides the panel and puts the chart beside the strip, then shows it again.
    auto *toggle = control<QLabel>(w, "Label13");
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("显示"));
    QVERIFY(!shown(w, "Picture7"));
    // With the panel hidden the chart starts at 285 twips; shown again it goes back to 3630.
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Picture1")), 285.0);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("隐藏"));
    QCOMPARE(TwipsPlacer::left(control<QWidget>(w, "Picture1")), 3630.0);
    // Enter in a year box moves on; the year boxes select their text on focus.
    auto *t1 = control<QLineEdit>(w, "Text1");
    // Activation lets setFocus take effect in the offscreen or windowed test run.
    w->activateWindow();
    t1->setFocus();
    // Focus and selection change through queued events, so QTRY polls for them.
    QTRY_VERIFY(t1->hasFocus());
    QTRY_COMPARE(t1->selectedText(), QStringLiteral("2024"));
    // Return moves focus away without changing the text.
    QTest::keyClick(t1, Qt::Key_Return);
    QTRY_VERIFY(!t1->hasFocus());
    QCOMPARE(t1->text(), QStringLiteral("2024"));
}

void FrmPeriodComparisonTest::futureRunLeavesNothingStale()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    tick({ "01" });
    run({ true, "2022", "2023", "", "" });
    // A popup is opened so the next run must close it.
    QTest::mouseClick(label(w, "Shape1", 0), Qt::LeftButton);
    QVERIFY(shown(w, "Picture3"));
    plat::MsgBoxRecorder boxes;
    // The end year after this one: nothing is computed in month mode.
    run({ false, "2023", "2025", "1", "2" });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(captions(w), QStringList());
    QVERIFY(!shown(w, "Shape1(0)"));
    QVERIFY(!shown(w, "text2(0)"));
    QVERIFY(!shown(w, "Picture3"));
    // Stored figures are cleared too, not only the drawing.
    QCOMPARE(m_window->state().figuresOf(1), PeriodSums());
    // With nothing computed the label has no average.
    QCOMPARE(label(w, "Label2", 1)->text(), QStringLiteral("2023-2025 收缴率统计"));
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    // A resize places nothing again.
    w->resize(w->width() + 50, w->height() + 50);
    QVERIFY(!shown(w, "Shape1(0)"));
    // A year range reaching into next year computes that year too, without a caption.
    run({ true, "2023", "2025", "", "" });
    // Years 2023 to 2025: only 2023 has a base, at 70.00.
    QCOMPARE(captions(w), QStringList({ "70.00", "", "" }));
}

void FrmPeriodComparisonTest::boxesChangedAfterARunThenAResize()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    tick({ "01" });
    run({ true, "2022", "2023", "", "" });
    // The bar width from the run, before the resize.
    const double width = TwipsPlacer::width(label(w, "Shape1", 0));
    // The boxes are changed without a run; the resize must lay out from the run's stored periods,
    // not from the boxes.
    control<QLineEdit>(w, "Text3")->setText(QStringLiteral("2030"));
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    w->resize(w->width() + 40, w->height() - 60);
    const auto *axis = control<ChartLine>(w, "Line1");
    // Two periods share the axis, each taking half of it less a 200-twip gap, e.g. 9000 / 2 − 200
    // = 4300; the comparison allows 20 twips.
    const double w2 = (axis->x2() - axis->x1()) / 2 - 200;
    QVERIFY(qAbs(TwipsPlacer::width(label(w, "Shape1", 0)) - w2) < 20);
    QVERIFY(TwipsPlacer::width(label(w, "Shape1", 0)) > width);
    // Heights again from the stored rates: 80 % of the new axis.
    const int ten = m_window->state().TenPercentHeight;
    // 2022's rate of 80 % is eight times the ten-percent height.
    QVERIFY(qAbs(TwipsPlacer::height(label(w, "Shape1", 0)) - 8 * ten) < 20);
    // The bar's bottom sits on the axis line, within 20 twips.
    QVERIFY(qAbs(TwipsPlacer::top(label(w, "Shape1", 0)) + TwipsPlacer::height(label(w, "Shape1", 0)) - axis->y1())
        < 20);
}

void FrmPeriodComparisonTest::failingFillIsReported()
{
    TestDatabase broken;
    // A separate database, so dropping its view leaves m_db untouched.
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/period_comparison.sql")));
    QVERIFY(broken.openAsDbConnection());
    QWidget *w = open<Frm小区旧欠收缴率比较>();
    tick({ "01" });
    run({ true, "2022", "2023", "", "" });
    // A first run succeeds, so there are bars to clear.
    QVERIFY(shown(w, "Shape1(0)"));
    // Dropping the view makes the next fill fail.
    db::execute(db::SqlText("DROP VIEW 单据视图"), QStringLiteral("test"));
    plat::MsgBoxRecorder boxes;
    run({ true, "2021", "2023", "", "" });
    // One Critical box that names the view and carries the application title.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("单据视图")));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // After the failure the window is back in its idle state: error status, arrow cursor, controls
    // enabled, not running and no bars.
    QCOMPARE(status(w), QStringLiteral("存在错误！"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    for (const char *name : { "Command2", "Command1", "TreeView1", "Check1", "Combo2", "Combo3", "Text1", "Text3",
             "Option1(1)" })
        QVERIFY2(control<QWidget>(w, name)->isEnabled(), name);
    QVERIFY(!m_window->isRunning());
    QCOMPARE(captions(w), QStringList());
    // The window closes.
    QVERIFY(m_window->CloseForm());
}

void FrmPeriodComparisonTest::closingDuringRunStopsItFirst()
{
    // Watched through a QPointer to see the deletion that WA_DeleteOnClose causes.
    QPointer<Frm小区收缴率同期比较> w = open<Frm小区收缴率同期比较>();
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The snapshot table's name, read before the window can go away.
    const QString table = w->snapshot().name();
    tick({ "01" });
    int closeAnswer = -1;
    QString statusAtClose;
    // Runs at the run's first turn of the message loop, after the first period.
    QTimer::singleShot(0, w, [&, w] {
        statusAtClose = status(w);
        // Asked to close while running: CloseForm reports false.
        closeAnswer = w->CloseForm() ? 1 : 0;
    });
    plat::MsgBoxRecorder boxes;
    run({ true, "2021", "2023", "", "" });
    // The close was refused at that point, yet the window is deleted once the run stops.
    QCOMPARE(closeAnswer, 0);
    QCOMPARE(statusAtClose, QStringLiteral("正在统计第1年的数据"));
    QTRY_VERIFY(w.isNull());
    QCOMPARE(boxes.texts(), QStringList());
    // The snapshot is a temporary table; none with its name may remain.
    const qint64 left = db::scalarInt(db::SqlText("SELECT count(*) FROM sqlite_temp_master WHERE name = ?", { table }),
        QStringLiteral("snapshot left"));
    QCOMPARE(left, qint64(0));
}

void FrmPeriodComparisonTest::secondRunCannotStartInsideTheFirst()
{
    QWidget *w = open<Frm小区收缴率同期比较>();
    tick({ "01" });
    QStringList disabled;
    // Fires inside the run and records which controls are disabled at that moment.
    QTimer::singleShot(0, w, [&, w] {
        for (const char *name : { "Command2", "Option1(0)", "Option1(1)", "Text1", "Text3", "txtMS", "txtME",
                 "TreeView1", "Check1", "Combo2", "Combo3", "Command1", "Label13" }) {
            if (!control<QWidget>(w, name)->isEnabled())
                disabled << QString::fromLatin1(name);
        }
        // Neither the button nor a direct call of the handler may start a second run.
        control<QPushButton>(w, "Command2")->click();
        m_window->Command2_Click();
        // The toggle and bar clicks keep working.
        QTest::mouseClick(control<QWidget>(w, "Label13"), Qt::LeftButton);
        QTest::mouseClick(label(w, "Shape1", 0), Qt::LeftButton);
    });
    plat::MsgBoxRecorder boxes;
    run({ true, "2022", "2023", "", "" });
    // Every control in the list is disabled except Command1 and Label13.
    QCOMPARE(disabled,
        QStringList({ "Command2", "Option1(0)", "Option1(1)", "Text1", "Text3", "txtMS", "txtME", "TreeView1",
            "Check1", "Combo2", "Combo3" }));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status(w), QStringLiteral("统计结束！"));
    // Only the first run's two periods are drawn.
    QCOMPARE(captions(w), QStringList({ "80.00", "70.00" }));
    QCOMPARE(popupRows(w)[1], QStringLiteral("收缴率 [2022]|80.00%"));
    // The toggle clicked during the run left the panel hidden.
    QCOMPARE(control<QLabel>(w, "Label13")->text(), QStringLiteral("显示"));
    QVERIFY(control<QWidget>(w, "Command2")->isEnabled());
    // Year mode is back, so the month box is disabled again after the run re-enables controls.
    QVERIFY(!control<QWidget>(w, "txtMS")->isEnabled());
}

void FrmPeriodComparisonTest::duplicateMappingListsOnce()
{
    TestDatabase twice;
    QVERIFY(twice.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/period_comparison.sql")));
    // The unique index is dropped so that another open mapping of D1 to office 02 can be inserted.
    QVERIFY(twice.exec(QStringList { "DROP INDEX ux_部门管理处_当前",
        "INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '02', NULL)" }));
    QVERIFY(twice.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    QWidget *w = open<Frm小区旧欠收缴率比较>();
    QCOMPARE(boxes.texts(), QStringList());
    // The office appears once even with two mappings.
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 2);
    // The load went on past the office list.
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("2024"));
    QVERIFY(!control<QWidget>(w, "txtME")->isEnabled());
}

void FrmPeriodComparisonTest::loadFailureIsReported()
{
    TestDatabase broken;
    QVERIFY(broken.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/collection_rate/fixtures/period_comparison.sql")));
    // Dropping the property-type table makes loading fail at that step.
    QVERIFY(broken.exec(QStringLiteral("DROP TABLE FWXZK")));
    QVERIFY(broken.openAsDbConnection());
    plat::MsgBoxRecorder boxes;
    QWidget *w = open<Frm小区收缴率同期比较>();
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls()[0].text.contains(QStringLiteral("FWXZK")));
    // The message starts with a digit.
    QVERIFY(boxes.calls()[0].text.at(0).isDigit());
    QCOMPARE(boxes.calls()[0].style, plat::mb::Critical);
    // No title of its own: the application's.
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    // The offices were listed; the lists, years and month boxes after the failing step were not.
    QCOMPARE(control<plat::CheckTree>(w, "TreeView1")->count(), 2);
    // The property-type box was cleared and given "全部" before its query failed; the items' box was
    // not reached.
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->listCount(), 1);
    QCOMPARE(control<plat::ComboBox>(w, "Combo3")->list(0), QStringLiteral("全部"));
    QCOMPARE(control<plat::ComboBox>(w, "Combo2")->listCount(), 0);
    // The year and month steps come after the failed one, so Text1 is empty and txtMS is still
    // enabled.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    QVERIFY(control<QWidget>(w, "txtMS")->isEnabled());
    // A run says what is missing and the window stays usable.
    tick({ "01" });
    boxes.clear();
    // Clicked directly, keeping the box contents left by the failed load.
    control<QPushButton>(w, "Command2")->click();
    QCOMPARE(boxes.texts(), QStringList { "统计年份不能为空!" });
    // The window still closes after a failed load.
    QVERIFY(m_window->CloseForm());
}

void FrmPeriodComparisonTest::captionsReadWholeAtTheLargestRuns_data()
{
    QTest::addColumn<bool>("arrears");
    QTest::addColumn<QString>("firstYear");
    QTest::addColumn<QString>("lastMonth");
    QTest::addColumn<QSize>("size"); // where the run is made; empty: the design size
    // 2020 to 2024 with months 1 to 6 gives 5 × 6 = 30 periods.
    QTest::addRow("current, 30 periods") << false << "2020"
                                         << "6" << QSize();
    QTest::addRow("arrears, 30 periods") << true << "2020"
                                         << "6" << QSize();
    // At the design size 48 bars would be narrower than a pixel: on a 1024 x 768 screen.
    QTest::addRow("current, 48 periods") << false << "2021"
                                         << "12" << QSize(1010, 640);
    // 2021 to 2024 with months 1 to 12 gives 4 × 12 = 48 periods.
    QTest::addRow("arrears, 48 periods") << true << "2021"
                                         << "12" << QSize(1010, 640);
}

void FrmPeriodComparisonTest::captionsReadWholeAtTheLargestRuns()
{
    QFETCH(bool, arrears);
    QFETCH(QString, firstYear);
    QFETCH(QString, lastMonth);
    QFETCH(QSize, size);
    QWidget *w = arrears ? static_cast<QWidget *>(open<Frm小区旧欠收缴率比较>())
                         : static_cast<QWidget *>(open<Frm小区收缴率同期比较>());
    if (size.isValid()) {
        // Resized before the run, and the test waits until the layout settles.
        w->resize(size);
        QVERIFY(waitfor::idle());
    }
    // Caption families checked, with the index each starts from: Label6 from 1, text2 from 0.
    const QList<QPair<QString, int>> captions { { "Label6", 1 }, { "text2", 0 } };
    tick({ "01", "02" });
    plat::MsgBoxRecorder boxes;
    run({ false, firstYear, "2024", "1", lastMonth });
    // Accepted, every period drawn with its key.
    QCOMPARE(boxes.texts(), QStringList());
    // e.g. firstYear "2020" and lastMonth "6" give (2024 − 2020 + 1) × 6 = 30.
    const int n = (2024 - firstYear.toInt() + 1) * lastMonth.toInt();
    QCOMPARE(m_window->state().periodCount(), n);
    QVERIFY(shown(w, QStringLiteral("Label6(%1)").arg(n)));
    // The last period is 2024 with the end month padded to two digits, e.g. "202406".
    QCOMPARE(label(w, "Label6", n)->text(), QStringLiteral("2024") + lastMonth.rightJustified(2, QLatin1Char('0')));
    QStringList faults = chart_caption_check::windowFaults(w, captions);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Laid out again at the same size, on a 1024 x 768 screen and on a larger one.
    for (const QSize &again : { w->size(), QSize(1010, 640), QSize(1266, 672) }) {
        w->resize(again);
        QVERIFY(waitfor::idle());
        faults = chart_caption_check::windowFaults(w, captions);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

// Creates the application object and runs every private slot of the test class.
QTEST_MAIN(FrmPeriodComparisonTest)
#include "tst_frm_period_comparison.moc"
