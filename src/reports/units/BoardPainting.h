#pragma once

#include "platform/ui/VbColor.h"
#include "reports/units/BoardWalk.h"

#include <QString>

#include <vector>

namespace plat {
class GridStore;
}

namespace units {

// One entry of an attribute legend: the swatch's tag (the attribute code) and its colour. Entry 0
// is the designed "无" and is never matched.
struct LegendEntry
{
    QString tag;
    plat::VbColor colour = 0;
};

// The colour of the first entry from index 1 whose tag equals the code exactly, else `fallback`.
plat::VbColor legendColour(const std::vector<LegendEntry> &legend, const QString &code, plat::VbColor fallback);

// Writes the walk's rows into the grid from grid row `from` on: header rows 300 twips high,
// bold, left-centred and merged; unit rows 650 twips high, centred. Rows of the grid are added.
void renderBoardRows(plat::GridStore &grid, const std::vector<BoardGridRow> &rows, size_t from = 0);

enum class AttributeMode { Owner = 1, Customer = 2 };

// Repaints the unit rows by the attribute of each unit's owner (or customer): every cell white
// first, then a unit with an owner (customer) takes its legend colour. Header rows, known by
// their kind, keep their colour; texts are untouched.
void repaintByAttribute(plat::GridStore &grid, const std::vector<BoardGridRow::Kind> &rowKinds,
                        const std::vector<UnitCell> &cells, AttributeMode mode, const std::vector<LegendEntry> &legend,
                        plat::VbColor white);

} // namespace units
