/*
 * Exercises ExcelSheetWriter end to end. Each test fills a GridStore, builds an ExcelSheetRequest
 * and calls write, then reopens the file through the platform's xlsx Workbook and through the
 * openpyxl probe, and in some tests through LibreOffice Calc. It compares cell text, number
 * formats, fonts, alignment, borders, merges, widths and heights. Helpers read a zip part's raw
 * bytes, so sheets the writer must leave alone can be compared byte for byte, and turn a thrown
 * PlatformError into its description, so refusals become plain string comparisons. All output
 * files live in one temporary directory held by the test object for the whole run.
 */
#include "services/ExcelSheetWriter.h"

#include "platform/core/PlatformError.h"
#include "platform/excel/CellRange.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/ZipPackage.h"
#include "platform/grid/GridStore.h"

#include "../platform/excel/OpenpyxlProbe.h"
#include "../platform/excel/ShownWidths.h"
#include "../platform/excel/SpreadsheetProgram.h"
#include "Prerequisite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <numeric>

namespace {

// Yields an empty array when the file cannot be opened; refusals relies on this to tell a file
// that was never created from an existing one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks for an exact part name among the zip entries; an absent part gives an empty array, so a
// comparison with saved bytes fails instead of passing by accident.
QByteArray partOf(const QString &path, const QString &part)
{
    for (const xlsx::ZipPackage::Entry &e : xlsx::ZipPackage::read(fileBytes(path), path)) {
        if (e.name == part)
            return e.data;
    }
    return {};
}

// Runs fn and returns either the description of the PlatformError it threw or the marker
// "<written>" when it returned normally; other exception types are not caught here.
QString describe(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const plat::PlatformError &e) {
        return e.description();
    }
    return QStringLiteral("<written>");
}

// A grid from rows of "|"-separated texts.
void fill(plat::GridStore &grid, int fixedRows, const QStringList &rows)
{
    // The column count comes from the first row's pieces, so every row is expected to split into
    // the same number of pieces; with no fixed columns, every column is data.
    grid.setFixedCols(0);
    grid.setCols(int(rows.first().split(u'|').size()));
    grid.setRows(int(rows.size()));
    grid.setFixedRows(fixedRows);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            grid.setTextMatrix(r, c, cells[c]);
    }
}

// Title, subtitle and date are the same for every test, so the three heading rows above each block
// are predictable; today is pinned so A3 always reads the 2009-05-27 print date.
ExcelSheetRequest request(const QString &path, const QString &sheet, std::vector<int> columns)
{
    ExcelSheetRequest req;
    req.path = path;
    req.title = QStringLiteral("租金收缴情况");
    req.subtitle = QStringLiteral("日期范围:2009-05-01至2009-05-31");
    req.sheetName = sheet;
    req.today = QDate(2009, 5, 27);
    req.columns = std::move(columns);
    return req;
}

// Packs one cell's text, number format, font size, horizontal and vertical alignment codes and
// border presence into "A1=text|format|size|hN|vN|thin-or-dash", the shape OpenpyxlProbe::cellLine
// also yields, so both readers compare as string lists; fromA1 is dereferenced unchecked, so a1
// must be a valid reference.
QString ourLine(const xlsx::Worksheet &ws, const QString &a1)
{
    const xlsx::CellRef ref = *xlsx::CellRef::fromA1(a1);
    return QStringLiteral("%1=%2|%3|%4|h%5|v%6|%7")
        .arg(a1, ws.text(ref), ws.numberFormat(ref))
        .arg(ws.fontSize(ref))
        .arg(ws.hAlign(ref))
        .arg(ws.vAlign(ref))
        .arg(ws.hasBorders(ref) ? QStringLiteral("thin") : QStringLiteral("-"));
}

QStringList merges(const xlsx::Worksheet &ws)
{
    QStringList out;
    for (const xlsx::CellRange &r : ws.merges())
        out << r.toA1();
    // Sorted so the comparison does not depend on the order in which the sheet stores its merged
    // ranges.
    out.sort();
    return out;
}

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase first; each test writes
// its own file in the shared temporary directory.
class TestExcelSheetWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void numberOf_data();
    void numberOf();
    void writesMarkedColumnsUnderHeading();
    void mergesTwoHeaderRows();
    void keepsOtherSheetsAndReplacesBlock();
    void clearsFormerBlockNotStartingAtA1();
    void formulasReadingTheSheetAreComputedAnew();
    void addedSheetOpensFirstAndTitleRowsHoldTheirFont();
    void columnWiderThanTheSheetTakesTheWidestWidth();
    void figuresWiderThanTheirGridColumnShowWhole();
    void refusals_data();
    void refusals();

