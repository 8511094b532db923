#pragma once

#include "DemoArea.h"

namespace demodb {

// Menu permissions of the posts and the special permissions that widen what a login sees.
class PermissionsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("permissions"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
