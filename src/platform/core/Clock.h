#pragma once

#include <QDate>
#include <QDateTime>

namespace plat {

// Today's date and time from the workstation's clock, unless fixed (tests, the demo).
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // "YYYYMM" of today.
    static QString currentMonth();

    static void setNow(const QDateTime &fixed);
    static void setToday(const QDate &day);
    static void reset();
    // Reads ORVANDEL_TODAY=YYYY-MM-DD from the environment, if set.
    static void initFromEnvironment();
};

} // namespace plat
