/*
 * Tests the statistics window frm合同收付款统计, which has a department tree "TreeView1", two date
 * pickers and a tab widget "SSTab1". "Command1" fills the current tab's grid: receipts go to
 * "MSFlexGrid1" on tab 0 and payments to "MSFlexGrid2" on tab 1. "Command2" exports that grid
 * through frmToExcel. init fixes today at 2024-06-15. open() sets the login's department and post
 * before it builds and activates the window. The tests then compare each grid's rows with the
 * strings P01a to R03, read back through rowsOf. Tests that rename a records table rename it back,
 * and cleanup removes the window, the Modal handler, any loaded frmToExcel and the fixed date.
 */
#include "ControlLookup.h"
#include "ExportedHeading.h"
#include "TestDatabase.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "reports/contracts/frm合同收付款统计.h"
#include "services/frmToExcel.h"
#include "../../platform/excel/OpenpyxlProbe.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Tab 0 maps to MSFlexGrid1 (receipts) and any other tab to MSFlexGrid2 (payments).
plat::GridStore &grid(QWidget *w, int tab)
{
    return control<plat::GridWidget>(w, tab == 0 ? "MSFlexGrid1" : "MSFlexGrid2")->store();
}
plat::CheckTree *tree(QWidget *w) { return control<plat::CheckTree>(w, "TreeView1"); }
QTabWidget *tabs(QWidget *w) { return control<QTabWidget>(w, "SSTab1"); }
void click(QWidget *w, const char *button) { control<QPushButton>(w, button)->click(); }

// Columns 1 to 11 of each data row; column 0 must number the rows from 1.
QStringList rowsOf(const plat::GridStore &g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        // A wrongly numbered row adds a marker string to the list. For example, row 2 numbered "3"
        // adds "row 2 numbered 3", so the comparison fails and names the row.
        if (g.textMatrix(r, 0) != QString::number(r))
            out << QStringLiteral("row %1 numbered %2").arg(r).arg(g.textMatrix(r, 0));
        QStringList cells;
        // Covers columns 1 to cols() − 1; with 12 columns these are the 11 fields of each expected
        // string.
        for (int c = 1; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

bool execSql(const QString &sql)
{
    QSqlQuery q(db::DbConnection().database());
    return q.exec(sql);
}

// There is one expected string per instalment. P01a and P01b differ only from the instalment date
// on, which is why the merge test expects P01's first columns to merge across two rows.
const QString P01a
    = QStringLiteral("P01|办公用品采购|采购合同|履行中|2024-01-01|2024-12-31|10000|4000.5|2024-06-01|4000|1000");
const QString P01b
    = QStringLiteral("P01|办公用品采购|采购合同|履行中|2024-01-01|2024-12-31|10000|4000.5|2024-06-15|3000|");
const QString P02
    = QStringLiteral("P02|电梯配件采购|采购合同|履行中|2024-02-01|2024-08-31|1000|1200|2024-06-20|1000|0");
const QString P04 = QStringLiteral("P04|水泵采购|采购合同|履行中|2024-04-01|2024-10-31|2000|0|2024-06-15|2000|2000");
// An empty field stays empty: P05 has no end date, and R02 and R03 have no total.
const QString P05 = QStringLiteral("P05|灯具采购|采购合同|履行中|2024-05-01||800|0|2024-06-30|800|800");
const QString P06 = QStringLiteral("P06|印刷采购|采购合同|履行中|2024-01-01|2024-12-31|700|0|2024-06-15|700|700");
const QString R01a = QStringLiteral("R01|保洁服务|服务合同|履行中|2024-01-01|2024-12-31|6000|2500|2024-06-15|2000|0");
const QString R01b
    = QStringLiteral("R01|保洁服务|服务合同|履行中|2024-01-01|2024-12-31|6000|2500|2024-06-30|2000|2000");
const QString R02 = QStringLiteral("R02|绿化服务|服务合同|履行中|2024-02-01|2024-12-31|3000||2024-06-01|3000|3000");
const QString R03 = QStringLiteral("R03|安保服务|服务合同|履行中|2024-01-01|2024-12-31|900||2024-06-15|900|900");

} // namespace

class PlanStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statementBindsEveryValue();
    void loadAndFirstActivation();
    void run_data();
    void run();
    void adjacentRowsMergedAndFitted();
    void emptyRangeStillMergedAndFitted();
    void holderWithoutANodeIsAsked();
    void groundAndOtherButtonsKeepTheDepartment_data();
    void groundAndOtherButtonsKeepTheDepartment();
    void databaseErrorKeepsTheGrid();
    void exportBothTabsIntoOneWorkbook();
    void exportNamesItsGridsRun_data();
    void exportNamesItsGridsRun();
    void childOfTheMainWindowKeepsItsState();
    void layout();

private:
    // Without an explicit department, the login belongs to "0104".
    frm合同收付款统计 *open(const QString &post, const QString &department = QStringLiteral("0104"));

    TestDatabase m_db;
    // A QPointer becomes null if the window is deleted elsewhere, and deleting the null pointer in
    // cleanup then does nothing.
    QPointer<frm合同收付款统计> m_window;
};

void PlanStatisticsTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/payments.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY2(m_db.exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db.lastError()));
}

void PlanStatisticsTest::init()
{
    QVERIFY(m_db.openAsDbConnection());
    // Both date pickers start at this fixed date, and run_data's "today" rows depend on it.
    plat::Clock::setToday(QDate(2024, 6, 15));
}

void PlanStatisticsTest::cleanup()
{
    delete m_window.data();
    plat::Modal::setHandler({});
    // frmToExcel is unloaded after each test, so the export tests each start without it loaded.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    plat::Clock::reset();
}

frm合同收付款统计 *PlanStatisticsTest::open(const QString &post, const QString &department)
{
    // The login is reset before the department and post are set, so no field carries over from an
    // earlier test.
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = department;
    db::CurrentLogin().PostCode = post;
    m_window = new frm合同收付款统计;
    // Sets a fixed size, then calls activated() directly to perform the first activation, which
    // loads the tree.
    m_window->resize(1024, 700);
    m_window->show();
    m_window->activated();
    return m_window;
}

void PlanStatisticsTest::statementBindsEveryValue()
{
    // A department code that contains quotes.
    const QString hostile = QStringLiteral("0104' OR '1'='1");
    for (contracts::PlanKind kind : { contracts::PlanKind::Receipts, contracts::PlanKind::Payments }) {
        // For both kinds, the statement text must contain no quote. Its parameters must be, in
        // order, the category, the department text as given, and the two dates as yyyyMMdd.
        const db::SqlText sql = contracts::planStatisticsStatement(
            kind, hostile, QDate(2024, 6, 1), QDate(2024, 6, 30), db::SqlDialect(db::SqlDialect::Kind::SqlServer2000));
        QVERIFY(!sql.sql.contains(QLatin1Char('\'')));
        const QString category
            = kind == contracts::PlanKind::Receipts ? QStringLiteral("收款合同") : QStringLiteral("付款合同");
        QCOMPARE(
            sql.params, QVariantList({ category, hostile, QStringLiteral("20240601"), QStringLiteral("20240630") }));
    }
    // The department's text is a value, never SQL: nothing is listed for it.
    plat::MsgBoxRecorder boxes;
    // Run with that department, the window raises no message box and leaves the receipts grid with
    // only its header.
    QWidget *w = open(QStringLiteral("P1"), hostile);
    click(w, "Command1");
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(grid(w, 0).rows(), 1);
}

