/*
 * Tests the print layout arithmetic in three stages: how many table rows fit on a page, how many
 * pages a table needs, and which cells each page draws. render flattens a page plan into one
 * string per page, so a whole plan can be checked with a single QCOMPARE. column turns a list of
 * texts into a one-column table for the planner. The page count test also runs the planner, so the
 * two functions must agree on how many rows a page carries.
 */
#include "services/PrintPagination.h"

#include <QTest>

namespace {

// Each page as "page n, k rows: r<row>c<col> <first>-<last> ...".
QStringList render(const QList<PrintPage> &pages)
{
    // Cells are listed in the order the planner produced them, so a test also fixes the drawing
    // order, not just the set of cells.
    QStringList out;
    for (const PrintPage &page : pages) {
        QStringList cells;
        for (const PrintCell &cell : page.cells)
            cells.append(QStringLiteral("r%1c%2 %3-%4")
                             .arg(cell.row)
                             .arg(cell.col)
                             .arg(cell.firstPosition)
                             .arg(cell.lastPosition));
        out.append(
            QStringLiteral("page %1, %2 rows: %3").arg(page.number).arg(page.rows).arg(cells.join(QLatin1Char(' '))));
    }
    return out;
}

// Builds a table of one column, one row per text, which is the shape plan expects for
// single-column cases.
QList<QStringList> column(const QStringList &texts)
{
    QList<QStringList> rows;
    for (const QString &t : texts)
        rows.append(QStringList { t });
    return rows;
}

} // namespace

class TestPrintPagination : public QObject
{
    Q_OBJECT

private slots:
    void rowsPerPage_data();
    void rowsPerPage();
    void pageCount_data();
    void pageCount();
    void plan_data();
    void plan();
    void planDrawsRowByRowAcrossColumns();
};

// The figures below show the rule the cases pin down: A is height minus header, footer and four
// text heights; B is pitch plus 45. Each is rounded half to even, then A is divided by B,
// truncating toward zero.
void TestPrintPagination::rowsPerPage_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("header");
    QTest::addColumn<double>("footer");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("rows");
    // A = 15000 - 1000 - 600 - 4 × 225 = 12500, B = 255 + 45 = 300: 12500 \ 300 = 41.
    QTest::addRow("plain") << 15000.0 << 1000.0 << 600.0 << 225.0 << 255.0 << 41;
    // A = 1200.5 rounds to 1200 (half to even): 1200 \ 300 = 4 exactly.
    QTest::addRow("A half rounds down to even") << 2400.5 << 300.0 << 0.0 << 225.0 << 255.0 << 4;
    // A = 1201.5 rounds to 1202; B = 254.5 + 45 = 299.5 rounds to 300: 4.
    QTest::addRow("B half rounds up to even") << 2401.5 << 300.0 << 0.0 << 225.0 << 254.5 << 4;
    // B = 255.5 + 45 = 300.5 rounds to 300, not 301: 1200 \ 300 = 4 (with 301 it would be 3).
    QTest::addRow("B half rounds down to even") << 2400.0 << 300.0 << 0.0 << 225.0 << 255.5 << 4;
    // A = 899 \ 300 = 2.99… truncates to 2.
    QTest::addRow("quotient truncates") << 2099.0 << 300.0 << 0.0 << 225.0 << 255.0 << 2;
    // A = -299 \ 300 truncates toward zero: 0, not -1.
    QTest::addRow("negative budget truncates toward zero") << 901.0 << 300.0 << 0.0 << 225.0 << 255.0 << 0;
    // A = 300 - 1000 - 600 - 900 = -2200: -7.33 truncates to -7.
    QTest::addRow("negative budget") << 300.0 << 1000.0 << 600.0 << 225.0 << 255.0 << -7;
}

// Rows may come out zero or negative when the fixed parts overflow the page; the result is
// compared as is, not clamped.
void TestPrintPagination::rowsPerPage()
{
    QFETCH(double, height);
    QFETCH(double, header);
    QFETCH(double, footer);
    QFETCH(double, textHeight);
    QFETCH(double, pitch);
    QFETCH(int, rows);
    QCOMPARE(PrintPagination::rowsPerPage(height, header, footer, textHeight, pitch), rows);
}

// The cases fit pages holding R - 1 rows each, rounded up: N = 10, R = 5 gives 10 / 4, which is
// 2.5, so 3 pages. An empty table still counts as one page.
void TestPrintPagination::pageCount_data()
{
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("pages");
    QTest::addRow("N = R - 1") << 4 << 5 << 1;
    QTest::addRow("N = R") << 5 << 5 << 2;
    QTest::addRow("N = 10, R = 5") << 10 << 5 << 3;
    QTest::addRow("N = 8, R = 5: two full pages") << 8 << 5 << 2;
    QTest::addRow("one row a page") << 3 << 2 << 3;
    QTest::addRow("no table rows") << 0 << 5 << 1;
}

