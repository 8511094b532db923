/*
 * Tests the xlsx Workbook and Worksheet by checking each saved workbook with two readers: the
 * library's own, and openpyxl through OpenpyxlProbe. Some tests look straight at the raw zip parts
 * instead. Each test builds or edits a workbook in a shared temporary folder, saves it, reopens it
 * and compares what Workbook reports with what the probe reads. The anonymous-namespace helpers
 * turn a cell from either reader into the same one-line form, so one expected list serves both.
 * initTestCase stops the whole suite first when python3 with openpyxl cannot run, because most
 * tests need the probe. Data-driven tests pair a _data method with QFETCH rows.
 */
#include "OpenpyxlProbe.h"

#include "platform/core/PlatformError.h"
#include "platform/excel/CellRange.h"
#include "platform/excel/RangeNom.h"
#include "platform/excel/ShownText.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/ZipPackage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace xlsx;

namespace {

// The optional result converts to false when the probe fails, which lets callers wrap it in
// QVERIFY directly. The modes used are "make", "calc" and "results", each writing a prepared
// workbook to the given path.
std::optional<QByteArray> runProbe(const QStringList &args) { return OpenpyxlProbe::run(args); }

QJsonObject readWithOpenpyxl(const QString &path, const QStringList &sheets)
{
    return OpenpyxlProbe::read(path, sheets);
}

// Returns an empty array when the file cannot be opened, so comparisons against a missing file
// fail instead of throwing.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Unzips the whole file on every call and returns the first entry whose name matches exactly. It
// returns an empty array when no entry has that name, which the callers rely on to test that a
// part is absent.
QByteArray partOf(const QString &path, const QString &part)
{
    for (const ZipPackage::Entry &e : ZipPackage::read(fileBytes(path), path)) {
        if (e.name == part)
            return e.data;
    }
    return {};
}

// Names come in the order ZipPackage::read yields them; callers only test membership with
// contains().
QStringList partNames(const QString &path)
{
    QStringList names;
    for (const ZipPackage::Entry &e : ZipPackage::read(fileBytes(path), path))
        names << e.name;
    return names;
}

// Turns the outcome of an action into text: the PlatformError's description, or the marker
// "<accepted>" when nothing was thrown. Exceptions of any other type propagate and fail the test.
QString describe(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const plat::PlatformError &e) {
        return e.description();
    }
    return QStringLiteral("<accepted>");
}

// One line per cell as our own reader sees it.
QString ourCell(const Worksheet &ws, const QString &a1)
{
    // The optional is dereferenced without a check, so callers pass only well-formed A1 names.
    const CellRef ref = *CellRef::fromA1(a1);
    // The first arg() fills %1 to %3 with the name, shown text and number format, and each later
    // arg() fills the lowest placeholder left. For example, B5 written as 1234.5 with format
    // "0.00_ " reads "B5=1234.5|0.00_ |10.5|h4|v3|thin". OpenpyxlProbe::cellLine builds the same
    // layout, so one expected list checks both readers.
    return QStringLiteral("%1=%2|%3|%4|h%5|v%6|%7")
        .arg(a1, ws.text(ref), ws.numberFormat(ref))
        .arg(ws.fontSize(ref))
        .arg(ws.hAlign(ref))
        .arg(ws.vAlign(ref))
        .arg(ws.hasBorders(ref) ? QStringLiteral("thin") : QStringLiteral("-"));
}

QString theirCell(const QJsonObject &cells, const QString &a1) { return OpenpyxlProbe::cellLine(cells, a1); }

// Sorted, so the comparison does not depend on the order in which merges() returns the ranges.
QStringList mergeTexts(const Worksheet &ws)
{
    QStringList out;
    for (const CellRange &r : ws.merges())
        out << r.toA1();
    out.sort();
    return out;
}

QStringList jsonStrings(const QJsonValue &v) { return OpenpyxlProbe::strings(v); }

} // namespace

// Each private slot is a test that QtTest runs in declaration order; each *_data slot supplies the
// rows for the slot of the same name.
class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rangeNom_data();
    void rangeNom();
    void parsesRanges_data();
    void parsesRanges();
    void newWorkbookHasOneSheet();
    void writesCellsAndFormats();
    void rowAndColumnFormatsReachLaterCells();
    void keepsOtherSheetsByteEqual();
    void reExportReplacesBlock();
    void findsSheetsByExactName();
    void mergesTakeInOverlappingAreas();
    void refusesSheetNames_data();
    void refusesSheetNames();
    void refusesLegacyAndDamagedFiles_data();
    void refusesLegacyAndDamagedFiles();
    void failedSaveLeavesOldFile();
    void dropsCalcChainWhenFormulaCleared();
    void changedSheetLeavesNoStaleResult();
    void keepsTextsExactly_data();
    void keepsTextsExactly();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void sharesEqualFormats();
    void savesTwice();
    void showsNumbersInTheirFormat_data();
    void showsNumbersInTheirFormat();
    void measuresTextsInDigits_data();
    void measuresTextsInDigits();
    void widensColumnsToShownValues();

private:
    // One temporary folder for the whole run, deleted when the object goes away. Tests use
    // distinct file names so they do not see each other's workbooks.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

// A failure here skips every other test, so a missing python3 or openpyxl is reported once and
// clearly.
void TestWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(OpenpyxlProbe::Python),
        "Debian's /usr/bin/python3 with python3-openpyxl is needed (scripts/setup)");
    // Writes a probe workbook once to prove openpyxl actually imports and saves under this
    // interpreter, not just that the executable exists.
    QVERIFY2(runProbe({ QStringLiteral("make"), file(QStringLiteral("probe-check.xlsx")) }),
        "openpyxl does not run under /usr/bin/python3");
}

void TestWorkbook::rangeNom_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    // Column numbers here start at 0 and rows pass through unchanged, so column 0, row 4 gives
    // "A4".
    QTest::addRow("first column") << 0 << 4 << "A4";
    QTest::addRow("Z") << 25 << 1 << "Z1";
    QTest::addRow("AA") << 26 << 4 << "AA4";
    QTest::addRow("AB") << 27 << 10 << "AB10";
    QTest::addRow("AZ") << 51 << 3 << "AZ3";
    QTest::addRow("BA") << 52 << 3 << "BA3";
    // Traced: 155 - 26 = 129, and 129 = 4·26 + 25, giving letters E and Z. The next number would
    // need an F prefix and gets an empty name instead.
    QTest::addRow("EZ, the last name") << 155 << 7 << "EZ7";
    QTest::addRow("156 has no name") << 156 << 7 << "";
    QTest::addRow("far beyond") << 1000 << 7 << "";
    // Negative columns also give an empty name, not an error.
    QTest::addRow("negative") << -1 << 7 << "";
}

