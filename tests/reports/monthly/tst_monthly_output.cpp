/*
 * Tests the monthly collection workbook writer and the two-line report-number file. Each workbook
 * test fills a plat::GridStore, either with fillReport or by hand, and passes it to
 * MonthlyWorkbook::write with a request from request(). It then reopens the saved file through
 * xlsx::Workbook and, where they are installed, through openpyxl and a spreadsheet program, and
 * compares cells, merges and widths. Every test writes its files into the shared m_dir, which
 * initTestCase checks first. figureCells checks how report texts become numbers,
 * failuresLeaveTheFile checks that a thrown PlatformError leaves an existing file byte for byte as
 * it was, and the numberFile tests cover ReportNumberFile reading and writing.
 */
#include "reports/monthly/MonthlyWorkbook.h"
#include "reports/monthly/ReportNumberFile.h"

#include "platform/core/PlatformError.h"
#include "platform/core/TextFileAnsi.h"
#include "platform/excel/CellRange.h"
#include "platform/excel/CellRef.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/grid/GridStore.h"

#include "../../platform/excel/OpenpyxlProbe.h"
#include "../../platform/excel/ShownWidths.h"
#include "../../platform/excel/SpreadsheetProgram.h"
#include "Prerequisite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal; failuresLeaveTheFile relies on this for its missing-folder row.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the open succeeds and every byte is written; an empty array still creates an
// empty file and returns true, which the "empty file" row of numberFile needs.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A report grid: the header rows, then `rows` report rows whose cells read "r,c".
void fillReport(plat::GridStore &g, int rows)
{
    // Grid column c lands in sheet column c + 1 and grid row r in sheet row r + 6: cell (3,0)
    // "3,0" is read back at A9 and (4,27) "4,27" at AB10. Column 28 is the key column, which the
    // writer leaves out.
    g.setCols(29);
    g.setRows(3 + rows);
    g.setFixedRows(3);
    g.setTextMatrix(0, 1, QStringLiteral("header"));
    for (int r = 3; r < 3 + rows; ++r) {
        for (int c = 0; c < 29; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
    // Overrides one body cell with a leading-zero text so the heading test can check that it is
    // stored as text, not as 12.5.
    if (rows > 0)
        g.setTextMatrix(3, 2, QStringLiteral("0012.50"));
}

// Each field shows up in the heading: the month gives the sheet name "202406实收" and C4 "2024年06月",
// the title goes to A1, the item names into A3, the table number to Z4 and the grouping caption to
// B6.
monthly::MonthlyWorkbookRequest request(const QString &path)
{
    monthly::MonthlyWorkbookRequest r;
    r.path = path;
    r.reportMonth = QStringLiteral("202406");
    r.title = QStringLiteral("某物业公司");
    r.itemNames = QStringLiteral("物业管理费、租金");
    r.tableNumber = QStringLiteral("统01-2表");
    r.groupingCaption = QStringLiteral("门牌号");
    return r;
}

// Packs text, number format, font size, alignment codes and border state into one string, so a
// whole cell's look is compared in one step and lines up with OpenpyxlProbe::cellLine. The
// dereference assumes a valid A1 reference.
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

// Sorting makes the comparison independent of the order in which the merges are stored in the
// file.
QStringList sortedMerges(const xlsx::Worksheet &ws)
{
    QStringList out;
    for (const xlsx::CellRange &r : ws.merges())
        out << r.toA1();
    out.sort();
    return out;
}

// Heading merges over rows 1 to 7 that every report sheet has, whatever its row count; tests add
// the legend merge, whose row moves with the body length.
const QStringList HeadingMerges { "A1:AA1", "A2:AA2", "A3:AA3", "C4:V4", "Z4:AA4", "A5:B5", "Z5:AA5", "A6:A7", "B6:B7",
    "C6:G6", "H6:L6", "M6:M7", "N6:N7", "O6:Q6", "R6:T6", "V6:X6", "Y6:Y7", "Z6:Z7", "AA6:AA7", "AB6:AB7" };

} // namespace

class MonthlyOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workbookHeadingBodyAndLegend();
    void figureCells_data();
    void figureCells();
    void emptyReportAndSecondWrite();
    void largeFiguresShowWhole();
    void failuresLeaveTheFile_data();
    void failuresLeaveTheFile();
    void numberFile_data();
    void numberFile();
    void numberFileRoundTrip();

private:
    // One temporary directory for all tests; tests that share a file name, such as numbers.ini,
    // clear it themselves.
    QTemporaryDir m_dir;
};

void MonthlyOutputTest::initTestCase() { QVERIFY(m_dir.isValid()); }

