/*
 * Reduces a date value or a bill-month text to one integer month YYYYMM. monthOfDate tries typed
 * dates first, then text shapes in turn: a separator at index 4, then eight bare digits, and last
 * plat::vb::parseDateTime. monthOfBillMonth takes only six digits. Both pass year and month
 * through checked, which rejects a month outside 1..12.
 */
#include "reports/monthly/BillRecord.h"

#include "platform/core/VbFormat.h"

#include <QDate>
#include <QDateTime>

namespace monthly {

namespace {

    int digit(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : -1; }

    // Digits s[from .. from + n) as a number, or -1.
    int number(const QString &s, int from, int n)
    {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const int d = digit(s[i]);
            if (d < 0)
                return -1;
            v = v * 10 + d;
        }
        return v;
    }

    // Packs a year and month as YYYYMM, so (2024, 5) gives 202405 and (2024, 13) gives nothing.
    std::optional<int> checked(int year, int month)
    {
        if (year < 0 || month < 1 || month > 12)
            return std::nullopt;
        return year * 100 + month;
    }

} // namespace

std::optional<int> monthOfDate(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? std::optional<int>(d.year() * 100 + d.month()) : std::nullopt;
    }
    case QMetaType::QDateTime: {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? std::optional<int>(d.date().year() * 100 + d.date().month()) : std::nullopt;
    }
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return 0;
    // The stored form "YYYY-MM-DD[ hh:mm:ss]": slice the month from the text.
    if (s.size() >= 7 && (s[4] == QLatin1Char('-') || s[4] == QLatin1Char('/'))) {
        const int y = number(s, 0, 4);
        if (y >= 0) {
            // A digit at index 6 means a two-digit month that must end there, so "2024-05-03"
            // gives 202405. "2024-123" passes neither test and falls through to the later ones.
            if (s.size() == 7 || digit(s[6]) >= 0) {
                const int m = number(s, 5, 2);
                if (m >= 0 && (s.size() == 7 || digit(s[7]) < 0))
                    return checked(y, m);
            } else {
                const int m = number(s, 5, 1); // "2024/5/3"
                if (m >= 0)
                    return checked(y, m);
            }
        }
    }
    // Eight bare digits read as YYYYMMDD: "20240503" gives 202405, and the day digits are not
    // looked at.
    if (s.size() == 8 && number(s, 0, 8) >= 0)
        return checked(number(s, 0, 4), number(s, 4, 2));
    const QDateTime d = plat::vb::parseDateTime(s);
    if (d.isValid())
        return d.date().year() * 100 + d.date().month();
    return std::nullopt;
}

std::optional<int> monthOfBillMonth(const QVariant &value)
{
    // Unlike monthOfDate, null gives nothing here rather than 0.
    if (value.isNull())
        return std::nullopt;
    const QString s = value.toString().trimmed();
    if (s.size() != 6)
        return std::nullopt;
    const int v = number(s, 0, 6);
    if (v < 0)
        return std::nullopt;
    // 202405 splits as 2024 and 5; "202400" fails the month range.
    return checked(v / 100, v % 100);
}

} // namespace monthly
