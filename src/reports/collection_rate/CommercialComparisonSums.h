#pragma once

#include "platform/db/SqlText.h"
#include "reports/collection_rate/BillSnapshot.h"

#include <QStringList>

namespace collection_rate {

// The commercial comparison's charge-item filter after the head of every sum: " AND ZJ_LX IN (…)",
// one bound value per ticked item code.
db::SqlText ChargeItemListFilter(const QStringList &itemCodes);

// The commercial comparison's snapshot: every column of 商用_单据视图 for the ticked offices and charge
// items, of all periods. There is no property-type condition.
BillSource CommercialComparisonSource(const QStringList &offices, const QStringList &chargeItems);

} // namespace collection_rate