void MonthlyOutputTest::workbookHeadingBodyAndLegend()
{
    plat::GridStore g;
    fillReport(g, 2);
    const QString path = m_dir.filePath(QStringLiteral("report.xlsx"));
    // Failures are reported by throwing plat::PlatformError, as failuresLeaveTheFile shows; here
    // none is expected.
    monthly::MonthlyWorkbook::write(g, request(path));

    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    // The report sheet comes after the existing Sheet1 and is named from the month plus "实收".
    QCOMPARE(book.sheetNames(), QStringList({ "Sheet1", "202406实收" }));
    const xlsx::Worksheet &ws = book.sheet(1);
    // Two body rows fill sheet rows 9 and 10, so the legend is merged across row 11.
    QStringList expectedMerges = HeadingMerges + QStringList({ "A11:AB11" });
    expectedMerges.sort();
    QCOMPARE(sortedMerges(ws), expectedMerges);

    const QStringList cells { "A1", "A2", "A3", "C4", "Z4", "A5", "Z5", "A6", "B6", "C6", "R6", "U6", "U7", "C7", "X7",
        "A8", "B8", "AB8", "A9", "C9", "AB10", "A11", "B12", "L12", "S12" };
    const QString legend = QStringLiteral(
        "说明：  "
        "[4]=[2]+[3]的累加数；[6]=[4]+[5]；[11]=[7]+[8]+[9]+[10]；[13]=上月[13]-[12]+[10]；[14]=上月[14]+[7]+[8]+"
        "[12]；[15]=上月[15]+[9]；[17]=([7]+[12])/[2]；[18]=[14]/[4]；[19]=[15]/[5]；[20]=([14]+[15])/[6]；[21]=[4]-"
        "[14]；[22]=[5]-[15]；[23]=[21]+[22]；[24]=上月[24]+[11]；[26]=[8]+[9]；[27]=[2]-[7]-[12]");
    const QStringList expected {
        "A1=某物业公司|General|18|h3|v5|-",
        "A2=收费月报表|General|9|h3|v5|-",
        "A3=(收费类别：物业管理费、租金)|General|9|h3|v5|-",
        "C4=2024年06月|General|9|h3|v5|-",
        "Z4=统01-2表|General|9|h1|v5|-",
        "A5=编制单位（盖章）：|General|9|h1|v5|-",
        "Z5=单位金额: 元|General|9|h1|v5|-",
        "A6=序号|General|9|h3|v5|thin",
        "B6=门牌号|General|9|h3|v5|thin",
        "C6=本期|General|9|h3|v5|thin",
        "R6=本期回收率|General|9|h3|v5|thin",
        "U6=|General|9|h3|v5|thin",
        "U7=累计|General|9|h3|v5|thin",
        "C7=当月应收|General|9|h3|v5|thin",
        "X7=欠收合计|General|9|h3|v5|thin",
        "A8=|General|9|h3|v5|thin",
        "B8=[1]|General|9|h3|v5|thin",
        "AB8=[27]|General|9|h3|v5|thin",
        "A9=3,0|General|9|h1|v3|thin",
        "C9=0012.50|General|9|h1|v3|thin",
        "AB10=4,27|General|9|h1|v3|thin",
        "A11=" + legend + "|General|7.5|h1|v3|thin",
        "B12=经理：|General|10.5|h1|v3|-",
        "L12=审核：|General|10.5|h1|v3|-",
        "S12=制表：|General|10.5|h1|v3|-",
    };
    QStringList ours;
    for (const QString &c : cells)
        ours << ourLine(ws, c);
    QCOMPARE(ours, expected);
    // C9 holds "0012.50", which figure() rejects, so it stays a text cell.
    QCOMPARE(ws.kind({ 9, 3 }), xlsx::CellKind::Text);
    // The key column is not written.
    QCOMPARE(ws.text({ 9, 29 }), QString());
    // Widths of A, B and AB: the number column, the grouping column and a figure column.
    QCOMPARE(ws.columnWidth(1), 4.0);
    QCOMPARE(ws.columnWidth(2), 16.0);
    QCOMPARE(ws.columnWidth(28), 7.5);

    // The independent reader sees the same.
    QVERIFY2(QFile::exists(OpenpyxlProbe::Python), "Debian's /usr/bin/python3 with python3-openpyxl is needed");
    const QJsonObject theirs = OpenpyxlProbe::read(path, { QStringLiteral("202406实收") });
    const QJsonObject theirCells = OpenpyxlProbe::cells(theirs, QStringLiteral("202406实收"));
    QStringList seen;
    for (const QString &c : cells) {
        // cells openpyxl does not list (never written) read as empty, unformatted cells
        if (c == u"U6" || c == u"A8")
            continue;
        seen << OpenpyxlProbe::cellLine(theirCells, c);
    }
    QStringList expectedTheirs = expected;
    // A8 comes after U6 in cells, so removing A8 first keeps U6's index right for the next
    // removal.
    expectedTheirs.removeAt(cells.indexOf(QStringLiteral("A8")));
    expectedTheirs.removeAt(cells.indexOf(QStringLiteral("U6")));
    QCOMPARE(seen, expectedTheirs);
    // Merges as openpyxl lists them must match the ones our own reader saw.
    QStringList theirMerges
        = OpenpyxlProbe::strings(theirs.value(QStringLiteral("202406实收")).toObject().value(QStringLiteral("merges")));
    theirMerges.sort();
    QCOMPARE(theirMerges, expectedMerges);
}