void PlanStatisticsTest::loadAndFirstActivation()
{
    plat::MsgBoxRecorder boxes;
    QWidget *w = open(QStringLiteral("P1"));
    // Both pickers start at the fixed today.
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker1")->value(), QDate(2024, 6, 15));
    QCOMPARE(control<plat::DatePicker>(w, "DTPicker2")->value(), QDate(2024, 6, 15));
    QVERIFY(m_window->treeLoaded());
    // The tree has 4 nodes, and the login's department node "$0104" is selected, with its code and
    // name shown in Text1.
    QCOMPARE(tree(w)->count(), 4);
    QCOMPARE(tree(w)->selectedNode().key(), QStringLiteral("$0104"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("0104 财务部"));
    // The tab titles are padded with two spaces on each side.
    QCOMPARE(tabs(w)->tabText(0), QStringLiteral("  合同收款统计  "));
    QCOMPARE(tabs(w)->tabText(1), QStringLiteral("  合同付款统计  "));
    QCOMPARE(grid(w, 1).textMatrix(0, 8), QStringLiteral("已付金额"));
    QCOMPARE(grid(w, 0).textMatrix(0, 11), QStringLiteral("本次应收余额"));
    QCOMPARE(grid(w, 0).colAlignment(9), 1);
    QCOMPARE(grid(w, 0).colAlignment(10), 7);
    // Before any run every header reads whole ("合同生效日期", "本次应付余额" …).
    const plat::FontMeasurer measure(w->font());
    for (int tab : { 0, 1 }) {
        for (int c = 0; c < grid(w, tab).cols(); ++c) {
            const QString header = grid(w, tab).textMatrix(0, c);
            // Before any run, each header fits with a margin of 90. No rounding tolerance is
            // allowed here.
            QVERIFY2(grid(w, tab).colWidth(c) >= measure.textWidth(header) + 90, qPrintable(header));
        }
    }
    // A later activation neither rebuilds the tree nor moves the selection.
    tree(w)->nodeByKey(QStringLiteral("$0101")).setSelected(true);
    // A second activation leaves the node count at 4 and keeps the user's choice of "$0101".
    m_window->activated();
    QCOMPARE(tree(w)->count(), 4);
    QCOMPARE(tree(w)->selectedNode().key(), QStringLiteral("$0101"));
    QVERIFY(boxes.calls().isEmpty());
}

void PlanStatisticsTest::run_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    // Post "P1" cannot choose a department, while "P2" can. An empty node keeps the login's
    // department selected.
    const QDate first(2024, 6, 1), today(2024, 6, 15), last(2024, 6, 30);
    // Totals cover every instalment of a contract (R01's 500 on an instalment outside the range), leave
    // out voided payments (P01's 500, P05's only one) and are "0" for payments, empty for receipts.
    QTest::newRow("payments, both ends included") << 1 << "P1"
                                                  << "" << first << last << QStringList { P01a, P01b, P02, P04, P05 };
    // Only instalments dated exactly 2024-06-15 count: P01b and P04. P06 also falls on that day,
    // but it belongs to "$0101".
    QTest::newRow("payments today") << 1 << "P1"
                                    << "" << today << today << QStringList { P01b, P04 };
    QTest::newRow("receipts, both ends included") << 0 << "P1"
                                                  << "" << first << last << QStringList { R01a, R01b, R02 };
    // A range whose start is later than its end finds nothing.
    QTest::newRow("reversed range") << 1 << "P1"
                                    << "" << last << first << QStringList();
    // Without the permission, selecting "$0101" changes nothing, and the rows match "payments
    // today".
    QTest::newRow("without the permission another node") << 1 << "P1"
                                                         << "$0101" << today << today << QStringList { P01b, P04 };
    QTest::newRow("with the permission another node") << 1 << "P2"
                                                      << "$0101" << today << today << QStringList { P06 };
    QTest::newRow("with the permission receipts of another node") << 0 << "P2"
                                                                  << "$0101" << first << last << QStringList { R03 };
    QTest::newRow("with the permission its own node") << 0 << "P2"
                                                      << "" << today << today << QStringList { R01a };
}

void PlanStatisticsTest::run()
{
    QFETCH(int, tab);
    QFETCH(QString, post);
    QFETCH(QString, node);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    plat::MsgBoxRecorder boxes;
    QWidget *w = open(post);
    if (!node.isEmpty())
        tree(w)->nodeByKey(node).setSelected(true);
    tabs(w)->setCurrentIndex(tab);
    control<plat::DatePicker>(w, "DTPicker1")->setValue(from);
    control<plat::DatePicker>(w, "DTPicker2")->setValue(to);
    click(w, "Command1");
    // On failure, the texts of any message boxes become the failure message.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(rowsOf(grid(w, tab)), rows);
    // The other tab's grid is untouched, and Text1 keeps the login's department.
    QCOMPARE(grid(w, 1 - tab).rows(), 1);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("0104 财务部"));
}

