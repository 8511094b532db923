#pragma once

#include <functional>

class QWidget;

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

// Fits every column whose fixed-cell alignment is not General to its widest text (measured with the
// window, + 90 twips, halves to even). General columns and columns without any row keep their width.
void AutoFitGridColumns(plat::GridStore &grid, const plat::TextMeasurer &window);
void AutoFitGridColumns(plat::GridStore &grid, const QWidget &window);

// Widens each column from firstCol to lastCol whose widest text of the rows from firstRow on, plus 90
// twips and `extra`, does not fit its width, so that no figure, row number, total or name loses its
// leading digits or its end at the column's edge. Columns whose texts fit, or that hold no text, keep
// their width: a scrolling column never gets less than its window set. A frozen column (FixedCols) is
// widened for its names only while the frozen columns together stay within two thirds of the width
// the grid shows (GridStore::viewWidth now, and again whenever that width changes; no bound for a grid
// no widget shows), so the scrolling columns keep room; where the window's own widths pass that bound,
// the columns of names give way below them together, each by what its names need, never below its
// header text, and take them back when there is room. A name longer than its column then ends in "…"
// and shows whole as its tool tip. Figures and row numbers never give way. Each distinct text (by digit
// shape where the digits measure alike) is measured once, so long lists cost little.
void WidenColumnsToTexts(
    plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol, int lastCol, int extra = 0);
// The same with an extra width of each column's own (extraOf(column)).
void WidenColumnsToTexts(plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol,
    int lastCol, const std::function<int(int)> &extraOf);

// The same, but every column is set: General columns and all columns of a grid without rows get 0
// and so disappear.
void AutoFitGridColumnsHiding(plat::GridStore &grid, const plat::TextMeasurer &window);
void AutoFitGridColumnsHiding(plat::GridStore &grid, const QWidget &window);
