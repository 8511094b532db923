#pragma once

#include "platform/core/Money.h"

#include <QString>

#include <vector>

namespace collection_rate {

// The five figures of one office for one period.
struct OfficeSums
{
    plat::Money R;  // receivable of the period (当年应收 / 当月应收)
    plat::Money K;  // collected in the period less refunded in it (收当年 / 收当月)
    plat::Money P;  // prepaid amounts transferred into the period (预收转入)
    plat::Money AR; // arrears receivable at January of the period's year (旧欠应收)
    plat::Money AC; // arrears collected in the period less refunded in it (收旧欠)
    bool operator==(const OfficeSums &) const = default;
};

// What a run keeps of an office: the two rates in single precision and the amounts behind them,
// stored as 0 where a rate's base is 0.
struct OfficeResult
{
    float currentRate = 0;
    float arrearsRate = 0;
    bool hasCurrentBase = false;
    bool hasArrearsBase = false;
    OfficeSums stored;
};

// Current rate (K + P) / R × 100, arrears rate AC / AR × 100; a base of 0 gives rate 0 and stores 0
// for the amounts behind that rate.
OfficeResult OfficeRates(const OfficeSums &sums);

// A value caption over a bar: the rate as a whole number, empty where the base is 0.
QString ComparisonValueCaption(float rate, bool hasBase);

// The state a comparison window keeps of its last run. Office i (1..n, in tree order over the ticked
// offices) sits at index i of every array; index 0 is never written.
struct ComparisonState
{
    std::vector<float> CurrentRate;
    std::vector<float> ArrearsRate;
    std::vector<plat::Money> CurrentReceivable;
    std::vector<plat::Money> CurrentCollected;
    std::vector<plat::Money> PrepaidTransfer;
    std::vector<plat::Money> ArrearsReceivable;
    std::vector<plat::Money> ArrearsCollected;
    // Bar height in twips of ten percentage points; set by the chart layout.
    int TenPercentHeight = 0;
    // Offices of the last run, whose bars the layout re-places.
    int officeCount = 0;

    // A new run over n offices: rates 0..n all 0 and no amounts, so nothing of an earlier run can be
    // shown beside the new rates.
    void reset(int n);
    // Office i's result: rates at i, amounts resized to hold i.
    void store(int i, const OfficeResult &result);
    bool hasAmounts(int i) const { return i >= 1 && i < int(CurrentReceivable.size()); }
    float currentRate(int i) const;
    float arrearsRate(int i) const;
};

} // namespace collection_rate