void PlanStatisticsTest::adjacentRowsMergedAndFitted()
{
    QWidget *w = open(QStringLiteral("P1"));
    tabs(w)->setCurrentIndex(1);
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2024, 6, 1));
    control<plat::DatePicker>(w, "DTPicker2")->setValue(QDate(2024, 6, 30));
    // For all of June, tab 1 holds P01a, P01b, P02, P04 and P05 in rows 1 to 5.
    click(w, "Command1");
    const plat::GridStore &g = grid(w, 1);
    // The grid's merge mode must be 3.
    QCOMPARE(g.mergeCells(), 3);
    QVERIFY(g.mergeCol(1) && g.mergeCol(2) && !g.mergeCol(8));
    // P01's two rows share columns 1 and 2, so each of those cells merges over rows 1 to 2.
    QCOMPARE(g.mergedArea(1, 1), (plat::GridArea { 1, 1, 2, 1 }));
    QCOMPARE(g.mergedArea(2, 2), (plat::GridArea { 1, 2, 2, 2 }));
    // Column 8 is not merged, so row 1 there spans one row; P02 in row 3 stands alone.
    QCOMPARE(g.mergedArea(1, 8).rowCount(), 1);
    QCOMPARE(g.mergedArea(3, 1).rowCount(), 1);
    const plat::FontMeasurer measure(w->font());
    // Each column's width is its widest text, header included, plus 90, within 1.
    for (int c = 0; c < g.cols(); ++c) {
        double widest = 0;
        for (int r = 0; r < g.rows(); ++r)
            widest = std::max(widest, measure.textWidth(g.textMatrix(r, c)));
        QVERIFY2(std::abs(g.colWidth(c) - (widest + 90)) <= 1, qPrintable(QString::number(c)));
    }
}

void PlanStatisticsTest::emptyRangeStillMergedAndFitted()
{
    QWidget *w = open(QStringLiteral("P1"));
    // A range with no data leaves only the header. The grid still gets merge mode 3, and column 11
    // is still fitted to its header.
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2030, 1, 1));
    control<plat::DatePicker>(w, "DTPicker2")->setValue(QDate(2030, 12, 31));
    click(w, "Command1");
    const plat::GridStore &g = grid(w, 0);
    QCOMPARE(g.rows(), 1);
    QCOMPARE(g.mergeCells(), 3);
    const plat::FontMeasurer measure(w->font());
    QVERIFY(std::abs(g.colWidth(11) - (measure.textWidth(QStringLiteral("本次应收余额")) + 90)) <= 1);
}

void PlanStatisticsTest::holderWithoutANodeIsAsked()
{
    plat::MsgBoxRecorder boxes;
    // "P2" with department "99", which has no node in the tree, so nothing is selected and Text1
    // stays empty.
    QWidget *w = open(QStringLiteral("P2"), QStringLiteral("99"));
    QVERIFY(!tree(w)->selectedNode());
    QVERIFY(control<QLineEdit>(w, "Text1")->text().isEmpty());
    plat::GridStore &g = grid(w, 0);
    // Seeds the grid with a row so the test can show that the refused run leaves it alone.
    g.setRows(2);
    g.setTextMatrix(1, 1, QStringLiteral("earlier"));
    click(w, "Command1");
    QCOMPARE(boxes.calls().size(), 1);
    // The run is refused with one box, "请选择部门" titled "提示", and the seeded row stays.
    QCOMPARE(boxes.calls()[0].text, QStringLiteral("请选择部门"));
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("提示"));
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("earlier"));
}

void PlanStatisticsTest::groundAndOtherButtonsKeepTheDepartment_data()
{
    QTest::addColumn<QString>("gesture"); // ground: a click below the last node; right: a right click on 0101
    QTest::newRow("a click on the empty ground") << "ground";
    QTest::newRow("a right click on another department") << "right";
}

