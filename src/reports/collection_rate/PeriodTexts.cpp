/*
 * Checks the comparison windows' period texts and tells whether a period lies after today. Only
 * ASCII digits of the exact length pass the digit check.
 */
#include "reports/collection_rate/PeriodTexts.h"

#include "platform/core/Clock.h"
#include "platform/core/VbFormat.h"

namespace collection_rate {

namespace {
bool digits(const QString &text, int count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

bool IsReportMonthText(const QString &text)
{
    if (!digits(text, 6) || !IsYearText(text.left(4)))
        return false;
    const int month = text.right(2).toInt();
    return month >= 1 && month <= 12;
}

bool PeriodIsFuture(const QString &periodText, bool yearMode)
{
    const QString today
        = plat::vb::formatDate(plat::Clock::today(), yearMode ? QStringLiteral("yyyy") : QStringLiteral("yyyymm"));
    // A plain text comparison works because both texts have the same fixed width, e.g. "202405" >
    // "202404" counts as future.
    return periodText > today;
}

} // namespace collection_rate