void TestWorkbook::rangeNom()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, name);
    QCOMPARE(RangeNom(col, row), name);
}

void TestWorkbook::parsesRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    // Valid texts come back in canonical A1 form: dollar signs dropped, corners ordered top-left
    // to bottom-right.
    QTest::addRow("cell") << "B7"
                          << "B7";
    QTest::addRow("absolute") << "$B$7"
                              << "B7";
    QTest::addRow("block") << "A1:AA1"
                           << "A1:AA1";
    QTest::addRow("reversed corners") << "C3:A1"
                                      << "A1:C3";
    QTest::addRow("columns") << "A:AB"
                             << "A:AB";
    QTest::addRow("rows") << "9:12"
                          << "9:12";
    // XFD1048576 is the sheet's last cell (16384 columns, 1048576 rows); one column more, as in
    // XFE1, is refused.
    QTest::addRow("last cell") << "XFD1048576"
                               << "XFD1048576";
    QTest::addRow("beyond the last column") << "XFE1"
                                            << "";
    QTest::addRow("row zero") << "A0"
                              << "";
    // A block that mixes a cell corner with a bare column is refused, even though each half parses
    // alone.
    QTest::addRow("open block") << "A9:AB"
                                << "";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("no row") << "A"
                            << "";
}

void TestWorkbook::parsesRanges()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    // Invalid ranges must turn into empty text, and validity must agree with that on every row.
    QCOMPARE(CellRange::parse(text).toA1(), normalised);
    QCOMPARE(CellRange::parse(text).isValid(), !normalised.isEmpty());
}

void TestWorkbook::newWorkbookHasOneSheet()
{
    const QString path = file(QStringLiteral("new.xlsx"));
    Workbook book = Workbook::openOrCreate(path);
    QVERIFY(book.isNew());
    QCOMPARE(book.sheetNames(), QStringList { QStringLiteral("Sheet1") });
    QVERIFY(!QFile::exists(path)); // nothing is written before saving
    // A new sheet has no used range at all, not an empty one.
    QVERIFY(!book.sheet(0).usedRange());
    book.save();
    QVERIFY(!book.isNew());
    // openpyxl must see the saved file as having exactly the one default sheet.
    QCOMPARE(jsonStrings(readWithOpenpyxl(path, {}).value(QStringLiteral("sheets"))),
        QStringList { QStringLiteral("Sheet1") });
    QCOMPARE(Workbook::openOrCreate(path).sheetNames(), QStringList { QStringLiteral("Sheet1") });
}

void TestWorkbook::writesCellsAndFormats()
{
    const QString path = file(QStringLiteral("formats.xlsx"));
    {
        Workbook book = Workbook::openOrCreate(path);
        // Index 1, because a new workbook already holds Sheet1 at index 0.
        const int index = book.addSheetLast(QStringLiteral("收款日报"));
        QCOMPARE(index, 1);
        Worksheet &ws = book.sheet(index);
        // Cell positions are {row, column}, both from 1: {4, 2} is B4.
        ws.setText({ 1, 1 }, QStringLiteral("收款日报表"));
        ws.setText({ 4, 1 }, QStringLiteral("票据号"));
        ws.setText({ 4, 2 }, QStringLiteral("金额"));
        // Written as text, so the leading zeros stay and kind() reports Text, as checked below.
        ws.setText({ 5, 1 }, QStringLiteral("0012"));
        ws.setNumber({ 5, 2 }, 1234.5);
        ws.setNumber({ 6, 2 }, -0.25);
        // Alignment and font size are set on the whole merged range; the expected line for A1
        // shows them as h3, v5 and 18 points.
        ws.merge(Worksheet::range(u"A1:B1"));
        ws.setHAlign(Worksheet::range(u"A1:B1"), 3);
        ws.setVAlign(Worksheet::range(u"A1:B1"), 5);
        ws.setFontSize(Worksheet::range(u"A1:B1"), 18);
        ws.setNumberFormat(Worksheet::range(u"A4:A6"), QStringLiteral("@"));
        ws.setNumberFormat(Worksheet::range(u"B4:B6"), QStringLiteral("0.00_ "));
        ws.setBorders(Worksheet::range(u"A4:B6"));
        ws.setFontSize(Worksheet::range(u"A4:B6"), 10.5);
        ws.setHAlign(Worksheet::range(u"B5:B6"), 4);
        // Column numbers here start at 1, so 1 is A. A width of 0 on C must be kept as 0, not
        // replaced by the default.
        ws.setColumnWidth(1, 7.5);
        ws.setColumnWidth(2, 15);
        ws.setColumnWidth(3, 0);
        book.save();
    }

    const QStringList cells { "A1", "A4", "B4", "A5", "B5", "B6" };
    // Our reader's text() gives the stored value, not the formatted one: B6 shows -0.25 even under
    // "0.00_ ".
    const QStringList expected {
        "A1=收款日报表|General|18|h3|v5|-",
        "A4=票据号|@|10.5|h1|v3|thin",
        "B4=金额|0.00_ |10.5|h1|v3|thin",
        "A5=0012|@|10.5|h1|v3|thin",
        "B5=1234.5|0.00_ |10.5|h4|v3|thin",
        "B6=-0.25|0.00_ |10.5|h4|v3|thin",
    };

    Workbook book = Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList({ QStringLiteral("Sheet1"), QStringLiteral("收款日报") }));
    const Worksheet &ws = book.sheet(book.findSheetExact(QStringLiteral("收款日报")));
    QStringList ours;
    for (const QString &c : cells)
        ours << ourCell(ws, c);
    QCOMPARE(ours, expected);
    QCOMPARE(mergeTexts(ws), QStringList { QStringLiteral("A1:B1") });
    QCOMPARE(ws.kind({ 5, 2 }), CellKind::Number);
    QCOMPARE(ws.kind({ 5, 1 }), CellKind::Text);
    QCOMPARE(ws.columnWidth(1), 7.5);
    QCOMPARE(ws.columnWidth(2), 15.0);
    QCOMPARE(ws.columnWidth(3), 0.0);
    // The used range covers every written cell, A1 through B6.
    QCOMPARE(ws.usedRange()->toA1(), QStringLiteral("A1:B6"));

    const QJsonObject theirs = readWithOpenpyxl(path, { QStringLiteral("收款日报") });
    const QJsonObject sheet = theirs.value(QStringLiteral("收款日报")).toObject();
    const QJsonObject theirCells = sheet.value(QStringLiteral("cells")).toObject();
    QStringList seen;
    for (const QString &c : cells)
        seen << theirCell(theirCells, c);
    QCOMPARE(seen, expected);
    QCOMPARE(theirCells.value(QStringLiteral("B5")).toObject().value(QStringLiteral("type")).toString(),
        QStringLiteral("n"));
    QCOMPARE(jsonStrings(sheet.value(QStringLiteral("merges"))), QStringList { QStringLiteral("A1:B1") });
    // Widths as the file stores them: characters of the default font's digit plus the cell padding.
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    // The stored width matches floor((w·7 + 5) / 7 · 256) / 256. For 7.5 that is
    // floor(8.2142857·256) / 256 = 2102/256 = 8.2109375; for 15 it is 4022/256 = 15.7109375. Zero
    // stays 0.
    QCOMPARE(widths.value(QStringLiteral("A")).toDouble(), 8.2109375);
    QCOMPARE(widths.value(QStringLiteral("B")).toDouble(), 15.7109375);
    QCOMPARE(widths.value(QStringLiteral("C")).toDouble(), 0.0);
}

