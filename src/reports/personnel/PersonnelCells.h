#pragma once

#include "platform/ui/VbColor.h"

#include <QString>
#include <QVariant>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace personnel {

// Back colour of the even data rows of the personnel grids.
constexpr plat::VbColor StripeColour = plat::vbcolor::rgb(208, 218, 250);

// A field as a grid shows it: NULL is "", a date its default text (with the time of day when it has
// one), anything else its text.
QString dateCellText(const QVariant &value);
QString plainCellText(const QVariant &value);

// Gives the cells of one row from firstCol to lastCol the stripe colour.
void stripeRow(plat::GridStore &grid, int row, int firstCol, int lastCol);

// Widens a scrolling column to the text's width + 90 twips (rounded) when that is wider; never narrows
// it. The frozen columns go through WidenColumnsToTexts, which keeps them from filling the grid.
void widenColumnToText(plat::GridStore &grid, int col, const QString &text, const plat::TextMeasurer &measurer);

} // namespace personnel
