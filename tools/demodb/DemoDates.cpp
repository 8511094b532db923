/*
 * Converts dates to and from month indexes and formats fixed-width date text by writing digits
 * straight into preallocated strings.
 */
#include "DemoDates.h"

namespace demodb {

namespace {

    // Writes exactly width digits, right to left and zero-padded. Higher digits are dropped, so
    // 12345 with width 4 gives "2345".
    void putDigits(QChar *out, int value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            out[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
    }

} // namespace

int monthIndex(const QDate &date) { return monthIndex(date.year(), date.month()); }

// For example, March 2024 gives 2024 * 12 + 2 = 24290; yearOf gives 24290 / 12 = 2024, and monthOf
// gives 24290 % 12 + 1 = 3.
int monthIndex(int year, int month) { return year * 12 + month - 1; }

int yearOf(int month) { return month / 12; }

int monthOf(int month) { return month % 12 + 1; }

QDate firstDay(int month) { return QDate(yearOf(month), monthOf(month), 1); }

QDate lastDay(int month)
{
    const QDate first = firstDay(month);
    // Counts daysInMonth - 1 days on from the first, which lands on the 28th to the 31st as the
    // month requires.
    return first.addDays(first.daysInMonth() - 1);
}

QDate dayOf(int month, int day)
{
    const QDate first = firstDay(month);
    // qBound clamps the day, so day 31 in February 2023 gives the 28th, and day 0 gives the 1st.
    return QDate(first.year(), first.month(), qBound(1, day, first.daysInMonth()));
}

QString monthText(int month)
{
    QString text(6, Qt::Uninitialized);
    putDigits(text.data(), yearOf(month), 4);
    putDigits(text.data() + 4, monthOf(month), 2);
    return text;
}

QString isoDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, date.year(), 4);
    out[4] = u'-';
    putDigits(out + 5, date.month(), 2);
    out[7] = u'-';
    putDigits(out + 8, date.day(), 2);
    return text;
}

QString isoDateTime(const QDate &date, int hour, int minute)
{
    // The literal's zero time fixes the seconds at 00; the hour and minute then overwrite
    // positions 11–12 and 14–15.
    QString text = isoDate(date) + QStringLiteral(" 00:00:00");
    putDigits(text.data() + 11, hour, 2);
    putDigits(text.data() + 14, minute, 2);
    return text;
}

} // namespace demodb
