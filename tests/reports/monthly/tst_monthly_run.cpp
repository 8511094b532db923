#include "ControlLookup.h"
#include "GridPlaces.h"
#include "ScreenCheck.h"
#include "TestDatabase.h"

#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/EngineFeedback.h"
#include "reports/monthly/MonthlyFigureEngine.h"
#include "reports/monthly/MonthlyStatements.h"
#include "reports/monthly/MonthlyTotalRow.h"
#include "reports/monthly/frm综合月报表B.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Shell.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "services/frmToExcel.h"

#include "platform/excel/CellRef.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"

#include "../../platform/excel/OpenpyxlProbe.h"
#include "../../platform/excel/SpreadsheetProgram.h"
#include "ModalWait.h"
#include "Prerequisite.h"
#include "Wait.h"
#include "WindowClick.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using plat::TwipsPlacer;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(ORV_SOURCE_DIR "/tests/reports/monthly/fixtures/") + QString::fromLatin1(name);
}

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The last progress the figure engine reports: minimum, maximum, value.
struct LastProgress : monthly::EngineFeedback
{
    QList<int> last;
    void status(const QString &) override { }
    void progress(int minimum, int maximum, int value) override { last = { minimum, maximum, value }; }
    bool breathe() override { return true; }
};

QList<int> shown(const QProgressBar *bar) { return { bar->minimum(), bar->maximum(), bar->value() }; }

QStringList rowTexts(const plat::GridStore &g, int r, const QList<int> &cols)
{
    QStringList out;
    for (int c : cols)
        out << g.textMatrix(r, c);
    return out;
}

} // namespace

class MonthlyRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void runByOffice();
    void runByBuilding();
    void runsAgainToTheSameGrid();
    void parkingBills_data();
    void parkingBills();
    void emptyReportTotal();
    void failedCheckLeavesTheHeader();
    void failingPassShowsTheBox();
    void secondRunDuringTheRunDoesNothing();
    void closingDuringTheRunClosesAfterIt();
    void clickPaintsAndPlacesTheButton();
    void layoutChangesHideTheButton_data();
    void layoutChangesHideTheButton();
    void clicksOnNoFigureLeaveTheButton_data();
    void clicksOnNoFigureLeaveTheButton();
    void pressedFigureTakesTheClick_data();
    void pressedFigureTakesTheClick();
    void pressedListRowTakesTheClick_data();
    void pressedListRowTakesTheClick();
    void keyboardMovesTheButton_data();
    void keyboardMovesTheButton();
    void keysDuringTheListMoveTheButtonAfter_data();
    void keysDuringTheListMoveTheButtonAfter();
    void clickLeavesTheKeysToTheGrid();
    void closedListGivesTheKeysBack();
    void newListStartsAtItsFirstColumn();
    void drillDownListsTheFigure_data();
    void drillDownListsTheFigure();
    void drillDownFollowsTheRun();
    void drillDownRowsAndOrder();
    void parkingDrillDowns();
    void drillDownFailureAndClosing();
    void progressBarShowsTheLastReport_data();
    void progressBarShowsTheLastReport();
    void blockAndNatureDrillDowns();
    void dailyWithoutGroupingKeepsTheHeader();
    void exportOffersTheDetailList();
    void workbookFromTheWindow();
    void panelBroughtToTheFrontStaysInFront_data();
    void panelBroughtToTheFrontStaysInFront();
    void failedOutputReadsWhole();
    void workbookFiguresAreNumbers();
    void workbookOpensWhenAsked_data();
    void workbookOpensWhenAsked();
    void numbersLoadAndSave();

private:
    frm综合月报表B *open();
    plat::ListBox *offices() { return control<plat::ListBox>(m_window, "Combo1"); }
    plat::OptionButton *opt(const char *name, int i)
    {
        return control<plat::OptionButton>(m_window, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    }
    QPushButton *cmd(const char *name) { return control<QPushButton>(m_window, QString::fromUtf8(name)); }
    plat::GridStore &detail() { return control<plat::GridWidget>(m_window, "MSFlexGrid2")->store(); }
    void chooseOffices(const QList<int> &indexes);
    void tickItems(const QStringList &keys);
    void run(const QList<int> &officeIndexes, const QStringList &items, int grouping);
    // Clicks a report cell as the user does: current cell, then the click handler.
    void clickCell(int r, int c);
    // The window shown and active, after a run of both offices and items by office, for the keys.
    bool runActive();
    // A click of the mouse on a report cell.
    void mouseClickCell(int r, int c);
    QString drill(int r, int c);
    // Command10 stands on the current cell (column, row) and, pressed, lists that cell's figure.
    void checkButtonListsTheCell(const QPoint &current);
    // One step of the user's by the mouse through the window: "统计", "输出", "显示条件", "隐藏条件", "按单元"
    // (the room grouping), "门牌号" (the picker opened), or "列表" (a figure clicked and its button
    // pressed); false when the window did not answer it.
    bool byHand(const QString &step);

    TestDatabase m_db;
    QPointer<frm综合月报表B> m_window;
};

void MonthlyRunTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(fixture("monthly_report.sql")), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(fixture("monthly_run.sql")), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
}

void MonthlyRunTest::init() { plat::Clock::setNow(QDateTime(QDate(2024, 6, 15), QTime(9, 0))); }

void MonthlyRunTest::cleanup()
{
    plat::Modal::setHandler({});
    plat::Shell::setFileOpener({});
    delete m_window.data();
    settle();
    plat::Clock::reset();
}

frm综合月报表B *MonthlyRunTest::open()
{
    m_window = new frm综合月报表B;
    m_window->resize(1024, 768);
    m_window->show();
    waitfor::idleOrFail();
    return m_window;
}

void MonthlyRunTest::chooseOffices(const QList<int> &indexes)
{
    for (int i = 0; i < offices()->listCount(); ++i) {
        if (offices()->selected(i) != indexes.contains(i))
            offices()->setSelected(i, indexes.contains(i));
    }
}

void MonthlyRunTest::tickItems(const QStringList &keys)
{
    auto *tree = control<plat::CheckTree>(m_window, "TreeView2");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(keys.contains(tree->node(i).key()));
}

void MonthlyRunTest::run(const QList<int> &officeIndexes, const QStringList &items, int grouping)
{
    chooseOffices(officeIndexes);
    tickItems(items);
    if (grouping >= 0)
        opt("Option1", grouping)->setValue(true);
    m_window->Command1_Click();
}

void MonthlyRunTest::clickCell(int r, int c)
{
    plat::GridStore &g = m_window->reportGrid();
    g.setRow(r);
    g.setCol(c);
    m_window->MSFlexGrid1_Click();
}

bool MonthlyRunTest::runActive()
{
    open();
    QApplication::setActiveWindow(m_window);
    if (!QTest::qWaitForWindowActive(m_window))
        return false;
    run({ 0, 1 }, { "X01", "X02" }, 0);
    return true;
}

void MonthlyRunTest::mouseClickCell(int r, int c)
{
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    const QRectF cell = plat::Twips::toPixels(grid->cellRectTwips(r, c));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center().toPoint() - grid->viewport()->pos());
    QVERIFY(waitfor::idle());
}

void MonthlyRunTest::checkButtonListsTheCell(const QPoint &current)
{
    const plat::GridStore &g = m_window->reportGrid();
    auto *button = control<QPushButton>(m_window, "Command10");
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    const QRectF cell = grid->cellRectTwips(current.y(), current.x());
    QCOMPARE(TwipsPlacer::left(button), std::round(TwipsPlacer::left(grid) + cell.left()));
    QCOMPARE(TwipsPlacer::top(button), std::round(TwipsPlacer::top(grid) + cell.top()));
    QCOMPARE(TwipsPlacer::height(button), std::round(cell.height()));

    QTest::mouseClick(button, Qt::LeftButton);
    const plat::GridStore &d = detail();
    const QString figure = g.textMatrix(current.y(), current.x());
    QCOMPARE(d.textMatrix(d.rows() - 1, 1), QStringLiteral("合计"));
    QCOMPARE(d.textMatrix(d.rows() - 1, 5), figure.isEmpty() ? QStringLiteral("0.00") : figure);
}

