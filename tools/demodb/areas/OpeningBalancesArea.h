#pragma once

#include "DemoArea.h"

namespace demodb {

// Opening balances carried in before the bill records, and the receipts against them.
class OpeningBalancesArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("opening-balances"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