private:
    // Removed with the test object; file() joins a bare name onto it, and mergesTwoHeaderRows
    // writes twice into the same path on purpose.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void TestExcelSheetWriter::initTestCase()
{
    // The whole run stops here when the directory or the probe's Python interpreter is missing,
    // since most tests read their output back through it.
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(OpenpyxlProbe::Python), "Debian's /usr/bin/python3 with python3-openpyxl is needed");
}

void TestExcelSheetWriter::numberOf_data()
{
    // Rows of text, whether numberOf accepts it and the value expected. Accepted: an optional
    // sign, surrounding blanks, a missing integer part and an exponent. Up to 15 significant
    // digits are kept, and trailing zeros after the point do not count, so "12345678901234.5000"
    // has 14 + 1 = 15 digits and passes while a 16-digit integer stays text. Refused: percentages,
    // digit grouping, dashes, dates, empty text, a lone sign and "inf".
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::addRow("amount") << "1234.50" << true << 1234.5;
    QTest::addRow("negative") << "-0.25" << true << -0.25;
    QTest::addRow("plus sign") << "+3" << true << 3.0;
    QTest::addRow("blanks around") << " 12 " << true << 12.0;
    QTest::addRow("no integer part") << ".5" << true << 0.5;
    QTest::addRow("exponent") << "1.234568E+07" << true << 12345680.0;
    QTest::addRow("15 digits") << "123456789012345" << true << 123456789012345.0;
    QTest::addRow("16 digits stay text") << "1234567890123456" << false << 0.0;
    QTest::addRow("trailing zeros do not count") << "12345678901234.5000" << true << 12345678901234.5;
    QTest::addRow("percentage") << "75.00%" << false << 0.0;
    QTest::addRow("grouping") << "1,234.00" << false << 0.0;
    QTest::addRow("dash") << "—" << false << 0.0;
    QTest::addRow("empty") << "" << false << 0.0;
    QTest::addRow("text") << "合计" << false << 0.0;
    QTest::addRow("date") << "2009-05-27" << false << 0.0;
    QTest::addRow("two points") << "1.2.3" << false << 0.0;
    QTest::addRow("sign only") << "-" << false << 0.0;
    QTest::addRow("infinity") << "inf" << false << 0.0;
}

void TestExcelSheetWriter::numberOf()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // numberOf returns an optional; the value is checked only when one is expected.
    const auto result = ExcelSheetWriter::numberOf(text);
    QCOMPARE(result.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*result, value);
}

