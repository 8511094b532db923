/*
 * Turns a period's sums into its rate and value caption, and averages the captions as shown by
 * reading back their leading numbers.
 */
#include "reports/collection_rate/PeriodRates.h"

#include "platform/core/VbFormat.h"

namespace collection_rate {

PeriodResult PeriodRateOf(const PeriodSums &sums)
{
    PeriodResult r;
    // A zero base returns the default result: rate 0, no base, stored sums all zero.
    if (sums.receivable.isZero())
        return r;
    r.rate = float((sums.collected + sums.prepaid) / sums.receivable * 100);
    r.hasBase = true;
    r.stored = sums;
    return r;
}

QString PeriodValueCaption(float rate, bool hasBase)
{
    if (!hasBase)
        return QString();
    const QString text = plat::vb::format(double(rate), QStringLiteral("0.00"));
    // Only an exact "100.00" text is shortened, so a rate such as 99.999 that rounds to it also
    // shows "100".
    return text == QLatin1String("100.00") ? QStringLiteral("100") : text;
}

void CaptionAverage::add(const QString &caption)
{
    if (caption.isEmpty())
        return;
    m_sum += float(plat::vb::val(caption));
    ++m_count;
}

QString CaptionAverage::text() const
{
    if (m_count == 0)
        return QString();
    return plat::vb::format(double(m_sum / float(m_count)), QStringLiteral("0.00"));
}

} // namespace collection_rate