bool MonthlyRunTest::byHand(const QString &step)
{
    const auto click = [](QWidget *c) { hand::Click(c, c->rect().center()).click(); };
    const auto shows = [this](const char *name) {
        QWidget *panel = control<QWidget>(m_window, QString::fromUtf8(name));
        return waitfor::until([panel] { return panel->isVisible(); });
    };
    if (step == u"统计") {
        click(cmd("Command1"));
        auto *status = control<plat::StatusPanels>(m_window, "StatusBar1");
        return waitfor::until([&] { return status->panelText(2) == u"统计完成" && cmd("Command1")->isEnabled(); });
    }
    if (step == u"输出") {
        click(cmd("Command13"));
        return shows("Frame3");
    }
    if (step == u"显示条件" || step == u"隐藏条件") {
        click(control<QWidget>(m_window, "Label2"));
        QWidget *frame = control<QWidget>(m_window, "Frame7");
        return waitfor::until([&] { return frame->isVisible() == (step == u"显示条件"); });
    }
    if (step == u"按单元") {
        // Rooms are offered for one office.
        chooseOffices({ 0 });
        auto *room = opt("Option1", 3);
        hand::Click(room, QPoint(6, room->height() / 2)).click();
        return waitfor::until([room] { return room->value(); });
    }
    if (step == u"门牌号") {
        click(cmd("Command5"));
        return shows("Frame2");
    }
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    const QPoint cell = plat::Twips::toPixels(grid->cellRectTwips(3, 2)).center().toPoint() - grid->viewport()->pos();
    hand::Click(grid->viewport(), cell).click();
    if (!waitfor::until([&] { return cmd("Command10")->isVisible(); }))
        return false;
    click(cmd("Command10"));
    return shows("Picture1");
}

QString MonthlyRunTest::drill(int r, int c)
{
    clickCell(r, c);
    m_window->Command10_Click();
    const plat::GridStore &d = detail();
    return d.textMatrix(d.rows() - 1, 5);
}

void MonthlyRunTest::runByOffice()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    const QList<int> cols { 0, 1, 2, 4, 7, 9, 10, 11, 14 };
    // C1: bills of the month 100 and 50 (50 collected); May's 200 collected in May; last December's 40 and
    // August's 30 collected in the month; 120 of room 101's opening balance collected in the month.
    QCOMPARE(rowTexts(g, 3, cols),
        QStringList({ "1", "[C1] 南京路商场 ", "150.00", "350.00", "50.00", "160.00", "30.00", "240.00", "250.00" }));
    QCOMPARE(rowTexts(g, 4, cols),
        QStringList({ "2", "[C2] 淮海路写字楼 ", "70.00", "70.00", "0.00", "0.00", "0.00", "0.00", "0.00" }));
    QCOMPARE(rowTexts(g, 5, cols),
        QStringList({ "3", "合计", "220.00", "420.00", "50.00", "160.00", "30.00", "240.00", "250.00" }));
    QCOMPARE(g.textMatrix(5, 28), QString());
    // Rates of the total: [17] = ([7]+[12])/[2], [18] = [14]/[4].
    QCOMPARE(g.textMatrix(5, 17), QStringLiteral("22.73%"));
    QCOMPARE(g.textMatrix(5, 18), QStringLiteral("59.52%"));

    // Both panels flipped, the grid shown, the status done, the pointer back.
    QVERIFY(control<QWidget>(m_window, "Picture6")->isHidden());
    QVERIFY(!control<QWidget>(m_window, "Frame7")->isHidden());
    QVERIFY(control<QWidget>(m_window, "Command10")->isHidden());
    QVERIFY(TwipsPlacer::height(control<QWidget>(m_window, "MSFlexGrid1")) > 0);
    QCOMPARE(control<plat::StatusPanels>(m_window, "StatusBar1")->panelText(2), QStringLiteral("统计完成"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(cmd("Command1")->isEnabled());
    QVERIFY(!m_window->isRunning());
    QCOMPARE(m_window->highlightedRow(), 0);

    // The next run flips them back.
    m_window->Command1_Click();
    QVERIFY(!control<QWidget>(m_window, "Picture6")->isHidden());
    QVERIFY(control<QWidget>(m_window, "Frame7")->isHidden());
}

void MonthlyRunTest::runByBuilding()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0 }, { "X01", "X02" }, 2);
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    const QList<int> cols { 0, 28, 2, 4, 7, 11, 14 };
    QCOMPARE(g.rows(), 7);
    // Buildings by address: 1, 2, then 4 without bills.
    QCOMPARE(rowTexts(g, 3, cols), QStringList({ "1", "1", "100.00", "300.00", "0.00", "160.00", "200.00" }));
    QCOMPARE(rowTexts(g, 4, cols), QStringList({ "2", "2", "50.00", "50.00", "50.00", "80.00", "50.00" }));
    QCOMPARE(rowTexts(g, 5, cols), QStringList({ "3", "4", "", "", "", "", "" }));
    QCOMPARE(rowTexts(g, 6, cols), QStringList({ "4", "", "150.00", "350.00", "50.00", "240.00", "250.00" }));
    QCOMPARE(g.textMatrix(6, 1), QStringLiteral("合计"));
}

void MonthlyRunTest::runsAgainToTheSameGrid()
{
    plat::MsgBoxRecorder boxes;
    open();
    chooseOffices({ 0 });
    opt("Option1", 3)->setValue(true);
    cmd("Command5")->click();
    control<plat::CheckBox>(m_window, "Check8")->setValue(1);
    run({ 0 }, { "X01", "X02" }, 3);
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    QStringList first;
    for (int r = 0; r < g.rows(); ++r)
        first << rowTexts(g, r, QList<int>({ 0, 1, 2, 4, 7, 11, 14, 17, 21, 28 })).join(u'|');
    m_window->Command1_Click();
    QStringList second;
    for (int r = 0; r < g.rows(); ++r)
        second << rowTexts(g, r, QList<int>({ 0, 1, 2, 4, 7, 11, 14, 17, 21, 28 })).join(u'|');
    QCOMPARE(second, first);
}

void MonthlyRunTest::parkingBills_data()
{
    QTest::addColumn<int>("whose");
    QTest::addColumn<QStringList>("column2");
    // Office grouping, C1 then C2: renters 300 + 150 + 60 in C1, 80 in C2; owners 400 in C1, 90 in C2.
    QTest::newRow("renters and owners") << 0 << QStringList({ "910.00", "170.00", "1080.00" });
    QTest::newRow("owners") << 1 << QStringList({ "400.00", "90.00", "490.00" });
    QTest::newRow("renters") << 2 << QStringList({ "510.00", "80.00", "590.00" });
}

void MonthlyRunTest::parkingBills()
{
    QFETCH(int, whose);
    QFETCH(QStringList, column2);
    plat::MsgBoxRecorder boxes;
    open();
    chooseOffices({ 0, 1 });
    tickItems({ "X03" });
    opt("Option3", 1)->setValue(true);
    opt("Option4", 0)->setValue(true);
    opt("Option2", whose)->setValue(true);
    m_window->Command1_Click();
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    QCOMPARE(rowTexts(g, 3, { 2 }) + rowTexts(g, 4, { 2 }) + rowTexts(g, 5, { 2 }), column2);

    // Each office's list holds the bills its figure counted.
    QCOMPARE(drill(3, 2), column2[0]);
    QCOMPARE(drill(4, 2), column2[1]);
}

void MonthlyRunTest::emptyReportTotal()
{
    // A grid of its header alone gets the total row numbered 1, empty sums and the rates of nothing.
    plat::GridStore g;
    g.setCols(29);
    g.setRows(3);
    g.setFixedRows(3);
    const int total = monthly::appendTotalRow(g);
    QCOMPARE(total, 3);
    QCOMPARE(g.textMatrix(3, 0), QStringLiteral("1"));
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("合计"));
    for (int c = 2; c <= 27; ++c)
        QCOMPARE(g.textMatrix(3, c), QString());

    // A negative sum keeps its sign; a cell that is no number counts 0.
    g.setRows(3);
    g.setRows(5);
    g.setTextMatrix(3, 2, QStringLiteral("-10.25"));
    g.setTextMatrix(4, 2, QStringLiteral("5"));
    g.setTextMatrix(3, 24, QStringLiteral("—"));
    g.setTextMatrix(4, 24, QStringLiteral("0.10"));
    g.setTextMatrix(3, 17, QStringLiteral("12.00%"));
    QCOMPARE(monthly::appendTotalRow(g), 5);
    QCOMPARE(g.textMatrix(5, 0), QStringLiteral("3"));
    QCOMPARE(g.textMatrix(5, 2), QStringLiteral("-5.25"));
    QCOMPARE(g.textMatrix(5, 3), QStringLiteral("0.00"));
    QCOMPARE(g.textMatrix(5, 24), QStringLiteral("0.10"));
    QCOMPARE(g.textMatrix(5, 17), QString());
}

