#pragma once

#include "DemoArea.h"

namespace demodb {

// Staff for the personnel statistics: two current departments named 综合组 under 02 and 03 and one
// whose name wraps in the summary, with people in every age and seniority bracket, on the bracket
// days themselves, who joined before and after the date boxes' day and within the last year. Runs
// after the other areas, so their rows stay as they were.
class StatisticsStaffArea : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("statistics-staff"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