void MonthlyOutputTest::figureCells_data()
{
    // Each row gives a report text, whether figure() accepts it, and the value and format it must
    // produce.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::newRow("amount") << "13707.36" << true << 13707.36 << "0.00";
    QTest::newRow("zero") << "0.00" << true << 0.0 << "0.00";
    QTest::newRow("negative") << "-12.50" << true << -12.5 << "0.00";
    // Fifteen significant digits still convert; the "sixteen digits" row below is the first length
    // that stays text.
    QTest::newRow("fifteen digits") << "1234567890123.45" << true << 1234567890123.45 << "0.00";
    // A rate is stored as its fraction with a percent format: "92.59%" becomes 0.9259 shown as
    // 0.00%.
    QTest::newRow("rate as its fraction") << "92.59%" << true << 0.9259 << "0.00%";
    QTest::newRow("negative rate") << "-5.00%" << true << -0.05 << "0.00%";
    QTest::newRow("whole rate") << "100.00%" << true << 1.0 << "0.00%";
    // Texts the formats could not show again stay texts.
    QTest::newRow("no rate") << QString(QChar(0x2014)) << false << 0.0 << QString();
    QTest::newRow("leading zeros") << "0012.50" << false << 0.0 << QString();
    QTest::newRow("minus zero") << "-0.00" << false << 0.0 << QString();
    QTest::newRow("one decimal") << "12.5" << false << 0.0 << QString();
    QTest::newRow("whole number") << "12" << false << 0.0 << QString();
    QTest::newRow("exponent") << "1e5" << false << 0.0 << QString();
    QTest::newRow("sixteen digits") << "12345678901234.56" << false << 0.0 << QString();
    QTest::newRow("empty") << "" << false << 0.0 << QString();
}

void MonthlyOutputTest::figureCells()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    QFETCH(QString, format);
    // The result is tested for presence first; value and format are read only when the text was
    // accepted.
    const auto figure = monthly::MonthlyWorkbook::figure(text);
    QCOMPARE(bool(figure), number);
    if (!figure)
        return;
    QCOMPARE(figure->value, value);
    QCOMPARE(figure->format, format);
}

void MonthlyOutputTest::emptyReportAndSecondWrite()
{
    const QString path = m_dir.filePath(QStringLiteral("twice.xlsx"));
    // Another sheet is there already and stays as it is.
    {
        xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
        book.sheet(0).setText({ 1, 1 }, QStringLiteral("keep"));
        book.save();
    }
    plat::GridStore g;
    // The first write has five body rows, at sheet rows 9 to 13, so the second, empty write must
    // clear rows 11 and 13.
    fillReport(g, 5);
    monthly::MonthlyWorkbook::write(g, request(path));
    fillReport(g, 0);
    monthly::MonthlyWorkbookRequest r = request(path);
    // Empty caption and item names: A3 becomes "(收费类别：)" and B6 stays empty but still merged with
    // B7.
    r.groupingCaption.clear();
    r.itemNames.clear();
    monthly::MonthlyWorkbook::write(g, r);

    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList({ "Sheet1", "202406实收" }));
    QCOMPARE(book.sheet(0).text({ 1, 1 }), QStringLiteral("keep"));
    const xlsx::Worksheet &ws = book.sheet(1);
    // No rows: legend on 9, sign-off on 10, the former body gone; B6 merged without a caption.
    QVERIFY(ws.text({ 9, 1 }).startsWith(QStringLiteral("说明：  [4]")));
    QCOMPARE(ws.text({ 10, 2 }), QStringLiteral("经理："));
    QCOMPARE(ws.text({ 11, 1 }), QString());
    QCOMPARE(ws.text({ 13, 1 }), QString());
    QCOMPARE(ws.text({ 6, 2 }), QString());
    QCOMPARE(ws.text({ 3, 1 }), QStringLiteral("(收费类别：)"));
    // With no body rows the legend moves up to row 9.
    QStringList expectedMerges = HeadingMerges + QStringList({ "A9:AB9" });
    expectedMerges.sort();
    QCOMPARE(sortedMerges(ws), expectedMerges);
    QVERIFY(ws.hasBorders({ 9, 1 }));
    // The legend row keeps borders; the former body row 11 loses them along with its text.
    QVERIFY(!ws.hasBorders({ 11, 1 }));
}

