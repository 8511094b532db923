#pragma once

#include "DemoArea.h"

namespace demodb {

// Leases, bills and opening balances of offices 21 and 22 that fill every column of the comprehensive
// monthly report for the month of the given day. Runs after the other areas and adds rows of its own.
class MonthlyReportArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("monthly-report"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
