#pragma once

#include "DemoArea.h"

namespace demodb {

// The contract register's own contracts (service, purchase and works contracts of the departments)
// with their payment and receipt plans, and a receipt plan on a running lease.
class ContractsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("contracts"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