void TestExcelSheetWriter::writesMarkedColumnsUnderHeading()
{
    plat::GridStore grid;
    fill(grid, 1,
        { QStringLiteral("合同编号|客户|金额"), QStringLiteral("HT001|甲公司|1234.50"),
            QStringLiteral("HT002|乙公司|—") });
    // Alignment code 1 gives the text format "@" in column A.
    grid.setColAlignment(0, 1); // left: text
    // Alignment code 7 gives the number format "0.00_ ", which stays on B6 even though the dash
    // there is kept as text.
    grid.setColAlignment(2, 7); // right: number format
    // Widths are in twips; the sheet width is twips / 100, so 1500 becomes 15 characters and 750
    // becomes 7.5.
    grid.setColWidth(0, 1500);
    grid.setColWidth(1, 3000);
    grid.setColWidth(2, 750);
    const QString path = file(QStringLiteral("marked.xlsx"));
    ExcelSheetWriter::write(grid, request(path, QStringLiteral("收缴"), { 0, 2 }));

    // C4, right of the block, and A7, below it, show that cells outside the block stay unformatted
    // with font size 11.
    const QStringList cells { "A1", "A2", "A3", "A4", "B4", "A5", "B5", "A6", "B6", "C4", "A7" };
    const QStringList expected {
        "A1=租金收缴情况|General|18|h3|v5|-",
        "A2=日期范围:2009-05-01至2009-05-31|General|12|h3|v5|-",
        "A3=打印日期：2009年05月27日|General|10|h4|v5|-",
        "A4=合同编号|@|10.5|h3|v5|thin",
        "B4=金额|0.00_ |10.5|h3|v5|thin",
        "A5=HT001|@|10.5|h1|v3|thin",
        "B5=1234.5|0.00_ |10.5|h1|v3|thin",
        "A6=HT002|@|10.5|h1|v3|thin",
        "B6=—|0.00_ |10.5|h1|v3|thin",
        "C4=|General|11|h3|v5|-",
        "A7=|General|11|h1|v3|-",
    };

    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList({ QStringLiteral("Sheet1"), QStringLiteral("收缴") }));
    const xlsx::Worksheet &ws = book.sheet(1);
    QStringList ours;
    for (const QString &c : cells)
        ours << ourLine(ws, c);
    QCOMPARE(ours, expected);
    QCOMPARE(merges(ws), QStringList({ "A1:B1", "A2:B2", "A3:B3" }));
    // kind takes (row, column), both 1-based: {5,2} is B5 holding 1234.5 as a number, while the
    // header in B4 and the dash in B6 stay text.
    QCOMPARE(ws.kind({ 5, 2 }), xlsx::CellKind::Number);
    QCOMPARE(ws.kind({ 4, 2 }), xlsx::CellKind::Text);
    QCOMPARE(ws.kind({ 6, 2 }), xlsx::CellKind::Text);
    QCOMPARE(ws.columnWidth(1), 15.0);
    QCOMPARE(ws.columnWidth(2), 7.5);

    const QJsonObject theirs = OpenpyxlProbe::read(path, { QStringLiteral("收缴") });
    const QJsonObject theirCells = OpenpyxlProbe::cells(theirs, QStringLiteral("收缴"));
    QStringList seen;
    // cells openpyxl does not list (never written) read as empty, unformatted cells
    for (const QString &c : cells.mid(0, 9))
        seen << OpenpyxlProbe::cellLine(theirCells, c);
    QCOMPARE(seen, expected.mid(0, 9));
    QCOMPARE(theirCells.value(QStringLiteral("B5")).toObject().value(QStringLiteral("type")).toString(),
        QStringLiteral("n"));
    const QJsonObject sheet = theirs.value(QStringLiteral("收缴")).toObject();
    QCOMPARE(OpenpyxlProbe::strings(sheet.value(QStringLiteral("merges"))), QStringList({ "A1:B1", "A2:B2", "A3:B3" }));
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    // openpyxl reports the stored width, 0.7109375 above the character count in both columns: 15 →
    // 15.7109375 and 7.5 → 8.2109375.
    QCOMPARE(widths.value(QStringLiteral("A")).toDouble(), 15.7109375); // 15 characters
    QCOMPARE(widths.value(QStringLiteral("B")).toDouble(), 8.2109375); // 7.5 characters
    // Nothing was written in column C, so no width is stored for it.
    QVERIFY(!widths.contains(QStringLiteral("C")));
}

void TestExcelSheetWriter::mergesTwoHeaderRows()
{
    plat::GridStore grid;
    fill(grid, 2, { QStringLiteral("X|X|X|Y"), QStringLiteral("a|b|c|Y"), QStringLiteral("1|2|3|4") });
    const QString path = file(QStringLiteral("headers.xlsx"));
    ExcelSheetWriter::write(grid, request(path, QStringLiteral("表头"), { 0, 1, 2, 3 }));

    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    const xlsx::Worksheet &ws = book.sheet(book.findSheetExact(QStringLiteral("表头")));
    const QStringList expectedMerges { "A1:D1", "A2:D2", "A3:D3", "A4:C4", "D4:D5" };
    QCOMPARE(merges(ws), expectedMerges);
    QStringList row4, row5;
    for (int c = 1; c <= 4; ++c) {
        row4 << ws.text({ 4, c });
        row5 << ws.text({ 5, c });
    }
    QCOMPARE(row4, QStringList({ "X", "", "", "Y" }));
    QCOMPARE(row5, QStringList({ "a", "b", "c", "" }));
    QCOMPARE(OpenpyxlProbe::strings(OpenpyxlProbe::read(path, { QStringLiteral("表头") })
                                        .value(QStringLiteral("表头"))
                                        .toObject()
                                        .value(QStringLiteral("merges"))),
        expectedMerges);

    // one fixed row: no header merging
    plat::GridStore single;
    fill(single, 1, { QStringLiteral("X|X"), QStringLiteral("X|X") });
    // Same path as above: the file gains a second sheet, read back through a fresh Workbook.
    ExcelSheetWriter::write(single, request(path, QStringLiteral("单行"), { 0, 1 }));
    xlsx::Workbook again = xlsx::Workbook::openOrCreate(path);
    QCOMPARE(
        merges(again.sheet(again.findSheetExact(QStringLiteral("单行")))), QStringList({ "A1:B1", "A2:B2", "A3:B3" }));
}

