#include "Prerequisite.h"
#include "services/PrintGrid.h"
#include "services/PrintPageFrame.h"

#include "platform/core/Clock.h"
#include "platform/grid/GridStore.h"
#include "platform/print/QPrinterSurface.h"
#include "platform/print/RecordingSurface.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"

#include <QDialog>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using plat::GridStore;
using plat::MsgBoxRecorder;
using plat::MsgResult;
using plat::RecordingSurface;

namespace {

// A grid in the recording printer's metrics: the 9-point table font is 180 twips a character and
// 225 a line; "宋体" 16 is 320 and 400.
void fill(GridStore &grid, const QList<QStringList> &cells, const QList<int> &widths)
{
    grid.setRows(int(cells.size()));
    grid.setCols(int(widths.size()));
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    grid.setFont(font);
    grid.setRowHeight(0, 300);
    for (int c = 0; c < widths.size(); ++c)
        grid.setColWidth(c, widths[c]);
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells[r].size(); ++c)
            grid.setTextMatrix(r, c, cells[r][c]);
    }
}

// Texts of one page, one line per op that draws text, "x,y text".
QStringList textsAt(const RecordingSurface &s)
{
    QStringList out;
    for (const plat::PrintOp &op : s.ops()) {
        if (op.kind == plat::PrintOp::Text)
            out.append(QStringLiteral("%1,%2 %3").arg(op.x1).arg(op.y1).arg(op.text));
        else if (op.kind == plat::PrintOp::NewPage)
            out.append(QStringLiteral("newpage"));
    }
    return out;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPrintGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frameEstimates_data();
    void frameEstimates();
    void printsPagesInOrder();
    void paperWidthQuestion_data();
    void paperWidthQuestion();
    void refusesPageTooShortForTwoRows();
    void skipColsNarrowsAndRecentres();
    void alignsCellTextsAndCentresHeadings();
    void longTextKeepsClearOfOtherTexts_data();
    void longTextKeepsClearOfOtherTexts();
    void gridWithoutTableRowsPrintsHeadings();
    void pdfCarriesHeaderAndFooterOnEveryPage();
    void printDialogChoosesTheTarget();
};

void TestPrintGrid::init() { plat::Clock::setToday(QDate(2024, 3, 5)); }

void TestPrintGrid::cleanup()
{
    plat::Clock::reset();
    plat::Modal::setHandler({});
}

void TestPrintGrid::frameEstimates_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<double>("header");
    QTest::addColumn<double>("footer");
    // Header: 400 + 200 + 400, plus two table-font lines (225) with a subtitle.
    // Footer: two table-font lines, three with the signature line.
    QTest::addRow("with subtitle and signature") << true << 1450.0 << 675.0;
    QTest::addRow("without") << false << 1000.0 << 450.0;
}

void TestPrintGrid::frameEstimates()
{
    QFETCH(bool, flag);
    QFETCH(double, header);
    QFETCH(double, footer);
    RecordingSurface s;
    QCOMPARE(PrintHeaderHeight(s, flag, QStringLiteral("宋体"), 9), header);
    QCOMPARE(s.fontSize(), flag ? 9.0 : 16.0);
    QVERIFY(!s.fontBold());
    QCOMPARE(PrintFooterHeight(s, flag, QStringLiteral("宋体"), 9), footer);
    QCOMPARE(s.fontSize(), 9.0);
    QVERIFY(!s.started());
}

