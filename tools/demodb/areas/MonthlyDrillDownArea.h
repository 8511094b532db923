#pragma once

#include "DemoArea.h"
#include "SplitMix64.h"

namespace demodb {

// Bills the monthly report's drill-down lists beyond the monthly-report area's: a bill of last year
// collected in the report month on a running lease of office 21. With the commercial scale option
// (--commercial N) also the larger estate's street blocks, owner accounts, opening balances with their
// receipts and parking (a garage of rented and owned spaces per office, billed monthly). Runs last,
// with its own random stream and id ranges, so every row before it stays as it was.
class MonthlyDrillDownArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("monthly drill-down"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;

private:
    static void fillScaledEstate(DemoContext &context, DemoWriter &writer, SplitMix64 &random);
};

} // namespace demodb
