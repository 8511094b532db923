#pragma once

#include <QString>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace monthly {

// Caption of column 1 for a header mode ("按小区统计", "按街坊统计", "按门牌统计", "按室号统计",
// "按小区统计_车位", "按车库_车位", "按车主_车位"); an unknown mode reads as "按小区统计".
QString headerCaption(const QString &TjType);
// The format text of a header mode: 29 fields, the last empty.
QString headerFormat(const QString &TjType);

// Turns the report grid into an empty monthly report: 4 rows (3 fixed), 29 columns (2 fixed), the
// group captions, captions and column numbers, widths measured with `measurer`, header cells centred,
// the header's joins marked. Report rows never join. Every earlier text goes.
void BT(plat::GridStore &grid, const QString &TjType, const plat::TextMeasurer &measurer);

// Widens the row number and name columns (0, 1) and each figure column (2 to 27) whose widest report
// text does not fit the header's width, so that no name or amount loses its end or a digit at the
// column's edge; columns whose texts fit keep their width. A column whose figures the drill-down button
// lists also keeps the button's width free beside its widest figure.
void fitFigureColumns(plat::GridStore &grid, const plat::TextMeasurer &measurer);

} // namespace monthly