void MonthlyOutputTest::largeFiguresShowWhole()
{
    // Twelve report rows and the total of a large company: figures of eight and more whole digits in
    // the charge and collection columns, small ones in the advance and refund columns, rates and "—"
    // between.
    plat::GridStore g;
    g.setCols(29);
    g.setRows(3 + 13);
    g.setFixedRows(3);
    // Twelve room rows and a thirteenth total row (i == 12), at sheet rows 9 to 21.
    for (int i = 0; i < 13; ++i) {
        const int r = 3 + i;
        const bool total = i == 12;
        g.setTextMatrix(r, 0, total ? QString() : QString::number(i + 1));
        // Room rows: the address and the tenant, wider than column B's 16 characters.
        g.setTextMatrix(
            r, 1, total ? QStringLiteral("合计") : QStringLiteral("南京西路100弄1号%1 王五科技有限公司").arg(101 + i));
        for (int c = 2; c <= 27; ++c) {
            QString text;
            // Rate columns 17 to 20: every fourth row shows "—", otherwise for example c = 17, i =
            // 0 gives "97.00%".
            if (c >= 17 && c <= 20)
                text = i % 4 == 3 ? QStringLiteral("—")
                                  : QStringLiteral("%1.%2%").arg(80 + c).arg(i, 2, 10, QChar(u'0'));
            else if ((c >= 10 && c <= 13) || c == 16) // advances and refunds: small, under wider captions
                text = QStringLiteral("%1.50").arg(100 * i + c);
            else if (c == 23)
                text = QStringLiteral("-%1.25").arg(1234567 * (i + 10));
            else
                text = QStringLiteral("%1.%2").arg(qint64(987654321) * (total ? 12 : 1) + 1000 * c + i).arg(c + 10);
            g.setTextMatrix(r, c, text);
        }
    }
    const QString path = m_dir.filePath(QStringLiteral("large.xlsx"));
    monthly::MonthlyWorkbook::write(g, request(path));

    const QString sheet = QStringLiteral("202406实收");
    const QJsonObject theirs = OpenpyxlProbe::read(path, { sheet }).value(sheet).toObject();
    QVERIFY(!theirs.isEmpty());
    // From the captions of rows 6 and 7 down: the names of column B and every figure column.
    QStringList columns;
    for (int col = 2; col <= 28; ++col)
        columns << xlsx::CellRef::columnName(col);
    // Checks columns B to AB over sheet rows 6 to 21, the captions and all thirteen body rows,
    // against 16 for B and 7.5 for the others; an empty list means none was flagged.
    QCOMPARE(ShownWidths::problems(
                 theirs, columns, 6, 21, [](const QString &letters) { return letters == u"B" ? 16.0 : 7.5; }),
        QStringList());
    // Small figures under a short caption keep the heading's width; the number column keeps its own.
    QCOMPARE(ShownWidths::characters(theirs, QStringLiteral("K")), 7.5);
    QCOMPARE(ShownWidths::characters(theirs, QStringLiteral("A")), 4.0);

    // The spreadsheet program draws every figure whole.
    ORV_REQUIRE_PREREQUISITE(
        SpreadsheetProgram::canPrint(), "LibreOffice Calc or pdftotext (libreoffice-calc-nogui, poppler-utils)");
    const QString printed = SpreadsheetProgram::printedText(path);
    QVERIFY2(printed.contains(QStringLiteral("11851853864.12")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("-27160474.25")), qPrintable(printed));
    // A spreadsheet shows "###" when a number does not fit its column, so none may appear.
    QVERIFY2(!printed.contains(QStringLiteral("###")), qPrintable(printed));
}

void MonthlyOutputTest::failuresLeaveTheFile_data()
{
    // A "/" in the month ends up in the sheet name, which spreadsheet sheet names do not allow.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("month");
    QTest::newRow("legacy .xls") << "old.xls"
                                 << "202406";
    QTest::newRow("missing folder") << "nowhere/report.xlsx"
                                    << "202406";
    QTest::newRow("refused sheet name") << "refused.xlsx"
                                        << "2024/6";
    QTest::newRow("damaged file") << "damaged.xlsx"
                                  << "202406";
}

