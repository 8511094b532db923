/*
 * Drives report windows on the demo database as a user would, opens the modeless export window
 * with each window's export button, and checks what 确定 writes depending on whether the report grid
 * was listed again after the handover. Helpers in the anonymous namespace turn one-line step
 * strings into clicks, ticks and picks, read the export window's chooser marks, and read back the
 * headings and columns of the written workbook. Each test opens its window through open(). cleanup
 * unloads the export window, runs deferred deletes and destroys the forms, so the next data row
 * starts from a fresh main window. A message box recorder catches every box, and any box nobody
 * expected fails the test with its text.
 */
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "ExportedHeading.h"
#include "GridPlaces.h"
#include "NodeClick.h"
#include "OpenChild.h"
#include "ReportWindows.h"
#include "TickBoxes.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Twips.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "services/frmToExcel.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/ReportRegistry.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// The export window is modeless: the report window behind it stays usable and may list its grid anew
// while the export window is open. 确定 writes the grid only as it was when it was handed over; after a
// new listing it says so and writes nothing, and a new 输出 hands over the new grid. On the demo
// database, in a main window of 1024 × 768.
class ExportAfterRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void aListingSinceTheExportWritesNothing_data();
    void aListingSinceTheExportWritesNothing();
    void payItemsMovedByARunAreChosenAgain();
    void nothingListedSinceTheExportWrites_data();
    void nothingListedSinceTheExportWrites();

private:
    // Logs in as the demo user whose id matches login, shows a 1024 × 768 main window and opens
    // the named child. Returns null if the main window never becomes active, or if the child does
    // not open or never settles.
    plat::ReportWindow *open(const QString &login, const QString &window);

    // Opened for one fixed day in initTestCase and closed once in cleanupTestCase.
    DemoDatabase m_demo;
    // Owned here and reset in cleanup, so each test row builds its own main window.
    std::unique_ptr<shell::MDIForm1> m_main;
};

namespace {

// The exact text of the box 确定 must show after a new listing. Tests compare it together with style
// 64 and the application title.
const QString Refused = QStringLiteral("输出到Execl失败: 报表已重新统计，请重新输出");

QString boxLine(const plat::MsgBoxCall &call)
{
    // Joins text, style and title with '|', so one list comparison checks all three and prints
    // them on failure.
    return QStringLiteral("%1|%2|%3").arg(call.text).arg(call.style).arg(call.title);
}

QStringList boxLines(const plat::MsgBoxRecorder &boxes)
{
    QStringList out;
    for (const plat::MsgBoxCall &call : boxes.calls())
        out << boxLine(call);
    return out;
}

void press(QWidget *w, const QString &name)
{
    // A hidden or disabled button would silently ignore the click, so either state fails the test
    // with the button's name.
    auto *button = control<QAbstractButton>(w, name);
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(name));
    hand::Click(button, button->rect().center()).click();
    // QVERIFY here returns only from press, so callers check QTest::currentTestFailed themselves.
    QVERIFY(waitfor::idle());
}

