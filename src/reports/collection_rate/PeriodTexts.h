#pragma once

#include "services/YearBox.h"

#include <QString>

namespace collection_rate {

// The period boxes of the comparison windows. A year is four digits, not 0000 (the report windows'
// one rule); a report month is six digits, a year and then 01..12. Anything else (a blank, a quote, a
// thirteenth month) is refused before a run changes anything.
using ::IsYearText;
bool IsReportMonthText(const QString &text);

// A period after today is not computed: the year text against today's "yyyy", the month text against
// today's "yyyymm", compared as texts.
bool PeriodIsFuture(const QString &periodText, bool yearMode);

} // namespace collection_rate