void MonthlyRunTest::failedCheckLeavesTheHeader()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    clickCell(3, 2);
    QVERIFY(!control<QWidget>(m_window, "Command10")->isHidden());
    auto *status = control<plat::StatusPanels>(m_window, "StatusBar1");
    status->setPanelText(2, QStringLiteral("before"));

    tickItems({});
    m_window->Command1_Click();
    QCOMPARE(boxes.texts(), QStringList({ "请选择收费项目!" }));
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("小区（项目）"));
    QVERIFY(control<QWidget>(m_window, "Command10")->isHidden());
    QCOMPARE(status->panelText(2), QStringLiteral("before"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(cmd("Command1")->isEnabled());
    // No run stands behind the grid now: the workbook heading reads the controls.
    control<QLineEdit>(m_window, "Text1")->setText(QStringLiteral("202405"));
    QCOMPARE(m_window->workbookRequest().reportMonth, QStringLiteral("202405"));
}

void MonthlyRunTest::failingPassShowsTheBox()
{
    plat::MsgBoxRecorder boxes;
    open();
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYSZ RENAME TO WYSZ_gone")));
    run({ 0, 1 }, { "X01", "X02" }, 0);
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE WYSZ_gone RENAME TO WYSZ")));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.texts().first().contains(QStringLiteral("WYSZ")));
    QCOMPARE(boxes.calls().first().style, int(plat::mb::OkOnly));
    const plat::GridStore &g = m_window->reportGrid();
    // The bills are in, no total row, no panel flip.
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.textMatrix(3, 2), QStringLiteral("150.00"));
    QVERIFY(!control<QWidget>(m_window, "Picture6")->isHidden());
    QVERIFY(TwipsPlacer::height(control<QWidget>(m_window, "MSFlexGrid1")) > 0);
    QVERIFY(!control<QWidget>(m_window, "MSFlexGrid1")->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    for (const char *name : { "Command1", "Command13" })
        QVERIFY(cmd(name)->isEnabled());
    for (const char *name : { "Frame4", "Frame5", "Frame7" })
        QVERIFY(control<QWidget>(m_window, QString::fromUtf8(name))->isEnabled());
    QVERIFY(!m_window->isRunning());
}

void MonthlyRunTest::secondRunDuringTheRunDoesNothing()
{
    plat::MsgBoxRecorder boxes;
    open();
    chooseOffices({ 0, 1 });
    tickItems({ "X01", "X02" });
    opt("Option1", 0)->setValue(true);
    bool sawRunning = false;
    bool buttonEnabled = true;
    int rowsAfterNested = -1;
    QTimer::singleShot(0, m_window, [&] {
        sawRunning = m_window->isRunning();
        buttonEnabled = cmd("Command1")->isEnabled();
        m_window->reportGrid().setRows(3);
        m_window->Command1_Click();
        rowsAfterNested = m_window->reportGrid().rows();
    });
    m_window->Command1_Click();
    QVERIFY(sawRunning);
    QVERIFY(!buttonEnabled);
    // The queued press ran nothing: the grid it cut stayed cut until the run itself went on.
    QCOMPARE(rowsAfterNested, 3);
    QCOMPARE(m_window->reportGrid().rows(), 6);
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::closingDuringTheRunClosesAfterIt()
{
    open();
    chooseOffices({ 0, 1 });
    tickItems({ "X01", "X02" });
    opt("Option1", 0)->setValue(true);
    bool closedAtOnce = true;
    QTimer::singleShot(0, m_window, [&] { closedAtOnce = m_window->CloseForm(); });
    m_window->Command1_Click();
    QVERIFY(!closedAtOnce);
    QVERIFY(m_window);
    // The run stopped at its step: the report was not rebuilt.
    QCOMPARE(m_window->reportGrid().rows(), 3);
    QTRY_VERIFY(!m_window || m_window->isUnloaded());
}

void MonthlyRunTest::clickPaintsAndPlacesTheButton()
{
    open();
    // A header-only grid ignores clicks.
    clickCell(2, 2);
    QCOMPARE(m_window->highlightedRow(), 0);
    run({ 0, 1 }, { "X01", "X02" }, 0);
    plat::GridStore &g = m_window->reportGrid();
    auto *button = control<QWidget>(m_window, "Command10");
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");

    clickCell(3, 5);
    QCOMPARE(m_window->highlightedRow(), 3);
    QCOMPARE(g.cellBackColorAt(3, 2), plat::VbColor(0xFFC0C0));
    QCOMPARE(g.cellBackColorAt(3, 27), plat::VbColor(0xFFC0C0));
    QVERIFY(g.cellBackColorAt(3, 1) != plat::VbColor(0xFFC0C0));
    QVERIFY(!button->isHidden());
    const QRectF cell = grid->cellRectTwips(3, 5);
    QCOMPARE(TwipsPlacer::left(button), std::round(TwipsPlacer::left(grid) + cell.left()));
    QCOMPARE(TwipsPlacer::top(button), std::round(TwipsPlacer::top(grid) + cell.top()));
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.col(), 5);

    // Another row: the first gets the window colour back; a column without a list hides the button.
    for (int col : { 4, 6, 11, 17, 18, 19, 20, 23 }) {
        clickCell(4, 2);
        QVERIFY(!button->isHidden());
        clickCell(4, col);
        QVERIFY2(button->isHidden(), qPrintable(QString::number(col)));
    }
    QCOMPARE(g.cellBackColorAt(3, 2), plat::VbColor(plat::vbcolor::SysWindowBackground));
    QCOMPARE(g.cellBackColorAt(4, 2), plat::VbColor(0xFFC0C0));

    // The total row: the button goes, nothing is painted.
    clickCell(4, 2);
    clickCell(5, 2);
    QVERIFY(button->isHidden());
    QCOMPARE(m_window->highlightedRow(), 4);

    // Scrolling hides it.
    clickCell(4, 2);
    QVERIFY(!button->isHidden());
    emit grid->scrolled();
    QVERIFY(button->isHidden());
}

void MonthlyRunTest::layoutChangesHideTheButton_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("hides");
    QTest::newRow("left panel switch") << "Label6" << true;
    QTest::newRow("lower frame switch") << "Label2" << true;
    QTest::newRow("window resized") << "resize" << true;
    QTest::newRow("a column left of the cell widened") << "column" << true;
}

void MonthlyRunTest::layoutChangesHideTheButton()
{
    QFETCH(QString, change);
    QFETCH(bool, hides);
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    plat::GridStore &g = m_window->reportGrid();
    auto *button = control<QWidget>(m_window, "Command10");
    clickCell(3, 5);
    QVERIFY(waitfor::idle());
    QVERIFY(!button->isHidden());

    if (change == u"Label6")
        m_window->Label6_Click();
    else if (change == u"Label2")
        m_window->Label2_Click();
    else if (change == u"resize")
        m_window->resize(m_window->width() + 200, m_window->height() + 100);
    else if (change == u"column")
        g.setColWidth(2, g.colWidth(2) + 900);
    QVERIFY(waitfor::idle());

    QCOMPARE(button->isHidden(), hides);
}

void MonthlyRunTest::clicksOnNoFigureLeaveTheButton_data()
{
    QTest::addColumn<QList<int>>("keys"); // pressed after the figure's click
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPoint>("current"); // (column, row): where the button stands, before the click and after
    const QList<int> down { Qt::Key_Down };
    QTest::newRow("header of another figure") << QList<int>() << "header" << QPoint(5, 3);
    QTest::newRow("header, after a key") << down << "header" << QPoint(5, 4);
    QTest::newRow("ground below 合计, after a key") << down << "below" << QPoint(5, 4);
}