void TestWorkbook::rowAndColumnFormatsReachLaterCells()
{
    const QString path = file(QStringLiteral("defaults.xlsx"));
    {
        Workbook book = Workbook::openOrCreate(path);
        Worksheet &ws = book.sheet(0);
        ws.setText({ 1, 1 }, QStringLiteral("标题"));
        // CellRange::columns(1, 28) covers A through AB; CellRange::rows(1, 1) is the whole first
        // row.
        ws.setFontSize(CellRange::columns(1, 28), 9);
        ws.setFontSize(CellRange::rows(1, 1), 18);
        // Row 3 gets only a horizontal alignment, so its cells still take the 9-point font from
        // their column.
        ws.setHAlign(CellRange::rows(3, 3), 4);
        // written after the formats: they take the row's, else the column's
        ws.setText({ 1, 5 }, QStringLiteral("同一行"));
        ws.setText({ 3, 2 }, QStringLiteral("右对齐"));
        ws.setText({ 9, 3 }, QStringLiteral("正文"));
        ws.setText({ 9, 30 }, QStringLiteral("列外"));
        book.save();
    }
    const QStringList cells { "A1", "E1", "B3", "C9", "AD9" };
    // Each attribute is resolved on its own. E1 gets 18 points from row 1 over column E's 9. B3
    // combines h4 from row 3 with 9 points from column B. AD9 is column 30, outside A–AB, so it
    // keeps 11. A1 existed before the formats and still took row 1's size.
    const QStringList expected { "A1=标题|General|18|h1|v3|-", "E1=同一行|General|18|h1|v3|-",
        "B3=右对齐|General|9|h4|v3|-", "C9=正文|General|9|h1|v3|-", "AD9=列外|General|11|h1|v3|-" };
    Workbook book = Workbook::openOrCreate(path);
    QStringList ours;
    for (const QString &c : cells)
        ours << ourCell(book.sheet(0), c);
    QCOMPARE(ours, expected);
    const QJsonObject theirCells = readWithOpenpyxl(path, { QStringLiteral("Sheet1") })
                                       .value(QStringLiteral("Sheet1"))
                                       .toObject()
                                       .value(QStringLiteral("cells"))
                                       .toObject();
    QStringList seen;
    for (const QString &c : cells)
        seen << theirCell(theirCells, c);
    QCOMPARE(seen, expected);
}