void TestPrintPagination::pageCount()
{
    QFETCH(int, tableRows);
    QFETCH(int, rowsPerPage);
    QFETCH(int, pages);
    // The planner cross-check runs only for tables that have rows. Each row is the same text with
    // merging off, so no cell spans rows.
    QCOMPARE(PrintPagination::pageCount(tableRows, rowsPerPage), pages);
    // The planner lays out exactly that many pages.
    if (tableRows > 0)
        QCOMPARE(int(PrintPagination::plan(column(QStringList(tableRows, QStringLiteral("x"))), { false }, rowsPerPage)
                         .size()),
            pages);
}

// Positions restart at 1 on each page, while row numbers run on through the table. A merged cell
// sits on the row that closes its run and spans firstPosition to lastPosition on that page.
void TestPrintPagination::plan_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<QStringList>("pages");
    QTest::addRow("N = R - 1: one page, footer under the last row") << QStringList { "a", "b", "c",
        "d" } << false << 5 << QStringList { "page 1, 4 rows: r1c0 1-1 r2c0 2-2 r3c0 3-3 r4c0 4-4" };
    QTest::addRow("N = R: R - 1 rows and 1 row")
        << QStringList { "a", "b", "c", "d", "e" } << false << 5
        << QStringList { "page 1, 4 rows: r1c0 1-1 r2c0 2-2 r3c0 3-3 r4c0 4-4", "page 2, 1 rows: r5c0 1-1" };
    QTest::addRow("N = 10, R = 5: 4, 4 and 2 rows")
        << QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" } << false << 5
        << QStringList { "page 1, 4 rows: r1c0 1-1 r2c0 2-2 r3c0 3-3 r4c0 4-4",
               "page 2, 4 rows: r5c0 1-1 r6c0 2-2 r7c0 3-3 r8c0 4-4", "page 3, 2 rows: r9c0 1-1 r10c0 2-2" };
    // The box carries the text of the row that closes it; empty texts never merge.
    QTest::addRow("A A A B empty empty") << QStringList { "A", "A", "A", "B", "", "" } << true << 10
                                         << QStringList { "page 1, 6 rows: r3c0 1-3 r4c0 4-4 r5c0 5-5 r6c0 6-6" };
    QTest::addRow("equal texts without the merge flag")
        << QStringList { "A", "A", "A" } << false << 10 << QStringList { "page 1, 3 rows: r1c0 1-1 r2c0 2-2 r3c0 3-3" };
    // Closed at the page's last position; the next page starts a new box that shows the text again.
    QTest::addRow("run across a page end") << QStringList { "X", "X", "X", "X", "X",
        "Y" } << true << 4 << QStringList { "page 1, 3 rows: r3c0 1-3", "page 2, 3 rows: r5c0 1-2 r6c0 3-3" };
    // C at position 3 and C at position 1 of the next page stay two cells, because a run never
    // spans a page break.
    QTest::addRow("run opened at a page's last position")
        << QStringList { "A", "B", "C", "C", "D" } << true << 4
        << QStringList { "page 1, 3 rows: r1c0 1-1 r2c0 2-2 r3c0 3-3", "page 2, 2 rows: r4c0 1-1 r5c0 2-2" };
    QTest::addRow("run up to the last row")
        << QStringList { "B", "A", "A" } << true << 10 << QStringList { "page 1, 3 rows: r1c0 1-1 r3c0 2-3" };
    // With R = 2 a page holds one row, so no run can span two positions.
    QTest::addRow("one row a page never merges") << QStringList { "A",
        "A" } << true << 2 << QStringList { "page 1, 1 rows: r1c0 1-1", "page 2, 1 rows: r2c0 1-1" };
    QTest::addRow("texts compared exactly")
        << QStringList { "A", "A ", "a" } << true << 10 << QStringList { "page 1, 3 rows: r1c0 1-1 r2c0 2-2 r3c0 3-3" };
}

void TestPrintPagination::plan()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, merge);
    QFETCH(int, rowsPerPage);
    QFETCH(QStringList, pages);
    // The braced list gives one merge flag per column; here there is a single column.
    QCOMPARE(render(PrintPagination::plan(column(texts), { merge }, rowsPerPage)), pages);
}

// With three rows on one page, column 1 never merges and so appears on every row. Column 0 closes
// its run at row 2, as 1-2, because row 3 differs. Column 2 stays open until the last row and is
// emitted there as 1-3. Within a row, cells come out in column order.
void TestPrintPagination::planDrawsRowByRowAcrossColumns()
{
    const QList<QStringList> rows { { "甲", "1", "x" }, { "甲", "2", "x" }, { "乙", "3", "x" } };
    QCOMPARE(render(PrintPagination::plan(rows, { true, false, true }, 10)),
        QStringList { "page 1, 3 rows: r1c1 1-1 r2c0 1-2 r2c1 2-2 r3c0 3-3 r3c1 3-3 r3c2 1-3" });
}

// The pagination tests create no widgets, so no application object is needed.
QTEST_APPLESS_MAIN(TestPrintPagination)
#include "tst_print_pagination.moc"
