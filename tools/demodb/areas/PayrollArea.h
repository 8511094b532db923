#pragma once

#include "DemoArea.h"

namespace demodb {

// Pay classes and items, one payroll sheet a month (two in December) and every employee in post paid
// under his post's department, the part-time posts under their own department too.
class PayrollArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("payroll"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