void TestWorkbook::keepsOtherSheetsByteEqual()
{
    const QString path = file(QStringLiteral("existing.xlsx"));
    // The probe writes a workbook with two sheets, Data and Other, whose parts the library must
    // not rewrite.
    QVERIFY(runProbe({ QStringLiteral("make"), path }));
    // Both parts are captured before editing, so the comparisons after the save prove byte
    // equality, not just equal content.
    const QByteArray dataBefore = partOf(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray otherBefore = partOf(path, QStringLiteral("xl/worksheets/sheet2.xml"));
    QVERIFY(!dataBefore.isEmpty());
    QVERIFY(!otherBefore.isEmpty());

    {
        Workbook book = Workbook::openOrCreate(path);
        QVERIFY(!book.isNew());
        QCOMPARE(book.sheetNames(), QStringList({ QStringLiteral("Data"), QStringLiteral("Other") }));
        // reading a sheet does not change it
        QCOMPARE(book.sheet(0).text({ 1, 1 }), QStringLiteral("收款"));
        QCOMPARE(book.sheet(0).number({ 1, 2 }), std::optional<double>(12.5));
        const int index = book.addSheetLast(QStringLiteral("导出"));
        Worksheet &ws = book.sheet(index);
        ws.setText({ 1, 1 }, QStringLiteral("收款")); // a text the shared table already holds
        ws.setText({ 2, 1 }, QStringLiteral("新的"));
        ws.setNumber({ 2, 2 }, 3);
        book.save();
    }
    // Adding a sheet and reusing a shared text must leave the untouched sheets' XML identical,
    // byte for byte.
    QCOMPARE(partOf(path, QStringLiteral("xl/worksheets/sheet1.xml")), dataBefore);
    QCOMPARE(partOf(path, QStringLiteral("xl/worksheets/sheet2.xml")), otherBefore);

    const QJsonObject theirs
        = readWithOpenpyxl(path, { QStringLiteral("Data"), QStringLiteral("Other"), QStringLiteral("导出") });
    QCOMPARE(jsonStrings(theirs.value(QStringLiteral("sheets"))),
        QStringList({ QStringLiteral("Data"), QStringLiteral("Other"), QStringLiteral("导出") }));
    const QJsonObject data = theirs.value(QStringLiteral("Data")).toObject();
    const QJsonObject dataCells = data.value(QStringLiteral("cells")).toObject();
    QCOMPARE(dataCells.value(QStringLiteral("A1")).toObject().value(QStringLiteral("value")).toString(),
        QStringLiteral("收款"));
    // openpyxl reports a formula cell by its formula text, so this checks that the formula
    // survived, not its result.
    QCOMPARE(dataCells.value(QStringLiteral("B3")).toObject().value(QStringLiteral("value")).toString(),
        QStringLiteral("=B1+B2"));
    QCOMPARE(jsonStrings(data.value(QStringLiteral("merges"))), QStringList { QStringLiteral("A2:A3") });
    QCOMPARE(theirs.value(QStringLiteral("Other"))
                 .toObject()
                 .value(QStringLiteral("cells"))
                 .toObject()
                 .value(QStringLiteral("C5"))
                 .toObject()
                 .value(QStringLiteral("value"))
                 .toString(),
        QStringLiteral("其它"));
    const QJsonObject added = theirs.value(QStringLiteral("导出")).toObject().value(QStringLiteral("cells")).toObject();
    QCOMPARE(
        added.value(QStringLiteral("A1")).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("收款"));
    QCOMPARE(
        added.value(QStringLiteral("A2")).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("新的"));
    QCOMPARE(added.value(QStringLiteral("B2")).toObject().value(QStringLiteral("value")).toDouble(), 3.0);
}

void TestWorkbook::reExportReplacesBlock()
{
    const QString path = file(QStringLiteral("reexport.xlsx"));
    // Each call opens the file afresh, finds or adds the sheet and clears everything from A1 to
    // the bottom-right of the old used range. It then writes a rows × cols block, merges the first
    // row and borders the rest, imitating a repeated export.
    auto exportBlock = [&](int rows, int cols, const QString &tag) {
        Workbook book = Workbook::openOrCreate(path);
        int index = book.findSheetExact(QStringLiteral("报表"));
        if (index < 0)
            index = book.addSheetLast(QStringLiteral("报表"));
        Worksheet &ws = book.sheet(index);
        if (const auto used = ws.usedRange())
            ws.clear(CellRange({ 1, 1 }, { used->lastRow(), used->lastCol() }));
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c)
                ws.setText({ r, c }, tag + QString::number(r) + u',' + QString::number(c));
        }
        ws.merge(CellRange(1, 1, 1, cols));
        ws.setBorders(CellRange(2, 1, rows, cols));
        book.save();
    };
    exportBlock(10, 5, QStringLiteral("旧"));
    // The second export is smaller (3 × 2 against 10 × 5), so any cell, border or merge the clear
    // left behind would show up outside A1:B3.
    exportBlock(3, 2, QStringLiteral("新"));

    Workbook book = Workbook::openOrCreate(path);
    QCOMPARE(book.sheetNames(), QStringList({ QStringLiteral("Sheet1"), QStringLiteral("报表") }));
    const Worksheet &ws = book.sheet(1);
    QCOMPARE(ws.usedRange()->toA1(), QStringLiteral("A1:B3"));
    QCOMPARE(mergeTexts(ws), QStringList { QStringLiteral("A1:B1") });
    QCOMPARE(ws.text({ 2, 2 }), QStringLiteral("新2,2"));
    QCOMPARE(ws.kind({ 10, 5 }), CellKind::Empty);
    QVERIFY(!ws.hasBorders({ 10, 5 }));

    const QJsonObject sheet
        = readWithOpenpyxl(path, { QStringLiteral("报表") }).value(QStringLiteral("报表")).toObject();
    QStringList keys = sheet.value(QStringLiteral("cells")).toObject().keys();
    keys.sort();
    QCOMPARE(keys, QStringList({ "A1", "A2", "A3", "B2", "B3" })); // B1 lies under the merge
    QCOMPARE(jsonStrings(sheet.value(QStringLiteral("merges"))), QStringList { QStringLiteral("A1:B1") });
}

void TestWorkbook::findsSheetsByExactName()
{
    Workbook book = Workbook::openOrCreate(file(QStringLiteral("names.xlsx")));
    book.addSheetLast(QStringLiteral("Report"));
    // Lookup is exact: a different case or a trailing blank gives -1. Adding a sheet, by contrast,
    // treats names that differ only in case as duplicates, as refusesSheetNames checks.
    QCOMPARE(book.findSheetExact(QStringLiteral("Report")), 1);
    QCOMPARE(book.findSheetExact(QStringLiteral("report")), -1);
    QCOMPARE(book.findSheetExact(QStringLiteral("Report ")), -1);
    QCOMPARE(book.findSheetExact(QStringLiteral("Sheet1")), 0);
}

void TestWorkbook::mergesTakeInOverlappingAreas()
{
    Workbook book = Workbook::openOrCreate(file(QStringLiteral("merges.xlsx")));
    Worksheet &ws = book.sheet(0);
    ws.setText({ 1, 1 }, QStringLiteral("甲"));
    ws.setText({ 2, 1 }, QStringLiteral("乙"));
    ws.setText({ 2, 2 }, QStringLiteral("丙"));
    ws.merge(Worksheet::range(u"A1:B1"));
    ws.merge(Worksheet::range(u"D1:E1"));
    // A merge that overlaps an existing one grows into their bounding block. A1:B1 and B1:B2
    // become A1:B2, while D1:E1 stays apart.
    ws.merge(Worksheet::range(u"B1:B2")); // cuts into A1:B1
    // A one-cell range is accepted and adds no merge.
    ws.merge(Worksheet::range(u"C5")); // one cell: nothing to merge
    QCOMPARE(mergeTexts(ws), QStringList({ QStringLiteral("A1:B2"), QStringLiteral("D1:E1") }));
    // The top-left text survives the merge; texts in the other covered cells, A2 and B2, are
    // cleared.
    QCOMPARE(ws.text({ 1, 1 }), QStringLiteral("甲"));
    QCOMPARE(ws.kind({ 2, 1 }), CellKind::Empty);
    QCOMPARE(ws.kind({ 2, 2 }), CellKind::Empty);
}

