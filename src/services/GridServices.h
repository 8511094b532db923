#pragma once

#include <QList>

#include <functional>
#include <initializer_list>

class QWidget;

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

// Fits every column whose fixed-cell alignment is not General to its widest text (measured with the
// window, + 90 twips, halves to even). General columns and columns without any row keep their width.
void AutoFitGridColumns(plat::GridStore &grid, const plat::TextMeasurer &window);
void AutoFitGridColumns(plat::GridStore &grid, const QWidget &window);

// The frozen columns a window names as holding codes that identify its rows (contract numbers): where
// the frozen columns must give way, their codes are the last texts cut. A code ends at its text's first
// blank: what follows it (a location after the contract number) gives way as a name.
class CodeColumns
{
public:
    CodeColumns() = default;
    CodeColumns(std::initializer_list<int> cols)
        : m_cols(cols)
    {
    }
    bool contains(int c) const { return m_cols.contains(c); }

private:
    QList<int> m_cols;
};

// Widens each column from firstCol to lastCol whose widest text of the rows from firstRow on, plus 90
// twips and `extra`, does not fit its width, so that no figure, row number, total or name loses its
// leading digits or its end at the column's edge. Columns whose texts fit, or that hold no text, keep
// their width: a scrolling column never gets less than its window set. A frozen column (FixedCols) is
// widened for its names only while the frozen columns together stay within two thirds of the width
// the grid shows (GridStore::viewWidth now, and again whenever that width changes; no bound for a grid
// no widget shows), so the scrolling columns keep room. Where the window's own widths pass that bound,
// the columns of names give way below them, never below their header text, and take them back when
// there is room: together, each by what its names need, while every name still fits; else the
// figures, row numbers and the code columns the window names keep their whole width first, and the
// other names share the rest evenly (a short name keeps its own width, the long ones get the same). A
// name longer than its column then ends in "…" and shows whole as its tool tip. Figures and row
// numbers never give way; a frozen column with no text below its header gives way as one of names.
// Each distinct text (by digit shape where the digits measure alike) is measured once, so long lists
// cost little.
void WidenColumnsToTexts(
    plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol, int lastCol, int extra = 0);
// The same with an extra width of each column's own (extraOf(column)).
void WidenColumnsToTexts(plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol,
    int lastCol, const std::function<int(int)> &extraOf);
// The same without extra width, the window naming its code columns.
void WidenColumnsToTexts(plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol,
    int lastCol, const CodeColumns &codes);

// The same, but every column is set: General columns and all columns of a grid without rows get 0
// and so disappear.
void AutoFitGridColumnsHiding(plat::GridStore &grid, const plat::TextMeasurer &window);
void AutoFitGridColumnsHiding(plat::GridStore &grid, const QWidget &window);
