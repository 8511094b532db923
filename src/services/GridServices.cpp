#include "services/GridServices.h"

#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/VbFormat.h"

#include <QHash>
#include <QWidget>

#include <algorithm>

namespace {

// The widest text of column c plus 90 twips; 0 for a General column or a grid without rows.
double fittedWidth(const plat::GridStore &grid, int c, const plat::TextMeasurer &window)
{
    double w = 0;
    if (grid.fixedAlignment(c) == plat::align::General)
        return w;
    // A column repeats its texts ("-", "√", equal amounts): each distinct one is measured once.
    QHash<QString, bool> measured;
    for (int r = 0; r < grid.rows(); ++r) {
        const QString text = grid.textMatrix(r, c);
        if (measured.contains(text))
            continue;
        measured.insert(text, true);
        w = std::max(w, window.textWidth(text) + 90);
    }
    return w;
}

void fit(plat::GridStore &grid, const plat::TextMeasurer &window, bool hiding)
{
    plat::FillGuard guard(grid);
    for (int c = 0; c < grid.cols(); ++c) {
        const double w = fittedWidth(grid, c, window);
        if (w != 0 || hiding)
            grid.setColWidth(c, int(plat::vb::roundHalfEven(w)));
    }
}

} // namespace

void AutoFitGridColumns(plat::GridStore &grid, const plat::TextMeasurer &window) { fit(grid, window, false); }

void AutoFitGridColumns(plat::GridStore &grid, const QWidget &window)
{
    AutoFitGridColumns(grid, plat::FontMeasurer(window.font()));
}

void AutoFitGridColumnsHiding(plat::GridStore &grid, const plat::TextMeasurer &window) { fit(grid, window, true); }

void AutoFitGridColumnsHiding(plat::GridStore &grid, const QWidget &window)
{
    AutoFitGridColumnsHiding(grid, plat::FontMeasurer(window.font()));
}
