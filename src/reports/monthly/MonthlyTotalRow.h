#pragma once

namespace plat {
class GridStore;
}

namespace monthly {

// Appends the "合计" row below the report rows (from row 3): its number one past the row above, and in
// columns 2 to 16 and 24 to 27 the sums of the cells shown above it ("0.00"; an empty cell or text
// counts 0; with no report rows they stay empty). The rates and shortfalls (17 to 23) are left to the figure engine.
// Returns the new row.
int appendTotalRow(plat::GridStore &report);

} // namespace monthly
