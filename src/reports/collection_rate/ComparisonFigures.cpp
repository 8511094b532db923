/*
 * Turns an office's five sums into its two rates and keeps them, with the amounts behind them, in
 * the run state at the office's index. reset must come before any store, because it sizes the rate
 * arrays to 0..n and empties the amount arrays that store grows.
 */
#include "reports/collection_rate/ComparisonFigures.h"

#include "platform/core/VbFormat.h"

namespace collection_rate {

OfficeResult OfficeRates(const OfficeSums &sums)
{
    OfficeResult r;
    // Where AR is zero the arrears rate stays 0 and AR and AC stay at their defaults. For example,
    // AC 450 over AR 1000 gives 45.
    if (!sums.AR.isZero()) {
        r.arrearsRate = float(sums.AC / sums.AR * 100);
        r.hasArrearsBase = true;
        r.stored.AR = sums.AR;
        r.stored.AC = sums.AC;
    }
    if (!sums.R.isZero()) {
        // For example, K 800 plus P 100 over R 1000 gives 90. A zero R leaves the rate 0 and R, K
        // and P unstored.
        r.currentRate = float((sums.K + sums.P) / sums.R * 100);
        r.hasCurrentBase = true;
        r.stored.R = sums.R;
        r.stored.K = sums.K;
        r.stored.P = sums.P;
    }
    return r;
}

QString ComparisonValueCaption(float rate, bool hasBase)
{
    // An empty caption leaves the bar without a figure where its rate has no base.
    return hasBase ? plat::vb::format(double(rate), QStringLiteral("0")) : QString();
}

void ComparisonState::reset(int n)
{
    CurrentRate.assign(size_t(n + 1), 0.0f);
    ArrearsRate.assign(size_t(n + 1), 0.0f);
    for (auto *amounts :
        { &CurrentReceivable, &CurrentCollected, &PrepaidTransfer, &ArrearsReceivable, &ArrearsCollected })
        amounts->clear();
    officeCount = n;
}

void ComparisonState::store(int i, const OfficeResult &r)
{
    // Indexes outside 1..n, as sized by reset, are ignored, so index 0 stays as reset left it.
    if (i < 1 || i >= int(CurrentRate.size()))
        return;
    CurrentRate[size_t(i)] = r.currentRate;
    ArrearsRate[size_t(i)] = r.arrearsRate;
    // Storing offices 1, 2, 3 in turn grows each amount array by one each time, so hasAmounts
    // holds only for offices already stored.
    for (auto *amounts :
        { &CurrentReceivable, &CurrentCollected, &PrepaidTransfer, &ArrearsReceivable, &ArrearsCollected })
        amounts->resize(size_t(i + 1));
    CurrentReceivable[size_t(i)] = r.stored.R;
    CurrentCollected[size_t(i)] = r.stored.K;
    PrepaidTransfer[size_t(i)] = r.stored.P;
    ArrearsReceivable[size_t(i)] = r.stored.AR;
    ArrearsCollected[size_t(i)] = r.stored.AC;
}

float ComparisonState::currentRate(int i) const
{
    return i >= 0 && i < int(CurrentRate.size()) ? CurrentRate[size_t(i)] : 0.0f;
}

float ComparisonState::arrearsRate(int i) const
{
    return i >= 0 && i < int(ArrearsRate.size()) ? ArrearsRate[size_t(i)] : 0.0f;
}

} // namespace collection_rate