void TestExcelSheetWriter::keepsOtherSheetsAndReplacesBlock()
{
    const QString path = file(QStringLiteral("existing.xlsx"));
    QVERIFY(OpenpyxlProbe::run({ QStringLiteral("make"), path }));
    // Raw parts are taken before any write, so the later comparison catches even a
    // re-serialisation that keeps the same content.
    const QByteArray dataBefore = partOf(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray otherBefore = partOf(path, QStringLiteral("xl/worksheets/sheet2.xml"));

    plat::GridStore big;
    fill(big, 2,
        { QStringLiteral("A|B|C|D|E"), QStringLiteral("a|b|c|d|e"), QStringLiteral("1|2|3|4|5"),
            QStringLiteral("6|7|8|9|10"), QStringLiteral("11|12|13|14|15") });
    ExcelSheetWriter::write(big, request(path, QStringLiteral("导出"), { 0, 1, 2, 3, 4 }));
    plat::GridStore small;
    fill(small, 1, { QStringLiteral("序|名称"), QStringLiteral("1|甲") });
    ExcelSheetWriter::write(small, request(path, QStringLiteral("导出"), { 0, 1 }));

    QCOMPARE(partOf(path, QStringLiteral("xl/worksheets/sheet1.xml")), dataBefore);
    QCOMPARE(partOf(path, QStringLiteral("xl/worksheets/sheet2.xml")), otherBefore);
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList({ "Data", "Other", "导出" }));
    const xlsx::Worksheet &ws = book.sheet(2);
    QCOMPARE(ws.usedRange()->toA1(), QStringLiteral("A1:B5"));
    QCOMPARE(merges(ws), QStringList({ "A1:B1", "A2:B2", "A3:B3" }));
    QCOMPARE(ws.text({ 5, 2 }), QStringLiteral("甲"));
    QVERIFY(!ws.hasBorders({ 8, 5 }));

    const QJsonObject theirs = OpenpyxlProbe::read(path, { QStringLiteral("Data"), QStringLiteral("导出") });
    QCOMPARE(OpenpyxlProbe::strings(theirs.value(QStringLiteral("sheets"))), QStringList({ "Data", "Other", "导出" }));
    QStringList keys = OpenpyxlProbe::cells(theirs, QStringLiteral("导出")).keys();
    keys.sort();
    // B1..B3 lie under the heading merges and hold nothing
    QCOMPARE(keys, QStringList({ "A1", "A2", "A3", "A4", "A5", "B4", "B5" }));
    // The formula in Data!B3 must survive as a formula, not as a value.
    QCOMPARE(OpenpyxlProbe::cells(theirs, QStringLiteral("Data"))
                 .value(QStringLiteral("B3"))
                 .toObject()
                 .value(QStringLiteral("value"))
                 .toString(),
        QStringLiteral("=B1+B2"));
}

void TestExcelSheetWriter::clearsFormerBlockNotStartingAtA1()
{
    const QString path = file(QStringLiteral("offset.xlsx"));
    {
        xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
        xlsx::Worksheet &ws = book.sheet(0);
        ws.setText({ 10, 3 }, QStringLiteral("旧"));
        ws.setText({ 12, 4 }, QStringLiteral("旧"));
        book.save();
    }
    plat::GridStore grid;
    fill(grid, 1, { QStringLiteral("序"), QStringLiteral("1") });
    ExcelSheetWriter::write(grid, request(path, QStringLiteral("Sheet1"), { 0 }));
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList { QStringLiteral("Sheet1") });
    QCOMPARE(book.sheet(0).usedRange()->toA1(), QStringLiteral("A1:A5"));
}

