#pragma once

#include "DemoArea.h"

namespace demodb {

// Charge items, property types and the payment methods bills are collected by.
class ChargeItemsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("charge-items"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
