#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One box of the printed table: the cell of `row` (a grid row, 1 = first table row) in printed
// column `col`, spanning page positions firstPosition..lastPosition (a merged run spans several).
struct PrintCell
{
    int row = 0;
    int col = 0;
    int firstPosition = 0;
    int lastPosition = 0;

    bool operator==(const PrintCell &) const = default;
};

struct PrintPage
{
    int number = 0;
    // Table rows on the page; the footer's rule lies this many pitches below the table top.
    int rows = 0;
    // In drawing order: row by row, and in each row the columns from left to right.
    QList<PrintCell> cells;
};

// The page arithmetic of the grid printer, apart from any printer.
class PrintPagination
{
public:
    // R, the page budget in rows (a page holds R − 1 table rows): the usable height
    // H − header − footer − 4 × text height divided by pitch + 45, both rounded half to even
    // before the division, the quotient truncated toward zero.
    static int rowsPerPage(
        double printableHeight, double headerHeight, double footerHeight, double textHeight, double pitch);

    // Pages that `tableRows` rows need at R − 1 rows a page. R must be at least 2.
    static int pageCount(int tableRows, int rowsPerPage);

    // The boxes of every page. `rows` holds the printed columns' texts of the table rows (grid rows 1
    // to N); in a column whose merge flag is set, equal non-empty texts of consecutive rows on one
    // page form one box, closed at the page's last position. R must be at least 2.
    static QList<PrintPage> plan(const QList<QStringList> &rows, const QList<bool> &mergeCols, int rowsPerPage);
};