void MonthlyRunTest::clicksOnNoFigureLeaveTheButton()
{
    // A figure clicked (its row painted, the button on it), maybe a key that takes the button along: a
    // click on a header or on the grey ground moves neither the button nor the painted row.
    QFETCH(QList<int>, keys);
    QFETCH(QString, where);
    QFETCH(QPoint, current);
    plat::MsgBoxRecorder boxes;
    QVERIFY(runActive());
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    auto *button = control<QPushButton>(m_window, "Command10");
    hand::Click(grid->viewport(), gridplace::cell(grid, 3, 5)).click();
    QVERIFY(waitfor::until([&] { return button->isVisible(); }));
    for (int key : keys)
        QTest::keyClick(grid, Qt::Key(key));
    QVERIFY(waitfor::idle());
    QCOMPARE(QPoint(g.col(), g.row()), current);
    const QRect before = button->geometry();

    const QPoint at = where == u"header" ? gridplace::cell(grid, 2, 7) : gridplace::groundBelow(grid);
    QVERIFY(where == u"header" || gridplace::isGround(grid, at));
    QCOMPARE(m_window->childAt(grid->viewport()->mapTo(m_window, at)), grid->viewport());
    hand::Click(grid->viewport(), at).click();
    QVERIFY(waitfor::idle());

    QCOMPARE(QPoint(g.col(), g.row()), current);
    QCOMPARE(m_window->highlightedRow(), 3);
    QVERIFY(button->isVisible());
    QCOMPARE(button->geometry(), before);
    checkButtonListsTheCell(current);
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::pressedFigureTakesTheClick_data()
{
    QTest::addColumn<QPoint>("pressed"); // (column, row)
    QTest::addColumn<QString>("released"); // "(column,row)" of another cell, or "below" (the ground)
    QTest::addColumn<int>("key"); // pressed while the button is held, 0 for none
    QTest::newRow("released on its neighbour") << QPoint(2, 4) << "3,4" << 0;
    QTest::newRow("released on the row above") << QPoint(9, 4) << "9,3" << 0;
    QTest::newRow("released on the ground below") << QPoint(5, 4) << "below" << 0;
    QTest::newRow("an arrow key, released where pressed") << QPoint(2, 4) << "2,4" << int(Qt::Key_Right);
    QTest::newRow("an arrow key, released on its neighbour") << QPoint(3, 3) << "2,3" << int(Qt::Key_Down);
}

void MonthlyRunTest::pressedFigureTakesTheClick()
{
    // A figure clicked (its row painted, the button on it), then a press on another figure released
    // elsewhere, maybe with a key between that moves the current cell: the click is the pressed
    // figure's. The button, the painted row and the current cell are its, and the button lists it.
    QFETCH(QPoint, pressed);
    QFETCH(QString, released);
    QFETCH(int, key);
    plat::MsgBoxRecorder boxes;
    QVERIFY(runActive());
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    auto *button = control<QPushButton>(m_window, "Command10");
    hand::Click(grid->viewport(), gridplace::cell(grid, 3, 5)).click();
    QVERIFY(waitfor::until([&] { return button->isVisible() && m_window->highlightedRow() == 3; }));

    const QPoint to = released == u"below"
        ? gridplace::groundBelow(grid)
        : gridplace::cell(grid, released.section(u',', 1).toInt(), released.section(u',', 0, 0).toInt());
    QVERIFY(released != u"below" || gridplace::isGround(grid, to));
    hand::Click(grid->viewport(), gridplace::cell(grid, pressed.y(), pressed.x())).press();
    if (key) {
        QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
        QVERIFY(waitfor::idle());
        QVERIFY(QPoint(g.col(), g.row()) != pressed);
    }
    hand::Click(grid->viewport(), to).release();
    QVERIFY(waitfor::idle());

    QCOMPARE(QPoint(g.col(), g.row()), pressed);
    QCOMPARE(m_window->highlightedRow(), pressed.y());
    QCOMPARE(g.cellBackColorAt(pressed.y(), 2), plat::VbColor(0xFFC0C0));
    if (pressed.y() != 3)
        QCOMPARE(g.cellBackColorAt(3, 2), plat::VbColor(plat::vbcolor::SysWindowBackground));
    QVERIFY(button->isVisible());
    checkButtonListsTheCell(pressed);
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::pressedListRowTakesTheClick_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("released");
    QTest::newRow("released on the row below") << 2 << 3;
    QTest::newRow("released on the row above") << 2 << 1;
}

void MonthlyRunTest::pressedListRowTakesTheClick()
{
    // The drill-down list of a figure, a row clicked, then a press on another row released on its
    // neighbour: the pressed row is highlighted, no other.
    QFETCH(int, pressed);
    QFETCH(int, released);
    plat::MsgBoxRecorder boxes;
    QVERIFY(runActive());
    auto *list = control<plat::GridWidget>(m_window, "MSFlexGrid2");
    QCOMPARE(drill(3, 2), QStringLiteral("150.00"));
    QVERIFY(waitfor::until([&] { return list->isVisible(); }));
    const plat::GridStore &d = list->store();
    QCOMPARE(d.rows(), 4);
    const int column = 5;
    hand::Click(list->viewport(), gridplace::cell(list, 1, column)).click();
    QVERIFY(waitfor::idle());
    QCOMPARE(d.selection(), plat::GridArea({ 1, 0, 1, d.cols() - 1 }));

    hand::Click(list->viewport(), gridplace::cell(list, pressed, column)).press();
    hand::Click(list->viewport(), gridplace::cell(list, released, column)).release();
    QVERIFY(waitfor::idle());
    QCOMPARE(d.selection(), plat::GridArea({ pressed, 0, pressed, d.cols() - 1 }));
    QCOMPARE(d.row(), pressed);
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::keyboardMovesTheButton_data()
{
    QTest::addColumn<QPoint>("clicked"); // (column, row)
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<bool>("shown");
    const QList<int> down { Qt::Key_Down };
    const QList<int> right { Qt::Key_Right };
    QTest::newRow("down onto a figure") << QPoint(5, 3) << down << false << QPoint(5, 4) << true;
    QTest::newRow("right onto a figure") << QPoint(2, 3) << right << false << QPoint(3, 3) << true;
    QTest::newRow("home onto the first figure")
        << QPoint(9, 4) << QList<int> { Qt::Key_Home } << false << QPoint(2, 4) << true;
    QTest::newRow("from a column without a list onto a figure")
        << QPoint(6, 3) << QList<int> { Qt::Key_Left } << false << QPoint(5, 3) << true;
    QTest::newRow("onto a column without a list") << QPoint(5, 3) << right << false << QPoint(6, 3) << false;
    QTest::newRow("left onto a column without a list")
        << QPoint(5, 4) << QList<int> { Qt::Key_Left } << false << QPoint(4, 4) << false;
    QTest::newRow("down onto the total row") << QPoint(5, 4) << down << false << QPoint(5, 5) << false;
    // Column 16 lies out of view: the grid scrolls sideways to it, and the button goes with the cell.
    QList<int> across;
    for (int c = 2; c < 16; ++c)
        across << Qt::Key_Right;
    QTest::newRow("across, the grid scrolling") << QPoint(2, 3) << across << false << QPoint(16, 3) << true;
    // The detail list lies over the grid: no click reaches the cell there.
    QTest::newRow("under the open list") << QPoint(5, 3) << down << true << QPoint(5, 4) << false;
}

void MonthlyRunTest::keyboardMovesTheButton()
{
    QFETCH(QPoint, clicked);
    QFETCH(QList<int>, keys);
    QFETCH(bool, listOpen);
    QFETCH(QPoint, current);
    QFETCH(bool, shown);
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    auto *button = control<QPushButton>(m_window, "Command10");
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    clickCell(clicked.y(), clicked.x());
    if (listOpen) {
        m_window->Command10_Click();
        QVERIFY(!control<QWidget>(m_window, "Picture1")->isHidden());
    }
    QVERIFY(waitfor::idle());
    const bool scrolls = !grid->colIsVisible(current.x());

    for (int key : keys)
        QTest::keyClick(grid, Qt::Key(key));
    QVERIFY(waitfor::idle());

    QCOMPARE(g.row(), current.y());
    QCOMPARE(g.col(), current.x());
    QVERIFY(!scrolls || grid->leftCol() > 2);
    // Only a click paints a row.
    QCOMPARE(m_window->highlightedRow(), clicked.y());
    QCOMPARE(button->isHidden(), !shown);
    if (!shown)
        return;
    QVERIFY(grid->rect().contains(plat::Twips::toPixels(grid->cellRectTwips(current.y(), current.x())).center().toPoint()));

    // Pressed, it lists the figure it stands on.
    checkButtonListsTheCell(current);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::keysDuringTheListMoveTheButtonAfter_data()
{
    QTest::addColumn<QPoint>("pressed"); // (column, row)
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<bool>("shown");
    // The list opens over the grid: no click reaches the new cell there.
    QTest::newRow("list made, down") << QPoint(2, 3) << int(Qt::Key_Down) << false << QPoint(2, 4) << false;
    // The list ends by its error box: the grid stays in view and the button goes with the cell.
    QTest::newRow("list refused, down") << QPoint(2, 3) << int(Qt::Key_Down) << true << QPoint(2, 4) << true;
    QTest::newRow("list refused, right") << QPoint(2, 3) << int(Qt::Key_Right) << true << QPoint(3, 3) << true;
    QTest::newRow("list refused, onto a column without a list")
        << QPoint(5, 3) << int(Qt::Key_Right) << true << QPoint(6, 3) << false;
    QTest::newRow("list refused, onto the total row")
        << QPoint(2, 4) << int(Qt::Key_Down) << true << QPoint(2, 5) << false;
}

void MonthlyRunTest::keysDuringTheListMoveTheButtonAfter()
{
    QFETCH(QPoint, pressed);
    QFETCH(int, key);
    QFETCH(bool, refused);
    QFETCH(QPoint, current);
    QFETCH(bool, shown);
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    auto *button = control<QPushButton>(m_window, "Command10");
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    auto *panel = control<QWidget>(m_window, "Picture1");
    clickCell(pressed.y(), pressed.x());
    QVERIFY(waitfor::idle());
    QVERIFY(!button->isHidden());

    if (refused)
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupSFXM_gone")));
    // The key arrives while the list is being made, at its first turn of the message loop.
    bool sentWhileRunning = false;
    QTimer::singleShot(0, m_window, [&] {
        sentWhileRunning = m_window->isRunning();
        QTest::keyClick(grid, Qt::Key(key));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    if (refused)
        QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM_gone RENAME TO SetupSFXM")));
    QVERIFY(sentWhileRunning);
    QCOMPARE(boxes.calls().size(), refused ? 1 : 0);
    QCOMPARE(panel->isHidden(), refused);
    QCOMPARE(g.row(), current.y());
    QCOMPARE(g.col(), current.x());
    if (!refused) {
        // The list is the pressed figure's; the button does not stay on a cell other than the current one.
        const plat::GridStore &d = detail();
        QCOMPARE(d.textMatrix(d.rows() - 1, 5), g.textMatrix(pressed.y(), pressed.x()));
        m_window->Command12_Click();
    }
    QVERIFY(waitfor::idle());
    QVERIFY(!m_window->isRunning());

    QCOMPARE(button->isHidden(), !shown);
    if (!shown)
        return;

    // Pressed again, it lists the figure it now stands on.
    boxes.clear();
    checkButtonListsTheCell(current);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::clickLeavesTheKeysToTheGrid()
{
    QVERIFY(runActive());
    plat::GridStore &g = m_window->reportGrid();
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    auto *button = control<QWidget>(m_window, "Command10");
    // The bottom bar's 输出 has the focus, as after the run.
    cmd("Command13")->setFocus();
    QCOMPARE(QApplication::focusWidget(), cmd("Command13"));

    // A click on a figure, as the mouse gives it.
    mouseClickCell(3, 5);
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.col(), 5);
    QCOMPARE(m_window->highlightedRow(), 3);
    QVERIFY(!button->isHidden());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));

    // The keys go on to the grid: the arrows move its cell, Enter presses no button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(waitfor::idle());
    QCOMPARE(g.row(), 4);
    QVERIFY(control<QWidget>(m_window, "Frame3")->isHidden());
    QVERIFY(control<QWidget>(m_window, "Picture1")->isHidden());
}

void MonthlyRunTest::closedListGivesTheKeysBack()
{
    QVERIFY(runActive());
    plat::GridStore &g = m_window->reportGrid();
    auto *grid = control<plat::GridWidget>(m_window, "MSFlexGrid1");
    auto *panel = control<QWidget>(m_window, "Picture1");
    auto *status = control<plat::StatusPanels>(m_window, "StatusBar1");

    // The list of a figure, by the mouse, then closed by the mouse on 关闭.
    mouseClickCell(3, 2);
    QTest::mouseClick(cmd("Command10"), Qt::LeftButton);
    QVERIFY(waitfor::idle());
    QVERIFY(!panel->isHidden());
    const QString statusText = status->panelText(2);
    QTest::mouseClick(cmd("Command12"), Qt::LeftButton);
    QVERIFY(waitfor::idle());
    QVERIFY(panel->isHidden());

    // The arrows, typed on the window, move the report's current cell at once.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Down);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Right);
    QVERIFY(waitfor::idle());
    QCOMPARE(g.row(), 4);
    QCOMPARE(g.col(), 3);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    // The status and the conditions stay as the list left them.
    QCOMPARE(status->panelText(2), statusText);
    for (const char *frame : { "Frame4", "Frame5", "Frame7" })
        QVERIFY2(!control<QWidget>(m_window, QString::fromUtf8(frame))->isEnabled(), frame);
}

void MonthlyRunTest::newListStartsAtItsFirstColumn()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    // A narrow window: the list is wider than its panel.
    m_window->resize(640, 600);
    QVERIFY(waitfor::idle());
    auto *list = control<plat::GridWidget>(m_window, "MSFlexGrid2");
    QCOMPARE(drill(3, 2), QStringLiteral("150.00"));
    QVERIFY(waitfor::idle());
    // The user scrolls the list sideways to its dates.
    list->setLeftCol(list->store().cols() - 1);
    QVERIFY(waitfor::idle());
    QVERIFY2(list->leftCol() > 2, "the list is too narrow to scroll");
    QVERIFY(!list->colIsVisible(1));

    m_window->Command12_Click();
    QCOMPARE(drill(4, 2), QStringLiteral("70.00"));
    QVERIFY(waitfor::idle());
    QCOMPARE(list->leftCol(), 1);
    QVERIFY(list->colIsVisible(1));
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::drillDownListsTheFigure_data()
{
    QTest::addColumn<int>("grouping");
    QTest::newRow("office") << 0;
    QTest::newRow("building") << 2;
    QTest::newRow("room") << 3;
}

void MonthlyRunTest::drillDownListsTheFigure()
{
    QFETCH(int, grouping);
    plat::MsgBoxRecorder boxes;
    open();
    if (grouping == 3) {
        chooseOffices({ 0 });
        opt("Option1", 3)->setValue(true);
        cmd("Command5")->click();
        control<plat::CheckBox>(m_window, "Check8")->setValue(1);
    }
    run(grouping == 0 ? QList<int>({ 0, 1 }) : QList<int>({ 0 }), { "X01", "X02" }, grouping);
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    const int total = g.rows() - 1;
    for (int r = 3; r < total; ++r) {
        for (int c = 2; c <= 27; ++c) {
            if (!monthly::isDetailColumn(c))
                continue;
            // Columns 22 and 26 count opening balances their lists leave out: rows of room 101 differ.
            const bool balance = QStringList({ "C1", "1", "101" }).contains(g.textMatrix(r, 28));
            if (balance && (c == 22 || c == 26))
                continue;
            const QString cell = g.textMatrix(r, c);
            const QString expected = cell.isEmpty() ? QStringLiteral("0.00") : cell;
            const QString listed = drill(r, c);
            QVERIFY2(listed == expected && boxes.texts().isEmpty(),
                qPrintable(QStringLiteral("row %1 col %2: %3 for %4 %5")
                               .arg(r)
                               .arg(c)
                               .arg(listed, expected, boxes.texts().join(u'/'))));
        }
    }
}

void MonthlyRunTest::drillDownFollowsTheRun()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    // The month and grouping change after the run: the list is still the run's.
    control<QLineEdit>(m_window, "Text1")->setText(QStringLiteral("202405"));
    opt("Option1", 2)->setValue(true);
    QCOMPARE(drill(3, 2), QStringLiteral("150.00"));
    const plat::GridStore &d = detail();
    QCOMPARE(d.rows(), 4);
    QCOMPARE(d.textMatrix(0, 1), QStringLiteral("地址/车位               "));
    // By item, then month: C1's bills 100 (item 01, 南京路10弄1号101 甲公司) and 50 (item 01, 南京路3号201).
    QCOMPARE(rowTexts(d, 1, { 0, 1, 3, 4, 5, 6 }),
        QStringList({ "1", "南京路10弄1号101 甲公司", "202406", "物业管理费", "100.00", "" }));
    QCOMPARE(rowTexts(d, 2, { 0, 1, 3, 4, 5, 6 }),
        QStringList({ "2", "南京路3号201 ", "202406", "物业管理费", "50.00", "2024-06-03 10:00:00" }));
    QCOMPARE(rowTexts(d, 3, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }),
        QStringList({ "3", "合计", "合计", "合计", "合计", "150.00", "50.00", "0.00", "0.00", "0.00", "0.00" }));
    // Even rows are shaded in columns 2 to 10, the total never.
    QCOMPARE(d.cellBackColorAt(2, 2), plat::vbcolor::rgb(208, 218, 250));
    QCOMPARE(d.cellBackColorAt(2, 10), plat::vbcolor::rgb(208, 218, 250));
    QVERIFY(d.cellBackColorAt(2, 1) != plat::vbcolor::rgb(208, 218, 250));
    QVERIFY(d.cellBackColorAt(1, 2) != plat::vbcolor::rgb(208, 218, 250));
    QVERIFY(d.mergeCol(1) && d.mergeCol(2) && d.mergeRow(3));
    QCOMPARE(d.mergedArea(3, 1), plat::GridArea({ 3, 1, 3, 4 }));

    // The panel is over the grid, the conditions are locked until the left panel's switch.
    auto *panel = control<QWidget>(m_window, "Picture1");
    auto *grid = control<QWidget>(m_window, "MSFlexGrid1");
    QVERIFY(!panel->isHidden());
    QCOMPARE(TwipsPlacer::left(panel), TwipsPlacer::left(grid));
    QCOMPARE(TwipsPlacer::width(control<QWidget>(m_window, "MSFlexGrid2")), TwipsPlacer::width(panel) - 100);
    for (const char *name : { "Frame4", "Frame5", "Frame7" })
        QVERIFY(!control<QWidget>(m_window, QString::fromUtf8(name))->isEnabled());
    QVERIFY(cmd("Command1")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    m_window->Command12_Click();
    QVERIFY(panel->isHidden());
    QVERIFY(!control<QWidget>(m_window, "Frame4")->isEnabled());
    m_window->Label6_Click();
    QVERIFY(control<QWidget>(m_window, "Frame4")->isEnabled());

    // The workbook too names and heads the run's month.
    QCOMPARE(m_window->workbookRequest().reportMonth, QStringLiteral("202406"));
    QCOMPARE(m_window->workbookRequest().groupingCaption, QStringLiteral("小区（项目）"));
    QCOMPARE(m_window->workbookRequest().itemNames, QStringLiteral("物业管理费、租金"));
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::drillDownRowsAndOrder()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0 }, { "X01", "X02" }, 0);
    // Opening balances behind column 9: the bill of last December, then room 101's balance.
    QCOMPARE(drill(3, 9), QStringLiteral("160.00"));
    const plat::GridStore &d = detail();
    QCOMPARE(d.rows(), 4);
    QCOMPARE(rowTexts(d, 1, { 3, 5 }), QStringList({ "202312", "40.00" }));
    QCOMPARE(rowTexts(d, 2, { 3, 4, 5 }), QStringList({ "期初", "物业管理费", "120.00" }));
    QVERIFY(d.cellBackColorAt(2, 2) != plat::vbcolor::rgb(208, 218, 250));
    // S2 counts the bill collected; the balance has no dates.
    QCOMPARE(d.textMatrix(3, 6), QStringLiteral("40.00"));

    // Collections of the year, room 101 first: by item then month, last December's fee before November's
    // rent; by month the other way round.
    QCOMPARE(drill(3, 24), QStringLiteral("465.00"));
    QStringList byItem;
    for (int r = 1; r < d.rows() - 1; ++r)
        byItem << d.textMatrix(r, 3) + QLatin1Char(' ') + d.textMatrix(r, 4);
    opt("Option5", 0)->setValue(true);
    QCOMPARE(drill(3, 24), QStringLiteral("465.00"));
    QStringList byMonth;
    for (int r = 1; r < d.rows() - 1; ++r)
        byMonth << d.textMatrix(r, 3) + QLatin1Char(' ') + d.textMatrix(r, 4);
    QCOMPARE(byItem.mid(0, 3), QStringList({ "202312 物业管理费", "202311 租金", "202405 租金" }));
    QCOMPARE(byMonth.mid(0, 3), QStringList({ "202311 租金", "202312 物业管理费", "202405 租金" }));
    QCOMPARE(boxes.texts(), QStringList());

    // Selecting a list row selects it across.
    plat::GridStore &dd = detail();
    dd.setRow(1);
    dd.setCol(3);
    m_window->MSFlexGrid2_Click();
    QCOMPARE(dd.col(), 0);
    QCOMPARE(dd.colSel(), 10);
}

