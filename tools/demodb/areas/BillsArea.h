#pragma once

#include "DemoArea.h"

namespace demodb {

// The bills (WYZJ): residential, lease and parking, with every collection pattern the rate and monthly reports tell
// apart.
class BillsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("bills"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
