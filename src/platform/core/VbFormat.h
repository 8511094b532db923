#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace plat::vb {

// Number formats of the reports: "0.00", "#0.00", "0", "000000", "0.00%", "#0.00%", "-0.00%".
// Rounds half away from zero on the decimal value (a double is taken at 15 significant digits,
// as the runtime converts it); a result that rounds to zero carries no minus sign.
QString format(double value, const QString &pattern);
QString format(Money value, const QString &pattern);

// Plain number text of a single (7 significant digits) or double (15) value: no trailing zeros,
// exponent form "1.234568E+07" from 1E7 (single) / 1E15 (double) and below 1E-4.
QString strSingle(float value);
QString strDouble(double value);

// Leading decimal number of a text, locale-independent: "75.00%" -> 75, "" or "—" -> 0.
// Blanks inside the number are skipped as the runtime does ("1 2" -> 12).
double val(const QString &text);

// Whole number, halves to even (438.5 -> 438, 439.5 -> 440).
qint64 roundHalfEven(double value);
int cint(double value);

// Date formats: "yyyy年mm月dd日", "YYYY-MM-DD", "YYYYMM", "YYYYMMDD", "YYYY/MM/DD", "yyyy", "MM",
// "YYYY年MM月" (letters in either case; "mm" between year and day means month).
QString formatDate(const QDate &date, const QString &pattern);
// The default text of a date value: "yyyy-MM-dd", with " hh:mm:ss" when a time of day is present.
QString dateText(const QDateTime &value);
// A stored date ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", "T" accepted) or an invalid one.
QDateTime parseDateTime(const QString &text);

// Code of a list item "code name": the text before the first blank (the whole text without one).
QString codeOf(const QString &itemText);

} // namespace plat::vb
