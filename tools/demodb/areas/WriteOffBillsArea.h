#pragma once

#include "DemoArea.h"

namespace demodb {

// Lease bills of this year that the write-off status report shows in its own ways, on items the
// other lease bills leave alone (12 场地租金, 04 电费), each case on its own lease and month: one item
// collected and one not, an uncollected credit beside a collected bill, a month that sums to zero
// with both bills collected.
class WriteOffBillsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("write-off-bills"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
