#pragma once

#include "DemoArea.h"

namespace demodb {

// Bills the monthly report's drill-down lists beyond the monthly-report area's: a bill of last year
// collected in the report month on a running lease of office 21. Runs last, with its own random stream,
// so every row before it stays as it was.
class MonthlyDrillDownArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("monthly drill-down"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
