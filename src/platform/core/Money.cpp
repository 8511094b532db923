/*
 * Converts amounts between doubles, decimal text, database values and raw ten-thousandths,
 * rounding half to even through divRoundHalfEven or its floating counterpart in fromDouble. parse
 * works in 128-bit integers and refuses anything that would not fit in 64 bits; toString and
 * toSqlText print the raw units back as plain or fixed four-decimal text.
 */
#include "platform/core/Money.h"

#include <QVariant>

#include <cmath>
#include <limits>

namespace plat {

namespace {
__int128 divRoundHalfEven(__int128 n, __int128 d)
{
    // Division truncates toward zero, so a remainder over half steps q one away from zero in the
    // result's sign, and an exact half steps only when q is odd: -15/10 gives q -1, r -5, a tie,
    // so -2.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r == 0)
        return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 ad = d < 0 ? -d : d;
    const bool negative = (n < 0) != (d < 0);
    if (twice > ad || (twice == ad && (q % 2 != 0)))
        q += negative ? -1 : 1;
    return q;
}
} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    // Scale in long double so 2-decimal values land exactly on their ten-thousandths.
    const long double scaled = static_cast<long double>(value) * Scale;
    long double whole = std::floor(scaled);
    const long double frac = scaled - whole;
    // Ties within rounding noise of .5 go to even; everything else to nearest.
    constexpr long double eps = 1e-9L;
    // A fraction within 1e-9 of one half counts as a tie and goes to the even unit: a scaled 2.5
    // gives 2, a scaled 3.5 gives 4.
    if (std::fabs(frac - 0.5L) < eps) {
        if (std::fmod(whole, 2.0L) != 0)
            whole += 1;
    } else if (frac > 0.5L) {
        whole += 1;
    }
    return Money(static_cast<qint64>(whole));
}

std::optional<Money> Money::parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - '0');
        // Refused as soon as the whole part passes 2^62, already far beyond any amount 64 bits of
        // ten-thousandths can hold.
        if (whole > (__int128(1) << 62))
            return std::nullopt;
        ++i;
        ++digits;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            // Only the first 18 decimals count; later digits are read but ignored.
            if (fracDigits < 18) {
                frac = frac * 10 + (text[i].unicode() - '0');
                ++fracDigits;
            }
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != text.size())
        return std::nullopt;
    __int128 pow = 1;
    for (int k = 0; k < fracDigits; ++k)
        pow *= 10;
    const __int128 total = whole * pow + frac; // value * pow
    // Example: "12.345" gives total 12345 over pow 1000, so 123450000/1000 = 123450 units;
    // "0.00015" gives 150000/100000, a tie with odd quotient 1, so 2 units.
    const __int128 units = divRoundHalfEven(total * Scale, pow);
    const __int128 value = negative ? -units : units;
    // An amount beyond 64 bits is no amount: cut down it would become another one.
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Money(qint64(value));
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default: {
        const auto parsed = parse(value.toString());
        if (parsed)
            return *parsed;
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? fromDouble(d) : Money();
    }
    }
}

QString Money::toString() const
{
    const bool negative = m_units < 0;
    // Adding one before negating and one after keeps the most negative raw value from overflowing.
    const quint64 a = negative ? quint64(-(m_units + 1)) + 1 : quint64(m_units);
    // Written from the right into a buffer: a report writes a total like this for each of its rows.
    char16_t text[32];
    int at = 32;
    quint64 frac = a % Scale;
    if (frac != 0) {
        int digits = 4;
        // Trailing zeros of the four decimals are dropped: 123400 units give frac 3400, written as
        // "34", then "." and "12" for 12.34.
        for (; frac % 10 == 0; frac /= 10)
            --digits;
        for (; digits > 0; --digits, frac /= 10)
            text[--at] = char16_t(u'0' + frac % 10);
        text[--at] = u'.';
    }
    quint64 whole = a / Scale;
    do {
        text[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(text + at), 32 - at);
}

QString Money::toSqlText() const
{
    const bool negative = m_units < 0;
    const quint64 a = negative ? quint64(-(m_units + 1)) + 1 : quint64(m_units);
    const QString text = QString::number(a / Scale) + QLatin1Char('.')
        + QString::number(a % Scale).rightJustified(4, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

Money Money::operator*(Money o) const
{
    // Raw units multiply to ten-thousandths squared, so one division by Scale returns to units:
    // 1.5 times 2 is 15000*20000/10000 = 30000, that is 3.
    return Money(qint64(divRoundHalfEven(__int128(m_units) * o.m_units, Scale)));
}

} // namespace plat