// What the user does in the window, one step a line: "press Button", "tick Box", "node Tree key" (a
// click on the node), "check Tree key" (a click on its check box), "date Box yyyy-MM-dd", "pick Combo n".
void act(QWidget *w, const QStringList &steps)
{
    for (const QString &step : steps) {
        // A step "date DTPicker1 2024-06-01" splits into verb "date", control "DTPicker1" and
        // value "2024-06-01", so control names and values must not contain spaces.
        const QStringList a = step.split(u' ');
        const QString &verb = a.at(0);
        if (verb == u"press") {
            press(w, a.at(1));
        } else if (verb == u"tick") {
            // Exactly one box must be found and ticked for the named control.
            QCOMPARE(hand::tickBoxes(w, { a.at(1) }).size(), 1);
        } else if (verb == u"node") {
            QVERIFY2(hand::clickNode(control<plat::CheckTree>(w, a.at(1)), a.at(2)), qPrintable(step));
        } else if (verb == u"check") {
            auto *tree = control<plat::CheckTree>(w, a.at(1));
            // The state before the click is saved so the wait below detects the toggle in either
            // direction, because a check click may also untick.
            const bool before = tree->nodeByKey(a.at(2)).checked();
            QVERIFY2(hand::tickNode(tree, a.at(2)), qPrintable(step));
            QVERIFY2(waitfor::until([&] { return tree->nodeByKey(a.at(2)).checked() != before; }), qPrintable(step));
        } else if (verb == u"date") {
            control<plat::DatePicker>(w, a.at(1))->setValue(QDate::fromString(a.at(2), Qt::ISODate));
        } else if (verb == u"pick") {
            control<plat::ComboBox>(w, a.at(1))->setListIndex(a.at(2).toInt());
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // Failures inside press return only from press, so the test's state is checked here to
        // stop the remaining steps.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitfor::idle());
    }
}

// Each report window's listing grid is found under the name MSFlexGrid1.
plat::GridWidget *gridOf(QWidget *w) { return control<plat::GridWidget>(w, QStringLiteral("MSFlexGrid1")); }

QStringList marks(const frmToExcel &excel)
{
    QStringList out;
    // The chooser grid holds column headings in row 0 and marks in row 1, read as "heading=mark".
    // A cleared mark reads as "2 交通补贴=".
    const plat::GridStore &chooser = excel.Grid1->store();
    for (int c = 0; c < chooser.cols(); ++c)
        out << chooser.textMatrix(0, c) + u'=' + chooser.textMatrix(1, c);
    return out;
}

// 确定 pressed by a hand.
void pressOk(frmToExcel &excel) { hand::Click(excel.Command2, excel.Command2->rect().center()).click(); }

// The headings of the columns written (row 4 of the sheet).
QStringList writtenHeadings(const QString &path)
{
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    // openOrCreate on a missing file gives a new book, which is reported as no headings at all.
    if (book.isNew())
        return {};
    // Reads the last sheet in the book.
    xlsx::Worksheet &sheet = book.sheet(int(book.sheetNames().size()) - 1);
    QStringList out;
    // Reads row 4 from column 1 and stops at the first empty cell, so a blank heading ends the
    // list early.
    for (int c = 1; !sheet.text({ 4, c }).isEmpty(); ++c)
        out << sheet.text({ 4, c });
    return out;
}

// A column of the written rows below the headings, counted from 1.
QStringList writtenColumn(const QString &path, int c)
{
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    if (book.isNew())
        return {};
    xlsx::Worksheet &sheet = book.sheet(int(book.sheetNames().size()) - 1);
    QStringList out;
    // Data starts at row 5, just below the headings, and ends at the first empty cell in that
    // column.
    for (int r = 5; !sheet.text({ r, c }).isEmpty(); ++r)
        out << sheet.text({ r, c });
    return out;
}

} // namespace

void ExportAfterRunTest::initTestCase()
{
    // Fixes the DPI used for twip conversion, so sizes and cell positions in the tests do not
    // depend on the screen.
    plat::Twips::setDpi(96);
    plat::Fonts::useFormFontThroughout();
    QVERIFY(m_demo.isValid());
    // The day 2024-06-15 is the date that the 员工档案 headings show as 统计时间.
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
}

void ExportAfterRunTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void ExportAfterRunTest::cleanup()
{
    // The export window is a single instance that outlives the report windows, so it is unloaded
    // first.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    // Runs pending deleteLater calls before the forms and the main window are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::Forms::destroyAll();
    m_main.reset();
}

plat::ReportWindow *ExportAfterRunTest::open(const QString &login, const QString &window)
{
    // Logs in every demo login whose user id matches. If none matches, the current login stays in
    // place.
    for (const demo::Login *l : { &demo::Residential, &demo::Commercial, &demo::Personnel, &demo::Contracts }) {
        if (QString::fromUtf8(l->user) == login)
            demo::logIn(*l);
    }
    m_main = std::make_unique<shell::MDIForm1>();
    m_main->setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));
    m_main->show();
    if (!waitfor::active(m_main.get()))
        return nullptr;
    plat::ReportWindow *w = openChild(*m_main, window);
    // The child counts as open only once the application also goes idle.
    return w && waitfor::idleOrFail() ? w : nullptr;
}