// After a run with the right to choose the department, a click on the tree's empty ground or a right click
// on another department keeps the department chosen: 统计 runs for it again, and asks for none.
void PlanStatisticsTest::groundAndOtherButtonsKeepTheDepartment()
{
    QFETCH(QString, gesture);
    plat::MsgBoxRecorder boxes;
    QWidget *w = open(QStringLiteral("P2"));
    QVERIFY(waitfor::active(w));
    plat::CheckTree *t = tree(w);
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2024, 6, 15));
    control<plat::DatePicker>(w, "DTPicker2")->setValue(QDate(2024, 6, 15));
    click(w, "Command1");
    // On 2024-06-15 the run for "$0104" lists only R01a.
    const QStringList ran = rowsOf(grid(w, 0));
    QCOMPARE(ran, QStringList { R01a });

    if (gesture == "ground") {
        // A point 8 pixels above the bottom of the viewport, which must hit no tree item.
        const QPoint ground(t->viewport()->width() / 2, t->viewport()->height() - 8);
        QVERIFY(!t->indexAt(ground).isValid());
        hand::Click(t->viewport(), ground).click();
    } else {
        const plat::TreeNode other = t->nodeByKey(QStringLiteral("$0101"));
        // Locates the "$0101" row on screen through its node's text, and right-clicks its centre.
        const QPoint at
            = t->visualItemRect(t->findItems(other.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0)).center();
        hand::Click(t->viewport(), at).rightClick();
    }
    const plat::TreeNode chosen = t->selectedNode();
    // The selection may be empty after the gesture, so a missing node compares as an empty key
    // rather than dereferencing it.
    QCOMPARE(chosen ? chosen.key() : QString(), QStringLiteral("$0104"));
    click(w, "Command1");
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(rowsOf(grid(w, 0)), ran);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("0104 财务部"));
}

void PlanStatisticsTest::databaseErrorKeepsTheGrid()
{
    plat::MsgBoxRecorder boxes;
    QWidget *w = open(QStringLiteral("P1"));
    tabs(w)->setCurrentIndex(1);
    // Tab 1 for today gives a header and two rows, P01b and P04.
    click(w, "Command1");
    QCOMPARE(grid(w, 1).rows(), 3);
    // The payment table is renamed, so the second run fails.
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同付款记录 RENAME TO 付款记录备份")));
    click(w, "Command1");
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 付款记录备份 RENAME TO 合同付款记录")));
    QCOMPARE(boxes.calls().size(), 1);
    const plat::MsgBoxCall &box = boxes.calls()[0];
    QCOMPARE(box.style, plat::mb::OkOnly);
    QCOMPARE(box.title, plat::AppInfo::title());
    // The box text must start with a whole number followed by a space and more text, and the box
    // shows only an OK button under the application's title.
    const QString number = box.text.section(QLatin1Char(' '), 0, 0);
    bool numeric = false;
    number.toInt(&numeric);
    QVERIFY2(numeric && box.text.size() > number.size() + 1, qPrintable(box.text));
    // The failed run leaves the earlier rows in the grid.
    QCOMPARE(rowsOf(grid(w, 1)), QStringList({ P01b, P04 }));
}

void PlanStatisticsTest::exportBothTabsIntoOneWorkbook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stat.xlsx"));
    QWidget *w = open(QStringLiteral("P1"));
    control<plat::DatePicker>(w, "DTPicker1")->setValue(QDate(2024, 6, 1));
    control<plat::DatePicker>(w, "DTPicker2")->setValue(QDate(2024, 6, 30));
    QStringList seen;
    // Stands in for the export dialog. It records its two title boxes and its tag, writes the
    // target path into Text1[0], and confirms with Command2.
    plat::Modal::setHandler([&](QDialog &dialog) {
        auto &form = static_cast<frmToExcel &>(dialog);
        seen << form.Text1[1]->text() + QLatin1Char('/') + form.Text1[2]->text() + QLatin1Char('/') + form.tag();
        form.Text1[0]->setText(path);
        form.Command2->click();
        return 0;
    });
    plat::MsgBoxRecorder boxes;
    // Tab 0 is filled and exported first, then tab 1, both to the same path, so one workbook must
    // end up with a sheet for each.
    click(w, "Command1");
    click(w, "Command2");
    tabs(w)->setCurrentIndex(1);
    click(w, "Command1");
    click(w, "Command2");
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(seen,
        QStringList({ "合同收款情况统计/合同收款情况统计/统计日期范围：2024-06-01至2024-06-30",
            "合同付款情况统计/合同付款情况统计/统计日期范围：2024-06-01至2024-06-30" }));
    const QJsonObject book
        = OpenpyxlProbe::read(path, { QStringLiteral("合同收款情况统计"), QStringLiteral("合同付款情况统计") });
    QVERIFY(!book.isEmpty());
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    QVERIFY(sheets.contains(QStringLiteral("合同收款情况统计")));
    QVERIFY(sheets.contains(QStringLiteral("合同付款情况统计")));
    auto cell = [&](const char *sheet, const char *ref) {
        return book.value(QString::fromUtf8(sheet))
            .toObject()
            .value(QStringLiteral("cells"))
            .toObject()
            .value(QString::fromUtf8(ref))
            .toObject()
            .value(QStringLiteral("value"))
            .toVariant()
            .toString();
    };
    QCOMPARE(cell("合同付款情况统计", "A1"), QStringLiteral("合同付款情况统计"));
    QCOMPARE(cell("合同付款情况统计", "A2"), QStringLiteral("统计日期范围：2024-06-01至2024-06-30"));
    // Grid column 8 maps to spreadsheet column I, since A is column 0. Its header "已付金额" sits in
    // row 4, below the title and date-range rows.
    QCOMPARE(cell("合同付款情况统计", "I4"), QStringLiteral("已付金额"));
    // B5 is the first data row's column 1, which holds R01, the first receipts row in June.
    QCOMPARE(cell("合同收款情况统计", "B5"), QStringLiteral("R01"));
}

