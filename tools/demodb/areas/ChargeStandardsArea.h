#pragma once

#include "DemoArea.h"

namespace demodb {

// Charge standards of the lease contracts: per item and period a unit price, a fixed amount and
// the charging method, with the price changes, methods and gaps the unit card and the customer
// listing tell apart.
class ChargeStandardsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("charge-standards"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