void MonthlyRunTest::parkingDrillDowns()
{
    plat::MsgBoxRecorder boxes;
    open();
    chooseOffices({ 0, 1 });
    tickItems({ "X03" });
    opt("Option3", 1)->setValue(true);
    opt("Option2", 0)->setValue(true);

    // Garages of two offices: each lists its own renters and owners, whatever office comes first.
    opt("Option4", 1)->setValue(true);
    m_window->Command1_Click();
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(rowTexts(g, 3, { 28, 2 }) + rowTexts(g, 4, { 28, 2 }) + rowTexts(g, 5, { 28, 2 }),
        QStringList({ "2", "60.00", "1", "850.00", "3", "170.00" }));
    for (int r = 3; r <= 5; ++r)
        QCOMPARE(drill(r, 2), g.textMatrix(r, 2));
    QCOMPARE(detail().textMatrix(1, 1), QStringLiteral("[G1] B01"));
    QCOMPARE(detail().textMatrix(2, 1), QStringLiteral("[G1] B02 孙八 [产权人]"));

    // Registrations with the owners' rows after them; the owner whose id equals registration 5 lists
    // his own bill only.
    opt("Option4", 2)->setValue(true);
    auto *garages = control<plat::ListBox>(m_window, "List3");
    for (int i = 0; i < garages->listCount(); ++i)
        garages->setSelected(i, true);
    m_window->Command1_Click();
    QCOMPARE(boxes.texts(), QStringList());
    QStringList keys;
    for (int r = 3; r < g.rows() - 1; ++r) {
        keys << g.textMatrix(r, 28);
        const QString cell = g.textMatrix(r, 2);
        QCOMPARE(drill(r, 2), cell.isEmpty() ? QStringLiteral("0.00") : cell);
    }
    QVERIFY(keys.contains(QStringLiteral("P5")));
    const int owner = 3 + int(keys.indexOf(QStringLiteral("P5")));
    QCOMPARE(drill(owner, 2), QStringLiteral("400.00"));
    QCOMPARE(detail().rows(), 3);
    QCOMPARE(detail().textMatrix(1, 1), QStringLiteral("[G1] A02 钱七 |沪B999 [产权人]"));
    const int renter = 3 + int(keys.indexOf(QStringLiteral("5")));
    QCOMPARE(drill(renter, 2), QStringLiteral("300.00"));
    // A registration without a space is captioned as its row.
    const int noSpace = 3 + int(keys.indexOf(QStringLiteral("6")));
    drill(noSpace, 2);
    QCOMPARE(detail().textMatrix(1, 1), QStringLiteral("[G1] 非固定6 赵六"));
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::drillDownFailureAndClosing()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    QCOMPARE(drill(3, 2), QStringLiteral("150.00"));
    auto *panel = control<QWidget>(m_window, "Picture1");
    m_window->Command12_Click();

    // A statement the database refuses: its description, the window usable, the panel as it was.
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupSFXM_gone")));
    clickCell(4, 2);
    m_window->Command10_Click();
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM_gone RENAME TO SetupSFXM")));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.texts().first().contains(QStringLiteral("SetupSFXM")));
    QVERIFY(panel->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!m_window->isRunning());
    QVERIFY(cmd("Command1")->isEnabled());
    QVERIFY(cmd("Command13")->isEnabled());
    // The frames stay as the first list left them.
    QVERIFY(!control<QWidget>(m_window, "Frame4")->isEnabled());

    // A second press during the list's message loop does nothing; closing then waits for the list.
    int nestedRows = -1;
    QTimer::singleShot(0, m_window, [&] {
        detail().setRows(1);
        m_window->Command10_Click();
        nestedRows = detail().rows();
        QVERIFY(!m_window->CloseForm());
    });
    m_window->Command10_Click();
    QCOMPARE(nestedRows, 1);
    QVERIFY(m_window);
    QTRY_VERIFY(!m_window || m_window->isUnloaded());
    QCOMPARE(boxes.calls().size(), 1);
}