void TestWorkbook::refusesSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::addRow("differs only in case") << "sheet1"
                                          << "工作表名称“sheet1”与已有的工作表“Sheet1”重名（名称不区分大小写）";
    QTest::addRow("same name") << "Sheet1"
                               << "工作表名称“Sheet1”与已有的工作表“Sheet1”重名（名称不区分大小写）";
    // The limit counts characters, not bytes: 31 CJK characters are accepted below, 32 are
    // refused.
    QTest::addRow("32 characters") << QString(32, u'表') << "工作表名称“" + QString(32, u'表') + "”超过31个字符";
    QTest::addRow("empty") << ""
                           << "工作表名称不能为空";
    // One row for each of the seven characters in the list, each placed inside a name such as
    // "2009" + c + "05".
    for (QChar c : QStringView(u":\\/?*[]")) {
        const QString name = QStringLiteral("2009") + c + QStringLiteral("05");
        QTest::addRow("character %s", qPrintable(QString(c)))
            << name << "工作表名称“" + name + "”不能包含下列字符：: \\ / ? * [ ]";
    }
    QTest::addRow("control character") << QStringLiteral("a\tb") << "工作表名称不能包含控制字符";
    QTest::addRow("leading apostrophe") << "'x"
                                        << "工作表名称“'x”不能以单引号开头或结尾";
    QTest::addRow("31 characters") << QString(31, u'表') << "";
    QTest::addRow("month and suffix") << "200905实收"
                                      << "";
}

void TestWorkbook::refusesSheetNames()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    Workbook book = Workbook::openOrCreate(file(QStringLiteral("refuse.xlsx")));
    // The action runs inside describe, so an accepted name yields "<accepted>" and a refused one
    // yields its message.
    const QString result = describe([&] { book.addSheetLast(name); });
    QCOMPARE(result, problem.isEmpty() ? QStringLiteral("<accepted>") : problem);
    // A refused name must leave the workbook unchanged: still one sheet, against two after an
    // accepted add.
    QCOMPARE(book.sheetNames().size(), problem.isEmpty() ? 2 : 1);
}

void TestWorkbook::refusesLegacyAndDamagedFiles_data()
{
    QTest::addColumn<QString>("name");
    // A null array means no file is written. QByteArray("") is empty but not null, so the "empty
    // file" row does write a zero-length file.
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("problemStart");
    QTest::addRow("new .xls path") << "old.xls" << QByteArray() << "不能写入旧版Excel文件(.xls)";
    QTest::addRow("upper-case .XLS") << "OLD.XLS" << QByteArray() << "不能写入旧版Excel文件(.xls)";
    QTest::addRow("legacy content under .xlsx")
        << "disguised.xlsx" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13) << "文件“";
    QTest::addRow("text file") << "text.xlsx" << QByteArray("not a workbook") << "文件“";
    QTest::addRow("empty file") << "empty.xlsx" << QByteArray("") << "文件“";
}

void TestWorkbook::refusesLegacyAndDamagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, problemStart);
    const QString path = file(name);
    // isNull, not isEmpty, separates "no file" from the zero-length file row.
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString problem = describe([&] { Workbook::openOrCreate(path); });
    QVERIFY2(problem.startsWith(problemStart), qPrintable(problem));
    // After a refusal the path must stay as it was: still absent for an .xls name, still
    // byte-equal for an existing file.
    if (content.isNull())
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(fileBytes(path), content);
    // Content under an .xlsx name must be reported with the legacy-file message, not only the
    // generic one.
    if (name == u"disguised.xlsx")
        QVERIFY2(problem.contains(QStringLiteral("旧版Excel文件(.xls)")), qPrintable(problem));
}

void TestWorkbook::failedSaveLeavesOldFile()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.xlsx"));
    {
        Workbook book = Workbook::openOrCreate(source);
        book.sheet(0).setText({ 1, 1 }, QStringLiteral("原内容"));
        book.save();
    }
    // The temporary file beside this target gets a longer name than the folder allows, so the save
    // fails after the workbook was changed in memory.
    const QString path = dir.filePath(QString(245, u'a') + QStringLiteral(".xlsx"));
    // Skipped rather than failed where the file system cannot hold even the target name.
    if (!QFile::copy(source, path))
        QSKIP("the file system does not take names this long");
    const QByteArray before = fileBytes(path);

    // Opening succeeds; only the save should fail, after both a cell edit and a new sheet are
    // pending.
    Workbook changed = Workbook::openOrCreate(path);
    changed.sheet(0).setText({ 1, 1 }, QStringLiteral("不应写入"));
    changed.addSheetLast(QStringLiteral("新表"));
    const QString problem = describe([&] { changed.save(); });
    QVERIFY2(problem.startsWith(QStringLiteral("无法保存文件“")), qPrintable(problem));
    QCOMPARE(fileBytes(path), before);
    // The two files are source.xlsx and the long-named copy, so any temporary file left by the
    // failed save would raise the count.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
    Workbook reopened = Workbook::openOrCreate(path);
    QCOMPARE(reopened.sheetNames(), QStringList { QStringLiteral("Sheet1") });
    QCOMPARE(reopened.sheet(0).text({ 1, 1 }), QStringLiteral("原内容"));
}

void TestWorkbook::dropsCalcChainWhenFormulaCleared()
{
    const QString kept = file(QStringLiteral("calc-kept.xlsx"));
    const QString dropped = file(QStringLiteral("calc-dropped.xlsx"));
    // The "calc" probe workbook has formulas, a calcChain part and no style sheet.
    QVERIFY(runProbe({ QStringLiteral("calc"), kept }));
    QVERIFY(QFile::copy(kept, dropped));
    {
        Workbook book = Workbook::openOrCreate(kept);
        // An edit that leaves the formulas in place must keep calcChain.xml.
        book.sheet(0).setText({ 3, 1 }, QStringLiteral("公式不动"));
        book.save();
    }
    {
        Workbook book = Workbook::openOrCreate(dropped);
        Worksheet &ws = book.sheet(0);
        // Clearing the whole used range removes every formula, so calcChain.xml must go together
        // with its references.
        ws.clear(*ws.usedRange());
        ws.setText({ 1, 1 }, QStringLiteral("重写"));
        book.save();
    }
    QVERIFY(partNames(kept).contains(QStringLiteral("xl/calcChain.xml")));
    QVERIFY(!partNames(dropped).contains(QStringLiteral("xl/calcChain.xml")));
    // Both the content-type list and the workbook relationships must lose their calcChain entries,
    // or the package would point at a missing part.
    QVERIFY(!partOf(dropped, QStringLiteral("[Content_Types].xml")).contains("calcChain"));
    QVERIFY(!partOf(dropped, QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));
    // the workbook had no style sheet; one was added and both files read
    QVERIFY(partNames(dropped).contains(QStringLiteral("xl/styles.xml")));
    const QJsonObject keptCells = readWithOpenpyxl(kept, { QStringLiteral("Calc") })
                                      .value(QStringLiteral("Calc"))
                                      .toObject()
                                      .value(QStringLiteral("cells"))
                                      .toObject();
    QCOMPARE(keptCells.value(QStringLiteral("B1")).toObject().value(QStringLiteral("value")).toString(),
        QStringLiteral("=A1*2"));
    QCOMPARE(keptCells.value(QStringLiteral("A3")).toObject().value(QStringLiteral("value")).toString(),
        QStringLiteral("公式不动"));
    const QJsonObject droppedCells = readWithOpenpyxl(dropped, { QStringLiteral("Calc") })
                                         .value(QStringLiteral("Calc"))
                                         .toObject()
                                         .value(QStringLiteral("cells"))
                                         .toObject();
    // Only the rewritten A1 is left on the cleared sheet.
    QCOMPARE(droppedCells.keys(), QStringList { QStringLiteral("A1") });
}

