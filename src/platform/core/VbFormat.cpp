/*
 * Formats numbers and dates as the reports print them, and reads numbers and dates back from text.
 * A number is first turned into a Decimal, a digit string with a scale: doubles at 15 significant
 * digits, Money exactly at four places. roundDecimal rounds it half away from zero, and
 * formatDecimal applies the pattern's literal minus, zero padding, decimal places and percent.
 * plainNumber builds %G text with at least two exponent digits, while val, roundHalfEven and cint
 * read text or round to whole numbers.
 */
#include "platform/core/VbFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::vb {

namespace {

// A non-negative decimal number: value = digits × 10^-scale.
struct Decimal
{
    // The sign is kept apart so the digits stay unsigned. formatDecimal drops it when the rounded
    // result is zero.
    bool negative = false;
    QString digits; // without leading zeros except a single "0"
    // Digits after the point; it may be negative for large doubles. For example, 1e20 gives 15
    // digits with scale 14 − 20 = −6.
    int scale = 0;
};

Decimal decimalOf(double value)
{
    Decimal d;
    // NaN and infinities format as zero.
    if (value == 0 || !std::isfinite(value)) {
        d.digits = QStringLiteral("0");
        return d;
    }
    d.negative = value < 0;
    // 15 significant digits: d.ddddddddddddddde±XX
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString mant = e.left(ePos);
    mant.remove(QLatin1Char('.'));
    const int exp10 = e.mid(ePos + 1).toInt();
    d.digits = mant;
    d.scale = 14 - exp10;
    return d;
}

Decimal decimalOf(Money value)
{
    Decimal d;
    const qint64 raw = value.raw();
    d.negative = raw < 0;
    // The magnitude is taken without negating raw itself, so the smallest qint64 does not
    // overflow: −(raw + 1) fits, and 1 is added as unsigned.
    const quint64 a = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    d.digits = QString::number(a);
    // raw is read as ten-thousandths: raw 12345 is 1.2345.
    d.scale = 4;
    return d;
}

// Rounds to `decimals` places half away from zero; returns integer-part and fraction texts.
void roundDecimal(const Decimal &in, int decimals, QString &intPart, QString &fracPart)
{
    QString digits = in.digits;
    int scale = in.scale;
    // Too few places: zeros are appended, so "5" at scale 0 with 2 decimals becomes "500".
    if (scale < decimals) {
        digits += QString(decimals - scale, QLatin1Char('0'));
        scale = decimals;
    } else if (scale > decimals) {
        const int drop = scale - decimals;
        bool up = false;
        if (drop <= digits.size()) {
            // The first dropped digit decides: "12345" at scale 4 with 2 decimals drops "45", sees
            // '4' and keeps 1.23.
            up = digits.at(digits.size() - drop).unicode() >= '5';
            digits.chop(drop);
        } else {
            digits.clear();
        }
        if (digits.isEmpty())
            digits = QStringLiteral("0");
        // The carry runs left through nines. For 0.999 at 2 decimals, "99" rounds up to "00" and
        // then gets a leading "1": "100", that is 1.00.
        if (up) {
            int i = digits.size() - 1;
            while (i >= 0) {
                if (digits[i] == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                    --i;
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digits.prepend(QLatin1Char('1'));
        }
        scale = decimals;
    }
    // Pads on the left so at least one integer digit remains: "5" with 2 decimals becomes "005",
    // giving "0" and "05".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    intPart = digits.left(digits.size() - decimals);
    fracPart = digits.right(decimals);
    // Leading zeros are removed but one digit is always kept.
    int lead = 0;
    while (lead < intPart.size() - 1 && intPart[lead] == QLatin1Char('0'))
        ++lead;
    intPart = intPart.mid(lead);
}

QString formatDecimal(Decimal d, const QString &pattern)
{
    QString fmt = pattern;
    QString literalPrefix;
    // A leading "-" in the pattern is printed literally, ahead of the value's own sign.
    if (fmt.startsWith(QLatin1Char('-'))) {
        literalPrefix = QStringLiteral("-");
        fmt.remove(0, 1);
    }
    bool percent = false;
    if (fmt.endsWith(QLatin1Char('%'))) {
        percent = true;
        fmt.chop(1);
    }
    const int dot = fmt.indexOf(QLatin1Char('.'));
    const QString intFmt = dot < 0 ? fmt : fmt.left(dot);
    const QString fracFmt = dot < 0 ? QString() : fmt.mid(dot + 1);
    // Only '0' forces integer digits, while '#' and '0' alike count as decimal places. For
    // example, "#0.00" gives one integer digit and 2 decimals.
    const int minInt = int(intFmt.count(QLatin1Char('0')));
    const int decimals = int(fracFmt.count(QLatin1Char('0')) + fracFmt.count(QLatin1Char('#')));
    // Multiplies by 100 on the decimal digits themselves, with no binary rounding: 0.125 becomes
    // 12.5 before rounding.
    if (percent)
        d.scale -= 2;
    QString ip, fp;
    roundDecimal(d, decimals, ip, fp);
    // A pattern without a '0' before the point prints 0.5 as ".50".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    // Pads to the count of '0's: "000000" with 42 gives "000042".
    if (ip.size() < minInt)
        ip = QString(minInt - ip.size(), QLatin1Char('0')) + ip;
    auto allZero = [](const QString &digits) {
        return std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    };
    // Tested after rounding, so −0.004 with "0.00" prints "0.00" and not "-0.00".
    const bool zero = allZero(ip) && allZero(fp);
    QString out = ip;
    if (decimals > 0)
        out += QLatin1Char('.') + fp;
    if (percent)
        out += QLatin1Char('%');
    if (d.negative && !zero)
        out.prepend(QLatin1Char('-'));
    return literalPrefix + out;
}

QString plainNumber(double value, int precision)
{
    if (value == 0)
        return QStringLiteral("0");
    // %G keeps at most `precision` significant digits and drops trailing zeros. It switches to
    // exponent form when the exponent is below −4 or at least `precision`.
    QString s = QString::asprintf("%.*G", precision, value);
    // The runtime writes at least two exponent digits: 1E+07, 1E-05.
    const int e = s.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        const QChar sign = exp.at(0);
        QString num = exp.mid(1);
        // Some C libraries write three exponent digits. Zeros are dropped and then padded back to
        // two: "E+007" becomes "E+07".
        while (num.size() > 2 && num.startsWith(QLatin1Char('0')))
            num.remove(0, 1);
        s = mant + QLatin1Char('E') + sign + num.rightJustified(2, QLatin1Char('0'));
    }
    return s;
}

} // namespace

QString format(double value, const QString &pattern)
{
    return formatDecimal(decimalOf(value), pattern);
}

QString format(Money value, const QString &pattern)
{
    return formatDecimal(decimalOf(value), pattern);
}

QString strSingle(float value)
{
    // Seven digits hide the float's binary tail: 0.1f prints "0.1".
    return plainNumber(double(value), 7);
}

QString strDouble(double value)
{
    return plainNumber(value, 15);
}

double val(const QString &text)
{
    QString digits;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')
                         || text[i] == QLatin1Char('\r')))
            ++i;
    };
    skipBlanks();
    // One sign is allowed, only before the digits.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        digits += text[i];
        ++i;
    }
    bool seenDot = false;
    bool seenDigit = false;
    // Stops at the first character that is not a digit, blank or first point, so "1.2.3" reads as
    // 1.2.
    while (i < n) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenDot) {
            digits += c;
            seenDot = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // blanks inside a number are skipped
        } else {
            break;
        }
        ++i;
    }
    // An exponent letter, E or D in either case, counts only after a digit. A letter without
    // exponent digits is ignored: "2E" reads as 2.
    if (seenDigit && i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e') || text[i] == QLatin1Char('D')
                               || text[i] == QLatin1Char('d'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        bool expDigits = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits)
            digits += exp;
    }
    // Texts with no digit, such as "-" or ".", give 0.
    if (!seenDigit)
        return 0;
    bool ok = false;
    // The C locale always reads '.' as the point. Text it cannot convert gives 0.
    const double v = QLocale::c().toDouble(digits, &ok);
    return ok ? v : 0;
}