void MonthlyRunTest::progressBarShowsTheLastReport_data()
{
    QTest::addColumn<bool>("parking");
    QTest::addColumn<QList<QPoint>>("cells");
    // Daily charges end on the opening balances; C1's column 24 lists its balances after its bills.
    QTest::addRow("daily by office") << false << QList<QPoint>({ { 24, 3 }, { 2, 3 }, { 2, 4 } });
    QTest::addRow("parking renters and owners") << true << QList<QPoint>({ { 2, 3 }, { 2, 4 } });
}

void MonthlyRunTest::progressBarShowsTheLastReport()
{
    // However seldom the bar is drawn during a run or a list, it ends on the last value reported.
    QFETCH(bool, parking);
    QFETCH(QList<QPoint>, cells);
    plat::MsgBoxRecorder boxes;
    open();
    if (parking) {
        chooseOffices({ 0, 1 });
        tickItems({ "X03" });
        opt("Option3", 1)->setValue(true);
        opt("Option4", 0)->setValue(true);
        opt("Option2", 0)->setValue(true);
        m_window->Command1_Click();
    } else {
        run({ 0, 1 }, { "X01", "X02" }, 0);
    }
    QCOMPARE(boxes.texts(), QStringList());

    // The same passes without the window report the same steps.
    plat::GridStore grid;
    grid.setCols(monthly::MonthlyFigureEngine::ColumnCount);
    grid.setRows(3);
    grid.setFixedRows(3);
    LastProgress reported;
    monthly::MonthlyFigureEngine engine(grid, m_window->reportLists(), reported, db::DbConnection());
    for (const db::SqlText &bills : monthly::runBillStatements(m_window->reportLists(), db::DbConnection().dialect()))
        engine.统计New(bills);
    engine.期初统计();
    auto *bar = control<QProgressBar>(m_window, "ProgressBar1");
    QCOMPARE(reported.last.size(), 3);
    QCOMPARE(shown(bar), reported.last);

    // A list ends on its last opening balance, else on its last bill.
    for (const QPoint &cell : cells) {
        const QList<int> before = shown(bar);
        drill(cell.y(), cell.x());
        const plat::GridStore &d = detail();
        int balances = 0;
        for (int r = 1; r < d.rows() - 1; ++r)
            balances += d.textMatrix(r, 3) == QStringLiteral("期初") ? 1 : 0;
        const int bills = d.rows() - 2 - balances;
        const QList<int> last = balances > 0 ? QList<int>({ 0, balances, balances })
            : bills > 0                      ? QList<int>({ 0, bills, bills })
                                             : before;
        QCOMPARE(shown(bar), last);
    }
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::blockAndNatureDrillDowns()
{
    plat::MsgBoxRecorder boxes;
    open();
    // Street blocks list the contract bills of their buildings: 一街坊 holds buildings 1 and 2.
    run({ 0 }, { "X01", "X02" }, 1);
    QCOMPARE(boxes.texts(), QStringList());
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.textMatrix(3, 28), QStringLiteral("1"));
    QCOMPARE(drill(3, 2), QStringLiteral("150.00"));
    QCOMPARE(g.textMatrix(4, 28), QStringLiteral("2"));
    QCOMPARE(drill(4, 2), QStringLiteral("50.00"));

    // A nature row lists the bills of every nature of the chosen offices.
    chooseOffices({ 0, 1 });
    opt("Option1", 0)->setValue(true);
    opt("Option6", 1)->setValue(true);
    m_window->Command1_Click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(drill(3, 2), QStringLiteral("220.00"));
    QCOMPARE(drill(4, 2), QStringLiteral("220.00"));

    // An item row lists that item's bills.
    opt("Option6", 2)->setValue(true);
    m_window->Command1_Click();
    QCOMPARE(g.textMatrix(3, 28), QStringLiteral("01"));
    QCOMPARE(drill(3, 2), g.textMatrix(3, 2));
    QCOMPARE(boxes.texts(), QStringList());
}