void TestWorkbook::changedSheetLeavesNoStaleResult()
{
    const QString path = file(QStringLiteral("results.xlsx"));
    // The "results" probe workbook has a Calc sheet whose formulas carry stored results, one of
    // them reading from the Out sheet.
    QVERIFY(runProbe({ QStringLiteral("results"), path }));
    // Opening and saving without a change keeps every part.
    const QByteArray workbookBefore = partOf(path, QStringLiteral("xl/workbook.xml"));
    const QByteArray calcBefore = partOf(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    {
        Workbook book = Workbook::openOrCreate(path);
        // text() of B1 reads the formula's stored result, here "4".
        QCOMPARE(book.sheet(0).text({ 1, 2 }), QStringLiteral("4"));
        book.save();
    }
    QCOMPARE(partOf(path, QStringLiteral("xl/workbook.xml")), workbookBefore);
    QCOMPARE(partOf(path, QStringLiteral("xl/worksheets/sheet1.xml")), calcBefore);

    const QByteArray plainBefore = partOf(path, QStringLiteral("xl/worksheets/sheet2.xml"));
    {
        Workbook book = Workbook::openOrCreate(path);
        // Index 2 is the Out sheet, whose heights are read below. Changing it makes the stored
        // results on Calc stale.
        Worksheet &out = book.sheet(2);
        out.setNumber({ 1, 1 }, 5);
        out.setFontSize(CellRange::rows(1, 3), 18);
        book.save();
    }
    // Every formula stays as it was, without its result or the result's type.
    const QByteArray calc = partOf(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Three signs of a kept result are ruled out: a value after a formula, a value after a shared
    // formula's short form, and the string-result type.
    QVERIFY2(!calc.contains("</f><v>") && !calc.contains("/><v>") && !calc.contains("t=\"str\""), calc.constData());
    // A plain value such as A1's and every formula text, shared formulas included, must stay
    // exactly as written.
    for (const char *kept : { "<c r=\"A1\"><v>2</v></c>", "<f>Out!A1*2</f>", "<f>\"x\"&amp;A1</f>",
             "<f t=\"shared\" ref=\"D1:D2\" si=\"0\">A1+1</f>", "<f t=\"shared\" si=\"0\"/>" })
        QVERIFY2(calc.contains(kept), kept);
    // A sheet the edit does not touch keeps its bytes.
    QCOMPARE(partOf(path, QStringLiteral("xl/worksheets/sheet2.xml")), plainBefore);
    // A full computation is asked for, where the schema puts it: after the names, before the extensions.
    const QByteArray workbook = partOf(path, QStringLiteral("xl/workbook.xml"));
    const qsizetype names = workbook.indexOf("</definedNames>");
    const qsizetype calcPr = workbook.indexOf("<calcPr fullCalcOnLoad=\"1\"/>");
    const qsizetype ext = workbook.indexOf("<extLst>");
    // A negative index from any indexOf fails the check, so all three elements must be present in
    // this order.
    QVERIFY2(names >= 0 && names < calcPr && calcPr < ext, workbook.constData());

    // The 18-point rows grow to hold the font; a fixed height and a taller one stay.
    Workbook book = Workbook::openOrCreate(path);
    // Exact values: 18 points raised row 1 to 24, while rows 2 and 3 keep their own heights of 12
    // and 30.
    QCOMPARE(book.sheet(2).rowHeight(1), 24.0);
    QCOMPARE(book.sheet(2).rowHeight(2), 12.0);
    QCOMPARE(book.sheet(2).rowHeight(3), 30.0);
    const QJsonObject theirs = readWithOpenpyxl(path, { QStringLiteral("Calc"), QStringLiteral("Out") });
    QCOMPARE(theirCell(OpenpyxlProbe::cells(theirs, QStringLiteral("Calc")), QStringLiteral("B1")),
        QStringLiteral("B1==Out!A1*2|General|11|h1|v3|-"));
    const QJsonObject heights
        = theirs.value(QStringLiteral("Out")).toObject().value(QStringLiteral("heights")).toObject();
    QCOMPARE(heights.value(QStringLiteral("1")).toDouble(), 24.0);
    QCOMPARE(heights.value(QStringLiteral("2")).toDouble(), 12.0);
    QCOMPARE(heights.value(QStringLiteral("3")).toDouble(), 30.0);
}

void TestWorkbook::keepsTextsExactly_data()
{
    QTest::addColumn<QString>("text");
    // Blanks at the ends, a lone blank, control characters and text that looks like an _xHHHH_
    // escape must all come back unchanged.
    QTest::addRow("blanks around") << "  序  ";
    QTest::addRow("one blank") << " ";
    QTest::addRow("line break") << "第一行\r\n第二行";
    QTest::addRow("tab") << "a\tb";
    QTest::addRow("control character") << QStringLiteral("a") + QChar(1) + QStringLiteral("b");
    QTest::addRow("escape look-alike") << "_x0041_";
    QTest::addRow("markup characters") << "<a & \"b\">";
    QTest::addRow("full-width") << "（收费类别：水费、电费）";
}

void TestWorkbook::keepsTextsExactly()
{
    QFETCH(QString, text);
    const QString path = file(QStringLiteral("texts.xlsx"));
    // Removed so each row starts from a new workbook, not from the previous row's file.
    QFile::remove(path);
    {
        Workbook book = Workbook::openOrCreate(path);
        book.sheet(0).setText({ 2, 3 }, text);
        book.save();
    }
    // Our own reader must give the exact text back in every case.
    QCOMPARE(Workbook::openOrCreate(path).sheet(0).text({ 2, 3 }), text);
    const QJsonObject cells = readWithOpenpyxl(path, { QStringLiteral("Sheet1") })
                                  .value(QStringLiteral("Sheet1"))
                                  .toObject()
                                  .value(QStringLiteral("cells"))
                                  .toObject();
    const QString theirs = cells.value(QStringLiteral("C2")).toObject().value(QStringLiteral("value")).toString();
    // openpyxl leaves the escapes of characters XML cannot carry as they are stored
    if (!text.contains(QChar(1)) && !text.contains(u'\r') && !text.contains(QStringLiteral("_x")))
        QCOMPARE(theirs, text);
    else
        QVERIFY(!theirs.isEmpty());
}

void TestWorkbook::refusesBadRequests_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("problem");
    QTest::addRow("horizontal code") << 0 << "水平对齐方式99无效";
    QTest::addRow("vertical code") << 1 << "垂直对齐方式0无效";
    QTest::addRow("width") << 2 << "列宽256无效（应在0到255之间）";
    QTest::addRow("negative width") << 3 << "列宽-1无效（应在0到255之间）";
    QTest::addRow("merge of no column") << 4 << "单元格区域无效";
    QTest::addRow("unnamed range") << 5 << "单元格区域“”无效";
    QTest::addRow("cell outside") << 6 << "单元格位置无效（第0行，第1列）";
    QTest::addRow("font size") << 7 << "字号0无效";
}

// The request number picks an action in the switch; each must throw a PlatformError with exactly
// the given message.
void TestWorkbook::refusesBadRequests()
{
    QFETCH(int, request);
    QFETCH(QString, problem);
    Workbook book = Workbook::openOrCreate(file(QStringLiteral("bad.xlsx")));
    Worksheet &ws = book.sheet(0);
    const QString result = describe([&] {
        switch (request) {
        case 0:
            ws.setHAlign(CellRange::rows(1, 1), 99);
            break;
        case 1:
            ws.setVAlign(CellRange::rows(1, 1), 0);
            break;
        case 2:
            ws.setColumnWidth(1, 256);
            break;
        case 3:
            ws.setColumnWidth(1, -1);
            break;
        case 4:
            // A range whose last column is 0 has no column, so the merge is refused before
            // touching the sheet.
            ws.merge(CellRange(1, 1, 1, 0));
            break;
        case 5:
            // The static parser refuses empty text with a message quoting the empty name.
            Worksheet::range(u"");
            break;
        case 6:
            // Row 0 lies outside the sheet; the message gives row and column.
            ws.setText({ 0, 1 }, QStringLiteral("x"));
            break;
        case 7:
            ws.setFontSize(CellRange::cell(1, 1), 0);
            break;
        }
    });
    QCOMPARE(result, problem);
}

void TestWorkbook::sharesEqualFormats()
{
    const QString path = file(QStringLiteral("many.xlsx"));
    Workbook book = Workbook::openOrCreate(path);
    Worksheet &ws = book.sheet(0);
    // 3000 cells in two blocks that share border and size and differ only in number format.
    for (int r = 1; r <= 300; ++r) {
        for (int c = 1; c <= 10; ++c)
            ws.setText({ r, c }, QString::number(r * c));
    }
    ws.setNumberFormat(CellRange(1, 1, 300, 5), QStringLiteral("@"));
    ws.setNumberFormat(CellRange(1, 6, 300, 10), QStringLiteral("0.00_ "));
    ws.setBorders(CellRange(1, 1, 300, 10));
    ws.setFontSize(CellRange(1, 1, 300, 10), 10.5);
    book.save();
    const QByteArray styles = partOf(path, QStringLiteral("xl/styles.xml"));
    // Equal formats must share one style record, so the xf count stays small instead of growing
    // with the cell count.
    QVERIFY2(styles.count("<xf ") <= 12, styles.constData());
    QCOMPARE(styles.count("<numFmt "), 1);
    // The only custom number format is "0.00_ ", numbered 164, the first number SpreadsheetML
    // leaves to custom formats; "@" is built in and adds no entry.
    QVERIFY(styles.contains("numFmtId=\"164\" formatCode=\"0.00_ \""));
}

void TestWorkbook::savesTwice()
{
    const QString path = file(QStringLiteral("twice.xlsx"));
    Workbook book = Workbook::openOrCreate(path);
    const int index = book.addSheetLast(QStringLiteral("200905实收"));
    book.sheet(index).setText({ 1, 1 }, QStringLiteral("表头"));
    // The same Workbook object is saved again after further edits; the second save must carry both
    // texts and the active sheet.
    book.save();
    book.sheet(index).setText({ 9, 1 }, QStringLiteral("正文"));
    book.setActiveSheet(index);
    book.save();
    Workbook again = Workbook::openOrCreate(path);
    QCOMPARE(again.sheet(index).text({ 1, 1 }), QStringLiteral("表头"));
    QCOMPARE(again.sheet(index).text({ 9, 1 }), QStringLiteral("正文"));
    // setActiveSheet selects the new tab and deselects Sheet1.
    QVERIFY(again.sheet(index).isTabSelected());
    QVERIFY(!again.sheet(0).isTabSelected());
    QCOMPARE(jsonStrings(readWithOpenpyxl(path, {}).value(QStringLiteral("sheets"))),
        QStringList({ QStringLiteral("Sheet1"), QStringLiteral("200905实收") }));
}

void TestWorkbook::showsNumbersInTheirFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("amount") << 12345678.9 << QStringLiteral("0.00") << "12345678.90";
    QTest::newRow("negative amount") << -1234.5 << QStringLiteral("0.00") << "-1234.50";
    // A "_" followed by a character leaves room of that character's width; here it shows as that
    // character itself, a trailing blank.
    QTest::newRow("room of a blank") << 202406.0 << QStringLiteral("0.00_ ") << "202406.00 ";
    QTest::newRow("grouping") << 12345678.9 << QStringLiteral("#,##0.00") << "12,345,678.90";
    QTest::newRow("rate") << 0.9259 << QStringLiteral("0.00%") << "92.59%";
    QTest::newRow("rounded up to a digit more") << 9.999 << QStringLiteral("0.00") << "10.00";
    QTest::newRow("negative section") << -1234.5 << QStringLiteral("#,##0.00;[Red]-#,##0.00") << "-1,234.50";
    QTest::newRow("brackets for negatives") << -1234.5 << QStringLiteral("#,##0.00_);(#,##0.00)") << "(1,234.50)";
    // Likewise "_)" leaves the room of a bracket after a positive figure, shown here as ")".
    QTest::newRow("room of a bracket") << 1234.5 << QStringLiteral("#,##0.00_);(#,##0.00)") << "1,234.50)";
    QTest::newRow("zero section") << 0.0 << QStringLiteral("0.00;-0.00;\"—\"") << "—";
    QTest::newRow("quoted currency") << 1234.5 << QStringLiteral("\"¥\"#,##0.00") << "¥1,234.50";
    QTest::newRow("locale currency") << -1234.5 << QStringLiteral("[$¥-804]#,##0.00") << "-¥1,234.50";
    QTest::newRow("escaped unit") << 12.0 << QStringLiteral("0\\元") << "12元";
    QTest::newRow("no whole digit") << 0.5 << QStringLiteral("#.00") << ".50";
    // A trailing comma divides by 1000 and rounds: 1234567 becomes 1234.567, shown as "1,235".
    QTest::newRow("thousands") << 1234567.0 << QStringLiteral("#,##0,") << "1,235";
    QTest::newRow("exponent") << 1234.5 << QStringLiteral("0.00E+00") << "1.23E+03";
    // For these date and elapsed-time codes the expected text has zeros in place of every date or
    // time part.
    QTest::newRow("date") << 45458.0 << QStringLiteral("yyyy-mm-dd") << "0000-00-00";
    QTest::newRow("chinese date") << 45458.0 << QStringLiteral("yyyy\"年\"mm\"月\"dd\"日\"") << "0000年00月00日";
    QTest::newRow("elapsed hours in red") << 2.5 << QStringLiteral("[Red][h]:mm") << "00:00";
    QTest::newRow("general") << 12345678.9 << QStringLiteral("General") << "12345678.9";
    // General keeps up to nine significant digits here and switches to exponent form for
    // 123456789012, showing six.
    QTest::newRow("general of a third") << 1.0 / 3 << QStringLiteral("General") << "0.333333333";
    QTest::newRow("general of a large number") << 123456789012.0 << QStringLiteral("General") << "1.23457E+11";
    // The text format shows the number plainly, without decimals.
    QTest::newRow("text format") << 202406.0 << QStringLiteral("@") << "202406";
}