void PlanStatisticsTest::exportNamesItsGridsRun_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("before"); // done with June in the boxes, before they change to July
    QTest::addColumn<QString>("heading");
    const QString june = QStringLiteral("统计日期范围：2024-06-01至2024-06-30");
    const QString july = QStringLiteral("统计日期范围：2024-07-01至2024-07-31");
    const QString titles[] = { QStringLiteral("合同收款情况统计"), QStringLiteral("合同付款情况统计") };
    for (int tab = 0; tab < 2; ++tab) {
        // The expected heading is the title twice and then the date range, separated by " / ".
        const QString title = titles[tab] + QStringLiteral(" / ") + titles[tab] + QStringLiteral(" / ");
        QTest::addRow("%s before any run", qPrintable(titles[tab])) << tab << QString() << title + july;
        QTest::addRow("%s after a run", qPrintable(titles[tab])) << tab << QStringLiteral("run") << title + june;
        // The other tab's run fills the other grid only.
        QTest::addRow("%s after the other tab's run", qPrintable(titles[tab]))
            << tab << QStringLiteral("other") << title + july;
        // A run that fails keeps the June rows, so the heading still names June.
        QTest::addRow("%s after a failing run", qPrintable(titles[tab]))
            << tab << QStringLiteral("run,failing") << title + june;
    }
}

// The dates changed after a run: each tab's workbook names the dates its own grid was filled for.
void PlanStatisticsTest::exportNamesItsGridsRun()
{
    QFETCH(int, tab);
    QFETCH(QString, before);
    QFETCH(QString, heading);
    plat::MsgBoxRecorder boxes;
    QWidget *w = open(QStringLiteral("P1"));
    auto *from = control<plat::DatePicker>(w, "DTPicker1");
    auto *to = control<plat::DatePicker>(w, "DTPicker2");
    from->setValue(QDate(2024, 6, 1));
    to->setValue(QDate(2024, 6, 30));
    // "other" runs on the opposite tab, leaving this tab's grid unfilled.
    tabs(w)->setCurrentIndex(before.contains(QStringLiteral("other")) ? 1 - tab : tab);
    if (!before.isEmpty()) {
        click(w, "Command1");
        QVERIFY(grid(w, tabs(w)->currentIndex()).rows() > 1);
    }
    tabs(w)->setCurrentIndex(tab);
    // The pickers move to July after any run, so a heading naming June must come from the grid's
    // own run.
    from->setValue(QDate(2024, 7, 1));
    to->setValue(QDate(2024, 7, 31));
    const QString records = tab == 0 ? QStringLiteral("合同收款记录") : QStringLiteral("合同付款记录");
    // Renames this tab's records table around the run, so the run raises exactly one box.
    if (before.contains(QStringLiteral("failing"))) {
        QVERIFY(execSql(QStringLiteral("ALTER TABLE %1 RENAME TO 记录备份").arg(records)));
        click(w, "Command1");
        QVERIFY(execSql(QStringLiteral("ALTER TABLE 记录备份 RENAME TO %1").arg(records)));
        QCOMPARE(boxes.calls().size(), 1);
    } else {
        QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    }
    QTemporaryDir dir;
    // Exports the current tab and compares the heading written to the workbook.
    QCOMPARE(exportedHeading([&] { click(w, "Command2"); }, dir.filePath(QStringLiteral("stat.xlsx"))), heading);
}

