/*
 * Serves the time from one shared fixed value when it is valid, otherwise from the system clock;
 * reset returns to the system clock.
 */
#include "platform/core/Clock.h"

#include <QString>

namespace plat {

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QString Clock::currentMonth()
{
    return today().toString(QStringLiteral("yyyyMM"));
}

void Clock::setNow(const QDateTime &fixed)
{
    g_fixed = fixed;
}

void Clock::setToday(const QDate &day)
{
    g_fixed = QDateTime(day, QTime(12, 0));
}

void Clock::reset()
{
    g_fixed = QDateTime();
}

void Clock::initFromEnvironment()
{
    const QString text = qEnvironmentVariable("ORVANDEL_TODAY");
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // An unset or malformed variable leaves any fixed time as it was.
    if (day.isValid())
        setToday(day);
}

} // namespace plat
