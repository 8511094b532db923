#pragma once

#include "platform/core/Money.h"

#include <array>

namespace db {
class Query;
}
namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace monthly {

// The detail list of a drill-down: one row per bill (number, place, area, month, item, amount and the
// five dates), then the "合计" row with the amount sums. Headless: the window hands its detail grid.
class DrillDownList
{
public:
    // S1: every amount listed; S2..S6: the amounts of bills with a collection, closing, adjustment,
    // reprint or refund date.
    using Sums = std::array<plat::Money, 6>;

    // The header, and the grid cut to it and scrolled back to its first column. Column widths stay as
    // earlier lists left them.
    static void reset(plat::GridStore &detail, const plat::TextMeasurer &measurer);
    // One bill of the current record of a drill-down statement. Widens columns to the texts (+150 twips)
    // and shades columns 2 to 10 of even rows.
    static void appendBill(
        plat::GridStore &detail, const db::Query &bill, bool daily, Sums &sums, const plat::TextMeasurer &measurer);
    // The total row, and the marks that join its "合计" cells and equal places down columns 1 and 2;
    // then every column as wide as its widest text of the list, sums and opening balances included.
    static void appendTotal(plat::GridStore &detail, const Sums &sums, const plat::TextMeasurer &measurer);
};

} // namespace monthly