void TestPrintGrid::printsPagesInOrder()
{
    // Page 5300 wide: the table of 1000 + 1500 + 800 starts at 1000. Height 4125 leaves
    // 4125 - 1450 - 675 - 4 × 225 = 1100 for rows of 300 + 45: R = 3, two rows a page.
    RecordingSurface s(5300, 4125);
    GridStore grid;
    fill(grid, { { "楼", "户", "金额" }, { "A", "101", "1.00" }, { "A", "102", "2.00" }, { "B", "103", "3.00" } },
        { 1000, 1500, 800 });
    grid.setMergeCol(0, true);
    grid.setColAlignment(2, plat::align::RightCenter);
    MsgBoxRecorder boxes;

    PrintGrid(s, grid, 1, QStringLiteral("合同收款清单"), QStringLiteral("合同编号7 截至日期2024-3-5"), true, 0);

    QCOMPARE(boxes.calls().size(), 0);
    const QStringList header1 {
        // company line centred: (5300 - 17 × 320) / 2
        "text -70,0 宋体 16 B \"Merrowind物业管理有限公司\"",
        // title at 400 + 400 / 2, centred: (5300 - 6 × 320) / 2; then an empty line: yTitle = 1400
        "text 1690,600 宋体 16 \"合同收款清单\"",
        // subtitle at yTitle, centred: (5300 - 18 × 180) / 2
        "text 1030,1400 宋体 9 \"合同编号7 截至日期2024-3-5\"",
        // heading row top = 1625 + 225, height 300; texts centred, y = 1850 + (300 - 225) / 2
        "line 1000,1850-2000,1850",
        "line 1000,1850-1000,2150",
        "text 1410,1887.5 宋体 9 \"楼\"",
        "line 2000,1850-3500,1850",
        "line 2000,1850-2000,2150",
        "text 2660,1887.5 宋体 9 \"户\"",
        "line 3500,1850-4300,1850",
        "line 4300,1850-4300,2150",
        "line 3500,1850-3500,2150",
        "text 3720,1887.5 宋体 9 \"金额\"",
    };
    QStringList expected = header1;
    expected << QStringList {
        // row 1: column 0 opens a run, nothing drawn; table top 2150, pitch 300
        "line 2000,2150-3500,2150",
        "line 2000,2150-2000,2450",
        "text 2045,2187.5 宋体 9 \"101\"",
        // right-centre: 4300 - 4 × 180 - 45
        "line 3500,2150-4300,2150",
        "line 3500,2150-3500,2450",
        "text 3535,2187.5 宋体 9 \"1.00\"",
        "line 4300,2150-4300,2450",
        // row 2 closes the run: one box over positions 1-2, text centred in 600
        "line 1000,2150-2000,2150",
        "line 1000,2150-1000,2750",
        "text 1045,2337.5 宋体 9 \"A\"",
        "line 2000,2450-3500,2450",
        "line 2000,2450-2000,2750",
        "text 2045,2487.5 宋体 9 \"102\"",
        "line 3500,2450-4300,2450",
        "line 3500,2450-3500,2750",
        "text 3535,2487.5 宋体 9 \"2.00\"",
        "line 4300,2450-4300,2750",
        // footer: rule under row 2, date right-aligned one line lower, signature at (5300 - 34 × 180) / 2.5,
        // page text at the bottom: 4125 - 225
        "line 1000,2750-4300,2750",
        "text 1600,2975 宋体 9 \"打印日期 2024-03-05\"",
        "text -328,2975 宋体 9 \"审核                制单              \"",
        "text 2020,3900 宋体 9 \"第1页 共2页\"",
        "newpage",
    };
    expected << header1;
    expected << QStringList {
        "line 1000,2150-2000,2150",
        "line 1000,2150-1000,2450",
        "text 1045,2187.5 宋体 9 \"B\"",
        "line 2000,2150-3500,2150",
        "line 2000,2150-2000,2450",
        "text 2045,2187.5 宋体 9 \"103\"",
        "line 3500,2150-4300,2150",
        "line 3500,2150-3500,2450",
        "text 3535,2187.5 宋体 9 \"3.00\"",
        "line 4300,2150-4300,2450",
        "line 1000,2450-4300,2450",
        "text 1600,2675 宋体 9 \"打印日期 2024-03-05\"",
        "text -328,2675 宋体 9 \"审核                制单              \"",
        "text 2020,3900 宋体 9 \"第2页 共2页\"",
        "enddoc",
    };
    QCOMPARE(s.log(), expected);
    QVERIFY(s.ended());
    // The printer keeps the unit and the table font.
    QCOMPARE(s.scaleMode(), 1);
    QCOMPARE(s.fontSize(), 9.0);
}

void TestPrintGrid::paperWidthQuestion_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("firstRule");
    QTest::addRow("narrower: Yes prints nothing") << 3000 << int(MsgResult::Yes) << 1 << false << QString();
    // No: the table starts left of the printable area, (3000 - 3300) / 2.
    QTest::addRow("narrower: No prints cut off")
        << 3000 << int(MsgResult::No) << 1 << true << QStringLiteral("line -150,1625-850,1625");
    QTest::addRow("exactly as wide: no question")
        << 3300 << int(MsgResult::Yes) << 0 << true << QStringLiteral("line 0,1625-1000,1625");
}

