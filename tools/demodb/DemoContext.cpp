/*
 * Derives the shared reference months from the options. Each area's random stream depends only on
 * the seed and the area's name, so one area's draws never shift another's.
 */
#include "DemoContext.h"

#include "DemoDates.h"

namespace demodb {

// For example, today 2024-05-10 with years 4 gives firstMonth January 2020 and lastMonth August
// 2024.
DemoContext::DemoContext(const DemoOptions &options)
    : today(options.today)
    , year(options.today.year())
    , month(monthIndex(options.today))
    , firstMonth(monthIndex(options.today.year() - options.years, 1))
    , lastMonth(monthIndex(options.today) + 3)
    , m_options(options)
{
}

SplitMix64 DemoContext::random(const QString &area) const { return SplitMix64::stream(m_options.seed, area); }

int DemoContext::officeIndex(const QString &code) const
{
    // A linear search, so with duplicate codes the first match wins.
    for (size_t i = 0; i < offices.size(); ++i) {
        if (offices[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace demodb