void TestExcelSheetWriter::formulasReadingTheSheetAreComputedAnew()
{
    const QString soffice = SpreadsheetProgram::path();
    ORV_REQUIRE_PREREQUISITE(!soffice.isEmpty(), "LibreOffice Calc (libreoffice-calc-nogui)");
    const QString path = file(QStringLiteral("summed.xlsx"));
    QVERIFY(OpenpyxlProbe::run({ QStringLiteral("summed"), path }));
    // The fixture as saved, kept to be read with the written workbook in one run of the spreadsheet
    // program.
    const QString saved = file(QStringLiteral("summed-as-saved.xlsx"));
    QVERIFY(QFile::copy(path, saved));

    plat::GridStore grid;
    fill(grid, 1,
        { QStringLiteral("项目|金额"), QStringLiteral("甲|10"), QStringLiteral("乙|20"), QStringLiteral("丙|30.5") });
    grid.setColAlignment(1, 7);
    ExcelSheetWriter::write(grid, request(path, QStringLiteral("收缴"), { 0, 1 }));

    // No result of the old figures is left, the formula and the name stay, and a full computation is asked for.
    const QString total = QString::fromUtf8(partOf(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The sheet name inside the formula may be stored as numeric character references, so either
    // spelling is accepted.
    QVERIFY2(total.contains(QStringLiteral("<f>SUM(收缴!B5:B7)</f>")) || total.contains(QStringLiteral("<f>SUM(&#")),
        qPrintable(total));
    // No "<v>" anywhere in that part means no cell on the sheet keeps a stored result.
    QVERIFY2(!total.contains(QStringLiteral("<v>")), qPrintable(total));
    const QString book = QString::fromUtf8(partOf(path, QStringLiteral("xl/workbook.xml")));
    QVERIFY2(book.contains(QStringLiteral("fullCalcOnLoad=\"1\"")), qPrintable(book));
    QVERIFY2(book.contains(QStringLiteral("收缴合计")), qPrintable(book));
    const QJsonObject theirs = OpenpyxlProbe::read(path, { QStringLiteral("汇总") });
    QCOMPARE(theirs.value(QStringLiteral("active")).toString(), QStringLiteral("汇总")); // an existing sheet: as it was
    QCOMPARE(OpenpyxlProbe::cellLine(OpenpyxlProbe::cells(theirs, QStringLiteral("汇总")), QStringLiteral("B1")),
        QStringLiteral("B1==SUM(收缴!B5:B7)|0.00|11|h1|v3|-"));

    // One run of the program reads the three (file, sheet) pairs; the result is indexed in the
    // same order.
    const QStringList read = SpreadsheetProgram::csv(soffice,
        { { saved, QStringLiteral("汇总") }, { path, QStringLiteral("汇总") }, { path, QStringLiteral("收缴") } });
    // The fixture as saved: the result of the old figures, shown by a reader that trusts it.
    QCOMPARE(read.value(0), QStringLiteral("合计,6"));
    // The spreadsheet program computes the sum of the new figures.
    QCOMPARE(read.value(1), QStringLiteral("合计,60.5"));
    // The block is there for it as written: 10 + 20 + 30.5 in B5:B7.
    const QStringList exported = read.value(2).split(u'\n');
    // mid(3) skips the title, subtitle and print-date rows, leaving the header row and the three
    // data rows.
    QCOMPARE(exported.mid(3), QStringList({ "项目,金额", "甲,10", "乙,20", "丙,30.5" }));
}

void TestExcelSheetWriter::addedSheetOpensFirstAndTitleRowsHoldTheirFont()
{
    const QString soffice = SpreadsheetProgram::path();
    ORV_REQUIRE_PREREQUISITE(!soffice.isEmpty(), "LibreOffice Calc (libreoffice-calc-nogui)");
    const QString path = file(QStringLiteral("fresh.xlsx"));
    plat::GridStore grid;
    fill(grid, 1, { QStringLiteral("项目|金额"), QStringLiteral("甲|10") });
    grid.setColAlignment(1, 7);
    ExcelSheetWriter::write(grid, request(path, QStringLiteral("收缴"), { 0, 1 }));

    // Opened, the workbook shows the exported sheet, not the empty first one.
    const QJsonObject theirs = OpenpyxlProbe::read(path, { QStringLiteral("收缴") });
    QCOMPARE(theirs.value(QStringLiteral("active")).toString(), QStringLiteral("收缴"));
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList({ QStringLiteral("Sheet1"), QStringLiteral("收缴") }));
    QVERIFY(!book.sheet(0).isTabSelected());
    QVERIFY(book.sheet(1).isTabSelected());

    // The 18-point title and the 12-point subtitle get rows they fit in; the 10-point rows keep the default.
    const xlsx::Worksheet &ws = book.sheet(1);
    QCOMPARE(ws.rowHeight(1), 24.0);
    QCOMPARE(ws.rowHeight(2), 15.75);
    QCOMPARE(ws.rowHeight(3), 15.0);
    QCOMPARE(ws.rowHeight(5), 15.0);
    const QJsonObject heights
        = theirs.value(QStringLiteral("收缴")).toObject().value(QStringLiteral("heights")).toObject();
    QCOMPARE(heights.value(QStringLiteral("1")).toDouble(), 24.0);
    QCOMPARE(heights.value(QStringLiteral("2")).toDouble(), 15.75);
    QVERIFY(!heights.contains(QStringLiteral("3")));
    // The spreadsheet program reads the file (the sheet it exports to CSV is the first).
    QCOMPARE(SpreadsheetProgram::csv(soffice, path, QStringLiteral("收缴")).split(u'\n').first(),
        QStringLiteral("租金收缴情况,"));
}

void TestExcelSheetWriter::columnWiderThanTheSheetTakesTheWidestWidth()
{
    // A grid column grown to a long text (a business scope of some hundred characters) is wider than
    // a sheet column can be: the export still lands, that column at the widest.
    plat::GridStore grid;
    fill(grid, 1, { QStringLiteral("合同编号|主营范围"), QStringLiteral("HT001|") + QString(200, u'营') });
    grid.setColWidth(0, 1500);
    grid.setColWidth(1, 36090);
    const QString path = file(QStringLiteral("wide-column.xlsx"));
    QCOMPARE(describe([&] {
        ExcelSheetWriter::write(grid, request(path, QStringLiteral("客户"), { 0, 1 }));
    }),
        QStringLiteral("<written>"));
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    const xlsx::Worksheet &ws = book.sheet(book.findSheetExact(QStringLiteral("客户")));
    QCOMPARE(ws.columnWidth(1), 15.0);
    QCOMPARE(ws.columnWidth(2), 255.0);
    QCOMPARE(ws.text({ 5, 2 }), QString(200, u'营'));
}

void TestExcelSheetWriter::figuresWiderThanTheirGridColumnShowWhole()
{
    // The monthly report's bill list, as a large run leaves it on screen: every column of general
    // alignment, so its figures get "0.00_ "; the grid sized each column to its texts ("202406", "12").
    plat::GridStore grid;
    grid.setFormatString(QStringLiteral("序 |地址/车位               |建筑面积|年月   |项目              |金额     "
                                        "|收款日期    |结账日期    |调整日期    |补打日期    |退款日期    "));
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    const int widths[] = { 420, 3450, 900, 780, 1900, 1300, 1200, 1200, 1200, 1200, 1200 };
    for (int c = 0; c < 11; ++c)
        grid.setColWidth(c, widths[c]);
    const int bills = 12;
    grid.setRows(bills + 2);
    for (int r = 1; r <= bills; ++r) {
        const QStringList cells { QString::number(r),
            QStringLiteral("南京西路100弄1号%1室 王五科技有限公司").arg(100 + r), QStringLiteral("85.50"),
            QStringLiteral("202406"), QStringLiteral("物业管理费"),
            QStringLiteral("%1.%2").arg(1234567 * r).arg(r + 10), QStringLiteral("2024-06-15"), QString(), QString(),
            QString(), QString() };
        for (int c = 0; c < 11; ++c)
            grid.setTextMatrix(r, c, cells[c]);
    }
    const int total = bills + 1;
    grid.setTextMatrix(total, 0, QString::number(total));
    for (int c = 1; c <= 4; ++c)
        grid.setTextMatrix(total, c, QStringLiteral("合计"));
    grid.setTextMatrix(total, 5, QStringLiteral("96296226.18"));
    grid.setTextMatrix(total, 6, QStringLiteral("96296226.18"));
    for (int c = 7; c <= 10; ++c)
        grid.setTextMatrix(total, c, QStringLiteral("0.00"));
    std::vector<int> all(11);
    // Fills 0..10, so every grid column in order is exported and sheet column n maps to grid
    // column n − 1.
    std::iota(all.begin(), all.end(), 0);
    const QString path = file(QStringLiteral("bills.xlsx"));
    ExcelSheetWriter::write(grid, request(path, QStringLiteral("明细"), all));

    const QJsonObject sheet
        = OpenpyxlProbe::read(path, { QStringLiteral("明细") }).value(QStringLiteral("明细")).toObject();
    QVERIFY(!sheet.isEmpty());
    QStringList letters;
    for (int col = 1; col <= 11; ++col)
        letters << xlsx::CellRef::columnName(col);
    const auto gridWidth
        = [&](const QString &column) { return grid.colWidth(xlsx::CellRef::columnNumber(column) - 1) / 100.0; };
    QCOMPARE(ShownWidths::problems(sheet, letters, 4, total + 4, gridWidth), QStringList());
    // Columns whose values fit keep the grid's width.
    for (const char *kept : { "C", "E", "F", "G" })
        QCOMPARE(ShownWidths::characters(sheet, QLatin1String(kept)), gridWidth(QLatin1String(kept)));

    // The printed-text checks need further programs; everything above has already been checked by
    // then.
    ORV_REQUIRE_PREREQUISITE(
        SpreadsheetProgram::canPrint(), "LibreOffice Calc or pdftotext (libreoffice-calc-nogui, poppler-utils)");
    const QString printed = SpreadsheetProgram::printedText(path);
    // Figures in "0.00_ " print with two decimals: "202406" becomes "202406.00" and the total
    // row's number 13 becomes "13.00"; "###" is what a spreadsheet prints for a figure too wide
    // for its column.
    QVERIFY2(printed.contains(QStringLiteral("202406.00")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("96296226.18")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("13.00")), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("###")), qPrintable(printed));
}