void TestPrintGrid::paperWidthQuestion()
{
    QFETCH(int, pageWidth);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, printed);
    QFETCH(QString, firstRule);
    RecordingSurface s(pageWidth, 10000);
    GridStore grid;
    fill(grid, { { "楼", "户", "金额" }, { "A", "101", "1.00" } }, { 1000, 1500, 800 });
    MsgBoxRecorder boxes { MsgResult(answer) };

    PrintGrid(s, grid, 1, QStringLiteral("人事信息统计"), QString(), false, 0);

    QCOMPARE(boxes.calls().size(), questions);
    if (questions) {
        QCOMPARE(boxes.calls().first().text,
            QStringLiteral("纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\r\n是否要修改打印设置？"));
        QCOMPARE(boxes.calls().first().style, plat::mb::YesNo);
        QCOMPARE(boxes.calls().first().title, QStringLiteral("Orvandel"));
    }
    QCOMPARE(s.started(), printed);
    if (printed) {
        // Without a subtitle the heading row lies one table-font line below yTitle (1400).
        const QStringList log = s.log();
        QCOMPARE(log.at(2), firstRule);
        QVERIFY(s.ended());
    }
}

void TestPrintGrid::refusesPageTooShortForTwoRows()
{
    // 2499 - 1000 - 450 - 900 = 149 < 345: R = 0. At 2845, A = 495 and R = 1: still no room.
    for (int height : { 2499, 2845 }) {
        RecordingSurface s(5000, height);
        GridStore grid;
        fill(grid, { { "姓名" }, { "张三" }, { "李四" } }, { 1000 });
        MsgBoxRecorder boxes(MsgResult::Ok);
        PrintGrid(s, grid, 1, QStringLiteral("人事信息统计"), QString(), false, 0);
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("纸张高度不够，请设置更高的纸张或把纸张改成纵向打印") });
        QCOMPARE(boxes.calls().first().style, plat::mb::OkOnly);
        QVERIFY(!s.started());
    }
    // One row more of height (R = 2) prints one row a page.
    RecordingSurface s(5000, 3190);
    GridStore grid;
    fill(grid, { { "姓名" }, { "张三" }, { "李四" } }, { 1000 });
    MsgBoxRecorder boxes;
    PrintGrid(s, grid, 1, QStringLiteral("人事信息统计"), QString(), false, 0);
    QCOMPARE(boxes.calls().size(), 0);
    QCOMPARE(s.pageCount(), 2);
    QVERIFY(s.pageTexts().at(1).contains(QStringLiteral("第2页 共2页")));
}

void TestPrintGrid::skipColsNarrowsAndRecentres()
{
    RecordingSurface s(6000, 10000);
    GridStore grid;
    fill(grid, { { "a", "b", "c", "d" }, { "1", "2", "3", "4" } }, { 1000, 1200, 700, 900 });
    MsgBoxRecorder boxes;
    PrintGrid(s, grid, 1, QStringLiteral("T"), QString(), false, 2);
    QCOMPARE(boxes.calls().size(), 0);
    // Table of 2200 centred on 6000: left 1900; the second column draws the right edge.
    const QStringList log = s.log();
    const QStringList rules = log.filter(QRegularExpression(QStringLiteral("^line .*,1625-")));
    QCOMPARE(rules,
        (QStringList { "line 1900,1625-2900,1625", "line 1900,1625-1900,1925", "line 2900,1625-4100,1625",
            "line 4100,1625-4100,1925", "line 2900,1625-2900,1925" }));
    QVERIFY(log.contains(QStringLiteral("line 1900,2225-4100,2225")));
    QCOMPARE(s.pageTexts(),
        (QList<QStringList> {
            { "Merrowind物业管理有限公司", "T", "a", "b", "1", "2", "打印日期 2024-03-05", "第1页 共1页" } }));
    // Date right-aligned to the narrower table: 4100 - 15 × 180.
    QVERIFY(textsAt(s).contains(QStringLiteral("1400,2450 打印日期 2024-03-05")));
}

