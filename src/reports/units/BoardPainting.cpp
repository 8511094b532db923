/*
 * Puts the board walk's output onto a grid. renderBoardRows appends the laid-out header and unit
 * rows with their heights, colours, alignment and merging. repaintByAttribute later recolours the
 * unit cells by owner or customer attribute through legendColour. The repaint finds each cell's
 * unit at index row × columns + column, which is the layout BoardWalk uses, so the grid must hold
 * the walk's rows from its first row on.
 */
#include "reports/units/BoardPainting.h"

#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"

namespace units {

plat::VbColor legendColour(const std::vector<LegendEntry> &legend, const QString &code, plat::VbColor fallback)
{
    if (code.isEmpty())
        return fallback;
    // Starts at 1 so the legend's entry 0 is never matched; a code that equals several tags takes
    // the first of them.
    for (size_t i = 1; i < legend.size(); ++i) {
        if (legend[i].tag == code)
            return legend[i].colour;
    }
    return fallback;
}

void renderBoardRows(plat::GridStore &grid, const std::vector<BoardGridRow> &rows, size_t from)
{
    plat::FillGuard hold(grid);
    const int cols = grid.cols();
    for (size_t i = from; i < rows.size(); ++i) {
        const BoardGridRow &row = rows[i];
        // The new row goes after whatever the grid already holds, so grid row r equals i only when
        // the grid held exactly `from` rows at the start.
        const int r = grid.rows();
        grid.setRows(r + 1);
        const bool header = row.kind == BoardGridRow::Kind::Header;
        grid.setRowHeight(r, header ? HeaderRowHeight : UnitRowHeight);
        grid.setRowData(r, row.buildingId);
        grid.setRow(r);
        // Bounded by the row's texts as well as the grid's columns; colours is read at the same
        // index, so it must be at least as long as texts.
        for (int c = 0; c < cols && c < int(row.texts.size()); ++c) {
            grid.setTextMatrix(r, c, row.texts[size_t(c)]);
            grid.setCol(c);
            grid.setCellBackColor(row.colours[size_t(c)]);
            grid.setCellAlignment(header ? plat::align::LeftCenter : plat::align::CenterCenter);
            if (header)
                grid.setCellFontBold(true);
        }
        grid.setMergeRow(r, header);
    }
}

void repaintByAttribute(plat::GridStore &grid, const std::vector<BoardGridRow::Kind> &rowKinds,
                        const std::vector<UnitCell> &cells, AttributeMode mode, const std::vector<LegendEntry> &legend,
                        plat::VbColor white)
{
    plat::FillGuard hold(grid);
    const int cols = grid.cols();
    for (int r = 0; r < grid.rows() && r < int(rowKinds.size()); ++r) {
        if (rowKinds[size_t(r)] == BoardGridRow::Kind::Header)
            continue;
        grid.setRow(r);
        for (int c = 0; c < cols; ++c) {
            grid.setCol(c);
            plat::VbColor colour = white;
            // Example: with 8 columns, grid row 2, column 3 reads cells[19]; an index past the end
            // of cells leaves the cell white.
            const size_t n = size_t(r) * size_t(cols) + size_t(c);
            if (n < cells.size()) {
                const UnitCell &u = cells[n];
                if (mode == AttributeMode::Owner && !u.OwnerCode.isEmpty())
                    colour = legendColour(legend, u.OwnerAttribute, white);
                else if (mode == AttributeMode::Customer && !u.CustomerCode.isEmpty())
                    colour = legendColour(legend, u.CustomerAttribute, white);
            }
            grid.setCellBackColor(colour);
        }
    }
}

} // namespace units