void MonthlyRunTest::dailyWithoutGroupingKeepsTheHeader()
{
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0 }, { "X01", "X02" }, 2);
    QCOMPARE(m_window->reportGrid().textMatrix(1, 1), QStringLiteral("门牌号"));
    // Unchoosing every office unchooses the office grouping; an office chosen again leaves none chosen.
    opt("Option1", 0)->setValue(true);
    chooseOffices({});
    chooseOffices({ 0 });
    for (int i = 0; i < 4; ++i)
        QVERIFY(!opt("Option1", i)->value());
    auto *status = control<plat::StatusPanels>(m_window, "StatusBar1");
    status->setPanelText(2, QStringLiteral("before"));
    m_window->Command1_Click();
    QCOMPARE(m_window->reportGrid().rows(), 3);
    QCOMPARE(m_window->reportGrid().textMatrix(1, 1), QStringLiteral("门牌号"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(status->panelText(2), QStringLiteral("before"));
    QVERIFY(!m_window->isRunning());
}

void MonthlyRunTest::exportOffersTheDetailList()
{
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    drill(3, 2);
    QStringList seen;
    plat::Modal::setHandler([&](QDialog &dialog) {
        auto &form = static_cast<frmToExcel &>(dialog);
        const plat::GridStore &chooser = form.Grid1->store();
        int marked = 0;
        for (int c = 0; c < chooser.cols(); ++c)
            marked += chooser.textMatrix(1, c) == QStringLiteral("√") ? 1 : 0;
        seen << QString::number(chooser.cols()) << QString::number(marked) << chooser.textMatrix(0, 5)
             << form.Text1[1]->text() << form.Text1[2]->text() << form.tag();
        return 0;
    });
    m_window->Command11_Click();
    QCOMPARE(seen, QStringList({ "11", "11", "金额     ", "详细列表", " 详细列表", "统计日期：2024-06-15" }));
}

void MonthlyRunTest::workbookFromTheWindow()
{
    plat::MsgBoxRecorder boxes;
    QTemporaryDir dir;
    open();
    auto *frame = control<QWidget>(m_window, "Frame3");
    auto *path = control<QLineEdit>(m_window, "Text2");
    m_window->Command13_Click();
    QVERIFY(!frame->isHidden());
    auto *grid = control<QWidget>(m_window, "MSFlexGrid1");
    QCOMPARE(TwipsPlacer::left(frame),
        std::round(TwipsPlacer::left(grid) + (TwipsPlacer::width(grid) - TwipsPlacer::width(frame)) / 2));

    // No path: the message, the panel stays.
    m_window->Command8_Click();
    QCOMPARE(boxes.texts(), QStringList({ "请输入输出文件名" }));
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    QVERIFY(!frame->isHidden());

    // The dialog: a cancel keeps the path, a name replaces it; the filter offers workbooks.
    QString filter;
    plat::FileDialog::setAnswerer([&](const plat::FileDialogCall &call) {
        filter = call.filter;
        return QString();
    });
    path->setText(QStringLiteral("kept"));
    m_window->Command3_Click();
    QCOMPARE(path->text(), QStringLiteral("kept"));
    QCOMPARE(filter, QStringLiteral("Excel文件 (*.xlsx)"));
    const QString file = dir.filePath(QStringLiteral("月报.xlsx"));
    plat::FileDialog::setAnswerer([&](const plat::FileDialogCall &) { return file; });
    m_window->Command3_Click();
    plat::FileDialog::setAnswerer({});
    QCOMPARE(path->text(), file);

    run({ 0, 1 }, { "X01", "X02" }, 0);
    boxes.clear();
    control<QLineEdit>(m_window, "Text1")->setText(QStringLiteral("202401"));
    opt("Option1", 2)->setValue(true);
    control<QLineEdit>(m_window, "Text3(0)")->setText(QStringLiteral("标题"));
    m_window->Command8_Click();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(frame->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    {
        xlsx::Workbook book = xlsx::Workbook::openOrCreate(file);
        // The run's month names the sheet and heads it, its grouping heads the rows, whatever the controls
        // say now.
        QCOMPARE(book.sheetNames(), QStringList({ "Sheet1", "202406实收" }));
        xlsx::Worksheet &ws = book.sheet(1);
        QCOMPARE(ws.text({ 1, 1 }), QStringLiteral("标题"));
        QCOMPARE(ws.text({ 4, 3 }), QStringLiteral("2024年06月"));
        QCOMPARE(ws.text({ 6, 2 }), QStringLiteral("小区（项目）"));
        QCOMPARE(ws.text({ 4, 26 }), QStringLiteral("统01-2表"));
        QCOMPARE(ws.text({ 11, 2 }), QStringLiteral("合计"));
        QCOMPARE(ws.number({ 11, 3 }), 220.0);
    }

    // A failure: the box with number and description, the panel open, the file as it was.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    m_window->Command13_Click();
    path->setText(dir.filePath(QStringLiteral("none/月报.xlsx")));
    m_window->Command8_Click();
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().style, int(plat::mb::Critical));
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    QVERIFY(boxes.texts().first().contains(u' '));
    QVERIFY(!frame->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);

    m_window->Command7_Click();
    QVERIFY(frame->isHidden());
}

void MonthlyRunTest::panelBroughtToTheFrontStaysInFront_data()
{
    QTest::addColumn<QStringList>("steps");
    // Controls whose place two of the floating panels share, and the panel a click there reaches.
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QString>("front");
    const QStringList excel { "Text3(0)", "Check1", "Command8", "Command7" };
    // The run hides the conditions the user showed for it, and shows them when they were hidden.
    const QStringList shown { "显示条件", "统计" };
    QTest::newRow("the conditions shown over the Excel frame")
        << shown + QStringList { "输出", "显示条件" } << excel << "Frame3";
    QTest::newRow("the run's switch showing the conditions over the Excel frame")
        << QStringList { "输出", "统计" } << excel << "Frame3";
    QTest::newRow("the conditions shown over the open list")
        << shown + QStringList { "列表", "显示条件" } << QStringList { "Text1", "Command2" } << "Picture1";
    QTest::newRow("the list over the Excel frame, the conditions shown")
        << shown + QStringList { "输出", "显示条件", "列表" } << QStringList { "Text2", "Command3" } << "Picture1";
    QTest::newRow("the Excel frame over the open list") << shown + QStringList { "列表", "输出" } << excel << "Frame3";
    // The picker opened over the conditions, which are then hidden and shown again.
    const QStringList picker { "显示条件", "按单元", "门牌号", "隐藏条件", "显示条件" };
    QTest::newRow("the conditions shown again under the picker") << picker << QStringList { "TreeView1" } << "Frame2";
}

void MonthlyRunTest::panelBroughtToTheFrontStaysInFront()
{
    // What the user sees of the window's floating panels: the one the window last brought to the front
    // stays over those shown after it, its controls whole under the pointer.
    QFETCH(QStringList, steps);
    QFETCH(QStringList, places);
    QFETCH(QString, front);
    plat::MsgBoxRecorder boxes;
    open();
    // Low enough for the Excel frame, laid in the middle of the report, to reach down to the conditions.
    m_window->setClientSizeTwips(11400, 7200);
    QVERIFY(waitfor::idle());
    chooseOffices({ 0, 1 });
    tickItems({ "X01", "X02" });
    for (const QString &step : std::as_const(steps))
        QVERIFY2(byHand(step), qPrintable(step));
    QCOMPARE(boxes.texts(), QStringList());

    QList<QWidget *> panels;
    for (const char *name : { "Frame2", "Frame3", "Frame7", "Picture1" }) {
        QWidget *panel = control<QWidget>(m_window, QString::fromUtf8(name));
        if (panel->isVisible())
            panels << panel;
    }
    QStringList wrong;
    for (const QString &name : std::as_const(places)) {
        const QWidget *place = control<QWidget>(m_window, name);
        const QPoint at = place->mapTo(m_window, place->rect().center());
        const auto under = std::count_if(
            panels.cbegin(), panels.cend(), [&](const QWidget *p) { return p->geometry().contains(at); });
        QVERIFY2(under >= 2, qPrintable(name + QStringLiteral(": no two panels share its place")));
        const QWidget *reached = m_window->childAt(at);
        while (reached && reached->parentWidget() != m_window)
            reached = reached->parentWidget();
        if (!reached || reached->objectName() != front)
            wrong << QStringLiteral("%1: a click reaches %2").arg(name, reached ? reached->objectName() : "nothing");
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void MonthlyRunTest::failedOutputReadsWhole()
{
    QTemporaryDir dir;
    // A name of 300 characters without a place to break it.
    const QString file = dir.filePath(QStringLiteral("monthly_report_").repeated(20) + QStringLiteral(".xlsx"));
    // The reason the system gives for the name, in its own words.
    QFile probe(file);
    QVERIFY(!probe.open(QIODevice::WriteOnly));
    const QString reason = probe.errorString();
    QVERIFY(!reason.isEmpty());

    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    m_window->Command13_Click();
    control<QLineEdit>(m_window, "Text2")->setText(file);

    QRect box;
    QRect screen;
    QString text;
    QRect label;
    QStringList cut;
    ModalWait<QMessageBox> wait([&](QMessageBox *b) {
        box = b->frameGeometry();
        screen = b->screen()->availableGeometry();
        if (auto *l = b->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            text = l->text();
            label = QRect(l->mapTo(b, QPoint(0, 0)), l->size());
            // Every line as the label lays its text out at its width and font.
            QTextLayout layout(l->text(), l->font());
            QTextOption option;
            option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
            layout.setTextOption(option);
            const int width = l->contentsRect().width();
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                if (line.naturalTextWidth() > width)
                    cut << l->text().mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
            if (layout.boundingRect().height() > l->contentsRect().height())
                cut << QStringLiteral("(the label is too low for its lines)");
        }
        b->accept();
    });
    cmd("Command8")->click();
    QVERIFY2(wait.answered(), qPrintable(wait.why()));

    // The path still reads as the path chosen, its folder and its ending, and the reason after it.
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(dir.path() + u'/') && text.contains(QStringLiteral(".xlsx")), qPrintable(text));
    QVERIFY2(screen.contains(box),
        qPrintable(QStringLiteral("box %1 on a screen area %2").arg(rectText(box), rectText(screen))));
    QVERIFY(QRect(QPoint(0, 0), box.size()).contains(label));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
    // The output failed: the panel stays for another name.
    QVERIFY(!control<QWidget>(m_window, "Frame3")->isHidden());
    QVERIFY(!QApplication::overrideCursor());
}

void MonthlyRunTest::workbookFiguresAreNumbers()
{
    QVERIFY2(QFile::exists(OpenpyxlProbe::Python), "Debian's /usr/bin/python3 with python3-openpyxl is needed");
    QTemporaryDir dir;
    // A workbook whose first sheet sums the amounts of the report rows above the total (C9:C10).
    const QString file = dir.filePath(QStringLiteral("月报.xlsx"));
    QVERIFY(
        OpenpyxlProbe::run({ QStringLiteral("summed"), file, QStringLiteral("202406实收"), QStringLiteral("C9:C10") }));
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    m_window->Command13_Click();
    control<QLineEdit>(m_window, "Text2")->setText(file);
    m_window->Command8_Click();
    QCOMPARE(boxes.texts(), QStringList());

    // Every figure a number equal to the grid's text, in the format that shows that text; names,
    // numbers of rows and "—" stay texts.
    const plat::GridStore &g = m_window->reportGrid();
    QCOMPARE(g.rows(), 6);
    const QJsonObject cells = OpenpyxlProbe::cells(
        OpenpyxlProbe::read(file, { QStringLiteral("202406实收") }), QStringLiteral("202406实收"));
    static const QRegularExpression figure(QStringLiteral("^-?[0-9]+\\.[0-9]{2}%?$"));
    int amounts = 0;
    int rates = 0;
    for (int r = 3; r < g.rows(); ++r) {
        for (int c = 0; c <= 27; ++c) {
            const QString a1 = xlsx::CellRef { r + 6, c + 1 }.toA1();
            const QJsonObject cell = cells.value(a1).toObject();
            const QString text = g.textMatrix(r, c);
            if (c < 2 || !figure.match(text).hasMatch()) {
                QCOMPARE(cell.value(QStringLiteral("type")).toString(), QStringLiteral("s"));
                QCOMPARE(cell.value(QStringLiteral("value")).toString(), text);
                continue;
            }
            QVERIFY2(cell.value(QStringLiteral("type")).toString() == u"n", qPrintable(a1 + u' ' + text));
            const double v = cell.value(QStringLiteral("value")).toDouble();
            if (text.endsWith(u'%')) {
                ++rates;
                QCOMPARE(cell.value(QStringLiteral("format")).toString(), QStringLiteral("0.00%"));
                QCOMPARE(QString::number(v * 100, 'f', 2) + u'%', text);
            } else {
                ++amounts;
                QCOMPARE(cell.value(QStringLiteral("format")).toString(), QStringLiteral("0.00"));
                QCOMPARE(QString::number(v, 'f', 2), text);
            }
        }
    }
    QVERIFY(amounts > 60);
    QVERIFY(rates > 0);

    // The spreadsheet program sums the report rows of 当月应收 to the total row's figure.
    const QString soffice = SpreadsheetProgram::path();
    ORV_REQUIRE_PREREQUISITE(!soffice.isEmpty(), "LibreOffice Calc (libreoffice-calc-nogui)");
    QCOMPARE(g.textMatrix(5, 1), QStringLiteral("合计"));
    QCOMPARE(g.textMatrix(5, 2), QStringLiteral("220.00"));
    QCOMPARE(SpreadsheetProgram::csv(soffice, file, QStringLiteral("汇总")), QStringLiteral("合计,220"));
}

void MonthlyRunTest::workbookOpensWhenAsked_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opens");
    QTest::newRow("not asked") << false << true;
    QTest::newRow("opened") << true << true;
    QTest::newRow("no program opens workbooks") << true << false;
}

void MonthlyRunTest::workbookOpensWhenAsked()
{
    QFETCH(bool, asked);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("月报.xlsx"));
    QStringList opened;
    plat::Shell::setFileOpener([&](const QString &path) {
        opened << path;
        return opens;
    });
    plat::MsgBoxRecorder boxes;
    open();
    run({ 0, 1 }, { "X01", "X02" }, 0);
    m_window->Command13_Click();
    control<QLineEdit>(m_window, "Text2")->setText(file);
    control<plat::CheckBox>(m_window, "Check1")->setValue(asked ? 1 : 0);
    m_window->Command8_Click();

    QCOMPARE(opened, asked ? QStringList { file } : QStringList());
    // The workbook is written and the panel done with, opened or not.
    QVERIFY(QFile::exists(file));
    QVERIFY(control<QWidget>(m_window, "Frame3")->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    if (!asked || opens) {
        QCOMPARE(boxes.texts(), QStringList());
        return;
    }
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().style, int(plat::mb::Critical));
    QCOMPARE(boxes.calls().first().title, plat::AppInfo::exeName());
    QVERIFY2(boxes.texts().first().contains(file), qPrintable(boxes.texts().first()));
}

