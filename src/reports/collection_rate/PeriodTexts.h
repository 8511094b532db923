#pragma once

#include <QString>

namespace collection_rate {

// The period boxes of the comparison windows. A year is exactly four digits; a report month is six
// digits whose last two are 01..12. Anything else (a blank, a quote, a thirteenth month) is refused
// before a run changes anything, so no text reaches a sum that it cannot stand for.
bool IsYearText(const QString &text);
bool IsReportMonthText(const QString &text);

// A period after today is not computed: the year text against today's "yyyy", the month text against
// today's "yyyymm", compared as texts.
bool PeriodIsFuture(const QString &periodText, bool yearMode);

} // namespace collection_rate
