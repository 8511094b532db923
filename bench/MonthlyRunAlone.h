#pragma once

// The monthly report's run and drill-down as the window makes them, without the window, for the
// benchmarks that time them or hold the window's own against them.

#include "reports/monthly/EngineFeedback.h"

#include <memory>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace monthly {
class MonthlyFigureEngine;
struct DrillDownTarget;
struct MonthlyRunContext;
} // namespace monthly

namespace bench {

// Feedback that shows nothing and never stops the engine.
struct QuietFeedback : monthly::EngineFeedback
{
    void status(const QString &) override { }
    void progress(int, int, int) override { }
    bool breathe() override { return true; }
};

struct MonthlyRun
{
    std::unique_ptr<monthly::MonthlyFigureEngine> engine; // kept for drill-downs
    int listed = 0; // rows of the row list
};

// Into an empty report grid: the row list, the window's bill statements, the statistics and
// opening-balance passes, and the total row with its rates.
MonthlyRun runMonthlyAlone(
    plat::GridStore &grid, const monthly::MonthlyRunContext &context, monthly::EngineFeedback &feedback);

// Lists a drill-down of a daily-charge run into `detail`: its bills, the opening balances of its
// row and the total row. Returns the number of bills listed.
int listDrillDownAlone(monthly::MonthlyFigureEngine &engine, const monthly::DrillDownTarget &target, int row,
    plat::GridStore &detail, const plat::TextMeasurer &measurer);

} // namespace bench
