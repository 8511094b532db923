#pragma once

#include "DemoArea.h"

namespace demodb {

// Employee categories, the employees' contracts and the value lists of the personnel windows.
class PersonnelArea : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("personnel"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