qint64 roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

int cint(double value)
{
    const qint64 r = roundHalfEven(value);
    // Clamps rather than wraps: 3e9 gives the largest int.
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}

QString formatDate(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return QString();
    // Translate the runtime's letters: y year, m month (no time in these patterns), d day.
    QString qt;
    // "YYYY/MM/DD" becomes "yyyy/MM/dd". Any other ASCII letter is quoted so Qt prints it as it
    // stands, and non-ASCII characters such as 年 pass through.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('Y') || c == QLatin1Char('y'))
            qt += QLatin1Char('y');
        else if (c == QLatin1Char('M') || c == QLatin1Char('m'))
            qt += QLatin1Char('M');
        else if (c == QLatin1Char('D') || c == QLatin1Char('d'))
            qt += QLatin1Char('d');
        else if (c.isLetter() && c.unicode() < 128)
            qt += QLatin1Char('\'') + c + QLatin1Char('\'');
        else
            qt += c;
    }
    return date.toString(qt);
}

QString dateText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // A value at exactly midnight counts as having no time of day and prints the date alone.
    if (value.time() == QTime(0, 0))
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDateTime parseDateTime(const QString &input)
{
    QString text = input.trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    // Tries the longest form first, taking a fixed-length prefix so that trailing text such as
    // fractional seconds is ignored.
    if (text.size() >= 19) {
        const QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    if (text.size() >= 16) {
        const QDateTime dt = QDateTime::fromString(text.left(16), QStringLiteral("yyyy-MM-dd hh:mm"));
        if (dt.isValid())
            return dt;
    }
    // Falls back to the date alone at midnight. If that also fails, the result is a null, invalid
    // QDateTime.
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QString codeOf(const QString &itemText)
{
    // Only a space separates the code; a tab does not. "A01 Cash" gives "A01".
    const int blank = itemText.indexOf(QLatin1Char(' '));
    return blank < 0 ? itemText : itemText.left(blank);
}

} // namespace plat::vb