// Every window that shows the export window modeless.
void ExportAfterRunTest::aListingSinceTheExportWritesNothing_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QString>("exportButton");
    QTest::addColumn<QStringList>("relisting"); // with the export window open
    QTest::addColumn<bool>("wider"); // the new listing has more columns than the chooser
    QTest::addColumn<QString>("heading"); // of the workbook a new 输出 writes

    // Step lists shared by both payroll rows and used by the statistics row.
    const QStringList payrollRun { "tick Check1", "tick Check2", "press Command1" };
    const QStringList statisticsRun { "press Command6", "press Command2", "press Command1" };
    QTest::addRow("收款日报表, another first day")
        << "1002"
        << "frm收款日报表"
        << QStringList { "pick Combo1 0", "tick Check2", "date DTPicker1 2024-06-01", "date DTPicker2 2024-06-15",
               "press Command1(0)" }
        << "Command1(1)" << QStringList { "date DTPicker1 2024-06-10", "press Command1(0)" } << false
        << "收款日报表 / (商业中心) 收款日报表 / 日期范围:2024年06月10日至2024年06月15日";
    QTest::addRow("员工档案, another department") << "1003"
                                                  << "frm员工档案" << QStringList { "node TreeView1 $0103" }
                                                  << "Command8" << QStringList { "node TreeView1 $0104" } << false
                                                  << "员工名册 / 0104 合同管理部员工名册 统计时间：2024-06-15 / ";
    QTest::addRow("员工档案, sorted") << "1003"
                                      << "frm员工档案" << QStringList { "node TreeView1 $0103" } << "Command8"
                                      << QStringList { "press Command2" } << false
                                      << "员工名册 / 0103 财务部员工名册 统计时间：2024-06-15 / ";
    QTest::addRow("人事统计信息, run again")
        << "1003"
        << "frm人事统计信息" << statisticsRun << "Command5" << QStringList { "press Command1" } << false
        << "人事统计信息列表 / 人事统计信息列表 / ";
    QTest::addRow("合同信息, listed again")
        << "1004"
        << "frm合同管理" << QStringList { "press Command2", "press Command1" } << "Command10"
        << QStringList { "press Command1" } << false << "合同列表 / 0104 合同管理部合同信息 / ";
    QTest::addRow("工资汇总表, another month")
        << "1002"
        << "frm工资汇总表" << payrollRun << "Command2" << QStringList { "date DTPicker1 2024-05-01", "press Command1" }
        << false << "人事工资汇总统计 / 人事工资汇总统计 / 年月范围：2024年05月-2024年06月";
    QTest::addRow("工资明细统计, another month")
        << "1002"
        << "frm工资明细统计" << payrollRun << "Command2"
        << QStringList { "date DTPicker1 2024-05-01", "press Command1" } << false
        << "人事工资明细统计 / 人事工资明细统计 / 年月范围：2024年05月-2024年06月";
    // The new run has more columns than the chooser shows.
    QTest::addRow("工资项目按年月统计, more pay items")
        << "1002"
        << "frm工资项目按年月统计" << QStringList { "tick Check1", "check TreeView2 F03", "press Command1" }
        << "Command2" << QStringList { "tick Check2", "press Command1" } << true
        << "工资项目按年月统计 / 工资项目按年月统计 / 年月范围：2024年06月-2024年06月";
}

