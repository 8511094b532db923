#pragma once

#include "DemoArea.h"

namespace demodb {

// Contract types, customers and the lease contracts of the commercial units, whose bills the commercial reports read.
class LeasesArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("leases"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
