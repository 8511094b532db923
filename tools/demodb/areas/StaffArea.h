#pragma once

#include "DemoArea.h"

namespace demodb {

// Employees beyond the demo's own (--staff N), for measuring the payroll and personnel reports on a
// large company: each holds a post of his own in a current department, with a current assignment.
class StaffArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("staff"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