void TestPrintGrid::alignsCellTextsAndCentresHeadings()
{
    RecordingSurface s(6000, 10000);
    GridStore grid;
    fill(grid, { { "名称", "中", "右", "空" }, { "长名称", "ab", "12.5", "x" } }, { 1000, 1000, 1000, 0 });
    grid.setColAlignment(1, plat::align::CenterCenter);
    grid.setColAlignment(2, plat::align::RightCenter);
    grid.setFixedAlignment(0, plat::align::LeftTop);
    MsgBoxRecorder boxes;
    PrintGrid(s, grid, 1, QStringLiteral("T"), QString(), false, 0);
    // left = (6000 - 3000) / 2 = 1500; headings centred in their cells (the zero-width one on its line),
    // cells 45 right of the left edge except right-centre (ends 45 left of the right edge).
    const QStringList texts = textsAt(s);
    QCOMPARE(
        texts.mid(2, 4), (QStringList { "1820,1662.5 名称", "2910,1662.5 中", "3910,1662.5 右", "4410,1662.5 空" }));
    QCOMPARE(
        texts.mid(6, 4), (QStringList { "1545,1962.5 长名称", "2545,1962.5 ab", "3735,1962.5 12.5", "4545,1962.5 x" }));
}

void TestPrintGrid::longTextKeepsClearOfOtherTexts_data()
{
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("mergeCol"); // merges equal texts, -1 for none
    QTest::addColumn<int>("figureCol"); // right-centre aligned, -1 for none
    // Each table text as "start-end,y text"; the table is centred on a page 5000 wide, three boxes of
    // 1000 from x = 1000, a character 180, a table row 300 high from y = 1925, its text 37.5 lower.
    QTest::addColumn<QStringList>("printed");
    const QStringList heads { "名称", "编号", "备注" };
    const QList<int> even { 1000, 1000, 1000 };
    QTest::addRow("beside a text: ends in … inside its box")
        << QList<QStringList> { heads, { "长名称长名称", "ab", "" } } << even << -1 << -1
        << QStringList { "1045-1945,1962.5 长名称长…", "2045-2405,1962.5 ab" };
    QTest::addRow("over an empty box, short of the next text: whole")
        << QList<QStringList> { heads, { "长名称长名称长名称", "", "x" } } << even << -1 << -1
        << QStringList { "1045-2665,1962.5 长名称长名称长名称", "3045-3225,1962.5 x" };
    // Room up to 45 short of the filled box: 3000 - 45 - 1045 holds nine characters and "…".
    QTest::addRow("over an empty box into the next text: ends in … short of that box")
        << QList<QStringList> { heads, { "欧阳司马诸葛慕容上官端木", "", "x" } } << even << -1 << -1
        << QStringList { "1045-2845,1962.5 欧阳司马诸葛慕容上…", "3045-3225,1962.5 x" };
    // Four boxes from x = 500: 3500 - 45 - 545 holds fifteen characters and "…".
    QTest::addRow("over two empty boxes into the next text: ends in … short of that box")
        << QList<QStringList> { { "名称", "编号", "备注", "金额" },
               { "长名称长名称长名称长名称长名称长名称", "", "", "x" } }
        << QList<int> { 1000, 1000, 1000, 1000 } << -1 << -1
        << QStringList { "545-3425,1962.5 长名称长名称长名称长名称长名称…", "3545-3725,1962.5 x" };
    QTest::addRow("over empty boxes past the table's edge: whole")
        << QList<QStringList> { heads, { "长名称长名称长名称长名称长名称长名称", "", "" } } << even << -1 << -1
        << QStringList { "1045-4285,1962.5 长名称长名称长名称长名称长名称长名称" };
    QTest::addRow("in the last column: whole")
        << QList<QStringList> { heads, { "a", "b", "长名称长名称长名称" } } << even << -1 << -1
        << QStringList { "1045-1225,1962.5 a", "2045-2225,1962.5 b", "3045-4665,1962.5 长名称长名称长名称" };
    // A figure column as wide as its figures: boxes of 1000, 2500 and 1000 from x = 250.
    QTest::addRow("a figure: whole")
        << QList<QStringList> { heads, { "a", "1234567890.00", "b" } } << QList<int> { 1000, 2500, 1000 } << -1 << 1
        << QStringList { "295-475,1962.5 a", "1365-3705,1962.5 1234567890.00", "3795-3975,1962.5 b" };
    QTest::addRow("beside a figure: ends in … inside its box")
        << QList<QStringList> { heads, { "长名称长名称", "12.50", "" } } << even << -1 << 1
        << QStringList { "1045-1945,1962.5 长名称长…", "2055-2955,1962.5 12.50" };
    // Centred over two rows, the merged text's line meets the long name's line.
    QTest::addRow("over an empty box into a merged text: ends in … short of that box")
        << QList<QStringList> { heads, { "欧阳司马诸葛慕容上官端木", "", "x" }, { "b", "", "x" } } << even << 2 << -1
        << QStringList { "1045-2845,1962.5 欧阳司马诸葛慕容上…", "1045-1225,2262.5 b", "3045-3225,2112.5 x" };
    // Centred over two rows, the merged name's line meets the texts of both.
    QTest::addRow("merged, beside texts: ends in … inside its box")
        << QList<QStringList> { heads, { "长名称长名称", "1", "" }, { "长名称长名称", "2", "" } } << even << 0 << -1
        << QStringList { "2045-2225,1962.5 1", "1045-1945,2112.5 长名称长…", "2045-2225,2262.5 2" };
    // Centred over three rows, its line passes between the texts of the first and the last.
    QTest::addRow("merged, its line clear of the texts beside: whole")
        << QList<QStringList> { heads, { "长名称长名称", "1", "" }, { "长名称长名称", "", "" },
               { "长名称长名称", "3", "" } }
        << even << 0 << -1
        << QStringList { "2045-2225,1962.5 1", "1045-2125,2262.5 长名称长名称", "2045-2225,2562.5 3" };
    // A column of width 0 has no room even for "…": its text gives way to the next box's.
    QTest::addRow("width 0, beside a text: not printed")
        << QList<QStringList> { heads, { "x", "ab", "c" } } << QList<int> { 0, 1000, 1000 } << -1 << -1
        << QStringList { "1545-1905,1962.5 ab", "2545-2725,1962.5 c" };
}

