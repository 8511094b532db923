#pragma once

#include "DemoArea.h"

namespace demodb {

// What the commercial comparison sets side by side beyond the other areas' leases: the leases of
// office 23 until its mapping ended, public-energy bills of some leases of office 21 and, when asked
// for (--commercial N), a larger commercial estate. Its own random stream and its own contract
// numbers, so every row of the other areas stays as it was.
class CommercialComparisonArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("commercial comparison"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