void MonthlyRunTest::numbersLoadAndSave()
{
    plat::MsgBoxRecorder boxes;
    QTemporaryDir dir;
    const QString saved = plat::AppInfo::programDir();
    plat::AppInfo::setProgramDir(dir.path());
    open();
    auto *receivables = control<QLineEdit>(m_window, "Text3(1)");
    auto *collections = control<QLineEdit>(m_window, "Text3(2)");
    QCOMPARE(receivables->text(), QStringLiteral("统01-1表"));
    receivables->setText(QStringLiteral(" 统,\"01\" "));
    collections->setText(QStringLiteral("007"));
    m_window->Command2_Click();
    QCOMPARE(boxes.texts(), QStringList());
    delete m_window.data();
    open();
    QCOMPARE(control<QLineEdit>(m_window, "Text3(1)")->text(), QStringLiteral(" 统,\"01\" "));
    QCOMPARE(control<QLineEdit>(m_window, "Text3(2)")->text(), QStringLiteral("007"));

    // A folder that cannot be written: the box, the texts kept.
    plat::AppInfo::setProgramDir(dir.filePath(QStringLiteral("gone")));
    m_window->Command2_Click();
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().style, int(plat::mb::Critical));
    // The number and a description in the window's language, naming the file.
    QCOMPARE(boxes.texts().first(),
        QStringLiteral("75 无法保存文件“%1”：路径不存在或没有写入权限")
            .arg(dir.filePath(QStringLiteral("gone/综合月报表.INI"))));
    QCOMPARE(control<QLineEdit>(m_window, "Text3(2)")->text(), QStringLiteral("007"));
    plat::AppInfo::setProgramDir(saved);
}

QTEST_MAIN(MonthlyRunTest)
#include "tst_monthly_run.moc"