void TestPrintGrid::longTextKeepsClearOfOtherTexts()
{
    QFETCH(QList<QStringList>, cells);
    QFETCH(QList<int>, widths);
    QFETCH(int, mergeCol);
    QFETCH(int, figureCol);
    QFETCH(QStringList, printed);
    RecordingSurface s(5000, 10000);
    GridStore grid;
    fill(grid, cells, widths);
    if (mergeCol >= 0)
        grid.setMergeCol(mergeCol, true);
    if (figureCol >= 0)
        grid.setColAlignment(figureCol, plat::align::RightCenter);
    MsgBoxRecorder boxes;

    PrintGrid(s, grid, 1, QStringLiteral("人事信息统计"), QString(), false, 0);

    QCOMPARE(boxes.calls().size(), 0);
    // Without a subtitle the table rows start at 1925, under the heading row.
    const double tableTop = 1925;
    const double tableBottom = tableTop + (cells.size() - 1) * 300;
    QStringList table;
    for (const plat::PrintOp &op : s.ops()) {
        if (op.kind == plat::PrintOp::Text && op.y1 >= tableTop && op.y1 < tableBottom)
            table.append(
                QStringLiteral("%1-%2,%3 %4").arg(op.x1).arg(op.x1 + s.textWidth(op.text)).arg(op.y1).arg(op.text));
    }
    QCOMPARE(table, printed);
}

void TestPrintGrid::gridWithoutTableRowsPrintsHeadings()
{
    RecordingSurface s(5000, 8000);
    GridStore grid;
    fill(grid, { { "姓名", "部门" } }, { 1000, 1000 });
    MsgBoxRecorder boxes;
    PrintGrid(s, grid, 1, QStringLiteral("人事信息统计"), QStringLiteral("人事信息统计"), false, 0);
    QCOMPARE(s.pageCount(), 1);
    QCOMPARE(s.pageTexts().first(),
        (QStringList { "Merrowind物业管理有限公司", "人事信息统计", "人事信息统计", "姓名", "部门",
            "打印日期 2024-03-05", "第1页 共1页" }));
    // The footer's rule closes the heading row.
    QVERIFY(s.log().contains(QStringLiteral("line 1500,2150-3500,2150")));
    QVERIFY(s.ended());
}