void TestWorkbook::showsNumbersInTheirFormat()
{
    QFETCH(double, value);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(shownNumber(value, code), shown);
}

void TestWorkbook::measuresTextsInDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("digits");
    // Widths are in digits of the default font. The eleven-character figure measures 10.5, so its
    // point is narrower than a digit.
    QTest::newRow("figure") << "12345678.90" << 10.5;
    QTest::newRow("rate") << "92.59%" << 6.0;
    // Five full-width characters measure 10, two digits each, as the single dash also does.
    QTest::newRow("chinese") << "合计（元）" << 10.0;
    QTest::newRow("dash") << "—" << 2.0;
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("\xf0\xa0\x80\x80") << 2.0;
    QTest::newRow("latin") << "Mw Ab" << 6.0;
}

void TestWorkbook::measuresTextsInDigits()
{
    QFETCH(QString, text);
    QFETCH(double, digits);
    QCOMPARE(widthInDigits(text), digits);
}

void TestWorkbook::widensColumnsToShownValues()
{
    const QString path = file(QStringLiteral("widths.xlsx"));
    {
        Workbook book = Workbook::openOrCreate(path);
        Worksheet &ws = book.sheet(0);
        // A: an eleven-character figure at 9 points in a column of 7.5; its row 1 caption is merged across.
        ws.setColumnWidth(1, 7.5);
        // The caption is merged across A1:B1, so it must not count toward column A's width.
        ws.setText({ 1, 1 }, QStringLiteral("合计应收合计应收合计应收"));
        ws.merge(CellRange(1, 1, 1, 2));
        ws.setNumber({ 2, 1 }, 12345678.9);
        ws.setNumberFormat(CellRange(2, 1, 2, 1), QStringLiteral("0.00"));
        ws.setFontSize(CellRange(2, 1, 2, 1), 9);
        // B: narrow values in a wide column stay in it.
        ws.setColumnWidth(2, 15);
        ws.setNumber({ 2, 2 }, 1.5);
        // C: the same figure at 11 points needs more; D: a long text takes the widest width; E: a figure
        // below the measured rows does not count.
        ws.setNumber({ 2, 3 }, 12345678.9);
        ws.setNumberFormat(CellRange(2, 3, 2, 3), QStringLiteral("#,##0.00"));
        ws.setText({ 2, 4 }, QString(200, u'营'));
        ws.setNumber({ 3, 5 }, 123456789012345.0);
        for (int col = 1; col <= 5; ++col)
            ws.widenToShownValues(col, 1, 2);
        book.save();
    }
    Workbook book = Workbook::openOrCreate(path);
    const Worksheet &ws = book.sheet(0);
    QCOMPARE(ws.shownText({ 2, 1 }), QStringLiteral("12345678.90"));
    QCOMPARE(ws.shownText({ 1, 1 }), QStringLiteral("合计应收合计应收合计应收"));
    // 10.5 digits of 6 pixels beside the default 7, and half a digit of room
    QCOMPARE(ws.columnWidth(1), 9.5);
    // Widening never narrows: the short value 1.5 leaves 15 in place.
    QCOMPARE(ws.columnWidth(2), 15.0);
    QCOMPARE(ws.columnWidth(3), 12.0);
    // The 200-character text would need far more than the largest allowed width, so the column is
    // set to 255.
    QCOMPARE(ws.columnWidth(4), 255.0);
    // No value in rows 1–2 of column E, so it keeps the default width of 8.43.
    QCOMPARE(ws.columnWidth(5), 8.43);
}

// Runs without a GUI application object, so every test here, including the measuring one, runs
// under a core application.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
