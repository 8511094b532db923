/*
 * Page arithmetic for the grid printer. rowsPerPage yields the budget R. pageCount and plan both
 * treat a page as holding R − 1 table rows. plan walks the rows once and keeps an open-run state
 * per column. That state is reset on every new page, so a merged box never crosses a page.
 */
#include "PrintPagination.h"

#include "platform/core/VbFormat.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

int PrintPagination::rowsPerPage(
    double printableHeight, double headerHeight, double footerHeight, double textHeight, double pitch)
{
    const qint64 a = plat::vb::roundHalfEven(printableHeight - headerHeight - footerHeight - 4 * textHeight);
    // Each row costs pitch + 45. Example: a = 4500 and b = 345 give R = 13, which is 12 rows a
    // page.
    const qint64 b = plat::vb::roundHalfEven(pitch + 45);
    // A zero budget makes the caller report that the paper is too short.
    if (b == 0)
        return 0;
    // Integer division truncates toward zero, as the page budget is counted.
    return int(std::clamp<qint64>(a / b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PrintPagination::pageCount(int tableRows, int rowsPerPage)
{
    Q_ASSERT(rowsPerPage >= 2);
    // Example: with R = 13, any count up to 12 rows (0 included) takes one page. For 30 rows: 30 /
    // 12 = 2 with 6 left over, so 3 pages.
    if (rowsPerPage > tableRows)
        return 1;
    const int perPage = rowsPerPage - 1;
    return tableRows / perPage + (tableRows % perPage != 0 ? 1 : 0);
}

QList<PrintPage> PrintPagination::plan(const QList<QStringList> &rows, const QList<bool> &mergeCols, int rowsPerPage)
{
    Q_ASSERT(rowsPerPage >= 2);
    const int n = int(rows.size());
    const int cols = int(mergeCols.size());
    // A row shorter than the column count reads as empty, and empty texts never merge.
    const auto text = [&rows](int i, int c) { return c < rows[i - 1].size() ? rows[i - 1][c] : QString(); };

    QList<PrintPage> pages;
    QList<bool> runOpen(cols, false);
    QList<int> runStart(cols, 0);
    int position = 0;
    for (int i = 1; i <= n; ++i) {
        // A new page starts once position reaches R, so rows fill positions 1 .. R − 1.
        if (i == 1 || position == rowsPerPage) {
            PrintPage page;
            page.number = int(pages.size()) + 1;
            pages.append(page);
            position = 1;
            runOpen.fill(false);
        }
        PrintPage &page = pages.last();
        for (int c = 0; c < cols; ++c) {
            if (!mergeCols[c]) {
                page.cells.append({ i, c, position, position });
                continue;
            }
            // At position R − 1 an open run closes even if the next row matches. Example with R =
            // 4 and texts A, A, A, A: rows 1 to 3 form one box over positions 1..3, and row 4
            // starts page 2 as a single box.
            const bool lastPosition = position + 1 >= rowsPerPage;
            if (i < n) {
                const QString t = text(i, c);
                // A run grows only while the next row holds the same non-empty text.
                const bool same = !t.isEmpty() && t == text(i + 1, c);
                if (same && !runOpen[c]) {
                    runOpen[c] = true;
                    runStart[c] = position;
                    if (lastPosition) {
                        page.cells.append({ i, c, runStart[c], position });
                        runOpen[c] = false;
                    }
                } else if (same) {
                    if (lastPosition) {
                        page.cells.append({ i, c, runStart[c], position });
                        runOpen[c] = false;
                    }
                } else if (runOpen[c]) {
                    page.cells.append({ i, c, runStart[c], position });
                    runOpen[c] = false;
                } else {
                    page.cells.append({ i, c, position, position });
                }
            } else if (runOpen[c]) {
                page.cells.append({ i, c, runStart[c], position });
                runOpen[c] = false;
            } else {
                page.cells.append({ i, c, position, position });
            }
        }
        ++position;
        // page.rows counts the rows placed on this page so far.
        page.rows = position - 1;
    }
    return pages;
}
