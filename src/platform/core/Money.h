#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

class QVariant;

namespace plat {

// An amount in fixed point with four decimals (ten-thousandths in 64 bits), the way the company's
// currency columns hold it. Amounts never pass through binary floating point for sums or tests
// for zero.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 units) { return Money(units); }
    static constexpr Money fromInt(qint64 whole) { return Money(whole * Scale); }
    // Rounds to four decimals, halves to even (as converting a number to currency does).
    static Money fromDouble(double value);
    // Exact decimal text ("-12.3456", "7", " 1.5 "); more than four decimals round half to even.
    static std::optional<Money> parse(const QString &text);
    // A database value: NULL or empty is 0; text is parsed exactly; a floating value (SQLite
    // stores NUMERIC sums as REAL) is rounded to four decimals.
    static Money fromVariant(const QVariant &value);

    constexpr qint64 raw() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    constexpr bool isZero() const { return m_units == 0; }

    // Plain decimal text: no grouping, no trailing zeros, up to four decimals, "0" for zero.
    QString toString() const;
    // Fixed decimals text as bound into SQL ("12.5000").
    QString toSqlText() const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    // Product of two amounts, rounded to four decimals half to even.
    Money operator*(Money o) const;
    constexpr Money operator*(qint64 n) const { return Money(m_units * n); }
    // Quotient of two amounts as a floating value (a rate); the caller checks for a zero base.
    double operator/(Money o) const { return double(m_units) / double(o.m_units); }

    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 units)
        : m_units(units)
    {
    }
    qint64 m_units = 0;
};

} // namespace plat
