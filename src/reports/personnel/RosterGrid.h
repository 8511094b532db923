#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Query;
}

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace personnel {

// The employee grid: 16 titled columns, then the hidden 离职日期, 岗位编号, 工号 and id.
extern const QString RosterGridFormat;
constexpr int RosterCols = 20;
constexpr int RosterFixedCols = 4;
constexpr int LeftDateCol = 16;
constexpr int PostCodeCol = 17;
constexpr int NumberCol = 18;
constexpr int IdCol = 19;
constexpr int FirstStripedCol = 4;
constexpr int LastStripedCol = 15;
constexpr int LastMeasuredCol = 15;

// Sets up an empty employee grid: header, one fixed row, four fixed columns, the hidden columns.
void setUpRosterGrid(plat::GridStore &grid, const plat::TextMeasurer &measurer);

// Writes a row per record after the rows already in the grid, from the query's next record on:
// the cells, the stripe of even rows, widths that only grow, column 1 merged. With departmentName
// the department column of rows with a post shows that name. A failing read throws with the rows
// written so far kept.
void writeRosterRows(plat::GridStore &grid, db::Query &records, const plat::TextMeasurer &measurer, const QDate &today,
    const std::optional<QString> &departmentName = std::nullopt);

// Moves the row mark: the previous row (0 for none) gets back its stripe or the normal colours, the
// clicked row the selection colours, in columns 4 to 19.
void markRosterRow(plat::GridStore &grid, int previousRow, int clickedRow);

// "总人数：" + the number of data rows.
QString headCountText(const plat::GridStore &grid);

} // namespace personnel
