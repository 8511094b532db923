#pragma once

#include <QString>

namespace collection_rate {

// A report month of a collection-rate run: the year box text as typed and the month 1..12.
// The month indexes (year × 12 + month) come from the year's number.
struct MonthPeriod
{
    QString year;
    int month = 1;

    // The year text as a whole number; a text that is not one raises a type-mismatch error
    // (13), as converting the year box does, before any query is sent.
    static int yearNumber(const QString &yearText);

    QString mm() const;            // "01".."12"
    QString yearMonth() const;     // year + mm, compared as text with the bill month
    QString year4() const;         // first four characters of the year text
    int R() const;                 // report month index
    int J() const;                 // year start index
};

} // namespace collection_rate
