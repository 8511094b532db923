#pragma once

#include "DemoArea.h"

namespace demodb {

// Management offices and their departments, buildings, units, owner accounts, letting status and the owners of the
// units board.
class EstateArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("estate"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