void TestExcelSheetWriter::refusals_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("problem");
    QTest::addRow("sheet name in other letter case")
        << "case.xlsx"
        << "report" << 2 << "工作表名称“report”与已有的工作表“Report”重名（名称不区分大小写）";
    QTest::addRow("legacy file") << "old.xls"
                                 << "Report" << 2 << "不能写入旧版Excel文件(.xls)“%1”，请改用.xlsx文件";
    QTest::addRow("no column") << "none.xlsx"
                               << "Report" << 0 << "没有选择要输出的列";
    QTest::addRow("157 columns") << "wide.xlsx"
                                 << "Report" << 157 << "输出的列太多：最多可输出156列（第157列无法命名）";
    QTest::addRow("sheet name too long") << "long.xlsx" << QString(32, u'表') << 2
                                         << "工作表名称“" + QString(32, u'表') + "”超过31个字符";
}

void TestExcelSheetWriter::refusals()
{
    QFETCH(QString, fileName);
    QFETCH(QString, sheet);
    QFETCH(int, columns);
    QFETCH(QString, problem);
    const QString path = file(fileName);
    // Only the letter-case row needs an existing file, created with "Report" added after the
    // default sheet.
    if (fileName == u"case.xlsx") {
        xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
        book.addSheetLast(QStringLiteral("Report"));
        book.save();
    }
    // Empty for a file that does not exist yet, so the last check expects it still to be absent.
    const QByteArray before = fileBytes(path);
    plat::GridStore grid;
    // The grid gets at least two columns even when none are chosen; chosen lists the first
    // `columns` indices, 0 for "no column" and 157 for the widest row.
    grid.setCols(std::max(columns, 2));
    grid.setRows(2);
    std::vector<int> chosen;
    for (int c = 0; c < columns; ++c)
        chosen.push_back(c);
    QCOMPARE(describe([&] { ExcelSheetWriter::write(grid, request(path, sheet, chosen)); }),
        problem.contains(QStringLiteral("%1")) ? problem.arg(path) : problem);
    QCOMPARE(fileBytes(path), before); // nothing written, an existing file untouched
    QCOMPARE(QFile::exists(path), !before.isEmpty());
}

// A QGuiApplication: the width checks measure texts with fonts.
QTEST_MAIN(TestExcelSheetWriter)
#include "tst_excel_sheet_writer.moc"
