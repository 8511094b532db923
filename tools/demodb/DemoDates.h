#pragma once

#include <QDate>
#include <QString>

namespace demodb {

// Months are counted as year * 12 + month - 1, so that month arithmetic is plain addition.
int monthIndex(const QDate &date);
int monthIndex(int year, int month);
int yearOf(int month);
int monthOf(int month); // 1 .. 12
QDate firstDay(int month);
QDate lastDay(int month);
// The given day of the month, moved back to the month's last day where the month is shorter.
QDate dayOf(int month, int day);

// 'YYYYMM', as bill months and pay months are stored.
QString monthText(int month);
// 'YYYY-MM-DD', as the database stores dates; an invalid date gives the null string.
QString isoDate(const QDate &date);
// 'YYYY-MM-DD HH:MM:SS', for the few columns where the time of day matters.
QString isoDateTime(const QDate &date, int hour, int minute);

} // namespace demodb
