#pragma once

#include "platform/core/Money.h"

#include <array>

namespace collection_rate {

// The figures behind the bars of the residential window, indexed by month 1..12 (index 0 unused).
// The runs write a series' rate and its amounts together; months a run does not compute keep what
// they held.
struct BarFigures
{
    using Months = std::array<plat::Money, 13>;

    // Rates in percent behind Shape1, Shape2 and Shape5; shared by both runs.
    Months BarRates1 {};
    Months BarRates2 {};
    Months BarRates3 {};

    // Current charges.
    Months MonthPrepaidIn {};
    Months MonthCollected {};
    Months MonthReceivable {};
    Months PrepaidBalance {};
    Months CumCollected {};
    Months CumReceivable {};

    // Arrears.
    Months ArrearsCollected1 {};
    Months ArrearsReceivable1 {};
    Months ArrearsCollected2 {};
    Months ArrearsReceivable2 {};
    Months ArrearsCollectedAll {};
    Months ArrearsReceivableAll {};

    // Series 1..3.
    const Months &rates(int series) const { return series == 1 ? BarRates1 : series == 2 ? BarRates2 : BarRates3; }
};

} // namespace collection_rate