// A listing fills the grid and the export window is opened over it. A second listing then runs
// while the export window is open, and 确定 must refuse to write and leave the window untouched. A
// fresh 输出 must then write the new grid.
void ExportAfterRunTest::aListingSinceTheExportWritesNothing()
{
    QFETCH(QString, login);
    QFETCH(QString, window);
    QFETCH(QStringList, listing);
    QFETCH(QString, exportButton);
    QFETCH(QStringList, relisting);
    QFETCH(bool, wider);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    QPointer<plat::ReportWindow> w = open(login, window);
    QVERIFY(w);
    act(w, listing);
    if (QTest::currentTestFailed())
        return;
    const plat::GridStore &g = gridOf(w)->store();
    // At least one data row below the fixed rows, so the export has something to write.
    QVERIFY(g.rows() > g.fixedRows());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));

    press(w, exportButton);
    QVERIFY(frmToExcel::isLoaded());
    frmToExcel &excel = frmToExcel::instance();
    QPointer<frmToExcel> guard(&excel);
    // Modeless: visible but not modal, so the report window stays usable while the export window
    // is open.
    QVERIFY(excel.isVisible() && !excel.isModal());
    QCOMPARE(excel.Grid.data(), &g);
    // The file goes into a temporary directory, so its existence shows whether anything was
    // written, and it is removed afterwards.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    excel.Text1[0]->setText(path);
    // Path, title and marks are saved so that after the refusal the window can be shown unchanged.
    const QStringList chosen = marks(excel);
    const QString title = excel.Text1[1]->text();

    act(w, relisting);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));
    // Only the "more pay items" row lists more columns than the chooser shows.
    QCOMPARE(g.cols() > excel.Grid1->store().cols(), wider);
    // Lets the double-click interval pass, so 确定 is not paired with the previous click.
    QVERIFY(waitfor::doubleClickTimeOver());
    pressOk(excel);
    // Stops waiting on a box or an unload. A write would unload the window, and the file check
    // below then fails.
    QVERIFY(waitfor::until([&] { return !boxes.calls().isEmpty() || !frmToExcel::isLoaded(); }));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(boxLines(boxes), QStringList { Refused + "|64|" + plat::AppInfo::title() });
    // The window stays as the user left it.
    QVERIFY(guard && frmToExcel::isLoaded() && excel.isVisible());
    QCOMPARE(excel.Text1[0]->text(), path);
    QCOMPARE(excel.Text1[1]->text(), title);
    QCOMPARE(marks(excel), chosen);

    // A new 输出 hands over the grid as it now stands.
    boxes.clear();
    // A second press of the export button hands over the current grid. The written heading must
    // name the new listing, for example 2024年06月10日 as the start for 收款日报表.
    QCOMPARE(exportedHeading([&] { press(w, exportButton); }, path), heading);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));
    // After the write the export window is no longer loaded.
    QVERIFY(!frmToExcel::isLoaded());
    QStringList shownHeadings;
    // Columns of width 0 or with an empty heading are not counted, and the written headings must
    // match the remaining count.
    for (int c = 0; c < g.cols(); ++c) {
        if (g.colWidth(c) != 0 && !g.textMatrix(0, c).isEmpty())
            shownHeadings << g.textMatrix(0, c);
    }
    QCOMPARE(writtenHeadings(path).size(), shownHeadings.size());
}

