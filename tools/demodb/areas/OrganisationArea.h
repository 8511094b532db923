#pragma once

#include "DemoArea.h"

namespace demodb {

// Departments and their parent links, posts, employees with their demo logins, assignments.
class OrganisationArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("organisation"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
