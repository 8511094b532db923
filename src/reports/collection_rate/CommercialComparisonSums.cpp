/*
 * Builds the commercial comparison's SQL pieces: an item-code IN filter that is appended to each
 * sum, and a bill source over 商用_单据视图 restricted by IN lists of offices and charge items.
 */
#include "reports/collection_rate/CommercialComparisonSums.h"

namespace collection_rate {

db::SqlText ChargeItemListFilter(const QStringList &itemCodes)
{
    db::SqlText filter(QStringLiteral(" AND ZJ_LX IN "));
    filter += db::inList(itemCodes);
    return filter;
}

BillSource CommercialComparisonSource(const QStringList &offices, const QStringList &chargeItems)
{
    db::SqlText where(QStringLiteral(" Where 管理处 in "));
    where += db::inList(offices);
    where += QStringLiteral(" and ZJ_LX in ");
    where += db::inList(chargeItems);
    return { QStringLiteral("商用_单据视图.*"), QStringLiteral("商用_单据视图"), where };
}

} // namespace collection_rate