// 工资项目按年月统计: a pay item's mark cleared, then a run with fewer items moves the columns under the
// chooser's marks. 确定 writes nothing; the marks stay; a new 输出 writes the new run with the item left out.
void ExportAfterRunTest::payItemsMovedByARunAreChosenAgain()
{
    plat::MsgBoxRecorder boxes;
    QPointer<plat::ReportWindow> w = open(QStringLiteral("1002"), QStringLiteral("frm工资项目按年月统计"));
    QVERIFY(w);
    // Lists March to June with both boxes ticked, which gives the chooser the pay item columns.
    act(w,
        { "date DTPicker1 2024-03-01", "date DTPicker2 2024-06-01", "tick Check1", "tick Check2", "press Command1" });
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));
    press(w, QStringLiteral("Command2"));
    frmToExcel &excel = frmToExcel::instance();
    QVERIFY(QTest::qWaitForWindowExposed(&excel));

    // "2 交通补贴" cleared by a double click on its mark.
    const auto clearMark = [&](const QString &heading) {
        // Finds the chooser column by its trimmed heading, scrolls it to the left edge (never past
        // the fixed columns) and double-clicks its mark in row 1.
        plat::GridStore &chooser = excel.Grid1->store();
        int c = 0;
        while (c < chooser.cols() && chooser.textMatrix(0, c).trimmed() != heading)
            ++c;
        QVERIFY2(c < chooser.cols(), qPrintable(heading));
        chooser.setLeftCol(std::max(chooser.fixedCols(), c));
        QVERIFY(waitfor::idle());
        const QPoint at = gridplace::cell(excel.Grid1, 1, c);
        // The cell must lie inside the viewport after scrolling, or the double click would hit
        // another place.
        QVERIFY(excel.Grid1->viewport()->rect().contains(at));
        hand::Click(excel.Grid1->viewport(), at).doubleClick();
        QVERIFY(waitfor::until([&] { return chooser.textMatrix(1, c).isEmpty(); }));
        // Waits out the double-click interval, so the next click is not taken as the second half
        // of a double click.
        QVERIFY(waitfor::doubleClickTimeOver());
    };
    clearMark(QStringLiteral("2 交通补贴"));
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("payroll.xlsx"));
    excel.Text1[0]->setText(path);
    const QStringList chosen = marks(excel);
    // The cleared item stays in the chooser with an empty mark.
    QVERIFY(chosen.contains(QStringLiteral("2 交通补贴=")));

    // 01 应发项目 unticked, the months to 202405, 统计.
    act(w, { "check TreeView2 F01", "date DTPicker2 2024-05-01", "press Command1" });
    if (QTest::currentTestFailed())
        return;
    const plat::GridStore &g = gridOf(w)->store();
    // Column 3 of the new grid no longer carries the heading that chooser column 3 had, so a write
    // by position would put marks on the wrong items.
    QVERIFY(g.textMatrix(0, 3).trimmed() != chosen.value(3).section(u'=', 0, 0)); // the columns moved
    QVERIFY(waitfor::doubleClickTimeOver());
    pressOk(excel);
    QVERIFY(waitfor::until([&] { return !boxes.calls().isEmpty() || !frmToExcel::isLoaded(); }));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(boxLines(boxes), QStringList { Refused + "|64|" + plat::AppInfo::title() });
    QVERIFY(frmToExcel::isLoaded() && excel.isVisible());
    // The refusal keeps every mark as the user left it, including the cleared one.
    QCOMPARE(marks(excel), chosen);

    // 输出EXCEL again, 交通补贴 cleared, 确定.
    boxes.clear();
    press(w, QStringLiteral("Command2"));
    // Pressing 输出 again reuses the open export window and gives it the new grid, and the mark is
    // then cleared on that grid.
    QCOMPARE(&frmToExcel::instance(), &excel);
    clearMark(QStringLiteral("2 交通补贴"));
    if (QTest::currentTestFailed())
        return;
    pressOk(excel);
    // Only an unload is awaited here. Any box is caught by the check on the next line.
    QVERIFY(waitfor::until([] { return !frmToExcel::isLoaded(); }));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));
    // The heading names the new range, March to May, rather than the first run's March to June.
    QCOMPARE(readExportedHeading(path),
        QStringLiteral("工资项目按年月统计 / 工资项目按年月统计 / 年月范围：2024年03月-2024年05月"));
    const QStringList headings = writtenHeadings(path);
    // The cleared item is left out, 餐费补贴 is still written, and 基本工资 must not appear.
    QVERIFY2(!headings.contains(QStringLiteral("2 交通补贴")), qPrintable(headings.join(u',')));
    QVERIFY2(headings.contains(QStringLiteral("4 餐费补贴")), qPrintable(headings.join(u',')));
    QVERIFY2(!headings.contains(QStringLiteral("1 基本工资")), qPrintable(headings.join(u',')));
    QCOMPARE(headings.value(1).trimmed(), QStringLiteral("年月"));
    // Column 2 holds one row per month from 202403 to 202405, then the 合计 row.
    QCOMPARE(writtenColumn(path, 2), (QStringList { "202403", "202404", "202405", "合计" }));
}

