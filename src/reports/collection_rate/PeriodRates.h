#pragma once

#include "platform/core/Money.h"

#include <QString>

namespace collection_rate {

// The figures behind one period's rate: the base (receivable), what was collected in the period
// (less refunds where the rate counts them) and what was prepaid into it (0 where the rate has none).
struct PeriodSums
{
    plat::Money receivable;
    plat::Money collected;
    plat::Money prepaid;
    bool operator==(const PeriodSums &) const = default;
};

// What a run keeps of a period: the rate in single precision and the figures behind it, stored as 0
// when the base is 0.
struct PeriodResult
{
    float rate = 0;
    bool hasBase = false;
    PeriodSums stored;
};

// (collected + prepaid) / receivable × 100; a receivable of 0 gives rate 0 and stores 0 throughout.
PeriodResult PeriodRateOf(const PeriodSums &sums);

// A period's value caption: empty without a base, else the rate "0.00" with "100.00" shown as "100".
QString PeriodValueCaption(float rate, bool hasBase);

// The average of the value captions as they stand, in single precision like the running sum.
class CaptionAverage
{
public:
    // Adds a caption's leading number; an empty caption does not count.
    void add(const QString &caption);
    int count() const { return m_count; }
    // The mean "0.00"; empty when nothing counted.
    QString text() const;

private:
    float m_sum = 0;
    int m_count = 0;
};

} // namespace collection_rate
