#pragma once

#include "platform/db/SqlText.h"

#include <QString>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace contracts {

// The node grid: number, stage, requirement, deadline, completion, inspector, inspection date and the
// hidden id.
extern const QString FulfilmentPlanFormat;

// The control nodes of a contract's fulfilment plan, by id.
db::SqlText fulfilmentPlanStatement(const QString &contractNumber);

// Fills the node grid from its header row on. Columns 0 to 6 grow to their widest text + 90 and each
// row to its tallest text + 40; after the last row columns 1 to 6 are aligned left. A failure throws
// with the rows read so far in the grid and without the final alignment.
void LoadFulfilmentPlan(plat::GridStore &grid, const plat::TextMeasurer &measurer, const QString &contractNumber);

} // namespace contracts