void MonthlyOutputTest::failuresLeaveTheFile()
{
    QFETCH(QString, name);
    QFETCH(QString, month);
    const QString path = m_dir.filePath(name);
    QByteArray before;
    // A real, empty workbook, so that the failure comes from the sheet name rather than from the
    // file.
    if (name == u"refused.xlsx") {
        xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
        book.save();
        before = fileBytes(path);
    } else if (!name.contains(u'/')) {
        before = QByteArray("not a workbook");
        QVERIFY(writeBytes(path, before));
    }
    plat::GridStore g;
    fillReport(g, 2);
    monthly::MonthlyWorkbookRequest r = request(path);
    r.reportMonth = month;
    QString error;
    try {
        monthly::MonthlyWorkbook::write(g, r);
    } catch (const plat::PlatformError &e) {
        error = e.description();
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(path), before);
    // The file exists afterwards exactly when it had content before, so the missing-folder row
    // must not create it.
    QCOMPARE(QFile::exists(path), !before.isEmpty());
}

void MonthlyOutputTest::numberFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "" with absent = true: no file
    QTest::addColumn<bool>("absent");
    QTest::addColumn<QString>("receivables");
    QTest::addColumn<QString>("collections");
    // A missing or empty file gives both defaults; a single line replaces only the receivables
    // number.
    QTest::newRow("no file") << QByteArray() << true << "统01-1表"
                             << "统01-2表";
    QTest::newRow("empty file") << QByteArray() << false << "统01-1表"
                                << "统01-2表";
    QTest::newRow("one line") << QByteArray("A-1\r\n") << false << "A-1"
                              << "统01-2表";
    // GBK with CRLF and UTF-8 with LF both decode; the first line is receivables, the second
    // collections.
    QTest::newRow("two lines GBK") << plat::TextFileAnsi::toGbk(QStringLiteral("应收1\r\n实收2\r\n")) << false
                                   << "应收1"
                                   << "实收2";
    QTest::newRow("UTF-8") << QStringLiteral("应收1\n实收2\n").toUtf8() << false << "应收1"
                           << "实收2";
    // An empty first line gives an empty number, not the default; the default applies only when
    // the line is absent.
    QTest::newRow("empty first line") << QByteArray("\r\nB\r\n") << false << ""
                                      << "B";
    QTest::newRow("third line ignored") << QByteArray("A\r\nB\r\nC\r\n") << false << "A"
                                        << "B";
    // Quotes, commas and surrounding blanks are kept as they are, not trimmed or unquoted.
    QTest::newRow("quotes, commas, blanks") << QByteArray("\" a,b \"\r\n 007 \r\n") << false << "\" a,b \""
                                            << " 007 ";
}

void MonthlyOutputTest::numberFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, absent);
    QFETCH(QString, receivables);
    QFETCH(QString, collections);
    const QString path = m_dir.filePath(QStringLiteral("numbers.ini"));
    // Every data row uses the same file, so it is removed before each row writes its own.
    QFile::remove(path);
    if (!absent)
        QVERIFY(writeBytes(path, bytes));
    const monthly::ReportNumbers n = monthly::ReportNumberFile::read(path);
    QCOMPARE(n.receivables, receivables);
    QCOMPARE(n.collections, collections);
}

void MonthlyOutputTest::numberFileRoundTrip()
{
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.ini"));
    // An empty collections number, to see that it is written as an empty line.
    const monthly::ReportNumbers written { QStringLiteral(" \"统,01\" "), QString() };
    QString error;
    QVERIFY(monthly::ReportNumberFile::write(path, written, &error));
    // Each line is written in GBK followed by CRLF, the empty second line included.
    QCOMPARE(fileBytes(path), plat::TextFileAnsi::toGbk(QStringLiteral(" \"统,01\" \r\n\r\n")));
    const monthly::ReportNumbers read = monthly::ReportNumberFile::read(path);
    QCOMPARE(read.receivables, written.receivables);
    // The second line is there, so reading gives an empty text, not the "统01-2表" default.
    QCOMPARE(read.collections, QString());

    // A folder that is not there: the reason, nothing written.
    QVERIFY(!monthly::ReportNumberFile::write(m_dir.filePath(QStringLiteral("none/x.ini")), written, &error));
    QCOMPARE(error,
        QStringLiteral("无法保存文件“%1”：路径不存在或没有写入权限").arg(m_dir.filePath(QStringLiteral("none/x.ini"))));
}

// QTEST_MAIN supplies main(); the moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(MonthlyOutputTest)
#include "tst_monthly_output.moc"
