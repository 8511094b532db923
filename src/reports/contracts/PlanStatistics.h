#pragma once

#include "platform/db/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class SqlDialect;
} // namespace db

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace contracts {

// The two kinds of plan the statistics count: receipt contracts (tab 0) and payment contracts (tab 1).
enum class PlanKind
{
    Receipts,
    Payments,
};

// The twelve column headers of a statistics grid.
QStringList planStatisticsHeaders(PlanKind kind);
// Sets a grid to its twelve columns, one fixed row with the headers and the column alignments, each
// column at least as wide as its header + 90 in the measurer's font.
void setUpPlanStatisticsGrid(plat::GridStore &grid, PlanKind kind, const plat::TextMeasurer &measurer);

// The instalments of a department's contracts of one kind due from `from` to `to` (both included),
// each with its contract's figures and the total received (paid, valid payments only) over all the
// contract's instalments; by contract number, date and ID.
db::SqlText planStatisticsStatement(
    PlanKind kind, const QString &department, const QDate &from, const QDate &to, const db::SqlDialect &dialect);

// Fills the grid from its header row on, one row per instalment. A failure throws with the rows read
// so far in the grid. Merging and fitting are the caller's.
void FillPlanStatistics(plat::GridStore &grid, PlanKind kind, const db::SqlText &statement);

// The title and sheet name of an export, and its subtitle.
QString planStatisticsTitle(PlanKind kind);
QString planStatisticsSubtitle(const QDate &from, const QDate &to);

} // namespace contracts
