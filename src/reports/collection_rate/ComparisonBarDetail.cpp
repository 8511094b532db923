/*
 * Turns a clicked comparison bar into its caption and popup rows. The bar index is 0-based, but
 * the state vectors and rates are read at index + 1, so bar 0 reads element 1. Row 0 is always the
 * heading pair. A current bar adds four rows (rate, prepaid transfer, collected, receivable) with
 * year or month wording, and an arrears bar adds three. The rate is formatted "0.00" once and used
 * both as the bar caption and, with "%", in the first row; a rate of 85.5 shows "85.50" in both.
 */
#include "reports/collection_rate/ComparisonBarDetail.h"

#include "platform/core/VbFormat.h"

namespace collection_rate {

namespace {
// An out-of-range index gives a default-constructed Money instead of reading past the vector.
plat::Money amountAt(const std::vector<plat::Money> &amounts, int i)
{
    return i >= 0 && i < int(amounts.size()) ? amounts[size_t(i)] : plat::Money();
}
} // namespace

ComparisonBarDetail ComparisonBarRows(
    const ComparisonState &state, ComparisonBar bar, int index, bool yearMode, const QString &currentYearFormat)
{
    const int i = index + 1;
    ComparisonBarDetail d;
    d.rows << QStringList { QStringLiteral("     标 题"), QStringLiteral("     内 容") };
    if (bar == ComparisonBar::Current) {
        d.barCaption = plat::vb::format(double(state.currentRate(i)), QStringLiteral("0.00"));
        auto amount = [&](const std::vector<plat::Money> &amounts) {
            const plat::Money m = amountAt(amounts, i);
            return yearMode && !currentYearFormat.isEmpty() ? plat::vb::format(m, currentYearFormat) : m.toString();
        };
        d.rows << QStringList { QStringLiteral("当前收缴率 "), d.barCaption + QLatin1Char('%') }
               << QStringList { QStringLiteral("预收转入 "), amount(state.PrepaidTransfer) }
               << QStringList { yearMode ? QStringLiteral("收当年 ") : QStringLiteral("收当月 "),
                      amount(state.CurrentCollected) }
               << QStringList { yearMode ? QStringLiteral("当年应收") : QStringLiteral("当月应收"),
                      amount(state.CurrentReceivable) };
    } else {
        d.barCaption = plat::vb::format(double(state.arrearsRate(i)), QStringLiteral("0.00"));
        d.rows << QStringList { QStringLiteral("收旧欠收缴率 "), d.barCaption + QLatin1Char('%') }
               << QStringList { QStringLiteral("收旧欠 "), amountAt(state.ArrearsCollected, i).toString() }
               << QStringList { QStringLiteral("旧欠应收 "), amountAt(state.ArrearsReceivable, i).toString() };
    }
    return d;
}

} // namespace collection_rate