void TestPrintGrid::pdfCarriesHeaderAndFooterOnEveryPage()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    ORV_REQUIRE_PREREQUISITE(!pdftotext.isEmpty() && !pdfinfo.isEmpty(), "pdftotext/pdfinfo (poppler-utils)");

    GridStore grid;
    QList<QStringList> cells { { "合同编号", "收款日期", "金额" } };
    for (int i = 1; i <= 90; ++i)
        cells.append({ QStringLiteral("行%1").arg(i), i <= 45 ? QStringLiteral("2024-01") : QStringLiteral("2024-02"),
            QStringLiteral("%1.00").arg(i * 10) });
    fill(grid, cells, { 1800, 1800, 1500 });
    grid.setMergeCol(1, true);
    grid.setColAlignment(2, plat::align::RightCenter);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.pdf"));
    auto pdf = plat::QPrinterSurface::pdf(file);
    MsgBoxRecorder boxes;
    PrintGrid(*pdf, grid, 1, QStringLiteral("合同收款清单"), QStringLiteral("合同编号HT-7 截至日期2024-3-5"), true, 0);
    QCOMPARE(boxes.calls().size(), 0);
    pdf.reset();

    const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+(\\d+)"));
    const int pages = pagesRe.match(run(pdfinfo, { file })).captured(1).toInt();
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

    const QStringList pageTexts = run(pdftotext, { file, QStringLiteral("-") }).split(QLatin1Char('\f'));
    QString all;
    for (int p = 0; p < pages; ++p) {
        const QString &t = pageTexts.at(p);
        for (const char *fixed : { "Merrowind物业管理有限公司", "合同收款清单", "合同编号HT-7 截至日期2024-3-5",
                 "合同编号", "收款日期", "金额", "打印日期 2024-03-05", "审核" })
            QVERIFY2(t.contains(QString::fromUtf8(fixed)),
                qPrintable(QStringLiteral("page %1 lacks %2").arg(p + 1).arg(QString::fromUtf8(fixed))));
        QVERIFY2(t.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages)), qPrintable(t));
        // The merged month shows once on each page where its run goes on.
        bool hasJanuary = false;
        bool hasFebruary = false;
        for (int i = 1; i <= 90; ++i) {
            if (t.contains(QRegularExpression(QStringLiteral("行%1\\b").arg(i))))
                (i <= 45 ? hasJanuary : hasFebruary) = true;
        }
        QCOMPARE(int(t.count(QStringLiteral("2024-01"))), hasJanuary ? 1 : 0);
        QCOMPARE(int(t.count(QStringLiteral("2024-02"))), hasFebruary ? 1 : 0);
        all += t;
    }
    // Every table row once, none lost or repeated at a page end.
    for (int i = 1; i <= 90; ++i)
        QCOMPARE(int(all.count(QRegularExpression(QStringLiteral("行%1\\b").arg(i)))), 1);
}

void TestPrintGrid::printDialogChoosesTheTarget()
{
    GridStore grid;
    fill(grid, { { "姓名" }, { "张三" } }, { 1000 });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dialog.pdf"));
    MsgBoxRecorder boxes;

    plat::Modal::setHandler([](QDialog &) { return int(QDialog::Rejected); });
    PrintGrid(static_cast<QWidget *>(nullptr), grid, 1, QStringLiteral("人事信息统计"), QString(), false, 0);
    QVERIFY(!QFile::exists(file));

    plat::Modal::setHandler([&file](QDialog &d) {
        auto *dialog = qobject_cast<QPrintDialog *>(&d);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(file);
        return int(QDialog::Accepted);
    });
    PrintGrid(static_cast<QWidget *>(nullptr), grid, 1, QStringLiteral("人事信息统计"), QString(), false, 0);
    QVERIFY(QFile::exists(file));
    QCOMPARE(boxes.calls().size(), 0);
}

QTEST_MAIN(TestPrintGrid)
#include "tst_print_grid.moc"
