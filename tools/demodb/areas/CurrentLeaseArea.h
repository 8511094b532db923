#pragma once

#include "DemoArea.h"

namespace demodb {

// A lease that starts in the current month on a free unit of office 21 (or of another commercial
// office), with the management fee and electricity as its standards: the customer listing shows it
// for this month and not for the month before, its first row following a contract whose last item
// is the management fee too.
class CurrentLeaseArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("current-lease"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
