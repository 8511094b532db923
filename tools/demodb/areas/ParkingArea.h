#pragma once

#include "DemoArea.h"

namespace demodb {

// Garages, parking spaces, renters' registrations and owned spaces of the commercial offices.
class ParkingArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("parking"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