void PlanStatisticsTest::childOfTheMainWindowKeepsItsState()
{
    // The login is set here instead of through open, because this window is created as an MDI
    // child.
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = QStringLiteral("0104");
    db::CurrentLogin().PostCode = QStringLiteral("P2");
    plat::MsgBoxRecorder boxes;
    plat::MdiMainWindow main;
    main.resize(1024, 768);
    main.show();
    auto *w = new frm合同收付款统计;
    main.addChild(w);
    // Waits until addChild has been processed. By then the child is maximised and its tree has
    // loaded.
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    QVERIFY(w->treeLoaded());
    tree(w)->nodeByKey(QStringLiteral("$0101")).setSelected(true);
    tabs(w)->setCurrentIndex(1);
    // On 2024-06-15, "$0101" gives P06 on tab 1 and R03 on tab 0.
    click(w, "Command1");
    tabs(w)->setCurrentIndex(0);
    click(w, "Command1");
    // Another child comes and goes: the tree, its selection and both grids stay.
    auto *other = new frm合同收付款统计;
    main.addChild(other);
    QVERIFY(waitfor::idle());
    // A second child opens and closes before w becomes active again.
    QVERIFY(other->CloseForm());
    QVERIFY(waitfor::idle());
    main.mdiArea()->setActiveSubWindow(w->subWindow());
    QVERIFY(waitfor::idle());
    QVERIFY(w->subWindow()->isMaximized());
    // Reactivating w keeps its selected node and both grids' rows.
    QCOMPARE(tree(w)->selectedNode().key(), QStringLiteral("$0101"));
    QCOMPARE(rowsOf(grid(w, 1)), QStringList({ P06 }));
    QCOMPARE(rowsOf(grid(w, 0)), QStringList({ R03 }));
    QVERIFY(boxes.calls().isEmpty());
    if (qEnvironmentVariableIsSet("ORV_SHOTS"))
        main.grab().save(QStringLiteral("/tmp/cp/statistics_fixture.png"));
    QVERIFY(w->CloseForm());
}

void PlanStatisticsTest::layout()
{
    QWidget *w = open(QStringLiteral("P1"));
    w->resize(1200, 800);
    QVERIFY(waitfor::idle());
    // Converts pixels to twips so the expected sizes can be given in twips.
    auto twips = [](int px) { return plat::Twips::fromPixels(px); };
    auto *status = control<QWidget>(w, "StatusBar1");
    auto *text1 = control<QWidget>(w, "Text1");
    auto *treeView = tree(w);
    auto *panel = control<QWidget>(w, "Picture1");
    // The tree is 3615 twips wide, and its bottom edge meets the top of the panel below it.
    QCOMPARE(std::lround(twips(treeView->width())), 3615L);
    QCOMPARE(treeView->y() + treeView->height(), panel->y());
    // The tree takes the window's height less Text1, the panel and the status bar, within 1 pixel.
    QVERIFY(std::abs(treeView->height() - (w->height() - text1->height() - panel->height() - status->height())) <= 1);
    // The tab widget spans the window's height less the status bar, and its width less the tree.
    QVERIFY(std::abs(tabs(w)->height() - (w->height() - status->height())) <= 1);
    QVERIFY(std::abs(tabs(w)->width() - (w->width() - treeView->width())) <= 1);
    for (int tab : { 0, 1 }) {
        tabs(w)->setCurrentIndex(tab);
        auto *g = control<plat::GridWidget>(w, tab == 0 ? "MSFlexGrid1" : "MSFlexGrid2");
        // Each grid sits 30 twips in and 360 twips down inside the tab widget, within 15 twips.
        const QPoint at = g->mapTo(tabs(w), QPoint(0, 0));
        QVERIFY2(std::abs(twips(at.x()) - 30) <= 15 && std::abs(twips(at.y()) - 360) <= 15,
            qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        // Each grid is 400 twips shorter and 50 twips narrower than the tab widget.
        QVERIFY(std::abs(twips(g->height()) - (twips(tabs(w)->height()) - 400)) <= 15);
        QVERIFY(std::abs(twips(g->width()) - (twips(tabs(w)->width()) - 50)) <= 15);
    }
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(PlanStatisticsTest)
#include "tst_plan_statistics.moc"
