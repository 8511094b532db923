#pragma once

#include "DemoArea.h"

namespace demodb {

// Street blocks (owners' committees) of the commercial offices and their buildings.
class StreetBlocksArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("street-blocks"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