void ExportAfterRunTest::nothingListedSinceTheExportWrites_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QString>("exportButton");
    QTest::addColumn<QString>("heading");

    QTest::addRow("收款日报表") << "1002"
                                << "frm收款日报表"
                                << QStringList { "pick Combo1 0", "tick Check2", "date DTPicker1 2024-06-01",
                                       "date DTPicker2 2024-06-15", "press Command1(0)" }
                                << "Command1(1)"
                                << "收款日报表 / (商业中心) 收款日报表 / 日期范围:2024年06月01日至2024年06月15日";
    QTest::addRow("员工档案") << "1003"
                              << "frm员工档案" << QStringList { "node TreeView1 $0103" } << "Command8"
                              << "员工名册 / 0103 财务部员工名册 统计时间：2024-06-15 / ";
    QTest::addRow("合同信息") << "1004"
                              << "frm合同管理" << QStringList { "press Command2", "press Command1" } << "Command10"
                              << "合同列表 / 0104 合同管理部合同信息 / ";
    QTest::addRow("人事统计信息") << "1003"
                                  << "frm人事统计信息"
                                  << QStringList { "press Command6", "press Command2", "press Command1" } << "Command5"
                                  << "人事统计信息列表 / 人事统计信息列表 / ";
    QTest::addRow("工资项目按年月统计") << "1002"
                                        << "frm工资项目按年月统计"
                                        << QStringList { "date DTPicker1 2024-01-01", "tick Check1", "tick Check2",
                                               "press Command1" }
                                        << "Command2"
                                        << "工资项目按年月统计 / 工资项目按年月统计 / 年月范围：2024年01月-2024年06月";
}

// A click on a row, a wheel notch over the grid, the report window left for the export window and come
// back to: nothing listed anew, 确定 writes.
void ExportAfterRunTest::nothingListedSinceTheExportWrites()
{
    QFETCH(QString, login);
    QFETCH(QString, window);
    QFETCH(QStringList, listing);
    QFETCH(QString, exportButton);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    QPointer<plat::ReportWindow> w = open(login, window);
    QVERIFY(w);
    act(w, listing);
    if (QTest::currentTestFailed())
        return;
    plat::GridWidget *grid = gridOf(w);
    const plat::GridStore &g = grid->store();
    // At least two data rows, so the row clicked below differs from the first data row.
    QVERIFY(g.rows() > g.fixedRows() + 1);
    press(w, exportButton);
    frmToExcel &excel = frmToExcel::instance();
    QVERIFY(QTest::qWaitForWindowExposed(&excel));
    QVERIFY(waitfor::active(&excel));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    excel.Text1[0]->setText(path);

    // Back to the report window by a click on a row, then a wheel notch and another row.
    const int row = std::min(g.rows() - 1, g.fixedRows() + 1);
    int col = g.fixedCols();
    // Skips hidden, zero-width columns so the click lands on a visible cell. It stops at the last
    // column even if that one is hidden.
    while (col < g.cols() - 1 && g.colWidth(col) == 0)
        ++col;
    // A click on the grid brings the report window back in front of the export window.
    hand::Click(grid->viewport(), gridplace::cell(grid, row, col)).click();
    QVERIFY(waitfor::active(w));
    QVERIFY(waitfor::doubleClickTimeOver());
    // One wheel notch over the grid. Scrolling must not count as a new listing.
    hand::Click(grid->viewport(), gridplace::cell(grid, row, col)).wheel(-1);
    QVERIFY(waitfor::idle());
    hand::Click(grid->viewport(), gridplace::cell(grid, g.fixedRows(), col)).click();
    QVERIFY(waitfor::doubleClickTimeOver());
    // Into the export window and back again.
    hand::Click(excel.Text1[2], excel.Text1[2]->rect().center()).click();
    QVERIFY(waitfor::active(&excel));
    m_main->activateChild(w);
    QVERIFY(waitfor::active(w));
    QVERIFY(waitfor::idle());
    // None of these moves may raise a box.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));

    // Nothing is written before 确定 is pressed.
    QVERIFY(!QFile::exists(path));
    pressOk(excel);
    QVERIFY(waitfor::until([&] { return !frmToExcel::isLoaded() || !boxes.calls().isEmpty(); }));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxLines(boxes).join(u'\n')));
    // The written heading is that of the first listing, because nothing was listed since the
    // handover.
    QCOMPARE(readExportedHeading(path), heading);
}

// Builds the Qt test main that runs every private slot above, once per data row.
QTEST_MAIN(ExportAfterRunTest)
#include "tst_export_after_run.moc"
