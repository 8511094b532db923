#pragma once

#include "platform/core/Money.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace monthly {

// One bill as the column rules see it. Each date is reduced once, when the bill is read, to its month
// YYYYMM (0 when the bill has no such date), since the rules compare dates only by month (and one
// test by year).
struct BillRecord
{
    int billMonth = 0; // ZJ_CNY
    plat::Money amount; // ZJ_JE
    int changeMonth = 0; // ZJ_BDRQ
    int earlyEndMonth = 0; // ZJ_JZRQ
    int endEnteredMonth = 0; // ZJ_TZRQ
    int collectedMonth = 0; // ZJ_SKRQ
    int refundedMonth = 0; // ZJ_TKRQ
};

// The month YYYYMM of a date value: a date, a date and time, or its text ("YYYY-MM-DD", with or
// without a time; "/" also taken; "YYYYMMDD"). Null and the empty text are 0; a text that reads as
// no date gives nothing.
std::optional<int> monthOfDate(const QVariant &value);
// The month YYYYMM of a bill month text "YYYYMM" (blanks around it ignored); nothing for any other
// text.
std::optional<int> monthOfBillMonth(const QVariant &value);

} // namespace monthly
